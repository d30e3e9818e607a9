// Line structures grouped by a common plane, for curves along the structures
// of a structure view. The candidate planes of a structure pass through its
// first and its last node with the normals Axis2 and Axis3 of its local axes; a
// structure lies in a plane when its first and last nodes do (within 1e-10;
// middle nodes are not looked at). Planes are taken greedily, the one holding
// the most structures first (on equal counts the one whose first structure has
// the lowest ID, then the earlier candidate), and their structures leave every
// other plane, so each structure lying in any candidate plane is in exactly one
// group and a structure in none is in no group.
#pragma once

#include <span>
#include <vector>

#include "core/QvxVectorTypes.h"

namespace qvx {

class TStructure;

struct TLinesOnAPlane {
  // In input order; not owned.
  std::vector<const TStructure*> Lines;
  // Normal (X, Y, Z) and offset W: p lies on it when dot(normal, p) + W = 0.
  TVector4d Plane{};
};

// Components of two plane keys equal within this are one plane; the distance
// of a node within this from a plane is on it.
inline constexpr double kSamePlaneTolerance = 1e-10;

// Structures without nodes take no part.
std::vector<TLinesOnAPlane> CreateSamePlaneGroups(std::span<const TStructure* const> ALines);

}  // namespace qvx
