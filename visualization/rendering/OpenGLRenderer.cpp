/*
 * Draws a plot scene with OpenGL to a window, picture or canvas, and finds the records and world
 * points under a pixel. SetOutputObject picks the output type; DrawRenderers then activates the
 * context, binds a frame buffer, draws and presents or copies the result. PickPlotRecs draws the
 * same records in unique colours into the selection frame buffer and reads a block of pixels back;
 * the block and the picture are reused until the frame count or the view changes. Contexts are
 * made current per operation and released after it, so GL calls belong between ActivateContext and
 * DeactivateContext.
 */
#include "visualization/rendering/OpenGLRenderer.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/gl/GLContextHost.h"
#include "runtime/Exceptions.h"
#include "core/Math3D.h"
#include "core/Poly.h"
#include "core/Translate.h"
#include "runtime/FloatingPointMask.h"
#include "visualization/core/Canvas.h"
#include "visualization/core/ColorManager.h"
#include "model/VistarXWrapper.h"
#include "model/datamodel/Cluster.h"
#include "visualization/core/MPMRendererWrapper.h"
#include "visualization/core/OpenGLRenderSettings.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/PlotRecSymbols.h"
#include "visualization/core/PlotRecTris.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/rendering/FBORenderingHelper.h"
#include "visualization/rendering/GLEntryPoints.h"
#include "visualization/rendering/OpenGLProp.h"
#include "visualization/rendering/OpenGLRuntimeSettings.h"
#include "visualization/rendering/PlotRecRendererFactoryOpenGL.h"
#include "visualization/rendering/RenderStatistics.h"
#include "visualization/rendering/TextBitmaps.h"

namespace qvx {

namespace opengl_renderer {

// GL_OUT_OF_MEMORY errors swallowed before the next one raises.
constexpr std::int32_t kSwallowedMemoryErrors = 4;
constexpr int kMaxDrainedErrors = 10;
// Picking stops after more GL_OUT_OF_MEMORY errors than this.
constexpr std::int32_t kMaxMemoryErrorsForPicking = 5;
// Pick colours of material-point clusters: the first plus the cluster index.
constexpr TColor kFirstMPMPickColor = 0x400000;
// With the first colour this leaves room for 4194304 clusters: 0x400000 is cluster 0 and 0x400005
// is cluster 5.
constexpr TColor kLastMPMPickColor = 0x7FFFFF;
// The symbol size that gives material points their unit point size.
constexpr double kMPMSymbolSizeUnit = 0.04;
// Window depth of unprojected client points.
constexpr double kUnprojectDepth = 0.5;
// Quadric slices: at the better quality, and the range otherwise.
constexpr std::int32_t kExportQuadricPrecision = 20;
constexpr std::int32_t kMinQuadricPrecision = 4;
constexpr std::int32_t kMaxQuadricPrecision = 8;
constexpr double kQuadricPrecisionScale = 100000;
// The bottom of the background gradient lies this share of the way to white.
constexpr double kGradientToWhite = 0.5;
// Exponent of the diffuse factor in the light colours.
constexpr double kLightExponent = 0.8;
// The spot light of the better quality.
constexpr GLfloat kSpotCutOff = 20;
constexpr GLfloat kSpotExponent = 100;
constexpr GLfloat kShininess = 1;
constexpr const char* kPreparingDrawing = "Preparing for drawing ...";
constexpr const char* kPreparingSelection1 = "Preparing selection [1/2]...";
constexpr const char* kPreparingSelection2 = "Preparing selection [2/2]...";

// Puts the render quality back on every way out of a picking pass.
class TQualityRestore {
public:
  TQualityRestore(TOpenGLRenderSettings& ASettings, TRenderQuality AQuality)
      : FSettings(ASettings), FSaved(ASettings.Quality()) {
    // FSaved was read in the initialiser list, before this line replaces the quality.
    FSettings.SetQuality(AQuality);
  }
  ~TQualityRestore() { FSettings.SetQuality(FSaved); }
  TQualityRestore(const TQualityRestore&) = delete;
  TQualityRestore& operator=(const TQualityRestore&) = delete;

private:
  TOpenGLRenderSettings& FSettings;
  TRenderQuality FSaved;
};

// Where the ray from AStart along ADirection meets the plane through three
// points; false for a ray parallel to it or a degenerate plane.
bool RayPlane(const TQvxPointRec& AStart, const TQvxPointRec& ADirection, const TQvxPointRec& AP1,
              const TQvxPointRec& AP2, const TQvxPointRec& AP3, TQvxPointRec& APoint) {
  // The normal is not scaled to length 1: its length appears above and below the division for t
  // and cancels out. Three points on one line give a zero normal and so a zero denominator.
  const TQvxPointRec normal = TQvxPointRec::Cross(AP2 - AP1, AP3 - AP1);
  const double denominator = TQvxPointRec::Dot(normal, ADirection);
  if (denominator == 0 || !std::isfinite(denominator)) return false;
  // For a start at (0, 0, 10), direction (0, 0, -2) and the plane z = 0 with normal (0, 0, 1),
  // this is -10 / -2 = 5, and the point is (0, 0, 0). The direction need not have length 1.
  const double t = TQvxPointRec::Dot(normal, AP1 - AStart) / denominator;
  if (!std::isfinite(t)) return false;
  // APoint is written on success alone; callers rely on it keeping their default when the answer
  // is false.
  APoint = AStart + TQvxPointRec::MultiplyBy(ADirection, t);
  return true;
}

TQvxPointRec AsRec(const TQvxPoint& APoint) { return {APoint.X(), APoint.Y(), APoint.Z()}; }

// Red lies in the lowest byte, then green, then blue: shift 8 on 0x4080C0 gives the green value
// 0x80, or 128.
std::uint8_t Channel(TColor AColor, int AShift) { return static_cast<std::uint8_t>((AColor >> AShift) & 0xFF); }

}  // namespace opengl_renderer

bool TClientProjection::WorldToClient(const TQvxPointRec& P, std::int32_t& X, std::int32_t& Y) const {
  X = Y = 0;
  if (!FValid) return false;
  const TViewMatrix& m = FMatrix;
  // The matrix is stored column by column, as OpenGL expects, so one row of it has the indices 0,
  // 4, 8 and 12. The third row is left out because the window depth is not needed.
  const double cx = m[0] * P.X + m[4] * P.Y + m[8] * P.Z + m[12];
  const double cy = m[1] * P.X + m[5] * P.Y + m[9] * P.Z + m[13];
  const double cw = m[3] * P.X + m[7] * P.Y + m[11] * P.Z + m[15];
  // A point in the plane of the eye has no image, and dividing by its w would fail. X and Y are 0
  // then.
  if (cw == 0) return false;
  // Maps -1..1 to the window: with a width of 800, 0 lands at 400 and 0.5 at 600.
  const double winX = (cx / cw * 0.5 + 0.5) * FWidth;
  const double winY = (cy / cw * 0.5 + 0.5) * FHeight;
  if (!std::isfinite(winX) || !std::isfinite(winY)) return false;
  X = RoundPixel(winX);
  // OpenGL counts rows from the bottom and client coordinates from the top: height 600 and winY
  // 450 give client row 150.
  Y = RoundPixel(FHeight - winY);
  return true;
}

// The way back from WorldToClient, with AWinY counted from the bottom edge and AWinZ from 0 (near)
// to 1 (far). APoint changes on success alone.
bool TClientProjection::Unproject(double AWinX, double AWinY, double AWinZ, TQvxPointRec& APoint) const {
  if (!FValid || FWidth <= 0 || FHeight <= 0) return false;
  TViewMatrix inverse;
  if (!InvertViewMatrix(FMatrix, inverse)) return false;
  // Window coordinates go back to -1..1: x 400 of 800 becomes 0, and so does depth 0.5.
  const double in[4] = {AWinX / FWidth * 2 - 1, AWinY / FHeight * 2 - 1, AWinZ * 2 - 1, 1};
  double out[4] = {0, 0, 0, 0};
  for (int row = 0; row < 4; ++row)
    for (int k = 0; k < 4; ++k) out[row] += inverse[k * 4 + row] * in[k];
  if (out[3] == 0) return false;
  const TQvxPointRec point{out[0] / out[3], out[1] / out[3], out[2] / out[3]};
  if (!std::isfinite(point.X) || !std::isfinite(point.Y) || !std::isfinite(point.Z)) return false;
  // Assigned after the finite test, so a failed call cannot leave half a result with the caller.
  APoint = point;
  return true;
}

std::atomic<std::int32_t>& ContextActivationCount() {
  static std::atomic<std::int32_t> count{0};
  return count;
}

// One counter for the whole process: errors met by one renderer also use up the allowance of the
// others and can stop their picking. Atomic, since renderers may run on several threads.
std::atomic<std::int32_t>& GLMemoryErrorCount() {
  static std::atomic<std::int32_t> count{0};
  return count;
}

// The loop is bounded because glGetError can report an error without end when no context is
// current.
void DrainGLErrors() {
  for (int i = 0; i < opengl_renderer::kMaxDrainedErrors && glGetError() != GL_NO_ERROR; ++i) {}
}

void CheckGLErrorCode(std::uint32_t AError, const std::string& ACaller) {
  if (AError == GL_NO_ERROR) return;
  // The count rises for memory errors alone, since the second test is skipped for other codes. The
  // first four are swallowed and the fifth is thrown.
  if (AError == GL_OUT_OF_MEMORY && ++GLMemoryErrorCount() <= opengl_renderer::kSwallowedMemoryErrors) {
    DrainGLErrors();
    return;
  }
  // gluErrorString gives null for a code it does not know, hence the spare text below.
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
      FOpenGLRuntimeSettings(std::make_unique<TOpenGLRuntimeSettings>()),
      FTextBitmapCache(std::make_unique<TTextBitmapCache>()),
      FGLObjects(std::make_unique<TGLObjectLedger>([this] {
        // Reads the quality at the time of the call, not at construction, so objects made during a
        // picking pass can be told from those of a drawing pass.
        return RenderSettings() != nullptr && RenderSettings()->Quality() == TRenderQuality::rqPicking;
      })) {}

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
    // Makes the context current a second time to delete the frame buffers, then drops it. An
    // exception must not leave the destructor.
    ReleaseContexts();
  } catch (...) {}
}

