// Results on request: stored values in the layout asked for (floats widened to
// doubles, unique-nodal values expanded to nodal ones), the variables stored
// and available on an entity, and the cutting of BLOBs into components,
// slices and vector lengths.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/tabulon/ProjectDBVocabulary.h"
#include "platform/tabulon/library/TabulonDatabase.h"

namespace tabulon {

namespace tabulon_results {

using namespace qvx::TProjectDB;

constexpr std::uint64_t Layout(TDataLayout ALayout) { return static_cast<std::uint64_t>(ALayout); }
constexpr std::uint64_t Interpretation(TDataInterpretation AValue) { return static_cast<std::uint64_t>(AValue); }

struct TStoredResult {
  std::uint64_t Id = NullId;
  std::uint64_t Layout = 0;
  std::uint64_t ComponentSize = 0;
  std::uint64_t Interpretation = 0;
  std::uint64_t Bytes = 0;
};

// The stored results of the variable on the entity at the step, by id.
std::vector<TStoredResult> StoredResults(TDatabase& ADatabase, std::uint64_t AVariableId, std::uint64_t AMeshEntityId,
                                         std::uint64_t AStepId) {
  TStatement statement = ADatabase.Prepare(
      "SELECT id, data_layout, component_size, data_interpretation, typeof(data), length(data) FROM result "
      "WHERE mesh_entity_id = ? AND step_id = ? AND variable_id = ? ORDER BY id",
      "result");
  statement.BindKey(1, AMeshEntityId).BindKey(2, AStepId).BindKey(3, AVariableId);
  std::vector<TStoredResult> results;
  while (statement.Step()) {
    const TRow row(ADatabase, statement);
    if (row.Text(4) != "blob") row.Corrupt(5, "holds no BLOB");
    results.push_back({row.Unsigned(0), row.Unsigned(1), row.Unsigned(2), row.Unsigned(3), row.Unsigned(5)});
  }
  return results;
}

// The values of the stored result, checked against the entity's shape.
TCallerBuffer<std::uint8_t> ReadStored(TDatabase& ADatabase, std::uint64_t AMeshEntityId, const TComponentShape& AShape,
                                       const TStoredResult& AResult, std::uint64_t& ATuples) {
  const std::uint64_t width = InterpretationWidth(AResult.Interpretation);
  const std::string row = "row " + std::to_string(AResult.Id) + ": ";
  if (width == 0 || AResult.ComponentSize == 0)
    ADatabase.Raise(TABULON_CORRUPT_ROW, "result", row + "holds values of no kind or no components");
  ATuples = TupleCount(ADatabase, AMeshEntityId, AShape, AResult.Layout);
  if (AResult.Bytes != Multiply(Multiply(ATuples, AResult.ComponentSize), width))
    ADatabase.Raise(TABULON_CORRUPT_ROW, "result",
                    row + std::to_string(AResult.Bytes) + " bytes do not fit " + std::to_string(ATuples) + " tuples");
  return TCallerBuffer<std::uint8_t>(
      static_cast<std::uint8_t*>(ReadBlobForCaller(ADatabase, "result", "data", AResult.Id, AResult.Bytes)));
}

TCallerBuffer<std::uint8_t> WidenFloats(TCallerBuffer<std::uint8_t> AValues, std::uint64_t ACount) {
  TCallerBuffer<std::uint8_t> doubles(static_cast<std::uint8_t*>(AllocateForCaller(ACount * sizeof(double))));
  const auto* in = reinterpret_cast<const float*>(AValues.get());
  auto* out = reinterpret_cast<double*>(doubles.get());
  for (std::uint64_t i = 0; i < ACount; ++i) out[i] = in[i];
  return doubles;
}

// One tuple per entry of the component data, taken from the tuple of its node
// among the entity's distinct nodes.
TCallerBuffer<std::uint8_t> ExpandUniqueNodal(TDatabase& ADatabase, std::uint64_t AMeshEntityId,
                                              const TComponentShape& AShape, const std::uint8_t* AValues,
                                              std::uint64_t ATupleBytes, std::uint64_t& ATuples) {
  std::uint64_t count = 0;
  const TCallerBuffer<std::uint64_t> data = ReadComponentData(ADatabase, AMeshEntityId, AShape, count);
  const std::vector<std::uint64_t> nodes = UniqueNodes(data.get(), count, AShape.NodeCount);
  TCallerBuffer<std::uint8_t> expanded(static_cast<std::uint8_t*>(AllocateForCaller(Multiply(count, ATupleBytes))));
  if (DenseNodeNumbers(count, AShape.NodeCount)) {
    std::vector<std::uint64_t> rank(AShape.NodeCount + 1, 0);
    for (std::uint64_t i = 0; i < nodes.size(); ++i) rank[nodes[i]] = i;
    for (std::uint64_t i = 0; i < count; ++i)
      std::memcpy(expanded.get() + i * ATupleBytes, AValues + rank[data.get()[i]] * ATupleBytes, ATupleBytes);
  } else {
    for (std::uint64_t i = 0; i < count; ++i) {
      const auto rank = static_cast<std::uint64_t>(std::lower_bound(nodes.begin(), nodes.end(), data.get()[i]) - nodes.begin());
      std::memcpy(expanded.get() + i * ATupleBytes, AValues + rank * ATupleBytes, ATupleBytes);
    }
  }
  ATuples = count;
  return expanded;
}

TDerivedResultRecord DerivedResult(std::uint64_t ADb, std::uint64_t AVariableId, std::uint64_t AMeshEntityId,
                                   std::uint64_t AStepId, std::uint64_t ALayout, std::int32_t ACalculationLayout,
                                   bool AReturnBlob) {
  TDerivedResultRecord record{};
  record.variableId = AVariableId;
  record.meshEntityId = AMeshEntityId;
  record.stepId = AStepId;
  record.dataLayoutId = static_cast<std::uint32_t>(ALayout);
  record.calculationDataLayout = ACalculationLayout;
  record.resultId = NullId;
  record.status = Guard([&] {
    TDatabase& database = DatabaseOf(ADb);
    const TComponentShape shape = ShapeOfMeshEntity(database, AMeshEntityId);
    const std::vector<TStoredResult> stored = StoredResults(database, AVariableId, AMeshEntityId, AStepId);
    const std::string what = "variable " + std::to_string(AVariableId) + " on mesh entity " +
                             std::to_string(AMeshEntityId) + " at step " + std::to_string(AStepId);
    if (stored.empty()) database.Raise(TABULON_NOT_FOUND, "result", "no result of " + what);
    const TStoredResult* source = nullptr;
    bool expand = false;
    for (const TStoredResult& result : stored)
      if (!source && (ALayout == Layout(dlNone) || result.Layout == ALayout)) source = &result;
    if (!source && ALayout == Layout(dlNodal))
      for (const TStoredResult& result : stored)
        if (!source && result.Layout == Layout(dlUniqueNodal)) {
          source = &result;
          expand = true;
        }
    if (!source)
      database.Raise(TABULON_NOT_AVAILABLE, "result",
                     "data layout " + std::to_string(stored.front().Layout) + " of " + what +
                         " cannot be converted to layout " + std::to_string(ALayout) + " yet");
    std::uint64_t tuples = 0;
    TCallerBuffer<std::uint8_t> values = ReadStored(database, AMeshEntityId, shape, *source, tuples);
    std::uint64_t interpretation = source->Interpretation;
    if (interpretation == Interpretation(diFloat)) {
      values = WidenFloats(std::move(values), tuples * source->ComponentSize);
      interpretation = Interpretation(diDouble);
    }
    std::uint64_t layout = source->Layout;
    if (expand) {
      const std::uint64_t tupleBytes = source->ComponentSize * InterpretationWidth(interpretation);
      values = ExpandUniqueNodal(database, AMeshEntityId, shape, values.get(), tupleBytes, tuples);
      layout = Layout(dlNodal);
    }
    record.dataLayoutId = static_cast<std::uint32_t>(layout);
    record.componentSize = source->ComponentSize;
    record.dataInterpretationId = static_cast<std::uint32_t>(interpretation);
    record.tupleCount = tuples;
    record.resultId = source->Id;
    if (AReturnBlob) {
      record.blob.size = tuples * source->ComponentSize * InterpretationWidth(interpretation);
      record.blob.data = values.release();
    }
  });
  if (record.status != TABULON_OK) record.resultId = NullId;
  return record;
}

// The variable ids of stored results on the entity at the step, ascending.
std::vector<std::uint64_t> StoredVariables(TDatabase& ADatabase, std::uint64_t AMeshEntityId, std::uint64_t AStepId) {
  TStatement entity = ADatabase.Prepare("SELECT 1 FROM mesh_entity WHERE id = ?", "mesh_entity");
  entity.BindKey(1, AMeshEntityId);
  if (!entity.Step())
    ADatabase.Raise(TABULON_NOT_FOUND, "mesh_entity", "no mesh entity " + std::to_string(AMeshEntityId));
  TStatement statement = ADatabase.Prepare(
      "SELECT DISTINCT variable_id FROM result WHERE mesh_entity_id = ? AND step_id = ? ORDER BY variable_id",
      "result");
  statement.BindKey(1, AMeshEntityId).BindKey(2, AStepId);
  std::vector<std::uint64_t> ids;
  while (statement.Step()) ids.push_back(TRow(ADatabase, statement).Unsigned(0));
  return ids;
}

// The element entity a curve point (or a partial element) is part of; the entity itself otherwise.
std::uint64_t ElementOf(TDatabase& ADatabase, std::uint64_t AMeshEntityId) {
  std::uint64_t id = AMeshEntityId;
  for (int hop = 0; hop < 2; ++hop) {
    const TComponentShape shape = ShapeOfMeshEntity(ADatabase, id);
    if (shape.Application != static_cast<std::uint64_t>(appPartialNodal) &&
        shape.Application != static_cast<std::uint64_t>(appPartialIntegrationPoint) &&
        shape.Application != static_cast<std::uint64_t>(appPartialElement))
      break;
    TStatement link = ADatabase.Prepare(
        "SELECT target_id FROM mesh_entity_link WHERE source_id = ? AND link_type = ? ORDER BY id LIMIT 1",
        "mesh_entity_link");
    link.Bind(1, id).Bind(2, static_cast<std::uint64_t>(icIsPartOf));
    if (!link.Step()) break;
    id = TRow(ADatabase, link).Unsigned(0);
  }
  return id;
}

void HandOut(const std::vector<std::uint64_t>& AIds, std::uint64_t** AOut, std::uint64_t* ACount) {
  auto* ids = static_cast<std::uint64_t*>(AllocateForCaller(AIds.size() * sizeof(std::uint64_t)));
  if (!AIds.empty()) std::memcpy(ids, AIds.data(), AIds.size() * sizeof(std::uint64_t));
  if (AOut) *AOut = ids;
  else std::free(ids);
  if (ACount) *ACount = AIds.size();
}

// A new BLOB of ATupleOut values per tuple of the input, made by AMake(in, out) per tuple.
template <class F>
CBlobData CutBlob(const CBlobData* ABlob, std::uint64_t AInterpretation, std::uint64_t AComponentCount,
                  std::uint64_t ATupleOut, std::int32_t* AStatus, F&& AMake) {
  CBlobData result{nullptr, 0};
  const std::int32_t status = Guard([&] {
    if (!ABlob) throw TError(TABULON_INVALID_ARGUMENT, "no BLOB given");
    const std::uint64_t width = InterpretationWidth(AInterpretation);
    if (width == 0)
      throw TError(TABULON_INVALID_ARGUMENT,
                   "data interpretation " + std::to_string(AInterpretation) + " holds no values");
    if (AComponentCount == 0) throw TError(TABULON_INVALID_ARGUMENT, "component count 0");
    const std::uint64_t tupleBytes = Multiply(width, AComponentCount);
    if (ABlob->size % tupleBytes != 0)
      throw TError(TABULON_SIZE_MISMATCH, "a BLOB of " + std::to_string(ABlob->size) +
                                              " bytes holds no whole number of tuples of " +
                                              std::to_string(tupleBytes) + " bytes");
    if (ABlob->size != 0 && !ABlob->data) throw TError(TABULON_INVALID_ARGUMENT, "a BLOB without data");
    const std::uint64_t tuples = ABlob->size / tupleBytes;
    const std::uint64_t outBytes = Multiply(tuples, ATupleOut * width);
    auto* out = static_cast<std::uint8_t*>(AllocateForCaller(outBytes));
    const auto* in = static_cast<const std::uint8_t*>(ABlob->data);
    for (std::uint64_t t = 0; t < tuples; ++t) AMake(in + t * tupleBytes, out + t * ATupleOut * width, width);
    result = {out, outBytes};
  });
  if (AStatus) *AStatus = status;
  return result;
}

}  // namespace tabulon_results

}  // namespace tabulon

