// Resource numbers of the record/playback screen: its dialog, menu, controls, messages
// and timers.
#pragma once

#include "platform/ui_messages.h"
#include "platform/ui_painter.h"

namespace plx::recordscreen {

inline constexpr int kDialogId = 184;
inline constexpr int kMenuId = 494;
inline constexpr int kRecordingBitmapId = 653;
inline constexpr int kAlarmBitmapId = 666;

// Controls.
inline constexpr int kNameField = 104;
inline constexpr int kRecordingLabel = 106;
inline constexpr int kPauseLabel = 1135;
inline constexpr int kReadyLabel = 1136;
inline constexpr int kRecordedLabel = 1137;
inline constexpr int kPlayingLabel = 1099;
inline constexpr int kTimeField = 1106;
inline constexpr int kTotalSuffixField = 1140;
inline constexpr int kElapsedCopyField = 1138;
inline constexpr int kAvailableCaption = 1191;
inline constexpr int kAvailableField = 1139;
inline constexpr int kScaleCaption = 1168;
inline constexpr int kScaleField = 107;
inline constexpr int kTrackEndField = 125;
inline constexpr int kAlarmStatusField = 1156;
inline constexpr int kAlarmButton = 1167;
inline constexpr int kVolumeSlider = 1024;
inline constexpr int kVolumeCaption = 1147;
inline constexpr int kMarkerButton = 127;
inline constexpr int kMenuButton = 133;
inline constexpr int kLocationLabel = 180;
inline constexpr int kHelpButton = 1015;
inline constexpr int kSystemInfoButton = 1016;
inline constexpr int kInputPanelButton = 134;

// Keypad graphic buttons.
inline constexpr int kKeypadCenter = 1004;
inline constexpr int kKeypadUp = 1005;
inline constexpr int kKeypadDown = 1006;
inline constexpr int kKeypadRight = 1007;
inline constexpr int kKeypadLeft = 1008;
inline constexpr int kKeypadButton1 = 1009;
inline constexpr int kKeypadButton2 = 1010;
inline constexpr int kKeypadUpperLeft = 1011;
inline constexpr int kKeypadButton3 = 1012;
inline constexpr int kKeypadButton4 = 1013;
inline constexpr int kKeypadUpperRight = 1014;

// Menu 494.
inline constexpr int kMenuRenameFile = 33026;
inline constexpr int kMenuSetAlarm = 33027;
inline constexpr int kMenuAudioInfo = 33028;
inline constexpr int kMenuEmail = 33029;
inline constexpr int kMenuBeam = 33030;

// The screen's window title, by which the home window finds it.
inline constexpr char16_t kRecordScreenCaption[] = u"Record Screen";

// Messages.
inline constexpr unsigned kMsgModeChanged = 1029;
inline constexpr unsigned kMsgBuildKeypad = 1081;
inline constexpr unsigned kMsgAlarmPlayerQuery = 1084;
// To the home window, with the AlarmRecord: an alarm was set, or deleted.
inline constexpr unsigned kMsgAlarmSet = 1079;
inline constexpr unsigned kMsgAlarmDeleted = 1080;
inline constexpr unsigned kMsgStorageCard = 33025;
// Posted by the playback worker with the offset it plays; moves the marker.
inline constexpr unsigned kMsgPlayProgress = kMsgUser + 700;
// Posted by the recording worker when its pass ended before it was stopped.
inline constexpr unsigned kMsgRecordingEnded = kMsgUser + 701;

// Timers.
inline constexpr int kDisplayTimer = 1;
inline constexpr int kBlinkTimer = 2;
inline constexpr int kKeepAwakeTimer = 100;
inline constexpr int kHalfSecond = 500;

// Status colours.
inline constexpr Color kRed = Rgb(255, 0, 0);
inline constexpr Color kBlue = Rgb(0, 0, 255);

}  // namespace plx::recordscreen