// The symbol size is a share of the mesh diagonal: 0.04 with a diagonal of 50 gives 2 world units.
// Without a plot world the answer is 0.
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
  // The old output's GL objects have to go while its context can still be made current, so this
  // comes before the new output is stored.
  ReleaseContexts();
  TRenderer::SetOutputObject(Value);
  if (Value == nullptr) return;
  if (auto* bitmap = dynamic_cast<TRenderBitmap*>(Value)) {
    FOutputPixelFormat = bitmap->PixelFormat();
    // A picture wider than the limit, or a driver without frame buffer support, leads to otBitmap,
    // which DrawRenderers draws without multisampling.
    FOutputType = DrawingWidth() <= kMaxFBOOutputWidth && GetOpenGLSupport().SupportFBO() ? TOutputType::otFBO
                                                                                          : TOutputType::otBitmap;
  } else if (auto* window = dynamic_cast<TRenderWindow*>(Value)) {
    // The window keeps its own context host; FHost merely points to it, and FContext stays empty
    // for this output.
    FHost = &window->Host();
    FOutputType = TOutputType::otWinControl;
  } else if (dynamic_cast<TRenderCanvas*>(Value) != nullptr) {
    FOutputType = TOutputType::otCanvas;
  } else {
    throw Exception("TOpenGLRenderer does not allow drawing on a " + Value->ClassName());
  }
  if (FOutputType == TOutputType::otWinControl || FOutputType == TOutputType::otCanvas)
    FOutputPixelFormat = TPixelFormat::pfCustom;
  // A picture is drawn once: its large records go in batches, so that a software renderer holds one batch
  // binned at a time. A window's frames go whole.
  FOpenGLRuntimeSettings->SetDrawBatch(
      FOutputType == TOutputType::otFBO || FOutputType == TOutputType::otBitmap ? kPictureDrawBatch : 0);
  // Comes last, because the trial frame buffer needs the output type chosen above.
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
    // The inner block ends the use of the context before the output type is changed below.
    ActivateContext();
    TDeactivateContext deactivate(*this);
    FFBORenderingHelper->SetDrawingWidth(DrawingWidth());
    FFBORenderingHelper->SetDrawingHeight(DrawingHeight());
    fits = EnsureNormalFramebuffer(RenderSettings() != nullptr ? RenderSettings()->AAMode() : TAAModes::aaNone);
  }
  if (!fits) FOutputType = TOutputType::otBitmap;
}

