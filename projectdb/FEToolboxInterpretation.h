// Which mesh element types are soil elements.
#pragma once

#include "projectdb/ProjectDBTypes.h"

namespace qvx {

class TFEToolboxInterpretation {
public:
  TFEToolboxInterpretation() = delete;
  // The 10-node tetrahedron in 3D; the 6- and 15-node triangles in 2D.
  static constexpr bool IsSoil(bool AIs3D, TProjectDB::TMeshElementType AMeshElementType) {
    return TProjectDB::IsSoilElementType(AIs3D, AMeshElementType);
  }
};

}  // namespace qvx
