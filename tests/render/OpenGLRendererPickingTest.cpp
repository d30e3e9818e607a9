// The OpenGL renderer's frame and picking on Mesa without a display: the
// background gradient, picks of every record of the plot-data fixture in
// hardware modes 1 to 5 through the real factory and fake families, the pick
// block at the edges, the pick cache and what invalidates it, picks that are
// refused, the quality restored after a failing pick, quadric precision, and
// the conversions between client pixels and world points.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "model/VistarXInMemory.h"
#include "model/datamodel/Cluster.h"
#include "tests/support/FakeMPMRenderer.h"
#include "tests/support/PlotDataFixture.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/OpenGLRenderSettings.h"
#include "visualization/core/PlotRecTris.h"
#include "visualization/rendering/FBORenderingHelper.h"
#include "visualization/rendering/OpenGLRenderer.h"

namespace qvx {
namespace opengl_renderer_picking_test {

using test::TPlotDataFixture;

std::vector<TPlotRec*> Picked(TOpenGLRenderer& ARenderer, std::int32_t X, std::int32_t Y, std::int32_t APickSize) {
  const std::unique_ptr<TPlotRecList> list = ARenderer.PlotRecsAt(X, Y, APickSize);
  std::vector<TPlotRec*> records;
  for (int i = 0; i < list->Count(); ++i) records.push_back((*list)[i]);
  return records;
}

class OpenGLRendererPickingTest : public testing::Test {
protected:
  OpenGLRendererPickingTest() {
    FRenderer.SetPlotWorld(&FPlot.World);
    FRenderer.SetPlotData(&FPlot.Data);
    FRenderer.SetOutputObject(&FPicture);
  }
  ~OpenGLRendererPickingTest() override { FRenderer.SetOutputObject(nullptr); }

  void Draw() {
    FRenderer.Prepare({});
    FRenderer.Render();
  }

  TPlotDataFixture FPlot;
  test::ScopedFakeRecordFamilies FFamilies{FPlot};
  TColorManager FColors;
  TRenderBitmap FPicture{TPlotDataFixture::kWidth, TPlotDataFixture::kHeight};
  TOpenGLRenderer FRenderer{nullptr, &FColors, nullptr};
};

TEST(OpenGLRendererModesTest, EveryRecordIsPickedAtItsPixelInModes1To5AndInEveryAntiAliasingMode) {
  for (const std::int32_t mode : {1, 2, 3, 4, 5}) {
    for (const TAAModes aa : {TAAModes::aaNone, TAAModes::aa4x}) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << " aa " << Ord(aa));
      TPlotDataFixture plot;
      test::ScopedFakeRecordFamilies families(plot);
      TColorManager colors;
      TRenderBitmap picture(TPlotDataFixture::kWidth, TPlotDataFixture::kHeight);
      TOpenGLRenderer renderer(nullptr, &colors, nullptr);
      renderer.SetPlotWorld(&plot.World);
      renderer.SetPlotData(&plot.Data);
      renderer.RenderSettings()->SetHardwareMode(mode);
      renderer.RenderSettings()->SetAAMode(aa);
      renderer.SetOutputObject(&picture);
      renderer.Prepare({});
      renderer.Render();
      for (const test::TPlacedRecord& placed : plot.Records) {
        SCOPED_TRACE(placed.Record->ClassName());
        EXPECT_EQ(Picked(renderer, placed.X, placed.Y, 0), std::vector<TPlotRec*>{placed.Record});
        // The frame shows the records on the background.
        EXPECT_EQ(picture.PixelColor(placed.X, placed.Y), 0xFFFFFF);
      }
      EXPECT_TRUE(Picked(renderer, 4, 4, 0).empty());
      renderer.SetOutputObject(nullptr);
    }
  }
}

