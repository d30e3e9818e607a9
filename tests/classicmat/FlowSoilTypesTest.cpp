/*
 * Pins the flow soil data tables and the soil triangle of the classic materials to exact values.
 * The expected rows are typed out here and ExpectRows compares them with the library's arrays
 * field by field; a second test ties row positions to enum ordinals, since a soil type is used
 * directly as an index. The triangle tests go from clay and silt percentages to a soil type, from
 * a point in the drawing to a soil type, and from the corner lists to scaled integer screen
 * points. Boundary values, NaN, lists that are too short and integer overflow are covered as well.
 * The tests share only constants, so they can run in any order.
 */
#include "materials/classic/FlowSoilTypes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "runtime/Exceptions.h"

using namespace qvx;

namespace flow_soil_types_test {

// Both constants are the same for every row of every table below, which is why ExpectRows can
// compare against them directly.
constexpr double kCsat = 0.0001;
constexpr double kHmin = -10000;

// The rows of the data sets as published with the soil classes; the tables in
// the library must match them value for value.
const std::vector<TFlowPDBrec> kExpectedStandard = {
    {"Coarse", "", "", 3.83, 1.25, 1.3774, 0.025, 0.403, 6.944e-06, -2.37, -1.06, kCsat, kHmin},
    {"Medium", "", "", 3.14, -2.3421, 1.1804, 0.01, 0.439, 1.396e-06, -4.66, -0.5, kCsat, kHmin},
    {"Medium fine", "", "", 0.83, -0.5884, 1.2539, 0.01, 0.43, 2.63e-07, -8.98, -1.2, kCsat, kHmin},
    {"Fine", "", "", 3.67, -1.9772, 1.1012, 0.01, 0.52, 2.87e-06, -7.12, -0.5, kCsat, kHmin},
    {"Very fine", "", "", 2.65, 2.5, 1.1033, 0.01, 0.614, 1.736e-06, -8.31, -0.73, kCsat, kHmin},
    {"Organic", "", "", 1.3, 0.4, 1.2039, 0.01, 0.766, 9.26e-07, -7.35, -0.97, kCsat, kHmin},
};

// The Organic row repeats the one in kExpectedStandard number for number; the other five rows
// differ from their namesakes there.
const std::vector<TFlowPDBrec> kExpectedHypresLower = {
    {"Coarse", "", "", 4.3, 1.25, 1.5206, 0.025, 0.366, 8.102e-06, -1.82, -1, kCsat, kHmin},
    {"Medium", "", "", 2.49, -0.7437, 1.1689, 0.01, 0.392, 1.245e-06, -5.6, -0.5, kCsat, kHmin},
    {"Medium fine", "", "", 0.82, 0.5, 1.2179, 0.01, 0.412, 4.63e-07, -10.15, -1.73, kCsat, kHmin},
    {"Fine", "", "", 1.98, -3.7124, 1.0861, 0.01, 0.481, 9.84e-07, -11.66, -0.5, kCsat, kHmin},
    {"Very fine", "", "", 1.68, 0.0001, 1.073, 0.01, 0.538, 9.53e-07, -15.06, -0.5, kCsat, kHmin},
    {"Organic", "", "", 1.3, 0.4, 1.2039, 0.01, 0.766, 9.26e-07, -7.35, -0.97, kCsat, kHmin},
};

// Twelve rows and no organic one, so this table cannot be indexed with a TFlowSoilType. The fifth
// value is 0.5 in each row.
const std::vector<TFlowPDBrec> kExpectedUsda = {
    {"Sand", "", "", 14.5, 0.5, 2.68, 0.045, 0.43, 8.25e-05, -1.01, -0.5, kCsat, kHmin},
    {"Loamy sand", "", "", 12.4, 0.5, 2.28, 0.057, 0.41, 4.05e-05, -1.04, -0.5, kCsat, kHmin},
    {"Sandy loam", "", "", 7.5, 0.5, 1.89, 0.065, 0.41, 1.23e-05, -1.2, -0.5, kCsat, kHmin},
    {"Loam", "", "", 3.6, 0.5, 1.56, 0.078, 0.43, 2.89e-06, -1.87, -0.6, kCsat, kHmin},
    {"Silt", "", "", 1.6, 0.5, 1.37, 0.034, 0.46, 6.94e-06, -4, -1.22, kCsat, kHmin},
    {"Silt loam", "", "", 2, 0.5, 1.41, 0.067, 0.45, 1.25e-06, -3.18, -1.02, kCsat, kHmin},
    {"Sandy clay loam", "", "", 5.9, 0.5, 1.48, 0.1, 0.39, 3.64e-06, -1.72, -0.5, kCsat, kHmin},
    {"Clay loam", "", "", 1.9, 0.5, 1.31, 0.095, 0.41, 7.22e-06, -4.05, -0.95, kCsat, kHmin},
    {"Silty clay loam", "", "", 1, 0.5, 1.23, 0.089, 0.43, 1.94e-06, -8.23, -1.48, kCsat, kHmin},
    {"Sandy clay", "", "", 2.7, 0.5, 1.23, 0.1, 0.38, 3.33e-06, -4.14, -0.55, kCsat, kHmin},
    {"Silty clay", "", "", 0.5, 0.5, 1.09, 0.07, 0.36, 5.5e-08, -31.95, -0.95, kCsat, kHmin},
    {"Clay", "", "", 0.8, 0.5, 1.09, 0.068, 0.38, 5.5e-07, -21.42, -0.6, kCsat, kHmin},
};

// The third string is the row's code and equals its index plus one: index 0 holds O1 and index 17
// holds O18. Inserting or moving a row shifts every later code, which RowsFollowTheSoilTypeOrder
// then reports.
const std::vector<TFlowPDBrec> kExpectedStaringO = {
    {"Non-loamy sand", "Loam poor, very fine to moderate fine sand", "O1", 2.24, 0, 2.286, 0.01, 0.36, 1.76e-06, -1.48,
     -1.15, kCsat, kHmin},
    {"Loamy sand", "Weak loamy, very fine to moderate fine sand", "O2", 2.13, 0.168, 1.951, 0.02, 0.38, 1.47e-06, -1.79,
     -1.51, kCsat, kHmin},
    {"Very loamy sand", "Strong loamy, very fine to moderate fine sand", "O3", 1.7, 0, 1.717, 0.01, 0.34, 1.26e-06,
     -2.46, -1.93, kCsat, kHmin},
    {"Extremely loamy sand", "Very strong loamy, very fine to moderate fine sand", "O4", 1.55, 0, 1.525, 0.01, 0.35,
     1.14e-06, -3.22, -2.3, kCsat, kHmin},
    {"Coarse sand", "", "O5", 5.21, 0, 2.374, 0.01, 0.32, 2.89e-06, -1.11, -0.48, kCsat, kHmin},
    {"Boulder clay", "", "O6", 1.62, -1.33, 1.311, 0.01, 0.33, 3.93e-06, -4.5, -1.18, kCsat, kHmin},
    {"River loam", "Brook loam", "O7", 1.23, -2.023, 1.152, 0.01, 0.51, 4.53e-06, -9.76, -0.98, kCsat, kHmin},
    {"Sandy loam", "Very light sandy clay", "O8", 1.36, -0.803, 1.342, 0, 0.47, 1.05e-06, -4.78, -1.74, kCsat, kHmin},
    {"Silt loam", "Moderate light sandy clay", "O9", 0.94, -1.382, 1.4, 0, 0.46, 2.58e-07, -5.89, -2.07, kCsat, kHmin},
    {"Clayey loam", "Heavy sandy clay", "O10", 0.97, -1.879, 1.257, 0.01, 0.48, 2.45e-07, -7.77, -1.59, kCsat, kHmin},
    {"Light clay", "", "O11", 1.91, -1.384, 1.152, 0, 0.42, 1.6e-06, -7.2, -0.76, kCsat, kHmin},
    {"Heavy clay", "Moderate light clay", "O12", 0.95, -4.295, 1.158, 0.01, 0.56, 1.18e-07, -11.55, -0.82, kCsat,
     kHmin},
    {"Very heavy clay", "", "O13", 1.94, -5.955, 1.089, 0.01, 0.57, 5.06e-07, -11.45, -0.24, kCsat, kHmin},
    {"Loam", "Sandy loam", "O14", 0.3, -0.292, 1.729, 0.01, 0.38, 1.75e-07, -20.68, -9.37, kCsat, kHmin},
    {"Heavy loam", "Silty loam", "O15", 0.71, 0.912, 1.298, 0.01, 0.41, 4.28e-07, -9.3, -14.08, kCsat, kHmin},
    {"Oligotrophic peat", "", "O16", 1.03, -1.411, 1.376, 0, 0.89, 1.24e-07, -5.64, -1.86, kCsat, kHmin},
    {"Eutrophic peat", "Mesotrophic peat and eutrophic peat", "O17", 1.23, -1.592, 1.276, 0.01, 0.86, 3.39e-07, -6.06,
     -1.39, kCsat, kHmin},
    {"Peaty layer", "Peaty intermediate layer", "O18", 1.38, -1.204, 1.323, 0.01, 0.57, 3.99e-07, -4.93, -1.45, kCsat,
     kHmin},
};

// Several names also occur in the O table with other numbers, "Loamy sand" for example, so a name
// alone does not identify a row; the code in the third string does.
const std::vector<TFlowPDBrec> kExpectedStaringB = {
    {"Non-loamy sand", "Loam poor, very fine to moderate fine sand", "B1", 2.34, 0, 1.801, 0.02, 0.43, 2.71e-06, -1.87,
     -1.35, kCsat, kHmin},
    {"Loamy sand", "Weak loamy, very fine to moderate fine sand", "B2", 2.76, -1.06, 1.491, 0.02, 0.42, 1.45e-06, -2.32,
     -0.79, kCsat, kHmin},
    {"Very loamy sand", "Strong loamy, very fine to moderate fine sand", "B3", 1.44, -0.215, 1.534, 0.02, 0.46,
     1.78e-06, -3.37, -2.18, kCsat, kHmin},
    {"Extremely loamy sand", "Very strong loamy, very fine to moderate fine sand", "B4", 1.56, 0, 1.406, 0.02, 0.46,
     3.38e-06, -3.81, -2.36, kCsat, kHmin},
    {"Coarse sand", "", "B5", 4.52, -0.359, 1.933, 0.01, 0.36, 6.12e-06, -1.31, -0.56, kCsat, kHmin},
    {"Boulder clay", "", "B6", 2.22, -1.747, 1.238, 0.01, 0.38, 1.17e-05, -4.51, 0.7, kCsat, kHmin},
    {"Sandy loam", "Very light sandy clay", "B7", 1.94, -0.802, 1.25, 0, 0.4, 1.63e-06, -4.72, -1.14, kCsat, kHmin},
    {"Silt loam", "Moderate light sandy clay", "B8", 0.99, -2.244, 1.288, 0.01, 0.43, 2.73e-07, -7.03, -1.46, kCsat,
     kHmin},
    {"Clayey loam", "Heavy sandy clay", "B9", 0.65, -2.161, 1.325, 0, 0.43, 1.78e-07, -9.61, -2.33, kCsat, kHmin},
    {"Light clay", "", "B10", 0.64, -3.884, 1.21, 0.01, 0.43, 8.1e-08, -13.06, -1.47, kCsat, kHmin},
    {"Heavy clay", "Moderate light clay", "B11", 1.95, -5.901, 1.109, 0.01, 0.59, 5.24e-07, -9.51, -0.27, kCsat, kHmin},
    {"Very heavy clay", "", "B12", 2.39, -5.681, 1.094, 0.01, 0.54, 6.22e-07, -9.61, -0.21, kCsat, kHmin},
    {"Loam", "Sandy loam", "B13", 0.84, -1.497, 1.441, 0.01, 0.42, 1.5e-06, -6.19, -2.25, kCsat, kHmin},
    {"Heavy loam", "Silty loam", "B14", 0.51, 0, 1.305, 0.01, 0.42, 9.26e-08, -12.82, -7.09, kCsat, kHmin},
    {"Peaty sand", "", "B15", 2.42, -1.476, 1.28, 0.01, 0.53, 9.41e-06, -3.77, -0.73, kCsat, kHmin},
    {"Sandy peat", "", "B16", 1.76, -2.259, 1.293, 0.01, 0.8, 7.86e-07, -4.45, -0.82, kCsat, kHmin},
    {"Peaty clay", "", "B17", 1.8, -0.35, 1.14, 0, 0.72, 5.16e-07, -8.03, -1.19, kCsat, kHmin},
    {"Clayey peat", "", "B18", 1.97, -1.845, 1.154, 0, 0.77, 7.72e-07, -6.98, -0.64, kCsat, kHmin},
};

// N is deduced from the library's array, so one helper serves tables of different lengths. The
// numbers are compared with exact equality, not a tolerance: a literal here must convert to the
// same double as the one in the library.
template <std::size_t N>
void ExpectRows(const std::array<TFlowPDBrec, N>& AActual, const std::vector<TFlowPDBrec>& AExpected) {
  // The size check has to be fatal, because the loop runs to N and would read past the end of a
  // shorter AExpected. ASSERT only leaves this helper; the calling test goes on with its next
  // table.
  ASSERT_EQ(AActual.size(), AExpected.size());
  for (std::size_t i = 0; i < N; ++i) {
    // Adds the row index to a failure message, since the lines below are the same for every row.
    SCOPED_TRACE("row " + std::to_string(i));
    const TFlowPDBrec& a = AActual[i];
    const TFlowPDBrec& e = AExpected[i];
    EXPECT_EQ(a.Name, e.Name);
    EXPECT_EQ(a.Comments, e.Comments);
    EXPECT_EQ(a.Classe, e.Classe);
    EXPECT_EQ(a.Ga, e.Ga);
    EXPECT_EQ(a.Gl, e.Gl);
    EXPECT_EQ(a.Gn, e.Gn);
    EXPECT_EQ(a.Thetar, e.Thetar);
    EXPECT_EQ(a.Thetas, e.Thetas);
    EXPECT_EQ(a.Ks, e.Ks);
    EXPECT_EQ(a.Hs, e.Hs);
    EXPECT_EQ(a.Hk, e.Hk);
    EXPECT_EQ(a.Csat, kCsat);
    EXPECT_EQ(a.Hmin, kHmin);
  }
}

TEST(FlowDataSets, TablesMatchThePublishedRows) {
  ExpectRows(FlowPDBStandard, kExpectedStandard);
  ExpectRows(FlowPDBHypresUpper, kExpectedStandard);  // the Hypres topsoil rows are the Standard rows
  ExpectRows(FlowPDBHypresLower, kExpectedHypresLower);
  ExpectRows(FlowPDBUsda, kExpectedUsda);
  ExpectRows(FlowPDBStaringO, kExpectedStaringO);
  ExpectRows(FlowPDBStaringB, kExpectedStaringB);
}

// Complements the value comparison: that one fixes the order of the rows, this one fixes the enum
// ordinals that select them. Reordering an enum would leave the tables intact and still hand out
// the wrong soil.
TEST(FlowDataSets, RowsFollowTheSoilTypeOrder) {
  // Rows are picked by the ordinal of the soil type; the names must agree.
  EXPECT_EQ(FlowPDBStandard[static_cast<int>(fstMediumFine)].Name, "Medium fine");
  // Silty clay loam is the ninth row, so the enumerator must have the ordinal 8.
  EXPECT_EQ(FlowPDBUsda[static_cast<int>(usdastSiltyClayeyLoam)].Name, "Silty clay loam");
  EXPECT_EQ(FlowPDBStaringB[static_cast<int>(sustPeatB18)].Classe, "B18");
  EXPECT_EQ(FlowPDBStaringO[static_cast<int>(slstSandyClayO10)].Classe, "O10");
  // One count bounds both loops because the O and B tables have the same number of rows.
  for (std::size_t i = 0; i < kStaringSoilTypeCount; ++i) {
    EXPECT_EQ(FlowPDBStaringO[i].Classe, "O" + std::to_string(i + 1));
    EXPECT_EQ(FlowPDBStaringB[i].Classe, "B" + std::to_string(i + 1));
  }
  // Exactly one B row has an Hk above zero, the Boulder clay at index 5 with 0.7. Checking the
  // count and the row separately keeps that sign from being "corrected" by accident, or spreading
  // to another row.
  int positiveHk = 0;
  for (const TFlowPDBrec& row : FlowPDBStaringB) positiveHk += row.Hk > 0;
  EXPECT_EQ(positiveHk, 1);
  EXPECT_EQ(FlowPDBStaringB[5].Name, "Boulder clay");
  EXPECT_EQ(FlowPDBStaringB[5].Hk, 0.7);
}

// Clay and Silt are percentages; sand is what remains up to 100. Each point carries its expected
// class in both systems, as the two draw their borders differently.
struct TClassCase {
  double Clay;
  double Silt;
  TFlowSoilType Standard;
  TUsdaSoilType Usda;
};

TEST(FlowTriangle, ClassifiesByClayAndSilt) {
  // Many points sit on or right beside a border, to fix which side a limit belongs to. With clay
  // 5, silt 5 leaves 90 sand and gives Sand, while silt 10 leaves 85 and gives Loamy sand.
  const TClassCase cases[] = {
      {60, 20, fstFine, usdastClay},  // 60 is not above 60
      {61, 20, fstVeryFine, usdastClay},
      {10, 5, fstCoarse, usdastLoamySand},   // sand 85
      {10, 30, fstMedium, usdastSandyLoam},  // sand 60
      {10, 85, fstMediumFine, usdastSilt},
      {5, 5, fstCoarse, usdastSand},                   // sand 90
      {5, 10, fstCoarse, usdastLoamySand},             // sand 85
      {30, 60, fstMediumFine, usdastSiltyClayeyLoam},  // sand 10
      {45, 45, fstFine, usdastSiltyClay},
      {45, 5, fstFine, usdastSandyClay},
      {38, 40, fstFine, usdastClayeyLoam},
      {38, 5, fstFine, usdastSandyClay},
      {30, 10, fstMedium, usdastSandyClayeyLoam},
      {25, 55, fstMedium, usdastSiltyLoam},
      {25, 35, fstMedium, usdastLoam},
      {20, 10, fstMedium, usdastSandyLoam},  // clay above 18 with sand 70
      {15, 5, fstCoarse, usdastSandyLoam},   // sand 80 below clay + 70
      {13, 2, fstCoarse, usdastLoamySand},   // sand 85 not below 83
      {0, 0, fstCoarse, usdastSand},
  };
  const TFlowTriangle triangle;
  for (const TClassCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "clay " << c.Clay << " silt " << c.Silt);
    EXPECT_EQ(triangle.GetSoilType(c.Clay, c.Silt), c.Standard);
    // The type of the third argument selects the USDA overload, which returns its answer through
    // it; the two-argument form above returns the standard type.
    TUsdaSoilType usda = usdastClay;
    triangle.GetSoilType(c.Clay, c.Silt, usda);
    EXPECT_EQ(usda, c.Usda);
  }
}

