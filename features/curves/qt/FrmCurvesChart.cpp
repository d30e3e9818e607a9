/*
 * Shows a TGraph as a chart window with its menus, point table, extreme values and Arias duration
 * windows, and connects chart windows to the view factory and the curves manager. A change of the
 * graph comes in through OnChanged and runs UpdateChart, which refreshes the controls of the graph
 * type, draws the chart and updates an open point table. The graph is not owned: its OnDestroying
 * sets FGraph to null, which is why the commands test it first. States of the main window's
 * buttons are collected in FMainFormControls and sent as a whole by publishControls.
 * initializeCurvesQt installs the makers and hooks, finalizeCurvesQt clears them.
 */
#include "features/curves/qt/FrmCurvesChart.h"
#include "features/curves/qt/FrmCurvesMain.h"

#include <QApplication>
#include <QBuffer>
#include <QChart>
#include <QContextMenuEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPainter>
#include <QSvgGenerator>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

#include "core/FileHelpers.h"
#include "core/MessageBoxes.h"
#include "core/Translate.h"
#include "features/curves/Curve.h"
#include "features/curves/CurveDataContainer.h"
#include "features/curves/CurvesManager.h"
#include "features/curves/Graph.h"
#include "features/curves/qt/FrmCurvesDialogs.h"
#include "features/curves/qt/FrmCurvesGeneration.h"
#include "features/curves/qt/FrmCurvesOptions.h"
#include "features/curves/qt/FrmCurvesTable.h"
#include "features/curves/qt/FrmExtremeValuesTable.h"
#include "features/curves/qt/VisualizationCurveChart.h"
#include "features/curves/paths/CsCurvesViewXml.h"
#include "features/curves/qt/FrmCSCurves.h"
#include "features/curves/qt/VisualizationDataCSCurves.h"
#include "features/curves/qt/VisualizationDataCurves.h"
#include "visualization/core/VisualizationDataManager.h"
#include "model/GenInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "objects/SystemOfUnits.h"
#include "platform/os/FileDialogs.h"
#include "project/manager/VistarProjectManager.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "ui/views/VistarViewList.h"
#include "project/manager/SelectionManager.h"
#include "ui/views/qt/FrmVisualization.h"
#include "ui/views/qt/NeighbourWindows.h"
#include "ui/views/qt/PrintOrCopyRun.h"
#include "ui/views/qt/QtMenuEntry.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/PlotRecSymbols.h"
#include "visualization/core/ReportInformation.h"
#include "ui/views/qt/ViewFactory.h"
#include "ui/views/qt/ViewFactoryMakers.h"
#include "ui/views/qt/ZirVstMainForm.h"
#include "visualization/core/StringDrawingUtil.h"
#include "ui/views/qt/ModalDialogs.h"

