// A drawing canvas over Qt's painter on an image in memory: legends, title
// blocks, rulers and text bitmaps drawn here become pixels that the program
// shows, saves as PNG or uploads as textures.
//
// Every font name maps to DejaVu Sans (the Windows names of the drawing code,
// "Tahoma" first among them, have no installed counterpart); the stored name is
// what GetFontName returns. Fonts are sized in pixels from the point size and
// the canvas's font resolution (the screen's pixels per inch when made, 96 without
// a screen; a page sets its own), so a drawing's pixels follow only that setting. System colours are resolved
// through ColorToRGB. Lines and areas are not anti-aliased, so that colours read
// back are the colours drawn; text is, its glyphs' edges blending into the ground.
//
// Needs a QGuiApplication (without a display, on Qt's "offscreen" platform).
#pragma once

#include <QImage>

class QFont;
class QFontMetrics;
class QPainter;

#include <memory>
#include <optional>
#include <string>

#include "visualization/core/Canvas.h"

namespace qvx {

class TQtImageCanvas : public TImageCanvas {
public:
  // The face every font name maps to.
  static constexpr const char* kFontFamily = "DejaVu Sans";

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

  TColor GetPenColor() const override { return FPenColor; }
  void SetPenColor(TColor AValue) override { FPenColor = AValue; }
  int GetPenWidth() const override { return FPenWidth; }
  void SetPenWidth(int AValue) override { FPenWidth = AValue; }
  TPenStyle GetPenStyle() const override { return FPenStyle; }
  void SetPenStyle(TPenStyle AValue) override { FPenStyle = AValue; }
  TPenMode GetPenMode() const override { return FPenMode; }
  void SetPenMode(TPenMode AValue) override { FPenMode = AValue; }
  TColor GetBrushColor() const override { return FBrushColor; }
  void SetBrushColor(TColor AValue) override { FBrushColor = AValue; }
  TBrushStyle GetBrushStyle() const override { return FBrushStyle; }
  void SetBrushStyle(TBrushStyle AValue) override { FBrushStyle = AValue; }
  TColor GetFontColor() const override { return FFontColor; }
  void SetFontColor(TColor AValue) override { FFontColor = AValue; }
  int GetFontSize() const override;
  void SetFontSize(int AValue) override;
  TFontStyles GetFontStyle() const override { return FFontStyle; }
  void SetFontStyle(TFontStyles AValue) override { FFontStyle = AValue; }
  std::string GetFontName() const override { return FFontName; }
  void SetFontName(const std::string& AValue) override { FFontName = AValue; }

  void MoveTo(int X, int Y) override { FPenPos = {X, Y}; }
  void LineTo(int X, int Y) override;
  TPoint PenPos() const override { return FPenPos; }
  void Polyline(std::span<const TPoint> APoints) override;
  void Polygon(std::span<const TPoint> APoints) override;
  void Rectangle(const TRect& ARect) override;
  void FillRect(const TRect& ARect) override;
  void TextOut(int X, int Y, const std::string& AText) override;
  int TextWidth(const std::string& AText) override;
  int TextHeight(const std::string& AText) override;
  int GetFontHeight() const override { return FFontHeight; }
  void SetFontHeight(int AValue) override { FFontHeight = AValue; }
  int GetFontOrientation() const override { return FFontOrientation; }
  void SetFontOrientation(int AValue) override { FFontOrientation = AValue; }
  int GetFontPixelsPerInch() const override { return FPixelsPerInch; }
  void SetFontPixelsPerInch(int AValue) override;
  void SetClipRect(const TRect& ARect) override { FClipRect = ARect; }
  void ClearClipRect() override { FClipRect.reset(); }
  void Draw(int X, int Y, const TRenderBitmap& ABitmap) override;
  void StretchDraw(const TRect& ARect, const TRenderBitmap& ABitmap) override;

protected:
  // A canvas drawing through a painter that is active on some device (a printer
  // page) for the canvas's life; it holds no image and reads no pixels.
  TQtImageCanvas(QPainter& ADevicePainter, int APixelsPerInch);

private:
  class TPainterScope;

  // The font of the current height and style, and its metrics, made when either changes.
  const QFont& Font() const;
  const QFontMetrics& Metrics() const;

  QImage FImage;
  QPainter* FDevicePainter = nullptr;
  TColor FPenColor = 0;
  int FPenWidth = 1;
  TPenStyle FPenStyle = TPenStyle::psSolid;
  TPenMode FPenMode = TPenMode::pmCopy;
  TColor FBrushColor = 0xFFFFFF;
  TBrushStyle FBrushStyle = TBrushStyle::bsSolid;
  TColor FFontColor = 0;
  int FPixelsPerInch = kDefaultPixelsPerInch;
  // Pixels; 8 points at 96 pixels per inch.
  int FFontHeight = 11;
  TFontStyles FFontStyle;
  std::string FFontName = "Tahoma";
  int FFontOrientation = 0;
  TPoint FPenPos;
  std::optional<TRect> FClipRect;
  mutable std::unique_ptr<QFont> FFont;
  mutable std::unique_ptr<QFontMetrics> FMetrics;
  mutable int FMadeFontHeight = 0;
  mutable TFontStyles FMadeFontStyle;
};

// Installs TQtImageCanvas as the maker of image canvases (CreateImageCanvas)
// and the plot output devices of QtPlotOutput.h (pictures, clipboard, printer),
// and removes them again.
void initializeVisCoreQt();
void finalizeVisCoreQt();

}  // namespace qvx
