// Values the data model asks of its result data, through the registry's
// provider chains, on the box of ten-node tetrahedra written as a project
// database (smoke: 3 × 3 × 3 cells; QVX_BENCH_FULL=1: 55 × 55 × 55 cells,
// 998,250 elements), its mesh loaded by the database mesh loader. The same
// model also holds the step in its legacy buffers (displacements at the nodes,
// the stored stresses at the stress points, smoothed to the nodes), so each
// benchmark runs on both routes:
// - /legacy: database providers switched off, the legacy readers and derived
//   providers answer;
// - /database_warm: the database providers answer from a filled BLOB cache;
// - /database_cold: every iteration starts from a project announced afresh
//   (an empty cache, nothing the database library kept of the entity).
//
// BM_ValuesAtPointsThroughProviders: ux at random points of the mesh on one
//   thread (GetContourTypeDataAtPosition: the element through the spatial
//   hash, local coordinates, shape values × node values); smoke 1,000 points,
//   full 10^6 (goals: legacy under 2 s, database under 3 s).
// BM_NodalUtotThroughProviders: |u| at every node on 8 threads (goals: under
//   0.1 s, cold under 0.4 s).
// BM_SmoothedStressThroughProviders: smoothed σ'xx at every node on 8 threads
//   (goals: under 0.1 s, cold under 1 s).
// Counter bytes_per_element: on the database route what the BLOB cache holds
// afterwards (goals: at most 60 for |u|, 600 for the smoothed stress); on the
// legacy route the heap the timed pass kept (goal: nothing).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/HiddenSettings.h"
#include "model/GenInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/SoilElements.h"
#include "project/manager/NDMMeshLoader.h"
#include "projectdb/FMOMesh.h"
#include "results/BLOBCache.h"
#include "results/DataProviderRegistry.h"
#include "results/FacadeResultValuesSupplier.h"
#include "results/NDMInvolvement.h"
#include "results/ResultsInit.h"
// The counting allocator itself is in ProviderChainBench.cpp.
#include "tests/support/CountingAllocator.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/SupplierFixtures.h"

namespace through_providers_bench {

using namespace qvx;
using namespace qvx::TProjectDB;

bool FullSize() {
  const char* full = std::getenv("QVX_BENCH_FULL");
  return full && std::string(full) == "1";
}

enum class TRoute { Legacy, DatabaseWarm, DatabaseCold };

struct TBox {
  test::ScopedTempFolder Folder;
  test::TCanonicalDatabase Database;
  std::unique_ptr<test::TSupplierProject> Project;
  TFMOMeshEntity* Soil = nullptr;
  TDataModel* Model = nullptr;
  // Each node with one element that holds it.
  std::vector<std::pair<TSoilElem*, TNode>> Nodes;
  std::vector<TQvxPointRec> Points;
  std::int64_t Elements = 0;

  TBox() {
    initializeResults();
    SetHiddenSetting("ENABLE_NDM", true);
    TFacadeResultValuesSupplier::Initialize();
    TDataProviderRegistry::SetNDMEnabled(true);
    TNDMInvolvement::SetQueryTrackingEnabled(false);
    const std::int32_t cells = FullSize() ? 55 : 3;
    const test::canonical::TBoxSize size{cells, cells, cells};
    const std::string file = Folder.Path("box.db");
    test::TBoxProjectOptions options;
    options.DisplacementLayout = dlUniqueNodal;
    Database = {file, test::WriteBoxProject(file, size, options)};
    Project = std::make_unique<test::TSupplierProject>(Database, ptQuelto3DComplete);
    Soil = Project->Entity(Database.Project.SoilEntities[0]);
    Model = Project->Manager->DataModel();
    TFMOMesh* mesh = Project->Facade.EnumerateMeshesOfProject(Project->Facade.GetProject()).ToArray().front();
    TNDMMeshLoader::LoadMesh(Project->Facade, *mesh, *Model);
    test::SetGeometryBounds(*Model);
    Elements = Model->SoilElementList().Count();
    FillLegacyBuffers(Database.Project.StepNumbers[0]);
    Project->Initialize(Database.Project.Steps[0]);

    std::vector<bool> seen(static_cast<std::size_t>(Model->Nodes().Count()) + 1, false);
    for (TSoilElem* element : Model->SoilElementList())
      for (std::int32_t i = 0; i < element->NodeCount(); ++i) {
        const TNode node = element->Node(i);
        if (seen[static_cast<std::size_t>(node.ID())]) continue;
        seen[static_cast<std::size_t>(node.ID())] = true;
        Nodes.emplace_back(element, node);
      }
    std::mt19937 random(42);
    std::uniform_real_distribution<double> x(0.0, cells), y(0.0, cells), z(0.0, cells);
    Points.resize(FullSize() ? 1000000 : 1000);
    for (TQvxPointRec& p : Points) p = {x(random), y(random), z(random)};
  }

