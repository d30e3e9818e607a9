// The sphere, torus-segment and axis-triad renderers on Mesa's software
// renderer: spheres sized by the symbol factor or in model units and see-
// through ones, the frame of a torus (its turn angles), the cone or disc at
// its ends, a reversed arc, the display list of mode 2, and the triad of a
// whole frame: in the lower right corner at its pixel size after a resize,
// over the model, at every drawing quality, leaving the viewport whole and
// blending on.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <vector>

#include "tests/support/PlotDataFixture.h"
#include "tests/support/RecordRendererFixture.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/OpenGLRenderSettings.h"
#include "visualization/core/PlotRecTris.h"
#include "visualization/core/RenderOutput.h"
#include "visualization/rendering/records/PlotRecModelAxis3DRenderer.h"
#include "visualization/rendering/records/PlotRecTorusSegmentWithArrowsRenderer.h"

namespace qvx {
namespace shape_record_renderers_test {

constexpr TColor kRed = 0x0000FF;
constexpr TColor kGreen = 0x00FF00;

// Record renderers of a 96-pixel window (48 pixels a unit) whose symbol draw factor is 0.1.
class ShapeTest : public test::UnitSymbolRecordRendererTest<TOpenGLRenderer, 96> {
protected:
  ShapeTest() { FRenderer.RenderSettings()->SetSymbolSize(0.001); }
  int LitPixels() {
    int lit = 0;
    for (std::int32_t y = 0; y < kSize; ++y) lit += LitInRow(y);
    return lit;
  }
  // The lit pixels of the picture, as a mask.
  std::vector<bool> Mask() {
    glFinish();
    const std::vector<std::uint8_t> pixels = FGL.Pixels();
    std::vector<bool> mask(static_cast<std::size_t>(kSize * kSize));
    for (std::int32_t y = 0; y < kSize; ++y)
      for (std::int32_t x = 0; x < kSize; ++x) mask[static_cast<std::size_t>(y * kSize + x)] = Lit(pixels, x, y);
    return mask;
  }
  static std::int32_t PixelX(double AX) { return static_cast<std::int32_t>(std::floor((AX + 1) / 2 * kSize)); }
  static std::int32_t PixelY(double AY) { return static_cast<std::int32_t>(std::floor((1 - AY) / 2 * kSize)); }
  bool LitAt(double AX, double AY) {
    glFinish();
    return Lit(FGL.Pixels(), PixelX(AX), PixelY(AY));
  }
};

TEST_F(ShapeTest, SpheresOfTheSymbolSizeFollowTheFactorWhileOthersKeepTheirModelRadius) {
  // Radius 2 symbol sizes and 0.2 model units: both 0.2 units (about 19 pixels across) at a factor of 0.1.
  TPlotRecSphere* symbol = test::AddSphere(FData, {-0.5, 0, 0}, 2, kRed, true);
  TPlotRecSphere* model = test::AddSphere(FData, {0.5, 0, 0}, 0.2, kGreen);
  TBasePlotRecRenderer& renderer = Make(symbol, 1);
  ASSERT_TRUE(renderer.AcceptPlotRec(model));  // a run of spheres shares one renderer
  renderer.AddPlotRec(model);
  renderer.RenderNormal();
  EXPECT_NEAR(LitInColumn(PixelX(-0.5)), 19, 2);
  EXPECT_NEAR(LitInColumn(PixelX(0.5)), 19, 2);
  EXPECT_EQ(Pixel(PixelX(0.5), kCentre), test::Rgba(kGreen));
  // Twice the symbol size: the symbol sphere doubles, the other stays.
  Reset();
  FRenderer.RenderSettings()->SetSymbolSize(0.002);
  TBasePlotRecRenderer& larger = Make(symbol, 3);
  larger.AddPlotRec(model);
  larger.RenderNormal();
  EXPECT_NEAR(LitInColumn(PixelX(-0.5)), 38, 2);
  EXPECT_NEAR(LitInColumn(PixelX(0.5)), 19, 2);
  // Nothing in the other passes.
  Reset();
  larger.RenderQuick();
  larger.RenderExport();
  larger.RenderSelect(true);
  EXPECT_EQ(LitPixels(), 0);
}

TEST_F(ShapeTest, ATransparentSphereIsBlendedWithAlpha89) {
  test::TSquareOptions whole;
  whole.Half = 1;
  Make(test::AddSquare(FData, 0.5, kRed, nullptr, whole), 1).RenderNormal();
  Make(test::AddSphere(FData, {0, 0, 0}, 0.3, kGreen, false, true), 1).RenderNormal();
  const test::RGBA pixel = Pixel();
  EXPECT_NEAR(pixel[0], 166, 3);
  EXPECT_NEAR(pixel[1], 89, 3);
}

// R·v for the turns of the torus frame: about z, then x, then y, each by minus its angle.
TQvxPointRec Turned(const TTorusFrameAngles& A, const TQvxPointRec& V) {
  const auto rz = [](double a, const TQvxPointRec& p) {
    return TQvxPointRec(std::cos(a) * p.X - std::sin(a) * p.Y, std::sin(a) * p.X + std::cos(a) * p.Y, p.Z);
  };
  const auto rx = [](double a, const TQvxPointRec& p) {
    return TQvxPointRec(p.X, std::cos(a) * p.Y - std::sin(a) * p.Z, std::sin(a) * p.Y + std::cos(a) * p.Z);
  };
  const auto ry = [](double a, const TQvxPointRec& p) {
    return TQvxPointRec(std::cos(a) * p.X + std::sin(a) * p.Z, p.Y, -std::sin(a) * p.X + std::cos(a) * p.Z);
  };
  return ry(-A.AboutY, rx(-A.AboutX, rz(-A.AboutZ, V)));
}

TEST(TorusFrameTest, TheTurnsTakeXAlongTheFirstAxisAndZAlongTheThird) {
  const double s = std::sqrt(0.5);
  struct Case {
    TQvxPointRec A1, A3;
  };
  for (const Case& c : std::vector<Case>{{{1, 0, 0}, {0, 0, 1}},
                                         {{0, 0, 1}, {0, 1, 0}},  // the third axis along y
                                         {{1, 0, 0}, {0, -1, 0}},
                                         {{0, 1, 0}, {-1, 0, 0}},
                                         {{1, 0, 0}, {0, 0, -1}},
                                         {{s, s, 0}, {0, 0, 1}},
                                         {{s, 0, -s}, {s, 0, s}},
                                         {{0, s, -s}, {0.0, s, s}}}) {
    SCOPED_TRACE(testing::Message() << c.A1.X << " " << c.A1.Y << " " << c.A1.Z << " / " << c.A3.X << " " << c.A3.Y
                                    << " " << c.A3.Z);
    const TTorusFrameAngles angles = TorusFrameAngles(c.A1, c.A3);
    const TQvxPointRec x = Turned(angles, TQvxPointRec::UnitX()), z = Turned(angles, TQvxPointRec::UnitZ());
    EXPECT_NEAR((x - c.A1).Length(), 0, 1e-9);
    EXPECT_NEAR((z - c.A3).Length(), 0, 1e-9);
  }
  EXPECT_EQ(TorusFrameAngles({0, 0, 1}, {0, 1, 0}).AboutY, 0);
  EXPECT_EQ(TorusFrameAngles({0, 0, 1}, {0, -1, 0}).AboutY, 0);
}

TEST_F(ShapeTest, TheTorusEndsCarryAConeWhereTheArrowIsShownAndAFlatDiscOtherwise) {
  // The quarter arc from (0.5, 0) to (0, 0.5), seen from +z: a start arrow points back along -y, its cone
  // (radius 0.2, length 0.4) reaching below the arc's start, which the bare tube (radius 0.1) never does.
  for (const bool shown : {true, false}) {
    SCOPED_TRACE(shown);
    Reset();
    TPlotRecTorusSegmentWithArrows* torus = test::AddTorusSegment(FData, kRed);
    torus->SetIsStartArrowVisible(shown);
    torus->SetIsStopArrowVisible(false);
    Make(torus, 1).RenderNormal();
    EXPECT_TRUE(LitAt(0.5, 0.2));  // the tube
    EXPECT_EQ(LitAt(0.5, -0.1), shown);
    EXPECT_EQ(LitAt(0.66, -0.05), shown);  // twice the tube's radius at the base
    EXPECT_FALSE(LitAt(0.5, -0.45));       // four radii long, no more
    EXPECT_FALSE(LitAt(-0.15, 0.5));       // no stop arrow
  }
  // Looking into the start end from behind (-y towards +y): the disc closes the tube.
  Reset();
  glMatrixMode(GL_MODELVIEW);
  glRotated(-90, 1, 0, 0);
  TPlotRecTorusSegmentWithArrows* closed = test::AddTorusSegment(FData, kRed);
  closed->SetIsStartArrowVisible(false);
  Make(closed, 1).RenderNormal();
  EXPECT_EQ(Pixel(PixelX(0.5), kCentre), test::Rgba(kRed));
  EXPECT_EQ(Pixel(PixelX(0.5) + 2, kCentre + 2), test::Rgba(kRed));
}

TEST_F(ShapeTest, ATorusRunningBackwardsDrawsTheSameTube) {
  const auto silhouette = [&](double AStart, double AStop) {
    Reset();
    TPlotRecTorusSegmentWithArrows* torus = test::AddTorusSegment(FData, kRed, AStart, AStop);
    torus->SetIsStartArrowVisible(false);
    torus->SetIsStopArrowVisible(false);
    Make(torus, 1).RenderNormal();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    return Mask();
  };
  const std::vector<bool> forward = silhouette(0, std::numbers::pi / 2);
  EXPECT_GT(std::count(forward.begin(), forward.end(), true), 200);
  EXPECT_EQ(silhouette(std::numbers::pi / 2, 0), forward);
}

TEST_F(ShapeTest, ShapesWithAnAxisAlongYOrValuesThatAreNoNumbersDrawWithoutError) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The third axis along y: the arc stands in the plane y = 0, seen edge-on as a band along x.
  TPlotRecTorusSegmentWithArrows* upright =
      FData.AddTorusWithArrow({0, 0, 0}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}, 0.5, 1, 0, std::numbers::pi / 2);
  upright->SetColor(kRed);
  Make(upright, 1).RenderNormal();
  EXPECT_TRUE(LitAt(0.5, 0));
  EXPECT_FALSE(LitAt(0.5, 0.3));
  Reset();
  TPlotRecTorusSegmentWithArrows* broken =
      FData.AddTorusWithArrow({nan, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 0.5, 1, 0, nan);
  broken->SetColor(kRed);
  Make(broken, 2).RenderNormal();
  Make(test::AddSphere(FData, {0, 0, 0}, nan, kRed), 1).RenderNormal();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_EQ(LitPixels(), 0);
  EXPECT_EQ(Integer(GL_MODELVIEW_STACK_DEPTH), 1);
}

TEST_F(ShapeTest, Mode2CompilesTheTorusOnceDrawsAsMode1AndDropsItsListOnClear) {
  TPlotRecTorusSegmentWithArrows* torus = test::AddTorusSegment(FData, kRed);
  Make(torus, 1).RenderNormal();
  const std::vector<bool> immediate = Mask();
  Reset();
  auto& listed = MakeAs<TPlotRecTorusSegmentWithArrowsRenderer2>(torus, 4);
  listed.RenderNormal();
  const std::uint32_t list = listed.DisplayList();
  EXPECT_GT(list, 0u);
  EXPECT_EQ(Mask(), immediate);
  Reset();
  listed.RenderExport();  // the export pass replays the list too
  EXPECT_EQ(listed.DisplayList(), list);
  EXPECT_EQ(Mask(), immediate);
  listed.Clear();
  EXPECT_EQ(listed.DisplayList(), 0u);
  EXPECT_EQ(glIsList(list), GL_FALSE);
}

TEST(ModelAxisTriadTest, TheTriadSizeFollowsTheFontResolutionOnly) {
  EXPECT_EQ(TPlotRecModelAxis3DRenderer1::TriadSize(96), 150);
  EXPECT_EQ(TPlotRecModelAxis3DRenderer1::TriadSize(48), 75);
  EXPECT_EQ(TPlotRecModelAxis3DRenderer1::TriadSize(120), 188);  // 187.5, halves to even
}

// Whole frames of a model (a red face over the whole drawing, in front of everything the triad's camera
// sees) with and without the axis triad.
class ModelAxisFrameTest : public testing::Test {
protected:
  ModelAxisFrameTest() {
    FSettings->SetFontResolution(48);  // a triad of 75 pixels
    FSettings->SetAAMode(TAAModes::aaNone);
    for (TPlotData* data : {&FPlain, &FWithAxes}) {
      TPlotRecTris* face = data->AddPlotRecTris(TPlotRecLayer::layerMain, false, true, false);
      const TQvxPointRec a(-50, -50, 0), b(50, -50, 0), c(50, 50, 0), d(-50, 50, 0), n(0, 0, 1);
      face->AddNormaledTri(a, b, c, n, n, n, kRed, nullptr);
      face->AddNormaledTri(a, c, d, n, n, n, kRed, nullptr);
    }
    FWithAxes.Add3DModelAxes();
    TBox box;
    box.ExpandToContain(TQvxPointRec(-1, -1, -1));
    box.ExpandToContain(TQvxPointRec(1, 1, 1));
    FWorld.SetBoundingBox(box);
    FWorld.SetMeshDiag(box.Diagonal());
    FWorld.Set3DCamera({1, -4, 3}, {0, 0, 0}, {0, 0, 1}, 0.6);
  }

