// The drawing surface of legends, title blocks, rulers and text bitmaps: the pen,
// brush and font of core's ICanvas plus the lines, areas, texts and pictures the
// drawers put on it, and the measuring of texts in the current font.
//
// Coordinates are integer pixels, y downwards. LineTo draws from the pen position
// to the point and moves the pen there; Polyline draws every segment; Polygon
// fills with the brush (unless its style is bsClear) and outlines with the pen;
// Rectangle does the same with right and bottom excluded, as the classic canvas
// does; a pen of style psClear draws no outline. TextOut places
// the text's top-left corner at the point and, with a solid brush, fills the text's
// box with the brush colour first.
//
// The user interface implements it over its painter (visualization/core/qt);
// tests draw on a recording canvas. TCanvasRenderOutput lets the renderer paint its
// finished pictures onto any canvas.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "core/CanvasRestorer.h"
#include "core/ClassesTypes.h"
#include "visualization/core/RenderOutput.h"

namespace qvx {

class TCanvas : public ICanvas {
public:
  // The screen's pixels per inch when no screen tells otherwise.
  static constexpr int kDefaultPixelsPerInch = 96;

  virtual void MoveTo(int X, int Y) = 0;
  virtual void LineTo(int X, int Y) = 0;
  virtual TPoint PenPos() const = 0;
  virtual void Polyline(std::span<const TPoint> APoints) = 0;
  virtual void Polygon(std::span<const TPoint> APoints) = 0;
  virtual void Rectangle(const TRect& ARect) = 0;
  // Fills the rectangle (right and bottom excluded) with the brush, drawing no outline.
  virtual void FillRect(const TRect& ARect) = 0;

  virtual void TextOut(int X, int Y, const std::string& AText) = 0;
  virtual int TextWidth(const std::string& AText) = 0;
  virtual int TextHeight(const std::string& AText) = 0;

  // The font's character height in pixels (what a point size gives at the font's
  // resolution); setting it changes the point size accordingly.
  virtual int GetFontHeight() const = 0;
  virtual void SetFontHeight(int AValue) = 0;
  // The turn of drawn text in tenths of a degree, counter-clockwise.
  virtual int GetFontOrientation() const = 0;
  virtual void SetFontOrientation(int AValue) = 0;
  // Pixels per inch of the font (the screen's, or a printer page's).
  virtual int GetFontPixelsPerInch() const = 0;
  virtual void SetFontPixelsPerInch(int AValue) = 0;

  // Restricts drawing to the rectangle until ClearClipRect.
  virtual void SetClipRect(const TRect& ARect) = 0;
  virtual void ClearClipRect() = 0;

  // Draws a picture with its top-left corner at (X, Y), or stretched into a rectangle.
  virtual void Draw(int X, int Y, const TRenderBitmap& ABitmap) = 0;
  virtual void StretchDraw(const TRect& ARect, const TRenderBitmap& ABitmap) = 0;

  // Convenience: a line from (X1, Y1) to (X2, Y2) by MoveTo and LineTo.
  void Line(int X1, int Y1, int X2, int Y2) {
    MoveTo(X1, Y1);
    LineTo(X2, Y2);
  }
};

// The renderer's canvas output over a drawing canvas: finished pictures are
// painted at the canvas's origin. The canvas must outlive the output.
class TCanvasRenderOutput : public TRenderCanvas {
public:
  explicit TCanvasRenderOutput(TCanvas& ACanvas) : FCanvas(ACanvas) {}
  std::string ClassName() const override { return "TCanvasRenderOutput"; }
  void PaintBitmap(const TRenderBitmap& ABitmap) override { FCanvas.Draw(0, 0, ABitmap); }
  TCanvas& Canvas() const { return FCanvas; }

private:
  TCanvas& FCanvas;
};

// A canvas over an image in memory whose pixels can be read back: what text
// bitmaps are rasterised on. The user interface registers the maker of such
// canvases (visualization/core/qt), so that code without a GUI library can
// rasterise texts through it.
class TImageCanvas : public TCanvas {
public:
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // The colour of a pixel as 0x00BBGGRR; -1 outside the image.
  virtual TColor PixelColor(int X, int Y) const = 0;
  // Every pixel as 0x00BBGGRR, row by row from the top; ADest holds Width × Height entries.
  virtual void ReadPixels(std::span<TColor> ADest) const = 0;
};

// Makes an image canvas of the size, filled with the colour.
using TImageCanvasMaker = std::function<std::unique_ptr<TImageCanvas>(int AWidth, int AHeight, TColor AFillColor)>;
// Installs the maker (an empty one removes it) and answers the one it replaces.
TImageCanvasMaker SetImageCanvasMaker(TImageCanvasMaker AMaker);
bool HasImageCanvasMaker();
// A new image canvas from the installed maker; raises Exception
// "No image canvas is available to draw texts on" when there is none.
std::unique_ptr<TImageCanvas> CreateImageCanvas(int AWidth, int AHeight, TColor AFillColor);

// Rounds to the nearest integer, halves to the even one, as all pixel layout does.
// Values that are not finite or lie outside the int range give 0 or the nearest
// representable bound, so that no broken coordinate reaches a canvas.
int RoundPixel(double AValue);

}  // namespace qvx
