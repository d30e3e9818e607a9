// Drawing canvases over Qt's painter.
//
// TQtCanvasBase holds what every canvas over a painter shares: the pen, brush
// and font, and the lines, areas, texts and pictures drawn through QPainter.
// It draws either on an image of its own (TQtImageCanvas, whose pixels can be
// read back) or through a painter someone else keeps active on a device: a
// widget in its paint event, a printer page, an image of the caller's.
//
// TQtPainterCanvas is the second kind for widgets: a panel's paint event makes
// one over its painter and hands it to the drawing code as a plain TCanvas.
// The caller's painter keeps its own state: each drawing call saves and
// restores it, draws within the caller's transform and clipping (the canvas's
// clip rectangle narrows it, never widens it), and leaves pen, brush and font
// as they were. Drawing through a painter that is not active draws nothing.
//
// Every font name maps to DejaVu Sans (the Windows names of the drawing code,
// "Tahoma" first among them, have no installed counterpart); the stored name is
// what GetFontName returns. Fonts are sized in pixels from the point size and
// the canvas's font resolution, so a drawing's pixels follow only that setting.
// System colours are resolved through ColorToRGB. Lines and areas are not
// anti-aliased, so that colours read back are the colours drawn; text is, its
// glyphs' edges blending into the ground.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "visualization/core/Canvas.h"

class QFont;
class QFontMetrics;
class QImage;
class QPainter;

namespace qvx {

template <class TBase>
class TQtCanvasBase : public TBase {
  static_assert(std::is_base_of_v<TCanvas, TBase>, "a canvas over a painter is a TCanvas");

public:
  // The face every font name maps to.
  static constexpr const char* kFontFamily = "DejaVu Sans";

  ~TQtCanvasBase() override;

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

  // The painter of a canvas drawing on someone else's device (a printer page);
  // null for a canvas on an image of its own. Drawing beside the canvas (a
  // chart rendered through Qt) goes through it.
  QPainter* DevicePainter() const { return FDevicePainter; }

protected:
  // A canvas drawing on AImage (which outlives it), a painter made for each call.
  TQtCanvasBase(QImage& AImage, int APixelsPerInch);
  // A canvas drawing through a painter that stays active on its device for the canvas's life.
  TQtCanvasBase(QPainter& ADevicePainter, int APixelsPerInch);

private:
  class TPainterScope;

  // Whether a drawing call reaches any pixels: a painter that is active, or an image that is not empty.
  bool CanPaint() const;
  // The font of the current height and style, and its metrics, made when either changes.
  const QFont& Font() const;
  const QFontMetrics& Metrics() const;

  QImage* FImage = nullptr;
  QPainter* FDevicePainter = nullptr;
  TColor FPenColor = 0;
  int FPenWidth = 1;
  TPenStyle FPenStyle = TPenStyle::psSolid;
  TPenMode FPenMode = TPenMode::pmCopy;
  TColor FBrushColor = 0xFFFFFF;
  TBrushStyle FBrushStyle = TBrushStyle::bsSolid;
  TColor FFontColor = 0;
  int FPixelsPerInch = TCanvas::kDefaultPixelsPerInch;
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

extern template class TQtCanvasBase<TCanvas>;
extern template class TQtCanvasBase<TImageCanvas>;

// A canvas over a painter the caller keeps active (a widget's paint event), for
// as long as the canvas lives.
class TQtPainterCanvas final : public TQtCanvasBase<TCanvas> {
public:
  // Fonts at the resolution of the painter's device (its logical pixels per
  // inch vertically; 96 without a device).
  explicit TQtPainterCanvas(QPainter& APainter);
  TQtPainterCanvas(QPainter& APainter, int APixelsPerInch);
  ~TQtPainterCanvas() override;

  QPainter& Painter() const { return FPainter; }

private:
  QPainter& FPainter;
};

}  // namespace qvx
