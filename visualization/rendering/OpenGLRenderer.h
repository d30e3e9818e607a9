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

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Enum.h"
#include "visualization/core/OpenGLSupport.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/core/RenderOutput.h"
#include "visualization/core/VisualizationItems.h"
#include "visualization/rendering/Renderer.h"

namespace qvx {

class IGLContextHost;
class TClusterList;
class IMesh;
class IResults;
class TEGLContext;
class TFBORenderingHelper;
class TGLObjectLedger;
class TOpenGLRuntimeSettings;
class TMPMRendererWrapper;
class TTextBitmapCache;
struct TOpenGLDisplayInfo;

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

// The conversion of world points into client pixels (from the top left of the
// drawing) with the projection and camera of a frame, taken once and applied
// to any number of points.
class TClientProjection {
public:
  TClientProjection() = default;
  // The matrix is projection × modelview; the viewport is 0, 0, AWidth, AHeight.
  TClientProjection(const TViewMatrix& AProjectionModelView, std::int32_t AWidth, std::int32_t AHeight)
      : FMatrix(AProjectionModelView), FWidth(AWidth), FHeight(AHeight), FValid(true) {}

  // The pixel of a world point, each coordinate to the nearest integer (halves
  // to even); false (and 0, 0) when the point has no finite projection.
  bool WorldToClient(const TQvxPointRec& AWorldPoint, std::int32_t& X, std::int32_t& Y) const;
  // The world point of window point (AWinX, AWinY) (y up from the bottom row) at window depth AWinZ; false when
  // the matrix cannot be inverted.
  bool Unproject(double AWinX, double AWinY, double AWinZ, TQvxPointRec& APoint) const;
  bool Valid() const { return FValid; }

private:
  TViewMatrix FMatrix{};
  std::int32_t FWidth = 0;
  std::int32_t FHeight = 0;
  bool FValid = false;
};

// One entry of the pick cache: a record hit at a pixel of the pick block, and
// that pixel's distance |x − X| + |y − Y| from the pick point.
class TSortPlotRec {
public:
  TSortPlotRec(TPlotRec* APlotRec, std::uint32_t ADepth, std::unique_ptr<TPlotRec> AOwned = nullptr)
      : FOwned(std::move(AOwned)), FPlotRec(APlotRec), FDepth(ADepth) {}
  TPlotRec* PlotRec() const { return FPlotRec; }
  std::uint32_t Depth() const { return FDepth; }

private:
  std::unique_ptr<TPlotRec> FOwned;  // a record made by the pick itself (a material point)
  TPlotRec* FPlotRec;
  std::uint32_t FDepth;
};

class TOpenGLRenderer : public TRenderer {
public:
  // The widest picture drawn multisampled through a frame buffer object.
  static constexpr std::int32_t kMaxFBOOutputWidth = 2000;
  // The most primitives of one record a picture sends in one draw (TOpenGLRuntimeSettings::DrawBatch).
  static constexpr std::int32_t kPictureDrawBatch = 16384;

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

  // Frees the colour references and the pick cache when the records or items change.
  void Prepare(TVisChangeModesSet VisChangeModesSet) override;
  // The world point under a client pixel: on the first record there that
  // gives one, else where the ray through the pixel meets the plot data's hit plane.
  TQvxPointRec ClientToWorld(std::int32_t X, std::int32_t Y) override;
  TQvxPointRec ClientToWorldNoHit(std::int32_t X, std::int32_t Y) override { return UnprojectClientPoint(X, Y); }
  bool ClientToWorldFromPlotRec(std::int32_t X, std::int32_t Y, TPlotRec* PlotRec, TQvxPointRec& PointRec) override;
  // Pixel (0, 0) when the point has no finite projection.
  void WorldToClient(const TQvxPointRec& AWorldPoint, std::int32_t& X, std::int32_t& Y) override;
  // The projection of the current camera, for converting many points.
  virtual TClientProjection ClientProjection() const;
  // The world point of a client pixel at window depth 0.5; (0, 0, 1) when it cannot be unprojected.
  TQvxPointRec UnprojectClientPoint(std::int32_t X, std::int32_t Y) const;
  // From the camera towards the client pixel; (0, 0, 1) when it cannot be unprojected.
  TQvxPointRec RayDirectionAt(std::int32_t X, std::int32_t Y) const;

