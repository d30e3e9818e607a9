#include "materials/framework/core/MMSupportFunctions.h"

#include <cmath>
#include <limits>

namespace qvx {

namespace mm_support_functions {

constexpr double kMMZero = 1e-12;
constexpr double kMMNaN = std::numeric_limits<double>::quiet_NaN();

// The larger of the candidates at or below 1; NaN when neither is.
double largestUpToOne(double AFirst, double ASecond) {
  double best = kMMNaN;
  for (double root : {AFirst, ASecond})
    if (root <= 1.0 && (std::isnan(best) || root > best)) best = root;
  return best;
}

// b x² + c x + d = 0, down to the linear equation.
double solveQuadratic(double AB, double AC, double AD) {
  if (std::fabs(AB) <= kMMZero) {
    if (std::fabs(AC) <= kMMZero) return kMMNaN;
    return largestUpToOne(-AD / AC, kMMNaN);
  }
  const double discriminant = AC * AC - 4.0 * AB * AD;
  if (discriminant < 0.0) return kMMNaN;
  const double root = std::sqrt(discriminant);
  return largestUpToOne((-AC + root) / (2.0 * AB), (-AC - root) / (2.0 * AB));
}

}  // namespace mm_support_functions

using namespace mm_support_functions;

double TMMSupportFunctions::SolveCubic(double AA, double AB, double AC, double AD) {
  if (std::fabs(AA) <= kMMZero) return solveQuadratic(AB, AC, AD);
  const double p = AB / AA;
  const double q = AC / AA;
  const double r = AD / AA;
  const double bigQ = (p * p - 3.0 * q) / 9.0;
  const double bigS = (2.0 * p * p * p - 9.0 * p * q + 27.0 * r) / 54.0;
  const double q3 = bigQ * bigQ * bigQ;
  if (q3 - bigS * bigS > 0.0) {
    // Three real roots, in the trigonometric form m sin((θ + k 2π) / 3) − p/3
    // for k = −1, 0, 1 (one sine and one cosine give all three); a root above 1
    // is no K0nc.
    const double theta = std::asin(bigS / std::sqrt(q3));
    const double m = 2.0 * std::sqrt(bigQ);
    const double s = std::sin(theta / 3.0);
    const double c = std::cos(theta / 3.0);
    constexpr double halfRoot3 = 0.8660254037844386;
    double result = kMMNaN;
    for (double sine : {-0.5 * s - halfRoot3 * c, s, -0.5 * s + halfRoot3 * c}) {
      const double root = m * sine - p / 3.0;
      if (root <= 1.0 && (std::isnan(result) || root > result)) result = root;
    }
    return result;
  }
  // One real root.
  const double t = std::cbrt(std::sqrt(bigS * bigS - q3) + std::fabs(bigS));
  // t is 0 only for a triple root (Q = S = 0), which is then -p/3.
  double u = t == 0.0 ? 0.0 : t + bigQ / t;
  if (bigS < 0.0) u = -u;
  return -u - p / 3.0;
}

double TMMSupportFunctions::Calculate_K0Nc(double AM, double ANu, double ARatio) {
  const double m2 = AM * AM / 9.0;
  const double a = m2 * (1.0 - 2.0 * ANu) * ARatio;
  const double b = -m2 * (1.0 + ANu) - (1.0 - 2.0 * ANu) * (ARatio - 1.0);
  const double c = (2.0 * ANu - 1.0) * ARatio;
  const double d = 1.0 + ANu;
  return SolveCubic(8.0 * a - 4.0 * b + 2.0 * c - d, 12.0 * a - 3.0 * c + 3.0 * d, 6.0 * a + 3.0 * b - 3.0 * d,
                    a + b + c + d);
}

}  // namespace qvx
