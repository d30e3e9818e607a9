// The material factory: building materials of every registered root (their
// collection trees, parameters with defaults, configuration) and switching
// materials between two roots with their values kept.
//
// The family: the test family of the factory tests (soil roots None, Linear
// Elastic and Mohr-Coulomb, beam roots None, Elastic and Elastoplastic) and four
// further soil roots, each of the General group and eight generated groups of
// seven stored parameters with a derived mirror each: 40 groups and about 500
// parameter declarations in all. Materials live in an object manager with undo
// locked, as when a project's materials are built in bulk.
//
// Counter bytes_per_element: the heap kept per material built.
// Sizes: the smoke size by default, the goal's size with QVX_BENCH_FULL=1.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench/support/BenchSizes.h"
#include "materials/framework/core/MaterialFrameworkInit.h"
#include "materials/framework/core/MaterialXFactory.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/MaterialXFixtures.h"

namespace qvx {
namespace materialx_factory_bench {

using namespace test::mxbuild;

constexpr int kGeneratedGroups = 32;
constexpr int kParametersPerGroup = 7;
const char* const kCollections[] = {"Stiffness", "Shear", "Permeabilities", "ThermalStrain",
                                    "Tension",   "Creep", "K0Settings",     "InterfacesStrength"};

// A generated group; N tells them apart.
template <int N>
class TBenchMX_APG : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TBenchMX_APG, TMXAssociatedParameterGroup)
};

template <int... N>
std::vector<const TMXAssociatedParameterGroupClass*> GroupsOf(std::integer_sequence<int, N...>) {
  return {APGClass<TBenchMX_APG<N>>()...};
}

const std::vector<const TMXAssociatedParameterGroupClass*>& GeneratedGroups() {
  static const std::vector<const TMXAssociatedParameterGroupClass*> groups =
      GroupsOf(std::make_integer_sequence<int, kGeneratedGroups>());
  return groups;
}

// Root R of the generated ones: General and the groups 8 R to 8 R + 7.
template <int R>
class TBenchMX_Root : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TBenchMX_Root, TMXAssociatedParameterGroup)
public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "BenchMXRoot" + std::to_string(R); }
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass&, const TMX_APG_EnumerationProc& AEnumProc) {
    AEnumProc(APGClass<TBuildMX_APG_General>());
    for (int k = 8 * R; k < 8 * R + 8; ++k) AEnumProc(GeneratedGroups()[static_cast<std::size_t>(k)]);
  }
};

void RegisterGeneratedFamily() {
  using H = TQvxIntrinsicPropertyDeclarationListHelper;
  for (int k = 0; k < kGeneratedGroups; ++k) {
    const TMXAssociatedParameterGroupClass* group = GeneratedGroups()[static_cast<std::size_t>(k)];
    std::vector<std::string> names;
    for (int i = 0; i < kParametersPerGroup; ++i) names.push_back("P" + std::to_string(k) + "_" + std::to_string(i));
    RegisterConstructors(
        group,
        [names](test::mxcons::TScriptedConstructor& c) {
          for (const std::string& name : names)
            H::AddDoubleWithUnit(c.GetDeclarations(), name, {}, 0.0, 1e9, qtPressure, name);
        },
        [names](test::mxcons::TScriptedConstructor& c) {
          for (const std::string& name : names) c.AddInterfaceTo(name, {}, {});
        });
    std::vector<TBuildMX_Organizer::TReport> persistent;
    std::vector<TBuildMX_Organizer::TReport> derived;
    const std::string collection = kCollections[k % 8];
    for (int i = 0; i < kParametersPerGroup; ++i) {
      persistent.push_back({collection, names[static_cast<std::size_t>(i)], mxpctPersistent, Default(i + 1.0)});
      derived.push_back({collection, names[static_cast<std::size_t>(i)], mxpctDerived, nullptr});
    }
    RegisterOrganizer(group, mxpctPersistent, std::move(persistent));
    RegisterOrganizer(group, mxpctDerived, std::move(derived));
  }
  const auto* soil = &TQvxSoilMaterialX::StaticClassType();
  const TMXAssociatedParameterGroupClass* roots[] = {APGClass<TBenchMX_Root<0>>(), APGClass<TBenchMX_Root<1>>(),
                                                     APGClass<TBenchMX_Root<2>>(), APGClass<TBenchMX_Root<3>>()};
  for (int r = 0; r < 4; ++r) {
    const auto model = static_cast<TMXSoil_MaterialModel>(3 + r);
    TMaterialXRegistries::RegisterMXRootParameterGroup(test::mxfamily::MaterialAndModel(soil, 3 + r), roots[r]);
    RegisterOrganizer(roots[r], mxpctPersistent,
                      {{"MaterialSet", "SoilModel", mxpctPersistent,
                        TMXAssociatedParameterGroupOrganizer::CreateEnumerationDefaultValue(model)}});
  }
}

