/*
 * Intersects the perpendicular bisectors of AB and BC to find the centre, returning B when the
 * three points lie almost on one line.
 */
#include "core/Math2D.h"

#include <cmath>

namespace qvx {

TQvxPointRec TMath2D::ComputeCircleMidpoint(const TQvxPointRec& A, const TQvxPointRec& B, const TQvxPointRec& C) {
  TQvxPointRec result = B;
  double L = std::hypot(C.X - A.X, C.Y - A.Y);
  // Keeps 0/0 out of the test below when A and C coincide.
  if (L < 1e-10) L = 1.0;
  const double D = (C.X - B.X) * (B.Y - A.Y) - (A.X - B.X) * (B.Y - C.Y);
  if (std::fabs(D / (L * L)) > 1e-4) {
    const double T = ((C.X - B.X) * (C.X - A.X) / 2 - (B.Y - C.Y) * (C.Y - A.Y) / 2) / D;
    result.X = (A.X + B.X) / 2 + T * (B.Y - A.Y);
    result.Y = (A.Y + B.Y) / 2 + T * (A.X - B.X);
  }
  return result;
}

}  // namespace qvx
