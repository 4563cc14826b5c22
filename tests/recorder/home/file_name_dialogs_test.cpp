// The Rename, Move File and Create Folder dialogs' own rules, and the name rules below
// them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "file_ops_fixture.h"
#include "recorder/home/file_messages.h"
#include "recorder/home/file_name_rules.h"

namespace plx::fileops {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class NameDialogsTest : public FileOpsTest {
 protected:
  // Each entry is the text for one press of OK; once the queue is empty the dialog is cancelled.
  // It must be declared before view_, which keeps its address.
  std::deque<std::u16string> typed_;
  TypedDialog view_{&typed_};
};

TEST_F(NameDialogsTest, RenameRefusesReservedCharactersAndStaysOpen) {
  Put(kInternalRecord + u"note.wav", "the note");
  // The std::u16string matters: looping over the bare literal would also visit its terminating
  // zero.
  for (char16_t reserved : std::u16string(u"\\/:*?\"<>|")) {
    const std::u16string typed = std::u16string(u"a") + reserved + u"b";
    SCOPED_TRACE(N(typed));
    messages_.Clear();
    typed_ = {typed};  // then Cancel
    // A new view for each character starts focusCount at zero; the shared view_ would add up the
    // rounds.
    TypedDialog view(&typed_);
    RenameDialogLogic logic(fs_.get(), &messages_, &view, kInternalRecord, u"note.wav");
    EXPECT_EQ(view.Run(logic), kIdCancel);
    // Has to be an ASSERT, because the next lines index the first message and would read past an
    // empty list.
    ASSERT_THAT(Messages(), ElementsAre("Warning|" + N(kFileNameCharactersText)));
    EXPECT_EQ(messages_.shown()[0].flags, kMbOk | kMbIconWarning);
    EXPECT_EQ(messages_.shown()[0].owner, kHomeWindow);
    // The refusal puts the focus back in the field once, ready for another try.
    EXPECT_EQ(view.focusCount, 1);
    EXPECT_EQ(logic.name(), u"note.wav");
  }
  // After all the refusals the folder still holds the one file under its old name.
  EXPECT_EQ(Names(kInternalRecord), (std::vector<std::string>{"note.wav"}));
}

TEST_F(NameDialogsTest, RenameWithNothingTypedAsksAgain) {
  Put(kInternalRecord + u"note.wav", "the note");
  // The empty text is refused with a warning and the dialog stays open, so the second entry is
  // taken by the next OK in the same run.
  typed_ = {u"", u"memo"};
  RenameDialogLogic logic(fs_.get(), &messages_, &view_, kInternalRecord, u"note.wav");
  EXPECT_EQ(view_.Run(logic), kIdOk);
  EXPECT_THAT(Messages(), ElementsAre("Warning|Please Enter new filename and try again"));
  EXPECT_EQ(logic.name(), u"memo.WAV");
  EXPECT_EQ(Content(kInternalRecord + u"memo.WAV"), "the note");
}

// Calls the logic directly, without Run, so the recording need not exist on disk. Both logics
// share view_, and each fills the field first so that an empty result means something.
TEST_F(NameDialogsTest, ClearAndOpenEmptyTheField) {
  RenameDialogLogic rename(fs_.get(), &messages_, &view_, kInternalRecord, u"note.wav");
  view_.SetEditText(u"left over");
  rename.Open();
  EXPECT_EQ(view_.EditText(), u"");
  view_.SetEditText(u"typed");
  rename.Clear();
  EXPECT_EQ(view_.EditText(), u"");

  CreateFolderDialogLogic create(fs_.get(), &messages_, &view_, kInternalRoot);
  view_.SetEditText(u"typed");
  create.Clear();
  EXPECT_EQ(view_.EditText(), u"");
  EXPECT_EQ(create.name(), u"");
}

TEST_F(NameDialogsTest, MoveIntoTheSameFolderKeepsTheRecording) {
  Put(kInternalRecord + u"note.wav", "the note");
  // The same folder in other letter case. The move must see it as the source itself: no warning,
  // no lost file, and the destination stays as typed.
  typed_ = {u"\\parlivox pers\\record\\"};
  MoveFileDialogLogic logic(fs_.get(), &messages_, &view_, kInternalRecord, u"note.wav");
  EXPECT_EQ(view_.Run(logic), kIdOk);
  EXPECT_THAT(Messages(), IsEmpty());
  EXPECT_EQ(Content(kInternalRecord + u"note.wav"), "the note");
  EXPECT_EQ(logic.destination(), u"\\parlivox pers\\record\\");
}

TEST_F(NameDialogsTest, MoveBetweenFoldersOfTheCard) {
  Put(kCardRecord + u"note.wav", "the note");
  fs_->CreateDirectory(kCardRoot + u"Done");
  // Typed without a closing backslash, yet the file must land inside Done and not become a file of
  // that name.
  typed_ = {u"\\SD Card\\Parlivox Pers\\Done"};
  MoveFileDialogLogic logic(fs_.get(), &messages_, &view_, kCardRecord, u"note.wav");
  EXPECT_EQ(view_.Run(logic), kIdOk);
  EXPECT_EQ(Content(kCardRoot + u"Done\\note.wav"), "the note");
  // The source folder is empty afterwards, so this is a move and not a copy.
  EXPECT_THAT(Names(kCardRecord), IsEmpty());
}

TEST(FileNameRules, WavExtension) {
  // Only a closing ".wav" in any letter case counts as the extension, and its case is kept. "wav"
  // lacks the dot, "x.wav " ends in a blank and an accented w is another letter, so all three get
  // ".WAV" added.
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"memo", u"memo.WAV"}, {u"memo.wav", u"memo.wav"}, {u"a.b", u"a.b.WAV"},
      {u".wav", u".wav"},     {u"wav", u"wav.WAV"},       {u"x.wa", u"x.wa.WAV"},
      {u"x.WaV", u"x.WaV"},   {u"x.wav ", u"x.wav .WAV"}, {u"x.ẃav", u"x.ẃav.WAV"},
  };
  for (const auto& [name, result] : cases) EXPECT_EQ(WithWavExtension(name), result) << N(name);
}

