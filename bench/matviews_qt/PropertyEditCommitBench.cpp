#include <benchmark/benchmark.h>

#include <memory>
#include <span>
#include <string>

#include "bench/support/BenchQtApplication.h"
#include "bench/support/BenchSizes.h"
#include "commands/QvxCommandHistory.h"
#include "commands/QvxInterpreter.h"
#include "materials/framework/classes/QvxSoilMaterialXDerivedPropertyCollections.h"
#include "materials/framework/core/MaterialFrameworkInit.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/views/editors/IPEditors.h"
#include "materials/views/editors/PropertyEditLink.h"
#include "materials/views/lookups/MaterialXListFilter.h"
#include "objects/QvxObjectManager.h"
#include "objects/SystemOfUnits.h"
#include "objects/SystemOfUnitsQueryFunctionsRegistry.h"
#include "tests/support/MaterialViewFixtures.h"
#include "tests/support/QtTreeHarness.h"
#include "ui/explorer/ControllerTranslators.h"

namespace qvx {
namespace property_edit_commit_bench {

// The generic material tree whose value cells open property edit links committing through the interpreter.
class TCommittingTree : public test::TEditableMaterialXTree {
public:
  using TEditableMaterialXTree::TEditableMaterialXTree;
  TSystemOfUnits* Units = nullptr;
  TQvxInterpreter* LinkInterpreter = nullptr;
  TEditLinkRef CreateEditLink(TQvxIntrinsicProperty* AIP, TQvxObservableObject* AOwner) override {
    auto link = std::make_shared<TIPPropertyEditLink>(AIP, AOwner);
    link->SetSystemOfUnits(Units);
    link->SetInterpreter(LinkInterpreter);
    return link;
  }
  void CreateEditor(TVirtualNode* ANode, int AColumn, TEditLinkRef& AEditLink) override {
    TEditableMaterialXTree::CreateEditor(ANode, AColumn, AEditLink);
    if (auto link = std::dynamic_pointer_cast<TIPPropertyEditLink>(AEditLink);
        link && link->PrepareEdit(View(), ANode, AColumn))
      link->BeginEdit();
  }
};

// Goal of BM_PropertyEditCommit: under 1.0 s for 10^3 edits (20 at smoke size) of "ERef" shown in kN/m², each committed
// through the
//   edit link and the interpreter, its dependants (G, Eoed, Vs, Vp) re-evaluated and the visible rows repainted
void BM_PropertyEditCommit(benchmark::State& state) {
  bench::EnsureBenchApplication();
  initializeMaterialFramework();
  initializeMaterialViews();
  test::ScopedSoilMaterialsX soils;
  TUniqueIDRegister ids;
  TQvxObjectManager manager(&ids);
  QvxPtr<TQvxMaterialX> sand = test::MakeSoilMaterialX(mxsmmMohrCoulomb, {}, &manager, "Sand");
  sand->SetPropertyQueryFunc(test::ProjectQuery(1));
  TSystemOfUnits units;  // kN and m: stresses in kN/m²
  TSystemOfUnitsQueryFunctionRegistration projectUnits{[&units](TObject*) { return &units; },
                                                       TSystemOfUnitsQueryFunctionRegistration::TPriority::Lowest};
  TCommandHistory successful, all;
  TQvxInterpreter interpreter(&manager, std::span<TObject* const>(), &successful, &all);
  QvxPtr<TQvxMaterialXList> list = TQvxMaterialXList::Create(nullptr, false);
  list->Add(sand.get());
  const TQvxMaterialXListOfSameType materials(list.get(), false, &TQvxSoilMaterialX::StaticClassType());
  TMXPropertyCollection* tab = TMaterialXTools::GetPropertyCollectionByType(
      sand.get(), &TMXPropertyCollection_Soil_Derived_Mechanical::StaticClassType());

  test::QtTreeWindow w(800, 600);
  auto tree = std::make_unique<TCommittingTree>(w.View, &interpreter);
  tree->Units = &units;
  tree->LinkInterpreter = &interpreter;
  w.View->SetTree(tree.get());
  tree->SetMaterials(&materials);
  tree->ModelTreeRenderer()->SetPresentationSystemOfUnits(&units);
  TCTFixedEntityToControllerBasic source(tab);
  (void)source.RootObject();
  tree->ClassTranslator()->SetSourceControllers(&source);
  tree->SetRootObject(tab);
  tree->MarkExpansionRequired();
  w.Show();
  w.View->RunBeforePaint();
  if (!tree->StartEditIP("ERef")) state.SkipWithError("no editor for ERef");
  auto* link = dynamic_cast<TIPPropertyEditLink*>(tree->ActiveEditLink().get());
  auto* editor = link ? dynamic_cast<TIPDoubleWithUnitEditor*>(link->Editor()) : nullptr;
  if (!editor) state.SkipWithError("no double editor");
  const int kEdits = bench::SmokeOr(20, 1000);
  double dependants = 0;
  for (auto _ : state) {
    if (!editor) break;
    for (int i = 0; i < kEdits; ++i) {
      editor->Rule().SetUninterpretedText(std::to_string(10000 + i % 5000));
      editor->SaveToIP();
      dependants += TMaterialXTools::GetUserPropertyValueFrom(sand.get(), "GRef") +
                    TMaterialXTools::GetUserPropertyValueFrom(sand.get(), "EOed") +
                    TMaterialXTools::GetUserPropertyValueFrom(sand.get(), "Vs") +
                    TMaterialXTools::GetUserPropertyValueFrom(sand.get(), "Vp");
      w.View->viewport()->repaint();
    }
  }
  benchmark::DoNotOptimize(dependants);
  state.counters["commands"] = static_cast<double>(successful.Count());
  tree->SetActiveEditLink(nullptr);
  w.View->SetTree(nullptr);
  tree->ClassTranslator()->SetTree(nullptr);
  tree.reset();
}
BENCHMARK(BM_PropertyEditCommit)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace property_edit_commit_bench
}  // namespace qvx
