// The Mohr-Coulomb strength of soils (cohesion and friction angle under the
// name that fits the drainage type, the dilatancy angle, tension) and of
// interfaces for models without interface strength of their own.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "materials/framework/core/MaterialXInternalBuilder.h"
#include "materials/soil/SoilMX_APG_Concrete.h"
#include "materials/soil/SoilMX_APG_HoekBrown.h"
#include "materials/soil/SoilMX_APG_MCFailureCriteria.h"
#include "model/datamodel/SoilMaterialProperties.h"
#include "objects/IPAliases.h"
#include "objects/QvxIPEnumerations.h"
#include "tests/support/SoilMaterialsX.h"

namespace qvx {
namespace {

using test::MakeSoilMaterialX;
using T = TMaterialXTools;

// Under an object manager: only there is a material reconfigured after a change.
struct MohrCoulombStrengthTest : testing::Test {
  // Members are built in this order and destroyed in reverse, so the soil registrations exist
  // before the manager does and outlast it.
  test::ScopedSoilMaterialsX Soils;
  TUniqueIDRegister Ids;
  // Takes the address of Ids, so Ids has to stay declared above it.
  TQvxObjectManager Manager{&Ids};

  // The material belongs to this fixture's manager. Tests keep it in a local pointer, which lets
  // go of it before the fixture's members are destroyed.
  QvxPtr<TQvxMaterialX> Soil(TMXSoil_MaterialModel AModel = mxsmmMohrCoulomb) {
    return MakeSoilMaterialX(AModel, {}, &Manager);
  }
  // Goes through the user property, as typing would, and writes the enumeration by its integer
  // value. The name has to be an enumeration in the material, because the cast result is used at
  // once.
  static void SetDrainage(TQvxMaterialX* AMaterial, TMXSoil_DrainageType AType) {
    dynamic_cast<TIPEnumeration*>(T::GetUserPropertyFrom(AMaterial, "DrainageType"))
        ->SetIntValue(static_cast<std::int32_t>(AType));
  }
  // "Shown" means published here. A hidden property still exists and can be read and written, so
  // the name must be one the material has.
  static bool Shown(TQvxMaterialX* AMaterial, const char* AName) {
    return T::GetUserPropertyFrom(AMaterial, AName)->IsPublished();
  }
  // Independent of Shown: a property can be hidden and still editable.
  static bool Editable(TQvxMaterialX* AMaterial, const char* AName) {
    return !T::GetUserPropertyFrom(AMaterial, AName)->ReadOnly();
  }
  // Until the groups are built, the other declarer of a placed name declares it as a constant.
  static void Declare(TMXAPGClassRef AGroup, std::vector<std::string> ANames) {
    test::mxbuild::RegisterConstructors(
        AGroup, [](test::mxcons::TScriptedConstructor&) {},
        [ANames](test::mxcons::TScriptedConstructor& c) {
          for (const std::string& name : ANames)
            TQvxIntrinsicPropertyDeclarationListHelper::AddDerivedDouble(
                c.GetDeclarations(), name, {}, [](TIPDouble*) { return 0.0; }, nullptr, name);
        });
    TMaterialXInternalBuilder::ResetAssociations();
  }
};

TEST_F(MohrCoulombStrengthTest, EachDrainageTypeShowsOneNameOfTheCohesionAndOfTheFrictionAngle) {
  // One row per drainage type: the single cohesion name and the single friction name expected to
  // be shown, and whether the angles accept input.
  struct TRow {
    TMXSoil_DrainageType Drainage;
    const char* Cohesion;
    const char* Friction;
    bool AnglesEditable;
  };
  // For example, in undrained B sURef and phiU are shown, the other two names of each strength are
  // hidden, and all the angles are read-only.
  const TRow table[] = {{mxsdtDrained, "CRefDrainedUndrainedA", "PhiDrainedUndrainedA", true},
                        {mxsdtUndrainedA, "CRefDrainedUndrainedA", "PhiDrainedUndrainedA", true},
                        {mxsdtUndrainedB, "sURef", "phiU", false},
                        {mxsdtUndrainedC, "sURef", "phiU", false},
                        {mxsdtNonPorous, "cRef", "phi", true}};
  // One sand runs through all the rows, so each row also checks that the names of the previous
  // drainage type are withdrawn.
  QvxPtr<TQvxMaterialX> sand = Soil();
  for (const TRow& row : table) {
    SCOPED_TRACE(std::string(EnumName(row.Drainage)));
    SetDrainage(sand.get(), row.Drainage);
    // Exactly one of the three names may match the row. The std::string makes this a comparison of
    // text; two char pointers would be compared by address.
    for (const char* name : {"cRef", "CRefDrainedUndrainedA", "sURef"})
      EXPECT_EQ(Shown(sand.get(), name), std::string(name) == row.Cohesion) << name;
    for (const char* name : {"phi", "PhiDrainedUndrainedA", "phiU"})
      EXPECT_EQ(Shown(sand.get(), name), std::string(name) == row.Friction) << name;
    // The dilatancy angle has one shown name for all drainage types; only its editability changes.
    EXPECT_TRUE(Shown(sand.get(), "MCPsi"));
    // Hidden names are checked as well: in a drained sand phiU is expected to be editable although
    // it is not shown.
    for (const char* name : {"phi", "PhiDrainedUndrainedA", "phiU", "MCPsi"})
      EXPECT_EQ(Editable(sand.get(), name), row.AnglesEditable) << name;
    // Shown only where it cannot be edited.
    if (Shown(sand.get(), "phiU")) {
      EXPECT_FALSE(Editable(sand.get(), "phiU"));
    }
  }
}

TEST_F(MohrCoulombStrengthTest, TheFrictionAngleFollowsThePeakAngleUntilTypedAndIsZeroUndrainedBAndC) {
  QvxPtr<TQvxMaterialX> sand = Soil();
  // Only the peak angle is set, so phi has to take its 35 from there.
  T::SetUserPropertyValueFrom(sand.get(), "PeakPhi", 35.0);
  EXPECT_EQ(T::GetUserPropertyValueFrom(sand.get(), "phi"), 35.0);
  // The value shown: nothing typed.
  T::SetUserPropertyValueFrom(sand.get(), "PhiDrainedUndrainedA", 35.0);
  // Writing the 35 that is already shown does not count as typing, so the angle goes on following
  // the peak angle.
  EXPECT_EQ(T::GetInternalEnumValueFrom<TMXSoil_FromSoilIntrinsicsMethod>(sand.get(), "PhiMethod"),
            mxsfsimFromSoilIntrinsics);
  // 30 differs from the 35 shown, so this write switches the method to direct and puts the number
  // in PhiDirect.
  T::SetUserPropertyValueFrom(sand.get(), "PhiDrainedUndrainedA", 30.0);
  EXPECT_EQ(T::GetInternalEnumValueFrom<TMXSoil_FromSoilIntrinsicsMethod>(sand.get(), "PhiMethod"), mxsfsimDirect);
  // The typed name is an alias, yet the value lands in the one stored field behind phi.
  EXPECT_EQ(T::GetInternalPropertyValueFrom(sand.get(), "PhiDirect"), 30.0);
  // The sine of 30 degrees is 0.5, which shows that the angle is held in degrees. The tolerance
  // absorbs the rounding of the conversion.
  EXPECT_NEAR(T::GetUserPropertyValueFrom(sand.get(), "sinPhi"), 0.5, 1e-12);
  // The typed 30 is still in place here, so the zeros show that the drainage type overrides even a
  // typed angle.
  for (TMXSoil_DrainageType undrained : {mxsdtUndrainedB, mxsdtUndrainedC}) {
    SetDrainage(sand.get(), undrained);
    for (const char* name : {"phi", "PhiDrainedUndrainedA", "phiU", "MCPsi"})
      EXPECT_EQ(T::GetUserPropertyValueFrom(sand.get(), name), 0.0) << name;
  }
  // Undrained B and C force MCPsi to 0, so the dilatancy checks below need a drained sand again.
  SetDrainage(sand.get(), mxsdtDrained);
  // The dilatancy angle alike, with its own method.
  T::SetUserPropertyValueFrom(sand.get(), "PeakPsi", 5.0);
  EXPECT_EQ(T::GetUserPropertyValueFrom(sand.get(), "MCPsi"), 5.0);
  // Differs from the 5 that follows from PeakPsi, so it is stored as typed. A negative dilatancy
  // angle is accepted.
  T::SetUserPropertyValueFrom(sand.get(), "MCPsi", -10.0);
  EXPECT_EQ(T::GetInternalPropertyValueFrom(sand.get(), "PsiDirect"), -10.0);
  // Still direct from the 30 typed earlier: typing a dilatancy angle leaves the friction method
  // alone.
  EXPECT_EQ(T::GetInternalEnumValueFrom<TMXSoil_FromSoilIntrinsicsMethod>(sand.get(), "PhiMethod"), mxsfsimDirect);
  // Stored bounds.
  const std::tuple<const char*, double, double> clamped[] = {
      {"PhiDirect", 120.0, 90.0}, {"PsiDirect", -100.0, -90.0}, {"cRef", -1.0, 0.0}};
  // Written straight to the internal properties, so the limits belong to the stored values and not
  // just to user input: 120 becomes 90, -100 becomes -90 and a cohesion of -1 becomes 0.
  for (const auto& [name, written, stored] : clamped) {
    T::SetInternalPropertyValueFrom(sand.get(), name, written);
    EXPECT_EQ(T::GetInternalPropertyValueFrom(sand.get(), name), stored) << name;
  }
  // One cohesion under every name.
  T::SetUserPropertyValueFrom(sand.get(), "sURef", 12000.0);
  // The sand is drained here, so sURef is hidden, yet a write to it reaches the value that the
  // other names read.
  for (const char* name : {"cRef", "CRefDrainedUndrainedA", "zzzCRefOutput"})
    EXPECT_EQ(T::GetUserPropertyValueFrom(sand.get(), name), 12000.0) << name;
  // The registry is asked with the class alone, no instance: the names with the drainage type in
  // them resolve to the short master names.
  EXPECT_EQ(TIPAliasRegistry::GetMasterInContext(&TQvxSoilMaterialX::StaticClassType(), "CRefDrainedUndrainedA"),
            "cRef");
  EXPECT_EQ(TIPAliasRegistry::GetMasterInContext(&TQvxSoilMaterialX::StaticClassType(), "PhiDrainedUndrainedA"), "phi");
}

TEST_F(MohrCoulombStrengthTest, TheTensileStrengthShowsWhileTheCutOffIsOn) {
  // The Hoek-Brown group (registered) declares the two tension names too.
  QvxPtr<TQvxMaterialX> sand = Soil();
  // A new sand starts with the cut-off on and a strength of 0, so the strength is shown without
  // any setting.
  EXPECT_TRUE(T::GetInternalBooleanValueFrom(sand.get(), "TensionCutOff"));
  EXPECT_EQ(T::GetInternalPropertyValueFrom(sand.get(), "TensileStrength"), 0.0);
  auto* strength = T::GetUserPropertyFrom(sand.get(), "TensileStrength");
  ASSERT_NE(strength, nullptr);
  // With two groups declaring the name, the collection that owns the property tells which
  // declaration this sand got.
  EXPECT_EQ(dynamic_cast<TMXPropertyCollection*>(strength->Owner())->CollectionClassType().GetPropertyCollectionName(),
            "Tension");
  EXPECT_TRUE(strength->IsPublished());
  // The strength is fetched again after the switch, so the check does not rely on the earlier
  // pointer surviving a reconfiguration.
  T::SetUserBooleanValueFrom(sand.get(), "TensionCutOff", false);
  EXPECT_FALSE(T::GetUserPropertyFrom(sand.get(), "TensileStrength")->IsPublished());
}

TEST_F(MohrCoulombStrengthTest, TheHiddenPsiIsTheDilatancyAngleUnderItsSharedName) {
  // The concrete group declares "psi" too; in a sand it is the Mohr-Coulomb angle.
  QvxPtr<TQvxMaterialX> sand = Soil();
  TQvxIntrinsicProperty* psi = T::GetUserPropertyFrom(sand.get(), "psi");
  ASSERT_NE(psi, nullptr);
  // The owner tells the two declarers of "psi" apart; for a sand it has to be the shear
  // collection.
  EXPECT_EQ(dynamic_cast<TMXPropertyCollection*>(psi->Owner())->CollectionClassType().GetPropertyCollectionName(),
            "Shear");
  EXPECT_FALSE(psi->IsPublished());
  // Hidden does not mean inactive: the 4 written here appears under MCPsi and is stored in
  // PsiDirect.
  T::SetUserPropertyValueFrom(sand.get(), "psi", 4.0);
  EXPECT_EQ(T::GetUserPropertyValueFrom(sand.get(), "MCPsi"), 4.0);
  EXPECT_EQ(T::GetInternalPropertyValueFrom(sand.get(), "PsiDirect"), 4.0);
  // The hidden name is the master and the shown MCPsi is its alias.
  EXPECT_EQ(TIPAliasRegistry::GetMasterInContext(&TQvxSoilMaterialX::StaticClassType(), "MCPsi"), "psi");
}

TEST_F(MohrCoulombStrengthTest, ModelsWithoutInterfaceStrengthGroupHaveTheMohrCoulombOne) {
  for (TMXSoil_MaterialModel model : {mxsmmModifiedCamClay, mxsmmSOInviscid, mxsmmSOViscid, mxsmmUserDefined}) {
    SCOPED_TRACE(SoilMaterialModelToText(model));
    // A fresh material for each model, so no value carries over from the one before.
    QvxPtr<TQvxMaterialX> clay = Soil(model);
    for (const char* name : {"CInter", "PhiInter", "PsiInter"}) {
      TQvxIntrinsicProperty* property = T::GetUserPropertyFrom(clay.get(), name);
      ASSERT_NE(property, nullptr) << name;
      // The owner shows that the names come from the interface strength collection.
      EXPECT_EQ(
          dynamic_cast<TMXPropertyCollection*>(property->Owner())->CollectionClassType().GetPropertyCollectionName(),
          "InterfacesStrength");
    }
    // The interface friction angle has the same upper limit of 90 as the soil's: 95 is stored as
    // 90.
    T::SetUserPropertyValueFrom(clay.get(), "PhiInter", 95.0);
    EXPECT_EQ(T::GetInternalPropertyValueFrom(clay.get(), "PhiInter"), 90.0);
    // No Mohr-Coulomb strength of their own.
    EXPECT_EQ(T::GetUserPropertyFrom(clay.get(), "phi"), nullptr);
  }
}

// The result side's strength record reads a soil's cohesion and its increase
// through the names the strength groups declare for output.
TEST(MohrCoulombStrength, TheStrengthRecordCarriesTheCohesionAndItsIncrease) {
  // Declared before the soil so that the registrations are still there when the soil is released.
  test::ScopedSoilMaterialsX soils;
  QvxPtr<TQvxMaterialX> soil = test::MakeSoilMaterialX(mxsmmMohrCoulomb);
  // Cohesion and increase get different values, so a record with the two swapped would fail. Both
  // are exact in binary, which allows the exact comparisons below.
  TMaterialXTools::SetUserPropertyValueFrom(soil.get(), "cRef", 12.5);
  TMaterialXTools::SetUserPropertyValueFrom(soil.get(), "cInc", 3.0);
  TMaterialProperties record;
  FillSoilMaterialPropertiesX(soil.get(), nullptr, record);
  EXPECT_EQ(record.SoilPropCRef, 12.5);
  EXPECT_EQ(record.SoilPropCIncr, 3.0);
}

}  // namespace
}  // namespace qvx
