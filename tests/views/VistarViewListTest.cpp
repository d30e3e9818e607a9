/*
 * Checks the list that owns the open view windows, and the rules for window captions and the menu
 * outline. Fake windows write what happens to them into a shared log as strings such as "D.Close",
 * so the tests can check both which calls were made and their order. Adding a window hands it over
 * to the list, and a raw pointer kept by a test is good only until that window is closed or
 * removed. The caption and menu tests at the end need no list.
 */
#include "ui/views/VistarViewList.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/HiddenSettings.h"
#include "tests/support/FakeViewWindows.h"
#include "tests/support/ProjectFolderFiles.h"
#include "tests/support/ProjectManagerFixtures.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/ScopedToggles.h"
#include "ui/views/MDIViewRules.h"

namespace qvx {
namespace vistar_view_list_test {

using test::FakeCloseBehaviour;
using test::FakeViewWindow;
using test::ViewWindowLog;

class VistarViewListTest : public ::testing::Test {
protected:
  // Adds a window made by AMake (which may set its kind) and answers it.
  FakeViewWindow* Add(const std::string& AName, const std::function<void(FakeViewWindow&)>& AMake = {}) {
    auto window = std::make_unique<FakeViewWindow>(Log, AName);
    window->InList(&List);
    // The kind and data must be set before AddView, because adding already announces the window's
    // data and may hand it the selector handlers.
    if (AMake) AMake(*window);
    // Taken before the move empties the unique_ptr. The list owns the window from then on, so the
    // pointer dangles once the window is removed.
    FakeViewWindow* raw = window.get();
    EXPECT_TRUE(List.AddView(std::move(window)));
    return raw;
  }

