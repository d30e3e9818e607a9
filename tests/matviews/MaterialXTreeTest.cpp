// The MaterialX property trees over a merged tab of two soils: columns bound
// to materials, what the program's read-only tree draws per value column,
// temporary values and commands of the generic tree, the band colours.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "commands/QvxCommandText.h"
#include "core/Translate.h"
#include "materials/framework/classes/QvxSoilMaterialXDerivedPropertyCollections.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/framework/core/QvxMaterialXPropertyCollection.h"
#include "materials/views/editors/IPEditors.h"
#include "materials/views/lookups/MaterialXListFilter.h"
#include "materials/views/mx/MaterialXTree.h"
#include "materials/views/mx/MultiMaterialXTools.h"
#include "objects/IntrinsicPropertyTools.h"
#include "objects/QvxIPDoubleWithUnit.h"
#include "objects/SystemOfUnits.h"
#include "objects/SystemOfUnitsQueryFunctionsRegistry.h"
#include "commands/QvxCommandHistory.h"
#include "commands/QvxInterpreter.h"
#include "objects/QvxObjectManager.h"
#include "tests/support/FakeTreeView.h"
#include "tests/support/MaterialViewFixtures.h"
#include "tests/support/PropertyEditorFixtures.h"
#include "tests/support/RecordingTreeCanvas.h"
#include "ui/explorer/ControllerTranslators.h"
#include "ui/explorer/ModelTree.h"

using namespace qvx;

namespace material_x_tree_test {

// Serves as the parent of the merged property collection. Being no material, it is also the object
// of a wrong class in a column's tag and a stand-alone parent control in the tests below.
class TRowsContainer : public TQvxObservableObject {
  QVX_METACLASS(TRowsContainer, TQvxObservableObject)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "TreeRowsContainer"; }
};

// The generic tree with its two commands recorded.
class TRecordingMaterialXTree : public TMaterialXTree_Virtual {
public:
  using TMaterialXTree_Virtual::TMaterialXTree_Virtual;
  // Recorded and not executed, so a test sees exactly which arguments the tree formed, and the
  // soils keep their values. This one gets the property itself and the value alone.
  void ExecuteSetPropertyCommand(TQvxIntrinsicProperty* AProperty,
                                 const std::vector<std::string>& AArguments) override {
    Single.emplace_back(AProperty, AArguments);
  }
  // Used for several pairs at once: it gets the material, so the arguments must carry the property
  // names as well.
  void ExecuteSetPropertiesCommand(TQvxMaterialX* AMaterial, const std::vector<std::string>& AArguments) override {
    Several.emplace_back(AMaterial, AArguments);
  }
  // Whatever the property, the link is a plain base one, so no particular editor is involved.
  TEditLinkRef CreateEditLink(TQvxIntrinsicProperty*, TQvxObservableObject*) override {
    return std::make_shared<TIPVirtualTreeViewEditLink>();
  }
  std::vector<std::pair<TQvxIntrinsicProperty*, std::vector<std::string>>> Single;
  std::vector<std::pair<TQvxMaterialX*, std::vector<std::string>>> Several;
};