  void FillLegacyBuffers(std::int32_t AStep) {
    TResultData& data = *Model->ResultData();
    const TResultGroupSet groups = test::ResultGroupSetOf({1, 6});
    data.SetLoadedResultGroups(groups);
    TBufNodeVectorData& u = data.GetVectorContourBuffer(TContourType::ctUtot);
    for (const TNode node : Model->Nodes()) {
      const test::canonical::TPoint d =
          test::canonical::Displacement({node.Coord().X, node.Coord().Y, node.Coord().Z}, AStep);
      u.SetVector(node.ID(), d.X, d.Y, d.Z);
    }
    for (TSoilElem* element : Model->SoilElementList()) {
      element->SetIsActive(true);
      const auto e = static_cast<std::uint64_t>(element->GlobalID().AsOneBasedIndex());
      const auto s = [&](int c) { return static_cast<double>(static_cast<float>(test::canonical::Stress(e, c))); };
      for (std::int32_t k = 0; k < element->NrStressPoints(); ++k)
        data.StressData().SetStress(element->StressPointNumber(k), s(0), s(1), s(2), s(3), s(4), s(5));
    }
    data.ExtrapolateData(groups, Model->Nodes(), Model->SoilElementList(), &Model->StructureList(),
                         &Model->SoilStructureLink());
  }

  void Route(TRoute ARoute) const { TNDMInvolvement::SetUseNDMDatabaseForResults(ARoute != TRoute::Legacy); }
  // The project announced afresh: an empty cache, nothing the database library kept of the entity.
  void Announce() {
    Project->Facade.ClearCachedResultByMeshEntity(Soil);
    TFacadeResultValuesSupplier::HandleProjectDestroyed(Project->Manager.get());
    Project->Initialize(Database.Project.Steps[0]);
  }

  // One pass over the nodes on AThreads threads; the sum of the values.
  double NodePass(TContourType AType, bool ASmoothed, std::size_t AThreads) {
    const std::size_t count = Nodes.size();
    std::vector<double> sums(AThreads * 8, 0.0);  // a cache line apart
    const auto pass = [&](std::size_t AThread) {
      const std::size_t first = count * AThread / AThreads, last = count * (AThread + 1) / AThreads;
      double sum = 0.0;
      for (std::size_t i = first; i < last; ++i) {
        bool hidden = false;
        sum += Model->GetSoilNodeContourTypeData(AType, Nodes[i].first, Nodes[i].second, nullptr, 0, 0, ASmoothed,
                                                 &hidden);
      }
      sums[AThread * 8] = sum;
    };
    std::vector<std::thread> workers;
    for (std::size_t t = 1; t < AThreads; ++t) workers.emplace_back(pass, t);
    pass(0);
    for (std::thread& worker : workers) worker.join();
    double total = 0.0;
    for (std::size_t t = 0; t < AThreads; ++t) total += sums[t * 8];
    return total;
  }

