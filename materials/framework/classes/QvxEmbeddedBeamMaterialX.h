// The material class of embedded beams: a structural material whose
// parameters live in the structural property collections.
#pragma once

#include "materials/framework/classes/QvxStructuralMaterialX.h"

namespace qvx {

class TQvxEmbeddedBeamMaterialX : public TQvxStructuralMaterialX {
  QVX_METACLASS(TQvxEmbeddedBeamMaterialX, TQvxStructuralMaterialX)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "EmbeddedBeamMat"; }
  static std::string DoGetMaterialXTypeName(const TQvxMaterialXClass&) { return "EmbeddedBeam"; }
  static std::string DoGetDescriptiveMaterialXTypeName(const TQvxMaterialXClass&) { return "Embedded beam"; }
  static std::string DoGetMaterialGroupName(const TQvxMaterialXClass&) { return "Embedded beams"; }
};

}  // namespace qvx
