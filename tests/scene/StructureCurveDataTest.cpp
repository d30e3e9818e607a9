// The curve data of a structure view's line structures: per step, the visible
// structures by common plane, each a segment of its nodes' positions and values.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "model/GenInfo.h"
#include "model/datamodel/Structure.h"
#include "tests/support/FakeRenderers.h"
#include "tests/support/StructureSceneFixtures.h"
#include "visualization/core/DisplayManagers.h"
#include "visualization/scene/StructureCurveData.h"

namespace qvx {
namespace structure_curve_data_test {

using enum TModelComponentType;

class StructureCurveDataTest : public ::testing::Test {
protected:
  void SetUp() override {
    FStrip.EnableVisibility();
    // Plates 0 (along y = 0) and 1 (up x = 1), pile rows 6 and 7 (down x = 1.5).
    FStrip.ShowStructures({0, 1, 6, 7});
    // The value at a node tells the structure and the node apart.
    FStrip.Results().StructureNodeValue = [](TContourType, const TStructure* AStructure, const TNode& ANode) {
      return 100.0 * AStructure->GlobalID() + ANode.ID();
    };
  }
  TCrossSectionCurveData Curves(const std::vector<std::int32_t>& ASteps) {
    return CreateCurveDataFactory(FStrip.Scene())(FStrip.Project(), FStrip.Display(), ASteps, TContourType::ctUtot);
  }

  test::ScopedRecordingRendererClass FRenderer;
  test::StructureScene2DSetting FStrip{test::StripWithStructures(), {esPlate, esEmbeddedPileRow}};
};

TEST_F(StructureCurveDataTest, EachStepGroupsTheVisibleStructuresWithTheirNodesPositionsAndValues) {
  FStrip.Hide(&FStrip.Structure(7));
  const TCrossSectionCurveData data = Curves({4, 9});
  ASSERT_EQ(data.size(), 2u);
  // The results of the contour type were read for each step.
  EXPECT_EQ(std::count(FStrip.Project().PreparedContourTypes().begin(), FStrip.Project().PreparedContourTypes().end(),
                       TContourType::ctUtot),
            2);
  const TGenInfo& info = *FStrip.Model().GenInfo();
  for (const std::vector<TCrossSectionCurveSegmentGroup>& groups : data) {
    std::vector<std::int32_t> structures;
    for (const TCrossSectionCurveSegmentGroup& group : groups) {
      for (const TCrossSectionCurveSegment& segment : group.FSegments) {
        ASSERT_FALSE(segment.empty());
        // The structure's number is in the values of its points.
        const auto global = static_cast<std::int32_t>(segment.front().FValue / 100);
        structures.push_back(global);
        const TStructure& structure = FStrip.Structure(global);
        ASSERT_EQ(segment.size(), static_cast<std::size_t>(structure.Nodes().Count()));
        for (std::size_t i = 0; i < segment.size(); ++i) {
          const TNode node = structure.Nodes()[static_cast<std::int32_t>(i)];
          EXPECT_EQ(segment[i].FValue, 100.0 * global + node.ID());
          const TQvxPointRec expected = info.GetPresentationValueFor(node.Coord(), info.PresentationSystemOfUnits());
          EXPECT_EQ(segment[i].FPosition, expected);
          // Each point lies in its group's plane.
          const TVector4d& plane = group.FPlane;
          EXPECT_NEAR(plane[0] * node.Coord().X + plane[1] * node.Coord().Y + plane[2] * node.Coord().Z + plane[3], 0,
                      1e-9);
        }
      }
    }
    std::sort(structures.begin(), structures.end());
    // The hidden pile row and the structures the view does not show are left out.
    EXPECT_EQ(structures, (std::vector<std::int32_t>{0, 1, 6}));
  }
}

TEST_F(StructureCurveDataTest, EmptyListsGiveEmptyData) {
  EXPECT_TRUE(Curves({}).empty());
  FStrip.ShowStructures({});
  const TCrossSectionCurveData data = Curves({2});
  ASSERT_EQ(data.size(), 1u);
  EXPECT_TRUE(data[0].empty());
}

TEST_F(StructureCurveDataTest, TheFactoryReadsTheStructuresTheSceneShowsWhenCalled) {
  const TCrossSectionCurveDataFactory factory = CreateCurveDataFactory(FStrip.Scene());
  FStrip.ShowStructures({0});
  const TCrossSectionCurveData data = factory(FStrip.Project(), FStrip.Display(), {1}, TContourType::ctUtot);
  ASSERT_EQ(data.size(), 1u);
  ASSERT_EQ(data[0].size(), 1u);
  ASSERT_EQ(data[0][0].FSegments.size(), 1u);
  EXPECT_EQ(static_cast<std::int32_t>(data[0][0].FSegments[0].front().FValue / 100), 0);
}

// In 3D the embedded beams that the scene leaves out for a quantity (skin
// friction in linear elastic soil) get no curve either.
TEST(StructureCurveData3D, EmbeddedBeamsTheSceneSkipsGetNoCurve) {
  test::ScopedRecordingRendererClass renderer;
  test::StructureSceneSetting box(test::BoxWithStructures({1, 1, 2}, {false, true, true, 1}), {esBeam, esEmbeddedPile});
  box.ShowAll({TStructureType::fsBeam, TStructureType::fsEmbeddedPile});
  const auto segments = [&](TContourType AContourType) {
    const TCrossSectionCurveData data =
        CreateCurveDataFactory(box.Scene())(box.Project(), box.Display(), {1}, AContourType);
    std::size_t count = 0;
    for (const auto& group : data.at(0)) count += group.FSegments.size();
    return count;
  };
  const std::size_t all = segments(TContourType::ctUtot);
  const std::size_t withoutEmbedded = segments(TContourType::ctLinearStructureTskin);
  EXPECT_GT(all, withoutEmbedded);
  EXPECT_GT(withoutEmbedded, 0u);
}

}  // namespace structure_curve_data_test
}  // namespace qvx
