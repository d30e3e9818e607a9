// The program's MaterialX tree on the Qt tree view: the merged Mechanical tab
// of two soils of different models, Property and Unit fixed, one Value column
// per soil, everything expanded, read-only; grabbed to a PNG.
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "materials/framework/classes/QvxSoilMaterialXDerivedPropertyCollections.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/views/editors/PropertyEditLink.h"
#include "materials/views/lookups/MaterialXListFilter.h"
#include "materials/views/qt/QtIPEditorControls.h"
#include "materials/views/mx/MaterialXTree.h"
#include "materials/views/mx/MultiMaterialXTools.h"
#include "objects/QvxIPDoubleWithUnit.h"
#include "objects/SystemOfUnits.h"
#include "objects/SystemOfUnitsQueryFunctionsRegistry.h"
#include "tests/support/LocalizedNumbers.h"
#include "tests/support/MaterialViewFixtures.h"
#include "tests/support/QtTreeHarness.h"
#include "commands/QvxCommandHistory.h"
#include "commands/QvxInterpreter.h"
#include "objects/QvxObjectManager.h"
#include "ui/explorer/ControllerTranslators.h"

using namespace qvx;
using namespace qvx::test;

namespace qt_material_x_tree_test {

// Drives the material tree in a live window twice. The first test shows a merged collection built
// from two soils, where clicks, keys and StartEditIP must open no editor. The second shows one
// soil's own collection, where a typed number travels through an edit link and the interpreter
// into the stored property. Both wire the tree in the same order: view, materials, units, source
// controllers, root object, then the expansion request, all before the window is shown. Both also
// detach the tree and destroy it by hand before the scope ends.
class TQtTabContainer : public TQvxObservableObject {
  QVX_METACLASS(TQtTabContainer, TQvxObservableObject)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "QtTabContainer"; }
};

TEST(QtMaterialXTree, TwoSoilsSideBySideReadOnly) {
  ScopedSoilMaterialsX soils;
  // The soils are released into this list, so no local pointer holds them afterwards. The editing
  // test passes false instead and keeps its own pointer to the soil.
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

  // Property and Unit, a Value column for each of the two soils, and an empty last one: 2 + 2 + 1
  // = 5.
  EXPECT_EQ(w.View->header()->count(), 5);
  EXPECT_EQ(w.View->model()->headerData(2, Qt::Horizontal).toString().toStdString(), "Value");
  EXPECT_EQ(w.View->FixedColumnsWidth(), 175 + 50);
  EXPECT_TRUE(w.View->FrozenColumnsView()->isVisible());
  EXPECT_FALSE(tree->ExpansionRequired());
  EXPECT_TRUE(tree->HasNodeForIP("ERef"));
  // Stops the test here when groups are missing, because Children[1] is indexed below and the loop
  // over an empty list would check nothing.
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
  // The row for this name was found above, so the false comes from the tree refusing to edit and
  // not from an unknown property.
  EXPECT_FALSE(tree->StartEditIP("ERef"));

  // The source controller is declared after the tree, so plain scope exit would destroy it first,
  // with the tree still around. Detaching and resetting by hand makes the tree go while both the
  // view and the source exist.
  w.View->SetTree(nullptr);
  tree->ClassTranslator()->SetTree(nullptr);
  tree.reset();
}

// The generic tree with real edit links over the value cell, saving in the link's units.
class TQtEditingMaterialXTree : public TEditableMaterialXTree {
public:
  using TEditableMaterialXTree::TEditableMaterialXTree;
  // Borrowed, not owned. Both pointers must be set before an edit starts, since CreateEditLink
  // copies them into each new link.
  TSystemOfUnits* Units = nullptr;
  TQvxInterpreter* LinkInterpreter = nullptr;
  TEditLinkRef CreateEditLink(TQvxIntrinsicProperty* AIP, TQvxObservableObject* AOwner) override {
    auto link = std::make_shared<TIPPropertyEditLink>(AIP, AOwner);
    link->SetSystemOfUnits(Units);
    link->SetInterpreter(LinkInterpreter);
    // The handler captures the tree itself, so a link must not report keys after the tree is gone.
    // The second argument is dropped; the key alone is passed on.
    link->SetNavigationHandler([this](int AKey, unsigned) { PostedKeyDown(AKey); });
    return link;
  }
  // Lets the base class do its part, then places the link's editor over the cell. The cast follows
  // the base call because AEditLink is passed by reference and is read as the base left it. With
  // another kind of link or view, the base result stands.
  void CreateEditor(TVirtualNode* ANode, int AColumn, TEditLinkRef& AEditLink) override {
    TEditableMaterialXTree::CreateEditor(ANode, AColumn, AEditLink);
    auto link = std::dynamic_pointer_cast<TIPPropertyEditLink>(AEditLink);
    auto* view = dynamic_cast<TQtVirtualTreeView*>(View());
    if (!link || !view) return;
    // On refusal both the tree's active link and the caller's reference are cleared, so neither
    // keeps a link without an editor.
    if (!link->PrepareEdit(View(), ANode, AColumn)) {
      SetActiveEditLink(nullptr);
      AEditLink = nullptr;
      return;
    }
    const QRect cell = view->visualRect(view->IndexOf(ANode, AColumn));
    link->SetUseDirectBoundsRect(true);
    // QRect's right and bottom are the last pixels inside, while these bounds end one past them: a
    // cell at left 225 and 80 wide has right() 304, so 305 is passed.
    link->SetBounds({cell.left(), cell.top(), cell.right() + 1, cell.bottom() + 1});
    link->BeginEdit();
  }
};

