/*
 * Turns one curve of a graph into rows for a grid, either its own points or its computed spectrum,
 * and can write shortened point rows back into the curve. Fill starts it all: it makes a new
 * table, picks the kind of rows and hands over to one of two fill routines, which push into FRows
 * and let finish label the columns and build the maps. The table's columns read FRows through a
 * pointer, so a change of the rows has to be followed by new row flags and a notification.
 * DeleteRows touches FRows alone; the curve stays as it was until ApplyPointChanges.
 */
#include "features/curves/CurvePointTable.h"

#include <algorithm>

#include "core/Translate.h"
#include "features/curves/Curve.h"
#include "features/curves/Graph.h"
#include "features/tables/base/TableColumn.h"
#include "loaders/resultfiles/ProjectDir.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"

namespace qvx {

// The table exists from construction on, so Table() can be dereferenced before the first Fill.
TCurvePointTable::TCurvePointTable(const TCompoundUnitWithConstUnits* AGravityUnit) : FGravityUnit(AGravityUnit) {
  newTable();
}

// The row flags of a table stay with it: a new fill starts with a new table.
void TCurvePointTable::newTable() {
  // Replacing the manager destroys the previous one: a reference taken from Table() before a Fill
  // must be fetched again.
  FTable = std::make_unique<TTableManager>(nullptr);
  // The columns get the address of FRows, which stays the same because the class cannot be copied;
  // the vector's contents may change freely.
  AddCurveTableColumns(*FTable, &FRows);
  for (std::int32_t c = 2; c < 4; ++c) FTable->ColumnList()[c]->SetDataUnit("");
}

std::string TCurvePointTable::Caption() const {
  // Empty until the first Fill has set the graph.
  if (!FGraph) return {};
  // The project's own file name, also when the results are read from the copy in its data folder.
  const std::string project = FGraph->ProjectDir() ? FGraph->ProjectDir()->UserProjectFileName() : std::string();
  return Format(TranslateText("Points - [%s - %s]"), {project, FGraph->SettingsStrings.ChartTitle});
}

// The graph is kept as a plain pointer for Caption, DeleteRows and ApplyPointChanges, so it has to
// outlive their use.
void TCurvePointTable::Fill(TGraph& AGraph, std::int32_t AActiveCurve) {
  FValsChanged = false;
  FRows.clear();
  newTable();
  FGraph = &AGraph;
  // The parameter counts from 1, FActiveCurve from 0: 3 becomes 2, while 0 and -5 both become 0.
  // The graph gets the 1-based number back.
  FActiveCurve = std::max(AActiveCurve - 1, 0);
  AGraph.SettingsFlags.ActiveCurve = FActiveCurve + 1;
  const TGraphType type = AGraph.GraphType();
  const bool fourier = type == TGraphType::gtFourierPower || type == TGraphType::gtFourierAmplitude;
  const bool valid = FActiveCurve < AGraph.NrCurves();
  // A Fourier chart counts as a spectrum only for a curve with a positive time step; otherwise its
  // plain points are listed and may be deleted. The check of valid comes before the access to
  // Curves.
  FHasSpectrum = type == TGraphType::gtPSA || type == TGraphType::gtDRF || type == TGraphType::gtAmplification ||
                 type == TGraphType::gtArias ||
                 (fourier && valid && AGraph.Curves[static_cast<std::size_t>(FActiveCurve)]->TimeStep > 0);
  if (!valid) {
    FRows.clear();
    FTable->NotifyTableDataChanged();
    return;
  }
  if (FHasSpectrum) fillSpectrumRows();
  else fillPointRows();
}

void TCurvePointTable::fillPointRows() {
  const TCurve& curve = *FGraph->Curves[static_cast<std::size_t>(FActiveCurve)];
  FRows.clear();
  // The smaller of step count and stored points limits the loop: 5 steps with 8 points give 5
  // rows, and a negative step count gives none.
  const auto count =
      std::min<std::size_t>(static_cast<std::size_t>(std::max(curve.NumSteps(), 0)), curve.Points.size());
  for (std::size_t k = 0; k < count; ++k) {
    const TPointRec& p = curve.Points[k];
    // Points of disabled phases become rows too, merely flagged invisible. That keeps the row
    // index equal to the point index, which FPrevPoint refers to, and lets ApplyPointChanges write
    // hidden points back.
    FRows.push_back({static_cast<std::int32_t>(k), p.FStepNr, p.FPrevPoint, p.FPhaseNr, p.X(), p.Y(),
                     curve.IsPhaseEnabled(p.FPhaseNr), p.FUnreadable});
  }
  finish(curve.GetAxesDescription(TAxes::XAxis), curve.GetAxesDescription(TAxes::YAxis));
  // An axis of the steps shows the step in its own column: a second "Step" column would repeat it.
  if (CurveHasStepAxis(curve)) {
    dropStepColumn();
    ShowStepAxesAsWholeNumbers(*FTable, curve);
  }
}

// The table loses its step column itself (not only its width): what reads the table's columns (the grid, an
// export, a screen reader) finds no column of that name.
void TCurvePointTable::dropStepColumn() {
  // Must follow finish, which addresses X and Y as columns 2 and 3; from here on they are 1 and 2.
  // The column map is rebuilt because the positions have moved.
  FTable->ColumnList().Delete(1);
  FTable->CreateColumnMap();
  applyRowVisibility();
  FTable->CalculateExpFactors();
  FTable->NotifyTableDataChanged();
}

void TCurvePointTable::fillSpectrumRows() {
  TCurve& curve = *FGraph->Curves[static_cast<std::size_t>(FActiveCurve)];
  FRows.clear();
  const TGraphSettingsFlags& flags = FGraph->SettingsFlags;
  const bool empty = curve.ComputedCurveData.empty();
  bool filled = true;
  switch (FGraph->GraphType()) {
    // Fourier data are requested at each fill, whereas the other spectra below reuse
    // ComputedCurveData when it already holds points.
    case TGraphType::gtFourierPower: filled = curve.FillFourierData(flags.SpecType, TFourierSpectrum::fsPower); break;
    case TGraphType::gtFourierAmplitude:
      filled = curve.FillFourierData(flags.SpecType, TFourierSpectrum::fsAmplitude);
      break;
    case TGraphType::gtPSA: filled = !empty || curve.FillPSAData(FGraph->PSAEndTime); break;
    case TGraphType::gtDRF: filled = !empty || curve.FillDRFData(FGraph->PSAEndTime); break;
    case TGraphType::gtAmplification: filled = !empty || curve.FillAmplificationData(flags.SpecType); break;
    case TGraphType::gtArias:
      filled = !empty || curve.FillAriasIntensityData(flags.IsAriasCurveInPercentage, FGravityUnit);
      break;
    case TGraphType::gtNormal: break;
    default: throw Exception(Format("Fatal Error: unknown graph type: %d", {static_cast<int>(FGraph->GraphType())}));
  }
  // What cannot be computed leaves the table empty; the chart says why.
  if (!filled) {
    FTable->NotifyTableDataChanged();
    return;
  }
  for (std::size_t k = 0; k < curve.ComputedCurveData.size(); ++k) {
    const TPointRec& p = curve.ComputedCurveData[k];
    const auto n = static_cast<std::int32_t>(k);
    FRows.push_back({n, n, 0, n, p.X(), p.Y(), true, false});
  }
  finish(FGraph->GetAxesDescription(TAxes::XAxis), FGraph->GetAxesDescription(TAxes::YAxis));
  // A spectrum's rows are its frequencies or periods, none of them a step.
  dropStepColumn();
}

void TCurvePointTable::finish(const std::string& AXHeader, const std::string& AYHeader) {
  TColumnList& columns = FTable->ColumnList();
  const std::string xUnit = FGraph->GetUnit(TAxes::XAxis);
  const std::string yUnit = FGraph->GetUnit(TAxes::YAxis);
  // An axis without unit (the steps) gets no empty brackets in its header.
  columns[2]->SetHeader(AXHeader);
  columns[2]->SetDataUnit(xUnit);
  columns[3]->SetHeader(AYHeader);
  columns[3]->SetDataUnit(yUnit);
  FTable->CreateColumnMap();
  applyRowVisibility();
  FTable->CalculateExpFactors();
  FTable->NotifyTableDataChanged();
}

// Copies each row's own flag to its present position, then rebuilds the row map from these flags.
// After a deletion this has to run again, since position r may now hold another point.
void TCurvePointTable::applyRowVisibility() {
  for (std::size_t r = 0; r < FRows.size(); ++r) FTable->SetRowVisible(static_cast<int>(r), FRows[r].FVisible);
  FTable->CreateRowMap();
}

void TCurvePointTable::DeleteRows(std::vector<std::int32_t> ADataRows) {
  if (FHasSpectrum || ADataRows.empty()) return;
  std::sort(ADataRows.begin(), ADataRows.end());
  ADataRows.erase(std::unique(ADataRows.begin(), ADataRows.end()), ADataRows.end());
  // Going from the highest index down keeps the smaller ones valid while rows disappear. Deleting
  // row 1 turns a link 1 into -1 and a link 3 into 2, while a link 0 stays.
  for (auto it = ADataRows.rbegin(); it != ADataRows.rend(); ++it) {
    const std::int32_t d = *it;
    if (d < 0 || d >= static_cast<std::int32_t>(FRows.size())) continue;
    for (TCurveTableData& row : FRows) {
      if (row.FPrevPoint == d) row.FPrevPoint = -1;
      else if (row.FPrevPoint > d) --row.FPrevPoint;
    }
    FRows.erase(FRows.begin() + d);
  }
  applyRowVisibility();
  FTable->CalculateExpFactors();
  if (FGraph && FActiveCurve < FGraph->NrCurves())
    ShowStepAxesAsWholeNumbers(*FTable, *FGraph->Curves[static_cast<std::size_t>(FActiveCurve)]);
  FTable->NotifyTableDataChanged();
  FValsChanged = true;
}

void TCurvePointTable::ApplyPointChanges() {
  if (!FValsChanged || !FGraph || FActiveCurve >= FGraph->NrCurves()) return;
  TCurve& curve = *FGraph->Curves[static_cast<std::size_t>(FActiveCurve)];
  // The step count and the point vector are set to the same length, hidden rows included, so that
  // the next fill reads back all the remaining rows.
  curve.SetNumSteps(static_cast<std::int32_t>(FRows.size()));
  curve.Points.resize(FRows.size());
  for (std::size_t r = 0; r < FRows.size(); ++r) {
    TPointRec& p = curve.Points[r];
    p.FCoordinates[0] = FRows[r].FXValue;
    p.FCoordinates[1] = FRows[r].FYValue;
    p.FPrevPoint = FRows[r].FPrevPoint;
    p.FPhaseNr = FRows[r].FPhaseNr;
    p.FStepNr = FRows[r].FStep;
    p.FUnreadable = FRows[r].FUnreadable;
  }
  FValsChanged = false;
  FGraph->SetChanged(true);
}

}  // namespace qvx
