// The arrangement of the loose segments of cross-section curves into paths:
// joining, orientation, the cutting of rings, the choice at joints, dropped
// segments, plane normals and distances; the XML form of the groups and the
// factory that runs in a background task.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "features/curves/paths/CsCurvesConnection.h"
#include "tests/support/ContourFixtures.h"
#include "tests/support/CsCurveFixtures.h"
#include "tests/support/MessageOf.h"

namespace qvx {
namespace cs_curves_paths_test {

using test::CsSegment;
using test::MessageOf;
using test::StepOf;

// The positions of a segment, as a set, to recognise it whatever its direction.
std::set<std::tuple<double, double, double>> PointSet(const TCrossSectionCurveSegment& ASegment) {
  std::set<std::tuple<double, double, double>> points;
  for (const TCrossSectionCurvePoint& point : ASegment)
    points.emplace(point.FPosition.X, point.FPosition.Y, point.FPosition.Z);
  return points;
}

void ExpectContinuous(const TCrossSectionCurveSegmentGroup& AGroup) {
  for (std::size_t i = 1; i < AGroup.FSegments.size(); ++i)
    EXPECT_EQ(AGroup.FSegments[i - 1].back().FPosition, AGroup.FSegments[i].front().FPosition) << "segment " << i;
}

TEST(CsCurvesPaths, ReversedPairFacingEachOtherBecomesOneRunningPath) {
  TCrossSectionCurveData steps =
      StepOf(TVector4d{0, 0, 1, 0}, {CsSegment({{2, 0, 0}, {1, 0, 0}}), CsSegment({{0, 0, 0}, {1, 0, 0}})});
  ArrangeCrossSectionCurvePaths(steps);
  const TCrossSectionCurveSegmentGroup& group = steps[0][0];
  ASSERT_EQ(group.FSegments.size(), 2u);
  EXPECT_EQ(group.FSegments[0].front().FPosition, (TQvxPointRec{0, 0, 0}));
  ExpectContinuous(group);
  EXPECT_EQ(group.FSegments[1].back().FPosition, (TQvxPointRec{2, 0, 0}));
  EXPECT_DOUBLE_EQ(group.FSegments[1].back().FDistance, 2.0);
  EXPECT_DOUBLE_EQ(group.FSegments[1].front().FDistance, 1.0);
}

TEST(CsCurvesPaths, RingIsCutAtItsSmallestAngle) {
  // A square ring around (0.5, 0.5), its top edge through the point straight above the centre.
  TCrossSectionCurveData steps = test::SquareRingStep(false);
  ArrangeCrossSectionCurvePaths(steps);
  const TCrossSectionCurveSegmentGroup& group = steps[0][0];
  ASSERT_EQ(group.FSegments.size(), 5u);  // the four edges and the head cut off the top one
  const TCrossSectionCurvePoint& first = group.FSegments[0].front();
  EXPECT_EQ(first.FPosition, (TQvxPointRec{0.5, 1, 0}));
  EXPECT_NEAR(first.FAngle, 0.0, 1e-12);
  EXPECT_DOUBLE_EQ(first.FDistance, 0.0);
  ExpectContinuous(group);
  // Every point of the ring lies in [0, 360) about the centre, and the path runs
  // once round: its end is back at the top edge.
  for (const TCrossSectionCurveSegment& segment : group.FSegments)
    for (const TCrossSectionCurvePoint& point : segment) {
      EXPECT_GE(point.FAngle, 0.0);
      EXPECT_LT(point.FAngle, 360.0);
    }
  EXPECT_DOUBLE_EQ(group.FSegments.back().back().FPosition.Y, 1.0);
  EXPECT_NEAR(group.FSegments.back().back().FDistance, 4.0 - 0.5, 1e-12);
}

TEST(CsCurvesPaths, RingTieAtTheSmallestAngleGoesToTheLargerMeanAngle) {
  // The top edge split at the point above the centre: both halves hold angle 0;
  // the left half (about 315 degrees at its far end) has the larger mean angle.
  TCrossSectionCurveData steps = test::SquareRingStep(true);
  ArrangeCrossSectionCurvePaths(steps);
  const TCrossSectionCurveSegmentGroup& group = steps[0][0];
  EXPECT_EQ(group.FSegments[0].front().FPosition, (TQvxPointRec{0.5, 1, 0}));
  for (const TCrossSectionCurvePoint& point : group.FSegments[0]) EXPECT_LE(point.FPosition.X, 0.5);
  ExpectContinuous(group);
}

TEST(CsCurvesPaths, JointContinuesWithTheLargestClockwiseArea) {
  // A stem C up from the joint (0, 0) of a line E-A-B-D: from C the path turns
  // clockwise into A (westwards), not into B; B and D make a later path.
  const TCrossSectionCurveSegment a = CsSegment({{-1, 0, 0}, {0, 0, 0}});
  const TCrossSectionCurveSegment b = CsSegment({{0, 0, 0}, {1, 0, 0}});
  const TCrossSectionCurveSegment c = CsSegment({{0, 0, 0}, {0, 1, 0}});
  const TCrossSectionCurveSegment d = CsSegment({{1, 0, 0}, {2, 0, 0}});
  const TCrossSectionCurveSegment e = CsSegment({{-2, 0, 0}, {-1, 0, 0}});
  TCrossSectionCurveData steps = StepOf(TVector4d{0, 0, 1, 0}, {a, b, c, d, e});
  ArrangeCrossSectionCurvePaths(steps);
  const std::vector<TCrossSectionCurveSegment>& segments = steps[0][0].FSegments;
  ASSERT_EQ(segments.size(), 5u);
  EXPECT_EQ(PointSet(segments[0]), PointSet(c));
  EXPECT_EQ(PointSet(segments[1]), PointSet(a));
  EXPECT_EQ(PointSet(segments[2]), PointSet(e));
  EXPECT_EQ(PointSet(segments[3]), PointSet(b));
  EXPECT_EQ(PointSet(segments[4]), PointSet(d));
}

TEST(CsCurvesPaths, EndsWithinTheToleranceJoinWhereverTheyLieAndHoweverLargeTheModel) {
  // A joint of two segments whose ends differ by a little less than the
  // position tolerance (1e-10 per coordinate), or a little more, on and beside
  // round coordinates, in models whose extent (a far segment) ranges widely.
  // Both segments run into the joint: joined, the path runs through it, one of
  // them turned round.
  struct Joint {
    double X, Y;
  };
  const double extents[] = {1, 1000, 1 << 20, 1e7, 3e12};
  const Joint joints[] = {{0, 0}, {0.25, 0.5}, {3.0 / 1024, 7.0 / (1 << 20)}, {5e-6, -3e-6}, {-1e-6, 1e-6 + 3e-11}};
  const struct {
    double Dx, Dy;
    bool Joined;
  } offsets[] = {{4e-11, 0, true}, {0, -4e-11, true}, {-4e-11, 4e-11, true}, {3e-10, 0, false}, {0, 3e-10, false}};
  for (const double extent : extents)
    for (const Joint& j : joints)
      for (const auto& o : offsets) {
        const TQvxPointRec joint{j.X, j.Y, 0}, other{j.X + o.Dx, j.Y + o.Dy, 0};
        TCrossSectionCurveData steps = StepOf(
            TVector4d{0, 0, 1, 0}, {CsSegment({{j.X - 1, j.Y, 0}, joint}), CsSegment({{j.X + 1, j.Y + 0.5, 0}, other}),
                                    CsSegment({{extent, extent, 0}, {extent, extent - 1, 0}})});
        ArrangeCrossSectionCurvePaths(steps);
        const std::vector<TCrossSectionCurveSegment>& segments = steps[0][0].FSegments;
        ASSERT_EQ(segments.size(), 3u);
        bool throughTheJoint = false;
        for (std::size_t i = 1; i < segments.size(); ++i)
          throughTheJoint |=
              TQvxPointRec::Distance(segments[i - 1].back().FPosition, joint) < 1e-9 &&
              TQvxPointRec::Distance(segments[i - 1].back().FPosition, segments[i].front().FPosition) < 1e-10;
        EXPECT_EQ(throughTheJoint, o.Joined)
            << "extent " << extent << " joint " << j.X << " " << j.Y << " offset " << o.Dx << " " << o.Dy;
      }
}

TEST(CsCurvesPaths, ClosedAndSinglePointSegmentsAreDropped) {
  TCrossSectionCurveData steps =
      StepOf(TVector4d{0, 0, 1, 0}, {CsSegment({{0, 0, 0}, {1, 0, 0}, {0, 0, 0}}), CsSegment({{5, 5, 0}}),
                                     CsSegment({{0, 2, 0}, {1, 2, 0}}), TCrossSectionCurveSegment{}});
  ArrangeCrossSectionCurvePaths(steps);
  ASSERT_EQ(steps[0][0].FSegments.size(), 1u);
  EXPECT_EQ(PointSet(steps[0][0].FSegments[0]), PointSet(CsSegment({{0, 2, 0}, {1, 2, 0}})));
}

TEST(CsCurvesPaths, PlaneNormalsAreTurnedAndPointsReturnToTheModelFrame) {
  struct Case {
    TVector4d plane, oriented;
    std::vector<TQvxPointRec> points;
  };
  const Case cases[] = {
      {{0, 1, 0, -2}, {0, -1, 0, -2}, {{0, 2, 0}, {1, 2, 3}, {4, 2, 5}}},
      {{0, 0, -1, 3}, {0, 0, 1, 3}, {{0, 0, 3}, {1, 2, 3}, {2, 5, 3}}},
      {{-1, 0, 0, 1}, {1, 0, 0, 1}, {{1, 0, 0}, {1, 2, 3}, {1, 5, 3}}},
      {{0, 0, 1, -1}, {0, 0, 1, -1}, {{0, 0, 1}, {1, 2, 1}, {2, 5, 1}}},
  };
  for (const Case& c : cases) {
    TCrossSectionCurveSegment segment;
    for (const TQvxPointRec& p : c.points) segment.push_back({p, 0, 0, 0});
    TCrossSectionCurveData steps = StepOf(c.plane, {segment});
    ArrangeCrossSectionCurvePaths(steps);
    const TCrossSectionCurveSegmentGroup& group = steps[0][0];
    for (int i = 0; i < 4; ++i) EXPECT_EQ(group.FPlane[i], c.oriented[i]) << c.plane[0] << c.plane[1] << c.plane[2];
    ASSERT_EQ(group.FSegments.size(), 1u);
    std::vector<TQvxPointRec> back;
    for (const TCrossSectionCurvePoint& point : group.FSegments[0]) back.push_back(point.FPosition);
    if (back.front() != c.points.front()) std::reverse(back.begin(), back.end());
    for (std::size_t i = 0; i < back.size(); ++i) EXPECT_TRUE(TQvxPointRec::Equal(back[i], c.points[i], 1e-9));
  }
}

TEST(CsCurvesPaths, DistancesCarryAcrossGroupsAndSkipEmptyOnes) {
  TCrossSectionCurveData steps(1);
  steps[0].emplace_back(TVector4d{0, 0, 1, -5});
  steps[0].back().FSegments.push_back(CsSegment({{10, 0, 5}, {12, 0, 5}}));
  steps[0].emplace_back(TVector4d{0, 0, 1, 0});
  steps[0].back().FSegments.push_back(CsSegment({{0, 0, 0}, {1, 0, 0}}));
  ArrangeCrossSectionCurvePaths(steps);
  // Sorted by height: the group at z = 0 first.
  const std::vector<TCrossSectionCurveSegmentGroup>& groups = steps[0];
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_DOUBLE_EQ(groups[0].FSegments[0].back().FDistance, 1.0);
  EXPECT_DOUBLE_EQ(groups[1].FSegments[0].front().FDistance, 1.0);
  EXPECT_DOUBLE_EQ(groups[1].FSegments[0].back().FDistance, 3.0);

  // A later group without segments is passed over.
  std::vector<TCrossSectionCurveSegmentGroup> withGap;
  withGap.emplace_back(TVector4d{0, 0, 1, 0}).FSegments.push_back(CsSegment({{0, 0, 0}, {3, 4, 0}}));
  withGap.emplace_back(TVector4d{0, 0, 1, 0});
  withGap.emplace_back(TVector4d{0, 0, 1, 0}).FSegments.push_back(CsSegment({{9, 9, 9}, {9, 9, 10}}));
  ComputePathDistances(withGap);
  EXPECT_DOUBLE_EQ(withGap[2].FSegments[0].front().FDistance, 5.0);
  EXPECT_DOUBLE_EQ(withGap[2].FSegments[0].back().FDistance, 6.0);
}

TEST(CsCurvesPaths, GroupXmlRoundTripAndPointWithoutPosition) {
  TCrossSectionCurveData steps = test::CsCurvesRingTJointReversedPair();
  ArrangeCrossSectionCurvePaths(steps);
  for (const TCrossSectionCurveSegmentGroup& group : steps[0]) {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("CrossSectionSegmentGroup");
    SaveCrossSectionCurveSegmentGroupToXML(group, root);
    std::ostringstream text;
    document.save(text);
    pugi::xml_document reread;
    ASSERT_TRUE(reread.load_string(text.str().c_str()));
    const TCrossSectionCurveSegmentGroup back =
        CrossSectionCurveSegmentGroupFromXML(reread.child("CrossSectionSegmentGroup"));
    test::ExpectSameGroup(back, group, 1e-5);
  }

  pugi::xml_document document;
  ASSERT_TRUE(document.load_string("<P><Angle>12.5</Angle><Value>7</Value></P>"));
  TCrossSectionCurvePoint point;
  point.FDistance = 3;
  LoadCrossSectionCurvePointFromXML(point, document.child("P"));
  EXPECT_EQ(point.FPosition, (TQvxPointRec{0, 0, 0}));
  EXPECT_EQ(point.FAngle, 12.5);
  EXPECT_EQ(point.FDistance, 0.0);
  EXPECT_EQ(point.FValue, 7.0);
}

TEST(CsCurvesPaths, ACopyRunsTheFactoryInATaskAndKeepsTheSourcesResultMenusAndUnit) {
  test::ContourSetting setting;
  int calls = 0;
  TCsCurvesConnectionData connection(
      [&](TVisualizationProject_Abstract&, TDisplayManager&, const std::vector<std::int32_t>& ASteps, TContourType) {
        ++calls;
        if (ASteps.empty()) throw Exception("no steps");
        return TCrossSectionCurveData(ASteps.size());
      });
  // The source's result menus, which a copied curves window offers, and its unit go with the copy.
  TCsCurvesResultMenu deformations, stresses, normal;
  deformations.Caption = "&Deformations";
  deformations.Enabled = false;
  stresses.Caption = "&Stresses";
  normal.Caption = "Effective normal";
  normal.Tag = 7;
  stresses.Items.push_back(normal);
  connection.ResultMenus = {deformations, stresses};
  connection.ValueQuantity = [](TContourType) { return TQuantityType_DataModel::qtdmPointForce; };
  const TCsCurvesConnectionData clone = CloneCsCurvesConnectionData(connection);
  ASSERT_EQ(clone.ResultMenus.size(), 2u);
  EXPECT_EQ(clone.ResultMenus[0].Caption, "&Deformations");
  EXPECT_FALSE(clone.ResultMenus[0].Enabled);
  ASSERT_EQ(clone.ResultMenus[1].Items.size(), 1u);
  EXPECT_EQ(clone.ResultMenus[1].Items[0].Tag, 7);
  ASSERT_TRUE(clone.ValueQuantity);
  EXPECT_EQ(clone.ValueQuantity(TContourType::ctUtot), TQuantityType_DataModel::qtdmPointForce);
  EXPECT_EQ(clone.CrossSectionCurveDataFactory()(setting.Project(), setting.Display(), {3, 4, 5}, TContourType::ctUtot)
                .size(),
            3u);
  // Raised again in the caller (with the task's call stack appended).
  EXPECT_EQ(MessageOf([&] {
              clone.CrossSectionCurveDataFactory()(setting.Project(), setting.Display(), {}, TContourType::ctUtot);
            }).rfind("no steps", 0),
            0u);
  EXPECT_EQ(calls, 2);
}

}  // namespace cs_curves_paths_test
}  // namespace qvx
