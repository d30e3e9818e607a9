// The model tree of a large model: controllers of members with 20 properties
// each under one root, shown in an in-memory tree view.
//
//   BM_ModelTreeUpdate           one iteration rebuilds the memory tree from
//                                the controllers and synchronises a fresh view
//                                (counter first_update_ms: the first such
//                                update of the model, untimed).
//   BM_ModelTreeUpdateUnchanged  one iteration is the paint of a view with
//                                nothing invalid (translate and update).
// The goal size (10^4 controllers) joins smoke runs only with QVX_BENCH_FULL=1.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "objects/ObjectAccessors.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxIntrinsicPropertyDeclarations.h"
#include "objects/QvxObjectManager.h"
#include "tests/support/FakeTreeView.h"
#include "ui/explorer/ControllerToTree.h"
#include "ui/explorer/Controllers.h"
#include "ui/explorer/ControllersInit.h"

namespace qvx {
namespace model_tree_bench {

// Builds a synthetic model of one root object and a chosen number of members, gives each object a
// controller, and times a translator that turns those controllers into tree nodes. Each benchmark
// first calls EnsureUnits, which registers the accessor that exposes the root's members as
// subgroups, and then builds a Model, which holds the objects and the controller source. The
// translator is given the source, the root object and a view before Translate and
// UpdateVirtualTree run, in that order. One benchmark checks the number of nodes under the view's
// root, the other that the view's count of additions stays the same.
constexpr int kPropertiesPerMember = 20;

// True only when the variable is exactly "1"; unset, empty or "true" all give false. The null test
// comes first because a std::string must not be built from a null pointer.
bool FullRun() {
  const char* full = std::getenv("QVX_BENCH_FULL");
  return full && std::string(full) == "1";
}

class TTreeBenchMember : public TQvxObservableObject {
  QVX_METACLASS(TTreeBenchMember, TQvxObservableObject)

public:
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self) {
    TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
    // Extends the inherited list with P0 to P19, so names are distinct within a member and the
    // same across members.
    for (int i = 0; i < kPropertiesPerMember; ++i)
      list->Add("P" + std::to_string(i), &TIPDouble::StaticClassType(), {}, "");
    return list;
  }
};

class TTreeBenchRoot : public TQvxObservableObject {
  QVX_METACLASS(TTreeBenchRoot, TQvxObservableObject)

public:
  // Plain pointers that own nothing: Model::Members holds the objects. Their order here is the
  // order of the subgroups.
  std::vector<TQvxObservableObject*> Items;
};

class TTreeBenchRootAccessor : public TOAQvxObservableObject {
  QVX_ASSOCIATION_CLASS(TTreeBenchRootAccessor, TOAQvxObservableObject)

public:
  explicit TTreeBenchRootAccessor(TConstructKey AKey) : TOAQvxObservableObject(AKey) {}
  const TQvxObjectClass& AccessedClass() const override { return TTreeBenchRoot::StaticClassType(); }

protected:
  // Count and DoGetSubgroup read the same vector, so valid indices run from 0 to count - 1; the
  // lookup itself checks no bounds. The unchecked cast relies on being given an object of
  // AccessedClass.
  int DoGetSubgroupCount(TObject* AObject) const override {
    return static_cast<int>(static_cast<TTreeBenchRoot*>(AObject)->Items.size());
  }
  TObject* DoGetSubgroup(TObject* AObject, int AIndex) const override {
    return static_cast<TTreeBenchRoot*>(AObject)->Items[static_cast<std::size_t>(AIndex)];
  }
  int DoGetIntrinsicPropertyCount(TQvxObservableObject*, TQvxIntrinsicPropertyConfig) const override { return 0; }
};

void EnsureUnits() {
  // A function-local static runs the lambda once per process, so the accessor is registered a
  // single time however many benchmarks and sizes call this.
  static const bool initialized = [] {
    initializeControllers();
    TObjectAccessors::RegisterAccessor(TBaseObjectAccessor::New<TTreeBenchRootAccessor>());
    return true;
  }();
  (void)initialized;
}

class TBenchSource : public TCTToControllers_Virtual {
public:
  const TQvxObjectClass* GetControllerClass() const override { return &TControllerBasic::StaticClassType(); }
  const TQvxObjectListClass* GetControllerListClass() const override {
    return &TControllerListBasic::StaticClassType();
  }
};

// The object must already have its name, since the controller's name is read from it here. The
// smart pointer holds the controller until it has been added to the list, then releases it and the
// raw pointer is returned.
TControllerBasic* AddController(TControllerList& AList, TQvxObservableObject* AObject) {
  QvxPtr<TControllerBasic> controller = TControllerBasic::Create(nullptr);
  controller->SetModelObject(AObject);
  controller->SetName(AObject->GetName());
  controller->SetControllerList(&AList);
  AList.Add(controller.get());
  return controller.release();
}

struct Model {
  // Declared before Manager, which takes its address, so it is constructed earlier and destroyed
  // later.
  TUniqueIDRegister Ids;
  TQvxObjectManager Manager{&Ids};
  QvxPtr<TTreeBenchRoot> Root;
  std::vector<QvxPtr<TTreeBenchMember>> Members;
  TBenchSource Source;

