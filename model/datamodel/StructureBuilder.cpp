/*
 * Turns the number arrays held by the builder into elements and appends them to the shared
 * structure list. Setters fill the arrays, a build operation per kind walks its own array,
 * resolves node numbers through the node list, fills nodes, chain data, stress points and axes,
 * and hands the finished element to the list. The nodes must therefore be loaded before a build,
 * and the arrays must still be held, so Clear comes last. Within an element the order matters too:
 * nodes go in first, since lengths, midpoints and axes are worked out from them.
 */
#include "model/datamodel/StructureBuilder.h"

#include <algorithm>

#include "core/MessageBoxes.h"
#include "core/Translate.h"
#include "model/Nodes.h"
#include "model/datamodel/StructureAddedMass.h"
#include "model/datamodel/StructureAnchor.h"
#include "model/datamodel/StructureBeam.h"
#include "model/datamodel/StructureBuilderArrays.h"
#include "model/datamodel/StructureCable3D.h"
#include "model/datamodel/StructureDiscontinuity.h"
#include "model/datamodel/StructureGeoGrid.h"
#include "model/datamodel/StructureInterface.h"
#include "model/datamodel/StructurePiles.h"
#include "model/datamodel/StructurePlate.h"
#include "model/datamodel/StructurePointSupport.h"

