/*
 * Builds one table per curve of a graph, fills it and writes the tables to text files or into a
 * report. FillTables makes the tables while there are none, then on each call sends every curve
 * that has a table down one of two paths, its points or its computed spectrum. Both paths replace
 * the rows and end in finishTable, which fits the columns, headers and units to the kind of data.
 * The columns hold no values but look into the row vector of their table, so rows can be refilled
 * without making the columns anew. Both output methods refill the tables before they write.
 */
#include "features/curves/CurveTables.h"

#include <cmath>
#include <type_traits>

#include "core/Translate.h"
#include "features/curves/Curve.h"
#include "features/curves/Graph.h"
#include "features/tables/TableDataBase.h"
#include "features/tables/base/TableColumn.h"
#include "features/tables/base/TableFormatters.h"
#include "features/tables/base/TableManager.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "visualization/core/ReportResultData.h"
#include "visualization/core/StringDrawingUtil.h"

namespace qvx {

namespace curve_tables {

// A column over a curve's rows (not owned): each item is one field of a row.
template <class T>
class TCurveRowColumn final : public TColumn {
public:
  // Keeps the address of the vector, not of its elements, so the rows may grow or be replaced, but
  // the vector object itself must outlive the column.
  TCurveRowColumn(const TColumnClasses& AClasses, const std::vector<TCurveTableData>* ARows, T TCurveTableData::*AField)
      : TColumn(AClasses), FRows(ARows), FField(AField) {}
  std::string ClassName() const override { return "TReferrerColumn"; }
  int GetCount() const override { return static_cast<int>(FRows->size()); }
  // The index is not checked, and the pointer is good until the rows next change. Its type is lost
  // here, so T has to match the data adaptor chosen in AddCurveTableColumns: integer for int32_t,
  // double for double.
  const void* GetItems(int AIndex) const override { return &((*FRows)[static_cast<std::size_t>(AIndex)].*FField); }
  std::string GetAsString(int AIndex) const override {
    // The integer columns skip this test, as a point or step number is known even when the step's
    // values are not.
    if constexpr (std::is_same_v<T, double>) {
      if (AIndex >= 0 && AIndex < GetCount()) {
        const TCurveTableData& row = (*FRows)[static_cast<std::size_t>(AIndex)];
        // Both conditions count: NaN in a readable row keeps the base class's text, and a value
        // that is present in an unreadable row is still shown as a number.
        if (row.FUnreadable && std::isnan(row.*FField)) return TranslateText("cannot be read");
      }
    }
    return TColumn::GetAsString(AIndex);
  }

private:
  const std::vector<TCurveTableData>* FRows;
  T TCurveTableData::*FField;
};

}  // namespace curve_tables

// The order of the columns is relied on elsewhere: finishTable deletes the step column by its
// index 1, and the axes are found as the last two.
void AddCurveTableColumns(TTableManager& ATable, const std::vector<TCurveTableData>* ARows) {
  using curve_tables::TCurveRowColumn;
  TColumnList& columns = ATable.ColumnList();
  const auto fixed = ColumnClasses<TFixedColumnFormatter, TFixedColumnUserInterface, TColumnDataAdaptorInteger>();
  const auto value = ColumnClasses<TDefaultColumnFormatter, TDefaultColumnUserInterface, TColumnDataAdaptorDouble>();
  auto point = std::make_unique<TCurveRowColumn<std::int32_t>>(fixed, ARows, &TCurveTableData::FIndex);
  point->SetHeader(TranslateText("Point"));
  auto step = std::make_unique<TCurveRowColumn<std::int32_t>>(fixed, ARows, &TCurveTableData::FStep);
  step->SetHeader(TranslateText("Step"));
  auto x = std::make_unique<TCurveRowColumn<double>>(value, ARows, &TCurveTableData::FXValue);
  x->SetHeader("XValue");
  auto y = std::make_unique<TCurveRowColumn<double>>(value, ARows, &TCurveTableData::FYValue);
  y->SetHeader("YValue");
  columns.Add(std::move(point));
  columns.Add(std::move(step));
  columns.Add(std::move(x));
  columns.Add(std::move(y));
}

namespace {

// The step counts as the origin when no contour type is set and the project data type says step; a
// contour type other than ctNone rules it out.
bool IsStepOrigin(const TPointOrigin& AOrigin) {
  return AOrigin.ContourType() == TContourType::ctNone &&
         AOrigin.ProjectDataType() == static_cast<std::uint8_t>(TProjectDataType::pdtStep);
}

}  // namespace

bool CurveHasStepAxis(const TCurve& ACurve) { return IsStepOrigin(ACurve.PointX()) || IsStepOrigin(ACurve.PointY()); }

void ShowStepAxesAsWholeNumbers(TTableManager& ATable, const TCurve& ACurve) {
  TColumnList& columns = ATable.ColumnList();
  // Counting from the end finds the X column with or without a step column: index 2 of four
  // columns, index 1 of three.
  const int x = columns.Count() - 2;
  const auto whole = [&](int AColumn) {
    if (TColumnFormatter* formatter = columns[AColumn]->ColumnFormatter()) {
      formatter->SetDoubleDigits(0);
      formatter->SetDoubleExpFactor(0);
    }
  };
  // A table with fewer than two columns has no axis columns to format.
  if (x < 0) return;
  if (IsStepOrigin(ACurve.PointX())) whole(x);
  if (IsStepOrigin(ACurve.PointY())) whole(x + 1);
}

// The columns in Manager point to Rows, so a table must stay at its address. FTables holds it by
// unique_ptr for that reason: when the vector grows, the pointers move and the tables do not.
struct TCurveTables::TTable {
  TTableManager Manager{nullptr};
  std::vector<TCurveTableData> Rows;
  // What the columns were made for (AddCurveTableColumns makes those of points).
  TShape Shape = TShape::tsPoints;
};

TCurveTables::TCurveTables(TGraph& AGraph) : FGraph(AGraph) {}

// Defined here because TTable is complete in this file, which unique_ptr needs in order to delete
// it.
TCurveTables::~TCurveTables() = default;

// An index out of range throws std::out_of_range; a negative one becomes a huge unsigned number
// and throws as well.
TTableManager& TCurveTables::Table(std::int32_t AIndex) const {
  return FTables.at(static_cast<std::size_t>(AIndex))->Manager;
}

const std::vector<TCurveTableData>& TCurveTables::Rows(std::int32_t AIndex) const {
  return FTables.at(static_cast<std::size_t>(AIndex))->Rows;
}

void TCurveTables::FillTables() {
  // Tables and captions are made once. Later calls keep them even if a title has changed, while a
  // graph that had no curves is tried again.
  if (FTables.empty()) {
    for (std::int32_t i = 0; i < FGraph.NrCurves(); ++i) {
      auto table = std::make_unique<TTable>();
      table->Manager.SetCaption(FGraph.SettingsStrings.ChartTitle + "(" +
                                FGraph.Curves[static_cast<std::size_t>(i)]->CurveTitle() + ")");
      AddCurveTableColumns(table->Manager, &table->Rows);
      FTables.push_back(std::move(table));
    }
  }
  // Bounded by both counts, as the number of curves may differ from what it was when the tables
  // were made.
  for (std::int32_t i = 0; i < Count() && i < FGraph.NrCurves(); ++i) {
    const TCurve& curve = *FGraph.Curves[static_cast<std::size_t>(i)];
    const TGraphType type = FGraph.GraphType();
    // A Fourier chart of a curve without a positive time step falls back to the table of points;
    // the other spectrum types are taken as spectra whatever the time step.
    const bool spectrum =
        type == TGraphType::gtPSA || type == TGraphType::gtDRF || type == TGraphType::gtAmplification ||
        ((type == TGraphType::gtFourierPower || type == TGraphType::gtFourierAmplitude) && curve.TimeStep > 0);
    if (spectrum) fillSpectrumTable(i, *FTables[static_cast<std::size_t>(i)]);
    else fillNormalTable(i, *FTables[static_cast<std::size_t>(i)]);
  }
}

// The table holds its step column or not at all (a column of width 0 would still be read by what reads the
// table's columns: its grid, a screen reader, a copy).
void TCurveTables::finishTable(TTable& ATable, TShape AShape, const TCurve& ACurve, const std::string& AXHeader,
                               const std::string& AYHeader) {
  TColumnList& columns = ATable.Manager.ColumnList();
  // Columns made for another shape (an axis of whole steps among them) are made anew.
  if (ATable.Shape != AShape) {
    columns.Clear();
    AddCurveTableColumns(ATable.Manager, &ATable.Rows);
    // Drops "Step", which leaves "Point", "XValue" and "YValue".
    if (AShape != TShape::tsPoints) columns.Delete(1);
    ATable.Shape = AShape;
  }
  // Taken after the columns may have been remade, since the index of X depends on whether "Step"
  // is there.
  const int x = columns.Count() - 2;
  // The graph is asked for its units only while it has curves.
  const std::string xUnit = FGraph.NrCurves() > 0 ? FGraph.GetUnit(TAxes::XAxis) : std::string();
  const std::string yUnit = FGraph.NrCurves() > 0 ? FGraph.GetUnit(TAxes::YAxis) : std::string();
  columns[x]->SetHeader(AXHeader);
  columns[x]->SetDataUnit(xUnit.empty() ? " " : xUnit);
  columns[x + 1]->SetHeader(AYHeader);
  columns[x + 1]->SetDataUnit(yUnit.empty() ? " " : yUnit);
  // Rows, columns and headers are final from here on. The whole-number format has to follow the
  // exponent factors, which would otherwise replace its factor of 0, and the notification comes
  // last so that listeners find the finished table.
  ATable.Manager.CreateColumnMap();
  ATable.Manager.CalculateExpFactors();
  if (AShape == TShape::tsPointsOverSteps) ShowStepAxesAsWholeNumbers(ATable.Manager, ACurve);
  ATable.Manager.NotifyTableDataChanged();
}

void TCurveTables::fillNormalTable(std::int32_t ACurve, TTable& ATable) {
  const TCurve& curve = *FGraph.Curves[static_cast<std::size_t>(ACurve)];
  ATable.Rows.clear();
  // A negative step count is raised to 0 before the unsigned cast, and the smaller count keeps the
  // loop inside Points.
  const auto count =
      std::min<std::size_t>(static_cast<std::size_t>(std::max(curve.NumSteps(), 0)), curve.Points.size());
  ATable.Rows.reserve(count);
  for (std::size_t k = 0; k < count; ++k) {
    const TPointRec& p = curve.Points[k];
    // Values follow the field order of TCurveTableData. Points of disabled phases get a row too,
    // marked as not visible, so row k stays point k.
    ATable.Rows.push_back({static_cast<std::int32_t>(k), p.FStepNr, p.FPrevPoint, p.FPhaseNr, p.X(), p.Y(),
                           curve.IsPhaseEnabled(p.FPhaseNr), p.FUnreadable});
  }
  finishTable(ATable, CurveHasStepAxis(curve) ? TShape::tsPointsOverSteps : TShape::tsPoints, curve,
              curve.GetAxesDescription(TAxes::XAxis), curve.GetAxesDescription(TAxes::YAxis));
}

void TCurveTables::fillSpectrumTable(std::int32_t ACurve, TTable& ATable) {
  TCurve& curve = *FGraph.Curves[static_cast<std::size_t>(ACurve)];
  // Cleared before computing, so that a failed computation leaves no rows of an earlier fill
  // behind.
  ATable.Rows.clear();
  const TGraphSettingsFlags& flags = FGraph.SettingsFlags;
  bool filled = true;
  switch (FGraph.GraphType()) {
    // Fourier data is computed anew on every fill and so follows a changed spectrum type at once.
    case TGraphType::gtFourierPower: filled = curve.FillFourierData(flags.SpecType, TFourierSpectrum::fsPower); break;
    case TGraphType::gtFourierAmplitude:
      filled = curve.FillFourierData(flags.SpecType, TFourierSpectrum::fsAmplitude);
      break;
    // PSA, DRF and amplification reuse what ComputedCurveData holds; it has to be empty for a new
    // computation to run.
    case TGraphType::gtPSA: filled = !curve.ComputedCurveData.empty() || curve.FillPSAData(FGraph.PSAEndTime); break;
    case TGraphType::gtDRF: filled = !curve.ComputedCurveData.empty() || curve.FillDRFData(FGraph.PSAEndTime); break;
    case TGraphType::gtAmplification:
      filled = !curve.ComputedCurveData.empty() || curve.FillAmplificationData(flags.SpecType);
      break;
    default: break;
  }
  if (filled) {
    ATable.Rows.reserve(curve.ComputedCurveData.size());
    for (std::size_t k = 0; k < curve.ComputedCurveData.size(); ++k) {
      const TPointRec& p = curve.ComputedCurveData[k];
      const auto n = static_cast<std::int32_t>(k);
      // Step and phase just repeat the row number and the previous point is 0, as a computed value
      // stems from no single point.
      ATable.Rows.push_back({n, n, 0, n, p.X(), p.Y(), true, false});
    }
  }
  // A spectrum's rows are its frequencies or periods, none of them a step.
  finishTable(ATable, TShape::tsSpectrum, curve, FGraph.GetAxesDescription(TAxes::XAxis),
              FGraph.GetAxesDescription(TAxes::YAxis));
}

void TCurveTables::SaveTablesToFile(const std::string& AFileName) {
  FillTables();
  for (std::int32_t n = 0; n < Count(); ++n) {
    TTableManager& table = Table(n);
    // Files count from 1, tables from 0.
    const std::string file = AFileName + "_" + std::to_string(n + 1) + ".TxT";
    const std::vector<std::string> lines =
        table.GetContentAsText(0, table.ColumnList().Count() - 1, 0, table.RowCount() - 1, FormattedTextToPlainText);
    // The first file that fails ends the loop; those written before it remain.
    if (!WriteTableTextFile(file, lines)) throw EFCreateError(Format("Cannot create file \"%s\"", {file}));
  }
}

void TCurveTables::AddTablesToReport(TReportResultData& AReportResultData, const std::string& AChapterNr,
                                     bool AConvertText) {
  FillTables();
  for (std::int32_t n = 0; n < Count(); ++n) {
    TTableManager& table = Table(n);
    // Chapter "3.2" and the first table give "3.2.1" followed by the caption, which also becomes
    // the file name.
    const std::string name = Format("%s.%d %s", {AChapterNr, n + 1, table.Caption()});
    // The folder is put in front unchanged, so it has to end with its separator.
    const std::string file = AReportResultData.WorkingDirectory() + ToValidFileName(name + ".TXT");
    const int lastColumn = table.ColumnList().Count() - 1;
    const std::vector<std::string> lines =
        AConvertText
            ? table.GetContentAsFormattedText(0, lastColumn, 0, table.RowCount() - 1, FormattedTextToReportText)
            : table.GetContentAsText(0, lastColumn, 0, table.RowCount() - 1, FormattedTextToPlainText);
    // When the report does not allow the file to be written, this is no error: the write is
    // skipped and the chapter is still registered below.
    if (AReportResultData.CanWriteFile(file) && !WriteTableTextFile(file, lines))
      throw EFCreateError(Format("Cannot create file \"%s\"", {file}));
    AReportResultData.Add(AChapterNr + "." + std::to_string(n + 1), FormattedTextToReportText(name), file);
  }
}

}  // namespace qvx
