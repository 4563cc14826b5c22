#include "recorder/resources/keypad_bitmaps.h"

#include <string>
#include <vector>

#include "recorder/resources/drawing.h"
#include "recorder/resources/keypad_icon_art.h"

namespace plx {

const std::array<KeypadIconResource, 52> kKeypadIconResources = {{
    {1, 555},  {2, 554},  {3, 523},  {4, 531},  {5, 528},  {6, 559},  {7, 529},  {8, 547},
    {9, 546},  {10, 548}, {11, 549}, {12, 505}, {13, 218}, {14, 558}, {15, 643}, {16, 539},
    {17, 530}, {18, 519}, {19, 521}, {20, 461}, {21, 526}, {22, 534}, {23, 534}, {24, 532},
    {25, 533}, {26, 552}, {27, 553}, {28, 557}, {29, 550}, {30, 556}, {31, 551}, {32, 508},
    {33, 506}, {34, 507}, {35, 515}, {36, 516}, {37, 514}, {38, 517}, {40, 512}, {41, 513},
    {42, 544}, {43, 652}, {44, 709}, {45, 710}, {46, 717}, {47, 725}, {48, 724}, {49, 723},
    {50, 726}, {51, 728}, {52, 729}, {53, 744},
}};

namespace {

// The icon of code as the keypad icon art draws it; the whole set is drawn once.
Image IconImage(int code) {
  static const std::vector<KeypadIconEntry> icons = DrawKeypadIcons();
  for (const KeypadIconEntry& icon : icons) {
    if (icon.code == code) return icon.normalImage;
  }
  return Image();
}

// The handheld's buttons below the screen: the four application buttons, the two soft
// keys and the navigation pad, at the places of the home screen's tap areas.
Image KeypadBackground(int width, int shift) {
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
    for (const BitmapResource& bitmap : resources.bitmaps)
      drawn = drawn || bitmap.id == icon.bitmap;
    if (drawn) continue;
    resources.bitmaps.push_back({icon.bitmap, [code = icon.code] { return IconImage(code); }});
  }
}

}  // namespace plx
