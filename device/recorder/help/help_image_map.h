// The inline images of the help pages, loaded from the program's bitmaps when the help
// screen opens and kept while it is open: name -> image at the size the pages give it.
// User-interface thread.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/ui.h"

namespace plx {

class HelpImageMap {
 public:
  // Every image of HelpImages(); one whose bitmap is missing is left out.
  void Load(const Ui& ui);
  // By the exact name a page gives; null when the map has none ("Alarm", say).
  const Image* Find(std::u16string_view name) const;
  std::size_t size() const { return images_.size(); }

 private:
  std::map<std::u16string, Image, std::less<>> images_;
};

}  // namespace plx
