/*
 * Draws disks as capped cylinders in 3D and as circles of line segments in 2D. The passes walk the
 * held records by index, fetch each through Disk, skip a null, set a display or pick colour and
 * hand the record to a shape method, which leaves out geometry that is not finite. The list class
 * wraps the two cylinder passes in display lists, and the highlight classes run the normal pass
 * while a scope object keeps polygon offset on.
 */
#include "visualization/rendering/records/PlotRecDiscRenderer.h"

#include <GL/gl.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "runtime/CheckedMath.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/rendering/OpenGLRuntimeSettings.h"

namespace qvx {

namespace plot_rec_disc_renderer {

using namespace record_gl;

// The cylinder's radius is this share of the record's radius in units of the symbol draw factor.
constexpr double kRadiusShare = 0.5;
constexpr std::uint8_t kFlatCaps = 1;

// Polygon offset on at -1 for a scope, off again on every way out (the value stays).
class THighlightOffset {
public:
  explicit THighlightOffset(TOpenGLRuntimeSettings& AState) : FState(AState) {
    FState.SetPolygonOffset(true);
    FState.SetPolygonOffsetValue(kHighlightOffset);
  }
  // Switches the offset off rather than restoring it, so an offset that was on before the scope is
  // off afterwards.
  ~THighlightOffset() { FState.SetPolygonOffset(false); }
  // A copy's destructor would end the offset while the first object still needs it.
  THighlightOffset(const THighlightOffset&) = delete;
  THighlightOffset& operator=(const THighlightOffset&) = delete;

private:
  TOpenGLRuntimeSettings& FState;
};

}  // namespace plot_rec_disc_renderer

namespace disc_renderer = plot_rec_disc_renderer;
using namespace record_gl;

// --- 3D -------------------------------------------------------------------------------------

const TPlotRecDisk* TPlotRecDiskRenderer1::Disk(int Index) const {
  if (Index < 0 || Index >= PlotRecList().Count()) return nullptr;
  // Null for a record of another class as well as for an index out of range; callers test for it
  // before drawing.
  return dynamic_cast<const TPlotRecDisk*>(PlotRecList()[Index]);
}

void TPlotRecDiskRenderer1::DrawDiskCylinder(const TPlotRecDisk& ADisk) {
  const TQvxPointRec from = ADisk.StartPoint().AsQvxPointRec(), to = ADisk.EndPoint().AsQvxPointRec();
  // A record radius of 4 at a draw factor of 0.5 gives 4 × 0.5 × 0.5 = 1.
  const double radius = ADisk.Radius() * disc_renderer::kRadiusShare * SymbolDrawFactor();
  if (!IsFinite(from) || !IsFinite(to) || !std::isfinite(radius)) return;
  DrawCylinder(from, to, radius, disc_renderer::kFlatCaps);
}

void TPlotRecDiskRenderer1::CylinderPass() {
  for (int i = 0; i < PlotRecList().Count(); ++i) {
    const TPlotRecDisk* disk = Disk(i);
    if (disk == nullptr) continue;
    ApplyPlotRecState(disk);
    SetGLColor(disk->Color(), disk->GetIsTransparent());
    DrawDiskCylinder(*disk);
  }
}

void TPlotRecDiskRenderer1::CylinderPickPass(bool FirstTime) {
  for (int i = 0; i < PlotRecList().Count(); ++i) {
    const TPlotRecDisk* disk = Disk(i);
    if (disk == nullptr) continue;
    // The list position goes in as the index, so skipped records leave gaps and the others keep
    // their numbers.
    SetPickColor(FirstTime, PlotRecList()[i], i);
    DrawDiskCylinder(*disk);
  }
}

void TPlotRecDiskRenderer2::RenderNormal() {
  // The list holds radii computed when it was recorded; a new draw factor shows only once the list
  // is deleted and recorded again.
  CallCompiledList(FCallListNormal, OpenGLRuntimeSettings(), [this] { CylinderPass(); });
}

void TPlotRecDiskRenderer2::RenderSelect(bool FirstTime) {
  if (FirstTime) DeleteList(FCallListSelect);
  // Passes true whatever FirstTime is, because the pass runs only while a list is being recorded,
  // and that can also happen on a later pass if the list is gone.
  CallCompiledList(FCallListSelect, OpenGLRuntimeSettings(), [this] { CylinderPickPass(true); });
}

void TPlotRecDiskRenderer2::Clear() {
  TPlotRecDiskRenderer1::Clear();
  DeleteList(FCallListNormal);
}

void TPlotRecDiskRenderer2::ClearSelection() {
  TPlotRecDiskRenderer1::ClearSelection();
  DeleteList(FCallListSelect);
}

void TPlotRecSelectedDiskRenderer1::RenderNormal() {
  // Needs a name: an unnamed temporary would be destroyed at the end of this statement, before the
  // pass draws.
  const disc_renderer::THighlightOffset offset(OpenGLRuntimeSettings());
  CylinderPass();
}

// --- 2D -------------------------------------------------------------------------------------

const TPlotRecDisk* TPlotRecDiskRenderer12D::Disk(int Index) const {
  if (Index < 0 || Index >= PlotRecList().Count()) return nullptr;
  return dynamic_cast<const TPlotRecDisk*>(PlotRecList()[Index]);
}

std::int32_t TPlotRecDiskRenderer12D::OutlineSegments(const TPlotRecDisk& ADisk, std::int32_t ASegments) const {
  if (ADisk.AsSymbol()) return ASegments;
  // Segments of one length on screen: as many more as the factor is below 1, none from a factor of 2 on.
  const double k = std::nearbyint(1 / SymbolDrawFactor());
  // With 20 segments, a factor of 0.25 gives k = 4 and 80 segments; a factor of 2 gives 0.5, which
  // rounds to the even 0, so no segments.
  const double segments = k * ASegments;
  // Written as a negated range test so that NaN fails it too; a factor of 0 makes k infinite and
  // also raises.
  if (!(segments >= std::numeric_limits<std::int32_t>::min() && segments <= std::numeric_limits<std::int32_t>::max()))
    RaiseRangeError();
  return static_cast<std::int32_t>(segments);
}

void TPlotRecDiskRenderer12D::DrawDiskOutline(const TPlotRecDisk& ADisk, std::int32_t ASegments) {
  const std::int32_t n = OutlineSegments(ADisk, ASegments);
  const double f = ADisk.AsSymbol() ? ADisk.Radius() * SymbolDrawFactor() : ADisk.Radius();
  const TQvxPointRec& c = ADisk.CenterPoint();
  if (!IsFinite(c) || !std::isfinite(f)) return;
  const auto point = [&](std::int32_t i) {
    // q(n) is q(0) again, so the circle closes exactly.
    const double t = i == n ? 0 : i * 2 * std::numbers::pi / n;
    return TQvxPointRec(c.X + std::sin(t) * f, c.Y + std::cos(t) * f, c.Z);
  };
  // With n = 0 this call takes the i == n branch and so does not divide by zero; the loop then
  // draws nothing.
  TQvxPointRec q0 = point(0);
  for (std::int32_t i = 0; i < n; ++i) {
    const TQvxPointRec q1 = point(i + 1);
    DrawLineSegment(q0, q1);
    q0 = q1;
  }
}

void TPlotRecDiskRenderer12D::OutlinePass(std::int32_t ASegments) {
  for (int i = 0; i < PlotRecList().Count(); ++i) {
    const TPlotRecDisk* disk = Disk(i);
    if (disk == nullptr) continue;
    ApplyPlotRecState(disk);
    SetGLColor(disk->Color(), disk->GetIsTransparent());
    DrawDiskOutline(*disk, ASegments);
  }
}

void TPlotRecDiskRenderer12D::RenderSelect(bool FirstTime) {
  for (int i = 0; i < PlotRecList().Count(); ++i) {
    const TPlotRecDisk* disk = Disk(i);
    if (disk == nullptr) continue;
    SetPickColor(FirstTime, PlotRecList()[i], i);
    // The normal pass's segment count, so the pickable outline matches the one on screen.
    DrawDiskOutline(*disk, kSegments);
  }
}

void TPlotRecSelectedDiskRenderer12D::RenderNormal() {
  const disc_renderer::THighlightOffset offset(OpenGLRuntimeSettings());
  OutlinePass(kSegments);
}

}  // namespace qvx
