// The base of the structural material classes (anchors, beams, cables,
// discontinuities, embedded beams, geogrids, plates). It is never
// instantiated and not registered for storage; its type name "Structural" is
// the one every structural property collection carries, whatever the kind.
#pragma once

#include <cstdint>

#include "materials/framework/core/QvxMaterialX.h"

namespace qvx {

class TQvxStructuralMaterialX : public TQvxMaterialX {
  QVX_METACLASS(TQvxStructuralMaterialX, TQvxMaterialX)

public:
  static std::string DoGetMaterialXTypeName(const TQvxMaterialXClass&) { return "Structural"; }
  // The group name is left to the kinds: asked here it raises the base's
  // "Implement DoGetMaterialGroupName for %s".

protected:
  // "MaterialType" given a type of the material's own root group.
  bool StructuralWriteKeepsRoot(const TQvxIntrinsicProperty* AProperty, std::int64_t AOrdinal) const override;
};

}  // namespace qvx