  // The values at the points; Wrong counts those off the stored field.
  double PointPass() {
    const TQvxPointRec offset{1e-3, 1e-3, 1e-3};
    const std::int32_t step = Database.Project.StepNumbers[0];
    double sum = 0.0;
    Wrong = 0;
    for (const TQvxPointRec& p : Points) {
      const double value =
          Model->GetContourTypeDataAtPosition(TContourType::ctUx, p, 0, 0, false, offset, false, nullptr);
      if (!(std::fabs(value - test::canonical::Displacement({p.X, p.Y, p.Z}, step).X) < 1e-9)) ++Wrong;
      sum += value;
    }
    return sum;
  }
  std::int64_t Wrong = 0;
};

TBox& Box() {
  static TBox* box = [] {
    auto* made = new TBox;
    // Closed before the database library is unloaded at exit; the box is never destroyed, so its
    // folder (hundreds of MB at full size) is removed here.
    std::atexit([] {
      delete Box().Project.release();
      std::error_code ignored;
      std::filesystem::remove_all(Box().Folder.Folder(), ignored);
    });
    return made;
  }();
  return *box;
}

void Report(benchmark::State& AState, TRoute ARoute, std::int64_t ARetained, std::size_t AItems) {
  const TBox& box = Box();
  double bytes = static_cast<double>(ARetained);
  if (ARoute != TRoute::Legacy) {
    const TBLOBCache& cache = TFacadeResultValuesSupplier::CurrentProjectData()->BLOBCache();
    bytes = static_cast<double>(cache.ByteSize());
    AState.counters["index_map_bytes_per_element"] =
        static_cast<double>(cache.IndexMapBytes()) / static_cast<double>(box.Elements);
  }
  AState.counters["bytes_per_element"] = bytes / static_cast<double>(box.Elements);
  AState.counters["elements"] = static_cast<double>(box.Elements);
  AState.SetItemsProcessed(AState.iterations() * static_cast<std::int64_t>(AItems));
}

template <class TPass>
void Run(benchmark::State& AState, TRoute ARoute, std::size_t AItems, TPass&& APass) {
  TBox& box = Box();
  box.Route(ARoute);
  box.Announce();
  if (ARoute != TRoute::DatabaseCold) benchmark::DoNotOptimize(APass());  // warm: the cache filled once
  std::int64_t retained = 0;
  for (auto _ : AState) {
    if (ARoute == TRoute::DatabaseCold) {
      AState.PauseTiming();
      box.Announce();
      AState.ResumeTiming();
    }
    test::counting_allocator::StartCounting();
    benchmark::DoNotOptimize(APass());
    test::counting_allocator::StopCounting();
    retained = test::counting_allocator::RetainedBytes();
  }
  Report(AState, ARoute, retained, AItems);
  box.Route(TRoute::Legacy);
}

void BM_ValuesAtPointsThroughProviders(benchmark::State& state, TRoute ARoute) {
  TBox& box = Box();
  Run(state, ARoute, box.Points.size(), [&] { return box.PointPass(); });
  state.counters["wrong"] = static_cast<double>(box.Wrong);
}
// Goal of BM_ValuesAtPointsThroughProviders: 10^6 points: legacy under 2 s, database under 3 s.
BENCHMARK_CAPTURE(BM_ValuesAtPointsThroughProviders, legacy, TRoute::Legacy)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ValuesAtPointsThroughProviders, database_warm, TRoute::DatabaseWarm)
    ->Unit(benchmark::kMillisecond);

void BM_NodalUtotThroughProviders(benchmark::State& state, TRoute ARoute) {
  TBox& box = Box();
  Run(state, ARoute, box.Nodes.size(), [&] { return box.NodePass(TContourType::ctUtot, false, 8); });
}
// Goal of BM_NodalUtotThroughProviders: under 0.1 s, cold under 0.4 s; at most 60 bytes_per_element cached.
BENCHMARK_CAPTURE(BM_NodalUtotThroughProviders, legacy, TRoute::Legacy)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_NodalUtotThroughProviders, database_warm, TRoute::DatabaseWarm)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_NodalUtotThroughProviders, database_cold, TRoute::DatabaseCold)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_SmoothedStressThroughProviders(benchmark::State& state, TRoute ARoute) {
  TBox& box = Box();
  Run(state, ARoute, box.Nodes.size(), [&] { return box.NodePass(TContourType::ctSigxxE, true, 8); });
}
// Goal of BM_SmoothedStressThroughProviders: under 0.1 s, cold under 1 s; at most 600 bytes_per_element cached.
BENCHMARK_CAPTURE(BM_SmoothedStressThroughProviders, legacy, TRoute::Legacy)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_SmoothedStressThroughProviders, database_warm, TRoute::DatabaseWarm)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_SmoothedStressThroughProviders, database_cold, TRoute::DatabaseCold)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace through_providers_bench
