// Name lookups of the material tools and the configurator over test materials
// whose "User" collection holds 500 derived doubles P0 ... P499; the rule set of
// their root group has one visibility rule for each of P0 ... P299. Sizes: the
// smoke size by default, the goal's size with QVX_BENCH_FULL=1.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/BenchSizes.h"
#include "materials/framework/core/MaterialXIPConfigurator.h"
#include "materials/framework/core/MaterialXTools.h"
#include "tests/support/MaterialXFixtures.h"

namespace qvx {
namespace materialx_tools_bench {

constexpr int kProperties = 500;
// Must not exceed kProperties, because the rules take their names from Names() by rule number.
// P300 to P499 get no rule.
constexpr int kRules = 300;

// Built once, on the first call, and handed out by reference afterwards, so the timed lookups do
// not pay for making strings.
const std::vector<std::string>& Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> result;
    for (int i = 0; i < kProperties; ++i) result.push_back("P" + std::to_string(i));
    return result;
  }();
  return names;
}

// One set of declarations serves every material. Properties are created from raw pointers to them,
// so the static vector holds each through a unique_ptr and keeps it alive for the whole run. Each
// getter returns the constant 1.0.
const std::vector<std::unique_ptr<TIPDoubleWithUnit_DerivedExternalDeclaration>>& Declarations() {
  static const auto declarations = [] {
    std::vector<std::unique_ptr<TIPDoubleWithUnit_DerivedExternalDeclaration>> result;
    for (const std::string& name : Names())
      result.push_back(std::make_unique<TIPDoubleWithUnit_DerivedExternalDeclaration>(
          name, TQvxIntrinsicPropertyConfig{}, [](TIPDouble*) { return 1.0; }, nullptr, name));
    return result;
  }();
  return declarations;
}

class TBenchMX_Material : public TQvxMaterialX {
  QVX_METACLASS(TBenchMX_Material, TQvxMaterialX)
public:
  static std::string DoGetMaterialXTypeName(const TQvxMaterialXClass&) { return "Bench"; }
};

class TBenchMX_User : public TMXPropertyCollection {
  QVX_METACLASS(TBenchMX_User, TMXPropertyCollection)
public:
  static std::string DoGetPropertyCollectionName(const TMXPropertyCollectionClass&) { return "User"; }
  static TMXParameterConstructorType DoGetConstructorType(const TMXPropertyCollectionClass&) { return mxpctDerived; }
};

class TBenchMX_Root : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TBenchMX_Root, TMXAssociatedParameterGroup)
};

class TBenchMX_Rules : public TMXIPConfigurationGroup {
  QVX_MX_CLASS(TBenchMX_Rules, TMXIPConfigurationGroup)
public:
  // The parity of the rule number decides the visibility: P0 is visible, P1 hidden, P2 visible, up
  // to P299 hidden. BM_ConfigureMaterialsX checks P1, so a change of this pattern must keep that
  // name hidden.
  void EnumVisibilityFunctions(const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const override {
    for (int i = 0; i < kRules; ++i)
      AEnumProc(Names()[i], [i](TQvxMaterialX*) { return i % 2 ? mxvHidden : mxvVisible; });
  }
};

// The member order matters, since members are destroyed in reverse: the materials go first, then
// the manager they were created with, then the register whose address the manager was given, and
// the framework last.
struct Materials {
  test::ScopedMaterialXFramework Framework;
  TUniqueIDRegister Ids;
  TQvxObjectManager Manager{&Ids};
  std::vector<QvxPtr<TBenchMX_Material>> Items;

