// The groundwater group's stored parameters (defaults, bounds, the permeability
// spline table) and the data set a material's stored selectors name.
#include <gtest/gtest.h>

#include "materials/soil/SoilMX_APG_Groundwater.h"
#include "objects/QvxAdvancedTables.h"
#include "tests/support/MessageOf.h"
#include "tests/support/SoilMaterialsX.h"

namespace qvx {
namespace groundwater_group_test {

using test::MakeSoilMaterialX;
using test::MessageOf;
using test::ScopedSoilMaterialsX;
using T = TMaterialXTools;

// The soil is read back without any write, so these numbers are what creation alone leaves behind.
// Comparisons are exact because a default is stored as given and not computed.
TEST(GroundwaterGroup, ANewSoilHoldsTheDefaultsAndTwentyTableRows) {
  ScopedSoilMaterialsX soils;
  QvxPtr<TQvxMaterialX> soil = MakeSoilMaterialX(mxsmmHardeningSoil);
  EXPECT_EQ(T::GetInternalEnumValueFrom<TMXSoil_GroundwaterFractionsMethod>(soil.get(), "GroundwaterFractionsMethod"),
            mxsgfmFromSoilClass);
  EXPECT_EQ(T::GetInternalPropertyValueFrom(soil.get(), "SaturationSaturatedDirect"), 1.0);
  EXPECT_EQ(T::GetInternalPropertyValueFrom(soil.get(), "cKDirect"), 1e15);
  EXPECT_EQ(T::GetInternalPropertyValueFrom(soil.get(), "GwPsiUnsatDirect"), 10000.0);
  EXPECT_EQ(T::GetInternalPropertyValueFrom(soil.get(), "GroundwaterPsiKDirect"), -1.06);
  EXPECT_EQ(T::GetInternalPropertyValueFrom(soil.get(), "GroundwaterPsiSDirect"), -2.37);

  // The lookup returns a general property, so the cast checks that it really is a table. The fatal
  // assertion then ends the test before a null pointer could be used.
  auto* table = dynamic_cast<TIPAdvancedTable*>(T::GetInternalPropertyFrom(soil.get(), "TablePsiPermSat"));
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->RowCount(), 20);
  // The table has a fixed size: asking for one more row is refused, and so is adding it. The count
  // is read again to show that the refused call left no partial row.
  EXPECT_FALSE(table->CanAddRows(1));
  EXPECT_FALSE(table->AddRow().HasValue());
  EXPECT_EQ(table->RowCount(), 20);
}

// Out-of-range writes are accepted and moved to the nearest bound instead of raising an error, so
// a caller has to read the value back to know what was kept.
TEST(GroundwaterGroup, StoredValuesKeepToTheirBounds) {
  ScopedSoilMaterialsX soils;
  QvxPtr<TQvxMaterialX> soil = MakeSoilMaterialX(mxsmmMohrCoulomb);
  struct TCase {
    const char* Name;
    double Written;
    double Kept;
  };
  // Saturations end at 1 and fractions at 100, so 1.5 is kept as 1 and 120 as 100, while negative
  // permeabilities become 0. The van Genuchten and psi rows come back as written, even -1e6. All
  // rows write to the same soil, one after the other.
  const TCase cases[] = {
      {"SaturationResidualDirect", -0.5, 0},
      {"SaturationResidualDirect", 1.5, 1},
      {"SaturationSaturatedDirect", 2, 1},
      {"PermHorizontalPrimaryDirect", -1e-5, 0},
      {"PermHorizontalSecondaryDirect", -1, 0},
      {"PermVerticalDirect", -1, 0},
      {"cKDirect", -3, 0},
      {"GwPsiUnsatDirect", -10, 0},
      {"ClayFraction_direct", 120, 100},
      {"SiltFraction_direct", 101, 100},
      {"GenuchtenGnDirect", -4.5, -4.5},
      {"GenuchtenGaDirect", -2, -2},
      {"GenuchtenGlDirect", -7.25, -7.25},
      {"GroundwaterPsiKDirect", 3, 3},
      {"GroundwaterPsiSDirect", -1e6, -1e6},
  };
  for (const TCase& c : cases) {
    T::SetInternalPropertyValueFrom(soil.get(), c.Name, c.Written);
    EXPECT_EQ(T::GetInternalPropertyValueFrom(soil.get(), c.Name), c.Kept) << c.Name << " written " << c.Written;
  }
}

TEST(GroundwaterGroup, TheStoredSelectorsPickTheMaterialsDataSet) {
  ScopedSoilMaterialsX soils;
  QvxPtr<TQvxMaterialX> soil = MakeSoilMaterialX(mxsmmMohrCoulomb);
  // A new soil: Standard, coarse.
  EXPECT_EQ(&SoilMX_GroundwaterDataSetOf(soil.get()),
            &TGroundwaterMaterialXRegisters::GetGroundwaterParameters(mxsgctStandard, mxsgstCoarse));
  // The selectors build up on one soil, so the order of the steps matters. Organic topsoil is
  // stored once, then only the classification changes: Standard gives 0.97 and Hypres -0.97 for
  // the same class, so the sign tells which data set was found.
  T::SetInternalEnumValueFrom(soil.get(), "GroundwaterSoilClassStandard", mxsgstOrganic);
  T::SetInternalEnumValueFrom(soil.get(), "SubsoilTopsoil", mxsstTopSoil);
  EXPECT_EQ(SoilMX_GroundwaterDataSetOf(soil.get()).Parameters().HK, 0.97);
  T::SetInternalEnumValueFrom(soil.get(), "GroundwaterClassificationType", mxsgctHypres);
  EXPECT_EQ(SoilMX_GroundwaterDataSetOf(soil.get()).Parameters().HK, -0.97);
  T::SetInternalEnumValueFrom(soil.get(), "GroundwaterClassificationType", mxsgctStaring);
  // Both Staring classes are stored at the same time and SubsoilTopsoil decides which one counts.
  // It still says topsoil from the earlier step, which gives B6; turning it to subsoil gives O14
  // without touching either class.
  T::SetInternalEnumValueFrom(soil.get(), "GroundwaterSubSoilClassStaring", mxsgstO14);
  T::SetInternalEnumValueFrom(soil.get(), "GroundwaterTopSoilClassStaring", mxsgstB6);
  EXPECT_EQ(SoilMX_GroundwaterDataSetOf(soil.get()).ExtraInformation().SoilClassName, "B6");
  T::SetInternalEnumValueFrom(soil.get(), "SubsoilTopsoil", mxsstSubSoil);
  EXPECT_EQ(SoilMX_GroundwaterDataSetOf(soil.get()).ExtraInformation().SoilClassName, "O14");
  T::SetInternalEnumValueFrom(soil.get(), "GroundwaterClassificationType", mxsgctUSDA);
  T::SetInternalEnumValueFrom(soil.get(), "GroundwaterSoilClassUSDA", mxsgstSiltLoam);
  EXPECT_EQ(SoilMX_GroundwaterDataSetOf(soil.get()).ExtraInformation().Name, "Silt loam");
  // A user-defined soil has no data set. The silt loam selector is still stored, but the lookup
  // reports an error rather than falling back to it.
  T::SetInternalEnumValueFrom(soil.get(), "GroundwaterClassificationType", mxsgctUserDefined);
  EXPECT_EQ(MessageOf([&] { SoilMX_GroundwaterDataSetOf(soil.get()); }),
            "Unable to find the groundwater data set mxsgctUserDefined");
}

}  // namespace groundwater_group_test
}  // namespace qvx
