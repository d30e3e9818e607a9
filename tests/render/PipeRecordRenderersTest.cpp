// The pipe, selected-pipe and soft-cluster-border renderers on Mesa's
// software renderer, read back pixel by pixel: colours in every hardware
// mode, domed and flat caps, the tessellation of modes 3 to 5, picking, the
// highlight's polygon offset, borders on the silhouette as the camera turns,
// the dependence on the zoom in 2D views, and pipes of no length or with
// unusable ends.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "model/datamodel/ElementSides.h"
#include "tests/support/PlotDataFixture.h"
#include "tests/support/RecordRendererFixture.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/rendering/OpenGLRenderer2D.h"
#include "visualization/rendering/records/PlotRecPipeRenderer.h"

namespace qvx {
namespace pipe_record_renderers_test {

using test::Rgba;

// TColor holds red in the low byte and blue in the high one, so 0x0000FF is red and 0xFF0000 is
// blue; Rgba turns such a value into what Pixel reads back.
constexpr TColor kRed = 0x0000FF;
constexpr TColor kGreen = 0x00FF00;
constexpr TColor kBlue = 0xFF0000;

// Modes above 5 share the class of mode 5: mode 6 gives min(6, 5) = 5 and so
// "TPlotRecPipeRenderer5".
std::string ModeClass(std::int32_t AMode) { return "TPlotRecPipeRenderer" + std::to_string(std::min(AMode, 5)); }

// Pipes of a renderer whose symbol draw factor is 1 (symbol size 0.01 of a
// model diagonal of 100): a pipe of width w has radius 0.1 w. A 64-pixel
// window: 32 pixels to a unit.
class PipeRendererTest : public test::RecordRendererTest<TOpenGLRenderer, 64> {
protected:
  PipeRendererTest() {
    FWorld.SetMeshDiag(100);
    FRenderer.SetPlotWorld(&FWorld);
  }
  // FWorld is a member of this class and is destroyed before the base fixture that holds
  // FRenderer, so the renderer has to let go of the pointer here, while the world still exists.
  ~PipeRendererTest() override { FRenderer.SetPlotWorld(static_cast<TPlotWorld*>(nullptr)); }

  // The side decides whether a pipe can be picked, as the picking test shows; tests that only look
  // at colours pass it or leave it out.
  T3DElemSide* Side() { return FModel.SoilSide(1, TModelComponentType::esSoil_TSide_1); }
  // Client column and row of a point of the window (identity matrices).
  static std::int32_t Column(double AX) { return static_cast<std::int32_t>(std::floor((AX + 1) / 2 * kSize)); }
  // Rows count downwards from the top while y grows upwards, hence 1 - AY: y = 0.5 gives 0.5 / 2 *
  // 64 = row 16, y = 0 gives row 32 and y = -0.5 gives row 48.
  static std::int32_t Row(double AY) { return static_cast<std::int32_t>(std::floor((1 - AY) / 2 * kSize)); }
  // The camera at AEye looking at the origin.
  void LookFrom(const TQvxPointRec& AEye, const TQvxPointRec& AUp) { FWorld.Set3DCamera(AEye, {0, 0, 0}, AUp, 0.5); }

  TPlotWorldGimbleLockZTop FWorld{nullptr};
};

// The same pipes driven by a 2D renderer: a box of diagonal 100 at zoom 1 gives the factor 1 there too.
class PlanePipeRendererTest : public test::RecordRendererTest<TOpenGLRenderer2D, 64> {
protected:
  // The corners (0, 0) and (60, 80) make a 60-80-100 triangle, which is where the diagonal of 100
  // comes from.
  PlanePipeRendererTest() {
    TBox box;
    box.ExpandToContain(TQvxPointRec(0, 0, 0));
    box.ExpandToContain(TQvxPointRec(60, 80, 0));
    FWorld.SetBoundingBox(box);
    FRenderer.SetPlotWorld(&FWorld);
  }
  // Detaches the world for the same reason as in the 3D fixture: FWorld goes before the renderer
  // does.
  ~PlanePipeRendererTest() override { FRenderer.SetPlotWorld(static_cast<TPlotWorld*>(nullptr)); }

