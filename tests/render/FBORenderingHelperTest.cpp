// Frame buffers of pictures and of picking on Mesa: the objects made per
// anti-aliasing mode, sizes the driver cannot take, the upright copy into
// pictures of every pixel format, and the selection frame buffer made anew.
#include "visualization/rendering/FBORenderingHelper.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include "tests/support/GLContextGuard.h"
#include "visualization/core/RenderOutput.h"
#include "visualization/rendering/GLEntryPoints.h"

namespace qvx {
namespace fbo_rendering_helper_test {

constexpr std::int32_t kRed = 0x0000FF;
constexpr std::int32_t kBlue = 0xFF0000;

class FBORenderingHelperTest : public testing::Test {
protected:
  FBORenderingHelperTest() {
    LoadGLEntryPoints(FGL.Window());
    FHelper.SetDrawingWidth(6);
    FHelper.SetDrawingHeight(4);
  }
  ~FBORenderingHelperTest() override {
    FHelper.NormalCleanup();
    FHelper.SelectionCleanup();
  }

  // The drawn picture: the top row red, the rest blue.
  void DrawTopRowRed() {
    glViewport(0, 0, FHelper.DrawingWidth(), FHelper.DrawingHeight());
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, FHelper.DrawingHeight() - 1, FHelper.DrawingWidth(), 1);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
  }

  static bool IsRenderbuffer(std::uint32_t AName) { return GLEntryPoints().IsRenderbuffer(AName) == GL_TRUE; }
  static bool IsFramebuffer(std::uint32_t AName) { return GLEntryPoints().IsFramebuffer(AName) == GL_TRUE; }

