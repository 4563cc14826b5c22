/*
 * Paints the pictures of the keypad's buttons as images in memory. DrawKeypadIcons walks the range
 * of icon codes and has DrawIcon make each code twice, released and pressed. DrawIcon lays down
 * the key face and passes the same painter to Glyph, which picks the symbol by code and leans on
 * small helpers for triangles, words and the speaker. Coordinates are pixels of one fixed image
 * size, counted from its centre for the glyphs. Nothing is kept between calls, so a second call
 * paints the whole table again.
 */
#include "recorder/resources/keypad_icon_art.h"

#include <string>

namespace plx {
namespace {

// Drawn at twice the size a keypad button has on the screen, so they stay sharp.
constexpr int kWidth = 56;
// The glyphs use fixed pixel offsets around the centre (28, 20), so changing either dimension
// moves the symbols but does not scale them.
constexpr int kHeight = 40;

constexpr Color kFace = Rgb(58, 62, 70);
constexpr Color kKey = Rgb(226, 229, 234);
constexpr Color kKeyPressed = Rgb(160, 178, 204);
constexpr Color kEdge = Rgb(120, 126, 136);
constexpr Color kInk = Rgb(40, 44, 52);
constexpr Color kRed = Rgb(210, 30, 30);
constexpr Color kGreen = Rgb(30, 150, 60);
constexpr Color kBlue = Rgb(30, 80, 200);

// Builds a solid triangle pointing right from one-pixel columns that get shorter. With size 20 the
// first column reaches 13 pixels above and below cy; in the last, 1 * 2 / 3 gives 0, which is the
// tip.
void PlayGlyph(Painter& p, int cx, int cy, int size, Color c) {
  for (int i = 0; i < size; ++i) {
    int half = (size - i) * 2 / 3;
    p.Line({cx - size / 2 + i, cy - half}, {cx - size / 2 + i, cy + half}, c, 1);
  }
}

// The columns grow from a tip at the left. With size 20 the last one has i = 19 and reaches 12
// pixels each way, one less than the tallest column of PlayGlyph.
void BackGlyph(Painter& p, int cx, int cy, int size, Color c) {
  for (int i = 0; i < size; ++i) {
    int half = i * 2 / 3;
    p.Line({cx - size / 2 + i, cy - half}, {cx - size / 2 + i, cy + half}, c, 1);
  }
}

// Centres the text in the whole image, so a caller picks just the height; longer words need a
// smaller one to stay inside the key face.
void Label(Painter& p, const std::u16string& text, Color c, int height = 17) {
  Font font{u"DejaVu Sans", height, true};
  p.DrawText(text, Rect::At(0, 0, kWidth, kHeight), font, c, kTextCenter | kTextVCenter);
}

// The cone's eight columns start where the box ends, at cx - 5, and grow from 5 to 12 pixels each
// side of cy.
void Speaker(Painter& p, int cx, int cy, Color c) {
  p.FillRect(Rect::At(cx - 12, cy - 5, 7, 10), c);
  for (int i = 0; i < 8; ++i) p.Line({cx - 5 + i, cy - 5 - i}, {cx - 5 + i, cy + 5 + i}, c, 1);
}

// Codes listed together share one picture. The strokes go over whatever the image already holds.
void Glyph(Painter& p, KeypadIcon code) {
  const int cx = kWidth / 2;
  const int cy = kHeight / 2;
  switch (code) {
    case kIconRecord:
      p.Ellipse(Rect::At(cx - 10, cy - 10, 20, 20), kRed, kRed);
      break;
    case kIconAppend:  // append: record with a plus
      p.Ellipse(Rect::At(cx - 16, cy - 9, 18, 18), kRed, kRed);
      p.Line({cx + 6, cy}, {cx + 18, cy}, kInk, 4);
      p.Line({cx + 12, cy - 6}, {cx + 12, cy + 6}, kInk, 4);
      break;
    case kIconOverwrite:  // overwrite: record over a bar
      p.Ellipse(Rect::At(cx - 9, cy - 12, 18, 18), kRed, kRed);
      p.Line({cx - 16, cy + 12}, {cx + 16, cy + 12}, kInk, 4);
      break;
    case kIconPlayCentre:
    case kIconPlay:
      PlayGlyph(p, cx + 2, cy, 20, kGreen);
      break;
    case kIconPauseRecording:
    case kIconPausePlayback:
      // Both pause codes use the same two bars, 6 wide with a gap of 6, and differ in colour
      // alone.
      p.FillRect(Rect::At(cx - 9, cy - 10, 6, 20), code == kIconPauseRecording ? kRed : kInk);
      p.FillRect(Rect::At(cx + 3, cy - 10, 6, 20), code == kIconPauseRecording ? kRed : kInk);
      break;
    case kIconStop:
      p.FillRect(Rect::At(cx - 9, cy - 9, 18, 18), kInk);
      break;
    case kIconRewind:
      // Size 16 with centres 16 apart makes the triangles meet without overlapping: columns cx -
      // 16 to cx - 1, then cx to cx + 15.
      BackGlyph(p, cx - 8, cy, 16, kInk);
      BackGlyph(p, cx + 8, cy, 16, kInk);
      break;
    case kIconFastForward:
      PlayGlyph(p, cx - 8, cy, 16, kInk);
      PlayGlyph(p, cx + 8, cy, 16, kInk);
      break;
    case kIconSkipToBeginning:
      p.FillRect(Rect::At(cx - 14, cy - 10, 4, 20), kInk);
      BackGlyph(p, cx + 2, cy, 20, kInk);
      break;
    case kIconVolumeUpSoftKey:
    case kIconVolumeUp:
      // Two pixels to the left, the speaker's cone ends at cx, which keeps it clear of the sign
      // that starts at cx + 8.
      Speaker(p, cx - 2, cy, kInk);
      p.Line({cx + 8, cy}, {cx + 18, cy}, kBlue, 3);
      p.Line({cx + 13, cy - 5}, {cx + 13, cy + 5}, kBlue, 3);
      break;
    case kIconVolumeDownSoftKey:
    case kIconVolumeDown:
      Speaker(p, cx - 2, cy, kInk);
      p.Line({cx + 8, cy}, {cx + 18, cy}, kBlue, 3);
      break;
    case kIconRecorderHome:  // the recorder's home
      p.Line({cx - 12, cy}, {cx, cy - 11}, kInk, 3);
      p.Line({cx, cy - 11}, {cx + 12, cy}, kInk, 3);
      p.FillRect(Rect::At(cx - 8, cy, 16, 11), kInk);
      break;
    case kIconHandheldHome:  // the handheld's home
      p.FrameRect(Rect::At(cx - 10, cy - 8, 20, 17), kInk, 2);
      p.Line({cx - 13, cy - 6}, {cx, cy - 14}, kInk, 2);
      p.Line({cx, cy - 14}, {cx + 13, cy - 6}, kInk, 2);
      break;
    case kIconDelete:
    case kIconDeleteSoftKey:
      p.Line({cx - 9, cy - 9}, {cx + 9, cy + 9}, kRed, 4);
      p.Line({cx - 9, cy + 9}, {cx + 9, cy - 9}, kRed, 4);
      break;
    case kIconOk:
      Label(p, u"OK", kInk);
      break;
    case kIconAlarmSoftKey:
    case kIconAlarm:  // alarm bell
      p.Ellipse(Rect::At(cx - 9, cy - 11, 18, 18), kInk, kInk);
      p.FillRect(Rect::At(cx - 11, cy + 2, 22, 5), kInk);
      p.Ellipse(Rect::At(cx - 3, cy + 6, 6, 6), kInk, kInk);
      break;
    case kIconMenu:
    case kIconMenuSoftKey:
      Label(p, u"Menu", kInk, 14);
      break;
    case kIconStart:
      Label(p, u"Start", kInk, 13);
      break;
    case kIconSystemSoftKey:
    case kIconSystem:
      Label(p, u"Sys", kInk, 15);
      break;
    case kIconEmail:
      Label(p, u"Mail", kInk, 14);
      break;
    case kIconBeam:
      Label(p, u"Beam", kInk, 13);
      break;
    case kIconFileInformation:
      Label(p, u"Info", kInk, 14);
      break;
    case kIconRename:
    case kIconRenameSoftKey:
      Label(p, u"Ren", kInk, 15);
      break;
    case kIconPhoneOnButton:
    case kIconPhone:
      Label(p, u"Call", kGreen, 14);
      break;
    case kIconPower:
      Label(p, u"End", kRed, 14);
      break;
    case kIconCalendar:
      Label(p, u"Cal", kInk, 15);
      break;
    case kIconMessaging:
      Label(p, u"Msg", kInk, 15);
      break;
    case kIconRecordStatusSoftKey:
    case kIconRecordStatus:
    case kIconPlaybackStatusSoftKey:
    case kIconPlaybackStatus:
      Label(p, u"i", kBlue, 20);
      break;
    case kIconButton1:
    case kIconButton2:
    case kIconButton3:
    case kIconButton4:
      // The digit comes from the code, so the four button codes must stay consecutive:
      // kIconButton3 lies 2 above kIconButton1, and '1' + 2 gives '3'.
      Label(p, std::u16string(1, static_cast<char16_t>(u'1' + (code - kIconButton1))), kInk, 18);
      break;
    case kIconScrollUp:
      // Twelve rows widen downwards, from a point at cy - 6 to 11 pixels each side of cx at cy +
      // 5.
      for (int i = 0; i < 12; ++i) p.Line({cx - i, cy - 6 + i}, {cx + i, cy - 6 + i}, kInk, 1);
      break;
    case kIconScrollDown:
      for (int i = 0; i < 12; ++i) p.Line({cx - i, cy + 6 - i}, {cx + i, cy + 6 - i}, kInk, 1);
      break;
    case kIconGoToRecordScreen:
    case kIconGoToRecPlusScreen:
      p.Ellipse(Rect::At(cx - 8, cy - 8, 16, 16), kRed, kRed);
      PlayGlyph(p, cx + 14, cy, 10, kInk);
      break;
    default:  // no function, the spare codes: a blank key
      break;
  }
}

Image DrawIcon(KeypadIcon code, bool pressed) {
  Image image = Image::Filled(kWidth, kHeight, kFace);
  PaintImage(image, [&](Painter& p) {
    // The face goes down before the glyph, since its fill would cover the symbol. Pressing changes
    // the fill colour and leaves the glyph as it is.
    p.RoundRect(Rect::At(1, 1, kWidth - 2, kHeight - 2), 10, kEdge, pressed ? kKeyPressed : kKey);
    Glyph(p, code);
  });
  return image;
}

}  // namespace

std::vector<KeypadIconEntry> DrawKeypadIcons() {
  std::vector<KeypadIconEntry> table;
  for (int n = kIconAlarmSoftKey; n <= kIconMessaging; ++n) {
    // Skips a gap in the numbering before the cast, so no entry carries a number that is not an
    // icon code. A code without a symbol of its own still gets an entry, with a blank key.
    if (!IsKeypadIconCode(n)) continue;
    const auto code = static_cast<KeypadIcon>(n);
    table.push_back({code, DrawIcon(code, false), DrawIcon(code, true)});
  }
  return table;
}

}  // namespace plx
