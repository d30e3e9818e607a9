// A canvas that draws nothing and records every drawing call with the pen, brush
// and font it was made with, and measures text with fixed metrics, so that the
// layout of legends, title blocks and rulers can be checked without fonts.
//
// Metrics: the font height in pixels is round(size × pixels per inch / 72) (size 8
// at 96 ppi gives 11); a text is round(1.4 × font height) high (15 for size 8) and
// round(0.6 × font height) wide per character (7 for size 8).
//
//   test::TRecordingCanvas canvas;
//   drawer.DrawToCanvas(canvas, {0, 0, 100, 400}, true);
//   auto texts = canvas.Texts();            // every TextOut, in order
//   auto fills = canvas.OfKind(test::TCanvasOp::Polygon);
#pragma once

#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "runtime/Utf.h"
#include "visualization/core/Canvas.h"

namespace qvx::test {

// Drawing calls on the canvas end in Record, which appends one TCanvasCall to Calls, holding the
// geometry and a copy of the pen, brush and font values in force at that moment. Setters only
// change the current state, so a change shows up in later entries and leaves earlier ones as they
// were. Tests run the drawing code first and then read Calls directly or through the filters,
// which keep the drawing order. Text measuring reads the current font height and adds nothing to
// Calls.
struct TCanvasCall {
  enum class TKind { Line, Polyline, Polygon, Rectangle, FillRect, Text, Draw, StretchDraw, Clip, Unclip };
  TKind Kind = TKind::Line;
  std::vector<TPoint> Points;  // a line's two ends, the corners, or the text's top-left
  std::string Text;
  // Filled by Rectangle, FillRect, Clip and StretchDraw, whose Points stay empty; the other kinds
  // leave it at its default.
  TRect Rect;
  TColor PenColor = 0;
  int PenWidth = 0;
  TColor BrushColor = 0;
  TBrushStyle BrushStyle = TBrushStyle::bsSolid;
  TColor FontColor = 0;
  int FontHeight = 0;
  TFontStyles FontStyle;
  int FontOrientation = 0;
};
using TCanvasOp = TCanvasCall::TKind;

class TRecordingCanvas : public TCanvas {
public:
  std::vector<TCanvasCall> Calls;
  // Read at each measurement, so a test that changes a factor affects only later TextHeight and
  // TextWidth results.
  double TextHeightFactor = 1.4;
  double CharWidthFactor = 0.6;

  TColor GetPenColor() const override { return FPenColor; }
  void SetPenColor(TColor v) override { FPenColor = v; }
  int GetPenWidth() const override { return FPenWidth; }
  void SetPenWidth(int v) override { FPenWidth = v; }
  TPenStyle GetPenStyle() const override { return FPenStyle; }
  void SetPenStyle(TPenStyle v) override { FPenStyle = v; }
  TPenMode GetPenMode() const override { return FPenMode; }
  void SetPenMode(TPenMode v) override { FPenMode = v; }
  TColor GetBrushColor() const override { return FBrushColor; }
  void SetBrushColor(TColor v) override { FBrushColor = v; }
  TBrushStyle GetBrushStyle() const override { return FBrushStyle; }
  void SetBrushStyle(TBrushStyle v) override { FBrushStyle = v; }
  TColor GetFontColor() const override { return FFontColor; }
  void SetFontColor(TColor v) override { FFontColor = v; }
  int GetFontSize() const override { return static_cast<int>(std::nearbyint(FFontHeight * 72.0 / FPixelsPerInch)); }
  // Only the pixel height is stored, and GetFontSize derives the size back from it: at 96 pixels
  // per inch size 8 gives 10.67, stored as 11, and 11 × 72 / 96 = 8.25 reads back as 8.
  void SetFontSize(int v) override { FFontHeight = static_cast<int>(std::nearbyint(v * FPixelsPerInch / 72.0)); }
  TFontStyles GetFontStyle() const override { return FFontStyle; }
  void SetFontStyle(TFontStyles v) override { FFontStyle = v; }
  std::string GetFontName() const override { return FFontName; }
  void SetFontName(const std::string& v) override { FFontName = v; }

