// The start's registration of every root and parameter group: which material
// models and types it enables in 2D and 3D, that every kind of material can
// then be made, and what the legacy-materials switch leaves out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/HiddenSettings.h"
#include "objects/QvxBaseClasses.h"
#include "materials/structural/converters/SoilMX_ConverterPolicyGroups.h"
#include "tests/support/MaterialXBindingFixtures.h"
#include "tests/support/MaterialXRegistration.h"
#include "tests/support/MessageOf.h"

namespace qvx {
namespace {

using TS = TMaterialXRegisters_Structural;

// The structural material classes that the tests below loop over; soils are handled apart. The
// list is built on the first call and then shared. It holds the addresses of the static class
// objects, which is why a class can be recognised by comparing pointers.
const std::vector<const TQvxMaterialXClass*>& StructuralClasses() {
  static const std::vector<const TQvxMaterialXClass*> classes = {
      &TQvxAnchorMaterialX::StaticClassType(),       &TQvxBeamMaterialX::StaticClassType(),
      &TQvxEmbeddedBeamMaterialX::StaticClassType(), &TQvxCableMaterialX::StaticClassType(),
      &TQvxGeogridMaterialX::StaticClassType(),      &TQvxPlateMaterialX::StaticClassType(),
      &TQvxDiscontinuityMaterialX::StaticClassType()};
  return classes;
}

// Sets the legacy-materials setting for the length of a scope. The destructor puts back the value
// found before, not simply false, so a test leaves the setting as it met it even when it returns
// early.
class LegacyMaterialsSwitch {
public:
  // The initializer list runs before the body, so FBefore gets the old value before
  // SetHiddenSetting overwrites it.
  explicit LegacyMaterialsSwitch(bool AOn) : FBefore(GetHiddenSetting(UseLegacyMaterialsSetting)) {
    SetHiddenSetting(UseLegacyMaterialsSetting, AOn);
  }
  ~LegacyMaterialsSwitch() { SetHiddenSetting(UseLegacyMaterialsSetting, FBefore); }

private:
  bool FBefore;
};

TEST(StartupRegistration, PlatesFollowAnMKappaDiagramOnlyInPlaneModels) {
  for (TMaterialXClientGeometryType client : {mxcgt2D, mxcgt3D}) {
    SCOPED_TRACE(std::string(EnumName(client)));
    // Made inside the loop, so that the registration for one dimension is gone before the next is
    // built.
    test::ScopedMaterialXRegistration registration(client);
    // The expected value itself depends on the dimension: true in 2D and false in 3D. The embedded
    // beam below has the M-kappa type in both, and the plain beam in neither.
    EXPECT_EQ(TS::IsMaterialModelEnabled(&TQvxPlateMaterialX::StaticClassType(), mxsmtElastoplasticMK),
              client == mxcgt2D);
    EXPECT_TRUE(TS::IsMaterialModelEnabled(&TQvxEmbeddedBeamMaterialX::StaticClassType(), mxsmtElastoplasticMK));
    EXPECT_TRUE(TS::IsMaterialModelEnabled(&TQvxDiscontinuityMaterialX::StaticClassType(), mxsmtMohrCoulomb));
    EXPECT_FALSE(TS::IsMaterialModelEnabled(&TQvxDiscontinuityMaterialX::StaticClassType(), mxsmtElastic));
    EXPECT_FALSE(TS::IsMaterialModelEnabled(&TQvxBeamMaterialX::StaticClassType(), mxsmtElastoplasticMK));
  }
}

TEST(StartupRegistration, SoilModelsWithARootAreEnabledAndThePlaceholdersAreNot) {
  test::ScopedMaterialXRegistration registration(mxcgt3D);
  for (int model = 0; model <= 100; ++model) {
    // Models 0 to 15 and model 100 have a root. The numbers from 16 to 99 are placeholders and
    // must be refused, so 15 is enabled, 16 is not, and 100 is again.
    const bool placeholder = model >= 16 && model <= 99;
    EXPECT_EQ(TMaterialXRegisters_Soil::IsSoilMaterialModelEnabled(static_cast<TMXSoil_MaterialModel>(model)),
              !placeholder)
        << model;
  }
}

TEST(StartupRegistration, EveryEnabledKindOfMaterialCanBeMadeInBothDimensions) {
  for (TMaterialXClientGeometryType client : {mxcgt2D, mxcgt3D}) {
    SCOPED_TRACE(std::string(EnumName(client)));
    test::ScopedMaterialXRegistration registration(client);
    // The manager is given the address of this register, so the register is declared first and
    // destroyed last.
    TUniqueIDRegister ids;
    TQvxObjectManager manager(&ids);
    for (const test::TMixedMaterialXKind& kind : test::MixedMaterialXKinds())
      EXPECT_NO_THROW(test::MakeMixedMaterialX(kind, &manager, "M")) << (kind.Class ? kind.Class->ClassName() : "soil");
    // Not discontinuities: their groups declare nothing yet.
    for (const TQvxMaterialXClass* materialClass : StructuralClasses()) {
      if (materialClass == &TQvxDiscontinuityMaterialX::StaticClassType()) continue;
      // The loop takes mxsmtMohrCoulomb as the highest type. A type added after it would not be
      // tried here unless the bound is moved.
      for (int type = 0; type <= static_cast<int>(mxsmtMohrCoulomb); ++type) {
        const auto t = static_cast<TMXStructural_MaterialType>(type);
        // Not every class has every type: the M-kappa plate, for one, is skipped in 3D.
        if (!TS::IsMaterialModelEnabled(materialClass, t)) continue;
        // Declared outside the macro so that it can be used after it. It stays null if the making
        // throws, and the check below then avoids a second failure on a null material.
        QvxPtr<TQvxMaterialX> material;
        EXPECT_NO_THROW(material = test::MakeStructuralMaterialX(*materialClass, t, {}, &manager))
            << materialClass->ClassName() << " " << type;
        if (material) {
          EXPECT_NE(TMaterialXTools::GetUserPropertyFrom(material.get(), "Identification"), nullptr);
        }
      }
    }
  }
}

TEST(StartupRegistration, MixedListsTakeEveryKindInTurn) {
  test::ScopedMaterialXRegistration registration(mxcgt2D);
  TUniqueIDRegister ids;
  TQvxObjectManager manager(&ids);
  const std::size_t kinds = test::MixedMaterialXKinds().size();
  // Two more than the number of kinds, so that the sequence has to start over within the list.
  QvxPtr<TQvxMaterialXList> list = test::MakeMixedMaterialXList(kinds + 2, &manager);
  ASSERT_EQ(list->Count(), static_cast<int>(kinds + 2));
  EXPECT_EQ(list->GetMaterialX(0)->Name(), "M1");
  // Positions count from 0 and the kinds repeat after the last one, so the item at position kinds
  // is of the same class as the first. The item just before it is the last kind, a plate.
  EXPECT_EQ(list->GetMaterialX(static_cast<int>(kinds))->ClassName(), list->GetMaterialX(0)->ClassName());
  EXPECT_EQ(list->GetMaterialX(static_cast<int>(kinds) - 1)->ClassName(),
            TQvxPlateMaterialX::StaticClassType().ClassName());
}

TEST(StartupRegistration, WithTheLegacyMaterialsNothingIsRegisteredButOldCableNamesStillMap) {
  // Must come before initializeStructuralGroups(), which reads the setting while it registers.
  // Being declared first, it is also undone last, after the bindings and the framework.
  LegacyMaterialsSwitch legacy(true);
  test::ScopedMaterialXFramework framework(mxcgt2D);
  test::mxbind::ScopedMaterialXBindings bindings;
  initializeStructuralGroups();
  // No converter policy group or collection either.
  EXPECT_NE(test::MessageOf([] {
              TMaterialXConverterPolicyGroupSoil_Common::StaticClassType().EnumerateConversionRules(
                  [](const TConversionRuleProc&) {});
            }),
            "");
  EXPECT_NE(test::MessageOf([] {
              TMaterialXConverterPolicyRegistry::GetPolicyGroupCollectionClassFor(
                  &TQvxSoilMaterialX::StaticClassType(), TMaterialXSubIdentifier::Of(mxsmmMohrCoulomb));
            }),
            "");
  // The type that stands for no material model is tried too: with the legacy materials even that
  // root must be missing.
  for (const TQvxMaterialXClass* materialClass : StructuralClasses())
    for (int type = 0; type <= static_cast<int>(mxsmtMohrCoulomb); ++type)
      EXPECT_FALSE(TS::IsMaterialModelEnabled(materialClass, static_cast<TMXStructural_MaterialType>(type)))
          << materialClass->ClassName() << " " << type;
  EXPECT_FALSE(TMaterialXRegisters_Soil::IsSoilMaterialModelEnabled(mxsmmMohrCoulomb));
  for (const char* type : {"Elastic", "Elastoplastic", "NoMaterialModel"}) {
    std::string current;
    // Returns whether the old name is known and writes the current one into its second argument.
    // For example, CableBoltMX_RootAPG_Elastic becomes CableMX_RootAPG_Elastic.
    EXPECT_TRUE(TQvxClassTypeNameCompatibilityRegistry::GetCompatibleClassTypeName(
        std::string("CableBoltMX_RootAPG_") + type, current));
    EXPECT_EQ(current, std::string("CableMX_RootAPG_") + type);
  }
  // Pairs with the initialize call above and has to run while the framework and bindings still
  // exist. The checks in between are all EXPECT ones, since a failing ASSERT would return from the
  // test and skip this call.
  finalizeStructuralGroups();
}

}  // namespace
}  // namespace qvx
