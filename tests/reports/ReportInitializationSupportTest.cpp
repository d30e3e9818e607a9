// Building a catalogue: categories and items found by level, the contour types
// of the kinds, the contour map, the pass that drops empty categories, and the
// lookup by description.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "features/reports/ReportInitializationSupport.h"
#include "runtime/CheckedMath.h"
#include "tests/support/MessageOf.h"

namespace qvx {
namespace report_initialization_support_test {

using enum TContourType;
using enum TReportOutputType;
using ::testing::ElementsAre;

// Sets just the output type and the vector flag. The other fields keep the defaults of
// TReportInformationInit, so a test that uses this helper shows what the builder does with an
// otherwise untouched record.
TReportInformationInit Kind(TReportOutputType AKind, bool AVector = false) {
  TReportInformationInit init;
  init.OutputType = AKind;
  init.HasVector = AVector;
  return init;
}

// Collects the names in list order, so a comparison with the result checks both which categories
// remain and their sequence.
std::vector<std::string> Names(const TReportInfoManager& AManager) {
  std::vector<std::string> names;
  for (const TReportCategory* category : AManager.ReportCategoryList()) names.push_back(category->FName);
  return names;
}

// The builder remembers one current category per level. A category of level n takes its parent
// from slot n-1 and then fills slot n itself; an item of level n is attached to slot n-1 and fills
// nothing. The result therefore depends on the order of the calls, and moving one line here
// changes the expected parents below it.
TEST(ReportInitializationSupportTest, CategoriesAndItemsFindTheirPlaceByLevel) {
  TVistarReportInfoManager manager;
  TReportCatalogueBuilder b(manager);
  // An item before any category of the level above has none.
  EXPECT_EQ(b.AddReportInformation({}, 3, Kind(otTable))->FReportCategory, nullptr);
  // The fourth argument is the level, here 0, so there is no slot above to take a parent from. The
  // last two flags arrive as FIsMainMenuItem and FIsChildMenuSpawner; they get opposite values so
  // that a swap would show.
  TReportCategory* top = b.AddReportCategory("Top", "Top texts", "&Top", 0, 3, true, false);
  EXPECT_EQ(top->FParent, nullptr);
  EXPECT_EQ(top->FMenuText, "&Top");
  EXPECT_TRUE(top->FIsMainMenuItem);
  EXPECT_FALSE(top->FIsChildMenuSpawner);
  TReportCategory* first = b.AddReportCategory("First", "", "", 1, 0, false, true);
  TReportCategory* deep = b.AddReportCategory("Deep", "", "", 2, 0, false, true);
  // Replaces First in slot 1. First keeps its place in the tree, and Deep still has it as parent,
  // because only the slot changes and not the links already made.
  TReportCategory* second = b.AddReportCategory("Second", "", "", 1, 0, false, true);
  EXPECT_EQ(first->FParent, top);
  EXPECT_EQ(deep->FParent, first);
  EXPECT_EQ(second->FParent, top);
  // An item of level 2 belongs to the last category of level 1; one of level 3 to
  // the deeper slot that a later category at level 1 left as it was.
  EXPECT_EQ(b.AddReportInformation({}, 2, Kind(otTable))->FReportCategory, second);
  EXPECT_EQ(b.AddReportInformation({}, 3, Kind(otTable))->FReportCategory, deep);
  TReportCategory* other = b.AddReportCategory("Other", "", "", 0, 0, false, true);
  // A second category of level 0 takes over slot 0, so the next one of level 1 hangs under Other
  // and no longer under Top.
  EXPECT_EQ(b.CurrentReportCategories()[0], other);
  EXPECT_EQ(b.AddReportCategory("Under", "", "", 1, 0, false, true)->FParent, other);
  // Six categories were added: Top, First, Deep, Second, Other and Under. The three items include
  // the first one, which is listed although it has no category.
  EXPECT_EQ(manager.ReportCategoryList().Count(), 6);
  EXPECT_EQ(manager.ReportInformationList().Count(), 3);
}

// The two ranges differ by one. Categories may have levels 0 to 9, their own slot, while items may
// have levels 1 to 10, because an item of level n reads slot n-1. Item level 0 would read slot -1
// and item level 11 slot 10, both outside the table.
TEST(ReportInitializationSupportTest, LevelsOutsideTheTableAreRangeErrors) {
  TVistarReportInfoManager manager;
  TReportCatalogueBuilder b(manager);
  EXPECT_THROW(b.AddReportCategory("", "", "", 10, 0, false, true), ERangeError);
  EXPECT_THROW(b.AddReportCategory("", "", "", -1, 0, false, true), ERangeError);
  EXPECT_THROW(b.AddReportInformation({}, 0, Kind(otImage)), ERangeError);
  EXPECT_THROW(b.AddReportInformation({}, 11, Kind(otImage)), ERangeError);
  // Level 9 is accepted although no category of level 8 exists, so a gap above a category is not
  // an error.
  EXPECT_NO_THROW(b.AddReportCategory("", "", "", 9, 0, false, true));
  EXPECT_NO_THROW(b.AddReportInformation({}, 10, Kind(otImage)));
  // The calls that threw left nothing behind: just the one valid category and the one valid item
  // are listed.
  EXPECT_EQ(manager.ReportCategoryList().Count(), 1);
  EXPECT_EQ(manager.ReportInformationList().Count(), 1);
}

// One list of contour types is split according to the output type and the vector flag. With the
// flag set, the first three entries form the vector and the rest become scalars, so the order of
// the list matters.
TEST(ReportInitializationSupportTest, ContourTypesGoWhereTheKindWantsThem) {
  TVistarReportInfoManager manager;
  TReportCatalogueBuilder b(manager);
  const std::vector<TContourType> three{ctUx, ctUy, ctUz}, five{ctUx, ctUy, ctUz, ctUtot, ctUtotMax};
  const TReportInformation* vector3 = b.AddReportInformation(three, 1, Kind(otImage, true));
  EXPECT_TRUE(vector3->HasVector());
  EXPECT_EQ(vector3->ScalarCount(), 0);
  // Five entries give 5 - 3 = 2 scalars. Scalar index 0 is the fourth entry, ctUtot, and vector
  // index 2 is the third, ctUz.
  const TReportInformation* vector5 = b.AddReportInformation(five, 1, Kind(otImage, true));
  EXPECT_EQ(vector5->ScalarCount(), 2);
  EXPECT_EQ(vector5->GetScalarContour(0), ctUtot);
  EXPECT_EQ(vector5->VectorContour()[2], ctUz);
  // The same three types without the vector flag all become scalars; the builder does not infer a
  // vector from the types themselves.
  const TReportInformation* scalars = b.AddReportInformation(three, 1, Kind(otImage));
  EXPECT_EQ(scalars->ScalarCount(), 3);
  const TReportInformation* none = b.AddReportInformation({}, 1, Kind(otImage));
  EXPECT_FALSE(none->HasVector());
  EXPECT_FALSE(none->HasScalar());
  EXPECT_EQ(b.AddReportInformation({}, 1, Kind(otTable))->ContourCount(), 0);
  // A table keeps the whole list as its contours, whereas a name and value pair ignores the list
  // it is given.
  EXPECT_EQ(b.AddReportInformation(five, 1, Kind(otTable))->ContourCount(), 5);
  EXPECT_TRUE(b.AddReportInformation(five, 1, Kind(otNameValuePair))->GetContourTypes().empty());
  // A vector of two: an error, and no item.
  const std::vector<TContourType> two{ctUx, ctUy};
  EXPECT_EQ(test::MessageOf([&] { b.AddReportInformation(two, 1, Kind(otImage, true)); }),
            "Data marked as vector, but less than 3 values supplied.");
  // Seven calls succeeded: three images with contours, one without, two tables and one name and
  // value pair.
  EXPECT_EQ(manager.ReportInformationList().Count(), 7);
}

// Guards the copy from the record to the item, field by field. A new field needs both a value here
// and a check below, otherwise a forgotten copy goes unnoticed.
TEST(ReportInitializationSupportTest, EveryFieldOfTheRecordReachesTheItem) {
  TVistarReportInfoManager manager;
  TReportCatalogueBuilder b(manager);
  TReportInformationInit init = Kind(otImage);
  init.ID = 41;
  init.Description = "Total displacements";
  init.MenuText = "menu";
  init.IsStepDependent = true;
  init.IsAxissymetricDependent = true;
  init.SortOrder = 4;
  init.ScaleGroup = TScaleGroup::sgTotalDisplacement;
  init.DefaultNSPMPType = TNSPMPType::nspmpStressPoint;
  init.Shortcut = 16434;
  init.ProjectTypeSet = {TProjectType::ptQuelto3DComplete};
  init.IsAvailableForMPM = true;
  init.CallTypeSet = {TCallType::cltPreview};
  init.StructureTypeSet = {TStructureType::fsCable3D};
  init.NSPMPTypeSet = {TNSPMPType::nspmpStructureMaterialPoint};
  init.ProjectModeSet = {TProjectMode::pmBeta};
  init.SoilModelSet = {TSoilModelType::smUBC3DPLM};
  init.CrossSectionModeSet = {TCrossSectionType::cst3DLine};
  init.TestableCalculationTypeSet = {TTestableCalculationType::tct2DAdvanced};
  // The enabled, disabled and read-only sets each get a different member, here and for the view
  // flags below, so that a copy into the wrong one of the three fails.
  init.EnabledGeometryFlags = {1};
  init.DisabledGeometryFlags = {2};
  init.ReadOnlyGeometryFlags = {100};
  init.EnabledViewFlags = {TViewFlag::vfAxes};
  init.DisabledViewFlags = {TViewFlag::vfTitle};
  init.ReadOnlyViewFlags = {TViewFlag::vfModelExplorer};
  const TReportInformation& item = *b.AddReportInformation(std::vector{ctUtot}, 1, init);
  EXPECT_EQ(item.FID, 41);
  EXPECT_EQ(item.FDescription, "Total displacements");
  EXPECT_EQ(item.FMenuText, "menu");
  EXPECT_TRUE(item.FIsStepDependent && item.FIsAxissymetricDependent && item.FIsAvailableForMPM);
  EXPECT_EQ(item.FSortOrder, 4);
  EXPECT_EQ(item.FScaleGroup, TScaleGroup::sgTotalDisplacement);
  EXPECT_EQ(item.FDefaultNSPMPType, TNSPMPType::nspmpStressPoint);
  EXPECT_EQ(item.FShortcut, 16434);
  EXPECT_EQ(item.FProjectTypeSet, init.ProjectTypeSet);
  EXPECT_EQ(item.FCallTypeSet, init.CallTypeSet);
  EXPECT_EQ(item.FStructureTypeSet, init.StructureTypeSet);
  EXPECT_EQ(item.FNSPMPTypeSet, init.NSPMPTypeSet);
  EXPECT_EQ(item.FProjectModeSet, init.ProjectModeSet);
  EXPECT_EQ(item.FSoilModelSet, init.SoilModelSet);
  EXPECT_EQ(item.FCrossSectionModeSet, init.CrossSectionModeSet);
  EXPECT_EQ(item.FTestableCalculationTypeSet, init.TestableCalculationTypeSet);
  EXPECT_EQ(item.FEnabledGeometryFlags, init.EnabledGeometryFlags);
  EXPECT_EQ(item.FDisabledGeometryFlags, init.DisabledGeometryFlags);
  EXPECT_EQ(item.FReadOnlyGeometryFlags, init.ReadOnlyGeometryFlags);
  EXPECT_EQ(item.FEnabledViewFlags, init.EnabledViewFlags);
  EXPECT_EQ(item.FDisabledViewFlags, init.DisabledViewFlags);
  EXPECT_EQ(item.FReadOnlyViewFlags, init.ReadOnlyViewFlags);
  EXPECT_EQ(item.FAlternativeReportInformation, nullptr);
  // MapContourType was not set in this record, and its default puts no entry in the map.
  EXPECT_EQ(manager.ContourTypeToReportInformationMap().Count(), 0);
}

// An item enters the map only when its record names a MapContourType, and that key must be unique
// in the manager.
TEST(ReportInitializationSupportTest, MapKeysEnterTheContourMapOnce) {
  TVistarReportInfoManager manager;
  TReportCatalogueBuilder b(manager);
  TReportInformationInit init = Kind(otImage);
  init.MapContourType = ctDeformedMesh;
  const TReportInformation* item = b.AddReportInformation({}, 1, init);
  const TReportInformation* found = nullptr;
  // An assertion that ends the test on failure, since the comparison after it means nothing
  // without a found entry.
  ASSERT_TRUE(manager.ContourTypeToReportInformationMap().TryGetValue(ctDeformedMesh, found));
  EXPECT_EQ(found, item);
  EXPECT_EQ(test::MessageOf([&] { b.AddReportInformation({}, 1, init); }), "Duplicates not allowed");
}

// An item keeps its own category and the whole chain of parents above it. The item of level 3
// lands in slot 2, Leaf, and so keeps Middle and Kept, which have no items of their own.
// EmptyParent goes despite having a child, because that child has no item either.
TEST(ReportInitializationSupportTest, CategoriesWithoutItemsInTheirSubtreeGo) {
  TVistarReportInfoManager manager;
  TReportCatalogueBuilder b(manager);
  b.AddReportCategory("Kept", "", "", 0, 0, false, true);
  b.AddReportCategory("Middle", "", "", 1, 0, false, true);
  b.AddReportCategory("Leaf", "", "", 2, 0, false, true);
  b.AddReportInformation({}, 3, Kind(otImage));
  b.AddReportCategory("EmptyParent", "", "", 1, 0, false, true);
  b.AddReportCategory("EmptyChild", "", "", 2, 0, false, true);
  b.AddReportCategory("Alone", "", "", 0, 0, false, true);
  b.AddReportInformation({}, 1, Kind(otImage));  // without category... none: Alone is slot 0
  b.AddReportCategory("Lonely", "", "", 0, 0, false, true);
  b.RemoveUnusedReportCategories();
  // Three of seven categories go, and the others keep their relative order.
  EXPECT_THAT(Names(manager), ElementsAre("Kept", "Middle", "Leaf", "Alone"));
  // The list is read through the base type, while the FDeleted mark belongs to
  // TReportCategoryInit, hence the cast.
  for (const TReportCategory* category : manager.ReportCategoryList())
    EXPECT_FALSE(dynamic_cast<const TReportCategoryInit*>(category)->FDeleted);
  // Run again: nothing more goes.
  b.RemoveUnusedReportCategories();
  EXPECT_EQ(manager.ReportCategoryList().Count(), 4);
}

// With equal descriptions the later category wins. The comparison is case-sensitive, and a
// description that is not there gives a null pointer, which callers must expect.
TEST(ReportInitializationSupportTest, TheLastCategoryOfADescriptionIsFound) {
  TVistarReportInfoManager manager;
  TReportCatalogueBuilder b(manager);
  b.AddReportCategory("A", "Pore pressures", "", 0, 0, false, true);
  const TReportCategory* second = b.AddReportCategory("B", "Pore pressures", "", 0, 0, false, true);
  EXPECT_EQ(FindReportCategoryByDescription(manager, "Pore pressures"), second);
  EXPECT_EQ(FindReportCategoryByDescription(manager, "pore pressures"), nullptr);
  EXPECT_EQ(FindReportCategoryByDescription(manager, "Velocities"), nullptr);
}

// One record passes through all five templates in turn, so a column that a template failed to
// write would still hold the value of the previous one.
TEST(ReportInitializationSupportTest, TemplatesFillEveryColumnOfTheirFamily) {
  using enum TStructureType;
  TReportInformationInit init;
  init.MapContourType = ctHeight;  // a template leaves the map key alone
  InitShearStress(init, 482, {fsInterface}, "Shear", "Shear stress");
  EXPECT_EQ(init.ID, 482);
  EXPECT_EQ(init.Description, "Shear stress");
  EXPECT_EQ(init.MenuText, "Shear");
  EXPECT_EQ(init.OutputType, otImage);
  EXPECT_EQ(init.SortOrder, 3);
  EXPECT_EQ(init.ScaleGroup, TScaleGroup::sgStress);
  EXPECT_EQ(init.DefaultNSPMPType, TNSPMPType::nspmpStructureNode);
  // Raw has one bit per member, with member 0 on the right. The digits are compared as a whole, so
  // inserting a member into the middle of the enumeration shifts them and breaks this check.
  EXPECT_EQ(init.ProjectTypeSet.Raw(), 0b10011110011000u);  // 3, 4, 7, 8, 9, 10, 13
  EXPECT_EQ(init.StructureTypeSet, TStructureTypeSet{fsInterface});
  EXPECT_TRUE(init.IsStepDependent && init.IsAvailableForMPM);
  EXPECT_EQ(init.TestableCalculationTypeSet, TTestableCalculationTypeSet::All());
  EXPECT_EQ(init.DisabledViewFlags, TViewFlagSet{TViewFlag::vfModelContour});
  // A caller that reuses a record must therefore set the map key anew for each item, as the
  // builder refuses a key it already has.
  EXPECT_EQ(init.MapContourType, ctHeight);

  InitPlasticPoints(init, 264, {fsInterface});
  // A set holding cstNone is not an empty set: cstNone is a member like the others.
  EXPECT_EQ(init.CrossSectionModeSet, TCrossSectionSet{TCrossSectionType::cstNone});
  EXPECT_EQ(init.EnabledGeometryFlags, (TGeometryFlagSet{40, 41, 42, 43, 44, 92}));
  EXPECT_EQ(init.DisabledGeometryFlags, (TGeometryFlagSet{88, 89, 90, 93}));
  // Compared with the shear stress template, members 3 and 4 are out and member 2 is in.
  EXPECT_EQ(init.ProjectTypeSet.Raw(), 0b10011110000100u);  // 2, 7, 8, 9, 10, 13

  InitStressPointValuesTable(init, 426, "Table of stress point interface stresses", {fsInterface});
  EXPECT_EQ(init.OutputType, otTable);
  EXPECT_EQ(init.MenuText, "Table of stress point values");
  EXPECT_TRUE(init.DisabledViewFlags.Empty());
  EXPECT_TRUE(init.EnabledGeometryFlags.Empty());  // every column is written again

  InitGroundwaterDischarge2(init, 713, {fsInterface});
  EXPECT_EQ(init.SoilModelSet, TSoilModelTypeSet::All() - TSoilModelTypeSet{TSoilModelType::smNone});
  EXPECT_EQ(init.CrossSectionModeSet.Count(), 4u);
  EXPECT_EQ(init.ProjectTypeSet.Raw(), 0b11110000100u);  // 2, 7, 8, 9, 10

  InitLoadComponent(init, 1813, "q", 1, {TCallType::cltCalculationResults});
  EXPECT_EQ(init.CallTypeSet, TCallTypeSet{TCallType::cltCalculationResults});
  EXPECT_EQ(init.SortOrder, 1);
  EXPECT_EQ(init.MenuText, "");
  // This template takes no structure types from the caller, unlike the four above that were handed
  // fsInterface; it supplies its own 13. The call types and the sort order do come from the
  // arguments.
  EXPECT_EQ(init.StructureTypeSet.Count(), 13u);
  EXPECT_TRUE(init.StructureTypeSet.Contains(fsSoil) && init.StructureTypeSet.Contains(fsCable3D));
  EXPECT_EQ(init.ScaleGroup, TScaleGroup::sgForce);
}

}  // namespace report_initialization_support_test
}  // namespace qvx
