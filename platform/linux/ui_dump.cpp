// The script driver's dump of the active window.
#include <QAction>
#include <QApplication>
#include <QMenu>

#include "platform/text.h"
#include "ui_impl.h"
#include "ui_screen.h"

namespace plx {

std::string DumpQuoted(const std::u16string& text);

namespace {

void DumpMenu(QWidget* screen, QMenu* menu, std::string& out) {
  const QPoint at = menu->mapToGlobal(QPoint(0, 0)) - screen->mapToGlobal(QPoint(0, 0));
  out += "  popup " + std::to_string(at.x()) + " " + std::to_string(at.y()) + " " +
         std::to_string(menu->width()) + " " + std::to_string(menu->height()) + "\n";
  for (QAction* action : menu->actions()) {
    if (action->isSeparator()) {
      out += "  menu separator\n";
      continue;
    }
    out += "  menu " + std::to_string(action->data().toInt()) + " " +
           DumpQuoted(FromQ(MenuItemText(*action))) +
           (action->isEnabled() ? " enabled" : " disabled") +
           (action->isChecked() ? " checked" : " unchecked") +
           (menu->activeAction() == action ? " current" : "") + "\n";
  }
}

const char* LedName(LedMode mode) {
  switch (mode) {
    case LedMode::kOn:
      return "on";
    case LedMode::kBlink:
      return "blink";
    default:
      return "off";
  }
}

}  // namespace

// window "TITLE" class CLASS dialog ID
//   ID KIND "TEXT" shown|hidden enabled|disabled checked|unchecked [focus] [name "NAME"]
//     row N "CELL" "CELL" [selected]      (list views)
//     item N "TEXT"                       (drop-down lists)
//   popup X Y WIDTH HEIGHT                   (an open popup menu, in screen pixels)
//   menu COMMAND "TEXT" enabled|disabled checked|unchecked [current]   (its items)
// panel up|down                              (the input panel)
// led N off|on|blink                         (each of the device's LEDs)
// end
std::string DumpWindow(Ui::Impl& ui, Window* window) {
  std::string out;
  if (!window) {
    out += "window none\n";
  } else {
    Window::Impl* w = window->impl();
    out += "window " + DumpQuoted(w->title) + " class " + N(w->className);
    if (w->isDialog) out += " dialog " + std::to_string(w->dialogId);
    out += "\n";
    for (int id : w->order) {
      ControlBase* c = w->Find(id);
      if (!c) continue;
      Control& control = c->control();
      out += "  " + std::to_string(id) + " " + ControlKindName(control.kind()) + " " +
             DumpQuoted(control.Text()) + (control.IsShown() ? " shown" : " hidden") +
             (control.IsEnabled() ? " enabled" : " disabled") +
             (control.IsChecked() ? " checked" : " unchecked") +
             (window->FocusedItem() == id ? " focus" : "") +
             (control.AccessibleName().empty() ? ""
                                               : " name " + DumpQuoted(control.AccessibleName())) +
             "\n";
      for (const std::string& line : c->DumpDetails()) out += "    " + line + "\n";
    }
  }
  if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
    DumpMenu(ui.screen, menu, out);
  out += std::string("panel ") + (ui.inputPanelRaised ? "up" : "down") + "\n";
  for (int i = 0; i < kLedCount; ++i)
    out += "led " + std::to_string(i) + " " + LedName(ui.leds.Get(i)) + "\n";
  out += "end\n";
  return out;
}

}  // namespace plx