TEST_F(OpenGLRendererPickingTest, HitsComeNearestFirstOncePerPixelOfTheBlock) {
  Draw();
  const test::TPlacedRecord& first = FPlot.Records[0];
  const test::TPlacedRecord& second = FPlot.Records[1];  // 8 pixels to the right
  // A block of 2 around the first record's pixel covers its 3 × 3 block (9 pixels) and nothing else.
  std::vector<TPlotRec*> hits = Picked(FRenderer, first.X, first.Y, 2);
  EXPECT_EQ(hits, std::vector<TPlotRec*>(9, first.Record));
  // Nearer the second: its block is 2 pixels away at the least, the first's 4.
  hits = Picked(FRenderer, first.X + 5, first.Y, 4);
  ASSERT_EQ(hits.size(), 12u);
  EXPECT_EQ(std::count(hits.begin(), hits.end(), first.Record), 3);  // one column of its block
  EXPECT_EQ(std::count(hits.begin(), hits.end(), second.Record), 9);
  // Depths 2 and 3 (four pixels of the second) come before the first's nearest pixel at depth 4.
  EXPECT_EQ(std::find(hits.begin(), hits.end(), first.Record) - hits.begin(), 4);
}

TEST_F(OpenGLRendererPickingTest, ThePickBlockIsClippedAtTheCornersAndRowsMapToTheirOwnRows) {
  const std::int32_t bottom = TPlotDataFixture::kHeight - 1;
  TPlotRec* corner = FPlot.Records[0].Record;
  TPlotRec* low = FPlot.Records[1].Record;
  TPlotRec* higher = FPlot.Records[2].Record;
  FPlot.Pixels[corner] = {corner, 2, 2};            // covers 1 … 3 each way
  FPlot.Pixels[low] = {low, 30, bottom - 1};        // the three bottom rows, columns 29 … 31
  FPlot.Pixels[higher] = {higher, 34, bottom - 3};  // rows bottom − 4 … bottom − 2, columns 33 … 35
  Draw();
  // At (0, 0) with PickSize 2 the block is 3 × 3: it overlaps the corner record on 2 × 2 pixels.
  EXPECT_EQ(Picked(FRenderer, 0, 0, 2), std::vector<TPlotRec*>(4, corner));
  // A block clipped at the bottom edge: the pixel under the point is nearest, the higher record's
  // one pixel (33, bottom − 2) is 4 away and comes last.
  const std::vector<TPlotRec*> hits = Picked(FRenderer, 31, bottom, 2);
  ASSERT_EQ(hits.size(), 10u);
  EXPECT_EQ(hits.front(), low);
  EXPECT_EQ(hits.back(), higher);
  EXPECT_EQ(Picked(FRenderer, 31, bottom, 0), std::vector<TPlotRec*>{low});
}

TEST_F(OpenGLRendererPickingTest, RefusedPicksAndAnEmptySceneGiveEmptyLists) {
  {
    // An empty scene: the background alone, and no record anywhere.
    TPlotData empty;
    TOpenGLRenderer renderer(nullptr, &FColors, nullptr);
    renderer.SetPlotWorld(&FPlot.World);
    renderer.SetPlotData(&empty);
    renderer.SetOutputObject(&FPicture);
    renderer.Prepare({TVisChangeModes::vcmAllChanged});
    renderer.Render();
    EXPECT_TRUE(Picked(renderer, 10, 10, 20).empty());
    renderer.SetOutputObject(nullptr);
  }
  Draw();
  const test::TPlacedRecord& placed = FPlot.Records[0];
  ASSERT_FALSE(Picked(FRenderer, placed.X, placed.Y, 0).empty());
  const std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  struct Pick {
    std::int32_t X, Y, Size;
  };
  for (const Pick& p : {Pick{-1, 5, 0}, Pick{TPlotDataFixture::kWidth, 5, 0}, Pick{5, TPlotDataFixture::kHeight, 0},
                        Pick{placed.X, placed.Y, -1}, Pick{kMax, kMax, kMax}, Pick{-kMax, 0, 0}})
    EXPECT_TRUE(Picked(FRenderer, p.X, p.Y, p.Size).empty()) << p.X << " " << p.Y << " " << p.Size;
  // A huge block is clipped to the drawing.
  EXPECT_EQ(Picked(FRenderer, placed.X, placed.Y, kMax).size(), 9 * FPlot.Records.size());
  // Disabled, and at the lower quality, nothing is picked.
  FRenderer.Disable();
  EXPECT_TRUE(Picked(FRenderer, placed.X, placed.Y, 0).empty());
  FRenderer.Enable();
  FRenderer.RenderSettings()->SetQuality(TRenderQuality::rqLower);
  EXPECT_TRUE(Picked(FRenderer, placed.X, placed.Y, 0).empty());
  FRenderer.RenderSettings()->SetQuality(TRenderQuality::rqNormal);
  EXPECT_FALSE(Picked(FRenderer, placed.X, placed.Y, 0).empty());
}

