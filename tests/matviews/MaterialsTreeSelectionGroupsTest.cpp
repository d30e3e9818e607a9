// The classic materials tree (flat and grouped by model, drainage type and
// name; sorting; selection; dragging; folder pictures), the material
// selection frame's model (set types, the soil grouping remembered, rebuilds)
// and the material groups of the multi-material form.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "materials/classic/ClassicMaterialsInit.h"
#include "materials/classic/MaterialsSoil.h"
#include "materials/classic/MaterialsStructural.h"
#include "materials/classic/QvxMaterialList.h"
#include "materials/views/classic/MaterialGroups.h"
#include "materials/views/classic/MaterialSelection.h"
#include "materials/views/classic/MaterialsTree.h"
#include "objects/QvxIPTexts.h"
#include "objects/QvxObjectManager.h"
#include "runtime/Exceptions.h"
#include "tests/support/ClassicMaterials.h"
#include "tests/support/FakeTreeView.h"
#include "tests/support/RecordingTreeCanvas.h"

namespace classic_materials_tree_test {

using namespace qvx;
using qvx::test::FakeTreeView;
using qvx::test::MakeTestSoil;
using qvx::test::TRecordingTreeCanvas;
using qvx::test::TTestSoilMaterial;

// A project's material list of test soils, plates and others, and a tree over a fake view.
struct MaterialsTreeFixture : testing::Test {
  // The members depend on each other in this order: the manager takes the register, and the list
  // takes the manager. They are destroyed in reverse, so neither loses what it points to.
  TUniqueIDRegister Ids;
  TQvxObjectManager Manager{&Ids};
  QvxPtr<TQvxMaterialList> List = TQvxMaterialList::Create(&Manager, true);
  FakeTreeView View;

