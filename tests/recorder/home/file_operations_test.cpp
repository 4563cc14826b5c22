// The home screen's file and folder operations over a device file system with a card.
#include "recorder/home/file_operations.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "file_ops_fixture.h"
#include "recorder/home/file_messages.h"

namespace plx::fileops {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Runs the operations against HomeLog and AlarmLog, which log calls instead of drawing or storing.
// A test puts files, calls Show to fill the rows and pick one, types or answers in advance, runs a
// command, and then compares files, messages and the exact order of events.
class FileOperationsTest : public FileOpsTest {
 protected:
  FileOperationsTest() : home_(fs_.get(), &messages_), ops_(platform_, &home_, &alarms_) {}

  // A stored alarm on the row of that name.
  void AlarmOn(const std::u16string& name) {
    // Call it after Show, as entries are keyed by the row numbers of the current fill. The entry
    // is marked as stored, so a later rename or move of that row shows up in alarms_.written. A
    // name that is not in the list adds nothing.
    for (int i = 0; i < home_.RowCount(); ++i)
      if (home_.rows[i] == name) alarms_.entries[i] = {name, home_.folder, true};
  }
  // Changes the host file's mode. On a POSIX host that alone does not stop a file from being
  // removed, which depends on the directory, so the refusal the tests expect has to come from the
  // layers above.
  void MakeReadOnly(const std::u16string& path) { ::chmod(fs_->HostPath(path).c_str(), 0444); }

