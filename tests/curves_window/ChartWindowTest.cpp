// The chart window over a chart model: its menus and the main window's
// controls for each graph type, the clipboard test of "Add curve", double
// clicks that open the point table or the extreme values window at the point,
// tool windows hidden and refreshed with the window's activation, the preview
// and exported pictures; and, under X, the program's main window on the sample
// box with a chart of |u| at its most moving node over all twelve steps.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLegend>
#include <QCategoryAxis>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QScatterSeries>
#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/NumberFormat.h"
#include "features/curves/Graph.h"
#include "features/curves/qt/FrmCurvesChart.h"
#include "features/curves/qt/FrmCurvesDialogs.h"
#include "features/curves/qt/FrmCurvesOptions.h"
#include "features/curves/qt/FrmCurvesTable.h"
#include "features/curves/qt/FrmExtremeValuesTable.h"
#include "features/curves/qt/VisualizationCurveChart.h"
#include "features/curves/qt/VisualizationDataCurves.h"
#include "features/tables/base/qt/TableGrid.h"
#include "project/manager/QvxPlotFrame.h"
#include "tests/support/ScopedTitledPlotFrame.h"
#include "tests/support/ChartFixtures.h"
#include "tests/support/ChartImage.h"
#include "tests/support/ChartWindowFixture.h"
#include "tests/support/ScopedPlotOutputs.h"
#include "tests/support/ScopedPrompts.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/TwoTetrahedraCurvesTest.h"
#include "visualization/core/qt/QtPlotOutput.h"

namespace qvx {
namespace chart_window_test {

std::string PdfText(const std::string& AFile) {
  std::string text;
  FILE* pipe = ::popen(("pdftotext -layout '" + AFile + "' - 2>/dev/null").c_str(), "r");
  if (!pipe) return text;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
  ::pclose(pipe);
  return text;
}

TEST(ChartWindowClipboard, CurveDataNeedsTwoLinesAndAFirstLineOfFields) {
  struct TCase {
    const char* Text;
    bool Holds;
  };
  const TCase cases[] = {
      {"1\t2\t3", false},                                         // one line, however many fields
      {"1\t2\t3\r\n", false},                                     // a line break after the only line
      {"x y\n1 2", true},                                         // blanks separate fields
      {"1\t2\r\n3\t4\r\n", true}, {"\"one field\"\n1 2", false},  // quotes hold a field with blanks
      {"single\n1 2", false},     {"", false},
  };
  for (const TCase& c : cases) EXPECT_EQ(TFrmChart::ClipboardTextHoldsCurveData(c.Text), c.Holds) << c.Text;
}

class ChartWindow : public test::TwoTetrahedraCurvesTest {
protected:
  void SetUp() override {
    TwoTetrahedraCurvesTest::SetUp();
    FGraph = std::make_unique<TGraph>(FModel.get(), TProjectType::ptQuelto3DComplete);
    FGraph->SettingsStrings.ChartTitle = "Settlement chart";
    // The joined curve with its phase-start markers and extremes first, a straight one second.
    TCurve& joined = FGraph->AddCurve();
    test::FillPhaseJoinCurve(joined);
    joined.SetVisible(true);
    joined.DisplayOptions().Markers = true;
    joined.DisplayOptions().MarkStartOfPhase = true;
    joined.DisplayOptions().MarkerWidth = 10;
    joined.SetIsMinimaShown(true);
    joined.SetIsMaximaShown(true);
    TCurve& straight = FGraph->AddCurve();
    test::FillPhaseJoinCurve(straight);
    for (TPointRec& p : straight.Points) {
      p.FPrevPoint = static_cast<std::int32_t>(&p - straight.Points.data()) - 1;
      p.FPhaseNr = 1;
      p.FCoordinates[1] = 90.0 - 5.0 * p.X();
    }
    straight.SetCurveTitle("Straight");
    straight.SetVisible(true);
    FGraph->SettingsFlags.NumCurves = 2;
    FGraph->SettingsFlags.ActiveCurve = 1;
    ChartWindowServices() = {};
    MDIViewServices().SetMainFormControls =
        [this](TFrmMDIViewBase&, const std::vector<TMainFormControlState>& AStates) { FControls = AStates; };
  }
  void TearDown() override {
    FWindow.reset();
    ChartWindowServices() = {};
    MDIViewServices().SetMainFormControls = {};
  }
  TFrmChart& Open() {
    FWindow = std::make_unique<TFrmChart>(nullptr, FGraph.get(), nullptr);
    FWindow->resize(900, 600);
    FWindow->show();
    FWindow->UpdateGraph();
    (void)QTest::qWaitForWindowExposed(FWindow.get());
    return *FWindow;
  }
  const TMainFormControlState* Control(const std::string& AName) const {
    for (const TMainFormControlState& state : FControls)
      if (state.Name == AName) return &state;
    return nullptr;
  }

