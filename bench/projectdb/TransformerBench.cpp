// The data transformers on the box of 10^6 ten-node tetrahedra (55 × 55 × 55
// cells), written once per run with one step of displacements and stresses:
// - BM_CommonNodesTransformer: with the viewer's handler, the coordinates,
//   connectivity, offsets, cell types and the nodal displacements of the soil
//   (goal: under 0.3 s);
// - BM_StressPointTransformer: the coordinates, cells and effective stresses
//   of the 4 × 10^6 stress points (goal: under 0.3 s).
// The arrays are blocks of their final size; the counter new_bytes_per_element
// is what else the transformer allocates per element (its small tables).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "bench/support/BenchSizes.h"
#include "projectdb/FMOMesh.h"
#include "projectdb/FMOMeshEntity.h"
#include "projectdb/FMOPhase.h"
#include "projectdb/FMOStep.h"
#include "projectdb/FacadeManagedDataStressPointTransformer.h"
#include "projectdb/FacadeManagedDataTransformer.h"
#include "projectdb/FacadeManagedObjectsContainer.h"
#include "projectdb/ProjectDBFacade.h"
#include "projectdb/SQLiteApi.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/ProjectDatabaseWriter.h"
#include "tests/support/ScopedTempFolder.h"

using namespace qvx;
using namespace qvx::TProjectDB;
namespace counting = qvx::test::counting_allocator;

namespace transformer_bench {

// 55 × 55 × 55 cells at full size, 4 × 4 × 4 at smoke size.
const qvx::test::canonical::TBoxSize BoxSize =
    qvx::bench::SmokeOr(qvx::test::canonical::TBoxSize{4, 4, 4}, qvx::test::canonical::TBoxSize{55, 55, 55});

struct TOpenBox {
  TOpenBox() {
    if (Facade.Connect(File, true) != TDBFacade::dbsConnected) throw std::runtime_error("cannot open the box");
    Mesh = Facade.EnumerateMeshesOfProject(Facade.GetProject()).ToArray().at(0);
    for (TFMOMeshEntity* entity : Facade.EnumerateMeshEntitiesOfMesh(Mesh))
      if (FMOIdOf(entity) == Project.SoilEntities[0]) Soil = entity;
    for (TFMOPhase* phase : Facade.EnumeratePhasesOfProject(Facade.GetProject()))
      for (TFMOStep* step : Facade.EnumerateStepsOfPhase(phase))
        if (FMOIdOf(step) == Project.Steps[0]) Step = step;
  }
  qvx::test::ScopedTempFolder Folder;
  std::string File = Folder.Path("box.db");
  qvx::test::TWrittenProject Project = qvx::test::WriteBoxProject(File, BoxSize);
  TProjectDBFacade Facade;
  TFMOMesh* Mesh = nullptr;
  TFMOMeshEntity* Soil = nullptr;
  TFMOStep* Step = nullptr;
};

TOpenBox& Box() {
  static TOpenBox box;
  return box;
}

void BM_CommonNodesTransformer(benchmark::State& state) {
  TOpenBox& box = Box();
  const auto coordinates = box.Facade.CreateNodeCoordinates(box.Mesh);
  std::size_t newBytes = 0;
  for (auto _ : state) {
    counting::StartCounting();
    TFacadeManagedDataNodalTransformer_CommonNodes transformer(static_cast<std::uint64_t>(box.Mesh->NodeCount()),
                                                               std::make_unique<TTransformerTargetHandler_Vistar>());
    transformer.AddMeshEntity(box.Soil);
    auto points = transformer.CreateNodeCoordinates(box.Facade, *coordinates, box.Mesh->Dimension());
    std::unique_ptr<TDataOwningStrategy> connectivity, offsets, types;
    transformer.CreateNodalConnectivityBLOBs(box.Facade, connectivity, offsets, types);
    std::uint64_t size = 0;
    auto displacements =
        transformer.CreateNodalResultBLOBs(box.Facade, box.Step, rvDisplacement, 3, diDouble, dlNodal, size);
    newBytes = counting::StopCounting();
    if (!displacements) {
      state.SkipWithError("no displacements");
      return;
    }
    benchmark::DoNotOptimize(displacements->Data());
  }
  state.counters["elements"] = static_cast<double>(BoxSize.ElementCount());
  state.counters["new_bytes_per_element"] = static_cast<double>(newBytes) / static_cast<double>(BoxSize.ElementCount());
}
// Goal of BM_CommonNodesTransformer: under 0.3 s.
BENCHMARK(BM_CommonNodesTransformer)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StressPointTransformer(benchmark::State& state) {
  TOpenBox& box = Box();
  const auto coordinates = box.Facade.CreateNodeCoordinates(box.Mesh);
  std::size_t newBytes = 0;
  for (auto _ : state) {
    counting::StartCounting();
    TFacadeManagedDataStressPointTransformer transformer(std::make_unique<TTransformerTargetHandler_Vistar>());
    transformer.AddMeshEntity(box.Soil);
    std::unique_ptr<TDataOwningStrategy> points, connectivity, offsets, types;
    transformer.CreateStressPointConnectivityBLOBs(box.Facade, *box.Mesh, *coordinates, 3, points, connectivity,
                                                   offsets, types);
    auto stresses = transformer.CreateStressPointResultBLOBs(box.Facade, box.Step, rvEffectiveStress, 6, diDouble);
    newBytes = counting::StopCounting();
    if (!stresses) {
      state.SkipWithError("no stresses");
      return;
    }
    benchmark::DoNotOptimize(stresses->Data());
  }
  state.counters["elements"] = static_cast<double>(BoxSize.ElementCount());
  state.counters["new_bytes_per_element"] = static_cast<double>(newBytes) / static_cast<double>(BoxSize.ElementCount());
}
// Goal of BM_StressPointTransformer: under 0.3 s.
BENCHMARK(BM_StressPointTransformer)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace transformer_bench
