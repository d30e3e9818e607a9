#include "visualization/rendering/OpenGLRenderer.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "platform/gl/GLContextHost.h"
#include "runtime/Exceptions.h"
#include "runtime/FloatingPointMask.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/OpenGLRenderSettings.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/rendering/FBORenderingHelper.h"
#include "visualization/rendering/GLEntryPoints.h"
#include "visualization/rendering/OpenGLRuntimeSettings.h"

namespace qvx {

namespace opengl_renderer {

// GL_OUT_OF_MEMORY errors swallowed before the next one raises.
constexpr std::int32_t kSwallowedMemoryErrors = 4;
constexpr int kMaxDrainedErrors = 10;

// Deactivates on every way out of a scope that activated.
class TDeactivate {
public:
  explicit TDeactivate(TOpenGLRenderer& ARenderer) : FRenderer(ARenderer) {}
  ~TDeactivate() { FRenderer.DeactivateContext(); }
  TDeactivate(const TDeactivate&) = delete;
  TDeactivate& operator=(const TDeactivate&) = delete;

private:
  TOpenGLRenderer& FRenderer;
};

}  // namespace opengl_renderer

std::atomic<std::int32_t>& ContextActivationCount() {
  static std::atomic<std::int32_t> count{0};
  return count;
}

std::atomic<std::int32_t>& GLMemoryErrorCount() {
  static std::atomic<std::int32_t> count{0};
  return count;
}

void DrainGLErrors() {
  for (int i = 0; i < opengl_renderer::kMaxDrainedErrors && glGetError() != GL_NO_ERROR; ++i) {}
}

void CheckGLErrorCode(std::uint32_t AError, const std::string& ACaller) {
  if (AError == GL_NO_ERROR) return;
  if (AError == GL_OUT_OF_MEMORY && ++GLMemoryErrorCount() <= opengl_renderer::kSwallowedMemoryErrors) {
    DrainGLErrors();
    return;
  }
  const GLubyte* text = gluErrorString(AError);
  throw Exception("GL error " + std::to_string(AError) + ": " +
                  (text != nullptr ? reinterpret_cast<const char*>(text) : std::string("unknown error")) +
                  "; caller=" + ACaller);
}

void CheckGLError(const std::string& ACaller) { CheckGLErrorCode(glGetError(), ACaller); }

TOpenGLRenderer::TOpenGLRenderer(TObject* AOwner, TColorManager* AColorManager,
                                 TVisualizationItems* AVisualizationItems)
    : TRenderer(AOwner, std::make_unique<TOpenGLRenderSettings>(), AColorManager, AVisualizationItems),
      FFBORenderingHelper(std::make_unique<TFBORenderingHelper>()),
      FOpenGLRuntimeSettings(std::make_unique<TOpenGLRuntimeSettings>()) {}

TOpenGLRenderer::~TOpenGLRenderer() {
  NotifyDestroyedOnce();
  // Record renderers delete their GL objects while they are freed: with the output's context current.
  try {
    ActivateContext();
  } catch (...) {
    // Without a context their objects went with it.
  }
  FColorPlotRecRefList.Clear();
  FreeRecordRenderers();
  DeactivateContext();
  try {
    ReleaseContexts();
  } catch (...) {}
}

double TOpenGLRenderer::GetSymbolDrawFactor() {
  const double symbolSize = RenderSettings() != nullptr ? RenderSettings()->SymbolSize() : 0;
  return PlotWorld() != nullptr ? symbolSize * PlotWorld()->MeshDiag() : 0;
}

std::int32_t TOpenGLRenderer::DrawingWidth() const { return PlotWorld() != nullptr ? PlotWorld()->DrawingWidth() : 0; }
std::int32_t TOpenGLRenderer::DrawingHeight() const {
  return PlotWorld() != nullptr ? PlotWorld()->DrawingHeight() : 0;
}

void TOpenGLRenderer::SetOutputObject(TRenderOutput* Value) {
  if (Value == OutputObject()) return;
  ReleaseContexts();
  TRenderer::SetOutputObject(Value);
  if (Value == nullptr) return;
  if (auto* bitmap = dynamic_cast<TRenderBitmap*>(Value)) {
    FOutputPixelFormat = bitmap->PixelFormat();
    FOutputType = DrawingWidth() <= kMaxFBOOutputWidth && GetOpenGLSupport().SupportFBO() ? TOutputType::otFBO
                                                                                          : TOutputType::otBitmap;
  } else if (auto* window = dynamic_cast<TRenderWindow*>(Value)) {
    FHost = &window->Host();
    FOutputType = TOutputType::otWinControl;
  } else if (dynamic_cast<TRenderCanvas*>(Value) != nullptr) {
    FOutputType = TOutputType::otCanvas;
  } else {
    throw Exception("TOpenGLRenderer does not allow drawing on a " + Value->ClassName());
  }
  if (FOutputType == TOutputType::otWinControl || FOutputType == TOutputType::otCanvas)
    FOutputPixelFormat = TPixelFormat::pfCustom;
  CreateContextForOutput();
}

void TOpenGLRenderer::CreateContextForOutput() {
  const TFloatingPointMask masked;
  DrainGLErrors();
  // Pictures and canvases get their context at the first activation; a window has its host's.
  if (FOutputType == TOutputType::otFBO) SetupFBOOutput();
}

void TOpenGLRenderer::SetupFBOOutput() {
  // A trial of the frame buffer at the drawing size; a picture whose frame
  // buffer cannot be made multisampled is drawn single-sampled (otBitmap).
  bool fits = false;
  {
    ActivateContext();
    opengl_renderer::TDeactivate deactivate(*this);
    FFBORenderingHelper->SetDrawingWidth(DrawingWidth());
    FFBORenderingHelper->SetDrawingHeight(DrawingHeight());
    fits = EnsureNormalFramebuffer(RenderSettings() != nullptr ? RenderSettings()->AAMode() : TAAModes::aaNone);
  }
  if (!fits) FOutputType = TOutputType::otBitmap;
}

bool TOpenGLRenderer::EnsureNormalFramebuffer(TAAModes AAMode) {
  TFBORenderingHelper& helper = *FFBORenderingHelper;
  const bool sameSize = helper.DrawingWidth() == DrawingWidth() && helper.DrawingHeight() == DrawingHeight();
  if (helper.FBOFrameBuffer() != 0 && sameSize && FNormalAAMode == AAMode) {
    GLEntryPoints().BindFramebuffer(gl_constants::kFramebuffer, helper.FBOFrameBufferAA() != 0
                                                                    ? helper.FBOFrameBufferAA()
                                                                    : helper.FBOFrameBuffer());
    return true;
  }
  helper.SetDrawingWidth(DrawingWidth());
  helper.SetDrawingHeight(DrawingHeight());
  FNormalAAMode = AAMode;
  return helper.NormalSetup(AAMode);
}

void TOpenGLRenderer::ReleaseContexts() {
  const TFloatingPointMask masked;
  if (FContext || FHost != nullptr) {
    // The frame buffers live in the shared namespace; they go with the output.
    try {
      if (FHost != nullptr || FContext) {
        ActivateContext();
        opengl_renderer::TDeactivate deactivate(*this);
        FFBORenderingHelper->NormalCleanup();
        FFBORenderingHelper->SelectionCleanup();
        DrainGLErrors();
      }
    } catch (...) {
      // A context that cannot be made current any more took its objects along.
    }
  }
  FContext.reset();
  FHost = nullptr;
  FSelectionFailed = false;
  FOutputType = TOutputType::otNone;
  FOutputPixelFormat = TPixelFormat::pfCustom;
}

void TOpenGLRenderer::ActivateContext() {
  if (FOutputType == TOutputType::otNone) return;
  const TFloatingPointMask masked;
  if (FHost == nullptr) {
    FContext = std::make_unique<TEGLContext>();
    FHost = FContext.get();
  }
  FHost->MakeCurrent();
  CheckGLError("Enable Rendering Context");
  ++ContextActivationCount();
  LoadGLEntryPoints(*FHost);
  FOpenGLRuntimeSettings->Reset();
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
  glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
  glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);
  const TAAModes aaMode = RenderSettings() != nullptr ? RenderSettings()->AAMode() : TAAModes::aaNone;
  if ((aaMode == TAAModes::aa2q || aaMode == TAAModes::aa4q) && GetOpenGLSupport().NVMultiSample()) {
    glEnable(gl_constants::kMultisample);
    glHint(gl_constants::kMultisampleFilterHintNV, GL_NICEST);
  }
}

