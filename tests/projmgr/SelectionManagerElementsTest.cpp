// The selection manager's structural elements over the selection model: one-type
// selection with the anchor's two parts, adding and removing single elements,
// select-all, chains and groups with hidden structures, the selection
// rectangle, removal by list and the highlight list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/datamodel/SmoothingStrategy.h"
#include "model/datamodel/StructureGroups.h"
#include "project/manager/SelectionManager.h"
#include "runtime/Format.h"
#include "tests/support/SelectionFixtures.h"

namespace qvx {
namespace selection_manager_elements_test {

using enum TStructureType;
using TMC = TModelComponentType;

class SelectionElementsTest : public ::testing::Test {
protected:
  SelectionElementsTest() {
    FManager.OnSelectionChanged().AddHandler(TMulticastEventNoArgs::MakeAnonymousHandler([this] { ++FChanged; }));
    FManager.OnElementHighlighted().AddHandler(TMulticastEventNoArgs::MakeAnonymousHandler([this] { ++FHighlighted; }));
  }

  TStructure& S(TStructureType AType, std::int32_t AID) { return FProject.Structure(AType, AID); }
  // A side as a view's pick makes it: the structure at its list position.
  std::unique_ptr<T3DElemSide> Side(TStructureType AType, std::int32_t AID) {
    TStructure& structure = S(AType, AID);
    return T3DElemSide::CreateDummyStructuralElementSide(&structure, structure.GlobalID());
  }
  // The selection as "<structure type> <ID>" in selection order.
  std::vector<std::string> Selected() const {
    std::vector<std::string> names;
    for (const T3DElemSide* side : FManager.Elements())
      names.push_back(Format("%s %d", {std::string(EnumName(side->Structure()->StructureType())), side->ElemNo()}));
    return names;
  }

