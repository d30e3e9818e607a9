// Structural forces along centre lines: the pile's normal force and moment at
// every sample point against their closed forms, on one thread and on eight,
// after a contour-type change and a step change, and exactly as cuts made
// afresh give them; the segments a centre line gets; invalidation and its
// events; clones; measured radii and their interpolation in 2D, subdivisions
// and offsets; the list's events and extremes.
#include "features/forces/StructuralForcesCenterLine.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/MulticastEvent.h"
#include "features/forces/CenterLineHelpers.h"
#include "features/forces/SampleEvaluatorCenterLine3D.h"
#include "features/sections/CenterLine.h"
#include "model/CalcInfo.h"
#include "model/Nodes.h"
#include "objects/QvxObjectManager.h"
#include "runtime/Exceptions.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/GrowthRatio.h"
#include "tests/support/PileCenterLines.h"
#include "tests/support/PileFixtures.h"
#include "visualization/core/CenterLineVisualizationData.h"
#include "tests/support/ScopedLoopThreads.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/ScopedToggles.h"

namespace qvx {
namespace structural_forces_center_line_test {

using namespace qvx::test;
using R = TQvxPointRec;
using enum TStructuralForcesSegmentInvalidationType;
constexpr double Inf = std::numeric_limits<double>::infinity();

std::string MessageOf(const std::function<void()>& AAction) {
  try {
    AAction();
  } catch (const Exception& e) {
    return e.Message();
  }
  return "";
}

struct CentreLines : ::testing::Test {
  TUniqueIDRegister Ids;
  TQvxObjectManager Manager{&Ids};

