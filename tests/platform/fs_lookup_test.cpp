// Finding entries: case-insensitive lookups, case-preserving creation, and the paths that
// must never reach outside the device's file system.
#include <gtest/gtest.h>

#include "fs_fixture.h"

namespace plx::fstest {
namespace {

// Lays out files on the host and then reaches for them by handheld paths, checking the result, the
// error code and the name that is stored. Lookups go component by component and ignore case, which
// the tests follow from plain reads through creation to links, forbidden characters and host names
// that have no handheld form. Failures are judged by LastError() right after the call, since a
// later call may replace it.
TEST(FsLookup, FindsStoredNamesIgnoringCase) {
  DeviceFolder device;
  DeviceFolder::MakeFile(device.Fs("Parlivox Pers/Record/a.wav"), "recording");
  DeviceFolder::MakeFile(device.Fs("Réunion/Été.wav"), "summer");
  auto fs = device.Open();
  struct Case {
    const char* path;
    const char* content;
    // The spelling on the host's disk, which GetAttributes must report whatever case the path
    // used.
    const char* storedName;
  } cases[] = {
      {"\\Parlivox Pers\\Record\\a.wav", "recording", "a.wav"},
      {"\\parlivox pers\\RECORD\\A.WAV", "recording", "a.wav"},
      {"\\PARLIVOX PERS\\record\\a.WAV", "recording", "a.wav"},
      {"\\Parlivox Pers\\\\Record\\a.wav", "recording", "a.wav"},  // empty component
      {"\\RÉUNION\\été.WAV", "summer", "Été.wav"},                 // beyond ASCII
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ReadAll(*fs, W(c.path)), c.content);
    FindData data;
    ASSERT_TRUE(fs->GetAttributes(W(c.path), &data));
    EXPECT_EQ(N(data.name), c.storedName);
  }
  FindData folder;
  ASSERT_TRUE(fs->GetAttributes(u"\\parlivox pers\\record\\", &folder));  // a folder path
  EXPECT_EQ(folder.name, u"Record");
  // The error depends on which component fails: a missing last one gives kErrorFileNotFound, while
  // a missing folder or a file standing in a folder's place gives kErrorPathNotFound.
  EXPECT_FALSE(fs->GetAttributes(u"\\Parlivox Pers\\Record\\b.wav", nullptr));
  EXPECT_EQ(fs->LastError(), kErrorFileNotFound);
  EXPECT_FALSE(fs->GetAttributes(u"\\Parlivox Pers\\Missing\\a.wav", nullptr));
  EXPECT_EQ(fs->LastError(), kErrorPathNotFound);
  EXPECT_FALSE(fs->GetAttributes(u"\\Parlivox Pers\\Record\\a.wav\\x", nullptr));
  EXPECT_EQ(fs->LastError(), kErrorPathNotFound);  // a file on the way
}

// Needs a host file system that tells case apart, or the two files would be one. A.WAV equals
// neither stored name, so the choice falls to the listing order, where A.wav comes first.
TEST(FsLookup, ExactNameWinsOverCaseVariants) {
  DeviceFolder device;
  DeviceFolder::MakeFile(device.Fs("a.wav"), "lower");
  DeviceFolder::MakeFile(device.Fs("A.wav"), "upper");
  auto fs = device.Open();
  EXPECT_EQ(ReadAll(*fs, u"\\a.wav"), "lower");
  EXPECT_EQ(ReadAll(*fs, u"\\A.wav"), "upper");
  // No exact match: the first in Find order.
  EXPECT_EQ(ReadAll(*fs, u"\\A.WAV"), "upper");
}

TEST(FsLookup, CreatesNamesAsGivenAndFindsThemInAnyCase) {
  DeviceFolder device;
  auto fs = device.Open();
  ASSERT_TRUE(fs->CreateDirectory(u"\\New Folder"));
  // The folder exists, so its other spelling must lead to the stored one. The last component is
  // new and keeps the case given here.
  auto stream = fs->Open(u"\\new FOLDER\\MiXeD.wav", OpenMode::kCreateNew);
  ASSERT_TRUE(stream);
  EXPECT_EQ(stream->Write("12345", 5), 5u);
  // Destroys the stream before the file is looked at on the host and opened again.
  stream.reset();
  EXPECT_TRUE(stdfs::exists(device.Fs("New Folder/MiXeD.wav")));

  EXPECT_FALSE(fs->Open(u"\\New Folder\\mixed.WAV", OpenMode::kCreateNew));
  // An existing file gives kErrorFileExists, whereas an existing folder gives kErrorAlreadyExists
  // below.
  EXPECT_EQ(fs->LastError(), kErrorFileExists);
  EXPECT_FALSE(fs->CreateDirectory(u"\\NEW folder"));
  EXPECT_EQ(fs->LastError(), kErrorAlreadyExists);

  // Truncating through another case keeps the stored name and makes no second file.
  stream = fs->Open(u"\\NEW FOLDER\\MIXED.WAV", OpenMode::kCreateAlways);
  ASSERT_TRUE(stream);
  // Five bytes were written before, so 0 shows that the existing file was truncated.
  EXPECT_EQ(stream->Size(), 0);
  stream.reset();
  EXPECT_EQ(Names(fs->Find(u"\\New Folder\\*")), std::vector<std::string>{"MiXeD.wav"});
}

TEST(FsLookup, RefusesPathsThatLeadOutside) {
  testing::TempDir outside;
  DeviceFolder::MakeFile(outside / "secret.txt", "secret");
  // The outside folder is also declared as a card. Its file may be reached as a card's content,
  // yet not through a link that leads to the same place.
  DeviceFolder device(
      "[card SD Card]\nfolder = cards/sd\n"
      "[card Open Card]\nfolder = " +
      outside.path() + "\n");
  DeviceFolder::MakeFile(device.Fs("Parlivox Pers/Record/a.wav"), "inside");
  DeviceFolder::MakeFile(device.At("cards/sd/b.wav"), "card");
  // The targets of these links exist on the host, so a refusal cannot be put down to a missing
  // file.
  stdfs::create_directory_symlink("/etc", device.Fs("etc link"));
  stdfs::create_symlink("/etc/passwd", device.Fs("passwd link"));
  stdfs::create_directory_symlink(outside.path(), device.Fs("out"));
  stdfs::create_directory_symlink(device.At("cards/sd"), device.Fs("to card"));
  // The target would lie inside fs/ but does not exist. Following the link in a creating mode
  // could make a file there under another name, so the link itself is refused.
  stdfs::create_symlink(device.Fs("nowhere"), device.Fs("dangling"));
  stdfs::create_directory_symlink(outside.path(), device.At("cards/sd/out"));
  // The relative target is resolved from the link's own folder, fs/, and stays inside it. This is
  // the link that remains usable.
  stdfs::create_directory_symlink("Parlivox Pers/Record", device.Fs("inside link"));
  auto fs = device.Open();

  // Dot components and links that lead out give kErrorAccessDenied. Paths that are malformed as
  // text, by a missing leading backslash or a forbidden character, give kErrorInvalidName.
  struct Case {
    const char* path;
    ErrorCode error;
  } refused[] = {
      {"\\..\\device.ini", kErrorAccessDenied},
      {"\\Parlivox Pers\\..\\..\\device.ini", kErrorAccessDenied},
      {"\\Parlivox Pers\\Record\\..\\a.wav", kErrorAccessDenied},  // never resolved, even inside
      {"\\.\\Parlivox Pers\\Record\\a.wav", kErrorAccessDenied},
      {"\\etc link\\passwd", kErrorAccessDenied},
      {"\\ETC LINK\\hostname", kErrorAccessDenied},
      {"\\passwd link", kErrorAccessDenied},
      {"\\out\\secret.txt", kErrorAccessDenied},
      {"\\out\\new.txt", kErrorAccessDenied},
      {"\\to card\\b.wav", kErrorAccessDenied},  // inside the device, outside fs/
      {"\\dangling", kErrorAccessDenied},
      {"\\SD Card\\out\\secret.txt", kErrorAccessDenied},
      {"\\SD Card\\out\\new.txt", kErrorAccessDenied},
      {"\\SD Card\\..\\..\\device.ini", kErrorAccessDenied},
      {"Parlivox Pers\\Record\\a.wav", kErrorInvalidName},  // not absolute
      {"\\Parlivox Pers/Record/a.wav", kErrorInvalidName},
      {"\\a:b", kErrorInvalidName},
      {"\\a*b", kErrorInvalidName},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.path);
    std::u16string path = W(c.path);
    // Creating modes are tried besides the reading ones, because a check made on existing files
    // alone could let a new file through, as with \out\new.txt.
    for (OpenMode mode :
         {OpenMode::kRead, OpenMode::kReadWrite, OpenMode::kCreateAlways, OpenMode::kOpenAlways}) {
      EXPECT_FALSE(fs->Open(path, mode));
      EXPECT_EQ(fs->LastError(), c.error);
    }
    EXPECT_FALSE(fs->GetAttributes(path, nullptr));
    EXPECT_EQ(fs->LastError(), c.error);
    EXPECT_FALSE(fs->DeleteFile(path));
    EXPECT_EQ(fs->LastError(), c.error);
    EXPECT_FALSE(fs->CreateDirectory(path));
    EXPECT_EQ(fs->LastError(), c.error);
    // The source exists and is valid, so the refusal must come from the destination. The file is
    // read again after the loop to show it has not moved.
    EXPECT_FALSE(fs->Move(u"\\Parlivox Pers\\Record\\a.wav", path));
    EXPECT_EQ(fs->LastError(), c.error);
    // HostPath() reports a refusal as an empty string.
    EXPECT_EQ(fs->HostPath(path), "");
  }
  // Nothing was made or lost outside, nothing moved away from inside.
  EXPECT_EQ(Names(fs->Find(u"\\Open Card\\*")), (std::vector<std::string>{"secret.txt"}));
  // Compares the content as well as the name, since kCreateAlways through a link would leave the
  // file in place but empty.
  EXPECT_EQ(DeviceFolder::ReadHost(outside / "secret.txt"), "secret");
  EXPECT_EQ(ReadAll(*fs, u"\\Parlivox Pers\\Record\\a.wav"), "inside");

