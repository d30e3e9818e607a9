/*
 * Shows one set of result data as a grid in an MDI window and registers the makers through which
 * the program opens such windows. A choice in the menus changes the settings of the table data and
 * then calls InitializeTable, which fills the grid's manager in a task and afterwards refreshes
 * the checks, header, row count and caption. The constructors build controls and menus but fill
 * nothing, so a new window stays empty until InitializeTable has run. The report menus come from a
 * shared catalogue and are first narrowed to what the data can show, then collapsed.
 * initializeTablesQt and finalizeTablesQt belong together: the second takes back what the first
 * has set.
 */
#include "features/tables/qt/FrmResultTable.h"

#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPixmap>
#include <QProgressBar>
#include <QStatusBar>
#include <QVBoxLayout>

#include <new>
#include <optional>
#include <utility>

#include "core/QvxIntegerList.h"
#include "core/QvxSingleThreadScope.h"
#include "core/QvxTasks.h"
#include "core/RowCountText.h"
#include "core/Translate.h"
#include "features/sections/CrossSectionPoints.h"
#include "features/reports/ReportCatalogue.h"
#include "features/reports/qt/QvxMenuStyle.h"
#include "features/tables/DistanceMeasurementsInfoBuilder.h"
#include "features/tables/TableDataCSStructures.h"
#include "features/tables/TableDataCrossSection.h"
#include "features/tables/TableDataModel.h"
#include "features/tables/TableDataStructuralForces.h"
#include "features/forces/StructuralForcesCenterLine.h"
#include "visualization/core/VisibilityManager.h"
#include "visualization/scene/VisualizationDataStructures.h"
#include "features/tables/TableDataStructures.h"
#include "features/tables/base/TableManager.h"
#include "features/tables/base/TableFilters.h"
#include "features/tables/base/qt/FilterForm.h"
#include "features/tables/base/qt/FilterFrames.h"
#include "features/tables/base/qt/InfoForms.h"
#include "features/tables/base/qt/QtTableTexts.h"
#include "features/tables/base/qt/TableGrid.h"
#include "features/tables/qt/ProjectTablesQt.h"
#include "model/datamodel/EntityStates.h"
#include "model/datamodel/NodeStressPoints.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/Structure.h"
#include "project/manager/SelectionManager.h"
#include "project/manager/VistarProjectManager.h"
#include "project/manager/VistarScriptingServices.h"
#include "platform/os/FileDialogs.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "ui/views/qt/PrintOrCopyRun.h"
#include "visualization/core/PlotOutputDevices.h"
#include "visualization/core/StringDrawingUtil.h"
#include "visualization/core/qt/QtPlotOutput.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "ui/views/VistarViewList.h"
#include "ui/views/qt/StoredViewsForm.h"
#include "ui/views/qt/FrmVisualization.h"
#include "ui/views/qt/NeighbourWindows.h"
#include "ui/views/qt/Plot.h"
#include "ui/views/qt/QtMenuEntry.h"
#include "ui/views/qt/ViewFactoryMakers.h"
#include "ui/views/qt/VistarImageResources.h"
#include "model/GenInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/ResultData.h"
#include "visualization/core/MenuEntry.h"
#include "visualization/core/ReportInformation.h"
#include "visualization/core/VisualizationProject.h"
#include "ui/views/qt/ModalDialogs.h"

