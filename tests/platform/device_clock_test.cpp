// The device's clock in device.ini's [clock] section: which settings are taken, how the
// clock of a running program follows a change of the file, and how plxdevice's changes
// are written.
#include <gtest/gtest.h>
#include <time.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/clock_settings.h"
#include "platform/device.h"
#include "platform/ini_file.h"
#include "temp_dir.h"

namespace plx {
namespace {

// Checks the clock settings from text to running clock: single values are parsed, then a clock
// made from an ini file is read again after changes to that file, and finally the functions that
// write the settings are run and their output is loaded back. File times count in units of 100 ns,
// so a second is 10,000,000 ticks, and differences between readings are compared in that unit.
constexpr std::int64_t kSecond = 10'000'000;

// Converts the host's real-time clock to local file time, the scale of LocalFileTime(), so
// subtracting the two leaves the device's offset. The result is signed because that offset can be
// negative.
std::int64_t HostLocalNow() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<std::int64_t>(
      UnixTimeToLocalFileTime(ts.tv_sec, static_cast<std::uint32_t>(ts.tv_nsec)));
}

// Sets a single key, so a table row exercises one setting with the rest of the section absent.
// Tests that need more call Set() on the result.
IniFile Clock(const std::string& key, const std::string& value) {
  IniFile ini;
  ini.Set("clock", key, value);
  return ini;
}

TEST(ClockSettings, TakesUsableValuesAndSaysWhatIsWrongWithTheOthers) {
  struct Case {
    const char* key;
    const char* value;
    // A refused row gives just a part of the expected message, which is searched for as a
    // substring.
    const char* problem;  // nullptr: taken
    // Compared for taken rows. In the zone and start rows it shows that the offset stays 0.
    std::int64_t offsetMs;
  };
  // Offsets are seconds with up to three decimals in these rows: -90.5 becomes -90,500 ms, while
  // the four decimals of 1.2345 are refused. The limit is inclusive: 3,153,600,000 s is exactly
  // 100 years of 365 days and is taken, 3,600,000,000 s is about 114 years and is not.
  const Case cases[] = {
      {"offset", "", nullptr, 0},
      {"offset", "3600", nullptr, 3'600'000},
      {"offset", "-90.5", nullptr, -90'500},
      {"offset", "+0.250", nullptr, 250},
      {"offset", "-3153600000", nullptr, -3'153'600'000'000},  // a hundred years back
      {"offset", "abc", "[clock] offset = abc: not a number of seconds", 0},
      {"offset", "1.2345", "[clock] offset = 1.2345: not a number", 0},
      {"offset", "1.", "not a number", 0},
      {"offset", ".5", "not a number", 0},
      {"offset", "1e3", "not a number", 0},
      {"offset", "--1", "not a number", 0},
      {"offset", "3600000000", "within 100 years", 0},
      {"zone", "", nullptr, 0},
      {"zone", "+05:30", nullptr, 0},
      {"zone", "-12:00", nullptr, 0},
      {"zone", "+14", nullptr, 0},
      {"zone", "UTC", nullptr, 0},
      {"zone", "Europe/Paris", nullptr, 0},
      {"zone", "+15:00", "[clock] zone = +15:00: not a time zone", 0},
      {"zone", "+5:30", "not a time zone", 0},
      {"zone", "+05:60", "not a time zone", 0},
      {"zone", "Mars/Olympus_Mons", "not a time zone", 0},
      {"zone", "../../../etc/passwd", "not a time zone", 0},
      {"zone", "/etc/localtime", "not a time zone", 0},
      {"zone", "Europe/../UTC", "not a time zone", 0},
      {"zone", "posixrules/../UTC", "not a time zone", 0},
      {"zone", "Europe", "not a time zone", 0},  // a folder of the database
      {"start", "2010-05-06 07:08:09", nullptr, 0},
      {"start", "tomorrow", "[clock] start = tomorrow: not a time", 0},
  };
  for (const Case& c : cases) {
    // Fresh for every row, so an offset read by an earlier row cannot make a later one pass.
    ClockSettings settings;
    std::string problem;
    const bool taken = ReadClockSettings(Clock(c.key, c.value), &settings, &problem);
    EXPECT_EQ(taken, c.problem == nullptr) << c.key << " = " << c.value << ": " << problem;
    if (c.problem) {
      EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
    if (taken) {
      EXPECT_EQ(settings.offsetMs, c.offsetMs) << c.value;
    }
  }
}

TEST(ClockSettings, OffsetsAreWrittenAsTheyAreRead) {
  // -5 ms has no whole seconds, so its minus sign has to survive beside a zero. 86,400,123 ms is a
  // day plus 123 ms, which needs the fraction padded correctly.
  for (std::int64_t ms : {0LL, 3'600'000LL, -90'500LL, 250LL, -5LL, 86'400'123LL}) {
    EXPECT_EQ(ParseClockOffset(FormatClockOffset(ms)), ms) << FormatClockOffset(ms);
  }
  // A fraction is written with three digits, and whole seconds without a decimal point.
  EXPECT_EQ(FormatClockOffset(-90'500), "-90.500");
  EXPECT_EQ(FormatClockOffset(3'600'000), "3600");
}

// Members are initialised in the order they are declared, so dir has to stay ahead of paths, which
// is built from its path.
struct ClockFixture {
  testing::TempDir dir;
  DevicePaths paths = DevicePaths::For(dir.path());
  // ASSERT_TRUE needs a function returning void, and a failure here ends Write() but not the test
  // that called it.
  void Write(const IniFile& ini) { ASSERT_TRUE(ini.Save(paths.ini)); }
  // How far the clock is from the host's time, in whole seconds.
  static std::int64_t AheadSeconds(const plx::Clock& clock) {
    const std::int64_t ticks = static_cast<std::int64_t>(clock.LocalFileTime()) - HostLocalNow();
    // The two clocks are read a moment apart, so half a second is added away from zero before the
    // division truncates. A difference of -59.98 s becomes -60.48 s and gives -60, where
    // truncation alone would give -59.
    return (ticks + (ticks < 0 ? -kSecond / 2 : kSecond / 2)) / kSecond;
  }
};

TEST(DeviceClock, ARunningProgramsClockFollowsEveryChangeOfDeviceIni) {
  ClockFixture f;
  IniFile ini = Clock("offset", "3600");
  ini.Set("card SD Card", "folder", "cards/sd");
  f.Write(ini);
  // Made once and kept for the whole test: the later readings can change only if this object picks
  // up the rewritten file by itself.
  std::unique_ptr<plx::Clock> clock = MakeDeviceClock(f.paths.ini, ini);
  EXPECT_EQ(ClockFixture::AheadSeconds(*clock), 3600);

  ini.Set("clock", "offset", "-60");
  f.Write(ini);
  EXPECT_EQ(ClockFixture::AheadSeconds(*clock), -60);

  // The offset of -60 is still in the file. If it were applied on top of start, the clock would
  // lie a minute before start and the check after the sleep would fail.
  ini.Set("clock", "start", "2010-05-06 07:08:09");
  f.Write(ini);
  const FileTime start = SystemTimeToFileTime(*ParseSystemTime("2010-05-06 07:08:09"));
  EXPECT_LT(clock->LocalFileTime() - start, static_cast<FileTime>(kSecond));
  // Another change of the file (a card removed) keeps the running clock where it is.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ini.Set("card SD Card", "inserted", "no");
  f.Write(ini);
  // A clock that began again at start on any change of the file would read close to 0 here. After
  // the 300 ms sleep the reading must be at least 250 ms, or 2,500,000 ticks.
  EXPECT_GE(clock->LocalFileTime() - start, static_cast<FileTime>(kSecond / 4));

  // A file being rewritten or damaged meanwhile leaves the clock as it was.
  IniFile damaged = Clock("offset", "abc");
  f.Write(damaged);
  // The damaged file has no start key either. The lower bound catches a clock that restarted, the
  // upper one a clock that fell back to the host's time.
  EXPECT_GE(clock->LocalFileTime() - start, static_cast<FileTime>(kSecond / 4));
  EXPECT_LT(clock->LocalFileTime() - start, static_cast<FileTime>(10 * kSecond));
}

TEST(DeviceClock, ANewZoneMovesTheLocalTimeByTheZonesDifference) {
  ClockFixture f;
  const char* hostTz = std::getenv("TZ");
  // Copied into a string because the pointer from getenv may no longer be valid once the
  // environment changes. The marker keeps an unset TZ apart from an empty one.
  const std::string before = hostTz ? hostTz : "(unset)";
  // Starting at +00:00 makes the first reading a baseline, so later differences equal the zone's
  // own offset.
  IniFile ini = Clock("zone", "+00:00");
  f.Write(ini);
  std::unique_ptr<plx::Clock> clock = MakeDeviceClock(f.paths.ini, ini);
  const std::int64_t utc = static_cast<std::int64_t>(clock->LocalFileTime());
  ini.Set("clock", "zone", "+05:30");
  f.Write(ini);
  const std::int64_t east = static_cast<std::int64_t>(clock->LocalFileTime());
  // 5.5 hours are 19,800 s. The tolerance of 2 s covers the time that passes between the readings.
  EXPECT_NEAR(static_cast<double>(east - utc) / kSecond, 5.5 * 3600, 2);
  ini.Set("clock", "zone", "-03:00");
  f.Write(ini);
  // Measured from the first reading again, so the expected -10,800 s also shows that +05:30 was
  // replaced and not added to.
  EXPECT_NEAR(
      static_cast<double>(static_cast<std::int64_t>(clock->LocalFileTime()) - utc) / kSecond,
      -3 * 3600, 2);
  ini.Set("clock", "zone", "");
  f.Write(ini);
  // The value is dropped. The call lets the clock take up the emptied zone before TZ is looked at.
  clock->LocalFileTime();
  const char* after = std::getenv("TZ");
  EXPECT_EQ(after ? std::string(after) : "(unset)", before) << "the host's zone again";
}

TEST(DeviceClock, SettingTheClockOrZoneKeepsTheOtherSettings) {
  ClockFixture f;
  IniFile ini = Clock("start", "2010-05-06 07:08:09");
  ini.Set("card SD Card", "folder", "cards/sd");
  f.Write(ini);
  std::string error;
  const FileTime wanted = SystemTimeToFileTime(*ParseSystemTime("2030-01-02 03:04:05"));
  ASSERT_TRUE(SetDeviceClock(f.paths, wanted, &error)) << error;
  IniFile written;
  ASSERT_TRUE(written.Load(f.paths.ini));
  // The fallback "?" tells a missing key from an emptied one: start must still be there, with no
  // value.
  EXPECT_EQ(written.GetOr("clock", "start", "?"), "");
  EXPECT_EQ(written.GetOr("card SD Card", "folder", ""), "cards/sd");
  std::unique_ptr<plx::Clock> clock = MakeDeviceClock(f.paths.ini, written);
  // The clock has run on since it was set, so a small positive difference is right. A negative one
  // would mean the stored offset was rounded to before the wanted time.
  const std::int64_t after =
      static_cast<std::int64_t>(clock->LocalFileTime()) - static_cast<std::int64_t>(wanted);
  EXPECT_GE(after, 0) << "never before the time set";
  EXPECT_LT(after, kSecond);

  // Kept from before the two refused calls and the zone change, so the comparison at the end
  // covers all three.
  const std::string offset = written.GetOr("clock", "offset", "");
  EXPECT_FALSE(
      SetDeviceClock(f.paths, SystemTimeToFileTime(*ParseSystemTime("1700-01-01 00:00")), &error));
  EXPECT_NE(error.find("100 years"), std::string::npos) << error;
  EXPECT_FALSE(SetDeviceTimeZone(f.paths, "Nowhere/Land", &error));
  ASSERT_TRUE(SetDeviceTimeZone(f.paths, "UTC", &error)) << error;
  // The object still holds the earlier contents, so the file is loaded again to see what was
  // written.
  ASSERT_TRUE(written.Load(f.paths.ini));
  EXPECT_EQ(written.GetOr("clock", "offset", ""), offset) << "left as it was";
  EXPECT_EQ(written.GetOr("clock", "zone", ""), "UTC");
}

}  // namespace
}  // namespace plx