  // Slices and stacks of quadrics: 20 at the better quality, else the symbol
  // draw factor × 100000 / records, held within 4 to 8.
  virtual std::int32_t PrimitiveQuadricPrecision();
  // False for the renderer of 2D views.
  virtual bool Is3D() const { return true; }

  // Material points: the library's renderer of the view (one set from outside
  // is not owned; none without the library, and then everything else is
  // drawn), its results and mesh (referred to, not owned), its parameters.
  void SetMPMRenderer(TMPMRendererWrapper* AWrapper) override;
  // Gives the results to the renderer it holds, or makes one for them (none when the library is missing).
  void SetupMPMVisualization(IResults* AResults, IMesh* AMesh) override;
  // The material point of a cluster's pick colour (hexadecimal 400000 + cluster
  // index) under (X, Y): the only one of its cluster, or the one nearest the
  // camera among those drawn within half the point size of the pixel; 0 for none.
  std::uint64_t PickMaterialPoint(TColor AColor, std::int32_t X, std::int32_t Y);
  TMPMRendererWrapper* MPMRenderer() const override { return FMPMRenderer; }
  // The clusters of these IDs go to the material-point renderer, if there is
  // one; IDs not in the cluster list are left out.
  void SetVisibleClustersForMPMRenderer(const std::vector<std::int32_t>& AClusters) override;
  void SetMPMClusterList(const TClusterList* AClusters) override { FMPMClusterList = AClusters; }
  void SetMPMParameters(std::int32_t AResultIndex, std::int32_t APlotKind, std::int32_t ATensorMode,
                        const TColorMap& AColorMap, double ALegendMinimum, double ALegendMaximum,
                        double AScaleFactor) override;

  // Frames drawn so far; the pick cache belongs to one of them.
  std::uint64_t FrameCount() const { return FFrameCount; }
  // Selection passes drawn so far (picks answered from the cache draw none).
  std::uint64_t SelectionPassCount() const { return FSelectionPassCount; }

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
  // The bitmaps of the texts its record renderers drew last.
  TTextBitmapCache& TextBitmapCache() { return *FTextBitmapCache; }
  // The host of the current output's context; null before the first activation.
  IGLContextHost* ContextHost() const { return FHost; }
  // The display lists and buffer objects its record renderers hold.
  const TGLObjectLedger& GLObjects() const { return *FGLObjects; }
  // The statistics and camera of the frame just drawn (elapsed AElapsedMs), as
  // the OpenGL properties window lists them; the context is current.
  TOpenGLDisplayInfo GatherDisplayInfo(std::int32_t AElapsedMs) const;

protected:
  // One frame onto the output: context, target frame buffer, DrawFrame, then
  // the picture handed to the output.
  void DrawRenderers() override;
  // The picture itself, with the target bound and the viewport set: cleared
  // to the background gradient, camera and lights set, then the record renderers.
  virtual void DrawFrame();
  // Perspective projection (on the projection matrix) and camera (on the
  // modelview matrix, which is left current) from the plot world.
  virtual void SetupProjection();
  void PickPlotRecs(std::int32_t X, std::int32_t Y, std::int32_t PickSize, TPlotRecList& AList) override;
  // The material-point clusters after each renderer list, in their pick colours when picking.
  void DrawAfterRenderers(bool AForPicking) override;
  std::unique_ptr<TPlotRecRendererFactoryAbs> CreateRendererFactory() override;
  bool IsFirstSelectionPass() override { return FColorPlotRecRefList.IsEmpty(); }
  // Clear colour and depth; the background gradient except when picking.
  void ClearBuffers();
  void DrawBackground();
  // Viewport, projection, camera and lights; the plot world's screen vectors.
  void SetupView();
  void SetupLights();
  void ClearLayerSelection(TPlotRecLayer ALayer) override;
  void ClearItemSelection(TVisualizationItem* AVisualizationItem) override;
  void ClearLayerRenderers(TPlotRecLayer ALayer) override;
  void ClearItemRenderers(TVisualizationItem* AVisualizationItem) override;