void TOpenGLRenderer::DeactivateContext() {
  if (FHost != nullptr) FHost->Release();
}

void TOpenGLRenderer::Disable() {
  FEnabled = false;
  if (FHost == nullptr) return;
  if (FHost->IsCurrent()) DrainGLErrors();
  DeactivateContext();
}

template <class F>
void TOpenGLRenderer::WithContext(F&& AAction) {
  ActivateContext();
  opengl_renderer::TDeactivate deactivate(*this);
  AAction();
}

void TOpenGLRenderer::ClearLayerRenderers(TPlotRecLayer ALayer) {
  WithContext([&] { TRenderer::ClearLayerRenderers(ALayer); });
}

void TOpenGLRenderer::ClearItemRenderers(TVisualizationItem* AVisualizationItem) {
  WithContext([&] { TRenderer::ClearItemRenderers(AVisualizationItem); });
}

void TOpenGLRenderer::ClearLayerSelection(TPlotRecLayer ALayer) {
  ActivateSelectionContext();
  opengl_renderer::TDeactivate deactivate(*this);
  TRenderer::ClearLayerSelection(ALayer);
}

void TOpenGLRenderer::ClearItemSelection(TVisualizationItem* AVisualizationItem) {
  ActivateSelectionContext();
  opengl_renderer::TDeactivate deactivate(*this);
  TRenderer::ClearItemSelection(AVisualizationItem);
}

