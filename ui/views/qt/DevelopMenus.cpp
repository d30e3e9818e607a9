/*
 * Builds a developer menu for a result view, together with the windows it opens. ItemCaptions
 * picks the entries to offer, partly by the installed hooks, and FillMenus ties them to methods by
 * their text. The menu object keeps only the view, the project manager and the display window, and
 * asks these for data at the time of a click. Export methods gather their inputs first and return
 * an empty path when one is absent, before a hook runs. In the windows a model object holds the
 * values, and the widgets are filled from it.
 */
#include "ui/views/qt/DevelopMenus.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QScrollArea>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QTreeWidget>
#include <QStandardItemModel>
#include <QVBoxLayout>
#include <QValueAxis>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "core/FileHelpers.h"
#include "core/HiddenSettings.h"
#include "core/Box.h"
#include "model/GenInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "loaders/resultfiles/ProjectDir.h"
#include "project/manager/VistarProjectManager.h"
#include "runtime/Exceptions.h"
#include "ui/views/DevelopMenuRules.h"
#include "ui/views/qt/FrmVisualization.h"
#include "ui/views/qt/QtMenuEntry.h"
#include "visualization/core/DeveloperDialogs.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/ReportInformation.h"
#include "visualization/core/VisualizationBase.h"
#include "visualization/core/VisualizationData.h"
#include "ui/views/qt/ModalDialogs.h"

