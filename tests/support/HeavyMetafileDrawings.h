// Metafile drawings of many heavy shapes, as crafted previews hold them, for the
// tests and benchmarks of the pictures drawn from them: self-crossing polygons
// and lines, lines across the drawing with a wide pen, short lines whose pen's
// square caps make each a square of the pen's width.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "objects/EnhancedMetafile.h"

namespace qvx::test {

// AN star polygons of APoints points, each crossing itself at every point and spanning the drawing (20,000 units).
inline TMetafileDrawing SelfCrossingPolygons(std::size_t AN, std::size_t APoints = 1024) {
  TMetafileDrawing drawing;
  TMetafileShape star;
  star.Kind = TMetafileShape::TKind::mskPolygon;
  const double turn = 2 * 3.141592653589793 * 0.4999;
  for (std::size_t i = 0; i < APoints; ++i)
    star.Points.push_back({static_cast<std::int32_t>(std::lround(10000 * std::cos(turn * static_cast<double>(i)))),
                           static_cast<std::int32_t>(std::lround(10000 * std::sin(turn * static_cast<double>(i))))});
  drawing.Shapes.assign(AN, star);
  return drawing;
}

// AN lines of APoints points, each crossing itself at every point and spanning the drawing, with a pen of APen units
// (by default 1/12 of the drawing's width, 150 pixels in a chart's preview).
inline TMetafileDrawing SelfCrossingLines(std::size_t AN, std::size_t APoints = 1024, std::int32_t APen = 20000 / 12) {
  TMetafileDrawing drawing = SelfCrossingPolygons(AN, APoints);
  for (TMetafileShape& shape : drawing.Shapes) {
    shape.Kind = TMetafileShape::TKind::mskPolyline;
    shape.PenWidth = APen;
  }
  return drawing;
}

// AN lines across a drawing 10,000 units wide with a pen 1,000 units wide.
inline TMetafileDrawing WideLines(std::size_t AN) {
  TMetafileDrawing drawing;
  for (std::size_t i = 0; i < AN; ++i) {
    TMetafileShape line;
    line.PenWidth = 1000;
    line.Points = {{0, static_cast<std::int32_t>(i % 10000)}, {10000, static_cast<std::int32_t>((i * 37) % 10000)}};
    drawing.Shapes.push_back(line);
  }
  return drawing;
}

// AN slanted lines one unit long with a pen 1,000 units wide, scattered over a drawing 300 units wide: each is a
// square of the pen's width drawn by its caps (4,000 pixels wide in a chart's preview).
inline TMetafileDrawing ShortWideLines(std::size_t AN) {
  TMetafileDrawing drawing;
  for (std::size_t i = 0; i < AN; ++i) {
    TMetafileShape line;
    line.PenWidth = 1000;
    const auto x = static_cast<std::int32_t>((i * 7919) % 300), y = static_cast<std::int32_t>((i * 104729) % 300);
    line.Points = {{x, y}, {x + 1, y + 1}};
    drawing.Shapes.push_back(line);
  }
  return drawing;
}

}  // namespace qvx::test
