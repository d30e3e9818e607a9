// The title block of a plot: four centred lines given by the view (the first in
// bold; the texts may carry the text markup), or, for plastic-point plots, the
// first line and a small legend of up to six coloured symbols with their
// meanings. On screen the font is fixed, and a line wider than the frame goes
// on on further rows where the frame has room for them (broken after a comma,
// else at a blank, never inside brackets or a markup group), in a smaller font
// where those rows do not hold it; on printed and exported pages the font is
// fitted to the frame and a border is drawn around it.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/CanvasRestorer.h"
#include "core/ClassesTypes.h"
#include "runtime/Object.h"

namespace qvx {

class TCanvas;

using TTitleTextArray = std::array<std::string, 4>;
using TLineDimensionArray = std::array<int, 4>;

class TTitleDrawer : public TObject {
public:
  // The sample appended to each line when measured: every line is as high as one
  // with descenders, a subscript and a superscript.
  static constexpr const char* kLineSample = "Wg_2#^3#";
  // The sample of CalculateHeight.
  static constexpr const char* kHeightSample = "XXXgX#^3";
  // The screen font, and the smallest size the fitting loop shrinks a page font to.
  static constexpr const char* kFontName = "Tahoma";
  static constexpr int kFontSize = 8;
  static constexpr int kMinimumFittedFontSize = 4;
  // The smallest size a screen line too wide for the frame is drawn in.
  static constexpr int kSmallestScreenFontSize = 6;
  // Symbols with red + green + blue above this are outlined in black.
  static constexpr int kLightColorSum = 500;

  // The symbols of the plastic-point legend.
  enum class TLegendShape { Square, UpTriangle, DownTriangle, Diamond };

  TTitleDrawer() = default;
  std::string ClassName() const override { return "TTitleDrawer"; }

  void SetTitleText(const TTitleTextArray& ALines) { FTitleText = ALines; }
  const TTitleTextArray& TitleText() const { return FTitleText; }
  void UpdateColors(TColor AColorFailurePoint, TColor AColorCap, TColor AColorTensionCutOff, TColor AColorCapHardening,
                    TColor AColorHardening, TColor AColorLiquefaction, TColor AColorFailureDirection1,
                    TColor AColorFailureDirection2, TColor AColorFailureDirectionBoth);
  // Room for four lines and two more, in the canvas's current font.
  int CalculateHeight(TCanvas& ACanvas) const;
  void DrawToCanvas(TCanvas& ACanvas, const TRect& ATitleFrame);
  // Fits the font to the frame and draws a black border around it.
  void DrawToPrinter(TCanvas& ACanvas, const TRect& ATitleFrame);

  bool IsPlasticPointsTitle() const { return FIsPlasticPointsTitle; }
  void SetIsPlasticPointsTitle(bool AValue) { FIsPlasticPointsTitle = AValue; }
  bool PaintFailurePoint() const { return FPaintFailurePoint; }
  void SetPaintFailurePoint(bool AValue) { FPaintFailurePoint = AValue; }
  bool PaintCap() const { return FPaintCap; }
  void SetPaintCap(bool AValue) { FPaintCap = AValue; }
  bool PaintTensionCutOff() const { return FPaintTensionCutOff; }
  void SetPaintTensionCutOff(bool AValue) { FPaintTensionCutOff = AValue; }
  bool PaintHardening() const { return FPaintHardening; }
  void SetPaintHardening(bool AValue) { FPaintHardening = AValue; }
  bool PaintCapHardening() const { return FPaintCapHardening; }
  void SetPaintCapHardening(bool AValue) { FPaintCapHardening = AValue; }
  bool PaintFailureDirection1() const { return FPaintFailureDirection1; }
  void SetPaintFailureDirection1(bool AValue) { FPaintFailureDirection1 = AValue; }
  bool PaintFailureDirection2() const { return FPaintFailureDirection2; }
  void SetPaintFailureDirection2(bool AValue) { FPaintFailureDirection2 = AValue; }
  bool PaintFailureDirectionBoth() const { return FPaintFailureDirectionBoth; }
  void SetPaintFailureDirectionBoth(bool AValue) { FPaintFailureDirectionBoth = AValue; }
  bool PaintLiquefaction() const { return FPaintLiquefaction; }
  void SetPaintLiquefaction(bool AValue) { FPaintLiquefaction = AValue; }

  // The measurements of the last drawing (of a line on several rows: its widest row, all its rows' height).
  const TLineDimensionArray& LineHeights() const { return FTitleTextLineHeight; }
  const TLineDimensionArray& LineWidths() const { return FTitleTextLineWidth; }
  int GetLineCenterY(int AIndex) const;

private:
  void Draw();
  void MeasureLine(int AIndex);
  // Measures all lines; returns the block's width and height.
  TPoint MeasureLines();
  // On screen: each line wider than the frame that has blanks to break at on as many rows as make it fit and the
  // frame's height leaves room for, in a smaller font (down to kSmallestScreenFontSize) where the screen's does not
  // fit it on them.
  void WrapWideLines();
  struct TRow;
  // The rows of ALine, at most AMostRows, in the canvas's font: broken where the row fits the frame, the rest on the
  // last row.
  std::vector<TRow> WrapLine(const std::string& ALine, int AMostRows) const;
  void DrawRows(int AIndex);
  void FitFontToFrame();
  void DrawLine(int AIndex);
  void DrawPlasticPointsLegend();
  void DrawLegendEntry(TLegendShape AShape, TColor AColor, const std::string& AText, int ALeft, int ATop, int ARight,
                       int ABottom);

  int FOffsetLeft = 0;
  int FOffsetTop = 0;
  TTitleTextArray FTitleText;
  // The rows each line is drawn on, with their heights (one row, the line itself, unless it was wrapped), and the
  // font size of a line drawn smaller than the title's (0: the title's).
  struct TRow {
    std::string Text;
    int Height = 0;
  };
  std::array<std::vector<TRow>, 4> FRows;
  std::array<int, 4> FLineFontSize{};
  TLineDimensionArray FTitleTextLineHeight{};
  TLineDimensionArray FTitleTextLineWidth{};
  bool FPaintFailurePoint = false;
  bool FPaintCap = false;
  bool FPaintTensionCutOff = false;
  bool FPaintHardening = false;
  bool FPaintCapHardening = false;
  bool FPaintFailureDirection1 = false;
  bool FPaintFailureDirection2 = false;
  bool FPaintFailureDirectionBoth = false;
  bool FPaintLiquefaction = false;
  TColor FColorFailurePoint = 0;
  TColor FColorCap = 0;
  TColor FColorTensionCutOff = 0;
  TColor FColorHardening = 0;
  TColor FColorCapHardening = 0;
  TColor FColorFailureDirection1 = 0;
  TColor FColorFailureDirection2 = 0;
  TColor FColorFailureDirectionBoth = 0;
  TColor FColorLiquefaction = 0;
  bool FIsPlasticPointsTitle = false;
  TCanvas* FCanvas = nullptr;
  int FHeight = 0;
  int FWidth = 0;
  bool FScaleFont = false;
};

}  // namespace qvx
