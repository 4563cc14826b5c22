// The shell's e-mail and beam hand the host file behind a handheld path to the desktop's
// tools, as one argument and without a shell, whatever the name holds.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <thread>

#include "command_stubs.h"
#include "platform/context.h"
#include "platform/device.h"
#include "platform/fs_device.h"
#include "platform/ini_file.h"
#include "platform/shell.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "temp_dir.h"
#include "test_platform.h"
#include "ui_fixture.h"

namespace plx {
namespace {

namespace stdfs = std::filesystem;
using testing::CommandStubs;

// A device folder with internal memory and an inserted card, its file system attached to
// a window system whose device.ini has the given [shell] beam (none when null).
class HandOverTest : public ::testing::Test {
 protected:
  void Start(const char* beamSetting, const std::string& deviceDir) {
    paths_ = DevicePaths::For(deviceDir);
    stdfs::create_directories(stdfs::path(paths_.fs) / "Parlivox Pers" / "Record");
    stdfs::create_directories(stdfs::path(dir_ / "card") / "Parlivox Pers" / "Record");
    IniFile ini;
    ini.Set("card SD Card", "folder", dir_ / "card");
    ini.Set("card SD Card", "inserted", "yes");
    if (beamSetting) ini.Set("shell", "beam", beamSetting);
    ASSERT_TRUE(ini.Save(paths_.ini));
    ASSERT_TRUE(config_.Load(paths_.ini));
    fs_ = MakeDeviceFileSystem(paths_, config_);
    int argc = 1;
    char name[] = "hand_over_test";
    char* argv[] = {name, nullptr};
    WindowSystemOptions options;
    options.config = &config_;
    options.scale = testing::kTestScale;
    system_ = WindowSystem::Start(argc, argv, options);
    test_.platform.fs = *fs_;
    platform_.emplace(system_->Attach(test_.platform));
  }
  void TearDown() override {
    platform_.reset();
    system_.reset();
    fs_.reset();
  }

  // Puts a file at the handheld path's place; returns its host path.
  std::string Put(const std::u16string& path) {
    const std::string host = fs_->HostPath(path);
    std::ofstream(host) << "RIFF";
    return stdfs::absolute(host).string();
  }
  Shell& shell() { return *platform_->shell; }

  testing::TempDir dir_;
  DevicePaths paths_;
  IniFile config_;
  std::unique_ptr<FileSystem> fs_;
  std::unique_ptr<WindowSystem> system_;
  testing::TestPlatform test_;
  std::optional<WindowPlatform> platform_;
};

TEST_F(HandOverTest, EveryNameArrivesAsOneArgumentWithTheFullHostPath) {
  CommandStubs stubs({"xdg-email", "bluetooth-sendto"});
  Start(nullptr, dir_ / "device");
  const std::u16string names[] = {
      u"\\Parlivox Pers\\Record\\0314 0926 53.WAV",
      u"\\Parlivox Pers\\Record\\it's 'quoted' $HOME `x`.wav",
      u"\\Parlivox Pers\\Record\\Grüße Ärger née.wav",
      u"\\Parlivox Pers\\Record\\-rf --attach.wav",
      u"\\Parlivox Pers\\Record\\semi;colon & (sub) $(date).wav",
      u"\\SD Card\\Parlivox Pers\\Record\\card memo.wav",
  };
  std::size_t calls = 0;
  for (const std::u16string& name : names) {
    const std::string host = Put(name);
    ASSERT_EQ(host[0], '/');
    EXPECT_TRUE(shell().SendAsEmail(name)) << N(name);
    EXPECT_TRUE(shell().Beam(name)) << N(name);
    calls += 2;
    const auto seen = stubs.WaitForCalls(calls);
    ASSERT_EQ(seen.size(), calls) << N(name);
    // The two run at once: find each by its program.
    for (std::size_t i = calls - 2; i < calls; ++i) {
      if (seen[i].program == "xdg-email") {
        EXPECT_EQ(seen[i].args, (std::vector<std::string>{"--attach", host})) << N(name);
      } else {
        EXPECT_EQ(seen[i].program, "bluetooth-sendto");
        EXPECT_EQ(seen[i].args, (std::vector<std::string>{host})) << N(name);
      }
    }
  }
}

// A device folder named by a relative path that starts with a dash: the tools still get
// an absolute path, which no tool can take for an option.
TEST_F(HandOverTest, ARelativeDeviceFolderStillGivesAnAbsolutePath) {
  CommandStubs stubs({"xdg-email"});
  const stdfs::path before = stdfs::current_path();
  stdfs::current_path(dir_.path());
  Start(nullptr, "-device");
  const std::u16string name = u"\\Parlivox Pers\\Record\\a.wav";
  const std::string host = Put(name);
  EXPECT_TRUE(shell().SendAsEmail(name));
  const auto seen = stubs.WaitForCalls(1);
  stdfs::current_path(before);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].args, (std::vector<std::string>{"--attach", host}));
  EXPECT_EQ(seen[0].args[1].rfind(dir_.path() + "/-device/fs/", 0), 0u) << seen[0].args[1];
}

TEST_F(HandOverTest, TheBeamCommandOfDeviceIniTakesItsWordsAndThePathLast) {
  CommandStubs stubs({"send-to-phone", "bluetooth-sendto"});
  Start("send-to-phone --device 00:11:22:33:44:55", dir_ / "device");
  const std::string host = Put(u"\\SD Card\\Parlivox Pers\\Record\\m.wav");
  EXPECT_TRUE(shell().Beam(u"\\SD Card\\Parlivox Pers\\Record\\m.wav"));
  const auto seen = stubs.WaitForCalls(1);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].program, "send-to-phone");
  EXPECT_EQ(seen[0].args, (std::vector<std::string>{"--device", "00:11:22:33:44:55", host}));
}

// Without the tools (or with the beam turned off, or a path with no host file) nothing
// runs and nothing is said.
TEST_F(HandOverTest, WithoutTheToolsNothingHappensAndNothingIsSaid) {
  const std::u16string memo = u"\\Parlivox Pers\\Record\\a.wav";
  struct Case {
    const char* what;
    std::vector<std::string> stubs;
    const char* beamSetting;
    std::u16string path;
    bool emailed, beamed;
  } cases[] = {
      {"no tools installed", {"unrelated"}, nullptr, memo, false, false},
      {"beam turned off", {"xdg-email", "bluetooth-sendto"}, "", memo, true, false},
      {"a path outside the volume",
       {"xdg-email", "bluetooth-sendto"},
       nullptr,
       u"\\..\\x.wav",
       false,
       false},
      {"an empty path", {"xdg-email", "bluetooth-sendto"}, nullptr, u"", false, false},
  };
  int device = 0;
  for (const Case& c : cases) {
    // The host's own tools are out of reach: only the stubs' folder is searched.
    CommandStubs stubs(c.stubs);
    const std::string path = getenv("PATH");
    setenv("PATH", stubs.folder().c_str(), 1);
    Start(c.beamSetting, dir_ / ("device" + std::to_string(++device)));
    Put(memo);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(shell().SendAsEmail(c.path), c.emailed) << c.what;
    EXPECT_EQ(shell().Beam(c.path), c.beamed) << c.what;
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << c.what;
    const std::size_t expected = (c.emailed ? 1 : 0) + (c.beamed ? 1 : 0);
    stubs.WaitForCalls(expected);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // a stray start would show
    EXPECT_EQ(stubs.Calls().size(), expected) << c.what;
    setenv("PATH", path.c_str(), 1);
    TearDown();
  }
}

}  // namespace
}  // namespace plx
