// The operations of the device file system: listing, attributes and times, folders,
// moves, deletes, free space and file streams.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

#include "fs_fixture.h"

namespace plx::fstest {
namespace {

using Strings = std::vector<std::string>;

// Each pattern runs against one folder, and whole name lists are compared, so a wrong order fails
// the test just as a missing or extra entry does.
TEST(FsFind, ListsInNameOrderIgnoringCase) {
  DeviceFolder device;
  // Made out of name order, so that a listing in creation order would fail. With case ignored,
  // "a.wav.bak" comes before "apple.Wav" because '.' sorts before 'p'.
  for (const char* name : {"b.wav", "A.WAV", "c.txt", "apple.Wav", "noext", "a.wav.bak"})
    DeviceFolder::MakeFile(device.Fs(std::string("Dir/") + name));
  stdfs::create_directories(device.Fs("Dir/Zeta"));
  auto fs = device.Open();
  // A pattern ending in ".*" also matches names without a dot, so "*.*" lists noext and Zeta, and
  // "noext.*" finds noext. Otherwise the whole name has to match: "*.wav" leaves out a.wav.bak,
  // while "*.w?v*" takes it because the last star covers ".bak". "?" stands for one character,
  // which rules out apple.Wav.
  struct Case {
    const char* pattern;
    Strings names;
  } cases[] = {
      {"\\Dir\\*.*", {"A.WAV", "a.wav.bak", "apple.Wav", "b.wav", "c.txt", "noext", "Zeta"}},
      {"\\dir\\*", {"A.WAV", "a.wav.bak", "apple.Wav", "b.wav", "c.txt", "noext", "Zeta"}},
      {"\\Dir\\*.wav", {"A.WAV", "apple.Wav", "b.wav"}},
      {"\\Dir\\*.WAV", {"A.WAV", "apple.Wav", "b.wav"}},
      {"\\Dir\\?.wav", {"A.WAV", "b.wav"}},
      {"\\Dir\\a*", {"A.WAV", "a.wav.bak", "apple.Wav"}},
      {"\\Dir\\*.w?v*", {"A.WAV", "a.wav.bak", "apple.Wav", "b.wav"}},
      {"\\Dir\\noext.*", {"noext"}},
      {"\\Dir\\zeta", {"Zeta"}},  // no wildcard: that one entry, as stored
      {"\\Dir\\B.WAV", {"b.wav"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(Names(fs->Find(W(c.pattern))), c.names);
    EXPECT_EQ(fs->LastError(), kErrorSuccess);
  }
  // The error tells which part of the path failed. If the folder exists but nothing in it matches,
  // it is kErrorFileNotFound; if the parent is missing or is a file, it is kErrorPathNotFound. The
  // bare root has no last component to look for, so Find fails on it although GetAttributes
  // accepts it.
  struct Failure {
    const char* pattern;
    ErrorCode error;
  } failures[] = {
      {"\\Dir\\*.xyz", kErrorFileNotFound}, {"\\Dir\\missing.wav", kErrorFileNotFound},
      {"\\Nope\\*", kErrorPathNotFound},    {"\\Dir\\b.wav\\*", kErrorPathNotFound},
      {"\\D*\\*.wav", kErrorInvalidName},  // wildcards only in the last component
      {"\\", kErrorFileNotFound},
  };
  for (const Failure& f : failures) {
    SCOPED_TRACE(f.pattern);
    EXPECT_TRUE(fs->Find(W(f.pattern)).empty());
    EXPECT_EQ(fs->LastError(), f.error);
  }
}

TEST(FsFind, RootListsFsEntriesThenPresentCards) {
  // Two of the six cards should appear. Storage Card has no "inserted" key and still counts as
  // present. The others drop out in turn: not inserted, folder missing on the host, a colon in the
  // name, and a name already taken by SD Card when case is ignored.
  DeviceFolder device(
      "[card Storage Card]\nfolder = cards/storage\n"
      "[card SD Card]\nfolder = cards/sd\ninserted = yes\n"
      "[card Out Card]\nfolder = cards/out\ninserted = no\n"
      "[card Lost Card]\nfolder = cards/lost\n"
      "[card Bad:Card]\nfolder = cards/sd\n"
      "[card sd card]\nfolder = cards/storage\n");
  stdfs::create_directories(device.At("cards/storage"));
  stdfs::create_directories(device.At("cards/sd"));
  // The folder of Out Card does exist, so "inserted = no" alone must hide it. The folder of Lost
  // Card is left out on purpose.
  stdfs::create_directories(device.At("cards/out"));
  for (const char* name : {"Parlivox Pers", "My Documents", "zz", "Fake Card", "SD CARD"})
    stdfs::create_directories(device.Fs(name));
  auto fs = device.Open();

  // The fs/ folder "SD CARD" is hidden by the card of that name.
  EXPECT_EQ(Names(fs->Find(u"\\*")), (Strings{"Fake Card", "My Documents", "Parlivox Pers", "zz",
                                              "Storage Card", "SD Card"}));
  // Cards follow the plain entries in the order of the configuration, not by name: sorting would
  // put "SD Card" before "Storage Card". Fake Card matches the pattern too, but is an ordinary
  // folder and so lacks kAttributeTemporary, which tells a card root apart.
  std::vector<FindData> cards = fs->Find(u"\\*Card");
  ASSERT_EQ(Names(cards), (Strings{"Fake Card", "Storage Card", "SD Card"}));
  EXPECT_EQ(cards[0].attributes, kAttributeDirectory);
  EXPECT_EQ(cards[1].attributes, kAttributeDirectory | kAttributeTemporary);
  EXPECT_EQ(cards[2].attributes, kAttributeDirectory | kAttributeTemporary);
  EXPECT_EQ(fs->CardRoots(), (std::vector<std::u16string>{u"\\Storage Card", u"\\SD Card"}));

  // The path has other case and a trailing backslash; the name that comes back is the one from the
  // configuration, not the one asked for.
  FindData root;
  ASSERT_TRUE(fs->GetAttributes(u"\\sd card\\", &root));
  EXPECT_EQ(root.name, u"SD Card");
  EXPECT_EQ(root.attributes, kAttributeDirectory | kAttributeTemporary);
  EXPECT_EQ(Names(fs->Find(u"\\SD card")), Strings{"SD Card"});
}

TEST(FsAttributes, ShowKindSizeReadOnlyAndTimes) {
  DeviceFolder device;
  DeviceFolder::MakeFile(device.Fs("a.wav"), "12345");
  DeviceFolder::MakeFile(device.Fs("locked.wav"), "keep");
  // This replaces the whole permission set, so the owner's write bit is gone. That is what the
  // device should show as kAttributeReadOnly.
  stdfs::permissions(device.Fs("locked.wav"), stdfs::perms::owner_read | stdfs::perms::group_read);
  stdfs::create_directories(device.Fs("Folder"));
  // 2009-03-14 09:26:53 UTC as the host's modification time.
  constexpr std::int64_t kUnixTime = 1237022813;
  // last_write_time takes a file_clock time, whose epoch the standard leaves to the
  // implementation, so the Unix seconds are converted instead of being used as a raw count.
  auto at =
      std::chrono::file_clock::from_sys(std::chrono::sys_seconds(std::chrono::seconds(kUnixTime)));
  stdfs::last_write_time(device.Fs("a.wav"), at);
  auto fs = device.Open();

  FindData file;
  ASSERT_TRUE(fs->GetAttributes(u"\\A.wav", &file));
  // kAttributeNormal stands alone, for a file with no other attribute. The locked file below
  // reports kAttributeReadOnly without it.
  EXPECT_EQ(file.attributes, kAttributeNormal);
  EXPECT_EQ(file.size, 5u);
  EXPECT_EQ(file.lastWriteTime, UnixTimeToLocalFileTime(kUnixTime, 0));
  // Born now (or, without a birth time on the host, at the write time): never earlier.
  EXPECT_GE(file.creationTime, file.lastWriteTime);

  FindData folder;
  ASSERT_TRUE(fs->GetAttributes(u"\\folder", &folder));
  EXPECT_EQ(folder.attributes, kAttributeDirectory);
  EXPECT_EQ(folder.size, 0u);

  FindData locked;
  ASSERT_TRUE(fs->GetAttributes(u"\\locked.wav", &locked));
  EXPECT_EQ(locked.attributes, kAttributeReadOnly);
  EXPECT_EQ(ReadAll(*fs, u"\\locked.wav"), "keep");
  // kCreateAlways is the mode that matters most here: it has to be refused before the file is
  // emptied. The host read after the loop confirms that "keep" survived these opens and the
  // delete.
  for (OpenMode mode : {OpenMode::kReadWrite, OpenMode::kCreateAlways, OpenMode::kOpenAlways}) {
    EXPECT_FALSE(fs->Open(u"\\locked.wav", mode));
    EXPECT_EQ(fs->LastError(), kErrorAccessDenied);
  }
  EXPECT_FALSE(fs->DeleteFile(u"\\locked.wav"));
  EXPECT_EQ(fs->LastError(), kErrorAccessDenied);
  EXPECT_EQ(DeviceFolder::ReadHost(device.Fs("locked.wav")), "keep");

  // The root is a directory with an empty name, since its path has no last component.
  FindData root;
  ASSERT_TRUE(fs->GetAttributes(u"\\", &root));
  EXPECT_EQ(root.attributes, kAttributeDirectory);
  EXPECT_EQ(root.name, u"");
}

TEST(FsFolders, CreateAndRemoveWithTheirRefusals) {
  DeviceFolder device("[card SD Card]\nfolder = sd\n");
  stdfs::create_directories(device.At("sd"));
  DeviceFolder::MakeFile(device.Fs("Full/a.wav"));
  stdfs::create_directories(device.Fs("Nested/Inner"));
  stdfs::create_directories(device.Fs("Empty"));
  DeviceFolder::MakeFile(device.Fs("file.wav"));
  auto fs = device.Open();

  EXPECT_TRUE(fs->CreateDirectory(u"\\Parlivox Pers"));
  // The parent is found with case ignored and the trailing backslash is accepted. The host check
  // that follows uses the stored spelling, so on a case-sensitive host a second folder "parlivox
  // pers" would not pass.
  EXPECT_TRUE(fs->CreateDirectory(u"\\parlivox pers\\Record\\"));
  EXPECT_TRUE(stdfs::is_directory(device.Fs("Parlivox Pers/Record")));
  EXPECT_TRUE(fs->CreateDirectory(u"\\SD Card\\Parlivox Pers"));
  EXPECT_TRUE(stdfs::is_directory(device.At("sd/Parlivox Pers")));
  // Anything already at the path gives kErrorAlreadyExists, whether a folder, a file, a card root
  // or the root itself. A parent that is missing or is a file gives kErrorPathNotFound.
  struct Create {
    const char* path;
    ErrorCode error;
  } creates[] = {
      {"\\PARLIVOX PERS", kErrorAlreadyExists}, {"\\file.WAV", kErrorAlreadyExists},
      {"\\sd card", kErrorAlreadyExists},       {"\\", kErrorAlreadyExists},
      {"\\Missing\\Child", kErrorPathNotFound}, {"\\file.wav\\Child", kErrorPathNotFound},
  };
  for (const Create& c : creates) {
    SCOPED_TRACE(c.path);
    EXPECT_FALSE(fs->CreateDirectory(W(c.path)));
    EXPECT_EQ(fs->LastError(), c.error);
  }

  // A file gives kErrorPathNotFound here, but a missing name gives kErrorFileNotFound. By now the
  // card's folder holds "Parlivox Pers", yet the expected error is kErrorAccessDenied: being a
  // card root counts before not being empty.
  struct Remove {
    const char* path;
    ErrorCode error;
  } removes[] = {
      {"\\Full", kErrorDirNotEmpty},      {"\\nested", kErrorDirNotEmpty},
      {"\\file.wav", kErrorPathNotFound}, {"\\Missing", kErrorFileNotFound},
      {"\\SD Card", kErrorAccessDenied},  {"\\", kErrorAccessDenied},
  };
  for (const Remove& r : removes) {
    SCOPED_TRACE(r.path);
    EXPECT_FALSE(fs->RemoveDirectory(W(r.path)));
    EXPECT_EQ(fs->LastError(), r.error);
  }
  EXPECT_TRUE(stdfs::exists(device.Fs("Full/a.wav")));
  // The order matters: "\Nested" was refused above while it held Inner, and can go once Inner is
  // removed.
  EXPECT_TRUE(fs->RemoveDirectory(u"\\EMPTY"));
  EXPECT_TRUE(fs->RemoveDirectory(u"\\Nested\\Inner"));
  EXPECT_TRUE(fs->RemoveDirectory(u"\\Nested"));
  EXPECT_FALSE(stdfs::exists(device.Fs("Nested")));
}

TEST(FsMove, NeverReplacesAndRenamesCaseOnly) {
  DeviceFolder device("[card SD Card]\nfolder = sd\n");
  stdfs::create_directories(device.At("sd/Parlivox Pers/Record"));
  DeviceFolder::MakeFile(device.Fs("Rec/a.wav"), "a");
  DeviceFolder::MakeFile(device.Fs("Rec/b.wav"), "b");
  DeviceFolder::MakeFile(device.Fs("Rec/c.wav"), "c");
  DeviceFolder::MakeFile(device.Fs("Other/x.wav"), "x");
  auto fs = device.Open();

  // An existing target blocks the move whatever its kind: a file, the same file name in other
  // case, a folder or a card root. A card root cannot be moved itself, and a folder cannot go
  // inside itself.
  struct Refused {
    const char* from;
    const char* to;
    ErrorCode error;
  } refused[] = {
      {"\\Rec\\a.wav", "\\Rec\\b.wav", kErrorAlreadyExists},
      {"\\Rec\\a.wav", "\\rec\\B.WAV", kErrorAlreadyExists},
      {"\\Rec", "\\other", kErrorAlreadyExists},
      {"\\Rec\\a.wav", "\\SD Card", kErrorAlreadyExists},
      {"\\Rec\\a.wav", "\\Missing\\a.wav", kErrorPathNotFound},
      {"\\Rec\\missing.wav", "\\Rec\\new.wav", kErrorFileNotFound},
      {"\\SD Card", "\\Moved Card", kErrorAccessDenied},
      {"\\Rec", "\\Rec\\Inside", kErrorAccessDenied},
  };
  for (const Refused& r : refused) {
    SCOPED_TRACE(std::string(r.from) + " -> " + r.to);
    EXPECT_FALSE(fs->Move(W(r.from), W(r.to)));
    EXPECT_EQ(fs->LastError(), r.error);
  }
  // Refused moves must leave both source and target as they were, so the contents are read back
  // before the successful moves begin.
  EXPECT_EQ(ReadAll(*fs, u"\\Rec\\a.wav"), "a");
  EXPECT_EQ(ReadAll(*fs, u"\\Rec\\b.wav"), "b");

  // The rows build on each other and must stay in this order. a.wav becomes A.WAV, then leaves for
  // Other; Rec becomes REC, and the last row takes b.wav out of REC onto the card. In a case-only
  // row the target is the source itself, so it must not be refused as already existing.
  struct Done {
    const char* from;
    const char* to;
    const char* hostAfter;  // below the device folder
  } done[] = {
      {"\\Rec\\a.wav", "\\Rec\\A.WAV", "fs/Rec/A.WAV"},  // case only
      {"\\rec\\a.wav", "\\Rec\\A.WAV", "fs/Rec/A.WAV"},  // already so: nothing to do
      {"\\REC\\A.wav", "\\Other\\Renamed.wav", "fs/Other/Renamed.wav"},
      {"\\Rec", "\\REC", "fs/REC"},  // a folder, case only
      {"\\REC\\b.wav", "\\sd card\\parlivox pers\\record\\B.wav", "sd/Parlivox Pers/Record/B.wav"},
  };
  for (const Done& d : done) {
    SCOPED_TRACE(std::string(d.from) + " -> " + d.to);
    EXPECT_TRUE(fs->Move(W(d.from), W(d.to))) << fs->LastError();
    // The path is checked on the host in its exact spelling, so on a case-sensitive host a rename
    // that kept the old case fails here.
    EXPECT_TRUE(stdfs::exists(device.At(d.hostAfter)));
  }
  EXPECT_EQ(Names(fs->Find(u"\\*")), (Strings{"Other", "REC", "SD Card"}));
  EXPECT_EQ(Names(fs->Find(u"\\Rec\\*")), Strings{"c.wav"});
  EXPECT_EQ(ReadAll(*fs, u"\\Other\\renamed.wav"), "a");
  EXPECT_EQ(ReadAll(*fs, u"\\SD Card\\Parlivox Pers\\Record\\b.wav"), "b");
}

// A card on another host file system: a file moves by copy and delete, a folder does not.
TEST(FsMove, CopiesFilesBetweenHostVolumes) {
  // With an error_code a host without this folder gives false instead of an exception, and the
  // test is skipped.
  std::error_code ec;
  if (!stdfs::is_directory("/dev/shm", ec)) GTEST_SKIP() << "no /dev/shm";
  // The destructor clears the folder on every return from the test, including a skip or a failed
  // ASSERT. The random number keeps runs at the same time apart.
  struct SharedDir {
    std::string path = "/dev/shm/plxtest-card-" + std::to_string(std::random_device()());
    ~SharedDir() {
      std::error_code e;
      stdfs::remove_all(path, e);
    }
  } card;
  stdfs::create_directories(card.path);
  DeviceFolder device("[card SD Card]\nfolder = " + card.path + "\n");
  // Equal capacity is taken as a sign of one shared file system, where the move would not cross
  // volumes. The last check of this test also needs the two capacities to differ.
  if (stdfs::space(card.path).capacity == stdfs::space(device.paths().fs).capacity)
    GTEST_SKIP() << "/dev/shm looks like the device's own file system";
  DeviceFolder::MakeFile(device.Fs("Rec/a.wav"), std::string(200000, 'r'));
  stdfs::create_directories(device.Fs("Folder"));
  auto fs = device.Open();

  ASSERT_TRUE(fs->Move(u"\\Rec\\a.wav", u"\\SD Card\\a.wav")) << fs->LastError();
  EXPECT_FALSE(stdfs::exists(device.Fs("Rec/a.wav")));
  EXPECT_EQ(DeviceFolder::ReadHost(card.path + "/a.wav"), std::string(200000, 'r'));
  EXPECT_FALSE(fs->Move(u"\\Folder", u"\\SD Card\\Folder"));
  EXPECT_EQ(fs->LastError(), kErrorNotSupported);
  // The card already holds a.wav from the first move, so A.WAV is taken: the rule against
  // replacing, with case ignored, holds between volumes too.
  DeviceFolder::MakeFile(device.Fs("b.wav"), "b");
  EXPECT_FALSE(fs->Move(u"\\b.wav", u"\\SD Card\\A.WAV"));
  EXPECT_EQ(fs->LastError(), kErrorAlreadyExists);

  // Totals are compared with the host's figures for each volume, which shows that the path picks
  // the volume. Free space is left uncompared, as other programs may change it meanwhile.
  std::uint64_t cardFree = 0, cardTotal = 0, memFree = 0, memTotal = 0;
  ASSERT_TRUE(fs->DiskFreeSpace(u"\\SD Card\\", &cardFree, &cardTotal));
  ASSERT_TRUE(fs->DiskFreeSpace(u"\\Rec", &memFree, &memTotal));
  EXPECT_EQ(cardTotal, stdfs::space(card.path).capacity);
  EXPECT_EQ(memTotal, stdfs::space(device.paths().fs).capacity);
  EXPECT_NE(cardTotal, memTotal);
}

TEST(FsDelete, DeletesFilesOnly) {
  DeviceFolder device;
  DeviceFolder::MakeFile(device.Fs("Rec/a.wav"));
  auto fs = device.Open();
  EXPECT_TRUE(fs->DeleteFile(u"\\rec\\A.wav"));
  EXPECT_FALSE(stdfs::exists(device.Fs("Rec/a.wav")));
  // The same name a second time gives kErrorFileNotFound, while a folder or the root exists but is
  // refused with kErrorAccessDenied.
  EXPECT_FALSE(fs->DeleteFile(u"\\Rec\\a.wav"));
  EXPECT_EQ(fs->LastError(), kErrorFileNotFound);
  EXPECT_FALSE(fs->DeleteFile(u"\\Rec"));
  EXPECT_EQ(fs->LastError(), kErrorAccessDenied);
  EXPECT_FALSE(fs->DeleteFile(u"\\"));
  EXPECT_EQ(fs->LastError(), kErrorAccessDenied);
}

// A file that a stream holds open is in use, whichever program opened it (another file
// system of the device stands for another program): it is not deleted until it is closed.
TEST(FsDelete, AFileHeldOpenIsInUseForEveryProgram) {
  const OpenMode modes[] = {OpenMode::kRead, OpenMode::kReadWrite, OpenMode::kCreateAlways,
                            OpenMode::kCreateNew, OpenMode::kOpenAlways};
  for (OpenMode mode : modes) {
    SCOPED_TRACE(static_cast<int>(mode));
    DeviceFolder device;
    // kCreateNew needs the name to be free, while kRead and kReadWrite need the file to exist.
    // Without the file nothing has made Rec yet, so the next line creates it.
    if (mode != OpenMode::kCreateNew) DeviceFolder::MakeFile(device.Fs("Rec/live.wav"));
    stdfs::create_directories(device.Fs("Rec"));
    auto recorder = device.Open();
    auto other = device.Open();
    auto stream = recorder->Open(u"\\Rec\\live.wav", mode);
    ASSERT_TRUE(stream);
    // The file system that opened the stream gets no exception: it is refused just like the other
    // one.
    for (FileSystem* fs : {other.get(), recorder.get()}) {
      EXPECT_FALSE(fs->DeleteFile(u"\\rec\\LIVE.wav"));
      EXPECT_EQ(fs->LastError(), kErrorSharingViolation);
    }
    EXPECT_TRUE(stdfs::exists(device.Fs("Rec/live.wav")));
    // Closing is what frees the file; the stream object itself is still alive when the delete
    // succeeds.
    ASSERT_TRUE(stream->Close());
    EXPECT_TRUE(other->DeleteFile(u"\\Rec\\live.wav"));
    EXPECT_FALSE(stdfs::exists(device.Fs("Rec/live.wav")));
  }
}

TEST(FsDiskFreeSpace, ReportsTheVolumeOfThePath) {
  DeviceFolder device;
  stdfs::create_directories(device.Fs("Rec"));
  auto fs = device.Open();
  std::uint64_t freeBytes = 0, totalBytes = 0;
  ASSERT_TRUE(fs->DiskFreeSpace(u"\\rec", &freeBytes, &totalBytes));
  // Capacity is stable enough to compare exactly. Free space can change between the two queries,
  // so it is just checked to be above zero and within the total.
  auto space = stdfs::space(device.paths().fs);
  EXPECT_EQ(totalBytes, space.capacity);
  EXPECT_GT(freeBytes, 0u);
  EXPECT_LE(freeBytes, totalBytes);
  EXPECT_FALSE(fs->DiskFreeSpace(u"\\Missing", &freeBytes, &totalBytes));
  EXPECT_EQ(fs->LastError(), kErrorPathNotFound);
}

TEST(FsStream, ReadsWritesSeeksAndSyncs) {
  DeviceFolder device;
  auto fs = device.Open();
  auto stream = fs->Open(u"\\a.wav", OpenMode::kCreateAlways);
  ASSERT_TRUE(stream);
  EXPECT_EQ(stream->Write("RIFF....WAVE", 12), 12u);
  EXPECT_EQ(stream->Position(), 12);
  // Four bytes are overwritten at offsets 4 to 7, which leaves the size at 12; the four appended
  // at the end then make it 16.
  ASSERT_TRUE(stream->Seek(4, SeekOrigin::kStart));
  EXPECT_EQ(stream->Write("\x04\0\0\0", 4), 4u);
  ASSERT_TRUE(stream->Seek(0, SeekOrigin::kEnd));
  EXPECT_EQ(stream->Write("data", 4), 4u);
  EXPECT_EQ(stream->Size(), 16);
  EXPECT_TRUE(stream->Sync());
  EXPECT_TRUE(stream->DropCache());
  // From position 16 this goes back to 12, so the read below asks for 8 bytes and finds 4. A short
  // read returns its bytes and still sets kErrorHandleEof.
  ASSERT_TRUE(stream->Seek(-4, SeekOrigin::kCurrent));
  char tail[8] = {};
  EXPECT_EQ(stream->Read(tail, sizeof tail), 4u);  // short at the end of the file
  EXPECT_EQ(fs->LastError(), kErrorHandleEof);
  EXPECT_EQ(std::string(tail, 4), "data");
  EXPECT_FALSE(stream->Seek(-100, SeekOrigin::kStart));
  EXPECT_EQ(fs->LastError(), kErrorInvalidParameter);
  EXPECT_TRUE(stream->Close());
  // After Close the stream object stays usable enough to report errors: a write takes 0 bytes, and
  // a second Close fails.
  EXPECT_EQ(stream->Write("x", 1), 0u);
  EXPECT_EQ(fs->LastError(), kErrorInvalidHandle);
  EXPECT_FALSE(stream->Close());
  // The length is given because the content has zero bytes, at which a plain C string would end.
  EXPECT_EQ(DeviceFolder::ReadHost(device.Fs("a.wav")), std::string("RIFF\x04\0\0\0WAVEdata", 16));

  // Opening modes on an existing and a missing file.
  EXPECT_TRUE(fs->Open(u"\\a.wav", OpenMode::kOpenAlways));
  // Still 16 bytes: kOpenAlways keeps the content of an existing file. On the missing b.wav below,
  // the same mode creates it.
  EXPECT_EQ(ReadAll(*fs, u"\\a.wav").size(), 16u);
  EXPECT_FALSE(fs->Open(u"\\b.wav", OpenMode::kRead));
  EXPECT_EQ(fs->LastError(), kErrorFileNotFound);
  EXPECT_FALSE(fs->Open(u"\\b.wav", OpenMode::kReadWrite));
  EXPECT_EQ(fs->LastError(), kErrorFileNotFound);
  EXPECT_FALSE(fs->Open(u"\\Missing\\b.wav", OpenMode::kCreateAlways));
  EXPECT_EQ(fs->LastError(), kErrorPathNotFound);
  EXPECT_TRUE(fs->Open(u"\\b.wav", OpenMode::kOpenAlways));
  EXPECT_TRUE(stdfs::exists(device.Fs("b.wav")));
  EXPECT_FALSE(fs->Open(u"\\", OpenMode::kRead));
  EXPECT_EQ(fs->LastError(), kErrorAccessDenied);
  stdfs::create_directories(device.Fs("Folder"));
  EXPECT_FALSE(fs->Open(u"\\folder", OpenMode::kRead));
  EXPECT_EQ(fs->LastError(), kErrorAccessDenied);
}

TEST(FsLastError, IsKeptPerThread) {
  DeviceFolder device;
  DeviceFolder::MakeFile(device.Fs("a.wav"));
  auto fs = device.Open();
  // A null result pointer is accepted, both here and in the successful call below, when just the
  // outcome matters.
  EXPECT_FALSE(fs->GetAttributes(u"\\missing", nullptr));
  ErrorCode other = 0;
  // The success in this thread must not clear the error that the main thread has just received.
  // Joining at once means "other" is written before it is read.
  std::thread([&] {
    EXPECT_TRUE(fs->GetAttributes(u"\\a.wav", nullptr));
    other = fs->LastError();
  }).join();
  EXPECT_EQ(other, kErrorSuccess);
  EXPECT_EQ(fs->LastError(), kErrorFileNotFound);
}

}  // namespace
}  // namespace plx::fstest
