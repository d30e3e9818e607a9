#include "model/Hemisphere.h"

#include "core/VectorGeometryDouble.h"

namespace qvx {

bool THemisphere::Contains(const TQvxPointRec& APoint, double ATolerance) const {
  using geometry_compare::CompareValue;
  const TQvxPointRec v = APoint - FCenter;
  if (CompareValue(TQvxPointRec::Dot(FAxis, v), 0.0, ATolerance) < 0) return false;
  return CompareValue(v.SqrLength(), FRadius * FRadius, ATolerance) <= 0;
}

}  // namespace qvx
