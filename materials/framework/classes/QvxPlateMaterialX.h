// The material class of plates: a structural material whose
// parameters live in the structural property collections.
#pragma once

#include "materials/framework/classes/QvxStructuralMaterialX.h"

namespace qvx {

class TQvxPlateMaterialX : public TQvxStructuralMaterialX {
  QVX_METACLASS(TQvxPlateMaterialX, TQvxStructuralMaterialX)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "PlateMat"; }
  static std::string DoGetMaterialXTypeName(const TQvxMaterialXClass&) { return "Plate"; }
  static std::string DoGetMaterialGroupName(const TQvxMaterialXClass&) { return "Plates"; }
};

}  // namespace qvx