  test::ScopedPrompts FPrompts;
  std::unique_ptr<TGraph> FGraph;
  std::unique_ptr<TFrmChart> FWindow;
  std::vector<TMainFormControlState> FControls;
};

TEST_F(ChartWindow, GraphTypesShowTheirOwnControls) {
  struct TCase {
    TGraphType Type;
    bool DynamicResults;
    bool Arias;
  };
  const TCase cases[] = {{TGraphType::gtNormal, false, false},
                         {TGraphType::gtFourierAmplitude, true, false},
                         {TGraphType::gtFourierPower, true, false},
                         {TGraphType::gtArias, false, true},
                         {TGraphType::gtPSA, false, false}};
  TFrmChart& window = Open();
  QAction* dynamics = window.MainMenuAction({"&View", "Dynamic results"});
  ASSERT_NE(dynamics, nullptr);
  for (const TCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Type));
    FGraph->SetGraphType(c.Type);
    window.UpdateChart();
    EXPECT_EQ(dynamics->isVisible(), c.DynamicResults);
    const TMainFormControlState* arias = Control("tbAriasDuration");
    ASSERT_NE(arias, nullptr);
    EXPECT_EQ(*arias->Visible, c.Arias);
    EXPECT_EQ(*arias->Enabled, c.Arias);
  }
  // While active, the chart's buttons of the main window are on and the views' own off.
  window.UpdateMainFormButtons();
  EXPECT_EQ(*Control("btnSaveChart"), (TMainFormControlState{"btnSaveChart", true, true, "Save chart"}));
  EXPECT_EQ(*Control("btnSaveView")->Visible, false);
  EXPECT_EQ(*Control("btnRotate")->Visible, false);
  EXPECT_EQ(*Control("cbSteps")->Enabled, false);
  EXPECT_EQ(*Control("tbExtremeValuesTable")->Visible, true);
  EXPECT_EQ(*Control("btnChartSettings"), (TMainFormControlState{"btnChartSettings", true, true, ""}));
  EXPECT_EQ(window.GetViewDescription(), "Settlement chart");
}

// A chart window may outlive its graph (its freeing is put off while a
// dialog's loop runs, and the project's curves go first): it lets go of the
// graph as the graph goes, and neither its work nor its own end reaches it.
TEST_F(ChartWindow, AGraphThatGoesBeforeItsWindowIsLetGo) {
  TFrmChart& window = Open();
  ASSERT_EQ(window.Graph(), FGraph.get());
  FGraph.reset();
  EXPECT_EQ(window.Graph(), nullptr);
  window.UpdateChart();
  window.SaveChart();
  FWindow.reset();
}

TEST_F(ChartWindow, MenusSwitchTheLegendAndTheHintsAndAddClipboardCurves) {
  TFrmChart& window = Open();
  QAction* legend = window.MainMenuAction({"&View", "&Legend"});
  QAction* popupLegend = window.PopupMenuAction({"&View", "&Legend"});
  QAction* values = window.MainMenuAction({"&View", "&Value indication"});
  QAction* popupValues = window.PopupMenuAction({"&View", "&Value indication"});
  ASSERT_TRUE(legend && popupLegend && values && popupValues);
  EXPECT_TRUE(legend->isChecked());
  EXPECT_TRUE(window.Chart().ShowValues());
  legend->trigger();
  EXPECT_FALSE(window.Chart().ShowLegend());
  EXPECT_FALSE(popupLegend->isChecked());
  popupValues->trigger();
  EXPECT_FALSE(window.Chart().ShowValues());
  EXPECT_FALSE(values->isChecked());
  // Without a project (and its curves manager) the project sources do nothing.
  window.MainMenuAction({"&Edit", "Add curve from current project"})->trigger();
  EXPECT_EQ(FGraph->NrCurves(), 2);

  QAction* fromClipboard = window.MainMenuAction({"&Edit", "Add curve from clipboard"});
  QAction* popupFromClipboard = window.PopupMenuAction({"Add curve", "From clipboard"});
  ASSERT_TRUE(fromClipboard && popupFromClipboard);
  QMenu* edit = window.MainMenuAction({"&Edit"})->menu();
  QApplication::clipboard()->setText("1\t2\t3");
  Q_EMIT edit->aboutToShow();
  EXPECT_FALSE(fromClipboard->isEnabled());
  QApplication::clipboard()->setText("t u\n0 1\n1 3\n2 2\n");
  Q_EMIT window.PopupMenuAction({"Add curve"})->menu()->aboutToShow();
  EXPECT_TRUE(popupFromClipboard->isEnabled());
  Q_EMIT edit->aboutToShow();
  EXPECT_TRUE(fromClipboard->isEnabled());
  EXPECT_TRUE(popupFromClipboard->isEnabled());
  fromClipboard->trigger();
  ASSERT_EQ(FGraph->NrCurves(), 3);
  // The chart drew the new curve at once.
  EXPECT_EQ(window.Chart().CurveCount(), 3);
}

