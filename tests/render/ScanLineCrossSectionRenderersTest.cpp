// The scan-line and cross-section renderers on Mesa's software renderer, read
// back pixel by pixel on a white window: the lines that draw nothing, the
// markers of minimum, maximum and crossings, the labels found as the text
// rasteriser draws them ("Min", "Max", letters in iso-line order, values),
// position labels boxed at their leaders and depth tested while the others are
// drawn over the model, the labels of 2D views and the depth state they leave,
// and the sections' letters, see-through areas and degenerate polygons.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/Translate.h"
#include "tests/support/PlotDataFixture.h"
#include "tests/support/RecordRendererFixture.h"
#include "visualization/core/OpenGLRenderSettings.h"
#include "visualization/core/PlotRecScanline.h"
#include "visualization/rendering/OpenGLRenderer2D.h"
#include "visualization/rendering/TextBitmaps.h"
#include "visualization/rendering/records/PlotRecScanlineRenderer.h"
#include "visualization/rendering/records/SymbolShapes.h"

namespace qvx {
namespace scan_line_cross_section_renderers_test {

using test::kScanLineHalf;

constexpr TColor kRed = 0x0000FF;
constexpr TColor kBlue = 0xFF0000;
constexpr double kFactor = 0.1;  // the symbol draw factor of the tests

struct TPixel {
  std::int32_t X;
  std::int32_t Y;
};

bool IsBlack(const std::uint8_t* P) { return P[0] < 48 && P[1] < 48 && P[2] < 48; }

// Where the label AText lies in the picture (top row first) as the renderers draw it in the hint font: a
// transparent label as exactly its glyph pixels in black, an opaque one as its whole box, but for at most
// AStray pixels drawn over it; the centre of the match nearest ANear, if any lies within ARadius pixels of it.
std::optional<TPixel> FindLabel(const std::vector<std::uint8_t>& APixels, std::int32_t ASize, const std::string& AText,
                                bool AOpaque, TPixel ANear, std::int32_t AStray = 0, std::int32_t ARadius = 24) {
  TTextBitmapStyle style;
  style.FontName = symbol_shapes::kHintFontName;
  style.FontSize = symbol_shapes::kHintFontSize;
  style.FontStyle = TFontStyles{TFontStyle::fsBold};
  style.TextColor = 0;
  style.BoxColor = 0xCDFAFF;
  style.Transparent = !AOpaque;
  const TTextBitmap bitmap = MakeTextBitmap(AText, style);
  const auto matches = [&](std::int32_t ALeft, std::int32_t ATop) {
    std::int32_t stray = 0;
    for (std::int32_t row = 0; row < bitmap.Height; ++row)
      for (std::int32_t column = 0; column < bitmap.Width; ++column) {
        // Bitmaps keep their bottom row first.
        const std::uint8_t* b = &bitmap.RGBA[((bitmap.Height - 1 - row) * bitmap.Width + column) * 4];
        const std::uint8_t* p = &APixels[((ATop + row) * ASize + ALeft + column) * 4];
        bool same = true;
        if (AOpaque) {
          for (int c = 0; c < 3; ++c) same = same && std::abs(int{b[c]} - int{p[c]}) <= 2;
        } else {
          same = (b[3] >= 16) == IsBlack(p);
        }
        if (!same && ++stray > AStray) return false;
      }
    return true;
  };
  std::optional<TPixel> best;
  std::int32_t bestDistance = ARadius + 1;
  for (std::int32_t top = 0; top + bitmap.Height <= ASize; ++top)
    for (std::int32_t left = 0; left + bitmap.Width <= ASize; ++left) {
      const TPixel centre{left + bitmap.Width / 2, top + bitmap.Height / 2};
      const std::int32_t distance = std::max(std::abs(centre.X - ANear.X), std::abs(centre.Y - ANear.Y));
      if (distance < bestDistance && matches(left, top)) {
        best = centre;
        bestDistance = distance;
      }
    }
  return best;
}

// Record renderers of a 96-pixel white window whose symbol draw factor is 0.1 (3D or 2D driving renderer).
template <class Renderer>
class AuxiliaryTestOf : public test::UnitSymbolRecordRendererTest<Renderer, 96> {
protected:
  using Base = test::UnitSymbolRecordRendererTest<Renderer, 96>;
  AuxiliaryTestOf() {
    this->FRenderer.RenderSettings()->SetSymbolSize(0.001);
    White();
  }
  void White() {
    this->Reset();
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  // The pixel of a point of the window's plane (identity matrices).
  static TPixel At(double AX, double AY) {
    return {static_cast<std::int32_t>(std::floor((AX + 1) / 2 * Base::kSize)),
            static_cast<std::int32_t>(std::floor((1 - AY) / 2 * Base::kSize))};
  }
  std::vector<std::uint8_t> Picture() {
    glFinish();
    return this->FGL.Pixels();
  }
  std::optional<TPixel> Label(const std::string& AText, bool AOpaque, TPixel ANear, std::int32_t AStray = 0) {
    return FindLabel(Picture(), Base::kSize, AText, AOpaque, ANear, AStray);
  }
  bool IsWhite(const std::vector<std::uint8_t>& APixels) const {
    for (std::size_t i = 0; i < APixels.size(); i += 4)
      if (APixels[i] != 255 || APixels[i + 1] != 255 || APixels[i + 2] != 255) return false;
    return true;
  }
  // Pixels in a column that are not white.
  int DrawnInColumn(std::int32_t AX) {
    const std::vector<std::uint8_t> pixels = Picture();
    int count = 0;
    for (std::int32_t y = 0; y < Base::kSize; ++y) {
      const std::uint8_t* p = &pixels[(y * Base::kSize + AX) * 4];
      count += p[0] != 255 || p[1] != 255 || p[2] != 255 ? 1 : 0;
    }
    return count;
  }
};

using ScanLine3DTest = AuxiliaryTestOf<TOpenGLRenderer>;
using ScanLine2DTest = AuxiliaryTestOf<TOpenGLRenderer2D>;
using CrossSectionTest = AuxiliaryTestOf<TOpenGLRenderer>;

TEST_F(ScanLine3DTest, OffLinesAndDistanceLinesWithoutCrossingsDrawNothing) {
  for (const TScanLineType type : {TScanLineType::sltOFF, TScanLineType::sltPosition}) {
    SCOPED_TRACE(Ord(type));
    White();
    TPlotRecScanline* line =
        test::AddScanLine(FData, type, type == TScanLineType::sltOFF ? std::vector{0.0} : std::vector<double>{});
    ASSERT_EQ(line->ScanList().Count(), 3);
    Make(line, 1).RenderNormal();
    Make(line, 5).RenderExport();
    EXPECT_TRUE(IsWhite(Picture()));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
  // An empty list (nothing collected yet) of a switched-on line draws nothing either.
  TPlotRecScanline* empty = FData.AddScanline(TPlotRecLayer::layerScanLine);
  empty->SetScanLineType(TScanLineType::sltMinMax);
  Make(empty, 1).RenderNormal();
  EXPECT_TRUE(IsWhite(Picture()));
}

TEST_F(ScanLine3DTest, TheExtremesOfAMinMaxLineGetLargeMarkersAUserLinesEndsNoneAndCrossingsSmallerOnes) {
  // A factor of 0.3, so that the markers stand out of their labels: radii of 0.3 and 0.21 units at 48 pixels
  // a unit, columns of about 29 and 20 pixels.
  FRenderer.RenderSettings()->SetSymbolSize(0.003);
  const std::int32_t minimum = At(-kScanLineHalf, 0).X, crossing = At(0.2, 0).X, middle = At(-0.2, 0).X;
  for (const TScanLineType type : {TScanLineType::sltMinMax, TScanLineType::sltUser}) {
    SCOPED_TRACE(Ord(type));
    White();
    TPlotRecScanline* line = test::AddScanLine(FData, type, {0.2});
    Make(line, 1).RenderNormal();
    EXPECT_LE(DrawnInColumn(middle), 2);  // the line alone
    EXPECT_NEAR(DrawnInColumn(crossing), 20, 2);
    if (type == TScanLineType::sltMinMax) EXPECT_NEAR(DrawnInColumn(minimum), 29, 2);
    else EXPECT_LE(DrawnInColumn(minimum), 2);
  }
}

TEST_F(ScanLine3DTest, ExtremesReadMinAndMaxAndCrossingsTheirIsoLinesLetterOrTheirValue) {
  TPlotRecScanline* extremes = test::AddScanLine(FData, TScanLineType::sltMinMax, {});
  Make(extremes, 1).RenderNormal();
  // Centred on their point, over the marker.
  const std::optional<TPixel> min = Label(TranslateText("Min"), false, At(-kScanLineHalf, 0));
  const std::optional<TPixel> max = Label(TranslateText("Max"), false, At(kScanLineHalf, 0));
  ASSERT_TRUE(min && max);
  EXPECT_NEAR(min->X, At(-kScanLineHalf, 0).X, 2);
  EXPECT_NEAR(max->Y, At(kScanLineHalf, 0).Y, 2);

  // Iso-lines 0, 1, 2 cross at 0.3, -0.3 and 0: A, B and C follow the iso-lines, not the places.
  White();
  Make(test::AddScanLine(FData, TScanLineType::sltUser, {0.3, -0.3, 0}), 1).RenderNormal();
  for (const auto& [letter, x] : std::vector<std::pair<std::string, double>>{{"A", 0.3}, {"B", -0.3}, {"C", 0}}) {
    const std::optional<TPixel> found = Label(letter, false, At(x, 0));
    ASSERT_TRUE(found) << letter;
    EXPECT_NEAR(found->X, At(x, 0).X, 2) << letter;
  }
  // Without letters, the values with three digits.
  White();
  Make(test::AddScanLine(FData, TScanLineType::sltUser, {0.3, -0.3}, false, 0, {250, 125}), 1).RenderNormal();
  EXPECT_TRUE(Label("250", false, At(0.3, 0)));
  EXPECT_TRUE(Label("125", false, At(-0.3, 0)));
  EXPECT_FALSE(Label("A", false, At(0.3, 0)));
}

TEST_F(ScanLine3DTest, PositionLabelsAreBoxedAtTheirLeadersAndDepthTestedWhileOtherLabelsLieOverTheModel) {
  // Leaders of 5 symbol factors along +y: the box of iso-line 0's label centres at (0.2, 0.5). The leader,
  // drawn first at the box's depth, still shows in the lower half of the box (a column of up to 8 pixels).
  TPlotRecScanline* position = test::AddScanLine(FData, TScanLineType::sltPosition, {0.2}, true, 0.5);
  Make(position, 1).RenderNormal();
  const std::optional<TPixel> boxed = Label("A", true, At(0.2, 0.5), 10);
  ASSERT_TRUE(boxed);
  EXPECT_NEAR(boxed->Y, At(0.2, 0.5).Y, 2);
  EXPECT_TRUE(IsBlack(&Picture()[(At(0.2, 0.25).Y * kSize + At(0.2, 0.25).X) * 4]));  // on the leader

  // A face nearer than the scan lines hides the position line's label, not the extremes' labels.
  TPlotRecScanline* extremes = test::AddScanLine(FData, TScanLineType::sltMinMax, {}, true, 0.5);
  for (TPlotRecScanline* line : {position, extremes}) {
    White();
    test::TSquareOptions whole;
    whole.Half = 1;
    Make(test::AddSquare(FData, -0.5, kRed, nullptr, whole), 1).RenderNormal();
    Make(line, 1).RenderNormal();
    if (line == position) EXPECT_FALSE(Label("A", true, At(0.2, 0.5), 10));
    else EXPECT_TRUE(Label(TranslateText("Max"), false, At(kScanLineHalf, 0)));
  }
  // The pass ends as it promises: depth tested and written, not blended.
  EXPECT_TRUE(State().DepthTest() && State().DepthMask());
  EXPECT_FALSE(State().Blend());
  EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST), GL_TRUE);
}

TEST_F(ScanLine2DTest, LabelsStartASymbolFactorRightOfTheirPointAndTheDepthStateStaysAsItWas) {
  // A plane view's state cache keeps depth off.
  State().SetIs2D(true);
  White();
  TPlotRecScanline* line = test::AddScanLine(FData, TScanLineType::sltMinMax, {0.2});
  TBasePlotRecRenderer& renderer = Make(line, 1);
  EXPECT_TRUE(renderer.IsZoomDepenant());
  renderer.RenderNormal();
  // Standing on the point moved by the factor (5 pixels) to the right: left of the text there, bottom just above.
  const std::optional<TPixel> min = Label(TranslateText("Min"), false, At(-kScanLineHalf + 0.3, 0.1));
  ASSERT_TRUE(min);
  EXPECT_GT(min->X, At(-kScanLineHalf, 0).X + 8);
  EXPECT_LT(min->Y, At(0, 0).Y);
  EXPECT_TRUE(Label("A", false, At(0.5, 0.1)));
  EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST), GL_FALSE);
  GLboolean mask = GL_TRUE;
  glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
  EXPECT_EQ(mask, GL_FALSE);
  EXPECT_FALSE(State().DepthTest());
}

