// The selection manager's curve points over the selection model: modes and
// their lists, soil and structure points of nodes and stress points, one point
// per model object, the preferred structure, the rigid-body points an interface
// node brings along, toggles and removals of every kind of entry, identifiers.
#include "project/manager/SelectionManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/Format.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ScopedToggles.h"
#include "tests/support/SelectionFixtures.h"

namespace qvx {
namespace selection_manager_test {

using test::MessageOf;
using enum TStructureType;
using enum TNodeSelectionMode;
using enum TSelectionAmount;
using TMC = TModelComponentType;

class SelectionManagerTest : public ::testing::Test {
protected:
  explicit SelectionManagerTest(bool ADescribed = true) : FProject(ADescribed) {
    FManager.OnSelectionChanged().AddHandler(TMulticastEventNoArgs::MakeAnonymousHandler([this] { ++FChanged; }));
    FManager.OnElementHighlighted().AddHandler(TMulticastEventNoArgs::MakeAnonymousHandler([this] { ++FHighlighted; }));
  }

  TNode Node(double X, double Y, double Z) const { return FProject.NodeAt({X, Y, Z}); }
  // The interface's other-side node at a place.
  TNode OtherSide(double X, double Y, double Z) {
    const TStructure& interface = FProject.Structure(fsInterface, 1);
    for (std::int32_t i = 0; i < interface.Nodes().Count(); ++i)
      if (interface.Nodes()[i] == Node(X, Y, Z)) return interface.GetNodesW(i);
    return TNode();
  }
  // The active list's entries as "<structure type> <number> <N|S><point number>".
  std::vector<std::string> Entries() const {
    std::vector<std::string> entries;
    for (const TNodeStressPoint* e : FManager.ActiveCurvePoints())
      entries.push_back(Format("%s %d %s%d", {std::string(EnumName(e->StructureType())), e->StructureID(),
                                              std::string(e->IsNode() ? "N" : "S"), e->ID()}));
    return entries;
  }
  std::string Soil(const TNode& ANode) const { return Format("fsNone 0 N%d", {ANode.ID()}); }
  std::string Bound(TStructureType AType, std::int32_t AID, const TNode& ANode) const {
    return Format("%s %d N%d", {std::string(EnumName(AType)), AID, ANode.ID()});
  }

