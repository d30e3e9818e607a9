/*
 * Gives the record renderers their shared OpenGL groundwork: lists compiled once and replayed,
 * buffers filled once, pick colours, batched draws and scope guards. What ties it together is the
 * state cache of TOpenGLRuntimeSettings, which has to agree with the switches GL really holds. A
 * display list or an attribute pop changes GL behind the cache's back, so the code here takes a
 * snapshot of the switches first and writes them back through the cache's setters afterwards.
 * Names of GL objects belong to the caller and are passed by reference, 0 meaning that nothing has
 * been made yet.
 */
#include "visualization/rendering/records/RecordGL.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "platform/gl/GLConstants.h"
#include "visualization/core/PlotRecTris.h"
#include "visualization/rendering/GLEntryPoints.h"
#include "visualization/rendering/OpenGLRuntimeSettings.h"
#include "visualization/rendering/PlotRecOpenGlRenderer.h"
#include "visualization/rendering/RenderStatistics.h"

namespace qvx::record_gl {

bool IsFinite(const TQvxPointRec& P) { return std::isfinite(P.X) && std::isfinite(P.Y) && std::isfinite(P.Z); }

void CircleFrame(const TQvxPointRec& AAxis, TQvxPointRec& AU, TQvxPointRec& AW) {
  constexpr double kNearZ = 1e-5;
  TQvxPointRec reference = TQvxPointRec::UnitZ();
  // The cross product with z shrinks to nothing as the axis nears +z or -z and could not be
  // normalised, hence the change to x. For the axis (1, 0, 0) z stays the reference, giving AU =
  // (0, -1, 0) and AW = (0, 0, -1).
  if ((AAxis - TQvxPointRec::UnitZ()).Length() < kNearZ || (AAxis + TQvxPointRec::UnitZ()).Length() < kNearZ)
    reference = TQvxPointRec::UnitX();
  AU = TQvxPointRec::Cross(AAxis, reference).Normalized();
  // AAxis is read again after AU has been written, so a caller must not pass one variable for
  // both.
  AW = TQvxPointRec::Cross(AAxis, AU).Normalized();
}

void DeleteList(std::uint32_t& AList) {
  if (AList > 0) {
    glDeleteLists(AList, 1);
    TGLObjectLedger::ListDeleted(AList);
  }
  AList = 0;
}

void DeleteBuffer(std::uint32_t& ABuffer) {
  if (ABuffer > 0) VBODeleteBuffers(1, &ABuffer);
  ABuffer = 0;
}

void DeleteTexture(std::uint32_t& ATexture) {
  if (ATexture != 0) {
    const GLuint name = ATexture;
    glDeleteTextures(1, &name);
  }
  ATexture = 0;
}

void DeleteProgram(std::uint32_t& AProgram) {
  if (AProgram != 0 && GLEntryPoints().DeleteProgram) GLEntryPoints().DeleteProgram(AProgram);
  AProgram = 0;
}

// The entry point is called untested, so a scope may be opened only where the driver has shader
// programs.
TProgramInUse::TProgramInUse(std::uint32_t AProgram) { GLEntryPoints().UseProgram(AProgram); }
TProgramInUse::~TProgramInUse() { GLEntryPoints().UseProgram(0); }

// Runs in the constructor's initialiser list, because FProgram needs a finished program. The name
// goes into the caller's handle, so later scopes reuse it; a build that throws never reaches the
// assignment.
std::uint32_t TScaledProgramInUse::Built(std::uint32_t& AHandle, const char* AVertex, const char* AFragment) {
  if (AHandle == 0) AHandle = TPlotRecOpenGlRenderer::CreateShaderProgram(AVertex, AFragment);
  return AHandle;
}

TScaledProgramInUse::TScaledProgramInUse(std::uint32_t& AHandle, const char* AVertex, const char* AFragment,
                                         double ACurrentFactor, double ABuiltFactor)
    : FProgram(Built(AHandle, AVertex, AFragment)) {
  const TGLEntryPoints& gl = GLEntryPoints();
  // Uniform1f writes to the program in use, which FProgram has already made current. A current
  // factor of 3 against a built factor of 2 sends 3/2 - 2/2 = 0.5.
  const GLint scale = gl.GetUniformLocation(AHandle, "scale");
  // The 3D texts have no scale: the lookup finds nothing there.
  if (scale >= 0) gl.Uniform1f(scale, static_cast<float>(ACurrentFactor / 2 - ABuiltFactor / 2));
}

bool TScaledProgramInUse::Available() {
  const TGLEntryPoints& gl = GLEntryPoints();
  return gl.HasShaders() && gl.GetUniformLocation && gl.Uniform1f;
}

namespace {

TCachedStates CachedStates(const TOpenGLRuntimeSettings& AState) {
  // The order must follow the fields of TCachedStates: all are bools, so two swapped values would
  // still compile.
  return {AState.PolygonOffset(), AState.Cull(),        AState.Blend(),
          AState.DepthTest(),     AState.LineStipple(), AState.DepthMask()};
}

// Each switch to the opposite and back: GL gets the value whatever the cache held.
void ForceCachedStates(TOpenGLRuntimeSettings& AState, const TCachedStates& AValues) {
  AState.SetPolygonOffset(!AValues.PolygonOffset);
  AState.SetPolygonOffset(AValues.PolygonOffset);
  AState.SetCull(!AValues.Cull);
  AState.SetCull(AValues.Cull);
  AState.SetBlend(!AValues.Blend);
  AState.SetBlend(AValues.Blend);
  AState.SetDepthTest(!AValues.DepthTest);
  AState.SetDepthTest(AValues.DepthTest);
  AState.SetLineStipple(!AValues.LineStipple);
  AState.SetLineStipple(AValues.LineStipple);
  AState.SetDepthMask(!AValues.DepthMask);
  AState.SetDepthMask(AValues.DepthMask);
}

// The switches that differ set to the values (GL and the cache agree before and after).
void SetCachedStates(TOpenGLRuntimeSettings& AState, const TCachedStates& AValues) {
  AState.SetPolygonOffset(AValues.PolygonOffset);
  AState.SetCull(AValues.Cull);
  AState.SetBlend(AValues.Blend);
  AState.SetDepthTest(AValues.DepthTest);
  AState.SetLineStipple(AValues.LineStipple);
  AState.SetDepthMask(AValues.DepthMask);
}

}  // namespace

void DeleteList(TCompiledList& AList) { DeleteList(AList.Name); }

void CallCompiledList(TCompiledList& AList, TOpenGLRuntimeSettings& AState, const std::function<void()>& ADraw) {
  if (AList.Name == 0) {
    // Taken before the draw touches the cache. A setter that finds its value already cached
    // records nothing, so the list is right only when it starts from these same switches.
    AList.Before = CachedStates(AState);
    AList.Name = glGenLists(1);
    TGLObjectLedger::ListMade(AList.Name);
    glNewList(AList.Name, GL_COMPILE);
    try {
      ADraw();
    } catch (...) {
      // The list has to be closed before it is deleted, or GL would go on recording later calls.
      glEndList();
      DeleteList(AList.Name);
      // GL never saw what the draw set on the cache.
      ForceCachedStates(AState, AList.Before);
      throw;
    }
    glEndList();
    // Must be read before the next step, which overwrites the cache with the starting switches.
    AList.After = CachedStates(AState);
    // The cache holds the recorded switches already; GL still holds those the list starts from.
    ForceCachedStates(AState, AList.Before);
  } else {
    SetCachedStates(AState, AList.Before);
  }
  if (AList.Name > 0) glCallList(AList.Name);
  // If blending was off before and the draw turns it on, the call leaves GL on while the cache
  // still says off; this brings both to on.
  ForceCachedStates(AState, AList.After);
}

void FillBuffer(std::uint32_t& ABuffer, const void* AData, std::size_t ABytes) {
  // Overwrites the name without deleting an earlier buffer, so the caller releases that one first.
  VBOGenBuffers(1, &ABuffer);
  if (AData == nullptr || ABytes == 0) return;
  VBOBindBuffer(gl_constants::kArrayBuffer, ABuffer);
  VBOBufferData(gl_constants::kArrayBuffer, static_cast<std::ptrdiff_t>(ABytes), AData, gl_constants::kStaticDraw);
  VBOBindBuffer(gl_constants::kArrayBuffer, 0);
}

void FillPickColours(std::vector<std::uint8_t>& ABytes, TColor ABase, std::int32_t ACount, std::int32_t ACorners) {
  ABytes.resize(static_cast<std::size_t>(ACount) * static_cast<std::size_t>(ACorners) * 4);
  std::uint8_t* out = ABytes.data();
  for (std::int32_t i = 0; i < ACount; ++i) {
    // The lowest byte is red. With base 0xFF, triangle 1 gets 0x100, written as 0, 1, 0, 255 on
    // each corner. Only the low 24 bits reach the bytes.
    const TColor colour = ABase + static_cast<TColor>(i);
    for (int corner = 0; corner < ACorners; ++corner) {
      *out++ = static_cast<std::uint8_t>(colour & 0xFF);
      *out++ = static_cast<std::uint8_t>((colour >> 8) & 0xFF);
      *out++ = static_cast<std::uint8_t>((colour >> 16) & 0xFF);
      *out++ = 255;
    }
  }
}

std::int32_t CornerCount(const TPlotRecTris& ARecord) { return ARecord.Count() * kCornersPerTriangle; }

void DrawArraysInBatches(const TOpenGLRuntimeSettings& AState, std::uint32_t AMode, std::int32_t ACount,
                         std::int32_t AVerticesPerPrimitive) {
  DrawArraysInBatches(AState, AMode, 0, ACount, AVerticesPerPrimitive);
}

void DrawArraysInBatches(const TOpenGLRuntimeSettings& AState, std::uint32_t AMode, std::int32_t AFirst,
                         std::int32_t ACount, std::int32_t AVerticesPerPrimitive) {
  // Counting whole primitives keeps a cut from falling inside one: 1000 triangles a batch is 3000
  // vertices, so 7500 vertices go out as 3000, 3000 and 1500. This suits separate primitives, not
  // strips, whose neighbours share vertices. The 64-bit type keeps the product and the running
  // position from overflowing.
  const std::int64_t batch = static_cast<std::int64_t>(AState.DrawBatch()) * AVerticesPerPrimitive;
  if (batch <= 0 || ACount <= batch) {
    glDrawArrays(AMode, AFirst, ACount);
    return;
  }
  const std::int64_t end = static_cast<std::int64_t>(AFirst) + ACount;
  for (std::int64_t first = AFirst; first < end; first += batch) {
    glDrawArrays(AMode, static_cast<GLint>(first), static_cast<GLsizei>(std::min<std::int64_t>(batch, end - first)));
    // Drawn before the next is sent: a flush alone lets a software renderer bin batches ahead of its drawing
    // threads, each batch's binned data held, and more of them the busier the machine.
    glFinish();
  }
}
void DrawItemsInBatches(const TOpenGLRuntimeSettings& AState, std::uint32_t AMode, const TItemArrays& AItems,
                        std::int32_t AFirst, std::int32_t ACount, std::vector<std::uint8_t>& ABuffer) {
  const std::int32_t batch = AState.DrawBatch();
  // Without a batch size nothing is drawn, unlike DrawArraysInBatches, which then makes a single
  // call.
  if (ACount <= 0 || batch <= 0) return;
  const std::size_t floatsPerItem = 3 * static_cast<std::size_t>(AItems.VerticesPerItem);
  const std::size_t bytesPerItem = 4 * static_cast<std::size_t>(AItems.VerticesPerItem);
  // Sized for the largest part; a shorter last part uses only the front.
  ABuffer.resize(static_cast<std::size_t>(std::min(batch, ACount)) * bytesPerItem);
  const std::int64_t end = static_cast<std::int64_t>(AFirst) + ACount;
  for (std::int64_t first = AFirst; first < end; first += batch) {
    const auto count = static_cast<std::int32_t>(std::min<std::int64_t>(batch, end - first));
    const auto at = static_cast<std::size_t>(first);
    AItems.FillColours(static_cast<std::int32_t>(first), count, ABuffer.data());
    // The colours of a part start at byte 0, so the other arrays are moved instead of passing a
    // first vertex to glDrawArrays. For triangles, item 5 starts at float 45. These are client
    // addresses, so no array buffer may be bound here.
    glVertexPointer(3, GL_FLOAT, 0, AItems.Vectors + at * floatsPerItem);
    if (AItems.Normals) glNormalPointer(GL_FLOAT, 0, AItems.Normals + at * floatsPerItem);
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, ABuffer.data());
    glDrawArrays(AMode, 0, count * AItems.VerticesPerItem);
    // As DrawArraysInBatches: drawn before the next is sent.
    if (ACount > batch) glFinish();
  }
}

