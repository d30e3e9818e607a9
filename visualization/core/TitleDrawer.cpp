/*
 * Draws a plot's four-line title block into a frame, or its first line with a legend of coloured
 * symbols. DrawToCanvas stores the frame and canvas in fields, and Draw then sets the font,
 * measures and paints; DrawToPrinter takes the same path with FScaleFont set, which fits the font
 * to the frame and skips wrapping. Measuring fills the widths, heights, rows and font sizes that
 * the drawing methods read, so it has to come first and be repeated after a change of font size.
 */
#include "visualization/core/TitleDrawer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// AKind is the index itself, so the kind constants above must follow the order of
// PlasticPointStateNames.
const std::string& PlasticPointText(std::size_t AKind) { return PlasticPointStateNames()[AKind]; }

std::string PointText(std::size_t AKind) { return Format(TranslateText("%s point"), {PlasticPointText(AKind)}); }

struct TFraction {
  double X, Y;
};

// Corners as fractions of the symbol's box, y running downwards. A triangle repeats its first
// corner to fill the four places.
std::array<TFraction, 4> ShapePoints(TTitleDrawer::TLegendShape AShape) {
  switch (AShape) {
    case TTitleDrawer::TLegendShape::Square: return {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
    case TTitleDrawer::TLegendShape::UpTriangle: return {{{0, 1}, {1, 1}, {0.5, 0}, {0, 1}}};
    case TTitleDrawer::TLegendShape::DownTriangle: return {{{0, 0}, {1, 0}, {0.5, 1}, {0, 0}}};
    case TTitleDrawer::TLegendShape::Diamond: return {{{0, 0.5}, {0.5, 0}, {1, 0.5}, {0.5, 1}}};
  }
  return {};
}

// Changes the bold flag alone and keeps the font's other styles.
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

// All nine parameters have one type, so swapped arguments still compile; the order here is not
// that of the fields.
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

// Measures in the font the canvas has now, whereas Draw sets kFontName and kFontSize itself; the
// two agree only if the caller has set that font first.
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
  // Read by Draw and MeasureLines. It has to be reset on an exception too, or the next screen
  // drawing would fit its font to the frame.
  FScaleFont = true;
  try {
    DrawToCanvas(ACanvas, ATitleFrame);
  } catch (...) {
    FScaleFont = false;
    throw;
  }
  FScaleFont = false;
  ACanvas.SetPenColor(kBlack);
  // The border comes after the title, so a filled rectangle would paint over it.
  ACanvas.SetBrushStyle(TBrushStyle::bsClear);
  ACanvas.Rectangle(ATitleFrame);
}

void TTitleDrawer::MeasureLine(int AIndex) {
  const std::string& line = FTitleText[AIndex];
  FRows[AIndex].clear();
  FLineFontSize[AIndex] = 0;
  // Empty third and fourth lines take no height and move the block's centre; an empty first or
  // second line keeps the height of the sample.
  if (AIndex >= 2 && line.empty()) {
    FTitleTextLineWidth[AIndex] = 0;
    FTitleTextLineHeight[AIndex] = 0;
    return;
  }
  FTitleTextLineWidth[AIndex] = RoundPixel(FormattedTextWidth(*FCanvas, 0, line) * kLineScale);
  FTitleTextLineHeight[AIndex] = RoundPixel(FormattedTextHeight(*FCanvas, 0, line + kLineSample) * kLineScale);
  FRows[AIndex].push_back({line, FTitleTextLineHeight[AIndex]});
}

