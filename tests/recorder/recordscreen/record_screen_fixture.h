// A record/playback screen's logic on a device folder with a storage card, a recording
// view, a fake transport and a clock that only the test moves.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/preferences_record.h"
#include "common/wave_file.h"
#include "common/wave_header.h"
#include "fake_clock.h"
#include "platform/device.h"
#include "platform/fs_device.h"
#include "platform/ini_file.h"
#include "platform/keys.h"
#include "platform/shell.h"
#include "platform/text.h"
#include "recorder/recordscreen/record_screen_controller.h"
#include "recorder/recordscreen/record_screen_ids.h"
#include "recorder/shell/default_assignments.h"
#include "recorder/shell/recorder_session.h"
#include "recording_message_boxes.h"
#include "temp_dir.h"
#include "test_platform.h"

namespace plx::testing {

namespace stdfs = std::filesystem;
using namespace plx::recordscreen;

// Drives a RecordScreenController on the host with fakes at its edges: the view, transport, sounds
// and shell store each request in public fields, which a test reads afterwards or sets beforehand
// to steer an answer. SetUp builds the folders, the card and the file system, and OpenScreen hands
// the fixture's members to a new controller. The session, view, transport and wave file outlive
// each controller, so a second OpenScreen in one test starts with what the first left in them.
// Time moves only through the fake clock, which presses and the controller's own sleeps advance.
class FakeView : public RecordScreenView {
 public:
  // Kept in narrow form and widened again by Text, so the controller reads back its own writes. A
  // test can call this itself to act as a user typing into a field.
  void SetText(int id, const std::u16string& text) override { texts[id] = N(text); }
  std::u16string Text(int id) const override {
    auto it = texts.find(id);
    return it == texts.end() ? u"" : W(it->second);
  }
  void Show(int id, bool shown) override { this->shown[id] = shown; }
  void SetSlider(int position) override { slider = position; }
  void MoveMarker(const Rect& rect) override { marker = rect; }
  void FocusNameField() override { focus = "name"; }
  void FocusKeypad() override { focus = "keypad"; }
  void SetNameEditable(bool editable) override { nameEditable = editable; }
  void ShowTrack(bool s) override { trackShown = s; }
  void SetTicks(std::int64_t duration, std::int64_t scale) override { ticks = {duration, scale}; }
  void ShowRecordingGraphic(bool s) override { graphicShown = s; }
  void SetSweep(const SweepPoints& points) override { sweep = points; }
  // Only the icon's code is kept, which is enough to tell which picture a button got.
  void SetKeypadImages(HardwareButton button, const KeypadIconEntry& entry) override {
    images[Index(button)] = entry.code;
  }
  void RegisterHotKeys(ScreenMode mode) override { hotKeyMode = mode; }
  // Nothing ever fires. Starting an id that already runs replaces its interval, and a test has to
  // deliver the tick to the controller itself.
  void StartTimer(int id, int ms) override { timers[id] = ms; }
  void StopTimer(int id) override { timers.erase(id); }
  // Posted messages are noted by number only and not delivered; both parameters are dropped.
  // OpenScreen therefore calls OnBuildKeypad by hand.
  void PostToSelf(unsigned message, std::uintptr_t, std::intptr_t) override {
    posted.push_back(message);
  }
  // Answers at once with menuChoice, as if the user had picked that command, so the choice must be
  // set before the menu is opened. It stays set for later menus too.
  int TrackScreenMenu(bool enabled) override {
    menuEnabled = enabled;
    return menuChoice;
  }
  bool BringToFront(std::u16string_view title) override {
    broughtToFront.push_back(N(title));
    return false;
  }
  // Stored as title, message and last parameter with spaces between: title "Home", message 5 and
  // parameter 7 give "Home 5 7".
  bool SendToWindow(std::u16string_view title, unsigned message, std::intptr_t l) override {
    sent.push_back(N(title) + " " + std::to_string(message) + " " + std::to_string(l));
    return true;
  }
  // Key presses and plain key-downs share one list, so their order can be checked: key 65 gives
  // "65", "win+65" with the Windows key, and "down 65" from SendKeyDown.
  void PressKey(int key, bool withWindowsKey) override {
    keys.push_back((withWindowsKey ? "win+" : "") + std::to_string(key));
  }
  void SendKeyDown(int key) override { keys.push_back("down " + std::to_string(key)); }
  void Close(int result) override { closedWith = result; }

