// The record/playback screen's Email and Beam send its open recording, by its full path,
// in Idle mode only; its System icons open the System Information screen in any mode.
#include "record_screen_fixture.h"

namespace plx::testing {
namespace {

using B = HardwareButton;
using F = ButtonFunction;
using M = ScreenMode;

class RecordScreenSend : public RecordScreenTest {};

TEST_F(RecordScreenSend, IdleSendsTheOpenRecordingByItsFullPath) {
  // The same name lies in both folders, so only the full path can tell which of the two files was
  // sent.
  PutFile("memo.WAV", PcmRecording(1), kCardFolder);
  PutFile("memo.WAV", PcmRecording(1));
  for (const std::u16string folder : {kCardFolder, kFolder}) {
    const std::string path = N(folder) + "memo.WAV";
    shell_.emailed.clear();
    shell_.beamed.clear();
    // The folder and the button functions are set before the screen is opened on them, once for
    // the card and once for the device's own folder.
    recording_.folderPath = folder;
    // The menu's commands, and the buttons' functions.
    buttons_[static_cast<int>(M::Idle)].functions[Index(B::Button1)] = F::Email;
    buttons_[static_cast<int>(M::Idle)].functions[Index(B::Button2)] = F::Beam;
    OpenScreen(M::Idle, "memo.WAV", true, kRecPlusRecorded);
    shell_.panelRaised = true;
    screen_->OnMenuCommand(recordscreen::kMenuEmail);
    EXPECT_FALSE(shell_.panelRaised);  // the input panel goes down first
    screen_->OnMenuCommand(recordscreen::kMenuBeam);
    Press(B::Button1);
    Press(B::Button2);
    // Each list holds the path twice, once from the menu command and once from the button, so both
    // ways must lead to the same file.
    EXPECT_EQ(shell_.emailed, (std::vector<std::string>{path, path}));
    EXPECT_EQ(shell_.beamed, (std::vector<std::string>{path, path}));
    EXPECT_TRUE(Messages().empty());
  }
}

TEST_F(RecordScreenSend, OtherwiseTheScreenWarnsAndSendsNothing) {
  PutFile("memo.WAV", PcmRecording(1));
  struct Case {
    M mode;
    // Decides the outcome in the last row only: Idle would allow beaming, but the state of a new
    // file refuses it. The other rows are refused for their mode although their file is recorded.
    std::int32_t recPlusState;
    int command;
    const char* message;
  } cases[] = {
      {M::Record, kRecPlusRecorded, recordscreen::kMenuEmail,
       "Warning|Cannot send mail during recording or playing back"},
      {M::Playback, kRecPlusRecorded, recordscreen::kMenuEmail,
       "Warning|Cannot send mail during recording or playing back"},
      {M::Record, kRecPlusRecorded, recordscreen::kMenuBeam,
       "Warning|Cannot beam file during recording or playing back"},
      {M::Playback, kRecPlusRecorded, recordscreen::kMenuBeam,
       "Warning|Cannot beam file during recording or playing back"},
      // A new file that has not been recorded yet is not beamed.
      {M::Idle, kRecPlusNewFile, recordscreen::kMenuBeam,
       "Warning|Cannot beam file during recording or playing back"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message + std::string(" in mode ") + std::to_string(static_cast<int>(c.mode)));
    // Without this the warnings of earlier cases would add up, and the comparison with a single
    // message would fail from the second case on.
    boxes_.Clear();
    OpenScreen(c.mode, "memo.WAV", true, c.recPlusState);
    screen_->OnMenuCommand(c.command);
    EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
  }
  // Neither list is cleared between the cases, so one check after the loop covers all five.
  EXPECT_TRUE(shell_.emailed.empty());
  EXPECT_TRUE(shell_.beamed.empty());
}

TEST_F(RecordScreenSend, TheSystemFunctionOpensSystemInformationInEveryMode) {
  PutFile("memo.WAV", PcmRecording(1));
  int opened = 0;
  // Counts the openings by reference to the local variable, and is set before the first screen is
  // opened.
  showSystemInformation_ = [&opened] { ++opened; };
  for (M mode : {M::Idle, M::Playback, M::Record}) {
    // Each mode has its own table of button functions, so the same button must be assigned three
    // times.
    buttons_[static_cast<int>(mode)].functions[Index(B::Button3)] = F::System;
  }
  int expected = 0;
  for (M mode : {M::Idle, M::Playback, M::Record}) {
    OpenScreen(mode, "memo.WAV", true, kRecPlusRecorded);
    Press(B::Button3);
    // The count must rise by exactly one with each press: 1 after Idle, 2 after Playback, 3 after
    // Record. A press that did nothing or opened the screen twice would show up in its own mode.
    EXPECT_EQ(opened, ++expected) << static_cast<int>(mode);
  }
}

}  // namespace
}  // namespace plx::testing
