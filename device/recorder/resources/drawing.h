// Small drawing helpers for the bitmaps the recorder draws in code.
#pragma once

#include <functional>
#include <string_view>

#include "platform/ui_geometry.h"
#include "platform/ui_painter.h"

namespace plx::art {

// A new image of that size, filled with background and painted by paint.
Image Draw(int width, int height, Color background, const std::function<void(Painter&)>& paint);

// Pixels of colour key become fully transparent.
Image WithTransparent(Image image, Color key);
// A filled triangle by its three corners.
void FillTriangle(Painter& p, Point a, Point b, Point c, Color color);
// Text centred in rect in a bold face of that height.
void CentredText(Painter& p, std::u16string_view text, const Rect& rect, int height, Color color,
                 bool bold = true);

inline constexpr Color kInk = Rgb(32, 32, 40);
inline constexpr Color kPaper = Rgb(236, 238, 242);
inline constexpr Color kRed = Rgb(214, 30, 30);
inline constexpr Color kBlue = Rgb(30, 80, 200);
inline constexpr Color kGreen = Rgb(30, 150, 60);
inline constexpr Color kBody = Rgb(58, 62, 72);
inline constexpr Color kBodyLight = Rgb(96, 102, 116);

}  // namespace plx::art