  std::int32_t DrawingWidth() const;
  std::int32_t DrawingHeight() const;
  void ActivateSelectionContext() { ActivateContext(); }
  // Set up for a new output (a picture's frame buffer is tried at once).
  virtual void CreateContextForOutput();

private:
  void SetupFBOOutput();
  // Builds the normal frame buffer unless the one built last fits.
  bool EnsureNormalFramebuffer(TAAModes AAMode);
  // With the output's context current: its GL objects (frame buffers, and the
  // record renderers' lists, buffers, textures and programs, made again in the
  // next output's context) go, then the contexts.
  void ReleaseContexts();
  // Drops the drawing and picking data of every record renderer, and the pick colours.
  void ClearRecordRendererObjects();
  // The pick cache and the kept selection picture are forgotten.
  void ForgetPicks();
  // Binds the selection frame buffer of the kept picture; false when there is none to read.
  bool ReopenSelectionPicture();
  // Runs AAction with the output's context current, and releases it after.
  template <class F>
  void WithContext(F&& AAction);

  TOutputType FOutputType = TOutputType::otNone;
  TPixelFormat FOutputPixelFormat = TPixelFormat::pfCustom;
  TColorPlotRecRefList FColorPlotRecRefList;
  bool FEnabled = true;
  std::unique_ptr<TFBORenderingHelper> FFBORenderingHelper;
  std::unique_ptr<TOpenGLRuntimeSettings> FOpenGLRuntimeSettings;
  std::unique_ptr<TTextBitmapCache> FTextBitmapCache;
  std::unique_ptr<TGLObjectLedger> FGLObjects;
  TMPMRendererWrapper* FMPMRenderer = nullptr;  // FOwnedMPMRenderer or one set from outside
  std::unique_ptr<TMPMRendererWrapper> FOwnedMPMRenderer;
  IResults* FMPMResults = nullptr;                // not owned
  IMesh* FMPMMesh = nullptr;                      // not owned
  const TClusterList* FMPMClusterList = nullptr;  // not owned
  // The renderer's own context (pictures and canvases); a window brings its own.
  std::unique_ptr<TEGLContext> FContext;
  IGLContextHost* FHost = nullptr;
  // What the normal frame buffer was last built for.
  TAAModes FNormalAAMode = TAAModes::aaNone;
  bool FSelectionFailed = false;
  // The pick cache: the hits of the last selection pass and what it was drawn for.
  std::unique_ptr<std::vector<TSortPlotRec>> FPickCacheList;
  std::int32_t FPickCacheX = 0;
  std::int32_t FPickCacheY = 0;
  std::int32_t FPickCacheSize = 0;
  std::uint64_t FPickCacheFrame = 0;
  // The selection picture in the selection frame buffer is that of frame
  // FSelectionPictureFrame (picks at other pixels of that frame only read it).
  bool FSelectionPictureKept = false;
  std::uint64_t FSelectionPictureFrame = 0;
  std::uint64_t FFrameCount = 0;
  std::uint64_t FSelectionPassCount = 0;
  std::vector<std::uint8_t> FPickPixels;
};

// Releases the renderer's context on every way out of a scope that activated it.
class TDeactivateContext {
public:
  explicit TDeactivateContext(TOpenGLRenderer& ARenderer) : FRenderer(ARenderer) {}
  ~TDeactivateContext() { FRenderer.DeactivateContext(); }
  TDeactivateContext(const TDeactivateContext&) = delete;
  TDeactivateContext& operator=(const TDeactivateContext&) = delete;

private:
  TOpenGLRenderer& FRenderer;
};

}  // namespace qvx
