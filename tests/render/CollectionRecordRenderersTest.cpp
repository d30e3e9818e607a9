// The node, point-sprite and stress-point collection renderers on Mesa's
// software renderer: whole frames over the two tetrahedra that pick every
// member by its own colour in each hardware mode, sphere sizes and colours
// per mode and the mode-1 spheres of export passes, the element buffer above
// 100000 reported indices, pick replays of the display lists, collections of
// one member, labels (never in picking), empty collections, programs that do
// not build, discs of point sprites, and 2D views that keep the symbols'
// screen size after a zoom.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/PlotDataFixture.h"
#include "tests/support/RecordRendererFixture.h"
#include "tests/support/ScopedOpenGLSupport.h"
#include "visualization/core/OpenGLRenderSettings.h"
#include "visualization/core/PlotRecCollections.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/core/RenderOutput.h"
#include "visualization/rendering/OpenGLRenderer2D.h"
#include "visualization/rendering/records/PlotRecNodeCollectionRenderer.h"
#include "visualization/rendering/records/PlotRecNodeCollectionRendererPointSprite.h"
#include "visualization/rendering/records/PlotRecStressPointCollectionRenderer.h"
#include "visualization/rendering/records/SymbolShapes.h"

namespace qvx {
namespace collection_record_renderers_test {

using test::Rgba;

constexpr TColor kRed = 0x0000FF;
constexpr TColor kGreen = 0x00FF00;
constexpr TColor kLabelBox = 0xCDFAFF;

// The channel (0 red, 1 green, 2 blue) a lit pixel shows most of.
int Dominant(const test::RGBA& APixel) {
  if (APixel[0] >= APixel[1] && APixel[0] >= APixel[2]) return 0;
  return APixel[1] >= APixel[2] ? 1 : 2;
}

// --- whole frames over the two tetrahedra -------------------------------------------------

class CollectionFrameTest : public testing::TestWithParam<std::int32_t> {
protected:
  static constexpr std::int32_t kSize = test::TTwoTetrahedraCollections::kSize;

  CollectionFrameTest() {
    Renderer.RenderSettings()->SetHardwareMode(GetParam());
    Renderer.RenderSettings()->SetAAMode(TAAModes::aaNone);
    // Spheres and octahedra of half size 0.045 (about two pixels).
    Renderer.RenderSettings()->SetSymbolSize(0.09 / Scene.World.MeshDiag());
    Renderer.SetPlotWorld(&Scene.World);
    Renderer.SetPlotData(&Scene.Data);
    Renderer.SetOutputObject(&Picture);
  }
  // The renderer goes before the picture: its record renderers delete their GL objects in the picture's context.
  ~CollectionFrameTest() override = default;

  // The record picked nearest the world point's pixel (within one pixel: the pixel is rounded).
  TPlotRec* PickedAt(const TQvxPointRec& APoint) {
    std::int32_t x = 0, y = 0;
    Renderer.WorldToClient(APoint, x, y);
    const std::unique_ptr<TPlotRecList> picked = Renderer.PlotRecsAt(x, y, 1);
    return picked->Count() > 0 ? (*picked)[0] : nullptr;
  }

