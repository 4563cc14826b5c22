/*
 * Runs the three modal screens on which an alarm is edited, all built on AlarmScreen for header,
 * button painting and ending. AlarmSetScreen passes keys, buttons and check boxes to its
 * AlarmSetLogic and redraws its two buttons from it; it opens the time and date screens through
 * ShowAlarmTime and ShowAlarmDate. Those work on copies, which reach the caller only when the
 * screen ended itself with OK. The chosen alarm lands in the record and settings when Set Alarm is
 * pressed; storing and scheduling it is left to the caller of ShowAlarmSet.
 */
#include "recorder/alarms/alarm_set_screens.h"

#include <algorithm>
#include <array>

#include "platform/keys.h"
#include "platform/shell.h"
#include "recorder/alarms/alarm_set_ids.h"
#include "recorder/alarms/alarm_set_templates.h"

namespace plx {

using namespace alarmset;

namespace {

constexpr Color kHeaderBackground = Rgb(0, 0, 255);
constexpr Color kFocusBackground = Rgb(0, 0, 156);
constexpr Color kWhite = Rgb(255, 255, 255);
constexpr Color kBlack = Rgb(0, 0, 0);
constexpr Color kGrey = Rgb(128, 128, 128);

bool IsSquare(const DeviceInfo& screen) {
  return screen.screenWidth == 320 && screen.screenHeight == 320;
}

int HeaderHeight(const DeviceInfo& screen) { return screen.screenHeight == 240 ? 20 : 22; }

Font BoldFont(const DeviceInfo& screen, int height) {
  Font font;
  font.face = IsSquare(screen) ? u"Arial" : u"MS Shell Dlg";
  font.height = height;
  font.bold = true;
  return font;
}

// An arrow pointing up or down, black on white, for the Set Alarm Time screen.
Image ArrowImage(int width, int height, bool up) {
  Image image = Image::Filled(width, height, kWhite);
  PaintImage(image, [&](Painter& p) {
    p.FrameRect(Rect::At(0, 0, width, height), kBlack);
    const int rows = height / 2;
    const int top = (height - rows) / 2;
    for (int i = 0; i < rows; ++i) {
      // The half width grows evenly from 0 at the tip to width / 2 - 4 at the base. For 40 by 24
      // there are 12 rows starting at y 6, and the last has half width 11 * 16 / 11 = 16. std::max
      // keeps the divisor from being 0 when there is a single row.
      const int halfWidth = (i * (width / 2 - 4)) / std::max(rows - 1, 1);
      // The same rows are laid from the top for the up arrow and from the bottom for the down
      // arrow, so the tip always comes first.
      const int y = up ? top + i : top + rows - 1 - i;
      p.Line({width / 2 - halfWidth, y}, {width / 2 + halfWidth, y}, kBlack);
    }
  });
  return image;
}

// The tutorial button's face: a question mark on the header's blue.
Image TutorialImage(int size, bool pressed) {
  Image image = Image::Filled(size, size, pressed ? kFocusBackground : kHeaderBackground);
  PaintImage(image, [&](Painter& p) {
    p.Ellipse(Rect::At(2, 2, size - 4, size - 4), kWhite, std::nullopt);
    Font font;
    font.face = u"Arial";
    font.bold = true;
    font.height = size - 6;
    p.DrawText(u"?", Rect::At(0, 0, size, size), font, kWhite, kTextCenter | kTextVCenter);
  });
  return image;
}

// What the three screens share: the header across the top, no menu bar, and fields and
// push buttons drawn white on dark blue while they have the focus, else black on white.
class AlarmScreen : public Dialog {
 public:
  AlarmScreen(const WindowPlatform& platform, int templateId)
      : Dialog(*platform.ui, templateId), platform_(platform) {}

  // Whether the screen ended itself (rather than the program quitting under it).
  bool endedByItself() const { return endedByItself_; }

