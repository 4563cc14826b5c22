/*
 * Exercises the small platform services that programs read settings, text and time through. The
 * ini tests go through real files in a temporary folder, because what must survive is the text on
 * disk as well as the parsed values. The time tests convert there and back, so an error in either
 * direction shows. The clock tests run against real time and therefore check bounds instead of
 * exact values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>

#include "platform/clock_settings.h"
#include "platform/ini_file.h"
#include "platform/text.h"
#include "temp_dir.h"

namespace plx {
namespace {

TEST(IniFile, KeepsCommentsAndOrderThroughSetAndSave) {
  testing::TempDir dir;
  std::string path = dir / "device.ini";
  {
    std::ofstream f(path);
    f << "; a device\n[device]\noem = Handheld X\n; the screen\nscreen_width = 240\n\n[card SD "
         "Card]\nfolder=cards/sd\n";
  }
  IniFile ini;
  ASSERT_TRUE(ini.Load(path));
  EXPECT_EQ(ini.GetOr("device", "oem", ""), "Handheld X");
  EXPECT_EQ(ini.GetInt("device", "screen_width", 0), 240);
  EXPECT_EQ(ini.GetInt("device", "missing", 7), 7);
  // The argument is a prefix, and the names come back whole, prefix included.
  EXPECT_EQ(ini.Sections("card "), std::vector<std::string>{"card SD Card"});
  ini.Set("device", "screen_height", "320");
  ini.Set("card SD Card", "inserted", "no");
  ASSERT_TRUE(ini.Save(path));

  IniFile again;
  ASSERT_TRUE(again.Load(path));
  EXPECT_EQ(again.Keys("device"),
            (std::vector<std::string>{"oem", "screen_width", "screen_height"}));
  // The default is true, so false can only come from the saved "no".
  EXPECT_FALSE(again.GetBool("card SD Card", "inserted", true));
  std::ifstream f(path);
  std::string text((std::istreambuf_iterator<char>(f)), {});
  EXPECT_NE(text.find("; the screen"), std::string::npos);
}

TEST(IniFile, MissingFileLoadsEmpty) {
  IniFile ini;
  EXPECT_FALSE(ini.Load("/nonexistent/device.ini"));
  EXPECT_TRUE(ini.Sections().empty());
}

TEST(Text, RoundTripsNonAsciiAndReplacesBadBytes) {
  std::string s = "Reunión 2009 \xF0\x9F\x8E\xA4";
  EXPECT_EQ(N(W(s)), s);
  // The literal is split because a hex escape swallows every hex digit after it, and "a" is one.
  // The byte 0xFF never occurs in UTF-8, so it alone is replaced.
  EXPECT_EQ(W("\xFF"
              "a"),
            std::u16string(u"\uFFFDa"));
}

TEST(SystemTime, ConvertsBothWaysAndKnowsTheWeekday) {
  // Weekdays count from Sunday as 0, so Saturday 14 March 2009 is 6.
  struct Case {
    const char* text;
    int dayOfWeek;
  } cases[] = {{"2009-03-14 09:26:53", 6},
               {"1970-01-01 00:00:00", 4},
               {"2026-12-21 08:30:00", 1},
               {"2000-02-29 23:59:59", 2}};
  for (const auto& c : cases) {
    auto t = ParseSystemTime(c.text);
    ASSERT_TRUE(t) << c.text;
    EXPECT_EQ(t->dayOfWeek, c.dayOfWeek) << c.text;
    EXPECT_EQ(FormatSystemTime(FileTimeToSystemTime(SystemTimeToFileTime(*t))), c.text);
  }
  for (const char* bad :
       {"2009-02-30 10:00:00", "yesterday", "2009-13-01 00:00", "2009-01-01 24:00"})
    EXPECT_FALSE(ParseSystemTime(bad)) << bad;
}

TEST(HostClock, StartsAtTheConfiguredTimeAndRuns) {
  auto start = ParseSystemTime("2010-05-06 07:08:09");
  auto clock = MakeHostClock(start);
  SystemTime now = clock->LocalTime();
  EXPECT_EQ(now.year, 2010);
  EXPECT_EQ(now.hour, 7);
  EXPECT_EQ(now.minute, 8);
  // File times count units of 100 ns, so this allows one second between making the clock and
  // reading it.
  EXPECT_LE(clock->LocalFileTime() - SystemTimeToFileTime(*start), 10'000'000u);
}

// The counter never runs back, and it tells steps far finer than the millisecond tick: the
// smallest step seen over many changes (which no preemption can make larger) is under 1 ms.
TEST(HostClock, PerformanceCounterIsSteadyAndFinerThanTheTick) {
  auto clock = MakeHostClock();
  std::uint64_t smallestStep = UINT64_MAX;
  std::uint64_t last = clock->PerformanceCounterNs();
  // Counts changes, not reads: equal readings are skipped, as a step of 0 would make the final
  // check pass for any counter.
  for (int changes = 0; changes < 100;) {
    const std::uint64_t now = clock->PerformanceCounterNs();
    ASSERT_GE(now, last);
    if (now == last) continue;
    smallestStep = std::min(smallestStep, now - last);
    last = now;
    ++changes;
  }
  EXPECT_LT(smallestStep, 1'000'000u);
}

}  // namespace
}  // namespace plx
