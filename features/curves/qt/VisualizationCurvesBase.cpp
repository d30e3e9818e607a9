/*
 * Lays out one page, a plot frame with the curve chart inside it, and sends it to a file, the
 * clipboard, a picture or the printer. Each drawing route sets up its device and hands DrawPage a
 * painter and a canvas on it; the area the frame leaves free becomes the chart's. The routes share
 * the chart and the frame, which gets its page parameters again for each page. CurvesAsText draws
 * nothing and reads the points straight from the chart's series.
 */
#include "features/curves/qt/VisualizationCurvesBase.h"

#include <QBuffer>
#include <QClipboard>
#include <QLineSeries>
#include <QGuiApplication>
#include <QMimeData>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>
#include <optional>

#include "features/curves/qt/VisualizationCurveChart.h"
#include "project/manager/QvxPlotFrame.h"
#include "project/manager/VistarProjectManager.h"
#include "runtime/DateTime.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "runtime/FormatSettings.h"
#include "visualization/core/PlotOutputDevices.h"
#include "visualization/core/StringDrawingUtil.h"
#include "visualization/core/qt/QtImageCanvas.h"
#include "visualization/core/qt/QtPainterCanvas.h"

namespace qvx {

namespace curves_base_detail {

// Ends the print document and puts the printer's orientation back, whatever happens while drawing.
class TCurvePrintScope {
public:
  explicit TCurvePrintScope(TPagePrinter& APrinter) : FPrinter(APrinter), FOrientation(APrinter.Orientation()) {}
  ~TCurvePrintScope() {
    // EndDoc may throw, and an exception leaving a destructor would end the program; swallowing it
    // also lets the orientation be restored below.
    try {
      FPrinter.EndDoc();
    } catch (...) {}
    FPrinter.SetOrientation(FOrientation);
  }
  TCurvePrintScope(const TCurvePrintScope&) = delete;
  TCurvePrintScope& operator=(const TCurvePrintScope&) = delete;

private:
  TPagePrinter& FPrinter;
  TPrinterOrientation FOrientation;
};

}  // namespace curves_base_detail

TVisualizationCurvesBase::TVisualizationCurvesBase(TVistarProjectManager* AProjectManager)
    : FProjectManager(AProjectManager), FChart(std::make_unique<TVisualizationCurveChart>()) {}

TVisualizationCurvesBase::~TVisualizationCurvesBase() = default;

void TVisualizationCurvesBase::DrawPage(QPainter& APainter, TCanvas& ACanvas, std::int32_t AResolution,
                                        std::int32_t APageWidth, std::int32_t APageHeight, std::int32_t AColorDepth,
                                        const TPrintRecord& APrintRecord) {
  ACanvas.SetFontPixelsPerInch(AResolution);
  TQvxPlotFrame plainFrame("", "", "", "", "", 0, 0, 0, 0, 0);
  TQvxPlotFrame* frame = FPlotFrame;
  if (!frame && FProjectManager) frame = FProjectManager->PlotFrame();
  if (!frame) frame = &plainFrame;
  // Height goes before width here, the reverse of DrawPage's own parameters; both are plain
  // integers, so a mix-up would compile.
  frame->SetPlotFrameParameters(APrintRecord.ProjectDescription, APrintRecord.PrintProjectDirectory, Now(), AResolution,
                                APageHeight, APageWidth, AColorDepth, &ACanvas);
  frame->SetDoDrawCompanyLogo(APrintRecord.PrintCompanyLogo);
  // Called even when no frame is wanted, since its result is the area left for the chart.
  const TRect free =
      frame->DrawFrame(APrintRecord.PrintFrame ? TFrameType::ftPlotFrame : TFrameType::ftDefaultPlotFrame);
  // The frame's rectangle keeps its lower edge in the second place; the chart exchanges them back.
  const QRect rect(free.Left, free.Top, free.Right - free.Left, free.Bottom - free.Top);
  // With Top 1200 and Bottom 50 the rectangle has y 1200 and height -1150, which Qt counts as
  // invalid; normalising or testing it before this call would upset the exchange in the chart.
  FChart->PrintToCanvas(AResolution, APrintRecord.PrintLegend, rect, APainter);
}

QByteArray TVisualizationCurvesBase::PlotToSvg(const TPrintRecord& APrintRecord) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  svg.setSize(QSize(kPictureWidth, kPictureHeight));
  svg.setViewBox(QRect(0, 0, kPictureWidth, kPictureHeight));
  svg.setResolution(kVectorResolution);
  svg.setTitle(QString::fromStdString(APrintRecord.ProjectDescription));
  {
    // QSvgGenerator writes out the document when its painter ends, so the block must close before
    // the bytes are returned.
    QPainter painter(&svg);
    TQtPainterCanvas canvas(painter, kVectorResolution);
    DrawPage(painter, canvas, kVectorResolution, kPictureWidth, kPictureHeight, 32, APrintRecord);
  }
  return bytes;
}

