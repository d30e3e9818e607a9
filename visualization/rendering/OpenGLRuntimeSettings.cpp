#include "visualization/rendering/OpenGLRuntimeSettings.h"

#include <GL/gl.h>

#include "visualization/rendering/GLEntryPoints.h"
#include "visualization/rendering/RenderStatistics.h"

namespace qvx {

namespace opengl_runtime_settings {

constexpr GLfloat kAlphaReference = 0.0625f;
constexpr std::int32_t kResetPolygonOffset = 2;

void Switch(GLenum ACapability, bool AOn) {
  if (AOn) glEnable(ACapability);
  else glDisable(ACapability);
}

}  // namespace opengl_runtime_settings

TOpenGLRuntimeSettings::TOpenGLRuntimeSettings() {
  FPolygonOffset = glIsEnabled(GL_POLYGON_OFFSET_FILL) == GL_TRUE;
  FCull = glIsEnabled(GL_CULL_FACE) == GL_TRUE;
  FBlend = glIsEnabled(GL_BLEND) == GL_TRUE;
  FDepthTest = glIsEnabled(GL_DEPTH_TEST) == GL_TRUE;
  FAlphaTest = glIsEnabled(GL_ALPHA_TEST) == GL_TRUE;
  FLineStipple = glIsEnabled(GL_LINE_STIPPLE) == GL_TRUE;
  GLboolean mask = GL_FALSE;
  glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
  FDepthMask = mask == GL_TRUE;
}

void TOpenGLRuntimeSettings::SetBlend(bool Value) {
  if (Value == FBlend || !FEnabled) return;
  opengl_runtime_settings::Switch(GL_BLEND, Value);
  if (Value) glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  FBlend = Value;
}

void TOpenGLRuntimeSettings::SetCull(bool Value) {
  if (Value == FCull || !FEnabled) return;
  opengl_runtime_settings::Switch(GL_CULL_FACE, Value);
  if (Value) glCullFace(GL_BACK);
  FCull = Value;
}

void TOpenGLRuntimeSettings::SetDepthTest(bool Value) {
  if (Value == FDepthTest || !FEnabled || FIs2D) return;
  opengl_runtime_settings::Switch(GL_DEPTH_TEST, Value);
  FDepthTest = Value;
}

void TOpenGLRuntimeSettings::SetDepthMask(bool Value) {
  if (Value == FDepthMask || !FEnabled || FIs2D) return;
  glDepthMask(Value ? GL_TRUE : GL_FALSE);
  FDepthMask = Value;
}

void TOpenGLRuntimeSettings::SetLineStipple(bool Value) {
  if (Value == FLineStipple || !FEnabled) return;
  opengl_runtime_settings::Switch(GL_LINE_STIPPLE, Value);
  FLineStipple = Value;
}

void TOpenGLRuntimeSettings::SetAlphaTest(bool Value) {
  if (Value == FAlphaTest) return;
  if (FEnabled) {
    opengl_runtime_settings::Switch(GL_ALPHA_TEST, Value);
    if (Value) glAlphaFunc(GL_GEQUAL, opengl_runtime_settings::kAlphaReference);
  }
  FAlphaTest = Value;
}

void TOpenGLRuntimeSettings::SetPolygonOffset(bool Value) {
  if (Value == FPolygonOffset || !FEnabled || FIs2D) return;
  opengl_runtime_settings::Switch(GL_POLYGON_OFFSET_FILL, Value);
  if (Value) {
    const auto offset = static_cast<GLfloat>(FPolygonOffsetValue);
    glPolygonOffset(offset, offset);
  }
  FPolygonOffset = Value;
}

void TOpenGLRuntimeSettings::SetPolygonOffsetValue(std::int32_t Value) {
  if (!FPolygonOffset || !FEnabled || FIs2D || Value == FPolygonOffsetValue) return;
  FPolygonOffsetValue = Value;
  glEnable(GL_POLYGON_OFFSET_FILL);
  const auto offset = static_cast<GLfloat>(Value);
  glPolygonOffset(offset, offset);
}

void TOpenGLRuntimeSettings::Reset() {
  SetPolygonOffset(false);
  SetCull(false);
  SetBlend(true);
  SetDepthTest(false);
  SetAlphaTest(false);
  SetLineStipple(true);
  SetDepthMask(false);
  SetPolygonOffset(true);
  SetCull(true);
  SetBlend(false);
  SetDepthTest(true);
  SetAlphaTest(true);
  SetLineStipple(false);
  SetDepthMask(true);
  SetPolygonOffsetValue(opengl_runtime_settings::kResetPolygonOffset);
  // 2D drawing keeps depth test, depth writes and polygon offset off, on GL and in the mirror.
  if (FIs2D && FEnabled) {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    FDepthTest = false;
    FDepthMask = false;
    FPolygonOffset = false;
  }
}

void VBOBindBuffer(std::uint32_t Target, std::uint32_t Buffer) {
  if (const auto bind = GLEntryPoints().BindBuffer) bind(Target, Buffer);
}

void VBODeleteBuffers(std::int32_t Count, const std::uint32_t* Names) {
  if (const auto remove = GLEntryPoints().DeleteBuffers) remove(Count, Names);
  TGLObjectLedger::BuffersDeleted(Count, Names);
}

void VBOGenBuffers(std::int32_t Count, std::uint32_t* Names) {
  if (const auto generate = GLEntryPoints().GenBuffers) {
    generate(Count, Names);
    TGLObjectLedger::BuffersMade(Count, Names);
  }
}

void VBOBufferData(std::uint32_t Target, std::ptrdiff_t Size, const void* Data, std::uint32_t Usage) {
  if (const auto store = GLEntryPoints().BufferData) store(Target, Size, Data, Usage);
}

}  // namespace qvx