  // Must stay declared before List: members are destroyed in reverse order, and the windows that
  // List frees at the end still write their deletion to the log.
  ViewWindowLog Log;
  TVistarViewList List{nullptr, nullptr};
};

TEST_F(VistarViewListTest, AddingAndRemovingKeepsTheDataListAndAnnouncesItsData) {
  std::vector<std::string> announced;
  auto added = TVistarViewList::TDataEvent::MakeAnonymousHandler(
      [&](TVisualizationData* const& AData) { announced.push_back(AData ? "added" : "added null"); });
  auto removed = TVistarViewList::TDataEvent::MakeAnonymousHandler(
      [&](TVisualizationData* const& AData) { announced.push_back(AData ? "removed" : "removed null"); });
  List.OnAddedVisualizationData().AddHandler(added);
  List.OnRemovedVisualizationData().AddHandler(removed);
  int updates = 0;
  List.SetOnUpdate([&](TProjectManager*) { ++updates; });

  FakeViewWindow* model = Add("Model", [](FakeViewWindow& w) { w.WithData().AsModelView(); });
  FakeViewWindow* chart = Add("Chart");  // a chart window without visualization data
  EXPECT_EQ(List.Count(), 2);
  EXPECT_EQ(updates, 2);
  // The data list holds only windows that have visualization data, so it is shorter than the
  // window list here: two windows, one entry.
  ASSERT_EQ(List.VisualisationDataList().size(), 1u);
  EXPECT_EQ(List.VisualisationDataList()[0], model->GetVisualizationData());
  EXPECT_EQ(announced, (std::vector<std::string>{"added"}));
  EXPECT_EQ(List.GetVisualisationData(1), nullptr);

  // Adding none or a window twice is refused.
  EXPECT_FALSE(List.AddView(nullptr));

  // A window not in the list: false, no event, nothing freed.
  FakeViewWindow stranger(Log, "Stranger");
  // The window is on the stack, so a list that freed what it does not own would delete an object
  // that never came from new.
  EXPECT_FALSE(List.RemoveView(&stranger));
  EXPECT_FALSE(List.RemoveView(nullptr));
  EXPECT_EQ(updates, 2);

  EXPECT_TRUE(List.RemoveView(model));
  EXPECT_EQ(announced, (std::vector<std::string>{"added", "removed"}));
  EXPECT_TRUE(List.VisualisationDataList().empty());
  EXPECT_EQ(List.Count(), 1);
  // The windows behind a removed one move up, so an index is not a lasting handle: the chart goes
  // from 1 to 0.
  EXPECT_EQ(List.GetViews(0), chart);
  EXPECT_EQ(updates, 3);
  // The data goes through the window before the window goes.
  EXPECT_EQ(Log.Events, (std::vector<std::string>{"Model.DataFreed", "Model.Deleted"}));
}

TEST_F(VistarViewListTest, IndexesOutsideTheListGiveNone) {
  Add("A");
  Add("B");
  EXPECT_EQ(List.GetViews(-1), nullptr);
  // With two windows the last index is 1, so the count itself is already outside.
  EXPECT_EQ(List.GetViews(2), nullptr);
  EXPECT_EQ(List.GetVisualisationData(-1), nullptr);
  EXPECT_EQ(List.GetVisualisationData(2), nullptr);
  EXPECT_NE(List.GetViews(1), nullptr);
}

TEST_F(VistarViewListTest, CrossSectionNumbersAreReusedLowestFirst) {
  for (int i = 0; i < 3; ++i) {
    const std::int32_t number = List.ReserveCrossSectionNumber();
    EXPECT_EQ(number, i);
    Add("Section" + std::to_string(i), [number](FakeViewWindow& w) { w.WithData().AsCrossSection(number); });
  }
  Add("Model", [](FakeViewWindow& w) { w.WithData().AsModelView(); });
  // Closing Section1 gives its number back, while 0 and 2 stay in use by the other sections.
  List.Close(List.GetViews(1));
  EXPECT_EQ(List.Count(), 3);
  // The model views drop the plane of the closed section.
  EXPECT_EQ(Log.Count("Model.RemoveCrossSectionPlane"), 1);
  // Peeking reserves nothing, which is why the next call still gets 1. After that 0, 1 and 2 are
  // taken and the following reservation gives 3.
  EXPECT_EQ(List.PeekCrossSectionNumber(), 1);
  EXPECT_EQ(List.ReserveCrossSectionNumber(), 1);
  EXPECT_EQ(List.ReserveCrossSectionNumber(), 3);

  // A separate list with no windows: reserving alone uses up the numbers, and an exhausted list
  // answers -1 instead of raising.
  TVistarViewList full(nullptr, nullptr);
  for (int i = 0; i < TVistarViewList::kCrossSectionNumbers; ++i) full.ReserveCrossSectionNumber();
  EXPECT_EQ(full.ReserveCrossSectionNumber(), -1);
  EXPECT_EQ(full.PeekCrossSectionNumber(), -1);
  full.FreeCrossectionNumber(255);
  full.FreeCrossectionNumber(256);  // outside: ignored
  full.FreeCrossectionNumber(-1);
  // Only 255 was given back. If 256 were wrapped round to 0, the lowest free number would be 0
  // here.
  EXPECT_EQ(full.PeekCrossSectionNumber(), 255);
}

TEST_F(VistarViewListTest, ClosingAllTriesEachWindowOnceAndKeepsThoseThatRefuse) {
  Add("A");
  Add("Printing", [](FakeViewWindow& w) { w.Closing(FakeCloseBehaviour::Refuses); });
  Add("Broken", [](FakeViewWindow& w) { w.Closing(FakeCloseBehaviour::Raises); });
  Add("D");
  // Going from the last to the first means that a removed window does not shift those still to be
  // asked. The exception from Broken must not leave CloseAllViews, or Printing and A would never
  // be asked.
  List.CloseAllViews();
  // The last first; the refusing and the raising window stay, asked once each.
  EXPECT_EQ(Log.Events, (std::vector<std::string>{"D.Close", "D.Deleted", "Broken.Close", "Printing.Close", "A.Close",
                                                  "A.Deleted"}));
  ASSERT_EQ(List.Count(), 2);
  EXPECT_EQ(static_cast<FakeViewWindow*>(List.GetViews(0))->Name(), "Printing");
  EXPECT_EQ(static_cast<FakeViewWindow*>(List.GetViews(1))->Name(), "Broken");
}

TEST_F(VistarViewListTest, TheListFreesItsWindowsLastFirstAndThroughTheInstalledDeleter) {
  std::vector<std::string> deferred;
  {
    TVistarViewList list(nullptr, nullptr);
    list.AddView(std::make_unique<FakeViewWindow>(Log, "A"));
    list.AddView(std::make_unique<FakeViewWindow>(Log, "B"));
    // The deleter takes over the window, so it has to delete it itself. It is set by a free
    // function and not on one list, and it captures a local by reference, so the previous one must
    // be put back before this test ends.
    const TViewWindowDeleter previous = SetViewWindowDeleter([&](TFrmMDIViewBase_Virtual* AWindow) {
      deferred.push_back(static_cast<FakeViewWindow*>(AWindow)->Name());
      delete AWindow;
    });
    list.RemoveView(list.GetViews(0));
    // Restored while B is still in the list: B is freed at the end of the scope by the previous
    // deleter, so only A shows up in deferred.
    SetViewWindowDeleter(previous);
  }
  EXPECT_EQ(deferred, (std::vector<std::string>{"A"}));
  EXPECT_EQ(Log.Events, (std::vector<std::string>{"A.Deleted", "B.Deleted"}));
}

TEST_F(VistarViewListTest, ReInitialisingDoesTheActiveWindowLastAndKeepsItActive) {
  Add("A");
  FakeViewWindow* b = Add("B", [](FakeViewWindow& w) { w.AsVisualizationWindow(); });
  Add("C", [](FakeViewWindow& w) { w.AsVisualizationWindow(); });
  List.ActiveFormChanged(b);
  EXPECT_EQ(List.ActiveView(), b);
  // The other visualization windows let go; the plain window and the active one do not.
  EXPECT_EQ(Log.Events, (std::vector<std::string>{"C.Deactivate"}));
  Log.Events.clear();
  // B is in the middle of the list but comes last because it is active. The others go from the
  // back: C, then A.
  List.ReInitializeViews();
  EXPECT_EQ(Log.Events, (std::vector<std::string>{"C.ReInitialize", "A.ReInitialize", "B.ReInitialize"}));
  EXPECT_EQ(List.ActiveView(), b);
  Log.Events.clear();
  // Here the active window has no special place, so the order is simply back to front.
  List.UnitsChanged(nullptr, nullptr);
  EXPECT_EQ(Log.Events, (std::vector<std::string>{"C.UnitsChanged", "B.UnitsChanged", "A.UnitsChanged"}));

  // A form of no window of this list leaves no active view; removing the active one clears it.
  FakeViewWindow stranger(Log, "Stranger");
  List.ActiveFormChanged(&stranger);
  EXPECT_EQ(List.ActiveView(), nullptr);
  List.ActiveFormChanged(b);
  // The list must forget the window it has just freed, or ActiveView would answer a dangling
  // pointer.
  List.RemoveView(b);
  EXPECT_EQ(List.ActiveView(), nullptr);
}

TEST_F(VistarViewListTest, TheSamplePointGoesToTheActiveVisualizationWindow) {
  FakeViewWindow* plain = Add("A");
  FakeViewWindow* view = Add("B", [](FakeViewWindow& w) { w.AsVisualizationWindow(); });
  Log.Events.clear();
  // Without main form: the list's active view, when it is a visualization window.
  EXPECT_FALSE(List.AddSamplePointToActiveView({1, 2, 3}));
  // An active window is not enough: this one is no visualization window, so the point is refused.
  List.ActiveFormChanged(plain);
  EXPECT_FALSE(List.AddSamplePointToActiveView({1, 2, 3}));
  List.ActiveFormChanged(view);
  Log.Events.clear();
  EXPECT_TRUE(List.AddSamplePointToActiveView({1, 2, 3}));
  EXPECT_EQ(Log.Events, (std::vector<std::string>{"B.Sample 1 2 3"}));
  // With a main form: its active child.
  test::FakeViewListMainForm form;
  // This list stays empty. With a main form the active child decides, even though that window
  // belongs to another list.
  TVistarViewList withForm{nullptr, &form};
  EXPECT_FALSE(withForm.AddSamplePointToActiveView({4, 5, 6}));
  form.Active = view;
  EXPECT_TRUE(withForm.AddSamplePointToActiveView({4, 5, 6}));
  EXPECT_EQ(Log.Events.back(), "B.Sample 4 5 6");
}

TEST_F(VistarViewListTest, SelectorHandlersOnlyWhenBothAreSet) {
  std::vector<std::string> calls;
  List.SetOnUpdateStepsComboBox([&](TObject* S) { calls.push_back(S == &List ? "steps(list)" : "steps(?)"); });
  // Only the steps handler is set so far, so adding a window neither calls it nor passes handlers
  // to the window.
  Add("Silent");
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(Log.Count("Silent.SelectorHandlers"), 0);

  List.SetOnUpdatePlotTypeComboBox([&](TObject* S) { calls.push_back(S == &List ? "plots(list)" : "plots(?)"); });
  TObject* activated = nullptr;
  List.SetOnActiveFormChanged([&](TObject* S) {
    activated = S;
    calls.push_back("active");
  });
  FakeViewWindow* announced = Add("Announced");
  // Once both are set, adding a window refreshes the two selectors with the list as sender and
  // then reports the new window itself as the active form.
  EXPECT_EQ(calls, (std::vector<std::string>{"steps(list)", "plots(list)", "active"}));
  EXPECT_EQ(activated, announced);
  ASSERT_TRUE(announced->OnUpdateStepsComboBox);
  ASSERT_TRUE(announced->OnActiveFormChanged);
  calls.clear();
  // The window's own handler leads back to the one set on the list, so a window can ask for a
  // refresh later on.
  announced->OnUpdatePlotTypeComboBox(&List);
  EXPECT_EQ(calls, (std::vector<std::string>{"plots(list)"}));
}

TEST_F(VistarViewListTest, SoilViewsAndTheDisplayManagerOfANewWindow) {
  test::FakeViewListMainForm mainForm;
  test::ScopedTempFolder folder;
  test::TProjectFolder projectFolder(folder.Folder(), "dam");
  projectFolder.WriteVPI({{0, -1, "Initial", 1, 1}});
  test::TTestProjectManager project(projectFolder.ProjectFile(), TCallType::cltCalculationResults);
  TVistarViewList list(&project, &mainForm);
  // Made-up addresses that are only compared. They point to no object and must never be
  // dereferenced.
  auto* first = reinterpret_cast<TDisplayManager*>(0x10);
  auto* second = reinterpret_cast<TDisplayManager*>(0x20);

  EXPECT_EQ(list.GetActiveDisplayManager(), nullptr);  // no MDI children
  FakeViewWindow chart(Log, "Chart", &project);
  FakeViewWindow model1(Log, "Model1", &project);
  FakeViewWindow model2(Log, "Model2", &project);
  FakeViewWindow orphan(Log, "Orphan");  // a window of no project
  model1.AsModelView().WithDisplayManager(first);
  model2.AsModelView().WithDisplayManager(second);
  orphan.AsVisualizationWindow().WithDisplayManager(first);
  // These windows are children of the main form but are not added to the list, which is still
  // empty: the display manager is looked up among the children. Orphan is behind Model2 but
  // belongs to no project, so it is passed over and the answer is Model2's manager.
  mainForm.Children = {&model1, &model2, &orphan, &chart};
  mainForm.Active = &model1;
  EXPECT_EQ(list.GetActiveDisplayManager(), first);
  // The active child is no visualization window: the highest visualization child of the same mode.
  mainForm.Active = &chart;
  EXPECT_EQ(list.GetActiveDisplayManager(), second);
  mainForm.Children = {&chart, &orphan};
  EXPECT_EQ(list.GetActiveDisplayManager(), nullptr);

  list.OnCopyClick(nullptr);
  EXPECT_EQ(mainForm.Copies, 1);

  auto plain = std::make_unique<FakeViewWindow>(Log, "Plain");
  auto soilA = std::make_unique<FakeViewWindow>(Log, "SoilA");
  auto soilB = std::make_unique<FakeViewWindow>(Log, "SoilB");
  soilA->AsModelView();
  soilB->AsModelView();
  // The plain pointers are taken while the unique_ptrs still own the windows, as AddView empties
  // them below.
  TFrmMDIViewBase_Virtual* a = soilA.get();
  TFrmMDIViewBase_Virtual* b = soilB.get();
  TFrmMDIViewBase_Virtual* p = plain.get();
  EXPECT_EQ(list.FindActiveOrFirstSoilView(), nullptr);
  list.AddView(std::move(plain));
  list.AddView(std::move(soilA));
  list.AddView(std::move(soilB));
  EXPECT_EQ(list.FindActiveOrFirstSoilView(), a);
  list.ActiveFormChanged(b);
  EXPECT_EQ(list.FindActiveOrFirstSoilView(), b);
  // The active window is no model view, so the search falls back to the first model view in list
  // order, which is SoilA and not the SoilB found before.
  list.ActiveFormChanged(p);
  EXPECT_EQ(list.FindActiveOrFirstSoilView(), a);
}

TEST(MDIViewRulesTest, CaptionsPlainTessikAndDatabaseForms) {
  // The marker @s# in a title is written as σ. The flag only adds a prefix, while a database text
  // adds both a prefix and itself as a suffix.
  EXPECT_EQ(ComposeViewCaption("dam", "Total displacements |u| (@s#)", false, ""), "dam - Total displacements |u| (σ)");
  EXPECT_EQ(ComposeViewCaption("dam", "Mesh", true, ""), "TESSIK >>> dam - Mesh");
  EXPECT_EQ(ComposeViewCaption("dam", "Mesh", false, "TEMP DIR, 30-12-2026 01:02:03"),
            "USING NEXTGEN DB, dam - Mesh - TEMP DIR, 30-12-2026 01:02:03");

  test::ScopedTempFolder folder;
  test::ScopedToggles toggles;
  test::TProjectFolder projectFolder(folder.Folder(), "dam");
  projectFolder.WriteVPI({{0, -1, "Initial", 1, 1}});
  // Built before the database file and the setting exist. Both managers read the same project
  // file, yet this one still answers false below, so the order of these steps makes the difference
  // between them.
  test::TTestProjectManager plain(projectFolder.ProjectFile(), TCallType::cltCalculationResults);
  projectFolder.WriteDataFile(".db", "");
  SetHiddenSetting("ENABLE_NDM", true);
  test::TTestProjectManager project(projectFolder.ProjectFile(), TCallType::cltCalculationResults);
  ASSERT_FALSE(plain.IsNDMEnabled());
  ASSERT_TRUE(project.IsNDMEnabled());
  std::string asked;
  // Notes the path it was offered, so the tests below can tell whether it was called and with
  // which of the two locations.
  const TDatabaseLocationDescriber describe = [&](const std::string& AHome, const std::string& ATemp, bool AUseHome) {
    asked = AUseHome ? AHome : ATemp;
    return std::string(AUseHome ? "PROJECT DIR, t" : "TEMP DIR, t");
  };
  EXPECT_EQ(DetermineViewCaption(plain, "Mesh", describe), plain.ProjectName() + " - Mesh");
  // Without NDM the describer is not called at all.
  EXPECT_TRUE(asked.empty());
  // A saved project: the copy in its home folder (an unsaved one names its temporary copy: "TEMP DIR, ...").
  ASSERT_TRUE(project.HasBeenSaved());
  EXPECT_EQ(DetermineViewCaption(project, "Mesh", describe),
            "USING NEXTGEN DB, " + project.ProjectName() + " - Mesh - PROJECT DIR, t");
  // rfind from position 0 finds the text only at the very start, so this checks that the path
  // begins with the home folder.
  EXPECT_EQ(asked.rfind(project.HomeProjectDirectoryName(), 0), 0u);
  EXPECT_NE(asked.find(project.DatabaseFileName()), std::string::npos);
  // Without a describer the caption stays plain.
  EXPECT_EQ(DetermineViewCaption(project, "Mesh", {}), project.ProjectName() + " - Mesh");
}

// The number of plus signs gives the depth, and lines are joined by CR LF with none after the
// last. In File the leading separator goes and the double one becomes one, but the one at the end
// stays.
TEST(MDIViewRulesTest, TheMenuOutlinePutsTheViewsMenusBeforeWindowWithSingleSeparators) {
  const auto item = [](std::string ACaption, std::vector<TMenuOutlineItem> AItems = {}) {
    return TMenuOutlineItem{std::move(ACaption), true, false, std::move(AItems)};
  };
  const TMenuOutlineItem separator{"", true, true, {}};
  TMenuOutlineItem hidden = item("Hidden", {item("Inside")});
  // A hidden item takes its children with it, so neither Hidden nor Inside appears in the outline.
  hidden.Visible = false;
  const std::vector<TMenuOutlineItem> mainMenu{
      item("File", {separator, item("Open"), separator, separator, item("Recent", {item("a.p3d")}), separator}),
      item("Window", {item("Cascade")}),
      item("Help"),
  };
  const std::vector<TMenuOutlineItem> viewMenu{item("Display", {item("Legend"), hidden, separator, item("Title")})};
  EXPECT_EQ(MenuOutline(mainMenu, viewMenu, "Window"),
            "+File\r\n++Open\r\n++-\r\n++Recent\r\n+++a.p3d\r\n++-\r\n"
            "+Display\r\n++Legend\r\n++-\r\n++Title\r\n"
            "+Window\r\n++Cascade\r\n+Help");
  // Without a Window menu the view's lines come last.
  EXPECT_EQ(MenuOutline({item("File")}, viewMenu, "Window"), "+File\r\n+Display\r\n++Legend\r\n++-\r\n++Title");
}

}  // namespace vistar_view_list_test
}  // namespace qvx
