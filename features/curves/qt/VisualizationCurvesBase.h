// A curve view's chart and its pictures: the chart drawn with the project's
// plot frame around it into an SVG file, onto the clipboard (a picture, or SVG
// beside PNG), into a picture for reports, or onto a landscape printer page
// (the printer service prints into a PDF file when the system has none).
//
//   TVisualizationCurvesBase view(manager);
//   view.ExportPlot("/tmp/chart.svg", record);
//   view.PlotToPrinter(record);
#pragma once

#include <QImage>
#include <QRect>
#include <cstdint>
#include <memory>
#include <string>

#include "visualization/core/GlobalGUIDefinitions.h"

QT_BEGIN_NAMESPACE
class QPainter;
QT_END_NAMESPACE

namespace qvx {

class TCanvas;
class TQvxPlotFrame;
class TVistarProjectManager;
class TVisualizationCurveChart;

class TVisualizationCurvesBase {
public:
  // The size of exported, copied and report pictures, and the resolution of SVG files.
  static constexpr std::int32_t kPictureWidth = 1800;
  static constexpr std::int32_t kPictureHeight = 1250;
  static constexpr std::int32_t kVectorResolution = 150;

  // The project manager may be null (a plain frame then).
  explicit TVisualizationCurvesBase(TVistarProjectManager* AProjectManager);
  virtual ~TVisualizationCurvesBase();
  TVisualizationCurvesBase(const TVisualizationCurvesBase&) = delete;
  TVisualizationCurvesBase& operator=(const TVisualizationCurvesBase&) = delete;

  // The print record of a chart's page: frame, title and legend, no rulers or logo, fonts at
  // kVectorResolution, the project's description.
  static TPrintRecord ChartPrintRecord(TVistarProjectManager* AProjectManager);

  TVisualizationCurveChart& Chart() const { return *FChart; }
  TVistarProjectManager* ProjectManager() const { return FProjectManager; }
  // The frame drawn around the chart: this one when set, else the project
  // manager's, else one without texts.
  void SetPlotFrame(TQvxPlotFrame* AFrame) { FPlotFrame = AFrame; }

  // An SVG file of 1800 × 1250 at 150 pixels per inch (a PDF page of that
  // size for a name ending in ".pdf"); an empty name does nothing. Exception "Cannot write "%s"" when the file cannot
  // be written.
  void ExportPlot(const std::string& AFilename, const TPrintRecord& APrintRecord);
  // The picture on the clipboard, drawn at the record's font scaling.
  void PlotToClipboardBM(const TPrintRecord& APrintRecord);
  // SVG (image/svg+xml) and the same page as PNG on the clipboard.
  void PlotToClipboardWMF(const TPrintRecord& APrintRecord);
  // What a chart's copy puts on the clipboard at once: the picture (at the record's font scaling), the same page
  // as SVG (image/svg+xml), and the curves' points as text (CurvesAsText).
  void PlotToClipboard(const TPrintRecord& APrintRecord);
  // The chart's curves as text: per curve its title in double quotes, then one line "x<TAB>y" per point in the
  // user's number format (a null that breaks the line is left out, the point two runs share written once); curves
  // apart by an empty line. A curve
  // pasted back from it is the same curve.
  std::string CurvesAsText() const;
  // The page as a picture of 1800 × 1250 (white ground) at the record's font scaling.
  QImage PlotToGraphic(const TPrintRecord& APrintRecord);
  // The page as SVG bytes at 150 pixels per inch.
  QByteArray PlotToSvg(const TPrintRecord& APrintRecord);
  // The page as a one-page PDF document.
  QByteArray PlotToPdf(const TPrintRecord& APrintRecord);
  // A landscape page of the installed printer, titled with the project's
  // description; the printer's orientation is restored and the document ended
  // also when drawing fails. Nothing without a printer service.
  void PlotToPrinter(const TPrintRecord& APrintRecord);

  // Draws the frame and the chart on a page of the size at the resolution; the
  // canvas is the frame's, the painter the chart's (both on the same device).
  void DrawPage(QPainter& APainter, TCanvas& ACanvas, std::int32_t AResolution, std::int32_t APageWidth,
                std::int32_t APageHeight, std::int32_t AColorDepth, const TPrintRecord& APrintRecord);

private:
  TVistarProjectManager* FProjectManager = nullptr;
  TQvxPlotFrame* FPlotFrame = nullptr;
  std::unique_ptr<TVisualizationCurveChart> FChart;
};

}  // namespace qvx
