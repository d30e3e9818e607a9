// The renderers of torus segments with arrows (TPlotRecTorusSegmentWithArrows),
// the symbol of a rotation or a moment: a tube of 100 × 100 quads along an arc
// about the record's centre in its local frame (local x along the first axis,
// local z along the third), from angle Start to Stop about local z, with an
// arrow head at either end when the record shows it (a cone twice the tube's
// radius at its base and four times it long, on a disc) and otherwise a flat
// disc closing the tube. With the symbol size the arc's radius is 20 × Radius
// symbol draw factors and the tube's 0.1 × LineWidth of them; without it both
// are in model units (the tube 0.1 × LineWidth).
//
// Class 1 serves hardware mode 1 in immediate mode; class 2 (modes 2 to 6)
// compiles the same drawing into a display list once and replays it until it
// is cleared. All tori of a run share one renderer; drawn at the normal and
// the better quality, never picked.
#pragma once

#include <cstdint>
#include <string>

#include "core/QvxPoint.h"
#include "visualization/rendering/PlotRecOpenGlRenderer.h"
#include "visualization/rendering/records/RecordGL.h"

namespace qvx {

class TPlotRecTorusSegmentWithArrows;

// The turns about y, x and z (radians, in that order) that take the x axis
// along A1 and the z axis along A3, for an orthonormal frame: the first is 0
// when A3 lies along the y axis.
struct TTorusFrameAngles {
  double AboutY = 0;
  double AboutX = 0;
  double AboutZ = 0;
};
TTorusFrameAngles TorusFrameAngles(const TQvxPointRec& A1, const TQvxPointRec& A3);

class TPlotRecTorusSegmentWithArrowsRenderer1 : public TPlotRecOpenGlRenderer {
public:
  using TPlotRecOpenGlRenderer::TPlotRecOpenGlRenderer;
  std::string ClassName() const override { return "TPlotRecTorusSegmentWithArrowsRenderer1"; }

  bool AcceptPlotRec(const TPlotRec* PlotRec) const override;
  void RenderNormal() override;
  void RenderExport() override { RenderNormal(); }

protected:
  ~TPlotRecTorusSegmentWithArrowsRenderer1() override = default;
  void DrawTorusSegment(const TPlotRecTorusSegmentWithArrows& ATorus);
};

class TPlotRecTorusSegmentWithArrowsRenderer2 : public TPlotRecTorusSegmentWithArrowsRenderer1 {
public:
  using TPlotRecTorusSegmentWithArrowsRenderer1::TPlotRecTorusSegmentWithArrowsRenderer1;
  std::string ClassName() const override { return "TPlotRecTorusSegmentWithArrowsRenderer2"; }

  // The display list, compiled on the first pass after Clear.
  void RenderNormal() override;
  void Clear() override;

  std::uint32_t DisplayList() const { return FDisplayList.Name; }

protected:
  ~TPlotRecTorusSegmentWithArrowsRenderer2() override = default;

private:
  record_gl::TCompiledList FDisplayList;
};

}  // namespace qvx
