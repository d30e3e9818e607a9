/*
 * Runs the cross-section curves window, from choosing the steps to printing the chart. The makers
 * registered at the end construct the form, which takes over a data object, places that object's
 * chart in its own layout and builds its menus before the data is initialized. Main menu, popup
 * menu and main window tools lead to the same command methods, which work on that one data object.
 * A chart that comes from a saved graph takes the same route but gets no result menus and no step
 * selection.
 */
#include "features/curves/qt/FrmCSCurves.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "core/MessageBoxes.h"
#include "core/Translate.h"
#include "features/curves/CurvesManager.h"
#include "features/curves/Graph.h"
#include "features/curves/paths/TableDataCSCurves.h"
#include "features/curves/qt/FrmCurvesChart.h"
#include "features/curves/qt/FrmExtremeValuesTable.h"
#include "features/curves/qt/VisualizationCurveChart.h"
#include "features/curves/qt/VisualizationDataCSCurves.h"
#include "features/tables/base/qt/InfoForms.h"
#include "model/PhaseData.h"
#include "project/manager/VistarProjectManager.h"
#include "runtime/Format.h"
#include "visualization/core/StringDrawingUtil.h"
#include "ui/views/qt/FrameSelectSteps.h"
#include "ui/views/VistarViewList.h"
#include "ui/views/qt/PrintOrCopyRun.h"
#include "ui/views/qt/QtMenuEntry.h"
#include "ui/views/qt/ViewFactory.h"
#include "ui/views/qt/ViewFactoryMakers.h"
#include "visualization/core/StepSelection.h"
#include "visualization/core/StringDrawingUtil.h"
#include "visualization/core/VisualizationProject.h"
#include "ui/views/qt/ModalDialogs.h"

