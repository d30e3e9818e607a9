// The centre line of a structural-forces picture as a user types it: six
// numbers (x1 y1 z1 x2 y2 z2) in 3D, four (x1 y1 x2 y2) in 2D, separated by
// blanks, each finite and written with a decimal point whatever the locale.
//
//   std::vector<TQvxPointRec> points;
//   std::string why;
//   if (!ParseStructuralForcesLineText("1.5 1.5 0 1.5 1.5 2", true, points, why)) Fail(why);
#pragma once

#include <string>
#include <vector>

#include "core/QvxPoint.h"

namespace qvx {

// The two points of the text (z 0 in 2D); false with the reason, naming the
// text, in AWhy when a word is no finite number or the count is wrong (APoints
// is then left empty).
bool ParseStructuralForcesLineText(const std::string& AText, bool AIs3D, std::vector<TQvxPointRec>& APoints,
                                   std::string& AWhy);

}  // namespace qvx
