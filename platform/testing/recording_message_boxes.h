// Message boxes for tests: records every caption and text and answers from a queue.
#pragma once

#include <deque>
#include <mutex>
#include <string>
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
  };
  int Show(WindowHandle, const std::u16string& text, const std::u16string& caption,
           unsigned flags) override {
    std::lock_guard lock(mutex_);
    shown_.push_back({N(caption), N(text), flags});
    if (answers_.empty()) return kIdOk;
    int a = answers_.front();
    answers_.pop_front();
    return a;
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
};

}  // namespace plx::testing