  // The picture at the size, with the triad when asked.
  std::vector<TColor> Frame(std::int32_t AWidth, std::int32_t AHeight, bool AAxes) {
    FWorld.SetDrawingWidth(AWidth);
    FWorld.SetDrawingHeight(AHeight);
    // A renderer of its own for each picture (a full rebuild would empty the plot data's layers).
    TOpenGLRenderer renderer(nullptr, &FColors, nullptr);
    renderer.RenderSettings()->Assign(FSettings.get());
    renderer.SetPlotWorld(&FWorld);
    renderer.SetPlotData(AAxes ? &FWithAxes : &FPlain);
    TRenderBitmap picture(AWidth, AHeight);
    renderer.SetOutputObject(&picture);
    renderer.Prepare({});
    renderer.Render();
    renderer.SetOutputObject(nullptr);
    std::vector<TColor> pixels;
    for (std::int32_t y = 0; y < AHeight; ++y)
      for (std::int32_t x = 0; x < AWidth; ++x) pixels.push_back(picture.PixelColor(x, y));
    return pixels;
  }
  // The box of the pixels where the triad changed the picture, from the right and the bottom edge.
  struct TChange {
    std::int32_t Count = 0;
    std::int32_t FromRight = 1 << 20, FromBottom = 1 << 20, ToRight = -1, ToBottom = -1;
  };
  TChange Changed(std::int32_t AWidth, std::int32_t AHeight) {
    const std::vector<TColor> plain = Frame(AWidth, AHeight, false), axes = Frame(AWidth, AHeight, true);
    TChange change;
    for (std::int32_t y = 0; y < AHeight; ++y)
      for (std::int32_t x = 0; x < AWidth; ++x) {
        const std::size_t i = static_cast<std::size_t>(y * AWidth + x);
        if (plain[i] == axes[i]) continue;
        ++change.Count;
        const std::int32_t right = AWidth - 1 - x, bottom = AHeight - 1 - y;
        change.FromRight = std::min(change.FromRight, right);
        change.ToRight = std::max(change.ToRight, right);
        change.FromBottom = std::min(change.FromBottom, bottom);
        change.ToBottom = std::max(change.ToBottom, bottom);
      }
    return change;
  }

