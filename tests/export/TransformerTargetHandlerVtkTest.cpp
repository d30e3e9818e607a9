// The VTK transformer target: the cells each element type is written as, in
// VTK's node order (checked against the element's local node coordinates:
// every mid-edge node lies halfway between its edge's corners, and the
// sub-cells of an element cover it once), the fill values and the errors.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "projectdb/FEToolboxUtils.h"
#include "projectdb/FMOMeshComponentType.h"
#include "projectdb/FacadeManagedDataView.h"
#include "projectdb/StressPointTransform.h"
#include "features/export/TransformerTargetHandler_VTK.h"
#include "tests/support/MessageOf.h"

using namespace qvx;
using namespace qvx::TProjectDB;
using qvx::test::MessageOf;

namespace transformer_target_handler_vtk_test {

// The integration method matters only for stress points; the tests of cells leave it at its
// default.
TFMOMeshComponentType ComponentType(TMeshElementType AType, TIntegrationMethodType AMethod = imtGaussOrder2) {
  return TFMOMeshComponentType(1, "components", AType, AMethod);
}

using Cells = std::vector<std::vector<std::uint64_t>>;

// Gives one list of node indices per cell, in the order the view reports them. All cells of a view
// have the same number of nodes, so the count is asked of the view and not of a cell.
Cells CellsOf(const TFacadeManagedDataView& AView) {
  Cells cells(AView.PrimitiveCount());
  for (std::uint64_t p = 0; p < AView.PrimitiveCount(); ++p)
    for (std::int32_t k = 0; k < AView.NodeCountPerPrimitive(); ++k)
      cells[p].push_back(AView.GetNodeIndexInPrimitive(p, static_cast<std::uint64_t>(k)));
  return cells;
}

using Point = std::array<double, 3>;

// The toolbox returns one flat array with as many values per node as the element has dimensions.
// Coordinates that are not given stay 0: in two dimensions the values 0, 0, 1, 0 become (0,0,0)
// and (1,0,0).
std::vector<Point> LocalNodes(TMeshElementType AType) {
  const std::vector<double> local = TFEToolboxUtils::GetLocalElementNodeCoordinates(AType);
  const int dimension = TFEToolboxUtils::GetDimensionOfElementType(AType);
  std::vector<Point> nodes;
  // The test for a positive dimension also keeps the loop finite, since a step of 0 would never
  // advance. An incomplete group at the end is not read.
  for (std::size_t i = 0; dimension > 0 && i + static_cast<std::size_t>(dimension) <= local.size();
       i += static_cast<std::size_t>(dimension)) {
    Point p{0, 0, 0};
    for (int d = 0; d < dimension; ++d) p[static_cast<std::size_t>(d)] = local[i + static_cast<std::size_t>(d)];
    nodes.push_back(p);
  }
  return nodes;
}

// VTK's edges of the quadratic cells: (corner, corner, middle node).
std::vector<std::array<int, 3>> VtkEdges(std::uint64_t ACellType) {
  // The codes are VTK's quadratic edge (21), triangle (22) and tetrahedron (24). Any other code
  // gives no edges, so a caller looping over the result checks nothing for it.
  switch (ACellType) {
    case 21: return {{0, 1, 2}};
    case 22: return {{0, 1, 3}, {1, 2, 4}, {2, 0, 5}};
    case 24: return {{0, 1, 4}, {1, 2, 5}, {2, 0, 6}, {0, 3, 7}, {1, 3, 8}, {2, 3, 9}};
    default: return {};
  }
}

// Half the cross product of AB and AC, from x and y only. Counter-clockwise corners give a
// positive area: (0,0), (1,0), (0,1) gives 0.5, and swapping the last two gives -0.5.
double SignedArea(const Point& A, const Point& B, const Point& C) {
  return 0.5 * ((B[0] - A[0]) * (C[1] - A[1]) - (C[0] - A[0]) * (B[1] - A[1]));
}

}  // namespace transformer_target_handler_vtk_test

using namespace transformer_target_handler_vtk_test;

