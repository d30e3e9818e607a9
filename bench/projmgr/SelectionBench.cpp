// Selecting structural elements (BM_SelectAllStructures): a model of 100,352
// plates (224 × 224 cells of two plates each); each iteration selects all
// plates (SelectStructuralElementAll of the plate component, which first empties
// the selection) and then removes every other plate by a list of their sides
// (RemoveElements). Building the model and the list is not timed.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "model/datamodel/Structure.h"
#include "project/manager/ProjMgrInit.h"
#include "project/manager/SelectionManager.h"
#include "tests/support/ModelFixtures.h"

namespace selection_bench {

using namespace qvx;

constexpr std::int32_t Cells = 224;

struct TPlateModel {
  std::unique_ptr<TDataModel> Model = test::CreateDataModel();
  // The sides of every other plate, as a view hands them over.
  T3DElemSideList Half;
  TPlateModel() {
    test::BuildPlateGridModel(*Model, Cells, Cells);
    std::int32_t position = 0;
    for (TStructure* plate : Model->StructureList()) {
      if (position % 2 == 0) Half.Add(T3DElemSide::CreateDummyStructuralElementSide(plate, position));
      ++position;
    }
  }
};

void BM_SelectAllStructures(benchmark::State& state) {
  static const bool initialized = (initializeProjMgr(), true);
  (void)initialized;
  static TPlateModel plates;
  TNodeStressPointList none(nullptr, nullptr, nullptr);
  TSelectionManager manager(plates.Model.get(), nullptr, &none, &none);
  for (auto _ : state) {
    manager.SelectStructuralElementAll({TModelComponentType::esPlate}, nullptr);
    manager.RemoveElements(&plates.Half);
    benchmark::DoNotOptimize(manager.ElementCount());
  }
  if (manager.ElementCount() != plates.Model->StructureList().Count() - plates.Half.Count())
    state.SkipWithError("the selection is not the half that stays");
  state.SetItemsProcessed(state.iterations() * plates.Model->StructureList().Count());
}
// Goal of BM_SelectAllStructures: under 50 ms.
BENCHMARK(BM_SelectAllStructures)->Unit(benchmark::kMillisecond);

}  // namespace selection_bench
