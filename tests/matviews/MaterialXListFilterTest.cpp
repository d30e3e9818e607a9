/*
 * Tests the filters that pick materials out of a list by class or by root parameter group, in the
 * list's order. A filter is either a view that points at the source's materials or a holder of its
 * own copies, and the tests tell the two apart by comparing pointers, changing values and checking
 * the source after the filters are gone. Subsets are cut from an existing filter by start and
 * count. The fixture builds one mixed list of soils and beams, whose order the expected names and
 * indexes depend on.
 */
#include "materials/views/lookups/MaterialXListFilter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "materials/framework/classes/QvxBeamMaterialX.h"
#include "materials/framework/classes/QvxSoilMaterialX.h"
#include "materials/framework/classes/QvxStructuralMaterialX.h"
#include "materials/framework/core/MaterialXTools.h"
#include "runtime/Exceptions.h"
#include "tests/support/MaterialXFixtures.h"

using namespace qvx;
using namespace qvx::test;

namespace materialx_list_filter_test {

const TQvxMaterialXClass* SoilClass() { return &TQvxSoilMaterialX::StaticClassType(); }
const TQvxMaterialXClass* BeamClass() { return &TQvxBeamMaterialX::StaticClassType(); }
const TQvxMaterialXClass* StructuralClass() { return &TQvxStructuralMaterialX::StaticClassType(); }

// Walks the filter through its enumerator rather than by index, so the comparisons also cover
// iteration, including over an empty filter.
std::vector<std::string> NamesOf(const TQvxMaterialXListFilter& AFilter) {
  std::vector<std::string> names;
  for (TQvxMaterialX* material : AFilter.GetEnumerator()) names.push_back(material->Name());
  return names;
}

// Soils "S1" (Mohr-Coulomb), "S2" (linear elastic), "S3" (Mohr-Coulomb),
// "S4", "S5" (linear elastic) with the beams "B1", "B2" among them.
class MaterialXListFilterTest : public ::testing::Test {
protected:
  // The list is created with this member's manager, so Family must stay declared before List: it
  // is then built first and destroyed last.
  mxbuild::BuildFamilyFixture Family;
  QvxPtr<TQvxMaterialXList> List = TQvxMaterialXList::Create(&Family.Manager, true);