  // Listings leave out the links that lead out and keep the one inside.
  EXPECT_EQ(Names(fs->Find(u"\\*")),
            (std::vector<std::string>{"inside link", "Parlivox Pers", "SD Card", "Open Card"}));
  EXPECT_EQ(Names(fs->Find(u"\\SD Card\\*")), std::vector<std::string>{"b.wav"});
  // An empty list could also mean an empty folder, so the error code is what shows the refusal.
  EXPECT_TRUE(fs->Find(u"\\etc link\\*").empty());
  EXPECT_EQ(fs->LastError(), kErrorAccessDenied);
  EXPECT_EQ(ReadAll(*fs, u"\\inside link\\A.WAV"), "inside");
}

TEST(FsLookup, RefusesNamesTheHandheldForbids) {
  DeviceFolder device;
  DeviceFolder::MakeFile(device.Fs("a.wav"));
  auto fs = device.Open();
  std::vector<std::u16string> names;
  // Eight printable characters and two control characters. The backslash is left out because it
  // separates components and would make a different path.
  for (char16_t c : std::u16string(u"/:*?\"<>|\x01\x1f"))
    names.push_back(u"bad" + std::u16string(1, c) + u"name");
  // Refused for its length of 256 alone, as the letter x is otherwise allowed.
  names.push_back(std::u16string(256, u'x'));
  for (const std::u16string& name : names) {
    SCOPED_TRACE(N(name));
    std::u16string path = u"\\" + name;
    EXPECT_FALSE(fs->CreateDirectory(path));
    EXPECT_EQ(fs->LastError(), kErrorInvalidName);
    EXPECT_FALSE(fs->Open(path, OpenMode::kCreateNew));
    EXPECT_EQ(fs->LastError(), kErrorInvalidName);
    // a.wav exists, so the new name is the reason for the failure.
    EXPECT_FALSE(fs->Move(u"\\a.wav", path));
    EXPECT_EQ(fs->LastError(), kErrorInvalidName);
  }
  // A refused name must leave nothing behind, and the failed moves must leave a.wav where it was.
  EXPECT_EQ(Names(fs->Find(u"\\*")), std::vector<std::string>{"a.wav"});
}

TEST(FsLookup, HidesHostNamesTheHandheldCannotHold) {
  DeviceFolder device;
  DeviceFolder::MakeFile(device.Fs("good.wav"));
  // Linux allows a backslash in a file name, but as a handheld path this would read as a folder
  // and a file.
  DeviceFolder::MakeFile(device.Fs("back\\slash.wav"));
  DeviceFolder::MakeFile(device.Fs("colon:.wav"));
  // The byte 0xFF does not occur in valid UTF-8, so this name cannot be converted to UTF-16.
  DeviceFolder::MakeFile(device.Fs("bad\xff.wav"));
  auto fs = device.Open();
  // Names that cannot be shown are skipped one by one, and the listing still returns the rest.
  EXPECT_EQ(Names(fs->Find(u"\\*")), std::vector<std::string>{"good.wav"});
}

}  // namespace
}  // namespace plx::fstest