TEST_F(OpenGLRendererPickingTest, TheCacheAnswersTheSamePickUntilThePointSizeFrameOrCameraChanges) {
  Draw();
  const test::TPlacedRecord& placed = FPlot.Records[2];
  const auto passes = [&] { return FRenderer.SelectionPassCount(); };
  const std::uint64_t start = passes();
  EXPECT_EQ(Picked(FRenderer, placed.X, placed.Y, 1).size(), 9u);
  EXPECT_EQ(passes(), start + 1);
  EXPECT_EQ(Picked(FRenderer, placed.X, placed.Y, 1).size(), 9u);
  EXPECT_EQ(passes(), start + 1);  // from the cache
  // A neighbouring pixel and another pick size read the selection picture of the same frame.
  EXPECT_EQ(Picked(FRenderer, placed.X + 1, placed.Y, 1).size(), 6u);
  EXPECT_EQ(Picked(FRenderer, placed.X + 1, placed.Y, 0), std::vector<TPlotRec*>{placed.Record});
  EXPECT_TRUE(Picked(FRenderer, placed.X + 3, placed.Y, 0).empty());
  EXPECT_EQ(passes(), start + 1);

  // A camera change: the record moves, and the old hit must not come back from the cache.
  FPlot.World.Rotate(0.1, 0);
  ASSERT_TRUE(FPlot.World.Changed());
  const test::TPlacedRecord moved{placed.Record, placed.X + 1, placed.Y + 8};
  FPlot.Pixels[placed.Record] = moved;
  FRenderer.Prepare({TVisChangeModes::vcmCameraChanged});
  FRenderer.Render();
  EXPECT_FALSE(FPlot.World.Changed());
  EXPECT_TRUE(Picked(FRenderer, placed.X + 1, placed.Y, 0).empty());
  EXPECT_EQ(passes(), start + 2);
  EXPECT_EQ(Picked(FRenderer, moved.X, moved.Y, 0), std::vector<TPlotRec*>{placed.Record});
  // A new frame alone also draws the selection picture again.
  FRenderer.Render();
  Picked(FRenderer, moved.X, moved.Y, 0);
  EXPECT_EQ(passes(), start + 3);
  // So does a camera that moved without a new frame.
  FPlot.World.Rotate(0.1, 0);
  Picked(FRenderer, moved.X + 1, moved.Y, 0);
  EXPECT_EQ(passes(), start + 4);
  // Prepare with changed records frees it, and the colours are handed out afresh.
  FRenderer.Prepare({TVisChangeModes::vcmSelectionChanged});
  EXPECT_EQ(FRenderer.ColorPlotRecRefList().Count(), 0);
  FRenderer.Render();
  EXPECT_EQ(Picked(FRenderer, moved.X, moved.Y, 0), std::vector<TPlotRec*>{placed.Record});
}

// A family whose pick pass fails.
class TFailingPickRenderer : public TPlotRecOpenGlRenderer {
public:
  using TPlotRecOpenGlRenderer::TPlotRecOpenGlRenderer;
  void RenderSelect(bool) override { throw Exception("no picking here"); }
};

