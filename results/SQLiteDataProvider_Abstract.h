// The base of the providers that answer from the project database instead of
// the legacy result buffers. A request for one contour type at one location
// becomes one or more mapped-variable queries of the value supplier:
//
//   contour type → its alias for the project's call type → the mapped
//   variables of (alias, structure type, model dimension) → the mesh entity of
//   the location at the current step → one query per mapped variable with the
//   location's indexes → the supplier, query after query, until one delivers.
//
// The delivered values become the scalar, vector or tensor answer. A subclass
// says only whether its locations lie on structures and which stored layout it
// reads (SQLiteDataProviders.h). Providers keep nothing between requests: the
// project, its facade and the current step are the supplier's, which the
// project events below keep up to date.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/Optional.h"
#include "loaders/resultfiles/NDMResultValueServices.h"
#include "model/datamodel/SmoothingStrategy.h"
#include "platform/tabulon/ProjectDBVocabulary.h"
#include "results/DataProvider.h"
#include "results/varmapping/SQLiteDataProvider_VariableMappingRegistry.h"

namespace qvx {

class TModel;
class TProjectManager;

// Every database provider descends from this root: the root provider and the
// tracker recognise database providers by their data source alone.
class TSQLiteDataProvider_AbstractRoot : public TAtomicDataProvider {
public:
  using TAtomicDataProvider::TAtomicDataProvider;
  std::string_view UnitName() const override { return "SQLiteDataProvider_Abstract"; }
  std::string_view ClassName() const override { return "TSQLiteDataProvider_AbstractRoot"; }

protected:
  TDataSource GetDataSource() const override { return srcSQLite; }
};

class TSQLiteDataProvider_Abstract : public TSQLiteDataProvider_AbstractRoot {
public:
  // The queries of one request: one per mapped variable of its key.
  using TQueries = std::array<TMappedVariableQuery, MaxMappedVariablesPerKey>;
  // The location inside a layout that has none (a whole mesh entity).
  static constexpr std::int32_t MeshEntityResultIndex = 0;

  using TSQLiteDataProvider_AbstractRoot::TSQLiteDataProvider_AbstractRoot;
  std::string_view ClassName() const override { return "TSQLiteDataProvider_Abstract"; }

  // True when the provider's locations lie on structures (fixed by the class).
  virtual bool IsStructural() const = 0;
  // The layout of the stored results this provider reads for the smoothing
  // asked (fixed by the class); EDataProvider "Unsupported SmoothingType
  // encountered: %d" where the layout follows the smoothing and it is none of
  // TSmoothingType.
  virtual TProjectDB::TDataLayout GetDataLayout(TSmoothingType ASmoothingType) const = 0;

  // The queries of the request, in the order they are tried; false when no
  // query can be made (not the provider's location, no mapped variable, no
  // mesh entity; the last two are told to the tracker). Raises where the
  // location lacks what its indexes need (the context's getters) and
  // ESQLiteDataProvider for a layout without indexes.
  bool CreateMappedVariableQueries(const TDataQueryContext& ADQC, const TOptional<std::int32_t>& AComponents,
                                   TQueries& AQueries, std::size_t& ACount) const;
  // The location's indexes in the layout the provider reads: the node's number
  // with the element's (or structure's) zero-based local number, the stress
  // point's position among those of its element or structure, the element's
  // local number, or MeshEntityResultIndex for a whole entity.
  void DetermineResultIndexes(const TDataQueryContext& ADQC, std::int32_t& AGlobalResultIndex,
                              std::int32_t& ALocalResultIndex) const;

  // The values of the first query that delivers any, at most AValues.size() of
  // them, with the stored component count in AActualSize; 0 when none delivers.
  std::size_t QueryResultValues(const TDataQueryContext& ADQC, const TOptional<std::int32_t>& AComponents,
                                std::array<double, 8>& AValues, std::int32_t& AActualSize) const;

  // The next of many places: puts it into the context with the caller's tag for it; false after the last.
  using TNextPlace = std::function<bool(TDataQueryContext& AContext, std::int64_t& ATag)>;
  // The scalars the provider answers (as its GetScalarData does while the tracker is off) at many places of one
  // kind, ANext giving them one after the other in AContext (whose other settings stay): each result is found once
  // for a run of places in one mesh entity (those of one soil cluster or one structure), not once a place.
  // AAnswer(tag, value) takes the answer of each place it gives, while the places of the run are read: it must ask
  // for no result value. The places it does not give (none of their queries delivers, or one raises) it hands to
  // AAskAlone(tag) once their run is read, to be asked on their own (through the chain, which then asks the other
  // providers as for any place).
  void AnswerScalarsAt(TDataQueryContext& AContext, const TNextPlace& ANext,
                       const std::function<void(std::int64_t ATag, double AValue)>& AAnswer,
                       const std::function<void(std::int64_t ATag)>& AAskAlone);

  // --- project events, passed to the value supplier ---
  // When AProject is given: after its facade was set up and again after it was loaded.
  static void HandleProjectInitialized(TProjectManager* AProject);
  // Another project (null: none) became the active one.
  static void HandleProjectChanged(TProjectManager* AProject);
  // Before and after a step change, and once after loading; the model is not used.
  static void HandleCurrentStepChanged(TModel* AModel, std::int32_t AStepNr, std::int32_t APhaseNr);
  // The step of that project's database, whichever project is active.
  static void HandleCurrentStepChanged(TProjectManager* AProject, std::int32_t AStepNr, std::int32_t APhaseNr);
  // When AProject is given: from its destructor.
  static void HandleProjectDestroyed(TProjectManager* AProject);

protected:
  bool DoGetScalarData(const TDataQueryContext& ADQC, double& AResult) override;
  bool DoGetVectorData(const TDataQueryContext& ADQC, TQvxPointRec& AResult) override;
  bool DoGetStressTensorData(const TDataQueryContext& ADQC, TStressRec& AResult) override;
  bool DoGetStrainTensorData(const TDataQueryContext& ADQC, TStrainRec& AResult) override;

private:
  void GetNodeResultIndexes(const TDataQueryContext& ADQC, std::int32_t& AGlobalResultIndex,
                            std::int32_t& ALocalResultIndex) const;
  std::int32_t GetStressPointResultIndex(const TDataQueryContext& ADQC) const;
  void GetElementResultIndexes(const TDataQueryContext& ADQC, std::int32_t& AGlobalResultIndex,
                               std::int32_t& ALocalResultIndex) const;
};

// The layout of node results for a smoothing: stored per element node, smoothed,
// or smoothed without averaging across material transitions; EDataProvider
// "Unsupported SmoothingType encountered: %d" for any other ordinal.
TProjectDB::TDataLayout NodeDataLayoutFor(TSmoothingType ASmoothingType);

}  // namespace qvx
