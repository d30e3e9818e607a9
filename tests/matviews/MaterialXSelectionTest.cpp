// The left panel's choices without widgets: set types in the order given, the
// group order remembered for soils, the first row selected, cached states
// dropped when their material changes, and the comparison groups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "materials/framework/classes/QvxPlateMaterialX.h"
#include "materials/framework/classes/QvxSoilMaterialX.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/views/mx/MaterialXSelection.h"
#include "tests/support/FakeTreeView.h"
#include "tests/support/MaterialViewFixtures.h"

using namespace qvx;

namespace material_x_selection_test {

// The tree is built from the addresses of view and list, so both are declared ahead of it and,
// destroyed in reverse order, outlive it.
struct MaterialXSelectionTest : ::testing::Test {
  test::ScopedStructuralMaterialsX materialsX;  // soils and structures
  QvxPtr<TQvxMaterialXList> list = TQvxMaterialXList::Create(nullptr, true);
  test::FakeTreeView view;
  TMaterialXSetsTree tree{&view, list.get()};
  const TQvxMaterialXClass* soil = &TQvxSoilMaterialX::StaticClassType();
  const TQvxMaterialXClass* plate = &TQvxPlateMaterialX::StaticClassType();

  void SetUp() override {
    // Each material is released into the list, which was created with true and holds it from then
    // on; the tests keep raw pointers only.
    auto add = [&](QvxPtr<TQvxMaterialX> AMaterial) { list->Add(AMaterial.release()); };
    // Sand goes in before Clay, so it has list index 0 although Clay comes first by caption; tests
    // below depend on both orders.
    add(test::MakeSoilMaterialX(mxsmmMohrCoulomb, {{"Identification", TValue::FromString("Sand")}}, nullptr, "Sand"));
    add(test::MakeSoilMaterialX(mxsmmMohrCoulomb, {{"Identification", TValue::FromString("Clay")}}, nullptr, "Clay"));
    add(test::MakeStructuralMaterialX(TQvxPlateMaterialX::StaticClassType(), mxsmtElastic, {}, nullptr, "Wall"));
  }
};

TEST_F(MaterialXSelectionTest, PlatesFirstKeepTheRememberedModelTypeForSoils) {
  TMaterialXSetsSelectionModel frame(&tree, {plate, soil});
  EXPECT_EQ(frame.SetTypes(), (std::vector<std::string>{"Plates", "Soil and interfaces"}));
  EXPECT_EQ(frame.SelectedMaterialClass(), plate);
  EXPECT_FALSE(frame.GroupOrderEnabled());
  EXPECT_EQ(frame.GroupOrder(), TGroupOrder::goNone);
  // Index 1 is the soil entry of {plate, soil}. No line has set a group order yet, so goModelType
  // is what soils start with once they are switched to, and the frame passes it on to the tree.
  frame.SetSetTypeIndex(1);
  EXPECT_TRUE(frame.GroupOrderEnabled());
  EXPECT_EQ(frame.GroupOrder(), TGroupOrder::goModelType);
  EXPECT_EQ(tree.GroupOrder(), TGroupOrder::goModelType);
}

TEST_F(MaterialXSelectionTest, SoilsFirstStartFlatWithTheFirstSoilSelectedAndTheOrderComesBack) {
  std::vector<TQvxMaterialX*> told;
  TMaterialXSetsSelectionModel frame(&tree, {soil, plate});
  EXPECT_EQ(frame.GroupOrder(), TGroupOrder::goNone);
  // "Clay" before "Sand" by caption.
  ASSERT_NE(frame.SelectedMaterial(), nullptr);
  EXPECT_EQ(frame.SelectedMaterial()->GetName(), "Clay");
  EXPECT_EQ(tree.SelectedMaterials().size(), 1U);
  // Attached after construction, so told holds only what later changes report and not the first
  // selection of Clay.
  frame.OnMaterialSelectionUpdate = [&](TQvxMaterialX* AMaterial) { told.push_back(AMaterial); };
  // Set while soils are shown: this is the order that must survive the visit to the plates, which
  // are shown with goNone.
  frame.SetGroupOrder(TGroupOrder::goModelType);
  frame.SetSelectedMaterialClass(plate);
  EXPECT_EQ(frame.GroupOrder(), TGroupOrder::goNone);
  ASSERT_NE(frame.SelectedMaterial(), nullptr);
  EXPECT_EQ(frame.SelectedMaterial()->GetName(), "Wall");
  frame.SetSelectedMaterialClass(soil);
  EXPECT_EQ(frame.GroupOrder(), TGroupOrder::goModelType);
  EXPECT_FALSE(told.empty());
  EXPECT_EQ(told.back(), nullptr) << "a group row is focused first when grouped";
}

TEST_F(MaterialXSelectionTest, AClassWithoutSetTypeIsRefused) {
  // The null stands second, behind a valid class, so checking the first entry alone would not be
  // enough.
  EXPECT_THROW(TMaterialXSetsSelectionModel(&tree, {soil, nullptr}), Exception);
}

TEST_F(MaterialXSelectionTest, StatesAreCachedUntilTheirMaterialChanges) {
  int computed = 0;
  TMaterialXSetsSelectionModel frame(&tree, {soil});
  // The counter goes up only when a state is really computed, so it tells a cache miss from a hit.
  frame.OnGetMaterialState = [&](TQvxMaterialX*) {
    ++computed;
    return TMaterialXState{TMaterialXValidity::mxvValidationError, "bad", ""};
  };
  TQvxMaterialX* sand = list->GetMaterialX(0);
  // A null material is answered with mxvOK without calling the function: computed is still 1 after
  // sand has been asked for.
  EXPECT_EQ(frame.CachedMaterialState(nullptr).Validity, TMaterialXValidity::mxvOK);
  EXPECT_EQ(frame.CachedMaterialState(sand).ShortMessage, "bad");
  // The tree's question is answered from the same cache, hence no second computation.
  EXPECT_EQ(tree.StateOf(sand).ShortMessage, "bad");
  EXPECT_EQ(computed, 1);
  // Changing a property of sand drops its cached state, so the next question raises computed from
  // 1 to 2; clearing the whole cache raises it to 3.
  TMaterialXTools::SetUserTextValueFrom(sand, "Identification", "Dune sand");
  (void)frame.CachedMaterialState(sand);
  EXPECT_EQ(computed, 2);
  frame.ClearMaterialStateCache();
  (void)frame.CachedMaterialState(sand);
  EXPECT_EQ(computed, 3);
}

TEST_F(MaterialXSelectionTest, TwoMohrCoulombSoilsAndAPlateFormTwoGroups) {
  TMaterialXGroupGenerator groups(list.get());
  ASSERT_EQ(groups.Groups().size(), 2U);
  // A soil's group key carries its model after the type name, while the plate's key below is the
  // type name alone.
  const std::string soils = soil->GetMaterialXTypeName() + " - Mohr-Coulomb";
  ASSERT_EQ(groups.Groups().count(soils), 1U);
  EXPECT_EQ(groups.Groups().at(soils)->Count(), 2);
  ASSERT_EQ(groups.Groups().count(plate->GetMaterialXTypeName()), 1U);
  EXPECT_EQ(groups.Groups().at(plate->GetMaterialXTypeName())->Count(), 1);
  EXPECT_EQ(groups.MaterialGroups().size(), 2U);
}

}  // namespace material_x_selection_test
