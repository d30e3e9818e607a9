// The structure builder's kinds of a calculation step: loads, water loads,
// rigid bodies and connections exist only in the step whose files define them,
// so each operation removes the structures of its type and builds them anew.
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <utility>

#include "core/MessageBoxes.h"
#include "core/Translate.h"
#include "runtime/Format.h"
#include "model/Nodes.h"
#include "model/datamodel/RigidBodyInfo.h"
#include "model/datamodel/StructureBuilder.h"
#include "model/datamodel/StructureBuilderArrays.h"
#include "model/datamodel/StructureConnection.h"
#include "model/datamodel/StructureLoads.h"
#include "model/datamodel/StructureWDistLoad8.h"

namespace qvx {

namespace structure_builder_step {

using namespace structure_builder_arrays;

// The elements of one group of a face-load chain: AFirst is the position of
// the group's first node number.
struct TFaceGroup {
  // An index into the chains array, one past the group's header. Count below is a number of
  // elements, so the group covers 6 * Count or 8 * Count entries.
  std::int64_t First = 0;
  std::int64_t Count = 0;
};

// The 6-node group, then the 8-node group of the chain whose first header is
// at APos; APos moves past the chain. A positive header counts as no elements.
std::pair<TFaceGroup, TFaceGroup> ReadFaceChain(std::span<const std::int32_t> AChains, std::int64_t& APos) {
  // Both headers must be present, even for an empty group, or At raises ERangeError. For -1, six
  // nodes, -2, sixteen nodes, the first group gets First = 1 and Count = 1, the second header is
  // read at 7, that group gets First = 8 and Count = 2, and APos ends at 24.
  TFaceGroup six{APos + 1, std::max<std::int64_t>(HeaderCount(At(AChains, APos)), 0)};
  APos = six.First + 6 * six.Count;
  TFaceGroup eight{APos + 1, std::max<std::int64_t>(HeaderCount(At(AChains, APos)), 0)};
  APos = eight.First + 8 * eight.Count;
  return {six, eight};
}

// Stiffness and limits as the freedom code lets them act: code 0 fixes the
// direction (all 0), codes 1 and 2 leave it free (stiffness 0, unbounded).
double FilteredStiffness(TConnectionFreedom AFreedom, double AValue) { return AFreedom <= 1 ? 0.0 : AValue; }
// The caller passes minus infinity as AUnbounded for a minimum and plus infinity for a maximum. A
// file limit of 50 thus becomes 0 for code 0, infinite for codes 1 and 2, and stays 50 for code 3.
double FilteredLimit(TConnectionFreedom AFreedom, double AValue, double AUnbounded) {
  if (AFreedom == 0) return 0.0;
  if (AFreedom <= 2) return AUnbounded;
  return AValue;
}

// The first structure of the type in list order that uses the node.
TStructure* FirstUsing(const TStructureList& AList, TStructureType AType, const TNode& ANode) {
  // A null node has no ID to look for, so it answers with no structure; the caller then leaves
  // that part of the connection unset.
  if (!ANode) return nullptr;
  for (std::int32_t i = 0; i < AList.Count(); ++i) {
    TStructure* s = AList.Items(i);
    if (s->StructureType() == AType && s->UseNode(ANode.ID(), false)) return s;
  }
  return nullptr;
}

// Plates with the connection nodes recorded for them, in the order they were met.
class TPlateNodes {
public:
  // The plate pointers are borrowed from the structure list and must not outlive the plates.
  // Plates are searched one by one so that the entries keep the order in which they were met,
  // which Find relies on.
  void Record(TStructure* APlate, const TNode& ANode) {
    for (auto& [plate, nodes] : FEntries)
      if (plate == APlate) {
        nodes.push_back(ANode);
        return;
      }
    FEntries.push_back({APlate, {ANode}});
  }
  // The first plate with more than one recorded node that uses the node.
  TStructure* Find(const TNode& ANode) const {
    // One shared node is not enough to pick a plate. If plate A was recorded with node 5 alone and
    // plate B with nodes 5 and 6, Find for node 5 skips A and answers B. It must therefore run
    // after the recording is finished.
    if (!ANode) return nullptr;
    for (const auto& [plate, nodes] : FEntries)
      if (nodes.size() > 1 && plate->UseNode(ANode.ID(), false)) return plate;
    return nullptr;
  }

private:
  std::vector<std::pair<TStructure*, std::vector<TNode>>> FEntries;
};

// Records every plate that uses the node; answers the chain number of the last one (none: empty).
std::optional<std::int32_t> RecordPlates(const TStructureList& AList, const TNode& ANode, TPlateNodes& APlates) {
  // An empty optional means that no plate uses the node, which a plain number could not express.
  // When several plates use it, all are recorded and the later chain number overwrites the earlier
  // one.
  std::optional<std::int32_t> chain;
  if (!ANode) return chain;
  for (std::int32_t i = 0; i < AList.Count(); ++i) {
    TStructure* s = AList.Items(i);
    if (s->StructureType() != TStructureType::fsPlate || !s->UseNode(ANode.ID(), false)) continue;
    APlates.Record(s, ANode);
    chain = s->ChainNo();
  }
  return chain;
}

// The local system follows the reference part: without one the connection keeps the global axes.
void InitializeConnectionAxes(TStructureConnection& AConnection) {
  if (AConnection.ReferencePart() != nullptr) AConnection.InitializeLocalCoords();
}

}  // namespace structure_builder_step

using namespace structure_builder_arrays;

// --- loads -------------------------------------------------------------------------------------

void TStructureBuilder::buildFaceLoads(std::span<const std::int32_t> AChains, bool AWaterLoads) {
  using structure_builder_step::TFaceGroup;
  // Water loads: chains from 0, IDs the running total of 6-node elements, and
  // a counter per set of nodes so that loads on the same nodes stay apart.
  std::map<std::array<std::int32_t, 8>, std::int32_t> counters;
  std::int32_t id = 0;
  // The counter is raised before a chain is used, so water loads begin with chain 0 and other face
  // loads with chain 1.
  std::int32_t chain = AWaterLoads ? -1 : 0;
  for (std::int64_t pos = 0; pos < static_cast<std::int64_t>(AChains.size());) {
    // A positive value cannot start a chain and is stepped over one entry at a time. A value of 0
    // does start one: its 6-node group is empty and the 8-node header follows.
    if (AChains[static_cast<std::size_t>(pos)] > 0) {
      ++pos;
      continue;
    }
    ++chain;
    const auto [six, eight] = structure_builder_step::ReadFaceChain(AChains, pos);
    // The count is added before the elements are made, so the water loads of a chain share one ID.
    // Chains with 2 and then 3 six-node elements give IDs 2 and 5, and their 8-node loads get the
    // same IDs.
    if (AWaterLoads) id += static_cast<std::int32_t>(six.Count);
    for (const auto& [group, nodeCount] : {std::pair{six, 6}, std::pair{eight, 8}}) {
      for (std::int64_t j = 0; j < group.Count; ++j) {
        std::array<std::int32_t, 8> key;
        // Six-node elements leave the last two places at -1, so the whole array can serve as a map
        // key. The same array later supplies the node numbers for the load.
        key.fill(-1);
        for (std::int32_t k = 0; k < nodeCount; ++k) key[k] = At(AChains, group.First + nodeCount * j + k);
        std::unique_ptr<TStructure> load;
        if (AWaterLoads) {
          // The first load on a set of nodes gets counter 0, the next one on the same set 1. The
          // key keeps the node order, so the same nodes listed differently count as another set.
          auto [it, added] = counters.try_emplace(key, 0);
          if (!added) ++it->second;
          if (nodeCount == 6) load = std::make_unique<TStructureWDistLoad6>(id, it->second);
          else load = std::make_unique<TStructureWDistLoad8>(id, it->second);
        } else if (nodeCount == 6) {
          load = std::make_unique<TStructureDistLoad6>(++id);
        } else {
          load = std::make_unique<TStructureDistLoad8>(++id);
        }
        // The local number starts again at 1 for the 8-node group, so within a chain it identifies
        // a load only together with the element type.
        load->SetLocalNumber(static_cast<std::int32_t>(j + 1));
        load->SetChainNo(chain);
        for (std::int32_t k = 0; k < nodeCount; ++k) load->Nodes().SetItem(k, node(key[k]));
        load->InitializeLocalCoords();
        FStructureList.Add(std::move(load));
      }
    }
  }
}

bool TStructureBuilder::BuildDistLoads() {
  // Removing first makes the call repeatable: the loads of the step before do not stay beside the
  // new ones, and an empty FDistLoads simply clears them.
  FStructureList.RemoveFromList(TStructureType::fsDistLoad);
  buildFaceLoads(FDistLoads, false);
  return !FDistLoads.empty();
}

bool TStructureBuilder::BuildWDistLoads() {
  FStructureList.RemoveFromList(TStructureType::fsWDistLoad);
  // The second argument selects the water numbering: shared IDs, chains from 0 and a counter for
  // loads on the same nodes.
  buildFaceLoads(FWDistLoads, true);
  return !FWDistLoads.empty();
}

bool TStructureBuilder::BuildLineLoads() {
  FStructureList.RemoveFromList(TStructureType::fsLineLoad);
  const std::span<const std::int32_t> chains = FLineLoads;
  std::int32_t total = 0;
  std::int32_t chain = 0;
  for (std::int64_t pos = 0; pos < static_cast<std::int64_t>(chains.size());) {
    const std::int64_t n = HeaderCount(chains[static_cast<std::size_t>(pos)]);
    ++pos;
    // A positive entry is no header; pos has already moved past it, so the loop goes on with the
    // next entry. A header of 0 counts as a chain without loads and uses up a chain number.
    if (n < 0) continue;
    ++chain;
    // The total includes the current chain before its loads are made, so they share one ID: chains
    // of 2 and 3 loads give 2, 2, 5, 5, 5. Chain and local number tell them apart.
    total += static_cast<std::int32_t>(n);
    for (std::int64_t j = 0; j < n; ++j) {
      auto load = std::make_unique<TStructureLineLoad>(total, 3);
      load->SetLocalNumber(static_cast<std::int32_t>(j + 1));
      load->SetChainNo(chain);
      for (std::int32_t k = 0; k < 3; ++k) load->Nodes().SetItem(k, node(At(chains, pos + 3 * j + k)));
      load->InitializeLocalCoords();
      FStructureList.Add(std::move(load));
    }
    // A line load has 3 nodes, so this lands on the next header. With a header of -2 at 0, pos is
    // 1 after the header and 7 here.
    pos += 3 * n;
  }
  return !chains.empty();
}

bool TStructureBuilder::BuildPointLoads() {
  // With FNDMEnabled set the method returns before the removal, so point loads already in the list
  // are left alone.
  if (FNDMEnabled) return !FPointLoads.empty();
  FStructureList.RemoveFromList(TStructureType::fsPointLoad);
  for (std::size_t i = 0; i < FPointLoads.size(); ++i) {
    auto load = std::make_unique<TStructurePointLoad>(static_cast<std::int32_t>(i + 1));
    load->SetChainNo(static_cast<std::int32_t>(i + 1));
    TNode loaded = node(FPointLoads[i]);
    // A node the mesh does not know: the load sits on the model's first node.
    if (!loaded) loaded = FNodes.Items(0);
    load->Nodes().SetItem(0, loaded);
    load->InitializeLocalCoords();
    FStructureList.Add(std::move(load));
  }
  return !FPointLoads.empty();
}

bool TStructureBuilder::BuildWaterLoads2D(std::int32_t ANodeCount, std::span<const std::int32_t> ALoadChain,
                                          std::span<const std::int32_t> ALoadNodes,
                                          std::span<const double> ALoadForce) {
  // The old water loads go before the node count is checked, so they are gone even when the new
  // input is empty or raises ERangeError.
  FStructureList.RemoveFromList(TStructureType::fsWDistLoad);
  if (!ALoadChain.empty()) CheckedNodeCount(ANodeCount);
  for (std::size_t i = 0; i < ALoadChain.size(); ++i) {
    auto load = std::make_unique<TStructureWDistLoad2d>(static_cast<std::int32_t>(i + 1), ANodeCount);
    load->SetLocalNumber(static_cast<std::int32_t>(i + 1));
    load->SetChainNo(ALoadChain[i]);
    for (std::int32_t j = 0; j < ANodeCount; ++j) {
      // The cast makes the product 64-bit. One force value belongs to each node entry, so the same
      // index serves both arrays: with 3 nodes per load, node 2 of load 1 uses entry 5.
      const std::int64_t b = static_cast<std::int64_t>(ANodeCount) * static_cast<std::int64_t>(i) + j;
      const std::int32_t number = At(ALoadNodes, b);
      load->Nodes().SetItem(j, node(number));
      auto forces = std::make_unique<TStructureForces>(number, load.get());
      // The file gives one value per node, stored with its sign reversed as the third component;
      // the other two are NaN to mark them as not given. A value of 12.5 becomes (NaN, NaN,
      // -12.5).
      forces->SetResultVector(TStructureForcesResultTypeVector::rtvWaterLoadRaw,
                              {std::nan(""), std::nan(""), -At(ALoadForce, b)});
      // The second result starts as a copy of the raw vector, so the raw one has to be set first.
      forces->SetResultVector(TStructureForcesResultTypeVector::rtvWaterLoad,
                              forces->GetResultVector(TStructureForcesResultTypeVector::rtvWaterLoadRaw));
      load->Forces().Add(std::move(forces));
    }
    load->InitializeLocalCoords();
    FStructureList.Add(std::move(load));
  }
  return !ALoadNodes.empty();
}

// --- rigid bodies ------------------------------------------------------------------------------

bool TStructureBuilder::BuildRigidBodies(const TRigidBodyNodeIds* ANodeIdsPerRigidBodies,
                                         const std::vector<std::int32_t>* AEntityMappings,
                                         TRigidBodyInfo& ARigidBodyInfo) {
  // Removal comes before the checks, so a call that returns false leaves no rigid bodies from an
  // earlier step behind.
  FStructureList.RemoveFromList(TStructureType::fsRigidBody);
  if (ANodeIdsPerRigidBodies == nullptr || AEntityMappings == nullptr || ANodeIdsPerRigidBodies->empty()) return false;
  const auto& configurations = ARigidBodyInfo.Configurations();
  const auto& results = ARigidBodyInfo.RigidBodyResults();
  // The mappings are pairs of chain number and body number; a single value left at the end is
  // ignored.
  for (std::size_t p = 0; p + 1 < AEntityMappings->size(); p += 2) {
    const std::int32_t chain = (*AEntityMappings)[p];
    const std::int32_t body = (*AEntityMappings)[p + 1];
    const auto nodes = ANodeIdsPerRigidBodies->find(body);
    // The body number is both a key into the node map and an index into configurations and
    // results, so it must be valid in all three before it is used below.
    if (nodes == ANodeIdsPerRigidBodies->end() || body < 0 || body >= configurations.Count() ||
        body >= results.Count()) {
      // One bad pair undoes the whole build: the bodies added in earlier rounds are removed again,
      // so the list holds either all mapped bodies or none.
      FStructureList.RemoveFromList(TStructureType::fsRigidBody);
      return false;
    }
    auto rigidBody = std::make_unique<TStructureRigidBody>(body, results.Items(body), configurations.Items(body));
    rigidBody->SetChainNo(chain);
    // The number of nodes differs from body to body, so they are appended instead of being set at
    // fixed positions.
    for (const std::int32_t number : nodes->second) rigidBody->Nodes().Add(node(number));
    FStructureList.Add(std::move(rigidBody));
  }
  return true;
}

// --- connections -------------------------------------------------------------------------------

bool TStructureBuilder::BuildConnections(std::span<const std::int32_t> AConnectionData,
                                         std::span<const std::int32_t> AConnectionFreedom,
                                         std::span<const double> AConnectionParameters) {
  using namespace structure_builder_step;
  FStructureList.RemoveFromList(TStructureType::fsHingePoint);
  constexpr double Infinity = std::numeric_limits<double>::infinity();
  TPlateNodes referencePlates;
  TPlateNodes customPlates;
  // Plate-to-plate pairs by the chains of the two plates they join.
  std::map<std::pair<std::int32_t, std::int32_t>, std::vector<std::unique_ptr<TConnectionNodePair>>> plateToPlate;
  // Three numbers describe a connection: the kind and two node numbers, which are handed to the
  // pair in reverse order. Leftover numbers that do not fill a triple are ignored.
  for (std::size_t k = 0; k < AConnectionData.size() / 3; ++k) {
    const std::int32_t kind = AConnectionData[3 * k];
    auto pair =
        std::make_unique<TConnectionNodePair>(node(AConnectionData[3 * k + 2]), node(AConnectionData[3 * k + 1]));
    const auto c = static_cast<std::int64_t>(k);
    // Six codes belong to a connection, three for rotation and then three for translation:
    // connection 2 reads 12 to 14 and 15 to 17. Without codes the pair keeps its initial freedoms.
    if (!AConnectionFreedom.empty())
      for (std::int32_t a = 0; a < 3; ++a) {
        pair->RotationFreedom.SetItem(a, static_cast<TConnectionFreedom>(At(AConnectionFreedom, 6 * c + a)));
        pair->TranslationFreedom.SetItem(a, static_cast<TConnectionFreedom>(At(AConnectionFreedom, 6 * c + 3 + a)));
      }
    if (!AConnectionParameters.empty())
      for (std::int32_t a = 0; a < 3; ++a) {
        // The 18 values per connection are six groups of three axes: stiffness, minimum and
        // maximum for rotation, then the same for translation. For connection 1 and axis 2, base
        // is 20, the rotation minimum is at 23 and the translation maximum at 35. The freedoms
        // must be set beforehand, because they decide which limits are kept.
        const std::int64_t base = 18 * c + a;
        const TConnectionFreedom rotation = pair->RotationFreedom[a];
        const TConnectionFreedom translation = pair->TranslationFreedom[a];
        pair->RotationStiffness.SetItem(a, FilteredStiffness(rotation, At(AConnectionParameters, base)));
        pair->RotationMinimalMoment.SetItem(a, FilteredLimit(rotation, At(AConnectionParameters, base + 3), -Infinity));
        pair->RotationMaximalMoment.SetItem(a, FilteredLimit(rotation, At(AConnectionParameters, base + 6), Infinity));
        pair->TranslationStiffness.SetItem(a, FilteredStiffness(translation, At(AConnectionParameters, base + 9)));
        pair->TranslationMinimalMoment.SetItem(
            a, FilteredLimit(translation, At(AConnectionParameters, base + 12), -Infinity));
        pair->TranslationMaximalMoment.SetItem(
            a, FilteredLimit(translation, At(AConnectionParameters, base + 15), Infinity));
      }
    if (kind == 1) {
      // Plates and beams are looked up in the list, so they have to be built before the
      // connections. A part that is not found stays null and the connection is still added.
      pair->ReferencePart = FirstUsing(FStructureList, TStructureType::fsPlate, pair->ReferenceNode);
      pair->CustomPart = FirstUsing(FStructureList, TStructureType::fsBeam, pair->CustomNode);
      auto connection = std::make_unique<TStructureConnectionBeamPlate>();
      connection->ConnectionNodePairs().Add(std::move(pair));
      InitializeConnectionAxes(*connection);
      FStructureList.Add(std::move(connection));
    } else if (kind == 2) {
      // Plate-to-plate pairs are only collected in this pass. Which plate a node belongs to
      // depends on how many nodes a plate shares, and that is known once the loop has recorded
      // them all.
      const auto referenceChain = RecordPlates(FStructureList, pair->ReferenceNode, referencePlates);
      const auto customChain = RecordPlates(FStructureList, pair->CustomNode, customPlates);
      // A pair with a node no plate uses joins no two plates: it makes no connection.
      if (referenceChain && customChain) plateToPlate[{*referenceChain, *customChain}].push_back(std::move(pair));
    }
  }
  // The map is ordered, so connections are added by chain numbers, not in the order of the input.
  // Pairs within one connection keep their input order.
  for (auto& [chains, pairs] : plateToPlate) {
    // A single pair gives no line along which two plates could be joined, so it is dropped without
    // a message.
    if (pairs.size() < 2) continue;
    auto connection = std::make_unique<TStructureConnectionPlatePlate>();
    bool complete = true;
    for (auto& pair : pairs) {
      pair->ReferencePart = referencePlates.Find(pair->ReferenceNode);
      pair->CustomPart = customPlates.Find(pair->CustomNode);
      // One pair without a plate on either side drops the whole connection after a single warning;
      // the connections of other chains are still built. A null node appears in the message as 0.
      if (pair->ReferencePart == nullptr || pair->CustomPart == nullptr) {
        ShowWarningMessage(
            Format(TranslateText("Vistar found missing plate-to-plate connections around nodes %d and %d. Please "
                                 "check the mesh and plate-to-plate connections."),
                   {pair->ReferenceNode ? pair->ReferenceNode.ID() : 0, pair->CustomNode ? pair->CustomNode.ID() : 0}),
            TranslateText("Vistar found missing plate-to-plate connections"));
        complete = false;
        break;
      }
      connection->ConnectionNodePairs().Add(std::move(pair));
    }
    if (!complete) continue;
    InitializeConnectionAxes(*connection);
    FStructureList.Add(std::move(connection));
  }
  return !AConnectionData.empty();
}

bool TStructureBuilder::BuildConnections2D(std::span<const std::int32_t> AConnectionData,
                                           std::span<const std::int32_t> AConnectionFreedom,
                                           std::span<const double> AConnectionParameters,
                                           std::span<const double> AConnectionRotations,
                                           std::span<const double> AConnectionBendingMoments) {
  FStructureList.RemoveFromList(TStructureType::fsHingePoint);
  // Four numbers describe a connection: node and plate number of one side, then of the other.
  // Entries 4k and 4k + 1 belong to the custom side, 4k + 2 and 4k + 3 to the reference side.
  for (std::size_t k = 0; k < AConnectionData.size() / 4; ++k) {
    const auto c = static_cast<std::int64_t>(k);
    auto connection = std::make_unique<TStructureConnectionPlatePlate2D>();
    // The connection starts switched off, and the freedom codes decide below; when there are none
    // it stays off.
    connection->SetEnabled(false);
    connection->SetChainNo(static_cast<std::int32_t>(k + 1));
    auto pair = std::make_unique<TConnectionNodePair>(node(AConnectionData[4 * k + 2]), node(AConnectionData[4 * k]));
    if (!AConnectionFreedom.empty()) {
      const auto rotation = static_cast<TConnectionFreedom>(At(AConnectionFreedom, 3 * c));
      pair->RotationFreedom.SetItem(0, rotation);
      pair->TranslationFreedom.SetItem(0, static_cast<TConnectionFreedom>(At(AConnectionFreedom, 3 * c + 1)));
      pair->TranslationFreedom.SetItem(1, static_cast<TConnectionFreedom>(At(AConnectionFreedom, 3 * c + 2)));
      // The code 255 (-1 in the file) switches the connection off.
      connection->SetEnabled(rotation != 255);
    }
    if (!AConnectionParameters.empty()) {
      // Three values per connection, for the one rotation a plane model has; connection 2 reads 6,
      // 7 and 8.
      pair->RotationStiffness.SetItem(0, At(AConnectionParameters, 3 * c));
      pair->RotationMinimalMoment.SetItem(0, At(AConnectionParameters, 3 * c + 1));
      pair->RotationMaximalMoment.SetItem(0, At(AConnectionParameters, 3 * c + 2));
    }
    if (!AConnectionRotations.empty()) {
      // Six rotations per connection, custom and reference side in turn, for the total,
      // incremental and phase values. Connection 1 reads entries 6 to 11.
      pair->CustomTotalRotation.SetItem(0, At(AConnectionRotations, 6 * c));
      pair->ReferenceTotalRotation.SetItem(0, At(AConnectionRotations, 6 * c + 1));
      pair->CustomIncrementalRotation.SetItem(0, At(AConnectionRotations, 6 * c + 2));
      pair->ReferenceIncrementalRotation.SetItem(0, At(AConnectionRotations, 6 * c + 3));
      pair->CustomPhaseRotation.SetItem(0, At(AConnectionRotations, 6 * c + 4));
      pair->ReferencePhaseRotation.SetItem(0, At(AConnectionRotations, 6 * c + 5));
    }
    if (!AConnectionBendingMoments.empty()) pair->ActualBendingMoment.SetItem(0, At(AConnectionBendingMoments, c));
    // Parts are found by the plate numbers in the input, not by node as in the 3D case, so the
    // plates must already be in the list.
    pair->ReferencePart = FStructureList.FindElement(TStructureType::fsPlate2D, AConnectionData[4 * k + 3]);
    pair->CustomPart = FStructureList.FindElement(TStructureType::fsPlate2D, AConnectionData[4 * k + 1]);
    connection->ConnectionNodePairs().Add(std::move(pair));
    // This has to follow the adding of the pair, since the reference part that decides about the
    // axes comes from it.
    structure_builder_step::InitializeConnectionAxes(*connection);
    FStructureList.Add(std::move(connection));
  }
  return !AConnectionData.empty();
}

// Takes over connections that are already complete and puts them in place of the present ones. The
// list becomes their owner, and an empty vector just clears the old connections and gives false.
bool TStructureBuilder::BuildConnections(std::vector<std::unique_ptr<TStructureConnection>> AConnections) {
  FStructureList.RemoveFromList(TStructureType::fsHingePoint);
  const bool any = !AConnections.empty();
  for (auto& connection : AConnections) FStructureList.Add(std::move(connection));
  return any;
}

}  // namespace qvx
