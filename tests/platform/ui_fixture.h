// A window system on the offscreen display, with a small program's resources, shared by
// the window-layer tests, and a context of fakes that outlives it for tests that attach
// the window system (WindowSystem::Attach).
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/ui.h"
#include "test_platform.h"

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

  TestPlatform fakes_;
  std::unique_ptr<WindowSystem> system_;
};

}  // namespace plx::testing
