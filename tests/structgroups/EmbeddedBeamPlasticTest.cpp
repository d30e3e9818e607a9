// The plastic strength per pile of elastoplastic embedded beams.
#include <gtest/gtest.h>

#include <vector>

#include "materials/framework/core/QvxMaterialXPropertyCollection.h"
#include "objects/QvxAdvancedTables.h"

#include "tests/support/StructuralMaterialsX.h"

namespace qvx {
namespace {

using T = TMaterialXTools;

// Publication and storage are checked apart. In both geometries the parameters exist, take a value
// through the user property and pass it on to the internal one; only the published flag depends on
// the geometry.
TEST(EmbeddedBeamPlastic, StrengthPerPileIsStoredAndShownIn2DModelsOnly) {
  for (TMaterialXClientGeometryType geometry : {mxcgt2D, mxcgt3D}) {
    SCOPED_TRACE(geometry == mxcgt2D ? "2D" : "3D");
    // A new scope for each pass, built with that pass's geometry. It is declared before the
    // manager and the materials, so it is destroyed after them.
    test::ScopedStructuralMaterialsX structurals(geometry);
    TUniqueIDRegister ids;
    TQvxObjectManager manager{&ids};
    QvxPtr<TQvxMaterialX> pile =
        test::MakeStructuralMaterialX(TQvxEmbeddedBeamMaterialX::StaticClassType(), mxsmtElastoplastic, {}, &manager);
    for (const char* name : {"MpPerPile", "NpPerPile"}) {
      EXPECT_EQ(T::GetUserPropertyFrom(pile.get(), name)->IsPublished(), geometry == mxcgt2D) << name;
      T::SetUserPropertyValueFrom(pile.get(), name, 750.0);
      // Written on the user side and read on the internal side, so the check covers the forwarding
      // between the two and not just a value read back from where it was put.
      EXPECT_EQ(T::GetInternalPropertyValueFrom(pile.get(), name), 750.0) << name;
      T::SetUserPropertyValueFrom(pile.get(), name, -1.0);
      // A negative strength is not refused but raised to the lower bound: -1 is stored as 0,
      // replacing the 750 written before.
      EXPECT_EQ(T::GetInternalPropertyValueFrom(pile.get(), name), 0.0) << name;
    }
    // Only the elastoplastic type holds them.
    QvxPtr<TQvxMaterialX> elastic =
        test::MakeStructuralMaterialX(TQvxEmbeddedBeamMaterialX::StaticClassType(), mxsmtElastic, {}, &manager);
    EXPECT_EQ(T::GetUserPropertyFrom(elastic.get(), "MpPerPile"), nullptr);
  }
}

// Names the collection that owns a property. An owner that is no TMXPropertyCollection gives an
// empty string, so a comparison with an expected name fails with a readable message instead of
// dereferencing null.
std::string CollectionOf(TQvxIntrinsicProperty* AProperty) {
  auto* collection = dynamic_cast<TMXPropertyCollection*>(AProperty->Owner());
  return collection ? collection->CollectionClassType().GetPropertyCollectionName() : std::string();
}

// The pile and the plate go through the same checks, because they share the diagram and differ
// only in the quantity of the moment column.
TEST(EmbeddedBeamPlastic, TheMKappaDiagramStartsAtTheOriginAndShowsMomentsOfItsMaterial) {
  test::ScopedStructuralMaterialsX structurals(mxcgt2D);
  TUniqueIDRegister ids;
  TQvxObjectManager manager{&ids};
  QvxPtr<TQvxMaterialX> pile =
      test::MakeStructuralMaterialX(TQvxEmbeddedBeamMaterialX::StaticClassType(), mxsmtElastoplasticMK, {}, &manager);
  QvxPtr<TQvxMaterialX> plate =
      test::MakeStructuralMaterialX(TQvxPlateMaterialX::StaticClassType(), mxsmtElastoplasticMK, {}, &manager);
  for (TQvxMaterialX* material : {pile.get(), plate.get()}) {
    SCOPED_TRACE(material->ClassName());
    auto* stored = dynamic_cast<TIPAdvancedTableDoubles*>(T::GetInternalPropertyFrom(material, "MkappaDiagram"));
    ASSERT_NE(stored, nullptr);
    // The table is flattened row by row: these four numbers are the rows (0, 0) and (1, 1000),
    // curvature first and moment second.
    EXPECT_EQ(TIPAdvancedTableHelper::GetTableValuesAsDoubleArray(stored),
              (std::vector<double>{0.0, 0.0, 1.0, 1000.0}));
    auto* shown = dynamic_cast<TIPAdvancedTable*>(T::GetUserPropertyFrom(material, "MkappaDiagram"));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Caption(), "M-\u03ba diagram");
    EXPECT_EQ(CollectionOf(shown), "Strength");
    EXPECT_EQ(shown->RowCount(), 2);
    // The shown diagram is the stored one: a row added there is a row here.
    stored->SetValues({0.0, 0.0, 0.002, 50.0, 0.01, 80.0});
    // Six values in two columns make three rows. Nothing was written to the shown table, so its
    // count can go from 2 to 3 only by following the stored one.
    EXPECT_EQ(shown->RowCount(), 3);
    auto* kappa = dynamic_cast<TIPDoubleWithUnitDeclaration*>(shown->GetColumnDeclaration(0));
    auto* moment = dynamic_cast<TIPDoubleWithUnitDeclaration*>(shown->GetColumnDeclaration(1));
    ASSERT_NE(kappa, nullptr);
    ASSERT_NE(moment, nullptr);
    EXPECT_EQ(kappa->QuantityType(), qtPerLength);
    // A pile of a 2D model carries a moment; a plate a moment per length.
    EXPECT_EQ(moment->QuantityType(), material == pile.get() ? qtBendingMoment : qtBendingMomentPerLength);
  }
  // Only the M-kappa types hold the diagram.
  QvxPtr<TQvxMaterialX> elastoplastic =
      test::MakeStructuralMaterialX(TQvxEmbeddedBeamMaterialX::StaticClassType(), mxsmtElastoplastic, {}, &manager);
  EXPECT_EQ(T::GetInternalPropertyFrom(elastoplastic.get(), "MkappaDiagram"), nullptr);
}

TEST(EmbeddedBeamPlastic, AnMKappaPilesModulusIsShownReadOnlyInStiffness) {
  test::ScopedStructuralMaterialsX structurals(mxcgt2D);
  TUniqueIDRegister ids;
  TQvxObjectManager manager{&ids};
  QvxPtr<TQvxMaterialX> pile =
      test::MakeStructuralMaterialX(TQvxEmbeddedBeamMaterialX::StaticClassType(), mxsmtElastoplasticMK, {}, &manager);
  // The user property is present although the internal lookup of the same name at the end gives
  // null, so a caller must not expect a stored counterpart for each shown parameter.
  auto* e = dynamic_cast<TIPDoubleWithUnit*>(T::GetUserPropertyFrom(pile.get(), "E"));
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Caption(), "E");
  EXPECT_EQ(e->QuantityType(), qtPressure);
  EXPECT_EQ(CollectionOf(e), "Stiffness");
  EXPECT_TRUE(e->IsPublished());
  EXPECT_TRUE(e->ReadOnly());
  // Stored only as the diagram: the modulus has no store of its own.
  EXPECT_EQ(T::GetInternalPropertyFrom(pile.get(), "E"), nullptr);
}

}  // namespace
}  // namespace qvx
