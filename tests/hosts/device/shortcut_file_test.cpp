// Start-menu shortcuts: what reads as one, and every way a damaged file is refused.
#include "daemon/shortcut_file.h"

#include <gtest/gtest.h>

#include "platform/text.h"

namespace plx::host {
namespace {

// Plain C strings are enough here, as no good shortcut holds a NUL byte.
struct Good {
  const char* bytes;
  const char16_t* target;
  const char16_t* arguments;
};

TEST(ShortcutFile, ReadsTheTargetAndItsArguments) {
  // The count covers quotes, target and arguments: 30 characters of path, 2 quotes and 12 of "
  // -new -quiet" make 44. Without quotes the target ends at the first space, so 21 + 3 gives 24.
  // One line end, \r\n or \n, may follow and is not counted.
  const Good cases[] = {
      {"23#\"\\Windows\\PlxAlarm.exe\"", u"\\Windows\\PlxAlarm.exe", u""},
      {"44#\"\\Program Files\\Notes\\notes.exe\" -new -quiet", u"\\Program Files\\Notes\\notes.exe",
       u"-new -quiet"},
      {"21#\\Windows\\PlxAlarm.exe", u"\\Windows\\PlxAlarm.exe", u""},
      {"24#\\Windows\\PlxAlarm.exe -x", u"\\Windows\\PlxAlarm.exe", u"-x"},
      {"23#\"\\Windows\\PlxAlarm.exe\"\r\n", u"\\Windows\\PlxAlarm.exe", u""},
      {"23#\"\\Windows\\PlxAlarm.exe\"\n", u"\\Windows\\PlxAlarm.exe", u""},
      // The length counts UTF-16 code units, not bytes: "é" is one.
      {"14#\"\\Notes\\\xC3\xA9t\xC3\xA9\" a", u"\\Notes\\\u00e9t\u00e9", u"a"},
      // Unusual but allowed: the target need not be a device path here (the launcher decides).
      {"10#\"C:\\x.exe\"", u"C:\\x.exe", u""},
  };
  for (const Good& c : cases) {
    Shortcut shortcut;
    std::string why;
    ASSERT_TRUE(ParseShortcut(c.bytes, &shortcut, &why)) << c.bytes << ": " << why;
    EXPECT_EQ(shortcut.target, c.target) << c.bytes;
    EXPECT_EQ(shortcut.arguments, c.arguments) << c.bytes;
  }
}

// bytes is a std::string because one case holds a NUL, where a C string would end early.
struct Damaged {
  std::string bytes;
  const char* why;  // a part of the reason given
};

TEST(ShortcutFile, RefusesEveryDamagedForm) {
  // Some pairs differ only in the count to reach different checks. The text with "rm -rf" is 23 +
  // 1 + 6 = 30 long, so 27 fails as a mismatch, while 30 passes the count and fails on the line
  // break. The long case is 1018 letters, 2 quotes and the 5 characters "1020#": 1025 bytes, one
  // over the limit.
  const Damaged cases[] = {
      {"", "no '#'"},
      {"\"\\Windows\\PlxAlarm.exe\"", "no '#'"},
      {"#\"\\Windows\\PlxAlarm.exe\"", "1 to 4 digits"},
      {"00023#\"\\Windows\\PlxAlarm.exe\"", "1 to 4 digits"},
      {"023#\"\\Windows\\PlxAlarm.exe\"", "leading zero"},
      {"2x#\"\\Windows\\PlxAlarm.exe\"", "not a number"},
      {"24#\"\\Windows\\PlxAlarm.exe\"", "does not match"},
      {"22#\"\\Windows\\PlxAlarm.exe\"", "does not match"},
      {"0#", "names no program"},
      {"2#\"\"", "names no program"},
      {"22#\"\\Windows\\PlxAlarm.exe", "no end"},
      {"23#\"\\Windows\\PlxAlarm.exe ", "no end"},
      {"24#\"\\Windows\\PlxAlarm.exe\"x", "other than arguments"},
      {"24#\"\\Windows\\PlxAlarm.exe\" ", "other than arguments"},
      {"22#\\Windows\\Plx\"Alarm.exe", "quote inside"},
      {"23#\"\\Windows\\PlxAlarm.exe\"\n\n", "does not match"},
      {"27#\"\\Windows\\PlxAlarm.exe\"\nrm -rf", "does not match"},
      {"30#\"\\Windows\\PlxAlarm.exe\"\nrm -rf", "control character"},
      {"24#\"\\Windows\\PlxAlarm.exe\"\t", "control character"},
      {std::string("23#\"\\Windows\\PlxAlarm.exe\"\0", 27), "NUL"},
      {"5#\"\\\xFF\xFE\"", "not UTF-8"},
      {"1020#\"" + std::string(1018, 'a') + "\"", "longer than 1024"},
      {"\x7F\x45\x4C\x46\x02\x01\x01", "no '#'"},  // a program, not a shortcut
  };
  for (const Damaged& c : cases) {
    // Filled beforehand, so a parse that fails halfway and has already written its target would
    // show.
    Shortcut shortcut{u"kept", u"kept"};
    std::string why;
    EXPECT_FALSE(ParseShortcut(c.bytes, &shortcut, &why)) << c.bytes;
    EXPECT_NE(why.find(c.why), std::string::npos) << c.bytes << ": " << why;
    EXPECT_EQ(shortcut.target, u"kept") << "left untouched: " << c.bytes;
  }
}

TEST(ShortcutFile, WritesWhatItReads) {
  // The second one has a letter outside ASCII and quoted arguments, so the written count must be
  // in UTF-16 units and the inner quotes must survive.
  for (const Shortcut& written :
       {Shortcut{u"\\Windows\\PlxAlarm.exe", u""},
        Shortcut{u"\\Program Files\\R\u00e9corder\\r.exe", u"-a \"b c\""}}) {
    const std::string bytes = FormatShortcut(written);
    Shortcut read;
    std::string why;
    ASSERT_TRUE(ParseShortcut(bytes, &read, &why)) << bytes << ": " << why;
    EXPECT_EQ(read.target, written.target);
    EXPECT_EQ(read.arguments, written.arguments);
  }
  // Fixes the exact bytes, since the round trip alone would also pass if writer and reader agreed
  // on some other form.
  EXPECT_EQ(FormatShortcut({u"\\Windows\\PlxAlarm.exe", u""}), "23#\"\\Windows\\PlxAlarm.exe\"");
}

}  // namespace
}  // namespace plx::host
