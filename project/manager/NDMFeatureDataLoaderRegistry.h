// Which feature data loader class loads which structure type of a phase
// (TNDMFeatureDataLoaderRegistry), and the factory that makes the loader of one
// structure type for one phase load (TNDMFeatureDataLoaderFactory).
//
// The registry keeps class references in registration order, without
// duplicates; a lookup asks them in that order and takes the first that
// supports the structure type. The project manager's start fills it with the
// eleven loader classes (RegisterNDMFeatureLoaderClasses); from then on it is
// only read, from any thread, without a lock.
#pragma once

#include <memory>
#include <vector>

#include "project/manager/NDMFeatureDataLoader.h"

namespace qvx {

class TNDMFeatureDataLoaderRegistry {
public:
  TNDMFeatureDataLoaderRegistry() = delete;

  // Appends the class; Exception "Could not register the same NDM feature
  // loader class twice: %s" (the class name) when it is registered already,
  // which leaves the list as it was.
  static void RegisterFeatureLoaderClass(TNDMFeatureDataLoaderClassRef AFeatureLoaderClass);
  // The first registered class that supports the structure type; null when none does.
  static TNDMFeatureDataLoaderClassRef GetFeatureLoaderClass(TStructureType AStructureType);

  // The registered classes in registration order.
  static std::vector<TNDMFeatureDataLoaderClassRef> RegisteredClasses();
  // Empties the list (the end of the program, and the tests' guard of it).
  static void Clear();
};

class TNDMFeatureDataLoaderFactory {
public:
  TNDMFeatureDataLoaderFactory() = delete;

  // A new loader of the registered class for the structure type, bound to that
  // type; null when no class supports it. The caller owns the loader; what the
  // loader's constructor raises passes through.
  static std::unique_ptr<TNDMFeatureDataLoader> CreateFeatureLoader(TStructureType AStructureType,
                                                                    TPhaseLoaderData& APhaseData,
                                                                    TProjectDBFacade_Abstract* AFacade,
                                                                    TPhaseParameterReader* APhaseParameterReader);
};

// Registers the eleven loader classes of the phase load, in their order: wells,
// drains, added masses, node-to-node anchors, loads, fixed-end anchors,
// prescribed displacements, rigid bodies, connections, soils, flow boundaries.
void RegisterNDMFeatureLoaderClasses();

}  // namespace qvx