  TPlotWorld2D FWorld{nullptr};
};

TEST_F(PipeRendererTest, PipesShowTheirColourInEveryModeAndPass) {
  TPlotRecPipe* pipe = test::AddPipeAcross(FData, 0, kGreen, 2, Side());
  for (std::int32_t mode = 1; mode <= 6; ++mode)
    for (int pass = 0; pass < 3; ++pass) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << " pass " << pass);
      // Blackens the window before each combination; without it, green pixels of the previous mode
      // would satisfy the checks even if this one drew nothing.
      Reset();
      TBasePlotRecRenderer& renderer = Make(pipe, mode);
      EXPECT_EQ(renderer.ClassName(), ModeClass(mode));
      // The second draw runs on the state the first one left, in the renderer and in OpenGL, so a
      // pass that works only once is caught as well.
      for (int twice = 0; twice < 2; ++twice) {
        if (pass == 0) renderer.RenderNormal();
        if (pass == 1) renderer.RenderQuick();
        if (pass == 2) renderer.RenderExport();
      }
      // Radius 0.2: 6.4 pixels each way of the axis.
      EXPECT_EQ(Pixel(kCentre, kCentre), Rgba(kGreen));
      // Five pixels from the axis is still inside the 6.4 of the radius and eight is outside, so
      // the two checks enclose the edge without depending on how its own pixel is rasterised.
      EXPECT_EQ(Pixel(kCentre, kCentre - 5), Rgba(kGreen));
      EXPECT_EQ(Pixel(kCentre, kCentre - 8), kBlack);
      EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

TEST_F(PipeRendererTest, PipesEndInDomesIn3DViews) {
  // Width 5 gives radius 0.5, and the pipe stops at x = 0.5, well inside the window, so that its
  // end can be seen.
  TPlotRecPipe* pipe = test::AddPipeAcross(FData, 0, kGreen, 5, Side(), 0.5);
  for (std::int32_t mode = 1; mode <= 5; ++mode) {
    SCOPED_TRACE(mode);
    Reset();
    TBasePlotRecRenderer& renderer = Make(pipe, mode);
    renderer.RenderNormal();
    EXPECT_EQ(Pixel(Column(0.4), 31), Rgba(kGreen));
    // Column(0.55) is floor(1.55 / 2 * 64) = 49, just past the end at column 48: only a dome can
    // light it. Column(0.65) is 52 and must stay black, which limits how far the dome bulges.
    EXPECT_EQ(Pixel(Column(0.55), 31), Rgba(kGreen));
    EXPECT_EQ(Pixel(Column(0.65), 31), kBlack);
  }
}

TEST_F(PlanePipeRendererTest, PipesEndFlatIn2DViewsAndTheirDrawingFollowsTheZoom) {
  TPlotRecPipe* pipe = test::AddPipeAcross(FData, 0, kGreen, 5, nullptr, 0.5);
  TPlotRecPipeSelected* selected = test::AddSelectedPipeAcross(FData, 0, kGreen, 5, 0.5);
  TPlotRecSoftClusterPipe* border = test::AddSoftClusterBorder(FData, 0, kGreen, 1);
  for (std::int32_t mode = 1; mode <= 5; ++mode) {
    SCOPED_TRACE(mode);
    Reset();
    TBasePlotRecRenderer& renderer = Make(pipe, mode);
    EXPECT_TRUE(renderer.IsZoomDepenant());
    renderer.RenderNormal();
    // The same sum as Column in the 3D fixture, which this class does not inherit: 0.4 falls in
    // column 44, before the end of the pipe, and 0.55 in column 49, beyond it. A flat cap leaves
    // the second one black.
    const std::int32_t inside = static_cast<std::int32_t>((0.4 + 1) / 2 * kSize);
    const std::int32_t beyond = static_cast<std::int32_t>((0.55 + 1) / 2 * kSize);
    EXPECT_EQ(Pixel(inside, 31), Rgba(kGreen));
    EXPECT_EQ(Pixel(beyond, 31), kBlack);
  }
  // The highlight and the borders depend on the zoom here too; the highlight keeps its domes.
  EXPECT_TRUE(Make(border, 1).IsZoomDepenant());
  Reset();
  TBasePlotRecRenderer& highlight = Make(selected, 1);
  EXPECT_TRUE(highlight.IsZoomDepenant());
  highlight.RenderNormal();
  EXPECT_EQ(Pixel(static_cast<std::int32_t>((0.55 + 1) / 2 * kSize), 31), Rgba(kGreen));
}

TEST_F(PipeRendererTest, NoPipeRendererOf3DViewsDependsOnTheZoom) {
  TPlotRecPipe* pipe = test::AddPipeAcross(FData, 0, kGreen, 1);
  TPlotRecPipeSelected* selected = test::AddSelectedPipeAcross(FData, 0, kGreen, 1);
  TPlotRecSoftClusterPipe* border = test::AddSoftClusterBorder(FData, 0, kGreen, 1);
  for (std::int32_t mode = 1; mode <= 5; ++mode) EXPECT_FALSE(Make(pipe, mode).IsZoomDepenant()) << mode;
  EXPECT_FALSE(Make(selected, 1).IsZoomDepenant());
  EXPECT_FALSE(Make(border, 1).IsZoomDepenant());
}

TEST(PipeTessellationTest, TubesAlongAnyAxisHaveNoDegenerateTrianglesAndLieAtTheRadius) {
  using plot_rec_pipe_renderer::kFloatsPerCircleSegment;
  constexpr std::int32_t kSegments = 8;
  constexpr double kRadius = 0.25;
  // Both directions along z are included because a perpendicular found by a cross product with the
  // z axis vanishes there; (1, 2, 3) stands for a slanted pipe whose length is not 1.
  for (const TQvxPointRec& end : {TQvxPointRec(0, 0, 1), TQvxPointRec(0, 0, -1), TQvxPointRec(1, 2, 3)})
    for (const std::uint8_t caps : {plot_rec_pipe_renderer::kFlatCaps, plot_rec_pipe_renderer::kDomedCaps}) {
      SCOPED_TRACE(testing::Message() << end.ToString() << " caps " << int{caps});
      std::vector<float> vectors(kFloatsPerCircleSegment * kSegments), normals(vectors.size());
      plot_rec_pipe_renderer::TessellatePipe(vectors.data(), normals.data(), kSegments, {0, 0, 0}, end, kRadius, caps);
      const TQvxPointRec axis = end.Normalized();
      const auto point = [&](const std::vector<float>& A, std::size_t V) {
        return TQvxPointRec(A[3 * V], A[3 * V + 1], A[3 * V + 2]);
      };
      // Each segment gives four triangles, or 12 vertices and 36 floats: first come the 2 * 8
      // triangles of the side, then 8 of the cap at the start and 8 of the cap at the end. The
      // index ranges below rely on this order.
      for (std::size_t t = 0; t < 4 * kSegments; ++t) {
        const TQvxPointRec a = point(vectors, 3 * t), b = point(vectors, 3 * t + 1), c = point(vectors, 3 * t + 2);
        // The bound is far below any real triangle here: with radius 0.25 and 8 segments, a flat
        // cap's triangle covers 0.5 * 0.25 * 0.25 * sin 45° = 0.022.
        EXPECT_GT(TQvxPointRec::TriArea(a, b, c), 1e-4) << "triangle " << t;
        // Counter-clockwise seen from outside: the side faces away from the axis, the caps along it outwards.
        const TQvxPointRec faceNormal = TQvxPointRec::Cross(b - a, c - a);
        const TQvxPointRec middle = TQvxPointRec::MultiplyBy(a + b + c, 1.0 / 3);
        // Taking away the part along the axis leaves the direction straight out from it. This
        // needs no starting point subtracted, because the tube starts at the origin and its axis
        // passes through it.
        TQvxPointRec outward = middle - TQvxPointRec::MultiplyBy(axis, TQvxPointRec::Dot(middle, axis));
        // Triangles 16 to 23 close the start and must face against the axis; 24 to 31 close the
        // end and must face along it.
        if (t >= 2 * kSegments) outward = TQvxPointRec::MultiplyBy(axis, t < 3 * kSegments ? -1 : 1);
        EXPECT_GT(TQvxPointRec::Dot(faceNormal, outward), 1e-4) << "triangle " << t;
      }
      // The side's corners lie at the radius, their normals are unit and square to the axis.
      for (std::size_t v = 0; v < 6 * kSegments; ++v) {
        // Vertices 0 to 47 are the side's 16 triangles; the caps are left out, as their corners
        // need not lie at the radius. The coordinates are floats, and one near 3 is rounded by
        // about 1.2e-7, so a tolerance of 1e-6 leaves room for that.
        const TQvxPointRec p = point(vectors, v), n = point(normals, v);
        const TQvxPointRec radial = p - TQvxPointRec::MultiplyBy(axis, TQvxPointRec::Dot(p, axis));
        EXPECT_NEAR(radial.Length(), kRadius, 1e-6);
        EXPECT_NEAR(n.Length(), 1, 1e-6);
        EXPECT_NEAR(TQvxPointRec::Dot(n, axis), 0, 1e-6);
      }
    }
}

TEST(PipeTessellationTest, EndsCloserThan1e5OrNotNumbersWriteNothing) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  // One end for each way a direction cannot be had: a length of 9e-6, just under the limit; a NaN;
  // and finite coordinates whose squares, 1e616, overflow a double to infinity.
  for (const TQvxPointRec& end : {TQvxPointRec(0, 0, 9e-6), TQvxPointRec(kNaN, 0, 0), TQvxPointRec(1e308, -1e308, 0)}) {
    // The buffer starts at zero, so any other value found afterwards was written by the
    // tessellation.
    std::vector<float> vectors(plot_rec_pipe_renderer::kFloatsPerCircleSegment * 4, 0.0F), normals(vectors.size());
    plot_rec_pipe_renderer::TessellatePipe(vectors.data(), normals.data(), 4, {0, 0, 0}, end, 1, 2);
    for (const float value : vectors) ASSERT_EQ(value, 0.0F) << end.ToString();
  }
}

TEST_F(PipeRendererTest, ArrayRunsTessellate12NVerticesAPipeAndShareTheirColour) {
  TPlotRecPipe* first = test::AddPipeAcross(FData, 0.5, kGreen, 1, Side());
  TPlotRecPipe* second = test::AddPipeAcross(FData, 0, kGreen, 1, Side());
  TPlotRecPipe* third = test::AddPipeAcross(FData, -0.5, kGreen, 1, Side());
  TPlotRecPipe* red = test::AddPipeAcross(FData, -0.5, kRed, 1, Side());
  for (const std::int32_t mode : {3, 4, 5}) {
    SCOPED_TRACE(mode);
    // Modes 4 and 5 are reached through the type of mode 3 as well, which gives access to the
    // circle size, vertex count and vectors checked below.
    auto& renderer = MakeAs<TPlotRecPipeRenderer3>(first, mode);
    for (TPlotRecPipe* pipe : {second, third}) {
      ASSERT_TRUE(renderer.AcceptPlotRec(pipe));
      renderer.AddPlotRec(pipe);
    }
    // An array run is drawn in one colour and so refuses a pipe of another, while mode 1 takes the
    // same red pipe in the next check. The red pipe lies on top of the third one but is not added,
    // so the bottom row must be green.
    EXPECT_FALSE(renderer.AcceptPlotRec(red));
    EXPECT_TRUE(Make(first, 1).AcceptPlotRec(red));
    Reset();
    renderer.RenderNormal();
    // The precision of a renderer without records is 8.
    EXPECT_EQ(renderer.CircleSize(), 8);
    EXPECT_EQ(renderer.VertexCount(), 12 * 8 * 3);
    // Three floats a vertex: 12 * 8 * 3 = 288 vertices make 864 floats.
    EXPECT_EQ(renderer.Vectors().size(), 36u * 8 * 3);
    for (const double y : {0.5, 0.0, -0.5}) EXPECT_EQ(Pixel(kCentre, Row(y)), Rgba(kGreen)) << y;
  }
}

TEST_F(PlanePipeRendererTest, TheTessellationOf2DViewsHasTheirPrecisionOf12) {
  TPlotRecPipe* pipe = test::AddPipeAcross(FData, 0, kGreen, 1);
  auto& renderer = MakeAs<TPlotRecPipeRenderer3>(pipe, 3);
  renderer.RenderNormal();
  EXPECT_EQ(renderer.CircleSize(), 12);
  // One pipe of 12 segments with 12 vertices each gives 144; at the 3D precision of 8 it would be
  // 96.
  EXPECT_EQ(renderer.VertexCount(), 12 * 12);
}

TEST_F(PipeRendererTest, PickingFollowsTheSidesAndNeverShowsSelectedPipesOrBorders) {
  TPlotRecPipe* sideless = test::AddPipeAcross(FData, 0.5, kGreen, 1);
  TPlotRecPipe* top = test::AddPipeAcross(FData, 0, kGreen, 1, Side());
  TPlotRecPipe* bottom = test::AddPipeAcross(FData, -0.5, kGreen, 1, Side());
  for (std::int32_t mode = 1; mode <= 5; ++mode)
    for (const bool sidelessFirst : {true, false}) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << " sideless first " << sidelessFirst);
      Reset();
      // Empties the list of pick colours, so that the count taken below covers this renderer
      // alone.
      FRenderer.ColorPlotRecRefList().Clear();
      const std::vector<TPlotRecPipe*> run = sidelessFirst ? std::vector<TPlotRecPipe*>{sideless, top, bottom}
                                                           : std::vector<TPlotRecPipe*>{top, sideless, bottom};
      TBasePlotRecRenderer& renderer = Make(ModeClass(mode), run[0]);
      for (std::size_t i = 1; i < run.size(); ++i) renderer.AddPlotRec(run[i]);
      glEnable(GL_LIGHTING);
      renderer.RenderSelect(true);
      // Lighting was switched on just before the pass: picking needs unlit colours to identify a
      // record, yet the caller's setting must be back afterwards.
      EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
      glDisable(GL_LIGHTING);
      const bool arrays = mode >= 3;
      // Modes 1 and 2 decide for each pipe, so the one without a side is not picked. Modes 3 to 5
      // decide for the whole run by its first pipe: with the sideless one first nothing is picked,
      // otherwise even the sideless one is.
      EXPECT_EQ(PickedAt(kCentre, Row(0.5)), arrays && !sidelessFirst ? sideless : nullptr);
      EXPECT_EQ(PickedAt(kCentre, Row(0)), arrays && sidelessFirst ? nullptr : top);
      EXPECT_EQ(PickedAt(kCentre, Row(-0.5)), arrays && sidelessFirst ? nullptr : bottom);
      const int registered = FRenderer.ColorPlotRecRefList().Count();
      Reset();
      renderer.RenderSelect(false);
      // A pass with false reuses the colours already handed out; the count must not grow, and the
      // next check shows that the old colours still lead to the same pipe.
      EXPECT_EQ(FRenderer.ColorPlotRecRefList().Count(), registered);
      EXPECT_EQ(PickedAt(kCentre, Row(-0.5)), arrays && sidelessFirst ? nullptr : bottom);
    }
  // Selected pipes show in the normal pass only; borders never in picking.
  TPlotRecPipeSelected* selected = test::AddSelectedPipeAcross(FData, 0, kGreen, 1);
  // The border has a side, so its absence from picking cannot be put down to a missing one.
  TPlotRecSoftClusterPipe* border = test::AddSoftClusterBorder(FData, 0, kGreen, 1, Side());
  LookFrom({0, 0, 10}, {0, 1, 0});
  TBasePlotRecRenderer& highlight = Make(selected, 3);
  TBasePlotRecRenderer& borders = Make(border, 3);
  Reset();
  highlight.RenderQuick();
  highlight.RenderExport();
  highlight.RenderSelect(true);
  borders.RenderSelect(true);
  EXPECT_EQ(Pixel(kCentre, kCentre), kBlack);
  borders.RenderQuick();
  // The border does show in a quick pass from this camera, which proves that the black pixel above
  // was due to the passes and not to the silhouette test.
  EXPECT_EQ(Pixel(kCentre, kCentre), Rgba(kGreen));
}

