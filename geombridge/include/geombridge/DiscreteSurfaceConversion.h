#pragma once

// The conversion of a triangulated surface (points and triangles read from an STL or OBJ file)
// into one face on a discrete surface. The lists are cleaned of duplicate points and degenerate
// faces and split into connected regions; the core then merges close points on request, orients
// the triangles, logs the mesh statistics (and simplifies on request), fills inner holes when the
// advanced hole detection is on, maps the surface one-to-one into the parameter plane and scales
// that plane when its edges get too short. convertTrianglesToFace chains the core with the face
// builder for a file that holds a single surface.
//
// Errors (ImporterException codes): 6 an edge of more than two triangles, 7 a surface that cannot
// be oriented, 8 more than one connected region, 9 a closed surface, 5 a map that stays not
// one-to-one (unless the setting fail_not_one_to_one is 0). A degenerate edge, a polygon of fewer
// than three points or a size mismatch raise std::logic_error, a non-triangle face
// std::runtime_error, an index beyond the point list std::out_of_range. Lists changed before a
// failure stay changed.

#include "geombridge/DebugToggles.h"
#include "geombridge/DiscreteSurfaceFace.h"
#include "geombridge/DiscreteSurfaceMesh.h"
#include "geombridge/GeomBridgeExport.h"
#include "geombridge/TriangleMeshParameterization.h"

#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>
#include <gp_Pnt2d.hxx>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

namespace qvx {

class ConversionLog;

// Shortest parameter-plane edges below this are scaled up to it; below the lower limit nothing
// is scaled (the map is too degenerate to be helped by a factor).
inline constexpr double UvScalingTarget = 1e-6;
inline constexpr double UvScalingLowerLimit = 1e-11;

struct ParameterizationResult {
  // One parameter point per point of the point list after the call; present on success.
  std::optional<std::vector<gp_Pnt2d>> uvPoints;
  // The boundaries of the holes that were filled; present when the hole detection ran.
  std::optional<HoleLoops> holeLoops;
};

struct MeshStatistics {
  double minEdgeLength = 1.7976931348623157e308;
  double minAngle = 180.0;
  // (lower, upper) bounds, the largest lengths first.
  std::vector<std::pair<double, double>> bins;
  std::vector<std::uint64_t> counts;
};

// Renumbers the points in order of first use, merging exactly equal coordinates; points no face
// uses disappear and faces that lose a corner to a duplicate are dropped.
GEOMBRIDGE_API void cleanPointsAndFaces(std::vector<gp_Pnt>& points, MeshTriangles& faces, ConversionLog& log);

// The edge-connected regions in order of their lowest triangle, each in breadth-first order.
GEOMBRIDGE_API std::vector<MeshTriangles> splitIntoConnectedRegions(const MeshTriangles& faces);

// The conversion core; the settings and switches are those of the given record (the process's
// own in the short form).
GEOMBRIDGE_API ParameterizationResult parameterizeDiscreteSurface(std::vector<gp_Pnt>& points, MeshTriangles& faces,
                                                                  ConversionLog& log, const DebugToggles& toggles);
GEOMBRIDGE_API ParameterizationResult parameterizeDiscreteSurface(std::vector<gp_Pnt>& points, MeshTriangles& faces,
                                                                  ConversionLog& log);

// The face of a single surface; nothing when the map could not be made.
GEOMBRIDGE_API std::optional<TopoDS_Shape> convertTrianglesToFace(std::vector<gp_Pnt> points, MeshTriangles faces,
                                                                  ConversionLog& log, const DebugToggles& toggles);
GEOMBRIDGE_API std::optional<TopoDS_Shape> convertTrianglesToFace(std::vector<gp_Pnt> points, MeshTriangles faces,
                                                                  ConversionLog& log);

GEOMBRIDGE_API SurfacePoints makeSurfacePoints(const std::vector<gp_Pnt>& points,
                                               const std::vector<gp_Pnt2d>& uvPoints);
// Every face must have three indices below 2^31.
GEOMBRIDGE_API std::vector<Triangle> facesToTriangles(const MeshTriangles& faces);

// Edge lengths and corner angles of the faces, with a distribution of the lengths over at most
// seven decades. No face gives no bins.
GEOMBRIDGE_API MeshStatistics computeMeshStatistics(const std::vector<gp_Pnt>& points, const MeshTriangles& faces);
// Logs the statistics and, with a shortest edge length, simplifies first and logs both.
GEOMBRIDGE_API void simplifyWithStatistics(HalfedgeMesh& mesh, std::vector<gp_Pnt>& points, MeshTriangles& faces,
                                           ConversionLog& log, const std::optional<double>& shortestEdge);
GEOMBRIDGE_API void writeStatisticsHeader(ConversionLog& log);
GEOMBRIDGE_API void writeStatisticsRow(ConversionLog& log, std::uint64_t pointCount, std::uint64_t triangleCount,
                                       const MeshStatistics& statistics, const std::string& label);
GEOMBRIDGE_API void writeEdgeLengthDistribution(ConversionLog& log, const MeshStatistics& statistics);

// Counts the faces turned over in the parameter plane (the smaller of the two orientations) and
// logs it; with a folder also writes both views as debug files there.
GEOMBRIDGE_API void reportInvertedTriangles(const MeshTriangles& faces, const std::vector<gp_Pnt2d>& uvPoints,
                                            const std::vector<gp_Pnt>& points, ConversionLog& log,
                                            const std::optional<std::filesystem::path>& folder);
// A view of the faces with one value each, in the text format of the Gmsh post-processor.
GEOMBRIDGE_API void writeTrianglesPosFile(const MeshTriangles& faces, const std::vector<gp_Pnt>& points,
                                          const std::vector<double>& values, const std::filesystem::path& path);

// Scales the parameter plane so that its shortest edge is not below 1e-6 (or by the user's factor).
GEOMBRIDGE_API void scaleUvSpace(std::vector<gp_Pnt2d>& uvPoints, const MeshTriangles& faces, ConversionLog& log,
                                 const DiscreteImportSettings& settings);

// The report of border edges crossing in the parameter plane: the border cycle checked by the
// boundary intersection test.
GEOMBRIDGE_API BorderCrossingReport makeBorderCrossingReport();

}  // namespace qvx
