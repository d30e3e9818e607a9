/*
 * Checks the rules that show, hide, enable and rename the entries of a view's main and popup
 * menus, with in-memory menus in place of widgets. A fixture fills the menus from the design
 * tables, a context describes the project, call type and display, and the adjusting methods change
 * the entries, which are then read back by caption. The methods act on the same entries one after
 * another, so a later step can overrule an earlier one, and most tests build a new fixture for
 * each case. Further tests cover the numbering flags, the splitting of drawn polylines and the
 * curve entries offered for a node.
 */
#include "ui/views/ViewMenus.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>

#include "runtime/Exceptions.h"
#include "model/Nodes.h"
#include "model/datamodel/DataModelInit.h"
#include "model/datamodel/MshGeometry.h"
#include "tests/support/FakeMenu.h"
#include "tests/support/ModelFixtures.h"

namespace qvx {
namespace view_menus_test {

using test::TFakeMenu;

// A view's main and popup menus in memory, as the design has them.
template <class TMenus>
struct MenusOfAView {
  TFakeMenu Main;
  TFakeMenu Popup;
  // Records renames instead of carrying them out, keyed by the design caption. Entries therefore
  // keep their old captions and can still be found by them after a rename.
  std::map<std::string, std::pair<std::string, std::int32_t>> Renamed;
  // Receives both menus while they are still empty; the constructor body fills them afterwards.
  // The callback holds this fixture's address, so a fixture must stay where it was built.
  TMenus Menus{Main, Popup, [this](TMenuEntry& AEntry, const std::string& ACaption, std::int32_t AImage) {
                 Renamed[AEntry.Caption()] = {ACaption, AImage};
               }};

