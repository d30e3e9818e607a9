// The formatters and user interfaces almost every column uses (data columns and
// fixed row-header columns), and the drawing of one table cell on any canvas:
// screen, printer and tests share TTableGraphics.
//
//   TTableGraphics cell(canvas, rect, false, 1.0, formatter.GetColor(), formatter.GetColor(),
//                       formatter.GetFont().Color, formatter.GetFont(), 1.0, formatter.GetJustify(),
//                       formatter.GetCellBorders());
//   cell.FillRect();
//   cell.TextRect(text);
#pragma once

#include <string>

#include "core/ClassesTypes.h"
#include "features/tables/base/TableColumn.h"

namespace qvx {

class TCanvas;

inline constexpr TColor clTableBlack = 0x000000;
inline constexpr TColor clTableWhite = 0xFFFFFF;
inline constexpr TColor clTableSilver = 0xC0C0C0;
inline constexpr TColor clTableRed = 0x0000FF;

// Data cells: Tahoma 9 and header Tahoma 10 in the window-text colour, three
// decimals, no exponent factor, fixed notation, centred; light right and bottom
// borders on the window colour, full ones on the button-face header.
class TDefaultColumnFormatter : public TColumnFormatter {
public:
  explicit TDefaultColumnFormatter(TObject* AOwner);
  std::string ClassName() const override { return "TDefaultColumnFormatter"; }

  TCellBorders GetCellBorders() const override;
  TColor GetColor() const override;
  const TTableFont& GetFont() const override { return FFont; }
  TJustify GetJustify() const override { return FJustify; }
  TCellBorders GetHeaderCellBorders() const override;
  TColor GetHeaderColor() const override;
  const TTableFont& GetHeaderFont() const override { return FHeaderFont; }
  TJustify GetHeaderJustify() const override { return FHeaderJustify; }
  int GetDoubleDigits() const override { return FDoubleDigits; }
  // The stored factor in fixed notation; 0 in scientific notation (such numbers
  // are never scaled and their header shows no factor).
  int GetDoubleExpFactor() const override;
  TDoubleFormat GetDoubleFormat() const override { return FDoubleFormat; }
  TColor GetSortColorHigh() const override { return GetColor(); }
  TColor GetSortColorLow() const override { return GetColor(); }
  void SetDoubleDigits(int AValue) override { FDoubleDigits = AValue; }
  void SetDoubleExpFactor(int AValue) override { FDoubleExpFactor = AValue; }
  void SetDoubleFormat(TDoubleFormat AValue) override { FDoubleFormat = AValue; }
  void SetHeaderJustify(TJustify AValue) override { FHeaderJustify = AValue; }
  void SetJustify(TJustify AValue) override { FJustify = AValue; }

  TTableFont& Font() { return FFont; }
  TTableFont& HeaderFont() { return FHeaderFont; }
  // Both fonts and the source's digits, factor (as its getter reports it),
  // format and justifications.
  virtual void Assign(const TColumnFormatter& ASource);

private:
  TTableFont FFont;
  TTableFont FHeaderFont;
  int FDoubleDigits = 3;
  int FDoubleExpFactor = 0;
  TDoubleFormat FDoubleFormat = TDoubleFormat::dfDecimal;
  TJustify FHeaderJustify = TJustify::jfCenter;
  TJustify FJustify = TJustify::jfCenter;
};

// Row-header columns: full right and bottom borders, button-face cells and header.
class TFixedColumnFormatter : public TDefaultColumnFormatter {
public:
  using TDefaultColumnFormatter::TDefaultColumnFormatter;
  std::string ClassName() const override { return "TFixedColumnFormatter"; }
  TCellBorders GetCellBorders() const override;
  TColor GetColor() const override;
  TColor GetHeaderColor() const override;
};

class TDefaultColumnUserInterface : public TColumnUserInterface {
public:
  using TColumnUserInterface::TColumnUserInterface;
  std::string ClassName() const override { return "TDefaultColumnUserInterface"; }
  bool GetIsVisible() const override { return true; }
  bool GetIsEditable() const override { return false; }
  bool GetIsFixed() const override { return false; }
  bool GetIsAlwaysSorted() const override { return false; }
};

class TFixedColumnUserInterface : public TDefaultColumnUserInterface {
public:
  using TDefaultColumnUserInterface::TDefaultColumnUserInterface;
  std::string ClassName() const override { return "TFixedColumnUserInterface"; }
  bool GetIsFixed() const override { return true; }
};

// (299 red + 587 green + 114 blue) div 1000 of the colour, a system colour resolved first.
int ColorLuminance(TColor AColor);
// Each of red, green and blue scaled by the factor; $444444 where scaling
// changes nothing although the factor is not 1 (black).
TColor ScaleColor(TColor AColor, double AFactor);

// One cell painted or measured: background, borders, focus frame, sort arrow and
// formatted text. Lives for the painting of one cell.
class TTableGraphics {
public:
  // The font's height is scaled by AFontSizeMultiplication × AViewFactor. On a
  // printer the text is black on white; a text colour too close to the
  // background's luminance (less than 120 apart) becomes its inverse.
  TTableGraphics(TCanvas& ACanvas, const TRect& ARect, bool AIsPrinter, double AViewFactor, TColor ABackgroundColor,
                 TColor ABackgroundColorBottom, TColor ATextColor, const TTableFont& AFont,
                 double AFontSizeMultiplication, TJustify AJustify, const TCellBorders& ACellBorders);

  // The background (not on a printer) and the borders.
  void FillRect();
  // A one-pixel frame in the text colour inside the drawn borders (the focused cell).
  void FrameRect();
  // Measures the text into MaxTextWidth and, when DoDraw, draws it clipped to the cell.
  void TextRect(const std::string& AText);
  TRect GetSortArrowRect() const;
  // ASortIndex: 0 for the primary key, positive for a secondary one, negative
  // for a column that is no sort key. Nothing on a printer.
  void DrawSortArrow(bool AAscending, int ASortIndex);

  bool DoDraw() const { return FDoDraw; }
  void SetDoDraw(bool AValue) { FDoDraw = AValue; }
  const TRect& Rect() const { return FRect; }
  void SetRect(const TRect& AValue) { FRect = AValue; }
  int MaxTextWidth() const { return FMaxTextWidth; }
  const TTableFont& Font() const { return FFont; }
  TColor BackgroundColorTop() const { return FBackgroundColorTop; }
  TColor BackgroundColorBottom() const { return FBackgroundColorBottom; }
  TJustify Justify() const { return FJustify; }
  const TCellBorders& CellBorders() const { return FCellBorders; }
  bool IsPrinter() const { return FIsPrinter; }
  double FontSizeMultiplication() const { return FFontSizeMultiplication; }
  double ViewFactor() const { return FViewFactor; }

private:
  void AdjustFontColor();

  TCanvas& FCanvas;
  bool FDoDraw = true;
  TColor FBackgroundColorTop = 0;
  TColor FBackgroundColorBottom = 0;
  TTableFont FFont;
  TJustify FJustify = TJustify::jfCenter;
  TRect FRect;
  int FMaxTextWidth = 0;
  TCellBorders FCellBorders;
  bool FIsPrinter = false;
  double FFontSizeMultiplication = 1.0;
  double FViewFactor = 1.0;
};

}  // namespace qvx
