// The material class of beams: a structural material whose
// parameters live in the structural property collections.
#pragma once

#include "materials/framework/classes/QvxStructuralMaterialX.h"

namespace qvx {

class TQvxBeamMaterialX : public TQvxStructuralMaterialX {
  QVX_METACLASS(TQvxBeamMaterialX, TQvxStructuralMaterialX)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "BeamMat"; }
  static std::string DoGetMaterialXTypeName(const TQvxMaterialXClass&) { return "Beam"; }
  static std::string DoGetMaterialGroupName(const TQvxMaterialXClass&) { return "Beams"; }
};

}  // namespace qvx
