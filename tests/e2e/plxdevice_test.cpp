// plxdevice as a user runs it: init, status, cards, and a damaged object store.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/notify.h"
#include "temp_dir.h"

namespace {

// Result of one run of the tool, as filled in by Plxdevice().
struct ToolRun {
  // Exit code of the command, or -1 if the shell could not be started or did not end by a normal
  // exit.
  int status;
  std::string output;  // standard output and standard error
};

// Runs the tool through the shell and waits for it to end. The device path is put in single
// quotes, so it must not contain one; args goes in as written, so a caller can pass several words
// and quotes names with spaces itself, as in card remove 'SD Card'.
ToolRun Plxdevice(const std::string& device, const std::string& args) {
  // popen in mode "r" hands over standard output alone, so 2>&1 is what brings error messages into
  // output.
  std::string command =
      std::string(PLX_BIN_DIR) + "/plxdevice --device '" + device + "' " + args + " 2>&1";
  ToolRun run{-1, ""};
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buffer;
  // Reads to the end of the stream before pclose, so a tool with much to print cannot block on a
  // full pipe. The length n is passed on because the buffer has no terminating zero.
  while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe))
    run.output.append(buffer.data(), n);
  int status = pclose(pipe);
  // pclose gives a wait status, not an exit code; the macros take the code out of it.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// GoogleTest builds a new fixture for each test, so no test sees the device of another.
class PlxdeviceTool : public ::testing::Test {
 protected:
  plx::testing::TempDir dir_;
  // Built from dir_, so it must stay declared after it. This is just a path: a test that needs a
  // device runs init first.
  std::string device_ = dir_ / "device";
};

TEST_F(PlxdeviceTool, InitCreatesTheDeviceOnceAndStatusDescribesIt) {
  ToolRun init = Plxdevice(device_, "init");
  ASSERT_EQ(init.status, 0) << init.output;
  for (const char* part : {"device.ini", "fs", "objectstore.db", "cards/SD Card"})
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(device_) / part)) << part;
  EXPECT_NE(Plxdevice(device_, "init").status, 0);  // never over an existing device

  ToolRun status = Plxdevice(device_, "status");
  ASSERT_EQ(status.status, 0) << status.output;
  EXPECT_NE(status.output.find("screen: 240 x 320"), std::string::npos) << status.output;
  EXPECT_NE(status.output.find("\\SD Card: "), std::string::npos) << status.output;
  EXPECT_NE(status.output.find("(inserted)"), std::string::npos) << status.output;
}

TEST_F(PlxdeviceTool, CardsAreRemovedAndInsertedByName) {
  ASSERT_EQ(Plxdevice(device_, "init").status, 0);
  EXPECT_EQ(Plxdevice(device_, "card remove 'SD Card'").status, 0);
  EXPECT_NE(Plxdevice(device_, "status").output.find("(removed)"), std::string::npos);
  // The card was created as "SD Card"; the lower-case name must find it too.
  EXPECT_EQ(Plxdevice(device_, "card insert 'sd card'").status, 0);
  EXPECT_NE(Plxdevice(device_, "status").output.find("(inserted)"), std::string::npos);
  ToolRun unknown = Plxdevice(device_, "card insert 'CF Card'");
  EXPECT_NE(unknown.status, 0);
  EXPECT_NE(unknown.output.find("CF Card"), std::string::npos) << unknown.output;
  EXPECT_EQ(Plxdevice(device_, "card eject 'SD Card'").status, 1);
}

