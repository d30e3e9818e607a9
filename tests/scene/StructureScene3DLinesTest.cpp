// The line structures of a 3D structure view: pipes, the displaced shape with
// its arrows, force diagrams with their gaps, envelopes and the markers of the
// extremes, on the box's beam of two elements.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/StructureSceneFixtures.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/PlotRecSymbols.h"
#include "visualization/core/PlotRecTris.h"

namespace qvx {
namespace structure_scene_3d_lines_test {

using enum TPlotType;
using enum TStructureType;
using enum TModelComponentType;

constexpr auto kStructures = TPlotRecLayer::layerStructures;

bool Near(const TQvxPointRec& A, const TQvxPointRec& B) { return TQvxPointRec::Distance(A, B) < 1e-12; }

// The beam down the box's edge from z = 2 to 0 in two elements, axial forces z - 1.
struct Beam : test::StructureSceneSetting {
  Beam() : StructureSceneSetting(test::BoxWithStructures({1, 1, 2}, {false, true, false, 2}), {esBeam}) {
    Results().StructureNodeValue = [](TContourType, const TStructure*, const TNode& ANode) {
      return ANode.Coord().Z - 1;
    };
    ShowAll({fsBeam});
  }
  std::size_t Pipes() { return Records<TPlotRecPipe>(kStructures).size(); }
  std::vector<TPlotRecText*> Markers() { return Records<TPlotRecText>(kStructures); }
};

TEST(StructureScene3DLines, PlainPipesStillGetTheDiagramMarkersAtTheTipsTheValuesWouldHave) {
  Beam scene;
  TStructure& top = scene.First(fsBeam);
  const TNode highest = top.FirstNode();
  for (const TPlotType plotType : {ptDistributionPlane, ptNone}) {
    SCOPED_TRACE(static_cast<int>(plotType));
    scene.Show(scene.Catalogue()->StructureForce(), plotType);
    scene.Build();
    EXPECT_EQ(scene.Pipes(), 4u);
    EXPECT_EQ(scene.Scene().DiagramTris().Count(), 0);
    const std::vector<TPlotRecText*> markers = scene.Markers();
    ASSERT_EQ(markers.size(), 2u);
    EXPECT_EQ(markers[0]->Text(), "-");
    EXPECT_EQ(markers[1]->Text(), "+");
    // The maximum 1 at the top: beyond its tip along the diagram direction.
    const TQvxPointRec direction = scene.Scene().GetDiagramDirection(top);
    const TQvxPointRec tip = highest.Coord() + scene.Display().ScaleUsingStorageMeshDistance(1.0) * direction;
    EXPECT_TRUE(Near(markers[1]->Position().AsQvxPointRec(), tip + (0.005 * scene.Model().MeshDiag()) * direction));
  }
}

TEST(StructureScene3DLines, ASegmentWithAValueMissingLeavesAGapInEveryDiagramKind) {
  Beam scene;
  // The middle node of the upper element has no value: both of its segments go,
  // and what is left is the lower element's diagram.
  const TNode middle = scene.First(fsBeam).Nodes().Items(1);
  const std::int32_t lower = scene.Model().StructureList().IndexOf(scene.Model().GetStructureTypeList(fsBeam).Items(1));
  struct TCase {
    TPlotType PlotType;
    bool Lines;
  };
  for (const TCase c :
       {TCase{ptDistribution, false}, TCase{ptDistributionColor, false}, TCase{ptDistributionOpen, true}}) {
    SCOPED_TRACE(static_cast<int>(c.PlotType));
    auto count = [&] { return c.Lines ? scene.Scene().DiagramLines().Count() : scene.Scene().DiagramTris().Count(); };
    scene.Results().StructureNodeValue = [](TContourType, const TStructure*, const TNode& ANode) {
      return 1 + ANode.Coord().Z;
    };
    scene.ShowStructures({lower});
    scene.Show(scene.Catalogue()->StructureForce(), c.PlotType);
    // One legend for all three builds, so that the bands are the same.
    scene.SetLegend(0, 4, 8);
    scene.Build();
    const std::int32_t alone = count();
    ASSERT_GT(alone, 0);
    scene.ShowAll({fsBeam});
    scene.Build();
    ASSERT_GT(count(), alone);
    scene.Results().StructureNodeValue = [&](TContourType, const TStructure*, const TNode& ANode) {
      return ANode == middle ? std::nan("") : 1 + ANode.Coord().Z;
    };
    scene.Build();
    EXPECT_EQ(count(), alone);
    EXPECT_EQ(scene.Pipes(), 4u);
  }
}

TEST(StructureScene3DLines, TheEnvelopeDrawsThinLinesAlongTheBeamInsteadOfPipes) {
  Beam scene;
  for (const TPlotType plotType : {ptDistributionEnvelope, ptDistributionEnvelopeOpen}) {
    SCOPED_TRACE(static_cast<int>(plotType));
    scene.Show(scene.Catalogue()->Envelope(), plotType);
    scene.Build();
    EXPECT_EQ(scene.Pipes(), 0u);
    EXPECT_EQ(scene.Exactly<TPlotRecLine>(kStructures, "TPlotRecLine").size(), 4u);
    // The filled envelope adds bands; both add the lines of the current values.
    EXPECT_EQ(scene.Scene().DiagramTris().Count() > 0, plotType == ptDistributionEnvelope);
    EXPECT_GT(scene.Scene().DiagramLines().Count(), 0);
  }
}

TEST(StructureScene3DLines, TheDisplacedShapeMovesEachNodeByItsVectorAndANodeWithoutOneStays) {
  Beam scene;
  const TQvxPointRec u{0.1, 0, 0};
  // The node between the two elements has no displacement.
  const TNode between = scene.First(fsBeam).LastNode();
  scene.Results().StructureNodeVector = [&](TContourType, const TStructure*, const TNode& ANode) {
    return ANode == between ? TQvxPointRec{std::nan(""), 0, 0} : u;
  };
  scene.Show(scene.Catalogue()->DisplacementVector(), ptDeformation);
  scene.Build();
  const TQvxPointRec shift = scene.Display().ScaleUsingStorageMeshDistance(u);
  ASSERT_GT(shift.Length(), 0);
  const TColor displacedColour = scene.Scene().GetStructureColor(scene.First(fsBeam));
  std::size_t displaced = 0;
  for (const TPlotRecPipe* pipe : scene.Records<TPlotRecPipe>(kStructures)) {
    if (pipe->Color() != displacedColour) continue;
    ++displaced;
    for (const TQvxPointRec& end : {pipe->StartPoint(), pipe->EndPoint()})
      EXPECT_TRUE(Near(end, between.Coord()) || end.X == shift.X) << end.ToString();
  }
  EXPECT_EQ(displaced, 4u);
  // One arrow per node entry with a vector: two of each element.
  EXPECT_EQ(scene.Records<TPlotRecArrow>(kStructures).size(), 4u);
}

}  // namespace structure_scene_3d_lines_test
}  // namespace qvx
