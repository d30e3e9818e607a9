/*
 * Converts an indexed triangle mesh into a parameterized face, and supplies the cleaning and
 * splitting that must come first when a mesh has duplicate points or several parts. The central
 * path orients the triangles, builds a halfedge mesh, optionally simplifies it and fills holes,
 * maps it to the UV plane, and scales that plane. Points, faces and UV points are parallel data
 * tied together by index, and several steps rewrite them in place, so callers must go on with the
 * changed vectors. Bad indices and unsupported meshes raise exceptions, while a mapping that
 * simply fails gives an empty result.
 */
#include "geombridge/DiscreteSurfaceConversion.h"

#include "geombridge/BoundaryIntersections.h"
#include "geombridge/ConversionLog.h"
#include "geombridge/ImporterException.h"
#include "geombridge/InternalShapesFactory.h"

#include <gp_Vec.hxx>

#include <boost/format.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <deque>
#include <fstream>
#include <iomanip>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

namespace qvx {

namespace discrete_surface_conversion {

constexpr double RadiansToDegrees = 180.0 / 3.141592653589793;
// Upper limit for the rows of the edge length table; a wider spread of lengths is gathered in the
// last row.
constexpr std::size_t MaxBins = 7;

// Numbers the debug files of the conversion in this process.
std::atomic<std::uint64_t> debugFileCounter{0};

// Checked access for indices that come from face lists, so a bad index throws instead of reading
// beyond the vector.
const gp_Pnt& pointAt(const std::vector<gp_Pnt>& points, std::size_t index) {
  if (index >= points.size()) throw std::out_of_range("face index beyond the point list");
  return points[index];
}

// The inserted text of a path as a stream writes it: quoted, with backslashes doubled.
std::string quotedPath(const std::filesystem::path& path) {
  std::ostringstream stream;
  stream << path;
  return stream.str();
}

}  // namespace discrete_surface_conversion

// Merges points that PointOrder treats as equal, drops points that no face mentions, and removes
// faces that collapse. Points are renumbered in the order in which the faces first use them. Both
// vectors are replaced together at the end, since old indices have no meaning in the new list.
void cleanPointsAndFaces(std::vector<gp_Pnt>& points, MeshTriangles& faces, ConversionLog& log) {
  using namespace discrete_surface_conversion;
  std::map<gp_Pnt, std::size_t, PointOrder> newIndex;
  std::vector<gp_Pnt> newPoints;
  MeshTriangles newFaces;
  newFaces.reserve(faces.size());
  std::size_t dropped = 0;
  for (std::vector<std::size_t>& face : faces) {
    for (std::size_t& index : face) {
      const gp_Pnt& point = pointAt(points, index);
      // The size of the new list is the index the point gets if it is new. For a point seen
      // before, nothing is inserted and the iterator leads to its earlier index.
      const auto [it, added] = newIndex.try_emplace(point, newPoints.size());
      if (added) newPoints.push_back(point);
      index = it->second;
    }
    // After merging, a triangle 4, 5, 6 whose points 4 and 5 coincide may read 2, 2, 3; its set
    // has two members instead of three, so the face is dropped.
    const std::set<std::size_t> distinct(face.begin(), face.end());
    if (distinct.size() == face.size()) newFaces.push_back(std::move(face));
    else ++dropped;
  }
  if (newPoints.size() != points.size())
    log.writeLine((boost::format("Number of unique points after removal of duplicates and filtering of unused "
                                 "points: %1% (originally: %2%).") %
                   newPoints.size() % points.size())
                      .str());
  if (dropped > 0)
    log.writeWarning((boost::format("%1% degenerate triangles have been removed. This indicates a likely issue with "
                                    "the quality of the input data.") %
                      dropped)
                         .str());
  points = std::move(newPoints);
  faces = std::move(newFaces);
}

// Breadth-first search over neighbouring triangles, started once from each triangle not yet
// reached. Adjacency is derived from indices alone, so coincident points must be merged beforehand
// or touching parts come out as separate regions. The regions keep the indices of the shared point
// list, and an empty mesh gives no regions.
std::vector<MeshTriangles> splitIntoConnectedRegions(const MeshTriangles& faces) {
  const TriangleAdjacency adjacency = buildTriangleAdjacency(faces);
  std::vector<char> visited(faces.size(), 0);
  std::vector<MeshTriangles> regions;
  for (std::size_t i = 0; i < faces.size(); ++i) {
    if (visited[i]) continue;
    visited[i] = 1;
    std::deque<std::size_t> queue{i};
    MeshTriangles region;
    while (!queue.empty()) {
      const std::size_t t = queue.front();
      queue.pop_front();
      region.push_back(faces[t]);
      const auto neighbours = adjacency.find(t);
      if (neighbours == adjacency.end()) continue;
      for (const std::size_t n : neighbours->second)
        if (!visited[n]) {
          // Marked when queued rather than when taken out; otherwise a triangle with two
          // neighbours in the queue could enter the region twice.
          visited[n] = 1;
          queue.push_back(n);
        }
    }
    regions.push_back(std::move(region));
  }
  return regions;
}

// Collects the shortest edge, the smallest corner angle and a histogram of edge lengths by powers
// of ten. Without faces the statistics keep their initial values. An edge that starts and ends at
// the same index throws, so collapsed faces must be removed first.
MeshStatistics computeMeshStatistics(const std::vector<gp_Pnt>& points, const MeshTriangles& faces) {
  using namespace discrete_surface_conversion;
  MeshStatistics statistics;
  std::map<std::pair<std::size_t, std::size_t>, double> lengths;
  double maxLength = 0.0;
  for (const std::vector<std::size_t>& face : faces) {
    const std::size_t n = face.size();
    for (std::size_t k = 0; k < n; ++k) {
      const std::size_t a = face[k], b = face[(k + 1) % n], c = face[(k + 2) % n];
      const gp_Pnt &pa = pointAt(points, a), &pb = pointAt(points, b), &pc = pointAt(points, c);
      if (a == b) throw std::logic_error("Degenerate edge: start and end node are the same.");
      const double length = pa.Distance(pb);
      // The smaller index comes first, so an edge shared by two triangles has one key and is
      // counted once in the histogram.
      lengths[{std::min(a, b), std::max(a, b)}] = length;
      statistics.minEdgeLength = std::min(statistics.minEdgeLength, length);
      maxLength = std::max(maxLength, length);
      gp_Vec ba(pb, pa), bc(pb, pc);
      const double na = ba.Magnitude(), nc = bc.Magnitude();
      // This is the angle at the middle corner b. Rounding can push the quotient slightly beyond
      // 1, where acos would return NaN, hence the clamp. Two distinct indices at the same position
      // give 0/0, and the NaN check below leaves that corner out.
      const double cosine = std::clamp(ba.Dot(bc) / (na * nc), -1.0, 1.0);
      const double angle = std::acos(cosine) * RadiansToDegrees;
      if (!std::isnan(angle)) statistics.minAngle = std::min(statistics.minAngle, angle);
    }
  }
  if (lengths.empty()) return statistics;

  // With a longest edge of 50 and a shortest of 0.3, e is 2 and p is -1, which gives three bins:
  // 10 to 100, 1 to 10, and 0.1 to 1.
  const double e = std::ceil(std::log10(maxLength));
  const double p = std::floor(std::log10(statistics.minEdgeLength));
  double count = e - p;
  if (p < e - static_cast<double>(MaxBins)) count = static_cast<double>(MaxBins);
  // If all lengths are zero, both exponents are minus infinity and their difference is NaN; equal
  // exponents give a count of 0. Both cases fall back to one bin, which the call to back below
  // relies on.
  const std::size_t binCount = std::isfinite(count) && count >= 1.0 ? static_cast<std::size_t>(count) : 1;
  for (std::size_t i = 0; i < binCount; ++i)
    statistics.bins.emplace_back(std::pow(10.0, e - static_cast<double>(i) - 1.0),
                                 std::pow(10.0, e - static_cast<double>(i)));
  // Stretches the last bin down to the shortest edge when the number of bins was capped. For
  // lengths from 1e-9 to 50, the seventh bin would start at 1e-5 and is lowered to 1e-9, so no
  // edge is lost.
  statistics.bins.back().first = std::pow(10.0, p);
  statistics.counts.assign(binCount, 0);
  for (const auto& [key, length] : lengths)
    for (std::size_t i = 0; i < binCount; ++i)
      if (statistics.bins[i].first <= length) {
        // Bins run from long to short, so the first one whose lower bound is not above the length
        // is the right one; a length of exactly 10 falls into 10 to 100.
        ++statistics.counts[i];
        break;
      }
  return statistics;
}

void writeStatisticsHeader(ConversionLog& log) {
  log.writeLine("#points  #triangles  min. edge length  min. angle (degrees)");
}

// The tab stops 9, 21, 39 and 61 line up with the words of the heading, so a change to the heading
// text needs matching stops here.
void writeStatisticsRow(ConversionLog& log, std::uint64_t pointCount, std::uint64_t triangleCount,
                        const MeshStatistics& statistics, const std::string& label) {
  log.writeLine((boost::format("%1%%|9t|%2%%|21t|%3%%|39t|%4%%|61t|%5%") % pointCount % triangleCount %
                 statistics.minEdgeLength % statistics.minAngle % label)
                    .str());
}

void writeEdgeLengthDistribution(ConversionLog& log, const MeshStatistics& statistics) {
  log.writeLine("Edge length distribution:");
  for (std::size_t i = 0; i < statistics.bins.size(); ++i)
    log.writeIndented((boost::format("[%1$9d %|10t|- %2%%|22t|] : %3$9d") % statistics.bins[i].first %
                       statistics.bins[i].second % statistics.counts[i])
                          .str());
}

// Simplifies only when a shortest edge is given; otherwise it just logs the statistics. The mesh
// must describe the same points and faces as the two vectors, since all three are handed to the
// simplification together.
void simplifyWithStatistics(HalfedgeMesh& mesh, std::vector<gp_Pnt>& points, MeshTriangles& faces, ConversionLog& log,
                            const std::optional<double>& shortestEdge) {
  const MeshStatistics before = computeMeshStatistics(points, faces);
  if (shortestEdge) {
    // The sizes are saved now because simplification works on these same vectors, and the "before"
    // row is written only afterwards.
    const std::uint64_t pointsBefore = points.size(), trianglesBefore = faces.size();
    simplifyTriangleMesh(mesh, points, faces, *shortestEdge);
    const MeshStatistics after = computeMeshStatistics(points, faces);
    writeStatisticsHeader(log);
    writeStatisticsRow(log, pointsBefore, trianglesBefore, before, "[before simplification]");
    writeStatisticsRow(log, points.size(), faces.size(), after, "[after simplification]");
    writeEdgeLengthDistribution(log, after);
  } else {
    writeStatisticsHeader(log);
    writeStatisticsRow(log, points.size(), faces.size(), before, "");
    writeEdgeLengthDistribution(log, before);
  }
}

// Writes one ST entry per triangle: nine coordinates, then the value of the face repeated for its
// three corners. The values must be parallel to the faces; a missing value or a face with fewer
// than three points throws, which leaves a partly written file.
void writeTrianglesPosFile(const MeshTriangles& faces, const std::vector<gp_Pnt>& points,
                           const std::vector<double>& values, const std::filesystem::path& path) {
  using namespace discrete_surface_conversion;
  std::ofstream file(path, std::ios::out | std::ios::trunc);
  file << std::setprecision(16);
  file << "View \"surface triangles\" {\n";
  for (std::size_t i = 0; i < faces.size(); ++i) {
    if (faces[i].size() < 3) throw std::out_of_range("face with fewer than three points");
    if (i >= values.size()) throw std::out_of_range("no value for the face");
    file << "ST(";
    for (int k = 0; k < 3; ++k) {
      const gp_Pnt& point = pointAt(points, faces[i][static_cast<std::size_t>(k)]);
      file << point.X() << ", " << point.Y() << ", " << point.Z() << (k < 2 ? ", " : "");
    }
    file << "){" << values[i] << "," << values[i] << "," << values[i] << "};\n";
  }
  file << "};";
}

// Counts triangles by their orientation in the UV plane and, if a folder is given, writes the mesh
// twice with that orientation as its value: once in space and once flattened to z = 0.
void reportInvertedTriangles(const MeshTriangles& faces, const std::vector<gp_Pnt2d>& uvPoints,
                             const std::vector<gp_Pnt>& points, ConversionLog& log,
                             const std::optional<std::filesystem::path>& folder) {
  using namespace discrete_surface_conversion;
  std::vector<double> values;
  values.reserve(faces.size());
  std::size_t good = 0;
  for (const std::vector<std::size_t>& face : faces) {
    if (face.size() < 3 || face[0] >= uvPoints.size() || face[1] >= uvPoints.size() || face[2] >= uvPoints.size())
      throw std::out_of_range("face without parameter points");
    const gp_Pnt2d &a = uvPoints[face[0]], &b = uvPoints[face[1]], &c = uvPoints[face[2]];
    // Twice the signed area. The corners (0,0), (1,0), (0,1) give 1 and count as good; swapping
    // the last two gives -1. A triangle flattened to a line gives 0 and is counted with the bad
    // ones.
    const double cross = (b.X() - a.X()) * (c.Y() - a.Y()) - (c.X() - a.X()) * (b.Y() - a.Y());
    values.push_back(cross > 0 ? 1.0 : 0.0);
    if (cross > 0) ++good;
  }
  const std::size_t bad = faces.size() - good;
  // A mapping that is mirrored as a whole is still consistent, so the smaller of the two groups
  // counts as inverted. With 2 positive and 8 other triangles out of 10, the report says 2.
  const std::size_t reported = std::min(bad, good);
  if (reported > 0)
    log.writeWarning((boost::format("%1% inverted triangles out of %2%. For small numbers of inverted triangles "
                                    "simplification is likely to help. For large numbers of inverted triangles the "
                                    "input likely is not suitable to be parameterized as a single surface and needs "
                                    "to be cut into multiple surfaces.") %
                      reported % faces.size())
                         .str());
  else log.writeLine("0 inverted triangles");
  if (!folder) return;
  // Both files of one report carry this number, so they can be matched to each other.
  const std::uint64_t number = debugFileCounter.load();
  const std::filesystem::path input = *folder / (boost::format("input_triangles__%1%.pos") % number).str();
  writeTrianglesPosFile(faces, points, values, input);
  log.writeLine((boost::format("Wrote out debug file '%1%'") % quotedPath(input)).str());
  std::vector<gp_Pnt> flat;
  flat.reserve(uvPoints.size());
  for (const gp_Pnt2d& uv : uvPoints) flat.emplace_back(uv.X(), uv.Y(), 0.0);
  const std::filesystem::path mapped = *folder / (boost::format("uv_triangles__%1%.pos") % number).str();
  writeTrianglesPosFile(faces, flat, values, mapped);
  log.writeLine((boost::format("Wrote out debug file '%1%'") % quotedPath(mapped)).str());
  ++debugFileCounter;
}

// Enlarges the UV coordinates when their shortest edge is very small. A user-defined factor takes
// precedence and is applied whatever the edge length. Without faces the shortest edge stays
// infinite, and automatic scaling does nothing.
void scaleUvSpace(std::vector<gp_Pnt2d>& uvPoints, const MeshTriangles& faces, ConversionLog& log,
                  const DiscreteImportSettings& settings) {
  double shortestSquared = std::numeric_limits<double>::infinity();
  for (const std::vector<std::size_t>& face : faces) {
    if (face.size() < 3) throw std::logic_error("Polygon with less than 3 vertices is not a polygon.");
    for (std::size_t k = 0; k < face.size(); ++k) {
      const std::size_t a = face[k], b = face[(k + 1) % face.size()];
      if (a >= uvPoints.size() || b >= uvPoints.size()) throw std::out_of_range("face without parameter points");
      shortestSquared = std::min(shortestSquared, uvPoints[a].SquareDistance(uvPoints[b]));
    }
  }
  const double shortest = std::sqrt(shortestSquared);
  double factor = 1.0;
  std::string method;
  if (settings.uvspace_scaling_factor) {
    factor = *settings.uvspace_scaling_factor;
    method = "user-defined scaling";
  } else if (shortest > UvScalingLowerLimit && shortest < UvScalingTarget) {
    // Rounds up to a power of ten, so the shortest edge lands at or above the target. If it is 300
    // times too short, the logarithm is about 2.5, the factor becomes 1000, and the edge ends up
    // at about 3.3 times the target.
    factor = std::pow(10.0, std::ceil(std::log10(UvScalingTarget / shortest)));
    method = "automatic scaling";
  } else if (shortest <= UvScalingLowerLimit) {
    // Scaling up from such a length would need an extreme factor, so the UV points stay unchanged
    // and only the user can force it.
    log.writeWarning((boost::format("automatic scaling of UV-space is not performed, because the shortest edge is "
                                    "%1%, which is smaller than %2%. If scaling is desired, set the user-defined "
                                    "UV-scaling factor.") %
                      shortest % UvScalingLowerLimit)
                         .str());
    return;
  } else {
    return;
  }
  for (gp_Pnt2d& uv : uvPoints) uv.SetCoord(uv.X() * factor, uv.Y() * factor);
  log.writeLine((boost::format("Performed %1% of UV-space with factor %2%. Shortest edge in UV-space is now %3%.") %
                 method % factor % (factor * shortest))
                    .str());
}

// The returned callback captures nothing, so it can be stored and called at any time. It pairs
// each border vertex with its position in space, in the order of the cycle, and passes the loop on
// to the intersection check.
BorderCrossingReport makeBorderCrossingReport() {
  return
      [](const std::vector<std::size_t>& borderCycle, const std::vector<gp_Pnt>& points,
         const std::vector<gp_Pnt2d>& uv, ConversionLog& log, const std::optional<std::filesystem::path>& debugFolder) {
        std::vector<BoundaryNode> loop;
        loop.reserve(borderCycle.size());
        for (const std::size_t vertex : borderCycle) {
          if (vertex >= points.size()) throw std::out_of_range("border vertex beyond the point list");
          loop.push_back({points[vertex], vertex});
        }
        checkBoundaryEdgeIntersections(loop, uv, log, debugFolder);
      };
}

// Expects one connected region and changes points and faces in place, so the UV points belong to
// the vectors as they are on return. Closed surfaces, several regions and, by default, mappings
// that are not one-to-one throw; another failed mapping is logged and returned as an empty result.
ParameterizationResult parameterizeDiscreteSurface(std::vector<gp_Pnt>& points, MeshTriangles& faces,
                                                   ConversionLog& log, const DebugToggles& toggles) {
  const DiscreteImportSettings settings = toggles.readDiscreteImportSettings();
  // Merging comes before orientation and the halfedge mesh, since both depend on neighbouring
  // triangles using the same indices.
  if (settings.merge_tolerance_3d) mergeCoincidentPoints(points, faces, *settings.merge_tolerance_3d);

  TriangleRegionMap regions;
  if (orientTriangles(faces, regions) > 1)
    throw ImporterException(8, "Triangles form more than 1 connected region: this should be handled by caller");

  HalfedgeMesh mesh = buildHalfedgeMesh(points, faces);
  simplifyWithStatistics(mesh, points, faces, log, settings.simplify_surface_shortest_edge);

  ParameterizationResult result;
  std::optional<HoleLoops> holeLoops;
  // Filled after simplification and before the mapping, so the UV points cover the filled mesh;
  // the loops travel with the result to let the face builder know where the holes were.
  if (toggles.isOn(DebugToggle::EnableAdvancedHoleDetection)) holeLoops = fillInnerHoles(mesh, points, faces);

  const bool debugFiles = settings.write_debug_files.value_or(false);
  std::vector<gp_Pnt2d> uv;
  ParameterizationStatus status = ParameterizationStatus::ParameterizationFailed;
  const bool mapped = parameterizeSurface(mesh, uv, status, log, debugFiles, makeBorderCrossingReport());
  if (!mapped) {
    // Flattening needs a border, so a closed surface gets its own error code instead of the
    // general failure message.
    if (status == ParameterizationStatus::NoBorder)
      throw ImporterException(9, "parameterization of closed surface not supported.");
    log.writeLine("ERROR: parameterization failed.");
    return result;
  }
  switch (status) {
    case ParameterizationStatus::FixedByPostProcessing:
      log.writeWarning(
          "surface parameterization was fixed to become one-to-one. The import is OK now, but the "
          "input surface is likely to benefit from simplification.");
      break;
    case ParameterizationStatus::NotOneToOne: {
      std::optional<std::filesystem::path> folder;
      if (debugFiles) folder = log.getFolder();
      reportInvertedTriangles(faces, uv, points, log, folder);
      // An unset option counts as true, so a mapping that folds over itself is accepted only when
      // the setting is explicitly false. The triangle report is written before the exception, so
      // the log still explains the failure.
      if (settings.fail_not_one_to_one.value_or(true))
        throw ImporterException(5, "Failed to obtain a one-to-one mapping, failed to fix it in postprocessing");
      log.writeWarning("surface parameterization is not one-to-one! Trying to proceed anyway.");
      break;
    }
    default: break;
  }
  // Runs last, so the border checks and debug files above show the UV coordinates before scaling.
  scaleUvSpace(uv, faces, log, toggles.readDiscreteImportSettings());
  result.uvPoints = std::move(uv);
  result.holeLoops = std::move(holeLoops);
  return result;
}

ParameterizationResult parameterizeDiscreteSurface(std::vector<gp_Pnt>& points, MeshTriangles& faces,
                                                   ConversionLog& log) {
  return parameterizeDiscreteSurface(points, faces, log, DebugToggles::instance());
}

// Position i must mean the same mesh point in both lists. Only the sizes can be compared, so
// passing the point list from before parameterization may throw or pair the wrong points.
SurfacePoints makeSurfacePoints(const std::vector<gp_Pnt>& points, const std::vector<gp_Pnt2d>& uvPoints) {
  if (points.size() != uvPoints.size()) throw std::logic_error("Vectors points and uvPoints must have the same size.");
  return SurfacePoints{uvPoints, points};
}

std::vector<Triangle> facesToTriangles(const MeshTriangles& faces) {
  std::vector<Triangle> triangles;
  triangles.reserve(faces.size());
  for (const std::vector<std::size_t>& face : faces) {
    if (face.size() != 3) throw std::runtime_error("Non-triangle face was encountered.");
    Triangle triangle;
    for (std::size_t k = 0; k < 3; ++k) {
      // Node numbers are stored as 32-bit signed integers; an index above 2147483647 would no
      // longer fit in the cast below.
      if (face[k] > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw std::out_of_range("face index beyond the node range");
      triangle.nodes[k] = static_cast<std::int32_t>(face[k]);
    }
    triangles.push_back(triangle);
  }
  return triangles;
}

// Takes the mesh by value because parameterization rewrites it, and the face must be built from
// exactly those rewritten vectors. Only a failed mapping gives an empty optional; the other
// problems arrive as exceptions.
std::optional<TopoDS_Shape> convertTrianglesToFace(std::vector<gp_Pnt> points, MeshTriangles faces, ConversionLog& log,
                                                   const DebugToggles& toggles) {
  ParameterizationResult result = parameterizeDiscreteSurface(points, faces, log, toggles);
  if (!result.uvPoints) return std::nullopt;
  std::vector<Triangle> triangles = facesToTriangles(faces);
  return makeDiscreteSurfaceFace(makeSurfacePoints(points, *result.uvPoints), std::move(triangles), result.holeLoops);
}

std::optional<TopoDS_Shape> convertTrianglesToFace(std::vector<gp_Pnt> points, MeshTriangles faces,
                                                   ConversionLog& log) {
  return convertTrianglesToFace(std::move(points), std::move(faces), log, DebugToggles::instance());
}

}  // namespace qvx
