// Storage cards: device.ini's cards as root folders, inserting and removing them from this
// and from other processes, and a card folder that goes away while it is in use.
#include <gtest/gtest.h>

#include <cstdlib>

#include "fs_fixture.h"

namespace plx::fstest {
namespace {

using Roots = std::vector<std::u16string>;

constexpr char kTwoCards[] =
    "; the cards of this device\n"
    "[card SD Card]\nfolder = cards/sd\ninserted = no\n"
    "[card USB Card]\nfolder = cards/usb\ninserted = yes\n";

class FsCards : public ::testing::Test {
 protected:
  FsCards() : device_(kTwoCards) {
    DeviceFolder::MakeFile(device_.At("cards/sd/Parlivox Pers/Record/a.wav"), "on card");
    stdfs::create_directories(device_.At("cards/usb"));
    fs_ = device_.Open();
  }
  // Runs the helper program, as the device tool would run in a process of its own.
  int Helper(const std::string& verb, const std::string& card) {
    std::string command = std::string(PLX_BIN_DIR) + "/fs_card_helper " + verb + " '" +
                          device_.root() + "' '" + card + "'";
    return std::system(command.c_str());
  }

  DeviceFolder device_;
  std::unique_ptr<FileSystem> fs_;
};

TEST_F(FsCards, InsertAndRemoveReachEveryListenerAndCall) {
  EventLog log;
  int id = fs_->AddCardListener(log.Listener());
  EXPECT_EQ(fs_->CardRoots(), Roots{u"\\USB Card"});
  EXPECT_FALSE(fs_->GetAttributes(u"\\SD Card\\Parlivox Pers", nullptr));
  EXPECT_EQ(fs_->LastError(), kErrorPathNotFound);

  std::string error;
  ASSERT_TRUE(InsertCard(device_.paths(), "sd card", &error)) << error;
  // Calls see the change at once, the listener on its own thread.
  EXPECT_EQ(fs_->CardRoots(), (Roots{u"\\SD Card", u"\\USB Card"}));
  EXPECT_EQ(ReadAll(*fs_, u"\\SD Card\\Parlivox Pers\\Record\\A.WAV"), "on card");
  ASSERT_TRUE(log.WaitFor(true, u"\\SD Card"));

  ASSERT_TRUE(RemoveCard(device_.paths(), "USB Card", &error)) << error;
  ASSERT_TRUE(log.WaitFor(false, u"\\USB Card"));
  EXPECT_EQ(fs_->CardRoots(), Roots{u"\\SD Card"});
  EXPECT_EQ(Names(fs_->Find(u"\\*Card")), std::vector<std::string>{"SD Card"});

  // Another file system of the same device, made before the change, sees it too.
  auto second = device_.Open();
  ASSERT_TRUE(RemoveCard(device_.paths(), "SD Card", &error)) << error;
  EXPECT_TRUE(second->CardRoots().empty());
  ASSERT_TRUE(log.WaitFor(false, u"\\SD Card"));
  fs_->RemoveCardListener(id);

  // device.ini keeps its comments; the state is written where the card is declared.
  IniFile ini;
  ASSERT_TRUE(ini.Load(device_.paths().ini));
  EXPECT_FALSE(ini.GetBool("card SD Card", "inserted", true));
  EXPECT_NE(DeviceFolder::ReadHost(device_.paths().ini).find("; the cards of this device"),
            std::string::npos);
  std::vector<CardInfo> cards = ListCards(device_.paths());
  ASSERT_EQ(cards.size(), 2u);
  EXPECT_EQ(cards[0].name, "SD Card");
  EXPECT_EQ(cards[0].hostFolder, device_.At("cards/sd"));
  EXPECT_FALSE(cards[0].inserted);
  EXPECT_FALSE(cards[0].present);

  EXPECT_FALSE(InsertCard(device_.paths(), "CF Card", &error));
  EXPECT_NE(error.find("CF Card"), std::string::npos);
  EXPECT_TRUE(RemoveCard(device_.paths(), "SD Card"));  // already out: nothing to do
}

TEST_F(FsCards, ChangesMadeByAnotherProcessReachTheListener) {
  EventLog log;
  fs_->AddCardListener(log.Listener());
  ASSERT_EQ(Helper("insert", "SD Card"), 0);
  ASSERT_TRUE(log.WaitFor(true, u"\\SD Card"));
  ASSERT_EQ(Helper("remove", "USB Card"), 0);
  ASSERT_TRUE(log.WaitFor(false, u"\\USB Card"));
  EXPECT_EQ(fs_->CardRoots(), Roots{u"\\SD Card"});
  EXPECT_NE(Helper("insert", "No Such Card"), 0);
}

TEST_F(FsCards, RemovedListenerIsNotCalledAgain) {
  EventLog first, second;
  int id = fs_->AddCardListener(first.Listener());
  fs_->RemoveCardListener(id);
  fs_->AddCardListener(second.Listener());
  ASSERT_TRUE(InsertCard(device_.paths(), "SD Card"));
  // Listeners are told in the order they were added: the first would have come before.
  ASSERT_TRUE(second.WaitFor(true, u"\\SD Card"));
  EXPECT_TRUE(first.Events().empty());
}

TEST_F(FsCards, ListenerMayRemoveItself) {
  EventLog log;
  int id = 0;
  id = fs_->AddCardListener([&](const CardEvent&) { fs_->RemoveCardListener(id); });
  fs_->AddCardListener(log.Listener());
  ASSERT_TRUE(InsertCard(device_.paths(), "SD Card"));
  ASSERT_TRUE(log.WaitFor(true, u"\\SD Card"));
}

TEST_F(FsCards, CardRootHasTheCardsAttributesAndSpace) {
  ASSERT_TRUE(InsertCard(device_.paths(), "SD Card"));
  FindData root;
  ASSERT_TRUE(fs_->GetAttributes(u"\\SD Card", &root));
  EXPECT_EQ(root.attributes, kAttributeDirectory | kAttributeTemporary);
  EXPECT_EQ(root.name, u"SD Card");
  FindData inside;
  ASSERT_TRUE(fs_->GetAttributes(u"\\SD Card\\Parlivox Pers", &inside));
  EXPECT_EQ(inside.attributes, kAttributeDirectory);
  std::uint64_t freeBytes = 0, totalBytes = 0;
  ASSERT_TRUE(fs_->DiskFreeSpace(u"\\SD Card", &freeBytes, &totalBytes));
  EXPECT_EQ(totalBytes, stdfs::space(device_.At("cards/sd")).capacity);
  EXPECT_EQ(fs_->HostPath(u"\\sd card\\parlivox pers\\record\\a.wav"),
            stdfs::canonical(device_.At("cards/sd/Parlivox Pers/Record/a.wav")).string());
}

// The card's host folder goes (a stick pulled out) while a file on it is open.
TEST_F(FsCards, CardFolderThatDisappearsFailsCleanly) {
  ASSERT_TRUE(InsertCard(device_.paths(), "SD Card"));
  EventLog log;
  fs_->AddCardListener(log.Listener());
  auto stream = fs_->Open(u"\\SD Card\\Parlivox Pers\\Record\\b.wav", OpenMode::kCreateNew);
  ASSERT_TRUE(stream);
  EXPECT_EQ(stream->Write("before", 6), 6u);

  // Inside cards/, where only the watcher's look at the card folders can notice.
  stdfs::rename(device_.At("cards/sd"), device_.At("cards/pulled"));
  ASSERT_TRUE(log.WaitFor(false, u"\\SD Card"));
  EXPECT_EQ(fs_->CardRoots(), Roots{u"\\USB Card"});
  EXPECT_FALSE(fs_->GetAttributes(u"\\SD Card", nullptr));
  EXPECT_EQ(fs_->LastError(), kErrorFileNotFound);
  const char16_t* paths[] = {u"\\SD Card\\Parlivox Pers",
                             u"\\SD Card\\Parlivox Pers\\Record\\a.wav",
                             u"\\SD Card\\Parlivox Pers\\Record\\new.wav"};
  for (const char16_t* path : paths) {
    SCOPED_TRACE(N(path));
    EXPECT_FALSE(fs_->Open(path, OpenMode::kOpenAlways));
    EXPECT_EQ(fs_->LastError(), kErrorPathNotFound);
    EXPECT_FALSE(fs_->GetAttributes(path, nullptr));
    EXPECT_EQ(fs_->LastError(), kErrorPathNotFound);
    EXPECT_TRUE(fs_->Find(std::u16string(path) + u"\\*").empty());
    EXPECT_EQ(fs_->LastError(), kErrorPathNotFound);
    EXPECT_FALSE(fs_->DiskFreeSpace(path, nullptr, nullptr));
    EXPECT_FALSE(fs_->DeleteFile(path));
    EXPECT_FALSE(fs_->Move(path, u"\\moved.wav"));
  }
  EXPECT_FALSE(fs_->CreateDirectory(u"\\SD Card\\New"));
  EXPECT_EQ(fs_->LastError(), kErrorPathNotFound);
  EXPECT_FALSE(stdfs::exists(device_.Fs("SD Card")));  // nothing made in internal memory
  // The stream still belongs to the file that moved with its folder; it must not crash.
  stream->Write("after", 5);
  stream->Close();

  stdfs::rename(device_.At("cards/pulled"), device_.At("cards/sd"));
  ASSERT_TRUE(log.WaitFor(true, u"\\SD Card"));
  EXPECT_EQ(ReadAll(*fs_, u"\\SD Card\\Parlivox Pers\\Record\\b.wav"), "beforeafter");
}

}  // namespace
}  // namespace plx::fstest