// Sets up a tree of either kind over a view without widgets and paints single cells of it onto a
// recording canvas. The view is declared before the tree that points to it. The materials are
// passed on by address, so the caller's list must outlive this object.
template <class Tree>
struct TreeOver {
  test::FakeTreeView view;
  Tree tree{&view};
  TCTFixedEntityToControllerBasic source;
  test::TRecordingTreeCanvas canvas;
  // The rows of ARoot, with one fixed controller for it.
  TreeOver(const TQvxMaterialXListOfSameType& AMaterials, TMXPropertyCollection* ARoot) : source(ARoot) {
    // The materials come first because they determine the columns; the source of controllers is
    // then in place before the root object is set and its rows are wanted.
    tree.SetMaterials(&AMaterials);
    (void)source.RootObject();
    tree.ClassTranslator()->SetSourceControllers(&source);
    tree.SetRootObject(ARoot);
    tree.MarkExpansionRequired();
    // Begins one paint with the expansion marked as required; afterwards Row and the tests look
    // for their rows among the shown nodes.
    tree.ModelTreeRenderer()->BeforePaint(canvas);
  }
  // The source is declared after the tree and so is destroyed before it. The translator is
  // detached here, in the destructor's body, while both still exist.
  ~TreeOver() { tree.ClassTranslator()->SetTree(nullptr); }
  // Finds a row by its property's name and not by its caption. Group rows have no property and are
  // passed over; a name without a row gives null, so callers check the result.
  TVirtualNode* Row(const std::string& AName) {
    for (TVirtualNode* node : view.ShownNodes())
      if (TQvxIntrinsicProperty* p = GetIntrinsicProperty(view.NodeData(node)); p && p->GetName() == AName) return node;
    return nullptr;
  }
  void Draw(TVirtualNode* ANode, int AColumn) {
    // Cleared for each cell, so what a test reads afterwards belongs to the last Draw alone.
    // Anything needed from an earlier one must be copied out first.
    canvas.Clear();
    const TTreePaintInfo info{&canvas, ANode, AColumn, {0, 0, 150, 18}};
    // A cell is painted in three steps that belong together: before, the node itself, after. The
    // cell is 150 wide and 18 high whatever the column's own width.
    tree.Renderer()->BeforeCellPaint(info);
    tree.Renderer()->DrawNode(info);
    tree.Renderer()->AfterCellPaint(info);
  }
};

struct MaterialXTreeTest : ::testing::Test {
  test::ScopedSoilMaterialsX soils;
  QvxPtr<TQvxMaterialXList> list = TQvxMaterialXList::Create(nullptr, true);
  QvxPtr<TRowsContainer> container = TRowsContainer::Create(nullptr);
  // Both point into the list, which holds the soils. Mohr-Coulomb is added first and so has value
  // column 2; the Hardening Soil has column 3.
  TQvxMaterialX* hs = nullptr;
  TQvxMaterialX* mc = nullptr;
  std::unique_ptr<TQvxMaterialXListOfSameType> materials;
  TMXPropertyCollection* root = nullptr;

  void SetUp() override {
    initializeMaterialViews();
    list->Add(test::MakeProjectSoilX(mxsmmMohrCoulomb, "Sand", 8).release());
    list->Add(test::MakeProjectSoilX(mxsmmHardeningSoil, "Clay", 7).release());
    mc = list->GetMaterialX(0);
    hs = list->GetMaterialX(1);
    // Can only be made once both soils are in the list, hence the pointer filled here and not a
    // plain member.
    materials = std::make_unique<TQvxMaterialXListOfSameType>(list.get(), false, &TQvxSoilMaterialX::StaticClassType());
    // Merges the mechanical properties of both soils into one collection, so a row may exist for a
    // property that only one of them has.
    root = TMultiMaterialXTools::CreateRootPropertyCollectionWithAllPublishedIPs(
        container.get(), *materials, &TMXPropertyCollection_Soil_Derived_Mechanical::StaticClassType(),
        pcatAddMaterialSet);
  }
  // A published property of the Hardening Soil (the second column) that the Mohr-Coulomb soil lacks.
  std::string OnlyInHS() {
    // Gathers the names known to the Mohr-Coulomb soil. Its callback returns false throughout,
    // which keeps the enumeration going to the end.
    std::set<std::string> second;
    TMaterialXTools::EnumerateUserProperties(
        mc,
        [&](TQvxIntrinsicProperty* P) {
          second.insert(P->GetName());
          return false;
        },
        nullptr, false);
    std::string found;
    // Here the callback returns true as soon as a name is found, which ends the enumeration at the
    // first match.
    TMaterialXTools::EnumerateUserPropertiesInCollection(
        TMaterialXTools::GetPropertyCollectionByType(hs,
                                                     &TMXPropertyCollection_Soil_Derived_Mechanical::StaticClassType()),
        [&](TQvxIntrinsicProperty* P) {
          // Only a writable number with a unit will do, since a test below gives it a value and
          // expects that value converted.
          if (!second.count(P->GetName()) && dynamic_cast<TIPDoubleWithUnit*>(P) && !P->ReadOnly())
            found = P->GetName();
          return !found.empty();
        },
        true);
    // Empty if the models differ in no such property, which callers must rule out before using the
    // name.
    return found;
  }
};

