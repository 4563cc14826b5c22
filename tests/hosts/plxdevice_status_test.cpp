/*
 * Runs the plxdevice program as a separate process and checks how its status command lists
 * notifications. The test and the program meet only in the device folder: init sets it up, then
 * the test opens the objectstore.db inside it and registers notifications there. Each later status
 * call must read them back from that file. Only the text from the "Notifications" heading on is
 * compared, so whatever is printed before it may change freely.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/notify.h"
#include "temp_dir.h"

namespace plx {
namespace {

// Runs plxdevice with args on the device folder dir; its standard output.
std::string RunPlxdevice(const std::string& dir, const std::string& args) {
  // Error output is merged in, so a failure of the program shows up in the text that the test
  // compares.
  std::string command =
      std::string(PLX_BIN_DIR) + "/plxdevice --device '" + dir + "' " + args + " 2>&1";
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    pclose(pipe);
  }
  return output;
}

// The result begins with the heading itself and is empty when the heading is missing, which then
// fails the comparison.
std::string After(const std::string& text, const std::string& heading) {
  auto at = text.find(heading);
  return at == std::string::npos ? "" : text.substr(at);
}

TEST(PlxdeviceStatus, ListsTheRegisteredNotifications) {
  testing::TempDir dir;
  std::string device = dir / "device";
  RunPlxdevice(device, "init");
  EXPECT_EQ(After(RunPlxdevice(device, "status"), "Notifications\n"), "Notifications\n  none\n");

  auto notifications = OpenNotifications(device + "/objectstore.db");
  ASSERT_TRUE(notifications);
  NotificationTrigger trigger;
  trigger.application = u"\\Windows\\Start Menu\\Programs\\Plxalarm.lnk";
  trigger.startTime.year = 2009;
  trigger.startTime.month = 3;
  trigger.startTime.day = 14;
  trigger.startTime.hour = 9;
  NotificationHandle first = 0, second = 0;
  ASSERT_EQ(notifications->SetUserNotification(0, trigger, nullptr, &first), kErrorSuccess);
  // Registered after the first but due half an hour earlier, so the listing has to sort by time.
  trigger.startTime.hour = 8;
  trigger.startTime.minute = 30;
  ASSERT_EQ(notifications->SetUserNotification(0, trigger, nullptr, &second), kErrorSuccess);
  // Fires at 8:30, which reaches the second one only; the 9:00 one must be listed without
  // "(fired)".
  notifications->FireDue(SystemTimeToFileTime(trigger.startTime));

  EXPECT_EQ(After(RunPlxdevice(device, "status"), "Notifications\n"),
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
}  // namespace plx
