// Dialog 411, the about screen: the program's picture, its version and the handheld's own
// description of itself; Done closes it.
//
// User-interface thread.
#pragma once

#include "platform/context.h"
#include "platform/ui.h"

namespace plx {

class AboutScreen : public Dialog {
 public:
  explicit AboutScreen(const WindowPlatform& platform);

 protected:
  bool OnInitDialog() override;
  void OnCommand(int id, int code) override;

 private:
  const WindowPlatform& platform_;
};

}  // namespace plx
