// The report menus: how the catalogue's tree becomes entries of a window's main
// menu, and which of them the visibility pass shows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "features/reports/ReportInitializationSupport.h"
#include "features/reports/VistarReportInfoManager.h"
#include "tests/support/FakeMenu.h"
#include "tests/support/ScopedToggles.h"

namespace qvx {
namespace report_menus_test {

using enum TContourType;
using enum TReportOutputType;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// An item offered everywhere unless a test narrows it.
TReportInformationInit Offered(std::int32_t AID, std::string AMenuText, std::int32_t ASortOrder,
                               TReportOutputType AKind = otImage) {
  TReportInformationInit init;
  init.ID = AID;
  // The text is copied here before the next line moves it away; in the opposite order the
  // description could end up empty.
  init.Description = AMenuText;
  init.MenuText = std::move(AMenuText);
  init.OutputType = AKind;
  init.SortOrder = ASortOrder;
  // Step dependence makes the view's structure types matter, so the item needs one in common with
  // them. Everything() supplies fsSoil for that.
  init.IsStepDependent = true;
  init.IsAvailableForMPM = true;
  init.ProjectTypeSet = TProjectTypeSet::All();
  init.CallTypeSet = TCallTypeSet::All();
  // As a soil item it is also checked against the soil models in use, a check that items without
  // soil skip.
  init.StructureTypeSet = {TStructureType::fsSoil};
  init.ProjectModeSet = TProjectModeSet::All();
  init.SoilModelSet = TSoilModelTypeSet::All();
  init.CrossSectionModeSet = TCrossSectionSet::All();
  init.TestableCalculationTypeSet = TTestableCalculationTypeSet::All();
  return init;
}

// Data under which every offered item shows.
TMenuVisibiltyData Everything() {
  // The counterpart of Offered: the values here satisfy the item's sets one by one. Tests start
  // from this and spoil one value, so a hidden entry can be put down to that value.
  TMenuVisibiltyData data;
  data.ProjectType = TProjectType::ptQuelto3DComplete;
  data.CallType = TCallType::cltCalculationResults;
  data.StructureTypeSet = {TStructureType::fsNone, TStructureType::fsSoil};
  data.OutputTypes = TOutputTypeSet::All();
  data.SoilModelTypes = {TSoilModelType::smMohrCoulomb};
  data.IsContourTypePresent = [](TContourType) { return true; };
  return data;
}

std::vector<std::string> Tree(const test::TFakeMenu& AMenu, bool AVisibleOnly = false) {
  std::vector<std::string> lines;
  // The walk is depth first and adds two spaces per level. It is a std::function because the
  // lambda has to call itself, which it does through the captured reference.
  std::function<void(const test::TFakeMenu&, const std::string&)> walk = [&](const test::TFakeMenu& AEntry,
                                                                             const std::string& AIndent) {
    for (std::int32_t i = 0; i < AEntry.Count(); ++i) {
      const test::TFakeMenu& entry = AEntry.Items(i);
      // Skipping a hidden entry skips all that lies beneath it, so visible children of a hidden
      // menu do not appear in the list.
      if (AVisibleOnly && !entry.Visible()) continue;
      lines.push_back(AIndent + entry.Caption());
      walk(entry, AIndent + "  ");
    }
  };
  walk(AMenu, "");
  return lines;
}

// A window menu ("&File", "F&orces" with a fixed "Settings", then the fixed
// "&Window") and a small catalogue: "&Deformations" with an item, a group
// ("Displacements", no submenu of its own) of two items and a submenu, empty
// categories, and a "Forces" category that finds the window's menu.
class ReportMenusTest : public ::testing::Test {
protected:
  ReportMenusTest() {
    FMenu.AddOwn("&File");
    FMenu.AddOwn("F&orces").AddOwn("Settings", kFixedMenuEntryHelpContext);
    FMenu.AddOwn("&Window", kFixedMenuEntryHelpContext);
    // The number after the three names of a category, and the one before Offered for an item, is
    // the level in the tree. A node goes under the latest node one level up, so the order of these
    // calls shapes the tree.
    TReportCatalogueBuilder b(FManager);
    b.AddReportCategory("Results", "Results", "Results", 0, 5, false, true);
    b.AddReportCategory("Deformations", "Deformations", "&Deformations", 1, 3, true, true);
    FA = b.AddReportInformation({}, 2, Offered(1, "A", 1));
    // The last flag is false, so this category gets no submenu and its content is folded into
    // "&Deformations".
    b.AddReportCategory("Displacements", "Displacements", "Displacements", 2, 3, false, false);
    b.AddReportCategory("Total", "Total", "Total displacements", 3, 5, false, true);
    b.AddReportInformation({}, 4, Offered(2, "T1", 1));
    b.AddReportInformation({}, 4, Offered(3, "T2", 2));
    // Level 3 after the level 4 items steps back out of "Total" and puts D1 directly under
    // "Displacements".
    FD1 = b.AddReportInformation({}, 3, Offered(4, "D1", 1));
    b.AddReportInformation({}, 3, Offered(5, "D2", 2));
    // None of these three holds an item, not even through a child category, so no menu entry may
    // come of them.
    b.AddReportCategory("Empty", "Empty", "Empty", 2, 1, false, true);
    b.AddReportCategory("EmptyParent", "EmptyParent", "EmptyParent", 2, 1, false, true);
    b.AddReportCategory("EmptyChild", "EmptyChild", "EmptyChild", 3, 1, false, true);
    // Level 2 returns to "Deformations". Sort order 4 puts B behind the group, whose own sort
    // order is 3.
    b.AddReportInformation({}, 2, Offered(6, "B", 4));
    b.AddReportCategory("Forces", "Forces", "Forces", 1, 6, true, true);
    FF = b.AddReportInformation({}, 2, Offered(7, "F", 1));
    // The window's own entries are already in place, which lets the catalogue's "Forces" find
    // "F&orces" instead of adding a second menu.
    FManager.UpdateMainMenu(FMenu, [this](const TReportInformation* AItem, std::int32_t AIndex) {
      // One number records both arguments: item 4 clicked with tag 3 gives 4 * 100 + 3 = 403.
      FClicks.push_back(AItem->FID * 100 + AIndex);
    });
  }

