// The material class of anchors: a structural material whose
// parameters live in the structural property collections.
#pragma once

#include "materials/framework/classes/QvxStructuralMaterialX.h"

namespace qvx {

class TQvxAnchorMaterialX : public TQvxStructuralMaterialX {
  QVX_METACLASS(TQvxAnchorMaterialX, TQvxStructuralMaterialX)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "AnchorMat"; }
  static std::string DoGetMaterialXTypeName(const TQvxMaterialXClass&) { return "Anchor"; }
  static std::string DoGetMaterialGroupName(const TQvxMaterialXClass&) { return "Anchors"; }
};

}  // namespace qvx