std::vector<TTitleDrawer::TRow> TTitleDrawer::WrapLine(const std::string& ALine, int AMostRows) const {
  const std::vector<TFormattedTextBreak> breaks = FormattedTextBreaks(ALine);
  // Measures the part of the line from AFrom up to, not including, ATo.
  const auto width = [&](std::size_t AFrom, std::size_t ATo) {
    return RoundPixel(FormattedTextWidth(*FCanvas, 0, std::string_view(ALine).substr(AFrom, ATo - AFrom)) * kLineScale);
  };
  const auto row = [&](std::size_t AFrom, std::size_t ATo) {
    std::string text = ALine.substr(AFrom, ATo - AFrom);
    const int height = RoundPixel(FormattedTextHeight(*FCanvas, 0, text + kLineSample) * kLineScale);
    return TRow{std::move(text), height};
  };
  // AAfterCommas: each row to the last break after a comma that keeps it within the frame, else to the last
  // blank that does; otherwise to the last blank that does. Else to the first break (a row wider than the frame
  // rather than none). True when the rest fits the last row.
  const auto wrap = [&](bool AAfterCommas, std::vector<TRow>& ARows) {
    ARows.clear();
    std::size_t start = 0;
    std::size_t next = 0;  // the first break after the row's start
    // One row is held back for the rest of the line: with AMostRows 3 the loop makes at most two.
    // With AMostRows 1 it makes none and the whole line is one row.
    while (static_cast<int>(ARows.size()) + 1 < AMostRows && width(start, ALine.size()) > FWidth) {
      std::size_t comma = breaks.size(), blank = breaks.size();
      // Stops at the first break that is too far right, so the breaks must come in ascending
      // order. If rows ending at three breaks are 40, 70 (after a comma) and 95 wide in a frame of
      // 100, comma is the second and blank the third.
      for (std::size_t b = next; b < breaks.size() && width(start, breaks[b].Blank) <= FWidth; ++b) {
        blank = b;
        if (breaks[b].AfterComma) comma = b;
      }
      const std::size_t chosen = AAfterCommas && comma < breaks.size() ? comma : blank < breaks.size() ? blank : next;
      if (chosen >= breaks.size()) break;
      ARows.push_back(row(start, breaks[chosen].Blank));
      // Skips the blank itself, so neither row carries it and the centring is not shifted.
      start = breaks[chosen].Blank + 1;
      next = chosen + 1;
    }
    ARows.push_back(row(start, ALine.size()));
    return width(start, ALine.size()) <= FWidth;
  };
  // Broken after its commas where that fits the rows there is room for, else as full as the rows can be.
  std::vector<TRow> rows;
  if (!wrap(true, rows)) wrap(false, rows);
  return rows;
}

// Works from the first line down, so an upper line takes free height before a lower one. Needs the
// unwrapped measurements of all four lines from MeasureLine.
void TTitleDrawer::WrapWideLines() {
  const int fontSize = FCanvas->GetFontSize();
  for (int i = 0; i < 4; ++i) {
    if (FTitleTextLineWidth[i] <= FWidth || FRows[i].size() != 1) continue;
    // Height the other lines already use, including the extra rows of lines wrapped before this
    // one.
    int others = 0;
    for (int k = 0; k < 4; ++k)
      if (k != i) others += FTitleTextLineHeight[k];
    // A line that cannot go on on a new line (a single word) stays as it is.
    if (FormattedTextBreaks(FTitleText[i]).empty()) continue;
    // The weight must be the one the line is drawn in, as bold text has other widths.
    SetBold(*FCanvas, i == 0);
    // On the rows the frame has room for, in a smaller font where the screen's does not fit them.
    std::vector<TRow> rows;
    int size = fontSize, widest = 0;
    // Tries each size downwards and stops at the first that fits. If none does, the rows of the
    // smallest size stay, though too wide. A font already below the limit is tried once.
    for (int tried = fontSize; tried >= std::min(fontSize, kSmallestScreenFontSize); --tried) {
      FCanvas->SetFontSize(tried);
      const int rowHeight =
          std::max(1, RoundPixel(FormattedTextHeight(*FCanvas, 0, FTitleText[i] + kLineSample) * kLineScale));
      // With a frame 80 high, 36 used by the others and rows of 18, (80 - 36) / 18 gives 2 rows.
      // One row is the least, even when the others fill the frame.
      rows = WrapLine(FTitleText[i], std::max(1, (FHeight - others) / rowHeight));
      // Checked over all rows, because WrapLine reports only on its last row and an earlier one
      // can be too wide when its first break already is.
      widest = 0;
      for (const TRow& row : rows)
        widest = std::max(widest, RoundPixel(FormattedTextWidth(*FCanvas, 0, row.Text) * kLineScale));
      size = tried;
      if (widest <= FWidth) break;
    }
    // The next line has to start from the title's size again.
    FCanvas->SetFontSize(fontSize);
    int height = 0;
    for (const TRow& row : rows) height += row.Height;
    FRows[i] = std::move(rows);
    FLineFontSize[i] = size == fontSize ? 0 : size;
    FTitleTextLineWidth[i] = widest;
    FTitleTextLineHeight[i] = height;
  }
}

// The first line is measured in bold and the others plain, as they are drawn. Wrapping comes last
// because its room depends on all four heights.
TPoint TTitleDrawer::MeasureLines() {
  SetBold(*FCanvas, true);
  MeasureLine(0);
  SetBold(*FCanvas, false);
  for (int i = 1; i < 4; ++i) MeasureLine(i);
  if (!FScaleFont && !FIsPlasticPointsTitle) {
    WrapWideLines();
    SetBold(*FCanvas, false);
  }
  int width = 0;
  int height = 0;
  for (int i = 0; i < 4; ++i) {
    width = std::max(width, FTitleTextLineWidth[i]);
    height += FTitleTextLineHeight[i];
  }
  return {width, height};
}

