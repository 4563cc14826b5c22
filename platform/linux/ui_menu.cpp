#include <QFontInfo>
#include <QFontMetrics>
#include <algorithm>

#include "ui_impl.h"

namespace plx {

namespace {

constexpr char kFullTextProperty[] = "plxFullText";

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

QString MenuItemText(const QAction& action) {
  const QVariant full = action.property(kFullTextProperty);
  return full.isValid() ? full.toString() : action.text();
}

int FitPopupMenu(QMenu& menu, QSize screen) {
  // A menu larger than the screen is set in a smaller font until it fits; one that is
  // still too tall shows the items that fit and a last item "More..." for the others.
  constexpr int kSmallestFontPixels = 8;
  QSize size = menu.sizeHint();
  QFont font = menu.font();
  int pixels = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
  while ((size.width() > screen.width() || size.height() > screen.height()) &&
         pixels > kSmallestFontPixels) {
    font.setPixelSize(--pixels);
    menu.setFont(font);
    size = menu.sizeHint();
  }
  if (size.width() > screen.width()) {
    // Still too wide: the texts end in an ellipsis, and keep their full text for the
    // script driver.
    const QFontMetrics metrics(font);
    int widest = 0;
    for (QAction* action : menu.actions())
      widest = std::max(widest, metrics.horizontalAdvance(action->text()));
    const int room = std::max(1, widest - (size.width() - screen.width()));
    for (QAction* action : menu.actions()) {
      if (action->isSeparator() || metrics.horizontalAdvance(action->text()) <= room) continue;
      action->setProperty(kFullTextProperty, action->text());
      action->setText(metrics.elidedText(action->text(), Qt::ElideRight, room));
    }
    size = menu.sizeHint();
  }
  const int count = static_cast<int>(menu.actions().size());
  if (size.height() <= screen.height()) return count;
  QAction* more = menu.addAction(QStringLiteral("More..."));
  more->setData(kMenuMoreCommand);
  QList<QAction*> actions = menu.actions();
  int kept = count;
  while (kept > 1 && menu.sizeHint().height() > screen.height()) menu.removeAction(actions[--kept]);
  return kept;
}

QPoint PlacePopupMenu(const QMenu& menu, QPoint at, QSize screen) {
  const QSize size = menu.sizeHint();
  QPoint place = at;
  // Off the right edge: the menu ends at the screen's right edge.
  if (place.x() + size.width() > screen.width()) place.setX(screen.width() - size.width());
  // Off the bottom: the menu opens upwards from the point when it fits there, else it ends
  // at the screen's bottom edge.
  if (place.y() + size.height() > screen.height()) {
    place.setY(at.y() - size.height() >= 0 ? at.y() - size.height()
                                           : screen.height() - size.height());
  }
  place.setX(std::max(0, place.x()));
  place.setY(std::max(0, place.y()));
  return place;
}

}  // namespace plx