  explicit Materials(int ACount) {
    // The rule set is bound to the root class before a material is given that root.
    TMaterialXRegistries::RegisterMXIPConfigurationFunctions(APGClass<TBenchMX_Root>(),
                                                             &TBenchMX_Rules::StaticClassType());
    Manager.LockRevert();
    for (int m = 0; m < ACount; ++m) {
      QvxPtr<TBenchMX_Material> material = TBenchMX_Material::Create(&Manager);
      // The mark stays set while the root, the collection and its 500 properties are added, and is
      // cleared before the material is stored.
      material->SetIsUnderConstruction(true);
      material->SetRootAPGClass(APGClass<TBenchMX_Root>());
      TMXPropertyCollection* user = test::mxtree::AddCollection<TBenchMX_User>(material.get());
      for (const auto& declaration : Declarations()) {
        auto created = declaration->PropClass()->Create(user, declaration.get());
        // release() ends the hold of the created pointer and the new QvxPtr takes over, so the
        // object has one owner throughout. The cast is unchecked and relies on the declaration's
        // class being an intrinsic property class.
        user->AddIntrinsicProperty(
            QvxPtr<TQvxIntrinsicProperty>(static_cast<TQvxIntrinsicProperty*>(created.release())));
      }
      material->SetIsUnderConstruction(false);
      Items.push_back(std::move(material));
    }
    Manager.UnlockRevert();
  }
};

void lookups(benchmark::State& state, bool ACached) {
  Materials materials(1);
  TQvxMaterialX* material = materials.Items.front().get();
  const std::vector<std::string>& names = Names();
  // Switched on after the material is built, so its construction runs without this call's effect.
  // The switch belongs to the class, not to the material, and therefore needs the matching
  // DisableCaching below, or it would carry over into the uncached benchmark.
  if (ACached) TMaterialXIPCache::EnableCaching();
  std::int64_t found = 0;
  for (auto _ : state) {
    // The names are taken in turn and start again at P0 after P499: 1000 lookups ask for each name
    // twice, 10000 for each name 20 times.
    for (std::int64_t n = 0; n < state.range(0); ++n) {
      TQvxIntrinsicProperty* property =
          TMaterialXTools::GetUserPropertyFromRoot(material, names[static_cast<std::size_t>(n % kProperties)]);
      found += property != nullptr;
      benchmark::DoNotOptimize(property);
    }
  }
  if (ACached) TMaterialXIPCache::DisableCaching();
  // Each lookup must add one to the count, over all iterations together. With 3 iterations of 1000
  // lookups the count has to be 3000, and a single null result marks the run as failed.
  if (found != state.iterations() * state.range(0)) state.SkipWithError("a property was not found");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Goal of BM_MaterialXLookupCached: 10^6 lookups by name, cache on, under 0.08 s.
void BM_MaterialXLookupCached(benchmark::State& state) { lookups(state, true); }
BENCHMARK(BM_MaterialXLookupCached)->Arg(bench::SmokeOr<std::int64_t>(10000, 1000000))->Unit(benchmark::kMillisecond);

// Goal of BM_MaterialXLookupUncached: 10^5 lookups by name, cache off, under 0.3 s.
void BM_MaterialXLookupUncached(benchmark::State& state) { lookups(state, false); }
BENCHMARK(BM_MaterialXLookupUncached)->Arg(bench::SmokeOr<std::int64_t>(1000, 100000))->Unit(benchmark::kMillisecond);

// Goal of BM_ConfigureMaterialsX: UpdateMaterialXIPConfigurations of 10^3 materials under 0.3 s.
void BM_ConfigureMaterialsX(benchmark::State& state) {
  // The argument is the number of materials here, not a number of lookups, and building them is
  // left out of the measured time.
  Materials materials(static_cast<int>(state.range(0)));
  // Nothing resets the materials between iterations, so each pass configures the same ones again.
  for (auto _ : state)
    for (const auto& material : materials.Items)
      TMaterialXIPConfigurator::UpdateMaterialXIPConfigurations(material.get());
  // P1 has an odd number and so a hiding rule. Looking at the last material also shows that the
  // pass reached the end of the list; a missing property fails the check as well.
  TQvxIntrinsicProperty* hidden = TMaterialXTools::GetUserPropertyFromRoot(materials.Items.back().get(), "P1");
  if (!hidden || hidden->IsPublished()) state.SkipWithError("the rules were not applied");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ConfigureMaterialsX)->Arg(bench::SmokeOr<std::int64_t>(10, 1000))->Unit(benchmark::kMillisecond);

}  // namespace materialx_tools_bench
}  // namespace qvx
