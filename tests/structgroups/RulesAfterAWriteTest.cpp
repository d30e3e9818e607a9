// After a write to a built structural material only the rules that read the
// written property run again: for every class and type, in 2D and 3D, each
// writable property written in turn leaves the material as the whole rules
// would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/RulesAfterWritesX.h"
#include "tests/support/StructuralMaterialsX.h"

namespace qvx {
namespace {

TEST(RulesAfterAWrite, EveryWriteToAStructureConfiguresItAsTheWholeRulesDoForEveryClassAndType) {
  for (TMaterialXClientGeometryType client : {mxcgt2D, mxcgt3D}) {
    test::ScopedStructuralMaterialsX structurals(client);
    int materials = 0;
    test::ForEachStructuralClassAndTypeX(
        [&](const TQvxMaterialXClass& AClass, TMXStructural_MaterialType AType, const std::string& ALabel) {
          SCOPED_TRACE(ALabel);
          const int compared = test::ExpectWritesConfigureAsTheWholeRulesDo(
              [&](TQvxObjectManager* AManager) { return test::MakeStructuralMaterialX(AClass, AType, {}, AManager); });
          if (::testing::Test::HasFatalFailure()) return false;
          EXPECT_GT(compared, 0);
          ++materials;
          return true;
        });
    if (::testing::Test::HasFatalFailure()) return;
    EXPECT_GT(materials, 10);
  }
}

}  // namespace
}  // namespace qvx
