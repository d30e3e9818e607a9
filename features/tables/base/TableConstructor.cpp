/*
 * Runs the build of a result table as a fixed sequence whose steps descendants supply, and gives
 * them progress reporting and column registration to work with. Construct stores the manager, data
 * model and selection first, because the later stages read them from the fields. Each progress
 * report carries the current state text, so that text is set before the report. Columns go into
 * the manager's list, which the hiding step walks once the rows are filled.
 */
#include "features/tables/base/TableConstructor.h"

#include "core/Translate.h"
#include "features/tables/base/TableColumn.h"
#include "features/tables/base/TableManager.h"
#include "model/datamodel/SoilElements.h"
#include "project/manager/ProjectManager.h"
#include "runtime/AsciiText.h"

namespace qvx {

TTableConstructor::TTableConstructor(TProjectManager* AProjectManager) : FProjectManager(AProjectManager) {}

TModel* TTableConstructor::Model() const { return FProjectManager ? FProjectManager->GetModel() : nullptr; }

void TTableConstructor::SetSoilElements(TSoilElemList* AValue) {
  if (AValue && AValue->Count() > 0) FSoilElements = AValue;
}

void TTableConstructor::Construct(TTableManager* ATableManager, TDataModel* ADataModel,
                                  const TTableElementSelection& ASelected) {
  FTableManager = ATableManager;
  FDataModel = ADataModel;
  if (ASelected.SoilElements) SetSoilElements(ASelected.SoilElements);
  // A null pointer keeps the structures set earlier; an empty list replaces them, whereas an empty
  // soil list is ignored.
  if (ASelected.Structures) FStructuralElements = ASelected.Structures;
  FState = TranslateText("Fill starting");
  DoProgress(0, 100);
  InitializeCaption();
  CreateColumns();
  FState = TranslateText("Filling table");
  FillTable();
  FTableManager->CalculateExpFactors();
  AfterFill();
  // Comes after AfterFill so that values completed there still count as values.
  HideColumnsWithoutValues();
  FState = TranslateText("Fill complete");
  DoProgress(100, 100);
}

void TTableConstructor::HideColumnsWithoutValues() {
  const std::string missing = TranslateText("N/A");
  TColumnList& columns = FTableManager->ColumnList();
  for (int i = 0; i < columns.Count(); ++i) {
    TColumn* column = columns[i];
    // A column without rows keeps its width; only rows that all read as missing hide a column.
    if (!column || column->Width() == 0 || column->Count() == 0) continue;
    bool held = false;
    for (int row = 0; row < column->Count() && !held; ++row) held = column->GetAsString(row) != missing;
    if (!held) column->SetWidth(0);
  }
}

void TTableConstructor::DoProgress(std::int64_t AC, std::int64_t AT) {
  if (!FOnProgress) return;
  int percent = 0;
  if (AC == 0) {
    percent = 0;
  } else if (AC >= AT - 1) {
    percent = 100;
  } else {
    percent = static_cast<int>(AC * 100 / AT);
    // With AT = 200, row 3 gives 300 / 200 = 1 and row 2 gave 1 as well, so row 3 stays silent.
    if ((AC - 1) * 100 / AT == percent) return;
  }
  FOnProgress(this, TProgressStage::psRunning, static_cast<std::uint8_t>(percent), false, TRect{}, FState);
}

TColumn* TTableConstructor::AddColumn(std::unique_ptr<TColumn> AColumn) {
  if (AColumn->DataUnit().empty()) {
    const std::string unit = AColumn->ColumnDataAdaptor()->DataUnit(FDataModel);
    AColumn->SetDataUnit(unit == " " ? unit : std::string(Trim(unit)));
  }
  // Taken before the move, which leaves AColumn empty.
  TColumn* column = AColumn.get();
  FTableManager->ColumnList().Add(std::move(AColumn));
  return column;
}

}  // namespace qvx
