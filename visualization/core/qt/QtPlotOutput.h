// The Qt side of plot pictures, the clipboard and the printer:
// - TQtPlotPicture: a plot page in memory over Qt's image canvas, written as
//   PNG by libpng (RGB, 8 bits a channel, at the picture's zlib level).
// - TQtClipboard: the clipboard of the Qt application (texts and plot pictures).
// - TQtPagePrinter: the system's default printer through QPrinter, or a PDF file
//   when there is no printer (or when one is named: tests, headless runs).
// initializeVisCoreQt installs all three.
#pragma once

#include <QImage>

#include <memory>
#include <string>
#include <vector>

#include "platform/os/Clipboard.h"
#include "visualization/core/PlotOutputDevices.h"
#include "visualization/core/qt/QtImageCanvas.h"

class QPainter;
class QPrinter;

namespace qvx {

// The image as a PNG file's bytes: RGB with 8 bits a channel, zlib level
// ACompressionLevel (0 .. 9). Raises Exception when libpng fails.
std::vector<unsigned char> EncodePng(const QImage& AImage, int ACompressionLevel);

class TQtPlotPicture final : public TPlotPicture {
public:
  // The quality of JPEG files (0 .. 100).
  static constexpr int kJpegQuality = 92;
  TQtPlotPicture(int AWidth, int AHeight) : FCanvas(AWidth, AHeight, 0xFFFFFF) {}
  std::string ClassName() const override { return "TQtPlotPicture"; }
  TImageCanvas& Canvas() override { return FCanvas; }
  const TImageCanvas& Canvas() const override { return FCanvas; }
  const QImage& Image() const { return FCanvas.Image(); }
  void SaveToPngFile(const std::string& AFileName) const override;
  void SaveToPngStream(TStream& AStream) const override;
  // PNG through libpng; JPEG and BMP through Qt's image writers; PDF as one page holding the picture.
  void SaveToImageFile(const std::string& AFileName) const override;

private:
  TQtImageCanvas FCanvas;
};

// Without a Qt application it is the headless clipboard: empty texts, nothing kept.
class TQtClipboard final : public IClipboard {
public:
  // False without a Qt application.
  bool IsAvailable() const override;
  std::string GetText() override;
  void SetText(const std::string& AText) override;
  // Plot pictures and bitmaps of the renderer; other objects are ignored.
  void AssignGraphic(const TObject& AGraphic) override;
};

class TQtPagePrinter final : public TPagePrinter {
public:
  // The resolution of PDF pages.
  static constexpr int kPdfResolution = 300;
  // The file printed to when the system has no printer: in the temporary folder.
  static constexpr const char* kFallbackPdfName = "ResultViewer3D print.pdf";

  // APdfFileName: print into this PDF file; empty: the system's default
  // printer, or the fallback PDF file when there is none.
  explicit TQtPagePrinter(std::string APdfFileName = {});
  // Prints on the printer as the user set it up (Qt's print dialog: a system printer, or a PDF file).
  explicit TQtPagePrinter(std::unique_ptr<QPrinter> APrinter);
  ~TQtPagePrinter() override;

  TPrinterOrientation Orientation() const override { return FOrientation; }
  void SetOrientation(TPrinterOrientation AValue) override;
  void SetTitle(const std::string& ATitle) override { FTitle = ATitle; }
  const std::string& Title() const { return FTitle; }
  // Raises Exception "Cannot print to "%s"" when the printer or file does not take the document.
  void BeginDoc() override;
  void EndDoc() override;
  void NewPage() override;
  bool Printing() const override { return FCanvas != nullptr; }
  // Raises Exception "Not printing" outside a document.
  TCanvas& Canvas() override;
  int PageWidth() const override;
  int PageHeight() const override;
  int PixelsPerInchX() const override;
  // The PDF file printed to; empty when printing on a printer.
  std::string OutputFileName() const;
  // The Qt printer itself, for output that paints on it directly (tables); not while a document is open.
  QPrinter& QtPrinter() const { return Printer(); }

private:
  class TDeviceCanvas;
  QPrinter& Printer() const;

  std::string FPdfFileName;
  std::string FTitle;
  TPrinterOrientation FOrientation = TPrinterOrientation::poPortrait;
  mutable std::unique_ptr<QPrinter> FPrinter;
  std::unique_ptr<QPainter> FPainter;
  std::unique_ptr<TDeviceCanvas> FCanvas;
};

// Installs the picture maker, the clipboard and the printer of Qt; removes them again.
void installQtPlotOutputDevices();
void uninstallQtPlotOutputDevices();

}  // namespace qvx
