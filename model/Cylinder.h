// A finite cylinder between two cap centres, and a rounded cylinder (a capsule:
// the cylinder closed by a hemisphere at each cap), with point-containment
// tests. Points on the end faces and on the mantle are inside. Comparisons use
// the tolerance as THemisphere does. A cylinder whose caps coincide holds the
// points of the ball of its radius around them.
#pragma once

#include "core/QvxPoint.h"

namespace qvx {

struct TCylinder {
  TQvxPointRec FCapCenter1;
  TQvxPointRec FCapCenter2;
  double FRadius = 0.0;

  static TCylinder Create(const TQvxPointRec& ACapCenter1, const TQvxPointRec& ACapCenter2, double ARadius) {
    return {ACapCenter1, ACapCenter2, ARadius};
  }
  bool Contains(const TQvxPointRec& APoint, double ATolerance) const;
};

struct TRoundedCylinder {
  TCylinder FCylinder;

  static TRoundedCylinder Create(const TQvxPointRec& ACapCenter1, const TQvxPointRec& ACapCenter2, double ARadius) {
    return {TCylinder::Create(ACapCenter1, ACapCenter2, ARadius)};
  }
  // The end hemispheres first; the cylinder only when neither holds the point.
  bool Contains(const TQvxPointRec& APoint, double ATolerance) const;
};

}  // namespace qvx
