// TStructureCoordSystem: the local coordinate system of a structure element
// (beam, plate, anchor and the like): an origin and three axes in which
// structural forces and local displacements are expressed, or, for a circular
// structure, just its centre. Each structure owns one; structure groups compare
// them to decide whether structures share their axes.
#pragma once

#include <string>

#include "core/QvxPoint.h"
#include "runtime/Object.h"

namespace qvx {

class TStructureCoordSystem : public TObject {
public:
  TStructureCoordSystem() = default;
  std::string ClassName() const override { return "TStructureCoordSystem"; }

  // Copies the location, the axes and the circle flag.
  void Assign(const TStructureCoordSystem& ASource);
  // Circular systems: the same when the centres differ by at most 0.001 per
  // coordinate. Other systems: the same when the axes differ by at most 0.01 per
  // coordinate. A circular and a non-circular system are never the same.
  bool IsEqual(const TStructureCoordSystem& AOther) const;
  // Scales the three axes to length 1 (an axis of length 0 stays as it is).
  void Normalize();
  // True when every axis coordinate is finite and every axis is longer than
  // 1e-5 (squared length above 1e-10). Otherwise resets the axes to the global
  // axes and answers false; the location and the circle flag stay.
  bool TestValid();
  // "Axis1: x y z", "Axis2: …", "Axis3: …" joined by CR LF, the numbers as the
  // general float-to-text conversion writes them in the user's format settings.
  std::string ToString() const override;

  TQvxPointRec Location{0, 0, 0};
  TQvxPointRec Axis1{1, 0, 0};
  TQvxPointRec Axis2{0, 1, 0};
  TQvxPointRec Axis3{0, 0, 1};
  bool IsCircle = false;
};

}  // namespace qvx
