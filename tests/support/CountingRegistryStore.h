// The memory registry store, counting the changes it is asked for: a test of a
// writer that should change the store once (a key file written once) counts them.
#pragma once

#include <string>

#include "platform/os/Registry.h"

namespace qvx::test {

class CountingRegistryStore : public TMemoryRegistryStore {
public:
  int Changes = 0;
  bool CreateKey(TRegistryRoot root, const std::string& path) override {
    if (!KeyExists(root, path)) ++Changes;
    return TMemoryRegistryStore::CreateKey(root, path);
  }
  bool DeleteKey(TRegistryRoot root, const std::string& path) override {
    ++Changes;
    return TMemoryRegistryStore::DeleteKey(root, path);
  }
  bool WriteValue(TRegistryRoot root, const std::string& path, const std::string& name,
                  const TRegistryValue& value) override {
    ++Changes;
    return TMemoryRegistryStore::WriteValue(root, path, name, value);
  }
  bool DeleteValue(TRegistryRoot root, const std::string& path, const std::string& name) override {
    ++Changes;
    return TMemoryRegistryStore::DeleteValue(root, path, name);
  }
  bool ReplaceKey(TRegistryRoot root, const std::string& path, const TRegistryValueList& values) override {
    ++Changes;
    return TMemoryRegistryStore::ReplaceKey(root, path, values);
  }
  bool WriteValues(TRegistryRoot root, const std::string& path, const TRegistryValueList& values) override {
    ++Changes;
    return TMemoryRegistryStore::WriteValues(root, path, values);
  }
};

}  // namespace qvx::test
