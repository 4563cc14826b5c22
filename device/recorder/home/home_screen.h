// The home screen (dialog 133), the recorder's main window while no recording is open:
// the bar with the storage and folder boxes and its icon buttons, the recording list and
// the keypad graphic with its twelve tap areas. Every button runs its Home-mode function
// here (RunHomeFunction); the record/playback screen is opened for a new or a listed
// recording through the session's active recording.
//
// User-interface thread only.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/alarm_database.h"
#include "common/alarm_record.h"
#include "platform/context.h"
#include "platform/ui.h"
#include "recorder/home/file_operations.h"
#include "recorder/home/file_operations_screen.h"
#include "recorder/home/home_key_gate.h"
#include "recorder/home/home_screen_layout.h"
#include "recorder/home/list_recording_alarms.h"
#include "recorder/home/recording_alarms.h"
#include "recorder/home/recording_list.h"
#include "recorder/home/storage_folders.h"
#include "recorder/shell/button_function.h"
#include "recorder/shell/hardware_button.h"
#include "recorder/shell/keypad_icons.h"
#include "recorder/shell/recorder_session.h"
#include "recorder/shell/send_recording.h"

namespace plx {

class RecorderRun;
class HomeScreen;

// The screens the home screen opens that live elsewhere. An empty hook does nothing.
struct HomeScreenHooks {
  // The record/playback screen over the home window, on the session's active recording,
  // with its title
  // and the list entry (may be null); returns its dialog result.
  std::function<int(HomeScreen& home, const std::u16string& title, AlarmRecord* entry)>
      runRecordScreen;
  // The file dialogs; each returns kIdOk or kIdCancel (FileOperationsScreen).
  // folder: the folder the operation works in, ending in a backslash.
  std::function<int(HomeScreen& home, const std::u16string& folder, const std::u16string& oldName,
                    std::u16string* name)>
      runRename;
  std::function<int(HomeScreen& home, const std::u16string& folder, const std::u16string& fileName,
                    std::u16string* destination)>
      runMoveFile;
  std::function<int(HomeScreen& home, const std::u16string& folder)> runCreateFolder;
  std::function<void(HomeScreen& home, const std::u16string& folder,
                     const std::u16string& fileName)>
      runFileInformation;
  // The Alarm Set screen on an entry: 3 set, 2 deleted, 0 failed, others nothing.
  std::function<int(HomeScreen& home, AlarmRecord& entry)> runAlarmSet;
  // The Preferences and Button Setup screens over the home window; afterwards the keypad
  // and the hot keys follow the button records.
  std::function<void(HomeScreen& home)> runPreferences;
  std::function<void(HomeScreen& home)> runButtonSetup;
  // The System Information screen over the home window.
  std::function<void(HomeScreen& home)> runSystemInformation;
};

// Messages the home screen shows.
inline constexpr char16_t kNoAppMessage[] = u"Cannot get reference of App in Home";
inline constexpr char16_t kSelectFileMessage[] = u"Select file! ";
inline constexpr char16_t kSelectFileDeferredMessage[] = u"Select file!";
inline constexpr char16_t kFileManagementCaption[] = u"File Management";
inline constexpr char16_t kPleaseSelectFileMessage[] = u"Please Select A File";
inline constexpr char16_t kCantSetAlarmMessage[] = u"Can't Set +";

class HomeScreen : public Dialog,
                   private RecordingListView,
                   private StorageScreen,
                   private FileOperationsScreen {
 public:
  // app may be null (the screen says so when it opens and runs without one); session is
  // the one the record/playback screen is handed, and outlives the screen.
  HomeScreen(const WindowPlatform& platform, RecorderRun* app, RecorderSession& session);
  ~HomeScreen() override;

  HomeScreenHooks hooks;

  void RunHomeFunction(HardwareButton button);
  // Send the selected recording of the current folder by e-mail or beam it; "Please
  // Select A File" when no row is selected or its file is not there (a folder, say).
  void EmailRecording();
  void BeamRecording();
  void CloseHomeScreen();
  void EnterMenuMode();
  void LeaveMenuMode();

  // For the screens opened from here and for tests.
  bool menuMode() const { return menuMode_; }
  bool keyHeld() const { return keyHeld_; }
  bool actionKeyDown() const { return actionKeyDown_; }
  bool hasDeferredMessage() const { return deferred_.has_value(); }
  RecorderSession& session() { return session_; }
  RecordingList& list() { return *list_; }
  StorageFolders& folders() { return *folders_; }
  AlarmDatabase& alarms() { return alarms_; }
  const std::u16string& currentFolder() const { return folders_->currentFolder(); }
  // The record/playback screen's title: storage box, " \ ", folder box without blanks.
  std::u16string LocationTitle() const;
  int driveRegistrations() const { return driveRegistrations_; }

 protected:
  bool OnInitDialog() override;
  std::intptr_t OnMessage(unsigned message, std::uintptr_t w, std::intptr_t l) override;
  void OnCommand(int id, int code) override;
  void OnNotify(int id, int code, int item) override;
  bool OnKeyDown(int key, bool repeated) override;
  bool OnKeyUp(int key) override;
  void OnHotKey(int id, unsigned modifiers, int key) override;
  void OnPaint(Painter& painter) override;
  void OnLButtonDown(Point p) override;
  void OnContextMenu(Point screenPoint) override;
  void OnDrawItem(const DrawItem& item, Painter& painter) override;
  void OnActivate(bool active, bool byTap) override;
  void OnOk() override { CloseHomeScreen(); }
  void OnCancel() override {}

 private:
  struct Deferred {
    std::u16string text;
    std::u16string caption;
  };

  // Start-up pieces.
  void PlaceControls();
  void BuildKeypad();
  void RegisterHotKeys();
  void UnregisterHotKeys();
  void MakeFullScreen() override;
  void RegisterDriveChanges();
  void DeregisterDriveChanges();

  // Functions.
  void NameNewRecording();
  bool SelectedFileExists(std::u16string* name);
  void PlaySelected();
  void OpenRecordScreen(bool listedFile, bool samePlayRow);
  void RunAlarm();
  void SendSelected(SendKind kind);
  void RunSystemInformation();
  void AfterScreen();
  void TapAreaPressed(int id);
  void HandToHandheld(HardwareButton button);
  void PressKey(int key);
  void Message(const std::u16string& text, const std::u16string& caption);
  void ShowMenuPopup(int menuId, int buttonId);
  // The list's own record for an entry the record/playback screen hands over: entry when
  // it is listed, else the listed record with its object id (taking entry's alarm), else,
  // when add, a copy of entry appended to the list; null when there is none.
  AlarmRecord* ListedAlarm(AlarmRecord* entry, bool add);

  // Menu-mode keys on the two menu buttons.
  bool MenuButtonKey(int key);

  // RecordingListView.
  void RowsChanged() override;
  void RedrawAll() override;
  void RedrawRow(int row) override;
  void ShowCurrentRow(int row) override;
  void Focus() override;

  // StorageScreen.
  int StorageSelection() const override;
  void SelectStorage(int item) override;
  void FillFolderBox(const std::vector<std::u16string>& items) override;
  void SelectFolderItem(int item) override;
  void FillRecordingList(const std::u16string& folder) override;
  void FocusRecordingList() override;
  void CreateFolder() override;
  void DeleteFolder() override;
  void Beep(BeepSound sound) override;
  void Pause(unsigned milliseconds) override;

  // FileOperationsScreen.
  WindowHandle HomeWindow() const override { return handle(); }
  int SelectedRow() const override;
  int RowCount() const override;
  std::u16string RowText(int row) const override;
  std::u16string CurrentFolder() const override { return folders_->currentFolder(); }
  void FillRecordingList() override;
  void SetCurrentRow(int row) override;
  void FocusList() override;
  void SendTap() override;
  std::u16string FolderBoxSelection() const override;
  void BuildFolderList() override;
  void SelectCurrentFolderInBox(const std::u16string& folder, const std::u16string& name) override;
  void SetActiveFolder(const std::u16string& folder) override { activeFolder_ = folder; }
  int RunRenameDialog(const std::u16string& oldName, std::u16string* name) override;
  int RunMoveFileDialog(const std::u16string& fileName, std::u16string* destination) override;
  int RunCreateFolderDialog() override;
  void RunFileInformationDialog(const std::u16string& fileName) override;

  const WindowPlatform& platform_;
  RecorderRun* app_;
  RecorderSession& session_;
  ActiveRecordingValues& recording_;
  HomeLayout layout_;
  AlarmDatabase alarms_;
  std::unique_ptr<PreferencesRecord> ownSettings_;  // without an application
  PreferencesRecord* settings_;
  std::unique_ptr<StorageFolders> folders_;
  std::unique_ptr<RecordingList> list_;
  std::unique_ptr<ListRecordingAlarms> listAlarms_;
  std::unique_ptr<FileOperations> fileOperations_;
  HomeKeyGate gate_;
  Menu fileMenu_;
  Menu systemMenu_;
  std::u16string activeFolder_;
  bool menuMode_ = false;
  bool keyHeld_ = false;
  bool actionKeyDown_ = false;
  bool popupOpen_ = false;
  bool alarmsOpen_ = false;
  bool recordScreenOpen_ = false;  // OpenRecordScreen runs it
  std::optional<Deferred> deferred_;
  int driveRegistration_ = 0;
  int driveRegistrations_ = 0;
  std::array<KeypadIconEntry, kHardwareButtonCount> tapIcons_{};
  bool keypadBuilt_ = false;
};

}  // namespace plx
