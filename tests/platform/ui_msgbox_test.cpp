// Message boxes of the window layer: the answers given and the record on standard error.
#include <gtest/gtest.h>

#include "platform/msgbox.h"
#include "platform/ui.h"
#include "ui_fixture.h"

namespace plx {
namespace {

using testing::UiTest;

// Checks what Show returns and logs when nobody can press a button. A queued script answer is used
// if the box has that button; otherwise the box gives its first button, and on the offscreen
// display this works without any script. Scripts are run to their end before Show is called, so
// that their answers are already waiting.
class MessageBoxTest : public UiTest {
 protected:
  MessageBoxes& boxes() { return system_->messageBoxes(); }
};

TEST_F(MessageBoxTest, QueuedAnswersAndDefaultsUnderAScript) {
  struct Case {
    const char* queued;  // the script's answer line, or empty
    unsigned flags;
    int answer;
    const char* logged;
  } cases[] = {
      {"", kMbOk, kIdOk, "-> ok"},
      {"", kMbOkCancel | kMbIconWarning, kIdOk, "-> ok"},
      {"", kMbYesNo | kMbIconQuestion, kIdYes, "-> yes"},
      {"answer no", kMbYesNo, kIdNo, "-> no"},
      {"answer cancel", kMbOkCancel, kIdCancel, "-> cancel"},
      {"answer yes", kMbYesNoCancel, kIdYes, "-> yes"},
      // An answer that is not a button of the box gives the first button, with a note.
      {"answer no", kMbOk, kIdOk, "-> ok (the queued answer no is not a button here)"},
  };
  for (const Case& c : cases) {
    std::string error;
    // With nothing queued the script starts with a blank line, which is accepted.
    ASSERT_TRUE(system_->PlayScript(std::string(c.queued) + "\nquit\n", "test", &error)) << error;
    ui().Run();
    ::testing::internal::CaptureStderr();
    int answer = boxes().Show(0, u"Card Speed is Good\nAvoid 22KHz PCM", u"Flashgauge", c.flags);
    std::string logged = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(answer, c.answer) << c.queued << " flags " << c.flags;
    // The line break in the text is logged as a backslash and an n, so each box takes one line.
    EXPECT_EQ(logged, "MessageBox [Flashgauge] Card Speed is Good\\nAvoid 22KHz PCM " +
                          std::string(c.logged) + "\n")
        << c.queued;
  }
}

TEST_F(MessageBoxTest, QueuedAnswersServeTheBoxesInOrderAndAMissingCaptionIsTheProgramName) {
  std::string error;
  ASSERT_TRUE(system_->PlayScript("answer no\nanswer cancel\nquit\n", "test", &error)) << error;
  ui().Run();
  ::testing::internal::CaptureStderr();
  // The empty caption is replaced by Tester, the programName set in the fixture.
  EXPECT_EQ(boxes().Show(0, u"Delete?", u"", kMbYesNo), kIdNo);
  EXPECT_EQ(boxes().Show(0, u"Go on?", u"", kMbOkCancel), kIdCancel);
  // Both answers are used up, so this box falls back to its first button, OK.
  EXPECT_EQ(boxes().Show(0, u"Again?", u"", kMbOkCancel), kIdOk);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "MessageBox [Tester] Delete? -> no\n"
            "MessageBox [Tester] Go on? -> cancel\n"
            "MessageBox [Tester] Again? -> ok\n");
}

TEST_F(MessageBoxTest, WithoutAScriptTheOffscreenDisplayAnswersAtOnce) {
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(boxes().Show(0, u"SD Card not found", u"", kMbOk | kMbIconError), kIdOk);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "MessageBox [Tester] SD Card not found -> ok\n");
}

}  // namespace
}  // namespace plx