  explicit Model(int ACount) {
    Manager.LockRevert();
    Root = TTreeBenchRoot::Create(&Manager);
    Root->SetName("Root");
    Members.reserve(static_cast<std::size_t>(ACount));
    TControllerList& list = *Source.Controllers();
    list.BeginUpdate();
    for (int i = 0; i < ACount; ++i) {
      Members.push_back(TTreeBenchMember::Create(&Manager));
      Members.back()->SetName("Member_" + std::to_string(i));
      Root->Items.push_back(Members.back().get());
      AddController(list, Members.back().get());
    }
    // The root gets a controller too, so a model of 100 members has 101 controllers, while the
    // benchmarks expect 100 nodes under the view's root.
    AddController(list, Root.get());
    list.EndUpdate();
    Manager.UnlockRevert();
  }
  ~Model() {
    // Controllers go first, while the objects they were given still exist; the objects follow
    // while the manager is still alive.
    Source.Controllers()->Clear();
    Manager.LockRevert();
    Members.clear();
    Root.reset();
    Manager.UnlockRevert();
  }
};

// Runs while the benchmarks are being registered, so the environment variable has to be set before
// the program starts. The sizes are 100 alone, or 100 and 10000.
void Sizes(benchmark::internal::Benchmark* ABenchmark) {
  ABenchmark->Arg(100);
  if (FullRun()) ABenchmark->Arg(10000);
}

// A fresh view and translator over the model, synchronised once.
void UpdateFreshView(Model& AModel, benchmark::State& AState) {
  // The view is created before the translator, so on return the translator, which was given the
  // raw view pointer, is destroyed first.
  auto view = std::make_unique<test::FakeTreeView>();
  auto translator = std::make_unique<TCTControllerToTree>();
  translator->SetSourceControllers(&AModel.Source);
  translator->SetRootObject(AModel.Root.get());
  translator->SetTree(view.get());
  translator->Translate();
  translator->UpdateVirtualTree();
  if (view->ChildCount(view->RootNode()) != AState.range(0)) AState.SkipWithError("members missing from the view");
}

void BM_ModelTreeUpdate(benchmark::State& state) {
  EnsureUnits();
  Model model(static_cast<int>(state.range(0)));
  // The model's objects and properties take their identifiers when first asked
  // for them, once in their life: the first update (reported as
  // first_update_ms) is not timed.
  const auto firstStart = std::chrono::steady_clock::now();
  UpdateFreshView(model, state);
  const std::chrono::duration<double, std::milli> firstUpdate = std::chrono::steady_clock::now() - firstStart;
  for (auto _ : state) {
    // Creating and connecting the view and translator stays off the clock; the second pause below
    // does the same for destroying them.
    state.PauseTiming();
    auto view = std::make_unique<test::FakeTreeView>();
    auto translator = std::make_unique<TCTControllerToTree>();
    translator->SetSourceControllers(&model.Source);
    translator->SetRootObject(model.Root.get());
    translator->SetTree(view.get());
    state.ResumeTiming();
    translator->Translate();
    translator->UpdateVirtualTree();
    if (view->ChildCount(view->RootNode()) != state.range(0)) state.SkipWithError("members missing from the view");
    state.PauseTiming();
    // Explicit resets keep the order: the translator goes before the view it points to, and both
    // go while timing is paused.
    translator.reset();
    view.reset();
    state.ResumeTiming();
  }
  state.counters["first_update_ms"] = firstUpdate.count();
  // Counts members, not properties: 10 iterations over 100 members report 1000 items.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Goal of BM_ModelTreeUpdate: under 0.3 s.
BENCHMARK(BM_ModelTreeUpdate)->Apply(Sizes)->Unit(benchmark::kMillisecond);

void BM_ModelTreeUpdateUnchanged(benchmark::State& state) {
  EnsureUnits();
  Model model(static_cast<int>(state.range(0)));
  test::FakeTreeView view;
  TCTControllerToTree translator;
  translator.SetSourceControllers(&model.Source);
  translator.SetRootObject(model.Root.get());
  translator.SetTree(&view);
  translator.Translate();
  translator.UpdateVirtualTree();
  // Baseline taken after the first, untimed pass has filled the view; the loop must leave this
  // count unchanged.
  const int adds = view.Adds;
  for (auto _ : state) {
    translator.Translate();
    translator.UpdateVirtualTree();
  }
  if (view.Adds != adds) state.SkipWithError("an unchanged paint changed the view");
  translator.SetTree(nullptr);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Goal of BM_ModelTreeUpdateUnchanged: under 5 ms.
BENCHMARK(BM_ModelTreeUpdateUnchanged)->Apply(Sizes)->Unit(benchmark::kMillisecond);

}  // namespace model_tree_bench
}  // namespace qvx
