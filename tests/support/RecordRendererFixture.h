// A test fixture for record renderers driven directly, on Mesa's software
// renderer: a current GL context of Size × Size pixels, identity matrices (x
// and y from -1 to 1 across the window), the driving renderer (3D, or 2D) whose
// state cache, pick colours and factors the record renderers share, and
// record renderers made through the class names of the renderer factory.
//
//   class MyTest : public test::RecordRendererTest<> {};
//   TEST_F(MyTest, ...) {
//     TPlotRecLine* line = test::AddLineAcross(FData, 0.0, 0x00FF00, 1);
//     Make(line, 3).RenderNormal();         // a TPlotRecLineRenderer3 holding the line
//     EXPECT_EQ(Pixel(5, kCentre - 1), Rgba(0x00FF00));
//   }
#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/GLContextGuard.h"
#include "tests/support/PlotRecFixtures.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/rendering/GLEntryPoints.h"
#include "visualization/rendering/OpenGLRenderer.h"
#include "visualization/rendering/OpenGLRuntimeSettings.h"
#include "visualization/rendering/PlotRecRendererFactoryOpenGL.h"

namespace qvx::test {

// A colour integer (0x00BBGGRR) as the opaque pixel it shows.
inline RGBA Rgba(TColor AColor) {
  return {static_cast<std::uint8_t>(AColor & 0xFF), static_cast<std::uint8_t>((AColor >> 8) & 0xFF),
          static_cast<std::uint8_t>((AColor >> 16) & 0xFF), 255};
}

// The picking colour of a pixel, 0x00BBGGRR.
inline TColor ColourOf(const RGBA& APixel) { return APixel[0] | (APixel[1] << 8) | (APixel[2] << 16); }

template <class Renderer = TOpenGLRenderer, std::int32_t Size = 32>
class RecordRendererTest : public testing::Test {
protected:
  static constexpr std::int32_t kSize = Size;
  static constexpr std::int32_t kCentre = Size / 2;
  static constexpr RGBA kBlack{0, 0, 0, 255};

  RecordRendererTest() {
    LoadGLEntryPoints(FGL.Window());
    Reset();
  }

  // A new renderer of the factory's class for the record in the mode, holding the record.
  TBasePlotRecRenderer& Make(TPlotRec* ARecord, std::int32_t AMode) {
    return Make(TPlotRecRendererFactoryOpenGL::RendererClassName(ARecord, AMode), ARecord);
  }
  TBasePlotRecRenderer& Make(const std::string& AClass, TPlotRec* ARecord) {
    const TPlotRecRendererMaker maker = RegisteredPlotRecRendererMaker(AClass);
    EXPECT_TRUE(static_cast<bool>(maker)) << AClass;
    FMade.push_back(maker(FRenderer));
    if (ARecord != nullptr) FMade.back()->AddPlotRec(ARecord);
    return *FMade.back();
  }
  template <class T>
  T& MakeAs(TPlotRec* ARecord, std::int32_t AMode) {
    auto* renderer = dynamic_cast<T*>(&Make(ARecord, AMode));
    EXPECT_NE(renderer, nullptr);
    return *renderer;
  }

  // A clear black window with a clear depth buffer, identity matrices, no lighting, the cache's defaults.
  void Reset() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDepthFunc(GL_LESS);
    glClearColor(0, 0, 0, 1);
    glClearDepth(1);
    State().Reset();
    // The depth buffer is cleared whatever the cache left of depth writes.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDepthMask(State().DepthMask() ? GL_TRUE : GL_FALSE);
  }
  // Lit faces as a frame lights them: one white light from the viewer, colours as materials.
  void Light() {
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    const GLfloat position[4] = {0, 0, 1, 0};
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    const GLfloat diffuse[4] = {0.8F, 0.8F, 0.8F, 1};
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
  }

