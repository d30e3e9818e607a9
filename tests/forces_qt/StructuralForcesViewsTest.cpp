// The view windows of structural forces in volume piles (3D) and plates (2D)
// on Qt's offscreen platform: their force menus, the items they hide, their
// scales, the force switch, "Clear all", the 2D popup's "Lines" and "&Finish"
// by the active tool, the options dialog and its invalidations, the advanced
// toggle, the curves of the centre lines and the view factory's maker.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "features/curves/Graph.h"
#include "features/curves/paths/CsCurveSteps.h"
#include "features/curves/paths/CsCurvesGraphState.h"
#include "features/curves/paths/TableDataCSCurves.h"
#include "features/forces/qt/ForcesQtInit.h"
#include "features/tables/TabelDataModel.h"
#include "model/GenInfo.h"
#include "features/forces/CenterLinesCsCurves.h"
#include "features/forces/SoilStructureForcesOptions.h"
#include "features/forces/StructuralForcesCenterLine.h"
#include "features/forces/StructuralForcesCrossSection.h"
#include "features/sections/CrossSectionPoints.h"
#include "features/sections/VisualizationDataCrossSection.h"
#include "features/forces/VisualizationDataStructuralForces.h"
#include "features/forces/VisualizationSoilStructureForces.h"
#include "features/forces/qt/FrmSoilStructureForcesOptions.h"
#include "features/forces/qt/FrmVisualizationStructuralForces.h"
#include "features/sections/CenterLine.h"
#include "features/forces/CenterLineHelpers.h"
#include "model/datamodel/EntityModel.h"
#include "objects/QvxObjectManager.h"
#include "core/HiddenSettings.h"
#include "runtime/Exceptions.h"
#include "tests/support/EntityFixtures.h"
#include "visualization/core/StringDrawingUtil.h"
#include "visualization/core/qt/MenuItemCaption.h"
#include "tests/support/FakeRenderers.h"
#include "tests/support/PileFixtures.h"
#include "tests/support/ReportCatalogue.h"
#include "tests/support/ScopedPrompts.h"
#include "tests/support/ScopedToggles.h"
#include "tests/support/StructuralForcesViewFixture.h"
#include "ui/views/DrawingManipulators.h"
#include "ui/views/qt/ManipulatorListBuilder.h"
#include "ui/views/qt/ViewFactoryMakers.h"
#include "visualization/core/CenterLineVisualizationData.h"
#include "visualization/core/CrossSectionCurves.h"
#include "visualization/core/VisualizationBase.h"

