#include "model/datamodel/ShapeData1D.h"

#include <gtest/gtest.h>

#include <vector>

#include "runtime/Exceptions.h"

namespace qvx {
namespace shape_data_1d_test {

// Node indices, local X positions and edges of every point and line kind.
TEST(ShapeData1D, NodesPositionsAndEdgesOfEachKind) {
  struct Case {
    const TShapeData* Shape;
    std::vector<int> Nodes;
    std::vector<double> X;
  };
  const TShapeDataPoint point;
  const TShapeData1DNodes line;
  const TShapeData1D2Nodes line2;
  const TShapeData1D3Nodes line3;
  const TShapeData1D5Nodes line5;
  const auto side0 = CreateShapeData2D6NSide(0), side1 = CreateShapeData2D6NSide(1), side2 = CreateShapeData2D6NSide(2);
  const TShapeData2D15NSide1 side15a;
  const TShapeData2D15NSide2 side15b;
  const TShapeData2D15NSide3 side15c;
  const Case cases[] = {
      {&point, {0}, {0}},
      {&line, {0, 1}, {0, 1}},
      {&line2, {0, 1}, {0, 1}},
      {&line3, {0, 1, 2}, {0, 0.5, 1}},
      {&line5, {0, 1, 2, 3, 4}, {0, 0.25, 0.5, 0.75, 1}},
      {side0.get(), {0, 3, 1}, {0, 0.5, 1}},
      {side1.get(), {1, 4, 2}, {0, 0.5, 1}},
      {side2.get(), {2, 5, 0}, {0, 0.5, 1}},
      {&side15a, {0, 6, 3, 7, 1}, {0, 0.25, 0.5, 0.75, 1}},
      {&side15b, {1, 8, 4, 9, 2}, {0, 0.25, 0.5, 0.75, 1}},
      {&side15c, {2, 10, 5, 11, 0}, {0, 0.25, 0.5, 0.75, 1}},
  };
  for (const auto& c : cases) {
    const TShapeData& s = *c.Shape;
    SCOPED_TRACE(s.ClassName());
    ASSERT_EQ(s.NrNodeIndices(), static_cast<int>(c.Nodes.size()));
    EXPECT_EQ(s.NrEdges(), s.NrNodeIndices() - 1);
    EXPECT_EQ(s.NrFaces(), 0);
    for (int i = 0; i < s.NrNodeIndices(); ++i) {
      EXPECT_EQ(s.GetNodeIndices(i), c.Nodes[static_cast<std::size_t>(i)]);
      EXPECT_EQ(s.GetShapeLocations(i), TQvxPointRec(c.X[static_cast<std::size_t>(i)], 0, 0));
    }
    for (int e = 0; e < s.NrEdges(); ++e) EXPECT_EQ(s.GetEdges(e), (TEdge{e, e + 1}));
  }
  EXPECT_EQ(point.GetEdges(0), (TEdge{0, 0}));
}

TEST(ShapeData1D, TriangleSidesCheckTheirIndices) {
  EXPECT_THROW(CreateShapeData2D6NSide(0)->GetNodeIndices(3), ERangeError);
  EXPECT_THROW(CreateShapeData2D6NSide(3)->GetNodeIndices(0), ERangeError);
  EXPECT_THROW(TShapeData2D15NSide2().GetNodeIndices(5), ERangeError);
  // Plain lines map any index to itself.
  EXPECT_EQ(TShapeData1D3Nodes().GetNodeIndices(7), 7);
}

}  // namespace shape_data_1d_test
}  // namespace qvx
