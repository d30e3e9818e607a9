// The program's MaterialX tree on the Qt tree view: the merged Mechanical tab
// of two soils of different models, Property and Unit fixed, one Value column
// per soil, everything expanded, read-only; grabbed to a PNG.
#include <QHeaderView>
#include <QTest>

#include <gtest/gtest.h>

#include "materials/framework/classes/QvxSoilMaterialXDerivedPropertyCollections.h"
#include "materials/views/lookups/MaterialXListFilter.h"
#include "materials/views/mx/MaterialXTree.h"
#include "materials/views/mx/MultiMaterialXTools.h"
#include "objects/SystemOfUnits.h"
#include "tests/support/MaterialViewFixtures.h"
#include "tests/support/QtTreeHarness.h"
#include "ui/explorer/ControllerTranslators.h"

using namespace qvx;
using namespace qvx::test;

namespace qt_material_x_tree_test {

class TQtTabContainer : public TQvxObservableObject {
  QVX_METACLASS(TQtTabContainer, TQvxObservableObject)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "QtTabContainer"; }
};

TEST(QtMaterialXTree, TwoSoilsSideBySideReadOnly) {
  ScopedSoilMaterialsX soils;
  QvxPtr<TQvxMaterialXList> list = TQvxMaterialXList::Create(nullptr, true);
  list->Add(MakeProjectSoilX(mxsmmMohrCoulomb, "Sand", 1).release());
  list->Add(MakeProjectSoilX(mxsmmHardeningSoil, "Clay", 2).release());
  const TQvxMaterialXListOfSameType materials(list.get(), false, &TQvxSoilMaterialX::StaticClassType());
  QvxPtr<TQtTabContainer> container = TQtTabContainer::Create(nullptr);
  TMXPropertyCollection* root = TMultiMaterialXTools::CreateRootPropertyCollectionWithAllPublishedIPs(
      container.get(), materials, &TMXPropertyCollection_Soil_Derived_Mechanical::StaticClassType(),
      pcatAddMaterialSet);
  TSystemOfUnits units;

  QtTreeWindow w(640, 560);
  auto tree = std::make_unique<TVistarMaterialXTree>(w.View);
  w.View->SetTree(tree.get());
  w.View->setIndentation(15);
  tree->SetMaterials(&materials);
  tree->ModelTreeRenderer()->SetPresentationSystemOfUnits(&units);
  TCTFixedEntityToControllerBasic source(root);
  (void)source.RootObject();
  tree->ClassTranslator()->SetSourceControllers(&source);
  tree->SetRootObject(root);
  tree->MarkExpansionRequired();
  ASSERT_TRUE(w.Show());
  w.View->RunBeforePaint();
  w.Settle();

  EXPECT_EQ(w.View->header()->count(), 5);
  EXPECT_EQ(w.View->model()->headerData(2, Qt::Horizontal).toString().toStdString(), "Value");
  EXPECT_EQ(w.View->FixedColumnsWidth(), 175 + 50);
  EXPECT_TRUE(w.View->FrozenColumnsView()->isVisible());
  EXPECT_FALSE(tree->ExpansionRequired());
  EXPECT_TRUE(tree->HasNodeForIP("ERef"));
  ASSERT_GT(w.View->RootNode()->Children.size(), 2u);
  for (TVirtualNode* group : w.View->RootNode()->Children) EXPECT_TRUE(group->Expanded);
  w.Grab("materialx_tree");

  // A click on any cell, or a key, leaves the focus where it was; nothing opens an editor.
  TVirtualNode* row = w.View->RootNode()->Children[1]->Children[0];
  w.Click(row, 2);
  w.Click(row, 0);
  EXPECT_EQ(w.View->FocusedNode(), nullptr);
  QTest::keyClick(w.View, Qt::Key_Down);
  EXPECT_EQ(w.View->FocusedNode(), nullptr);
  QTest::keyClick(w.View, Qt::Key_Return);
  w.Settle();
  EXPECT_FALSE(w.View->IsEditing());
  EXPECT_FALSE(tree->StartEditIP("ERef"));

  w.View->SetTree(nullptr);
  tree->ClassTranslator()->SetTree(nullptr);
  tree.reset();
}

}  // namespace qt_material_x_tree_test