// Leaves the frame buffer to draw into bound when the answer is true. It has to be called with the
// context current.
bool TOpenGLRenderer::EnsureNormalFramebuffer(TAAModes AAMode) {
  TFBORenderingHelper& helper = *FFBORenderingHelper;
  const bool sameSize = helper.DrawingWidth() == DrawingWidth() && helper.DrawingHeight() == DrawingHeight();
  // Size, anti-aliasing mode and completeness all have to match for reuse. After
  // NormalCopytoBitmapOnce the multisampled colour buffer is gone, NormalComplete answers false
  // and the buffers are built again.
  if (helper.NormalComplete() && sameSize && FNormalAAMode == AAMode) {
    // Drawing goes into the multisampled buffer when there is one; it is resolved into the normal
    // one when the pixels are copied.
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

// Returns the renderer to the state without an output. It can be called repeatedly: with no
// context and no host it merely resets the fields.
void TOpenGLRenderer::ReleaseContexts() {
  const TFloatingPointMask masked;
  if (FContext || FHost != nullptr) {
    // The frame buffers live in the shared namespace; they go with the output.
    try {
      if (FHost != nullptr || FContext) {
        ActivateContext();
        TDeactivateContext deactivate(*this);
        FFBORenderingHelper->NormalCleanup();
        FFBORenderingHelper->SelectionCleanup();
        ClearRecordRendererObjects();
        DrainGLErrors();
      }
    } catch (...) {
      // A context that cannot be made current any more took its objects along.
    }
  }
  // FHost may point into FContext, so both are dropped together; ActivateContext makes a new
  // context when FHost is null.
  FContext.reset();
  FHost = nullptr;
  // A failure belongs to the old output; the next one gets its own try.
  FSelectionFailed = false;
  FOutputType = TOutputType::otNone;
  FOutputPixelFormat = TPixelFormat::pfCustom;
}

void TOpenGLRenderer::ClearRecordRendererObjects() {
  // Selection objects and drawing objects are held apart by the record renderers, so both are
  // cleared. The lambda serves the renderer's own list and those of the visualization items.
  const auto clear = [](const TRendererList& AList) {
    for (const TPlotRecRendererPtr& renderer : AList) {
      renderer->ClearSelection();
      renderer->Clear();
    }
  };
  clear(PlotRecRendererList());
  if (VisualizationItems() != nullptr)
    for (const TVisualizationItem* item : VisualizationItems()->List())
      if (const TRendererList* list = ItemRenderers(item)) clear(*list);
  // The pick colours went with the renderers' pick data.
  FColorPlotRecRefList.Clear();
  ForgetPicks();
}

// Drops the cached hits and marks the selection picture as out of date; the next pick draws it
// again. The frame buffer itself stays. The records made for material points are owned by the
// cache and go with it.
void TOpenGLRenderer::ForgetPicks() {
  FPickCacheList.reset();
  FSelectionPictureKept = false;
}

bool TOpenGLRenderer::ReopenSelectionPicture() {
  // The picture is good for the frame it was drawn after; a newer frame count means it may show an
  // older scene.
  if (!FSelectionPictureKept || FSelectionPictureFrame != FFrameCount || FSelectionFailed) return false;
  const TFBORenderingHelper& helper = *FFBORenderingHelper;
  if (helper.FBOSelectionFrameBuffer() == 0 || helper.DrawingWidth() != DrawingWidth() ||
      helper.DrawingHeight() != DrawingHeight())
    return false;
  // On success the context is left current with the selection buffer bound, and the caller has to
  // release it, just as after BeginSelectionPass.
  DeactivateContext();
  ActivateContext();
  GLEntryPoints().BindFramebuffer(gl_constants::kFramebuffer, helper.FBOSelectionFrameBuffer());
  return true;
}

void TOpenGLRenderer::ActivateContext() {
  // Without an output there is nothing to activate, so GL calls that follow run without a context
  // from here.
  if (FOutputType == TOutputType::otNone) return;
  const TFloatingPointMask masked;
  // Pictures and canvases arrive here without a host: their off-screen context is made at the
  // first activation and kept until ReleaseContexts.
  if (FHost == nullptr) {
    FContext = std::make_unique<TEGLContext>();
    FHost = FContext.get();
  }
  FHost->MakeCurrent();
  // The GL objects made and deleted from now on are its record renderers'.
  TGLObjectLedger::SetCurrent(FGLObjects.get());
  // Checks right after the switch, so that an error from it is not reported later under another
  // caller's name.
  CheckGLError("Enable Rendering Context");
  ++ContextActivationCount();
  // Needs the context to be current. Calls after the first one do nothing, so it can stay in this
  // often used path.
  LoadGLEntryPoints(*FHost);
  FOpenGLRuntimeSettings->Reset();
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
  glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
  glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);
  const TAAModes aaMode = RenderSettings() != nullptr ? RenderSettings()->AAMode() : TAAModes::aaNone;
  // The multisample hint is an NVIDIA extension; passing it to a driver that lacks it would raise
  // a GL error.
  if ((aaMode == TAAModes::aa2q || aaMode == TAAModes::aa4q) && GetOpenGLSupport().NVMultiSample()) {
    glEnable(gl_constants::kMultisample);
    glHint(gl_constants::kMultisampleFilterHintNV, GL_NICEST);
  }
}

void TOpenGLRenderer::DeactivateContext() {
  TGLObjectLedger::Release(FGLObjects.get());
  if (FHost != nullptr) FHost->Release();
}

// Turns off drawing and picking, as DrawRenderers and PickPlotRecs test FEnabled. Pending errors
// are drained so that they do not surface in the next user of the context.
void TOpenGLRenderer::Disable() {
  FEnabled = false;
  if (FHost == nullptr) return;
  if (FHost->IsCurrent()) DrainGLErrors();
  DeactivateContext();
}

template <class F>
void TOpenGLRenderer::WithContext(F&& AAction) {
  // The context is taken before the guard exists and given back when the guard goes out of scope,
  // also when the action throws.
  ActivateContext();
  TDeactivateContext deactivate(*this);
  AAction();
}

// Deleting GL objects needs a current context, hence the wrapper. The picks are forgotten first,
// because the cache holds plain pointers to records that are about to go.
void TOpenGLRenderer::ClearLayerRenderers(TPlotRecLayer ALayer) {
  ForgetPicks();
  WithContext([&] { TRenderer::ClearLayerRenderers(ALayer); });
}

void TOpenGLRenderer::ClearItemRenderers(TVisualizationItem* AVisualizationItem) {
  ForgetPicks();
  WithContext([&] { TRenderer::ClearItemRenderers(AVisualizationItem); });
}

// As with the renderers, the picks go first; the base class then clears the selection objects
// inside the selection context.
void TOpenGLRenderer::ClearLayerSelection(TPlotRecLayer ALayer) {
  ForgetPicks();
  ActivateSelectionContext();
  TDeactivateContext deactivate(*this);
  TRenderer::ClearLayerSelection(ALayer);
}

void TOpenGLRenderer::ClearItemSelection(TVisualizationItem* AVisualizationItem) {
  ForgetPicks();
  ActivateSelectionContext();
  TDeactivateContext deactivate(*this);
  TRenderer::ClearItemSelection(AVisualizationItem);
}

// Prepares the selection buffer for a picking pass. On true the context stays current and the
// caller has to release it; on false it has been released already.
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
  // glClear leaves the depth buffer alone while the depth mask is off, so the mask has to be on
  // before the clear.
  FOpenGLRuntimeSettings->SetDepthMask(true);
  glClearDepth(1.0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();
  glViewport(0, 0, DrawingWidth(), DrawingHeight());
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  SetupProjection();
  // Smooth shading or lighting would mix the pick colours, and a mixed colour would name a wrong
  // record or none.
  glShadeModel(GL_FLAT);
  glDisable(GL_LIGHTING);
  return true;
}

void TOpenGLRenderer::ClearBuffers() {
  glMatrixMode(GL_MODELVIEW);
  const bool picking = RenderSettings() != nullptr && RenderSettings()->Quality() == TRenderQuality::rqPicking;
  // A picking picture is cleared to 0, because PickPlotRecs takes colour 0 for "nothing here".
  TColor background = 0;
  if (!picking && ColorManager() != nullptr)
    background = ColorManager()->GetColor(PlotOutputSettings() != nullptr ? PlotOutputSettings()->BackgroundColorIndex()
                                                                          : clPlotBackground);
  using opengl_renderer::Channel;
  // Colour bytes become shares of 1: 255 gives 1.0 and 51 gives 0.2.
  glClearColor(Channel(background, 0) / 255.0f, Channel(background, 8) / 255.0f, Channel(background, 16) / 255.0f,
               1.0f);
  // Set before glClear, which obeys the depth mask: a mask left off by earlier drawing would keep
  // the old depths.
  FOpenGLRuntimeSettings->SetDepthMask(true);
  glClearDepth(1.0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();
  // Drawn after the clear, and not for picking, where the gradient's colours would be read as pick
  // colours.
  if (!picking) DrawBackground();
}

// Draws one quad over the whole output, from the background colour at the top to a lighter one at
// the bottom. Both matrices are saved and put back, and the model-view matrix is current at the
// end.
void TOpenGLRenderer::DrawBackground() {
  using opengl_renderer::Channel;
  const TColor background =
      ColorManager() != nullptr
          ? ColorManager()->GetColor(PlotOutputSettings() != nullptr ? PlotOutputSettings()->BackgroundColorIndex()
                                                                     : clPlotBackground)
          : 0;
  const auto lighter = [](std::uint8_t AChannel) {
    // Goes half the way to white and drops the fraction: 0 gives 255 - 127 = 128, 100 gives 255 -
    // 77 = 178, and 255 stays 255.
    return static_cast<GLubyte>(255 -
                                static_cast<int>(std::trunc((255 - AChannel) * opengl_renderer::kGradientToWhite)));
  };
  glViewport(0, 0, DrawingWidth(), DrawingHeight());
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  gluOrtho2D(0, 1, 1, 0);  // y 0 is the top edge
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glShadeModel(GL_SMOOTH);
  // Without depth writes and depth test the quad covers the picture yet leaves the cleared depths
  // as they are, so the scene is drawn over it.
  glDepthMask(GL_FALSE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glBegin(GL_QUADS);
  glColor3ub(Channel(background, 0), Channel(background, 8), Channel(background, 16));
  glVertex3d(1, 0, 0);
  glVertex3d(0, 0, 0);
  glColor3ub(lighter(Channel(background, 0)), lighter(Channel(background, 8)), lighter(Channel(background, 16)));
  glVertex3d(0, 1, 0);
  glVertex3d(1, 1, 0);
  glEnd();
  // The raw GL calls above went past FOpenGLRuntimeSettings, which still holds the wanted state;
  // it is put back from there. Lighting is not put back here, SetupLights sets it afterwards.
  if (FOpenGLRuntimeSettings->DepthTest()) glEnable(GL_DEPTH_TEST);
  glDepthMask(FOpenGLRuntimeSettings->DepthMask() ? GL_TRUE : GL_FALSE);
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
}

void TOpenGLRenderer::SetupView() {
  glViewport(0, 0, DrawingWidth(), DrawingHeight());
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Has to come before SetupLights: it leaves the model-view matrix loaded and current, and OpenGL
  // transforms light positions by that matrix when they are set.
  SetupProjection();
  SetupLights();
  if (PlotWorld() != nullptr) PlotWorld()->UpdateScreenVectors();
}

void TOpenGLRenderer::SetupProjection() {
  // The projection matrix is current and holds the identity.
  const TPlotWorld* world = PlotWorld();
  // A size of 0 would divide by zero in the aspect ratio. The matrices are then the identity, with
  // model-view current as on the normal way out.
  if (world == nullptr || DrawingWidth() < 1 || DrawingHeight() < 1) {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    return;
  }
  TViewMatrix projection, modelView;
  world->PerspectiveMatrices(static_cast<double>(DrawingWidth()) / DrawingHeight(), projection, modelView);
  // Multiplies onto the identity that the caller loaded; whatever else the projection matrix held
  // would be kept as a factor.
  glMultMatrixd(projection.data());
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixd(modelView.data());
}

void TOpenGLRenderer::SetupLights() {
  const TRenderQuality quality = RenderSettings() != nullptr ? RenderSettings()->Quality() : TRenderQuality::rqNormal;
  if (quality == TRenderQuality::rqPicking) {
    // Flat and unlit, so that the pick colours reach the buffer as they were set.
    glShadeModel(GL_FLAT);
    glDisable(GL_LIGHTING);
    return;
  }
  using opengl_renderer::kLightExponent;
  glShadeModel(GL_SMOOTH);
  // Normals are brought to length 1 after the transformation, since scaled normals would change
  // the brightness.
  glEnable(GL_NORMALIZE);
  glEnable(GL_LIGHTING);
  const double d = RenderSettings() != nullptr ? RenderSettings()->DiffuseFactor() : 0;
  const auto power = [](double AValue) {
    // Negative values are cut to 0, because a negative base with a broken exponent gives no
    // number. That covers 1 - d for a diffuse factor above 1.
    return static_cast<GLfloat>(std::pow(std::max(AValue, 0.0), kLightExponent));
  };
  // Ambient and diffuse share the light: d = 0.5 gives about 0.574 for both, and d = 1 gives no
  // ambient light and full diffuse light.
  const GLfloat ambient = power(1 - d), diffuse = power(d);
  const GLfloat modelAmbient[4] = {ambient, ambient, ambient, 1};
  const GLfloat light0Diffuse[4] = {diffuse, diffuse, diffuse, 1};
  const GLfloat black[4] = {0, 0, 0, 1};
  const GLfloat white[4] = {1, 1, 1, 1};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, modelAmbient);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, light0Diffuse);
  glLightfv(GL_LIGHT0, GL_AMBIENT, black);
  glLightfv(GL_LIGHT0, GL_SPECULAR, black);
  glEnable(GL_COLOR_MATERIAL);
  // Lets glColor set the ambient and diffuse material, so that records are lit in their own
  // colours.
  glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
  // The fourth value stays 0, which makes this a directional light: the first three are a
  // direction, not a place.
  GLfloat position[4] = {0, 0, 0, 0};
  if (PlotWorld() != nullptr) PlotWorld()->GetLightPosition(0, position[0], position[1], position[2]);
  glLightfv(GL_LIGHT0, GL_POSITION, position);
  glEnable(GL_LIGHT0);
  // The better quality goes on to add a spot light for highlights. It needs the plot world for its
  // position and direction.
  if (quality != TRenderQuality::rqBetter || PlotWorld() == nullptr) return;
  glLightfv(GL_LIGHT1, GL_DIFFUSE, black);
  glLightfv(GL_LIGHT1, GL_AMBIENT, black);
  glLightfv(GL_LIGHT1, GL_SPECULAR, white);
  // Here the fourth value is 1, so the light stands at a real position, as a spot light needs.
  GLfloat spot[4] = {0, 0, 0, 1};
  PlotWorld()->GetLightPosition(1, spot[0], spot[1], spot[2]);
  glLightfv(GL_LIGHT1, GL_POSITION, spot);
  GLfloat direction[3] = {0, 0, 0};
  PlotWorld()->GetLightPosition(2, direction[0], direction[1], direction[2]);
  glLightfv(GL_LIGHT1, GL_SPOT_DIRECTION, direction);
  glLightf(GL_LIGHT1, GL_SPOT_CUTOFF, opengl_renderer::kSpotCutOff);
  glLightf(GL_LIGHT1, GL_SPOT_EXPONENT, opengl_renderer::kSpotExponent);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, light0Diffuse);
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, opengl_renderer::kShininess);
  glEnable(GL_LIGHT1);
}