  MenusOfAView() {
    // Remembers the latest top-level menu while walking the design, which lists each menu before
    // its items. The design has to begin with a level 0 item, or the first item would have no
    // parent to go to.
    TFakeMenu* menu = nullptr;
    for (const TViewMenuDesignItem& item : ViewMainMenuDesign()) {
      TFakeMenu& entry = item.Level == 0 ? Main.AddOwn(std::string(item.Caption))
                                         : menu->AddOwn(std::string(item.Caption), item.Fixed ? 1000 : 0);
      if (item.Level == 0) menu = &entry;
      // The starting state comes from the design, so a check on an entry that no rule touched sees
      // the design's own setting.
      entry.SetVisible(!item.Hidden);
      entry.SetEnabled(!item.Disabled);
    }
    for (const TViewMenuDesignItem& item : ViewPopupMenuDesign()) Popup.AddOwn(std::string(item.Caption));
  }
  // The result of Find is used without a check, so the caption must exist in the main menu, with
  // its ampersand in the right place.
  bool Visible(std::string_view ACaption) const { return Menus.Find(ACaption)->Visible(); }
  bool Enabled(std::string_view ACaption) const { return Menus.Find(ACaption)->Enabled(); }
};
using ViewMenusFixture = MenusOfAView<TViewMenus>;
using StructuresMenusFixture = MenusOfAView<TStructuresViewMenus>;
using ModelMenusFixture = MenusOfAView<TModelViewMenus>;

// The rules look entries up by caption text, so renaming one in the design would detach it from
// its rule. This list catches that, and a failure prints the missing caption.
TEST(ViewMenus, DesignNamesEveryItemTheRulesTouchAndMergesViewApart) {
  ViewMenusFixture f;
  for (std::string_view caption : std::initializer_list<std::string_view>{"S&cale...",
                                                                          "Scan li&ne",
                                                                          "Save view",
                                                                          "Show saved views...",
                                                                          "&Forces view",
                                                                          kSoilStructureForcesItem,
                                                                          "Connection axes",
                                                                          "&Fixities",
                                                                          "&Viewpoint...",
                                                                          "&Vertical cross section",
                                                                          "Filter",
                                                                          "M&odel contour",
                                                                          "&Select points for curves",
                                                                          "C&urves manager...",
                                                                          "&Stresses",
                                                                          "Node-to-node anchors",
                                                                          "Fixed-end anchors",
                                                                          "Drains",
                                                                          "Wells",
                                                                          "Added mass",
                                                                          "Legend settings...",
                                                                          "T&itle",
                                                                          "&Legend",
                                                                          "&Deformations",
                                                                          "In&put points",
                                                                          "R&ulers",
                                                                          "Cluster/su&bcluster numbers",
                                                                          "C&hain numbers",
                                                                          "Group numbering",
                                                                          "Frames",
                                                                          "Interaction diagram...",
                                                                          "Horizontal cross section",
                                                                          "Free cross section",
                                                                          "Line cross section",
                                                                          "Frost line",
                                                                          "&Remove annotations",
                                                                          "Element sides",
                                                                          "&Copy...",
                                                                          "&Reset view",
                                                                          "&Table",
                                                                          "Cross section curves",
                                                                          "Hide items without strength reduction"})
    EXPECT_NE(f.Menus.Find(caption), nullptr) << caption;
  for (const TViewMenuDesignItem& item : ViewMainMenuDesign()) {
    if (item.Level == 0) {
      // Only the "&View" menu carries group index 2; every other top-level menu has 3.
      EXPECT_EQ(item.GroupIndex, item.Caption == "&View" ? 2 : 3) << item.Caption;
    }
  }
  EXPECT_NE(f.Menus.FindPopup("Structures"), nullptr);
  EXPECT_EQ(f.Menus.Find("Structures"), nullptr);  // the popup's items are the popup's
}

// Each row checks one caption after one call type. Hidden and disabled are separate: "S&cale..."
// stays visible but disabled for a generated mesh, whereas "&Fixities" goes away altogether in 3D
// and stays usable in 2D.
TEST(ViewMenus, CallTypesHideTheirItems) {
  using enum TCallType;
  const struct {
    TCallType CallType;
    bool Is3D;
    std::string_view Caption;
    bool Visible;
    bool Enabled;
  } cases[] = {
      {cltGeneratedMesh, true, "&Fixities", false, false},
      {cltGeneratedMesh, true, "S&cale...", true, false},
      {cltGeneratedMesh, true, "&Viewpoint...", true, true},
      {cltGeneratedMesh, false, "&Viewpoint...", false, false},
      {cltGeneratedMesh, false, "&Fixities", true, true},
      {cltGeneratedMeshUnnamed, true, "&Stresses", false, false},
      {cltPreview, true, "S&cale...", true, false},
      {cltWaterPreview, true, "C&urves manager...", false, false},
      {cltWaterPreview, true, "&Stresses", true, true},
      {cltMeshPointSelection, true, "T&itle", false, false},
      {cltMeshPointSelection, true, "&Deformations", false, false},
      {cltMeshPointSelection, false, "&Fixities", true, true},
      {cltCalculationResults, true, "Show saved views...", true, true},
      {cltCalculationResults, true, "Save view", false, false},
      {cltPreviewIntermediateResults, true, "Show saved views...", false, false},
      // The input program's request code opens results as 5 does.
      {cltProjectFile, true, "Show saved views...", true, true},
      {cltCurveResults, true, "Save view", true, true},
  };
  for (const auto& c : cases) {
    // A new fixture per row keeps the changes of one call type out of the next.
    ViewMenusFixture f;
    TViewMenuContext context;
    context.CallType = c.CallType;
    context.ProjectType = c.Is3D ? TProjectType::ptQuelto3DComplete : TProjectType::ptQuelto2DX;
    f.Menus.AdjustMenuForCallType(context);
    EXPECT_EQ(f.Visible(c.Caption), c.Visible) << static_cast<int>(c.CallType) << " " << c.Caption;
    EXPECT_EQ(f.Enabled(c.Caption), c.Enabled) << static_cast<int>(c.CallType) << " " << c.Caption;
  }
  // Call types without menu rules raise and do not leave the menus half fitted without notice.
  for (TCallType bad : {cltUndefined, cltSurface, cltGeneratedMeshZIR2D}) {
    ViewMenusFixture f;
    TViewMenuContext context;
    context.CallType = bad;
    EXPECT_THROW(f.Menus.AdjustMenuForCallType(context), Exception);
  }
}

TEST(ViewMenus, ProjectTypesFitTheMenusToTheDimension) {
  // 2D: the forces view follows the analysis type, rulers and frost line are offered.
  for (bool axisymmetric : {false, true}) {
    ViewMenusFixture f;
    TViewMenuContext context;
    context.ProjectType = TProjectType::ptQuelto2DVanilla;
    context.Axisymmetric = axisymmetric;
    f.Menus.AdjustMenuForProjectType(context);
    EXPECT_TRUE(f.Visible("&Forces view"));
    // An axisymmetric 2D model keeps the forces view in the menu but disables it; a 2D model that
    // is not axisymmetric can use it.
    EXPECT_EQ(f.Enabled("&Forces view"), !axisymmetric);
    EXPECT_TRUE(f.Menus.IsOn("R&ulers"));
    EXPECT_TRUE(f.Menus.IsOn("Frost line"));
    EXPECT_FALSE(f.Visible("Filter"));
    EXPECT_FALSE(f.Visible(kSoilStructureForcesItem));
    // The structural forces entry gets its own caption and image 41 in 2D; for 3D the image is 42.
    EXPECT_EQ(f.Renamed[std::string(kSoilStructureForcesItem)],
              std::make_pair(std::string("Structural forces in volume plates"), 41));
  }
  // 3D: frames only with frames in the model, the interaction diagram with its toggle.
  for (bool frames : {false, true}) {
    ViewMenusFixture f;
    // No project type is set here, and the 3D results below show that a default context counts as
    // a 3D project.
    TViewMenuContext context;
    context.HasFrames = frames;
    context.InteractionDiagram = frames;
    f.Menus.AdjustMenuForProjectType(context);
    EXPECT_EQ(f.Menus.IsOn("Frames"), frames);
    EXPECT_EQ(f.Menus.IsOn("Interaction diagram..."), frames);
    EXPECT_FALSE(f.Visible("R&ulers"));
    EXPECT_FALSE(f.Visible("&Forces view"));
    EXPECT_FALSE(f.Visible("&Remove annotations"));
    EXPECT_TRUE(f.Visible("Filter"));
    EXPECT_EQ(f.Renamed[std::string(kSoilStructureForcesItem)].second, 42);
  }
  // 12 is a 2D type and 11 a 3D one; others raise.
  ViewMenusFixture f;
  TViewMenuContext context;
  context.ProjectType = TProjectType::ptQuelto2D2010OrNewer;
  EXPECT_NO_THROW(f.Menus.AdjustMenuForProjectType(context));
  context.ProjectType = TProjectType::ptQuelto3DCompleteOld;
  EXPECT_NO_THROW(f.Menus.AdjustMenuForProjectType(context));
  // This type raises although it is named as a 2D one: the rules accept particular project types,
  // not a family of names.
  context.ProjectType = TProjectType::ptQuelto2DFlow;
  EXPECT_THROW(f.Menus.AdjustMenuForProjectType(context), Exception);
}

TEST(ViewMenus, EveryStepRunsTheViewsOwnRulesFirst) {
  ViewMenusFixture f;
  // Counts the calls of the view's own rules. The callback refers to local variables, so it must
  // not be used after this test ends.
  int runs = 0;
  // The view shows "&Viewpoint..." again each time; the 2D step hides it after.
  f.Menus.OnAdjustToCurrentView = [&] {
    ++runs;
    f.Menus.SetOn("&Viewpoint...", true);
  };
  TViewMenuContext context;
  context.ProjectType = TProjectType::ptQuelto2DX;
  f.Menus.AdjustMenuForProjectType(context);
  // One project type adjustment consists of two steps, and the callback runs before each of them.
  // A callback must therefore give the same result when it is repeated.
  EXPECT_EQ(runs, 2);
  EXPECT_FALSE(f.Visible("&Viewpoint..."));
}

// One fixture and one context are changed stage by stage, so each stage starts from the entries
// the last one left.
TEST(ViewMenus, ResultMenusFollowThePlotTypeAndTheCalculation) {
  ViewMenusFixture f;
  TViewMenuContext context;
  // The plane distribution does enable the ruler in a full update, as checked below, although the
  // rule for a plot-type switch leaves it out.
  context.PlotType = TPlotType::ptDistributionPlane;
  context.SafetyCalculation = true;
  context.CanDisplayScanLine = true;
  f.Menus.UpdateResultMenus(context);
  EXPECT_TRUE(f.Menus.IntervalRulerEnabled());
  EXPECT_TRUE(f.Menus.IsOn("Hide items without strength reduction"));
  EXPECT_TRUE(f.Enabled("Scan li&ne"));
  // The context has no scale groups yet, so there is nothing to scale; the next stage sets them
  // and the entry becomes enabled.
  EXPECT_FALSE(f.Enabled("S&cale..."));
  EXPECT_FALSE(f.Enabled("&Legend"));
  // After a plot-type switch the plane does not take the ruler; the other distributions do.
  EXPECT_FALSE(IsIntervalRulerPlotType(TPlotType::ptDistributionPlane, true));
  EXPECT_TRUE(IsIntervalRulerPlotType(TPlotType::ptDistributionColor, true));
  EXPECT_FALSE(IsIntervalRulerPlotType(TPlotType::ptShadings, false));

  // The safety calculation is still set in the context, so it is the material-point project that
  // hides the strength reduction entry.
  context.IsMPM = true;
  context.PlotType = TPlotType::ptShadings;
  context.HasScaleGroups = true;
  f.Menus.UpdateResultMenus(context);
  EXPECT_FALSE(f.Menus.IntervalRulerEnabled());
  EXPECT_FALSE(f.Visible("Hide items without strength reduction"));
  EXPECT_TRUE(f.Enabled("S&cale..."));
  // Node selection leaves scan line, scale and ruler as they are.
  context.CallType = TCallType::cltMeshPointSelection;
  context.HasScaleGroups = false;
  context.PlotType = TPlotType::ptDistribution;
  f.Menus.UpdateResultMenus(context);
  EXPECT_TRUE(f.Enabled("S&cale..."));
  EXPECT_FALSE(f.Menus.IntervalRulerEnabled());
}

TEST(ViewMenus, ModelMenusFollowTheDataModelAndTheMainFormButtonsTheMenus) {
  ViewMenusFixture f;
  TViewMenuContext context;
  // Wells and fixed-end anchors are reported as present, while drains and added mass keep their
  // default of absent.
  context.HasWells = true;
  context.HasFixedEndAnchorsOrPointSupports = true;
  f.Menus.AdjustModelMenus(context);
  EXPECT_TRUE(f.Menus.IsOn("Wells"));
  EXPECT_TRUE(f.Menus.IsOn("Fixed-end anchors"));
  // An absent kind stays in the menu but cannot be chosen, so the drains entry is visible and
  // disabled.
  EXPECT_TRUE(f.Visible("Drains"));
  EXPECT_FALSE(f.Enabled("Drains"));
  EXPECT_FALSE(f.Enabled("Added mass"));
  EXPECT_FALSE(f.Visible("Element sides"));
  EXPECT_TRUE(f.Visible("&Copy..."));
  // HasWells is still true; the material-point project hides the entry whatever the model
  // contains.
  context.IsMPM = true;
  f.Menus.AdjustModelMenus(context);
  EXPECT_FALSE(f.Visible("Wells"));

  // The button states are derived from the menu entries and the context, so the menus have to be
  // adjusted before they are asked for.
  TMainFormButtonStates buttons = f.Menus.MainFormButtons(context);
  EXPECT_TRUE(buttons.ZoomReset);
  EXPECT_TRUE(buttons.Table);
  EXPECT_TRUE(buttons.StepPhases);
  EXPECT_FALSE(buttons.CrossSectionCurves);
  // Two separate causes follow: the call type turns off stepping through phases, while the table
  // button goes off because its menu entry was switched off. The states are a returned copy and
  // must be fetched again.
  context.CallType = TCallType::cltPreviewIntermediateResults;
  f.Menus.SetOn("&Table", false);
  buttons = f.Menus.MainFormButtons(context);
  EXPECT_FALSE(buttons.StepPhases);
  EXPECT_FALSE(buttons.Table);
}

TEST(ViewMenus, EmptyMenusHide) {
  ViewMenusFixture f;
  TMenuEntry& develop = *f.Menus.Find("&Develop");
  // Shown first, so that the hidden state checked below is the work of HideEmptyMenu and not the
  // design's.
  develop.SetVisible(true);
  // A menu counts as empty when none of its children is visible; the children themselves still
  // exist.
  for (std::int32_t i = 0; i < develop.Count(); ++i) develop.Items(i).SetVisible(false);
  TViewMenus::HideEmptyMenu(develop);
  EXPECT_FALSE(develop.Visible());
  EXPECT_FALSE(develop.Enabled());
  // One visible child is enough to bring the menu back, both visible and enabled, so the call
  // works in both directions and can be repeated after each change.
  develop.Items(1).SetVisible(true);
  TViewMenus::HideEmptyMenu(develop);
  EXPECT_TRUE(develop.Visible());
  EXPECT_TRUE(develop.Enabled());
}

TEST(ViewMenus, NumberingFlagsAreExclusiveAndFollowTheMaterials) {
  TFlagManagerModel flags(TCallType::cltCalculationResults, true);
  // Clears all numbering flags and flag 3, so that the outcome does not depend on what a new flag
  // model has set.
  for (int flag : kNumberingGeometryFlags) flags.RemoveGeometryFlag(flag);
  flags.RemoveGeometryFlag(3);
  flags.AddGeometryFlag(20);
  // Switching to 23 removes 20, since one numbering at a time may be shown. The same call again
  // finds 23 set and removes it, which leaves no numbering at all.
  SwitchNumbersFlag(flags, 23);
  EXPECT_FALSE(flags.IsGeometryFlagSet(20));
  EXPECT_TRUE(flags.IsGeometryFlagSet(23));
  SwitchNumbersFlag(flags, 23);
  EXPECT_FALSE(flags.IsGeometryFlagSet(23));

  // Flag 26 can be chosen only while flag 3 is on, and flag 82 only while flag 23 is on. Flag 81
  // stays disabled under both of these, and flag 4 shows the usual case of no dependency.
  EXPECT_FALSE(IsFlagItemEnabled(flags, 26));
  flags.AddGeometryFlag(3);
  EXPECT_TRUE(IsFlagItemEnabled(flags, 26));
  EXPECT_FALSE(IsFlagItemEnabled(flags, 81));
  EXPECT_FALSE(IsFlagItemEnabled(flags, 82));
  flags.AddGeometryFlag(23);
  EXPECT_TRUE(IsFlagItemEnabled(flags, 82));
  EXPECT_FALSE(IsFlagItemEnabled(flags, 81));
  EXPECT_TRUE(IsFlagItemEnabled(flags, 4));
}

TEST(ModelViewMenus, FilterExplodeAndScanLineFollowTheModel) {
  // 3D results: the explode items and their separator come; the scan line does not; the filter stays without soil.
  {
    // The block scopes give each situation its own fixture and context. This one uses the default
    // project type, which is treated as 3D.
    ModelMenusFixture f;
    TViewMenuContext context;
    context.HasSoil = false;
    context.CanDisplayScanLine = true;
    // All three steps run on the same menus, so the checks below see their combined effect and not
    // that of a single rule.
    f.Menus.AdjustMenuForProjectType(context);
    f.Menus.AdjustMenuForCallType(context);
    f.Menus.UpdateResultMenus(context);
    EXPECT_TRUE(f.Menus.IsOn("Explode"));
    EXPECT_TRUE(f.Menus.IsOn("Connection axes"));
    TMenuEntry& shrink = *f.Menus.Find("Shrink");
    // The separator has no caption to search for, so it is reached as the neighbour just before
    // "Shrink" in the same parent. Moving "Shrink" in the design moves this check with it.
    EXPECT_TRUE(shrink.Parent()->Items(shrink.Parent()->IndexOf(shrink) - 1).Visible());
    // The display could show a scan line, but in 3D the model view leaves the entry disabled all
    // the same.
    EXPECT_FALSE(f.Enabled("Scan li&ne"));
    EXPECT_TRUE(f.Visible("Filter"));
    // Without soil the filter is disabled, not hidden, unlike in 2D, where it is hidden.
    EXPECT_FALSE(f.Enabled("Filter"));
  }
  // 2D generated mesh: plain element numbers, no chain or cluster/subcluster numbers, no water levels.
  {
    ModelMenusFixture f;
    TViewMenuContext context;
    context.ProjectType = TProjectType::ptQuelto2DX;
    context.CallType = TCallType::cltGeneratedMesh;
    f.Menus.AdjustMenuForProjectType(context);
    f.Menus.AdjustMenuForCallType(context);
    // The lookup uses the design caption. If no rename had taken place, the map would insert an
    // empty pair and the comparison would fail in the normal way.
    EXPECT_EQ(f.Renamed["Element n&umbers"].first, "Element numbers");
    EXPECT_FALSE(f.Visible("C&hain numbers"));
    EXPECT_FALSE(f.Visible("Cluster/su&bcluster numbers"));
    EXPECT_FALSE(f.Visible("P&hreatic level"));
    EXPECT_FALSE(f.Visible("Explode"));
  }
  // 2D results offer the scan line when the display can show one.
  {
    ModelMenusFixture f;
    TViewMenuContext context;
    context.ProjectType = TProjectType::ptQuelto2DX;
    context.CanDisplayScanLine = true;
    // No project or call type step has run before this, so the update alone must enable the scan
    // line from the context.
    f.Menus.UpdateResultMenus(context);
    EXPECT_TRUE(f.Enabled("Scan li&ne"));
  }
}

// Exactly one of the three result menus is on in each row. Interfaces win over plates shown with
// them, discontinuities have their own menu, and beams and plates use the general forces menu.
TEST(StructuresViewMenus, OneStructureResultMenuFitsTheShownKinds) {
  using enum TModelComponentType;
  const struct {
    TModelComponentSet Shown;
    bool Is3D;
    const char* On;
  } cases[] = {
      {{esInterface}, true, "Interface &stresses"},
      {{esPlate, esInterface}, true, "Interface &stresses"},
      {{esDiscontinuity2D}, false, "Discontinuity &stresses"},
      {{esPlate}, true, "F&orces"},
      {{esBeam, esPlate}, false, "F&orces"},
  };
  for (const auto& c : cases) {
    StructuresMenusFixture f;
    TViewMenuContext context;
    context.ProjectType = c.Is3D ? TProjectType::ptQuelto3DComplete : TProjectType::ptQuelto2DX;
    context.ShownComponents = c.Shown;
    f.Menus.AdjustMenuForCallType(context);
    for (const char* menu : {"Interface &stresses", "Discontinuity &stresses", "F&orces"}) {
      // Every row checks all three menus, so a second menu left on is noticed as well as a missing
      // one. The one that is on must be both visible and enabled.
      EXPECT_EQ(f.Visible(menu), std::string_view(menu) == c.On) << c.On << " / " << menu;
      EXPECT_EQ(f.Enabled(menu), std::string_view(menu) == c.On) << c.On << " / " << menu;
    }
  }
  // Before the calculation there are no structure results at all.
  StructuresMenusFixture f;
  TViewMenuContext context;
  context.CallType = TCallType::cltPreview;
  // Interfaces are shown, which would select their stresses menu for results; the preview call
  // type overrides that.
  context.ShownComponents = {esInterface};
  f.Menus.AdjustMenuForCallType(context);
  EXPECT_FALSE(f.Visible("Interface &stresses"));
  EXPECT_FALSE(f.Visible("&Deformations"));
}

// Soil-related entries appear for plates alone in a 3D project. Adding an embedded pile, showing
// cables, or showing the same plates in 2D takes them away.
TEST(StructuresViewMenus, SoilItemsGoWhereTheStructuresStandAlone) {
  using enum TModelComponentType;
  const struct {
    TModelComponentSet Shown;
    bool Is3D;
    bool SoilItems;
  } cases[] = {
      {{esPlate}, true, true},
      {{esPlate, esEmbeddedPile}, true, false},
      {{esCable3D}, true, false},
      {{esPlate}, false, false},
  };
  for (const auto& c : cases) {
    StructuresMenusFixture f;
    TViewMenuContext context;
    context.ProjectType = c.Is3D ? TProjectType::ptQuelto3DComplete : TProjectType::ptQuelto2DX;
    context.ShownComponents = c.Shown;
    f.Menus.AdjustMenuForProjectType(context);
    EXPECT_EQ(f.Visible("&Materials"), c.SoilItems);
    EXPECT_EQ(f.Enabled("&Legend"), c.SoilItems);
    EXPECT_EQ(f.Visible("M&aterial set numbers"), c.SoilItems);
    // These two entries are hidden in every row, including the one that offers the soil items.
    EXPECT_FALSE(f.Visible("P&hreatic level"));
    EXPECT_FALSE(f.Visible("&Distance measurement..."));
  }
  StructuresMenusFixture f;
  f.Menus.HideItemsOfStructuresView();
  EXPECT_FALSE(f.Visible("&Stresses"));
  // "Forces" and "F&orces" are two different entries, so the position of the ampersand is part of
  // the caption. Hiding the one must leave the other alone.
  EXPECT_FALSE(f.Visible("Forces"));
  EXPECT_TRUE(f.Visible("F&orces"));
}

TEST(StructuresViewMenus, DrawnPolylinesSplitAtSeparators) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // A point is a separator if a coordinate is not a number; the two variants carry it in X and in
  // Z, so a check of X alone would miss the second.
  const TQvxPointRec a{0, 0, 0}, b{1, 0, 0}, c{2, 0, 0}, cut{nan, 0, 0}, cutZ{0, 0, nan};
  // Traced through: a and b form the first line, c and a the second, b and c the third, and the
  // separators themselves are dropped. The second point of the last line is c, with X = 2.
  const auto lines = SplitPolylineAtSeparators({a, b, cut, c, a, cutZ, b, c});
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].size(), 2u);
  EXPECT_EQ(lines[1].size(), 2u);
  EXPECT_EQ(lines[2][1].X, 2);
  // Separators at the start, in a row or at the end make no empty line.
  EXPECT_EQ(SplitPolylineAtSeparators({cut, a, b, cut, cut, c, cut}).size(), 2u);
  EXPECT_TRUE(SplitPolylineAtSeparators({cut}).empty());
}

}  // namespace view_menus_test
}  // namespace qvx

