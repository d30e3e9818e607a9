// The material class of cables (stored under the older name "CableBoltMat" too): a structural material whose
// parameters live in the structural property collections.
#pragma once

#include "materials/framework/classes/QvxStructuralMaterialX.h"

namespace qvx {

class TQvxCableMaterialX : public TQvxStructuralMaterialX {
  QVX_METACLASS(TQvxCableMaterialX, TQvxStructuralMaterialX)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "CableMat"; }
  static std::string DoGetMaterialXTypeName(const TQvxMaterialXClass&) { return "Cable"; }
  static std::string DoGetDescriptiveMaterialXTypeName(const TQvxMaterialXClass&) { return "Cable"; }
  static std::string DoGetMaterialGroupName(const TQvxMaterialXClass&) { return "Cables"; }
};

}  // namespace qvx
