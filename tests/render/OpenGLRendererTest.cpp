// The OpenGL renderer's outputs and contexts on Mesa without a display: which
// output a picture, a window or a canvas becomes, frames drawn into each and
// read back upright, the selection frame buffer, the release of contexts, the
// error checks, and sizes the driver cannot take.
#include "visualization/rendering/OpenGLRenderer.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "tests/support/GLContextGuard.h"
#include "tests/support/MessageOf.h"
#include "tests/support/RenderFixtures.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/OpenGLRenderSettings.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/rendering/FBORenderingHelper.h"
#include "visualization/rendering/GLEntryPoints.h"

namespace qvx {
namespace opengl_renderer_test {

// Colours hold red in the lowest byte, then green, then blue, so 0x0000FF is the red that
// glClearColor(1, 0, 0, 1) leaves behind.
constexpr std::int32_t kGreen = 0x00FF00;
constexpr std::int32_t kRed = 0x0000FF;

// A pixel of the background gradient of a pure green or blue background: that
// channel full, the other two equal (the gradient lightens towards the bottom).
bool IsBackgroundShade(std::int32_t AColor, std::int32_t ABackground) {
  // Index i matches the shift 8 * i used on the background below, so both colours are compared
  // channel by channel: 0 is red, 1 green, 2 blue.
  const std::int32_t channels[3] = {AColor & 0xFF, (AColor >> 8) & 0xFF, (AColor >> 16) & 0xFF};
  std::vector<std::int32_t> others;
  for (int i = 0; i < 3; ++i)
    if (((ABackground >> (8 * i)) & 0xFF) == 0xFF) {
      if (channels[i] != 0xFF) return false;
    } else {
      others.push_back(channels[i]);
    }
  // With a green background, 0x40FF40 leaves 0x40 and 0x40 and passes, while 0x40FF41 fails. A
  // background without exactly one full channel never leaves two others, so white or black is
  // rejected for every colour.
  return others.size() == 2 && others[0] == others[1];
}

// A record renderer that paints the top row of the viewport red.
class TTopRowRenderer : public TBasePlotRecRenderer {
public:
  std::string ClassName() const override { return "TTopRowRenderer"; }
  bool AcceptPlotRec(const TPlotRec*) const override { return true; }
  void RenderNormal() override {
    // The size is read from GL instead of being fixed, so the same renderer serves the frames 8
    // and 2001 pixels wide.
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // glClear ignores the viewport but obeys the scissor box; without the test enabled the whole
    // frame would turn red.
    glEnable(GL_SCISSOR_TEST);
    // GL counts rows from the bottom, so in a frame 6 pixels high the top row is y = 5. A picture
    // copied upside down would show the red in its last row instead.
    glScissor(0, viewport[3] - 1, viewport[2], 1);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // The scissor test is context state: left on, it would confine later clears and drawing in
    // this context to that one row.
    glDisable(GL_SCISSOR_TEST);
  }
};

class TTopRowRenderer3D : public TOpenGLRenderer {
public:
  using TOpenGLRenderer::TOpenGLRenderer;

protected:
  // The factory ignores the record it is asked about, so each request yields a fresh top row
  // painter whatever the record holds.
  std::unique_ptr<TPlotRecRendererFactoryAbs> CreateRendererFactory() override {
    struct Factory : TPlotRecRendererFactoryAbs {
      TPlotRecRendererPtr GetRenderer(const TPlotRec*) override { return TPlotRecRendererPtr(new TTopRowRenderer); }
    };
    return std::make_unique<Factory>();
  }
};

// A canvas that keeps what is painted onto it.
class TKeepingCanvas : public TRenderCanvas {
public:
  // The pixels are copied row by row into a bitmap of the canvas's own, so a test can read them
  // after Render has returned.
  void PaintBitmap(const TRenderBitmap& ABitmap) override {
    Painted = TRenderBitmap(ABitmap.Width(), ABitmap.Height());
    for (std::int32_t row = 0; row < ABitmap.Height(); ++row)
      Painted.WriteBGRARow(row, ABitmap.ScanLine(row), ABitmap.Width());
    ++Paints;
  }
  TRenderBitmap Painted;
  int Paints = 0;
};

// An output that is neither picture, window nor canvas; its class name has to turn up in the
// refusal message.
class TLabel : public TRenderOutput {
public:
  std::string ClassName() const override { return "TLabel"; }
};

class OpenGLRendererTest : public testing::Test {
protected:
  OpenGLRendererTest() {
    FColors.SetColor(clPlotBackground, kGreen);
    FRenderer.SetPlotData(&FData);
    FRenderer.SetPlotWorld(&FWorld);
    Size(8, 6);
    test::AddRecords(FData, "L", TPlotRecLayer::layerMain);
  }
  // This sets the drawing size held by the world and leaves the output alone, so a test can make
  // the two differ.
  void Size(std::int32_t AWidth, std::int32_t AHeight) {
    FWorld.SetDrawingWidth(AWidth);
    FWorld.SetDrawingHeight(AHeight);
  }
  // Tests that depend on multisampling ask for the mode in force and adapt or skip, rather than
  // assume one.
  TAAModes AAMode() const { return FRenderer.RenderSettings()->AAMode(); }

