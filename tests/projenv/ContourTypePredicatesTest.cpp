/*
 * Checks the predicates that sort contour types into families, together with the fixed legend
 * limits and extreme-value columns looked up by contour type. Ordinals are cast to the enum, so
 * the tests can also visit vacant ordinals and values beyond the last one. One table of predicates
 * drives the checks that every listed family must pass, while chosen types and ordinals at the
 * edges of ranges pin down single families. The tests change no shared state and can run in any
 * order.
 */
#include <string_view>
#include <utility>

#include <gtest/gtest.h>

#include "project/GlobalDataModelDefinitions.h"

using namespace qvx;

namespace contour_type_predicates_test {

// Casts without a range check on purpose: 900 has to get through so that the tests can see how the
// lookups treat a value beyond the ordinals in use.
TContourType CT(int AOrdinal) { return static_cast<TContourType>(AOrdinal); }

using TPredicate = bool (*)(TContourType);

// Pairs a predicate with its name, so that a failure inside a loop tells which family was wrong.
struct NamedPredicate {
  // Views a string literal made by the macro below, so it stays valid for the whole run.
  std::string_view Name;
  TPredicate Predicate;
};

// Builds the name and the address from the same token, so the two cannot drift apart when an entry
// is added or renamed.
#define QVX_TEST_PREDICATE(AName) \
  NamedPredicate { #AName, &AName }
// Holds predicates that must be false for ctNone, for vacant ordinals and for values out of range.
// IsNotConnectivityContourType and IsNotVectorTotalContourType are left out because they are
// negations and hold for ctNone. A new family gets these checks only once it is listed here.
const NamedPredicate SetPredicates[] = {
    QVX_TEST_PREDICATE(IsDisplacementContourType),
    QVX_TEST_PREDICATE(IsAnyDisplacementContourType),
    QVX_TEST_PREDICATE(IsContourTypeHiddenIn2DTables),
    QVX_TEST_PREDICATE(IsContourTypeIgnoredIn2DResultTypes),
    QVX_TEST_PREDICATE(IsContourTypeHiddenIn3DTables),
    QVX_TEST_PREDICATE(IsAxisymmetricHoopContourType),
    QVX_TEST_PREDICATE(IsPerElementContourType),
    QVX_TEST_PREDICATE(IsMeshQualityContourType),
    QVX_TEST_PREDICATE(IsCrossSectionContourType),
    QVX_TEST_PREDICATE(IsNodalValueContourType),
    QVX_TEST_PREDICATE(IsGroundwaterContourType),
    QVX_TEST_PREDICATE(IsHydraulicGradientContourType),
    QVX_TEST_PREDICATE(IsFluxContourType),
    QVX_TEST_PREDICATE(IsFlowVectorContourType),
    QVX_TEST_PREDICATE(IsWaterFlowContourType),
    QVX_TEST_PREDICATE(IsHeatOrVapourFluxContourType),
    QVX_TEST_PREDICATE(IsThermalFluxContourType),
    QVX_TEST_PREDICATE(IsVapourFluxContourType),
    QVX_TEST_PREDICATE(IsPlasticPointContourType),
    QVX_TEST_PREDICATE(IsPlasticPointHistoryContourType),
    QVX_TEST_PREDICATE(IsPlasticPointPlotContourType),
    QVX_TEST_PREDICATE(IsPrincipalDirectionContourType),
    QVX_TEST_PREDICATE(IsTotalMinimumContourType),
    QVX_TEST_PREDICATE(IsEnvelopeContourType),
    QVX_TEST_PREDICATE(IsDisplacementCurveContourType),
    QVX_TEST_PREDICATE(IsVelocityCurveContourType),
    QVX_TEST_PREDICATE(IsAccelerationCurveContourType),
    QVX_TEST_PREDICATE(IsVelocityOrAccelerationCurveContourType),
    QVX_TEST_PREDICATE(IsStrainCurveContourType),
    QVX_TEST_PREDICATE(IsStressCurveContourType),
    QVX_TEST_PREDICATE(IsMaterialStateCurveContourType),
    QVX_TEST_PREDICATE(IsPorePressureCurveContourType),
    QVX_TEST_PREDICATE(IsFlowCurveContourType),
    QVX_TEST_PREDICATE(IsStructuralForceCurveContourType),
    QVX_TEST_PREDICATE(IsInterfaceCurveContourType),
    QVX_TEST_PREDICATE(IsRigidBodyContourType),
    QVX_TEST_PREDICATE(IsLoadVariantContourType),
    QVX_TEST_PREDICATE(IsSumPhaseDisplacementContourType),
    QVX_TEST_PREDICATE(IsStressContourType),
    QVX_TEST_PREDICATE(IsForceContourType),
    QVX_TEST_PREDICATE(IsLinearForceContourType),
    QVX_TEST_PREDICATE(IsPlaneMomentContourType),
    QVX_TEST_PREDICATE(IsFilterableResultContourType),
};
#undef QVX_TEST_PREDICATE

TEST(ContourTypePredicates, NoneBelongsToNoFamily) {
  for (const auto& p : SetPredicates) EXPECT_FALSE(p.Predicate(TContourType::ctNone)) << p.Name;
  // These two state what a type is not, so belonging to no family makes them true.
  EXPECT_TRUE(IsNotConnectivityContourType(TContourType::ctNone));
  EXPECT_TRUE(IsNotVectorTotalContourType(TContourType::ctNone));
  // A value cast from bad input belongs to no family either.
  for (const auto& p : SetPredicates) EXPECT_FALSE(p.Predicate(CT(900))) << p.Name;
}

// The families that are also defined as unions and differences of
// others: checked over every ordinal, so a slip in one transcribed set shows.
TEST(ContourTypePredicates, CompositionsHoldForEveryOrdinal) {
  // Visits ordinals 0 to 753. The bound also keeps the index into ContourTypeIdentifiers within
  // that range, so 900 is tried elsewhere.
  for (int i = 0; i < 754; ++i) {
    const auto ct = CT(i);
    // The wider family adds the twelve ordinals 91 to 102 to the displacement family. Ordinal 90
    // is therefore in it only if IsDisplacementContourType says so.
    EXPECT_EQ(IsAnyDisplacementContourType(ct), IsDisplacementContourType(ct) || (i >= 91 && i <= 102)) << i;
    EXPECT_EQ(IsFlowVectorContourType(ct), IsWaterFlowContourType(ct) || IsHeatOrVapourFluxContourType(ct)) << i;
    EXPECT_EQ(IsHeatOrVapourFluxContourType(ct), IsThermalFluxContourType(ct) || IsVapourFluxContourType(ct)) << i;
    // The one difference among these rules: hydraulic gradients are flow vectors but not fluxes,
    // so adding a gradient type to the flow family alone would make this line fail.
    EXPECT_EQ(IsFluxContourType(ct), IsFlowVectorContourType(ct) && !IsHydraulicGradientContourType(ct)) << i;
    EXPECT_EQ(IsPlasticPointContourType(ct), i == 195 || IsPlasticPointHistoryContourType(ct)) << i;
    EXPECT_EQ(IsPlasticPointPlotContourType(ct), IsPlasticPointContourType(ct)) << i;
    EXPECT_EQ(IsVelocityOrAccelerationCurveContourType(ct),
              IsVelocityCurveContourType(ct) || IsAccelerationCurveContourType(ct))
        << i;
    // Written as a complement, so it also holds for vacant ordinals; only 191 to 194 give false.
    EXPECT_EQ(IsNotConnectivityContourType(ct), !(i >= 191 && i <= 194)) << i;
    EXPECT_EQ(IsSumPhaseDisplacementContourType(ct), i >= 433 && i <= 436) << i;
    // A family's members are used quantities, never vacant ordinals.
    if (ContourTypeIdentifiers()[ct].empty()) {
      // An empty identifier marks an ordinal as vacant. This catches a family given as a range
      // that runs across a gap.
      for (const auto& p : SetPredicates) EXPECT_FALSE(p.Predicate(ct)) << p.Name << " " << i;
    }
  }
}

TEST(ContourTypePredicates, VectorTotals) {
  // The connectivity ordinals 191 to 194 are refused here too, so they fail both of the negated
  // predicates.
  for (const int i : {7, 11, 15, 19, 23, 94, 98, 102, 191, 192, 193, 194})
    EXPECT_FALSE(IsNotVectorTotalContourType(CT(i))) << i;
  // Mostly neighbours of the refused ordinals, to catch a range that is one too wide: 6 lies just
  // below 7, and 190 and 195 enclose 191 to 194. The ends 0 and 753 are included.
  for (const int i : {0, 4, 6, 90, 190, 195, 436, 753}) EXPECT_TRUE(IsNotVectorTotalContourType(CT(i))) << i;
}

TEST(ContourTypePredicates, TableFiltersByDimension) {
  EXPECT_TRUE(IsContourTypeHiddenIn2DTables(TContourType::ctZ));
  EXPECT_TRUE(IsContourTypeIgnoredIn2DResultTypes(TContourType::ctZ));
  EXPECT_FALSE(IsContourTypeHiddenIn3DTables(TContourType::ctZ));
  // An axisymmetric table keeps the hoop strain that plane-strain tables hide.
  EXPECT_TRUE(IsContourTypeHiddenIn2DTables(TContourType::ctEpszz));
  EXPECT_TRUE(IsAxisymmetricHoopContourType(TContourType::ctEpszz));
  // The exception for axisymmetric tables does not reach ctZ, which is hidden in 2D tables as well
  // but is no hoop type.
  EXPECT_FALSE(IsAxisymmetricHoopContourType(TContourType::ctZ));
  EXPECT_TRUE(IsContourTypeHiddenIn3DTables(TContourType::ct2DNx));
  EXPECT_TRUE(IsContourTypeHiddenIn3DTables(TContourType::ct2DEmbeddedPileRowM_EnvelopeMax));
  EXPECT_FALSE(IsContourTypeHiddenIn3DTables(TContourType::ctTNBond2));
}

TEST(ContourTypePredicates, FlowFamilies) {
  // The gradient shows where the two families part: it is a flow vector without being a flux,
  // while ctFlowField below is both.
  EXPECT_TRUE(IsFlowVectorContourType(TContourType::ctHydraulicGradientTot));
  EXPECT_FALSE(IsFluxContourType(TContourType::ctHydraulicGradientTot));
  EXPECT_TRUE(IsFlowVectorContourType(TContourType::ctFlowField));
  EXPECT_TRUE(IsFluxContourType(TContourType::ctFlowField));
  EXPECT_TRUE(IsThermalFluxContourType(TContourType::ctQtTot));
  EXPECT_TRUE(IsVapourFluxContourType(TContourType::ctVapourFluxTot));
  EXPECT_FALSE(IsWaterFlowContourType(TContourType::ctQtx));
}

TEST(ContourTypePredicates, QuantityKindFamiliesAndFilterableResults) {
  EXPECT_TRUE(IsStressContourType(TContourType::ctSigxxE));
  EXPECT_TRUE(IsForceContourType(TContourType::ctLinearStructureN));
  EXPECT_TRUE(IsLinearForceContourType(TContourType::ctPlaneStructureN11));
  EXPECT_TRUE(IsPlaneMomentContourType(TContourType::ctPlaneStructureM11));
  // Outside the stress family despite its name, so the true expected for it in the table below
  // cannot come from that family.
  EXPECT_FALSE(IsStressContourType(TContourType::ctRelativeShearStress));

  // Exclusions win over the quantity kinds: ctRBF is a force and ctPExcess a stress, yet both are
  // refused, the first as a rigid-body type and the second as a groundwater type.
  const std::pair<TContourType, bool> cases[] = {
      {TContourType::ctRBF, false},                 // a rigid-body force
      {TContourType::ctPExcess, false},             // a groundwater stress
      {TContourType::ctLinearStructureN, true},     // force
      {TContourType::ctSigxxE, true},               // stress
      {TContourType::ctPlaneStructureN11, true},    // linear force
      {TContourType::ctPlaneStructureM11, true},    // plane moment
      {TContourType::ctRelativeShearStress, true},  // named on its own
      {TContourType::ctLinearStructureM2, false},   // linear moment
      {TContourType::ctUx, false},
  };
  for (const auto& [ct, expected] : cases)
    EXPECT_EQ(IsFilterableResultContourType(ct), expected) << static_cast<int>(ct);
}

TEST(ContourTypePredicates, FixedLegendLimits) {
  // Minimum and Maximum are the values expected in the output argument after the call, also when
  // there is no limit; they are then 0.
  struct Case {
    int Ordinal;
    bool HasMinimum;
    double Minimum;
    bool HasMaximum;
    double Maximum;
  };
  const Case cases[] = {
      {247, true, 1, false, 0},   {316, true, -1, true, 1},  {314, true, 0, false, 0}, {222, true, -90, true, 90},
      {237, true, -90, true, 90}, {189, true, 0, true, 100}, {78, true, 0, true, 1},   {466, true, 0, true, 100},
      {7, true, 0, false, 0},     {648, true, 0, false, 0},  {313, true, 0, true, 1},  {4, false, 0, false, 0},
      {200, false, 0, false, 0},  {900, false, 0, false, 0},
  };
  for (const auto& c : cases) {
    // Starts at a value no case expects, which proves that the function writes its output even
    // when it returns false. A minimum of 0 (ordinal 7) and no minimum at all (ordinal 4) both
    // leave 0, so only the return value tells them apart.
    double value = 42;
    EXPECT_EQ(GetContourTypeFixedMinimum(CT(c.Ordinal), value), c.HasMinimum) << c.Ordinal;
    EXPECT_EQ(value, c.Minimum) << c.Ordinal;
    // Set again because the first call has overwritten it; otherwise a maximum left unwritten
    // could pass on the old result.
    value = 42;
    EXPECT_EQ(GetContourTypeFixedMaximum(CT(c.Ordinal), value), c.HasMaximum) << c.Ordinal;
    EXPECT_EQ(value, c.Maximum) << c.Ordinal;
  }
}

TEST(ContourTypePredicates, ExtremeValueColumns) {
  // Each start opens a block of seven consecutive ordinals, and the column is the offset within
  // it: 408 + 3 = 411 gives column 3. The blocks at 359, 366 and 373 adjoin and end at 379; those
  // at 401, 408 and 415 end at 421.
  for (const int first : {359, 366, 373, 401, 408, 415})
    for (int column = 0; column <= 6; ++column)
      EXPECT_EQ(ExtremeContourTypeColumn(CT(first + column)), column) << first + column;
  EXPECT_EQ(ExtremeContourTypeColumn(TContourType::ctUtotMax), 6);
  // Two runs of three ordinals outside those blocks answer 255, which callers must tell apart from
  // the 254 below.
  for (const int i : {389, 390, 391, 429, 430, 431}) EXPECT_EQ(ExtremeContourTypeColumn(CT(i)), 255) << i;
  // Ordinals just outside the blocks and runs, such as 358, 380, 392, 422 and 432, answer 254, and
  // so does 900, which is beyond the enum's used ordinals.
  for (const int i : {0, 200, 358, 380, 386, 392, 422, 428, 432, 900})
    EXPECT_EQ(ExtremeContourTypeColumn(CT(i)), 254) << i;
}

}  // namespace contour_type_predicates_test
