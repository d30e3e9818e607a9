// Reading plot records back in the terms a test states them: a triangle batch
// as its triangles (corners in stored order, colour, element side), so that a
// scene-builder test compares what it built with a table of expected faces.
#pragma once

#include <array>
#include <cstdint>
#include <ostream>
#include <vector>

#include "core/QvxPoint.h"
#include "visualization/core/PlotRecTris.h"

namespace qvx::test {

struct TReadTriangle {
  // Vertex 0, 1, 2 as stored (AddTri stores P3, P2, P1).
  std::array<TQvxPointRec, 3> Corners;
  TColor Color = 0;
  T3DElemSide* Side = nullptr;

  // Corners equal within 1e-10 per coordinate (the record stores single precision:
  // compare with values a float holds exactly, or with ExpectNear).
  friend bool operator==(const TReadTriangle& A, const TReadTriangle& B) {
    return A.Corners == B.Corners && A.Color == B.Color && A.Side == B.Side;
  }
  friend std::ostream& operator<<(std::ostream& AStream, const TReadTriangle& ATriangle) {
    AStream << "{";
    for (const TQvxPointRec& corner : ATriangle.Corners) AStream << corner.ToString() << " ";
    return AStream << "colour " << ATriangle.Color << ", side " << static_cast<const void*>(ATriangle.Side) << "}";
  }
};

// The Count triangles of the batch, in order.
inline std::vector<TReadTriangle> ReadTriangles(const TPlotRecTris& ABatch) {
  std::vector<TReadTriangle> result(static_cast<std::size_t>(ABatch.Count()));
  for (std::int32_t t = 0; t < ABatch.Count(); ++t) {
    TReadTriangle& triangle = result[static_cast<std::size_t>(t)];
    for (std::int32_t v = 0; v < 3; ++v) {
      const std::int32_t at = 9 * t + 3 * v;
      triangle.Corners[static_cast<std::size_t>(v)] = {ABatch.GetVectorValueAt(at), ABatch.GetVectorValueAt(at + 1),
                                                       ABatch.GetVectorValueAt(at + 2)};
    }
    triangle.Color = ABatch.GetColorAt(t);
    triangle.Side = ABatch.GetElementSide(t);
  }
  return result;
}

}  // namespace qvx::test
