// The registries' lookups over a family of 80 parameter groups: groups 0 to 44
// are roots, each depending on two of the groups 45 to 79, which depend on each
// other in a ring (so every root's closure holds 36 groups and the walk meets
// groups it has listed already). One root is bound per model 0 to 44 of a test
// material class.
//
//   BM_EnumerateAPGDependencies  one iteration computes the closures of the 45
//                                roots, the argument's number of rounds; goal:
//                                10^3 rounds under 0.05 s.
//   BM_GetRootAPGFor             one iteration looks up the root of every model
//                                in turn, the argument's number of lookups;
//                                goal: 10^5 lookups under 0.1 s.
// The goal sizes join smoke runs only with QVX_BENCH_FULL=1.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "materials/framework/core/MaterialXRegistries.h"
#include "tests/support/MaterialXFixtures.h"

namespace qvx {
namespace materialx_registries_bench {

constexpr int kRoots = 45;
constexpr int kGroups = 80;

bool FullRun() {
  const char* full = std::getenv("QVX_BENCH_FULL");
  return full && std::string(full) == "1";
}

TMXAPGClassRef Group(int AIndex);

template <int N>
class TBenchMX_APG : public TMXAssociatedParameterGroup {
public:
  using inherited = TMXAssociatedParameterGroup;
  using TClassMeta = TMXAssociatedParameterGroupClassOf<TBenchMX_APG>;
  static const TClassMeta& StaticClassType() {
    static const TClassMeta meta("TBenchMX_APG_" + std::to_string(N), &TMXAssociatedParameterGroup::StaticClassType());
    return meta;
  }
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass&, const TMX_APG_EnumerationProc& AEnumProc) {
    constexpr int kShared = kGroups - kRoots;
    if (N < kRoots) {
      AEnumProc(Group(kRoots + N % kShared));
      AEnumProc(Group(kRoots + (N * 7 + 3) % kShared));
    } else {
      AEnumProc(Group(kRoots + (N - kRoots + 1) % kShared));
    }
  }

protected:
  using TMXAssociatedParameterGroup::TMXAssociatedParameterGroup;
  ~TBenchMX_APG() override = default;
  friend struct ::qvx::MetaClassAccess;
};

template <int... N>
std::vector<TMXAPGClassRef> MakeGroups(std::integer_sequence<int, N...>) {
  return {&TBenchMX_APG<N>::StaticClassType()...};
}

TMXAPGClassRef Group(int AIndex) {
  static const std::vector<TMXAPGClassRef> groups = MakeGroups(std::make_integer_sequence<int, kGroups>{});
  return groups[static_cast<std::size_t>(AIndex)];
}

class TBenchMX_Material : public TQvxMaterialX {
  QVX_METACLASS(TBenchMX_Material, TQvxMaterialX)
};

struct Family {
  test::ScopedMaterialXFramework Framework;
  Family() {
    for (int i = 0; i < kRoots; ++i)
      TMaterialXRegistries::RegisterMXRootParameterGroup(
          test::mxfamily::MaterialAndModel(&TBenchMX_Material::StaticClassType(), i), Group(i));
  }
};

void BM_EnumerateAPGDependencies(benchmark::State& state) {
  Family family;
  std::size_t listed = 0;
  for (auto _ : state) {
    for (std::int64_t round = 0; round < state.range(0); ++round)
      for (int i = 0; i < kRoots; ++i)
        TMaterialXRegistries::EnumerateAPGDependencies(Group(i), true, [&](TMXAPGClassRef) { ++listed; });
  }
  if (listed != static_cast<std::size_t>(state.iterations() * state.range(0) * kRoots * 36))
    state.SkipWithError("a closure is not what the family gives");
  state.SetItemsProcessed(state.iterations() * state.range(0) * kRoots);
}
// Goal of BM_EnumerateAPGDependencies: 10^3 rounds under 0.05 s.
BENCHMARK(BM_EnumerateAPGDependencies)
    ->Arg(10)
    ->Apply([](benchmark::internal::Benchmark* ABenchmark) {
      if (FullRun()) ABenchmark->Arg(1000);
    })
    ->Unit(benchmark::kMillisecond);

void BM_GetRootAPGFor(benchmark::State& state) {
  Family family;
  const auto* material = &TBenchMX_Material::StaticClassType();
  for (auto _ : state) {
    for (std::int64_t n = 0; n < state.range(0); ++n) {
      const int model = static_cast<int>(n % kRoots);
      if (TMaterialXRegistries::GetRootAPGFor(material, TValue::FromInteger(model)) != Group(model))
        state.SkipWithError("a wrong root");
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Goal of BM_GetRootAPGFor: 10^5 lookups under 0.1 s.
BENCHMARK(BM_GetRootAPGFor)
    ->Arg(1000)
    ->Apply([](benchmark::internal::Benchmark* ABenchmark) {
      if (FullRun()) ABenchmark->Arg(100000);
    })
    ->Unit(benchmark::kMillisecond);

}  // namespace materialx_registries_bench
}  // namespace qvx
