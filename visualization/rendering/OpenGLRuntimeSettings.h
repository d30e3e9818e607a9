// A mirror of eight pieces of fixed-function OpenGL state (polygon offset,
// culling, blending, depth test and writes, line stipple, alpha test), so
// that record renderers can state what they need before every record and a
// GL call is made only when the state really changes. One per OpenGL
// renderer, shared by its record renderers; Reset at the start of every pass
// brings GL and the mirror to one known state. A 2D renderer sets Is2D, which
// freezes depth test, depth writes and polygon offset.
//
// Also the four buffer-object routines of the vertex-buffer renderers, which
// call the core entry point where the driver has one, else the ARB one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "runtime/Object.h"

namespace qvx {

class TOpenGLRuntimeSettings : public TObject {
public:
  // Reads the state of the current context (all false without one).
  TOpenGLRuntimeSettings();
  std::string ClassName() const override { return "TOpenGLRuntimeSettings"; }

  // Every state set twice, to the opposite of the wanted value and then to it,
  // so that GL gets the call whatever the mirror held: polygon offset fill on
  // (2, 2), back faces culled, no blending, depth test on, alpha test on
  // (GL_GEQUAL 0.0625), no line stipple, depth writes on. With Is2D set,
  // depth test, depth writes and polygon offset are switched off instead.
  void Reset();

  void SetPolygonOffset(bool Value);
  void SetCull(bool Value);
  void SetBlend(bool Value);
  void SetDepthTest(bool Value);
  void SetLineStipple(bool Value);
  // The mirror follows even while disabled (the other setters leave it then).
  void SetAlphaTest(bool Value);
  void SetDepthMask(bool Value);
  // Only while polygon offset is on (and the mirror enabled, not 2D); otherwise
  // nothing is done and the value is not remembered.
  void SetPolygonOffsetValue(std::int32_t Value);

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value) { FEnabled = Value; }
  bool PolygonOffset() const { return FPolygonOffset; }
  bool Cull() const { return FCull; }
  bool Blend() const { return FBlend; }
  bool DepthTest() const { return FDepthTest; }
  bool LineStipple() const { return FLineStipple; }
  bool AlphaTest() const { return FAlphaTest; }
  bool DepthMask() const { return FDepthMask; }
  std::int32_t PolygonOffsetValue() const { return FPolygonOffsetValue; }
  bool Is2D() const { return FIs2D; }
  void SetIs2D(bool Value) { FIs2D = Value; }
  // The most primitives a record sends in one draw before the driver is asked to
  // draw them (glFlush); 0 sends a record whole. A software renderer keeps what
  // it is sent binned until it draws, so a picture of a large model is sent in
  // batches that the driver draws one after the other, to the same pixels.
  std::int32_t DrawBatch() const { return FDrawBatch; }
  void SetDrawBatch(std::int32_t Value) { FDrawBatch = Value; }

private:
  bool FEnabled = true;
  bool FPolygonOffset = false;
  bool FCull = false;
  bool FBlend = false;
  bool FDepthTest = false;
  bool FLineStipple = false;
  bool FAlphaTest = false;
  bool FDepthMask = false;
  std::int32_t FPolygonOffsetValue = 1;
  bool FIs2D = false;
  std::int32_t FDrawBatch = 0;
};

// Buffer objects: GL_ARRAY_BUFFER targets and GL_STATIC_DRAW use, as the
// renderers pass them. Binding buffer 0 returns the array pointers to client
// memory. Nothing happens where the driver has no buffer objects.
void VBOBindBuffer(std::uint32_t Target, std::uint32_t Buffer);
void VBODeleteBuffers(std::int32_t Count, const std::uint32_t* Names);
void VBOGenBuffers(std::int32_t Count, std::uint32_t* Names);
void VBOBufferData(std::uint32_t Target, std::ptrdiff_t Size, const void* Data, std::uint32_t Usage);

}  // namespace qvx
