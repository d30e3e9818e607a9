// A hemisphere with a point-containment test: the flat face through FCenter,
// the dome on the side FAxis points to (any length). Points on the face and on
// the dome are inside. Comparisons use the tolerance in the run-time manner:
// values closer than it are equal; 0 selects the default relative tolerance.
#pragma once

#include "core/QvxPoint.h"

namespace qvx {

struct THemisphere {
  TQvxPointRec FCenter;
  TQvxPointRec FAxis;
  double FRadius = 0.0;

  static THemisphere Create(const TQvxPointRec& ACenter, const TQvxPointRec& AAxis, double ARadius) {
    return {ACenter, AAxis, ARadius};
  }
  bool Contains(const TQvxPointRec& APoint, double ATolerance) const;
};

}  // namespace qvx