  QvxPtr<TCenterLine> Line(std::vector<R> APoints, bool AIs3D = true) {
    TQvxPointRecList points;
    for (const R& p : APoints) points.Add(p);
    return TCenterLine::CreateWith(&Manager, TCenterLineType::cltManual, points,
                                   TCenterLineHelper::CreateLocalAxes(points, AIs3D));
  }
};

// Value 0 of every sample point of the segment, by position.
std::map<double, double> ValuesAlong(TStructuralForcesSegment& ASegment) {
  std::map<double, double> values;
  for (const TCrossSectionSoilElem* polygon : ASegment.CrossSection()->CrossSectionSoilElemList())
    for (int i = 0; i < polygon->NrPoints(); ++i)
      values[polygon->GetPoint(i)->Coord().Z] = polygon->GetPoint(i)->GetValue(0);
  return values;
}

// Within ARelative of the larger of the expected value and the scale.
void ExpectRelative(double AActual, double AExpected, const std::string& AWhat, double ARelative = 1e-9,
                    double AScale = 1) {
  EXPECT_NEAR(AActual, AExpected, ARelative * std::max(AScale, std::fabs(AExpected))) << AWhat;
}

// A vertical line through the pile of cells x, y in [1, 2], off its axis.
struct PileLine : CentreLines {
  TPileBox Box;
  const R Foot{1.4, 1.55, 0}, Head{1.4, 1.55, 3};
  QvxPtr<TStructuralForcesCenterLine> Forces() {
    auto line = Line({Foot, Head});
    return TStructuralForcesCenterLine::CreateFrom(&Manager, &Box.Project, *line, false, &Box.Filter, &Box.Filter);
  }
  // The total normal stress on a horizontal cut, and the closed forms of N and M2 about the line.
  double Sigma(const R& X) const { return Box.Fields.Stress(X).Szz + Box.Fields.ActivePorePressure(X); }
  double N(double z) const { return Sigma({1.5, 1.5, z}); }
  // The lever runs along the segment's axis 2 from the line.
  double M2(double z, const R& AAxis2) const {
    return AAxis2.X * ((Sigma({2, 1.5, z}) - Sigma({1, 1.5, z})) / 12 + (1.5 - Foot.X) * N(z)) +
           AAxis2.Y * ((Sigma({1.5, 2, z}) - Sigma({1.5, 1, z})) / 12 + (1.5 - Foot.Y) * N(z));
  }
};

// Exact but for the points on a layer of element faces, whose cuts lie
// MeshDiag · 1e-10 into one element: there the slivers of the elements that
// touch the face along an edge fall below the cut's tolerance, and a moment is
// off by a part of the normal force times the lever.
bool OnFaceLayer(double z) { return std::fabs(z - std::round(z)) < 1e-12; }
double Tolerance(double z) { return OnFaceLayer(z) ? 3e-9 : 1e-9; }

TEST_F(PileLine, NormalForceAndMomentEqualTheirClosedFormsAtEverySamplePoint) {
  auto forces = Forces();
  ASSERT_EQ(forces->Segments().size(), 1u);
  TStructuralForcesSegment& segment = *forces->Segments()[0];
  // The primary cut holds the pile only.
  TBaseCrossSection* primary = segment.CrossSection();
  ASSERT_GT(primary->CrossSectionSoilElemList().Count(), 2);
  for (const TCrossSectionSoilElem* polygon : primary->CrossSectionSoilElemList())
    EXPECT_EQ(polygon->SoilElem()->ClusterID(), TPileBox::PileCluster);
  EXPECT_TRUE(segment.IsCalculated());
  EXPECT_TRUE(forces->IsCalculated());
  const std::map<double, double> normal = ValuesAlong(segment);
  EXPECT_GE(normal.size(), 4u);
  for (const auto& [z, value] : normal) ExpectRelative(value, N(z), "N at " + std::to_string(z), Tolerance(z));

  // Another contour type: evaluated again, the primary cut kept.
  const std::size_t cuts = segment.SecondaryCrossSectionCount();
  segment.SampleEvaluator().SetContourType(TContourType::ctLinearStructureM2);
  segment.Invalidate(sfsitEvaluate);
  EXPECT_FALSE(segment.IsIntersectionInvalid());
  const R axis2 = segment.LocalAxes()[1];
  for (const auto& [z, value] : ValuesAlong(segment))
    ExpectRelative(value, M2(z, axis2), "M2 at " + std::to_string(z), Tolerance(z),
                   OnFaceLayer(z) ? std::fabs(N(z)) : 1);
  EXPECT_EQ(segment.CurrentCrossSection(), primary);
  EXPECT_EQ(segment.SecondaryCrossSectionCount(), cuts);

  // The next step doubles the stresses: values follow, the primary cut stays.
  Box.NextStep(2);
  EXPECT_FALSE(segment.IsCalculated());
  EXPECT_FALSE(segment.IsIntersectionInvalid());
  for (const auto& [z, value] : ValuesAlong(segment))
    ExpectRelative(value, M2(z, axis2), "M2 of step 2 at " + std::to_string(z), Tolerance(z),
                   OnFaceLayer(z) ? std::fabs(N(z)) : 1);
  EXPECT_EQ(segment.CurrentCrossSection(), primary);
  EXPECT_EQ(segment.SecondaryCrossSectionCount(), cuts);
}

// Value 0 of each sample point of a 3D segment, in the order of the primary
// cut, exactly as cuts made afresh at those points and the evaluator give it
// (3D cuts ignore the radius).
void ExpectValuesOfFreshCuts(TStructuralForcesSegment& ASegment, TSampleEvaluator& AEvaluator,
                             const std::string& AWhen) {
  ASegment.Compute();
  for (const TCrossSectionSoilElem* polygon : ASegment.CurrentCrossSection()->CrossSectionSoilElemList())
    for (int i = 0; i < polygon->NrPoints(); ++i) {
      const TCrossSectionSoilElemPoint& point = *polygon->GetPoint(i);
      const TOffsetDirection offset = i == 0                         ? TOffsetDirection::odPositive
                                      : i == polygon->NrPoints() - 1 ? TOffsetDirection::odNegative
                                                                     : TOffsetDirection::odNoOffset;
      const auto cut = ASegment.ComputeSecondaryCrossSection(point.Coord(), offset, Inf);
      EXPECT_EQ(point.GetValue(0), AEvaluator.Evaluate(point, ASegment.LocalAxes(), *cut))
          << AWhen << " at z = " << point.Coord().Z;
    }
}

// The same after switching the segment and the evaluator to the contour type.
void ExpectValuesOfFreshCuts(TStructuralForcesSegment& ASegment, TSampleEvaluator& AEvaluator,
                             TContourType AContourType, const std::string& AWhen) {
  ASegment.SampleEvaluator().SetContourType(AContourType);
  AEvaluator.SetContourType(AContourType);
  ASegment.Invalidate(sfsitEvaluate);
  ExpectValuesOfFreshCuts(ASegment, AEvaluator, AWhen);
}

// The pile's plane cuts are made again from the elements they found, the
// wall's line cuts are kept: both give the values of fresh cuts.
TEST_F(PileLine, ValuesAlongTheSegmentAreThoseOfFreshCutsBeforeAndAfterAStepChange) {
  auto forces = Forces();
  TStructuralForcesSegment& segment = *forces->Segments()[0];
  TSampleEvaluatorCenterLine3D evaluator(&Box.Project, false);
  ExpectValuesOfFreshCuts(segment, evaluator, "N of step 1");
  ExpectValuesOfFreshCuts(segment, evaluator, TContourType::ctLinearStructureM2, "M2 of step 1");
  const std::map<double, double> first = ValuesAlong(segment);
  Box.NextStep(2);
  ExpectValuesOfFreshCuts(segment, evaluator, "M2 of step 2");
  EXPECT_NE(ValuesAlong(segment), first);

  // An updated mesh whose nodes the step moves: the secondary cuts follow
  // them (each point's plane now meets other elements), the sample points stay.
  const TBaseCrossSection* primary = segment.CurrentCrossSection();
  Box.Model().CalcInfo()->SetUpdatedMesh(true);
  const TNodeList& nodes = Box.Model().Nodes();
  for (std::int32_t n = 0; n < nodes.Count(); ++n) {
    const R c = nodes.Items(n).Coord();
    nodes.Items(n).SetUpdatedCoord({c.X, c.Y, 0.1 + 1.2 * c.Z});
  }
  Box.NextStep(1);
  ExpectValuesOfFreshCuts(segment, evaluator, "M2 of the moved mesh");
  EXPECT_EQ(segment.CurrentCrossSection(), primary);

  // A wall's line cuts, kept whole and evaluated again.
  TWallBox wall;
  TPileCenterLines lines;
  auto wallLine =
      lines.Straight(wall.Project, wall.Filter, {1.5, 1.5, 0.2}, {1.5, 1.5, 2.8}, 1, TVector4d{0, 1, 0, -1.5});
  TStructuralForcesSegment& plate = *wallLine->Segments()[0];
  TSampleEvaluatorCenterLine3DCrossSection plateEvaluator(&wall.Project, false);
  for (const TContourType type : {TContourType::ctPlaneStructureN11, TContourType::ctPlaneStructureM11})
    ExpectValuesOfFreshCuts(plate, plateEvaluator, type, "wall of step 1");
  const std::map<double, double> wallFirst = ValuesAlong(plate);
  wall.NextStep(3);
  ExpectValuesOfFreshCuts(plate, plateEvaluator, "wall of step 2");
  EXPECT_NE(ValuesAlong(plate), wallFirst);
}

TEST_F(PileLine, OneThreadAndEightGiveTheSameValues) {
  std::map<double, double> one, eight;
  {
    const ScopedLoopThreads threads(1);
    one = ValuesAlong(*Forces()->Segments()[0]);
  }
  {
    const ScopedLoopThreads threads(8);
    eight = ValuesAlong(*Forces()->Segments()[0]);
  }
  EXPECT_EQ(one, eight);
}

TEST_F(PileLine, SecondaryCutsAreOffsetIntoTheirElementAndPlanesIgnoreRadii) {
  auto forces = Forces();
  TStructuralForcesSegment& segment = *forces->Segments()[0];
  segment.CrossSection();
  const double step = Box.Model().MeshDiag() * 1e-10;
  ASSERT_GT(step, 0);
  const R p{1.4, 1.55, 1};
  EXPECT_EQ(segment.OffsetPoint(p, TOffsetDirection::odNoOffset), p);
  EXPECT_NEAR(segment.OffsetPoint(p, TOffsetDirection::odPositive).Z - 1, step, 1e-15);
  EXPECT_NEAR(segment.OffsetPoint(p, TOffsetDirection::odNegative).Z - 1, -step, 1e-15);
  // A pile's secondary cut is the plane across the segment whatever the radius.
  const TCrossSectionPoints a = segment.GetSecondaryCrossSectionPoints(p, segment.LocalAxes(), 0.1);
  const TCrossSectionPoints b = segment.GetSecondaryCrossSectionPoints(p, segment.LocalAxes(), Inf);
  EXPECT_EQ(a.CSType, TCrossSectionType::cstFree);
  EXPECT_EQ(a.P2, b.P2);
  EXPECT_EQ(a.P3, b.P3);
  // In 3D the primary cut gets no inserted points.
  const int before = segment.CrossSection()->CrossSectionSoilElemList().Items(0)->NrPoints();
  SetPrimarySubdivisionCount(2);
  segment.Invalidate(sfsitIntersect);
  EXPECT_EQ(segment.CrossSection()->CrossSectionSoilElemList().Items(0)->NrPoints(), before);
  SetPrimarySubdivisionCount(0);
}

TEST_F(CentreLines, SegmentsFollowTheStretchesOrOneAxis) {
  TPileBox box;
  // Fewer than two points: none.
  auto single = Line({{1.5, 1.5, 0}});
  EXPECT_TRUE(TStructuralForcesCenterLine::CreateFrom(&Manager, &box.Project, *single, false, nullptr, nullptr)
                  ->Segments()
                  .empty());
  // A stretch shorter than 1e-12 is left out; the next keeps the axes of its own stretch.
  auto line = Line({{1.5, 1.5, 0}, {1.5, 1.5, 1e-13}, {1.5, 1.5, 1}, {1.6, 1.5, 2}});
  auto forces = TStructuralForcesCenterLine::CreateFrom(&Manager, &box.Project, *line, false, nullptr, nullptr);
  EXPECT_EQ(forces->CenterLineUniqueID(), line->UniqueID());
  ASSERT_EQ(forces->Segments().size(), 2u);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(forces->Segments()[0]->LocalAxes()[k], line->LocalAxes()[1][k]);
    EXPECT_EQ(forces->Segments()[1]->LocalAxes()[k], line->LocalAxes()[2][k]);
  }
  EXPECT_NE(dynamic_cast<TCenterLineSegment3D*>(forces->Segments()[0].get()), nullptr);
  const TArray2<TSegment> ends = GetSegments(*forces);
  ASSERT_EQ(ends.Length(), 2);
  EXPECT_EQ(ends[1].Finish, (R{1.6, 1.5, 2}));

