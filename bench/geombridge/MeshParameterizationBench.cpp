// Speed of the mesh steps of the triangulated-surface conversion:
// - merging coincident points: 10^5 points within 1 s, the time per point flat up to 4 * 10^5
//   (the counter ns_per_point);
// - the (u, v) map of a gently curved sheet of 10^5 triangles within 1.5 times a bare CGAL
//   least-squares conformal map of the same sheet (BM_BareLscmSheet);
// - the triangulation of a gap polygon of 10^4 nodes within 0.2 s;
// - the whole conversion of the same sheet into one face (cleaning, statistics, the map, the
//   embedding in a rectangular domain and the trimmed face with its own triangulation) within 4
//   times the bare conformal map (BM_SheetToDiscreteFace against BM_BareLscmSheet).

#include "geombridge/ConversionLog.h"
#include "geombridge/DiscreteSurfaceConversion.h"
#include "geombridge/GapTriangulation.h"
#include "geombridge/DiscreteSurfaceMesh.h"
#include "geombridge/QvxGeometry.h"
#include "geombridge/TriangleMeshParameterization.h"

#include "TriangleSoupFixtures.h"

#include <BRep_Tool.hxx>
#include <TopoDS.hxx>

#pragma push_macro("Handle")
#undef Handle
#include <CGAL/Eigen_solver_traits.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Polygon_mesh_processing/polygon_soup_to_polygon_mesh.h>
#include <CGAL/Polyhedron_3.h>
#include <CGAL/Polyhedron_items_with_id_3.h>
#include <CGAL/Simple_cartesian.h>
#include <CGAL/Surface_mesh_parameterization/LSCM_parameterizer_3.h>
#include <CGAL/Surface_mesh_parameterization/parameterize.h>
#pragma pop_macro("Handle")

#include "BenchSizes.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <unordered_map>

