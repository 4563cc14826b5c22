// A device with internal memory and a card "SD Card" for the file operation tests, seen
// through a FaultyFileSystem, with a home screen, dialogs and alarms that record what the
// operations do to them.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/wave_header.h"
#include "faulty_file_system.h"
#include "platform/context.h"
#include "platform/device.h"
#include "platform/fs_device.h"
#include "platform/ini_file.h"
#include "platform/text.h"
#include "recorder/home/create_folder_dialog_logic.h"
#include "recorder/home/file_operations_screen.h"
#include "recorder/home/move_file_dialog_logic.h"
#include "recorder/home/recording_alarms.h"
#include "recorder/home/rename_dialog_logic.h"
#include "recording_message_boxes.h"
#include "temp_dir.h"
#include "test_platform.h"

namespace plx::fileops {

namespace stdfs = std::filesystem;

// The tests compare this with the owner of a message box to see that the box belongs to the home
// screen.
inline constexpr WindowHandle kHomeWindow = 77;
// The folder paths end in a backslash, so that a name can be appended directly: kInternalRecord +
// u"a.wav" is a full path.
inline const std::u16string kInternalRoot = u"\\Parlivox Pers\\";
inline const std::u16string kInternalRecord = u"\\Parlivox Pers\\Record\\";
inline const std::u16string kCardRoot = u"\\SD Card\\Parlivox Pers\\";
inline const std::u16string kCardRecord = u"\\SD Card\\Parlivox Pers\\Record\\";
inline const std::u16string kOtherCardRoot = u"\\Other Card\\Parlivox Pers\\";

// The alarm store as the operations see it: one entry per row, a stored alarm by name.
class AlarmLog : public RecordingAlarms {
 public:
  // An entry with stored false still takes a new name or folder, but the change is not logged as
  // written.
  struct Entry {
    std::u16string fileName;
    std::u16string folderPath;
    bool stored = false;
  };
  bool FollowRename(int row, const std::u16string& fileName) override {
    // A row without an entry counts as success. Asking count first matters, as entries[row] would
    // otherwise create an empty entry.
    if (!entries.count(row)) return true;
    entries[row].fileName = fileName;
    if (entries[row].stored) written.push_back(entries[row]);
    return true;
  }
  bool FollowMove(int row, const std::u16string& folder) override {
    if (!entries.count(row)) return true;
    entries[row].folderPath = folder;
    if (entries[row].stored) written.push_back(entries[row]);
    return true;
  }
  // Logs the row and leaves entries alone, so a test can see the drops in the order they were
  // made.
  void DropAlarm(int row) override { dropped.push_back(row); }
  void Reschedule() override { ++reschedules; }

  // Keyed by row number at the time the test filled it; a refill of the list does not renumber it.
  std::map<int, Entry> entries;
  std::vector<Entry> written;
  std::vector<int> dropped;
  int reschedules = 0;
};

// A dialog that the test types into: each OK takes the next text; when none is left the
// dialog is cancelled.
class TypedDialog : public NameDialogView {
 public:
  // The texts belong to the home screen and are taken from its queue, so what one dialog leaves
  // over goes to the next.
  explicit TypedDialog(std::deque<std::u16string>* typed) : typed_(typed) {}
  WindowHandle MessageOwner() const override { return kHomeWindow; }
  std::u16string EditText() const override { return text_; }
  void SetEditText(const std::u16string& text) override { text_ = text; }
  void FocusEdit() override { ++focusCount; }
  // 0 means the dialog is still open, so Run goes on until End has been given another value.
  void End(int result) override { result_ = result; }
  void ShowHelp() override {}

  // Presses OK with each typed text until the dialog ends.
  template <class Logic>
  int Run(Logic& logic) {
    logic.Open();
    // A refused text leaves result_ at 0 and the loop goes round again. With one bad path typed,
    // the first pass presses OK and the second finds the queue empty and cancels. Each pass takes
    // a text or leaves the loop, so it cannot run forever.
    while (result_ == 0) {
      if (typed_->empty()) {
        logic.Cancel();
        break;
      }
      text_ = typed_->front();
      typed_->pop_front();
      logic.Ok();
    }
    return result_;
  }
  int focusCount = 0;

