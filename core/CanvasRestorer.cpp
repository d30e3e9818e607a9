#include "core/CanvasRestorer.h"

namespace qvx {

void TCanvasRestorer::Save(ICanvas& canvas) {
  Canvas = &canvas;
  PenColor = canvas.GetPenColor();
  PenWidth = canvas.GetPenWidth();
  PenStyle = canvas.GetPenStyle();
  PenMode = canvas.GetPenMode();
  BrushColor = canvas.GetBrushColor();
  BrushStyle = canvas.GetBrushStyle();
  FontColor = canvas.GetFontColor();
  FontSize = canvas.GetFontSize();
  FontStyle = canvas.GetFontStyle();
  FontName = canvas.GetFontName();
}

void TCanvasRestorer::Restore() const {
  if (!Canvas) return;
  // Always in this order: pen, then brush, then font.
  Canvas->SetPenColor(PenColor);
  Canvas->SetPenWidth(PenWidth);
  Canvas->SetPenStyle(PenStyle);
  Canvas->SetPenMode(PenMode);
  Canvas->SetBrushColor(BrushColor);
  Canvas->SetBrushStyle(BrushStyle);
  Canvas->SetFontColor(FontColor);
  Canvas->SetFontSize(FontSize);
  Canvas->SetFontStyle(FontStyle);
  Canvas->SetFontName(FontName);
}

TCanvasRestorerObject::~TCanvasRestorerObject() {
  try {
    FRestorer.Restore();
  } catch (...) {
    // A destructor must not raise; the canvas keeps whatever was set so far.
  }
}

}  // namespace qvx
