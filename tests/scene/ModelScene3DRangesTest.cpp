// Legend ranges, plotted values and picks of the 3D model view.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "model/VistarXInMemory.h"
#include "model/datamodel/ResultData.h"
#include "model/datamodel/Structure.h"
#include "tests/support/SceneFixtures.h"
#include "tests/support/ScopedLoopThreads.h"
#include "visualization/core/PlotRecScanline.h"
#include "visualization/scene/TessikMinMaxCalculator.h"

namespace qvx {
namespace model_scene_3d_ranges_test {

using enum TPlotType;

// The node at exactly that place; null when there is none.
TNode NodeAt(TDataModel& AModel, const TQvxPointRec& APoint) {
  // The coordinates are compared without a tolerance, so a point matches only when the mesh holds
  // exactly the same doubles. The pick test asks for the whole-number corner (1, 1, 1). With
  // several nodes at one place, the first in list order wins.
  for (const TNode node : AModel.Nodes())
    if (node.Coord().X == APoint.X && node.Coord().Y == APoint.Y && node.Coord().Z == APoint.Z) return node;
  return TNode();
}

// Every node has the value 2.5, so each comparison of extremes is a tie. At six elements per unit
// cell the box has 1296 elements to divide among the threads. A later block must not replace an
// equal extreme found earlier, or the reported place would depend on how the loop was split.
TEST(ModelScene3DRanges, EqualExtremesKeepTheFirstOverAllBlocks) {
  test::ScopedLoopThreads threads(8);
  test::SceneSetting scene(test::BoxModel({6, 6, 6}));
  scene.Results().SoilNodeValue = [](TContourType, const TSoilElem*, const TNode&) { return 2.5; };
  scene.Scene().CalcMinMax();
  EXPECT_EQ(scene.Display().MinDisplayedValue(), 2.5);
  EXPECT_EQ(scene.Display().MaxDisplayedValue(), 2.5);
  // Both places are local node 0 of element 1, the first value the loop meets. The node is given
  // by its ID and the element by its one-based number.
  EXPECT_EQ(scene.Display().MeshPointNumberMinValue(), scene.Element(1).Node(0).ID());
  EXPECT_EQ(scene.Display().MeshPointNumberMaxValue(), scene.Element(1).Node(0).ID());
  EXPECT_EQ(scene.Display().ElementNumberMinValue(), 1);
  EXPECT_EQ(scene.Display().ElementNumberMaxValue(), 1);
}

// A node displacement is read once per node, from the first element that
// holds it and passes the filter: a hidden first holder hands the extreme's
// place to the next element in list order, threaded or not.
TEST(ModelScene3DRanges, ANodeDisplacementExtremeLiesInTheFirstShownElementHoldingIt) {
  for (const std::int32_t loopThreads : {1, 8}) {
    test::ScopedLoopThreads threads(loopThreads);
    test::SceneSetting scene(test::BoxModel({6, 6, 6}));
    scene.EnableVisibility();
    scene.Show(scene.Catalogue()->TotalDisplacements(), ptShadings);
    const TNode peak = scene.Element(1).Node(0);
    // The value depends on the node alone, so 7.0 would be found through any element holding the
    // peak. Only the reported element number shows which holder was read.
    scene.Results().SoilNodeValue = [peak](TContourType, const TSoilElem*, const TNode& ANode) {
      return ANode.ID() == peak.ID() ? 7.0 : 1.0;
    };
    scene.Hide(&scene.Element(1));
    // The search starts at list index 1, behind the hidden first element. The outer loop ends once
    // a holder is found, so later holders cannot overwrite it.
    std::int32_t expected = -1;  // the next element in list order that holds the node
    const TSoilElemList& elements = scene.Model().SoilElementList();
    for (std::int32_t i = 1; i < elements.Count() && expected < 0; ++i)
      for (std::int32_t k = 0; k < elements.Items(i)->NodeCount(); ++k)
        if (elements.Items(i)->Node(k).ID() == peak.ID()) expected = elements.Items(i)->GlobalID().AsOneBasedIndex();
    // Stops the test if no other element holds the peak: expected would still be -1, and the
    // checks below would prove nothing.
    ASSERT_GT(expected, 1);
    // Asked alone, and within a build (which reads the visibility it found for the outer sides).
    for (const bool inBuild : {false, true}) {
      if (inBuild) scene.Build();
      else scene.Scene().CalcMinMax();
      EXPECT_EQ(scene.Display().MaxDisplayedValue(), 7.0);
      EXPECT_EQ(scene.Display().MeshPointNumberMaxValue(), peak.ID());
      EXPECT_EQ(scene.Display().ElementNumberMaxValue(), expected);
      EXPECT_EQ(scene.Display().MinDisplayedValue(), 1.0);
    }
  }
}

// Of two nodes with the same extreme displacement, the one the element loop
// meets first keeps its place, though the other has the lower number.
TEST(ModelScene3DRanges, EqualNodeDisplacementExtremesGoToTheNodeMetFirstNotTheLowerNumber) {
  for (const std::int32_t loopThreads : {1, 8}) {
    test::ScopedLoopThreads threads(loopThreads);
    test::SceneSetting scene(test::BoxModel({6, 6, 6}));
    scene.Show(scene.Catalogue()->TotalDisplacements(), ptShadings);
    const TSoilElem& first = scene.Element(1);
    // The last local node is taken so that the other nodes of element 1 come before it and can
    // hold the minimum checked at the end.
    const TNode metFirst = first.Node(first.NodeCount() - 1);
    TNode lower;  // a node of a lower number that the first element does not hold
    // There is no break, so the last node in list order that qualifies is kept. A negative
    // GetNodeIndex means that element 1 does not hold the node, so the loop can meet it only in a
    // later element.
    for (const TNode node : scene.Model().Nodes())
      if (node.ID() < metFirst.ID() && first.GetNodeIndex(node.ID()) < 0) lower = node;
    ASSERT_TRUE(lower);
    scene.Results().SoilNodeValue = [&](TContourType, const TSoilElem*, const TNode& ANode) {
      return ANode.ID() == metFirst.ID() || ANode.ID() == lower.ID() ? 7.0 : -7.0;
    };
    scene.Scene().CalcMinMax();
    EXPECT_EQ(scene.Display().MaxDisplayedValue(), 7.0);
    EXPECT_EQ(scene.Display().MeshPointNumberMaxValue(), metFirst.ID());
    EXPECT_EQ(scene.Display().ElementNumberMaxValue(), 1);
    // The minimum is a tie as well: every node but the two peaks has -7.0. Local node 0 of element
    // 1 is met first and keeps the place.
    EXPECT_EQ(scene.Display().MeshPointNumberMinValue(), first.Node(0).ID());
  }
}

// With every result type hidden there is no value to compare, so the display must receive the
// empty range and not zeros. The node number is -1 in all three cases, while the element number
// depends on the kind of plot.
TEST(ModelScene3DRanges, WithoutAnyValueTheRangeStaysEmpty) {
  struct Case {
    const TReportInformation* Item;
    TPlotType PlotType;
    // The deformed mesh hands over -1 here, as it also does when it has a range; the displacement
    // and stress plots hand over 0.
    std::int32_t ElementID;  // the element IDs handed over
  };
  test::SceneSetting scene(test::BoxModel({1, 1, 1}));
  scene.Results().HiddenByType = [](TContourType) { return true; };
  for (const Case& c : {Case{&scene.Catalogue()->TotalDisplacements(), ptShadings, 0},
                        Case{&scene.Catalogue()->DeformedMesh(), ptNone, -1},
                        Case{&scene.Catalogue()->Stress(), ptStressPointColoring, 0}}) {
    scene.Show(*c.Item, c.PlotType);
    scene.Scene().CalcMinMax();
    EXPECT_EQ(scene.Display().MinDisplayedValue(), EmptyRangeMinimum);
    EXPECT_EQ(scene.Display().MaxDisplayedValue(), EmptyRangeMaximum);
    EXPECT_EQ(scene.Display().MeshPointNumberMinValue(), -1);
    EXPECT_EQ(scene.Display().ElementNumberMaxValue(), c.ElementID);
  }
}

// A value per element has no node to point at, so the node number is 0, unlike the -1 of an empty
// range. Only the element number tells the place, and it counts from 1.
TEST(ModelScene3DRanges, PerElementResultTakesTheElementRangeAndKeepsThePlotType) {
  test::SceneSetting scene(test::BoxModel({2, 1, 1}));
  scene.Show(scene.Catalogue()->Quality(), ptShadings);
  scene.Results().Scalar = 0.75;
  scene.Scene().CalcMinMax();
  EXPECT_EQ(scene.Display().PlotType(), ptShadings);
  EXPECT_EQ(scene.Display().MeshPointNumberMinValue(), 0);
  EXPECT_GE(scene.Display().ElementNumberMinValue(), 1);
  EXPECT_LE(scene.Display().MinDisplayedValue(), scene.Display().MaxDisplayedValue());
}

TEST(ModelScene3DRanges, DeformedMeshRangeTakesShownStructuresButNoWaterLoads) {
  test::SceneSetting scene(test::BuildTwoTetrahedraModel);
  scene.Show(scene.Catalogue()->DeformedMesh(), ptNone);
  TStructure* plate = scene.Model().StructureList().FindElement(TStructureType::fsPlate, 1);
  ASSERT_NE(plate, nullptr);
  // Three separate levels show which structures were read: a water load that was counted would
  // raise the maximum to 100, and a plate left out would keep it below 50.
  scene.Results().StructureNodeValue = [plate](TContourType, const TStructure* S, const TNode&) {
    return S->StructureType() == TStructureType::fsWDistLoad ? 100.0 : S == plate ? 50.0 : 0.0;
  };
  scene.Scene().CalcMinMax();
  EXPECT_EQ(scene.Display().MaxDisplayedValue(), 50.0);
  // All nodes of the plate have the value 50, so the first one keeps the place.
  EXPECT_EQ(scene.Display().MeshPointNumberMaxValue(), plate->Nodes()[0].ID());
  EXPECT_EQ(scene.Display().ElementNumberMaxValue(), -1);
}

// A new-kernel model whose store holds the total displacement as a vector
// only: the range comes from the lengths at the nodes; with a stored
// magnitude, from the store.
TEST(ModelScene3DRanges, NewKernelDeformedMeshWithAVectorOnlyStoreUsesTheNodeLengths) {
  for (const bool scalarStored : {false, true}) {
    SCOPED_TRACE(scalarStored);
    test::SceneSetting scene(test::BoxModel({1, 1, 1}));
    scene.Show(scene.Catalogue()->DeformedMesh(), ptNone);
    scene.Model().SetTessikMesh(AdoptVistarObject<IMesh>(TVistarMemoryMesh::Create()));
    TVistarMemoryResults* kernel = TVistarMemoryResults::Create();
    // One component per node stands for the stored magnitude, three for the vector. The stored 7.0
    // is far above the fixture's displacements, which are some thousandths, so the maximum shows
    // which source was used.
    TVistarMemoryResults::TResult utot{
        "ResultTypes.Soil.Utot", scalarStored ? 1u : 3u, "Node", "FullyContinuous", {}, {}, {}};
    for (std::uint64_t n = 0; n < 8; ++n) utot.NodeValues[{-1, n}] = std::vector<double>(utot.DataSize, 7.0);
    // The results are filled in through the raw pointer before the object is handed to the model.
    kernel->Results = {utot};
    scene.Model().ResultData()->SetTessikResults(AdoptVistarObject<IResults>(kernel));
    scene.Scene().CalcMinMax();
    double longest = 0;
    // Leaving out the middle nodes loses nothing: the length of a linear field along a straight
    // edge is never larger in the middle than at both ends.
    for (const TNode node : scene.Model().Nodes())
      if (!node.SoilMiddleNode()) longest = std::max(longest, test::DisplacementAt(node, 1).Length());
    EXPECT_NEAR(scene.Display().MaxDisplayedValue(), scalarStored ? 7.0 : longest, 1e-12);
  }
}

// A stress point without a value must drop out of the list altogether, leaving neither a NaN nor a
// zero in its place.
TEST(ModelScene3DRanges, StressPointValuesSkipAMissingValue) {
  test::SceneSetting scene(test::BoxModel({1, 1, 1}));
  scene.Show(scene.Catalogue()->Stress(), ptShadings);
  TStressPoint* first = scene.Element(1).GetStressPoint(0);
  // Subtracting the ID gives each stress point its own value, so the front of the list identifies
  // the point it came from: the second one of element 1, once the first is skipped.
  scene.Results().StressPointScalar = [first](TContourType, const TStressPoint* P) {
    return P == first ? NAN : -10.0 - P->ID();
  };
  std::vector<double> values;
  scene.Scene().GetValues(values);
  // Six elements of four stress points, one of them without a value.
  EXPECT_EQ(values.size(), 6u * 4u - 1u);
  EXPECT_EQ(values.front(), -10.0 - scene.Element(1).GetStressPoint(1)->ID());
}

TEST(ModelScene3DRanges, DeformedMeshValuesAreEveryNodeOfTheSoilAndOfShownStructures) {
  test::SceneSetting scene(test::BoxModel({1, 1, 1}));
  scene.Show(scene.Catalogue()->DeformedMesh(), ptNone);
  std::vector<double> values;
  scene.Scene().GetValues(values);
  // Six elements of ten nodes each. A node shared by several elements is listed once for each of
  // them, so the count is not the number of nodes in the model.
  EXPECT_EQ(values.size(), 6u * 10u);
  EXPECT_NEAR(values.front(), test::DisplacementAt(scene.Element(1).Node(0), 1).Length(), 1e-15);
}

// The node (1, 1, 1) is the centre of the box, where all eight cells meet. The pick arrives
// without an element, and ProcessHitData has to supply one. Which holder it takes is left open;
// the test asks only that the element contains the node.
TEST(ModelScene3DRanges, NodePickOnASharedNodeFindsAnElementHoldingIt) {
  test::SceneSetting scene(test::BoxModel({2, 2, 2}));
  const TNode shared = NodeAt(scene.Model(), {1, 1, 1});
  ASSERT_TRUE(shared);
  THitData hit;
  hit.ComponentType = hit_component::kNode;
  hit.Node = shared;
  scene.Scene().ProcessHitData(hit);
  ASSERT_NE(hit.SoilElem, nullptr);
  EXPECT_GE(hit.SoilElem->GetNodeIndex(shared.ID()), 0);
  EXPECT_NEAR(scene.Scene().GetHitDataContourTypeValues(TContourType::ctUtot, -1, hit),
              test::DisplacementAt(shared, 1).Length(), 1e-15);
  // The type is hidden after the pick was processed, so the value must be looked up at each call
  // and not kept in the hit. A hidden value comes back as NaN, not as zero.
  scene.Results().HiddenByType = [](TContourType) { return true; };
  EXPECT_TRUE(std::isnan(scene.Scene().GetHitDataContourTypeValues(TContourType::ctUtot, -1, hit)));
}

TEST(ModelScene3DRanges, SoilPickGetsLocalCoordinatesAndTheInterpolatedValue) {
  test::SceneSetting scene(test::BoxModel({1, 1, 1}));
  THitData hit;
  hit.ComponentType = hit_component::kFirstSoilSide + 6;
  hit.Location = {0.6, 0.3, 0.2};
  // Tries the six tetrahedra of the cell by their one-based number and stops at the first that
  // contains the point, since the pick needs its element before it is processed.
  for (std::int32_t e = 1; e <= 6 && !hit.SoilElem; ++e) {
    double xi = 0, eta = 0, zeta = 0;
    if (scene.Element(e).GetPointFactors(hit.Location, xi, eta, zeta, false, false)) hit.SoilElem = &scene.Element(e);
  }
  ASSERT_NE(hit.SoilElem, nullptr);
  scene.Scene().ProcessHitData(hit);
  EXPECT_EQ(hit.Normal.Z, 1.0);
  // u_x is linear, so its interpolation at the point is exact.
  EXPECT_NEAR(scene.Scene().GetHitDataContourTypeValues(TContourType::ctUx, -1, hit), 0.001 * (0.6 + 0.6 + 0.6), 1e-12);
}

TEST(ModelScene3DRanges, ContourLinesMarkTheExtremesOnTheScanLine) {
  test::SceneSetting scene(test::BoxModel({1, 1, 1}));
  scene.Show(scene.Catalogue()->TotalDisplacements(), ptContourLines);
  scene.Display().FlagManager().AddViewFlag(TViewFlag::vfLegend);
  scene.Build();
  TPlotRecScanline* scanLine = nullptr;
  // The search covers every layer, so the test does not depend on where the scan line is stored.
  // If there were several, the last one found would be used.
  for (std::size_t layer = 0; layer < EnumCount<TPlotRecLayer>(); ++layer)
    for (TPlotRec* record : scene.PlotData().GetPlotElementList(static_cast<TPlotRecLayer>(layer)))
      if (auto* found = dynamic_cast<TPlotRecScanline*>(record)) scanLine = found;
  ASSERT_NE(scanLine, nullptr);
  // |u| of the linear field is smallest at the origin and largest at (1, 1, 1).
  auto marks = [&](const TQvxPointRec& APoint) {
    // The coordinates must match exactly, which works because both points asked for are
    // whole-number corners of the box. A mark merely close to a corner does not count.
    for (std::int32_t i = 0; i < scanLine->ScanList().Count(); ++i) {
      const TDataPoint& p = *scanLine->ScanList()[i];
      if (p.X() == APoint.X && p.Y() == APoint.Y && p.Z() == APoint.Z) return true;
    }
    return false;
  };
  EXPECT_TRUE(marks({0, 0, 0}));
  EXPECT_TRUE(marks({1, 1, 1}));
}

}  // namespace model_scene_3d_ranges_test
}  // namespace qvx
