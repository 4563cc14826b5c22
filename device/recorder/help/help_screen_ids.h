// Resource numbers of the help and tutorial screen (dialog 678) and the about screen
// (dialog 411): dialogs, controls, bitmaps and the screen's own message.
#pragma once

#include "platform/ui_messages.h"

namespace plx::help {

inline constexpr int kHelpDialogId = 678;
inline constexpr int kAboutDialogId = 411;

// Dialog 678.
inline constexpr int kViewer = 12321;
inline constexpr int kDoneBox = 139;
inline constexpr int kBackBox = 1079;
inline constexpr int kNextBox = 1080;
inline constexpr int kSingleDone = 199;
inline constexpr int kTutorialBox = 1069;

inline constexpr int kDoneBitmap = 677;
inline constexpr int kDonePressedBitmap = 676;
inline constexpr int kBackBitmap = 675;
inline constexpr int kBackPressedBitmap = 674;
inline constexpr int kNextBitmap = 673;
inline constexpr int kNextPressedBitmap = 672;
inline constexpr int kSingleDoneBitmap = 391;
inline constexpr int kSingleDonePressedBitmap = 713;
// The size of every box of the bottom row (bitmap 391's).
inline constexpr int kBoxWidth = 55;
inline constexpr int kBoxHeight = 20;

inline constexpr char16_t kTutorialBoxText[] = u"Disable tutorial on Parlivox startup";

// Posted to itself at the end of opening: show the boxes and the current page.
inline constexpr unsigned kMsgShowPage = kMsgUser + 678;

// Dialog 411.
inline constexpr int kAboutVersion = 1001;
inline constexpr int kAboutOemText = 1195;
inline constexpr int kAboutSmallPicture = 1193;  // the splash's artwork on the other screens
inline constexpr int kAboutPicture = 1194;
inline constexpr int kAboutDone = 139;
inline constexpr int kAboutBitmap = 740;  // 263 x 220, shown on 320 x 320 screens
inline constexpr char16_t kVersionText[] = u"V4.50";

}  // namespace plx::help
