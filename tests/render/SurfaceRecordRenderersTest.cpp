// The triangle-set, contour-triangle and line-piece renderers on Mesa's
// software renderer, read back pixel by pixel: colours in every hardware mode,
// culling and two-sided records, depth order, transparency, the phreatic
// surface and line, picking, the contour texture and its bands, the mode-6
// noise program, line widths and stippling, and records that are empty or
// hold unusable numbers. The renderers are driven directly, with identity
// matrices (x and y from -1 to 1 across the window), through the class names
// of the renderer factory.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "model/datamodel/ElementSides.h"
#include "model/datamodel/StructureGeoGrid.h"
#include "tests/support/GLContextGuard.h"
#include "tests/support/MessageOf.h"
#include "tests/support/PlotDataFixture.h"
#include "tests/support/PlotRecFixtures.h"
#include "tests/support/RecordRendererFixture.h"
#include "visualization/core/OpenGLRenderSettings.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/PlotRecTris.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/core/RenderOutput.h"
#include "visualization/core/VisualizationItems.h"
#include "visualization/rendering/GLEntryPoints.h"
#include "visualization/rendering/OpenGLRenderer.h"
#include "visualization/rendering/OpenGLRuntimeSettings.h"
#include "visualization/rendering/PlotRecRendererFactoryOpenGL.h"
#include "visualization/rendering/records/PlotRecContourTrisRenderer.h"
#include "visualization/rendering/records/PlotRecLinePiecesRenderer.h"
#include "visualization/rendering/records/PlotRecTrisRenderer.h"

namespace qvx {
namespace surface_record_renderers_test {

using test::RGBA;

constexpr TColor kRed = 0x0000FF;
constexpr TColor kGreen = 0x00FF00;
constexpr TColor kBlue = 0xFF0000;
constexpr TColor kWhite = 0xFFFFFF;
constexpr RGBA kBlack{0, 0, 0, 255};
constexpr std::int32_t kSize = 32;
constexpr std::int32_t kCentre = kSize / 2;

// Red, green, blue and white: four bands of a quarter each.
TColorMap kFourBandsMap() { return {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}}; }

using test::ColourOf;
using test::Rgba;

class SurfaceRendererTest : public test::RecordRendererTest<> {};

// --- triangle sets -------------------------------------------------------------------------

TEST_F(SurfaceRendererTest, FacesShowTheirColourInEveryModeAndPass) {
  T3DElemSide* side = FModel.SoilSide(1, TModelComponentType::esSoil_TSide_1);
  TPlotRecTris* face = test::AddSquare(FData, 0, kRed, side);
  for (std::int32_t mode = 1; mode <= 6; ++mode)
    for (int pass = 0; pass < 3; ++pass) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << " pass " << pass);
      Reset();
      TBasePlotRecRenderer& renderer = Make(face, mode);
      EXPECT_EQ(renderer.ClassName(), "TPlotRecTrisRenderer" + std::to_string(mode));
      // Twice: display lists and buffers are replayed the second time.
      for (int twice = 0; twice < 2; ++twice) {
        if (pass == 0) renderer.RenderNormal();
        if (pass == 1) renderer.RenderQuick();
        if (pass == 2) renderer.RenderExport();
      }
      const RGBA centre = Pixel();
      if (mode == 6) {
        // Soil faces are mixed half and half with a grey noise level.
        EXPECT_GE(centre[0], 127);
        EXPECT_EQ(centre[1], centre[2]);
        EXPECT_LE(centre[1], 128);
      } else {
        EXPECT_EQ(centre, Rgba(kRed));
      }
      EXPECT_EQ(Pixel(1, 1), kBlack);  // outside the square
      EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

TEST_F(SurfaceRendererTest, ALitFaceShowsItsColourWithinTheLightingTolerance) {
  TPlotRecTris* face = test::AddSquare(FData, 0, 0x4080C0, nullptr);
  TPlotRecTris* flat = test::AddSquare(FData, -0.1, 0x4080C0, nullptr, {.OneNormal = true, .Half = 0.2});
  for (const std::int32_t mode : {1, 3, 5}) {
    SCOPED_TRACE(mode);
    Reset();
    Light();
    Make(face, mode).RenderNormal();
    Make(flat, mode).RenderNormal();
    // Facing the light: ambient 0.2 plus diffuse 0.8 of the material, the colour itself.
    for (const RGBA& pixel : {Pixel(), Pixel(kCentre + 6, kCentre + 6)}) {
      EXPECT_NEAR(pixel[0], 0xC0, 3);
      EXPECT_NEAR(pixel[1], 0x80, 3);
      EXPECT_NEAR(pixel[2], 0x40, 3);
    }
  }
  glDisable(GL_LIGHTING);
}

TEST_F(SurfaceRendererTest, BackFacesAreCulledUnlessTheRecordIsTwoSided) {
  TPlotRecTris* back = test::AddSquare(FData, 0, kGreen, nullptr, {.Clockwise = true});
  TPlotRecTris* twoSided = test::AddSquare(FData, 0, kGreen, nullptr, {.TwoSided = true, .Clockwise = true});
  for (std::int32_t mode = 1; mode <= 6; ++mode) {
    SCOPED_TRACE(mode);
    Reset();
    Make(back, mode).RenderNormal();
    EXPECT_EQ(Pixel(), kBlack);
    Make(twoSided, mode).RenderNormal();
    EXPECT_EQ(Pixel(), Rgba(kGreen));
    // Culling and one-sided lighting are back for the records after it.
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_TRUE(State().Cull());
    EXPECT_EQ(Integer(GL_LIGHT_MODEL_TWO_SIDE), 0);
  }
}

TEST_F(SurfaceRendererTest, TheNearFaceIsInFrontWhateverTheOrderOfDrawing) {
  TPlotRecTris* nearFace = test::AddSquare(FData, -0.5, kGreen, nullptr);
  TPlotRecTris* farFace = test::AddSquare(FData, 0.5, kRed, nullptr, {.Half = 0.8});
  for (const std::int32_t mode : {1, 2, 3, 4, 5}) {
    for (const bool nearFirst : {true, false}) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << " near first " << nearFirst);
      Reset();
      TBasePlotRecRenderer& near = Make(nearFace, mode);
      TBasePlotRecRenderer& far = Make(farFace, mode);
      if (nearFirst) {
        near.RenderNormal();
        far.RenderNormal();
      } else {
        far.RenderNormal();
        near.RenderNormal();
      }
      EXPECT_EQ(Pixel(), Rgba(kGreen));
      EXPECT_EQ(Pixel(3, 3), Rgba(kRed));  // the far face's rim
    }
  }
}

