// The builders of the result tables of soil elements for a report item: one
// row per node, per stress point or per material point of every element taken
// into the table, or one row per element. The fixed columns identify each row
// (element, material and cluster for the filters, numbers), then one column per
// contour type of the item follows (several for state parameters and
// calculated results). The node, stress-point and material-point tables store
// no value: each cell is read from the data model when asked. The whole-element
// table stores its values while it fills.
//
// A contour type whose value cannot be read at an element's first stress point
// (or material point, or the element itself) loses its column for the whole
// table; the node table checks nothing.
//
//   TTableConstructorReportSoilNodes builder(projectManager);
//   builder.SetReportInformation(item);
//   builder.Construct(&table, dataModel, {.SoilElements = &selected});  // empty: every active element
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "features/tables/ReportTableConstructors.h"
#include "model/MaterialPoints.h"

namespace qvx {

class TCluster;
class TEnumColumnFilter;
class TSoilElem;

// --- rows ---------------------------------------------------------------------------------------

class TElementColumnDataSoilElementStressPoint : public TElementColumnDataSoilElement {
public:
  TElementColumnDataSoilElementStressPoint(const TElementColumnDataContext* AContext, TSoilElem* ASoilElement,
                                           TStressPoint* AStressPoint, TReportNodePropIndex AAccentuatedColumn)
      : TElementColumnDataSoilElement(AContext, ASoilElement, AAccentuatedColumn), FStressPoint(AStressPoint) {}
  TStressPoint* StressPoint() const { return FStressPoint; }
  // The stress point's 1-based global number; 0 without one.
  std::int32_t GetNumber() const override;

private:
  TStressPoint* FStressPoint = nullptr;  // not owned
};

class TElementColumnDataSoilElementMaterialPoint : public TElementColumnDataSoilElement {
public:
  TElementColumnDataSoilElementMaterialPoint(const TElementColumnDataContext* AContext, TSoilElem* ASoilElement,
                                             const TMaterialPoint& AMaterialPoint,
                                             TReportNodePropIndex AAccentuatedColumn)
      : TElementColumnDataSoilElement(AContext, ASoilElement, AAccentuatedColumn), FMaterialPoint(AMaterialPoint) {}
  const TMaterialPoint& MaterialPoint() const { return FMaterialPoint; }
  // The identification; ERangeError above 2147483647.
  std::int32_t GetNumber() const override;

private:
  TMaterialPoint FMaterialPoint;
};

// --- adaptors of the result columns ----------------------------------------------------------------

// NaN where the result filter hides the value or it cannot be read.
class TColumnDataAdaptorReportSoilNode : public TColumnDataAdaptorReport {
public:
  using TColumnDataAdaptorReport::TColumnDataAdaptorReport;
  std::string ClassName() const override { return "TColumnDataAdaptorReportSoilNode"; }
  double AsDouble(const void* AItem) const override;
  TSortKeyKind SortKeyKind() const override;
};

// Plastic-point types as texts ("N/A" when unreadable), sorted by them without regard to case.
class TColumnDataAdaptorReportSoilStresspoint : public TColumnDataAdaptorReport {
public:
  using TColumnDataAdaptorReport::TColumnDataAdaptorReport;
  std::string ClassName() const override { return "TColumnDataAdaptorReportSoilStresspoint"; }
  int Compare(const void* AItem1, const void* AItem2) const override;
  std::string AsString(const void* AItem) const override;
  double AsDouble(const void* AItem) const override;
  TSortKeyKind SortKeyKind() const override;
};

class TColumnDataAdaptorReportSoilMaterialpoint : public TColumnDataAdaptorReport {
public:
  using TColumnDataAdaptorReport::TColumnDataAdaptorReport;
  std::string ClassName() const override { return "TColumnDataAdaptorReportSoilMaterialpoint"; }
  int Compare(const void* AItem1, const void* AItem2) const override;
  std::string AsString(const void* AItem) const override;
  double AsDouble(const void* AItem) const override;
  TSortKeyKind SortKeyKind() const override;
};

// --- constructors -----------------------------------------------------------------------------------

class TTableConstructorReportSoilElement : public TTableConstructorReport {
public:
  using TTableConstructorReport::TTableConstructorReport;
  std::string ClassName() const override { return "TTableConstructorReportSoilElement"; }
  // The columns before the result columns.
  virtual int NrFixedColumns() const = 0;

protected:
  // The selected elements in their order, inactive ones too; without a
  // selection every active element of the data model.
  void FillTable() override;
  // The material filters' soil materials numbered from 1 (classic ones with the
  // legacy materials, else the framework's); the cluster filters' clusters.
  void AfterFill() override;
  // The row kind's number.
  TColumn* AddNumberColumn() override;
  virtual void AddElementRows(TSoilElem* ASoilElement, TCluster* ACluster) = 0;
  // Room for the rows of that many elements like the first, ahead of the fill.
  virtual void ReserveRows(const TSoilElem& AFirst, int AElementCount) {}

