// The interfaces assigned to soils: their strength reduction, how their
// stiffness is obtained, and their groundwater and contact parameters.
#include <gtest/gtest.h>

#include <string>

#include "objects/QvxIPEnumerations.h"
#include "tests/support/SoilMaterialsX.h"

namespace qvx {
namespace {

using test::MakeSoilMaterialX;
using T = TMaterialXTools;

// Kept apart from the fixture below, so that a plain TEST can create one per client geometry
// inside a loop. Manager takes the address of Ids, so Ids has to stay declared before it.
struct InterfaceSoils {
  TUniqueIDRegister Ids;
  TQvxObjectManager Manager{&Ids};

  QvxPtr<TQvxMaterialX> Soil(TMXSoil_MaterialModel AModel = mxsmmMohrCoulomb) {
    return MakeSoilMaterialX(AModel, {}, &Manager);
  }
  // Selects through the user property, as a user's choice would, so the rules that hang on it are
  // applied. AName has to name an enumeration property, since the result of the cast is used
  // directly.
  template <class E>
  static void Select(TQvxMaterialX* ASoil, const std::string& AName, E AValue) {
    dynamic_cast<TIPEnumeration*>(T::GetUserPropertyFrom(ASoil, AName))->SetIntValue(static_cast<std::int32_t>(AValue));
  }
  static bool Visible(TQvxMaterialX* ASoil, const char* AName) {
    return T::GetUserPropertyFrom(ASoil, AName)->IsPublished();
  }
  // Shown is the factor in effect under the present method, Stored the typed one behind it; the
  // tests rely on the two being able to differ.
  static double Shown(TQvxMaterialX* ASoil, const char* AName) { return T::GetUserPropertyValueFrom(ASoil, AName); }
  static double Stored(TQvxMaterialX* ASoil, const char* AName) {
    return T::GetInternalPropertyValueFrom(ASoil, AName);
  }
};

// Bases are constructed before members and destroyed after them, so Manager outlives Soils here.
struct InterfacesTest : testing::Test, InterfaceSoils {
  test::ScopedSoilMaterialsX Soils;
};

TEST_F(InterfacesTest, RigidInterfacesHaveFullStrengthAndManualOnesTheTypedFactors) {
  QvxPtr<TQvxMaterialX> sand = Soil();
  // The typed factors are stored first, as 0.6 and 0.4, to show that rigid interfaces ignore them:
  // both shown factors stay 1.
  T::SetInternalPropertyValueFrom(sand.get(), "Rinter_direct", 0.6);
  T::SetInternalPropertyValueFrom(sand.get(), "RInterResidualDirect", 0.4);
  EXPECT_EQ(Shown(sand.get(), "Rinter"), 1.0);
  EXPECT_EQ(Shown(sand.get(), "RinterResidual"), 1.0);
  EXPECT_TRUE(T::GetUserPropertyFrom(sand.get(), "Rinter")->ReadOnly());
  // A write within 0.001 of the shown factor stores nothing; another is stored even while rigid.
  T::SetUserPropertyValueFrom(sand.get(), "Rinter", 0.9995);
  // 0.9995 is 0.0005 away from the shown 1.0, so the write counts as no change. The comparison is
  // with the shown factor, not with the stored 0.6.
  EXPECT_EQ(Stored(sand.get(), "Rinter_direct"), 0.6);
  T::SetUserPropertyValueFrom(sand.get(), "Rinter", 0.7);
  // 0.7 is 0.3 away from the shown 1.0 and is stored, although the shown factor stays 1 until the
  // method turns manual.
  EXPECT_EQ(Stored(sand.get(), "Rinter_direct"), 0.7);
  EXPECT_EQ(Shown(sand.get(), "Rinter"), 1.0);
  // Manual: the residual factor is R_inter and hidden.
  Select(sand.get(), "InterfaceStrengthDetermination", mxsismManual);
  EXPECT_EQ(Shown(sand.get(), "Rinter"), 0.7);
  // The stored residual factor is still 0.4; this method passes over it and repeats R_inter.
  EXPECT_EQ(Shown(sand.get(), "RinterResidual"), 0.7);
  EXPECT_FALSE(T::GetUserPropertyFrom(sand.get(), "Rinter")->ReadOnly());
  EXPECT_FALSE(Visible(sand.get(), "RinterResidual"));
  // With residual strength: its own factor, shown.
  Select(sand.get(), "InterfaceStrengthDetermination", mxsismManualWithResidualStrength);
  // The 0.4 stored at the start comes back, so going through the other methods did not overwrite
  // it.
  EXPECT_EQ(Shown(sand.get(), "RinterResidual"), 0.4);
  EXPECT_TRUE(Visible(sand.get(), "RinterResidual"));
  T::SetUserPropertyValueFrom(sand.get(), "RinterResidual", 0.3);
  EXPECT_EQ(Stored(sand.get(), "RInterResidualDirect"), 0.3);
}

TEST_F(InterfacesTest, StiffnessMethodsOfferedByModelAndTheirValuesShownByMethod) {
  QvxPtr<TQvxMaterialX> sand = Soil();
  auto* method = dynamic_cast<TIPEnumeration*>(T::GetUserPropertyFrom(sand.get(), "InterfaceStiffnessDetermination"));
  ASSERT_NE(method, nullptr);
  // Derived is the default, and the normal and shear stiffness stay hidden until the direct method
  // is selected.
  EXPECT_EQ(method->GetIntValue(), static_cast<std::int32_t>(mxsistDerived));
  for (const char* name : {"knInter", "ksInter"}) EXPECT_FALSE(Visible(sand.get(), name)) << name;
  Select(sand.get(), "InterfaceStiffnessDetermination", mxsistDirect);
  for (const char* name : {"knInter", "ksInter"}) EXPECT_TRUE(Visible(sand.get(), name)) << name;
  // The hydraulic resistance (one day) only for a semi-permeable interface.
  EXPECT_EQ(Shown(sand.get(), "HydraulicResistance"), 86400.0);
  EXPECT_FALSE(Visible(sand.get(), "HydraulicResistance"));
  // The rule is tried in both directions, since the value has to hide again when the interface
  // becomes fully permeable and not just appear once.
  Select(sand.get(), "CrossPermeability", mxsicpSemiPermeable);
  EXPECT_TRUE(Visible(sand.get(), "HydraulicResistance"));
  Select(sand.get(), "CrossPermeability", mxsicpFullyPermeable);
  EXPECT_FALSE(Visible(sand.get(), "HydraulicResistance"));
  // The contact parameters are hidden for this Mohr-Coulomb soil even with the direct stiffness
  // method, while gap closure is on by default.
  for (const char* name : {"CContact", "phiContact", "psiContact"}) EXPECT_FALSE(Visible(sand.get(), name)) << name;
  EXPECT_TRUE(T::GetUserBooleanValueFrom(sand.get(), "GapClosure"));
  // A user-defined model offers "From Eoed" and "Direct": the default is not offered and becomes "From Eoed".
  QvxPtr<TQvxMaterialX> user = Soil(mxsmmUserDefined);
  // The user-defined soil offers other methods, so its enumeration is fetched anew from that soil.
  auto* userMethod =
      dynamic_cast<TIPEnumeration*>(T::GetUserPropertyFrom(user.get(), "InterfaceStiffnessDetermination"));
  ASSERT_NE(userMethod, nullptr);
  EXPECT_EQ(userMethod->GetIntValue(), static_cast<std::int32_t>(mxsistFromEoed));
}

TEST(InterfacesGeometry, PlaneModelsShowOneDrainageConductivityAndSpatialOnesTwo) {
  for (TMaterialXClientGeometryType client : {mxcgt2D, mxcgt3D}) {
    SCOPED_TRACE(std::string(EnumName(client)));
    // The client geometry has to be in place before the soil is made, and each pass ends its scope
    // before the next one sets another geometry.
    test::ScopedSoilMaterialsX soils(client);
    InterfaceSoils s;
    QvxPtr<TQvxMaterialX> sand = s.Soil();
    const bool plane = client == mxcgt2D;
    EXPECT_EQ(s.Visible(sand.get(), "DrainageConductivity"), plane);
    EXPECT_EQ(s.Visible(sand.get(), "DrainageConductivity1"), !plane);
    EXPECT_EQ(s.Visible(sand.get(), "DrainageConductivity2"), !plane);
    // The single name of plane models writes the first of the two stored conductivities and leaves
    // the second at 0. This is checked for the spatial client too, where the name is hidden but
    // can still be written.
    T::SetUserPropertyValueFrom(sand.get(), "DrainageConductivity", 2.5);
    EXPECT_EQ(s.Stored(sand.get(), "DrainageConductivity1"), 2.5);
    EXPECT_EQ(s.Stored(sand.get(), "DrainageConductivity2"), 0.0);
  }
}

}  // namespace
}  // namespace qvx