std::size_t FloatBytes(const TPlotRecTris& ARecord) {
  // The cast comes first so that the product is formed in size_t; 2 triangles give 18 floats.
  return static_cast<std::size_t>(ARecord.Count()) * kFloatsPerTriangle * sizeof(float);
}
std::size_t ValueBytes(const TPlotRecTris& ARecord) {
  return static_cast<std::size_t>(ARecord.Count()) * kCornersPerTriangle * sizeof(float);
}
std::size_t ColourBytes(const TPlotRecTris& ARecord) {
  return static_cast<std::size_t>(ARecord.Count()) * kColourBytesPerTriangle;
}

void BeginTwoSided(TOpenGLRuntimeSettings& ASettings, const TPlotRecTris& ARecord) {
  if (!ARecord.IsTwoSided()) return;
  ASettings.SetCull(false);
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
}

void EndTwoSided(TOpenGLRuntimeSettings& ASettings, const TPlotRecTris& ARecord) {
  if (!ARecord.IsTwoSided()) return;
  // Culling is set on, not restored to an earlier value, so the pair belongs in passes that run
  // with culling on.
  ASettings.SetCull(true);
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
}

void SendRecordNormal(const TPlotRecTris& ARecord) {
  const TQvxPointRec& n = ARecord.Normal();
  glNormal3f(static_cast<float>(n.X), static_cast<float>(n.Y), static_cast<float>(n.Z));
}