  TColumn* AddSoilElementColumn();
  TColumn* AddMaterialColumn();
  TColumn* AddHiddenMaterialColumn();
  TColumn* AddClusterColumn();
  TColumn* AddLocalNumberColumn();
  // Every contour type of the item, first to last, through AddContourTypeColumn.
  void AddItemContourTypeColumns();
  // Removes result entry AIndex of the contour-type list and its own column.
  void RemoveContourType(int AIndex);
  // A result column of the adaptor class for contour type ct and parameter
  // AIndex, headed and united as state parameters, calculated results or the
  // contour type's column header say; appended with its list entry.
  template <class TAdaptor>
  TColumn* AddResultColumn(TContourType AContourType, std::int32_t AIndex, bool AAsParameter);
  // ACount result columns of the contour type (none where it is skipped),
  // each adaptor then set up by ASetUp; the last one, or null.
  template <class TAdaptor>
  TColumn* AddResultColumns(TContourType AContourType, int ACount, bool AAsParameter,
                            const std::function<void(TColumnDataAdaptorReport&)>& ASetUp = {});
  // The columns of the node and stress-point tables: element, hidden material,
  // cluster, number, local number, then the item's contour types.
  void AddPointColumns();
};

class TTableConstructorReportSoilNodes : public TTableConstructorReportSoilElement {
public:
  using TTableConstructorReportSoilElement::TTableConstructorReportSoilElement;
  std::string ClassName() const override { return "TTableConstructorReportSoilNodes"; }
  bool Smoothed() const { return FSmoothed; }
  void SetSmoothed(bool AValue) { FSmoothed = AValue; }
  int NrFixedColumns() const override { return 5; }

protected:
  void CreateColumns() override;
  TColumn* AddContourTypeColumn(TContourType AContourType) override;
  std::string GetElementCaption() const override;
  void AddElementRows(TSoilElem* ASoilElement, TCluster* ACluster) override;
  void ReserveRows(const TSoilElem& AFirst, int AElementCount) override;

private:
  bool FSmoothed = false;
};

class TTableConstructorReportSoilStressPoints : public TTableConstructorReportSoilElement {
public:
  using TTableConstructorReportSoilElement::TTableConstructorReportSoilElement;
  std::string ClassName() const override { return "TTableConstructorReportSoilStressPoints"; }
  int NrFixedColumns() const override { return 5; }
  // The choices of a plastic-point column: the states 0 to 6 and 11 to 16 with their names.
  static std::unique_ptr<TEnumColumnFilter> CreatePlasticPointFilter(TReferrerColumn* AColumn);

protected:
  void CreateColumns() override;
  TColumn* AddContourTypeColumn(TContourType AContourType) override;
  std::string GetElementCaption() const override;
  // Stress points e × n + 1 to e × n + n of element e + 1 (EIntOverflow beyond 32 bits).
  void AddElementRows(TSoilElem* ASoilElement, TCluster* ACluster) override;
  void ReserveRows(const TSoilElem& AFirst, int AElementCount) override;
};

class TTableConstructorReportSoilMaterialPoints : public TTableConstructorReportSoilElement {
public:
  using TTableConstructorReportSoilElement::TTableConstructorReportSoilElement;
  std::string ClassName() const override { return "TTableConstructorReportSoilMaterialPoints"; }
  int NrFixedColumns() const override { return 2; }

protected:
  void CreateColumns() override;
  // Calculated results get one column each, every other type one (state parameters at index 0).
  TColumn* AddContourTypeColumn(TContourType AContourType) override;
  std::string GetElementCaption() const override;
  // ERangeError for an identification beyond 32 bits.
  void AddElementRows(TSoilElem* ASoilElement, TCluster* ACluster) override;
  TColumn* AddMaterialPointNumberColumn();
};

class TTableConstructorReportSoilWholeElements : public TTableConstructorReportSoilElement {
public:
  using TTableConstructorReportSoilElement::TTableConstructorReportSoilElement;
  std::string ClassName() const override { return "TTableConstructorReportSoilWholeElements"; }
  int NrFixedColumns() const override { return 2; }

protected:
  void CreateColumns() override;
  std::string GetElementCaption() const override;
  void AddElementRows(TSoilElem* ASoilElement, TCluster* ACluster) override;
  void ReserveRows(const TSoilElem& AFirst, int AElementCount) override;

private:
  std::vector<double> FValues;  // the element's values while its row is made
};

}  // namespace qvx
