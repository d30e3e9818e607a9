/*
 * Averages the forces of adjoining structure elements at their shared nodes and writes the result
 * to lists chosen by the caller. For each curved group a first pass gathers weighted sums per
 * node, a second step divides them by their weights, and a third writes a record for each element
 * node. Afterwards the embedded beams' tractions are copied back from the unsmoothed forces where
 * the soil behaviour changes. That last step overwrites values in records the smoothing has just
 * made, so the order is fixed.
 */
#include "model/datamodel/StructureStressSmoother.h"

#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "model/datamodel/SmoothingStrategy.h"
#include "model/datamodel/SoilMaterialProperties.h"
#include "model/datamodel/Structure.h"
#include "model/datamodel/StructureForces.h"
#include "model/datamodel/StructurePiles.h"

namespace qvx {

namespace structure_stress_smoother {

// The weighted sum of the records at one node, and its weight.
struct TSumStress {
  // Empty until the first element reaches the node, because a record is constructed with a
  // structure.
  std::optional<TStructureForces> SumNodeStress;
  double SumWeight = 0.0;
};

// Whether the soil around an embedded beam element behaves linear elastically.
bool IsInLinearElasticSoil(const TStructureEmbeddedPile& APile, const TSoilElemList& ASoilElements) {
  return IsSoilElemLinearElastic(ASoilElements.Get(APile.SoilElem()));
}

// The structures of the group that take part: enabled, with forces.
template <class TVisit>
void ForEachSmoothedStructure(const TStructureGroup& AGroup, TVisit AVisit) {
  // Both passes over a group use this same filter, so a structure that is written has also
  // contributed to the sums.
  for (TStructure* structure : AGroup.StructureList())
    if (structure->Enabled() && structure->Forces().Count() > 0) AVisit(*structure);
}

}  // namespace structure_stress_smoother

TStructureStressSmoother::TStructureStressSmoother(const TSmoothingStrategy& ASmoothingStrategy,
                                                   const TStructureGroupList& ASmallLargeStructureGroups,
                                                   const TStructureGroupList& ACurvedStructureGroups,
                                                   TGetResultForcesFun AGetResultForcesFun,
                                                   const TSoilElemList& ASoilElements)
    : FSmoothingStrategy(ASmoothingStrategy),
      FSmallLargeStructureGroups(ASmallLargeStructureGroups),
      FCurvedStructureGroups(ACurvedStructureGroups),
      FGetResultForcesFun(std::move(AGetResultForcesFun)),
      FSoilElements(ASoilElements) {}

void TStructureStressSmoother::Execute() {
  using enum TStructureType;
  for (TStructureType type :
       {fsPlate, fsGeoGrid, fsInterface, fsBeam, fsEmbeddedPile, fsDiscontinuity2D, fsDiscontinuity3D})
    smoothCurvedGroupsOfType(type);
  // Has to come last: smoothing clears the target lists, which would discard restored tractions.
  restoreTractionsAtSoilChanges();
}

void TStructureStressSmoother::smoothCurvedGroupsOfType(TStructureType AStructureType) {
  using structure_stress_smoother::ForEachSmoothedStructure;
  using structure_stress_smoother::TSumStress;
  for (const TStructureGroup* group : FCurvedStructureGroups) {
    // The group list must not be empty, since its first structure is asked whether this is its
    // curved group; a group it does not name is passed over.
    if (group->StructureType() != AStructureType || group->StructureList().front()->CurvedGroup() != group) continue;
    // Nodes that the strategy takes for one share one sum.
    TNodeDictionary<TSumStress> sums(FSmoothingStrategy.GetNodeEqualityComparer());
    const auto sumAt = [&](const TNode& ANode) { return sums.IndexOf(FSmoothingStrategy.GetLookupNode(ANode)); };
    ForEachSmoothedStructure(*group, [&](TStructure& AStructure) {
      // The weight is the inverse of the area or length, so small elements, whose values lie
      // closer to the node, count more. Lengths 2 and 4 with values 10 and 16 give weights 0.5 and
      // 0.25, a sum of 5 + 4 = 9, and 9 / 0.75 = 12.
      const double w = AStructure.GetAreaLength();
      for (std::int32_t i = 0; i < AStructure.Nodes().Count(); ++i) {
        const TNode node = AStructure.Nodes()[i];
        if (!node) continue;
        bool added = false;
        const std::int32_t index = sums.FindOrAdd(FSmoothingStrategy.GetLookupNode(node), {}, added);
        TSumStress& sum = sums.Value(index);
        if (added) sum.SumNodeStress.emplace(0, &AStructure);
        // An element of practically no size would divide by zero. It adds nothing to the sum, but
        // its nodes still have an entry, so it receives the average of its neighbours.
        if (w > 1e-8) {
          sum.SumNodeStress->WeightAdd(1 / w, *AStructure.Forces()[i]);
          sum.SumWeight += 1 / w;
        }
      }
    });
    for (std::int32_t i = 0; i < sums.Count(); ++i) {
      TSumStress& sum = sums.Value(i);
      // The weight stays zero when only such tiny elements meet at the node; the record is then
      // left unscaled.
      if (sum.SumWeight > 1e-10) sum.SumNodeStress->Multiply(1 / sum.SumWeight);
    }
    ForEachSmoothedStructure(*group, [&](TStructure& AStructure) {
      // This must be another list than Forces(): it is cleared here, while the unsmoothed forces
      // are needed again when tractions are restored.
      TStructureForcesList& target = FGetResultForcesFun(AStructure);
      target.Clear();
      for (std::int32_t i = 0; i < AStructure.Nodes().Count(); ++i) {
        const TNode node = AStructure.Nodes()[i];
        const std::int32_t index = node ? sumAt(node) : -1;
        // The first pass entered every node of these structures, so only an empty node slot ends
        // up here.
        if (index < 0) continue;
        // The record carries the element's own node number, even where the strategy lets several
        // nodes share one sum.
        auto record = std::make_unique<TStructureForces>(AStructure.GetConnec(i), &AStructure);
        record->Assign(*sums.Value(index).SumNodeStress);
        record->FixRoundOffErrors();
        // The list takes over the record; until this point the unique_ptr frees it if a step
        // throws.
        target.Add(record.release());
      }
    });
  }
}

void TStructureStressSmoother::restoreTractionsAtSoilChanges() {
  using namespace structure_stress_smoother;
  for (const TStructureGroup* group : FSmallLargeStructureGroups) {
    // Only embedded beams have tractions to restore, and only groups that their first structure
    // names as its small group are handled.
    if (group->StructureType() != TStructureType::fsEmbeddedPile ||
        group->StructureList().front()->SmallGroup() != group)
      continue;
    // The nodes where the soil of the elements meeting there is linear elastic on one side only.
    std::unordered_map<std::int32_t, bool> linearAt;
    std::unordered_set<std::int32_t> changes;
    for (TStructure* structure : group->StructureList()) {
      const auto* pile = dynamic_cast<const TStructureEmbeddedPile*>(structure);
      if (!pile || !structure->Enabled()) continue;
      const bool linear = IsInLinearElasticSoil(*pile, FSoilElements);
      for (const TNode& node : structure->Nodes()) {
        if (!node) continue;
        // The first element at a node sets the value that later ones are compared with. That is
        // enough to find any mix: with true, true, false the third differs from the first. Nodes
        // are compared by ID here, not through the smoothing strategy.
        const auto [seen, isNew] = linearAt.try_emplace(node.ID(), linear);
        if (!isNew && seen->second != linear) changes.insert(node.ID());
      }
    }
    if (changes.empty()) continue;
    for (TStructure* structure : group->StructureList()) {
      if (!structure->Enabled()) continue;
      TStructureForcesList& target = FGetResultForcesFun(*structure);
      for (std::int32_t i = 0; i < structure->Nodes().Count(); ++i) {
        const TNode node = structure->Nodes()[i];
        if (!node || !changes.contains(node.ID())) continue;
        // Only the three tractions return to their unsmoothed values; the other results in the
        // record stay averaged.
        for (auto type : {TStructureForces::TResultType::rtTractionN, TStructureForces::TResultType::rtTractionS,
                          TStructureForces::TResultType::rtTractionT})
          target[i]->SetResult(type, structure->Forces()[i]->GetResult(type));
      }
    }
  }
}

}  // namespace qvx