bool TOpenGLRenderer::BeginSelectionPass() {
  DeactivateContext();
  if (FOutputType == TOutputType::otNone) return false;
  ActivateContext();
  TFBORenderingHelper& helper = *FFBORenderingHelper;
  const bool resized = helper.DrawingWidth() != DrawingWidth() || helper.DrawingHeight() != DrawingHeight();
  if (helper.FBOSelectionFrameBuffer() == 0 || resized) {
    // The normal frame buffer follows the same size; it is built again at the next frame.
    if (resized) helper.NormalCleanup();
    helper.SetDrawingWidth(DrawingWidth());
    helper.SetDrawingHeight(DrawingHeight());
    FSelectionFailed = !helper.SelectionSetup();
  } else {
    GLEntryPoints().BindFramebuffer(gl_constants::kFramebuffer, helper.FBOSelectionFrameBuffer());
  }
  if (FSelectionFailed) {
    DeactivateContext();
    return false;
  }
  const TFloatingPointMask masked;
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glClearColor(0, 0, 0, 1);
  FOpenGLRuntimeSettings->SetDepthMask(true);
  glClearDepth(1.0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();
  glViewport(0, 0, DrawingWidth(), DrawingHeight());
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  SetupProjection();
  glShadeModel(GL_FLAT);
  glDisable(GL_LIGHTING);
  return true;
}

void TOpenGLRenderer::DrawFrame() {
  TColor background = 0;
  if (ColorManager() != nullptr)
    background = ColorManager()->GetColor(PlotOutputSettings() != nullptr ? PlotOutputSettings()->BackgroundColorIndex()
                                                                          : clPlotBackground);
  glClearColor(static_cast<GLfloat>(background & 0xFF) / 255.0f,
               static_cast<GLfloat>((background >> 8) & 0xFF) / 255.0f,
               static_cast<GLfloat>((background >> 16) & 0xFF) / 255.0f, 1.0f);
  FOpenGLRuntimeSettings->SetDepthMask(true);
  glClearDepth(1.0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  SetupProjection();
  glMatrixMode(GL_MODELVIEW);
  TRenderer::DrawRenderers();
}

void TOpenGLRenderer::DrawRenderers() {
  if (!FEnabled || FOutputType == TOutputType::otNone) return;
  const std::int32_t width = DrawingWidth();
  const std::int32_t height = DrawingHeight();
  if (width < 1 || height < 1) return;  // nothing to draw on
  ActivateContext();
  opengl_renderer::TDeactivate deactivate(*this);
  const TAAModes aaMode = RenderSettings() != nullptr ? RenderSettings()->AAMode() : TAAModes::aaNone;
  const bool offScreen = FOutputType != TOutputType::otWinControl;
  if (offScreen) {
    // otBitmap draws single-sampled; a frame buffer the driver refuses draws nothing.
    const TAAModes mode = FOutputType == TOutputType::otBitmap ? TAAModes::aaNone : aaMode;
    if (!EnsureNormalFramebuffer(mode)) {
      DrainGLErrors();
      throw Exception("A picture of " + std::to_string(width) + " x " + std::to_string(height) +
                      " pixels cannot be drawn off screen; caller=DrawRenderers");
    }
  } else {
    GLEntryPoints().BindFramebuffer(gl_constants::kFramebuffer, FHost->DefaultFramebuffer());
  }
  glViewport(0, 0, width, height);
  DrawFrame();
  CheckGLError("DrawRenderers");
  switch (FOutputType) {
    case TOutputType::otWinControl: FHost->Present(); break;
    case TOutputType::otCanvas: {
      TRenderBitmap picture(width, height, TPixelFormat::pf32bit);
      FFBORenderingHelper->NormalCopytoBitmap(picture);
      static_cast<TRenderCanvas*>(OutputObject())->PaintBitmap(picture);
      break;
    }
    default: FFBORenderingHelper->NormalCopytoBitmap(*static_cast<TRenderBitmap*>(OutputObject())); break;
  }
  CheckGLError("DrawRenderers");
}

}  // namespace qvx
