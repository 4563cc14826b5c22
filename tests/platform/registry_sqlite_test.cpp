/*
 * Checks a registry kept in a database file by making keys and values in a fresh temporary
 * directory and comparing the error codes and data that come back. CreateKey and OpenKey hand out
 * key numbers relative to a root or another key, and later calls take those numbers, so a test
 * obtains a key before it touches values. Most tests share a fixture that opens the file; the last
 * sets up its own, since an object store uses the same file. Opening the path a second time shows
 * that the data lies in the file and not in one Registry object.
 */
#include <gtest/gtest.h>

#include "platform/registry.h"
#include "platform/store.h"
#include "temp_dir.h"

namespace plx {
namespace {

// Members are initialised in the order declared, so dir must stay before path and path before
// registry. Destruction runs backwards, which releases the registry before its directory object
// goes.
struct Fixture {
  testing::TempDir dir;
  std::string path = dir / "registry.db";
  std::unique_ptr<Registry> registry = OpenRegistry(path, nullptr);

  // A failure is recorded without stopping the test, and the key returned is then 0 unless
  // CreateKey wrote something else.
  RegistryKey Create(RegistryKey root, const std::u16string& path) {
    RegistryKey key = 0;
    EXPECT_EQ(registry->CreateKey(root, path, &key), kErrorSuccess);
    return key;
  }
  // Indexes count up from 0 until EnumKey returns anything but success, so an error ends the list
  // just as its normal end does.
  std::vector<std::u16string> SubKeys(RegistryKey key) {
    std::vector<std::u16string> names;
    std::u16string name;
    for (std::uint32_t i = 0; registry->EnumKey(key, i, &name) == kErrorSuccess; ++i)
      names.push_back(name);
    return names;
  }
};

TEST(Registry, KeysAndValuesAreCaseInsensitiveAndKeepTheirCase) {
  Fixture f;
  ASSERT_TRUE(f.registry);
  bool created = false;
  RegistryKey key = 0;
  // One call makes the whole path, parents included, and the trailing backslash adds no further
  // key.
  ASSERT_EQ(f.registry->CreateKey(kRootLocalMachine, u"SOFTWARE\\Parlivox Audio\\ParlivoxPersPPC\\",
                                  &key, &created),
            kErrorSuccess);
  EXPECT_TRUE(created);
  EXPECT_EQ(f.registry->SetString(key, u"ExePath", u"C:\\Program Files\\PlxFileTransfer.exe"),
            kErrorSuccess);
  EXPECT_EQ(f.registry->SetDword(key, u"Maximized", 1), kErrorSuccess);

  RegistryKey again = 0;
  ASSERT_EQ(f.registry->CreateKey(kRootLocalMachine, u"software\\PARLIVOX AUDIO\\ParlivoxPersPPC",
                                  &again, &created),
            kErrorSuccess);
  // The flag still held true from the first call, so this also shows that CreateKey writes it when
  // the key already exists.
  EXPECT_FALSE(created);
  RegistryValue value;
  ASSERT_EQ(f.registry->QueryValue(again, u"EXEPATH", &value), kErrorSuccess);
  EXPECT_EQ(value.type, kRegString);
  EXPECT_EQ(value.AsString(), u"C:\\Program Files\\PlxFileTransfer.exe");
  ASSERT_EQ(f.registry->QueryValue(again, u"maximized", &value), kErrorSuccess);
  EXPECT_EQ(value.type, kRegDword);
  EXPECT_EQ(value.AsDword(), 1u);
  // Two spellings were used to create the path, yet one key is listed, under the spelling that
  // came first.
  EXPECT_EQ(f.SubKeys(kRootLocalMachine), std::vector<std::u16string>{u"SOFTWARE"});
  f.Create(kRootLocalMachine, u"\u00dcBERSICHT");
  RegistryKey folded = 0;
  EXPECT_EQ(f.registry->OpenKey(kRootLocalMachine, u"\u00fcbersicht", &folded), kErrorSuccess)
      << "case is folded beyond ASCII";

  // Opening through another connection sees the same, as another process would.
  auto other = OpenRegistry(f.path, nullptr);
  RegistryKey opened = 0;
  // A leading backslash is accepted, and the path is still taken relative to the root.
  ASSERT_EQ(
      other->OpenKey(kRootLocalMachine, u"\\Software\\Parlivox Audio\\ParlivoxPersPPC", &opened),
      kErrorSuccess);
  // A null value pointer asks just whether the value exists.
  EXPECT_EQ(other->QueryValue(opened, u"ExePath", nullptr), kErrorSuccess);
  EXPECT_EQ(other->OpenKey(kRootCurrentUser, u"Software\\Parlivox Audio", &opened),
            kErrorFileNotFound)
      << "each root has its own keys";
}

TEST(Registry, EnumeratesSubKeysByNameAndValuesInTheOrderSet) {
  Fixture f;
  RegistryKey parent = f.Create(kRootCurrentUser, u"Partners");
  // The names are created out of order, so a listing in creation order would start with zeta and
  // fail below.
  for (auto name : {u"zeta", u"Alpha", u"beta"}) f.Create(parent, name);
  EXPECT_EQ(f.SubKeys(parent), (std::vector<std::u16string>{u"Alpha", u"beta", u"zeta"}));

  f.registry->SetString(parent, u"Second", u"2");
  f.registry->SetString(parent, u"First", u"1");
  f.registry->SetString(parent, u"second", u"two");  // replaces, keeps its place
  std::vector<std::pair<std::u16string, std::u16string>> values;
  std::u16string name;
  RegistryValue value;
  for (std::uint32_t i = 0; f.registry->EnumValue(parent, i, &name, &value) == kErrorSuccess; ++i)
    values.emplace_back(name, value.AsString());
  // Setting "second" changed the data of "Second" but neither its spelling nor its position, so
  // two values remain, at indexes 0 and 1.
  EXPECT_EQ(values, (std::vector<std::pair<std::u16string, std::u16string>>{{u"Second", u"two"},
                                                                            {u"First", u"1"}}));
  EXPECT_EQ(f.registry->EnumValue(parent, 2, &name, &value), kErrorNoMoreItems);
}

TEST(Registry, DeletesValuesKeysAndTrees) {
  Fixture f;
  RegistryKey clsid = f.Create(kRootClassesRoot, u"CLSID\\{85DC88D4}");
  f.Create(clsid, u"InprocServer32");
  // The empty name is a value of its own: it can be set, deleted once, and is then not found.
  f.registry->SetString(clsid, u"", u"default value");
  EXPECT_EQ(f.registry->DeleteValue(clsid, u""), kErrorSuccess);
  EXPECT_EQ(f.registry->DeleteValue(clsid, u""), kErrorFileNotFound);

  EXPECT_EQ(f.registry->DeleteKey(kRootClassesRoot, u"CLSID\\{85DC88D4}"), kErrorAccessDenied)
      << "a key with sub-keys stays";
  EXPECT_EQ(f.registry->DeleteKey(clsid, u"InprocServer32"), kErrorSuccess);
  // This succeeds now that InprocServer32 is gone, and the lower-case path finds the key made in
  // upper case.
  EXPECT_EQ(f.registry->DeleteKey(kRootClassesRoot, u"CLSID\\{85dc88d4}"), kErrorSuccess);
  // The number in clsid outlives its key, and using it reports a deleted key rather than a missing
  // file.
  EXPECT_EQ(f.registry->SetString(clsid, u"x", u"y"), kErrorKeyDeleted);

  RegistryKey tree = f.Create(kRootLocalMachine, u"A\\B\\C");
  f.registry->SetDword(tree, u"n", 5);
  EXPECT_EQ(f.registry->DeleteTree(kRootLocalMachine, u"A"), kErrorSuccess);
  RegistryKey gone = 0;
  EXPECT_EQ(f.registry->OpenKey(kRootLocalMachine, u"A", &gone), kErrorFileNotFound);
  // tree refers to C, two levels below the deleted A, so the deletion has to reach every level for
  // this answer.
  EXPECT_EQ(f.registry->QueryValue(tree, u"n", nullptr), kErrorKeyDeleted);
  // An empty path names the root itself.
  EXPECT_EQ(f.registry->DeleteTree(kRootLocalMachine, u""), kErrorAccessDenied)
      << "a root is never deleted";
  EXPECT_EQ(f.registry->DeleteKey(kRootLocalMachine, u"Missing"), kErrorFileNotFound);
}

TEST(Registry, FixedLengthStringsReadUpToTheirFirstZero) {
  Fixture f;
  RegistryKey key = f.Create(kRootLocalMachine, u"Settings");
  f.registry->SetValue(key, u"Path", RegistryValue::String(u"C:\\Recordings", 300));
  RegistryValue value;
  ASSERT_EQ(f.registry->QueryValue(key, u"Path", &value), kErrorSuccess);
  // The length 300 counts UTF-16 units, so the data takes 300 * 2 = 600 bytes although the text
  // has 13 characters. AsString stops at the first zero and drops the padding.
  EXPECT_EQ(value.data.size(), 600u);
  EXPECT_EQ(value.AsString(), u"C:\\Recordings");
}

TEST(Registry, KeepsItsKeysBesideTheObjectStoreInOneFile) {
  testing::TempDir dir;
  std::string path = dir / "objectstore.db";
  auto store = OpenObjectStore(path, nullptr, nullptr);
  auto registry = OpenRegistry(path, nullptr);
  ASSERT_TRUE(store && registry);
  RegistryKey key = 0;
  ASSERT_EQ(registry->CreateKey(kRootLocalMachine, u"ControlPanel\\BackLight", &key),
            kErrorSuccess);
  EXPECT_EQ(registry->SetDword(key, u"BatteryTimeout", 30), kErrorSuccess);
  // The store writes to the file while the registry has it open too.
  EXPECT_EQ(store->CreateDatabase(u"ButtonSetup", 0, {}, nullptr), kErrorSuccess);
  // Released before the reopening, since a plain assignment would open the new registry while the
  // old one still existed. The store stays open throughout.
  registry.reset();
  registry = OpenRegistry(path, nullptr);
  RegistryValue value;
  ASSERT_EQ(registry->OpenKey(kRootLocalMachine, u"ControlPanel\\BackLight", &key), kErrorSuccess);
  ASSERT_EQ(registry->QueryValue(key, u"BatteryTimeout", &value), kErrorSuccess);
  EXPECT_EQ(value.AsDword(), 30u);
}

}  // namespace
}  // namespace plx
