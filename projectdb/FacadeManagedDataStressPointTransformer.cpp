/*
 * Builds flat arrays that cover the stress points of a list of mesh entities: their coordinates, a
 * cell table with one cell per point, and the result values stored for them. A table of offsets,
 * counted in points, gives each entity its place, so that coordinates and results follow the same
 * order. That table and the transforms per component type are made on demand and kept between
 * calls. Both array builders ask for the point total first, since this also brings the offsets up
 * to date before they are read directly. The target handler supplies point counts, default values
 * and the cell type code.
 */
#include "projectdb/FacadeManagedDataStressPointTransformer.h"

#include <algorithm>
#include <cstring>

#include "runtime/Format.h"
#include "projectdb/FMDMeshEntityComponentData.h"
#include "projectdb/FMDMeshEntityResultData.h"
#include "projectdb/FMDNodeCoordinates.h"
#include "projectdb/FMOMesh.h"
#include "projectdb/FMOMeshComponentType.h"
#include "projectdb/FMOMeshEntity.h"
#include "projectdb/FMOMeshEntityResult.h"
#include "projectdb/FacadeManagedDataOwningStrategies.h"
#include "projectdb/FacadeManagedDataWithInitializer.h"
#include "projectdb/FacadeManagedObjectsContainer.h"
#include "projectdb/ProjectDBFacade_Abstract.h"
#include "projectdb/SQLiteApi_Abstract.h"
#include "projectdb/StressPointTransform.h"