  test::TFakeMenu FMenu;
  TVistarReportInfoManager FManager;
  const TReportInformation *FA = nullptr, *FD1 = nullptr, *FF = nullptr;
  std::vector<std::int32_t> FClicks;
};

TEST_F(ReportMenusTest, CategoriesBecomeMenusSubmenusAndSeparatedGroups) {
  // F stands before "Settings" although "Settings" was there first, because fixed entries stay at
  // the end. "Total displacements" follows D2 since its sort order 5 becomes 3.05 within the
  // group. The group has a separator on either side, dividing it from A and B.
  EXPECT_THAT(Tree(FMenu), ElementsAre("&File", "F&orces", "  F", "  Settings", "&Deformations", "  A", "  -", "  D1",
                                       "  D2", "  Total displacements", "    T1", "    T2", "  -", "  B", "&Window"));
  // The group: sort orders 3.01 and 3.02 (its own 3 plus theirs / 100), group 100 for the first fold.
  const test::TFakeMenu& deformations = *FMenu.Find("&Deformations");
  // The number ties together the entries of one fold and its separator; A came from no fold and
  // has 0.
  EXPECT_EQ(deformations.Find("D1")->ReportData()->Group, 100);
  EXPECT_EQ(deformations.Find("-")->ReportData()->Group, 100);
  EXPECT_EQ(deformations.Find("A")->ReportData()->Group, 0);
  EXPECT_EQ(deformations.ReportData()->ReportCategory->FName, "Deformations");
  EXPECT_EQ(deformations.Find("A")->ImageIndex(), Ord(otImage));
  // The window's own menu takes the catalogue's "Forces"; its fixed entry stays last.
  EXPECT_FALSE(FMenu.Find("F&orces")->IsReportEntry());
}

TEST_F(ReportMenusTest, RebuildingGivesTheSameMenusAndRemovingLeavesTheWindowsOwn) {
  const std::vector<std::string> built = Tree(FMenu);
  // A rebuild has to take out the report entries of the previous build first, or each of them
  // would appear twice.
  FManager.UpdateMainMenu(FMenu, nullptr);
  EXPECT_THAT(Tree(FMenu), ElementsAreArray(built));
  // Removal takes F out of "F&orces" but keeps that menu and its "Settings", because they belong
  // to the window. "&Deformations" came from the catalogue and goes entirely.
  FManager.RemoveFromMainMenu(FMenu);
  EXPECT_THAT(Tree(FMenu), ElementsAre("&File", "F&orces", "  Settings", "&Window"));
  FManager.UpdateMainMenu(FMenu, nullptr);
  EXPECT_THAT(Tree(FMenu), ElementsAreArray(built));
}

TEST_F(ReportMenusTest, AClickRunsTheWindowsHandlerWithItemAndTag) {
  test::TFakeMenu& d1 = *FMenu.Find("&Deformations")->Find("D1");
  // The tag is read at the moment of the click: still 0 here, which records 400, and 3 after
  // SetTag, which records 403.
  d1.Click();
  d1.SetTag(3);
  d1.Click();
  EXPECT_THAT(FClicks, ElementsAre(400, 403));
  // The lookup goes from a catalogue item to its entry in the menu and must find the very same
  // object, not one with an equal caption.
  EXPECT_EQ(TVistarReportInfoManager::FindMenuItem(FMenu, FD1), &d1);
}

TEST_F(ReportMenusTest, TheVisibilityPassHidesSeparatorsAndEmptyMenus) {
  FManager.SetMainMenuVisibilities(FMenu, Everything());
  // Both separators are gone from the visible list although the group between them is shown in
  // full.
  EXPECT_THAT(Tree(FMenu, true), ElementsAre("&File", "F&orces", "  F", "  Settings", "&Deformations", "  A", "  D1",
                                             "  D2", "  Total displacements", "    T1", "    T2", "  B", "&Window"));
  TMenuVisibiltyData data = Everything();
  data.OutputTypes = {};  // hides the items, and with them the category menus
  // "&Deformations" disappears because nothing beneath it is left to show, while "F&orces", a menu
  // of the window with its own "Settings", stays.
  FManager.SetMainMenuVisibilities(FMenu, data);
  EXPECT_THAT(Tree(FMenu, true), ElementsAre("&File", "F&orces", "  Settings", "&Window"));
}

TEST_F(ReportMenusTest, HiddenEntriesCatchNoKeysAndHideMenuDisablesUntilARebuild) {
  // Item 0 is A, the first one the fixture added. Changes made through this reference act on the
  // catalogue itself and so on later builds and passes.
  TReportInformation& a = *FManager.ReportInformationList().Items(0);
  a.FShortcut = 16433;
  // The shortcut was set after the fixture had built the menu, so a rebuild is needed to bring it
  // to the entry.
  FManager.UpdateMainMenu(FMenu, nullptr);
  test::TFakeMenu* entry = FMenu.Find("&Deformations")->Find("A");
  EXPECT_EQ(entry->ShortCut(), 16433);
  // An empty set admits no call type at all, so the next pass hides the entry. Its shortcut then
  // drops to 0, and the pass that shows it again restores 16433 from the item.
  a.FCallTypeSet = {};
  FManager.SetMainMenuVisibilities(FMenu, Everything());
  EXPECT_FALSE(entry->Visible());
  EXPECT_EQ(entry->ShortCut(), 0);
  a.FCallTypeSet = TCallTypeSet::All();
  // HideMenu clears Enabled, a state apart from Visible. The following pass makes the entry
  // visible and gives back its shortcut but leaves it disabled.
  FManager.HideMenu(FMenu, &a);
  EXPECT_FALSE(entry->Enabled());
  FManager.SetMainMenuVisibilities(FMenu, Everything());
  EXPECT_TRUE(entry->Visible());
  EXPECT_EQ(entry->ShortCut(), 16433);
  EXPECT_FALSE(entry->Enabled());
}

TEST(ReportMenusHelpersTest, FixedEntriesCaptionsAndLocatorOrder) {
  test::TFakeMenu menu;
  EXPECT_EQ(InsertBeforeFixedItemsIndex(menu), 0);
  menu.AddOwn("Fixed", kFixedMenuEntryHelpContext);
  EXPECT_EQ(InsertBeforeFixedItemsIndex(menu), 0);
  EXPECT_EQ(CountNonFixedItems(&menu), 0);
  EXPECT_EQ(GetLastNonFixedItem(&menu), nullptr);
  menu.AddOwn("Own");
  menu.AddOwn("Fixed 2", kFixedMenuEntryHelpContext);
  // The insertion point lies right behind the last entry that is not fixed. For "Fixed", "Own",
  // "Fixed 2" that is 2; the fixed entry at the front does not pull it forward.
  EXPECT_EQ(InsertBeforeFixedItemsIndex(menu), 2);
  EXPECT_EQ(GetLastNonFixedItem(&menu)->Caption(), "Own");
  // A null menu is accepted and counts as having no entries.
  EXPECT_EQ(CountNonFixedItems(nullptr), 0);

  EXPECT_TRUE(MenuCaptionsMatch("F&orces", "Forces"));
  // Ampersands are dropped wherever and however often they occur, and case is ignored, so both
  // captions reduce to the same word. The whole text has to match: "Force" is not enough for
  // "Forces".
  EXPECT_TRUE(MenuCaptionsMatch("&&MESH", "&mesh"));
  EXPECT_FALSE(MenuCaptionsMatch("Forces", "Force"));

  TReportLocator root, a, b, c;
  a.SetParent(&root);
  b.SetParent(&root);
  root.SetLevel(0);
  a.SetLevel(1);
  b.SetLevel(1);
  c.SetLevel(1);
  a.SortOrder = 2;
  b.SortOrder = 2 + 1e-11;  // equal within 1e-10: the order of making decides
  a.CreationIndex = 1;
  b.CreationIndex = 2;
  // A lower level sorts first, so the root precedes its child. The pair a and b is compared both
  // ways round to see that the tie-break gives opposite signs, as a sort requires.
  EXPECT_LT(CompareReportLocators(root, a), 0);
  EXPECT_LT(CompareReportLocators(a, b), 0);
  EXPECT_GT(CompareReportLocators(b, a), 0);
  EXPECT_LT(CompareReportLocators(c, a), 0);  // a parentless node sorts first among its level
  // A new parent takes the node; the old one lets it go; levels renumber the subtree.
  c.SetParent(&a);
  c.SetParent(&b);
  EXPECT_TRUE(a.Children.empty());
  EXPECT_THAT(b.Children, ElementsAre(&c));
  // The new level runs down the tree: root 5, b 6 and c 7. That c gets 7 also shows that it now
  // hangs under b.
  root.SetLevel(5);
  EXPECT_EQ(c.Level(), 7);
}

// The visibility rule item by item: one condition broken at a time.
class ReportVisibilityTest : public ::testing::Test {
protected:
  // FItem depends on a single contour type, FTable on one besides the coordinates, and the last
  // two items have none but sit in categories that bring a visibility rule of their own. FLoad
  // lies one category deeper, in "Point loads" within "Loads".
  ReportVisibilityTest() {
    TReportCatalogueBuilder b(FManager);
    b.AddReportCategory("Results", "Results", "&Results", 0, 0, true, true);
    FItem = b.AddReportInformation(std::vector<TContourType>{ctUtot}, 1, Offered(1, "Item", 1));
    FTable =
        b.AddReportInformation(std::vector<TContourType>{ctX, ctY, ctZ, ctSigxxE}, 1, Offered(2, "Table", 2, otTable));
    b.AddReportCategory("InitialConditions", "Initial conditions", "Initial", 1, 3, false, true);
    FInitial = b.AddReportInformation({}, 2, Offered(3, "Initial", 1));
    b.AddReportCategory("Loads", "Loads", "Loads", 1, 4, false, true);
    b.AddReportCategory("PointLoads", "Point loads", "Point loads", 2, 0, false, true);
    FLoad = b.AddReportInformation({}, 3, Offered(4, "Load", 1));
    FManager.UpdateMainMenu(FMenu, nullptr);
  }
  // Every call runs the pass over the whole menu with the given data, so the answer does not
  // depend on earlier calls. The item must have an entry in the menu, since the result of the
  // lookup is dereferenced.
  bool Shown(const TReportInformation* AItem, const TMenuVisibiltyData& AData) {
    FManager.SetMainMenuVisibilities(FMenu, AData);
    return TVistarReportInfoManager::FindMenuItem(FMenu, AItem)->Visible();
  }
  // This is the same object as FItem, but open to change, so a test can narrow the item without
  // building the menu again.
  TReportInformation& Item() { return *FManager.ReportInformationList().Items(0); }

