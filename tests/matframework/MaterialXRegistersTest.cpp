/*
 * Checks how registering a root parameter group switches on a soil or structural material model,
 * and how that root is found again through the shared TMaterialXRegistries. Registration goes
 * through the soil or structural register, which makes the model count as enabled and makes its
 * root findable; lookup takes a material class and the model as an integer TValue. The enabled
 * models and the registries are static state that outlives a test, so each test opens with a
 * fixture object before it registers anything. The last test runs the startup registration, first
 * with legacy materials switched on and then without, and checks what it leaves behind.
 */
#include <gtest/gtest.h>

#include "core/HiddenSettings.h"
#include "materials/framework/classes/QvxCableMaterialX.h"
#include "materials/framework/classes/QvxGeogridMaterialX.h"
#include "materials/framework/classes/QvxPlateMaterialX.h"
#include "materials/framework/classes/StructuralMaterialXSupport.h"
#include "materials/framework/core/MaterialFrameworkInit.h"
#include "materials/framework/core/MaterialXRegisters_Soil.h"
#include "materials/framework/core/MaterialXRegisters_Structural.h"
#include "materials/framework/classes/QvxSoilMaterialXPersistentPropertyCollections.h"
#include "tests/support/MaterialXFixtures.h"
#include "tests/support/ScopedToggles.h"
#include "tests/support/TestChecks.h"