namespace qvx {

TFormHistogram::TFormHistogram(QWidget* AParent, std::vector<double> AValues, const std::string& ACaption)
    : QDialog(AParent), FModel(std::make_unique<THistogramDialog>()) {
  setObjectName(QStringLiteral("FormHistogram"));
  setWindowTitle(QString::fromStdString(ACaption));
  resize(640, 400);
  FModel->SetValues(std::move(AValues));
  FChart = new QChartView(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FChart);
  ShowBins();
}

// Defaulted here because the header only declares THistogramDialog, and the unique_ptr needs the
// complete type to delete it. The other two windows that own a model do the same.
TFormHistogram::~TFormHistogram() = default;

// Builds a chart from the model's bins and gives it to the chart view, which takes ownership. Bars
// and labels are matched by position alone, so both are appended in the same pass over the bins.
void TFormHistogram::ShowBins() {
  auto* chart = new QChart();
  auto* series = new QBarSeries(chart);
  auto* set = new QBarSet(QStringLiteral("Count"));
  QStringList categories;
  for (const THistogramDialog::TBin& bin : FModel->Bins()) {
    *set << static_cast<double>(bin.Count);
    // The label is the middle of the bin in at most four significant digits: 2 to 3 gives 2.5, and
    // 100 to 102.46 gives 101.2.
    categories << QString::number(0.5 * (bin.Low + bin.High), 'g', 4);
  }
  series->append(set);
  chart->addSeries(series);
  auto* x = new QBarCategoryAxis(chart);
  x->append(categories);
  // The bins' middles, upright: side by side they would not fit.
  x->setLabelsAngle(-90);
  chart->addAxis(x, Qt::AlignBottom);
  // The series and the axis must both be in the chart before they can be attached to each other.
  series->attachAxis(x);
  auto* y = new QValueAxis(chart);
  chart->addAxis(y, Qt::AlignLeft);
  series->attachAxis(y);
  chart->legend()->hide();
  FChart->setChart(chart);
}

// Check boxes go four to a row in three blocks: geometry flags, view flags, options. A box's
// position in its vector is the index by which ShowModel and UpdateClick find it, so ShowModel may
// run only once all three vectors are full.
TDisplayManForm::TDisplayManForm(QWidget* AParent, std::unique_ptr<TDisplayManDialog> AModel,
                                 TDisplayManager& ADisplayManager)
    : QDialog(AParent), FModel(std::move(AModel)) {
  setObjectName(QStringLiteral("DisplayManForm"));
  setWindowTitle(QStringLiteral("Display view"));
  resize(760, 560);
  auto* layout = new QVBoxLayout(this);
  FDisplayTypes = new QComboBox(this);
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(FModel->DisplayTypes().size()); ++i)
    FDisplayTypes->addItem(QString::fromStdString(FModel->DisplayTypeCaption(i)));
  layout->addWidget(FDisplayTypes);
  FPlotTypes = new QComboBox(this);
  // Row 0 stands for no plot type, so plot type 2 sits in row 3; ShowModel adds this 1 and
  // UpdateClick takes it off.
  FPlotTypes->addItem(QStringLiteral("(none)"));
  for (int i = 0; i < TDisplayManDialog::kPlotTypeCount; ++i)
    FPlotTypes->addItem(QString::fromStdString(PlotTypeDisplayName(static_cast<TPlotType>(i))));
  layout->addWidget(FPlotTypes);
  auto* scroll = new QScrollArea(this);
  auto* boxes = new QWidget(scroll);
  auto* grid = new QGridLayout(boxes);
  // Flags count from 1, cells and vector from 0: flag 6 goes to row 5 / 4 = 1, column 5 % 4 = 1,
  // and is element 5 of the vector.
  for (int flag = 1; flag <= TDisplayManDialog::kGeometryFlagCount; ++flag) {
    auto* box = new QCheckBox(QString::fromStdString(TDisplayManDialog::GeometryFlagCaption(flag)), boxes);
    grid->addWidget(box, (flag - 1) / 4, (flag - 1) % 4);
    FGeometryFlags.push_back(box);
  }
  // Rounds up so that the next block starts on a free row: 9 flags would fill rows 0 to 2, and (9
  // + 3) / 4 = 3.
  const int next = (TDisplayManDialog::kGeometryFlagCount + 3) / 4;
  for (int i = 0; i < TDisplayManDialog::kViewFlagCount; ++i) {
    auto* box = new QCheckBox(QString::fromStdString(std::string(EnumName(static_cast<TViewFlag>(i)))), boxes);
    grid->addWidget(box, next + i / 4, i % 4);
    FViewFlags.push_back(box);
  }
  const int options = next + (TDisplayManDialog::kViewFlagCount + 3) / 4;
  // The order must match the value arrays in ShowModel and UpdateClick, as options are tied to
  // their model fields by position only.
  const char* optionNames[] = {"Zebra",           "Soil transparent", "Contours transparent",
                               "Smoothing",       "Deformed results", "Position scan line",
                               "Scan line labels"};
  for (int i = 0; i < 7; ++i) {
    auto* box = new QCheckBox(QString::fromLatin1(optionNames[i]), boxes);
    grid->addWidget(box, options + i / 4, i % 4);
    FOptions.push_back(box);
  }
  scroll->setWidget(boxes);
  scroll->setWidgetResizable(true);
  layout->addWidget(scroll, 1);
  auto* update = new QPushButton(QStringLiteral("Update"), this);
  layout->addWidget(update);
  connect(update, &QPushButton::clicked, this, [this] { UpdateClick(); });
  // activated comes from a choice by the user, not from setCurrentIndex, so ShowModel can set the
  // row without ending up here again. The refill drops ticks that Update has not yet carried into
  // the model.
  connect(FDisplayTypes, &QComboBox::activated, this, [this](int AIndex) {
    FModel->ChooseDisplayType(AIndex);
    ShowModel();
  });
  FModel->SetDisplayMan(&ADisplayManager);
  ShowModel();
}

TDisplayManForm::~TDisplayManForm() = default;

void TDisplayManForm::ShowModel() {
  for (int i = 0; i < TDisplayManDialog::kGeometryFlagCount; ++i)
    FGeometryFlags[static_cast<std::size_t>(i)]->setChecked(FModel->GeometryFlags[static_cast<std::size_t>(i)]);
  for (int i = 0; i < TDisplayManDialog::kViewFlagCount; ++i)
    FViewFlags[static_cast<std::size_t>(i)]->setChecked(FModel->ViewFlags[static_cast<std::size_t>(i)]);
  const bool values[] = {FModel->Zebra,         FModel->SoilTransparent, FModel->ContoursTransparent,
                         FModel->Smoothing,     FModel->DeformedResults, FModel->PositionScanline,
                         FModel->ScanlineLabels};
  for (int i = 0; i < 7; ++i) FOptions[static_cast<std::size_t>(i)]->setChecked(values[i]);
  if (FModel->SelectedDisplayType() >= 0) FDisplayTypes->setCurrentIndex(FModel->SelectedDisplayType());
  // Greys out the plot types the model does not enable. Row 0 is left alone, so the plot type can
  // still be cleared.
  for (int i = 0; i < TDisplayManDialog::kPlotTypeCount; ++i)
    if (auto* model = dynamic_cast<QStandardItemModel*>(FPlotTypes->model()))
      if (QStandardItem* item = model->item(i + 1))
        item->setEnabled(FModel->PlotTypeEnabled[static_cast<std::size_t>(i)]);
  FPlotTypes->setCurrentIndex(FModel->SelectedPlotType ? static_cast<int>(*FModel->SelectedPlotType) + 1 : 0);
}

