#pragma once

// Hard edges of a triangulated surface: the mesh edges where the two neighbouring triangles meet
// at a bend beyond a given angle. They are joined into chains (which end at junctions of three or
// more hard edges), cleaned of triangle-sized noise, folded loops, sharp corners and short pieces,
// and handed over as node runs from which the run-edge builder makes one edge per chain.
//
// Errors: node indices outside the coordinate arrays raise Standard_OutOfRange
// "NCollection_Array1::Value"; a degenerate edge std::logic_error; coincident nodes met in angle
// and distance computations the kernel's construction errors; a chain edge missing from the edge
// map std::out_of_range. Nothing partial survives an error.

#include "geombridge/DiscreteSurfaceMesh.h"
#include "geombridge/GeomBridgeExport.h"
#include "geombridge/RunEdges.h"

#include <NCollection_Array1.hxx>
#include <Poly_Triangle.hxx>
#include <gp_Pnt.hxx>
#include <gp_Pnt2d.hxx>

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <unordered_set>
#include <vector>

namespace qvx {

struct HardEdgeParameters {
  // The bend (degrees) an edge must exceed to be hard.
  double minAngle = 0.0;
  // When set, the bend must also stay below it.
  std::optional<double> maxAngle;
  // When set and false, chains that are only the sides of single triangles are dropped.
  std::optional<bool> keepTriangleLoops;
  // When set, open chains are split at corners whose angle (degrees) is at or below it.
  std::optional<double> splitAngle;
  // When set, chains shorter than this (summed edge length) are dropped.
  std::optional<double> minChainLength;
  // Carried for the caller; no step reads it.
  std::optional<double> reservedValue;
  // Distance tolerance of the folded-loop test; 1e-5 of the nodes' box diagonal when absent.
  std::optional<double> foldTolerance;
};

struct MeshEdgeInfo {
  // The third node of every triangle on the edge, in triangle order.
  std::vector<std::int32_t> oppositeNodes;
  // Positions of those triangles (0-based) in the processed range.
  std::unordered_set<std::uint64_t> triangles;
  std::optional<double> length;
};
using MeshEdgeMap = std::map<EdgeKey, MeshEdgeInfo>;

// Below this angle (radians) a node of a closed chain is sharp for the folded-loop test.
inline constexpr double SharpChainAngle = 0.1;
// Fold tolerance, as a share of the box diagonal, when the parameters give none.
inline constexpr double RelativeFoldTolerance = 1e-5;

class GEOMBRIDGE_API EdgeChain {
public:
  bool closed = false;
  // A closed chain does not repeat its first node.
  std::vector<std::int32_t> nodes;
  // Edge k joins nodes k and k + 1 (the last of a closed chain joins the last node and the first).
  std::vector<EdgeKey> edges;

  // The angle (radians, 0..pi) at node position i between its two chain neighbours; cached. The
  // ends of an open chain raise std::logic_error.
  double angleAt(std::size_t i, const NCollection_Array1<gp_Pnt>& points);

private:
  std::vector<std::optional<double>> angleCache;
};

GEOMBRIDGE_API MeshEdgeMap buildMeshEdgeMap(const NCollection_Array1<gp_Pnt>& points,
                                            const NCollection_Array1<Poly_Triangle>& triangles);
// The bend of the edge in degrees: 0 for a flat pair of triangles, 90 for a right-angled fold.
GEOMBRIDGE_API double bendAngle(const gp_Pnt& a, const gp_Pnt& b, const gp_Pnt& c, const gp_Pnt& d);
// The hard edges in key order; boundary and non-manifold edges never are.
GEOMBRIDGE_API std::vector<EdgeKey> findHardEdges(const NCollection_Array1<gp_Pnt>& points, const MeshEdgeMap& edges,
                                                  const HardEdgeParameters& parameters);
GEOMBRIDGE_API std::vector<EdgeChain> chainHardEdges(const std::vector<EdgeKey>& hardEdges);
GEOMBRIDGE_API void removeTriangleLoops(const MeshEdgeMap& edges, std::vector<EdgeChain>& chains);
GEOMBRIDGE_API void collapseFoldedLoops(const NCollection_Array1<gp_Pnt>& points, std::vector<EdgeChain>& chains,
                                        const HardEdgeParameters& parameters, const MeshEdgeMap& edges);
GEOMBRIDGE_API void splitChainsAtCorners(const NCollection_Array1<gp_Pnt>& points, double splitAngle,
                                         std::vector<EdgeChain>& chains);
GEOMBRIDGE_API std::vector<NodeRunList> chainsToNodeRuns(const std::vector<EdgeChain>& chains);

// The whole detection on a discrete surface's parameter points, 3D points and real triangles.
GEOMBRIDGE_API std::vector<NodeRunList> detectHardEdgeChains(const NCollection_Array1<gp_Pnt2d>& uvPoints,
                                                             const NCollection_Array1<gp_Pnt>& points,
                                                             const NCollection_Array1<Poly_Triangle>& triangles,
                                                             const HardEdgeParameters& parameters);

}  // namespace qvx
