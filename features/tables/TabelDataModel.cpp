/*
 * Keeps the tables of a model-information window as parallel lists, so one index picks a table's
 * row list, its manager and its grid entry. Construct fills these lists once, and RebuildRows
 * later replaces the rows while the columns stay. Initialize ties a manager to a grid, and the
 * report and row-hint calls go through it first. Text output takes the whole table from the
 * manager and writes it to a file.
 */
#include "features/tables/TabelDataModel.h"

#include "features/tables/TableDataBase.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "visualization/core/ReportResultData.h"
#include "visualization/core/StringDrawingUtil.h"
#include "visualization/core/VisualizationProject.h"

namespace qvx {

namespace tabel_data_model {

[[noreturn]] void RaiseListIndex(int AIndex) { throw EListError(Format("List index out of bounds (%d)", {AIndex})); }

}  // namespace tabel_data_model

using namespace tabel_data_model;

// --- grids ---------------------------------------------------------------------------------------

TModelTableGridList::~TModelTableGridList() {
  for (const TEntry& entry : FItems)
    if (entry.Owned) delete entry.Grid;
}

void TModelTableGridList::CheckIndex(int AIndex) const {
  if (AIndex < 0 || AIndex >= Count()) RaiseListIndex(AIndex);
}

TModelTableGrid* TModelTableGridList::Items(int AIndex) const {
  CheckIndex(AIndex);
  return FItems[static_cast<std::size_t>(AIndex)].Grid;
}

bool TModelTableGridList::Owns(int AIndex) const {
  CheckIndex(AIndex);
  return FItems[static_cast<std::size_t>(AIndex)].Owned;
}

void TModelTableGridList::SetItem(int AIndex, TModelTableGrid* AGrid, bool AOwned) {
  CheckIndex(AIndex);
  TEntry& entry = FItems[static_cast<std::size_t>(AIndex)];
  // Storing the same grid again must not free it: a repeated Initialize with null passes back the
  // very grid this entry already owns.
  if (entry.Owned && entry.Grid != AGrid) delete entry.Grid;
  entry = {AGrid, AOwned};
}

void TModelTableGridList::Add(TModelTableGrid* AGrid, bool AOwned) { FItems.push_back({AGrid, AOwned}); }

// --- rows ----------------------------------------------------------------------------------------

TObjectRowList::~TObjectRowList() { Clear(); }

TObject* TObjectRowList::Items(int AIndex) const {
  if (AIndex < 0 || AIndex >= Count()) RaiseListIndex(AIndex);
  return FItems[static_cast<std::size_t>(AIndex)];
}

void TObjectRowList::Add(std::unique_ptr<TObject> ARow) {
  // On this throw the row still belongs to the unique_ptr, which frees it.
  if (!FOwnsObjects) throw EInvalidOperation("The row list does not own its rows");
  // The pointer is stored before the release, so a push_back that fails for lack of memory leaves
  // the row with its unique_ptr instead of leaking it.
  FItems.push_back(ARow.get());
  ARow.release();
}

void TObjectRowList::AddBorrowed(TObject* ARow) {
  if (FOwnsObjects) throw EInvalidOperation("The row list owns its rows");
  FItems.push_back(ARow);
}

void TObjectRowList::Clear() {
  if (FOwnsObjects)
    for (TObject* row : FItems) delete row;
  // Borrowed rows are only forgotten here. The list stays usable, which RebuildRows needs to fill
  // it again.
  FItems.clear();
}

std::string TrimColumnUnit(const std::string& AUnit) {
  // Only a single blank is kept; two blanks give an empty text. For " kN " first is 1 and last is
  // 2, so two characters from position 1 remain: "kN".
  if (AUnit == " ") return AUnit;
  const std::size_t first = AUnit.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  const std::size_t last = AUnit.find_last_not_of(' ');
  return AUnit.substr(first, last - first + 1);
}

// --- the data ------------------------------------------------------------------------------------

TTabelDataModel::TTabelDataModel(TVisualizationProject_Abstract* AProjectManager)
    : TVisualizationDataBase(AProjectManager),
      FDataModel(AProjectManager ? AProjectManager->GetDataModel() : nullptr) {}

TTabelDataModel::~TTabelDataModel() = default;

// Runs from Create, after the constructors, because the steps are virtual and pure in this class.
// Tables come first since each column added by AddTableColumn keeps a pointer to its table's row
// list.
void TTabelDataModel::Construct() {
  CreateTables();
  CreateColumns();
  FillRows();
  // One empty entry per table makes the grid indexes match the table indexes; Initialize raises
  // EListError until these entries exist.
  for (int i = 0; i < NrTabels(); ++i) FTableGridList.Add(nullptr, false);
  for (const auto& manager : FTableManagerList) manager->CreateColumnMap();
}

void TTabelDataModel::RebuildRows() {
  // The row lists are emptied but not replaced, because the columns point at them. Row pointers
  // taken earlier from an owning list are dangling after this.
  for (const auto& rows : FTableDataList) rows->Clear();
  FillRows();
  for (const auto& manager : FTableManagerList) {
    manager->Initialize();
    manager->CreateRowMap();
  }
}

bool TTabelDataModel::GetIs3D() const { return ProjectManager() && ProjectManager()->GetIs3D(); }

// Appends the row list and the manager together, which keeps both lists equally long. The first
// call returns 0, the second 1.
int TTabelDataModel::AddTable(const std::string& ACaption, bool AOwnsRows) {
  FTableDataList.push_back(std::make_unique<TObjectRowList>(AOwnsRows));
  auto manager = std::make_unique<TTableManager>(nullptr);
  manager->SetCaption(ACaption);
  FTableManagerList.push_back(std::move(manager));
  return NrTabels() - 1;
}

void TTabelDataModel::CheckIndex(int AIndex) const {
  if (AIndex < 0 || AIndex >= NrTabels()) RaiseListIndex(AIndex);
}

TTableManager* TTabelDataModel::TableManager(int AIndex) const {
  CheckIndex(AIndex);
  return FTableManagerList[static_cast<std::size_t>(AIndex)].get();
}

TObjectRowList& TTabelDataModel::RowList(int AIndex) const {
  CheckIndex(AIndex);
  return *FTableDataList[static_cast<std::size_t>(AIndex)];
}

void TTabelDataModel::Initialize(TModelTableGrid* ATableGrid, int AIndex) {
  CheckIndex(AIndex);
  TModelTableGrid* grid = ATableGrid;
  const bool own = grid == nullptr;
  // A grid of the data's own is kept for later calls; a window's grid is never freed here.
  if (own && FTableGridList.Owns(AIndex)) grid = FTableGridList.Items(AIndex);
  else if (own) grid = new THeadlessTableGrid();
  // When a window's grid replaces one of the data's own, this frees the old one. A later call with
  // null then finds an entry that is not owned and makes a new grid.
  FTableGridList.SetItem(AIndex, grid, own);
  TTableManager* manager = TableManager(AIndex);
  grid->SetTableManager(manager);
  manager->CalculateExpFactors();
}

bool TTabelDataModel::HasData(int AIndex) const { return RowList(AIndex).Count() > 0; }

bool TTabelDataModel::HasData() const {
  for (const auto& rows : FTableDataList)
    if (rows->Count() > 0) return true;
  return false;
}

int TTabelDataModel::NrTabelWithDatas() const {
  int count = 0;
  for (const auto& rows : FTableDataList)
    if (rows->Count() > 0) ++count;
  return count;
}

void TTabelDataModel::WriteTable(int AIndex, const std::string& AFileName, TTextConversionFunction AConvert) {
  TTableManager* manager = TableManager(AIndex);
  const int columns = manager->ColumnList().Count();
  const int rows = manager->RowCount();
  // Both ranges include their last index: 3 columns and 10 rows ask for columns 0 to 2 and rows 0
  // to 9.
  const std::vector<std::string> lines = manager->GetContentAsText(0, columns - 1, 0, rows - 1, AConvert);
  if (!WriteTableTextFile(AFileName, lines)) throw EFCreateError(Format("Cannot create file \"%s\"", {AFileName}));
}

void TTabelDataModel::SaveToFile(int AIndex, const std::string& AFileName) {
  WriteTable(AIndex, AFileName, FormattedTextToPlainText);
}

void TTabelDataModel::SaveToReportFile(int AIndex, const std::string& AFileName) {
  WriteTable(AIndex, AFileName, FormattedTextToReportText);
}

void TTabelDataModel::AddTableToReport(TReportResultData& AReportResultData, int AIndex, const std::string& AChapterNr,
                                       bool AConvertText) {
  // Sets the exponent factors before the text is made. It also puts a grid of the data's own in
  // the entry, so a window's grid is no longer listed there, though it is not freed.
  Initialize(nullptr, AIndex);
  const std::string description = Format("%s %s", {AChapterNr, TableManager(AIndex)->Caption()});
  // Only the name goes through ToValidFileName, so the folder part keeps its separators.
  const std::string file = AReportResultData.WorkingDirectory() + ToValidFileName(description + ".TXT");
  WriteTable(AIndex, file, AConvertText ? FormattedTextToReportText : FormattedTextToPlainText);
  // Reached only when the file was written, since WriteTable throws otherwise; the report gets no
  // entry for a failed table.
  AReportResultData.Add(AChapterNr, description, file);
}

// Not a plain query: like AddTableToReport, it changes the table's grid entry. The count comes
// from the manager, while HasData looks at the row list.
int TTabelDataModel::GetRowHint(int AIndex) {
  Initialize(nullptr, AIndex);
  return TableManager(AIndex)->RowCount();
}

}  // namespace qvx
