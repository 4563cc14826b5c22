// The card tester's resources: dialog templates, menus and bitmaps, laid out for a screen
// 240 pixels wide (the screens move their controls over on wider screens).
#pragma once

#include "platform/ui_resources.h"

namespace plx::flashgauge {

// Dialogs.
inline constexpr int kMainDialog = 102;
inline constexpr int kAboutDialog = 132;
inline constexpr int kTipsDialog = 133;
inline constexpr int kCustomDialog = 141;
inline constexpr int kTestDialog = 142;
inline constexpr int kCustomTipsDialog = 144;
inline constexpr int kResultsDialog = 148;

// Menus and their commands.
inline constexpr int kMainMenu = 130;
inline constexpr int kCustomMenu = 143;
inline constexpr int kCommandCustomTests = 32778;
inline constexpr int kCommandAbout = 32780;
inline constexpr int kCommandHelp = 32781;
inline constexpr int kCommandCustomHelp = 57670;

// Bitmaps.
inline constexpr int kIconBitmap = 137;
inline constexpr int kBannerBitmap = 149;

// Controls.
inline constexpr int kIdTest = 1008;
inline constexpr int kIdDone = 1009;
inline constexpr int kIdWrite = 1025;
inline constexpr int kIdRead = 1026;
inline constexpr int kIdDelete = 1027;
inline constexpr int kIdTitle = 1029;  // the screen's title, in the title font
inline constexpr int kIdSpaceLine = 1031;
inline constexpr int kIdNumFiles = 1038;
inline constexpr int kIdFileSize = 1039;
inline constexpr int kIdChunkSize = 1040;
inline constexpr int kIdCustom = 1041;
inline constexpr int kIdStatus = 1042;
inline constexpr int kIdWrite32BitResult = 1043;
inline constexpr int kIdWrite8KResult = 1044;
inline constexpr int kIdRead8KResult = 1045;
inline constexpr int kIdMakerName = 1005;  // main screen, shown bold
inline constexpr int kIdMakerLine = 1006;  // main screen, small print
inline constexpr int kIdIcon = 1001;       // main screen, bitmap 137

// The size bitmap 149 is drawn for.
inline constexpr int kBannerWidth = 240;
inline constexpr int kBannerHeight = 80;

// A new copy of the tables; main keeps it while the windows exist.
Resources FlashgaugeResources();

}  // namespace plx::flashgauge
