// The numbers of the start-up splash (dialog 129), its controls and its artwork, shared by
// the splash and the resources that describe it.
#pragma once

namespace plx {

inline constexpr int kSplashDialogId = 129;
inline constexpr int kSplashVersionText = 1001;
inline constexpr int kSplashPlatformText = 1195;
inline constexpr int kSplashTallPicture = 1193;
inline constexpr int kSplashShortPicture = 1194;
inline constexpr int kSplashLoadingText = 1075;
inline constexpr int kSplashTallBitmap = 130;
inline constexpr int kSplashShortBitmap = 701;

}  // namespace plx
