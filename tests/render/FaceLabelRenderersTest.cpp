// The triangle-text and quadrilateral-text renderers: the label of a face by
// its kind of number and side, the up vector and the layout of the glyphs in
// the face (inscribed circle, bimedians, the size cap, two lines), and on
// Mesa's software renderer the labels read back pixel by pixel: the same
// picture in hardware modes 1 to 5, nothing in quick and pick passes, small
// faces and large ones, both sides of a two-sided face, faces without label
// or without room for one, records of another class, and many labels.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "model/datamodel/ElementSides.h"
#include "model/datamodel/StructureAnchor.h"
#include "model/datamodel/StructureGeoGrid.h"
#include "runtime/Exceptions.h"
#include "tests/support/PlotDataFixture.h"
#include "tests/support/PlotRecFixtures.h"
#include "tests/support/RecordRendererFixture.h"
#include "visualization/core/OpenGLRenderSettings.h"
#include "visualization/core/PlotRecTris.h"
#include "visualization/rendering/records/PlotRecQuadTextRenderer.h"
#include "visualization/rendering/records/PlotRecTriTextRenderer.h"

namespace qvx {
namespace face_label_renderers_test {

using face_labels::TGlyphQuad;
using face_labels::TLabelPlace;
using enum TMaterialInfoText;

constexpr std::int32_t kFontResolution = 96;

// The digit texture as the renderers make it.
const TGLLuminanceFontTexture& Digits() {
  static const auto digits = [] {
    auto texture = std::make_unique<TGLLuminanceFontTexture>();
    texture->InitializeWithText(face_labels::kDigits, kFontResolution);
    return texture;
  }();
  return *digits;
}

void ExpectNear(const TQvxPointRec& AActual, const TQvxPointRec& AExpected, double ATolerance = 1e-9) {
  EXPECT_NEAR(AActual.X, AExpected.X, ATolerance);
  EXPECT_NEAR(AActual.Y, AExpected.Y, ATolerance);
  EXPECT_NEAR(AActual.Z, AExpected.Z, ATolerance);
}

// The glyphs of a label laid out on the face of a record.
std::vector<TGlyphQuad> LaidOut(const TPlotRecTriangle& ARecord, const std::string& AText, double AFontSize,
                                TLabelPlace& APlace) {
  std::vector<TGlyphQuad> quads;
  const auto* quad = dynamic_cast<const TPlotRecQuadText*>(&ARecord);
  const bool placed = quad != nullptr ? face_labels::QuadPlace(quad->P1(), quad->P2(), quad->P3(), quad->P4(), APlace)
                                      : face_labels::TrianglePlace(ARecord.P1(), ARecord.P2(), ARecord.P3(), APlace);
  EXPECT_TRUE(placed);
  if (placed) face_labels::LayOut(APlace, AText, Digits(), ARecord.GetSide(), AFontSize, quads);
  return quads;
}

TEST(FaceLabelTextTest, TheLabelFollowsTheKindOfNumberAndTheSide) {
  test::TPlotRecModel model;
  TPlotData data;
  T3DElemSide* soil = model.SoilSide(2, TModelComponentType::esSoil_TSide_1);
  T3DElemSide* plate = model.StructureSide(TStructureType::fsPlate);
  T3DElemSide* geogrid = model.OwnStructureSide<TStructureGeoGrid>(4711);
  T3DElemSide* anchor = model.OwnStructureSide<TStructureFixedAnchor>(7);
  ASSERT_NE(plate, nullptr);
  const auto n = [](std::int32_t AValue) { return std::to_string(AValue); };
  struct Case {
    T3DElemSide* Side;
    TMaterialInfoText Kind;
    std::string Label;
  };
  const Case cases[] = {
      {soil, mitElement, "2"},
      {soil, mitCluster, n(soil->ClusterID())},
      {soil, mitClusterSubCluster, n(soil->ClusterID()) + "#" + n(soil->ClusterNo())},
      {soil, mitMaterial, n(soil->MatNo())},
      {soil, mitSide, "9"},
      {soil, mitChain, ""},
      {soil, mitNone, ""},
      {plate, mitElement, n(plate->ElemNo())},
      {plate, mitMaterial, n(plate->MatNo())},
      {plate, mitChain, n(plate->ChainNo())},
      {plate, mitSide, "19"},
      {plate, mitCluster, ""},
      {plate, mitClusterSubCluster, ""},
      {geogrid, mitElement, "4711"},
      {geogrid, mitSide, "22"},
      // Neither a soil side nor a labelled structure side; no side at all.
      {anchor, mitElement, ""},
      {model.SoilSide(1, TModelComponentType::esPhreaticSurface), mitElement, ""},
      {nullptr, mitElement, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.Side != nullptr ? Ord(c.Side->Side()) : -1) << " " << Ord(c.Kind));
    TPlotRecTriText* record = test::AddTriTextFacing(data, 0, 0, 0.3, c.Side, c.Kind);
    EXPECT_EQ(face_labels::GetLabelText(*record), c.Label);
  }
}

TEST(FaceLabelLayoutTest, TheNearestAxisAndTheUpVector) {
  const double s = std::numbers::sqrt2 / 2;
  struct Case {
    TQvxPointRec Normal;
    TModelComponentType Side;
    TQvxPointRec Up;
  };
  constexpr TModelComponentType soil = TModelComponentType::esSoil_TSide_1;
  constexpr TModelComponentType front = TModelComponentType::esSoil_Tr_Front;
  const Case cases[] = {
      {{1, 0, 0}, soil, {0, 1, 0}},
      {{0, 1, 0}, soil, {-1, 0, 0}},
      {{0, 0, 1}, soil, {0, 1, 0}},
      {{0, 0, -1}, soil, {0, 1, 0}},
      {{-1, 0, 0}, soil, {0, 1, 0}},
      // Exactly along -y: the up vector of the +y face.
      {{0, -1, 0}, soil, {-1, 0, 0}},
      {{0, -1, 0}, front, {-1, 0, 0}},
      // Oblique faces: the world's y axis projected into the face ...
      {{0, s, s}, soil, {0, s, -s}},
      {{s, 0, s}, soil, {0, 1, 0}},
      // ... or, on the sides of kinds 4 and 5, the horizontal across the face.
      {{s, s, 0}, front, {-s, s, 0}},
      {{s, s, 0}, TModelComponentType::esSoil_Tr_Rear, {-s, s, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Normal.X << " " << c.Normal.Y << " " << c.Normal.Z << " side " << Ord(c.Side));
    const TQvxPointRec up = face_labels::UpVector(c.Normal, c.Side);
    ExpectNear(up, c.Up);
    EXPECT_NEAR(TQvxPointRec::Dot(up, c.Normal), 0, 1e-12);
  }
  // Ties go to z before y before x.
  double angle = 0;
  ExpectNear(face_labels::FindNearestAxis({s, 0, s}, angle), {0, 0, 1});
  EXPECT_NEAR(angle, std::numbers::pi / 4, 1e-12);
  ExpectNear(face_labels::FindNearestAxis({s, s, 0}, angle), {0, 1, 0});
  ExpectNear(face_labels::FindNearestAxis({-0.1, 0.2, -0.9}, angle), {0, 0, 1});
}

TEST(FaceLabelLayoutTest, ALabelFillsTheInscribedCircleUprightAndStopsAtTheFontSize) {
  TPlotData data;
  test::TPlotRecModel model;
  const TPlotRecTriText* face = test::AddTriTextFacing(data, 0.2, -0.1, 0.3, nullptr, mitElement);
  TLabelPlace place;
  const std::vector<TGlyphQuad> quads = LaidOut(*face, "12", 100, place);
  ASSERT_EQ(quads.size(), 2u);
  ExpectNear(place.Centre, {0.2, -0.1, 0}, 1e-12);
  EXPECT_NEAR(place.Radius, 0.3, 1e-12);
  ExpectNear(place.Normal, {0, 0, 1}, 1e-12);
  // The text box's diagonal is the circle's diameter: from the first glyph's top left to the last one's bottom right.
  EXPECT_NEAR(TQvxPointRec::Distance(quads[0].Corners[1], quads[1].Corners[3]), 0.6, 1e-9);
  for (const TGlyphQuad& quad : quads)
    for (const TQvxPointRec& corner : quad.Corners) EXPECT_LE(TQvxPointRec::Distance(corner, place.Centre), 0.3 + 1e-9);
  // Upright and left to right on a face seen from +z; each glyph's rectangle of the texture.
  EXPECT_GT(quads[0].Corners[1].Y, quads[0].Corners[2].Y);
  EXPECT_LT(quads[0].Corners[1].X, quads[0].Corners[0].X);
  EXPECT_NEAR(quads[0].Corners[0].X, quads[1].Corners[1].X, 1e-12);
  const TCharRect two = Digits().CharRect(U'2');
  EXPECT_DOUBLE_EQ(quads[1].Coords[0], static_cast<double>(two.Right()) / Digits().Width());
  EXPECT_DOUBLE_EQ(quads[1].Coords[3], static_cast<double>(two.Top()) / Digits().Height());
  EXPECT_DOUBLE_EQ(quads[1].Coords[5], static_cast<double>(two.Bottom()) / Digits().Height());
  // A font size below the box's height caps it at FontSize x CharHeight, in proportion.
  const std::vector<TGlyphQuad> capped = LaidOut(*face, "12", 0.05, place);
  const double height = TQvxPointRec::Distance(capped[0].Corners[1], capped[0].Corners[2]);
  EXPECT_NEAR(height, 0.05 * Digits().CharHeight(), 1e-12);
  EXPECT_NEAR(TQvxPointRec::Distance(capped[0].Corners[1], capped[1].Corners[3]) /
                  TQvxPointRec::Distance(quads[0].Corners[1], quads[1].Corners[3]),
              height / TQvxPointRec::Distance(quads[0].Corners[1], quads[0].Corners[2]), 1e-9);
  // A character without glyph gets an empty quad; a text without glyphs gets none.
  EXPECT_EQ(LaidOut(*face, "-1", 100, place).size(), 2u);
  EXPECT_TRUE(LaidOut(*face, "-", 100, place).empty());
  EXPECT_TRUE(LaidOut(*face, "##", 100, place).empty());
}

TEST(FaceLabelLayoutTest, ClusterAndSubclusterAreTwoLinesWhoseSecondContinuesRightwards) {
  TPlotData data;
  test::TPlotRecModel model;
  T3DElemSide* soil = model.SoilSide(1, TModelComponentType::esSoil_TSide_1);
  const TPlotRecTriText* face = test::AddTriTextFacing(data, 0, 0, 0.4, soil, mitClusterSubCluster);
  const std::string label = face_labels::GetLabelText(*face);
  ASSERT_EQ(label.find('#'), 1u) << label;  // one-digit cluster IDs in the fixture
  TLabelPlace place;
  const std::vector<TGlyphQuad> quads = LaidOut(*face, label, 100, place);
  ASSERT_EQ(quads.size(), label.size() - 1);
  // The box is three bands high; each line takes two of them, the second one band lower.
  const double band = (quads[0].Corners[1].Y - quads[0].Corners[2].Y) / 2;
  EXPECT_GT(band, 0);
  EXPECT_NEAR(quads[1].Corners[1].Y, quads[0].Corners[1].Y - band, 1e-12);
  EXPECT_NEAR(quads[1].Corners[1].X, quads[0].Corners[0].X, 1e-12);
}

TEST(FaceLabelLayoutTest, QuadrilateralsAreLabelledAtTheCrossingOfTheirBimedians) {
  TPlotData data;
  // A long narrow rectangle: sized by its narrow side, so that the label stays inside it.
  const TPlotRecQuadText* narrow = test::AddQuadTextFacing(data, 0.1, 0.2, 1.6, 0.3, nullptr, mitElement);
  ASSERT_NE(narrow, nullptr);
  TLabelPlace place;
  const std::vector<TGlyphQuad> quads = LaidOut(*narrow, "1234", 100, place);
  ExpectNear(place.Centre, {0.1, 0.2, 0}, 1e-12);
  EXPECT_NEAR(place.Radius, 0.15, 1e-12);
  ExpectNear(place.Normal, {0, 0, 1}, 1e-12);
  ASSERT_EQ(quads.size(), 4u);
  for (const TGlyphQuad& quad : quads)
    for (const TQvxPointRec& corner : quad.Corners) EXPECT_LE(std::fabs(corner.Y - 0.2), 0.15 + 1e-9);
  // P1 on P2: the normal comes from P3 - P1 and P4 - P1.
  const TQvxPointRec a(0, 0, 0), c(1, 1, 0), d(0, 1, 1);
  ASSERT_TRUE(face_labels::QuadPlace(a, a, c, d, place));
  ExpectNear(place.Normal, TQvxPointRec::Cross(c - a, d - a).Normalized());
  // Nothing for faces without room: collinear corners, corners that are no numbers.
  const TQvxPointRec p(-0.5, 0, 0), q(0, 0, 0), r(0.5, 0, 0), nan(std::nan(""), 0, 0);
  EXPECT_FALSE(face_labels::TrianglePlace(p, q, r, place));
  EXPECT_FALSE(face_labels::TrianglePlace(p, q, nan, place));
  EXPECT_FALSE(face_labels::QuadPlace(p, q, r, TQvxPointRec(1, 0, 0), place));
  EXPECT_FALSE(face_labels::QuadPlace(p, q, c, nan, place));
}

// Labels drawn black on a white window of 128 pixels under identity matrices (64 pixels to a unit).
class FaceLabelRendererTest : public test::RecordRendererTest<TOpenGLRenderer, 128> {
protected:
  // The records go; the renderers made for them are not used again.
  void ClearRecords() { FData.GetPlotElementList(TPlotRecLayer::layerMain).Clear(); }
  // A white window.
  void Paper() {
    Reset();
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  // The dark pixels, row by row from the top.
  std::vector<bool> Dark() {
    glFinish();
    const std::vector<std::uint8_t> pixels = FGL.Pixels();
    std::vector<bool> dark(static_cast<std::size_t>(kSize) * kSize);
    for (std::size_t i = 0; i < dark.size(); ++i) dark[i] = pixels[4 * i] < 128;
    return dark;
  }
  static int Count(const std::vector<bool>& AMask) {
    return static_cast<int>(std::count(AMask.begin(), AMask.end(), true));
  }
  // Dark rows from the first to the last.
  int DarkHeight() {
    const std::vector<bool> dark = Dark();
    int first = -1, last = -1;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x)
        if (dark[static_cast<std::size_t>(y * kSize + x)]) {
          if (first < 0) first = y;
          last = y;
        }
    return first < 0 ? 0 : last - first + 1;
  }
  // A geogrid side whose element number is the label.
  T3DElemSide* Numbered(std::int32_t ANumber) { return FModel.OwnStructureSide<TStructureGeoGrid>(ANumber); }
  // AEach(renderer) on a white window for a new renderer of each mode 1 to 5 holding each record of the main layer.
  template <class Each>
  void ForEachModeAndRecord(Each&& AEach) {
    const TPlotRecLayerList& records = FData.GetPlotElementList(TPlotRecLayer::layerMain);
    for (std::int32_t mode = 1; mode <= 5; ++mode)
      for (int i = 0; i < records.Count(); ++i) {
        SCOPED_TRACE(testing::Message() << records[i]->ClassName() << " mode " << mode);
        Paper();
        AEach(Make(records[i], mode));
      }
  }
  // A renderer of the mode holding every record of the main layer.
  TBasePlotRecRenderer& MakeForAll(std::int32_t AMode) {
    const TPlotRecLayerList& records = FData.GetPlotElementList(TPlotRecLayer::layerMain);
    TBasePlotRecRenderer& renderer = Make(records[0], AMode);
    for (int i = 1; i < records.Count(); ++i) {
      EXPECT_TRUE(renderer.AcceptPlotRec(records[i]) || records[i]->ClassName() != records[0]->ClassName());
      renderer.AddPlotRec(records[i]);
    }
    return renderer;
  }
};

TEST_F(FaceLabelRendererTest, HardwareModesOneToFiveDrawTheSameLabels) {
  for (const bool quads : {false, true}) {
    SCOPED_TRACE(quads);
    ClearRecords();
    if (quads) {
      test::AddQuadTextFacing(FData, -0.3, 0.4, 1.0, 0.5, Numbered(1234), mitElement);
      test::AddQuadTextFacing(FData, 0.4, -0.4, 0.8, 0.6, Numbered(56), mitElement, true);
    } else {
      test::AddTriTextFacing(FData, -0.4, 0.3, 0.35, Numbered(1234), mitElement);
      test::AddTriTextFacing(FData, 0.4, -0.4, 0.3, Numbered(56), mitElement, true);
    }
    std::vector<bool> immediate;
    for (std::int32_t mode = 1; mode <= 6; ++mode) {
      SCOPED_TRACE(mode);
      Paper();
      TBasePlotRecRenderer& renderer = MakeForAll(mode);
      EXPECT_EQ(renderer.ClassName(),
                (quads ? "TPlotRecQuadTextRenderer" : "TPlotRecTriTextRenderer") + std::to_string(std::min(mode, 5)));
      renderer.RenderNormal();
      const std::vector<bool> dark = Dark();
      if (mode == 1) {
        immediate = dark;
        EXPECT_GT(Count(dark), 100);
      }
      int differ = 0;
      for (std::size_t i = 0; i < dark.size(); ++i) differ += dark[i] != immediate[i] ? 1 : 0;
      EXPECT_LE(differ, Count(immediate) / 50);
      // Lists and buffers are replayed; the export pass is the immediate one.
      Paper();
      renderer.RenderNormal();
      EXPECT_EQ(Dark(), dark);
      Paper();
      renderer.RenderExport();
      EXPECT_EQ(Dark(), immediate);
      EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
      EXPECT_FALSE(State().Blend());
      EXPECT_TRUE(State().Cull());
      EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
  }
}

TEST_F(FaceLabelRendererTest, BufferObjectsDrawEachLineOfDigitsAsOneQuadLikeTheGlyphArrays) {
  T3DElemSide* soil = FModel.SoilSide(2, TModelComponentType::esSoil_TSide_1);
  struct Case {
    const char* Name;
    std::function<void()> Add;
    // Line quads in mode 5; 0: the glyph arrays are drawn.
    std::int32_t Lines;
  };
  const Case cases[] = {
      {"every digit, on one side and on two",
       [&] {
         test::AddTriTextFacing(FData, -0.4, 0.35, 0.45, Numbered(1234567), mitElement);
         test::AddTriTextFacing(FData, 0.4, -0.4, 0.45, Numbered(890), mitElement, true);
       },
       1 + 2},
      {"quadrilaterals",
       [&] {
         test::AddQuadTextFacing(FData, -0.3, 0.4, 1.0, 0.5, Numbered(4096), mitElement);
         test::AddQuadTextFacing(FData, 0.4, -0.4, 0.8, 0.6, Numbered(75), mitElement, true);
       },
       1 + 2},
      {"two lines", [&] { test::AddQuadTextFacing(FData, 0, 0, 1.6, 1.2, soil, mitClusterSubCluster); }, 2},
      {"nine digits", [&] { test::AddTriTextFacing(FData, 0, 0, 0.95, Numbered(987654321), mitElement); }, 1},
      // More glyphs on a line than a quad carries.
      {"ten digits", [&] { test::AddTriTextFacing(FData, 0, 0, 0.95, Numbered(1234567890), mitElement); }, 0},
  };
  const auto lines = [](TBasePlotRecRenderer& ARenderer) {
    if (auto* tris = dynamic_cast<TPlotRecTriTextRenderer5*>(&ARenderer)) return tris->LineBuffers().Count;
    return dynamic_cast<TPlotRecQuadTextRenderer5&>(ARenderer).LineBuffers().Count;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ClearRecords();
    c.Add();
    Paper();
    MakeForAll(3).RenderNormal();
    const int dark = Count(Dark());
    const std::vector<std::uint8_t> glyphs = FGL.Pixels();
    Paper();
    TBasePlotRecRenderer& buffers = MakeForAll(5);
    buffers.RenderNormal();
    glFinish();
    const std::vector<std::uint8_t> merged = FGL.Pixels();
    EXPECT_EQ(lines(buffers), c.Lines);
    ASSERT_GT(dark, 50);
    // The same picture: a glyph taken from the wrong digit would differ over many pixels.
    int differ = 0;
    for (std::size_t i = 0; i < merged.size(); i += 4) differ += std::abs(merged[i] - glyphs[i]) > 48 ? 1 : 0;
    EXPECT_LE(differ, dark / 50);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // Cleared, the line quads are built again.
    buffers.Clear();
    EXPECT_EQ(lines(buffers), 0);
    buffers.RenderNormal();
    EXPECT_EQ(lines(buffers), c.Lines);
  }
}

TEST_F(FaceLabelRendererTest, QuickAndPickPassesDrawNothing) {
  test::AddTriTextFacing(FData, 0, 0, 0.5, Numbered(88), mitElement);
  test::AddQuadTextFacing(FData, 0, 0, 1, 1, Numbered(99), mitElement);
  ForEachModeAndRecord([&](TBasePlotRecRenderer& ARenderer) {
    EXPECT_FALSE(ARenderer.IsZoomDepenant());
    ARenderer.RenderQuick();
    ARenderer.RenderSelect(true);
    ARenderer.RenderSelect(false);
    EXPECT_EQ(Count(Dark()), 0);
    EXPECT_EQ(FRenderer.ColorPlotRecRefList().Count(), 0);
  });
}

TEST_F(FaceLabelRendererTest, ALabelShrinksWithASmallFaceAndStopsGrowingOnALargeOne) {
  FRenderer.RenderSettings()->SetFontSize(0.8);
  const auto heightOn = [&](double ARadius, std::int32_t AMode) {
    ClearRecords();
    Paper();
    test::AddTriTextFacing(FData, 0, 0, ARadius, Numbered(88), mitElement);
    MakeForAll(AMode).RenderNormal();
    // Inside the inscribed circle.
    const std::vector<bool> dark = Dark();
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x)
        if (dark[static_cast<std::size_t>(y * kSize + x)]) {
          EXPECT_LE(std::hypot(x + 0.5 - kCentre, y + 0.5 - kCentre), ARadius * kCentre + 1.5);
        }
    return DarkHeight();
  };
  for (const std::int32_t mode : {1, 5}) {
    SCOPED_TRACE(mode);
    const int small = heightOn(0.15, mode), twice = heightOn(0.3, mode);
    const int large = heightOn(0.7, mode), larger = heightOn(0.9, mode);
    EXPECT_GT(small, 3);
    EXPECT_NEAR(static_cast<double>(twice) / small, 2, 0.35);
    EXPECT_NEAR(large, larger, 1);
    // Capped: less than it would be in proportion to the face.
    EXPECT_LT(large, twice * 0.7 / 0.3 * 0.8);
  }
}

TEST_F(FaceLabelRendererTest, ATwoSidedLabelReadsRightFromBothSides) {
  const auto mirrored = [](const std::vector<bool>& AMask) {
    std::vector<bool> mirror(AMask.size());
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x)
        mirror[static_cast<std::size_t>(y * kSize + x)] = AMask[static_cast<std::size_t>(y * kSize + kSize - 1 - x)];
    return mirror;
  };
  const auto common = [](const std::vector<bool>& A, const std::vector<bool>& B) {
    int count = 0;
    for (std::size_t i = 0; i < A.size(); ++i) count += A[i] && B[i] ? 1 : 0;
    return count;
  };
  for (const bool quads : {false, true})
    for (const std::int32_t mode : {1, 3}) {
      SCOPED_TRACE(testing::Message() << quads << " mode " << mode);
      for (const bool twoSided : {true, false}) {
        ClearRecords();
        if (quads) test::AddQuadTextFacing(FData, 0, 0, 1.2, 0.8, Numbered(17), mitElement, twoSided);
        else test::AddTriTextFacing(FData, 0, 0, 0.5, Numbered(17), mitElement, twoSided);
        TBasePlotRecRenderer& renderer = MakeForAll(mode);
        Paper();
        renderer.RenderNormal();
        const std::vector<bool> front = Dark();
        // The view turned half round the y axis: the face is seen from behind.
        Paper();
        glRotated(180, 0, 1, 0);
        renderer.RenderNormal();
        const std::vector<bool> back = Dark();
        ASSERT_GT(Count(front), 50);
        if (!twoSided) {
          EXPECT_EQ(Count(back), 0);
          continue;
        }
        // "17" reads the same from behind, not mirrored.
        EXPECT_GE(common(front, back), Count(front) * 8 / 10);
        EXPECT_LT(common(mirrored(front), back), Count(front) * 6 / 10);
      }
    }
}

TEST_F(FaceLabelRendererTest, FacesWithoutLabelOrWithoutRoomAndRecordsOfAnotherClass) {
  // No label at all: nothing drawn in any mode; buffers are made empty.
  test::AddTriTextFacing(FData, 0, 0, 0.5, Numbered(5), mitNone);
  test::AddQuadTextFacing(FData, 0, 0, 1, 1, FModel.OwnStructureSide<TStructureFixedAnchor>(3), mitElement);
  ForEachModeAndRecord([&](TBasePlotRecRenderer& ARenderer) {
    ARenderer.RenderNormal();
    EXPECT_EQ(Count(Dark()), 0);
    EXPECT_EQ(dynamic_cast<TFaceLabelRenderer&>(ARenderer).CountLabelChars(), 0);
    if (auto* buffers = dynamic_cast<TPlotRecTriTextRenderer5*>(&ARenderer)) {
      EXPECT_NE(buffers->VBOVertex(), 0u);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  });
  const TPlotRecLayerList& records = FData.GetPlotElementList(TPlotRecLayer::layerMain);
  // A triangle without inscribed circle gets no label; the next one does.
  ClearRecords();
  FData.AddTriAreaText({-0.5, 0, 0}, {0, 0, 0}, {0.5, 0, 0}, TPlotRecLayer::layerMain, Numbered(11), mitElement, false);
  test::AddTriTextFacing(FData, 0, 0, 0.5, Numbered(22), mitElement);
  for (const std::int32_t mode : {1, 3, 5}) {
    Paper();
    TBasePlotRecRenderer& renderer = MakeForAll(mode);
    renderer.RenderNormal();
    EXPECT_GT(Count(Dark()), 50) << mode;
    if (auto* arrays = dynamic_cast<TPlotRecTriTextRenderer3*>(&renderer)) {
      EXPECT_EQ(arrays->Arrays().Count, 2);
    }
  }
  // A record of another class makes every pass raise before it draws.
  for (std::int32_t mode = 1; mode <= 5; ++mode) {
    SCOPED_TRACE(mode);
    Paper();
    TBasePlotRecRenderer& renderer = Make(records[1], mode);
    renderer.AddPlotRec(FData.AddLine({0, 0, 0}, {1, 0, 0}, 0, TPenStyle::psSolid, 1, TPlotRecLayer::layerMain));
    EXPECT_THROW(renderer.RenderNormal(), EInvalidCast);
    EXPECT_THROW(renderer.RenderExport(), EInvalidCast);
    EXPECT_EQ(Count(Dark()), 0);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
}

TEST_F(FaceLabelRendererTest, OnlyALaterRecordTwoSidedGetsRoomForBothOfItsSides) {
  test::AddTriTextFacing(FData, -0.5, 0, 0.3, Numbered(1234), mitElement);
  test::AddTriTextFacing(FData, 0.5, 0, 0.3, Numbered(56), mitElement, true);
  test::AddQuadTextFacing(FData, -0.5, -0.6, 0.8, 0.5, Numbered(789), mitElement);
  test::AddQuadTextFacing(FData, 0.5, -0.6, 0.8, 0.5, Numbered(12), mitElement, true);
  const TPlotRecLayerList& records = FData.GetPlotElementList(TPlotRecLayer::layerMain);
  for (const std::int32_t mode : {3, 5}) {
    auto& tris = dynamic_cast<face_labels::TArrayPass<TPlotRecTriTextRenderer1>&>(Make(records[0], mode));
    tris.AddPlotRec(records[1]);
    auto& quads = dynamic_cast<face_labels::TArrayPass<TPlotRecQuadTextRenderer1>&>(Make(records[2], mode));
    quads.AddPlotRec(records[3]);
    Paper();
    tris.RenderNormal();
    quads.RenderNormal();
    EXPECT_EQ(tris.Arrays().Count, 4 + 2 * 2) << mode;
    EXPECT_EQ(quads.Arrays().Count, 3 + 2 * 2) << mode;
    EXPECT_GE(tris.Arrays().Vectors.size(), 12u * 8u);
    EXPECT_GE(quads.Arrays().Coords.size(), 8u * 7u);
    EXPECT_GT(Count(Dark()), 100);
    // Cleared, they are built again.
    tris.Clear();
    EXPECT_EQ(tris.Arrays().Count, 0);
    tris.RenderNormal();
    EXPECT_EQ(tris.Arrays().Count, 8);
  }
}

TEST_F(FaceLabelRendererTest, ManyLabels) {
  // 10^5 small triangles of labels up to seven digits, in 316 columns.
  std::int32_t chars = 0;
  for (std::int32_t i = 0; i < 100000; ++i) {
    const std::int32_t number = 1000000 + 37 * i;
    test::AddTriTextFacing(FData, -0.99 + (i % 316) * 0.0063, -0.99 + (i / 316) * 0.0063, 0.003, Numbered(number),
                           mitElement, i % 5 == 0);
    chars += static_cast<std::int32_t>(std::to_string(number).size()) * (i % 5 == 0 ? 2 : 1);
  }
  for (const std::int32_t mode : {1, 5}) {
    Paper();
    TBasePlotRecRenderer& renderer = MakeForAll(mode);
    EXPECT_NO_THROW(renderer.RenderNormal());
    if (auto* buffers = dynamic_cast<TPlotRecTriTextRenderer5*>(&renderer)) {
      EXPECT_EQ(buffers->Arrays().Count, chars);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
}

}  // namespace face_label_renderers_test
}  // namespace qvx
