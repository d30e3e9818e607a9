// The cross-section curves window over its view data: the curves drawn, the
// menus (reset view, the table of the curves' points, legend and hints), the
// main window's chart buttons and their commands, steps chosen anew, a legend
// click, a saved chart's window, a cancelled export.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QMenu>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "features/curves/Graph.h"
#include "features/curves/paths/TableDataCSCurves.h"
#include "features/tables/base/TableColumn.h"
#include "features/tables/base/TableManager.h"
#include "features/curves/qt/FrmCSCurves.h"
#include "features/curves/qt/FrmCurvesChart.h"
#include "features/curves/qt/FrmCurvesOptions.h"
#include "features/curves/qt/FrmExtremeValuesTable.h"
#include "features/curves/qt/VisualizationCurveChart.h"
#include "features/curves/qt/VisualizationDataCSCurves.h"
#include "features/tables/base/qt/InfoForms.h"
#include "tests/support/ScopedPlotOutputs.h"
#include "tests/support/ContourFixtures.h"
#include "tests/support/FakeCsCurvesFactory.h"
#include "tests/support/ScopedPrompts.h"
#include "features/curves/qt/FrmCrossSectionCurves.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/StepPhaseList.h"
#include "visualization/core/StepSelection.h"

namespace qvx {
namespace cs_curves_window_test {

// Opens a real window over the fake source of curves and replaces the program-wide hooks through
// which the window reaches the main window, the step dialog and the settings dialog. The tests
// then read what the hooks recorded: control states in FControls, settings dialogs in the three
// FSettings lists.
class CsCurvesWindow : public ::testing::Test {
protected:
  void SetUp() override {
    // Each call replaces the whole list, so FControls holds the latest update only.
    MDIViewServices().SetMainFormControls =
        [this](TFrmMDIViewBase&, const std::vector<TMainFormControlState>& AStates) { FControls = AStates; };
  }
  void TearDown() override {
    // The window goes first, while the hooks are still in place for whatever it does on closing.
    // The hooks are then emptied because some of them capture this fixture and would otherwise
    // point to a destroyed object in the next test.
    FWindow.reset();
    MDIViewServices().SetMainFormControls = {};
    CsCurvesStepChooser() = {};
    ChartWindowServices() = {};
    CurveOptionsRunner() = {};
  }
  // The settings dialogs the window opens: their shown tab and whether "Select steps..." is offered.
  void RecordSettings() {
    // Takes the place of running the dialog, so that no modal loop blocks the test. The tabs are
    // initialized here first, because the current tab is read right after. Each opened dialog adds
    // one entry to each of the three lists, so equal indexes belong to the same dialog.
    CurveOptionsRunner() = [this](TFrmCurveOptions& ADialog) {
      ADialog.InitializeTabs();
      FSettingsTabs.push_back(ADialog.Model().CurrentTab());
      auto* panel = ADialog.findChild<QWidget*>("pnlCrossSectionCurves");
      // The dialog is normally not shown here, so isVisible would be false for every child.
      // isHidden tells whether the panel itself was hidden.
      FSettingsPanels.push_back(panel && !panel->isHidden());
      // The frame "Cross section curves" on the chart page: the line variables and "Select steps...".
      const TfrCrossSectionCurves* frame = ADialog.CrossSectionFrame();
      // A missing frame is noted as -1 instead of being skipped, which keeps the lists in step.
      FSettingsLineVariables.push_back(frame ? frame->LineVariableBox()->count() : -1);
      // Saves a picture for people to look at, only when the variable names a folder and only for
      // the first dialog recorded in a test.
      if (const char* keep = std::getenv("QVX_PICTURE_DIR"); keep && FSettingsLineVariables.size() == 1) {
        ADialog.show();
        QApplication::processEvents();
        ADialog.grab().save(QString::fromStdString(std::string(keep) + "/cs-curve-settings.png"));
      }
      if (frame) {
        EXPECT_TRUE(frame->SelectStepsButton()->isEnabled());
      }
    };
  }
  std::vector<int> FSettingsLineVariables;
  std::vector<int> FSettingsTabs;
  std::vector<bool> FSettingsPanels;
  // Builds the view data and its window, and shows it. The returned reference is good until the
  // next Open or TearDown, which destroy the window.
  TFormCSCurves& Open(std::vector<std::int32_t> ASteps, std::vector<TCsCurvesResultMenu> AMenus = {}) {
    auto connection = std::make_unique<TCsCurvesConnectionData>(FFactory.Factory());
    // The menus must be filled in before the connection is moved into the view data.
    connection->ResultMenus = std::move(AMenus);
    auto data = TVisualizationDataCSCurves::Create(&FSetting.Project(), &FSetting.Display(), std::move(ASteps),
                                                   std::make_unique<TStepSelectionProperties>(), std::move(connection));
    FWindow = std::make_unique<TFormCSCurves>(nullptr, std::move(data), nullptr);
    FWindow->resize(900, 600);
    FWindow->show();
    // Lets the resize and show events arrive, so that the chart has its real size when a test
    // computes positions in it.
    QApplication::processEvents();
    return *FWindow;
  }
  // Answers null for a name not among the latest states. The pointer goes stale when the main
  // window's controls are updated again.
  const TMainFormControlState* Control(const std::string& AName) const {
    for (const TMainFormControlState& state : FControls)
      if (state.Name == AName) return &state;
    return nullptr;
  }