  // End points only: one infinite segment along the best axis, unless the toggle says otherwise.
  auto straight = Line({{1.5, 1.5, 0}, {1.5, 1.5, 1}, {1.5, 1.5, 2}, {1.5, 1.5, 3}});
  forces->GenerateSegments(*straight, &box.Project, false, {}, nullptr, nullptr, true);
  ASSERT_EQ(forces->Segments().size(), 1u);
  auto* axis = dynamic_cast<TCenterLineSegment3D*>(forces->Segments()[0].get());
  ASSERT_NE(axis, nullptr);
  EXPECT_TRUE(axis->InitializeAsInfinite());
  EXPECT_TRUE(axis->GetPrimaryCrossSectionPoints().IsInfinite);
  EXPECT_NEAR((axis->GetPoint(1) - axis->GetPoint(0)).Length(), 3, 1e-9);
  ScopedToggles toggles;
  toggles.CreateToggleFile("AUTOMATIC_CENTERLINE_NO_SINGLE_SEGMENT");
  forces->GenerateSegments(*straight, &box.Project, false, {}, nullptr, nullptr, true);
  EXPECT_EQ(forces->Segments().size(), 3u);
}

TEST_F(CentreLines, InvalidationRaisesTheSegmentsAndTheLinesEvents) {
  TPileBox box;
  auto line = Line({{1.5, 1.5, 0.5}, {1.5, 1.5, 2.5}});
  auto forces = TStructuralForcesCenterLine::CreateFrom(&Manager, &box.Project, *line, false, &box.Filter, &box.Filter);
  TStructuralForcesSegment& segment = *forces->Segments()[0];
  segment.CrossSection();
  int segmentEvents = 0, lineEvents = 0;
  const auto countSegment = segment.OnInvalidated().MakeAnonymousHandler([&] { ++segmentEvents; });
  const auto countLine = forces->OnInvalidated().MakeAnonymousHandler([&] { ++lineEvents; });
  segment.OnInvalidated().AddHandler(countSegment);
  forces->OnInvalidated().AddHandler(countLine);
  // The same point still cuts again.
  segment.SetPoint(0, segment.GetPoint(0));
  EXPECT_TRUE(segment.IsIntersectionInvalid());
  EXPECT_EQ(segmentEvents, 1);
  EXPECT_EQ(lineEvents, 1);
  EXPECT_FALSE(forces->IsCalculated());
  // An unknown kind: the evaluation is invalid, nothing is told.
  segment.CrossSection();
  EXPECT_EQ(MessageOf([&] { segment.Invalidate(7); }), "Fatal error: unknown invalidation type: 7");
  EXPECT_TRUE(segment.IsEvaluationInvalid());
  EXPECT_EQ(segmentEvents, 1);
  // Visibility tells the line's handlers only when it changes.
  forces->SetIsVisible(false);
  forces->SetIsVisible(false);
  EXPECT_EQ(lineEvents, 2);
}

TEST_F(CentreLines, AClonedLineIsVisibleWithMeasuredRadiiAndDefaultEvaluators) {
  TPileBox box;
  auto line = Line({{1.5, 1.5, 0.5}, {1.5, 1.5, 2.5}});
  auto forces = TStructuralForcesCenterLine::CreateFrom(&Manager, &box.Project, *line, false, &box.Filter, &box.Filter);
  TStructuralForcesSegment& segment = *forces->Segments()[0];
  segment.SampleEvaluator().SetContourType(TContourType::ctLinearStructureM3);
  segment.CrossSection();
  // Measured once cut.
  EXPECT_NE(segment.GetRadius(0), Inf);
  EXPECT_NE(segment.GetRadius(1), Inf);
  forces->SetIsVisible(false);
  auto clone = forces->Clone();
  EXPECT_TRUE(clone->IsVisible());
  EXPECT_EQ(clone->CenterLineUniqueID(), line->UniqueID());
  ASSERT_EQ(clone->Segments().size(), 1u);
  TStructuralForcesSegment& copy = *clone->Segments()[0];
  EXPECT_EQ(copy.GetRadius(0), segment.GetRadius(0));
  EXPECT_EQ(copy.GetRadius(1), segment.GetRadius(1));
  EXPECT_EQ(copy.SampleEvaluator().ContourType(), TContourType::ctLinearStructureN);
  EXPECT_EQ(copy.CurrentCrossSection(), nullptr);
  EXPECT_NE(copy.PrimaryFilter(), segment.PrimaryFilter());
}

TEST_F(CentreLines, TwoDimensionalRadiiAreMeasuredAndInterpolated) {
  TWallStrip strip(TAnalysisType::atPlaneStrain);
  auto line = Line({{1.5, 0, 0}, {1.5, 1, 0}}, false);
  auto forces =
      TStructuralForcesCenterLine::CreateFrom(&Manager, &strip.Project, *line, false, &strip.Filter, &strip.Filter);
  ASSERT_EQ(forces->Segments().size(), 1u);
  TStructuralForcesSegment& segment = *forces->Segments()[0];
  ASSERT_NE(dynamic_cast<TCenterLineSegment2D*>(&segment), nullptr);
  segment.CrossSection();
  EXPECT_NEAR(segment.GetRadius(0), 0.5, 1e-9);
  EXPECT_NEAR(segment.GetRadius(1), 0.5, 1e-9);
  // Secondary lines of the wall's width.
  segment.ForEachSecondaryCrossSection([](const TCrossSectionSoilElemPoint&, TBaseCrossSection& ASection) {
    EXPECT_NEAR((ASection.EndPoint() - ASection.StartPoint()).Length(), 1, 1e-9);
  });

  // Radii that differ: the half width runs linearly from one to the other.
  segment.SetRadius(0, 0.2);
  segment.SetRadius(1, 0.4);
  const TBaseCrossSection* primary = segment.CrossSection();
  const R start = segment.SegmentStartPoint(), end = segment.SegmentEndPoint();
  for (const TCrossSectionSoilElem* polygon : primary->CrossSectionSoilElemList())
    for (int i = 0; i < polygon->NrPoints(); ++i) {
      const TCrossSectionSoilElemPoint* p = polygon->GetPoint(i);
      const double alpha = R::Dot(end - start, p->Coord() - start) / (end - start).SqrLength();
      const std::unique_ptr<TBaseCrossSection> section = segment.CutSecondaryCrossSectionOf(p);
      ASSERT_NE(section, nullptr);
      EXPECT_NEAR((section->EndPoint() - section->StartPoint()).Length(), 2 * (0.2 + 0.2 * alpha), 1e-9);
    }
  // A radius of 0 still gives a line of half width 1e-10.
  EXPECT_EQ(RadiusToHalfWidth(0).GetValue(), 1e-10);
  EXPECT_FALSE(RadiusToHalfWidth(Inf).HasValue());
  const TCrossSectionPoints zero = segment.GetSecondaryCrossSectionPoints({1.5, 0.5, 0}, segment.LocalAxes(), 0);
  EXPECT_NEAR((zero.P2 - zero.P1).Length(), 2e-10, 1e-15);
  EXPECT_FALSE(zero.IsInfinite);

  // Two points inserted in each stretch of the primary cut.
  std::vector<int> counts;
  for (const TCrossSectionSoilElem* polygon : segment.CrossSection()->CrossSectionSoilElemList())
    counts.push_back(polygon->NrPoints());
  SetPrimarySubdivisionCount(2);
  segment.Invalidate(sfsitIntersect);
  const TCrossSectionSoilElemList& subdivided = segment.CrossSection()->CrossSectionSoilElemList();
  ASSERT_EQ(static_cast<std::size_t>(subdivided.Count()), counts.size());
  for (int e = 0; e < subdivided.Count(); ++e)
    EXPECT_EQ(subdivided.Items(e)->NrPoints(), counts[static_cast<std::size_t>(e)] * 3 - 2);
  SetPrimarySubdivisionCount(0);
}

TEST_F(CentreLines, TheListTellsOfItsLinesAndGivesTheExtremes) {
  TPileBox box;
  TStructuralForcesCenterLines list(true);
  double least = 7, most = 8;
  EXPECT_FALSE(list.CalcMinMax(least, most));
  EXPECT_EQ(least, 7);
  EXPECT_EQ(most, 8);

  std::vector<TStructuralForcesCenterLine*> added, deleted;
  const auto onAdded = list.StructuralForcesCLAdded().MakeAnonymousHandler(
      [&](TStructuralForcesCenterLine* const& ALine) { added.push_back(ALine); });
  const auto onDeleted = list.StructuralForcesCLDeleted().MakeAnonymousHandler(
      [&](TStructuralForcesCenterLine* const& ALine) { deleted.push_back(ALine); });
  list.StructuralForcesCLAdded().AddHandler(onAdded);
  list.StructuralForcesCLDeleted().AddHandler(onDeleted);
  for (const double x : {1.3, 1.7}) {
    auto line = Line({{x, 1.5, 0.5}, {x, 1.5, 2.5}});
    list.Add(TStructuralForcesCenterLine::CreateFrom(&Manager, &box.Project, *line, false, &box.Filter, &box.Filter)
                 .release());
  }
  ASSERT_EQ(added.size(), 2u);
  // A line without segments is calculated.
  EXPECT_TRUE(TStructuralForcesCenterLine::Create(&Manager)->IsCalculated());
  ASSERT_TRUE(list.CalcMinMax(least, most));
  // N is linear in z over the cut from 0.5 to 2.5.
  const auto N = [&](double z) {
    return box.Fields.Stress({1.5, 1.5, z}).Szz + box.Fields.ActivePorePressure({1.5, 1.5, z});
  };
  EXPECT_NEAR(least, std::min(N(0.5), N(2.5)), 1e-9 * std::fabs(N(0.5)));
  EXPECT_NEAR(most, std::max(N(0.5), N(2.5)), 1e-9 * std::fabs(N(0.5)));

  // Inside a walk, with lines to calculate, nothing is started.
  list.Items(0)->Segments()[0]->Invalidate(sfsitIntersect);
  bool answered = true;
  list.WalkSegments([&](TStructuralForcesSegment&) { answered = list.CalcMinMax(least, most); });
  EXPECT_FALSE(answered);
  EXPECT_FALSE(list.IsSegmentWalkInProgress());

  // Assign: one deleted event per old line, one added per new; extracting tells nothing.
  TStructuralForcesCenterLines other(true);
  auto third = Line({{1.5, 1.5, 0.5}, {1.5, 1.5, 2.5}});
  other.Add(TStructuralForcesCenterLine::CreateFrom(&Manager, &box.Project, *third, false, nullptr, nullptr).release());
  added.clear();
  list.Assign(other);
  EXPECT_EQ(deleted.size(), 2u);
  EXPECT_EQ(added.size(), 1u);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_NE(list.Items(0), other.Items(0));
  QvxPtr<TStructuralForcesCenterLine> extracted{list.Extract(list.Items(0))};
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(deleted.size(), 2u);
}

}  // namespace structural_forces_center_line_test
}  // namespace qvx

