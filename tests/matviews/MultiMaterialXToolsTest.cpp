// The merged rows of several materials of one class: the union of their
// groups and properties, published where any material publishes, the
// material-set group first when asked, the identification number published.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "materials/framework/classes/QvxSoilMaterialXDerivedPropertyCollections.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/framework/core/QvxMaterialXPropertyCollection.h"
#include "materials/views/lookups/MaterialXListFilter.h"
#include "materials/views/mx/MultiMaterialXTools.h"
#include "tests/support/MaterialViewFixtures.h"

using namespace qvx;

namespace multi_material_x_tools_test {

// A bare parent for the merged rows. It has no features of its own, so whatever a test finds in it
// was put there by the merge.
class TRowsContainer : public TQvxObservableObject {
  QVX_METACLASS(TRowsContainer, TQvxObservableObject)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "RowsContainer"; }
};

// Visits the collection's own properties first, then goes down into its user features. A feature
// that is not a property collection is skipped by the cast. The collection passed in must not be
// null.
void ForEachProperty(TMXPropertyCollection* ACollection, const std::function<void(TQvxIntrinsicProperty*)>& AVisit) {
  for (int i = 0; i < ACollection->GetIntrinsicPropertiesCount(); ++i) AVisit(ACollection->GetIntrinsicProperty(i));
  for (int i = 0; i < ACollection->GetUserFeaturesCount(); ++i)
    if (auto* sub = dynamic_cast<TMXPropertyCollection*>(ACollection->GetUserFeature(i))) ForEachProperty(sub, AVisit);
}
// Property names of the collection (nested), the published ones only when asked.
std::set<std::string> Names(TMXPropertyCollection* ACollection, bool APublishedOnly) {
  // A set, so the order of the rows does not matter and a name found in two groups counts once.
  // Comparisons built on it say nothing about which group holds a row.
  std::set<std::string> names;
  ForEachProperty(ACollection, [&](TQvxIntrinsicProperty* AProperty) {
    if (!APublishedOnly || AProperty->GetIsPublished()) names.insert(AProperty->GetName());
  });
  return names;
}

// The scoped soil setup comes first and is therefore destroyed last, after the list and its
// materials. The container must live as long as a test uses the root collection it was given as
// parent for.
struct MultiMaterialXToolsTest : ::testing::Test {
  test::ScopedSoilMaterialsX soils;
  QvxPtr<TQvxMaterialXList> list = TQvxMaterialXList::Create(nullptr, true);
  QvxPtr<TRowsContainer> container = TRowsContainer::Create(nullptr);

  TQvxMaterialX* Add(TMXSoil_MaterialModel AModel, const std::string& AName) {
    // The third argument is taken before the material joins the list, so the first soil gets 1 and
    // the second 2. The list receives the released pointer, and callers get a plain one that they
    // must not delete.
    list->Add(test::MakeProjectSoilX(AModel, AName, list->Count() + 1).release());
    return list->GetMaterialX(list->Count() - 1);
  }
  // Built anew from the fixture's list at each call, so tests add their materials first.
  TQvxMaterialXListOfSameType Soils() { return {list.get(), false, &TQvxSoilMaterialX::StaticClassType()}; }
  static const TMXPropertyCollectionClass* Mechanical() {
    return &TMXPropertyCollection_Soil_Derived_Mechanical::StaticClassType();
  }
};

