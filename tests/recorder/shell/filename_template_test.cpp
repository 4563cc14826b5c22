/*
 * Pins down how a template and a clock reading become a recording's file name, and how a number is
 * put into a finished name. Table rows pair an input with the exact name expected, and both sides
 * go through N() before they are compared. A second clock, which moves on whenever it is read,
 * shows that one expansion takes all its fields from a single reading.
 */
#include "recorder/shell/filename_template.h"

#include <gtest/gtest.h>

#include "fake_clock.h"
#include "moments.h"
#include "platform/text.h"

namespace plx {
namespace {

using testing::Moment;

TEST(ExpandFilenameTemplate, GivesTheNamesOfTheTable) {
  struct Case {
    const char16_t* templateText;
    SystemTime time;
    const char16_t* name;
  } cases[] = {
      {u"%m%d %H%M %S", Moment(2009, 6, 12, 15, 30, 45), u"0612 1530 45.WAV"},
      {u"%Y-%m-%d", Moment(2009, 3, 5, 10, 0, 0), u"2009-03-05.WAV"},
      {u"%c", Moment(2009, 3, 5, 9, 7, 3), u"03052009090703.WAV"},
      {u"%x_%X", Moment(2009, 12, 31, 23, 59, 59), u"12312009_235959.WAV"},
      {u"%I%p", Moment(2009, 3, 5, 0, 15, 0), u"00AM.WAV"},
      {u"%I%p", Moment(2009, 3, 5, 12, 15, 0), u"12PM.WAV"},
      {u"%I%p", Moment(2009, 3, 5, 13, 15, 0), u"01PM.WAV"},
      {u"%I%p", Moment(2009, 3, 5, 11, 59, 0), u"11AM.WAV"},
      {u"%I%p", Moment(2009, 3, 5, 23, 0, 0), u"11PM.WAV"},
      {u"%a %A %b %B", Moment(2009, 5, 6, 8, 0, 0), u"Wed Wednesday May May.WAV"},
      {u"%a %A %b %B", Moment(2009, 9, 12, 8, 0, 0), u"Sat Saturday Sep September.WAV"},
      {u"%b %B", Moment(2009, 1, 1, 8, 0, 0), u"Jan January.WAV"},
      {u"%b %B", Moment(2009, 12, 1, 8, 0, 0), u"Dec December.WAV"},
      {u"%w", Moment(2009, 3, 15, 8, 0, 0), u"00.WAV"},  // a Sunday
      {u"%w%a", Moment(2009, 3, 14, 8, 0, 0), u"06Sat.WAV"},
      {u"%y", Moment(2009, 3, 14, 8, 0, 0), u"09.WAV"},
      {u"%y", Moment(2010, 3, 14, 8, 0, 0), u"10.WAV"},
      {u"100%%", Moment(2009, 3, 14, 8, 0, 0), u"100%.WAV"},
      {u"100%", Moment(2009, 3, 14, 8, 0, 0), u"100.WAV"},
      {u"%q", Moment(2009, 3, 14, 8, 0, 0), u"q.WAV"},
      {u"%i and % x", Moment(2009, 3, 14, 8, 0, 0), u"i and  x.WAV"},
      {u"memo.wav", Moment(2009, 3, 14, 8, 0, 0), u"memo.wav"},
      {u"memo.WAV", Moment(2009, 3, 14, 8, 0, 0), u"memo.WAV"},
      {u"memo.Wav", Moment(2009, 3, 14, 8, 0, 0), u"memo.Wav.WAV"},
      {u"%M.wav", Moment(2009, 3, 14, 8, 7, 0), u"07.wav"},
      {u"%%.wav", Moment(2009, 3, 14, 8, 0, 0), u"%.wav"},
      {u"", Moment(2009, 3, 14, 8, 0, 0), u".WAV"},
      {u"R\u00e9union %H", Moment(2009, 3, 14, 8, 0, 0), u"R\u00e9union 08.WAV"},
  };
  for (const auto& c : cases) {
    testing::FakeClock clock(c.time);
    EXPECT_EQ(N(ExpandFilenameTemplate(c.templateText, clock)), N(c.name))
        << N(c.templateText) << " at " << c.time.hour << ":" << c.time.minute;
  }
}

// A clock that moves one second on at every reading.
class RunningClock : public Clock {
 public:
  SystemTime LocalTime() const override {
    // Counting comes first, so the first reading adds nothing and gives 23:59:59 on 31 December
    // 2009. A second reading would already fall in 2010 and change every field. File times count
    // units of 100 nanoseconds, so 10'000'000 of them make one second.
    ++readings;
    return FileTimeToSystemTime(SystemTimeToFileTime(Moment(2009, 12, 31, 23, 59, 59)) +
                                (readings - 1) * 10'000'000ULL);
  }
  std::uint32_t TickCount() const override { return 0; }
  // Mutable because LocalTime is const and still has to count.
  mutable int readings = 0;
};

TEST(ExpandFilenameTemplate, TakesEveryFieldFromOneReadingOfTheClock) {
  RunningClock clock;
  EXPECT_EQ(N(ExpandFilenameTemplate(u"%Y%m%d %S %X %c", clock)),
            "20091231 59 235959 12312009235959.WAV");
  EXPECT_EQ(clock.readings, 1);
}

// The number goes before the last dot, so v1.2.final.wav with 10 becomes v1.2.final-10.wav. A name
// without a dot gets it at the end.
TEST(NumberedName, PutsTheNumberBeforeTheExtension) {
  struct Case {
    const char16_t* name;
    int n;
    const char16_t* numbered;
  } cases[] = {
      {u"0612 1530 45.WAV", 2, u"0612 1530 45-2.WAV"},
      {u"memo.Wav.WAV", 3, u"memo.Wav-3.WAV"},
      {u"v1.2.final.wav", 10, u"v1.2.final-10.wav"},
      {u".WAV", 2, u"-2.WAV"},  // the empty template's name
      {u"plain", 2, u"plain-2"},
  };
  for (const auto& c : cases) EXPECT_EQ(N(NumberedName(c.name, c.n)), N(c.numbered)) << N(c.name);
}

}  // namespace
}  // namespace plx