TEST_F(MaterialXTreeTest, ColumnsAreBoundToTheMaterialsInOrder) {
  TreeOver<TVistarMaterialXTree> t(*materials, root);
  // Two fixed columns, one value column for each of the two soils and an empty one at the end: 2 +
  // 2 + 1 = 5.
  ASSERT_EQ(t.view.Columns.size(), 5u);
  std::vector<std::string> captions;
  for (const TTreeColumn& column : t.view.Columns) captions.push_back(column.Caption);
  EXPECT_EQ(captions, (std::vector<std::string>{"Property", "Unit", "Value", "Value", ""}));
  EXPECT_TRUE(t.view.Columns[0].Fixed && t.view.Columns[1].Fixed && !t.view.Columns[2].Fixed);
  EXPECT_EQ(t.tree.GetBindedMaterialFromColumn(2), mc);
  EXPECT_EQ(t.tree.GetBindedMaterialFromColumn(3), hs);
  // A column without a material gives null, while an object of the wrong class, further down,
  // raises.
  EXPECT_EQ(t.tree.GetBindedMaterialFromColumn(0), nullptr);
  const std::vector<TMaterialTreeColumnType> types{ctProperty, ctUnit, ctValue, ctValue, ctEmpty};
  for (int c = 0; c < 5; ++c) EXPECT_EQ(t.tree.GetMaterialTreeColumnType(c), types[static_cast<std::size_t>(c)]) << c;
  // An empty list keeps the columns; an object of another class in a column's tag is refused.
  TQvxMaterialXListOfSameType none(static_cast<TQvxMaterialX*>(nullptr));
  t.tree.SetMaterials(&none);
  EXPECT_EQ(t.view.Columns.size(), 5u);
  // The material of a column is read from this tag at each question, so replacing it takes effect
  // at once.
  t.view.Columns[2].TagObject = container.get();
  EXPECT_THROW(t.tree.GetBindedMaterialFromColumn(2), EInvalidCast);
  // The generic tree takes the index as the type.
  TreeOver<TRecordingMaterialXTree> g(*materials, root);
  // The same index 3 is a value column in the program's tree, which decides by its columns and not
  // by position.
  EXPECT_EQ(g.tree.GetMaterialTreeColumnType(3), ctDesignApproachLabel);
  EXPECT_TRUE(g.tree.IsEditableColumn(nullptr, 2));
  EXPECT_FALSE(t.tree.IsEditableColumn(nullptr, 2));
}

TEST_F(MaterialXTreeTest, TheProgramsTreeDrawsEachColumnsMaterialAndAGreyDashWhereItHasNone) {
  TreeOver<TVistarMaterialXTree> t(*materials, root);
  const std::string name = OnlyInHS();
  ASSERT_FALSE(name.empty());
  TVirtualNode* row = t.Row(name);
  ASSERT_NE(row, nullptr) << name;
  // The row comes from the merged collection, but each column looks the name up in its own
  // material: found for column 3, missing for column 2.
  EXPECT_NE(t.tree.GetMaterialIPToRender(3, name), nullptr);
  EXPECT_EQ(t.tree.GetMaterialIPToRender(2, name), nullptr);
  t.Draw(row, 2);
  ASSERT_EQ(t.canvas.TextsDrawn(), std::vector<std::string>{"-"});
  EXPECT_EQ(t.canvas.LastText().FontColor, kMaterialTreeMissingValue);
  // The cell is 150 wide, so a dash starting beyond 100 cannot be left-aligned.
  EXPECT_GT(t.canvas.LastText().At.X, 100) << "right-aligned";
  t.Draw(row, 3);
  ASSERT_FALSE(t.canvas.TextsDrawn().empty());
  EXPECT_NE(t.canvas.TextsDrawn().front(), "-");
  // The caption in the property column.
  t.Draw(row, 0);
  EXPECT_FALSE(t.canvas.TextsDrawn().empty());

  // An unpublished identification number still shows; another unpublished property does not.
  EXPECT_NE(t.tree.GetMaterialIPToRender(3, "IdentificationNumber"), nullptr);
  // This is the soil's own property and not the merged one the row stands for. Unpublishing it
  // empties the cell, while the row itself stays, as the check of HasNodeForIP below shows.
  TQvxIntrinsicProperty* own = TMaterialXTools::GetUserPropertyFrom(hs, name);
  own->SetIsPublished(false);
  EXPECT_EQ(t.tree.GetMaterialIPToRender(3, name), nullptr);
  // Nothing is edited in the program's tree.
  EXPECT_TRUE(t.tree.HasNodeForIP(name));
  EXPECT_FALSE(t.tree.HasNodeForIP("NoSuchProperty"));
  EXPECT_FALSE(t.tree.StartEditIP(name));
}

