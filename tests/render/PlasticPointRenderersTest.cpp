// The plastic-point renderers on Mesa's software renderer (OpenGL 4.5
// compatibility, so their 3.30 programs run): the mesh of every kind in 3D
// and 2D views, outlines only for bright first colours in 2D, one size for
// all symbols, colour groups, lighting from the camera (from +z for a camera
// at the origin), picking (not while the camera moves), the programs deleted
// by Clear and with the renderer, programs that do not build, and symbols
// drawn ten an instance giving the picture of one an instance.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/datamodel/StressPoints.h"
#include "tests/support/RecordRendererFixture.h"
#include "visualization/core/PlotRecSymbols.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/rendering/GLEntryPoints.h"
#include "visualization/rendering/OpenGLRenderer2D.h"
#include "visualization/rendering/records/PlotRecPlasticPointRenderer.h"

namespace qvx {
namespace plastic_point_renderers_test {

using test::Rgba;

constexpr TColor kRed = 0x0000FF;
constexpr TColor kGreen = 0x00FF00;
constexpr GLenum kCurrentProgram = 0x8B8D;

// A renderer whose symbol draw factor is 1 in a 64-pixel window of identity
// matrices (32 pixels to a unit): a symbol of relative size r spans r each
// way from its point's half size h = r / 2, that is 16 r pixels.
template <class Renderer>
class PlasticTestOf : public test::RecordRendererTest<Renderer, 64> {
protected:
  using Base = test::RecordRendererTest<Renderer, 64>;
  PlasticTestOf() {
    FWorld.SetMeshDiag(100);
    TBox box;
    box.ExpandToContain(TQvxPointRec(0, 0, 0));
    box.ExpandToContain(TQvxPointRec(60, 80, 0));
    FWorld.SetBoundingBox(box);
    // The camera in front, looking down −z: symbols lit from +z.
    FWorld.Set3DCamera({0, 0, 5}, {0, 0, 0}, {0, 1, 0}, 0.5);
    this->FRenderer.SetPlotWorld(&FWorld);
  }
  ~PlasticTestOf() override { this->FRenderer.SetPlotWorld(static_cast<TPlotWorld*>(nullptr)); }

