// Material-model support: the normally consolidated earth-pressure coefficient
// K0nc of the Modified Cam-Clay model from the slope M of the critical state
// line, the unloading-reloading Poisson's ratio ν and the ratio R = λ/κ, the
// root at or below 1 of a cubic in K0nc.
#pragma once

namespace qvx {

class TMMSupportFunctions {
public:
  TMMSupportFunctions() = delete;

  // K0nc, or NaN when the cubic has no usable root (all three real roots above
  // 1, or a degenerate cubic without a real root at or below 1).
  static double Calculate_K0Nc(double AM, double ANu, double ARatio);

  // The root a cubic a x³ + b x² + c x + d = 0 yields: with three real roots the
  // largest at or below 1 (NaN when all exceed 1); with one real root that root
  // (unbounded). A leading coefficient within 1e-12 of zero leaves the quadratic
  // (then the linear) equation, whose largest real root at or below 1 counts.
  static double SolveCubic(double AA, double AB, double AC, double AD);
};

}  // namespace qvx
