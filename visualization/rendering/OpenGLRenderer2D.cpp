#include "visualization/rendering/OpenGLRenderer2D.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "core/Math3D.h"
#include "runtime/FloatingPointMask.h"
#include "visualization/core/OpenGLRenderSettings.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/PlotRecSymbols.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/core/VisualizationItems.h"
#include "visualization/rendering/OpenGLRuntimeSettings.h"
#include "visualization/rendering/PlotRecOpenGlRenderer.h"
#include "visualization/rendering/PlotRecRendererFactoryOpenGL2D.h"

namespace qvx {

namespace opengl_renderer_2d {

// Quadric slices: at the better quality, and the range otherwise (and without records).
constexpr std::int32_t kExportQuadricPrecision = 24;
constexpr std::int32_t kMinQuadricPrecision = 4;
constexpr std::int32_t kMaxQuadricPrecision = 12;
constexpr double kQuadricPrecisionScale = 1000000;
// The clip planes lie at twice the symbol draw factor, never nearer than this.
constexpr double kClipFactor = 2;
constexpr double kMinClipDistance = 1;
// A client pixel's world point lies at its centre.
constexpr double kHalfPixel = 0.5;

// A rectangle GL can project: finite with extent both ways.
bool Projectable(const TRRect& R) {
  return std::isfinite(R.Left) && std::isfinite(R.Right) && std::isfinite(R.Top) && std::isfinite(R.Bottom) &&
         R.Left != R.Right && R.Top != R.Bottom;
}

void ClipPlanesFor(double AFactor, double& ANear, double& AFar) {
  const double f = std::isfinite(AFactor) ? AFactor : 0;
  ANear = std::min(-kClipFactor * f, -kMinClipDistance);
  AFar = std::max(kClipFactor * f, kMinClipDistance);
}

}  // namespace opengl_renderer_2d

TOpenGLRenderer2D::TOpenGLRenderer2D(TObject* AOwner, TColorManager* AColorManager,
                                     TVisualizationItems* AVisualizationItems)
    : TOpenGLRenderer(AOwner, AColorManager, AVisualizationItems) {
  // Before any output: every context this renderer activates resets the cache with depth handling off.
  OpenGLRuntimeSettings().SetIs2D(true);
}

double TOpenGLRenderer2D::SymbolFactor(double& APixelSize) const {
  const TPlotWorld* world = PlotWorld();
  if (world == nullptr) return 0;
  const double zoom = world->ZoomInfo().Factor();
  APixelSize = zoom != 0 && std::isfinite(zoom) ? 1 / zoom : 1;
  const double symbolSize = RenderSettings() != nullptr ? RenderSettings()->SymbolSize() : 0;
  return APixelSize * symbolSize * world->BoundingBox().Diagonal();
}

double TOpenGLRenderer2D::GetSymbolDrawFactor() { return SymbolFactor(FPixelSize); }

std::int32_t TOpenGLRenderer2D::PrimitiveQuadricPrecision() {
  using namespace opengl_renderer_2d;
  if (RenderSettings() != nullptr && RenderSettings()->Quality() == TRenderQuality::rqBetter)
    return kExportQuadricPrecision;
  const std::int32_t records = GetPlotRecCount();
  // Without records (or with a size that is no number) the finest of the range.
  if (records <= 0) return kMaxQuadricPrecision;
  const double symbolSize = RenderSettings() != nullptr ? RenderSettings()->SymbolSize() : 0;
  const double precision = symbolSize * kQuadricPrecisionScale / records;
  if (std::isnan(precision)) return kMaxQuadricPrecision;
  return static_cast<std::int32_t>(std::nearbyint(
      std::clamp(precision, static_cast<double>(kMinQuadricPrecision), static_cast<double>(kMaxQuadricPrecision))));
}

bool TOpenGLRenderer2D::ViewRect(TRRect& ARect) const {
  const std::int32_t width = DrawingWidth(), height = DrawingHeight();
  if (PlotWorld() == nullptr || width < 1 || height < 1) return false;
  ARect = PlotWorld()->GetViewRect(static_cast<double>(width) / height);
  return true;
}

void TOpenGLRenderer2D::ClipPlanes(double& ANear, double& AFar) const {
  double pixelSize = 1;
  opengl_renderer_2d::ClipPlanesFor(SymbolFactor(pixelSize), ANear, AFar);
}

void TOpenGLRenderer2D::SetupProjection() {
  using namespace opengl_renderer_2d;
  // The projection matrix is current and holds the identity.
  TRRect r;
  const bool drawable = ViewRect(r) && Projectable(r);
  if (drawable) {
    const double width = DrawingWidth(), height = DrawingHeight();
    const double diagonal = std::sqrt(width * width + height * height);
    FScreenFactor = diagonal == 0 ? 1 : diagonal / TPlotRecOpenGlRenderer::kReferenceScreenDiagonal;
    double zNear = 0, zFar = 0;
    opengl_renderer_2d::ClipPlanesFor(GetSymbolDrawFactor(), zNear, zFar);
    // R.Top is the smaller y: world y runs up the window.
    glOrtho(r.Left, r.Right, r.Top, r.Bottom, zNear, zFar);
  }
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

TClientProjection TOpenGLRenderer2D::ClientProjection() const {
  using namespace opengl_renderer_2d;
  TRRect r;
  if (!ViewRect(r) || !Projectable(r)) return {};
  double zNear = 0, zFar = 0;
  ClipPlanes(zNear, zFar);
  return TClientProjection(OrthoViewMatrix(r.Left, r.Right, r.Top, r.Bottom, zNear, zFar), DrawingWidth(),
                           DrawingHeight());
}

TQvxPointRec TOpenGLRenderer2D::ClientToWorldNoHit(std::int32_t X, std::int32_t Y) {
  using opengl_renderer_2d::kHalfPixel;
  const TFloatingPointMask masked;
  TRRect r;
  if (!ViewRect(r)) return {};
  const double w = DrawingWidth(), h = DrawingHeight();
  // Client y grows downwards, world y upwards.
  return {r.Right + (r.Left - r.Right) * (w - (X + kHalfPixel)) / w,
          r.Top + (r.Bottom - r.Top) * (h - (Y + kHalfPixel)) / h, 0};
}

bool TOpenGLRenderer2D::ClientToWorldFromPlotRec(std::int32_t X, std::int32_t Y, TPlotRec* PlotRec,
                                                 TQvxPointRec& PointRec) {
  const TFloatingPointMask masked;
  bool answer = false;
  if (auto* pipe = dynamic_cast<TPlotRecPipe*>(PlotRec)) {
    const TQvxPointRec p = ClientToWorldNoHit(X, Y);
    answer = TMath3D::IntersectionOrClosestPointOnFirstLine(pipe->StartPoint(), pipe->EndPoint() - pipe->StartPoint(),
                                                            p, TQvxPointRec::UnitZ(), PointRec);
  } else if (dynamic_cast<TPlotRecSymbolNode*>(PlotRec) != nullptr ||
             dynamic_cast<TPlotRecSymbol_MPMPoint*>(PlotRec) != nullptr ||
             dynamic_cast<TPlotRecSymbolStressPoint*>(PlotRec) != nullptr ||
             dynamic_cast<TPlotRecSymbolPointSupport*>(PlotRec) != nullptr) {
    const TQvxPoint& position = static_cast<THelperSymbolPlotRec*>(PlotRec)->Position();
    PointRec = {position.X(), position.Y(), position.Z()};
    answer = true;
  }
  PointRec.Z = 0;
  return answer;
}

TQvxPointRec TOpenGLRenderer2D::ClientToWorld(std::int32_t X, std::int32_t Y) {
  const TFloatingPointMask masked;
  TQvxPointRec point;
  // Without an output nothing can be under the pixel: its centre in the plane is the answer.
  if (Enabled() && OutputType() != TOutputType::otNone) {
    const std::unique_ptr<TPlotRecList> hits = PlotRecsAt(X, Y, 1);
    for (int i = 0; i < hits->Count(); ++i)
      if (ClientToWorldFromPlotRec(X, Y, (*hits)[i], point)) return point;
  }
  point = ClientToWorldNoHit(X, Y);
  point.Z = 0;
  return point;
}

void TOpenGLRenderer2D::DrawRenderers() {
  const TRenderQuality quality = RenderSettings() != nullptr ? RenderSettings()->Quality() : TRenderQuality::rqNormal;
  // Quick and picking passes leave the flag, so that the first full frame after a zoom still sees it.
  if (PlotWorld() != nullptr && PlotWorld()->ZoomChanged() &&
      (quality == TRenderQuality::rqNormal || quality == TRenderQuality::rqBetter))
    PlotWorld()->SetZoomChanged(false);
  TOpenGLRenderer::DrawRenderers();
}

void TOpenGLRenderer2D::ClearZoomDependentRenderers() {
  bool updated = false;
  {
    ActivateContext();
    const TDeactivateContext deactivate(*this);
    TRenderer::ClearZoomDependentRenderers();
    const auto update = [&](const TRendererList& AList) {
      for (const TPlotRecRendererPtr& renderer : AList)
        if (renderer->IsZoomDepenant())
          if (auto* openGL = dynamic_cast<TPlotRecOpenGlRenderer*>(renderer.get())) {
            openGL->Update(*this);
            updated = true;
          }
    };
    update(PlotRecRendererList());
    if (VisualizationItems() != nullptr)
      for (TVisualizationItem* item : VisualizationItems()->List())
        if (const TRendererList* list = ItemRenderers(item)) update(*list);
  }
  ActivateSelectionContext();
  const TDeactivateContext deactivate(*this);
  if (!updated) return;
  // The pick geometry of the zoom-dependent records changed: every pick colour is handed out anew.
  ColorPlotRecRefList().Clear();
  for (const TPlotRecRendererPtr& renderer : PlotRecRendererList()) renderer->ClearSelection();
  if (VisualizationItems() != nullptr)
    for (TVisualizationItem* item : VisualizationItems()->List()) TRenderer::ClearItemSelection(item);
}

std::unique_ptr<TPlotRecRendererFactoryAbs> TOpenGLRenderer2D::CreateRendererFactory() {
  return std::make_unique<TPlotRecRendererFactoryOpenGL2D>(*this);
}

void TOpenGLRenderer2D::CreateContextForOutput() {
  TOpenGLRenderer::CreateContextForOutput();
  ActivateContext();
  const TDeactivateContext deactivate(*this);
  // Reset keeps depth test, depth writes and polygon offset off in 2D, on GL and in the cache.
  OpenGLRuntimeSettings().SetIs2D(true);
  OpenGLRuntimeSettings().Reset();
}

}  // namespace qvx
