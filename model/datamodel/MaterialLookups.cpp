#include "model/datamodel/MaterialLookups.h"

#include <limits>
#include <optional>

#include "model/datamodel/Materials.h"

namespace qvx {

namespace material_lookups {

using namespace material_classes;

// The classic class that suits a structure type; empty for none.
std::string_view ClassicClassOf(TStructureType AType) {
  switch (AType) {
    case TStructureType::fsBeam: return MatBeam;
    case TStructureType::fsPlate: return MatPlate3D;
    case TStructureType::fsPlate2D: return MatPlate2D;
    case TStructureType::fsInterface:
    case TStructureType::fsVolumePile: return MatSoil;
    case TStructureType::fsGeoGrid:
    case TStructureType::fsGeoGrid2D: return MatGeoGrid;
    case TStructureType::fsPointSupport: return MatSpring;
    case TStructureType::fsEmbeddedPile: return MatEmbeddedPile;
    case TStructureType::fsFixedAnchor:
    case TStructureType::fsNodeToNodeAnchor: return MatAnchor;
    case TStructureType::fsAnchorGroutBody: return MatGroundAnchor;
    case TStructureType::fsEmbeddedPileRow: return MatEmbeddedPile2D;
    default: return {};
  }
}

// Answers ClassIsOrInheritsFrom for one class name. Class names are unique in
// the program, so once a class of that name has been met, the walks up the
// parent chains compare addresses only (and nothing is allocated).
class TClassMatch {
public:
  explicit TClassMatch(std::string_view AClassName) : FClassName(AClassName) {}
  bool operator()(const ClassInfo& AClass) {
    for (const ClassInfo* c = &AClass; c; c = c->ClassParent()) {
      if (c == FClass) return true;
      if (!FClass && c->ClassName() == FClassName) {
        FClass = c;
        return true;
      }
    }
    return false;
  }

private:
  std::string_view FClassName;
  const ClassInfo* FClass = nullptr;
};

std::int32_t CountOfClass(const TQvxMaterialList_Virtual* AList, std::string_view AClassName) {
  std::int32_t count = 0;
  if (!AList || AClassName.empty()) return 0;
  TClassMatch matches(AClassName);
  for (std::int32_t i = 0, n = AList->Count(); i < n; ++i)
    if (matches(AList->GetMaterial(i)->MaterialClass())) ++count;
  return count;
}

TQvxMaterial_Virtual* NthOfClass(const TQvxMaterialList_Virtual* AList, std::string_view AClassName,
                                 std::int32_t ANumber) {
  if (!AList || AClassName.empty() || ANumber < 1) return nullptr;
  TClassMatch matches(AClassName);
  for (std::int32_t i = 0, n = AList->Count(); i < n; ++i) {
    TQvxMaterial_Virtual* material = AList->GetMaterial(i);
    if (matches(material->MaterialClass()) && --ANumber == 0) return material;
  }
  return nullptr;
}

// Point supports take springs, or anchors when the list holds no spring.
std::string_view ClassicClassIn(const TQvxMaterialList_Virtual* AList, TStructureType AType) {
  const std::string_view name = ClassicClassOf(AType);
  if (AType == TStructureType::fsPointSupport && CountOfClass(AList, MatSpring) == 0) return MatAnchor;
  return name;
}

}  // namespace material_lookups

bool ClassIsOrInheritsFrom(const ClassInfo& AClass, std::string_view AClassName) {
  for (const ClassInfo* c = &AClass; c; c = c->ClassParent())
    if (c->ClassName() == AClassName) return true;
  return false;
}

TQvxMaterial_Virtual* GetSoilMaterialByNumber(const TQvxMaterialList_Virtual* AList, std::int32_t ANumber) {
  return material_lookups::NthOfClass(AList, material_classes::MatSoil, ANumber);
}

std::int32_t SoilMaterialCount(const TQvxMaterialList_Virtual* AList) {
  return material_lookups::CountOfClass(AList, material_classes::MatSoil);
}

std::int32_t SoilMaterialNumberByName(const TQvxMaterialList_Virtual* AList, const std::string& AName) {
  if (!AList) return 0;
  std::int32_t number = 0;
  for (std::int32_t i = 0, n = AList->Count(); i < n; ++i) {
    const TQvxMaterial_Virtual* material = AList->GetMaterial(i);
    if (!ClassIsOrInheritsFrom(material->MaterialClass(), material_classes::MatSoil)) continue;
    ++number;
    if (material->Name() == AName) return number;
  }
  return 0;
}

TQvxMaterial_Virtual* GetMaterialForStructureType(const TQvxMaterialList_Virtual* AList, TStructureType AType,
                                                  std::int32_t ANumber) {
  return material_lookups::NthOfClass(AList, material_lookups::ClassicClassIn(AList, AType), ANumber);
}

std::int32_t MaterialCountForStructureType(const TQvxMaterialList_Virtual* AList, TStructureType AType) {
  return material_lookups::CountOfClass(AList, material_lookups::ClassicClassIn(AList, AType));
}

bool StructureTypeHasMaterial(TStructureType AType) {
  switch (AType) {
    case TStructureType::fsNone:
    case TStructureType::fsSoil:
    case TStructureType::fsDistLoad:
    case TStructureType::fsLineLoad:
    case TStructureType::fsPointLoad:
    case TStructureType::fsWDistLoad:
    case TStructureType::fsPrediscDispl:
    case TStructureType::fsWell:
    case TStructureType::fsDrain:
    case TStructureType::fsHeatpipe:
    case TStructureType::fsSurfaceDrain: return false;
    default: return true;
  }
}

std::string_view MaterialXClassForStructureType(TStructureType AType) {
  using namespace material_classes;
  switch (AType) {
    case TStructureType::fsSoil:
    case TStructureType::fsInterface:
    case TStructureType::fsVolumePile: return SoilMaterialX;
    case TStructureType::fsBeam: return BeamMaterialX;
    case TStructureType::fsPlate:
    case TStructureType::fsPlate2D: return PlateMaterialX;
    case TStructureType::fsGeoGrid:
    case TStructureType::fsGeoGrid2D: return GeogridMaterialX;
    case TStructureType::fsPointSupport:
    case TStructureType::fsFixedAnchor:
    case TStructureType::fsNodeToNodeAnchor:
    case TStructureType::fsAnchorGroutBody: return AnchorMaterialX;
    case TStructureType::fsEmbeddedPile:
    case TStructureType::fsEmbeddedPileRow: return EmbeddedBeamMaterialX;
    case TStructureType::fsDiscontinuity2D:
    case TStructureType::fsDiscontinuity3D: return DiscontinuityMaterialX;
    case TStructureType::fsCable2D:
    case TStructureType::fsCable3D: return CableMaterialX;
    default: return {};
  }
}

TQvxMaterialX_Virtual* GetMaterialXOfClassByNumber(const TQvxMaterialXList_Virtual* AList, std::string_view AClassName,
                                                   std::int32_t ANumber) {
  // The sign is ignored; INT32_MIN, which has no magnitude, names no material.
  std::int32_t position = MaterialNumberMagnitude(ANumber);
  if (!AList || AClassName.empty() || position == 0) return nullptr;
  material_lookups::TClassMatch matches(AClassName);
  for (std::int32_t i = 0, n = AList->Count(); i < n; ++i) {
    TQvxMaterialX_Virtual* material = AList->GetMaterialX(i);
    if (matches(material->MaterialClass()) && --position == 0) return material;
  }
  return nullptr;
}

TQvxMaterialX_Virtual* GetMaterialXForStructureType(const TQvxMaterialXList_Virtual* AList, TStructureType AType,
                                                    std::int32_t ANumber) {
  return GetMaterialXOfClassByNumber(AList, MaterialXClassForStructureType(AType), ANumber);
}

TQvxMaterialX_Virtual* GetSoilMaterialXByNumber(const TQvxMaterialXList_Virtual* AList, std::int32_t ANumber) {
  return GetMaterialXOfClassByNumber(AList, material_classes::SoilMaterialX, ANumber);
}

TQvxMaterialX_Virtual* GetPlateMaterialXByNumber(const TQvxMaterialXList_Virtual* AList, std::int32_t ANumber) {
  return GetMaterialXOfClassByNumber(AList, material_classes::PlateMaterialX, ANumber);
}

TQvxMaterialX_Virtual* GetGeogridMaterialXByNumber(const TQvxMaterialXList_Virtual* AList, std::int32_t ANumber) {
  return GetMaterialXOfClassByNumber(AList, material_classes::GeogridMaterialX, ANumber);
}

std::int32_t MaterialXCountOfClass(const TQvxMaterialXList_Virtual* AList, std::string_view AClassName) {
  if (!AList || AClassName.empty()) return 0;
  std::int32_t count = 0;
  material_lookups::TClassMatch matches(AClassName);
  for (std::int32_t i = 0, n = AList->Count(); i < n; ++i)
    if (matches(AList->GetMaterialX(i)->MaterialClass())) ++count;
  return count;
}

std::int32_t MaterialXCountForStructureType(const TQvxMaterialXList_Virtual* AList, TStructureType AType) {
  return MaterialXCountOfClass(AList, MaterialXClassForStructureType(AType));
}

std::int32_t SoilMaterialXCount(const TQvxMaterialXList_Virtual* AList) {
  return MaterialXCountOfClass(AList, material_classes::SoilMaterialX);
}

bool IsSoilNonPorous(const TQvxMaterial_Virtual* AMaterial) {
  if (!AMaterial) return false;
  const std::optional<double> drainage = AMaterial->GetParameterValue("ppDrainage");
  return drainage && *drainage == 4.0;
}

bool IsSoilMXNonPorous(const TQvxMaterialX_Virtual*) { return false; }

}  // namespace qvx
