// The geometry of a distance measurement (the Part's five 3D configurations,
// orientations, the verticality table and its tolerances) and the information
// tree built from two picked points.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "features/tables/DistanceMeasurementsInfoBuilder.h"
#include "model/datamodel/MshGeometry.h"
#include "runtime/Exceptions.h"
#include "tests/support/FakeVisualizationProject.h"
#include "tests/support/ScopedRegistry.h"
#include "tests/support/LocalizedNumbers.h"

using namespace qvx;

namespace distance_measurements_test {

// Degrees to radians. The class answers in degrees while the expected angles are in radians, so
// the checks multiply by this: about 5.7106 degrees becomes 0.0996687.
constexpr double kRad = 0.017453292519943295;

// Filled by position in the table below. The last six fields share one type, so swapped values
// would still compile and show up as failed checks.
struct TCase {
  const char* Name;
  TQvxPointRec P0, P1, P0Deformed, P1Deformed;
  // How far the end moved relative to the start: (P1Deformed - P1) - (P0Deformed - P0). For
  // "pile", x is (-0.096 - 0) - (1.722 - 0) = -1.818 and z is -0.002 - 0.003 = -0.005.
  TQvxPointRec Deformation;
  // Elongation is the deformation's part along the original line, UpdatedElongation the true
  // change of length. For "shortened" the first is -0.1 and the second sqrt(0.9² + 0.1²) - 1 =
  // -0.09446.
  double Perp, DeformedOrientationRad, RotationRad, Tilt, Elongation, UpdatedElongation;
};

}  // namespace distance_measurements_test

using namespace distance_measurements_test;