TEnableBitsScope::TEnableBitsScope(TOpenGLRuntimeSettings& AState) : FState(AState), FBefore(CachedStates(AState)) {
  glPushAttrib(GL_ENABLE_BIT);
}

TEnableBitsScope::~TEnableBitsScope() {
  glPopAttrib();
  // GL holds the switches from before again; where the cache believes what the
  // scope set, its setter brings it back (the GL call repeats what GL holds).
  TCachedStates before = FBefore;
  // The depth mask is not part of GL_ENABLE_BIT. Keeping its present value stops the next step
  // from undoing a change that the pop left in GL.
  before.DepthMask = FState.DepthMask();
  SetCachedStates(FState, before);
}

bool HasBufferObjects() { return GLEntryPoints().HasBuffers(); }

void DrawTriangleRun(std::uint32_t AVertexBuffer, const float* AVectors, std::uint32_t ANormalBuffer,
                     const float* ANormals, std::int32_t AVertices) {
  // Declared before the unbinder and so destroyed after it: the binding goes back to 0 first, then
  // the arrays are switched off.
  const TClientArraysDisabler disabler;
  const TArrayBufferUnbinder unbinder;
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  // A name of 0 leaves the pointer in client memory.
  VBOBindBuffer(gl_constants::kArrayBuffer, AVertexBuffer);
  // GL ties the buffer bound at this moment to the vertex array, so binding another for the
  // normals does not disturb it. With a buffer bound the pointer is an offset, and null means its
  // start.
  glVertexPointer(3, GL_FLOAT, 0, AVertexBuffer != 0 ? nullptr : AVectors);
  VBOBindBuffer(gl_constants::kArrayBuffer, ANormalBuffer);
  glNormalPointer(GL_FLOAT, 0, ANormalBuffer != 0 ? nullptr : ANormals);
  glDrawArrays(GL_TRIANGLES, 0, AVertices);
}

TArrayBufferUnbinder::~TArrayBufferUnbinder() { VBOBindBuffer(gl_constants::kArrayBuffer, 0); }

TClientArraysDisabler::~TClientArraysDisabler() {
  // Disabling an array that was never enabled has no effect, so one guard serves draws with any
  // mix of the four.
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
}

}  // namespace qvx::record_gl