// Carries the boxes into the model, then lets the model apply them. The display type is not read
// here, since the combo box handler has already passed it on.
void TDisplayManForm::UpdateClick() {
  for (int i = 0; i < TDisplayManDialog::kGeometryFlagCount; ++i)
    FModel->GeometryFlags[static_cast<std::size_t>(i)] = FGeometryFlags[static_cast<std::size_t>(i)]->isChecked();
  for (int i = 0; i < TDisplayManDialog::kViewFlagCount; ++i)
    FModel->ViewFlags[static_cast<std::size_t>(i)] = FViewFlags[static_cast<std::size_t>(i)]->isChecked();
  bool* values[] = {&FModel->Zebra,         &FModel->SoilTransparent, &FModel->ContoursTransparent,
                    &FModel->Smoothing,     &FModel->DeformedResults, &FModel->PositionScanline,
                    &FModel->ScanlineLabels};
  for (int i = 0; i < 7; ++i) *values[i] = FOptions[static_cast<std::size_t>(i)]->isChecked();
  const int plotType = FPlotTypes->currentIndex();
  if (plotType > 0) FModel->SelectedPlotType = static_cast<TPlotType>(plotType - 1);
  else FModel->SelectedPlotType.reset();
  FModel->Update();
}

// Works on the caller's model by reference, so the model must outlive the window. Edits reach it
// at once, before OK or Cancel; the caller decides by the dialog's result whether to use them.
TGridResultSizeForm::TGridResultSizeForm(QWidget* AParent, TGridResultSizeDialog& AModel)
    : QDialog(AParent), FModel(AModel) {
  setObjectName(QStringLiteral("GridResultSizeForm"));
  setWindowTitle(QStringLiteral("Grid results"));
  FGrid = new QTableWidget(FModel.RowCount(), 4, this);
  FGrid->setHorizontalHeaderLabels(
      {QString(), QStringLiteral("Offset"), QStringLiteral("Step"), QStringLiteral("Points")});
  FGrid->verticalHeader()->hide();
  FTotal = new QLabel(this);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FGrid);
  layout->addWidget(FTotal);
  layout->addWidget(buttons);
  // cellChanged also fires when ShowModel puts in new items; FShowing keeps that from being taken
  // for typing and calling ShowModel again. Column 0 holds the labels.
  connect(FGrid, &QTableWidget::cellChanged, this, [this](int ARow, int AColumn) {
    if (FShowing || AColumn < 1) return;
    bool ok = false;
    const double value = FGrid->item(ARow, AColumn)->text().toDouble(&ok);
    if (ok) EditCell(ARow, AColumn, value);
    else ShowModel();
  });
  ShowModel();
}

// The whole table is refreshed because one edit can change other cells, such as the point count
// after a new step.
void TGridResultSizeForm::EditCell(int ARow, int AColumn, double AValue) {
  switch (AColumn) {
    case 1: FModel.SetOffset(ARow, AValue); break;
    case 2: FModel.SetStep(ARow, AValue); break;
    case 3: FModel.SetPointCount(ARow, AValue); break;
    default: break;
  }
  ShowModel();
}