// --- Curve entries of the popup over the two tetrahedra with structures ------------------------------

namespace qvx {
namespace view_menus_test {

class CurvesNodeSubItemsTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    // Runs once, ahead of all tests of this class, because the data models built in SetUp rely on
    // this global setup.
    initializeDataModel();
    InitializeGlobalDataModelTexts();
  }
  void SetUp() override {
    // Each test gets a newly built model, owned by the fixture, so changes in one test do not
    // carry over to the next.
    FModel = test::CreateDataModel();
    test::BuildSelectionModel(*FModel);
  }
  // Finds a node by position, so the tests need no fixed node numbers. Positions are numbered from
  // 1, null nodes are skipped, and a distance below 1e-9 counts as a match. Without a match the
  // result is a null node, which the callers check before use.
  TNode NodeAt(const TQvxPointRec& APoint) const {
    const TNodeList& nodes = FModel->Nodes();
    for (std::int32_t i = 1; i <= nodes.Count(); ++i)
      if (const TNode node = nodes.Get(i); node && (node.Coord() - APoint).Length() < 1e-9) return node;
    return {};
  }
  std::unique_ptr<TDataModel> FModel;
};

TEST_F(CurvesNodeSubItemsTest, ANodeOffersOneItemPerStructureThatUsesItAndShownInTheView) {
  const TNode origin = NodeAt({0, 0, 0});
  ASSERT_TRUE(origin);
  // The captions contain the node's number, so the expected texts are built from the node that was
  // found.
  const std::string id = std::to_string(origin.ID());
  std::vector<std::string> captions;
  std::vector<std::pair<std::int32_t, TStructureType>> tags;
  // Captions and tags are gathered in the order offered, since the comparison below also fixes
  // that order: the beam first, then the plates by number.
  for (const TCurvesNodeSubItem& item : CurvesNodeSubItems(*FModel, origin)) {
    captions.push_back(item.Caption);
    tags.emplace_back(item.StructureID, item.StructureType);
  }
  EXPECT_EQ(captions, (std::vector<std::string>{"Node " + id + " of Beam 1", "Node " + id + " of Plate 1",
                                                "Node " + id + " of Plate 2", "Node " + id + " of Plate 3"}));
  // The tag tells which structure was picked without parsing the caption; here it is structure 1
  // of the beam type.
  EXPECT_EQ(tags.front(), std::make_pair(1, TStructureType::fsBeam));
  // A structures view of plates: the beam that is not shown offers nothing.
  EXPECT_EQ(CurvesNodeSubItems(*FModel, origin, {TModelComponentType::esPlate}).size(), 3u);
  // The kinds shown act as a filter on the four items above: three plates or one beam. Leaving the
  // argument out offers all of them.
  EXPECT_EQ(CurvesNodeSubItems(*FModel, origin, {TModelComponentType::esBeam}).size(), 1u);
  // A null node belongs to nothing.
  EXPECT_TRUE(CurvesNodeSubItems(*FModel, TNode()).empty());
  // The anchor's own top node at (0, 0, 2) is the node-to-node anchor's only.
  const TNode top = NodeAt({0, 0, 2});
  ASSERT_TRUE(top);
  const std::vector<TCurvesNodeSubItem> anchor = CurvesNodeSubItems(*FModel, top);
  // Must hold before the first item is read below, hence an assertion that stops the test.
  ASSERT_EQ(anchor.size(), 1u);
  EXPECT_EQ(anchor[0].StructureType, TStructureType::fsNodeToNodeAnchor);
}

}  // namespace view_menus_test
}  // namespace qvx