TEST_F(OpenGLRendererPickingTest, QualityIsRestoredWhenAPickRaisesAndNoSelectionBufferGivesNothing) {
  // The real family comes back afterwards.
  const TPlotRecRendererMaker real = RegisteredPlotRecRendererMaker("TPlotRecSphereRenderer1");
  RegisterPlotRecRendererClass("TPlotRecSphereRenderer1", [](TRenderer& ARenderer) {
    return TPlotRecRendererPtr(new TFailingPickRenderer(ARenderer));
  });
  FPlot.Data.GetPlotElementList(TPlotRecLayer::layerMain).Add(std::make_unique<TPlotRecSphere>(TQvxPointRec{}, 1.0));
  Draw();
  FRenderer.RenderSettings()->SetQuality(TRenderQuality::rqBetter);
  EXPECT_THROW(Picked(FRenderer, 5, 5, 0), Exception);
  EXPECT_EQ(FRenderer.RenderSettings()->Quality(), TRenderQuality::rqBetter);
  RegisterPlotRecRendererClass("TPlotRecSphereRenderer1", real);
  FRenderer.RenderSettings()->SetQuality(TRenderQuality::rqNormal);

  // A drawing larger than any frame buffer the driver can make: no selection pass, no hits.
  FPlot.World.SetDrawingWidth(1 << 20);
  EXPECT_TRUE(Picked(FRenderer, 8, 8, 0).empty());
  EXPECT_EQ(FRenderer.RenderSettings()->Quality(), TRenderQuality::rqNormal);
  FPlot.World.SetDrawingWidth(TPlotDataFixture::kWidth);
}

TEST_F(OpenGLRendererPickingTest, TheBackgroundRunsFromItsColourAtTheTopHalfwayToWhiteAtTheBottom) {
  struct Case {
    TColor Background;
    TColor Top;
    TColor Bottom;
  };
  for (const Case& c :
       {Case{0x000000, 0x000000, 0x808080}, Case{0x0000FF, 0x0000FF, 0x8080FF}, Case{0x204060, 0x204060, 0x8F9FAF}}) {
    SCOPED_TRACE(c.Background);
    FColors.SetColor(clPlotBackground, c.Background);
    FRenderer.RenderSettings()->SetAAMode(TAAModes::aaNone);
    TPlotData empty;
    FRenderer.SetPlotData(&empty);
    FRenderer.Prepare({TVisChangeModes::vcmAllChanged});
    FRenderer.Render();
    // The quad's vertex colours at its edges; the pixel rows between interpolate (within a step of the gradient).
    const auto near = [](TColor A, TColor B, int ATolerance) {
      for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(((A >> shift) & 0xFF) - ((B >> shift) & 0xFF)) > ATolerance) return false;
      return true;
    };
    EXPECT_TRUE(near(FPicture.PixelColor(10, 0), c.Top, 2)) << FPicture.PixelColor(10, 0);
    EXPECT_TRUE(near(FPicture.PixelColor(10, TPlotDataFixture::kHeight - 1), c.Bottom, 2))
        << FPicture.PixelColor(10, TPlotDataFixture::kHeight - 1);
  }
  FRenderer.SetPlotData(&FPlot.Data);
}

TEST_F(OpenGLRendererPickingTest, QuadricPrecisionFollowsTheSymbolFactorAndTheRecordCount) {
  struct Case {
    double SymbolDrawFactor;
    int Records;
    TRenderQuality Quality;
    std::int32_t Precision;
  };
  const Case cases[] = {{0.01, 500, TRenderQuality::rqNormal, 4},  {0.1, 1000, TRenderQuality::rqNormal, 8},
                        {0.06, 1000, TRenderQuality::rqNormal, 6}, {0.01, 500, TRenderQuality::rqBetter, 20},
                        {0.01, 0, TRenderQuality::rqNormal, 8},    {0.075, 1000, TRenderQuality::rqNormal, 8},
                        {0.065, 1000, TRenderQuality::rqNormal, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.SymbolDrawFactor << " " << c.Records);
    TPlotData data;
    for (int i = 0; i < c.Records; ++i)
      data.AddLine({0, 0, 0}, {1, 0, 0}, 0, TPenStyle::psSolid, 1, TPlotRecLayer::layerMain);
    FRenderer.SetPlotData(&data);
    FRenderer.RenderSettings()->SetSymbolSize(c.SymbolDrawFactor / FPlot.World.MeshDiag());
    FRenderer.RenderSettings()->SetQuality(c.Quality);
    EXPECT_EQ(FRenderer.PrimitiveQuadricPrecision(), c.Precision);
  }
  FRenderer.RenderSettings()->SetQuality(TRenderQuality::rqNormal);
  FRenderer.SetPlotData(&FPlot.Data);
}