  void MoveTo(int X, int Y) override { FPenPos = {X, Y}; }
  void LineTo(int X, int Y) override {
    // The line is recorded before the pen moves, because its first point is the old position;
    // successive LineTo calls thus chain end to start.
    Record(TCanvasOp::Line, {FPenPos, {X, Y}});
    FPenPos = {X, Y};
  }
  TPoint PenPos() const override { return FPenPos; }
  void Polyline(std::span<const TPoint> APoints) override {
    Record(TCanvasOp::Polyline, {APoints.begin(), APoints.end()});
  }
  void Polygon(std::span<const TPoint> APoints) override {
    Record(TCanvasOp::Polygon, {APoints.begin(), APoints.end()});
  }
  void Rectangle(const TRect& ARect) override { Record(TCanvasOp::Rectangle, {}).Rect = ARect; }
  void FillRect(const TRect& ARect) override { Record(TCanvasOp::FillRect, {}).Rect = ARect; }
  void TextOut(int X, int Y, const std::string& AText) override { Record(TCanvasOp::Text, {{X, Y}}).Text = AText; }
  int TextWidth(const std::string& AText) override {
    int chars = 0;
    // DecodeUtf8At moves pos past one encoded character, so the count is of characters, not bytes,
    // and the loop relies on that advance to end.
    for (std::size_t pos = 0; pos < AText.size(); ++chars) DecodeUtf8At(AText, pos);
    // The width of one character is rounded before multiplying: three characters at height 11
    // measure 3 × 7 = 21, not round(19.8) = 20.
    return chars * static_cast<int>(std::nearbyint(CharWidthFactor * FFontHeight));
  }
  int TextHeight(const std::string&) override {
    return static_cast<int>(std::nearbyint(TextHeightFactor * FFontHeight));
  }
  int GetFontHeight() const override { return FFontHeight; }
  void SetFontHeight(int v) override { FFontHeight = v; }
  int GetFontOrientation() const override { return FOrientation; }
  void SetFontOrientation(int v) override { FOrientation = v; }
  int GetFontPixelsPerInch() const override { return FPixelsPerInch; }
  // The stored height is not rescaled, so the resolution has to be set before SetFontSize: height
  // 11 from size 8 at 96 reads as size 4 once this is 192.
  void SetFontPixelsPerInch(int v) override { FPixelsPerInch = v; }
  // Clipping is only noted as an entry; calls made after it are recorded with their full
  // coordinates.
  void SetClipRect(const TRect& ARect) override { Record(TCanvasOp::Clip, {}).Rect = ARect; }
  void ClearClipRect() override { Record(TCanvasOp::Unclip, {}); }
  // The bitmap itself is not kept, only where it was drawn.
  void Draw(int X, int Y, const TRenderBitmap&) override { Record(TCanvasOp::Draw, {{X, Y}}); }
  void StretchDraw(const TRect& ARect, const TRenderBitmap&) override {
    Record(TCanvasOp::StretchDraw, {}).Rect = ARect;
  }

  std::vector<TCanvasCall> OfKind(TCanvasOp AKind) const {
    // The entries are copied, so the result stays valid when more calls are recorded.
    std::vector<TCanvasCall> out;
    for (const auto& call : Calls)
      if (call.Kind == AKind) out.push_back(call);
    return out;
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const auto& call : OfKind(TCanvasOp::Text)) out.push_back(call.Text);
    return out;
  }
  // Every recorded coordinate lies within ±ALimit.
  bool CoordinatesWithin(int ALimit) const {
    // A point exactly on the limit passes, and an empty recording gives true.
    for (const auto& call : Calls)
      for (const auto& p : call.Points)
        if (p.X > ALimit || p.X < -ALimit || p.Y > ALimit || p.Y < -ALimit) return false;
    return true;
  }

private:
  // Returns the entry just stored so that the caller can add its Rect or Text. The reference must
  // be used at once, since the next recorded call may reallocate Calls. Pen style, pen mode and
  // font name are not copied into the entry.
  TCanvasCall& Record(TCanvasOp AKind, std::vector<TPoint> APoints) {
    TCanvasCall call;
    call.Kind = AKind;
    call.Points = std::move(APoints);
    call.PenColor = FPenColor;
    call.PenWidth = FPenWidth;
    call.BrushColor = FBrushColor;
    call.BrushStyle = FBrushStyle;
    call.FontColor = FFontColor;
    call.FontHeight = FFontHeight;
    call.FontStyle = FFontStyle;
    call.FontOrientation = FOrientation;
    Calls.push_back(std::move(call));
    return Calls.back();
  }

  TColor FPenColor = 0;
  int FPenWidth = 1;
  TPenStyle FPenStyle = TPenStyle::psSolid;
  TPenMode FPenMode = TPenMode::pmCopy;
  TColor FBrushColor = 0xFFFFFF;
  TBrushStyle FBrushStyle = TBrushStyle::bsSolid;
  TColor FFontColor = 0;
  int FPixelsPerInch = TCanvas::kDefaultPixelsPerInch;
  // Matches size 8 at 96 pixels per inch.
  int FFontHeight = 11;
  TFontStyles FFontStyle;
  std::string FFontName = "Tahoma";
  int FOrientation = 0;
  TPoint FPenPos;
};

}  // namespace qvx::test