TEST_F(SurfaceRendererTest, TransparentFacesBlendWithAlpha89) {
  TPlotRecTris* glass = test::AddSquare(FData, 0, kWhite, nullptr, {.Transparent = true});
  for (const std::int32_t mode : {1, 2, 3, 4, 5}) {
    SCOPED_TRACE(mode);
    Reset();
    TBasePlotRecRenderer& renderer = Make(glass, mode);
    renderer.RenderNormal();
    // White at 89/255 over black.
    const RGBA pixel = Pixel();
    EXPECT_NEAR(pixel[0], 89, 1);
    EXPECT_NEAR(pixel[1], 89, 1);
    EXPECT_TRUE(State().Blend());
    // A replayed display list leaves the state cache knowing what it switched on: an opaque record after it is opaque.
    Reset();
    renderer.RenderNormal();
    EXPECT_TRUE(State().Blend());
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    State().SetBlend(false);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
  }
}

TEST_F(SurfaceRendererTest, ThePhreaticSurfaceWinsOnAFaceIsLeftOutOfQuickPassesAndIsNeverPicked) {
  const std::unique_ptr<T3DElemSide> phreaticLevel = T3DElemSide::CreatePhreaticSide();
  T3DElemSide* phreaticSide = phreaticLevel.get();
  TPlotRecTris* face = test::AddSquare(FData, 0, kRed, FModel.SoilSide(1, TModelComponentType::esSoil_TSide_1));
  TPlotRecTris* phreatic = test::AddSquare(FData, 0, kBlue, phreaticSide);
  TPlotRecTris* sameDepth = test::AddSquare(FData, 0, kGreen, FModel.SoilSide(2, TModelComponentType::esSoil_TSide_1));
  for (std::int32_t mode = 1; mode <= 6; ++mode) {
    SCOPED_TRACE(mode);
    Reset();
    Make(face, mode).RenderNormal();
    // A face at the same depth does not win over the first one; the phreatic surface does.
    Make(sameDepth, mode).RenderNormal();
    EXPECT_NE(Pixel(), Rgba(kGreen));
    TBasePlotRecRenderer& surface = Make(phreatic, mode);
    surface.RenderNormal();
    EXPECT_EQ(Pixel(), Rgba(kBlue));
    EXPECT_EQ(Integer(GL_DEPTH_FUNC), GL_LESS);

    Reset();
    surface.RenderQuick();
    EXPECT_EQ(Pixel(), kBlack);
    surface.RenderExport();
    EXPECT_EQ(Pixel(), Rgba(kBlue));
    Reset();
    surface.RenderSelect(true);
    EXPECT_EQ(Pixel(), kBlack);
  }
}

TEST_F(SurfaceRendererTest, PickingATriangleGivesTheSameRecordInModes1To5) {
  T3DElemSide* side = FModel.SoilSide(1, TModelComponentType::esSoil_TSide_1);
  TPlotRecTris* face = test::AddSquare(FData, 0, kRed, side);
  for (std::int32_t mode = 1; mode <= 5; ++mode) {
    SCOPED_TRACE(mode);
    Reset();
    FRenderer.ColorPlotRecRefList().Clear();
    TBasePlotRecRenderer& renderer = Make(face, mode);
    renderer.RenderSelect(true);
    // The lower right triangle is triangle 0, the upper left triangle 1.
    EXPECT_EQ(FRenderer.ColorPlotRecRefList().FindByColor(ColourOf(Pixel(kCentre + 6, kCentre + 6))),
              face->GetSubItem(0));
    EXPECT_EQ(FRenderer.ColorPlotRecRefList().FindByColor(ColourOf(Pixel(kCentre - 6, kCentre - 6))),
              face->GetSubItem(1));
    // A later pass reuses the colours (lists and buffers replayed).
    Reset();
    renderer.RenderSelect(false);
    EXPECT_EQ(FRenderer.ColorPlotRecRefList().FindByColor(ColourOf(Pixel(kCentre - 6, kCentre - 6))),
              face->GetSubItem(1));
    // After the colour list was emptied, a first pass registers and draws new colours.
    FRenderer.ColorPlotRecRefList().Clear();
    FRenderer.ColorPlotRecRefList().Add(FData.AddPlotRecLinePieces(TPlotRecLayer::layerMain));
    Reset();
    renderer.RenderSelect(true);
    EXPECT_EQ(FRenderer.ColorPlotRecRefList().FindByColor(ColourOf(Pixel(kCentre + 6, kCentre + 6))),
              face->GetSubItem(0));
  }
}

