// Puts an empty in-memory registry in place of the process's registry store for
// the life of the guard, and puts the previous store back afterwards, so a test
// never reads or writes the user's real registry files.
//
//   ScopedRegistry registry;
//   registry.Store().SetReadOnly(TRegistryRoot::HKEY_LOCAL_MACHINE, false);  // play the installer
#pragma once

#include <memory>
#include <utility>

#include "platform/os/Registry.h"

namespace qvx::test {

class ScopedRegistry {
public:
  ScopedRegistry() : FStore(std::make_shared<TMemoryRegistryStore>()), FPrevious(SetRegistryStore(FStore)) {}
  ~ScopedRegistry() { SetRegistryStore(std::move(FPrevious)); }
  ScopedRegistry(const ScopedRegistry&) = delete;
  ScopedRegistry& operator=(const ScopedRegistry&) = delete;

  TMemoryRegistryStore& Store() const { return *FStore; }

private:
  std::shared_ptr<TMemoryRegistryStore> FStore;
  std::shared_ptr<IRegistryStore> FPrevious;
};

}  // namespace qvx::test