// Any ordered comparison with NaN is false, so the classifiers fall through all their conditions
// to the final result, Coarse or Sand. Turning a condition round, such as "not above" in place of
// "at most", would change these answers.
TEST(FlowTriangle, NanFailsEveryComparison) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(TFlowStandardOrHypresTriangle::GetSoilType(nan, 20), fstCoarse);
  EXPECT_EQ(TFlowUsdaTriangle::GetSoilType(nan, nan), usdastSand);
  // Starts as a type that none of the triangle cases expects, so an unwanted write to the output
  // would show.
  TFlowSoilType type = fstOrganic;
  // A check that rejects points lying outside would let NaN through; the point must be accepted
  // only when the comparisons hold.
  EXPECT_FALSE(TFlowTriangle().PointInTriangle(nan, 10, type));
  EXPECT_EQ(type, fstOrganic);
}

// In drawing coordinates the clay corner is (50, 0), and sand and silt are at (0, base) and (100,
// base) with base = 50*sqrt(3), about 86.6. Clay therefore falls from 100 to 0 as y grows.
TEST(FlowTriangle, PointInTriangleAtCornersAndOutside) {
  const TFlowTriangle triangle;
  TFlowSoilType standard = fstOrganic;
  TUsdaSoilType usda = usdastSand;
  ASSERT_TRUE(triangle.PointInTriangle(50, 0, standard));  // 100 % clay
  EXPECT_EQ(standard, fstVeryFine);
  ASSERT_TRUE(triangle.PointInTriangle(50, 0, usda));
  EXPECT_EQ(usda, usdastClay);

  // The height of an equilateral triangle with side 100. The corners below use this same rounded
  // double, so points exactly on the edge must still count as inside.
  const double base = 50 * std::sqrt(3.0);
  EXPECT_FALSE(triangle.PointInTriangle(50, base + 0.01, standard));
  EXPECT_FALSE(triangle.PointInTriangle(50, base + 0.01, usda));
  // At y = 0 the triangle has shrunk to the single point x = 50, so 20 and 80 both miss it.
  EXPECT_FALSE(triangle.PointInTriangle(20, 0, standard));  // left of the clay corner
  EXPECT_FALSE(triangle.PointInTriangle(80, 0, usda));      // right of it

  // The sand and silt corners and the centre.
  ASSERT_TRUE(triangle.PointInTriangle(0, base, standard));
  EXPECT_EQ(standard, fstCoarse);
  ASSERT_TRUE(triangle.PointInTriangle(100, base, usda));
  EXPECT_EQ(usda, usdastSilt);
  ASSERT_TRUE(triangle.PointInTriangle(27.5, 27.5 * std::sqrt(3.0), usda));  // clay 45, silt 5
  EXPECT_EQ(usda, usdastSandyClay);
  // Clay is 100 - 2*y/sqrt(3) = 100 - 55 = 45, and silt is x - clay/2 = 27.5 - 22.5 = 5. The
  // tolerance absorbs the rounding of sqrt(3).
  EXPECT_NEAR(FlowTriangleClay(27.5 * std::sqrt(3.0)), 45, 1e-9);
  EXPECT_NEAR(FlowTriangleSilt(27.5, 27.5 * std::sqrt(3.0)), 5, 1e-9);
}

