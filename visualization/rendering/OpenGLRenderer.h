// The OpenGL renderer: what it draws on and how it gets a current rendering
// context there.
//
// Output objects (set with SetOutputObject) and how they are drawn:
// - a picture (TRenderBitmap): otFBO while the plot world is at most 2000
//   pixels wide (multisampled as the render settings ask), else otBitmap
//   (single-sampled); both draw into frame buffer objects of a context of the
//   renderer's own and copy the result into the picture upright;
// - a window (TRenderWindow): otWinControl, drawn into the host's default
//   frame buffer with the host's context;
// - a canvas (TRenderCanvas): otCanvas, drawn off screen and painted onto it.
// Picking draws into a single-sample selection frame buffer in the output's
// context. Contexts are made current for one operation and released at its
// end, so that several renderers share the thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/Enum.h"
#include "visualization/core/RenderOutput.h"
#include "visualization/core/VisualizationItems.h"
#include "visualization/rendering/Renderer.h"

namespace qvx {

class IGLContextHost;
class TEGLContext;
class TFBORenderingHelper;
class TOpenGLRuntimeSettings;

// The renderer's kinds of output (not the report items' output types).
#define QVX_OUTPUT_TYPE(X) X(otNone) X(otBitmap) X(otWinControl) X(otCanvas) X(otPixelBuffer) X(otFBO) X(otFBOWindowed)
QVX_ENUM(TOutputType, std::uint8_t, QVX_OUTPUT_TYPE)
#undef QVX_OUTPUT_TYPE

// Context activations in this process; the first loads the GL entry points.
std::atomic<std::int32_t>& ContextActivationCount();
// GL_OUT_OF_MEMORY errors the renderers have seen; never reset by them.
std::atomic<std::int32_t>& GLMemoryErrorCount();

// Raises Exception "GL error <n>: <text>; caller=<ACaller>" for a pending GL
// error; the first four GL_OUT_OF_MEMORY errors are counted and drained instead.
void CheckGLError(const std::string& ACaller);
// The same for an error already read.
void CheckGLErrorCode(std::uint32_t AError, const std::string& ACaller);
// Reads and drops up to ten pending GL errors.
void DrainGLErrors();

class TOpenGLRenderer : public TRenderer {
public:
  // The widest picture drawn multisampled through a frame buffer object.
  static constexpr std::int32_t kMaxFBOOutputWidth = 2000;

  // Makes render settings of its own, which the view data later replaces by the project's.
  TOpenGLRenderer(TObject* AOwner, TColorManager* AColorManager, TVisualizationItems* AVisualizationItems);
  ~TOpenGLRenderer() override;
  std::string ClassName() const override { return "TOpenGLRenderer"; }

  // Releases the contexts of the current output, then takes the new one; nil
  // leaves no output. An output (and a window's host) is referred to, not
  // owned: it is unset before it goes. Raises "TOpenGLRenderer does not allow drawing on a "
  // and the class name for any other kind of object.
  void SetOutputObject(TRenderOutput* Value) override;
  void Enable() override { FEnabled = true; }
  // Stops drawing and picking; with a context, drains its errors and releases it.
  void Disable() override;
  double GetSymbolDrawFactor() override;

  // Makes the output's context current (creating it when needed); nothing without an output.
  void ActivateContext();
  // The selection pass's target: the selection frame buffer in the output's
  // context, bound and cleared; false (and no context current) when it cannot be made.
  bool BeginSelectionPass();
  void DeactivateContext();

  TOutputType OutputType() const { return FOutputType; }
  TPixelFormat OutputPixelFormat() const { return FOutputPixelFormat; }
  bool Enabled() const { return FEnabled; }
  TColorPlotRecRefList& ColorPlotRecRefList() { return FColorPlotRecRefList; }
  TOpenGLRuntimeSettings& OpenGLRuntimeSettings() { return *FOpenGLRuntimeSettings; }
  TFBORenderingHelper& FBORenderingHelper() { return *FFBORenderingHelper; }
  // The host of the current output's context; null before the first activation.
  IGLContextHost* ContextHost() const { return FHost; }

protected:
  // One frame onto the output: context, target frame buffer, DrawFrame, then
  // the picture handed to the output.
  void DrawRenderers() override;
  // The picture itself, with the target bound and the viewport set: cleared
  // to the background colour, then the record renderers.
  virtual void DrawFrame();
  // Projection and camera of the frame and of the selection pass.
  virtual void SetupProjection() {}
  void PickPlotRecs(std::int32_t X, std::int32_t Y, std::int32_t PickSize, TPlotRecList& AList) override {}
  void ClearLayerSelection(TPlotRecLayer ALayer) override;
  void ClearItemSelection(TVisualizationItem* AVisualizationItem) override;
  void ClearLayerRenderers(TPlotRecLayer ALayer) override;
  void ClearItemRenderers(TVisualizationItem* AVisualizationItem) override;

  std::int32_t DrawingWidth() const;
  std::int32_t DrawingHeight() const;

private:
  void ActivateSelectionContext() { ActivateContext(); }
  void CreateContextForOutput();
  void SetupFBOOutput();
  // Builds the normal frame buffer unless the one built last fits.
  bool EnsureNormalFramebuffer(TAAModes AAMode);
  void ReleaseContexts();
  // Runs AAction with the output's context current, and releases it after.
  template <class F>
  void WithContext(F&& AAction);

  TOutputType FOutputType = TOutputType::otNone;
  TPixelFormat FOutputPixelFormat = TPixelFormat::pfCustom;
  TColorPlotRecRefList FColorPlotRecRefList;
  bool FEnabled = true;
  std::unique_ptr<TFBORenderingHelper> FFBORenderingHelper;
  std::unique_ptr<TOpenGLRuntimeSettings> FOpenGLRuntimeSettings;
  // The renderer's own context (pictures and canvases); a window brings its own.
  std::unique_ptr<TEGLContext> FContext;
  IGLContextHost* FHost = nullptr;
  // What the normal frame buffer was last built for.
  TAAModes FNormalAAMode = TAAModes::aaNone;
  bool FSelectionFailed = false;
};

}  // namespace qvx
