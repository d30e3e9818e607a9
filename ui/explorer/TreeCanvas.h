// What the model tree draws on: core's pen, brush and font state, plain and
// formatted texts (the markup of the program's text drawing, or plain), the
// rectangles of colour swatches, and icons by index from an image list. The
// widgets implement it over their painter; tests record the calls.
#pragma once

#include <string>

#include "core/CanvasRestorer.h"
#include "core/ClassesTypes.h"

namespace qvx {

// An image list the widgets hold the pictures of, known here by its name and
// the size of its images (the eyes of the visibility icons, the check images).
struct TTreeImageList {
  std::string Name;
  int Width = 16;
  int Height = 16;
};

class ITreeCanvas : public ICanvas {
public:
  virtual int TextWidth(const std::string& AText) = 0;
  virtual int TextHeight(const std::string& AText) = 0;
  // Fills with the brush (unless clear) and outlines with the pen; right and bottom excluded.
  virtual void Rectangle(const TRect& ARect) = 0;
  // The extent of a text with formatting marks (or, with APlain, of the text as it stands), at angle 0.
  virtual int FormattedTextWidth(const std::string& AText, bool APlain) = 0;
  virtual int FormattedTextHeight(const std::string& AText, bool APlain) = 0;
  // Draws the text with its left top at (X, Y).
  virtual void DrawFormattedText(int X, int Y, const std::string& AText, bool APlain) = 0;
  // Draws image AIndex of the list with its left top at (X, Y), greyed when not enabled.
  virtual void DrawImage(const TTreeImageList& AImages, int AIndex, int X, int Y, bool AEnabled) = 0;
  // The pixels per inch of the font (96 at the usual screen scale).
  virtual int FontPixelsPerInch() { return 96; }
  // Fills with the brush, no outline; right and bottom excluded.
  virtual void FillRect(const TRect& ARect) {
    const TPenStyle pen = GetPenStyle();
    SetPenStyle(TPenStyle::psClear);
    Rectangle(ARect);
    SetPenStyle(pen);
  }
  // A line in the pen's colour from (X1, Y1) up to, not including, (X2, Y2).
  virtual void Line(int X1, int Y1, int X2, int Y2) {
    const TColor brush = GetBrushColor();
    const TBrushStyle style = GetBrushStyle();
    const TPenStyle pen = GetPenStyle();
    SetBrushColor(GetPenColor());
    SetBrushStyle(TBrushStyle::bsSolid);
    SetPenStyle(TPenStyle::psClear);
    Rectangle({X1, Y1, X2 > X1 ? X2 : X1 + 1, Y2 > Y1 ? Y2 : Y1 + 1});
    SetPenStyle(pen);
    SetBrushStyle(style);
    SetBrushColor(brush);
  }
  // The text broken into lines at word boundaries within the rectangle, the
  // last line that fits ending in an ellipsis when the text does not fit.
  virtual void DrawWrappedText(const TRect& ARect, const std::string& AText) {
    DrawFormattedText(ARect.Left, ARect.Top, AText, true);
  }
};

}  // namespace qvx