// Relative to the frame's top. In a frame 100 high with lines of 20, 15, 15 and 0, the block
// starts at 50 - 25 = 25, so the first centre is at 35 and the second at 25 + 20 + 7 = 52.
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
  // The tighter direction decides: a block of 400 by 50 in a frame of 200 by 100 gives min(2,
  // 0.5), so size 8 becomes 4.
  const double factor = std::min(static_cast<double>(FHeight) / block.Y, static_cast<double>(FWidth) / block.X);
  // A font needs at least one point, however small the frame.
  FCanvas->SetFontSize(std::max(1, RoundPixel(FCanvas->GetFontSize() * factor)));
  // The new size is rounded, so the block is measured again rather than scaled.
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
  // Taken before any fitting, so the end of Draw returns to the title's size and not to a fitted
  // one.
  const int fontSize = canvas.GetFontSize();
  if (FScaleFont) FitFontToFrame();
  // Needed after fitting too: it sets the rows and heights for the final size.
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
  const int fontSize = FCanvas->GetFontSize();
  // Zero stands for the title's own size, so only lines that wrapping made smaller change the
  // font.
  if (FLineFontSize[AIndex] > 0) FCanvas->SetFontSize(FLineFontSize[AIndex]);
  DrawRows(AIndex);
  FCanvas->SetFontSize(fontSize);
}

void TTitleDrawer::DrawRows(int AIndex) {
  const std::vector<TRow>& rows = FRows[AIndex];
  if (rows.size() <= 1) {
    DrawFormattedText(*FCanvas, FOffsetLeft + FWidth / 2, FOffsetTop + GetLineCenterY(AIndex), 0, FTitleText[AIndex],
                      TPosition::pCenterXY);
    return;
  }
  // Each row centred on its own, the rows one below the other where the line stands.
  int top = FOffsetTop + GetLineCenterY(AIndex) - FTitleTextLineHeight[AIndex] / 2;
  for (const TRow& row : rows) {
    DrawFormattedText(*FCanvas, FOffsetLeft + FWidth / 2, top + row.Height / 2, 0, row.Text, TPosition::pCenterXY);
    top += row.Height;
  }
}

void TTitleDrawer::DrawPlasticPointsLegend() {
  TCanvas& canvas = *FCanvas;
  SetBold(canvas, false);
  // Everything below is laid out in the height of plain text. With h = 12 symbols are 8 wide and
  // the rows start 32, 48 and 64 below the frame's top.
  const int h = canvas.TextHeight("XXXXgg");
  const int w = canvas.TextWidth(PlasticPointText(kDirectionBothText));
  const int x0 = FOffsetLeft + FWidth / 2;
  const int s = 2 * h / 3;
  SetBold(canvas, true);
  canvas.SetBrushStyle(TBrushStyle::bsClear);
  DrawLine(0);
  SetBold(canvas, false);
  const std::array<int, 3> rows{FOffsetTop + 8 * h / 3, FOffsetTop + 4 * h, FOffsetTop + 16 * h / 3};
  // Leaves room for a text of width w. With h = 12 the symbol starts at x0 - w - 24, its text at
  // x0 - w - 11 and ends at x0 - 11, clear of the right column at x0 + 12.
  const int columnA = x0 - w - 2 * h;
  const int columnB = x0 + h;
  auto entry = [&](TLegendShape AShape, TColor AColor, const std::string& AText, int AColumn, int ARow) {
    DrawLegendEntry(AShape, AColor, AText, AColumn, rows[ARow], AColumn + s, rows[ARow] + s);
  };
  // Each place in the left column serves two meanings, and the first one wins when both are
  // switched on.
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
  // Yellow gives 255 + 255 + 0 = 510, above kLightColorSum, and gets a black outline; pure red
  // gives 255 and is outlined in its own colour.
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
  // The clip stays on the canvas until cleared, and would otherwise cut off the next entry's
  // symbol.
  canvas.SetClipRect({ARight + 5, ATop - 5, ARight + 5 + textWidth, ABottom + 5});
  // Centred on the symbol: with the symbol from 32 to 40 and text 12 high, it starts at (72 - 12)
  // / 2 = 30.
  canvas.TextOut(ARight + 5, (ATop + ABottom - canvas.TextHeight(AText)) / 2, AText);
  canvas.ClearClipRect();
}

}  // namespace qvx
