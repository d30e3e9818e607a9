// The "CSPoints" element of the cross-section tables in stored views: the kind
// of the cross section ("CSType", the ordinal), its three points ("Point1" to
// "Point3", each with "X", "Y" and "Z") and "IsInfinite".
#pragma once

#include <optional>

#include <pugixml.hpp>

#include "features/sections/CrossSectionPoints.h"

namespace qvx {

// Appends "CSPoints" to ARoot.
void SaveTableCrossSectionPoints(pugi::xml_node& ARoot, const TCrossSectionPoints& APoints);
// The points of the first "CSPoints" below ARoot; nothing without one. A
// missing point or coordinate reads 0, a missing "IsInfinite" as
// AInfiniteWhenMissing. Exception "Unable to read cross section points" when
// "CSType" is missing or names no kind, or a coordinate is not finite;
// EConvertError for a value that is no number.
std::optional<TCrossSectionPoints> LoadTableCrossSectionPoints(const pugi::xml_node& ARoot, bool AInfiniteWhenMissing);

}  // namespace qvx
