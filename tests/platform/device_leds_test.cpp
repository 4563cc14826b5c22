// The device's LEDs kept in its run folder, as two programs of one device see them.
#include "device_leds.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <chrono>
#include <thread>

#include "temp_dir.h"

namespace plx {
namespace {

// Two programs of one device: what one sets, the other reads, and its window thread is told.
TEST(DeviceLeds, TheStateInTheRunFolderIsSharedAndWatched) {
  int argc = 1;
  char name[] = "device_leds_test";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  testing::TempDir run;
  int changes = 0;
  DeviceLeds player;
  player.UseRunFolder(run.path(), nullptr);
  DeviceLeds recorder;
  recorder.UseRunFolder(run.path(), [&] { ++changes; });
  EXPECT_EQ(recorder.Get(1), LedMode::kOff);
  player.Set(1, LedMode::kOn);
  EXPECT_EQ(recorder.Get(1), LedMode::kOn);
  EXPECT_EQ(recorder.Get(0), LedMode::kOff);
  recorder.Set(0, LedMode::kBlink);
  EXPECT_EQ(player.Get(0), LedMode::kBlink);
  for (int i = 0; i < 200 && changes == 0; ++i) {
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_GT(changes, 0);
  // Alone in its process (no run folder), a program keeps its own state.
  DeviceLeds alone;
  alone.Set(1, LedMode::kOn);
  EXPECT_EQ(alone.Get(1), LedMode::kOn);
  EXPECT_EQ(recorder.Get(1), LedMode::kOn);
}

}  // namespace
}  // namespace plx
