// The host's battery (the power-supply folder, or device.ini's [battery]) and memory.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/ini_file.h"
#include "platform/system.h"
#include "temp_dir.h"

namespace plx {
namespace {

namespace stdfs = std::filesystem;

// A supply folder: its files and their contents, as the kernel shows them (line ends).
using Supply = std::map<std::string, std::string>;

// Checks the power and memory figures that MakeHostSystemStatus reports. The battery tests write a
// temporary supply folder, pass its path along with an ini file, and read back the charge in
// percent and the voltage in millivolts. The memory tests hold the figures against /proc/meminfo
// and against an address space limit set in a forked child, which sends its figures back through a
// pipe.
TEST(HostBattery, TheFirstPresentBatteryGivesChargeAndVoltage) {
  const Supply mains = {{"type", "Mains\n"}, {"online", "1\n"}};
  const Supply battery = {{"type", "Battery\n"},
                          {"present", "1\n"},
                          {"capacity", "50\n"},
                          {"voltage_now", "4050000\n"}};
  // The capacity of 99 is there to show up in the result if a slot whose present file says 0 were
  // read after all.
  const Supply absent = {{"type", "Battery\n"}, {"present", "0\n"}, {"capacity", "99\n"}};
  const Supply noReadings = {{"type", "Battery\n"}};
  // There is no present file here, yet the battery is expected to count. The folder's voltage is
  // in microvolts and is cut, not rounded: 4199999 gives 4199.
  const Supply full = {{"type", "Battery\n"}, {"capacity", "100\n"}, {"voltage_now", "4199999\n"}};
  struct Case {
    const char* what;
    std::map<std::string, Supply> supplies;
    int percent;
    std::uint32_t millivolts;
  } cases[] = {
      {"no supplies at all", {}, kBatteryPercentUnknown, 0},
      {"mains only", {{"AC", mains}}, kBatteryPercentUnknown, 0},
      {"a battery beside mains", {{"AC", mains}, {"BAT0", battery}}, 50, 4050},
      {"an empty slot before the battery", {{"BAT0", absent}, {"BAT1", battery}}, 50, 4050},
      {"a battery without readings", {{"BAT0", noReadings}}, kBatteryPercentUnknown, 0},
      {"the first of two by name", {{"BAT0", full}, {"BAT1", battery}}, 100, 4199},
  };
  for (const Case& c : cases) {
    testing::TempDir dir;
    for (const auto& [name, files] : c.supplies) {
      stdfs::create_directories(dir / name);
      // The temporary stream closes at the end of the statement, so the text is in the file before
      // Power reads the folder.
      for (const auto& [file, text] : files) std::ofstream(dir / name + "/" + file) << text;
    }
    const IniFile none;
    const PowerStatus power = MakeHostSystemStatus(none, dir.path())->Power();
    EXPECT_EQ(power.batteryLifePercent, c.percent) << c.what;
    EXPECT_EQ(power.batteryVoltageMv, c.millivolts) << c.what;
  }
}

TEST(HostBattery, DeviceIniStandsForTheBattery) {
  testing::TempDir dir;
  stdfs::create_directories(dir / "BAT0");
  std::ofstream(dir / "BAT0/type") << "Battery\n";
  std::ofstream(dir / "BAT0/capacity") << "80\n";
  std::ofstream(dir / "BAT0/voltage_now") << "3900000\n";
  // One key is enough to replace the host's battery as a whole: charge 0 alone gives 0 mV, not the
  // folder's 3900, and a voltage alone leaves the charge unknown, not 80. The ini voltage is
  // already in millivolts.
  struct Case {
    const char* charge;  // null: not set
    const char* voltage;
    int percent;
    std::uint32_t millivolts;
  } cases[] = {
      {"50", "4050", 50, 4050},
      {"0", nullptr, 0, 0},
      {nullptr, "3700", kBatteryPercentUnknown, 3700},
      {nullptr, nullptr, 80, 3900},  // no setting: the host's battery
  };
  for (const Case& c : cases) {
    IniFile ini;
    if (c.charge) ini.Set("battery", "charge", c.charge);
    if (c.voltage) ini.Set("battery", "voltage", c.voltage);
    const PowerStatus power = MakeHostSystemStatus(ini, dir.path())->Power();
    EXPECT_EQ(power.batteryLifePercent, c.percent) << (c.charge ? c.charge : "-");
    EXPECT_EQ(power.batteryVoltageMv, c.millivolts) << (c.voltage ? c.voltage : "-");
  }
}

// Reads triples of name, number and unit, so the key must stand before the first line that has no
// unit; MemTotal does. A key that is not found gives 0, which fails the caller's upper bound.
std::uint64_t MeminfoKb(const std::string& key) {
  std::ifstream in("/proc/meminfo");
  std::string name;
  std::uint64_t kb = 0;
  std::string unit;
  while (in >> name >> kb >> unit) {
    if (name == key + ":") return kb;
  }
  return 0;
}

TEST(HostMemory, AvailableIsAtMostTheTotalAndTheTotalAtMostTheHosts) {
  const MemoryStatus m = MakeHostSystemStatus(IniFile())->Memory();
  EXPECT_GT(m.totalBytes, 0u);
  EXPECT_GT(m.availableBytes, 0u);
  EXPECT_LE(m.availableBytes, m.totalBytes);
  EXPECT_LE(m.totalBytes, MeminfoKb("MemTotal") * 1024);
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define PLX_SANITIZED 1
#endif

// A process whose address space is limited may use no more than the limit.
TEST(HostMemory, AnAddressSpaceLimitNarrowsTheFigures) {
#ifdef PLX_SANITIZED
  GTEST_SKIP() << "the sanitizers' shadow memory needs an unlimited address space";
#else
  // 3 GiB is 3221225472, too large for an int, hence the unsigned long long literal.
  const std::uint64_t limit = 3ull << 30;
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  // The limit is set in a child because it would otherwise stay on the test program and every
  // later test in it.
  const pid_t child = fork();
  if (child == 0) {
    rlimit r{limit, limit};
    setrlimit(RLIMIT_AS, &r);
    const MemoryStatus m = MakeHostSystemStatus(IniFile())->Memory();
    const std::uint64_t figures[2] = {m.availableBytes, m.totalBytes};
    (void)!write(pipeEnds[1], figures, sizeof figures);
    // Leaves without running the exit handlers or flushing the stdio buffers copied from the
    // parent.
    _exit(0);
  }
  // With the parent's write end closed, a child that dies before writing makes the read return 0
  // instead of blocking for good.
  close(pipeEnds[1]);
  std::uint64_t figures[2] = {};
  ASSERT_EQ(read(pipeEnds[0], figures, sizeof figures), static_cast<ssize_t>(sizeof figures));
  close(pipeEnds[0]);
  waitpid(child, nullptr, 0);
  EXPECT_LE(figures[1], limit);
  EXPECT_LT(figures[0], limit);  // what the process has mapped already is not available
  EXPECT_LE(figures[0], figures[1]);
#endif
}

}  // namespace
}  // namespace plx