// Compares the merge with a union that the test builds itself from the two soils' own collections,
// once for the rows that exist and once for the published ones.
TEST_F(MultiMaterialXToolsTest, TwoModelsGiveTheUnionPublishedWhereEitherPublishes) {
  TQvxMaterialX* mc = Add(mxsmmMohrCoulomb, "MC");
  TQvxMaterialX* hs = Add(mxsmmHardeningSoil, "HS");
  TMXPropertyCollection* mcRows = TMaterialXTools::GetPropertyCollectionByType(mc, Mechanical());
  TMXPropertyCollection* hsRows = TMaterialXTools::GetPropertyCollectionByType(hs, Mechanical());
  ASSERT_NE(mcRows, nullptr);
  ASSERT_NE(hsRows, nullptr);
  TMXPropertyCollection* root = TMultiMaterialXTools::CreateRootPropertyCollectionWithAllPublishedIPs(
      container.get(), Soils(), Mechanical(), pcatNoAdjustment);
  ASSERT_NE(root, nullptr);
  // The root comes back as a plain pointer already attached to the container, so the test does not
  // free it.
  EXPECT_EQ(root->GetParent(), container.get());

  std::set<std::string> both = Names(mcRows, false);
  const std::set<std::string> hsNames = Names(hsRows, false);
  both.insert(hsNames.begin(), hsNames.end());
  // Equality works both ways: no row of either soil is lost and none is invented.
  EXPECT_EQ(Names(root, false), both);
  // Guards the comparison above. If the second soil added no names, a merge that merely copied the
  // first soil would pass as well.
  EXPECT_GT(both.size(), Names(mcRows, false).size()) << "the Hardening Soil rows are added";
  // Published in one of them: published in the result.
  std::set<std::string> published = Names(mcRows, true);
  const std::set<std::string> hsPublished = Names(hsRows, true);
  published.insert(hsPublished.begin(), hsPublished.end());
  const std::set<std::string> rootPublished = Names(root, true);
  // Checked in one direction: a row published in either soil must be published in the root, while
  // further published rows in the root are no failure.
  for (const std::string& name : published) EXPECT_TRUE(rootPublished.count(name)) << name;
}

// With a single material there is nothing to unite, so rows that the material hides must stay
// hidden. The identification number is the one exception, published in the result whatever the
// material's own flag says.
TEST_F(MultiMaterialXToolsTest, OneMaterialIsNotWidenedTheIdentificationIsPublishedTheSetComesFirst) {
  TQvxMaterialX* mc = Add(mxsmmMohrCoulomb, "MC");
  const auto* general = &TMXPropertyCollection_Soil_Derived_General::StaticClassType();
  TMXPropertyCollection* source = TMaterialXTools::GetPropertyCollectionByType(mc, general);
  ASSERT_NE(source, nullptr);
  TMXPropertyCollection* root = TMultiMaterialXTools::CreateRootPropertyCollectionWithAllPublishedIPs(
      container.get(), Soils(), general, pcatNoAdjustment);
  std::set<std::string> expected = Names(source, true);
  // Added by hand because the source does not publish it, as the check on the source below
  // confirms. That check also shows that the merge sets flags on a copy and leaves the material as
  // it was.
  expected.insert("IdentificationNumber");
  EXPECT_EQ(Names(root, true), expected) << "the copy's flags, and the identification number";
  EXPECT_FALSE(Names(source, true).count("IdentificationNumber")) << "the material's own flag stays";

  // The material-set group goes in front of a tab's groups.
  QvxPtr<TRowsContainer> other = TRowsContainer::Create(nullptr);
  // Uses a container of its own, so this root does not share a parent with the one created above.
  TMXPropertyCollection* mechanical = TMultiMaterialXTools::CreateRootPropertyCollectionWithAllPublishedIPs(
      other.get(), Soils(), Mechanical(), pcatAddMaterialSet);
  // Demands more than the material-set group alone, so that coming first means something. As an
  // ASSERT it also stops the test before feature 0 is read from an empty collection.
  ASSERT_GT(mechanical->GetUserFeaturesCount(), 1);
  // Compares addresses: the class object of the first group must be the very object that
  // StaticClassType returns.
  EXPECT_EQ(&mechanical->GetUserFeature(0)->ClassType(),
            &TMXPropertyCollection_Soil_Derived_MaterialSet::StaticClassType());
  // The tab asked for is the mechanical one, yet the number is found in it, because the option
  // brought the material-set group along.
  EXPECT_TRUE(Names(mechanical, true).count("IdentificationNumber"));
}

