/*
 * Checks how a material list numbers, finds, counts and owns its materials, and how filters select
 * from it. The fixture's helpers create a material and hand it to an owning list, which assigns
 * the index and shares its units and water weight. Other lists and filters only refer to those
 * materials, so the owning list must outlive their use. The last test goes through the installed
 * factory, whose setting is shared by the whole process and is therefore put back.
 */
#include "materials/classic/QvxMaterialList.h"

#include <gtest/gtest.h>

#include <limits>

#include "core/UniqueID.h"
#include "objects/QvxObjectManager.h"
#include "runtime/Exceptions.h"
#include "tests/support/ClassicMaterials.h"

using namespace qvx;
using namespace qvx::test;

namespace material_list_test {

class MaterialListTest : public ::testing::Test {
protected:
  // Declaration order matters: members are destroyed in reverse, so the list and its materials go
  // before the manager, and the manager before the register it points to.
  TUniqueIDRegister ids;
  TQvxObjectManager manager{&ids};
  QvxPtr<TQvxMaterialList> list = TQvxMaterialList::Create(&manager, true);

  // The cast back is valid because add() returns the very object that was created here.
  TTestSoilMaterial* AddSoil() { return static_cast<TTestSoilMaterial*>(add(TTestSoilMaterial::Create(&manager))); }
  TTestClassicMaterial* AddPlain() {
    return static_cast<TTestClassicMaterial*>(add(TTestClassicMaterial::Create(&manager)));
  }

private:
  TQvxMaterial* add(QvxPtr<TQvxMaterial> AMaterial) {
    // Ownership passes to the list here. With a list that does not own its objects, the released
    // material would leak.
    TQvxMaterial* material = AMaterial.release();
    list->Add(material);
    return material;
  }
};

TEST_F(MaterialListTest, MaterialIndicesFollowAdditionsMarksAndClear) {
  EXPECT_EQ(list->MaxMatIndex(), -1);
  TQvxMaterial* a = AddSoil();
  TQvxMaterial* b = AddPlain();
  TQvxMaterial* c = AddSoil();
  EXPECT_EQ(a->MatIndex(), 0);
  EXPECT_EQ(b->MatIndex(), 1);
  EXPECT_EQ(c->MatIndex(), 2);
  EXPECT_EQ(list->MaxMatIndex(), 2);
  // Marking 10 makes 11 the next index, leaving 3 to 10 unused. Marking 5 afterwards is below the
  // maximum and changes nothing.
  list->MarkMatIndexAsUsed(10);
  EXPECT_EQ(AddPlain()->MatIndex(), 11);
  list->MarkMatIndexAsUsed(5);
  EXPECT_EQ(list->MaxMatIndex(), 11);
  EXPECT_EQ(list->GetMaterialByMatIndex(11), list->Last());
  EXPECT_EQ(list->GetMaterialByMatIndex(1), b);
  // Index 7 lies in the gap, and a lookup there gives null instead of the material at position 7.
  EXPECT_EQ(list->GetMaterialByMatIndex(7), nullptr);
  EXPECT_EQ(list->GetMaterialByUniqueID(c->UniqueID()), c);
  // This frees the materials, so a, b and c must not be used afterwards. It also forgets the
  // marks: numbering restarts at 0, not 12.
  list->Clear();
  EXPECT_EQ(list->Count(), 0);
  EXPECT_EQ(list->MaxMatIndex(), -1);
  EXPECT_EQ(AddSoil()->MatIndex(), 0);
}

TEST_F(MaterialListTest, CountsAndTypedIndexByClass) {
  TQvxMaterial* soil1 = AddSoil();
  AddPlain();
  TQvxMaterial* soil2 = AddSoil();
  EXPECT_EQ(list->Count(TTestSoilMaterial::StaticClassType()), 2);
  EXPECT_EQ(list->Count(TMatSoil_Virtual::StaticClassType()), 0);  // exact classes only
  EXPECT_EQ(list->Count({&TTestSoilMaterial::StaticClassType(), &TTestClassicMaterial::StaticClassType()}), 3);
  EXPECT_EQ(list->IndexOfTypedMaterial(soil1), 0);
  // soil2 stands at position 2 of the list, but its typed index counts only materials of its own
  // class, which makes it 1.
  EXPECT_EQ(list->IndexOfTypedMaterial(soil2), 1);
  QvxPtr<TTestSoilMaterial> outside = TTestSoilMaterial::Create(&manager);
  EXPECT_EQ(list->IndexOfTypedMaterial(outside.get()), -1);
  // Three materials occupy positions 0 to 2, so 3 is the first position out of range.
  EXPECT_THROW(list->GetMaterial(3), Exception);
}

TEST_F(MaterialListTest, OwningListSharesUnitsAndWaterWeight) {
  // The weight is set once before a material is added and once after, since it must reach new
  // arrivals as well as those already present.
  list->SetProjectWaterWeight(10.0);
  TQvxMaterial* soil = AddSoil();
  EXPECT_EQ(soil->GetProjectWaterWeight(), 10.0);
  EXPECT_EQ(soil->PresentationSystemOfUnits(), list->PresentationSystemOfUnits());
  EXPECT_EQ(list->PresentationSystemOfUnits()->Force->GetPresentationUnit(), "kN");
  EXPECT_EQ(list->PresentationSystemOfUnits()->Time->GetPresentationUnit(), "day");

  TSystemOfUnits feet;
  feet.Length->SetPresentationUnit("ft");
  list->CopyPresentationUnitsFrom(&feet);
  for (int i = 0; i < list->Count(); ++i)
    EXPECT_EQ(list->GetMaterial(i)->PresentationSystemOfUnits()->Length->GetPresentationUnit(), "ft");
  list->SetProjectWaterWeight(9.81);
  EXPECT_EQ(soil->GetProjectWaterWeight(), 9.81);

  int heard = 0;
  // The handler counts a call only if the sender is this list, so the final count checks both the
  // number of calls and the sender.
  list->SetOnNotifyRemoveEmptyGroups([&](TObject* ASender) { heard += ASender == list.get(); });
  list->NotifyRemoveEmptyGroups();
  EXPECT_EQ(heard, 1);
}

TEST_F(MaterialListTest, NonOwningListLeavesMaterialsAlone) {
  TQvxMaterial* soil = AddSoil();
  QvxPtr<TQvxMaterialList> view = TQvxMaterialList::Create(&manager, false);
  view->SetProjectWaterWeight(3.0);
  view->Add(soil);
  // The view's weight of 3.0 must not reach the material, which keeps the value of its owning
  // list.
  EXPECT_EQ(soil->GetProjectWaterWeight(), 0.0);
  EXPECT_EQ(soil->PresentationSystemOfUnits(), list->PresentationSystemOfUnits());
  // A filter of the view outlives it; the owning list keeps the material.
  auto filter = std::make_unique<TQvxMaterialListFilter>(*view, true, TQvxMaterial::StaticClassType());
  // Destroying the view must neither delete the material nor invalidate the filter, which is read
  // right after.
  view.reset();
  ASSERT_EQ(filter->Count(), 1);
  EXPECT_EQ(filter->GetMaterial(0), soil);
}

TEST_F(MaterialListTest, FiltersByClassSubsetAndSingle) {
  TQvxMaterial* soil1 = AddSoil();
  TQvxMaterial* plain = AddPlain();
  TQvxMaterial* soil2 = AddSoil();
  AddPlain();
  AddSoil();

  // The braced list selects exact classes, so the base class finds nothing. The constructor's true
  // flag below also admits derived classes and finds all three soils.
  auto exact = list->CreateFilter({&TMatSoil_Virtual::StaticClassType()});
  EXPECT_EQ(exact->Count(), 0);
  TQvxMaterialListFilter soils(*list, true, TMatSoil_Virtual::StaticClassType());
  ASSERT_EQ(soils.Count(), 3);
  EXPECT_EQ(soils.GetMaterial(1), soil2);
  EXPECT_EQ(soils.IndexOf(plain), -1);
  // A class named twice selects its materials once.
  TQvxMaterialListFilter twice(*list, false,
                               {&TTestSoilMaterial::StaticClassType(), &TTestSoilMaterial::StaticClassType()});
  EXPECT_EQ(twice.Count(), 3);
  TQvxMaterialListFilter all(*list, true, TQvxMaterial::StaticClassType());
  ASSERT_EQ(all.Count(), 5);

  // The subset starts at position 2 and asks for 10, but only positions 2 to 4 exist, so it is cut
  // to 3. A negative count gives an empty subset.
  auto subset = TQvxMaterialListFilter::CreateSubset(all, 2, 10);
  ASSERT_EQ(subset->Count(), 3);
  EXPECT_EQ(subset->GetMaterial(0), soil2);
  EXPECT_EQ(TQvxMaterialListFilter::CreateSubset(all, 3, -1)->Count(), 0);
  EXPECT_EQ(TQvxMaterialListFilter::CreateCopy(all)->Count(), 5);
  // 1 plus the largest int no longer fits in an int, so this must throw, unlike an ordinary
  // excess, which is cut.
  EXPECT_THROW(TQvxMaterialListFilter::CreateSubset(all, 1, std::numeric_limits<int>::max()), EIntOverflow);
  EXPECT_THROW(all.GetMaterial(5), EListError);
  EXPECT_THROW(all.GetMaterial(-1), EListError);

  TQvxMaterialListFilter single(soil1);
  ASSERT_EQ(single.Count(), 1);
  EXPECT_EQ(single.IndexOf(soil1), 0);
  // Test classes belong to none of the kinds the sorted view groups.
  EXPECT_EQ(TQvxMaterialListFilter::CreateSorted(*list)->Count(), 0);
}

}  // namespace material_list_test