TEST_F(OpenGLRendererPickingTest, ClientAndWorldConversionsMatchGLsProjection) {
  Draw();
  // The matrices of a frame as GL holds them, for gluProject and gluUnProject.
  TViewMatrix projection, modelView;
  const double aspect = static_cast<double>(TPlotDataFixture::kWidth) / TPlotDataFixture::kHeight;
  FPlot.World.PerspectiveMatrices(aspect, projection, modelView);
  const GLint viewport[4] = {0, 0, TPlotDataFixture::kWidth, TPlotDataFixture::kHeight};
  for (const TQvxPointRec& p : {TQvxPointRec(0, 0, 0), TQvxPointRec(0.5, -0.25, 0.75), TQvxPointRec(-1, 1, -1)}) {
    SCOPED_TRACE(p.ToString());
    GLdouble wx = 0, wy = 0, wz = 0;
    ASSERT_EQ(gluProject(p.X, p.Y, p.Z, modelView.data(), projection.data(), viewport, &wx, &wy, &wz), GL_TRUE);
    std::int32_t x = -1, y = -1;
    FRenderer.WorldToClient(p, x, y);
    EXPECT_EQ(x, static_cast<std::int32_t>(std::nearbyint(wx)));
    EXPECT_EQ(y, static_cast<std::int32_t>(std::nearbyint(TPlotDataFixture::kHeight - wy)));
  }
  // Unprojection at depth 0.5, the client row counted from the top.
  GLdouble ux = 0, uy = 0, uz = 0;
  ASSERT_EQ(gluUnProject(20, TPlotDataFixture::kHeight - 10 - 1, 0.5, modelView.data(), projection.data(), viewport,
                         &ux, &uy, &uz),
            GL_TRUE);
  const TQvxPointRec unprojected = FRenderer.ClientToWorldNoHit(20, 10);
  EXPECT_NEAR(unprojected.X, ux, 1e-9);
  EXPECT_NEAR(unprojected.Y, uy, 1e-9);
  EXPECT_NEAR(unprojected.Z, uz, 1e-9);
  const TQvxPointRec ray = FRenderer.RayDirectionAt(20, 10);
  EXPECT_NEAR(ray.X, ux - FPlot.World.CamPosition().X, 1e-9);

  // Points without a finite projection give pixel (0, 0); far ones are held within the pixel range.
  const double nan = std::nan("");
  for (const TQvxPointRec& p : {TQvxPointRec(nan, 0, 0), TQvxPointRec(INFINITY, 0, 0), FPlot.World.CamPosition()}) {
    std::int32_t x = -1, y = -1;
    FRenderer.WorldToClient(p, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
  }
  std::int32_t x = 0, y = 0;
  FRenderer.WorldToClient({1e30, -1e30, 1e30}, x, y);
  EXPECT_LE(std::abs(x), 1 << 29);
}

TEST_F(OpenGLRendererPickingTest, ClientToWorldUsesTheRecordUnderThePixelElseTheHitPlane) {
  // The hit plane z = 0.25: without a context, the ray through the pixel meets it there.
  FPlot.Data.HitPlane().SetZPlane(0.25);
  FRenderer.SetOutputObject(nullptr);
  const TQvxPointRec onPlane = FRenderer.ClientToWorld(20, 20);
  EXPECT_NEAR(onPlane.Z, 0.25, 1e-9);
  const TQvxPointRec eye = FPlot.World.CamPosition();
  const TQvxPointRec ray = FRenderer.RayDirectionAt(20, 20);
  const TQvxPointRec toHit = onPlane - eye;
  EXPECT_NEAR(TQvxPointRec::Cross(ray, toHit).Length(), 0, 1e-9 * ray.Length() * toHit.Length());
  FRenderer.SetOutputObject(&FPicture);

  // A triangle under the pixel: the point on the triangle's plane.
  Draw();
  const test::TPlacedRecord& triangle = FPlot.Records[5];
  ASSERT_EQ(triangle.Record->ClassName(), "TPlotRecTriangle");
  const TQvxPointRec onTriangle = FRenderer.ClientToWorld(triangle.X, triangle.Y);
  EXPECT_NEAR(onTriangle.Z, 0, 1e-9);  // the triangle (0,0,0), (1,0,0), (0,1,0) lies in z = 0
  // Records that give no point fall through to the hit plane.
  const test::TPlacedRecord& lines = FPlot.Records[2];
  EXPECT_NEAR(FRenderer.ClientToWorld(lines.X, lines.Y).Z, 0.25, 1e-9);
}

}  // namespace opengl_renderer_picking_test
}  // namespace qvx

