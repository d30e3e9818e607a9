#include "geombridge/TriangleMeshParameterization.h"

#include "geombridge/ConversionLog.h"
#include "geombridge/ImporterException.h"

#include "TriangleSoupFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <stdexcept>
#include <string>

namespace qvx {
namespace {

using test::TriangleSoup;

void expectImporterError(const std::function<void()>& call, std::int32_t code, const std::string& fragment) {
  try {
    call();
    FAIL() << "no exception, expected code " << code;
  } catch (const ImporterException& error) {
    EXPECT_EQ(code, error.getErrorCode());
    EXPECT_NE(std::string::npos, std::string(error.what()).find(fragment)) << error.what();
  }
}

// ---- adjacency and orientation ----------------------------------------------------------------

TEST(TriangleAdjacency, NeighboursShareAnEdgeAndMoreThanTwoTrianglesOnAnEdgeFail) {
  const TriangleAdjacency adjacency = buildTriangleAdjacency({{0, 1, 2}, {2, 1, 3}, {4, 5, 6}});
  EXPECT_EQ((std::vector<std::size_t>{1}), adjacency.at(0));
  EXPECT_EQ((std::vector<std::size_t>{0}), adjacency.at(1));
  EXPECT_TRUE(adjacency.at(2).empty());

  try {
    buildTriangleAdjacency({{0, 1, 2}, {0, 1, 2, 3}});
    FAIL();
  } catch (const std::logic_error& error) {
    EXPECT_STREQ("Input polygons contain something other than triangles", error.what());
  }
  // Edges 0-1 and 4-5 each carry three triangles.
  expectImporterError(
      [] {
        buildTriangleAdjacency({{0, 1, 2}, {1, 0, 3}, {0, 1, 4}, {4, 5, 6}, {5, 4, 7}, {4, 5, 8}});
      },
      6, "There are edges shared by more than 2 triangles. Number of non-manifold edges: 2. Possible causes:");
}

TEST(OrientTriangles, TurnsNeighboursToAgreeAndNumbersRegions) {
  MeshTriangles triangles{{0, 1, 2}, {1, 2, 3}};
  TriangleRegionMap regions;
  EXPECT_EQ(1U, orientTriangles(triangles, regions));
  EXPECT_EQ((MeshTriangles{{0, 1, 2}, {1, 3, 2}}), triangles);
  EXPECT_EQ((TriangleRegionMap{{0, 1}, {1, 1}}), regions);

  // A strip walked from the first triangle: every later one is turned to follow it.
  MeshTriangles strip{{0, 1, 2}, {2, 1, 3}, {2, 4, 3}, {7, 8, 9}, {3, 4, 5}};
  EXPECT_EQ(2U, orientTriangles(strip, regions));
  EXPECT_EQ((MeshTriangles{{0, 1, 2}, {2, 1, 3}, {2, 3, 4}, {7, 8, 9}, {3, 5, 4}}), strip);
  EXPECT_EQ((TriangleRegionMap{{0, 1}, {1, 1}, {2, 1}, {3, 2}, {4, 1}}), regions);

  MeshTriangles none;
  EXPECT_EQ(0U, orientTriangles(none, regions));
}

TEST(OrientTriangles, MoebiusStripCannotBeOriented) {
  // Four quads in a ring whose last one joins the first with a half twist.
  MeshTriangles moebius{{0, 1, 5}, {0, 5, 4}, {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 4, 0}, {3, 0, 7}};
  TriangleRegionMap regions;
  expectImporterError([&] { orientTriangles(moebius, regions); }, 7,
                      "The surface cannot be oriented. There are paths via neighbouring triangles that connect "
                      "the up and down sides of the surface, meaning that there is no clear up and down side.");
}

// ---- halfedge mesh and simplification ---------------------------------------------------------

TEST(HalfedgeMesh, KeepsPointAndTriangleOrderAndRefusesWhatIsNoSurface) {
  const TriangleSoup soup = test::makeGridSheet(3, 2);
  const HalfedgeMesh mesh = buildHalfedgeMesh(soup.points, soup.triangles);
  ASSERT_EQ(soup.points.size(), mesh.vertexCount());
  for (std::size_t i = 0; i < soup.points.size(); ++i) EXPECT_TRUE(mesh.points()[i].IsEqual(soup.points[i], 0.0)) << i;
  EXPECT_EQ(soup.triangles.size(), mesh.faceCount());
  // Faces run from the vertex their halfedge points to: a rotation of the input triangle.
  const MeshTriangles faces = mesh.faces();
  for (std::size_t t = 0; t < faces.size(); ++t) {
    std::vector<std::size_t> face = faces[t];
    while (face[0] != soup.triangles[t][0]) std::rotate(face.begin(), face.begin() + 1, face.end());
    EXPECT_EQ(soup.triangles[t], face) << t;
  }

  // Two fans meeting at point 0 only.
  const std::vector<gp_Pnt> bowTiePoints{gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0), gp_Pnt(1, 1, 0), gp_Pnt(-1, 0, 0),
                                         gp_Pnt(-1, -1, 0)};
  expectImporterError(
      [&] {
        buildHalfedgeMesh(bowTiePoints, {{0, 1, 2}, {0, 3, 4}});
      },
      6, "The triangle connectivity is wrong");
  EXPECT_THROW(buildHalfedgeMesh(bowTiePoints, {{0, 1, 9}}), std::out_of_range);
}

TEST(SimplifyTriangleMesh, CollapsesOnlyEdgesShorterThanTheLength) {
  TriangleSoup soup = test::makeGridSheet(6, 6);
  const TriangleSoup original = soup;
  HalfedgeMesh mesh = buildHalfedgeMesh(soup.points, soup.triangles);
  simplifyTriangleMesh(mesh, soup.points, soup.triangles, 0.5);
  EXPECT_EQ(original.triangles, soup.triangles);
  EXPECT_EQ(original.points.size(), soup.points.size());

  // Every edge (1 and the diagonals of sqrt 2) is shorter than 3: the flat sheet thins out, and the
  // lists follow the mesh.
  simplifyTriangleMesh(mesh, soup.points, soup.triangles, 3.0);
  EXPECT_LT(soup.points.size(), original.points.size());
  EXPECT_EQ(mesh.vertexCount(), soup.points.size());
  EXPECT_EQ(mesh.faces(), soup.triangles);
  for (const gp_Pnt& point : soup.points) EXPECT_NEAR(0.0, point.Z(), 1e-9);
}

// ---- parameterization -------------------------------------------------------------------------

struct MapResult {
  bool produced = false;
  ParameterizationStatus status = ParameterizationStatus::ParameterizationFailed;
  std::vector<gp_Pnt2d> uv;
  int reports = 0;
  std::vector<std::size_t> reportedBorder;
  std::size_t reportedPointCount = 0;
  std::optional<std::filesystem::path> reportedFolder;
};

MapResult parameterize(const TriangleSoup& soup, bool writeDebugFiles = false) {
  const HalfedgeMesh mesh = buildHalfedgeMesh(soup.points, soup.triangles);
  ConversionLog log;
  MapResult result;
  result.produced = parameterizeSurface(
      mesh, result.uv, result.status, log, writeDebugFiles,
      [&result](const std::vector<std::size_t>& border, const std::vector<gp_Pnt>& points,
                const std::vector<gp_Pnt2d>& uv, ConversionLog&, const std::optional<std::filesystem::path>& folder) {
        ++result.reports;
        result.reportedBorder = border;
        result.reportedPointCount = std::min(points.size(), uv.size());
        result.reportedFolder = folder;
      });
  return result;
}

// A flat surface maps by a similarity: every edge is scaled by the same factor, and no triangle is
// turned over.
void expectSimilarity(const TriangleSoup& flat, const std::vector<gp_Pnt2d>& uv) {
  const auto& first = flat.triangles.front();
  const double scale = uv[first[0]].Distance(uv[first[1]]) / flat.points[first[0]].Distance(flat.points[first[1]]);
  double firstArea = 0.0;
  for (const auto& triangle : flat.triangles) {
    for (std::size_t k = 0; k < 3; ++k) {
      const std::size_t a = triangle[k], b = triangle[(k + 1) % 3];
      EXPECT_NEAR(scale, uv[a].Distance(uv[b]) / flat.points[a].Distance(flat.points[b]), 1e-6 * scale);
    }
    const gp_Pnt2d &p = uv[triangle[0]], &q = uv[triangle[1]], &r = uv[triangle[2]];
    const double area = (q.X() - p.X()) * (r.Y() - p.Y()) - (r.X() - p.X()) * (q.Y() - p.Y());
    if (firstArea == 0.0) firstArea = area;
    EXPECT_GT(area * firstArea, 0.0);
  }
}

TEST(ParameterizeSurface, FlatDiscMapsOneToOneAndConformally) {
  const TriangleSoup disc = test::makeFlatDisc(6, 24);
  const MapResult result = parameterize(disc);
  ASSERT_TRUE(result.produced);
  EXPECT_EQ(ParameterizationStatus::OneToOne, result.status);
  ASSERT_EQ(disc.points.size(), result.uv.size());
  EXPECT_EQ(0, result.reports);
  expectSimilarity(disc, result.uv);
}

TEST(ParameterizeSurface, PointsThatNoTriangleUsesKeepTheirPlaceInTheResult) {
  // Points left over by cleaning: they are vertices of the mesh but of no face.
  TriangleSoup disc = test::makeFlatDisc(2, 8);
  disc.points.insert(disc.points.begin(), gp_Pnt(7, 7, 7));
  for (auto& triangle : disc.triangles)
    for (std::size_t& node : triangle) ++node;
  disc.points.emplace_back(-7, 7, 7);
  const MapResult result = parameterize(disc);
  ASSERT_TRUE(result.produced);
  EXPECT_EQ(ParameterizationStatus::OneToOne, result.status);
  ASSERT_EQ(disc.points.size(), result.uv.size());
  expectSimilarity(disc, result.uv);
}

TEST(ParameterizeSurface, ClosedSurfaceHasNoBorder) {
  const TriangleSoup tetrahedron = test::makeTetrahedron();
  const MapResult result = parameterize(tetrahedron);
  EXPECT_FALSE(result.produced);
  EXPECT_EQ(ParameterizationStatus::NoBorder, result.status);
  EXPECT_TRUE(result.uv.empty());
}

TEST(ParameterizeSurface, MeshThatSpansNoAreaFails) {
  // A disc whose points were all moved onto one point or onto one line: the triangles still form
  // a surface with a border, but there is nothing to map.
  const TriangleSoup disc = test::makeFlatDisc(2, 8);
  const std::vector<std::pair<std::string, std::function<gp_Pnt(const gp_Pnt&)>>> cases = {
      {"points on one point", [](const gp_Pnt&) { return gp_Pnt(7, 7, 7); }},
      {"points on one line", [](const gp_Pnt& p) { return gp_Pnt(p.X(), 0.0, 0.0); }},
      {"a coordinate that is no number", [](const gp_Pnt& p) { return gp_Pnt(p.X(), p.Y(), std::nan("")); }},
  };
  for (const auto& [name, move] : cases) {
    TriangleSoup moved = disc;
    for (gp_Pnt& point : moved.points) point = move(point);
    const MapResult result = parameterize(moved);
    EXPECT_FALSE(result.produced) << name;
    EXPECT_EQ(ParameterizationStatus::ParameterizationFailed, result.status) << name;
    EXPECT_TRUE(result.uv.empty()) << name;
  }
}

TEST(ParameterizeSurface, BorderThatRunsBackOverItselfIsPostProcessedWithoutFault) {
  // The second triangle has no area: its corners lie on one line, and so does the border along it
  // in (u, v), which runs out to the far corner and back. The post-processor's triangulation of that
  // border reached a null face under inexact predicates (a sanitizer build reports it); with exact
  // ones it succeeds.
  const TriangleSoup soup{{gp_Pnt(0, 0, 0), gp_Pnt(5, 1, 0), gp_Pnt(1, 1, 0), gp_Pnt(0, 1, 0)}, {{0, 1, 2}, {1, 3, 2}}};
  const MapResult result = parameterize(soup);
  ASSERT_TRUE(result.produced);
  EXPECT_EQ(ParameterizationStatus::FixedByPostProcessing, result.status);
  EXPECT_EQ(soup.points.size(), result.uv.size());
  EXPECT_EQ(0, result.reports);
}

TEST(ParameterizeSurface, MapThatStaysFoldedIsReturnedAndReported) {
  // Most of a sphere: a conformal flattening must wind its border over itself.
  const TriangleSoup sphere = test::makeOpenSphere(30.0 * std::numbers::pi / 180.0, 16);
  for (const bool debugFiles : {false, true}) {
    const MapResult result = parameterize(sphere, debugFiles);
    ASSERT_TRUE(result.produced);
    EXPECT_EQ(ParameterizationStatus::NotOneToOne, result.status);
    EXPECT_EQ(sphere.points.size(), result.uv.size());
    ASSERT_EQ(1, result.reports);
    EXPECT_EQ(sphere.points.size(), result.reportedPointCount);
    // The border is the last ring, walked once.
    ASSERT_EQ(16U, result.reportedBorder.size());
    for (const std::size_t vertex : result.reportedBorder) EXPECT_GE(vertex, sphere.points.size() - 16);
    EXPECT_EQ(16U, std::set<std::size_t>(result.reportedBorder.begin(), result.reportedBorder.end()).size());
    // A log without a file has the empty folder.
    EXPECT_EQ(debugFiles, result.reportedFolder.has_value());
  }
  // Without a report the map is still returned.
  const HalfedgeMesh mesh = buildHalfedgeMesh(sphere.points, sphere.triangles);
  ConversionLog log;
  std::vector<gp_Pnt2d> uv;
  ParameterizationStatus status = ParameterizationStatus::OneToOne;
  EXPECT_TRUE(parameterizeSurface(mesh, uv, status, log, true));
  EXPECT_EQ(ParameterizationStatus::NotOneToOne, status);
}

TEST(ParameterizeSurface, OneToOneTestIsThatOfThePinnedKernelRelease) {
  // The one-to-one test is an internal facility of CGAL 5.5; another release must be checked
  // before it is taken.
  EXPECT_EQ(10505, parameterizationKernelVersion() / 100000);
}

}  // namespace
}  // namespace qvx
