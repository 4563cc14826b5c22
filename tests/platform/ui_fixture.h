// A window system on the offscreen display, with a small program's resources, shared by
// the window-layer tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/ui.h"

namespace plx::testing {

inline constexpr int kTestScale = 2;

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    int argc = 1;
    char name[] = "ui_test";
    char* argv[] = {name, nullptr};
    WindowSystemOptions options;
    options.programName = u"Tester";
    options.scale = kTestScale;
    system_ = WindowSystem::Start(argc, argv, options);
  }
  void TearDown() override { system_.reset(); }
  Ui& ui() { return system_->ui(); }

  std::unique_ptr<WindowSystem> system_;
};

}  // namespace plx::testing
