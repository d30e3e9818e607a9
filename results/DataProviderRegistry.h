// The process-wide provider chains, eight per route, one per kind of location, and the
// one place where their composition is written down: which providers each
// chain asks, in which order, and how the database route (ENABLE_NDM) and the
// new-kernel route (VISTAR_TESSIK) change that.
//
// The chains are built at start (initializeResults) and rebuilt by ReInitialize
// (after new-kernel results were attached, or when the database route
// changes). A rebuild does not free the chains it replaces: they are retired
// and freed at the end of the program, so that a query running on another
// thread during a rebuild ends on the chain it began with. Callers still ask
// GetDataProviderFor for every request or loop rather than keeping a root.
//
// Both routes' chains are kept: a project answers through the chains of the
// route its result data was made on, so projects opened on different routes
// in one process each keep theirs. The route flag chooses only for callers
// without result data (and for Chain).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "results/RootDataProvider.h"

namespace qvx {

struct TMaterialPoint;
class TNode;
class TResultData;
class TSoilElem;
class TStressPoint;
class TStructure;

class TDataProviderRegistry {
public:
  // The chains, by location kind.
  enum TChainIndex : std::size_t {
    ciSoilElement = 0,
    ciSoilNode = 1,
    ciSoilStressPoint = 2,
    ciMaterialPoint = 3,
    ciStructure = 4,
    ciStructureNode = 5,
    ciStructureStressPoint = 6,
    ciWaterLoadNode = 7,
  };
  static constexpr std::size_t ChainCount = 8;

  TDataProviderRegistry() = delete;

  // The root of the chain for the location on the route the result data was
  // made on (without result data: the registry's route); never null.
  static TRootDataProvider* GetDataProviderFor(TResultData* AResultData, TSoilElem* ASoilElem);
  static TRootDataProvider* GetDataProviderFor(TResultData* AResultData, TSoilElem* ASoilElem, const TNode& ANode);
  static TRootDataProvider* GetDataProviderFor(TResultData* AResultData, TSoilElem* ASoilElem,
                                               TStressPoint* AStressPoint);
  static TRootDataProvider* GetDataProviderFor(TResultData* AResultData, const TMaterialPoint& AMaterialPoint);
  static TRootDataProvider* GetDataProviderFor(TResultData* AResultData, TStructure* AStructure);
  // The water-load chain for a node of a water distributed load, else the structure-node chain.
  static TRootDataProvider* GetDataProviderFor(TResultData* AResultData, TStructure* AStructure, const TNode& ANode);
  static TRootDataProvider* GetDataProviderFor(TResultData* AResultData, TStructure* AStructure,
                                               TStressPoint* AStressPoint);
  // The chain at an index on the registry's route; EListError "List index out
  // of bounds (%d)" beyond the last.
  static TRootDataProvider* Chain(std::size_t AIndex);

  // Builds all chains anew with the database route flag and VISTAR_TESSIK as
  // they are now; the chains before are retired.
  static void ReInitialize();
  // The registry's route (the one the project initialised last is on); a
  // change rebuilds the chains.
  static bool NDMEnabled();
  static void SetNDMEnabled(bool AValue);

  // The provider classes of a chain on a route, in asking order (the
  // registry's table); EListError for an index beyond the last chain.
  static std::vector<TRootDataProvider::TDataProviderClass> ChainClasses(std::size_t AIndex, bool ANDMEnabled,
                                                                         bool ATessik);
  // Their class names, for tests and diagnostics.
  static std::vector<std::string> ChainComposition(std::size_t AIndex, bool ANDMEnabled, bool ATessik);
  // How many sets of chains were retired by rebuilds since the start.
  static std::size_t RetiredChainSetCount();

  // Start: the route flag from ENABLE_NDM, the chains built. End: every chain freed.
  static void Initialize();
  static void Finalize();
};

}  // namespace qvx
