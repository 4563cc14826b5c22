// Resource and control numbers of the Alarm Set, Set Alarm Time and Alarm Date screens.
#pragma once

namespace plx::alarmset {

inline constexpr int kAlarmSetDialogId = 356;
// The Alarm Set screen's control positions on screens 240 pixels high and square ones.
inline constexpr int kAlarmSetCompactDialogId = 697;
inline constexpr int kAlarmTimeDialogId = 656;
inline constexpr int kAlarmDateDialogId = 368;

// Every screen.
inline constexpr int kHeader = 174;  // made at run time: the title, white on blue

// Alarm Set.
inline constexpr int kNowLabel = 1143;
inline constexpr int kFileNameLabel = 1144;
inline constexpr int kHintLabel = 1175;
inline constexpr int kHourField = 1064;
inline constexpr int kMinuteField = 1079;
inline constexpr int kMonthField = 1080;
inline constexpr int kDayField = 1081;
inline constexpr int kYearField = 1082;
inline constexpr int kTimeButton = 122;
inline constexpr int kDateButton = 1084;
inline constexpr int kSystemSoundBox = 1085;
inline constexpr int kVibrateBox = 1086;
inline constexpr int kAskBeforePlayBox = 1087;
inline constexpr int kSetAlarmButton = 1088;
inline constexpr int kDeleteButton = 1089;
inline constexpr int kCancelButton = 1003;
inline constexpr int kTutorialButton = 1015;  // made at run time, top right

// Set Alarm Time.
inline constexpr int kTimeHourButton = 1064;
inline constexpr int kTimeMinuteButton = 1065;
inline constexpr int kAmButton = 1067;
inline constexpr int kPmButton = 1068;
inline constexpr int kUpImage = 1005;
inline constexpr int kDownImage = 1006;
inline constexpr int kTimeOkButton = 1157;
inline constexpr int kTimeCancelButton = 1158;

// Alarm Date.
inline constexpr int kCalendar = 1094;
inline constexpr int kTodayButton = 1079;
inline constexpr int kDateOkButton = 1098;
inline constexpr int kDateCancelButton = 1003;

}  // namespace plx::alarmset
