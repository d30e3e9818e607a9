// The renderer of the scan line of iso-line plots (TPlotRecScanline): the
// line between its two defining points in the scan-line colour, spheres at the
// minimum and maximum (radius the symbol draw factor) and at the crossings
// with the iso-lines (0.7 of it), and their labels: "Min" and "Max", and each
// crossing's iso-line letter (A for iso-line 0) or its value with 3 digits.
// Entries of a user line's or a position line's header have neither marker
// nor label.
//
// In a 3D view the markers are depth tested; the labels of a position line sit
// in framed boxes at the end of black leaders along each crossing's normal,
// depth tested too, while the labels of the other lines are drawn over the
// model without a box. In a 2D view the labels start a symbol factor to the
// right of their point and stand on it. One renderer per record, serving every
// hardware mode in immediate mode; drawn at the normal and the better quality,
// never picked; in 2D views it depends on the zoom (its sizes follow it).
#pragma once

#include <cstdint>
#include <string>

#include "visualization/rendering/PlotRecOpenGlRenderer.h"

namespace qvx {

class TPlotRecScanline;

// The label letter of a number: the character with code 65 + ANumber ("A" for
// 0), as one UTF-8 character; empty when that code is no character of the
// basic multilingual plane (a negative or a huge number).
std::string LabelLetter(std::int64_t ANumber);

class TPlotRecScanlineRenderer1 : public TPlotRecOpenGlRenderer {
public:
  using TPlotRecOpenGlRenderer::TPlotRecOpenGlRenderer;
  std::string ClassName() const override { return "TPlotRecScanlineRenderer1"; }

  // Nothing for a line of type sltOFF.
  void RenderNormal() override;
  void RenderExport() override { RenderNormal(); }
  bool IsZoomDepenant() const override { return !Is3D(); }

protected:
  ~TPlotRecScanlineRenderer1() override = default;
  void DrawScanline3D(const TPlotRecScanline& AScanline);
  // Depth test and writes come back as they were, in GL and in the state cache.
  void DrawScanline2D(const TPlotRecScanline& AScanline);
};

}  // namespace qvx