  // release() gives up the smart pointer's hold before the list receives the material; the pointer
  // returned is for comparing and calling only, and no test deletes it.
  TQvxMaterial* AddSoil(int AModel, const std::string& AName, TDrainageSetting ADrainage = dsDrained) {
    TQvxMaterial* soil = MakeTestSoil(AModel, AName, ADrainage, &Manager).release();
    List->Add(soil);
    return soil;
  }
  template <class T>
  TQvxMaterial* Add(const std::string& AName) {
    // The name is set while the smart pointer still holds the material, so the list receives it
    // already named.
    QvxPtr<T> material = T::Create(&Manager);
    material->SetIdentification(AName);
    TQvxMaterial* raw = material.release();
    List->Add(raw);
    return raw;
  }
  // "text" per row, children indented by two blanks, in tree order.
  static std::vector<std::string> Rows(TMaterialsTree& ATree) {
    std::vector<std::string> rows;
    for (TVirtualNode* node : ATree.RowsInTreeOrder()) {
      // A row counts as a child when its parent is not the view's invisible root. Deeper levels
      // would get the same two blanks, which is enough for a tree of groups and materials.
      const bool child = ATree.View()->NodeParent(node) != ATree.View()->RootNode();
      rows.push_back((child ? "  " : "") + ATree.NodeData(node)->Text);
    }
    return rows;
  }
};

using MaterialsTreeTest = MaterialsTreeFixture;

TEST_F(MaterialsTreeTest, AClassWithoutMaterialsGivesAnEmptyTree) {
  // The list is not empty, but holds nothing of the class asked for; no group row may appear
  // either.
  Add<TMatPlate2D>("Wall plate");
  TMaterialsTree tree(&View, List.get());
  tree.SetViewCriteria(&TTestSoilMaterial::StaticClassType(), goModelType);
  EXPECT_TRUE(tree.RowsInTreeOrder().empty());
  EXPECT_EQ(tree.GetSelectedMaterial(), nullptr);
  EXPECT_TRUE(tree.GetSelectedMaterials().empty());
  // A null class changes nothing.
  tree.SetViewCriteria(nullptr, goNone);
  // The call with null is dropped as a whole, so the soil class of the call before it still
  // stands.
  EXPECT_EQ(tree.MaterialClass(), &TTestSoilMaterial::StaticClassType());
}

TEST_F(MaterialsTreeTest, GroupsAndTheirMaterialsAreSortedByTextIgnoringCase) {
  // The names mix upper and lower case on purpose: a plain byte order would put "Clay" before
  // "adobe" and "Gravel" before "sand" only by chance of their capitals.
  AddSoil(kSoilModelMohrCoulomb, "sand");
  AddSoil(kSoilModelHardeningSoil, "Clay");
  AddSoil(kSoilModelMohrCoulomb, "Gravel");
  AddSoil(kSoilModelHardeningSoil, "adobe");
  TMaterialsTree tree(&View, List.get());
  tree.SetViewCriteria(&TTestSoilMaterial::StaticClassType(), goModelType);
  EXPECT_EQ(Rows(tree),
            (std::vector<std::string>{"Hardening soil", "  adobe", "  Clay", "Mohr-Coulomb", "  Gravel", "  sand"}));
  EXPECT_TRUE(tree.IsMultiLevel());
  // The indent goes with the levels: 18 while there are groups to open, 0 for the flat list, where
  // it would only waste room.
  EXPECT_EQ(tree.TreeIndent(), 18);
  // A group row records its model key.
  EXPECT_EQ(tree.NodeData(tree.RowsInTreeOrder()[0])->ModelKey, kSoilModelHardeningSoil);

  tree.SetViewCriteria(&TTestSoilMaterial::StaticClassType(), goNone);
  EXPECT_EQ(Rows(tree), (std::vector<std::string>{"adobe", "Clay", "Gravel", "sand"}));
  EXPECT_FALSE(tree.IsMultiLevel());
  EXPECT_EQ(tree.TreeIndent(), 0);
}

TEST_F(MaterialsTreeTest, DrainageAndNameGroups) {
  AddSoil(2, "Peat", dsUndrainedA);
  // A material without a name gives a row with empty text, which Rows shows as the two blanks of
  // the child indent alone.
  AddSoil(2, "", dsDrained);
  AddSoil(2, "peat 2", dsNonPorous);
  AddSoil(2, "Ëlm", dsUndrainedA);
  TMaterialsTree tree(&View, List.get());
  tree.SetViewCriteria(&TTestSoilMaterial::StaticClassType(), goMaterialType);
  // Upper-cased ordinal order: "PEAT" before "ËLM".
  EXPECT_EQ(Rows(tree),
            (std::vector<std::string>{"Drained", "  ", "Non-porous", "  peat 2", "Undrained (A)", "  Peat", "  Ëlm"}));
  // An empty identification lands in "#"; lower and upper case share a group;
  // a letter beyond ASCII is its own key (sorted after the ASCII ones).
  tree.SetViewCriteria(&TTestSoilMaterial::StaticClassType(), goMaterialName);
  EXPECT_EQ(Rows(tree), (std::vector<std::string>{"#", "  ", "P", "  Peat", "  peat 2", "Ë", "  Ëlm"}));
}

TEST_F(MaterialsTreeTest, MaterialsOfASubclassAreLeftOut) {
  Add<TMatPlate3D>("Slab");
  Add<TMatWall>("Wall");
  TMaterialsTree tree(&View, List.get());
  tree.SetViewCriteria(&TMatPlate3D::StaticClassType(), goNone);
  EXPECT_EQ(Rows(tree), (std::vector<std::string>{"Slab"}));
  // The list changed: a rebuild shows it with the same class and order.
  Add<TMatPlate3D>("Apron");
  // Rebuild takes no arguments: class and grouping are those of the last SetViewCriteria, so
  // "Apron" comes in sorted before "Slab".
  tree.Rebuild();
  EXPECT_EQ(Rows(tree), (std::vector<std::string>{"Apron", "Slab"}));
}

TEST_F(MaterialsTreeTest, SelectionAnswersByIdentifierFocusAndTreeOrder) {
  TQvxMaterial* a = AddSoil(2, "A");
  TQvxMaterial* b = AddSoil(3, "B");
  TQvxMaterial* c = AddSoil(2, "C");
  TMaterialsTree tree(&View, List.get());
  tree.SetViewCriteria(&TTestSoilMaterial::StaticClassType(), goModelType);
  // Looks the row up by the material's unique ID and answers whether it was found, moving both
  // focus and selection to it.
  ASSERT_TRUE(tree.SelectMaterial(c->UniqueID()));
  EXPECT_EQ(tree.GetSelectedMaterial(), c);
  // Its group was opened to show it.
  EXPECT_TRUE(View.IsExpanded(View.NodeParent(View.FocusedNode())));
  // An ID that no material has gives false and also clears the selection; the one made just before
  // does not survive.
  EXPECT_FALSE(tree.SelectMaterial(TUniqueID()));
  EXPECT_TRUE(tree.GetSelectedMaterials().empty());

  // Rows: [Hardening soil] B [Mohr-Coulomb] A C. With A and C selected and C
  // focused, the nearest unselected row before C is their group: no material.
  tree.SelectMaterial(c->UniqueID());
  // These node pointers stay usable for the rest of the test because nothing rebuilds the tree
  // after this point.
  const std::vector<TVirtualNode*> rows = tree.RowsInTreeOrder();
  // Adds A to the selection while the focus stays on C. The answer below is in tree order, A
  // before C, although C was selected first.
  tree.SetSelected(rows[3], true);
  EXPECT_EQ(tree.GetSelectedMaterials(), (std::vector<TQvxMaterial*>{a, c}));
  EXPECT_EQ(tree.GetUnselectedMaterialNearFocusedNode(), nullptr);
  // With the group row selected as well, the search upwards from C passes rows 3 and 2 and stops
  // at row 1, which is B.
  tree.SetSelected(rows[2], true);
  EXPECT_EQ(tree.GetUnselectedMaterialNearFocusedNode(), b);
  // With everything before it selected, the first unselected row after it.
  tree.SelectMaterial(a->UniqueID());
  // A in row 3 has the focus and rows 0 to 2 are now selected too, so nothing is left above it;
  // the search turns downwards and finds row 4, C.
  tree.SetSelected(rows[0], true);
  tree.SetSelected(rows[1], true);
  tree.SetSelected(rows[2], true);
  EXPECT_EQ(tree.GetUnselectedMaterialNearFocusedNode(), c);
  // Focus on a group row: no selected material.
  tree.FocusNode(rows[2]);
  EXPECT_EQ(tree.GetSelectedMaterial(), nullptr);
}

// Allows what the list says, and counts starts and ends.
struct TAllowListDragStrategy : TMaterialsTreeDragStrategy {
  // Holds plain pointers for comparison; an empty list allows no drag at all.
  std::vector<TQvxMaterial*> Allowed;
  int Starts = 0;
  int Ends = 0;
  bool IsDragAllowed(TQvxMaterial* AMaterial) override {
    return std::find(Allowed.begin(), Allowed.end(), AMaterial) != Allowed.end();
  }
  void StartDrag() override { ++Starts; }
  void EndDrag() override { ++Ends; }
};

TEST_F(MaterialsTreeTest, OnlyMaterialRowsDragAndOnlyAnotherTreeTakesTheDrop) {
  TQvxMaterial* a = AddSoil(2, "A");
  AddSoil(2, "B");
  int drops = 0;
  // The handler gets both trees but only counts, since the test asks whether a drop is passed on,
  // not what it does.
  TMaterialsTree tree(&View, List.get(), [&](TMaterialsTree*, TMaterialsTree*) { ++drops; });
  tree.SetViewCriteria(&TTestSoilMaterial::StaticClassType(), goModelType);
  const std::vector<TVirtualNode*> rows = tree.RowsInTreeOrder();  // group, A, B
  // A group row has no material behind it, so it cannot be dragged, with or without a strategy.
  EXPECT_FALSE(tree.DragAllowed(rows[0]));
  EXPECT_TRUE(tree.DragAllowed(rows[1]));

  TAllowListDragStrategy strategy;
  strategy.Allowed = {a};
  tree.SetDragStrategy(&strategy);
  // Without a strategy each material row may be dragged; with this one the answer is taken from
  // its list, so A passes and B does not.
  EXPECT_TRUE(tree.DragAllowed(rows[1]));
  EXPECT_FALSE(tree.DragAllowed(rows[2]));
  // The tree passes start and end on to its strategy, once for each call.
  tree.StartDrag();
  tree.EndDrag();
  EXPECT_EQ(strategy.Starts, 1);
  EXPECT_EQ(strategy.Ends, 1);

  // A second tree over the same list but with its own view. What counts for a drop is that the
  // trees differ, not that their lists do.
  FakeTreeView otherView;
  TMaterialsTree other(&otherView, List.get());
  EXPECT_FALSE(tree.DragOver(&tree));
  EXPECT_TRUE(tree.DragOver(&other));
  // DragDrop makes its own check of the source: a drop of the tree on itself is ignored even when
  // nobody asked DragOver first.
  tree.DragDrop(&tree);
  EXPECT_EQ(drops, 0);
  tree.DragDrop(&other);
  EXPECT_EQ(drops, 1);
}

// The platform's pictures are set for the scope.
struct ScopedSystemImages {
  // The picture list is static and shared by the tests. The destructor empties it even when an
  // ASSERT leaves the test early, so no pictures leak into the next one.
  explicit ScopedSystemImages(const TSystemImageList::TIconProbe& AProbe) { TSystemImageList::Initialize(AProbe); }
  ~ScopedSystemImages() { TSystemImageList::Finalize(); }
};

TEST_F(MaterialsTreeTest, GroupRowsShowFoldersAndMaterialRowsTheirColour) {
  // Only the two folders exist on this platform.
  ScopedSystemImages images([](TSystemImageType AType, bool) {
    // The size argument is ignored, so each folder exists both small and large; a picture found as
    // small only would make Initialize throw.
    return AType == TSystemImageType::sitFolder || AType == TSystemImageType::sitFolderOpen;
  });
  // Indexes are given out to the pictures that exist, from 0 on, and are not the system's IDs. A
  // picture that was not found answers -1.
  EXPECT_EQ(TSystemImageList::GetImageIndex(TSystemImageType::sitFolder), 0);
  EXPECT_EQ(TSystemImageList::GetImageIndex(TSystemImageType::sitFolderOpen), 1);
  EXPECT_EQ(TSystemImageList::GetImageIndex(TSystemImageType::sitPrinter), -1);

  TQvxMaterial* soil = AddSoil(2, "Sand");
  soil->SetColor(0x00FF00);
  TMaterialsTree tree(&View, List.get());
  tree.SetViewCriteria(&TTestSoilMaterial::StaticClassType(), goModelType);
  // Fetched after SetViewCriteria, because the renderer belongs to the present kind of tree; the
  // flat part below fetches it again for the same reason.
  auto* renderer = dynamic_cast<TMatTreeRendererWithColor*>(tree.Renderer());
  ASSERT_NE(renderer, nullptr);
  const std::vector<TVirtualNode*> rows = tree.RowsInTreeOrder();
  View.SetExpanded(rows[0], false);
  // The second argument is the kind of image asked for. For kinds 0 and 1 a group row gives the
  // folder that fits its state: index 0 when closed, 1 when open.
  EXPECT_EQ(renderer->GetImageIndex(rows[0], 0), 0);
  View.SetExpanded(rows[0], true);
  EXPECT_EQ(renderer->GetImageIndex(rows[0], 1), 1);
  EXPECT_EQ(renderer->GetImageIndex(rows[0], 2), -1);  // other image kinds
  EXPECT_EQ(renderer->GetImageIndex(rows[1], 0), -1);  // not a root row

  TRecordingTreeCanvas canvas;
  renderer->DrawNode({&canvas, rows[0], 0, {0, 0, 200, 20}});
  ASSERT_EQ(canvas.Images.size(), 1u);
  // The group was left expanded above, so the open folder is the one drawn.
  EXPECT_EQ(canvas.Images[0].Index, 1);
  EXPECT_EQ(canvas.TextsDrawn(), (std::vector<std::string>{"Mohr-Coulomb"}));
  canvas.Clear();
  renderer->DrawNode({&canvas, rows[1], 0, {0, 0, 200, 20}});
  ASSERT_EQ(canvas.Rectangles.size(), 1u);
  EXPECT_EQ(canvas.Rectangles[0].BrushColor, 0x00FF00);
  // The colour box is 14 by 14 and centred in the row of height 20: (20 - 14) / 2 = 3, so it runs
  // from 3 to 17. The text starts at 18, a gap of 4 after the box.
  EXPECT_EQ(canvas.Rectangles[0].Rect, (TRect{0, 3, 14, 17}));
  EXPECT_EQ(canvas.Texts.at(0).At.X, 18);

  // Flat: no folders.
  tree.SetViewCriteria(&TTestSoilMaterial::StaticClassType(), goNone);
  auto* flat = dynamic_cast<TMatTreeRendererWithColor*>(tree.Renderer());
  EXPECT_EQ(flat->GetImageIndex(tree.RowsInTreeOrder()[0], 0), -1);
}

TEST(SystemImageListTest, APictureThereAsSmallButNotAsLargeIsAnError) {
  try {
    // The probe finds the picture only when asked for the small one, which is the mismatch that
    // Initialize refuses.
    TSystemImageList::Initialize(
        [](TSystemImageType AType, bool ALarge) { return AType == TSystemImageType::sitEntireNetwork && !ALarge; });
    // Without this line the test would pass silently if Initialize did not throw.
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Did not expect icon with system ID = 13 to be present as small, but not as large");
  }
  // Nothing was kept.
  EXPECT_EQ(TSystemImageList::GetImageIndex(TSystemImageType::sitEntireNetwork), -1);
  // The system's IDs can be asked for although no picture is loaded at this point.
  EXPECT_EQ(TSystemImageList::StockIconId(TSystemImageType::sitCellphone), 99);
  EXPECT_EQ(TSystemImageList::StockIconId(TSystemImageType::sitFolderOpen), 4);
}

// ---------------------------------------------------------------------------
// The selection frame's model

struct MaterialSelectionTest : MaterialsTreeFixture {
  // Built from the view and list of the base fixture, which exist before it and are destroyed
  // after it.
  std::unique_ptr<TMaterialsTree> Tree = std::make_unique<TMaterialsTree>(&View, List.get());
  std::vector<TQvxMaterial*> Told;
  std::unique_ptr<TMaterialSelectionModel> Make(const TMaterialSelectionModel::TMaterialClasses& AClasses) {
    auto model = std::make_unique<TMaterialSelectionModel>(Tree.get(), List.get(), AClasses);
    // The handler is set only once the model exists, so Told starts with the call that
    // SetOnMaterialSelectionUpdate makes itself, not with anything from the constructor.
    model->SetOnMaterialSelectionUpdate([this](TQvxMaterial* AMaterial) { Told.push_back(AMaterial); });
    return model;
  }
};

// Plates come before soil here, and two plate classes are given, so that the tests can tell the
// model's own order and its choice of one class for each group from the order passed in.
const TMaterialSelectionModel::TMaterialClasses kPlateAndSoil = {
    &TMatPlate2D::StaticClassType(), &TMatSoil::StaticClassType(), &TMatPlate3D::StaticClassType()};

TEST_F(MaterialSelectionTest, SetTypesFollowTheFixedOrderOneClassEach) {
  auto model = Make(kPlateAndSoil);
  // Three classes give two entries: soil moves to the front, and the 3D plate adds none because
  // the 2D plate already serves "Plates".
  EXPECT_EQ(model->SetTypeItems(), (std::vector<std::string>{"Soil and interfaces", "Plates"}));
  // The first class of a group serves it.
  EXPECT_EQ(model->SetTypeClasses()[1], &TMatPlate2D::StaticClassType());
  EXPECT_EQ(model->GroupOrderItems(),
            (std::vector<std::string>{"Model type", "Material type", "Material name", "None"}));
  // After creation: soil, ungrouped, the grouping box enabled.
  EXPECT_EQ(model->SetTypeIndex(), 0);
  EXPECT_EQ(model->GetSelectedMaterialClass(), &TMatSoil::StaticClassType());
  EXPECT_TRUE(model->GroupOrderEnabled());
  // Index 3 is "None" in the list of grouping items checked above.
  EXPECT_EQ(model->GetSelectedGroupingOrder(), 3);
  EXPECT_EQ(Tree->GroupingOrder(), goNone);
}

TEST_F(MaterialSelectionTest, TheSoilGroupingIsRememberedAcrossSetTypes) {
  Add<TMatPlate2D>("Plate B");
  Add<TMatPlate2D>("Plate A");
  auto model = Make(kPlateAndSoil);
  model->SetGroupOrderIndex(0);
  EXPECT_EQ(Tree->GroupingOrder(), goModelType);
  // Only soil can be grouped. Going to plates switches the box off and shows "None", while the
  // soil's choice, index 0, is kept aside.
  model->SetSetTypeIndex(1);
  EXPECT_FALSE(model->GroupOrderEnabled());
  EXPECT_EQ(model->GetSelectedGroupingOrder(), 3);
  EXPECT_EQ(Tree->MaterialClass(), &TMatPlate2D::StaticClassType());
  // The first row is focused and told.
  ASSERT_NE(model->GetSelectedMaterial(), nullptr);
  // "Plate A" was added second but sorts first, so the row that gets the focus is the first of the
  // tree, not of the list.
  EXPECT_EQ(model->GetSelectedMaterial()->GetIdentification(), "Plate A");
  EXPECT_EQ(Told.back(), model->GetSelectedMaterial());
  // A choice in the disabled box keeps "None" and leaves the soil grouping alone.
  model->SetGroupOrderIndex(2);
  EXPECT_EQ(model->GetSelectedGroupingOrder(), 3);
  // Back at soil the box shows index 0 again, not the 2 that was tried while it was disabled.
  model->SetSetTypeIndex(0);
  EXPECT_EQ(model->GetSelectedGroupingOrder(), 0);
  EXPECT_EQ(Tree->GroupingOrder(), goModelType);
}

TEST_F(MaterialSelectionTest, AChangeOfTheListRebuildsWithTheSetTypeAndGrouping) {
  Add<TMatPlate2D>("Plate");
  auto model = Make(kPlateAndSoil);
  model->SetSetTypeIndex(1);
  EXPECT_EQ(Rows(*Tree), (std::vector<std::string>{"Plate"}));
  // No Rebuild is called here: the model hears of the list's change and rebuilds the tree with the
  // present class. A tree without a model has to be told.
  Add<TMatPlate2D>("Another plate");
  EXPECT_EQ(Rows(*Tree), (std::vector<std::string>{"Another plate", "Plate"}));
}

TEST_F(MaterialSelectionTest, AnUnlistedClassEmptiesTheSetType) {
  auto model = Make(kPlateAndSoil);
  int changes = 0;
  model->OnSetTypeChange = [&] { ++changes; };
  model->SetSelectedMaterialClass(&TMatPlate2D::StaticClassType());
  EXPECT_EQ(model->SetTypeIndex(), 1);
  // Setting the class from code raises the same event as a choice in the box, once for the change
  // from soil to plates.
  EXPECT_EQ(changes, 1);
  // A class that none of the entries serves leaves the box without a choice: index -1 and a null
  // class, rather than the former one.
  model->SetSelectedMaterialClass(&TMatSpring::StaticClassType());
  EXPECT_EQ(model->SetTypeIndex(), -1);
  EXPECT_EQ(model->GetSelectedMaterialClass(), nullptr);
  model->SetSelectedMaterialClass(nullptr);
  EXPECT_EQ(model->SetTypeIndex(), -1);
  // With no set type chosen, a null material is simply not found; the call answers false.
  EXPECT_FALSE(model->SelectMaterial(nullptr));
}

TEST_F(MaterialSelectionTest, TheHandlerHearsAtOnceAndTheListLetsGoOfTheModel) {
  TQvxMaterial* plate = Add<TMatPlate2D>("Plate");
  {
    // Made by hand instead of through Make, so that the plate is already selected when the handler
    // is set.
    auto model = std::make_unique<TMaterialSelectionModel>(Tree.get(), List.get(), kPlateAndSoil);
    model->SetSetTypeIndex(1);
    model->SetOnMaterialSelectionUpdate([this](TQvxMaterial* AMaterial) { Told.push_back(AMaterial); });
    // Exactly one entry: setting the handler reports the current material at once, and the earlier
    // selection reached nobody.
    EXPECT_EQ(Told, (std::vector<TQvxMaterial*>{plate}));
  }
  // The model is gone: a change of the list reaches nobody.
  Add<TMatPlate2D>("Later");
  // The tree and the list outlive the model, so adding a plate still sends the list's notice. The
  // model must have left the list when it was destroyed, or its handler would run on a dead
  // object.
  EXPECT_EQ(Told.size(), 1u);
}

// ---------------------------------------------------------------------------
// Material groups

using MaterialGroupsTest = MaterialsTreeFixture;

// Returns void because ASSERT_NE needs it. A failed assertion leaves this helper only; the calling
// test goes on. The cast is null both for a missing property and for one that is not a text.
void ChooseText(TQvxMaterial& AMaterial, TMatPropKind AKind, const std::string& AValue) {
  auto* property = dynamic_cast<TIPText*>(AMaterial.GetIntrinsicPropertyByName(TQvxMaterial::PropertyName(AKind)));
  ASSERT_NE(property, nullptr);
  property->SetValue(AValue);
}

// Keeps the order of the groups, so the tests can check it together with the names.
std::vector<std::string> GroupNames(const TMaterialsGroupList& AGroups) {
  std::vector<std::string> names;
  for (int i = 0; i < AGroups.Count(); ++i) names.push_back(AGroups.Group(i)->FullyQualifiedName());
  return names;
}

TEST_F(MaterialGroupsTest, GroupsFollowTheirFirstMaterialPlatesShareOne) {
  TQvxMaterial* mc = AddSoil(kSoilModelMohrCoulomb, "MC");
  AddSoil(kSoilModelHardeningSoil, "HS");
  Add<TMatPlate2D>("Plate 2D");
  TQvxMaterial* mc2 = AddSoil(kSoilModelMohrCoulomb, "MC 2");
  Add<TMatPlate3D>("Plate 3D");
  Add<TMatWall>("Wall");
  // Remembered before the groups are built, to be compared with the index after them at the end of
  // the test.
  const std::int32_t index = mc->MatIndex();
  const TMaterialsGroupList groups(*List);
  // A group stands where its first material stands in the list. "MC 2" therefore joins the first
  // group instead of opening a fourth, and the 3D plate joins the 2D one under "Plate".
  EXPECT_EQ(GroupNames(groups),
            (std::vector<std::string>{"Soil - Mohr-Coulomb", "Soil - Hardening soil", "Plate", "Wall"}));
  EXPECT_EQ(groups.Group(2)->GetModelsCount(), 2);
  // The lookup ignores case; a name that no group has gives null, as for Hoek-Brown below.
  TMaterialsGroup* clays = groups.GetByFullyQualifiedName("soil - mohr-coulomb");
  ASSERT_NE(clays, nullptr);
  EXPECT_EQ(clays->Models(), (std::vector<TQvxMaterial*>{mc, mc2}));
  EXPECT_EQ(clays->GetModel(1), mc2);
  EXPECT_EQ(groups.GroupNameOf(mc), "Soil - Mohr-Coulomb");
  EXPECT_EQ(groups.GetByFullyQualifiedName("Soil - Hoek-Brown"), nullptr);
  // The plates' group gives no soil.
  EXPECT_EQ(groups.Group(2)->GetModel(0), nullptr);
  EXPECT_TRUE(groups.SoilModels().Contains(SoilModelValue(kSoilModelMohrCoulomb)));
  EXPECT_TRUE(groups.SoilModels().Contains(SoilModelValue(kSoilModelHardeningSoil)));
  // The set holds only models that occur in the list; no soil here has model 1.
  EXPECT_FALSE(groups.SoilModels().Contains(SoilModelValue(1)));
  // Grouping leaves the project's materials as they were.
  EXPECT_EQ(mc->MatIndex(), index);
}

TEST_F(MaterialGroupsTest, UserDefinedSoilsOfTwoLibrariesGiveTwoGroups) {
  // Three soils over two libraries: the third names the first library again and must join its
  // group, giving counts of 2 and 1.
  for (const char* library : {"first.so", "second.so", "first.so"}) {
    TQvxMaterial* soil = AddSoil(kSoilModelUserDefined, library);
    // Library and model name both go into the group's name, as in "Soil - first.so - Creep", so
    // the two texts must be set before the groups are built.
    ChooseText(*soil, ppUserDLLName, library);
    ChooseText(*soil, ppUserModel, "Creep");
  }
  const TMaterialsGroupList groups(*List);
  EXPECT_EQ(GroupNames(groups), (std::vector<std::string>{"Soil - first.so - Creep", "Soil - second.so - Creep"}));
  EXPECT_EQ(groups.Group(0)->GetModelsCount(), 2);
}

}  // namespace classic_materials_tree_test