  // The order gives the indexes used below: S1 is 0, B1 1, S2 2, S3 3, B2 4, S4 5 and S5 6. Each
  // release() hands the material over to the list.
  MaterialXListFilterTest() {
    List->Add(Family.Soil(2, "S1").release());
    List->Add(Family.Beam(1, "B1").release());
    List->Add(Family.Soil(1, "S2").release());
    List->Add(Family.Soil(2, "S3").release());
    List->Add(Family.Beam(2, "B2").release());
    List->Add(Family.Soil(1, "S4").release());
    List->Add(Family.Soil(1, "S5").release());
  }
};

TEST_F(MaterialXListFilterTest, ClassesSelectInListOrderAndSubclassesOnlyWhenAllowed) {
  using Names = std::vector<std::string>;
  // The second argument says whether subclasses count. Soils match their exact class, so false is
  // enough, and the beams between them are skipped without disturbing the order.
  const TQvxMaterialXListFilter soils(List.get(), false, {SoilClass()});
  EXPECT_EQ(NamesOf(soils), (Names{"S1", "S2", "S3", "S4", "S5"}));
  EXPECT_EQ(NamesOf(TQvxMaterialXListFilter(List.get(), true, {StructuralClass()})), (Names{"B1", "B2"}));
  // The beams are subclasses of the structural class, so the filter that found two of them above
  // finds none once only exact classes count.
  EXPECT_EQ(TQvxMaterialXListFilter(List.get(), false, {StructuralClass()}).GetCount(), 0);
  // A class named twice still takes each material once; a null class or list matches nothing.
  EXPECT_EQ(NamesOf(TQvxMaterialXListFilter(List.get(), true, {BeamClass(), StructuralClass(), nullptr})),
            (Names{"B1", "B2"}));
  EXPECT_EQ(TQvxMaterialXListFilter(List.get(), true, {nullptr}).GetCount(), 0);
  EXPECT_EQ(TQvxMaterialXListFilter(nullptr, true, {SoilClass()}).GetCount(), 0);
  EXPECT_FALSE(soils.OwnsMaterials());
}

TEST_F(MaterialXListFilterTest, RootGroupsSelectExactly) {
  // Index 2 is the linear elastic S2 and index 0 the Mohr-Coulomb S1. The second assertion makes
  // sure their groups differ, as otherwise the selection below would prove nothing.
  const TMXAssociatedParameterGroupClass* elastic = List->GetMaterialX(2)->RootAPGClass();
  ASSERT_NE(elastic, nullptr);
  ASSERT_NE(elastic, List->GetMaterialX(0)->RootAPGClass());
  EXPECT_EQ(NamesOf(TQvxMaterialXListFilter(List.get(), TQvxMaterialXListFilter::TRootAPGClasses{elastic})),
            (std::vector<std::string>{"S2", "S4", "S5"}));
  // An empty set of groups selects nothing; it does not mean "no restriction".
  EXPECT_EQ(TQvxMaterialXListFilter(List.get(), TQvxMaterialXListFilter::TRootAPGClasses{}).GetCount(), 0);
}

TEST_F(MaterialXListFilterTest, SubsetsClipToTheSourceAndCheckTheirRange) {
  const TQvxMaterialXListFilter soils(List.get(), false, {SoilClass()});
  struct TCase {
    int Start, Count;
    std::vector<std::string> Names;
  };
  // The source has five soils. Start 2 with count 10 is cut to the three that remain, start 5 is
  // just past the end and gives none, as does start 9, and a count of 0 is allowed.
  const TCase cases[] = {{2, 10, {"S3", "S4", "S5"}}, {0, 2, {"S1", "S2"}}, {5, 1, {}}, {9, 3, {}}, {1, 0, {}}};
  for (const TCase& c : cases)
    EXPECT_EQ(NamesOf(*TQvxMaterialXListFilter::CreateSubset(soils, c.Start, c.Count)), c.Names)
        << c.Start << ", " << c.Count;
  // A count that is merely too large is clipped, but 1 plus the largest int cannot be represented,
  // so the sum is refused with an exception before any clipping. The copying variant keeps the
  // same rule.
  EXPECT_THROW(TQvxMaterialXListFilter::CreateSubset(soils, 1, std::numeric_limits<int>::max()), EIntOverflow);
  EXPECT_THROW(TQvxMaterialXListFilter::CreateSubsetOfOwnedCopies(soils, std::numeric_limits<int>::max(), 1),
               EIntOverflow);
  // A negative start is an error, while a start past the end simply gives an empty subset.
  EXPECT_THROW(TQvxMaterialXListFilter::CreateSubset(soils, -1, 2), ERangeError);
}

TEST_F(MaterialXListFilterTest, OwnedCopiesAreFreedWithTheFilterAndLeaveTheSourceAlone) {
  // Gives S1 a recognisable value before copying, so the test can see that copies take over values
  // and later that the source kept its own.
  TMaterialXTools::SetInternalPropertyValueFrom(List->GetMaterialX(0), "E", 2500.0);
  {
    auto copies = TQvxMaterialXListFilter::CreateListFilterOfOwnedCopies(List.get(), false, {SoilClass()});
    ASSERT_EQ(copies->GetCount(), 5);
    EXPECT_TRUE(copies->OwnsMaterials());
    // A different object with the same root group and the same value: a real copy, not a second
    // pointer to the source's material.
    EXPECT_NE(copies->GetMaterial(0), List->GetMaterialX(0));
    EXPECT_EQ(copies->GetMaterial(0)->RootAPGClass(), List->GetMaterialX(0)->RootAPGClass());
    EXPECT_EQ(TMaterialXTools::GetInternalPropertyValueFrom(copies->GetMaterial(0), "E"), 2500.0);
    // A change of a copy stays in the copy.
    TMaterialXTools::SetInternalPropertyValueFrom(copies->GetMaterial(0), "E", 99.0);
    // Copies are taken from the filter's own materials and not from the list behind them, so the
    // new copy has 99 and not the source's 2500.
    auto range = TQvxMaterialXListFilter::CreateSubsetOfOwnedCopies(*copies, 0, 1);
    EXPECT_EQ(TMaterialXTools::GetInternalPropertyValueFrom(range->GetMaterial(0), "E"), 99.0);
    EXPECT_NE(range->GetMaterial(0), copies->GetMaterial(0));
  }
  EXPECT_EQ(TMaterialXTools::GetInternalPropertyValueFrom(List->GetMaterialX(0), "E"), 2500.0);
  {
    // A plain view freed first leaves its members in the source.
    const TQvxMaterialXListFilter plain(List.get(), false, {SoilClass()});
    // Declared after the view it was cut from, so it is destroyed first. Neither may free the
    // materials, and the list must still hold all seven afterwards.
    auto range = TQvxMaterialXListFilter::CreateSubset(plain, 0, 3);
  }
  EXPECT_EQ(List->Count(), 7);
  EXPECT_EQ(List->GetMaterialX(6)->Name(), "S5");
}

TEST_F(MaterialXListFilterTest, ListsOfOneTypeCarryTheirType) {
  const TQvxMaterialXListOfSameType beams(List.get(), true, BeamClass());
  EXPECT_EQ(beams.MaterialType(), BeamClass());
  EXPECT_EQ(NamesOf(beams), (std::vector<std::string>{"B1", "B2"}));
  // The copy keeps the type but does not own materials: its second entry is the very same B2
  // object as in the original.
  const auto copy = beams.CreateCopy();
  EXPECT_EQ(copy->MaterialType(), BeamClass());
  EXPECT_FALSE(copy->OwnsMaterials());
  EXPECT_EQ(copy->GetMaterial(1), beams.GetMaterial(1));
  // Built from a single material, the list takes its type from that material: index 3 is S3, a
  // soil.
  const TQvxMaterialXListOfSameType one(List->GetMaterialX(3));
  EXPECT_EQ(one.MaterialType(), SoilClass());
  EXPECT_EQ(NamesOf(one), (std::vector<std::string>{"S3"}));
  // The cast gives the null the type of a material pointer, choosing that constructor. The result
  // is an empty list without a type.
  const TQvxMaterialXListOfSameType none(static_cast<TQvxMaterialX*>(nullptr));
  EXPECT_EQ(none.GetCount(), 0);
  EXPECT_EQ(none.MaterialType(), nullptr);
}

}  // namespace materialx_list_filter_test