TEST_F(PipeRendererTest, TheHighlightIsPulledTowardTheViewerAndLeavesTheOffsetOffAtMinus1) {
  TPlotRecPipe* pipe = test::AddPipeAcross(FData, 0, kRed, 2, Side());
  TPlotRecPipe* twin = test::AddPipeAcross(FData, 0, kBlue, 2, Side());
  TPlotRecPipeSelected* selected = test::AddSelectedPipeAcross(FData, 0, kBlue, 2);
  for (const std::int32_t mode : {1, 3, 5}) {
    SCOPED_TRACE(mode);
    Reset();
    State().SetPolygonOffset(false);
    Make(pipe, mode).RenderNormal();
    Make(twin, mode).RenderNormal();
    // The twin has the same shape and is drawn later, yet red stays: a fragment of equal depth
    // does not replace the one before it. The highlight can therefore win only by being nearer,
    // which the polygon offset brings about.
    EXPECT_EQ(Pixel(), Rgba(kRed));
    TBasePlotRecRenderer& highlight = Make(selected, mode);
    EXPECT_EQ(highlight.ClassName(), "TPlotRecSelectedPipeRenderer1");
    EXPECT_TRUE(highlight.AcceptPlotRec(test::AddSelectedPipeAcross(FData, 0.5, kRed, 1)));
    EXPECT_FALSE(highlight.AcceptPlotRec(pipe));
    highlight.RenderNormal();
    EXPECT_EQ(Pixel(), Rgba(kBlue));
    EXPECT_FALSE(State().PolygonOffset());
    EXPECT_FALSE(glIsEnabled(GL_POLYGON_OFFSET_FILL));
    // The pass switches the offset off but leaves its value at -1, so both parts of the tracked
    // state are checked, along with OpenGL's own flag.
    EXPECT_EQ(State().PolygonOffsetValue(), -1);
  }
}