  TOpenGLRuntimeSettings& State() { return FRenderer.OpenGLRuntimeSettings(); }
  RGBA Pixel(std::int32_t AX = kCentre, std::int32_t AY = kCentre) {
    glFinish();
    return FGL.PixelAt(AX, AY);
  }
  GLint Integer(GLenum AName) {
    GLint value = 0;
    glGetIntegerv(AName, &value);
    return value;
  }
  // Lit pixels (not black) of a column, and of a row.
  int LitInColumn(std::int32_t AX) {
    glFinish();
    const std::vector<std::uint8_t> pixels = FGL.Pixels();
    int lit = 0;
    for (std::int32_t y = 0; y < FGL.Height(); ++y) lit += Lit(pixels, AX, y) ? 1 : 0;
    return lit;
  }
  int LitInRow(std::int32_t AY) {
    if (AY < 0 || AY >= FGL.Height()) return 0;
    glFinish();
    const std::vector<std::uint8_t> pixels = FGL.Pixels();
    int lit = 0;
    for (std::int32_t x = 0; x < FGL.Width(); ++x) lit += Lit(pixels, x, AY) ? 1 : 0;
    return lit;
  }
  bool Lit(const std::vector<std::uint8_t>& APixels, std::int32_t AX, std::int32_t AY) const {
    const std::size_t at = (static_cast<std::size_t>(AY) * static_cast<std::size_t>(kSize) + AX) * 4;
    return APixels[at] != 0 || APixels[at + 1] != 0 || APixels[at + 2] != 0;
  }
  // The state every pass of the line families leaves: width 1, no stipple, lighting as given.
  void ExpectLineStateLeftClean(bool ALighting) {
    GLfloat width = 0;
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_EQ(width, 1.0F);
    EXPECT_FALSE(glIsEnabled(GL_LINE_STIPPLE));
    EXPECT_FALSE(State().LineStipple());
    EXPECT_EQ(glIsEnabled(GL_LIGHTING) == GL_TRUE, ALighting);
  }
  // The record a pick pass drew at the pixel (null for none).
  TPlotRec* PickedAt(std::int32_t AX, std::int32_t AY) {
    return FRenderer.ColorPlotRecRefList().FindByColor(ColourOf(Pixel(AX, AY)));
  }
  // The primitives (triangles, segments) GL assembled while ADraw ran, counted by a query of generated primitives.
  template <class Draw>
  GLuint PrimitivesGenerated(Draw&& ADraw) {
    constexpr GLenum kPrimitivesGenerated = 0x8C87, kQueryResult = 0x8866;
    const auto gen = reinterpret_cast<void (*)(GLsizei, GLuint*)>(FGL.Window().GetProcAddress("glGenQueries"));
    const auto begin = reinterpret_cast<void (*)(GLenum, GLuint)>(FGL.Window().GetProcAddress("glBeginQuery"));
    const auto end = reinterpret_cast<void (*)(GLenum)>(FGL.Window().GetProcAddress("glEndQuery"));
    const auto result =
        reinterpret_cast<void (*)(GLuint, GLenum, GLuint*)>(FGL.Window().GetProcAddress("glGetQueryObjectuiv"));
    const auto drop =
        reinterpret_cast<void (*)(GLsizei, const GLuint*)>(FGL.Window().GetProcAddress("glDeleteQueries"));
    EXPECT_TRUE(gen && begin && end && result && drop);
    GLuint query = 0, count = 0;
    gen(1, &query);
    begin(kPrimitivesGenerated, query);
    ADraw();
    end(kPrimitivesGenerated);
    result(query, kQueryResult, &count);
    drop(1, &query);
    return count;
  }
  // An orthographic view of the square from -AHalf to AHalf each way (z from -100 to 100, larger z nearer).
  void OrthoView(double AHalf) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-AHalf, AHalf, -AHalf, AHalf, -100, 100);
    glMatrixMode(GL_MODELVIEW);
  }

  GLContextGuard FGL{kSize, kSize};
  TPlotData FData;
  Renderer FRenderer{nullptr, nullptr, nullptr};
  TPlotRecModel FModel;
  std::vector<TPlotRecRendererPtr> FMade;
};

// Record renderers of symbols, whose driving renderer (3D or 2D) has a symbol
// draw factor of 1 (symbol size 0.01 of a model diagonal of 100, and of a
// plane box of diagonal 100 at zoom 1): a size of 1 spans Size / 2 pixels.
template <class Renderer = TOpenGLRenderer, std::int32_t Size = 64>
class UnitSymbolRecordRendererTest : public RecordRendererTest<Renderer, Size> {
protected:
  UnitSymbolRecordRendererTest() {
    FWorld.SetMeshDiag(100);
    TBox box;
    box.ExpandToContain(TQvxPointRec(0, 0, 0));
    box.ExpandToContain(TQvxPointRec(60, 80, 0));
    FWorld.SetBoundingBox(box);
    this->FRenderer.SetPlotWorld(&FWorld);
  }
  ~UnitSymbolRecordRendererTest() override { this->FRenderer.SetPlotWorld(static_cast<TPlotWorld*>(nullptr)); }

  // Some pixel shows the colour exactly.
  bool AnyPixelOf(TColor AColor) {
    glFinish();
    const std::vector<std::uint8_t> pixels = this->FGL.Pixels();
    const RGBA wanted = Rgba(AColor);
    for (std::size_t i = 0; i < pixels.size(); i += 4)
      if (pixels[i] == wanted[0] && pixels[i + 1] == wanted[1] && pixels[i + 2] == wanted[2]) return true;
    return false;
  }
  // Pixels that are not black.
  int LitPixels() {
    int lit = 0;
    for (std::int32_t y = 0; y < Size; ++y) lit += this->LitInRow(y);
    return lit;
  }

  TPlotWorld2D FWorld{nullptr};
};

}  // namespace qvx::test
