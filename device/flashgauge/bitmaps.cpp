/*
 * Paints the banner and the icon at fixed pixel positions, both starting from a filled image and
 * sharing one card-drawing helper. Later shapes cover earlier ones, so the order of the calls
 * matters.
 */
#include "flashgauge/bitmaps.h"

namespace plx::flashgauge {
namespace {

// A memory card with its cut corner and contacts, in the box at x, y.
void DrawCard(Painter& p, const Rect& box, Color body, Color cut) {
  // Sizes follow from the box width in whole pixels, so the same card serves the banner (42 wide)
  // and the icon (22 wide).
  const int w = box.Width();
  p.RoundRect(box, w / 10, body, body);
  const int corner = w / 3;
  p.Line(Point{box.right - corner - 2, box.top - 2}, Point{box.right + 2, box.top + corner + 2},
         cut, w / 5);
  const int contacts = 4;
  const int pitch = (w - corner) / contacts;
  for (int i = 0; i < contacts; ++i)
    p.FillRect(Rect::At(box.left + w / 8 + i * pitch, box.top + w / 10, pitch / 2, w / 4),
               Rgb(222, 184, 70));
}

}  // namespace

Image DrawBanner() {
  Image image = Image::Filled(240, 80, kBannerBackground);
  PaintImage(image, [](Painter& p) {
    p.FillRect(Rect::At(0, 72, 240, 8), Rgb(28, 86, 160));
    DrawCard(p, Rect::At(20, 12, 42, 54), Rgb(232, 236, 242), kBannerBackground);
    p.FillRect(Rect::At(25, 36, 32, 24), Rgb(40, 120, 200));
    p.DrawText(u"SD", Rect::At(25, 36, 32, 24), Font{u"Arial", 14, true}, Rgb(255, 255, 255),
               kTextCenter | kTextVCenter);
    p.DrawText(u"Flashgauge", Rect::At(80, 6, 156, 22), Font{u"Arial", 17, true},
               Rgb(255, 255, 255), kTextLeft | kTextVCenter);
    // The speed gauge: bars rising from green to orange.
    const int bars = 10;
    // Heights run from 6 to 33 on a common base at y 66, so the tallest bar starts at 33, below
    // the title. Red climbs from 70 to 232 and green falls from 200 to 128, which both fit a byte.
    for (int i = 0; i < bars; ++i) {
      const int height = 6 + i * 3;
      const Color color =
          Rgb(static_cast<std::uint8_t>(70 + i * 18), static_cast<std::uint8_t>(200 - i * 8), 60);
      p.FillRect(Rect::At(82 + i * 15, 66 - height, 10, height), color);
    }
  });
  return image;
}

Image DrawIcon() {
  Image image = Image::Filled(32, 32, Rgb(255, 255, 255));
  PaintImage(image, [](Painter& p) {
    DrawCard(p, Rect::At(5, 2, 22, 28), Rgb(40, 110, 190), Rgb(255, 255, 255));
    p.Ellipse(Rect::At(9, 14, 14, 14), Rgb(255, 255, 255), Rgb(255, 255, 255));
    p.Line(Point{16, 21}, Point{21, 16}, Rgb(210, 40, 40), 2);
  });
  return image;
}

}  // namespace plx::flashgauge
