// Helpers that turn point lists into centre lines and prepare their geometry:
// the local axes of a stretch of centre line, centre lines from (drawn or
// detected) point lists, and the extension of 2D centre lines to the model's
// boundary.
#pragma once

#include <vector>

#include "core/Box.h"
#include "core/QvxPoint.h"
#include "core/QvxVectorTypes.h"
#include "features/forces/SoilElemUtils.h"
#include "features/sections/CenterLine.h"
#include "model/datamodel/MshGeometry.h"

namespace qvx {

class TCenterLineCriteriaObject;
class TQvxObjectManager;

// The symmetry planes a structure may lie on: the model's bounds at minimum and
// maximum x and y (the flags of a centre-line criteria object).
struct TSymmetryFlags {
  bool XMinSymmetry = false;
  bool XMaxSymmetry = false;
  bool YMinSymmetry = false;
  bool YMaxSymmetry = false;
};

class TCenterLineHelper {
public:
  TCenterLineHelper() = delete;

  // Axis 1 along APoint1 − APoint0, axes 2 and 3 across it. 2D: axis 2 is axis
  // 1 turned by 90° in the plane, axis 3 their cross product (+z). 3D: a
  // reference direction from the largest component of axis 1 (y for x, z for
  // y, x for z, signed against it; a horizontal direction at 45° takes z),
  // axis 3 := axis 1 × reference, axis 2 := axis 3 × axis 1, all of unit length.
  static TLocalAxes EstimateLocalAxes(const TQvxPointRec& APoint0, const TQvxPointRec& APoint1, bool AIs3D);
  // One entry per consecutive pair of points; none for fewer than two.
  static TLocalAxesList CreateLocalAxes(const TQvxPointRecList& APoints, bool AIs3D);
  // The values of the line's observable points, in order.
  static TQvxPointRecList CreatePointsListRecFrom(const TCenterLine& ACenterLine);
  // A centre line through the points, leaving out each point whose distance to
  // the point kept before it is within the tolerance (0: 1e-12); null when
  // fewer than two points remain.
  static QvxPtr<TCenterLine> PointsToCenterLine(const TQvxPointRecList& APoints, TQvxObjectManager* AObjectManager,
                                                TCenterLineType ACenterLineType, bool AIs3D,
                                                double ARejectVeryClosePointsTolerance);
  // PointsToCenterLine on every list in order; the lines made (the caller's).
  static std::vector<QvxPtr<TCenterLine>> PointsListToCenterLines(const std::vector<TQvxPointRecList>& APointsList,
                                                                  TQvxObjectManager* AObjectManager,
                                                                  TCenterLineType ACenterLineType, bool AIs3D,
                                                                  double ARejectVeryClosePointsTolerance);
  // Extends each open polyline (of at least two points) in the xy plane to the
  // boundary of the box: the end nearer to the boundary, or both when they are
  // equally near within 0.01. The new points continue the end's direction in
  // steps of the line's length over its point count; the last lies on the
  // boundary.
  static void Extend2DCenterLines(std::vector<TQvxPointRecList>& ACenterLines, const TBox& AGeometryBounds);

  // The region of the criteria object's structure the line runs through (the
  // object's), or null: see TCenterLineCriteriaObject.
  static const TElementDictionary* GetRegionIntersectsWithCenterLine(const TCenterLine& ACenterLine,
                                                                     TCenterLineCriteriaObject& ACriteriaObject);

  // One plane per flag set, in the order x minimum, x maximum, y minimum, y
  // maximum: x = v or y = v with v the bound.
  static std::vector<TVector4d> CreateSymmetryPlanes(const TSymmetryFlags& AFlags, const TBox& AGeometryBounds);
  // The planes on which at least one of the elements lies, in order.
  static std::vector<TVector4d> CreateIntersectionPlanesWithElements(const std::vector<TVector4d>& APlanes,
                                                                     const TElementDictionary& AElements);
  // Moves the points onto the symmetry plane the structure's elements touch,
  // or onto the vertical line of two perpendicular ones (within 1°); nothing
  // with none, with more than two, or with two that are not perpendicular.
  static void SnapToSymmetryPlane(TQvxPointRecList& APoints, const TElementDictionary& AElements,
                                  const TSymmetryFlags& AFlags, const TBox& AGeometryBounds);
  static void SnapToSymmetryPlane(std::vector<TQvxPointRecList>& APointsList, const TElementDictionary& AElements,
                                  const TSymmetryFlags& AFlags, const TBox& AGeometryBounds);
};

}  // namespace qvx