  test::TSelectionModelProject FProject;
  TSelectionManager FManager{&FProject.Data(), &FProject.Registry(), &FProject.PreCalc, &FProject.PostCalc};
  int FChanged = 0;
  int FHighlighted = 0;
};

TEST_F(SelectionElementsTest, OneTypeSelectionAcceptsOnlyTheSelectedTypeAndTheAnchorsParts) {
  const auto plate = Side(fsPlate, 1);
  EXPECT_TRUE(FManager.AddElement(plate.get()));
  EXPECT_NE(FManager.GetElement(TMC::esPlate, 1), plate.get());  // a copy
  EXPECT_TRUE(FManager.IsElementSelected(plate.get()));
  EXPECT_FALSE(FManager.AddElement(plate.get()));            // already selected
  EXPECT_FALSE(FManager.AddElement(Side(fsBeam, 1).get()));  // another type
  EXPECT_FALSE(FManager.AddElement(nullptr));
  EXPECT_TRUE(FManager.AddElement(Side(fsPlate, 4).get()));
  EXPECT_EQ(Selected(), (std::vector<std::string>{"fsPlate 1", "fsPlate 4"}));
  EXPECT_EQ(FChanged, 2);

  FManager.RemoveAllElements();
  EXPECT_TRUE(FManager.AddElement(Side(fsNodeToNodeAnchor, 1).get()));
  EXPECT_TRUE(FManager.IsSelectedElementsType(TMC::esAnchorGroutBody));
  EXPECT_TRUE(FManager.AddElement(Side(fsAnchorGroutBody, 1).get()));
  EXPECT_FALSE(FManager.AddElement(Side(fsInterface, 1).get()));
  EXPECT_EQ(FManager.GetSelectedElementTypes(), (TModelComponentSet{TMC::esNodeToNodeAnchor, TMC::esAnchorGroutBody}));

  // Several types at once.
  FManager.SetElementSelectionMode(TElementSelectionMode::esMultiTypeSelection);
  EXPECT_TRUE(FManager.AddElement(Side(fsInterface, 1).get()));
  EXPECT_EQ(FManager.ElementCount(), 3);
}

TEST_F(SelectionElementsTest, SingleElementsAreFoundAndRemovedByTypeAndNumber) {
  FManager.SetElementSelectionMode(TElementSelectionMode::esMultiTypeSelection);
  for (const auto& [type, id] : {std::pair{fsPlate, 2}, std::pair{fsBeam, 1}, std::pair{fsPlate, 3}})
    FManager.AddElement(Side(type, id).get());
  EXPECT_EQ(FManager.GetElementWithIndex(1)->Structure(), &S(fsBeam, 1));
  EXPECT_EQ(FManager.GetElementWithIndex(-1), nullptr);
  EXPECT_EQ(FManager.GetElementWithIndex(FManager.ElementCount()), nullptr);
  EXPECT_EQ(FManager.GetElement(TMC::esPlate, 1), nullptr);
  EXPECT_FALSE(FManager.IsSelectedElementsType(TMC::esNodeToNodeAnchor));

  FChanged = 0;
  EXPECT_TRUE(FManager.RemoveElement(TMC::esBeam, 1));
  EXPECT_FALSE(FManager.RemoveElement(TMC::esBeam, 1));
  EXPECT_FALSE(FManager.IsSelectedElementsType(TMC::esBeam));
  EXPECT_TRUE(FManager.RemoveElement(Side(fsPlate, 3).get()));
  EXPECT_FALSE(FManager.RemoveElement(nullptr));
  EXPECT_EQ(Selected(), std::vector<std::string>{"fsPlate 2"});
  EXPECT_EQ(FChanged, 2);

  // Emptying tells also when there was nothing to empty.
  FManager.RemoveAllElements();
  FManager.RemoveAllElements();
  EXPECT_EQ(FChanged, 4);
  EXPECT_TRUE(FManager.GetSelectedElementTypes().Empty());
}

TEST_F(SelectionElementsTest, SelectAllStartsAfreshWithTheVisibleStructuresOfTheTypes) {
  FManager.AddElement(Side(fsBeam, 1).get());
  FProject.Hide(S(fsPlate, 2));
  FChanged = 0;
  EXPECT_TRUE(FManager.SelectStructuralElementAll({TMC::esPlate}, &FProject.States()));
  EXPECT_EQ(Selected(), (std::vector<std::string>{"fsPlate 1", "fsPlate 3", "fsPlate 4"}));
  EXPECT_EQ(FChanged, 2);  // the emptying and the selection
  // The walk's sides carry the structure's position in the list.
  EXPECT_EQ(FManager.GetElementWithIndex(0)->Elem(), S(fsPlate, 1).GlobalID());

  // No types, or only component 0: emptied and told once.
  for (const TModelComponentSet& types : {TModelComponentSet{}, TModelComponentSet{TMC::esNone}}) {
    FChanged = 0;
    EXPECT_FALSE(FManager.SelectStructuralElementAll(types, nullptr));
    EXPECT_EQ(FManager.ElementCount(), 0);
    EXPECT_EQ(FChanged, 1);
  }
  // One type at a time: of two types, the first met in the list wins; the anchor takes its grout body along.
  EXPECT_TRUE(FManager.SelectStructuralElementAll({TMC::esPlate, TMC::esBeam}, nullptr));
  EXPECT_EQ(Selected(), std::vector<std::string>{"fsBeam 1"});
  EXPECT_TRUE(FManager.SelectStructuralElementAll(AnchorModelComponents, nullptr));
  EXPECT_EQ(Selected(), (std::vector<std::string>{"fsAnchorGroutBody 1", "fsNodeToNodeAnchor 1"}));

  // Select-all of the views extends the selected types, nothing for an empty selection.
  FManager.RemoveAllElements();
  FChanged = 0;
  EXPECT_FALSE(FManager.SelectStructuralElementAll(&FProject.States()));
  EXPECT_EQ(FChanged, 0);
  FManager.AddElement(Side(fsPlate, 4).get());
  EXPECT_TRUE(FManager.SelectStructuralElementAll(&FProject.States()));
  EXPECT_EQ(Selected(), (std::vector<std::string>{"fsPlate 4", "fsPlate 1", "fsPlate 3"}));
  EXPECT_FALSE(FManager.SelectStructuralElementAll(&FProject.States()));
}

TEST_F(SelectionElementsTest, ChainsAndGroupsActOnTheSelectedTypeOrAnEmptySelection) {
  FProject.Hide(S(fsPlate, 3));
  // With an empty selection: the visible structures of the type with that chain.
  EXPECT_TRUE(FManager.SelectStructuralElementChain(TMC::esPlate, 1, &FProject.States()));
  EXPECT_EQ(Selected(), (std::vector<std::string>{"fsPlate 1", "fsPlate 2"}));
  EXPECT_FALSE(FManager.SelectStructuralElementChain(TMC::esPlate, 1, &FProject.States()));  // nothing new
  // Another type while plates are selected: nothing happens.
  FChanged = 0;
  EXPECT_FALSE(FManager.SelectStructuralElementChain(TMC::esBeam, 1, nullptr));
  EXPECT_FALSE(FManager.SelectStructuralElementGroup(TMC::esBeam, 1, nullptr));
  EXPECT_FALSE(FManager.RemoveStructuralElementGroup(TMC::esBeam));
  EXPECT_EQ(FChanged, 0);
  // The group is every visible structure of the type; its number must only be a group's.
  EXPECT_FALSE(FManager.SelectStructuralElementGroup(TMC::esPlate, 0, nullptr));
  EXPECT_TRUE(FManager.SelectStructuralElementGroup(TMC::esPlate, 1, &FProject.States()));
  EXPECT_EQ(Selected(), (std::vector<std::string>{"fsPlate 1", "fsPlate 2", "fsPlate 4"}));
  EXPECT_EQ(FChanged, 1);
  // Removing a chain or the group ignores visibility.
  EXPECT_TRUE(FManager.SelectStructuralElementGroup(TMC::esPlate, 1, nullptr));
  EXPECT_TRUE(FManager.RemoveStructuralElementChain(TMC::esPlate, 1));
  EXPECT_EQ(Selected(), std::vector<std::string>{"fsPlate 4"});
  EXPECT_FALSE(FManager.RemoveStructuralElementChain(TMC::esPlate, 1));
  EXPECT_TRUE(FManager.RemoveStructuralElementGroup(TMC::esPlate));
  EXPECT_EQ(FManager.ElementCount(), 0);

  // The anchor's chain holds its grout body: selected and removed together.
  EXPECT_TRUE(FManager.SelectStructuralElementChain(TMC::esNodeToNodeAnchor, 1, nullptr));
  EXPECT_EQ(Selected(), (std::vector<std::string>{"fsAnchorGroutBody 1", "fsNodeToNodeAnchor 1"}));
  EXPECT_TRUE(FManager.RemoveStructuralElementChain(TMC::esNodeToNodeAnchor, 1));
  EXPECT_EQ(FManager.ElementCount(), 0);
}

TEST_F(SelectionElementsTest, StructuresAreAddedOrRemovedByMode) {
  FManager.SetElementSelectionMode(TElementSelectionMode::esMultiTypeSelection);
  std::vector<TStructure*> structures = {&S(fsPlate, 2), &S(fsBeam, 1), &S(fsPlate, 2)};
  EXPECT_TRUE(FManager.SelectStructuralElements(structures, nullptr, TSelectionMode::smAddElement));
  EXPECT_EQ(Selected(), (std::vector<std::string>{"fsPlate 2", "fsBeam 1"}));
  // A click's side carries the structure's global number.
  EXPECT_EQ(FManager.GetElement(TMC::esPlate, 2)->Elem(), S(fsPlate, 2).GlobalID());
  EXPECT_FALSE(FManager.SelectStructuralElements(structures, nullptr, TSelectionMode::smAddElement));
  FProject.Hide(S(fsBeam, 1));
  FChanged = 0;
  EXPECT_TRUE(FManager.SelectStructuralElements(structures, &FProject.States(), TSelectionMode::smRemoveElement));
  EXPECT_EQ(Selected(), std::vector<std::string>{"fsBeam 1"});  // hidden: left as it is
  EXPECT_EQ(FChanged, 1);
  EXPECT_FALSE(FManager.SelectStructuralElementGroup(nullptr, nullptr, TSelectionMode::smAddElement));
}

// The rectangle over a flat field of plates (one curved group): a side of a new
// type adds its structure's whole group; sides of nothing but a node add nothing.
TEST(SelectionRectangleTest, EachNewSideAddsItsStructuresCurvedGroup) {
  std::unique_ptr<TDataModel> model = test::CreateDataModel();
  test::BuildPlateGridModel(*model, 2, 2);
  BuildCurvedStructureGroups(TNormalSmoothingStrategy(model->ContinuousNodePairs()), model->StructureList(), true,
                             model->CurvedStructureGroupList());
  TNodeStressPointList none(nullptr, nullptr, nullptr);
  TSelectionManager manager(model.get(), nullptr, &none, &none);
  int changed = 0;
  manager.OnSelectionChanged().AddHandler(TMulticastEventNoArgs::MakeAnonymousHandler([&] { ++changed; }));
  TStructure* plate = model->StructureList().Items(5);
  const TStructureGroup* group = plate->CurvedGroup();
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->StructureList().size(), 8u);