// A screen point is the offset plus the scaled, rounded coordinate. The list is used from index 1:
// entries 1 to 12 come before the USDA list, which fills 13 to 38, hence the size of 39.
TEST(FlowTriangle, TrianglePointsScaledIntoScreenPoints) {
  const TFlowTriangle triangle;
  // The value -7 marks entries that have not been written; no expected point contains it.
  std::vector<TPoint> points(39, TPoint{-7, -7});
  triangle.GetTrianglePoints(10, 2.0, points);
  EXPECT_EQ(points[0], (TPoint{-7, -7}));        // entry 0 is left alone
  EXPECT_EQ(points[1], (TPoint{10, 10 + 173}));  // (0, 50*sqrt(3)) * 2 = (0, 173.2)
  EXPECT_EQ(points[2], (TPoint{110, 10}));
  EXPECT_EQ(points[13], (TPoint{10, 183}));             // the USDA list starts with the same corner
  EXPECT_EQ(points[38], (TPoint{10 + 172, 10 + 153}));  // (86.25, 44.25*sqrt(3)) * 2 = (172.5, 153.3)

  // Halves round to even: 86.25 * 2 = 172.5 gives 172; 17.5 gives 18 at scale 1.
  std::vector<TPoint> unit(39);
  triangle.GetTrianglePoints(0, 1.0, unit);
  // 17.5 becomes 18 under half-up rounding too, so only the 172.5 case tells the two rules apart:
  // half-up would give 173.
  EXPECT_EQ(unit[6].X, 18);
  EXPECT_EQ(unit[13 + 17].X, 44);  // 43.75 -> 44
  triangle.GetTrianglePoints(0, 2.0, unit);
  EXPECT_EQ(unit[38].X, 172);
}

