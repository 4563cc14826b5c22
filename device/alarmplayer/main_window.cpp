// The main window of a user start: the pending alarms, the next one, deleting them all,
// the options menu, and the due alarm a second copy hands over.
#include <memory>
#include <vector>

#include "alarmplayer/alarm_player_ids.h"
#include "alarmplayer/alarm_texts.h"
#include "alarmplayer/alarm_windows.h"
#include "alarmplayer/playback_window.h"
#include "alarmplayer/small_windows.h"
#include "common/alarm_database.h"
#include "common/preferences_record.h"
#include "platform/process.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace plx {
namespace {

constexpr Color kBlue{0, 0, 255};
constexpr Color kWhite{255, 255, 255};
constexpr char16_t kPlayingMutex[] = u"ParlivoxPlayingMutex";

// The preprocessor supplies the time this source file was compiled, so the stamp does not change
// when only other files are rebuilt.
std::u16string BuildStamp() { return u"Compile at " + W(__TIME__) + u" " + W(__DATE__); }

// Keeps the alarm store open while the window is shown and rebuilds the whole list from it on each
// change message, so it need not know which alarm changed. A due alarm handed over by a second
// copy plays in a nested modal window, during which this window still handles messages.
class MainWindow : public Dialog {
 public:
  MainWindow(WindowPlatform& platform, const AlarmWindowHooks& hooks)
      : Dialog(*platform.ui, kMainDialog),
        platform_(platform),
        hooks_(hooks),
        database_(platform) {}

 protected:
  bool OnInitDialog() override {
    const Rect client = ClientRect();
    if (Control* caption = Item(kMainCaption)) caption->SetColors(kWhite, kBlue);
    SetItemText(kMainBuildStamp, BuildStamp());
    if (auto* list = ItemAs<ListView>(kMainList)) list->AddColumn(u"", list->GetRect().Width() - 4);
    const Rect list = Item(kMainList) ? Item(kMainList)->GetRect() : Rect::At(0, 0, 0, 0);
    // The buttons sit 4 pixels below the list. Both keep 8 pixels from their side: in a client
    // area 240 wide, Refresh runs from 208 to 232.
    const int top = list.bottom + 4;
    AddImageButton(kDeleteAllButton, kDeleteAllBitmap, Rect::At(8, top, 24, 24), u"Delete all");
    AddImageButton(kRefreshButton, kRefreshBitmap, Rect::At(client.Width() - 32, top, 24, 24),
                   u"Refresh");
    // The first argument creates the store if it is missing, so a first start shows an empty list.
    database_.Open(true, handle());
    Refresh();
    return true;
  }

  std::intptr_t OnMessage(unsigned message, std::uintptr_t w, std::intptr_t l) override {
    switch (message) {
      case kMsgAlarmCreated:
      case kMsgAlarmDatabaseDeleted:
      case kMsgAlarmDeleted:
      case kMsgAlarmChanged:
        Refresh();
        return 0;
      case kMsgPlayDueAlarm:
        // Returns only when the playback window has closed. The second copy posts this message, so
        // it does not wait that long.
        PlayDueAlarm();
        return 0;
      case kMsgRecorderMode:
        // The recorder answers the first window titled "PlxAlarm": this one, while a
        // playback window of its own asks.
        if (playback_ != 0) ui().SendMessage(playback_, message, w, l);
        return 0;
      default:
        return Dialog::OnMessage(message, w, l);
    }
  }

  void OnCommand(int id, int code) override {
    switch (id) {
      case kRefreshButton:
        Refresh();
        return;
      case kDeleteAllButton:
        DeleteAll();
        return;
      case kMainCaption:
        ShowOptions();
        return;
      case kAboutCommand: {
        AboutWindow about(ui());
        about.DoModal(this);
        return;
      }
      default:
        Dialog::OnCommand(id, code);
    }
  }

  void OnOk() override {
    // The store is closed before the dialog ends; cancelling takes the same path.
    database_.Close();
    EndDialog(kIdOk);
  }
  void OnCancel() override { OnOk(); }

 private:
  // The button has a bitmap and no text, so the accessible name is what identifies it in words.
  // One image serves for both states, and if creation fails the button is simply left out.
  void AddImageButton(int id, int bitmap, Rect rect, const std::u16string& name) {
    auto* button =
        dynamic_cast<ImageButton*>(CreateItem({ControlKind::kImageButton, id, u"", rect, 0}));
    if (!button) return;
    const Image image = ui().LoadBitmap(bitmap);
    button->SetImages(image, image);
    button->SetAccessibleName(name);
  }

