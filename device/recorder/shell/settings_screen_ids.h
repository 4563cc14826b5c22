// Resource and control numbers of the Preferences screen (dialog 316) and the Button Setup
// screen (dialog 423), their menus and the bitmaps of their run-time buttons.
#pragma once

namespace plx::settings {

// Preferences: the dialog, and the templates whose positions it takes on screens 240
// pixels high and on square 320 x 320 screens.
inline constexpr int kPreferencesDialogId = 316;
inline constexpr int kPreferencesShortLayoutId = 696;
inline constexpr int kPreferencesSquareLayoutId = 741;

// Button Setup: the dialog, and the positions on screens 240 pixels high and square ones.
inline constexpr int kButtonSetupDialogId = 423;
inline constexpr int kButtonSetupCompactLayoutId = 698;

// Controls both screens have.
inline constexpr int kHeader = 146;  // Preferences: the header label
inline constexpr int kBanner = 131;  // Preferences: the banner shown instead of the header
inline constexpr int kKeyboardButton = 134;
inline constexpr int kSystemInfoButton = 1016;
inline constexpr int kTutorialButton = 1015;
inline constexpr int kOkButton = 139;

// Preferences: labels, values, menu buttons, edits and check boxes.
inline constexpr int kVolumeLabel = 108;
inline constexpr int kVolumeValue = 1125;
inline constexpr int kVolumeMenuButton = 155;
inline constexpr int kFastForwardLabel = 147;
inline constexpr int kFastForwardValue = 1126;
inline constexpr int kFastForwardMenuButton = 156;
inline constexpr int kRewindLabel = 160;
inline constexpr int kRewindValue = 1127;
inline constexpr int kRewindMenuButton = 157;
inline constexpr int kAudioTypeLabel = 148;
inline constexpr int kAudioTypeValue = 1128;
inline constexpr int kAudioTypeMenuButton = 158;
inline constexpr int kMicGainLabel = 149;
inline constexpr int kMicGainValue = 1129;
inline constexpr int kTemplateLabel = 150;
inline constexpr int kTemplateEdit = 1131;
inline constexpr int kTemplateHelpButton = 166;
inline constexpr int kBeepOnRecBox = 154;
inline constexpr int kBoostBox = 1130;
inline constexpr int kAudioInterfaceLabel = 153;
inline constexpr int kAudioInterfaceEdit = 1133;
inline constexpr int kCellCallFolderLabel = 151;
inline constexpr int kCellCallFolderEdit = 1132;
inline constexpr int kRecordCellCallsBox = 1078;

// Preferences menus.
inline constexpr int kVolumeMenuId = 317;
inline constexpr int kStepMenuId = 318;
inline constexpr int kAudioTypeMenuId = 319;
inline constexpr int kMicGainMenuId = 322;

// Button Setup: the mode tabs and the three check boxes (rows: button_setup_logic.h).
inline constexpr int kHomeTab = 1082;
inline constexpr int kIdleTab = 1117;
inline constexpr int kRecordTab = 1118;
inline constexpr int kPlaybackTab = 1119;
inline constexpr int kDefaultBox = 1120;
inline constexpr int kUserDefinedBox = 1121;
inline constexpr int kSaveBox = 1122;

// Button Setup function menus, one per mode.
inline constexpr int kHomeFunctionMenuId = 334;
inline constexpr int kIdleFunctionMenuId = 330;
inline constexpr int kRecordFunctionMenuId = 331;
inline constexpr int kPlaybackFunctionMenuId = 332;

// Bitmaps of the run-time buttons, drawn by the resources.
inline constexpr int kOkBitmap = 900;
inline constexpr int kOkPressedBitmap = 901;
inline constexpr int kSystemInfoBitmap = 902;
inline constexpr int kTutorialBitmap = 903;
inline constexpr int kKeyboardBitmap = 904;
inline constexpr int kMenuArrowBitmap = 905;
inline constexpr int kMenuArrowPressedBitmap = 906;
inline constexpr int kBannerBitmap = 907;
inline constexpr int kTemplateHelpBitmap = 908;
// A tab's picture, normal then pressed, for Home, Idle, Record and Playback in turn.
inline constexpr int kFirstTabBitmap = 910;

// The forms the help screen is opened in.
inline constexpr int kHelpFormHelp = 0;
inline constexpr int kHelpFormFilenameTemplate = 1;

}  // namespace plx::settings
