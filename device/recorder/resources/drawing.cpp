/*
 * Common ground for the bitmaps drawn in code: Draw makes an image and runs a paint callback on
 * it, and the other functions either serve inside such a callback or rework the finished image.
 */
#include "recorder/resources/drawing.h"

#include <algorithm>
#include <cmath>

namespace plx::art {

Image Draw(int width, int height, Color background, const std::function<void(Painter&)>& paint) {
  Image image = Image::Filled(width, height, background);
  PaintImage(image, paint);
  return image;
}

Image WithTransparent(Image image, Color key) {
  const std::uint32_t rgb = (std::uint32_t{key.r} << 16) | (std::uint32_t{key.g} << 8) | key.b;
  for (std::uint32_t& pixel : image.pixels) {
    // The top byte is ignored in the comparison, but the colour must match exactly; a pixel one
    // step off the key stays.
    if ((pixel & 0xFFFFFFu) == rgb) pixel = 0;
  }
  return image;
}

void FillTriangle(Painter& p, Point a, Point b, Point c, Color color) {
  const int top = std::min({a.y, b.y, c.y});
  const int bottom = std::max({a.y, b.y, c.y});
  const Point corners[3] = {a, b, c};
  // Fills row by row between the outermost edge crossings. For (5,0), (5,8), (12,4), row 2 meets
  // the edges at 5 and 8.5, so pixels 5 to 9 are painted.
  for (int y = top; y <= bottom; ++y) {
    double left = 1e9, right = -1e9;
    for (int i = 0; i < 3; ++i) {
      const Point u = corners[i];
      const Point v = corners[(i + 1) % 3];
      if ((y < std::min(u.y, v.y)) || (y > std::max(u.y, v.y))) continue;
      // A level edge gives both its ends; the interpolation below would divide by zero.
      if (u.y == v.y) {
        left = std::min<double>({left, double(u.x), double(v.x)});
        right = std::max<double>({right, double(u.x), double(v.x)});
        continue;
      }
      const double x = u.x + double(y - u.y) * (v.x - u.x) / double(v.y - u.y);
      left = std::min(left, x);
      right = std::max(right, x);
    }
    if (left <= right) {
      p.FillRect(Rect{int(std::lround(left)), y, int(std::lround(right)) + 1, y + 1}, color);
    }
  }
}

void CentredText(Painter& p, std::u16string_view text, const Rect& rect, int height, Color color,
                 bool bold) {
  Font font;
  font.face = u"DejaVu Sans";
  font.height = height;
  font.bold = bold;
  p.DrawText(text, rect, font, color, kTextCenter | kTextVCenter);
}

}  // namespace plx::art
