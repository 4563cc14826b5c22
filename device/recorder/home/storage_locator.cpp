/*
 * Finds the storage card among the card roots the file system reports, and wraps the file
 * operations on its folders. On platforms before version 5 a search first reloads the built-in
 * folder names from the registry, then passes over roots that carry one of them. That list stays
 * in the object until the next search, while the file operations keep no state and go straight to
 * the platform.
 */
#include "recorder/home/storage_locator.h"

#include "platform/fs.h"
#include "platform/registry.h"
#include "platform/system.h"
#include "platform/text.h"

namespace plx {
namespace {

constexpr char16_t kBuiltinKey[] = u"\\Drivers\\Builtin";
constexpr char16_t kFolderNameValue[] = u"FolderName";
// A value is read into a buffer of 0x208 bytes: at most 259 characters and the zero.
constexpr std::size_t kMaxFolderNameChars = 0x208 / 2 - 1;

// Adds the backslash only where it is missing, so "\A" and "\A\" both give "\A\*.*".
std::u16string FolderPattern(const std::u16string& folder) {
  std::u16string pattern = folder;
  if (pattern.empty() || pattern.back() != u'\\') pattern += u'\\';
  return pattern + u"*.*";
}

// "SD Card" for the mount point "\SD Card".
std::u16string CardName(const std::u16string& root) {
  std::size_t start = root.find_first_not_of(u'\\');
  return start == std::u16string::npos ? std::u16string() : root.substr(start);
}

}  // namespace

StorageLocator::StorageLocator(const Platform& platform) : platform_(platform) {}

std::u16string StorageLocator::FindStorageCard() {
  bool oldPlatform = platform_.info->platformMajorVersion < 5;
  // Cleared on newer platforms too, so names from an earlier search never linger.
  builtinFolders_.clear();
  if (oldPlatform) ReadBuiltinFolders();
  for (const std::u16string& root : platform_.fs->CardRoots()) {
    std::u16string name = CardName(root);
    if (!oldPlatform && !name.empty()) return name;
    if (!IsBuiltinFolder(name)) return name;
  }
  return {};
}

void StorageLocator::ReadBuiltinFolders() {
  Registry* registry = &platform_.registry.get();
  RegistryKey builtin = 0;
  // Without the key the list stays empty, and no root is then taken for built-in storage.
  if (registry->OpenKey(kRootLocalMachine, kBuiltinKey, &builtin) != kErrorSuccess) return;
  std::u16string subKeyName;
  for (std::uint32_t i = 0; registry->EnumKey(builtin, i, &subKeyName) == kErrorSuccess; ++i) {
    RegistryKey subKey = 0;
    // A sub-key that cannot be opened is skipped and the enumeration goes on; one without the
    // value adds no name but is still closed below.
    if (registry->OpenKey(builtin, subKeyName, &subKey) != kErrorSuccess) continue;
    RegistryValue value;
    if (registry->QueryValue(subKey, kFolderNameValue, &value) == kErrorSuccess)
      builtinFolders_.push_back(value.AsString().substr(0, kMaxFolderNameChars));
    registry->CloseKey(subKey);
  }
  registry->CloseKey(builtin);
}

bool StorageLocator::IsBuiltinFolder(const std::u16string& name) const {
  for (const std::u16string& builtin : builtinFolders_)
    if (EqualIgnoringCase(name, builtin)) return true;
  return false;
}

bool StorageLocator::IsDirectory(const std::u16string& path) {
  FindData data;
  // A failed attribute query gives false here and in IsFile as well, so for a missing path both
  // are false and neither can stand for the other's opposite.
  return platform_.fs->GetAttributes(path, &data) && (data.attributes & kAttributeDirectory);
}

bool StorageLocator::IsFile(const std::u16string& path) {
  FindData data;
  return platform_.fs->GetAttributes(path, &data) && !(data.attributes & kAttributeDirectory);
}

bool StorageLocator::IsFolderEmpty(const std::u16string& folder) {
  return platform_.fs->Find(FolderPattern(folder)).empty();
}

bool StorageLocator::CreateFolder(const std::u16string& path) {
  return platform_.fs->CreateDirectory(path);
}

bool StorageLocator::RemoveFolder(const std::u16string& path) {
  return platform_.fs->RemoveDirectory(path);
}

bool StorageLocator::DeleteRecording(const std::u16string& path) {
  return platform_.fs->DeleteFile(path);
}

void StorageLocator::DeleteAllRecordings(const std::u16string& folder) {
  std::u16string base = folder;
  if (base.empty() || base.back() != u'\\') base += u'\\';
  for (const FindData& entry : platform_.fs->Find(base + u"*.*")) {
    // Either attribute bit is enough to spare the entry.
    if (entry.attributes & (kAttributeDirectory | kAttributeReadOnly)) continue;
    std::u16string upper = UpperCase(entry.name);
    // The length test must come first: for a shorter name size() - 4 would wrap around and compare
    // would throw. "a.wav" has 5 characters, so its upper-case form is compared from position 1.
    if (upper.size() >= 4 && upper.compare(upper.size() - 4, 4, u".WAV") == 0)
      platform_.fs->DeleteFile(base + entry.name);
  }
}

}  // namespace plx