TEST_F(MaterialXTreeTest, TemporaryValuesAndCommandsOfTheGenericTree) {
  TreeOver<TRecordingMaterialXTree> t(*materials, root);
  TSystemOfUnits units;
  // Presentation units are chosen to differ from the stored ones, so a missing conversion in the
  // command's argument would show.
  units.Length->SetPresentationUnit("mm");
  units.SetForcePresentationUnit("kN");
  t.tree.ModelTreeRenderer()->SetPresentationSystemOfUnits(&units);
  const std::string name = OnlyInHS();
  auto* property = dynamic_cast<TIPDoubleWithUnit*>(TMaterialXTools::GetUserPropertyFrom(hs, name));
  ASSERT_NE(property, nullptr);
  // The callback given to editors leads into the tree's own handling; the last argument decides
  // whether values are kept, sent as a command or dropped.
  TSetPropertyValuesCommandProc proc = t.tree.SetPropertyValuesCommandProc();

  // An empty map does nothing, whatever it asks.
  proc(hs, {}, spdCommandExecution);
  EXPECT_TRUE(t.tree.Single.empty() && t.tree.Several.empty());

  TPropertyValues values;
  values.Add(name, TValue::FromDouble(12000.0));
  // Only kept by the tree for now: no command is recorded and the soil is unchanged.
  proc(hs, values, spdTemporaryValue);
  TValue kept;
  ASSERT_TRUE(t.tree.HasTemporaryValueInCurrentEditing(name, kept));
  EXPECT_DOUBLE_EQ(kept.AsDouble(), 12000.0);
  // A value of another kind is refused when stored, not at every paint.
  TPropertyValues wrong;
  wrong.Add(name, TValue::FromString("soft"));
  EXPECT_THROW(proc(hs, wrong, spdTemporaryValue), Exception);
  // The refused text must not have displaced the 12000 stored before it.
  ASSERT_TRUE(t.tree.HasTemporaryValueInCurrentEditing(name, kept));
  EXPECT_DOUBLE_EQ(kept.AsDouble(), 12000.0);

  // One pair: the value alone, in presentation units; the temporary value goes.
  proc(hs, values, spdCommandExecution);
  ASSERT_EQ(t.tree.Single.size(), 1u);
  // The pair holds only a name; the tree finds the property in the material that was passed along.
  EXPECT_EQ(t.tree.Single[0].first, property);
  TUnit_Abstract* unit = units.GetUnit(property->QuantityType());
  ASSERT_NE(unit, nullptr);
  // Built with the same conversion and formatting as a command needs, so the comparison does not
  // depend on how a number happens to be written out.
  const std::string shown =
      BaseCommandText().VarRecToCommandText(TValue::FromDouble(unit->ToPresentation(12000.0)).AsVarRec());
  EXPECT_EQ(t.tree.Single[0].second, std::vector<std::string>{shown});
  EXPECT_FALSE(t.tree.HasTemporaryValueInCurrentEditing(name, kept));

  // Several pairs: name and value each, for the material; unknown names skipped.
  TPropertyValues two;
  two.Add(name, TValue::FromDouble(1.0));
  // Known to no material, so it must vanish together with its value; keeping only one of the two
  // would shift the arguments after it.
  two.Add("NoSuchProperty", TValue::FromDouble(2.0));
  two.Add("IdentificationNumber", TValue::FromInteger(9));
  proc(hs, two, spdCommandExecution);
  ASSERT_EQ(t.tree.Several.size(), 1u);
  EXPECT_EQ(t.tree.Several[0].first, hs);
  // Three pairs went in and one is skipped, which leaves 2 x 2 = 4 arguments: name, value, name,
  // value, in the order they were added.
  ASSERT_EQ(t.tree.Several[0].second.size(), 4u);
  EXPECT_EQ(t.tree.Several[0].second[0], "\"" + name + "\"");
  EXPECT_EQ(t.tree.Several[0].second[2], "\"IdentificationNumber\"");
  // An integer without a unit is written as it is, unlike the stiffness-like value before it.
  EXPECT_EQ(t.tree.Several[0].second[3], "9");
  // A text with a quote and a comma stays one argument, quoted as the tokenizer reads it.
  const std::string text = t.tree.CommandArgumentOf(nullptr, TValue::FromString("a \"b\", c"));
  EXPECT_EQ(text, BaseCommandText().VarRecToCommandText(TVarRec(std::string("a \"b\", c"))));
  EXPECT_EQ(t.tree.CommandArgumentOf(nullptr, TValue::FromArray({TValue::FromInteger(1), TValue::FromInteger(2)})),
            "[1, 2]");
  // Removing drops the temporary value.
  proc(hs, values, spdTemporaryValue);
  proc(hs, values, spdRemoveFromTemporary);
  // Counting all kept values, and not asking for one name, shows that nothing else was left
  // behind.
  EXPECT_EQ(t.tree.TemporaryValues().Count(), 0);
}