void TOpenGLRenderer::DrawFrame() {
  // Comes before SetupView, because DrawBackground turns lighting off and changes the viewport
  // state that SetupView then sets for the scene.
  ClearBuffers();
  SetupView();
  if (ProgressFuncs() != nullptr) ProgressFuncs()->StartProgress(0, TranslateText(opengl_renderer::kPreparingDrawing));
  FOpenGLRuntimeSettings->Reset();
  // Calls the base class's version by name; the virtual one of this class would activate the
  // context again and start another frame.
  TRenderer::DrawRenderers();
  if (ProgressFuncs() != nullptr) ProgressFuncs()->EndProgress();
}

void TOpenGLRenderer::Prepare(TVisChangeModesSet VisChangeModesSet) {
  const TFloatingPointMask masked;
  TRenderer::Prepare(VisChangeModesSet);
  bool changed = VisChangeModesSet.Contains(TVisChangeModes::vcmAllChanged) ||
                 VisChangeModesSet.Contains(TVisChangeModes::vcmCrossSectionChanged) ||
                 VisChangeModesSet.Contains(TVisChangeModes::vcmSelectionChanged) ||
                 VisChangeModesSet.Contains(TVisChangeModes::vcmInteractionChanged);
  // Asked when the flags alone do not tell of a change; after the first changed item the others
  // are no longer asked.
  if (!changed && VisualizationItems() != nullptr)
    for (TVisualizationItem* item : VisualizationItems()->List()) changed = changed || item->IsChanged();
  if (!changed) return;
  // A change can replace records, so neither the table from pick colours to records nor the cached
  // hits may outlive it.
  FColorPlotRecRefList.Clear();
  ForgetPicks();
}