TEST_F(ChartWindow, DoubleClicksGoToTheSecondCurvesPointAndToExtremes) {
  TFrmChart& window = Open();
  TVisualizationCurveChart& chart = window.Chart();
  // The second curve's fourth point; the first curve's series (lines, phase starts, extremes) come before it.
  const QPoint at = test::ChartWindowFixture::PointPosition(chart, 1, 0, 3);
  test::ChartWindowFixture::DoubleClickAt(chart, at);
  QApplication::processEvents();
  TFrmTable* table = ExistingPointTableWindow();
  ASSERT_NE(table, nullptr);
  EXPECT_TRUE(table->isVisible());
  EXPECT_EQ(table->Tabs().currentIndex(), 1);
  EXPECT_EQ(table->Grid().Row(), 4) << "point 3 under the header";
  EXPECT_EQ(FGraph->SettingsFlags.ActiveCurve, 2);

  // The maximum of the first curve: the extreme values window at that row.
  QXYSeries* extremes = nullptr;
  for (QAbstractSeries* s : chart.chart()->series())
    if (IsExtremeValueSeries(*s) && s->property("curveTag").toInt() == 0 && qobject_cast<QXYSeries*>(s)->count() > 0)
      extremes = qobject_cast<QXYSeries*>(s);
  ASSERT_NE(extremes, nullptr);
  ASSERT_GT(extremes->count(), 0);
  const QPointF extreme = extremes->at(0);
  // On the marker's circle beside the curve's own point.
  const QPoint position = chart.mapFromScene(chart.chart()->mapToPosition(extreme, extremes)) +
                          QPoint(static_cast<int>(extremes->markerSize() / 2) - 1, 0);
  // Off any point nothing happens.
  test::ChartWindowFixture::DoubleClickAt(chart, QPoint(2, 2));
  EXPECT_FALSE(window.ExtremeValuesWindow().isVisible());
  test::ChartWindowFixture::DoubleClickAt(chart, position);
  EXPECT_TRUE(window.ExtremeValuesWindow().isVisible());
  EXPECT_EQ(window.ExtremeValuesWindow().ActiveCurveIndex(), 0);
  EXPECT_GE(window.ExtremeValuesWindow().Grid().Row(), 1);
  // The point window goes with the chart window that made it.
  FWindow.reset();
  EXPECT_EQ(ExistingPointTableWindow(), nullptr);
}

TEST_F(ChartWindow, ToolWindowsHideWithTheChartUnlessActiveAndVisibleOnesAreRefreshed) {
  TFrmChart& window = Open();
  window.OnTableClick();
  window.OnExtremeValuesTableClick();
  TFrmTable* table = ExistingPointTableWindow();
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(table->isVisible() && window.ExtremeValuesWindow().isVisible());
  window.HideToolWindows(&window.ExtremeValuesWindow());
  EXPECT_TRUE(table->isVisible()) << "focus went into a tool window";
  window.HideToolWindows(&table->Grid());
  EXPECT_TRUE(window.ExtremeValuesWindow().isVisible()) << "focus went into the point table's grid";
  window.HideToolWindows(nullptr);
  EXPECT_FALSE(table->isVisible());
  EXPECT_FALSE(window.ExtremeValuesWindow().isVisible());

  // Back again: only visible tool windows are filled for the chart as it is now.
  window.ExtremeValuesWindow().show();
  FGraph->Curves[1]->SetCurveTitle("Renamed");
  window.FormActivate();
  EXPECT_EQ(window.ExtremeValuesWindow().Tabs().tabText(1), "Renamed");
  EXPECT_EQ(table->Tabs().tabText(1), "Straight");
  EXPECT_FALSE(table->isVisible());
}

