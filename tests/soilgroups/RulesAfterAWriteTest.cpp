// After a write to a built soil only the rules that read the written property
// run again: for every model, each writable property written in turn leaves
// the soil as the whole rules would.
#include <gtest/gtest.h>

#include "tests/support/RulesAfterWritesX.h"
#include "tests/support/SoilMaterialsX.h"

namespace qvx {
namespace {

TEST(RulesAfterAWrite, EveryWriteToASoilConfiguresItAsTheWholeRulesDoForEveryModel) {
  test::ScopedSoilMaterialsX soils;
  for (TMXSoil_MaterialModel model : test::AllSoilModelsX()) {
    SCOPED_TRACE(EnumName(model));
    const int compared = test::ExpectWritesConfigureAsTheWholeRulesDo(
        [model](TQvxObjectManager* AManager) { return test::ExampleSoilX(model, AManager); });
    if (::testing::Test::HasFatalFailure()) return;
    EXPECT_GT(compared, 3);
  }
}

}  // namespace
}  // namespace qvx
