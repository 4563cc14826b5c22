// The home screen's current folder: the trees made at start, the initial folder, the
// folder box, the choices in both boxes, folders opened from the list and cards removed.
#include "recorder/home/storage_folders.h"

#include <gtest/gtest.h>

#include "storage_test_device.h"

namespace plx {
namespace {

using hometest::TestDevice;
namespace stdfs = std::filesystem;

// Records what the folder logic asks of the screen, one line per call.
class FakeScreen : public StorageScreen {
 public:
  int StorageSelection() const override { return storageItem; }
  // Stored as well as logged, so StorageSelection reports the change. Tests set storageItem
  // directly to play the user's pick without leaving a line in calls.
  void SelectStorage(int item) override {
    storageItem = item;
    Log("storage " + std::to_string(item));
  }
  // A fill drops the selection to -1, so a folderItem of 0 or more shows that SelectFolderItem
  // came after the last fill.
  void FillFolderBox(const std::vector<std::u16string>& items) override {
    folderItems.clear();
    for (const auto& item : items) folderItems.push_back(N(item));
    folderItem = -1;
    Log("folder box");
  }
  void SelectFolderItem(int item) override {
    folderItem = item;
    Log("folder " + std::to_string(item));
  }
  void FillRecordingList(const std::u16string& folder) override { Log("fill " + N(folder)); }
  void FocusRecordingList() override { Log("focus"); }
  void CreateFolder() override { Log("create folder"); }
  void DeleteFolder() override { Log("delete folder"); }
  void Beep(BeepSound sound) override {
    Log(sound == BeepSound::kWarning ? "beep warning" : "beep information");
  }
  void Pause(unsigned ms) override { Log("pause " + std::to_string(ms)); }

  void Log(std::string line) { calls.push_back(std::move(line)); }

  int storageItem = 0;
  std::vector<std::string> folderItems;
  int folderItem = -1;
  std::vector<std::string> calls;
};

// folders_ is declared last because it takes device_, preferences_ and screen_, which must be
// built before it and outlive it. It is given a pointer to preferences_, so values a test sets
// before Open still count.
class StorageFoldersTest : public ::testing::Test {
 protected:
  // Internal memory unless a test says otherwise (the settings' default is the card).
  explicit StorageFoldersTest(std::vector<std::string> cards = {"SD Card"}) : device_(cards) {
    preferences_.memoryLocation = 0;
  }

  // Opens the home screen: the trees, then the initial folder.
  void Open() {
    // The trees come first: the fallback Record folder has to exist when ChooseInitialFolder looks
    // for it.
    folders_.EnsureRecordingFolders();
    folders_.ChooseInitialFolder();
    // Expected calls then start with the test's own action. Message boxes are kept by device_ and
    // survive this, so a warning given at start can still be checked.
    screen_.calls.clear();
  }
  std::string Current() const { return N(folders_.currentFolder()); }

