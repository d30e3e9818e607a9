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

bool HasRoot(const TQvxMaterialXClass& AClass, TMXStructural_MaterialType AType) {
  try {
    return test::StructuralRootX(AClass, AType) != nullptr;
  } catch (const EMaterialXRegistries&) {
    return false;
  }
}

TEST(RulesAfterAWrite, EveryWriteToAStructureConfiguresItAsTheWholeRulesDoForEveryClassAndType) {
  for (TMaterialXClientGeometryType client : {mxcgt2D, mxcgt3D}) {
    test::ScopedStructuralMaterialsX structurals(client);
    int materials = 0;
    for (const TQvxMaterialXClass* cls : std::vector<const TQvxMaterialXClass*>{
             &TQvxAnchorMaterialX::StaticClassType(), &TQvxBeamMaterialX::StaticClassType(),
             &TQvxCableMaterialX::StaticClassType(), &TQvxDiscontinuityMaterialX::StaticClassType(),
             &TQvxEmbeddedBeamMaterialX::StaticClassType(), &TQvxGeogridMaterialX::StaticClassType(),
             &TQvxPlateMaterialX::StaticClassType()}) {
      const std::vector<std::string>& types = MXEnumerationStrings(mxsmtNoMaterialType);
      for (std::size_t t = 1; t < types.size(); ++t) {
        const auto type = static_cast<TMXStructural_MaterialType>(t);
        if (!HasRoot(*cls, type)) continue;
        SCOPED_TRACE(cls->ClassName() + " " + types[t]);
        const int compared = test::ExpectWritesConfigureAsTheWholeRulesDo([cls, type](TQvxObjectManager* AManager) {
          return test::MakeStructuralMaterialX(*cls, type, {}, AManager);
        });
        if (::testing::Test::HasFatalFailure()) return;
        EXPECT_GT(compared, 0);
        ++materials;
      }
    }
    EXPECT_GT(materials, 10);
  }
}

}  // namespace
}  // namespace qvx
