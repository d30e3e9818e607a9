// The curves of a chart as tables, one per curve: the point number, the step
// and the x and y values; the computed data for spectra (without a step
// column). Written as text files or handed to a report.
//
//   TCurveTables tables(graph);
//   tables.FillTables();
//   tables.SaveTablesToFile("/tmp/chart");          // chart_1.TxT, chart_2.TxT, ...
//   tables.AddTablesToReport(report, "3.2", false);
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qvx {

class TCurve;
class TGraph;
class TReportResultData;
class TTableManager;

// A row of a curve's table.
struct TCurveTableData {
  std::int32_t FIndex = 0;
  std::int32_t FStep = 0;
  std::int32_t FPrevPoint = 0;
  std::int32_t FPhaseNr = 0;
  double FXValue = 0.0;
  double FYValue = 0.0;
  bool FVisible = true;
  // The step's values could not be read: a value the row has not is said so ("cannot be read"), not as one the
  // step lacks.
  bool FUnreadable = false;
};

// The four columns of a curve's table over its rows (not owned): "Point" and
// "Step" fixed in front, "XValue" and "YValue" (their headers replaced on every fill). A value of a row whose step
// could not be read reads "cannot be read", as the step selector says of such a step.
void AddCurveTableColumns(TTableManager& ATable, const std::vector<TCurveTableData>* ARows);
// True when an axis of the curve is the step itself: its table's axis column
// shows the step, and a "Step" column beside it would repeat it.
bool CurveHasStepAxis(const TCurve& ACurve);
// An axis of the steps holds whole step numbers: its column (the last two of the table are the axes) shows them
// without decimals and unscaled ("2", not "2.000"). Called after every CalculateExpFactors of such a table.
void ShowStepAxesAsWholeNumbers(TTableManager& ATable, const TCurve& ACurve);

class TCurveTables {
public:
  explicit TCurveTables(TGraph& AGraph);
  ~TCurveTables();
  TCurveTables(const TCurveTables&) = delete;
  TCurveTables& operator=(const TCurveTables&) = delete;

  // Makes one table per curve the first time (caption: chart title and curve
  // title in brackets; columns "Point", "Step", "XValue", "YValue"), then fills
  // each: the computed data for PSA, DRF and amplification charts and for
  // Fourier charts of curves with a time step, the curve's points otherwise.
  // A spectrum's table, and that of a curve over the steps, has no "Step"
  // column (its rows are no steps, or the axis column shows the step); a table
  // of points gets it back. A spectrum that cannot be computed leaves its
  // table empty.
  void FillTables();
  std::int32_t Count() const { return static_cast<std::int32_t>(FTables.size()); }
  TTableManager& Table(std::int32_t AIndex) const;
  const std::vector<TCurveTableData>& Rows(std::int32_t AIndex) const;

  // FillTables, then each table as plain text in UTF-8 to AFileName + "_" + n + ".TxT".
  // EFCreateError when a file cannot be written.
  void SaveTablesToFile(const std::string& AFileName);
  // FillTables, then each table as a text file of the report's working folder,
  // registered as chapter AChapterNr + "." + n.
  void AddTablesToReport(TReportResultData& AReportResultData, const std::string& AChapterNr, bool AConvertText);

private:
  // A table of points (with its "Step" column), of points over the steps (the axis shows the step) or of a
  // spectrum (its rows are no steps).
  enum class TShape : std::uint8_t { tsPoints, tsPointsOverSteps, tsSpectrum };
  struct TTable;
  void fillNormalTable(std::int32_t ACurve, TTable& ATable);
  void fillSpectrumTable(std::int32_t ACurve, TTable& ATable);
  void finishTable(TTable& ATable, TShape AShape, const TCurve& ACurve, const std::string& AXHeader,
                   const std::string& AYHeader);

  TGraph& FGraph;
  std::vector<std::unique_ptr<TTable>> FTables;
};

}  // namespace qvx
