/*
 * Maps mesh element types to the viewer's cells through one constant table, which gives each
 * supported type a node order and a VTK code. View creation and node counts go through a check
 * against the element-topology library, so the two agree on the size of a cell; the type code is
 * read without that check. Stress-point counts come straight from the library, and the
 * stress-point transform is built from the component type alone. Values for points without data
 * come from a free function that other targets can share, and the handler turns its empty answer
 * into an exception.
 */
#include "projectdb/TransformerTargetHandler.h"

#include <array>
#include <bit>
#include <limits>
#include <span>

#include "runtime/Format.h"
#include "projectdb/FEToolboxUtils.h"
#include "projectdb/FMOMeshComponentType.h"
#include "projectdb/FacadeManagedDataView.h"
#include "projectdb/StressPointTransform.h"

namespace qvx {

using namespace TProjectDB;

namespace transformer_target_handler {

// One cell per element: its stored nodes in the viewer's order and its VTK code.
struct TVistarCell {
  TMeshElementType ElementType;
  // A span owns nothing; it stays valid because it refers to the namespace-level arrays below.
  std::span<const std::int32_t> Order;
  std::uint64_t TypeCode;
};

constexpr std::array<std::int32_t, 1> Vertex = {0};
constexpr std::array<std::int32_t, 2> Line = {0, 1};
// Entry i names the stored node that takes place i of the cell, so the middle place gets stored
// node 2 and the last place stored node 1. An order must hold each index from 0 to its size less
// one exactly once; the later check compares sizes only.
constexpr std::array<std::int32_t, 3> Line3 = {0, 2, 1};
constexpr std::array<std::int32_t, 5> Line5 = {0, 3, 2, 4, 1};
// Nodes go in pairs, and the pairs follow the order of Line3: pairs 0, 2, 1 become nodes 0,1 then
// 4,5 then 2,3.
constexpr std::array<std::int32_t, 6> LineInterface6 = {0, 1, 4, 5, 2, 3};
// The same scheme with the pairs in the order of Line5: 0, 3, 2, 4, 1.
constexpr std::array<std::int32_t, 10> LineInterface10 = {0, 1, 6, 7, 4, 5, 8, 9, 2, 3};
constexpr std::array<std::int32_t, 6> Triangle6 = {0, 3, 1, 4, 2, 5};
// The identity order is still spelled out, because its size supplies the node count of the cell.
constexpr std::array<std::int32_t, 15> Triangle15 = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
constexpr std::array<std::int32_t, 12> TriangleInterface12 = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
constexpr std::array<std::int32_t, 10> Tetrahedron10 = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

// The quiet NaN with the sign bit set (the x87 "indefinite" value).
constexpr std::uint64_t DefaultNaNBits = 0xFFF8000000000000ull;

constexpr std::uint64_t VtkLine = 3;
constexpr std::uint64_t VtkQuadraticEdge = 21;
constexpr std::uint64_t VtkQuadraticTriangle = 22;
constexpr std::uint64_t VtkQuadraticTetra = 24;

// The code does not determine the node count: VtkQuadraticEdge stands here for cells of 3, 5, 6
// and 10 nodes, so a reader of the arrays also needs GetNodeCountFor. A new element type needs a
// row here, or CellOf throws for it.
const std::array<TVistarCell, 11> Cells = {{
    {metNodeOrder0, Vertex, TTransformerTargetHandler_Vistar::VtkVertex},
    {metLineOrder1, Line, VtkLine},
    {metLineOrder2, Line3, VtkQuadraticEdge},
    {metLineOrder4, Line5, VtkQuadraticEdge},
    {metLineInterfaceOrder2, LineInterface6, VtkQuadraticEdge},
    {metLineInterfaceOrder4, LineInterface10, VtkQuadraticEdge},
    {metTriangleOrder2, Triangle6, VtkQuadraticTriangle},
    {metTriangleOrder4, Triangle15, VtkQuadraticTriangle},
    {metTriangleInterfaceOrder2, TriangleInterface12, VtkQuadraticTriangle},
    {metTetrahedronOrder2, Tetrahedron10, VtkQuadraticTetra},
    {metPointInterface, Line, VtkLine},
}};

// The cell of the element type; ANothingMessage for metNone.
const TVistarCell& CellOf(TMeshElementType AType, const char* ANothingMessage) {
  // metNone has no row in the table; testing it first lets the caller's own message replace the
  // general one below.
  if (AType == metNone) throw ETransformerTargetHandler_Vistar(ANothingMessage);
  for (const TVistarCell& cell : Cells)
    if (cell.ElementType == AType) return cell;
  throw ETransformerTargetHandler_Vistar(
      Format("Unexpected MeshElementType encountered: %d", {static_cast<std::int32_t>(AType)}));
}

// The cell, after checking that the element-topology library stores as many
// nodes per element as the cell lists: with more, the arrays sized from the
// node count would hold entries no cell fills.
const TVistarCell& CheckedCellOf(TMeshElementType AType, const char* ANothingMessage) {
  const TVistarCell& cell = CellOf(AType, ANothingMessage);
  const std::int64_t nodes = TFEToolboxUtils::GetNodeCount(AType);
  // For example, a library count of 6 for a type whose cell lists 3 nodes throws here, before a
  // view or an array size is derived from the cell.
  if (nodes != static_cast<std::int64_t>(cell.Order.size()))
    throw ETransformerTargetHandler_Vistar(
        Format("Element type %d has %d nodes in the element-topology library, its cell lists %d.",
               {static_cast<std::int32_t>(AType), nodes, static_cast<std::int64_t>(cell.Order.size())}));
  return cell;
}

}  // namespace transformer_target_handler

using namespace transformer_target_handler;

std::unique_ptr<TFacadeManagedDataView> TTransformerTargetHandler_Vistar::CreateViewFor(
    const TFMOMeshComponentType& AMeshComponentType, std::int32_t AResultComponentSize) const {
  // The view exists before the type is checked; if the check throws, the unique_ptr frees it.
  auto view = std::make_unique<TFacadeManagedDataViewWithInitializer>(AResultComponentSize);
  const TVistarCell& cell =
      CheckedCellOf(AMeshComponentType.MeshElementType(), "Cannot create Vistar view for nothing.");
  // The references are simply 0, 1, 2 and so on; reordering happens only in the primitive. For
  // Line3 the references are 0, 1, 2 and the primitive is 0, 2, 1.
  std::vector<std::int32_t> references(cell.Order.size());
  for (std::size_t i = 0; i < references.size(); ++i) references[i] = static_cast<std::int32_t>(i);
  view->SetNodeInterpretation(static_cast<std::int32_t>(cell.Order.size()), references);
  // One primitive takes up the whole component, which is why GetNodeCountFor can return the size
  // of the order as the number of connectivity entries.
  view->AddPrimitiveResultDefinition(cell.Order);
  return view;
}

// The viewer's cell order plays no part here: the node indices later given to Convert must follow
// the element's own node order.
std::unique_ptr<TStressPointTransform> TTransformerTargetHandler_Vistar::CreateStressPointTransformFor(
    std::int32_t AMeshDimension, const TFMOMeshComponentType& AMeshComponentType) const {
  return std::make_unique<TStressPointTransform>(AMeshDimension, AMeshComponentType);
}

// Uses the same checked cell as CreateViewFor, so array sizes computed from this count fit the
// view.
std::uint64_t TTransformerTargetHandler_Vistar::GetNodeCountFor(const TFMOMeshComponentType& AMeshComponentType) const {
  return CheckedCellOf(AMeshComponentType.MeshElementType(), "Cannot create Vistar view for nothing.").Order.size();
}

std::uint64_t TTransformerTargetHandler_Vistar::GetStressPointCountFor(
    const TFMOMeshComponentType& AMeshComponentType) const {
  const std::int64_t count = TFEToolboxUtils::GetIntegrationPointCount(AMeshComponentType.MeshElementType(),
                                                                       AMeshComponentType.IntegrationMethodType());
  // A negative count becomes 0; cast directly, -1 would turn into 18446744073709551615 and ruin
  // any size computed from it.
  return count > 0 ? static_cast<std::uint64_t>(count) : 0;
}

// The code does not depend on the node count, so a disagreement with the topology library raises
// no error here.
std::uint64_t TTransformerTargetHandler_Vistar::GetTypeOrdinalFor(
    const TFMOMeshComponentType& AMeshComponentType) const {
  return CellOf(AMeshComponentType.MeshElementType(), "Cannot return Vistar type ordinal for nothing.").TypeCode;
}

TTransformerDefaultValue TTransformerTargetHandler_Vistar::GetDefaultValue(
    TDataInterpretation ADataInterpretation) const {
  // The test asks whether an answer exists, not whether it holds a number: diNone yields a present
  // value containing monostate and is returned, not thrown.
  if (const auto value = StandardTransformerDefaultValue(ADataInterpretation)) return *value;
  throw ETransformerTargetHandler_Vistar(
      Format("Unknown DataInterpretation encountered: %d", {static_cast<std::int32_t>(ADataInterpretation)}));
}

std::optional<TTransformerDefaultValue> StandardTransformerDefaultValue(TDataInterpretation ADataInterpretation) {
  switch (ADataInterpretation) {
    case diNone: return TTransformerDefaultValue{std::monostate{}};
    // Both floating-point widths answer with a double, so a consumer storing floats has to narrow
    // it. The bits are given explicitly because the sign of quiet_NaN() is not fixed by the
    // language.
    case diFloat:
    case diDouble: return TTransformerDefaultValue{std::bit_cast<double>(DefaultNaNBits)};
    // The exact type of each value selects the variant's alternative, so the width must match the
    // case. Signed and unsigned defaults share a bit pattern: 255 and -1 are both 0xFF in eight
    // bits.
    case diUnsignedInt8: return TTransformerDefaultValue{std::numeric_limits<std::uint8_t>::max()};
    case diSignedInt8: return TTransformerDefaultValue{std::int8_t{-1}};
    case diUnsignedInt16: return TTransformerDefaultValue{std::numeric_limits<std::uint16_t>::max()};
    case diSignedInt16: return TTransformerDefaultValue{std::int16_t{-1}};
    case diUnsignedInt32: return TTransformerDefaultValue{std::numeric_limits<std::uint32_t>::max()};
    case diSignedInt32: return TTransformerDefaultValue{std::int32_t{-1}};
    case diUnsignedInt64: return TTransformerDefaultValue{std::numeric_limits<std::uint64_t>::max()};
    case diSignedInt64: return TTransformerDefaultValue{std::int64_t{-1}};
    default: return std::nullopt;
  }
}

}  // namespace qvx