void EnsureUnits() {
  static const bool initialized = [] {
    initializeMaterialFramework();
    return true;
  }();
  (void)initialized;
}

// Every registered root as (material class, model or type).
struct TRoot {
  const TQvxMaterialXClass* Class;
  int Model;
};
std::vector<TRoot> AllRoots() {
  std::vector<TRoot> roots;
  for (int model : {0, 1, 2, 3, 4, 5, 6}) roots.push_back({&TQvxSoilMaterialX::StaticClassType(), model});
  for (int type : {0, 1, 2}) roots.push_back({&TQvxBeamMaterialX::StaticClassType(), type});
  return roots;
}

std::vector<QvxPtr<TQvxMaterialX>> MakeMaterials(TQvxObjectManager& AManager, std::int64_t ACount) {
  const std::vector<TRoot> roots = AllRoots();
  std::vector<QvxPtr<TQvxMaterialX>> materials;
  materials.reserve(static_cast<std::size_t>(ACount));
  for (std::int64_t n = 0; n < ACount; ++n) {
    const TRoot& root = roots[static_cast<std::size_t>(n) % roots.size()];
    materials.push_back(MakeTestMaterialX(&AManager, root.Class, root.Model, "Material " + std::to_string(n)));
  }
  return materials;
}

// Goal of BM_CreateMaterialsX: 10^3 materials spread over every registered root, built and configured, under
//   0.4 s, at most 131072 bytes_per_element.
void BM_CreateMaterialsX(benchmark::State& state) {
  EnsureUnits();
  BuildFamilyFixture family;
  RegisterGeneratedFamily();
  family.Manager.LockRevert();
  // The memory of one set, measured once (the first build also fills the
  // declaration lists and the builder's tables).
  MakeMaterials(family.Manager, 10).clear();
  test::counting_allocator::StartCounting();
  std::vector<QvxPtr<TQvxMaterialX>> measured = MakeMaterials(family.Manager, state.range(0));
  test::counting_allocator::StopCounting();
  const auto bytes = static_cast<double>(test::counting_allocator::RetainedBytes());
  measured.clear();

  for (auto _ : state) {
    std::vector<QvxPtr<TQvxMaterialX>> materials = MakeMaterials(family.Manager, state.range(0));
    if (!TMaterialXTools::GetInternalPropertyFrom(materials.back().get(), "MaterialType") &&
        !TMaterialXTools::GetInternalPropertyFrom(materials.back().get(), "SoilModel"))
      state.SkipWithError("material not built");
    state.PauseTiming();
    materials.clear();
    state.ResumeTiming();
  }
  family.Manager.UnlockRevert();
  state.counters["bytes_per_element"] = bytes / static_cast<double>(state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CreateMaterialsX)->Arg(bench::SmokeOr<std::int64_t>(30, 1000))->Unit(benchmark::kMillisecond);

// Goal of BM_SwitchRootAPG: 10^3 soils each switched between the two test roots with its values kept, under 0.8 s.
void BM_SwitchRootAPG(benchmark::State& state) {
  EnsureUnits();
  BuildFamilyFixture family;
  family.Manager.LockRevert();
  std::vector<QvxPtr<TQvxMaterialX>> soils;
  for (std::int64_t n = 0; n < state.range(0); ++n) {
    soils.push_back(family.Soil(1, "Soil " + std::to_string(n)));
    TMaterialXTools::SetInternalPropertyValueFrom(soils.back().get(), "E", 2000.0 + static_cast<double>(n));
  }
  bool toB = true;
  for (auto _ : state) {
    const TMXAssociatedParameterGroupClass* root =
        toB ? APGClass<TBuildMX_SoilRoot_B>() : APGClass<TBuildMX_SoilRoot_A>();
    for (auto& soil : soils) TMaterialXFactory::ApplyRootAPGTo(soil.get(), root);
    toB = !toB;
  }
  for (std::size_t n = 0; n < soils.size(); ++n)
    if (TMaterialXTools::GetInternalPropertyValueFrom(soils[n].get(), "E") != 2000.0 + static_cast<double>(n))
      state.SkipWithError("value lost");
  soils.clear();
  family.Manager.UnlockRevert();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SwitchRootAPG)->Arg(bench::SmokeOr<std::int64_t>(30, 1000))->Unit(benchmark::kMillisecond);

}  // namespace materialx_factory_bench
}  // namespace qvx
