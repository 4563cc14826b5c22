// The home screen's keys: every key message reaches the window before the focused
// control; presses of the recorder's buttons run their functions once per press.
#include "platform/keys.h"
#include "recorder/home/home_screen.h"
#include "recorder/home/home_screen_ids.h"
#include "recorder/shell/key_translation.h"
#include "recorder/shell/recorder_run.h"

namespace plx {

using namespace home;

bool HomeScreen::OnKeyDown(int key, bool /*repeated*/) {
  session_.homeKeyDown = true;
  if (menuMode_) return true;
  if (!gate_.IsOpen()) return key == kKeyAction;
  const std::optional<HardwareButton> button = TranslateKeyDown(KeyScreen::Home, key);
  if (!button) {
    gate_.NoteUntranslatedPress();
    // Return on the list runs the function of the navigation pad's centre.
    if (key == kKeyReturn && FocusedItem() == kList) {
      if (list_->OnKeyDown(ListKey::kEnter) == NavPad::kCenter) {
        Post(kMsgRunButton, static_cast<std::uintptr_t>(HardwareButton::CenterNavPad));
      }
      return true;
    }
    return false;
  }
  if (keyHeld_) return true;
  keyHeld_ = true;
  actionKeyDown_ = key == kKeyAction;
  RunHomeFunction(*button);
  // A screen the function opened may have had the keyboard when the key was released.
  if (!platform_.keyboard->IsKeyDown(key)) {
    keyHeld_ = false;
    actionKeyDown_ = false;
  }
  return true;
}

bool HomeScreen::OnKeyUp(int key) {
  keyHeld_ = false;
  actionKeyDown_ = false;
  session_.homeKeyDown = false;
  if (deferred_) {
    const Deferred message = *deferred_;
    deferred_.reset();
    Message(message.text, message.caption);
    return true;
  }
  if (menuMode_) return MenuButtonKey(key);
  list_->OnKeyUp();
  if (app_ == nullptr) return false;
  const KeyUpResult result = TranslateKeyUp(KeyScreen::Home, key, app_->device());
  if (result.kind == KeyUpResult::Kind::Pressed) RunHomeFunction(result.button);
  return result.kind == KeyUpResult::Kind::Swallowed;
}

bool HomeScreen::MenuButtonKey(int key) {
  const int focused = FocusedItem();
  if (focused != kSystemMenuButton && focused != kFileMenuButton) return false;
  if (focused == kSystemMenuButton && key == kKeyRight) {
    FocusItem(kFileMenuButton);
  } else if (focused == kFileMenuButton && key == kKeyLeft) {
    FocusItem(kSystemMenuButton);
  } else if (key == kKeyReturn || key == kKeyAction) {
    ShowMenuPopup(focused == kSystemMenuButton ? kSystemMenuId : kFileMenuId, focused);
  }
  return true;
}

void HomeScreen::OnHotKey(int id, unsigned modifiers, int /*key*/) {
  // Each hot key arrives pressed and released; its function runs on the press.
  if ((modifiers & kModKeyUp) != 0 || !IsForeground() || app_ == nullptr) return;
  if (auto button = TranslateHotKey(id - kHotKeyBase, app_->device().model)) {
    RunHomeFunction(*button);
  }
}

}  // namespace plx
