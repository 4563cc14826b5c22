/*
 * Describes the alarm player's dialogs, its menu and its bitmaps in code. The playback dialog has
 * a fixed size, while the main, Tips and About dialogs are laid out from the screen size given to
 * AlarmPlayerResources. Bitmaps are registered as functions that paint the image when called.
 * Several sizes appear both in a dialog and in the bitmap shown there, so the two must change
 * together.
 */
#include "alarmplayer/alarm_player_resources.h"

#include <algorithm>

#include "alarmplayer/alarm_player_ids.h"
#include "alarmplayer/alarm_player_texts.h"
#include "platform/ui_messages.h"

namespace plx {
namespace {

ControlTemplate Label(int id, std::u16string text, Rect rect, unsigned style = 0) {
  return {ControlKind::kLabel, id, std::move(text), rect, style};
}
ControlTemplate Button(int id, std::u16string text, Rect rect, unsigned style = 0) {
  return {ControlKind::kButton, id, std::move(text), rect, style};
}
ControlTemplate Picture(int id, Rect rect) { return {ControlKind::kPicture, id, u"", rect, 0}; }

constexpr Color kBlue{0, 0, 255};
constexpr Color kWhite{255, 255, 255};
constexpr Color kBlack{0, 0, 0};

DialogTemplate PlaybackDialog() {
  // AlarmPlayback tests touches against the same geometry, so the pictures and the touch area move
  // together. The bar lies at 118 + 7 - 3 = 122 and is 6 high, centred on the thumb. The thumb
  // starts at 170 - 5 - 4 = 161, so its middle is at 165, where Open puts it.
  const VolumeTrackGeometry& v = kVolumeTrack;
  return {
      kPlaybackDialog,
      kAlarmPlayerTitle,
      kPlaybackWidth,
      kPlaybackHeight,
      {
          Label(kPlaybackHeading, u"Parlivox Audio Alarm", Rect::At(4, 7, 172, 20), kStyleCenter),
          Label(kPlaybackState, u"Ready to Play", Rect::At(6, 28, 168, 20), kStyleCenter),
          Label(kPlaybackFile, u"", Rect::At(8, 50, 164, 16), kStyleCenter),
          {ControlKind::kTrackBar, kPlaybackProgress, u"", Rect::At(8, 70, 164, 22), 0},
          Label(kPlaybackVolumeLabel, u"Vol", Rect::At(6, v.top - 1, 22, 16)),
          Picture(kPlaybackVolumeTrack,
                  Rect::At(v.left, v.top + v.thumbHeight / 2 - 3, v.right - v.left, 6)),
          Picture(kPlaybackVolumeThumb,
                  Rect::At(v.right - 5 - v.thumbWidth / 2, v.top, v.thumbWidth, v.thumbHeight)),
          Button(kPlayPauseButton, u"Play", Rect::At(8, 142, 52, 24)),
          Button(kSnoozeButton, u"Snooze", Rect::At(64, 142, 52, 24)),
          Button(kDoneStopButton, u"Done", Rect::At(120, 142, 52, 24)),
      },
      Font{u"Tahoma", 12},
      kDialogNoFullScreen};
}

DialogTemplate MainDialog(int width, int height) {
  const int clientHeight = height - kMainTop;
  const int buttonTop = clientHeight - 50;
  const int listTop = 112;
  // On a screen 320 high the client height is 294, the foot begins at 244 and the list gets 244 -
  // 4 - 112 = 128. Below a screen height of 232 the minimum of 40 takes over and the list reaches
  // into the foot.
  const int listHeight = std::max(40, buttonTop - 4 - listTop);
  return {
      kMainDialog,
      kAlarmPlayerTitle,
      width,
      clientHeight,
      {
          Label(kMainCaption, kAlarmPlayerTitle, Rect::At(0, 0, width, 20),
                kStyleNotify | kStyleCenter),
          Label(kMainVersion, u"PlxAlarm V1.00", Rect::At(4, 24, width - 8, 16), kStyleCenter),
          Label(kMainAbout, kMainAboutText, Rect::At(4, 42, width - 8, 46),
                kStyleCenter | kStyleMultiLine),
          Label(kMainNextAlarm, u"No Alarm Pending", Rect::At(4, 92, width - 8, 16), kStyleCenter),
          {ControlKind::kListView, kMainList, u"", Rect::At(4, listTop, width - 8, listHeight),
           kStyleNoHeader | kStyleBorder},
          Label(kMainBuildStamp, u"", Rect::At(4, clientHeight - 18, width - 8, 16), kStyleCenter),
      },
      Font{u"Tahoma", 12},
      kDialogTitleOk};
}

DialogTemplate TipsDialog(int width, int height) {
  // At a screen height of 320 this is 294: the text runs from 30 to 260 and the Close button
  // starts at 264, leaving a gap of 4.
  const int clientHeight = height - kMainTop;
  return {kTipsDialog,
          kAlarmPlayerTitle,
          0,
          0,
          {
              Label(kTipsHeading, u"Tips", Rect::At(8, 4, width - 16, 24)),
              // Read-only and scrolled: the text is longer than the shorter screens.
              {ControlKind::kHtmlView, kTipsText, u"",
               Rect::At(4, 30, width - 8, clientHeight - 30 - 34), kStyleBorder},
              Button(kCloseButton, u"Close", Rect::At(width / 2 - 30, clientHeight - 30, 60, 24)),
          },
          Font{u"Tahoma", 12},
          0};
}

DialogTemplate AboutDialog(int width, int height) {
  // Only the button depends on this. The picture is 180 high from a screen height of 320 on and
  // 110 below that, the two heights in which the About bitmap is made.
  const int clientHeight = height - kMainTop;
  return {kAboutDialog,
          kAlarmPlayerTitle,
          0,
          0,
          {
              Label(kAboutVersion, u"V1.00", Rect::At(4, 6, width - 8, 18), kStyleCenter),
              Picture(kAboutPicture, Rect::At(width / 2 - 100, 28, 200, height >= 320 ? 180 : 110)),
              Button(kCloseButton, u"Close", Rect::At(width / 2 - 30, clientHeight - 30, 60, 24)),
          },
          Font{u"Tahoma", 12},
          0};
}

// The background is filled in first, so whatever paint leaves untouched, such as the corners
// around a disc, keeps that colour.
Image Painted(int width, int height, Color background, const std::function<void(Painter&)>& paint) {
  Image image = Image::Filled(width, height, background);
  PaintImage(image, paint);
  return image;
}

// The Tips button: a white "?" on a blue disc.
Image TipsImage() {
  return Painted(18, 18, kWhite, [](Painter& p) {
    p.Ellipse(Rect::At(0, 0, 18, 18), kBlue, kBlue);
    p.DrawText(u"?", Rect::At(0, 0, 18, 18), Font{u"Arial", 14, true}, kWhite,
               kTextCenter | kTextVCenter);
  });
}

Image VolumeTrackImage() {
  // 170 - 30 = 140 pixels, the width the playback dialog gives the track picture.
  const int length = kVolumeTrack.right - kVolumeTrack.left;
  return Painted(length, 6, kWhite, [length](Painter& p) {
    p.RoundRect(Rect::At(0, 0, length, 6), 3, Color{96, 96, 96}, Color{200, 200, 200});
  });
}

Image VolumeThumbImage() {
  return Painted(kVolumeTrack.thumbWidth, kVolumeTrack.thumbHeight, kWhite, [](Painter& p) {
    p.RoundRect(Rect::At(0, 0, kVolumeTrack.thumbWidth, kVolumeTrack.thumbHeight), 2, kBlack,
                kBlue);
  });
}

// Delete all: a red cross; refresh: a blue circle of arrows.
Image DeleteAllImage() {
  return Painted(24, 24, kWhite, [](Painter& p) {
    p.RoundRect(Rect::At(0, 0, 24, 24), 4, Color{128, 128, 128}, kWhite);
    // Both strokes span 6 to 17 in x and y, so they cross in the middle of the button.
    p.Line(Point{6, 6}, Point{17, 17}, Color{200, 0, 0}, 3);
    p.Line(Point{17, 6}, Point{6, 17}, Color{200, 0, 0}, 3);
  });
}

Image RefreshImage() {
  return Painted(24, 24, kWhite, [](Painter& p) {
    p.RoundRect(Rect::At(0, 0, 24, 24), 4, Color{128, 128, 128}, kWhite);
    // Two unfilled circles, one a pixel inside the other, make a thicker ring.
    p.Ellipse(Rect::At(5, 5, 14, 14), kBlue, std::nullopt);
    p.Ellipse(Rect::At(6, 6, 12, 12), kBlue, std::nullopt);
    // Cuts a gap in the upper right of the ring. It must come after the circles and before the
    // arrow head, which is drawn inside the gap.
    p.FillRect(Rect::At(13, 3, 7, 6), kWhite);
    p.Line(Point{13, 4}, Point{18, 7}, kBlue, 2);
    p.Line(Point{18, 7}, Point{17, 2}, kBlue, 2);
  });
}

// The About picture: a bell over the program's name, in a blue frame.
Image AboutImage(int height) {
  return Painted(200, height, kWhite, [height](Painter& p) {
    p.RoundRect(Rect::At(0, 0, 200, height), 15, kBlue);
    // Half the height at most: 60 for the tall picture, 55 for the short one of 110.
    const int bell = std::min(60, height / 2);
    const int top = 12;
    p.Ellipse(Rect::At(100 - bell / 2, top, bell, bell), Color{180, 140, 0}, Color{255, 200, 0});
    // Squares off the lower half of the disc, so that the round top and straight sides make a
    // bell; it also covers the disc's outline there.
    p.FillRect(Rect::At(100 - bell / 2, top + bell / 2, bell, bell / 2), Color{255, 200, 0});
    // The rim sticks out 6 pixels on either side, from 64 to 136 for a bell of 60.
    p.Line(Point{100 - bell / 2 - 6, top + bell}, Point{100 + bell / 2 + 6, top + bell},
           Color{180, 140, 0}, 3);
    p.Ellipse(Rect::At(94, top + bell + 2, 12, 10), Color{180, 140, 0}, Color{180, 140, 0});
    // For the tall picture 12 + 60 + 16 = 88, for the short one 12 + 55 + 16 = 83.
    const int textTop = top + bell + 16;
    p.DrawText(u"PlxAlarm", Rect::At(0, textTop, 200, 24), Font{u"Arial", 18, true}, kBlue,
               kTextCenter);
    // The tall picture has 180 - 88 = 92 left and gets the second text; the short one has 110 - 83
    // = 27 and shows the name only.
    if (height - textTop > 60)
      p.DrawText(u"The audio alarm of\nthe Parlivox Voice Recorder",
                 Rect::At(0, textTop + 28, 200, 36), Font{u"Tahoma", 11}, kBlack,
                 kTextCenter | kTextWordBreak);
  });
}

}  // namespace

// The sizes are worked out once, from the screen as given here; another screen size needs a new
// call.
Resources AlarmPlayerResources(int screenWidth, int screenHeight) {
  Resources resources;
  resources.programName = kAlarmPlayerTitle;
  resources.dialogs = {PlaybackDialog(), MainDialog(screenWidth, screenHeight),
                       TipsDialog(screenWidth, screenHeight),
                       AboutDialog(screenWidth, screenHeight)};
  resources.menus = {
      MenuTemplate{kOptionsMenu, {MenuItem{u"Options", 0, 0, {{u"About", kAboutCommand}}}}}};
  // The ids must match those the windows ask for. The two About entries differ only in height.
  resources.bitmaps = {
      {kTipsBitmap, TipsImage},
      {kVolumeTrackBitmap, VolumeTrackImage},
      {kVolumeThumbBitmap, VolumeThumbImage},
      {kDeleteAllBitmap, DeleteAllImage},
      {kRefreshBitmap, RefreshImage},
      {kAboutTallBitmap, [] { return AboutImage(180); }},
      {kAboutShortBitmap, [] { return AboutImage(110); }},
  };
  return resources;
}

}  // namespace plx