TEST(TransformerTargetHandlerVtk, SplitsEachElementTypeIntoCellsOfOneVtkType) {
  struct Case {
    TMeshElementType Type;
    Cells Written;
    std::uint64_t Code;
    // Counts the nodes written over all cells, so a shared node counts once per cell: the order 4
    // triangle has 15 nodes but writes 4 cells of 6, which is 24.
    std::uint64_t Nodes;
  };
  const std::vector<Case> cases = {
      {metNodeOrder0, {{0}}, 1, 1},
      {metLineOrder1, {{0, 1}}, 3, 2},
      {metLineOrder2, {{0, 1, 2}}, 21, 3},
      {metLineOrder4, {{0, 2, 3}, {2, 1, 4}}, 21, 6},
      {metLineInterfaceOrder2, {{0, 2, 4}, {1, 3, 5}}, 21, 6},
      {metLineInterfaceOrder4, {{0, 4, 6}, {4, 2, 8}, {1, 5, 7}, {5, 3, 9}}, 21, 12},
      {metTriangleOrder2, {{0, 1, 2, 3, 4, 5}}, 22, 6},
      {metTriangleOrder4,
       {{0, 3, 5, 6, 12, 11}, {3, 1, 4, 7, 8, 13}, {5, 4, 2, 14, 9, 10}, {5, 3, 4, 12, 13, 14}},
       22,
       24},
      {metTriangleInterfaceOrder2, {{0, 2, 4, 6, 8, 10}, {1, 3, 5, 7, 9, 11}}, 22, 12},
      {metTetrahedronOrder2, {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}}, 24, 10},
  };
  TTransformerTargetHandler_VTK handler;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Type));
    const TFMOMeshComponentType type = ComponentType(c.Type);
    // The 3 is the number of components per result value, which the view reports back below.
    const auto view = handler.CreateViewFor(type, 3);
    EXPECT_EQ(view->SourceNodeCount(), TFEToolboxUtils::GetNodeCount(c.Type));
    EXPECT_EQ(view->NodeCount(), view->SourceNodeCount());  // every stored node, in stored order
    // Because view index and stored index are the same, the cells can be compared with the table
    // and used to index the local coordinates directly.
    for (std::int32_t i = 0; i < view->NodeCount(); ++i) EXPECT_EQ(view->GetSourceNodeReference(i), i);
    EXPECT_EQ(view->ResultComponentSize(), 3);
    EXPECT_EQ(CellsOf(*view), c.Written);
    EXPECT_EQ(handler.GetNodeCountFor(type), c.Nodes);
    EXPECT_EQ(handler.GetTypeOrdinalFor(type), c.Code);
  }
  // The same code as for the single node in the table: a stress point is written as a VTK vertex.
  EXPECT_EQ(handler.GetTypeOrdinalForStressPoint(), 1u);
}

TEST(TransformerTargetHandlerVtk, WrittenCellsFollowVtksNodeOrderAndCoverTheirElement) {
  TTransformerTargetHandler_VTK handler;
  // The node and the order 1 line are left out: their cells have no mid-edge nodes to check.
  for (const TMeshElementType type :
       {metLineOrder2, metLineOrder4, metLineInterfaceOrder2, metLineInterfaceOrder4, metTriangleOrder2,
        metTriangleOrder4, metTriangleInterfaceOrder2, metTetrahedronOrder2}) {
    SCOPED_TRACE(static_cast<int>(type));
    const TFMOMeshComponentType component = ComponentType(type);
    const std::vector<Point> nodes = LocalNodes(type);
    // An assertion that ends the test, because the cells index into this list below and a shorter
    // one would be read past its end.
    ASSERT_EQ(nodes.size(), static_cast<std::size_t>(TFEToolboxUtils::GetNodeCount(type)));
    const Cells cells = CellsOf(*handler.CreateViewFor(component, 1));
    double area = 0;
    for (const auto& cell : cells) {
      for (const auto& [a, b, middle] : VtkEdges(handler.GetTypeOrdinalFor(component))) {
        const Point& pa = nodes[cell[static_cast<std::size_t>(a)]];
        const Point& pb = nodes[cell[static_cast<std::size_t>(b)]];
        const Point& pm = nodes[cell[static_cast<std::size_t>(middle)]];
        // A wrong node order shows here: if two mid-edge nodes were swapped, they would no longer
        // lie halfway between the corners of their edges.
        for (std::size_t d = 0; d < 3; ++d) EXPECT_NEAR(pm[d], 0.5 * (pa[d] + pb[d]), 1e-12) << "edge " << a << b;
        // The corners must differ. If both corners and the middle node were the same point, the
        // check above would pass without proving anything.
        EXPECT_GT(std::abs(pa[0] - pb[0]) + std::abs(pa[1] - pb[1]) + std::abs(pa[2] - pb[2]), 1e-9);
      }
      if (cell.size() == 6 && handler.GetTypeOrdinalFor(component) == 22) {
        // Each area has to be positive by itself, as a flipped cell would otherwise only lower the
        // sum.
        const double signedArea = SignedArea(nodes[cell[0]], nodes[cell[1]], nodes[cell[2]]);
        EXPECT_GT(signedArea, 0);  // counter-clockwise, as the element
        area += signedArea;
      }
    }
    // The sum is checked for this type alone. The local triangle with legs of 1 has area 0.5, so
    // its four equal parts are 0.125 each; an overlap or a gap would change the total.
    if (type == metTriangleOrder4) {
      EXPECT_NEAR(area, 0.5, 1e-12);  // four sub-triangles tile the element
    }
  }
}

