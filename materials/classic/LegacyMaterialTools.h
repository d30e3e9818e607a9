// What the legacy file readers need of the classic material sets: the type
// numbers that anchor materials are stored under, and the default colours of
// the structural materials of a list read from files.
#pragma once

#include <cstdint>
#include <functional>

#include "materials/classic/QvxMaterials.h"

namespace qvx {

class TQvxMaterialList;

// The stored numbers of the anchor classes.
inline constexpr std::int32_t kAnchorTypeID2D = 0;
inline constexpr std::int32_t kAnchorTypeID3D = 1;
inline constexpr std::int32_t kAnchorTypeIDGround = 2;

// 0 TMatAnchor2D, 1 TMatAnchor3D, 2 TMatGroundAnchor; Exception "Unexpected
// Anchor class: %s" (the class name) for any other class.
std::int32_t AnchorMaterialClassToTypeID(const ClassInfo& AClass);
// The class of a stored number; Exception "Unexpected Anchor type ID: %d" outside 0..2.
const TQvxMaterialClass& AnchorMaterialTypeIDToClass(std::int32_t ATypeID);

// Colour indexes of the structural materials' defaults.
inline constexpr std::int32_t kColorIndexEmbeddedPile = 20;
inline constexpr std::int32_t kColorIndexPlate = 24;
inline constexpr std::int32_t kColorIndexBeam = 25;
inline constexpr std::int32_t kColorIndexNodeToNodeAnchor = 26;
inline constexpr std::int32_t kColorIndexGroundAnchor = 27;
inline constexpr std::int32_t kColorIndexPointSupport = 29;
inline constexpr std::int32_t kColorIndexGeoGrid = 96;
inline constexpr std::int32_t kColorIndex2DPlate = 107;

// The colour of a colour index (the colour manager's default colours in the program).
using TColorOfIndexFunc = std::function<std::int32_t(std::int32_t AColorIndex)>;

// Every structural material of the list (subclasses included) takes the default
// colour of its class: beams, 2D plates, 3D plates, geogrids, ground anchors,
// anchors, embedded piles and springs, in this order (a later class wins).
void SetDefaultStructuralMaterialColors(const TQvxMaterialList& AList, const TColorOfIndexFunc& AColorOfIndex);

}  // namespace qvx