TEST_F(MaterialXTreeTest, ATextsTemporaryValueIsFramedLighterWhenEqualAndDarkerWhenNot) {
  TreeOver<TRecordingMaterialXTree> t(*materials, root);
  TVirtualNode* row = t.Row("Identification");
  ASSERT_NE(row, nullptr);
  TQvxIntrinsicProperty* shown = GetIntrinsicProperty(t.view.NodeData(row));
  // The expected text is read from the property and not written out, so the first case is equal by
  // construction.
  const std::string stored = TIntrinsicPropertyTools::GetValueAsTValue(shown).AsString();
  // Keeps a temporary value, paints the soil's column and returns the last rectangle, as the frame
  // is drawn over what lies beneath. It is returned as a copy, because the next Draw clears the
  // canvas.
  auto frameOf = [&](const std::string& AValue) {
    TPropertyValues values;
    values.Add("Identification", TValue::FromString(AValue));
    // The value is kept for the Mohr-Coulomb soil, whose column is the one drawn next.
    t.tree.HandleSetPropertyValuesCommand(mc, values, spdTemporaryValue);
    t.Draw(row, 2);
    return t.canvas.Rectangles.back();
  };
  const auto equal = frameOf(stored);
  EXPECT_EQ(equal.BrushColor, kMaterialTreeTemporaryEqualBrush);
  EXPECT_EQ(equal.PenColor, kMaterialTreeWhite);
  EXPECT_EQ(t.canvas.LastText().Text, stored);
  // Replaces the first temporary value under the same name, so no removal is needed in between.
  const auto different = frameOf("Dense sand");
  EXPECT_EQ(different.BrushColor, kMaterialTreeTemporaryBrush);
  EXPECT_EQ(different.PenColor, kMaterialTreeTemporaryPen);
  EXPECT_EQ(t.canvas.LastText().Text, "Dense sand");
  // Without a temporary value the stored text, unframed.
  TPropertyValues none;
  // For a removal only the name counts; the value can stay empty.
  none.Add("Identification", TValue());
  t.tree.HandleSetPropertyValuesCommand(mc, none, spdRemoveFromTemporary);
  t.Draw(row, 2);
  EXPECT_EQ(t.canvas.LastText().Text, stored);
  for (const auto& box : t.canvas.Rectangles) EXPECT_NE(box.BrushColor, kMaterialTreeTemporaryBrush);
}

