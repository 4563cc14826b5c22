// Opening the record/playback screen: the format, the settings, the open or new file, and the
// pass the opening mode starts.
#include <algorithm>

#include "recorder/core/recording_engine.h"
#include "recorder/recordscreen/record_screen_controller.h"
#include "recorder/recordscreen/record_screen_ids.h"
#include "recorder/recordscreen/record_screen_times.h"
#include "recorder/shell/new_recording_name.h"

namespace plx {

using namespace recordscreen;

namespace {

bool StartsWith(const std::u16string& text, std::u16string_view prefix) {
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// Accepts a RIFF file that has both format and data chunks, in GSM or plain PCM within the ranges
// below. GSM is decided by its sample rate alone, so the sample size and channel checks apply to
// PCM only.
bool HasRecordingHeader(FileSystem& fs, const std::u16string& path) {
  const WaveLayout layout = ReadWaveLayout(fs, path);
  if (!layout.isRiff || !layout.hasFormat || !layout.hasData) return false;
  const WaveFileFormat& f = layout.format;
  if (f.formatTag == kGsmFormatTag) return f.samplesPerSec == 8000;
  if (f.formatTag != kPcmFormatTag) return false;
  if (f.samplesPerSec < 4000 || f.samplesPerSec > 48000) return false;
  if (f.bitsPerSample != 8 && f.bitsPerSample != 16) return false;
  return f.channels == 1 || f.channels == 2;
}

}  // namespace

// The order matters. The transport's old pause, skip, restart and seek state is cleared before a
// pass can start; ChooseFormat sets the format that opening, timing and Configure use; the name
// must be in place before OpenOrCreateFile, which may change it; and the duration needs the file
// to be there.
void RecordScreenController::Open() {
  lastActionTime_.reset();
  ClearElapsed();
  pauseShown_ = false;
  transport_.SetPaused(false);
  transport_.ClearSkipRequests();
  transport_.ClearRestartRequest();
  transport_.SetSeekTarget(0);

  ChooseFormat();

  const PreferencesRecord& settings = *services_.settings;
  // A negative setting counts as 0, since the cast to unsigned would turn it into a huge number of
  // seconds.
  ffSeconds_ = static_cast<std::uint32_t>(std::max(0, settings.FastForwardSeconds()));
  rewSeconds_ = static_cast<std::uint32_t>(std::max(0, settings.RewindSeconds()));
  volume_ = std::clamp(settings.PlaybackVolume(), 0, 100);
  // The level is 655 for each percent: 50 gives 32750 and 100 gives 65500, which still fits in 16
  // bits because volume_ is clamped first.
  volumeLevel_ = volume_ == 100 ? 65500 : static_cast<std::uint16_t>(volume_ * 655);
  view_.SetSlider(volume_);
  transport_.SetVolume(volumeLevel_);

  view_.SetText(kLocationLabel, services_.locationLabel);
  view_.SetText(kRecordingLabel, u"Recording:");
  view_.SetText(kPauseLabel, u"Pause:");
  view_.SetText(kReadyLabel, u"Ready:");
  view_.SetText(kRecordedLabel, u"Recorded:");
  view_.SetText(kPlayingLabel, u"Playing:");
  view_.SetText(kNameField,
                recording_.opensExisting ? recording_.existingFileName : recording_.newFileName);
  nameShown_ = view_.Text(kNameField);
  currentFileName_ = nameShown_;

  OpenOrCreateFile();
  UpdateDuration();
  transport_.Configure(
      {isGsm_, timing_, ffSeconds_, rewSeconds_, static_cast<std::uint32_t>(scaleSeconds_)});

  // OpenOrCreateFile sets the mode to Idle when it fails, so no pass starts here on a file that
  // could not be opened.
  if (recording_.mode == ScreenMode::Record) {
    StartRecording({});
  } else if (recording_.mode == ScreenMode::Playback) {
    if (recording_.opensExisting && playable_) {
      StartPlayback(false);
    } else {
      // Playback was asked for but cannot run, so the screen rests in Idle; the message appears
      // only for a file that already existed.
      recording_.mode = ScreenMode::Idle;
      if (recording_.opensExisting) CantPlay();
    }
  } else if (recording_.recPlusState == kRecPlusRecorded) {
    ShowTotalTime();
  }
  RefreshAlarmStatus();
  // The keypad is built through a posted message, after this method has settled the mode that its
  // icons depend on.
  view_.PostToSelf(kMsgBuildKeypad);
}

// The settings give the format of a new recording, but the header of an existing file overrides
// them. That file is opened here only to read its format and is closed again; OpenOrCreateFile
// opens it for use.
void RecordScreenController::ChooseFormat() {
  AudioFormat format = AudioFormatFromId(static_cast<std::uint32_t>(services_.settings->audioType));
  isGsm_ = IsGsm(format);
  timing_ = TimingOf(format);
  if (recording_.opensExisting) {
    std::u16string path = recording_.folderPath + recording_.existingFileName;
    if (file_.Open(path, isGsm_)) {
      const WaveFileFormat& f = file_.format();
      file_.Close();
      isGsm_ = f.formatTag == kGsmFormatTag;
      timing_ = TimingFromHeader(f.formatTag, f.samplesPerSec, f.bitsPerSample);
      playable_ = ExistingFileIsRecording(path);
    }
  }
  std::uint64_t freeBytes = 0;
  std::uint64_t totalBytes = 0;
  std::u16string volumePath = recording_.folderPath;
  // For a recording on a card the free space is asked of the first card root, and of the folder
  // itself if no card is listed.
  if (OnCard()) {
    std::vector<std::u16string> cards = platform_.fs->CardRoots();
    if (!cards.empty()) volumePath = cards.front();
  }
  // If the free space cannot be read, it counts as none and the field shows 00:00:00.
  if (!platform_.fs->DiskFreeSpace(volumePath, &freeBytes, &totalBytes)) freeBytes = 0;
  view_.SetText(kAvailableField, FormatHms(AvailableSeconds(freeBytes, timing_, isGsm_)));
}

bool RecordScreenController::ExistingFileIsRecording(const std::u16string& path) {
  return HasRecordingHeader(*platform_.fs, path);
}

// A new recording goes through CreateNewRecordingFile, which must not take over a file that is
// there. Otherwise the current path is opened if it exists and created if it does not. A failure
// on either way is reported and leaves the mode at Idle.
void RecordScreenController::OpenOrCreateFile() {
  bool ok = false;
  if (!recording_.opensExisting &&
      (recording_.mode == ScreenMode::Record || recording_.recPlusState == kRecPlusNewFile)) {
    // A new recording: never one that exists by now.
    ok = CreateNewRecordingFile();
    if (!ok) recording_.recPlusState = kRecPlusNewFile;
  } else {
    std::u16string path = CurrentPath();
    FindData data;
    ok = platform_.fs->GetAttributes(path, &data) ? file_.Open(path, isGsm_)
                                                  : file_.Create(path, isGsm_);
    if (!ok) Warn(u"Error", u"File I/OError ");
  }
  if (!ok) recording_.mode = ScreenMode::Idle;
}

// The name that was finally created can differ from the one suggested, so currentFileName_ and the
// name field are set from the result. Without a name both stay as they were.
bool RecordScreenController::CreateNewRecordingFile() {
  const std::optional<std::u16string> name = CreateNewRecording(
      *platform_.fs, recording_.folderPath, currentFileName_,
      [this](const std::u16string& path) { return file_.Create(path, isGsm_, /*onlyNew=*/true); });
  if (!name) {
    ReportCreateFailure();
    return false;
  }
  currentFileName_ = *name;
  view_.SetText(kNameField, currentFileName_);
  nameShown_ = view_.Text(kNameField);
  return true;
}

void RecordScreenController::ReportCreateFailure() {
  // A full volume is said as such; the stream of a file that took no preamble may have
  // been closed since, so its free space is asked too.
  const bool full = platform_.fs->LastError() == kErrorDiskFull || [this] {
    std::uint64_t freeBytes = 0;
    std::uint64_t totalBytes = 0;
    return platform_.fs->DiskFreeSpace(recording_.folderPath, &freeBytes, &totalBytes) &&
           freeBytes < static_cast<std::uint64_t>(HeaderBytes());
  }();
  if (full) {
    platform_.messageBoxes->Show(0, kVolumeFullMessage, kVolumeFullCaption, kMbOk | kMbIconError);
  } else {
    Warn(u"Error", u"File I/OError ");
  }
}

// Refreshes the mode display before setting the focus, because that refresh decides whether the
// name field can be edited.
void RecordScreenController::OnBuildKeypad() {
  OnModeChanged(false);
  if (recording_.mode == ScreenMode::Idle && recording_.recPlusState != kRecPlusNewFile) {
    view_.FocusNameField();
  } else {
    view_.FocusKeypad();
  }
}

// The card is recognised only by the start of the location label, so a change to that label's
// wording also changes which volume is asked for free space.
bool RecordScreenController::OnCard() const {
  return StartsWith(services_.locationLabel, u"SDCard");
}

}  // namespace plx
