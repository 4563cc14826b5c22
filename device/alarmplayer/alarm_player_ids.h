// The alarm player's resource numbers and the messages it trades with the recorder and
// with another copy of itself.
#pragma once

namespace plx {

// The programs' window titles, by which each finds the other.
inline constexpr char16_t kAlarmPlayerTitle[] = u"PlxAlarm";
inline constexpr char16_t kRecorderTitle[] = u"Parlivox";

// Messages.
inline constexpr unsigned kMsgRecorderMode = 1084;  // the mode query, and its answer in l
inline constexpr unsigned kMsgRecorderRepaint = 1049;
inline constexpr unsigned kMsgPlayDueAlarm = 1035;  // from a new copy: play the due alarm now
// The store's change messages for "AudioAlarms".
inline constexpr unsigned kMsgAlarmCreated = 1025;
inline constexpr unsigned kMsgAlarmDatabaseDeleted = 1026;
inline constexpr unsigned kMsgAlarmDeleted = 1027;
inline constexpr unsigned kMsgAlarmChanged = 1030;

// The recorder's answered mode until an answer comes.
inline constexpr int kNoRecorderAnswer = 100;

// The playback window.
inline constexpr int kPlaybackDialog = 129;
inline constexpr int kPlaybackHeading = 1012;
inline constexpr int kPlaybackState = 1006;
inline constexpr int kPlaybackFile = 1011;
inline constexpr int kPlaybackProgress = 1007;
inline constexpr int kPlaybackVolumeLabel = 1014;
inline constexpr int kPlaybackVolumeTrack = 1027;
inline constexpr int kPlaybackVolumeThumb = 1026;
inline constexpr int kPlayPauseButton = 1013;
inline constexpr int kSnoozeButton = 1018;
inline constexpr int kDoneStopButton = 1019;
inline constexpr int kTipsButton = 101;
inline constexpr int kPlaybackWidth = 180;
inline constexpr int kPlaybackHeight = 175;

// The volume track in the playback window's client pixels, and its thumb.
struct VolumeTrackGeometry {
  int left = 30;
  int right = 170;
  int top = 118;
  int thumbWidth = 8;
  int thumbHeight = 14;
};
inline constexpr VolumeTrackGeometry kVolumeTrack{};

// The main window.
inline constexpr int kMainDialog = 102;
inline constexpr int kMainCaption = 1016;
inline constexpr int kMainVersion = 1000;
inline constexpr int kMainAbout = 1001;
inline constexpr int kMainNextAlarm = 1002;
inline constexpr int kMainList = 1004;
inline constexpr int kMainBuildStamp = 1023;
inline constexpr int kDeleteAllButton = 107;
inline constexpr int kRefreshButton = 106;
inline constexpr int kOptionsMenu = 132;
inline constexpr int kAboutCommand = 32774;
inline constexpr int kMainTop = 26;

// The Tips and About windows.
inline constexpr int kTipsDialog = 134;
inline constexpr int kTipsHeading = 1020;
inline constexpr int kTipsText = 1021;
inline constexpr int kAboutDialog = 136;
inline constexpr int kAboutVersion = 1022;
inline constexpr int kAboutPicture = 1024;
inline constexpr int kCloseButton = 1010;

// Bitmaps.
inline constexpr int kTipsBitmap = 140;
inline constexpr int kVolumeTrackBitmap = 141;
inline constexpr int kVolumeThumbBitmap = 142;
inline constexpr int kDeleteAllBitmap = 143;
inline constexpr int kRefreshBitmap = 144;
inline constexpr int kAboutTallBitmap = 145;
inline constexpr int kAboutShortBitmap = 146;

}  // namespace plx
