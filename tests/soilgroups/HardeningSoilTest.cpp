// Hardening Soil and HS small: the stored stiffness parameters, their
// defaults, their bounds and what is published.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/SoilMaterialsX.h"

namespace qvx {
namespace {

using T = TMaterialXTools;

double Stored(TQvxMaterialX* AMaterial, const char* AName) { return T::GetInternalPropertyValueFrom(AMaterial, AName); }

// eMinDirect has no default: it starts at its lower bound.
TEST(HardeningSoilStored, ANewMaterialHoldsTheDefaults) {
  test::ScopedSoilMaterialsX soils;
  for (const TMXSoil_MaterialModel model : {mxsmmHardeningSoil, mxsmmHardeningSoilSmall}) {
    SCOPED_TRACE(SoilMaterialModelToText(model));
    QvxPtr<TQvxMaterialX> soil = test::MakeSoilMaterialX(model);
    EXPECT_EQ(T::GetInternalEnumValueFrom<TMXSoil_IntrinsicsRelatedMethod>(soil.get(), "ModulusMethod"),
              mxsirmStandard);
    const struct {
      const char* Name;
      double Value;
    } defaults[] = {{"PowerMDirect", 0.5}, {"HSPRef", 100000.0}, {"HSNuUr", 0.2},      {"HSK0ncDirect", 1.0},
                    {"RfDirect", 0.9},     {"HSCcDirect", 1.0},  {"HSCsDirect", 1.0},  {"DeltaInterDirect", 0.0},
                    {"eMaxDirect", 999.0}, {"E50RefDirect", 0},  {"EoedRefDirect", 0}, {"EurRefDirect", 0},
                    {"eMinDirect", 1e-9}};
    for (const auto& d : defaults) EXPECT_EQ(Stored(soil.get(), d.Name), d.Value) << d.Name;
    EXPECT_TRUE(T::GetInternalBooleanValueFrom(soil.get(), "HSUseDefault"));
    EXPECT_FALSE(T::GetInternalBooleanValueFrom(soil.get(), "DilatancyCutOff"));
  }
  // Other models have none of them.
  QvxPtr<TQvxMaterialX> sand = test::MakeSoilMaterialX(mxsmmMohrCoulomb);
  EXPECT_EQ(T::GetInternalPropertyFrom(sand.get(), "HSPRef"), nullptr);
}

TEST(HardeningSoilStored, WritesAreKeptWithinTheBounds) {
  test::ScopedSoilMaterialsX soils;
  QvxPtr<TQvxMaterialX> soil = test::MakeSoilMaterialX(mxsmmHardeningSoil);
  const struct {
    const char* Name;
    double Written;
    double Stored;
  } cases[] = {{"HSNuUr", 0.6, 0.499},        {"PowerMDirect", 1.5, 1.0},    {"RfDirect", 1.5, 1.0},
               {"HSK0ncDirect", 1.5, 1.0},    {"eMinDirect", 0.0, 1e-9},     {"eMaxDirect", 0.0, 1e-9},
               {"DeltaInterDirect", -5, 0.0}, {"E50RefDirect", 40000, 40000}};
  for (const auto& c : cases) {
    T::SetInternalPropertyValueFrom(soil.get(), c.Name, c.Written);
    EXPECT_EQ(Stored(soil.get(), c.Name), c.Stored) << c.Name;
  }
}

TEST(HardeningSoilStored, TheMethodAndNuUrAreNotPublishedAndTheCollectionsFollowTheOrganizer) {
  test::ScopedSoilMaterialsX soils;
  QvxPtr<TQvxMaterialX> soil = test::MakeSoilMaterialX(mxsmmHardeningSoil);
  for (const char* name : {"ModulusMethod", "HSNuUr"}) {
    TQvxIntrinsicProperty* property = T::GetInternalPropertyFrom(soil.get(), name);
    ASSERT_NE(property, nullptr) << name;
    EXPECT_FALSE(property->IsPublished()) << name;
  }
  // The collection of each stored parameter is named by its category.
  const struct {
    const char* Name;
    const char* Category;
  } placed[] = {{"E50RefDirect", "Stiffness"},
                {"PowerMDirect", "StressDependency"},
                {"HSCsDirect", "Alternatives"},
                {"RfDirect", "Miscellaneous"},
                {"DeltaInterDirect", "InterfacesThickness"},
                {"DilatancyCutOff", "DilatancyCutoff"}};
  for (const auto& p : placed) {
    TQvxIntrinsicProperty* property = T::GetInternalPropertyFrom(soil.get(), p.Name);
    ASSERT_NE(property, nullptr) << p.Name;
    auto* owner = dynamic_cast<TMXPropertyCollection*>(property->Owner());
    ASSERT_NE(owner, nullptr) << p.Name;
    EXPECT_EQ(owner->CollectionClassType().GetPropertyCollectionName(), p.Category) << p.Name;
  }
}

}  // namespace
}  // namespace qvx
