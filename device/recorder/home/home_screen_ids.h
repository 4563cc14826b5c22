// Resource numbers of the home screen: its dialog, menus, controls, bitmaps, commands and
// messages.
#pragma once

namespace plx::home {

inline constexpr int kDialogId = 133;
inline constexpr int kIconId = 128;
inline constexpr int kFileMenuId = 159;
// MenuButtonKey pairs each menu with its button: this one opens from kSystemMenuButton and 159
// from kFileMenuButton.
inline constexpr int kSystemMenuId = 158;

// Controls.
inline constexpr int kStorageBox = 173;
inline constexpr int kFolderBox = 129;
inline constexpr int kList = 1073;
inline constexpr int kKeypadPicture = 135;
inline constexpr int kMenuModeButton = 132;
// In menu mode Right moves the focus from here to kFileMenuButton and Left moves it back;
// MenuButtonKey leaves keys on other controls unhandled.
inline constexpr int kSystemMenuButton = 130;
inline constexpr int kFileMenuButton = 1020;
inline constexpr int kDeleteButton = 1089;
inline constexpr int kSystemInfoButton = 1016;
inline constexpr int kHelpButton = 1015;

// Keypad tap areas.
inline constexpr int kTapCenter = 1004;
inline constexpr int kTapUp = 1005;
inline constexpr int kTapDown = 1006;
inline constexpr int kTapRight = 1007;
inline constexpr int kTapLeft = 1008;
inline constexpr int kTapButton1 = 1009;
inline constexpr int kTapButton2 = 1010;
inline constexpr int kTapUpperLeft = 1011;
inline constexpr int kTapButton3 = 1012;
inline constexpr int kTapButton4 = 1013;
inline constexpr int kTapUpperRight = 1014;
// The other eleven tap areas run from 1004 to 1014 without a gap; this one lies outside, so a
// range test on the numbers would miss it.
inline constexpr int kTapSideButton = 195;

// Bar bitmaps.
inline constexpr int kMenuModeBitmap = 733;
inline constexpr int kMenuModeBitmapSquare = 737;
inline constexpr int kSystemMenuBitmap = 251;
inline constexpr int kSystemMenuPressedBitmap = 252;
inline constexpr int kFileMenuBitmap = 256;
// Here the pressed picture has the lower number, 255 against 256, while the system menu's is 252
// against 251, so neither can be computed from the other by a fixed step.
inline constexpr int kFileMenuPressedBitmap = 255;
inline constexpr int kDeleteBitmap = 745;
inline constexpr int kDeleteBitmapSquare = 219;
inline constexpr int kSystemInfoBitmap = 221;
inline constexpr int kHelpBitmap = 735;
inline constexpr int kFolderRowBitmap = 402;
inline constexpr int kRecordingRowBitmap = 403;
inline constexpr int kSortUpBitmap = 404;
inline constexpr int kSortDownBitmap = 405;

// Menu 158.
inline constexpr int kCmdPreferences = 32794;
inline constexpr int kCmdButtonSetup = 32795;
inline constexpr int kCmdSystem = 32797;
inline constexpr int kCmdHelp = 32798;
inline constexpr int kCmdAbout = 32799;
inline constexpr int kCmdCompanionProducts = 32800;
// Menu 159.
inline constexpr int kCmdAudioInfo = 32925;
inline constexpr int kCmdRenameFile = 32805;
inline constexpr int kCmdDeleteFile = 32806;
inline constexpr int kCmdDeleteAllFiles = 32807;
// This menu's commands do not form one run: 32805 to 32809 are consecutive, but this one, 32925,
// 32943 and 32944 lie outside.
inline constexpr int kCmdMoveFile = 33021;
inline constexpr int kCmdCreateFolder = 32808;
inline constexpr int kCmdDeleteFolder = 32943;
inline constexpr int kCmdEmail = 32944;
inline constexpr int kCmdBeam = 32809;

// Messages.
inline constexpr unsigned kMsgRunButton = 1034;  // w: HardwareButton
inline constexpr unsigned kMsgBuildKeypad = 1081;
// This lies in the range Windows leaves to applications, from 0x8000, while the other messages
// here sit above 1024, in the range private to a window class.
inline constexpr unsigned kMsgLaunchKey = 0x8064;  // 32868
inline constexpr unsigned kMsgRepaint = 1049;
inline constexpr unsigned kMsgModeQuery = 1084;
// Inside the recorder only (the window bus never lets them in from another program).
inline constexpr unsigned kMsgAlarmSet = 1079;      // l: AlarmRecord*
inline constexpr unsigned kMsgAlarmDeleted = 1080;  // l: AlarmRecord*

// The home window's hot-key ids start here.
inline constexpr int kHotKeyBase = 4000;

}  // namespace plx::home