TEST_F(ScanLine3DTest, ScanLinesDependOnTheZoomOnlyInPlaneViews) {
  EXPECT_FALSE(Make(test::AddScanLine(FData, TScanLineType::sltMinMax, {}), 1).IsZoomDepenant());
}

TEST(LabelLetterTest, NumbersGiveTheirLetterFromAUntilTheEndOfTheBasicPlane) {
  EXPECT_EQ(LabelLetter(0), "A");
  EXPECT_EQ(LabelLetter(25), "Z");
  EXPECT_EQ(LabelLetter(0xE9 - 'A'), "\xC3\xA9");  // é
  EXPECT_EQ(LabelLetter(-1), "");
  EXPECT_EQ(LabelLetter(0xD800 - 'A'), "");  // a surrogate
  EXPECT_EQ(LabelLetter(0x10000 - 'A'), "");
}

TEST_F(CrossSectionTest, SectionsAreLabelledWithTheirLetterAtTheirStartAndWithAStarAtTheirEnd) {
  const test::TCrossSections sections = test::AddCrossSections(FData, kBlue, kRed);
  Make(sections.Line, 1).RenderNormal();
  Make(sections.Area, 5).RenderNormal();
  // Boxes standing a symbol factor above the line's ends and the area's first and third corners.
  for (const auto& [text, x, y] : std::vector<std::tuple<std::string, double, double>>{
           {"A", -0.6, 0.5}, {"A*", 0.6, 0.5}, {"B", -0.5, -0.7}, {"B*", 0.5, -0.1}}) {
    const TPixel above = At(x, y + kFactor);
    const std::optional<TPixel> found = Label(text, true, {above.X, above.Y - 6});
    ASSERT_TRUE(found) << text;
    EXPECT_NEAR(found->X, above.X, 2) << text;
    EXPECT_LT(found->Y, above.Y) << text;
  }
  // The line is a tube of 0.375 factors' radius in the section's colour.
  EXPECT_EQ(Pixel(At(0, 0.5).X, At(0, 0.5).Y), test::Rgba(kBlue));
  EXPECT_EQ(Pixel(At(0, 0.5).X, At(0, 0.5 + 0.06).Y), test::Rgba(0xFFFFFF));
}