namespace qvx {

// One set of hooks for the whole process, made at the first call. SetChartWindowsMainForm and
// initializeCurvesQt fill it, and an unset hook is skipped or replaced by the window's own way.
TChartWindowServices& ChartWindowServices() {
  static TChartWindowServices services;
  return services;
}

namespace curves_chart_window {

QString Text(const char* AText) { return QString::fromStdString(TranslateText(AText)); }

// The captions of the legend and value switches, in the main and the popup menu.
constexpr TChartDisplayActions::TCaptions kChartSwitchCaptions{"&Legend", "Legend in chart", "&Value indication"};

// The gravity unit of the chart's presentation units, for Arias intensities.
const TCompoundUnitWithConstUnits* GravityUnitOf(const TGraph* AGraph) {
  // Each link of the chain may be missing, and the result is then null, which the constructor
  // hands on to the view data.
  const TDataModel* model = AGraph ? AGraph->DataModel() : nullptr;
  const TGenInfo* info = model ? model->GenInfo() : nullptr;
  const TSystemOfUnits* units = info ? info->PresentationSystemOfUnits() : nullptr;
  return units ? units->Gravity : nullptr;
}

// The fields of a line as delimited text: tabs and blanks (any character up
// to the blank) separate fields, double quotes hold a field with blanks.
std::vector<std::string> DelimitedFields(const std::string& ALine) {
  // A run of blanks separates once, so two tabs in a row give no empty field; an empty field has
  // to be written as a pair of quotes. The line a "b c" d gives the three fields a, b c and d.
  std::vector<std::string> fields;
  std::size_t i = 0;
  // The cast keeps bytes from 128 up, such as those of UTF-8 letters, from turning negative where
  // char is signed and being taken for blanks.
  const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  while (i < ALine.size()) {
    while (i < ALine.size() && blank(ALine[i])) ++i;
    // Blanks at the end of the line must not add an empty field.
    if (i >= ALine.size()) break;
    std::string field;
    if (ALine[i] == '"') {
      ++i;
      while (i < ALine.size()) {
        if (ALine[i] == '"') {
          // A doubled quote inside a quoted field stands for one quote character: "a""b" is read
          // as a"b.
          if (i + 1 < ALine.size() && ALine[i + 1] == '"') {
            field += '"';
            i += 2;
            continue;
          }
          // The closing quote ends the field even without a blank after it, so "a"b gives the
          // fields a and b. When no closing quote comes, the field runs to the end of the line.
          ++i;
          break;
        }
        field += ALine[i++];
      }
    } else {
      while (i < ALine.size() && !blank(ALine[i])) field += ALine[i++];
    }
    fields.push_back(field);
  }
  return fields;
}

}  // namespace curves_chart_window

using namespace curves_chart_window;

TFrmChart::TFrmChart(QWidget* AOwner, TGraph* AGraph, TVistarProjectManager* AProjectManager)
    : TFrmMDIViewBase(AOwner, AProjectManager),
      FGraph(AGraph),
      FVisualizationData(std::make_unique<TVisualizationDataCurves>(AProjectManager, AGraph, GravityUnitOf(AGraph))) {
  setObjectName("FrmChart");
  setWindowTitle(Text("Chart"));
  resize(738, 448);
  TVisualizationCurveChart& chart = Chart();
  // The chart widget belongs to the view data; the parent set here gives it its place in the
  // window, and the destructor takes it away again.
  chart.setParent(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(&chart);
  chart.OnDoubleClick = [this](QPoint APosition) { HandleChartDblClick(APosition); };
  // The main window's reset button follows the zoom state while the user zooms.
  chart.OnZoom = [](bool AZoomed) {
    if (const auto& button = MDIViewServices().EnableZoomResetButton) button(AZoomed);
  };
  chart.OnCustomClickLegend = [this](Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y) { HandleLegendClick(X, Y); };
  chart.SetShowValues(true);
  if (FGraph) {
    // These callbacks capture this, so the destructor has to clear them when the graph outlives
    // the window. OnDestroying covers the other order, in which the graph goes first.
    FGraph->OnChanged = [this](TGraph&) { UpdateChart(); };
    FGraph->OnCreatePreview = [this] { return CreateGraphPreview(); };
    FGraph->OnDestroying = [this](TGraph&) { FGraph = nullptr; };
  }
  // Creates the actions that the lines below and updateGraphTypeControls work on, so it has to
  // come before them.
  buildMenus();
  DetermineCaption();
  // buildMenus checks some switches as a default; from here on they show what the chart really
  // has, the same in the main and the popup menu.
  FDisplay.PopupValueIndication->setChecked(FDisplay.ValueIndication->isChecked());
  FDisplay.Legend->setChecked(chart.ShowLegend());
  FDisplay.PopupLegend->setChecked(chart.ShowLegend());
  FDisplay.LegendInChart->setChecked(chart.ShowLegendInChart());
  FDisplay.PopupLegendInChart->setChecked(chart.ShowLegendInChart());
  FDisplay.LegendInChart->setVisible(true);
  FDisplay.PopupLegendInChart->setVisible(true);
  FFrmExtremeTable = new TFrmExtremeValueTable(this);
  // Qt::Tool turns the child into a window of its own that stays above this one.
  FFrmExtremeTable->setWindowFlags(Qt::Tool);
  FFrmAriasDuration = new TFrmAriasDurationDialog(this);
  updateGraphTypeControls();
}

TFrmChart::~TFrmChart() {
  // Set before anything is torn down, so that an activation arriving while the tool windows are
  // deleted makes FormActivate return at once.
  FDestroying = true;
  // The graph may live on and change later; without this it would call into a destroyed window.
  if (FGraph) {
    FGraph->OnChanged = nullptr;
    FGraph->OnCreatePreview = nullptr;
    FGraph->OnDestroying = nullptr;
  }
  // The tool windows are children of this window; the view data's chart is too, and goes with the view data.
  delete FFrmExtremeTable.data();
  delete FFrmAriasDuration.data();
  // Detached before the view data goes, so that the chart has one owner left and the widget's own
  // clean-up of its children cannot reach it.
  Chart().setParent(nullptr);
  FVisualizationData.reset();
}

TVisualizationCurveChart& TFrmChart::Chart() const { return FVisualizationData->Chart(); }

TFrmExtremeValueTable& TFrmChart::ExtremeValuesWindow() const { return *FFrmExtremeTable; }

TFrmAriasDurationDialog& TFrmChart::AriasDurationDialog() const { return *FFrmAriasDuration; }

// --- menus -------------------------------------------------------------------------------------

void TFrmChart::buildMenus() {
  FMainMenu = std::make_unique<TQtMenuEntry>();
  // The shortcut context limits the keys to the window that has the focus. With a wider context,
  // several open chart windows would each claim Ctrl+C and Qt would report the key as ambiguous.
  const auto shortcut = [](QAction* AAction, const char* AKeys) {
    AAction->setShortcut(QKeySequence(QString::fromLatin1(AKeys)));
    AAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    return AAction;
  };
  TQtMenuEntry& edit = FMainMenu->AddMenu(TranslateText("&Edit"));
  shortcut(edit.AddItem(TranslateText("&Copy..."), [this](TMenuEntry&) { OnCopyClick(); }).Action(), "Ctrl+C");
  edit.AddSeparator();
  edit.AddItem(TranslateText("Add curve from current project"),
               [this](TMenuEntry&) { AddCurveFromProject(TCurveDataContainerLoaderMode::cdlmCurrent); });
  edit.AddItem(TranslateText("Add curve from another project..."),
               [this](TMenuEntry&) { AddCurveFromProject(TCurveDataContainerLoaderMode::cdlmNewExternalCXX); });
  FAddFromClipboard =
      edit.AddItem(TranslateText("Add curve from clipboard"), [this](TMenuEntry&) { AddCurveFromClipboard(); })
          .Action();
  // Whether the clipboard holds curve data is found out when the menu opens, so changes of the
  // clipboard need not be watched.
  connect(edit.Menu(), &QMenu::aboutToShow, this, [this] { updateClipboardItems(); });

  TQtMenuEntry& view = FMainMenu->AddMenu(TranslateText("&View"));
  // The two zoom items have no handler and stay hidden.
  view.AddItem(TranslateText("Zoom &in")).Action()->setVisible(false);
  view.AddItem(TranslateText("Zoom &out")).Action()->setVisible(false);
  shortcut(view.AddItem(TranslateText("&Reset view"), [this](TMenuEntry&) { OnResetViewClick(); }).Action(), "Ctrl+R");
  view.AddSeparator();
  // This item and the separator after it are kept as members because updateGraphTypeControls shows
  // them for the Fourier graph types and hides them for the others.
  FDynamicResults =
      view.AddItem(TranslateText("Dynamic results"), [this](TMenuEntry&) { ShowDynamicResults(); }).Action();
  FSepDynamics = view.AddSeparator().Action();
  shortcut(view.AddItem(TranslateText("&Table"), [this](TMenuEntry&) { OnTableClick(); }).Action(), "Ctrl+T");
  // The switches get a function that returns the chart and ask for it when they need it.
  FDisplay.AddToMainMenu(view, kChartSwitchCaptions, [this]() -> TVisualizationCurveChart& { return Chart(); });
  shortcut(FDisplay.Legend, "Ctrl+L");
  FDisplay.Legend->setChecked(true);
  FDisplay.ValueIndication->setChecked(true);

  TQtMenuEntry& format = FMainMenu->AddMenu(TranslateText("For&mat"));
  shortcut(format
               .AddItem(TranslateText("&Settings..."),
                        [this](TMenuEntry&) { showCurveSettings(TFocusMode::fmFocusChartTab); })
               .Action(),
           "F3");
  format.AddItem(TranslateText("Develop")).Action()->setVisible(false);
  // Each window's own short cuts work while focus is in it, also before its menus joined the menu bar.
  for (QMenu* menu : FMainMenu->Menus()) addActions(menu->actions());

  // A child of the window, so Qt deletes it together with the window.
  FPopupMenu = new QMenu(this);
  QAction* copy = FPopupMenu->addAction(Text("&Copy"), this, [this] { OnCopyClick(); });
  copy->setToolTip(Text("Copy the chart to the clipboard"));
  FPopupMenu->addSeparator();
  QMenu* add = FPopupMenu->addMenu(Text("Add curve"));
  add->addAction(Text("From current project..."), this,
                 [this] { AddCurveFromProject(TCurveDataContainerLoaderMode::cdlmCurrent); })
      ->setToolTip(Text("Adds a curve from the current project"));
  add->addAction(Text("From another project (pre-calc)..."), this,
                 [this] { AddCurveFromProject(TCurveDataContainerLoaderMode::cdlmNewExternalCXX); })
      ->setToolTip(Text("Adds a curve from another project"));
  // This choice has no counterpart in the Edit menu; it differs from the entry above by the loader
  // mode it passes.
  add->addAction(Text("From another project (all)..."), this,
                 [this] { AddCurveFromProject(TCurveDataContainerLoaderMode::cdlmNewExternalAll); })
      ->setToolTip(Text("Adds a curve from another project"));
  FPopupFromClipboard = add->addAction(Text("From clipboard"), this, [this] { AddCurveFromClipboard(); });
  // The submenu's opening refreshes the same two actions as the Edit menu's.
  connect(add, &QMenu::aboutToShow, this, [this] { updateClipboardItems(); });
  QMenu* popupView = FPopupMenu->addMenu(Text("&View"));
  popupView->addAction(Text("&Reset view"), this, [this] { OnResetViewClick(); })
      ->setToolTip(Text("Resets the zoom factor to 1:1"));
  popupView->addSeparator();
  popupView->addAction(Text("&Table"), this, [this] { OnTableClick(); })
      ->setToolTip(Text("Show the point coordinate table"));
  FDisplay.AddToPopup(*popupView, kChartSwitchCaptions, [this]() -> TVisualizationCurveChart& { return Chart(); });
  FDisplay.PopupLegend->setChecked(true);
  FDisplay.PopupValueIndication->setChecked(true);
  FPopupMenu->addSeparator();
  FPopupMenu->addAction(Text("Settings..."), this, [this] { showCurveSettings(TFocusMode::fmFocusChartTab); });
}

std::vector<QMenu*> TFrmChart::ViewMenus() const { return FMainMenu->Menus(); }

QAction* TFrmChart::MainMenuAction(const std::vector<std::string>& APath) const {
  return MenuBarActionByPath(*FMainMenu, APath);
}

QAction* TFrmChart::PopupMenuAction(const std::vector<std::string>& APath) const {
  return FindActionByPath(FPopupMenu->actions(), APath);
}

void TFrmChart::contextMenuEvent(QContextMenuEvent* AEvent) {
  // popup returns at once, unlike exec, so the event ends before an item is picked. Accepting it
  // keeps the parent widgets from showing a context menu too.
  FPopupMenu->popup(AEvent->globalPos());
  AEvent->accept();
}

void TFrmChart::updateClipboardItems() {
  // Both actions are set together, whichever of the two menus is about to open.
  const bool holds = ClipboardHoldsCurveData();
  FAddFromClipboard->setEnabled(holds);
  FPopupFromClipboard->setEnabled(holds);
}

void TFrmChart::showCurveSettings(TFocusMode AFocusMode) {
  // Without a graph no dialog appears, but the controls below are still brought up to date.
  if (FGraph) {
    // Curves of projects come from the project's curves manager, when it has one.
    TCurveDataContainerLoader loader;
    TExternalProjectManagerFor external;
    auto* project = dynamic_cast<TVistarProjectManager*>(ProjectManager());
    // When the project or its curves manager is missing, both functions stay empty and the dialog
    // is opened with empty ones. Otherwise they hold a plain pointer to the manager and are valid
    // as long as it lives.
    if (auto* curves = project ? dynamic_cast<TCurvesManager*>(project->CurvesManager()) : nullptr) {
      loader = [curves](TCurveDataContainerLoaderMode AMode, const std::string& AName) {
        return curves->CurveDataContainerLoader(AMode, AName);
      };
      external = [curves](TCurveDataContainer& AData) { return curves->GetExternalProjectManagerFor(AData); };
    }
    ShowCurveOptions(
        this, *FGraph, std::move(loader),
        [this](double& AXMin, double& AXMax, double& AYMin, double& AYMax) { GetScale(AXMin, AXMax, AYMin, AYMax); },
        AFocusMode, std::move(external));
  }
  // The graph type's controls follow whatever the dialog changed.
  updateGraphTypeControls();
  // Runs whether or not the dialog changed something, as its result is not looked at.
  UpdateChart();
}

// --- clipboard ---------------------------------------------------------------------------------

bool TFrmChart::ClipboardTextHoldsCurveData(const std::string& AText) {
  // Curve data needs a heading line with at least two fields and one more line. "X\tY\r\n1\t2"
  // splits into two lines, the first with the fields X and Y, and is accepted; "X\tY\r\n" has one
  // line and is not, since a line break at the end opens no new line.
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < AText.size()) {
    std::size_t end = AText.find_first_of("\r\n", start);
    if (end == std::string::npos) end = AText.size();
    lines.push_back(AText.substr(start, end - start));
    start = end;
    // CR followed by LF is skipped as one break, while a lone CR or a lone LF counts as a break as
    // well.
    if (start < AText.size() && AText[start] == '\r') ++start;
    if (start < AText.size() && AText[start] == '\n') ++start;
  }
  // The size is tested first, because front() must not be called on an empty vector.
  return lines.size() >= 2 && DelimitedFields(lines.front()).size() > 1;
}

bool TFrmChart::ClipboardHoldsCurveData() { return ClipboardTextHoldsCurveData(GetClipboardText()); }

void TFrmChart::AddCurveFromClipboard() {
  if (FGraph) FGraph->AddCurveFromClipboard();
}

void TFrmChart::AddCurveFromProject(TCurveDataContainerLoaderMode AMode) {
  auto* project = dynamic_cast<TVistarProjectManager*>(ProjectManager());
  auto* curves = project ? dynamic_cast<TCurvesManager*>(project->CurvesManager()) : nullptr;
  // Checked before the loader runs, so the user is not asked for a file that could not be used.
  if (!FGraph || !curves) return;
  // Another project's file is asked for; cancelled, nothing happens.
  TCurveDataContainer* data = curves->CurveDataContainerLoader(AMode, std::string());
  if (!data) return;
  // The kinds of axis values that can be drawn without a picked node or stress point.
  const auto stepLike = [](TCurveDataGroup AGroup) {
    return AGroup == TCurveDataGroup::cdgStep || AGroup == TCurveDataGroup::cdgTime ||
           AGroup == TCurveDataGroup::cdgMultiplier || AGroup == TCurveDataGroup::cdgForce;
  };
  // A chart of steps, times, multipliers or forces alone needs no points of the other project.
  const bool usable = AMode == TCurveDataContainerLoaderMode::cdlmCurrent
                          ? !data->IsEmpty()
                          : (stepLike(FGraph->GroupX) && stepLike(FGraph->GroupY)) || !data->IsEmpty();
  if (!usable) {
    ShowWarningMessage(TranslateText("The selected project has no data for curves."), TranslateText("Warning"));
    return;
  }
  // The dialog is an installed function and may be unset. It gets the number of the curve to come:
  // with two curves in the graph, that is 3. The chart is redrawn only when the dialog reports
  // success.
  const TShowCurveGeneration& generate = CurveGenerationDialog();
  if (generate &&
      generate(*data, *FGraph, FGraph->SettingsFlags.NumCurves + 1, curves->GetExternalProjectManagerFor(*data)))
    UpdateChart();
}

// --- drawing -----------------------------------------------------------------------------------

void TFrmChart::UpdateChart() {
  // Comes before the test of the graph, so a window whose graph is gone hides the controls of the
  // graph type as well.
  updateGraphTypeControls();
  if (!FGraph) return;
  FVisualizationData->DrawChart();
  // An open table follows the active curve; a missing one is not created here, since this also
  // runs for each change the graph reports.
  if (TFrmTable* table = ExistingPointTableWindow()) table->UpdateTable(FGraph, FGraph->SettingsFlags.ActiveCurve);
}

void TFrmChart::ReInitializeDisplay() { FVisualizationData->DrawChart(); }

// The two unit systems are not used: the chart is drawn anew as a whole.
void TFrmChart::UnitsChanged(const TSystemOfUnits*, const TSystemOfUnits*) { FVisualizationData->DrawChart(); }

std::string TFrmChart::GetViewDescription() const {
  return FGraph ? FGraph->SettingsStrings.ChartTitle : std::string();
}

// The graph calls this through OnCreatePreview. The result is an SVG document of 800 by 800 units,
// written to memory.
std::vector<std::uint8_t> TFrmChart::CreateGraphPreview() {
  constexpr int kSize = 800;
  TVisualizationCurveChart& chart = Chart();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  svg.setSize(QSize(kSize, kSize));
  svg.setViewBox(QRect(0, 0, kSize, kSize));
  svg.setResolution(96);
  // The picture is painted from the same chart that is on the screen, so its background is
  // switched off for the painting and then put back as it was, shown or not.
  const bool background = chart.chart()->isBackgroundVisible();
  chart.chart()->setBackgroundVisible(false);
  {
    // The inner block ends the painter before the bytes are read. QSvgGenerator writes out the
    // document when painting ends, so reading earlier would give an incomplete one.
    QPainter painter(&svg);
    // The rectangle is given from the bottom up: it starts at y = 800 and its height of -800 takes
    // it to y = 0.
    chart.PrintToCanvas(96, true, QRect(0, kSize, kSize, -kSize), painter);
  }
  chart.chart()->setBackgroundVisible(background);
  return {bytes.begin(), bytes.end()};
}

void TFrmChart::GetScale(double& AXMin, double& AXMax, double& AYMin, double& AYMax) const {
  const chart::TChartAxis& bottom = Chart().AxisState(true);
  const chart::TChartAxis& left = Chart().AxisState(false);
  AXMin = bottom.Minimum;
  AXMax = bottom.Maximum;
  AYMin = left.Minimum;
  AYMax = left.Maximum;
}

void TFrmChart::wheelEvent(QWheelEvent* AEvent) {
  // A purely horizontal scroll does not zoom and is left to the base class.
  if (AEvent->angleDelta().y() == 0) {
    TFrmMDIViewBase::wheelEvent(AEvent);
    return;
  }
  // The position is passed in screen coordinates, not in those of this window.
  Chart().HandleMouseWheel(AEvent->angleDelta().y(), AEvent->globalPosition().toPoint());
  AEvent->accept();
}

// --- points, legend and tool windows ---------------------------------------------------------------

void TFrmChart::HandleChartDblClick(QPoint APosition) {
  if (!FGraph) return;
  // A double click that meets no point does nothing.
  const std::optional<TVisualizationCurveChart::TPointHit> hit = Chart().PointAt(APosition);
  if (!hit) return;
  // The chart counts curves from 0, the graph and the tables from 1: a hit on Curve 0 is curve 1.
  const std::int32_t curve = hit->Curve + 1;
  if (!hit->Extreme) {
    TFrmTable* table = PointTableWindow(this);
    table->SetProjectManager(ProjectManager());
    table->show();
    // The table has to be filled with this curve before GotoPoint can find the row.
    // GetIndexFromChart takes the curve counted from 0 again and turns the chart's point index
    // into the one the table uses.
    table->UpdateTable(FGraph, curve);
    table->GotoPoint(curve, FVisualizationData->GetIndexFromChart(curve - 1, hit->ValueIndex));
    return;
  }
  FFrmExtremeTable->show();
  FFrmExtremeTable->UpdateTable(dynamic_cast<TVistarProjectManager*>(ProjectManager()), FGraph, curve);
  // An extreme value is found by its coordinates, not by an index as in the point table.
  FFrmExtremeTable->GotoPoint(hit->X, hit->Y);
}

void TFrmChart::HandleLegendClick(int AX, int AY) {
  if (!FGraph) return;
  // A click on the legend's item 2 makes curve 3 active. This is set before the dialog opens,
  // because the dialog starts on the active curve's tab.
  FGraph->SettingsFlags.ActiveCurve = Chart().LegendItemAt(QPoint(AX, AY)) + 1;
  showCurveSettings(TFocusMode::fmFocusActiveCurveTab);
}

void TFrmChart::OnTableClick() {
  if (!FGraph) return;
  TFrmTable* table = PointTableWindow(this);
  table->SetProjectManager(ProjectManager());
  table->show();
  table->UpdateTable(FGraph, FGraph->SettingsFlags.ActiveCurve);
}

void TFrmChart::OnExtremeValuesTableClick() {
  if (!FGraph) return;
  FFrmExtremeTable->show();
  FFrmExtremeTable->UpdateTable(dynamic_cast<TVistarProjectManager*>(ProjectManager()), FGraph,
                                FGraph->SettingsFlags.ActiveCurve);
}

void TFrmChart::OnAriasDurationDialogClick() {
  // The dialog makes sense for Arias graphs alone, and updateGraphTypeControls shows its button
  // for that type only; the test also covers calls that come another way.
  if (!FGraph || FGraph->GraphType() != TGraphType::gtArias) return;
  FFrmAriasDuration->show();
  FFrmAriasDuration->SetState(*FGraph);
}

void TFrmChart::OnResetViewClick() {
  // The zoom is undone in code, so the main window's reset button is switched off here explicitly.
  Chart().UndoZoom();
  if (const auto& button = MDIViewServices().EnableZoomResetButton) button(false);
}

void TFrmChart::ShowDynamicResults() {
  TfrmDynResults dialog(this, FGraph);
  ExecModal(dialog);
}

void TFrmChart::UpdateToolWindows() {
  if (!FGraph) return;
  // Hidden windows are left as they are, because the commands that open them fill them right after
  // show(). FormActivate calls this so that visible ones change over to this window's graph.
  const std::int32_t active = FGraph->SettingsFlags.ActiveCurve;
  if (TFrmTable* table = ExistingPointTableWindow(); table && table->isVisible()) table->UpdateTable(FGraph, active);
  if (FFrmExtremeTable->isVisible())
    FFrmExtremeTable->UpdateTable(dynamic_cast<TVistarProjectManager*>(ProjectManager()), FGraph, active);
  if (FFrmAriasDuration->isVisible() && FGraph->GraphType() == TGraphType::gtArias)
    FFrmAriasDuration->SetState(*FGraph);
}

void TFrmChart::HideToolWindows() { HideToolWindows(QApplication::activeWindow()); }

// When the focus is in one of the three tool windows, or in a widget inside one, all three stay
// open. Otherwise they are hidden, also when AActive is null because no window of the application
// is active.
void TFrmChart::HideToolWindows(const QWidget* AActive) {
  TFrmTable* table = ExistingPointTableWindow();
  const auto isActive = [AActive](const QWidget* AWindow) {
    return AWindow && AActive && (AWindow == AActive || AWindow->isAncestorOf(AActive));
  };
  if (isActive(table) || isActive(FFrmExtremeTable) || isActive(FFrmAriasDuration)) return;
  if (table) table->hide();
  FFrmExtremeTable->hide();
  FFrmAriasDuration->hide();
}

// --- the main window -----------------------------------------------------------------------------

void TFrmChart::setControl(const std::string& AName, std::optional<bool> AEnabled, std::optional<bool> AVisible,
                           const std::string& AHint) {
  // Keeps one entry per control name. A later call replaces the entry as a whole, including the
  // parts it leaves open: after setControl(name, true, {}), a visibility set earlier is no longer
  // in the entry. Nothing reaches the main window until publishControls.
  const auto it = std::find_if(FMainFormControls.begin(), FMainFormControls.end(),
                               [&](const TMainFormControlState& AState) { return AState.Name == AName; });
  TMainFormControlState state{AName, AEnabled, AVisible, AHint};
  if (it == FMainFormControls.end()) FMainFormControls.push_back(state);
  else *it = state;
}

void TFrmChart::publishControls() {
  if (const auto& set = MDIViewServices().SetMainFormControls) set(*this, FMainFormControls);
}

void TFrmChart::hideDynamicsControls() {
  // Changes the recorded state but does not publish it; both callers do that afterwards.
  FDynamicResults->setVisible(false);
  FSepDynamics->setVisible(false);
  setControl("tbAriasDuration", false, false);
}

void TFrmChart::updateGraphTypeControls() {
  // Everything special to a graph type is hidden first and then shown again where it fits, so a
  // graph that changes from Arias to another type leaves no button behind.
  hideDynamicsControls();
  if (FGraph) {
    switch (FGraph->GraphType()) {
      case TGraphType::gtFourierPower:
      case TGraphType::gtFourierAmplitude:
        FDynamicResults->setVisible(true);
        FSepDynamics->setVisible(true);
        break;
      case TGraphType::gtArias: setControl("tbAriasDuration", true, true); break;
      // These types have no controls of their own. They are listed so that a type missing here
      // ends in the exception below; a new graph type needs a case in this switch.
      case TGraphType::gtNormal:
      case TGraphType::gtPSA:
      case TGraphType::gtDRF:
      case TGraphType::gtAmplification:
      case TGraphType::gtCrossSectionCurves: break;
      default: throw Exception(Format("Fatal error: unknown graph type: %d", {static_cast<int>(FGraph->GraphType())}));
    }
  }
  publishControls();
}

void TFrmChart::UpdateMainFormButtons() {
  TFrmMDIViewBase::UpdateMainFormButtons();
  // Switched off, with their visibility left open. The empty braces below leave the enabled state
  // or the visibility open in the same way.
  for (const char* name : {"btnScale", "tbStepPhases", "cbPlotType", "cbSteps"}) setControl(name, false, {});
  setControl("btnSaveChart", true, true, TranslateText("Save chart"));
  setControl("btnTable", true, {});
  setControl("btnSaveView", false, false);
  for (const char* name : {"btnZoomReset", "sepChart"}) setControl(name, {}, true);
  for (const char* name : {"btnZoomIn", "btnZoomOut", "btnZoomRes", "sepZoom", "btnRotate", "btnPan", "sepPanRot"})
    setControl(name, {}, false);
  setControl("tbExtremeValuesTable", true, true);
  setControl("btnChartSettings", true, true);
  // Sent once after the last change, so the main window gets the complete list instead of a
  // message per control.
  publishControls();
  // This window may already be zoomed when it becomes active, so the button takes its state from
  // the chart.
  if (const auto& button = MDIViewServices().EnableZoomResetButton) button(Chart().Zoomed());
}

void TFrmChart::MainFormToolClick(TMainFormTool ATool) {
  switch (ATool) {
    case TMainFormTool::mftTable: OnTableClick(); break;
    case TMainFormTool::mftExtremeValues: OnExtremeValuesTableClick(); break;
    case TMainFormTool::mftAriasDuration: OnAriasDurationDialogClick(); break;
    case TMainFormTool::mftResetView: OnResetViewClick(); break;
    case TMainFormTool::mftChartSettings: showCurveSettings(TFocusMode::fmFocusChartTab); break;
  }
}

void TFrmChart::FormActivate() {
  // Activation can still arrive while the destructor deletes the tool windows.
  if (FDestroying) return;
  if (OnUpdatePlotTypeComboBox()) OnUpdatePlotTypeComboBox()(this);
  if (OnActiveFormChanged()) OnActiveFormChanged()(this);
  TFrmMDIViewBase::FormActivate();
  UpdateToolWindows();
  Chart().update();
  setControl("tbExtremeValuesTable", true, true);
  // Last, because it also publishes the control set on the line before.
  updateGraphTypeControls();
}

bool TFrmChart::event(QEvent* AEvent) {
  // The window learns that it was put into an MDI sub-window by its change of parent. The old
  // connection is cut first, so a move to another sub-window does not leave it reacting to both.
  if (AEvent->type() == QEvent::ParentChange) {
    QObject::disconnect(FSubWindowState);
    if (auto* window = qobject_cast<QMdiSubWindow*>(parentWidget()))
      FSubWindowState = QObject::connect(
          window, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates AOld, Qt::WindowStates ANew) {
            // The signal also reports minimising and maximising; comparing the active flag before
            // and after lets through just the changes of activation.
            const bool was = AOld.testFlag(Qt::WindowActive), is = ANew.testFlag(Qt::WindowActive);
            // Queued: the main window learns of a new sub-window only after adding it, which activates it.
            if (is && !was)
              QMetaObject::invokeMethod(
                  this, [this] { FormActivate(); }, Qt::QueuedConnection);
            if (was && !is) FormDeactivate();
          });
  }
  return TFrmMDIViewBase::event(AEvent);
}