TEST_F(ChartWindow, LegendClicksChooseTheActiveCurve) {
  TFrmChart& window = Open();
  TVisualizationCurveChart& chart = window.Chart();
  chart.PrepareToPaint();
  QApplication::processEvents();
  const QRect legend = chart.LegendRect();
  ASSERT_FALSE(legend.isEmpty());
  EXPECT_EQ(chart.LegendItemAt(QPoint(legend.center().x(), legend.bottom() - 2)), 1);
  EXPECT_EQ(chart.LegendItemAt(QPoint(legend.center().x(), legend.top() + 2)), 0);
  EXPECT_EQ(chart.LegendItemAt(QPoint(legend.left() - 20, legend.top())), -1);
  // The click shows the clicked curve's settings.
  std::vector<int> tabs;
  CurveOptionsRunner() = [&tabs](TFrmCurveOptions& ADialog) {
    ADialog.InitializeTabs();
    tabs.push_back(ADialog.Model().CurrentTab());
  };
  window.HandleLegendClick(legend.center().x(), legend.bottom() - 2);
  window.MainFormToolClick(TMainFormTool::mftChartSettings);
  window.PopupMenuAction({"Settings..."})->trigger();
  CurveOptionsRunner() = {};
  EXPECT_EQ(FGraph->SettingsFlags.ActiveCurve, 2);
  EXPECT_EQ(tabs, (std::vector<int>{2, 0, 0}));
}

TEST_F(ChartWindow, PreviewAndExportedPictures) {
  TFrmChart& window = Open();
  FGraph->CreatePreview();
  const std::string preview(FGraph->Preview().begin(), FGraph->Preview().end());
  EXPECT_NE(preview.find("<svg"), std::string::npos);
  EXPECT_NE(preview.find("viewBox=\"0 0 800 800\""), std::string::npos);

  test::ScopedTempFolder folder;
  test::ScopedSaveFileQuestion question(folder.Path("chart.pdf"));
  TPrintRecord record;
  record.PrintTitle = true;
  window.PrintDisplay(TCopyDestination::cdExport, record);
  ASSERT_EQ(question.Requests.size(), 1u);
  EXPECT_EQ(question.Requests.back().FileName, "Settlement chart.svg");
  ASSERT_TRUE(std::filesystem::exists(folder.Path("chart.pdf")));
  EXPECT_NE(PdfText(folder.Path("chart.pdf")).find("Settlement chart"), std::string::npos);
  // A cancelled dialog writes nothing.
  question.Answer.clear();
  std::filesystem::remove(folder.Path("chart.pdf"));
  window.PrintDisplay(TCopyDestination::cdExport, record);
  EXPECT_FALSE(std::filesystem::exists(folder.Path("chart.pdf")));
  // Metafiles do not exist here: both metafile destinations write the SVG file.
  for (const TCopyDestination destination : {TCopyDestination::cdWMFFile, TCopyDestination::cdEMFFile}) {
    const std::string svg = folder.Path(destination == TCopyDestination::cdWMFFile ? "w.svg" : "e.svg");
    question.Answer = svg;
    window.PrintDisplay(destination, record);
    std::ifstream in(svg);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_NE(bytes.find("<svg"), std::string::npos) << svg;
  }
  // The copy command puts the picture on the clipboard.
  QApplication::clipboard()->clear();
  window.OnCopyClick();
  EXPECT_FALSE(QApplication::clipboard()->image().isNull());
}

// --- the main window under X ---------------------------------------------------------------------