void TGridResultSizeForm::ShowModel() {
  FShowing = true;
  const auto axis = [](const TQvxPointRec& APoint, int AAxis) {
    return AAxis == 0 ? APoint.X : AAxis == 1 ? APoint.Y : APoint.Z;
  };
  for (int row = 0; row < FModel.RowCount(); ++row) {
    // Row 0 reads X, row 1 Y and a later row Z. QString::number shows six significant digits, so
    // 1234.5678 reads 1234.57, while the model keeps the full value unless that cell is edited.
    const std::array<QString, 4> cells{
        QString::fromStdString(FModel.RowLabel(row)), QString::number(axis(FModel.GetResultGridOffSet(), row)),
        QString::number(axis(FModel.GetResultGridStep(), row)), QString::number(axis(FModel.PointCounts(), row))};
    for (int column = 0; column < 4; ++column) {
      auto* item = new QTableWidgetItem(cells[static_cast<std::size_t>(column)]);
      if (column == 0) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
      FGrid->setItem(row, column, item);
    }
  }
  FTotal->setText(QString::fromStdString(FModel.TotalPointsText()));
  FShowing = false;
}

TPhaseTreeForm::TPhaseTreeForm(QWidget* AParent, const TPhaseDataList* APhases)
    : QDialog(AParent), FModel(std::make_unique<TPhaseTreeDialog>(APhases)) {
  setObjectName(QStringLiteral("PhaseTreeForm"));
  setWindowTitle(QStringLiteral("Phase tree"));
  resize(520, 360);
  FTree = new QTreeWidget(this);
  FTree->setHeaderLabels(
      {QStringLiteral("Phase"), QStringLiteral("ID"), QStringLiteral("First step"), QStringLiteral("Last step")});
  // Adds a node, then its children beneath the new item, to any depth. A std::function captured by
  // reference can call itself; a null parent makes a top-level item.
  const std::function<void(const TPhaseTreeDialog::TNode&, QTreeWidgetItem*)> add =
      [&](const TPhaseTreeDialog::TNode& ANode, QTreeWidgetItem* AParentItem) {
        QStringList texts;
        for (std::int32_t column = 0; column < 4; ++column)
          texts << QString::fromStdString(TPhaseTreeDialog::CellText(ANode, column));
        auto* item = AParentItem ? new QTreeWidgetItem(AParentItem, texts) : new QTreeWidgetItem(FTree, texts);
        for (const TPhaseTreeDialog::TNode& child : ANode.Children) add(child, item);
      };
  for (const TPhaseTreeDialog::TNode& root : FModel->Roots()) add(root, nullptr);
  FTree->expandAll();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FTree);
}

TPhaseTreeForm::~TPhaseTreeForm() = default;

TDevelopMenus::TDevelopMenus(TFrmVisualization& AOwnerForm, TVistarProjectManager* AProjectManager)
    : FOwnerForm(AOwnerForm), FProjectManager(AProjectManager) {}

// The texts double as keys of the table in FillMenus, so a caption added or changed here needs the
// same entry there.
std::vector<std::string> TDevelopMenus::ItemCaptions() {
  const TDevelopMenuHooks& hooks = DevelopMenuHooks();
  std::vector<std::string> captions{"-", "Display view", "Grid size", "Exception"};
  std::vector<std::string> exports;
  if (hooks.ExportPov) exports.push_back("Export POV");
  if (hooks.ExportJson) exports.push_back("Export JSON");
  if (hooks.ExportStl) exports.push_back("Export STL");
  if (hooks.DumpRaw) exports.push_back("Dump raw");
  if (hooks.DumpDf3) exports.push_back("Dump df3");
  if (hooks.CodeExport) exports.push_back("Code export");
  // The separator comes only with at least one export: with just the JSON and STL hooks set, this
  // adds "-", "Export JSON", "Export STL".
  if (!exports.empty()) {
    captions.push_back("-");
    captions.insert(captions.end(), exports.begin(), exports.end());
  }
  for (const char* caption :
       {"-", "Structure to text", "Contour in Menu", "Contour options", "Test prepare countourtype", "-", "Histogram",
        "Corner node influences histogram", "Mid node influences histogram"})
    captions.push_back(caption);
  // The self tests' report, once they are there.
  if (hooks.TestCoverageReport) captions.push_back("Result used in unittests");
  for (const char* caption : {"Phase tree", "test mat", "-", "Export visible contours"}) captions.push_back(caption);
  return captions;
}