  test::GLContextGuard FGL{8, 8};
  TFBORenderingHelper FHelper;
};

TEST_F(FBORenderingHelperTest, NormalSetupMakesThreeObjectsSingleSampledAndFiveMultisampled) {
  ASSERT_TRUE(GetOpenGLSupport().FBOMultiSample());
  ASSERT_TRUE(FHelper.NormalSetup(TAAModes::aaNone));
  EXPECT_TRUE(IsRenderbuffer(FHelper.FBOColorRenderingBuffer()));
  EXPECT_TRUE(IsRenderbuffer(FHelper.FBODepthRenderingBuffer()));
  EXPECT_TRUE(IsFramebuffer(FHelper.FBOFrameBuffer()));
  EXPECT_EQ(FHelper.FBOFrameBufferAA() | FHelper.FBOColorRenderingBufferAA() | FHelper.FBODepthRenderingBufferAA(), 0u);

  ASSERT_TRUE(FHelper.NormalSetup(TAAModes::aa4x));
  EXPECT_TRUE(IsRenderbuffer(FHelper.FBOColorRenderingBuffer()));
  EXPECT_EQ(FHelper.FBODepthRenderingBuffer(), 0u);  // the resolved frame buffer needs no depth
  EXPECT_TRUE(IsFramebuffer(FHelper.FBOFrameBuffer()));
  EXPECT_TRUE(IsRenderbuffer(FHelper.FBOColorRenderingBufferAA()));
  EXPECT_TRUE(IsRenderbuffer(FHelper.FBODepthRenderingBufferAA()));
  EXPECT_TRUE(IsFramebuffer(FHelper.FBOFrameBufferAA()));
  GLint samples = 0;
  glGetIntegerv(GL_SAMPLES, &samples);
  EXPECT_EQ(samples, 4);  // the multisampled one is bound for drawing

  const std::uint32_t frame = FHelper.FBOFrameBufferAA();
  FHelper.NormalCleanup();
  EXPECT_FALSE(IsFramebuffer(frame));
  EXPECT_EQ(FHelper.FBOFrameBuffer() | FHelper.FBOColorRenderingBuffer() | FHelper.FBOFrameBufferAA(), 0u);
  FHelper.NormalCleanup();  // nothing left: only unbinds
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(FBORenderingHelperTest, SampleCountsFollowTheModeAndTheCoverageTable) {
  EXPECT_EQ(TFBORenderingHelper::Samples(TAAModes::aaNone), 1);
  EXPECT_EQ(TFBORenderingHelper::Samples(TAAModes::aa2q), 2);
  EXPECT_EQ(TFBORenderingHelper::Samples(TAAModes::aa16x), 16);
  EXPECT_EQ(TFBORenderingHelper::CoverageSamples(TAAModes::aa8q), 8);
  EXPECT_EQ(TFBORenderingHelper::ColorSamples(TAAModes::aa8q), 4);
  EXPECT_EQ(TFBORenderingHelper::CoverageSamples(TAAModes::aa16q), 16);
  EXPECT_EQ(TFBORenderingHelper::ColorSamples(TAAModes::aa16q), 8);
  // More samples than the driver has are capped, not refused.
  ASSERT_TRUE(FHelper.NormalSetup(TAAModes::aa16x));
  EXPECT_NE(FHelper.FBOFrameBufferAA(), 0u);
}

TEST_F(FBORenderingHelperTest, SizesTheDriverCannotTakeGiveFalseAndLeaveNothing) {
  GLint limit = 0;
  glGetIntegerv(gl_constants::kMaxRenderbufferSize, &limit);
  const std::pair<std::int32_t, std::int32_t> sizes[] = {{0, 10}, {10, 0}, {-3, 5}, {limit + 1, 10}, {10, limit + 1}};
  for (const auto& [width, height] : sizes) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    FHelper.SetDrawingWidth(width);
    FHelper.SetDrawingHeight(height);
    EXPECT_FALSE(FHelper.NormalSetup(TAAModes::aa4x));
    EXPECT_FALSE(FHelper.SelectionSetup());
    EXPECT_EQ(FHelper.FBOFrameBuffer() | FHelper.FBOFrameBufferAA() | FHelper.FBOSelectionFrameBuffer(), 0u);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    TRenderBitmap picture(4, 4);
    FHelper.CopytoBitmap(picture, 4, 4);  // no frame buffer: the picture stays as it was
    EXPECT_EQ(picture.PixelColor(0, 0), 0);
  }
}

TEST_F(FBORenderingHelperTest, TheCopyIsUprightForBothModes) {
  for (const TAAModes mode : {TAAModes::aaNone, TAAModes::aa4x}) {
    SCOPED_TRACE(AAModeName(mode));
    ASSERT_TRUE(FHelper.NormalSetup(mode));
    DrawTopRowRed();
    TRenderBitmap picture(6, 4);
    FHelper.NormalCopytoBitmap(picture);
    EXPECT_EQ(picture.PixelColor(0, 0), kRed);
    EXPECT_EQ(picture.PixelColor(5, 0), kRed);
    EXPECT_EQ(picture.PixelColor(0, 1), kBlue);
    EXPECT_EQ(picture.PixelColor(5, 3), kBlue);
  }
}

// Pictures of other pixel formats, and pictures smaller than the frame buffer,
// get what they hold: no byte is written past their pixels.
TEST_F(FBORenderingHelperTest, CopiesIntoEveryPixelFormatWithinThePicture) {
  struct Case {
    TPixelFormat Format;
    std::int32_t Width, Height;
    std::int32_t Top, Bottom;  // colours read back from the first and last scan line
  };
  const Case cases[] = {
      {TPixelFormat::pf32bit, 6, 4, kRed, kBlue},        {TPixelFormat::pf24bit, 6, 4, kRed, kBlue},
      {TPixelFormat::pf24bit, 3, 2, kRed, kBlue},        {TPixelFormat::pf16bit, 6, 4, 0x0000FF, 0xFF0000},
      {TPixelFormat::pf15bit, 5, 4, 0x0000FF, 0xFF0000}, {TPixelFormat::pf8bit, 6, 4, 0x4C4C4C, 0x1D1D1D},
      {TPixelFormat::pf4bit, 3, 4, 0x444444, 0x222222},  {TPixelFormat::pf1bit, 6, 4, 0, 0},
      {TPixelFormat::pf32bit, 2, 1, kRed, kRed},         {TPixelFormat::pf32bit, 9, 7, kRed, 0},
  };
  ASSERT_TRUE(FHelper.NormalSetup(TAAModes::aaNone));
  DrawTopRowRed();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(EnumName(c.Format)) + " " + std::to_string(c.Width) + " x " + std::to_string(c.Height));
    TRenderBitmap picture(c.Width, c.Height, c.Format);
    FHelper.NormalCopytoBitmap(picture);
    EXPECT_EQ(picture.PixelColor(0, 0), c.Top);
    EXPECT_EQ(picture.PixelColor(std::min(c.Width, 6) - 1, c.Height - 1), c.Bottom);
  }
}