  T3DElemSideList picked;
  picked.Add(T3DElemSide::CreateDummyNode(plate->Nodes()[0]));
  picked.Add(T3DElemSide::CreateDummyStructuralElementSide(plate, 5));
  picked.Add(T3DElemSide::CreateDummyStructuralElementSide(model->StructureList().Items(6), 6));
  EXPECT_TRUE(manager.AddElements(&picked, nullptr));
  EXPECT_EQ(manager.ElementCount(), 8);
  EXPECT_EQ(manager.GetElementWithIndex(0)->Structure(), group->StructureList()[0]);
  EXPECT_EQ(changed, 2);  // the group, then once more
  EXPECT_FALSE(manager.AddElements(&picked, nullptr));
  EXPECT_FALSE(manager.AddElements(nullptr, nullptr));
  EXPECT_EQ(changed, 2);
}

TEST_F(SelectionElementsTest, RemovingByListTakesOnlyTheIdenticalElementsAndKeepsTheOrder) {
  EXPECT_TRUE(FManager.SelectStructuralElementAll({TMC::esPlate}, nullptr));
  T3DElemSideList gone;
  gone.Add(std::make_unique<T3DElemSide>(*FManager.GetElementWithIndex(1)));
  gone.Add(Side(fsBeam, 1));
  FChanged = 0;
  EXPECT_TRUE(FManager.RemoveElements(&gone));
  EXPECT_EQ(Selected(), (std::vector<std::string>{"fsPlate 1", "fsPlate 3", "fsPlate 4"}));
  EXPECT_FALSE(FManager.RemoveElements(&gone));
  EXPECT_FALSE(FManager.RemoveElements(nullptr));
  EXPECT_EQ(FChanged, 1);
  // The membership follows: the removed one can come back.
  EXPECT_FALSE(FManager.IsElementSelected(TMC::esPlate, 2));
  EXPECT_TRUE(FManager.AddElement(Side(fsPlate, 2).get()));
}

TEST_F(SelectionElementsTest, TheHighlightListKeepsWhatItIsGiven) {
  auto side = Side(fsBeam, 1);
  T3DElemSide* given = side.get();
  FManager.HighLightAddElement(std::move(side));
  EXPECT_EQ(FManager.HighLightElementCount(), 1);
  EXPECT_EQ(FManager.GetHighLightElement(0), given);
  EXPECT_THROW(FManager.GetHighLightElement(1), EArgumentOutOfRangeException);
  FManager.HighLightClear();
  EXPECT_EQ(FManager.HighLightElementCount(), 0);
  EXPECT_EQ(FHighlighted, 2);
  EXPECT_EQ(FChanged, 0);
}

}  // namespace selection_manager_elements_test
}  // namespace qvx