// The entries call back into this object, so it must live as long as the menu can be clicked.
void TDevelopMenus::FillMenus(TQtMenuEntry& AParentMenu) {
  const std::map<std::string, std::function<void()>> clicks{
      {"Display view", [this] { DisplayView(); }},
      {"Grid size", [this] { GridSize(); }},
      {"Exception", [this] { RaiseTestException(); }},
      {"Export POV", [this] { ExportPov(); }},
      {"Export JSON", [this] { ExportJson(); }},
      {"Export STL", [this] { ExportStl(); }},
      {"Dump raw", [this] { DumpRaw(); }},
      {"Dump df3", [this] { DumpDf3(); }},
      {"Code export", [this] { CodeExport(); }},
      {"Structure to text", [this] { StructureToText(); }},
      {"Contour in Menu", [this] { ContourInMenu(); }},
      {"Contour options", [this] { ContourOptions(); }},
      {"Test prepare countourtype", [this] { TestPrepareContourTypes(); }},
      {"Histogram", [this] { Histogram(); }},
      {"Corner node influences histogram", [this] { NodeInfluencesHistogram(true); }},
      {"Mid node influences histogram", [this] { NodeInfluencesHistogram(false); }},
      {"Phase tree", [this] { PhaseTree(); }},
      {"test mat", [this] { TestMaterial(); }},
      {"Result used in unittests", [this] { ResultUsedInUnittests(); }},
      {"Export visible contours", [this] { ExportVisibleContours(); }}};
  for (const std::string& caption : ItemCaptions()) {
    if (caption == "-") {
      AParentMenu.AddSeparator();
      continue;
    }
    // A caption missing from the table makes at throw std::out_of_range while the menu is being
    // filled. The function is copied, as the table is gone by the time of a click.
    const std::function<void()> click = clicks.at(caption);
    AParentMenu.AddItem(caption, [click](TMenuEntry&) { click(); });
  }
  AParentMenu.SetVisible(GetHiddenSetting("VISTAR_SHOW_DEVELOP_MENU"));
}

void TDevelopMenus::ResultUsedInUnittests() {
  if (const auto& report = DevelopMenuHooks().TestCoverageReport) SetClipboardText(report());
}

std::optional<std::pair<std::string, std::string>> TDevelopMenus::TestMaterial() {
  const TDataModel* model = FProjectManager ? FProjectManager->DataModel() : nullptr;
  if (!model) return std::nullopt;
  return SecondSoilUserParameter(model->MaterialList(), model->MaterialXList(),
                                 GetHiddenSetting("USE_LEGACY_MATERIALS"));
}

void TDevelopMenus::RaiseTestException() { throw Exception("Test if exception handling works"); }

// Without a project folder, DeveloperExportFolder is given an empty string. Callers take an empty
// result as having nowhere to write.
std::string TDevelopMenus::ExportFolder() const {
  const TProjectDir* projectDir = FProjectManager ? FProjectManager->ProjectDir() : nullptr;
  return DeveloperExportFolder(projectDir ? projectDir->Dir() : std::string());
}

std::string TDevelopMenus::ExportVisibleContours() {
  const auto& exporter = DevelopMenuHooks().ExportVisibleContours;
  TVisualizationData* data = FOwnerForm.GetVisualizationData();
  const std::string folder = ExportFolder();
  if (!exporter || !data || folder.empty()) return "";
  exporter(*data, folder);
  return folder;
}

// Swaps the last extension of the project's file name: with folder out/ and project dam.v2.prj,
// .stl gives out/dam.v2.stl. No separator is added, so the folder has to end with one.
std::string TDevelopMenus::ExportFileName(const std::string& AExtension) const {
  const TProjectDir* projectDir = FProjectManager ? FProjectManager->ProjectDir() : nullptr;
  const std::string folder = ExportFolder();
  if (!projectDir || folder.empty() || projectDir->FileName().empty()) return "";
  return folder + std::filesystem::path(projectDir->FileName()).replace_extension(AExtension).string();
}

// ctUndefined covers a missing display manager, a display that is no image and an image without a
// scalar. Dump refuses it, while ExportJson passes it on.
TContourType TDevelopMenus::ViewScalarContourType() const {
  const TDisplayManager* display = FOwnerForm.DisplayManager();
  if (!display || !display->DisplayType().IsImage() || !display->DisplayType().HasScalar())
    return TContourType::ctUndefined;
  return display->DisplayType().GetLeadingContourType();
}