TEST(TransformerTargetHandlerVtk, FillsMissingValuesWithNaNOrAllBitsSet) {
  TTransformerTargetHandler_VTK handler;
  EXPECT_TRUE(std::holds_alternative<std::monostate>(handler.GetDefaultValue(diNone)));
  for (const TDataInterpretation interpretation : {diFloat, diDouble}) {
    // Both float and double are filled with a double; std::get throws if the variant holds another
    // type.
    const double value = std::get<double>(handler.GetDefaultValue(interpretation));
    // The bits are compared because a NaN is unequal even to itself. This pattern is a quiet NaN
    // with the sign bit set.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(value), 0xFFF8000000000000ull);
  }
  // With all bits set an unsigned type reads as its largest value and a signed one as -1. std::get
  // also fixes the exact width and sign of the value returned.
  EXPECT_EQ(std::get<std::uint8_t>(handler.GetDefaultValue(diUnsignedInt8)), 255);
  EXPECT_EQ(std::get<std::int8_t>(handler.GetDefaultValue(diSignedInt8)), -1);
  EXPECT_EQ(std::get<std::uint16_t>(handler.GetDefaultValue(diUnsignedInt16)), 65535);
  EXPECT_EQ(std::get<std::int16_t>(handler.GetDefaultValue(diSignedInt16)), -1);
  EXPECT_EQ(std::get<std::uint32_t>(handler.GetDefaultValue(diUnsignedInt32)), 4294967295u);
  EXPECT_EQ(std::get<std::int32_t>(handler.GetDefaultValue(diSignedInt32)), -1);
  EXPECT_EQ(std::get<std::uint64_t>(handler.GetDefaultValue(diUnsignedInt64)), 18446744073709551615ull);
  EXPECT_EQ(std::get<std::int64_t>(handler.GetDefaultValue(diSignedInt64)), -1);
  // These two have no fill value: the call throws, and its message ends with the number of the
  // enum value.
  for (const TDataInterpretation interpretation : {diBoolean, diCharacter}) {
    EXPECT_EQ(MessageOf([&] { handler.GetDefaultValue(interpretation); }),
              "Unknown DataInterpretation encountered: " + std::to_string(static_cast<int>(interpretation)));
  }
}

TEST(TransformerTargetHandlerVtk, RefusesNothingAndElementTypesAfterTheQuadraticTetrahedron) {
  TTransformerTargetHandler_VTK handler;
  const TFMOMeshComponentType nothing = ComponentType(metNone);
  // For metNone each method has its own message, while an unsupported element type gives the same
  // text from all three.
  EXPECT_EQ(MessageOf([&] { handler.CreateViewFor(nothing, 1); }), "Cannot create VTK view for nothing.");
  EXPECT_EQ(MessageOf([&] { handler.GetNodeCountFor(nothing); }), "Cannot calculate VTK node count for nothing.");
  EXPECT_EQ(MessageOf([&] { handler.GetTypeOrdinalFor(nothing); }), "Cannot return VTK type ordinal for nothing.");
  for (const TMeshElementType type : {metTetrahedronOrder1, metPointInterface}) {
    const TFMOMeshComponentType component = ComponentType(type);
    const std::string expected = "Unexpected MeshElementType encountered: " + std::to_string(static_cast<int>(type));
    EXPECT_EQ(MessageOf([&] { handler.CreateViewFor(component, 1); }), expected);
    EXPECT_EQ(MessageOf([&] { handler.GetNodeCountFor(component); }), expected);
    EXPECT_EQ(MessageOf([&] { handler.GetTypeOrdinalFor(component); }), expected);
  }
  // Stress points: the integration rule's count, the transform for the arguments given.
  const TFMOMeshComponentType tetra = ComponentType(metTetrahedronOrder2, imtGaussOrder2);
  // The count follows the integration method of the component, not its nodes: Gauss order 2 has 4
  // points in a tetrahedron that has 10 nodes.
  EXPECT_EQ(handler.GetStressPointCountFor(tetra), 4u);
  // The 3 comes back as the mesh dimension, while the number of stress points is taken from the
  // component.
  const auto transform = handler.CreateStressPointTransformFor(3, tetra);
  EXPECT_EQ(transform->MeshDimension(), 3);
  EXPECT_EQ(transform->StressPointCount(), 4);
}