TEST_F(MaterialXTreeTest, ALargeTextRowIsTwiceTheDefaultHeight) {
  TreeOver<TVistarMaterialXTree> t(*materials, root);
  TVirtualNode* comments = t.Row("MXComments");
  TVirtualNode* identification = t.Row("Identification");
  ASSERT_NE(comments, nullptr);
  ASSERT_NE(identification, nullptr);
  // The height is passed in and out. A large-text row overwrites it, while any other leaves the
  // proposed 18 alone, so both start from the same number.
  int tall = 18, plain = 18;
  t.tree.Renderer()->MeasureItem(t.canvas, comments, tall);
  t.tree.Renderer()->MeasureItem(t.canvas, identification, plain);
  EXPECT_EQ(tall, 2 * kMaterialTreeDefaultNodeHeight);
  EXPECT_EQ(plain, 18);
}

// The first measuring of a row initialises it: the tree hears of its property
// (none for a group) with its parent control, once, and the property column's
// width is the width proposed plus the caption's, cached in the row.
TEST_F(MaterialXTreeTest, ARowIsInitialisedOnceWhenFirstMeasured) {
  TreeOver<TVistarMaterialXTree> t(*materials, root);
  std::vector<TQvxIntrinsicProperty*> told;
  std::vector<TObject*> parents;
  // Set before anything is measured, so the first report of each row is caught.
  t.tree.OnPropertyInTreeChanged = [&](TQvxIntrinsicProperty* AProperty, TObject* AParent) {
    told.push_back(AProperty);
    parents.push_back(AParent);
  };
  t.tree.SetParentControl(container.get());
  TVirtualNode* eref = t.Row("ERef");
  ASSERT_NE(eref, nullptr);
  TVirtualNode* group = nullptr;
  // Runs through all shown rows without stopping, so the last group found is the one used.
  for (TVirtualNode* node : t.view.ShownNodes())
    if (HasController(t.view.NodeData(node)) || !GetIntrinsicProperty(t.view.NodeData(node))) group = node;
  ASSERT_NE(group, nullptr);
  int width = 7;
  t.tree.Renderer()->GetNodeWidth(eref, 0, width);
  EXPECT_EQ(width, 7) << "nothing cached before the row is measured";
  int height = 18;
  // Measured three times on purpose: only the first time may be reported.
  for (int i = 0; i < 3; ++i) t.tree.Renderer()->MeasureItem(t.canvas, eref, height);
  t.tree.Renderer()->MeasureItem(t.canvas, group, height);
  // One report for the property row and one for the group, out of four measurings.
  ASSERT_EQ(told.size(), 2U);
  EXPECT_EQ(told[0], GetIntrinsicProperty(t.view.NodeData(eref)));
  EXPECT_EQ(told[1], nullptr);
  EXPECT_EQ(parents[0], container.get());
  // A property without a caption is shown under its name, so the expected width has to follow the
  // same rule.
  const std::string caption = told[0]->PropertyCaption().empty() ? "ERef" : told[0]->PropertyCaption();
  // Set back because the width is added to what is passed in; without this the earlier result
  // would count twice.
  width = 7;
  t.tree.Renderer()->GetNodeWidth(eref, 0, width);
  EXPECT_EQ(width, 7 + t.canvas.FormattedTextWidth(TranslateText(caption), false));
  // A value column is as wide as its column, whatever the caption.
  width = 7;
  // Here the proposed 7 is overwritten and not added to.
  t.tree.Renderer()->GetNodeWidth(eref, 2, width);
  EXPECT_EQ(width, t.view.HeaderColumn(2).Width);
}