std::string TDevelopMenus::ExportPov() {
  const auto& exporter = DevelopMenuHooks().ExportPov;
  TVisualizationData* data = FOwnerForm.GetVisualizationData();
  const std::string file = ExportFileName(".pov");
  if (!exporter || !data || file.empty()) return "";
  exporter(*data, file);
  return file;
}

std::string TDevelopMenus::ExportStl() {
  const auto& exporter = DevelopMenuHooks().ExportStl;
  TDataModel* model = FProjectManager ? FProjectManager->DataModel() : nullptr;
  const std::string file = ExportFileName(".stl");
  if (!exporter || !model || !model->Is3D() || file.empty()) return "";
  exporter(*model, file);
  return file;
}

// ARaw picks the hook and the extension together, so both formats share the same checks.
std::string TDevelopMenus::Dump(bool ARaw) {
  const auto& dumper = ARaw ? DevelopMenuHooks().DumpRaw : DevelopMenuHooks().DumpDf3;
  TDataModel* model = FProjectManager ? FProjectManager->DataModel() : nullptr;
  const TContourType contourType = ViewScalarContourType();
  const std::string file = ExportFileName(ARaw ? ".raw" : ".df3x");
  if (!dumper || !model || !model->Is3D() || contourType == TContourType::ctUndefined || file.empty()) return "";
  dumper(*model, file, contourType);
  return file;
}

std::string TDevelopMenus::CodeExport() {
  const auto& exporter = DevelopMenuHooks().CodeExport;
  TDataModel* model = FProjectManager ? FProjectManager->DataModel() : nullptr;
  TVisualizationData* data = FOwnerForm.GetVisualizationData();
  const std::string file = ExportFileName(".cpp");
  if (!exporter || !model || file.empty()) return "";
  // The view is optional here: it only supplies the description, which stays empty without it or
  // its project manager.
  exporter(*model, file, data && data->ProjectManager() ? data->ProjectManager()->GetCurrentProjectDescription() : "");
  return file;
}

// Works from the project manager of the view's data, not from FProjectManager as the STL and code
// exports do.
std::string TDevelopMenus::ExportJson() {
  const auto& exporter = DevelopMenuHooks().ExportJson;
  TVisualizationData* data = FOwnerForm.GetVisualizationData();
  const std::string file = ExportFileName(".json");
  if (!exporter || !data || !data->ProjectManager() || !data->ProjectManager()->GetDataModel() || file.empty())
    return "";
  exporter(*data->ProjectManager(), file, ViewScalarContourType());
  return file;
}

std::string TDevelopMenus::StructureToText() {
  const TDataModel* model = FProjectManager ? FProjectManager->DataModel() : nullptr;
  if (!model) return "";
  const std::string folder = ExportFolder();
  if (folder.empty()) return "";
  const std::string file = folder + "structures.txt";
  // An earlier file is emptied, and binary mode keeps the line ends as StructuresText made them. A
  // file that cannot be opened raises an exception, unlike a missing folder, which gives an empty
  // path.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) throw EInOutError("Cannot create file \"" + file + "\"");
  out << StructuresText(*model);
  return file;
}

void TDevelopMenus::ContourInMenu() {
  const TDataModel* model = FProjectManager ? FProjectManager->DataModel() : nullptr;
  if (model && model->GenInfo()) SetClipboardText(ContourInMenuText(*model->GenInfo(), GetReportInfoManager()));
}

void TDevelopMenus::ContourOptions() {
  const TDataModel* model = FProjectManager ? FProjectManager->DataModel() : nullptr;
  if (model && model->GenInfo()) SetClipboardText(ContourOptionsText(*model->GenInfo()));
}

// Prepares one type per call, so an exception ends the loop at the type that raised it. The cast
// relies on contour types being numbered from 0 to ContourTypeCount - 1.
void TDevelopMenus::TestPrepareContourTypes() {
  if (!FProjectManager) return;
  for (std::size_t i = 0; i < ContourTypeCount; ++i) {
    const std::array<TContourType, 1> one{static_cast<TContourType>(i)};
    FProjectManager->PrepareResultData(one);
  }
}

