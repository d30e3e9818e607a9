#include "materials/classic/LegacyMaterialTools.h"

#include <string>
#include <utility>

#include "materials/classic/MaterialsStructural.h"
#include "materials/classic/QvxMaterialList.h"
#include "runtime/Exceptions.h"

namespace qvx {

namespace {

const TQvxMaterialClass* const kAnchorClasses[] = {&TMatAnchor2D::StaticClassType(), &TMatAnchor3D::StaticClassType(),
                                                   &TMatGroundAnchor::StaticClassType()};

}  // namespace

std::int32_t AnchorMaterialClassToTypeID(const ClassInfo& AClass) {
  for (std::int32_t id = 0; id < static_cast<std::int32_t>(std::size(kAnchorClasses)); ++id)
    if (kAnchorClasses[id] == &AClass) return id;
  throw Exception("Unexpected Anchor class: " + std::string(AClass.ClassName()));
}

const TQvxMaterialClass& AnchorMaterialTypeIDToClass(std::int32_t ATypeID) {
  if (ATypeID < 0 || ATypeID >= static_cast<std::int32_t>(std::size(kAnchorClasses)))
    throw Exception("Unexpected Anchor type ID: " + std::to_string(ATypeID));
  return *kAnchorClasses[ATypeID];
}

void SetDefaultStructuralMaterialColors(const TQvxMaterialList& AList, const TColorOfIndexFunc& AColorOfIndex) {
  const std::pair<const ClassInfo*, std::int32_t> defaults[] = {
      {&TMatBeam::StaticClassType(), kColorIndexBeam},
      {&TMatPlate2D::StaticClassType(), kColorIndex2DPlate},
      {&TMatPlate3D::StaticClassType(), kColorIndexPlate},
      {&TMatGeoGrid::StaticClassType(), kColorIndexGeoGrid},
      {&TMatGroundAnchor::StaticClassType(), kColorIndexGroundAnchor},
      {&TMatAnchor::StaticClassType(), kColorIndexNodeToNodeAnchor},
      {&TMatEmbeddedPile::StaticClassType(), kColorIndexEmbeddedPile},
      {&TMatSpring::StaticClassType(), kColorIndexPointSupport}};
  for (const auto& [materialClass, colorIndex] : defaults) {
    const TQvxMaterialListFilter filter(AList, true, *materialClass);
    if (filter.Count() == 0) continue;
    const std::int32_t color = AColorOfIndex(colorIndex);
    for (int i = 0; i < filter.Count(); ++i) filter.GetMaterial(i)->SetColor(color);
  }
}

}  // namespace qvx