void TOpenGLRenderer::DrawAfterRenderers(bool AForPicking) {
  if (FMPMRenderer == nullptr || !FMPMRenderer->CheckOpenGLVersion()) return;
  // Clears older errors, so that the check after the rendering reports those of the clusters
  // alone.
  DrainGLErrors();
  FMPMRenderer->Render(AForPicking);
  CheckGLError("MPMRenderer: Render clusters");
}

void TOpenGLRenderer::SetMPMRenderer(TMPMRendererWrapper* AWrapper) {
  if (AWrapper == FMPMRenderer) return;
  FMPMRenderer = AWrapper;
  // A wrapper made by SetupMPMVisualization is freed once another one, or null, takes its place; a
  // wrapper passed in from outside is not owned here.
  if (AWrapper != FOwnedMPMRenderer.get()) FOwnedMPMRenderer.reset();
}

void TOpenGLRenderer::SetupMPMVisualization(IResults* AResults, IMesh* AMesh) {
  FMPMResults = AResults;
  // AddRef comes before the adoption below, which hands a reference to the shared pointer; the
  // caller keeps its own.
  FMPMMesh = AMesh;
  // The wrapper shares the results: it holds a reference of its own.
  if (AResults != nullptr) AResults->AddRef();
  std::shared_ptr<IResults> shared = AdoptVistarObject(AResults);
  // A wrapper that is there already keeps its settings and gets the new results; a new one is made
  // otherwise.
  if (FMPMRenderer != nullptr) {
    FMPMRenderer->SetResults(std::move(shared));
    return;
  }
  try {
    FOwnedMPMRenderer = std::make_unique<TMPMRendererWrapper>(std::move(shared), [] {
      // glGetString gives null without a current context; the wrapper then gets an empty text
      // instead of a crash.
      const GLubyte* version = glGetString(GL_VERSION);
      return version != nullptr ? std::string(reinterpret_cast<const char*>(version)) : std::string();
    });
    FMPMRenderer = FOwnedMPMRenderer.get();
  } catch (const Exception&) {
    // Without the library material points are not drawn; everything else is.
  }
}

// Finds the material point meant by a cluster's pick colour. The colour tells just the cluster, so
// its points are gathered and compared one by one. 0 means no point, also for colours outside the
// cluster range and for calls to the model that fail.
std::uint64_t TOpenGLRenderer::PickMaterialPoint(TColor AColor, std::int32_t X, std::int32_t Y) {
  using namespace opengl_renderer;
  if (AColor < kFirstMPMPickColor || AColor > kLastMPMPickColor || FMPMMesh == nullptr || FMPMResults == nullptr)
    return 0;
  // 0x400005 - 0x400000 is cluster index 5.
  const std::uint64_t cluster = static_cast<std::uint64_t>(AColor - kFirstMPMPickColor);
  std::uint64_t count = 0;
  if (!VistarSucceeded(FMPMMesh->GetClusterMaterialPointCount(cluster, count)) || count == 0) return 0;
  // The cluster's points in index order: element by element.
  std::vector<std::uint64_t> ids;
  std::uint64_t elements = 0;
  // Stops once as many IDs are gathered as the cluster has points. An element that cannot be read
  // is passed over and does not end the search.
  if (VistarSucceeded(FMPMMesh->GetClusterElementCount(cluster, elements)))
    for (std::uint64_t e = 0; e < elements && ids.size() < count; ++e) {
      std::uint64_t element = 0, points = 0;
      if (!VistarSucceeded(FMPMMesh->GetGlobalElementIndex(cluster, e, element)) ||
          !VistarSucceeded(FMPMMesh->GetElementMaterialPointCount(element, points)))
        continue;
      for (std::uint64_t p = 0; p < points; ++p) {
        std::uint64_t id = 0;
        if (VistarSucceeded(FMPMMesh->GetElementMaterialPointID(element, p, id))) ids.push_back(id);
      }
    }
  if (ids.empty()) return 0;
  // A single point needs no comparison, so neither its coordinates nor the projection are asked
  // for.
  if (count == 1) return ids.front();
  // Half the drawn size: a point 6 pixels wide is hit up to 3 pixels from its centre.
  const double radius = FMPMRenderer != nullptr ? FMPMRenderer->PointSizeInPixels() / 2.0 : 0;
  const TMPMRenderPlotType plotType =
      FMPMRenderer != nullptr ? FMPMRenderer->GetPlotType() : TMPMRenderPlotType::mpmrptNoResult;
  // For the plain and scalar plots a point must lie within the radius of the pixel. The other plot
  // types skip that test, and the nearest point of the cluster is taken.
  const bool byPixel = plotType == TMPMRenderPlotType::mpmrptNoResult || plotType == TMPMRenderPlotType::mpmrptScalar;
  const TClientProjection projection = ClientProjection();
  const TQvxPointRec eye = PlotWorld() != nullptr ? PlotWorld()->CamPosition() : TQvxPointRec();
  std::uint64_t best = 0;
  double bestDistance = INFINITY;
  for (const std::uint64_t id : ids) {
    TQvxPointRec point;
    if (!VistarSucceeded(FMPMResults->GetMaterialPointCoordinates(id, point.X, point.Y, point.Z))) continue;
    if (byPixel) {
      std::int32_t px = 0, py = 0;
      if (!projection.WorldToClient(point, px, py)) continue;
      if (std::hypot(static_cast<double>(px) - X, static_cast<double>(py) - Y) > radius) continue;
    }
    const double distance = TQvxPointRec::Distance(point, eye);
    // Of the points that are left the one nearest to the camera wins, as it is drawn in front. At
    // equal distances the earlier one stays.
    if (distance < bestDistance) {
      bestDistance = distance;
      best = id;
    }
  }
  return best;
}

