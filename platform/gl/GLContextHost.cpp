/*
 * Creates off-screen OpenGL contexts through EGL and gives a window-like object a framebuffer to
 * draw into. One display, configuration and root context are made on first use; further contexts
 * share their objects with that root. TEGLWindow combines such a context with a colour and a depth
 * buffer, which it builds or rebuilds when made current after a size change. Drawing therefore
 * goes in the order SetSize, MakeCurrent, draw, then Present or ReadPixels. EGL failures are
 * raised as EQvxGLContextError with the EGL code and the name of the failing step.
 */
#include "platform/gl/GLContextHost.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>

#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/gl/GLConstants.h"
#include "runtime/FloatingPointMask.h"

namespace qvx {

namespace gl_context_host {

using namespace gl_constants;

// The display, the configuration and the context every other context shares
// its objects with. Made once, on first use, and kept for the life of the
// process: the shared namespace must outlive every single context, and
// terminating the display while a renderer still holds names would delete
// them behind its back.
struct TSharedDisplay {
  EGLDisplay Display = EGL_NO_DISPLAY;
  EGLConfig Config = nullptr;
  // Serves as the share partner for later contexts and is not made current here.
  EGLContext Root = EGL_NO_CONTEXT;
  // Whether a context can be current without a surface; if not, each TEGLContext makes a small
  // one.
  bool Surfaceless = false;
};

// Prefers Mesa's surfaceless platform, which needs no window system, and falls back to the default
// display. The query without a display returns null where client extensions are not supported,
// hence the null test before the search.
EGLDisplay SurfacelessDisplay() {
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

// An EGL failure with EGL's own error; EGL_BAD_DISPLAY where no display came at all.
[[noreturn]] void Fail(const std::string& ACaller, EGLint ACode) {
  throw EQvxGLContextError(EGLErrorMessage(ACode == EGL_SUCCESS ? EGL_BAD_DISPLAY : ACode, ACaller));
}

// The root and the later contexts use the same attributes. The compatibility profile keeps the
// fixed-function calls of old OpenGL available.
constexpr EGLint kContextAttributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT,
                                         EGL_NONE};

// The shared display, made on the first call; raises while no driver gives one
// (and tries again on the next call).
const TSharedDisplay& Shared() {
  static std::mutex guard;
  static TSharedDisplay* shared = nullptr;  // deliberately never freed (see above)
  std::lock_guard lock(guard);
  if (shared != nullptr) return *shared;
  // Filled locally and published only after the last step has succeeded, so an exception leaves
  // the pointer null and the next call starts afresh.
  TSharedDisplay made;
  made.Display = SurfacelessDisplay();
  // No display at all (no driver): EGL_BAD_DISPLAY, whatever the dispatcher recorded.
  if (made.Display == EGL_NO_DISPLAY) Fail("eglGetDisplay", EGL_BAD_DISPLAY);
  EGLint major = 0, minor = 0;
  if (!eglInitialize(made.Display, &major, &minor)) Fail("eglInitialize", eglGetError());
  // Without this, eglCreateContext would make an OpenGL ES context, EGL's default.
  if (!eglBindAPI(EGL_OPENGL_API)) Fail("eglBindAPI", eglGetError());
  // Pbuffer support is asked for because TEGLContext may need such a surface. Colour and depth
  // sizes are left open, as TEGLWindow draws into its own buffers.
  const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
  EGLint count = 0;
  if (!eglChooseConfig(made.Display, configAttributes, &made.Config, 1, &count)) Fail("eglChooseConfig", eglGetError());
  // eglChooseConfig also succeeds when nothing matches and then reports a count of 0, with no
  // error to fetch.
  if (count < 1) Fail("eglChooseConfig", EGL_BAD_CONFIG);
  made.Root = eglCreateContext(made.Display, made.Config, EGL_NO_CONTEXT, kContextAttributes);
  if (made.Root == EGL_NO_CONTEXT) Fail("eglCreateContext", eglGetError());
  const char* extensions = eglQueryString(made.Display, EGL_EXTENSIONS);
  made.Surfaceless = extensions != nullptr && std::strstr(extensions, "EGL_KHR_surfaceless_context") != nullptr;
  shared = new TSharedDisplay(made);
  return *shared;
}

}  // namespace gl_context_host

std::string EGLErrorName(std::int32_t ACode) {
  switch (ACode) {
    case EGL_SUCCESS: return "EGL_SUCCESS";
    case EGL_NOT_INITIALIZED: return "EGL_NOT_INITIALIZED";
    case EGL_BAD_ACCESS: return "EGL_BAD_ACCESS";
    case EGL_BAD_ALLOC: return "EGL_BAD_ALLOC";
    case EGL_BAD_ATTRIBUTE: return "EGL_BAD_ATTRIBUTE";
    case EGL_BAD_CONFIG: return "EGL_BAD_CONFIG";
    case EGL_BAD_CONTEXT: return "EGL_BAD_CONTEXT";
    case EGL_BAD_CURRENT_SURFACE: return "EGL_BAD_CURRENT_SURFACE";
    case EGL_BAD_DISPLAY: return "EGL_BAD_DISPLAY";
    case EGL_BAD_MATCH: return "EGL_BAD_MATCH";
    case EGL_BAD_NATIVE_PIXMAP: return "EGL_BAD_NATIVE_PIXMAP";
    case EGL_BAD_NATIVE_WINDOW: return "EGL_BAD_NATIVE_WINDOW";
    case EGL_BAD_PARAMETER: return "EGL_BAD_PARAMETER";
    case EGL_BAD_SURFACE: return "EGL_BAD_SURFACE";
    case EGL_CONTEXT_LOST: return "EGL_CONTEXT_LOST";
    default: return "unknown EGL error";
  }
}

// EGL_BAD_DISPLAY from eglGetDisplay reads "OpenGL error 12296 (0x00003008): EGL_BAD_DISPLAY;
// caller=eglGetDisplay".
std::string EGLErrorMessage(std::int32_t ACode, const std::string& ACaller) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(ACode));
  return "OpenGL error " + std::to_string(ACode) + " (0x" + hex + "): " + EGLErrorName(ACode) + "; caller=" + ACaller;
}