  HomeLog home_;
  AlarmLog alarms_;
  FileOperations ops_;
};

// ---- Delete File and the Delete button

TEST_F(FileOperationsTest, DeleteNeedsAnExistingSelectedFile) {
  Put(kInternalRecord + u"a.wav");
  fs_->CreateDirectory(kInternalRecord + u"Sub");
  struct Case {
    const char* what;
    std::u16string row;
    // A member pointer lets one loop drive both the menu command and the Delete button.
    void (FileOperations::*command)();
    const char* message;
    std::vector<std::string> events;
  };
  // An empty row name matches no row, so Show leaves nothing selected. The menu command and the
  // button differ in their text, and the button sends no tap.
  const Case cases[] = {
      {"no selection",
       u"",
       &FileOperations::DeleteFileCommand,
       "First select the file. ",
       {"tap", "focus"}},
      {"folder row",
       u"Sub",
       &FileOperations::DeleteFileCommand,
       "First select the file. ",
       {"tap", "focus"}},
      {"no selection, button", u"", &FileOperations::DeleteSelected, "Select File !", {"focus"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Show also clears the events of the case before, but not the messages, so those are cleared
    // separately.
    home_.Show(kInternalRecord, c.row);
    messages_.Clear();
    (ops_.*c.command)();
    EXPECT_THAT(Messages(), ElementsAre(std::string("File Management|") + c.message));
    EXPECT_EQ(home_.events, c.events);
  }
  EXPECT_EQ(Content(kInternalRecord + u"a.wav"), "RIFF recording");
  EXPECT_THAT(alarms_.dropped, IsEmpty());
}

TEST_F(FileOperationsTest, DeleteOfAFileThatWentAwayIsRefused) {
  Put(kInternalRecord + u"a.wav");
  home_.Show(kInternalRecord, u"a.wav");
  // Removed behind the screen's back: there is no refill, so the row is still selected and the
  // command has to look at the file system to notice.
  fs_->DeleteFile(kInternalRecord + u"a.wav");
  ops_.DeleteFileCommand();
  EXPECT_THAT(Messages(), ElementsAre("File Management|First select the file. "));
  // The Delete button says nothing then.
  messages_.Clear();
  ops_.DeleteSelected();
  EXPECT_THAT(Messages(), IsEmpty());
}

// Each case runs its command twice on the same selection, first answered with Cancel and then with
// the default answer, which confirms.
TEST_F(FileOperationsTest, DeleteAsksAndDeletesWithItsAlarm) {
  struct Case {
    void (FileOperations::*command)();
    const char* question;
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {&FileOperations::DeleteFileCommand,
       "Delete file \r\nb.wav",
       {"fill", "row 1", "tap", "focus"}},
      {&FileOperations::DeleteSelected, "Delete file \r\nb.wav?", {"fill", "row 1", "focus"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.question);
    // Each pass ends with the three files gone, so they are written afresh here.
    for (auto name : {u"a.wav", u"b.wav", u"c.wav"}) Put(kInternalRecord + name);
    home_.Show(kInternalRecord, u"b.wav");
    AlarmOn(u"b.wav");
    messages_.Clear();
    // Resets the log in place, so the pointer held by ops_ stays valid. The entries go too, but
    // DropAlarm logs a row without looking at them.
    alarms_ = {};

    // Cancel keeps the file.
    messages_.Answer(kIdCancel);
    (ops_.*c.command)();
    ASSERT_EQ(messages_.shown().size(), 1u);
    EXPECT_EQ(messages_.shown()[0].text, c.question);
    EXPECT_EQ(messages_.shown()[0].caption, "File Management");
    EXPECT_EQ(messages_.shown()[0].flags, kMbOkCancel | kMbIconQuestion);
    EXPECT_EQ(messages_.shown()[0].owner, kHomeWindow);
    EXPECT_EQ(Names(kInternalRecord), (std::vector<std::string>{"a.wav", "b.wav", "c.wav"}));
    // Show set the count to 0, so this proves that a cancelled delete does not refill the list.
    EXPECT_EQ(home_.fills, 0);

    // Drops what the cancelled run logged, so that the comparison below sees the second run alone.
    home_.events.clear();
    (ops_.*c.command)();
    EXPECT_EQ(Names(kInternalRecord), (std::vector<std::string>{"a.wav", "c.wav"}));
    // The row number is the one from before the refill: b.wav is row 1 of a.wav, b.wav, c.wav.
    EXPECT_THAT(alarms_.dropped, ElementsAre(1));
    EXPECT_EQ(alarms_.reschedules, 1);
    // The refill makes row 0 current, so the operation must set its row again afterwards. Row 1
    // then holds c.wav, the recording that followed the deleted one.
    EXPECT_EQ(home_.events, c.events);
    fs_->DeleteFile(kInternalRecord + u"a.wav");
    fs_->DeleteFile(kInternalRecord + u"c.wav");
  }
}

// Covers the row number that no longer exists after the refill. With c.wav at row 2 of three, two
// rows remain and the current row becomes 1.
TEST_F(FileOperationsTest, DeletingTheLastRowMakesTheNewLastCurrent) {
  for (auto name : {u"a.wav", u"b.wav", u"c.wav"}) Put(kInternalRecord + name);
  home_.Show(kInternalRecord, u"c.wav");
  ops_.DeleteFileCommand();
  EXPECT_EQ(Names(kInternalRecord), (std::vector<std::string>{"a.wav", "b.wav"}));
  EXPECT_EQ(home_.selected, 1);
  // And the only row: nothing is current afterwards.
  fs_->DeleteFile(kInternalRecord + u"a.wav");
  // Show is needed again because a.wav was removed directly; the rows would otherwise still list
  // it.
  home_.Show(kInternalRecord, u"b.wav");
  ops_.DeleteFileCommand();
  EXPECT_THAT(Names(kInternalRecord), IsEmpty());
  EXPECT_EQ(home_.selected, -1);
}

// The file exists, so the question is still asked; the delete itself then fails. The alarm may be
// dropped only once the file is really gone, or a recording that is still there would lose it.
TEST_F(FileOperationsTest, ARefusedDeleteKeepsFileAlarmAndRow) {
  for (auto name : {u"a.wav", u"b.wav"}) Put(kInternalRecord + name);
  MakeReadOnly(kInternalRecord + u"b.wav");
  home_.Show(kInternalRecord, u"b.wav");
  AlarmOn(u"b.wav");
  ops_.DeleteFileCommand();
  // The question is the one box shown: the failed delete adds no message.
  EXPECT_THAT(Messages(), ElementsAre("File Management|Delete file \r\nb.wav"));
  EXPECT_EQ(Content(kInternalRecord + u"b.wav"), "RIFF recording");
  EXPECT_THAT(alarms_.dropped, IsEmpty());
  EXPECT_EQ(home_.selected, 1);
}

TEST_F(FileOperationsTest, CardGoneWhileTheQuestionIsShown) {
  Put(kCardRecord + u"a.wav");
  home_.Show(kCardRecord, u"a.wav");
  AlarmOn(u"a.wav");
  // The hook runs as the question appears, which puts the loss of the card between the check that
  // the file exists and the delete.
  messages_.OnShow([this] { fs_->VanishCard(u"\\SD Card"); });
  ops_.DeleteFileCommand();
  EXPECT_THAT(alarms_.dropped, IsEmpty());
  // A fill of the vanished folder finds no entries, and HomeLog then sets the current row to -1.
  EXPECT_EQ(home_.selected, -1);
  // The card must be back before the file can be read; until then Content would give "<missing>"
  // whether or not it had been deleted.
  fs_->RestoreCard(u"\\SD Card");
  EXPECT_EQ(Content(kCardRecord + u"a.wav"), "RIFF recording");
}

// ---- Delete All Files

TEST_F(FileOperationsTest, DeleteAllOfAnEmptyFolderSaysSo) {
  home_.Show(kInternalRecord);
  ops_.DeleteAllFiles();
  EXPECT_THAT(Messages(), ElementsAre("File Management|No files in this folder"));
  // The notice ends the command, so the list is not refilled.
  EXPECT_EQ(home_.fills, 0);
}

// The folder holds one entry for each reason to be kept: another extension, read-only, a folder,
// and a recording inside that folder. The three that go spell the extension differently, so it has
// to be matched without regard to case.
TEST_F(FileOperationsTest, DeleteAllTakesOnlyTheFolderItsOwnWritableRecordings) {
  for (auto name : {u"a.wav", u"B.WAV", u"c.Wav", u"notes.txt", u"locked.wav"})
    Put(kInternalRecord + name);
  MakeReadOnly(kInternalRecord + u"locked.wav");
  fs_->CreateDirectory(kInternalRecord + u"Sub");
  Put(kInternalRecord + u"Sub\\x.wav");
  home_.Show(kInternalRecord);
  for (int i = 0; i < home_.RowCount(); ++i)
    alarms_.entries[i] = {home_.rows[i], kInternalRecord, true};

  // The answer is used up by the first box; the second call below gets the default and goes on to
  // delete.
  messages_.Answer(kIdCancel);
  ops_.DeleteAllFiles();
  // Six entries are the five files and Sub, so nothing was deleted.
  EXPECT_EQ(Names(kInternalRecord).size(), 6u);

  ops_.DeleteAllFiles();
  EXPECT_THAT(Messages(), ElementsAre("File Management|Delete All files in this folder",
                                      "File Management|Delete All files in this folder"));
  // The order ignores case: by character code Sub would come before locked.wav. The row numbers
  // checked below depend on this too, with B.WAV at row 1 between a.wav and c.Wav.
  EXPECT_EQ(Names(kInternalRecord), (std::vector<std::string>{"locked.wav", "notes.txt", "Sub"}));
  EXPECT_EQ(Content(kInternalRecord + u"Sub\\x.wav"), "RIFF recording");
  // Rows were a.wav, B.WAV, c.Wav, locked.wav, notes.txt, Sub.
  EXPECT_THAT(alarms_.dropped, ElementsAre(0, 1, 2));
  // The next alarm is chosen once for the whole batch, after three drops, and not once per file.
  EXPECT_EQ(alarms_.reschedules, 1);
  EXPECT_EQ(home_.fills, 1);
}

// A subfolder is enough for the folder not to count as empty, so the question comes instead of the
// "No files" notice, even though there is nothing to delete.
TEST_F(FileOperationsTest, DeleteAllWithOnlySubFoldersAsksAndDeletesNothing) {
  fs_->CreateDirectory(kInternalRecord + u"Sub");
  home_.Show(kInternalRecord);
  ops_.DeleteAllFiles();
  EXPECT_THAT(Messages(), ElementsAre("File Management|Delete All files in this folder"));
  EXPECT_EQ(Names(kInternalRecord), (std::vector<std::string>{"Sub"}));
}

// ---- Rename

TEST_F(FileOperationsTest, RenameNeedsAnExistingSelectedFile) {
  fs_->CreateDirectory(kInternalRecord + u"Sub");
  // The empty name leaves no row selected; Sub selects a folder, which is refused in the same way.
  for (auto row : {u"", u"Sub"}) {
    home_.Show(kInternalRecord, row);
    messages_.Clear();
    ops_.RenameFile();
    EXPECT_THAT(Messages(), ElementsAre("File Management|First select the file."));
    // No dialog event is logged, so the check comes before the rename dialog is opened.
    EXPECT_EQ(home_.events, (std::vector<std::string>{"tap", "focus"}));
  }
}

TEST_F(FileOperationsTest, RenameGivesTheRecordingAndItsAlarmTheNewName) {
  struct Case {
    std::u16string typed;
    std::u16string result;
  };
  // ".WAV" is added unless the typed name already ends in that extension in any case: "Talk.Wav"
  // stays as it is, while "a.b" becomes "a.b.WAV" because ".b" does not count. Spaces and dots are
  // kept, unlike in folder names. "NOTE" equals the old name apart from case, so the check for a
  // taken name must not trip over the file being renamed.
  const Case cases[] = {
      {u"memo", u"memo.WAV"},
      {u"memo.wav", u"memo.wav"},
      {u"a.b", u"a.b.WAV"},
      {u"Talk.Wav", u"Talk.Wav"},
      {u"NOTE", u"NOTE.WAV"},  // only the case of the old name changes
      {u" two  words ", u" two  words .WAV"},
      {u"v1.2.3.", u"v1.2.3..WAV"},
      {u"Réunion Größe ñ", u"Réunion Größe ñ.WAV"},
      {u"日本語のメモ", u"日本語のメモ.WAV"},
      {u"abcdefghijklmnopqrst", u"abcdefghijklmnopqrst.WAV"},
      {u"#1 (draft) & 50%", u"#1 (draft) & 50%.WAV"},
      {u"..", u"...WAV"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(N(c.typed));
    // The two files have different contents, so the checks can tell which recording ended up under
    // which name.
    Put(kInternalRecord + u"note.wav", "the note");
    Put(kInternalRecord + u"other.wav", "the other");
    home_.Show(kInternalRecord, u"note.wav");
    AlarmOn(u"note.wav");
    // The log would otherwise still hold the renamed alarm of the case before.
    alarms_.written.clear();
    home_.typed = {c.typed};

    ops_.RenameFile();
    EXPECT_THAT(Messages(), IsEmpty());
    // The dialog logic is built with the active folder, so the operation has to set it before
    // opening the dialog.
    EXPECT_EQ(home_.activeFolder, kInternalRecord);
    EXPECT_EQ(Content(kInternalRecord + c.result), "the note");
    // Two entries in all show that the old name is gone and no copy was left.
    EXPECT_EQ(Names(kInternalRecord).size(), 2u);
    EXPECT_EQ(Content(kInternalRecord + u"other.wav"), "the other");
    ASSERT_EQ(alarms_.written.size(), 1u);
    EXPECT_EQ(alarms_.written[0].fileName, c.result);
    EXPECT_EQ(home_.events,
              (std::vector<std::string>{"rename dialog", "full screen", "fill", "tap", "focus"}));
    // Removes the result, whose name differs from case to case, so that the next count of two
    // holds.
    fs_->DeleteFile(kInternalRecord + c.result);
    fs_->DeleteFile(kInternalRecord + u"other.wav");
  }
}

TEST_F(FileOperationsTest, RenameOntoAnExistingNameKeepsBothRecordings) {
  // All three stand for other.wav: the first gets its extension added, the others differ in case.
  // A comparison that respects case would let the rename through.
  for (auto taken : {u"other", u"OTHER.wav", u"Other.WAV"}) {
    SCOPED_TRACE(N(taken));
    Put(kInternalRecord + u"note.wav", "the note");
    Put(kInternalRecord + u"other.wav", "the other");
    home_.Show(kInternalRecord, u"note.wav");
    AlarmOn(u"note.wav");
    alarms_.written.clear();
    messages_.Clear();
    home_.typed = {taken};

    ops_.RenameFile();
    ASSERT_THAT(Messages(), ElementsAre("Warning|File name already exist!"));
    EXPECT_EQ(messages_.shown()[0].flags, kMbOk | kMbIconWarning);
    EXPECT_EQ(Content(kInternalRecord + u"note.wav"), "the note");
    EXPECT_EQ(Content(kInternalRecord + u"other.wav"), "the other");
    // The alarm is written even though the file kept its name, so the log holds one entry with the
    // old name rather than none.
    ASSERT_EQ(alarms_.written.size(), 1u);
    EXPECT_EQ(alarms_.written[0].fileName, u"note.wav");
    EXPECT_EQ(home_.fills, 1);  // the dialog ended with OK
  }
}

TEST_F(FileOperationsTest, RenameOnACardThatWentAway) {
  Put(kCardRecord + u"note.wav", "the note");
  home_.Show(kCardRecord, u"note.wav");
  AlarmOn(u"note.wav");
  home_.typed = {u"memo"};
  // The card goes after the checks that precede the dialog and before the first OK, so the rename
  // itself has to cope with it.
  home_.beforeOk = [this] { fs_->VanishCard(u"\\SD Card"); };
  ops_.RenameFile();
  // A rename that fails for another reason gives the same text as a taken name.
  EXPECT_THAT(Messages(), ElementsAre("Warning|File name already exist!"));
  ASSERT_EQ(alarms_.written.size(), 1u);
  EXPECT_EQ(alarms_.written[0].fileName, u"note.wav");
  fs_->RestoreCard(u"\\SD Card");
  EXPECT_EQ(Names(kCardRecord), (std::vector<std::string>{"note.wav"}));
}

// ---- Move File

TEST_F(FileOperationsTest, MoveNeedsAnExistingSelectedFile) {
  home_.Show(kInternalRecord);
  ops_.MoveFile();
  ASSERT_THAT(Messages(), ElementsAre("Warning|First Select a File!"));
  EXPECT_EQ(messages_.shown()[0].flags, kMbOk | kMbIconWarning);
  // Unlike delete and rename, the refused move does not give the focus back to the list.
  EXPECT_EQ(home_.events, (std::vector<std::string>{"tap"}));
}

// The folder is typed without its last backslash, yet the alarm's folder is checked with it. Alarm
// and file path are built by joining folder and name, so a missing backslash would run the two
// together.
TEST_F(FileOperationsTest, MoveToTheCardTypedWithoutBackslashTakesTheAlarmAlong) {
  for (auto name : {u"a.wav", u"b.wav", u"c.wav"}) Put(kInternalRecord + name, "b");
  home_.Show(kInternalRecord, u"b.wav");
  AlarmOn(u"b.wav");
  home_.typed = {u"\\SD Card\\Parlivox Pers\\Record"};
  ops_.MoveFile();
  EXPECT_THAT(Messages(), IsEmpty());
  EXPECT_EQ(Names(kInternalRecord), (std::vector<std::string>{"a.wav", "c.wav"}));
  EXPECT_EQ(Content(kCardRecord + u"b.wav"), "b");
  ASSERT_EQ(alarms_.written.size(), 1u);
  EXPECT_EQ(alarms_.written[0].folderPath, kCardRecord);
  EXPECT_EQ(alarms_.written[0].fileName, u"b.wav");
  // b.wav was row 1, so after the refill row 1 is set again and now holds c.wav.
  EXPECT_EQ(home_.events, (std::vector<std::string>{"move dialog", "fill", "row 1", "tap"}));
}

// A refused path leaves the dialog open. TypedDialog then has no text left and cancels, so each
// case shows exactly one warning and ends without a move.
TEST_F(FileOperationsTest, MoveThatCannotBeDoneLeavesTheRecordingInPlace) {
  // Makes the third case a clash of names; its content shows that the move did not overwrite it.
  Put(kCardRecord + u"b.wav", "the card's own");
  fs_->CreateDirectory(kInternalRecord + u"Sub");
  const std::u16string cases[] = {
      u"",                                  // nothing typed
      u"\\Parlivox Pers\\Missing\\",        // no such folder
      u"\\SD Card\\Parlivox Pers\\Record",  // the name is taken there
      u"Sub",                               // not an absolute path
      u"\\Parlivox Pers\\Record\\..\\..",   // out of the device
      u"\\Parlivox Pers\\Rec*",             // a pattern
  };
  for (const auto& typed : cases) {
    SCOPED_TRACE(N(typed));
    Put(kInternalRecord + u"b.wav", "b");
    home_.Show(kInternalRecord, u"b.wav");
    AlarmOn(u"b.wav");
    messages_.Clear();
    home_.typed = {typed};  // then Cancel
    ops_.MoveFile();
    EXPECT_THAT(Messages(), ElementsAre("Warning|Please Enter valid Path"));
    EXPECT_EQ(Content(kInternalRecord + u"b.wav"), "b");
    EXPECT_EQ(Content(kCardRecord + u"b.wav"), "the card's own");
    // AlarmOn marks the alarm as stored, so a FollowMove on this row would have been logged here.
    EXPECT_THAT(alarms_.written, IsEmpty());
    EXPECT_EQ(home_.fills, 0);
  }
  // The relative path "Sub" names a folder that does exist under the current one; the recording
  // must not have landed there.
  EXPECT_EQ(Names(kInternalRecord + u"Sub\\"), std::vector<std::string>{});
}

TEST_F(FileOperationsTest, MoveFromACardThatWentAway) {
  Put(kCardRecord + u"b.wav", "b");
  home_.Show(kCardRecord, u"b.wav");
  // The destination is valid and has no file of that name, so the warning can only come from the
  // source having gone.
  home_.typed = {kInternalRecord};
  home_.beforeOk = [this] { fs_->VanishCard(u"\\SD Card"); };
  ops_.MoveFile();
  EXPECT_THAT(Messages(), ElementsAre("Warning|Please Enter valid Path"));
  fs_->RestoreCard(u"\\SD Card");
  EXPECT_EQ(Content(kCardRecord + u"b.wav"), "b");
  EXPECT_THAT(Names(kInternalRecord), IsEmpty());
}

// ---- Create Folder

TEST_F(FileOperationsTest, CreateFolderTrimsTheNameAndRefreshesBoxAndList) {
  home_.Show(kInternalRoot);
  // The box shows its items indented. The event below has "Record" without the space, so the name
  // is trimmed before the folder is selected again.
  home_.folderBoxItem = u" Record";
  // Tabs and the ideographic space U+3000 are trimmed at both ends as well as plain spaces.
  home_.typed = {u" \t Meetings\u3000 "};
  ops_.CreateFolderCommand();
  EXPECT_THAT(Messages(), IsEmpty());
  EXPECT_EQ(Names(kInternalRoot), (std::vector<std::string>{"Meetings", "Record"}));
  EXPECT_EQ(home_.events,
            (std::vector<std::string>{"create folder dialog", "tap", "folders",
                                      "select folder \\Parlivox Pers\\|Record", "fill", "focus"}));
}

// A refused name leaves the dialog open until the typed texts run out and it is cancelled. That is
// why no "folders" or "fill" event follows, unlike after a folder was created.
TEST_F(FileOperationsTest, CreateFolderRefusesNamesAndStaysOpen) {
  struct Case {
    std::u16string typed;
    const char16_t* message;
  };
  // Trimming comes before the check, so blanks alone count as no name. A dot is refused anywhere
  // in a folder name, which also rules out "..".
  const Case cases[] = {
      {u"", kEnterFolderNameText},         {u"  \t ", kEnterFolderNameText},
      {u"a.b", kFolderNameCharactersText}, {u"..", kFolderNameCharactersText},
      {u"a/b", kFolderNameCharactersText}, {u"a\\b", kFolderNameCharactersText},
      {u"a:b", kFolderNameCharactersText}, {u"a*", kFolderNameCharactersText},
      {u"a?", kFolderNameCharactersText},  {u"\"a\"", kFolderNameCharactersText},
      {u"<a>", kFolderNameCharactersText}, {u"a|b", kFolderNameCharactersText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(N(c.typed));
    home_.Show(kInternalRoot);
    messages_.Clear();
    home_.typed = {c.typed};  // then Cancel
    ops_.CreateFolderCommand();
    ASSERT_THAT(Messages(), ElementsAre("Warning|" + N(c.message)));
    EXPECT_EQ(messages_.shown()[0].flags, kMbOk | kMbIconWarning);
    EXPECT_EQ(home_.events, (std::vector<std::string>{"create folder dialog", "tap", "focus"}));
  }
  // Checked once after all cases: not one of the names left a folder behind.
  EXPECT_EQ(Names(kInternalRoot), (std::vector<std::string>{"Record"}));
}

// Folder names are compared without regard to case, so "record" clashes with "Record". Unlike a
// refused name, this closes the dialog as if it had succeeded, and so the list is refilled once.
TEST_F(FileOperationsTest, CreateFolderOfATakenNameSaysSoAndEndsTheDialog) {
  home_.Show(kInternalRoot);
  home_.typed = {u"record"};
  ops_.CreateFolderCommand();
  EXPECT_THAT(Messages(), ElementsAre("Warning|Folder name already exist!"));
  EXPECT_EQ(home_.fills, 1);
}

// ---- Delete Folder

TEST_F(FileOperationsTest, DeleteFolderChecksInOrder) {
  // These files make both Record folders non-empty, which the last two cases need.
  Put(kInternalRecord + u"a.wav");
  Put(kCardRecord + u"a.wav");
  fs_->CreateDirectory(kInternalRoot + u"Full");
  Put(kInternalRoot + u"Full\\x.txt");
  struct Case {
    std::u16string folder;
    std::u16string row;
    const char* message;
    unsigned icon;
  };
  // The checks run in this order: a folder is selected, it is empty, it is not protected. Only
  // then comes the question. A selected file gets the same answer as no selection.
  const Case cases[] = {
      {kInternalRoot, u"", "File Management|First select the folder. ", 0},
      {kInternalRecord, u"a.wav", "File Management|First select the folder. ", 0},
      {kInternalRoot, u"Full", "Warning|Folder is not Empty", kMbIconWarning},
      // Not being empty is told before the protection of the Record folder.
      {kInternalRoot, u"Record", "Warning|Folder is not Empty", kMbIconWarning},
      {kCardRoot, u"Record", "Warning|Folder is not Empty", kMbIconWarning},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(N(c.folder + c.row));
    home_.Show(c.folder, c.row);
    messages_.Clear();
    ops_.DeleteFolderCommand();
    ASSERT_THAT(Messages(), ElementsAre(c.message));
    EXPECT_EQ(messages_.shown()[0].flags, kMbOk | c.icon);
    EXPECT_EQ(home_.events, (std::vector<std::string>{"tap", "focus"}));
  }
  EXPECT_EQ(Content(kInternalRoot + u"Full\\x.txt"), "RIFF recording");
}

// The name alone does not protect a folder; its root counts too. The Record folders are empty
// here, as the check for contents comes first and would hide the one for protection.
TEST_F(FileOperationsTest, TheRecordFolderIsProtectedInTheInternalAndSdCardRoots) {
  // The fixture makes no Record folder on this card, so the test has to.
  fs_->CreateDirectory(kOtherCardRoot + u"Record");
  struct Case {
    std::u16string folder;
    bool isProtected;
  };
  const Case cases[] = {{kInternalRoot, true}, {kCardRoot, true}, {kOtherCardRoot, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(N(c.folder));
    home_.Show(c.folder, u"Record");
    messages_.Clear();
    ops_.DeleteFolderCommand();
    if (c.isProtected) {
      EXPECT_THAT(Messages(),
                  ElementsAre("File Management|Cannot Delete Record Folder,Parlivox specific"));
      EXPECT_EQ(messages_.shown()[0].flags, kMbOk | kMbIconWarning);
      EXPECT_EQ(Names(c.folder), (std::vector<std::string>{"Record"}));
    } else {
      EXPECT_THAT(Messages(), ElementsAre("File Management|Delete Folder \r\nRecord?"));
      EXPECT_THAT(Names(c.folder), IsEmpty());
    }
  }
}

// C is row 2 of three. After the delete two rows are left, so the last of them, row 1, becomes
// current. The box of folders is rebuilt and its item selected again before the list is filled.
TEST_F(FileOperationsTest, DeleteFolderAsksRemovesAndRefreshes) {
  for (auto name : {u"A", u"B", u"C"}) fs_->CreateDirectory(kInternalRecord + name);
  home_.Show(kInternalRecord, u"C");
  home_.folderBoxItem = u"  Record";
  messages_.Answer(kIdCancel);
  ops_.DeleteFolderCommand();
  EXPECT_EQ(Names(kInternalRecord).size(), 3u);

  home_.events.clear();
  ops_.DeleteFolderCommand();
  // The messages are not cleared between the two runs, so the cancelled question is still the
  // first of them.
  ASSERT_THAT(Messages(), ElementsAre("File Management|Delete Folder \r\nC?",
                                      "File Management|Delete Folder \r\nC?"));
  EXPECT_EQ(messages_.shown()[1].flags, kMbOkCancel | kMbIconQuestion);
  EXPECT_EQ(Names(kInternalRecord), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(home_.events,
            (std::vector<std::string>{"folders", "select folder \\Parlivox Pers\\Record\\|Record",
                                      "fill", "row 1", "tap", "focus"}));
}

// The button chooses by the kind of row: a folder row leads to the folder question, where the
// Delete File command would refuse it.
TEST_F(FileOperationsTest, TheDeleteButtonOnAFolderRowDeletesTheFolder) {
  fs_->CreateDirectory(kInternalRecord + u"Sub");
  home_.Show(kInternalRecord, u"Sub");
  ops_.DeleteSelected();
  EXPECT_THAT(Messages(), ElementsAre("File Management|Delete Folder \r\nSub?"));
  EXPECT_THAT(Names(kInternalRecord), IsEmpty());
}

}  // namespace
}  // namespace plx::fileops
