// The model explorer without widgets: the filter and the search over a small
// tree of names, and the entities' explorer over the two tetrahedra's entity
// model with a view's visibility manager.
#include "ui/views/ModelExplorer.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/HiddenSettings.h"
#include "model/datamodel/Entity.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/VisualizationDataFixtures.h"
#include "visualization/core/VisibilityManager.h"

namespace qvx {
namespace model_explorer_test {

// A tree of names given as "parent/child" paths; checked and active as listed.
class TNameExplorer final : public TBaseModelExplorer<std::string> {
public:
  explicit TNameExplorer(std::vector<std::string> APaths) : FPaths(std::move(APaths)) { Rebuild(); }
  // The node of that path ("Soils/Sand Layer").
  TExplorerNode* At(const std::string& APath) const {
    for (TExplorerNode* node : AllNodes())
      if (Item(*node) == APath) return node;
    return nullptr;
  }
  // The paths of the nodes the filter keeps, in display order.
  std::vector<std::string> Shown() const {
    std::vector<std::string> shown;
    for (TExplorerNode* node : AllNodes())
      if (!node->FilteredOut()) shown.push_back(Item(*node));
    return shown;
  }
  int Beeps = 0;
  std::vector<std::string> Clicked;
  std::map<std::string, std::int32_t> Active;
  std::set<std::string> Automatic;

protected:
  void BuildTree() override {
    Clear();
    for (const std::string& path : FPaths) {
      const auto slash = path.rfind('/');
      AddNode(slash == std::string::npos ? nullptr : At(path.substr(0, slash)), path);
    }
    OnBeep = [this] { ++Beeps; };
  }
  std::string GetNodeText(const std::string& AItem) const override { return AItem.substr(AItem.rfind('/') + 1); }
  std::uint32_t GetNodeColor(const std::string&) const override { return 0; }
  bool HasNodeColor(const std::string&) const override { return false; }
  std::int32_t GetCheckTriState(const std::string&) const override { return 2; }
  std::int32_t GetActiveTriState(const std::string& AItem) const override {
    const auto it = Active.find(AItem);
    return it == Active.end() ? 2 : it->second;
  }
  bool GetAutomaticState(const std::string& AItem) const override { return Automatic.count(AItem) != 0; }
  void NodeChecked(TExplorerNode& ANode) override { Clicked.push_back(Item(ANode)); }

private:
  std::vector<std::string> FPaths;
};

TNameExplorer MakeNames() {
  return TNameExplorer({"Soils", "Soils/Sand Layer", "Soils/Clay", "Structures", "Structures/Plates",
                        "Structures/Plates/Wall", "Structures/Anchors", "Water"});
}

TEST(ModelExplorerTest, AnUpperCaseFilterKeepsTheMixedCaseMatchAndItsParents) {
  TNameExplorer names = MakeNames();
  int resets = 0;
  names.OnReset = [&] { ++resets; };
  names.SetFilter("SAND");
  EXPECT_EQ(names.GetMatchCount(), 1);
  EXPECT_EQ(names.Shown(), (std::vector<std::string>{"Soils", "Soils/Sand Layer"}));
  EXPECT_TRUE(names.IsMatching(*names.At("Soils/Sand Layer")));
  EXPECT_FALSE(names.IsMatching(*names.At("Soils"))) << "a parent is kept, not counted";
  EXPECT_EQ(names.Selected(), names.At("Soils/Sand Layer")) << "the search goes to the first match";
  EXPECT_EQ(names.Root().VisibleChildren().size(), 1u);
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(names.Beeps, 0);

  // A match deep down keeps its whole path; a parent's own match counts too.
  names.SetFilter("a");
  EXPECT_EQ(names.GetMatchCount(), 6);  // Sand Layer, Clay, Plates, Wall, Anchors, Water
  EXPECT_TRUE(names.At("Soils")->FilteredOut() == false);
  names.SetFilter("wall");
  EXPECT_EQ(names.Shown(), (std::vector<std::string>{"Structures", "Structures/Plates", "Structures/Plates/Wall"}));
  EXPECT_EQ(names.At("Structures/Plates/Wall")->VisibleRow(), 0);
  EXPECT_EQ(names.At("Structures/Anchors")->VisibleRow(), -1);

  names.SetFilter("");
  EXPECT_EQ(names.GetMatchCount(), 0);
  EXPECT_EQ(names.Shown().size(), 8u);
  EXPECT_EQ(names.Selected(), nullptr);
}

// What a widget shows of a parent: its visible children in order, each at its row, as the filter hides
// the first, a middle or the last child and gives them back.
TEST(ModelExplorerTest, TheVisibleChildrenAndTheirRowsFollowTheFilter) {
  TNameExplorer names = MakeNames();
  const TExplorerNode& structures = *names.At("Structures");
  const auto shownBelow = [&](const TExplorerNode& AParent) {
    std::vector<std::string> shown;
    for (std::size_t row = 0; row < AParent.VisibleChildren().size(); ++row) {
      const TExplorerNode* child = AParent.VisibleChildren()[row];
      EXPECT_EQ(child->VisibleRow(), static_cast<std::int32_t>(row)) << names.Item(*child);
      shown.push_back(names.Item(*child));
    }
    return shown;
  };
  names.SetFilter("anchors");  // the first child hidden, the second kept
  EXPECT_EQ(shownBelow(structures), (std::vector<std::string>{"Structures/Anchors"}));
  EXPECT_EQ(names.At("Structures/Plates")->VisibleRow(), -1);
  names.SetFilter("wall");  // the first kept, the last hidden
  EXPECT_EQ(shownBelow(structures), (std::vector<std::string>{"Structures/Plates"}));
  names.SetFilter("o");  // Soils and Anchors match: the last top-level node hidden
  EXPECT_EQ(shownBelow(names.Root()), (std::vector<std::string>{"Soils", "Structures"}));
  names.SetFilter("");
  EXPECT_EQ(shownBelow(structures), (std::vector<std::string>{"Structures/Plates", "Structures/Anchors"}));
  EXPECT_EQ(shownBelow(names.Root()), (std::vector<std::string>{"Soils", "Structures", "Water"}));
  EXPECT_TRUE(names.At("Water")->Children().empty());
  EXPECT_TRUE(names.At("Water")->VisibleChildren().empty());
}

TEST(ModelExplorerTest, NoMatchSelectsTheFirstTopLevelNodeAndBeepsOnce) {
  TNameExplorer names = MakeNames();
  TExplorerNode* selected = nullptr;
  names.OnSelect = [&](TExplorerNode* ANode) { selected = ANode; };
  names.SetFilter("granite");
  EXPECT_EQ(names.GetMatchCount(), 0);
  EXPECT_TRUE(names.Shown().empty());
  EXPECT_EQ(names.Selected(), names.At("Soils"));
  EXPECT_EQ(selected, names.At("Soils"));
  // The search has nothing to step through: no beep from it.
  EXPECT_EQ(names.Beeps, 0);
  EXPECT_FALSE(names.IncrementSearch(false));
  EXPECT_EQ(names.Beeps, 0);
}

TEST(ModelExplorerTest, TheSearchStepsThroughTheMatchesAndBeepsAtTheEndWithoutWrapping) {
  TNameExplorer names = MakeNames();
  names.SetFilter("s");  // Soils, Sand Layer, Structures, Plates, Anchors
  ASSERT_EQ(names.Selected(), names.At("Soils"));
  std::vector<std::string> visited{names.Item(*names.Selected())};
  while (names.IncrementSearch(false)) visited.push_back(names.Item(*names.Selected()));
  EXPECT_EQ(visited, (std::vector<std::string>{"Soils", "Soils/Sand Layer", "Structures", "Structures/Plates",
                                               "Structures/Anchors"}));
  EXPECT_EQ(names.Beeps, 1);
  EXPECT_EQ(names.Selected(), names.At("Structures/Anchors")) << "no wrap to the first";
  EXPECT_TRUE(names.IncrementSearch(true));
  EXPECT_EQ(names.Selected(), names.At("Structures/Plates"));
  // Upward from nothing starts at the end.
  names.Select(nullptr);
  EXPECT_TRUE(names.IncrementSearch(true));
  EXPECT_EQ(names.Selected(), names.At("Structures/Anchors"));
  // A rebuild keeps the filter.
  names.Rebuild();
  EXPECT_EQ(names.Filter(), "s");
  EXPECT_EQ(names.GetMatchCount(), 5);
}

TEST(ModelExplorerTest, ImagesFollowActivityAndAutomaticMode) {
  TNameExplorer names = MakeNames();
  names.Active = {{"Soils", 0}, {"Structures", 1}, {"Water", 7}};
  names.Automatic = {"Structures"};
  struct Case {
    const char* Path;
    std::int32_t Image;
    std::int32_t CheckImage;
  };
  for (const Case& c :
       {Case{"Soils", TExplorerTree::kImageInactive, 2}, Case{"Structures", TExplorerTree::kImagePartlyActive, 5},
        Case{"Water", TExplorerTree::kImageActive, 2}}) {
    SCOPED_TRACE(c.Path);
    EXPECT_EQ(names.NodeImageIndex(*names.At(c.Path)), c.Image);
    EXPECT_EQ(names.NodeCheckImageIndex(*names.At(c.Path)), c.CheckImage);
  }
  names.ClickCheckBox(*names.At("Water"));
  names.ClickCheckBox(names.Root());  // the root has no box
  EXPECT_EQ(names.Clicked, std::vector<std::string>{"Water"});
}

TEST(ModelExplorerTest, PopupEntriesFollowVisibilityAndAutomaticMode) {
  struct Case {
    std::int32_t Visibility;
    bool Automatic;
    TExplorerPopupItems Items;
  };
  for (const Case& c : {
           Case{0, false, {true, false, true}},  // hidden: Show and Automatic
           Case{2, true, {true, true, false}},   // visible, automatic: Show and Hide
           Case{2, false, {false, true, true}},  // visible: Hide and Automatic
           Case{1, false, {false, true, true}},  // mixed: Hide and Automatic
           Case{0, true, {true, true, false}},
       }) {
    SCOPED_TRACE(testing::Message() << c.Visibility << " " << c.Automatic);
    EXPECT_EQ(ExplorerPopupItems(c.Visibility, c.Automatic), c.Items);
  }
}

class EntityExplorerTest : public ::testing::Test {
protected:
  void SetUp() override {
    FStates = std::make_unique<TVisibilityManager>();
    FStates->Initialize(&FSetting.EntityModel());
    FExplorer.SetVisibilityManager(FStates.get());
    FExplorer.OnRepaint = [this] { ++FRepaints; };
    FExplorer.SetRootEntity(FSetting.EntityModel().Root());
  }
  TExplorerNode* NodeOf(const char* AName) {
    TEntity* entity = FSetting.Named(AName);
    for (TExplorerNode* node : FExplorer.AllNodes())
      if (FExplorer.GetNodeEntity(node) == entity) return node;
    return nullptr;
  }

