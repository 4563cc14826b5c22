/*
 * Registers the keypad's background in two widths and one bitmap for each id in the icon table.
 * The icons are not drawn here: IconImage looks them up in the set that DrawKeypadIcons makes.
 * That set comes into being at the first request for an icon, so AddKeypadBitmaps itself only
 * stores functions.
 */
#include "recorder/resources/keypad_bitmaps.h"

#include <string>
#include <vector>

#include "recorder/resources/drawing.h"
#include "recorder/resources/keypad_icon_art.h"

namespace plx {

// The order counts where two rows name the same bitmap: the earlier row's icon is the one drawn.
// The array's size is part of its type, so adding a row means raising 52 here and in the
// declaration.
const std::array<KeypadIconResource, 52> kKeypadIconResources = {{
    {kIconAlarmSoftKey, 555},
    {kIconSystemSoftKey, 554},
    {kIconScrollUp, 523},
    {kIconScrollDown, 531},
    {kIconRecord, 528},
    {kIconGoToRecordScreen, 559},
    {kIconGoToRecPlusScreen, 529},
    {kIconCalendar, 547},
    {kIconSpare9, 546},
    {kIconHandheldHome, 548},
    {kIconSpare11, 549},
    {kIconNoFunction, 505},
    {kIconPlayCentre, 218},
    {kIconPlay, 558},
    {kIconDelete, 643},
    {kIconFileInformation, 539},
    {kIconRewind, 530},
    {kIconFastForward, 519},
    {kIconAppend, 521},
    {kIconRecorderHome, 461},
    {kIconOverwrite, 526},
    {kIconPauseRecording, 534},
    {kIconPausePlayback, 534},
    {kIconStop, 532},
    {kIconSkipToBeginning, 533},
    {kIconVolumeUpSoftKey, 552},
    {kIconVolumeDownSoftKey, 553},
    {kIconRecordStatusSoftKey, 557},
    {kIconRecordStatus, 550},
    {kIconPlaybackStatusSoftKey, 556},
    {kIconPlaybackStatus, 551},
    {kIconEmail, 508},
    {kIconBeam, 506},
    {kIconPower, 507},
    {kIconAlarm, 515},
    {kIconSystem, 516},
    {kIconVolumeUp, 514},
    {kIconVolumeDown, 517},
    {kIconMenu, 512},
    {kIconStart, 513},
    {kIconOk, 544},
    {kIconMenuSoftKey, 652},
    {kIconPhoneOnButton, 709},
    {kIconPhone, 710},
    {kIconDeleteSoftKey, 717},
    {kIconButton1, 725},
    {kIconButton2, 724},
    {kIconButton3, 723},
    {kIconButton4, 726},
    {kIconRename, 728},
    {kIconRenameSoftKey, 729},
    {kIconMessaging, 744},
}};

namespace {

// The icon of code as the keypad icon art draws it; the whole set is drawn once.
Image IconImage(KeypadIcon code) {
  // Drawn on the first call and kept until the program ends; later calls only search it.
  static const std::vector<KeypadIconEntry> icons = DrawKeypadIcons();
  for (const KeypadIconEntry& icon : icons) {
    if (icon.code == code) return icon.normalImage;
  }
  // A code the art does not draw yields a default-constructed image, not an error.
  return Image();
}

// The handheld's buttons below the screen: the four application buttons, the two soft
// keys and the navigation pad, at the places of the home screen's tap areas.
Image KeypadBackground(int width, int shift) {
  // Positions are laid out for a width of 240, and shift centres them on a wider image: (320 -
  // 240) / 2 = 40. The button at 22 then has its middle at 62.
  return art::Draw(width, kKeypadHeight, art::kBody, [&](Painter& p) {
    p.FillRect(Rect{0, 0, width, 2}, art::kBodyLight);
    const Color rim = Rgb(40, 42, 50);
    p.Ellipse(Rect{shift + 82, 3, shift + 158, kKeypadHeight - 2}, rim, Rgb(78, 84, 98));
    p.Ellipse(Rect{shift + 106, 18, shift + 134, 44}, rim, Rgb(66, 70, 82));
    for (int x : {22, 60, 179, 216}) {
      p.RoundRect(Rect{shift + x - 17, 32, shift + x + 17, 54}, 9, rim, Rgb(70, 75, 88));
    }
    for (int x : {39, 201}) {
      p.RoundRect(Rect{shift + x - 20, 8, shift + x + 20, 28}, 6, rim, Rgb(70, 75, 88));
    }
  });
}

}  // namespace

void AddKeypadBitmaps(Resources& resources) {
  resources.bitmaps.push_back({kKeypadBitmap, [] { return KeypadBackground(240, 0); }});
  resources.bitmaps.push_back({kKeypadBitmapSquare, [] { return KeypadBackground(320, 40); }});
  for (const KeypadIconResource& icon : kKeypadIconResources) {
    // Codes 22 and 23 share bitmap 534: it is drawn once, for the first.
    bool drawn = false;
    // The search also covers bitmaps that were in resources before this call, so an id registered
    // earlier keeps its image.
    for (const BitmapResource& bitmap : resources.bitmaps)
      drawn = drawn || bitmap.id == icon.bitmap;
    if (drawn) continue;
    // The code is captured by value, so the stored function does not depend on the loop variable.
    resources.bitmaps.push_back({icon.bitmap, [code = icon.code] { return IconImage(code); }});
  }
}

}  // namespace plx
