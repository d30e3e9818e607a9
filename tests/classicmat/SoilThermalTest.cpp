/*
 * Checks the thermal side of a soil set: when its properties are shown, how the expansion per
 * direction and the total follow each other, and how grain diameter, surface area and the unfrozen
 * water curve come from the grain fractions. The tests fix the dimension on the shared material
 * client before they build a set, because it decides what the set shows. They then enter values
 * and read back what the set derived from them. The curve tests also record prompts, since a
 * failed curve is reported in an error box as well as by the result.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "materials/classic/MaterialClient.h"
#include "materials/classic/SoilFlow.h"
#include "materials/classic/SoilStrategies.h"
#include "objects/QvxIPEnumerations.h"
#include "tests/support/ClassicMaterials.h"
#include "tests/support/ScopedPrompts.h"

using namespace qvx;
using namespace qvx::test;

namespace soil_thermal_test {

// A kind can be held as a parameter or as a plain property, and each has its own notion of being
// shown. The parameter is asked first; a kind the set has in neither form counts as not shown.
bool published(TMatSoil& ASoil, TMatPropKind AKind) {
  if (TMatParameter* parameter = ASoil.GetParameter(AKind)) return parameter->GetVisible();
  TQvxIntrinsicProperty* property = ASoil.GetIntrinsicPropertyByEnum(AKind);
  return property && property->IsPublished();
}

// The material client is shared by the whole process, so the dimension is put back on leaving,
// also when a failed ASSERT returns early. The old value is read in the initializer list, before
// the body overwrites it.
class ScopedDimension {
public:
  explicit ScopedDimension(bool AIs3D) : FWas3D(MaterialClient()->Is3D()) { MaterialClient()->SetIs3D(AIs3D); }
  ~ScopedDimension() { MaterialClient()->SetIs3D(FWas3D); }

private:
  bool FWas3D;
};

// What the 3D check below goes through. A thermal kind that is not listed here, such as the
// expansion per direction, is not covered by it.
const std::vector<TMatPropKind> kThermalKinds = {ppThermalParameters,    ppSpecificHeatCapacity,
                                                 ppThermalConductivity,  ppDensity,
                                                 ppVapourDiffusion,      ppVapourDiffusionEnhancementFactor,
                                                 ppThermalInsulance,     ppSolidThermalExpansion,
                                                 ppUnfrozenWaterContent, ppTableUnfrozenWaterContent};

TEST(SoilThermal, PublishedIn2DOnly) {
  {
    // Lives in a block of its own, so that the 3D setting has ended before the 2D half begins.
    ScopedDimension dimension(true);
    QvxPtr<TMatSoil> soil = MakeElasticModelSet(2);
    LoadSoilValues(*soil, {{ppThermalParameters, 0.0}});
    // The number written after a failure tells which kind of the loop it was.
    for (TMatPropKind kind : kThermalKinds) EXPECT_FALSE(published(*soil, kind)) << static_cast<int>(kind);
    EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppThermalParameters), 0.0);
    EXPECT_FALSE(soil->GetParameter(ppDensity)->GetEditable());
  }
  ScopedDimension dimension(false);
  QvxPtr<TMatSoil> soil = MakeElasticModelSet(2);
  // The same 0 that stayed 0 in 3D comes out as 1 in 2D.
  LoadSoilValues(*soil, {{ppThermalParameters, 0.0}});
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppThermalParameters), 1.0);
  for (TMatPropKind kind : {ppDensity, ppThermalConductivity, ppUnfrozenWaterContent})
    EXPECT_TRUE(published(*soil, kind)) << static_cast<int>(kind);
  // The grain diameter is never shown; the surface area with the grain-size option only, read-only.
  EXPECT_FALSE(published(*soil, ppDg));
  EXPECT_FALSE(published(*soil, ppSSA));
  ChooseSoilFlowValue(*soil, ppUnfrozenWaterContent, static_cast<int>(uwcFromGrainSizeDistribution));
  EXPECT_TRUE(published(*soil, ppSSA));
  EXPECT_FALSE(soil->GetParameter(ppSSA)->GetEditable());
  EXPECT_FALSE(published(*soil, ppDg));
}

TEST(SoilThermal, VolumetricExpansionSplitsTheTotal) {
  ScopedDimension dimension(false);
  QvxPtr<TMatSoil> soil = MakeElasticModelSet(2);
  // Three different values, so that the even split further down cannot be mistaken for the values
  // entered.
  LoadSoilValues(
      *soil, {{ppSolidThermalExpansionX, 1e-5}, {ppSolidThermalExpansionY, 2e-5}, {ppSolidThermalExpansionZ, 3e-5}});
  EXPECT_TRUE(published(*soil, ppSolidThermalExpansionX));
  EXPECT_FALSE(published(*soil, ppSolidThermalExpansionTotal));
  // The total becomes 1e-5 + 2e-5 + 3e-5 = 6e-5 and each direction a third of it, 2e-5, which
  // replaces what was entered. The total is then shown in place of the directions.
  ChooseSoilFlowValue(*soil, ppSolidThermalExpansion, static_cast<int>(steVolumetric));
  EXPECT_NEAR(soil->GetParameterValue(ppSolidThermalExpansionTotal), 6e-5, 1e-18);
  for (TMatPropKind kind : {ppSolidThermalExpansionX, ppSolidThermalExpansionY, ppSolidThermalExpansionZ})
    EXPECT_NEAR(soil->GetParameterValue(kind), 2e-5, 1e-18);
  EXPECT_TRUE(published(*soil, ppSolidThermalExpansionTotal));
  EXPECT_FALSE(published(*soil, ppSolidThermalExpansionX));
  // The split also follows a total entered later: 9e-5 / 3 = 3e-5.
  soil->SetParameterValue(ppSolidThermalExpansionTotal, 9e-5);
  for (TMatPropKind kind : {ppSolidThermalExpansionX, ppSolidThermalExpansionY, ppSolidThermalExpansionZ})
    EXPECT_NEAR(soil->GetParameterValue(kind), 3e-5, 1e-18);
}

TEST(SoilThermal, SurfaceAreaAndCurveFromTheFractions) {
  ScopedDimension dimension(false);
  QvxPtr<TMatSoil> soil = MakeFlowSoilSet(fdsStandard, static_cast<int>(fstCoarse));
  soil->SetParameterValue(ppEinit, 0.5);
  soil->SetParameterValue(ppDensity, 2650.0);
  // One entry for each point asked for: temperature first, unfrozen water content second.
  std::array<TVector2d, 12> curve{};
  ScopedPrompts prompts;
  ASSERT_TRUE(soil->InitializeSSA(12, curve));
  EXPECT_NEAR(soil->GetParameterValue(ppDg), 0.3178, 1e-4);
  EXPECT_NEAR(soil->GetParameterValue(ppSSA), 10.98, 5e-3);
  // The curve starts with all water unfrozen, a content of 1.
  EXPECT_EQ(curve[0][1], 1.0);
  // No unit system: kelvin.
  EXPECT_NEAR(curve[11][0], 240.16, 1e-9);
  EXPECT_TRUE(prompts.Service().Requests().empty());
  // A grain diameter entered gives its surface area.
  soil->SetParameterValue(ppDg, 0.3178);
  // The diameter is entered rounded to four digits, so the area is compared within the same
  // tolerance as before.
  EXPECT_NEAR(soil->GetParameterValue(ppSSA), 10.98, 5e-3);
}

TEST(SoilThermal, CurveFailuresShowOneErrorBox) {
  ScopedDimension dimension(false);
  QvxPtr<TMatSoil> soil = MakeFlowSoilSet(fdsStandard, static_cast<int>(fstCoarse));
  soil->SetParameterValue(ppEinit, 0.5);
  ScopedPrompts prompts;
  std::array<TVector2d, 3> curve{};
  // The -1 marks entries that were not written; neither a temperature in kelvin nor a water
  // content can be negative.
  curve.fill({-1, -1});
  EXPECT_FALSE(soil->InitializeSSA(2, curve));
  // A failed call leaves the curve as it was.
  EXPECT_EQ(curve[0][0], -1.0);
  ASSERT_EQ(prompts.Service().Requests().size(), 1u);
  EXPECT_EQ(prompts.Service().Requests()[0].Text, "Could not generate unfrozen water content curve");
  EXPECT_EQ(prompts.Service().Requests()[0].Caption, "Error");
  // A single point still succeeds where two fail: it is the start of the curve with its content of
  // 1, and the entries after it keep their mark.
  EXPECT_TRUE(soil->InitializeSSA(1, curve));
  EXPECT_EQ(curve[0][1], 1.0);
  EXPECT_EQ(curve[1][0], -1.0);
  // A curve without room for the points asked for.
  EXPECT_FALSE(soil->InitializeSSA(12, curve));
  // Twelve points do not fit into three entries, so the call is refused. The success in between
  // showed no box, hence 1 + 0 + 1 = 2.
  EXPECT_EQ(prompts.Service().Requests().size(), 2u);
}

}  // namespace soil_thermal_test