void TOpenGLRenderer::SetVisibleClustersForMPMRenderer(const std::vector<std::int32_t>& AClusters) {
  if (FMPMRenderer == nullptr) return;
  std::vector<TCluster*> clusters;
  clusters.reserve(AClusters.size());
  // IDs are 1-based positions in the data model's cluster list.
  if (FMPMClusterList != nullptr)
    for (const std::int32_t id : AClusters)
      if (id >= 1 && id <= FMPMClusterList->Count()) clusters.push_back(FMPMClusterList->GetClusterByID(id));
  FMPMRenderer->SetVisibleClusters(clusters);
}

void TOpenGLRenderer::SetMPMParameters(std::int32_t AResultIndex, std::int32_t APlotKind, std::int32_t ATensorMode,
                                       const TColorMap& AColorMap, double ALegendMinimum, double ALegendMaximum,
                                       double AScaleFactor) {
  if (FMPMRenderer == nullptr) return;
  FMPMRenderer->SetResultIdx(static_cast<std::uint32_t>(AResultIndex));
  FMPMRenderer->SetPlotType(static_cast<std::uint32_t>(APlotKind));
  FMPMRenderer->SetTensorVisualizationMode(static_cast<std::uint32_t>(ATensorMode));
  FMPMRenderer->SetLegendColorMap(AColorMap, ALegendMinimum, ALegendMaximum);
  FMPMRenderer->SetArrowScale(static_cast<float>(AScaleFactor));
  const double symbolSize = RenderSettings() != nullptr ? RenderSettings()->SymbolSize() : 0;
  // A symbol size of 0.04 gives points of size 1, and 0.08 gives size 2.
  FMPMRenderer->SetPointSize(symbolSize / opengl_renderer::kMPMSymbolSizeUnit);
}

std::unique_ptr<TPlotRecRendererFactoryAbs> TOpenGLRenderer::CreateRendererFactory() {
  return std::make_unique<TPlotRecRendererFactoryOpenGL>(*this);
}

// Gives the number of slices for round symbols: fewer the more records there are, so that large
// scenes stay fast, and more for larger symbols.
std::int32_t TOpenGLRenderer::PrimitiveQuadricPrecision() {
  using namespace opengl_renderer;
  if (RenderSettings() != nullptr && RenderSettings()->Quality() == TRenderQuality::rqBetter)
    return kExportQuadricPrecision;
  const std::int32_t records = GetPlotRecCount();
  // Without records (or with a factor that is no number) the finest of the range.
  if (records <= 0) return kMaxQuadricPrecision;
  // With a factor of 0.01, 200 records give 1000 / 200 = 5 slices; 10 records give 100, cut to 8,
  // and 1000 records give 1, raised to 4.
  const double precision = GetSymbolDrawFactor() * kQuadricPrecisionScale / records;
  // Tested before the clamp, which passes a value that is no number straight through; converting
  // that to an integer would be undefined.
  if (std::isnan(precision)) return kMaxQuadricPrecision;
  return static_cast<std::int32_t>(std::nearbyint(
      std::clamp(precision, static_cast<double>(kMinQuadricPrecision), static_cast<double>(kMaxQuadricPrecision))));
}

TClientProjection TOpenGLRenderer::ClientProjection() const {
  const TPlotWorld* world = PlotWorld();
  const std::int32_t width = DrawingWidth(), height = DrawingHeight();
  // The empty projection returned here is not valid, and its methods answer false.
  if (world == nullptr || width < 1 || height < 1) return {};
  TViewMatrix projection, modelView;
  world->PerspectiveMatrices(static_cast<double>(width) / height, projection, modelView);
  // The matrices are the ones SetupProjection loads, so points computed here agree with what is
  // drawn, and no GL context is needed.
  return TClientProjection(MultiplyViewMatrices(projection, modelView), width, height);
}

void TOpenGLRenderer::WorldToClient(const TQvxPointRec& AWorldPoint, std::int32_t& X, std::int32_t& Y) {
  const TFloatingPointMask masked;
  // The answer is dropped: a point that cannot be projected leaves X and Y at 0.
  ClientProjection().WorldToClient(AWorldPoint, X, Y);
}

TQvxPointRec TOpenGLRenderer::UnprojectClientPoint(std::int32_t X, std::int32_t Y) const {
  const TFloatingPointMask masked;
  TQvxPointRec point;
  // Client row 0 is the top row: with a height of 600 it becomes row 599 from the bottom.
  const double winY = static_cast<double>(DrawingHeight()) - Y - 1;
  if (!ClientProjection().Unproject(X, winY, opengl_renderer::kUnprojectDepth, point)) return TQvxPointRec::UnitZ();
  return point;
}

TQvxPointRec TOpenGLRenderer::RayDirectionAt(std::int32_t X, std::int32_t Y) const {
  const TFloatingPointMask masked;
  TQvxPointRec point;
  const double winY = static_cast<double>(DrawingHeight()) - Y - 1;
  if (PlotWorld() == nullptr || !ClientProjection().Unproject(X, winY, opengl_renderer::kUnprojectDepth, point))
    return TQvxPointRec::UnitZ();
  // The direction leads from the camera to a point behind the pixel. It is not scaled to length 1,
  // which RayPlane does not need.
  return point - PlotWorld()->CamPosition();
}