 protected:
  // The font is 6 less than the header's height: 14 on screens 240 high, 16 on others. If the
  // label cannot be made, the screen opens without it.
  void MakeHeader(const std::u16string& title) {
    RemoveMenuBar();
    const DeviceInfo& screen = ui().screen();
    const int height = HeaderHeight(screen);
    if (Control* header = CreateItem({ControlKind::kLabel, kHeader, title,
                                      Rect::At(0, 0, ClientRect().Width(), height), 0})) {
      header->SetFont(BoldFont(screen, height - 6));
      header->SetColors(kWhite, kHeaderBackground);
    }
  }
  void End(int result) {
    // The flag is set before the dialog ends, so that ShowAlarmSet, ShowAlarmTime and
    // ShowAlarmDate can tell a real choice from a loop that stopped for another reason. Every way
    // of closing a screen from here must therefore go through End, not EndDialog; otherwise its
    // result is taken as a cancel.
    endedByItself_ = true;
    EndDialog(result);
  }
  // Text is drawn with font, or the dialog's font grown to fit the control when none.
  void PaintButton(const DrawItem& item, Painter& painter, const Font& font, bool marked = false) {
    const Color back = item.focused ? kFocusBackground : kWhite;
    Color text = item.focused ? kWhite : kBlack;
    // Grey comes after the focus colours and so wins over them for a disabled button.
    if (item.disabled) text = kGrey;
    painter.FillRect(item.rect, back);
    painter.FrameRect(item.rect, item.focused ? kFocusBackground : kBlack, marked ? 2 : 1);
    // The pressed frame lies two units inside the border and uses the text colour, which stands
    // out from the background with or without the focus.
    if (item.pressed) {
      painter.FrameRect(Rect::At(item.rect.left + 2, item.rect.top + 2, item.rect.Width() - 4,
                                 item.rect.Height() - 4),
                        text);
    }
    painter.DrawText(ItemText(item.controlId), item.rect, font, text, kTextCenter | kTextVCenter);
  }

  // Kept by reference, so the platform must outlive the screen.
  const WindowPlatform& platform_;

 private:
  bool endedByItself_ = false;
};

// ---------------------------------------------------------------------------------------
// Set Alarm Time

class AlarmTimeScreen : public AlarmScreen {
 public:
  // The face is a copy; the caller's stays as it was until ShowAlarmTime copies this one back
  // after OK.
  AlarmTimeScreen(const WindowPlatform& platform, AlarmTimeLogic time)
      : AlarmScreen(platform, kAlarmTimeDialogId), time_(time) {}
  const AlarmTimeLogic& time() const { return time_; }

 protected:
  bool OnInitDialog() override {
    MakeHeader(u"Set Alarm Time");
    // At the bottom of the screen, over the Alarm Set screen's lower part.
    const DeviceInfo& screen = ui().screen();
    const int height = AlarmTimeHeight(screen);
    Move(Rect::At(0, screen.screenHeight - height, screen.screenWidth, height));
    for (int id : {kUpImage, kDownImage}) {
      if (auto* picture = ItemAs<Picture>(id)) {
        // The arrows are drawn to the size the template gives each picture, so resizing the
        // control there needs no change here.
        const Rect r = picture->GetRect();
        picture->SetImage(ArrowImage(r.Width(), r.Height(), id == kUpImage));
        picture->SetAccessibleName(id == kUpImage ? u"Up" : u"Down");
      }
    }
    ShowFace();
    FocusItem(kTimeHourButton);
    return false;
  }
  void OnCommand(int id, int code) override {
    switch (id) {
      case kTimeHourButton:
        field_ = TimeField::kHour;
        return;
      case kTimeMinuteButton:
        field_ = TimeField::kMinute;
        return;
      case kUpImage:
      case kDownImage:
        // The focus can reach the other field without a click, so field_ is brought up to date
        // before the change. With the focus on a button such as AM or OK, field_ keeps the last
        // field.
        FollowFocus();
        if (id == kUpImage)
          time_.Up(field_);
        else
          time_.Down(field_);
        ShowFace();
        // A tap on an arrow leaves the focus on the field it changed.
        FocusItem(field_ == TimeField::kHour ? kTimeHourButton : kTimeMinuteButton);
        return;
      case kAmButton:
      case kPmButton:
        // The shown hour stays and just its meaning moves: 3 with AM is hour 3, with PM hour 15.
        time_.SetPm(id == kPmButton);
        ShowFace();
        return;
      case kTimeOkButton:
        End(kIdOk);
        return;
      case kTimeCancelButton:
        End(kIdCancel);
        return;
      default:
        Dialog::OnCommand(id, code);
    }
  }
  void OnOk() override { End(kIdOk); }
  void OnCancel() override { End(kIdCancel); }

