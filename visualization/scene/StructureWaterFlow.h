// The water flow through a set of structures (wells, drains, interfaces): the
// length of each node's flow vector, summed over the faces of 3D structures
// (mean of the three corners times the face's area) or along the segments of
// 2D structures (the trapezium rule; in axisymmetric models each node's flow
// weighted by its radius, the X coordinate). Enabled or visible does not matter.
#pragma once

#include <cstdint>
#include <span>

namespace qvx {

class TStructure;

// |water flow| of the node at that place of the structure's node list (EListError
// for a place outside its force list).
double GetStructureNodeWaterFlow(const TStructure& AStructure, std::int32_t ANodeIndex);
double IntegrateWaterFlowOverFaces(std::span<const TStructure* const> AStructures);
// A structure with fewer than two nodes adds nothing.
double IntegrateWaterFlowAlongSegments(std::span<const TStructure* const> AStructures, bool AAxisymmetric);

}  // namespace qvx
