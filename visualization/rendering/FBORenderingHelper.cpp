/*
 * Renders off screen through OpenGL frame buffer objects and reads the result into a bitmap. A
 * setup call makes the buffers at FDrawingWidth by FDrawingHeight and leaves its frame buffer
 * bound for the caller's drawing; a copy call then resolves multisampled pixels into a
 * single-sampled buffer and reads that back. The object names are members in which 0 means not
 * made, and cleanup and copying go by them. Selection has its own separate buffers. All of it
 * needs a current GL context.
 */
#include "visualization/rendering/FBORenderingHelper.h"

#include <algorithm>
#include <vector>

#include "runtime/FloatingPointMask.h"
#include "visualization/core/RenderOutput.h"
#include "visualization/rendering/GLEntryPoints.h"

namespace qvx {

namespace fbo_rendering_helper {

using namespace gl_constants;

// Samples serves plain multisampling; Coverage and Color serve the NV coverage variant. They
// differ only for aa8q (8 coverage, 4 color) and aa16q (16 and 8).
struct TSampleCounts {
  std::int32_t Samples;
  std::int32_t Coverage;
  std::int32_t Color;
};

// Per TAAModes: aaNone, aa2x, aa2q, aa4x, aa4q, aa8x, aa8q, aa16x, aa16q.
constexpr TSampleCounts kSampleCounts[] = {{1, 1, 1}, {2, 2, 2}, {2, 2, 2},    {4, 4, 4},  {4, 4, 4},
                                           {8, 8, 8}, {8, 8, 4}, {16, 16, 16}, {16, 16, 8}};

// Starts at 0, so a query that writes nothing yields 0: SizeFits then refuses every size, and a
// sample limit of 0 rules out multisampling.
GLint Integer(GLenum AName) {
  GLint value = 0;
  glGetIntegerv(AName, &value);
  return value;
}

// Clears errors left by earlier GL calls, which the setups would otherwise take for their own. The
// limit of ten ends the loop even if glGetError goes on reporting.
void DrainErrors() {
  for (int i = 0; i < 10 && glGetError() != GL_NO_ERROR; ++i) {}
}

// Zeroing the caller's name makes a repeated delete harmless and marks the buffer as not made.
void DeleteRenderbuffer(std::uint32_t& AName) {
  if (AName == 0) return;
  GLEntryPoints().DeleteRenderbuffers(1, &AName);
  AName = 0;
}

void DeleteFramebuffer(std::uint32_t& AName) {
  if (AName == 0) return;
  GLEntryPoints().DeleteFramebuffers(1, &AName);
  AName = 0;
}

// A render buffer of the format at the size, single-sampled.
std::uint32_t MakeRenderbuffer(GLenum AFormat, std::int32_t AWidth, std::int32_t AHeight) {
  // Leaves the new buffer bound. A refused storage is not reported here; it shows up in the error
  // check at the end of the setup.
  const TGLEntryPoints& gl = GLEntryPoints();
  GLuint name = 0;
  gl.GenRenderbuffers(1, &name);
  gl.BindRenderbuffer(kRenderbuffer, name);
  gl.RenderbufferStorage(kRenderbuffer, AFormat, AWidth, AHeight);
  return name;
}

}  // namespace fbo_rendering_helper

std::int32_t TFBORenderingHelper::Samples(TAAModes AAMode) {
  return fbo_rendering_helper::kSampleCounts[Ord(AAMode)].Samples;
}
std::int32_t TFBORenderingHelper::CoverageSamples(TAAModes AAMode) {
  return fbo_rendering_helper::kSampleCounts[Ord(AAMode)].Coverage;
}
std::int32_t TFBORenderingHelper::ColorSamples(TAAModes AAMode) {
  return fbo_rendering_helper::kSampleCounts[Ord(AAMode)].Color;
}

// The entry point test comes first, as the size limit means nothing without frame buffers.
bool TFBORenderingHelper::SizeFits() const {
  if (!GLEntryPoints().HasFramebuffers()) return false;
  const GLint limit = fbo_rendering_helper::Integer(gl_constants::kMaxRenderbufferSize);
  return FDrawingWidth >= 1 && FDrawingHeight >= 1 && FDrawingWidth <= limit && FDrawingHeight <= limit;
}

// Builds the buffers for one antialiasing mode and returns whether they can be drawn into. Buffers
// of an earlier call are deleted first, so after a false result no frame buffer is left.
bool TFBORenderingHelper::NormalSetup(TAAModes AAMode) {
  using namespace fbo_rendering_helper;
  const TFloatingPointMask masked;
  NormalCleanup();
  if (!SizeFits()) return false;
  DrainErrors();
  const TGLEntryPoints& gl = GLEntryPoints();
  const TOpenGLSupport& support = GetOpenGLSupport();
  const std::int32_t maxSamples = Integer(kMaxSamples);
  const std::int32_t samples = std::min(Samples(AAMode), maxSamples);
  // BlitFramebuffer is required as well, because Resolve cannot work without it. With a limit of
  // 8, aa16x gets min(16, 8) = 8 samples; with a limit of 1 it falls back to the single-sampled
  // branch.
  const bool multisample = AAMode != TAAModes::aaNone && support.FBOMultiSample() && samples >= 2 &&
                           gl.RenderbufferStorageMultisample != nullptr && gl.BlitFramebuffer != nullptr;
  if (!multisample) {
    FFBOColorRenderingBuffer = MakeRenderbuffer(kRGBA8, FDrawingWidth, FDrawingHeight);
    FFBODepthRenderingBuffer = MakeRenderbuffer(GL_DEPTH_COMPONENT, FDrawingWidth, FDrawingHeight);
    gl.GenFramebuffers(1, &FFBOFrameBuffer);
    gl.BindFramebuffer(kFramebuffer, FFBOFrameBuffer);
    gl.FramebufferRenderbuffer(kFramebuffer, kColorAttachment0, kRenderbuffer, FFBOColorRenderingBuffer);
    gl.FramebufferRenderbuffer(kFramebuffer, kDepthAttachment, kRenderbuffer, FFBODepthRenderingBuffer);
  } else {
    FMultisampled = true;
    // This single-sampled pair is only the target of Resolve, so it needs no depth buffer; drawing
    // goes to the AA frame buffer made below.
    FFBOColorRenderingBuffer = MakeRenderbuffer(kRGBA8, FDrawingWidth, FDrawingHeight);
    gl.GenFramebuffers(1, &FFBOFrameBuffer);
    gl.BindFramebuffer(kFramebuffer, FFBOFrameBuffer);
    gl.FramebufferRenderbuffer(kFramebuffer, kColorAttachment0, kRenderbuffer, FFBOColorRenderingBuffer);
    const bool coverage = support.NVMultiSampleCoverage() && gl.RenderbufferStorageMultisampleCoverageNV != nullptr;
    // Gives storage to whichever render buffer is bound, so each call must directly follow its
    // bind. Color and depth go through the same branch because the attachments of one frame buffer
    // need matching sample counts.
    const auto storeMultisampled = [&](GLenum AFormat) {
      if (coverage)
        gl.RenderbufferStorageMultisampleCoverageNV(kRenderbuffer, std::min(CoverageSamples(AAMode), maxSamples),
                                                    std::min(ColorSamples(AAMode), maxSamples), AFormat, FDrawingWidth,
                                                    FDrawingHeight);
      else gl.RenderbufferStorageMultisample(kRenderbuffer, samples, AFormat, FDrawingWidth, FDrawingHeight);
    };
    gl.GenRenderbuffers(1, &FFBOColorRenderingBufferAA);
    gl.BindRenderbuffer(kRenderbuffer, FFBOColorRenderingBufferAA);
    storeMultisampled(kRGBA8);
    gl.GenRenderbuffers(1, &FFBODepthRenderingBufferAA);
    gl.BindRenderbuffer(kRenderbuffer, FFBODepthRenderingBufferAA);
    storeMultisampled(GL_DEPTH_COMPONENT);
    gl.GenFramebuffers(1, &FFBOFrameBufferAA);
    gl.BindFramebuffer(kFramebuffer, FFBOFrameBufferAA);
    gl.FramebufferRenderbuffer(kFramebuffer, kColorAttachment0, kRenderbuffer, FFBOColorRenderingBufferAA);
    gl.FramebufferRenderbuffer(kFramebuffer, kDepthAttachment, kRenderbuffer, FFBODepthRenderingBufferAA);
  }
  // Applies to the frame buffer bound last, which is the AA one when multisampling.
  glDrawBuffer(kColorAttachment0);
  // A storage the driver refused shows as an error even where the status reads complete.
  const bool failed = gl.CheckFramebufferStatus(kFramebuffer) != kFramebufferComplete || glGetError() != GL_NO_ERROR;
  if (failed) {
    NormalCleanup();
    DrainErrors();
  }
  // NormalCleanup has set the name to 0 after a failure, so this covers both outcomes.
  return FFBOFrameBuffer != 0;
}

void TFBORenderingHelper::NormalCleanup() {
  using namespace fbo_rendering_helper;
  const TGLEntryPoints& gl = GLEntryPoints();
  if (!gl.HasFramebuffers()) return;
  // Binds the defaults again, so later drawing goes to the window's frame buffer. Frame buffers
  // are deleted before their render buffers, since an attachment would keep the storage alive.
  gl.BindRenderbuffer(kRenderbuffer, 0);
  gl.BindFramebuffer(kFramebuffer, 0);
  DeleteFramebuffer(FFBOFrameBuffer);
  DeleteRenderbuffer(FFBOColorRenderingBuffer);
  DeleteRenderbuffer(FFBODepthRenderingBuffer);
  DeleteMultisampled();
  FMultisampled = false;
}

void TFBORenderingHelper::DeleteMultisampled() {
  using namespace fbo_rendering_helper;
  DeleteFramebuffer(FFBOFrameBufferAA);
  DeleteRenderbuffer(FFBOColorRenderingBufferAA);
  DeleteRenderbuffer(FFBODepthRenderingBufferAA);
}

// Copies the lower left Width by Height pixels at most and keeps all buffers, so it can be
// repeated for the same frame. Without buffers or with an empty size the bitmap stays unchanged.
void TFBORenderingHelper::CopytoBitmap(TRenderBitmap& Bitmap, std::int32_t Width, std::int32_t Height) {
  if (FFBOFrameBuffer == 0) return;
  const TFloatingPointMask masked;
  // Never more than the frame buffer holds.
  const std::int32_t width = std::min(Width, FDrawingWidth);
  const std::int32_t height = std::min(Height, FDrawingHeight);
  if (width < 1 || height < 1) return;
  Resolve(width, height);
  ReadIntoBitmap(Bitmap, width, height);
}

// Copies the whole frame and frees the multisampled storage between resolving and reading. Those
// samples are gone afterwards, so NormalSetup has to run before the next frame is drawn.
void TFBORenderingHelper::NormalCopytoBitmapOnce(TRenderBitmap& Bitmap) {
  using namespace gl_constants;
  if (FFBOFrameBuffer == 0) return;
  const TFloatingPointMask masked;
  if (FDrawingWidth < 1 || FDrawingHeight < 1) return;
  Resolve(FDrawingWidth, FDrawingHeight);
  if (FFBOFrameBufferAA != 0) {
    using namespace fbo_rendering_helper;
    const TGLEntryPoints& gl = GLEntryPoints();
    // Deleted while their frame buffer is bound, the render buffers are
    // detached from it and their storage goes at once; the empty frame buffer
    // stays until the next frame builds the buffers again.
    gl.BindRenderbuffer(kRenderbuffer, 0);
    gl.BindFramebuffer(kFramebuffer, FFBOFrameBufferAA);
    DeleteRenderbuffer(FFBOColorRenderingBufferAA);
    DeleteRenderbuffer(FFBODepthRenderingBufferAA);
    // ReadIntoBitmap reads from the bound frame buffer, which must now be the resolved one.
    gl.BindFramebuffer(kFramebuffer, FFBOFrameBuffer);
  }
  ReadIntoBitmap(Bitmap, FDrawingWidth, FDrawingHeight);
}

// glReadPixels cannot read a multisampled frame buffer, so the blit first combines the samples.
// Source and target rectangles are equal, as a multisample blit demands. Without an AA buffer
// nothing is bound here, and the frame buffer from NormalSetup must still be bound.
void TFBORenderingHelper::Resolve(std::int32_t AWidth, std::int32_t AHeight) {
  using namespace gl_constants;
  if (FFBOFrameBufferAA == 0) return;
  const TGLEntryPoints& gl = GLEntryPoints();
  gl.BindFramebuffer(kReadFramebuffer, FFBOFrameBufferAA);
  gl.BindFramebuffer(kDrawFramebuffer, FFBOFrameBuffer);
  gl.BlitFramebuffer(0, 0, AWidth, AHeight, 0, 0, AWidth, AHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  gl.BindFramebuffer(kFramebuffer, FFBOFrameBuffer);
}

void TFBORenderingHelper::ReadIntoBitmap(TRenderBitmap& Bitmap, std::int32_t AWidth, std::int32_t AHeight) {
  using namespace gl_constants;
  const std::int32_t width = AWidth, height = AHeight;
  glReadBuffer(kColorAttachment0);
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
  // Read back in bands of scan lines: the band buffer stays for the next frame
  // (a fresh one costs page faults and zero-filling), and a big picture is not
  // held twice, once as read and once in the bitmap.
  constexpr std::int32_t kBandLines = 64;
  const std::int32_t band = std::min(height, kBandLines);
  // Grows but never shrinks here: at width 1000 a full band takes 4000 * 64 = 256000 bytes.
  if (FReadBuffer.size() < rowBytes * static_cast<std::size_t>(band))
    FReadBuffer.resize(rowBytes * static_cast<std::size_t>(band));
  std::uint8_t* const pixels = FReadBuffer.data();
  // Four-byte pixels then leave no padding, matching rowBytes. Under an alignment of 8, a row of 3
  // pixels would take 16 bytes instead of 12.
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  // Row i from the bottom is scan line height − 1 − i; only the scan lines and
  // pixels the bitmap has are read and written, in its own format.
  const std::int32_t lines = std::min(height, Bitmap.Height());
  for (std::int32_t bottom = height - lines; bottom < height; bottom += band) {
    const std::int32_t rows = std::min(band, height - bottom);
    glReadPixels(0, bottom, width, rows, kBGRA, GL_UNSIGNED_BYTE, pixels);
    for (std::int32_t r = 0; r < rows; ++r)
      Bitmap.WriteBGRARow(height - 1 - (bottom + r), pixels + static_cast<std::size_t>(r) * rowBytes, width);
  }
}

// Follows the single-sampled branch of NormalSetup with the selection members. It ends with the
// selection frame buffer bound in place of the normal one.
bool TFBORenderingHelper::SelectionSetup() {
  using namespace fbo_rendering_helper;
  const TFloatingPointMask masked;
  SelectionCleanup();
  if (!SizeFits()) return false;
  DrainErrors();
  const TGLEntryPoints& gl = GLEntryPoints();
  FFBOSelectColorRenderingBuffer = MakeRenderbuffer(kRGBA8, FDrawingWidth, FDrawingHeight);
  FFBOSelectDepthRenderingBuffer = MakeRenderbuffer(GL_DEPTH_COMPONENT, FDrawingWidth, FDrawingHeight);
  gl.GenFramebuffers(1, &FFBOSelectionFrameBuffer);
  gl.BindFramebuffer(kFramebuffer, FFBOSelectionFrameBuffer);
  gl.FramebufferRenderbuffer(kFramebuffer, kColorAttachment0, kRenderbuffer, FFBOSelectColorRenderingBuffer);
  gl.FramebufferRenderbuffer(kFramebuffer, kDepthAttachment, kRenderbuffer, FFBOSelectDepthRenderingBuffer);
  glDrawBuffer(kColorAttachment0);
  const bool failed = gl.CheckFramebufferStatus(kFramebuffer) != kFramebufferComplete || glGetError() != GL_NO_ERROR;
  if (failed) {
    SelectionCleanup();
    DrainErrors();
  }
  return FFBOSelectionFrameBuffer != 0;
}

// Leaves the normal buffers in existence but unbinds them too, since it binds frame buffer 0.
void TFBORenderingHelper::SelectionCleanup() {
  using namespace fbo_rendering_helper;
  const TGLEntryPoints& gl = GLEntryPoints();
  if (!gl.HasFramebuffers()) return;
  gl.BindRenderbuffer(kRenderbuffer, 0);
  gl.BindFramebuffer(kFramebuffer, 0);
  DeleteFramebuffer(FFBOSelectionFrameBuffer);
  DeleteRenderbuffer(FFBOSelectColorRenderingBuffer);
  DeleteRenderbuffer(FFBOSelectDepthRenderingBuffer);
}

}  // namespace qvx