  bool OnKeyDown(int key, bool /*repeated*/) override {
    if (key == kKeyLeft || key == kKeyRight) {
      // Holding Left or Right moves the focus once; OnKeyUp clears the flag for the next move. The
      // repeats are still taken here, so they have no other effect.
      if (!moveKeyHeld_) {
        moveKeyHeld_ = true;
        MoveFocus(key == kKeyRight);
      }
      return true;
    }
    // The hour and minute take Up and Down and do nothing with them.
    return (key == kKeyUp || key == kKeyDown) && OnDigits();
  }
  // The colon between the hour and the minute.
  void OnPaint(Painter& painter) override {
    const Control* hour = Item(kTimeHourButton);
    const Control* minute = Item(kTimeMinuteButton);
    if (hour == nullptr || minute == nullptr) return;
    const Rect h = hour->GetRect();
    // The colon fills the gap between the two buttons, at three fifths of their height like the
    // digits, so it follows them if the template moves them.
    const Rect between{h.right, h.top, minute->GetRect().left, h.bottom};
    painter.DrawText(u":", between, BoldFont(ui().screen(), h.Height() * 3 / 5), kBlack,
                     kTextCenter | kTextVCenter);
  }
  bool OnKeyUp(int key) override {
    if (key == kKeyLeft || key == kKeyRight) {
      moveKeyHeld_ = false;
      return true;
    }
    return (key == kKeyUp || key == kKeyDown) && OnDigits();
  }
  void OnDrawItem(const DrawItem& item, Painter& painter) override {
    const DeviceInfo& screen = ui().screen();
    if (item.controlId == kTimeHourButton || item.controlId == kTimeMinuteButton) {
      PaintButton(item, painter, BoldFont(screen, item.rect.Height() * 3 / 5));
      return;
    }
    // The half in force gets the thicker border from PaintButton, since the focus colours alone
    // would not show which one is chosen.
    const bool chosenHalf =
        (item.controlId == kAmButton && !time_.pm()) || (item.controlId == kPmButton && time_.pm());
    PaintButton(item, painter, BoldFont(screen, IsSquare(screen) ? 15 : 12), chosenHalf);
  }

 private:
  // Right: hour, minute, AM, PM, OK, Cancel and round to the hour; Left the other way.
  static constexpr std::array<int, 6> kFocusRing = {
      kTimeHourButton, kTimeMinuteButton, kAmButton, kPmButton, kTimeOkButton, kTimeCancelButton};

  bool OnDigits() const {
    const int focused = FocusedItem();
    return focused == kTimeHourButton || focused == kTimeMinuteButton;
  }
  void MoveFocus(bool right) {
    const int focused = FocusedItem();
    // A focus outside the ring counts as the hour: Right then goes to the minute and Left to
    // Cancel.
    std::size_t at = 0;
    for (std::size_t i = 0; i < kFocusRing.size(); ++i)
      if (kFocusRing[i] == focused) at = i;
    const std::size_t n = kFocusRing.size();
    // n is added before 1 is taken away because the index is unsigned: Left from the hour is (0 +
    // 6 - 1) % 6 = 5, the Cancel button.
    const int next = kFocusRing[right ? (at + 1) % n : (at + n - 1) % n];
    FocusItem(next);
    // Moving by key sends no click, so the field the arrows change has to be updated here.
    FollowFocus();
  }
  // The arrows change the hour or minute, whichever last had the focus.
  void FollowFocus() {
    const int focused = FocusedItem();
    if (focused == kTimeHourButton) field_ = TimeField::kHour;
    if (focused == kTimeMinuteButton) field_ = TimeField::kMinute;
  }
  void ShowFace() {
    SetItemText(kTimeHourButton, time_.HourText());
    SetItemText(kTimeMinuteButton, time_.MinuteText());
    // AM and PM keep their texts when the half changes, so they are repainted explicitly to move
    // the thick border.
    for (int id : {kAmButton, kPmButton})
      if (Control* c = Item(id)) c->Invalidate();
  }

