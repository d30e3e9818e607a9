/*
 * Maps the nodes of a view's primitives to the node numbers stored per mesh component, and steps
 * through an entity's components by pointer arithmetic. Two index tables are chained: a primitive
 * holds local indices into the source node references, and a reference gives a position among the
 * component's stored numbers. The references are set first, because primitives are checked against
 * them when added. An enumeration then derives the component count from the block size, checks the
 * result block against it, and hands out per-component pointers.
 */
#include "projectdb/FacadeManagedDataView.h"

#include <limits>

#include "runtime/Format.h"
#include "runtime/Lists.h"
#include "projectdb/FMOMesh.h"
#include "projectdb/FacadeManagedDataWithInitializer.h"
#include "projectdb/FlatHashMap.h"

namespace qvx {

TFacadeManagedDataView::TFacadeManagedDataView() {
  throw EFacadeManagedDataView("This class should not be instantiated directly");
}

// Descendants construct through this overload; the tag type is protected, so it keeps them apart
// from the public constructor, which throws.
TFacadeManagedDataView::TFacadeManagedDataView(TInitialize, std::int32_t AResultComponentSize)
    : FResultComponentSize(AResultComponentSize) {}

TFacadeManagedDataView::~TFacadeManagedDataView() = default;

// Reading the first primitive is enough, since AddPrimitiveResultDefinition refuses a differing
// length.
std::int32_t TFacadeManagedDataView::NodeCountPerPrimitive() const {
  return FPrimitiveResultDefinitions.empty() ? -1
                                             : static_cast<std::int32_t>(FPrimitiveResultDefinitions.front()->size());
}

std::int32_t TFacadeManagedDataView::GetSourceNodeReference(std::int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= NodeCount()) lists_detail::RaiseListIndexError(AIndex);
  return FSourceNodeReferences[static_cast<std::size_t>(AIndex)];
}

// With references {0, 2, 3} and a first primitive {2, 0}, node 0 of primitive 0 is local index 2,
// which yields source position 3.
std::uint64_t TFacadeManagedDataView::GetNodeIndexInPrimitive(std::uint64_t APrimitiveIndex,
                                                              std::uint64_t ANodeIndex) const {
  constexpr auto MaxIndex = static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
  // Checked before the list bounds, so that the casts to int in the index errors below cannot lose
  // bits.
  if (APrimitiveIndex > MaxIndex || ANodeIndex > MaxIndex) throw ERangeError("Range check error");
  if (APrimitiveIndex >= FPrimitiveResultDefinitions.size())
    lists_detail::RaiseListIndexError(static_cast<int>(APrimitiveIndex));
  const std::vector<std::int32_t>& primitive = *FPrimitiveResultDefinitions[APrimitiveIndex];
  if (ANodeIndex >= primitive.size()) lists_detail::RaiseListIndexError(static_cast<int>(ANodeIndex));
  // The inner index was checked when the primitive was added; references replaced later by a
  // shorter list would break that.
  return static_cast<std::uint64_t>(FSourceNodeReferences[static_cast<std::size_t>(primitive[ANodeIndex])]);
}

std::uint64_t TFacadeManagedDataView::TMeshComponentWithResult::GetGlobalNodeIndex(std::int32_t AIndex) const {
  const std::uint64_t number = FMeshEntityComponentPtr[FView->GetSourceNodeReference(AIndex)];
  // Stored numbers are 1-based; subtracting from an unsigned 0 would wrap to a huge index.
  if (number == 0) object_store_detail::RaiseIntOverflow();
  return number - 1;
}

TFacadeManagedDataView::TMeshComponentWithResult TFacadeManagedDataView::TMeshComponentWithResultEnumerator::Current()
    const {
  // Before the first move or past the last component there is none to read.
  if (FIndex >= FCount) lists_detail::RaiseListIndexError(FIndex == ~std::uint64_t{0} ? -1 : static_cast<int>(FIndex));
  // The stride between components is the stored node count, not the number of references.
  // Components advance in 8-byte numbers but results in bytes: at FIndex 2 with 4 nodes and 3
  // values per node, the offsets are 8 numbers and 192 bytes.
  const auto nodes = static_cast<std::uint64_t>(FView.FSourceNodeCount);
  TMeshComponentWithResult component;
  component.FView = &FView;
  component.FMeshDimension = FMeshDimension;
  component.FMeshEntityComponentPtr = FComponents + FIndex * nodes;
  if (FResults)
    component.FAttributesPtr = FResults + FIndex * nodes * static_cast<std::uint64_t>(FView.FResultComponentSize) * 8;
  // Not offset by FIndex: coordinates belong to the mesh's nodes, not to a component.
  component.FGlobalCoordinatesPtr = FCoordinates;
  return component;
}

