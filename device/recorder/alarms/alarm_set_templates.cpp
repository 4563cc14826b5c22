/*
 * Builds the dialog templates of the alarm screens, with pixel positions computed from the
 * screen's size. AlarmSetTemplates is the entry point: it runs two tables of row positions through
 * one builder, so both forms of the Alarm Set screen carry the same control ids and differ in
 * dialog id and placement. It then adds the time and date templates. Nothing is kept between
 * calls.
 */
#include "recorder/alarms/alarm_set_templates.h"

#include "recorder/alarms/alarm_set_ids.h"

namespace plx {

using namespace alarmset;

namespace {

constexpr int kDialogFontPoints = 9;

// Exactly 320 x 320: a 240 x 240 screen is not square here, though UsesCompactAlarmSet accepts it
// by its height.
bool IsSquare(const DeviceInfo& screen) {
  return screen.screenWidth == 320 && screen.screenHeight == 320;
}

Font DialogFont(const DeviceInfo& screen) {
  Font font;
  font.face = IsSquare(screen) ? u"Arial" : u"MS Shell Dlg";
  font.height = PointsToPixels(kDialogFontPoints);
  return font;
}

ControlTemplate Label(int id, std::u16string text, Rect rect, unsigned style = 0) {
  return {ControlKind::kLabel, id, std::move(text), rect, style};
}

// The fields and push buttons paint themselves: white on dark blue with the focus.
ControlTemplate Button(int id, std::u16string text, Rect rect) {
  return {ControlKind::kButton, id, std::move(text), rect, kStyleOwnerDraw};
}

ControlTemplate CheckBox(int id, std::u16string text, Rect rect) {
  return {ControlKind::kCheckBox, id, std::move(text), rect, 0};
}

// Where the Alarm Set screen's rows start and how tall they are.
struct AlarmSetRows {
  // AlarmSetTemplates fills these by position, so swapping two int fields here still compiles and
  // misplaces the rows.
  int now, name, hint, hintHeight, fields, fieldHeight, buttons, buttonHeight;
  // checkStep runs from one check box row's top to the next, so below checkHeight the rows would
  // overlap.
  int checks, checkHeight, checkStep;
  bool checksSideBySide;  // System Sound and Vibrate share a row
  int actions;
};

DialogTemplate AlarmSetTemplate(int id, const DeviceInfo& screen, const AlarmSetRows& r) {
  const int width = screen.screenWidth;
  const int half = width / 2;
  const int fieldWidth = 30;
  // The 20 is two 5-pixel margins and two 5-pixel gaps: a width of 240 gives 73 each, at x 5, 83
  // and 161.
  const int actionWidth = (width - 20) / 3;
  DialogTemplate t;
  t.id = id;
  t.caption = u"Audio Alarm Set";
  t.font = DialogFont(screen);
  t.style = kDialogTitleOk;
  // Time goes in the left half, date in the right: at width 240 the hour and minute fields start
  // at x 10 and 44, the month, day and year at 122, 156 and 190.
  t.controls = {
      Label(kNowLabel, u"", Rect::At(5, r.now, width - 10, 16)),
      Label(kFileNameLabel, u"", Rect::At(5, r.name, width - 10, 16)),
      Label(kHintLabel, u"Use DPAD or tap on the time/date to\r\nset alarm ",
            Rect::At(5, r.hint, width - 10, r.hintHeight), kStyleMultiLine),
      Button(kHourField, u"hh", Rect::At(10, r.fields, fieldWidth, r.fieldHeight)),
      Button(kMinuteField, u"mm", Rect::At(14 + fieldWidth, r.fields, fieldWidth, r.fieldHeight)),
      Button(kMonthField, u"mm", Rect::At(half + 2, r.fields, fieldWidth, r.fieldHeight)),
      Button(kDayField, u"dd",
             Rect::At(half + 6 + fieldWidth, r.fields, fieldWidth, r.fieldHeight)),
      Button(kYearField, u"yy",
             Rect::At(half + 10 + 2 * fieldWidth, r.fields, fieldWidth, r.fieldHeight)),
      Button(kTimeButton, u"", Rect::At(10, r.buttons, half - 24, r.buttonHeight)),
      Button(kDateButton, u"", Rect::At(half - 4, r.buttons, half - 6, r.buttonHeight)),
  };
  // Sharing a row saves one: the compact boxes sit at 128 and 148 and end at 166, above the action
  // buttons at 176.
  if (r.checksSideBySide) {
    t.controls.push_back(CheckBox(kSystemSoundBox, u"System Sound",
                                  Rect::At(10, r.checks, half - 15, r.checkHeight)));
    t.controls.push_back(
        CheckBox(kVibrateBox, u"Vibrate", Rect::At(half + 5, r.checks, half - 15, r.checkHeight)));
    t.controls.push_back(CheckBox(kAskBeforePlayBox, u"Ask Before Play",
                                  Rect::At(10, r.checks + r.checkStep, width - 20, r.checkHeight)));
  } else {
    const int ids[] = {kSystemSoundBox, kVibrateBox, kAskBeforePlayBox};
    const char16_t* texts[] = {u"System Sound", u"Vibrate", u"Ask Before Play"};
    for (int i = 0; i < 3; ++i)
      t.controls.push_back(CheckBox(
          ids[i], texts[i], Rect::At(10, r.checks + i * r.checkStep, width - 20, r.checkHeight)));
  }
  const int actions[] = {kSetAlarmButton, kDeleteButton, kCancelButton};
  const char16_t* actionTexts[] = {u"Set Alarm", u"Delete", u"Cancel"};
  for (int i = 0; i < 3; ++i)
    t.controls.push_back(Button(actions[i], actionTexts[i],
                                Rect::At(5 + i * (actionWidth + 5), r.actions, actionWidth, 26)));
  return t;
}

DialogTemplate AlarmTimeTemplate(const DeviceInfo& screen) {
  const int width = screen.screenWidth;
  const bool square = IsSquare(screen);
  // A taller face on square screens, which give the screen 180 pixels.
  const int top = square ? 34 : 28;
  const int digitWidth = square ? 60 : 44;
  const int arrowWidth = square ? 40 : 30;
  const int arrowHeight = square ? 26 : 18;
  const int halfWidth = square ? 64 : 50;
  const int gap = 12;  // the hour and minute have a colon between them
  // The three gaps are one between hour and minute and two before the arrows; the last separates
  // the arrows from AM/PM. A square screen gives 120 + 36 + 40 + 12 + 64 = 272, so hourX is 24 and
  // the face is centred.
  const int faceWidth = 2 * digitWidth + 3 * gap + arrowWidth + gap + halfWidth;
  const int hourX = (width - faceWidth) / 2;
  const int minuteX = hourX + digitWidth + gap;
  const int arrowsX = minuteX + digitWidth + 2 * gap;
  const int halfX = arrowsX + arrowWidth + gap;
  // The digit buttons are as tall as two arrows plus these 4 pixels, so all columns end level: at
  // 68 on ordinary screens, at 90 on square ones.
  const int lowerRow = top + arrowHeight + 4;
  DialogTemplate t;
  t.id = kAlarmTimeDialogId;
  t.caption = u"Set Alarm Time";
  t.font = DialogFont(screen);
  t.style = kDialogTitleOk;
  t.height = AlarmTimeHeight(screen);
  // Measured from the bottom, so OK and Cancel follow AlarmTimeHeight: a height of 130 puts them
  // at 94, with 10 pixels left below.
  const int buttonTop = t.height - 36;
  t.controls = {
      Button(kTimeHourButton, u"", Rect::At(hourX, top, digitWidth, 2 * arrowHeight + 4)),
      Button(kTimeMinuteButton, u"", Rect::At(minuteX, top, digitWidth, 2 * arrowHeight + 4)),
      {ControlKind::kPicture, kUpImage, u"", Rect::At(arrowsX, top, arrowWidth, arrowHeight),
       kStyleNotify},
      {ControlKind::kPicture, kDownImage, u"", Rect::At(arrowsX, lowerRow, arrowWidth, arrowHeight),
       kStyleNotify},
      Button(kAmButton, u"AM", Rect::At(halfX, top, halfWidth, arrowHeight)),
      Button(kPmButton, u"PM", Rect::At(halfX, lowerRow, halfWidth, arrowHeight)),
      Button(kTimeOkButton, u"OK", Rect::At(hourX, buttonTop, 70, 26)),
      Button(kTimeCancelButton, u"Cancel", Rect::At(hourX + 80, buttonTop, 70, 26)),
  };
  return t;
}

// The calendar and the buttons are placed once the screen is laid out.
DialogTemplate AlarmDateTemplate(const DeviceInfo& screen) {
  const int width = screen.screenWidth;
  DialogTemplate t;
  t.id = kAlarmDateDialogId;
  t.caption = u"Set Alarm Date";
  t.font = DialogFont(screen);
  t.style = kDialogTitleOk;
  // These start hidden, so the provisional positions are not seen. The buttons are spelled out
  // because Button has no way to add kStyleHidden.
  t.controls = {
      {ControlKind::kMonthCalendar, kCalendar, u"", Rect::At(5, 30, width - 10, 180), kStyleHidden},
      {ControlKind::kButton, kTodayButton, u"Today", Rect::At(5, 220, 70, 24),
       kStyleOwnerDraw | kStyleHidden},
      {ControlKind::kButton, kDateOkButton, u"OK", Rect::At(80, 220, 70, 24),
       kStyleOwnerDraw | kStyleHidden},
      {ControlKind::kButton, kDateCancelButton, u"Cancel", Rect::At(155, 220, 70, 24),
       kStyleOwnerDraw | kStyleHidden},
  };
  return t;
}

}  // namespace

// 320 x 240 qualifies by height and 320 x 320 by shape, while 240 x 320 takes the regular form.
bool UsesCompactAlarmSet(const DeviceInfo& screen) {
  return screen.screenHeight == 240 || IsSquare(screen);
}

int AlarmTimeHeight(const DeviceInfo& screen) { return IsSquare(screen) ? 180 : 130; }

std::vector<DialogTemplate> AlarmSetTemplates(const DeviceInfo& screen) {
  // Below a 22-pixel header on 320-pixel-high screens.
  const AlarmSetRows regular{26, 44, 64, 30, 100, 18, 120, 26, 156, 20, 22, false, 232};
  // Below a 20-pixel header, within the 214 pixels a 240-pixel-high screen leaves.
  const AlarmSetRows compact{22, 37, 53, 28, 82, 16, 99, 24, 128, 18, 20, true, 176};
  // Both Alarm Set forms are returned whatever the screen; choosing between them is left to the
  // caller.
  return {
      AlarmSetTemplate(kAlarmSetDialogId, screen, regular),
      AlarmSetTemplate(kAlarmSetCompactDialogId, screen, compact),
      AlarmTimeTemplate(screen),
      AlarmDateTemplate(screen),
  };
}

}  // namespace plx