// Raises only when the caller reports a failure and EGL has recorded an error for it. Fetching the
// code also resets it, so it can be read once.
void CheckEGLError(const std::string& ACaller, bool AFailed) {
  if (!AFailed) return;
  const EGLint code = eglGetError();
  if (code != EGL_SUCCESS) throw EQvxGLContextError(EGLErrorMessage(code, ACaller));
}

// --- TKeepCurrentGLContext ---

TKeepCurrentGLContext::TKeepCurrentGLContext()
    : FDisplay(eglGetCurrentDisplay()),
      FDraw(eglGetCurrentSurface(EGL_DRAW)),
      FRead(eglGetCurrentSurface(EGL_READ)),
      FContext(eglGetCurrentContext()) {}

// Puts back the context and surfaces that were current at construction. If there was none,
// whatever is current now is released instead. Results are ignored, since a destructor must not
// throw.
TKeepCurrentGLContext::~TKeepCurrentGLContext() {
  const TFloatingPointMask masked;
  if (FContext != EGL_NO_CONTEXT && FDisplay != EGL_NO_DISPLAY) {
    eglMakeCurrent(static_cast<EGLDisplay>(FDisplay), static_cast<EGLSurface>(FDraw), static_cast<EGLSurface>(FRead),
                   static_cast<EGLContext>(FContext));
    return;
  }
  if (EGLDisplay display = eglGetCurrentDisplay(); display != EGL_NO_DISPLAY)
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

// --- TEGLContext ---

TEGLContext::TEGLContext() {
  using namespace gl_context_host;
  const TFloatingPointMask masked;
  const TSharedDisplay& shared = Shared();
  // Naming the root as share partner lets buffers, textures and shaders made in one context be
  // used in the others.
  EGLContext context = eglCreateContext(shared.Display, shared.Config, shared.Root, kContextAttributes);
  if (context == EGL_NO_CONTEXT) Fail("eglCreateContext", eglGetError());
  FContext = context;
  if (!shared.Surfaceless) {
    // One pixel is enough: the surface exists so that the context can be made current, not to hold
    // a picture.
    const EGLint surfaceAttributes[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(shared.Display, shared.Config, surfaceAttributes);
    if (surface == EGL_NO_SURFACE) {
      // Fetched before the context is destroyed, because the next EGL call replaces the recorded
      // error. The cleanup is done by hand, as the destructor does not run for a constructor that
      // throws.
      const EGLint code = eglGetError();
      eglDestroyContext(shared.Display, context);
      FContext = nullptr;
      Fail("eglCreatePbufferSurface", code);
    }
    FSurface = surface;
  }
}

TEGLContext::~TEGLContext() {
  const TFloatingPointMask masked;
  const auto& shared = gl_context_host::Shared();
  // EGL puts off destroying a context or surface that is still current, so it is released first.
  if (IsCurrent()) eglMakeCurrent(shared.Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (FSurface != nullptr) eglDestroySurface(shared.Display, static_cast<EGLSurface>(FSurface));
  if (FContext != nullptr) eglDestroyContext(shared.Display, static_cast<EGLContext>(FContext));
}

void TEGLContext::MakeCurrent() {
  const TFloatingPointMask masked;
  const auto& shared = gl_context_host::Shared();
  // Having no surface here relies on the surfaceless extension, which the constructor checked.
  EGLSurface surface = FSurface != nullptr ? static_cast<EGLSurface>(FSurface) : EGL_NO_SURFACE;
  const bool made = eglMakeCurrent(shared.Display, surface, surface, static_cast<EGLContext>(FContext)) == EGL_TRUE;
  if (!made) gl_context_host::Fail("Enable Rendering Context", eglGetError());
}

// Does nothing while another context is current, so it cannot take that one away from its user.
void TEGLContext::Release() {
  if (!IsCurrent()) return;
  const TFloatingPointMask masked;
  eglMakeCurrent(gl_context_host::Shared().Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

// EGL keeps the current context per thread, so this answers for the calling thread.
bool TEGLContext::IsCurrent() const { return FContext != nullptr && eglGetCurrentContext() == FContext; }

TGLProc TEGLContext::GetProcAddress(const char* AName) const {
  return reinterpret_cast<TGLProc>(eglGetProcAddress(AName));
}

// --- TEGLWindow ---

struct TEGLWindow::TFramebufferCalls {
  void (*GenFramebuffers)(GLsizei, GLuint*) = nullptr;
  void (*DeleteFramebuffers)(GLsizei, const GLuint*) = nullptr;
  void (*BindFramebuffer)(GLenum, GLuint) = nullptr;
  void (*FramebufferRenderbuffer)(GLenum, GLenum, GLenum, GLuint) = nullptr;
  GLenum (*CheckFramebufferStatus)(GLenum) = nullptr;
  void (*GenRenderbuffers)(GLsizei, GLuint*) = nullptr;
  void (*DeleteRenderbuffers)(GLsizei, const GLuint*) = nullptr;
  void (*BindRenderbuffer)(GLenum, GLuint) = nullptr;
  void (*RenderbufferStorage)(GLenum, GLenum, GLsizei, GLsizei) = nullptr;

  // The pointer type is taken from the member passed in, so the cast matches its declaration.
  template <class F>
  static void Resolve(const IGLContextHost& AHost, F& AEntry, const char* AName) {
    AEntry = reinterpret_cast<F>(AHost.GetProcAddress(AName));
  }
  // An entry the driver does not offer stays null; Complete is asked before the first call through
  // the table.
  explicit TFramebufferCalls(const IGLContextHost& AHost) {
    Resolve(AHost, GenFramebuffers, "glGenFramebuffers");
    Resolve(AHost, DeleteFramebuffers, "glDeleteFramebuffers");
    Resolve(AHost, BindFramebuffer, "glBindFramebuffer");
    Resolve(AHost, FramebufferRenderbuffer, "glFramebufferRenderbuffer");
    Resolve(AHost, CheckFramebufferStatus, "glCheckFramebufferStatus");
    Resolve(AHost, GenRenderbuffers, "glGenRenderbuffers");
    Resolve(AHost, DeleteRenderbuffers, "glDeleteRenderbuffers");
    Resolve(AHost, BindRenderbuffer, "glBindRenderbuffer");
    Resolve(AHost, RenderbufferStorage, "glRenderbufferStorage");
  }
  bool Complete() const {
    return GenFramebuffers && DeleteFramebuffers && BindFramebuffer && FramebufferRenderbuffer &&
           CheckFramebufferStatus && GenRenderbuffers && DeleteRenderbuffers && BindRenderbuffer && RenderbufferStorage;
  }
};

// The table is loaded through FContext, which must therefore be declared before FCalls. The
// framebuffer itself is made at the first MakeCurrent.
TEGLWindow::TEGLWindow(std::int32_t AWidth, std::int32_t AHeight)
    : FCalls(std::make_unique<TFramebufferCalls>(FContext)), FWidth(AWidth), FHeight(AHeight) {}

// Deleting OpenGL objects needs their context to be current. The renderbuffers belong to the
// shared objects, so destroying this context alone would not free them. Afterwards no context is
// current; the one from before is not restored.
TEGLWindow::~TEGLWindow() {
  if (FFramebuffer == 0 && FColorBuffer == 0 && FDepthBuffer == 0) return;
  try {
    FContext.MakeCurrent();
    DeleteFramebuffer();
    FContext.Release();
  } catch (...) {
    // The context went with the driver; its objects went with it.
  }
}

// Only notes the size. The next MakeCurrent, including the one inside ReadPixels, builds new
// buffers if it differs from the built size, and the old picture is lost.
void TEGLWindow::SetSize(std::int32_t AWidth, std::int32_t AHeight) {
  FWidth = AWidth;
  FHeight = AHeight;
}

void TEGLWindow::MakeCurrent() {
  FContext.MakeCurrent();
  // Built at 800 x 600 and set to 1024 x 600, the window gets new buffers here; with an unchanged
  // size the existing ones are kept.
  if (FFramebuffer == 0 || FBuiltWidth != FWidth || FBuiltHeight != FHeight) MakeFramebuffer();
  // Bound again even without a rebuild, since the caller may have bound another framebuffer in
  // this context.
  FCalls->BindFramebuffer(gl_constants::kFramebuffer, FFramebuffer);
}

void TEGLWindow::MakeFramebuffer() {
  using namespace gl_context_host;
  // Needs the context to be current. With no buffers made yet it calls nothing through the table,
  // so it may come before the test for completeness.
  DeleteFramebuffer();
  if (!FCalls->Complete()) throw EQvxGLContextError("The OpenGL driver has no frame buffer objects; caller=TEGLWindow");
  if (FWidth < 1 || FHeight < 1)
    throw EQvxGLContextError("A window of " + std::to_string(FWidth) + " x " + std::to_string(FHeight) +
                             " pixels has no picture; caller=TEGLWindow");
  const TFloatingPointMask masked;
  // Clears errors left by earlier calls, so the test after the setup sees only those of this
  // setup.
  while (glGetError() != GL_NO_ERROR) {}
  FCalls->GenRenderbuffers(1, &FColorBuffer);
  FCalls->BindRenderbuffer(kRenderbuffer, FColorBuffer);
  FCalls->RenderbufferStorage(kRenderbuffer, kRGBA8, FWidth, FHeight);
  FCalls->GenRenderbuffers(1, &FDepthBuffer);
  FCalls->BindRenderbuffer(kRenderbuffer, FDepthBuffer);
  FCalls->RenderbufferStorage(kRenderbuffer, kDepthComponent24, FWidth, FHeight);
  FCalls->BindRenderbuffer(kRenderbuffer, 0);
  FCalls->GenFramebuffers(1, &FFramebuffer);
  FCalls->BindFramebuffer(kFramebuffer, FFramebuffer);
  FCalls->FramebufferRenderbuffer(kFramebuffer, kColorAttachment0, kRenderbuffer, FColorBuffer);
  FCalls->FramebufferRenderbuffer(kFramebuffer, kDepthAttachment, kRenderbuffer, FDepthBuffer);
  const GLenum status = FCalls->CheckFramebufferStatus(kFramebuffer);
  // The error covers refused storage, such as a size beyond the driver's limit; the status covers
  // attachments the driver cannot combine.
  const bool failed = glGetError() != GL_NO_ERROR || status != kFramebufferComplete;
  if (failed) {
    // Resets the names to 0, so the next MakeCurrent tries again from the start.
    DeleteFramebuffer();
    throw EQvxGLContextError("A window of " + std::to_string(FWidth) + " x " + std::to_string(FHeight) +
                             " pixels cannot be drawn into; caller=TEGLWindow");
  }
  FBuiltWidth = FWidth;
  FBuiltHeight = FHeight;
  // A context's first viewport comes from its surface, which is at most one pixel here, so it is
  // set to the real size.
  glViewport(0, 0, FWidth, FHeight);
}

// Names of 0 are skipped and the others are set to 0 afterwards, so repeated calls do no harm. The
// context must be current.
void TEGLWindow::DeleteFramebuffer() {
  using namespace gl_context_host;
  if (FFramebuffer != 0) {
    FCalls->BindFramebuffer(kFramebuffer, 0);
    FCalls->DeleteFramebuffers(1, &FFramebuffer);
  }
  if (FColorBuffer != 0) FCalls->DeleteRenderbuffers(1, &FColorBuffer);
  if (FDepthBuffer != 0) FCalls->DeleteRenderbuffers(1, &FDepthBuffer);
  FFramebuffer = FColorBuffer = FDepthBuffer = 0;
  FBuiltWidth = FBuiltHeight = 0;
}

void TEGLWindow::Present() {
  const TFloatingPointMask masked;
  // There is no surface to swap: the picture stays in the framebuffer, and this waits until
  // drawing is complete. Without the test it would wait on another owner's context.
  if (IsCurrent()) glFinish();
}

// Returns RGBA bytes, top row first and without padding, and leaves this context current.
// MakeCurrent raises for a width or height below 1, so the sizes computed below are positive.
std::vector<std::uint8_t> TEGLWindow::ReadPixels() {
  MakeCurrent();
  const TFloatingPointMask masked;
  const std::size_t rowBytes = static_cast<std::size_t>(FWidth) * 4;
  std::vector<std::uint8_t> bottomUp(rowBytes * static_cast<std::size_t>(FHeight));
  // Rows must follow one another without gaps. An alignment of 8 left by other code would pad a
  // 3-pixel row from 12 to 16 bytes and write past the buffer.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, FWidth, FHeight, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  std::vector<std::uint8_t> topDown(bottomUp.size());
  // OpenGL delivers the bottom row first. With a height of 3, rows 0, 1 and 2 are copied from rows
  // 2, 1 and 0.
  for (std::int32_t row = 0; row < FHeight; ++row)
    std::memcpy(topDown.data() + static_cast<std::size_t>(row) * rowBytes,
                bottomUp.data() + static_cast<std::size_t>(FHeight - 1 - row) * rowBytes, rowBytes);
  return topDown;
}

}  // namespace qvx
