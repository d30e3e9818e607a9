// A stand-in for GeomBridge's conversion of triangles into faces on discrete surfaces, for the
// tests of the triangle file readers: it records what the readers hand over and answers with small
// planar faces, so that a reader's parsing, checks and messages are tested on their own.
//
//   FakeDiscreteSurfaceSteps steps;
//   WImporterSTL importer(&steps);
//   importer.import(path.c_str(), 1.0);
//   steps.converted[0].points;          // the points the reader handed over
#pragma once

#include "geombridge/DiscreteImporters.h"
#include "geombridge/ImporterException.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>

#include <map>
#include <optional>
#include <set>
#include <vector>

namespace qvx::test {

class FakeDiscreteSurfaceSteps : public DiscreteSurfaceSteps {
public:
  struct Surface {
    std::vector<gp_Pnt> points;
    MeshTriangles triangles;
  };

  DiscreteImportSettings settings;
  // Calls of convertTrianglesToFace, parameterize and makeFace, in order.
  mutable std::vector<Surface> converted;
  mutable std::vector<Surface> parameterized;
  mutable std::vector<Surface> faces;
  // The surface whose parameterisation fails and the calls of makeFace that throw (0-based).
  std::set<std::size_t> failParameterization;
  std::map<std::size_t, int> throwOnFace;

  DiscreteImportSettings readSettings() const override { return settings; }

  std::optional<TopoDS_Shape> convertTrianglesToFace(std::vector<gp_Pnt> points, MeshTriangles triangles,
                                                     ConversionLog&) const override {
    converted.push_back({points, triangles});
    return faceOf(points, triangles);
  }

  // Unused points dropped and the rest renumbered in order of first use (the readers' tests need no
  // more of the cleaning).
  void cleanPointsAndFaces(std::vector<gp_Pnt>& points, MeshTriangles& triangles, ConversionLog&) const override {
    std::map<std::size_t, std::size_t> renumbered;
    std::vector<gp_Pnt> kept;
    for (auto& triangle : triangles)
      for (std::size_t& index : triangle) {
        const auto [at, added] = renumbered.emplace(index, kept.size());
        if (added) kept.push_back(points.at(index));
        index = at->second;
      }
    points = std::move(kept);
  }

  std::vector<MeshTriangles> splitIntoConnectedRegions(const MeshTriangles& triangles) const override {
    const TriangleAdjacency adjacency = buildTriangleAdjacency(triangles);
    std::vector<bool> visited(triangles.size(), false);
    std::vector<MeshTriangles> regions;
    for (std::size_t first = 0; first < triangles.size(); ++first) {
      if (visited[first]) continue;
      MeshTriangles region;
      std::vector<std::size_t> queue{first};
      visited[first] = true;
      for (std::size_t next = 0; next < queue.size(); ++next) {
        region.push_back(triangles[queue[next]]);
        if (const auto found = adjacency.find(queue[next]); found != adjacency.end())
          for (const std::size_t neighbour : found->second)
            if (!visited[neighbour]) visited[neighbour] = true, queue.push_back(neighbour);
      }
      regions.push_back(std::move(region));
    }
    return regions;
  }

  RegionParameterization parameterize(std::vector<gp_Pnt>& points, MeshTriangles& triangles,
                                      ConversionLog&) const override {
    const std::size_t call = parameterized.size();
    parameterized.push_back({points, triangles});
    RegionParameterization result;
    if (failParameterization.count(call) != 0) return result;
    result.uvPoints.emplace();
    for (const gp_Pnt& p : points) result.uvPoints->emplace_back(p.X(), p.Y());
    return result;
  }

  TopoDS_Shape makeFace(const std::vector<gp_Pnt>& points, const std::vector<gp_Pnt2d>& uvPoints,
                        const MeshTriangles& triangles, const std::optional<HoleLoops>&, InternalShapesFactory*,
                        CornerStatusMap*) const override {
    const std::size_t call = faces.size();
    faces.push_back({points, triangles});
    (void)uvPoints;
    if (const auto found = throwOnFace.find(call); found != throwOnFace.end())
      throw ImporterException(found->second, "the face cannot be made");
    return faceOf(points, triangles).value_or(TopoDS_Shape());
  }

  // A planar face on the first triangle.
  static std::optional<TopoDS_Shape> faceOf(const std::vector<gp_Pnt>& points, const MeshTriangles& triangles) {
    if (triangles.empty()) return std::nullopt;
    const auto& t = triangles.front();
    BRepBuilderAPI_MakePolygon polygon(points.at(t.at(0)), points.at(t.at(1)), points.at(t.at(2)), true);
    BRepBuilderAPI_MakeFace face(polygon.Wire(), true);
    if (!face.IsDone()) return std::nullopt;
    return face.Shape();
  }
};

}  // namespace qvx::test