TEST_F(SurfaceRendererTest, TrianglesWithoutSideArePickableFromArraysButNotInImmediateMode) {
  TPlotRecTris* face = test::AddSquare(FData, 0, kRed, nullptr);
  for (std::int32_t mode = 1; mode <= 5; ++mode) {
    SCOPED_TRACE(mode);
    Reset();
    FRenderer.ColorPlotRecRefList().Clear();
    Make(face, mode).RenderSelect(true);
    if (mode <= 2) {
      EXPECT_EQ(Pixel(), kBlack);
    } else {
      EXPECT_EQ(FRenderer.ColorPlotRecRefList().FindByColor(ColourOf(Pixel(kCentre + 6, kCentre + 6))),
                face->GetSubItem(0));
    }
  }
}

TEST_F(SurfaceRendererTest, ARecordsPolygonOffsetIsSetForItAndOthersLeaveTheOffsetAsTheyFindIt) {
  TPlotRecTris* lifted = test::AddSquare(FData, 0, kRed, nullptr);
  lifted->SetUsePolygonOffset(true);
  lifted->SetPolygonOffsetValue(5);
  TPlotRecTris* plain = test::AddSquare(FData, 0, kRed, nullptr);
  for (std::int32_t mode = 1; mode <= 6; ++mode) {
    SCOPED_TRACE(mode);
    Reset();
    State().SetPolygonOffset(false);
    Make(lifted, mode).RenderNormal();
    EXPECT_TRUE(State().PolygonOffset());
    EXPECT_EQ(State().PolygonOffsetValue(), 5);
    Make(plain, mode).RenderNormal();
    EXPECT_TRUE(State().PolygonOffset());
    EXPECT_EQ(State().PolygonOffsetValue(), 5);
  }
}

TEST_F(SurfaceRendererTest, OneNormalInMode5DrawsWithTheSharedNormalAndAnEmptyNormalBuffer) {
  TPlotRecTris* flat = test::AddSquare(FData, 0, kRed, nullptr, {.OneNormal = true});
  auto& renderer = MakeAs<TPlotRecTrisRenderer5>(flat, 5);
  renderer.RenderNormal();
  EXPECT_EQ(Pixel(), Rgba(kRed));
  EXPECT_NE(renderer.VBOVertex(), 0u);
  EXPECT_NE(renderer.VBONormal(), 0u);
  EXPECT_NE(renderer.VBOColors(), 0u);
  GLfloat normal[4] = {};
  glGetFloatv(GL_CURRENT_NORMAL, normal);
  EXPECT_EQ(normal[2], 1.0F);
  renderer.Clear();
  EXPECT_EQ(renderer.VBOVertex(), 0u);
  EXPECT_EQ(renderer.VBONormal(), 0u);
}

TEST_F(SurfaceRendererTest, Mode6ShadesSoilFacesWithItsProgramAndStructuresAsMode5) {
  TPlotRecTris* soil = test::AddSquare(FData, 0, kRed, FModel.SoilSide(1, TModelComponentType::esSoil_TSide_1));
  TPlotRecTris* plate = test::AddSquare(FData, 0, kRed, FModel.OwnStructureSide<TStructureGeoGrid>(1));
  auto& structure = MakeAs<TPlotRecTrisRenderer6>(plate, 6);
  structure.RenderNormal();
  EXPECT_EQ(structure.ShaderHandle(), 0u);
  EXPECT_EQ(Pixel(), Rgba(kRed));
  Reset();
  auto& faces = MakeAs<TPlotRecTrisRenderer6>(soil, 6);
  faces.RenderNormal();
  EXPECT_NE(faces.ShaderHandle(), 0u);
  EXPECT_EQ(Integer(0x8B8D /* GL_CURRENT_PROGRAM */), 0);
  const RGBA pixel = Pixel();
  EXPECT_NE(pixel, Rgba(kRed));
  EXPECT_GE(pixel[0], 127);
  faces.Clear();
  EXPECT_EQ(faces.ShaderHandle(), 0u);
}

// The noise has 70 cells across the model's bounding box: the program's scale
// is 70 over the box's diagonal, whatever the model's size; a box without
// extent keeps the program's default (0).
TEST_F(SurfaceRendererTest, TheNoiseScaleIsSeventyCellsAcrossTheModel) {
  TPlotRecTris* soil = test::AddSquare(FData, 0, kRed, FModel.SoilSide(1, TModelComponentType::esSoil_TSide_1));
  TPlotWorld2D world(nullptr);
  FRenderer.SetPlotWorld(&world);
  const auto getUniform =
      reinterpret_cast<void (*)(GLuint, GLint, GLfloat*)>(FGL.Window().GetProcAddress("glGetUniformfv"));
  ASSERT_NE(getUniform, nullptr);
  auto& faces = MakeAs<TPlotRecTrisRenderer6>(soil, 6);
  const auto scaleFor = [&](const TQvxPointRec& AFar) {
    TBox box;
    box.ExpandToContain(TQvxPointRec(0, 0, 0));
    box.ExpandToContain(AFar);
    world.SetBoundingBox(box);
    Reset();
    faces.RenderNormal();
    EXPECT_NE(faces.ShaderHandle(), 0u);
    const GLint location = GLEntryPoints().GetUniformLocation(faces.ShaderHandle(), "factor");
    EXPECT_GE(location, 0);
    GLfloat factor = -1;
    getUniform(faces.ShaderHandle(), location, &factor);
    return factor;
  };
  EXPECT_EQ(scaleFor({0, 0, 0}), 0.0F);
  EXPECT_FLOAT_EQ(scaleFor({30, 40, 0}), 70.0F / 50);
  EXPECT_FLOAT_EQ(scaleFor({300, 400, 0}), 70.0F / 500);
  EXPECT_GE(Pixel()[0], 127);
  FRenderer.SetPlotWorld(static_cast<TPlotWorld*>(nullptr));
}