TEST(ChartWindowEndToEnd, TheMostMovingNodeOfTheBoxOverTwelveStepsInAChartWindow) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  // The chart outlives the main window, which closes the chart's window.
  std::unique_ptr<TGraph> graph;
  test::ChartWindowFixture f;
  ASSERT_TRUE(f.Opened());
  const std::vector<std::int32_t> steps = f.Steps();
  ASSERT_EQ(steps.size(), 12u);
  const TNode node = f.LargestDisplacementNode();
  ASSERT_TRUE(node);
  graph = f.DisplacementChart(node);
  const TCurve& curve = *graph->Curves[0];
  ASSERT_EQ(curve.Points.size(), 12u);
  for (std::size_t i = 1; i < curve.Points.size(); ++i) EXPECT_GT(curve.Points[i].Y(), curve.Points[i - 1].Y()) << i;

  TFrmChart* window = f.AddChart(*graph);
  ASSERT_NE(window, nullptr);
  f.RunEvents();
  EXPECT_NE(window->windowTitle().toStdString().find("Displacement over steps"), std::string::npos);
  // The chart's menus joined the main window's menu bar.
  const std::vector<std::string> menus = f.MenuBarCaptions();
  EXPECT_NE(std::find(menus.begin(), menus.end(), "&Edit"), menus.end());
  TVisualizationCurveChart& chart = window->Chart();
  chart.PrepareToPaint();
  EXPECT_EQ(chart.BottomAxisTitleText().toStdString(), "Step");
  EXPECT_EQ(chart.LeftAxisTitleText().toStdString(), "|u| [m]");
  // The steps' axis is graduated in whole steps: labels and minor ticks on whole numbers only.
  const chart::TChartAxis& bottom = chart.AxisState(true);
  EXPECT_TRUE(bottom.WholeNumbers);
  EXPECT_GE(bottom.Increment, 1.0);
  EXPECT_EQ(std::fmod(bottom.Increment, 1.0), 0.0);
  EXPECT_EQ(std::fmod(bottom.Increment, bottom.MinorTickCount + 1.0), 0.0) << bottom.MinorTickCount;
  EXPECT_FALSE(chart.AxisState(false).WholeNumbers);
  // The labels as the chart draws them: the program's number texts (the user's decimal separator, no C
  // notation), whole steps as whole numbers.
  for (const bool horizontal : {true, false}) {
    auto* axis = qobject_cast<QCategoryAxis*>(horizontal ? chart.BottomAxis() : chart.LeftAxis());
    ASSERT_NE(axis, nullptr);
    ASSERT_GE(axis->categoriesLabels().size(), 2);
    for (const QString& label : axis->categoriesLabels()) {
      const double value = axis->endValue(label);
      EXPECT_EQ(label.toStdString(),
                horizontal ? std::to_string(std::lround(value)) : FloatToTextDigits(value, chart.LabelDigits()));
      EXPECT_FALSE(label.contains("e+") || label.contains("e-")) << label.toStdString();
    }
  }
  ASSERT_TRUE(chart.chart()->legend()->isVisible());
  const QList<QLegendMarker*> markers = chart.chart()->legend()->markers();
  ASSERT_FALSE(markers.isEmpty());
  EXPECT_EQ(markers.front()->label().toStdString(), "Node " + std::to_string(node.ID()));

  const QImage shown = chart.grab().toImage().convertToFormat(QImage::Format_ARGB32);
  const QImage whole = f.Grab();
  if (const char* keep = std::getenv("QVX_KEEP_PICTURES")) {
    whole.save(QString::fromStdString(std::string(keep) + "/chart-window-main.png"));
    shown.save(QString::fromStdString(std::string(keep) + "/chart-window-chart.png"));
  }
  // The curve's colour along its points, and climbing: each step's point lies higher on the screen than the one before.
  const QColor colour = CurveColorToQColor(curve.DisplayOptions().LineColor);
  std::vector<double> xs, ys;
  for (const TPointRec& p : curve.Points) {
    xs.push_back(p.X());
    ys.push_back(p.Y());
  }
  EXPECT_GT(test::ColourAlongPath(chart, shown, xs, ys, colour), 0.7);
  QLineSeries* line = chart.CurveSeries(0).front();
  double previousY = 1e9, previousX = -1e9;
  for (std::size_t i = 0; i < xs.size(); ++i) {
    const QPointF at = chart.mapFromScene(chart.chart()->mapToPosition(QPointF(xs[i], ys[i]), line));
    EXPECT_GT(at.x(), previousX) << i;
    EXPECT_LT(at.y(), previousY) << i;
    previousX = at.x();
    previousY = at.y();
  }

  // A double click on the last step's point opens the point table there.
  const std::int32_t lastRun = static_cast<std::int32_t>(chart.CurveSeries(0).size()) - 1;
  QLineSeries* last = chart.CurveSeries(0).back();
  const QPoint at =
      test::ChartWindowFixture::PointPosition(chart, 0, lastRun, static_cast<std::int32_t>(last->count()) - 1);
  test::ChartWindowFixture::DoubleClickAt(chart, at);
  f.RunEvents();
  TFrmTable* table = ExistingPointTableWindow();
  ASSERT_NE(table, nullptr);
  EXPECT_TRUE(table->isVisible());
  EXPECT_EQ(table->Grid().Row(), 12);
  // The headers as the accessibility interface reads them: the steps' axis has no unit, so no empty brackets, and
  // it is the table's one step column.
  {
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(&table->Grid());
    ASSERT_NE(grid, nullptr);
    std::vector<std::string> headers;
    for (int i = 0; i < grid->childCount(); ++i)
      if (QAccessibleInterface* cell = grid->child(i); cell && cell->role() == QAccessible::ColumnHeader)
        headers.push_back(cell->text(QAccessible::Name).toStdString());
    EXPECT_EQ(headers, (std::vector<std::string>{"Point", "Step", "|u| [10⁻³ m]"}));
  }
  if (const char* keep = std::getenv("QVX_KEEP_PICTURES"))
    table->grab().save(QString::fromStdString(std::string(keep) + "/chart-window-points.png"));

  // The main window's chart buttons while the chart is active, and their commands.
  TZirVstMainForm& form = f.Form();
  const auto control = [&form](const char* AName) {
    QAction* action = form.NamedControl(AName);
    EXPECT_NE(action, nullptr) << AName;
    return action;
  };
  ASSERT_TRUE(control("btnSaveChart"));
  EXPECT_TRUE(control("btnSaveChart")->isVisible());
  EXPECT_TRUE(control("btnSaveChart")->isEnabled());
  EXPECT_EQ(control("btnSaveChart")->toolTip().toStdString(), "Save chart");
  EXPECT_TRUE(control("btnTable")->isEnabled());
  EXPECT_TRUE(control("btnZoomReset")->isVisible());
  EXPECT_TRUE(control("sepChart")->isVisible());
  EXPECT_FALSE(control("btnSaveView")->isVisible());
  EXPECT_TRUE(control("btnChartSettings")->isVisible());
  // Each shown button of a tool bar names what it does once: the chart's settings are no second "Settings".
  EXPECT_EQ(control("btnChartSettings")->text().toStdString(), "Chart settings");
  for (QToolBar* bar : form.findChildren<QToolBar*>()) {
    std::map<std::string, int> names;
    for (QAction* action : bar->actions())
      if (action->isVisible() && !action->isSeparator() && !action->text().isEmpty())
        ++names[action->text().toStdString()];
    for (const auto& [name, count] : names) EXPECT_EQ(count, 1) << bar->windowTitle().toStdString() << ": " << name;
  }
  EXPECT_FALSE(control("tbAriasDuration")->isVisible());
  EXPECT_FALSE(control("btnRotate")->isVisible());
  EXPECT_FALSE(form.NamedControlWidget("cbSteps")->isEnabled());
  EXPECT_FALSE(form.NamedControlWidget("tbStepPhases")->isEnabled());
  ASSERT_TRUE(control("tbExtremeValuesTable")->isVisible());
  table->hide();
  control("btnTable")->trigger();
  EXPECT_TRUE(table->isVisible());
  control("tbExtremeValuesTable")->trigger();
  EXPECT_TRUE(window->ExtremeValuesWindow().isVisible());
  if (const char* keep = std::getenv("QVX_KEEP_PICTURES"))
    f.Grab().save(QString::fromStdString(std::string(keep) + "/chart-window-buttons.png"));
  // An Arias chart shows its button, which opens the duration dialog.
  graph->SetGraphType(TGraphType::gtArias);
  window->UpdateChart();
  ASSERT_TRUE(control("tbAriasDuration")->isVisible());
  EXPECT_TRUE(control("tbAriasDuration")->isEnabled());
  control("tbAriasDuration")->trigger();
  EXPECT_TRUE(window->AriasDurationDialog().isVisible());
  window->AriasDurationDialog().hide();
  graph->SetGraphType(TGraphType::gtNormal);
  window->UpdateChart();
  EXPECT_FALSE(control("tbAriasDuration")->isVisible());
  // Another view leaves the chart's buttons off; back on the chart they come again.
  QMdiSubWindow* other = nullptr;
  for (QMdiSubWindow* sub : form.MdiArea()->subWindowList())
    if (sub->widget() != window) other = sub;
  ASSERT_NE(other, nullptr);  // the project's model view
  {
    form.MdiArea()->setActiveSubWindow(other);
    f.RunEvents();
    EXPECT_FALSE(control("btnSaveChart")->isVisible());
    EXPECT_FALSE(control("tbExtremeValuesTable")->isVisible());
    EXPECT_FALSE(control("sepChart")->isVisible());
    form.MdiArea()->setActiveSubWindow(window->SubWindow());
    f.RunEvents();
    EXPECT_TRUE(control("btnSaveChart")->isVisible());
    EXPECT_TRUE(control("tbExtremeValuesTable")->isVisible());
  }
  EXPECT_TRUE(f.Said().empty()) << f.Said();
}