namespace qvx {
namespace structural_forces_views_test {

using R = TQvxPointRec;
using enum TContourType;

// What every view here needs beside its model.
using TViewParts = test::TStructuralForcesViewParts;

// A 3D view window over a box with a volume pile. The window owns the view data, and Data is a
// plain pointer to it, valid as long as Window lives. Window is declared last, so it is destroyed
// before the project and the parts it works on.
struct PileWindow : ::testing::Test {
  test::TPileBox Box;
  TViewParts Parts;
  TVisualizationDataStructuralForces3D* Data = nullptr;
  std::unique_ptr<TFrmVisualizationStructuralForces3D> Window;
  PileWindow() {
    Parts.Attach(Box.Project);
    auto data = TVisualizationData::Create<TVisualizationDataStructuralForces3D>(&Box.Project, nullptr, nullptr);
    // The pointer has to be taken before the move below, which leaves the local owner empty.
    Data = data.get();
    Window = std::make_unique<TFrmVisualizationStructuralForces3D>(nullptr, std::move(data), nullptr);
    Window->resize(800, 600);
  }
  // Adds a vertical line from z = 0 to z = 3 at y = 1.55. AX shifts it sideways, so two calls with
  // different values give two separate lines in the view.
  void AddPileLine(double AX = 1.4) {
    Data->CenterLineVisualizationData().AddCenterLine(
        Parts.Line(Box.Project, {R{AX, 1.55, 0}, R{AX, 1.55, 3}}, true, Box.Filter));
  }
};

TEST_F(PileWindow, OffersFiveForcesInOrderAndTheThreeForceScales) {
  ASSERT_NE(Window->ViewKindPicture(), nullptr);
  EXPECT_EQ(Window->ViewKindPicture()->property("ImageIndex").toInt(), 42);
  EXPECT_FALSE(Window->ViewKindPicture()->pixmap().isNull());
  ASSERT_EQ(Window->ForceActions().size(), 5u);
  for (QAction* action : Window->ForceActions()) EXPECT_FALSE(action->text().isEmpty());
  EXPECT_EQ(StructuralForcesMenuTypes(StructuralForces3DList()),
            (std::vector<TContourType>{ctLinearStructureN, ctPlaneStructureQ13, ctPlaneStructureQ23,
                                       ctLinearStructureM2, ctLinearStructureM3}));
  // Each item names its force by the catalogue's plot item and the symbol, drawn with its markup and read as
  // readable text ("M₂").
  EXPECT_NE(MenuItemCaption(*Window->ForceActions()[3]).toStdString().find(ForceContourTypeSymbol(ctLinearStructureM2)),
            std::string::npos);
  // Item 3 is M2, the fourth force in menu order. The caption is searched for the symbol with its
  // markup, but the action's own text for the readable form, so the two checks need different
  // strings.
  EXPECT_NE(Window->ForceActions()[3]->text().toStdString().find(
                FormattedTextToReadableText(ForceContourTypeSymbol(ctLinearStructureM2))),
            std::string::npos);
  using enum TScaleGroup;
  EXPECT_EQ(Window->GetScaleGroups(),
            (std::vector<TScaleGroup>{sgStructuralForcesNormalForce, sgStructuralForcesShearForce,
                                      sgStructuralForcesBendingMoment}));
}

TEST_F(PileWindow, AForceItemSwitchesTheForceAndEvaluatesTheLinesAnew) {
  AddPileLine();
  EXPECT_EQ(Data->GetContourType(), ctLinearStructureN);
  // Item 3 in menu order is M2, so the view must go from its initial normal force to that moment.
  Window->ForceActions()[3]->trigger();
  EXPECT_EQ(Data->GetContourType(), ctLinearStructureM2);
  TStructuralForcesCenterLines& lines = *Window->CenterLines();
  ASSERT_EQ(lines.Count(), 1);
  // The test never asks for a calculation itself, so the line must have been evaluated by the time
  // the menu action returns.
  EXPECT_TRUE(lines.Items(0)->IsCalculated());
  EXPECT_NE(Data->GetForceTitle().find(ForceContourTypeSymbol(ctLinearStructureM2)), std::string::npos);
}

TEST_F(PileWindow, HidesWhatAModelViewOffersAndShowsTheForces) {
  Window->AdjustMenus();
  for (const char* caption : {"&Stresses", "&Deformations", "Create chart", "&Hint box", "&Vertical cross section",
                              "C&urves manager...", "&Distance measurement..."}) {
    // An entry that does not exist counts as hidden, so a null action is skipped here. The entries
    // that must be visible are asserted to exist before they are read.
    if (QAction* action = Window->MenuAction(caption)) {
      EXPECT_FALSE(action->isVisible()) << caption;
    }
  }
  ASSERT_NE(Window->MenuAction("F&orces"), nullptr);
  EXPECT_TRUE(Window->MenuAction("F&orces")->isVisible());
  ASSERT_NE(Window->MenuAction("Local axes"), nullptr);
  EXPECT_TRUE(Window->MenuAction("Local axes")->isVisible());
  // The curves of the centre lines come with the curves' opener only.
  EXPECT_FALSE(Window->MenuAction("Cross section curves")->isVisible());
  // An opener that does nothing is enough, because the menu item is never triggered here.
  // Visibility is worked out in AdjustMenus, so that has to run again after the opener is set.
  SetCsCurvesOpener([](TProjectManager&, TDisplayManager*, std::unique_ptr<TCsCurvesConnectionData>) {});
  Window->AdjustMenus();
  EXPECT_TRUE(Window->MenuAction("Cross section curves")->isVisible());
  // The opener is set through a free function and belongs to no window, so it is cleared again to
  // keep it out of later tests.
  SetCsCurvesOpener({});
}

// The unit of the cross-section curves the view's "Cross section curves" connects to for each force, as their chart's
// value axis, their table's value column and the saved chart read back give it, against the view's own (its
// title's and legend's).
void ExpectCurvesInTheViewsUnits(TFrmVisualizationStructuralForces& AWindow, TVisualizationDataStructuralForces& AData,
                                 TVisualizationProject_Abstract& AProject,
                                 std::initializer_list<TContourType> AForces) {
  // One connection serves all the forces in the list. It is made before the loop, so the force to
  // draw has to be passed to each Draw call.
  const std::unique_ptr<TCsCurvesConnectionData> connection = AWindow.CreateCsCurvesConnection();
  ASSERT_NE(connection, nullptr);
  const TGenInfo& info = *AProject.GetDataModel()->GenInfo();
  for (const TContourType force : AForces) {
    SCOPED_TRACE(ContourTypeIdentifiers()[force]);
    // The force must be switched before the unit is read: DetermineUnitText answers for the view's
    // current force, and that answer is what the chart, table and saved chart are measured
    // against.
    AData.SetContourType(force);
    const std::string unit = AData.DetermineUnitText();
    ASSERT_FALSE(unit.empty());
    // A fresh graph for each force keeps the unit of the previous one from passing as the result
    // of this one.
    TGraph graph(AProject.GetDataModel(), AProject.GetProjectType());
    TCsCurveSteps steps(graph);
    TCsCurveStepsProject project;
    project.Project = &AProject;
    ASSERT_TRUE(steps.Draw(project, AData.DisplayManager(), {1}, connection.get(), force));
    EXPECT_EQ(graph.GetUnit(TAxes::YAxis), unit);
    // The reference cast throws if the graph holds another kind of state, so a wrong chart type
    // ends the test here instead of giving misleading units below.
    auto& state = dynamic_cast<TCsCurveGraphState&>(*graph.SpecificGraphTypeState(TGraphType::gtCrossSectionCurves));
    auto table = TTabelDataModel::Create<TTableDataCSCurves>(&AProject, &state.CrossSectionCurvesData());
    const TColumnList& columns = table->TableManager(0)->ColumnList();
    // The value column is the last one, read at Count() - 1. This check stops the test first if
    // the table has fewer than seven columns.
    ASSERT_GT(columns.Count(), 6);
    // The column is compared with the trimmed form of the unit, whereas the chart axis carries the
    // unit just as the view gives it.
    EXPECT_EQ(columns[columns.Count() - 1]->DataUnit(), TrimColumnUnit(unit));
    pugi::xml_document document;
    pugi::xml_node node = document.append_child("Data");
    state.SaveDataToXML(node);
    // The reloaded state starts from the general project information alone, so its unit can only
    // come from what was written to the XML node above.
    TCsCurveGraphState reloaded(&info);
    reloaded.LoadDataFromXML(node);
    EXPECT_EQ(reloaded.GetUnit(TAxes::YAxis), unit);
  }
}

// A pile's shear forces are forces of its whole section (kN), in the view and in its curves alike; its axial
// force and moments keep their own units.
TEST_F(PileWindow, ItsCurvesGiveEveryForceInTheViewsUnit) {
  AddPileLine();
  ExpectCurvesInTheViewsUnits(*Window, *Data, Box.Project,
                              {ctPlaneStructureQ13, ctPlaneStructureQ23, ctLinearStructureN, ctLinearStructureM2});
}

TEST_F(PileWindow, ClearAllEmptiesTheViewAndDoesNothingWithoutLines) {
  QAction* clear = Window->PopupAction("Clear all");
  ASSERT_NE(clear, nullptr);
  // The first press meets an empty view and must pass without an error. Later the same action,
  // fetched once, has to clear real lines.
  clear->trigger();
  EXPECT_EQ(Window->CenterLines()->Count(), 0);
  AddPileLine(1.3);
  AddPileLine(1.6);
  // Each item is drawn before the second press, so "Clear all" is tried on items that have already
  // been visualized. The two lines, at x = 1.3 and x = 1.6, account for four items in total.
  for (TVisualizationItem* item : Data->Visualization()->VisualizationItems()) item->VisualizeData();
  EXPECT_EQ(Data->Visualization()->VisualizationItems().Count(), 4);
  clear->trigger();
  EXPECT_EQ(Window->CenterLines()->Count(), 0);
  // Clearing the list of lines is not enough: the scene must drop the items that drew them as
  // well.
  EXPECT_EQ(Data->Visualization()->VisualizationItems().Count(), 0);
}

// A manual centre-line tool as the view's list holds it: a polyline of that class name.
class TManualCenterLineTool final : public TManipulatorPolyLine {
public:
  using TManipulatorPolyLine::TManipulatorPolyLine;
  std::string ClassName() const override { return "TManipulatorCenterLine"; }
  // Counts the calls in place of the polyline's own finishing, so a test can tell whether the menu
  // item reached the tool.
  void Finish() override { ++Finishes; }
  std::int32_t GetImageIndex() const override { return 25; }
  std::string GetHintDescription() const override { return {}; }
  // Puts a point straight into the polyline without any mouse input. The object slot stays null,
  // and the same position fills both point fields.
  void AddPoint(R APoint) { MutablePoints().push_back({APoint, nullptr, APoint}); }
  int Finishes = 0;
};

// The automatic centre-line tool as its subsystem makes it: a pan/rotate tool of that class name.
class TAutomaticCenterLineTool final : public TManipulatorPolyLine {
public:
  using TManipulatorPolyLine::TManipulatorPolyLine;
  std::string ClassName() const override { return "TManipulatorAutomaticCenterLine"; }
  void Finish() override {}
  std::int32_t GetImageIndex() const override { return 33; }
  std::string GetHintDescription() const override { return {}; }
};

// The creator is replaced before the window is built and put back at the end, because it is shared
// by every view. The inner block destroys the window and its tools before the old creator returns.
TEST(StructuralForcesViewTools, AViewGetsTheToolsOfItsKindAndStartsWithTheWizardsTool) {
  const TManipulatorCreator previous =
      SetManipulatorCreator(TManipulatorTool::mtAutomaticCenterLine, [](TFrmVisualization& AView) {
        return std::make_unique<TAutomaticCenterLineTool>(AView.GetVisualizationData());
      });
  {
    test::TPileBox box;
    TViewParts parts;
    parts.Attach(box.Project);
    TFrmVisualizationStructuralForces3D window(
        nullptr, TVisualizationData::Create<TVisualizationDataStructuralForces3D>(&box.Project, nullptr, nullptr),
        nullptr);
    EXPECT_EQ(window.ManipulatorSetInputs().Kind, TManipulatorSetKind::mskStructuralForces);
    EXPECT_TRUE(window.ManipulatorSetInputs().Is3DStructuralForcesView);
    TManipulatorList& list = window.ManipulatorList();
    ASSERT_TRUE(list.HasManipulatorType<TAutomaticCenterLineTool>());
    // Having the tool in the list does not make it active; only the call to
    // ActivateInitialManipulator below selects it.
    EXPECT_FALSE(dynamic_cast<TAutomaticCenterLineTool*>(list.ActiveManipulator()));
    window.ActivateInitialManipulator();
    EXPECT_TRUE(dynamic_cast<TAutomaticCenterLineTool*>(list.ActiveManipulator()));
  }
  SetManipulatorCreator(TManipulatorTool::mtAutomaticCenterLine, previous);
}

// "Import centerlines" is a tool of the 3D view only; each press reads the project's store anew (here there is
// none: the user is told each time and no dialog opens) and leaves the view with its default tool.
TEST(StructuralForcesViewTools, TheImportButtonReadsTheStoreOnEachPressAndReturnsToTheDefaultTool) {
  // Start and finish of the forms enclose an inner block, so the windows and fixtures are
  // destroyed before finalizeForcesQt runs.
  initializeForcesQt();
  {
    test::ScopedPrompts prompts;
    test::TStructuralForcesViewFixture piles(test::TStructuralForcesViewFixture::TKind::Piles);
    TFrmVisualizationStructuralForces3D window(nullptr, piles.TakeData<TVisualizationDataStructuralForces3D>(),
                                               nullptr);
    int dialogs = 0;
    // Stands in for the dialog: it counts the call, then answers true as if the user had pressed
    // OK. A count of zero at the end therefore proves that no dialog was requested.
    window.SetImportCenterLinesForm([&](TImportCenterLinesModel&) { return ++dialogs, true; });
    TManipulatorList& list = window.ManipulatorList();
    TManipulatorBase* button = nullptr;
    // The tool is looked up by its hint, not by a fixed position, so the test does not depend on
    // the order of the list.
    for (std::int32_t i = 0; i < list.Count(); ++i)
      if (list.GetManipulator(i)->GetHintDescription() == "Import centerlines") button = list.GetManipulator(i);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetImageIndex(), 32);
    for (int press = 1; press <= 2; ++press) {
      // Making the button active is the press. Tool 0 is active again right afterwards, so the
      // second round is a real change of tool and not a repeat of the current one.
      list.SetActiveManipulator(button);
      EXPECT_EQ(list.ActiveManipulator(), list.GetManipulator(0)) << press;
      // The prompts add up over the loop, one after the first press and two after the second. This
      // has to be an assertion, because the next line reads the last request and needs one to
      // exist.
      ASSERT_EQ(prompts.Service().Requests().size(), static_cast<std::size_t>(press));
      EXPECT_EQ(prompts.Service().Requests().back().Text, "No centerlines could be found for the current project.");
    }
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(window.CenterLines()->Count(), 0);

    // The plates view has the manual tools instead.
    test::TStructuralForcesViewFixture plates(test::TStructuralForcesViewFixture::TKind::Plates);
    TFrmVisualizationSoilStructureForces wall(nullptr, plates.TakeData<TVisualizationDataStructuralForces2D>(),
                                              nullptr);
    for (std::int32_t i = 0; i < wall.ManipulatorList().Count(); ++i)
      EXPECT_NE(wall.ManipulatorList().GetManipulator(i)->GetHintDescription(), "Import centerlines");
  }
  finalizeForcesQt();
}

// A 2D view window over a wall strip in plane strain. As in the pile fixture, the window owns the
// view data and Data only points to it.
struct WallWindow : ::testing::Test {
  test::TWallStrip Strip{TAnalysisType::atPlaneStrain};
  TViewParts Parts;
  TVisualizationDataStructuralForces2D* Data = nullptr;
  std::unique_ptr<TFrmVisualizationSoilStructureForces> Window;
  WallWindow() {
    Parts.Attach(Strip.Project);
    auto data = TVisualizationData::Create<TVisualizationDataStructuralForces2D>(&Strip.Project, nullptr, nullptr);
    Data = data.get();
    Window = std::make_unique<TFrmVisualizationSoilStructureForces>(nullptr, std::move(data), nullptr);
    Window->resize(800, 600);
  }
  // The subdivision counts are held outside the window, so a value set in one test would last into
  // the next. Both go back to zero, which is also the value the options tests start from.
  ~WallWindow() override {
    SetPrimarySubdivisionCount(0);
    SetSecondarySubdivisionCount(0);
  }
  // Adds a line of length 1 along y at x = 1.5. The flag passed to the helper is false here and
  // true for the pile's line.
  void AddWallLine() {
    Data->CenterLineVisualizationData().AddCenterLine(
        Parts.Line(Strip.Project, {R{1.5, 0, 0}, R{1.5, 1, 0}}, false, Strip.Filter));
  }
  // Every segment of the view's lines: cut and evaluated (false for none).
  bool AllCut() {
    // The flag "all" starts out true and would stay so if there were no segments. "any" rules that
    // case out: with an empty list the result is false, not an accidental success.
    bool any = false, all = true;
    Window->CenterLines()->WalkSegments([&](TStructuralForcesSegment& ASegment) {
      any = true;
      all = all && !ASegment.IsIntersectionInvalid();
    });
    return any && all;
  }
};

TEST_F(WallWindow, OffersThreeForces) {
  ASSERT_NE(Window->ViewKindPicture(), nullptr);
  EXPECT_EQ(Window->ViewKindPicture()->property("ImageIndex").toInt(), 41);
  ASSERT_EQ(Window->ForceActions().size(), 3u);
  EXPECT_EQ(StructuralForcesMenuTypes(StructuralForces2DList()), (std::vector<TContourType>{ct2DNx, ct2DQ, ct2DM}));
  // Item 1 is the shear force, the second of the three in menu order.
  Window->ForceActions()[1]->trigger();
  EXPECT_EQ(Data->GetContourType(), ct2DQ);
}

// An axisymmetric plate's normal force is one per radian, in the view and in its curves alike.
TEST(StructuralForcesViewCurves, AnAxisymmetricPlatesCurvesGiveEveryForceInTheViewsUnit) {
  // The strip is built here because the wall fixture is fixed to plane strain, while this case
  // needs the axisymmetric analysis type.
  test::TWallStrip strip{TAnalysisType::atAxisymmetric};
  TViewParts parts;
  parts.Attach(strip.Project);
  auto owned = TVisualizationData::Create<TVisualizationDataStructuralForces2D>(&strip.Project, nullptr, nullptr);
  // The reference is taken before the move into the window. Moving the owner does not move the
  // object itself, so the reference holds until the window is destroyed.
  TVisualizationDataStructuralForces2D& data = *owned;
  TFrmVisualizationSoilStructureForces window(nullptr, std::move(owned), nullptr);
  data.CenterLineVisualizationData().AddCenterLine(
      parts.Line(strip.Project, {R{1.5, 0, 0}, R{1.5, 1, 0}}, false, strip.Filter));
  ExpectCurvesInTheViewsUnits(window, data, strip.Project, {ct2DNx, ct2DQ, ct2DM});
  // This test runs without the wall fixture and its destructor, so it resets the shared counts
  // itself.
  SetPrimarySubdivisionCount(0);
  SetSecondarySubdivisionCount(0);
}

TEST_F(WallWindow, ThePopupShowsLinesOrFinishByTheActiveTool) {
  // The list takes ownership of the tool, so a plain pointer is kept for adding points and reading
  // the finish count.
  auto owned = std::make_unique<TManualCenterLineTool>(Data);
  TManualCenterLineTool* manual = owned.get();
  TManipulatorList& list = Window->ManipulatorList();
  list.Add(std::move(owned));
  const auto shown = [&](const char* ACaption) { return Window->PopupAction(ACaption)->isVisible(); };
  // Another tool: "Lines" only; "&Finish" refuses it.
  list.SetActiveManipulator(list.GetManipulator(0));
  // Item visibility is refreshed only when the popup is about to open. The test calls that step
  // directly, and must do so again after each change of tool or point count before it looks at the
  // items.
  Window->OnPopupMenuPopup();
  EXPECT_TRUE(shown("Lines"));
  EXPECT_FALSE(shown("&Finish"));
  // The item is hidden at this moment, so its handler is called directly. An active tool of
  // another class ends in a cast error instead of being finished.
  EXPECT_THROW(Window->mnuFinishClick(), EInvalidCast);
  // The manual tool with one point: neither; with two: "&Finish", which finishes it.
  list.SetActiveManipulator(manual);
  manual->AddPoint({1, 0, 0});
  Window->OnPopupMenuPopup();
  EXPECT_FALSE(shown("Lines"));
  EXPECT_FALSE(shown("&Finish"));
  manual->AddPoint({1, 1, 0});
  Window->OnPopupMenuPopup();
  EXPECT_FALSE(shown("Lines"));
  EXPECT_TRUE(shown("&Finish"));
  // Goes through the menu action, not the handler, so the link between the two is tested as well.
  Window->PopupAction("&Finish")->trigger();
  EXPECT_EQ(manual->Finishes, 1);
}

TEST_F(WallWindow, TheOptionsItemNeedsTheAdvancedToggle) {
  test::ScopedToggles toggles;
  Window->AdjustMenus();
  EXPECT_FALSE(Window->MenuAction("Structural forces in volumes options...")->isVisible());
  toggles.CreateToggleFile("VISTAR_STRUCTURAL_FORCES_IN_VOLUMES_SHOW_ADVANCED_OPTIONS");
  // The first AdjustMenus has already read the setting as off. It is reset after the toggle file
  // appears, so that the second AdjustMenus reads it afresh.
  ResetHiddenSetting("VISTAR_STRUCTURAL_FORCES_IN_VOLUMES_SHOW_ADVANCED_OPTIONS");
  Window->AdjustMenus();
  EXPECT_TRUE(Window->MenuAction("Structural forces in volumes options...")->isVisible());
}

TEST_F(WallWindow, OptionsCutTheSegmentsAgainOnlyWhenACountChanges) {
  AddWallLine();
  // Gives the test a known start with every segment cut. Without it, the later checks for segments
  // cut or not cut would prove nothing.
  Window->CenterLines()->CalculateCenterlines();
  ASSERT_TRUE(AllCut());
  TVisualizationSoilStructureForces& scene = *Data->SoilStructureForcesVisualization();
  TSoilStructureForcesOptions options = SoilStructureForcesOptionsOf(scene);
  options.Forces = false;
  options.PrimarySamplePoints = true;
  // Two display flags change but neither count does, so the result is false and the cut segments
  // stay valid. The flags must still arrive in the scene.
  EXPECT_FALSE(ApplySoilStructureForcesOptions(options, scene, Window->CenterLines()));
  EXPECT_TRUE(AllCut());
  EXPECT_FALSE(scene.ShowForces());
  EXPECT_TRUE(scene.ShowPrimarySamplePoints());
  // Only the secondary count: every segment is cut again. Counts stay within 0 to 100.
  options.SecondarySubdivisionCount = 3;
  // The secondary count goes from 0 to 3, so the result is true and the segments lose their
  // intersections. They stay that way until the lines are calculated again, hence the false from
  // AllCut.
  EXPECT_TRUE(ApplySoilStructureForcesOptions(options, scene, Window->CenterLines()));
  EXPECT_FALSE(AllCut());
  EXPECT_EQ(SecondarySubdivisionCount(), 3);
  // The lines' invalidations do not bring the hidden force diagrams back.
  EXPECT_FALSE(scene.ShowForces());
  EXPECT_TRUE(scene.ShowSoilLine());
  options.PrimarySubdivisionCount = -4;
  options.SecondarySubdivisionCount = 1000;
  // No lines are passed, which is allowed: the counts are still stored. Both are brought into
  // range first, so -4 becomes 0 and 1000 becomes the maximum.
  ApplySoilStructureForcesOptions(options, scene, nullptr);
  EXPECT_EQ(PrimarySubdivisionCount(), 0);
  EXPECT_EQ(SecondarySubdivisionCount(), kMaxSubdivisionCount);
}

// Runs AAct on the options dialog once it is shown modally.
void OnOptionsDialog(std::function<void(TFrmSoilStructureForcesOptions&)> AAct) {
  // The action is captured by value because this function returns before the timer fires. Whatever
  // the action itself refers to must outlive the modal run, as the locals of the calling test do.
  QTimer::singleShot(0, [AAct] {
    // The dialog is picked out by type and visibility among the top-level widgets. The loop ends
    // at the first match, because the action may close the dialog.
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* dialog = dynamic_cast<TFrmSoilStructureForcesOptions*>(widget); dialog && dialog->isVisible()) {
        AAct(*dialog);
        return;
      }
  });
}

