// Resource numbers of the System Information screen (dialog 310): its controls, bitmaps,
// menu and commands, and where its parts sit on each screen.
#pragma once

namespace plx::sysinfo {

inline constexpr int kDialogId = 310;
inline constexpr int kMenuId = 313;

// Controls.
inline constexpr int kTitle = 145;
inline constexpr int kBatteryLabel = 136;
inline constexpr int kBatteryVoltage = 1113;
inline constexpr int kMemoryLabel = 137;
inline constexpr int kMemoryFree = 1109;
inline constexpr int kMemoryTotal = 1110;
inline constexpr int kCardLabel = 138;
inline constexpr int kCardFree = 1111;
inline constexpr int kCardTotal = 1112;
inline constexpr int kHelpButton = 1015;
inline constexpr int kMenuButton = 1019;
inline constexpr int kDoneButton = 139;

// Bitmaps; the menu button's are the home screen's Menu button (251, 252).
inline constexpr int kHelpBitmap = 220;
inline constexpr int kDoneBitmap = 713;
inline constexpr int kMenuBitmap = 251;
inline constexpr int kMenuPressedBitmap = 252;

// Menu 313.
inline constexpr int kCmdHelp = 33032;
inline constexpr int kCmdAbout = 33033;

// The bar across the top: the title's height, and the button sizes.
inline constexpr int kTitleHeight = 22;
inline constexpr int kHelpButtonWidth = 22;
inline constexpr int kDoneButtonWidth = 55;
inline constexpr int kDoneButtonHeight = 20;

}  // namespace plx::sysinfo