TEST_F(MaterialXTreeTest, GroupsAreBandedByLevelWithAnIndentStripPerLevel) {
  TreeOver<TVistarMaterialXTree> t(*materials, root);
  TVirtualNode* deep = nullptr;
  TVirtualNode* group = nullptr;
  for (TVirtualNode* node : t.view.ShownNodes()) {
    TModelTreeNodeData* data = t.view.NodeData(node);
    // Takes the first group row, and below it the first row of the greatest depth, since an equal
    // level does not replace the one found.
    if (!GetIntrinsicProperty(data) && !group) group = node;
    if (!deep || data->Level() > t.view.NodeData(deep)->Level()) deep = node;
  }
  ASSERT_NE(group, nullptr);
  ASSERT_NE(deep, nullptr);
  const int level = t.view.NodeData(deep)->Level();
  // At level 0 there would be no strips, and the checks below would pass without testing anything.
  ASSERT_GE(level, 1);
  t.Draw(deep, 0);
  // The ground, then (for a group) its band, then one strip per level above it.
  std::vector<TColor> strips;
  // Strips are recognised by their width, which equals the view's indent; the ground is wider and
  // falls out.
  for (const auto& box : t.canvas.Rectangles)
    if (box.Rect.Right - box.Rect.Left == t.view.Indent()) strips.push_back(box.BrushColor);
  ASSERT_EQ(static_cast<int>(strips.size()), level);
  // Three colours repeat with the level: for a row at level 4 the strips would be bands 0, 1, 2
  // and 0 again.
  for (int a = 0; a < level; ++a) EXPECT_EQ(strips[static_cast<std::size_t>(a)], kMaterialTreeBands[a % 3]) << a;
  // The ground must be the first rectangle, or it would paint over the strips.
  EXPECT_EQ(t.canvas.Rectangles.front().BrushColor, kMaterialTreeBackground);
  // A group's caption is bold in the property column and nowhere else; its text is the accessor's caption.
  t.Draw(group, 0);
  ASSERT_FALSE(t.canvas.Texts.empty());
  EXPECT_TRUE(t.canvas.Texts.front().FontStyle.Contains(TFontStyle::fsBold));
  EXPECT_EQ(TMaterialXTreeTools::GetNodeText(t.view.NodeData(group), ctProperty, nullptr), t.canvas.Texts.front().Text);
  t.Draw(group, 2);
  EXPECT_TRUE(t.canvas.TextsDrawn().empty());
  // Row data with neither a property nor a controller has no text to give, and this raises instead
  // of returning an empty caption.
  TModelTreeNodeData empty;
  EXPECT_THROW(TMaterialXTreeTools::GetNodeText(&empty, ctProperty, nullptr), Exception);
}

}  // namespace material_x_tree_test

