// Directions of the short vectors that sections of small models are made of.
// The points' own normalisation leaves a vector up to 1e-10 long as it is,
// which in a model of a millimetre or less is most of them.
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

}  // namespace qvx
