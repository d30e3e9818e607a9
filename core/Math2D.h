// The centre of the circle through three points (cross sections and curved structures).
#pragma once

#include "core/QvxPoint.h"

namespace qvx {

class TMath2D {
public:
  // In the XY plane, with B's Z; B itself when the points are nearly collinear.
  static TQvxPointRec ComputeCircleMidpoint(const TQvxPointRec& A, const TQvxPointRec& B, const TQvxPointRec& C);
};

}  // namespace qvx
