#include "visualization/core/TitleDrawer.h"

#include <algorithm>
#include <cmath>

#include "core/SystemColors.h"
#include "core/Translate.h"
#include "project/GlobalDataModelDefinitions.h"
#include "runtime/Format.h"
#include "visualization/core/Canvas.h"
#include "visualization/core/StringDrawingUtil.h"

namespace qvx {

namespace title_drawer {

constexpr TColor kBlack = 0x000000;
// Line sizes are the measured text's times this.
constexpr double kLineScale = 1.1;
// Plastic-point texts by kind.
constexpr std::size_t kFailureText = 1, kTensionCutOffText = 2, kCapText = 3, kCapHardeningText = 4, kHardeningText = 5,
                      kLiquefiedText = 6, kDirection1Text = 17, kDirection2Text = 18, kDirectionBothText = 19;

const std::string& PlasticPointText(std::size_t AKind) { return PlasticPointStateNames()[AKind]; }

std::string PointText(std::size_t AKind) { return Format(TranslateText("%s point"), {PlasticPointText(AKind)}); }

struct TFraction {
  double X, Y;
};

std::array<TFraction, 4> ShapePoints(TTitleDrawer::TLegendShape AShape) {
  switch (AShape) {
    case TTitleDrawer::TLegendShape::Square: return {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
    case TTitleDrawer::TLegendShape::UpTriangle: return {{{0, 1}, {1, 1}, {0.5, 0}, {0, 1}}};
    case TTitleDrawer::TLegendShape::DownTriangle: return {{{0, 0}, {1, 0}, {0.5, 1}, {0, 0}}};
    case TTitleDrawer::TLegendShape::Diamond: return {{{0, 0.5}, {0.5, 0}, {1, 0.5}, {0.5, 1}}};
  }
  return {};
}

void SetBold(TCanvas& ACanvas, bool ABold) {
  TFontStyles style = ACanvas.GetFontStyle();
  if (ABold) {
    style.Include(TFontStyle::fsBold);
  } else {
    style.Exclude(TFontStyle::fsBold);
  }
  ACanvas.SetFontStyle(style);
}

}  // namespace title_drawer

using namespace title_drawer;

void TTitleDrawer::UpdateColors(TColor AColorFailurePoint, TColor AColorCap, TColor AColorTensionCutOff,
                                TColor AColorCapHardening, TColor AColorHardening, TColor AColorLiquefaction,
                                TColor AColorFailureDirection1, TColor AColorFailureDirection2,
                                TColor AColorFailureDirectionBoth) {
  FColorFailurePoint = AColorFailurePoint;
  FColorCap = AColorCap;
  FColorTensionCutOff = AColorTensionCutOff;
  FColorCapHardening = AColorCapHardening;
  FColorHardening = AColorHardening;
  FColorLiquefaction = AColorLiquefaction;
  FColorFailureDirection1 = AColorFailureDirection1;
  FColorFailureDirection2 = AColorFailureDirection2;
  FColorFailureDirectionBoth = AColorFailureDirectionBoth;
}

int TTitleDrawer::CalculateHeight(TCanvas& ACanvas) const { return 6 * FormattedTextHeight(ACanvas, 0, kHeightSample); }

void TTitleDrawer::DrawToCanvas(TCanvas& ACanvas, const TRect& ATitleFrame) {
  FWidth = ATitleFrame.Right - ATitleFrame.Left;
  FHeight = ATitleFrame.Bottom - ATitleFrame.Top;
  FOffsetLeft = ATitleFrame.Left;
  FOffsetTop = ATitleFrame.Top;
  FCanvas = &ACanvas;
  Draw();
}

void TTitleDrawer::DrawToPrinter(TCanvas& ACanvas, const TRect& ATitleFrame) {
  FScaleFont = true;
  try {
    DrawToCanvas(ACanvas, ATitleFrame);
  } catch (...) {
    FScaleFont = false;
    throw;
  }
  FScaleFont = false;
  ACanvas.SetPenColor(kBlack);
  ACanvas.SetBrushStyle(TBrushStyle::bsClear);
  ACanvas.Rectangle(ATitleFrame);
}

void TTitleDrawer::MeasureLine(int AIndex) {
  const std::string& line = FTitleText[AIndex];
  if (AIndex >= 2 && line.empty()) {
    FTitleTextLineWidth[AIndex] = 0;
    FTitleTextLineHeight[AIndex] = 0;
    return;
  }
  FTitleTextLineWidth[AIndex] = RoundPixel(FormattedTextWidth(*FCanvas, 0, line) * kLineScale);
  FTitleTextLineHeight[AIndex] = RoundPixel(FormattedTextHeight(*FCanvas, 0, line + kLineSample) * kLineScale);
}

TPoint TTitleDrawer::MeasureLines() {
  SetBold(*FCanvas, true);
  MeasureLine(0);
  SetBold(*FCanvas, false);
  for (int i = 1; i < 4; ++i) MeasureLine(i);
  int width = 0;
  int height = 0;
  for (int i = 0; i < 4; ++i) {
    width = std::max(width, FTitleTextLineWidth[i]);
    height += FTitleTextLineHeight[i];
  }
  return {width, height};
}

int TTitleDrawer::GetLineCenterY(int AIndex) const {
  int total = 0;
  int before = 0;
  for (int i = 0; i < 4; ++i) {
    total += FTitleTextLineHeight[i];
    if (i < AIndex) before += FTitleTextLineHeight[i];
  }
  return FHeight / 2 - total / 2 + before + FTitleTextLineHeight[AIndex] / 2;
}

void TTitleDrawer::FitFontToFrame() {
  TPoint block = MeasureLines();
  // Nothing to fit to: an empty block or frame keeps the font.
  if (block.X <= 0 || block.Y <= 0 || FWidth <= 0 || FHeight <= 0) return;
  const double factor = std::min(static_cast<double>(FHeight) / block.Y, static_cast<double>(FWidth) / block.X);
  // A font needs at least one point, however small the frame.
  FCanvas->SetFontSize(std::max(1, RoundPixel(FCanvas->GetFontSize() * factor)));
  block = MeasureLines();
  while (block.X >= FWidth && block.Y >= FHeight && FCanvas->GetFontSize() > kMinimumFittedFontSize) {
    FCanvas->SetFontSize(FCanvas->GetFontSize() - 1);
    block = MeasureLines();
  }
}

void TTitleDrawer::Draw() {
  TCanvas& canvas = *FCanvas;
  canvas.SetBrushStyle(TBrushStyle::bsSolid);
  canvas.SetPenColor(clBtnText);
  canvas.SetFontName(kFontName);
  canvas.SetFontSize(kFontSize);
  SetBold(canvas, true);
  const int fontSize = canvas.GetFontSize();
  if (FScaleFont) FitFontToFrame();
  MeasureLines();
  if (FIsPlasticPointsTitle) {
    DrawPlasticPointsLegend();
  } else {
    canvas.SetBrushStyle(TBrushStyle::bsClear);
    for (int i = 0; i < 4; ++i) {
      SetBold(canvas, i == 0);
      DrawLine(i);
    }
  }
  canvas.SetFontSize(fontSize);
}

void TTitleDrawer::DrawLine(int AIndex) {
  DrawFormattedText(*FCanvas, FOffsetLeft + FWidth / 2, FOffsetTop + GetLineCenterY(AIndex), 0, FTitleText[AIndex],
                    TPosition::pCenterXY);
}

void TTitleDrawer::DrawPlasticPointsLegend() {
  TCanvas& canvas = *FCanvas;
  SetBold(canvas, false);
  const int h = canvas.TextHeight("XXXXgg");
  const int w = canvas.TextWidth(PlasticPointText(kDirectionBothText));
  const int x0 = FOffsetLeft + FWidth / 2;
  const int s = 2 * h / 3;
  SetBold(canvas, true);
  canvas.SetBrushStyle(TBrushStyle::bsClear);
  DrawLine(0);
  SetBold(canvas, false);
  const std::array<int, 3> rows{FOffsetTop + 8 * h / 3, FOffsetTop + 4 * h, FOffsetTop + 16 * h / 3};
  const int columnA = x0 - w - 2 * h;
  const int columnB = x0 + h;
  auto entry = [&](TLegendShape AShape, TColor AColor, const std::string& AText, int AColumn, int ARow) {
    DrawLegendEntry(AShape, AColor, AText, AColumn, rows[ARow], AColumn + s, rows[ARow] + s);
  };
  if (FPaintFailurePoint) {
    const bool onlyFailure =
        !FPaintCap && !FPaintTensionCutOff && !FPaintCapHardening && !FPaintHardening && !FPaintLiquefaction;
    entry(TLegendShape::Square, FColorFailurePoint,
          onlyFailure ? std::string("Plastic point") : PointText(kFailureText), columnA, 0);
  } else if (FPaintFailureDirection1) {
    entry(TLegendShape::UpTriangle, FColorFailureDirection1, PlasticPointText(kDirection1Text), columnA, 0);
  }
  if (FPaintCap) {
    entry(TLegendShape::DownTriangle, FColorCap, PointText(kCapText), columnA, 1);
  } else if (FPaintFailureDirection2) {
    entry(TLegendShape::DownTriangle, FColorFailureDirection2, PlasticPointText(kDirection2Text), columnA, 1);
  }
  if (FPaintHardening) {
    entry(TLegendShape::UpTriangle, FColorHardening, PointText(kHardeningText), columnA, 2);
  } else if (FPaintFailureDirectionBoth) {
    entry(TLegendShape::Diamond, FColorFailureDirectionBoth, PlasticPointText(kDirectionBothText), columnA, 2);
  }
  if (FPaintTensionCutOff) entry(TLegendShape::Square, FColorTensionCutOff, PointText(kTensionCutOffText), columnB, 0);
  if (FPaintCapHardening) entry(TLegendShape::Diamond, FColorCapHardening, PointText(kCapHardeningText), columnB, 1);
  if (FPaintLiquefaction) entry(TLegendShape::DownTriangle, FColorLiquefaction, PointText(kLiquefiedText), columnB, 2);
}

void TTitleDrawer::DrawLegendEntry(TLegendShape AShape, TColor AColor, const std::string& AText, int ALeft, int ATop,
                                   int ARight, int ABottom) {
  TCanvas& canvas = *FCanvas;
  const TColor rgb = ColorToRGB(AColor);
  const int sum = (rgb & 0xFF) + ((rgb >> 8) & 0xFF) + ((rgb >> 16) & 0xFF);
  canvas.SetPenColor(sum > kLightColorSum ? kBlack : AColor);
  canvas.SetBrushStyle(TBrushStyle::bsSolid);
  canvas.SetBrushColor(AColor);
  std::array<TPoint, 4> points;
  const auto fractions = ShapePoints(AShape);
  for (std::size_t i = 0; i < points.size(); ++i) {
    points[i] = {static_cast<int>(std::floor(ALeft + fractions[i].X * (ARight - ALeft))),
                 static_cast<int>(std::floor(ATop + fractions[i].Y * (ABottom - ATop)))};
  }
  canvas.Polygon(points);
  canvas.SetPenColor(clBtnText);
  canvas.SetBrushStyle(TBrushStyle::bsClear);
  const int textWidth = canvas.TextWidth(AText);
  canvas.SetClipRect({ARight + 5, ATop - 5, ARight + 5 + textWidth, ABottom + 5});
  canvas.TextOut(ARight + 5, (ATop + ABottom - canvas.TextHeight(AText)) / 2, AText);
  canvas.ClearClipRect();
}

}  // namespace qvx
