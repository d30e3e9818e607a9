// The first colour of a new classic material: a small palette per kind of
// material (soils, plates, geogrids, beams, anchors, embedded beams, the rest)
// and the rule that picks from it. Colours are 0x00BBGGRR (red in the low byte).
#pragma once

#include <cstdint>
#include <span>

#include "runtime/ClassInfo.h"

namespace qvx {

class TQvxMaterialList_Virtual;

using TColorValue = std::int32_t;

// The palette of the first row that the class is or inherits from: soils
// (TMatSoil_Virtual), plates (TMatPlate3D, TMatPlate2D), geogrids, beams,
// anchors, embedded beams; black for every other class.
std::span<const TColorValue> MaterialColorPalette(const ClassInfo& AMaterialClass);

class TMaterialColors {
public:
  // Without a list: a random entry of the class's palette. With a list: the
  // first palette entry (in palette order) least used by the list's materials
  // of AMaterialClass or its subclasses.
  static TColorValue NextColor(const ClassInfo& AMaterialClass, const TQvxMaterialList_Virtual* AMaterialList);
};

}  // namespace qvx
