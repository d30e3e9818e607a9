/*
 * Compares and hashes four-component vectors under a tolerance and finds the overlap of two
 * intervals. The hash truncates each component before chaining it into the next.
 */
#include "core/QvxVectorTypes.h"

#include <cmath>

#include "core/BobJenkinsHash.h"

namespace qvx {

namespace vector_types_detail {
double TruncToMultipleForHash(double c, double Epsilon) {
  if (!(Epsilon > 0)) return c + 0.0;
  const double q = c / Epsilon;
  // 2^63: beyond it the quotient has no 64-bit integer part (nor for NaN).
  if (!(std::fabs(q) < 9223372036854775808.0)) return c + 0.0;
  // With Epsilon 1, -0.3 gives the integer 0 and so +0; 2.7 gives 2.
  return static_cast<double>(static_cast<std::int64_t>(q)) * Epsilon + 0.0;
}
}  // namespace vector_types_detail

bool SameVector4d(const TVector4d& A, const TVector4d& B, double Epsilon) {
  for (int i = 0; i < 4; ++i) {
    const double d = A[i] > B[i] ? A[i] - B[i] : B[i] - A[i];
    // Negated so that a NaN difference counts as different.
    if (!(d <= Epsilon)) return false;
  }
  return true;
}

std::int32_t Vector4dHash(const TVector4d& A, double Epsilon) {
  std::uint32_t h = 0;
  for (int i = 0; i < 4; ++i) h = HashLittleDouble(vector_types_detail::TruncToMultipleForHash(A[i], Epsilon), h);
  return static_cast<std::int32_t>(h);
}

int IntersectIntervals(double A0, double A1, double B0, double B1, double& AStart, double& AEnd) {
  if (A1 < B0 || A0 > B1) return 0;
  if (A1 > B0 && A0 < B1) {
    AStart = A0 > B0 ? A0 : B0;
    AEnd = A1 < B1 ? A1 : B1;
    return 2;
  }
  // [0, 2] and [2, 5] touch at A1 = 2; with the intervals swapped, at A0 = 2.
  AStart = (A1 == B0) ? A1 : A0;
  return 1;
}

}  // namespace qvx