QByteArray TVisualizationCurvesBase::PlotToPdf(const TPrintRecord& APrintRecord) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter pdf(&buffer);
    pdf.setResolution(kVectorResolution);
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    // 1800 / 150 by 1250 / 150 gives 12 by 8.33 inches; without the casts, integer division would
    // cut the height to 8. Page size, margins and resolution are set before the painter starts, so
    // that they hold for the first page.
    pdf.setPageSize(QPageSize(QSizeF(static_cast<double>(kPictureWidth) / kVectorResolution,
                                     static_cast<double>(kPictureHeight) / kVectorResolution),
                              QPageSize::Inch));
    pdf.setTitle(QString::fromStdString(APrintRecord.ProjectDescription));
    QPainter painter(&pdf);
    TQtPainterCanvas canvas(painter, kVectorResolution);
    DrawPage(painter, canvas, kVectorResolution, kPictureWidth, kPictureHeight, 32, APrintRecord);
  }
  return bytes;
}

void TVisualizationCurvesBase::ExportPlot(const std::string& AFilename, const TPrintRecord& APrintRecord) {
  if (AFilename.empty()) return;
  const bool pdf = QString::fromStdString(AFilename).endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive);
  // The whole page is drawn in memory before the file is opened, so a failure while drawing does
  // not touch the disk.
  const QByteArray bytes = pdf ? PlotToPdf(APrintRecord) : PlotToSvg(APrintRecord);
  // Written under a temporary name and renamed: a failed write leaves the file as it was.
  QSaveFile file(QString::fromStdString(AFilename));
  // A short write stops the chain before commit, and the QSaveFile then drops its temporary file.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
    throw Exception(Format("Cannot write \"%s\"", {AFilename}));
}

QImage TVisualizationCurvesBase::PlotToGraphic(const TPrintRecord& APrintRecord) {
  QImage image(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
  image.fill(Qt::white);
  // The picture stays 1800 by 1250; only the resolution given to frame and chart changes. A record
  // with 150 draws at 150, one with 0 at 96.
  const std::int32_t resolution = APrintRecord.FontScaling > 0 ? APrintRecord.FontScaling : 96;
  {
    QPainter painter(&image);
    TQtPainterCanvas canvas(painter, resolution);
    DrawPage(painter, canvas, resolution, kPictureWidth, kPictureHeight, 32, APrintRecord);
  }
  return image;
}

void TVisualizationCurvesBase::PlotToClipboardBM(const TPrintRecord& APrintRecord) {
  const QImage image = PlotToGraphic(APrintRecord);
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) app->clipboard()->setImage(image);
}

void TVisualizationCurvesBase::PlotToClipboardWMF(const TPrintRecord& APrintRecord) {
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (!app) return;
  auto mime = std::make_unique<QMimeData>();
  mime->setData(QStringLiteral("image/svg+xml"), PlotToSvg(APrintRecord));
  // Overrides the caller's scaling: a record with 96 is still drawn at 150, the resolution of the
  // SVG beside it.
  TPrintRecord record = APrintRecord;
  record.FontScaling = kVectorResolution;
  mime->setImageData(PlotToGraphic(record));
  // The clipboard takes ownership; until here the unique_ptr frees the data if drawing throws.
  app->clipboard()->setMimeData(mime.release());
}

