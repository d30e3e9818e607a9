#pragma once

// The steps that prepare a triangle soup for the parameter plane: the triangle adjacency with its
// manifold check, a consistent orientation with the count of connected regions, the halfedge mesh,
// the optional simplification by collapsing short edges, and a one-to-one (u, v) map by least
// squares conformal maps with mean-value post-processing.
//
// Errors: a polygon that is not a triangle raises std::logic_error; an edge of more than two
// triangles raises ImporterException 6, a surface without consistent orientation ImporterException 7.

#include "geombridge/GeomBridgeExport.h"

#include <gp_Pnt.hxx>
#include <gp_Pnt2d.hxx>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace qvx {

class ConversionLog;

using MeshTriangles = std::vector<std::vector<std::size_t>>;
// Per triangle, the triangles sharing an edge with it.
using TriangleAdjacency = std::map<std::size_t, std::vector<std::size_t>>;
// Per edge (smaller point index, larger point index), the triangles using it in increasing order.
using TriangleEdgeMap = std::map<std::pair<std::size_t, std::size_t>, std::vector<std::size_t>>;
// Per triangle, its region number, counted from 1.
using TriangleRegionMap = std::map<std::size_t, std::size_t>;

enum class ParameterizationStatus : int {
  OneToOne = 0,
  FixedByPostProcessing = 1,
  NotOneToOne = 2,
  ParameterizationFailed = 3,
  NoBorder = 4,
};

// Raises std::logic_error "Input polygons contain something other than triangles" for a polygon
// of other than three indices and ImporterException 6 (with the count of such edges) when an edge
// is used by more than two triangles.
GEOMBRIDGE_API TriangleAdjacency buildTriangleAdjacency(const MeshTriangles& triangles);
GEOMBRIDGE_API std::size_t countNonManifoldEdges(const TriangleEdgeMap& edges);

// Makes the orientation consistent within every edge-connected region (the first triangle of each
// region keeps its own, the others are turned to agree by swapping their second and third index),
// fills the region map and returns the number of regions.
GEOMBRIDGE_API std::size_t orientTriangles(MeshTriangles& triangles, TriangleRegionMap& regions);

// A halfedge mesh built from a triangle soup: one vertex per point in point order, one face per
// triangle in triangle order. Move-only; the geometry kernel behind it stays inside the library.
class GEOMBRIDGE_API HalfedgeMesh {
public:
  class Impl;

  HalfedgeMesh();
  explicit HalfedgeMesh(std::unique_ptr<Impl> impl);
  HalfedgeMesh(HalfedgeMesh&&) noexcept;
  HalfedgeMesh& operator=(HalfedgeMesh&&) noexcept;
  ~HalfedgeMesh();

  std::size_t vertexCount() const;
  std::size_t faceCount() const;
  // The vertex points in vertex order.
  std::vector<gp_Pnt> points() const;
  // The faces in face order, each from the vertex its halfedge points to along the face.
  MeshTriangles faces() const;

  Impl& impl() const { return *FImpl; }

private:
  std::unique_ptr<Impl> FImpl;
};

// Raises std::out_of_range for a triangle naming no point, and ImporterException 6 when the
// triangles do not form a surface (a vertex where separate fans of triangles meet, or an edge
// walked the same way by two triangles).
GEOMBRIDGE_API HalfedgeMesh buildHalfedgeMesh(const std::vector<gp_Pnt>& points, const MeshTriangles& triangles);

// Collapses edges in cost order until the next candidate is longer than shortestEdge. When an edge
// was removed, the points and triangles are replaced by the mesh's vertices and faces.
GEOMBRIDGE_API void simplifyTriangleMesh(HalfedgeMesh& mesh, std::vector<gp_Pnt>& points, MeshTriangles& triangles,
                                         double shortestEdge);

// Fills every border loop of the mesh but the outer one (the one with the largest box; the first
// of equal ones) with refined, faired triangles; the new points are appended to the point list in
// creation order and the new faces to the face list, both also to the mesh. Returns the filled
// loops as point indices in loop order.
GEOMBRIDGE_API std::vector<std::vector<std::uint64_t>> fillInnerHoles(HalfedgeMesh& mesh, std::vector<gp_Pnt>& points,
                                                                      MeshTriangles& triangles);

// The report on border edges that cross in (u, v), made when a map stays not one-to-one: the
// border cycle as vertex indices in walk order, the vertex points, the (u, v) of every vertex, the
// log and the folder for debug files (absent when none are to be written).
using BorderCrossingReport = std::function<void(
    const std::vector<std::size_t>& borderCycle, const std::vector<gp_Pnt>& points, const std::vector<gp_Pnt2d>& uv,
    ConversionLog& log, const std::optional<std::filesystem::path>& debugFolder)>;

// Maps the mesh onto the plane along its longest border. True when a (u, v) result was written,
// one per vertex in vertex order; the status tells whether it is one-to-one. When the map stays
// folded after post-processing, the report (when given) is made with the log's folder as debug
// folder when writeDebugFiles is set.
GEOMBRIDGE_API bool parameterizeSurface(const HalfedgeMesh& mesh, std::vector<gp_Pnt2d>& uv,
                                        ParameterizationStatus& status, ConversionLog& log, bool writeDebugFiles,
                                        const BorderCrossingReport& report = {});

// The version number of the CGAL release built in (its CGAL_VERSION_NR, 1MMmmbiiii). The
// one-to-one test is an internal facility of that release, so the release is pinned by a test.
GEOMBRIDGE_API long parameterizationKernelVersion();

}  // namespace qvx