// Every soil model's tab pages merged with a Mohr-Coulomb soil's and a Hardening Soil one's, the model's first
// and second: each page shows the rows either soil shows, whatever groups and rows the other lacks.
TEST(MultiMaterialXToolsMerge, EveryModelsPagesMergeWithAnotherModelsInBothOrders) {
  test::ScopedSoilMaterialsX soils;
  const TMXPropertyCollectionClass* tabs[] = {&TMXPropertyCollection_Soil_Derived_General::StaticClassType(),
                                              &TMXPropertyCollection_Soil_Derived_SoilIntrinsic::StaticClassType(),
                                              &TMXPropertyCollection_Soil_Derived_Mechanical::StaticClassType(),
                                              &TMXPropertyCollection_Soil_Derived_Groundwater::StaticClassType(),
                                              &TMXPropertyCollection_Soil_Derived_Thermal::StaticClassType(),
                                              &TMXPropertyCollection_Soil_Derived_Interfaces::StaticClassType(),
                                              &TMXPropertyCollection_Soil_Derived_InitialProperties::StaticClassType()};
  // Walks the numeric values of the enumeration from the first to the last model, both included. A
  // model numbered outside these two bounds would not be covered.
  for (int m = static_cast<int>(mxsmmLinearElastic); m <= static_cast<int>(mxsmmUDCAMSimplified); ++m)
    for (const TMXSoil_MaterialModel other : {mxsmmMohrCoulomb, mxsmmHardeningSoil})
      for (const bool first : {true, false}) {
        const auto model = static_cast<TMXSoil_MaterialModel>(m);
        // Names the pair and its order in a failure message, for example which model stood before
        // the Mohr-Coulomb soil. Without it a failing row name could not be traced to its
        // combination.
        SCOPED_TRACE(SoilMaterialModelToText(model) + (first ? " before " : " after ") +
                     SoilMaterialModelToText(other));
        QvxPtr<TQvxMaterialXList> list = TQvxMaterialXList::Create(nullptr, true);
        list->Add(test::MakeProjectSoilX(first ? model : other, "First", 1).release());
        list->Add(test::MakeProjectSoilX(first ? other : model, "Second", 2).release());
        const TQvxMaterialXListOfSameType materials(list.get(), false, &TQvxSoilMaterialX::StaticClassType());
        for (const TMXPropertyCollectionClass* tab : tabs) {
          SCOPED_TRACE(tab->ClassName());
          // Collects what either soil publishes on this tab. A soil without the tab returns null
          // and adds nothing, so the other soil's rows alone become the requirement.
          std::set<std::string> both;
          for (int i = 0; i < 2; ++i)
            if (TMXPropertyCollection* rows =
                    TMaterialXTools::GetPropertyCollectionByType(list->GetMaterialX(i), tab)) {
              const std::set<std::string> names = Names(rows, true);
              both.insert(names.begin(), names.end());
            }
          // A fresh container for each tab keeps the groups merged for one tab apart from those of
          // the next.
          QvxPtr<TRowsContainer> container = TRowsContainer::Create(nullptr);
          TMXPropertyCollection* root = nullptr;
          try {
            root = TMultiMaterialXTools::CreateRootPropertyCollectionWithAllPublishedIPs(container.get(), materials,
                                                                                         tab, pcatAddMaterialSet);
          } catch (const Exception& e) {
            // Records the exception as a failure and goes on with the next tab. Left uncaught, it
            // would end the test at the first bad combination.
            ADD_FAILURE() << e.Message();
            continue;
          }
          // If neither soil shows a row on this tab, nothing is required of the merge, not even a
          // root. The order matters: the null check below would otherwise demand one.
          if (both.empty()) continue;
          ASSERT_NE(root, nullptr);
          const std::set<std::string> merged = Names(root, true);
          // Tests inclusion and not equality, because the merged page also carries the
          // material-set rows that were asked for, among them the identification number.
          for (const std::string& name : both) EXPECT_TRUE(merged.count(name)) << name;
          EXPECT_TRUE(Names(root, true).count("IdentificationNumber"));
        }
      }
}

TEST_F(MultiMaterialXToolsTest, NoMaterialsRaiseAndLeaveTheContainerAlone) {
  try {
    TMultiMaterialXTools::CreateRootPropertyCollectionWithAllPublishedIPs(container.get(), Soils(), Mechanical(),
                                                                          pcatNoAdjustment);
    // Reached if the call returns normally. FAIL records the failure and leaves the test by a
    // return, not by an exception, so the handler below does not see it.
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "No materials found!");
  }
  // The failure must come before anything is attached: a caller that catches it finds no
  // half-built root in its container.
  EXPECT_EQ(container->GetUserFeaturesCount(), 0);
}

}  // namespace multi_material_x_tools_test
