// Finding materials by number. Materials are numbered per material class, from
// 1, in the order of their list: the third soil material is soil number 3 even
// when beams lie between. Every lookup exists for the classic material sets and
// for the materials of the material-model framework; the caller chooses by the
// toggle USE_LEGACY_MATERIALS. No lookup raises for a number out of range or a
// structure type without material: they answer null or 0.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "runtime/ClassInfo.h"
#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

class TQvxMaterial_Virtual;
class TQvxMaterialList_Virtual;
class TQvxMaterialX_Virtual;
class TQvxMaterialXList_Virtual;

// Names of the material classes the lookups select by.
namespace material_classes {
inline constexpr std::string_view MatSoil = "TMatSoil";
inline constexpr std::string_view MatBeam = "TMatBeam";
inline constexpr std::string_view MatPlate3D = "TMatPlate3D";
inline constexpr std::string_view MatPlate2D = "TMatPlate2D";
inline constexpr std::string_view MatGeoGrid = "TMatGeoGrid";
inline constexpr std::string_view MatSpring = "TMatSpring";
inline constexpr std::string_view MatAnchor = "TMatAnchor";
inline constexpr std::string_view MatEmbeddedPile = "TMatEmbeddedPile";
inline constexpr std::string_view MatEmbeddedPile2D = "TMatEmbeddedPile2D";
inline constexpr std::string_view MatGroundAnchor = "TMatGroundAnchor";
inline constexpr std::string_view SoilMaterialX = "TQvxSoilMaterialX";
inline constexpr std::string_view BeamMaterialX = "TQvxBeamMaterialX";
inline constexpr std::string_view PlateMaterialX = "TQvxPlateMaterialX";
inline constexpr std::string_view GeogridMaterialX = "TQvxGeogridMaterialX";
inline constexpr std::string_view AnchorMaterialX = "TQvxAnchorMaterialX";
inline constexpr std::string_view EmbeddedBeamMaterialX = "TQvxEmbeddedBeamMaterialX";
inline constexpr std::string_view DiscontinuityMaterialX = "TQvxDiscontinuityMaterialX";
inline constexpr std::string_view CableMaterialX = "TQvxCableMaterialX";
}  // namespace material_classes

// The number a signed material number refers to: a negative number marks its
// owner as switched off and names the material by its magnitude. INT32_MIN has
// no positive counterpart (a damaged file can hold it) and names no material: 0.
constexpr std::int32_t MaterialNumberMagnitude(std::int32_t ASignedNumber) {
  if (ASignedNumber == std::numeric_limits<std::int32_t>::min()) return 0;
  return ASignedNumber < 0 ? -ASignedNumber : ASignedNumber;
}

// AClass is the class named AClassName or derives from it.
bool ClassIsOrInheritsFrom(const ClassInfo& AClass, std::string_view AClassName);

// --- classic material sets (a null list holds nothing) ---------------------------------

// The ANumber-th soil material (TMatSoil or a subclass); null below 1 or beyond their count.
TQvxMaterial_Virtual* GetSoilMaterialByNumber(const TQvxMaterialList_Virtual* AList, std::int32_t ANumber);
std::int32_t SoilMaterialCount(const TQvxMaterialList_Virtual* AList);
// The number of the first soil material named exactly AName (case-sensitive); 0 when none.
std::int32_t SoilMaterialNumberByName(const TQvxMaterialList_Virtual* AList, const std::string& AName);
// The ANumber-th material of the class that suits the structure type (point
// supports: springs, or anchors when the list holds no spring at all).
TQvxMaterial_Virtual* GetMaterialForStructureType(const TQvxMaterialList_Virtual* AList, TStructureType AType,
                                                  std::int32_t ANumber);
std::int32_t MaterialCountForStructureType(const TQvxMaterialList_Virtual* AList, TStructureType AType);
// False for the kinds that carry no material (soil, loads, water loads,
// prescribed displacements, wells, drains, heat pipes).
bool StructureTypeHasMaterial(TStructureType AType);

// A soil material whose drainage setting is non-porous (4); false for null.
bool IsSoilNonPorous(const TQvxMaterial_Virtual* AMaterial);

// --- framework materials -----------------------------------------------------------------

// The class of framework material a structure type uses; empty for none.
std::string_view MaterialXClassForStructureType(TStructureType AType);
// The material at position |ANumber| among those of the class (or a subclass);
// null for 0, INT32_MIN, beyond the count, or an empty class name.
TQvxMaterialX_Virtual* GetMaterialXOfClassByNumber(const TQvxMaterialXList_Virtual* AList, std::string_view AClassName,
                                                   std::int32_t ANumber);
TQvxMaterialX_Virtual* GetMaterialXForStructureType(const TQvxMaterialXList_Virtual* AList, TStructureType AType,
                                                    std::int32_t ANumber);
TQvxMaterialX_Virtual* GetSoilMaterialXByNumber(const TQvxMaterialXList_Virtual* AList, std::int32_t ANumber);
TQvxMaterialX_Virtual* GetPlateMaterialXByNumber(const TQvxMaterialXList_Virtual* AList, std::int32_t ANumber);
TQvxMaterialX_Virtual* GetGeogridMaterialXByNumber(const TQvxMaterialXList_Virtual* AList, std::int32_t ANumber);
std::int32_t MaterialXCountOfClass(const TQvxMaterialXList_Virtual* AList, std::string_view AClassName);
std::int32_t MaterialXCountForStructureType(const TQvxMaterialXList_Virtual* AList, TStructureType AType);
std::int32_t SoilMaterialXCount(const TQvxMaterialXList_Virtual* AList);
// A framework soil material of drainage type non-porous: false until the
// material framework gives framework materials a drainage type to read.
bool IsSoilMXNonPorous(const TQvxMaterialX_Virtual* AMaterialX);

}  // namespace qvx
