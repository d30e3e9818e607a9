// The segments of a view's structural-forces centre line, made from the
// project's centre line it copies. With the detection criterion the line came
// from, both cuts see the criterion's soil, and on a cross-section view of a
// criterion that uses its plane the segments lie in that plane; without one
// they see the soil the view shows now (kept with the segments, so that a later
// cut sees the same). Automatic lines of 3D projects, without plane or
// symmetry, are cut at their end points only. The view is then reinitialised
// and the line's invalidation told.
//
// initializeForces() installs it as the view layer's ICenterLineSegmentGenerator.
#pragma once

#include "visualization/core/CenterLineVisualizationData.h"

namespace qvx {

class TCenterLineSegmentGenerator final : public ICenterLineSegmentGenerator {
public:
  void GenerateSegments(TStructuralForcesCenterLine& ALine, TCenterLine& ACenterLine,
                        TCenterLineCriteriaObject* ACriteria, TVisualizationData& AData) override;
};

void InstallCenterLineSegmentGenerator();
void UninstallCenterLineSegmentGenerator();

}  // namespace qvx
