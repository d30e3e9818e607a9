// Feeds triangle soups made from arbitrary bytes to the mesh steps of the triangulated-surface
// conversion: adjacency and orientation, point merging, the halfedge mesh, simplification and the
// (u, v) map, the boundary walk, and the gap polygon triangulation. Bad soups must end in the
// steps' own errors (ImporterException, std::logic_error and its out-of-range kind), never in a
// crash or a hang.
//
// Bytes: a flag byte, a point count (1..32), then three bytes per point (small integer
// coordinates, so that points coincide and triangles degenerate), then the triangles as index
// triples (indices may name no point). The same bytes also give a gap polygon: the points as (u, v)
// and the index stream cut into loops at index 255. Last, the whole conversion driver runs on the
// soup: cleaning, the region split and, per region, the conversion into a face.

#include "geombridge/ConversionLog.h"
#include "geombridge/DiscreteSurfaceConversion.h"
#include "geombridge/DiscreteSurfaceMesh.h"
#include "geombridge/GapTriangulation.h"
#include "geombridge/ImporterException.h"
#include "geombridge/TriangleMeshParameterization.h"

#include <Standard_Failure.hxx>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>
#include "fuzz/support/FuzzSupport.h"

namespace {

struct Soup {
  std::uint8_t flags = 0;
  std::vector<gp_Pnt> points;
  std::vector<std::vector<std::size_t>> triangles;
  std::vector<std::uint8_t> indexBytes;
};

Soup readSoup(const std::uint8_t* data, std::size_t size) {
  Soup soup;
  std::size_t at = 0;
  if (at < size) soup.flags = data[at++];
  const std::size_t count = at < size ? 1 + data[at++] % 32 : 1;
  for (std::size_t i = 0; i < count; ++i) {
    double xyz[3] = {0, 0, 0};
    for (double& value : xyz) value = at < size ? static_cast<double>(data[at++] % 16) - 8.0 : 0.0;
    soup.points.emplace_back(xyz[0], xyz[1], xyz[2]);
  }
  soup.indexBytes.assign(data + at, data + size);
  for (std::size_t k = 0; k + 2 < soup.indexBytes.size(); k += 3)
    soup.triangles.push_back({soup.indexBytes[k], soup.indexBytes[k + 1], soup.indexBytes[k + 2]});
  return soup;
}

void runMeshSteps(Soup soup) {
  qvx::TriangleRegionMap regions;
  if (soup.flags & 1) qvx::mergeCoincidentPoints(soup.points, soup.triangles, (soup.flags >> 4) * 0.5);
  qvx::buildTriangleAdjacency(soup.triangles);
  qvx::orientTriangles(soup.triangles, regions);
  qvx::HalfedgeMesh mesh = qvx::buildHalfedgeMesh(soup.points, soup.triangles);
  if (soup.flags & 2) qvx::simplifyTriangleMesh(mesh, soup.points, soup.triangles, (soup.flags >> 4) * 0.5);
  qvx::ConversionLog log;
  std::vector<gp_Pnt2d> uv;
  qvx::ParameterizationStatus status = qvx::ParameterizationStatus::ParameterizationFailed;
  qvx::parameterizeSurface(
      mesh, uv, status, log, false,
      [](const std::vector<std::size_t>& border, const std::vector<gp_Pnt>& points, const std::vector<gp_Pnt2d>& map,
         qvx::ConversionLog&, const std::optional<std::filesystem::path>&) {
        for (const std::size_t vertex : border)
          if (vertex >= points.size() || vertex >= map.size()) __builtin_trap();
      });
  if (uv.size() != mesh.vertexCount() && !uv.empty()) __builtin_trap();
}

void runBoundaryWalk(const Soup& soup) {
  std::vector<qvx::Triangle> triangles;
  for (const auto& triangle : soup.triangles)
    triangles.push_back(qvx::Triangle{{static_cast<std::int32_t>(triangle[0]), static_cast<std::int32_t>(triangle[1]),
                                       static_cast<std::int32_t>(triangle[2])}});
  const qvx::NodeTriangleTable table = qvx::buildNodeTriangleTable(triangles, soup.points.size());
  for (const std::int32_t node : qvx::walkOuterBoundary(triangles, table, 0))
    if (node < 0 || static_cast<std::size_t>(node) >= soup.points.size()) __builtin_trap();
}

void runGapPolygon(const Soup& soup) {
  qvx::GapPolygon polygon;
  qvx::SurfacePoints surface;
  for (std::size_t i = 0; i < soup.points.size(); ++i) {
    polygon.localPoints.emplace_back(soup.points[i].X(), soup.points[i].Y());
    polygon.localToGlobal.push_back(static_cast<std::int32_t>(i));
    surface.uvPoints.emplace_back(soup.points[i].X(), soup.points[i].Y());
    surface.points.push_back(soup.points[i]);
  }
  std::vector<std::uint64_t> loop;
  for (const std::uint8_t index : soup.indexBytes) {
    if (index == 255) {
      polygon.loops.push_back(loop);
      loop.clear();
    } else {
      loop.push_back(index % 40);
    }
  }
  polygon.loops.push_back(loop);
  std::vector<qvx::Triangle> triangles;
  qvx::triangulateGapPolygon(polygon, surface, triangles);
  for (const qvx::Triangle& triangle : triangles)
    for (const std::int32_t node : triangle.nodes)
      if (node < 0 || static_cast<std::size_t>(node) >= soup.points.size()) __builtin_trap();
}

// Every switch off and no settings: the conversion of a file without a toggles folder.
void runConversion(Soup soup) {
  static const qvx::DebugToggles toggles(std::nullopt);
  qvx::ConversionLog log;
  qvx::cleanPointsAndFaces(soup.points, soup.triangles, log);
  for (const qvx::MeshTriangles& region : qvx::splitIntoConnectedRegions(soup.triangles)) {
    try {
      const std::optional<TopoDS_Shape> face = qvx::convertTrianglesToFace(soup.points, region, log, toggles);
      if (face && face->IsNull()) __builtin_trap();
    } catch (const Standard_Failure&) {
      // Kernel errors of the face builder on degenerate geometry pass to the importer.
    } catch (const std::runtime_error&) {
      // A region that is no surface of triangles.
    }
  }
}

template <class Step>
void guarded(Step step) {
  try {
    step();
  } catch (const qvx::ImporterException&) {
  } catch (const std::logic_error&) {}
}

}  // namespace

QVX_FUZZ_TARGET(GeomBridgeTriangleSoup, data, size) {
  const Soup soup = readSoup(data, size);
  guarded([&] { runMeshSteps(soup); });
  guarded([&] { runBoundaryWalk(soup); });
  guarded([&] { runGapPolygon(soup); });
  guarded([&] { runConversion(soup); });
  return 0;
}
