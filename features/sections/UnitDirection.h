// Directions of the short vectors that sections of small models are made of
// (the points' own normalisation leaves a vector up to 1e-10 long as it is,
// which in a model of a millimetre or less is most of them), and the frame in
// which an element of any size meets the geometry tests' fixed tolerances.
#pragma once

#include <algorithm>
#include <cmath>

#include "core/QvxPoint.h"

namespace qvx {

// The vector over its length, at any length (scaled first, so that neither the
// squares underflow nor the length overflows); the zero vector, and one that is
// not finite, as it is.
inline TQvxPointRec UnitDirection(const TQvxPointRec& AVector) {
  const double largest = std::max({std::fabs(AVector.X), std::fabs(AVector.Y), std::fabs(AVector.Z)});
  if (!(largest > 0.0) || !std::isfinite(largest)) return AVector;
  const TQvxPointRec scaled = (1.0 / largest) * AVector;
  return (1.0 / scaled.Length()) * scaled;
}

// The unit normal of the plane spanned by AU and AV, zero when they are
// parallel: the sine of their angle at most 1e-10, whatever their lengths.
inline TQvxPointRec UnitNormal(const TQvxPointRec& AU, const TQvxPointRec& AV) {
  const TQvxPointRec u = UnitDirection(AU), v = UnitDirection(AV);
  const TQvxPointRec n = TQvxPointRec::Cross(u, v);
  if (!(n.Length() > 1e-10)) return {0, 0, 0};
  return UnitDirection(n);
}

// Points seen from a reference point (an element's first node) at a scale (the
// model's size below a metre), so that tests with fixed tolerances (1e-10 on a
// determinant of two edges, 1e-12 on a length) hold for elements of any size;
// at scale 1 the points stay as they are.
struct TScaledFrame {
  TQvxPointRec Reference;
  double Scale = 1.0;
  TQvxPointRec To(const TQvxPointRec& APoint) const {
    return Scale == 1.0 ? APoint : (1.0 / Scale) * (APoint - Reference);
  }
  TQvxPointRec From(const TQvxPointRec& APoint) const { return Scale == 1.0 ? APoint : Reference + Scale * APoint; }
};

}  // namespace qvx