  test::TFakeMenu FMenu;
  TVistarReportInfoManager FManager;
  const TReportInformation *FItem = nullptr, *FTable = nullptr, *FInitial = nullptr, *FLoad = nullptr;
};

TEST_F(ReportVisibilityTest, EachConditionHidesTheItem) {
  // The starting state has to show the item, otherwise every expectation below would pass without
  // proving anything. Hence an assertion that ends the test.
  ASSERT_TRUE(Shown(FItem, Everything()));
  TReportInformation original;
  // All cases share one item. This copy brings it back after each round, so a set narrowed in one
  // case cannot hide the item in the next.
  original.Assign(Item());
  const struct {
    const char* Name;
    // A change may touch either side, the item or the data, since most conditions compare the two.
    // The cast value 14 fails even though the item offers TCallTypeSet::All().
    std::function<void(TReportInformation&, TMenuVisibiltyData&)> Change;
  } cases[] = {
      {"structure types of a step result", [](auto& I, auto& D) { D.StructureTypeSet = {TStructureType::fsBeam}; }},
      {"call type", [](auto& I, auto& D) { I.FCallTypeSet = {TCallType::cltGeneratedMesh}; }},
      {"call type beyond the set", [](auto& I, auto& D) { D.CallType = static_cast<TCallType>(14); }},
      {"project type", [](auto& I, auto& D) { I.FProjectTypeSet = {TProjectType::ptQuelto2DX}; }},
      {"material points",
       [](auto& I, auto& D) {
         D.IsMPM = true;
         I.FIsAvailableForMPM = false;
       }},
      {"project mode", [](auto& I, auto& D) { I.FProjectModeSet = {TProjectMode::pmDevelopment}; }},
      {"output types", [](auto& I, auto& D) { D.OutputTypes = {otTable}; }},
      {"axisymmetry", [](auto& I, auto& D) { I.FIsAxissymetricDependent = true; }},
      {"cross section", [](auto& I, auto& D) { I.FCrossSectionModeSet = {TCrossSectionType::cstVertical}; }},
      {"calculation kind", [](auto& I, auto& D) { I.FTestableCalculationTypeSet.Exclude(D.TestableCalculationType); }},
      {"soil models of a soil item", [](auto& I, auto& D) { I.FSoilModelSet = {TSoilModelType::smConcrete}; }},
      {"results absent", [](auto& I, auto& D) { D.IsContourTypePresent = [](TContourType A) { return A != ctUtot; }; }},
  };
  for (const auto& c : cases) {
    TMenuVisibiltyData data = Everything();
    c.Change(Item(), data);
    EXPECT_FALSE(Shown(FItem, data)) << c.Name;
    Item().Assign(original);
  }
  // Without step dependence the view's structure types do not matter; without soil, the soil models do not.
  TMenuVisibiltyData data = Everything();
  data.StructureTypeSet = {TStructureType::fsBeam};
  // The mismatch of beam against soil, which hid the item in the first case above, is ignored once
  // step dependence is off.
  Item().FIsStepDependent = false;
  EXPECT_TRUE(Shown(FItem, data));
  data = Everything();
  data.SoilModelTypes = {};
  // This relies on step dependence still being off from above: the fresh data lists only fsNone
  // and fsSoil, which would otherwise hide a beam item. The empty list of soil models then has no
  // effect, as the item no longer concerns soil.
  Item().FStructureTypeSet = {TStructureType::fsBeam};
  EXPECT_TRUE(Shown(FItem, data));
}

TEST_F(ReportVisibilityTest, TablesNeedAContourTypeBesidesTheCoordinates) {
  TMenuVisibiltyData data = Everything();
  // The table lists ctX, ctY, ctZ and ctSigxxE. With just the three coordinates present it would
  // have no result to show, so it is hidden; ctSigxxE alone is enough, even without the
  // coordinates.
  data.IsContourTypePresent = [](TContourType A) { return A == ctX || A == ctY || A == ctZ; };
  EXPECT_FALSE(Shown(FTable, data));
  data.IsContourTypePresent = [](TContourType A) { return A == ctSigxxE; };
  EXPECT_TRUE(Shown(FTable, data));
  // The helper answers the negative question, so true means that the table has nothing to show.
  EXPECT_TRUE(HasNoPresentContourType(*FTable, [](TContourType) { return false; }));
}

TEST_F(ReportVisibilityTest, InitialConditionsShowInPhaseZeroAndLoadsNever) {
  TMenuVisibiltyData data = Everything();
  EXPECT_TRUE(Shown(FInitial, data));
  // Everything() leaves the phase number at its default, with which the item shows; 1 is enough to
  // hide it.
  data.CurrentPhaseNr = 1;
  EXPECT_FALSE(Shown(FInitial, data));
  EXPECT_FALSE(Shown(FLoad, Everything()));
  // The category menu follows its content: with its only item hidden, "Loads" goes as well.
  EXPECT_FALSE(FMenu.Find("&Results")->Find("Loads")->Visible());
}

// The state parameters and calculated results: a template entry and a table entry
// in a submenu of their own, and one generated entry per parameter between them.
class ReportParameterMenusTest : public ::testing::Test {
protected:
  ReportParameterMenusTest() {
    using G = TGlobalReportInformation;
    TReportCatalogueBuilder b(FManager);
    b.AddReportCategory("Stresses", "Stresses", "&Stresses", 0, 4, true, true);
    b.AddReportCategory("UserDefinedParameters", "User-defined", "User-defined", 1, 0, false, true);
    // The pass needs to know which items serve as template and table, and these references tell
    // it. Without them there would be nothing to tell these items from ordinary ones.
    FManager.SetGlobalReference(G::StateParameterReportInformation,
                                b.AddReportInformation(std::vector{ctStateParameter}, 2, Offered(222, "State", 9)));
    FManager.SetGlobalReference(
        G::StateParameterTableReportInformation,
        b.AddReportInformation(std::vector{ctX, ctY, ctZ, ctStateParameter}, 2, Offered(223, "Table", 10, otTable)));
    b.AddReportCategory("CalculatedResults", "Calculated results", "Calculated", 1, 9, false, true);
    FManager.SetGlobalReference(G::CalculatedResultsReportInformation,
                                b.AddReportInformation(std::vector{ctCalcParameter}, 2, Offered(527, "Calc", 9)));
    FManager.SetGlobalReference(
        G::CalculatedResultsTableReportInformation,
        b.AddReportInformation(std::vector{ctX, ctY, ctZ, ctCalcParameter}, 2, Offered(528, "Table", 10, otTable)));
    FManager.UpdateMainMenu(FMenu, [this](const TReportInformation* AItem, std::int32_t AIndex) {
      FClicks.push_back(AItem->FID * 100 + AIndex);
    });
  }
  static TMenuVisibiltyData WithParameters(std::int32_t AStateParameters, std::int32_t ACalculated) {
    TMenuVisibiltyData data = Everything();
    data.StateParameterCount = AStateParameters;
    data.GetStateParameterInfo = [](std::int32_t AIndex, TStateParameterRec& AParameter, TQuantityType_DataModel&) {
      AParameter.Name = "e_" + std::to_string(AIndex);
      // The index is kept apart from the position by adding 10, so that a test can tell which of
      // the two ends up in the tag. Calculated results hand over a name but no index.
      AParameter.Index = 10 + AIndex;
    };
    data.CalcParameterCount = ACalculated;
    data.GetcalcParameterInfo = [](std::int32_t AIndex, std::string& AName, std::string&, TQuantityType_DataModel&) {
      AName = "r" + std::to_string(AIndex);
    };
    return data;
  }
  test::TFakeMenu& Submenu(const char* ACaption) { return *FMenu.Find("&Stresses")->Find(ACaption); }