  // False both for a control that was hidden and for one the controller never mentioned.
  bool IsShown(int id) const {
    auto it = shown.find(id);
    return it != shown.end() && it->second;
  }
  std::string TextOf(int id) const {
    auto it = texts.find(id);
    return it == texts.end() ? "" : it->second;
  }

  std::map<int, std::string> texts;
  std::map<int, bool> shown;
  std::map<int, int> images;
  std::map<int, int> timers;
  // Stays at -1 until the controller first places the slider, so position 0 can be told from no
  // call.
  int slider = -1;
  Rect marker;
  std::string focus;
  bool nameEditable = false;
  bool trackShown = false;
  bool graphicShown = false;
  std::pair<std::int64_t, std::int64_t> ticks;
  SweepPoints sweep{};
  ScreenMode hotKeyMode = ScreenMode::Home;
  std::vector<unsigned> posted;
  bool menuEnabled = false;
  int menuChoice = 0;
  std::vector<std::string> broughtToFront;  // asked for; none is found
  std::vector<std::string> sent;
  std::vector<std::string> keys;
  // Stays at -1 while the screen has not asked to close.
  int closedWith = -1;
};

// Stands in for the engines: records what the screen asks. A recording pass appends
// bytesPerRecording bytes of data when it stops, as a recorder would.
class FakeTransport : public Transport {
 public:
  // The file system is borrowed and must outlive the transport; the fixture declares fs_ before
  // transport_ for that order.
  explicit FakeTransport(FileSystem& fs) : fs_(fs) {}

  void Configure(const TransportSettings& s) override { settings = s; }
  bool StartRecordingPass(const std::u16string& path, const RecordingStart& start) override {
    // One pass at a time, of either kind. A refused start leaves no entry in starts or
    // recordPaths, so those two lists stay in step, entry for entry.
    if (running) return false;
    running = true;
    recordingPass = true;
    paused = false;
    starts.push_back(start);
    recordPaths.push_back(N(path));
    // Kept for StopRecordingPass, which gets no path but has to know which file to lengthen.
    path_ = path;
    return true;
  }
  void StopRecordingPass(std::chrono::milliseconds step) override {
    // Noted before the check below, so recordStops counts the calls, including those made when no
    // recording pass was running.
    recordStops.push_back(static_cast<int>(step.count()));
    if (!running || !recordingPass) return;
    running = false;
    paused = false;
    if (bytesPerRecording > 0) AppendBytes(path_, bytesPerRecording);
  }
  // Separate from paused: SetPaused does not change it, so a test sets pauseSeen itself to play an
  // engine that has noticed the pause.
  bool PauseSeen() const override { return pauseSeen; }
  std::uint64_t RecordPosition() const override { return recordPosition; }
  bool StartPlaybackPass(const std::u16string& label, bool replay) override {
    if (running) return false;
    running = true;
    recordingPass = false;
    paused = false;
    // Holds the replay flag of each accepted playback, so its size is also the number of playback
    // passes begun.
    playbacks.push_back(replay);
    playbackLabel = N(label);
    return true;
  }
  void StopPlaybackPass(bool wait, std::chrono::milliseconds) override {
    playbackStops.push_back(wait);
    fastForward = rewind = restart = false;
    // Without wait the pass is only asked to end and PassRunning stays true, like an engine still
    // finishing its last buffers. A test clears running to let it end.
    if (wait) running = false;
  }
  void SetPaused(bool p) override { paused = p; }
  bool IsPaused() const override { return paused; }
  bool PassRunning() const override { return running; }
  void SetKeepFileClosed(bool k) override { keepFileClosed = k; }
  void ClearSkipRequests() override { fastForward = rewind = false; }
  void ClearRestartRequest() override { restart = false; }
  void RequestFastForward() override { fastForward = true; }
  void RequestRewind() override { rewind = true; }
  void RequestRestart() override { restart = true; }
  void SetSeekTarget(std::uint32_t offset) override { seekTarget = offset; }
  std::uint32_t SeekTarget() const override { return seekTarget; }
  std::uint32_t PlayPosition() const override { return playPosition; }
  std::uint32_t FileLength() const override { return fileLength; }
  void SetVolume(std::uint16_t level) override { volumeLevel = level; }

  // Lengthens the file on storage the way a pass does. The sizes in the header are not touched,
  // and a file that cannot be opened is left alone without a report.
  void AppendBytes(const std::u16string& path, std::size_t n) {
    auto stream = fs_.Open(path, OpenMode::kReadWrite);
    if (!stream) return;
    stream->Seek(0, SeekOrigin::kEnd);
    // 0x80 is the midpoint of unsigned 8-bit samples, which is silence.
    std::vector<std::uint8_t> bytes(n, 0x80);
    stream->Write(bytes.data(), bytes.size());
    stream->Close();
  }