  TPlotRecSymbol* Add(TSymbol AType, const TQvxPointRec& AP, TColor AColor, double ARelativeSize = 0.5) {
    return this->FData.AddSymbol(AP, AType, FPoints.Add(++FNumber, AP.X, AP.Y, AP.Z), ARelativeSize, AColor, true,
                                 false, TPlotRecLayer::layerMain);
  }
  TPlotRecPlasticPointRenderer& MakeFor(TPlotRec* ARecord) {
    return this->template MakeAs<TPlotRecPlasticPointRenderer>(ARecord, 1);
  }
  // Lit pixels from the column to the right along the row.
  int Reach(std::int32_t AX, std::int32_t AY) {
    int reach = 0;
    while (AX + reach < Base::kSize && this->Pixel(AX + reach, AY) != Base::kBlack) ++reach;
    return reach;
  }
  std::vector<std::uint8_t> AllPixels() {
    glFinish();
    return this->FGL.Pixels();
  }
  // A black window again.
  void ClearWindow() { this->Reset(); }
  // 23 overlapping symbols of one colour at several depths: one renderer draws
  // two batches of ten and three one an instance; a renderer for each symbol
  // draws every one alone. Both pictures must be the same to the bit.
  void ExpectBatchesDrawTheSinglePicture(TSymbol AType) {
    std::vector<TPlotRecSymbol*> symbols;
    for (int i = 0; i < 23; ++i) {
      const double x = -0.8 + 0.07 * i, y = 0.6 * std::sin(0.9 * i), z = 0.3 * std::cos(1.3 * i);
      symbols.push_back(Add(AType, {x, y, z}, kRed, 0.4));
    }
    TPlotRecPlasticPointRenderer& all = MakeFor(symbols[0]);
    for (std::size_t i = 1; i < symbols.size(); ++i) all.AddPlotRec(symbols[i]);
    all.RenderNormal();
    EXPECT_NE(all.BatchShaderHandle(), 0u);
    const std::vector<std::uint8_t> batched = AllPixels();
    ClearWindow();
    for (TPlotRecSymbol* symbol : symbols) {
      TPlotRecPlasticPointRenderer& single = MakeFor(symbol);
      single.RenderNormal();
      EXPECT_EQ(single.BatchShaderHandle(), 0u);
    }
    const std::vector<std::uint8_t> alone = AllPixels();
    std::size_t lit = 0;
    for (std::size_t i = 0; i < alone.size(); i += 4) lit += alone[i] != 0 ? 1 : 0;
    EXPECT_GT(lit, 150u);
    EXPECT_TRUE(batched == alone);
    const std::uint32_t program = all.BatchShaderHandle();
    all.Clear();
    EXPECT_EQ(all.BatchShaderHandle(), 0u);
    EXPECT_FALSE(ProgramExists(program));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
  bool ProgramExists(std::uint32_t AProgram) {
    while (glGetError() != GL_NO_ERROR) {}
    GLint status = 0;
    GLEntryPoints().GetProgramiv(AProgram, gl_constants::kLinkStatus, &status);
    return glGetError() == GL_NO_ERROR;
  }

  TPlotWorldGimbleLockZTop FWorld{nullptr};
  TStressPointList FPoints;
  std::int32_t FNumber = 0;
};

using PlasticPointRendererTest = PlasticTestOf<TOpenGLRenderer>;
using PlanePlasticPointRendererTest = PlasticTestOf<TOpenGLRenderer2D>;

struct TKind {
  TSymbol Type;
  const char* Renderer;
  std::size_t Vertices3D;
  std::size_t Vertices2D;
  std::size_t Outline2D;
};
// Square 6 and cube 36, triangles 3 and tetrahedra 12, diamond 6 and octahedron 24; outlines 8 and 6 vertices.
constexpr TKind kKinds[] = {{TSymbol::symPlasticPointRect, "TPlotRecPlasticPointRenderer", 36, 6, 8},
                            {TSymbol::symHardening, "TPlotRecHardeningRenderer", 12, 3, 6},
                            {TSymbol::symCap, "TPlotRecCapRenderer", 12, 3, 6},
                            {TSymbol::symLiquefaction, "TPlotRecCapRenderer", 12, 3, 6},
                            {TSymbol::symCapHardening, "TPlotRecCapHardeningRenderer", 24, 6, 8}};

TEST_F(PlasticPointRendererTest, EveryKindHasItsClosedMeshWithNormalsOutwardsAndIsDrawnLit) {
  for (const TKind& kind : kKinds) {
    SCOPED_TRACE(kind.Renderer);
    Reset();
    TPlotRecSymbol* symbol = Add(kind.Type, {0, 0, 0}, 0xC8C878);
    TPlotRecPlasticPointRenderer& renderer = MakeFor(symbol);
    EXPECT_EQ(renderer.ClassName(), kind.Renderer);
    EXPECT_FALSE(renderer.IsZoomDepenant());
    renderer.RenderNormal();
    ASSERT_TRUE(renderer.IsOpenGLVersionOK());
    const std::vector<TVertexData>& mesh = renderer.VertexDataList();
    ASSERT_EQ(mesh.size(), kind.Vertices3D);
    // 3D views never draw outlines.
    EXPECT_TRUE(renderer.ContourVertices().empty());
    for (std::size_t t = 0; t < mesh.size(); t += 3) {
      TQvxPointRec centroid;
      for (std::size_t k = 0; k < 3; ++k)
        centroid = centroid + TQvxPointRec(mesh[t + k].Position[0], mesh[t + k].Position[1], mesh[t + k].Position[2]);
      const TQvxPointRec normal(mesh[t].Normal[0], mesh[t].Normal[1], mesh[t].Normal[2]);
      EXPECT_GT(TQvxPointRec::Dot(normal, centroid), 0) << "triangle " << t / 3;
    }
    EXPECT_NE(Pixel(), kBlack);
    EXPECT_EQ(Integer(kCurrentProgram), 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
}

TEST_F(PlanePlasticPointRendererTest, In2DViewsOnlyABrightFirstColourAddsAnOutlineAndNeverInPicking) {
  struct Case {
    TColor Color;
    bool Outline;
  };
  // (200, 200, 120) adds up to 520, (200, 200, 100) to exactly 500.
  for (const Case& c : {Case{0x78C8C8, true}, Case{0x64C8C8, false}, Case{kRed, false}})
    for (const TKind& kind : kKinds) {
      SCOPED_TRACE(testing::Message() << kind.Renderer << " colour " << std::hex << c.Color);
      Reset();
      TPlotRecSymbol* first = Add(kind.Type, {-0.5, 0, 0}, c.Color);
      TPlotRecPlasticPointRenderer& renderer = MakeFor(first);
      EXPECT_TRUE(renderer.IsZoomDepenant());
      // A later bright record changes nothing: the first one decides.
      TPlotRecSymbol* bright = Add(kind.Type, {0.5, 0, 0}, 0xFFFFFF);
      ASSERT_TRUE(renderer.AcceptPlotRec(bright));
      renderer.AddPlotRec(bright);
      renderer.RenderNormal();
      EXPECT_EQ(renderer.VertexDataList().size(), kind.Vertices2D);
      EXPECT_EQ(renderer.ContourVertices().size(), c.Outline ? 3 * kind.Outline2D : 0u);
      EXPECT_NE(Pixel(16, kCentre), kBlack);
      FRenderer.ColorPlotRecRefList().Clear();
      renderer.RenderSelect(true);
      EXPECT_TRUE(renderer.ContourVertices().empty());
      EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

TEST_F(PlasticPointRendererTest, AllSymbolsTakeTheFirstOnesSizeAndEachColourIsAGroupOfItsOwn) {
  TPlotRecSymbol* small = Add(TSymbol::symPlasticPointRect, {-0.5, 0.5, 0}, kRed, 0.5);
  TPlotRecPlasticPointRenderer& renderer = MakeFor(small);
  EXPECT_FALSE(renderer.AcceptPlotRec(Add(TSymbol::symHardening, {0, 0, 0}, kRed)));
  for (TPlotRecSymbol* symbol : {Add(TSymbol::symPlasticPointRect, {0.5, 0.5, 0}, kGreen, 1.0),
                                 Add(TSymbol::symPlasticPointRect, {-0.5, -0.5, 0}, kRed, 2.0)})
    renderer.AddPlotRec(symbol);
  renderer.RenderNormal();
  EXPECT_EQ(renderer.ColorGroups(), (std::vector<TColor>{kRed, kGreen}));
  // Half size 0.25 each: 8 pixels right of each centre.
  for (const std::int32_t x : {16, 48}) EXPECT_NEAR(Reach(x, 16), 8, 1) << x;
  EXPECT_NEAR(Reach(16, 48), 8, 1);
  // Lit from +z: 15 % grey and 85 % of the colour.
  const test::RGBA red = Pixel(16, 16), green = Pixel(48, 16);
  EXPECT_NEAR(red[0], 255, 1);
  EXPECT_NEAR(red[1], 38, 2);
  EXPECT_NEAR(green[1], 255, 1);
  EXPECT_NEAR(green[0], 38, 2);
}

TEST_F(PlasticPointRendererTest, TenSymbolsAnInstanceDrawThePictureOfOneAnInstance) {
  for (const TSymbol type : {TSymbol::symPlasticPointRect, TSymbol::symCapHardening}) {
    SCOPED_TRACE(static_cast<int>(type));
    ExpectBatchesDrawTheSinglePicture(type);
    ClearWindow();
  }
}

TEST_F(PlanePlasticPointRendererTest, TenSymbolsAnInstanceDrawThePictureOfOneAnInstanceIn2D) {
  ExpectBatchesDrawTheSinglePicture(TSymbol::symHardening);
}

TEST_F(PlasticPointRendererTest, TheLightComesFromTheCamera) {
  // Toward the light the face shows 15 % grey and 85 % of its colour; away from it the grey alone.
  for (const double z : {5.0, -5.0}) {
    SCOPED_TRACE(z);
    Reset();
    FWorld.Set3DCamera({0, 0, z}, {0, 0, 0}, {0, 1, 0}, 0.5);
    MakeFor(Add(TSymbol::symPlasticPointRect, {0, 0, 0}, kRed)).RenderNormal();
    const test::RGBA pixel = Pixel();
    EXPECT_NEAR(pixel[0], z > 0 ? 255 : 38, 2);
    EXPECT_NEAR(pixel[1], 38, 2);
  }
}

TEST_F(PlanePlasticPointRendererTest, ACameraAtTheOriginLightsFromPlusZ) {
  // The plane view's camera stays at the origin: a light direction of no length would light nothing.
  TPlotWorld2D plane(nullptr);
  TBox box;
  box.ExpandToContain(TQvxPointRec(0, 0, 0));
  box.ExpandToContain(TQvxPointRec(60, 80, 0));
  plane.SetBoundingBox(box);
  FRenderer.SetPlotWorld(&plane);
  ASSERT_EQ(plane.CamPosition().Length(), 0.0);
  MakeFor(Add(TSymbol::symPlasticPointRect, {0, 0, 0}, kRed)).RenderNormal();
  const test::RGBA pixel = Pixel();
  EXPECT_NEAR(pixel[0], 255, 2);
  EXPECT_NEAR(pixel[1], 38, 2);
  FRenderer.SetPlotWorld(&FWorld);
}

TEST_F(PlasticPointRendererTest, EverySymbolIsPickedByItsOwnColourExceptWhileTheCameraMoves) {
  TPlotRecSymbol* first = Add(TSymbol::symCapHardening, {-0.5, 0, 0}, kRed);
  TPlotRecSymbol* second = Add(TSymbol::symCapHardening, {0.5, 0, 0}, kRed);
  TPlotRecSymbol* third = Add(TSymbol::symCapHardening, {0, 0.5, 0}, kGreen);
  TPlotRecPlasticPointRenderer& renderer = MakeFor(first);
  renderer.AddPlotRec(second);
  renderer.AddPlotRec(third);
  renderer.RenderSelect(true);
  EXPECT_EQ(FRenderer.ColorPlotRecRefList().Count(), 3);
  EXPECT_EQ(PickedAt(16, kCentre), first);
  EXPECT_EQ(PickedAt(48, kCentre), second);
  EXPECT_EQ(PickedAt(kCentre, 16), third);
  // A later pass keeps the colours.
  Reset();
  renderer.RenderSelect(false);
  EXPECT_EQ(FRenderer.ColorPlotRecRefList().Count(), 3);
  EXPECT_EQ(PickedAt(48, kCentre), second);
  Reset();
  FWorld.SetIsBeingManipulated(true);
  renderer.RenderSelect(false);
  FWorld.SetIsBeingManipulated(false);
  EXPECT_EQ(PickedAt(48, kCentre), nullptr);
  EXPECT_EQ(PickedAt(16, kCentre), nullptr);
}

TEST_F(PlasticPointRendererTest, ProgramsAreDeletedByClearAndWithTheRenderer) {
  TPlotRecPlasticPointRenderer& renderer = MakeFor(Add(TSymbol::symHardening, {0, 0, 0}, kRed));
  renderer.RenderNormal();
  FRenderer.ColorPlotRecRefList().Clear();
  renderer.RenderSelect(true);
  const std::uint32_t triangles = renderer.TriangleShaderHandle(), picks = renderer.TriangleSelectionShaderHandle();
  ASSERT_NE(triangles, 0u);
  ASSERT_NE(picks, 0u);
  EXPECT_TRUE(ProgramExists(triangles));
  renderer.Clear();
  EXPECT_EQ(renderer.TriangleShaderHandle(), 0u);
  EXPECT_EQ(renderer.TriangleSelectionShaderHandle(), 0u);
  EXPECT_FALSE(ProgramExists(triangles));
  EXPECT_FALSE(ProgramExists(picks));
  // Built again on the next pass; freeing the renderer deletes them too.
  renderer.RenderNormal();
  const std::uint32_t again = renderer.TriangleShaderHandle();
  ASSERT_NE(again, 0u);
  FMade.clear();
  EXPECT_FALSE(ProgramExists(again));
}

TEST_F(PlanePlasticPointRendererTest, TheOutlineProgramGoesWithClearToo) {
  TPlotRecPlasticPointRenderer& renderer = MakeFor(Add(TSymbol::symCap, {0, 0, 0}, 0xFFFFFF));
  renderer.RenderNormal();
  const std::uint32_t outline = renderer.ContourShaderHandle();
  ASSERT_NE(outline, 0u);
  renderer.Clear();
  EXPECT_EQ(renderer.ContourShaderHandle(), 0u);
  EXPECT_FALSE(ProgramExists(outline));
}

// A renderer whose programs do not build while Broken is set.
class TBrokenPlasticPoints : public TPlotRecPlasticPointRenderer {
public:
  using TPlotRecPlasticPointRenderer::TPlotRecPlasticPointRenderer;
  bool Broken = true;

protected:
  std::uint32_t BuildProgram(const char* AVertex, const char* AFragment) override {
    return TPlotRecPlasticPointRenderer::BuildProgram(Broken ? "#version 330 core\nvoid main() { no }" : AVertex,
                                                      AFragment);
  }
};

TEST_F(PlasticPointRendererTest, AProgramThatDoesNotBuildRaisesItsLogOnEveryPassUntilItBuilds) {
  auto* renderer = new TBrokenPlasticPoints(FRenderer);
  FMade.emplace_back(renderer);
  renderer->AddPlotRec(Add(TSymbol::symPlasticPointRect, {0, 0, 0}, kRed));
  for (int pass = 0; pass < 2; ++pass) {
    Reset();
    try {
      renderer->RenderNormal();
      ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
      EXPECT_NE(std::string(e.what()).find("error"), std::string::npos) << e.what();
    }
    EXPECT_EQ(renderer->TriangleShaderHandle(), 0u);
    EXPECT_EQ(Pixel(), kBlack);
    EXPECT_EQ(Integer(kCurrentProgram), 0);
  }
  renderer->Broken = false;
  renderer->RenderNormal();
  EXPECT_NE(renderer->TriangleShaderHandle(), 0u);
  EXPECT_EQ(Pixel()[0], 255);
}

TEST_F(PlasticPointRendererTest, RenderersWithoutRecordsOrOfSymbolsOfNoSizeDrawNothing) {
  TBasePlotRecRenderer& empty = Make("TPlotRecCapRenderer", nullptr);
  EXPECT_FALSE(empty.AcceptPlotRec(Add(TSymbol::symCap, {0, 0, 0}, kRed)));
  empty.RenderNormal();
  empty.RenderSelect(true);
  TPlotRecPlasticPointRenderer& tiny = MakeFor(Add(TSymbol::symCap, {0, 0, 0}, kRed, 0));
  tiny.RenderNormal();
  tiny.RenderQuick();
  tiny.RenderSelect(true);
  EXPECT_EQ(Pixel(), kBlack);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace plastic_point_renderers_test
}  // namespace qvx
