/*
 * Backs the image canvas with a 32-bit QImage that the base class paints on and this class reads
 * back, converting Qt's pixel order to TColor. It also hooks this canvas and the Qt plot outputs
 * into the program.
 */
#include "visualization/core/qt/QtImageCanvas.h"

#include <algorithm>

#include "core/SystemColors.h"
#include "runtime/Exceptions.h"
#include "visualization/core/ScreenMetrics.h"
#include "visualization/core/qt/QtPlotOutput.h"

namespace qvx {

namespace qt_image_canvas {

QColor ToQColor(TColor AColor) {
  const TColor rgb = ColorToRGB(AColor);
  return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

}  // namespace qt_image_canvas

// The base receives the address of FImage before that member is constructed, so its constructor
// must not touch the image. A zero width or height gives a null image, on which drawing does
// nothing.
TQtImageCanvas::TQtImageCanvas(int AWidth, int AHeight, TColor AFillColor)
    : TQtCanvasBase<TImageCanvas>(FImage, GetScreenMetrics().PixelsPerInch),
      FImage(std::max(0, AWidth), std::max(0, AHeight), QImage::Format_RGB32) {
  FImage.fill(qt_image_canvas::ToQColor(AFillColor));
}

// FImage stays null here: width and height are 0, PixelColor answers -1 and ReadPixels writes
// nothing.
TQtImageCanvas::TQtImageCanvas(QPainter& ADevicePainter, int APixelsPerInch)
    : TQtCanvasBase<TImageCanvas>(ADevicePainter, APixelsPerInch) {}

TQtImageCanvas::~TQtImageCanvas() = default;

TColor TQtImageCanvas::PixelColor(int X, int Y) const {
  if (X < 0 || Y < 0 || X >= FImage.width() || Y >= FImage.height()) return -1;
  const QRgb rgb = FImage.pixel(X, Y);
  // QRgb holds red above blue, TColor the reverse: 0xFFFF8000 becomes 0x000080FF, without the
  // alpha.
  return static_cast<TColor>(qRed(rgb) | (qGreen(rgb) << 8) | (qBlue(rgb) << 16));
}

void TQtImageCanvas::ReadPixels(std::span<TColor> ADest) const {
  const int width = FImage.width();
  const std::size_t needed = static_cast<std::size_t>(width) * static_cast<std::size_t>(FImage.height());
  // A 4 by 3 image needs 12 entries; a longer destination keeps its remaining entries as they
  // were.
  if (ADest.size() < needed) throw Exception("ReadPixels: the destination holds too few pixels");
  for (int y = 0; y < FImage.height(); ++y) {
    // Reading a row as QRgb values relies on FImage being Format_RGB32, one 32-bit value per
    // pixel.
    const QRgb* row = reinterpret_cast<const QRgb*>(FImage.constScanLine(y));
    TColor* dest = ADest.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    for (int x = 0; x < width; ++x)
      dest[x] = static_cast<TColor>(qRed(row[x]) | (qGreen(row[x]) << 8) | (qBlue(row[x]) << 16));
  }
}

bool TQtImageCanvas::SaveToPng(const std::string& AFileName) const {
  return FImage.save(QString::fromStdString(AFileName), "PNG");
}

void initializeVisCoreQt() {
  SetImageCanvasMaker([](int AWidth, int AHeight, TColor AFillColor) -> std::unique_ptr<TImageCanvas> {
    return std::make_unique<TQtImageCanvas>(AWidth, AHeight, AFillColor);
  });
  installQtPlotOutputDevices();
}

// Undoes the installation in reverse order and leaves an empty maker.
void finalizeVisCoreQt() {
  uninstallQtPlotOutputDevices();
  SetImageCanvasMaker({});
}

}  // namespace qvx
