// The plastic strength per pile of elastoplastic embedded beams.
#include <gtest/gtest.h>

#include "tests/support/StructuralMaterialsX.h"

namespace qvx {
namespace {

using T = TMaterialXTools;

TEST(EmbeddedBeamPlastic, StrengthPerPileIsStoredAndShownIn2DModelsOnly) {
  for (TMaterialXClientGeometryType geometry : {mxcgt2D, mxcgt3D}) {
    SCOPED_TRACE(geometry == mxcgt2D ? "2D" : "3D");
    test::ScopedStructuralMaterialsX structurals(geometry);
    TUniqueIDRegister ids;
    TQvxObjectManager manager{&ids};
    QvxPtr<TQvxMaterialX> pile =
        test::MakeStructuralMaterialX(TQvxEmbeddedBeamMaterialX::StaticClassType(), mxsmtElastoplastic, {}, &manager);
    for (const char* name : {"MpPerPile", "NpPerPile"}) {
      EXPECT_EQ(T::GetUserPropertyFrom(pile.get(), name)->IsPublished(), geometry == mxcgt2D) << name;
      T::SetUserPropertyValueFrom(pile.get(), name, 750.0);
      EXPECT_EQ(T::GetInternalPropertyValueFrom(pile.get(), name), 750.0) << name;
      T::SetUserPropertyValueFrom(pile.get(), name, -1.0);
      EXPECT_EQ(T::GetInternalPropertyValueFrom(pile.get(), name), 0.0) << name;
    }
    // Only the elastoplastic type holds them.
    QvxPtr<TQvxMaterialX> elastic =
        test::MakeStructuralMaterialX(TQvxEmbeddedBeamMaterialX::StaticClassType(), mxsmtElastic, {}, &manager);
    EXPECT_EQ(T::GetUserPropertyFrom(elastic.get(), "MpPerPile"), nullptr);
  }
}

}  // namespace
}  // namespace qvx