  TColorManager FColors;
  TPlotData FData;
  TPlotWorldGimbleLock FWorld{nullptr};
  // Declared last and therefore destroyed first, while the colours, data and world it was given
  // pointers to still exist.
  TTopRowRenderer3D FRenderer{nullptr, &FColors, nullptr};
};

TEST_F(OpenGLRendererTest, APictureUpTo2000PixelsWideIsAnFBOOutputAndAWiderOneABitmap) {
  ASSERT_TRUE(GetOpenGLSupport().SupportFBO());
  struct Case {
    std::int32_t Width;
    TPixelFormat Format;
    TOutputType Type;
  };
  // 2000 is the last width that still gets a frame buffer object, and 2001 the first that does
  // not. The 24 bit case shows that the pixel format does not affect the choice.
  const Case cases[] = {{2000, TPixelFormat::pf32bit, TOutputType::otFBO},
                        {2001, TPixelFormat::pf32bit, TOutputType::otBitmap},
                        {10, TPixelFormat::pf24bit, TOutputType::otFBO}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Width);
    Size(c.Width, 4);
    TRenderBitmap picture(c.Width, 4, c.Format);
    FRenderer.SetOutputObject(&picture);
    EXPECT_EQ(FRenderer.OutputType(), c.Type);
    EXPECT_EQ(FRenderer.OutputPixelFormat(), c.Format);
    // Unset while the picture still exists, since it is destroyed at the end of this pass through
    // the loop.
    FRenderer.SetOutputObject(nullptr);
    EXPECT_EQ(FRenderer.OutputType(), TOutputType::otNone);
    EXPECT_EQ(FRenderer.ContextHost(), nullptr);
  }
}

TEST_F(OpenGLRendererTest, AFrameIsCopiedIntoThePictureUprightAndAgainIntoTheSamePicture) {
  // The two widths lie on either side of the 2000 pixel limit, so the same checks run on both the
  // FBO and the bitmap output.
  for (const std::int32_t width : {8, 2001}) {
    SCOPED_TRACE(width);
    Size(width, 6);
    TRenderBitmap picture(width, 6);
    FRenderer.SetOutputObject(&picture);
    FRenderer.Prepare({TVisChangeModes::vcmAllChanged});
    test::AddRecords(FData, "L", TPlotRecLayer::layerMain);
    FRenderer.Render();
    EXPECT_EQ(picture.PixelColor(0, 0), kRed);
    // The right end of the second row shows that the red is one row high and that the copy reaches
    // the full width.
    EXPECT_TRUE(IsBackgroundShade(picture.PixelColor(width - 1, 1), kGreen));
    EXPECT_TRUE(IsBackgroundShade(picture.PixelColor(3, 5), kGreen));
    // aa4x draws multisampled into an FBO output only.
    const bool multisampled = FRenderer.FBORenderingHelper().FBOFrameBufferAA() != 0;
    EXPECT_EQ(multisampled, FRenderer.OutputType() == TOutputType::otFBO && AAMode() != TAAModes::aaNone);
    // No context stays current after the frame.
    EXPECT_FALSE(FRenderer.ContextHost()->IsCurrent());
    // 0xFF0000 is blue in this byte order. A second frame that failed to reach the picture would
    // leave the green of the first.
    FColors.SetColor(clPlotBackground, 0xFF0000);
    FRenderer.Render();
    EXPECT_TRUE(IsBackgroundShade(picture.PixelColor(3, 5), 0xFF0000));
    // The colour manager is shared by both widths, and the next one expects green again in its
    // first frame.
    FColors.SetColor(clPlotBackground, kGreen);
    FRenderer.SetOutputObject(nullptr);
  }
}

TEST_F(OpenGLRendererTest, APictureFrameFreesItsMultisampledBuffersOnceResolvedAndTheNextFrameMakesThemAgain) {
  if (AAMode() == TAAModes::aaNone) GTEST_SKIP() << "no multisampling asked for";
  Size(8, 6);
  TRenderBitmap picture(8, 6);
  FRenderer.SetOutputObject(&picture);
  const TFBORenderingHelper& helper = FRenderer.FBORenderingHelper();
  // The multisampled storage already exists once the output is set, before any frame, so the zero
  // found after Render means it was freed.
  ASSERT_NE(helper.FBOColorRenderingBufferAA(), 0u);
  FRenderer.Prepare({TVisChangeModes::vcmAllChanged});
  test::AddRecords(FData, "L", TPlotRecLayer::layerMain);
  // The second round starts with the storage already freed, and its new background proves that the
  // picture comes from a newly drawn frame.
  for (const std::int32_t background : {kGreen, 0xFF0000}) {
    SCOPED_TRACE(background);
    FColors.SetColor(clPlotBackground, background);
    FRenderer.Render();
    EXPECT_EQ(picture.PixelColor(0, 0), kRed);
    EXPECT_TRUE(IsBackgroundShade(picture.PixelColor(3, 5), background));
    // The multisampled storage is gone with the frame; its frame buffer shows the frame was drawn multisampled.
    EXPECT_EQ(helper.FBOColorRenderingBufferAA(), 0u);
    EXPECT_EQ(helper.FBODepthRenderingBufferAA(), 0u);
    EXPECT_NE(helper.FBOFrameBufferAA(), 0u);
    EXPECT_NE(helper.FBOColorRenderingBuffer(), 0u);
  }
  FColors.SetColor(clPlotBackground, kGreen);
  FRenderer.SetOutputObject(nullptr);
}

TEST_F(OpenGLRendererTest, SettingTheSameOutputAgainDoesNothing) {
  TRenderBitmap picture(8, 6);
  FRenderer.SetOutputObject(&picture);
  IGLContextHost* host = FRenderer.ContextHost();
  // An unchanged count means that no context was made current by the second call, and the same
  // host pointer that none was replaced.
  const std::int32_t activations = ContextActivationCount();
  FRenderer.SetOutputObject(&picture);
  EXPECT_EQ(ContextActivationCount(), activations);
  EXPECT_EQ(FRenderer.ContextHost(), host);
}

TEST_F(OpenGLRendererTest, AnyOtherOutputIsRefusedByItsClassName) {
  TLabel label;
  EXPECT_EQ(test::MessageOf([&] { FRenderer.SetOutputObject(&label); }),
            "TOpenGLRenderer does not allow drawing on a TLabel");
  // A refused output leaves the renderer with none at all, not half attached to the label.
  EXPECT_EQ(FRenderer.OutputType(), TOutputType::otNone);
  FRenderer.Render();  // draws nothing, and does not fail
}

TEST_F(OpenGLRendererTest, AWindowIsDrawnThroughItsHostsDefaultFramebuffer) {
  TEGLWindow window(8, 6);
  TRenderWindow output(window);
  FRenderer.SetOutputObject(&output);
  EXPECT_EQ(FRenderer.OutputType(), TOutputType::otWinControl);
  EXPECT_EQ(FRenderer.OutputPixelFormat(), TPixelFormat::pfCustom);
  // The window is itself the context host; the renderer makes no other one for it.
  EXPECT_EQ(FRenderer.ContextHost(), &window);
  FRenderer.Render();
  EXPECT_FALSE(window.IsCurrent());
  const std::vector<std::uint8_t> pixels = window.ReadPixels();
  EXPECT_EQ(std::vector<std::uint8_t>(pixels.begin(), pixels.begin() + 4), (std::vector<std::uint8_t>{255, 0, 0, 255}));
  // Four bytes per pixel, top row first: 8 x 6 pixels give 192 bytes, so the bottom right pixel
  // starts at 188. Its bytes are packed with red lowest to match the colour layout that
  // IsBackgroundShade expects.
  const std::size_t last = pixels.size() - 4;
  EXPECT_TRUE(IsBackgroundShade(pixels[last] | (pixels[last + 1] << 8) | (pixels[last + 2] << 16), kGreen));

  // The selection pass draws into a single-sample frame buffer of its own, not into the window.
  ASSERT_TRUE(FRenderer.BeginSelectionPass());
  // Starts at -1 so that a query which writes nothing cannot pass for the expected 0 samples.
  GLint samples = -1, bound = 0;
  glGetIntegerv(GL_SAMPLES, &samples);
  glGetIntegerv(0x8CA6 /* GL_FRAMEBUFFER_BINDING */, &bound);
  EXPECT_EQ(samples, 0);
  EXPECT_NE(static_cast<std::uint32_t>(bound), window.DefaultFramebuffer());
  // BeginSelectionPass leaves the context current, which the queries above rely on, so it is
  // released here before the window reads its pixels.
  FRenderer.DeactivateContext();
  EXPECT_EQ(window.ReadPixels(), pixels);
  window.Release();
  // A window going away is unset first, as with every output.
  FRenderer.SetOutputObject(nullptr);
}

TEST_F(OpenGLRendererTest, ACanvasGetsTheFinishedPicturePainted) {
  TKeepingCanvas canvas;
  FRenderer.SetOutputObject(&canvas);
  EXPECT_EQ(FRenderer.OutputType(), TOutputType::otCanvas);
  FRenderer.Render();
  // Asserted, since without a paint the kept bitmap would have no pixels to check below.
  ASSERT_EQ(canvas.Paints, 1);
  EXPECT_EQ(canvas.Painted.Width(), 8);
  EXPECT_EQ(canvas.Painted.PixelColor(2, 0), kRed);
  EXPECT_TRUE(IsBackgroundShade(canvas.Painted.PixelColor(2, 5), kGreen));
}

TEST_F(OpenGLRendererTest, SizesWithoutPixelsDrawNothingAndSizesBeyondTheDriverRaise) {
  TRenderBitmap picture(4, 4);
  Size(0, 4);
  FRenderer.SetOutputObject(&picture);
  FRenderer.Render();
  // With a drawing width of 0 the frame ends without an error and the picture keeps its initial
  // zero pixels.
  EXPECT_EQ(picture.PixelColor(0, 0), 0);
  FRenderer.SetOutputObject(nullptr);

  GLint limit = 0;
  {
    // The limit can only be queried with a current context. The guard lives in its own block so
    // that its context is gone before the renderer works again.
    test::GLContextGuard gl(1, 1);
    glGetIntegerv(gl_constants::kMaxRenderbufferSize, &limit);
  }
  // One row more than a renderbuffer may have. The picture stays 4 x 4, so it is the drawing size
  // that makes the trial fail.
  Size(4, limit + 1);
  FRenderer.SetOutputObject(&picture);
  EXPECT_EQ(FRenderer.OutputType(), TOutputType::otBitmap);  // the trial failed
  EXPECT_NE(test::MessageOf([&] { FRenderer.Render(); }).find("cannot be drawn off screen; caller=DrawRenderers"),
            std::string::npos);
  // The context must also be released when the frame ends in an exception.
  EXPECT_FALSE(FRenderer.ContextHost()->IsCurrent());
  // Where Render raises, the selection pass reports the same impossible size by returning false,
  // and it too leaves no context current.
  EXPECT_FALSE(FRenderer.BeginSelectionPass());
  EXPECT_FALSE(FRenderer.ContextHost()->IsCurrent());
}

TEST_F(OpenGLRendererTest, RecordRenderersAreFreedWithTheOutputsContextCurrent) {
  struct TContextWitness : TBasePlotRecRenderer {
    std::string ClassName() const override { return "TContextWitness"; }
    bool AcceptPlotRec(const TPlotRec*) const override { return true; }
    // glGetString yields a version only with a current context. The result is or-ed in, so one
    // sighting is kept even if Clear runs again without a context.
    void Clear() override { *Seen = *Seen || glGetString(GL_VERSION) != nullptr; }
    bool* Seen = nullptr;
  };
  bool seen = false;
  struct TWitnessRenderer : TOpenGLRenderer {
    using TOpenGLRenderer::TOpenGLRenderer;
    bool* Seen = nullptr;
    std::unique_ptr<TPlotRecRendererFactoryAbs> CreateRendererFactory() override {
      struct Factory : TPlotRecRendererFactoryAbs {
        bool* Seen = nullptr;
        TPlotRecRendererPtr GetRenderer(const TPlotRec*) override {
          auto* witness = new TContextWitness;
          witness->Seen = Seen;
          return TPlotRecRendererPtr(witness);
        }
      };
      auto factory = std::make_unique<Factory>();
      // The pointer is copied when the factory is made, and from there into each witness, so the
      // renderer's Seen has to be set before a factory is created.
      factory->Seen = Seen;
      return factory;
    }
  };
  // Declared outside the block so that the output outlives the renderer, whose destructor still
  // needs that output's context.
  TRenderBitmap picture(8, 6);
  {
    TWitnessRenderer renderer(nullptr, &FColors, nullptr);
    renderer.Seen = &seen;
    renderer.SetPlotData(&FData);
    renderer.SetPlotWorld(&FWorld);
    renderer.SetOutputObject(&picture);
    renderer.Render();
    // Still false after the frame, so the true expected below can only come from the destruction
    // of the renderer.
    EXPECT_FALSE(seen);
  }
  EXPECT_TRUE(seen);
}

// A machine without an EGL driver: the child process points the dispatcher at
// a vendor file that does not exist before anything of EGL is loaded. The
// renderer takes its picture, and the frame raises a clear error; nothing crashes.
TEST(OpenGLRendererDeathTest, WithoutADriverAFrameRaisesAClearError) {
  // The threadsafe style starts the test program anew for the child. A plain fork would inherit
  // any EGL library that earlier tests had loaded, and the variable set below would come too late.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child prints the caught message to stderr, where the pattern is matched, and exits with 0;
  // if nothing was raised the message is empty and it exits with 2.
  EXPECT_EXIT(
      {
        setenv("__EGL_VENDOR_LIBRARY_FILENAMES", "/nonexistent/qvx_no_vendor.json", 1);
        TPlotData data;
        TPlotWorldGimbleLock world(nullptr);
        world.SetDrawingWidth(8);
        world.SetDrawingHeight(6);
        TRenderBitmap picture(8, 6);
        std::string message;
        {
          TOpenGLRenderer renderer(nullptr, nullptr, nullptr);
          renderer.SetPlotData(&data);
          renderer.SetPlotWorld(&world);
          message = test::MessageOf([&] {
            renderer.SetOutputObject(&picture);
            renderer.Render();
          });
        }
        std::fprintf(stderr, "%s\n", message.c_str());
        std::_Exit(message.empty() ? 2 : 0);
      },
      testing::ExitedWithCode(0), "OpenGL error 12296 \\(0x00003008\\): EGL_BAD_DISPLAY; caller=eglGetDisplay");
}

TEST(OpenGLRendererErrorsTest, TheFifthOutOfMemoryRaisesAndOtherErrorsAtOnce) {
  // The counter is shared by the whole process, so it is set to zero for exact counting and put
  // back at the end.
  const std::int32_t saved = GLMemoryErrorCount().exchange(0);
  for (int i = 1; i <= 4; ++i) EXPECT_NO_THROW(CheckGLErrorCode(GL_OUT_OF_MEMORY, "DrawTriangles")) << i;
  EXPECT_EQ(test::MessageOf([] { CheckGLErrorCode(GL_OUT_OF_MEMORY, "DrawTriangles"); }),
            "GL error 1285: out of memory; caller=DrawTriangles");
  // The call that raises is counted as well, and raising does not reset the counter.
  EXPECT_EQ(GLMemoryErrorCount(), 5);
  EXPECT_EQ(test::MessageOf([] { CheckGLErrorCode(GL_INVALID_ENUM, "SetupView"); }),
            "GL error 1280: invalid enumerant; caller=SetupView");
  EXPECT_NO_THROW(CheckGLErrorCode(GL_NO_ERROR, "x"));
  GLMemoryErrorCount() = saved;
}

TEST(OpenGLRendererRegistryTest, TheViewDataMakesOpenGLRenderersForBothKindsOfViews) {
  for (const bool is3D : {true, false}) {
    const std::unique_ptr<TRenderer_Abstract> renderer =
        CreateRendererInstance("TOpenGLRenderer", nullptr, is3D, nullptr, nullptr);
    // The same registered name yields a different class for 2D views, so the flag alone decides
    // between them.
    EXPECT_EQ(renderer->ClassName(), is3D ? "TOpenGLRenderer" : "TOpenGLRenderer2D");
    // Render settings exist although null was passed for the other arguments.
    ASSERT_NE(renderer->RenderSettings(), nullptr);
  }
}

}  // namespace opengl_renderer_test
}  // namespace qvx