  TColorManager FColors;
  TPlotData FPlain;
  TPlotData FWithAxes;
  TPlotWorldGimbleLockZTop FWorld{nullptr};
  std::unique_ptr<TOpenGLRenderSettings> FSettings = std::make_unique<TOpenGLRenderSettings>();
};

TEST_F(ModelAxisFrameTest, TheTriadLiesOverTheModelInTheLowerRightCornerAndKeepsItsPixelSizeWhenResized) {
  const TChange first = Changed(160, 120);
  ASSERT_GT(first.Count, 80);  // drawn over the face in front of it
  EXPECT_LT(first.ToRight, 75);
  EXPECT_LT(first.ToBottom, 75);
  const TChange resized = Changed(200, 150);
  EXPECT_NEAR(resized.Count, first.Count, first.Count / 20);
  EXPECT_EQ(resized.FromRight, first.FromRight);
  EXPECT_EQ(resized.ToRight, first.ToRight);
  EXPECT_EQ(resized.FromBottom, first.FromBottom);
  EXPECT_EQ(resized.ToBottom, first.ToBottom);
  // The lower and the better qualities draw it too.
  for (const TRenderQuality quality : {TRenderQuality::rqLower, TRenderQuality::rqBetter}) {
    FSettings->SetQuality(quality);
    EXPECT_GT(Changed(160, 120).Count, 80) << Ord(quality);
  }
}

TEST_F(ShapeTest, AfterTheTriadTheViewportCoversTheDrawingAgainAndBlendingIsOn) {
  TPlotWorldGimbleLockZTop world(nullptr);
  world.SetDrawingWidth(kSize);
  world.SetDrawingHeight(kSize);
  world.SetMeshDiag(100);
  world.Set3DCamera({1, -4, 3}, {0, 0, 0}, {0, 0, 1}, 0.6);
  FRenderer.SetPlotWorld(&world);
  TPlotRec3DModelAxis axes;
  TBasePlotRecRenderer& renderer = Make(&axes, 1);
  EXPECT_FALSE(renderer.AcceptPlotRec(&axes));
  for (const int pass : {0, 1, 2}) {
    Reset();
    State().SetBlend(false);
    if (pass == 0) renderer.RenderNormal();
    if (pass == 1) renderer.RenderQuick();
    if (pass == 2) renderer.RenderExport();
    EXPECT_GT(LitPixels(), 50) << pass;
    std::array<GLint, 4> viewport{};
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    EXPECT_EQ(viewport, (std::array<GLint, 4>{0, 0, kSize, kSize})) << pass;
    EXPECT_EQ(glIsEnabled(GL_BLEND), GL_TRUE) << pass;
    EXPECT_TRUE(State().Blend()) << pass;
    EXPECT_EQ(Integer(GL_MODELVIEW_STACK_DEPTH), 1) << pass;
    EXPECT_EQ(Integer(GL_PROJECTION_STACK_DEPTH), 1) << pass;
  }
  // Never picked.
  Reset();
  renderer.RenderSelect(true);
  EXPECT_EQ(LitPixels(), 0);
  FRenderer.SetPlotWorld(&FWorld);
}

}  // namespace shape_record_renderers_test
}  // namespace qvx
