// Empties the registry of feature data loader classes for a test and gives it
// back its classes, in their order, afterwards: for tests of an empty registry
// and of registrations of their own.
//
//   ScopedFeatureLoaderRegistry registry;  // empty now
//   TNDMFeatureDataLoaderRegistry::RegisterFeatureLoaderClass(&TWellDataLoader::StaticClassType());
#pragma once

#include <vector>

#include "project/manager/NDMFeatureDataLoaderRegistry.h"

namespace qvx::test {

class ScopedFeatureLoaderRegistry {
public:
  ScopedFeatureLoaderRegistry() : FSaved(TNDMFeatureDataLoaderRegistry::RegisteredClasses()) {
    TNDMFeatureDataLoaderRegistry::Clear();
  }
  ~ScopedFeatureLoaderRegistry() {
    TNDMFeatureDataLoaderRegistry::Clear();
    for (const TNDMFeatureDataLoaderClassRef loaderClass : FSaved)
      TNDMFeatureDataLoaderRegistry::RegisterFeatureLoaderClass(loaderClass);
  }
  ScopedFeatureLoaderRegistry(const ScopedFeatureLoaderRegistry&) = delete;
  ScopedFeatureLoaderRegistry& operator=(const ScopedFeatureLoaderRegistry&) = delete;

private:
  std::vector<TNDMFeatureDataLoaderClassRef> FSaved;
};

}  // namespace qvx::test