namespace material_list_test {

TEST(MaterialListFactory, DataModelGetsARealListOnceInitialised) {
  TUniqueIDRegister ids;
  TQvxObjectManager manager{&ids};
  std::unique_ptr<TQvxMaterialList_Virtual> made = CreateMaterialList(&manager);  // the test run initialised us
  // The factory returns the abstract type. The cast proves that the installed one made it and
  // gives access to the real list inside.
  auto* handle = dynamic_cast<TQvxMaterialListHandle*>(made.get());
  ASSERT_NE(handle, nullptr);
  EXPECT_TRUE(handle->List().OwnsObjects());
  // The list owns its objects, so the released material is freed together with it.
  handle->List().Add(TTestSoilMaterial::Create(&manager).release());
  EXPECT_EQ(made->Count(), 1);
  EXPECT_EQ(made->GetMaterial(0)->GetMaterialTypeName(), "Test soil");
  made.reset();  // frees the list and its material
  // Without the factory, creation may give another type or nothing; the cast yields null in both
  // cases.
  InstallClassicMaterialListFactory(false);
  EXPECT_EQ(dynamic_cast<TQvxMaterialListHandle*>(CreateMaterialList(&manager).get()), nullptr);
  // Installation outlasts this test, so it is restored for tests that run later.
  InstallClassicMaterialListFactory(true);
}

}  // namespace material_list_test
