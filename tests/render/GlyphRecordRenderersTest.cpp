// The position-glyph and direction-glyph renderers on Mesa's software
// renderer, measured in pixels under a fixed orthographic view (8 pixels to a
// unit, seen along -z): the span of every shape in every hardware mode, the
// shape of the first glyph in the arrays, colours by dominant axis,
// transparency, the tessellation counts of the Parts' precisions, the
// exponents of multi-coloured glyphs, arrays and buffers kept until Clear,
// and glyphs that are not numbers.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "runtime/Exceptions.h"
#include "tests/support/PlotDataFixture.h"
#include "tests/support/RecordRendererFixture.h"
#include "visualization/core/OpenGLRenderSettings.h"
#include "visualization/core/PlotRecSymbols.h"
#include "visualization/rendering/OpenGLRenderer2D.h"
#include "visualization/rendering/PlotRecRendererFactoryOpenGL2D.h"
#include "visualization/rendering/records/GlyphMeshes.h"
#include "visualization/rendering/records/PlotRecDirGlyphRenderer.h"
#include "visualization/rendering/records/PlotRecPositionGlyphRenderer.h"

namespace qvx {
namespace glyph_record_renderers_test {

using test::Rgba;

constexpr TColor kRed = 0x0000FF;
constexpr TColor kGreen = 0x00FF00;
constexpr TColor kBlue = 0xFF0000;
constexpr TColor kWhite = 0xFFFFFF;
constexpr TPlotRecLayer kMain = TPlotRecLayer::layerMain;
// Pixels to a unit of the view.
constexpr int kScale = 8;

// Glyphs of a renderer whose symbol draw factor is 1, in a 64-pixel window
// seen from -4 to 4 each way.
template <class Renderer>
class GlyphTestOf : public test::UnitSymbolRecordRendererTest<Renderer, 64> {
protected:
  using Base = test::UnitSymbolRecordRendererTest<Renderer, 64>;
  void Clean() {
    this->Reset();
    this->OrthoView(4);
  }
  // Lit pixels across the middle row and down the middle column.
  int Across() { return this->LitInRow(Base::kCentre); }
  int Down() { return this->LitInColumn(Base::kCentre); }
  // The pixel of a point of the view.
  test::RGBA At(double AX, double AY) {
    return this->Pixel(static_cast<std::int32_t>(std::floor(Base::kCentre + AX * kScale)),
                       static_cast<std::int32_t>(std::floor(Base::kCentre - AY * kScale)));
  }
  // A renderer of the class the view's factory names, holding ARecord.
  TBasePlotRecRenderer& MakeFor(TPlotRec* ARecord, std::int32_t AMode) {
    if (this->FRenderer.Is3D()) return this->Make(ARecord, AMode);
    return this->Make(TPlotRecRendererFactoryOpenGL2D::RendererClassName(ARecord, AMode), ARecord);
  }
  // The quadric precision of renderers made from now on: a plot of 100 records
  // and the symbol draw factor that gives the precision for them (factor × 10^5 / records).
  void UsePrecision(std::int32_t APrecision) {
    constexpr int kRecords = 100;
    while (FPrecisionData.GetPlotElementList(kMain).Count() < kRecords)
      FPrecisionData.AddLine({0, 0, 0}, {1, 0, 0}, 0, TPenStyle::psSolid, 1, kMain);
    this->FRenderer.SetPlotData(&FPrecisionData);
    this->FRenderer.RenderSettings()->SetSymbolSize(APrecision * kRecords / 1e5 / 100);
  }
  // Whether the pixel's red, green or blue byte (0, 1, 2) is the largest; -1 for black.
  static int Dominant(const test::RGBA& APixel) {
    if (APixel[0] == 0 && APixel[1] == 0 && APixel[2] == 0) return -1;
    return static_cast<int>(std::max_element(APixel.begin(), APixel.begin() + 3) - APixel.begin());
  }
  ~GlyphTestOf() override { this->FRenderer.SetPlotData(nullptr); }

  // Size 4: every shape spans ±2, 32 pixels (tessellated round shapes a little less).
  void ExpectPositionSpans(const std::vector<std::int32_t>& AModes) {
    for (const TPosGlyphType type : {TPosGlyphType::pgtBox, TPosGlyphType::pgtSphere, TPosGlyphType::pgtSuperQuadric})
      for (const std::int32_t mode : AModes) {
        SCOPED_TRACE(testing::Message() << "type " << Ord(type) << " mode " << mode);
        Clean();
        MakeFor(AddPosition(type, 4), mode).RenderNormal();
        EXPECT_EQ(At(0, 0), Rgba(kRed));
        EXPECT_NEAR(Across(), 32, type == TPosGlyphType::pgtBox ? 0 : 2);
        EXPECT_NEAR(Down(), 32, type == TPosGlyphType::pgtBox ? 0 : 2);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
      }
  }

