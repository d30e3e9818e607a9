// The classic material tree on the Qt tree view: two materials side by side
// (Property and Unit fixed, one Value column each), group rows spanning the
// row in their level's band, the advanced group's button; a value cell
// edited by keys and read back from the material; grabbed to PNGs.
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "materials/classic/MaterialsSoil.h"
#include "materials/classic/QvxMaterialList.h"
#include "materials/views/classic/ClassicMaterialTree.h"
#include "materials/views/classic/MaterialTreeControllers.h"
#include "materials/views/qt/QtClassicMaterialTree.h"
#include "materials/views/qt/QtIPEditorControls.h"
#include "objects/QvxObjectManager.h"
#include "tests/support/ClassicMaterials.h"
#include "tests/support/ClassicTreeTestViewers.h"
#include "tests/support/QtTreeHarness.h"

using namespace qvx;
using namespace qvx::test;

namespace qt_classic_material_tree_test {

// Shows two materials side by side in the classic tree on a real Qt window and checks columns,
// spans, texts and mouse and key input. Both tests fill a material list, wrap it in a filter, and
// replace the harness's view by the classic one. The order of the wiring is the same in both: the
// tree is made on the view, the view is given the tree, the tree its materials, and the controller
// the tree; group spans follow, then the window is shown. At the end the view is told to forget
// the tree, because the window and its view outlive it.
TEST(QtClassicMaterialTree, TwoMaterialsSideBySideAndAValueEditedByKeys) {
  ScopedTestViewers viewers;
  TTestPropertyViewer::ValueTexts = true;
  // The factory is shared by the whole program, so the one in force is kept here and put back at
  // the end of the test.
  const TIPEditorControlFactory previous = InstallQtIPEditorControls();
  TUniqueIDRegister ids;
  TQvxObjectManager manager{&ids};
  QvxPtr<TQvxMaterialList> list = TQvxMaterialList::Create(&manager, true);
  for (const char* name : {"Sand", "Clay"}) {
    auto material = TTestClassicMaterial::Create(&manager);
    material->SetIdentification(name);
    // release() gives up the local pointer's hold, so the material outlives this pass of the loop;
    // from here on it is reached through the list.
    list->Add(material.release());
  }
  // The static casts hold because the loop above put nothing but TTestClassicMaterial into the
  // list.
  auto* first = static_cast<TTestClassicMaterial*>(list->GetMaterial(0));
  auto* second = static_cast<TTestClassicMaterial*>(list->GetMaterial(1));
  first->SetParameterValue(ppERef, 1000.0);
  second->SetParameterValue(ppERef, 2000.0);
  TQvxMaterialListFilter materials(*list, true, TQvxMaterial::StaticClassType());

  TSoilParametersTreeController controller;
  TTreeDefinitionGroup* root = controller.TreeDefinition();
  root->AddGroup("Material set")->AddIntrinsicProperty("MaterialName", -1);
  TTreeDefinitionGroup* stiffness = root->AddGroup("Stiffness");
  stiffness->AddIntrinsicProperty("Eref", -1);
  stiffness->AddIntrinsicProperty("Rinter", -1);
  root->AddAdvancedGroup("Advanced")->AddIntrinsicProperty("User", 1);
  TTreeDefinitionGroup* strength = root->AddGroup("Strength");
  strength->AddIntrinsicProperty("phi", -1);
  strength->AddGroup("Dilatancy")->AddIntrinsicProperty("psi", -1);

  QtTreeWindow w(640, 360);
  // Deleting the harness's own view also takes it out of the layout. w.View has to be set to the
  // new view, or it would point to freed memory.
  delete w.View;
  auto* view = new TQtClassicMaterialTreeView(&w.Window);
  w.View = view;
  w.Window.layout()->addWidget(view);
  {
    // The tree lives in this inner block, so it is gone before the editor factory is put back,
    // while the window still exists.
    TMaterialTree tree(view, StandardMaterialColumnsDefinition());
    view->SetMaterialTree(&tree);
    tree.SetMaterials(&materials);
    controller.SetMaterialTree(&tree);
    // Spans belong to rows, so they are applied once the controller has been given the tree.
    view->ApplyGroupSpans();
    ASSERT_TRUE(w.Show());

    // Columns 0 and 1 are Property and Unit, 2 and 3 the values of Sand and Clay; one more column
    // makes five.
    EXPECT_EQ(view->header()->count(), 5);
    EXPECT_EQ(view->model()->headerData(3, Qt::Horizontal).toString().toStdString(), "Value");
    // The two fixed widths are scaled one by one and then added; scaling 175 + 50 in one go might
    // round differently.
    EXPECT_EQ(view->FixedColumnsWidth(), ScaleWidthToScreen(175) + ScaleWidthToScreen(50));
    TVirtualNode* stiffnessNode = view->RootNode()->Children[1];
    // Added third, before Strength, the advanced group is nevertheless the last of the four root
    // nodes, index 3.
    TVirtualNode* advancedNode = view->RootNode()->Children[3];
    // Both the main view and the frozen one must span a group's row. The Eref row under Stiffness
    // must not be spanned, or its unit and values would be hidden.
    EXPECT_TRUE(view->isFirstColumnSpanned(0, {}));
    EXPECT_TRUE(view->FrozenColumnsView()->isFirstColumnSpanned(0, {}));
    EXPECT_TRUE(view->isFirstColumnSpanned(1, {}));
    EXPECT_FALSE(view->isFirstColumnSpanned(0, view->IndexOf(stiffnessNode)));
    w.Grab("classic_material_tree");

    // The advanced group's button collapses it; a press on another group's indent does nothing.
    const QRect advancedCell = view->FrozenColumnsView()->visualRect(view->IndexOf(advancedNode, 0));
    // The click goes to the frozen view, which shows the fixed columns. 7 pixels from the cell's
    // left edge lies on the button; the same offset is used on Stiffness below.
    QTest::mouseClick(view->FrozenColumnsView()->viewport(), Qt::LeftButton, {},
                      QPoint(advancedCell.left() + 7, advancedCell.center().y()));
    EXPECT_FALSE(advancedNode->Expanded);
    const QRect stiffnessCell = view->FrozenColumnsView()->visualRect(view->IndexOf(stiffnessNode, 0));
    QTest::mouseClick(view->FrozenColumnsView()->viewport(), Qt::LeftButton, {},
                      QPoint(stiffnessCell.left() + 7, stiffnessCell.center().y()));
    EXPECT_TRUE(stiffnessNode->Expanded);
    w.Grab("classic_material_tree_collapsed");

    // A click on the second material's name opens its editor; typed keys store the value.
    TVirtualNode* name = view->RootNode()->Children[0]->Children[0];
    // Column 3 is the second material, so the edit must reach Clay and leave Sand alone.
    w.Click(name, 3);
    w.Settle();
    auto* input = qobject_cast<QLineEdit*>(QtTreeWindow::Focused());
    ASSERT_NE(input, nullptr);
    // With the old name selected, the typed text replaces it; otherwise the keys would add to
    // "Clay".
    input->selectAll();
    QTest::keyClicks(input, "Gravel");
    w.Grab("classic_material_tree_editing");
    QTest::keyClick(input, Qt::Key_Return);
    w.Settle();
    EXPECT_EQ(second->GetIdentification(), "Gravel");
    EXPECT_EQ(first->GetIdentification(), "Sand");
    EXPECT_EQ(tree.MaterialTreeRenderer()->GetText(name, 3), "Gravel");
    // The neighbouring value of the same material, Eref of 2000, is unchanged by the edit of the
    // name.
    EXPECT_EQ(tree.MaterialTreeRenderer()->GetText(stiffnessNode->Children[0], 3), "2000");
    // The edit link is dropped first, while tree and view both exist; then the view lets go of the
    // tree, which is destroyed at the end of this block.
    tree.SetActiveEditLink(nullptr);
    view->SetMaterialTree(nullptr);
  }
  SetIPEditorControlFactory(previous);
}

// The program's viewers on the General page of two soil sets.
TEST(QtClassicMaterialTree, TheGeneralPageOfTwoSoilsWithTheProgramsViewers) {
  ScopedTestSoilStrategies strategies;
  TUniqueIDRegister ids;
  TQvxObjectManager manager{&ids};
  QvxPtr<TQvxMaterialList> list = TQvxMaterialList::Create(&manager, true);
  for (const char* name : {"Sand", "Clay"}) {
    QvxPtr<TMatSoil> soil = MakeSoilSet(2, &manager);
    soil->SetIdentification(name);
    list->Add(soil.release());
  }
  // With red in the lowest byte, 0x2080FF is red 255, green 128, blue 32, an orange.
  list->GetMaterial(1)->SetColor(0x2080FF);
  TQvxMaterialListFilter materials(*list, true, TQvxMaterial::StaticClassType());
  // The controller is looked up by the first material's target object and by controller class, and
  // may be null. It is a plain pointer that the test does not delete.
  TMaterialTreeController* controller = TMaterialTreeControllers::GetAssociatedObjectFor(
      list->GetMaterial(0)->TreeTargetObject(), &TSoilGeneralTreeController::StaticClassType());
  ASSERT_NE(controller, nullptr);

  QtTreeWindow w(640, 420);
  delete w.View;
  auto* view = new TQtClassicMaterialTreeView(&w.Window);
  w.View = view;
  w.Window.layout()->addWidget(view);
  TMaterialTree tree(view, StandardMaterialColumnsDefinition());
  view->SetMaterialTree(&tree);
  tree.SetMaterials(&materials);
  controller->SetMaterialTree(&tree);
  view->ApplyGroupSpans();
  ASSERT_TRUE(w.Show());
  TVirtualNode* set = view->RootNode()->Children[0];
  EXPECT_EQ(tree.MaterialTreeRenderer()->GetText(set, 0), "Material set");
  TVirtualNode* number = set->Children[0];
  // The node is traced back to its definition row and checked by property name, which does not
  // depend on the caption's wording.
  EXPECT_EQ(tree.NodeRow(number)->IntrinsicPropertyName(), "MaterialNumber");
  EXPECT_EQ(tree.MaterialTreeRenderer()->GetText(set->Children[1], 3), "Clay");
  w.Grab("classic_material_tree_general");

  // The check-box pictures come from the library's resources, 13 x 13, each of its own.
  for (const char* name : {"FALSE_CHECKBOX", "FALSE_CHECKBOX_DISABLED", "TRUE_CHECKBOX", "TRUE_CHECKBOX_DISABLED"}) {
    const QImage picture = ClassicTreeCheckBoxPicture(name);
    ASSERT_FALSE(picture.isNull()) << name;
    EXPECT_EQ(picture.size(), QSize(13, 13));
  }
  // QImage compares pixels, so these two checks prove that the pictures differ in content although
  // their sizes are equal.
  EXPECT_NE(ClassicTreeCheckBoxPicture("TRUE_CHECKBOX"), ClassicTreeCheckBoxPicture("FALSE_CHECKBOX"));
  EXPECT_NE(ClassicTreeCheckBoxPicture("TRUE_CHECKBOX"), ClassicTreeCheckBoxPicture("TRUE_CHECKBOX_DISABLED"));
  // A name that is not one of the four pictures gives a null image.
  EXPECT_TRUE(ClassicTreeCheckBoxPicture("VT_XP").isNull());
  // The tree was declared after w and is destroyed before it, so the view must not keep a pointer
  // to it.
  view->SetMaterialTree(nullptr);
}

}  // namespace qt_classic_material_tree_test
