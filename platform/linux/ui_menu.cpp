#include "ui_impl.h"

namespace plx {

namespace {

template <class F>
bool ForEachCommand(std::vector<MenuItem>& items, int command, F f) {
  bool found = false;
  for (MenuItem& item : items) {
    if (!item.items.empty()) found = ForEachCommand(item.items, command, f) || found;
    if (item.command == command && !(item.flags & kMenuSeparator)) {
      f(item);
      found = true;
    }
  }
  return found;
}

const MenuItem* FindCommand(const std::vector<MenuItem>& items, int command) {
  for (const MenuItem& item : items) {
    if (item.command == command && !(item.flags & kMenuSeparator)) return &item;
    if (const MenuItem* inner = FindCommand(item.items, command)) return inner;
  }
  return nullptr;
}

}  // namespace

Menu Menu::SubMenu(int index) const {
  if (index < 0 || index >= static_cast<int>(items_.size())) return Menu();
  return Menu(items_[index].items);
}

bool Menu::CheckItem(int command, bool checked) {
  return ForEachCommand(items_, command, [checked](MenuItem& item) {
    item.flags = checked ? (item.flags | kMenuChecked) : (item.flags & ~kMenuChecked);
  });
}

bool Menu::EnableItem(int command, bool enabled) {
  return ForEachCommand(items_, command, [enabled](MenuItem& item) {
    item.flags = enabled ? (item.flags & ~kMenuGrayed) : (item.flags | kMenuGrayed);
  });
}

bool Menu::IsChecked(int command) const {
  const MenuItem* item = FindCommand(items_, command);
  return item && (item->flags & kMenuChecked);
}

bool Menu::IsEnabled(int command) const {
  const MenuItem* item = FindCommand(items_, command);
  return item && !(item->flags & kMenuGrayed);
}

void FillQMenu(QMenu* menu, const std::vector<MenuItem>& items) {
  for (const MenuItem& item : items) {
    if (item.flags & kMenuSeparator) {
      menu->addSeparator();
    } else if (!item.items.empty()) {
      QMenu* sub = menu->addMenu(ToQ(item.text));
      sub->setEnabled(!(item.flags & kMenuGrayed));
      FillQMenu(sub, item.items);
    } else {
      QAction* action = menu->addAction(ToQ(item.text));
      action->setData(item.command);
      action->setCheckable(item.flags & kMenuChecked);
      action->setChecked(item.flags & kMenuChecked);
      action->setEnabled(!(item.flags & kMenuGrayed));
    }
  }
}

}  // namespace plx
