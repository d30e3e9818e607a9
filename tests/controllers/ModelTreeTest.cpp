/*
 * Checks how a model becomes nodes in a tree view. A memory tree is populated from the controllers
 * and objects, and a series of passes then pairs it with the view's nodes, deletes, inserts, sorts
 * and updates them. The first tests drive the memory tree and its cache directly; the later ones
 * derive from the same fixture and go through a translator, where Translate comes before
 * UpdateVirtualTree. The fake view counts adds, deletes and sorts, so a test can tell a view left
 * alone from one rebuilt to look the same. Tests usually change the model through the root
 * object's item list and then populate a new memory tree against the same view.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "objects/AccessStrategyIP_Virtual.h"
#include "objects/QvxIPObjects.h"
#include "objects/QvxObjectManager.h"
#include "tests/support/ExplorerFixtures.h"
#include "tests/support/FakeTreeView.h"
#include "tests/support/ModelTreeFixtures.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/ScopedToggles.h"
#include "ui/explorer/AggregateList.h"
#include "ui/explorer/ControllerToTree.h"
#include "ui/explorer/ModelGroups.h"
#include "ui/explorer/ModelTree.h"

namespace qvx {
namespace model_tree_test {

using test::ExplorerModel;
using test::FakeTreeView;

using test::TTestControllerSource;
using test::TTreeTestRoot;
using test::TTreeTestRootAccessor;

// The explorer model shown from the "Plates" group: Plate_1 and Plate_2 below
// it, each with its user features and properties.
struct ModelTreeTest : testing::Test {
  ExplorerModel m;
  FakeTreeView view;
  // The trees are given the address of this list. Nothing here adds to it, so the tests run
  // without visibility managers of their own.
  std::vector<TVisibilityManager*> managers;
  // The object behind the root node. Tests edit its Items to add or remove top-level nodes; a
  // change shows up with the next populated tree.
  QvxPtr<TTreeTestRoot> plates = TTreeTestRoot::Create(nullptr);
  TController* platesController = nullptr;
  // The registry is shared through static functions, so the destructor has to take the accessor
  // out again, or it would still be registered when the next test starts.
  TBaseObjectAccessor* rootAccessor =
      TObjectAccessors::RegisterAccessor(TBaseObjectAccessor::New<TTreeTestRootAccessor>());

  ModelTreeTest() {
    plates->SetName("Plates");
    plates->Items.assign(m.Plate.begin(), m.Plate.end());
    platesController = test::AddController(*m.Controllers, plates.get());
  }
  ~ModelTreeTest() override { TObjectAccessors::UnregisterAccessor(rootAccessor); }

  // Gives a new tree for the model as it stands now. The root's model object has to be set before
  // Populate, which starts from it. The new tree is not paired with view nodes until Synchronise
  // runs, and expanded paths of an earlier tree are not copied.
  std::unique_ptr<TMemoryTree> Populated() {
    auto tree = std::make_unique<TMemoryTree>(&managers);
    tree->Root()->SetModelObject(platesController);
    tree->Populate(&view, m.Controllers.get(), nullptr, nullptr);
    return tree;
  }
  // Runs the passes as the translator does.
  static void Synchronise(TMemoryTree& ATree, FakeTreeView& AView, TVirtualNode* ANode = nullptr) {
    // The order matters. Matching decides which nodes belong together, and deleting and inserting
    // act on what is left unpaired. Sorting needs the final set of nodes, and states are set last,
    // on nodes that stay. A null ANode means the whole tree.
    ATree.RebuildVirtualTreeCache(&AView, ANode);
    ATree.MatchVirtualTree(&AView, ANode);
    ATree.DeleteObsoleteVirtualTreeNodes(&AView, ANode);
    ATree.InsertMissingVirtualTreeNodes(&AView, ANode);
    ATree.SortVirtualTreeNodes(&AView, ANode);
    ATree.UpdateVirtualTreeNodeStates(&AView, ANode);
  }
};

TEST_F(ModelTreeTest, PopulationMirrorsTheModelWithControllersAndPaths) {
  std::unique_ptr<TMemoryTree> tree = Populated();
  TMemoryTreeNode* root = tree->Root();
  ASSERT_TRUE(tree->HasValidRoot());
  // The root sits at -1 because it stands for the view's invisible root; its children are then at
  // level 0, like the top-level nodes of the view.
  EXPECT_EQ(root->Level(), -1);
  EXPECT_EQ(root->FullNodePath(), "Plates");
  ASSERT_EQ(root->ChildCount(), 2);
  // Objects with a controller are shown through it, sorted naturally.
  EXPECT_EQ(root->Child(0)->ModelObject(), m.ControllerOf(m.Plate[0]));
  EXPECT_EQ(root->Child(0)->FullNodePath(), "Plates.Plate_1");
  EXPECT_EQ(root->Child(0)->Level(), 0);
  // Below a plate: its features and published properties.
  EXPECT_GT(root->Child(0)->ChildCount(), 0);
  // With two children the valid indexes are 0 and 1, so 2 is the first one out of range and must
  // raise rather than return null.
  EXPECT_THROW(root->Child(2), EListError);
}

// Without a valid root, populating and all six passes must do nothing, so they can be called
// without a check first.
TEST_F(ModelTreeTest, ARootWithoutControllerHasNoValidRootAndLeavesTheViewAlone) {
  TMemoryTree tree(&managers);
  EXPECT_FALSE(tree.HasValidRoot());
  tree.Populate(&view, m.Controllers.get(), nullptr, nullptr);
  Synchronise(tree, view);
  EXPECT_EQ(view.NodeCount(), 0);
}

TEST_F(ModelTreeTest, SynchronisingInsertsTopLevelsPairsOnRerunAndDeletesFreedNodes) {
  std::unique_ptr<TMemoryTree> tree = Populated();
  Synchronise(*tree, view);
  EXPECT_EQ(view.ChildNames(view.RootNode()), (std::vector<std::string>{"Plate_1", "Plate_2"}));
  TVirtualNode* plate1 = view.FindByName("Plate_1");
  ASSERT_NE(plate1, nullptr);
  EXPECT_EQ(GetController(view.NodeData(plate1)), m.ControllerOf(m.Plate[0]));
  EXPECT_EQ(GetObservableObject(view.NodeData(plate1)), m.Plate[0]);
  EXPECT_GT(view.ChildCount(plate1), 0);  // one level ahead, for the expand buttons
  // The counters run on through the whole test, so the second round is compared with this snapshot
  // and not with zero.
  const int adds = view.Adds;

  // Nothing changed: a second population and synchronisation adds, deletes and sorts nothing.
  tree = Populated();
  Synchronise(*tree, view);
  EXPECT_EQ(view.Adds, adds);
  EXPECT_EQ(view.Deletes, 0);
  EXPECT_EQ(view.Sorts, 0);

  // Plate_2 leaves the group: its node goes with all its descendants.
  plates->Items.pop_back();
  tree = Populated();
  Synchronise(*tree, view);
  EXPECT_EQ(view.ChildNames(view.RootNode()), (std::vector<std::string>{"Plate_1"}));
  // One delete for the whole branch: Plate_2 had child nodes in the view, but they go with it and
  // are not counted one by one.
  EXPECT_EQ(view.Deletes, 1);
}

TEST_F(ModelTreeTest, ViewOutOfOrderIsSortedAndAViewInOrderIsNot) {
  std::unique_ptr<TMemoryTree> tree = Populated();
  Synchronise(*tree, view);
  TVirtualNode* root = view.RootNode();
  // Swapped directly in the node list, behind the view's counters, so that a sort counted later
  // can come only from the passes. The reindex brings the nodes' positions back in line with the
  // new order.
  std::swap(root->Children[0], root->Children[1]);
  FakeTreeView::reindex(root->Children);
  tree = Populated();
  Synchronise(*tree, view);
  // Exactly one sort: the top level is out of order, while the levels below it still match and are
  // left alone.
  EXPECT_EQ(view.Sorts, 1);
  EXPECT_EQ(view.ChildNames(root), (std::vector<std::string>{"Plate_1", "Plate_2"}));
}

TEST_F(ModelTreeTest, ExpansionIsRememberedByPathAcrossRebuilds) {
  std::unique_ptr<TMemoryTree> tree = Populated();
  Synchronise(*tree, view);
  TVirtualNode* plate1 = view.FindByName("Plate_1");
  view.SetExpanded(plate1, true);
  // No translator listens to the view here, so the tree is told of the expansion by hand, as well
  // as the view.
  tree->MarkNodeExpandedState(&view, plate1, true);
  EXPECT_TRUE(tree->Cache().IsExpanded("Plates.Plate_1"));
  auto next = std::make_unique<TMemoryTree>(&managers);
  // The paths are copied before Populate because how deep the tree is filled depends on which
  // nodes are expanded. Populated() cannot be used, as it leaves no room for this step.
  next->CopyExpandedPathsFrom(*tree);
  next->Root()->SetModelObject(platesController);
  next->Populate(&view, m.Controllers.get(), nullptr, nullptr);
  // A new view (the old one cleared) shows the node expanded again.
  FakeTreeView fresh;
  // This view starts empty, so it has no expanded nodes to read back; the state can come only from
  // the copied paths.
  Synchronise(*next, fresh);
  ASSERT_NE(fresh.FindByName("Plate_1"), nullptr);
  EXPECT_TRUE(fresh.IsExpanded(fresh.FindByName("Plate_1")));
  EXPECT_FALSE(fresh.IsExpanded(fresh.FindByName("Plate_2")));
}

// A node is expanded exactly when its path is in the expanded set, whatever the
// set holds: parts of paths, paths of deeper nodes, names with a dot inside.
TEST_F(ModelTreeTest, ANodeIsExpandedExactlyWhenItsPathIsInTheSet) {
  // With the dot in the name the path becomes Plates.Plate.2, which looks like a node 2 below
  // Plates.Plate. Marking Plates.Plate must not expand it.
  m.Plate[1]->SetName("Plate.2");
  std::vector<std::string> paths;  // every node's path, from a tree of its own
  {
    // A separate tree is used so that no path has yet been asked of the nodes that are checked
    // below.
    std::unique_ptr<TMemoryTree> other = Populated();
    std::vector<TMemoryTreeNode*> stack{other->Root()};
    while (!stack.empty()) {
      TMemoryTreeNode* n = stack.back();
      stack.pop_back();
      paths.push_back(n->FullNodePath());
      for (TMemoryTreeNode* c : n->Children()) stack.push_back(c);
    }
  }
  ASSERT_GT(paths.size(), 5u);
  const std::vector<std::vector<std::string>> sets = {
      {},
      {"Plates"},
      {"Plates.Plate_1"},
      {"Plates.Plate.2", "Plates.Plate"},
      {"Plates.Plate", "Plates.", "Plate_1"},
      {paths.back(), paths[paths.size() / 2], "Plates"},
  };
  for (const auto& set : sets) {
    std::unique_ptr<TMemoryTree> tree = Populated();
    TMemoryTreeCache& cache = tree->Cache();
    cache.ClearExpandedPaths();
    for (const std::string& path : set) cache.MarkAsExpanded(path);
    std::vector<TMemoryTreeNode*> nodes{tree->Root()};
    // Walks the tree level by level while the vector grows. It goes by index because push_back may
    // reallocate and would invalidate iterators.
    for (std::size_t i = 0; i < nodes.size(); ++i)
      for (TMemoryTreeNode* c : nodes[i]->Children()) nodes.push_back(c);
    std::vector<bool> byNode;
    for (TMemoryTreeNode* n : nodes) byNode.push_back(cache.IsExpanded(n));  // before any path is made
    // Asking by node and asking by path are two ways to the same answer. The path is asked for
    // after the answers by node are recorded, so it cannot influence them.
    for (std::size_t i = 0; i < nodes.size(); ++i)
      EXPECT_EQ(byNode[i], cache.IsExpanded(nodes[i]->FullNodePath())) << nodes[i]->FullNodePath();
    // The set changes: the answers follow.
    if (!set.empty()) cache.MarkAsNotExpanded(set.front());
    for (TMemoryTreeNode* n : nodes) EXPECT_EQ(cache.IsExpanded(n), cache.IsExpanded(n->FullNodePath()));
  }
}

TEST_F(ModelTreeTest, NodeDataOfAFreedOrDyingObjectReadsNil) {
  TModelTreeNodeData data;
  data.DoCreate();
  TTreeNodeDataValue value;
  value.SetAsController(m.ControllerOf(m.Soil[0]));
  data.SetValue(value);
  // A value set from a controller also gives the object behind the controller, and the name comes
  // from that object.
  EXPECT_EQ(GetObservableObject(&data), m.Soil[0]);
  EXPECT_EQ(GetExplicitlySetModelObjectName(&data), "Soil_1");
  // A safety function that refuses (or raises) hides the object.
  EXPECT_EQ(data.Value().SafeGetController([](TQvxObject*) -> bool { throw Exception("boom"); }), nullptr);
  EXPECT_EQ(data.Value().SafeGetController([](TQvxObject*) { return false; }), nullptr);
  // Downgrading changes the kind from controller to observable object but keeps the link to the
  // object itself.
  value.DowngradeTo(mtntObservableObject);
  EXPECT_EQ(value.Kind(), mtntObservableObject);
  EXPECT_EQ(value.SafeGetObservableObject(), m.Soil[0]);
}

TEST_F(ModelTreeTest, ValueErrorsCarryTheirMessages) {
  TModelTreeNodeData data;
  EXPECT_EQ(test::MessageOf([&] { data.SetLevel(-1); }), "Node level must be >= 0");
  TTreeNodeDataValue value;
  // 7 is no valid kind, and the message repeats the raw number. Both reading and downgrading have
  // to reject it instead of falling through.
  value.SetRawKindForTesting(7);
  EXPECT_EQ(test::MessageOf([&] { value.SafeGetController(); }), "Unexpected ModelTreeNodeType encountered (7)");
  EXPECT_EQ(test::MessageOf([&] { value.Downgrade(); }), "Unexpected ModelTreeNodeType encountered (7)");
  // The record accepts a plain object as its source; the type is checked when the controller is
  // asked for.
  TObjectTranslationControllerToTreeNode record(m.Soil[0]);
  EXPECT_EQ(test::MessageOf([&] { record.Controller(); }), "GetController: FSource is not a TController object!");
  TMemoryTree tree(&managers);
  // The root has neither a usable level nor an object. The message is the one about the level, so
  // the level is checked first.
  EXPECT_EQ(test::MessageOf([&] { tree.Root()->AssignTo(&data); }), "Node level must be >= 0");
  // A new child of the root is at level 0 and passes the level check, so here the missing object
  // is what raises.
  EXPECT_EQ(test::MessageOf([&] { tree.Root()->CreateChild()->AssignTo(&data); }),
            "FModelObject is unknown typed: nil");
}

TEST_F(ModelTreeTest, NilChildRaisesWithItsPathUnlessTheToggleDropsIt) {
  TMemoryTree tree(&managers);
  TMemoryTreeNode* root = tree.Root();
  root->SetModelObject(plates.get());
  root->CreateChild()->SetModelObject(m.Soil[1]);
  // The second of two children, hence position 1 of 2 in the message: the position counts from
  // zero, and the path is that of the parent, as the child has no name to give.
  root->CreateChild();  // no object
  EXPECT_EQ(test::MessageOf([&] { tree.SortChildren(root, csotIPsBeforeSortedUFs); }),
            "Found nil tree node child for Plates at position 1 of 2");
  test::ScopedToggles toggles;
  SetHiddenSetting("NO_CRASH_TREE_ON_NIL_CONTROLLERS", true);
  // The same call on the same children now removes the one without an object, leaving one of two,
  // instead of raising.
  tree.SortChildren(root, csotIPsBeforeSortedUFs);
  EXPECT_EQ(root->ChildCount(), 1);
}

TEST_F(ModelTreeTest, CaptionsSortNaturallySoNineGoesBeforeTen) {
  TMemoryTree tree(&managers);
  TMemoryTreeNode* root = tree.Root();
  root->SetModelObject(plates.get());
  // Compared character by character, Soil10 would come before Soil9, since 1 is less than 9.
  // Natural order compares the numbers 10 and 9. The children are added in the wrong order, so the
  // sort has to move them.
  m.Soil[0]->SetName("Soil10");
  m.Soil[1]->SetName("Soil9");
  root->CreateChild()->SetModelObject(m.Soil[0]);
  root->CreateChild()->SetModelObject(m.Soil[1]);
  tree.SortChildren(root, csotIPsBeforeSortedUFs);
  EXPECT_EQ(root->Child(0)->ModelObject(), m.Soil[1]);
  // 3 lies outside the known sort orders and must raise rather than leave the children silently
  // unsorted.
  EXPECT_EQ(test::MessageOf([&] { tree.SortChildren(root, static_cast<TChildrenSortOrderType>(3)); }),
            "Unexpected sort type: 3");
}

TEST_F(ModelTreeTest, ChildrenInTheirGroupsOrderStayAndOthersAreRegrouped) {
  TQvxObject* const object = m.Soil[1];
  TQvxObject* const property = m.Soil[0]->GetIntrinsicProperty(0);
  TQvxObject* const feature = m.PlateFeature;
  // In each expected list the plain object comes first, whatever the order asked for; the order
  // decides whether properties or features follow. Given feature, property, object,
  // csotIPsBeforeUFs yields object, property, feature. Some inputs are already in order and must
  // come back unchanged.
  const struct {
    TChildrenSortOrderType Order;
    std::vector<TQvxObject*> Children, Expected;
  } cases[] = {
      {csotIPsBeforeUFs, {object, property, feature}, {object, property, feature}},
      {csotIPsBeforeUFs, {feature, property, object}, {object, property, feature}},
      {csotUFsBeforeIPs, {object, property, feature}, {object, feature, property}},
      {csotUFsBeforeIPs, {object, feature, property}, {object, feature, property}},
      {csotIPsBeforeSortedUFs, {property, object}, {object, property}},
      {csotIPsBeforeSortedUFs, {object, property, feature}, {object, property, feature}},
  };
  for (const auto& c : cases) {
    TMemoryTree tree(&managers);
    TMemoryTreeNode* root = tree.Root();
    root->SetModelObject(plates.get());
    for (TQvxObject* child : c.Children) root->CreateChild()->SetModelObject(child);
    tree.SortChildren(root, c.Order);
    std::vector<TQvxObject*> sorted;
    for (TMemoryTreeNode* child : root->Children()) sorted.push_back(child->ModelObject());
    EXPECT_EQ(sorted, c.Expected) << "order " << static_cast<int>(c.Order);
  }
}

TEST_F(ModelTreeTest, AnOwnersPropertiesAreForgottenWithItAndNoOthers) {
  QvxPtr<test::TExplorerSoilVolume> doomed = test::TExplorerSoilVolume::Create(nullptr);
  TQvxObservableObject* kept = m.Soil[0];
  // The loop below takes the properties at index 0 and 1 from both owners, so each needs at least
  // two.
  ASSERT_GE(doomed->GetIntrinsicPropertiesCount(), 2);
  ASSERT_GE(kept->GetIntrinsicPropertiesCount(), 2);
  TMemoryTreeCache cache;
  // Recorded in turns, as the properties of two nodes expanded one after the other.
  std::vector<const TObject*> doomedProperties, keptProperties;
  for (int i = 0; i < 2; ++i) {
    doomedProperties.push_back(doomed->GetIntrinsicProperty(i));
    keptProperties.push_back(kept->GetIntrinsicProperty(i));
    EXPECT_TRUE(cache.AddLastKnownGood(doomedProperties.back()));
    EXPECT_TRUE(cache.AddLastKnownGood(keptProperties.back()));
  }
  EXPECT_TRUE(cache.IsKnownGood(doomed.get()));  // the owner comes with its properties
  // From here the recorded property pointers dangle. They may be compared as addresses but not
  // dereferenced, so the cache must answer without looking into the object.
  doomed.reset();
  for (const TObject* p : doomedProperties) EXPECT_FALSE(cache.IsKnownGood(p));
  for (const TObject* p : keptProperties) EXPECT_TRUE(cache.IsKnownGood(p));
  EXPECT_TRUE(cache.IsKnownGood(kept));
  // A property recorded afterwards goes with its owner as well.
  QvxPtr<test::TExplorerSoilVolume> later = test::TExplorerSoilVolume::Create(nullptr);
  const TObject* laterProperty = later->GetIntrinsicProperty(1);
  EXPECT_TRUE(cache.AddLastKnownGood(laterProperty));
  later.reset();
  EXPECT_FALSE(cache.IsKnownGood(laterProperty));
  // The second removal leaves the other owner's entries in place too.
  EXPECT_TRUE(cache.IsKnownGood(keptProperties[1]));
}

TEST_F(ModelTreeTest, DebugOutputWritesTheIndentedTreeToTheTemporaryFolderByDefault) {
  test::ScopedTempFolder folder;
  // The folder is chosen when DebugOutput runs without an argument, so the variable has to be set
  // before that call.
  test::ScopedEnv tmp("TMPDIR", folder.Folder());
  std::unique_ptr<TMemoryTree> tree = Populated();
  tree->DebugOutput();
  std::ifstream in(folder.Folder() + "/memtree_debug.txt");
  ASSERT_TRUE(in.good());
  std::string first, second;
  std::getline(in, first);
  std::getline(in, second);
  // rfind with position 0 tests whether the line starts with the text. The root's line has no
  // indent, and its child's line below starts with one space.
  EXPECT_EQ(first.rfind("[Controller] ", 0), 0u) << first;
  // The tree was populated but not synchronised, so no view node is paired with the root yet.
  EXPECT_NE(first.find("--> (no tree node)"), std::string::npos);
  EXPECT_EQ(second.rfind(" [Controller] ", 0), 0u) << second;
}

TEST_F(ModelTreeTest, AnEmptyModelGroupThatAsksForItIsHidden) {
  QvxPtr<TQvxObservableObjectList> empty = TQvxObservableObjectList::Create(nullptr, false);
  QvxPtr<TModelGroup> group = TModelGroup::CreateGroup(nullptr, m.Plate[0], &TQvxObservableObject::StaticClassType(),
                                                       empty.get(), {mgoHideWhenEmpty}, nullptr);
  // The cast gives null when another accessor is registered for the group, which would make the
  // check below meaningless.
  auto* accessor = dynamic_cast<TOAModelGroup*>(TObjectAccessors::GetAccessorFor(group.get()));
  ASSERT_NE(accessor, nullptr) << "the controllers' initialisation registers the model-group accessor";
  EXPECT_TRUE(accessor->IsForcefullyHidden(group.get()));
}

TEST_F(ModelTreeTest, NodeDataAndTreeForgetAnObjectAsItIsDestroyed) {
  QvxPtr<test::TExplorerSoilVolume> doomed = test::TExplorerSoilVolume::Create(nullptr);
  doomed->SetName("Doomed");
  plates->Items.push_back(doomed.get());
  std::unique_ptr<TMemoryTree> tree = Populated();
  Synchronise(*tree, view);
  TVirtualNode* node = view.FindByName("Doomed");
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(GetObservableObject(view.NodeData(node)), doomed.get());
  // Added last to the items, but first after sorting, as Doomed comes before Plate_1. It has no
  // controller, so the node holds the object itself.
  TMemoryTreeNode* memory = tree->Root()->Child(0);
  ASSERT_EQ(memory->ModelObject(), doomed.get());

  // Taken out of the items before it is freed, so that the next Populate does not meet a dangling
  // pointer.
  plates->Items.pop_back();
  doomed.reset();  // freed for good: the address may be reused
  EXPECT_EQ(GetObservableObject(view.NodeData(node)), nullptr);
  EXPECT_EQ(view.NodeData(node)->Value().Kind(), mtntUndefined);
  // ModelObject still returns the old address, as the line below uses it; ResolvedModelObject is
  // the one that turns to null once the object is gone. Code that wants to use the object must go
  // through the latter.
  EXPECT_EQ(memory->ResolvedModelObject(), nullptr);
  EXPECT_FALSE(tree->Cache().IsKnownGood(memory->ModelObject()));
  EXPECT_EQ(tree->DebugLines()[1].rfind(" (model object gone)", 0), 0u);

  // The next synchronisation deletes the node, its descendants untouched.
  const int deletes = view.Deletes;
  tree = Populated();
  Synchronise(*tree, view);
  EXPECT_EQ(view.Deletes, deletes + 1);
  EXPECT_EQ(view.FindByName("Doomed"), nullptr);
}

TEST_F(ModelTreeTest, AUserFeatureNamedLikeAnObjectAboveItIsLeftOut) {
  // A root named like the plate's feature: the feature would nest its own ancestor.
  plates->SetName(m.PlateFeature->Name());
  std::unique_ptr<TMemoryTree> tree = Populated();
  for (TMemoryTreeNode* child : tree->Root()->Child(0)->Children())
    EXPECT_NE(child->ResolvedModelObject(), m.PlateFeature);
  // The counter-check: with the old root name the feature is there. Without it, the first loop
  // would also pass on a plate with no children at all.
  plates->SetName("Plates");
  tree = Populated();
  bool found = false;
  for (TMemoryTreeNode* child : tree->Root()->Child(0)->Children())
    found = found || child->ResolvedModelObject() == m.PlateFeature;
  EXPECT_TRUE(found);
}

// A memory node below the node whose resolved object is AObject (null for none).
TMemoryTreeNode* ChildFor(TMemoryTreeNode* ANode, const TQvxObject* AObject) {
  // Looks at direct children and returns the first match. It compares resolved objects, so a node
  // whose object has been destroyed matches null and not its old address.
  for (TMemoryTreeNode* child : ANode->Children())
    if (child->ResolvedModelObject() == AObject) return child;
  return nullptr;
}

// An access strategy under which the objects below a property are not shown.
class TChildrenNotPublished : public TAccessStrategyIP_Virtual {
  QVX_ACCESS_STRATEGY(TChildrenNotPublished, TAccessStrategyIP_Virtual)
public:
  // Reading and writing stay allowed, so that when the children are missing, the cause can only be
  // that they are not published.
  bool GetIsValidForReading(TObject*) const override { return true; }
  bool GetIsValidForWriting(TObject*) const override { return true; }
  bool GetChildrenArePublished(TObject*) const override { return false; }
  std::string GetAsCommandParam(TObject*) const override { return {}; }
};

TEST_F(ModelTreeTest, AnObjectPropertyShowsItsObjectsChildrenOnlyWhenSetAndPublished) {
  auto* material = dynamic_cast<TIPQvxObject*>(m.PlateFeature->GetIntrinsicPropertyByName("Material"));
  ASSERT_NE(material, nullptr);
  // Goes from Plate_1 to its feature and on to the property's node. It is looked up again in each
  // new tree, because the nodes belong to the tree and are gone once it is replaced.
  auto materialNode = [&](TMemoryTree& ATree) {
    TMemoryTreeNode* feature = ChildFor(ATree.Root()->Child(0), m.PlateFeature);
    return feature ? ChildFor(feature, material) : nullptr;
  };
  std::unique_ptr<TMemoryTree> tree = Populated();
  ASSERT_NE(materialNode(*tree), nullptr);
  EXPECT_EQ(materialNode(*tree)->ChildCount(), 0) << "no object";

  // The property now refers to Plate_2, so Plate_2's own feature should appear below the
  // property's node inside Plate_1.
  material->SetValue(m.Plate[1]);
  tree = Populated();
  ASSERT_NE(materialNode(*tree), nullptr);
  EXPECT_NE(ChildFor(materialNode(*tree), m.Plate[1]->GetUserFeature(0)), nullptr) << "the object's children";

  const TAccessStrategyIPClass strategy = material->AccessStrategyClass();
  material->SetAccessStrategyClass(&TChildrenNotPublished::StaticClassType());
  tree = Populated();
  // Strategy and value are put back as soon as the tree is populated and before the assertions,
  // since a failing ASSERT leaves the test at once. The tree already built keeps its shape.
  material->SetAccessStrategyClass(strategy);
  material->SetValue(nullptr);
  ASSERT_NE(materialNode(*tree), nullptr);
  EXPECT_EQ(materialNode(*tree)->ChildCount(), 0) << "children not published";
}

// A chain of plain containers, each the only item of the one before.
struct ContainerChain {
  // Holds the containers alive, as the tests work with plain pointers to them.
  std::vector<QvxPtr<TTreeTestRoot>> Links;
  explicit ContainerChain(int ACount) {
    for (int i = 0; i < ACount; ++i) {
      Links.push_back(TTreeTestRoot::Create(nullptr));
      Links.back()->SetName("C" + std::to_string(i));
      // The first link has no predecessor. For a count of 3 this gives C0 holding C1 and C1
      // holding C2, and a count of 0 leaves the chain empty.
      if (i > 0) Links[static_cast<std::size_t>(i - 1)]->Items.push_back(Links.back().get());
    }
  }
};

TEST_F(ModelTreeTest, BelowACollapsedNodeWithACollapsedParentOnlyOneLevelIsFilled) {
  // C0 is the root; C1 is at level 0, C4 at level 3 and C5 below it.
  ContainerChain chain(7);
  auto populate = [&](const std::vector<std::string>& AExpanded) {
    auto tree = std::make_unique<TMemoryTree>(&managers);
    // Marked before Populate, which uses the expanded paths to decide how far down to fill.
    for (const std::string& path : AExpanded) tree->Cache().MarkAsExpanded(path);
    tree->Root()->SetModelObject(chain.Links[0].get());
    tree->Populate(&view, m.Controllers.get(), nullptr, nullptr);
    return tree;
  };
  auto nodeAt = [](TMemoryTree& ATree, int ALevel) {
    TMemoryTreeNode* node = ATree.Root();
    // Starts at the root's level of -1, so level 3 takes four steps: C1, C2, C3, C4. It returns
    // null when the branch ends sooner.
    for (int level = -1; level < ALevel && node; ++level) node = node->ChildCount() ? node->Child(0) : nullptr;
    return node;
  };
  std::unique_ptr<TMemoryTree> tree = populate({});
  // With nothing expanded, C4 still gets its child C5, but C5 stays empty although the model has
  // C6 below it.
  TMemoryTreeNode* collapsed = nodeAt(*tree, 3);
  ASSERT_NE(collapsed, nullptr);
  EXPECT_EQ(collapsed->FullNodePath(), "C0.C1.C2.C3.C4");
  ASSERT_EQ(collapsed->ChildCount(), 1) << "its children exist";
  EXPECT_EQ(collapsed->Child(0)->ChildCount(), 0) << "their own children do not";

  // Its parent expanded: the level below is filled too.
  tree = populate({"C0.C1.C2.C3"});
  // C4 is still collapsed, but its parent C3 is now expanded, so filling goes one level further
  // and C5 at level 4 gets C6.
  ASSERT_NE(nodeAt(*tree, 4), nullptr);
  EXPECT_EQ(nodeAt(*tree, 4)->ChildCount(), 1);
  EXPECT_EQ(nodeAt(*tree, 5)->ChildCount(), 0);
}

TEST_F(ModelTreeTest, AnObjectMadeAgainUnderItsNameKeepsItsViewNode) {
  // The view shows Soil_2. The model now holds another object of that name
  // (made anew in another object manager, with an identifier of its own)
  // while Soil_2 itself is still alive and known.
  TUniqueIDRegister ids;
  TQvxObjectManager manager{&ids};
  manager.LockRevert();
  QvxPtr<test::TExplorerSoilVolume> again = test::TExplorerSoilVolume::Create(&manager);
  QvxPtr<test::TExplorerSoilVolume> stranger = test::TExplorerSoilVolume::Create(&manager);
  manager.UnlockRevert();
  again->SetName(m.Soil[1]->Name());
  stranger->SetName("Stranger");
  ASSERT_EQ(again->Name(), "Soil_2");
  // A precondition: with equal identifiers, the pairing could succeed without the names being
  // compared.
  ASSERT_FALSE(TUniqueID::SameIDs(again->UniqueID(), m.Soil[1]->UniqueID()));
  auto run = [&](TQvxObservableObject* AInModel) {
    FakeTreeView shown;
    TMemoryTree tree(&managers);
    plates->Items = {AInModel};
    tree.Root()->SetModelObject(plates.get());
    tree.Populate(&shown, m.Controllers.get(), nullptr, nullptr);
    // Soil_2 is not in the model this tree was populated from, so the tree has not met it. It is
    // recorded by hand as alive; otherwise its view node would count as one whose object is gone.
    tree.Cache().AddLastKnownGood(m.Soil[1]);
    TVirtualNode* node = shown.AddChild(shown.RootNode());
    TTreeNodeDataValue value;
    value.SetAsObservableObject(m.Soil[1]);
    shown.NodeData(node)->SetValue(value);
    Synchronise(tree, shown);
    EXPECT_EQ(shown.ChildCount(shown.RootNode()), 1);
    // The address alone would not do, as a new node may be placed where a deleted one was; the
    // node counts as kept only if there was no delete either.
    const bool kept = shown.Deletes == 0 && shown.FirstChild(shown.RootNode()) == node;
    // In both runs the memory node must end up linked to the one node the view shows, whether that
    // was kept or newly made.
    return std::make_pair(kept, tree.Root()->Child(0)->VirtualTreeNode() == shown.FirstChild(shown.RootNode()));
  };
  EXPECT_EQ(run(again.get()), std::make_pair(true, true)) << "paired by name: the node stays";
  EXPECT_EQ(run(stranger.get()), std::make_pair(false, true)) << "another name: a new node in its place";
}

// A tree with a valid root that was not populated must not be mistaken for an empty model, or the
// passes would delete what the view shows.
TEST_F(ModelTreeTest, PassesOverATreeNeverPopulatedLeaveTheViewsRoot) {
  TMemoryTree tree(&managers);
  tree.Root()->SetModelObject(platesController);
  view.AddChild(view.RootNode());
  Synchronise(tree, view);
  EXPECT_EQ(view.NodeCount(), 1);
}

TEST_F(ModelTreeTest, ANodeOutsideTheViewMakesThePassesRunOverTheWholeTree) {
  std::unique_ptr<TMemoryTree> tree = Populated();
  Synchronise(*tree, view);
  TVirtualNode* plate1 = view.FindByName("Plate_1");
  ASSERT_NE(plate1, nullptr);
  FakeTreeView other;
  TVirtualNode* foreign = other.AddChild(other.RootNode());
  TVirtualNode* unpaired = view.AddChild(plate1);  // in the view, but no memory node shows it
  // Both nodes lack a partner in the memory tree, for different reasons. In both cases the search
  // succeeds and falls back to the two roots, so a pass does more work rather than none.
  for (TVirtualNode* node : {foreign, unpaired}) {
    TVirtualNode* v = nullptr;
    TMemoryTreeNode* mnode = nullptr;
    ASSERT_TRUE(tree->FindStartNodes(&view, node, v, mnode));
    EXPECT_EQ(v, view.RootNode());
    EXPECT_EQ(mnode, tree->Root());
  }
  TVirtualNode* v = nullptr;
  TMemoryTreeNode* mnode = nullptr;
  ASSERT_TRUE(tree->FindStartNodes(&view, plate1, v, mnode));
  EXPECT_EQ(v, plate1);
  EXPECT_EQ(mnode->ResolvedModelObject(), m.Plate[0]);

  // Plate_2 leaves: a pass for the foreign node deletes its node at the top,
  // which a pass for Plate_1's node alone would not reach.
  plates->Items.pop_back();
  tree = Populated();
  // Limited to Plate_1's branch, so the obsolete Plate_2 beside it stays for now.
  Synchronise(*tree, view, plate1);
  EXPECT_NE(view.FindByName("Plate_2"), nullptr);
  Synchronise(*tree, view, foreign);
  EXPECT_EQ(view.FindByName("Plate_2"), nullptr);
}

TEST_F(ModelTreeTest, AViewNodeWithoutExplicitNameMarksNoPath) {
  std::unique_ptr<TMemoryTree> tree = Populated();
  Synchronise(*tree, view);
  TVirtualNode* plate1 = view.FindByName("Plate_1");
  ASSERT_NE(plate1, nullptr);
  view.SetExpanded(plate1, true);
  TVirtualNode* unnamed = view.AddChild(view.RootNode());  // its data stands for nothing
  ASSERT_TRUE(view.NodeData(unnamed)->Value().ExplicitlySetModelObjectName().empty());
  view.SetExpanded(unnamed, true);
  // Even with a name of its own, a node here could not form a full path, since its parent has
  // none.
  TVirtualNode* below = view.AddChild(unnamed);
  view.SetExpanded(below, true);
  // This pass alone reads the expanded state back from the view. The root's own path is in the
  // expected set as well, although no view node for it was expanded.
  tree->RebuildVirtualTreeCache(&view, nullptr);
  const std::unordered_set<std::string> expected{"Plates", "Plates.Plate_1"};
  EXPECT_EQ(tree->Cache().ExpandedPaths(), expected);
  EXPECT_TRUE(tree->Cache().IsKnownGood(&view, unnamed)) << "nothing to check, so valid";
}

TEST_F(ModelTreeTest, AnObjectDestroyedWhileASynchronisationRunsIsForgottenByTheKeptMaps) {
  QvxPtr<test::TExplorerSoilVolume> doomed = test::TExplorerSoilVolume::Create(nullptr);
  doomed->SetName("Doomed");
  plates->Items.push_back(doomed.get());
  std::unique_ptr<TMemoryTree> tree = Populated();
  Synchronise(*tree, view);
  tree = Populated();
  // Between Begin and End the passes share the maps they build, which is why an object dying in
  // the middle is a risk. The passes are written out because it must die after the delete pass and
  // before the insert pass.
  tree->BeginSynchronisation();
  tree->RebuildVirtualTreeCache(&view, nullptr);
  tree->MatchVirtualTree(&view, nullptr);
  tree->DeleteObsoleteVirtualTreeNodes(&view, nullptr);
  plates->Items.pop_back();
  doomed.reset();  // the maps and pairs kept so far name it
  tree->InsertMissingVirtualTreeNodes(&view, nullptr);
  tree->SortVirtualTreeNodes(&view, nullptr);
  tree->UpdateVirtualTreeNodeStates(&view, nullptr);
  TObjectTranslationList translations;
  tree->FillTranslationList(&view, &translations, nullptr);
  tree->EndSynchronisation();
  // Without a record the loop below would check nothing.
  EXPECT_GT(translations.Count(), 0);
  for (int i = 0; i < translations.Count(); ++i)
    EXPECT_NE(static_cast<TObjectTranslationControllerToTreeNode*>(translations[i])->Controller(), nullptr);
  // The delete pass was already over when the object died, so its view node is left for the next
  // full synchronisation to clear.
  tree = Populated();
  Synchronise(*tree, view);
  EXPECT_EQ(view.FindByName("Doomed"), nullptr);
  EXPECT_EQ(view.ChildNames(view.RootNode()), (std::vector<std::string>{"Plate_1", "Plate_2"}));
}

// ---- translator ----

struct ControllerToTreeTest : ModelTreeTest {
  // Has a controller list of its own, apart from the model's, so the constructor adds the plates
  // and the root to it. Declared before the translator, which is therefore destroyed first, while
  // source and view still exist.
  TTestControllerSource source;
  TCTControllerToTree translator;

  ControllerToTreeTest() {
    for (TQvxObservableObject* plate : m.Plate) test::AddController(*source.Controllers(), plate);
    test::AddController(*source.Controllers(), plates.get());
    translator.SetSourceControllers(&source);
    translator.SetRootObject(plates.get());
    translator.SetTree(&view);
  }
  void Paint() {
    // Translate brings the memory tree up to date, and UpdateVirtualTree then carries it over to
    // the view. Both are meant to be cheap when nothing has changed.
    translator.Translate();
    translator.UpdateVirtualTree();
  }
};

TEST_F(ControllerToTreeTest, PaintBuildsTheViewAndAnUnchangedPaintDoesNothing) {
  Paint();
  EXPECT_EQ(view.ChildNames(view.RootNode()), (std::vector<std::string>{"Plate_1", "Plate_2"}));
  // Back at zero, so each begin of an update on the view was matched by its end.
  EXPECT_EQ(view.UpdateLevel, 0);
  EXPECT_FALSE(translator.VirtualTreeInvalid());
  TMemoryTree* before = translator.MemoryTree();
  const int adds = view.Adds;
  Paint();
  // The same address while the first tree is still held shows that the second paint did not build
  // a new one.
  EXPECT_EQ(translator.MemoryTree(), before);
  EXPECT_EQ(view.Adds, adds);
  // Controllers at the top get their translation records.
  EXPECT_GT(translator.ObjectTranslationList()->Count(), 0);
}

TEST_F(ControllerToTreeTest, ANewPhaseRebuildsAndPhasesPassOnlyWhenTheSourceAllowsThem) {
  Paint();
  TMemoryTree* before = translator.MemoryTree();
  translator.SetCurrentPhase(m.Phase1);
  // Setting another phase makes the translation invalid at once, before the next paint.
  EXPECT_FALSE(translator.TranslationValid());
  Paint();
  EXPECT_NE(translator.MemoryTree(), before);
}

TEST_F(ControllerToTreeTest, ASourceWithoutPhasesPassesNoPhaseToTheStagedProperties) {
  // Staged features give their properties through the provider when a phase is passed.
  std::vector<TQvxBasePhase*> asked;
  const TQvxObjectClass* stagedClass = &TStagedUserFeature::StaticClassType();
  // The first function gives the number of properties and notes the phase it was asked with. As it
  // answers 0, the second one, which would supply a property by index, has nothing to return.
  test::ScopedStagedIPProvider provider(
      stagedClass, {[&](TQvxObservableObject*, TQvxBasePhase* APhase, TQvxIntrinsicPropertyConfig) {
                      asked.push_back(APhase);
                      return 0;
                    },
                    [](TQvxObservableObject*, TQvxBasePhase*, TQvxIntrinsicPropertyConfig, int) {
                      return static_cast<TQvxIntrinsicProperty*>(nullptr);
                    }});
  translator.SetCurrentPhase(m.Phase1);
  Paint();
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.front(), m.Phase1);

  asked.clear();
  source.FAllowsPhase = false;
  // A different phase makes the translation invalid, so the next paint builds the tree again and
  // would ask the provider if a phase were still passed on.
  translator.SetCurrentPhase(m.Phase2);
  Paint();
  EXPECT_TRUE(asked.empty()) << "no phase: the features' own properties";
  EXPECT_NE(view.FindByName("Plate_1"), nullptr);
}

TEST_F(ControllerToTreeTest, AnEditInProgressIsCancelledAndReopenedOnTheSameNodeAndColumn) {
  Paint();
  view.Editing = true;
  view.Focused = view.FindByName("Plate_2");
  view.Column = 1;
  // Without this, UpdateVirtualTree would find the view up to date and do nothing. The memory tree
  // stays valid, so Translate is not needed.
  translator.InvalidateVirtualTree();
  translator.UpdateVirtualTree();
  EXPECT_EQ(view.Cancels, 1);
  EXPECT_EQ(view.ReopenedNode, view.FindByName("Plate_2"));
  EXPECT_EQ(view.ReopenedColumn, 1);
}

TEST_F(ControllerToTreeTest, SetTreeWithNilRestoresTheViewsOwnHandlers) {
  FakeTreeView other;
  int expanded = 0;
  // Installed before the translator attaches, so the translator has to remember it in order to
  // give it back.
  other.SetOnExpanded([&](IModelTreeView*, TVirtualNode*) { ++expanded; });
  translator.SetTree(&other);
  // The local view is destroyed before the fixture's translator, so it also has to be detached by
  // the end of the test.
  translator.SetTree(nullptr);
  TVirtualNode* node = other.AddChild(other.RootNode());
  other.SetExpanded(node, true);
  EXPECT_EQ(expanded, 1);
}

TEST_F(ControllerToTreeTest, ExpandingANodeFillsItsSubtreeAndSurvivesARebuild) {
  Paint();
  TVirtualNode* plate1 = view.FindByName("Plate_1");
  // Here expanding in the view is enough: the translator listens to the view and marks the path in
  // the memory tree's cache itself.
  view.SetExpanded(plate1, true);
  EXPECT_TRUE(translator.MemoryTree()->Cache().IsExpanded("Plates.Plate_1"));
  // Forces a new memory tree although the model is unchanged, so the expanded path has to pass
  // from the old tree to the new one.
  translator.SetTranslationValid(false);
  Paint();
  EXPECT_TRUE(view.IsExpanded(view.FindByName("Plate_1")));
  EXPECT_TRUE(translator.MemoryTree()->Cache().IsExpanded("Plates.Plate_1"));
}

TEST_F(ControllerToTreeTest, WithoutControllerListTheViewIsEmptied) {
  Paint();
  // No source means nothing to show: the nodes of the earlier paint must be removed, not left
  // standing.
  translator.SetSourceControllers(nullptr);
  Paint();
  EXPECT_EQ(view.NodeCount(), 0);
}

}  // namespace model_tree_test
}  // namespace qvx
