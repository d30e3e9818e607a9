/*
 * Checks that a canvas's pen, brush and font settings come back after drawing code has changed
 * them. An in-memory canvas stands in for a real one: it keeps each value in a public field and
 * logs the setter calls. The tests change the fields directly, so the log holds just what the
 * restorer did, and they then compare both the log and the values.
 */
#include "core/CanvasRestorer.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace qvx;

namespace canvas_restorer_test {

// A canvas that keeps its values and logs every setter call.
class FakeCanvas : public ICanvas {
public:
  std::vector<std::string> calls;
  // Makes SetBrushColor throw, as a canvas that breaks halfway through a restore would.
  bool failOnBrush = false;

  TColor penColor = 0x0000FF;
  int penWidth = 1;
  TPenStyle penStyle = TPenStyle::psSolid;
  TPenMode penMode = TPenMode::pmCopy;
  TColor brushColor = 0xFFFFFF;
  TBrushStyle brushStyle = TBrushStyle::bsSolid;
  TColor fontColor = 0;
  int fontSize = 8;
  TFontStyles fontStyle;
  std::string fontName = "DejaVu Sans";

  TColor GetPenColor() const override { return penColor; }
  void SetPenColor(TColor v) override { log("PenColor"), penColor = v; }
  int GetPenWidth() const override { return penWidth; }
  void SetPenWidth(int v) override { log("PenWidth"), penWidth = v; }
  TPenStyle GetPenStyle() const override { return penStyle; }
  void SetPenStyle(TPenStyle v) override { log("PenStyle"), penStyle = v; }
  TPenMode GetPenMode() const override { return penMode; }
  void SetPenMode(TPenMode v) override { log("PenMode"), penMode = v; }
  TColor GetBrushColor() const override { return brushColor; }
  void SetBrushColor(TColor v) override {
    // Logged before the throw and stored after it: the failed call is the last log entry, and the
    // old colour stays.
    log("BrushColor");
    if (failOnBrush) throw std::runtime_error("device lost");
    brushColor = v;
  }
  TBrushStyle GetBrushStyle() const override { return brushStyle; }
  void SetBrushStyle(TBrushStyle v) override { log("BrushStyle"), brushStyle = v; }
  TColor GetFontColor() const override { return fontColor; }
  void SetFontColor(TColor v) override { log("FontColor"), fontColor = v; }
  int GetFontSize() const override { return fontSize; }
  void SetFontSize(int v) override { log("FontSize"), fontSize = v; }
  TFontStyles GetFontStyle() const override { return fontStyle; }
  void SetFontStyle(TFontStyles v) override { log("FontStyle"), fontStyle = v; }
  std::string GetFontName() const override { return fontName; }
  void SetFontName(const std::string& v) override { log("FontName"), fontName = v; }

  // Writes the fields rather than calling the setters, so that the log stays free for the
  // restorer. Each of the ten values differs from its default, so a setting that is not put back
  // shows up.
  void Scribble() {
    penColor = 1, penWidth = 5, penStyle = TPenStyle::psDot, penMode = TPenMode::pmXor;
    brushColor = 2, brushStyle = TBrushStyle::bsClear, fontColor = 3, fontSize = 20;
    fontStyle = {TFontStyle::fsBold, TFontStyle::fsStrikeOut}, fontName = "Courier";
  }

private:
  void log(const char* what) { calls.push_back(what); }
};

}  // namespace canvas_restorer_test

using canvas_restorer_test::FakeCanvas;

TEST(CanvasRestorer, PutsEveryValueBackInTheFixedOrder) {
  FakeCanvas canvas;
  // A non-empty style, so that a restorer which merely cleared the set would fail.
  canvas.fontStyle = {TFontStyle::fsItalic};
  const FakeCanvas before = canvas;
  {
    // The inner block ends the restorer's life before the checks below; its destructor does the
    // restoring.
    TCanvasRestorerObject restorer(canvas);
    canvas.Scribble();
  }
  // Comparing the whole log also proves that saving calls no setter and that no setter runs twice.
  EXPECT_EQ(canvas.calls, (std::vector<std::string>{"PenColor", "PenWidth", "PenStyle", "PenMode", "BrushColor",
                                                    "BrushStyle", "FontColor", "FontSize", "FontStyle", "FontName"}));
  EXPECT_EQ(canvas.penColor, before.penColor);
  EXPECT_EQ(canvas.penWidth, before.penWidth);
  EXPECT_EQ(canvas.penStyle, before.penStyle);
  EXPECT_EQ(canvas.penMode, before.penMode);
  EXPECT_EQ(canvas.brushColor, before.brushColor);
  EXPECT_EQ(canvas.brushStyle, before.brushStyle);
  EXPECT_EQ(canvas.fontColor, before.fontColor);
  EXPECT_EQ(canvas.fontSize, before.fontSize);
  EXPECT_EQ(canvas.fontStyle, before.fontStyle);
  EXPECT_EQ(canvas.fontName, before.fontName);
}

TEST(CanvasRestorer, RestoringIsRepeatableAndNeedsASave) {
  FakeCanvas canvas;
  TCanvasRestorer restorer;
  restorer.Restore();  // nothing saved: nothing to do
  EXPECT_TRUE(canvas.calls.empty());
  restorer.Save(canvas);
  canvas.Scribble();
  restorer.Restore();
  canvas.Scribble();
  restorer.Restore();
  EXPECT_EQ(canvas.fontName, "DejaVu Sans");
  // Two restores of ten setters each; the early Restore without a save added none.
  EXPECT_EQ(canvas.calls.size(), 20u);
}

TEST(CanvasRestorer, AFailingCanvasDoesNotEscapeTheDestructor) {
  FakeCanvas canvas;
  // The restorer is destroyed inside the checked statement, with the brush already set to fail.
  EXPECT_NO_THROW({
    TCanvasRestorerObject restorer(canvas);
    canvas.Scribble();
    canvas.failOnBrush = true;
  });
  // The four pen setters ran before the brush colour, and nothing was tried after it.
  EXPECT_EQ(canvas.calls.back(), "BrushColor");
  EXPECT_EQ(canvas.penWidth, 1);  // what came before the failure is restored
}
