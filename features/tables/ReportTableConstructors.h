// The builders of the result tables of a report item for selected structural
// elements: one row per node, per stress point or per element. The fixed
// columns identify each row (element description, material, numbers), then one
// column per contour type of the report item follows (ctUtot for an item
// without any). The rows live in the constructor's list, which every column
// refers to: the constructor lives as long as the table it filled.
//
// TTableConstructorReport is the base of the report-item tables of the whole
// program (the soil tables derive from it too).
//
//   TTableConstructorReportStructureNodes builder(&projectManager);
//   builder.SetReportInformation(item);
//   builder.Construct(&table, dataModel, {.Structures = &plates});
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "features/tables/base/ElementColumnData.h"
#include "features/tables/base/TableConstructor.h"
#include "model/datamodel/SmoothingStrategy.h"
#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

class TContourTypeList;
class TReportInformation;

class TTableConstructorReport : public TTableConstructor {
public:
  // The report item starts as a copy of the catalogue's "Deformed mesh" item
  // (empty without a catalogue).
  explicit TTableConstructorReport(TProjectManager* AProjectManager);
  ~TTableConstructorReport() override;
  std::string ClassName() const override { return "TTableConstructorReport"; }

  const TReportInformation& ReportInformation() const { return *FReportInformation; }
  // Copies the item.
  void SetReportInformation(const TReportInformation& AValue);
  bool Only2DColumns() const { return FOnly2DColumns; }
  void SetOnly2DColumns(bool AValue) { FOnly2DColumns = AValue; }
  bool AxisSymetricalColumns() const { return FAxisSymetricalColumns; }
  void SetAxisSymetricalColumns(bool AValue) { FAxisSymetricalColumns = AValue; }
  TElementColumnDataList& ElementColumnDataList() const { return *FElementColumnDataList; }
  const TContourTypeList& ContourTypeList() const { return *FContourTypeList; }

protected:
  // The manager's caption is the item's description.
  void InitializeCaption() override;
  virtual TColumn* AddNumberColumn() = 0;
  // The column (or, for state and calculation parameters, the columns) of the
  // contour type: container columns here; the last one added, or null.
  virtual TColumn* AddContourTypeColumn(TContourType AContourType);
  virtual std::string GetElementCaption() const = 0;
  // Every contour type of the item (ctUtot for none) through AddContourTypeColumn.
  void AddContourTypeColumns();
  // The contour type is left out of the table (the project's kind of tables
  // hides it, or the results do not hold it).
  bool IsSkipped(TContourType AContourType) const;
  TContourTypeList& MutableContourTypeList() { return *FContourTypeList; }

private:
  std::unique_ptr<TReportInformation> FReportInformation;
  bool FOnly2DColumns = false;
  bool FAxisSymetricalColumns = false;
  std::unique_ptr<TElementColumnDataList> FElementColumnDataList;
  std::unique_ptr<TContourTypeList> FContourTypeList;
};

// The header of the wall-node column of interfaces and discontinuities.
struct TWallColumnInfo {
  std::string Name;
};

class TTableConstructorReportStructure : public TTableConstructorReport {
public:
  using TTableConstructorReport::TTableConstructorReport;
  std::string ClassName() const override { return "TTableConstructorReportStructure"; }
  int NrFixedColums() const { return FNrFixedColums; }
  // fsNone without a selection.
  TStructureType GetFirstStructureType() const;
  // "Wall node" for interfaces, "Paired node" for discontinuities, none for the rest.
  std::optional<TWallColumnInfo> GetWallColumnInfo() const;

protected:
  // AddElementRows for every selected structure in list order.
  void FillTable() override;
  // The material filter's values: the materials of the first structure's type.
  void AfterFill() override;
  TColumn* AddNumberColumn() override;
  virtual void AddElementRows(TStructure* AStructure) = 0;
  // Room for the rows of the selection, ahead of the fill; none here.
  virtual void ReserveRows(const TTableStructureList& AStructures) {}

  TColumn* AddStructureElementColumn();
  TColumn* AddMaterialColumn();
  TColumn* AddWallNumberColumn(const TWallColumnInfo& AInfo);
  TColumn* AddLocalNumberColumn();
  void SetNrFixedColums(int AValue) { FNrFixedColums = AValue; }

private:
  int FNrFixedColums = 0;
};

// One row per structural element; values computed into container columns.
class TTableConstructorReportStructureElement : public TTableConstructorReportStructure {
public:
  using TTableConstructorReportStructure::TTableConstructorReportStructure;
  std::string ClassName() const override { return "TTableConstructorReportStructureElement"; }

protected:
  void CreateColumns() override;
  std::string GetElementCaption() const override;
  void AddElementRows(TStructure* AStructure) override;
};

// One row per node (twice for interfaces and discontinuities with displacement
// results: the node's row and the other side's row); values read when shown.
class TTableConstructorReportStructureNodes : public TTableConstructorReportStructure {
public:
  using TTableConstructorReportStructure::TTableConstructorReportStructure;
  std::string ClassName() const override { return "TTableConstructorReportStructureNodes"; }
  TSmoothingType SmoothingType() const { return FSmoothingType; }
  void SetSmoothingType(TSmoothingType AValue) { FSmoothingType = AValue; }

protected:
  void CreateColumns() override;
  TColumn* AddContourTypeColumn(TContourType AContourType) override;
  std::string GetElementCaption() const override;
  void AddElementRows(TStructure* AStructure) override;
  void ReserveRows(const TTableStructureList& AStructures) override;

private:
  // Interfaces and discontinuities whose last result column is a displacement list each node twice.
  bool IsAccented(const TStructure& AStructure);
  TSmoothingType FSmoothingType = TSmoothingType::stNoSmoothing;
};

// One row per stress point; plastic-point columns filter by their states.
class TTableConstructorReportStructureStressPoints : public TTableConstructorReportStructure {
public:
  using TTableConstructorReportStructure::TTableConstructorReportStructure;
  std::string ClassName() const override { return "TTableConstructorReportStructureStressPoints"; }

protected:
  void CreateColumns() override;
  TColumn* AddContourTypeColumn(TContourType AContourType) override;
  std::string GetElementCaption() const override;
  void AddElementRows(TStructure* AStructure) override;
  void ReserveRows(const TTableStructureList& AStructures) override;
};

}  // namespace qvx
