// Rendering contexts for the drawing code, without any window system.
//
// A context host is what the renderer draws through: it makes its context
// current on the calling thread and releases it again, names the frame buffer
// that "the default one" means (0 for a plain context, the FBO of a window
// whose picture is composited, as a widget's is), shows what was drawn, and
// looks up driver entry points. Here the hosts are EGL compatibility contexts
// on Mesa's surfaceless platform; every context made here shares one object
// namespace with all others, so the names of buffers, lists and textures stay
// valid when a renderer replaces its context by a new one.
//
//   TEGLWindow window(640, 480);           // a context and its 640 x 480 picture
//   window.MakeCurrent();                   // raises EQvxGLContextError when it cannot
//   glBindFramebuffer(GL_FRAMEBUFFER, window.DefaultFramebuffer());
//   ...draw...
//   window.Present();
//   std::vector<std::uint8_t> rgba = window.ReadPixels();   // top row first
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Exceptions.h"

namespace qvx {

// A context that could not be made or made current; the message follows
// "OpenGL error <code> (0x<code>): <EGL name>; caller=<operation>".
QVX_DECLARE_EXCEPTION(EQvxGLContextError, Exception);

using TGLProc = void (*)();

class IGLContextHost {
public:
  virtual ~IGLContextHost() = default;
  // Makes the context current on this thread.
  virtual void MakeCurrent() = 0;
  // Makes no context current on this thread (nothing when another one is current).
  virtual void Release() = 0;
  virtual bool IsCurrent() const = 0;
  // The frame buffer drawing goes to when "the default frame buffer" is meant.
  virtual std::uint32_t DefaultFramebuffer() const = 0;
  // Pixels of the default frame buffer (0 for a host without one).
  virtual std::int32_t Width() const = 0;
  virtual std::int32_t Height() const = 0;
  // Shows the finished picture of the default frame buffer.
  virtual void Present() = 0;
  // An entry point of the driver by name; null when the driver has none.
  virtual TGLProc GetProcAddress(const char* AName) const = 0;
};

// Raises EQvxGLContextError for the last EGL error when AFailed and EGL has
// recorded one; a failure without a recorded error passes silently.
void CheckEGLError(const std::string& ACaller, bool AFailed);
// "EGL_BAD_DISPLAY" for 0x3008 and so on; "unknown EGL error" for others.
std::string EGLErrorName(std::int32_t ACode);
// The text CheckEGLError raises for an error code.
std::string EGLErrorMessage(std::int32_t ACode, const std::string& ACaller);

// Notes the context current on this thread (if any) and makes it current
// again when it goes, whatever was made current in between.
class TKeepCurrentGLContext {
public:
  TKeepCurrentGLContext();
  ~TKeepCurrentGLContext();
  TKeepCurrentGLContext(const TKeepCurrentGLContext&) = delete;
  TKeepCurrentGLContext& operator=(const TKeepCurrentGLContext&) = delete;

private:
  void* FDisplay = nullptr;
  void* FDraw = nullptr;
  void* FRead = nullptr;
  void* FContext = nullptr;
};

// A compatibility-profile context in the shared namespace, with no picture of
// its own: drawing goes into frame buffer objects. Made by the constructor,
// which raises EQvxGLContextError when the driver gives none.
class TEGLContext : public IGLContextHost {
public:
  TEGLContext();
  ~TEGLContext() override;
  TEGLContext(const TEGLContext&) = delete;
  TEGLContext& operator=(const TEGLContext&) = delete;

  void MakeCurrent() override;
  void Release() override;
  bool IsCurrent() const override;
  std::uint32_t DefaultFramebuffer() const override { return 0; }
  std::int32_t Width() const override { return 0; }
  std::int32_t Height() const override { return 0; }
  void Present() override {}
  TGLProc GetProcAddress(const char* AName) const override;

private:
  void* FContext = nullptr;
  void* FSurface = nullptr;  // a pixel of pbuffer where the driver lacks surfaceless contexts
};

// A window without a window system: a context whose default frame buffer is a
// frame buffer object of the window's size (RGBA, 24-bit depth), as a GUI
// widget's is. The object is made at the first MakeCurrent after a change of
// size, and deleted with the window.
class TEGLWindow : public IGLContextHost {
public:
  TEGLWindow(std::int32_t AWidth, std::int32_t AHeight);
  ~TEGLWindow() override;
  TEGLWindow(const TEGLWindow&) = delete;
  TEGLWindow& operator=(const TEGLWindow&) = delete;

  // Raises EQvxGLContextError when the frame buffer cannot be made at the size.
  void MakeCurrent() override;
  void Release() override { FContext.Release(); }
  bool IsCurrent() const override { return FContext.IsCurrent(); }
  std::uint32_t DefaultFramebuffer() const override { return FFramebuffer; }
  std::int32_t Width() const override { return FWidth; }
  std::int32_t Height() const override { return FHeight; }
  // Waits until the picture is complete.
  void Present() override;
  TGLProc GetProcAddress(const char* AName) const override { return FContext.GetProcAddress(AName); }

  // A new size; the frame buffer follows at the next MakeCurrent.
  void SetSize(std::int32_t AWidth, std::int32_t AHeight);
  // The picture as RGBA bytes, the top row first (makes the context current).
  std::vector<std::uint8_t> ReadPixels();

private:
  struct TFramebufferCalls;
  void MakeFramebuffer();
  void DeleteFramebuffer();

  TEGLContext FContext;
  std::unique_ptr<TFramebufferCalls> FCalls;
  std::int32_t FWidth = 0;
  std::int32_t FHeight = 0;
  std::int32_t FBuiltWidth = 0;
  std::int32_t FBuiltHeight = 0;
  std::uint32_t FFramebuffer = 0;
  std::uint32_t FColorBuffer = 0;
  std::uint32_t FDepthBuffer = 0;
};

}  // namespace qvx
