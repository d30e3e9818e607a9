// The classic material trees: the tree definition's placement rules, the
// columns for a list of materials, the shared node viewers, the tree over two
// materials (header, visibility, read-only cells, bands, lookups, editing,
// the press toggle) and the controllers' registry with its selection rules.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/SystemColors.h"
#include "materials/classic/MaterialsStructural.h"
#include "materials/classic/QvxMaterialList.h"
#include "materials/views/classic/ClassicMaterialTree.h"
#include "materials/views/classic/MaterialTreeControllers.h"
#include "materials/views/classic/MaterialTreeDefinition.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxObjectManager.h"
#include "runtime/Exceptions.h"
#include "tests/support/ClassicMaterials.h"
#include "tests/support/ClassicTreeTestViewers.h"
#include "tests/support/FakeTreeView.h"
#include "tests/support/RecordingTreeCanvas.h"
#include "ui/explorer/VirtualNode.h"

using namespace qvx;
using namespace qvx::test;

namespace classic_material_tree_test {

std::vector<std::string> ItemNames(const TTreeDefinitionGroup& AGroup) {
  std::vector<std::string> names;
  for (int i = 0; i < AGroup.ItemCount(); ++i) {
    TTreeDefinitionNode* item = AGroup.GetItem(i);
    if (auto* group = dynamic_cast<TTreeDefinitionGroup*>(item)) names.push_back("[" + group->Caption() + "]");
    else names.push_back(static_cast<TTreeDefinitionIntrinsicProperty*>(item)->IntrinsicPropertyName());
  }
  return names;
}

// ---------------------------------------------------------------------------
// Tree definitions

TEST(ClassicTreeDefinition, GroupsStayBeforeATrailingAdvancedGroupRowsAfterIt) {
  TTreeDefinitionGroup root("Parameters", 0, false);
  root.AddGroup("Stiffness");
  TTreeDefinitionGroup* advanced = root.AddAdvancedGroup("Advanced");
  TTreeDefinitionGroup* small = root.AddGroup("Small strain");
  EXPECT_EQ(ItemNames(root), (std::vector<std::string>{"[Stiffness]", "[Small strain]", "[Advanced]"}));
  EXPECT_FALSE(small->IsAdvanced());
  EXPECT_EQ(small->Level(), 1);
  EXPECT_TRUE(advanced->IsAdvanced());

  // An advanced group before the existing one; rows always at the end.
  root.AddAdvancedGroup("Expert");
  root.AddIntrinsicProperty("nu", -1);
  EXPECT_EQ(ItemNames(root),
            (std::vector<std::string>{"[Stiffness]", "[Small strain]", "[Expert]", "[Advanced]", "nu"}));
  // After the trailing row the last item is no advanced group: appended.
  root.AddGroup("Late");
  EXPECT_EQ(ItemNames(root).back(), "[Late]");

  // Sub-groups of an advanced group are normal ones; InsertGroup copies the flag, at the top.
  EXPECT_FALSE(advanced->AddGroup("Inner")->IsAdvanced());
  TTreeDefinitionGroup* inserted = advanced->InsertGroup("First");
  EXPECT_TRUE(inserted->IsAdvanced());
  EXPECT_EQ(inserted->Level(), 2);
  EXPECT_EQ(ItemNames(*advanced), (std::vector<std::string>{"[First]", "[Inner]"}));
}

TEST(ClassicTreeDefinition, ReferencePlacementAndIdentifications) {
  TTreeDefinitionGroup root("Parameters", 0, false);
  TTreeDefinitionGroup* stiffness = root.AddGroup("Stiffness");
  EXPECT_EQ(stiffness->AddIntrinsicProperty("Eref", 1)->IntrinsicPropertyName(), "Eref1");
  EXPECT_EQ(stiffness->AddIntrinsicProperty("nu", 2)->IntrinsicPropertyName(), "nu2");
  TTreeDefinitionGroup* strength = root.AddGroup("Strength");
  strength->AddIntrinsicProperty("phi", -1);

  // After a row, at its level, in its group (found inside a sub-group).
  TTreeDefinitionIntrinsicProperty* after = root.AddIntrinsicProperty("E50", "Eref1", -1);
  EXPECT_EQ(after->Level(), 2);
  EXPECT_EQ(ItemNames(*stiffness), (std::vector<std::string>{"Eref1", "E50", "nu2"}));
  // A group of the caption: at its top.
  root.AddIntrinsicProperty("c", "Strength", 3);
  EXPECT_EQ(ItemNames(*strength), (std::vector<std::string>{"c3", "phi"}));
  // "nu" is not "nu2": no match, so the row lands at the end of the group asked.
  root.AddIntrinsicProperty("psi", "nu", -1);
  EXPECT_EQ(ItemNames(*stiffness), (std::vector<std::string>{"Eref1", "E50", "nu2"}));
  EXPECT_EQ(ItemNames(root).back(), "psi");
  // Case matters.
  root.AddIntrinsicProperty("x", "eref1", -1);
  EXPECT_EQ(ItemNames(root).back(), "x");

  // Insertions by index; the list's error outside.
  EXPECT_EQ(strength->InsertIntrinsicProperty(1, "Rinter")->Level(), 2);
  EXPECT_EQ(ItemNames(*strength), (std::vector<std::string>{"c3", "Rinter", "phi"}));
  EXPECT_THROW(strength->InsertIntrinsicProperty(9, "bad"), EListError);
  EXPECT_THROW(strength->GetItem(3), EListError);
  EXPECT_THROW(strength->GetItem(-1), EListError);
}

TEST(ClassicTreeDefinition, GetGroupIsExactAndShallow) {
  TTreeDefinitionGroup root("Parameters", 0, false);
  TTreeDefinitionGroup* advanced = root.AddAdvancedGroup("Advanced");
  advanced->AddGroup("Deep");
  EXPECT_EQ(root.GetGroup("Advanced"), advanced);
  EXPECT_EQ(root.GetGroup("advanced"), nullptr);
  EXPECT_EQ(root.GetGroup("Deep"), nullptr);
  EXPECT_NE(advanced->GetGroup("Deep"), nullptr);
}

// ---------------------------------------------------------------------------
// Columns

class ScopedPixelsPerInch {
public:
  explicit ScopedPixelsPerInch(int AValue) : FPrevious(MaterialTreeScreenPixelsPerInch()) {
    SetMaterialTreeScreenPixelsPerInch(AValue);
  }
  ~ScopedPixelsPerInch() { SetMaterialTreeScreenPixelsPerInch(FPrevious); }
  ScopedPixelsPerInch(const ScopedPixelsPerInch&) = delete;
  ScopedPixelsPerInch& operator=(const ScopedPixelsPerInch&) = delete;

private:
  int FPrevious;
};

TEST(ClassicTreeColumns, WidthsScaleToTheScreenAndClampToTheBoundsSet) {
  ScopedPixelsPerInch dpi(120);
  TMaterialColumnDefinition column(mcValue, "Value");
  column.SetWidth(175);
  EXPECT_EQ(column.Width(), 219);  // 218.75
  EXPECT_FALSE(column.MinMaxWidthSet());
  column.SetMaxWidth(100);  // 125: the width comes down to it
  EXPECT_EQ(column.Width(), 125);
  column.SetWidth(80);  // 100, below no minimum: only the maximum is set
  EXPECT_EQ(column.Width(), 100);
  column.SetMinWidth(96);  // 120
  EXPECT_EQ(column.Width(), 120);
  column.SetWidth(500);
  EXPECT_EQ(column.Width(), 125);
  EXPECT_THROW(column.SetWidth(std::int64_t{1} << 40), ERangeError);
  EXPECT_EQ(column.Width(), 125);
  EXPECT_EQ(ScaleWidthToScreen(-96), -120);
}

TEST(ClassicTreeColumns, ActualColumnsFollowTheMaterials) {
  TUniqueIDRegister ids;
  TQvxObjectManager manager{&ids};
  QvxPtr<TQvxMaterialList> list = TQvxMaterialList::Create(&manager, true);
  TMaterialColumnsDefinition* standard = StandardMaterialColumnsDefinition();
  EXPECT_EQ(standard->ColumnCount(), 3);
  EXPECT_EQ(standard->ColumnsType(), mcGeneral);
  EXPECT_THROW(standard->GetColumnDefinition(3), EListError);

  TQvxMaterialListFilter none(*list, true, TQvxMaterial::StaticClassType());
  const TActualColumnsArray empty = standard->DetermineActualColumns(&none);
  ASSERT_EQ(empty.size(), 2u);
  EXPECT_EQ(empty[0].Caption, "Property");
  EXPECT_TRUE(empty[0].Fixed);
  EXPECT_FALSE(empty[0].CanHaveFocus);
  EXPECT_EQ(empty[1].ColumnType, mcUnit);
  EXPECT_EQ(standard->DetermineActualColumns(nullptr).size(), 2u);

  for (int i = 0; i < 3; ++i) list->Add(TTestClassicMaterial::Create(&manager).release());
  TQvxMaterialListFilter three(*list, true, TQvxMaterial::StaticClassType());
  const TActualColumnsArray columns = standard->DetermineActualColumns(&three);
  ASSERT_EQ(columns.size(), 5u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(columns[2 + i].ColumnType, mcValue);
    EXPECT_EQ(columns[2 + i].Material, list->GetMaterial(i));
    EXPECT_FALSE(columns[2 + i].ConvertText);
  }
  EXPECT_EQ(columns[0].Material, nullptr);

  // Load-case groups add nothing.
  TMaterialColumnsDefinition custom(mcGeneral);
  custom.AddColumnGroup(std::make_unique<TMaterialColumnsDefinition>(mcLoadCases))
      ->AddColumn(std::make_unique<TMaterialColumnDefinition>(mcValue, "Case"));
  EXPECT_TRUE(custom.DetermineActualColumns(&three).empty());
}

// ---------------------------------------------------------------------------
// The tree over two materials

class ClassicMaterialTreeTest : public ::testing::Test {
protected:
  ScopedTestViewers viewers;
  TUniqueIDRegister ids;
  TQvxObjectManager manager{&ids};
  QvxPtr<TQvxMaterialList> list = TQvxMaterialList::Create(&manager, true);
  TTestClassicMaterial* first = add("First");
  TTestClassicMaterial* second = add("Second");
  TQvxMaterialListFilter materials{*list, true, TQvxMaterial::StaticClassType()};
  FakeTreeView view;
  TMaterialTree tree{&view, StandardMaterialColumnsDefinition()};
  TSoilParametersTreeController controller;  // its definition, filled below