  test::ContourSetting FSetting;
  test::FakeCsCurvesFactory FFactory;
  // Declared after the project and the factory, and so destroyed before them, since the window's
  // data refers to both.
  std::unique_ptr<TFormCSCurves> FWindow;
  std::vector<TMainFormControlState> FControls;
};

TEST_F(CsCurvesWindow, TheStepsCurvesAreDrawnAndTheMenusActOnThem) {
  TFormCSCurves& window = Open({1, 3});
  ASSERT_EQ(FFactory.Calls.size(), 1u);
  EXPECT_EQ(window.Chart().CurveCount(), 2);
  EXPECT_NE(window.GetViewDescription().find("cross section curves"), std::string::npos);
  // "Reset view" of the main menu resets the zoom itself.
  QAction* reset = window.MainMenuAction({"&View", "&Reset view"});
  ASSERT_NE(reset, nullptr);
  // A scroll area gets its mouse and wheel events through its viewport, so the wheel event is sent
  // there and its position is given in the viewport's coordinates.
  QWidget* viewport = window.Chart().viewport();
  const QPointF centre(viewport->width() / 2.0, viewport->height() / 2.0);
  // An angle of 120 is one notch of a common mouse wheel, enough for the chart to count as zoomed.
  QWheelEvent wheel(centre, viewport->mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(viewport, &wheel);
  ASSERT_TRUE(window.Chart().Zoomed());
  reset->trigger();
  EXPECT_FALSE(window.Chart().Zoomed());
  // "&Table": the points of both steps' paths, one value column per step.
  window.MainMenuAction({"&View", "&Table"})->trigger();
  ASSERT_NE(window.TableWindow(), nullptr);
  auto* table = dynamic_cast<TTableDataCSCurves*>(&window.TableWindow()->TabelDataModel());
  ASSERT_NE(table, nullptr);
  EXPECT_GT(table->RowList(0).Count(), 0);
  EXPECT_EQ(table->TableManager(0)->ColumnList().Count(), 8);
  // Its cells read as the rows' values (the lengths along the cut, each step's values), as shown and copied.
  const TColumnList& columns = table->TableManager(0)->ColumnList();
  for (int c = 1; c < columns.Count(); ++c)
    for (int row = 0; row < columns[c]->Count(); ++row) {
      const double value = columns[c]->GetAsDouble(row);
      // A column may show its values divided by a power of ten. With a factor of -3, for example,
      // the cell 1.25 stands for 0.00125, so the text is multiplied by 0.001 before it is
      // compared.
      const double power = std::pow(10.0, columns[c]->ColumnFormatter()->GetDoubleExpFactor());
      if (!std::isfinite(value)) continue;
      // The user's number format may write a decimal comma.
      std::string text = columns[c]->GetAsString(row);
      std::replace(text.begin(), text.end(), ',', '.');
      // from_chars ignores the locale and leaves its target alone when it can't read the text.
      // Starting from NaN makes such a cell fail, because NaN is near nothing.
      double shown = NAN;
      std::from_chars(text.data(), text.data() + text.size(), shown);
      // The first part of the tolerance allows for rounding, a thousandth in the units shown; the
      // second grows with the value and covers large numbers.
      EXPECT_NEAR(shown * power, value, 1e-3 * power + 1e-9 * std::fabs(value))
          << columns[c]->Header() << " row " << row;
    }
  // Legend and hints in both menus.
  window.MainMenuAction({"&View", "Legend"})->trigger();
  // Each option is switched from one menu and its check mark read from the other, so both menus
  // have to follow the chart's state and not just their own clicks.
  EXPECT_FALSE(window.Chart().ShowLegend());
  EXPECT_FALSE(window.PopupMenuAction({"&View", "Legend"})->isChecked());
  window.PopupMenuAction({"&View", "Value &indication"})->trigger();
  EXPECT_FALSE(window.Chart().ShowValues());
  EXPECT_FALSE(window.MainMenuAction({"&View", "Value &indication"})->isChecked());
  // The settings on the chart page, from either menu.
  RecordSettings();
  window.PopupMenuAction({"Settings..."})->trigger();
  window.MainMenuAction({"For&mat", "Settings..."})->trigger();
  EXPECT_EQ(FSettingsTabs, (std::vector<int>{0, 0}));
  EXPECT_EQ(FSettingsPanels, (std::vector<bool>{true, true}));
  // "Length", "Angle", "X", "Y" (and "Z" in 3D).
  ASSERT_EQ(FSettingsLineVariables.size(), 2u);
  for (int count : FSettingsLineVariables) EXPECT_GE(count, 4);
}

TEST_F(CsCurvesWindow, TheMainWindowsChartButtonsAndTheirCommands) {
  TFormCSCurves& window = Open({1});
  window.UpdateMainFormButtons();
  ASSERT_NE(Control("btnSaveChart"), nullptr);
  EXPECT_EQ(*Control("btnSaveChart"), (TMainFormControlState{"btnSaveChart", true, true, "Save chart"}));
  // Here the star unwraps the field Visible, because the arrow binds more tightly; in the
  // comparisons of whole states it unwraps the pointer from Control.
  EXPECT_EQ(*Control("tbExtremeValuesTable")->Visible, true);
  EXPECT_EQ(*Control("tbAriasDuration")->Visible, false);
  EXPECT_EQ(*Control("btnChartSettings"), (TMainFormControlState{"btnChartSettings", true, true, ""}));
  RecordSettings();
  window.MainFormToolClick(TMainFormTool::mftChartSettings);
  EXPECT_EQ(FSettingsTabs, (std::vector<int>{0}));
  EXPECT_EQ(*Control("cbSteps")->Enabled, false);
  window.MainFormToolClick(TMainFormTool::mftExtremeValues);
  EXPECT_TRUE(window.ExtremeValuesWindow().isVisible());
  window.MainFormToolClick(TMainFormTool::mftTable);
  EXPECT_NE(window.TableWindow(), nullptr);
}

TEST_F(CsCurvesWindow, StepsChosenAnewComputeOnlyTheAddedOneAndNoChoiceKeepsThem) {
  TFormCSCurves& window = Open({1, 3});
  // Answers at once in place of the modal step dialog, with the chosen steps and the selection
  // they came from.
  CsCurvesStepChooser() = [](QWidget*, const TVisualizationProject_Abstract&, const TStepSelectionProperties*) {
    auto selection = std::make_unique<TStepSelectionProperties>();
    selection->PhaseSelectionStyle = TPhaseSelectionStyle::pssAllSteps;
    return std::make_pair(std::vector<std::int32_t>{1, 3, 4}, std::move(selection));
  };
  window.PopupMenuAction({"Select steps"})->trigger();
  ASSERT_EQ(FFactory.Calls.size(), 2u);
  // Steps 1 and 3 already have curves, so only step 4 goes to the source, and the chart grows from
  // 2 curves to 3.
  EXPECT_EQ(FFactory.Calls[1], (std::vector<std::int32_t>{4}));
  EXPECT_EQ(window.Chart().CurveCount(), 3);
  EXPECT_EQ(window.CSCurvesData().StepSelectionProperties()->PhaseSelectionStyle, TPhaseSelectionStyle::pssAllSteps);
  CsCurvesStepChooser() = [](QWidget*, const TVisualizationProject_Abstract&, const TStepSelectionProperties*) {
    // No steps and a null selection stand for a dialog left without a choice. The window must
    // neither compute nor drop the curves it has.
    return std::make_pair(std::vector<std::int32_t>{}, std::unique_ptr<TStepSelectionProperties>());
  };
  window.SelectSteps();
  EXPECT_EQ(FFactory.Calls.size(), 2u);
  EXPECT_EQ(window.Chart().CurveCount(), 3);

  // A click on the third legend entry makes the third curve the active one and shows its settings.
  RecordSettings();
  TVisualizationCurveChart& chart = window.Chart();
  // The legend gets its rectangle when the chart is laid out, so this has to come before
  // LegendRect is read.
  chart.PrepareToPaint();
  QApplication::processEvents();
  const QRect legend = chart.LegendRect();
  ASSERT_FALSE(legend.isEmpty());
  // Two pixels above the lower edge lies the last entry, which is the third of three.
  window.HandleLegendClick(legend.center().x(), legend.bottom() - 2);
  // The active curve is counted from 1. In the settings dialog tab 0 is the chart page, so curve 3
  // has tab 3.
  EXPECT_EQ(window.GetGraph().SettingsFlags.ActiveCurve, 3);
  EXPECT_EQ(FSettingsTabs, (std::vector<int>{3}));
}

TEST_F(CsCurvesWindow, ASavedChartsWindowChoosesNoStepsAndACancelledExportWritesNothing) {
  TFormCSCurves& window = Open({1, 3});
  // Made from the open window's graph: the two curves appear without another call to the source,
  // and choosing steps is not offered because there is nothing to compute them with.
  auto saved = std::make_unique<TFormCSCurves>(
      nullptr, TVisualizationDataCSCurves::CreateFromGraph(&FSetting.Project(), window.GetGraph()), nullptr);
  EXPECT_FALSE(saved->PopupMenuAction({"Select steps"})->isVisible());
  EXPECT_EQ(saved->Chart().CurveCount(), 2);
  EXPECT_EQ(FFactory.Calls.size(), 1u);
  // Closed before the window whose graph it draws.
  saved.reset();

  test::ScopedTempFolder folder;
  const std::string answer = folder.Path("curves.svg");
  test::ScopedSaveFileQuestion question(answer);
  window.PrintDisplay(TCopyDestination::cdExport, TPrintRecord{});
  EXPECT_TRUE(std::filesystem::exists(answer));
  // Cancelled: nothing more is written.
  question.Answer.clear();
  window.PrintDisplay(TCopyDestination::cdExport, TPrintRecord{});
  ASSERT_EQ(question.Requests.size(), 2u);
  for (const TSaveFileRequest& request : question.Requests) EXPECT_EQ(request.FileName, "CrossSectionCurve.svg");
  // Counts everything in the folder instead of looking for one name, so a file written under any
  // other name would be noticed as well.
  const auto files = std::distance(std::filesystem::directory_iterator(folder.Folder()), {});
  EXPECT_EQ(files, 1);
}

TEST_F(CsCurvesWindow, TheSourcesResultMenusChooseTheQuantityAndPlasticPointsStayOut) {
  // The tag carries the quantity as a number. ctUndefined gives tag 0, which makes a mere heading.
  const auto item = [](const char* ACaption, TContourType AType) {
    TCsCurvesResultMenu menu;
    menu.Caption = ACaption;
    menu.Tag = static_cast<std::int32_t>(AType);
    return menu;
  };
  TCsCurvesResultMenu deformations = item("&Deformations", TContourType::ctUndefined);
  deformations.Items = {item("|u|", TContourType::ctUtot), item("u_x", TContourType::ctUx),
                        item("u_z", TContourType::ctUz)};
  // The source shows u_z grey: the project does not hold it.
  deformations.Items[2].Enabled = false;
  TCsCurvesResultMenu plastic = item("Plastic points", TContourType::ctUndefined);
  plastic.Items = {item("Plastic points", static_cast<TContourType>(195)),
                   item("History", static_cast<TContourType>(395))};
  TCsCurvesResultMenu heading = item("u_y", TContourType::ctUy);
  heading.Items = {item("u_y per step", TContourType::ctUy)};
  EXPECT_FALSE(ResultMenuSelects(deformations));  // a heading of tag 0 does nothing
  EXPECT_TRUE(ResultMenuSelects(heading));        // one with a quantity switches
  EXPECT_TRUE(IsExcludedResultMenu(plastic.Items[1]));
  // The heading is hidden along with its entries, as it selects nothing itself.
  EXPECT_FALSE(ResultMenuShown(plastic));

  TFormCSCurves& window = Open({1, 3}, {deformations, plastic, heading});
  ASSERT_EQ(FFactory.Calls.size(), 1u);
  QAction* ux = window.MainMenuAction({"&Deformations", "u_x"});
  ASSERT_NE(ux, nullptr);
  EXPECT_TRUE(ux->property("qvxDrawFormattedText").toBool());
  ux->trigger();
  ASSERT_EQ(FFactory.Calls.size(), 2u);
  // A quantity chosen from the menu computes all the steps shown, not only new ones.
  EXPECT_EQ(FFactory.Calls[1], (std::vector<std::int32_t>{1, 3}));
  EXPECT_EQ(FFactory.ContourTypes[1], TContourType::ctUx);
  EXPECT_EQ(window.CSCurvesData().ContourType(), TContourType::ctUx);
  QAction* plasticMenu = window.MainMenuAction({"Plastic points"});
  ASSERT_NE(plasticMenu, nullptr);
  // The left-out menu is still created and only hidden, so looking it up finds an action. In a
  // saved chart's window the lookup of a result menu finds null.
  EXPECT_FALSE(plasticMenu->isVisible());
  EXPECT_TRUE(window.MainMenuAction({"u_y"})->isVisible());
  EXPECT_FALSE(window.MainMenuAction({"&Deformations", "u_z"})->isEnabled());
  // A saved chart's window has no result menus.
  auto saved = std::make_unique<TFormCSCurves>(
      nullptr, TVisualizationDataCSCurves::CreateFromGraph(&FSetting.Project(), window.GetGraph()), nullptr);
  EXPECT_EQ(saved->MainMenuAction({"&Deformations"}), nullptr);
}

// A view that shows plastic points (a state code, which the chart's menus leave out) opens the chart of the total
// displacements, never of the codes.
TEST_F(CsCurvesWindow, AViewOfPlasticPointsOpensTheChartOfTheTotalDisplacements) {
  TReportInformation* plastic = FSetting.Catalogue()->Add(
      test::MakeImageItem(9901, "Plastic points", {static_cast<TContourType>(195)}, false, TScaleGroup::sgUndefined));
  // Must come before Open, because the view data takes its quantity from the display when it is
  // created.
  FSetting.ShowDisplayType(*plastic);
  Open({1, 3});
  ASSERT_EQ(FFactory.ContourTypes.size(), 1u);
  EXPECT_EQ(FFactory.ContourTypes[0], TContourType::ctUtot);
}

// The modal dialog on screen; null before it opens.
QDialog* ShownDialog() {
  // If several dialogs were visible, the last one in Qt's list would win, and that list has no
  // promised order. The tests here open one at a time.
  QDialog* dialog = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<QDialog*>(widget); d && d->isVisible()) dialog = d;
  return dialog;
}

TEST_F(CsCurvesWindow, TheStepDialogStartsEmptyWarnsWithoutAStepAndACancelChangesNothing) {
  test::StepPhaseList phases;
  FSetting.Project().SetPhaseList(&phases.List);
  FSetting.Project().SetPhaseResults(phases.Results.get());
  TFormCSCurves& window = Open({1});
  test::ScopedPrompts prompts;
  int rounds = 0;
  // SelectSteps does not return while its dialog is open, so the test acts from timers that run
  // inside the dialog's own event loop. The function captures itself by reference in order to
  // schedule itself again.
  std::function<void()> press = [&] {
    QDialog* dialog = ShownDialog();
    if (!dialog) {
      // The dialog is not up yet: try again in 10 ms without counting a round.
      QTimer::singleShot(10, press);
      return;
    }
    if (++rounds == 1) {
      EXPECT_EQ(dialog->windowTitle().toStdString(), "Select steps for curves");
      // OK without a ticked step: warned, and the dialog comes again.
      dialog->accept();
      // Scheduled for the second showing. Accepting hides the dialog, so until it comes back the
      // timer finds nothing and keeps trying.
      QTimer::singleShot(10, press);
    } else {
      dialog->reject();
    }
  };
  // Queued before SelectSteps, which blocks until the second round rejects the dialog.
  QTimer::singleShot(0, press);
  window.SelectSteps();
  EXPECT_EQ(rounds, 2);
  const std::vector<TPromptRequest> requests = prompts.Service().Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].Text, "No steps are selected.");
  // The single call is the one from opening the window; neither the warning nor the cancel added
  // another.
  EXPECT_EQ(FFactory.Calls.size(), 1u);
  EXPECT_EQ(window.Chart().CurveCount(), 1);
}

