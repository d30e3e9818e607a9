// A drawing canvas over Qt's painter on an image in memory: legends, title
// blocks, rulers and text bitmaps drawn here become pixels that the program
// shows, saves as PNG or uploads as textures.
//
// Drawing, fonts and colours are those of TQtCanvasBase (QtPainterCanvas.h).
// Fonts are sized from the canvas's font resolution: the screen's pixels per
// inch when made, 96 without a screen; a page sets its own.
//
// Needs a QGuiApplication (without a display, on Qt's "offscreen" platform).
#pragma once

#include <QImage>

#include <string>

#include "visualization/core/Canvas.h"
#include "visualization/core/qt/QtPainterCanvas.h"

namespace qvx {

class TQtImageCanvas : public TQtCanvasBase<TImageCanvas> {
public:
  // An image of the size (a negative size counts as 0), filled with AFillColor.
  TQtImageCanvas(int AWidth, int AHeight, TColor AFillColor = 0xFFFFFF);
  ~TQtImageCanvas() override;

  const QImage& Image() const { return FImage; }
  int Width() const override { return FImage.width(); }
  int Height() const override { return FImage.height(); }
  // The colour of a pixel as 0x00BBGGRR; -1 outside the image.
  TColor PixelColor(int X, int Y) const override;
  void ReadPixels(std::span<TColor> ADest) const override;
  // Writes the image as PNG; false when it cannot be written.
  bool SaveToPng(const std::string& AFileName) const;

protected:
  // A canvas drawing through a painter that is active on some device (a printer
  // page) for the canvas's life; it holds no image and reads no pixels.
  TQtImageCanvas(QPainter& ADevicePainter, int APixelsPerInch);

private:
  // Made before the base draws on it: the base only keeps its address.
  QImage FImage;
};

// Installs TQtImageCanvas as the maker of image canvases (CreateImageCanvas)
// and the plot output devices of QtPlotOutput.h (pictures, clipboard, printer),
// and removes them again.
void initializeVisCoreQt();
void finalizeVisCoreQt();

}  // namespace qvx