void TFrmChart::FormDeactivate() {
  // The timer has this window as its context, so the call is dropped when the window is destroyed
  // before it runs.
  TFrmMDIViewBase::FormDeactivate();
  // The focus may be on its way into one of the tool windows: decided once it arrived.
  QTimer::singleShot(0, this, [this] { HideToolWindows(); });
}

void TFrmChart::FormClose(bool& AAllowClose) {
  // The question about unsaved changes comes first, while the window and its controls are still
  // complete. The controls of the graph type are then withdrawn, so the main window does not keep
  // showing them for a closed chart.
  if (FGraph) FGraph->SaveChangesQuery();
  hideDynamicsControls();
  publishControls();
  TFrmMDIViewBase::FormClose(AAllowClose);
}

// --- pictures ------------------------------------------------------------------------------------

void TFrmChart::OnCopyClick() {
  // With a main form set, the copy goes through it; otherwise the window runs it itself.
  if (const auto& print = ChartWindowServices().PrintOrCopy) print(TCopyDestination::cdClipBoard);
  else PrintOrCopy(TCopyDestination::cdClipBoard);
}

void TFrmChart::PrintOrCopy(TCopyDestination ADestination) {
  // Two projects are passed: the window's own goes into the request, and the view data's supplies
  // the chart's print record. The output comes back through PrintDisplay with the record to use.
  RunChartPrintOrCopy(this, ADestination, ProjectManager(), FVisualizationData->ProjectManager(),
                      [this, ADestination](const TPrintRecord& ARecord) { PrintDisplay(ADestination, ARecord); });
}

