/*
 * Checks how a material is reduced to the parameters that differ from its template, and how one
 * material's differences are found in or applied to another. The tests edit soils through
 * TMaterialXTools, call the converter and compare the recorded names as whole lists, because the
 * order of the names is part of the result. The fixture must exist before a soil is made: it
 * supplies the units and the relation that makes G depend on E and nu. The caches it clears are
 * reached through a static call, so they are cleared again when a test ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "materials/framework/commands/MaterialXValuesConverter.h"
#include "materials/framework/config/MaterialXIPDependencyEvaluator.h"
#include "objects/SystemOfUnits.h"
#include "objects/SystemOfUnitsQueryFunctionsRegistry.h"
#include "tests/support/MaterialXFixtures.h"
#include "tests/support/TestChecks.h"

namespace qvx {
namespace values_converter_test {

using namespace test;
using namespace test::mxbuild;
using C = TMaterialXValuesConverter;
using T = TMaterialXTools;
using TNames = std::vector<std::string>;

// The build family with G reading E and nu, fresh orders, and SI presentation units.
struct ConverterFixture : BuildFamilyFixture {
  // Declared before Registration, whose lambda hands out its address: members are destroyed in
  // reverse order, so the units outlive the registration that refers to them.
  TSystemOfUnits Units;
  TSystemOfUnitsQueryFunctionRegistration Registration{[this](TObject*) { return &Units; },
                                                       TSystemOfUnitsQueryFunctionRegistration::TPriority::Highest};
  // The base fixture is complete by now, so its classes and Manager can be used. Caches go first,
  // so that no dependency order worked out earlier hides the relation registered next.
  ConverterFixture() {
    TMaterialXIPDependencyEvaluator::ClearCaches();
    TMaterialXRegistries::RegisterAPGParameterGetRelation(APGClass<TBuildMX_APG_Stiffness>(), "G", {"E", "nu"});
    Manager.LockRevert();
  }
  // Pairs with the LockRevert of the constructor. The caches may hold orders that rest on the G
  // relation, so they are dropped for whichever test follows.
  ~ConverterFixture() {
    Manager.UnlockRevert();
    TMaterialXIPDependencyEvaluator::ClearCaches();
  }
};

// Keeps the list's own order and any repeats, so a comparison with a literal list checks order and
// count as well as content.
TNames NamesOf(const TMaterialXValues& AValues) {
  TNames names;
  for (int i = 0; i < AValues.ParameterValuePairList().Count(); ++i)
    names.push_back(AValues.ParameterValuePairList().Items(i).Key);
  return names;
}

TEST(MaterialXValuesConverter, AMaterialConvertsToItsChangedParametersInDependencyOrder) {
  ConverterFixture f;
  QvxPtr<TQvxMaterialX> soil = f.Soil(2);
  // The family's template shows model 0 and no name: the model comes first, as
  // every structure-changing property, and the identification in its order.
  EXPECT_EQ(NamesOf(*C::ConvertMaterial(soil.get())), (TNames{"SoilModel", "Identification"}));
  // The edits run nu, E, c while the snapshot expected below runs c, E, nu, so the order cannot
  // come from the sequence of edits.
  T::SetUserPropertyValueFrom(soil.get(), "nu", 0.25);
  T::SetUserPropertyValueFrom(soil.get(), "E", 2500.0);
  T::SetUserPropertyValueFrom(soil.get(), "c", 12.0);
  // G follows from E and nu: equal once they are applied, so not recorded.
  const std::unique_ptr<TMaterialXValues> values = C::ConvertMaterial(soil.get());
  EXPECT_EQ(NamesOf(*values), (TNames{"SoilModel", "c", "E", "nu", "Identification"}));
  EXPECT_EQ(values->MaterialClass(), &TQvxSoilMaterialX::StaticClassType());
  EXPECT_DOUBLE_EQ(values->ParameterValuePairList().GetItemByName("nu").GetValue().Value.AsDouble(), 0.25);
  // The names alone must agree with the full conversion, in content and in order.
  EXPECT_EQ(C::SnapshotNamesOf(soil.get()), NamesOf(*values));
}

TEST(MaterialXValuesConverter, DoublesCompareWithinAnAbsoluteOrARelativeTolerance) {
  ConverterFixture f;
  QvxPtr<TQvxMaterialX> first = f.Soil(2, "First");
  QvxPtr<TQvxMaterialX> second = f.Soil(2, "Second");
  // The other soil keeps c at 5. A gap of 4e-12 is a relative 8e-13 and counts as equal; the next
  // gap, 1e-10 or a relative 2e-11, does not.
  T::SetUserPropertyValueFrom(first.get(), "c", 5.0 + 4e-12);
  EXPECT_TRUE(C::HaveSameValue(first.get(), second.get(), "c"));
  T::SetUserPropertyValueFrom(first.get(), "c", 5.0 + 1e-10);
  EXPECT_FALSE(C::HaveSameValue(first.get(), second.get(), "c"));
  T::SetUserPropertyValueFrom(first.get(), "phi", 0.0);
  // Next to zero a relative test cannot help, since 5e-16 against 0 is a relative difference of 1.
  // The absolute tolerance makes these two equal.
  T::SetUserPropertyValueFrom(second.get(), "phi", 5e-16);
  EXPECT_TRUE(C::HaveSameValue(first.get(), second.get(), "phi"));
  // A name the other lacks is different.
  QvxPtr<TQvxMaterialX> elastic = f.Soil(1, "Elastic");
  EXPECT_FALSE(C::HaveSameValue(first.get(), elastic.get(), "c"));
}

TEST(MaterialXValuesConverter, TheOtherMaterialChangesOnlyWhenAllowed) {
  ConverterFixture f;
  QvxPtr<TQvxMaterialX> source = f.Soil(2, "Source");
  T::SetUserPropertyValueFrom(source.get(), "c", 12.0);
  QvxPtr<TQvxMaterialX> other = f.Soil(2, "Other");
  // With false the differences are reported and the other soil keeps its c of 5. With true the
  // same names are reported and c becomes 12, so a further call finds nothing left to report.
  EXPECT_EQ(NamesOf(*C::IntersectMaterials(source.get(), other.get(), false)), (TNames{"c", "Identification"}));
  EXPECT_DOUBLE_EQ(T::GetUserPropertyValueFrom(other.get(), "c"), 5.0);
  EXPECT_EQ(NamesOf(*C::IntersectMaterials(source.get(), other.get(), true)), (TNames{"c", "Identification"}));
  EXPECT_DOUBLE_EQ(T::GetUserPropertyValueFrom(other.get(), "c"), 12.0);
  EXPECT_EQ(NamesOf(*C::IntersectMaterials(source.get(), other.get(), true)), TNames{});
  // Another root: the copy takes the order-defining material's root first.
  QvxPtr<TQvxMaterialX> elastic = f.Soil(1, "Elastic");
  EXPECT_EQ(NamesOf(*C::IntersectMaterials(source.get(), elastic.get(), false)),
            (TNames{"SoilModel", "c", "Identification"}));
  // The root change was reported with false, so the elastic material itself must still have its
  // old root.
  EXPECT_EQ(elastic->RootAPGClass(), APGClass<TBuildMX_SoilRoot_A>());
}

TEST(MaterialXValuesConverter, IncludeFunctionsDecideByNameAndOtherwiseWritableAndPublished) {
  ConverterFixture f;
  QvxPtr<TQvxMaterialX> soil = f.Soil(2);
  TIncludePropertyFunctions functions;
  // A registered function decides for its name: c is refused although nothing here makes it
  // read-only. phi has no function and falls back on the general rule, which turns it down once it
  // is read-only.
  functions.RegisterIncludeFunction("c", [](TQvxIntrinsicProperty*) { return false; });
  // The name is what may not repeat; a null function for a taken name raises the same message.
  EXPECT_EQ(MessageRaisedBy([&] { functions.RegisterIncludeFunction("c", nullptr); }),
            "Include function for \"c\" is already registered");
  EXPECT_FALSE(functions.ShouldIncludeProperty(T::GetUserPropertyFrom(soil.get(), "c")));
  EXPECT_TRUE(functions.ShouldIncludeProperty(T::GetUserPropertyFrom(soil.get(), "phi")));
  TQvxIntrinsicProperty* phi = T::GetUserPropertyFrom(soil.get(), "phi");
  phi->SetReadOnly(true);
  EXPECT_FALSE(functions.ShouldIncludeProperty(phi));
  // A read-only property that differs is neither applied nor recorded.
  T::SetInternalPropertyValueFrom(soil.get(), "phi", 33.0);
  EXPECT_EQ(NamesOf(*C::ConvertMaterial(soil.get())), (TNames{"SoilModel", "Identification"}));
  EXPECT_EQ(MessageRaisedBy(
                [] { TIncludePropertyFunctions::Instance().RegisterIncludeFunction("TablePsiPermSat", nullptr); }),
            "Include function for \"TablePsiPermSat\" is already registered");
}

}  // namespace values_converter_test
}  // namespace qvx
