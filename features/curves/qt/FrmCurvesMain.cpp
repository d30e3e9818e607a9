/*
 * Builds the curves manager window and the "Select points" side panel from two shared frames, one
 * listing the chosen points and one searching for points. User actions go to model objects, after
 * which the lists are filled again from the model, with FUpdating keeping the signals of that
 * filling from going back to it. TChartMainForm follows one project at a time: watch() hears when
 * its curves manager closes, listen() hears selection and curve point changes, and UpdateProject()
 * moves both together. The one open window is held in a QPointer, and the functions in
 * curves_main_form open it, switch its project and pass picked points on. InstallCurvesManagerForm
 * registers those functions with the program.
 */
#include "features/curves/qt/FrmCurvesMain.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QSvgRenderer>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

#include "objects/WindowsMetafile.h"
#include "visualization/core/qt/GraphicImage.h"
#include "core/Translate.h"
#include "features/curves/CurvesManager.h"
#include "features/sections/NodeStressPointFinder.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/EntityModel.h"
#include "platform/os/Registry.h"
#include "project/manager/SelectionManager.h"
#include "project/manager/VistarProjectManager.h"
#include "ui/shell/qt/QvxValueEdit.h"
#include "ui/views/qt/FrmVisualizationModel.h"
#include "ui/views/qt/QtFormPlacement.h"
#include "ui/views/qt/ViewFactoryMakers.h"
#include "ui/views/qt/ModalDialogs.h"

