// Small GL helpers the record-renderer families share: display lists that
// are compiled once and replayed, buffer objects filled once, the pick-colour
// bytes of a batch, and a guard that hands the array-buffer binding back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/CanvasRestorer.h"
#include "core/QvxPoint.h"

namespace qvx {
class TOpenGLRuntimeSettings;
class TPlotRecTris;
}  // namespace qvx

namespace qvx::record_gl {

// Bytes of one RGBA colour per corner of a triangle, and per end of a segment.
constexpr std::size_t kColourBytesPerTriangle = 12;
constexpr std::size_t kColourBytesPerSegment = 8;
// Floats of three corners (positions or normals) of a triangle, and of the two ends of a segment.
constexpr std::size_t kFloatsPerTriangle = 9;
constexpr std::size_t kFloatsPerSegment = 6;
constexpr std::int32_t kCornersPerTriangle = 3;
// Alpha of opaque corners and of pick colours.
constexpr std::uint8_t kOpaqueAlpha = 255;
// The polygon offset that pulls the highlights of a selection toward the viewer.
constexpr std::int32_t kHighlightOffset = -1;

// x, y and z of P as three floats at AOut; PutNext moves AOut past them.
inline void PutPoint(float* AOut, const TQvxPointRec& P) {
  AOut[0] = static_cast<float>(P.X);
  AOut[1] = static_cast<float>(P.Y);
  AOut[2] = static_cast<float>(P.Z);
}
inline void PutNext(float*& AOut, const TQvxPointRec& P) {
  PutPoint(AOut, P);
  AOut += 3;
}

// All three coordinates are numbers.
bool IsFinite(const TQvxPointRec& P);

// Two unit vectors across the unit axis AAxis, the circles of tubes and cones
// run through: AU = AAxis x z (x where the axis lies within 1e-5 of +z or -z),
// AW = AAxis x AU, both normalised.
void CircleFrame(const TQvxPointRec& AAxis, TQvxPointRec& AU, TQvxPointRec& AW);

// Deletes a display list whose name is above 0 and sets the name to 0.
void DeleteList(std::uint32_t& AList);
// Deletes a buffer object whose name is above 0 and sets the name to 0.
void DeleteBuffer(std::uint32_t& ABuffer);
// Deletes a texture whose name is not 0 and sets the name to 0.
void DeleteTexture(std::uint32_t& ATexture);
// Deletes a shader program whose name is not 0 and sets the name to 0.
void DeleteProgram(std::uint32_t& AProgram);

// The switches of the GL state cache that a display list may change.
struct TCachedStates {
  bool PolygonOffset = true;
  bool Cull = true;
  bool Blend = false;
  bool DepthTest = true;
  bool LineStipple = false;
  bool DepthMask = true;
};

// A display list, the cached switches it was recorded under and those it leaves behind.
struct TCompiledList {
  std::uint32_t Name = 0;
  TCachedStates Before;
  TCachedStates After;
};

// Compiles ADraw into a new list when its name is 0, then calls the list. The
// state cache only hears of what the draw set while the list was recorded, so
// a replay first brings the cached switches back to those the list was
// recorded under (the list draws as it did then) and afterwards tells the
// cache what the list left behind: the cache and GL agree after every replay.
// A draw that raises while recording closes and deletes the half-made list,
// so that GL leaves compile mode and the next pass records it again.
void CallCompiledList(TCompiledList& AList, TOpenGLRuntimeSettings& AState, const std::function<void()>& ADraw);
void DeleteList(TCompiledList& AList);

// Generates ABuffer and fills it (GL_ARRAY_BUFFER, GL_STATIC_DRAW) with ABytes
// from AData; a null AData or zero bytes leaves the name without storage.
void FillBuffer(std::uint32_t& ABuffer, const void* AData, std::size_t ABytes);

// The opaque pick colour ABase + i on the three corners of each of ACount
// triangles (on the ACorners corners of each of ACount primitives).
void FillPickColours(std::vector<std::uint8_t>& ABytes, TColor ABase, std::int32_t ACount,
                     std::int32_t ACorners = kCornersPerTriangle);

// Corners, and bytes of their positions (or normals), values and colours, of a triangle set.
std::int32_t CornerCount(const TPlotRecTris& ARecord);
// glDrawArrays of ACount vertices from 0, in batches of at most AState's DrawBatch
// primitives of AVerticesPerPrimitive vertices, each followed by glFinish (one
// call without a batch size).
void DrawArraysInBatches(const TOpenGLRuntimeSettings& AState, std::uint32_t AMode, std::int32_t ACount,
                         std::int32_t AVerticesPerPrimitive);
// The same from vertex AFirst on.
void DrawArraysInBatches(const TOpenGLRuntimeSettings& AState, std::uint32_t AMode, std::int32_t AFirst,
                         std::int32_t ACount, std::int32_t AVerticesPerPrimitive);
// The arrays of a batch of items (triangles, line pieces) drawn in parts: each item's
// vertices (and normals, or none) laid out one item after the other, and the
// RGBA bytes of a part, written when the part is drawn.
struct TItemArrays {
  const float* Vectors = nullptr;
  const float* Normals = nullptr;
  std::int32_t VerticesPerItem = 0;
  std::function<void(std::int32_t AFirst, std::int32_t ACount, std::uint8_t* ATarget)> FillColours;
};
// What DrawArraysInBatches draws of items AFirst .. AFirst + ACount - 1 with the
// arrays of every item (AState's DrawBatch items a draw, each but a lone one
// followed by glFinish), the arrays of each draw starting at its first item
// and its colours written into ABuffer: a batch's colours are held, not every
// item's. The caller enables the client arrays; a batch size must be set.
void DrawItemsInBatches(const TOpenGLRuntimeSettings& AState, std::uint32_t AMode, const TItemArrays& AItems,
                        std::int32_t AFirst, std::int32_t ACount, std::vector<std::uint8_t>& ABuffer);
std::size_t FloatBytes(const TPlotRecTris& ARecord);
std::size_t ValueBytes(const TPlotRecTris& ARecord);
std::size_t ColourBytes(const TPlotRecTris& ARecord);
// Culling off and two-sided lighting on for a two-sided record; End undoes both.
void BeginTwoSided(TOpenGLRuntimeSettings& ASettings, const TPlotRecTris& ARecord);
void EndTwoSided(TOpenGLRuntimeSettings& ASettings, const TPlotRecTris& ARecord);
// The record's one normal as the current normal.
void SendRecordNormal(const TPlotRecTris& ARecord);

// glPushAttrib(GL_ENABLE_BIT) for a scope and glPopAttrib on every way out.
// The pop hands GL the switches it had before; the state cache is told so
// too (its depth writes stay as the scope left them, since the pop keeps
// them), so that the cache and GL agree after the scope.
class TEnableBitsScope {
public:
  explicit TEnableBitsScope(TOpenGLRuntimeSettings& AState);
  ~TEnableBitsScope();
  TEnableBitsScope(const TEnableBitsScope&) = delete;
  TEnableBitsScope& operator=(const TEnableBitsScope&) = delete;

private:
  TOpenGLRuntimeSettings& FState;
  TCachedStates FBefore;
};

// Makes a shader program current for a scope and leaves none in use on every way out.
class TProgramInUse {
public:
  explicit TProgramInUse(std::uint32_t AProgram);
  ~TProgramInUse();
  TProgramInUse(const TProgramInUse&) = delete;
  TProgramInUse& operator=(const TProgramInUse&) = delete;
};

// The program of a mode-6 collection for a scope: built while its handle is 0
// (a build that fails raises its log and leaves the handle 0, so the next pass
// tries again), current until the scope ends, its uniform "scale" (when it has
// one) set to the draw factor of now against the one the buffers were built with.
class TScaledProgramInUse {
public:
  TScaledProgramInUse(std::uint32_t& AHandle, const char* AVertex, const char* AFragment, double ACurrentFactor,
                      double ABuiltFactor);
  // Programs with a float uniform can be built and used.
  static bool Available();

private:
  static std::uint32_t Built(std::uint32_t& AHandle, const char* AVertex, const char* AFragment);
  TProgramInUse FProgram;
};

// AVertices corners of triangles in one draw, with their positions and normals
// from the buffers whose names are not 0, else from client memory; the arrays
// are switched off and array buffer 0 bound again afterwards.
void DrawTriangleRun(std::uint32_t AVertexBuffer, const float* AVectors, std::uint32_t ANormalBuffer,
                     const float* ANormals, std::int32_t AVertices);

// Whether the driver has buffer objects (without them the buffer classes draw from client arrays).
bool HasBufferObjects();

// Binds array buffer 0 on every way out, so that later client arrays point into client memory.
class TArrayBufferUnbinder {
public:
  TArrayBufferUnbinder() = default;
  ~TArrayBufferUnbinder();
  TArrayBufferUnbinder(const TArrayBufferUnbinder&) = delete;
  TArrayBufferUnbinder& operator=(const TArrayBufferUnbinder&) = delete;
};

// Disables the vertex, normal, colour and texture-coordinate arrays on every way out.
class TClientArraysDisabler {
public:
  TClientArraysDisabler() = default;
  ~TClientArraysDisabler();
  TClientArraysDisabler(const TClientArraysDisabler&) = delete;
  TClientArraysDisabler& operator=(const TClientArraysDisabler&) = delete;
};

}  // namespace qvx::record_gl