namespace qvx {

using namespace TProjectDB;

TFacadeManagedDataStressPointTransformer::TFacadeManagedDataStressPointTransformer(
    std::unique_ptr<TTransformerTargetHandler_Abstract> ATargetHandler)
    : TFacadeManagedDataTransformer_Abstract(std::move(ATargetHandler)) {}

TFacadeManagedDataStressPointTransformer::~TFacadeManagedDataStressPointTransformer() = default;

const TStressPointTransform& TFacadeManagedDataStressPointTransformer::GetStressPointTransform(
    std::int32_t AMeshDimension, const TFMOMeshComponentType& AMeshComponentType) {
  // The key is the address of the component type, so types must stay alive and in place while this
  // object is used. The dimension is not part of the key: it matters only for the call that
  // creates the transform.
  auto& transform = FStressPointTransforms[&AMeshComponentType];
  if (!transform) transform = FTargetHandler->CreateStressPointTransformFor(AMeshDimension, AMeshComponentType);
  return *transform;
}

std::uint64_t TFacadeManagedDataStressPointTransformer::GetCellCountPerComponent(
    std::int32_t AMeshDimension, const TFMOMeshComponentType& AMeshComponentType) {
  // A negative count is raised to 0 before the cast; otherwise -1 would become an enormous
  // unsigned number.
  return static_cast<std::uint64_t>(
      std::max(GetStressPointTransform(AMeshDimension, AMeshComponentType).StressPointCount(), 0));
}

std::uint64_t TFacadeManagedDataStressPointTransformer::StressPointOffsetOf(const TFMOMeshEntity* AMeshEntity) {
  UpdateMeshEntityStressPointOffsets();
  // A lookup with find leaves the table as it is. An entity that is not in the table gets the same
  // answer as one without stress points.
  const auto it = FMeshEntityStressPointOffset.find(AMeshEntity);
  return it == FMeshEntityStressPointOffset.end() ? NoStressPointOffset : it->second;
}

// Lays the entities out one after another in list order. With 4 points on each of 10 components,
// the first entity starts at 0 and the next at 40; if that one has 8 points on each of 5
// components, the third starts at 80.
void TFacadeManagedDataStressPointTransformer::UpdateMeshEntityStressPointOffsets() {
  // The number of entities is what tells whether the table is current. It is stored only after the
  // loop, so a build ended by an exception is started afresh by the next call.
  if (FOffsetsForEntityCount == FMeshEntities.size()) return;
  FMeshEntityStressPointOffset.clear();
  std::uint64_t offset = 0;
  for (const TFMOMeshEntity* entity : FMeshEntities) {
    const TFMOMeshComponentType& type = *entity->MeshComponentType();
    const TStressPointTransform& transform =
        GetStressPointTransform(entity->Mesh() ? entity->Mesh()->Dimension() : 0, type);
    // Sizes come from the handler, positions from the transform: they must agree.
    const std::uint64_t points = transform.NodeCount() > 0 && transform.StressPointCount() > 0
                                     ? static_cast<std::uint64_t>(transform.StressPointCount())
                                     : 0;
    // The handler's count sizes the arrays and the transform's count moves the write position. A
    // difference between them would shift entities or write past the end, so it stops the work
    // here.
    if (FTargetHandler->GetStressPointCountFor(type) != points)
      throw EFacadeManagedDataStressPointTransformer(
          Format("Mesh component type (id=%d): the target handler counts %d stress points, its transform %d.",
                 {FMOIdOf(&type), FTargetHandler->GetStressPointCountFor(type), points}));
    auto& slot = FMeshEntityStressPointOffset[entity];
    // These entities take no room and leave the running offset unchanged. The marker sets them
    // apart from the entity that really starts at 0.
    if (points == 0 || entity->ComponentCount() == 0) {
      slot = NoStressPointOffset;
      continue;
    }
    slot = offset;
    offset = CheckedAdd(offset, CheckedMul(points, entity->ComponentCount()));
  }
  FOffsetsForEntityCount = FMeshEntities.size();
}

// Call this before reading FMeshEntityStressPointOffset directly: the table is current only after
// the update.
std::uint64_t TFacadeManagedDataStressPointTransformer::StressPointTotal() {
  UpdateMeshEntityStressPointOffsets();  // checks that handler and transforms agree
  return SumOverComponentTypes(
      [this](const TFMOMeshComponentType& AType) { return FTargetHandler->GetStressPointCountFor(AType); });
}

// The results are built in local blocks and handed over at the very end, so an exception on the
// way leaves the caller's four pointers as they were.
void TFacadeManagedDataStressPointTransformer::CreateStressPointConnectivityBLOBs(
    TProjectDBFacade_Abstract& AFacade, const TFMOMesh& AMesh, const TFMDNodeCoordinates& ANodeCoordinates,
    std::int32_t AResultingDimension, std::unique_ptr<TDataOwningStrategy>& AStressPointCoordinates,
    std::unique_ptr<TDataOwningStrategy>& AConnectivity, std::unique_ptr<TDataOwningStrategy>& AOffsets,
    std::unique_ptr<TDataOwningStrategy>& ATypes) {
  using TOwned = TDataOwningStrategy_OwnedUntyped;
  if (AResultingDimension < 1 || AResultingDimension > 3)
    throw EFacadeManagedDataStressPointTransformer(Format("Unhandled resulting dimension: %d", {AResultingDimension}));
  const std::uint64_t resulting = static_cast<std::uint64_t>(AResultingDimension);
  const std::uint64_t total = StressPointTotal();
  // The coordinates first: each entity's node numbers are read while they are made, and freed before the cell
  // tables take their place.
  auto coordinates = std::make_unique<TOwned>(CheckedMul(CheckedMul(total, resulting), sizeof(double)), true);
  const TDataOwningStrategy* nodes = TFMDNodeCoordinatesWithInitializer::OwningStrategyOf(&ANodeCoordinates);
  const auto* nodeCoordinates = nodes ? static_cast<const double*>(nodes->Data()) : nullptr;
  auto* out = static_cast<double*>(coordinates->Data());
  for (TFMOMeshEntity* entity : FMeshEntities) {
    // Skipping keeps `out` in step with the offsets, as these entities have no room in the array.
    // It also ensures that the entities handled below have at least one component, node and point.
    if (FMeshEntityStressPointOffset[entity] == NoStressPointOffset) continue;
    const TStressPointTransform& transform = GetStressPointTransform(AMesh.Dimension(), *entity->MeshComponentType());
    const auto nodesPerComponent = static_cast<std::uint64_t>(transform.NodeCount());
    const auto pointsPerComponent = static_cast<std::uint64_t>(transform.StressPointCount());
    // The number of nodes the mesh really has: 2400 bytes of coordinates in 3 dimensions give 2400
    // / (3 * 8) = 100. Without coordinates it is 0, so the node check below fails before the null
    // pointer can be used.
    const std::uint64_t available =
        nodes ? nodes->Size() / (static_cast<std::uint64_t>(transform.MeshDimension()) * sizeof(double)) : 0;
    const std::shared_ptr<TFMDMeshEntityComponentData> data = AFacade.GetMeshEntityComponentData(entity);
    const TDataOwningStrategy* numbers = data ? data->DataOwningStrategy() : nullptr;
    const std::uint64_t expected = CheckedMul(entity->ComponentCount(), nodesPerComponent);
    const std::uint64_t stored = numbers ? numbers->Size() / sizeof(std::uint64_t) : 0;
    // Missing component data count as 0 stored numbers. As `expected` is above 0 here, they end in
    // this exception and `numbers` is not null afterwards.
    if (stored != expected)
      throw EFacadeManagedDataStressPointTransformer(
          Format("%s: its component data hold %d node numbers, %d components of %d nodes need %d.",
                 {EntityText(*entity), stored, entity->ComponentCount(), nodesPerComponent, expected}));
    const auto* component = static_cast<const std::uint64_t*>(numbers->Data());
    // Node numbers start at 1, so 0 is as invalid as a number beyond the last node. The entity is
    // checked as a whole before the conversion uses these numbers to find coordinates.
    for (std::uint64_t i = 0; i < expected; ++i)
      if (component[i] == 0 || component[i] > available)
        throw EFacadeManagedDataStressPointTransformer(Format("%s refers to node %d, the mesh has nodes 1 to %d.",
                                                              {EntityText(*entity), component[i], available}));
    // Each component consumes its own node numbers and writes its points directly behind those of
    // the previous one. With 8 nodes, 4 points and 3 resulting dimensions, `component` moves by 8
    // and `out` by 12 doubles.
    for (std::uint64_t k = 0; k < entity->ComponentCount(); ++k) {
      transform.Convert(nodeCoordinates, component, AResultingDimension, out);
      component += nodesPerComponent;
      out += pointsPerComponent * resulting;
    }
  }
  auto connectivity = std::make_unique<TOwned>(CheckedMul(total, 8), false);
  auto offsets = std::make_unique<TOwned>(CheckedMul(total, 8), false);
  auto types = std::make_unique<TOwned>(CheckedMul(total, 8), false);
  auto* c = static_cast<std::uint64_t*>(connectivity->Data());
  auto* o = static_cast<std::uint64_t*>(offsets->Data());
  auto* t = static_cast<std::uint64_t*>(types->Data());
  const std::uint64_t typeCode = FTargetHandler->GetTypeOrdinalForStressPoint();
  // Each point is a cell of its own, and its offset is the end of that cell in the connectivity.
  // Three points give connectivity 0, 1, 2 and offsets 1, 2, 3. The loop fills all three blocks
  // completely, which is why they were allocated without zeroing.
  for (std::uint64_t i = 0; i < total; ++i) {
    c[i] = i;
    o[i] = i + 1;
    t[i] = typeCode;
  }
  AStressPointCoordinates = std::move(coordinates);
  AConnectivity = std::move(connectivity);
  AOffsets = std::move(offsets);
  ATypes = std::move(types);
}

// Null means there is nothing to deliver: the interpretation has no value width or no result
// matches. Matching results that turn out to be empty still give a full array of default values.
std::unique_ptr<TDataOwningStrategy> TFacadeManagedDataStressPointTransformer::CreateStressPointResultBLOBs(
    TProjectDBFacade_Abstract& AFacade, TFMOStep* AStep, TResultVariable AResultVariable, std::uint64_t AComponentSize,
    TDataInterpretation ADataInterpretation) {
  const TTransformerDefaultValue defaultValue = FTargetHandler->GetDefaultValue(ADataInterpretation);
  const std::uint64_t width = ResultValueWidth<EFacadeManagedDataStressPointTransformer>(ADataInterpretation);
  if (width == 0) return nullptr;
  const std::vector<TFMOMeshEntityResult*> results = CollectResults(AFacade, AStep, [&](const TFMOMeshEntityResult& R) {
    return R.DataLayout() == dlStressPoint && R.ResultVariable() == AResultVariable &&
           R.ComponentSize() == AComponentSize && R.DataInterpretation() == ADataInterpretation;
  });
  if (results.empty()) return nullptr;
  const std::uint64_t total = StressPointTotal();
  const std::uint64_t valueBytes = CheckedMul(AComponentSize, width);
  // Shortcut for a single result that fills the entire array: its block is handed on without a
  // second allocation and copy. Null from WholeArrayOf is no error; the general path below then
  // does the work.
  if (results.size() == 1)
    if (auto whole = WholeArrayOf(AFacade, *results.front(), CheckedMul(total, valueBytes), ADataInterpretation))
      return whole;
  // Made once the first result's values have shown that a tuple of the
  // component size is what the database holds: the size a result row declares
  // alone does not allocate.
  std::unique_ptr<TDataOwningStrategy> target;
  for (TFMOMeshEntityResult* result : results) {
    const std::shared_ptr<TFMDMeshEntityResultData> data = AFacade.CreateMeshEntityResultData(result);
    // The points of an empty result keep the default value the target was filled with.
    if (!data || data->IsEmpty()) continue;
    const TDataOwningStrategy& source = *data->DataOwningStrategy();
    TFMOMeshEntity& entity = *result->MeshEntity();
    const std::uint64_t offset = FMeshEntityStressPointOffset[&entity];
    if (offset == NoStressPointOffset)
      throw EFacadeManagedDataStressPointTransformer(
          Format("Result (id=%d) holds stress point values, but %s has no stress points.",
                 {FMOIdOf(result), EntityText(entity)}));
    const std::uint64_t points =
        CheckedMul(FTargetHandler->GetStressPointCountFor(*entity.MeshComponentType()), entity.ComponentCount());
    // This equality also bounds the copy below: the source has exactly the size of the entity's
    // own range, so it cannot reach into the range of the next entity.
    if (source.Size() != CheckedMul(points, valueBytes))
      throw EFacadeManagedDataStressPointTransformer(
          Format("Result (id=%d) stress point size does not match mesh entity (id=%d) size. ",
                 {FMOIdOf(result), FMOIdOf(&entity)}));
    if (!target) target = CreateFilledArray(CheckedMul(total, AComponentSize), ADataInterpretation, defaultValue);
    // Offsets count points, so they are scaled by the bytes of one tuple: 6 floats take 24 bytes,
    // and an entity starting at point 40 is copied to byte 960.
    std::memcpy(static_cast<std::uint8_t*>(target->Data()) + offset * valueBytes, source.Data(), source.Size());
  }
  // Reached without a target when every matching result was empty.
  if (!target) target = CreateFilledArray(CheckedMul(total, AComponentSize), ADataInterpretation, defaultValue);
  return target;
}

// Tries to get the finished array straight from the facade. Whatever does not fit exactly gives
// null rather than an exception, so that the caller can fall back to reading result by result.
std::unique_ptr<TDataOwningStrategy> TFacadeManagedDataStressPointTransformer::WholeArrayOf(
    TProjectDBFacade_Abstract& AFacade, TFMOMeshEntityResult& AResult, std::uint64_t ABytes,
    TDataInterpretation ADataInterpretation) {
  TFMOMeshEntity* entity = AResult.MeshEntity();
  // A block can stand for the whole array only if its entity starts at point 0. That it also
  // reaches the end follows from the size check further down, as ABytes covers the points of all
  // entities.
  if (ABytes == 0 || StressPointOffsetOf(entity) != 0) return nullptr;
  // The values the result's data would hold (the database hands out the
  // entity's stored values of the variable in that layout), in a block of
  // their own.
  TOptional<TBlobValue> values;
  try {
    values = AFacade.CreateCustomDerivedResult(AResult.ResultVariable(), entity, AResult.Step(), AResult.DataLayout(),
                                               false);
  } catch (const ESQLiteApi&) {
    // Refused (a damaged file): the result's own read says so, naming the result.
    return nullptr;
  }
  if (!values.HasValue()) return nullptr;
  TBlobValue& value = values.GetValue();
  // Size alone would not do: 2 components of 4 bytes and 1 component of 8 bytes fill the same
  // space. Component size and interpretation must therefore match as well.
  if (!value.FDataOwningStrategy || value.FDataOwningStrategy->Size() != ABytes ||
      value.FComponentSize != AResult.ComponentSize() || value.FDataInterpretation != ADataInterpretation)
    return nullptr;
  return std::move(value.FDataOwningStrategy);
}

}  // namespace qvx