  test::ViewSetting FSetting;
  std::unique_ptr<TVisibilityManager> FStates;
  TModelExplorer FExplorer;
  int FRepaints = 0;
};

TEST_F(EntityExplorerTest, TheTreeMirrorsTheEntitiesBelowTheRoot) {
  TEntity* root = FSetting.EntityModel().Root();
  ASSERT_EQ(FExplorer.Root().Children().size(), root->ChildrenForModelExplorer().Count());
  for (std::size_t i = 0; i < FExplorer.Root().Children().size(); ++i)
    EXPECT_EQ(FExplorer.GetNodeEntity(FExplorer.Root().Children()[i]), root->ChildrenForModelExplorer().Items(i));
  for (TExplorerNode* node : FExplorer.AllNodes()) EXPECT_NE(FExplorer.GetNodeEntity(node), root);
  // "h" holds l4 and l1 again: the shared leaf appears under both groups.
  ASSERT_NE(NodeOf("h"), nullptr);
  EXPECT_EQ(NodeOf("h")->Children().size(), 2u);
  EXPECT_EQ(FExplorer.NodeText(*NodeOf("g")), FSetting.Named("g")->Caption());
  // The same root does not rebuild; the model's change always does.
  int resets = 0;
  FExplorer.OnReset = [&] { ++resets; };
  FExplorer.SetRootEntity(root);
  EXPECT_EQ(resets, 0);
  FExplorer.OnModelChanged(&FSetting.EntityModel());
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(FExplorer.NodeCount(), static_cast<std::int32_t>(FExplorer.AllNodes().size()));
}

TEST_F(EntityExplorerTest, ChecksFollowTheManagerAndAClickTogglesThroughIt) {
  TExplorerNode* g = NodeOf("g");
  TExplorerNode* l2 = NodeOf("l2");
  ASSERT_TRUE(g && l2);
  FStates->Visibilities().SetState(FSetting.Named("g"), true, true);
  EXPECT_EQ(FExplorer.NodeCheckState(*g), 2);
  EXPECT_EQ(FExplorer.NodeCheckState(*l2), 2);
  EXPECT_GT(FRepaints, 0) << "a state change repaints";
  EXPECT_EQ(FExplorer.NodeCheckImageIndex(*g), 2) << "explicit visibility ends automatic mode";

  // A click runs the manager's toggle: an explicit item returns to automatic
  // visibility, an automatic one that is shown is hidden.
  FExplorer.ClickCheckBox(*l2);
  EXPECT_TRUE(FStates->AutomaticStates().GetState(FSetting.Named("l2")));
  EXPECT_EQ(FExplorer.NodeCheckImageIndex(*l2), FExplorer.NodeCheckState(*l2) + 3);
  FStates->Visibilities().SetState(FSetting.Named("l2"), true, true);
  FStates->AutomaticStates().SetState(FSetting.Named("l2"), true, true);
  const int before = FRepaints;
  FExplorer.ClickCheckBox(*l2);
  EXPECT_EQ(FStates->Visibilities().GetTriState(FSetting.Named("l2")), TTriState::sFalse);
  EXPECT_EQ(FExplorer.NodeCheckState(*l2), 0);
  EXPECT_EQ(FExplorer.NodeCheckState(*g), 1) << "the group becomes mixed";
  EXPECT_EQ(FExplorer.NodeCheckImageIndex(*g) % 3, 1);
  EXPECT_GT(FRepaints, before);
  // Every element of the fixture is active.
  EXPECT_EQ(FExplorer.NodeImageIndex(*NodeOf("c1")), TExplorerTree::kImageActive);
}

TEST_F(EntityExplorerTest, AManagerThatGoesFirstLeavesEveryItemUncheckedAndInactive) {
  FStates->Visibilities().SetRootState(true);
  FStates.reset();
  EXPECT_EQ(FExplorer.VisibilityManager(), nullptr);
  for (TExplorerNode* node : FExplorer.AllNodes()) {
    EXPECT_EQ(FExplorer.NodeCheckState(*node), 0);
    EXPECT_EQ(FExplorer.NodeImageIndex(*node), TExplorerTree::kImageInactive);
  }
  FExplorer.ClickCheckBox(*NodeOf("l1"));  // nothing to change, nothing breaks
}

TEST(EntityExplorerLegacyTest, LegacyColourBoxesComeFromTheClassicMaterialSets) {
  // The toggle is read when the clusters get their materials: set before the model is made.
  test::ScopedRegistry registry;
  SetHiddenSetting("USE_LEGACY_MATERIALS", true);
  auto model = test::CreateDataModel();
  test::BuildEntityFixtureModel(*model, 0, 0);
  test::TEntityDescriptionFolder folder;
  folder.Write(0, test::kViewEntityDescription);
  TModel entities(model.get(), folder.ProjectDir());
  TVisibilityManager states;
  states.Initialize(&entities);
  TModelExplorer explorer;
  explorer.SetVisibilityManager(&states);
  explorer.SetRootEntity(entities.Root());
  TEntity* cluster = entities.EntityRegistry().GetNamedEntity("c1");
  TEntity* group = entities.EntityRegistry().GetNamedEntity("g");
  ASSERT_NE(cluster->Material(), nullptr);
  std::map<TEntity*, TExplorerNode*> nodes;
  for (TExplorerNode* node : explorer.AllNodes()) nodes.emplace(explorer.GetNodeEntity(node), node);
  EXPECT_TRUE(explorer.NodeHasColor(*nodes.at(cluster)));
  EXPECT_EQ(explorer.NodeColor(*nodes.at(cluster)), static_cast<std::uint32_t>(test::SandColor));
  EXPECT_FALSE(explorer.NodeHasColor(*nodes.at(group))) << "a group without material has no box";
}

}  // namespace model_explorer_test
}  // namespace qvx