// The step dialog is as wide as its columns: the last ("Last step") shows whole, without scrolling, even beside a
// phase of a long name.
TEST_F(CsCurvesWindow, TheStepDialogShowsItsLastColumnWhole) {
  test::StepPhaseList phases;
  // The long name widens its column, which pushes the last column towards the right edge.
  phases.List.Items(1)->ParameterStrings().Desc = "Excavation of the second stage";
  FSetting.Project().SetPhaseList(&phases.List);
  FSetting.Project().SetPhaseResults(phases.Results.get());
  bool seen = false;
  std::function<void()> look = [&] {
    QDialog* dialog = ShownDialog();
    if (!dialog) {
      QTimer::singleShot(10, look);
      return;
    }
    // The layout has to settle before any widths are measured.
    QApplication::processEvents();
    auto* tree = dialog->findChild<QTreeWidget*>("StepTree");
    ASSERT_NE(tree, nullptr);
    int last = -1;
    // Hidden columns are passed over, so this ends at the last one the user can see.
    for (int c = 0; c < tree->columnCount(); ++c)
      if (!tree->isColumnHidden(c)) last = c;
    ASSERT_GE(last, 0);
    EXPECT_EQ(tree->headerItem()->text(last), "Last step");
    // The position is measured from the left edge of the visible area, so adding the width gives
    // the column's right edge.
    const int right = tree->header()->sectionViewportPosition(last) + tree->columnWidth(last);
    EXPECT_LE(right, tree->viewport()->width());
    // Guards against fitting the column in by squeezing it below the width its heading needs.
    EXPECT_GE(tree->columnWidth(last), tree->header()->sectionSizeHint(last));
    EXPECT_FALSE(tree->horizontalScrollBar()->isVisible());
    if (!qgetenv("QVX_PICTURE_DIR").isEmpty())
      dialog->grab().save(qgetenv("QVX_PICTURE_DIR") + "/select-steps-for-curves.png");
    seen = true;
    dialog->reject();
  };
  QTimer::singleShot(0, look);
  frm_cs_curves::AskStepsForCurves(nullptr, FSetting.Project(), nullptr);
  // The checks above run in a timer; without this flag, a dialog that never appeared would go
  // unnoticed.
  EXPECT_TRUE(seen);
}

}  // namespace cs_curves_window_test
}  // namespace qvx