TEST_F(WallWindow, TheOptionsDialogShowsTheSceneAndCancelChangesNothing) {
  AddWallLine();
  Window->CenterLines()->CalculateCenterlines();
  TVisualizationSoilStructureForces& scene = *Data->SoilStructureForcesVisualization();
  // Shows that the callback really ran. Without it, the expectations inside the lambda could be
  // skipped unnoticed.
  bool seen = false;
  OnOptionsDialog([&](TFrmSoilStructureForcesOptions& ADialog) {
    seen = true;
    EXPECT_EQ(ADialog.windowTitle().toStdString(), "Structural forces in volumes options");
    EXPECT_EQ(ADialog.SoilLineBox()->isChecked(), scene.ShowSoilLine());
    EXPECT_EQ(ADialog.ForcesBox()->isChecked(), scene.ShowForces());
    EXPECT_EQ(ADialog.SecondarySubdivisionEdit()->maximum(), kMaxSubdivisionCount);
    EXPECT_EQ(ADialog.PrimarySubdivisionEdit()->minimum(), 0);
    // One display flag and one count are edited before Cancel, so both kinds of option are shown
    // to be dropped.
    ADialog.ForcesBox()->setChecked(!scene.ShowForces());
    ADialog.SecondarySubdivisionEdit()->setValue(5);
    ADialog.CancelButton()->click();
  });
  // The flag is recorded before the dialog opens, so the check after Cancel compares with the
  // earlier state and not with a fixed value.
  const bool forces = scene.ShowForces();
  Window->mnuSoilStructureForcesOptionsClick();
  EXPECT_TRUE(seen);
  EXPECT_EQ(scene.ShowForces(), forces);
  // The 5 entered in the dialog must not arrive: the count is still 0 and the segments are still
  // cut.
  EXPECT_EQ(SecondarySubdivisionCount(), 0);
  EXPECT_TRUE(AllCut());
  // OK with a new primary count: applied, the segments cut again.
  OnOptionsDialog([&](TFrmSoilStructureForcesOptions& ADialog) {
    ADialog.SoilLineBox()->setChecked(false);
    ADialog.PrimarySubdivisionEdit()->setValue(2);
    ADialog.OKButton()->click();
  });
  // The callback was queued just above, because this call returns only after the dialog closes.
  // The new primary count of 2 makes the segments invalid, while clearing the soil line box
  // reaches the scene.
  Window->mnuSoilStructureForcesOptionsClick();
  EXPECT_FALSE(scene.ShowSoilLine());
  EXPECT_EQ(PrimarySubdivisionCount(), 2);
  EXPECT_FALSE(AllCut());
}