// The chart's "Copy..." and the main window's "Print...", as the program wires them (through the main window's
// print-or-copy command): the clipboard holds the framed picture, the same page as SVG and the curve's points as
// text that pastes back as the same curve; the print is one framed page of the chart.
TEST(ChartWindowEndToEnd, TheChartIsCopiedAndPrintedThroughTheMainWindow) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  std::unique_ptr<TGraph> graph;
  // The frame the program's start gives projects.
  test::ScopedTitledPlotFrame titled;
  test::ChartWindowFixture f;
  ASSERT_TRUE(f.Opened());
  graph = f.DisplacementChart(f.LargestDisplacementNode());
  TFrmChart* window = f.AddChart(*graph);
  ASSERT_NE(window, nullptr);
  f.RunEvents();
  SetChartWindowsMainForm(&f.Form());
  ASSERT_TRUE(ChartWindowServices().PrintOrCopy);

  QApplication::clipboard()->clear();
  QAction* copy = window->MainMenuAction({"&Edit", "&Copy..."});
  ASSERT_NE(copy, nullptr);
  copy->trigger();
  const QMimeData* copied = QApplication::clipboard()->mimeData();
  ASSERT_NE(copied, nullptr);
  const QImage picture = qvariant_cast<QImage>(copied->imageData());
  EXPECT_EQ(picture.size(), QSize(1800, 1250));
  EXPECT_TRUE(copied->hasFormat("image/svg+xml"));
  EXPECT_NE(copied->data("image/svg+xml").indexOf("<svg"), -1);
  const std::string text = copied->text().toStdString();
  EXPECT_EQ(text.rfind("\"Node ", 0), 0u) << text;
  TGraph pasted(nullptr, graph->ProjectType());
  pasted.AddCurveFromText(text);
  ASSERT_EQ(pasted.Curves.size(), 1u);
  const TCurve& original = *graph->Curves[0];
  ASSERT_EQ(pasted.Curves[0]->Points.size(), original.Points.size());
  for (std::size_t i = 0; i < original.Points.size(); ++i)
    EXPECT_NEAR(pasted.Curves[0]->Points[i].Y(), original.Points[i].Y(), 1e-9 + 1e-6 * std::abs(original.Points[i].Y()))
        << i;
  if (const char* keep = std::getenv("QVX_KEEP_PICTURES"))
    picture.save(QString::fromStdString(std::string(keep) + "/chart-copied.png"));

  test::ScopedTempFolder folder;
  const std::string pdf = folder.Path("chart print.pdf");
  {
    test::ScopedPagePrinter printer(std::make_shared<TQtPagePrinter>(pdf));
    QAction* print = f.FindAction({"&File", "&Print..."});
    ASSERT_NE(print, nullptr);
    ASSERT_TRUE(print->isEnabled());
    print->trigger();
  }
  const std::string printed = test::WithoutLigatures(PdfText(pdf));
  EXPECT_NE(printed.find("Displacement over steps"), std::string::npos) << printed;
  // The page lies inside the project's titled frame: its captions and the project's values.
  for (const char* text : {"Project description", "Project filename", "Step", "Date", "Company", "box", "Version "})
    EXPECT_NE(printed.find(text), std::string::npos) << text << " in\n" << printed;
  EXPECT_NE(printed.find(TQvxPlotFrame::ShortDateText(Date())), std::string::npos) << printed;
  if (const char* keep = std::getenv("QVX_KEEP_PICTURES"))
    std::system(("pdftoppm -png -r 50 -singlefile '" + pdf + "' '" + keep + "/chart-printed'").c_str());
  SetChartWindowsMainForm(nullptr);
  EXPECT_TRUE(f.Said().empty()) << f.Said();
}

}  // namespace chart_window_test
}  // namespace qvx