// A mode-6 renderer whose fragment text fails to compile until it is mended.
class TBrokenNoiseRenderer : public TPlotRecTrisRenderer6 {
public:
  using TPlotRecTrisRenderer6::TPlotRecTrisRenderer6;
  bool Broken = true;

protected:
  const std::string& FragmentShaderText() const override {
    static const std::string broken = "void main() { vec4 c = 1 - sqrt(2.0); gl_FragColor = c; }";
    return Broken ? broken : TPlotRecTrisRenderer6::FragmentShaderText();
  }
};

TEST_F(SurfaceRendererTest, AProgramThatFailsRaisesWithItsLogDrawsNothingAndIsBuiltAgainOnTheNextPass) {
  TPlotRecTris* soil = test::AddSquare(FData, 0, kRed, FModel.SoilSide(1, TModelComponentType::esSoil_TSide_1));
  auto* renderer = new TBrokenNoiseRenderer(FRenderer);
  FMade.emplace_back(renderer);
  renderer->AddPlotRec(soil);
  EXPECT_FALSE(test::MessageOf([&] { renderer->RenderNormal(); }).empty());
  EXPECT_EQ(renderer->ShaderHandle(), 0u);
  EXPECT_EQ(Pixel(), kBlack);
  EXPECT_EQ(Integer(0x8B8D /* GL_CURRENT_PROGRAM */), 0);
  renderer->Broken = false;
  renderer->RenderNormal();
  EXPECT_NE(renderer->ShaderHandle(), 0u);
  EXPECT_NE(Pixel(), kBlack);
}

