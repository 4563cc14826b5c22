// Conversions between the window layer's plain types and Qt's, and the Painter on a
// QPainter. Private to platform/linux.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>

#include "platform/ui.h"

namespace plx {

// QChar and char16_t are both 16 bits wide, so the units are copied without conversion. The length
// is passed along, so the view needs no terminating zero.
inline QString ToQ(std::u16string_view s) {
  return QString(reinterpret_cast<const QChar*>(s.data()), static_cast<qsizetype>(s.size()));
}
inline std::u16string FromQ(const QString& s) {
  return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()),
                        static_cast<std::size_t>(s.size()));
}
// Goes by width and height because QRect counts its right edge as left + width - 1; corner
// coordinates would be easy to get one pixel off.
inline QRect ToQ(const Rect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }
inline Rect FromQ(const QRect& r) { return Rect::At(r.x(), r.y(), r.width(), r.height()); }
inline QColor ToQ(Color c) { return QColor(c.r, c.g, c.b); }
QFont ToQ(const Font& font);
QImage ToQ(const Image& image);
Image FromQ(const QImage& image);

// Flags of DrawText as Qt alignment and text flags.
int TextFlagsToQ(unsigned flags);

// Lives only for a paint call or the like: it borrows the QPainter, which must outlive it and be
// active while it draws.
class QtPainter : public Painter {
 public:
  // The size is what the caller states and isn't read from the painter's device, so the two must
  // agree.
  QtPainter(QPainter& painter, Size size) : p_(painter), size_(size) {}
  Size size() const override { return size_; }
  void Line(Point from, Point to, Color color, int width) override;
  void FrameRect(const Rect& rect, Color color, int width) override;
  void FillRect(const Rect& rect, Color color) override;
  void RoundRect(const Rect& rect, int radius, Color frame, std::optional<Color> fill) override;
  void Ellipse(const Rect& rect, Color frame, std::optional<Color> fill) override;
  void DrawImage(const Image& image, const Rect& dest) override;
  void DrawImagePart(const Image& image, const Rect& source, const Rect& dest) override;
  void DrawImageTransparent(const Image& image, const Rect& dest, Color transparent) override;
  void DrawText(std::u16string_view text, const Rect& rect, const Font& font, Color color,
                unsigned flags) override;
  Size MeasureText(std::u16string_view text, const Font& font) override;

 private:
  // Not owned; its state is shared with whoever else draws on it.
  QPainter& p_;
  Size size_;
};

}  // namespace plx
