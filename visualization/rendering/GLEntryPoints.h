// The OpenGL entry points above version 1.1 that the drawing code calls,
// looked up once per process when the first rendering context is activated:
// the core function where the driver has it, else its ARB or EXT form.
// Callers test an entry for null where the driver may lack it.
#pragma once

#include <GL/gl.h>

#include <cstddef>

#include "platform/gl/GLConstants.h"

namespace qvx {

class IGLContextHost;

struct TGLEntryPoints {
  // Buffer objects (1.5, else ARB_vertex_buffer_object).
  void (*BindBuffer)(GLenum, GLuint) = nullptr;
  void (*DeleteBuffers)(GLsizei, const GLuint*) = nullptr;
  void (*GenBuffers)(GLsizei, GLuint*) = nullptr;
  void (*BufferData)(GLenum, std::ptrdiff_t, const void*, GLenum) = nullptr;
  // Frame buffer objects (3.0 or ARB_framebuffer_object, else the EXT extensions).
  void (*GenFramebuffers)(GLsizei, GLuint*) = nullptr;
  void (*DeleteFramebuffers)(GLsizei, const GLuint*) = nullptr;
  void (*BindFramebuffer)(GLenum, GLuint) = nullptr;
  void (*FramebufferRenderbuffer)(GLenum, GLenum, GLenum, GLuint) = nullptr;
  GLenum (*CheckFramebufferStatus)(GLenum) = nullptr;
  void (*GenRenderbuffers)(GLsizei, GLuint*) = nullptr;
  void (*DeleteRenderbuffers)(GLsizei, const GLuint*) = nullptr;
  void (*BindRenderbuffer)(GLenum, GLuint) = nullptr;
  GLboolean (*IsRenderbuffer)(GLuint) = nullptr;
  GLboolean (*IsFramebuffer)(GLuint) = nullptr;
  void (*RenderbufferStorage)(GLenum, GLenum, GLsizei, GLsizei) = nullptr;
  void (*RenderbufferStorageMultisample)(GLenum, GLsizei, GLenum, GLsizei, GLsizei) = nullptr;
  void (*BlitFramebuffer)(GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield, GLenum) = nullptr;
  // NV_framebuffer_multisample_coverage only.
  void (*RenderbufferStorageMultisampleCoverageNV)(GLenum, GLsizei, GLsizei, GLenum, GLsizei, GLsizei) = nullptr;

  // Shader objects and programs (2.0).
  GLuint (*CreateShader)(GLenum) = nullptr;
  void (*ShaderSource)(GLuint, GLsizei, const char* const*, const GLint*) = nullptr;
  void (*CompileShader)(GLuint) = nullptr;
  void (*GetShaderiv)(GLuint, GLenum, GLint*) = nullptr;
  void (*GetShaderInfoLog)(GLuint, GLsizei, GLsizei*, char*) = nullptr;
  void (*DeleteShader)(GLuint) = nullptr;
  GLuint (*CreateProgram)() = nullptr;
  void (*AttachShader)(GLuint, GLuint) = nullptr;
  void (*LinkProgram)(GLuint) = nullptr;
  void (*GetProgramiv)(GLuint, GLenum, GLint*) = nullptr;
  void (*GetProgramInfoLog)(GLuint, GLsizei, GLsizei*, char*) = nullptr;
  void (*DeleteProgram)(GLuint) = nullptr;
  void (*UseProgram)(GLuint) = nullptr;
  // Uniforms of programs (2.0); a location below 0 names no uniform.
  GLint (*GetUniformLocation)(GLuint, const char*) = nullptr;
  void (*Uniform1f)(GLint, GLfloat) = nullptr;
  void (*Uniform3f)(GLint, GLfloat, GLfloat, GLfloat) = nullptr;
  void (*Uniform4f)(GLint, GLfloat, GLfloat, GLfloat, GLfloat) = nullptr;
  void (*Uniform4fv)(GLint, GLsizei, const GLfloat*) = nullptr;
  void (*UniformMatrix4fv)(GLint, GLsizei, GLboolean, const GLfloat*) = nullptr;
  // Generic vertex attributes (2.0) and instanced drawing (3.3, else ARB_instanced_arrays
  // and ARB_draw_instanced).
  void (*EnableVertexAttribArray)(GLuint) = nullptr;
  void (*DisableVertexAttribArray)(GLuint) = nullptr;
  void (*VertexAttribPointer)(GLuint, GLint, GLenum, GLboolean, GLsizei, const void*) = nullptr;
  void (*VertexAttribDivisor)(GLuint, GLuint) = nullptr;
  void (*DrawArraysInstanced)(GLenum, GLint, GLsizei, GLsizei) = nullptr;
  void (*DrawElementsInstanced)(GLenum, GLsizei, GLenum, const void*, GLsizei) = nullptr;

  // All frame-buffer entries are there (multisampling and blits aside).
  bool HasFramebuffers() const;
  bool HasShaders() const;
  bool HasBuffers() const { return BindBuffer && DeleteBuffers && GenBuffers && BufferData; }
  // Programs with the uniforms and generic attributes of instanced drawing.
  bool HasInstancing() const;
};

// The table; empty until LoadGLEntryPoints ran.
const TGLEntryPoints& GLEntryPoints();
// Fills the table from the host's driver the first time; later calls do nothing.
void LoadGLEntryPoints(const IGLContextHost& AHost);

}  // namespace qvx