TEST_F(SurfaceRendererTest, APendingGLErrorRaisesWithTheDrawingsNameAndAListIsRecordedAgainAfterIt) {
  TPlotRecTris* face = test::AddSquare(FData, 0, kRed, nullptr);
  TPlotRecContourTris* strip = test::AddContourStrip(FData, kFourBandsMap(), nullptr);
  TPlotRecLinePieces* line = test::AddHorizontalLine(FData, 0.03, kGreen, 0);
  // The contour texture is made first: its step finds the pending error.
  const std::vector<std::pair<TPlotRec*, std::string>> cases = {
      {face, "caller=DrawTriArea"}, {strip, "caller=PrepareBeforeRendering"}, {line, "caller=DrawLinePieces"}};
  for (std::int32_t mode = 1; mode <= 5; ++mode)
    for (const auto& [record, caller] : cases) {
      SCOPED_TRACE(testing::Message() << record->ClassName() << " mode " << mode);
      Reset();
      TBasePlotRecRenderer& renderer = Make(record, mode);
      glEnable(0xFFFF);  // GL_INVALID_ENUM, pending
      const std::string message = test::MessageOf([&] { renderer.RenderNormal(); });
      EXPECT_NE(message.find("GL error"), std::string::npos) << message;
      EXPECT_NE(message.find(caller), std::string::npos) << message;
      // GL is out of compile mode and the next pass draws.
      EXPECT_EQ(Integer(GL_LIST_INDEX), 0);
      Reset();
      renderer.RenderNormal();
      EXPECT_NE(record == face ? Pixel() : Pixel(5, kCentre - 1), kBlack);
      EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

TEST_F(SurfaceRendererTest, TheNoiseProgramCompilesAndLinks) {
  const std::string& fragment = plot_rec_tris_renderer::NoiseFragmentShader();
  EXPECT_EQ(fragment.rfind("#version 130\n\r", 0), 0u);
  EXPECT_NE(fragment.find("vec4 mat_color = vec4(1.0 - sqrt(1.0 - clamp("), std::string::npos);
  // Lines end with LF CR, the last one without; the vertex text needs no version line.
  const std::string& vertex = plot_rec_tris_renderer::NoiseVertexShader();
  EXPECT_EQ(vertex.rfind("varying", 0), 0u);
  EXPECT_NE(vertex.find(";\n\r"), std::string::npos);
  EXPECT_EQ(vertex.back(), '}');
  const std::uint32_t program =
      TPlotRecOpenGlRenderer::CreateShaderProgram(plot_rec_tris_renderer::NoiseVertexShader(), fragment);
  EXPECT_NE(program, 0u);
  GLEntryPoints().DeleteProgram(program);
}

TEST_F(SurfaceRendererTest, EmptyRecordsDrawNothingAndChangeNoState) {
  TPlotRecTris* empty = FData.AddPlotRecTris(TPlotRecLayer::layerMain, true, true, false);
  TPlotRecContourTris* emptyContour = FData.AddPlotContourRecTris(TPlotRecLayer::layerMain, true, true, false);
  // Triangles without colour map have nothing to show.
  TPlotRecContourTris* unmapped = test::AddContourStrip(FData, {}, nullptr);
  TPlotRecLinePieces* emptyPieces = FData.AddPlotRecLinePieces(TPlotRecLayer::layerMain);
  for (std::int32_t mode = 1; mode <= 6; ++mode)
    for (TPlotRec* record : std::vector<TPlotRec*>{empty, emptyContour, emptyPieces, unmapped}) {
      SCOPED_TRACE(testing::Message() << record->ClassName() << " mode " << mode);
      Reset();
      TBasePlotRecRenderer& renderer = Make(record, mode);
      renderer.RenderNormal();
      renderer.RenderQuick();
      renderer.RenderExport();
      if (record != unmapped) {
        renderer.RenderSelect(true);
        renderer.RenderSelect(false);
      }
      EXPECT_EQ(Pixel(), kBlack);
      EXPECT_FALSE(State().Blend());
      EXPECT_TRUE(State().Cull());
      EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
      EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
      EXPECT_FALSE(glIsEnabled(GL_TEXTURE_1D));
      EXPECT_EQ(FRenderer.ColorPlotRecRefList().Count(), 0);
      if (auto* contour = dynamic_cast<TPlotRecContourTrisRenderer1*>(&renderer)) {
        EXPECT_EQ(contour->ContourTextureIndex(), 0u);
      }
      EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

TEST_F(SurfaceRendererTest, UnusableVerticesAndDegenerateTrianglesDrawWithoutFailing) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  T3DElemSide* side = FModel.SoilSide(1, TModelComponentType::esSoil_TSide_1);
  TPlotRecTris* odd = FData.AddPlotRecTris(TPlotRecLayer::layerMain, false, false, false);
  TPlotRecContourTris* oddContour = FData.AddPlotContourRecTris(TPlotRecLayer::layerMain, false, false, false);
  TPlotRecLinePieces* oddPieces = FData.AddPlotRecLinePieces(TPlotRecLayer::layerMain);
  const TQvxPointRec n(0, 0, 1);
  const std::vector<std::vector<TQvxPointRec>> corners = {
      {{kNaN, 0, 0}, {1, 0, 0}, {0, 1, 0}},            // NaN
      {{1e30, 1e30, 0}, {-1e30, 0, 0}, {0, 1e30, 0}},  // beyond float
      {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}},               // one point
      {{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}},              // zero area
  };
  for (const auto& c : corners) {
    odd->AddNormaledTri(c[0], c[1], c[2], n, n, n, kRed, side);
    oddContour->AddNormaledTri(c[0], c[1], c[2], n, n, n, 0, 0.5, 1, side);
    oddPieces->AddLine(c[0], c[1], kRed, nullptr);
  }
  oddContour->SetContourMap({{255, 0, 0, 255}, {0, 0, 255, 255}});
  for (std::int32_t mode = 1; mode <= 6; ++mode)
    for (TPlotRec* record : std::vector<TPlotRec*>{odd, oddContour, oddPieces}) {
      SCOPED_TRACE(testing::Message() << record->ClassName() << " mode " << mode);
      Reset();
      TBasePlotRecRenderer& renderer = Make(record, mode);
      EXPECT_NO_THROW(renderer.RenderNormal());
      EXPECT_NO_THROW(renderer.RenderExport());
      EXPECT_NO_THROW(renderer.RenderSelect(true));
    }
}

// --- contour triangles ---------------------------------------------------------------------

// Red, green, blue and white: four bands of a quarter each.
const TColorMap kFourBands = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};

// The column where the colour of the middle row changes from AFrom to something else.
std::int32_t BandEdge(test::GLContextGuard& AGL, std::int32_t AFrom) {
  const std::vector<std::uint8_t> pixels = AGL.Pixels();
  for (std::int32_t x = 0; x < AGL.Width(); ++x) {
    const std::size_t at = (static_cast<std::size_t>(kCentre) * AGL.Width() + x) * 4;
    if (pixels[at] != AFrom) return x;
  }
  return AGL.Width();
}

TEST_F(SurfaceRendererTest, ContourTrianglesShowTheMapsBandsWithEdgesWhereTheValueCrossesThem) {
  TPlotRecContourTris* strip = test::AddContourStrip(FData, kFourBands, nullptr);
  for (std::int32_t mode = 1; mode <= 6; ++mode)
    for (int pass = 0; pass < 3; ++pass) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << " pass " << pass);
      Reset();
      TBasePlotRecRenderer& renderer = Make(strip, mode);
      for (int twice = 0; twice < 2; ++twice) {
        if (pass == 0) renderer.RenderNormal();
        if (pass == 1) renderer.RenderQuick();
        if (pass == 2) renderer.RenderExport();
      }
      // Values 1/64 … 63/64 across the 32 columns: a quarter of the window per colour.
      EXPECT_EQ(Pixel(2, kCentre), Rgba(kRed));
      EXPECT_EQ(Pixel(10, kCentre), Rgba(kGreen));
      EXPECT_EQ(Pixel(20, kCentre), Rgba(kBlue));
      EXPECT_EQ(Pixel(29, kCentre), Rgba(kWhite));
      EXPECT_EQ(BandEdge(FGL, 255), 8);
      EXPECT_FALSE(glIsEnabled(GL_TEXTURE_1D));
    }
}

TEST_F(SurfaceRendererTest, ATriangleOfValues0Half1ShowsTheEdgeWhereTheValueCrossesTheBand) {
  TPlotRecContourTris* tri = FData.AddPlotContourRecTris(TPlotRecLayer::layerMain, false, false, false);
  const TQvxPointRec n(0, 0, 1);
  // Value 0 at the left, 0.5 in the middle at the top, 1 at the right: the two-band edge runs up the middle.
  tri->AddNormaledTri({-1, -1, 0}, {1, -1, 0}, {0, 1, 0}, n, n, n, 0, 1, 0.5, nullptr);
  tri->SetContourMap({{255, 0, 0, 255}, {0, 0, 255, 255}});
  for (const std::int32_t mode : {1, 3, 5}) {
    SCOPED_TRACE(mode);
    Reset();
    Make(tri, mode).RenderNormal();
    EXPECT_EQ(Pixel(kCentre - 2, kSize - 3), Rgba(kRed));
    EXPECT_EQ(Pixel(kCentre + 1, kSize - 3), Rgba(kBlue));
    EXPECT_EQ(Pixel(kCentre - 1, kCentre), Rgba(kRed));
    EXPECT_EQ(Pixel(kCentre, kCentre), Rgba(kBlue));
  }
}