namespace qvx {
namespace structural_forces_xml_test {

using namespace qvx::test;
using R = TQvxPointRec;
constexpr double Inf = std::numeric_limits<double>::infinity();

struct CentreLinesXml : structural_forces_center_line_test::CentreLines {
  TPileBox Box;
  // Two lines of one and two segments, the first measured.
  TStructuralForcesCenterLines Saved{true};
  CentreLinesXml() {
    auto first = Line({{1.5, 1.5, 0.5}, {1.5, 1.5, 2.5}});
    auto second = Line({{1.3, 1.5, 0}, {1.3, 1.5, 1}, {1.4, 1.6, 3}});
    Saved.Add(TStructuralForcesCenterLine::CreateFrom(&Manager, &Box.Project, *first, false, &Box.Filter, &Box.Filter)
                  .release());
    Saved.Add(
        TStructuralForcesCenterLine::CreateFrom(&Manager, &Box.Project, *second, false, nullptr, nullptr).release());
    Saved.Items(0)->Segments()[0]->CrossSection();
  }
};

TEST_F(CentreLinesXml, WhatIsSavedLoadsBackAppendedAndUncut) {
  pugi::xml_document document;
  pugi::xml_node view = document.append_child("View");
  Saved.SaveToXML(view);
  // Loading appends to what the list holds.
  TStructuralForcesCenterLines loaded(true);
  auto other = Line({{1.5, 1.5, 0}, {1.5, 1.5, 3}});
  loaded.Add(TStructuralForcesCenterLine::CreateFrom(&Manager, *other).release());
  loaded.LoadFromXML(document, &Manager, &Box.Project, false);
  ASSERT_EQ(loaded.Count(), 3);
  for (int l = 0; l < 2; ++l) {
    const TStructuralForcesCenterLine& saved = *Saved.Items(l);
    const TStructuralForcesCenterLine& back = *loaded.Items(l + 1);
    EXPECT_EQ(back.CenterLineUniqueID(), saved.CenterLineUniqueID());
    ASSERT_EQ(back.Segments().size(), saved.Segments().size());
    for (std::size_t s = 0; s < saved.Segments().size(); ++s) {
      const TStructuralForcesSegment& a = *saved.Segments()[s];
      const TStructuralForcesSegment& b = *back.Segments()[s];
      for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(b.GetPoint(i), a.GetPoint(i));
        EXPECT_EQ(b.GetRadius(i), a.GetRadius(i));
      }
      for (int k = 0; k < 3; ++k) EXPECT_EQ(b.LocalAxes()[k], a.LocalAxes()[k]);
      EXPECT_EQ(b.PrimaryFilter(), nullptr);
      EXPECT_TRUE(b.IsIntersectionInvalid());
      auto* b3 = dynamic_cast<const TCenterLineSegment3D*>(&b);
      ASSERT_NE(b3, nullptr);
      EXPECT_FALSE(b3->CrossSectionPlane().HasValue());
      EXPECT_FALSE(b3->InitializeAsInfinite());
    }
  }
  // A radius not measured yet comes back as not measured.
  EXPECT_EQ(loaded.Items(2)->Segments()[0]->GetRadius(0), Inf);
  EXPECT_NE(loaded.Items(1)->Segments()[0]->GetRadius(0), Inf);
}

TEST_F(CentreLinesXml, MissingPartsReadAsZeroAndBadNumbersAddNothing) {
  const struct {
    const char* Name;
    const char* Xml;
    int Lines;
  } cases[] = {
      {"no list", "<View/>", 0},
      {"no segments", "<View><CenterLines><CenterLine/></CenterLines></View>", 1},
      {"bare segment",
       "<View><CenterLines><CenterLine><CenterLineSegments><CenterLineSegment><Point1><Z>2</Z></Point1>"
       "</CenterLineSegment></CenterLineSegments></CenterLine></CenterLines></View>",
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(c.Xml));
    TStructuralForcesCenterLines list(true);
    list.LoadFromXML(document, &Manager, &Box.Project, false);
    ASSERT_EQ(list.Count(), c.Lines);
    if (c.Lines && !list.Items(0)->Segments().empty()) {
      const TStructuralForcesSegment& segment = *list.Items(0)->Segments()[0];
      EXPECT_EQ(segment.GetPoint(0), (R{0, 0, 0}));
      EXPECT_EQ(segment.GetPoint(1), (R{0, 0, 2}));
      EXPECT_EQ(segment.GetRadius(0), 0);
      EXPECT_TRUE(list.Items(0)->CenterLineUniqueID().IsEmpty());
    }
  }
  pugi::xml_document bad;
  ASSERT_TRUE(
      bad.load_string("<View><CenterLines><CenterLine/><CenterLine><CenterLineSegments><CenterLineSegment "
                      "Radius0=\"wide\"/></CenterLineSegments></CenterLine></CenterLines></View>"));
  TStructuralForcesCenterLines list(true);
  EXPECT_THROW(list.LoadFromXML(bad, &Manager, &Box.Project, false), EConvertError);
  EXPECT_EQ(list.Count(), 0);
}

// Elements are found by a walk without recursion (53,248 nested elements once
// overflowed the stack), in document order, nested ones too; a line nested in
// another keeps its segments to itself.
TEST_F(CentreLinesXml, ElementsAreFoundAtAnyDepthInDocumentOrder) {
  std::string deep = "<View><CenterLines>";
  for (int i = 0; i < 53248; ++i) deep += "<a>";
  deep += "<CenterLine CenterLineUID=\"{00000000-0000-0000-0000-000000000001}\"/>";
  for (int i = 0; i < 53248; ++i) deep += "</a>";
  deep +=
      "<b><CenterLine><CenterLineSegments><c><CenterLineSegment Radius0=\"1\"/></c><CenterLineSegment "
      "Radius0=\"2\"><CenterLineSegment Radius0=\"3\"/></CenterLineSegment></CenterLineSegments>"
      "<CenterLine/></CenterLine></b></CenterLines></View>";
  pugi::xml_document document;
  ASSERT_TRUE(document.load_string(deep.c_str()));
  TStructuralForcesCenterLines list(true);
  list.LoadFromXML(document, &Manager, &Box.Project, false);
  ASSERT_EQ(list.Count(), 3);
  EXPECT_FALSE(list.Items(0)->CenterLineUniqueID().IsEmpty());
  EXPECT_TRUE(list.Items(0)->Segments().empty());
  ASSERT_EQ(list.Items(1)->Segments().size(), 3u);
  for (std::size_t s = 0; s < 3; ++s) EXPECT_EQ(list.Items(1)->Segments()[s]->GetRadius(0), s + 1.0);
  EXPECT_TRUE(list.Items(2)->Segments().empty());

  pugi::xml_document nested;
  ASSERT_TRUE(
      nested.load_string("<View><CenterLines><CenterLine><CenterLine><CenterLineSegments><CenterLineSegment/>"
                         "</CenterLineSegments></CenterLine></CenterLine></CenterLines></View>"));
  TStructuralForcesCenterLines lines(true);
  lines.LoadFromXML(nested, &Manager, &Box.Project, false);
  ASSERT_EQ(lines.Count(), 2);
  EXPECT_TRUE(lines.Items(0)->Segments().empty());
  EXPECT_EQ(lines.Items(1)->Segments().size(), 1u);
}

// Loading centre lines and tearing them down costs work in proportion to their
// segments (tearing down 2,048 lines once took 21 s, one line of 4,096 segments
// 25 s: the larger sizes here are those inputs, made here rather than kept
// among the fuzz target's regressions, where every smoke run would mutate them).
// The work is counted, not timed: the bytes allocated and the events and
// handlers the tear-down visits, neither of which depends on the machine's load.
TEST_F(CentreLinesXml, LoadingAndTearingDownCostWorkInProportionToTheSegments) {
  struct TWork {
    std::uint64_t Bytes = 0, Visits = 0;
  };
  // ALines lines of ASegments segments each, or ALines lines each inside the one before and one segment in the last.
  const auto load = [&](const std::string& ASegment, std::size_t ALines, std::size_t ASegments, bool ANested = false) {
    std::string xml = "<View><CenterLines>";
    for (std::size_t l = 0; l < ALines; ++l) {
      xml += "<CenterLine>";
      if (ANested && l + 1 < ALines) continue;
      xml += "<CenterLineSegments>";
      for (std::size_t s = 0; s < ASegments; ++s) xml += ASegment;
      xml += "</CenterLineSegments>";
      if (!ANested) xml += "</CenterLine>";
    }
    if (ANested)
      for (std::size_t l = 0; l < ALines; ++l) xml += "</CenterLine>";
    xml += "</CenterLines></View>";
    pugi::xml_document document;
    EXPECT_TRUE(document.load_string(xml.c_str()));
    TWork work;
    const std::uint64_t visits = TMulticastEventManager::VisitCount();
    counting_allocator::StartCounting();
    {
      TStructuralForcesCenterLines list(true);
      list.LoadFromXML(document, &Manager, &Box.Project, false);
      EXPECT_EQ(static_cast<std::size_t>(list.Count()), ALines);
      // Observed, as a view observes them: each segment then hears the project's steps.
      for (int l = 0; l < list.Count(); ++l) list.Items(l)->OnInvalidated();
    }
    work.Bytes = counting_allocator::StopCounting();
    work.Visits = TMulticastEventManager::VisitCount() - visits;
    return work;
  };
  const std::string segment = "<CenterLineSegment><Point1><Z>1</Z></Point1></CenterLineSegment>";
  // Each segment of an observed line hears the project's step: the tear-down visits them all.
  EXPECT_GT(load(segment, 2, 2).Visits, 0u);
  const struct {
    const char* Shape;
    std::size_t N;
    std::function<TWork(std::size_t)> Load;
  } shapes[] = {
      {"lines of one segment", 256, [&](std::size_t n) { return load(segment, n, 1); }},
      {"one line of many segments", 256, [&](std::size_t n) { return load(segment, 1, n); }},
      {"nested lines", 64, [&](std::size_t n) { return load(segment, 8 * n, 1, true); }},
  };
  for (const auto& shape : shapes) {
    EXPECT_LT(test::CountedGrowthRatio(shape.N, [&](std::size_t n) { return shape.Load(n).Bytes; }),
              test::kLinearCountBound)
        << shape.Shape;
    EXPECT_LT(test::CountedGrowthRatio(shape.N, [&](std::size_t n) { return shape.Load(n).Visits; }),
              test::kLinearCountBound)
        << shape.Shape;
  }
}

// A bare segment is 20 bytes of XML and the reader is to hold its input in
// less than 20 times its size: a segment read holds its geometry alone until a
// value is asked for or someone subscribes (its evaluator, its event and its
// subscription to the project's steps once took 2 KB). What it then tells is
// what it told when it held them all: an observed line hears of every step
// change through each of its segments, uncut or not.
TEST_F(CentreLinesXml, AReadSegmentHoldsItsGeometryAloneAndStillTellsOfSteps) {
  const auto document = [](std::size_t ASegments) {
    std::string xml = "<View><CenterLines><CenterLine><CenterLineSegments>";
    for (std::size_t s = 0; s < ASegments; ++s) xml += "<CenterLineSegment/>";
    xml += "</CenterLineSegments></CenterLine><CenterLine><CenterLineSegments>";
    xml += "<CenterLineSegment/></CenterLineSegments></CenterLine></CenterLines></View>";
    auto parsed = std::make_unique<pugi::xml_document>();
    EXPECT_TRUE(parsed->load_string(xml.c_str()));
    return parsed;
  };
  constexpr std::size_t kSegments = 4096;
  const auto many = document(kSegments);
  TStructuralForcesCenterLines list(true);
  counting_allocator::StartCounting();
  list.LoadFromXML(*many, &Manager, &Box.Project, false);
  const std::size_t bytes = counting_allocator::StopCounting();
  ASSERT_EQ(list.Count(), 2);
  ASSERT_EQ(list.Items(0)->Segments().size(), kSegments);
  EXPECT_LT(bytes / kSegments, 20u * std::strlen("<CenterLineSegment/>"));

  const auto few = document(3);
  TStructuralForcesCenterLines lines(true);
  lines.LoadFromXML(*few, &Manager, &Box.Project, false);
  TStructuralForcesCenterLine& observed = *lines.Items(0);
  TStructuralForcesSegment& alone = *lines.Items(1)->Segments()[0];
  int lineEvents = 0, segmentEvents = 0;
  const auto countLine = observed.OnInvalidated().MakeAnonymousHandler([&] { ++lineEvents; });
  const auto countSegment = alone.OnInvalidated().MakeAnonymousHandler([&] { ++segmentEvents; });
  observed.OnInvalidated().AddHandler(countLine);
  alone.OnInvalidated().AddHandler(countSegment);
  // A segment added to an observed line hears of steps as well.
  observed.AddSegment(observed.Segments()[0]->Clone());
  Box.NextStep(2);
  EXPECT_EQ(lineEvents, 4);
  EXPECT_EQ(segmentEvents, 1);
  // A segment's invalidation tells its line first, then its own handlers.
  std::vector<std::string> told;
  const auto tellLine = observed.OnInvalidated().MakeAnonymousHandler([&] { told.push_back("line"); });
  const auto tellSegment =
      observed.Segments()[1]->OnInvalidated().MakeAnonymousHandler([&] { told.push_back("segment"); });
  observed.OnInvalidated().AddHandler(tellLine);
  observed.Segments()[1]->OnInvalidated().AddHandler(tellSegment);
  observed.Segments()[1]->SetRadius(0, 1);
  EXPECT_EQ(told, (std::vector<std::string>{"line", "segment"}));
  // A line's handler may free the segment that tells it: the segment's own handlers are then not called.
  const auto clear = observed.OnInvalidated().MakeAnonymousHandler([&] { observed.Segments().clear(); });
  observed.OnInvalidated().AddHandler(clear);
  told.clear();
  observed.Segments()[1]->SetRadius(0, 2);
  EXPECT_EQ(told, (std::vector<std::string>{"line"}));
  EXPECT_TRUE(observed.Segments().empty());
}

// A bare line is 13 bytes of XML and the reader is to hold its input in less
// than 20 times its size: a line read, as a view or a table reads it (outside
// any object manager), holds the line alone; its name, its own identifier and
// its place among the publishers of events are made when first needed (they
// once took 420 bytes a line). What it then does is what it did: an observed
// line tells of its visibility, its name is its class's default, and lines read
// into a manager each take a name of their own and an identifier on the first ask.
TEST_F(CentreLinesXml, AReadLineHoldsItselfAloneAndStillTellsAndNamesItself) {
  const auto document = [](std::size_t ALines) {
    std::string xml = "<View><CenterLines>";
    for (std::size_t l = 0; l < ALines; ++l) xml += "<CenterLine/>";
    xml += "</CenterLines></View>";
    auto parsed = std::make_unique<pugi::xml_document>();
    EXPECT_TRUE(parsed->load_string(xml.c_str()));
    return parsed;
  };
  constexpr std::size_t kLines = 4096;
  const auto many = document(kLines);
  TStructuralForcesCenterLines list(true);
  TStructuralForcesCenterLinesList& holder = list;
  counting_allocator::StartCounting();
  holder.LoadFromXML(*many, nullptr, &Box.Project, false);
  const std::size_t bytes = counting_allocator::StopCounting();
  ASSERT_EQ(list.Count(), static_cast<int>(kLines));
  EXPECT_LT(bytes / kLines, 20u * std::strlen("<CenterLine/>"));

  TStructuralForcesCenterLine& line = *list.Items(7);
  EXPECT_EQ(line.Name(), "StructuralForcesCenterLine_1");
  EXPECT_TRUE(line.IsVisible());
  int told = 0;
  const auto count = line.OnInvalidated().MakeAnonymousHandler([&] { ++told; });
  line.OnInvalidated().AddHandler(count);
  line.SetIsVisible(false);
  EXPECT_EQ(told, 1);
  // An observed line goes as it came: its list frees it, and the next one read is told of again.
  list.Delete(7);
  holder.LoadFromXML(*document(1), nullptr, &Box.Project, false);
  TStructuralForcesCenterLine& again = *list.Items(list.Count() - 1);
  const auto countAgain = again.OnInvalidated().MakeAnonymousHandler([&] { ++told; });
  again.OnInvalidated().AddHandler(countAgain);
  again.SetIsVisible(false);
  EXPECT_EQ(told, 2);

  TStructuralForcesCenterLines managed(true);
  managed.LoadFromXML(*document(3), &Manager, &Box.Project, false);
  ASSERT_EQ(managed.Count(), 3);
  std::vector<std::string> names;
  for (int l = 0; l < 3; ++l) names.push_back(managed.Items(l)->Name());
  // The fixture's two lines hold the first two names.
  EXPECT_EQ(names, (std::vector<std::string>{"StructuralForcesCenterLine_3", "StructuralForcesCenterLine_4",
                                             "StructuralForcesCenterLine_5"}));
  EXPECT_EQ(Manager.ObjectRegistry()->GetObject("StructuralForcesCenterLine_4"), managed.Items(1));
  const TUniqueID id = managed.Items(2)->UniqueID();
  EXPECT_FALSE(id.IsEmpty());
  EXPECT_FALSE(id.SameAs(managed.Items(0)->UniqueID()));
  EXPECT_EQ(Ids.Get(id), managed.Items(2));
}

TEST_F(CentreLinesXml, TheDebugDumpStaysInTheCurrentFolder) {
  EXPECT_EQ(CenterLineDebugFileName("../up/Pile 1"), ".._up_Pile_1.debug.txt");
  EXPECT_EQ(CenterLineDebugFileName("Wall-2.a"), "Wall-2.a.debug.txt");
  ScopedTempFolder folder;
  const std::string uncut = folder.Path("uncut.txt"), cut = folder.Path("cut.txt");
  WriteCenterLineDebugFile(*Saved.Items(1), uncut);
  WriteCenterLineDebugFile(*Saved.Items(0), cut);
  const auto read = [](const std::string& APath) {
    std::ifstream file(APath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  };
  const std::string name = "Centerline Name =  " + Saved.Items(1)->Name() + "\r\n";
  EXPECT_EQ(read(uncut), "\xEF\xBB\xBF" + name);
  const std::string text = read(cut);
  std::size_t lines = 0;
  for (std::size_t at = text.find("\r\nSC at {"); at != std::string::npos; at = text.find("\r\nSC at {", at + 1))
    ++lines;
  EXPECT_GT(lines, 2u);
}

}  // namespace structural_forces_xml_test
}  // namespace qvx