namespace qvx {

namespace frm_cs_curves {

QString CsText(const char* AText) { return QString::fromStdString(TranslateText(AText)); }

// The captions of the legend and value switches, in the main and the popup menu.
constexpr TChartDisplayActions::TCaptions kCsSwitchCaptions{"Legend", "Legend in chart", "Value &indication"};

// The "Select steps for curves" dialog: the project's phases and steps, the style, OK and Cancel.
std::pair<std::vector<std::int32_t>, std::unique_ptr<TStepSelectionProperties>> AskStepsForCurves(
    QWidget* AParent, const TVisualizationProject_Abstract& AProject, const TStepSelectionProperties* APreset) {
  // Gives back the step numbers with the selection behind them. Cancel gives an empty list and a
  // null selection, and the callers take the empty list as the sign to do nothing.
  QDialog dialog(AParent);
  dialog.setObjectName(QStringLiteral("TSelectStepsForCurves"));
  dialog.setWindowTitle(CsText("Select steps for curves"));
  auto* layout = new QVBoxLayout(&dialog);
  auto* style = new QComboBox(&dialog);
  // The captions must stand in the order of the TPhaseSelectionStyle values, because the combo
  // index is cast to that type and back below.
  for (const std::string& caption : TSelectStepsDialog::StyleCaptions())
    style->addItem(QString::fromStdString(caption));
  layout->addWidget(style);
  auto* frame = new TFrameSelectSteps(&dialog);
  frame->LoadProject(AProject, true);
  // Nothing ticked but the preset; the last steps of phases without one.
  frame->Tree().UnSelectAll();
  if (APreset) frame->Tree().SetSelectionProperties(*APreset);
  else frame->Tree().SetPhaseSelectionStyle(TPhaseSelectionStyle::pssLastStepOnly);
  // Read from the tree after the preset or the default was applied, so the combo shows the style
  // that is in force.
  style->setCurrentIndex(static_cast<int>(frame->Tree().PhaseSelectionStyle()));
  frame->Refill();
  layout->addWidget(frame, 1);
  // QComboBox::activated reports choices by the user only, so setting the index in code never
  // overwrites the ticks of a preset.
  QObject::connect(style, &QComboBox::activated, &dialog, [frame](int AIndex) {
    frame->Tree().SetPhaseSelectionStyle(static_cast<TPhaseSelectionStyle>(AIndex));
    frame->Refill();
  });
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  // Wide enough for the last column ("Last step") to show whole, within the screen.
  const QMargins margins = layout->contentsMargins();
  // At least 720 wide, but the screen has the last word: columns of 500 with margins of 11 and 11
  // need 522 and give 720, while columns of 900 need 922 and are cut to 800 on a screen with 800
  // available.
  int width = std::max(720, frame->ColumnsWidth() + margins.left() + margins.right());
  if (const QScreen* screen = dialog.screen()) width = std::min(width, screen->availableGeometry().width());
  dialog.resize(width, 480);
  // Each continue shows the same dialog again with its ticks kept, so a refused selection can be
  // corrected. Only Cancel or an accepted selection leaves the loop.
  while (ExecModal(dialog) == QDialog::Accepted) {
    const TStepList steps = frame->Tree().CreateSelectedStepsList();
    if (steps.empty()) {
      ShowWarningMessage(TranslateText("No steps are selected."), TranslateText("Warning"));
      continue;
    }
    const auto count = static_cast<std::int32_t>(steps.size());
    // Exactly kConfirmStepCount steps pass without a question; one more asks, and No returns to
    // the dialog.
    if (count > TSelectStepsDialog::kConfirmStepCount &&
        !AskYesNoFmt(TranslateText("%d steps are selected. Curve generation might take a long time. Would you like "
                                   "to continue?"),
                     {count}, TranslateText("Confirmation")))
      continue;
    std::vector<std::int32_t> numbers;
    // Plain numbers are returned instead of the step objects, so the result does not depend on the
    // dialog's tree, which is destroyed on return.
    for (const auto& step : steps) numbers.push_back(step->StepNr().FValue);
    return {std::move(numbers), frame->Tree().CreateSelectionProperties()};
  }
  return {};
}

}  // namespace frm_cs_curves

using namespace frm_cs_curves;

// One chooser for the whole process, handed out by reference so that it can be replaced. While it
// is empty, the callers fall back to AskStepsForCurves.
TCsCurvesStepChooser& CsCurvesStepChooser() {
  static TCsCurvesStepChooser chooser;
  return chooser;
}

// AVisualizationData must not be null: the chart and the graph are reached through it from the
// first lines on.
TFormCSCurves::TFormCSCurves(QWidget* AOwner, std::unique_ptr<TVisualizationDataCSCurves> AVisualizationData,
                             TVistarProjectManager* AProjectManager)
    : TFrmMDIViewBase(AOwner, AProjectManager), FData(std::move(AVisualizationData)) {
  setObjectName("FormCSCurves");
  setWindowTitle(CsText("Curve (cross section)"));
  resize(568, 450);
  TVisualizationCurveChart& chart = Chart();
  chart.setParent(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(&chart);
  chart.OnDoubleClick = [this](QPoint APosition) { HandleChartDblClick(APosition); };
  // The main window's services are optional functions, so each is tested before it is called.
  chart.OnZoom = [](bool AZoomed) {
    if (const auto& button = MDIViewServices().EnableZoomResetButton) button(AZoomed);
  };
  chart.OnCustomClickLegend = [this](Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y) { HandleLegendClick(X, Y); };
  // buildMenus checks both value switches as a fixed true, so this call and that line must agree.
  chart.SetShowValues(true);
  // Made once and kept hidden until asked for. Qt::Tool makes it a window of its own although the
  // form is its parent.
  auto* extremes = new TFrmExtremeValueTable(this);
  extremes->setWindowFlags(Qt::Tool);
  FFrmExtremeTable = extremes;
  // Creates FMainMenu, to which addResultMenus appends, so the two calls cannot change places.
  buildMenus();
  addResultMenus();
  DetermineCaption();
  FData->Initialize();
}

void TFormCSCurves::addResultMenus() {
  // A saved chart has no source whose results it could show.
  const TCsCurvesConnectionData* connection = FData->ConnectionData();
  if (FData->IsGraphFromCurvesManager() || !connection) return;
  for (const TCsCurvesResultMenu& menu : connection->ResultMenus) cloneResultMenu(menu, *FMainMenu);
  // Covers the menus just added. The window's earlier actions are passed again, but a widget lists
  // an action only once, so no duplicates arise.
  for (QMenu* menu : FMainMenu->Menus()) addActions(menu->actions());
}

// Copies one entry and, by recursion, everything below it. An entry without children becomes an
// item, one with children a submenu. The contour type is captured by value, so the click handlers
// do not refer back to ASource.
void TFormCSCurves::cloneResultMenu(const TCsCurvesResultMenu& ASource, TQtMenuEntry& AParent) {
  const TContourType type = MenuItemContourType(ASource);
  TMenuClickEvent onClick;
  if (ResultMenuSelects(ASource)) onClick = [this, type](TMenuEntry&) { SelectContourType(type); };
  TQtMenuEntry& copy =
      ASource.Items.empty() ? AParent.AddItem(ASource.Caption, std::move(onClick)) : AParent.AddMenu(ASource.Caption);
  copy.SetTag(static_cast<std::int32_t>(type));
  if (ASource.ImageIndex >= 0) copy.SetImageIndex(ASource.ImageIndex);
  copy.Action()->setProperty("qvxDrawFormattedText", true);
  // AddMenu takes no click handler, so a submenu that also selects a result itself is connected
  // here.
  if (!ASource.Items.empty() && ResultMenuSelects(ASource))
    connect(copy.Action(), &QAction::triggered, this, [this, type] { SelectContourType(type); });
  for (const TCsCurvesResultMenu& item : ASource.Items) cloneResultMenu(item, copy);
  copy.SetVisible(ResultMenuShown(ASource));
  copy.SetEnabled(ASource.Enabled);
}

// The new type must be stored before ReInitialize runs. The buttons are refreshed last because
// they depend on the chart's zoom state.
void TFormCSCurves::SelectContourType(TContourType AContourType) {
  FData->SetContourType(AContourType);
  FData->ReInitialize();
  UpdateMainFormButtons();
}

TFormCSCurves::~TFormCSCurves() {
  // Set first, so that an activation arriving while the child windows go down is ignored by
  // FormActivate.
  FDestroying = true;
  delete FFrmExtremeTable.data();
  // The table's data model holds an unowned pointer to the curves data, so the window goes before
  // FData. Deleting null does nothing when no table was opened.
  delete FTable.data();
  // QWidget deletes the children it still has. The chart is reached through FData, so it is taken
  // out of the form before the data object is released.
  Chart().setParent(nullptr);
  FData.reset();
}

// Valid between the constructor, which creates the window, and the destructor.
TFrmExtremeValueTable& TFormCSCurves::ExtremeValuesWindow() const {
  return *static_cast<TFrmExtremeValueTable*>(FFrmExtremeTable.data());
}

// Null until OnTableClick has opened a table.
TFrmModelTable* TFormCSCurves::TableWindow() const { return static_cast<TFrmModelTable*>(FTable.data()); }

TGraph& TFormCSCurves::GetGraph() const { return FData->Graph(); }

TVisualizationCurveChart& TFormCSCurves::Chart() const { return FData->Chart(); }

// --- menus -------------------------------------------------------------------------------------

void TFormCSCurves::buildMenus() {
  // Needs FData, since both the popup and the initial check marks depend on it. The display
  // switches must be added to both menus before the check marks are set at the end.
  FMainMenu = std::make_unique<TQtMenuEntry>();
  // Returns the action so that the call can be wrapped around an AddItem expression. The shortcut
  // context limits the keys to the form and its children, so several open windows can use the same
  // keys.
  const auto shortcut = [](QAction* AAction, const char* AKeys) {
    AAction->setShortcut(QKeySequence(QString::fromLatin1(AKeys)));
    AAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    return AAction;
  };
  TQtMenuEntry& edit = FMainMenu->AddMenu(TranslateText("&Edit"));
  shortcut(edit.AddItem(TranslateText("&Copy..."), [this](TMenuEntry&) { OnCopyClick(); }).Action(), "Ctrl+C");
  TQtMenuEntry& view = FMainMenu->AddMenu(TranslateText("&View"));
  view.AddItem(TranslateText("Zoom &in")).Action()->setVisible(false);
  view.AddItem(TranslateText("Zoom &out")).Action()->setVisible(false);
  // The item resets the view itself (its shortcut is the popup's reset).
  shortcut(view.AddItem(TranslateText("&Reset view"), [this](TMenuEntry&) { OnResetViewClick(); }).Action(), "Ctrl+R");
  view.AddSeparator();
  shortcut(view.AddItem(TranslateText("&Table"), [this](TMenuEntry&) { OnTableClick(); }).Action(), "Ctrl+T");
  FDisplay.AddToMainMenu(view, kCsSwitchCaptions, [this]() -> TVisualizationCurveChart& { return Chart(); });
  TQtMenuEntry& format = FMainMenu->AddMenu(TranslateText("For&mat"));
  QAction* settings =
      format
          .AddItem(TranslateText("Settings..."), [this](TMenuEntry&) { ShowCurveOptions(TFocusMode::fmFocusChartTab); })
          .Action();
  shortcut(settings, "F3");
  settings->setToolTip(CsText("Change settings for a current curve"));
  TQtMenuEntry& develop = FMainMenu->AddMenu(TranslateText("Develop"));
  develop.AddItem(TranslateText("Export menu"));
  develop.Menu()->menuAction()->setVisible(false);
  // A shortcut with this context works only through a widget that holds the action, so the form
  // receives the actions itself. Without this, Ctrl+C, Ctrl+R, Ctrl+T and F3 would not be bound to
  // the form.
  for (QMenu* menu : FMainMenu->Menus()) addActions(menu->actions());

  FPopupMenu = new QMenu(this);
  FPopupMenu->addAction(CsText("&Copy"), this, [this] { OnCopyClick(); })
      ->setToolTip(CsText("Copy the chart to the clipboard"));
  FPopupMenu->addSeparator();
  FPopupSelectSteps = FPopupMenu->addAction(CsText("Select steps"), this, [this] { SelectSteps(); });
  // A saved chart's steps cannot be chosen anew.
  FPopupSelectSteps->setVisible(!FData->IsGraphFromCurvesManager());
  QMenu* popupView = FPopupMenu->addMenu(CsText("&View"));
  popupView->addAction(CsText("&Reset view"), this, [this] { OnResetViewClick(); });
  popupView->addSeparator();
  popupView->addAction(CsText("&Table"), this, [this] { OnTableClick(); });
  FDisplay.AddToPopup(*popupView, kCsSwitchCaptions, [this]() -> TVisualizationCurveChart& { return Chart(); });
  FPopupMenu->addSeparator();
  FPopupMenu->addAction(CsText("Settings..."), this, [this] { ShowCurveOptions(TFocusMode::fmFocusChartTab); })
      ->setToolTip(CsText("Change settings for a current curve"));

  // The marks are taken from the chart here, not passed on to it: setChecked is called directly on
  // the actions, which bypasses the SetShow methods.
  const TVisualizationCurveChart& chart = Chart();
  for (QAction* legend : {FDisplay.Legend, FDisplay.PopupLegend}) legend->setChecked(chart.ShowLegend());
  for (QAction* inChart : {FDisplay.LegendInChart, FDisplay.PopupLegendInChart})
    inChart->setChecked(chart.ShowLegendInChart());
  for (QAction* values : {FDisplay.ValueIndication, FDisplay.PopupValueIndication}) values->setChecked(true);
}

std::vector<QMenu*> TFormCSCurves::ViewMenus() const { return FMainMenu->Menus(); }

QAction* TFormCSCurves::MainMenuAction(const std::vector<std::string>& APath) const {
  return MenuBarActionByPath(*FMainMenu, APath);
}

// The search starts among the popup's own entries, so the path begins with an entry such as the
// View submenu, not with the popup.
QAction* TFormCSCurves::PopupMenuAction(const std::vector<std::string>& APath) const {
  return FindActionByPath(FPopupMenu->actions(), APath);
}

// popup returns at once, unlike exec. Accepting the event keeps it from going on to the parent
// widget.
void TFormCSCurves::contextMenuEvent(QContextMenuEvent* AEvent) {
  FPopupMenu->popup(AEvent->globalPos());
  AEvent->accept();
}

// --- commands ----------------------------------------------------------------------------------

void TFormCSCurves::OnTableClick() {
  // The table is a snapshot, so every call builds a new one from the current curves instead of
  // raising an earlier window.
  auto data = TTabelDataModel::Create<TTableDataCSCurves>(FData->ProjectManager(),
                                                          &FData->VisualizationCSCurves().Steps().CurvesData());
  auto* table = new TFrmModelTable(this, FData->ProjectManager(), std::move(data));
  table->setWindowFlags(Qt::Tool);
  // Closing the window destroys it together with the data model moved into it.
  table->setAttribute(Qt::WA_DeleteOnClose);
  table->show();
  FTable = table;
}

// Once the zoom is undone there is nothing left to reset, so the main window's button is switched
// off.
void TFormCSCurves::OnResetViewClick() {
  Chart().UndoZoom();
  if (const auto& button = MDIViewServices().EnableZoomResetButton) button(false);
}

// Shows the window made in the constructor and fills it anew on each call, for the curve that is
// active at that moment.
void TFormCSCurves::ShowExtremeValuesTable() {
  TGraph& graph = GetGraph();
  TFrmExtremeValueTable& extremes = ExtremeValuesWindow();
  extremes.show();
  extremes.UpdateTable(dynamic_cast<TVistarProjectManager*>(ProjectManager()), &graph, graph.SettingsFlags.ActiveCurve);
}

void TFormCSCurves::OnCopyClick() {
  // An installed print service takes precedence; without one the form does the copying itself.
  if (const auto& print = ChartWindowServices().PrintOrCopy) print(TCopyDestination::cdClipBoard);
  else PrintOrCopy(TCopyDestination::cdClipBoard);
}

void TFormCSCurves::PrintOrCopy(TCopyDestination ADestination) {
  TVisualizationCSCurves& curves = FData->VisualizationCSCurves();
  // The output itself happens in the callback: it receives the print record and forwards it, with
  // the captured destination, to PrintDisplay.
  RunChartPrintOrCopy(this, ADestination, ProjectManager(), curves.ProjectManager(),
                      [this, ADestination](const TPrintRecord& ARecord) { PrintDisplay(ADestination, ARecord); });
}

// Returns true only when new steps were handed to the curves. A saved chart, a missing project and
// a cancelled choice all give false and leave the chart as it was.
bool TFormCSCurves::SelectSteps() {
  if (FData->IsGraphFromCurvesManager() || !FData->ProjectManager()) return false;
  const TCsCurvesStepChooser& chooser = CsCurvesStepChooser();
  auto [steps, selection] = chooser
                                ? chooser(this, *FData->ProjectManager(), FData->StepSelectionProperties())
                                : AskStepsForCurves(this, *FData->ProjectManager(), FData->StepSelectionProperties());
  if (steps.empty()) return false;
  // Stores the choice in the data object, so the next dialog opens with it as its preset.
  if (selection && FData->StepSelectionProperties()) FData->StepSelectionProperties()->Assign(*selection);
  // A chooser may return steps without a selection; the style already in use is then kept.
  const TPhaseSelectionStyle style =
      selection ? selection->PhaseSelectionStyle : FData->VisualizationCSCurves().Steps().PhaseSelectionStyle();
  FData->VisualizationCSCurves().HandleOnSelectStep(FData->StepsProject(), steps, style);
  return true;
}

void TFormCSCurves::ShowCurveOptions(TFocusMode AFocusMode) {
  // A saved chart's steps cannot be chosen anew.
  std::function<bool()> selectSteps;
  if (!FData->IsGraphFromCurvesManager()) selectSteps = [this] { return SelectSteps(); };
  FData->VisualizationCSCurves().ShowCurveOptionsDialog(this, FData->StepSelectionProperties(), AFocusMode,
                                                        std::move(selectSteps));
  UpdateMainFormButtons();
}

void TFormCSCurves::HandleLegendClick(int AX, int AY) {
  // Legend items count from 0 and curves from 1, so a click on item 0 makes curve 1 active. This
  // must come before the dialog opens, because the dialog is asked to focus the active curve's
  // tab.
  GetGraph().SettingsFlags.ActiveCurve = Chart().LegendItemAt(QPoint(AX, AY)) + 1;
  ShowCurveOptions(TFocusMode::fmFocusActiveCurveTab);
}

void TFormCSCurves::HandleChartDblClick(QPoint APosition) {
  // Only a double click that hits a curve point opens the table.
  if (Chart().PointAt(APosition)) OnTableClick();
}

std::string TFormCSCurves::AskExportFileName() const {
  const std::string proposed = TextToFileName("CrossSectionCurve") + ".svg";
  return AskChartExportFileName(proposed, CsText("Export curve").toStdString());
}

void TFormCSCurves::PrintDisplay(TCopyDestination ADestination, const TPrintRecord& APrintRecord) {
  TVisualizationCSCurves& curves = FData->VisualizationCSCurves();
  switch (ADestination) {
    case TCopyDestination::cdPrinter: curves.PlotToPrinter(APrintRecord); break;
    case TCopyDestination::cdClipBoard: curves.PlotToClipboard(APrintRecord); break;
    // Metafiles do not exist on this platform: the chart's vector file, SVG, stands in for them.
    case TCopyDestination::cdWMFFile:
    case TCopyDestination::cdEMFFile:
    case TCopyDestination::cdExport: {
      const std::string file = AskExportFileName();
      // An empty name means that no file was chosen, so nothing is written.
      if (!file.empty()) curves.ExportPlot(file, APrintRecord);
      break;
    }
    default: break;
  }
}

void TFormCSCurves::SaveChart() {
  // The graph is saved first, so the main chart is updated, where that service is installed, with
  // the saving already done.
  GetGraph().Save();
  if (const auto& update = ChartWindowServices().UpdateMainChart) update();
}

// --- the view's operations -----------------------------------------------------------------------

std::string TFormCSCurves::GetViewDescription() const {
  // Joins the parts in two stages, so that no trailing comma appears without a phase. A call type
  // "Output" gives "Output, cross section curves", and a phase description is then appended after
  // another comma.
  const auto* project = dynamic_cast<const TProjectManager*>(ProjectManager());
  std::string text = Format(TranslateText("%s, cross section curves"), {project ? project->CallTypeName() : ""});
  // The phase's name is plain text in the formatted caption ("Phase_2" is no subscript).
  if (project && !project->GetPhaseStepDescription().empty())
    text = Format("%s, %s", {text, EscapeFormatCodes(project->GetPhaseStepDescription())});
  return text;
}

void TFormCSCurves::setControl(const std::string& AName, std::optional<bool> AEnabled, std::optional<bool> AVisible,
                               const std::string& AHint) {
  // Keeps one entry per control name. A later call replaces the whole entry and does not merge it:
  // a flag or hint left out the second time is gone.
  const auto it = std::find_if(FMainFormControls.begin(), FMainFormControls.end(),
                               [&](const TMainFormControlState& AState) { return AState.Name == AName; });
  TMainFormControlState state{AName, AEnabled, AVisible, AHint};
  if (it == FMainFormControls.end()) FMainFormControls.push_back(state);
  else *it = state;
}

void TFormCSCurves::UpdateMainFormButtons() {
  // The base class goes first, so this window's own settings follow it. An empty optional leaves a
  // property unstated, which differs from false: btnTable is enabled here without a word on its
  // visibility.
  TFrmMDIViewBase::UpdateMainFormButtons();
  for (const char* name : {"btnScale", "tbStepPhases", "cbPlotType", "cbSteps"}) setControl(name, false, {});
  setControl("btnSaveChart", true, true, TranslateText("Save chart"));
  setControl("btnTable", true, {});
  setControl("btnSaveView", false, false);
  for (const char* name : {"btnZoomReset", "sepChart"}) setControl(name, {}, true);
  for (const char* name : {"btnZoomIn", "btnZoomOut", "btnZoomRes", "sepZoom", "btnRotate", "btnPan", "sepPanRot"})
    setControl(name, {}, false);
  setControl("tbExtremeValuesTable", true, true);
  setControl("btnChartSettings", true, true);
  setControl("tbAriasDuration", false, false);
  if (const auto& set = MDIViewServices().SetMainFormControls) set(*this, FMainFormControls);
  // Comes after the control list, which states only the visibility of btnZoomReset. Whether it is
  // enabled depends on the current zoom.
  if (const auto& button = MDIViewServices().EnableZoomResetButton) button(Chart().Zoomed());
}

void TFormCSCurves::MainFormToolClick(TMainFormTool ATool) {
  switch (ATool) {
    case TMainFormTool::mftTable: OnTableClick(); break;
    case TMainFormTool::mftExtremeValues: ShowExtremeValuesTable(); break;
    case TMainFormTool::mftResetView: OnResetViewClick(); break;
    case TMainFormTool::mftChartSettings: ShowCurveOptions(TFocusMode::fmFocusChartTab); break;
    // Nothing to do: UpdateMainFormButtons disables and hides this tool for the window.
    case TMainFormTool::mftAriasDuration: break;
  }
}

bool TFormCSCurves::event(QEvent* AEvent) {
  if (AEvent->type() == QEvent::ParentChange) {
    // Drops the link to the previous sub-window, so that moving the form does not leave two
    // connections. On the first call the handle is still empty and disconnecting it has no effect.
    QObject::disconnect(FSubWindowState);
    if (auto* window = qobject_cast<QMdiSubWindow*>(parentWidget()))
      FSubWindowState = QObject::connect(
          window, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates AOld, Qt::WindowStates ANew) {
            // Only a change of the active flag counts. Maximizing a window that stays active has
            // the flag in both the old and the new state, so neither branch runs.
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

void TFormCSCurves::FormActivate() {
  // Activations are queued and also come from outside, so one may arrive while the destructor is
  // at work.
  if (FDestroying) return;
  TFrmMDIViewBase::FormActivate();
  Chart().update();
  if (OnActiveFormChanged()) OnActiveFormChanged()(this);
}

void TFormCSCurves::FormDeactivate() {
  TFrmMDIViewBase::FormDeactivate();
  // Waits for the event loop, because the next active window is not settled during the
  // deactivation. With the form as context, the call is dropped if the form is destroyed first.
  QTimer::singleShot(0, this, [this] {
    const QWidget* active = QApplication::activeWindow();
    const auto inside = [active](const QWidget* AWindow) {
      return AWindow && active && (AWindow == active || AWindow->isAncestorOf(active));
    };
    // The table stays when the focus moved into it or into one of its child widgets. It is hidden
    // in the other cases, including when no window of the application is active.
    if (!inside(FFrmExtremeTable) && FFrmExtremeTable) FFrmExtremeTable->hide();
  });
}

void TFormCSCurves::FormClose(bool& AAllowClose) {
  // Asks about unsaved changes while the graph still exists, before the base class handles the
  // closing.
  GetGraph().SaveChangesQuery();
  TFrmMDIViewBase::FormClose(AAllowClose);
}

// --- opening -------------------------------------------------------------------------------------

namespace frm_cs_curves {

void OpenCurvesOfSource(TProjectManager& AProject, TDisplayManager* ADisplayManager,
                        std::unique_ptr<TCsCurvesConnectionData> AConnection) {
  auto* manager = dynamic_cast<TVistarProjectManager*>(&AProject);
  auto* list = manager ? dynamic_cast<TVistarViewList*>(manager->ViewList()) : nullptr;
  TVisualizationProject_Abstract* project = list ? list->VisualizationProject() : nullptr;
  // On each early return the connection is released with its unique_ptr.
  if (!manager || !project || !AConnection) return;
  const TCsCurvesStepChooser& chooser = CsCurvesStepChooser();
  auto [steps, selection] =
      chooser ? chooser(nullptr, *project, nullptr) : AskStepsForCurves(nullptr, *project, nullptr);
  // Nothing chosen: the connection goes.
  if (steps.empty()) return;
  // The factory gets only a plain pointer. The maker registered below copies the connection, so
  // the original may end with this function.
  if (!TViewFactory::AddCSCurvesView(manager, ADisplayManager, steps, selection.get(), AConnection.get())) return;
  // Takes the last entry of the list as the new view: with 3 views that is index 2. An empty list
  // or a view of another kind is skipped.
  if (TFrmMDIViewBase_Virtual* added = list->Count() > 0 ? list->GetViews(list->Count() - 1) : nullptr)
    if (auto* window = dynamic_cast<TFrmMDIViewBase*>(added)) window->FormActivate();
}

}  // namespace frm_cs_curves

void InstallCsCurvesWindows() {
  TViewFactoryMakers& makers = ViewFactoryMakers();
  // Returns null when the connection or the view list has another type. The selection is cloned
  // and the connection copied, so the window does not depend on the caller's objects. A missing
  // selection or curves manager is passed on as null.
  makers.CSCurvesOfSteps = [](QWidget* AOwner, TVistarProjectManager& AProject, TDisplayManager* ADisplayManager,
                              const std::vector<std::int32_t>& ASteps, const TObject* AStepSelection,
                              const TObject* AConnection) -> TViewWindow {
    const auto* connection = dynamic_cast<const TCsCurvesConnectionData*>(AConnection);
    const auto* selection = dynamic_cast<const TStepSelectionProperties*>(AStepSelection);
    auto* list = dynamic_cast<TVistarViewList*>(AProject.ViewList());
    if (!connection || !list) return nullptr;
    // The chart joins the project's charts, as a chart the curves manager makes does.
    auto* curves = dynamic_cast<TCurvesManager*>(AProject.CurvesManager());
    auto data = TVisualizationDataCSCurves::Create(
        list->VisualizationProject(), ADisplayManager, ASteps, selection ? selection->Clone() : nullptr,
        std::make_unique<TCsCurvesConnectionData>(*connection), curves ? &curves->GraphList() : nullptr);
    return std::make_unique<TFormCSCurves>(AOwner, std::move(data), &AProject);
  };
  // Makes the window for a saved chart. No step list or connection is involved, only the graph.
  makers.CSCurvesOfGraph = [](QWidget* AOwner, TVistarProjectManager& AProject, TObject* AGraph) -> TViewWindow {
    auto* graph = dynamic_cast<TGraph*>(AGraph);
    auto* list = dynamic_cast<TVistarViewList*>(AProject.ViewList());
    if (!graph || !list) return nullptr;
    return std::make_unique<TFormCSCurves>(
        AOwner, TVisualizationDataCSCurves::CreateFromGraph(list->VisualizationProject(), *graph), &AProject);
  };
  // The first function recognizes data of this kind by its type, the second makes a window from a
  // clone of such data.
  RegisterStoredDataKind(
      TStoredDataKind::sdkCSCurves,
      {[](const TVisualizationDataBase& AData) { return dynamic_cast<const TVisualizationDataCSCurves*>(&AData); },
       [](QWidget* AOwner, TVistarProjectManager& AProject, std::unique_ptr<TVisualizationDataBase> AClone,
          std::int32_t) -> TViewWindow {
         auto* curves = dynamic_cast<TVisualizationDataCSCurves*>(AClone.get());
         if (!curves) return nullptr;
         // Ownership passes from the base pointer to a typed one. The release comes after the type
         // check, so a clone of the wrong type is still deleted by AClone.
         AClone.release();
         return std::make_unique<TFormCSCurves>(AOwner, std::unique_ptr<TVisualizationDataCSCurves>(curves), &AProject);
       }});
  SetCsCurvesOpener(&frm_cs_curves::OpenCurvesOfSource);
}

// Clears the four registrations made by InstallCsCurvesWindows, so an entry added there needs its
// counterpart here. The step chooser is left as it is.
void UninstallCsCurvesWindows() {
  TViewFactoryMakers& makers = ViewFactoryMakers();
  makers.CSCurvesOfSteps = {};
  makers.CSCurvesOfGraph = {};
  RegisterStoredDataKind(TStoredDataKind::sdkCSCurves, {});
  SetCsCurvesOpener({});
}

}  // namespace qvx