TEST_F(SurfaceRendererTest, NaNValuesTakeTheFirstColourAndInfinitiesTheNearerEdgeInEveryMode) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const TQvxPointRec n(0, 0, 1);
  TPlotRecContourTris* tri = FData.AddPlotContourRecTris(TPlotRecLayer::layerMain, false, false, false);
  tri->SetContourMap(kFourBands);
  // Left NaN, lower right +infinity, upper right 1e30.
  tri->AddNormaledTri({-1, -1, 0}, {0, -1, 0}, {0, 1, 0}, n, n, n, kNaN, kNaN, kNaN, nullptr);
  tri->AddNormaledTri({0, -1, 0}, {1, -1, 0}, {1, 1, 0}, n, n, n, kInf, kInf, kInf, nullptr);
  tri->AddNormaledTri({0, 1, 0}, {0, -1, 0}, {1, 1, 0}, n, n, n, 1e30, 1e30, 1e30, nullptr);
  for (std::int32_t mode = 1; mode <= 5; ++mode) {
    SCOPED_TRACE(mode);
    Reset();
    Make(tri, mode).RenderNormal();
    EXPECT_EQ(Pixel(8, kCentre), Rgba(kRed));
    EXPECT_EQ(Pixel(28, kCentre + 8), Rgba(kWhite));
    EXPECT_EQ(Pixel(20, kCentre - 8), Rgba(kWhite));
  }
}

// A contour renderer on a driver whose largest texture has 2048 texels.
class TSmallTextureRenderer : public TPlotRecContourTrisRenderer1 {
public:
  using TPlotRecContourTrisRenderer1::TPlotRecContourTrisRenderer1;

protected:
  std::int32_t MaxTextureSize() const override { return 2048; }
};

TEST_F(SurfaceRendererTest, TheContourTextureHasAtMost8192TexelsAndFollowsASmallerDriverLimit) {
  using plot_rec_contour_tris_renderer::ContourTextureWidth;
  EXPECT_EQ(ContourTextureWidth(16384), 8192);
  EXPECT_EQ(ContourTextureWidth(8192), 8192);
  EXPECT_EQ(ContourTextureWidth(2048), 2048);
  // A map of 4096 entries alternating red and blue: 8192 texels keep every entry, 2048 keep every other one.
  TColorMap map;
  for (int i = 0; i < 4096; ++i)
    map.push_back(i % 2 == 0 ? TColorMapEntry{255, 0, 0, 255} : TColorMapEntry{0, 0, 255, 255});
  TPlotRecContourTris* strip = test::AddContourStrip(FData, map, nullptr);
  auto texels = [](TPlotRecContourTrisRenderer1& ARenderer) {
    ARenderer.RenderNormal();
    glBindTexture(GL_TEXTURE_1D, ARenderer.ContourTextureIndex());
    GLint width = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_1D, 0, GL_TEXTURE_WIDTH, &width);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(width) * 4);
    glGetTexImage(GL_TEXTURE_1D, 0, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    return bytes;
  };
  const std::vector<std::uint8_t> full = texels(MakeAs<TPlotRecContourTrisRenderer1>(strip, 1));
  ASSERT_EQ(full.size(), 8192u * 4);
  EXPECT_EQ(full[0], 255);
  EXPECT_EQ(full[2 * 4], 0);    // entry 1 (blue) at texels 2 and 3
  EXPECT_EQ(full[4 * 4], 255);  // entry 2 (red)
  FMade.emplace_back(new TSmallTextureRenderer(FRenderer));
  FMade.back()->AddPlotRec(strip);
  const std::vector<std::uint8_t> small = texels(static_cast<TPlotRecContourTrisRenderer1&>(*FMade.back()));
  ASSERT_EQ(small.size(), 2048u * 4);
  // Entry 2i of the map at texel i: every texel red.
  for (std::size_t i = 0; i < small.size(); i += 4) ASSERT_EQ(small[i], 255) << i / 4;
}

TEST_F(SurfaceRendererTest, ContourPicksFollowTheElementSidesAndOneNormalMakesNoSelectionNormals) {
  T3DElemSide* side = FModel.SoilSide(1, TModelComponentType::esSoil_TSide_1);
  TPlotRecContourTris* strip = test::AddContourStrip(FData, kFourBands, side, true);
  TPlotRecContourTris* sideless = test::AddContourStrip(FData, kFourBands, nullptr);
  for (std::int32_t mode = 1; mode <= 5; ++mode) {
    SCOPED_TRACE(mode);
    Reset();
    FRenderer.ColorPlotRecRefList().Clear();
    Make(strip, mode).RenderSelect(true);
    EXPECT_EQ(FRenderer.ColorPlotRecRefList().FindByColor(ColourOf(Pixel(28, 28))), strip->GetSubItem(0));
    EXPECT_EQ(FRenderer.ColorPlotRecRefList().FindByColor(ColourOf(Pixel(3, 3))), strip->GetSubItem(1));
    Reset();
    Make(sideless, mode).RenderSelect(true);
    if (mode <= 2) {
      EXPECT_EQ(Pixel(), kBlack);
    } else {
      EXPECT_EQ(FRenderer.ColorPlotRecRefList().FindByColor(ColourOf(Pixel(3, 3))), sideless->GetSubItem(1));
    }
  }
  Reset();
  auto& buffers = MakeAs<TPlotRecContourTrisRenderer5>(strip, 5);
  buffers.RenderNormal();
  buffers.RenderSelect(true);
  EXPECT_NE(buffers.VBONormal(), 0u);
  EXPECT_EQ(buffers.VBOSelectNormal(), 0u);
  EXPECT_NE(buffers.VBOSelectVertex(), 0u);
  buffers.Clear();
  buffers.ClearSelection();
  EXPECT_EQ(buffers.ContourTextureIndex(), 0u);
  EXPECT_EQ(buffers.VBOTextureValue(), 0u);
  EXPECT_EQ(buffers.VBOSelectColors(), 0u);
}