// A frame taller than one band of the read-back: every scan line lands in its
// place, also for a picture with fewer scan lines than the frame.
TEST_F(FBORenderingHelperTest, TallFramesAreCopiedLineByLine) {
  constexpr std::int32_t kHeight = 150;
  FHelper.SetDrawingHeight(kHeight);
  ASSERT_TRUE(FHelper.NormalSetup(TAAModes::aaNone));
  glViewport(0, 0, FHelper.DrawingWidth(), kHeight);
  glEnable(GL_SCISSOR_TEST);
  // The row i from the bottom gets red i and green 255 - i.
  for (std::int32_t row = 0; row < kHeight; ++row) {
    glScissor(0, row, FHelper.DrawingWidth(), 1);
    glClearColor(static_cast<float>(row) / 255.0f, static_cast<float>(255 - row) / 255.0f, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  glDisable(GL_SCISSOR_TEST);
  for (const std::int32_t lines : {kHeight, 70, 1}) {
    SCOPED_TRACE(std::to_string(lines) + " scan lines");
    TRenderBitmap picture(6, lines);
    FHelper.NormalCopytoBitmap(picture);
    for (std::int32_t line = 0; line < lines; ++line) {
      const std::int32_t row = kHeight - 1 - line;
      ASSERT_EQ(picture.PixelColor(line % 6, line), row | (255 - row) << 8) << "scan line " << line;
    }
  }
}

TEST_F(FBORenderingHelperTest, SelectionSetupDeletesTheFormerSelectionFramebuffer) {
  ASSERT_TRUE(FHelper.SelectionSetup());
  const std::uint32_t first[] = {FHelper.FBOSelectionFrameBuffer(), FHelper.FBOSelectColorRenderingBuffer(),
                                 FHelper.FBOSelectDepthRenderingBuffer()};
  GLint samples = -1;
  glGetIntegerv(GL_SAMPLES, &samples);
  EXPECT_EQ(samples, 0);  // never multisampled
  ASSERT_TRUE(FHelper.SelectionSetup());
  const std::uint32_t second[] = {FHelper.FBOSelectionFrameBuffer(), FHelper.FBOSelectColorRenderingBuffer(),
                                  FHelper.FBOSelectDepthRenderingBuffer()};
  // A name of the first that is still alive was handed out again for the second
  // (frame buffers and render buffers have names of their own).
  EXPECT_TRUE(!IsFramebuffer(first[0]) || first[0] == second[0]);
  for (const std::uint32_t name : {first[1], first[2]})
    EXPECT_TRUE(!IsRenderbuffer(name) || name == second[1] || name == second[2]) << name;
  FHelper.SelectionCleanup();
  EXPECT_FALSE(IsFramebuffer(second[0]));
  EXPECT_EQ(FHelper.FBOSelectionFrameBuffer(), 0u);
}

}  // namespace fbo_rendering_helper_test
}  // namespace qvx