std::unique_ptr<TFacadeManagedDataView::TMeshComponentWithResultEnumerator>
TFacadeManagedDataView::EnumerateComponentsOfMeshEntity(const TDBFacadeManagedData* ANodeCoordinates,
                                                        const TDBFacadeManagedData* AMeshEntityComponentData,
                                                        const TDBFacadeManagedData* AMeshEntityResultData) const {
  const TDataOwningStrategy* components =
      TFMDMeshEntityComponentDataWithInitializer::OwningStrategyOf(AMeshEntityComponentData);
  const std::uint64_t perComponent = FSourceNodeCount > 0 ? static_cast<std::uint64_t>(FSourceNodeCount) : 0;
  // Rounds down, so a trailing partial component is left out: 100 bytes with 4 nodes give 12
  // numbers and 3 components. The zero test also guards the division.
  const std::uint64_t count = components && perComponent ? components->Size() / 8 / perComponent : 0;
  const std::uint8_t* results = nullptr;
  if (AMeshEntityResultData) {
    const TDataOwningStrategy* strategy =
        TFMDMeshEntityResultDataWithInitializer::OwningStrategyOf(AMeshEntityResultData);
    // Dividing the size avoids a product that could overflow. For 3 components of 4 nodes with 3
    // values, 12 node values need 288 bytes; 287 / 24 gives 11 and is refused.
    if (strategy) {
      // Every component's values must lie inside the block (a damaged or
      // mismatched result is refused here, not read past by the consumers).
      const auto perValue = FResultComponentSize > 0 ? static_cast<std::uint64_t>(FResultComponentSize) : 0;
      // count × perComponent node values fit the component data (8 bytes each), so they cannot wrap.
      if (perValue != 0 && count * perComponent > strategy->Size() / (perValue * 8))
        throw EFacadeManagedDataView(
            Format("DataView result data holds %d bytes, too few for %d components of %d nodes with %d values each",
                   {static_cast<std::int64_t>(strategy->Size()), static_cast<std::int64_t>(count),
                    static_cast<std::int64_t>(perComponent), static_cast<std::int64_t>(perValue)}));
      results = static_cast<const std::uint8_t*>(strategy->Data());
    }
  }
  const double* coordinates = nullptr;
  std::int32_t dimension = 0;
  if (ANodeCoordinates) {
    const TDataOwningStrategy* strategy = TFMDNodeCoordinatesWithInitializer::OwningStrategyOf(ANodeCoordinates);
    if (strategy) coordinates = static_cast<const double*>(strategy->Data());
    if (const TFMOMesh* mesh = FMDCast<TFMDNodeCoordinates>(ANodeCoordinates).Mesh()) dimension = mesh->Dimension();
  }
  // The enumerator refers to this view and rereads its node count at every step, while the
  // component count is fixed here. The view must therefore outlive the walk and keep its node
  // interpretation during it.
  return std::make_unique<TMeshComponentWithResultEnumerator>(
      *this, dimension, components ? static_cast<const std::uint64_t*>(components->Data()) : nullptr, count, results,
      coordinates);
}

void TFacadeManagedDataViewWithInitializer::SetNodeInterpretation(std::int32_t ASourceNodeCount,
                                                                  std::span<const std::int32_t> AReferences) {
  // The whole list is checked before any field is assigned. Repeated references are accepted.
  for (const std::int32_t reference : AReferences)
    if (reference < 0 || reference >= ASourceNodeCount)
      throw EFacadeManagedDataView(
          Format("DataView invalid node interpretation: Node reference %d while the count is %d",
                 {reference, ASourceNodeCount}));
  FSourceNodeCount = ASourceNodeCount;
  FSourceNodeReferences.assign(AReferences.begin(), AReferences.end());
}

void TFacadeManagedDataViewWithInitializer::AddPrimitiveResultDefinition(
    std::span<const std::int32_t> ALocalNodeIndices) {
  for (const std::int32_t index : ALocalNodeIndices)
    if (index < 0 || index >= NodeCount())
      throw EFacadeManagedDataView(Format("Local node index out of bounds: %d", {index}));
  // Comparing with the last primitive suffices, as that one already matched its predecessors.
  if (!FPrimitiveResultDefinitions.empty() && FPrimitiveResultDefinitions.back()->size() != ALocalNodeIndices.size())
    throw EFacadeManagedDataView("Unsupported primitive result definitions: different sizes encountered");
  FPrimitiveResultDefinitions.push_back(
      std::make_unique<std::vector<std::int32_t>>(ALocalNodeIndices.begin(), ALocalNodeIndices.end()));
}

}  // namespace qvx
