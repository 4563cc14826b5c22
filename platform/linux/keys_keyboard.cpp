/*
 * Queues synthesized keys for the UI and keeps the hot-key list, stored in the shared Ui state.
 */
#include <QTimer>

#include "ui_services.h"

namespace plx {

void KeyboardImpl::SendKey(int code, bool up) {
  Ui::Impl* ui = &ui_;
  // The key is handled from the event loop, after SendKey has returned; Qt drops the call if ui is
  // destroyed first.
  QTimer::singleShot(0, ui, [ui, code, up] {
    if (!ui->RouteKey(code, up, false)) ui->KeyToFocus(code, up);
  });
}

bool KeyboardImpl::IsKeyDown(int code) const { return ui_.keysDown.count(code) != 0; }

bool KeyboardImpl::RegisterHotKey(WindowHandle window, int id, unsigned modifiers, int key) {
  for (const HotKey& h : ui_.hotKeys) {
    if (h.window == window && h.id == id) return false;
    // A key belongs to one window, whatever the modifiers.
    if (h.key == key && h.window != window) return false;
  }
  ui_.hotKeys.push_back(HotKey{window, id, modifiers, key});
  return true;
}

bool KeyboardImpl::UnregisterHotKey(WindowHandle window, int id) {
  for (auto it = ui_.hotKeys.begin(); it != ui_.hotKeys.end(); ++it) {
    if (it->window == window && it->id == id) {
      ui_.hotKeys.erase(it);
      return true;
    }
  }
  return false;
}

}  // namespace plx