  // Parameters: Stiffness (Eref, nu), Strength (phi, phi2), Flow (Rinter),
  // Hidden (psi, unpublished), Outer > Inner (a row no material has), Advanced (User1, User2).
  void SetUp() override {
    TTreeDefinitionGroup* root = controller.TreeDefinition();
    TTreeDefinitionGroup* stiffness = root->AddGroup("Stiffness");
    stiffness->AddIntrinsicProperty("Eref", -1);
    stiffness->AddIntrinsicProperty("nu", -1);
    TTreeDefinitionGroup* advanced = root->AddAdvancedGroup("Advanced");
    advanced->AddIntrinsicProperty("User", 1);
    advanced->AddIntrinsicProperty("User", 2);
    TTreeDefinitionGroup* strength = root->AddGroup("Strength");
    strength->AddIntrinsicProperty("phi", -1);
    strength->AddIntrinsicProperty("phi", 2);
    root->AddGroup("Flow")->AddIntrinsicProperty("Rinter", -1);
    root->AddGroup("Hidden")->AddIntrinsicProperty("psi", -1);
    root->AddGroup("Outer")->AddGroup("Inner")->AddIntrinsicProperty("NoSuchParameter", -1);
    for (TTestClassicMaterial* material : {first, second}) {
      material->GetIntrinsicPropertyByName("psi")->SetNotPublished(true);
      material->GetIntrinsicPropertyByName("nu")->SetReadOnly(true);
    }
  }