namespace qvx {
namespace centre_line_holder_test {

using namespace qvx::test;
using R = TQvxPointRec;

using CentreLineHolder = structural_forces_xml_test::CentreLinesXml;

TEST_F(CentreLineHolder, AViewsHolderPassesLinesAndContourTypesOn) {
  // The holder's list comes from the factory the forces install.
  TCenterLineVisualizationData holder;
  auto* list = dynamic_cast<TStructuralForcesCenterLines*>(holder.StructuralForcesCenterLines());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Count(), 0);
  holder.SetContourType(TContourType::ctLinearStructureM2);

  int told = 0;
  const auto onAdded = list->OnAdded().MakeAnonymousHandler([&](TStructuralForcesCenterLine* const&) { ++told; });
  list->OnAdded().AddHandler(onAdded);
  // A pile line (hidden), a line without segments, then a wall line cut in a plane.
  auto pile = Line({{1.5, 1.5, 0.5}, {1.5, 1.5, 1.5}, {1.5, 1.5, 2.5}});
  auto hidden = TStructuralForcesCenterLine::CreateFrom(&Manager, &Box.Project, *pile, false, nullptr, nullptr);
  hidden->SetIsVisible(false);
  holder.AddCenterLine(hidden.release());
  EXPECT_EQ(told, 1);
  holder.AddCenterLine(TStructuralForcesCenterLine::CreateFrom(&Manager, *pile).release());
  auto wall = TStructuralForcesCenterLine::CreateFrom(&Manager, *pile);
  wall->GenerateSegments(*pile, &Box.Project, false, TVector4d{0, 1, 0, -1.5}, nullptr, nullptr, false);
  holder.AddCenterLine(wall.release());
  EXPECT_EQ(told, 3);

