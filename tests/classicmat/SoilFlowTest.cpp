/*
 * Checks the free functions behind the soil flow properties directly, without building a soil set.
 * The first tests turn choices into integer codes and back, including codes that match nothing.
 * The others cover the balancing of grain fractions, the chain from fractions to grain diameter,
 * pore size parameter, permeability and specific surface area, and the unfrozen water curve that
 * takes such a surface area as input. Much of the weight lies on bad input: functions that cannot
 * give a result return an empty optional, a fallback choice or a status, and the tests fix which
 * one.
 */
#include "materials/classic/SoilFlow.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <vector>

using namespace qvx;

namespace soil_flow_test {

TEST(SoilFlowCodes, EncodeAndDecodeRoundTrip) {
  struct Case {
    TFlowChoices Choices;
    int Code;
  };
  // Setting the data set alone is enough for code 100, so this case also pins the defaults of
  // TFlowChoices: lower soil and Coarse.
  TFlowChoices hypresLowerCoarse;
  hypresLowerCoarse.DataSet = fdsHypres;
  TFlowChoices hypresTopFine;
  hypresTopFine.DataSet = fdsHypres;
  hypresTopFine.LowerUpper = ipulUpper;
  hypresTopFine.SoilType = fstFine;
  TFlowChoices staringLoam;
  staringLoam.DataSet = fdsStaring;
  staringLoam.LowerUpper = ipulUpper;
  staringLoam.StaringUpper = static_cast<TStaringUpperSoilType>(12);  // "Loam (B13)"
  staringLoam.M50 = ipM50Large;
  // The last lower Staring soil: 300 + 3 * 17 + 1 for the medium M50 class = 352.
  TFlowChoices staringLowerLast;
  staringLowerLast.DataSet = fdsStaring;
  staringLowerLast.StaringLower = static_cast<TStaringLowerSoilType>(17);
  staringLowerLast.M50 = ipM50Medium;
  TFlowChoices usdaClay;
  usdaClay.DataSet = fdsUsda;
  usdaClay.UsdaSoilType = usdastClay;
  // The data set stays at its default, Standard, whose codes are the bare soil type: 5 for
  // organic.
  TFlowChoices standardOrganic;
  standardOrganic.SoilType = fstOrganic;
  TFlowChoices userDefined;
  userDefined.DataSet = fdsUserDefined;
  const std::vector<Case> cases = {{hypresLowerCoarse, 100}, {hypresTopFine, 153}, {staringLoam, 538},
                                   {staringLowerLast, 352},  {usdaClay, 211},      {standardOrganic, 5},
                                   {userDefined, 400}};
  for (const Case& c : cases) {
    EXPECT_EQ(EncodeFlowDataModel(c.Choices), c.Code);
    TFlowChoices decoded;
    // M50 starts at a known value, so the Staring cases with medium or large pass only if decoding
    // sets it.
    decoded.M50 = ipM50Small;
    DecodeFlowDataModel(c.Code, decoded);
    // Encoding again compares just what a code can carry. A field the data set does not use, such
    // as M50 for Hypres, is not in the code and could not be compared.
    EXPECT_EQ(EncodeFlowDataModel(decoded), c.Code) << c.Code;
    EXPECT_EQ(decoded.DataSet, c.Choices.DataSet) << c.Code;
  }
  EXPECT_EQ(EncodeFlowDataModel(hypresTopFine), 153);
  TFlowChoices decoded;
  DecodeFlowDataModel(153, decoded);
  EXPECT_EQ(decoded.DataSet, fdsHypres);
  EXPECT_EQ(decoded.LowerUpper, ipulUpper);
  EXPECT_EQ(decoded.SoilType, fstFine);
  DecodeFlowDataModel(538, decoded);
  EXPECT_EQ(decoded.StaringUpper, static_cast<TStaringUpperSoilType>(12));
  EXPECT_EQ(decoded.M50, ipM50Large);
}

TEST(SoilFlowCodes, CodesOutsideTheRangesDecodeAsStandardFine) {
  // Several values sit right behind a valid range: 6 after Standard's 5, 106 after 105, 212 after
  // 211, 354 after 353, 401 after 400 and 554 after 553. The two integer limits make sure that no
  // arithmetic on the code overflows into a valid range.
  for (int code : {650, -5, 6, 106, 160, 212, 354, 401, 554, INT_MIN, INT_MAX}) {
    TFlowChoices decoded;
    // Starts from another data set, so the fallback has to write its result and cannot just leave
    // the argument alone.
    decoded.DataSet = fdsUsda;
    DecodeFlowDataModel(code, decoded);
    EXPECT_EQ(decoded.DataSet, fdsStandard) << code;
    EXPECT_EQ(decoded.SoilType, fstFine) << code;
  }
  EXPECT_EQ(NearestCode(152.6), 153);
  // A stored double may be no number or too large for an int, and converting it directly would be
  // undefined in C++. It becomes INT_MIN, which the loop above shows to decode as Standard with
  // Fine.
  EXPECT_EQ(NearestCode(std::nan("")), INT_MIN);
  EXPECT_EQ(NearestCode(1e300), INT_MIN);
}

TEST(SoilFlowCodes, HydraulicModels) {
  EXPECT_EQ(HydraulicCodeFromFlowModel(fmVanGenuchten), 1);
  EXPECT_EQ(HydraulicCodeFromFlowModel(fmApproxVanGenuchten), 2);
  EXPECT_EQ(HydraulicCodeFromUDFlowModel(udfmLinear), 2);
  EXPECT_EQ(HydraulicCodeFromUDFlowModel(udfmSpline), 5);
  EXPECT_EQ(HydraulicCodeFromUDFlowModel(udfmSaturated), 6);
  // Code 2 is Van Genuchten for Standard only; 5 and 6 the reverse.
  EXPECT_EQ(DecodeHydraulicModelForDataSet(fdsStandard, 2), fmVanGenuchten);
  EXPECT_EQ(DecodeHydraulicModelForDataSet(fdsHypres, 2), fmApproxVanGenuchten);
  EXPECT_EQ(DecodeHydraulicModelForDataSet(fdsStandard, 6), fmApproxVanGenuchten);
  EXPECT_EQ(DecodeHydraulicModelForDataSet(fdsStaring, 5), fmVanGenuchten);
  // An unknown code such as 7 falls back to Van Genuchten, as 3 does for user-defined models
  // below.
  EXPECT_EQ(DecodeHydraulicModelForDataSet(fdsUsda, 7), fmVanGenuchten);
  EXPECT_EQ(DecodeUDHydraulicModel(6), udfmSaturated);
  EXPECT_EQ(DecodeUDHydraulicModel(3), udfmVanGenuchten);
}

TEST(SoilFlowFractions, RepresentativeFractionsAndBalancing) {
  const auto coarse = RepresentativeFractions(fstCoarse);
  // Fatal, because reading an empty optional next would be undefined.
  ASSERT_TRUE(coarse.has_value());
  EXPECT_DOUBLE_EQ(coarse->Sand, 77.0);
  EXPECT_FALSE(RepresentativeFractions(fstOrganic).has_value());
  // A type outside the enumeration gets a fallback row with 10 % clay, whereas the organic soil, a
  // valid type, gets none. Callers therefore have to test the optional for organic soils.
  EXPECT_DOUBLE_EQ(RepresentativeFractions(static_cast<TFlowSoilType>(40))->Clay, 10.0);
  EXPECT_DOUBLE_EQ(RepresentativeFractions(usdastSiltyClay).Silt, 45.0);
  EXPECT_DOUBLE_EQ(RepresentativeFractions(static_cast<TUsdaSoilType>(99)).Clay, 4.0);

  // ClayEntered tells which of the two values the user typed. That one is kept, the other gives
  // way and sand takes the remainder.
  struct Case {
    bool ClayEntered;
    double Clay, Silt;
    double ExpClay, ExpSilt, ExpSand;
  };
  // Clay 65 with silt 40 exceeds 100, so silt is cut to 35. With silt entered as 70 against clay
  // 50 it is clay that drops, to 30. An entered 120 is first limited to 100.
  for (const Case& c : std::vector<Case>{{true, 100, 11, 100, 0, 0},
                                         {true, 65, 40, 65, 35, 0},
                                         {true, 20, 30, 20, 30, 50},
                                         {false, 30, 100, 0, 100, 0},
                                         {false, 50, 70, 30, 70, 0},
                                         {true, 120, 5, 100, 0, 0}}) {
    const TSoilFractions f = BalanceSoilFractions(c.ClayEntered, c.Clay, c.Silt);
    EXPECT_DOUBLE_EQ(f.Clay, c.ExpClay);
    EXPECT_DOUBLE_EQ(f.Silt, c.ExpSilt);
    EXPECT_DOUBLE_EQ(f.Sand, c.ExpSand);
  }
}

TEST(SoilFlowGrainSize, PermeabilityOfTheCoarseFractions) {
  const double dg = CalcGeometricMeanGrainDiameter(10, 13, 77);
  const double sg = CalcGeometricStdDevGrainDiameter(10, 13, 77);
  const double b = CalcPoreSizeParameter(dg, sg);
  // The first argument is a porosity, made from a void ratio of 0.5 as 0.5 / 1.5. The pore size
  // parameter comes from the two grain diameter results, so an error in either carries through to
  // the permeability.
  const auto k = CalcSaturatedPermeability(0.5 / 1.5, b, 10, 13);
  EXPECT_NEAR(dg, 0.3178, 1e-4);
  EXPECT_NEAR(sg, 9.759, 1e-3);
  EXPECT_NEAR(b, 3.725, 1e-3);
  ASSERT_TRUE(k.has_value());
  EXPECT_NEAR(*k, 3.036e-6, 1e-9);
  const auto ssa = CalcSpecificSurfaceArea(dg);
  ASSERT_TRUE(ssa.has_value());
  EXPECT_NEAR(*ssa, 10.98, 5e-3);
}

TEST(SoilFlowGrainSize, ZeroFractionsPorosityAndGrainSizeGiveNoNaN) {
  // One fraction at 100 % has no spread: sigma_g is exactly 1, never NaN.
  for (const auto& f : std::vector<std::array<double, 3>>{{100, 0, 0}, {0, 100, 0}, {0, 0, 100}, {0, 0, 0}}) {
    EXPECT_FALSE(std::isnan(CalcGeometricMeanGrainDiameter(f[0], f[1], f[2])));
    EXPECT_NEAR(CalcGeometricStdDevGrainDiameter(f[0], f[1], f[2]), 1.0, 1e-6);
  }
  // A grain size of zero gives an infinite parameter instead of a division error, and the
  // permeability function then answers with no value.
  EXPECT_EQ(CalcPoreSizeParameter(0.0, 2.0), HUGE_VAL);
  EXPECT_FALSE(CalcSaturatedPermeability(0.3, HUGE_VAL, 10, 13).has_value());
  // Zero porosity is still a valid input and yields a small positive permeability. A porosity of
  // 1, or one that is no number, yields none.
  const auto k0 = CalcSaturatedPermeability(0.0, 3.0, 0, 0);
  ASSERT_TRUE(k0.has_value());
  EXPECT_GT(*k0, 0.0);
  EXPECT_FALSE(CalcSaturatedPermeability(1.0, 3.0, 0, 0).has_value());
  EXPECT_FALSE(CalcSaturatedPermeability(std::nan(""), 3.0, 0, 0).has_value());
  EXPECT_FALSE(CalcSpecificSurfaceArea(0.0).has_value());
  EXPECT_FALSE(CalcSpecificSurfaceArea(-1.0).has_value());
}

TEST(SoilFlowUnfrozenWater, CurvePointsAndFailures) {
  // The curve function passes each temperature through this conversion. The identity keeps kelvin,
  // so the points can be checked as computed.
  const auto kelvin = [](double t) { return t; };
  std::array<TVector2d, 12> curve{};
  ASSERT_EQ(GenerateUnfrozenWaterContentCurve(2650, 10.98, 0.5, 12, curve, kelvin), TUnfrozenCurveResult::Ok);
  for (std::size_t i = 0; i < curve.size(); ++i) {
    // The points run downwards in steps of 3 from 273.16, so the twelfth lies at 273.16 - 33 =
    // 240.16.
    EXPECT_NEAR(curve[i][0], 273.16 - 3.0 * static_cast<double>(i), 1e-9);
    EXPECT_LE(curve[i][1], 1.0);
    EXPECT_GT(curve[i][1], 0.0);
  }
  EXPECT_EQ(curve[0][1], 1.0);
  // Compared with the second point, because the first is fixed at full content.
  EXPECT_LT(curve[11][1], curve[1][1]);
  // Celsius presentation.
  std::array<TVector2d, 3> celsius{};
  GenerateUnfrozenWaterContentCurve(2650, 10.98, 0.5, 3, celsius, [](double t) { return t - 273.15; });
  EXPECT_NEAR(celsius[0][0], 0.01, 1e-9);

  // N = 2 writes nothing; N = 1 only the first point.
  std::array<TVector2d, 4> marked{};
  // -1 is neither a temperature nor a content the curve can produce in kelvin, so an entry still
  // holding it was not written.
  marked.fill({-1, -1});
  EXPECT_EQ(GenerateUnfrozenWaterContentCurve(2650, 10.98, 0.5, 2, marked, kelvin), TUnfrozenCurveResult::TooFewPoints);
  EXPECT_EQ(marked[0][0], -1.0);
  EXPECT_EQ(GenerateUnfrozenWaterContentCurve(2650, 10.98, 0.5, 1, marked, kelvin), TUnfrozenCurveResult::Ok);
  EXPECT_EQ(marked[0][1], 1.0);
  EXPECT_EQ(marked[1][0], -1.0);
  // A curve shorter than N is filled to its end and no further.
  std::array<TVector2d, 5> storage{};
  storage.fill({-1, -1});
  // The span covers three of the five entries although twelve points are asked for. Entry 2 must
  // be written and entry 3, outside the span, must keep its mark.
  EXPECT_EQ(GenerateUnfrozenWaterContentCurve(2650, 10.98, 0.5, 12, std::span(storage).first(3), kelvin),
            TUnfrozenCurveResult::CurveTooShort);
  EXPECT_NE(storage[2][0], -1.0);
  EXPECT_EQ(storage[3][0], -1.0);
  // Undefined contents stop after the first point.
  for (auto [ssa, e] : std::vector<std::pair<double, double>>{{0.0, 0.5}, {10.0, 0.0}, {-1.0, 0.5}}) {
    // Marked again for each case, since the case before has overwritten the first point. That
    // point needs no surface area or void ratio, so it is written even when the rest is undefined.
    marked.fill({-1, -1});
    EXPECT_EQ(GenerateUnfrozenWaterContentCurve(2650, ssa, e, 4, marked, kelvin), TUnfrozenCurveResult::Undefined);
    EXPECT_EQ(marked[0][1], 1.0);
    EXPECT_EQ(marked[1][0], -1.0);
  }
}

}  // namespace soil_flow_test
