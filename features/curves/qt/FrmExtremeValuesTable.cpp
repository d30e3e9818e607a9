/*
 * Lists the minima and maxima of a chart's curves and prints table grids inside a page frame.
 * UpdateTable builds one TCurveExtremeValuesInfo per curve; ShowCurveTable copies the chosen one
 * into FExtremeValuesDataList, the vector the three grid columns read through their data adaptors.
 * A tab change runs ShowCurveTable again, and GotoPoint searches the same infos, so UpdateTable
 * has to come first. TGridPrinter does not depend on this window: it takes a grid, a chart and a
 * frame source, and the point window prints through it as well.
 */
#include "features/curves/qt/FrmExtremeValuesTable.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPrinter>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/MessageBoxes.h"
#include "core/Translate.h"
#include "features/curves/Curve.h"
#include "features/curves/CurveExtremeValues.h"
#include "features/curves/Graph.h"
#include "features/tables/base/TableColumn.h"
#include "features/tables/base/TableFormatters.h"
#include "features/tables/base/TableManager.h"
#include "features/tables/base/qt/TableGrid.h"
#include "project/manager/QvxPlotFrame.h"
#include "project/manager/VistarProjectManager.h"
#include "runtime/DateTime.h"
#include "runtime/Format.h"
#include "visualization/core/Canvas.h"

