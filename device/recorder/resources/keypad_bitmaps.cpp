#include "recorder/resources/keypad_bitmaps.h"

#include <string>

#include "recorder/resources/drawing.h"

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

using art::FillTriangle;

enum class Glyph {
  kText, kUp, kDown, kRecord, kPlay, kStop, kPause, kRewind, kForward, kSkip, kHouse,
  kCross, kEnvelope, kSpeakerUp, kSpeakerDown, kLines, kWindows, kPower, kBell, kCalendar,
};

struct IconLook {
  Glyph glyph;
  std::u16string_view label;  // kText, and the small mark beside some glyphs
  Color color;
};

IconLook LookOf(int code) {
  using G = Glyph;
  const Color ink = art::kInk, red = art::kRed, green = art::kGreen, blue = art::kBlue;
  switch (code) {
    case 1: return {G::kText, u"Alarm", ink};
    case 2: return {G::kText, u"Sys", ink};
    case 3: return {G::kUp, u"", ink};
    case 4: return {G::kDown, u"", ink};
    case 5: return {G::kRecord, u"", red};
    case 6: return {G::kText, u"Rec", red};
    case 7: return {G::kText, u"Rec+", red};
    case 8: return {G::kCalendar, u"", blue};
    case 9: return {G::kText, u"Cal", blue};
    case 10: return {G::kHouse, u"", blue};
    case 11: return {G::kText, u"Prg", ink};
    case 12: return {G::kText, u"-", ink};
    case 13: case 14: return {G::kPlay, u"", green};
    case 15: return {G::kCross, u"", red};
    case 16: return {G::kText, u"Info", blue};
    case 17: return {G::kRewind, u"", ink};
    case 18: return {G::kForward, u"", ink};
    case 19: return {G::kRecord, u"+", red};
    case 20: return {G::kHouse, u"", ink};
    case 21: return {G::kRecord, u"o", red};
    case 22: return {G::kPause, u"", ink};
    case 23: return {G::kPause, u"", green};
    case 24: return {G::kStop, u"", ink};
    case 25: return {G::kSkip, u"", ink};
    case 26: return {G::kText, u"Vol+", ink};
    case 27: return {G::kText, u"Vol-", ink};
    case 28: case 30: return {G::kText, u"Stat", ink};
    case 29: case 31: return {G::kText, u"?", blue};
    case 32: return {G::kEnvelope, u"", ink};
    case 33: return {G::kText, u"Beam", ink};
    case 34: return {G::kPower, u"", red};
    case 35: return {G::kBell, u"", ink};
    case 36: return {G::kText, u"i", blue};
    case 37: return {G::kSpeakerUp, u"", ink};
    case 38: return {G::kSpeakerDown, u"", ink};
    case 40: return {G::kLines, u"", ink};
    case 41: return {G::kWindows, u"", blue};
    case 42: return {G::kText, u"ok", ink};
    case 43: return {G::kText, u"Menu", ink};
    case 44: case 45: return {G::kText, u"Call", green};
    case 46: return {G::kText, u"Del", red};
    case 47: return {G::kText, u"1", ink};
    case 48: return {G::kText, u"2", ink};
    case 49: return {G::kText, u"3", ink};
    case 50: return {G::kText, u"4", ink};
    case 51: return {G::kText, u"Ab", ink};
    case 52: return {G::kText, u"Ren", ink};
    case 53: return {G::kEnvelope, u"", blue};
    default: return {G::kText, u"?", ink};
  }
}

