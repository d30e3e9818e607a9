// A structural material given its type within the undo step that made it (it
// is rebuilt without a template) against one given its type in a step of its
// own (it is switched keeping what stays): both ways end with the same tree
// and values for every class and type.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/UniqueID.h"
#include "objects/QvxObjectManager.h"
#include "tests/support/SameMaterialTreesX.h"
#include "tests/support/StructuralMaterialsX.h"

namespace qvx {
namespace {

using test::ScopedStructuralMaterialsX;
using test::StructuralRootX;

// A material of the class without type, made in a manager of its own (in its
// own step or within one left open), then given the type.
struct TStructureWay {
  TUniqueIDRegister Ids;
  TQvxObjectManager Manager{&Ids};
  QvxPtr<TQvxMaterialX> Material;
  TStructureWay(const TQvxMaterialXClass& AClass, TMXStructural_MaterialType AType, bool AInOpenStep) {
    if (AInOpenStep) Manager.UndoBeginSnapshot("Structure");
    Material = TMaterialXFactory::CreateMaterialXOfClass(&Manager, "Structure", &AClass,
                                                         StructuralRootX(AClass, mxsmtNoMaterialType), nullptr);
    TMaterialXTools::SetInternalEnumValueFrom<TMXStructural_MaterialType>(Material.get(), "MaterialType", AType);
    if (AInOpenStep) Manager.UndoEndSnapshot();
  }
};

TEST(MaterialTypeOfANewStructure, IsBuiltAsTheSwitchOfAnExistingMaterialBuildsItForEveryClassAndType) {
  for (TMaterialXClientGeometryType client : {mxcgt2D, mxcgt3D}) {
    ScopedStructuralMaterialsX structurals(client);
    int compared = 0;
    test::ForEachStructuralClassAndTypeX(
        [&](const TQvxMaterialXClass& AClass, TMXStructural_MaterialType AType, const std::string& ALabel) {
          if (!test::HasStructuralRootX(AClass, mxsmtNoMaterialType)) return true;
          SCOPED_TRACE(ALabel);
          TStructureWay fresh(AClass, AType, true);
          TStructureWay existing(AClass, AType, false);
          EXPECT_EQ(fresh.Material->RootAPGClass(), StructuralRootX(AClass, AType));
          if (fresh.Material->RootAPGClass() != StructuralRootX(AClass, AType)) return false;
          test::ExpectSameTreesX(fresh.Material.get(), existing.Material.get());
          EXPECT_EQ(fresh.Manager.UndoCount(), 1);
          ++compared;
          return true;
        });
    EXPECT_GT(compared, 10);
  }
}

}  // namespace
}  // namespace qvx
