// The base of the builders of result tables: one descendant per kind of table
// makes the columns, fills the rows and completes what needs the filled table.
// Construct fixes the order of those stages and reports progress through them;
// it runs on its caller's thread (often a background task, whose window hands
// the reports to the user-interface thread), reads the data model only and
// takes no locks. The caller builds the row map afterwards (CreateColumnMap).
//
//   TMyTableConstructor builder(&projectManager);
//   builder.SetOnProgress(report);
//   builder.Construct(&table, dataModel, {.Structures = &plates});
//   table.CreateColumnMap();
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "features/tables/base/TableProgress.h"
#include "project/GlobalDataModelDefinitions.h"
#include "runtime/Object.h"

namespace qvx {

class TColumn;
class TDataModel;
class TModel;
class TProjectManager;
class TSoilElemList;
class TStructure;
class TTableManager;

using TTableStructureList = std::vector<TStructure*>;

// What the table is about: the selected soil elements or structures (either may be null).
struct TTableElementSelection {
  TSoilElemList* SoilElements = nullptr;
  const TTableStructureList* Structures = nullptr;
};

class TTableConstructor : public TObject {
public:
  explicit TTableConstructor(TProjectManager* AProjectManager);
  std::string ClassName() const override { return "TTableConstructor"; }

  // The stages: keep the manager and the data model and the selection; "Fill
  // starting" at 0 %; InitializeCaption and CreateColumns; "Filling table" and
  // FillTable; the manager's exponent factors; AfterFill; "Fill complete" at 100 %.
  void Construct(TTableManager* ATableManager, TDataModel* ADataModel, const TTableElementSelection& ASelected);

  const TTableProgressEvent& OnProgress() const { return FOnProgress; }
  void SetOnProgress(TTableProgressEvent AValue) { FOnProgress = std::move(AValue); }
  TTableManager* TableManager() const { return FTableManager; }
  TDataModel* DataModel() const { return FDataModel; }
  TProjectManager* ProjectManager() const { return FProjectManager; }
  // The project manager's entity model; null without a project manager.
  TModel* Model() const;
  const TTableStructureList* StructuralElements() const { return FStructuralElements; }
  void SetStructuralElements(const TTableStructureList* AValue) { FStructuralElements = AValue; }
  TSoilElemList* SoilElements() const { return FSoilElements; }
  // Keeps the list only when it holds at least one element.
  void SetSoilElements(TSoilElemList* AValue);
  TContourType ContourType() const { return FContourType; }
  void SetContourType(TContourType AValue) { FContourType = AValue; }
  TTableDataType TableDataType() const { return FTableDataType; }
  void SetTableDataType(TTableDataType AValue) { FTableDataType = AValue; }
  const std::string& State() const { return FState; }

  // Reports row AC of AT: 0 % for the first, 100 % from AT - 1 on, otherwise
  // the truncated percentage whenever it differs from the previous row's, so
  // that a loop may call it for every row.
  void DoProgress(std::int64_t AC, std::int64_t AT);

protected:
  virtual void FillTable() = 0;
  virtual void InitializeCaption() = 0;
  virtual void CreateColumns() = 0;
  virtual void AfterFill() {}
  // A column none of whose rows holds a value (each reads "N/A": the project does not hold it) is not shown.
  void HideColumnsWithoutValues();
  // Gives the column the adaptor's unit when it has none (trimmed, except that
  // a single blank stays) and appends it to the manager's columns, which own it.
  // Returns the column.
  TColumn* AddColumn(std::unique_ptr<TColumn> AColumn);

private:
  TTableProgressEvent FOnProgress;
  TTableManager* FTableManager = nullptr;
  TDataModel* FDataModel = nullptr;
  TProjectManager* FProjectManager = nullptr;
  const TTableStructureList* FStructuralElements = nullptr;
  TSoilElemList* FSoilElements = nullptr;
  TContourType FContourType = TContourType::ctUndefined;
  TTableDataType FTableDataType = TTableDataType::tdElementNodes;
  std::string FState;
};

}  // namespace qvx
