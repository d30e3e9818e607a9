// Controllers of a large model: 10^5 model objects (made once, outside the
// timing), each given a controller.
//
//   BM_CreateControllers  one iteration makes an owning controller list, a
//                         controller per model object put into it with
//                         AddOrReplace, selects all and deselects all (one
//                         batch each) and frees the list.
// Counter bytes_per_element: the heap the list with its controllers and its
// lookup keeps, per controller (the net growth while they are made).
#include <benchmark/benchmark.h>

#include <vector>

#include "objects/QvxObjectManager.h"
#include "tests/support/CountingAllocator.h"
#include "ui/explorer/ControllersInit.h"
#include "ui/explorer/Controllers.h"

namespace qvx {
namespace controllers_bench {

void EnsureUnits() {
  static const bool initialized = [] {
    initializeControllers();
    return true;
  }();
  (void)initialized;
}

struct Model {
  TUniqueIDRegister Ids;
  TQvxObjectManager Manager{&Ids};
  std::vector<QvxPtr<TQvxObservableObject>> Objects;

  explicit Model(int ACount) {
    Manager.LockRevert();
    Objects.reserve(static_cast<std::size_t>(ACount));
    for (int i = 0; i < ACount; ++i) {
      Objects.push_back(TQvxObservableObject::Create(&Manager));
      static_cast<void>(Objects.back()->UniqueID());
    }
    Manager.UnlockRevert();
  }
  ~Model() { Objects.clear(); }
};

QvxPtr<TControllerListBasic> MakeControllers(Model& AModel) {
  QvxPtr<TControllerListBasic> list =
      MetaClassAccess::Downcast<TControllerListBasic>(TControllerListBasic::StaticClassType().Create(nullptr, true));
  for (auto& object : AModel.Objects) {
    QvxPtr<TControllerBasic> controller = TControllerBasic::Create(nullptr);
    controller->SetModelObject(object.get());
    controller->SetControllerList(list.get());
    list->AddOrReplace(controller.release());
  }
  return list;
}

void BM_CreateControllers(benchmark::State& state) {
  EnsureUnits();
  const auto count = static_cast<int>(state.range(0));
  Model model(count);
  // The memory of one list, measured once.
  test::counting_allocator::StartCounting();
  QvxPtr<TControllerListBasic> measured = MakeControllers(model);
  // The lookup is part of a working list.
  static_cast<void>(measured->ControllerOfGeometryObject(model.Objects.front().get()));
  test::counting_allocator::StopCounting();
  const auto bytes = static_cast<double>(test::counting_allocator::RetainedBytes());
  measured.reset();

  for (auto _ : state) {
    QvxPtr<TControllerListBasic> list = MakeControllers(model);
    list->SelectAll();
    list->DeselectAll();
    if (list->Count() != count || list->SelectedCount() != 0) state.SkipWithError("controllers lost");
    list.reset();
  }
  state.counters["bytes_per_element"] = bytes / count;
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_CreateControllers)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace controllers_bench
}  // namespace qvx