  TransportSettings settings;
  bool running = false;
  bool recordingPass = false;
  bool paused = false;
  bool pauseSeen = false;
  bool keepFileClosed = false;
  bool fastForward = false;
  bool rewind = false;
  bool restart = false;
  std::uint32_t seekTarget = 0;
  std::uint32_t playPosition = 0;
  std::uint32_t fileLength = 0;
  std::uint64_t recordPosition = 0;
  std::uint16_t volumeLevel = 0;
  std::size_t bytesPerRecording = 0;
  std::vector<RecordingStart> starts;
  std::vector<std::string> recordPaths;
  std::vector<int> recordStops;
  std::vector<bool> playbacks;
  std::vector<bool> playbackStops;
  std::string playbackLabel;

 private:
  FileSystem& fs_;
  std::u16string path_;
};

// Beeps, silence requests and named sounds go into one list, so a test can check the order between
// them as well as the sounds themselves.
class FakeSounds : public ScreenSounds {
 public:
  void Play(std::u16string_view name) override { played.push_back(N(name)); }
  void WarningBeep() override { played.push_back("beep"); }
  void InformationBeep() override { played.push_back("info"); }
  void Silence() override { played.push_back("silence"); }
  std::vector<std::string> played;
};

// The shell's LED, input panel and the recordings handed to e-mail and beam; the screen
// uses nothing else of it.
class LedShell : public Shell {
 public:
  bool FullScreen(WindowHandle, unsigned) override { return true; }
  bool IsTopBarShown() const override { return true; }
  bool MakeFullScreenDialog(WindowHandle) override { return true; }
  void ShowInputButton(bool) override {}
  bool IsInputButtonShown() const override { return false; }
  void RaiseInputPanel(bool raised) override { panelRaised = raised; }
  bool IsInputPanelRaised() const override { return panelRaised; }
  int AppKeyFor(const std::u16string&) const override { return 0; }
  std::u16string ProgramForAppKey(int) const override { return u""; }
  int RegisterDriveNotifications(WindowHandle, unsigned) override { return 1; }
  void DeregisterDriveNotifications(int) override {}
  bool OpenDocument(const std::u16string&) override { return false; }
  bool SendAsEmail(const std::u16string& path) override {
    emailed.push_back(N(path));
    return true;
  }
  bool Beam(const std::u16string& path) override {
    beamed.push_back(N(path));
    return true;
  }
  bool BrowseForFolder(const std::u16string&, const std::u16string&, std::u16string*) override {
    return false;
  }
  // Number 1 goes to led1 and any other number to led; Led reads them back by the same rule.
  void SetLed(int number, LedMode mode) override { (number == 1 ? led1 : led) = mode; }
  LedMode Led(int number) const override { return number == 1 ? led1 : led; }
  void SwitchDisplayOn() override {}
  int DisplayOnRequests() const override { return 0; }
  LedMode led = LedMode::kOff;   // LED 0
  LedMode led1 = LedMode::kOff;  // LED 1
  bool panelRaised = false;
  std::vector<std::string> emailed;
  std::vector<std::string> beamed;
};

// A PCM recording of seconds at 8000 Hz, 8 bit.
inline std::vector<std::uint8_t> PcmRecording(int seconds, std::uint32_t rate = 8000,
                                              std::uint16_t bits = 8) {
  // For one channel: 2 seconds at 8000 Hz and 8 bits give 8000 * 1 * 2 = 16000 bytes, and 16 bits
  // would double that.
  std::uint32_t dataSize = rate * (bits / 8) * static_cast<std::uint32_t>(seconds);
  HeaderPreamble preamble = MakeHeaderPreamble(false);
  std::vector<std::uint8_t> bytes(preamble.begin(), preamble.end());
  std::vector<std::uint8_t> tail = MakePcmHeaderTail(rate, bits, dataSize);
  bytes.insert(bytes.end(), tail.begin(), tail.end());
  // The RIFF size counts everything after its own field: the 44-byte header less its first 8
  // bytes, plus the data. For 16000 data bytes that is 16036.
  std::uint32_t riff = dataSize + 36;
  // Written little-endian at offset 4, as RIFF requires: 16036 is 0x3EA4, so the bytes become A4
  // 3E 00 00.
  for (int i = 0; i < 4; ++i) bytes[4 + i] = static_cast<std::uint8_t>(riff >> (8 * i));
  bytes.resize(bytes.size() + dataSize, 0x80);
  return bytes;
}

// Tests set the fields and callbacks they need after SetUp and before OpenScreen, then work the
// screen through Press or the controller's own methods and read the fakes.
class RecordScreenTest : public ::testing::Test {
 protected:
  static constexpr char16_t kFolder[] = u"\\Parlivox Pers\\Record\\";
  static constexpr char16_t kCardFolder[] = u"\\SD Card\\Parlivox Pers\\Record\\";