TEST(MeasurementInfoTest, TheFiveConfigurationsOfALineIn3D) {
  const std::vector<TCase> cases{
      {"down",
       {0, 0, 0},
       {1, 0, 0},
       {0, 0, 0},
       {1, 0, -0.1},
       {0, 0, -0.1},
       -0.1,
       -0.09966865249116202,
       -0.09966865249116202,
       -0.1,
       0,
       0.00498756211208895},
      {"up",
       {0, 0, 0},
       {1, 0, 0},
       {0, 0, 0},
       {1, 0, 0.1},
       {0, 0, 0.1},
       0.1,
       0.09966865249116202,
       0.09966865249116202,
       0.1,
       0,
       0.00498756211208895},
      {"shortened",
       {0, 0, 0},
       {1, 0, 0},
       {0, 0, 0},
       {0.9, 0, 0.1},
       {-0.1, 0, 0.1},
       0.1,
       0.11065722117389565,
       0.11065722117389565,
       0.1,
       -0.1,
       -0.0944614861862583},
      {"scaled",
       {0, 0, 0},
       {2, 0, 0},
       {0, 0, 0},
       {1.8, 0, 0.2},
       {-0.2, 0, 0.2},
       0.2,
       0.11065722117389565,
       0.11065722117389565,
       0.1,
       -0.2,
       -0.188922972372517},
      {"vertical",
       {0, 0, 0},
       {0, 0, 1},
       {0, 0, 0},
       {0.1, 0, 1},
       {0.1, 0, 0},
       0.1,
       1.4711276743037345,
       0.09966865249116202,
       0.1,
       0,
       0.00498756211208895},
      {"vertical, y",
       {0, 0, 0},
       {0, 0, 1},
       {0, 0, 0},
       {0, 0.1, 1},
       {0, 0.1, 0},
       0.1,
       1.4711276743037345,
       0.09966865249116202,
       0.1,
       0,
       0.00498756211208895},
      {"downward",
       {0, 0, 0},
       {0, 0, -1},
       {0, 0, 0},
       {0.1, 0, -1},
       {0.1, 0, 0},
       0.1,
       -1.4711276743037345,
       0.09966865249116202,
       0.1,
       0,
       0.00498756211208895},
      {"pile",
       {0, 0, -0.5},
       {0, 0, -60},
       {1.722, 0, -0.497},
       {-0.096, 0, -60.002},
       {-1.818, 0, -0.005},
       1.818,
       -1.54025377307332,
       0.030542553721576,
       0.0305546218487395,
       0.005,
       0.0327653397689929},
  };
  for (const TCase& c : cases) {
    // The updated-mesh option changes what Elongation() returns, so both passes check it. The
    // remaining values are compared in the first pass, without the option.
    for (const bool updated : {false, true}) {
      TMeasurementInfoOptions options{TMeasurementInfoOption::mioIs3D};
      if (updated) options.Include(TMeasurementInfoOption::mioIsUpdatedMesh);
      const TMeasurementInfo info(c.P0, c.P1, c.P0Deformed, c.P1Deformed, options);
      EXPECT_NEAR(info.Elongation(), updated ? c.UpdatedElongation : c.Elongation, 1e-12) << c.Name << updated;
      if (updated) continue;
      EXPECT_NEAR(info.Deformation().X, c.Deformation.X, 1e-12) << c.Name;
      EXPECT_NEAR(info.Deformation().Y, c.Deformation.Y, 1e-12) << c.Name;
      EXPECT_NEAR(info.Deformation().Z, c.Deformation.Z, 1e-12) << c.Name;
      // In "vertical, y" the deformation runs along y while the line's normal is x, so projecting
      // on the normal would give 0. The expected 0.1 is the size of the part across the line.
      EXPECT_NEAR(info.DeformationPerp(), c.Perp, 1e-12) << c.Name;
      // Measured from the horizontal plane: the upward line leaning by 0.0997 ends at pi/2 -
      // 0.0997 = 1.4711, the downward one at -1.4711.
      EXPECT_NEAR(info.DeformedMeasurement().OrientationDeg() * kRad, c.DeformedOrientationRad, 1e-12) << c.Name;
      // Not simply the deformed orientation minus the original one: "vertical" drops from pi/2 to
      // 1.4711, yet its rotation is +0.0997. The horizontal "down" keeps its minus sign.
      EXPECT_NEAR(info.RotationDeg() * kRad, c.RotationRad, 1e-12) << c.Name;
      // The deformation across divided by the original length: 0.2 / 2 = 0.1 for "scaled" and
      // 1.818 / 59.5 = 0.03055 for "pile".
      EXPECT_NEAR(info.Tilt(), c.Tilt, 1e-12) << c.Name;
    }
  }
  // The normals: up for a horizontal line, x for an upward vertical one, -x for a downward one.
  const auto normal = [](TQvxPointRec AEnd) { return TMeasurementInfo::TMeasurement({0, 0, 0}, AEnd, true).Normal(); };
  EXPECT_NEAR(normal({1, 0, 0}).Z, 1, 1e-15);
  EXPECT_NEAR(normal({0, 0, 1}).X, 1, 1e-15);
  EXPECT_NEAR(normal({0, 0, -1}).X, -1, 1e-15);
  // The length of the "pile" line: the normal stays a unit vector and does not grow with the line.
  EXPECT_NEAR(normal({0, 0, -59.5}).X, -1, 1e-15);
  // The deformation across the vertical line is exact: sqrt(d² - e²) with e = 0.
  const TMeasurementInfo exact({0, 0, 0}, {0, 0, 1}, {0, 0, 0}, {0.1, 0, 1}, {TMeasurementInfoOption::mioIs3D});
  // Compared without a tolerance, so a formula that rounds differently fails here although it
  // passes the 1e-12 checks above.
  EXPECT_EQ(exact.DeformationPerp(), std::sqrt(0.1 * 0.1));
}

