// The developer exports of the model at the sizes of their goals: the raw
// cube and the df3 grid of the box (50 × 50 × 67 cells, 1,005,000 elements),
// its STL surface, and the JSON document and the source of the strip of 10^5 triangles. Smoke
// size: the box of 4 × 4 × 4 cells and strips of 500 (JSON) and 2,000 triangles (source).
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/support/BenchSizes.h"
#include "features/export/CodeExporter.h"
#include "features/export/DensityDumpers.h"
#include "features/export/JSONExporter.h"
#include "features/export/STLExporter.h"
#include "model/datamodel/MshGeometry.h"
#include "tests/support/FakeResultData.h"
#include "tests/support/FakeVisualizationProject.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/ReportCatalogue.h"
#include "tests/support/ScopedRegistry.h"
#include "tests/support/ScopedTempFolder.h"

namespace qvx {
namespace developer_exports_bench {

test::TBoxSize BoxOf(std::int64_t AElements) {
  return AElements == 1005000 ? test::TBoxSize{50, 50, 67} : test::TBoxSize{4, 4, 4};
}

// The box over a result whose node values are the x coordinate.
struct TBox3D {
  test::ScopedFakeResultData Results;
  std::unique_ptr<TDataModel> Model = test::CreateDataModel();
  test::ScopedTempFolder Dir;

  explicit TBox3D(std::int64_t AElements) {
    test::BuildBoxModel(*Model, BoxOf(AElements), 1);
    Model->InitializeSoilAdjacencies(false);
    test::SetGeometryBounds(*Model);
    Results.Last().SoilNodeScalar = [](const TSoilElem*, const TNode& ANode) { return ANode.Coord().X; };
  }
};

void BM_RawDensityDump(benchmark::State& AState) {
  TBox3D box(AState.range(0));
  for (auto _ : AState) TRawDumper(*box.Model).Execute(box.Dir.Path("box.raw"), TContourType::ctUx);
  AState.counters["points"] = 256.0 * 256 * 256;
}

void BM_DensityGrid(benchmark::State& AState) {
  TBox3D box(AState.range(0));
  for (auto _ : AState) TDF3Dumper(*box.Model).Execute(box.Dir.Path("box.df3x"), TContourType::ctUx);
}

void BM_StlExport(benchmark::State& AState) {
  TBox3D box(AState.range(0));
  std::int32_t facets = 0;
  for (auto _ : AState) {
    TSTLExporter exporter;
    exporter.Export(*box.Model, box.Dir.Path("box.stl"));
    facets = exporter.NrFacets();
  }
  AState.counters["facets"] = facets;
}

void BM_JsonExport(benchmark::State& AState) {
  test::ScopedRegistry registry;
  test::ScopedFakeResultData results;
  test::ScopedReportCatalogue catalogue;
  catalogue->Add(test::MakeImageItem(9001, "u_x", {TContourType::ctUx}, false, TScaleGroup::sgTotalDisplacement));
  catalogue->Add(test::MakeImageItem(9002, "u_y", {TContourType::ctUy}, false, TScaleGroup::sgTotalDisplacement));
  auto model = test::CreateDataModel();
  test::BuildTriangleStripModel(*model, static_cast<std::int32_t>(AState.range(0)));
  test::FakeVisualizationProject project(std::move(model), TProjectType::ptQuelto2DX);
  results.Last().SoilNodeValue = [](TContourType AType, const TSoilElem*, const TNode& ANode) {
    const TQvxPointRec& p = ANode.Coord();
    return AType == TContourType::ctUx ? p.X : AType == TContourType::ctUy ? p.Y : p.X + p.Y;
  };
  test::ScopedTempFolder dir;
  for (auto _ : AState) TJSONExporter(project).Export(dir.Path("strip.json"));
}

// The source of the strip's model (nodes, soil, stress points written statement by statement).
void BM_CodeExport(benchmark::State& AState) {
  test::ScopedFakeResultData results;
  auto model = test::CreateDataModel();
  test::BuildTriangleStripModel(*model, static_cast<std::int32_t>(AState.range(0)));
  test::ScopedTempFolder dir;
  for (auto _ : AState) TCodeExporter().Export(dir.Path("Strip.cpp"), *model, "Strip");
}

}  // namespace developer_exports_bench

using namespace developer_exports_bench;
using bench::SmokeOr;

BENCHMARK(BM_RawDensityDump)->Arg(SmokeOr<std::int64_t>(384, 1005000))->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DensityGrid)->Arg(SmokeOr<std::int64_t>(384, 1005000))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StlExport)->Arg(SmokeOr<std::int64_t>(384, 1005000))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CodeExport)->Arg(SmokeOr<std::int64_t>(2000, 100000))->Unit(benchmark::kMillisecond);
// Half a minute a run at full size: measured once there.
BENCHMARK(BM_JsonExport)
    ->Arg(SmokeOr<std::int64_t>(500, 100000))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Apply(bench::OnceAtFullSize);

}  // namespace qvx