  void SetUp() override {
    paths_ = DevicePaths::For(dir_.path());
    stdfs::create_directories(stdfs::path(paths_.fs) / "Parlivox Pers" / "Record");
    stdfs::create_directories(stdfs::path(CardFolder()) / "Parlivox Pers" / "Record");
    stdfs::create_directories(paths_.run);
    IniFile ini;
    // The card is a second host folder beside the device's own, described to the file system by
    // this ini section as inserted.
    ini.Set("card SD Card", "folder", CardFolder());
    ini.Set("card SD Card", "inserted", "yes");
    ASSERT_TRUE(ini.Save(paths_.ini));
    ini.Load(paths_.ini);
    fs_ = MakeDeviceFileSystem(paths_, ini);
    transport_ = std::make_unique<FakeTransport>(*fs_);
    file_ = std::make_unique<WaveFile>(*fs_, boxes_);

    // The platform and file_ have to work on the same file system. A test that puts another one in
    // front of fs_ replaces both before OpenScreen, or the controller and the wave file would see
    // different storage.
    platform_.fs = *fs_;
    platform_.clock = clock_;
    platform_.messageBoxes = boxes_;
    platform_.info = info_;

    // Every mode has its own set of button assignments, so each is filled; a press is looked up
    // under the mode the screen is in.
    for (int m = 0; m < kScreenModeCount; ++m) {
      ApplyDefaultAssignments(buttons_[m], static_cast<ScreenMode>(m), device_);
    }
    // Gives 52 entries, the codes 1 to 53 without 39, with empty images, since the fake view looks
    // only at the code.
    for (int code = 1; code <= 53; ++code) {
      if (code != 39) iconTable_.push_back({static_cast<KeypadIcon>(code), {}, {}});
    }
    settings_.beepOnRec = true;
    // Assigned in place rather than replaced, so the references recording_ and homeKeyDown_ stay
    // bound to the live session.
    session_ = RecorderSession{};
    // Recordings start out in internal memory; a test for the card puts kCardFolder here before
    // opening the screen.
    recording_.folderPath = kFolder;
  }