TEST(MeasurementInfoTest, OrientationsVerticalityAndDegenerateLines) {
  EXPECT_EQ(TMeasurementInfo::TMeasurement({0, 0, 0}, {0, 0, 1}, true).OrientationDeg(), 90);
  EXPECT_EQ(TMeasurementInfo::TMeasurement({0, 0, 0}, {0, 0, -1}, true).OrientationDeg(), -90);
  // A line straight down gives +90 in 2D but -90 in 3D, as the row above shows.
  EXPECT_EQ(TMeasurementInfo::TMeasurement({0, 0, 0}, {0, -1, 0}, false).OrientationDeg(), 90);
  EXPECT_NEAR(TMeasurementInfo::TMeasurement({0, 0, 0}, {1, 1, 0}, false).OrientationDeg(), 45, 1e-12);
  // In 2D a line and its reverse share an orientation, so pointing left and up reads as the slope
  // -1, which is -45 and not 135.
  EXPECT_NEAR(TMeasurementInfo::TMeasurement({0, 0, 0}, {-1, 1, 0}, false).OrientationDeg(), -45, 1e-12);
  struct TRow {
    TQvxPointRec Line;
    bool Vertical;
  };
  // Both directions along z count as vertical. The diagonal {1, 1, 1} lies about 54.7 degrees from
  // the z axis, far outside the tolerance of 0.1.
  for (const TRow& row : std::vector<TRow>{
           {{0, 0, 1}, true}, {{0, 0, -1}, true}, {{1, 0, 0}, false}, {{-1, 0, 0}, false}, {{1, 1, 1}, false}})
    EXPECT_EQ(IsLineRoughlyVertical(row.Line, 0.1), row.Vertical) << row.Line.ToString();
  // Both limits are covered: a negative tolerance is refused, and so is 90 itself.
  for (const double tolerance : {-1.0, 90.0}) {
    try {
      IsLineRoughlyVertical({0, 0, 1}, tolerance);
      // Reached when no exception came. Without it the test would pass silently, since the
      // expectation sits in the catch block.
      ADD_FAILURE() << tolerance;
    } catch (const Exception& AError) {
      EXPECT_EQ(std::string(AError.what()),
                tolerance < 0 ? "Invalid tolerance angle: -1" : "Invalid tolerance angle: 90");
    }
  }
  // A line without length: no tilt.
  const TMeasurementInfo point({1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 2, 1}, {TMeasurementInfoOption::mioIs3D});
  // The end moves by 1 while the length is 0, so a plain division would give infinity.
  EXPECT_EQ(point.Tilt(), 0);
  // 2D: the normal turns left, the tilt is a magnitude.
  const TMeasurementInfo plane({0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {1, -0.1, 0}, {});
  EXPECT_NEAR(plane.OriginalMeasurement().Normal().Y, 1, 1e-15);
  EXPECT_NEAR(plane.DeformationPerp(), -0.1, 1e-15);
  // In 3D the tilt keeps its sign, as in "down" with -0.1. Here the deformation across is -0.1 and
  // the tilt +0.1.
  EXPECT_NEAR(plane.Tilt(), 0.1, 1e-15);
}

// Short measurement lines (down to 1e-12, in models of their size) and long
// ones: the normal is the unit normal of the unit line in the same direction,
// and orientation, deformation across and tilt scale as the line does.
TEST(MeasurementInfoTest, ShortAndLongLinesMeasureAsTheUnitLine) {
  // The directions have length 1, for instance 0.36 + 0.2304 + 0.4096 = 1 for "oblique", so a
  // factor applied to them is the line's length.
  const struct {
    const char* Name;
    TQvxPointRec Direction, Deformation;  // of the unit line: its end and its end's displacement
    bool Is3D;
  } cases[] = {
      {"horizontal", {1, 0, 0}, {0.01, 0, -0.02}, true},
      {"oblique", {0.6, -0.48, 0.64}, {0.003, 0.01, -0.004}, true},
      {"vertical", {0, 0, -1}, {0.02, 0, 0.01}, true},
      {"2D oblique", {0.8, -0.6, 0}, {0.01, 0.02, 0}, false},
  };
  // Away from the origin, so that the lines come from subtracting nonzero coordinates. It is
  // scaled as well: near 12.5 doubles lie about 1.8e-15 apart, which alone would spoil a line of
  // 1e-12 by about 0.002 of its length, far above the 1e-6 allowed.
  const TQvxPointRec start{12.5, -3.25, 4};
  for (const auto& c : cases) {
    const TMeasurementInfoOptions options =
        c.Is3D ? TMeasurementInfoOptions{TMeasurementInfoOption::mioIs3D} : TMeasurementInfoOptions{};
    const TMeasurementInfo unit(start, start + c.Direction, start, start + c.Direction + c.Deformation, options);
    for (const double length : {1e-3, 1e-5, 1e-7, 1e-9, 1e-12, 1e4}) {
      SCOPED_TRACE(testing::Message() << c.Name << ", length " << length);
      // A model of the line's size: its coordinates scale with it too.
      const TQvxPointRec from = length * start, end = from + length * c.Direction;
      const TMeasurementInfo info(from, end, from, end + length * c.Deformation, options);
      const TQvxPointRec normal = info.OriginalMeasurement().Normal();
      // Checked apart from the unit line, so a normal that shrinks with the line or falls back to
      // zero is caught by itself.
      EXPECT_NEAR(normal.Length(), 1.0, 1e-12);
      EXPECT_NEAR(TQvxPointRec::Distance(normal, unit.OriginalMeasurement().Normal()), 0.0, 1e-6);
      EXPECT_NEAR(info.OriginalMeasurement().OrientationDeg(), unit.OriginalMeasurement().OrientationDeg(), 1e-6);
      // A length, so it is divided by the scale before the comparison. Orientation and tilt are
      // ratios and are compared directly.
      EXPECT_NEAR(info.DeformationPerp() / length, unit.DeformationPerp(), 1e-6);
      EXPECT_NEAR(info.Tilt(), unit.Tilt(), 1e-6);
    }
  }
}

TEST(DistanceMeasurementsInfoTest, TheTreeWithAndWithoutResults) {
  test::ScopedRegistry registry;
  test::FakeVisualizationProject project;  // the two tetrahedra, metres
  TDistPoint first, second;
  // The component type chooses the word and PointNr the number of the point's row: "Node 1" here,
  // "Stress point 7" for the second.
  first.PointType = TModelComponentType::esNode;
  first.PointNr = 1;
  first.Position = {0, 0, 0};
  first.PosDeformed = {0, 0, 0};
  second.PointType = TModelComponentType::esStressPoint;
  second.PointNr = 7;
  second.Position = {1, 0, 0};
  // The geometry of the "shortened" case above, so the tree's texts can be checked against the
  // same numbers.
  second.PosDeformed = {0.9, 0, 0.1};
  const auto tree =
      TDistanceMeasurementsInfoBuilder::Build(&project, first, second, {TMeasurementInfoOption::mioIs3D}, true);
  EXPECT_EQ(tree->Description(), "Distance measurements information");
  ASSERT_EQ(tree->ChildCount(), 2);
  const TTreeNodeInfo& general = *tree->GetChild(0);
  EXPECT_EQ(general.Strings(), (std::vector<std::string>{"General", "Original", "Deformed"}));
  EXPECT_EQ(general.GetChild(0)->Strings()[0], "Node 1");
  EXPECT_EQ(general.GetChild(1)->Strings()[0], "Stress point 7");
  ASSERT_EQ(general.GetChild(1)->ChildCount(), 3);
  EXPECT_EQ(general.GetChild(1)->GetChild(0)->Strings(),
            (std::vector<std::string>{"X", test::LocalizedNumbers("1.000 m"), test::LocalizedNumbers("0.900 m")}));
  // Cell 2 is the deformed value; cell 0 holds the title and cell 1 the original value.
  EXPECT_EQ(general.GetChild(1)->GetChild(0)->GetTextType(2), TTextType::ttQuelto);
  // Δx, Δy, Δz, "Distance", "Orientation".
  ASSERT_EQ(general.ChildCount(), 2 + 5);
  EXPECT_EQ(general.GetChild(5)->Strings()[0], "Distance");
  // The deformed line runs 0.9 along x and 0.1 up, and atan(0.1 / 0.9) is 6.340 degrees. The
  // escape is the degree sign in UTF-8.
  EXPECT_EQ(general.GetChild(6)->Strings()[2], test::LocalizedNumbers("6.340 \xC2\xB0"));
  const TTreeNodeInfo& results = *tree->GetChild(1);
  EXPECT_EQ(results.Strings()[0], "Measurements");
  ASSERT_EQ(results.ChildCount(), 5);
  EXPECT_EQ(results.GetChild(0)->Strings()[1], test::LocalizedNumbers("-0.100 m"));
  // The escape is a Greek capital delta in UTF-8. A hex escape takes in the hex digits that follow
  // it; "u" is none, so the literal needs no split.
  EXPECT_EQ(results.GetChild(2)->Strings()[0], "\xCE\x94u_perpendicular#");
  // The deformation across is 0.1 on a length of 1, written both as a percentage and as a ratio.
  EXPECT_EQ(results.GetChild(4)->Strings(),
            (std::vector<std::string>{"Tilt", test::LocalizedNumbers("10.000 % = 1 : 10.00")}));
  EXPECT_EQ(tree->Columns(), (std::vector<std::int32_t>{200, 200, 200}));
  // Without results: two columns, no "Measurements"; a 2D measurement has no z rows.
  const auto plain = TDistanceMeasurementsInfoBuilder::Build(&project, first, second, {}, false);
  ASSERT_EQ(plain->ChildCount(), 1);
  EXPECT_EQ(plain->GetChild(0)->Strings().size(), 2u);
  EXPECT_EQ(plain->GetChild(0)->GetChild(0)->ChildCount(), 2);
  // A zero tilt shows the percentage alone, as 1 : x has no finite x for it.
  EXPECT_EQ(TDistanceMeasurementsInfoBuilder::TiltText(0), test::LocalizedNumbers("0.000 %"));
}