 private:
  std::deque<std::u16string>* typed_;
  std::u16string text_;
  int result_ = 0;
};

// The home screen: its list is the current folder's entries as the file system finds them.
class HomeLog : public FileOperationsScreen {
 public:
  HomeLog(FileSystem* fs, MessageBoxes* messageBoxes) : fs_(fs), messageBoxes_(messageBoxes) {}

  WindowHandle HomeWindow() const override { return kHomeWindow; }
  int SelectedRow() const override { return selected; }
  int RowCount() const override { return static_cast<int>(rows.size()); }
  std::u16string RowText(int row) const override { return rows.at(row); }
  std::u16string CurrentFolder() const override { return folder; }
  void FillRecordingList() override {
    rows.clear();
    for (const FindData& d : fs_->Find(folder + u"*.*")) rows.push_back(d.name);
    // As a fill always goes back to the first row, an operation that wants another row must set it
    // afterwards.
    selected = rows.empty() ? -1 : 0;
    ++fills;
    events.push_back("fill");
  }
  void SetCurrentRow(int row) override {
    // The row is taken as it comes, without a range check, so a test sees exactly what the
    // operation asked for.
    selected = row;
    events.push_back("row " + std::to_string(row));
  }
  void FocusList() override { events.push_back("focus"); }
  void SendTap() override { events.push_back("tap"); }
  void MakeFullScreen() override { events.push_back("full screen"); }
  std::u16string FolderBoxSelection() const override { return folderBoxItem; }
  void BuildFolderList() override { events.push_back("folders"); }
  void SelectCurrentFolderInBox(const std::u16string& path, const std::u16string& name) override {
    events.push_back("select folder " + N(path) + "|" + N(name));
  }
  // The dialogs below read this folder and not the current one, and Show does not set it.
  void SetActiveFolder(const std::u16string& path) override { activeFolder = path; }
  int RunRenameDialog(const std::u16string& oldName, std::u16string* name) override {
    events.push_back("rename dialog");
    TypedDialog view(&typed);
    RenameDialogLogic logic(fs_, messageBoxes_, &view, activeFolder, oldName);
    // The hook is taken out before it is called, so it runs for one dialog only. At this point the
    // logic is built, but Run has not yet opened it or pressed OK.
    if (beforeOk) std::exchange(beforeOk, nullptr)();
    const int result = view.Run(logic);
    *name = logic.name();
    return result;
  }
  // The destination is handed back whatever the result, so the caller has to check the result
  // before using it.
  int RunMoveFileDialog(const std::u16string& fileName, std::u16string* destination) override {
    events.push_back("move dialog");
    TypedDialog view(&typed);
    MoveFileDialogLogic logic(fs_, messageBoxes_, &view, activeFolder, fileName);
    if (beforeOk) std::exchange(beforeOk, nullptr)();
    const int result = view.Run(logic);
    *destination = logic.destination();
    return result;
  }
  // Has no beforeOk step; a hook set before it would wait for the next rename or move dialog.
  int RunCreateFolderDialog() override {
    events.push_back("create folder dialog");
    TypedDialog view(&typed);
    CreateFolderDialogLogic logic(fs_, messageBoxes_, &view, activeFolder);
    return view.Run(logic);
  }
  void RunFileInformationDialog(const std::u16string& fileName) override {
    events.push_back("information " + N(activeFolder + fileName));
  }

  // Shows folder with the row of that name selected (-1: none).
  void Show(const std::u16string& path, const std::u16string& rowName = u"") {
    folder = path;
    FillRecordingList();
    // Cleared after the fill, which logs an event and counts itself, so a test starts with an
    // empty log and no fills.
    events.clear();
    fills = 0;
    // Undoes the fill's choice of row 0. An empty rowName matches no entry, so nothing is selected
    // then.
    selected = -1;
    for (int i = 0; i < RowCount(); ++i)
      if (rows[i] == rowName) selected = i;
  }

  std::u16string folder;
  std::vector<std::u16string> rows;
  int selected = -1;
  int fills = 0;
  std::u16string folderBoxItem;
  std::u16string activeFolder;
  std::deque<std::u16string> typed;  // what the user types into the next dialogs
  std::function<void()> beforeOk;    // runs once, after a dialog opens
  std::vector<std::string> events;