  TTestClassicMaterial* add(const std::string& AName) {
    auto material = TTestClassicMaterial::Create(&manager);
    material->SetIdentification(AName);
    TTestClassicMaterial* result = material.get();
    list->Add(material.release());
    return result;
  }
  void Show() {
    tree.SetMaterials(&materials);
    controller.SetMaterialTree(&tree);
  }
  TVirtualNode* Top(int AIndex) { return view.RootNode()->Children.at(static_cast<std::size_t>(AIndex)); }
  TVirtualNode* Row(const std::string& AName) {
    std::function<TVirtualNode*(TVirtualNode*)> find = [&](TVirtualNode* AParent) -> TVirtualNode* {
      for (TVirtualNode* node : AParent->Children) {
        if (auto* row = tree.NodeRow(node); row && row->IntrinsicPropertyName() == AName) return node;
        if (TVirtualNode* found = find(node)) return found;
      }
      return nullptr;
    };
    return find(view.RootNode());
  }
};

TEST_F(ClassicMaterialTreeTest, HeaderHoldsOneColumnPerActualColumnAndTheFiller) {
  Show();
  ASSERT_EQ(view.Columns.size(), 5u);
  const std::vector<std::string> captions{"Property", "Unit", "Value", "Value", ""};
  for (std::size_t i = 0; i < captions.size(); ++i) {
    EXPECT_EQ(view.Columns[i].Caption, captions[i]) << i;
    EXPECT_EQ(view.Columns[i].Fixed, i < 2) << i;
  }
  EXPECT_EQ(view.Columns[2].TagObject, first);
  EXPECT_EQ(view.Columns[3].TagObject, second);
  EXPECT_EQ(tree.ColumnMaterial(3), second);
  EXPECT_EQ(tree.ColumnMaterial(0), first);  // no material of its own: the first
  EXPECT_EQ(tree.ColumnMaterial(4), nullptr);
  EXPECT_EQ(tree.ColumnMaterial(-1), nullptr);

  // The same list object again changes nothing; another list rebuilds.
  view.Columns.clear();
  tree.SetMaterials(&materials);
  EXPECT_TRUE(view.Columns.empty());
  TQvxMaterialListFilter one(first);
  tree.SetMaterials(&one);
  EXPECT_EQ(view.Columns.size(), 4u);
  EXPECT_EQ(tree.ActualColumns().size(), 3u);
}

TEST_F(ClassicMaterialTreeTest, RowsFollowTheDefinitionAndHideWhatNoMaterialPublishes) {
  Show();
  ASSERT_EQ(view.RootNode()->Children.size(), 6u);
  EXPECT_EQ(tree.NodeGroup(Top(0))->Caption(), "Stiffness");
  EXPECT_EQ(tree.NodeGroup(Top(5))->Caption(), "Advanced");
  EXPECT_TRUE(view.IsVisible(Top(0)));
  EXPECT_FALSE(view.IsVisible(Top(3)));               // Hidden: its one row unpublished on both
  EXPECT_FALSE(view.IsVisible(Top(4)));               // Outer holds only a hidden group
  EXPECT_FALSE(view.IsVisible(Top(4)->Children[0]));  // every child evaluated
  for (TVirtualNode* node : {Top(0), Top(1), Top(5)}) EXPECT_TRUE(view.IsExpanded(node));
  // Only advanced groups have a button, and only they stay collapsed.
  EXPECT_TRUE(tree.ShowsNodeButton(Top(5)));
  EXPECT_FALSE(tree.ShowsNodeButton(Top(0)));
  view.SetExpanded(Top(0), false);
  EXPECT_TRUE(view.IsExpanded(Top(0)));
  view.SetExpanded(Top(5), false);
  EXPECT_FALSE(view.IsExpanded(Top(5)));

  // A parameter published on the second material only keeps its row; the first's cell is read-only.
  first->GetIntrinsicPropertyByName("Rinter")->SetNotPublished(true);
  tree.MaterialTreeRenderer()->SynchronizeGUI();
  EXPECT_TRUE(view.IsVisible(Row("Rinter")));
  EXPECT_TRUE(tree.IsReadOnlyValueCell(Row("Rinter"), 2));
  EXPECT_FALSE(tree.IsReadOnlyValueCell(Row("Rinter"), 3));
  EXPECT_TRUE(tree.IsReadOnlyValueCell(Row("Rinter"), 1));  // a column without material
  second->GetIntrinsicPropertyByName("Rinter")->SetNotPublished(true);
  tree.MaterialTreeRenderer()->SynchronizeGUI();
  EXPECT_FALSE(view.IsVisible(Top(2)));
}

TEST_F(ClassicMaterialTreeTest, TheFirstMaterialsUpdateBracketsTheTreesUpdate) {
  Show();
  first->BeginUpdateObservable()->NotifyObservers();
  EXPECT_EQ(view.UpdateLevel, 1);
  first->GetIntrinsicPropertyByName("Rinter")->SetNotPublished(true);
  second->GetIntrinsicPropertyByName("Rinter")->SetNotPublished(true);
  first->EndUpdateObservable()->NotifyObservers();
  EXPECT_EQ(view.UpdateLevel, 0);
  EXPECT_FALSE(view.IsVisible(Top(2)));  // the end ran the visibility pass
  second->BeginUpdateObservable()->NotifyObservers();
  EXPECT_EQ(view.UpdateLevel, 0);
}

TEST_F(ClassicMaterialTreeTest, GetNodeFindsRowsByParameterIgnoringCase) {
  controller.TreeDefinition()->GetGroup("Advanced")->AddIntrinsicProperty("EREF", 1);
  Show();
  EXPECT_EQ(tree.GetNode(ppPhi, 2), Row("phi2"));
  EXPECT_EQ(tree.GetNode(ppPhi, -1), Row("phi"));
  EXPECT_EQ(tree.GetNode(ppERef, 1), Row("EREF1"));
  EXPECT_EQ(tree.GetNode(ppPsi, -1), Row("psi"));  // hidden rows too
  EXPECT_EQ(tree.GetNode(ppERef, 7), nullptr);
  EXPECT_EQ(tree.GetNode(ppNu, 123456789), nullptr);
  EXPECT_EQ(tree.GetNode(static_cast<TMatPropKind>(-1), -1), nullptr);
  EXPECT_EQ(tree.GetNode(static_cast<TMatPropKind>(60000), 1), nullptr);
  EXPECT_EQ(tree.GetNode(ppGammaSat, -1), nullptr);  // a kind no material publishes
}

TEST_F(ClassicMaterialTreeTest, CellsTextsAndTheDump) {
  Show();
  TMaterialTreeRenderer* renderer = tree.MaterialTreeRenderer();
  EXPECT_EQ(renderer->GetText(Row("Eref"), 0), "Eref");
  EXPECT_EQ(renderer->GetText(Row("Eref"), 1), "u");
  EXPECT_EQ(renderer->GetText(Row("Eref"), 3), "Second");
  EXPECT_EQ(renderer->GetText(Top(0), 0), "Stiffness");
  EXPECT_EQ(renderer->GetText(Row("Eref"), 4), "");  // the filler
  EXPECT_THROW(renderer->GetText(Row("Eref"), 5), ERangeError);
  EXPECT_THROW(renderer->GetText(Row("Eref"), -1), ERangeError);
  const std::string dump = tree.ToString();
  EXPECT_NE(dump.find("ColumnCount=4"), std::string::npos);
  EXPECT_NE(dump.find("Text=\"First\""), std::string::npos);
  EXPECT_EQ(dump.find("Hidden"), std::string::npos);

  // A row whose property a material lacks draws nothing and cannot be edited.
  EXPECT_EQ(tree.NodeToIntrinsicProperty(Row("NoSuchParameter"), 2), nullptr);
  EXPECT_EQ(renderer->GetText(Row("NoSuchParameter"), 2), "");
  EXPECT_FALSE(tree.CanEditNode(Row("NoSuchParameter"), 2));
  EXPECT_FALSE(tree.IsFocusableCell(Row("NoSuchParameter"), 2));

  // Row heights: the default height times the viewer's factor, then the font's ppi.
  TRecordingTreeCanvas canvas;
  tree.SetDefaultNodeHeightFromTextHeight(10);
  TTestPropertyViewer::Factor = 2.5;
  int height = 0;
  renderer->MeasureItem(canvas, Row("Eref"), height);
  EXPECT_EQ(height, 48);  // 19 x 2.5 = 47.5 -> 48
  renderer->MeasureItem(canvas, Top(0), height);
  EXPECT_EQ(height, 19);
}

TEST_F(ClassicMaterialTreeTest, BandsAndBackgrounds) {
  Show();
  view.IndentWidth = 15;
  TMaterialTreeRenderer* renderer = tree.MaterialTreeRenderer();
  auto paint = [&](TVirtualNode* ANode, int AColumn) {
    TRecordingTreeCanvas canvas;
    renderer->BeforeCellPaint({&canvas, ANode, AColumn, {100, 0, 275, 20}});
    return canvas.Rectangles;
  };
  // Flow: level 1, sibling index 2 (even): its own band to the right edge.
  auto group = paint(Top(2), 0);
  ASSERT_EQ(group.size(), 1u);
  EXPECT_EQ(group[0].BrushColor, MaterialTreeRGB(183, 216, 255));
  EXPECT_EQ(group[0].Rect, (TRect{99, 0, 275, 20}));
  // Its row: the ground from its own indent, the group's band before it.
  auto row = paint(Row("Rinter"), 0);
  ASSERT_EQ(row.size(), 2u);
  EXPECT_EQ(row[0].BrushColor, MaterialTreeRGB(249, 249, 249));
  EXPECT_EQ(row[0].Rect, (TRect{114, 0, 275, 20}));
  EXPECT_EQ(row[1].BrushColor, MaterialTreeRGB(183, 216, 255));
  EXPECT_EQ(row[1].Rect, (TRect{99, 0, 114, 20}));
  // Strength, index 1: the odd shade; level 2 inside Outer: the second band.
  EXPECT_EQ(paint(Top(1), 0)[0].BrushColor, MaterialTreeRGB(209, 230, 255));
  EXPECT_EQ(paint(Top(4)->Children[0], 0)[0].BrushColor, MaterialTreeRGB(218, 255, 187));
  EXPECT_EQ(ClassicMaterialTreeBandColour(3, true), MaterialTreeRGB(253, 255, 209));
  // Value cells: editable in the window colour, read-only in the ground; group rows paint nothing there.
  EXPECT_EQ(paint(Row("Eref"), 2)[0].BrushColor, clWindow);
  EXPECT_EQ(paint(Row("nu"), 2)[0].BrushColor, MaterialTreeRGB(249, 249, 249));
  EXPECT_TRUE(paint(Top(0), 2).empty());
  EXPECT_EQ(paint(Row("Eref"), 1)[0].BrushColor, MaterialTreeRGB(249, 249, 249));
  EXPECT_TRUE(paint(Row("Eref"), 4).empty());  // outside the actual columns
}

TEST_F(ClassicMaterialTreeTest, EditingFollowsTheCellsRules) {
  Show();
  tree.EditNodeColumn(Row("Eref"), mcValue, 1);
  ASSERT_EQ(view.Edited.size(), 1u);
  EXPECT_EQ(view.Edited[0].second, 3);
  EXPECT_EQ(view.FocusedColumn(), 3);
  tree.EditNodeColumn(Row("Eref"), mcValue, 5);
  tree.EditNodeColumn(Row("Eref"), mcMinValue, 0);
  EXPECT_EQ(view.Edited.size(), 1u);

  EXPECT_TRUE(tree.CanEditNode(Row("Eref"), 2));
  EXPECT_FALSE(tree.CanEditNode(Row("Eref"), 0));  // caption column cannot have the focus
  EXPECT_FALSE(tree.CanEditNode(Row("nu"), 2));    // read-only
  EXPECT_TRUE(tree.IsCellEditable(Row("Eref"), 3));
  EXPECT_FALSE(tree.IsCellEditable(Row("Eref"), 1));
  EXPECT_FALSE(tree.IsCellEditable(Top(0), 2));
  TTestPropertyViewer::AllowEditor = false;
  EXPECT_FALSE(tree.CanEditNode(Row("Eref"), 2));
  TTestPropertyViewer::AllowEditor = true;
  tree.SetReadOnly(true);
  EXPECT_FALSE(tree.CanEditNode(Row("Eref"), 2));
  tree.SetReadOnly(false);

  EXPECT_TRUE(tree.FocusChanging(nullptr, Row("Eref"), -1, 2));
  EXPECT_TRUE(tree.FocusChanging(nullptr, Row("Eref"), -1, -1));
  EXPECT_FALSE(tree.FocusChanging(nullptr, Row("Eref"), -1, 0));
  EXPECT_FALSE(tree.FocusChanging(nullptr, Top(0), -1, 2));

  // A focus change onto an editable cell opens its editor later.
  tree.FocusChanged(Row("Eref"), 2);
  EXPECT_EQ(view.ReopenedNode, Row("Eref"));
  EXPECT_EQ(view.ReopenedColumn, 2);
}

TEST_F(ClassicMaterialTreeTest, ParameterChangesOfShownRowsAreReported) {
  int reports = 0;
  tree.OnPropertyInTreeChanged = [&](TObject* ASender) {
    EXPECT_EQ(ASender, &tree);
    ++reports;
  };
  Show();
  reports = 0;
  second->SetParameterValue(ppERef, 1234.0);
  EXPECT_GT(reports, 0);
}

TEST(ClassicMaterialTreeToggle, APressTogglesABooleanOnceAndTheKeyboardNever) {
  ScopedTestViewers viewers;
  ScopedTestSoilStrategies strategies;
  QvxPtr<TMatSoil> soil = MakeSoilSet(2);
  TQvxMaterialListFilter materials(soil.get());
  FakeTreeView view;
  TMaterialTree tree(&view, StandardMaterialColumnsDefinition());
  TSoilGeneralTreeController controller("General");  // no rows of its own
  controller.TreeDefinition()->AddIntrinsicProperty("ConsiderGapClosure", -1);
  tree.SetMaterials(&materials);
  controller.SetMaterialTree(&tree);
  auto* gap = soil->Property<TIPBoolean>("ConsiderGapClosure");
  ASSERT_NE(gap, nullptr);
  ASSERT_FALSE(gap->ReadOnly());
  TVirtualNode* node = view.RootNode()->Children[0];
  const bool before = gap->GetValue();
  tree.FocusChanged(node, 2);  // by keyboard
  EXPECT_EQ(gap->GetValue(), before);
  tree.MouseDown();
  tree.FocusChanged(node, 2);
  EXPECT_EQ(gap->GetValue(), !before);
  tree.MouseUp();
  tree.FocusChanged(node, 2);
  EXPECT_EQ(gap->GetValue(), !before);
  // A read-only tree toggles nothing.
  tree.SetReadOnly(true);
  tree.MouseDown();
  tree.FocusChanged(node, 2);
  EXPECT_EQ(gap->GetValue(), !before);
}

// ---------------------------------------------------------------------------
// Node viewers

TEST(ClassicTreeNodeViewers, OneSharedViewerPerClassReboundByEveryLookup) {
  ScopedTestViewers viewers;
  TUniqueIDRegister ids;
  TQvxObjectManager manager{&ids};
  auto material = TTestClassicMaterial::Create(&manager);
  TTreeDefinitionGroup root("Parameters", 0, false);
  TTreeDefinitionIntrinsicProperty* eref = root.AddIntrinsicProperty("Eref", -1);
  TTreeDefinitionIntrinsicProperty* rinter = root.AddIntrinsicProperty("Rinter", -1);
  TTreeDefinitionIntrinsicProperty* missing = root.AddIntrinsicProperty("Missing", -1);
  TTreeNodeViewer* a = eref->TreeNodeViewer(material.get());
  EXPECT_EQ(a->TreeDefinitionNode(), eref);
  TTreeNodeViewer* b = rinter->TreeNodeViewer(material.get());
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->TreeDefinitionNode(), rinter);
  EXPECT_EQ(a->Material(), material.get());
  EXPECT_TRUE(eref->HasTreeNodeViewerForMaterial(material.get()));
  EXPECT_FALSE(eref->HasTreeNodeViewerForMaterial(nullptr));
  EXPECT_FALSE(missing->HasTreeNodeViewerForMaterial(material.get()));
  EXPECT_EQ(missing->TreeNodeViewer(material.get()), nullptr);