std::string TFrmChart::AskExportFileName() const {
  const std::string proposed = TextToFileName(FGraph ? FGraph->SettingsStrings.ChartTitle : std::string()) + ".svg";
  return AskChartExportFileName(proposed, Text("Export curve").toStdString());
}

void SetChartWindowsMainForm(TZirVstMainForm* AMainForm) {
  if (!AMainForm) {
    ChartWindowServices().PrintOrCopy = {};
    return;
  }
  // The hook is stored for the whole process and may outlive the form. The QPointer becomes null
  // when the form is destroyed, and the call then does nothing.
  QPointer<TZirVstMainForm> form(AMainForm);
  ChartWindowServices().PrintOrCopy = [form](TCopyDestination ADestination) {
    if (form) form->PrintOrCopy(ADestination);
  };
}

void RunChartPrintOrCopy(QWidget* AOwner, TCopyDestination ADestination, TProjectManager* AProject,
                         TVistarProjectManager* ACurvesProject,
                         const std::function<void(const TPrintRecord&)>& AOutput) {
  TPrintOrCopyRequest request;
  request.Owner = AOwner;
  request.Destination = ADestination;
  request.Project = AProject;
  request.Group = TPrintSettingsGroup::psgChart;
  request.ShowLayout = false;
  // The record starts from the chart settings of the curves' project; AOutput receives a record
  // again when the output is made.
  request.Record = TVisualizationCurvesBase::ChartPrintRecord(ACurvesProject);
  RunPrintOrCopy(request, AOutput);
}

