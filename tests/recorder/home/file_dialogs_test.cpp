// The file dialogs and the File Information screen on the offscreen window system, driven
// by the automation script as a user would: typing, tapping the buttons.
#include "recorder/home/file_dialogs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <iostream>

#include "file_ops_fixture.h"
#include "recorder/home/file_dialog_templates.h"

namespace plx::fileops {
namespace {

using ::testing::HasSubstr;

// Screen pixels of the button row: the dialogs sit below the 26-pixel top bar.
constexpr char kTapOk[] = "tap 37 167\n";
constexpr char kTapCancel[] = "tap 109 167\n";
constexpr char kTapClear[] = "tap 181 167\n";
constexpr char kTapEdit[] = "tap 120 133\n";

class FileDialogsTest : public FileOpsTest {
 protected:
  void SetUp() override {
    int argc = 1;
    char name[] = "file_dialogs_test";
    char* argv[] = {name, nullptr};
    WindowSystemOptions options;
    options.programName = u"Parlivox";
    options.scale = 1;
    system_ = WindowSystem::Start(argc, argv, options);
    resources_.programName = u"Parlivox";
    resources_.dialogs = FileDialogTemplates(system_->ui().screen());
    system_->ui().SetResources(&resources_);
    context_.fs = fs_.get();
    context_.messageBoxes = &messages_;
    context_.shell = &system_->shell();
    context_.showHelp = [this] { ++helpShown_; };
  }
  void TearDown() override { system_.reset(); }

  // Queues the script; the next modal loop plays it. The dumps land in Dumps(). A dialog
  // still open at the end is quit, so a failure cannot hang the test.
  void Script(const std::string& text) {
    ::testing::internal::CaptureStdout();
    std::string error;
    ASSERT_TRUE(system_->PlayScript(text + "quit\n", "test", &error)) << error;
  }
  std::string Dumps() { return ::testing::internal::GetCapturedStdout(); }
  Ui& ui() { return system_->ui(); }