  test::TSelectionModelProject FProject;
  TSelectionManager FManager{&FProject.Data(), &FProject.Registry(), &FProject.PreCalc, &FProject.PostCalc};
  int FChanged = 0;
  int FHighlighted = 0;
};

// The same over the model without its entity description: no structure has a parent.
class SelectionManagerUndescribedTest : public SelectionManagerTest {
protected:
  SelectionManagerUndescribedTest() : SelectionManagerTest(false) {}
};

TEST_F(SelectionManagerTest, TheModeChoosesTheListAndNoneRefusesEveryListOperation) {
  EXPECT_EQ(FManager.NodeSelectionMode(), nsmNone);
  EXPECT_EQ(FManager.ElementSelectionMode(), TElementSelectionMode::esOneTypeSelection);
  struct TCase {
    TNodeSelectionMode Mode;
    TNodeStressPointList* List;
    TCurvePointCalcOrigin Origin;
  };
  for (const TCase& c : {TCase{nsmPreCalc, &FProject.PreCalc, TCurvePointCalcOrigin::cpcoPreCalc},
                         TCase{nsmPostCalc, &FProject.PostCalc, TCurvePointCalcOrigin::cpcoPostCalc},
                         TCase{nsmPostCalcStructures, &FProject.PostCalc, TCurvePointCalcOrigin::cpcoPostCalc}}) {
    FManager.SetNodeSelectionMode(c.Mode);
    EXPECT_EQ(&FManager.ActiveCurvePoints(), c.List);
    EXPECT_EQ(CalcOriginOfNodeSelectionMode(c.Mode), c.Origin);
  }
  EXPECT_EQ(MessageOf([] { CalcOriginOfNodeSelectionMode(nsmNone); }), "Invalid node selection mode: 0");
  EXPECT_EQ(SelectionModeFromIsSelected(true), TSelectionMode::smRemoveElement);
  EXPECT_EQ(SelectionModeFromIsSelected(false), TSelectionMode::smAddElement);

  // Switching the mode clears nothing and raises nothing.
  FManager.SetNodeSelectionMode(nsmPreCalc);
  ASSERT_TRUE(FManager.AddNode(Node(0, 0, 0), NoPreferredStructure, saSelectOnlyOne));
  FChanged = 0;
  FManager.SetNodeSelectionMode(nsmNone);
  FManager.SetNodeSelectionMode(nsmPreCalc);
  EXPECT_EQ(FProject.PreCalc.Count(), 1);
  EXPECT_EQ(FChanged, 0);

  // In nsmNone the list operations raise before any change; a toggle does nothing.
  FManager.SetNodeSelectionMode(nsmNone);
  const TNode node = Node(1, 0, 0);
  const std::vector<std::function<void()>> refused = {
      [&] { FManager.AddNode(node, NoPreferredStructure, saSelectMultiple); },
      [&] { FManager.AddStressPoint(FProject.Data().StressPoints().Get(1)); },
      [&] { FManager.RemoveNode(node); },
      [&] { FManager.Add(nullptr); },
      [&] { FManager.ActiveCurvePoints(); },
  };
  for (const auto& call : refused) EXPECT_EQ(MessageOf(call), "Invalid node selection mode: 0");
  EXPECT_FALSE(FManager.TogglePoint(node, {}, NoPreferredStructure, saSelectMultiple));
  // An ambiguous component set is refused first, in any mode.
  EXPECT_EQ(MessageOf([&] {
              FManager.AddNode(TNode(), {TMC::esPlate, TMC::esBeam}, -1, saSelectOnlyOne);
            }),
            "Structure type ambiguous.");
  EXPECT_EQ(FProject.PreCalc.Count() + FProject.PostCalc.Count(), 1);
  EXPECT_EQ(FChanged, 0);
}

TEST_F(SelectionManagerTest, ANodeInResultsIsASoilPointAndOnePointPerModelObject) {
  FManager.SetNodeSelectionMode(nsmPostCalc);
  const TNode corner = Node(0, 0, 0);  // soil; the beam and the three plates of chain 1
  ASSERT_TRUE(corner.IsSoilNode());
  EXPECT_TRUE(FManager.AddNode(corner, NoPreferredStructure, saSelectOnlyOne));
  EXPECT_EQ(Entries(), std::vector<std::string>{Soil(corner)});
  EXPECT_FALSE(FManager.AddNode(corner, NoPreferredStructure, saSelectMultiple));  // known as soil point
  EXPECT_EQ(FChanged, 1);

  FProject.PostCalc.Clear();
  FChanged = 0;
  EXPECT_TRUE(FManager.AddNode(corner, NoPreferredStructure, saSelectMultiple));
  // The plates share the parent "Plate_1": one point, bound to the first of them.
  EXPECT_EQ(Entries(), (std::vector<std::string>{Soil(corner), Bound(fsBeam, 1, corner), Bound(fsPlate, 1, corner)}));
  EXPECT_EQ(FChanged, 3);
  EXPECT_FALSE(FManager.AddNode(TNode(), NoPreferredStructure, saSelectMultiple));

  // A node of no soil element gets only its structure points.
  const TNode beamEnd = Node(0, 0, -1);
  ASSERT_FALSE(beamEnd.IsSoilNode());
  EXPECT_TRUE(FManager.AddNode(beamEnd, NoPreferredStructure, saSelectOnlyOne));
  EXPECT_EQ(Entries().back(), Bound(fsBeam, 1, beamEnd));
}

TEST_F(SelectionManagerUndescribedTest, WithoutParentsEveryStructureGetsItsPoint) {
  FManager.SetNodeSelectionMode(nsmPostCalcStructures);
  const TNode corner = Node(0, 0, 0);
  EXPECT_TRUE(FManager.AddNode(corner, NoPreferredStructure, saSelectMultiple));
  EXPECT_EQ(Entries(), (std::vector<std::string>{Bound(fsBeam, 1, corner), Bound(fsPlate, 1, corner),
                                                 Bound(fsPlate, 2, corner), Bound(fsPlate, 3, corner)}));
}

// The project's selection asks for the entity model only when it picks among
// structures, so that the model is built then (for the step shown) and not
// when the selection is made; its answer is used as the registry handed in.
TEST_F(SelectionManagerTest, TheEntityRegistryIsAskedForOnlyWhenStructuresAreChosenAmong) {
  int asked = 0;
  const TEntityRegistrySource registry = [&] {
    ++asked;
    return &FProject.Registry();
  };
  TSelectionManager manager(&FProject.Data(), registry, &FProject.PreCalc, &FProject.PostCalc);
  manager.SetNodeSelectionMode(nsmPostCalc);
  const TNode corner = Node(0, 0, 0);
  EXPECT_TRUE(manager.AddNode(corner, NoPreferredStructure, saSelectOnlyOne));  // the soil point alone
  EXPECT_EQ(asked, 0);
  FProject.PostCalc.Clear();
  EXPECT_TRUE(manager.AddNode(corner, NoPreferredStructure, saSelectMultiple));
  EXPECT_EQ(asked, 1);  // once for all the structures at the node
  FManager.SetNodeSelectionMode(nsmPostCalc);
  EXPECT_EQ(Entries(), (std::vector<std::string>{Soil(corner), Bound(fsBeam, 1, corner), Bound(fsPlate, 1, corner)}));
  // Without an entity model every structure gets its point.
  TSelectionManager unmodelled(&FProject.Data(), TEntityRegistrySource([] { return nullptr; }), &FProject.PreCalc,
                               &FProject.PostCalc);
  unmodelled.SetNodeSelectionMode(nsmPostCalcStructures);
  FProject.PostCalc.Clear();
  EXPECT_TRUE(unmodelled.AddNode(corner, NoPreferredStructure, saSelectMultiple));
  EXPECT_EQ(Entries(), (std::vector<std::string>{Bound(fsBeam, 1, corner), Bound(fsPlate, 1, corner),
                                                 Bound(fsPlate, 2, corner), Bound(fsPlate, 3, corner)}));
}

TEST_F(SelectionManagerTest, ComponentsAndThePreferredStructureChooseTheStructure) {
  const TNode corner = Node(0, 0, 0);
  struct TCase {
    const char* Name;
    TNodeSelectionMode Mode;
    TModelComponentSet Components;
    std::int32_t Preferred;
    TSelectionAmount Amount;
    std::vector<std::string> Expected;
  };
  const TCase cases[] = {
      // The preferred structure wins with one point, whatever the components.
      {"preferred plate, beams only",
       nsmPostCalcStructures,
       {TMC::esBeam},
       2,
       saSelectOnlyOne,
       {Bound(fsPlate, 2, corner)}},
      {"preferred, several points",
       nsmPostCalcStructures,
       {TMC::esBeam},
       2,
       saSelectMultiple,
       {Bound(fsBeam, 1, corner)}},
      {"a preferred structure not at the point",
       nsmPostCalcStructures,
       {},
       99,
       saSelectOnlyOne,
       {Bound(fsBeam, 1, corner)}},
      {"plates only", nsmPostCalc, {TMC::esPlate}, NoPreferredStructure, saSelectMultiple, {Bound(fsPlate, 1, corner)}},
      // A soil component adds the soil point, by component, not by node.
      {"soil sides", nsmPostCalc, SoilModelComponents, NoPreferredStructure, saSelectMultiple, {Soil(corner)}},
      {"before the calculation", nsmPreCalc, {TMC::esPlate}, NoPreferredStructure, saSelectMultiple, {Soil(corner)}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    FManager.SetNodeSelectionMode(c.Mode);
    FManager.ActiveCurvePoints().Clear();
    EXPECT_TRUE(FManager.AddNode(corner, c.Components, c.Preferred, c.Amount));
    EXPECT_EQ(Entries(), c.Expected);
  }
  // Known as a point of the components' kind: nothing more to add.
  FManager.SetNodeSelectionMode(nsmPostCalc);
  FManager.ActiveCurvePoints().Clear();
  ASSERT_TRUE(FManager.AddNode(corner, {TMC::esPlate}, NoPreferredStructure, saSelectMultiple));
  EXPECT_FALSE(FManager.AddNode(corner, {TMC::esPlate}, NoPreferredStructure, saSelectMultiple));
  // A soil component set adds the soil point of a node no soil element uses.
  const TNode beamEnd = Node(0, 0, -1);
  EXPECT_TRUE(FManager.AddNode(beamEnd, SoilModelComponents, NoPreferredStructure, saSelectOnlyOne));
  EXPECT_EQ(Entries().back(), Soil(beamEnd));
}

TEST_F(SelectionManagerTest, AnInterfaceNodeBringsTheRigidBodyPointsOfItsOtherSide) {
  FManager.SetNodeSelectionMode(nsmPostCalc);
  const TNode node = Node(1, 1, 1);
  const TNode linked = OtherSide(1, 1, 1);
  ASSERT_TRUE(linked);
  EXPECT_TRUE(FManager.AddNode(node, NoPreferredStructure, saSelectMultiple));
  // Soil, the plate of chain 2, the interface, then one point per rigid body, each with its own event.
  EXPECT_EQ(Entries(), (std::vector<std::string>{Soil(node), Bound(fsPlate, 4, node), Bound(fsInterface, 1, node),
                                                 Bound(fsRigidBody, 0, linked), Bound(fsRigidBody, 1, linked)}));
  EXPECT_EQ(FChanged, 5);

  // Only the rigid-body points go with the dependent node; no event.
  FChanged = 0;
  EXPECT_TRUE(FManager.RemoveDependentNode(node));
  EXPECT_EQ(Entries().size(), 3u);
  EXPECT_FALSE(FManager.RemoveDependentNode(node));
  EXPECT_FALSE(FManager.RemoveDependentNode(Node(0, 0, 0)));
  EXPECT_EQ(FChanged, 0);

  // RemoveNode takes the node's points and its rigid-body points.
  FManager.ActiveCurvePoints().Clear();
  FManager.AddNode(node, NoPreferredStructure, saSelectMultiple);
  EXPECT_EQ(Entries().size(), 5u);
  FChanged = 0;
  EXPECT_TRUE(FManager.RemoveNode(node));
  EXPECT_TRUE(Entries().empty());
  EXPECT_EQ(FChanged, 1);
  EXPECT_FALSE(FManager.RemoveNode(node));
  EXPECT_FALSE(FManager.RemoveNode(TNode()));
}

TEST_F(SelectionManagerTest, TogglingAnInterfaceNodeTakesItsRigidBodyPointsAlongAndBringsThemBack) {
  FManager.SetNodeSelectionMode(nsmPostCalc);
  const TNode node = Node(1, 1, 1);
  const TNode linked = OtherSide(1, 1, 1);
  ASSERT_TRUE(FManager.AddNode(node, NoPreferredStructure, saSelectMultiple));
  const std::vector<std::string> all = Entries();

  // One point at a time: the soil point goes with the rigid-body points.
  EXPECT_TRUE(FManager.TogglePoint(node, {}, NoPreferredStructure, saSelectOnlyOne));
  EXPECT_EQ(Entries(), (std::vector<std::string>{Bound(fsPlate, 4, node), Bound(fsInterface, 1, node)}));
  EXPECT_TRUE(FManager.TogglePoint(node, {}, NoPreferredStructure, saSelectOnlyOne));
  EXPECT_EQ(Entries().back(), Soil(node));

  // Several points: everything goes in one call, and comes back in the next.
  FManager.ActiveCurvePoints().Clear();
  ASSERT_TRUE(FManager.AddNode(node, NoPreferredStructure, saSelectMultiple));
  EXPECT_TRUE(FManager.TogglePoint(node, {}, NoPreferredStructure, saSelectMultiple));
  EXPECT_TRUE(Entries().empty());
  EXPECT_TRUE(FManager.TogglePoint(node, {}, NoPreferredStructure, saSelectMultiple));
  EXPECT_EQ(Entries(), all);

  // A structure view toggles the structure points; the interface's off again leaves no rigid-body point.
  FManager.SetNodeSelectionMode(nsmPostCalcStructures);
  EXPECT_TRUE(FManager.TogglePoint(node, {TMC::esInterface}, NoPreferredStructure, saSelectMultiple));
  EXPECT_EQ(Entries(), (std::vector<std::string>{Soil(node), Bound(fsPlate, 4, node)}));
  EXPECT_TRUE(FManager.TogglePoint(node, {TMC::esInterface}, NoPreferredStructure, saSelectMultiple));
  EXPECT_EQ(Entries().back(), Bound(fsRigidBody, 1, linked));
}

// An interface node that is its own other-side node links to itself: toggling
// its interface point off takes every entry of the node, the toggled one too.
TEST_F(SelectionManagerTest, AnInterfaceNodeLinkedToItselfIsToggledOffWhole) {
  FManager.SetNodeSelectionMode(nsmPostCalcStructures);
  const TNode node = Node(1, 1, 1);
  TStructure& interface = FProject.Structure(fsInterface, 1);
  ASSERT_EQ(interface.Nodes()[0], node);
  interface.SetNodesW(0, node);
  FProject.Structure(fsRigidBody, 0).Nodes().Add(node);
  const TNode other = Node(0, 0, -1);
  ASSERT_TRUE(FManager.AddNode(node, {TMC::esInterface}, NoPreferredStructure, saSelectMultiple));
  ASSERT_TRUE(FManager.AddNode(other, NoPreferredStructure, saSelectOnlyOne));
  EXPECT_EQ(Entries(), (std::vector<std::string>{Bound(fsInterface, 1, node), Bound(fsRigidBody, 0, node),
                                                 Bound(fsBeam, 1, other)}));
  EXPECT_TRUE(FManager.TogglePoint(node, {TMC::esInterface}, NoPreferredStructure, saSelectMultiple));
  EXPECT_EQ(Entries(), std::vector<std::string>{Bound(fsBeam, 1, other)});
}

TEST_F(SelectionManagerTest, AStressPointNeverBringsRigidBodyPoints) {
  FManager.SetNodeSelectionMode(nsmPostCalc);
  TStructure& interface = FProject.Structure(fsInterface, 1);
  TStressPoint* point = interface.GetStressPoints(0);
  EXPECT_TRUE(FManager.TogglePoint(point, {}, NoPreferredStructure, saSelectMultiple));
  EXPECT_EQ(Entries(), (std::vector<std::string>{Format("fsNone 0 S%d", {point->ID()}),
                                                 Format("fsInterface 1 S%d", {point->ID()})}));
  EXPECT_TRUE(FManager.RemoveStressPoint(point));
  EXPECT_TRUE(Entries().empty());
  EXPECT_FALSE(FManager.RemoveStressPoint(point));
  EXPECT_FALSE(FManager.AddStressPoint(nullptr));
}

// Every kind of entry the add operations make is found again: a toggle right
// after the add takes out what it added, and so does the removal.
TEST_F(SelectionManagerTest, TogglesAndRemovalsActOnTheEntriesTheAddsMade) {
  TStressPoint* soilPoint = FProject.Data().StressPoints().Get(3);
  TStressPoint* platePoint = FProject.Structure(fsPlate, 4).GetStressPoints(1);
  const TNode soilNode = Node(1, 0, 0);
  const TNode beamEnd = Node(0, 0, -1);
  const TNode interfaceNode = Node(1, 1, 1);
  auto toggle = [&](const TPointVariant& APoint, TModelComponentSet AComponents) {
    return [&, APoint, AComponents] { return FManager.TogglePoint(APoint, AComponents, -1, saSelectMultiple); };
  };
  struct TCase {
    const char* Name;
    TNodeSelectionMode Mode;
    std::function<bool()> Add;
    std::function<bool()> Toggle;
    std::function<bool()> Remove;
    std::size_t Added;
  };
  const TCase cases[] = {
      {"soil node", nsmPreCalc, [&] { return FManager.AddNode(soilNode, -1, saSelectMultiple); }, toggle(soilNode, {}),
       [&] { return FManager.RemoveNode(soilNode); }, 1},
      {"soil stress point", nsmPreCalc, [&] { return FManager.AddStressPoint(soilPoint); }, toggle(soilPoint, {}),
       [&] { return FManager.RemoveStressPoint(soilPoint); }, 1},
      {"structure node", nsmPostCalcStructures, [&] { return FManager.AddNode(beamEnd, -1, saSelectMultiple); },
       toggle(beamEnd, {}), [&] { return FManager.RemoveNode(beamEnd); }, 1},
      {"structure stress point", nsmPostCalcStructures, toggle(platePoint, {}), toggle(platePoint, {}),
       [&] { return FManager.RemoveStressPoint(platePoint); }, 1},
      {"an interface node with its rigid-body points", nsmPostCalcStructures,
       [&] { return FManager.AddNode(interfaceNode, {TMC::esInterface}, -1, saSelectMultiple); },
       toggle(interfaceNode, {TMC::esInterface}), [&] { return FManager.RemoveNode(interfaceNode); }, 3},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    FManager.SetNodeSelectionMode(c.Mode);
    ASSERT_TRUE(c.Add());
    EXPECT_EQ(Entries().size(), c.Added);
    EXPECT_TRUE(c.Toggle());
    EXPECT_TRUE(Entries().empty());
    ASSERT_TRUE(c.Add());
    EXPECT_TRUE(c.Remove());
    EXPECT_TRUE(Entries().empty());
  }
}

TEST_F(SelectionManagerTest, ReadyCurvePointsAreCopiedOnce) {
  FManager.SetNodeSelectionMode(nsmPreCalc);
  const TNode node = Node(1, 0, 0);
  const TNodeStressPoint read(node, fsNone, -1);
  EXPECT_TRUE(FManager.Add(&read));
  EXPECT_FALSE(FManager.Add(&read));
  EXPECT_FALSE(FManager.Add(nullptr));
  EXPECT_FALSE(FProject.PreCalc.Contains(&read));
  EXPECT_EQ(FChanged, 1);
  EXPECT_TRUE(FManager.Remove(&read));
  EXPECT_FALSE(FManager.Remove(&read));
  EXPECT_EQ(FChanged, 2);

  ASSERT_TRUE(FManager.AddNode(node, -1, saSelectOnlyOne));
  EXPECT_TRUE(FManager.Add(&read));  // another number: a second entry
  FManager.Remove(&read);
  // The toggle turned on later (another project opened on the database route) leaves this model's route.
  test::ScopedToggles toggles;
  SetHiddenSetting("ENABLE_NDM", true);
  EXPECT_TRUE(FManager.Add(&read));
  FManager.Remove(&read);

  // With a model made on the database route, a point that is there in any form is not added again before
  // the calculation, also once the toggle is off again.
  test::TSelectionModelProject database(true);
  TSelectionManager manager{&database.Data(), &database.Registry(), &database.PreCalc, &database.PostCalc};
  SetHiddenSetting("ENABLE_NDM", false);
  manager.SetNodeSelectionMode(nsmPreCalc);
  const TNode there = database.NodeAt({1, 0, 0});
  const TNodeStressPoint again(there, fsNone, -1);
  ASSERT_TRUE(manager.AddNode(there, -1, saSelectOnlyOne));
  EXPECT_FALSE(manager.Add(&again));
  EXPECT_EQ(database.PreCalc.Count(), 1);
}

TEST_F(SelectionManagerTest, ClearEmptiesTheActiveListAndTheSelectionsAndTellsTwice) {
  FManager.SetNodeSelectionMode(nsmPostCalc);
  FManager.AddNode(Node(0, 0, 0), -1, saSelectMultiple);
  FManager.SetElementSelectionMode(TElementSelectionMode::esMultiTypeSelection);
  ASSERT_TRUE(FManager.SelectStructuralElementAll({TMC::esPlate}, nullptr));
  FManager.HighLightAddElement(T3DElemSide::CreateDummyStructuralElementSide(&FProject.Structure(fsBeam, 1), 0));
  FChanged = FHighlighted = 0;
  FManager.Clear();
  EXPECT_EQ(FChanged, 2);
  EXPECT_EQ(FHighlighted, 0);
  EXPECT_EQ(FProject.PostCalc.Count(), 0);
  EXPECT_EQ(FManager.ElementCount(), 0);
  EXPECT_EQ(FManager.HighLightElementCount(), 0);

  // In nsmNone the selected elements are emptied (and told) before the refusal.
  FManager.SelectStructuralElementAll({TMC::esPlate}, nullptr);
  FManager.SetNodeSelectionMode(nsmNone);
  FChanged = 0;
  EXPECT_EQ(MessageOf([&] { FManager.Clear(); }), "Invalid node selection mode: 0");
  EXPECT_EQ(FManager.ElementCount(), 0);
  EXPECT_EQ(FChanged, 1);
}

TEST_F(SelectionManagerTest, IdentifiersBelongToCurvePointObjects) {
  FManager.SetNodeSelectionMode(nsmPreCalc);
  const TNode node = Node(1, 0, 0);
  ASSERT_TRUE(FManager.AddNode(node, -1, saSelectOnlyOne));
  const TNodeStressPoint* entry = FProject.PreCalc.Last();
  const TUniqueID id = FManager.GetCurvePointGUID(entry);
  EXPECT_FALSE(id.IsEmpty());
  EXPECT_EQ(FManager.GetCurvePointGUID(entry), id);
  const TNodeStressPoint same(node);
  EXPECT_NE(FManager.GetCurvePointGUID(&same), id);
  // A new entry is a new object, also where it takes a freed entry's place.
  FManager.RemoveNode(node);
  ASSERT_TRUE(FManager.AddNode(node, -1, saSelectOnlyOne));
  EXPECT_NE(FManager.GetCurvePointGUID(FProject.PreCalc.Last()), id);
  EXPECT_THROW(FManager.GetCurvePointGUID(nullptr), EArgumentNilException);
}

}  // namespace selection_manager_test
}  // namespace qvx
