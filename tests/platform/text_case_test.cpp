// Names compared ignoring case and turned to upper case, as the handheld does.
#include <gtest/gtest.h>

#include "platform/text.h"

namespace plx {
namespace {

TEST(TextCase, EqualIgnoringCase) {
  struct {
    const char* a;
    const char* b;
    bool equal;
  } cases[] = {
      {"a.WAV", "A.wav", true},
      {"Réunion été", "RÉUNION ÉTÉ", true},
      {"Ωμέγα", "ΩΜΈΓΑ", true},
      {"Straße", "STRASSE", false},
      {"a.wav", "a.wa", false},
      {"", "", true},
      {"\xF0\x90\x90\x80", "\xF0\x90\x90\xA8", true},  // a letter outside the basic plane
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EqualIgnoringCase(W(c.a), W(c.b)), c.equal) << c.a << " / " << c.b;
    EXPECT_EQ(FoldCase(W(c.a)) == FoldCase(W(c.b)), c.equal) << c.a << " / " << c.b;
  }
}

TEST(TextCase, UpperCase) {
  EXPECT_EQ(N(UpperCase(W("notes.wav.bak"))), "NOTES.WAV.BAK");
  EXPECT_EQ(N(UpperCase(W("été ω 9"))), "ÉTÉ Ω 9");
}

}  // namespace
}  // namespace plx
