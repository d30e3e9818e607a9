// Curve points kept in step with the selection: 10^4 selected nodes of a box
// model synchronised into an empty collection, then one node deselected and
// another selected and synchronised again (items: selected nodes).
// Goal of BM_SyncCurvePoints: at most 0.05 s on the box of 50 x 50 x 67 cells.
// Smoke runs use a box of 11^3 cells (12,167 nodes); QVX_BENCH_FULL=1 the full box.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "features/curves/CurvePoints.h"
#include "model/datamodel/MshGeometry.h"
#include "objects/QvxObjectManager.h"
#include "project/manager/SelectionManager.h"
#include "tests/support/ModelFixtures.h"

namespace qvx {
namespace curve_points_bench {

constexpr std::int32_t SelectedCount = 10000;

bool FullRun() {
  const char* full = std::getenv("QVX_BENCH_FULL");
  return full && std::string(full) == "1";
}

void BM_SyncCurvePoints(benchmark::State& AState) {
  std::unique_ptr<TDataModel> model = test::CreateDataModel();
  test::BuildBoxModel(*model, FullRun() ? test::TBoxSize{50, 50, 67} : test::TBoxSize{11, 11, 11}, 1);
  TNodeStressPointList pre(&model->Nodes(), &model->StressPoints(), &model->StructureList());
  TNodeStressPointList post(&model->Nodes(), &model->StressPoints(), &model->StructureList());
  TSelectionManager selection(model.get(), nullptr, &pre, &post);
  selection.SetNodeSelectionMode(TNodeSelectionMode::nsmPostCalc);
  for (std::int32_t id = 1; id <= SelectedCount; ++id) post.AddIfNotExists(TPointVariant(model->Nodes().Get(id)));
  const TPointVariant first(model->Nodes().Get(1));
  const TPointVariant extra(model->Nodes().Get(SelectedCount + 1));
  TUniqueIDRegister ids;
  TQvxObjectManager manager(&ids);
  manager.LockRevert();
  for (auto _ : AState) {
    AState.PauseTiming();
    QvxPtr<TCurvePoints> points = TCurvePoints::Create(&manager, model.get());
    post.AddIfNotExists(first);
    post.Delete(extra);
    AState.ResumeTiming();
    points->SyncWithSelection(selection, TCurvePointType::cptNode);
    post.Delete(first);
    post.AddIfNotExists(extra);
    points->SyncWithSelection(selection, TCurvePointType::cptNode);
    AState.PauseTiming();
    if (points->GetPoints(TCurvePointType::cptNode, TCurvePointCalcOrigin::cpcoPostCalc).Count() != SelectedCount)
      AState.SkipWithError("curve points lost");
    points.reset();
    AState.ResumeTiming();
  }
  AState.SetItemsProcessed(AState.iterations() * SelectedCount);
}
BENCHMARK(BM_SyncCurvePoints)->Unit(benchmark::kMillisecond);

}  // namespace curve_points_bench
}  // namespace qvx