  TTreeNodeViewer* group = root.TreeNodeViewer(material.get());
  EXPECT_EQ(group->ClassType().ClassName(), "TTestGroupViewer");
  EXPECT_EQ(group->Material(), nullptr);
  EXPECT_FALSE(root.HasTreeNodeViewerForMaterial(material.get()));
  EXPECT_THROW(TTreeNodeViewers::RegisterTreeNodeViewer(std::make_unique<TTestGroupViewer>()), Exception);

  // The cell text sits centred on the height of "Wg", right-aligned 5 pixels before the edge.
  TRecordingTreeCanvas canvas;
  TActualColumn column;
  column.ColumnType = mcValue;
  material->SetIdentification("Sand");
  eref->TreeNodeViewer(material.get())->Draw(canvas, column, {10, 0, 200, 30});
  ASSERT_EQ(canvas.Texts.size(), 1u);
  EXPECT_EQ(canvas.Texts[0].Text, "Sand");
  EXPECT_EQ(canvas.Texts[0].At.X, 10);
  EXPECT_EQ(canvas.Texts[0].At.Y, 15 - canvas.Height / 2);
  EXPECT_EQ(canvas.Texts[0].FontColor, clWindowText);
}

// ---------------------------------------------------------------------------
// The controllers' registry

// Classes standing in for materials: Base <- Middle <- Leaf, Other apart.
const ClassInfo kBase("TBaseStandIn", nullptr);
const ClassInfo kMiddle("TMiddleStandIn", &kBase);
const ClassInfo kLeaf("TLeafStandIn", &kMiddle);
const ClassInfo kOther("TOtherStandIn", nullptr);

