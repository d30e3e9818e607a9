#include "visualization/rendering/records/PlotRecRotationArrowRenderer.h"

#include <GL/gl.h>

#include <cmath>
#include <numbers>

#include "visualization/core/OpenGLRenderSettings.h"
#include "visualization/core/PlotRecSymbols.h"
#include "visualization/rendering/OpenGLRuntimeSettings.h"

namespace qvx {

namespace plot_rec_rotation_arrow_renderer {

// The arc: 21 segments over three quarters of a turn, radius 2 s.
constexpr std::int32_t kArcSegments = 21;
constexpr double kArcAngle = 1.5 * std::numbers::pi;
constexpr double kArcRadius = 2;
// The head: a chevron s to each side and s / 2 below its tip, which is s / 2 above the arc's end.
constexpr double kHeadRise = 0.5;
constexpr double kReferenceResolution = 96;

}  // namespace plot_rec_rotation_arrow_renderer

namespace rotation_arrow = plot_rec_rotation_arrow_renderer;
using namespace record_gl;

bool TPlotRecRotationArrowRenderer1::AcceptPlotRec(const TPlotRec* PlotRec) const {
  return dynamic_cast<const TPlotRecRotationArrow*>(PlotRec) != nullptr;
}

float TPlotRecRotationArrowRenderer1::LineWidthFor(const TPlotRecRotationArrow& AArrow) const {
  const double resolution = OpenGLRenderSettings() != nullptr ? OpenGLRenderSettings()->FontResolution()
                                                              : rotation_arrow::kReferenceResolution;
  const double width = std::nearbyint(AArrow.LineWidth() * resolution / rotation_arrow::kReferenceResolution);
  // GL refuses widths below 1 (the error would surface in another renderer's check).
  return width >= 1 ? static_cast<float>(width) : 1.0F;
}

void TPlotRecRotationArrowRenderer1::ArrowPass() {
  using namespace rotation_arrow;
  glDisable(GL_LIGHTING);
  struct TLightingBack {
    ~TLightingBack() { glEnable(GL_LIGHTING); }
  } lightingBack;
  const double s = SymbolDrawFactor();
  for (int i = 0; i < PlotRecList().Count(); ++i) {
    const auto* arrow = dynamic_cast<const TPlotRecRotationArrow*>(PlotRecList()[i]);
    if (arrow == nullptr) continue;
    ApplyPlotRecState(arrow);
    SetGLColor(arrow->Color(), arrow->GetIsTransparent());
    OpenGLRuntimeSettings().SetLineStipple(false);
    glLineWidth(LineWidthFor(*arrow));
    const double px = arrow->Position().X(), py = arrow->Position().Y();
    if (!std::isfinite(px) || !std::isfinite(py)) continue;
    // A negative value mirrors every x about the centre.
    const bool mirrored = arrow->Value() < 0;
    const auto x = [&](double AX) { return mirrored ? 2 * px - AX : AX; };
    const auto arc = [&](std::int32_t j, double& AX, double& AY) {
      const double t = j * kArcAngle / kArcSegments;
      AX = px + kArcRadius * s * std::sin(t);
      AY = py + kArcRadius * s * std::cos(t);
    };
    glBegin(GL_LINES);
    double ax = 0, ay = 0;
    arc(0, ax, ay);
    for (std::int32_t j = 0; j < kArcSegments; ++j) {
      double bx = 0, by = 0;
      arc(j + 1, bx, by);
      glVertex3d(x(ax), ay, 0);
      glVertex3d(x(bx), by, 0);
      ax = bx, ay = by;
    }
    // The head at the arc's end (a, b), mirrored with it.
    const double a = x(ax), b = ay;
    glVertex3d(a - s, b - kHeadRise * s, 0);
    glVertex3d(a, b + kHeadRise * s, 0);
    glVertex3d(a, b + kHeadRise * s, 0);
    glVertex3d(a + s, b - kHeadRise * s, 0);
    glEnd();
  }
}

void TPlotRecRotationArrowRenderer2::RenderNormal() {
  CallCompiledList(FCallListNormal, OpenGLRuntimeSettings(), [this] { ArrowPass(); });
}

void TPlotRecRotationArrowRenderer2::Clear() {
  TPlotRecRotationArrowRenderer1::Clear();
  DeleteList(FCallListNormal);
}

}  // namespace qvx
