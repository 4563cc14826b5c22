// The faults FaultyFileSystem injects over the device file system: a full disk, opens that
// fail, a card that vanishes while a file on it is open.
#include <gtest/gtest.h>

#include "faulty_file_system.h"
#include "fs_fixture.h"

namespace plx::fstest {
namespace {

// Puts the fault-injecting wrapper over a real device file system, so a test can provoke a failure
// through fs_ and check the outcome through the same interface or on the host's disk. The wrapper
// gets a plain pointer while real_ keeps ownership. The order of the members therefore matters:
// device_ is needed to open real_, real_ to build fs_, and destruction runs the other way round.
// Card events travel through the wrapper too, so tests wait for them before looking at the card's
// state.
class FsFaults : public ::testing::Test {
 protected:
  FsFaults() : device_("[card SD Card]\nfolder = sd\n"), real_(device_.Open()), fs_(real_.get()) {
    stdfs::create_directories(device_.At("sd/Parlivox Pers"));
    stdfs::create_directories(device_.Fs("Parlivox Pers/Record"));
  }
  DeviceFolder device_;
  std::unique_ptr<FileSystem> real_;
  testing::FaultyFileSystem fs_;
};

TEST_F(FsFaults, FullDiskStoresWhatFitsAndSaysSo) {
  // The budget counts down with the bytes written: 600 of the 1000 go to the first block, the
  // remaining 400 to the second and none to the third.
  fs_.SetFreeSpace(1000);
  auto stream = fs_.Open(u"\\Parlivox Pers\\Record\\a.wav", OpenMode::kCreateAlways);
  ASSERT_TRUE(stream);
  std::string block(600, 'x');
  EXPECT_EQ(stream->Write(block.data(), block.size()), 600u);
  EXPECT_EQ(fs_.LastError(), kErrorSuccess);
  // A short count comes together with the error, and the part that fitted stays in the file.
  // Callers have to compare the count with what they asked for.
  EXPECT_EQ(stream->Write(block.data(), block.size()), 400u);
  EXPECT_EQ(fs_.LastError(), kErrorDiskFull);
  EXPECT_EQ(stream->Write(block.data(), block.size()), 0u);
  EXPECT_EQ(fs_.LastError(), kErrorDiskFull);
  EXPECT_TRUE(stream->Close());
  EXPECT_EQ(DeviceFolder::ReadHost(device_.Fs("Parlivox Pers/Record/a.wav")).size(), 1000u);

  // Starts at 1 so that the 0 expected below must have been stored by the call.
  std::uint64_t freeBytes = 1, totalBytes = 0;
  ASSERT_TRUE(fs_.DiskFreeSpace(u"\\Parlivox Pers", &freeBytes, &totalBytes));
  EXPECT_EQ(freeBytes, 0u);
  EXPECT_GT(totalBytes, 0u);
  EXPECT_FALSE(fs_.CreateDirectory(u"\\Parlivox Pers\\New"));
  EXPECT_EQ(fs_.LastError(), kErrorDiskFull);
  EXPECT_FALSE(fs_.Open(u"\\Parlivox Pers\\Record\\b.wav", OpenMode::kCreateNew));
  EXPECT_EQ(fs_.LastError(), kErrorDiskFull);
  // Reading and freeing space still work.
  EXPECT_EQ(ReadAll(fs_, u"\\Parlivox Pers\\Record\\a.wav").size(), 1000u);
  EXPECT_TRUE(fs_.DeleteFile(u"\\Parlivox Pers\\Record\\a.wav"));

  fs_.ClearFreeSpace();
  EXPECT_TRUE(fs_.CreateDirectory(u"\\Parlivox Pers\\New"));
}

TEST_F(FsFaults, OpensFailWhereAsked) {
  DeviceFolder::MakeFile(device_.Fs("Parlivox Pers/Record/a.wav"), "a");
  DeviceFolder::MakeFile(device_.Fs("Parlivox Pers/b.wav"), "b");
  // Given in lower case while the opens use capitals, so the match has to ignore case. The file
  // b.wav lies one folder higher and is not affected.
  fs_.FailOpens(u"\\parlivox pers\\record\\", kErrorSharingViolation);
  EXPECT_FALSE(fs_.Open(u"\\Parlivox Pers\\Record\\a.wav", OpenMode::kRead));
  EXPECT_EQ(fs_.LastError(), kErrorSharingViolation);
  EXPECT_EQ(ReadAll(fs_, u"\\Parlivox Pers\\b.wav"), "b");
  // The success of the read has replaced the sharing violation left by the failed open.
  EXPECT_EQ(fs_.LastError(), kErrorSuccess);
  // Failures that are not injected come from the file system below.
  EXPECT_FALSE(fs_.Open(u"\\Parlivox Pers\\missing.wav", OpenMode::kRead));
  EXPECT_EQ(fs_.LastError(), kErrorFileNotFound);
  fs_.ClearOpenFailures();
  EXPECT_EQ(ReadAll(fs_, u"\\Parlivox Pers\\Record\\a.wav"), "a");
}

TEST_F(FsFaults, VanishingCardFailsItsCallsAndStreams) {
  EventLog log;
  fs_.AddCardListener(log.Listener());
  auto stream = fs_.Open(u"\\SD Card\\Parlivox Pers\\a.wav", OpenMode::kCreateAlways);
  ASSERT_TRUE(stream);
  EXPECT_EQ(stream->Write("abc", 3), 3u);

  fs_.VanishCard(u"\\SD Card");
  ASSERT_TRUE(log.WaitFor(false, u"\\SD Card"));
  EXPECT_TRUE(fs_.CardRoots().empty());
  EXPECT_EQ(Names(fs_.Find(u"\\*")), std::vector<std::string>{"Parlivox Pers"});
  // A stream that was open when the card went reports kErrorNotReady, while calls that name a path
  // on the card get kErrorPathNotFound.
  EXPECT_EQ(stream->Write("def", 3), 0u);
  EXPECT_EQ(fs_.LastError(), kErrorNotReady);
  char buffer[4];
  EXPECT_EQ(stream->Read(buffer, sizeof buffer), 0u);
  EXPECT_EQ(fs_.LastError(), kErrorNotReady);
  EXPECT_FALSE(stream->Sync());
  EXPECT_FALSE(fs_.Open(u"\\sd card\\Parlivox Pers\\a.wav", OpenMode::kRead));
  EXPECT_EQ(fs_.LastError(), kErrorPathNotFound);
  EXPECT_TRUE(fs_.Find(u"\\SD Card\\*").empty());
  EXPECT_EQ(fs_.LastError(), kErrorPathNotFound);
  // Internal memory is untouched.
  EXPECT_TRUE(fs_.GetAttributes(u"\\Parlivox Pers\\Record", nullptr));

  fs_.RestoreCard(u"\\SD Card");
  ASSERT_TRUE(log.WaitFor(true, u"\\SD Card"));
  // The refused "def" was not held back for later: the file has just the three bytes written
  // before the card vanished.
  EXPECT_EQ(ReadAll(fs_, u"\\SD Card\\Parlivox Pers\\a.wav"), "abc");
}

// A test can subclass the wrapper to fail one call its own way.
class LockedMoves : public testing::FaultyFileSystem {
 public:
  using FaultyFileSystem::FaultyFileSystem;
  // Returns the result of Inject(), which fails the call and leaves the given code for
  // LastError(). The file system below is not asked, so nothing is moved.
  bool Move(const std::u16string&, const std::u16string&) override {
    return Inject(kErrorSharingViolation);
  }
};

TEST_F(FsFaults, SubclassOverridesOneCall) {
  DeviceFolder::MakeFile(device_.Fs("Parlivox Pers/a.wav"), "a");
  // Wraps real_ directly and not fs_, so the overridden move is the one fault in play and reads
  // pass through as usual.
  LockedMoves fs(real_.get());
  EXPECT_FALSE(fs.Move(u"\\Parlivox Pers\\a.wav", u"\\Parlivox Pers\\b.wav"));
  EXPECT_EQ(fs.LastError(), kErrorSharingViolation);
  EXPECT_EQ(ReadAll(fs, u"\\Parlivox Pers\\a.wav"), "a");
}

}  // namespace
}  // namespace plx::fstest