  AlarmTimeLogic time_;
  // Matches the focus OnInitDialog sets, so the arrows act on the hour at first.
  TimeField field_ = TimeField::kHour;
  bool moveKeyHeld_ = false;
};

// ---------------------------------------------------------------------------------------
// Alarm Date

class AlarmDateScreen : public AlarmScreen {
 public:
  AlarmDateScreen(const WindowPlatform& platform, const SystemTime& date)
      : AlarmScreen(platform, kAlarmDateDialogId), date_(date) {}
  const SystemTime& date() const { return date_; }

 protected:
  bool OnInitDialog() override {
    MakeHeader(u"Set Alarm Date");
    platform_.shell->MakeFullScreenDialog(handle());
    // LayOut measures ClientRect, so it follows the call that makes the dialog full screen.
    LayOut();
    if (auto* calendar = ItemAs<MonthCalendar>(kCalendar)) {
      calendar->SetDate(date_);
      calendar->Focus();
    }
    return false;
  }
  void OnCommand(int id, int code) override {
    switch (id) {
      case kTodayButton:
        // Today ends the screen at once with the clock's date, whatever day the calendar shows.
        Take(platform_.clock->LocalTime());
        return;
      case kDateOkButton:
        TakeSelected();
        return;
      case kDateCancelButton:
        End(kIdCancel);
        return;
      default:
        Dialog::OnCommand(id, code);
    }
  }
  void OnOk() override { TakeSelected(); }
  void OnCancel() override { End(kIdCancel); }
  // The navigation pad moves the calendar's day; its centre takes the day, as OK does.
  bool OnKeyDown(int key, bool /*repeated*/) override {
    // The test for the calendar's focus leaves these keys to the buttons when one of them has it.
    if ((key == kKeyAction || key == kKeyReturn) && FocusedItem() == kCalendar) {
      TakeSelected();
      return true;
    }
    return false;
  }
  void OnDrawItem(const DrawItem& item, Painter& painter) override {
    PaintButton(item, painter, BoldFont(ui().screen(), IsSquare(ui().screen()) ? 15 : 12));
  }

 private:
  // The calendar below the header and the buttons along the bottom, then shown.
  void LayOut() {
    const DeviceInfo& screen = ui().screen();
    // With a client area of 240 by 320 on a screen 320 high, the buttons start at 320 - 34 = 286
    // and the calendar takes 230 by 252 from y 30. Each button is (240 - 20) / 3 = 73 wide, at x
    // 5, 83 and 161.
    const int width = ClientRect().Width();
    const int height = ClientRect().Height();
    int calendarTop = 30;
    int buttonsAbove = 34;
    if (screen.screenHeight == 240) {
      calendarTop = 20;
      buttonsAbove = 26;
    } else if (IsSquare(screen)) {
      calendarTop = 35;
      buttonsAbove = 36;
    }
    const int buttonTop = height - buttonsAbove;
    const int buttonHeight = 24;
    if (Control* calendar = Item(kCalendar)) {
      calendar->Move(Rect::At(5, calendarTop, width - 10, buttonTop - calendarTop - 4));
      calendar->Show(true);
    }
    const int ids[] = {kTodayButton, kDateOkButton, kDateCancelButton};
    const int buttonWidth = (width - 20) / 3;
    for (int i = 0; i < 3; ++i) {
      if (Control* button = Item(ids[i])) {
        button->Move(Rect::At(5 + i * (buttonWidth + 5), buttonTop, buttonWidth, buttonHeight));
        button->Show(true);
      }
    }
  }
  void TakeSelected() {
    // Without a calendar control there is no day to take, and OK leaves the screen open.
    if (auto* calendar = ItemAs<MonthCalendar>(kCalendar)) Take(calendar->Date());
  }
  // Copies the date alone, so date_ keeps the time of day it was opened with, then ends the screen
  // with OK.
  void Take(const SystemTime& day) {
    date_.year = day.year;
    date_.month = day.month;
    date_.day = day.day;
    End(kIdOk);
  }