// --- line pieces ---------------------------------------------------------------------------

TEST_F(SurfaceRendererTest, LinePiecesAre1PixelWideAtWidth0NeverStippledAndOnlyInNormalAndExportPasses) {
  TPlotRecLinePieces* thin = test::AddHorizontalLine(FData, 0.03, kGreen, 0);
  TPlotRecLinePieces* wide = test::AddHorizontalLine(FData, 0.03, kGreen, 3);
  for (std::int32_t mode = 1; mode <= 6; ++mode) {
    SCOPED_TRACE(mode);
    Reset();
    glEnable(GL_LIGHTING);
    // A stipple that would hide every pixel.
    State().SetLineStipple(true);
    glLineStipple(1, 0);
    TBasePlotRecRenderer& renderer = Make(thin, mode);
    EXPECT_EQ(renderer.ClassName(), "TPlotRecLinePiecesRenderer" + std::to_string(std::min(mode, 5)));
    renderer.RenderQuick();
    renderer.RenderSelect(true);
    EXPECT_EQ(LitInColumn(5), 0);
    renderer.RenderNormal();
    renderer.RenderNormal();
    glFinish();
    EXPECT_EQ(LitInColumn(5), 1);
    EXPECT_EQ(Pixel(5, kCentre - 1), Rgba(kGreen));
    EXPECT_FALSE(glIsEnabled(GL_LINE_STIPPLE));
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    Reset();
    Make(wide, mode).RenderExport();
    glFinish();
    EXPECT_EQ(LitInColumn(5), 3);
  }
  glDisable(GL_LIGHTING);
}

// The runs of face lines are chosen at each frame from the camera, in every mode and pass: a run whose faces the
// camera sees edge on is left out, and shown again once the camera turns to see them face on, display lists and
// buffers as they were recorded. Pieces outside the runs are always drawn.
TEST_F(SurfaceRendererTest, LinePiecesOfFacesSeenEdgeOnAreLeftOutFrameByFrame) {
  TPlotRecLinePieces* lines = FData.AddPlotRecLinePieces(TPlotRecLayer::layerMain);
  lines->AddLine({-0.9, -0.47, 0}, {0.9, -0.47, 0}, kRed, nullptr);  // outside the runs
  // On a face in the plane z = 0, and on one in the plane x = 0.53 (edge on under identity matrices).
  lines->AddLine({-0.9, 0.03, 0}, {0.9, 0.03, 0}, kGreen, nullptr);
  lines->AddLine({0.53, -0.9, 0.03}, {0.53, 0.9, 0.03}, kBlue, nullptr);
  TFaceLineRun facing;
  facing.First = 1;
  facing.Count = 1;
  facing.Normal = {0, 0, 1};
  facing.Spacing = 0.5;  // 8 pixels
  TFaceLineRun side = facing;
  side.First = 2;
  side.Normal = {1, 0, 0};
  lines->AddFaceLineRun(facing);
  lines->AddFaceLineRun(side);
  constexpr std::int32_t sideColumn = 24, facingRow = kCentre - 1;
  for (std::int32_t mode = 1; mode <= 6; ++mode) {
    SCOPED_TRACE(mode);
    Reset();
    TBasePlotRecRenderer& renderer = Make(lines, mode);
    for (int frame = 0; frame < 2; ++frame) {
      Reset();
      renderer.RenderNormal();
      EXPECT_GE(LitInRow(23), 28) << "the piece outside the runs";
      EXPECT_GE(LitInRow(facingRow), 28) << "the face seen face on";
      EXPECT_EQ(LitInColumn(sideColumn), 2) << "only the crossing pieces on the column of the face seen edge on";
    }
    Reset();
    renderer.RenderExport();
    EXPECT_EQ(LitInColumn(sideColumn), 2);
    // Turned a quarter about y: the side faces the eye, along x = 0.
    for (int frame = 0; frame < 2; ++frame) {
      Reset();
      glRotated(90, 0, 1, 0);
      renderer.RenderNormal();
      EXPECT_GE(LitInColumn(kCentre), 28) << "the side seen face on";
      EXPECT_EQ(Pixel(kCentre, 5), Rgba(kBlue));
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
}

// A picture sends large records in batches, each drawn before the next is sent: the same pixels as one draw,
// whatever the batch size, with the depth test between batches as within one.
TEST_F(SurfaceRendererTest, RecordsSentInBatchesDrawTheSamePixelsAsOneDraw) {
  TPlotRecTris* near = test::AddSquare(FData, -0.2, kRed, nullptr, {.Half = 0.3});
  TPlotRecTris* far = test::AddSquare(FData, 0.2, kBlue, nullptr, {.Half = 0.6});
  TPlotRecLinePieces* lines = FData.AddPlotRecLinePieces(TPlotRecLayer::layerMain);
  for (int i = 0; i < 9; ++i) {
    const double y = -0.9 + 0.2 * i;
    // Across the squares (not through the centre), in front of them at one end and behind at the other.
    lines->AddLine(TQvxPointRec(-1, y, i % 2 ? -0.5 : 0.5), TQvxPointRec(1, y, i % 2 ? 0.5 : -0.5),
                   i % 2 ? kGreen : kWhite, nullptr);
  }
  // The near square's triangles after the far one's in one record: a batch boundary lies between them.
  TPlotRecTris* both = test::AddSquare(FData, 0.2, kBlue, nullptr, {.Half = 0.6});
  both->AddTri({-0.3, -0.3, -0.2}, {0.3, -0.3, -0.2}, {0.3, 0.3, -0.2}, kRed, nullptr);
  const auto draw = [&](std::int32_t ABatch) {
    Reset();
    State().SetDrawBatch(ABatch);
    for (TPlotRec* record : std::initializer_list<TPlotRec*>{far, near, lines, both}) Make(record, 3).RenderNormal();
    glFinish();
    std::vector<std::uint8_t> pixels = FGL.Pixels();
    State().SetDrawBatch(0);
    return pixels;
  };
  const std::vector<std::uint8_t> whole = draw(0);
  EXPECT_EQ(Pixel(), Rgba(kRed)) << "the near square in front";
  for (const std::int32_t batch : {1, 2, 3, 1000}) {
    SCOPED_TRACE(batch);
    EXPECT_EQ(draw(batch), whole);
  }
}

TEST_F(SurfaceRendererTest, ThePhreaticLineShowsOnAFaceAndTransparentPiecesUseTheirAlpha) {
  const std::unique_ptr<T3DElemSide> phreaticLevel = T3DElemSide::CreatePhreaticSide();
  T3DElemSide* phreatic = phreaticLevel.get();
  TPlotRecTris* face = test::AddSquare(FData, 0, kRed, nullptr, {.Half = 1});
  TPlotRecLinePieces* level = test::AddHorizontalLine(FData, 0.03, kGreen, 0);
  level->SetElemSide(phreatic);
  TPlotRecLinePieces* mesh = test::AddHorizontalLine(FData, -0.47, kGreen, 0);
  TPlotRecLinePieces* glass = test::AddHorizontalLine(FData, 0.53, kWhite, 0);
  glass->SetIsTransparent(true);
  for (std::int32_t mode = 1; mode <= 5; ++mode) {
    SCOPED_TRACE(mode);
    Reset();
    // Without the offset that pushes faces behind their lines.
    State().SetPolygonOffset(false);
    Make(face, mode).RenderNormal();
    Make(level, mode).RenderNormal();
    EXPECT_EQ(Integer(GL_DEPTH_FUNC), GL_LESS);
    Make(mesh, mode).RenderNormal();
    EXPECT_EQ(Pixel(5, kCentre - 1), Rgba(kGreen));  // GL_LEQUAL: on the face
    EXPECT_EQ(Pixel(5, 23), Rgba(kRed));             // GL_LESS: hidden by the face
    Reset();
    State().SetBlend(true);
    Make(glass, mode).RenderNormal();
    // Mode 1 draws with alpha 89, the arrays with the record's 204.
    EXPECT_NEAR(Pixel(5, 7)[0], mode == 1 || mode == 2 ? 89 : 204, 1);
  }
}

}  // namespace surface_record_renderers_test
}  // namespace qvx

