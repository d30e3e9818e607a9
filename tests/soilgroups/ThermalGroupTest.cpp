// A soil's thermal parameters: defaults, the volumetric expansion coefficient,
// the specific surface area of its grains, and what a plane or 3D model shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "materials/framework/core/MaterialXIPConfigurator.h"
#include "objects/QvxAdvancedTables.h"
#include "objects/QvxIPEnumerations.h"
#include "tests/matframework/ReferenceTable.h"
#include "tests/support/SoilMaterialsX.h"

namespace qvx {
namespace thermal_group_test {

using T = TMaterialXTools;

// Names that ShownOf looks up on a soil. A property missing from this list goes unnoticed by the
// set comparisons below, and each name has to resolve on the soil, because the looked-up pointer
// is used without a check.
const char* const kThermal[] = {"ThCs",
                                "ThLambdaS",
                                "ThermalExpansionType",
                                "ThAlphaSV",
                                "ThAlphaSX",
                                "ThAlphaSY",
                                "ThAlphaSZ",
                                "Dv",
                                "fTv",
                                "PhaseChange",
                                "UnfrozenWaterSaturationMethod",
                                "UnfrozenWaterSaturationTable",
                                "SpecificSurfaceArea",
                                "Rthermal"};

// Returns the listed names whose property is published. The std::set orders them, so expected sets
// can be written in any order.
std::set<std::string> ShownOf(TQvxMaterialX* ASoil) {
  // The update has to come before the reads: the tests change values and then call this directly,
  // relying on it to bring the published flags in line with them.
  TMaterialXIPConfigurator::UpdateMaterialXIPConfigurations(ASoil);
  std::set<std::string> shown;
  for (const char* name : kThermal)
    if (T::GetUserPropertyFrom(ASoil, name)->IsPublished()) shown.insert(name);
  return shown;
}

TEST(ThermalGroup, ANewSoilExpandsIsotropicallyWithoutUnfrozenWaterAndSumsItsCoefficients) {
  test::ScopedSoilMaterialsX soils(mxcgt2D);
  QvxPtr<TQvxMaterialX> soil = test::MakeSoilMaterialX(mxsmmMohrCoulomb);
  EXPECT_EQ(T::GetInternalEnumValueFrom<TMXSoil_ExpansionType>(soil.get(), "ThermalExpansionType"), mxsetIsotropic);
  EXPECT_EQ(
      T::GetInternalEnumValueFrom<TMXSoil_UnfrozenWaterContentMethod>(soil.get(), "UnfrozenWaterSaturationMethod"),
      mxsuwcmNone);
  // The cast gives null when the property is absent or is no table of doubles; the assertion then
  // ends the test before the table is read.
  auto* table =
      dynamic_cast<TIPAdvancedTableDoubles*>(T::GetInternalPropertyFrom(soil.get(), "UnfrozenWaterSaturationTable"));
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(TIPAdvancedTableHelper::GetTableValuesAsDoubleArray(table), (std::vector<double>{0.0, 0.0, 1.0, 1.0}));

  // One volumetric value is spread evenly over the three directions: 3e-5 gives 1e-5 each.
  T::SetUserPropertyValueFrom(soil.get(), "ThAlphaSV", 3e-5);
  for (const char* name : {"ThAlphaSX", "ThAlphaSY", "ThAlphaSZ"})
    EXPECT_DOUBLE_EQ(T::GetInternalPropertyValueFrom(soil.get(), name), 1e-5) << name;
  // The opposite direction: writing one axis makes the volumetric value the sum of all three, here
  // 1e-5 + 1e-5 + 4e-5 = 6e-5.
  T::SetUserPropertyValueFrom(soil.get(), "ThAlphaSZ", 4e-5);
  EXPECT_DOUBLE_EQ(T::GetUserPropertyValueFrom(soil.get(), "ThAlphaSV"), 6e-5);
}

TEST(ThermalGroup, TheSpecificSurfaceAreaIsThatOfTheGrainFractions) {
  test::ScopedSoilMaterialsX soils;
  QvxPtr<TQvxMaterialX> soil = test::MakeGroundwaterSoilX(test::GroundwaterSoilX(mxsgctStandard));
  // Each reference row holds clay in column 0, silt in column 1 and the expected area in column 3.
  // The same soil serves all rows, so the area is read only once both fractions are overwritten;
  // before that it would mix two rows. The tolerance is relative, a billionth of the expected
  // area.
  for (const std::vector<double>& row : test::ReferenceRows("specific_surface_area")) {
    SCOPED_TRACE(row[0]);
    T::SetUserPropertyValueFrom(soil.get(), "ClayFraction", row[0]);
    T::SetUserPropertyValueFrom(soil.get(), "SiltFraction", row[1]);
    EXPECT_NEAR(T::GetUserPropertyValueFrom(soil.get(), "SpecificSurfaceArea"), row[3], 1e-9 * row[3]);
  }
  // From the soil classes: USDA Sand (4, 4, 92) and Standard Coarse (10, 13, 77).
  QvxPtr<TQvxMaterialX> sand = test::MakeGroundwaterSoilX(test::GroundwaterSoilX(mxsgctUSDA));
  QvxPtr<TQvxMaterialX> coarse = test::MakeGroundwaterSoilX(test::GroundwaterSoilX(mxsgctStandard));
  EXPECT_NEAR(T::GetUserPropertyValueFrom(sand.get(), "SpecificSurfaceArea"), 5.5847, 1e-4);
  EXPECT_NEAR(T::GetUserPropertyValueFrom(coarse.get(), "SpecificSurfaceArea"), 10.976, 1e-3);
  EXPECT_TRUE(T::GetUserPropertyFrom(coarse.get(), "SpecificSurfaceArea")->ReadOnly());
}

TEST(ThermalGroup, APlaneModelShowsWhatTheExpansionAndUnfrozenWaterChoicesNeed) {
  {
    // The inner braces end this 3D scope before the plane one below is set up. Phase change is
    // switched on to show that even then a 3D model publishes nothing of the list but Rthermal.
    test::ScopedSoilMaterialsX soils(mxcgt3D);
    QvxPtr<TQvxMaterialX> soil = test::MakeSoilMaterialX(mxsmmMohrCoulomb);
    T::SetInternalBooleanValueFrom(soil.get(), "PhaseChange", true);
    EXPECT_EQ(ShownOf(soil.get()), (std::set<std::string>{"Rthermal"}));
  }
  test::ScopedSoilMaterialsX soils(mxcgt2D);
  QvxPtr<TQvxMaterialX> soil = test::MakeGroundwaterSoilX(test::GroundwaterSoilX(mxsgctStandard));
  // What every plane case below shows, whatever the expansion type or unfrozen water method.
  const std::set<std::string> base{"ThCs", "ThLambdaS", "ThermalExpansionType", "Dv", "fTv", "PhaseChange", "Rthermal"};
  // Copies the base set on each call, so names added for one expectation don't leak into the next.
  auto with = [&base](std::initializer_list<const char*> AMore) {
    std::set<std::string> shown = base;
    for (const char* name : AMore) shown.insert(name);
    return shown;
  };
  EXPECT_EQ(ShownOf(soil.get()), with({"ThAlphaSV"}));
  // Written while the soil is still isotropic and this axis is hidden. The check after the switch
  // to anisotropic shows that the change of type keeps the value.
  T::SetInternalPropertyValueFrom(soil.get(), "ThAlphaSX", 2e-5);
  T::SetUserPropertyValueFrom(soil.get(), "ThermalExpansionType",
                              TValue::FromInteger(static_cast<std::int64_t>(mxsetAnisotropic)));
  EXPECT_EQ(ShownOf(soil.get()), with({"ThAlphaSX", "ThAlphaSY", "ThAlphaSZ"}));
  EXPECT_EQ(T::GetInternalPropertyValueFrom(soil.get(), "ThAlphaSX"), 2e-5);
  T::SetUserPropertyValueFrom(soil.get(), "PhaseChange", TValue::FromBoolean(true));
  T::SetInternalEnumValueFrom(soil.get(), "UnfrozenWaterSaturationMethod", mxsuwcmUserDefined);
  EXPECT_EQ(ShownOf(soil.get()), with({"ThAlphaSX", "ThAlphaSY", "ThAlphaSZ", "UnfrozenWaterSaturationMethod",
                                       "UnfrozenWaterSaturationTable"}));
  // Phase change stays on and only the method changes, so the surface area takes the place of the
  // table.
  T::SetInternalEnumValueFrom(soil.get(), "UnfrozenWaterSaturationMethod", mxsuwcmFromGrainSizeDistribution);
  EXPECT_EQ(ShownOf(soil.get()),
            with({"ThAlphaSX", "ThAlphaSY", "ThAlphaSZ", "UnfrozenWaterSaturationMethod", "SpecificSurfaceArea"}));
}

TEST(ThermalGroup, UnfrozenWaterMethodsDependOnPhaseChangeAndTheSoilClass) {
  test::ScopedSoilMaterialsX soils(mxcgt2D);
  test::TGroundwaterSoilX organic = test::GroundwaterSoilX(mxsgctHypres);
  organic.Standard = mxsgstOrganic;
  struct TCase {
    const char* Name;
    test::TGroundwaterSoilX Soil;
    bool PhaseChange;
    // Order matters: the first entry is the expected fallback, and the grain size method has to
    // stand last where it is offered, since the final check looks for it only there.
    std::vector<TMXSoil_UnfrozenWaterContentMethod> Offered;
  };
  const TCase cases[] = {
      {"no phase change", test::GroundwaterSoilX(mxsgctUSDA), false, {mxsuwcmNone}},
      {"Hypres organic", organic, true, {mxsuwcmUserDefined}},
      {"Staring", test::GroundwaterSoilX(mxsgctStaring), true, {mxsuwcmUserDefined}},
      {"Standard coarse",
       test::GroundwaterSoilX(mxsgctStandard),
       true,
       {mxsuwcmUserDefined, mxsuwcmFromGrainSizeDistribution}},
      {"user-defined",
       test::GroundwaterSoilX(mxsgctUserDefined),
       true,
       {mxsuwcmUserDefined, mxsuwcmFromGrainSizeDistribution}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    QvxPtr<TQvxMaterialX> soil = test::MakeGroundwaterSoilX(c.Soil);
    T::SetInternalBooleanValueFrom(soil.get(), "PhaseChange", c.PhaseChange);
    // Every case asks for the grain size method, also where it isn't offered, so that the update
    // below has something to replace.
    T::SetInternalEnumValueFrom(soil.get(), "UnfrozenWaterSaturationMethod", mxsuwcmFromGrainSizeDistribution);
    TMaterialXIPConfigurator::UpdateMaterialXIPConfigurations(soil.get());
    auto* method = dynamic_cast<TIPEnumeration*>(T::GetUserPropertyFrom(soil.get(), "UnfrozenWaterSaturationMethod"));
    // Goes through all three methods, not just the offered ones, so a method wrongly left enabled
    // fails as well.
    for (TMXSoil_UnfrozenWaterContentMethod value :
         {mxsuwcmNone, mxsuwcmUserDefined, mxsuwcmFromGrainSizeDistribution}) {
      const bool offered = std::find(c.Offered.begin(), c.Offered.end(), value) != c.Offered.end();
      EXPECT_EQ(method->IsDisabledIntValue(static_cast<std::int32_t>(value)), !offered) << EnumName(value);
    }
    // A method no longer offered moves to the first one offered.
    const auto kept =
        T::GetInternalEnumValueFrom<TMXSoil_UnfrozenWaterContentMethod>(soil.get(), "UnfrozenWaterSaturationMethod");
    // For Standard coarse the last entry is the grain size method, so the choice stays. For Hypres
    // organic it isn't, so the user-defined method is expected, and without phase change none.
    EXPECT_EQ(kept, c.Offered.back() == mxsuwcmFromGrainSizeDistribution ? mxsuwcmFromGrainSizeDistribution
                                                                         : c.Offered.front());
  }
}

}  // namespace thermal_group_test
}  // namespace qvx
