// Message boxes for tests: records every box (owner, caption, text, flags) and answers from
// a queue, OK when it is empty; a hook may run when the next box is shown, as a card that
// goes while the user reads the question.
#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/msgbox.h"
#include "platform/text.h"

namespace plx::testing {

class RecordingMessageBoxes : public MessageBoxes {
 public:
  struct Shown {
    std::string caption;  // UTF-8 for easy comparison
    std::string text;
    unsigned flags;
    WindowHandle owner;
  };
  int Show(WindowHandle owner, const std::u16string& text, const std::u16string& caption,
           unsigned flags) override {
    std::function<void()> hook;
    {
      std::lock_guard lock(mutex_);
      shown_.push_back({N(caption), N(text), flags, owner});
      hook = std::exchange(onShow_, nullptr);
    }
    if (hook) hook();
    std::lock_guard lock(mutex_);
    if (answers_.empty()) return kIdOk;
    int a = answers_.front();
    answers_.pop_front();
    return a;
  }
  // hook runs once, while the next box is shown.
  void OnShow(std::function<void()> hook) {
    std::lock_guard lock(mutex_);
    onShow_ = std::move(hook);
  }
  void Answer(int id) {
    std::lock_guard lock(mutex_);
    answers_.push_back(id);
  }
  std::vector<Shown> shown() const {
    std::lock_guard lock(mutex_);
    return shown_;
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    shown_.clear();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Shown> shown_;
  std::deque<int> answers_;
  std::function<void()> onShow_;
};

}  // namespace plx::testing