  TestDevice device_;
  PreferencesRecord preferences_;
  FakeScreen screen_;
  StorageFolders folders_{device_.platform(), &preferences_, &screen_};
};

class WithoutCard : public StorageFoldersTest {
 protected:
  WithoutCard() : StorageFoldersTest({}) {}
};

// firstStart() is true because internal memory has no Parlivox Pers folder yet. The missing card
// then causes no message, and memoryLocation is turned back to 0.
TEST_F(WithoutCard, FirstStartMakesTheInternalTreeAndSaysNothingOfTheCard) {
  preferences_.memoryLocation = 1;  // the default: the card
  folders_.EnsureRecordingFolders();
  EXPECT_TRUE(folders_.firstStart());
  EXPECT_TRUE(TestDevice::Exists(device_.Internal("Parlivox Pers/Record")));

  folders_.ChooseInitialFolder();
  EXPECT_TRUE(device_.Messages().empty());
  EXPECT_EQ(screen_.storageItem, 0);
  EXPECT_EQ(preferences_.memoryLocation, 0);
  EXPECT_EQ(N(folders_.root()), "\\Parlivox Pers\\");
  EXPECT_EQ(Current(), "\\Parlivox Pers\\Record\\");
  EXPECT_EQ(screen_.folderItem, 1);
}

TEST_F(WithoutCard, CardRemovedSinceTheLastRunIsReportedAtStart) {
  TestDevice::MakeFolder(device_.Internal("Parlivox Pers"));  // not a first start
  preferences_.memoryLocation = 1;
  preferences_.currentFolder = u"\\SD Card\\Parlivox Pers\\Record\\";
  Open();
  EXPECT_FALSE(folders_.firstStart());
  EXPECT_TRUE(TestDevice::Exists(device_.Internal("Parlivox Pers/Record"))) << "Record is remade";
  EXPECT_EQ(device_.Messages(), std::vector<std::string>{"Parlivox|SdCard not present!"});
  EXPECT_EQ(screen_.storageItem, 0);
  EXPECT_EQ(preferences_.memoryLocation, 0);
  EXPECT_EQ(Current(), "\\Parlivox Pers\\Record\\");
}

// Both trees are made at start though the card alone is shown, so a later fallback finds the
// internal Record folder in place.
TEST_F(StorageFoldersTest, CardChosenLastTimeIsTakenWithItsTree) {
  preferences_.memoryLocation = 1;
  Open();
  EXPECT_TRUE(TestDevice::Exists(device_.CardHost("SD Card") + "/Parlivox Pers/Record"));
  EXPECT_TRUE(TestDevice::Exists(device_.Internal("Parlivox Pers/Record")));
  EXPECT_EQ(screen_.storageItem, 1);
  EXPECT_EQ(N(folders_.root()), "\\SD Card\\Parlivox Pers\\");
  EXPECT_EQ(Current(), "\\SD Card\\Parlivox Pers\\Record\\");
  EXPECT_EQ(screen_.folderItems.front(), "Parlivox Pers");
  EXPECT_EQ(screen_.folderItem, 1);
}

TEST(StorageFoldersCardName, CardPathsFollowTheMountedName) {
  TestDevice device({"Storage Card"});
  PreferencesRecord preferences;
  preferences.memoryLocation = 1;
  FakeScreen screen;
  StorageFolders folders(device.platform(), &preferences, &screen);
  folders.EnsureRecordingFolders();
  folders.ChooseInitialFolder();
  EXPECT_EQ(N(folders.root()), "\\Storage Card\\Parlivox Pers\\");
  EXPECT_EQ(N(folders.currentFolder()), "\\Storage Card\\Parlivox Pers\\Record\\");
}

struct StoredFolderCase {
  const char* label;
  int location;
  std::string made;    // host folder made below fs/ (empty: none)
  std::string stored;  // currentFolder
  std::string expected;
};

class StoredFolder : public StorageFoldersTest,
                     public ::testing::WithParamInterface<StoredFolderCase> {};

TEST_P(StoredFolder, IsKeptWhileItExistsInTheTreeShown) {
  const StoredFolderCase& c = GetParam();
  if (!c.made.empty()) TestDevice::MakeFolder(device_.Internal(c.made));
  preferences_.memoryLocation = c.location;
  preferences_.currentFolder = W(c.stored);
  Open();
  EXPECT_EQ(Current(), c.expected) << c.label;
  std::u16string last = LastPathComponent(folders_.currentFolder());
  // folderItem is an index on the next line, so -1, a box filled without a selection, must end the
  // test here.
  ASSERT_GE(screen_.folderItem, 0) << c.label;
  EXPECT_EQ(folders_.folderList()[screen_.folderItem].name, last) << c.label;
}

// The folder of "on the card while internal is stored" exists too, made at start; it is dropped
// because of its root. Names must come back unchanged, down to double blanks and a final dot.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredFolder,
    ::testing::Values(
        StoredFolderCase{"kept", 0, "Parlivox Pers/Meetings", "\\Parlivox Pers\\Meetings\\",
                         "\\Parlivox Pers\\Meetings\\"},
        StoredFolderCase{"without backslash", 0, "Parlivox Pers/Meetings",
                         "\\Parlivox Pers\\Meetings", "\\Parlivox Pers\\Meetings\\"},
        StoredFolderCase{"blanks and dots", 0, "Parlivox Pers/My  notes.v2.",
                         "\\Parlivox Pers\\My  notes.v2.\\", "\\Parlivox Pers\\My  notes.v2.\\"},
        StoredFolderCase{"non-ASCII", 0, "Parlivox Pers/Réunions Ωμέγα",
                         "\\Parlivox Pers\\Réunions Ωμέγα\\", "\\Parlivox Pers\\Réunions Ωμέγα\\"},
        StoredFolderCase{"20 characters", 0, "Parlivox Pers/ABCDEFGHIJKLMNOPQRST",
                         "\\Parlivox Pers\\ABCDEFGHIJKLMNOPQRST\\",
                         "\\Parlivox Pers\\ABCDEFGHIJKLMNOPQRST\\"},
        StoredFolderCase{"the root itself", 0, "", "\\Parlivox Pers\\", "\\Parlivox Pers\\"},
        StoredFolderCase{"gone", 0, "", "\\Parlivox Pers\\Meetings\\", "\\Parlivox Pers\\Record\\"},
        StoredFolderCase{"empty", 0, "", "", "\\Parlivox Pers\\Record\\"},
        StoredFolderCase{"the old default", 0, "", "\\Parlivox\\Record\\",
                         "\\Parlivox Pers\\Record\\"},
        StoredFolderCase{"outside the tree", 0, "Windows", "\\Windows\\",
                         "\\Parlivox Pers\\Record\\"},
        StoredFolderCase{"on the card while internal is stored", 0, "",
                         "\\SD Card\\Parlivox Pers\\Record\\", "\\Parlivox Pers\\Record\\"},
        StoredFolderCase{"internal while the card is stored", 1, "Parlivox Pers/Meetings",
                         "\\Parlivox Pers\\Meetings\\", "\\SD Card\\Parlivox Pers\\Record\\"}),
    [](const auto& info) {
      // GoogleTest takes only letters, digits and underscores in these names, so "non-ASCII"
      // becomes non_ASCII. They must be unique, so labels have to differ in more than punctuation.
      std::string name = info.param.label;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

// Each folder is followed at once by its subfolders, with one blank per level: 2009 lies three
// levels below the root and gets three blanks. Files are left out, and a.wav in first place must
// not end the walk.
TEST_F(StorageFoldersTest, FolderBoxIndentsEachLevelAndWalksARootThatStartsWithAFile) {
  // "a.wav" comes first in the root's listing.
  TestDevice::MakeFile(device_.Internal("Parlivox Pers/a.wav"), 2048);
  TestDevice::MakeFolder(device_.Internal("Parlivox Pers/Record/Meetings/2009"));
  TestDevice::MakeFile(device_.Internal("Parlivox Pers/Record/Meetings/b.wav"), 2048);
  TestDevice::MakeFolder(device_.Internal("Parlivox Pers/Zeta"));
  Open();
  EXPECT_EQ(screen_.folderItems,
            (std::vector<std::string>{"Parlivox Pers", " Record", "  Meetings", "   2009", " Zeta",
                                      "--------------------------", "Create Folder...",
                                      "Delete Folder..."}));
  // folderList() holds the 5 folders alone, against 8 items in the box. The fixed items come last,
  // so a folder's index is also its box item.
  const auto& list = folders_.folderList();
  ASSERT_EQ(list.size(), 5u);
  EXPECT_EQ(N(list[0].parentPath), "\\");
  EXPECT_EQ(N(list[3].parentPath), "\\Parlivox Pers\\Record\\Meetings\\");
  EXPECT_EQ(N(list[3].name), "2009");
  EXPECT_EQ(list[3].index, 3);
  EXPECT_EQ(screen_.folderItem, 1);
}

// Three folders take items 0 to 2, so the line is 3, Create Folder 4 and Delete Folder 5.
// Afterwards the box returns to the current folder and the list gets the focus; without a "fill",
// the recordings are not reloaded.
TEST_F(StorageFoldersTest, FixedItemsRunTheirOperationAndReselectTheCurrentFolder) {
  TestDevice::MakeFolder(device_.Internal("Parlivox Pers/Record/Meetings"));
  Open();
  folders_.ChooseFolder(2);
  ASSERT_EQ(Current(), "\\Parlivox Pers\\Record\\Meetings\\");
  screen_.calls.clear();

  struct {
    int item;
    std::vector<std::string> calls;
  } cases[] = {
      {3, {"folder 2", "focus"}},
      {4, {"create folder", "folder 2", "focus"}},
      {5, {"delete folder", "folder 2", "focus"}},
  };
  for (const auto& c : cases) {
    screen_.calls.clear();
    folders_.ChooseFolder(c.item);
    EXPECT_EQ(screen_.calls, c.calls) << "item " << c.item;
    EXPECT_EQ(Current(), "\\Parlivox Pers\\Record\\Meetings\\");
  }
}

// Record is current after Open, so item 0 moves up to the root. The box has six items here; 99 is
// past its end and is ignored.
TEST_F(StorageFoldersTest, ChoosingAFolderMakesItCurrent) {
  TestDevice::MakeFolder(device_.Internal("Parlivox Pers/Record/Meetings"));
  Open();
  folders_.ChooseFolder(0);
  EXPECT_EQ(Current(), "\\Parlivox Pers\\");
  EXPECT_EQ(screen_.calls, (std::vector<std::string>{"folder 0", "fill \\Parlivox Pers\\"}));
  screen_.calls.clear();
  folders_.ChooseFolder(99);
  EXPECT_TRUE(screen_.calls.empty());
  EXPECT_EQ(Current(), "\\Parlivox Pers\\");
}

// The bare name is appended to the current folder, blank and dot included. The box already holds
// the result at item 2, after the root and Record, so it is selected without a refill.
TEST_F(StorageFoldersTest, EnteringAFolderGoesDownOneLevel) {
  TestDevice::MakeFolder(device_.Internal("Parlivox Pers/Record/Q1 2009.final"));
  Open();
  folders_.EnterFolder(u"Q1 2009.final");
  EXPECT_EQ(Current(), "\\Parlivox Pers\\Record\\Q1 2009.final\\");
  EXPECT_EQ(screen_.calls, (std::vector<std::string>{
                               "folder 2", "fill \\Parlivox Pers\\Record\\Q1 2009.final\\"}));
}

TEST_F(StorageFoldersTest, ChoosingTheCardOrInternalMemory) {
  Open();
  ASSERT_TRUE(TestDevice::Exists(device_.CardHost("SD Card") + "/Parlivox Pers/Record"));
  // remove takes an empty folder and throws on a full one. With Record gone after the start,
  // ChangeStorageLocation is the step left to remake it.
  stdfs::remove(device_.CardHost("SD Card") + "/Parlivox Pers/Record");

  folders_.ChangeStorageLocation(1);
  EXPECT_EQ(preferences_.memoryLocation, 1);
  EXPECT_EQ(Current(), "\\SD Card\\Parlivox Pers\\Record\\");
  EXPECT_TRUE(TestDevice::Exists(device_.CardHost("SD Card") + "/Parlivox Pers/Record"))
      << "a missing Record folder is made again";
  EXPECT_EQ(screen_.calls, (std::vector<std::string>{"beep warning", "folder box", "folder 1",
                                                     "fill \\SD Card\\Parlivox Pers\\Record\\"}));

  screen_.calls.clear();
  folders_.ChangeStorageLocation(0);
  EXPECT_EQ(preferences_.memoryLocation, 0);
  EXPECT_EQ(Current(), "\\Parlivox Pers\\Record\\");
  EXPECT_EQ(screen_.calls, (std::vector<std::string>{"beep warning", "folder box", "folder 1",
                                                     "fill \\Parlivox Pers\\Record\\"}));
}

// The choice is undone: a warning, then "storage 0" puts the box back. No "folder box" or "fill"
// follows, so Meetings stays current instead of giving way to Record.
TEST_F(WithoutCard, ChoosingAMissingCardChangesOnlyTheBox) {
  TestDevice::MakeFolder(device_.Internal("Parlivox Pers/Record/Meetings"));
  Open();
  folders_.EnterFolder(u"Meetings");
  screen_.calls.clear();
  screen_.storageItem = 1;  // the user's pick
  folders_.ChangeStorageLocation(1);
  EXPECT_EQ(device_.Messages(), std::vector<std::string>{"Warning|Please Insert SD Card"});
  EXPECT_EQ(device_.boxes().shown().front().flags, kMbOk | kMbIconWarning);
  EXPECT_EQ(screen_.calls, std::vector<std::string>{"storage 0"});
  EXPECT_EQ(Current(), "\\Parlivox Pers\\Record\\Meetings\\");
  EXPECT_EQ(preferences_.memoryLocation, 0);
}

TEST_F(StorageFoldersTest, CardRemovedWhileInternalMemoryIsShownOnlyBeeps) {
  Open();
  // The event names no card, so the folder logic has to look at the device; the card must be gone
  // before OnDriveChange runs.
  ASSERT_TRUE(RemoveCard(device_.paths(), "SD Card"));
  folders_.OnDriveChange(kDriveRemovedEvent);
  EXPECT_EQ(screen_.calls, (std::vector<std::string>{"beep information", "pause 1000"}));
  EXPECT_TRUE(device_.Messages().empty());
}

// The first two calls match a removal with internal memory shown. "storage 0" then corrects the
// box, and the last four are those of a user's switch to internal memory. The message is recorded
// apart, so its place among the calls is not checked.
TEST_F(StorageFoldersTest, CardRemovedWhileTheCardIsShownFallsBackToInternalMemory) {
  preferences_.memoryLocation = 1;
  Open();
  ASSERT_EQ(Current(), "\\SD Card\\Parlivox Pers\\Record\\");
  ASSERT_TRUE(RemoveCard(device_.paths(), "SD Card"));
  folders_.OnDriveChange(kDriveRemovedEvent);
  EXPECT_EQ(device_.Messages(), std::vector<std::string>{"Warning|SD card not found."});
  EXPECT_EQ(screen_.calls,
            (std::vector<std::string>{"beep information", "pause 1000", "storage 0", "beep warning",
                                      "folder box", "folder 1", "fill \\Parlivox Pers\\Record\\"}));
  EXPECT_EQ(Current(), "\\Parlivox Pers\\Record\\");
  EXPECT_EQ(preferences_.memoryLocation, 0);
}

// The event alone arrives and the card stays in, so what decides the fallback is whether the shown
// card is missing, not the event.
TEST_F(StorageFoldersTest, OtherCardRemovedWhileTheCardIsShownChangesNothing) {
  preferences_.memoryLocation = 1;
  Open();
  folders_.OnDriveChange(kDriveRemovedEvent);  // the card shown is still there
  EXPECT_EQ(screen_.calls, (std::vector<std::string>{"beep information", "pause 1000"}));
  EXPECT_EQ(Current(), "\\SD Card\\Parlivox Pers\\Record\\");
}

class TwoCards : public StorageFoldersTest {
 protected:
  TwoCards() : StorageFoldersTest({"SD Card", "USB"}) {}
};

// USB is left for a search to find, so testing for any card at all would miss the loss. The shown
// card itself has to be checked.
TEST_F(TwoCards, RemovingTheShownCardFallsBackEvenWhenAnotherCardIsLeft) {
  preferences_.memoryLocation = 1;
  Open();
  ASSERT_TRUE(RemoveCard(device_.paths(), "SD Card"));
  folders_.OnDriveChange(kDriveRemovedEvent);
  EXPECT_EQ(device_.Messages(), std::vector<std::string>{"Warning|SD card not found."});
  EXPECT_EQ(Current(), "\\Parlivox Pers\\Record\\");
}

// Two events, one beep: the added event sounds the warning without a pause, and 0x4000 does
// nothing. Inserting a card does not switch to it.
TEST_F(StorageFoldersTest, CardInsertedOnlyBeeps) {
  Open();
  folders_.OnDriveChange(kDriveAddedEvent);
  folders_.OnDriveChange(0x4000);  // another event
  EXPECT_EQ(screen_.calls, std::vector<std::string>{"beep warning"});
  EXPECT_EQ(Current(), "\\Parlivox Pers\\Record\\");
}

}  // namespace
}  // namespace plx
