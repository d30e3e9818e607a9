/*
 * Maps each mesh element type to the VTK cells that stand for it. One constant table gives, per
 * type, the VTK cell code and the element nodes that make up each cell. The view, the written node
 * count and the type code all read the same row through CellsOf, so they agree with each other.
 * Stress point counts and transforms bypass the table and use the projectdb helpers.
 */
#include "features/export/TransformerTargetHandler_VTK.h"

#include <array>
#include <bit>
#include <initializer_list>
#include <limits>
#include <vector>

#include "runtime/Format.h"
#include "projectdb/FEToolboxUtils.h"
#include "projectdb/FMOMeshComponentType.h"
#include "projectdb/FacadeManagedDataView.h"
#include "projectdb/StressPointTransform.h"

namespace qvx {

using namespace TProjectDB;

namespace transformer_target_handler_vtk {

struct TVtkCells {
  std::int32_t StoredNodes;
  // Every row holds at least one cell and its cells are equally long; GetNodeCountFor relies on
  // both.
  std::vector<std::vector<std::int32_t>> Cells;  // element-local nodes, in VTK node order
  std::uint64_t TypeCode;
};

// By element type ordinal, metNodeOrder0 (1) to metTetrahedronOrder2 (10).
const std::array<TVtkCells, 10>& CellTables() {
  // Row order follows the enum, ordinal minus one. VTK's quadratic edge (21) lists both ends, then
  // the middle: the five-node line becomes {0, 2, 3} and {2, 1, 4}, two halves that meet in node
  // 2.
  static const std::array<TVtkCells, 10> tables = {{
      {1, {{0}}, 1},
      {2, {{0, 1}}, 3},
      {3, {{0, 1, 2}}, 21},
      {5, {{0, 2, 3}, {2, 1, 4}}, 21},
      {6, {{0, 2, 4}, {1, 3, 5}}, 21},
      {10, {{0, 4, 6}, {4, 2, 8}, {1, 5, 7}, {5, 3, 9}}, 21},
      {6, {{0, 1, 2, 3, 4, 5}}, 22},
      {15, {{0, 3, 5, 6, 12, 11}, {3, 1, 4, 7, 8, 13}, {5, 4, 2, 14, 9, 10}, {5, 3, 4, 12, 13, 14}}, 22},
      {12, {{0, 2, 4, 6, 8, 10}, {1, 3, 5, 7, 9, 11}}, 22},
      {10, {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}}, 24},
  }};
  return tables;
}

const TVtkCells& CellsOf(TMeshElementType AType, const char* ANothingMessage) {
  const auto ordinal = static_cast<std::int32_t>(AType);
  // Tested before the range so that metNone gets the caller's own message.
  if (AType == metNone) throw ETransformerTargetHandler_VTK(ANothingMessage);
  if (ordinal < 1 || ordinal > static_cast<std::int32_t>(metTetrahedronOrder2))
    throw ETransformerTargetHandler_VTK(Format("Unexpected MeshElementType encountered: %d", {ordinal}));
  return CellTables()[static_cast<std::size_t>(ordinal - 1)];
}

}  // namespace transformer_target_handler_vtk

using namespace transformer_target_handler_vtk;

std::unique_ptr<TFacadeManagedDataView> TTransformerTargetHandler_VTK::CreateViewFor(
    const TFMOMeshComponentType& AMeshComponentType, std::int32_t AResultComponentSize) const {
  const TVtkCells& cells = CellsOf(AMeshComponentType.MeshElementType(), "Cannot create VTK view for nothing.");
  auto view = std::make_unique<TFacadeManagedDataViewWithInitializer>(AResultComponentSize);
  const std::int64_t nodeCount = TFEToolboxUtils::GetNodeCount(AMeshComponentType.MeshElementType());
  // A negative count would turn into a huge size in the cast, so it becomes an empty list.
  // Otherwise the list is the identity: node i refers to element node i.
  std::vector<std::int32_t> references(static_cast<std::size_t>(nodeCount > 0 ? nodeCount : 0));
  for (std::size_t i = 0; i < references.size(); ++i) references[i] = static_cast<std::int32_t>(i);
  view->SetNodeInterpretation(static_cast<std::int32_t>(references.size()), references);
  // A node shared by two cells is listed in both, as GetNodeCountFor counts it.
  for (const auto& cell : cells.Cells) view->AddPrimitiveResultDefinition(cell);
  return view;
}

std::unique_ptr<TStressPointTransform> TTransformerTargetHandler_VTK::CreateStressPointTransformFor(
    std::int32_t AMeshDimension, const TFMOMeshComponentType& AMeshComponentType) const {
  return std::make_unique<TStressPointTransform>(AMeshDimension, AMeshComponentType);
}

std::uint64_t TTransformerTargetHandler_VTK::GetNodeCountFor(const TFMOMeshComponentType& AMeshComponentType) const {
  const TVtkCells& cells =
      CellsOf(AMeshComponentType.MeshElementType(), "Cannot calculate VTK node count for nothing.");
  // Counts shared nodes once per cell: the 15-node triangle gives 4 cells of 6, so 24 written
  // nodes.
  return cells.Cells.size() * cells.Cells.front().size();
}

std::uint64_t TTransformerTargetHandler_VTK::GetStressPointCountFor(
    const TFMOMeshComponentType& AMeshComponentType) const {
  const std::int64_t count = TFEToolboxUtils::GetIntegrationPointCount(AMeshComponentType.MeshElementType(),
                                                                       AMeshComponentType.IntegrationMethodType());
  // Zero stands for a negative count too, which would wrap to a huge unsigned number.
  return count > 0 ? static_cast<std::uint64_t>(count) : 0;
}

std::uint64_t TTransformerTargetHandler_VTK::GetTypeOrdinalFor(const TFMOMeshComponentType& AMeshComponentType) const {
  return CellsOf(AMeshComponentType.MeshElementType(), "Cannot return VTK type ordinal for nothing.").TypeCode;
}

TTransformerDefaultValue TTransformerTargetHandler_VTK::GetDefaultValue(TDataInterpretation ADataInterpretation) const {
  // An interpretation without a standard value is an error that names its ordinal.
  if (const auto value = StandardTransformerDefaultValue(ADataInterpretation)) return *value;
  throw ETransformerTargetHandler_VTK(
      Format("Unknown DataInterpretation encountered: %d", {static_cast<std::int32_t>(ADataInterpretation)}));
}

}  // namespace qvx
