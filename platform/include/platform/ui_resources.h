// A program's resource tables (strings, dialog templates, menus, bitmaps) and the menu in
// use that a menu resource gives.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui_controls.h"
#include "platform/ui_geometry.h"
#include "platform/ui_painter.h"

namespace plx {

struct ControlTemplate {
  ControlKind kind = ControlKind::kLabel;
  int id = 0;
  std::u16string text;
  Rect rect;  // client pixels
  unsigned style = 0;
};

// Dialog styles, combined with |.
inline constexpr unsigned kDialogTitleOk = 0x01;       // the top bar shows OK (command 1)
inline constexpr unsigned kDialogNoFullScreen = 0x02;  // placed at its own size, centred

struct DialogTemplate {
  int id = 0;
  std::u16string caption;
  int width = 0;   // 0: the screen's width
  int height = 0;  // 0: the screen's height below the top bar
  std::vector<ControlTemplate> controls;
  Font font;
  unsigned style = 0;
};

// Menu item flags, combined with |.
inline constexpr unsigned kMenuSeparator = 0x01;
inline constexpr unsigned kMenuChecked = 0x02;
inline constexpr unsigned kMenuGrayed = 0x04;

// An item with items of its own is a popup.
struct MenuItem {
  std::u16string text;
  int command = 0;
  unsigned flags = 0;
  std::vector<MenuItem> items;
};

struct MenuTemplate {
  int id = 0;
  std::vector<MenuItem> items;
};

struct StringResource {
  int id = 0;
  std::u16string text;
};

struct BitmapResource {
  int id = 0;
  std::function<Image()> make;  // draws the bitmap or decodes it from bytes
};

// One program's resources. The program keeps them alive while its windows exist.
struct Resources {
  std::u16string programName;
  std::vector<StringResource> strings;
  std::vector<DialogTemplate> dialogs;
  std::vector<MenuTemplate> menus;
  std::vector<BitmapResource> bitmaps;
};

// A menu in use: a copy of a menu resource whose items can be checked and greyed.
class Menu {
 public:
  Menu() = default;
  explicit Menu(std::vector<MenuItem> items) : items_(std::move(items)) {}
  bool empty() const { return items_.empty(); }
  const std::vector<MenuItem>& items() const { return items_; }
  // The popup at a top-level position (an empty menu when there is none).
  Menu SubMenu(int index) const;
  // Change every item with that command; false when there is none.
  bool CheckItem(int command, bool checked);
  bool EnableItem(int command, bool enabled);
  bool IsChecked(int command) const;
  bool IsEnabled(int command) const;

 private:
  std::vector<MenuItem> items_;
};

}  // namespace plx