using namespace tabulon;
using namespace tabulon::tabulon_results;

extern "C" {

TABULON_EXPORT TDerivedResultRecord createDerivedResult(uint64_t db, uint64_t variableId, uint64_t meshEntityId,
                                                        uint64_t stepId, uint64_t dataLayoutId,
                                                        int32_t calculationDataLayout, uint8_t returnBlob,
                                                        uint8_t storeInDatabase) {
  // The values handed out are stored ones, re-laid out at most: there is nothing new to store.
  (void)storeInDatabase;
  return DerivedResult(db, variableId, meshEntityId, stepId, dataLayoutId, calculationDataLayout, returnBlob != 0);
}

TABULON_EXPORT TDerivedResultRecord createDerivedResultWithAsyncStore(uint64_t db, uint64_t variableId,
                                                                      uint64_t meshEntityId, uint64_t stepId,
                                                                      uint64_t dataLayoutId,
                                                                      int32_t calculationDataLayout,
                                                                      uint8_t returnBlob) {
  return DerivedResult(db, variableId, meshEntityId, stepId, dataLayoutId, calculationDataLayout, returnBlob != 0);
}

TABULON_EXPORT TDerivedResultRecord computeSingleCurveResult(uint64_t db, uint64_t curvePointMeshEntityId,
                                                             uint64_t variableId, uint64_t stepId,
                                                             uint8_t storeInDatabase) {
  (void)storeInDatabase;
  TDerivedResultRecord record{};
  record.variableId = variableId;
  record.meshEntityId = curvePointMeshEntityId;
  record.stepId = stepId;
  record.resultId = NullId;
  record.status = Guard([&] {
    TDatabase& database = DatabaseOf(db);
    ShapeOfMeshEntity(database, curvePointMeshEntityId);
    database.Raise(TABULON_NOT_AVAILABLE, "result", "curve results are not available in this version");
  });
  return record;
}

TABULON_EXPORT int32_t storedVariablesOnMeshEntity(uint64_t db, uint64_t meshEntityId, uint64_t stepId, uint64_t** ids,
                                                   uint64_t* count) {
  return Guard([&] { HandOut(StoredVariables(DatabaseOf(db), meshEntityId, stepId), ids, count); });
}

TABULON_EXPORT int32_t availableVariablesOnMeshEntity(uint64_t db, uint64_t meshEntityId, uint64_t stepId,
                                                      uint64_t** ids, uint64_t* count) {
  return Guard([&] {
    TDatabase& database = DatabaseOf(db);
    HandOut(StoredVariables(database, ElementOf(database, meshEntityId), stepId), ids, count);
  });
}

TABULON_EXPORT int32_t derivedVariablesOnMeshEntity(uint64_t db, uint64_t meshEntityId, uint64_t phaseId,
                                                    const uint64_t* ids, uint64_t count, uint64_t** derivedIds,
                                                    uint64_t* derivedCount) {
  (void)phaseId;
  const std::int32_t status = Guard([&] {
    TDatabase& database = DatabaseOf(db);
    if (count != 0 && !ids) throw TError(TABULON_INVALID_ARGUMENT, "no variable ids given");
    ShapeOfMeshEntity(database, meshEntityId);
    // No variable is derived from others in this version.
    HandOut({}, derivedIds, derivedCount);
  });
  return status == TABULON_OK ? 0 : (status < 0 ? status : -status);
}

TABULON_EXPORT CBlobData extractComponentFromBlob(const CBlobData* blob, uint64_t dataInterpretationId,
                                                  uint64_t componentCount, uint64_t componentIndex, int32_t* status) {
  if (componentIndex >= componentCount) {
    SetLastError(TABULON_INVALID_ARGUMENT, "component " + std::to_string(componentIndex) + " of " +
                                               std::to_string(componentCount) + " components");
    if (status) *status = TABULON_INVALID_ARGUMENT;
    return {nullptr, 0};
  }
  return CutBlob(blob, dataInterpretationId, componentCount, 1, status,
                 [&](const std::uint8_t* in, std::uint8_t* out, std::uint64_t width) {
                   std::memcpy(out, in + componentIndex * width, width);
                 });
}

TABULON_EXPORT CBlobData extractSliceFromBlob(const CBlobData* blob, uint64_t dataInterpretationId,
                                              uint64_t componentCount, uint64_t offset, uint64_t length,
                                              int32_t* status) {
  if (length == 0 || offset >= componentCount || length > componentCount - offset) {
    SetLastError(TABULON_INVALID_ARGUMENT, "components " + std::to_string(offset) + " to " +
                                               std::to_string(offset + length) + " of " +
                                               std::to_string(componentCount) + " components");
    if (status) *status = TABULON_INVALID_ARGUMENT;
    return {nullptr, 0};
  }
  return CutBlob(blob, dataInterpretationId, componentCount, length, status,
                 [&](const std::uint8_t* in, std::uint8_t* out, std::uint64_t width) {
                   std::memcpy(out, in + offset * width, length * width);
                 });
}

TABULON_EXPORT CBlobData computeVectorLengthFromBlob(const CBlobData* blob, uint64_t dataInterpretationId,
                                                     uint64_t componentCount, int32_t* status) {
  const bool isFloat = dataInterpretationId == Interpretation(diFloat);
  if (!isFloat && dataInterpretationId != Interpretation(diDouble)) {
    SetLastError(TABULON_INVALID_ARGUMENT,
                 "vector lengths of data interpretation " + std::to_string(dataInterpretationId));
    if (status) *status = TABULON_INVALID_ARGUMENT;
    return {nullptr, 0};
  }
  return CutBlob(blob, dataInterpretationId, componentCount, 1, status,
                 [&](const std::uint8_t* in, std::uint8_t* out, std::uint64_t) {
                   double sum = 0;
                   for (std::uint64_t c = 0; c < componentCount; ++c) {
                     double v = 0;
                     if (isFloat) {
                       float f = 0;
                       std::memcpy(&f, in + c * sizeof(float), sizeof(float));
                       v = f;
                     } else {
                       std::memcpy(&v, in + c * sizeof(double), sizeof(double));
                     }
                     sum += v * v;
                   }
                   if (isFloat) {
                     const float length = static_cast<float>(std::sqrt(sum));
                     std::memcpy(out, &length, sizeof(float));
                   } else {
                     const double length = std::sqrt(sum);
                     std::memcpy(out, &length, sizeof(double));
                   }
                 });
}

TABULON_EXPORT int32_t clearCachedResultByMeshEntity(uint64_t db, uint64_t meshEntityId) {
  return Guard([&] { DatabaseOf(db).UniqueNodeCounts().erase(meshEntityId); });
}

}  // extern "C"
