// The sets tree over a project's soils and structures: the four groupings,
// their caption order, selection and focus, the colours of a material's state,
// dragging between trees, and an undefined order refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "materials/framework/classes/QvxPlateMaterialX.h"
#include "materials/framework/classes/QvxSoilMaterialX.h"
#include "core/SystemColors.h"
#include "materials/views/mx/MaterialXSetsTree.h"
#include "tests/support/FakeTreeView.h"
#include "tests/support/MaterialViewFixtures.h"
#include "tests/support/RecordingTreeCanvas.h"

using namespace qvx;

namespace material_x_sets_tree_test {

using TRows = std::vector<std::string>;

struct MaterialXSetsTreeTest : ::testing::Test {
  test::ScopedStructuralMaterialsX materialsX;  // soils and structures
  QvxPtr<TQvxMaterialXList> list = TQvxMaterialXList::Create(nullptr, true);
  test::FakeTreeView view;
  TMaterialXSetsTree tree{&view, list.get()};

  // The raw pointer is taken before release, because the list holds the soil afterwards and the
  // tests need it for comparisons. An empty identification stays empty in the property, but the
  // material is then named "Unnamed".
  TQvxMaterialX* AddSoil(TMXSoil_MaterialModel AModel, const std::string& AIdentification, int ADrainage = 0) {
    QvxPtr<TQvxMaterialX> soil = test::MakeSoilMaterialX(
        AModel,
        {{"DrainageType", TValue::FromInteger(ADrainage)}, {"Identification", TValue::FromString(AIdentification)}},
        nullptr, AIdentification.empty() ? std::string("Unnamed") : AIdentification);
    TQvxMaterialX* result = soil.get();
    list->Add(soil.release());
    return result;
  }
  void Show(TGroupOrder AOrder) { tree.SetViewCriteria(&TQvxSoilMaterialX::StaticClassType(), AOrder); }
  // Each row as its caption, children indented by two spaces.
  std::vector<std::string> Rows() {
    // One level of indent is enough: a row is either directly under the root or inside a group. In
    // a flat list no row is indented.
    std::vector<std::string> rows;
    for (TVirtualNode* node : tree.RowsInTreeOrder())
      rows.push_back((view.NodeParent(node) != view.RootNode() ? "  " : "") + tree.NodeData(node)->Caption);
    return rows;
  }
};

TEST_F(MaterialXSetsTreeTest, ModelGroupsAreCaptionedByTheModelAndHoldTheirSoils) {
  AddSoil(mxsmmHardeningSoil, "Clay");
  AddSoil(mxsmmLinearElastic, "Rock");
  AddSoil(mxsmmHardeningSoil, "Silt");
  // Clay and Silt end up in one group although Rock was added between them; the groups are ordered
  // by caption and not by when their first soil was added.
  Show(TGroupOrder::goModelType);
  EXPECT_TRUE(tree.TreeManager()->IsMultiLevel());
  EXPECT_EQ(Rows(), (TRows{"Hardening Soil", "  Clay", "  Silt", "Linear Elastic", "  Rock"}));
}

TEST_F(MaterialXSetsTreeTest, NameGroupsTakeTheFirstCharacterUpperCasedAndHashForNone) {
  AddSoil(mxsmmMohrCoulomb, "beta");
  AddSoil(mxsmmMohrCoulomb, "Alpha");
  AddSoil(mxsmmMohrCoulomb, "apple");
  // With no first character to take, this soil falls under "#", and its row shows the name
  // "Unnamed" given by AddSoil.
  AddSoil(mxsmmMohrCoulomb, "");
  AddSoil(mxsmmMohrCoulomb, "\xC3\xA9tude");  // "étude": its first code point, kept whole
  Show(TGroupOrder::goMaterialName);          // groups by identification, rows show the names (capitalised)
  // "Alpha" and "apple" meet under "A" because the group letter is upper-cased first. The two-byte
  // character stays as it is and sorts after the letters; cutting after one byte would leave a
  // broken caption.
  EXPECT_EQ(Rows(), (TRows{"#", "  Unnamed", "A", "  Alpha", "  Apple", "B", "  Beta", "\xC3\xA9", "  \xC3\xA9tude"}));
}

TEST_F(MaterialXSetsTreeTest, DrainageGroupsAndTheFlatListSortedWithoutRegardToCase) {
  AddSoil(mxsmmMohrCoulomb, "sand", 0);
  AddSoil(mxsmmMohrCoulomb, "Clay", 1);
  AddSoil(mxsmmMohrCoulomb, "peat", 4);
  Show(TGroupOrder::goMaterialType);
  // The drainage numbers 0, 4 and 1 appear in this order because the groups are sorted by caption:
  // "Drained", "Non-porous", "Undrained A".
  EXPECT_EQ(Rows(), (TRows{"Drained", "  Sand", "Non-porous", "  Peat", "Undrained A", "  Clay"}));
  Show(TGroupOrder::goNone);
  EXPECT_FALSE(tree.TreeManager()->IsMultiLevel());
  EXPECT_EQ(tree.TreeManager()->Indent(), 0);
  // The flat list shows "peat" and "sand" as they were entered, whereas the grouped rows above had
  // them capitalised.
  EXPECT_EQ(Rows(), (TRows{"Clay", "peat", "sand"}));
}

TEST_F(MaterialXSetsTreeTest, OnlyMaterialsOfExactlyTheClassAndAnEmptyClassGivesNoRows) {
  // The plate shares the list with the soil but is of another class than the one Show asks for, so
  // it must give no row.
  list->Add(test::MakeStructuralMaterialX(TQvxPlateMaterialX::StaticClassType(), mxsmtElastic, {}, nullptr, "Wall")
                .release());
  AddSoil(mxsmmMohrCoulomb, "Sand");
  Show(TGroupOrder::goNone);
  EXPECT_EQ(Rows(), (TRows{"Sand"}));
  // Nothing is read from the tree between emptying the list and the next Show, which builds the
  // rows afresh; grouping nothing gives no group rows either.
  list->Clear();
  Show(TGroupOrder::goModelType);
  EXPECT_TRUE(Rows().empty());
  EXPECT_EQ(tree.SelectedMaterial(), nullptr);
}

TEST_F(MaterialXSetsTreeTest, AnUndefinedOrderRaisesAndLeavesTheTreeAsItWas) {
  AddSoil(mxsmmMohrCoulomb, "Sand");
  Show(TGroupOrder::goModelType);
  // Kept to compare identity: finding the same manager after the exception shows that the order is
  // checked before the old manager is replaced.
  TMaterialXSetsTreeManager* before = tree.TreeManager();
  EXPECT_THROW(Show(static_cast<TGroupOrder>(9)), Exception);
  EXPECT_EQ(tree.TreeManager(), before);
  EXPECT_EQ(tree.GroupOrder(), TGroupOrder::goModelType);
  EXPECT_EQ(Rows(), (TRows{"Mohr-Coulomb", "  Sand"}));
  // The order passed here differs from the current one, so the next line would notice if it were
  // taken over despite the null class.
  tree.SetViewCriteria(nullptr, TGroupOrder::goNone);  // a null class changes nothing
  EXPECT_EQ(tree.GroupOrder(), TGroupOrder::goModelType);
}

TEST_F(MaterialXSetsTreeTest, SelectionFocusAndTheUnselectedNeighbour) {
  TQvxMaterialX* a = AddSoil(mxsmmMohrCoulomb, "A");
  TQvxMaterialX* b = AddSoil(mxsmmHardeningSoil, "B");
  TQvxMaterialX* c = AddSoil(mxsmmMohrCoulomb, "C");
  Show(TGroupOrder::goModelType);  // Hardening Soil: B; Mohr-Coulomb: A, C
  // Selecting by ID also focuses the row and expands its group, so the material is visible even if
  // its group was closed.
  ASSERT_TRUE(tree.SelectMaterial(c->UniqueID()));
  EXPECT_EQ(tree.SelectedMaterial(), c);
  EXPECT_TRUE(view.IsExpanded(view.NodeParent(tree.FindMaterialNode(c))));
  // This adds B to the selection and leaves the focus on C, which the neighbour search below
  // starts from.
  tree.SetSelected(tree.FindMaterialNode(b), true);
  tree.SetSelected(view.FirstChild(view.RootNode()), true);  // a group: skipped
  // The result follows the rows and not the order of selecting: C was selected first, but B's
  // group stands above.
  EXPECT_EQ(tree.SelectedMaterials(), (std::vector<TQvxMaterialX*>{b, c}));
  // Before the focused C the last unselected row is A.
  EXPECT_EQ(tree.GetUnselectedMaterialNearFocusedNode(), a);
  // Unlike SetSelected, SelectMaterial replaces the selection: {B, C} becomes {B}.
  ASSERT_TRUE(tree.SelectMaterial(b->UniqueID()));
  EXPECT_EQ(tree.SelectedMaterials(), (std::vector<TQvxMaterialX*>{b}));
  // Before B only its group row, unselected: a group gives no material.
  EXPECT_EQ(tree.GetUnselectedMaterialNearFocusedNode(), nullptr);
  // An ID that belongs to no material returns false and still clears the selection, so B does not
  // stay selected.
  EXPECT_FALSE(tree.SelectMaterial(TUniqueID()));
  EXPECT_TRUE(tree.SelectedMaterials().empty());
}

TEST_F(MaterialXSetsTreeTest, AStateWithAProblemGetsItsBackgroundItalicMessageAndTheSwatch) {
  TQvxMaterialX* sand = AddSoil(mxsmmMohrCoulomb, "Sand");
  Show(TGroupOrder::goNone);
  // Set after the rows were built, yet it shows in the drawing: the state is asked for when a row
  // is painted.
  tree.OnGetMaterialState = [](TQvxMaterialX*) {
    return TMaterialXState{TMaterialXValidity::mxvValidationError, "Invalid", ""};
  };
  test::TRecordingTreeCanvas canvas;
  const TTreePaintInfo info{&canvas, tree.FindMaterialNode(sand), 0, {0, 0, 200, 20}};
  tree.Renderer()->DrawNode(info);
  // The background has to come first, as it fills the whole row and would otherwise cover the
  // swatch.
  ASSERT_EQ(canvas.Rectangles.size(), 2U);
  EXPECT_EQ(canvas.Rectangles[0].BrushColor, kSetsTreeValidationErrorColour);
  EXPECT_EQ(canvas.Rectangles[0].Rect, (TRect{0, 0, 200, 20}));
  // The swatch: 14 x 14, vertically centred, outlined in the text colour.
  EXPECT_EQ(canvas.Rectangles[1].Rect, (TRect{0, 3, 14, 17}));
  EXPECT_EQ(canvas.Rectangles[1].PenColor, clBtnText);
  ASSERT_EQ(canvas.TextsDrawn(), (std::vector<std::string>{"Invalid", "Sand"}));
  // The message ends 16 before the right edge of the 200 wide row: one 40 wide would start at 200
  // - 16 - 40 = 144.
  EXPECT_EQ(canvas.Texts[0].At.X, 200 - 16 - canvas.TextWidth("Invalid"));
  EXPECT_TRUE(canvas.Texts[0].FontStyle.Contains(TFontStyle::fsItalic));
  // The caption starts after the 14 wide swatch and a gap of 4.
  EXPECT_EQ(canvas.Texts[1].At.X, 18);
  // A state without problem: no background, no message.
  tree.OnGetMaterialState = {};
  canvas.Clear();
  tree.Renderer()->DrawNode(info);
  // The one rectangle left is the swatch, which does not depend on the state.
  EXPECT_EQ(canvas.Rectangles.size(), 1U);
  EXPECT_EQ(canvas.TextsDrawn(), (std::vector<std::string>{"Sand"}));
  EXPECT_EQ(TMaterialXState{}.GetLongestMessage(), "");
  // With the last text empty, the short message is returned; a default state has neither and gives
  // an empty text.
  EXPECT_EQ((TMaterialXState{TMaterialXValidity::mxvOK, "short", ""}).GetLongestMessage(), "short");
}

TEST_F(MaterialXSetsTreeTest, DraggingTellsTheDropModesAndATreeRefusesItsOwnRows) {
  TQvxMaterialX* sand = AddSoil(mxsmmMohrCoulomb, "Sand");
  Show(TGroupOrder::goModelType);
  std::vector<TQvxMaterialX*> told;
  tree.DragStrategy()->OnInitializeDropModes = [&](TQvxMaterialX* AMaterial) { told.push_back(AMaterial); };
  // The first child of the root is the "Mohr-Coulomb" group row, which stands for no material and
  // cannot be dragged.
  EXPECT_FALSE(tree.DragAllowed(view.FirstChild(view.RootNode())));
  EXPECT_TRUE(tree.DragAllowed(tree.FindMaterialNode(sand)));
  tree.StartDrag();
  tree.EndDrag();
  // The start of a drag reports the material and its end reports null, so a listener can tell when
  // the drop modes no longer apply.
  EXPECT_EQ(told, (std::vector<TQvxMaterialX*>{sand, nullptr}));
  test::FakeTreeView otherView;
  int drops = 0;
  // The second tree shows the same list in its own view and gets a drop callback, which the
  // fixture's tree is built without.
  TMaterialXSetsTree other(&otherView, list.get(), [&](TMaterialXSetsTree*, TMaterialXSetsTree*) { ++drops; });
  EXPECT_FALSE(tree.DragOver(&tree));
  EXPECT_TRUE(other.DragOver(&tree));
  other.DragDrop(&tree);
  other.DragDrop(&other);
  // Two drops were made, but the one from the tree onto itself never reaches the callback.
  EXPECT_EQ(drops, 1);
}

}  // namespace material_x_sets_tree_test
