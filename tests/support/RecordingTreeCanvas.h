// A tree canvas that draws nothing and records the texts, images and
// rectangles the model tree's renderer puts on it, each with the font colour
// and style (or brush and pen) in force, and measures text with fixed metrics:
// every character, plain or formatted, is CharWidth pixels wide and a text is
// TextHeight pixels high.
//
//   test::TRecordingTreeCanvas canvas;
//   renderer->DrawNode({&canvas, node, 0, {0, 0, 200, 18}});
//   canvas.TextsDrawn()   // {"Thickness: ", "0.5 m"}
#pragma once

#include <string>
#include <vector>

#include "runtime/Utf.h"
#include "ui/explorer/TreeCanvas.h"

namespace qvx::test {

class TRecordingTreeCanvas : public ITreeCanvas {
public:
  struct TText {
    TPoint At;
    std::string Text;
    bool Plain = false;
    TColor FontColor = 0;
    TFontStyles FontStyle;
  };
  struct TImage {
    std::string List;
    int Index = -1;
    TPoint At;
  };
  struct TBox {
    TRect Rect;
    TColor BrushColor = 0;
    TColor PenColor = 0;
    bool Framed = true;  // drawn with a pen (not a clear one)
  };

  std::vector<TText> Texts;
  std::vector<TImage> Images;
  std::vector<TBox> Rectangles;
  int CharWidth = 7;
  int Height = 15;

  // The texts drawn, empty ones left out.
  std::vector<std::string> TextsDrawn() const {
    std::vector<std::string> out;
    for (const TText& text : Texts)
      if (!text.Text.empty()) out.push_back(text.Text);
    return out;
  }
  // The last non-empty text drawn; an empty record when none was.
  TText LastText() const {
    for (auto it = Texts.rbegin(); it != Texts.rend(); ++it)
      if (!it->Text.empty()) return *it;
    return {};
  }
  void Clear() {
    Texts.clear();
    Images.clear();
    Rectangles.clear();
  }

  TColor GetPenColor() const override { return FPenColor; }
  void SetPenColor(TColor v) override { FPenColor = v; }
  int GetPenWidth() const override { return 1; }
  void SetPenWidth(int) override {}
  TPenStyle GetPenStyle() const override { return FPenStyle; }
  void SetPenStyle(TPenStyle v) override { FPenStyle = v; }
  TPenMode GetPenMode() const override { return TPenMode::pmCopy; }
  void SetPenMode(TPenMode) override {}
  TColor GetBrushColor() const override { return FBrushColor; }
  void SetBrushColor(TColor v) override { FBrushColor = v; }
  TBrushStyle GetBrushStyle() const override { return FBrushStyle; }
  void SetBrushStyle(TBrushStyle v) override { FBrushStyle = v; }
  TColor GetFontColor() const override { return FFontColor; }
  void SetFontColor(TColor v) override { FFontColor = v; }
  int GetFontSize() const override { return FFontSize; }
  void SetFontSize(int v) override { FFontSize = v; }
  TFontStyles GetFontStyle() const override { return FFontStyle; }
  void SetFontStyle(TFontStyles v) override { FFontStyle = v; }
  std::string GetFontName() const override { return FFontName; }
  void SetFontName(const std::string& v) override { FFontName = v; }

  int TextWidth(const std::string& AText) override { return CharWidth * chars(AText); }
  int TextHeight(const std::string&) override { return Height; }
  void Rectangle(const TRect& ARect) override {
    Rectangles.push_back({ARect, FBrushColor, FPenColor, FPenStyle != TPenStyle::psClear});
  }
  int FormattedTextWidth(const std::string& AText, bool) override { return CharWidth * chars(AText); }
  int FormattedTextHeight(const std::string&, bool) override { return Height; }
  void DrawFormattedText(int X, int Y, const std::string& AText, bool APlain) override {
    Texts.push_back({{X, Y}, AText, APlain, FFontColor, FFontStyle});
  }
  void DrawImage(const TTreeImageList& AImages, int AIndex, int X, int Y, bool) override {
    Images.push_back({AImages.Name, AIndex, {X, Y}});
  }

private:
  static int chars(const std::string& AText) {
    int count = 0;
    for (std::size_t pos = 0; pos < AText.size(); ++count) DecodeUtf8At(AText, pos);
    return count;
  }

  TColor FPenColor = 0;
  TPenStyle FPenStyle = TPenStyle::psSolid;
  TColor FBrushColor = 0xFFFFFF;
  TBrushStyle FBrushStyle = TBrushStyle::bsSolid;
  TColor FFontColor = 0;
  int FFontSize = 10;
  TFontStyles FFontStyle;
  std::string FFontName = "Sans";
};

}  // namespace qvx::test
