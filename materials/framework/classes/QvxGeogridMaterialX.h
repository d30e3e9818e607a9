// The material class of geogrids: a structural material whose
// parameters live in the structural property collections.
#pragma once

#include "materials/framework/classes/QvxStructuralMaterialX.h"

namespace qvx {

class TQvxGeogridMaterialX : public TQvxStructuralMaterialX {
  QVX_METACLASS(TQvxGeogridMaterialX, TQvxStructuralMaterialX)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "GeogridMat"; }
  static std::string DoGetMaterialXTypeName(const TQvxMaterialXClass&) { return "Geogrid"; }
  static std::string DoGetMaterialGroupName(const TQvxMaterialXClass&) { return "Geogrids"; }
};

}  // namespace qvx