#define TEST_CONTROLLER(Name, Parent, Supported)                                      \
  class Name : public Parent {                                                        \
    QVX_ASSOCIATION_CLASS(Name, Parent)                                               \
                                                                                      \
  public:                                                                             \
    Name() : Parent(#Name) {}                                                         \
    explicit Name(const std::string& ACaption) : Parent(ACaption) {}                  \
    const ClassInfo* SupportedMaterialClass() const override { return &(Supported); } \
  };
TEST_CONTROLLER(TBasePage, TSoilTreeController, kBase)
TEST_CONTROLLER(TMiddleController, TBasePage, kMiddle)
TEST_CONTROLLER(TMiddleTwin, TBasePage, kMiddle)
TEST_CONTROLLER(TLeafController, TMiddleController, kLeaf)
TEST_CONTROLLER(TOtherPage, TSoilTreeController, kOther)
#undef TEST_CONTROLLER

class ControllerRegistryTest : public ::testing::Test {
protected:
  void SetUp() override {
    for (auto* controller : std::initializer_list<TMaterialTreeController*>{new TBasePage, new TMiddleController,
                                                                            new TMiddleTwin, new TOtherPage})
      TMaterialTreeControllers::RegisterMaterialTreeController(std::unique_ptr<TMaterialTreeController>(controller));
  }
  void TearDown() override {
    for (const ClassInfo* cls :
         {&TBasePage::StaticClassType(), &TMiddleController::StaticClassType(), &TMiddleTwin::StaticClassType(),
          &TLeafController::StaticClassType(), &TOtherPage::StaticClassType()})
      TMaterialTreeControllers::UnregisterClass(cls);
  }
  static std::vector<std::string> Names(const std::vector<TMaterialTreeController*>& AList) {
    std::vector<std::string> names;
    for (TMaterialTreeController* controller : AList) names.push_back(controller->RootCaption());
    return names;
  }
};

TEST_F(ControllerRegistryTest, FitnessTiesAndTheMandatoryAncestor) {
  const ClassInfo* page = &TBasePage::StaticClassType();
  // Leaf: fitness 2 for the page, 1 for both Middle controllers: the earlier one.
  EXPECT_EQ(TMaterialTreeControllers::GetAssociatedObjectByClass(&kLeaf, page)->RootCaption(), "TMiddleController");
  EXPECT_EQ(TMaterialTreeControllers::GetAssociatedObjectByClass(&kBase, page)->RootCaption(), "TBasePage");
  // Restricted to the twin's class.
  EXPECT_EQ(
      TMaterialTreeControllers::GetAssociatedObjectByClass(&kLeaf, &TMiddleTwin::StaticClassType())->RootCaption(),
      "TMiddleTwin");
  EXPECT_EQ(TMaterialTreeControllers::GetAssociatedObjectByClass(&kOther, page), nullptr);
  EXPECT_EQ(TMaterialTreeControllers::GetAssociatedObjectByClass(&kOther, nullptr)->RootCaption(), "TOtherPage");
  EXPECT_EQ(TMaterialTreeControllers::GetAssociatedObjectByClass(nullptr, nullptr), nullptr);
  EXPECT_EQ(TMaterialTreeControllers::GetAssociatedObjectFor(nullptr, nullptr), nullptr);
  EXPECT_TRUE(TMaterialTreeControllers::GetAssociatedObjectListFor(nullptr, nullptr).empty());

  // A more special controller registered later wins at fitness 0.
  TMaterialTreeControllers::RegisterMaterialTreeController(std::make_unique<TLeafController>());
  EXPECT_EQ(TMaterialTreeControllers::GetAssociatedObjectByClass(&kLeaf, page)->RootCaption(), "TLeafController");
  EXPECT_THROW(TMaterialTreeControllers::RegisterMaterialTreeController(std::make_unique<TLeafController>()),
               Exception);
}

TEST_F(ControllerRegistryTest, ListsReplaceTheMoreGeneralControllerRegisteredBefore) {
  const ClassInfo* page = &TBasePage::StaticClassType();
  TMaterialTreeControllers::RegisterMaterialTreeController(std::make_unique<TLeafController>());
  // Middle replaces the page; the twin then replaces nothing (the first strict ancestor listed is gone);
  // Leaf replaces Middle.
  EXPECT_EQ(Names(TMaterialTreeControllers::GetAssociatedObjectListByClass(&kLeaf, page)),
            (std::vector<std::string>{"TMiddleTwin", "TLeafController"}));
  EXPECT_EQ(Names(TMaterialTreeControllers::GetAssociatedObjectListByClass(&kBase, page)),
            (std::vector<std::string>{"TBasePage"}));
  EXPECT_EQ(Names(TMaterialTreeControllers::GetAssociatedObjectList(&TMiddleController::StaticClassType())),
            (std::vector<std::string>{"TMiddleController", "TLeafController"}));
  EXPECT_EQ(TMaterialTreeControllers::GetAssociatedObjectList(&TSoilTreeController::StaticClassType()).size(), 5u);
}

TEST(ClassicPageControllers, CaptionsAndSupportedClasses) {
  EXPECT_EQ(TSoilFlowParametersTreeController().RootCaption(), "Groundwater");
  EXPECT_EQ(TNonSoilTreeController().RootCaption(), "Mechanical");
  EXPECT_EQ(TNonSoilThermalParametersTreeController().RootCaption(), "Thermal");
  EXPECT_EQ(TSoilContactTreeController().RootCaption(), "Contact");
  TSoilInitialTreeController initial;
  EXPECT_EQ(initial.TreeDefinition()->Level(), 0);
  EXPECT_FALSE(initial.TreeDefinition()->IsAdvanced());
  EXPECT_EQ(initial.GetSupportLevel(&TMatSoilStrategy::StaticClassType()), 0);
  EXPECT_EQ(initial.GetSupportLevel(&TMatSoil::StaticClassType()), -1);
  EXPECT_EQ(TNonSoilTreeController().GetSupportLevel(&TMatNonSoil::StaticClassType()), 0);
  EXPECT_EQ(initial.ColumnsDefinition(), StandardMaterialColumnsDefinition());
  EXPECT_EQ(TMaterialTreeController().ColumnsDefinition(), nullptr);
  EXPECT_EQ(TMaterialTreeController::ParameterName(ppERef), "Eref");
}

}  // namespace classic_material_tree_test
