// The registry of registry.h on one SQLite file.
#pragma once

#include <sqlite3.h>

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/registry.h"

namespace plx {
namespace sqlite {
class BusyWait;
}

class SqliteRegistry : public Registry {
 public:
  // Takes over db, a connection opened by sqlite::OpenFile with kSchema and wait.
  SqliteRegistry(sqlite3* db, std::unique_ptr<sqlite::BusyWait> wait);
  ~SqliteRegistry() override;

  static const char* const kSchema;

  ErrorCode CreateKey(RegistryKey parent, const std::u16string& subKey, RegistryKey* key,
                      bool* created) override;
  ErrorCode OpenKey(RegistryKey parent, const std::u16string& subKey, RegistryKey* key) override;
  ErrorCode CloseKey(RegistryKey key) override;
  ErrorCode SetValue(RegistryKey key, const std::u16string& name,
                     const RegistryValue& value) override;
  ErrorCode QueryValue(RegistryKey key, const std::u16string& name, RegistryValue* value) override;
  ErrorCode EnumKey(RegistryKey key, std::uint32_t index, std::u16string* name) override;
  ErrorCode EnumValue(RegistryKey key, std::uint32_t index, std::u16string* name,
                      RegistryValue* value) override;
  ErrorCode DeleteValue(RegistryKey key, const std::u16string& name) override;
  ErrorCode DeleteKey(RegistryKey parent, const std::u16string& subKey) override;
  ErrorCode DeleteTree(RegistryKey parent, const std::u16string& subKey) override;

 private:
  // Under mutex_: the row of an open key or root; kErrorKeyDeleted when it is gone.
  ErrorCode KeyRow(RegistryKey key, std::int64_t* row);
  // Walks subKey from row; kErrorFileNotFound when a part is missing.
  ErrorCode Walk(std::int64_t row, const std::u16string& subKey, std::int64_t* found);
  ErrorCode Delete(RegistryKey parent, const std::u16string& subKey, bool tree);
  RegistryKey NewHandle(std::int64_t row);

  std::unique_ptr<sqlite::BusyWait> wait_;
  sqlite3* db_;
  std::mutex mutex_;
  std::map<RegistryKey, std::int64_t> handles_;
  RegistryKey nextHandle_ = 1;
};

}  // namespace plx
