// The structure builder's kinds read straight from the mesh file: those of
// plane models (one element per entry of an element-to-chain array, N
// consecutive node numbers per element) and the drains and wells of 3D models
// (run-length chains).
#include <cmath>

#include "model/Nodes.h"
#include "model/datamodel/StructureAddedMass.h"
#include "model/datamodel/StructureAnchor.h"
#include "model/datamodel/StructureBuilder.h"
#include "model/datamodel/StructureBuilderArrays.h"
#include "model/datamodel/StructureCable2D.h"
#include "model/datamodel/StructureDiscontinuity.h"
#include "model/datamodel/StructureDrain.h"
#include "model/datamodel/StructureEmbeddedBeam.h"
#include "model/datamodel/StructureGeoTextile2D.h"
#include "model/datamodel/StructureInterface2D.h"
#include "model/datamodel/StructureLoads.h"
#include "model/datamodel/StructurePlate2D.h"
#include "model/datamodel/StructurePrescribedDisplacement.h"
#include "model/datamodel/StructureWell.h"

namespace qvx {

namespace structure_builder_mesh {

using namespace structure_builder_arrays;

// The N nodes of element AElement from AElement × N.
void SetElementNodes(const TNodeList& ANodes, TStructure& AStructure, std::span<const std::int32_t> ANodeNumbers,
                     std::int32_t AN, std::int64_t AElement) {
  // AElement is 64-bit, so AN * AElement is formed in 64 bits before At checks the index. With AN
  // = 3, element 2 takes entries 6, 7 and 8; a node array that ends sooner raises ERangeError.
  for (std::int32_t j = 0; j < AN; ++j) AStructure.Nodes().SetItem(j, ANodes.Get(At(ANodeNumbers, AN * AElement + j)));
}

// Node entries (node, then other-side node, or the other way round) from the pairs at 2 (N × AElement + j).
void SetNodePairs(const TNodeList& ANodes, TStructure& AStructure, std::span<const std::int32_t> APairs,
                  std::int32_t AN, std::int64_t AElement, bool AOtherSideFirst) {
  for (std::int32_t j = 0; j < AN; ++j) {
    // An element takes 2 * AN entries, two for a node position. With AN = 3, position 2 of element
    // 1 gives pair = 2 * (3 + 2) = 10, so entries 10 and 11 are read.
    const std::int64_t pair = 2 * (AN * AElement + j);
    const TNode first = ANodes.Get(At(APairs, pair));
    const TNode second = ANodes.Get(At(APairs, pair + 1));
    // The flag says which entry of the pair is the other-side node. Interfaces and discontinuities
    // pass true, cables and embedded beams pass false; swapping it would exchange the two sides of
    // the element without raising an error.
    AStructure.SetNodesW(j, AOtherSideFirst ? first : second);
    AStructure.Nodes().SetItem(j, AOtherSideFirst ? second : first);
  }
}

// One node entry per node, with the vector (d[2b], d[2b + 1], 0), b = N × AElement + j.
template <class SetVector>
void CreateNodeForces(TStructure& AStructure, std::span<const std::int32_t> ANodeNumbers,
                      std::span<const double> AValues, std::int32_t AN, std::int64_t AElement, SetVector ASetVector) {
  for (std::int32_t j = 0; j < AN; ++j) {
    // The index b is the one SetElementNodes uses for the same element and j, so force entry j
    // belongs to node j. The values come two to a node: with AN = 3, element 1 and j = 0 give b =
    // 3 and values 6 and 7. The third component is 0 because the model is plane.
    const std::int64_t b = AN * AElement + j;
    // The entry is given the address of its structure. The structure lives on the heap behind a
    // unique_ptr, so the address still holds after that pointer has been moved into the list.
    auto forces = std::make_unique<TStructureForces>(At(ANodeNumbers, b), &AStructure);
    ASetVector(*forces, TQvxPointRec{At(AValues, 2 * b), At(AValues, 2 * b + 1), 0});
    AStructure.Forces().Add(std::move(forces));
  }
}

// The kinds with one element per entry of an element-to-chain array: element i
// made by AMake(ID i + 1) with its N nodes from N × i and the chain of entry i,
// its local system from the geometry, then AFinish(element, i); appended.
template <class Make, class Finish>
void BuildPerChainEntry(TStructureList& AList, const TNodeList& ANodes, std::int32_t AN,
                        std::span<const std::int32_t> AChain, std::span<const std::int32_t> ANodeNumbers, Make AMake,
                        Finish AFinish) {
  // The node count is checked before the first element is made, so a bad count raises ERangeError
  // with the list untouched. With an empty chain array the count is not looked at, so a model
  // without such elements may pass 0.
  if (!AChain.empty()) CheckedNodeCount(AN);
  for (std::size_t i = 0; i < AChain.size(); ++i) {
    auto element = AMake(static_cast<std::int32_t>(i + 1));
    element->SetLocalNumber(static_cast<std::int32_t>(i + 1));
    // If the node numbers run out here, ERangeError leaves the function: the element in hand is
    // freed by its unique_ptr, while those of earlier rounds are already in the list and stay
    // there.
    SetElementNodes(ANodes, *element, ANodeNumbers, AN, static_cast<std::int64_t>(i));
    element->SetChainNo(AChain[i]);
    // The local system is worked out from the geometry, so the nodes must be set before this call.
    // AFinish follows it and may therefore rely on nodes, chain number and local axes.
    element->InitializeLocalCoords();
    AFinish(*element, static_cast<std::int64_t>(i));
    // Ownership passes to the list here, and the local pointer is empty afterwards; whatever still
    // needs the element has to run above this line.
    AList.Add(std::move(element));
  }
}

// Walks the whole list and compares types. BuildNewDrains and BuildNewWells use the count to carry
// on the numbering of the structures already there.
std::int32_t CountOfType(const TStructureList& AList, TStructureType AType) {
  std::int32_t count = 0;
  for (std::int32_t i = 0; i < AList.Count(); ++i)
    if (AList.Items(i)->StructureType() == AType) ++count;
  return count;
}

}  // namespace structure_builder_mesh

using namespace structure_builder_arrays;
using structure_builder_mesh::SetElementNodes;
using structure_builder_mesh::SetNodePairs;

// Adds one plate per chain entry through BuildPerChainEntry, with CalculateMP as the finishing
// step, run once nodes and local axes are set. The result tells whether there was input: false
// means an empty chain array, while bad input raises ERangeError instead.
bool TStructureBuilder::Build2DPlate(std::int32_t ANodeCount, std::span<const std::int32_t> APlateChain,
                                     std::span<const std::int32_t> APlateNodes) {
  structure_builder_mesh::BuildPerChainEntry(
      FStructureList, FNodes, ANodeCount, APlateChain, APlateNodes,
      [ANodeCount](std::int32_t AID) { return std::make_unique<TStructurePlate2D>(AID, ANodeCount); },
      [](TStructurePlate2D& APlate, std::int64_t) { APlate.CalculateMP(); });
  return !APlateChain.empty();
}

bool TStructureBuilder::Build2DGeoTextile(std::int32_t ANodeCount, std::span<const std::int32_t> AGeoTextileChain,
                                          std::span<const std::int32_t> AGeoTextileNodes) {
  structure_builder_mesh::BuildPerChainEntry(
      FStructureList, FNodes, ANodeCount, AGeoTextileChain, AGeoTextileNodes,
      [ANodeCount](std::int32_t AID) { return std::make_unique<TStructureGeoTextile2D>(AID, ANodeCount); },
      [](TStructureGeoTextile2D& ATextile, std::int64_t) { ATextile.CalculateMP(); });
  return !AGeoTextileChain.empty();
}

// Drains need no finishing step, so the last callback is empty. IDs start at 1 whatever the list
// holds; BuildNewDrains is the method that numbers on from existing drains.
bool TStructureBuilder::BuildDrains(std::int32_t ANodeCount, std::span<const std::int32_t> ADrainChain,
                                    std::span<const std::int32_t> ADrainNodes) {
  structure_builder_mesh::BuildPerChainEntry(
      FStructureList, FNodes, ANodeCount, ADrainChain, ADrainNodes,
      [ANodeCount](std::int32_t AID) { return std::make_unique<TStructureDrain>(AID, ANodeCount); },
      [](TStructureDrain&, std::int64_t) {});
  return !ADrainChain.empty();
}

bool TStructureBuilder::Build2DPrescibedDispl(std::int32_t ANodeCount, std::span<const std::int32_t> APredChain,
                                              std::span<const std::int32_t> APredNodes,
                                              std::span<const double> APredDir) {
  structure_builder_mesh::BuildPerChainEntry(
      FStructureList, FNodes, ANodeCount, APredChain, APredNodes,
      [ANodeCount](std::int32_t AID) { return std::make_unique<TStructurePrescribedDisplacement>(AID, ANodeCount); },
      [&](TStructurePrescribedDisplacement& ADisplacement, std::int64_t AElement) {
        // This callback captures by reference, which is sound because BuildPerChainEntry calls it
        // before returning, while the spans and the node count are still in scope.
        structure_builder_mesh::CreateNodeForces(
            ADisplacement, APredNodes, APredDir, ANodeCount, AElement,
            [](TStructureForces& AForces, const TQvxPointRec& AValue) {
              AForces.SetResultVector(TStructureForcesResultTypeVector::rtvPrescribedDisplacement, AValue);
              // The condition is derived from the same vector that was just stored as the
              // displacement, so a node's two results cannot drift apart. A change to how the
              // displacement is read reaches both.
              AForces.SetResultVector(TStructureForcesResultTypeVector::rtvPrescribedDisplacementCondition,
                                      TStructurePrescribedDisplacement::ConvertDisplacementToCondition(AValue));
            });
      });
  return !APredChain.empty();
}

bool TStructureBuilder::BuildLineLoads2D(std::int32_t ANodeCount, std::span<const std::int32_t> ALoadChain,
                                         std::span<const std::int32_t> ALoadNodes, std::span<const double> ALoadDir) {
  structure_builder_mesh::BuildPerChainEntry(
      FStructureList, FNodes, ANodeCount, ALoadChain, ALoadNodes,
      [ANodeCount](std::int32_t AID) { return std::make_unique<TStructureLineLoad>(AID, ANodeCount); },
      [&](TStructureLineLoad& ALoad, std::int64_t AElement) {
        // The load vectors are read with the same node numbers and node count as the element's
        // nodes. ALoadDir therefore needs two values for each node entry used: 4 loads of 3 nodes
        // take 12 node numbers and 24 values.
        structure_builder_mesh::CreateNodeForces(ALoad, ALoadNodes, ALoadDir, ANodeCount, AElement,
                                                 [](TStructureForces& AForces, const TQvxPointRec& AValue) {
                                                   AForces.SetResultVector(TStructureForcesResultTypeVector::rtvLoad,
                                                                           AValue);
                                                 });
      });
  return !ALoadNodes.empty();
}

bool TStructureBuilder::BuildPointLoads2D(std::span<const std::int32_t> ALoadNodes, std::span<const double> ALoadDir) {
  // With FNDMEnabled set no point load is made and the list stays as it is, yet the result still
  // tells whether the input named loaded nodes.
  if (FNDMEnabled) return !ALoadNodes.empty();
  for (std::size_t i = 0; i < ALoadNodes.size(); ++i) {
    auto load = std::make_unique<TStructurePointLoad>(static_cast<std::int32_t>(i + 1));
    // A point load forms a chain of its own, so its chain number equals its ID: the load at index
    // 0 has both set to 1.
    load->SetChainNo(static_cast<std::int32_t>(i + 1));
    load->Nodes().SetItem(0, node(ALoadNodes[i]));
    auto forces = std::make_unique<TStructureForces>(ALoadNodes[i], load.get());
    // Two components are stored per load. Load 2 reads ALoadDir[4] and ALoadDir[5]; At raises
    // ERangeError if the direction array is shorter than the node array requires.
    const auto at = 2 * static_cast<std::int64_t>(i);
    forces->SetResultVector(TStructureForcesResultTypeVector::rtvLoad, {At(ALoadDir, at), At(ALoadDir, at + 1), 0});
    load->Forces().Add(std::move(forces));
    load->InitializeLocalCoords();
    FStructureList.Add(std::move(load));
  }
  return !ALoadNodes.empty();
}

bool TStructureBuilder::Build2DInterface(std::span<const std::int32_t> AInterfaceNodes,
                                         std::span<const std::int32_t> AChainArray,
                                         std::span<const double> AInterfaceThickness,
                                         std::span<const double> AInterfaceSPCoord) {
  const auto n = static_cast<std::int64_t>(AChainArray.size());
  // This return also guards the division below, where n is part of the divisor.
  if (n == 0) return false;
  // The node count per side is not passed in but derived: 60 node entries for 10 elements give 60
  // / 20 = 3. The division drops a remainder, and a node array too short for one pair per element
  // gives 0, which CheckedNodeCount turns into ERangeError.
  const std::int32_t nodeCount = CheckedNodeCount(static_cast<std::int64_t>(AInterfaceNodes.size()) / (2 * n));
  for (std::int64_t i = 0; i < n; ++i) {
    auto interface = std::make_unique<TStructureInterface2D>(static_cast<std::int32_t>(i + 1), nodeCount);
    interface->SetLocalNumber(static_cast<std::int32_t>(i + 1));
    SetNodePairs(FNodes, *interface, AInterfaceNodes, nodeCount, i, true);
    interface->SetChainNo(AChainArray[static_cast<std::size_t>(i)]);
    // The builder's own thickness list takes precedence as far as it reaches, and the argument
    // covers the rest. With 3 entries in FInterfaceElemVThicknes, elements 0 to 2 use them and
    // element 3 reads AInterfaceThickness[3], which must then exist.
    interface->SetInterfVThickness(static_cast<std::int64_t>(FInterfaceElemVThicknes.size()) > i
                                       ? FInterfaceElemVThicknes[static_cast<std::size_t>(i)]
                                       : At(AInterfaceThickness, i));
    interface->CalculateLength();
    if (!AInterfaceSPCoord.empty()) {
      // The stress points have to exist before coordinates can be put on them. There is one per
      // node pair, with two coordinates: for nodeCount = 3, point 2 of element 1 reads values 10
      // and 11.
      interface->CreateStressPoints();
      for (std::int32_t c = 0; c < nodeCount; ++c) {
        const std::int64_t at = 2 * (nodeCount * i + c);
        interface->GetStressPoints(c)->SetCoord({At(AInterfaceSPCoord, at), At(AInterfaceSPCoord, at + 1), 0});
      }
    }
    // Cluster IDs are optional: an element beyond the end of FInterfaceClusters is left without a
    // call to SetClusterID.
    if (static_cast<std::int64_t>(FInterfaceClusters.size()) > i)
      interface->SetClusterID(FInterfaceClusters[static_cast<std::size_t>(i)]);
    interface->InitializeLocalCoords();
    interface->CalculateMP();
    FStructureList.Add(std::move(interface));
  }
  return true;
}

bool TStructureBuilder::BuildCables2D(std::int32_t ANrSideNodes, std::span<const std::int32_t> AChainIds,
                                      std::span<const std::int32_t> ANodes) {
  // ANrSideNodes counts the nodes of one side, so a cable uses twice as many entries of ANodes.
  // The limit of 15 applies to one side, and the check is skipped when there are no cables.
  if (!AChainIds.empty()) CheckedNodeCount(ANrSideNodes);
  for (std::size_t i = 0; i < AChainIds.size(); ++i) {
    auto cable = std::make_unique<TStructureCable2D>(static_cast<std::int32_t>(i + 1), ANrSideNodes);
    cable->SetLocalNumber(static_cast<std::int32_t>(i + 1));
    // Cable pairs hold the node first and its other-side node second, hence false, the reverse of
    // the order used for interfaces.
    SetNodePairs(FNodes, *cable, ANodes, ANrSideNodes, static_cast<std::int64_t>(i), false);
    cable->SetChainNo(AChainIds[i]);
    cable->InitializeLocalCoords();
    FStructureList.Add(std::move(cable));
  }
  return !AChainIds.empty();
}

bool TStructureBuilder::BuildEmbeddedBeams(std::int32_t ANrSideNodes, std::span<const std::int32_t> AChainIds,
                                           std::span<const std::int32_t> ANodes) {
  if (!AChainIds.empty()) CheckedNodeCount(ANrSideNodes);
  // Beams follow the same steps as cables: nodes and other-side nodes first, then the chain
  // number, then the local axes, and last the handover to the list.
  for (std::size_t i = 0; i < AChainIds.size(); ++i) {
    auto beam = std::make_unique<TStructureEmbeddedBeam>(static_cast<std::int32_t>(i + 1), ANrSideNodes);
    beam->SetLocalNumber(static_cast<std::int32_t>(i + 1));
    SetNodePairs(FNodes, *beam, ANodes, ANrSideNodes, static_cast<std::int64_t>(i), false);
    beam->SetChainNo(AChainIds[i]);
    beam->InitializeLocalCoords();
    FStructureList.Add(std::move(beam));
  }
  return !AChainIds.empty();
}

bool TStructureBuilder::Build2DNodeToNodeAnchors(std::span<const std::int32_t> ANodeToNodes) {
  // An anchor takes two node numbers, so 7 numbers make 3 anchors and the last number is ignored.
  // An empty array adds nothing and still gives true.
  for (std::size_t i = 0; i < ANodeToNodes.size() / 2; ++i) {
    auto anchor = std::make_unique<TStructureAnchor>(static_cast<std::int32_t>(i + 1));
    anchor->SetChainNo(static_cast<std::int32_t>(i + 1));
    anchor->Nodes().SetItem(0, node(ANodeToNodes[2 * i]));
    anchor->Nodes().SetItem(1, node(ANodeToNodes[2 * i + 1]));
    anchor->InitializeLocalCoords();
    FStructureList.Add(std::move(anchor));
  }
  return true;
}

bool TStructureBuilder::Build2DFixedAnchors(std::span<const std::int32_t> AFixedNodes) {
  // FFixedAnchorData must hold exactly an angle and a length per anchor. Any other size gives
  // false before the list is changed, and the equality makes the unchecked indexing below stay in
  // range. Two empty arrays match and give true.
  if (FFixedAnchorData.size() != 2 * AFixedNodes.size()) return false;
  for (std::size_t i = 0; i < AFixedNodes.size(); ++i) {
    auto anchor = std::make_unique<TStructureFixedAnchor>(static_cast<std::int32_t>(i + 1));
    anchor->SetChainNo(static_cast<std::int32_t>(i + 1));
    anchor->SetAngle(FFixedAnchorData[2 * i]);
    anchor->SetLength(FFixedAnchorData[2 * i + 1]);
    SetPointStructureNode(*anchor, node(AFixedNodes[i]));
    FStructureList.Add(std::move(anchor));
  }
  return true;
}

bool TStructureBuilder::Build2DAddedMasses(std::int32_t ANodesPerElementCount, std::span<const std::int32_t> ANodes,
                                           std::span<const std::int32_t> AElementToChainArray) {
  if (AElementToChainArray.empty()) return false;
  // The added masses already in the list are replaced, not added to. The removal comes after the
  // test for empty input, so a call without elements leaves the earlier ones in place.
  FStructureList.RemoveFromList(TStructureType::fsAddedMass);
  structure_builder_mesh::BuildPerChainEntry(
      FStructureList, FNodes, ANodesPerElementCount, AElementToChainArray, ANodes,
      [ANodesPerElementCount](std::int32_t AID) {
        return std::make_unique<TStructureAddedMass2D>(AID, ANodesPerElementCount);
      },
      [](TStructureAddedMass2D&, std::int64_t) {});
  return true;
}

bool TStructureBuilder::BuildWells(std::int32_t ANodeCount, std::span<const std::int32_t> AWells) {
  // A count of 0 or less means no wells and gives false, which also keeps zero out of the division
  // below; a count above 15 raises ERangeError.
  if (ANodeCount <= 0) return false;
  CheckedNodeCount(ANodeCount);
  // Whole wells are counted and leftover numbers dropped: 7 numbers with 3 nodes per well make 2
  // wells.
  const std::size_t count = AWells.size() / static_cast<std::size_t>(ANodeCount);
  for (std::size_t i = 0; i < count; ++i) {
    auto well = std::make_unique<TStructureWell>(static_cast<std::int32_t>(i + 1), ANodeCount);
    SetElementNodes(FNodes, *well, AWells, ANodeCount, static_cast<std::int64_t>(i));
    well->InitializeLocalCoords();
    FStructureList.Add(std::move(well));
  }
  return count > 0;
}

bool TStructureBuilder::BuildNewDrains(std::int32_t ANodeCount, std::int32_t AChainNr,
                                       std::span<const std::int32_t> ADrainNodes, double AHead) {
  if (ANodeCount <= 0) return false;
  CheckedNodeCount(ANodeCount);
  // The count is taken before the loop adds drains, so the new IDs follow on. With 4 drains in the
  // list the new ones get 5, 6 and so on, while their local numbers start again at 1.
  const std::int32_t existing = structure_builder_mesh::CountOfType(FStructureList, TStructureType::fsDrain);
  const std::size_t count = ADrainNodes.size() / static_cast<std::size_t>(ANodeCount);
  for (std::size_t j = 0; j < count; ++j) {
    auto drain = std::make_unique<TStructureDrain>(existing + static_cast<std::int32_t>(j + 1), ANodeCount);
    drain->SetLocalNumber(static_cast<std::int32_t>(j + 1));
    SetElementNodes(FNodes, *drain, ADrainNodes, ANodeCount, static_cast<std::int64_t>(j));
    // The new drains form one chain: they share the given chain number and head.
    drain->SetChainNo(AChainNr);
    drain->SetHead(AHead);
    drain->InitializeLocalCoords();
    FStructureList.Add(std::move(drain));
  }
  return count > 0;
}

bool TStructureBuilder::BuildNewWells(std::int32_t ANodeCount, std::int32_t AChainNr,
                                      std::span<const std::int32_t> AWellNodes, double AQWell, double AHead) {
  if (ANodeCount <= 0) return false;
  CheckedNodeCount(ANodeCount);
  // As for new drains, numbering goes on from the wells already in the list; drains are not
  // counted, because IDs run separately by structure type.
  const std::int32_t existing = structure_builder_mesh::CountOfType(FStructureList, TStructureType::fsWell);
  const std::size_t count = AWellNodes.size() / static_cast<std::size_t>(ANodeCount);
  for (std::size_t j = 0; j < count; ++j) {
    auto well = std::make_unique<TStructureWell>(existing + static_cast<std::int32_t>(j + 1), ANodeCount);
    well->SetLocalNumber(static_cast<std::int32_t>(j + 1));
    SetElementNodes(FNodes, *well, AWellNodes, ANodeCount, static_cast<std::int64_t>(j));
    well->SetChainNo(AChainNr);
    well->SetQWell(AQWell);
    well->SetHead(AHead);
    well->InitializeLocalCoords();
    FStructureList.Add(std::move(well));
  }
  return count > 0;
}

void TStructureBuilder::BuildDiscontinuities2D(std::span<const std::int32_t> ANodeIndices,
                                               std::span<const std::int32_t> AElementToChainArray,
                                               std::span<const std::int32_t> ADirections) {
  const auto n = static_cast<std::int64_t>(AElementToChainArray.size());
  if (n == 0) return;
  // The same derivation as for interfaces: the node array holds two numbers per node position, so
  // its size over 2 * n gives the nodes of one side.
  const std::int32_t nodeCount = CheckedNodeCount(static_cast<std::int64_t>(ANodeIndices.size()) / (2 * n));
  for (std::int64_t i = 0; i < n; ++i) {
    // The flag handed to the constructor is true for direction -1 and false for other values.
    // ADirections needs an entry per element, or At raises ERangeError.
    auto discontinuity = std::make_unique<TStructureDiscontinuity2D>(static_cast<std::int32_t>(i + 1), nodeCount,
                                                                     At(ADirections, i) == -1);
    discontinuity->SetLocalNumber(static_cast<std::int32_t>(i + 1));
    discontinuity->SetChainNo(AElementToChainArray[static_cast<std::size_t>(i)]);
    SetNodePairs(FNodes, *discontinuity, ANodeIndices, nodeCount, i, true);
    discontinuity->InitializeLocalCoords();
    discontinuity->CreateStressPoints();
    discontinuity->CalculateLength();
    FStructureList.Add(std::move(discontinuity));
  }
}

// --- 3D drains and wells in run-length chains ------------------------------------------------

bool TStructureBuilder::build3DRunLength(std::span<const std::int32_t> AChains, std::int32_t AK, TStructureType AType) {
  // The result says whether there was input, not whether elements were made: a node count of 0 or
  // less, or a walk that stops early, still gives true.
  if (AChains.empty()) return false;
  if (AK <= 0) return true;
  CheckedNodeCount(AK);
  const auto size = static_cast<std::int64_t>(AChains.size());
  std::int32_t id = 0;
  std::int32_t chain = 0;
  // The walk stops before the last entry, since a header there would have no nodes behind it. The
  // chain counter goes up for a chain with n = 0 too, so empty chains use up a number.
  for (std::int64_t h = 0; h < size - 1; ++chain) {
    // A chain is a header of minus n, then n * AK node numbers. With AK = 3 and 11 entries, header
    // -2 at 0 covers nodes 1 to 6, and header -1 at 7 covers nodes 8 to 10, after which h becomes
    // 11 and the walk ends.
    const std::int64_t n = HeaderCount(AChains[static_cast<std::size_t>(h)]);
    // A chain whose nodes would run past the end (or a positive header) ends the walk.
    if (n < 0 || h + n * AK >= size) break;
    for (std::int64_t j = 0; j < n; ++j) {
      std::unique_ptr<TStructure> element;
      if (AType == TStructureType::fsSurfaceDrain) element = std::make_unique<TStructureSurfaceDrain>(++id);
      else if (AType == TStructureType::fsWell) element = std::make_unique<TStructureWell>(++id, AK);
      else element = std::make_unique<TStructureDrain>(++id, AK);
      // The ID runs on through the whole array, while the local number starts again at 1 in each
      // chain.
      element->SetLocalNumber(static_cast<std::int32_t>(j + 1));
      element->SetChainNo(chain + 1);
      // No bounds check is needed here: the largest index used is h + n * AK, which the test at
      // the top of the chain keeps below size.
      for (std::int32_t k = 0; k < AK; ++k)
        element->Nodes().SetItem(k, node(AChains[static_cast<std::size_t>(h + 1 + AK * j + k)]));
      if (auto* surface = dynamic_cast<TStructureSurfaceDrain*>(element.get())) {
        surface->CalculateArea();
        surface->CalculateMP();
      }
      element->InitializeLocalCoords();
      FStructureList.Add(std::move(element));
    }
    h += 1 + n * AK;
  }
  return true;
}

bool TStructureBuilder::Build3DLineDrains(std::span<const std::int32_t> ADrains3D, std::int32_t ANrSideNodes) {
  return build3DRunLength(ADrains3D, ANrSideNodes, TStructureType::fsDrain);
}

bool TStructureBuilder::Build3DWells(std::span<const std::int32_t> AWells3D, std::int32_t ANrSideNodes) {
  return build3DRunLength(AWells3D, ANrSideNodes, TStructureType::fsWell);
}

bool TStructureBuilder::Build3DSurfaceDrains(std::span<const std::int32_t> ADrains3D) {
  // A surface drain has a fixed 6 nodes, so the count is given here instead of by the caller, and
  // the array must advance by 6 numbers per element.
  return build3DRunLength(ADrains3D, 6, TStructureType::fsSurfaceDrain);
}

}  // namespace qvx