namespace qvx {

namespace structure_builder {

using namespace structure_builder_arrays;

// The nine values at 9 × AElementNr as the element's axes, normalised and
// tested (invalid axes become the global axes); from the geometry when the
// array is too short.
void SetLocalAxesFromArray(TStructure& AStructure, std::span<const double> AAxes, std::int64_t AElementNr) {
  // AElementNr is zero-based, so element 2 uses values 18 to 26 and needs at least 27 in the
  // array. A shorter array, an empty one included, falls back to the geometry, which is why
  // callers set the nodes before calling this.
  if (AAxes.size() < 9 * static_cast<std::size_t>(AElementNr + 1)) {
    AStructure.InitializeLocalCoords();
    return;
  }
  int offset = static_cast<int>(9 * AElementNr);
  // A reference, so the changes below land in the structure itself.
  TStructureCoordSystem& axes = AStructure.LocalCoords();
  axes.Axis1 = TQvxPointRec::Create(AAxes, offset);
  axes.Axis2 = TQvxPointRec::Create(AAxes, offset);
  axes.Axis3 = TQvxPointRec::Create(AAxes, offset);
  // Scaling comes before the test, so the validity check sees the axes in the form in which they
  // are kept.
  axes.Normalize();
  axes.TestValid();
}

// The node number of entry 0 of the force list, where there is one.
void SetFirstForcesNode(TStructureForcesList& AForces, std::int32_t AIndex, std::int32_t ANodeID) {
  // An index past the end is ignored, so a structure whose force lists are still empty or shorter
  // passes through unchanged.
  if (AForces.Count() > AIndex) AForces.Items(AIndex)->SetNodeID(ANodeID);
}

// Keeps the three force lists in step: entry AIndex names the same node in the plain, smoothed and
// discontinuity-ignoring results.
void SetForcesNode(TStructure& AStructure, std::int32_t AIndex, std::int32_t ANodeID) {
  SetFirstForcesNode(AStructure.Forces(), AIndex, ANodeID);
  SetFirstForcesNode(AStructure.SmoothedForces(), AIndex, ANodeID);
  SetFirstForcesNode(AStructure.SmoothedForcesIgnoringDiscontinuities(), AIndex, ANodeID);
}

// A null node becomes 0, a number no real node has because node numbers start at 1.
std::int32_t NodeNumber(const TNode& ANode) { return ANode ? ANode.ID() : 0; }

// Every chain of the structures from AFirst on gets the mean of its elements' middle points as MPChain.
void SetChainMidPoints(TStructureList& AList, std::int32_t AFirst) {
  // Keyed by chain number, so elements of one chain need not be adjacent. A new key starts with a
  // count of 0. Each element's MP must be set before this runs.
  std::map<std::int32_t, std::pair<TQvxPointRec, std::int32_t>> sums;
  for (std::int32_t i = AFirst; i < AList.Count(); ++i) {
    auto& [sum, count] = sums[AList.Items(i)->ChainNo()];
    sum = sum + AList.Items(i)->MP();
    ++count;
  }
  // The same elements are visited again, so each chain found here has a count of at least 1 and
  // the division is defined. A chain of four triangles gets a quarter of the summed midpoints,
  // unweighted by area.
  for (std::int32_t i = AFirst; i < AList.Count(); ++i) {
    const auto& [sum, count] = sums[AList.Items(i)->ChainNo()];
    AList.Items(i)->SetMPChain((1.0 / count) * sum);
  }
}

}  // namespace structure_builder

using namespace structure_builder_arrays;

// The build operations resolve their numbers here, so a 0 in an array leaves that element node
// null instead of stopping the build.
TNode TStructureBuilder::node(std::int32_t ANodeNumber) const { return FNodes.Get(ANodeNumber); }

// The three arrays are replaced together because they are read by the same element index: 12 node
// numbers, 1 chain number and 9 axis values per element.
void TStructureBuilder::SetDiscontinuities3D(std::span<const std::int32_t> ANodeIndices,
                                             std::span<const std::int32_t> AElementToChain,
                                             std::span<const double> AAxes) {
  assign(FDiscontinuity3DNodeIndices, ANodeIndices);
  assign(FDiscontinuity3DElementToChainArray, AElementToChain);
  assign(FDiscontinuity3DAxes, AAxes);
}

// Materials are matched to piles by record position, so those of an earlier set must not survive a
// new one. Calling SetVolumePileMat before this would lose its values.
void TStructureBuilder::SetVolumePiles(std::span<const TMshVolumePile> A) {
  FMshVolumePiles.assign(A.begin(), A.end());
  FVolumePileMat.clear();
}

// Axes arrays of beams, plates and interfaces are kept, as are geogrids, anchors, piles and
// cables. A caller that reuses the builder has to replace them, with an empty array if the kind is
// absent. The no-grout flag falls back to false and must be set again for each pass.
void TStructureBuilder::Clear() {
  FPointSupportChainNumbers.clear();
  FPointSupports.clear();
  FBeams.clear();
  FBeamChainNumbers.clear();
  FPlates.clear();
  FPlateChainNumbers.clear();
  FInterfaceConn.clear();
  FInterfaceChainNumbers.clear();
  FInterfaceElemVThicknes.clear();
  FAddedMassNodesData.clear();
  FDiscontinuity3DNodeIndices.clear();
  FDiscontinuity3DElementToChainArray.clear();
  FDiscontinuity3DAxes.clear();
  FNoGroutBodies = false;
}

void TStructureBuilder::EmptyMshVolumePiles() { FMshVolumePiles.clear(); }

// Walks the headers without building anything, so a bad array is refused before the first element
// reaches the structure list. Node number 0 passes, as it stands for a null node.
bool TStructureBuilder::validChains(std::span<const std::int32_t> AChains, std::int32_t AK,
                                    bool AAllowEmptyChain) const {
  const auto size = static_cast<std::int64_t>(AChains.size());
  std::int64_t pos = 0;
  while (pos < size) {
    const std::int32_t header = AChains[static_cast<std::size_t>(pos)];
    if (header > 0 || (header == 0 && !AAllowEmptyChain)) return false;
    // Index of the chain's last node number. With AK 3, a header of -2 at position 0 gives 6, and
    // the next header is expected at 7. An allowed header of 0 gives the header's own position, so
    // the walk still moves on by one.
    const std::int64_t last = pos + HeaderCount(header) * AK;
    // Tested before the loop below, which reads up to this index without a check of its own.
    if (last >= size) return false;
    for (std::int64_t i = pos + 1; i <= last; ++i) {
      const std::int32_t number = AChains[static_cast<std::size_t>(i)];
      if (number < 0 || number > FNodes.Count()) return false;
    }
    pos = last + 1;
  }
  return true;
}

// --- beams, plates, geogrids ---------------------------------------------------------------

bool TStructureBuilder::BuildBeams() {
  if (FBeams.empty()) return false;
  // Beams refuse an empty chain, so n is at least 1 below and the first and last node of a chain
  // exist.
  if (!validChains(FBeams, 3, false)) {
    ShowErrorMessage(TranslateText("Unable to load beams."), TranslateText("Error"));
    return false;
  }
  const std::span<const std::int32_t> beams = FBeams;
  std::int32_t id = 0;
  std::int64_t chain = 0;
  // h is the position of the current header and chain its ordinal, while id runs on over all
  // chains. For a header of -2 at 0, the elements start at 1 and 4, the chain's last node is entry
  // 6 and h moves to 7.
  for (std::int64_t h = 0; h < static_cast<std::int64_t>(beams.size()); ++chain) {
    const std::int64_t n = HeaderCount(beams[static_cast<std::size_t>(h)]);
    const TNode first = node(At(beams, h + 1));
    const TNode last = node(At(beams, h + 3 * n));
    for (std::int64_t j = 0; j < n; ++j) {
      auto beam = std::make_unique<TStructureBeam>(++id);
      beam->SetLocalNumber(static_cast<std::int32_t>(j + 1));
      for (std::int32_t k = 0; k < 3; ++k) beam->Nodes().SetItem(k, node(At(beams, h + 1 + 3 * j + k)));
      beam->CalculateLength();
      // Reads node 1, so it has to follow the loop that fills the nodes.
      beam->SetMiddleNode();
      beam->CreateStressPointsForBeamEmbeddedPileOrCable();
      beam->SetFirstChainNode(first);
      beam->SetLastChainNode(last);
      beam->SetChainNo(ChainNumber(FBeamChainNumbers, chain));
      // The axes array has no chain headers. It is indexed by position over the whole kind, hence
      // id - 1 and not j.
      structure_builder::SetLocalAxesFromArray(*beam, FBeamLocalAxes, id - 1);
      FStructureList.Add(std::move(beam));
    }
    h += 1 + 3 * n;
  }
  return true;
}

// Shared by plates and geogrids, which differ in class, arrays and error text. Any type other than
// fsPlate is built as a geogrid.
bool TStructureBuilder::buildTriangleChains(TStructureType AType, std::span<const std::int32_t> AChains,
                                            std::span<const std::int32_t> AChainNumbers,
                                            std::span<const double> ALocalAxes, const char* AErrorText) {
  if (AChains.empty()) return false;
  if (!validChains(AChains, 6, true)) {
    ShowErrorMessage(TranslateText(AErrorText), TranslateText("Error"));
    return false;
  }
  // Marks where this kind begins in the list. Chain numbers can repeat between kinds, and the
  // averaging at the end must not mix in elements added earlier.
  const std::int32_t first = FStructureList.Count();
  std::int32_t id = 0;
  std::int64_t chain = 0;
  // An empty chain adds no element but still advances chain, so later chains keep their own entry
  // in the chain-number array.
  for (std::int64_t h = 0; h < static_cast<std::int64_t>(AChains.size()); ++chain) {
    const std::int64_t n = HeaderCount(AChains[static_cast<std::size_t>(h)]);
    for (std::int64_t j = 0; j < n; ++j) {
      std::unique_ptr<TTriangleStructure> triangle;
      if (AType == TStructureType::fsPlate) {
        auto plate = std::make_unique<TStructurePlate>(++id);
        for (std::int32_t k = 0; k < 6; ++k) plate->Nodes().SetItem(k, node(At(AChains, h + 1 + 6 * j + k)));
        plate->CreateStressPoints();
        triangle = std::move(plate);
      } else {
        auto grid = std::make_unique<TStructureGeoGrid>(++id);
        for (std::int32_t k = 0; k < 6; ++k) grid->Nodes().SetItem(k, node(At(AChains, h + 1 + 6 * j + k)));
        grid->CreateStressPoints();
        triangle = std::move(grid);
      }
      triangle->SetLocalNumber(static_cast<std::int32_t>(j + 1));
      triangle->CalculateArea();
      // Must be done for each triangle before SetChainMidPoints averages these points per chain.
      triangle->CalculateMP();
      triangle->SetChainNo(ChainNumber(AChainNumbers, chain));
      triangle->InitializeLocalCoords(id - 1, ALocalAxes);
      FStructureList.Add(std::move(triangle));
    }
    h += 1 + 6 * n;
  }
  structure_builder::SetChainMidPoints(FStructureList, first);
  return true;
}

bool TStructureBuilder::BuildPlates() {
  return buildTriangleChains(TStructureType::fsPlate, FPlates, FPlateChainNumbers, FPlateLocalAxes,
                             "Unable to load plates.");
}

bool TStructureBuilder::BuildGeoGrids() {
  return buildTriangleChains(TStructureType::fsGeoGrid, FGeoGrids, FGeoGridChainNumbers, FGeoGridLocalAxes,
                             "Unable to load geogrids.");
}

// --- interfaces, added masses, point supports -----------------------------------------------

bool TStructureBuilder::BuildInterfaces(std::int32_t ANrNodes) {
  // Also keeps the division below from having a zero divisor.
  if (ANrNodes <= 0) return false;
  CheckedNodeCount(ANrNodes);
  const std::span<const std::int32_t> conn = FInterfaceConn;
  // Whole elements only: with 6 nodes an element takes 12 entries, so 30 entries give 2 elements
  // and the last 6 are not read.
  const auto count = static_cast<std::int64_t>(conn.size() / (2 * static_cast<std::size_t>(ANrNodes)));
  for (std::int64_t i = 0; i < count; ++i) {
    auto interface = std::make_unique<TStructureWallInterface6>(static_cast<std::int32_t>(i + 1));
    interface->SetLocalNumber(static_cast<std::int32_t>(i + 1));
    // The node count is adjusted before any node is stored, so that every j has a slot on both
    // sides.
    if (ANrNodes != interface->Nodes().Count()) interface->SetNrNodes(ANrNodes);
    for (std::int32_t j = 0; j < ANrNodes; ++j) {
      // Start of the node pair. With 6 nodes per element, node 2 of element 1 gives 12 + 4 = 16:
      // the other-side node is entry 16 and the node itself entry 17.
      const std::int64_t pair = 2 * ANrNodes * i + 2 * j;
      interface->SetNodesW(j, node(At(conn, pair)));
      interface->Nodes().SetItem(j, node(At(conn, pair + 1)));
    }
    interface->SetChainNo(ChainNumber(FInterfaceChainNumbers, i));
    // The thickness array counts only with more than one entry, and then needs one per element. An
    // empty or single-entry array gives every element 0.0001.
    interface->SetInterfVThickness(
        FInterfaceElemVThicknes.size() > 1 ? At(std::span<const double>(FInterfaceElemVThicknes), i) : 0.0001);
    interface->CreateMiddleNodes();
    interface->CreateStressPoints();
    interface->CalculateArea();
    interface->InitializeLocalCoords(static_cast<std::int32_t>(i), FInterfaceLocalAxes);
    FStructureList.Add(std::move(interface));
  }
  return count > 0;
}

bool TStructureBuilder::BuildAddedMasses() {
  // Makes the build repeatable: a second call replaces the added masses instead of doubling them,
  // and numbering starts again at 1.
  FStructureList.RemoveFromList(TStructureType::fsAddedMass);
  const std::span<const std::int32_t> data = FAddedMassNodesData;
  std::int32_t id = 0;
  std::int32_t chain = 0;
  for (std::int64_t h = 0; h < static_cast<std::int64_t>(data.size());) {
    const std::int64_t n = HeaderCount(data[static_cast<std::size_t>(h)]);
    // h now points at the chain's first node number. After a header of -2 at 0 the nodes are
    // entries 1 to 12 and the next header is entry 13.
    ++h;
    // A negative count has no elements to read. The entry is passed over without using up a chain
    // number, whereas a header of 0 does use one.
    if (n < 0) continue;
    ++chain;
    for (std::int64_t j = 0; j < n; ++j) {
      auto mass = std::make_unique<TStructureAddedMass3D>(++id, 6);
      for (std::int32_t k = 0; k < 6; ++k) mass->Nodes().SetItem(k, node(At(data, h + 6 * j + k)));
      mass->SetLocalNumber(static_cast<std::int32_t>(j + 1));
      mass->SetChainNo(chain);
      mass->InitializeLocalCoords();
      FStructureList.Add(std::move(mass));
    }
    h += 6 * n;
  }
  return !data.empty();
}

void TStructureBuilder::SetPointStructureNode(TStructure& AStructure, const TNode& ANode) {
  const TStructureType type = AStructure.StructureType();
  // Only these two kinds have a single node that fixes their position, so the method can be called
  // on any structure.
  if (type != TStructureType::fsPointSupport && type != TStructureType::fsFixedAnchor) return;
  AStructure.Nodes().SetItem(0, ANode);
  // Done even for a null node, so the force entries then carry node number 0 and not a previous
  // one.
  structure_builder::SetForcesNode(AStructure, 0, structure_builder::NodeNumber(ANode));
  // A node number the mesh does not know leaves the element without a position.
  if (!ANode) return;
  AStructure.SetMP(ANode.Coord());
  AStructure.InitializeLocalCoords();
}

bool TStructureBuilder::BuildPointSupportElements() {
  for (std::size_t i = 0; i < FPointSupports.size(); ++i) {
    auto support = std::make_unique<TStructureFixedAnchor3D>(static_cast<std::int32_t>(i + 1));
    support->SetChainNo(ChainNumber(FPointSupportChainNumbers, static_cast<std::int64_t>(i)));
    SetPointStructureNode(*support, node(FPointSupports[i]));
    FStructureList.Add(std::move(support));
  }
  return !FPointSupports.empty();
}

// --- piles, grout bodies, anchors, cables --------------------------------------------------

bool TStructureBuilder::BuildEmbeddedPileAndAnchorGroutBodies() {
  const auto records = static_cast<std::int64_t>(FMshEmbeddedPiles.size());
  const std::int64_t groutBodies = FNoGroutBodies ? 0 : static_cast<std::int64_t>(FMshAnchors.size());
  // The grout bodies are the last records, one per anchor. With 5 records and 2 anchors, records 0
  // to 2 are piles and 3 and 4 grout bodies. With fewer records than anchors all are grout bodies.
  const std::int64_t piles = std::max<std::int64_t>(records - groutBodies, 0);
  if (records == 0) return false;
  std::int32_t id = 0;
  // id is shared by piles and grout bodies because both read their axes from one array. A record
  // skipped for its node count does not advance id, but its chain number stays unused.
  for (std::int64_t r = 0; r < records; ++r) {
    const TMshEmbeddedStructure& record = FMshEmbeddedPiles[static_cast<std::size_t>(r)];
    if (record.Nodes.empty() || record.Nodes.size() % 3 != 0) continue;
    const std::span<const std::int32_t> nodes = record.Nodes;
    const TNode first = node(nodes.front());
    const TNode last = node(nodes.back());
    for (std::int64_t j = 0; j < static_cast<std::int64_t>(nodes.size() / 3); ++j) {
      std::unique_ptr<TLinearStructure> element;
      if (r < piles) {
        auto pile = std::make_unique<TStructureEmbeddedPile>(++id);
        pile->SetSoilElem(At(std::span<const TSoilElemGlobalID>(record.SoilElem), j));
        pile->SetChainNo(static_cast<std::int32_t>(r + 1));
        element = std::move(pile);
      } else {
        element = std::make_unique<TStructureAnchorGroutBody>(++id);
        // Restarts at 1 for the first grout body, so its chain number equals that of the anchor it
        // belongs to. In the example above record 3 gets 1 and record 4 gets 2.
        element->SetChainNo(static_cast<std::int32_t>(r + 1 - piles));
      }
      element->SetLocalNumber(static_cast<std::int32_t>(j + 1));
      // Chain ends and nodes are set before the axes, since a short axes array makes them come
      // from the geometry, which for a grout body starts at the chain's first node.
      element->SetFirstChainNode(first);
      element->SetLastChainNode(last);
      for (std::int32_t k = 0; k < 3; ++k)
        element->Nodes().SetItem(k, node(nodes[static_cast<std::size_t>(3 * j + k)]));
      if (r < piles) element->CreateStressPointsForBeamEmbeddedPileOrCable();
      structure_builder::SetLocalAxesFromArray(*element, FEmbeddedPileLocalAxes, id - 1);
      element->CalculateLength();
      FStructureList.Add(std::move(element));
    }
  }
  // Grout bodies alone answer false, although they have been added to the list.
  return piles > 0;
}

// Each anchor is a chain of its own, so ID and chain number are both its one-based position.
bool TStructureBuilder::BuildAnchors() {
  for (std::size_t i = 0; i < FMshAnchors.size(); ++i) {
    auto anchor = std::make_unique<TStructureAnchor>(static_cast<std::int32_t>(i + 1));
    anchor->SetChainNo(static_cast<std::int32_t>(i + 1));
    const TNode first = node(FMshAnchors[i].Nodes[0]);
    const TNode second = node(FMshAnchors[i].Nodes[1]);
    anchor->SetFirstChainNode(first);
    anchor->SetLastChainNode(second);
    anchor->Nodes().SetItem(0, first);
    anchor->Nodes().SetItem(1, second);
    // Entries 0 and 1 of the force lists follow the order of the element nodes, so results can be
    // tied to the right anchor end.
    structure_builder::SetForcesNode(*anchor, 0, structure_builder::NodeNumber(first));
    structure_builder::SetForcesNode(*anchor, 1, structure_builder::NodeNumber(second));
    anchor->InitializeLocalCoords();
    FStructureList.Add(std::move(anchor));
  }
  return !FMshAnchors.empty();
}

bool TStructureBuilder::BuildCable3DStructure() {
  std::int32_t counter = 0;
  for (std::size_t c = 0; c < FMshCableStructures.size(); ++c) {
    const TMshEmbeddedStructure& record = FMshCableStructures[c];
    if (record.Nodes.empty()) continue;
    // The message does not end the build. The soil elements set the number of cable elements, so
    // surplus nodes are not used as element nodes, though the chain's last node is still the
    // record's last entry.
    if (record.Nodes.size() != 3 * record.SoilElem.size())
      ShowErrorMessage(TranslateText("Incorrect number of nodes or soil IDs in cable structure."),
                       TranslateText("Invalid cable structure."));
    const std::span<const std::int32_t> nodes = record.Nodes;
    for (std::size_t p = 0; p < record.SoilElem.size(); ++p) {
      auto cable = std::make_unique<TStructureCable3D>(++counter);
      cable->SetLocalNumber(static_cast<std::int32_t>(p + 1));
      cable->SetSoilElem(record.SoilElem[p]);
      cable->SetChainNo(static_cast<std::int32_t>(c + 1));
      cable->SetFirstChainNode(node(nodes.front()));
      cable->SetLastChainNode(node(nodes.back()));
      for (std::int32_t k = 0; k < 3; ++k)
        cable->Nodes().SetItem(k, node(At(nodes, 3 * static_cast<std::int64_t>(p) + k)));
      cable->CreateStressPointsForBeamEmbeddedPileOrCable();
      // counter runs over all cables, matching the axes array, while p restarts with each record.
      structure_builder::SetLocalAxesFromArray(*cable, FCableLocalAxes, counter - 1);
      cable->CalculateLength();
      FStructureList.Add(std::move(cable));
    }
  }
  return !FMshCableStructures.empty();
}

// --- discontinuities and volume piles ------------------------------------------------------

bool TStructureBuilder::BuildDiscontinuities3D() {
  const std::span<const std::int32_t> indices = FDiscontinuity3DNodeIndices;
  // The chain array sets the element count, so node numbers beyond 12 per entry are ignored.
  for (std::size_t i = 0; i < FDiscontinuity3DElementToChainArray.size(); ++i) {
    auto discontinuity = std::make_unique<TStructureDiscontinuity3D>(static_cast<std::int32_t>(i + 1));
    discontinuity->SetLocalNumber(static_cast<std::int32_t>(i + 1));
    for (std::int32_t k = 0; k < 6; ++k) {
      // Element 1, node 2 gives 12 + 4 = 16: entry 16 is the other-side node, entry 17 the node.
      const std::int64_t pair = 12 * static_cast<std::int64_t>(i) + 2 * k;
      discontinuity->SetNodesW(k, node(At(indices, pair)));
      discontinuity->Nodes().SetItem(k, node(At(indices, pair + 1)));
    }
    discontinuity->SetChainNo(FDiscontinuity3DElementToChainArray[i]);
    discontinuity->CreateStressPoints();
    discontinuity->CalculateArea();
    discontinuity->CalculateMidPoint();
    discontinuity->InitializeLocalCoords(static_cast<std::int32_t>(i), FDiscontinuity3DAxes);
    FStructureList.Add(std::move(discontinuity));
  }
  return !FDiscontinuity3DElementToChainArray.empty();
}

bool TStructureBuilder::BuildVolumePiles() {
  std::int32_t id = 0;
  for (std::size_t r = 0; r < FMshVolumePiles.size(); ++r) {
    const std::vector<std::int32_t>& nodes = FMshVolumePiles[r].Nodes;
    // Three nodes make one element, so a record that does not divide evenly is left out whole. r
    // still advances, which keeps the chain numbers and materials of later piles in place.
    if (nodes.empty() || nodes.size() % 3 != 0) continue;
    for (std::size_t j = 0; j < nodes.size() / 3; ++j) {
      auto pile = std::make_unique<TStructureVolumePile>(++id);
      pile->SetLocalNumber(static_cast<std::int32_t>(j + 1));
      // All elements of a pile share its record's material. -1 marks a pile without an entry, as
      // when no materials were handed over after the piles.
      pile->SetMaterialID(FVolumePileMat.size() > r ? FVolumePileMat[r] : -1);
      pile->SetChainNo(static_cast<std::int32_t>(r + 1));
      pile->SetFirstChainNode(node(nodes.front()));
      pile->SetLastChainNode(node(nodes.back()));
      for (std::int32_t k = 0; k < 3; ++k) pile->Nodes().SetItem(k, node(nodes[3 * j + static_cast<std::size_t>(k)]));
      pile->InitializeLocalCoords();
      FStructureList.Add(std::move(pile));
    }
  }
  return !FMshVolumePiles.empty();
}

}  // namespace qvx
