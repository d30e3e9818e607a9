// The values converter over real soils: a soil converts to the values that
// differ from a new soil of its class, structure-changing ones first, the rest
// in dependency order, derived values equal once their inputs are applied left
// out.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/UniqueID.h"
#include "materials/framework/commands/MaterialXValuesConverter.h"
#include "materials/framework/config/MaterialXIPDependencyEvaluator.h"
#include "objects/QvxObjectManager.h"
#include "objects/SystemOfUnits.h"
#include "objects/SystemOfUnitsQueryFunctionsRegistry.h"
#include "tests/support/SoilMaterialsX.h"

namespace qvx {
namespace values_converter_soils_test {

using C = TMaterialXValuesConverter;
using T = TMaterialXTools;
using TNames = std::vector<std::string>;

struct ConverterSoils : testing::Test {
  test::ScopedSoilMaterialsX Soils;
  TSystemOfUnits Units;
  TSystemOfUnitsQueryFunctionRegistration Registration{[this](TObject*) { return &Units; },
                                                       TSystemOfUnitsQueryFunctionRegistration::TPriority::Highest};
  TUniqueIDRegister Ids;
  TQvxObjectManager Manager{&Ids};
  ConverterSoils() { TMaterialXIPDependencyEvaluator::ClearCaches(); }
  ~ConverterSoils() override { TMaterialXIPDependencyEvaluator::ClearCaches(); }
};

// The project's answers a soil reads (gravity, water weight, its number).
void AnswerAsAProject(TQvxMaterialX* AMaterial) {
  AMaterial->SetPropertyQueryFunc([](const std::string& AName) {
    if (AName == "Gravity") return TValue::FromDouble(9.81);
    if (AName == "WaterWeight") return TValue::FromDouble(9810.0);
    if (AName == "IdentificationNumber") return TValue::FromInteger(1);
    return TValue();
  });
}

TNames NamesOf(const TMaterialXValues& AValues) {
  TNames names;
  for (int i = 0; i < AValues.ParameterValuePairList().Count(); ++i)
    names.push_back(AValues.ParameterValuePairList().Items(i).Key);
  return names;
}

std::ptrdiff_t PositionOf(const TNames& ANames, const std::string& AName) {
  return std::find(ANames.begin(), ANames.end(), AName) - ANames.begin();
}

TEST_F(ConverterSoils, ASoftSoilConvertsToItsTypedIndicesAfterItsModel) {
  QvxPtr<TQvxMaterialX> clay = test::SoftSoilX(mxsmmSoftSoil, &Manager);
  AnswerAsAProject(clay.get());
  const TNames names = NamesOf(*C::ConvertMaterial(clay.get()));
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.front(), "SoilModel");
  for (const char* name : {"lambdaModified", "kappaModified", "nInit", "phi"})
    EXPECT_LT(PositionOf(names, name), static_cast<std::ptrdiff_t>(names.size())) << name;
  // The indices follow from λ*, κ* and the void ratio, e_init from n_init (applied first): equal once
  // those are applied, so not recorded.
  for (const char* name : {"SSSOCc", "SSSOCs", "CC", "lambdaModifiedkappaModifiedRatio", "KRef", "eInit"})
    EXPECT_EQ(PositionOf(names, name), static_cast<std::ptrdiff_t>(names.size())) << name;
  // The void ratio is applied before the modified indices that read it, κ* before λ* (λ* reads κ*).
  EXPECT_LT(PositionOf(names, "nInit"), PositionOf(names, "kappaModified"));
  EXPECT_LT(PositionOf(names, "kappaModified"), PositionOf(names, "lambdaModified"));
  EXPECT_EQ(C::SnapshotNamesOf(clay.get()), names);
}

TEST_F(ConverterSoils, AUserDefinedSoilRecordsItsStructureChangingChoicesFirst) {
  QvxPtr<TQvxMaterialX> soil = test::MakeSoilMaterialX(mxsmmUserDefined, {}, &Manager);
  AnswerAsAProject(soil.get());
  T::SetInternalEnumValueFrom(soil.get(), "UserUndrainedBehaviourMethod", mxsubBiotEffectiveStress);
  T::SetUserPropertyValueFrom(soil.get(), "UserKw", 1e9);
  const TNames names = NamesOf(*C::ConvertMaterial(soil.get()));
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.front(), "SoilModel");
  EXPECT_LT(PositionOf(names, "UserKw"), static_cast<std::ptrdiff_t>(names.size()));
}

}  // namespace values_converter_soils_test
}  // namespace qvx