  std::string CardFolder() const { return dir_ / "card"; }
  // Maps a device path to the host. "\SD Card\Parlivox Pers\Record\" with "memo.WAV" loses its
  // first part and becomes "/Parlivox Pers/Record/memo.WAV" under the card folder; other paths go
  // under paths_.fs. The folder must end in a backslash, because the name is appended directly.
  std::string HostPath(const std::u16string& folder, const std::string& name) const {
    std::string f = N(folder);
    std::string host = paths_.fs;
    const std::string card = "\\SD Card";
    if (f.rfind(card, 0) == 0) {
      host = CardFolder();
      f = f.substr(card.size());
    }
    for (char& c : f) {
      if (c == '\\') c = '/';
    }
    return host + f + name;
  }
  // Writes straight to the host, past fs_ and any file system a test puts before it, so faults set
  // there do not affect it. An existing file is replaced; the folder must already exist.
  void PutFile(const std::string& name, const std::vector<std::uint8_t>& bytes,
               const std::u16string& folder = kFolder) {
    std::ofstream out(HostPath(folder, name), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  bool Exists(const std::string& name, const std::u16string& folder = kFolder) const {
    return stdfs::exists(HostPath(folder, name));
  }

  // Opens the screen as the home screen would and delivers the posted keypad message.
  void OpenScreen(ScreenMode mode, const std::string& name, bool existing,
                  std::int32_t recPlusState, const std::u16string& label = u"Int Mem \\ Record") {
    // The controller receives the session by reference, so mode, name and state must be in place
    // before it is built and opened. Only the name field that matches existing is written; the
    // other keeps its earlier value.
    recording_.mode = mode;
    recording_.opensExisting = existing;
    (existing ? recording_.existingFileName : recording_.newFileName) = W(name);
    recording_.recPlusState = recPlusState;
    // Callbacks are copied here, so one that a test sets after OpenScreen does not reach the
    // screen until the next OpenScreen.
    RecordScreenServices services;
    services.platform = &platform_;
    services.shell = &shell_;
    services.settings = &settings_;
    services.buttons = &buttons_;
    services.icons = iconTable_;
    services.device = device_;
    services.locationLabel = label;
    // Returns without waiting: the wait is noted, then the clock moves on by it, and only then
    // does onSleep_ run. The hook thus sees the time after the wait and can change the transport's
    // state in the middle of a controller loop. It is looked up at each sleep, so it may be set
    // late.
    services.sleep = [this](std::chrono::milliseconds ms) {
      sleeps_.push_back(static_cast<int>(ms.count()));
      clock_.AdvanceMs(static_cast<std::uint32_t>(ms.count()));
      if (onSleep_) onSleep_();
    };
    services.sounds = &sounds_;
    services.renameFile = renameFile_;
    services.showFileInformation = showFileInformation_;
    services.showSystemInformation = showSystemInformation_;
    services.fileRenamed = fileRenamed_;
    services.alarmStatus = alarmStatus_;
    services.listEntry = listEntry_;
    services.runAlarmSet = runAlarmSet_;
    services.tellHome = tellHome_;
    // A real transport takes precedence when a test has set engine_; transport_ then sees none of
    // the calls.
    Transport& transport = engine_ ? static_cast<Transport&>(*engine_) : *transport_;
    // The new controller is built before the assignment destroys the old one, so for a moment both
    // hold the same view, session and file.
    screen_ =
        std::make_unique<RecordScreenController>(services, session_, view_, transport, *file_);
    screen_->Open();
    screen_->OnBuildKeypad();
  }

  // A press of a button after the debounce time has passed.
  void Press(HardwareButton button) {
    clock_.AdvanceMs(300);
    screen_->RunButton(button);
  }
  // Every box shown since the last Clear, in order, as "caption|text", for example "Error|Disk
  // full".
  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const auto& m : boxes_.shown()) out.push_back(m.caption + "|" + m.text);
    return out;
  }

  // Declared first so that it is destroyed last, after the file system and the wave file that work
  // inside it.
  TempDir dir_;
  DevicePaths paths_;
  std::unique_ptr<FileSystem> fs_;
  FakeClock clock_;
  RecordingMessageBoxes boxes_;
  LedShell shell_;
  DeviceInfo info_;
  testing::TestPlatform fakes_;
  Platform& platform_ = fakes_.platform;
  PreferencesRecord settings_;
  ButtonRecords buttons_;
  DeviceProfile device_;
  std::vector<KeypadIconEntry> iconTable_;
  RecorderSession session_;
  // Shorthand into session_, which must be declared before it.
  ActiveRecordingValues& recording_ = session_.activeRecording;
  bool& homeKeyDown_ = session_.homeKeyDown;
  // The name the default filename template gives at the fixture's clock.
  std::string nextName_ = "0314 0926 53.WAV";
  std::vector<int> sleeps_;
  std::function<void()> onSleep_;
  FakeSounds sounds_;
  FakeView view_;
  std::unique_ptr<FakeTransport> transport_;
  std::unique_ptr<WaveFile> file_;
  std::unique_ptr<Transport> engine_;  // a real transport, when a test sets one
  // The screens of the menu and the renamed-recording notice, when a test sets them.
  std::function<std::u16string(const std::u16string&, const std::u16string&)> renameFile_;
  std::function<void(const std::u16string&, const std::u16string&)> showFileInformation_;
  std::function<void()> showSystemInformation_;
  std::function<void(const std::u16string&, const std::u16string&, const std::u16string&)>
      fileRenamed_;
  // The alarm line, the home screen's entry, the Alarm Set screen and the messages to the
  // home window, when a test sets them.
  std::function<std::u16string(const std::u16string&, const std::u16string&)> alarmStatus_;
  // Borrowed: the test owns the record and keeps it alive while the screen is open. Null means
  // there is no entry.
  AlarmRecord* listEntry_ = nullptr;
  std::function<int(AlarmRecord&)> runAlarmSet_;
  std::function<void(unsigned, AlarmRecord&)> tellHome_;
  // Last on purpose: members are destroyed in reverse order, so the controller goes while the
  // view, transport, file and session it refers to still exist.
  std::unique_ptr<RecordScreenController> screen_;
};

}  // namespace plx::testing
