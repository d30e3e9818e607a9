/*
 * Builds the provider chains for every kind of location and hands out the root that answers a
 * query there. ClassesOf lists the provider classes of one chain in asking order, Build turns
 * those lists into roots for the files route and the database route, and Rebuild publishes the
 * finished set through one atomic pointer. Lookups go through RootAt, which takes no lock and
 * picks the route from the result data, or from the registry's flag when there is none. Initialize
 * must run before the first lookup. Finalize destroys every set, so no root obtained earlier may
 * be used after it.
 */
#include "results/DataProviderRegistry.h"

#include <array>
#include <atomic>
#include <memory>
#include <mutex>

#include "core/HiddenSettings.h"
#include "model/datamodel/Structure.h"
#include "results/AtomicSoilDataProvider.h"
#include "results/AtomicSoilNodeDataProvider.h"
#include "results/AtomicSoilStressPointDataProvider.h"
#include "results/AtomicStructureDataProvider.h"
#include "results/AtomicStructureNodeDataProvider.h"
#include "results/AtomicStructureStressPointDataProvider.h"
#include "results/AtomicWaterLoadDataProvider.h"
#include "results/DerivedKinematicDataProviders.h"
#include "results/DerivedSoilDataProvider.h"
#include "results/DerivedStressStrainDataProviders.h"
#include "results/DerivedStructureDataProviders.h"
#include "results/ProviderResultData.h"
#include "results/SQLiteDataProvider_MeshRelatedIDs.h"
#include "results/SQLiteDataProviders.h"
#include "results/TessikAtomicDataProviders.h"
#include "runtime/Format.h"

