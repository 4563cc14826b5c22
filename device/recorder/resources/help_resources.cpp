/*
 * Registers what the help and about screens show: dialogs, page strings and bitmaps. The bitmaps
 * come as functions that draw on request, built on the helpers in drawing.h. Boxes and the about
 * picture keep their white background, while the small inline pictures go through Glyph, which
 * cuts their background out. AddHelpResources ties the bitmap ids to these functions.
 */
#include "recorder/resources/help_resources.h"

#include "recorder/help/help_page_texts.h"
#include "recorder/help/help_screen_ids.h"
#include "recorder/help/help_screen_templates.h"
#include "recorder/resources/drawing.h"

namespace plx {
namespace {

using namespace help;

// No glyph may paint with this colour, since WithTransparent would cut those pixels out as well.
constexpr Color kKey = Rgb(255, 0, 255);  // left out of the small images

// A box of the bottom row: a rounded face with its word; pressed, white on blue.
Image BoxImage(std::u16string_view text, bool pressed) {
  return art::Draw(kBoxWidth, kBoxHeight, Rgb(255, 255, 255), [&](Painter& p) {
    const Color face = pressed ? art::kBlue : Rgb(226, 230, 238);
    p.RoundRect(Rect{0, 0, kBoxWidth, kBoxHeight}, 4, Rgb(120, 126, 140), face);
    art::CentredText(p, text, Rect{0, 0, kBoxWidth, kBoxHeight}, 12,
                     pressed ? Rgb(255, 255, 255) : art::kInk);
  });
}

// A small picture drawn on the page's white, its background left out.
Image Glyph(int width, int height, const std::function<void(Painter&)>& paint) {
  return art::WithTransparent(art::Draw(width, height, kKey, paint), kKey);
}

Image Triangle(int width, int height, bool up) {
  // The point sits in the middle of one edge row and the base fills the opposite one: at 12 x 6
  // pointing up, the point is (6, 0) and the base runs from (0, 5) to (11, 5).
  return Glyph(width, height, [=](Painter& p) {
    if (up)
      art::FillTriangle(p, {width / 2, 0}, {0, height - 1}, {width - 1, height - 1}, art::kInk);
    else
      art::FillTriangle(p, {width / 2, height - 1}, {0, 0}, {width - 1, 0}, art::kInk);
  });
}

Image Letter(int width, int height, std::u16string_view letter, Color color) {
  return Glyph(width, height, [=](Painter& p) {
    p.RoundRect(Rect{0, 0, width, height}, 2, Rgb(150, 156, 170), Rgb(226, 230, 238));
    // The text height follows the box, two pixels less: 12 in a box 14 high.
    art::CentredText(p, letter, Rect{0, 0, width, height}, height - 2, color);
  });
}

// The transport pictures, 17 x 9 unless said.
Image Record() {
  // The disc is 9 x 9 and leaves four columns free on both sides of the 17.
  return Glyph(17, 9, [](Painter& p) { p.Ellipse(Rect{4, 0, 13, 9}, art::kRed, art::kRed); });
}
Image Play() {
  return Glyph(17, 9, [](Painter& p) {
    art::FillTriangle(p, {5, 0}, {5, 8}, {12, 4}, art::kGreen);
  });
}
Image Append() {
  // A record disc on the left and a plus sign on the right, its bars crossing at (13, 4).
  return Glyph(17, 9, [](Painter& p) {
    p.Ellipse(Rect{0, 0, 9, 9}, art::kRed, art::kRed);
    p.FillRect(Rect{11, 4, 17, 5}, art::kInk);
    p.FillRect(Rect{13, 2, 14, 7}, art::kInk);
  });
}
Image Pause() {
  return Glyph(17, 9, [](Painter& p) {
    p.FillRect(Rect{5, 0, 8, 9}, art::kInk);
    p.FillRect(Rect{10, 0, 13, 9}, art::kInk);
  });
}
Image Stop() {
  return Glyph(17, 9, [](Painter& p) { p.FillRect(Rect{4, 0, 13, 9}, art::kInk); });
}
Image Rewind() {
  // Two triangles in a row; the tip of the right one touches the base of the left one at x = 8.
  return Glyph(17, 9, [](Painter& p) {
    art::FillTriangle(p, {8, 0}, {8, 8}, {1, 4}, art::kBlue);
    art::FillTriangle(p, {15, 0}, {15, 8}, {8, 4}, art::kBlue);
  });
}
Image Forward() {
  return Glyph(17, 9, [](Painter& p) {
    art::FillTriangle(p, {1, 0}, {1, 8}, {8, 4}, art::kBlue);
    art::FillTriangle(p, {8, 0}, {8, 8}, {15, 4}, art::kBlue);
  });
}
Image Overwrite() {
  return Glyph(11, 9, [](Painter& p) {
    // With std::nullopt the ring has no fill, so the key colour inside it is cut out and the page
    // shows through.
    p.Ellipse(Rect{1, 0, 10, 9}, art::kRed, std::nullopt);
    p.Line({2, 8}, {9, 1}, art::kRed, 2);
  });
}
Image Home() {
  return Glyph(17, 9, [](Painter& p) {
    art::FillTriangle(p, {8, 0}, {3, 4}, {13, 4}, art::kInk);
    p.FillRect(Rect{4, 4, 13, 9}, art::kInk);
    // The door is painted white rather than left out, so it stays white on any background.
    p.FillRect(Rect{7, 6, 10, 9}, Rgb(255, 255, 255));
  });
}
Image Alarm() {
  // The hands meet at (8, 6), the middle of the face; the two slanted strokes at the top corners
  // are the bells.
  return Glyph(16, 12, [](Painter& p) {
    p.Ellipse(Rect{3, 1, 13, 11}, art::kInk, Rgb(255, 220, 90));
    p.Line({8, 3}, {8, 6}, art::kInk);
    p.Line({8, 6}, {10, 8}, art::kInk);
    p.Line({1, 3}, {3, 1}, art::kInk, 2);
    p.Line({13, 1}, {15, 3}, art::kInk, 2);
  });
}
Image RecPlusScreen() {
  return Glyph(21, 13, [](Painter& p) {
    p.RoundRect(Rect{0, 0, 21, 13}, 2, art::kInk, Rgb(226, 230, 238));
    p.Ellipse(Rect{3, 3, 10, 10}, art::kRed, art::kRed);
    p.FillRect(Rect{12, 6, 19, 7}, art::kInk);
    p.FillRect(Rect{15, 3, 16, 10}, art::kInk);
  });
}
Image MenuMode() {
  return Glyph(16, 14, [](Painter& p) {
    p.RoundRect(Rect{0, 0, 16, 14}, 2, Rgb(150, 156, 170), Rgb(226, 230, 238));
    // Bars two rows high with one free row between them: rows 3-4, 6-7 and 9-10.
    for (int y : {3, 6, 9}) p.FillRect(Rect{3, y, 13, y + 2}, art::kInk);
  });
}

// The about screen's picture on square screens: the name over a sound wave.
Image AboutPicture() {
  return art::Draw(263, 220, Rgb(255, 255, 255), [](Painter& p) {
    const int mid = 130;
    for (int i = 0; i < 44; ++i) {
      const int x = 21 + i * 5;
      // i * 7 % 11 runs through 0 to 10 in a scattered order and repeats after 11 bars, which
      // gives an uneven wave without a table. The half height goes from 4 (i = 0) to 44 (i = 3),
      // so the bars stay within 86 to 174, between the name above and the line of text below.
      const int amplitude = 44 * (1 + (i * 7 % 11)) / 11;
      p.FillRect(Rect{x, mid - amplitude, x + 3, mid + amplitude}, Rgb(200, 214, 240));
    }
    p.DrawText(u"Parlivox", Rect{0, 24, 263, 76}, Font{u"DejaVu Sans", 40, true}, art::kBlue,
               kTextCenter | kTextVCenter);
    p.Ellipse(Rect{118, mid - 14, 146, mid + 14}, art::kRed, art::kRed);
    art::CentredText(p, u"Dictation for your handheld", Rect{0, 192, 263, 212}, 12, art::kInk,
                     false);
  });
}

}  // namespace

void AddHelpResources(Resources& resources, const DeviceInfo& screen) {
  // The entries are moved out of the returned list, so it must be one that nobody reads
  // afterwards. The same holds for the strings below.
  for (DialogTemplate& dialog : HelpDialogTemplates(screen))
    resources.dialogs.push_back(std::move(dialog));
  for (StringResource& text : HelpPageStrings()) resources.strings.push_back(std::move(text));
  // Stores the function that draws a bitmap under its id; nothing is drawn while the resources are
  // being added.
  auto add = [&](int id, std::function<Image()> make) {
    resources.bitmaps.push_back({id, std::move(make)});
  };
  add(kDoneBitmap, [] { return BoxImage(u"Done", false); });
  add(kDonePressedBitmap, [] { return BoxImage(u"Done", true); });
  add(kBackBitmap, [] { return BoxImage(u"< Back", false); });
  add(kBackPressedBitmap, [] { return BoxImage(u"< Back", true); });
  add(kNextBitmap, [] { return BoxImage(u"Next >", false); });
  add(kNextPressedBitmap, [] { return BoxImage(u"Next >", true); });
  // The single Done box looks like the other one but has ids of its own, so either can change
  // alone.
  add(kSingleDoneBitmap, [] { return BoxImage(u"Done", false); });
  add(kSingleDonePressedBitmap, [] { return BoxImage(u"Done", true); });
  add(kAboutBitmap, AboutPicture);
  // The pages' inline images (643, the delete icon, is the keypad's).
  add(692, MenuMode);
  add(693, [] { return Letter(17, 14, u"?", art::kGreen); });
  add(694, [] { return Letter(15, 12, u"i", art::kBlue); });
  // Both arrows come from one function; only the flag for the direction differs.
  add(210, [] { return Triangle(12, 6, true); });
  add(658, [] { return Triangle(12, 6, false); });
  add(683, Record);
  add(682, Play);
  add(684, Append);
  add(689, Pause);
  add(686, Stop);
  add(685, Rewind);
  add(680, Forward);
  add(690, Overwrite);
  add(681, Home);
  add(691, Alarm);
  add(695, RecPlusScreen);
}

}  // namespace plx
