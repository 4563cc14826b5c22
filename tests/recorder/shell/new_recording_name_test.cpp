/*
 * Checks how a recording gets its name and how its file is made without replacing an older one.
 * CreateNewRecording passes a full path to a callback that tries to create it; when that fails,
 * the file system's last error decides between trying the next number and giving up. The callbacks
 * here open with kCreateNew on an in-memory file system, so taken names fail as they would on a
 * real one.
 */
#include "recorder/shell/new_recording_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_clock.h"
#include "in_memory_file_system.h"
#include "platform/text.h"

namespace plx {
namespace {

// The trailing backslash is needed, because folder and name are joined with nothing between them.
constexpr char16_t kFolder[] = u"\\Record\\";

TEST(NewRecordingName, IsTheTemplatesName) {
  const testing::FakeClock clock;
  EXPECT_EQ(N(NewRecordingName(u"memo", clock)), "memo.WAV");
}

// A taken name gives way to the next free number; only new files are ever made.
TEST(CreateNewRecording, TakesTheNameOrItsNextFreeNumber) {
  struct Case {
    const char* label;
    std::vector<std::u16string> taken;
    const char16_t* made;
    std::size_t tries;
  } cases[] = {
      {"free", {}, u"memo.WAV", 1},
      {"taken in another case", {u"MEMO.wav"}, u"memo-2.WAV", 2},
      {"numbers taken too", {u"memo.WAV", u"memo-2.WAV", u"memo-4.WAV"}, u"memo-3.WAV", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    testing::InMemoryFileSystem fs;
    ASSERT_TRUE(fs.CreateDirectory(u"\\Record"));
    for (const std::u16string& name : c.taken) {
      ASSERT_TRUE(fs.Open(kFolder + name, OpenMode::kCreateNew));
    }
    std::vector<std::u16string> tried;
    // The callback gets folder and name together, while the returned value is the bare name, so
    // the two are checked separately below.
    const auto made = CreateNewRecording(fs, kFolder, u"memo.WAV", [&](const std::u16string& p) {
      tried.push_back(p);
      return fs.Open(p, OpenMode::kCreateNew) != nullptr;
    });
    ASSERT_TRUE(made.has_value());
    EXPECT_EQ(N(*made), N(c.made));
    EXPECT_EQ(N(tried.back()), N(kFolder + std::u16string(c.made)));
    // In the last row memo.WAV and memo-2.WAV are taken and memo-3.WAV is free: three tries, and
    // memo-4.WAV is never reached.
    EXPECT_EQ(tried.size(), c.tries);
  }
}

TEST(CreateNewRecording, GivesUpOnAnotherErrorAndAfterTheLastNumber) {
  testing::InMemoryFileSystem fs;
  ASSERT_TRUE(fs.CreateDirectory(u"\\Record"));
  // No folder to make it in: one try, and the reason stays.
  int tries = 0;
  auto create = [&](const std::u16string& p) {
    ++tries;
    return fs.Open(p, OpenMode::kCreateNew) != nullptr;
  };
  EXPECT_FALSE(CreateNewRecording(fs, u"\\Gone\\", u"memo.WAV", create));
  EXPECT_EQ(tries, 1);
  // Only kErrorFileExists leads to another number, so the missing folder ends the search after one
  // try.
  EXPECT_NE(fs.LastError(), kErrorFileExists);

  // Every name up to the last number taken.
  ASSERT_TRUE(fs.Open(u"\\Record\\memo.WAV", OpenMode::kCreateNew));
  for (int n = 2; n <= kMostNumberedNames; ++n) {
    ASSERT_TRUE(fs.Open(u"\\Record\\memo-" + W(std::to_string(n)) + u".WAV", OpenMode::kCreateNew));
  }
  tries = 0;
  EXPECT_FALSE(CreateNewRecording(fs, kFolder, u"memo.WAV", create));
  // The plain name counts as the first try and the numbers start at 2, so the tries add up to
  // exactly the last number.
  EXPECT_EQ(tries, kMostNumberedNames);
  EXPECT_EQ(fs.LastError(), kErrorFileExists);
}

}  // namespace
}  // namespace plx
