// The structural converter policy groups and the property-name map: their
// registration at the start, and conversions of classic binary states of every
// structural material type through their groups. Sizes: the smoke size by
// default, the goal's size with QVX_BENCH_FULL=1.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "bench/support/BenchSizes.h"
#include "materials/structural/StructMX_IPMap.h"
#include "materials/structural/converters/StructMX_ConverterPolicyGroups.h"
#include "tests/support/BinaryStates.h"
#include "tests/support/MaterialXBindingFixtures.h"
#include "tests/support/MaterialXFixtures.h"

namespace qvx {
namespace structural_converters_bench {

using namespace test::mxbind;

// Goal of BM_RegisterConverterPolicies: every structural group's rules and the
// whole property-name map registered in under 0.005 s.
void BM_RegisterConverterPolicies(benchmark::State& state) {
  // Stays alive for the whole function, outside the loop, so setting it up and taking it down are
  // not timed.
  ScopedMaterialXBindings bindings;
  for (auto _ : state) {
    // Emptying comes first in every pass, so a pass does not register on top of the one before. It
    // is not paused, so its cost counts in the measured time.
    ScopedMaterialXBindings::Clear();
    for (const TMaterialXConverterPolicyGroup* group : StructuralConverterPolicyGroups()) group->RegisterInternalData();
    RegisterSoilIPMap();
    RegisterStructuralIPMap();
  }
  // One item is a whole pass: all groups plus both name maps, not a single rule.
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RegisterConverterPolicies)->Unit(benchmark::kMillisecond);

// Expands to one pointer per template argument, in the order written, so Groups<AC>() gives a
// vector of one. That order is kept when the benchmark runs the rules. The vector only borrows the
// static class objects and deletes nothing.
template <class... G>
std::vector<const TMaterialXConverterPolicyGroup*> Groups() {
  return {&G::StaticClassType()...};
}

// One conversion case: the type stamped on the binary state and the groups whose rules then run
// over it, in vector order.
struct TKind {
  // Not unique among the cases: mxsmtElastic occurs five times, once each for anchor, beam,
  // embedded beam, geogrid and plate. Only the position in Kinds() tells them apart.
  TMXStructural_MaterialType Type;
  std::vector<const TMaterialXConverterPolicyGroup*> Groups;
};

// The groups each structural material type converts through, common group first.
std::vector<TKind> Kinds() {
  using AC = TMaterialXConverterPolicyGroupStructural_AnchorCommon;
  using BC = TMaterialXConverterPolicyGroupStructural_BeamCommon;
  using EC = TMaterialXConverterPolicyGroupStructural_EmbeddedBeamCommon;
  using GC = TMaterialXConverterPolicyGroupStructural_GeogridCommon;
  using PC = TMaterialXConverterPolicyGroupStructural_PlateCommon;
  using GEEp = TMaterialXConverterPolicyGroupStructural_Geogrid_E_Ep;
  using GEpVe = TMaterialXConverterPolicyGroupStructural_Geogrid_Ep_Ve;
  using PEEp = TMaterialXConverterPolicyGroupStructural_Plate_E_Ep;
  // The row order is part of the contract with BM_ConvertStructuralStates, which finds a state's
  // groups by its index modulo the 15 rows. Not every row of a family shares the same middle
  // groups: the M-kappa plate leaves out PEEp, and the N-eps geogrid leaves out both GEEp and
  // GEpVe.
  return {
      {mxsmtElastic, Groups<AC>()},
      {mxsmtElastoplastic, Groups<AC, TMaterialXConverterPolicyGroupStructural_AnchorEp_EpRes>()},
      {mxsmtElastoplasticWithResidualStrength, Groups<AC, TMaterialXConverterPolicyGroupStructural_AnchorEp_EpRes,
                                                      TMaterialXConverterPolicyGroupStructural_AnchorEpRes>()},
      {mxsmtElastic, Groups<BC>()},
      {mxsmtElastoplastic, Groups<BC, TMaterialXConverterPolicyGroupStructural_Beam_Ep>()},
      {mxsmtElastic, Groups<EC>()},
      {mxsmtElastoplastic, Groups<EC, TMaterialXConverterPolicyGroupStructural_EmbeddedBeam_Ep>()},
      {mxsmtElastoplasticMK, Groups<EC, TMaterialXConverterPolicyGroupStructural_EmbeddedBeam_Ep,
                                    TMaterialXConverterPolicyGroupStructural_EmbeddedBeam_EpMK>()},
      {mxsmtElastic, Groups<GC, GEEp, TMaterialXConverterPolicyGroupStructural_Geogrid_Elastic>()},
      {mxsmtElastoplastic, Groups<GC, GEEp, GEpVe, TMaterialXConverterPolicyGroupStructural_Geogrid_Elastoplastic>()},
      {mxsmtElastoplasticNEps, Groups<GC, TMaterialXConverterPolicyGroupStructural_Geogrid_EpNEps>()},
      {mxsmtViscoelastic, Groups<GC, GEpVe, TMaterialXConverterPolicyGroupStructural_Geogrid_Ve>()},
      {mxsmtElastic, Groups<PC, PEEp, TMaterialXConverterPolicyGroupStructural_Plate_Elastic>()},
      {mxsmtElastoplastic, Groups<PC, PEEp, TMaterialXConverterPolicyGroupStructural_Plate_Ep>()},
      {mxsmtElastoplasticMK, Groups<PC, TMaterialXConverterPolicyGroupStructural_Plate_EpMK>()},
  };
}

// Every structural block filled: reals 1 + n/1000 (types and directions 1), integers 1, and the tables.
std::unique_ptr<TMaterialXConverterMaterialBinaryState> FullState(std::int64_t AN, TMXStructural_MaterialType AType) {
  // The blocks of all families are filled whatever AType is, so an elastic anchor and an elastic
  // plate of the same AN get equal states. What is converted from them depends on the groups
  // applied.
  auto binary = std::make_unique<TMaterialXConverterMaterialBinaryState>();
  binary->SetMaterialSubIdentifier(TMaterialXSubIdentifier::Of(AType));
  // Indices start at 1, and 13 blocks of 21 values make 273 reals. AN = 20 gives 1.02 everywhere;
  // the full size ends at AN = 999, which gives 1.999.
  for (TMX_DataProviderDataType block :
       {mxdpdtAnchorParametersR, mxdpdtAnchorExtraValuesR, mxdpdtBeamBEAMXVL_R, mxdpdtBeamFSBEAMP_R,
        mxdpdtEmbeddedBeamEMBEAMP_R, mxdpdtEmbeddedBeamEMBEXVL_R, mxdpdtEmbeddedBeamFSEPILP_R,
        mxdpdtEmbeddedBeamFSEPXVL_R, mxdpdtGeogridExtraValuesR, mxdpdtGeogridParametersR, mxdpdtPlateFSPLATP_R,
        mxdpdtPlateMINDLIN_R, mxdpdtPlatePLATXVL_R})
    for (int index = 1; index <= 21; ++index)
      binary->SetBinaryBlockValue(block, test::BinaryIndex(index), TValue::FromDouble(1.0 + AN / 1000.0));
  // These two blocks take integer values, not doubles, and are filled to index 11 only.
  for (TMX_DataProviderDataType block : {mxdpdtEmbeddedBeamEMBEAMN_I, mxdpdtEmbeddedBeamFSEPILP_I})
    for (int index = 1; index <= 11; ++index)
      binary->SetBinaryBlockValue(block, test::BinaryIndex(index), TValue::FromInteger(1));
  // This and the three single writes below must follow the general fill, which has already put 1 +
  // AN/1000 at the same indices. Done earlier they would be overwritten, and with AN = 20 a type
  // or direction would read 1.02 instead of 1.
  for (int index : {4, 8})
    binary->SetBinaryBlockValue(mxdpdtBeamBEAMXVL_R, test::BinaryIndex(index), TValue::FromDouble(1.0));
  binary->SetBinaryBlockValue(mxdpdtEmbeddedBeamFSEPILP_R, test::BinaryIndex(12), TValue::FromDouble(1.0));
  binary->SetBinaryBlockValue(mxdpdtEmbeddedBeamEMBEXVL_R, test::BinaryIndex(2), TValue::FromDouble(1.0));
  binary->SetBinaryBlockValue(mxdpdtEmbeddedBeamFSEPXVL_R, test::BinaryIndex(3), TValue::FromDouble(1.0));
  // The five tables of a state share this one vector, which is const so that no table can change
  // it for the others. Its six numbers must match the 3 by 2 passed with each name.
  auto table = std::make_shared<const std::vector<double>>(std::vector<double>{0.0, 0.0, 0.01, 10.0, 0.02, 12.0});
  for (const char* name :
       {"N1eps1", "N2eps2", "MkappaDiagram", "MultiLinearAxialSkinResistance", "MultiLinearLateralResistance"})
    binary->AddAdvancedTable(name, 3, 2, table);
  return binary;
}

// Goal of BM_ConvertStructuralStates: 10^3 states of every structural type
// (anchor, beam, embedded beam, geogrid, plate), each through its groups'
// rules in a plane model, under 0.05 s.
void BM_ConvertStructuralStates(benchmark::State& state) {
  ScopedMaterialXBindings bindings;
  test::ScopedMaterialXClient client(mxcgt2D);
  // Registered once before the loop, so the timing below covers the conversions alone.
  for (const TMaterialXConverterPolicyGroup* group : StructuralConverterPolicyGroups()) group->RegisterInternalData();
  const std::vector<TKind> kinds = Kinds();
  std::vector<std::unique_ptr<TMaterialXConverterMaterialBinaryState>> states;
  // The kinds must stay the inner loop: state n then belongs to kinds[n % 15]. State 17, for
  // example, is built with AN = 1 from row 2, the anchor with residual strength.
  for (std::int64_t n = 0; n < state.range(0); ++n)
    for (const TKind& kind : kinds) states.push_back(FullState(n, kind.Type));
  std::int64_t registered = 0;
  for (auto _ : state) {
    for (std::size_t n = 0; n < states.size(); ++n) {
      // A new result for each state keeps entries of one material out of the next one's count.
      // Making and destroying it is part of the measured time.
      TMaterialXConverterMaterialPersistentState persistent;
      // All groups of the kind write into the same persistent state, one after another. Each rule
      // is called as soon as it is enumerated, while the captured references are still valid.
      for (const TMaterialXConverterPolicyGroup* group : kinds[n % kinds.size()].Groups)
        group->EnumerateConversionRules([&](const TConversionRuleProc& ARule) { ARule(*states[n], persistent); });
      // Summed over all passes, which is why the counter below divides by the iterations too.
      registered += persistent.Count();
    }
  }
  benchmark::DoNotOptimize(registered);
  // The mean number of entries a state ends up with, independent of how many passes were run. A
  // change here means the rules did a different amount of work, so times before and after are not
  // directly comparable.
  state.counters["registered_per_state"] =
      static_cast<double>(registered) / static_cast<double>(state.iterations() * states.size());
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(states.size()));
}
// The argument counts states per kind, not in total: 20 makes 300 states and 1000 makes 15000.
BENCHMARK(BM_ConvertStructuralStates)->Arg(bench::SmokeOr<std::int64_t>(20, 1000))->Unit(benchmark::kMillisecond);

}  // namespace structural_converters_bench
}  // namespace qvx
