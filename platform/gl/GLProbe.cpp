#include "platform/gl/GLProbe.h"

#include "platform/gl/GLContextHost.h"
#include "runtime/FloatingPointMask.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>

#include <memory>
#include <string>
#include <string_view>

namespace qvx {

namespace gl_probe {

// Constants of later OpenGL versions that the 1.x header lacks.
constexpr GLenum kNumExtensions = 0x821D;
constexpr GLenum kMaxSamples = 0x8D57;
constexpr GLenum kMaxElementsVertices = 0x80E8;
constexpr GLenum kMaxElementsIndices = 0x80E9;

using TGetStringi = const GLubyte* (*)(GLenum, GLuint);

std::string Text(GLenum AName) {
  const GLubyte* text = glGetString(AName);
  return text == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(text));
}

// "4.5 (Compatibility Profile) Mesa 22.3.6" gives 4 and 5; OpenGL ES texts are not expected here.
}  // namespace gl_probe

void ParseGLVersion(std::string_view AText, std::int32_t& AMajor, std::int32_t& AMinor) {
  AMajor = AMinor = 0;
  std::size_t i = 0;
  while (i < AText.size() && AText[i] >= '0' && AText[i] <= '9') AMajor = AMajor * 10 + (AText[i++] - '0');
  if (i >= AText.size() || AText[i] != '.') return;
  ++i;
  while (i < AText.size() && AText[i] >= '0' && AText[i] <= '9') AMinor = AMinor * 10 + (AText[i++] - '0');
}

namespace gl_probe {

void ReadExtensions(TGLDriverFacts& AFacts) {
  const auto getStringi = reinterpret_cast<TGetStringi>(eglGetProcAddress("glGetStringi"));
  if (AFacts.VersionAtLeast(3, 0) && getStringi != nullptr) {
    GLint count = 0;
    glGetIntegerv(kNumExtensions, &count);
    for (GLint i = 0; i < count; ++i)
      if (const GLubyte* name = getStringi(GL_EXTENSIONS, static_cast<GLuint>(i)))
        AFacts.Extensions.insert(reinterpret_cast<const char*>(name));
    return;
  }
  const std::string all = Text(GL_EXTENSIONS);
  std::size_t start = 0;
  while (start < all.size()) {
    const std::size_t end = all.find(' ', start);
    const std::size_t stop = end == std::string::npos ? all.size() : end;
    if (stop > start) AFacts.Extensions.insert(all.substr(start, stop - start));
    start = stop + 1;
  }
}

bool HasEntry(const char* AName) { return eglGetProcAddress(AName) != nullptr; }

GLint Integer(GLenum AName) {
  GLint value = 0;
  glGetIntegerv(AName, &value);
  // A limit the driver does not know leaves an error and counts as 0.
  return glGetError() == GL_NO_ERROR ? value : 0;
}

}  // namespace gl_probe

TGLDriverFacts ProbeGLDriver() {
  using namespace gl_probe;
  TGLDriverFacts facts;
  const TFloatingPointMask masked;
  // A context of its own in the shared display (whose life is the process's),
  // and whatever was current before is current again afterwards.
  const TKeepCurrentGLContext keep;
  std::unique_ptr<TEGLContext> context;
  try {
    context = std::make_unique<TEGLContext>();
    context->MakeCurrent();
  } catch (const EQvxGLContextError& error) {
    facts.Error = error.Message();
    return facts;
  }
  facts.ContextCreated = true;
  while (glGetError() != GL_NO_ERROR) {}
  facts.Vendor = Text(GL_VENDOR);
  facts.Renderer = Text(GL_RENDERER);
  facts.VersionText = Text(GL_VERSION);
  ParseGLVersion(facts.VersionText, facts.MajorVersion, facts.MinorVersion);
  ReadExtensions(facts);
  // A dispatching library offers every name: an entry point counts where the
  // version or the extension promises it too.
  facts.HasGenBuffers = facts.VersionAtLeast(1, 5) && HasEntry("glGenBuffers");
  facts.HasGenBuffersARB = facts.HasExtension("GL_ARB_vertex_buffer_object") && HasEntry("glGenBuffersARB");
  facts.HasCreateShader = facts.VersionAtLeast(2, 0) && HasEntry("glCreateShader");
  facts.HasCreateShaderObjectARB = facts.HasExtension("GL_ARB_shader_objects") && HasEntry("glCreateShaderObjectARB");
  if (facts.VersionAtLeast(3, 0) || facts.HasExtension("GL_ARB_framebuffer_object") ||
      facts.HasExtension("GL_EXT_framebuffer_multisample"))
    facts.MaxSamples = Integer(kMaxSamples);
  facts.MaxElementsVertices = Integer(kMaxElementsVertices);
  facts.MaxElementsIndices = Integer(kMaxElementsIndices);
  return facts;
}

std::string ReadCurrentGLVersionText() { return gl_probe::Text(GL_VERSION); }

bool ReadCurrentGLVersion(std::int32_t& AMajor, std::int32_t& AMinor) {
  AMajor = AMinor = 0;
  const std::string text = gl_probe::Text(GL_VERSION);
  if (text.empty()) return false;
  ParseGLVersion(text, AMajor, AMinor);
  return AMajor > 0;
}

}  // namespace qvx
