/*
 * Turns a request for one value at one location into database queries and copies what they deliver
 * into a scalar, vector or tensor. The single-value getters run through QueryResultValues, which
 * builds the queries with CreateMappedVariableQueries and fetches them in turn until one delivers.
 * AnswerScalarsAt builds its queries the same way but keeps one reader for a run of places in the
 * same mesh entity, recomputing just the indexes. The layout a subclass reports decides which
 * index rule applies. No state stays here between requests; the project events at the end are
 * forwarded to the value supplier, which the queries depend on.
 */
#include "results/SQLiteDataProvider_Abstract.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <span>

#include "model/GenInfo.h"
#include "model/datamodel/ResultData.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/StressPoints.h"
#include "model/datamodel/Structure.h"
#include "project/manager/VistarProjectManager.h"
#include "projectdb/ProjectDBTypes.h"
#include "results/ContourTypeAliasRegistry.h"
#include "results/FacadeResultValuesSupplier.h"
#include "results/NDMInvolvement.h"
#include "runtime/Format.h"

namespace qvx {

namespace sqlite_data_provider_abstract {

using namespace TProjectDB;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// A model without general info counts as a plane model, so its vectors are first asked for with
// two components.
bool Is3D(const TDataQueryContext& ADQC) {
  const TGenInfo* genInfo = ADQC.GetResultData()->GenInfo();
  return genInfo && genInfo->Is3D();
}

// The values of one query into AValues (room for AValues.size()); the count
// delivered (the query's requested size), 0 when it gives none.
std::size_t Fetch(const TMappedVariableQuery& AQuery, std::array<double, 8>& AValues, std::int32_t& AActualSize) {
  // A size of zero or less delivers nothing, which lets the caller go on to its next query.
  if (AQuery.RequestedSize <= 0) return 0;
  const auto requested = static_cast<std::size_t>(AQuery.RequestedSize);
  // Up to eight values go straight into the caller's array without a heap allocation. The return
  // value is the size asked for, not the number stored, so callers that care about the difference
  // must also look at AActualSize.
  if (requested <= AValues.size()) {
    if (!TFacadeResultValuesSupplier::GetResultDataInto(AQuery, AValues.data(), AActualSize)) return 0;
    return requested;
  }
  // More than any answer record holds: only the first values are used.
  std::int32_t actual = 0;
  const TOptional<std::vector<double>> values = TFacadeResultValuesSupplier::GetResultDataFor(AQuery, actual);
  if (!values.HasValue()) return 0;
  const std::vector<double>& v = values.GetValue();
  const std::size_t count = std::min(v.size(), AValues.size());
  std::copy_n(v.begin(), count, AValues.begin());
  AActualSize = actual;
  return count;
}

}  // namespace sqlite_data_provider_abstract

namespace sdpa = sqlite_data_provider_abstract;

// The switch has no default: an ordinal outside the three cases falls through to the exception
// below instead of being read from some layout.
TProjectDB::TDataLayout NodeDataLayoutFor(TSmoothingType ASmoothingType) {
  switch (ASmoothingType) {
    case stNoSmoothing: return TProjectDB::dlNodal;
    case stNormalSmoothing: return TProjectDB::dlSmoothNodal;
    case stSmoothingIgnoreTransitions: return TProjectDB::dlSmoothNodalIgnoreTransitions;
  }
  throw EDataProvider(
      Format("Unsupported SmoothingType encountered: %d", {static_cast<std::int32_t>(Ord(ASmoothingType))}));
}

// --- indexes ----------------------------------------------------------------------------

void TSQLiteDataProvider_Abstract::GetNodeResultIndexes(const TDataQueryContext& ADQC, std::int32_t& AGlobalResultIndex,
                                                        std::int32_t& ALocalResultIndex) const {
  // The node's ID is used unchanged, while the local number becomes zero-based: an element with
  // local ID 5 gives 4. A soil element takes precedence over a structure, and -1 says the location
  // has neither.
  AGlobalResultIndex = ADQC.GetNode().ID();
  if (ADQC.HasSoilElem()) ALocalResultIndex = ADQC.FSoilElem->LocalID().AsOneBasedIndex() - 1;
  else if (ADQC.HasStructure()) ALocalResultIndex = ADQC.FStructure->LocalNumber() - 1;
  else ALocalResultIndex = -1;
}

// Numbers the stress points of an entity consecutively, element after element, and returns -1 for
// a point that is not found. For a structure with local number 3 and 4 stress points, the point at
// position 1 gets (3 - 1) * 4 + 1 = 9. The getters used here raise when the context lacks the
// point, structure or element.
std::int32_t TSQLiteDataProvider_Abstract::GetStressPointResultIndex(const TDataQueryContext& ADQC) const {
  TStressPoint* point = ADQC.GetStressPoint();
  if (IsStructural()) {
    const TStructure& structure = *ADQC.GetStructure();
    const std::int32_t base = structure.LocalNumber() - 1;
    const std::int32_t count = structure.NrStressPoints();
    std::int32_t position = -1;
    // Points are compared by address, so the context must hold the structure's own stress point
    // object, not an equal copy.
    for (std::int32_t i = 0; i < count; ++i)
      if (structure.GetStressPoints(i) == point) {
        position = i;
        break;
      }
    // A stress point the structure does not have is no place in its entity.
    if (position < 0) return -1;
    return base * count + position;
  }
  const TSoilElem& element = *ADQC.GetSoilElem();
  const std::int32_t base = element.LocalID().AsOneBasedIndex() - 1;
  const std::int32_t count = element.NrStressPoints();
  const std::int32_t index = element.GetStressPointIndex(point->ID());
  if (index < 0 || count <= 0) return -1;
  // The remainder reduces the index to a position within the element, so a position and a running
  // number give the same result. With local ID 5 and 12 points, both 2 and 50 lead to 4 * 12 + 2 =
  // 50.
  return base * count + index % count;
}

void TSQLiteDataProvider_Abstract::GetElementResultIndexes(const TDataQueryContext& ADQC,
                                                           std::int32_t& AGlobalResultIndex,
                                                           std::int32_t& ALocalResultIndex) const {
  // Element results are addressed by the local index alone; -1 marks the global one as unused.
  AGlobalResultIndex = -1;
  ALocalResultIndex = ADQC.HasSoilElem() ? ADQC.FSoilElem->LocalID().AsOneBasedIndex() - 1 : -1;
}

void TSQLiteDataProvider_Abstract::DetermineResultIndexes(const TDataQueryContext& ADQC,
                                                          std::int32_t& AGlobalResultIndex,
                                                          std::int32_t& ALocalResultIndex) const {
  using namespace TProjectDB;
  // The stress point and whole-entity cases set just the global index, so the local one is reset
  // here to keep a value from an earlier place out of the query.
  ALocalResultIndex = -1;
  const TDataLayout layout = GetDataLayout(ADQC.FSmoothingType);
  switch (layout) {
    case dlNodal:
    case dlSmoothNodal:
    case dlSmoothNodalIgnoreTransitions: GetNodeResultIndexes(ADQC, AGlobalResultIndex, ALocalResultIndex); return;
    case dlStressPoint: AGlobalResultIndex = GetStressPointResultIndex(ADQC); return;
    // A result of the whole entity is its only value.
    case dlMeshEntity: AGlobalResultIndex = MeshEntityResultIndex; return;
    case dlElement: GetElementResultIndexes(ADQC, AGlobalResultIndex, ALocalResultIndex); return;
    default: break;
  }
  throw ESQLiteDataProvider(
      Format("Unsupported data layout encountered (%d)", {static_cast<std::int32_t>(Ord(layout))}));
}

// --- queries ------------------------------------------------------------------------------

bool TSQLiteDataProvider_Abstract::CreateMappedVariableQueries(const TDataQueryContext& ADQC,
                                                               const TOptional<std::int32_t>& AComponents,
                                                               TQueries& AQueries, std::size_t& ACount) const {
  using namespace TProjectDB;
  // The count stays 0 until every check has passed, so a false return or an exception never leaves
  // a partly filled set of queries behind.
  ACount = 0;
  TResultData& data = *ADQC.GetResultData();
  const TContourType alias = TContourTypeAliasRegistry::GetAliasFor(ADQC.FContourType, data.CallType());
  TStructureType structureType = TStructureType::fsSoil;
  if (IsStructural()) {
    // A structural provider asked at a place without a structure declines quietly, with no note to
    // the tracker.
    if (!ADQC.HasStructure()) return false;
    structureType = ADQC.FStructure->StructureType();
  }
  const TDataLayout layout = GetDataLayout(ADQC.FSmoothingType);
  if (layout == dlNone) return false;
  // AQueries has room for MaxMappedVariablesPerKey entries and the loop below does not test for
  // it, so one key may not map to more variables than that.
  const TMappedVariableArray variables = TSQLiteDataProvider_VariableMappingRegistry::GetMappedVariablesFor(
      alias, structureType, sdpa::Is3D(ADQC), AComponents);
  if (variables.empty()) {
    TNDMInvolvement::UpdateCurrentTry(rcFailure_NoMappedVariable, "");
    return false;
  }
  TFMOMeshEntity* entity = TFacadeResultValuesSupplier::FindMeshEntityForQuery(ADQC);
  if (!entity) {
    // The test spares the formatting of the location description when nobody is tracking; this
    // branch can run for very many locations.
    if (TNDMInvolvement::QueryTrackingEnabled())
      TNDMInvolvement::UpdateCurrentTry(
          rcFailure_NoMeshEntityFound,
          Format("Variable %s based on [%s]",
                 {std::string(EnumName(variables[0].ResultVariable)), ADQC.GetLocationDescription()}));
    return false;
  }
  std::int32_t globalIndex = 0;
  std::int32_t localIndex = -1;
  // One pair of indexes serves all the queries, because they share location and layout and differ
  // in the variable, and possibly in the requested size.
  DetermineResultIndexes(ADQC, globalIndex, localIndex);
  // A stress point that is not among those of its element or structure has no place in the entity.
  if (layout == dlStressPoint && globalIndex < 0) return false;
  for (const TMappedVariable& variable : variables) {
    TMappedVariableQuery& query = AQueries[ACount++];
    query.MappedVariable = variable;
    query.MeshEntity = entity;
    query.StructureType = structureType;
    query.DataLayout = layout;
    // Without a component count the whole variable is requested, as the tensor getters do; a
    // scalar asks for 1.
    query.RequestedSize = AComponents.HasValue() ? AComponents.GetValue() : static_cast<std::int32_t>(variable.Size);
    query.GlobalResultIndex = globalIndex;
    query.LocalResultIndex = localIndex;
    query.ResultData = &data;
  }
  return true;
}

std::size_t TSQLiteDataProvider_Abstract::QueryResultValues(const TDataQueryContext& ADQC,
                                                            const TOptional<std::int32_t>& AComponents,
                                                            std::array<double, 8>& AValues,
                                                            std::int32_t& AActualSize) const {
  // The queries hold plain pointers to the mesh entity and result data and are used within this
  // call alone.
  TQueries queries;
  std::size_t count = 0;
  if (!CreateMappedVariableQueries(ADQC, AComponents, queries, count)) return 0;
  bool refused = false;
  for (std::size_t i = 0; i < count; ++i) {
    std::int32_t actual = 0;
    const std::size_t delivered = sdpa::Fetch(queries[i], AValues, actual);
    if (delivered > 0) {
      AActualSize = actual;
      return delivered;
    }
    // A refusal is remembered rather than raised at once, since a later query may still deliver
    // and then wins. It has to be read directly after the fetch it belongs to.
    refused = refused || TFacadeResultValuesSupplier::LastFetchRefused();
  }
  // Values the database refused end the walk: the providers after it would answer from stores that do not hold
  // this step's values (zeros where the step's results are the database's alone).
  if (refused) throw EDataProviderResultRefused("The project database refused the stored values");
  return 0;
}

namespace sqlite_data_provider_abstract {

// What the mesh entity of a place is found by (MeshEntityLookups.h): its structure, or the cluster of its soil
// element, or the structure its node is asked for; places of one key lie in one entity.
struct TEntityKey {
  const TStructure* Structure = nullptr;
  const TStructure* ContextualStructure = nullptr;
  const TCluster* Cluster = nullptr;
  // Tells a soil element whose cluster is null from a place that has no soil element at all; the
  // pointers alone would make their keys equal.
  bool Soil = false;
  friend bool operator==(const TEntityKey&, const TEntityKey&) = default;
};

TEntityKey EntityKeyOf(const TDataQueryContext& ADQC) {
  // Reads the context's fields directly instead of its raising getters, so a place lacking a
  // structure or an element still gets a key.
  return {ADQC.FStructure, ADQC.FContextualStructure, ADQC.HasSoilElem() ? ADQC.FSoilElem->Cluster() : nullptr,
          ADQC.HasSoilElem()};
}

// The places of a run kept to be asked on their own at most.
constexpr std::size_t AloneAtMost = 4096;

}  // namespace sqlite_data_provider_abstract

// The outer loop handles one run per pass, the inner loop one place per pass. ANext is called once
// after each place, so when a run ends because the key changed, AContext already holds the first
// place of the next run. AAskAlone must therefore work from the tag and leave AContext as it is,
// or the next run would start from the wrong place.
void TSQLiteDataProvider_Abstract::AnswerScalarsAt(TDataQueryContext& AContext, const TNextPlace& ANext,
                                                   const std::function<void(std::int64_t, double)>& AAnswer,
                                                   const std::function<void(std::int64_t)>& AAskAlone) {
  const TOptional<std::int32_t> one(1);
  std::vector<std::int64_t> alone;
  std::int64_t tag = 0;
  bool more = ANext(AContext, tag);
  while (more) {
    // The queries of the run's first place, as DoGetScalarData makes them.
    TQueries queries;
    std::size_t count = 0;
    bool made = false;
    if (TNDMInvolvement::UseNDMDatabaseForResults()) try {
        made = CreateMappedVariableQueries(AContext, one, queries, count);
      } catch (const std::exception&) {
        // Raised again when the place is asked on its own.
      }
    // With the database switched off, or no queries possible, the place is handed over immediately
    // and the next one starts afresh.
    if (!made || count == 0) {
      AAskAlone(tag);
      more = ANext(AContext, tag);
      continue;
    }
    // The key is taken now because ANext overwrites the context; later places are compared with
    // this copy.
    const sdpa::TEntityKey key = sdpa::EntityKeyOf(AContext);
    const TProjectDB::TDataLayout layout = queries[0].DataLayout;
    std::int32_t global = queries[0].GlobalResultIndex;
    std::int32_t local = queries[0].LocalResultIndex;
    {
      // The enclosing block ends the reader's life before the collected places are asked on their
      // own. The queries are declared outside it because the reader is given a span over them.
      std::optional<TFacadeResultValuesSupplier::TPlaceReader> reader;
      try {
        reader.emplace(std::span<const TMappedVariableQuery>(queries.data(), count));
      } catch (const std::exception&) {
        // Each place of the run asked on its own raises or answers as it did.
      }
      // A run whose places its reader does not give ends after some: they are asked on their own before the rest.
      for (bool first = true; more && alone.size() < sdpa::AloneAtMost && (first || sdpa::EntityKeyOf(AContext) == key);
           first = false) {
        // The first place already has its indexes from the queries; each later one needs its own.
        // If finding them raises, the indexes may be half written, but placed is then false and
        // they are not read.
        bool placed = first;
        if (!first) try {
            DetermineResultIndexes(AContext, global, local);
            // A stress point that is not among those of its element or structure has no place in the entity.
            placed = layout != TProjectDB::dlStressPoint || global >= 0;
          } catch (const std::exception&) {
            placed = false;
          }
        std::array<double, 8> values;
        std::int32_t actual = 0;
        if (placed && reader && reader->ReadAt(global, local, values.data(), actual)) {
          double value = values[0];
          // This path bypasses GetScalarData, so the post-processing is applied here, while the
          // context still describes the place the value belongs to.
          PostProcessScalarData(AContext, value);
          AAnswer(tag, value);
        } else {
          alone.push_back(tag);
        }
        // Replaces both context and tag, so it must come after the last use of either for the
        // current place.
        more = ANext(AContext, tag);
      }
    }
    // Clearing afterwards keeps places from being asked twice. If none of 5000 places in one
    // entity can be read, 4096 are collected and asked, then a new run with the same key takes the
    // remaining 904.
    for (const std::int64_t place : alone) AAskAlone(place);
    alone.clear();
  }
}

// --- getters ------------------------------------------------------------------------------

bool TSQLiteDataProvider_Abstract::DoGetScalarData(const TDataQueryContext& ADQC, double& AResult) {
  // Set before any return, so an unanswered request leaves NaN rather than an old value.
  AResult = sdpa::NaN;
  if (!TNDMInvolvement::UseNDMDatabaseForResults()) return false;
  std::array<double, 8> values;
  std::int32_t actual = 0;
  if (QueryResultValues(ADQC, TOptional<std::int32_t>(1), values, actual) == 0) return false;
  AResult = values[0];
  return true;
}

bool TSQLiteDataProvider_Abstract::DoGetVectorData(const TDataQueryContext& ADQC, TQvxPointRec& AResult) {
  AResult.Clear();
  if (!TNDMInvolvement::UseNDMDatabaseForResults()) return false;
  std::int32_t n = sdpa::Is3D(ADQC) ? 3 : 2;
  std::array<double, 8> values;
  std::int32_t actual = 0;
  std::size_t delivered = QueryResultValues(ADQC, TOptional<std::int32_t>(n), values, actual);
  // The second attempt asks for the variable's full size. If three components are stored, n
  // becomes 3 and Z is filled too; if two are stored, n stays 2 and Z remains 0. A refused first
  // attempt has already raised and does not get here.
  if (delivered == 0 && n == 2) {
    // A plane model whose variable is stored with three components.
    delivered = QueryResultValues(ADQC, TOptional<std::int32_t>(), values, actual);
    if (delivered > 0 && actual == 3) n = 3;
  }
  // Fewer stored components than the model needs is no answer: a 3D request finding two returns
  // false with the record cleared.
  if (delivered == 0 || actual < n) return false;
  // Never more than the query delivered: the rest stays 0.
  const std::size_t copied = std::min(static_cast<std::size_t>(n), delivered);
  double* target[3] = {&AResult.X, &AResult.Y, &AResult.Z};
  for (std::size_t i = 0; i < copied; ++i) *target[i] = values[i];
  return true;
}

namespace sqlite_data_provider_abstract {

// A tensor of the stored components in record order: within the stored
// components, the values delivered and the six the record holds; the rest 0.
template <class TRecord>
bool TensorOf(const TSQLiteDataProvider_Abstract& AProvider, const TDataQueryContext& ADQC, TRecord& AResult,
              const std::array<double TRecord::*, 6>& AComponents) {
  AResult.Clear();
  if (!TNDMInvolvement::UseNDMDatabaseForResults()) return false;
  std::array<double, 8> values;
  std::int32_t actual = 0;
  const std::size_t delivered = AProvider.QueryResultValues(ADQC, TOptional<std::int32_t>(), values, actual);
  if (delivered == 0) return false;
  // The delivered count is the size requested and may exceed what is stored: with 6 delivered and
  // 4 stored, four are copied and the last two stay 0. A negative stored count is raised to 0
  // first, as the cast would turn it into a huge number.
  const std::size_t copied = std::min({static_cast<std::size_t>(std::max(actual, 0)), delivered, std::size_t{6}});
  for (std::size_t i = 0; i < copied; ++i) AResult.*AComponents[i] = values[i];
  return true;
}

}  // namespace sqlite_data_provider_abstract

// The member list pairs each stored position with a field: the fourth value goes to Sxy, the fifth
// to Syz, the sixth to Szx. Reordering it would silently swap components.
bool TSQLiteDataProvider_Abstract::DoGetStressTensorData(const TDataQueryContext& ADQC, TStressRec& AResult) {
  return sdpa::TensorOf(
      *this, ADQC, AResult,
      {&TStressRec::Sxx, &TStressRec::Syy, &TStressRec::Szz, &TStressRec::Sxy, &TStressRec::Syz, &TStressRec::Szx});
}

// Follows the same positions as the stress tensor, with the shear strains Gxy, Gyz and Gzx in
// places four to six.
bool TSQLiteDataProvider_Abstract::DoGetStrainTensorData(const TDataQueryContext& ADQC, TStrainRec& AResult) {
  return sdpa::TensorOf(
      *this, ADQC, AResult,
      {&TStrainRec::Exx, &TStrainRec::Eyy, &TStrainRec::Ezz, &TStrainRec::Gxy, &TStrainRec::Gyz, &TStrainRec::Gzx});
}

// --- project events -------------------------------------------------------------------------

void TSQLiteDataProvider_Abstract::HandleProjectInitialized(TProjectManager* AProject) {
  if (AProject) TFacadeResultValuesSupplier::HandleProjectInitialized(AProject);
}

// Null is passed on here, unlike in the initialized and destroyed events, because it means that no
// project is active any more.
void TSQLiteDataProvider_Abstract::HandleProjectChanged(TProjectManager* AProject) {
  TFacadeResultValuesSupplier::HandleProjectChanged(AProject);
}

// Names no project, so the supplier receives just the step and phase; the overload below adds the
// project whose step changed.
void TSQLiteDataProvider_Abstract::HandleCurrentStepChanged(TModel*, std::int32_t AStepNr, std::int32_t APhaseNr) {
  TFacadeResultValuesSupplier::HandleCurrentStepChanged(AStepNr, APhaseNr);
}

void TSQLiteDataProvider_Abstract::HandleCurrentStepChanged(TProjectManager* AProject, std::int32_t AStepNr,
                                                            std::int32_t APhaseNr) {
  TFacadeResultValuesSupplier::HandleCurrentStepChanged(AProject, AStepNr, APhaseNr);
}

void TSQLiteDataProvider_Abstract::HandleProjectDestroyed(TProjectManager* AProject) {
  if (AProject) TFacadeResultValuesSupplier::HandleProjectDestroyed(AProject);
}

}  // namespace qvx