  test::TFakeMenu FMenu;
  TVistarReportInfoManager FManager;
  std::vector<std::int32_t> FClicks;
};

TEST_F(ReportParameterMenusTest, OneEntryPerParameterBeforeTheTableAndTheTemplateHidden) {
  FManager.SetMainMenuVisibilities(FMenu, WithParameters(3, 1));
  FManager.SetMainMenuVisibilities(FMenu, WithParameters(3, 1));  // again: still three, not six
  // The generated entries take their place between template and table, in the order of the
  // parameters.
  test::TFakeMenu& states = Submenu("User-defined");
  EXPECT_THAT(states.Captions(), ElementsAre("State", "e_0", "e_1", "e_2", "Table"));
  EXPECT_THAT(states.Captions(true), ElementsAre("e_0", "e_1", "e_2", "Table"));
  EXPECT_EQ(states.Items(0).Tag(), -1);
  // Position 2 in the menu is parameter 1, whose own index is 10 + 1 = 11. State parameters thus
  // carry their index in the tag, while calculated results carry their position, 0 for the first.
  EXPECT_EQ(states.Items(2).Tag(), 11);
  states.Items(2).Click();
  test::TFakeMenu& calculated = Submenu("Calculated");
  EXPECT_THAT(calculated.Captions(true), ElementsAre("r0", "Table"));
  EXPECT_EQ(calculated.Items(1).Tag(), 0);
  calculated.Items(1).Click();
  // A generated entry runs the handler with its template's item: 222 * 100 + 11 = 22211 and 527 *
  // 100 + 0 = 52700.
  EXPECT_THAT(FClicks, ElementsAre(22211, 52700));

  // With no parameters the generated entries are removed, not just hidden. Template and table
  // remain in the menu but are not shown, which leaves "&Stresses" without visible content and
  // hides it too.
  FManager.SetMainMenuVisibilities(FMenu, WithParameters(0, 0));
  EXPECT_THAT(states.Captions(), ElementsAre("State", "Table"));
  EXPECT_FALSE(FMenu.Find("&Stresses")->Visible());
}

TEST_F(ReportParameterMenusTest, TheToggleToShowEverythingLeavesTheMenusAsBuilt) {
  test::ScopedToggles toggles;
  toggles.CreateToggleFile("3DMPM_VIEW_ALL_MENU_ITEMS");
  TMenuVisibiltyData data = WithParameters(3, 1);
  // An empty set of output types would normally hide every item, so entries that still show do so
  // because of the toggle.
  data.OutputTypes = {};
  FManager.SetMainMenuVisibilities(FMenu, data);
  EXPECT_THAT(Submenu("User-defined").Captions(true), ElementsAre("State", "Table"));
  // The tag is still 0 and not the -1 that a normal pass gives the template, and no entries were
  // generated for the three parameters: the pass left this submenu alone.
  EXPECT_EQ(Submenu("User-defined").Items(0).Tag(), 0);
}

}  // namespace report_menus_test
}  // namespace qvx