TEST_F(CrossSectionTest, AnAreaIsSeeThroughAndSeenFromBothSidesWhateverItsOwnTransparency) {
  // Blue over red at alpha 89: red 255 × (1 − 89/255), blue 255 × 89/255.
  const test::RGBA expected{166, 0, 89, 255};
  for (const bool reversed : {false, true}) {
    SCOPED_TRACE(reversed);
    White();
    test::TSquareOptions whole;
    whole.Half = 1;
    Make(test::AddSquare(FData, 0.5, kRed, nullptr, whole), 1).RenderNormal();
    const test::TCrossSections sections = test::AddCrossSections(FData, kBlue, kBlue, 0, reversed);
    sections.Area->SetIsTransparent(false);
    Make(sections.Area, 1).RenderNormal();
    const test::RGBA pixel = Pixel(At(0, -0.4).X, At(0, -0.4).Y);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(pixel[c], expected[c], 3) << c;
    EXPECT_TRUE(State().Cull());
  }
}

// A section's ends lie on or in the soil: a face nearer than the section hides its see-through area, as it hides
// anything behind it, but its letters are read over the face, and the pass leaves the depth test as it found it.
TEST_F(CrossSectionTest, AFaceNearerThanASectionHidesItsAreaButNotItsLetters) {
  White();
  test::TSquareOptions whole;
  whole.Half = 1;
  Make(test::AddSquare(FData, -0.5, kRed, nullptr, whole), 1).RenderNormal();
  const test::TCrossSections sections = test::AddCrossSections(FData, kBlue, kBlue);
  Make(sections.Line, 1).RenderNormal();
  Make(sections.Area, 1).RenderNormal();
  EXPECT_EQ(Pixel(At(0, -0.4).X, At(0, -0.4).Y), test::Rgba(kRed));
  EXPECT_EQ(Pixel(At(0, 0.5).X, At(0, 0.5).Y), test::Rgba(kRed));
  for (const auto& [text, x, y] : std::vector<std::tuple<std::string, double, double>>{
           {"A", -0.6, 0.5}, {"A*", 0.6, 0.5}, {"B", -0.5, -0.7}, {"B*", 0.5, -0.1}}) {
    const TPixel above = At(x, y + kFactor);
    EXPECT_TRUE(Label(text, true, {above.X, above.Y - 6})) << text;
  }
  EXPECT_TRUE(State().DepthTest());
  EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST), GL_TRUE);
}

