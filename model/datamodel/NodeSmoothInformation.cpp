/*
 * Works out, per node, how element values are averaged there: over one material, per material, per
 * element or not at all. Build makes the tables in a fixed order: one-material sums,
 * multi-material sums, structure nodes, water weights and last the elements around each node. The
 * steps share FNodeLinks, whose 32-bit value per node ID holds both the kind of node and the
 * position of its weights. The query methods decode that value, and a weight is a sum of 1/Det
 * over the usable elements at the node.
 */
#include "model/datamodel/NodeSmoothInformation.h"

#include "runtime/Exceptions.h"
#include "model/Nodes.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/SoilStructureLink.h"
#include "model/datamodel/Structure.h"

namespace qvx {

namespace node_smooth_information {

// Link values: the two special ones first (both have the top bit set), then a
// multi-material node (top bit and its first entry), else a one-material position.
constexpr std::uint32_t LinkIgnore = 0xFFFFFFFFu;
// Has the top bit set like a multi-material link, so each decoder must test the special values
// before MultiBit.
constexpr std::uint32_t LinkElement = 0xFFFFFFF0u;  // -16
constexpr std::uint32_t MultiBit = 0x80000000u;

// The filter shared by the element loops. They must agree on it, because later steps subtract or
// look up what earlier ones added.
bool Usable(const TSoilElem* AElem) { return AElem && !AElem->IsFiltered() && AElem->IsActive(); }

// Calls AVisit(node ID) for every node position of the element that holds a node.
template <class F>
void ForEachNodeID(const TSoilElem& AElem, F AVisit) {
  const std::int32_t count = AElem.NodeCount();
  for (std::int32_t k = 0; k < count; ++k) {
    const TNode node = AElem.Node(k);
    if (node) AVisit(node.ID());
  }
}

// Only nodes of these structure types can be switched to per-element values.
bool IsSmoothedStructure(TStructureType AType) {
  return AType == TStructureType::fsPlate || AType == TStructureType::fsPlate2D || AType == TStructureType::fsGeoGrid ||
         AType == TStructureType::fsGeoGrid2D;
}

}  // namespace node_smooth_information

using namespace node_smooth_information;

// Remembers the last cluster's material, so a run of elements from one cluster asks for it once.
// This relies on a cluster having a single material. FKnown covers the first call, when there is
// no remembered answer yet.
std::int32_t TElementMaterials::Of(const TSoilElem& AElem) {
  const void* cluster = AElem.Cluster();
  if (!FKnown || cluster != FCluster) {
    FCluster = cluster;
    FMaterial = AElem.MaterialID();
    FKnown = true;
  }
  return FMaterial;
}

void TNodeSmoothInformation::raiseRange() { throw ERangeError("Range check error"); }

void TNodeSmoothInformation::Clear() {
  FNrMaterials = 0;
  FNodeLinks.clear();
  FOneMaterialWeights.clear();
  FMultiMaterialWeights.clear();
  FOneMaterialWaterWeights.clear();
  FMultiMaterialWaterWeights.clear();
  FMultiMaterialMaterial.clear();
  FMultiMaterialCount.clear();
  FNodeElementStart.clear();
  FNodeElements.clear();
  FElementMaterial.clear();
  FElementWeight.clear();
  FElementDry.clear();
  FElementNodeBase.clear();
  // The list is borrowed, so only the pointer is dropped.
  FElementList = nullptr;
  FElementCount = 0;
}

void TNodeSmoothInformation::Build(const TNodeList& ANodeList, const TSoilElemList& ASoilElemList,
                                   std::int32_t ANrMaterials, const TStructureList* AStructureList,
                                   const TSoilStructureLink* ASoilStructureLink) {
  // An object that is already built is left as it is, whatever the arguments.
  if (IsBuilt()) return;
  if (ANrMaterials < 0) raiseRange();
  try {
    // Node IDs start at 1, hence the extra place; slot 0 is never assigned and stays LinkIgnore.
    FNodeLinks.assign(static_cast<std::size_t>(ANodeList.Count()) + 1, LinkIgnore);
    FNrMaterials = ANrMaterials;
    buildOneMaterial(ASoilElemList);
    buildMultiMaterial(ASoilElemList);
    // Must follow both weight steps, which would otherwise misread or overwrite LinkElement, and
    // precede the dry step, which then passes over these nodes.
    if (AStructureList) markStructureNodes(*AStructureList, ASoilStructureLink);
    subtractDryClusters(ASoilElemList);
    listNodeElements(ASoilElemList);
  } catch (...) {
    Clear();  // nothing half built stays behind
    throw;
  }
}

// Stores the elements around each node in one flat array: the entries of node n run from
// FNodeElementStart[n] up to FNodeElementStart[n + 1].
void TNodeSmoothInformation::listNodeElements(const TSoilElemList& ASoilElemList) {
  const std::size_t size = FNodeLinks.size();
  const auto count = static_cast<std::size_t>(ASoilElemList.Count());
  // An entry packs the element position times 16 plus the local node number into 32 bits, so
  // positions must stay below 2^28.
  if (count >= (std::size_t{1} << 28)) raiseRange();
  FElementMaterial.assign(count, 0);
  FElementWeight.assign(count, 0.0);
  FElementDry.assign(count, 0);
  FElementNodeBase.assign(count, 0);
  FNodeElementStart.assign(size + 1, 0);
  TElementMaterials materials;
  // Counted first, then filled in list order.
  for (int pass = 0; pass < 2; ++pass) {
    std::size_t position = 0;
    for (const TSoilElem* elem : ASoilElemList) {
      // Counts skipped elements as well, so e is the position in the element list. Skipped
      // elements keep weight 0.
      const std::size_t e = position++;
      if (!Usable(elem) || !(elem->Det() > SmoothWeightTolerance)) continue;
      if (pass == 0) {
        FElementMaterial[e] = materials.Of(*elem);
        FElementWeight[e] = 1.0 / elem->Det();
        FElementDry[e] = elem->Cluster() && elem->Cluster()->IsDry() ? 1 : 0;
        // Widened to 64 bits before multiplying, so a large model cannot overflow. The index is
        // one-based: element 3 with 10 nodes gets 30.
        FElementNodeBase[e] = static_cast<std::int64_t>(elem->GlobalID().AsOneBasedIndex()) * elem->NodeCount();
      }
      for (std::int32_t k = 0; k < elem->NodeCount(); ++k) {
        const TNode node = elem->Node(k);
        if (!node) continue;
        // Needs no range check, because buildOneMaterial has already checked the node IDs of every
        // usable element.
        const auto n = static_cast<std::size_t>(node.ID());
        // Counted one place ahead, so that the running sum turns counts into starts. With 2
        // entries at node 1 and 3 at node 2, the starts become 0 and 2, and the end is 5. In the
        // second pass the start serves as the write position; element 5, local node 3 is stored as
        // 83.
        if (pass == 0) ++FNodeElementStart[n + 1];
        else FNodeElements[FNodeElementStart[n]++] = static_cast<std::uint32_t>(e * 16 + static_cast<std::size_t>(k));
      }
    }
    if (pass == 0) {
      for (std::size_t n = 1; n <= size; ++n) FNodeElementStart[n] += FNodeElementStart[n - 1];
      FNodeElements.resize(FNodeElementStart[size]);
    } else {
      // Filling moved each start to the next node's; move them back.
      for (std::size_t n = size; n > 0; --n) FNodeElementStart[n] = FNodeElementStart[n - 1];
      FNodeElementStart[0] = 0;
    }
  }
  FElementList = &ASoilElemList;
  FElementCount = ASoilElemList.Count();
}

bool TNodeSmoothInformation::HasNodeElements(const TSoilElemList& AList) const {
  // Compares the list's address and count, not its elements.
  return IsBuilt() && FElementList == &AList && FElementCount == AList.Count();
}

// Gives the whole range of weight entries of a node instead of the one for a material. A count of
// 0 goes with nstIgnore and nstElement, and AFirst then has no meaning.
void TNodeSmoothInformation::GetNodeEntries(std::int32_t ANodeID, TNodeSmoothType& ANodeSmoothType,
                                            std::int32_t& AFirst, std::int32_t& ACount) const {
  const std::uint32_t l = link(ANodeID);
  AFirst = 0;
  ACount = 0;
  if (l == LinkIgnore) {
    ANodeSmoothType = nstIgnore;
  } else if (l == LinkElement) {
    ANodeSmoothType = nstElement;
  } else if ((l & MultiBit) != 0) {
    // Zero when none of the node's materials had enough weight. The link then points at where the
    // next node's entries begin, so the count must be looked at before the position is used.
    ACount = FMultiMaterialCount[static_cast<std::size_t>(ANodeID)];
    ANodeSmoothType = ACount > 0 ? nstMultiMaterial : nstIgnore;
    AFirst = ACount > 0 ? static_cast<std::int32_t>(l - MultiBit) : 0;
  } else {
    ANodeSmoothType = nstOneMaterial;
    AFirst = static_cast<std::int32_t>(l);
    ACount = 1;
  }
}

// Searches one node's entries and falls back to the first when the material has none, so the
// result is a valid index only if ACount is above 0.
std::int32_t TNodeSmoothInformation::EntryOfMaterial(std::int32_t AFirst, std::int32_t ACount,
                                                     std::int32_t AMaterialID) const {
  for (std::int32_t i = AFirst; i < AFirst + ACount; ++i)
    if (FMultiMaterialMaterial[static_cast<std::size_t>(i)] == AMaterialID) return i;
  return AFirst;
}

// Sorts nodes into unseen, one material and mixed in a single pass. Two elements of the same
// material with Det 0.5 and 0.25, both above the tolerance, give weight 2 + 4 = 6.
void TNodeSmoothInformation::buildOneMaterial(const TSoilElemList& ASoilElemList) {
  const std::size_t size = FNodeLinks.size();
  // Per node: the material of its elements (0 not seen yet, -1 mixed) and their weight.
  std::vector<std::int32_t> material(size, 0);
  std::vector<double> weight(size, 0.0);
  TElementMaterials materials;
  for (const TSoilElem* elem : ASoilElemList) {
    if (!Usable(elem)) continue;
    const std::int32_t mat = materials.Of(*elem);
    const double det = elem->Det();
    ForEachNodeID(*elem, [&](std::int32_t AID) {
      if (AID <= 0 || static_cast<std::size_t>(AID) >= size) raiseRange();
      const auto n = static_cast<std::size_t>(AID);
      if (material[n] == 0) {
        material[n] = mat;
        // The test the values take too: an element at the tolerance adds neither.
        weight[n] = det > SmoothWeightTolerance ? 1.0 / det : 0.0;
      } else if (material[n] != mat) {
        // Mixed is final, as a later element can only set -1 again. The weight gathered so far is
        // dropped; buildMultiMaterial sums afresh per material.
        material[n] = -1;
      } else if (det > SmoothWeightTolerance) {
        weight[n] += 1.0 / det;
      }
    });
  }
  FOneMaterialWeights.clear();
  FOneMaterialWeights.reserve(size);
  for (std::size_t n = 1; n < size; ++n) {
    if (material[n] == -1) {
      // Only a mark at this point; buildMultiMaterial replaces it with a real position.
      FNodeLinks[n] = MultiBit;
    } else if (material[n] == 0) {
      FNodeLinks[n] = LinkIgnore;
    } else {
      // Positions are handed out without gaps, so the weight array holds just the one-material
      // nodes.
      FNodeLinks[n] = static_cast<std::uint32_t>(FOneMaterialWeights.size());
      FOneMaterialWeights.push_back(weight[n]);
    }
  }
  FOneMaterialWeights.shrink_to_fit();
}

void TNodeSmoothInformation::buildMultiMaterial(const TSoilElemList& ASoilElemList) {
  FMultiMaterialWeights.clear();
  FMultiMaterialMaterial.clear();
  FMultiMaterialCount.clear();
  const std::size_t size = FNodeLinks.size();
  std::uint32_t pending = 0;
  // For now the low bits hold a row number in the temporary table, not an entry position.
  for (std::size_t n = 1; n < size; ++n)
    if (FNodeLinks[n] == MultiBit) FNodeLinks[n] = MultiBit + pending++;
  // The count array may stay empty here, as no link will lead to it.
  if (pending == 0) return;
  const auto materials = static_cast<std::size_t>(FNrMaterials);
  // Row per pending node, column per material.
  std::vector<double> table(static_cast<std::size_t>(pending) * materials, 0.0);
  TElementMaterials elementMaterials;
  for (const TSoilElem* elem : ASoilElemList) {
    if (!Usable(elem) || !(elem->Det() > SmoothWeightTolerance)) continue;
    const std::int32_t mat = elementMaterials.Of(*elem);
    const double w = 1.0 / elem->Det();
    ForEachNodeID(*elem, [&](std::int32_t AID) {
      const std::uint32_t l = FNodeLinks[static_cast<std::size_t>(AID)];
      // LinkIgnore has the top bit too and would otherwise give a row far outside the table.
      if ((l & MultiBit) == 0 || l == LinkIgnore) return;
      // Materials are numbered from 1, so material m uses column m - 1. With 4 materials, row 2
      // and material 3 meet at cell 2 * 4 + 2 = 10. One-material nodes never reach this check.
      if (mat < 1 || mat > FNrMaterials) raiseRange();
      table[(l - MultiBit) * materials + static_cast<std::size_t>(mat - 1)] += w;
    });
  }
  FMultiMaterialCount.assign(size, 0);
  for (std::size_t n = 1; n < size; ++n) {
    const std::uint32_t l = FNodeLinks[n];
    if ((l & MultiBit) == 0 || l == LinkIgnore) continue;
    // The row must be read before the next line overwrites the link with the position of the
    // node's first entry.
    const std::size_t row = (l - MultiBit) * materials;
    FNodeLinks[n] = MultiBit + static_cast<std::uint32_t>(FMultiMaterialWeights.size());
    for (std::size_t j = 0; j < materials; ++j) {
      // Drops materials that are absent at the node or carry too little weight. If 7 entries exist
      // already and the node has materials 2 and 5, its link becomes MultiBit + 7, its entries are
      // 7 and 8 and its count is 2. Entries stand in rising material order.
      if (!(table[row + j] > SmoothWeightTolerance)) continue;
      FMultiMaterialWeights.push_back(table[row + j]);
      FMultiMaterialMaterial.push_back(static_cast<std::int32_t>(j + 1));
      ++FMultiMaterialCount[n];
    }
  }
}

// Switches nodes to per-element values where a plate or geogrid without interfaces has active soil
// of the same material on both sides. A mean per material would mix the two sides there; with
// different materials, the entries per material already keep them apart.
void TNodeSmoothInformation::markStructureNodes(const TStructureList& AStructureList,
                                                const TSoilStructureLink* ASoilStructureLink) {
  for (std::int32_t i = 0; i < AStructureList.Count(); ++i) {
    const TStructure* structure = AStructureList.Items(i);
    if (!structure || !IsSmoothedStructure(structure->StructureType()) || !structure->GetEnabled()) continue;
    if (!ASoilStructureLink) continue;
    TStructure* interface1 = nullptr;
    TStructure* interface2 = nullptr;
    const bool hasInterfaces = ASoilStructureLink->GetStructureLinkedInterfaces(structure, interface1, interface2);
    TSoilElem* soil1 = nullptr;
    TSoilElem* soil2 = nullptr;
    TModelComponentType side1 = TModelComponentType::esNone;
    TModelComponentType side2 = TModelComponentType::esNone;
    ASoilStructureLink->GetLinkedSoil(structure, soil1, soil2, side1, side2);
    if (hasInterfaces || !soil1 || !soil2 || !soil1->IsActive() || !soil2->IsActive() ||
        soil1->MaterialID() != soil2->MaterialID())
      continue;
    for (const TNode& node : structure->Nodes()) {
      if (!node) continue;
      link(node.ID());  // range check
      // Replaces either kind of link. The node's old weights stay in their arrays, but no link
      // leads to them any more.
      FNodeLinks[static_cast<std::size_t>(node.ID())] = LinkElement;
    }
  }
}

// Starts from copies of the full weights and takes the dry elements out, so both sets share the
// same positions. A weight of 6 with a dry element of Det 0.5 becomes 4; a node with only dry
// elements ends at zero apart from rounding.
void TNodeSmoothInformation::subtractDryClusters(const TSoilElemList& ASoilElemList) {
  FOneMaterialWaterWeights = FOneMaterialWeights;
  FMultiMaterialWaterWeights = FMultiMaterialWeights;
  TElementMaterials materials;
  for (const TSoilElem* elem : ASoilElemList) {
    if (!Usable(elem) || !elem->Cluster() || !elem->Cluster()->IsDry()) continue;
    // The same tolerance test as when the weights were summed, so nothing is subtracted that was
    // not added.
    if (!(elem->Det() > SmoothWeightTolerance)) continue;
    const double w = 1.0 / elem->Det();
    const std::int32_t mat = materials.Of(*elem);
    ForEachNodeID(*elem, [&](std::int32_t AID) {
      TNodeSmoothType type;
      std::int32_t index;
      // Nodes marked LinkElement or LinkIgnore come back with another type and are left alone.
      GetNodeSmoothTypeAndIndex(AID, mat, type, index);
      if (type == nstOneMaterial) FOneMaterialWaterWeights[static_cast<std::size_t>(index)] -= w;
      else if (type == nstMultiMaterial) FMultiMaterialWaterWeights[static_cast<std::size_t>(index)] -= w;
    });
  }
}

void TNodeSmoothInformation::GetNodeSmoothTypeAndIndex(std::int32_t ANodeID, const TSoilElem& ASoil,
                                                       TNodeSmoothType& ANodeSmoothType, std::int32_t& AIndex) const {
  GetNodeSmoothTypeAndIndex(ANodeID, ASoil.MaterialID(), ANodeSmoothType, AIndex);
}

// The type tells which arrays AIndex refers to: the one-material weights or the multi-material
// ones, each with its water counterpart. For nstIgnore and nstElement the index is a plain 0 and
// refers to nothing.
void TNodeSmoothInformation::GetNodeSmoothTypeAndIndex(std::int32_t ANodeID, std::int32_t AMaterialID,
                                                       TNodeSmoothType& ANodeSmoothType, std::int32_t& AIndex) const {
  const std::uint32_t l = link(ANodeID);
  if (l == LinkIgnore) {
    ANodeSmoothType = nstIgnore;
    AIndex = 0;
  } else if (l == LinkElement) {
    ANodeSmoothType = nstElement;
    AIndex = 0;
  } else if ((l & MultiBit) != 0) {
    const auto first = static_cast<std::int32_t>(l - MultiBit);
    const std::int32_t count = FMultiMaterialCount[static_cast<std::size_t>(ANodeID)];
    // Only elements without weight meet here: there is no mean to take.
    ANodeSmoothType = count > 0 ? nstMultiMaterial : nstIgnore;
    AIndex = count > 0 ? EntryOfMaterial(first, count, AMaterialID) : 0;
  } else {
    ANodeSmoothType = nstOneMaterial;
    // The asked material is not compared here; the node's single weight is given for any
    // AMaterialID.
    AIndex = static_cast<std::int32_t>(l);
  }
}

}  // namespace qvx
