#include "visualization/rendering/records/PlotRecCrossSecRenderer.h"

#include <GL/gl.h>

#include <memory>

#include "core/Poly.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/rendering/OpenGLRuntimeSettings.h"
#include "visualization/rendering/records/PlotRecScanlineRenderer.h"
#include "visualization/rendering/records/SymbolShapes.h"

namespace qvx {

namespace plot_rec_cross_sec_renderer {

constexpr const char* kCaller = "DrawCrossSec";
// The tube of a section line, in symbol factors; its ends are domes (cap kind 2).
constexpr double kLineRadius = 0.375;
constexpr std::uint8_t kDomedEnds = 2;
// The labels stand on their point (VertAlign 1).
constexpr std::int32_t kStanding = 1;

}  // namespace plot_rec_cross_sec_renderer

void TPlotRecCrossSecRenderer1::RenderNormal() {
  for (int i = 0; i < PlotRecList().Count(); ++i)
    if (const auto* section = dynamic_cast<const TPlotRecCrossSec*>(PlotRecList()[i])) DrawCrossSec(*section);
}

void TPlotRecCrossSecRenderer1::DrawCrossSec(const TPlotRecCrossSec& ASection) {
  using namespace plot_rec_cross_sec_renderer;
  const TQvxPointList& points = ASection.Poly().PointList();
  std::string letter = LabelLetter(ASection.CrossSecIndex());
  if (letter.empty()) letter = std::to_string(ASection.CrossSecIndex());
  const TQvxPointRec above(0, SymbolDrawFactor(), 0);
  // The letters are read over the model: a section's ends lie on or in the soil, whose faces would cover them.
  const auto label = [&](int AIndex, const std::string& AText) {
    const TQvxPointRec at = points[AIndex]->AsQvxPointRec();
    TOpenGLRuntimeSettings& state = OpenGLRuntimeSettings();
    const bool depthTest = state.DepthTest();
    state.SetDepthTest(false);
    symbol_shapes::DrawLabel(*this, at, at + above, false, kStanding, AText);
    state.SetDepthTest(depthTest);
  };
  if (ASection.PRCSType() == TPRCSType::prcsline) {
    if (points.Count() < 2) return;
    ApplyPlotRecState(&ASection);
    SetGLColor(ASection.Color());
    DrawCylinder(points[0]->AsQvxPointRec(), points[1]->AsQvxPointRec(), kLineRadius * SymbolDrawFactor(), kDomedEnds);
    label(0, letter);
    label(1, letter + "*");
  } else {
    std::unique_ptr<TQvxPoint> v0, v1, normal;
    if (points.Count() >= 3) ASection.Poly().CalculateNormal(v0, v1, normal);
    if (!normal) return;
    ApplyPlotRecState(&ASection);
    // Always see-through, whatever the record's own transparency.
    TOpenGLRuntimeSettings& state = OpenGLRuntimeSettings();
    state.SetBlend(true);
    SetGLColor(ASection.Color(), true);
    state.SetCull(false);
    SendNormal(normal->AsQvxPointRec().Normalized());
    DrawPolygon(ASection.Poly());
    state.SetCull(true);
    label(0, letter);
    label(2, letter + "*");
  }
  CheckGLError(kCaller);
}

}  // namespace qvx