// A window on the forces of a cross section instead of a whole model. The view data is created
// from Source, which is declared before Window and so outlives it.
struct PlateCutWindow : ::testing::Test {
  test::TPileBox Box;
  TViewParts Parts;
  std::unique_ptr<TVisualizationDataCrossSection> Source;
  TVisualizationDataStructuralForcesCrossSection* Data = nullptr;
  std::unique_ptr<TFrmVisualizationStructuralForcesCrossSection> Window;
  PlateCutWindow() {
    Parts.Attach(Box.Project);
    // The section is a vertical cut along x from 0 to 3 at y = 1.55, the same y at which the pile
    // fixture places its lines.
    Source = TVisualizationDataCrossSection::Create(
        &Box.Project, nullptr, 0, TCrossSectionPoints::CreateVerticalCSPoints({0, 1.55, 0}, {3, 1.55, 0}, true));
    auto data = TVisualizationDataStructuralForcesCrossSection::Create(&Box.Project, nullptr, *Source);
    Data = data.get();
    Window = std::make_unique<TFrmVisualizationStructuralForcesCrossSection>(nullptr, std::move(data), nullptr);
    Window->resize(800, 600);
  }
};

TEST_F(PlateCutWindow, OffersEveryPlateForceSwitchesThemAndShowsTheForcesMenu) {
  ASSERT_NE(Window->ViewKindPicture(), nullptr);
  EXPECT_EQ(Window->ViewKindPicture()->property("ImageIndex").toInt(), 41) << "the plates' picture, not the cut's";
  ASSERT_EQ(Window->ForceActions().size(), 8u);
  EXPECT_EQ(Window->GetScaleGroups().size(), 3u);
  EXPECT_EQ(&Window->GetStructuralForcesData(), Data);
  // Item 6, the seventh of the eight plate forces, is M22. The first title line must then carry
  // that force's symbol.
  Window->ForceActions()[6]->trigger();
  EXPECT_EQ(Data->GetContourType(), TContourType::ctPlaneStructureM22);
  EXPECT_NE(Data->DetermineTitleText()[0].find(ForceContourTypeSymbol(TContourType::ctPlaneStructureM22)),
            std::string::npos);
  Window->AdjustMenus();
  EXPECT_TRUE(Window->MenuAction("F&orces")->isVisible());
  EXPECT_TRUE(Window->MenuAction("Local axes")->isVisible());
  EXPECT_FALSE(Window->MenuAction("Cross section &points")->isVisible());
  ASSERT_NE(Window->PopupAction("Clear all"), nullptr);
  // No line was added, so this covers the empty case for the section view: the action must run
  // quietly and leave the count at zero.
  Window->PopupAction("Clear all")->trigger();
  EXPECT_EQ(Window->CenterLines()->Count(), 0);
}

// The maker is an empty function outside the start and finish of the forms, and its conversion to
// bool tells the two states apart. The test leaves the forms finished, as it found them.
TEST(StructuralForcesViewFactory, TheMakerIsInstalledWhileTheFormsAreStarted) {
  initializeForcesQt();
  EXPECT_TRUE(static_cast<bool>(ViewFactoryMakers().SoilStructureForces));
  finalizeForcesQt();
  EXPECT_FALSE(static_cast<bool>(ViewFactoryMakers().SoilStructureForces));
}

}  // namespace structural_forces_views_test
}  // namespace qvx