TPrintRecord TVisualizationCurvesBase::ChartPrintRecord(TVistarProjectManager* AProjectManager) {
  TPrintRecord record;
  record.PrintFrame = true;
  record.PrintTitle = true;
  record.PrintLegend = true;
  record.FontScaling = kVectorResolution;
  record.ProjectDescription = AProjectManager ? AProjectManager->CurrentProjectDescription() : std::string();
  return record;
}

void TVisualizationCurvesBase::PlotToClipboard(const TPrintRecord& APrintRecord) {
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (!app) return;
  // All three formats go into one QMimeData, because a further clipboard call would replace what
  // the one before it put there.
  auto mime = std::make_unique<QMimeData>();
  mime->setImageData(PlotToGraphic(APrintRecord));
  mime->setData(QStringLiteral("image/svg+xml"), PlotToSvg(APrintRecord));
  mime->setText(QString::fromStdString(CurvesAsText()));
  app->clipboard()->setMimeData(mime.release());
}

std::string TVisualizationCurvesBase::CurvesAsText() const {
  std::string text;
  const TFormatSettings& format = UserFormatSettings();
  for (std::int32_t curve = 0; curve < FChart->CurveCount(); ++curve) {
    const std::vector<QLineSeries*>& runs = FChart->CurveSeries(curve);
    if (runs.empty()) continue;
    if (!text.empty()) text += "\n";
    // The title as it reads on the screen, without the codes of its lowered and raised groups.
    std::string title = FormattedTextToReadableText(runs.front()->name().toStdString());
    // Double quotes delimit the title line, so inner ones become single: Load "A" is written as
    // "Load 'A'".
    std::replace(title.begin(), title.end(), '"', '\'');
    text += "\"" + title + "\"\n";
    // Runs of a curve share the point where one ends and the next begins: written once.
    std::optional<QPointF> last;
    // Runs (0,1) (1,2) and (1,2) (2,5) give three lines. The variable last starts empty for each
    // curve, so a curve beginning where the previous one ended keeps its first point.
    for (const QLineSeries* run : runs)
      for (const QPointF& point : run->points()) {
        // A NaN point is skipped without changing last, so a point repeated after a gap is dropped
        // too, as are equal neighbours inside one run.
        if (std::isnan(point.x()) || std::isnan(point.y()) || (last && *last == point)) continue;
        last = point;
        text += FloatToStr(point.x(), format) + "\t" + FloatToStr(point.y(), format) + "\n";
      }
  }
  return text;
}

void TVisualizationCurvesBase::PlotToPrinter(const TPrintRecord& APrintRecord) {
  const std::shared_ptr<TPagePrinter> printer = GetPagePrinter();
  if (!printer) return;
  const std::string title =
      FProjectManager ? FProjectManager->CurrentProjectDescription() : APrintRecord.ProjectDescription;
  // Built before the orientation changes, because it remembers the one it finds, and after the
  // shared pointer, so it is destroyed while the printer is still held.
  curves_base_detail::TCurvePrintScope scope(*printer);
  printer->SetOrientation(TPrinterOrientation::poLandscape);
  printer->SetTitle(title);
  printer->BeginDoc();
  printer->SetTitle(title);
  TCanvas& canvas = printer->Canvas();
  QPainter* painter = nullptr;
  // The chart needs a QPainter, so both Qt canvas bases are tried for one. If neither fits, the
  // exception below still passes through scope, which ends the document.
  if (auto* qtCanvas = dynamic_cast<TQtCanvasBase<TImageCanvas>*>(&canvas)) painter = qtCanvas->DevicePainter();
  else if (auto* plainCanvas = dynamic_cast<TQtCanvasBase<TCanvas>*>(&canvas)) painter = plainCanvas->DevicePainter();
  if (!painter) throw Exception("The printer cannot draw charts");
  DrawPage(*painter, canvas, printer->PixelsPerInchX(), printer->PageWidth(), printer->PageHeight(),
           printer->NumColors(), APrintRecord);
}

}  // namespace qvx
