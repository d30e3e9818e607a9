// What the curve point window lists for one curve of a chart: its points
// (number, step, X, Y; points of disabled phases hidden; no step column when
// an axis is the step), which the user may
// delete and write back into the curve, or its computed spectrum, read-only.
//
//   TCurvePointTable table;
//   table.Fill(graph, 2);            // the second curve (1-based)
//   table.DeleteRows({3, 4});        // data rows
//   table.ApplyPointChanges();       // the curve has the remaining points; the graph is changed
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "features/curves/CurveTables.h"
#include "features/tables/base/TableManager.h"

namespace qvx {

class TCompoundUnitWithConstUnits;
class TGraph;

class TCurvePointTable {
public:
  // AGravityUnit (may be null) serves Arias intensities.
  explicit TCurvePointTable(const TCompoundUnitWithConstUnits* AGravityUnit = nullptr);
  TCurvePointTable(const TCurvePointTable&) = delete;
  TCurvePointTable& operator=(const TCurvePointTable&) = delete;

  // The rows of curve AActiveCurve (1-based; 0 and below are the first) of the
  // chart, whose active curve becomes that one. Pending deletions are dropped:
  // the window asks first. Exception "Fatal Error: unknown graph type: %d" for
  // a spectrum of an unknown type.
  void Fill(TGraph& AGraph, std::int32_t AActiveCurve);
  // The window's caption: "Points - [<project file> - <chart title>]".
  std::string Caption() const;

  TGraph* Graph() const { return FGraph; }
  std::int32_t ActiveCurve() const { return FActiveCurve; }
  bool HasSpectrum() const { return FHasSpectrum; }
  bool ValuesChanged() const { return FValsChanged; }
  const std::vector<TCurveTableData>& Rows() const { return FRows; }
  // Made anew by every Fill (a grid shows it again after filling): "Point", "Step", X and Y, or "Point", X and Y
  // for a spectrum and for a curve over the steps.
  TTableManager& Table() { return *FTable; }

  // Removes the data rows (nothing for a spectrum): links to a removed row
  // become -1, links past it move down by one; the point numbers stay.
  void DeleteRows(std::vector<std::int32_t> ADataRows);
  // The remaining rows become the curve's points and the graph is marked
  // changed (which redraws its charts); nothing without pending deletions.
  void ApplyPointChanges();
  void DropChanges() { FValsChanged = false; }

private:
  void fillPointRows();
  void fillSpectrumRows();
  void finish(const std::string& AXHeader, const std::string& AYHeader);
  void applyRowVisibility();
  void newTable();
  void dropStepColumn();

  const TCompoundUnitWithConstUnits* FGravityUnit = nullptr;
  TGraph* FGraph = nullptr;
  std::int32_t FActiveCurve = 0;
  bool FHasSpectrum = false;
  bool FValsChanged = false;
  std::vector<TCurveTableData> FRows;
  std::unique_ptr<TTableManager> FTable;
};

}  // namespace qvx