  SystemTime date_;
};

// ---------------------------------------------------------------------------------------
// Alarm Set

struct FieldOf {
  int id;
  AlarmField field;
};
// Ties each field's control to what Step changes. FocusedField returns pointers into this table,
// which stay valid because it lives as long as the program.
constexpr FieldOf kFields[] = {
    {kHourField, AlarmField::kHour},   {kMinuteField, AlarmField::kMinute},
    {kMonthField, AlarmField::kMonth}, {kDayField, AlarmField::kDay},
    {kYearField, AlarmField::kYear},
};

// Holds references to the context and record and, through logic_, to the settings; all must
// outlive the screen, and context.settings must not be null. Until Set Alarm, edits live in logic_
// alone, so Cancel has nothing to undo.
class AlarmSetScreen : public AlarmScreen {
 public:
  AlarmSetScreen(const WindowPlatform& platform, const AlarmSetContext& context,
                 AlarmRecord& record)
      : AlarmScreen(platform, kAlarmSetDialogId),
        context_(context),
        record_(record),
        logic_(*platform.clock, record, *context.settings) {}

 protected:
  bool OnInitDialog() override {
    platform_.shell->MakeFullScreenDialog(handle());
    if (UsesCompactAlarmSet(ui().screen())) TakePositions(kAlarmSetCompactDialogId);
    MakeHeader(u"Audio Alarm Set");
    MakeTutorialButton();
    // The current time is written once, as the screen opens, and does not run on while it is
    // shown.
    SetItemText(kNowLabel, logic_.NowText());
    SetItemText(kFileNameLabel, record_.fileName);
    const AlarmOptions options = logic_.InitialOptions();
    CheckItem(kSystemSoundBox, options.systemSound);
    CheckItem(kVibrateBox, options.vibrate);
    CheckItem(kAskBeforePlayBox, options.askBeforePlay);
    ShowAlarm();
    FocusItem(kHourField);
    return false;
  }
  void OnCommand(int id, int code) override {
    switch (id) {
      case kTimeButton:
        ChooseTime();
        return;
      case kDateButton:
        ChooseDate();
        return;
      case kSetAlarmButton:
        SetAlarm();
        return;
      case kDeleteButton:
        // Delete merely reports the choice: the record still has its alarm when ShowAlarmSet
        // returns, and the caller has to take it off.
        End(kAlarmDeleted);
        return;
      case kCancelButton:
        End(kAlarmSetCancelled);
        return;
      case kTutorialButton:
        // The context may come without a tutorial; the button then does nothing.
        if (context_.showTutorial) context_.showTutorial();
        return;
      default:
        Dialog::OnCommand(id, code);
    }
  }
  void OnOk() override { SetAlarm(); }
  void OnCancel() override { End(kAlarmSetCancelled); }

  // Up and Down change the focused field, at most once per clock second; the field takes
  // their releases too. Other keys go on as usual.
  bool OnKeyDown(int key, bool /*repeated*/) override {
    if (key != kKeyUp && key != kKeyDown) return false;
    const AlarmField* field = FocusedField();
    if (field == nullptr) return false;
    if (logic_.Step(*field, key == kKeyUp)) ShowAlarm();
    // The key counts as handled even when Step refuses it, so a press too soon after the last is
    // dropped and does not fall through to other handling.
    return true;
  }
  bool OnKeyUp(int key) override {
    return (key == kKeyUp || key == kKeyDown) && FocusedField() != nullptr;
  }
  void OnDrawItem(const DrawItem& item, Painter& painter) override {
    const DeviceInfo& screen = ui().screen();
    const bool compact = UsesCompactAlarmSet(screen);
    const bool large = item.controlId == kTimeButton || item.controlId == kDateButton;
    // The time and date buttons get the larger text. A square screen adds 2 to either size, so a
    // compact 14 becomes 16 and 11 becomes 13.
    int height = large ? (compact ? 14 : 16) : (compact ? 11 : 12);
    if (IsSquare(screen)) height += 2;
    PaintButton(item, painter, BoldFont(screen, height));
  }