namespace qvx {

namespace extreme_values_window {

// Equal within a relative tolerance of 1e-12 (of the larger magnitude).
bool SameExtremeValue(double A, double B) {
  // For 1000 and 1000 + 1e-10 the tolerance is about 1e-9, so they are equal. For 0 and 1e-20 it
  // is 1e-32, so they differ. Two zeros give a tolerance of 0 and still match because the test is
  // <=. A NaN equals nothing.
  const double tolerance = std::max(std::fabs(A), std::fabs(B)) * 1e-12;
  return std::fabs(A - B) <= tolerance;
}

}  // namespace extreme_values_window

// --- TCurveExtremeValuesInfo ----------------------------------------------------------

TCurveExtremeValuesInfo::TCurveExtremeValuesInfo(TGraph& AGraph, std::int32_t ACurve) {
  // ACurve is 0-based here, unlike the 1-based index that UpdateTable takes.
  const TCurve& curve = *AGraph.Curves.at(static_cast<std::size_t>(ACurve));
  for (const chart::TExtremeValue& e : CreateExtremeValues(curve, AGraph.GraphType())) {
    // Each extreme is compared with all those kept so far, not just the one before it, so equal
    // extremes far apart on the curve also merge. The first one stays in its place. A minimum and
    // a maximum at the same point are both kept, because the kind must match too.
    const bool repeated =
        std::any_of(FExtremeValues.begin(), FExtremeValues.end(), [&e](const chart::TExtremeValue& f) {
          return f.ExtremeType() == e.ExtremeType() && extreme_values_window::SameExtremeValue(f.X(), e.X()) &&
                 extreme_values_window::SameExtremeValue(f.Y(), e.Y());
        });
    if (!repeated) FExtremeValues.push_back(e);
  }
  FXColumnCaption = AGraph.GetAxesDescription(TAxes::XAxis);
  FXColumnUnit = AGraph.GetUnit(TAxes::XAxis);
  FYColumnCaption = AGraph.GetAxesDescription(TAxes::YAxis);
  FYColumnUnit = AGraph.GetUnit(TAxes::YAxis);
  FCurveCaption = curve.CurveTitle();
}

// --- rows and columns of the table -----------------------------------------------------

namespace extreme_values_window {

// The x or the y of the extreme a row refers to.
template <bool AIsX>
class TExtremeValueDataAdaptor final : public TColumnDataAdaptorDouble {
public:
  using TColumnDataAdaptorDouble::TColumnDataAdaptorDouble;
  std::string ClassName() const override { return AIsX ? "TExtremeValueXDataAdaptor" : "TExtremeValueYDataAdaptor"; }
  double AsDouble(const void* AItem) const override {
    if (!AItem) return 0.0;
    // The row is read as two doubles in sequence, so X and Y must remain the first two fields of
    // TRow, in that order.
    const auto* values = static_cast<const double*>(AItem);
    return AIsX ? values[0] : values[1];
  }
  std::string AsString(const void* AItem) const override {
    // A missing item gives an empty text, while AsDouble gives 0.0 for it; the cell stays blank
    // instead of showing a zero.
    if (!AItem) return {};
    const double value = AsDouble(AItem);
    const TColumnFormatter* formatter = ColumnFormatter();
    return formatter ? formatter->DoubleAsString(value) : FloatToStr(value);
  }
};
using TExtremeValueXDataAdaptor = TExtremeValueDataAdaptor<true>;
using TExtremeValueYDataAdaptor = TExtremeValueDataAdaptor<false>;

// Whether the extreme a row refers to is a minimum or a maximum.
class TExtremeValueKindDataAdaptor final : public TColumnDataAdaptor {
public:
  using TColumnDataAdaptor::TColumnDataAdaptor;
  std::string ClassName() const override { return "TExtremeValueKindDataAdaptor"; }
  std::string AsString(const void* AItem) const override {
    if (!AItem) return {};
    // Only negative values read as a minimum: -1 gives "Minimum", +1 gives "Maximum".
    return TranslateText(AsInteger(AItem) < 0 ? "Minimum" : "Maximum");
  }
  std::int32_t AsInteger(const void* AItem) const override {
    // A missing item gives 0, which is neither of the two kinds.
    return AItem ? static_cast<const TFrmExtremeValueTable::TRow*>(AItem)->ExtremeType : 0;
  }
  double AsDouble(const void* AItem) const override { return AsInteger(AItem); }
};

}  // namespace extreme_values_window

// A column over the rows of the shown tab (not owned); an item is the row (its x first, then its y).
class TFrmExtremeValueTable::TRowColumn final : public TColumn {
public:
  // Keeps a pointer to the vector itself, so refilled rows show up without new columns. The vector
  // must outlive the column.
  TRowColumn(const TColumnClasses& AClasses, const std::vector<TRow>* ARows) : TColumn(AClasses), FRows(ARows) {}
  std::string ClassName() const override { return "TReferrerColumn"; }
  int GetCount() const override { return static_cast<int>(FRows->size()); }
  // AIndex must be below GetCount(), as nothing is checked here. The returned pointer holds until
  // the vector is next cleared or grows.
  const void* GetItems(int AIndex) const override { return &(*FRows)[static_cast<std::size_t>(AIndex)]; }

private:
  const std::vector<TRow>* FRows;
};

// --- TGridPrinter --------------------------------------------------------------------------

TGridPrinter::TGridPrinter(QWidget* AOwner, TVistarProjectManager* AVistarProjectManager, TGraph* AGraph,
                           std::int32_t AActiveCurve)
    : FOwner(AOwner), FVistarProjectManager(AVistarProjectManager), FGraph(AGraph), FActiveCurve(AActiveCurve) {}

void TGridPrinter::DrawTablePageFrame(const TRect& APageRect, TCanvas& ACanvas, int APageNumber, TRect& AContentRect) {
  TQvxPlotFrame plainFrame("", "", "", "", "", 0, 0, 0, 0, 0);
  // The frame set with SetPlotFrame comes first, then the project manager's, then the plain one,
  // which lives only for this call.
  TQvxPlotFrame* frame = FPlotFrame;
  if (!frame && FVistarProjectManager) frame = FVistarProjectManager->PlotFrame();
  if (!frame) frame = &plainFrame;
  frame->SetStepNr(-1);
  const int contentWidth = AContentRect.Right - AContentRect.Left;
  // A page 5000 wide with a content width of 4000 gives 1.25. An empty or negative content width
  // gives 1.0 and avoids dividing by zero.
  const double multiplierX =
      contentWidth > 0 ? static_cast<double>(APageRect.Right - APageRect.Left) / contentWidth : 1.0;
  const int screenPpi = FOwner ? FOwner->logicalDpiY() : 96;
  // A canvas at 600 pixels per inch and a screen at 96 give 1.2 * 600 / 96 = 7.5. The max keeps
  // the divisor at 1 or more.
  const double multiplierY = 1.2 * ACanvas.GetFontPixelsPerInch() / std::max(screenPpi, 1);
  const std::string description = FVistarProjectManager ? FVistarProjectManager->CurrentProjectDescription() : "";
  // Reads as "chart title (curve title)". FGraph is used without a null test, so a caller has to
  // check for a chart first, as both windows do. FActiveCurve is 0-based.
  const std::string output = FGraph->SettingsStrings.ChartTitle + " (" +
                             FGraph->Curves.at(static_cast<std::size_t>(FActiveCurve))->CurveTitle() + ")";
  frame->SetTableFrameParameters(multiplierX, multiplierY, description, output, APageRect.Right - APageRect.Left,
                                 APageRect.Bottom - APageRect.Top, Now(), &ACanvas);
  frame->SetPageNumber(APageNumber);
  // Drawing comes after the parameters and the page number are set. The resulting rectangle goes
  // back to the grid's printing code through the reference; the incoming one was needed above for
  // the content width.
  AContentRect = frame->DrawFrame(TFrameType::ftTableFrame);
}

bool TGridPrinter::Print(TTableGrid& ATableGrid, const std::string& APdfFileName) {
  std::unique_ptr<QPrinter> pdf;
  if (!APdfFileName.empty()) {
    pdf = std::make_unique<QPrinter>(QPrinter::HighResolution);
    pdf->setOutputFormat(QPrinter::PdfFormat);
    pdf->setOutputFileName(QString::fromStdString(APdfFileName));
  }
  const bool printed =
      ATableGrid.OutputToPrinter([this](const TRect& APage, TCanvas& ACanvas, int APageNumber,
                                        TRect& AContent) { DrawTablePageFrame(APage, ACanvas, APageNumber, AContent); },
                                 pdf.get());
  if (!printed) ShowErrorMessage(TranslateText("There is no default printer available."), TranslateText("Error"));
  return printed;
}

// --- TFrmExtremeValueTable -----------------------------------------------------------------

TFrmExtremeValueTable::TFrmExtremeValueTable(QWidget* AOwner) : QDialog(AOwner) {
  setWindowTitle(QString::fromStdString(TranslateText("Extreme values")));
  // Closing only hides the window, so it may live on the stack or be shown again with its
  // contents.
  setAttribute(Qt::WA_DeleteOnClose, false);
  resize(420, 360);
  auto* layout = new QVBoxLayout(this);
  FTabTables = new QTabBar(this);
  FTabTables->setObjectName("tabTables");
  FTabTables->setExpanding(false);
  layout->addWidget(FTabTables);
  auto* table = new QWidget(this);
  table->setObjectName("pnlExtremeTable");
  auto* tableLayout = new QVBoxLayout(table);
  tableLayout->setContentsMargins(0, 0, 0, 0);
  FExtremeValuesTable = new TTableGrid(table);
  tableLayout->addWidget(FExtremeValuesTable);
  layout->addWidget(table, 1);
  auto* buttons = new QWidget(this);
  buttons->setObjectName("pnlButtons");
  auto* buttonLayout = new QHBoxLayout(buttons);
  buttonLayout->setContentsMargins(0, 0, 0, 0);
  const auto button = [&](const char* AText, const char* AHint, const char* AName) {
    auto* b = new QPushButton(QString::fromStdString(TranslateText(AText)), buttons);
    b->setToolTip(QString::fromStdString(TranslateText(AHint)));
    b->setObjectName(AName);
    b->setAutoDefault(false);
    return b;
  };
  FPrint = button("&Print", "Print table", "btPrint");
  FCopy = button("&Copy", "Copy table to clipboard", "btCopy");
  FClose = button("C&lose", "Close window", "btClose");
  FClose->setDefault(true);
  buttonLayout->addWidget(FPrint);
  buttonLayout->addWidget(FCopy);
  buttonLayout->addStretch(1);
  buttonLayout->addWidget(FClose);
  layout->addWidget(buttons);

  FTableManager = std::make_unique<TTableManager>(nullptr);
  // The order of adding matters: ShowCurveTable writes the x caption to column 0 and the y caption
  // to column 1, so the kind column has to come after both. The empty captions last until a curve
  // is shown.
  for (const bool x : {true, false}) {
    TColumnClasses classes = x ? ColumnClasses<TDefaultColumnFormatter, TDefaultColumnUserInterface,
                                               extreme_values_window::TExtremeValueXDataAdaptor>()
                               : ColumnClasses<TDefaultColumnFormatter, TDefaultColumnUserInterface,
                                               extreme_values_window::TExtremeValueYDataAdaptor>();
    auto column = std::make_unique<TRowColumn>(classes, &FExtremeValuesDataList);
    column->SetHeader("");
    column->SetDataUnit("");
    FTableManager->ColumnList().Add(std::move(column));
  }
  // The kind of each row, so that a minimum and a maximum at equal values read apart.
  auto kind = std::make_unique<TRowColumn>(ColumnClasses<TDefaultColumnFormatter, TDefaultColumnUserInterface,
                                                         extreme_values_window::TExtremeValueKindDataAdaptor>(),
                                           &FExtremeValuesDataList);
  kind->SetHeader(TranslateText("Extreme"));
  kind->SetDataUnit("");
  FTableManager->ColumnList().Add(std::move(kind));
  FExtremeValuesTable->SetTableManager(FTableManager.get());
  // The dialog does not filter its own events, so the shortcuts work when the key press reaches
  // the grid or its fixed view.
  FExtremeValuesTable->installEventFilter(this);
  if (QTableView* fixed = FExtremeValuesTable->FixedView()) fixed->installEventFilter(this);

  connect(FClose, &QPushButton::clicked, this, &QDialog::close);
  connect(FCopy, &QPushButton::clicked, this, [this] { FExtremeValuesTable->CopyToClipboard(true); });
  connect(FPrint, &QPushButton::clicked, this, [this] { PrintTable(); });
  connect(FTabTables, &QTabBar::currentChanged, this, [this](int AIndex) {
    if (FFilling || AIndex < 0) return;
    // Stored before the table is filled, so that GotoPoint and PrintTable follow the tab the user
    // picked.
    FActiveCurveIndex = AIndex;
    ShowCurveTable(AIndex);
  });
}

// FTableManager goes with the members, before QWidget deletes the child grid, so the grid is
// detached first.
TFrmExtremeValueTable::~TFrmExtremeValueTable() { FExtremeValuesTable->SetTableManager(nullptr); }

void TFrmExtremeValueTable::UpdateTable(TVistarProjectManager* AVistarProjectManager, TGraph* AGraph,
                                        std::int32_t AActiveCurveIndex) {
  // With three curves 1 to 3 are accepted and kept as 0 to 2, while 0 and 4 bring the message. A
  // null chart takes the same path, and the earlier infos and chart remain untouched.
  if (!AGraph || AActiveCurveIndex < 1 || AActiveCurveIndex > AGraph->NrCurves()) {
    ShowErrorMessage(Format(TranslateText("Active curve index %d is not valid"), {AActiveCurveIndex}),
                     TranslateText("Error"));
    close();
    return;
  }
  FVistarProjectManager = AVistarProjectManager;
  // Only the pointer is kept, and printing reads the chart again, so the chart must live as long
  // as the window may print it.
  FGraph = AGraph;
  FActiveCurveIndex = AActiveCurveIndex - 1;
  // The extremes of every curve are worked out here once; a tab change just reads them. A later
  // change to a curve shows after the next UpdateTable.
  FExtremeValuesInfos.clear();
  for (std::int32_t i = 0; i < AGraph->NrCurves(); ++i)
    FExtremeValuesInfos.push_back(std::make_unique<TCurveExtremeValuesInfo>(*AGraph, i));
  ShowCurveTable(FActiveCurveIndex);
}

void TFrmExtremeValueTable::ShowCurveTable(std::int32_t AIndex) {
  // An index outside the list throws here, before the tabs or rows are touched.
  const TCurveExtremeValuesInfo& info = *FExtremeValuesInfos.at(static_cast<std::size_t>(AIndex));
  // This also runs from the currentChanged handler, and rebuilding the tabs can emit that signal
  // again; the flag stops the handler from calling back into this method.
  FFilling = true;
  while (FTabTables->count() > 0) FTabTables->removeTab(0);
  for (const auto& each : FExtremeValuesInfos) FTabTables->addTab(QString::fromStdString(each->CurveCaption()));
  TColumnList& columns = FTableManager->ColumnList();
  columns[0]->SetHeader(info.XColumnCaption());
  columns[0]->SetDataUnit(info.XColumnUnit());
  columns[1]->SetHeader(info.YColumnCaption());
  columns[1]->SetDataUnit(info.YColumnUnit());
  // The same vector is emptied and refilled, never replaced, because the columns point to it.
  FExtremeValuesDataList.clear();
  for (const chart::TExtremeValue& e : info.ExtremeValues())
    FExtremeValuesDataList.push_back({e.X(), e.Y(), e.ExtremeType()});
  // These steps need the new rows in place, since the columns read the vector directly. The grid
  // is initialized last, from the finished table.
  FTableManager->CreateColumnMap();
  FTableManager->CalculateExpFactors();
  FTableManager->NotifyTableDataChanged();
  FExtremeValuesTable->Initialize(true);
  // Adding tabs to an empty bar makes the first one current, so the wanted tab is chosen again.
  // This must happen before FFilling is cleared, or the handler would fill the table a second
  // time.
  FTabTables->setCurrentIndex(AIndex);
  FFilling = false;
}

void TFrmExtremeValueTable::GotoPoint(double AXValue, double AYValue) {
  // Covers a call before the first successful UpdateTable, when there is no chart and no info to
  // search.
  if (!FGraph || FActiveCurveIndex < 0 || static_cast<std::size_t>(FActiveCurveIndex) >= FExtremeValuesInfos.size())
    return;
  const chart::TExtremeValueList& extremes =
      FExtremeValuesInfos[static_cast<std::size_t>(FActiveCurveIndex)]->ExtremeValues();
  for (std::size_t i = 0; i < extremes.size(); ++i) {
    if (!extreme_values_window::SameExtremeValue(extremes[i].X(), AXValue) ||
        !extreme_values_window::SameExtremeValue(extremes[i].Y(), AYValue))
      continue;
    // The grid row that shows the extreme (rows may be sorted or filtered).
    const int position = FTableManager->GetRowIndex(static_cast<int>(i));
    // Grid row 0 is not a data row, so position 4 is grid row 5. A position of -1 means that the
    // row is not shown, and nothing is selected.
    const int row = position + 1;
    if (static_cast<int>(i) < FTableManager->RowCount() && position >= 0) {
      FExtremeValuesTable->FocusCell(0, row);
      FExtremeValuesTable->SetSelection({0, row, FExtremeValuesTable->ColCount() - 1, row});
    }
    // The search ends at the first match, whether or not its row could be selected.
    return;
  }
}

bool TFrmExtremeValueTable::eventFilter(QObject* AWatched, QEvent* AEvent) {
  if (AEvent->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(AEvent);
    // The modifiers must be exactly Ctrl, so Ctrl+Shift+A goes on to the base class. Returning
    // true keeps the key from the grid's own handling.
    if (key->modifiers() == Qt::ControlModifier && key->key() == Qt::Key_A) {
      FExtremeValuesTable->SelectAll();
      return true;
    }
    if (key->modifiers() == Qt::ControlModifier && key->key() == Qt::Key_C) {
      FExtremeValuesTable->CopyToClipboard(true);
      return true;
    }
  }
  return QDialog::eventFilter(AWatched, AEvent);
}

void TFrmExtremeValueTable::PrintTable() {
  // TGridPrinter reads the chart's title without a test, so there is nothing to print before
  // UpdateTable has set a chart.
  if (!FGraph) return;
  TGridPrinter printer(this, FVistarProjectManager, FGraph, FActiveCurveIndex);
  // A null FPlotFrame is fine here: the printer then turns to the project manager's frame.
  printer.SetPlotFrame(FPlotFrame);
  printer.Print(*FExtremeValuesTable, FPrintFileName);
}

}  // namespace qvx
