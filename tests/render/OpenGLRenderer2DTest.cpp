// The renderer of 2D views: its quadric precision, projection and clip
// planes, client-to-world conversions with and without an output, whole
// frames of the strip's plane scene (no depth test, clicks on faces and
// pipes, zooms that rebuild the zoom-dependent renderers and their picks) and
// the 2D factory's table.
#include "visualization/rendering/OpenGLRenderer2D.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/GLContextGuard.h"
#include "tests/support/PlotDataFixture.h"
#include "visualization/core/OpenGLRenderSettings.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRecCollections.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/PlotRecSymbols.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/core/RenderOutput.h"
#include "visualization/rendering/OpenGLRuntimeSettings.h"
#include "visualization/rendering/PlotRecRendererFactoryOpenGL2D.h"

namespace qvx {
namespace opengl_renderer_2d_test {

// The projection set-up open to the test.
class TProjectionRenderer : public TOpenGLRenderer2D {
public:
  using TOpenGLRenderer2D::TOpenGLRenderer2D;
  using TOpenGLRenderer2D::SetupProjection;
};

// A 2D world over (0, 0) … (2, 1) drawn 64 × 32 pixels: the view rectangle is the box widened by a tenth each way.
struct TPlane {
  TPlane() {
    TBox box;
    box.ExpandToContain(TQvxPointRec(0, 0, 0));
    box.ExpandToContain(TQvxPointRec(2, 1, 0));
    World.SetBoundingBox(box);
    World.SetDrawingWidth(64);
    World.SetDrawingHeight(32);
    Renderer.SetPlotWorld(&World);
  }
  ~TPlane() { Renderer.SetPlotWorld(static_cast<TPlotWorld*>(nullptr)); }
  TPlotWorld2D World{nullptr};
  TProjectionRenderer Renderer{nullptr, nullptr, nullptr};
};

TEST(OpenGLRenderer2DTest, QuadricPrecisionIsSymbolSizeTimes1e6PerRecordWithin4And12) {
  struct Case {
    std::int32_t Records;
    double SymbolSize;
    TRenderQuality Quality;
    std::int32_t Precision;
  };
  constexpr TRenderQuality normal = TRenderQuality::rqNormal;
  for (const Case& c : {Case{1000, 0.01, normal, 10}, Case{100000, 0.01, normal, 4}, Case{700, 0.01, normal, 12},
                        Case{1600, 0.01, normal, 6}, Case{1000, 0.0105, normal, 10}, Case{1000, 0.0075, normal, 8},
                        Case{1000, 0.01, TRenderQuality::rqBetter, 24}, Case{0, 0.01, normal, 12},
                        Case{10, std::numeric_limits<double>::quiet_NaN(), normal, 12},
                        Case{1000, 0.01, TRenderQuality::rqLower, 10}}) {
    SCOPED_TRACE(testing::Message() << c.Records << " records, symbol size " << c.SymbolSize);
    TPlotData data;
    for (std::int32_t i = 0; i < c.Records; ++i)
      data.AddLine({0, 0, 0}, {1, 0, 0}, 0, TPenStyle::psSolid, 0, TPlotRecLayer::layerMain);
    TOpenGLRenderer2D renderer(nullptr, nullptr, nullptr);
    renderer.SetPlotData(&data);
    renderer.RenderSettings()->SetSymbolSize(c.SymbolSize);
    renderer.RenderSettings()->SetQuality(c.Quality);
    EXPECT_EQ(renderer.PrimitiveQuadricPrecision(), c.Precision);
    renderer.SetPlotData(static_cast<TPlotData*>(nullptr));
  }
}

TEST(OpenGLRenderer2DTest, TheProjectionIsTheViewRectangleWithClipPlanesNeverInsideMinus1And1) {
  test::GLContextGuard gl(8, 8);
  struct Case {
    double SymbolSize;
    double Zoom;
    double Near;
    double Far;
  };
  // The box's diagonal is √5: the symbol draw factor is √5 × symbol size / zoom.
  const double diagonal = std::sqrt(5.0);
  for (const Case& c : {Case{1e-6, 1, -1, 1}, Case{10, 1, -20 * diagonal, 20 * diagonal}, Case{10, 19000, -1, 1},
                        Case{std::numeric_limits<double>::infinity(), 1, -1, 1}}) {
    SCOPED_TRACE(testing::Message() << "symbol size " << c.SymbolSize << " zoom " << c.Zoom);
    TPlane plane;
    plane.Renderer.RenderSettings()->SetSymbolSize(c.SymbolSize);
    plane.World.ZoomInfo().SetFactor(c.Zoom);
    double zNear = 0, zFar = 0;
    plane.Renderer.ClipPlanes(zNear, zFar);
    EXPECT_NEAR(zNear, c.Near, 1e-9);
    EXPECT_NEAR(zFar, c.Far, 1e-9);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    plane.Renderer.SetupProjection();
    GLdouble m[16] = {};
    glGetDoublev(GL_PROJECTION_MATRIX, m);
    // GL builds the matrix in single precision: its differences of close edges lose digits at high zooms.
    const TRRect r = plane.World.GetViewRect(2.0);
    const auto near = [&](double AValue, double AExpected) {
      EXPECT_NEAR(AValue, AExpected, (c.Zoom > 1 ? 1e-3 : 1e-6) * std::fabs(AExpected));
    };
    near(m[0], 2 / (r.Right - r.Left));
    near(m[5], 2 / (r.Bottom - r.Top));
    near(m[10], -2 / (c.Far - c.Near));
    near(m[13], -(r.Bottom + r.Top) / (r.Bottom - r.Top));
    EXPECT_EQ(plane.Renderer.PixelSize(), 1 / c.Zoom);
    EXPECT_NEAR(plane.Renderer.ScreenFactor(), std::sqrt(64.0 * 64 + 32 * 32) / 1810, 1e-12);
    // The model view is left current, and holds the identity: no camera.
    EXPECT_EQ(
        [] {
          GLint mode = 0;
          glGetIntegerv(GL_MATRIX_MODE, &mode);
          return mode;
        }(),
        GL_MODELVIEW);
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    EXPECT_EQ(m[12], 0.0);
    EXPECT_EQ(m[0], 1.0);
  }
}

TEST(OpenGLRenderer2DTest, ClientPixelsMapToTheirCentresInTheViewRectangleWithOrWithoutAnOutput) {
  for (const double zoom : {1.0, 19000.0}) {
    SCOPED_TRACE(zoom);
    TPlane plane;
    plane.World.ZoomInfo().SetFactor(zoom);
    const TRRect r = plane.World.GetViewRect(2.0);
    const double pixelX = (r.Right - r.Left) / 64, pixelY = (r.Bottom - r.Top) / 32;
    // Client (0, 0) is the top-left pixel: half a pixel in from the left edge and down from the top (the larger y).
    const TQvxPointRec topLeft = plane.Renderer.ClientToWorldNoHit(0, 0);
    EXPECT_NEAR(topLeft.X, r.Left + pixelX / 2, 1e-12 * (1 + std::fabs(r.Left)));
    EXPECT_NEAR(topLeft.Y, r.Bottom - pixelY / 2, 1e-12 * (1 + std::fabs(r.Bottom)));
    EXPECT_EQ(topLeft.Z, 0.0);
    const TQvxPointRec bottomRight = plane.Renderer.ClientToWorldNoHit(63, 31);
    EXPECT_NEAR(bottomRight.X, r.Right - pixelX / 2, 1e-12 * (1 + std::fabs(r.Right)));
    EXPECT_NEAR(bottomRight.Y, r.Top + pixelY / 2, 1e-12 * (1 + std::fabs(r.Top)));
    // Without an output there is nothing under the pixel: the answer is its centre, never left unwritten.
    const TQvxPointRec clicked = plane.Renderer.ClientToWorld(0, 0);
    EXPECT_EQ(clicked.X, topLeft.X);
    EXPECT_EQ(clicked.Y, topLeft.Y);
    EXPECT_EQ(clicked.Z, 0.0);
    // The projection takes the view rectangle's corners to the drawing's.
    std::int32_t x = -1, y = -1;
    plane.Renderer.WorldToClient({r.Left, r.Bottom, 0}, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    plane.Renderer.WorldToClient({r.Right, r.Top, 0}, x, y);
    EXPECT_EQ(x, 64);
    EXPECT_EQ(y, 32);
  }
  // Without a world or a drawing: the origin.
  TOpenGLRenderer2D bare(nullptr, nullptr, nullptr);
  const TQvxPointRec origin = bare.ClientToWorld(3, 4);
  EXPECT_EQ(origin.X, 0.0);
  EXPECT_EQ(origin.Y, 0.0);
}

// A whole frame of the strip's plane scene into a picture, mode by mode.
class Renderer2DFrameTest : public testing::TestWithParam<std::int32_t> {
protected:
  static constexpr std::int32_t kWidth = 96;
  static constexpr std::int32_t kHeight = 64;

  Renderer2DFrameTest() {
    Renderer.RenderSettings()->SetHardwareMode(GetParam());
    // Single samples: colours of edges stay unmixed.
    Renderer.RenderSettings()->SetAAMode(TAAModes::aaNone);
    Renderer.SetPlotWorld(&Scene.World);
    Renderer.SetPlotData(&Scene.Data);
    Renderer.SetOutputObject(&Picture);
  }
  ~Renderer2DFrameTest() override {}

  void Draw(TRenderQuality AQuality = TRenderQuality::rqNormal) {
    Renderer.RenderSettings()->SetQuality(AQuality);
    Renderer.Render();
    Renderer.RenderSettings()->SetQuality(TRenderQuality::rqNormal);
  }
  // The pixel of a world point.
  void ClientOf(const TQvxPointRec& APoint, std::int32_t& X, std::int32_t& Y) { Renderer.WorldToClient(APoint, X, Y); }
  // Pixels of a column in the plate's colour.
  int PlatePixelsInColumn(std::int32_t AX) {
    int count = 0;
    for (std::int32_t y = 0; y < kHeight; ++y)
      count += Picture.PixelColor(AX, y) == test::TPlot2DSceneFixture::kPlateColor;
    return count;
  }

  test::TPlot2DSceneFixture Scene{4, kWidth, kHeight, 40};
  TRenderBitmap Picture{kWidth, kHeight};
  TOpenGLRenderer2D Renderer{nullptr, nullptr, nullptr};
};

TEST_P(Renderer2DFrameTest, FacesLinesAndPipesAreDrawnInTheirOrderWithoutDepthTestAndPickedInThePlane) {
  // A face in front of the strip (nearer the viewer) drawn before one behind it: the later one shows.
  const TQvxPointRec a(0.2, 0.2, 0.5), b(0.8, 0.2, 0.5), c(0.5, 0.8, 0.5);
  Scene.Data.AddTriangle(c, b, a, 0x0000FF, TPlotRecLayer::layerAboveStructures);
  Scene.Data.AddTriangle(c - TQvxPointRec(0, 0, 1), b - TQvxPointRec(0, 0, 1), a - TQvxPointRec(0, 0, 1), 0xFF00FF,
                         TPlotRecLayer::layerAboveStructures);
  Renderer.Prepare({});
  Draw();
  EXPECT_FALSE(Renderer.OpenGLRuntimeSettings().DepthTest());
  EXPECT_FALSE(Renderer.OpenGLRuntimeSettings().DepthMask());
  EXPECT_FALSE(Renderer.OpenGLRuntimeSettings().PolygonOffset());
  std::int32_t x = 0, y = 0;
  ClientOf({0.5, 0.4, 0}, x, y);
  EXPECT_EQ(Picture.PixelColor(x, y), 0xFF00FF);
  // A clay face shows its colour (lit from the front), the cluster border its own.
  ClientOf({1.6, 0.3, 0}, x, y);
  EXPECT_NE(Picture.PixelColor(x, y), 0);
  ClientOf({1, 0.5, 0}, x, y);
  EXPECT_TRUE(Picture.PixelColor(x - 1, y) == test::TPlot2DSceneFixture::kBorderColor ||
              Picture.PixelColor(x, y) == test::TPlot2DSceneFixture::kBorderColor);

  // A click on a face answers the pixel's centre, one on the plate the nearest point of its axis.
  ClientOf({1.7, 0.5, 0}, x, y);
  const TQvxPointRec onFace = Renderer.ClientToWorld(x, y);
  const TQvxPointRec centre = Renderer.ClientToWorldNoHit(x, y);
  EXPECT_EQ(onFace.X, centre.X);
  EXPECT_EQ(onFace.Y, centre.Y);
  ClientOf({0.7, 0, 0}, x, y);
  const std::unique_ptr<TPlotRecList> picked = Renderer.PlotRecsAt(x, y, 0);
  ASSERT_GE(picked->Count(), 1);
  EXPECT_EQ((*picked)[0], Scene.Plate);
  const TQvxPointRec onPlate = Renderer.ClientToWorld(x, y);
  EXPECT_EQ(onPlate.Y, 0.0);
  EXPECT_NEAR(onPlate.X, Renderer.ClientToWorldNoHit(x, y).X, 1e-12);
  EXPECT_EQ(onPlate.Z, 0.0);
}

TEST_P(Renderer2DFrameTest, AZoomRebuildsTheZoomDependentRenderersAndTheirPicksAndSymbolsKeepTheirScreenSize) {
  Renderer.Prepare({});
  Draw();
  std::int32_t x = 0, y = 0;
  ClientOf({0.7, 0, 0}, x, y);
  const int thickness = PlatePixelsInColumn(x);
  EXPECT_GE(thickness, 3);
  ASSERT_GE(Renderer.PlotRecsAt(x, y, 0)->Count(), 1);
  EXPECT_GT(Renderer.ColorPlotRecRefList().Count(), 0);

  // Twice as close, centred on the plate.
  Scene.World.SetViewPort2D({0.5, 0.25, 0}, {1.5, -0.25, 0});
  Scene.World.SetZoomChanged(true);
  ASSERT_EQ(Scene.World.ZoomInfo().Factor(), 2);
  Renderer.Prepare({TVisChangeModes::vcmZoomChanged});
  // The pick colours went with the pipes' pick geometry.
  EXPECT_EQ(Renderer.ColorPlotRecRefList().Count(), 0);
  Draw(TRenderQuality::rqLower);
  EXPECT_TRUE(Scene.World.ZoomChanged());
  Draw();
  EXPECT_FALSE(Scene.World.ZoomChanged());
  EXPECT_EQ(Renderer.PixelSize(), 0.5);
  ClientOf({0.7, 0, 0}, x, y);
  EXPECT_NEAR(PlatePixelsInColumn(x), thickness, 1);
  const std::unique_ptr<TPlotRecList> picked = Renderer.PlotRecsAt(x, y, 0);
  ASSERT_GE(picked->Count(), 1);
  EXPECT_EQ((*picked)[0], Scene.Plate);
}

TEST_P(Renderer2DFrameTest, ZoomFactorsOf1And19000DrawAndPickWithoutFailing) {
  for (const double zoom : {1.0, 19000.0}) {
    Scene.World.ZoomInfo().SetFactor(zoom);
    Scene.World.SetZoomChanged(true);
    Renderer.Prepare({TVisChangeModes::vcmAllChanged});
    EXPECT_NO_THROW(Draw()) << zoom;
    EXPECT_NO_THROW(Renderer.PlotRecsAt(kWidth / 2, kHeight / 2, 2)) << zoom;
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, Renderer2DFrameTest, testing::Values(1, 2, 3, 4, 5, 6));

TEST(PlotRecRendererFactory2DTest, SymbolsArrowsDisksAndGlyphsGetTheir2DClassesAndTheRestThe3DOnes) {
  struct Case {
    std::unique_ptr<TPlotRec> Record;
    const char* Mode1;
    const char* Mode3;
    const char* Mode6;
  };
  const TQvxPointRec a(0, 0, 0), b(1, 0, 0);
  std::vector<Case> cases;
  const auto add = [&](std::unique_ptr<TPlotRec> ARecord, const char* A1, const char* A3, const char* A6) {
    cases.push_back({std::move(ARecord), A1, A3, A6});
  };
  add(std::make_unique<TPlotRecSymbolNodeSelected>(), "TPlotRecSelectedSymbolRenderer1",
      "TPlotRecSelectedSymbolRenderer1", "TPlotRecSelectedSymbolRenderer1");
  add(std::make_unique<TPlotRecSymbolAnchorSelected>(), "TPlotRecSelectedSymbolRenderer1",
      "TPlotRecSelectedSymbolRenderer1", "TPlotRecSelectedSymbolRenderer1");
  add(std::make_unique<TPlotRecSymbolPlasticPointRect>(), "TPlotRecPlasticPointRenderer",
      "TPlotRecPlasticPointRenderer", "TPlotRecPlasticPointRenderer");
  add(std::make_unique<TPlotRecSymbolLiquefaction>(), "TPlotRecCapRenderer", "TPlotRecCapRenderer",
      "TPlotRecCapRenderer");
  add(std::make_unique<TPlotRecSymbolAnchor>(), "TPlotRecSymbolRenderer1", "TPlotRecSymbolRenderer1",
      "TPlotRecSymbolRenderer1");
  add(std::make_unique<TPlotRecSymbolPipe>(), "TPlotRecSymbolRenderer1", "TPlotRecSymbolRenderer1",
      "TPlotRecSymbolRenderer1");
  add(std::make_unique<TPlotRecSymbolFixation>(), "TPlotRecSymbolRenderer1", "TPlotRecSymbolRenderer2",
      "TPlotRecSymbolRenderer2");
  add(std::make_unique<TPlotRecArrow>(), "TPlotRecArrowRenderer12D", "TPlotRecArrowRenderer22D",
      "TPlotRecArrowRenderer22D");
  add(std::make_unique<TPlotRecRotationArrow>(), "TPlotRecRotationArrowRenderer1", "TPlotRecRotationArrowRenderer2",
      "TPlotRecRotationArrowRenderer2");
  add(std::make_unique<TPlotRecDiskSelected>(), "TPlotRecSelectedDiskRenderer12D", "TPlotRecSelectedDiskRenderer12D",
      "TPlotRecSelectedDiskRenderer12D");
  add(std::make_unique<TPlotRecDisk>(), "TPlotRecDiskRenderer12D", "TPlotRecDiskRenderer12D",
      "TPlotRecDiskRenderer12D");
  add(std::make_unique<TPlotRecStressPointCollection>(), "TPlotRecStressPointCollectionRenderer1",
      "TPlotRecStressPointCollectionRenderer3", "TPlotRecStressPointCollectionRenderer6");
  add(std::make_unique<TPlotRecPositionGlyph>(), "TPlotRecPositionGlyphRenderer2D1", "TPlotRecPositionGlyphRenderer2D2",
      "TPlotRecPositionGlyphRenderer2D2");
  add(std::make_unique<TPlotRecPipe>(a, b, 0, 1, nullptr), "TPlotRecPipeRenderer1", "TPlotRecPipeRenderer3",
      "TPlotRecPipeRenderer5");
  add(std::make_unique<TPlotRecLine>(), "TPlotRecLineRenderer1", "TPlotRecLineRenderer3", "TPlotRecLineRenderer5");
  add(std::make_unique<TPlotRecTriangle>(a, b, TQvxPointRec(0, 1, 0), 0, false, false, nullptr),
      "TPlotRecTriangleRenderer1", "TPlotRecTriangleRenderer3", "TPlotRecTriangleRenderer5");
  using Factory = TPlotRecRendererFactoryOpenGL2D;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Record->ClassName());
    EXPECT_EQ(Factory::RendererClassName(c.Record.get(), 1), c.Mode1);
    EXPECT_EQ(Factory::RendererClassName(c.Record.get(), 3), c.Mode3);
    EXPECT_EQ(Factory::RendererClassName(c.Record.get(), 6), c.Mode6);
    // Modes outside 1 to 6 are read as the nearest of them.
    EXPECT_EQ(Factory::RendererClassName(c.Record.get(), 0), c.Mode1);
    EXPECT_EQ(Factory::RendererClassName(c.Record.get(), 7), c.Mode6);
  }
  EXPECT_EQ(Factory::RendererClassName(nullptr, 1), "TNullPlotRecRenderer");

  // The registered families are made, the 2D ones and those of the 3D table.
  TOpenGLRenderer2D renderer(nullptr, nullptr, nullptr);
  renderer.RenderSettings()->SetHardwareMode(3);
  Factory factory(renderer);
  EXPECT_EQ(factory.GetRenderer(cases[13].Record.get())->ClassName(), "TPlotRecPipeRenderer3");
  EXPECT_EQ(factory.GetRenderer(cases[7].Record.get())->ClassName(), "TPlotRecArrowRenderer22D");
}

}  // namespace opengl_renderer_2d_test
}  // namespace qvx