std::string AskChartExportFileName(const std::string& AProposedName, const std::string& ATitle) {
  TSaveFileRequest request;
  request.Title = ATitle;
  request.FileName = AProposedName;
  // Captions and patterns alternate, separated by bars. SVG comes first, in line with the default
  // extension below.
  request.Filter = TranslateText("Vector files (*.svg)") + "|*.svg|" + TranslateText("PDF files (*.pdf)") + "|*.pdf";
  request.DefaultExtension = "svg";
  request.FolderMustExist = true;
  return AskSaveFileName(request);
}

void TFrmChart::PrintDisplay(TCopyDestination ADestination, const TPrintRecord& APrintRecord) {
  switch (ADestination) {
    case TCopyDestination::cdPrinter: FVisualizationData->PlotToPrinter(APrintRecord); break;
    case TCopyDestination::cdClipBoard: FVisualizationData->PlotToClipboard(APrintRecord); break;
    // Metafiles do not exist on this platform: the chart's vector file, SVG, stands in for them.
    case TCopyDestination::cdWMFFile:
    case TCopyDestination::cdEMFFile:
    case TCopyDestination::cdExport: {
      const std::string file = AskExportFileName();
      // An empty name means that no file was chosen, so nothing is written.
      if (file.empty()) return;
      FVisualizationData->ExportPlot(file, APrintRecord);
      break;
    }
    // Other destinations produce no output.
    default: break;
  }
}

