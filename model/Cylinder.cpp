/*
 * Tests whether a point lies in a cylinder by projecting it on the axis between the cap centres,
 * and in a capsule by trying two hemispheres before that test.
 */
#include "model/Cylinder.h"

#include "core/VectorGeometryDouble.h"
#include "model/Hemisphere.h"

namespace qvx {

bool TCylinder::Contains(const TQvxPointRec& APoint, double ATolerance) const {
  using geometry_compare::CompareValue;
  const TQvxPointRec a = FCapCenter2 - FCapCenter1;
  const TQvxPointRec v = APoint - FCapCenter1;
  const double radius2 = FRadius * FRadius;
  const double length2 = a.SqrLength();
  // Coinciding caps: no axis to measure along; the ball of the radius.
  if (length2 == 0.0) return CompareValue(v.SqrLength(), radius2, ATolerance) <= 0;
  // The projection scaled by the axis length, so the caps lie at 0 and length2 and no square root
  // is needed.
  const double d = TQvxPointRec::Dot(v, a);
  if (CompareValue(d, 0.0, ATolerance) < 0 || CompareValue(d, length2, ATolerance) > 0) return false;
  // Squared distance to the axis by Pythagoras: a = (0,0,2) and v = (3,0,1) give 10 - 4/4 = 9,
  // just inside radius 3.
  return CompareValue(v.SqrLength() - d * d / length2, radius2, ATolerance) <= 0;
}

bool TRoundedCylinder::Contains(const TQvxPointRec& APoint, double ATolerance) const {
  const TQvxPointRec a = FCylinder.FCapCenter2 - FCylinder.FCapCenter1;
  const TQvxPointRec minusA = TQvxPointRec::Create(-a.X, -a.Y, -a.Z);
  if (THemisphere::Create(FCylinder.FCapCenter1, minusA, FCylinder.FRadius).Contains(APoint, ATolerance)) return true;
  if (THemisphere::Create(FCylinder.FCapCenter2, a, FCylinder.FRadius).Contains(APoint, ATolerance)) return true;
  return FCylinder.Contains(APoint, ATolerance);
}

}  // namespace qvx
