#include "platform/gl/GLProbe.h"

#include "runtime/FloatingPointMask.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>

#include <cstdio>
#include <cstring>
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

// The EGL display, context and (where surfaceless contexts are missing) the
// small pbuffer of one probe, released in reverse order.
class TProbeContext {
public:
  ~TProbeContext() {
    if (FDisplay == EGL_NO_DISPLAY) return;
    eglMakeCurrent(FDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (FSurface != EGL_NO_SURFACE) eglDestroySurface(FDisplay, FSurface);
    if (FContext != EGL_NO_CONTEXT) eglDestroyContext(FDisplay, FContext);
    if (FInitialized) eglTerminate(FDisplay);
    eglReleaseThread();
  }

  // Makes a compatibility context current; an empty text on success, else why not.
  std::string Create() {
    FDisplay = SurfacelessDisplay();
    if (FDisplay == EGL_NO_DISPLAY) return "no EGL display";
    EGLint major = 0, minor = 0;
    if (!eglInitialize(FDisplay, &major, &minor)) return EglError("eglInitialize");
    FInitialized = true;
    if (!eglBindAPI(EGL_OPENGL_API)) return EglError("eglBindAPI(EGL_OPENGL_API)");
    EGLConfig config = nullptr;
    EGLint count = 0;
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
    if (!eglChooseConfig(FDisplay, configAttributes, &config, 1, &count)) return EglError("eglChooseConfig");
    if (count < 1) return "no EGL configuration for OpenGL";
    const EGLint contextAttributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                        EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
    FContext = eglCreateContext(FDisplay, config, EGL_NO_CONTEXT, contextAttributes);
    if (FContext == EGL_NO_CONTEXT) return EglError("eglCreateContext");
    if (eglMakeCurrent(FDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, FContext)) return {};
    // Without surfaceless contexts: a pixel of pbuffer to be current on.
    const EGLint surfaceAttributes[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
    FSurface = eglCreatePbufferSurface(FDisplay, config, surfaceAttributes);
    if (FSurface == EGL_NO_SURFACE) return EglError("eglCreatePbufferSurface");
    if (!eglMakeCurrent(FDisplay, FSurface, FSurface, FContext)) return EglError("eglMakeCurrent");
    return {};
  }

private:
  static std::string EglError(const char* AStep) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(eglGetError()));
    return std::string(AStep) + " failed (EGL error " + code + ")";
  }

  // Mesa's surfaceless platform when the client offers it, else the default display.
  static EGLDisplay SurfacelessDisplay() {
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (clientExtensions != nullptr && std::strstr(clientExtensions, "EGL_MESA_platform_surfaceless") != nullptr) {
      const auto getPlatformDisplay =
          reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
      if (getPlatformDisplay != nullptr) {
        EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display != EGL_NO_DISPLAY) return display;
      }
    }
    return eglGetDisplay(EGL_DEFAULT_DISPLAY);
  }

  EGLDisplay FDisplay = EGL_NO_DISPLAY;
  EGLContext FContext = EGL_NO_CONTEXT;
  EGLSurface FSurface = EGL_NO_SURFACE;
  bool FInitialized = false;
};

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
  TProbeContext context;
  facts.Error = context.Create();
  if (!facts.Error.empty()) return facts;
  facts.ContextCreated = true;
  while (glGetError() != GL_NO_ERROR) {
  }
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

bool ReadCurrentGLVersion(std::int32_t& AMajor, std::int32_t& AMinor) {
  AMajor = AMinor = 0;
  const std::string text = gl_probe::Text(GL_VERSION);
  if (text.empty()) return false;
  ParseGLVersion(text, AMajor, AMinor);
  return AMajor > 0;
}

}  // namespace qvx
