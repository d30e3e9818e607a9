// The material class of discontinuities: a structural material whose
// parameters live in the structural property collections.
#pragma once

#include "materials/framework/classes/QvxStructuralMaterialX.h"

namespace qvx {

class TQvxDiscontinuityMaterialX : public TQvxStructuralMaterialX {
  QVX_METACLASS(TQvxDiscontinuityMaterialX, TQvxStructuralMaterialX)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "DiscontinuityMat"; }
  static std::string DoGetMaterialXTypeName(const TQvxMaterialXClass&) { return "Discontinuity"; }
  static std::string DoGetMaterialGroupName(const TQvxMaterialXClass&) { return "Discontinuities"; }
};

}  // namespace qvx
