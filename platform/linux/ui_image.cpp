/*
 * Carries fonts, pixels and text flags over to Qt and back, and carries out the drawing calls on a
 * QPainter. An Image crosses by copy in either direction, as 32-bit ARGB rows, so neither side
 * sees later changes to the other. Loading, saving and painting into an Image all go through that
 * one pair of conversions, where an empty Image and a null QImage stand for each other; failure to
 * decode therefore comes out as an empty Image. Drawing calls that change the pen, brush, font or
 * clip restore the painter before they return.
 */
#include <QBuffer>
#include <QFontMetrics>
#include <QImageReader>

#include "ui_qt.h"

namespace plx {

QFont ToQ(const Font& font) {
  QFont f(ToQ(font.face));
  // QFont refuses a pixel size of zero or less, so such heights become 12 pixels.
  f.setPixelSize(font.height > 0 ? font.height : 12);
  f.setBold(font.bold);
  f.setUnderline(font.underline);
  f.setItalic(font.italic);
  return f;
}

QImage ToQ(const Image& image) {
  if (image.empty()) return QImage();
  QImage q(image.width, image.height, QImage::Format_ARGB32);
  for (int y = 0; y < image.height; ++y) {
    // Format_ARGB32 holds a pixel as one 0xAARRGGBB word, so a row can be copied as it is. Going
    // through scanLine leaves the row stride to Qt.
    auto* line = reinterpret_cast<std::uint32_t*>(q.scanLine(y));
    std::copy_n(image.pixels.data() + static_cast<std::size_t>(y) * image.width, image.width, line);
  }
  return q;
}

Image FromQ(const QImage& source) {
  Image image;
  if (source.isNull()) return image;
  // The source may have any format, palette or 16-bit for example; after this a row is width
  // 32-bit words, as the copy below needs.
  QImage q = source.convertToFormat(QImage::Format_ARGB32);
  image.width = q.width();
  image.height = q.height();
  image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
  for (int y = 0; y < image.height; ++y) {
    auto* line = reinterpret_cast<const std::uint32_t*>(q.constScanLine(y));
    std::copy_n(line, image.width, image.pixels.data() + static_cast<std::size_t>(y) * image.width);
  }
  return image;
}

Image Image::Filled(int width, int height, Color color) {
  Image image;
  image.width = width;
  image.height = height;
  // Alpha is set to full: red 255, green 128, blue 0 gives 0xFFFF8000.
  std::uint32_t p = 0xFF000000u | (color.r << 16) | (color.g << 8) | color.b;
  image.pixels.assign(static_cast<std::size_t>(width) * height, p);
  return image;
}

Image DecodeImage(const std::vector<std::uint8_t>& bytes) {
  QImage q;
  // Qt finds the format from the data itself. When it can't decode them q stays null, and the
  // result is an empty Image.
  q.loadFromData(bytes.data(), static_cast<int>(bytes.size()));
  return FromQ(q);
}

Image LoadImageFile(const std::string& hostPath) {
  return FromQ(QImage(QString::fromStdString(hostPath)));
}

bool SaveImagePng(const Image& image, const std::string& hostPath) {
  // The format is named, so the file is a PNG whatever its extension. An empty image becomes a
  // null QImage, for which save returns false.
  return ToQ(image).save(QString::fromStdString(hostPath), "PNG");
}

// Draws on a QImage copy and then replaces the whole image with the result. For an empty image the
// callback isn't called.
void PaintImage(Image& image, const std::function<void(Painter&)>& paint) {
  QImage q = ToQ(image);
  if (q.isNull()) return;
  {
    // The inner block ends the QPainter before q is read back; a painter must be finished with its
    // image first.
    QPainter p(&q);
    QtPainter painter(p, Size{image.width, image.height});
    paint(painter);
  }
  image = FromQ(q);
}

// Centre wins over right, and vertical centre over bottom, when both are given; with no flags the
// text goes left and top.
int TextFlagsToQ(unsigned flags) {
  int q = 0;
  if (flags & kTextCenter)
    q |= Qt::AlignHCenter;
  else if (flags & kTextRight)
    q |= Qt::AlignRight;
  else
    q |= Qt::AlignLeft;
  if (flags & kTextVCenter)
    q |= Qt::AlignVCenter;
  else if (flags & kTextBottom)
    q |= Qt::AlignBottom;
  else
    q |= Qt::AlignTop;
  if (flags & kTextWordBreak) q |= Qt::TextWordWrap;
  return q;
}

void QtPainter::Line(Point from, Point to, Color color, int width) {
  p_.save();
  // A flat cap stops the line at its end points; QPen's default square cap would lengthen it by
  // half the width at both ends.
  p_.setPen(QPen(ToQ(color), width, Qt::SolidLine, Qt::FlatCap));
  p_.drawLine(from.x, from.y, to.x, to.y);
  p_.restore();
}

void QtPainter::FrameRect(const Rect& rect, Color color, int width) {
  // Draws one-pixel rings inwards and stops once a ring would have no area: a 5 by 5 rect with
  // width 10 gets rings of 5, 3 and 1 pixels and is then full.
  for (int i = 0; i < width && i * 2 < rect.Width() && i * 2 < rect.Height(); ++i) {
    QRect r(rect.left + i, rect.top + i, rect.Width() - 2 * i, rect.Height() - 2 * i);
    p_.fillRect(QRect(r.left(), r.top(), r.width(), 1), ToQ(color));
    p_.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), ToQ(color));
    p_.fillRect(QRect(r.left(), r.top(), 1, r.height()), ToQ(color));
    p_.fillRect(QRect(r.right(), r.top(), 1, r.height()), ToQ(color));
  }
}

