// The renderers of rotation arrows (TPlotRecRotationArrow) in 2D views: a
// three-quarter circle of radius 2 × the symbol draw factor around the
// position, in the plane z = 0, with a chevron head at its end pointing up.
// It runs clockwise from the top for a value of 0 or more and counter-clockwise
// (mirrored about the position) for a negative one. Class 1 draws in
// immediate mode, class 2 (modes 2 to 6) replays that from a display list;
// both follow the zoom. Rotation arrows are never picked and are left out of
// quick passes. The line width is the record's, at 96 dots per inch, rounded,
// and never below 1 pixel; a position that is not a number draws nothing.
#pragma once

#include <cstdint>
#include <string>

#include "visualization/rendering/PlotRecOpenGlRenderer.h"
#include "visualization/rendering/records/RecordGL.h"

namespace qvx {

class TPlotRecRotationArrow;

class TPlotRecRotationArrowRenderer1 : public TPlotRecOpenGlRenderer {
public:
  using TPlotRecOpenGlRenderer::TPlotRecOpenGlRenderer;
  std::string ClassName() const override { return "TPlotRecRotationArrowRenderer1"; }

  // Any rotation arrow, whether or not records are held.
  bool AcceptPlotRec(const TPlotRec* PlotRec) const override;
  void RenderNormal() override { ArrowPass(); }
  void RenderExport() override { RenderNormal(); }
  void RenderQuick() override {}
  void RenderSelect(bool) override {}
  bool IsZoomDepenant() const override { return true; }

  // The width glLineWidth gets for a record's line width.
  float LineWidthFor(const TPlotRecRotationArrow& AArrow) const;

protected:
  ~TPlotRecRotationArrowRenderer1() override = default;
  // Unlit, each arrow under its own state and colour; lighting on afterwards.
  void ArrowPass();
};

class TPlotRecRotationArrowRenderer2 : public TPlotRecRotationArrowRenderer1 {
public:
  using TPlotRecRotationArrowRenderer1::TPlotRecRotationArrowRenderer1;
  std::string ClassName() const override { return "TPlotRecRotationArrowRenderer2"; }

  void RenderNormal() override;
  void Clear() override;
  std::uint32_t CallListNormal() const { return FCallListNormal.Name; }

protected:
  ~TPlotRecRotationArrowRenderer2() override = default;

private:
  record_gl::TCompiledList FCallListNormal;
};

}  // namespace qvx