namespace classic_materials_tree_test {

// Classic soil sets of the registered model strategies (the classic materials' start-up).
struct ClassicSoilSetsTest : MaterialsTreeFixture {
  // The models' strategies must be registered before AddSet creates a soil set of one of them.
  ClassicSoilSetsTest() { initializeClassicMaterials(); }
  // Made inside an undo step, as the program's commands make them (the
  // strategy changes which choices its enumerations offer).
  TQvxMaterial* AddSet(classicmat::TSoilModelType AModel, const std::string& AName) {
    // Declared outside the lambda so that the set can be returned after the snapshot has ended.
    // The list creates the material itself, so no Add follows.
    TQvxMaterial* soil = nullptr;
    WithChoicesSnapshot(*List, [&] {
      soil = List->CreateMaterial(TMatSoil::StaticClassType(), AModel);
      soil->SetIdentification(AName);
    });
    return soil;
  }
};

TEST_F(ClassicSoilSetsTest, SoilSetsGroupByTheirModelsInTreeAndGroups) {
  AddSet(smMC, "Sand");
  AddSet(smHS, "Clay");
  Add<TMatPlate2D>("Plate");
  TMaterialsTree tree(&View, List.get());
  TMaterialSelectionModel model(&tree, List.get(), kPlateAndSoil);
  // A new model starts on soil, whose grouping may be chosen; without that, the index set below
  // would be ignored.
  EXPECT_TRUE(model.GroupOrderEnabled());
  model.SetGroupOrderIndex(0);
  EXPECT_EQ(Rows(tree), (std::vector<std::string>{"Hardening soil", "  Clay", "Mohr-Coulomb", "  Sand"}));
  const TMaterialsGroupList groups(*List);
  // The same sets come in two orders: the tree sorts by text, so "Hardening soil" is first, while
  // the groups follow the list, where the Mohr-Coulomb set was made first.
  EXPECT_EQ(GroupNames(groups), (std::vector<std::string>{"Soil - Mohr-Coulomb", "Soil - Hardening soil", "Plate"}));
}

}  // namespace classic_materials_tree_test