// Permission bits of a path, without the file type bits. A path that cannot be examined gives 0,
// which matches none of the modes expected below.
mode_t ModeOf(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Another user of the machine reads nothing of a device: its folder, run/, device.ini and
// the store are the user's alone, also after device.ini is rewritten; the handheld's own
// files keep the user's umask.
TEST_F(PlxdeviceTool, TheDeviceIsTheUsersAlone) {
  // The tool inherits this mask, so the result does not depend on who runs the test: a folder
  // asked for as 0777 becomes 0755, and a file asked for as 0666 would become 0644, not the 0600
  // expected of the store.
  const mode_t old = umask(022);
  ToolRun init = Plxdevice(device_, "init");
  ASSERT_EQ(init.status, 0) << init.output;
  ASSERT_EQ(Plxdevice(device_, "card remove 'SD Card'").status, 0);
  umask(old);
  // The empty part stands for the device folder itself.
  const struct {
    const char* part;
    mode_t mode;
  } expected[] = {
      {"", 0700}, {"run", 0700}, {"device.ini", 0600}, {"objectstore.db", 0600}, {"fs", 0755},
  };
  for (const auto& e : expected)
    EXPECT_EQ(ModeOf(device_ + "/" + e.part), e.mode) << "'" << e.part << "'";
}

TEST_F(PlxdeviceTool, DamagedObjectStoreIsMovedAsideAndReported) {
  ASSERT_EQ(Plxdevice(device_, "init").status, 0);
  const std::string store = device_ + "/objectstore.db";
  // The side files belong to the old database and would not match the text written below. remove()
  // merely returns false if one is not there.
  std::filesystem::remove(store + "-wal");
  std::filesystem::remove(store + "-shm");
  {
    // The block closes the stream, so the bytes are in the file before the tool opens it.
    std::ofstream f(store, std::ios::trunc | std::ios::binary);
    f << "this is not a database, just a damaged file of some length..................";
  }
  ToolRun status = Plxdevice(device_, "status");
  ASSERT_EQ(status.status, 0) << status.output;
  EXPECT_NE(status.output.find("MessageBox [plxdevice]"), std::string::npos) << status.output;

  int kept = 0;
  for (const auto& entry : std::filesystem::directory_iterator(device_)) {
    std::string name = entry.path().filename().string();
    // rfind with position 0 is a starts-with test. A side file moved along with the store is not
    // counted.
    if (name.rfind("objectstore.db.damaged-", 0) == 0 && name.find("-wal") == std::string::npos) {
      std::ifstream f(entry.path());
      std::string content((std::istreambuf_iterator<char>(f)), {});
      // The old bytes must survive the move unchanged.
      EXPECT_EQ(content.rfind("this is not a database", 0), 0u);
      ++kept;
    }
  }
  EXPECT_EQ(kept, 1);
  // The fresh store works.
  EXPECT_NE(Plxdevice(device_, "status").output.find("Property databases"), std::string::npos);
}

TEST_F(PlxdeviceTool, StatusOfAMissingDeviceSaysHowToMakeOne) {
  ToolRun status = Plxdevice(device_, "status");
  EXPECT_NE(status.status, 0);
  EXPECT_NE(status.output.find("plxdevice init"), std::string::npos) << status.output;
}

// The part of the status after heading.
std::string After(const std::string& text, const std::string& heading) {
  // The result begins with the heading itself. If the heading is missing it is empty, and the
  // comparisons below fail.
  auto at = text.find(heading);
  return at == std::string::npos ? "" : text.substr(at);
}

TEST_F(PlxdeviceTool, StatusListsTheRegisteredNotifications) {
  ASSERT_EQ(Plxdevice(device_, "init").status, 0);
  EXPECT_EQ(After(Plxdevice(device_, "status").output, "Notifications\n"),
            "Notifications\n  none\n");

  // The test registers through the library, in its own process, on the same store file that the
  // tool reads afterwards.
  auto notifications = plx::OpenNotifications(device_ + "/objectstore.db");
  ASSERT_TRUE(notifications);
  plx::NotificationTrigger trigger;
  trigger.application = u"\\Windows\\Start Menu\\Programs\\Plxalarm.lnk";
  trigger.startTime.year = 2009;
  trigger.startTime.month = 3;
  trigger.startTime.day = 14;
  trigger.startTime.hour = 9;
  plx::NotificationHandle first = 0, second = 0;
  ASSERT_EQ(notifications->SetUserNotification(0, trigger, nullptr, &first), plx::kErrorSuccess);
  // The date stays as set above; the second notification is due at 08:30, before the first at
  // 09:00.
  trigger.startTime.hour = 8;
  trigger.startTime.minute = 30;
  ASSERT_EQ(notifications->SetUserNotification(0, trigger, nullptr, &second), plx::kErrorSuccess);
  // The time passed equals the second start time exactly, so that one is due and the 09:00 one is
  // not.
  notifications->FireDue(plx::SystemTimeToFileTime(trigger.startTime));

  // The 08:30 entry comes first although it was registered last. Handles are taken from the calls,
  // not assumed.
  EXPECT_EQ(After(Plxdevice(device_, "status").output, "Notifications\n"),
            "Notifications\n"
            "  " +
                std::to_string(second) +
                ": 2009-03-14 08:30:00 \\Windows\\Start Menu\\Programs\\Plxalarm.lnk "
                "\"AppRunToHandleNotification\" (fired)\n"
                "  " +
                std::to_string(first) +
                ": 2009-03-14 09:00:00 \\Windows\\Start Menu\\Programs\\Plxalarm.lnk "
                "\"AppRunToHandleNotification\"\n");
}

}  // namespace
