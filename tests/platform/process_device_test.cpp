// Starting a device's programs: the command line arrives whole as the program's one
// argument, and no path walks out of the device's file system.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/device.h"
#include "platform/process.h"
#include "temp_dir.h"

namespace plx {
namespace {

struct ProcessFixture {
  testing::TempDir dir;
  DevicePaths paths = DevicePaths::For(dir.path());
  std::string marker = dir / "marker";
  std::string outsideMarker = dir / "outside-ran";
  std::unique_ptr<Processes> processes;

  ProcessFixture() {
    std::filesystem::create_directories(paths.fs + "/Windows");
    // Writes its argument count and first argument.
    Script(paths.fs + "/Windows/probe.exe", marker);
    Script(paths.root + "/outside.sh", outsideMarker);  // in the device folder, outside fs/
    processes = MakeDeviceProcesses(paths);
  }
  static void Script(const std::string& at, const std::string& writes) {
    std::ofstream(at) << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << writes << "'\n";
    chmod(at.c_str(), 0755);
  }
  // What the probe wrote, once it has (the program runs on its own).
  std::string Marker() const {
    for (int i = 0; i < 500; ++i) {
      std::error_code error;
      if (std::filesystem::file_size(marker, error) > 0 && !error) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::ifstream in(marker);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  }
};

TEST(DeviceProcesses, TheCommandLineArrivesWholeAsTheOneArgument) {
  struct Case {
    std::u16string commandLine;
    std::string seen;
  };
  const Case cases[] = {
      {u"AppRunToHandleNotification", "1|AppRunToHandleNotification"},
      {u"-big AppRunAfterTimeChange \"a b\" $HOME;", "1|-big AppRunAfterTimeChange \"a b\" $HOME;"},
      {u"", "0|"},
  };
  for (const Case& c : cases) {
    ProcessFixture f;
    ASSERT_TRUE(f.processes->StartProgram(u"\\WINDOWS\\probe.exe", c.commandLine));
    EXPECT_EQ(f.Marker(), c.seen);
  }
}

TEST(DeviceProcesses, NoPathLeavesTheDeviceFileSystem) {
  ProcessFixture f;
  for (const char16_t* path : {u"\\Windows/../../outside.sh", u"\\Windows\\..\\..\\outside.sh",
                               u"\\..\\outside.sh", u"\\Windows\\./../../outside.sh"}) {
    EXPECT_FALSE(f.processes->StartProgram(path, u"x")) << std::filesystem::path(path);
  }
  // Had one started, it would have written by the time the probe, started after, has.
  ASSERT_TRUE(f.processes->StartProgram(u"\\Windows\\probe.exe", u"inside"));
  EXPECT_EQ(f.Marker(), "1|inside");
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(std::filesystem::exists(f.outsideMarker));
}

TEST(DeviceProcesses, NamedMutexesLiveInTheRunFolder) {
  ProcessFixture f;
  bool existed = true;
  auto mutex = f.processes->CreateNamedMutex(u"ParlivoxMutex", false, &existed, nullptr);
  ASSERT_TRUE(mutex);
  EXPECT_FALSE(existed);
  EXPECT_TRUE(std::filesystem::exists(f.paths.run + "/mutex-parlivoxmutex"));
  EXPECT_TRUE(f.processes->CreateNamedMutex(u"PARLIVOXMUTEX", false, &existed, nullptr));
  EXPECT_TRUE(existed);
}

TEST(DeviceProcesses, TheRunningProgramKnowsItsFile) {
  ProcessFixture f;
  char path[4096];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  ASSERT_GT(n, 0);
  EXPECT_EQ(f.processes->CurrentProgramFile(), std::u16string(path, path + n));
}

// A thread goes to the lowest priority the host lets it come back from, and back.
TEST(DeviceProcesses, AThreadLowersItsPriorityAndTakesItBack) {
  ProcessFixture f;
  std::thread([&] {
    ASSERT_EQ(sched_getscheduler(0), SCHED_OTHER);
    ASSERT_TRUE(f.processes->SetCurrentThreadPriority(ThreadPriority::kLowest));
    const int lowered = sched_getscheduler(0);
    EXPECT_TRUE(lowered == SCHED_IDLE || lowered == SCHED_BATCH) << lowered;
    EXPECT_TRUE(f.processes->SetCurrentThreadPriority(ThreadPriority::kNormal));
    EXPECT_EQ(sched_getscheduler(0), SCHED_OTHER);
  }).join();
  EXPECT_EQ(sched_getscheduler(0), SCHED_OTHER) << "only the calling thread";
}

}  // namespace
}  // namespace plx