TEST(FileNameRules, WhiteSpaceAtTheEnds) {
  // Unicode spaces such as the no-break and ideographic space are trimmed like tabs and line ends,
  // while blanks inside the text stay.
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"  a b  ", u"a b"}, {u"\t\r\n\v\f a", u"a"},    {u"\u00A0a\u2003\u3000", u"a"},
      {u"   ", u""},        {u"a\u200Bb", u"a\u200Bb"},  // a zero-width space is no white space
  };
  for (const auto& [text, result] : cases) EXPECT_EQ(TrimWhiteSpace(text), result) << N(text);
  // This rule strips the front only, so the blank after "folder" survives.
  EXPECT_EQ(WithoutLeadingBlanks(u"   Sub folder "), u"Sub folder ");
}

TEST(FileNameRules, TheProtectedRecordFolder) {
  struct Case {
    std::u16string folder;
    std::u16string row;
    bool isProtected;
  };
  // Only the Record row directly under the program's folder, in internal memory or on "SD Card",
  // is protected, whatever the letter case. A Record inside Record is not, and a folder without
  // its closing backslash does not match.
  const Case cases[] = {
      {u"\\Parlivox Pers\\", u"Record", true},
      {u"\\parlivox pers\\", u"RECORD", true},
      {u"\\SD Card\\Parlivox Pers\\", u"record", true},
      {u"\\sd card\\PARLIVOX PERS\\", u"Record", true},
      {u"\\Storage Card\\Parlivox Pers\\", u"Record", false},
      {u"\\Parlivox Pers\\Record\\", u"Record", false},
      {u"\\Parlivox Pers\\", u"Records", false},
      {u"\\Parlivox Pers", u"Record", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsProtectedRecordFolder(c.folder, c.row), c.isProtected) << N(c.folder + c.row);
}

}  // namespace
}  // namespace plx::fileops
