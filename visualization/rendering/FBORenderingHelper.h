// The frame buffer objects through which the OpenGL renderer draws off
// screen: the normal frame buffer of a picture (drawn multisampled where the
// anti-aliasing mode asks for it, resolved by a blit and copied into the
// picture upright) and the selection frame buffer of the picking pass (never
// multisampled, so that pick colours arrive unchanged). It draws nothing
// itself: the renderer makes the right context current before each call.
// Sample counts are capped by what the driver can do (GL_MAX_SAMPLES).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/Object.h"
#include "visualization/core/OpenGLSupport.h"

namespace qvx {

class TRenderBitmap;

class TFBORenderingHelper : public TObject {
public:
  std::string ClassName() const override { return "TFBORenderingHelper"; }

  // Samples of the multisample extension, and coverage and colour samples of
  // the coverage extension, per anti-aliasing mode.
  static std::int32_t Samples(TAAModes AAMode);
  static std::int32_t CoverageSamples(TAAModes AAMode);
  static std::int32_t ColorSamples(TAAModes AAMode);

  // Builds the normal frame buffer at the drawing size and leaves the one to
  // draw into bound; false (and nothing left behind) when it is incomplete or
  // the size is 0 or beyond the driver's render-buffer limit.
  bool NormalSetup(TAAModes AAMode);
  // Unbinds and deletes every normal and multisampled object.
  void NormalCleanup();
  void NormalCopytoBitmap(TRenderBitmap& Bitmap) { CopytoBitmap(Bitmap, FDrawingWidth, FDrawingHeight); }
  // The same for a picture drawn once: the multisampled objects are deleted as
  // soon as they are resolved (the frame buffer that held them stays), so that
  // their memory is free before the pixels are read into the bitmap. The next
  // frame builds them again.
  void NormalCopytoBitmapOnce(TRenderBitmap& Bitmap);
  // A normal frame buffer is there, multisampled where it was made so.
  bool NormalComplete() const { return FFBOFrameBuffer != 0 && (!FMultisampled || FFBOColorRenderingBufferAA != 0); }
  // Resolves the multisampled frame buffer, reads AWidth x AHeight pixels and
  // writes them into the bitmap upright (the frame buffer's bottom row into
  // the last scan line), in the bitmap's pixel format, clipped to what the
  // bitmap holds. Nothing without a normal frame buffer.
  void CopytoBitmap(TRenderBitmap& Bitmap, std::int32_t Width, std::int32_t Height);

  // The selection frame buffer at the drawing size, left bound; false when incomplete.
  bool SelectionSetup();
  void SelectionCleanup();

  std::int32_t DrawingWidth() const { return FDrawingWidth; }
  void SetDrawingWidth(std::int32_t Value) { FDrawingWidth = Value; }
  std::int32_t DrawingHeight() const { return FDrawingHeight; }
  void SetDrawingHeight(std::int32_t Value) { FDrawingHeight = Value; }

  std::uint32_t FBOFrameBuffer() const { return FFBOFrameBuffer; }
  std::uint32_t FBOFrameBufferAA() const { return FFBOFrameBufferAA; }
  std::uint32_t FBOSelectionFrameBuffer() const { return FFBOSelectionFrameBuffer; }
  // The names of every object the helper holds, 0 for none, in field order.
  std::uint32_t FBOColorRenderingBuffer() const { return FFBOColorRenderingBuffer; }
  std::uint32_t FBODepthRenderingBuffer() const { return FFBODepthRenderingBuffer; }
  std::uint32_t FBOColorRenderingBufferAA() const { return FFBOColorRenderingBufferAA; }
  std::uint32_t FBODepthRenderingBufferAA() const { return FFBODepthRenderingBufferAA; }
  std::uint32_t FBOSelectColorRenderingBuffer() const { return FFBOSelectColorRenderingBuffer; }
  std::uint32_t FBOSelectDepthRenderingBuffer() const { return FFBOSelectDepthRenderingBuffer; }

private:
  bool SizeFits() const;
  // Resolves the multisampled frame buffer into the normal one, which is left bound.
  void Resolve(std::int32_t AWidth, std::int32_t AHeight);
  void ReadIntoBitmap(TRenderBitmap& Bitmap, std::int32_t AWidth, std::int32_t AHeight);
  void DeleteMultisampled();

  std::uint32_t FFBOSelectionFrameBuffer = 0;
  std::uint32_t FFBOSelectColorRenderingBuffer = 0;
  std::uint32_t FFBOSelectDepthRenderingBuffer = 0;
  std::uint32_t FFBOColorRenderingBuffer = 0;
  std::uint32_t FFBODepthRenderingBuffer = 0;
  std::uint32_t FFBOFrameBuffer = 0;
  std::uint32_t FFBOColorRenderingBufferAA = 0;
  std::uint32_t FFBODepthRenderingBufferAA = 0;
  std::uint32_t FFBOFrameBufferAA = 0;
  std::int32_t FDrawingWidth = 0;
  std::int32_t FDrawingHeight = 0;
  bool FMultisampled = false;
  std::vector<std::uint8_t> FReadBuffer;  // a band of pixels read back, kept between frames
};

}  // namespace qvx