void DrawGlyph(Painter& p, const IconLook& look, Color c, int w, int h) {
  const int cx = w / 2, cy = h / 2;
  switch (look.glyph) {
    case Glyph::kText:
      art::CentredText(p, look.label, Rect{0, 0, w, h}, look.label.size() > 3 ? 8 : 10, c);
      return;
    case Glyph::kUp:
      FillTriangle(p, {cx, 2}, {cx - 6, h - 4}, {cx + 6, h - 4}, c);
      return;
    case Glyph::kDown:
      FillTriangle(p, {cx, h - 3}, {cx - 6, 3}, {cx + 6, 3}, c);
      return;
    case Glyph::kRecord:
      p.Ellipse(Rect{cx - 5, cy - 5, cx + 5, cy + 5}, c, c);
      if (!look.label.empty()) {
        art::CentredText(p, look.label, Rect{cx + 4, 0, w, h / 2 + 2}, 8, c);
      }
      return;
    case Glyph::kPlay:
      FillTriangle(p, {cx - 4, 2}, {cx - 4, h - 3}, {cx + 5, cy}, c);
      return;
    case Glyph::kStop:
      p.FillRect(Rect{cx - 4, cy - 4, cx + 5, cy + 5}, c);
      return;
    case Glyph::kPause:
      p.FillRect(Rect{cx - 5, 3, cx - 1, h - 3}, c);
      p.FillRect(Rect{cx + 2, 3, cx + 6, h - 3}, c);
      return;
    case Glyph::kRewind:
      FillTriangle(p, {cx, 3}, {cx, h - 4}, {cx - 6, cy}, c);
      FillTriangle(p, {cx + 6, 3}, {cx + 6, h - 4}, {cx, cy}, c);
      return;
    case Glyph::kForward:
      FillTriangle(p, {cx - 6, 3}, {cx - 6, h - 4}, {cx, cy}, c);
      FillTriangle(p, {cx, 3}, {cx, h - 4}, {cx + 6, cy}, c);
      return;
    case Glyph::kSkip:
      p.FillRect(Rect{cx - 6, 3, cx - 4, h - 3}, c);
      FillTriangle(p, {cx + 4, 3}, {cx + 4, h - 4}, {cx - 3, cy}, c);
      return;
    case Glyph::kHouse:
      FillTriangle(p, {cx, 1}, {cx - 7, cy}, {cx + 7, cy}, c);
      p.FillRect(Rect{cx - 5, cy, cx + 6, h - 2}, c);
      return;
    case Glyph::kCross:
      p.Line({cx - 5, 2}, {cx + 5, h - 3}, c, 2);
      p.Line({cx + 5, 2}, {cx - 5, h - 3}, c, 2);
      return;
    case Glyph::kEnvelope:
      p.FrameRect(Rect{cx - 7, 2, cx + 8, h - 2}, c);
      p.Line({cx - 7, 2}, {cx, cy + 1}, c);
      p.Line({cx + 7, 2}, {cx, cy + 1}, c);
      return;
    case Glyph::kSpeakerUp:
    case Glyph::kSpeakerDown:
      p.FillRect(Rect{cx - 7, cy - 2, cx - 4, cy + 3}, c);
      FillTriangle(p, {cx - 4, cy}, {cx, 2}, {cx, h - 3}, c);
      p.Line({cx + 2, cy}, {cx + 8, cy}, c);
      if (look.glyph == Glyph::kSpeakerUp) p.Line({cx + 5, cy - 3}, {cx + 5, cy + 3}, c);
      return;
    case Glyph::kLines:
      for (int y : {3, 6, 9}) p.FillRect(Rect{cx - 6, y, cx + 7, y + 2}, c);
      return;
    case Glyph::kWindows:
      p.FillRect(Rect{cx - 6, 1, cx - 1, 6}, art::kRed);
      p.FillRect(Rect{cx + 1, 1, cx + 6, 6}, art::kGreen);
      p.FillRect(Rect{cx - 6, 8, cx - 1, 13}, art::kBlue);
      p.FillRect(Rect{cx + 1, 8, cx + 6, 13}, Rgb(230, 180, 0));
      return;
    case Glyph::kPower:
      p.Ellipse(Rect{cx - 5, cy - 4, cx + 6, cy + 6}, c, std::nullopt);
      p.Line({cx, 1}, {cx, cy}, c, 2);
      return;
    case Glyph::kBell:
      p.Ellipse(Rect{cx - 5, 1, cx + 6, h - 2}, c, std::nullopt);
      p.Line({cx, cy}, {cx, 4}, c);
      p.Line({cx, cy}, {cx + 3, cy}, c);
      return;
    case Glyph::kCalendar:
      p.FrameRect(Rect{cx - 6, 1, cx + 7, h - 1}, c);
      p.FillRect(Rect{cx - 6, 1, cx + 7, 4}, c);
      p.FillRect(Rect{cx - 3, 6, cx - 1, 8}, c);
      p.FillRect(Rect{cx + 2, 6, cx + 4, 8}, c);
      return;
  }
}

Image IconImage(int code) {
  const IconLook look = LookOf(code);
  const int w = kKeypadIconSize.width, h = kKeypadIconSize.height;
  return art::Draw(w, h, art::kBody, [&](Painter& p) {
    p.RoundRect(Rect{0, 0, w, h}, 4, art::kBodyLight, art::kPaper);
    DrawGlyph(p, look, look.color, w, h);
  });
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
    for (const BitmapResource& bitmap : resources.bitmaps) drawn = drawn || bitmap.id == icon.bitmap;
    if (drawn) continue;
    resources.bitmaps.push_back({icon.bitmap, [code = icon.code] { return IconImage(code); }});
  }
}

}  // namespace plx