TEST_F(CrossSectionTest, SectionsWithTooFewCornersOrNoPlaneDrawNothing) {
  struct Case {
    const char* Name;
    TPRCSType Type;
    std::vector<TQvxPointRec> Corners;
  };
  for (const Case& c :
       std::vector<Case>{{"a line of one point", TPRCSType::prcsline, {{0, 0, 0}}},
                         {"a line without points", TPRCSType::prcsline, {}},
                         {"an area of two corners", TPRCSType::prcsArea, {{0, 0, 0}, {0.5, 0, 0}}},
                         {"an area on a line", TPRCSType::prcsArea, {{0, 0, 0}, {0.2, 0, 0}, {0.4, 0, 0}}}}) {
    SCOPED_TRACE(c.Name);
    White();
    TPoly poly;
    for (const TQvxPointRec& corner : c.Corners) poly.Add(corner);
    FData.AddCrossSectionPlane(poly, 0, kBlue, TPenStyle::psSolid, TPlotRecLayer::layerCrossSection);
    auto* section = static_cast<TPlotRecCrossSec*>(FData.GetPlotElementList(TPlotRecLayer::layerCrossSection).Last());
    section->SetPRCSType(c.Type);
    Make(section, 1).RenderNormal();
    EXPECT_TRUE(IsWhite(Picture()));
    EXPECT_EQ(section->Poly().Count(), static_cast<int>(c.Corners.size()));  // nothing was added to it
  }
}

}  // namespace scan_line_cross_section_renderers_test
}  // namespace qvx
