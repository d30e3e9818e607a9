// A tree canvas over a QPainter: the pen, brush and font settings are kept here
// and applied to the painter as each shape or text is drawn. Texts are drawn
// plain (formatting marks as they stand); images come from a lookup the view
// gives, greyed when not enabled; the check-box images of list "VT_XP" (tiles
// 9, 12, 13, 16, 17, 20: unchecked, checked and mixed, each normal and
// disabled) are the style's own, drawn once. Widths and laid-out texts are
// kept per font and text (the cells of a tree repeat their texts), so that a
// text is shaped once.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QImage>

#include <functional>
#include <optional>
#include <string>

#include "ui/explorer/TreeCanvas.h"

class QPainter;

namespace qvx {

class TQtTreeCanvas : public ITreeCanvas {
public:
  // The picture of an image list's entry; a null image for none.
  using TImageLookup = std::function<QImage(const TTreeImageList&, int)>;

  explicit TQtTreeCanvas(QPainter& APainter, TImageLookup AImages = {});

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
  int GetFontSize() const override { return FFontSize; }
  void SetFontSize(int AValue) override {
    if (FFontSize != AValue) FFontValid = false;
    FFontSize = AValue;
  }
  TFontStyles GetFontStyle() const override { return FFontStyle; }
  void SetFontStyle(TFontStyles AValue) override {
    if (!(FFontStyle == AValue)) FFontValid = false;
    FFontStyle = AValue;
  }
  std::string GetFontName() const override { return FFontName; }
  void SetFontName(const std::string& AValue) override {
    if (FFontName != AValue) FFontValid = false;
    FFontName = AValue;
  }

  int TextWidth(const std::string& AText) override;
  int TextHeight(const std::string& AText) override;
  void Rectangle(const TRect& ARect) override;
  // Without APlain the text markup is drawn ("γ_unsat#" with its subscript) and measured as drawn.
  int FormattedTextWidth(const std::string& AText, bool APlain) override;
  int FormattedTextHeight(const std::string& AText, bool APlain) override;
  void DrawFormattedText(int X, int Y, const std::string& AText, bool APlain) override;
  void DrawImage(const TTreeImageList& AImages, int AIndex, int X, int Y, bool AEnabled) override;
  int FontPixelsPerInch() override;
  void FillRect(const TRect& ARect) override;
  void Line(int X1, int Y1, int X2, int Y2) override;
  void DrawWrappedText(const TRect& ARect, const std::string& AText) override;

  const QFont& Font() const;

private:
  template <class F>
  auto WithMarkupCanvas(F AUse);
  const QFontMetrics& Metrics() const;

  QPainter& FPainter;
  TImageLookup FImages;
  TColor FPenColor = 0;
  int FPenWidth = 1;
  TPenStyle FPenStyle = TPenStyle::psSolid;
  TPenMode FPenMode = TPenMode::pmCopy;
  TColor FBrushColor = 0xFFFFFF;
  TBrushStyle FBrushStyle = TBrushStyle::bsSolid;
  TColor FFontColor = 0;
  int FFontSize = 8;
  TFontStyles FFontStyle;
  std::string FFontName = "DejaVu Sans";
  // The font of the settings above and its metrics, made again after a change.
  mutable bool FFontValid = false;
  mutable QFont FFont;
  mutable std::optional<QFontMetrics> FMetrics;
  mutable std::string FFontKey;  // the font's name, size and style, keying the shared text caches
};

// The style's 13 x 13 check-box image of a "VT_XP" tile; a null image for another tile.
QImage QtCheckImage(int ATile);

// A colour 0x00BBGGRR as Qt's.
QColor QtColorOf(TColor AColor);

}  // namespace qvx
