/*
 * Runs the home screen: its controls, keypad, menus and the messages other windows send it. The
 * screen is itself the StorageScreen, RecordingListView and FileOperationsScreen that its helpers
 * call back, so an operation started in OnCommand goes out to a helper and returns here to change
 * the controls. OnInitDialog opens the alarm store, fills the list and posts the building of the
 * keypad, which in turn registers the hot keys. app_ may be null; the screen then uses settings of
 * its own and registers no hot keys.
 */
#include "recorder/home/home_screen.h"

#include "common/app_name.h"
#include "platform/keys.h"
#include "platform/shell.h"
#include "platform/store.h"
#include "recorder/alarms/alarm_editing.h"
#include "recorder/alarms/alarm_store_messages.h"
#include "recorder/help/help_screens.h"
#include "recorder/home/file_information.h"
#include "recorder/home/home_screen_ids.h"
#include "recorder/recordscreen/record_screen_ids.h"
#include "recorder/shell/button_hot_keys.h"
#include "recorder/shell/keypad_icons.h"
#include "recorder/shell/recorder_run.h"

namespace plx {

using namespace home;

HomeScreen::HomeScreen(const WindowPlatform& platform, RecorderRun* app, RecorderSession& session)
    : Dialog(*platform.ui, kDialogId),
      platform_(platform),
      app_(app),
      session_(session),
      recording_(session.activeRecording),
      alarms_(platform),
      gate_(*platform.clock) {
  const int width = platform.info->screenWidth;
  const int height = platform.info->screenHeight;
  layout_ = LayoutHomeScreen(width, height);
  // settings_ points either at the app's settings, shared with the rest of the program, or at a
  // record this object owns, so the code below need not tell them apart.
  if (app_ != nullptr) {
    settings_ = &app_->settings();
  } else {
    ownSettings_ = std::make_unique<PreferencesRecord>(width);
    settings_ = ownSettings_.get();
  }
  StorageScreen* storageScreen = this;
  RecordingListView* listView = this;
  FileOperationsScreen* operationsScreen = this;
  // Created in order of need: the alarms of the list take the list, and the file operations take
  // those alarms. Each helper sees this object only through the interface it was given.
  folders_ = std::make_unique<StorageFolders>(platform_, settings_, storageScreen);
  list_ = std::make_unique<RecordingList>(platform_, &alarms_, settings_, listView);
  listAlarms_ = std::make_unique<ListRecordingAlarms>(platform_, list_.get(), &alarms_, settings_);
  fileOperations_ =
      std::make_unique<FileOperations>(platform_, operationsScreen, listAlarms_.get());
}

// The drive registration names this window, so it is given back here if it still exists. The alarm
// store is closed only if OnInitDialog managed to open it.
HomeScreen::~HomeScreen() {
  DeregisterDriveChanges();
  if (alarmsOpen_) alarms_.Close();
}

bool HomeScreen::OnInitDialog() {
  keyHeld_ = false;
  actionKeyDown_ = false;
  deferred_.reset();
  fileMenu_ = ui().LoadMenu(kFileMenuId);
  systemMenu_ = ui().LoadMenu(kSystemMenuId);

  alarmsOpen_ = alarms_.Open(true, handle());
  // Without the alarm store the set-up ends here: no drive notifications, no list and no keypad.
  if (!alarmsOpen_) return true;

  MakeFullScreen();
  if (app_ == nullptr) Message(kNoAppMessage, u"");

  folders_->EnsureRecordingFolders();
  RegisterDriveChanges();
  menuMode_ = false;

  PlaceControls();
  if (auto* storage = ItemAs<DropDown>(kStorageBox)) {
    storage->Clear();
    storage->AddItem(kInternalMemoryItem);
    storage->AddItem(kStorageCardItem);
  }
  // Settles the current folder, from which the list and the folder box are filled below.
  folders_->ChooseInitialFolder();
  if (auto* listView = ItemAs<ListView>(kList)) {
    listView->AddColumn(kNameColumnTitle, list_->ColumnWidth(0));
    listView->AddColumn(kSizeColumnTitle, list_->ColumnWidth(1), kTextRight);
    listView->AddColumn(kDateColumnTitle, list_->ColumnWidth(2));
    listView->SetRowHeight(16);
  }
  list_->FillRecordingList(folders_->currentFolder());
  list_->SetCurrentRow(0);
  folders_->BuildFolderList();
  folders_->SelectCurrentFolderInBox(folders_->currentFolder(),
                                     LastPathComponent(folders_->currentFolder()));

  // Posted and not called, so the keypad is built and the launch key's function runs from
  // OnMessage, in this order, and not in the middle of the set-up.
  Post(kMsgBuildKeypad);
  if (app_ != nullptr && app_->launchedByKey()) Post(kMsgLaunchKey);
  return true;
}

// A control that the template lacks is skipped, here and in the image step, so a missing id does
// no harm.
void HomeScreen::PlaceControls() {
  auto place = [this](int id, const Rect& rect) {
    if (Control* c = Item(id)) c->Move(rect);
  };
  place(kMenuModeButton, layout_.menuModeButton);
  place(kSystemMenuButton, layout_.systemMenuButton);
  place(kFileMenuButton, layout_.fileMenuButton);
  place(kStorageBox, layout_.storageBox);
  place(kFolderBox, layout_.folderBox);
  place(kDeleteButton, layout_.deleteButton);
  place(kSystemInfoButton, layout_.systemInfoButton);
  place(kHelpButton, layout_.helpButton);
  place(kList, layout_.list);
  place(kKeypadPicture, layout_.keypad);
  auto images = [this](int id, int normal, int pressed) {
    if (auto* button = ItemAs<ImageButton>(id)) {
      button->SetImages(ui().LoadBitmap(normal), ui().LoadBitmap(pressed));
    }
  };
  images(kMenuModeButton, layout_.menuModeBitmap, layout_.menuModeBitmap);
  images(kSystemMenuButton, kSystemMenuBitmap, kSystemMenuPressedBitmap);
  images(kFileMenuButton, kFileMenuBitmap, kFileMenuPressedBitmap);
  images(kDeleteButton, layout_.deleteBitmap, layout_.deleteBitmap);
  images(kSystemInfoButton, kSystemInfoBitmap, kSystemInfoBitmap);
  images(kHelpButton, kHelpBitmap, kHelpBitmap);
  // The two menu buttons take part only in menu mode; EnterMenuMode shows them and LeaveMenuMode
  // hides them again.
  ShowItem(kSystemMenuButton, false);
  ShowItem(kFileMenuButton, false);
  if (auto* keypad = ItemAs<Picture>(kKeypadPicture)) {
    keypad->SetImage(app_ != nullptr ? app_->keypadBackground()
                                     : ui().LoadBitmap(layout_.keypadBitmap));
  }
}

// Runs more than once: first after the set-up and again after the button setup. The tap areas are
// created only the first time, while icons, accessible names and hot keys are renewed on each run.
void HomeScreen::BuildKeypad() {
  for (int b = 0; b < kHardwareButtonCount; ++b) {
    const auto button = static_cast<HardwareButton>(b);
    const int id = TapAreaId(button);
    if (Item(id) == nullptr) {
      ControlTemplate area{ControlKind::kButton, id, u"", layout_.tapAreas[b], kStyleOwnerDraw};
      if (button == HardwareButton::SideButton) area.style |= kStyleHidden;
      CreateItem(area);
    }
    // The area draws the icon of its button's function; a missing icon is reported and
    // the area keeps what it showed.
    struct TapIcon : KeypadButton {
      // Holds a reference to the entry in tapIcons_, so the images SetKeypadIcon delivers through
      // SetImages land in the array and outlive this local object.
      explicit TapIcon(KeypadIconEntry& e) : entry(e) {}
      void SetImages(const KeypadIconEntry& images) override { entry = images; }
      KeypadIconEntry& entry;
    } icon(tapIcons_[b]);
    if (app_ != nullptr) {
      KeypadIconSource source{&app_->buttons(), app_->icons(), recording_.recPlusState};
      if (!SetKeypadIcon(platform_, source, icon, ScreenMode::Home, button)) {
        // A failure has two meanings, told apart here. If the function has no icon at all, the
        // entry is cleared so that the old function's icon does not stay; if an icon exists but
        // could not be set, the entry is kept.
        if (!ChooseKeypadIcon(FunctionForButton(app_->buttons(), ScreenMode::Home, button),
                              ScreenMode::Home, button, recording_.recPlusState)) {
          tapIcons_[b] = KeypadIconEntry{};  // a function without an icon shows none
        }
      }
    }
    if (Control* c = Item(id)) {
      if (app_ != nullptr)
        c->SetAccessibleName(
            KeypadButtonName(button, FunctionForButton(app_->buttons(), ScreenMode::Home, button),
                             tapIcons_[b].code));
      c->Invalidate();
    }
  }
  // From now on OnActivate may register the hot keys; before this point an activation registers
  // none.
  keypadBuilt_ = true;
  RegisterHotKeys();
  FocusList();
}

// Takes the button assignments of the Home screen mode only. Without an app there are no
// assignments, so nothing is registered and UnregisterHotKeys has nothing to give back.
void HomeScreen::RegisterHotKeys() {
  if (app_ == nullptr) return;
  RegisterButtonHotKeys(*platform_.keyboard, handle(), kHotKeyBase,
                        app_->buttons()[static_cast<int>(ScreenMode::Home)], app_->device());
}

void HomeScreen::UnregisterHotKeys() {
  if (app_ == nullptr) return;
  UnregisterButtonHotKeys(*platform_.keyboard, handle(), kHotKeyBase, app_->device());
}

void HomeScreen::MakeFullScreen() {
  platform_.shell->FullScreen(handle(), kFullScreenHideInputButton);
  platform_.shell->ShowInputButton(false);
}

void HomeScreen::RegisterDriveChanges() {
  // A registration of 0 means none. The test keeps a second call from registering the window
  // twice; when the shell refuses and returns 0, the count stays as it was and a later call tries
  // again.
  if (driveRegistration_ != 0) return;
  driveRegistration_ = platform_.shell->RegisterDriveNotifications(handle(), kMsgDriveChange);
  if (driveRegistration_ != 0) ++driveRegistrations_;
}

void HomeScreen::DeregisterDriveChanges() {
  if (driveRegistration_ == 0) return;
  platform_.shell->DeregisterDriveNotifications(driveRegistration_);
  // Reset to 0 so that a second call returns early and the count goes down once for each
  // registration.
  driveRegistration_ = 0;
  --driveRegistrations_;
}

std::intptr_t HomeScreen::OnMessage(unsigned message, std::uintptr_t w, std::intptr_t l) {
  switch (message) {
    case kMsgRunButton:
      // w is the button's number as sent with the message; it is checked before the cast because a
      // HardwareButton serves as an array index. It is unsigned, so one comparison covers the
      // range.
      if (w < kHardwareButtonCount) RunHomeFunction(static_cast<HardwareButton>(w));
      return 0;
    case kMsgBuildKeypad:
      BuildKeypad();
      return 0;
    case kMsgLaunchKey:
      if (app_ != nullptr) {
        // A launch key that stands for no button gives an empty result, and no function runs.
        if (auto button = TranslateLaunchKey(app_->launchKey(), app_->isPalmTreo())) {
          RunHomeFunction(*button);
        }
      }
      return 0;
    case kMsgRepaint:
      Invalidate();
      RedrawAll();
      return 0;
    case kMsgModeQuery: {
      // While the record/playback screen is open, it answers (and says the audio circuit
      // is in use when it records or plays).
      if (recordScreenOpen_) {
        const WindowHandle screen = ui().FindWindow(u"", recordscreen::kRecordScreenCaption);
        if (screen != 0 && ui().FromHandle(screen) != nullptr) {
          ui().SendMessage(screen, kMsgModeQuery, w, l);
          return 0;
        }
      }
      // Reached when the record screen is closed or its window cannot be found. The answer is a
      // message to the alarm player's window with the current mode in its last argument; without
      // such a window the query ends unanswered.
      const WindowHandle player = ui().FindWindow(u"", kAlarmPlayerName);
      if (player != 0) {
        ui().SendMessage(player, kMsgModeQuery, 0, static_cast<std::intptr_t>(recording_.mode));
      }
      return 0;
    }
    case kMsgAlarmSet:
    case kMsgAlarmDeleted:
      // l carries a pointer to the sender's record, not a copy, so the record has to live until
      // this message has been handled. Null is ignored.
      if (auto* entry = reinterpret_cast<AlarmRecord*>(l)) {
        const bool set = message == kMsgAlarmSet;
        // Setting an alarm gives back a record of the list, added if need be. Deleting adds
        // nothing, so an alarm the list does not hold is deleted through the sender's own record.
        AlarmRecord* listed = ListedAlarm(entry, set);
        if (listed == nullptr) listed = entry;
        if (set)
          StoreAlarm(platform_, list_->entries(), listed, alarms_, *settings_);
        else
          DeleteAlarm(platform_, list_->entries(), listed, alarms_, *settings_);
        // The screen keeps showing its own record: it takes the stored id and flags.
        if (listed != entry) entry->CopyStored(*listed);
        RedrawAll();
      }
      return 0;
    case kMsgRecordDeleted:
    case kMsgRecordChanged:
      if (HandleAlarmStoreMessage(list_->entries(), alarms_, message, w)) RedrawAll();
      return 0;
    case kMsgDriveChange:
      folders_->OnDriveChange(w);
      return 0;
    case kMsgInitMenuPopup:
      popupOpen_ = true;
      return 0;
    default:
      return Dialog::OnMessage(message, w, l);
  }
}

// Finds the list's own record for entry: the same object first, then one with the same id, which
// takes over the stored fields of entry. If neither exists, a copy is appended when add is set;
// otherwise the result is null. The list owns the record returned, unlike entry, which may belong
// to another screen.
AlarmRecord* HomeScreen::ListedAlarm(AlarmRecord* entry, bool add) {
  for (DatabaseRecord* record : list_->entries()) {
    if (record == entry) return entry;
    AlarmRecord* listed = AsAlarm(record);
    // An id of 0 matches nothing; otherwise two different alarms that both have the id 0 would be
    // taken for one.
    if (listed != nullptr && entry->ObjectId() != 0 && listed->ObjectId() == entry->ObjectId()) {
      // Whether the notification is this alarm's is the list's to know.
      const bool held = listed->notificationSet;
      listed->CopyStored(*entry);
      listed->notificationSet = held;
      return listed;
    }
  }
  if (!add) return nullptr;
  auto copy = std::make_unique<AlarmRecord>(*entry);
  // Fetched before the move, which hands the record to the list and leaves copy empty.
  AlarmRecord* listed = copy.get();
  list_->entries().Append(std::move(copy));
  return listed;
}

void HomeScreen::OnCommand(int id, int code) {
  HardwareButton button;
  // Tap areas come first, as their ids are computed by TapAreaId and have no case in the switch
  // below.
  if (ButtonOfTapArea(id, &button)) {
    TapAreaPressed(id);
    return;
  }
  switch (id) {
    case kCommandOk:
      CloseHomeScreen();
      return;
    case kMenuModeButton:
      EnterMenuMode();
      return;
    case kSystemMenuButton:
      ShowMenuPopup(kSystemMenuId, kSystemMenuButton);
      return;
    case kFileMenuButton:
      ShowMenuPopup(kFileMenuId, kFileMenuButton);
      return;
    case kStorageBox:
      // The box reports other events with the same id; only a changed selection may switch the
      // storage.
      if (code == kNotifySelChange) {
        if (auto* box = ItemAs<DropDown>(kStorageBox))
          folders_->ChangeStorageLocation(box->Selection());
      }
      return;
    case kFolderBox:
      if (code == kNotifySelChange) {
        if (auto* box = ItemAs<DropDown>(kFolderBox)) folders_->ChooseFolder(box->Selection());
      }
      return;
    case kDeleteButton:
      fileOperations_->DeleteSelected();
      AfterScreen();
      return;
    case kSystemInfoButton:
    case kCmdSystem:
      RunSystemInformation();
      AfterScreen();
      return;
    case kHelpButton:
    case kCmdHelp:
      OpenHelp(platform_, HelpForm::kHelp, {}, this);
      AfterScreen();
      return;
    case kCmdAbout:
      OpenAbout(platform_, this);
      AfterScreen();
      return;
    case kCmdCompanionProducts:
      OpenHelp(platform_, HelpForm::kCompanionProducts, {}, this);
      AfterScreen();
      return;
    case kCmdPreferences:
      // The hook is optional; when none is set, the command only puts the screen back in order.
      if (hooks.runPreferences) hooks.runPreferences(*this);
      AfterScreen();
      return;
    case kCmdButtonSetup:
      if (hooks.runButtonSetup) hooks.runButtonSetup(*this);
      // The tap areas, their icons and the hot keys follow the new assignments.
      UnregisterHotKeys();
      // BuildKeypad ends by registering hot keys from the same base id, so the old ones had to be
      // given back first.
      BuildKeypad();
      AfterScreen();
      return;
    case kCmdAudioInfo:
      ShowFileInformation(platform_, *this);
      AfterScreen();
      return;
    case kCmdRenameFile:
      fileOperations_->RenameFile();
      AfterScreen();
      return;
    case kCmdDeleteFile:
      fileOperations_->DeleteFileCommand();
      AfterScreen();
      return;
    case kCmdDeleteAllFiles:
      fileOperations_->DeleteAllFiles();
      AfterScreen();
      return;
    case kCmdMoveFile:
      fileOperations_->MoveFile();
      AfterScreen();
      return;
    case kCmdCreateFolder:
      fileOperations_->CreateFolderCommand();
      AfterScreen();
      return;
    case kCmdDeleteFolder:
      fileOperations_->DeleteFolderCommand();
      AfterScreen();
      return;
    case kCmdEmail:
      EmailRecording();
      return;
    case kCmdBeam:
      BeamRecording();
      return;
    default:
      Dialog::OnCommand(id, code);
  }
}

void HomeScreen::OnNotify(int id, int code, int item) {
  if (id != kList) return;
  switch (code) {
    case kNotifyItemClick:
      // A click beside the rows has a negative item and leaves the current row as it is.
      if (item >= 0) list_->SetCurrentRow(item);
      return;
    case kNotifyColumnClick:
      list_->HeaderClicked(item);
      return;
    case kNotifyItemDoubleClick: {
      if (item < 0 || item >= static_cast<int>(list_->rows().size())) return;
      // A copy, so the name stays valid while EnterFolder changes what the list shows.
      const std::u16string name = list_->rows()[item].name;
      if (folders_->locator().IsDirectory(folders_->currentFolder() + name)) {
        folders_->EnterFolder(name);
      } else {
        // ShowFileInformation works on the selected row, so the tapped one has to be current
        // first. It is made current again once the screen has closed.
        list_->SetCurrentRow(item);
        ShowFileInformation(platform_, *this);
        list_->SetCurrentRow(item);
      }
      return;
    }
    default:
      return;
  }
}

// Puts the screen in order after a command that may have opened another one. LeaveMenuMode returns
// at once outside menu mode, so full screen is restored separately here.
void HomeScreen::AfterScreen() {
  MakeFullScreen();
  LeaveMenuMode();
  FocusList();
}

void HomeScreen::ShowMenuPopup(int menuId, int buttonId) {
  Control* button = Item(buttonId);
  if (button == nullptr) return;
  const Rect rect = button->GetRect();
  const Menu menu = (menuId == kFileMenuId ? fileMenu_ : systemMenu_).SubMenu(0);
  if (auto* image = ItemAs<ImageButton>(buttonId)) image->SetPressed(true);
  popupOpen_ = true;
  // The popup hangs from the button's lower left corner, which is turned from client into screen
  // coordinates. popupOpen_ and the pressed look are set around this call.
  TrackPopupMenu(menu, ClientToScreen(Point{rect.left, rect.bottom}));
  popupOpen_ = false;
  if (auto* image = ItemAs<ImageButton>(buttonId)) image->SetPressed(false);
}

// Swaps the ordinary controls of the bar for the two menu buttons. The ids hidden here must match
// those LeaveMenuMode shows, or a control would stay hidden afterwards.
void HomeScreen::EnterMenuMode() {
  menuMode_ = true;
  Invalidate();
  for (int id :
       {kDeleteButton, kSystemInfoButton, kHelpButton, kStorageBox, kFolderBox, kMenuModeButton}) {
    ShowItem(id, false);
  }
  ShowItem(kSystemMenuButton, true);
  ShowItem(kFileMenuButton, true);
  FocusItem(kSystemMenuButton);
}

void HomeScreen::LeaveMenuMode() {
  // Lets AfterScreen, OnLButtonDown and CloseHomeScreen call this without knowing the mode, and
  // spares the redrawing when there is nothing to leave.
  if (!menuMode_) return;
  if (auto* button = ItemAs<ImageButton>(kSystemMenuButton)) button->SetPressed(false);
  ShowItem(kSystemMenuButton, false);
  ShowItem(kFileMenuButton, false);
  for (int id :
       {kDeleteButton, kSystemInfoButton, kHelpButton, kStorageBox, kFolderBox, kMenuModeButton}) {
    ShowItem(id, true);
  }
  MakeFullScreen();
  menuMode_ = false;
}

// In menu mode the OK command only goes back to the ordinary bar, and it takes another one to
// close the screen. Outside menu mode the command is ignored while a key is held.
void HomeScreen::CloseHomeScreen() {
  if (menuMode_) {
    // A popup open now is closed by the window layer when the command arrives.
    popupOpen_ = false;
    fileMenu_ = ui().LoadMenu(kFileMenuId);
    systemMenu_ = ui().LoadMenu(kSystemMenuId);
    LeaveMenuMode();
    return;
  }
  if (keyHeld_) return;
  popupOpen_ = false;
  // Everything worth keeping is collected before EndDialog: the folder goes to the settings, the
  // widths the user dragged go to the list, and StoreColumnWidths then stores them.
  settings_->currentFolder = folders_->currentFolder();
  if (auto* listView = ItemAs<ListView>(kList)) {
    // Bounded by both counts, so neither a column the view lacks nor a width the list has no place
    // for is touched.
    for (int column = 0; column < listView->ColumnCount() && column < kColumnCount; ++column) {
      list_->SetColumnWidth(column, listView->ColumnWidth(column));
    }
  }
  list_->StoreColumnWidths();
  UnregisterHotKeys();
  EndDialog(kIdOk);
}

void HomeScreen::OnActivate(bool active, bool byTap) {
  if (active) {
    if (byTap) return;
    keyHeld_ = false;
    actionKeyDown_ = false;
    // Pairs with the unregistering below: the hot keys are given back when the screen loses
    // activation. Before the keypad is built this is skipped, as BuildKeypad registers them
    // itself.
    if (keypadBuilt_) RegisterHotKeys();
    MakeFullScreen();
    return;
  }
  // The release of a key held now would go to another window, and a flag left set would keep
  // CloseHomeScreen from closing.
  keyHeld_ = false;
  UnregisterHotKeys();
}

void HomeScreen::OnContextMenu(Point screenPoint) {
  // The window layer sends one request for each tap and hold, so each is acted on.
  auto* listView = ItemAs<ListView>(kList);
  // The file menu acts on the selected row, so without a selection no menu opens.
  if (listView == nullptr || listView->Selection() < 0) return;
  fileMenu_ = ui().LoadMenu(kFileMenuId);
  TrackPopupMenu(fileMenu_.SubMenu(0), screenPoint);
  FocusList();
}

// A tap on the free area leaves menu mode and selects the current row again. The position plays no
// part, which is why SendTap can pass an empty point.
void HomeScreen::OnLButtonDown(Point) {
  LeaveMenuMode();
  list_->SetCurrentRow(list_->currentRow());
}

// Calls the handler directly and sends no message, so menu mode has been left by the time it
// returns.
void HomeScreen::SendTap() { OnLButtonDown(Point{}); }

void HomeScreen::OnPaint(Painter& painter) {
  const Rect client = ClientRect();
  painter.FillRect(Rect{0, 0, client.right, kHomeBarHeight + 1}, Rgb(255, 255, 255));
  painter.Line(Point{0, layout_.separatorY}, Point{client.right, layout_.separatorY},
               Rgb(120, 126, 140));
  // The keypad graphic's surroundings on screens wider than it.
  painter.FillRect(Rect{0, layout_.keypad.top, client.right, client.bottom}, Rgb(58, 62, 72));
}

std::u16string HomeScreen::LocationTitle() const {
  std::u16string folder = FolderBoxSelection();
  const std::size_t first = folder.find_first_not_of(u' ');
  folder = first == std::u16string::npos ? std::u16string() : folder.substr(first);
  std::u16string storage;
  if (auto* box = ItemAs<DropDown>(kStorageBox)) storage = box->Text();
  return storage + u" \\ " + folder;
}

void HomeScreen::Message(const std::u16string& text, const std::u16string& caption) {
  platform_.messageBoxes->Show(handle(), text, caption, kMbOk);
}

}  // namespace plx