namespace qvx {
namespace opengl_renderer_mpm_test {

using opengl_renderer_picking_test::Picked;
using test::TPlotDataFixture;

TEST(OpenGLRendererMPMTest, ParametersReachTheMaterialPointRendererAndFramesDrawWithOrWithoutIt) {
  test::ScopedFakeMPMRenderLibrary library;
  std::string version = "4.5 (Compatibility Profile) Mesa";
  TMPMRendererWrapper wrapper(nullptr, [&] { return version; });
  TOpenGLRenderer renderer(nullptr, nullptr, nullptr);
  // Without a wrapper the parameters go nowhere.
  renderer.SetMPMParameters(1, 2, 3, {}, 0, 1, 0.5);
  renderer.SetMPMRenderer(&wrapper);
  renderer.RenderSettings()->SetSymbolSize(0.04);
  renderer.SetMPMParameters(1, static_cast<std::int32_t>(TMPMRenderPlotType::mpmrptScalar), 3, {}, 0, 1, 0.5);
  EXPECT_EQ(wrapper.GetPlotType(), TMPMRenderPlotType::mpmrptScalar);
  EXPECT_EQ(wrapper.PointSizeInPixels(), 20u);  // symbol size 0.04 is one unit: trunc(1 × 17 + 3)

  TPlotDataFixture plot;
  TRenderBitmap picture(TPlotDataFixture::kWidth, TPlotDataFixture::kHeight);
  renderer.SetPlotWorld(&plot.World);
  renderer.SetPlotData(&plot.Data);
  renderer.SetOutputObject(&picture);
  renderer.Prepare({});
  renderer.Render();  // no visible clusters: the library draws nothing, and nothing fails
  EXPECT_TRUE(Picked(renderer, 4, 4, 2).empty());
  renderer.SetMPMRenderer(nullptr);
  renderer.Render();
  renderer.SetOutputObject(nullptr);
}

TEST(OpenGLRendererMPMTest, APickColourOfAClusterFindsTheMaterialPointNearestTheCameraUnderThePixel) {
  test::ScopedFakeMPMRenderLibrary library;
  TPlotDataFixture plot;
  TOpenGLRenderer renderer(nullptr, nullptr, nullptr);
  renderer.SetPlotWorld(&plot.World);
  const std::shared_ptr<TVistarMemoryMesh> mesh = AdoptVistarObject(TVistarMemoryMesh::Create());
  const std::shared_ptr<TVistarMemoryResults> results = AdoptVistarObject(TVistarMemoryResults::Create());
  mesh->Elements.resize(2);
  mesh->Elements[0].MaterialPoints = {11, 12, 13};
  mesh->Elements[1].MaterialPoints = {21};
  mesh->Clusters = {{{0}}, {{1}}};
  const TQvxPointRec eye = plot.World.CamPosition();
  const TQvxPointRec target(0, 0, 0);
  // 12 at the target, 13 behind it on the same line of sight, 11 far to the side.
  results->MaterialPointCoordinates = {{11, {0.9, -0.9, 0.9}},
                                       {12, target},
                                       {13, target + TQvxPointRec::MultiplyBy(target - eye, 0.5)},
                                       {21, {5, 5, 5}}};
  renderer.SetupMPMVisualization(results.get(), mesh.get());
  ASSERT_NE(renderer.MPMRenderer(), nullptr);
  renderer.SetMPMParameters(0, static_cast<std::int32_t>(TMPMRenderPlotType::mpmrptScalar), 4, {}, 0, 1, 1);
  ASSERT_EQ(renderer.MPMRenderer()->PointSizeInPixels(), 7u);  // symbol size 0.01: trunc(0.25 × 17 + 3)
  std::int32_t x = 0, y = 0;
  renderer.WorldToClient(target, x, y);
  EXPECT_EQ(renderer.PickMaterialPoint(0x400000, x, y), 12u);
  EXPECT_EQ(renderer.PickMaterialPoint(0x400000, x + 1, y), 12u);  // within half the point size
  EXPECT_EQ(renderer.PickMaterialPoint(0x400000, x + 10, y), 0u);  // every point too far from the pixel
  EXPECT_EQ(renderer.PickMaterialPoint(0x400001, 0, 0), 21u);      // the only point of its cluster
  EXPECT_EQ(renderer.PickMaterialPoint(0x400002, x, y), 0u);       // a cluster without points
  EXPECT_EQ(renderer.PickMaterialPoint(0x800001, x, y), 0u);       // a record's colour
  EXPECT_EQ(renderer.PickMaterialPoint(0x3FFFFF, x, y), 0u);
  // Vector plots do not test the pixel: the point nearest the camera wins.
  renderer.SetMPMParameters(0, static_cast<std::int32_t>(TMPMRenderPlotType::mpmrptVector), 4, {}, 0, 1, 1);
  EXPECT_EQ(renderer.PickMaterialPoint(0x400000, x + 10, y), 11u);
  renderer.SetMPMRenderer(nullptr);
}

TEST(OpenGLRendererMPMTest, VisibleClusterIDsReachTheMaterialPointRendererAsTheDataModelsClusters) {
  test::ScopedFakeMPMRenderLibrary library;
  TMPMRendererWrapper wrapper(nullptr, [] { return std::string("4.5"); });
  TClusterList clusters;
  for (std::int32_t number = 1; number <= 3; ++number) {
    clusters.Add(std::make_unique<TCluster>(number));
    clusters.Last()->SetID(number);
  }
  TOpenGLRenderer renderer(nullptr, nullptr, nullptr);
  // Without a material-point renderer the IDs go nowhere.
  renderer.SetMPMClusterList(&clusters);
  renderer.SetVisibleClustersForMPMRenderer({1, 2});
  renderer.SetMPMRenderer(&wrapper);
  // IDs outside the list (0, a negative one, one past the end) are left out; the order is the caller's.
  renderer.SetVisibleClustersForMPMRenderer({3, 0, 1, -2, 4});
  EXPECT_EQ(wrapper.VisibleClusters(), (std::vector<TCluster*>{clusters[2], clusters[0]}));
  ASSERT_EQ(library.Log().size(), 2u);
  EXPECT_EQ(library.Log()[0].rfind("SetClusterColor 2 ", 0), 0u) << library.Log()[0];
  EXPECT_EQ(library.Log()[1].rfind("SetClusterColor 0 ", 0), 0u) << library.Log()[1];
  // An empty list hides every cluster; so does a renderer that has no cluster list.
  renderer.SetVisibleClustersForMPMRenderer({});
  EXPECT_TRUE(wrapper.VisibleClusters().empty());
  renderer.SetVisibleClustersForMPMRenderer({1});
  renderer.SetMPMClusterList(nullptr);
  renderer.SetVisibleClustersForMPMRenderer({1});
  EXPECT_TRUE(wrapper.VisibleClusters().empty());
  renderer.SetMPMRenderer(nullptr);
}

TEST(OpenGLRendererMPMTest, WithoutTheLibraryTheRendererHoldsNoMaterialPointRenderer) {
  const std::shared_ptr<TVistarMemoryResults> results = AdoptVistarObject(TVistarMemoryResults::Create());
  TOpenGLRenderer renderer(nullptr, nullptr, nullptr);
  renderer.SetupMPMVisualization(results.get(), nullptr);
  EXPECT_EQ(renderer.MPMRenderer(), nullptr);
  EXPECT_EQ(renderer.PickMaterialPoint(0x400000, 0, 0), 0u);
}

}  // namespace opengl_renderer_mpm_test
}  // namespace qvx