// Works out the world point by the kind of record: a ray against a plane for triangles, against a
// polygon for grouped ones and against a line for pipes. Symbols give their own position. Records
// of other kinds answer false, so that ClientToWorld goes on to the next hit.
bool TOpenGLRenderer::ClientToWorldFromPlotRec(std::int32_t X, std::int32_t Y, TPlotRec* PlotRec,
                                               TQvxPointRec& PointRec) {
  const TFloatingPointMask masked;
  if (PlotRec == nullptr || PlotWorld() == nullptr) return false;
  const TQvxPointRec eye = PlotWorld()->CamPosition();
  if (auto* triangle = dynamic_cast<TPlotRecTriangle*>(PlotRec)) {
    TQvxPointRec hit;
    if (opengl_renderer::RayPlane(eye, RayDirectionAt(X, Y), triangle->P1(), triangle->P2(), triangle->P3(), hit))
      PointRec = hit;
    return true;
  }
  if (auto* dummy = dynamic_cast<TTriDummyPlotRecs*>(PlotRec)) {
    const std::unique_ptr<TPoly> poly = dummy->GetPoly();
    if (poly) PointRec = poly->IntersectPoint(eye, RayDirectionAt(X, Y));
    return true;
  }
  if (auto* pipe = dynamic_cast<TPlotRecPipe*>(PlotRec))
    return TMath3D::IntersectionOrClosestPointOnFirstLine(pipe->StartPoint(), pipe->EndPoint() - pipe->StartPoint(),
                                                          eye, RayDirectionAt(X, Y), PointRec);
  if (dynamic_cast<TPlotRecSymbolNode*>(PlotRec) != nullptr ||
      dynamic_cast<TPlotRecSymbol_MPMPoint*>(PlotRec) != nullptr ||
      dynamic_cast<TPlotRecSymbolStressPoint*>(PlotRec) != nullptr ||
      dynamic_cast<TPlotRecSymbolPointSupport*>(PlotRec) != nullptr) {
    // The cast is unchecked and relies on the four classes tested above deriving from
    // THelperSymbolPlotRec; a class added to the test has to do so too.
    PointRec = opengl_renderer::AsRec(static_cast<THelperSymbolPlotRec*>(PlotRec)->Position());
    return true;
  }
  return false;
}

// Prefers the point on a picked record, trying the hits nearest first. Without a usable hit, or
// while drawing is off, the hit plane decides.
TQvxPointRec TOpenGLRenderer::ClientToWorld(std::int32_t X, std::int32_t Y) {
  const TFloatingPointMask masked;
  if (FEnabled && FOutputType != TOutputType::otNone) {
    const std::unique_ptr<TPlotRecList> hits = PlotRecsAt(X, Y, 1);
    TQvxPointRec point;
    for (int i = 0; i < hits->Count(); ++i)
      if (ClientToWorldFromPlotRec(X, Y, (*hits)[i], point)) return point;
  }
  // Where the ray through the pixel meets the hit plane (the plane's first point when it runs parallel).
  TQvxPointRec point;
  if (PlotData() == nullptr) return point;
  const THitPlane& plane = PlotData()->HitPlane();
  const TQvxPointRec p1 = opengl_renderer::AsRec(plane.P1());
  // Set in advance, because RayPlane leaves the point alone when it finds no meeting point.
  point = p1;
  if (PlotWorld() != nullptr)
    opengl_renderer::RayPlane(PlotWorld()->CamPosition(), RayDirectionAt(X, Y), p1, opengl_renderer::AsRec(plane.P2()),
                              opengl_renderer::AsRec(plane.P3()), point);
  return point;
}

// Adds the records around the pixel to AList, nearest first. The block reaches PickSize pixels to
// each side and is cut at the edges. The list gets plain pointers; those to material points belong
// to the cache and end with it.
void TOpenGLRenderer::PickPlotRecs(std::int32_t X, std::int32_t Y, std::int32_t PickSize, TPlotRecList& AList) {
  using namespace opengl_renderer;
  const std::int32_t width = DrawingWidth(), height = DrawingHeight();
  if (FOutputType == TOutputType::otNone || !FEnabled || RenderSettings() == nullptr) return;
  if (X < 0 || X >= width || Y < 0 || Y >= height || PickSize < 0) return;
  if (RenderSettings()->Quality() == TRenderQuality::rqLower) return;
  // Once memory has run short this often, the extra pass with its own objects is no longer tried.
  if (GLMemoryErrorCount() > kMaxMemoryErrorsForPicking) return;
  const bool unchanged = PlotWorld() == nullptr || !PlotWorld()->Changed();
  // The same question about the same frame is answered from the cache without touching OpenGL. A
  // changed view makes both the cache and the selection picture useless.
  if (unchanged && FPickCacheList && FPickCacheX == X && FPickCacheY == Y && FPickCacheSize == PickSize &&
      FPickCacheFrame == FFrameCount) {
    for (const TSortPlotRec& entry : *FPickCacheList) AList.Add(entry.PlotRec());
    return;
  }
  FPickCacheList.reset();
  auto cache = std::make_unique<std::vector<TSortPlotRec>>();
  {
    // Declared before the context guard and so destroyed after it: the picking quality holds until
    // the context is released.
    const TQualityRestore picking(*RenderSettings(), TRenderQuality::rqPicking);
    // A pick at another pixel of the same frame reads the selection picture
    // drawn for it; otherwise the picture is drawn again.
    const bool kept = unchanged && ReopenSelectionPicture();
    if (!kept) {
      // Reset before the drawing starts, so that a pass that throws halfway does not leave a
      // partial picture marked as good.
      FSelectionPictureKept = false;
      // Without a selection frame buffer nothing is drawn and nothing is read.
      if (!BeginSelectionPass()) return;
    }
    TDeactivateContext deactivate(*this);
    if (!kept) {
      ++FSelectionPassCount;
      if (ProgressFuncs() != nullptr) ProgressFuncs()->StartProgress(0, TranslateText(kPreparingSelection1));
      // The base class's loop draws the records; the picking quality set above is what makes this
      // the selection picture.
      TRenderer::DrawRenderers();
      if (ProgressFuncs() != nullptr) {
        ProgressFuncs()->StartProgress(2, TranslateText(kPreparingSelection2));
        ProgressFuncs()->UpdateProgress(1);
        ProgressFuncs()->EndProgress();
      }
      // Waits until the picture is finished, and only then is it marked for reuse.
      glFinish();
      FSelectionPictureKept = true;
      FSelectionPictureFrame = FFrameCount;
    }
    // Wide arithmetic: a pick size near the int limit must not overflow.
    const std::int64_t x0 = std::max<std::int64_t>(std::int64_t{X} - PickSize, 0);
    const std::int64_t x1 = std::min<std::int64_t>(std::int64_t{X} + PickSize, width - 1);
    const std::int64_t y0 = std::max<std::int64_t>(std::int64_t{Y} - PickSize, 0);
    const std::int64_t y1 = std::min<std::int64_t>(std::int64_t{Y} + PickSize, height - 1);
    const std::int64_t w = x1 - x0 + 1, h = y1 - y0 + 1;
    FPickPixels.assign(static_cast<std::size_t>(w * h * 4), 0);
    glReadBuffer(gl_constants::kColorAttachment0);
    // Rows must follow one another without padding, since the loop below steps by w * 4 bytes.
    // With an alignment of 8, a row of 7 pixels would take 32 bytes instead of 28.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The lower left corner counts from the bottom: height 600 and y1 = 103 start at row 496.
    glReadPixels(static_cast<GLint>(x0), static_cast<GLint>(height - y1 - 1), static_cast<GLsizei>(w),
                 static_cast<GLsizei>(h), GL_RGBA, GL_UNSIGNED_BYTE, FPickPixels.data());
    CheckGLError("PickPlotRecs");
    for (std::int64_t x = x0; x <= x1; ++x)
      for (std::int64_t y = y0; y <= y1; ++y) {
        // The block's rows come bottom first: client row y is block row y1 − y.
        const std::uint8_t* pixel = FPickPixels.data() + ((y1 - y) * w + (x - x0)) * 4;
        // Puts the bytes back in the order of TColor, red lowest: the bytes 1, 2, 3 give 0x030201.
        const TColor color = static_cast<TColor>(pixel[0] | (pixel[1] << 8) | (pixel[2] << 16));
        if (color == 0) continue;
        if (FMPMRenderer != nullptr)
          if (const std::uint64_t id = PickMaterialPoint(color, X, Y)) {
            auto point = std::make_unique<TPlotRecSymbol_MPMPoint>(id);
            TQvxPointRec position;
            if (FMPMResults != nullptr &&
                VistarSucceeded(FMPMResults->GetMaterialPointCoordinates(id, position.X, position.Y, position.Z)))
              point->Position().SetPoint(position.X, position.Y, position.Z);
            // The plain pointer is taken before the move below; once moved from, the unique
            // pointer is null.
            TPlotRec* record = point.get();
            // The cache entry takes ownership of the point. The distance is the sum of both
            // offsets: pixel (12, 99) is 3 away from a click at (10, 100).
            cache->emplace_back(record, static_cast<std::uint32_t>(std::llabs(x - X) + std::llabs(y - Y)),
                                std::move(point));
          }
        // Several pixels of one record give several entries here, each with its own distance.
        if (TPlotRec* record = FColorPlotRecRefList.FindByColor(color))
          cache->emplace_back(record, static_cast<std::uint32_t>(std::llabs(x - X) + std::llabs(y - Y)));
      }
  }
  // Nearest first; hits at one distance in the order the block was visited.
  std::stable_sort(cache->begin(), cache->end(),
                   [](const TSortPlotRec& A, const TSortPlotRec& B) { return A.Depth() < B.Depth(); });
  for (const TSortPlotRec& entry : *cache) AList.Add(entry.PlotRec());
  // Stored at the end, together with its key, so that a pick that throws leaves no cache behind.
  FPickCacheList = std::move(cache);
  FPickCacheX = X;
  FPickCacheY = Y;
  FPickCacheSize = PickSize;
  FPickCacheFrame = FFrameCount;
}

