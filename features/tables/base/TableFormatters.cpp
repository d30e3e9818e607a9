/*
 * Gives table columns their default look and paints or measures one cell on a canvas. A formatter
 * supplies fonts, colours, borders and number format; the caller hands these to the TTableGraphics
 * constructor, which settles the final font height and text colour before anything is drawn.
 * FillRect has to come before the text, the focus frame and the sort arrow, since its fill would
 * cover them. With drawing switched off TextRect still measures, so one object can gather the
 * greatest width over many texts.
 */
#include "features/tables/base/TableFormatters.h"

#include <cstdlib>

#include "core/SystemColors.h"
#include "visualization/core/Canvas.h"
#include "visualization/core/StringDrawingUtil.h"

namespace qvx {

namespace table_formatters {
TTableFont DefaultFont(int APointSize) {
  TTableFont font;
  font.Name = "Tahoma";
  font.Height = FontHeightOfSize(APointSize);
  font.Color = clWindowText;
  return font;
}
}  // namespace table_formatters

// --- Formatters ------------------------------------------------------------------

TDefaultColumnFormatter::TDefaultColumnFormatter(TObject* AOwner)
    : TColumnFormatter(AOwner),
      FFont(table_formatters::DefaultFont(9)),
      FHeaderFont(table_formatters::DefaultFont(10)) {}

TCellBorders TDefaultColumnFormatter::GetCellBorders() const {
  return MakeCellBorders(TCellBorderStyle::cbsNone, TCellBorderStyle::cbsLight, TCellBorderStyle::cbsNone,
                         TCellBorderStyle::cbsLight);
}

TColor TDefaultColumnFormatter::GetColor() const { return clWindow; }

TCellBorders TDefaultColumnFormatter::GetHeaderCellBorders() const {
  return MakeCellBorders(TCellBorderStyle::cbsNone, TCellBorderStyle::cbsFull, TCellBorderStyle::cbsNone,
                         TCellBorderStyle::cbsFull);
}

TColor TDefaultColumnFormatter::GetHeaderColor() const { return clBtnFace; }

int TDefaultColumnFormatter::GetDoubleExpFactor() const {
  return FDoubleFormat == TDoubleFormat::dfDecimal ? FDoubleExpFactor : 0;
}

// Reads the source through its getters, so a source in scientific notation passes on a factor of 0
// and its stored one is not copied. Borders and colours belong to the class and stay as they are.
void TDefaultColumnFormatter::Assign(const TColumnFormatter& ASource) {
  FFont = ASource.GetFont();
  FHeaderFont = ASource.GetHeaderFont();
  FDoubleDigits = ASource.GetDoubleDigits();
  FDoubleExpFactor = ASource.GetDoubleExpFactor();
  FDoubleFormat = ASource.GetDoubleFormat();
  FHeaderJustify = ASource.GetHeaderJustify();
  FJustify = ASource.GetJustify();
}

TCellBorders TFixedColumnFormatter::GetCellBorders() const {
  return MakeCellBorders(TCellBorderStyle::cbsNone, TCellBorderStyle::cbsFull, TCellBorderStyle::cbsNone,
                         TCellBorderStyle::cbsFull);
}

TColor TFixedColumnFormatter::GetColor() const { return clBtnFace; }
TColor TFixedColumnFormatter::GetHeaderColor() const { return clBtnFace; }

// --- Colours ---------------------------------------------------------------------

int ColorLuminance(TColor AColor) {
  const TColor rgb = ColorToRGB(AColor);
  // Red sits in the lowest byte and blue in the third. The weights add up to 1000, so the result
  // stays within 0 to 255: pure red 0x0000FF gives 299 * 255 / 1000 = 76.
  const int red = rgb & 0xFF, green = (rgb >> 8) & 0xFF, blue = (rgb >> 16) & 0xFF;
  return (299 * red + 587 * green + 114 * blue) / 1000;
}

TColor ScaleColor(TColor AColor, double AFactor) {
  const TColor rgb = ColorToRGB(AColor);
  // Green and blue are scaled in place, without being shifted down, and the mask drops the
  // fraction that would spill into the byte below. 0xC0C0C0 at 0.5 gives 0x60, 0x6000 and
  // 0x600000, together 0x606060. A factor from 0 to 1 keeps each part within its mask.
  const int red = RoundPixel((rgb & 0xFF) * AFactor) & 0xFF;
  const int green = RoundPixel((rgb & 0xFF00) * AFactor) & 0xFF00;
  const int blue = RoundPixel((rgb & 0xFF0000) * AFactor) & 0xFF0000;
  const TColor result = red + green + blue;
  if (result == rgb && AFactor != 1.0) return 0x444444;
  return result;
}

// --- TTableGraphics --------------------------------------------------------------

TTableGraphics::TTableGraphics(TCanvas& ACanvas, const TRect& ARect, bool AIsPrinter, double AViewFactor,
                               TColor ABackgroundColor, TColor ABackgroundColorBottom, TColor ATextColor,
                               const TTableFont& AFont, double AFontSizeMultiplication, TJustify AJustify,
                               const TCellBorders& ACellBorders)
    : FCanvas(ACanvas),
      FBackgroundColorTop(ABackgroundColor),
      FBackgroundColorBottom(ABackgroundColorBottom),
      FFont(AFont),
      FJustify(AJustify),
      FRect(ARect),
      FCellBorders(ACellBorders),
      FIsPrinter(AIsPrinter),
      FFontSizeMultiplication(AFontSizeMultiplication * AViewFactor),
      FViewFactor(AViewFactor) {
  FFont.Color = ATextColor;
  // The multiplier already holds the view factor, and its getter returns that product. A height of
  // -12 with 1.0 and 1.5 becomes -18.
  FFont.Height = RoundPixel(AFont.Height * FFontSizeMultiplication);
  if (FIsPrinter) {
    FFont.Color = clTableBlack;
    FBackgroundColorTop = clTableWhite;
  }
  // Must follow the printer override, since it compares the final text and background; black on
  // white differs by 255 and passes unchanged.
  AdjustFontColor();
}

void TTableGraphics::AdjustFontColor() {
  // The replacement is the inverse of the background, not of the text. Black on 0x404040 differs
  // by 64, so the text becomes 0xBFBFBF with luminance 191, which is 127 away.
  if (std::abs(ColorLuminance(FFont.Color) - ColorLuminance(FBackgroundColorTop)) < 120)
    FFont.Color = ColorToRGB(FBackgroundColorTop) ^ 0xFFFFFF;
}

void TTableGraphics::FillRect() {
  if (!FDoDraw) return;
  if (!FIsPrinter) {
    FCanvas.SetBrushStyle(TBrushStyle::bsSolid);
    FCanvas.SetBrushColor(FBackgroundColorTop);
    FCanvas.FillRect(FRect);
  }
  FCanvas.SetPenWidth(1);
  FCanvas.SetPenStyle(TPenStyle::psSolid);
  const auto line = [this](TCellBorder ASide, int X1, int Y1, int X2, int Y2) {
    const TCellBorderStyle style = FCellBorders[ASide];
    if (style == TCellBorderStyle::cbsNone) return;
    FCanvas.SetPenColor(style == TCellBorderStyle::cbsLight ? clTableSilver : clTableBlack);
    FCanvas.Line(X1, Y1, X2, Y2);
  };
  const TRect& r = FRect;
  line(TCellBorder::cbLeft, r.Left, r.Top, r.Left, r.Bottom);
  // Right and Bottom lie just outside the cell, so the far lines are drawn one pixel inside: for
  // Left 0 and Right 50 the right line is at x = 49.
  line(TCellBorder::cbRight, r.Right - 1, r.Top, r.Right - 1, r.Bottom);
  line(TCellBorder::cbTop, r.Left + 1, r.Top, r.Right - 1, r.Top);
  line(TCellBorder::cbBottom, r.Left + 1, r.Bottom - 1, r.Right - 1, r.Bottom - 1);
}

void TTableGraphics::FrameRect() {
  if (!FDoDraw) return;
  FCanvas.SetPenColor(FFont.Color);
  FCanvas.SetPenWidth(1);
  FCanvas.SetPenStyle(TPenStyle::psSolid);
  FCanvas.SetBrushStyle(TBrushStyle::bsClear);
  const auto drawn = [this](TCellBorder ASide) { return FCellBorders[ASide] != TCellBorderStyle::cbsNone ? 1 : 0; };
  FCanvas.Rectangle({FRect.Left + drawn(TCellBorder::cbLeft), FRect.Top + drawn(TCellBorder::cbTop),
                     FRect.Right - drawn(TCellBorder::cbRight), FRect.Bottom - drawn(TCellBorder::cbBottom)});
}

void TTableGraphics::TextRect(const std::string& AText) {
  FCanvas.SetFontName(FFont.Name);
  FCanvas.SetFontHeight(FFont.Height);
  FCanvas.SetFontStyle(FFont.Style);
  FCanvas.SetFontColor(FFont.Color);
  FCanvas.SetBrushStyle(TBrushStyle::bsClear);
  // The font must be set first, because the measured size depends on it.
  const int w = FormattedTextWidth(FCanvas, 0, AText);
  const int h = FormattedTextHeight(FCanvas, 0, AText);
  FMaxTextWidth = std::max(FMaxTextWidth, w);
  if (!FDoDraw) return;
  FCanvas.SetClipRect(FRect);
  // Centred unless the justification names a side; top and bottom alone stay centred across. In a
  // cell from 0 to 100 a text 40 wide starts at 30, at 1 when left and at 57 when right.
  int x = FRect.Left + (FRect.Right - FRect.Left - w) / 2;
  switch (FJustify) {
    case TJustify::jfTopLeft:
    case TJustify::jfLeft:
    case TJustify::jfBottomLeft: x = FRect.Left + 1; break;
    case TJustify::jfTopRight:
    case TJustify::jfRight:
    case TJustify::jfBottomRight: x = FRect.Right - w - 3; break;
    default: break;
  }
  int y = FRect.Top + (FRect.Bottom - FRect.Top - h) / 2;
  switch (FJustify) {
    case TJustify::jfTopLeft:
    case TJustify::jfTop:
    case TJustify::jfTopRight: y = FRect.Top; break;
    case TJustify::jfBottomLeft:
    case TJustify::jfBottom:
    case TJustify::jfBottomRight: y = FRect.Bottom - h; break;
    default: break;
  }
  DrawFormattedText(FCanvas, x, y, 0, AText, TPosition::pLeft);
  FCanvas.ClearClipRect();
}

TRect TTableGraphics::GetSortArrowRect() const {
  const double v = FViewFactor;
  TRect r;
  // At view factor 1 a cell ending at 100 with its top at 0 gets a box from 84 to 94 across and 4
  // to 14 down.
  r.Left = RoundPixel(FRect.Right - 16 * v);
  r.Right = RoundPixel(r.Left + 10 * v);
  r.Top = RoundPixel(FRect.Top + 4 * v);
  r.Bottom = RoundPixel(r.Top + 10 * v);
  return r;
}

void TTableGraphics::DrawSortArrow(bool AAscending, int ASortIndex) {
  if (FIsPrinter || !FDoDraw) return;
  FCanvas.SetClipRect(FRect);
  FCanvas.SetBrushStyle(TBrushStyle::bsSolid);
  FCanvas.SetPenStyle(TPenStyle::psSolid);
  FCanvas.SetPenWidth(1);
  if (ASortIndex == 0) {
    FCanvas.SetBrushColor(clTableSilver);
    FCanvas.SetPenColor(clTableRed);
  } else if (ASortIndex > 0) {
    FCanvas.SetBrushColor(FBackgroundColorTop);
    FCanvas.SetPenColor(ScaleColor(FBackgroundColorTop, 0.5));
  } else {
    const TColor color = ScaleColor(FBackgroundColorTop, 0.8);
    FCanvas.SetBrushColor(color);
    FCanvas.SetPenColor(color);
  }
  const TRect r = GetSortArrowRect();
  const int middle = (r.Left + r.Right) / 2;
  if (AAscending) {
    const TPoint corners[3] = {{r.Left, r.Bottom}, {middle, r.Top}, {r.Right, r.Bottom}};
    FCanvas.Polygon(corners);
  } else {
    const TPoint corners[3] = {{r.Left, r.Top}, {middle, r.Bottom}, {r.Right, r.Top}};
    FCanvas.Polygon(corners);
  }
  FCanvas.ClearClipRect();
}

}  // namespace qvx
