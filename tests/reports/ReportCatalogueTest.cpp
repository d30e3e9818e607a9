// The program's report catalogue as the start builds it: its figures, named
// items, shortcuts, links and flags, a sample of items field by field, the
// lookups and menus over it, and its second build in another language.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/ChooseLanguage.h"
#include "core/GnuGettext.h"
#include "core/Translate.h"
#include "features/reports/ReportCatalogue.h"
#include "features/reports/ReportConsistency.h"
#include "features/reports/ReportInitializationSupport.h"
#include "tests/support/FakeMenu.h"
#include "tests/support/MessageCatalogue.h"
#include "tests/support/ScopedProcessState.h"
#include "tests/support/ScopedTempFolder.h"

namespace qvx {
namespace report_catalogue_test {

using enum TContourType;
using enum TReportOutputType;
using enum TStructureType;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The global pointer is read again on each call, so after InitializeReportCatalogue this yields
// the new catalogue. References taken from an earlier call still belong to the earlier build and
// should not be carried across a rebuild.
const TVistarReportInfoManager& Catalogue() { return *GlobalReportInfoManager(); }

// The index found goes into Items without a check, so pass only IDs the catalogue holds. Since the
// item is returned by reference, its address can be compared with what the lookups return, and the
// tests below do so throughout.
const TReportInformation& ItemOf(std::int32_t AID) {
  const TReportInformationList& items = Catalogue().ReportInformationList();
  return *items.Items(items.IndexOfID(AID));
}

// The IDs come back in ascending order whatever the order of the catalogue, so the ElementsAre
// lists below must be written in ascending order. An ID held by two items would appear twice: the
// size counts items, not distinct IDs.
std::vector<std::int32_t> IDsWhere(const std::function<bool(const TReportInformation&)>& APredicate) {
  std::vector<std::int32_t> ids;
  for (const TReportInformation* item : Catalogue().ReportInformationList())
    if (APredicate(*item)) ids.push_back(item->FID);
  std::sort(ids.begin(), ids.end());
  return ids;
}

// The category's path of names from the top ("PhaseDependentModelResults/Stresses").
std::string PathOf(const TReportCategory* ACategory) {
  // The walk goes from the leaf up to the root and puts each parent's name in front. The first
  // round takes the leaf's name alone, without a slash: "Stresses", then
  // "PhaseDependentModelResults/Stresses". A null category gives an empty path, and a leaf with an
  // empty name leaves a path that ends in a slash.
  std::string path;
  for (const TReportCategory* leaf = ACategory; ACategory; ACategory = ACategory->FParent)
    path = ACategory == leaf ? ACategory->FName : ACategory->FName + "/" + path;
  return path;
}

TEST(ReportCatalogueTest, FiguresAndTheStartUpCheck) {
  ASSERT_NE(GlobalReportInfoManager(), nullptr);
  EXPECT_EQ(Catalogue().ReportCategoryList().Count(), 125);
  EXPECT_EQ(Catalogue().ReportInformationList().Count(), 602);
  // With a predicate that accepts everything, this walks the list and compares the number of items
  // met with Count. The set built next drops duplicates, so 602 there as well proves that no ID is
  // used twice.
  EXPECT_EQ(IDsWhere([](const auto&) { return true; }).size(), 602u);
  std::set<std::int32_t> ids;
  for (const TReportInformation* item : Catalogue().ReportInformationList()) ids.insert(item->FID);
  EXPECT_EQ(ids.size(), 602u);
  EXPECT_NO_THROW(CheckConsistencyOfReportInfoManager());
  // Every item has a category of this catalogue.
  for (const TReportInformation* item : Catalogue().ReportInformationList())
    EXPECT_GE(Catalogue().ReportCategoryList().IndexOf(item->FReportCategory), 0) << item->FID;
  // The visualization reads the same catalogue.
  EXPECT_EQ(&ReportInfoManager(), GlobalReportInfoManager());
  // From here on the items are reached through the accessor of the visualization, which has to
  // hand out the same object as the global pointer and not a copy of it.
  EXPECT_EQ(ReportInfoManager().NamedItem(TNamedReportItem::nriDeformedMesh)->FID, kDeformedMeshReportID);
  EXPECT_EQ(ReportInfoManager().NamedItem(TNamedReportItem::nriConnectivityPlot)->FID, 278);
  EXPECT_EQ(ReportInfoManager().CalcParameterItem()->FID, 527);
}

TEST(ReportCatalogueTest, NamedItemsPointIntoTheCatalogueOfTheLastBuild) {
  // One row for each enumerator of TGlobalReportInformation. The keys of a map are unique, so the
  // size check against EnumCount fails as soon as an enumerator is added without a row here.
  const std::map<TGlobalReportInformation, std::int32_t> expected = {
      {TGlobalReportInformation::DeformedMeshReportInformation, 235},
      {TGlobalReportInformation::TotalDisplacementsReportInformation, 41},
      {TGlobalReportInformation::DefaultImageReportInformation, 278},
      {TGlobalReportInformation::DefaultTableReportInformation, 225},
      {TGlobalReportInformation::StateParameterReportInformation, 222},
      {TGlobalReportInformation::StateParameterTableReportInformation, 223},
      {TGlobalReportInformation::CalculatedResultsReportInformation, 527},
      {TGlobalReportInformation::CalculatedResultsTableReportInformation, 528},
      {TGlobalReportInformation::SteadyStatePorePressuresReportInformation, 128},
      {TGlobalReportInformation::GroundwaterHeadReportInformation, 129},
      {TGlobalReportInformation::QualityReportInformation, 385},
      {TGlobalReportInformation::QualityTableReportInformation, 387},
      {TGlobalReportInformation::ForcesPlotReportInformation, 395},
      {TGlobalReportInformation::VirtualInterfaceThicknessTableReportInformation, 455},
      {TGlobalReportInformation::DrainsTableReportInformation, 148},
      {TGlobalReportInformation::WellsTableReportInformation, 479},
      {TGlobalReportInformation::AddedMassTableReportInformation, 1830},
      {TGlobalReportInformation::FixedEndAnchorsTableReportInformation, 355},
      {TGlobalReportInformation::FixedEndAnchors2DTableReportInformation, 550},
      {TGlobalReportInformation::NodeToNodeAnchors2DTableReportInformation, 424},
      {TGlobalReportInformation::NodeToNodeAnchors3DTableReportInformation, 493},
  };
  ASSERT_EQ(expected.size(), EnumCount<TGlobalReportInformation>());
  // These two pointers belong to the build before the rebuild. Afterwards they serve only for
  // comparing addresses and are not dereferenced.
  const TVistarReportInfoManager* first = GlobalReportInfoManager();
  const TReportInformation* firstDeformedMesh = DeformedMeshReportInformation();
  // Rebuilding in the middle of the test is the point of it: the named references were set by the
  // previous build and have to be moved to the items of the new one.
  InitializeReportCatalogue();
  ASSERT_NE(GlobalReportInfoManager(), first);
  EXPECT_NE(DeformedMeshReportInformation(), firstDeformedMesh);
  for (const auto& [reference, id] : expected) {
    SCOPED_TRACE(std::string(EnumName(reference)));
    const TReportInformation* item = GlobalReportInformation(reference);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->FID, id);
    // Equal IDs are not enough, since an item of the previous build carries the same ID. Comparing
    // addresses shows that the reference points at the object in the current catalogue.
    EXPECT_EQ(item, &ItemOf(id));
  }
}

TEST(ReportCatalogueTest, ShortcutsVectorsAndTheContourMap) {
  // The codes run without a gap from 16432 to 16439. The size check that follows rules out a
  // shortcut on any other item, and the text check ties the first code to "Ctrl+0".
  const std::vector<std::pair<std::int32_t, TShortCut>> shortcuts{
      {278, 16432}, {235, 16433}, {41, 16434}, {49, 16435}, {55, 16436}, {73, 16437}, {121, 16438}, {127, 16439}};
  EXPECT_EQ(IDsWhere([](const auto& I) { return I.FShortcut != 0; }).size(), shortcuts.size());
  for (const auto& [id, shortcut] : shortcuts) EXPECT_EQ(ItemOf(id).FShortcut, shortcut) << id;
  EXPECT_EQ(ShortCutToText(ItemOf(278).FShortcut), "Ctrl+0");

  EXPECT_THAT(IDsWhere([](const auto& I) { return I.FHasVector; }), ElementsAre(235, 278));
  EXPECT_THAT(ItemOf(235).GetContourTypes(), ElementsAre(ctUx, ctUy, ctUz, ctUtot));
  EXPECT_THAT(ItemOf(278).GetContourTypes(), ElementsAre(ctCUx, ctCUy, ctCUz));
  EXPECT_EQ(ItemOf(278).ScalarCount(), 0);
  EXPECT_EQ(Catalogue().ContourTypeToReportInformationMap().Count(), 2);
  // Neither item lists the contour type it is found by here: 235 holds ctUx to ctUtot and 278
  // holds ctCUx to ctCUz. These finds therefore can't come from the items' own lists, and they
  // succeed even with an undefined project and call type or with output type otNone.
  EXPECT_EQ(Catalogue().FindMatchingInformation(otTable, ctDeformedMesh, {}, TProjectType::ptUndefined,
                                                TProjectMode::pmUnknown, TCallType::cltUndefined),
            &ItemOf(235));
  EXPECT_EQ(Catalogue().FindMatchingInformation(otNone, ctConnectivity, {fsBeam}, TProjectType::ptQuelto2DX,
                                                TProjectMode::pmFull, TCallType::cltCalculationResults),
            &ItemOf(278));
}

TEST(ReportCatalogueTest, AlternativeLinks) {
  EXPECT_EQ(IDsWhere([](const auto& I) { return I.FAlternativeReportInformation != nullptr; }).size(), 144u);
  // Follows the alternative links from an item and collects the IDs, starting with its own. The
  // walk ends at an item without alternative or at ten IDs, so links that form a ring fail the
  // comparison instead of looping forever. For 235 it goes to 278, then to 44, which has no
  // alternative.
  const auto chain = [](std::int32_t AID) {
    std::vector<std::int32_t> ids{AID};
    for (const TReportInformation* item = ItemOf(AID).FAlternativeReportInformation; item && ids.size() < 10;
         item = item->FAlternativeReportInformation)
      ids.push_back(item->FID);
    return ids;
  };
  EXPECT_THAT(chain(616), ElementsAre(616, 205));
  EXPECT_THAT(chain(235), ElementsAre(235, 278, 44));
  EXPECT_THAT(chain(1886), ElementsAre(1886, 121, 99));
  // 621 is an image without contour types that falls back on the vz plot.
  const TReportInformation& extreme = ItemOf(621);
  EXPECT_EQ(extreme.OutputType(), otImage);
  EXPECT_TRUE(extreme.GetContourTypes().empty());
  EXPECT_FALSE(extreme.HasScalar());
  EXPECT_EQ(extreme.FAlternativeReportInformation->FID, 207);
}

TEST(ReportCatalogueTest, MarkedAvailability) {
  EXPECT_THAT(IDsWhere([](const auto& I) { return !I.FIsStepDependent; }),
              ElementsAre(5, 170, 182, 184, 199, 389, 391, 395, 477, 478, 559, 621));
  EXPECT_THAT(IDsWhere([](const auto& I) { return I.FIsAxissymetricDependent; }), ElementsAre(62, 80, 149, 294));
  EXPECT_EQ(IDsWhere([](const auto& I) { return !I.FIsAvailableForMPM; }).size(), 66u);
  // The set is compared as a whole: an item that is offered in development mode and in another
  // mode as well is not among the 26.
  EXPECT_EQ(
      IDsWhere([](const auto& I) { return I.FProjectModeSet == TProjectModeSet{TProjectMode::pmDevelopment}; }).size(),
      26u);
  EXPECT_THAT(IDsWhere([](const auto& I) { return I.FProjectModeSet.Empty(); }), ElementsAre(390, 391, 395, 477, 478));
  const std::vector<std::int32_t> noProjectType = IDsWhere([](const auto& I) { return I.FProjectTypeSet.Empty(); });
  EXPECT_EQ(noProjectType.size(), 27u);
  for (const std::int32_t id : {148, 395, 479, 1830, 607, 610, 620})
    EXPECT_THAT(noProjectType, ::testing::Contains(id));
  // The project types of the catalogue are the kinds 1 to 10 and 13.
  for (const TReportInformation* item : Catalogue().ReportInformationList())
    EXPECT_EQ(item->FProjectTypeSet.Raw() & ~0b10011111111110u, 0u) << item->FID;
  EXPECT_THAT(IDsWhere([](const auto& I) { return I.FCallTypeSet.Empty(); }), ElementsAre(379, 395));
  EXPECT_THAT(IDsWhere([](const auto& I) { return I.FStructureTypeSet.Empty(); }), ElementsAre(395, 477, 478));
  EXPECT_EQ(IDsWhere([](const auto& I) { return I.FStructureTypeSet == TStructureTypeSet{fsRigidBody}; }).size(), 55u);
  EXPECT_EQ(IDsWhere([](const auto& I) { return I.FStructureTypeSet == TStructureTypeSet{fsInterface}; }).size(), 24u);
  // All call types but the undefined one and the project file. Item 278 has to carry exactly this
  // set, so a call type added to the enumeration is expected on it too.
  const TCallTypeSet all = TCallTypeSet::All() - TCallTypeSet{TCallType::cltUndefined, TCallType::cltProjectFile};
  EXPECT_EQ(ItemOf(278).FCallTypeSet, all);
  // The extra parentheses around the expected set are needed: the preprocessor splits macro
  // arguments at commas inside braces, but not at commas inside parentheses. Sets of a single
  // element can do without them.
  EXPECT_EQ(ItemOf(454).FCallTypeSet, (TCallTypeSet{TCallType::cltWaterPreview, TCallType::cltPreview}));
  EXPECT_EQ(ItemOf(377).FCallTypeSet,
            (TCallTypeSet{TCallType::cltGeneratedMesh, TCallType::cltMeshPointSelection,
                          TCallType::cltGeneratedMeshZIR2D, TCallType::cltGeneratedMeshUnnamed}));
}

TEST(ReportCatalogueTest, ViewAndGeometryFlags) {
  // Only items whose disabled view flags are exactly the model contour are collected. An item that
  // disables a second flag besides it would drop out and change the count of 69.
  const std::vector<std::int32_t> contourOff =
      IDsWhere([](const auto& I) { return I.FDisabledViewFlags == TViewFlagSet{TViewFlag::vfModelContour}; });
  EXPECT_EQ(contourOff.size(), 69u);
  // A sample out of the 69, so the matcher asks for a superset; 497 is the counterexample that
  // must stay outside.
  EXPECT_THAT(contourOff, ::testing::IsSupersetOf({121, 264, 2040, 604, 149, 155, 714, 140, 156, 482, 698, 2020}));
  EXPECT_THAT(contourOff, ::testing::Not(::testing::Contains(497)));
  // The catalogue uses only the disabled set of the view flags: no item switches a view flag on or
  // makes one read-only.
  EXPECT_TRUE(
      IDsWhere([](const auto& I) { return !I.FEnabledViewFlags.Empty() || !I.FReadOnlyViewFlags.Empty(); }).empty());
  EXPECT_THAT(IDsWhere([](const auto& I) { return !I.FEnabledGeometryFlags.Empty(); }),
              ElementsAre(121, 264, 278, 604, 641, 642, 643, 644, 645, 714, 720, 1886, 2040));
  const TGeometryFlagSet plastic = PlasticPointGeometryFlags();
  EXPECT_EQ(ItemOf(121).FEnabledGeometryFlags, ItemOf(264).FEnabledGeometryFlags);
  EXPECT_EQ(ItemOf(2040).FDisabledGeometryFlags, (TGeometryFlagSet{88, 89, 90, 93}));
  // The expectation is a difference of sets: whatever PlasticPointGeometryFlags holds is disabled,
  // except 40, 76 and 85. If that group grows, the new flag is expected to be disabled on 604 and
  // 714 as well.
  EXPECT_EQ(ItemOf(604).FDisabledGeometryFlags, (plastic - TGeometryFlagSet{40, 76, 85}));
  EXPECT_EQ(ItemOf(714).FDisabledGeometryFlags, (plastic - TGeometryFlagSet{40, 76, 85}));
  EXPECT_EQ(ItemOf(720).FEnabledGeometryFlags, (TGeometryFlagSet{88, 89, 90}));
  EXPECT_TRUE(ItemOf(645).FDisabledGeometryFlags.Empty());
  // Flag 27 is in the enabled and in the read-only set of the same item, so the two sets do not
  // exclude each other.
  EXPECT_EQ(ItemOf(278).FEnabledGeometryFlags, TGeometryFlagSet{27});
  EXPECT_EQ(ItemOf(278).FReadOnlyGeometryFlags, TGeometryFlagSet{27});
  EXPECT_TRUE(ItemOf(1886).HasPlasticPoints());
}

TEST(ReportCatalogueTest, ASampleOfItemsFieldByField) {
  const TReportInformation& total = ItemOf(41);
  EXPECT_EQ(total.OutputType(), otImage);
  EXPECT_EQ(total.FDescription, "Total displacements");
  // The menu text is empty, and the caption with units falls back on the contour type, "|u|". The
  // description is not empty, so there the same symbol is appended to the text. Item 575 below
  // shows the fallback again with both texts empty.
  EXPECT_EQ(total.FMenuText, "");
  EXPECT_EQ(total.MenuTextWithUnits(), "|u|");
  EXPECT_EQ(total.DescriptionWithUnits(), "Total displacements |u|");
  EXPECT_THAT(total.GetContourTypes(), ElementsAre(ctUtot, ctUtotMin, ctUtotMax));
  EXPECT_EQ(total.FSortOrder, 1);
  EXPECT_EQ(PathOf(total.FReportCategory), "PhaseDependentModelResults/Deformations/Displacements/TotalDisplacements");
  EXPECT_TRUE(total.FIsStepDependent && total.FIsAvailableForMPM && !total.FIsAxissymetricDependent);
  EXPECT_EQ(total.FAlternativeReportInformation->FID, 351);
  EXPECT_TRUE(total.FStructureTypeSet.Contains(fsSoil));

  const TReportInformation& table = ItemOf(225);
  EXPECT_EQ(table.OutputType(), otTable);
  EXPECT_EQ(table.FMenuText, "Table");
  EXPECT_THAT(table.GetContourTypes(), ElementsAre(ctX, ctY, ctZ, ctUx, ctUy, ctUz, ctUtot));
  EXPECT_EQ(table.FScaleGroup, TScaleGroup::sgUndefined);

  const TReportInformation& drains = ItemOf(148);
  EXPECT_EQ(drains.FDescription, "Table of drains");
  EXPECT_EQ(drains.FSortOrder, 9);
  EXPECT_FALSE(drains.FIsAvailableForMPM);
  EXPECT_THAT(drains.GetContourTypes(), ElementsAre(ctX, ctY, ctZ, ctWellDrainHead, ctTotalDischarge));
  EXPECT_EQ(PathOf(drains.FReportCategory), "CalculationPhases/CalculationInformation");

  // Identifiers several ordinals share resolve to the ordinal the listing names.
  EXPECT_THAT(
      ItemOf(1510).GetContourTypes(),
      ElementsAre(static_cast<TContourType>(745), static_cast<TContourType>(749), static_cast<TContourType>(750)));
  EXPECT_THAT(ItemOf(1782).GetContourTypes(), ElementsAre(static_cast<TContourType>(529)));
  EXPECT_EQ(ItemOf(1783).GetLeadingContourType(), ctM);

  const TReportInformation& volume = ItemOf(478);
  EXPECT_EQ(volume.OutputType(), otNameValuePair);
  EXPECT_TRUE(volume.FProjectModeSet.Empty());
  EXPECT_FALSE(volume.FIsStepDependent);

  // An item without any text of its own: what the menu shows comes entirely from the caption of
  // its contour type, which is why the expected value is read from ContourTypeCaptions and not
  // written out.
  const TReportInformation& rotation = ItemOf(575);
  EXPECT_EQ(rotation.FDescription, "");
  EXPECT_EQ(rotation.FMenuText, "");
  EXPECT_EQ(rotation.MenuTextWithUnits(), ContourTypeCaptions()[ctPlateRot2D]);
  EXPECT_EQ(rotation.FCallTypeSet, (TCallTypeSet{TCallType::cltCalculationResults, TCallType::cltCurveResults,
                                                 TCallType::cltPreviewIntermediateResults}));

  // 227, 7002 and 7003 share texts, sort order and their first seven contour types.
  for (const std::int32_t id : {7002, 7003}) {
    EXPECT_EQ(ItemOf(id).FDescription, ItemOf(227).FDescription);
    EXPECT_EQ(ItemOf(id).FSortOrder, 5);
    // This form of std::equal has no end for the second range and reads as many elements from it
    // as 227 has. The lists of 7002 and 7003 must therefore be at least as long as that of 227;
    // what they hold beyond it is not compared.
    EXPECT_TRUE(std::equal(ItemOf(227).GetContourTypes().begin(), ItemOf(227).GetContourTypes().end(),
                           ItemOf(id).GetContourTypes().begin()));
  }
  // The last contour type lies behind the seven shared ones, and so tells 7003 apart from 227.
  EXPECT_EQ(ItemOf(7003).GetContourTypes().back(), ctIncPlateRotZ);
}

TEST(ReportCatalogueTest, TemplateItemsMatchTheirListing) {
  // Each row holds the values expected after a template has been filled in. The structure types
  // are compared as whole sets: 2011 belongs to 3D discontinuities alone, while 2012 covers those
  // of 2D and 3D. An empty menu text, as for 713, is an expected value too.
  const struct {
    std::int32_t ID;
    const char* Description;
    const char* MenuText;
    std::int32_t SortOrder;
    TStructureTypeSet Structures;
  } cases[] = {
      {156, "Effective normal stresses", "Effective", 1, {fsInterface}},
      {482, "Shear stress", "Shear", 3, {fsInterface}},
      {2011, "Shear stress", "Shear", 3, {fsDiscontinuity3D}},
      {2012, "Relative shear stress", "Relative Shear", 3, {fsDiscontinuity2D, fsDiscontinuity3D}},
      {165, "Groundwater head", "Groundwater head", 4, {fsInterface}},
      {713, "Groundwater discharge", "", 4, {fsInterface}},
      {166, "Table of node interface stresses", "Table of node values", 11, {fsInterface}},
      {2043, "Table of stress point discontinuity stresses", "Table of stress point values", 11, {fsDiscontinuity3D}},
      {264, "Plastic points", "Plastic points", 10, {fsInterface}},
  };
  for (const auto& c : cases) {
    const TReportInformation& item = ItemOf(c.ID);
    EXPECT_EQ(item.FDescription, c.Description) << c.ID;
    EXPECT_EQ(item.FMenuText, c.MenuText) << c.ID;
    EXPECT_EQ(item.FSortOrder, c.SortOrder) << c.ID;
    EXPECT_EQ(item.FStructureTypeSet, c.Structures) << c.ID;
  }
  const TReportInformation& load = ItemOf(1816);
  EXPECT_EQ(load.FDescription, "qy");
  EXPECT_EQ(load.FSortOrder, 3);
  EXPECT_EQ(load.FCallTypeSet, TCallTypeSet{TCallType::cltCalculationResults});
  EXPECT_EQ(load.GetLeadingContourType(), ctqy);
  EXPECT_EQ(PathOf(load.FReportCategory), "PhaseDependentStructureResults/Loads/LineLoads");
}

TEST(ReportCatalogueTest, TheCategoryTree) {
  const TReportCategoryList& categories = Catalogue().ReportCategoryList();
  EXPECT_EQ(categories.Items(0)->FName, "ProjectInputData");
  // A path alone does not identify a category: "PhaseDependentStructureResults/Forces" exists once
  // as "Forces (2D)" and once as "Forces (1D)". The description is therefore compared as well. The
  // first match is returned, and null when there is none, so check the result before reading its
  // fields.
  const auto find = [&](const std::string& APath, const std::string& ADescription) -> const TReportCategory* {
    for (const TReportCategory* category : categories)
      if (PathOf(category) == APath && category->FDescription == ADescription) return category;
    return nullptr;
  };
  const TReportCategory* height = find("PhaseDependentModelResults/Deformations/Height", "Elevation");
  ASSERT_NE(height, nullptr);
  EXPECT_EQ(height->FMenuText, "Height");
  EXPECT_FALSE(height->FIsChildMenuSpawner);
  const TReportCategory* forces2D = find("PhaseDependentStructureResults/Forces", "Forces (2D)");
  ASSERT_NE(forces2D, nullptr);
  EXPECT_EQ(forces2D->FMenuText, "&Forces");
  EXPECT_TRUE(forces2D->FIsMainMenuItem);
  EXPECT_EQ(forces2D->FSortOrder, 7);
  // The slash at the end is intended: this category has an empty name below "StateParameters", and
  // PathOf puts the slash between the two names even when the last one is empty.
  const TReportCategory* permeability =
      find("PhaseDependentModelResults/Stresses/StateParameters/", "Actual permeability");
  ASSERT_NE(permeability, nullptr);
  EXPECT_EQ(permeability->FMenuText, "");
  // Items fall into the categories their listing names, also in the second run of a category.
  const auto count = [](const TReportCategory* ACategory) {
    // The category is compared by address, so only items directly in it count, not those of its
    // subcategories: "&Stresses" has a single one, although "Pore pressures" below it has 17. A
    // null from find can't pass unnoticed, because every item has a category and the result would
    // be 0.
    return IDsWhere([ACategory](const auto& I) { return I.FReportCategory == ACategory; }).size();
  };
  EXPECT_EQ(count(find("PhaseDependentStructureResults/Forces", "Forces (1D)")), 16u);
  EXPECT_EQ(count(find("PhaseDependentStructureResults/InterfaceStresses", "Interface &stresses")), 3u);
  EXPECT_EQ(count(find("PhaseDependentModelResults/Deformations/Velocities", "Velocities")), 5u);
  EXPECT_EQ(count(find("PhaseDependentModelResults/Stresses", "&Stresses")), 1u);
  EXPECT_EQ(count(find("PhaseDependentModelResults/Stresses/PorePressures", "Pore pressures")), 17u);
  // Plastic points, 121, is the single item counted directly under "&Stresses" above.
  EXPECT_EQ(PathOf(ItemOf(121).FReportCategory), "PhaseDependentModelResults/Stresses");
  EXPECT_EQ(PathOf(ItemOf(5).FReportCategory), "ProjectInputData");
  // The curve windows find their categories by description.
  EXPECT_EQ(FindReportCategoryByDescription(Catalogue(), "Total displacements"),
            find("PhaseDependentModelResults/Deformations/Displacements/TotalDisplacements", "Total displacements"));
  for (const char* description : {"Accelerations", "Velocities", "Accelerations (in 'g')"})
    EXPECT_NE(FindReportCategoryByDescription(Catalogue(), description), nullptr) << description;
}

TEST(ReportCatalogueTest, LookupsByContourTypeIDAndRelatedItem) {
  const TVistarReportInfoManager& c = Catalogue();
  EXPECT_EQ(c.FindInformationOfContourType(otImage, ctUtot), &ItemOf(41));
  // Without a contour type the lookup falls back on the default image 278 and the default table
  // 225, the same items the named references give. Name-value pairs have no such default, hence
  // the null.
  EXPECT_EQ(c.FindInformationOfContourType(otImage, ctUndefined), &ItemOf(278));
  EXPECT_EQ(c.FindInformationOfContourType(otTable, ctUndefined), &ItemOf(225));
  EXPECT_EQ(c.FindInformationOfContourType(otNameValuePair, ctUndefined), nullptr);
  // Several plastic-point plots: the first for the contour type, the last for the contour type or ID.
  EXPECT_EQ(c.FindInformationOfContourType(otImage, ctPlasticPoint), &ItemOf(121));
  EXPECT_EQ(c.FindInformationOfContourTypeOrID(otImage, ctPlasticPoint, -1), &ItemOf(2040));
  // The ID decides on its own here: 225 is a table and is still returned when an image is asked
  // for. With -1, which matches no item, the contour type has to decide.
  EXPECT_EQ(c.FindInformationOfContourTypeOrID(otImage, ctPlasticPoint, 225), &ItemOf(225));
  // Unlike FindInformationOfContourType, this lookup has no default for an undefined contour type
  // and returns null.
  EXPECT_EQ(c.FindMatchingInformation(otImage, ctUndefined, {}, TProjectType::ptQuelto3DComplete, TProjectMode::pmFull,
                                      TCallType::cltCalculationResults),
            nullptr);
  // The contour type may stand anywhere in the item's list: in 225 ctUtot comes last, after the
  // coordinates and the components.
  EXPECT_EQ(c.FindMatchingInformation(otTable, ctUtot, {fsSoil}, TProjectType::ptQuelto3DComplete, TProjectMode::pmFull,
                                      TCallType::cltCalculationResults),
            &ItemOf(225));
  // The alternative wins even where its call types exclude the call; otherwise the category is searched upwards.
  EXPECT_EQ(
      c.FindRelatedInformation(otImage, &ItemOf(235), TProjectType::ptQuelto3DComplete, TCallType::cltUndefined, {}),
      &ItemOf(278));
  EXPECT_EQ(c.FindRelatedInformation(otTable, &ItemOf(41), TProjectType::ptQuelto3DComplete,
                                     TCallType::cltCalculationResults, {fsSoil}),
            &ItemOf(225));
  EXPECT_EQ(c.FindRelatedInformation(otTable, &ItemOf(41), TProjectType::ptQuelto3DComplete,
                                     TCallType::cltCalculationResults, {fsBeam}),
            &ItemOf(225));  // nothing of beams up the tree: the default table
  // The search up the categories ends without a find here as well, but there is no default to fall
  // back on for name-value pairs.
  EXPECT_EQ(c.FindRelatedInformation(otNameValuePair, &ItemOf(41), TProjectType::ptQuelto3DComplete,
                                     TCallType::cltCalculationResults, {}),
            nullptr);
}

TEST(ReportCatalogueTest, TheResultMenusOfAModelView) {
  test::TFakeMenu menu;
  menu.AddOwn("&File");
  // The help context marks the entry as fixed at the end: the result menus are inserted before it,
  // so "&Window" stays last while "&File" stays first.
  menu.AddOwn("&Window", kFixedMenuEntryHelpContext);
  Catalogue().UpdateMainMenu(menu, nullptr);
  EXPECT_THAT(menu.Captions(), ElementsAre("&File", "&Loads", "&Mesh", "&Deformations", "&Stresses", "&Forces",
                                           "Interface &stresses", "Discontinuity &stresses", "&Window"));
  TMenuVisibiltyData data;
  data.ProjectType = TProjectType::ptQuelto3DComplete;
  data.CallType = TCallType::cltCalculationResults;
  data.StructureTypeSet = {fsNone, fsSoil};
  data.OutputTypes = TOutputTypeSet::All();
  data.SoilModelTypes = {TSoilModelType::smMohrCoulomb};
  data.IsAxissymetricDependent = true;
  // The predicate stands for the results the view has. ctUtot and ctUx keep the displacement
  // entries, and ctCUx keeps the connectivity plot under "&Mesh".
  data.IsContourTypePresent = [](TContourType A) { return A == ctUtot || A == ctUx || A == ctCUx; };
  // Entries are hidden, not removed: Captions(true) lists the visible ones only. "&Loads" and
  // "&Forces", for example, are still in the menu and can come back with the next call on the same
  // menu.
  Catalogue().SetMainMenuVisibilities(menu, data);
  EXPECT_THAT(menu.Captions(true), ElementsAre("&File", "&Mesh", "&Deformations", "&Window"));
  // This reference and the one to the submenu below it are used again after later visibility
  // calls. That works because those calls only change the entries in place.
  const test::TFakeMenu& deformations = *menu.Find("&Deformations");
  EXPECT_THAT(deformations.Captions(true), ElementsAre("Deformed mesh |u|", "Total displacements"));
  const test::TFakeMenu& totals = *deformations.Find("Total displacements");
  // Of the three tables of total displacements (without and with the rotations of 2D and 3D plates) the one
  // without rotations stands for them in a model without plates, and says what it opens.
  EXPECT_THAT(totals.Captions(true), ElementsAre("|u|", "u_x#", "Table of total displacements"));
  // The entry takes over the shortcut code of its item, 41.
  EXPECT_EQ(totals.Items(0).ShortCut(), 16434);
  EXPECT_THAT(menu.Find("&Mesh")->Captions(true), ElementsAre("Connectivity plot"));
  // With 3D plates and their rotations the table with the rotations holds all the other one shows: it alone stays.
  data.StructureTypeSet = {fsNone, fsSoil, fsPlate};
  // ctPlateRotX replaces ctCUx, so the rotations of 3D plates now count as present. The predicate
  // is exchanged as a whole; nothing of the previous one is kept.
  data.IsContourTypePresent = [](TContourType A) { return A == ctUtot || A == ctUx || A == ctPlateRotX; };
  Catalogue().SetMainMenuVisibilities(menu, data);
  // The captions read the same as for the model without plates, so they can't tell which table is
  // shown. The loop after this looks at the item behind each visible entry and expects 7005
  // exactly once.
  EXPECT_THAT(totals.Captions(true), ElementsAre("|u|", "u_x#", "Table of total displacements"));
  std::int32_t shownTables = 0;
  for (std::int32_t i = 0; i < totals.Count(); ++i)
    if (totals.Items(i).Visible() && totals.Items(i).ReportData() &&
        totals.Items(i).ReportData()->ReportInformation == &ItemOf(7005))
      ++shownTables;
  EXPECT_EQ(shownTables, 1);
  // Tables that hold different columns under one caption are told apart by the image of their own first column.
  data.IsContourTypePresent = [](TContourType A) { return A == ctQualitySpheres || A == ctQualityMesh; };
  Catalogue().SetMainMenuVisibilities(menu, data);
  // Other entries may be visible too, so only these two are required. The part in parentheses is
  // what keeps the two tables apart.
  EXPECT_THAT(menu.Find("&Mesh")->Captions(true),
              ::testing::IsSupersetOf({"Table of quality (Quality spheres)", "Table of quality (Quality)"}));
}

// A window's main menu (its own "&File" and fixed "&Window") with the catalogue's result menus in it.
void BuildResultMenus(test::TFakeMenu& AMenu) {
  AMenu.AddOwn("&File");
  AMenu.AddOwn("&Window", kFixedMenuEntryHelpContext);
  // This only builds the menus. Which entries a view shows is decided by SetMainMenuVisibilities,
  // which each test calls with its own data.
  Catalogue().UpdateMainMenu(AMenu, nullptr);
}

// A view of calculation results of the structure types given, of a Mohr-Coulomb soil, offering every output type.
TMenuVisibiltyData ResultsViewData(const TStructureTypeSet& AStructureTypes) {
  // Project type, cross-section type and the contour type predicate are left for the caller to
  // set. A predicate that is not set holds nothing back: the shear test sets none and still
  // expects its items to be visible.
  TMenuVisibiltyData data;
  data.CallType = TCallType::cltCalculationResults;
  data.StructureTypeSet = AStructureTypes;
  data.OutputTypes = TOutputTypeSet::All();
  data.SoilModelTypes = {TSoilModelType::smMohrCoulomb};
  return data;
}

// The visible entries of a menu tree bound to items of the given IDs, in reading order.
void ShownItemsOf(const TMenuEntry& AMenu, const std::set<std::int32_t>& AIDs, std::vector<std::int32_t>& AShown) {
  // A hidden entry is skipped together with its submenu, so an item counts only if each entry
  // above it is visible too. An entry comes before its children. The IDs are appended to AShown
  // without clearing it, so a caller who reuses the vector has to empty it first.
  for (std::int32_t i = 0; i < AMenu.Count(); ++i) {
    const TMenuEntry& entry = AMenu.Items(i);
    if (!entry.Visible()) continue;
    if (const TReportMenuData* data = entry.ReportData();
        data && data->ReportInformation && AIDs.contains(data->ReportInformation->FID))
      AShown.push_back(data->ReportInformation->FID);
    ShownItemsOf(entry, AIDs, AShown);
  }
}

// The shear on the cut of a plane model ("Shear" of the cross-section stresses and of the total, incremental and
// phase strains) has a formula on a plane model's cut alone: a horizontal, vertical, free or line cut of a 3D model
// does not offer it (it would read 0), but its shears in the directions 1 and 2.
TEST(ReportCatalogueTest, TheShearOfAPlaneModelsCutOnItsCutsAlone) {
  test::TFakeMenu menu;
  BuildResultMenus(menu);
  TMenuVisibiltyData data = ResultsViewData({fsNone, fsSoil});
  data.IsAxissymetricDependent = true;
  // The first set must appear on the plane model's cut only; the second holds the shears in
  // directions 1 and 2, which the 3D cuts offer instead.
  const std::set<std::int32_t> shears{56, 74, 288, 356}, directions{104, 105};
  using enum TCrossSectionType;
  // The elements of a braced list in a range-for must all have one type, so each tuple holds a
  // project type, a cut and a bool in this order. The case that shows the shears comes first: the
  // same menu serves all cases, and the later ones have to hide what it left visible.
  for (const auto& [project, cut, shown] : {std::tuple{TProjectType::ptQuelto2DX, cst2D, true},
                                            std::tuple{TProjectType::ptQuelto3DComplete, cstVertical, false},
                                            std::tuple{TProjectType::ptQuelto3DComplete, cstHorizontal, false},
                                            std::tuple{TProjectType::ptQuelto3DComplete, cstFree, false},
                                            std::tuple{TProjectType::ptQuelto3DComplete, cst3DLine, false}}) {
    SCOPED_TRACE(static_cast<int>(cut));
    data.ProjectType = project;
    data.CSType = cut;
    Catalogue().SetMainMenuVisibilities(menu, data);
    std::vector<std::int32_t> ids;
    ShownItemsOf(menu, shears, ids);
    // ShownItemsOf gives the IDs in the order of the menu; sorted, they compare with the ascending
    // list whatever that order is.
    std::sort(ids.begin(), ids.end());
    const std::vector<std::int32_t> expected =
        shown ? std::vector<std::int32_t>{56, 74, 288, 356} : std::vector<std::int32_t>{};
    EXPECT_EQ(ids, expected);
    // A check in the other direction: on a 3D cut both direction shears are still visible, so the
    // empty result above does not come from a menu that is hidden altogether.
    if (project == TProjectType::ptQuelto3DComplete) {
      ids.clear();
      ShownItemsOf(menu, directions, ids);
      EXPECT_EQ(ids.size(), 2u);
    }
  }
}

// A table that the catalogue has as a 2D and a 3D item shows as the item for the model's dimension alone: one
// "Table of node-to-node anchors" (and of fixed-end anchors) in the Forces menu of a 2D and of a 3D model, never a
// second one told apart by a number or by an item made for curves.
TEST(ReportCatalogueTest, AnchorTablesOfTheModelsDimension) {
  test::TFakeMenu menu;
  BuildResultMenus(menu);
  TMenuVisibiltyData data = ResultsViewData({fsNone, fsNodeToNodeAnchor, fsFixedAnchor, fsPointSupport});
  // The forces of both kinds of anchor read under the contour types of both catalogue items.
  data.IsContourTypePresent = [](TContourType A) {
    // Answering true for the 2D and the 3D contour types together takes away that means of telling
    // the items apart. Only the project type, changed in the loop below, is left to choose between
    // them.
    return A == ct2DAnchorForce || A == ct2DAnchorForceMin || A == ct2DAnchorForceMax || A == ct3DAnchorForce ||
           A == ctSpringForce;
  };
  // Collects the items behind the visible entries directly in "&Forces" whose caption begins with
  // ACaption. If the menu is missing the list is empty, and the ElementsAre of the caller reports
  // it.
  const auto shownTables = [&menu](const std::string& ACaption) {
    std::vector<std::int32_t> ids;
    const test::TFakeMenu* forces = menu.Find("&Forces");
    if (!forces) return ids;
    for (std::int32_t i = 0; i < forces->Count(); ++i) {
      const TMenuEntry& entry = forces->Items(i);
      // Comparing rfind at position 0 with 0 asks whether the caption starts with the text. A
      // second table told apart by an ending, such as "Table of fixed-end anchors (2)", is
      // therefore caught as well, and the exact comparison that follows then fails.
      if (entry.Visible() && entry.ReportData() && entry.ReportData()->ReportInformation &&
          entry.Caption().rfind(ACaption, 0) == 0) {
        EXPECT_EQ(entry.Caption(), ACaption);
        ids.push_back(entry.ReportData()->ReportInformation->FID);
      }
    }
    return ids;
  };
  // The IDs are those of the named references for the 2D and 3D anchor tables. ElementsAre with
  // one value also demands that there is only one such table.
  for (const auto& [project, nodeToNode, fixedEnd] :
       {std::tuple{TProjectType::ptQuelto2DX, 424, 550}, std::tuple{TProjectType::ptQuelto3DComplete, 493, 355}}) {
    SCOPED_TRACE(static_cast<int>(project));
    data.ProjectType = project;
    Catalogue().SetMainMenuVisibilities(menu, data);
    EXPECT_THAT(shownTables("Table of node-to-node anchors"), ElementsAre(nodeToNode));
    EXPECT_THAT(shownTables("Table of fixed-end anchors"), ElementsAre(fixedEnd));
  }
}

// The second build, once a language is chosen: the items' and the submenus'
// texts are translated; the names and the texts of the groups stay English.
class ReportCatalogueLanguageTest : public ::testing::Test {
protected:
  // The previous folder is read in the initializer list, before the body sets the new one;
  // otherwise the destructor would restore the temporary folder. The language, LC_MESSAGES and a
  // .mo file below the folder are the layout gettext expects.
  ReportCatalogueLanguageTest() : FPreviousFolder(GetTranslationFolder()) {
    test::WriteMessageCatalogue(std::filesystem::path(FTemp.Folder()) / "ja" / "LC_MESSAGES" / "default.mo",
                                {{"Total displacements", "Zen henni"},
                                 {"Mesh data", "Messhu deeta"},
                                 {"Displacements", "Henni"},
                                 {"Table", "Teeburu"},
                                 {"Velocities", "Sokudo"}});
    SetTranslationFolder(FTemp.Folder());
    // An empty callback takes the place of the language dialog, so no window can wait for input
    // during the test. The setter returns the previous callback, which is kept for the destructor.
    FPreviousDialog = SetChooseLanguageDialog([](TFrmChooseLanguage&) {});
  }
  // The rebuild comes last: texts are translated while the catalogue is built, so translation has
  // to be switched off first for the other tests to find the English catalogue again. The
  // temporary folder still exists here, since members are destroyed only after this body.
  ~ReportCatalogueLanguageTest() override {
    FinalizeTranslation();
    SetChooseLanguageDialog(FPreviousDialog);
    SetTranslationFolder(FPreviousFolder);
    InitializeReportCatalogue();
  }

