// Where the recorder keeps its recordings: internal memory or the storage card, and the
// folder tree "Parlivox Pers" with its default recording folder "Record" in either.
#pragma once

#include <cstdint>
#include <string>

namespace plx {

// The type of PreferencesRecord::memoryLocation; the value is the item of the storage box.
enum class StorageLocation : std::int32_t {
  InternalMemory = 0,
  StorageCard = 1,
};

inline constexpr char16_t kRootFolderName[] = u"Parlivox Pers";
inline constexpr char16_t kDefaultFolderName[] = u"Record";
// The storage box's items, in item order.
inline constexpr char16_t kInternalMemoryItem[] = u"Int Mem";
inline constexpr char16_t kStorageCardItem[] = u"SDCard";

// The folder that holds the root folder: "\" for internal memory, "\" + card + "\" for the
// card.
std::u16string VolumeFolder(StorageLocation location, const std::u16string& cardName);
// "\Parlivox Pers\" or "\" + card + "\Parlivox Pers\".
std::u16string RootFolder(StorageLocation location, const std::u16string& cardName);
// The root folder + "Record\".
std::u16string DefaultRecordingFolder(StorageLocation location, const std::u16string& cardName);

// The path without its trailing backslashes.
std::u16string WithoutTrailingBackslashes(const std::u16string& path);
// The last component of a folder path ("Meetings" for "\Parlivox Pers\Meetings\").
std::u16string LastPathComponent(const std::u16string& path);

}  // namespace plx
