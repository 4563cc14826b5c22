#include "recorder/help/help_image_map.h"

#include "recorder/help/help_pages.h"

namespace plx {

void HelpImageMap::Load(const Ui& ui) {
  images_.clear();
  for (const HelpImage& entry : HelpImages()) {
    Image bitmap = ui.LoadBitmap(entry.bitmap);
    if (bitmap.empty()) continue;
    // A bitmap the keypad shares (the delete icon) is drawn at its own size: the page
    // shows it at the size of the table.
    if (bitmap.width != entry.width || bitmap.height != entry.height) {
      Image fitted = Image::Filled(entry.width, entry.height, Rgb(255, 255, 255));
      PaintImage(fitted, [&](Painter& p) {
        p.DrawImage(bitmap, Rect::At(0, 0, entry.width, entry.height));
      });
      bitmap = std::move(fitted);
    }
    images_.emplace(std::u16string(entry.name), std::move(bitmap));
  }
}

const Image* HelpImageMap::Find(std::u16string_view name) const {
  auto it = images_.find(name);
  return it == images_.end() ? nullptr : &it->second;
}

}  // namespace plx