  std::string FPreviousFolder;
  test::ScopedTempFolder FTemp;
  test::ScopedProcessState FState;
  TChooseLanguageDialog FPreviousDialog;
};

TEST_F(ReportCatalogueLanguageTest, TheSecondBuildSpeaksTheChosenLanguage) {
  // The language has to be active before the rebuild, because a catalogue that is already built
  // keeps its texts.
  InitializeTranslation("ja");
  ASSERT_TRUE(IsTranslationActive());
  InitializeReportCatalogue();
  EXPECT_EQ(ItemOf(41).FDescription, "Zen henni");
  EXPECT_EQ(ItemOf(225).FMenuText, "Teeburu");
  // The search goes by name, which stays the same in every language, and returns the first
  // category of that name.
  const auto category = [](const char* AName) {
    for (const TReportCategory* c : Catalogue().ReportCategoryList())
      if (c->FName == AName) return c;
    // The cast is needed because the lambda's return type is deduced: a plain nullptr has a type
    // of its own and would conflict with the pointer returned in the loop.
    return static_cast<const TReportCategory*>(nullptr);
  };
  EXPECT_EQ(category("MeshData")->FDescription, "Messhu deeta");
  EXPECT_EQ(category("TotalDisplacements")->FDescription, "Zen henni");
  EXPECT_EQ(category("Velocities")->FMenuText, "Sokudo");
  // A group keeps its English texts.
  EXPECT_EQ(category("Displacements")->FDescription, "Displacements");
  // The message catalogue does hold "Henni" for "Displacements", so the English text shows that
  // groups are left untranslated, not that a translation is lacking.
  EXPECT_EQ(category("Displacements")->FMenuText, "Displacements");
  // The description is passed in English although the category now reads "Zen henni". The lookup
  // therefore has to translate the text it is given, and the curve windows can keep asking in
  // English.
  EXPECT_EQ(FindReportCategoryByDescription(Catalogue(), "Total displacements"), category("TotalDisplacements"));
  // The start-up check has to pass with translated texts as well, not only for the English build.
  EXPECT_NO_THROW(CheckConsistencyOfReportInfoManager());
}

}  // namespace report_catalogue_test
}  // namespace qvx