void TOpenGLRenderer::DrawRenderers() {
  // Leaves before the context is touched, so a disabled renderer or one without an output costs
  // nothing.
  if (!FEnabled || FOutputType == TOutputType::otNone) return;
  const std::int32_t width = DrawingWidth();
  const std::int32_t height = DrawingHeight();
  if (width < 1 || height < 1) return;  // nothing to draw on
  // Taken before the activation, so that the time shown covers the context switch, the drawing and
  // the presenting or copying.
  const auto started = std::chrono::steady_clock::now();
  ActivateContext();
  TDeactivateContext deactivate(*this);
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
    // A window's target need not have the name 0, so the host is asked for it.
    GLEntryPoints().BindFramebuffer(gl_constants::kFramebuffer, FHost->DefaultFramebuffer());
  }
  glViewport(0, 0, width, height);
  DrawFrame();
  CheckGLError("DoRender");
  // Raised once the frame is drawn; the cached hits and the selection picture carry the older
  // number and no longer match.
  ++FFrameCount;
  switch (FOutputType) {
    case TOutputType::otWinControl: FHost->Present(); break;
    case TOutputType::otCanvas: {
      // A canvas gets the frame through a temporary bitmap. The plain copy keeps the multisampled
      // buffers, so the next frame of the same size can use them again.
      TRenderBitmap picture(width, height, TPixelFormat::pf32bit);
      FFBORenderingHelper->NormalCopytoBitmap(picture);
      static_cast<TRenderCanvas*>(OutputObject())->PaintBitmap(picture);
      break;
    }
    // A picture is read once: its multisampled buffers go before its pixels are read.
    default: FFBORenderingHelper->NormalCopytoBitmapOnce(*static_cast<TRenderBitmap*>(OutputObject())); break;
  }
  CheckGLError("DrawRenderers");
  // The properties window, while it exists, lists the frames of the normal quality.
  const bool normal = RenderSettings() == nullptr || RenderSettings()->Quality() == TRenderQuality::rqNormal;
  // The window is asked for first, so that the counting over the records costs nothing while
  // nobody looks at it.
  if (normal && TFormOpenGLProp::Exists()) {
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
    TFormOpenGLProp::UpdateDisplayInfo(GatherDisplayInfo(static_cast<std::int32_t>(elapsed)));
  }
}

// Collects the statistics after a frame: records counted by kind, GL objects from the ledger, GPU
// memory and the camera. The context should still be current, since the memory values are read
// from the driver.
TOpenGLDisplayInfo TOpenGLRenderer::GatherDisplayInfo(std::int32_t AElapsedMs) const {
  TOpenGLDisplayInfo info;
  info.Elapsed = AElapsedMs;
  const auto count = [&info](const TRendererList& AList) {
    for (const TPlotRecRendererPtr& renderer : AList)
      for (const TPlotRec* record : renderer->PlotRecList()) CountDrawnRecord(*record, info);
  };
  count(PlotRecRendererList());
  // Hidden items were not part of the picture, so their records are left out of the counts.
  if (VisualizationItems() != nullptr)
    for (const TVisualizationItem* item : VisualizationItems()->List())
      if (item->IsVisible())
        if (const TRendererList* list = ItemRenderers(item)) count(*list);
  const TGLObjectLedger::TCounts objects = FGLObjects->Counts();
  info.CallListsCount = objects.CallLists;
  info.VBOCount = objects.VBOs;
  info.SelectCallListsCount = objects.SelectCallLists;
  info.SelectVBOCount = objects.SelectVBOs;
  ReadGPUMemoryInfo(info);
  info.ScreenX = DrawingWidth();
  info.ScreenY = DrawingHeight();
  if (const TPlotWorld* world = PlotWorld()) {
    // Width over height, 1.5 for 1200 x 800; a height of 0 gives 1 instead of a division by zero.
    const double aspect = info.ScreenY > 0 ? static_cast<double>(info.ScreenX) / info.ScreenY : 1;
    double fovX = 0;
    // Two angles come back, and the window shows the second; the first is not used.
    world->FOV(aspect, fovX, info.FOV);
    world->GetClipPlanes(info.ClipNear, info.ClipFar);
    info.CameraPos = world->CamPosition();
    info.LookAtPos = world->LookAtPoint(aspect);
    info.VUV = world->VUV();
  }
  return info;
}

}  // namespace qvx
