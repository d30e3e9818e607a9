// The entry points of results on request: derived and curve results (made in
// TabulonDerived, kept in the connection's cache), the variables stored,
// derivable and available on an entity, and the cutting of BLOBs into
// components, slices and vector lengths.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>

#include "platform/tabulon/ProjectDBVocabulary.h"
#include "platform/tabulon/library/TabulonDatabase.h"
#include "platform/tabulon/library/TabulonDerived.h"

namespace tabulon {

namespace tabulon_results {

using namespace qvx::TProjectDB;

// Answers C calls with either a result record, an id list or a newly cut BLOB. Result requests
// build a record keyed by variable, entity, step and layouts, and pass through one cache routine
// that calls a maker only when no kept or still held block answers. Lists are gathered as vectors
// first and copied into a caller-owned array at the end. BLOB cuts share one routine that checks
// sizes and walks the tuples, while a small callback fills each output tuple. Work that can throw
// runs inside Guard, which turns a TError into a status, so a failure reaches the caller as a code
// with empty data.
constexpr std::uint64_t Interpretation(TDataInterpretation AValue) { return static_cast<std::uint64_t>(AValue); }

// The record of a request with the values made for it (or the failure).
TDerivedResultRecord Record(std::uint64_t AVariableId, std::uint64_t AMeshEntityId, std::uint64_t AStepId,
                            std::uint64_t ALayout, std::int32_t ACalculationLayout) {
  // Value initialisation leaves the blob null and the status zero, so a request that fails early
  // still returns a fully defined record.
  TDerivedResultRecord record{};
  record.variableId = AVariableId;
  record.meshEntityId = AMeshEntityId;
  record.stepId = AStepId;
  // The record holds the layout in 32 bits. Cached therefore takes the full 64-bit value as a
  // separate argument and builds its key from that, not from this field.
  record.dataLayoutId = static_cast<std::uint32_t>(ALayout);
  record.calculationDataLayout = ACalculationLayout;
  record.resultId = NullId;
  return record;
}

// Overwrites the requested layout with the layout the values really have, so a caller must read
// dataLayoutId from the answer. Also used with a result that has no data yet, in which case only
// the descriptive fields are set.
void Fill(TDerivedResultRecord& ARecord, const TCachedResult& AResult, bool AReturnBlob) {
  ARecord.dataLayoutId = static_cast<std::uint32_t>(AResult.Layout);
  ARecord.componentSize = AResult.ComponentSize;
  ARecord.dataInterpretationId = static_cast<std::uint32_t>(AResult.Interpretation);
  ARecord.tupleCount = AResult.Tuples;
  ARecord.resultId = AResult.ResultId;
  if (AReturnBlob && AResult.Data) {
    // Gives the caller a share of the block, not a copy of the values. The share has to be
    // returned through ReleaseForCaller, as Cached does itself when a request fails.
    ARecord.blob.data = HandToCaller(AResult.Data);
    ARecord.blob.size = AResult.Bytes;
  }
}

// Answers a request from the connection's cache, or makes the values with
// AMake (and keeps them when the blob was asked for).
template <class F>
TDerivedResultRecord Cached(std::uint64_t ADb, TDerivedResultRecord ARecord, std::uint64_t ALayout, bool AReturnBlob,
                            F&& AMake) {
  // Everything that can throw stays in this Guard. The record is captured by reference, so fields
  // set before a failure survive it and are tidied up after the status is known.
  ARecord.status = Guard([&] {
    TDatabase& database = DatabaseOf(ADb);
    // All five parts are needed: the same variable, entity and step give different values for
    // another target or calculation layout. Fill changes ARecord.dataLayoutId, so the key is built
    // before it runs.
    const TResultKey key{ARecord.variableId, ARecord.meshEntityId, ARecord.stepId, ALayout,
                         ARecord.calculationDataLayout};
    // A kept entry serves both kinds of request; without a blob only its description is copied.
    // The pointer refers into the cache and is used at once, before anything is put there.
    if (const TCachedResult* kept = database.ResultCache().Find(key)) {
      Fill(ARecord, *kept, AReturnBlob);
      return;
    }
    // Blocks too large for the cache may still be alive in a caller's hands. Finding one avoids
    // making a second copy of a large result. A request without a blob skips this and asks the
    // maker for the description only.
    if (AReturnBlob)
      if (const std::optional<TCachedResult> held = database.ResultCache().FindHeld(key)) {
        Fill(ARecord, *held, true);
        return;
      }
    TDerivedValues values = AMake(database, AReturnBlob);
    // The data member starts empty, so the Fill that follows sets the description alone. The blob
    // is added further down, once the block is shared.
    TCachedResult made{values.Layout, values.ComponentSize, values.Interpretation, values.Tuples, values.ResultId, {}};
    Fill(ARecord, made, false);
    // A result made without values is not cached: an entry without data would later be found for a
    // request that does want the blob.
    if (!AReturnBlob) return;
    const std::uint64_t bytes = values.Bytes();
    // One result may take at most a quarter of the budget, so a single large one cannot push out
    // nearly everything else. With a budget of 400 MB, a block of 100 MB is kept and one of 101 MB
    // is only remembered.
    if (bytes > 0 && bytes <= database.ResultCache().Budget() / 4) {
      // The cache and the caller share the one block of values.
      made.Data = ShareBlock(values.Data.release());
      made.Bytes = bytes;
      // The caller's share must be taken before Put, because made is moved into the cache there
      // and its data can no longer be read from it.
      ARecord.blob.data = HandToCaller(made.Data);
      ARecord.blob.size = bytes;
      database.ResultCache().Put(key, std::move(made));
      return;
    }
    // No values is a success: the record keeps its description with a null blob of size 0, and
    // nothing is cached.
    if (bytes == 0) return;
    // Too large to keep: shared with the caller all the same, and remembered while a caller holds it.
    made.Data = ShareBlock(values.Data.release());
    made.Bytes = bytes;
    ARecord.blob.data = HandToCaller(made.Data);
    ARecord.blob.size = bytes;
    database.ResultCache().Remember(key, made);
  });
  // A step after HandToCaller, such as Put, can still fail. The share already given out is then
  // released here, so a record with an error status never carries a blob or a result id the caller
  // would have to deal with.
  if (ARecord.status != TABULON_OK) {
    ReleaseForCaller(ARecord.blob.data);
    ARecord.blob = {nullptr, 0};
    ARecord.resultId = NullId;
  }
  return ARecord;
}

TDerivedResultRecord DerivedResult(std::uint64_t ADb, std::uint64_t AVariableId, std::uint64_t AMeshEntityId,
                                   std::uint64_t AStepId, std::uint64_t ALayout, std::int32_t ACalculationLayout,
                                   bool AReturnBlob) {
  // The layout goes in twice, once for the record and once in full width for the key. The maker
  // receives the blob flag, so it can leave out the values when only the description is wanted.
  return Cached(ADb, Record(AVariableId, AMeshEntityId, AStepId, ALayout, ACalculationLayout), ALayout, AReturnBlob,
                [&](TDatabase& ADatabase, bool AWithValues) {
                  return DeriveResult(ADatabase, AVariableId, AMeshEntityId, AStepId, ALayout, ACalculationLayout,
                                      AWithValues);
                });
}

// The variable ids of stored results on the entity at the step, ascending.
std::vector<std::uint64_t> StoredVariables(TDatabase& ADatabase, std::uint64_t AMeshEntityId, std::uint64_t AStepId) {
  // Checked first so that an unknown entity raises a not-found error, while an existing entity
  // without results gives an empty list.
  TStatement entity = ADatabase.Prepare("SELECT 1 FROM mesh_entity WHERE id = ?", "mesh_entity");
  entity.BindKey(1, AMeshEntityId);
  if (!entity.Step()) ADatabase.RaiseNotFound("mesh_entity", "no mesh entity " + std::to_string(AMeshEntityId));
  // Found through the index, read from the rows themselves (see TContext).
  TStatement statement = ADatabase.Prepare(
      "SELECT t.variable_id, t.mesh_entity_id, t.step_id, t.id FROM result s LEFT JOIN result t ON t.id = s.id "
      "WHERE s.mesh_entity_id = ?1 AND s.step_id = ?2",
      "result");
  // Bound parameters count from 1, whereas the row columns read below count from 0.
  statement.RowsFoundThroughIndex(3).BindKey(1, AMeshEntityId).BindKey(2, AStepId);
  std::vector<std::uint64_t> ids;
  while (statement.Step()) {
    const TRow row(ADatabase, statement);
    // The condition was tested on the index side s, but these columns come from the row itself, t.
    // Comparing both keys again makes sure that the entry and the row agree before the variable id
    // is used.
    row.RequireKey(1, AMeshEntityId);
    row.RequireKey(2, AStepId);
    ids.push_back(row.Variable(0));
  }
  // Sorting must come first, since unique only drops neighbours. One variable can have several
  // results here: 7, 3, 7 becomes 3, 7.
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  return ids;
}

// The element entity a curve point (or a partial element) is part of; the entity itself otherwise.
std::uint64_t ElementOf(TDatabase& ADatabase, std::uint64_t AMeshEntityId) {
  std::uint64_t id = AMeshEntityId;
  // Two hops are enough for a curve point of a partial element: point to partial element, then to
  // the element. The shape is looked up again for each new id, and the walk ends early at an
  // entity that is not partial.
  for (int hop = 0; hop < 2; ++hop) {
    const TComponentShape shape = ShapeOfMeshEntity(ADatabase, id);
    if (shape.Application != static_cast<std::uint64_t>(appPartialNodal) &&
        shape.Application != static_cast<std::uint64_t>(appPartialIntegrationPoint) &&
        shape.Application != static_cast<std::uint64_t>(appPartialElement))
      break;
    const std::uint64_t whole = WholeOf(ADatabase, id);
    // A partial entity without a recorded whole stands for itself, so the last valid id is
    // returned rather than NullId.
    if (whole == NullId) break;
    id = whole;
  }
  return id;
}

// Copies the ids into an array the caller owns. Either out pointer may be null, so a caller can
// ask for the count alone.
void HandOut(const std::vector<std::uint64_t>& AIds, std::uint64_t** AOut, std::uint64_t* ACount) {
  auto* ids = static_cast<std::uint64_t*>(AllocateForCaller(AIds.size() * sizeof(std::uint64_t)));
  // The data pointer of an empty vector may be null, which memcpy does not accept even for zero
  // bytes.
  if (!AIds.empty()) std::memcpy(ids, AIds.data(), AIds.size() * sizeof(std::uint64_t));
  // Without an out pointer nobody could free the array later, so it is freed here.
  if (AOut) *AOut = ids;
  else std::free(ids);
  if (ACount) *ACount = AIds.size();
}

// A new BLOB of ATupleOut values per tuple of the input, made by AMake(in, out) per tuple.
template <class F>
CBlobData CutBlob(const CBlobData* ABlob, std::uint64_t AInterpretation, std::uint64_t AComponentCount,
                  std::uint64_t ATupleOut, std::int32_t* AStatus, F&& AMake) {
  CBlobData result{nullptr, 0};
  // The result is assigned as the last step inside Guard, so any failure leaves it at null and
  // size 0.
  const std::int32_t status = Guard([&] {
    if (!ABlob) throw TError(TABULON_INVALID_ARGUMENT, "no BLOB given");
    const std::uint64_t width = InterpretationWidth(AInterpretation);
    // A width of 0 would make the tuple size 0 and the remainder below a division by zero. The
    // check on the component count guards against the same thing.
    if (width == 0)
      throw TError(TABULON_INVALID_ARGUMENT,
                   "data interpretation " + std::to_string(AInterpretation) + " holds no values");
    if (AComponentCount == 0) throw TError(TABULON_INVALID_ARGUMENT, "component count 0");
    // Multiply is used because the component count comes straight from the caller. Example:
    // doubles with 3 components give 8 * 3 = 24 bytes per tuple, so a BLOB of 48 bytes has 2
    // tuples and one of 50 bytes is refused.
    const std::uint64_t tupleBytes = Multiply(width, AComponentCount);
    if (ABlob->size % tupleBytes != 0)
      throw TError(TABULON_SIZE_MISMATCH, "a BLOB of " + std::to_string(ABlob->size) +
                                              " bytes holds no whole number of tuples of " +
                                              std::to_string(tupleBytes) + " bytes");
    // An empty BLOB may have a null pointer: it has 0 tuples, and the loop never touches the data.
    if (ABlob->size != 0 && !ABlob->data) throw TError(TABULON_INVALID_ARGUMENT, "a BLOB without data");
    const std::uint64_t tuples = ABlob->size / tupleBytes;
    // Callers keep ATupleOut no larger than the component count, so ATupleOut * width cannot
    // exceed the tuple size already checked. Cutting one component out of 2 tuples of doubles
    // gives 2 * 8 = 16 bytes.
    const std::uint64_t outBytes = Multiply(tuples, ATupleOut * width);
    auto* out = static_cast<std::uint8_t*>(AllocateForCaller(outBytes));
    const auto* in = static_cast<const std::uint8_t*>(ABlob->data);
    // AMake gets the start of each tuple in both blocks and must write exactly ATupleOut values,
    // because the output block is not filled in any other way here.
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

// Takes the same path as createDerivedResult and waits for it, so the record is complete when the
// call returns.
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
  // Curve values are computed from stored ones: there is nothing new to store.
  (void)storeInDatabase;
  const auto layout = static_cast<std::uint64_t>(dlNoDataLayout);
  // The curve point takes the place of the mesh entity in the key, with no data layout and
  // calculation layout 0. The blob is always requested, which is why the maker ignores its flag.
  return Cached(
      db, Record(variableId, curvePointMeshEntityId, stepId, layout, 0), layout, true,
      [&](TDatabase& ADatabase, bool) { return CurveResult(ADatabase, curvePointMeshEntityId, variableId, stepId); });
}

TABULON_EXPORT int32_t storedVariablesOnMeshEntity(uint64_t db, uint64_t meshEntityId, uint64_t stepId, uint64_t** ids,
                                                   uint64_t* count) {
  return Guard([&] { HandOut(StoredVariables(DatabaseOf(db), meshEntityId, stepId), ids, count); });
}

TABULON_EXPORT int32_t availableVariablesOnMeshEntity(uint64_t db, uint64_t meshEntityId, uint64_t stepId,
                                                      uint64_t** ids, uint64_t* count) {
  return Guard([&] {
    TDatabase& database = DatabaseOf(db);
    // A curve point or partial element reports the variables stored on its whole element.
    // storedVariablesOnMeshEntity, in contrast, looks only at the entity it is given.
    HandOut(StoredVariables(database, ElementOf(database, meshEntityId), stepId), ids, count);
  });
}

TABULON_EXPORT int32_t derivedVariablesOnMeshEntityWithStatus(uint64_t db, uint64_t meshEntityId, uint64_t phaseId,
                                                              const uint64_t* ids, uint64_t count,
                                                              uint64_t** derivedIds, uint64_t* derivedCount) {
  // The layout conversions of a variable do not depend on the phase.
  (void)phaseId;
  return Guard([&] {
    TDatabase& database = DatabaseOf(db);
    // A null list is accepted together with count 0.
    if (count != 0 && !ids) throw TError(TABULON_INVALID_ARGUMENT, "no variable ids given");
    const std::vector<std::uint64_t> variables = DerivableVariables(database, meshEntityId, ids, count);
    // derivedVariablesOnMeshEntity returns the count as a signed 32-bit number, so longer lists
    // are refused here, before an array is allocated for the caller.
    if (variables.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
      throw TError(TABULON_INVALID_ARGUMENT, "too many variables");
    HandOut(variables, derivedIds, derivedCount);
  });
}

TABULON_EXPORT int32_t derivedVariablesOnMeshEntity(uint64_t db, uint64_t meshEntityId, uint64_t phaseId,
                                                    const uint64_t* ids, uint64_t count, uint64_t** derivedIds,
                                                    uint64_t* derivedCount) {
  // A local count is used because derivedCount may be null while the return value still needs the
  // number.
  std::uint64_t derived = 0;
  const std::int32_t status =
      derivedVariablesOnMeshEntityWithStatus(db, meshEntityId, phaseId, ids, count, derivedIds, &derived);
  // Count and failure share one return value, so errors must be negative: status 5 comes back as
  // -5, and -3 stays -3. Zero means success with no derivable variables. On failure derivedCount
  // is left untouched.
  if (status != TABULON_OK) return status < 0 ? status : -status;
  if (derivedCount) *derivedCount = derived;
  return static_cast<std::int32_t>(derived);
}

TABULON_EXPORT CBlobData extractComponentFromBlob(const CBlobData* blob, uint64_t dataInterpretationId,
                                                  uint64_t componentCount, uint64_t componentIndex, int32_t* status) {
  // Runs outside Guard, so the error text and status are set by hand. A component count of 0 is
  // caught here too, as no index is below it.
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
  // The order matters: once offset is known to be below the count, the subtraction cannot wrap,
  // whereas testing offset + length could overflow. With 6 components, offset 4 and length 2 pass,
  // but length 3 is refused.
  if (length == 0 || offset >= componentCount || length > componentCount - offset) {
    SetLastError(TABULON_INVALID_ARGUMENT, "components " + std::to_string(offset) + " to " +
                                               std::to_string(offset + length) + " of " +
                                               std::to_string(componentCount) + " components");
    if (status) *status = TABULON_INVALID_ARGUMENT;
    return {nullptr, 0};
  }
  return CutBlob(blob, dataInterpretationId, componentCount, length, status,
                 [&](const std::uint8_t* in, std::uint8_t* out, std::uint64_t width) {
                   // Components of a tuple lie side by side, so one copy takes the slice. For
                   // floats with offset 4 and length 2, bytes 16 to 23 of each tuple are copied.
                   std::memcpy(out, in + offset * width, length * width);
                 });
}

TABULON_EXPORT CBlobData computeVectorLengthFromBlob(const CBlobData* blob, uint64_t dataInterpretationId,
                                                     uint64_t componentCount, int32_t* status) {
  // Only the two floating point interpretations have a length here; the output keeps the
  // interpretation of the input.
  const bool isFloat = dataInterpretationId == Interpretation(diFloat);
  if (!isFloat && dataInterpretationId != Interpretation(diDouble)) {
    SetLastError(TABULON_INVALID_ARGUMENT,
                 "vector lengths of data interpretation " + std::to_string(dataInterpretationId));
    if (status) *status = TABULON_INVALID_ARGUMENT;
    return {nullptr, 0};
  }
  return CutBlob(blob, dataInterpretationId, componentCount, 1, status,
                 [&](const std::uint8_t* in, std::uint8_t* out, std::uint64_t) {
                   // The sum is kept in double for floats too, so squares of large floats do not
                   // overflow on the way. Components 3 and 4 give 9 + 16 = 25 and a length of 5.
                   double sum = 0;
                   for (std::uint64_t c = 0; c < componentCount; ++c) {
                     double v = 0;
                     if (isFloat) {
                       float f = 0;
                       // Copied with memcpy because a BLOB is plain bytes and need not be aligned
                       // for float or double.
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
  // The handle is resolved inside Guard, so an error raised there becomes the returned status
  // instead of an exception crossing the C interface.
  return Guard([&] { DatabaseOf(db).ForgetMeshEntity(meshEntityId); });
}

}  // extern "C"