  std::unique_ptr<WindowSystem> system_;
  Resources resources_;
  FileDialogContext context_;
  int helpShown_ = 0;
};

TEST_F(FileDialogsTest, RenameShowsTheOldNameAndRenamesOnOk) {
  Put(kInternalRecord + u"note.wav", "the note");
  Script(std::string("dump\ntype old\n") + kTapClear + kTapEdit + "type memo\ndump\n" + kTapOk);
  std::u16string name;
  EXPECT_EQ(RunRenameDialog(ui(), context_, kInternalRecord, u"note.wav", &name), kIdOk);
  EXPECT_EQ(name, u"memo.WAV");
  EXPECT_EQ(Content(kInternalRecord + u"memo.WAV"), "the note");
  const std::string dumps = Dumps();
  EXPECT_THAT(dumps, HasSubstr("174 label \"Rename File\""));
  EXPECT_THAT(dumps, HasSubstr("1103 label \"Old Filename:\""));
  EXPECT_THAT(dumps, HasSubstr("104 label \"note.wav\""));
  EXPECT_THAT(dumps, HasSubstr("1104 label \"New Filename:\""));
  EXPECT_THAT(dumps, HasSubstr("1102 edit \"\" shown enabled unchecked focus"));
  EXPECT_THAT(dumps, HasSubstr("1102 edit \"memo\""));
  EXPECT_THAT(dumps, ::testing::Not(HasSubstr("oldmemo")));
}

// Each name dialog raises the input panel for its field and takes it down again when it
// closes, however it closes, so that the panel no longer covers the keypad graphic.
TEST_F(FileDialogsTest, TheInputPanelGoesDownWithTheDialogThatRaisedIt) {
  struct Case {
    const char* dialog;
    const char* closeTap;
    std::function<int()> run;
  };
  const Case cases[] = {
      {"rename, OK", "type memo\ntap 37 167\n",
       [this] {
         std::u16string name;
         return RunRenameDialog(ui(), context_, kInternalRecord, u"note.wav", &name);
       }},
      {"rename, Cancel", kTapCancel,
       [this] {
         std::u16string name;
         return RunRenameDialog(ui(), context_, kInternalRecord, u"note.wav", &name);
       }},
      {"move, Cancel", kTapCancel,
       [this] {
         std::u16string destination;
         return RunMoveFileDialog(ui(), context_, kInternalRecord, u"note.wav", &destination);
       }},
      {"create folder, OK", "type Notes\ntap 37 186\n",
       [this] { return RunCreateFolderDialog(ui(), context_, kInternalRoot); }},
  };
  Put(kInternalRecord + u"note.wav", "the note");
  for (const Case& c : cases) {
    Script(std::string("dump\n") + c.closeTap);
    const int result = c.run();
    const std::string dumps = Dumps();
    EXPECT_NE(result, -1) << c.dialog;
    EXPECT_THAT(dumps, HasSubstr("focus\n")) << c.dialog;
    EXPECT_THAT(dumps, HasSubstr("panel up\n")) << c.dialog;
    EXPECT_FALSE(system_->shell().IsInputPanelRaised()) << c.dialog;
  }
}

TEST_F(FileDialogsTest, RenameTakesTwentyCharactersAtMost) {
  Put(kInternalRecord + u"note.wav", "the note");
  Script(std::string("type abcdefghijklmnopqrstuvwxyz\n") + kTapOk);
  std::u16string name;
  EXPECT_EQ(RunRenameDialog(ui(), context_, kInternalRecord, u"note.wav", &name), kIdOk);
  EXPECT_EQ(name, u"abcdefghijklmnopqrst.WAV");
  std::cout << Dumps();  // the failures, if any
}

TEST_F(FileDialogsTest, RenameRefusedStaysOpenUntilCancel) {
  Put(kInternalRecord + u"note.wav", "the note");
  Script(std::string("type a:b\n") + kTapOk + "tap 227 37\n" + kTapCancel);
  std::u16string name;
  EXPECT_EQ(RunRenameDialog(ui(), context_, kInternalRecord, u"note.wav", &name), kIdCancel);
  EXPECT_EQ(name, u"note.wav");
  EXPECT_EQ(messages_.shown().size(), 1u);
  EXPECT_EQ(helpShown_, 1);
  std::cout << Dumps();  // the failures, if any
}

TEST_F(FileDialogsTest, MoveShowsTheSourceFolderAndMoves) {
  Put(kInternalRecord + u"note.wav", "the note");
  Script(std::string("dump\ntype \\SD Card\\Parlivox Pers\\Record\n") + kTapOk);
  std::u16string destination;
  EXPECT_EQ(RunMoveFileDialog(ui(), context_, kInternalRecord, u"note.wav", &destination), kIdOk);
  EXPECT_EQ(destination, kCardRecord);
  EXPECT_EQ(Content(kCardRecord + u"note.wav"), "the note");
  const std::string dumps = Dumps();
  EXPECT_THAT(dumps, HasSubstr("104 label \"\\Parlivox Pers\\Record\\\""));
  EXPECT_THAT(dumps, HasSubstr("1104 label \" To:\""));
}

TEST_F(FileDialogsTest, CreateFolderMakesTheTrimmedFolder) {
  // The button row of this dialog sits at mid-height: (320 - 26) / 2 + 26 + 13.
  Script("type  Notes \ntap 37 186\n");
  EXPECT_EQ(RunCreateFolderDialog(ui(), context_, kInternalRoot), kIdOk);
  EXPECT_EQ(Names(kInternalRoot), (std::vector<std::string>{"Notes", "Record"}));
  std::cout << Dumps();  // the failures, if any
}

TEST_F(FileDialogsTest, FileInformationShowsTheLines) {
  PutPcm(kInternalRecord + u"note.wav", 8000, 8, 72044);
  Script("dump\ntap 30 301\n");
  RunFileInformationDialog(ui(), context_, kInternalRecord, u"note.wav");
  const std::string dumps = Dumps();
  EXPECT_THAT(dumps, HasSubstr("dialog 422"));
  EXPECT_THAT(dumps, HasSubstr("104 label \"note.wav\""));
  EXPECT_THAT(dumps, HasSubstr("1141 label \"70 KB, 00:00:09\""));
  EXPECT_THAT(dumps, HasSubstr("1142 label \"Mono, 8 Bits, PCM 8kHz\""));
  EXPECT_THAT(dumps, HasSubstr("1098 button \"OK\" shown enabled unchecked focus"));
}

}  // namespace
}  // namespace plx::fileops