TEST_F(PipeRendererTest, SoftClusterBordersShowOnTheSilhouetteOnlyAsTheCameraSeesItNow) {
  // Seen from +z the upper border lies between a face toward the eye and one
  // away; the lower one between two faces toward it. Seen from +x it is the other way round.
  TPlotRecSoftClusterPipe* upper = test::AddSoftClusterBorder(FData, 0.5, kGreen, 1);
  // Toward +z both normals have the component 0.8, so both faces look at the eye and the border is
  // hidden. Toward +x they have -0.6 and 0.6, one away and one toward, which puts it on the
  // silhouette.
  TPlotRecSoftClusterPipe* lower =
      FData.AddSoftClusterPipe({-1, -0.5, 0}, {1, -0.5, 0}, TQvxPointRec(-0.6, 0, 0.8), TQvxPointRec(0.6, 0, 0.8),
                               kGreen, 1, TPlotRecLayer::layerMain, nullptr);
  TBasePlotRecRenderer& renderer = Make(upper, 1);
  EXPECT_EQ(renderer.ClassName(), "TPlotRecSoftClusterPipeRenderer1");
  ASSERT_TRUE(renderer.AcceptPlotRec(lower));
  renderer.AddPlotRec(lower);
  EXPECT_FALSE(renderer.AcceptPlotRec(test::AddPipeAcross(FData, 0, kGreen, 1)));
  struct View {
    TQvxPointRec Eye;
    TQvxPointRec Up;
    bool Upper;
    bool Lower;
  };
  for (const View& view : {View{{0, 0, 10}, {0, 1, 0}, true, false}, View{{10, 0, 0}, {0, 0, 1}, false, true}})
    for (const int pass : {0, 1, 2}) {
      SCOPED_TRACE(testing::Message() << view.Eye.ToString() << " pass " << pass);
      // The camera moves while the window's matrices stay the identity, so both borders keep their
      // rows and only the silhouette test can change the picture. The same renderer serves all
      // views, so a result kept from an earlier camera would fail.
      LookFrom(view.Eye, view.Up);
      Reset();
      if (pass == 0) renderer.RenderNormal();
      if (pass == 1) renderer.RenderQuick();
      if (pass == 2) renderer.RenderExport();
      EXPECT_EQ(Pixel(kCentre, Row(0.5)) == Rgba(kGreen), view.Upper);
      EXPECT_EQ(Pixel(kCentre, Row(-0.5)) == Rgba(kGreen), view.Lower);
    }
}

