// A Registry that passes every call to another one. A test subclasses it and overrides
// the calls it wants to fail (a key that cannot be deleted, a value that cannot be read).
#pragma once

#include "platform/registry.h"

namespace plx::testing {

// Relays registry calls one to one, so that a subclass can replace single ones and keep the
// target's behaviour for the rest. Keys and error codes pass through as they are, and no state is
// held besides the target pointer, so changes made directly on the target show here at once.
class ForwardingRegistry : public Registry {
 public:
  explicit ForwardingRegistry(Registry* target) : target_(target) {}

  ErrorCode CreateKey(RegistryKey parent, const std::u16string& subKey, RegistryKey* key,
                      bool* created) override {
    return target_->CreateKey(parent, subKey, key, created);
  }
  ErrorCode OpenKey(RegistryKey parent, const std::u16string& subKey, RegistryKey* key) override {
    return target_->OpenKey(parent, subKey, key);
  }
  ErrorCode CloseKey(RegistryKey key) override { return target_->CloseKey(key); }
  ErrorCode SetValue(RegistryKey key, const std::u16string& name,
                     const RegistryValue& value) override {
    return target_->SetValue(key, name, value);
  }
  ErrorCode QueryValue(RegistryKey key, const std::u16string& name, RegistryValue* value) override {
    return target_->QueryValue(key, name, value);
  }
  ErrorCode EnumKey(RegistryKey key, std::uint32_t index, std::u16string* name) override {
    return target_->EnumKey(key, index, name);
  }
  ErrorCode EnumValue(RegistryKey key, std::uint32_t index, std::u16string* name,
                      RegistryValue* value) override {
    return target_->EnumValue(key, index, name, value);
  }
  ErrorCode DeleteValue(RegistryKey key, const std::u16string& name) override {
    return target_->DeleteValue(key, name);
  }
  ErrorCode DeleteKey(RegistryKey parent, const std::u16string& subKey) override {
    return target_->DeleteKey(parent, subKey);
  }
  // Forwarded as one call: a subclass that overrides only DeleteKey does not affect it, so a test
  // that wants tree deletion to fail overrides this one too.
  ErrorCode DeleteTree(RegistryKey parent, const std::u16string& subKey) override {
    return target_->DeleteTree(parent, subKey);
  }

 protected:
  // For overrides that fail some keys or values and pass on the others.
  Registry* target() const { return target_; }

 private:
  // Borrowed: it is never deleted here and has to outlive this object.
  Registry* target_;
};

}  // namespace plx::testing
