// Structural-forces centre lines through the volume structures of the pile
// fixtures (PileFixtures.h): a straight line cut into equal segments, each
// a stretch of its own, evaluated through the structure's filter.
//
//   TPileBox box;
//   TPileCenterLines lines;
//   lines.Add(lines.Straight(box.Project, box.Filter, {1.4, 1.55, 0}, {1.4, 1.55, 3}, 50));
#pragma once

#include <memory>
#include <vector>

#include "core/Optional.h"
#include "core/QvxVectorTypes.h"
#include "core/UniqueID.h"
#include "features/forces/CenterLineHelpers.h"
#include "features/forces/StructuralForcesCenterLine.h"
#include "features/sections/CenterLine.h"
#include "objects/QvxObjectManager.h"
#include "visualization/core/VisualizationProject.h"

namespace qvx::test {

class TPileCenterLines {
public:
  // The line from AFrom to ATo in ASegments equal stretches (2D lines in a 2D
  // model); a plane (a, b, c, d) makes 3D segments of a wall.
  QvxPtr<TStructuralForcesCenterLine> Straight(TVisualizationProject_Abstract& AProject, const TSoilElemFilter& AFilter,
                                               const TQvxPointRec& AFrom, const TQvxPointRec& ATo, int ASegments,
                                               const TOptional<TVector4d>& APlane = {}) {
    TQvxPointRecList points;
    for (int i = 0; i <= ASegments; ++i) points.Add(AFrom + (static_cast<double>(i) / ASegments) * (ATo - AFrom));
    const bool is3D = AProject.GetIs3D();
    auto centerLine = TCenterLine::CreateWith(&FManager, TCenterLineType::cltManual, points,
                                              TCenterLineHelper::CreateLocalAxes(points, is3D));
    auto forces = TStructuralForcesCenterLine::CreateFrom(&FManager, *centerLine);
    forces->GenerateSegments(*centerLine, &AProject, false, APlane, &AFilter, &AFilter, false);
    return forces;
  }
  // The list takes the line.
  void Add(QvxPtr<TStructuralForcesCenterLine> ALine) { FLines.Add(ALine.release()); }
  TStructuralForcesCenterLines& Lines() { return FLines; }

private:
  TUniqueIDRegister FIds;
  TQvxObjectManager FManager{&FIds};
  TStructuralForcesCenterLines FLines{true};
};

}  // namespace qvx::test
