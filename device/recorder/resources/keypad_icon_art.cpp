#include "recorder/resources/keypad_icon_art.h"

#include <string>

namespace plx {
namespace {

// Drawn at twice the size a keypad button has on the screen, so they stay sharp.
constexpr int kWidth = 56;
constexpr int kHeight = 40;

constexpr Color kFace = Rgb(58, 62, 70);
constexpr Color kKey = Rgb(226, 229, 234);
constexpr Color kKeyPressed = Rgb(160, 178, 204);
constexpr Color kEdge = Rgb(120, 126, 136);
constexpr Color kInk = Rgb(40, 44, 52);
constexpr Color kRed = Rgb(210, 30, 30);
constexpr Color kGreen = Rgb(30, 150, 60);
constexpr Color kBlue = Rgb(30, 80, 200);

void PlayGlyph(Painter& p, int cx, int cy, int size, Color c) {
  for (int i = 0; i < size; ++i) {
    int half = (size - i) * 2 / 3;
    p.Line({cx - size / 2 + i, cy - half}, {cx - size / 2 + i, cy + half}, c, 1);
  }
}

void BackGlyph(Painter& p, int cx, int cy, int size, Color c) {
  for (int i = 0; i < size; ++i) {
    int half = i * 2 / 3;
    p.Line({cx - size / 2 + i, cy - half}, {cx - size / 2 + i, cy + half}, c, 1);
  }
}

void Label(Painter& p, const std::u16string& text, Color c, int height = 17) {
  Font font{u"DejaVu Sans", height, true};
  p.DrawText(text, Rect::At(0, 0, kWidth, kHeight), font, c, kTextCenter | kTextVCenter);
}

void Speaker(Painter& p, int cx, int cy, Color c) {
  p.FillRect(Rect::At(cx - 12, cy - 5, 7, 10), c);
  for (int i = 0; i < 8; ++i) p.Line({cx - 5 + i, cy - 5 - i}, {cx - 5 + i, cy + 5 + i}, c, 1);
}

void Glyph(Painter& p, KeypadIcon code) {
  const int cx = kWidth / 2;
  const int cy = kHeight / 2;
  switch (code) {
    case 5:  // record
      p.Ellipse(Rect::At(cx - 10, cy - 10, 20, 20), kRed, kRed);
      break;
    case 19:  // append: record with a plus
      p.Ellipse(Rect::At(cx - 16, cy - 9, 18, 18), kRed, kRed);
      p.Line({cx + 6, cy}, {cx + 18, cy}, kInk, 4);
      p.Line({cx + 12, cy - 6}, {cx + 12, cy + 6}, kInk, 4);
      break;
    case 21:  // overwrite: record over a bar
      p.Ellipse(Rect::At(cx - 9, cy - 12, 18, 18), kRed, kRed);
      p.Line({cx - 16, cy + 12}, {cx + 16, cy + 12}, kInk, 4);
      break;
    case 13:
    case 14:  // play
      PlayGlyph(p, cx + 2, cy, 20, kGreen);
      break;
    case 22:
    case 23:  // pause
      p.FillRect(Rect::At(cx - 9, cy - 10, 6, 20), code == 22 ? kRed : kInk);
      p.FillRect(Rect::At(cx + 3, cy - 10, 6, 20), code == 22 ? kRed : kInk);
      break;
    case 24:  // stop
      p.FillRect(Rect::At(cx - 9, cy - 9, 18, 18), kInk);
      break;
    case 17:  // rewind
      BackGlyph(p, cx - 8, cy, 16, kInk);
      BackGlyph(p, cx + 8, cy, 16, kInk);
      break;
    case 18:  // fast forward
      PlayGlyph(p, cx - 8, cy, 16, kInk);
      PlayGlyph(p, cx + 8, cy, 16, kInk);
      break;
    case 25:  // skip to beginning
      p.FillRect(Rect::At(cx - 14, cy - 10, 4, 20), kInk);
      BackGlyph(p, cx + 2, cy, 20, kInk);
      break;
    case 26:
    case 37:  // volume up
      Speaker(p, cx - 2, cy, kInk);
      p.Line({cx + 8, cy}, {cx + 18, cy}, kBlue, 3);
      p.Line({cx + 13, cy - 5}, {cx + 13, cy + 5}, kBlue, 3);
      break;
    case 27:
    case 38:  // volume down
      Speaker(p, cx - 2, cy, kInk);
      p.Line({cx + 8, cy}, {cx + 18, cy}, kBlue, 3);
      break;
    case 20:  // the recorder's home
      p.Line({cx - 12, cy}, {cx, cy - 11}, kInk, 3);
      p.Line({cx, cy - 11}, {cx + 12, cy}, kInk, 3);
      p.FillRect(Rect::At(cx - 8, cy, 16, 11), kInk);
      break;
    case 10:  // the handheld's home
      p.FrameRect(Rect::At(cx - 10, cy - 8, 20, 17), kInk, 2);
      p.Line({cx - 13, cy - 6}, {cx, cy - 14}, kInk, 2);
      p.Line({cx, cy - 14}, {cx + 13, cy - 6}, kInk, 2);
      break;
    case 15:
    case 46:  // delete
      p.Line({cx - 9, cy - 9}, {cx + 9, cy + 9}, kRed, 4);
      p.Line({cx - 9, cy + 9}, {cx + 9, cy - 9}, kRed, 4);
      break;
    case 42:
      Label(p, u"OK", kInk);
      break;
    case 1:
    case 35:  // alarm bell
      p.Ellipse(Rect::At(cx - 9, cy - 11, 18, 18), kInk, kInk);
      p.FillRect(Rect::At(cx - 11, cy + 2, 22, 5), kInk);
      p.Ellipse(Rect::At(cx - 3, cy + 6, 6, 6), kInk, kInk);
      break;
    case 40:
    case 43:
      Label(p, u"Menu", kInk, 14);
      break;
    case 41:
      Label(p, u"Start", kInk, 13);
      break;
    case 2:
    case 36:
      Label(p, u"Sys", kInk, 15);
      break;
    case 32:
      Label(p, u"Mail", kInk, 14);
      break;
    case 33:
      Label(p, u"Beam", kInk, 13);
      break;
    case 16:
      Label(p, u"Info", kInk, 14);
      break;
    case 51:
    case 52:
      Label(p, u"Ren", kInk, 15);
      break;
    case 44:
    case 45:
      Label(p, u"Call", kGreen, 14);
      break;
    case 34:
      Label(p, u"End", kRed, 14);
      break;
    case 8:
      Label(p, u"Cal", kInk, 15);
      break;
    case 53:
      Label(p, u"Msg", kInk, 15);
      break;
    case 28:
    case 29:
    case 30:
    case 31:
      Label(p, u"i", kBlue, 20);
      break;
    case 47:
    case 48:
    case 49:
    case 50:
      Label(p, std::u16string(1, static_cast<char16_t>(u'1' + (code - 47))), kInk, 18);
      break;
    case 3:
      for (int i = 0; i < 12; ++i) p.Line({cx - i, cy - 6 + i}, {cx + i, cy - 6 + i}, kInk, 1);
      break;
    case 4:
      for (int i = 0; i < 12; ++i) p.Line({cx - i, cy + 6 - i}, {cx + i, cy + 6 - i}, kInk, 1);
      break;
    case 6:
    case 7:
      p.Ellipse(Rect::At(cx - 8, cy - 8, 16, 16), kRed, kRed);
      PlayGlyph(p, cx + 14, cy, 10, kInk);
      break;
    default:  // None (12) and anything else: a blank key
      break;
  }
}

Image DrawIcon(KeypadIcon code, bool pressed) {
  Image image = Image::Filled(kWidth, kHeight, kFace);
  PaintImage(image, [&](Painter& p) {
    p.RoundRect(Rect::At(1, 1, kWidth - 2, kHeight - 2), 10, kEdge, pressed ? kKeyPressed : kKey);
    Glyph(p, code);
  });
  return image;
}

}  // namespace

std::vector<KeypadIconEntry> DrawKeypadIcons() {
  std::vector<KeypadIconEntry> table;
  for (KeypadIcon code = 1; code <= 53; ++code) {
    if (code == 39) continue;
    table.push_back({code, DrawIcon(code, false), DrawIcon(code, true)});
  }
  return table;
}

}  // namespace plx
