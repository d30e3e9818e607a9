/*
 * Checks the geometry code against small cases whose answers can be worked out by hand: plane cuts
 * through one tetrahedron, distance measurements before and after deformation, local axes, and
 * axis fits through points. The tetrahedron tests share a model that SetUp builds and TearDown
 * drops, and put most cuts through CheckVertical. The measurement tests draw on one table of
 * configurations, picked by index, and pass each through CheckConfiguration. The Register
 * functions at the end hand the test methods to the self-test by name.
 */
#include "selftest/GeometrySuites.h"

#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "features/forces/CenterLineHelpers.h"
#include "features/forces/CylinderFit.h"
#include "features/sections/PlaneCrossSections.h"
#include "features/tables/DistanceMeasurementsInfoBuilder.h"
#include "model/Nodes.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/SoilElements.h"
#include "runtime/Format.h"

namespace qvx {

using R = TQvxPointRec;

// Compares each coordinate by itself, so ADelta bounds the error per axis and not the distance
// between the points. The three checks share one message.
void CheckPoint(TSelfTestCase& ACase, const R& AExpected, const R& AActual, double ADelta,
                const std::string& AMessage) {
  ACase.CheckEquals(AExpected.X, AActual.X, ADelta, AMessage);
  ACase.CheckEquals(AExpected.Y, AActual.Y, ADelta, AMessage);
  ACase.CheckEquals(AExpected.Z, AActual.Z, ADelta, AMessage);
}

// --- the tetrahedron's cuts -----------------------------------------------------------------------

namespace geometry_suites {

constexpr double CutTolerance = 1e-12;

// The cut elements of a section over the model, after its build.
int CutCount(TPlaneMeshCrossSection& ASection) {
  // The list is read only after this build, which fills it for the section's present plane.
  ASection.BuildCrossSectionList(CutTolerance);
  return ASection.CrossSectionSoilElemList().Count();
}

std::unique_ptr<TVerticalCrossSection> Vertical(TDataModel* AModel, const R& AStart, const R& AEnd) {
  return std::make_unique<TVerticalCrossSection>(AModel, 1, AStart, AEnd, false, nullptr);
}

// Builds the vertical section from AStart to AEnd (and back again unless AOneWay) and checks the number of
// cut elements and, for one, its corners.
void CheckVertical(TSelfTestCase& ACase, TDataModel* AModel, const R& AStart, const R& AEnd, int AElements,
                   int ACorners, bool AOneWay = false) {
  // A cut must not depend on the direction in which the section line is drawn, so the same
  // expectations are checked with the ends swapped.
  for (const bool reversed : {false, true}) {
    if (reversed && AOneWay) break;
    const auto section = reversed ? Vertical(AModel, AEnd, AStart) : Vertical(AModel, AStart, AEnd);
    ACase.Check(!section->IsInfinite(), "Finite section expected");
    ACase.CheckEquals(AElements, CutCount(*section), 0, "One element expected");
    // With no cut element there is no item 0 to ask, and ACorners has no effect; callers pass 0
    // for it then.
    if (AElements == 1)
      ACase.CheckEquals(ACorners, section->CrossSectionSoilElemList().Items(0)->NrCornerPoints(), 0, "Nr Nodes");
  }
}

}  // namespace geometry_suites

namespace gs = geometry_suites;

TTestTetraCS::TTestTetraCS() = default;
// Destroying the model through its unique_ptr needs the complete TDataModel type, which is known
// here.
TTestTetraCS::~TTestTetraCS() = default;

// Builds a model of one ten-node tetrahedron. The order matters: the cluster exists before the
// element that joins it, the nodes exist before SetNodes, and InitializeSoilElements comes last,
// when the element has its nodes.
void TTestTetraCS::SetUp() {
  FDataModel = std::make_unique<TDataModel>(nullptr, nullptr, nullptr);
  TCluster* cluster = FDataModel->AddCluster(1);
  FDataModel->GenInfo()->SetNrNodesPerElement(10);
  FDataModel->SetIs3D(true);
  // The expectations of all the cut tests rest on these four corners; moving one changes which
  // side of each plane it lies on.
  const R p1{1, -1, 1}, p2{2, -6, 1}, p3{5, -3, -1}, p4{3, -4, 5};
  // The four corners come first, then the middles of the edges 1-2, 2-3, 3-1, 1-4, 2-4 and 3-4.
  // Node 5, for example, is (1.5, -3.5, 1). As the middles lie on straight edges, the faces are
  // flat and a cut can be worked out from the corners alone.
  const std::array<R, 10> points{p1,
                                 p2,
                                 p3,
                                 p4,
                                 R::Average(p1, p2),
                                 R::Average(p2, p3),
                                 R::Average(p3, p1),
                                 R::Average(p1, p4),
                                 R::Average(p2, p4),
                                 R::Average(p3, p4)};
  std::array<TNode, 10> nodes;
  for (std::size_t i = 0; i < points.size(); ++i)
    nodes[i] = FDataModel->Nodes().Add(points[i].X, points[i].Y, points[i].Z);
  TSoilElem* element = FDataModel->CreateNewSoilElement(TSoilElemGlobalID::CreateFromOneBasedIndex(1).AsOneBasedIndex(),
                                                        cluster, false, -1, false);
  element->SetNodes(nodes);
  FDataModel->InitializeSoilElements();
}

void TTestTetraCS::TearDown() { FDataModel.reset(); }

// The section line is x + 2y = -7. The corners give -1, -10, -1 and -5 for x + 2y, so P2 lies
// alone on one side; the three edges that meet in it are cut, which makes a triangle.
void TTestTetraCS::TestCSNormal3Sides() { gs::CheckVertical(*this, FDataModel.get(), {1, -4, 0}, {5, -6, 0}, 1, 3); }

// Here the line is x + 2y = -3. P1 and P3 (both -1) lie on one side, P2 (-10) and P4 (-5) on the
// other, so four edges are cut and the shape has four corners.
void TTestTetraCS::TestCSNormal4Sides() { gs::CheckVertical(*this, FDataModel.get(), {1, -2, 0}, {5, -4, 0}, 1, 4); }

void TTestTetraCS::TestCSHorizontal() {
  // 1.0 runs through the corners P1 and P2.
  for (const double height : {2.0, -0.5, 1.0}) {
    // The corners lie at heights 1, 1, -1 and 5. At 2.0 P4 is alone above, at -0.5 P3 is alone
    // below. At 1.0 the triangle consists of P1, P2 and the point (4.3333, -3.3333, 1) on the edge
    // P3 P4, so a plane through corners still counts as a cut when it has an area.
    THorizontalMeshCrossSection section(FDataModel.get(), 1, height, nullptr);
    CheckEquals(1, gs::CutCount(section), 0, "One element expected");
    CheckEquals(3, section.CrossSectionSoilElemList().Items(0)->NrCornerPoints(), 0, "Nr Nodes");
  }
}

// The first plane is y = -1, and the other three corners have a smaller y. The second is the
// upright plane x + y = -4: P2 lies on it, while P1, P3 and P4 give 0, 2 and -1. A cut that
// shrinks to one point must give no element.
void TTestTetraCS::TestCSPoint() {
  // Through the corner P1 only.
  gs::CheckVertical(*this, FDataModel.get(), {-1, -1, 0}, {5, -1, 0}, 0, 0);
  // Touching the corner P2 only.
  TFreeMeshCrossSection free(FDataModel.get(), 1, {0, -4, 1}, {2, -6, 1}, {2.5, -6.5, 2}, nullptr);
  CheckEquals(0, gs::CutCount(free), 0, "One element expected");
}

// On this line x + 2y is -1, the value of both P1 and P3, while P2 and P4 lie on the same side of
// it. The plane only touches the edge, and a cut without area must give no element.
void TTestTetraCS::TestCSLine() {
  // Along the edge P1 P3.
  gs::CheckVertical(*this, FDataModel.get(), {9, -5, 0}, {-3, 1, 0}, 0, 0);
}

// The line is 3x + 2y = 3 and would part P3 from the other corners. It meets the edge P1 P3 at (2,
// -1.5), though, before the section's start at x = 3, so the section does not cross the whole cut
// and the element must be left out.
void TTestTetraCS::TestCSPartial() {
  // Begins inside the tetrahedron's plan and leaves it.
  gs::CheckVertical(*this, FDataModel.get(), {3, -3, 0}, {5, -6, 0}, 0, 0);
}

void TTestTetraCS::TestCSMiss() {
  // On this line x - y is 300, while the corners reach 8 at most, so even its extension passes the
  // tetrahedron by.
  gs::CheckVertical(*this, FDataModel.get(), {200, -100, 0}, {100, -200, 0}, 0, 0, true);
  // Extended, this line (101x + 100y = 100) would run through the tetrahedron, since P1 gives 1
  // and P3 gives 205. Only the section's ends, at x = 100 and 200, keep it away, so this case
  // tests that the length is respected.
  gs::CheckVertical(*this, FDataModel.get(), {100, -100, 0}, {200, -201, 0}, 0, 0);
}

// Looks into the cut element itself: how many triangles and visible points it has for the
// four-sided and for the three-sided cut, and where its first point lies.
void TTestTetraCS::TestCSSoilElem() {
  {
    const auto section = gs::Vertical(FDataModel.get(), {1, -2, 0}, {5, -4, 0});
    CheckEquals(1, gs::CutCount(*section), 0, "One element expected");
    const TCrossSectionSoilElem& element = *section->CrossSectionSoilElemList().Items(0);
    CheckEquals(8, element.NrTriangles(), 0, "Nr Nodes");
    CheckEquals(8, element.NrVisiblePoints(), 0, "Nr Nodes");
    // On the edge P1 P2.
    const R corner{1.2222222222, -2.1111111111, 1};
    // On P1 P2 the value x + 2y falls from -1 to -10 and meets -3 after 2/9 of the way: x = 1 +
    // 2/9, y = -1 - 10/9, z = 1. The first triangle and the corner list must both begin at this
    // point, so the check also fixes their order.
    CheckPoint(*this, corner, element.GetTrianglePoint(0, 0)->Coord(), 1e-5);
    CheckPoint(*this, corner, element.GetCornerPoint(0)->Coord(), 1e-5);
  }
  const auto section = gs::Vertical(FDataModel.get(), {1, -4, 0}, {5, -6, 0});
  CheckEquals(1, gs::CutCount(*section), 0, "One element expected");
  const TCrossSectionSoilElem& element = *section->CrossSectionSoilElemList().Items(0);
  CheckEquals(4, element.NrTriangles(), 0, "Nr Nodes");
  CheckEquals(6, element.NrVisiblePoints(), 0, "Nr Nodes");
}

// --- the distance measurement ---------------------------------------------------------------------

namespace geometry_suites {

const TMeasurementInfoOptions Is3D{TMeasurementInfoOption::mioIs3D};
const R Origin{0, 0, 0};

}  // namespace geometry_suites

using TTestConfig = TestTMeasurementInfo::TTestConfig;

// The tests pick entries by position: 0 in Convenience, 1 to 4 in HorizontalLines, 5 to 8 in
// VerticalLines and 9 in XOrientedLine. A new entry belongs at the end, or those numbers have to
// move with it.
const std::vector<TTestConfig>& TestTMeasurementInfo::Configurations() {
  using gs::Is3D, gs::Origin;
  // Built at the first call and kept for the rest of the run, so the returned reference stays
  // valid.
  static const std::vector<TTestConfig> configurations = [] {
    // The end of a line of length 1 sinks by 0.1. Orientation and rotation are atan(-0.1) =
    // -0.0996687 and the tilt is -0.1 / 1. The elongation is 0, as nothing moves along the
    // original direction, but with an updated mesh it is the change of length, sqrt(1.01) - 1 =
    // 0.0049876.
    const TTestConfig inclinedDownward{"inclined downward",
                                       Origin,
                                       {1, 0, 0},
                                       Origin,
                                       {1, 0, -0.1},
                                       Is3D,
                                       {0, 0, -0.1},
                                       -0.1,
                                       {0, 0, 1},
                                       -0.09966865249116202,
                                       -0.09966865249116202,
                                       -0.1,
                                       0,
                                       0.00498756211208895};
    // In the rotated entry the end goes to (0.9, 0, 0.1): the angle is atan(0.1 / 0.9) = 0.110657,
    // the elongation -0.1, and with an updated mesh sqrt(0.82) - 1 = -0.0944615. The scaled entry
    // doubles all lengths, so angle and tilt stay while both elongations double. For upright lines
    // the orientation is near a right angle, atan(10) = 1.4711277, and the rotation is what
    // remains to 90 degrees. In the specific case the deformation is the end's displacement less
    // the start's: -0.096 - 1.722 = -1.818, and the tilt 1.818 / 59.5.
    return std::vector<TTestConfig>{
        inclinedDownward,
        {"inclined upward",
         Origin,
         {1, 0, 0},
         Origin,
         {1, 0, 0.1},
         Is3D,
         {0, 0, 0.1},
         0.1,
         {0, 0, 1},
         0.09966865249116202,
         0.09966865249116202,
         0.1,
         0,
         0.00498756211208895},
        inclinedDownward,
        {"inclined and rotated upward",
         Origin,
         {1, 0, 0},
         Origin,
         {0.9, 0, 0.1},
         Is3D,
         {-0.1, 0, 0.1},
         0.1,
         {0, 0, 1},
         0.11065722117389565,
         0.11065722117389565,
         0.1,
         -0.1,
         -0.0944614861862583},
        {"scaled inclined and rotated upward",
         Origin,
         {2, 0, 0},
         Origin,
         {1.8, 0, 0.2},
         Is3D,
         {-0.2, 0, 0.2},
         0.2,
         {0, 0, 1},
         0.11065722117389565,
         0.11065722117389565,
         0.1,
         -0.2,
         -0.188922972372517},
        {"upward deforming towards positive x",
         Origin,
         {0, 0, 1},
         Origin,
         {0.1, 0, 1},
         Is3D,
         {0.1, 0, 0},
         0.1,
         {1, 0, 0},
         1.4711276743037345,
         0.09966865249116202,
         0.1,
         0,
         0.00498756211208895},
        {"upward deforming towards positive y",
         Origin,
         {0, 0, 1},
         Origin,
         {0, 0.1, 1},
         Is3D,
         {0, 0.1, 0},
         0.1,
         {1, 0, 0},
         1.4711276743037345,
         0.09966865249116202,
         0.1,
         0,
         0.00498756211208895},
        {"downward deforming towards positive x",
         Origin,
         {0, 0, -1},
         Origin,
         {0.1, 0, -1},
         Is3D,
         {0.1, 0, 0},
         0.1,
         {-1, 0, 0},
         -1.4711276743037345,
         0.09966865249116202,
         0.1,
         0,
         0.00498756211208895},
        {"specific case found during testing",
         {0, 0, -0.5},
         {0, 0, -60},
         {1.722, 0, -0.497},
         {-0.096, 0, -60.002},
         Is3D,
         {-1.818, 0, -0.005},
         1.818,
         {-1, 0, 0},
         -1.54025377307332,
         0.030542553721576,
         0.0305546218487395,
         0.00500000000000256,
         0.0327653397689929},
        {"positive direction",
         Origin,
         {1, 0, 0},
         Origin,
         {0.9, 0, 0},
         Is3D,
         {-0.1, 0, 0},
         0,
         {0, 0, 1},
         0,
         0,
         0,
         -0.1,
         -0.1},
    };
  }();
  return configurations;
}

void TestTMeasurementInfo::CheckConfiguration(const TTestConfig& C) {
  TSelfTestCase& ACase = *this;
  TMeasurementInfo info(C.OriginalP0, C.OriginalP1, C.DeformedP0, C.DeformedP1, C.Options);
  // A failure reads, for instance, "Incorrect component 2 Deformation inclined upward", which
  // names both the axis and the table entry.
  const auto componentMessage = [&](const std::string& AWhat, int AComponent) {
    return Format("Incorrect component %d ", {AComponent}) + AWhat + C.Description;
  };
  const auto checkComponents = [&](const R& AExpected, const R& AActual, const std::string& AWhat) {
    ACase.CheckEquals(AExpected.X, AActual.X, 1e-12, componentMessage(AWhat, 0));
    ACase.CheckEquals(AExpected.Y, AActual.Y, 1e-12, componentMessage(AWhat, 1));
    ACase.CheckEquals(AExpected.Z, AActual.Z, 1e-12, componentMessage(AWhat, 2));
  };
  // The table holds radians while the measurement answers in degrees, so the actual value is
  // converted before it is compared.
  constexpr double radiansPerDegree = std::numbers::pi / 180;
  checkComponents(C.Deformation, info.Deformation(), "Deformation ");
  ACase.CheckEquals(C.DeformationPerp, info.DeformationPerp(), 0, "DeformationPerp " + C.Description);
  checkComponents(C.OriginalNormal, info.OriginalMeasurement().Normal(), "OriginalNormal ");
  ACase.CheckEquals(C.DeformedOrientationRad, info.DeformedMeasurement().OrientationDeg() * radiansPerDegree, 1e-12,
                    "DeformedOrientation " + C.Description);
  ACase.CheckEquals(C.RotationRad, info.RotationDeg() * radiansPerDegree, 1e-12, "Rotation " + C.Description);
  ACase.CheckEquals(C.Elongation, info.Elongation(), 1e-12, "Elongation " + C.Description);
  ACase.CheckEquals(C.Tilt, info.Tilt(), 1e-12, "Tilt " + C.Description);
  // Must stay after the other checks: it changes how the same object works out Elongation, from
  // the part along the original direction to the difference in length.
  info.SetIsUpdatedMesh(true);
  ACase.CheckEquals(C.ElongationUpdatedMesh, info.Elongation(), 1e-12, "ElongationUpdatedMesh " + C.Description);
}

void TestTMeasurementInfo::XOrientedLine() {
  const TTestConfig& positive = Configurations()[9];
  CheckConfiguration(positive);
  // A copy, changed to the same line run from x = 1 to x = 0. Its end moves from 0 to 0.1, so the
  // deformation turns to +0.1, yet the line still becomes 0.1 shorter; the remaining expected
  // values therefore stay as they are.
  TTestConfig negative = positive;
  negative.Description = "negative direction";
  negative.OriginalP0 = {1, 0, 0};
  negative.OriginalP1 = {0, 0, 0};
  negative.DeformedP0 = {1, 0, 0};
  negative.DeformedP1 = {0.1, 0, 0};
  negative.Deformation = {0.1, 0, 0};
  CheckConfiguration(negative);
}

void TestTMeasurementInfo::HorizontalLines() {
  for (std::size_t i = 1; i <= 4; ++i) CheckConfiguration(Configurations()[i]);
}

// Runs entry 0 by itself; the same values come round again as entry 2 in HorizontalLines.
void TestTMeasurementInfo::Convenience() { CheckConfiguration(Configurations()[0]); }

void TestTMeasurementInfo::VerticalLines() {
  for (std::size_t i = 5; i <= 8; ++i) CheckConfiguration(Configurations()[i]);
}

void TestTMeasurementInfo::TestIsVertical() {
  // The tolerance is an angle in degrees. Up and down both count as vertical; (1, 1, 1) is about
  // 54.7 degrees off and is far outside it.
  constexpr double toleranceDeg = 0.1;
  Check(IsLineRoughlyVertical({0, 0, 1}, toleranceDeg), "upward");
  Check(IsLineRoughlyVertical({0, 0, -1}, toleranceDeg), "downward");
  Check(!IsLineRoughlyVertical({1, 0, 0}, toleranceDeg), "right");
  Check(!IsLineRoughlyVertical({-1, 0, 0}, toleranceDeg), "left");
  Check(!IsLineRoughlyVertical({1, 1, 1}, toleranceDeg), "inclined");
}

void TestTMeasurementInfo::OrientationDeg() {
  TMeasurementInfo::TMeasurement measurement({0, 0, 0}, {0, 0, 1}, true);
  CheckEquals(90, measurement.OrientationDeg(), 1e-12, "upward");
  // The same measurement is reused on purpose of the check: its orientation must follow the new
  // end point and not keep the 90 degrees of the first.
  measurement.SetP1({0, 0, -1});
  CheckEquals(-90, measurement.OrientationDeg(), 1e-12, "downward");
}

// --- the centre line's local axes -----------------------------------------------------------------

void TTestCenterLineHelpers::TestEstimateLocalAxes() {
  // The first axis runs along the two points, the third stays upright, and the second completes a
  // right-handed set: for a line along y it is (-1, 0, 0), since (0, 1, 0) x (-1, 0, 0) = (0, 0,
  // 1).
  const struct {
    const char* Message;
    R P0, P1;
    std::array<R, 3> Axes;
  } cases[] = {
      {"2 points on the x-axis", {0, 0, 0}, {1, 0, 0}, {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
      {"2 points on the y-axis", {0, 0, 0}, {0, 1, 0}, {{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}}},
  };
  for (const auto& c : cases) {
    const TLocalAxes axes = TCenterLineHelper::EstimateLocalAxes(c.P0, c.P1, false);
    // The axes are compared as text, so differences finer than ToString prints go unnoticed.
    for (int i = 0; i < 3; ++i)
      CheckEquals(c.Axes[static_cast<std::size_t>(i)].ToString(), axes[i].ToString(), c.Message);
  }
}

// --- the cylinder fit -----------------------------------------------------------------------------

namespace geometry_suites {

const R X{1, 0, 0}, Y{0, 1, 0}, Z{0, 0, 1};

}  // namespace geometry_suites

// Each point is dropped onto the fit's axis, here the x-axis, and the two outermost feet are the
// start and the end. In the last case the feet lie at x = 1, 0, -1, 1, -2 and 2, which gives -2
// and 2; the Y part of the points vanishes. A single point is both start and end.
void TTestCylinderFit::TestCalculateProjectedStartAndEndPoint() {
  using gs::X, gs::Y;
  TCylinderFit fit;
  fit.Origin = {0, 0, 0};
  fit.Direction = X;
  const struct {
    std::vector<R> Points;
    R Start, End;
  } cases[] = {{{X}, X, X},
               {{X, gs::Origin}, gs::Origin, X},
               {{X, gs::Origin, -1.0 * X, X + Y}, -1.0 * X, X},
               {{X, gs::Origin, -1.0 * X, X + Y, -2.0 * X + Y, 2.0 * X + Y}, -2.0 * X, 2.0 * X}};
  for (const auto& c : cases) {
    CheckPoint(*this, c.Start, CalculateProjectedStartPoint(c.Points, fit), 1e-12);
    CheckPoint(*this, c.End, CalculateProjectedEndPoint(c.Points, fit), 1e-12);
  }
}

void TTestCylinderFit::TestBoundingBox() {
  using gs::X, gs::Y, gs::Z;
  constexpr double inf = std::numeric_limits<double>::infinity();
  TBoundingBox box;
  // An empty box has its minimum at plus infinity and its maximum at minus infinity, so the first
  // point included becomes both without a special case.
  box.Reset();
  CheckPoint(*this, {inf, inf, inf}, box.Minimum(), 1e-12);
  CheckPoint(*this, {-inf, -inf, -inf}, box.Maximum(), 1e-12);
  const struct {
    R Point, Min, Max;
  } steps[] = {{gs::Origin, gs::Origin, gs::Origin},
               {X, gs::Origin, X},
               {-1.0 * X, -1.0 * X, X},
               {Y, -1.0 * X, X + Y},
               {-1.0 * Y, -1.0 * X - Y, X + Y},
               {Z, -1.0 * X - Y, X + Y + Z},
               {-1.0 * Z, -1.0 * X - Y - Z, X + Y + Z}};
  // The box is carried from step to step, so each expectation covers all points so far and the
  // order of the rows matters. Including Y after -X and X, for instance, raises only the maximum's
  // y and gives X + Y.
  for (const auto& step : steps) {
    box.Include(step.Point);
    CheckPoint(*this, step.Min, box.Minimum(), 1e-12);
    CheckPoint(*this, step.Max, box.Maximum(), 1e-12);
  }
  // After both unit points on every axis the box reaches from -1 to 1, hence 2 each way.
  CheckPoint(*this, {2, 2, 2}, box.Extent(), 1e-12);
}

// The expected ends lie on the fitted axis and need not be given points. With 3X + Y as the odd
// one out the axis stays on x and ends at its foot, 3X. For O, X and 2X + Y the axis runs through
// the last two, and O falls on it at (0.5, -0.5, 0), which is the expected start.
void TTestCylinderFit::TestDetermineBestCylinderFit() {
  using gs::X, gs::Y;
  const R O = gs::Origin;
  const struct {
    std::vector<R> Points;
    R Start, End;
  } cases[] = {{{O, X}, O, X},
               {{O, X, 2.0 * X}, O, 2.0 * X},
               {{O, X, 2.0 * X, 3.0 * X + Y}, O, 3.0 * X},
               {{O, X, 2.0 * X + Y}, 0.5 * X - 0.5 * Y, 2.0 * X + Y},
               {{O, X, X + Y}, O, X}};
  for (const auto& c : cases) {
    // Start and end are checked separately, so an axis that runs the other way round fails.
    const TLineSegment axis = DetermineBestCylinderFit(c.Points);
    CheckPoint(*this, c.Start, axis.StartPoint, 1e-12);
    CheckPoint(*this, c.End, axis.EndPoint, 1e-12);
  }
}

// The two ways of fitting must agree on an ordinary set of points, in the sign of the direction as
// well; the expected value is the other function's result and not a number worked out here.
void TTestCylinderFit::TestOrthogonalLeastSquaresFitStable() {
  using gs::X, gs::Y;
  const std::vector<R> points{gs::Origin, X, 2.0 * X + Y};
  R origin, direction, stableOrigin, stableDirection;
  OrthogonalLeastSquaresFit(points, origin, direction);
  OrthogonalLeastSquaresFitStable(points, stableOrigin, stableDirection);
  CheckPoint(*this, origin, stableOrigin, 1e-12);
  CheckPoint(*this, direction, stableDirection, 1e-12);
  // Two points 1e-5 apart: the direction's sign counts too.
  const struct {
    R Second, Direction;
  } close[] = {{{1e-5, 0, 0}, X}, {{1e-5, 1e-5, 0}, (X + Y).Normalized()}, {{0, 1e-5, 0}, Y}};
  for (const auto& c : close) {
    // Squared, such a distance is only 1e-10, yet the direction must come out at full length and
    // exact to 1e-12. Only the direction is checked here; the origin is merely overwritten.
    OrthogonalLeastSquaresFitStable({gs::Origin, c.Second}, origin, direction);
    CheckPoint(*this, c.Direction, direction, 1e-12);
  }
}

// --- registration ---------------------------------------------------------------------------------

void RegisterCenterLineHelpersSuite() {
  // Pairs the test's name with its method. The lists here are written by hand, so a new or renamed
  // test method has to be entered in the one for its class.
  RegisterSelfTestCase<TTestCenterLineHelpers>(
      "", "TTestCenterLineHelpers", {{"TestEstimateLocalAxes", &TTestCenterLineHelpers::TestEstimateLocalAxes}});
}

void RegisterCylinderFitSuite() {
  RegisterSelfTestCase<TTestCylinderFit>(
      "", "TTestCylinderFit",
      {{"TestCalculateProjectedStartAndEndPoint", &TTestCylinderFit::TestCalculateProjectedStartAndEndPoint},
       {"TestBoundingBox", &TTestCylinderFit::TestBoundingBox},
       {"TestDetermineBestCylinderFit", &TTestCylinderFit::TestDetermineBestCylinderFit},
       {"TestOrthogonalLeastSquaresFitStable", &TTestCylinderFit::TestOrthogonalLeastSquaresFitStable}});
}

void RegisterTetraCSSuite() {
  // This suite and the measurement suite pass "Test" as the first argument, where the two before
  // pass an empty string.
  RegisterSelfTestCase<TTestTetraCS>("Test", "TTestTetraCS",
                                     {{"TestCSNormal3Sides", &TTestTetraCS::TestCSNormal3Sides},
                                      {"TestCSNormal4Sides", &TTestTetraCS::TestCSNormal4Sides},
                                      {"TestCSHorizontal", &TTestTetraCS::TestCSHorizontal},
                                      {"TestCSPoint", &TTestTetraCS::TestCSPoint},
                                      {"TestCSLine", &TTestTetraCS::TestCSLine},
                                      {"TestCSPartial", &TTestTetraCS::TestCSPartial},
                                      {"TestCSMiss", &TTestTetraCS::TestCSMiss},
                                      {"TestCSSoilElem", &TTestTetraCS::TestCSSoilElem}});
}

void RegisterMeasurementInfoSuite() {
  RegisterSelfTestCase<TestTMeasurementInfo>("Test", "TestTMeasurementInfo",
                                             {{"XOrientedLine", &TestTMeasurementInfo::XOrientedLine},
                                              {"HorizontalLines", &TestTMeasurementInfo::HorizontalLines},
                                              {"Convenience", &TestTMeasurementInfo::Convenience},
                                              {"VerticalLines", &TestTMeasurementInfo::VerticalLines},
                                              {"TestIsVertical", &TestTMeasurementInfo::TestIsVertical},
                                              {"OrientationDeg", &TestTMeasurementInfo::OrientationDeg}});
}

}  // namespace qvx