TEST_F(PipeRendererTest, PipesOfNoLengthAndWithUnusableEndsDrawWithoutFailing) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  // A length of 5e-6, under the limit of 1e-5; a NaN; and coordinates that fit a float although
  // their squares, 1e60, do not.
  const std::vector<std::pair<TQvxPointRec, TQvxPointRec>> ends = {
      {{0.5, 0.5, 0}, {0.5, 0.5, 5e-6}}, {{kNaN, 0, 0}, {1, 0, 0}}, {{1e30, 1e30, 0}, {-1e30, 0, 0}}};
  for (std::int32_t mode = 1; mode <= 6; ++mode) {
    SCOPED_TRACE(mode);
    Reset();
    // The renderer is made by class name without a record, so that all three pipes are added in
    // the order of the list, the one of no length first.
    TBasePlotRecRenderer& renderer = Make(ModeClass(mode), nullptr);
    for (const auto& [a, b] : ends)
      renderer.AddPlotRec(FData.AddPipe(a, b, kGreen, 1, TPlotRecLayer::layerMain, Side()));
    EXPECT_NO_THROW(renderer.RenderNormal());
    EXPECT_NO_THROW(renderer.RenderExport());
    EXPECT_NO_THROW(renderer.RenderSelect(true));
    // Modes 1 and 2 have no vertex array and skip this. In the others the first pipe owns the
    // first 36 * 8 = 288 floats, so its skipped tessellation must leave exactly these at zero, and
    // the pipes after it must not move up into them.
    if (auto* arrays = dynamic_cast<TPlotRecPipeRenderer3*>(&renderer)) {
      // The pipe of no length leaves its slot unwritten.
      for (std::size_t i = 0; i < 36u * 8; ++i) ASSERT_EQ(arrays->Vectors()[i], 0.0F) << i;
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
}

}  // namespace pipe_record_renderers_test
}  // namespace qvx