  test::TTwoTetrahedraCollections Scene;
  TRenderBitmap Picture{kSize, kSize};
  TOpenGLRenderer Renderer{nullptr, nullptr, nullptr};
};

TEST_P(CollectionFrameTest, EveryNodeAndStressPointIsPickedByItsOwnColour) {
  Renderer.Prepare({});
  Renderer.Render();
  ASSERT_EQ(Scene.NodeCollection->Count(), 14);
  ASSERT_EQ(Scene.StressPointCollection->Count(), 8);
  for (std::int32_t i = 0; i < Scene.NodeCollection->Count(); ++i) {
    TPlotRecSymbolNode* node = Scene.NodeCollection->GetSymbolNode(i);
    EXPECT_EQ(PickedAt(node->Position().AsQvxPointRec()), node) << "node " << i;
  }
  for (std::int32_t i = 0; i < Scene.StressPointCollection->Count(); ++i) {
    TPlotRecSymbolStressPoint* point = Scene.StressPointCollection->GetStressPoint(i);
    EXPECT_EQ(PickedAt(point->Position().AsQvxPointRec()), point) << "stress point " << i;
  }
  // Between the symbols there is nothing to pick.
  EXPECT_EQ(Renderer.PlotRecsAt(2, 2, 0)->Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, CollectionFrameTest, testing::Values(1, 2, 3, 4, 5, 6));

// --- record renderers driven directly -----------------------------------------------------

// Collections of a renderer whose symbol draw factor is 1, in a 64-pixel
// window of identity matrices (32 pixels to a unit): spheres of radius 1/2
// (modes 1 and 2) or relative size / 2, octahedra of half diagonal 1/2.
template <class Renderer>
class CollectionTestOf : public test::UnitSymbolRecordRendererTest<Renderer> {
protected:
  using Base = test::UnitSymbolRecordRendererTest<Renderer>;
  CollectionTestOf() {
    for (int i = 0; i < 4; ++i) FNodes.Add(i, 0, 0);
  }

  // Also a light far in front, which the programs of mode 6 read (fixed-function lighting stays off).
  void Reset() {
    Base::Reset();
    const GLfloat position[4] = {0, 0, 100, 1};
    glLightfv(GL_LIGHT0, GL_POSITION, position);
  }

  // A node collection with a member per point (colour, relative size), labelled when asked.
  TPlotRecNodeCollection* Nodes(const std::vector<std::pair<TQvxPointRec, TColor>>& AMembers, double ARelativeSize,
                                bool APointSprites = false, bool ALabelled = false) {
    TPlotRecNodeCollection* collection = this->FData.AddNodeCollection(TPlotRecLayer::layerGeo, APointSprites);
    for (std::size_t i = 0; i < AMembers.size(); ++i)
      this->FData.AddNode(AMembers[i].first, FNodes[static_cast<std::int32_t>(i % 4)], ARelativeSize,
                          AMembers[i].second, true, ALabelled, {0, 1, 0});
    return collection;
  }
  TPlotRecStressPointCollection* StressPoints(const std::vector<std::pair<TQvxPointRec, TColor>>& AMembers,
                                              bool ALabelled = false) {
    TPlotRecStressPointCollection* collection = this->FData.AddStressPointCollection(TPlotRecLayer::layerGeo);
    for (std::size_t i = 0; i < AMembers.size(); ++i)
      this->FData.AddStressPoint(AMembers[i].first, FStressPoints.Add(static_cast<std::int32_t>(i) + 1, 0, 0, 0), 1,
                                 AMembers[i].second, true, ALabelled);
    return collection;
  }
  std::string NodeClass(std::int32_t AMode) { return "TPlotRecNodeCollectionRenderer" + std::to_string(AMode); }
  // Lit pixels right of the column, along the middle row.
  int ReachFrom(std::int32_t AX) {
    int reach = 0;
    while (AX + reach < Base::kSize && this->Pixel(AX + reach, Base::kCentre) != Base::kBlack) ++reach;
    return reach;
  }

  TNodeList FNodes;
  TStressPointList FStressPoints;
};

using CollectionRendererTest = CollectionTestOf<TOpenGLRenderer>;
using PlaneCollectionRendererTest = CollectionTestOf<TOpenGLRenderer2D>;

TEST_F(CollectionRendererTest, SpheresTakeTheFirstColourInModes1And2AndTheirOwnSizeAndColourFrom3On) {
  for (std::int32_t mode = 1; mode <= 6; ++mode)
    for (const bool exporting : {false, true}) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << " export " << exporting);
      Reset();
      TPlotRecNodeCollection* nodes = Nodes({{{-0.5, 0, 0}, kRed}, {{0.5, 0, 0}, kGreen}}, 0.5);
      TBasePlotRecRenderer& renderer = Make(nodes, mode);
      EXPECT_EQ(renderer.ClassName(), NodeClass(mode));
      if (exporting) renderer.RenderExport();
      else renderer.RenderNormal();
      // Export passes of modes 2 to 5 draw the GLU spheres of mode 1; mode 6 its program.
      const bool glu = mode <= 2 || (exporting && mode <= 5);
      EXPECT_EQ(Dominant(Pixel(48, kCentre)), glu ? 0 : 1);
      EXPECT_EQ(Dominant(Pixel(16, kCentre)), 0);
      // Radius 16 pixels for the GLU spheres, 8 for the meshes of relative size 0.5 (mode 6 lights its rim black).
      EXPECT_NEAR(ReachFrom(48), glu ? 16 : 8, mode == 6 ? 3 : 1);
      EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

TEST_F(CollectionRendererTest, IndicesGoToAnElementBufferOnlyAbove100000ReportedIndices) {
  for (const std::int32_t reported : {100000, 100001}) {
    SCOPED_TRACE(reported);
    TGLDriverFacts facts = test::MesaLikeFacts();
    facts.MaxElementsIndices = reported;
    const test::ScopedOpenGLSupport support(facts);
    Reset();
    auto& renderer = MakeAs<TPlotRecNodeCollectionRenderer5>(Nodes({{{0, 0, 0}, kRed}}, 1), 5);
    renderer.RenderNormal();
    EXPECT_EQ(renderer.IndicesInBuffer(), reported > 100000);
    EXPECT_GT(renderer.VBOIndex(), 0u);
    EXPECT_EQ(Pixel(), Rgba(kRed));
    EXPECT_NEAR(ReachFrom(kCentre), 16, 1);
    // The pick pass reads its indices the same way.
    Reset();
    FRenderer.ColorPlotRecRefList().Clear();
    renderer.RenderSelect(true);
    EXPECT_EQ(renderer.IndicesInBuffer(), reported > 100000);
    EXPECT_NE(PickedAt(kCentre, kCentre), nullptr);
  }
}

// Mode 5 on a driver without instancing: the record's meshes in buffers.
class TMeshNodeRenderer5 : public TPlotRecNodeCollectionRenderer5 {
public:
  using TPlotRecNodeCollectionRenderer5::TPlotRecNodeCollectionRenderer5;

protected:
  bool CanDrawInstanced() const override { return false; }
};

TEST_F(CollectionRendererTest, InstancedSpheresLookAndPickAsTheRecordsMeshesAndLeaveTheRecordUnprepared) {
  // Relative sizes 1, 0.5 and a mirrored -0.75, each node in its colour.
  TPlotRecNodeCollection* nodes = Nodes({{{-0.5, 0.3, 0}, kRed}, {{0.5, 0.3, 0}, kGreen}, {{0, -0.4, 0}, 0xFF8040}}, 1);
  nodes->GetSymbolNode(1)->SetRelativeSize(0.5);
  nodes->GetSymbolNode(2)->SetRelativeSize(-0.75);
  auto* meshes = new TMeshNodeRenderer5(FRenderer);
  FMade.emplace_back(meshes);
  meshes->AddPlotRec(nodes);
  auto& instanced = MakeAs<TPlotRecNodeCollectionRenderer5>(nodes, 5);
  // Lit as a frame of better quality lights: a light from the side, ambient, and a specular spot.
  const auto lit = [this] {
    Reset();
    Light();
    const GLfloat side[4] = {0.6F, 0.3F, 1, 0}, ambient[4] = {0.3F, 0.3F, 0.3F, 1}, white[4] = {1, 1, 1, 1},
                  black[4] = {0, 0, 0, 1}, spot[4] = {0.2F, 0.2F, 3, 1}, down[3] = {0, 0, -1};
    glLightfv(GL_LIGHT0, GL_POSITION, side);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    glEnable(GL_NORMALIZE);
    glEnable(GL_LIGHT1);
    glLightfv(GL_LIGHT1, GL_DIFFUSE, black);
    glLightfv(GL_LIGHT1, GL_SPECULAR, white);
    glLightfv(GL_LIGHT1, GL_POSITION, spot);
    glLightfv(GL_LIGHT1, GL_SPOT_DIRECTION, down);
    glLightf(GL_LIGHT1, GL_SPOT_CUTOFF, 40);
    glLightf(GL_LIGHT1, GL_SPOT_EXPONENT, 2);
    const GLfloat specular[4] = {0.7F, 0.7F, 0.7F, 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 20);
  };
  const auto picture = [this] {
    glFinish();
    return FGL.Pixels();
  };
  lit();
  meshes->RenderNormal();
  const std::vector<std::uint8_t> expected = picture();
  ASSERT_FALSE(meshes->DrawsInstanced());
  meshes->Clear();
  lit();
  instanced.RenderNormal();
  const std::vector<std::uint8_t> drawn = picture();
  glDisable(GL_LIGHT1);
  ASSERT_TRUE(instanced.DrawsInstanced());
  EXPECT_EQ(nodes->IndexCount(), 0) << "the record was given meshes";
  ASSERT_EQ(drawn.size(), expected.size());
  int lit_pixels = 0, off = 0;
  for (std::size_t i = 0; i < drawn.size(); i += 4) {
    lit_pixels += expected[i] + expected[i + 1] + expected[i + 2] > 0 ? 1 : 0;
    for (std::size_t c = 0; c < 3; ++c)
      if (std::abs(drawn[i + c] - expected[i + c]) > 2) {
        ++off;
        break;
      }
  }
  EXPECT_GT(lit_pixels, 500);
  EXPECT_EQ(off, 0);
  // Each node picked by its own colour, through the same registration as the meshes'.
  Reset();
  FRenderer.ColorPlotRecRefList().Clear();
  instanced.RenderSelect(true);
  // Rows from the top: y = 0.3 is row 22, y = -0.4 row 45.
  EXPECT_EQ(PickedAt(16, 22), nodes->GetSymbolNode(0));
  EXPECT_EQ(PickedAt(48, 22), nodes->GetSymbolNode(1));
  EXPECT_EQ(PickedAt(32, 45), nodes->GetSymbolNode(2));
  EXPECT_EQ(PickedAt(2, 2), nullptr);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(SphereLevelTest, SegmentsKeepTheOutlineWithinHalfAPixelAndNeverExceedThePrecision) {
  struct TCase {
    double Radius;
    std::int32_t Max;
    std::int32_t Segments;
  };
  // A polygon of n segments falls r (1 - cos(pi / n)) inside its circle.
  const TCase cases[] = {{0, 12, 12},  {-1, 12, 12}, {NAN, 12, 12}, {HUGE_VAL, 12, 12}, {0.2, 12, 4},
                         {1.6, 12, 4}, {3, 12, 6},   {10, 12, 10},  {15, 12, 12},       {3, 3, 3}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "radius " << c.Radius << " at most " << c.Max);
    const std::int32_t segments = symbol_shapes::SegmentsForRadius(c.Radius, c.Max);
    EXPECT_EQ(segments, c.Segments);
    if (segments < c.Max) {
      EXPECT_LE(c.Radius * (1 - std::cos(std::numbers::pi / segments)), symbol_shapes::kOutlineTolerancePixels);
    }
  }
  // Stacks follow in the slices' proportion, at least 2.
  std::int32_t slices = 0, stacks = 0;
  symbol_shapes::SphereLevel(1, 12, 6, slices, stacks);
  EXPECT_EQ(slices, 4);
  EXPECT_EQ(stacks, 2);
  symbol_shapes::SphereLevel(100, 12, 6, slices, stacks);
  EXPECT_EQ(slices, 12);
  EXPECT_EQ(stacks, 6);
}

TEST_F(CollectionRendererTest, PixelsPerUnitBoundTheViewAndGiveNoBoundWithTheEyeNearTheBox) {
  Reset();
  // Identity matrices over 64 pixels: a unit spans 32.
  EXPECT_NEAR(symbol_shapes::MaxPixelsPerUnit({-1, -1, 0}, {1, 1, 0}, 0.1), 32, 1e-9);
  OrthoView(2);
  EXPECT_NEAR(symbol_shapes::MaxPixelsPerUnit({-1, -1, 0}, {1, 1, 0}, 0.1), 16, 1e-9);
  // In perspective the nearest point of the box counts; with the eye inside it (or behind the reach) there is none.
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glFrustum(-1, 1, -1, 1, 1, 100);
  glMatrixMode(GL_MODELVIEW);
  glTranslated(0, 0, -10);
  const double far = symbol_shapes::MaxPixelsPerUnit({-1, -1, -1}, {1, 1, 1}, 0.1);
  EXPECT_GE(far, 32.0 / 9);
  EXPECT_LE(far, 2 * 32.0 / 8.9);
  EXPECT_EQ(symbol_shapes::MaxPixelsPerUnit({-1, -1, -1}, {1, 1, 20}, 0.1), 0);
  EXPECT_EQ(symbol_shapes::MaxPixelsPerUnit({-1, -1, -1}, {1, 1, 1}, 10), 0);
}

TEST_F(CollectionRendererTest, InstancedSpheresSmallOnScreenTakeFewerTrianglesAndKeepTheirOutlineAndPicks) {
  // Spheres of radius 0.05 (1.6 pixels) and 0.1, far apart.
  std::vector<std::pair<TQvxPointRec, TColor>> members;
  for (int i = 0; i < 8; ++i)
    members.push_back({{-0.7 + 0.2 * i, i % 2 == 0 ? 0.3 : -0.3, 0}, i % 2 == 0 ? kRed : kGreen});
  TPlotRecNodeCollection* nodes = Nodes(members, 0.1);
  for (int i = 4; i < 8; ++i) nodes->GetSymbolNode(i)->SetRelativeSize(0.2);
  auto* meshes = new TMeshNodeRenderer5(FRenderer);
  FMade.emplace_back(meshes);
  meshes->AddPlotRec(nodes);
  auto& instanced = MakeAs<TPlotRecNodeCollectionRenderer5>(nodes, 5);
  double size = 0;
  std::int32_t slices = 0, stacks = 0;
  instanced.MeshResolution(size, slices, stacks);
  ASSERT_GT(slices, 4);

  Reset();
  const GLuint meshTriangles = PrimitivesGenerated([&] { meshes->RenderNormal(); });
  glFinish();
  const std::vector<std::uint8_t> expected = FGL.Pixels();
  meshes->Clear();
  Reset();
  const GLuint instancedTriangles = PrimitivesGenerated([&] { instanced.RenderNormal(); });
  glFinish();
  const std::vector<std::uint8_t> drawn = FGL.Pixels();
  ASSERT_TRUE(instanced.DrawsInstanced());
  // The largest sphere spans 3.2 pixels: 6 slices keep its outline.
  EXPECT_EQ(instanced.InstancedSlices(), 6);
  EXPECT_LT(instanced.InstancedStacks(), stacks);
  EXPECT_LT(4 * instancedTriangles, meshTriangles);
  // Pixels differ only on the meshes' outline (a pixel with lit and dark ones around it), never inside.
  const auto lit = [](const std::vector<std::uint8_t>& APixels, int x, int y) {
    const std::size_t at = (static_cast<std::size_t>(y) * kSize + x) * 4;
    return APixels[at] + APixels[at + 1] + APixels[at + 2] > 0;
  };
  int differing = 0, inside = 0;
  for (int y = 1; y + 1 < kSize; ++y)
    for (int x = 1; x + 1 < kSize; ++x) {
      const std::size_t at = (static_cast<std::size_t>(y) * kSize + x) * 4;
      if (std::equal(&drawn[at], &drawn[at + 3], &expected[at])) continue;
      ++differing;
      int litAround = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) litAround += lit(expected, x + dx, y + dy) ? 1 : 0;
      if (litAround == 0 || litAround == 9) ++inside;
    }
  EXPECT_EQ(inside, 0) << differing << " pixels differ";
  // Each node shows its colour and is picked at its centre.
  Reset();
  FRenderer.ColorPlotRecRefList().Clear();
  instanced.RenderSelect(true);
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    const std::int32_t x = static_cast<std::int32_t>(std::lround(32 + 32 * members[i].first.X - 0.5));
    const std::int32_t y = i % 2 == 0 ? 22 : 41;
    EXPECT_EQ(PickedAt(x, y), nodes->GetSymbolNode(i));
  }
  // Brought close, the spheres take the full tessellation again.
  Reset();
  OrthoView(0.1);
  instanced.RenderNormal();
  EXPECT_EQ(instanced.InstancedSlices(), slices);
  EXPECT_EQ(instanced.InstancedStacks(), stacks);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Mode 5 on a driver that reports OpenGL 3.3 but does not build the instancing program.
class TBrokenSphereRenderer5 : public TPlotRecNodeCollectionRenderer5 {
public:
  using TPlotRecNodeCollectionRenderer5::TPlotRecNodeCollectionRenderer5;

protected:
  const char* SphereVertexText() const override { return "void main() { this is no program }"; }
};

TEST_F(CollectionRendererTest, AnInstancingProgramThatDoesNotBuildLeavesTheMeshesDrawingAndPicking) {
  auto* renderer = new TBrokenSphereRenderer5(FRenderer);
  FMade.emplace_back(renderer);
  TPlotRecNodeCollection* nodes = Nodes({{{0, 0, 0}, kRed}}, 1);
  renderer->AddPlotRec(nodes);
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    Reset();
    EXPECT_NO_THROW(renderer->RenderNormal());
    EXPECT_FALSE(renderer->DrawsInstanced());
    EXPECT_GT(nodes->IndexCount(), 0);
    EXPECT_EQ(Pixel(), Rgba(kRed));
    EXPECT_NEAR(ReachFrom(kCentre), 16, 1);
  }
  Reset();
  FRenderer.ColorPlotRecRefList().Clear();
  EXPECT_NO_THROW(renderer->RenderSelect(true));
  EXPECT_EQ(PickedAt(kCentre, kCentre), nodes);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(CollectionRendererTest, DisplayListsReplayTheirPickColoursUntilTheSelectionIsCleared) {
  for (const std::int32_t mode : {2, 4}) {
    SCOPED_TRACE(mode);
    FRenderer.ColorPlotRecRefList().Clear();
    TPlotRecNodeCollection* nodes = Nodes({{{-0.5, 0, 0}, kRed}, {{0.5, 0, 0}, kGreen}}, 0.5);
    TPlotRecStressPointCollection* points = StressPoints({{{0, 0.5, 0}, kRed}, {{0, -0.5, 0}, kGreen}});
    TBasePlotRecRenderer& nodeRenderer = Make(nodes, mode);
    TBasePlotRecRenderer& pointRenderer = Make(points, mode);
    Reset();
    nodeRenderer.RenderSelect(true);
    pointRenderer.RenderSelect(true);
    EXPECT_EQ(FRenderer.ColorPlotRecRefList().Count(), 4);
    for (const bool firstTime : {false, false}) {
      Reset();
      nodeRenderer.RenderSelect(firstTime);
      pointRenderer.RenderSelect(firstTime);
      EXPECT_EQ(FRenderer.ColorPlotRecRefList().Count(), 4);
      EXPECT_EQ(PickedAt(16, kCentre), nodes->GetSymbolNode(0));
      EXPECT_EQ(PickedAt(48, kCentre), nodes->GetSymbolNode(1));
      EXPECT_EQ(PickedAt(kCentre, 16), points->GetStressPoint(0));
      EXPECT_EQ(PickedAt(kCentre, 48), points->GetStressPoint(1));
    }
    // Cleared, the next first pass registers anew.
    FRenderer.ColorPlotRecRefList().Clear();
    nodeRenderer.ClearSelection();
    Reset();
    nodeRenderer.RenderSelect(true);
    EXPECT_EQ(FRenderer.ColorPlotRecRefList().Count(), 2);
    EXPECT_EQ(PickedAt(48, kCentre), nodes->GetSymbolNode(1));
  }
}

TEST_F(CollectionRendererTest, ACollectionOfOneMemberIsPickedAsTheRecordWhereTheRecordIsRegistered) {
  for (std::int32_t mode = 1; mode <= 6; ++mode) {
    SCOPED_TRACE(mode);
    FRenderer.ColorPlotRecRefList().Clear();
    TPlotRecNodeCollection* node = Nodes({{{0, 0, 0}, kRed}}, 1);
    TPlotRecStressPointCollection* point = StressPoints({{{0, 0, 0}, kRed}});
    for (TPlotRec* collection : std::initializer_list<TPlotRec*>{node, point}) {
      Reset();
      Make(collection, mode).RenderSelect(true);
      // Modes 1 and 2 register the member itself; from mode 3 on the record, whose one sub-item it is.
      EXPECT_EQ(PickedAt(kCentre, kCentre), mode <= 2 ? collection->GetSubItem(0) : collection);
    }
  }
}

TEST_F(CollectionRendererTest, LabelsShowNumbersOfMembersAboveZeroAndNeverEnterPicking) {
  for (std::int32_t mode = 1; mode <= 6; ++mode) {
    SCOPED_TRACE(mode);
    TPlotRecNodeCollection* nodes = Nodes({{{-0.5, 0, 0}, kRed}}, 0.2, false, true);
    // The leader runs three draw factors along the normal: a short normal keeps the label in the window.
    nodes->GetSymbolNode(0)->Normal().SetPoint(0, 0.1, 0);
    TPlotRecStressPointCollection* points = StressPoints({{{0.5, -0.5, 0}, kGreen}}, true);
    TBasePlotRecRenderer& nodeRenderer = Make(nodes, mode);
    TBasePlotRecRenderer& pointRenderer = Make(points, mode);
    Reset();
    nodeRenderer.RenderNormal();
    EXPECT_TRUE(AnyPixelOf(kLabelBox));
    Reset();
    pointRenderer.RenderNormal();
    EXPECT_TRUE(AnyPixelOf(kLabelBox));
    FRenderer.ColorPlotRecRefList().Clear();
    Reset();
    nodeRenderer.RenderSelect(true);
    pointRenderer.RenderSelect(true);
    EXPECT_FALSE(AnyPixelOf(kLabelBox));
    EXPECT_GT(LitPixels(), 0);
  }
  // A member whose number is 0 gets no label, even with a script.
  TPlotRecStressPointCollection* unnumbered = FData.AddStressPointCollection(TPlotRecLayer::layerGeo);
  FData.AddStressPoint({0, 0, 0}, nullptr, 1, kGreen, true, true)->SetScript("S");
  Reset();
  Make(unnumbered, 1).RenderNormal();
  EXPECT_FALSE(AnyPixelOf(kLabelBox));
}

TEST_F(CollectionRendererTest, EmptyCollectionsDrawAndPickNothingInEveryMode) {
  for (std::int32_t mode = 1; mode <= 6; ++mode)
    for (TPlotRec* collection :
         std::initializer_list<TPlotRec*>{FData.AddNodeCollection(TPlotRecLayer::layerGeo, false),
                                          FData.AddNodeCollection(TPlotRecLayer::layerGeo, true),
                                          FData.AddStressPointCollection(TPlotRecLayer::layerGeo)}) {
      SCOPED_TRACE(testing::Message() << collection->ClassName() << " mode " << mode);
      Reset();
      TBasePlotRecRenderer& renderer = Make(collection, mode);
      EXPECT_FALSE(renderer.AcceptPlotRec(collection));
      EXPECT_NO_THROW(renderer.RenderNormal());
      EXPECT_NO_THROW(renderer.RenderQuick());
      EXPECT_NO_THROW(renderer.RenderExport());
      EXPECT_NO_THROW(renderer.RenderSelect(true));
      EXPECT_NO_THROW(renderer.RenderSelect(false));
      EXPECT_EQ(LitPixels(), 0);
      EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
  EXPECT_EQ(FRenderer.ColorPlotRecRefList().Count(), 0);
}

// A mode-6 renderer whose vertex text does not compile while Broken is set.
template <class Base>
class TBrokenProgram : public Base {
public:
  using Base::Base;
  bool Broken = true;

protected:
  const char* VertexText() const override { return Broken ? "void main() { this is no program }" : Base::VertexText(); }
};

TEST_F(CollectionRendererTest, AProgramThatDoesNotBuildRaisesItsLogOnEveryPassUntilItBuilds) {
  auto* nodes = new TBrokenProgram<TPlotRecNodeCollectionRenderer6>(FRenderer);
  auto* points = new TBrokenProgram<TPlotRecStressPointCollectionRenderer6>(FRenderer);
  FMade.emplace_back(nodes);
  FMade.emplace_back(points);
  nodes->AddPlotRec(Nodes({{{-0.5, 0, 0}, kRed}}, 1));
  points->AddPlotRec(StressPoints({{{0.5, 0, 0}, kGreen}}));
  for (int pass = 0; pass < 2; ++pass) {
    Reset();
    try {
      nodes->RenderNormal();
      ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
      EXPECT_NE(std::string(e.what()).find("error"), std::string::npos) << e.what();
    }
    EXPECT_EQ(nodes->NormalShaderHandle(), 0u);
    EXPECT_THROW(points->RenderSelect(true), Exception);
    EXPECT_EQ(points->SelectShaderHandle(), 0u);
  }
  nodes->Broken = points->Broken = false;
  Reset();
  nodes->RenderNormal();
  points->RenderNormal();
  EXPECT_NE(nodes->NormalShaderHandle(), 0u);
  EXPECT_EQ(Dominant(Pixel(16, kCentre)), 0);
  EXPECT_EQ(Dominant(Pixel(48, kCentre)), 1);
  // Clear takes the normal program, ClearSelection the pick program.
  nodes->Clear();
  EXPECT_EQ(nodes->NormalShaderHandle(), 0u);
}

TEST_F(CollectionRendererTest, StressPointsAreOctahedraOfOneSizeWhateverTheirRelativeSize) {
  for (std::int32_t mode = 1; mode <= 6; ++mode) {
    SCOPED_TRACE(mode);
    Reset();
    TPlotRecStressPointCollection* points = StressPoints({{{0, 0, 0}, kRed}});
    points->GetStressPoint(0)->SetRelativeSize(0.1);
    auto& renderer = Make(points, mode);
    EXPECT_EQ(renderer.IsZoomDepenant(), false);
    renderer.RenderNormal();
    EXPECT_EQ(Dominant(Pixel()), 0);
    // Half diagonal 1/2: 16 pixels each way.
    EXPECT_NEAR(ReachFrom(kCentre), 16, 1);
    EXPECT_NEAR(LitInColumn(kCentre), 32, 2);
  }
}

TEST_F(CollectionRendererTest, PointSpritesAreDiscsOpaqueInsideAndTransparentAtTheCorners) {
  namespace sprites = plot_rec_node_collection_renderer_point_sprite;
  // The texture: texels on the circle of radius 128 around (128, 128) opaque, those beyond transparent.
  const std::uint8_t* disc = sprites::DiscImage();
  const auto alpha = [&](int ARow, int AColumn) { return disc[(ARow * sprites::kTextureSize + AColumn) * 4 + 3]; };
  EXPECT_EQ(alpha(128, 0), 255);
  EXPECT_EQ(alpha(0, 128), 255);
  EXPECT_EQ(alpha(128, 128), 255);
  EXPECT_EQ(alpha(0, 0), 0);
  EXPECT_EQ(alpha(0, 127), 0);
  for (std::int32_t mode = 1; mode <= 6; ++mode)
    for (const bool exporting : {false, true}) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << " export " << exporting);
      FRenderer.ColorPlotRecRefList().Clear();
      Reset();
      TPlotRecNodeCollection* nodes = Nodes({{{0, 0, 0}, kRed}}, 1, true);
      TBasePlotRecRenderer& renderer = Make(nodes, mode);
      EXPECT_EQ(renderer.ClassName(), "TPlotRecNodeCollectionRendererPointSprite" + std::to_string(mode));
      if (exporting) renderer.RenderExport();
      else renderer.RenderNormal();
      // A square of side 1 (32 pixels): its corners lie outside the disc.
      EXPECT_EQ(Pixel(), Rgba(kRed));
      EXPECT_EQ(Pixel(kCentre + 14, kCentre), Rgba(kRed));
      EXPECT_EQ(Pixel(kCentre + 13, kCentre - 13), kBlack);
      EXPECT_EQ(Pixel(kCentre - 14, kCentre + 13), kBlack);
      Reset();
      renderer.RenderSelect(true);
      EXPECT_NE(PickedAt(kCentre, kCentre), nullptr);
      EXPECT_EQ(PickedAt(kCentre + 13, kCentre - 13), nullptr);
      EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

TEST_F(PlaneCollectionRendererTest, In2DViewsModes1To5DependOnTheZoomAndMode6ScalesInItsProgram) {
  for (std::int32_t mode = 1; mode <= 6; ++mode) {
    SCOPED_TRACE(mode);
    Reset();
    TPlotRecNodeCollection* nodes = Nodes({{{-0.5, 0, 0}, kRed}}, 1);
    TPlotRecStressPointCollection* points = StressPoints({{{0.5, 0, 0}, kGreen}});
    TBasePlotRecRenderer& nodeRenderer = Make(nodes, mode);
    TBasePlotRecRenderer& pointRenderer = Make(points, mode);
    EXPECT_EQ(nodeRenderer.IsZoomDepenant(), mode <= 5);
    EXPECT_EQ(pointRenderer.IsZoomDepenant(), mode <= 5);
    EXPECT_EQ(Make(Nodes({{{0, 0, 0}, kRed}}, 1, true), mode).IsZoomDepenant(), true);
    nodeRenderer.RenderNormal();
    pointRenderer.RenderNormal();
    // Seen from above, the four upper faces of modes 1 and 2 show the same diamond as the eight of the others.
    EXPECT_EQ(Dominant(Pixel(48, kCentre)), 1);
    EXPECT_NEAR(ReachFrom(48), 16, 1);
    EXPECT_NEAR(LitInColumn(48), 32, 2);
  }
}

// --- 2D frames that zoom ------------------------------------------------------------------

class PlaneCollectionFrameTest : public testing::TestWithParam<std::int32_t> {
protected:
  static constexpr std::int32_t kWidth = test::TStripCollections::kWidth;
  static constexpr std::int32_t kHeight = test::TStripCollections::kHeight;

  PlaneCollectionFrameTest() {
    Renderer.RenderSettings()->SetHardwareMode(GetParam());
    Renderer.RenderSettings()->SetAAMode(TAAModes::aaNone);
    Renderer.RenderSettings()->SetSymbolSize(0.04);
    Renderer.SetPlotWorld(&Scene.World);
    Renderer.SetPlotData(&Scene.Data);
    Renderer.SetOutputObject(&Picture);
  }
  ~PlaneCollectionFrameTest() override = default;

  // The pixels of the record about the world point's pixel, as picking finds them.
  int AreaOf(TPlotRec* ARecord, const TQvxPointRec& APoint) {
    std::int32_t x = 0, y = 0;
    Renderer.WorldToClient(APoint, x, y);
    const std::unique_ptr<TPlotRecList> picked = Renderer.PlotRecsAt(x, y, 12);
    int count = 0;
    for (int i = 0; i < picked->Count(); ++i) count += (*picked)[i] == ARecord ? 1 : 0;
    return count;
  }
  template <class T>
  T* RendererOf() {
    for (const TPlotRecRendererPtr& renderer : Renderer.PlotRecRendererList())
      if (auto* found = dynamic_cast<T*>(renderer.get())) return found;
    return nullptr;
  }

  test::TStripCollections Scene{false};
  TRenderBitmap Picture{kWidth, kHeight};
  TOpenGLRenderer2D Renderer{nullptr, nullptr, nullptr};
};

TEST_P(PlaneCollectionFrameTest, SymbolsKeepTheirScreenSizeAfterAZoomAndArePickedThere) {
  Renderer.Prepare({});
  Renderer.Render();
  // The node in the middle of the strip, (1, 0.5), and the stress point nearest it: both stay in view.
  TPlotRecSymbolNode* node = Scene.NodeCollection->GetSymbolNode(7);
  TPlotRecSymbolStressPoint* point = Scene.StressPointCollection->GetStressPoint(0);
  for (std::int32_t i = 0; i < Scene.StressPointCollection->Count(); ++i) {
    TPlotRecSymbolStressPoint* candidate = Scene.StressPointCollection->GetStressPoint(i);
    const auto distance = [](const TPlotRecSymbolStressPoint* P) {
      return (P->Position().AsQvxPointRec() - TQvxPointRec(1, 0.5, 0)).Length();
    };
    if (distance(candidate) < distance(point)) point = candidate;
  }
  const TQvxPointRec pointAt = point->Position().AsQvxPointRec(), nodeAt = node->Position().AsQvxPointRec();
  const int pointPixels = AreaOf(point, pointAt);
  const int nodePixels = AreaOf(node, nodeAt);
  ASSERT_GE(pointPixels, 8);
  ASSERT_GE(nodePixels, 8);
  auto* shader = RendererOf<TPlotRecStressPointCollectionRenderer6>();
  const std::uint32_t buffer = shader != nullptr ? shader->VBOVertex() : 0;
  if (GetParam() == 6) {
    ASSERT_GT(buffer, 0u);
  }

  // Twice as close, about the middle of the strip.
  Scene.World.SetViewPort2D({0.5, 0.75, 0}, {1.5, 0.25, 0});
  Scene.World.SetZoomChanged(true);
  ASSERT_EQ(Scene.World.ZoomInfo().Factor(), 2);
  Renderer.Prepare({TVisChangeModes::vcmZoomChanged});
  Renderer.Render();
  EXPECT_NEAR(AreaOf(point, pointAt), pointPixels, pointPixels / 5 + 2);
  EXPECT_NEAR(AreaOf(node, nodeAt), nodePixels, nodePixels / 5 + 2);
  // Mode 6 kept its buffers and scaled in its program.
  if (GetParam() == 6) {
    EXPECT_EQ(RendererOf<TPlotRecStressPointCollectionRenderer6>()->VBOVertex(), buffer);
  }
  std::int32_t x = 0, y = 0;
  Renderer.WorldToClient(pointAt, x, y);
  const std::unique_ptr<TPlotRecList> picked = Renderer.PlotRecsAt(x, y, 0);
  ASSERT_GE(picked->Count(), 1);
  EXPECT_EQ((*picked)[0], point);
}

INSTANTIATE_TEST_SUITE_P(Modes, PlaneCollectionFrameTest, testing::Values(1, 2, 3, 4, 5, 6));

}  // namespace collection_record_renderers_test
}  // namespace qvx
