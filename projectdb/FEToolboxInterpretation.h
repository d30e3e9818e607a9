// Which mesh element types are soil elements.
#pragma once

#include "projectdb/ProjectDBTypes.h"

namespace qvx {

class TFEToolboxInterpretation {
public:
  TFEToolboxInterpretation() = delete;
  // The 10-node tetrahedron in 3D; the 6- and 15-node triangles in 2D.
  static constexpr bool IsSoil(bool AIs3D, TProjectDB::TMeshElementType AMeshElementType) {
    using namespace TProjectDB;
    if (AIs3D) return AMeshElementType == metTetrahedronOrder2;
    return AMeshElementType == metTriangleOrder2 || AMeshElementType == metTriangleOrder4;
  }
};

}  // namespace qvx