 private:
  FileSystem* fs_;
  MessageBoxes* messageBoxes_;
};

class FileOpsTest : public ::testing::Test {
 protected:
  // The order counts: the host folders and the ini file come first, then the device file system
  // built from them, and last the folders made through it. The second card gets no Record folder.
  FileOpsTest() : paths_(DevicePaths::For(dir_.path())) {
    stdfs::create_directories(paths_.fs);
    stdfs::create_directories(paths_.run);
    stdfs::create_directories(dir_ / "sd");
    stdfs::create_directories(dir_ / "other");
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before Load reads it. The two card folders are the ones created above.
    std::ofstream(paths_.ini) << "[device]\noem = Test\n[card SD Card]\nfolder = sd\n"
                                 "[card Other Card]\nfolder = other\n";
    IniFile config;
    config.Load(paths_.ini);
    real_ = MakeDeviceFileSystem(paths_, config);
    // Wraps real_ without owning it; real_ is declared first and so outlives the wrapper.
    fs_ = std::make_unique<testing::FaultyFileSystem>(real_.get());
    fs_->CreateDirectory(u"\\Parlivox Pers");
    fs_->CreateDirectory(kInternalRecord);
    fs_->CreateDirectory(u"\\SD Card\\Parlivox Pers");
    fs_->CreateDirectory(kCardRecord);
    fs_->CreateDirectory(u"\\Other Card\\Parlivox Pers");
    platform_.fs = *fs_;
    platform_.messageBoxes = messages_;
  }

  // Writes a file on the handheld.
  void Put(const std::u16string& path, const std::string& content = "RIFF recording") {
    // An existing file is replaced, so tests can put the same name again in a loop.
    auto stream = fs_->Open(path, OpenMode::kCreateAlways);
    // A failed assertion leaves Put but not the test that called it.
    ASSERT_TRUE(stream) << N(path);
    stream->Write(content.data(), content.size());
    stream->Close();
  }
  // A PCM recording of size bytes in all, header included.
  void PutPcm(const std::u16string& path, std::uint32_t rate, std::uint16_t bits,
              std::size_t size) {
    const HeaderPreamble preamble = MakeHeaderPreamble(false);
    std::string bytes(preamble.begin(), preamble.end());
    // The header takes 44 bytes, so a size of 2044 announces 2000 bytes of data. A size below 44
    // would wrap round.
    for (std::uint8_t b : MakePcmHeaderTail(rate, bits, static_cast<std::uint32_t>(size - 44)))
      bytes.push_back(static_cast<char>(b));
    // Fills up to the full size with 0x80, which is silence in 8-bit PCM.
    bytes.resize(size, '\x80');
    Put(path, bytes);
  }
  // A file's content, or "<missing>".
  std::string Content(const std::u16string& path) {
    auto stream = fs_->Open(path, OpenMode::kRead);
    if (!stream) return "<missing>";
    std::string content(static_cast<std::size_t>(stream->Size()), '\0');
    // Cuts the string to the bytes really read, so a short read shows up as a difference in the
    // comparison.
    content.resize(stream->Read(content.data(), content.size()));
    return content;
  }
  // The stored names of a folder's entries.
  std::vector<std::string> Names(const std::u16string& folder) {
    std::vector<std::string> names;
    // Uses the same pattern as HomeLog's fill, so the names come in the order of the rows.
    for (const FindData& d : fs_->Find(folder + u"*.*")) names.push_back(N(d.name));
    return names;
  }
  // "caption|text" of every message box shown.
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const auto& m : messages_.shown()) texts.push_back(m.caption + "|" + m.text);
    return texts;
  }

  // Declared first because paths_ is built from it, which also makes it the last to be destroyed,
  // after the file systems working in it.
  testing::TempDir dir_;
  DevicePaths paths_;
  std::unique_ptr<FileSystem> real_;
  std::unique_ptr<testing::FaultyFileSystem> fs_;
  testing::RecordingMessageBoxes messages_;
  testing::TestPlatform fakes_;
  Platform& platform_ = fakes_.platform;
};

}  // namespace plx::fileops
