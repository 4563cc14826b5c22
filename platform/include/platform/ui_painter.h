// Colours, fonts and images, and the painter that draws on windows, owner-drawn controls
// and images.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui_geometry.h"

namespace plx {

struct Color {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  friend bool operator==(const Color&, const Color&) = default;
};
constexpr Color Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return Color{r, g, b}; }

// height is in pixels (a character cell), as the handheld's LOGFONT gives it.
struct Font {
  std::u16string face = u"Tahoma";
  int height = 12;
  bool bold = false;
  bool underline = false;
  bool italic = false;
};
// A size in points on the handheld's 96-dot-per-inch screen, in pixels (7 points: 9).
constexpr int PointsToPixels(int points) { return (points * 96 + 36) / 72; }

// A bitmap held in memory: width x height pixels, row by row, 0xAARRGGBB.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  static Image Filled(int width, int height, Color color);
  bool empty() const { return width <= 0 || height <= 0; }
  Color At(int x, int y) const {
    std::uint32_t p = pixels[static_cast<std::size_t>(y) * width + x];
    return Color{static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                 static_cast<std::uint8_t>(p)};
  }
};

// Decodes a PNG (or any format the platform reads); an empty image on failure.
Image DecodeImage(const std::vector<std::uint8_t>& bytes);
Image LoadImageFile(const std::string& hostPath);
// Writes a PNG; false when the file cannot be written.
bool SaveImagePng(const Image& image, const std::string& hostPath);

// ---------------------------------------------------------------------------------------
// Painting

// Text placement flags for Painter::DrawText, combined with |.
inline constexpr unsigned kTextLeft = 0x00;
inline constexpr unsigned kTextCenter = 0x01;
inline constexpr unsigned kTextRight = 0x02;
inline constexpr unsigned kTextTop = 0x00;
inline constexpr unsigned kTextVCenter = 0x04;
inline constexpr unsigned kTextBottom = 0x08;
inline constexpr unsigned kTextWordBreak = 0x10;
inline constexpr unsigned kTextEllipsis = 0x20;

// A device context: draws on a window, an owner-drawn control or an Image. Coordinates
// are those of what is painted. Valid only during the call that hands it out.
class Painter {
 public:
  virtual ~Painter() = default;
  // The size of what is painted.
  virtual Size size() const = 0;
  virtual void Line(Point from, Point to, Color color, int width = 1) = 0;
  // The outline of rect, drawn inside it.
  virtual void FrameRect(const Rect& rect, Color color, int width = 1) = 0;
  virtual void FillRect(const Rect& rect, Color color) = 0;
  // A rectangle with rounded corners of the given radius; fill is optional.
  virtual void RoundRect(const Rect& rect, int radius, Color frame,
                         std::optional<Color> fill = std::nullopt) = 0;
  virtual void Ellipse(const Rect& rect, Color frame, std::optional<Color> fill) = 0;
  // The whole image stretched into dest.
  virtual void DrawImage(const Image& image, const Rect& dest) = 0;
  // The part source of the image stretched into dest.
  virtual void DrawImagePart(const Image& image, const Rect& source, const Rect& dest) = 0;
  // As DrawImage; pixels of the colour transparent are left out.
  virtual void DrawImageTransparent(const Image& image, const Rect& dest, Color transparent) = 0;
  // Text inside rect with the kText* flags; clipped to rect.
  virtual void DrawText(std::u16string_view text, const Rect& rect, const Font& font, Color color,
                        unsigned flags = kTextLeft | kTextTop) = 0;
  virtual Size MeasureText(std::u16string_view text, const Font& font) = 0;
};

// Paints on an image of its own size (bitmaps drawn in code).
void PaintImage(Image& image, const std::function<void(Painter&)>& paint);

}  // namespace plx