  // Lists the pending alarms and shows the next one.
  void Refresh() {
    // all and pending point into these records, so the list must stay alive and unchanged until
    // the rows and the label are written.
    RecordList records;
    if (!database_.isOpen() || !database_.ReadAll(&records)) {
      // The store may have been deleted meanwhile: open it anew.
      database_.Close();
      database_.Open(true, handle());
      // Drops whatever the failed read left behind, so no alarm is listed twice.
      records.Clear();
      database_.ReadAll(&records);
    }
    std::vector<const AlarmRecord*> all;
    // AsAlarm gives null for a record that is no alarm; PendingAlarms filters those out.
    for (std::size_t i = 0; i < records.size(); ++i) all.push_back(AsAlarm(records[i]));
    const std::vector<const AlarmRecord*> pending = PendingAlarms(all);
    if (auto* list = ItemAs<ListView>(kMainList)) {
      list->Clear();
      // Rows count from 0 and the printed numbers from 1: pending[0] goes into row 0 as " 1.".
      for (std::size_t i = 0; i < pending.size(); ++i)
        list->InsertRow(static_cast<int>(i),
                        PendingAlarmLine(static_cast<int>(i) + 1, *pending[i]));
    }
    // Alarm times are compared with local time, so the clock has to be read as local time here
    // too.
    SetItemText(kMainNextAlarm, NextAlarmText(pending, platform_.clock->LocalFileTime()));
  }

  void DeleteAll() {
    database_.DeleteAll();
    // The list and label are emptied directly, without reading the store again.
    if (auto* list = ItemAs<ListView>(kMainList)) list->Clear();
    SetItemText(kMainNextAlarm, u"No Alarm Pending");
    PreferencesDatabase settingsDatabase(platform_);
    PreferencesRecord settings;
    // The settings are loaded first so that only the notification handle changes and the other
    // values are written back as they were.
    if (LoadPreferences(settingsDatabase, &settings)) {
      settings.alarmNotificationHandle = 0;
      SavePreferences(settingsDatabase, &settings);
    } else {
      settingsDatabase.Close();
    }
    Invalidate();
  }

  void ShowOptions() {
    Control* caption = Item(kMainCaption);
    if (!caption) return;
    // The caption serves as the menu's heading while the popup is open and gets the title back
    // afterwards, whether or not something was chosen.
    caption->SetText(u"Options");
    const Rect r = caption->GetRect();
    const Menu popup = ui().LoadMenu(kOptionsMenu).SubMenu(0);
    // With kPopupReturnCommand the choice comes back as the result, 0 for none, so it is passed to
    // OnCommand by hand below. The menu opens at the caption's lower left corner, converted to
    // screen coordinates.
    const int command =
        TrackPopupMenu(popup, ClientToScreen(Point{r.left, r.bottom}), kPopupReturnCommand);
    caption->SetText(kAlarmPlayerTitle);
    if (command != 0) OnCommand(command, 0);
  }

  // From a second copy: the due alarm plays in a playback window of this copy.
  void PlayDueAlarm() {
    // Messages still arrive while the modal playback window runs, so a second due alarm can reach
    // this point. It is dropped, not opened as another window on top.
    if (playing_) return;
    playing_ = true;
    // Held for as long as the playback window is open and released before the list is refreshed.
    // The result is not tested: the alarm plays even if no mutex was obtained.
    std::unique_ptr<NamedMutex> mutex =
        platform_.processes->CreateNamedMutex(kPlayingMutex, true, nullptr, nullptr);
    // playback_ is filled in when the window opens and is 0 again once it closes; the
    // kMsgRecorderMode case depends on that to know where to forward.
    RunPlaybackWindow(platform_, hooks_, &playback_);
    mutex.reset();
    playing_ = false;
    Refresh();
  }

  // Held by reference, so the platform must outlive the window; the hooks are a copy.
  WindowPlatform& platform_;
  AlarmWindowHooks hooks_;
  AlarmDatabase database_;
  bool playing_ = false;
  WindowHandle playback_ = 0;  // the playback window of PlayDueAlarm while it is open
};

}  // namespace

int ShowMainWindow(WindowPlatform& platform, const AlarmWindowHooks& hooks) {
  MainWindow window(platform, hooks);
  return window.DoModal();
}

}  // namespace plx