namespace qvx {

namespace frm_curves_main {

QString text(const char* AText) { return QString::fromStdString(TranslateText(AText)); }
QString q(const std::string& AText) { return QString::fromStdString(AText); }

// Returns the widget it names, so that creating, naming and storing fit in one expression.
template <typename T>
T* named(T* AWidget, const char* AName) {
  AWidget->setObjectName(QString::fromLatin1(AName));
  return AWidget;
}

QTreeWidget* reportList(QWidget* AParent, const char* AName) {
  auto* list = named(new QTreeWidget(AParent), AName);
  list->setRootIsDecorated(false);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setUniformRowHeights(true);
  return list;
}

// Columns and rows of a list model into the widget.
void fillList(QTreeWidget& AList, const std::vector<TCurvePointListColumn>& AColumns,
              const std::vector<TCurvePointListRow>& ARows, bool ACheckBoxes) {
  // Destroys the former items and with them the current row, so the caller has to select a row
  // again afterwards.
  AList.clear();
  QStringList captions;
  for (const TCurvePointListColumn& column : AColumns) captions << q(column.Caption);
  AList.setColumnCount(static_cast<int>(AColumns.size()));
  AList.setHeaderLabels(captions);
  // Model widths are meant for 96 dpi: a width of 100 becomes 150 pixels at 144 dpi.
  for (std::size_t i = 0; i < AColumns.size(); ++i)
    AList.setColumnWidth(static_cast<int>(i), AColumns[i].Width * AList.logicalDpiX() / 96);
  for (const TCurvePointListRow& row : ARows) {
    auto* item = new QTreeWidgetItem(&AList);
    // A row with fewer texts than there are columns leaves the remaining cells blank.
    for (std::size_t i = 0; i < row.Texts.size(); ++i) item->setText(static_cast<int>(i), q(row.Texts[i]));
    if (ACheckBoxes) {
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      // Emits itemChanged like a click by the user would, which is why the caller holds FUpdating
      // during the fill.
      item->setCheckState(0, row.Checked ? Qt::Checked : Qt::Unchecked);
    }
  }
}

ui::TQvxValueEdit* coordinateEdit(QWidget* AParent, const char* AName) {
  auto* edit = named(new ui::TQvxValueEdit(AParent), AName);
  edit->SetMinValue(-1e12);
  edit->SetMaxValue(1e12);
  edit->SetPrecision(4);
  return edit;
}

// The chart list's columns: "logical:width" in their shown order, kept as the list view kept them.
const char* const ColumnsKey = "\\Software\\Quelto\\Vistar";
const char* const ColumnsValue = "CurvesManager.CurveList";

// Writes the columns from left to right as shown. With widths 175, 100 and 100 and the last column
// dragged to the front, the text is "2:100,0:175,1:100".
void saveColumns(const QTreeWidget& AList) {
  const QHeaderView& header = *AList.header();
  std::string text;
  for (int visual = 0; visual < header.count(); ++visual) {
    const int logical = header.logicalIndex(visual);
    if (!text.empty()) text += ',';
    text += std::to_string(logical) + ':' + std::to_string(header.sectionSize(logical));
  }
  try {
    TRegistry registry;
    registry.SetRootKey(TRegistryRoot::HKEY_CURRENT_USER);
    if (registry.OpenKey(ColumnsKey, true)) registry.WriteString(ColumnsValue, text);
  } catch (const std::exception&) {
    // The columns are a convenience: a store that refuses them changes nothing else.
  }
}

// A text that is not such a list (or names a column twice) leaves the columns as they are.
void restoreColumns(QTreeWidget& AList) {
  std::string text;
  try {
    TRegistry registry(true);
    registry.SetRootKey(TRegistryRoot::HKEY_CURRENT_USER);
    if (!registry.OpenKeyReadOnly(ColumnsKey) || !registry.ValueExists(ColumnsValue)) return;
    text = registry.ReadString(ColumnsValue);
  } catch (const std::exception&) {
    return;
  }
  QHeaderView& header = *AList.header();
  // The entries are gathered and checked before the header is touched, so a bad one near the end
  // cannot leave half of the order applied.
  std::vector<std::pair<int, int>> columns;
  for (const QString& part : QString::fromStdString(text).split(QLatin1Char(','))) {
    const QStringList pair = part.split(QLatin1Char(':'));
    bool okIndex = false, okWidth = false;
    // A part without exactly one colon keeps both ok flags false and so ends the restore below.
    const int logical = pair.size() == 2 ? pair[0].toInt(&okIndex) : -1;
    const int width = pair.size() == 2 ? pair[1].toInt(&okWidth) : -1;
    if (!okIndex || !okWidth || logical < 0 || logical >= header.count() || width < 0 || width > 10000) return;
    for (const auto& [seen, unused] : columns)
      if (seen == logical) return;
    columns.emplace_back(logical, width);
  }
  // Entries in range, without repeats and as many as the columns form a complete order, which the
  // moves below rely on.
  if (static_cast<int>(columns.size()) != header.count()) return;
  // Works from left to right: the section moved comes from this place or further right, so the
  // places already set stay as they are. For the saved order 2,0,1 the first move turns 0,1,2 into
  // 2,0,1 and the other two change nothing.
  for (int visual = 0; visual < static_cast<int>(columns.size()); ++visual) {
    const auto [logical, width] = columns[static_cast<std::size_t>(visual)];
    header.moveSection(header.visualIndex(logical), visual);
    header.resizeSection(logical, width);
  }
}

}  // namespace frm_curves_main

using namespace frm_curves_main;

// --- the chosen points ------------------------------------------------------------------------

TFrameCurvePoints::TFrameCurvePoints(QWidget* AParent, TCurvePointsListModel& AModel)
    : QWidget(AParent), FModel(&AModel) {
  // The model belongs to the caller here and FOwnModel stays empty, so the caller has to keep the
  // model alive for as long as the frame uses it.
  build();
}

// The frame owns its model here. FModel is initialised from FOwnModel, and members are initialised
// in the order of their declaration, so FOwnModel has to be declared first.
TFrameCurvePoints::TFrameCurvePoints(QWidget* AParent, TVistarProjectManager* AProjectManager)
    : QWidget(AParent), FOwnModel(std::make_unique<TCurvePointsListModel>(AProjectManager)), FModel(FOwnModel.get()) {
  build();
}

// Shared by both constructors, which must have set FModel before, because the closing Refresh()
// reads it.
void TFrameCurvePoints::build() {
  setObjectName(QStringLiteral("FrameCurvePoints"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  elvPoints = reportList(this, "elvPoints");
  layout->addWidget(elvPoints);
  auto* bottom = new QHBoxLayout;
  btnDeleteDataPoint = named(new QPushButton(text("Delete"), this), "btnDeleteDataPoint");
  btnRename = named(new QPushButton(text("Rename"), this), "btnRename");
  bottom->addWidget(btnDeleteDataPoint);
  bottom->addWidget(btnRename);
  bottom->addStretch();
  layout->addLayout(bottom);
  connect(elvPoints, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* AItem) {
    // Refresh() clears the list, which changes the current item; without this test the model's
    // chosen row would be lost.
    if (FUpdating) return;
    FModel->SelectRow(AItem ? elvPoints->indexOfTopLevelItem(AItem) : -1);
    btnDeleteDataPoint->setEnabled(FModel->DeleteEnabled());
    btnRename->setEnabled(FModel->RenameEnabled());
  });
  connect(elvPoints, &QTreeWidget::itemDoubleClicked, this, [this] { rename(); });
  connect(btnRename, &QPushButton::clicked, this, [this] { rename(); });
  connect(btnDeleteDataPoint, &QPushButton::clicked, this, [this] {
    FModel->DeleteSelected();
    Refresh();
  });
  Refresh();
}

// The model does the renaming and calls the lambda to ask for the name. A cancelled question
// returns false and leaves AValue as it was.
void TFrameCurvePoints::rename() {
  FModel->RenameSelected([this](const std::string& ACaption, const std::string& APrompt, std::string& AValue) {
    bool ok = false;
    const QString answer = ModalText(this, q(ACaption), q(APrompt), q(AValue), &ok);
    if (ok) AValue = answer.toStdString();
    return ok;
  });
  Refresh();
}

// Fills the list and then sets the current row from the model's ItemIndex(), as the clearing drops
// it. A negative index leaves the list without a current row.
void TFrameCurvePoints::Refresh() {
  FUpdating = true;
  fillList(*elvPoints, FModel->Columns(), FModel->Rows(), false);
  if (FModel->ItemIndex() >= 0) elvPoints->setCurrentItem(elvPoints->topLevelItem(FModel->ItemIndex()));
  btnDeleteDataPoint->setEnabled(FModel->DeleteEnabled());
  btnRename->setEnabled(FModel->RenameEnabled());
  FUpdating = false;
}

// --- finding points ---------------------------------------------------------------------------

TFrameCurveSelectPoints::TFrameCurveSelectPoints(QWidget* AParent, TCurveSelectPointsModel& AModel)
    : QWidget(AParent), FModel(&AModel) {
  build();
}

// Owns its model, with the same dependence on the declaration order of FOwnModel and FModel as in
// TFrameCurvePoints.
TFrameCurveSelectPoints::TFrameCurveSelectPoints(QWidget* AParent, TVistarProjectManager* AProjectManager,
                                                 TSelectionTarget ATarget)
    : QWidget(AParent),
      FOwnModel(std::make_unique<TCurveSelectPointsModel>(AProjectManager, ATarget)),
      FModel(FOwnModel.get()) {
  build();
}

void TFrameCurveSelectPoints::build() {
  setObjectName(QStringLiteral("FrameCurveSelectPoints"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* splitter = named(new QSplitter(Qt::Vertical, this), "splitterVertical");
  layout->addWidget(splitter);
  auto* options = named(new QWidget(splitter), "pnlSelectionOptions");
  auto* optionsLayout = new QVBoxLayout(options);
  auto* byId = named(new QGroupBox(text("Select by id"), options), "gbPointOfInterest");
  {
    auto* row = new QHBoxLayout(byId);
    edtSearchId = named(new QLineEdit(byId), "edtSearchId");
    edtSearchId->setMaxLength(9);
    edtSearchId->setValidator(new QIntValidator(0, 99999999, edtSearchId));
    auto* search = named(new QPushButton(text("Search"), byId), "btnSearchID");
    row->addWidget(edtSearchId);
    row->addWidget(search);
    connect(search, &QPushButton::clicked, this, [this] {
      // An empty field converts to 0, so the search then runs for id 0.
      FModel->SearchById(edtSearchId->text().toDouble());
      Refresh();
    });
  }
  auto* byCoordinates = named(new QGroupBox(text("Point-of-interest coordinates "), options), "gbCoordinatesInput");
  {
    auto* grid = new QGridLayout(byCoordinates);
    speCoordinateX = coordinateEdit(byCoordinates, "speCoordinateX");
    speCoordinateY = coordinateEdit(byCoordinates, "speCoordinateY");
    speCoordinateZ = coordinateEdit(byCoordinates, "speCoordinateZ");
    lblUnitX = named(new QLabel(byCoordinates), "lblUnitX");
    lblUnitY = named(new QLabel(byCoordinates), "lblUnitY");
    lblUnitZ = named(new QLabel(byCoordinates), "lblUnitZ");
    lblZ = new QLabel(text("Z"), byCoordinates);
    grid->addWidget(new QLabel(text("X"), byCoordinates), 0, 0);
    grid->addWidget(speCoordinateX, 0, 1);
    grid->addWidget(lblUnitX, 0, 2);
    grid->addWidget(new QLabel(text("Y"), byCoordinates), 1, 0);
    grid->addWidget(speCoordinateY, 1, 1);
    grid->addWidget(lblUnitY, 1, 2);
    grid->addWidget(lblZ, 2, 0);
    grid->addWidget(speCoordinateZ, 2, 1);
    grid->addWidget(lblUnitZ, 2, 2);
    auto* search = named(new QPushButton(text("Search closest"), byCoordinates), "btnSearchPoints");
    grid->addWidget(search, 3, 1);
    connect(search, &QPushButton::clicked, this, [this] {
      // Must come before the search, which takes its point from the model. The Refresh() at the
      // end writes the model's coordinates back into the boxes and would otherwise replace what
      // was typed.
      readCoordinates();
      FModel->SearchClosest();
      Refresh();
    });
  }
  optionsLayout->addWidget(byId);
  optionsLayout->addWidget(byCoordinates);
  elvClosest = reportList(splitter, "elvClosest");
  connect(elvClosest, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* AItem, int AColumn) {
    // The check box sits in column 0. Changes made while Refresh() fills the list come from the
    // model and must not be sent back to it.
    if (FUpdating || AColumn != 0) return;
    FModel->SetRowChecked(elvClosest->indexOfTopLevelItem(AItem), AItem->checkState(0) == Qt::Checked);
  });
  FModel->SetupSearchControls();
  Refresh();
}

void TFrameCurveSelectPoints::readCoordinates() {
  FModel->CoordinateX = speCoordinateX->Value();
  FModel->CoordinateY = speCoordinateY->Value();
  FModel->CoordinateZ = speCoordinateZ->Value();
}

void TFrameCurveSelectPoints::Refresh() {
  FUpdating = true;
  for (QLabel* unit : {lblUnitX, lblUnitY, lblUnitZ}) unit->setText(q(FModel->LengthUnit()));
  // The label, box and unit of Z appear and vanish together. A hidden box is still given the
  // model's Z below, so readCoordinates() works the same in both cases.
  for (QWidget* widget : std::initializer_list<QWidget*>{lblZ, speCoordinateZ, lblUnitZ})
    widget->setVisible(FModel->ZVisible());
  speCoordinateX->SetValue(FModel->CoordinateX);
  speCoordinateY->SetValue(FModel->CoordinateY);
  speCoordinateZ->SetValue(FModel->CoordinateZ);
  fillList(*elvClosest, FModel->Columns(), FModel->Rows(), true);
  FUpdating = false;
}

// --- the side panel ---------------------------------------------------------------------------

TFormSelectPoints::TFormSelectPoints(QWidget* AParent, TVistarProjectManager* AProjectManager) : QWidget(AParent) {
  setObjectName(QStringLiteral("FormSelectPoints"));
  setWindowTitle(text("Select points"));
  auto* layout = new QVBoxLayout(this);
  auto* splitter = new QSplitter(Qt::Vertical, this);
  layout->addWidget(splitter);
  // Given a project manager, each frame makes a model of its own. In TChartMainForm the same
  // frames work on the models inside the form's model instead.
  FFrameCurvePoints = new TFrameCurvePoints(splitter, AProjectManager);
  FrameCurveSelectPoints = new TFrameCurveSelectPoints(splitter, AProjectManager, TSelectionTarget::stMeshPoints);
}

// Turns the columns' total width at 96 dpi into pixels of this screen: 400 becomes 500 at 120 dpi.
int TFormSelectPoints::GetDesiredParentWidth() const {
  return FFrameCurvePoints->Model().TotalColumnWidth() * logicalDpiX() / 96;
}

// Brings the chosen points up to date; the list of found points is left as it is.
void TFormSelectPoints::SelectionChanged() {
  FFrameCurvePoints->Model().SelectionChanged();
  FFrameCurvePoints->Refresh();
}

void TFormSelectPoints::SetCurvePointSearchFunc(TCurvePointSearchFunc AFunc) {
  FrameCurveSelectPoints->Model().SetCurvePointSearchFunc(std::move(AFunc));
  FrameCurveSelectPoints->Refresh();
}

void TFormSelectPoints::SetSelectedPoint(const TQvxPointRec& APointInStorageUnit) {
  FrameCurveSelectPoints->Model().SetSelectedPoint(APointInStorageUnit);
  FrameCurveSelectPoints->Refresh();
}

// --- the curves manager -----------------------------------------------------------------------

TChartMainForm::TChartMainForm(QWidget* AOwner, TVistarProjectManager* AProjectManager)
    : QDialog(AOwner), FModel(std::make_unique<TCurvesManagerFormModel>(AProjectManager)) {
  setObjectName(QStringLiteral("ChartMainForm"));
  setWindowTitle(text("Curves manager"));
  setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
  resize(574, 339);
  setMinimumSize(400, 300);
  auto* layout = new QVBoxLayout(this);
  MainPageControl = named(new QTabWidget(this), "MainPageControl");
  layout->addWidget(MainPageControl);

  tsCharts = named(new QWidget(MainPageControl), "tsCharts");
  {
    auto* page = new QVBoxLayout(tsCharts);
    auto* top = new QHBoxLayout;
    FCurveList = reportList(tsCharts, "CurveList");
    FCurveList->setHeaderLabels({text("Title"), text("X-Axis"), text("Y-Axis")});
    FCurveList->setColumnWidth(0, 175);
    FCurveList->setColumnWidth(1, 100);
    FCurveList->setColumnWidth(2, 100);
    FCurveList->header()->setSectionsMovable(true);
    // Needs the three columns to exist, because a saved list whose length differs from the
    // header's count is refused. Saved widths replace the defaults set just above.
    restoreColumns(*FCurveList);
    auto* preview = named(new QWidget(tsCharts), "pnlPreview");
    preview->setAutoFillBackground(true);
    // The selector matches the object name given above, which limits the border to this panel and
    // keeps it off the label inside.
    preview->setStyleSheet(QStringLiteral("#pnlPreview { background: white; border: 1px inset gray; }"));
    auto* previewLayout = new QVBoxLayout(preview);
    imgPreview = named(new QLabel(preview), "imgPreview");
    imgPreview->setAlignment(Qt::AlignCenter);
    imgPreview->setMinimumSize(120, 90);
    previewLayout->addWidget(imgPreview);
    top->addWidget(FCurveList, 3);
    top->addWidget(preview, 2);
    page->addLayout(top);
    auto* buttons = new QHBoxLayout;
    btnNewChart = named(new QPushButton(text("&New"), tsCharts), "btnNewChart");
    btnShowChart = named(new QPushButton(text("Show"), tsCharts), "btnShowChart");
    btnCopyChart = named(new QPushButton(text("&Copy"), tsCharts), "btnCopyChart");
    btnDeleteChart = named(new QPushButton(text("Delete"), tsCharts), "btnDeleteChart");
    auto* close = named(new QPushButton(text("Close"), tsCharts), "btnChartClose");
    for (QPushButton* button : {btnNewChart, btnShowChart, btnCopyChart, btnDeleteChart}) buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(close);
    page->addLayout(buttons);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    connect(btnNewChart, &QPushButton::clicked, this, [this] {
      FModel->NewChart();
      refreshChartList();
    });
    connect(btnShowChart, &QPushButton::clicked, this, [this] { FModel->ShowChart(); });
    connect(btnCopyChart, &QPushButton::clicked, this, [this] {
      FModel->CopyChart();
      refreshChartList();
    });
    connect(btnDeleteChart, &QPushButton::clicked, this, [this] {
      FModel->DeleteChart();
      refreshChartList();
    });
    connect(FCurveList, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* AItem) {
      if (FUpdating) return;
      // The list itself must not be refilled here, since that would delete the item whose signal
      // is being handled; refresh() brings just the pages, buttons and preview in line with the
      // new row.
      FModel->FocusRow(AItem ? FCurveList->indexOfTopLevelItem(AItem) : -1);
      refresh();
    });
    connect(FCurveList, &QTreeWidget::itemDoubleClicked, this, [this] {
      // A double click does not pass through the "Show" button, so the button's condition is
      // tested here too.
      if (FModel->ShowEnabled()) FModel->ShowChart();
    });
  }
  tsPoints = named(new QWidget(MainPageControl), "tsPoints");
  {
    auto* page = new QVBoxLayout(tsPoints);
    FFrameCurvePoints = new TFrameCurvePoints(tsPoints, FModel->Points);
    page->addWidget(FFrameCurvePoints);
  }
  tsSelectPoints = named(new QWidget(MainPageControl), "tsSelectPoints");
  {
    auto* page = new QVBoxLayout(tsSelectPoints);
    FrameCurveSelectPoints = new TFrameCurveSelectPoints(tsSelectPoints, FModel->SelectPoints);
    page->addWidget(FrameCurveSelectPoints);
  }
  FModel->OnHide = [this] { hide(); };
  FCurveList->installEventFilter(this);
  // Set up after the pages, because the handlers added here refresh widgets that have to exist by
  // then.
  watch(FModel->CurvesManager());
  listen(AProjectManager);
  refreshChartList();
  // At the size its pages ask (the point pages' number boxes whole), unless the user gave it one.
  PlaceTopLevelWindow(this);
}

// Removes the handlers while the objects they were added to are still known, then saves the
// columns. The list can still be read here, as Qt deletes child widgets later, in the base class
// destructor.
TChartMainForm::~TChartMainForm() {
  watch(nullptr);
  listen(nullptr);
  saveColumns(*FCurveList);
}

// Moves one shared handler from the former project's events to those of AProjectManager. The same
// project again changes nothing, and null just detaches.
void TChartMainForm::listen(TVistarProjectManager* AProjectManager) {
  if (FListened == AProjectManager) return;
  // The handlers leave the events they were added to, when those are still the project's.
  if (FListened && FOnPointsChanged) {
    // The remembered pointers are compared with what the project returns now and are not followed
    // when they differ, since an object that has been replaced may be gone. FListened itself is
    // used, so the project must still exist at this moment.
    if (FListenedSelection && FListened->SelectionManager() == FListenedSelection)
      FListenedSelection->OnSelectionChanged().RemoveHandler(FOnPointsChanged);
    if (FListenedModel && FListened->GetModel() == FListenedModel)
      FListenedModel->OnCurvePointsChanged().RemoveHandler(FOnPointsChanged);
  }
  FListened = AProjectManager;
  FListenedSelection = nullptr;
  FListenedModel = nullptr;
  FOnPointsChanged.reset();
  if (!AProjectManager) return;
  // A handler left on an event can be called after the window is gone; the QPointer is null by
  // then. The comparison in the handler drops events of a project the window no longer shows.
  const QPointer<TChartMainForm> window = this;
  FOnPointsChanged = TMulticastEventNoArgs::MakeAnonymousHandler([window, AProjectManager] {
    if (window && window->Model().ProjectManager() == AProjectManager) window->SelectionChanged();
  });
  FListenedSelection = AProjectManager->SelectionManager();
  if (FListenedSelection) FListenedSelection->OnSelectionChanged().AddHandler(FOnPointsChanged);
  // A project without a data model is listened to for its selection alone.
  FListenedModel = AProjectManager->DataModel() ? AProjectManager->GetModel() : nullptr;
  if (FListenedModel) FListenedModel->OnCurvePointsChanged().AddHandler(FOnPointsChanged);
}

// Keeps one closing handler, on the manager of the project shown. Key 0 stands for no handler
// added, so nothing is removed for it.
void TChartMainForm::watch(TCurvesManager* AManager) {
  if (FWatchedManager == AManager) return;
  if (FWatchedManager && FClosingKey != 0) FWatchedManager->RemoveClosingHandler(FClosingKey);
  FWatchedManager = AManager;
  FClosingKey = 0;
  if (!AManager) return;
  FClosingKey = AManager->AddClosingHandler([this] {
    // The project goes: nothing of it is kept, and the window closes.
    FWatchedManager = nullptr;
    // Both fields are cleared before ShowProject(), which gets back to watch() through
    // UpdateProject(). Otherwise watch() would remove this handler from the manager that is
    // calling it.
    FClosingKey = 0;
    ShowProject(nullptr);
    // With WA_DeleteOnClose, close() leaves the deletion to the event loop, so the handler ends on
    // a window that still exists.
    close();
  });
}

// The search functions may hold a pointer to the former project's data model, so they are emptied
// before the project changes. UseSearch() at the end gives the window its own search again if it
// is visible and the new project has a data model.
void TChartMainForm::ShowProject(TVistarProjectManager* AProjectManager) {
  FModel->SelectPoints.SetCurvePointSearchFunc({});
  FModel->SetCurvePointSearchFunc({}, true);
  FSearchesWithView = false;
  UpdateProject(AProjectManager);
  UseSearch({});
}

// Takes the view's search when there is one, else makes a search over the project's own points.
// Without a data model, or while the window is hidden, the present search stays, so a caller has
// to show the window first.
void TChartMainForm::UseSearch(TCurvePointSearchFunc AViewSearch) {
  TVistarProjectManager* project = FModel->ProjectManager();
  TDataModel* model = project ? project->DataModel() : nullptr;
  if (!model || !isVisible()) return;
  // Remembered for followActiveProject(), which uses it to tell whether the kind of search
  // changes.
  FSearchesWithView = static_cast<bool>(AViewSearch);
  if (AViewSearch) {
    SetCurvePointSearchFunc(std::move(AViewSearch));
    return;
  }
  // The window searches the project's points itself: the nodes and stress points nearest a point.
  auto finder = std::make_shared<TNodeStressPointFinder>();
  SetCurvePointSearchFunc([model, finder](const TQvxPointRec& APoint) {
    return finder->FindNodesAndStressPoints(*model, TClosestPointSearchCriteria(APoint), 0);
  });
}

// Rebuilds the chart rows and takes the current one from the model. FUpdating keeps the clearing
// from reporting that no row has focus; refresh() runs after it is reset and sets its own guard.
void TChartMainForm::refreshChartList() {
  FUpdating = true;
  FCurveList->clear();
  for (const TChartListRow& row : FModel->Rows())
    new QTreeWidgetItem(FCurveList, {q(row.Title), q(row.XAxis), q(row.YAxis)});
  if (FModel->FocusedRow() >= 0) FCurveList->setCurrentItem(FCurveList->topLevelItem(FModel->FocusedRow()));
  FUpdating = false;
  refresh();
}

void TChartMainForm::refresh() {
  // The former value is put back at the end instead of false, so a call made during a caller's own
  // update leaves that caller's guard in place.
  const bool updating = FUpdating;
  FUpdating = true;
  // The pages shown, in their order.
  const struct {
    QWidget* Page;
    const char* Caption;
    bool Visible;
    TCurvesManagerPage Kind;
  } pages[] = {
      {tsCharts, "Charts", FModel->ChartsPageVisible(), TCurvesManagerPage::tsCharts},
      {tsPoints, "Curve points", true, TCurvesManagerPage::tsPoints},
      {tsSelectPoints, "Select points", FModel->SelectPointsPageVisible(), TCurvesManagerPage::tsSelectPoints}};
  // Counts the visible pages passed so far, which is the position a missing page has to take. With
  // "Charts" hidden, "Curve points" is at 0 and "Select points" at 1; when "Charts" returns it
  // goes in at 0 and moves both to the right.
  int at = 0;
  for (const auto& page : pages) {
    const int index = MainPageControl->indexOf(page.Page);
    if (page.Visible && index < 0) MainPageControl->insertTab(at, page.Page, text(page.Caption));
    if (!page.Visible && index >= 0) MainPageControl->removeTab(index);
    // A page out of the tabs is still the tab control's child: it must not show over the others.
    if (!page.Visible) page.Page->hide();
    if (page.Visible) ++at;
  }
  // A second pass, because the active page may have been inserted just now, and inserting or
  // removing tabs can change the current one.
  for (const auto& page : pages)
    if (page.Kind == FModel->ActivePage() && page.Visible) MainPageControl->setCurrentWidget(page.Page);
  btnShowChart->setEnabled(FModel->ShowEnabled());
  btnCopyChart->setEnabled(FModel->CopyEnabled());
  btnDeleteChart->setEnabled(FModel->DeleteEnabled());
  // The preview centred and in proportion; an empty or unreadable one shows nothing.
  const QImage picture = RenderChartPreview(FModel->Preview(), imgPreview->size().expandedTo(QSize(120, 90)));
  // A null picture has to clear the label, or the preview of the chart chosen before would stay.
  imgPreview->setPixmap(picture.isNull() ? QPixmap() : QPixmap::fromImage(picture));
  FUpdating = updating;
}

// Tries the bytes as metafiles first and takes EInvalidMetafile as the sign to read them as SVG.
// The result is a null image for no bytes, an empty box, bytes that are neither kind, or a picture
// that scales to nothing.
QImage RenderChartPreview(const std::vector<std::uint8_t>& ABytes, QSize ABox) {
  if (ABytes.empty() || ABox.isEmpty()) return {};
  // A preview file of an older version holds metafiles: drawn by their shapes, in the proportions of their bounds.
  try {
    const TMetafileDrawing drawing = ReadMetafileDrawing(ABytes);
    // Widened to 64 bits before the subtraction, so that bounds far apart do not overflow; the
    // absolute value allows for bounds given in reverse.
    const std::int64_t width = std::llabs(static_cast<std::int64_t>(drawing.Right) - drawing.Left);
    const std::int64_t height = std::llabs(static_cast<std::int64_t>(drawing.Bottom) - drawing.Top);
    QSize size = ABox;
    if (width > 0 && height > 0) {
      // The smaller of the two ratios fits both directions. Bounds of 480 by 240 in a box of 120
      // by 90 give 0.25 and 0.375, so the picture becomes 120 by 60. Bounds without width or
      // height use the whole box.
      const double scale = std::min(static_cast<double>(ABox.width()) / static_cast<double>(width),
                                    static_cast<double>(ABox.height()) / static_cast<double>(height));
      size = QSize(static_cast<int>(static_cast<double>(width) * scale),
                   static_cast<int>(static_cast<double>(height) * scale));
    }
    // Truncation can bring a side to 0: bounds of 1000 by 1 in a box of 120 by 90 scale to a
    // height of 0.12, which gives no picture.
    return size.isEmpty() ? QImage() : MetafileImage(drawing, size);
  } catch (const EInvalidMetafile&) {
    // No metafile: the program's own SVG.
  }
  QSvgRenderer renderer(
      QByteArray(reinterpret_cast<const char*>(ABytes.data()), static_cast<qsizetype>(ABytes.size())));
  if (!renderer.isValid()) return {};
  QSize size = renderer.defaultSize();
  // An SVG without a usable size of its own is taken as 4 to 3, which fills a box of 120 by 90
  // exactly.
  if (size.isEmpty()) size = QSize(200, 150);
  size.scale(ABox, Qt::KeepAspectRatio);
  // A picture of extreme proportions may scale to no pixels in one direction.
  if (size.isEmpty()) return {};
  QImage picture(size, QImage::Format_RGB32);
  // A new QImage holds undefined pixels, and the SVG need not cover its whole area.
  picture.fill(Qt::white);
  QPainter painter(&picture);
  renderer.render(&painter);
  return picture;
}

bool TChartMainForm::eventFilter(QObject* AWatched, QEvent* AEvent) {
  // The Delete key in the chart list acts as "Delete" (when that is enabled).
  if (AWatched == FCurveList && AEvent->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(AEvent)->key() == Qt::Key_Delete) {
    FModel->DeleteKey();
    refreshChartList();
    // True ends the handling here, so the list does not get the key as well.
    return true;
  }
  return QDialog::eventFilter(AWatched, AEvent);
}

// The model changes first, because watch() asks it for the new curves manager. The frames and the
// chart list then show the new state, with refreshChartList() also settling the pages and buttons.
// Search functions are not touched here; ShowProject() clears them around this call.
void TChartMainForm::UpdateProject(TVistarProjectManager* AProjectManager) {
  FModel->UpdateProject(AProjectManager);
  watch(FModel->CurvesManager());
  listen(AProjectManager);
  FFrameCurvePoints->Refresh();
  FrameCurveSelectPoints->Refresh();
  refreshChartList();
}

// Also reached through the handler of listen(), when the project's selection or its curve points
// change.
void TChartMainForm::SelectionChanged() {
  FModel->SelectionChanged();
  FFrameCurvePoints->Refresh();
}

void TChartMainForm::SetCurvePointSearchFunc(TCurvePointSearchFunc AFunc) {
  // The model is told whether the window is visible at this moment, which is another reason to
  // show the window before setting a search.
  FModel->SetCurvePointSearchFunc(std::move(AFunc), isVisible());
  FrameCurveSelectPoints->Refresh();
  // Asks the model again which pages are visible and which is active, as the new search may have
  // changed both.
  refresh();
}

void TChartMainForm::SetSelectedPoint(const TQvxPointRec& APointInStorageUnit) {
  FModel->SetSelectedPoint(APointInStorageUnit);
  FrameCurveSelectPoints->Refresh();
  refresh();
}

namespace curves_main_form {

// The pointer turns null by itself when the window is deleted on closing, so a later showFor()
// makes a new window.
QPointer<TChartMainForm>& openWindow() {
  static QPointer<TChartMainForm> window;
  return window;
}

// Opens the window for AProject or reuses the open one, so there is one curves manager whatever
// the number of projects. A reused window keeps the owner it was created with.
void showFor(QWidget* AOwner, TVistarProjectManager& AProject) {
  QPointer<TChartMainForm>& window = openWindow();
  if (!window) {
    window = new TChartMainForm(AOwner ? AOwner->window() : nullptr, &AProject);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setModal(false);
  }
  // Shown before a search is set, because UseSearch() does nothing for a hidden window.
  window->show();
  // A window created just above already has this project and skips the change.
  if (window->Model().ProjectManager() != &AProject) window->ShowProject(&AProject);
  // Opened from a model view of the project: its search.
  auto* view = dynamic_cast<TFrmVisualizationModel*>(AOwner);
  // An owner that is no model view, or a view of another project, gives an empty function, and the
  // window then searches the project's points itself.
  window->UseSearch(view && view->ProjectManager() == &AProject ? view->ClosestPointsSearch()
                                                                : TCurvePointSearchFunc());
  window->raise();
  window->activateWindow();
}

void followActiveProject(TVistarProjectManager* AProject, TClosestPointsSearch AViewSearch) {
  // No active project (for a moment, while windows change, or none left): the window keeps the project it shows;
  // it hears from that project's curves manager when the project goes.
  TChartMainForm* window = openWindow();
  if (!window || !AProject) return;
  // After this change the window uses its own search and SearchesWithView() is false, so the step
  // below acts just when a view search was passed. For an unchanged project it also acts when a
  // view search was in use and none is given now, which brings back the window's own.
  if (window->Model().ProjectManager() != AProject) window->ShowProject(AProject);
  // A search of the same kind as before is kept (its results too).
  if (AViewSearch || window->SearchesWithView()) window->UseSearch(std::move(AViewSearch));
}

// A point picked in a model view of the project the window shows.
void forwardPoint(TVistarProjectManager& AProject, const TQvxPointRec& APoint) {
  // A closed window, or one that shows another project, ignores the point.
  TChartMainForm* window = openWindow();
  if (window && window->Model().ProjectManager() == &AProject) window->SetSelectedPoint(APoint);
}

}  // namespace curves_main_form

TChartMainForm* CurvesManagerWindow() { return curves_main_form::openWindow(); }

// Registers plain functions that look up the open window when they are called, so this can run
// before a window exists.
void InstallCurvesManagerForm() {
  SetCurvesManagerFormMaker(&curves_main_form::showFor);
  SetCurvesManagerProjectFollower(&curves_main_form::followActiveProject);
  SetCurvesManagerPointForwarder(&curves_main_form::forwardPoint);
  // The views' "Select points" panel searches with the view's own closest-point search.
  SetSelectPointsFormMaker([](QWidget* AParent, TVistarProjectManager& AProject, TClosestPointsSearch ASearch) {
    // AParent owns the form in the Qt way. The functions returned with it hold the bare pointer,
    // so they may be called just as long as the form exists.
    auto* form = new TFormSelectPoints(AParent, &AProject);
    form->SetCurvePointSearchFunc(std::move(ASearch));
    return TSelectPointsPanel{form, [form] { form->SelectionChanged(); },
                              [form] { return form->GetDesiredParentWidth(); },
                              [form](const TQvxPointRec& APoint) { form->SetSelectedPoint(APoint); }};
  });
}

void UninstallCurvesManagerForm() {
  // The hooks are emptied before the window goes, so that no new one can be opened through them.
  SetCurvesManagerFormMaker({});
  SetCurvesManagerProjectFollower({});
  SetCurvesManagerPointForwarder({});
  // Deleted directly instead of closed, so the destructor has removed the handlers and saved the
  // columns when this function returns.
  if (TChartMainForm* window = CurvesManagerWindow()) delete window;
  SetSelectPointsFormMaker({});
}

}  // namespace qvx