  TPlotData FPrecisionData;

  TPlotRecPositionGlyph* AddPosition(TPosGlyphType AType, double ASize, const TQvxPointRec& P = {0, 0, 0},
                                     TColor AColor = kRed) {
    return this->FData.AddPosGlyph(P, ASize, AColor, AType, kMain);
  }
  TPlotRecDirectionGlyph* AddDirection(TDirGlyphType AType, double V1, double V2, double V3,
                                       const TQvxPointRec& A1 = {1, 0, 0}, const TQvxPointRec& A2 = {0, 1, 0},
                                       const TQvxPointRec& A3 = {0, 0, 1}) {
    return this->FData.AddDirGlyph({0, 0, 0}, kRed, A1, A2, A3, V1, V2, V3, AType, kMain);
  }
  TPlotRecDirectionGlyph* AddColoured(TDirGlyphType AType, double V1, double V2, double V3,
                                      const TQvxPointRec& A1 = {1, 0, 0}, const TQvxPointRec& A2 = {0, 1, 0},
                                      const TQvxPointRec& A3 = {0, 0, 1}) {
    return this->FData.AddDirGlyph({0, 0, 0}, kRed, kGreen, kBlue, A1, A2, A3, V1, V2, V3, AType, kMain);
  }
};

using GlyphRendererTest = GlyphTestOf<TOpenGLRenderer>;
using PlaneGlyphRendererTest = GlyphTestOf<TOpenGLRenderer2D>;

// --- position glyphs ------------------------------------------------------------------------

TEST_F(GlyphRendererTest, PositionGlyphsSpanHalfTheirSizeToEachSideInEveryMode) {
  ExpectPositionSpans({1, 2, 3, 4, 5, 6});
}

TEST_F(PlaneGlyphRendererTest, PositionGlyphsSpanHalfTheirSizeIn2DViewsWithDepthTestingOffAfterwards) {
  ExpectPositionSpans({1, 2, 6});
  EXPECT_EQ(MakeFor(AddPosition(TPosGlyphType::pgtBox, 1), 1).ClassName(), "TPlotRecPositionGlyphRenderer2D1");
  EXPECT_EQ(MakeFor(AddPosition(TPosGlyphType::pgtBox, 1), 6).ClassName(), "TPlotRecPositionGlyphRenderer2D2");
  EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
  GLboolean depthWrites = GL_TRUE;
  glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
  EXPECT_FALSE(depthWrites);
}

TEST_F(GlyphRendererTest, ModesOneAndTwoDrawEachShapeTheArraysTheShapeOfTheFirstGlyph) {
  // A box at (-2, 0) first, then a sphere at (2, 0), both of size 2: the corner (2.85, 0.85) lies in a box only.
  for (const std::int32_t mode : {1, 2, 3, 4, 5}) {
    SCOPED_TRACE(mode);
    Clean();
    TBasePlotRecRenderer& renderer = Make(AddPosition(TPosGlyphType::pgtBox, 2, {-2, 0, 0}), mode);
    TPlotRecPositionGlyph* sphere = AddPosition(TPosGlyphType::pgtSphere, 2, {2, 0, 0}, kGreen);
    ASSERT_TRUE(renderer.AcceptPlotRec(sphere));
    renderer.AddPlotRec(sphere);
    renderer.RenderNormal();
    EXPECT_EQ(At(-2 + 0.85, 0.85), Rgba(kRed));
    EXPECT_EQ(At(2, 0), Rgba(kGreen));
    EXPECT_EQ(At(2.85, 0.85) == Rgba(kGreen), mode >= 3);
  }
}

TEST_F(GlyphRendererTest, TransparentGlyphsBlendInModesOneAndTwoAndAreOpaqueInTheArrays) {
  for (const std::int32_t mode : {1, 2, 3, 4, 5}) {
    SCOPED_TRACE(mode);
    Clean();
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    TPlotRecPositionGlyph* glyph = AddPosition(TPosGlyphType::pgtBox, 2);
    glyph->SetIsTransparent(true);
    Make(glyph, mode).RenderNormal();
    const test::RGBA pixel = At(0, 0);
    EXPECT_EQ(pixel[0], 255);
    if (mode <= 2) {
      EXPECT_NEAR(pixel[1], 255 - 89, 2);
    } else {
      EXPECT_EQ(pixel[1], 0);
    }
  }
}

TEST_F(GlyphRendererTest, PositionMeshesOfPrecision4AndGlyphsOfSize0) {
  UsePrecision(4);
  struct Case {
    TPosGlyphType Type;
    std::size_t Vertices;
    std::size_t Indices;
  };
  for (const Case& c : {Case{TPosGlyphType::pgtSphere, 14, 72}, Case{TPosGlyphType::pgtSuperQuadric, 62, 360},
                        Case{TPosGlyphType::pgtBox, 24, 36}}) {
    SCOPED_TRACE(Ord(c.Type));
    auto& renderer = MakeAs<TPlotRecPositionGlyphRenderer3>(AddPosition(c.Type, 2), 3);
    TPlotRecPositionGlyph* empty = AddPosition(c.Type, 0, {1, 1, 1});
    renderer.AddPlotRec(empty);
    renderer.BuildBuffers();
    const glyph_mesh::TGlyphArrays& arrays = renderer.Arrays();
    ASSERT_EQ(arrays.Vectors.size(), 2 * 3 * c.Vertices);
    ASSERT_EQ(arrays.Indices.size(), 2 * c.Indices);
    EXPECT_EQ(arrays.IndexCount, static_cast<std::int32_t>(2 * c.Indices));
    // The first glyph's indices lie in its own vertices. The empty glyph's slots stay zero, except a box's
    // corners, which sit at its position with indices into its own vertices.
    const bool box = c.Type == TPosGlyphType::pgtBox;
    for (std::size_t i = 0; i < arrays.Indices.size(); ++i) {
      const std::size_t glyph = i / c.Indices;
      if (glyph == 0 || box) {
        ASSERT_EQ(arrays.Indices[i] / c.Vertices, glyph) << i;
      } else {
        ASSERT_EQ(arrays.Indices[i], 0u) << i;
      }
    }
    const auto second = arrays.Vectors.begin() + static_cast<std::ptrdiff_t>(3 * c.Vertices);
    EXPECT_EQ(std::all_of(second, arrays.Vectors.end(), [](float v) { return v == 0; }), !box);
  }
  // Alone, a glyph of size 0 shows nothing in any mode.
  for (const std::int32_t mode : {1, 2, 3, 4, 5}) {
    Clean();
    Make(AddPosition(TPosGlyphType::pgtSphere, 0), mode).RenderNormal();
    EXPECT_EQ(LitPixels(), 0) << mode;
  }
}

TEST_F(GlyphRendererTest, ArraysListsAndBuffersAreKeptUntilClearAndThenBuiltFromTheRecordsAsTheyAre) {
  TPlotRecPositionGlyph* glyph = AddPosition(TPosGlyphType::pgtBox, 2);
  auto& positions = MakeAs<TPlotRecPositionGlyphRenderer5>(glyph, 5);
  TPlotRecDirectionGlyph* direction = AddDirection(TDirGlyphType::dgtBox, 2, 2, 2);
  auto& directions = MakeAs<TPlotRecDirectionGlyphRenderer5>(direction, 5);
  auto& list = MakeAs<TPlotRecDirectionGlyphRenderer2>(direction, 6);
  for (TBasePlotRecRenderer* renderer : std::vector<TBasePlotRecRenderer*>{&positions, &directions, &list}) {
    SCOPED_TRACE(renderer->ClassName());
    glyph->Position().SetPoint(0, 0, 0);
    direction->Position().SetPoint(0, 0, 0);
    Clean();
    renderer->RenderNormal();
    EXPECT_EQ(At(0, 0), Rgba(kRed));
    // Moved records are drawn where they were until the renderer is cleared.
    glyph->Position().SetPoint(2, 2, 0);
    direction->Position().SetPoint(2, 2, 0);
    Clean();
    renderer->RenderExport();
    EXPECT_EQ(At(0, 0), Rgba(kRed));
    renderer->Clear();
    Clean();
    renderer->RenderNormal();
    EXPECT_EQ(At(0, 0), kBlack);
    EXPECT_EQ(At(2, 2), Rgba(kRed));
  }
  EXPECT_NE(positions.Buffers().Vertex, 0u);
  EXPECT_NE(directions.Buffers().Index, 0u);
  // The direction glyphs' buffers draw alone: their client arrays are freed, the count kept.
  EXPECT_TRUE(directions.Arrays().Vectors.empty());
  EXPECT_TRUE(directions.Arrays().Indices.empty());
  EXPECT_GT(directions.Arrays().IndexCount, 0);
  EXPECT_NE(list.CallListNormal(), 0u);
  positions.Clear();
  directions.Clear();
  list.Clear();
  EXPECT_EQ(positions.Buffers().Vertex, 0u);
  EXPECT_EQ(directions.Buffers().Index, 0u);
  EXPECT_EQ(directions.Arrays().IndexCount, 0);
  EXPECT_EQ(list.CallListNormal(), 0u);
}

TEST_F(GlyphRendererTest, GlyphsAreNeverPickedNorDrawnInQuickPassesAndNeverFollowTheZoom) {
  for (const std::int32_t mode : {1, 2, 3, 4, 5, 6}) {
    SCOPED_TRACE(mode);
    for (TPlotRec* record :
         std::vector<TPlotRec*>{AddPosition(TPosGlyphType::pgtBox, 2), AddDirection(TDirGlyphType::dgtBox, 2, 2, 2)}) {
      TBasePlotRecRenderer& renderer = Make(record, mode);
      EXPECT_FALSE(renderer.IsZoomDepenant());
      Clean();
      renderer.RenderQuick();
      renderer.RenderSelect(true);
      EXPECT_EQ(LitPixels(), 0) << renderer.ClassName();
    }
  }
  EXPECT_EQ(FRenderer.ColorPlotRecRefList().Count(), 0);
}

TEST_F(GlyphRendererTest, GlyphsThatAreNotNumbersOrOfAnUnknownTypeDrawNothing) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  constexpr double inf = std::numeric_limits<double>::infinity();
  std::vector<TPlotRec*> records;
  records.push_back(AddPosition(TPosGlyphType::pgtSphere, nan));
  records.push_back(AddPosition(TPosGlyphType::pgtSuperQuadric, 2, {inf, 0, 0}));
  records.push_back(AddPosition(static_cast<TPosGlyphType>(7), 2));
  records.push_back(AddDirection(TDirGlyphType::dgtEllips, nan, 1, 1));
  records.push_back(AddColoured(TDirGlyphType::dgtSuperQuadric, 1, 1, 1, {nan, 0, 0}));
  records.push_back(AddDirection(static_cast<TDirGlyphType>(9), 2, 2, 2));
  records.push_back(AddColoured(static_cast<TDirGlyphType>(9), 2, 2, 2));
  // A multi-coloured glyph of three values 0 has no shape in the arrays.
  records.push_back(AddColoured(TDirGlyphType::dgtBox, 0, 0, 0));
  for (std::size_t i = 0; i < records.size(); ++i)
    for (const std::int32_t mode : {1, 2, 3, 4, 5}) {
      SCOPED_TRACE(testing::Message() << "record " << i << " mode " << mode);
      Clean();
      TBasePlotRecRenderer& renderer = Make(records[i], mode);
      renderer.RenderNormal();
      // The arrays draw a glyph of any type as a super-quadric.
      const bool shown = (i == 5 || i == 6) && mode >= 3;
      EXPECT_EQ(LitPixels() > 0, shown);
      EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

// --- direction glyphs -----------------------------------------------------------------------

TEST_F(GlyphRendererTest, DirectionGlyphsSpanTheirValuesAlongTheirAxes) {
  struct Case {
    TDirGlyphType Type;
    double V1, V2;
    TQvxPointRec A1;
    bool Coloured;
    int Across;  // lit pixels in modes 1, 2 and 6
    int Down;
    int ArrayAcross;  // and in modes 3 to 5
    int ArrayDown;
  };
  const Case cases[] = {
      // Box and super-quadric ±V/2, ellipsoid ±V.
      {TDirGlyphType::dgtBox, 2, 2, {1, 0, 0}, false, 16, 16, 16, 16},
      {TDirGlyphType::dgtEllips, 2, 2, {1, 0, 0}, false, 32, 32, 16, 16},
      {TDirGlyphType::dgtSuperQuadric, 2, 2, {1, 0, 0}, false, 16, 16, 16, 16},
      // A negative value mirrors the glyph; an axis of length 2 doubles it along that axis.
      {TDirGlyphType::dgtEllips, -2, 2, {1, 0, 0}, false, 32, 32, 16, 16},
      {TDirGlyphType::dgtBox, 2, 2, {2, 0, 0}, false, 32, 16, 32, 16},
      {TDirGlyphType::dgtBox, 1, 3, {1, 0, 0}, false, 8, 24, 8, 24},
      // Multi-coloured: in the arrays ±D/2 whatever the values.
      {TDirGlyphType::dgtBox, 1, 3, {1, 0, 0}, true, 8, 24, 8, 8},
      {TDirGlyphType::dgtEllips, 3, 1, {1, 0, 0}, true, 48, 16, 8, 8},
  };
  for (const Case& c : cases)
    for (const std::int32_t mode : {1, 2, 3, 4, 5, 6}) {
      SCOPED_TRACE(testing::Message() << "type " << Ord(c.Type) << " values " << c.V1 << ", " << c.V2 << " coloured "
                                      << c.Coloured << " mode " << mode);
      Clean();
      TPlotRecDirectionGlyph* glyph =
          c.Coloured ? AddColoured(c.Type, c.V1, c.V2, 1, c.A1) : AddDirection(c.Type, c.V1, c.V2, 1, c.A1);
      Make(glyph, mode).RenderNormal();
      const bool arrays = mode >= 3 && mode <= 5;
      const int tolerance = c.Type == TDirGlyphType::dgtBox && !arrays ? 0 : 2;
      EXPECT_NEAR(Across(), arrays ? c.ArrayAcross : c.Across, tolerance);
      EXPECT_NEAR(Down(), arrays ? c.ArrayDown : c.Down, tolerance);
      EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

TEST_F(GlyphRendererTest, EachPartOfAColouredGlyphTakesTheColourOfItsDominantAxis) {
  // Single-coloured glyphs are drawn in the record's colour.
  Clean();
  Make(AddDirection(TDirGlyphType::dgtEllips, 2, 2, 2), 1).RenderNormal();
  EXPECT_EQ(At(0, 0), Rgba(kRed));
  // The faces across axis k of a box carry colour k: seen along z, the face of the third axis, or of the
  // first when that axis points along z.
  Clean();
  Make(AddColoured(TDirGlyphType::dgtBox, 2, 2, 2), 1).RenderNormal();
  EXPECT_EQ(At(0, 0), Rgba(kBlue));
  Clean();
  Make(AddColoured(TDirGlyphType::dgtBox, 2, 2, 2, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}), 1).RenderNormal();
  EXPECT_EQ(At(0, 0), Rgba(kRed));
  // Round shapes by the dominant axis of each point: z in the middle, x and y towards the sides.
  // A draw factor of 6: the arrays draw every coloured glyph ±3, the immediate ones ±4 (ellipsoid) or ±2.
  FRenderer.RenderSettings()->SetSymbolSize(0.06);
  for (const std::int32_t mode : {1, 3, 5}) {
    for (const TDirGlyphType type : {TDirGlyphType::dgtEllips, TDirGlyphType::dgtSuperQuadric}) {
      SCOPED_TRACE(testing::Message() << "type " << Ord(type) << " mode " << mode);
      Clean();
      Make(AddColoured(type, 4, 4, 4), mode).RenderNormal();
      const double side = mode == 1 ? (type == TDirGlyphType::dgtEllips ? 3.5 : 1.7) : 2.6;
      EXPECT_EQ(Dominant(At(0.05, 0.05)), 2);
      EXPECT_EQ(Dominant(At(side, 0.05)), 0);
      EXPECT_EQ(Dominant(At(0.05, side)), 1);
    }
  }
}

TEST_F(GlyphRendererTest, TransparentColouredBoxesBlendWhileRoundShapesAndTheArraysStayOpaque) {
  struct Case {
    TDirGlyphType Type;
    std::int32_t Mode;
    bool Blended;
  };
  for (const Case& c : {Case{TDirGlyphType::dgtBox, 1, true}, Case{TDirGlyphType::dgtEllips, 1, false},
                        Case{TDirGlyphType::dgtSuperQuadric, 2, false}, Case{TDirGlyphType::dgtBox, 3, false}}) {
    SCOPED_TRACE(testing::Message() << "type " << Ord(c.Type) << " mode " << c.Mode);
    Clean();
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    TPlotRecDirectionGlyph* glyph = AddColoured(c.Type, 2, 2, 2);
    glyph->SetIsTransparent(true);
    Make(glyph, c.Mode).RenderNormal();
    const test::RGBA pixel = At(0.05, 0.05);
    EXPECT_EQ(pixel[2], 255);
    EXPECT_NEAR(pixel[0], c.Blended ? 255 - 89 : 0, 2);
  }
}

TEST_F(GlyphRendererTest, TessellationCountsOfPrecisions4And5) {
  // P = 5: 8 rows and 15 segments, 7 × 15 × 2 ellipsoid and 8 × 15 × 2 super-quadric triangles; a box has 12.
  UsePrecision(5);
  struct Case {
    TDirGlyphType Type;
    GLuint Triangles;
  };
  for (const Case& c : {Case{TDirGlyphType::dgtEllips, 210}, Case{TDirGlyphType::dgtSuperQuadric, 240},
                        Case{TDirGlyphType::dgtBox, 12}})
    for (const bool coloured : {false, true}) {
      SCOPED_TRACE(testing::Message() << "type " << Ord(c.Type) << " coloured " << coloured);
      TBasePlotRecRenderer& renderer = Make(coloured ? AddColoured(c.Type, 2, 2, 2) : AddDirection(c.Type, 2, 2, 2), 1);
      EXPECT_EQ(PrimitivesGenerated([&] { renderer.RenderNormal(); }), c.Triangles);
    }
  // P = 4: 62 vertices and 360 indices a glyph in the arrays.
  UsePrecision(4);
  auto& renderer = MakeAs<TPlotRecDirectionGlyphRenderer3>(AddDirection(TDirGlyphType::dgtBox, 2, 2, 2), 3);
  renderer.AddPlotRec(AddColoured(TDirGlyphType::dgtEllips, 1, 2, 3));
  EXPECT_EQ(renderer.VerticesPerGlyph(), 62);
  EXPECT_EQ(renderer.IndicesPerGlyph(), 360);
  EXPECT_EQ(PrimitivesGenerated([&] { renderer.RenderNormal(); }), 240u);
  EXPECT_EQ(renderer.Arrays().Vectors.size(), 3u * 62 * 2);
  EXPECT_EQ(renderer.Arrays().Colours.size(), 3u * 62 * 2);
  EXPECT_EQ(renderer.Arrays().IndexCount, 720);
}

TEST_F(GlyphRendererTest, TheExponentsOfAMultiColouredGlyphFollowHowFarItsValuesDiffer) {
  // The squareness of the equator: the largest of min(|x|, |y|) over the vertices near z = 0, in units of D/2.
  const auto squareness = [this](double V1, double V2, double V3) {
    auto& renderer = MakeAs<TPlotRecDirectionGlyphRenderer3>(AddColoured(TDirGlyphType::dgtBox, V1, V2, V3), 3);
    renderer.BuildBuffers();
    const std::vector<float>& v = renderer.Arrays().Vectors;
    double largest = 0;
    for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
      EXPECT_TRUE(std::isfinite(v[i]) && std::isfinite(v[i + 1]) && std::isfinite(v[i + 2])) << i;
      if (std::fabs(v[i + 2]) < 1e-6) largest = std::max(largest, std::min(std::fabs(v[i]), std::fabs(v[i + 1])) / 0.5);
    }
    return largest;
  };
  // Values (1, 1, 1): both exponents 1, a round equator whose grid point at 30 degrees has min 0.5.
  EXPECT_NEAR(squareness(1, 1, 1), 0.5, 1e-6);
  // Values (3, 1, 1): cl = 0.4, cp = 0, so the inner exponent is 0.6^3.2 (0.195): 0.5^0.195 at 30 degrees.
  EXPECT_NEAR(squareness(3, 1, 1), std::pow(0.5, std::pow(0.6, 3.2)), 1e-6);
  // |V2| above |V1| + 3 |V3| takes 1 - cp as 0 (exponent 0): a finite glyph, squarer still.
  EXPECT_GT(squareness(1, 5, 0), 0.9);
  EXPECT_EQ(squareness(-3, 1, 1), squareness(3, 1, 1));
}

TEST(GlyphArraysTest, CountsBeyond32BitsRaiseTheIntegerOverflowErrorBeforeAnythingIsSized) {
  glyph_mesh::TGlyphArrays arrays;
  EXPECT_THROW(arrays.Size(20'000'000, 62, 360), EIntOverflow);
  EXPECT_THROW(arrays.Size(7'000'000, 24, 360), EIntOverflow);
  EXPECT_TRUE(arrays.Vectors.empty());
  EXPECT_THROW(glyph_mesh::RingIndices(100'000, 100'000), EIntOverflow);
}

}  // namespace glyph_record_renderers_test
}  // namespace qvx