namespace qvx {

namespace frm_result_table {

// The kinds of rows of the "View" menu.
constexpr int kNodes = 0, kStressPoints = 1, kMaterialPoints = 2;
// The icon of the header line.
constexpr std::int32_t kInfoImage = 31;

// The model components of 2D anchors, embedded pile rows and cables, whose tables are per element.
bool IsPerElementComponent(TModelComponentType AComponent) {
  // The test goes by the numeric values of the enum, so these four numbers must follow a
  // renumbering of TModelComponentType.
  const int ordinal = static_cast<int>(AComponent);
  return ordinal == 26 || ordinal == 27 || ordinal == 37 || ordinal == 43;
}

// Forces, anchor forces, skin frictions and bond stresses: values per structural element.
bool ShowsValuesPerElement(TContourType AContourType) {
  // The ranges include both ends: 132 and 134 match, 131 and 135 do not. The numbers are those of
  // TContourType and must stay in step with it.
  const int c = static_cast<int>(AContourType);
  return c == 104 || (c >= 132 && c <= 134) || c == 438 || c == 439 || (c >= 660 && c <= 663) || (c >= 742 && c <= 752);
}

// A restored cursor on every way out of a fill.
class TWaitCursor {
public:
  // Qt keeps override cursors on a stack, so this one set needs exactly one restore, and an outer
  // wait cursor comes back when an inner one ends.
  TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
  // A copy would restore the cursor a second time and take an outer override off the stack.
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;
};

// Null when the project has no view list or one of another class; the makers below then return no
// window.
TVisualizationProject_Abstract* VisualizationProjectOf(TVistarProjectManager& AProject) {
  auto* list = dynamic_cast<TVistarViewList*>(AProject.ViewList());
  return list ? list->VisualizationProject() : nullptr;
}

// The caller owns the list. The makers pass it as a plain pointer to the constructor of the table
// data and destroy it when they return, so the pointer is valid during that construction alone.
std::unique_ptr<TQvxIntegerList> IntegerList(const std::vector<std::int32_t>& AValues) {
  auto list = std::make_unique<TQvxIntegerList>();
  for (std::int32_t value : AValues) list->Add(value);
  return list;
}

// The number of a cell without its marks "*"; nothing for a text that is no integer.
std::optional<std::int32_t> CellNumber(const std::string& AText) {
  std::string text;
  for (const char c : AText)
    if (c != '*') text += c;
  // For example "* 125" loses its mark, is trimmed to "125" and gives 125. An empty text or "12.5"
  // fails in toInt and gives nothing.
  const QString trimmed = QString::fromStdString(text).trimmed();
  bool ok = false;
  const int value = trimmed.toInt(&ok);
  if (!ok) return std::nullopt;
  return value;
}

// Kinds without a case, tdElementNodes among them, count as nodes. An undefined kind would come
// out as a node too, which is why GridPopupMenu tests for tdtUndefined before it asks here.
TNSPMPType LocationKindOf(TTableDataType AType) {
  switch (AType) {
    case TTableDataType::tdElementStressPoints: return TNSPMPType::nspmpStressPoint;
    case TTableDataType::tdStructureNodes: return TNSPMPType::nspmpStructureNode;
    case TTableDataType::tdStructureStressPoints: return TNSPMPType::nspmpStructureStressPoint;
    case TTableDataType::tdSoilElements: return TNSPMPType::nspmpSoilElement;
    case TTableDataType::tdStructureElements: return TNSPMPType::nspmpStructureElement;
    case TTableDataType::tdSoilMaterialPoints: return TNSPMPType::nspmpSoilMaterialPoint;
    case TTableDataType::tdStructureMaterialPoints: return TNSPMPType::nspmpStructureMaterialPoint;
    default: return TNSPMPType::nspmpNode;
  }
}

// The catalogue's entries draw their captions as formatted text.
void MarkFormattedEntries(TQtMenuEntry& AEntry) {
  for (std::int32_t i = 0; i < AEntry.Count(); ++i) {
    // The cast relies on the children of a TQtMenuEntry being TQtMenuEntry objects themselves.
    auto& child = static_cast<TQtMenuEntry&>(AEntry.Items(i));
    if (child.ReportData() && child.Action()) child.Action()->setProperty(TQvxMenuStyle::kFormattedTextProperty, true);
    // The recursion does not depend on the child's own report data, so report entries below a
    // plain submenu are marked as well.
    MarkFormattedEntries(child);
  }
}

// A report submenu whose entries, once collapsed themselves, show one alone is
// replaced by a direct entry in its place.
void CollapseEntry(TMenuEntry& AParent, std::int32_t AIndex) {
  TMenuEntry& entry = AParent.Items(AIndex);
  if (!entry.IsReportEntry()) return;
  // The children go first, so a chain of nested submenus shrinks completely: the inner one has
  // become a direct entry by the time the outer one counts what it shows. Each replacement keeps
  // its index, so the loop's indexes stay valid.
  for (std::int32_t i = entry.Count() - 1; i >= 0; --i) CollapseEntry(entry, i);
  if (entry.Count() == 0) return;
  const TMenuEntry* only = nullptr;
  int visible = 0;
  for (std::int32_t i = 0; i < entry.Count(); ++i)
    if (entry.Items(i).Visible()) {
      only = &entry.Items(i);
      ++visible;
    }
  // A submenu with two or more visible entries stays a submenu, and one with no visible entry is
  // left as it is.
  if (visible != 1) return;
  // The tag carries the state-parameter index the item's click hands on.
  TReportMenuEntryInit init;
  // The direct entry looks like the submenu (caption and shortcut) but acts like its single
  // visible entry (tag, icon and click).
  init.Caption = entry.Caption();
  init.Tag = only->Tag();
  init.ImageIndex = only->ImageIndex();
  init.ShortCut = entry.ShortCut();
  init.OnClick = only->OnClick();
  // The report data start as a copy of the submenu's; the item and its handler are then taken from
  // the visible entry, so that a click opens that entry's table.
  init.Data = *entry.ReportData();
  init.Data.ReportInformation = only->ReportData() ? only->ReportData()->ReportInformation : nullptr;
  init.Data.OnExecute = only->ReportData() ? only->ReportData()->OnExecute : TReportInformationEvent();
  // Taken over from the submenu, so that a hidden or disabled submenu does not turn into an entry
  // the user can choose.
  const bool shown = entry.Visible(), enabled = entry.Enabled();
  TMenuEntry& direct = AParent.InsertReportEntry(AIndex, std::move(init));
  direct.SetVisible(shown);
  direct.SetEnabled(enabled);
  // The insertion at AIndex has moved the submenu to AIndex + 1. Deleting it also ends the use of
  // `entry` and `only`, so whatever is needed from them must have been copied before.
  AParent.Delete(AIndex + 1);
}

// The catalogue's entries under AEntry whose table the window's data cannot show (rows of another kind, or none
// of the item's results held by its rows) are not offered, and neither is a catalogue submenu left without a
// shown entry. Whether an entry is offered does not then hang on which of the catalogue's rules hides it.
// True when an entry under AEntry stays shown.
bool HideEntriesNotShown(TMenuEntry& AEntry, const TTableDataBase& AData) {
  bool any = false;
  for (std::int32_t i = 0; i < AEntry.Count(); ++i) {
    TMenuEntry& child = AEntry.Items(i);
    // An entry hidden already stays hidden and does not count for its parent. This pass hides but
    // never shows, so the catalogue's visibilities have to be set before it runs.
    if (!child.Visible()) continue;
    const TReportMenuData* data = child.ReportData();
    if (child.Count() > 0) {
      // The recursion is the first operand, so the entries inside a plain submenu are checked too.
      // A submenu without report data is not hidden itself, even when nothing is left in it.
      if (!HideEntriesNotShown(child, AData) && data) {
        child.SetVisible(false);
        child.SetEnabled(false);
        continue;
      }
    } else if (data && data->ReportInformation && !AData.CanShow(*data->ReportInformation)) {
      child.SetVisible(false);
      child.SetEnabled(false);
      continue;
    }
    // A separator, whose caption is "-", does not keep its submenu shown.
    any = any || child.Caption() != "-";
  }
  return any;
}

// Replaces image 1 by image 2 on report entries at every depth and leaves other images alone. A
// second run over the same menu changes nothing, so it can follow each filling of the menus.
void CrossSectionIcons(TQtMenuEntry& AEntry) {
  for (std::int32_t i = 0; i < AEntry.Count(); ++i) {
    auto& child = static_cast<TQtMenuEntry&>(AEntry.Items(i));
    CrossSectionIcons(child);
    if (child.IsReportEntry() && child.ImageIndex() == 1) child.SetImageIndex(2);
  }
}

// The filter pages' maker the program had before the tables' windows started (restored at their end).
TFilterFrameFactory& PreviousFilterFrames() {
  // The static bridges the time between initializeTablesQt, which stores the factory here, and
  // finalizeTablesQt, which moves it out again.
  static TFilterFrameFactory previous;
  return previous;
}

// Every entity the view's filters take away is shown again: the nodes and stress points they filter, and the
// objects whose visibility the filters switch (a structures view's structures, any other view's soil elements) back
// to the phase's own (the active ones shown).
void ShowAllFiltered(TVisualizationData& AData) {
  TStateManager& states = AData.VisibilityManager();
  // BeginUpdate must be matched by one EndUpdate on either way out, so the handler below closes
  // the update before it passes the exception on.
  states.BeginUpdate();
  try {
    states.FilterStates().SetRootState(true);
    if (auto* structures = dynamic_cast<TVisualizationDataStructures*>(&AData)) {
      for (const TStructure* structure : structures->ShownStructures())
        if (structure) states.AutomaticStates().SetState(structure, true);
    } else if (const TDataModel* model = AData.DataModel()) {
      // Reached for views that are not structures views. Without a data model there are no
      // elements to switch, and the reset of the filter states is all that happens.
      for (const TSoilElem* element : model->SoilElementList())
        if (element) states.AutomaticStates().SetState(element, true);
    }
  } catch (...) {
    states.EndUpdate(true);
    throw;
  }
  states.EndUpdate(true);
}

// The filter dialog over a view's filters, modal: each filter's object goes to its page, and applying it runs the
// view's filter on it. "Show all" makes every entity visible to the filters again.
void ShowViewFilter(TFrmVisualization& AView) {
  TVisualizationData* data = AView.GetVisualizationData();
  // Takes ownership of the list the view returns. It is shared because the callbacks of the pages
  // hold it too, which keeps the filters alive for as long as a page may run one.
  std::shared_ptr<TFilterList> filters(data ? data->GetFilters() : nullptr);
  if (!filters) return;
  TFilterForm::TFilterList pages;
  for (const std::unique_ptr<TFilter>& filter : *filters) {
    // The filter gives its object away and the page becomes the new owner; the filter later works
    // on the object handed to ExecuteFilter.
    std::unique_ptr<TObject> object = filter->ReleaseFilterObject();
    auto* base = dynamic_cast<TBaseFilter*>(object.get());
    if (!base) continue;
    // Ownership passes from `object` to the page made below. It is released after the cast has
    // succeeded: with an object of another class the loop goes on, `object` still owns it and
    // destroys it, and the filter gets no page.
    object.release();
    // A plain pointer into the list, valid in the callback because the callback also captures
    // `filters`.
    TFilter* run = filter.get();
    pages.push_back(std::make_unique<TFramedFilter>(
        std::unique_ptr<TBaseFilter>(base), [filters, run](TBaseFilter& AFilter) { run->ExecuteFilter(AFilter); }));
  }
  TFilterForm form(&AView);
  form.SetFilters(std::move(pages));
  // `data` is captured as a plain pointer, which is enough because the form is a local object and
  // does not outlive this call.
  form.SetOnShowAll([data] { ShowAllFiltered(*data); });
  if (!form.CanShow()) return;
  ExecModal(form);
  // The states the filter changed have rebuilt the view's picture; the plot shows it now.
  if (TPlot* plot = AView.PlotPanel()) plot->update();
}

// The table of the project's structures of a kind (the selected ones only with ASelectedOnly).
void ShowStructureTable(TFrmVisualization& AView, TModelComponentType AKind, bool ASelectedOnly) {
  TVisualizationData* data = AView.GetVisualizationData();
  if (!data || !data->ProjectManager()) return;
  TQtProjectTables tables(&AView, data->ProjectManager());
  // A kind without a case opens no table and raises no error.
  switch (AKind) {
    case TModelComponentType::esFixedNodeAnchor: tables.ShowFixedAnchors(ASelectedOnly); break;
    case TModelComponentType::esNodeToNodeAnchor: tables.ShowNodeToNodeAnchors(ASelectedOnly); break;
    case TModelComponentType::esWell: tables.ShowWells(ASelectedOnly); break;
    case TModelComponentType::esDrain: tables.ShowDrains(ASelectedOnly); break;
    case TModelComponentType::esAddedMass: tables.ShowAddedMass(ASelectedOnly); break;
    default: break;
  }
}

}  // namespace frm_result_table

using namespace frm_result_table;

// Works on the entries inside the top-level menus; the top-level menus themselves keep their place
// even with one entry. It must run after the visibilities are set, since collapsing counts visible
// entries.
void CollapseSingleEntryMenus(TMenuEntry& AMainMenu) {
  for (std::int32_t m = AMainMenu.Count() - 1; m >= 0; --m) {
    TMenuEntry& menu = AMainMenu.Items(m);
    for (std::int32_t i = menu.Count() - 1; i >= 0; --i) CollapseEntry(menu, i);
  }
}

void SetCrossSectionIcons(TQtMenuEntry& AMainMenu) { CrossSectionIcons(AMainMenu); }

// Builds the window from top to bottom: the optional header line, the grid, the status bar, then
// the menus. The table data are moved into FTableData in the initialiser list because the header
// and the menus already read them here.
TFrmResultTable::TFrmResultTable(QWidget* AOwner, std::unique_ptr<TTableDataBase> ATableData,
                                 TProjectManager* AProjectManager)
    : TFrmMDIViewBase(AOwner, AProjectManager), FTableData(std::move(ATableData)) {
  setWindowTitle(TrText("Table of results"));
  resize(486, 307);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  CreateHeaderPanel();
  if (FHeaderPanel) layout->addWidget(FHeaderPanel);
  FTableGrid = new TTableGrid(this);
  FTableGrid->setObjectName("TableGrid");
  FTableGrid->SetOnPopupMenu(
      [this](QObject*, QMenu& APopup, int ACol, int ARow) { GridPopupMenu(APopup, ACol, ARow); });
  FTableGrid->SetOnProgress([this](const void*, TProgressStage AStage, std::uint8_t APercent, bool, const TRect&,
                                   const std::string& AMessage) { TableProgress(AStage, APercent, AMessage); });
  layout->addWidget(FTableGrid, 1);

  FStatusBar = new QStatusBar(this);
  FStatusBar->setSizeGripEnabled(false);
  FViewFactor = new QComboBox(FStatusBar);
  FViewFactor->setObjectName("cbViewFactor");
  for (const char* factor : kViewFactors) FViewFactor->addItem(QString::fromLatin1(factor));
  // Filling the box and choosing its preset entry come before the signal is connected, so neither
  // of them changes the factor of the grid.
  FViewFactor->setCurrentIndex(3);
  QObject::connect(FViewFactor, &QComboBox::currentTextChanged,
                   [this](const QString& AText) { FTableGrid->SetViewFactor(ViewFactorOf(AText)); });
  FProgressBar = new QProgressBar(FStatusBar);
  FProgressBar->setRange(0, 100);
  FProgressBar->setFixedWidth(248);
  FProgressBar->setVisible(false);
  FMessage = new QLabel(FStatusBar);
  FMessage->setMinimumWidth(150);
  FRowCount = new QLabel(FStatusBar);
  FRowCount->setMinimumWidth(150);
  FStatusBar->addWidget(FViewFactor);
  FStatusBar->addWidget(FProgressBar);
  FStatusBar->addWidget(FMessage, 1);
  FStatusBar->addPermanentWidget(FRowCount);
  layout->addWidget(FStatusBar);
  BuildMenus();
  // Giving the window the focus puts it into the grid, so keys work there without a click.
  setFocusProxy(FTableGrid);
}

TFrmResultTable::~TFrmResultTable() {
  // The handler captures this window, so it has to be gone before the members it uses are
  // destroyed.
  OnReportCatalogueRebuilt().Remove(FCatalogueRebuiltKey);
  // The table data empties the grid's manager, which the grid owns: the data goes first.
  FTableData.reset();
  FMainMenu.reset();
}

// Turns the text of the zoom box into a factor: "75%" loses its sign, reads as 75 and gives 0.75,
// and "75" gives the same. Text that is no whole number, such as "12.5%", and values of zero or
// less fall back to 1.0.
double TFrmResultTable::ViewFactorOf(const QString& AText) {
  QString digits = AText.trimmed();
  if (digits.endsWith(QLatin1Char('%'))) digits.chop(1);
  bool ok = false;
  const int percent = digits.toInt(&ok);
  return ok && percent > 0 ? percent / 100.0 : 1.0;
}

void TFrmResultTable::FormActivate() {
  if (TVisualizationProject_Abstract* project = FTableData->ProjectManager()) {
    const TReportInformation& item = FTableData->TableType();
    const TContourTypeArray& types = item.GetContourTypes();
    const TDataModel* dataModel = project->GetDataModel();
    // For a table item whose last contour type is ctCalcParameter, the types the data model lists
    // as calculated are prepared in place of the item's own. The test for an empty list must come
    // before back(), which is undefined on an empty vector.
    if (dataModel && item.OutputType() == TReportOutputType::otTable && !types.empty() &&
        types.back() == TContourType::ctCalcParameter)
      project->PrepareResultData(dataModel->GetAllCalcContourTypes());
    else project->PrepareResultData(types);
  }
  TFrmMDIViewBase::FormActivate();
  FSmoothing->setChecked(FTableData->Smoothed());
  // Each hook may be empty and is tested before the call. They run after the base class has
  // handled the activation.
  if (OnUpdateStepsComboBox()) OnUpdateStepsComboBox()(this);
  if (OnUpdatePlotTypeComboBox()) OnUpdatePlotTypeComboBox()(this);
  if (OnActiveFormChanged()) OnActiveFormChanged()(this);
}

bool TFrmResultTable::event(QEvent* AEvent) {
  if (AEvent->type() == QEvent::ParentChange) {
    // The connection to the former sub-window is dropped first; otherwise that window could still
    // activate this one, or a repeated change of parent would answer one activation twice.
    QObject::disconnect(FSubWindowState);
    // With a parent that is no QMdiSubWindow nothing is connected. The handler reacts to the
    // change from inactive to active and ignores other state changes, such as maximising a window
    // that is active already.
    if (auto* window = qobject_cast<QMdiSubWindow*>(parentWidget()))
      FSubWindowState = QObject::connect(window, &QMdiSubWindow::windowStateChanged, this,
                                         [this](Qt::WindowStates AOld, Qt::WindowStates ANew) {
                                           // Queued: the main window learns of a new sub-window only after adding it,
                                           // which activates it.
                                           if (ANew.testFlag(Qt::WindowActive) && !AOld.testFlag(Qt::WindowActive))
                                             QMetaObject::invokeMethod(
                                                 this, [this] { FormActivate(); }, Qt::QueuedConnection);
                                         });
  }
  return TFrmMDIViewBase::event(AEvent);
}

void TFrmResultTable::UpdateMainFormButtons() {
  TFrmMDIViewBase::UpdateMainFormButtons();
  if (const auto& show = MDIViewServices().ShowPlotlessViewButtons) show(*this);
}

void TFrmResultTable::PrintOrCopy(TCopyDestination ADestination) {
  // The two metafile destinations are turned into the export, which ends in the default case below
  // and writes a text file.
  if (ADestination == TCopyDestination::cdWMFFile || ADestination == TCopyDestination::cdEMFFile)
    ADestination = TCopyDestination::cdExport;
  TPrintOrCopyRequest request;
  request.Owner = this;
  request.Destination = ADestination;
  request.Project = ProjectManager();
  request.Group = TPrintSettingsGroup::psgTable;
  request.ShowLayout = false;
  request.Record.PrintFrame = true;
  request.Record.PrintTitle = true;
  TTableGrid& grid = *FTableGrid;
  RunPrintOrCopy(request, [&grid, ADestination](const TPrintRecord&) {
    switch (ADestination) {
      case TCopyDestination::cdPrinter: {
        const std::shared_ptr<TPagePrinter> printer = GetPagePrinter();
        // A page printer of another class gives null here, and the grid is then called without a
        // QPrinter.
        auto* qt = dynamic_cast<TQtPagePrinter*>(printer.get());
        if (!grid.OutputToPrinter({}, qt ? &qt->QtPrinter() : nullptr))
          throw Exception(TranslateText("The table could not be printed."));
        break;
      }
      case TCopyDestination::cdClipBoard: grid.CopyToClipboard(false); break;
      default: {
        TSaveFileRequest file;
        file.Title = TranslateText("Export table");
        const std::string caption = grid.GetTableManager() ? grid.GetTableManager()->Caption() : std::string();
        // A table without a caption is offered as "Table.txt"; otherwise the caption is made fit
        // for a file name first.
        file.FileName = FormattedTextToFileName(caption.empty() ? std::string("Table") : caption) + ".txt";
        file.Filter = TranslateText("Text files (*.txt)") + "|*.txt|" + TranslateText("CSV files (*.csv)") + "|*.csv";
        file.DefaultExtension = "txt";
        file.FolderMustExist = true;
        const std::string name = AskSaveFileName(file);
        // An empty name ends the export without a file and without an error. A name that cannot be
        // written raises the exception.
        if (!name.empty() && !grid.ExportToFile(false, name))
          throw Exception(Format(TranslateText("Cannot write \"%s\"."), {name}));
        break;
      }
    }
  });
}

std::string TFrmResultTable::GetViewDescription() const {
  // The description is empty as long as there is no grid or no manager.
  const TTableManager* table = FTableGrid ? FTableGrid->TableManager() : nullptr;
  return table ? table->Caption() : std::string();
}

void TFrmResultTable::CreateHeaderPanel() {
  // FHeaderPanel stays null for 3D data and for other components, so its users have to test it, as
  // the constructor and UpdateHeaderVisibility do.
  if (FTableData->Is3D() || !IsPerElementComponent(FTableData->ElementType())) return;
  FHeaderPanel = new QWidget(this);
  FHeaderPanel->setObjectName("pnlHeader");
  auto* row = new QHBoxLayout(FHeaderPanel);
  row->setContentsMargins(3, 3, 3, 3);
  auto* icon = new QLabel(FHeaderPanel);
  icon->setObjectName("imInfoIcon");
  const QImage image = GetVistarImageResources().Image(TVistarImageList::MainMenuImages, kInfoImage);
  icon->setPixmap(QPixmap::fromImage(image));
  // The label gets six pixels more than the image each way: a 16 by 16 image gives at least 22 by
  // 22, which leaves three pixels on every side because the image is centred.
  icon->setMinimumSize(image.width() + 6, image.height() + 6);
  icon->setAlignment(Qt::AlignCenter);
  auto* text = new QLabel(TrText("Results per structural element."), FHeaderPanel);
  text->setObjectName("lbForcesPerElement");
  row->addWidget(icon);
  row->addWidget(text, 1);
  UpdateHeaderVisibility();
}

// Whether the line shows depends on the contour types of the present item, so this runs again
// after each fill: a menu choice may have replaced the item. One matching type is enough to show
// it.
void TFrmResultTable::UpdateHeaderVisibility() {
  if (!FHeaderPanel) return;
  bool perElement = false;
  for (const TContourType type : FTableData->TableType().GetContourTypes())
    if (ShowsValuesPerElement(type)) perElement = true;
  FHeaderPanel->setVisible(perElement);
}

void TFrmResultTable::BuildMenus() {
  // The order of the menus matters: "View" has to be the first one added, because ViewEntry()
  // takes item 0.
  FMainMenu = std::make_unique<TQtMenuEntry>();
  TQtMenuEntry& view = FMainMenu->AddMenu(TranslateText("&View"));
  // An action group is exclusive by default, so checking one kind of rows unchecks the other two.
  auto* kinds = new QActionGroup(this);
  const auto kind = [&](const char* ACaption, const char* AShortcut, int AKind) {
    QAction* action =
        view.AddItem(TranslateText(ACaption), [this, AKind](TMenuEntry&) { ShowKindOfRows(AKind); }).Action();
    action->setCheckable(true);
    action->setShortcut(QKeySequence(QString::fromLatin1(AShortcut)));
    kinds->addAction(action);
    return action;
  };
  FNodes = kind("&Nodes", "Ctrl+Alt+N", kNodes);
  FStressPoints = kind("&Stress points", "Ctrl+Alt+S", kStressPoints);
  FMaterialPoints = kind("&Material points", "Ctrl+Alt+M", kMaterialPoints);
  view.AddSeparator();
  view.AddItem(TranslateText("Show saved views"), [this](TMenuEntry&) {
    TStoredViewsForm form(this);
    form.ShowStoredViews(dynamic_cast<TVistarProjectManager*>(FTableData->ProjectManager()));
  });
  FSmoothing = view.AddItem(TranslateText("Use result smoothing"),
                            [this](TMenuEntry&) {
                              // The action has been toggled when its handler runs, so isChecked()
                              // is the new state. The table is filled again because its values
                              // depend on it.
                              FTableData->SetSmoothed(FSmoothing->isChecked());
                              InitializeTable();
                            })
                   .Action();
  FSmoothing->setCheckable(true);
  // The project's model-information tables and trees.
  FProjectTables = std::make_unique<TQtProjectTables>(this, FTableData->ProjectManager());
  FProjectTables->FillModelMenus(FMainMenu->AddMenu(TranslateText("&Project")));
  // The catalogue's menus, filled by the catalogue in front of the fixed "&Tools".
  for (const char* caption :
       {"&Mesh", "&Deformations", "Discontinuity &stresses", "Interface &stresses", "F&orces", "&Stresses"})
    FMainMenu->AddMenu(TranslateText(caption));
  TQtMenuEntry& tool = FMainMenu->AddMenu(TranslateText("&Tools"), kFixedMenuEntryHelpContext);
  QAction* all = tool.AddItem(TranslateText("Select all"), [this](TMenuEntry&) { FTableGrid->SelectAll(); }).Action();
  all->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
  tool.AddItem(TranslateText("Find value"), [this](TMenuEntry&) { FTableGrid->FindValue(); });
  tool.AddItem(TranslateText("Filter"), [this](TMenuEntry&) { FTableGrid->Filter(); });
  // Kept because UpdateReportMenus leaves these two menus shown whatever they hold. They must be
  // set before FillReportMenus, which calls it.
  FViewMenu = view.Menu();
  FToolMenu = tool.Menu();
  FillReportMenus();
  // A catalogue built again (with the chosen language) replaces the entries before its predecessor goes.
  FCatalogueRebuiltKey = OnReportCatalogueRebuilt().Add([this] { FillReportMenus(); });
  // Comes last, as it uses the actions created above.
  UpdateChecks();
}

void TFrmResultTable::FillReportMenus() {
  if (const TReportInfoManager_Abstract* catalogue = GetReportInfoManager())
    catalogue->UpdateMainMenu(*FMainMenu, [this](const TReportInformation* AItem, std::int32_t AStateParameterIndex) {
      ReportItemClick(AItem, AStateParameterIndex);
    });
  // The steps build on each other: entries must exist before they can be hidden, and collapsing
  // counts the ones still visible.
  UpdateReportMenus();
  CollapseSingleEntryMenus(*FMainMenu);
  // Icons and marks are set after collapsing, so that the direct entries created there get them
  // too.
  if (FTableData->IsCrossection()) SetCrossSectionIcons(*FMainMenu);
  MarkFormattedEntries(*FMainMenu);
  // With the actions added to the window itself, their shortcuts work without the menus being
  // open. Qt moves an action the widget has already instead of adding it twice, so a refill
  // creates no duplicates.
  for (QMenu* menu : FMainMenu->Menus()) addActions(menu->actions());
}

void TFrmResultTable::UpdateReportMenus() {
  const TReportInfoManager_Abstract* catalogue = GetReportInfoManager();
  TVisualizationProject_Abstract* project = FTableData->ProjectManager();
  if (catalogue && project) {
    const TDataModel* dataModel = project->GetDataModel();
    TMenuVisibiltyData data;
    data.ProjectType = project->GetProjectType();
    data.IsMPM = project->GetIsMPM();
    data.CallType = project->GetCallType();
    TModelComponentSet component;
    // The set holds a single component, the one this table shows, so the catalogue judges its
    // entries for that component.
    component.Include(FTableData->ElementType());
    data.StructureTypeSet = ModelComponentsToStructureTypes(project->GetIs3D(), component);
    // Tables of cross sections are matched with the items for images, other tables with the items
    // for tables.
    data.OutputTypes = {FTableData->IsCrossection() ? TReportOutputType::otImage : TReportOutputType::otTable};
    // Two data classes know a cross-section type, one for the section itself and one for its
    // structures. For other data CSType keeps its default.
    if (const auto* section = dynamic_cast<const TTableDataCrossSection*>(FTableData.get()))
      data.CSType = section->CrossSectionType();
    else if (const auto* structures = dynamic_cast<const TTableDataCSStructures*>(FTableData.get()))
      data.CSType = structures->CrossSectionType();
    if (dataModel) {
      data.SoilModelTypes = dataModel->SoilModelTypes();
      data.IsAxissymetricDependent =
          dataModel->Is3D() ||
          (dataModel->GenInfo() && dataModel->GenInfo()->AnalysisType() == TAnalysisType::atAxisymmetric);
      data.StateParameterCount = dataModel->TotalUDSMStateParameterCount();
      data.CalcParameterCount = dataModel->MaxNumberCalcParameters();
      // The callback holds a plain pointer to the results and may be used only while they exist;
      // `data` is local and ends with this method. Without results the callback stays empty.
      if (const TResultData* results = dataModel->ResultData())
        data.IsContourTypePresent = [results](TContourType AType) { return results->IsContourTypePresent(AType); };
    }
    catalogue->SetMainMenuVisibilities(*FMainMenu, data);
  }
  // Runs without a catalogue or project as well, and after the catalogue's own rules, because it
  // can only hide further entries.
  HideEntriesNotShown(*FMainMenu, *FTableData);
  // A catalogue menu without a visible entry is not offered.
  const std::vector<QMenu*> menus = FMainMenu->Menus();
  for (QMenu* menu : menus) {
    if (menu == FViewMenu || menu == FToolMenu) continue;
    bool any = false;
    // Separators do not count, so a menu with nothing but separators left is hidden.
    for (const QAction* action : menu->actions()) any = any || (action->isVisible() && !action->isSeparator());
    menu->menuAction()->setVisible(any);
  }
}

// Reflects the last UpdateReportMenus: a menu hidden there is missing here, so a list fetched
// earlier may be out of date after the menus are refilled.
std::vector<QMenu*> TFrmResultTable::ViewMenus() const {
  std::vector<QMenu*> shown;
  for (QMenu* menu : FMainMenu->Menus())
    if (menu->menuAction()->isVisible()) shown.push_back(menu);
  return shown;
}

void TFrmResultTable::ReportItemClick(const TReportInformation* AItem, std::int32_t AStateParameterIndex) {
  // An entry the window does not offer (reached through a stale action) leaves the table as it is.
  if (!AItem || !FTableData->CanShow(*AItem)) return;
  // The item and its parameter index belong together and are both set before the fill, so that no
  // table is built from the new item with the old index.
  FTableData->SetTableType(*AItem);
  FTableData->SetStateParameterIndex(AStateParameterIndex);
  InitializeTable();
}

// The kind numbers of the "View" menu as rows of soil elements; a number other than the two named
// gives nodes.
TTableDataType TFrmResultTable::DisplayTypeOfKind(int AKind) const {
  switch (AKind) {
    case kStressPoints: return TTableDataType::tdElementStressPoints;
    case kMaterialPoints: return TTableDataType::tdSoilMaterialPoints;
    default: return TTableDataType::tdElementNodes;
  }
}

// Relies on BuildMenus adding "View" as the first menu.
TQtMenuEntry& TFrmResultTable::ViewEntry() const { return static_cast<TQtMenuEntry&>(FMainMenu->Items(0)); }

TFrmTableStructures::TFrmTableStructures(QWidget* AOwner, std::unique_ptr<TTableDataBase> ATableData,
                                         TProjectManager* AProjectManager)
    : TFrmResultTable(AOwner, std::move(ATableData), AProjectManager) {
  auto* structures = dynamic_cast<TTableDataStructures*>(&TableData());
  // With data of another class the window gets neither of the two extra items.
  if (!structures) return;
  TQtMenuEntry& view = ViewEntry();
  view.AddSeparator();
  FIgnoreTransitions = view.AddItem(TranslateText("Ignore transitions"),
                                    [this, structures](TMenuEntry&) {
                                      structures->SetIgnoreTransitions(FIgnoreTransitions->isChecked());
                                      ReInitializeDisplay();
                                    })
                           .Action();
  FIgnoreTransitions->setCheckable(true);
  FIgnoreTransitions->setChecked(structures->IgnoreTransitions());
  view.AddSeparator();
  FDisabledStructures = view.AddItem(TranslateText("Disabled structures"),
                                     [this, structures](TMenuEntry&) {
                                       structures->SetShowDisabledStructures(FDisabledStructures->isChecked());
                                       ReInitializeDisplay();
                                     })
                            .Action();
  FDisabledStructures->setCheckable(true);
  FDisabledStructures->setChecked(structures->ShowDisabledStructures());
  // The base constructor has added the menu actions to the window before these two existed, so
  // they are added here for themselves.
  addAction(FIgnoreTransitions);
  addAction(FDisabledStructures);
}

// The same kind numbers stand for rows of structures here, again with nodes as the default.
TTableDataType TFrmTableStructures::DisplayTypeOfKind(int AKind) const {
  switch (AKind) {
    case kStressPoints: return TTableDataType::tdStructureStressPoints;
    case kMaterialPoints: return TTableDataType::tdStructureMaterialPoints;
    default: return TTableDataType::tdStructureNodes;
  }
}

void TFrmResultTable::ShowKindOfRows(int AKind) {
  const TTableDataType type = DisplayTypeOfKind(AKind);
  // The kind shown already is not filled again.
  if (type == FTableData->DisplayType()) return;
  FTableData->SetDisplayType(type);
  InitializeTable();
}

// Brings the checks and the enabled state of the menu in line with the table data. It only reads
// the data, so it may be called at any time once the menus are built.
void TFrmResultTable::UpdateChecks() {
  const TTableDataType type = FTableData->DisplayType();
  FNodes->setChecked(type == DisplayTypeOfKind(kNodes));
  FStressPoints->setChecked(type == DisplayTypeOfKind(kStressPoints));
  FMaterialPoints->setChecked(type == DisplayTypeOfKind(kMaterialPoints));
  FSmoothing->setChecked(FTableData->Smoothed());
  // Material points only in material-point projects.
  if (TVisualizationProject_Abstract* project = FTableData->ProjectManager(); project && project->GetDataModel())
    FMaterialPoints->setVisible(project->GetIsMPM());
  // The kinds of rows of a soil table whose item has values at two kinds or more; none otherwise.
  const TNSPMPTypeSet& kinds = FTableData->TableType().FNSPMPTypeSet;
  const bool nodes = kinds.Contains(TNSPMPType::nspmpNode), points = kinds.Contains(TNSPMPType::nspmpStressPoint);
  const bool material = kinds.Contains(TNSPMPType::nspmpSoilMaterialPoint);
  const int component = static_cast<int>(FTableData->ElementType());
  // For example, a table of component 5 with values at nodes and stress points counts 1 + 1 + 0 =
  // 2: nodes and stress points can be chosen, material points cannot. With values at one kind the
  // sum is 1 and all three are disabled. The bounds 3 and 12 are included.
  const bool choice = !FTableData->IsCrossection() && component >= 3 && component <= 12 &&
                      static_cast<int>(nodes) + static_cast<int>(points) + static_cast<int>(material) >= 2;
  FNodes->setEnabled(choice && nodes);
  FStressPoints->setEnabled(choice && points);
  FMaterialPoints->setEnabled(choice && material);
}

// Must run on the thread of the window, as it touches widgets. The grid's own progress calls it
// directly, the progress of a fill through the event queue.
void TFrmResultTable::TableProgress(TProgressStage AStage, std::uint8_t APercentDone, const std::string& AMessage) {
  FProgressBar->setVisible(AStage != TProgressStage::psEnding);
  FProgressBar->setValue(APercentDone);
  FMessage->setText(QString::fromStdString(AMessage));
}

void TFrmResultTable::InitializeTable() {
  // The checks are set before the fill, so the menu agrees with the new settings while it runs,
  // and once more after it.
  UpdateChecks();
  {
    // The block ends the wait cursor and the single-thread scope before the texts below are
    // refreshed, on an exception too.
    const TWaitCursor cursor;
    FProgressBar->setValue(0);
    FProgressBar->setVisible(true);
    FMessage->setText(TrText("Filling..."));
    // The fill runs in a task while this thread waits; its progress reaches the controls on this thread, and
    // the grid does not paint the table being filled.
    TTableManager* table = FTableGrid->GetTableManager();
    // Called from the task, so it touches no widget itself. Stage, percentage and message are
    // captured by value because the queued call runs after this one has returned.
    const TTableProgressEvent progress = [this](const void*, TProgressStage AStage, std::uint8_t APercent, bool,
                                                const TRect&, const std::string& AMessage) {
      QMetaObject::invokeMethod(
          this, [this, AStage, APercent, AMessage] { TableProgress(AStage, APercent, AMessage); },
          Qt::QueuedConnection);
    };
    // The grid shows the new rows before it paints again: until then it holds none, so that no paint (the
    // progress bar's own repaint paints the whole window) reads rows the fill took away.
    const auto settle = [this] {
      // Delivers the progress calls still waiting in the queue. Left there, a late one would run
      // after the next lines and show the bar and an old message again.
      QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
      FProgressBar->setValue(0);
      FProgressBar->setVisible(false);
      FMessage->clear();
    };
    // Each way out of the try block below turns the painting on again; a way out without that
    // would leave the grid frozen.
    FTableGrid->setUpdatesEnabled(false);
    FTableGrid->EmptyUntilInitialized();
    // New-kernel models are read on this thread only; other threads' tasks keep their workers meanwhile.
    std::optional<TQvxSingleThreadScope> singleThread;
    // The scope sits in an optional because it is needed for some models only, yet has to last
    // beyond this test until the fill is done.
    if (TVisualizationProject_Abstract* project = FTableData->ProjectManager())
      if (const TDataModel* dataModel = project->GetDataModel(); dataModel && dataModel->IsTessik())
        singleThread.emplace();
    try {
      // The call returns when the task is finished, so `progress` can be captured by reference.
      TQvxTaskController::ExecuteThreaded(TranslateText("Initializing table data..."),
                                          [this, table, &progress] { FTableData->Initialize(table, progress); });
      // The order is fixed: leftover progress first, then the grid takes over the new rows, then
      // it may paint.
      settle();
      FTableGrid->Initialize(false);
      FTableGrid->setUpdatesEnabled(true);
    } catch (const std::bad_alloc&) {
      settle();
      // A fill that ran out of memory may have left part of the rows, so the table is emptied
      // before the grid takes it over. The window stays usable and shows the message.
      table->Reset();
      FTableGrid->Initialize(false);
      FTableGrid->setUpdatesEnabled(true);
      // Set after settle(), which clears the message.
      FMessage->setText(TrText("Not enough memory for filling the table."));
    } catch (...) {
      // Any other error goes on to the caller. The grid has not been initialized again, so it
      // still holds no rows, and the statements after the block are skipped.
      settle();
      FTableGrid->setUpdatesEnabled(true);
      throw;
    }
  }
  const int rows = FTableGrid->GetTableManager()->RowCount();
  FRowCount->setText(QString::fromStdString(RowCountText(rows)));
  UpdateHeaderVisibility();
  UpdateChecks();
  DetermineCaption();
}

// --- charts of cells -------------------------------------------------------------------------------

TCurvesManager_Virtual* TFrmResultTable::CurvesManager() const {
  // Null without a project or with one of another class. GridPopupMenu then offers no chart, and
  // CreateChartClick creates none.
  auto* project = dynamic_cast<TVistarProjectManager*>(ProjectManager());
  return project ? project->CurvesManager() : nullptr;
}

std::optional<TNodeSelectionMode> TFrmResultTable::ProjectNodeSelectionMode() const {
  const auto* project = dynamic_cast<const TVistarProjectManager*>(ProjectManager());
  if (!project) return std::nullopt;
  return project->NodeSelectionMode();
}

void TFrmResultTable::GridPopupMenu(QMenu& APopup, int ACol, int ARow) {
  TVisualizationProject_Abstract* project = FTableData->ProjectManager();
  TTableManager* table = FTableGrid->GetTableManager();
  // Row 0 is the header, so data rows start at 1. The column is checked here because it indexes
  // the column list below.
  if (FTableData->IsCrossection() || !project || ARow <= 0 || ACol < 0 || ACol >= table->ColumnList().Count()) return;
  const TCallType callType = project->GetCallType();
  if (callType != TCallType::cltCalculationResults && callType != TCallType::cltPreviewIntermediateResults) return;
  TColumn* column = table->ColumnList()[ACol];
  // Only columns whose adaptor delivers doubles can be charted.
  if (!dynamic_cast<TColumnDataAdaptorDouble*>(column->ColumnDataAdaptor())) return;
  TActiveCellData cell;
  // A column of numbers that is not a report column leaves ColumnType at its default.
  if (const auto* report = dynamic_cast<const TColumnDataAdaptorReport*>(column->ColumnDataAdaptor()))
    cell.ColumnType = report->ContourType();
  cell.TableDataType = FTableData->DisplayType();
  // The grid counts from 1 below its header, the table from 0: grid row 5 asks for the row mapped
  // to position 4. Columns must be read with the mapped index, as the position on screen need not
  // be the row's index in the table.
  const int row = table->GetMappedRowIndex(ARow - 1);
  const std::optional<TNodeSelectionMode> projectMode = ProjectNodeSelectionMode();
  TSelectionManager* selection = project->GetSelectionManager();
  // Reads the number in a column of the clicked row. Besides that, a valid number sets the
  // selection mode of the project, so opening the menu already has this effect, even if no chart
  // is chosen.
  const auto numberIn = [&](int AColumn, bool AIsStructure = false) -> std::optional<std::int32_t> {
    if (AColumn >= table->ColumnList().Count()) return std::nullopt;
    const std::optional<std::int32_t> number = CellNumber(table->ColumnList()[AColumn]->GetAsString(row));
    // A point picked from a table is picked the way the project picks its points; structure points of
    // calculated results come from the structures.
    if (number && projectMode && selection) {
      TNodeSelectionMode mode = *projectMode;
      // Only the mode for calculated results has a variant for structures; other modes are used as
      // they are.
      if (AIsStructure && mode == TNodeSelectionMode::nsmPostCalc) mode = TNodeSelectionMode::nsmPostCalcStructures;
      selection->SetNodeSelectionMode(mode);
    }
    return number;
  };
  const auto structureOf = [&]() -> std::int32_t {
    // The first column leads to the element of the row. The static cast relies on that column's
    // items being TElementColumnData; the dynamic cast then tells whether the row belongs to a
    // structure, and 0 stands for none.
    const auto* rowData = static_cast<const TElementColumnData*>(table->ColumnList()[0]->GetItems(row));
    const auto* structure = dynamic_cast<const TElementColumnDataStructureElementBase*>(rowData);
    return structure && structure->Structure() ? structure->Structure()->ID() : 0;
  };
  // A cell whose number is no integer offers no chart.
  switch (cell.TableDataType) {
    case TTableDataType::tdElementNodes:
      // The number is read from a fixed position: column 3 in soil tables, column 2 in structure
      // tables. A change in the order of the columns has to be followed here.
      if (const auto id = numberIn(3)) cell.NodeID = *id;
      else return;
      break;
    case TTableDataType::tdElementStressPoints:
      if (const auto id = numberIn(3)) cell.StressPointID = *id;
      else return;
      break;
    case TTableDataType::tdStructureNodes:
      if (const auto id = numberIn(2, true)) cell.NodeID = *id;
      else return;
      cell.StructureNr = structureOf();
      break;
    case TTableDataType::tdStructureStressPoints:
      if (const auto id = numberIn(2, true)) cell.StressPointID = *id;
      else return;
      cell.StructureNr = structureOf();
      cell.TableDataType = TTableDataType::tdtUndefined;  // no chart of structure stress points
      break;
    case TTableDataType::tdStructureMaterialPoints: throw Exception("Not yet implemented: Structure material points");
    default: break;
  }
  // Kept for CreateChartClick, which runs after this method has returned. A cell that left through
  // one of the returns above does not replace the earlier one.
  FActiveCellData = cell;
  TCurvesManager_Virtual* curves = CurvesManager();
  if (cell.TableDataType == TTableDataType::tdtUndefined || !curves ||
      !curves->CanCreateChartForDisplayType(cell.ColumnType, LocationKindOf(cell.TableDataType)))
    return;
  auto* chart = new QAction(TrText("Create chart"), &APopup);
  chart->setObjectName("mnuCreateChart");
  QObject::connect(chart, &QAction::triggered, [this] { CreateChartClick(); });
  const QList<QAction*> actions = APopup.actions();
  // Puts the item at the top of the menu; with a null position, for an empty menu, Qt appends it.
  APopup.insertAction(actions.isEmpty() ? nullptr : actions.front(), chart);
}

void TFrmResultTable::CreateChartClick() {
  // The cell GridPopupMenu stored last. The node or stress point is looked up again by its number,
  // so one that is no longer found ends the click without a chart.
  const TActiveCellData& cell = FActiveCellData;
  TVisualizationProject_Abstract* project = FTableData->ProjectManager();
  TDataModel* dataModel = project ? project->GetDataModel() : nullptr;
  TCurvesManager_Virtual* curves = CurvesManager();
  TSelectionManager* selection = project ? project->GetSelectionManager() : nullptr;
  switch (cell.TableDataType) {
    case TTableDataType::tdElementNodes:
    case TTableDataType::tdStructureNodes: {
      const TNode node = dataModel ? dataModel->Nodes().Get(cell.NodeID) : TNode();
      if (!node) return;
      if (selection) {
        if (cell.TableDataType == TTableDataType::tdElementNodes)
          selection->ActiveCurvePoints().AddIfNotExists(TPointVariant(node));
        else
          selection->ActiveCurvePoints().AddIfNotExists(
              TPointVariant(node), ModelComponentToStructureType(FTableData->Is3D(), FTableData->ElementType()),
              cell.StructureNr);
      }
      break;
    }
    case TTableDataType::tdElementStressPoints: {
      TStressPoint* point = dataModel ? dataModel->GetStressPoint(cell.StressPointID, false) : nullptr;
      if (!point) return;
      if (selection) selection->ActiveCurvePoints().AddIfNotExists(TPointVariant(point));
      break;
    }
    default:
      throw Exception(Format("Unsupported TableDataType type encountered: %d", {static_cast<int>(cell.TableDataType)}));
  }
  // The point is not an argument: it has been added to the active curve points, which must happen
  // before the chart is created. The cell contributes its contour type.
  if (curves) curves->CreateChartFromDisplaytype(cell.ColumnType);
}

// --- the view factory's makers ---------------------------------------------------------------------

void initializeTablesQt() {
  // The filter dialog's settings pages as widgets.
  frm_result_table::PreviousFilterFrames() = InstallQtFilterFrames();
  // The view windows' "Filter" and their structures tables.
  NeighbourWindows().ShowFilter = frm_result_table::ShowViewFilter;
  NeighbourWindows().ShowStructureTable = frm_result_table::ShowStructureTable;
  // The measuring tool's tree of two points.
  SetDistanceMeasurementHook([](QWidget* AOwner, TVisualizationProject_Abstract* AProject, const TDistPoint& APoint1,
                                const TDistPoint& APoint2, bool AIs3D, bool AShowResults) -> QWidget* {
    TMeasurementInfoOptions options;
    if (AIs3D) options.Include(TMeasurementInfoOption::mioIs3D);
    auto* form = new TTreeDataForm(
        AOwner, TDistanceMeasurementsInfoBuilder::Build(AProject, APoint1, APoint2, options, AShowResults));
    form->show();
    return form;
  });
  // The model-information menus of every view window.
  SetProjectTablesMaker([](QWidget* AOwner, TVisualizationProject_Abstract* AProject) {
    return std::unique_ptr<TProjectTablesMenus>(std::make_unique<TQtProjectTables>(AOwner, AProject));
  });
  // The material-set forms of the model-information menus, through the material views' service.
  SetMaterialSetFormsMaker(OpenMaterialSetForms);
  // The table makers below return null when the project, the item or other required input is
  // missing. Otherwise they return a window that is not filled yet; the InitializeTable maker does
  // that in a second step.
  TViewFactoryMakers& makers = ViewFactoryMakers();
  makers.ModelTable = [](QWidget* AOwner, TVistarProjectManager& AProject, const TReportInformation* AItem,
                         const TSoilElemList* ASoilElements) -> TViewWindow {
    TVisualizationProject_Abstract* project = VisualizationProjectOf(AProject);
    if (!project || !AItem) return nullptr;
    return std::make_unique<TFrmResultTable>(AOwner, std::make_unique<TTableDataModel>(project, *AItem, ASoilElements),
                                             &AProject);
  };
  makers.StructuresTable = [](QWidget* AOwner, TVistarProjectManager& AProject, const TReportInformation* AItem,
                              TModelComponentSet ATypes, const std::vector<std::int32_t>& AIndices,
                              std::uint16_t AOptions) -> TViewWindow {
    TVisualizationProject_Abstract* project = VisualizationProjectOf(AProject);
    if (!project || !AItem) return nullptr;
    const auto indices = IntegerList(AIndices);
    TTableDataStructuresOptions options;
    // Two flags share AOptions, one in each byte: 0x0001 asks for smoothing, 0x0100 for ignoring
    // transitions and 0x0101 for both.
    options.UseSmoothing = (AOptions & 0xFF) != 0;
    options.IgnoreTransitions = (AOptions >> 8) != 0;
    return std::make_unique<TFrmTableStructures>(
        AOwner, std::make_unique<TTableDataStructures>(project, *AItem, ATypes, indices.get(), options), &AProject);
  };
  makers.CrossSectionTable = [](QWidget* AOwner, TVistarProjectManager& AProject, const TReportInformation* AItem,
                                std::int32_t AStateParameterIndex, std::int32_t ANumber,
                                const TCrossSectionPoints_Virtual& APoints) -> TViewWindow {
    TVisualizationProject_Abstract* project = VisualizationProjectOf(AProject);
    // The table data need the concrete class of the points, so points of another class give no
    // window.
    const auto* points = dynamic_cast<const TCrossSectionPoints*>(&APoints);
    if (!project || !AItem || !points) return nullptr;
    return std::make_unique<TFrmResultTable>(
        AOwner,
        std::make_unique<TTableDataCrossSection>(project, *AItem, static_cast<std::uint8_t>(ANumber),
                                                 AStateParameterIndex, *points),
        &AProject);
  };
  makers.CSStructuresTable = [](QWidget* AOwner, TVistarProjectManager& AProject, const TReportInformation* AItem,
                                TModelComponentSet ATypes, const std::vector<std::int32_t>& AIndices,
                                std::int32_t ANumber, const TCrossSectionPoints_Virtual& APoints) -> TViewWindow {
    TVisualizationProject_Abstract* project = VisualizationProjectOf(AProject);
    const auto* points = dynamic_cast<const TCrossSectionPoints*>(&APoints);
    if (!project || !AItem || !points) return nullptr;
    const auto indices = IntegerList(AIndices);
    return std::make_unique<TFrmResultTable>(
        AOwner,
        std::make_unique<TTableDataCSStructures>(project, *AItem, ATypes, indices.get(),
                                                 static_cast<std::uint8_t>(ANumber), *points),
        &AProject);
  };
  makers.SoilStructureForcesTable = [](QWidget* AOwner, TVistarProjectManager& AProject,
                                       const TStateManager* AVisibility, const TObject* ACenterLines,
                                       bool AOfCrossSection) -> TViewWindow {
    TVisualizationProject_Abstract* project = VisualizationProjectOf(AProject);
    const auto* lines = dynamic_cast<const TStructuralForcesCenterLines*>(ACenterLines);
    if (!project || !lines) return nullptr;
    // Unlike the center lines, the visibility is optional: null is passed on to the table data.
    const auto* visibility = dynamic_cast<const TVisibilityManager*>(AVisibility);
    std::unique_ptr<TTableDataBase> data;
    // The dimension decides first, so AOfCrossSection matters for 3D projects only.
    if (!project->GetIs3D()) data = std::make_unique<TTableDataStructuralForces2D>(project, visibility, lines);
    else if (AOfCrossSection)
      data = std::make_unique<TTableDataStructuralForces3DCrossSection>(project, visibility, lines);
    else data = std::make_unique<TTableDataStructuralForces3D>(project, visibility, lines);
    return std::make_unique<TFrmResultTable>(AOwner, std::move(data), &AProject);
  };
  makers.InitializeTable = [](TFrmMDIViewBase& AWindow) {
    // Windows of other classes are passed over without an error.
    if (auto* table = dynamic_cast<TFrmResultTable*>(&AWindow)) table->InitializeTable();
  };
  // Stored tables: structure tables (those of cross sections too) in their own window, every other table in the
  // result window.
  const auto restore = [](bool AStructures) {
    return [AStructures](QWidget* AOwner, TVistarProjectManager& AProject,
                         std::unique_ptr<TVisualizationDataBase> AClone, std::int32_t) -> TViewWindow {
      // A clone that is no table gives no window, and it is destroyed with AClone.
      auto* table = dynamic_cast<TTableDataBase*>(AClone.get());
      if (!table) return nullptr;
      // The new owner is set up before the clone lets go, and nothing between the two statements
      // can throw, so the data have exactly one owner when the window takes them.
      std::unique_ptr<TTableDataBase> data(table);
      AClone.release();
      TViewWindow window = AStructures ? std::make_unique<TFrmTableStructures>(AOwner, std::move(data), &AProject)
                                       : std::make_unique<TFrmResultTable>(AOwner, std::move(data), &AProject);
      // A restored table is filled at once, unlike the windows of the makers above. The cast holds
      // for both classes, as TFrmTableStructures derives from TFrmResultTable.
      static_cast<TFrmResultTable&>(*window).InitializeTable();
      return window;
    };
  };
  RegisterStoredDataKind(
      TStoredDataKind::sdkTableStructures,
      {[](const TVisualizationDataBase& AData) { return dynamic_cast<const TTableDataStructures*>(&AData) != nullptr; },
       restore(true)});
  // This test is also true for structure tables, since TTableDataStructures is a TTableDataBase
  // too. The kind registered above is the narrower of the two.
  RegisterStoredDataKind(TStoredDataKind::sdkTable, {[](const TVisualizationDataBase& AData) {
                                                       return dynamic_cast<const TTableDataBase*>(&AData) != nullptr;
                                                     },
                                                     restore(false)});
}

void finalizeTablesQt() {
  NeighbourWindows().ShowFilter = {};
  NeighbourWindows().ShowStructureTable = {};
  // Moves the factory out of its static, so this belongs once after each initializeTablesQt; a
  // second call in a row would install a moved-from factory.
  SetFilterFrameFactory(std::move(frm_result_table::PreviousFilterFrames()));
  SetDistanceMeasurementHook({});
  SetProjectTablesMaker({});
  SetMaterialSetFormsMaker({});
  TViewFactoryMakers& makers = ViewFactoryMakers();
  // Empty makers let go of the lambdas, so no table window can be made through them until
  // initializeTablesQt has run again.
  makers.ModelTable = {};
  makers.StructuresTable = {};
  makers.CrossSectionTable = {};
  makers.CSStructuresTable = {};
  makers.SoilStructureForcesTable = {};
  makers.InitializeTable = {};
  RegisterStoredDataKind(TStoredDataKind::sdkTableStructures, {});
  RegisterStoredDataKind(TStoredDataKind::sdkTable, {});
}

}  // namespace qvx