namespace qvx {
namespace surface_record_frame_test {

// A whole frame of the OpenGL renderer with the real factory: a two-sided
// square of soil faces under the fixture's camera, picked at the pixel of
// each triangle's centre in modes 1 to 5.
TEST(SurfaceRecordFrameTest, ATriangleIsPickedAsTheSameRecordInModes1To5) {
  test::TPlotDataFixture fixture;  // for its camera
  test::TPlotRecModel model;
  T3DElemSide* side = model.SoilSide(1, TModelComponentType::esSoil_TSide_1);
  for (std::int32_t mode = 1; mode <= 5; ++mode) {
    SCOPED_TRACE(mode);
    TPlotData data;
    TPlotRecTris* face = test::AddSquare(data, 0, 0x0000FF, side, {.TwoSided = true, .Half = 0.8});
    TPlotRecLinePieces* mesh = test::AddHorizontalLine(data, 0, 0x00FF00, 0);
    TRenderBitmap picture(test::TPlotDataFixture::kWidth, test::TPlotDataFixture::kHeight);
    TOpenGLRenderer renderer(nullptr, nullptr, nullptr);
    renderer.RenderSettings()->SetHardwareMode(mode);
    ASSERT_EQ(renderer.RenderSettings()->HardwareMode(), mode);
    renderer.SetPlotWorld(&fixture.World);
    renderer.SetPlotData(&data);
    renderer.SetOutputObject(&picture);
    renderer.Prepare({});
    renderer.Render();
    for (std::int32_t triangle = 0; triangle < face->Count(); ++triangle) {
      TQvxPointRec centre;
      for (std::int32_t k = 0; k < 3; ++k)
        centre = centre + (1.0 / 3) * TQvxPointRec(face->GetVectorValueAt(9 * triangle + 3 * k),
                                                   face->GetVectorValueAt(9 * triangle + 3 * k + 1),
                                                   face->GetVectorValueAt(9 * triangle + 3 * k + 2));
      std::int32_t x = 0, y = 0;
      renderer.WorldToClient(centre, x, y);
      const std::unique_ptr<TPlotRecList> picked = renderer.PlotRecsAt(x, y, 0);
      ASSERT_EQ(picked->Count(), 1);
      EXPECT_EQ((*picked)[0], face->GetSubItem(triangle));
      // The face is drawn lit: red, never another hue.
      const TColor shown = picture.PixelColor(x, y);
      EXPECT_GT(shown & 0xFF, 0x20);
      EXPECT_EQ((shown >> 8) & 0xFF, (shown >> 16) & 0xFF);
    }
    EXPECT_NE(mesh, nullptr);
    renderer.SetOutputObject(nullptr);
  }
}

}  // namespace surface_record_frame_test
}  // namespace qvx
