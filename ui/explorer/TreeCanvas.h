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
};

}  // namespace qvx