  // Every segment of every line in order, the hidden one too; the wall's
  // evaluator refuses a pile's moment: the pile's kept it, the wall's keeps its own.
  EXPECT_THROW(holder.SetContourType(TContourType::ctLinearStructureM3), Exception);
  ASSERT_EQ(list->Items(0)->Segments().size(), 2u);
  for (const auto& segment : list->Items(0)->Segments())
    EXPECT_EQ(segment->SampleEvaluator().ContourType(), TContourType::ctLinearStructureM3);
  ASSERT_EQ(list->Items(2)->Segments().size(), 2u);
  for (const auto& segment : list->Items(2)->Segments())
    EXPECT_EQ(segment->SampleEvaluator().ContourType(), TContourType::ctPlaneStructureN11);

  // A view's stored lines load into its holder's list.
  pugi::xml_document document;
  pugi::xml_node view = document.append_child("View");
  Saved.SaveToXML(view);
  TStructuralForcesCenterLinesList* asView = list;
  asView->LoadFromXML(view, nullptr, &Box.Project, false);
  ASSERT_EQ(list->Count(), 5);
  EXPECT_EQ(list->Items(4)->Segments().size(), 2u);
  EXPECT_EQ(told, 5);
}

}  // namespace centre_line_holder_test
}  // namespace qvx
