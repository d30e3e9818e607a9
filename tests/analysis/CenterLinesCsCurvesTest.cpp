// Cross-section curves along structural-forces centre lines through the pile of
// the pile box: one group list per step with one group per centre line, a line
// outside the soil a group without point lists, a line without segments none,
// and curves made on clones that later edits of the view's lines leave alone.
#include <gtest/gtest.h>

#include <cmath>
#include "features/sections/MeshCrossSection.h"

#include "features/forces/CenterLinesCsCurves.h"
#include "features/forces/StructuralForcesCenterLine.h"
#include "tests/support/PileCenterLines.h"
#include "tests/support/PileFixtures.h"
#include "tests/support/ReportCatalogue.h"
#include "visualization/core/DisplayManagers.h"

namespace qvx {
namespace center_lines_cs_curves_test {

using namespace qvx::test;
using R = TQvxPointRec;

// Builds cross-section curves for centre lines through the pile box and checks how the result is
// nested. A test adds lines to Lines, hands them to the connection data through All, and calls the
// factory it returns with the project, the display, the steps and a contour type. The result is
// indexed by step, then by group, then by point list. Fixture members depend on each other:
// Display is built from Item and Box, so it must stay declared after them.
class CenterLinesCsCurves : public ::testing::Test {
protected:
  ScopedReportCatalogue Catalogue;
  TPileBox Box;
  TPileCenterLines Lines;
  std::unique_ptr<TReportInformation> Item =
      MakeImageItem(908, "Axial force", {TContourType::ctLinearStructureN}, false, TScaleGroup::sgUndefined);
  std::unique_ptr<TDisplayManager> Display = TDisplayManager::Create<TDisplayManagerModel>(
      Item.get(), nullptr, TDisplayManager::FillDisplayManProjectData(Box.Project, TCrossSectionType::cstNone));

  // The pointers are borrowed from Lines and end with its content, so they are meant for passing
  // on at once, not for keeping across a Clear.
  std::vector<TStructuralForcesCenterLine*> All() {
    std::vector<TStructuralForcesCenterLine*> all;
    for (int i = 0; i < Lines.Lines().Count(); ++i) all.push_back(Lines.Lines().Items(i));
    return all;
  }
};

TEST_F(CenterLinesCsCurves, ThreeStepsAndTwoLinesGiveThreeListsOfTwoGroups) {
  Lines.Add(Lines.Straight(Box.Project, Box.Filter, {1.4, 1.55, 0}, {1.4, 1.55, 3}, 2));
  Lines.Add(Lines.Straight(Box.Project, Box.Filter, {1.6, 1.45, 0.5}, {1.6, 1.45, 2.5}, 3));
  TCenterLinesCsCurvesConnectionData data(All(), {"F&orces"});
  ASSERT_EQ(data.ResultMenus.size(), 1u);
  EXPECT_EQ(data.ResultMenus[0].Caption, "F&orces");
  const TCrossSectionCurveData curves =
      data.CrossSectionCurveDataFactory()(Box.Project, *Display, {1, 2, 3}, TContourType::ctLinearStructureN);
  ASSERT_EQ(curves.size(), 3u);
  for (const auto& groups : curves) {
    ASSERT_EQ(groups.size(), 2u);
    // Anchored at the first segment's cut: its first corner point lies in the group's plane.
    const TBaseCrossSection& first = *data.CenterLines()[0]->Segments().front()->CrossSection();
    // The first three numbers of FPlane are the unit normal n and the fourth is the offset d, so a
    // point p lies in the plane when n · p + d = 0.
    const R n{groups[0].FPlane[0], groups[0].FPlane[1], groups[0].FPlane[2]};
    EXPECT_NEAR(n.Length(), 1, 1e-12);
    EXPECT_NEAR(R::Dot(n, first.StartPoint()) + groups[0].FPlane[3], 0, 1e-12);
    // Without this check the loops below would pass on an empty group without testing a single
    // point.
    EXPECT_FALSE(groups[0].FSegments.empty());
    for (const TCrossSectionCurveSegment& points : groups[0].FSegments)
      for (const TCrossSectionCurvePoint& p : points) {
        EXPECT_TRUE(std::isfinite(p.FValue));
        EXPECT_EQ(p.FDistance, 0);
      }
  }
}

TEST_F(CenterLinesCsCurves, ALineOutsideTheSoilGivesAnEmptyGroupAndOneWithoutSegmentsNone) {
  Lines.Add(Lines.Straight(Box.Project, Box.Filter, {10, 10, 0}, {10, 10, 3}, 2));
  auto bare = Lines.Straight(Box.Project, Box.Filter, {1.4, 1.55, 0}, {1.4, 1.55, 3}, 2);
  // Cleared before the line is added, so the connection data never sees its segments.
  bare->Segments().clear();
  Lines.Add(std::move(bare));
  TCenterLinesCsCurvesConnectionData data(All(), {});
  const TCrossSectionCurveData curves =
      data.CrossSectionCurveDataFactory()(Box.Project, *Display, {1}, TContourType::ctLinearStructureN);
  ASSERT_EQ(curves.size(), 1u);
  // Two lines went in and one group comes out, so a group's index matches the line's index only
  // while every line has segments.
  ASSERT_EQ(curves[0].size(), 1u);
  EXPECT_TRUE(curves[0][0].FSegments.empty());
}

TEST_F(CenterLinesCsCurves, LaterEditsOfTheViewsLinesLeaveTheCurvesAlone) {
  Lines.Add(Lines.Straight(Box.Project, Box.Filter, {1.4, 1.55, 0}, {1.4, 1.55, 3}, 2));
  TCenterLinesCsCurvesConnectionData data(All(), {});
  ASSERT_EQ(data.CenterLines().size(), 1u);
  // A different address shows that the connection data works on an object of its own.
  EXPECT_NE(data.CenterLines()[0], Lines.Lines().Items(0));
  // Both calls use the same connection data, so only the edits between them could make the results
  // differ.
  const auto make = [&] {
    return data.CrossSectionCurveDataFactory()(Box.Project, *Display, {1}, TContourType::ctLinearStructureN);
  };
  const TCrossSectionCurveData before = make();
  // The segments are emptied while the line still exists, then the line itself is removed. A clone
  // sharing either the segments or the line would show it in the second result.
  Lines.Lines().Items(0)->Segments().clear();
  Lines.Lines().Clear();
  const TCrossSectionCurveData after = make();
  ASSERT_EQ(after.size(), before.size());
  ASSERT_EQ(after[0].size(), 1u);
  EXPECT_EQ(after[0][0].FSegments.size(), before[0][0].FSegments.size());
}

}  // namespace center_lines_cs_curves_test
}  // namespace qvx