 private:
  // The controls move to where another template has them.
  void TakePositions(int templateId) {
    const DialogTemplate* positions = ui().FindDialog(templateId);
    // Without the other template the controls stay where the dialog's own put them. Controls are
    // matched by number, and entries with no counterpart on this screen are skipped.
    if (positions == nullptr) return;
    for (const ControlTemplate& c : positions->controls)
      if (Control* control = Item(c.id)) control->Move(c.rect);
  }
  void MakeTutorialButton() {
    // Two less than the header and placed at y 1, which leaves an edge of one above and below: 18
    // in a header of 20, 20 in one of 22.
    const int size = HeaderHeight(ui().screen()) - 2;
    Control* made = CreateItem({ControlKind::kImageButton, kTutorialButton, u"",
                                Rect::At(ClientRect().Width() - size - 2, 1, size, size), 0});
    // The cast gives null for a null pointer too, so this test also covers a button that could not
    // be made.
    if (auto* button = dynamic_cast<ImageButton*>(made)) {
      button->SetImages(TutorialImage(size, false), TutorialImage(size, true));
      button->SetAccessibleName(u"Tutorial");
    }
  }
  const AlarmField* FocusedField() const {
    const int focused = FocusedItem();
    for (const FieldOf& f : kFields)
      if (f.id == focused) return &f.field;
    return nullptr;
  }
  void ShowAlarm() {
    SetItemText(kTimeButton, logic_.TimeText());
    SetItemText(kDateButton, logic_.DateText());
  }
  void ChooseTime() {
    AlarmTimeLogic time(logic_.alarm().hour, logic_.alarm().minute);
    if (ShowAlarmTime(platform_, this, &time)) {
      // The 24-hour value goes into the alarm, while the shown hour and half go along for the
      // button's text. Midnight opens as 12 AM, returns as hour 0 and still reads "12" on the
      // button.
      logic_.SetTime(time.Hour24(), time.minute(), time.shownHour(), time.HalfText());
      ShowAlarm();
    }
    // The focus returns to the button that opened the screen, after Cancel as well as OK.
    FocusItem(kTimeButton);
  }
  void ChooseDate() {
    // A copy goes to the date screen, and just its year, month and day come back, so the alarm's
    // time is untouched.
    SystemTime date = logic_.alarm();
    if (ShowAlarmDate(platform_, this, &date)) {
      logic_.SetDate(date.year, date.month, date.day);
      ShowAlarm();
    }
    FocusItem(kDateButton);
  }
  void SetAlarm() {
    AlarmOptions options;
    options.systemSound = IsItemChecked(kSystemSoundBox);
    options.vibrate = IsItemChecked(kVibrateBox);
    options.askBeforePlay = IsItemChecked(kAskBeforePlayBox);
    // The logic fills in the record and settings first and gives kAlarmSetDone, which then becomes
    // the screen's result.
    End(logic_.SetAlarm(options));
  }

  const AlarmSetContext& context_;
  AlarmRecord& record_;
  AlarmSetLogic logic_;
};

}  // namespace

int ShowAlarmSet(const WindowPlatform& platform, const AlarmSetContext& context,
                 AlarmRecord& record) {
  AlarmSetScreen screen(platform, context, record);
  const int result = screen.DoModal(context.owner);
  // A negative result from DoModal becomes 0, which is none of the three results a user can
  // choose.
  if (result < 0) return 0;
  // A dialog that stopped without End counts as cancelled, whatever number DoModal gave.
  return screen.endedByItself() ? result : kAlarmSetCancelled;
}

bool ShowAlarmTime(const WindowPlatform& platform, Window* owner, AlarmTimeLogic* time) {
  AlarmTimeScreen screen(platform, *time);
  // Both tests are needed: kIdOk alone does not prove that the user chose it. On false, *time is
  // left unchanged.
  const bool ok = screen.DoModal(owner) == kIdOk && screen.endedByItself();
  if (ok) *time = screen.time();
  return ok;
}

bool ShowAlarmDate(const WindowPlatform& platform, Window* owner, SystemTime* date) {
  AlarmDateScreen screen(platform, *date);
  const bool ok = screen.DoModal(owner) == kIdOk && screen.endedByItself();
  if (ok) *date = screen.date();
  return ok;
}

}  // namespace plx