namespace mesh_parameterization_bench {

// 224 x 224 cells: 100352 triangles.
// 224 × 224 cells at full size (10^5 triangles), 30 × 30 at smoke size.
const std::size_t SheetSide = geombridge_bench::SmokeOr<std::size_t>(30, 224);

const qvx::test::TriangleSoup& curvedSheet() {
  static const qvx::test::TriangleSoup sheet = qvx::test::makeGridSheet(SheetSide, SheetSide, [](double x, double y) {
    return 10.0 * std::sin(x / SheetSide * std::numbers::pi) * std::sin(y / SheetSide * std::numbers::pi);
  });
  return sheet;
}

void BM_ParameterizeSheet(benchmark::State& state) {
  const qvx::test::TriangleSoup& sheet = curvedSheet();
  const qvx::HalfedgeMesh mesh = qvx::buildHalfedgeMesh(sheet.points, sheet.triangles);
  qvx::ConversionLog log;
  std::vector<gp_Pnt2d> uv;
  qvx::ParameterizationStatus status = qvx::ParameterizationStatus::ParameterizationFailed;
  for (auto _ : state) {
    if (!qvx::parameterizeSurface(mesh, uv, status, log, false) || status != qvx::ParameterizationStatus::OneToOne)
      state.SkipWithError("the sheet did not map one-to-one");
    benchmark::DoNotOptimize(uv.data());
  }
  state.counters["triangles"] = static_cast<double>(sheet.triangles.size());
}
// Goal of BM_ParameterizeSheet: within 1.5 times BM_BareLscmSheet.
BENCHMARK(BM_ParameterizeSheet)->Unit(benchmark::kMillisecond);

void BM_BareLscmSheet(benchmark::State& state) {
  using Kernel = CGAL::Simple_cartesian<double>;
  using Polyhedron = CGAL::Polyhedron_3<Kernel, CGAL::Polyhedron_items_with_id_3>;
  using Vertex = boost::graph_traits<Polyhedron>::vertex_descriptor;
  namespace SMP = CGAL::Surface_mesh_parameterization;
  const qvx::test::TriangleSoup& sheet = curvedSheet();
  std::vector<Kernel::Point_3> points;
  for (const gp_Pnt& point : sheet.points) points.emplace_back(point.X(), point.Y(), point.Z());
  Polyhedron mesh;
  CGAL::Polygon_mesh_processing::polygon_soup_to_polygon_mesh(points, sheet.triangles, mesh);
  const auto border = CGAL::Polygon_mesh_processing::longest_border(mesh).first;
  for (auto _ : state) {
    std::unordered_map<Vertex, Kernel::Point_2> uv;
    if (SMP::parameterize(mesh, SMP::LSCM_parameterizer_3<Polyhedron>(), border, boost::make_assoc_property_map(uv)) !=
        SMP::OK)
      state.SkipWithError("LSCM failed");
    benchmark::DoNotOptimize(uv.size());
  }
}
// Goal of BM_BareLscmSheet: no goal (the yardstick of BM_ParameterizeSheet).
BENCHMARK(BM_BareLscmSheet)->Unit(benchmark::kMillisecond);

void BM_SheetToDiscreteFace(benchmark::State& state) {
  const qvx::test::TriangleSoup& sheet = curvedSheet();
  const qvx::DebugToggles toggles(std::nullopt);
  qvx::ConversionLog log;
  std::size_t extraPoints = 0;
  for (auto _ : state) {
    const std::optional<TopoDS_Shape> face = qvx::convertTrianglesToFace(sheet.points, sheet.triangles, log, toggles);
    if (!face || face->ShapeType() != TopAbs_FACE) state.SkipWithError("the sheet gave no face");
    TopLoc_Location location;
    const Handle(qvx::Geom_QVX_DiscreteSurface) surface =
        Handle(qvx::Geom_QVX_DiscreteSurface)::DownCast(BRep_Tool::Surface(TopoDS::Face(*face), location));
    extraPoints = static_cast<std::size_t>(surface->GetCartesianCoordinates().Length()) - sheet.points.size();
  }
  state.counters["triangles"] = static_cast<double>(sheet.triangles.size());
  // Points added around the sheet in its rectangular domain: O(sqrt n).
  state.counters["extra_points"] = static_cast<double>(extraPoints);
}
// Goal of BM_SheetToDiscreteFace: no goal.
BENCHMARK(BM_SheetToDiscreteFace)->Unit(benchmark::kMillisecond);

void BM_MergeCoincidentPoints(benchmark::State& state) {
  // A flat grid of n points, every fourth point doubled by a copy within the tolerance.
  const auto count = static_cast<std::size_t>(state.range(0));
  const auto side = static_cast<std::size_t>(std::sqrt(static_cast<double>(count) * 0.8));
  const qvx::test::TriangleSoup grid = qvx::test::makeGridSheet(side, side);
  std::vector<gp_Pnt> points = grid.points;
  for (std::size_t i = 0; points.size() < count; i += 4)
    points.emplace_back(grid.points[i % grid.points.size()].X() + 1e-7, grid.points[i % grid.points.size()].Y(), 0.0);
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<gp_Pnt> merged = points;
    std::vector<std::vector<std::size_t>> triangles = grid.triangles;
    state.ResumeTiming();
    qvx::mergeCoincidentPoints(merged, triangles, 1e-6);
    if (merged.size() != grid.points.size()) state.SkipWithError("wrong merge");
  }
  state.counters["ns_per_point"] = benchmark::Counter(
      static_cast<double>(count) * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// Goal of BM_MergeCoincidentPoints: 10^5 points within 1 s, the time per point flat up to 4 x 10^5.
BENCHMARK(BM_MergeCoincidentPoints)
    ->ArgsProduct({geombridge_bench::SizeArgs({5000}, {100000, 200000, 400000})})
    ->Unit(benchmark::kMillisecond);

void BM_TriangulateGapPolygon(benchmark::State& state) {
  // A square domain border of n/2 points around a contour of n/2 points on a circle.
  const auto count = static_cast<std::size_t>(state.range(0));
  const std::size_t side = count / 8;
  qvx::GapPolygon polygon;
  qvx::SurfacePoints surface;
  std::vector<std::uint64_t> outer, inner;
  auto add = [&](double u, double v, std::vector<std::uint64_t>& loop) {
    loop.push_back(polygon.localPoints.size());
    polygon.localToGlobal.push_back(static_cast<std::int32_t>(polygon.localPoints.size()));
    polygon.localPoints.emplace_back(u, v);
    surface.uvPoints.emplace_back(u, v);
    surface.points.emplace_back(u, v, 0.0);
  };
  const double step = 4.0 / static_cast<double>(side);
  for (std::size_t i = 0; i < side; ++i) add(-2.0 + step * static_cast<double>(i), -2.0, outer);
  for (std::size_t i = 0; i < side; ++i) add(2.0, -2.0 + step * static_cast<double>(i), outer);
  for (std::size_t i = 0; i < side; ++i) add(2.0 - step * static_cast<double>(i), 2.0, outer);
  for (std::size_t i = 0; i < side; ++i) add(-2.0, 2.0 - step * static_cast<double>(i), outer);
  const std::size_t circle = count - 4 * side;
  for (std::size_t i = 0; i < circle; ++i) {
    const double angle = 2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(circle);
    add(std::cos(angle), std::sin(angle), inner);
  }
  outer.push_back(outer.front());
  inner.push_back(inner.front());
  polygon.loops = {outer, inner};
  for (auto _ : state) {
    std::vector<qvx::Triangle> triangles;
    qvx::triangulateGapPolygon(polygon, surface, triangles);
    if (triangles.size() != count) state.SkipWithError("wrong triangle count");
  }
}
// Goal of BM_TriangulateGapPolygon: 10^4 nodes within 0.2 s.
BENCHMARK(BM_TriangulateGapPolygon)
    ->ArgsProduct({geombridge_bench::SizeArgs({500}, {10000})})
    ->Unit(benchmark::kMillisecond);

}  // namespace mesh_parameterization_bench