TEST(FlowTriangle, TrianglePointsErrors) {
  const TFlowTriangle triangle;
  // Valid indices end at 19, so writing entry 20 is what raises the error. The length is not
  // checked beforehand, and a caller that catches the exception holds a partly filled list.
  std::vector<TPoint> shortList(20);
  EXPECT_THROW(triangle.GetTrianglePoints(0, 1.0, shortList), ERangeError);
  EXPECT_EQ(shortList[19].X, 18);  // written before the missing entry was reached (17.5 rounds to 18)
  std::vector<TPoint> points(39);
  // Even the first corner, 86.6 * 1e9, is far beyond a 32-bit int. The list has its full length
  // here, so a range error cannot hide the overflow.
  EXPECT_THROW(triangle.GetTrianglePoints(0, 1e9, points), EIntOverflow);
  // Here the scaled values fit and the sum does not: for the first corner, x = 0 plus the maximum
  // is still valid, but y = 87 plus the maximum overflows.
  EXPECT_THROW(triangle.GetTrianglePoints(std::numeric_limits<int>::max(), 1.0, points), EIntOverflow);
  // NaN has no integer value, and converting it directly is undefined in C++, so it must end in
  // the same exception as a value that is too large.
  EXPECT_THROW(triangle.GetTrianglePoints(0, std::numeric_limits<double>::quiet_NaN(), points), EIntOverflow);
}

}  // namespace flow_soil_types_test
