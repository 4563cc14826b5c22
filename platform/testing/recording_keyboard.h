// A keyboard for tests: records the keys a program synthesizes and the hot keys it
// registers, and passes every call on to a target keyboard when one is given (the window
// system's, so that windows still receive them). Every hot-key call is also logged as it
// was made, refused ones included, and keys can be marked as held by another program.
#pragma once

#include <algorithm>
#include <set>
#include <vector>

#include "platform/keys.h"

namespace plx::testing {

class RecordingKeyboard : public Keyboard {
 public:
  struct SentKey {
    int code;
    bool up;
    friend bool operator==(const SentKey&, const SentKey&) = default;
  };
  struct Registration {
    WindowHandle window;
    int id;
    unsigned modifiers;
    int key;
    friend bool operator==(const Registration&, const Registration&) = default;
  };

  explicit RecordingKeyboard(Keyboard* target = nullptr) : target_(target) {}

  void SendKey(int code, bool up) override {
    sent_.push_back({code, up});
    if (target_) target_->SendKey(code, up);
  }
  bool IsKeyDown(int code) const override { return target_ && target_->IsKeyDown(code); }
  // Without a target, a key is refused only when another window holds it or the window
  // uses the id already, as the real keyboard does.
  bool RegisterHotKey(WindowHandle window, int id, unsigned modifiers, int key) override {
    attempts_.push_back({window, id, modifiers, key});
    if (heldElsewhere_.count(key) != 0) return false;
    bool ok = target_ ? target_->RegisterHotKey(window, id, modifiers, key) : Free(window, id, key);
    if (ok) registrations_.push_back({window, id, modifiers, key});
    return ok;
  }
  bool UnregisterHotKey(WindowHandle window, int id) override {
    unregisterCalls_.push_back({window, id});
    auto it = std::find_if(registrations_.begin(), registrations_.end(),
                           [&](const Registration& r) { return r.window == window && r.id == id; });
    bool known = it != registrations_.end();
    if (known) registrations_.erase(it);
    return target_ ? target_->UnregisterHotKey(window, id) : known;
  }

  // The keyboard the calls go on to; null without one.
  Keyboard* target() const { return target_; }
  const std::vector<SentKey>& sent() const { return sent_; }
  void ClearSent() { sent_.clear(); }
  // The hot keys registered now, in registration order.
  const std::vector<Registration>& registrations() const { return registrations_; }
  // Every RegisterHotKey call in order, refused ones included.
  const std::vector<Registration>& attempts() const { return attempts_; }
  struct Unregistration {
    WindowHandle window;
    int id;
    friend bool operator==(const Unregistration&, const Unregistration&) = default;
  };
  // Every UnregisterHotKey call in order.
  const std::vector<Unregistration>& unregisterCalls() const { return unregisterCalls_; }
  // From now on a registration of key is refused, as when another program holds it.
  void HoldElsewhere(int key) { heldElsewhere_.insert(key); }

 private:
  bool Free(WindowHandle window, int id, int key) const {
    for (const Registration& r : registrations_)
      if ((r.window == window && r.id == id) || (r.key == key && r.window != window)) return false;
    return true;
  }
  Keyboard* target_;
  std::vector<SentKey> sent_;
  std::vector<Registration> registrations_;
  std::vector<Registration> attempts_;
  std::vector<Unregistration> unregisterCalls_;
  std::set<int> heldElsewhere_;
};

}  // namespace plx::testing
