// What the home screen's button functions do: opening the record/playback screen for new
// and listed recordings, the messages of a missing selection, menu mode and OK.
#include "home_screen_fixture.h"

namespace plx::hometest {
namespace {

using B = HardwareButton;
using F = ButtonFunction;

class HomeFunctions : public HomeScreenTest {};

// Record sits on the right navigation pad by default, so no function is assigned first. The
// opening is read back from openings_, and the ASSERT on its size stops the test before
// openings_[0] could be read from an empty vector.
TEST_F(HomeFunctions, RecordOpensTheRecordScreenInRecordModeOnATemplateName) {
  Home().RunHomeFunction(B::RightNavPad);  // Record by default
  ASSERT_EQ(openings_.size(), 1u);
  const RecordScreenOpening& opened = openings_[0];
  EXPECT_EQ(opened.recording.mode, ScreenMode::Record);
  EXPECT_FALSE(opened.recording.opensExisting);
  EXPECT_EQ(N(opened.recording.newFileName), "0314 0926 53.WAV");
  EXPECT_EQ(N(opened.recording.folderPath), "\\SD Card\\Parlivox Pers\\Record\\");
  EXPECT_EQ(N(opened.title), "SDCard \\ Record");
  // A new recording has no list entry to hand over, unlike the Rec+ opening of a listed file
  // further down, where withEntry is true.
  EXPECT_FALSE(opened.withEntry);
  // Back home: the mode is Home again.
  EXPECT_EQ(session_.activeRecording.mode, ScreenMode::Home);
}

TEST_F(HomeFunctions, ATakenNameOpensANewRecordingAllTheSame) {
  // Record and "Go to Record Screen" never open the recording of that name, nor refuse:
  // the record screen makes the file under the next free number.
  app_->settings().filenameTemplate = u"%m%d";
  // With only month and day in the template, the test clock's 14 March always gives 0314.WAV, so
  // this one file is enough to make the name taken.
  MakeFile(CardFolder() + "/0314.WAV");
  SetHomeFunction(B::LeftNavPad, F::GoToRecordScreen);
  const std::pair<B, ScreenMode> cases[] = {{B::LeftNavPad, ScreenMode::Idle},
                                            {B::RightNavPad, ScreenMode::Record}};
  for (const auto& [button, mode] : cases) {
    // Clearing per pass makes the size check count this button's opening alone. The home screen
    // itself is kept, so the second pass also shows that it can open the screen again after coming
    // back.
    openings_.clear();
    Home().RunHomeFunction(button);
    ASSERT_EQ(openings_.size(), 1u);
    EXPECT_EQ(openings_[0].recording.mode, mode);
    EXPECT_FALSE(openings_[0].recording.opensExisting);
    EXPECT_EQ(N(openings_[0].recording.newFileName), "0314.WAV");
    EXPECT_FALSE(openings_[0].withEntry);
  }
  EXPECT_TRUE(Messages().empty());
}

TEST_F(HomeFunctions, GoToRecordScreenOnAFreeNameOpensIdleForANewFile) {
  SetHomeFunction(B::LeftNavPad, F::GoToRecordScreen);
  // Start from the Rec+ state that a listed file leaves behind. Without this line the check for
  // kRecPlusNewFile could pass on a value nobody reset.
  session_.activeRecording.recPlusState = kRecPlusRecorded;
  Home().RunHomeFunction(B::LeftNavPad);
  ASSERT_EQ(openings_.size(), 1u);
  EXPECT_EQ(openings_[0].recording.mode, ScreenMode::Idle);
  EXPECT_EQ(openings_[0].recording.recPlusState, kRecPlusNewFile);
  EXPECT_FALSE(openings_[0].recording.opensExisting);
}

TEST_F(HomeFunctions, ListedFilesOpenForPlaybackAndRecPlusAndKeepTheirRow) {
  MakeFile(CardFolder() + "/a.WAV");
  MakeFile(CardFolder() + "/b.WAV");
  // Set before the first Home() call, so that the screen comes up with it.
  app_->settings().sortFlag = false;
  Home().list().SetCurrentRow(1);
  // Take the name from the list instead of writing b.WAV: the test is about row 1, whichever file
  // is sorted there.
  const std::u16string second = Home().list().SelectedName();

  Home().RunHomeFunction(B::CenterNavPad);  // Play Selected
  ASSERT_EQ(openings_.size(), 1u);
  EXPECT_EQ(openings_[0].recording.mode, ScreenMode::Playback);
  EXPECT_TRUE(openings_[0].recording.opensExisting);
  EXPECT_EQ(openings_[0].recording.existingFileName, second);
  EXPECT_EQ(Home().list().currentRow(), 1);

  // Nothing is selected again here. The same file name comes up only if playback left row 1
  // current.
  Home().RunHomeFunction(B::LeftNavPad);  // Go to Rec+ Screen
  ASSERT_EQ(openings_.size(), 2u);
  EXPECT_EQ(openings_[1].recording.mode, ScreenMode::Idle);
  EXPECT_EQ(openings_[1].recording.recPlusState, kRecPlusRecorded);
  EXPECT_EQ(openings_[1].recording.existingFileName, second);
  EXPECT_TRUE(openings_[1].withEntry);
  EXPECT_EQ(Home().list().currentRow(), 1);
}

TEST_F(HomeFunctions, ANewRecordingIsTheCurrentRowAfterTheScreenCloses) {
  MakeFile(CardFolder() + "/a.WAV");
  MakeFile(CardFolder() + "/b.WAV");
  // Begin on row 1, so that ending on row 0 has to be a move made after the screen closed and not
  // simply the row the list started with.
  Home().list().SetCurrentRow(1);
  Home().RunHomeFunction(B::RightNavPad);
  EXPECT_EQ(Home().list().currentRow(), 0);
}

TEST_F(HomeFunctions, ResultTwoOfTheRecordScreenSwitchesToInternalMemory) {
  // The result that the fixture's record screen hands back when it closes. The storage box and the
  // folder must both follow it: the path keeps its tail and loses the leading \SD Card.
  recordScreenResult_ = 2;
  Home().RunHomeFunction(B::RightNavPad);
  EXPECT_EQ(N(StorageBox()->Text()), "Int Mem");
  EXPECT_EQ(N(Home().currentFolder()), "\\Parlivox Pers\\Record\\");
}

TEST_F(HomeFunctions, FunctionsNeedingAFileSayWhatIsMissing) {
  struct Case {
    const char* name;
    F function;
    bool folderRow;  // the list shows only a folder; otherwise it is empty
    // Caption and text joined by a bar. The comparison is exact, so the blank after "Select file!"
    // counts; the deferred message of the Action key is expected without it.
    std::string message;
  };
  const Case cases[] = {
      {"play on an empty list", F::PlaySelected, false, "File Management|Select file! "},
      {"rec+ on an empty list", F::GoToRecPlusScreen, false, "File Management|Select file! "},
      {"play on a folder", F::Play, true, "File Management|Select file! "},
      {"alarm on an empty list", F::Alarm, false, "File Management|Please Select A File"},
      {"alarm on a folder", F::Alarm, true, "File Management|Please Select A File"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The old screen goes first, then its messages, then the folder is rebuilt. The next Home()
    // brings up a new screen on that folder, so neither rows nor messages of the previous case can
    // leak into this one.
    home_.reset();
    boxes_.Clear();
    std::filesystem::remove_all(CardFolder());
    // An empty suffix makes just the recordings folder and so an empty list; "/Meetings" adds the
    // single folder row.
    std::filesystem::create_directories(CardFolder() + (c.folderRow ? "/Meetings" : ""));
    SetHomeFunction(B::Button1, c.function);
    // In the folder cases this puts the selection on Meetings, so the message comes from the kind
    // of row and not from a lack of selection.
    Home().list().SetCurrentRow(0);
    Home().RunHomeFunction(B::Button1);
    EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
    EXPECT_TRUE(openings_.empty());
  }
}

TEST_F(HomeFunctions, ScrollFunctionsMoveTheCurrentRowWithoutWrapping) {
  for (const char* name : {"a.WAV", "b.WAV", "c.WAV"}) MakeFile(CardFolder() + "/" + name);
  // Three steps down over three files: 0 to 1, 1 to 2, then 2 stays. Wrapping would give row 0 at
  // the end.
  Home().RunHomeFunction(B::DownNavPad);
  Home().RunHomeFunction(B::DownNavPad);
  Home().RunHomeFunction(B::DownNavPad);
  EXPECT_EQ(Home().list().currentRow(), 2);
  // The row is known both to the list object and to the list control on screen; the two have to
  // agree after scrolling.
  EXPECT_EQ(List()->Selection(), 2);
  Home().RunHomeFunction(B::UpNavPad);
  EXPECT_EQ(Home().list().currentRow(), 1);
}

TEST_F(HomeFunctions, TheMenuTapAreaTappedTwiceTurnsMenuModeOnAndOff) {
  // Soft key 2 carries Menu by default.
  Home().Send(kMsgCommand, MakeCommandW(home::kTapUpperRight, kNotifyClicked));
  // Menu buttons and storage box trade places: while one is shown the other is hidden, and the
  // second tap has to undo both halves.
  EXPECT_TRUE(Home().menuMode());
  EXPECT_TRUE(Home().Item(home::kSystemMenuButton)->IsShown());
  EXPECT_FALSE(Home().Item(home::kStorageBox)->IsShown());
  Home().Send(kMsgCommand, MakeCommandW(home::kTapUpperRight, kNotifyClicked));
  EXPECT_FALSE(Home().menuMode());
  EXPECT_TRUE(Home().Item(home::kStorageBox)->IsShown());
  EXPECT_FALSE(Home().Item(home::kFileMenuButton)->IsShown());
}

TEST_F(HomeFunctions, OkInMenuModeOnlyLeavesIt) {
  Home().EnterMenuMode();
  Home().Send(kMsgCommand, MakeCommandW(kCommandOk, 0));
  EXPECT_FALSE(Home().menuMode());
  EXPECT_TRUE(Home().IsCreated());
}

TEST_F(HomeFunctions, OkStoresTheFolderAndColumnWidthsAndCloses) {
  std::filesystem::create_directories(CardFolder() + "/Meetings");
  Home().folders().EnterFolder(u"Meetings");
  // The width is changed on the control only, so the stored 111 proves that closing reads it from
  // there.
  List()->SetColumnWidth(0, 111);
  Home().Send(kMsgCommand, MakeCommandW(kCommandOk, 0));
  // Let pending events run before asking whether the window is gone.
  ui().ProcessEvents();
  EXPECT_FALSE(Home().IsCreated());
  EXPECT_EQ(N(app_->settings().currentFolder), "\\SD Card\\Parlivox Pers\\Record\\Meetings\\");
  EXPECT_EQ(app_->settings().nameColumnWidth, 111);
}

TEST_F(HomeFunctions, OkIsRefusedWhileAButtonIsHeld) {
  // The window has to exist before the key goes down, or it would not see the press that makes it
  // refuse to close.
  Home();
  KeyDown(kKeyUp);  // Scroll Up: the key stays held
  Home().CloseHomeScreen();
  EXPECT_TRUE(Home().IsCreated());
  KeyUp(kKeyUp);
  // The same call as before the release. Only the key's state differs, so the refusal must have
  // come from the held key.
  Home().CloseHomeScreen();
  ui().ProcessEvents();
  EXPECT_FALSE(Home().IsCreated());
}

TEST_F(HomeFunctions, DoubleTapEntersAFolderRow) {
  std::filesystem::create_directories(CardFolder() + "/Meetings");
  MakeFile(CardFolder() + "/Meetings/m.WAV");
  // The message carries the control and the notification code but no row (the last argument is 0);
  // the folder entered is the one on the current row.
  Home().Send(kMsgNotify, MakeCommandW(home::kList, kNotifyItemDoubleClick), 0);
  EXPECT_EQ(N(Home().currentFolder()), "\\SD Card\\Parlivox Pers\\Record\\Meetings\\");
  // Exactly one row also means that the subfolder's list holds no extra row for the way back up.
  ASSERT_EQ(Home().list().rows().size(), 1u);
  EXPECT_EQ(N(Home().list().rows()[0].name), "m.WAV");
}

}  // namespace
}  // namespace plx::hometest
