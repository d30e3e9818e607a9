// Element quality in the signed inverse condition number (SICN), for the
// 10-node tetrahedra of the soil and the 6-node triangles of structures.
//
// The measure is computed here, with no outside library: at the nodes and the
// stress points of the element, the Jacobian of the map from the ideal element
// (regular tetrahedron, equilateral triangle) to the element gives
//   SICN = d · det A / (‖A‖F · ‖adj A‖F)     (d = 3; for triangles 2 · |a1 × a2| / ‖A‖F²)
// which is 1 for the ideal shape at any size and orientation, 0 for a flat
// element and negative where the element is inverted; the element's value is
// the smallest over those points. For a triangle, which has no inside, inverted
// means the local normal points against the normal of its corner triangle.
// Coordinates are x, y, z per node in the element's own node order (corners
// first, then the mid-edge nodes).
#pragma once

#include <span>

namespace qvx {

// Prepares the quality measures; nothing can fail. Kept for the callers that
// ask for the mesher before they run (the centre-line generation).
void LoadMesherLibrary();

double MesherTetraQuality(std::span<const double, 30> ACoords);
double MesherTriangleQuality(std::span<const double, 18> ACoords);

}  // namespace qvx
