// What increases with depth: the reference level under its 2D and 3D names,
// the increase of cohesion under its drainage names, and the small-strain
// stiffness of HS small soils.
#include <gtest/gtest.h>

#include <string>

#include "objects/IPAliases.h"
#include "objects/QvxIPEnumerations.h"
#include "tests/support/SoilMaterialsX.h"

namespace qvx {
namespace {

using test::MakeSoilMaterialX;
using T = TMaterialXTools;

bool Visible(TQvxMaterialX* ASoil, const char* AName) { return T::GetUserPropertyFrom(ASoil, AName)->IsPublished(); }

TEST(DepthDependency, EachGeometryShowsItsNameOfTheOneReferenceLevel) {
  struct TRow {
    TMaterialXClientGeometryType Client;
    bool TwoD;
  };
  for (const TRow row : {TRow{mxcgt2D, true}, TRow{mxcgt3D, false}}) {
    SCOPED_TRACE(std::string(EnumName(row.Client)));
    // Registered anew for each geometry and undone at the end of the pass, because which names are
    // published depends on the client geometry.
    test::ScopedSoilMaterialsX soils(row.Client);
    TUniqueIDRegister ids;
    // Declared after its id register and before the soil, so the soil goes first, then the
    // manager, then the ids.
    TQvxObjectManager manager(&ids);
    QvxPtr<TQvxMaterialX> sand = MakeSoilMaterialX(mxsmmMohrCoulomb, {}, &manager);
    for (const char* name : {"StiffnessYRef", "StrengthYRef"}) EXPECT_EQ(Visible(sand.get(), name), row.TwoD) << name;
    for (const char* name : {"StiffnessZRef", "StrengthZRef"}) EXPECT_EQ(Visible(sand.get(), name), !row.TwoD) << name;
    // The stored name stays hidden in both geometries; users reach it just through the four
    // others.
    EXPECT_FALSE(Visible(sand.get(), "VerticalRef"));
    // One stored level behind all four names, unclamped.
    T::SetUserPropertyValueFrom(sand.get(), row.TwoD ? "StrengthYRef" : "StrengthZRef", -5.0);
    EXPECT_EQ(T::GetInternalPropertyValueFrom(sand.get(), "VerticalRef"), -5.0);
    for (const char* name : {"StiffnessYRef", "StiffnessZRef", "StrengthYRef", "StrengthZRef"})
      EXPECT_EQ(T::GetUserPropertyValueFrom(sand.get(), name), -5.0) << name;
    // Written through the 3D stiffness name in both passes, so in 2D a hidden name is shown to
    // write the shared level too. The huge value proves that no bound cuts it.
    T::SetUserPropertyValueFrom(sand.get(), "StiffnessZRef", 1e12);
    EXPECT_EQ(T::GetUserPropertyValueFrom(sand.get(), "StrengthYRef"), 1e12);
  }
  // The four names and the drained cohesion increase are aliases of their stored names.
  test::ScopedSoilMaterialsX soils;
  QvxPtr<TQvxMaterialX> sand = MakeSoilMaterialX(mxsmmMohrCoulomb);
  // Aliases are looked up for a class, so the soil class is the context in which these names have
  // a master.
  const auto* context = &TQvxSoilMaterialX::StaticClassType();
  for (const char* name : {"StiffnessYRef", "StiffnessZRef", "StrengthYRef", "StrengthZRef"})
    EXPECT_EQ(TIPAliasRegistry::GetMasterInContext(context, name), "VerticalRef") << name;
  EXPECT_EQ(TIPAliasRegistry::GetMasterInContext(context, "CIncDrainedUndrainedA"), "cInc");
  EXPECT_EQ(TIPAliasRegistry::GetMasterInContext(context, "sUInc"), "");
}

TEST(DepthDependency, EachDrainageTypeShowsOneNameOfTheCohesionIncrease) {
  test::ScopedSoilMaterialsX soils;
  TUniqueIDRegister ids;
  TQvxObjectManager manager(&ids);
  QvxPtr<TQvxMaterialX> sand = MakeSoilMaterialX(mxsmmMohrCoulomb, {}, &manager);
  // Pairs a drainage type with the single name of the cohesion increase that it publishes.
  struct TRow {
    TMXSoil_DrainageType Drainage;
    const char* Shown;
  };
  // Drained and undrained A share one name, undrained B and C share another, and a non-porous soil
  // shows the stored name itself.
  const TRow table[] = {{mxsdtDrained, "CIncDrainedUndrainedA"},
                        {mxsdtUndrainedA, "CIncDrainedUndrainedA"},
                        {mxsdtUndrainedB, "sUInc"},
                        {mxsdtUndrainedC, "sUInc"},
                        {mxsdtNonPorous, "cInc"}};
  // One soil passes through all rows, so each switch must also hide the name that the row before
  // had shown.
  for (const TRow& row : table) {
    SCOPED_TRACE(std::string(EnumName(row.Drainage)));
    dynamic_cast<TIPEnumeration*>(T::GetUserPropertyFrom(sand.get(), "DrainageType"))
        ->SetIntValue(static_cast<std::int32_t>(row.Drainage));
    for (const char* name : {"cInc", "CIncDrainedUndrainedA", "sUInc"})
      EXPECT_EQ(Visible(sand.get(), name), std::string(name) == row.Shown) << name;
    // The result side's name is hidden for every drainage type, yet it can be read and written, as
    // the lines below do.
    EXPECT_FALSE(Visible(sand.get(), "zzzCIncOutput"));
  }
  // One stored value, negative accepted; the result side's name reads and writes it.
  T::SetUserPropertyValueFrom(sand.get(), "sUInc", -3.0);
  EXPECT_EQ(T::GetUserPropertyValueFrom(sand.get(), "zzzCIncOutput"), -3.0);
  // Writing through the hidden name must reach the store: 4.0 replaces -3.0 and shows up under
  // both the drained alias and the stored name.
  T::SetUserPropertyValueFrom(sand.get(), "zzzCIncOutput", 4.0);
  EXPECT_EQ(T::GetUserPropertyValueFrom(sand.get(), "CIncDrainedUndrainedA"), 4.0);
  EXPECT_EQ(T::GetInternalPropertyValueFrom(sand.get(), "cInc"), 4.0);
}

TEST(DepthDependency, SmallStrainStiffnessIsLimitedToItsRange) {
  test::ScopedSoilMaterialsX soils;
  QvxPtr<TQvxMaterialX> hss = MakeSoilMaterialX(mxsmmHardeningSoilSmall);
  // Values outside the range are moved to the nearest bound and not refused: 2.0 becomes 1.0 for
  // gamma07, and -1.0 becomes 0.0 for G0Ref.
  T::SetUserPropertyValueFrom(hss.get(), "gamma07", 2.0);
  T::SetUserPropertyValueFrom(hss.get(), "G0Ref", -1.0);
  EXPECT_EQ(T::GetInternalPropertyValueFrom(hss.get(), "gamma07"), 1.0);
  EXPECT_EQ(T::GetInternalPropertyValueFrom(hss.get(), "G0Ref"), 0.0);
  // A value inside the range passes unchanged, which shows that the limiting touches just what
  // lies outside.
  T::SetUserPropertyValueFrom(hss.get(), "G0Ref", 1.2e8);
  EXPECT_EQ(T::GetUserPropertyValueFrom(hss.get(), "G0Ref"), 1.2e8);
}

}  // namespace
}  // namespace qvx
