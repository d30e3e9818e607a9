// Small pieces the quality measures of the soil elements share.
#pragma once

#include <algorithm>

namespace qvx::element_quality {

// A running minimum and maximum, from 1e100 and −1e100.
struct TMinMax {
  double Min = 1e100;
  double Max = -1e100;
  void Add(double AValue) {
    Min = std::min(Min, AValue);
    Max = std::max(Max, AValue);
  }
  // Smallest over largest; 0 when the largest is 0 (everything collapsed).
  double Ratio() const { return Max == 0.0 ? 0.0 : Min / Max; }
};

// The quality of a triangle with side lengths a, b, c:
// (b + c − a)(c + a − b)(a + b − c) / (a b c), 1 when equilateral, 0 when collapsed.
inline double TriangleQuality(double a, double b, double c) {
  const double product = a * b * c;
  if (product == 0.0) return 0.0;
  return (b + c - a) * (c + a - b) * (a + b - c) / product;
}

}  // namespace qvx::element_quality