TEST(QtMaterialXTree, ERefTypedInKilonewtonsAndMillimetresIsStoredInSIAndGFollows) {
  ScopedSoilMaterialsX soils;
  TUniqueIDRegister ids;
  TQvxObjectManager manager(&ids);
  QvxPtr<TQvxMaterialX> sand = MakeSoilMaterialX(mxsmmMohrCoulomb, {}, &manager, "Sand");
  sand->SetPropertyQueryFunc(ProjectQuery(1));
  TSystemOfUnits units;
  units.Length->SetPresentationUnit("mm");
  units.SetForcePresentationUnit("kN");
  // The lambda holds units by reference; units is declared earlier and so outlives this
  // registration.
  TSystemOfUnitsQueryFunctionRegistration projectUnits{[&units](TObject*) { return &units; },
                                                       TSystemOfUnitsQueryFunctionRegistration::TPriority::Lowest};
  TCommandHistory successful, all;
  TQvxInterpreter interpreter(&manager, std::span<TObject* const>(), &successful, &all);
  // The factory is global state. The previous one is kept and put back after the inner block, when
  // the window and tree are gone.
  TIPEditorControlFactory previous = InstallQtIPEditorControls();
  QvxPtr<TQvxMaterialXList> list = TQvxMaterialXList::Create(nullptr, false);
  list->Add(sand.get());
  const TQvxMaterialXListOfSameType materials(list.get(), false, &TQvxSoilMaterialX::StaticClassType());
  TMXPropertyCollection* tab = TMaterialXTools::GetPropertyCollectionByType(
      sand.get(), &TMXPropertyCollection_Soil_Derived_Mechanical::StaticClassType());
  ASSERT_NE(tab, nullptr);

  {
    QtTreeWindow w(640, 480);
    auto tree = std::make_unique<TQtEditingMaterialXTree>(w.View, &interpreter);
    tree->Units = &units;
    tree->LinkInterpreter = &interpreter;
    w.View->SetTree(tree.get());
    tree->SetMaterials(&materials);
    tree->ModelTreeRenderer()->SetPresentationSystemOfUnits(&units);
    TCTFixedEntityToControllerBasic source(tab);
    (void)source.RootObject();
    tree->ClassTranslator()->SetSourceControllers(&source);
    tree->SetRootObject(tab);
    tree->MarkExpansionRequired();
    ASSERT_TRUE(w.Show());
    w.View->RunBeforePaint();
    w.Settle();

    // Read before the edit, because the shear modulus check below needs it.
    const double nu = TMaterialXTools::GetUserPropertyValueFrom(sand.get(), "ElasticNu");
    auto* eref = dynamic_cast<TIPDoubleWithUnit*>(TMaterialXTools::GetUserPropertyFrom(sand.get(), "ERef"));
    ASSERT_NE(eref, nullptr);
    TUnit_Abstract* stress = units.GetUnit(eref->QuantityType());
    ASSERT_TRUE(tree->StartEditIP("ERef"));
    w.Settle();
    ASSERT_TRUE(w.View->IsEditing());
    auto* input = qobject_cast<QLineEdit*>(QtTreeWindow::Focused());
    ASSERT_NE(input, nullptr);
    // Makes the typed text replace the shown value instead of being inserted into it.
    input->selectAll();
    // As the user types it: the locale's decimal separator.
    QTest::keyClicks(input, QString::fromStdString(LocalizedNumbers("0.02")));
    w.Grab("materialx_tree_editing");
    QTest::keyClick(input, Qt::Key_Return);
    w.Settle();
    EXPECT_NEAR(eref->GetValue(), stress->ToSI(0.02), 1e-9 * stress->ToSI(0.02)) << "stored in SI";
    // Guards the check above: if the units had no effect, ToSI would return 0.02 itself and the
    // comparison would pass without any conversion.
    EXPECT_NE(eref->GetValue(), 0.02);
    ASSERT_GT(successful.Count(), 0) << "committed as a command";
    EXPECT_NE(successful.Last().find("ERef"), std::string::npos) << successful.Last();
    // GRef was not typed, so it has to follow from G = E / (2(1 + nu)); with nu = 0.3 that is E /
    // 2.6.
    EXPECT_NEAR(TMaterialXTools::GetUserPropertyValueFrom(sand.get(), "GRef"), eref->GetValue() / (2 * (1 + nu)),
                1e-9 * eref->GetValue());

    // Drops the link first, as its navigation handler points back to the tree.
    tree->SetActiveEditLink(nullptr);
    w.View->SetTree(nullptr);
    tree->ClassTranslator()->SetTree(nullptr);
    tree.reset();
  }
  SetIPEditorControlFactory(std::move(previous));
}

}  // namespace qt_material_x_tree_test