namespace qvx {
namespace {

using namespace test;
using namespace test::mxfamily;
using R = TMaterialXRegistries;
using Soil = TMaterialXRegisters_Soil;
using Structural = TMaterialXRegisters_Structural;

// Empty registries and the enabled models of the program's start, before and after.
struct RegistersFixture {
  // A member is built before the constructor body and destroyed after the destructor body, so both
  // resets run while this scope is open.
  ScopedMaterialXFramework Framework;
  RegistersFixture() { reset(); }
  ~RegistersFixture() { reset(); }
  static void reset() {
    Soil::ResetEnabledSoilMaterialModels();
    Structural::ResetEnabledMaterialTypes();
  }
};

TEST(MaterialXRegisters, SoilRootsEnableTheirModelsAndAnswerOnlyTheSoilClass) {
  RegistersFixture fixture;
  // mxsmmNone counts as enabled before anything is registered, while mxsmmHardeningSoil needs a
  // root first.
  EXPECT_TRUE(Soil::IsSoilMaterialModelEnabled(mxsmmNone));
  EXPECT_FALSE(Soil::IsSoilMaterialModelEnabled(mxsmmHardeningSoil));
  Soil::RegisterSoilToList(APGClass<TTestMX_RootAPG_Diamond>(), mxsmmHardeningSoil);
  Soil::RegisterSoilToList(APGClass<TTestMX_APG_Leaf>(), mxsmmNone);
  EXPECT_TRUE(Soil::IsSoilMaterialModelEnabled(mxsmmHardeningSoil));
  EXPECT_FALSE(Soil::IsSoilMaterialModelEnabled(mxsmmFirstUnused));
  const auto* soil = &TQvxSoilMaterialX::StaticClassType();
  // The model travels as a plain integer inside a TValue, hence the cast from the enumerator.
  EXPECT_EQ(R::GetRootAPGFor(soil, TValue::FromInteger(static_cast<int>(mxsmmHardeningSoil))),
            APGClass<TTestMX_RootAPG_Diamond>());
  // The root stored under mxsmmNone is found with the integer 0, so this check also ties that
  // enumerator to 0.
  EXPECT_EQ(R::GetRootAPGFor(soil, TValue::FromInteger(0)), APGClass<TTestMX_APG_Leaf>());
  // Exactly the soil class: a descendant or another class with the same value finds nothing.
  EXPECT_EQ(MessageRaisedBy([] {
              R::GetRootAPGFor(&TQvxBeamMaterialX::StaticClassType(),
                               TValue::FromInteger(static_cast<int>(mxsmmHardeningSoil)));
            }),
            "Cannot find the registered root associated parameter group for \"TQvxBeamMaterialX\"");
  // A soil model without root ends in an error, not in another family's root.
  EXPECT_NE(MessageRaisedBy([&] { R::GetRootAPGFor(soil, TValue::FromInteger(static_cast<int>(mxsmmSoftSoil))); }),
            "(nothing raised)");
}

TEST(MaterialXRegisters, StructuralRootsArePerClassAndType) {
  RegistersFixture fixture;
  const auto* geogrid = &TQvxGeogridMaterialX::StaticClassType();
  const auto* beam = &TQvxBeamMaterialX::StaticClassType();
  EXPECT_FALSE(Structural::IsMaterialModelEnabled(geogrid, mxsmtElastic));
  Structural::RegisterMaterialToList(geogrid, APGClass<TTestMX_RootAPG_Extra>(), mxsmtViscoelastic);
  Structural::RegisterMaterialToList(beam, APGClass<TTestMX_APG_Leaf>(), mxsmtElastic);
  EXPECT_TRUE(Structural::IsMaterialModelEnabled(geogrid, mxsmtViscoelastic));
  EXPECT_FALSE(Structural::IsMaterialModelEnabled(geogrid, mxsmtElastic));
  // Enabling is per class: the viscoelastic type registered for geogrids must not show up for
  // plates, which have no registration here.
  EXPECT_FALSE(Structural::IsMaterialModelEnabled(&TQvxPlateMaterialX::StaticClassType(), mxsmtViscoelastic));
  EXPECT_EQ(R::GetRootAPGFor(geogrid, TValue::FromInteger(static_cast<int>(mxsmtViscoelastic))),
            APGClass<TTestMX_RootAPG_Extra>());
  // The beam has a root for mxsmtElastic and the geogrid one for mxsmtViscoelastic. Asking for the
  // beam with the geogrid's type must raise instead of borrowing that root.
  EXPECT_EQ(MessageRaisedBy([&] { R::GetRootAPGFor(beam, TValue::FromInteger(static_cast<int>(mxsmtViscoelastic))); }),
            "Cannot find the registered root associated parameter group for \"TQvxBeamMaterialX\"");
  // A value of another kind is no material type.
  EXPECT_NE(MessageRaisedBy([&] { R::GetRootAPGFor(beam, TValue::FromString("Elastic")); }), "(nothing raised)");
}

TEST(MaterialXRegisters, AStructuralMaterialOffersTheTypesRegisteredForItsClass) {
  RegistersFixture fixture;
  const auto* plate = &TQvxPlateMaterialX::StaticClassType();
  // mxsmtElastoplastic goes in before mxsmtNoMaterialType, yet the list expected below starts with
  // mxsmtNoMaterialType: the offered values do not follow registration order.
  Structural::RegisterMaterialToList(plate, APGClass<TTestMX_APG_Leaf>(), mxsmtElastoplastic);
  Structural::RegisterMaterialToList(plate, APGClass<TTestMX_RootAPG_Extra>(), mxsmtNoMaterialType);
  // A root registered around the structural registers does not make a type enabled.
  R::RegisterMXRootParameterGroup(MaterialAndModel(plate, static_cast<int>(mxsmtElastic)),
                                  APGClass<TTestMX_RootAPG_Diamond>());
  Structural::RegisterMaterialToList(&TQvxGeogridMaterialX::StaticClassType(), APGClass<TTestMX_RootAPG_2DOnly>(),
                                     mxsmtViscoelastic);
  QvxPtr<TQvxObject> material = plate->Create(nullptr);
  // Of the four roots registered above, two count: the elastic one went around the structural
  // register, and the viscoelastic one belongs to geogrids. The comparison is exact, so an extra
  // value or another order fails as well.
  EXPECT_EQ(TStructuralMaterialXSupport::GetAllowedMaterialTypeEnumValues(static_cast<TQvxMaterialX*>(material.get()))
                .ValidEnumValues,
            (std::vector<std::int32_t>{static_cast<std::int32_t>(mxsmtNoMaterialType),
                                       static_cast<std::int32_t>(mxsmtElastoplastic)}));
  EXPECT_FALSE(TStructuralMaterialXSupport::IsMaterialTypeEnabled(plate, mxsmtViscoelastic));
  EXPECT_TRUE(
      TStructuralMaterialXSupport::IsMaterialTypeEnabled(&TQvxGeogridMaterialX::StaticClassType(), mxsmtViscoelastic));
}

TEST(MaterialXRegisters, StartupRegistersFactoriesAndCollectionsOnceAndNothingForLegacyMaterials) {
  RegistersFixture fixture;
  {
    // The inner block ends the life of the toggles before the second start below, which has to
    // register; under the legacy setting a start leaves the soil class without factory functions.
    ScopedToggles toggles;
    SetHiddenSetting("USE_LEGACY_MATERIALS", true);
    RunMaterialXStartupRegistration(nullptr);
    QvxPtr<TQvxObject> soil = TQvxSoilMaterialX::StaticClassType().Create(nullptr);
    EXPECT_EQ(R::GetFactoryFunctionsFor(static_cast<TQvxMaterialX*>(soil.get())), nullptr);
  }
  bool groupsRan = false;
  // The callback is where the caller adds its parameter groups. It must have run by the time the
  // call returns, because the flag and the enabled model are checked right after.
  RunMaterialXStartupRegistration([&] {
    groupsRan = true;
    Soil::RegisterSoilToList(APGClass<TTestMX_APG_Leaf>(), mxsmmMohrCoulomb);
  });
  EXPECT_TRUE(groupsRan);
  EXPECT_TRUE(Soil::IsSoilMaterialModelEnabled(mxsmmMohrCoulomb));
  // The three class objects are cast to their common base to give the initializer list a single
  // element type.
  for (const TQvxMaterialXClass* materialClass :
       {static_cast<const TQvxMaterialXClass*>(&TQvxSoilMaterialX::StaticClassType()),
        static_cast<const TQvxMaterialXClass*>(&TQvxCableMaterialX::StaticClassType()),
        static_cast<const TQvxMaterialXClass*>(&TQvxPlateMaterialX::StaticClassType())}) {
    // Factory functions are looked up from a material object and not from its class, so an
    // instance is created first.
    QvxPtr<TQvxObject> material = materialClass->Create(nullptr);
    EXPECT_NE(R::GetFactoryFunctionsFor(static_cast<TQvxMaterialX*>(material.get())), nullptr)
        << materialClass->ClassName();
  }
  int soilChildren = 0;
  R::EnumerateRegisteredMXPropertySubCollections(&TMXPropertyCollection_Soil_Internal::StaticClassType(),
                                                 [&](const TMXPropertyCollectionClass*) { ++soilChildren; });
  // A lower bound and not a fixed count, so adding another soil collection does not break the
  // test.
  EXPECT_GT(soilChildren, 0);
  // Factory functions registered twice raise; collections registered twice are harmless.
  EXPECT_EQ(MessageRaisedBy([] { Soil::RegisterMaterialXFactoryFunctions(); }), "Duplicates not allowed");
  EXPECT_EQ(MessageRaisedBy([] { Structural::RegisterMaterialXFactoryFunctions(); }), "Duplicates not allowed");
  EXPECT_EQ(MessageRaisedBy([] { Structural::RegisterMXPropertyCollections(); }), "(nothing raised)");
}

}  // namespace
}  // namespace qvx