namespace qvx {

namespace data_provider_registry {

using TClasses = std::vector<TRootDataProvider::TDataProviderClass>;

template <class T>
void Add(TClasses& AClasses) {
  AClasses.push_back(DataProviderClass<T>());
}

// The database pair of a location: its database provider, then the identifiers.
template <class T>
void AddDatabasePair(TClasses& AClasses, bool ANDMEnabled) {
  // On the files route the pair is left out entirely, so the chain starts with the provider the
  // caller adds next. On the database route the pair stands ahead of that provider and is asked
  // first.
  if (!ANDMEnabled) return;
  Add<T>(AClasses);
  Add<TSQLiteDataProvider_MeshRelatedIDs>(AClasses);
}

// Shared by both variants of the soil node chain, whichever providers head it. The order is the
// asking order, so moving an entry can change which provider answers a contour type that two of
// them accept.
void AddSoilNodeTail(TClasses& AClasses) {
  Add<TAtomicSoilDataProvider>(AClasses);
  Add<TDerivedPointDataProvider>(AClasses);
  Add<TDerivedNodeDataProvider>(AClasses);
  Add<TDerivedDisplacementDataProvider>(AClasses);
  Add<TDerivedWaterDataProvider>(AClasses);
  Add<TDerivedFlowDataProvider>(AClasses);
  Add<TDerivedStressDataProvider>(AClasses);
  Add<TDerivedStrainDataProvider>(AClasses);
  Add<TDerivedSoilDataProvider>(AClasses);
}

// Unlike the node tail, this one has no TAtomicSoilDataProvider and no node or displacement
// provider, and it ends with TDerivedVectorFromScalarDataProvider, which is therefore asked only
// after all the others have declined.
void AddSoilStressPointTail(TClasses& AClasses) {
  Add<TDerivedPointDataProvider>(AClasses);
  Add<TDerivedWaterDataProvider>(AClasses);
  Add<TDerivedFlowDataProvider>(AClasses);
  Add<TDerivedStressDataProvider>(AClasses);
  Add<TDerivedStrainDataProvider>(AClasses);
  Add<TDerivedSoilDataProvider>(AClasses);
  Add<TDerivedVectorFromScalarDataProvider>(AClasses);
}

// The providers of chain AIndex, in asking order.
TClasses ClassesOf(std::size_t AIndex, bool ANDMEnabled, bool ATessik) {
  TClasses c;
  switch (AIndex) {
    case TDataProviderRegistry::ciSoilElement:
      AddDatabasePair<TSQLiteDataProvider_SoilElem>(c, ANDMEnabled);
      Add<TAtomicSoilDataProvider>(c);
      break;
    case TDataProviderRegistry::ciSoilNode:
      // With ATessik set, one provider replaces both the database pair and the file provider, so
      // ANDMEnabled makes no difference to this chain. It has 1 + 9 = 10 entries then; otherwise 2
      // + 1 + 9 = 12 on the database route and 10 on the files route.
      if (ATessik) {
        Add<TAtomicNodeDataProviderTessik>(c);
      } else {
        AddDatabasePair<TSQLiteDataProvider_NodeInSoilElem>(c, ANDMEnabled);
        Add<TAtomicSoilNodeDataProvider>(c);
      }
      AddSoilNodeTail(c);
      break;
    case TDataProviderRegistry::ciSoilStressPoint:
      if (ATessik) {
        Add<TAtomicStressPointDataProviderTessik>(c);
      } else {
        AddDatabasePair<TSQLiteDataProvider_StressPointInSoilElem>(c, ANDMEnabled);
        Add<TAtomicSoilStressPointDataProvider>(c);
      }
      AddSoilStressPointTail(c);
      break;
    case TDataProviderRegistry::ciMaterialPoint:
      // Without ATessik this chain stays empty. The root still exists, but it has no provider to
      // ask.
      if (ATessik) Add<TAtomicMaterialPointDataProviderTessik>(c);
      break;
    case TDataProviderRegistry::ciStructure:
      AddDatabasePair<TSQLiteDataProvider_Structure>(c, ANDMEnabled);
      Add<TAtomicStructureDataProvider>(c);
      break;
    case TDataProviderRegistry::ciStructureNode:
      AddDatabasePair<TSQLiteDataProvider_NodeInStructure>(c, ANDMEnabled);
      Add<TAtomicStructureNodeDataProvider>(c);
      Add<TAtomicStructureDataProvider>(c);
      Add<TDerivedPointDataProvider>(c);
      Add<TDerivedStructureNodeDataProvider>(c);
      Add<TDerivedDisplacementDataProvider>(c);
      Add<TDerivedWaterDataProvider>(c);
      Add<TDerivedStructureDataProvider>(c);
      Add<TDerivedFlowDataProvider>(c);
      break;
    case TDataProviderRegistry::ciStructureStressPoint:
      AddDatabasePair<TSQLiteDataProvider_StressPointInStructure>(c, ANDMEnabled);
      Add<TAtomicStructureStressPointDataProvider>(c);
      Add<TDerivedPointDataProvider>(c);
      Add<TDerivedWaterDataProvider>(c);
      Add<TDerivedStructureDataProvider>(c);
      break;
    case TDataProviderRegistry::ciWaterLoadNode:
      AddDatabasePair<TSQLiteDataProvider_WaterLoads>(c, ANDMEnabled);
      Add<TAtomicWaterLoadDataProvider>(c);
      Add<TAtomicStructureNodeDataProvider>(c);
      Add<TAtomicStructureDataProvider>(c);
      Add<TDerivedPointDataProvider>(c);
      Add<TDerivedStructureNodeDataProvider>(c);
      Add<TDerivedStructureWaterDataProvider>(c);
      break;
    // ChainClasses and ChainComposition pass their index on unchecked, so this is the range check
    // for them.
    default: throw EListError(Format("List index out of bounds (%d)", {static_cast<std::int64_t>(AIndex)}));
  }
  return c;
}

// The chains of both routes: a project asks those of the route its result
// data was made on, whichever route the project opened last is on.
struct TChains {
  using TRoute = std::array<std::unique_ptr<TRootDataProvider>, TDataProviderRegistry::ChainCount>;
  // Indexed directly with a bool, so false must remain the files route and true the database
  // route.
  std::array<TRoute, 2> Routes;  // [0] the files route, [1] the database route
};

struct TState {
  std::mutex Lock;  // rebuilds and the end
  // Every set of chains made since the start, the current one last; readers
  // take the current one without a lock.
  std::vector<std::unique_ptr<TChains>> Sets;
  // Null until the first rebuild and again after Finalize. It points into Sets, which owns the
  // object.
  std::atomic<TChains*> Current{nullptr};
  // Decides the route only where no result data is given, and for the structure root that Rebuild
  // registers. Both routes are built whatever its value.
  std::atomic<bool> NDMEnabled{false};
};

// The function-local static is constructed on first use, and the language makes that safe even
// when several threads arrive at once.
TState& State() {
  static TState state;
  return state;
}

std::unique_ptr<TChains> Build() {
  // Read once per build, so both routes of a set agree on it; a changed setting can take effect
  // only with the next rebuild.
  const bool tessik = GetHiddenSetting("VISTAR_TESSIK");
  auto chains = std::make_unique<TChains>();
  for (const bool database : {false, true})
    for (std::size_t i = 0; i < TDataProviderRegistry::ChainCount; ++i) {
      auto& root = chains->Routes[database][i];
      root = std::make_unique<TRootDataProvider>();
      root->AddDataProviders(ClassesOf(i, database, tessik));
    }
  return chains;
}

// Builds a set (outside readers' sight), then makes it current; the lock held.
void Rebuild(TState& AState) {
  std::unique_ptr<TChains> chains = Build();
  TChains* current = chains.get();
  // Ownership is taken before the pointer is published. If building or this insertion throws,
  // Current still points at the previous set. Older sets stay in the list because a reader may
  // still hold a root from one of them.
  AState.Sets.push_back(std::move(chains));
  // The release store pairs with the acquire load in RootAt: a reader that sees the new pointer
  // also sees fully built chains.
  AState.Current.store(current, std::memory_order_release);
  const bool database = AState.NDMEnabled.load(std::memory_order_relaxed);
  // TProviderResultData keeps its own pointer to the structure chain, so it has to be renewed with
  // each set and whenever the route changes.
  TProviderResultData::SetStructureRootDataProvider(
      current->Routes[database][TDataProviderRegistry::ciStructure].get());
}

// The chain of the route ADatabase.
TRootDataProvider* RootAt(std::size_t AIndex, bool ADatabase) {
  TChains* chains = State().Current.load(std::memory_order_acquire);
  // A missing set raises the same error as a bad index. "List index out of bounds (0)" for a valid
  // index thus means that no set is current, before Initialize or after Finalize.
  if (!chains || AIndex >= TDataProviderRegistry::ChainCount)
    throw EListError(Format("List index out of bounds (%d)", {static_cast<std::int64_t>(AIndex)}));
  return chains->Routes[ADatabase][AIndex].get();
}

// The chain of the route the result data was made on; without result data,
// of the route the registry is on.
TRootDataProvider* RootAt(std::size_t AIndex, const TResultData* AResultData) {
  const bool database = AResultData ? AResultData->IsNDMEnabled() : State().NDMEnabled.load(std::memory_order_acquire);
  return RootAt(AIndex, database);
}

}  // namespace data_provider_registry

namespace dpr = data_provider_registry;

// In these overloads the unnamed location parameters serve only to select the chain by type; their
// values are never looked at, so null is accepted.
TRootDataProvider* TDataProviderRegistry::GetDataProviderFor(TResultData* AResultData, TSoilElem*) {
  return dpr::RootAt(ciSoilElement, AResultData);
}
TRootDataProvider* TDataProviderRegistry::GetDataProviderFor(TResultData* AResultData, TSoilElem*, const TNode&) {
  return dpr::RootAt(ciSoilNode, AResultData);
}
TRootDataProvider* TDataProviderRegistry::GetDataProviderFor(TResultData* AResultData, TSoilElem*, TStressPoint*) {
  return dpr::RootAt(ciSoilStressPoint, AResultData);
}
TRootDataProvider* TDataProviderRegistry::GetDataProviderFor(TResultData* AResultData, const TMaterialPoint&) {
  return dpr::RootAt(ciMaterialPoint, AResultData);
}
TRootDataProvider* TDataProviderRegistry::GetDataProviderFor(TResultData* AResultData, TStructure*) {
  return dpr::RootAt(ciStructure, AResultData);
}
TRootDataProvider* TDataProviderRegistry::GetDataProviderFor(TResultData* AResultData, TStructure* AStructure,
                                                             const TNode&) {
  // The one lookup that inspects its location: a distributed water load has its own node chain. A
  // null structure falls through to the ordinary structure node chain.
  const bool waterLoad = AStructure && AStructure->StructureType() == TStructureType::fsWDistLoad;
  return dpr::RootAt(waterLoad ? ciWaterLoadNode : ciStructureNode, AResultData);
}
TRootDataProvider* TDataProviderRegistry::GetDataProviderFor(TResultData* AResultData, TStructure*, TStressPoint*) {
  return dpr::RootAt(ciStructureStressPoint, AResultData);
}

TRootDataProvider* TDataProviderRegistry::Chain(std::size_t AIndex) { return dpr::RootAt(AIndex, NDMEnabled()); }

void TDataProviderRegistry::ReInitialize() {
  dpr::TState& state = dpr::State();
  std::lock_guard lock(state.Lock);
  dpr::Rebuild(state);
}

bool TDataProviderRegistry::NDMEnabled() { return dpr::State().NDMEnabled.load(std::memory_order_acquire); }

void TDataProviderRegistry::SetNDMEnabled(bool AValue) {
  dpr::TState& state = dpr::State();
  std::lock_guard lock(state.Lock);
  // An unchanged value builds nothing and retires no set. This also holds before Initialize: the
  // flag starts as false, so setting false then leaves the registry without chains.
  if (state.NDMEnabled.load(std::memory_order_relaxed) == AValue) return;
  state.NDMEnabled.store(AValue, std::memory_order_release);
  dpr::Rebuild(state);
}

std::vector<TRootDataProvider::TDataProviderClass> TDataProviderRegistry::ChainClasses(std::size_t AIndex,
                                                                                       bool ANDMEnabled, bool ATessik) {
  return dpr::ClassesOf(AIndex, ANDMEnabled, ATessik);
}

std::vector<std::string> TDataProviderRegistry::ChainComposition(std::size_t AIndex, bool ANDMEnabled, bool ATessik) {
  // A temporary root creates real providers just to ask their class names. The names are copied
  // into strings because the providers go when the root does.
  TRootDataProvider root;
  root.AddDataProviders(dpr::ClassesOf(AIndex, ANDMEnabled, ATessik));
  std::vector<std::string> names;
  for (const TDataProvider* provider : root.DataProviders()) names.emplace_back(provider->ClassName());
  return names;
}

std::size_t TDataProviderRegistry::RetiredChainSetCount() {
  dpr::TState& state = dpr::State();
  std::lock_guard lock(state.Lock);
  // The last set is the current one and is not counted. Initialize, one change of route and one
  // ReInitialize make three sets, of which two are retired.
  return state.Sets.empty() ? 0 : state.Sets.size() - 1;
}

void TDataProviderRegistry::Initialize() {
  dpr::TState& state = dpr::State();
  std::lock_guard lock(state.Lock);
  // Stored directly, not through SetNDMEnabled, whose early return would skip the first build when
  // the setting equals the flag's initial false.
  state.NDMEnabled.store(GetHiddenSetting("ENABLE_NDM"), std::memory_order_release);
  dpr::Rebuild(state);
}

void TDataProviderRegistry::Finalize() {
  dpr::TState& state = dpr::State();
  std::lock_guard lock(state.Lock);
  // Both published pointers are cleared before the sets they point into are destroyed. The lock
  // holds off rebuilds but not lookups, so queries must have ended by now.
  TProviderResultData::SetStructureRootDataProvider(nullptr);
  state.Current.store(nullptr, std::memory_order_release);
  state.Sets.clear();
}

}  // namespace qvx