void QtPainter::FillRect(const Rect& rect, Color color) { p_.fillRect(ToQ(rect), ToQ(color)); }

void QtPainter::RoundRect(const Rect& rect, int radius, Color frame, std::optional<Color> fill) {
  p_.save();
  p_.setRenderHint(QPainter::Antialiasing, true);
  p_.setPen(QPen(ToQ(frame), 1));
  p_.setBrush(fill ? QBrush(ToQ(*fill)) : QBrush(Qt::NoBrush));
  // A one-pixel pen is centred on its path, so the path runs through pixel middles: for a 10-pixel
  // width at left 0 it goes from 0.5 to 9.5, and the frame covers pixels 0 to 9 sharply.
  p_.drawRoundedRect(QRectF(rect.left + 0.5, rect.top + 0.5, rect.Width() - 1, rect.Height() - 1),
                     radius, radius);
  p_.restore();
}

void QtPainter::Ellipse(const Rect& rect, Color frame, std::optional<Color> fill) {
  p_.save();
  p_.setRenderHint(QPainter::Antialiasing, true);
  p_.setPen(QPen(ToQ(frame), 1));
  // Without a fill the inside keeps what was painted there before.
  p_.setBrush(fill ? QBrush(ToQ(*fill)) : QBrush(Qt::NoBrush));
  p_.drawEllipse(QRectF(rect.left + 0.5, rect.top + 0.5, rect.Width() - 1, rect.Height() - 1));
  p_.restore();
}

void QtPainter::DrawImage(const Image& image, const Rect& dest) {
  if (image.empty()) return;
  p_.drawImage(ToQ(dest), ToQ(image));
}

void QtPainter::DrawImagePart(const Image& image, const Rect& source, const Rect& dest) {
  if (image.empty()) return;
  p_.drawImage(ToQ(dest), ToQ(image), ToQ(source));
}

// Clears the matching pixels in a converted copy, so the caller's image keeps them, then scales
// the copy to dest.
void QtPainter::DrawImageTransparent(const Image& image, const Rect& dest, Color transparent) {
  if (image.empty()) return;
  QImage q = ToQ(image);
  // qRgb sets alpha to 255; the masks below drop alpha from both sides, so a pixel matches by its
  // colour alone.
  const QRgb key = qRgb(transparent.r, transparent.g, transparent.b);
  for (int y = 0; y < q.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(q.scanLine(y));
    for (int x = 0; x < q.width(); ++x)
      if ((line[x] & 0xFFFFFF) == (key & 0xFFFFFF)) line[x] = 0;
  }
  p_.drawImage(ToQ(dest), q);
}

void QtPainter::DrawText(std::u16string_view text, const Rect& rect, const Font& font, Color color,
                         unsigned flags) {
  p_.save();
  p_.setFont(ToQ(font));
  p_.setPen(ToQ(color));
  // Intersecting keeps a clip already set on the painter; text is cut at the smaller of the two
  // areas.
  p_.setClipRect(ToQ(rect), Qt::IntersectClip);
  QString s = ToQ(text);
  if (flags & kTextEllipsis)
    s = QFontMetrics(p_.font()).elidedText(s, Qt::ElideRight, rect.Width());
  p_.drawText(ToQ(rect), TextFlagsToQ(flags), s);
  p_.restore();
}

Size QtPainter::MeasureText(std::u16string_view text, const Font& font) {
  QFontMetrics m(ToQ(font));
  // Flags of 0 mean line breaks in the text count but nothing is wrapped, so the width is that of
  // the longest line.
  QSize s = m.size(0, ToQ(text));
  return Size{s.width(), s.height()};
}

}  // namespace plx