namespace material_x_tree_edit_test {

// The generic tree's command path with the project's interpreter: a stiffness
// applied in mm and kN is stored in SI and its dependants follow.
TEST(MaterialXTreeEdit, ERefAppliedInMillimetresAndKilonewtonsIsStoredInSIAndGFollows) {
  initializeMaterialViews();
  test::ScopedSoilMaterialsX soils;
  TUniqueIDRegister ids;
  TQvxObjectManager manager(&ids);
  QvxPtr<TQvxMaterialX> sand = test::MakeSoilMaterialX(mxsmmMohrCoulomb, {}, &manager, "Sand");
  sand->SetPropertyQueryFunc(test::ProjectQuery(1));
  TSystemOfUnits units;
  units.Length->SetPresentationUnit("mm");
  units.SetForcePresentationUnit("kN");
  // The function refers to units, which is declared earlier and therefore outlives the
  // registration.
  TSystemOfUnitsQueryFunctionRegistration projectUnits{[&units](TObject*) { return &units; },
                                                       TSystemOfUnitsQueryFunctionRegistration::TPriority::Lowest};
  TCommandHistory successful, all;
  TQvxInterpreter interpreter(&manager, std::span<TObject* const>(), &successful, &all);

  // Created with false and filled through get(), unlike the list of the fixture: the soil stays
  // with its own pointer, which is declared earlier and outlives the list.
  QvxPtr<TQvxMaterialXList> list = TQvxMaterialXList::Create(nullptr, false);
  list->Add(sand.get());
  const TQvxMaterialXListOfSameType materials(list.get(), false, &TQvxSoilMaterialX::StaticClassType());
  test::FakeTreeView view;
  // This tree hands its command lines to the interpreter and also records them, with the last
  // error, so both the text and its effect can be checked.
  test::TEditableMaterialXTree tree(&view, &interpreter);
  tree.SetMaterials(&materials);
  // The tree gets its units directly, apart from the registration above; both refer to the same
  // object, so writing and reading the argument agree.
  tree.ModelTreeRenderer()->SetPresentationSystemOfUnits(&units);
  TCTFixedEntityToControllerBasic source(sand.get());
  (void)source.RootObject();
  tree.ClassTranslator()->SetSourceControllers(&source);
  // The soil itself is the root here, without a merged collection, as there is only one material.
  tree.SetRootObject(sand.get());

  const double g = TMaterialXTools::GetUserPropertyValueFrom(sand.get(), "GRef");
  // Read before the change, and used below to work out the expected shear stiffness.
  const double nu = TMaterialXTools::GetUserPropertyValueFrom(sand.get(), "ElasticNu");
  TPropertyValues values;
  values.Add("ERef", TValue::FromDouble(15000.0));  // kN/m², as stored
  tree.HandleSetPropertyValuesCommand(sand.get(), values, spdTemporaryValue);
  tree.HandleSetPropertyValuesCommand(sand.get(), values, spdCommandExecution);
  ASSERT_EQ(tree.Lines.size(), 1u);
  // The argument is in the presentation unit of stresses (kN/mm² here), not the stored value.
  auto* eref = dynamic_cast<TIPDoubleWithUnit*>(TMaterialXTools::GetUserPropertyFrom(sand.get(), "ERef"));
  ASSERT_NE(eref, nullptr);
  // A kN/mm² is 1,000,000 kN/m², so 15000 becomes 0.015. The inequality below makes sure that the
  // units really differ.
  const double shown = units.GetUnit(eref->QuantityType())->ToPresentation(15000.0);
  EXPECT_NE(shown, 15000.0);
  // Even a single pair is sent with its name and addressed to the material, where the recording
  // tree above had a separate command for one value.
  EXPECT_EQ(tree.Lines[0], "setproperties Sand \"ERef\" " +
                               BaseCommandText().VarRecToCommandText(TValue::FromDouble(shown).AsVarRec()));
  EXPECT_EQ(tree.LastError, "");
  // The interpreter has turned 0.015 back into 15000; the tolerance allows for rounding on the way
  // there and back.
  EXPECT_NEAR(TMaterialXTools::GetUserPropertyValueFrom(sand.get(), "ERef"), 15000.0, 1e-6);
  const double newG = TMaterialXTools::GetUserPropertyValueFrom(sand.get(), "GRef");
  EXPECT_NE(newG, g);
  // G = E / (2 (1 + nu)): with nu = 0.3, for example, 15000 / 2.6 is about 5769.2. The check
  // before it makes sure that G was not at this value already.
  EXPECT_NEAR(newG, 15000.0 / (2 * (1 + nu)), 1e-6);
  TValue kept;
  EXPECT_FALSE(tree.HasTemporaryValueInCurrentEditing("ERef", kept)) << "applied: no longer temporary";
  // The source was declared after the tree and goes first, so the translator is detached while
  // both still exist.
  tree.ClassTranslator()->SetTree(nullptr);
}

}  // namespace material_x_tree_edit_test

namespace material_x_tree_link_test {

// The program's tree's link spans the edited column; a Boolean's shrinks to the corner.
TEST(MaterialXTreeEditLinkVistar, BoundsSpanTheColumnAndABooleanCollapsesToTheCorner) {
  test::EditorFixture f;
  test::FakeTreeView view;
  // The Boolean collapses to a rectangle without width or height at the lower right corner (250,
  // 28); the number keeps the full column from 100 to 250.
  for (const auto& [name, expected] : {std::pair{std::string("Flag"), TRect{250, 28, 250, 28}},
                                       std::pair{std::string("Depth"), TRect{100, 14, 250, 28}}}) {
    TIPMaterialXTreeEditLinkVistar link(f.P(name), f.Object.get());
    // Only column 2 gives 100 to 250 and any other 0 to 50, so a link that asked for the wrong
    // column would be noticed.
    link.SetColumnBounds([](int AColumn) { return std::make_pair(AColumn == 2 ? 100 : 0, AColumn == 2 ? 250 : 50); });
    // Comes before the bounds are set, since this is where the link learns which column it edits.
    ASSERT_TRUE(link.PrepareEdit(&view, nullptr, 2)) << name;
    // Left and right, 0 and 50, are replaced by the column's 100 and 250. The bottom 28 is kept
    // and the top moves from 10 to 14.
    link.SetBounds({0, 10, 50, 28});
    EXPECT_EQ(link.GetBounds(), expected) << name;
  }
}

}  // namespace material_x_tree_link_test
