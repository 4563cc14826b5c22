// Registry keys and values, for the handheld (kept in the device's objectstore.db) and for
// the desktop (registry.db of a desktop folder).
//
// Keys lie below the roots kRootClassesRoot, kRootCurrentUser and kRootLocalMachine; a
// sub-key path separates its names with backslashes (leading and trailing ones are
// ignored, so "\Drivers\Builtin" and "Drivers\Builtin\" name the same key). Key and value
// names compare case-insensitively and keep the case they were created with; the empty
// value name is the key's default value. Every call returns an ErrorCode (errors.h) and is
// safe from any thread; several processes may use one file at once.
//
// Sub-keys enumerate in the order of their names (case-insensitive), values in the order
// they were first set. DeleteKey refuses a key that has sub-keys (kErrorAccessDenied);
// DeleteTree removes a key with everything below it. A handle whose key was deleted
// fails with kErrorKeyDeleted.
//
// Inner format (SQLite, WAL): registry_keys (id, parent, name, folded name; unique per
// parent) and registry_values (key, name, folded name, type, data as stored bytes).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/errors.h"

namespace plx {

using RegistryKey = std::uintptr_t;
inline constexpr RegistryKey kRootClassesRoot = 0x80000000;
inline constexpr RegistryKey kRootCurrentUser = 0x80000001;
inline constexpr RegistryKey kRootLocalMachine = 0x80000002;

// Value types.
inline constexpr std::uint32_t kRegString = 1;  // UTF-16LE text with a terminating zero
inline constexpr std::uint32_t kRegBinary = 3;
inline constexpr std::uint32_t kRegDword = 4;  // 32-bit little-endian

struct RegistryValue {
  std::uint32_t type = kRegBinary;
  std::vector<std::uint8_t> data;  // as stored

  // Text, stored with its terminating zero and, when minChars is larger, zeros up to
  // minChars characters (for writers that store a fixed data length).
  static RegistryValue String(const std::u16string& text, std::size_t minChars = 0);
  static RegistryValue Dword(std::uint32_t value);
  // The text up to its first zero (any type is read as UTF-16LE).
  std::u16string AsString() const;
  // The first four bytes as a number; 0 when there are fewer.
  std::uint32_t AsDword() const;
  bool operator==(const RegistryValue& other) const = default;
};

class Registry {
 public:
  virtual ~Registry() = default;

  // Opens parent\subKey, creating every missing key on the way (*created tells whether the
  // last one was new). An empty subKey opens parent again.
  virtual ErrorCode CreateKey(RegistryKey parent, const std::u16string& subKey, RegistryKey* key,
                              bool* created = nullptr) = 0;
  // kErrorFileNotFound when the key does not exist.
  virtual ErrorCode OpenKey(RegistryKey parent, const std::u16string& subKey, RegistryKey* key) = 0;
  // Roots need no closing; closing one is a success.
  virtual ErrorCode CloseKey(RegistryKey key) = 0;

  virtual ErrorCode SetValue(RegistryKey key, const std::u16string& name,
                             const RegistryValue& value) = 0;
  // kErrorFileNotFound when the value does not exist.
  virtual ErrorCode QueryValue(RegistryKey key, const std::u16string& name,
                               RegistryValue* value) = 0;
  // The index-th sub-key name; kErrorNoMoreItems past the last.
  virtual ErrorCode EnumKey(RegistryKey key, std::uint32_t index, std::u16string* name) = 0;
  // The index-th value; kErrorNoMoreItems past the last.
  virtual ErrorCode EnumValue(RegistryKey key, std::uint32_t index, std::u16string* name,
                              RegistryValue* value) = 0;
  virtual ErrorCode DeleteValue(RegistryKey key, const std::u16string& name) = 0;
  // Deletes parent\subKey, which must have no sub-keys; its values go with it.
  virtual ErrorCode DeleteKey(RegistryKey parent, const std::u16string& subKey) = 0;
  virtual ErrorCode DeleteTree(RegistryKey parent, const std::u16string& subKey) = 0;

  // Shorthands over SetValue and QueryValue.
  ErrorCode SetString(RegistryKey key, const std::u16string& name, const std::u16string& text) {
    return SetValue(key, name, RegistryValue::String(text));
  }
  ErrorCode SetDword(RegistryKey key, const std::u16string& name, std::uint32_t number) {
    return SetValue(key, name, RegistryValue::Dword(number));
  }
};

// Opens (creating when missing) the registry kept in the SQLite file dbPath: the device's
// objectstore.db or a desktop's registry.db. A damaged file is moved aside as
// OpenObjectStore (store.h) does, and *recovered says so. Null with *error when the file
// cannot be had.
std::unique_ptr<Registry> OpenRegistry(const std::string& dbPath, std::string* recovered,
                                       std::string* error = nullptr);

}  // namespace plx
