// The storage locator: finding the card (with the built-in folders of old platforms) and
// its file and folder operations.
#include "recorder/home/storage_locator.h"

#include <gtest/gtest.h>

#include "storage_test_device.h"

namespace plx {
namespace {

using hometest::TestDevice;
namespace stdfs = std::filesystem;

// The names in cards are all mounted as cards, the built-in ones too, so the registry names in
// builtinFolders are what tells them apart. Order matters: the first card not passed over is the
// one expected.
struct CardCase {
  const char* label;
  int platformVersion;
  std::vector<std::string> cards;           // in device.ini order
  std::vector<std::string> builtinFolders;  // "FolderName" values under \Drivers\Builtin
  std::string expected;
};

class FindStorageCard : public ::testing::TestWithParam<CardCase> {};

TEST_P(FindStorageCard, FollowsThePlatformRules) {
  const CardCase& c = GetParam();
  TestDevice device(c.cards, c.platformVersion);
  Registry& registry = device.registry();
  // Each folder gets a driver key of its own, Flash0, Flash1 and so on, written before the search
  // runs.
  for (std::size_t i = 0; i < c.builtinFolders.size(); ++i) {
    RegistryKey key = 0;
    std::u16string subKey = u"\\Drivers\\Builtin\\Flash" + W(std::to_string(i));
    ASSERT_EQ(registry.CreateKey(kRootLocalMachine, subKey, &key), kErrorSuccess);
    ASSERT_EQ(registry.SetString(key, u"FolderName", W(c.builtinFolders[i])), kErrorSuccess);
    registry.CloseKey(key);
  }
  // A driver key without the value is passed over.
  RegistryKey other = 0;
  ASSERT_EQ(registry.CreateKey(kRootLocalMachine, u"\\Drivers\\Builtin\\Serial", &other),
            kErrorSuccess);
  registry.CloseKey(other);

  StorageLocator locator(device.platform());
  EXPECT_EQ(N(locator.FindStorageCard()), c.expected) << c.label;
}

// Version 5 takes the first card even if it is listed as built-in; version 4 passes over listed
// names. With Built-in Storage and SD Card mounted and the first one listed, 5 gives Built-in
// Storage and 4 gives SD Card. An empty result means no card, also when version 4 has passed over
// the only one.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindStorageCard,
    ::testing::Values(CardCase{"no card", 5, {}, {}, ""},
                      CardCase{"a card", 5, {"SD Card"}, {}, "SD Card"},
                      CardCase{"named otherwise", 5, {"Storage Card"}, {}, "Storage Card"},
                      CardCase{"new platform ignores the list",
                               5,
                               {"Built-in Storage", "SD Card"},
                               {"Built-in Storage"},
                               "Built-in Storage"},
                      CardCase{"old platform skips built-in",
                               4,
                               {"Built-in Storage", "SD Card"},
                               {"Built-in Storage"},
                               "SD Card"},
                      CardCase{"built-in matched ignoring case",
                               4,
                               {"Built-in Storage", "SD Card"},
                               {"BUILT-IN storage"},
                               "SD Card"},
                      CardCase{"only built-in", 4, {"Built-in Storage"}, {"Built-in Storage"}, ""},
                      CardCase{"old platform without the key",
                               4,
                               {"Built-in Storage", "SD Card"},
                               {},
                               "Built-in Storage"}),
    [](const auto& info) {
      std::string name = info.param.label;
      // The cast matters: isalnum is undefined for negative values, which a plain char can hold.
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

// Version 4 is needed for the list to count. Two searches must leave one entry in
// builtinFolders(); a list added to without clearing would hold Built-in Storage twice while the
// result stayed SD Card.
TEST(StorageLocator, ListIsBuiltAnewForEachSearch) {
  TestDevice device({"Built-in Storage", "SD Card"}, 4);
  RegistryKey key = 0;
  ASSERT_EQ(device.registry().CreateKey(kRootLocalMachine, u"Drivers\\Builtin\\Flash", &key),
            kErrorSuccess);
  ASSERT_EQ(device.registry().SetString(key, u"FolderName", u"Built-in Storage"), kErrorSuccess);
  StorageLocator locator(device.platform());
  EXPECT_EQ(locator.FindStorageCard(), u"SD Card");
  EXPECT_EQ(locator.FindStorageCard(), u"SD Card");
  EXPECT_EQ(locator.builtinFolders(), std::vector<std::u16string>{u"Built-in Storage"});
}

// The same locator is asked twice, so an answer kept from the first search would show up here.
TEST(StorageLocator, CardRemovedIsNoLongerFound) {
  TestDevice device({"SD Card"});
  StorageLocator locator(device.platform());
  EXPECT_EQ(locator.FindStorageCard(), u"SD Card");
  ASSERT_TRUE(RemoveCard(device.paths(), "SD Card"));
  EXPECT_EQ(locator.FindStorageCard(), u"");
}

// The steps build on one another. Removing Parlivox Pers fails while it holds New and a.wav; once
// both are gone it counts as empty, with or without a trailing backslash. A missing path is
// neither file nor folder.
TEST(StorageLocator, TestsAndChangesFilesAndFolders) {
  TestDevice device;
  StorageLocator locator(device.platform());
  TestDevice::MakeFile(device.Internal("Parlivox Pers/a.wav"), 10);

  EXPECT_TRUE(locator.IsDirectory(u"\\Parlivox Pers"));
  EXPECT_FALSE(locator.IsFile(u"\\Parlivox Pers"));
  EXPECT_TRUE(locator.IsFile(u"\\Parlivox Pers\\a.wav"));
  EXPECT_FALSE(locator.IsDirectory(u"\\Parlivox Pers\\a.wav"));
  EXPECT_FALSE(locator.IsDirectory(u"\\Missing"));
  EXPECT_FALSE(locator.IsFile(u"\\Missing"));

  EXPECT_TRUE(locator.CreateFolder(u"\\Parlivox Pers\\New"));
  EXPECT_FALSE(locator.CreateFolder(u"\\Parlivox Pers\\New"));
  EXPECT_TRUE(locator.IsFolderEmpty(u"\\Parlivox Pers\\New"));
  EXPECT_FALSE(locator.IsFolderEmpty(u"\\Parlivox Pers"));

  EXPECT_FALSE(locator.RemoveFolder(u"\\Parlivox Pers")) << "not empty";
  EXPECT_TRUE(locator.RemoveFolder(u"\\Parlivox Pers\\New"));
  EXPECT_TRUE(locator.DeleteRecording(u"\\Parlivox Pers\\a.wav"));
  EXPECT_FALSE(locator.DeleteRecording(u"\\Parlivox Pers\\a.wav"));
  EXPECT_TRUE(locator.IsFolderEmpty(u"\\Parlivox Pers\\"));
}

// The ending .wav is matched whatever its case, so a.WAV goes and notes.wav.bak stays. A folder
// with that ending stays too, and subfolders are not entered.
TEST(StorageLocator, DeleteAllRecordingsTakesOnlyWritableWaveFilesOfTheFolder) {
  TestDevice device;
  StorageLocator locator(device.platform());
  for (const char* name :
       {"a.WAV", "b.wav", "Ünïcode.Wav", "notes.wav.bak", "c.txt", "Sub/d.wav", "locked.wav"})
    TestDevice::MakeFile(device.Internal(std::string("Rec/") + name), 2048);
  TestDevice::MakeFolder(device.Internal("Rec/Folder.wav"));
  // On a POSIX host a read-only file can still be deleted, as the folder's permissions decide.
  // That locked.wav survives therefore comes from the program's own rule, not from the host.
  stdfs::permissions(device.Internal("Rec/locked.wav"), stdfs::perms::owner_read |
                                                            stdfs::perms::group_read |
                                                            stdfs::perms::others_read);

  locator.DeleteAllRecordings(u"\\Rec\\");

  std::vector<std::string> left;
  for (const FindData& entry : device.fs().Find(u"\\Rec\\*.*")) left.push_back(N(entry.name));
  EXPECT_EQ(left, (std::vector<std::string>{"c.txt", "Folder.wav", "locked.wav", "notes.wav.bak",
                                            "Sub"}));
  // The listing shows Sub but not what is in it.
  EXPECT_TRUE(TestDevice::Exists(device.Internal("Rec/Sub/d.wav")));
}

}  // namespace
}  // namespace plx