// The inner block destroys the window before the view's interaction resumes. An empty list of
// values still opens the window.
void TDevelopMenus::ShowHistogram(std::vector<double> AValues, const std::string& ACaption) {
  FOwnerForm.SuspendInteraction();
  {
    TFormHistogram form(&FOwnerForm, std::move(AValues), ACaption);
    ExecModal(form);
  }
  FOwnerForm.ResumeInteraction();
}

void TDevelopMenus::Histogram() {
  std::vector<double> values;
  if (TVisualizationData* data = FOwnerForm.GetVisualizationData(); data && data->Visualization())
    data->Visualization()->GetValues(values);
  ShowHistogram(std::move(values), "Histogram");
}

void TDevelopMenus::NodeInfluencesHistogram(bool ACorner) {
  const TDataModel* model = FProjectManager ? FProjectManager->DataModel() : nullptr;
  ShowHistogram(model ? NodeInfluenceSizes(*model, ACorner) : std::vector<double>{},
                ACorner ? "Corner node influences histogram" : "Mid node influences histogram");
}

void TDevelopMenus::GridSize() {
  TDisplayManager* display = FOwnerForm.DisplayManager();
  TDataModel* model = FProjectManager ? FProjectManager->DataModel() : nullptr;
  if (!display) return;
  TQvxPointRec size;
  if (model) {
    const TBox& bounds = model->GeometryBounds();
    // The size is the extent along each axis: a box from (0, -10, 0) to (50, 2, 0) gives (50, 12,
    // 0).
    if (!bounds.IsEmpty()) {
      const TQvxPointRec low = bounds.Min().AsQvxPointRec(), high = bounds.Max().AsQvxPointRec();
      size = {high.X - low.X, high.Y - low.Y, high.Z - low.Z};
    }
  }
  // A local model, so Cancel leaves the display manager as it was. It is declared outside the
  // block below because the window refers to it and its values are read after the window is gone.
  TGridResultSizeDialog grid;
  grid.SetGridData(FOwnerForm.Is3DProject() ? TGridResultType::grtxyz : TGridResultType::grtxy,
                   display->ResultGridOffSet(), display->ResultGridStep(), size);
  FOwnerForm.SuspendInteraction();
  bool accepted = false;
  {
    TGridResultSizeForm form(&FOwnerForm, grid);
    accepted = ExecModal(form) == QDialog::Accepted;
  }
  FOwnerForm.ResumeInteraction();
  if (!accepted) return;
  // Stored before Invalidate, so that the redraw finds the new grid.
  display->SetResultGridOffSet(grid.GetResultGridOffSet());
  display->SetResultGridStep(grid.GetResultGridStep());
  if (TVisualizationData* data = FOwnerForm.GetVisualizationData(); data && data->Visualization())
    data->Visualization()->Invalidate({TVisChangeModes::vcmAllChanged});
}

void TDevelopMenus::PhaseTree() {
  TPhaseTreeForm form(&FOwnerForm, FProjectManager ? FProjectManager->PhaseList() : nullptr);
  ExecModal(form);
}

// Makes the window on the first successful call and shows the same one later. Closing it only
// hides it, so the pointer stays valid until the view deletes its children. The result is null
// without a display manager, view data or its project manager.
TDisplayManForm* TDevelopMenus::DisplayView() {
  TDisplayManager* display = FOwnerForm.DisplayManager();
  TVisualizationData* data = FOwnerForm.GetVisualizationData();
  if (!display || !data || !data->ProjectManager()) return nullptr;
  if (!FDisplayManForm) {
    auto model = std::make_unique<TDisplayManDialog>(
        TDisplayManager::FillDisplayManProjectData(*data->ProjectManager(), TCrossSectionType::cstNone));
    // Fetches the view's data anew at each draw instead of keeping the pointer found above.
    // Capturing this means the window's Update needs this object alive.
    model->DoDraw = [this] {
      if (TVisualizationData* view = FOwnerForm.GetVisualizationData(); view && view->Visualization())
        view->Visualization()->Invalidate({TVisChangeModes::vcmAllChanged});
    };
    FDisplayManForm = new TDisplayManForm(&FOwnerForm, std::move(model), *display);
    // A tool window stays above its parent. The flag is set before show, since changing window
    // flags hides a visible widget.
    FDisplayManForm->setWindowFlag(Qt::Tool);
  }
  FDisplayManForm->show();
  return FDisplayManForm;
}

}  // namespace qvx