QImage TFrmChart::PlotToImage(const TPrintRecord& APrintRecord) {
  return FVisualizationData->PlotToGraphic(APrintRecord);
}

void TFrmChart::SaveChart() {
  if (!FGraph) return;
  // Saved first, so that the chart list refreshed below is built after the graph was stored.
  FGraph->Save();
  if (const auto& update = ChartWindowServices().UpdateMainChart) update();
}

// --- the view factory's maker ----------------------------------------------------------------------

void initializeCurvesQt() {
  // Fills hooks shared by the whole process. A hook added here also needs its removal in
  // finalizeCurvesQt, or its function would stay callable after the windows' support is gone.
  TViewFactoryMakers& makers = ViewFactoryMakers();
  makers.Chart = [](QWidget* AOwner, TVistarProjectManager& AProject, TObject* AGraph) -> TViewWindow {
    auto* graph = dynamic_cast<TGraph*>(AGraph);
    // The factory passes a plain TObject; one that is not a TGraph gives no window.
    if (!graph) return nullptr;
    return std::make_unique<TFrmChart>(AOwner, graph, &AProject);
  };
  makers.ChartAdded = [](TFrmMDIViewBase& AWindow) {
    if (auto* chart = dynamic_cast<TFrmChart*>(&AWindow)) chart->UpdateGraph();
  };
  // Stored cross-section curves views open as windows: the windowed kind goes before the stored form that readers
  // without windows keep (a lookup finds the first registration of an identifier).
  UnregisterCsCurvesStoredViewData();
  // finalizeCurvesQt removes the registration by this same name, so the two strings have to stay
  // equal.
  TVisualizationDataManager::Register(
      TVisualizationDataCSCurves::kViewDataIdentifier, "TVisualizationDataCSCurves",
      [](TVisualizationProject_Abstract* AProject) {
        return std::unique_ptr<TVisualizationDataBase>(TVisualizationDataCSCurves::CreateEmpty(AProject));
      });
  RegisterCsCurvesStoredViewData();
  InstallCsCurvesWindows();
  InstallCurvesManagerForm();
  InstallCurveGenerationDialog();
  // "Create chart" of the model and structures views: the picked node or stress point joins the active curve
  // points, and a chart of it shows the current item's leading quantity (a node over a deformed mesh: its total
  // displacement).
  NeighbourWindows().CreateChart = [](TFrmVisualization& AView, const TPlotRec& APicked) {
    auto* project = dynamic_cast<TVistarProjectManager*>(AView.ProjectManager());
    TSelectionManager* selection = project ? project->SelectionManager() : nullptr;
    TCurvesManager_Virtual* curves = project ? project->CurvesManager() : nullptr;
    const TVisualizationData* data = AView.GetVisualizationData();
    // The project, its managers and the view's data are all needed; when one is missing, the
    // command ends before it has changed anything.
    if (!selection || !curves || !data || !data->DisplayManager()) return;
    const auto* node = dynamic_cast<const TPlotRecSymbolNode*>(&APicked);
    const auto* stressPoint = dynamic_cast<const TPlotRecSymbolStressPoint*>(&APicked);
    // At most one of the two casts succeeds, and the symbol must also carry its node or stress
    // point. From here on, a null node therefore means that a stress point was picked.
    if ((!node || !node->Node()) && (!stressPoint || !stressPoint->StressPoint())) return;
    // Charts follow the calculated results' curve points.
    if (!selection->CurvePointsPostCalc()) return;
    // A view of structures keeps its selection mode; the other modes change to the one for
    // calculated results.
    if (selection->NodeSelectionMode() != TNodeSelectionMode::nsmPostCalcStructures)
      selection->SetNodeSelectionMode(TNodeSelectionMode::nsmPostCalc);
    project->SwitchToCurveSelectMode();
    // The point is added before the chart is created below, which works from the active curve
    // points. Picking the same point again does not add it twice.
    if (node) selection->ActiveCurvePoints().AddIfNotExists(TPointVariant(node->Node()));
    else selection->ActiveCurvePoints().AddIfNotExists(TPointVariant(stressPoint->StressPoint()));
    // Announced after the point was added, so listeners already find it in the selection.
    selection->OnSelectionChanged().Notify();
    const TDisplayManager& display = *data->DisplayManager();
    // Total displacement is taken for a node only; a stress point picked over a deformed mesh
    // still uses the leading quantity of the display.
    curves->CreateChartFromDisplaytype(
        node && display.IsDeformedMesh() ? TContourType::ctUtot : display.DisplayType().GetLeadingContourType());
  };
  // Cross-section curves over steps join the project's charts.
  makers.LoadCharts = [](TVistarProjectManager& AProject) {
    if (auto* curves = dynamic_cast<TCurvesManager*>(AProject.CurvesManager())) curves->LoadCharts();
  };
  // A saved chart shows in the curves manager's chart list.
  ChartWindowServices().UpdateMainChart = [] {
    // With no curves manager window open, or with one that shows no project, there is no list to
    // refresh.
    if (TChartMainForm* window = CurvesManagerWindow(); window && window->Model().ProjectManager())
      window->UpdateProject(window->Model().ProjectManager());
  };
  // The curves manager's windows.
  TCurvesManagerViews& views = CurvesManagerViews();
  views.AddChartView = [](TVistarProjectManager& AProject, TGraph& AGraph) {
    return TViewFactory::AddChartView(&AProject, &AGraph);
  };
  views.AddCSCurvesView = [](TVistarProjectManager& AProject, TGraph& AGraph) {
    return TViewFactory::AddCSCurvesView(&AProject, &AGraph);
  };
  views.CloseViewsOf = [](TVistarProjectManager& AProject, const TGraph& AGraph) {
    auto* list = dynamic_cast<TVistarViewList*>(AProject.ViewList());
    if (!list) return;
    // Runs from the last view to the first, because closing can take a view out of the list: if
    // view 2 goes, views 1 and 0 keep their indexes. The loop does not stop at the first match, so
    // several windows of one graph are closed.
    for (std::int32_t i = list->Count() - 1; i >= 0; --i) {
      TFrmMDIViewBase_Virtual* view = list->GetViews(i);
      const auto* chart = dynamic_cast<const TFrmChart*>(view);
      const auto* curves = dynamic_cast<const TFormCSCurves*>(view);
      // Compared by address: the very same graph object is meant, not one with equal settings.
      if ((chart && chart->Graph() == &AGraph) || (curves && &curves->GetGraph() == &AGraph)) list->Close(view);
    }
  };
  views.RemoveLastView = [](TVistarProjectManager& AProject) {
    auto* list = dynamic_cast<TVistarViewList*>(AProject.ViewList());
    // The count is tested because an empty list would lead to the index -1.
    if (list && list->Count() > 0) list->Close(list->GetViews(list->Count() - 1));
  };
  views.ChooseProjectFile = [] {
    return ModalOpenFileName(nullptr, Text("Load curve from other project"), QString(),
                             Text("Projects (*.q3d *.q2d *.q2dx)") + QStringLiteral(";;") + Text("All files (*)"))
        .toStdString();
  };
}

void finalizeCurvesQt() {
  // Clears the PrintOrCopy hook only; UpdateMainChart, held in the same services, is cleared
  // separately below.
  SetChartWindowsMainForm(nullptr);
  // Assigning an empty value clears the five functions at once.
  CurvesManagerViews() = {};
  TViewFactoryMakers& makers = ViewFactoryMakers();
  makers.Chart = {};
  makers.ChartAdded = {};
  NeighbourWindows().CreateChart = {};
  makers.LoadCharts = {};
  ChartWindowServices().UpdateMainChart = {};
  // Takes back the windowed kind by the name it was registered under.
  TVisualizationDataManager::Unregister("TVisualizationDataCSCurves");
  UninstallCsCurvesWindows();
  UninstallCurvesManagerForm();
}

}  // namespace qvx
