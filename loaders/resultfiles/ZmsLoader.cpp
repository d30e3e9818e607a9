#include "loaders/resultfiles/ZmsLoader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

#include "core/QvxPoint.h"
#include "core/QvxTasks.h"
#include "core/Poly.h"
#include "core/Translate.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "loaders/resultfiles/ResultBlockParts.h"
#include "model/GenInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/StructureBuilder.h"
#include "model/datamodel/StructureForces.h"

namespace qvx {

namespace zms_loader {

// Prescribed displacements below this fix their direction.
constexpr double kZeroDisplacement = 1e-10;
// A DISPLAC component above this leaves the other horizontal direction to the fixity rule.
constexpr double kFreeDisplacementMarker = 99000.0;
// A DISPLA2 component above this is free, whatever the others.
constexpr double kFreeDisplacement = 1e10;
// A load structure whose components sum (in magnitude) to no more than this is switched off.
constexpr double kNoLoad = 1e-5;
constexpr double kNoDeterminant = 1e200;
// Values per record: DISPLAC triples, DISPLA2 node and triple, LOCAXPN three axis matrices per beam element.
constexpr std::int64_t kDisplacValues = 3;
constexpr std::int64_t kDispla2Values = 4;
constexpr std::int64_t kBeamAxesRecord = 27;
constexpr std::int64_t kAxesMatrix = 9;
// Embedded-structure records: three nodes and the soil element per element.
constexpr std::int64_t kEmbeddedGroup = 4;
constexpr std::int64_t kEmbeddedNodes = 3;
// 3D discontinuities: node numbers and axis values per element.
constexpr std::int64_t kDiscontinuityNodes = 12;
constexpr std::int64_t kDiscontinuityAxes = 9;

std::vector<std::int32_t> Values(TIntegerBlock* ABlock) {
  return ABlock ? ABlock->ToArray() : std::vector<std::int32_t>{};
}
std::vector<double> Values(TFloatBlock* ABlock) { return ABlock ? ABlock->ToArray() : std::vector<double>{}; }
bool HasValues(TNumericalBlock* ABlock) { return ABlock && ABlock->GetCount() > 0; }

// The embedded structures of the records from position AFrom on (all of them
// when ACount is negative, else ACount of them); false when a record runs past
// the end of the values.
bool ParseEmbeddedRecords(const std::vector<std::int32_t>& AValues, std::int64_t AFrom, std::int64_t ACount,
                          TMshEmbeddedStructureArray& ARecords) {
  const auto size = static_cast<std::int64_t>(AValues.size());
  std::int64_t p = AFrom;
  for (std::int64_t r = 0; ACount < 0 ? p < size : r < ACount; ++r) {
    if (p >= size) return false;
    const std::int64_t m = std::llabs(std::int64_t{AValues[static_cast<std::size_t>(p)]});
    ++p;
    if (m > (size - p) / kEmbeddedGroup) return false;
    TMshEmbeddedStructure& record = ARecords.emplace_back();
    record.Nodes.reserve(static_cast<std::size_t>(kEmbeddedNodes * m));
    record.SoilElem.reserve(static_cast<std::size_t>(m));
    for (std::int64_t g = 0; g < m; ++g, p += kEmbeddedGroup) {
      for (std::int64_t k = 0; k < kEmbeddedNodes; ++k)
        record.Nodes.push_back(AValues[static_cast<std::size_t>(p + k)]);
      record.SoilElem.push_back(
          TSoilElemGlobalID::CreateFromOneBasedIndex(AValues[static_cast<std::size_t>(p + kEmbeddedNodes)]));
    }
  }
  return true;
}

}  // namespace zms_loader

void TZmsLoader::DoLoad() {
  LoadClusters();
  LoadNodes();
  LoadSoilElements();
  LoadFixities();
  LoadBeams();
  LoadPlates();
  LoadGeoGrids();
  LoadInterfaces();
  LoadPointSupports();
  LoadEmbeddedPiles();
  LoadCables();
  LoadAnchors();
  LoadContractionNodes();
  LoadPointLoads();
  LoadLineLoads();
  LoadDistLoads();
  LoadAddedMasses();
  LoadWells();
  LoadLineDrains();
  LoadSurfaceDrains();
  LoadDiscontinuities();
}

// --- soil ----------------------------------------------------------------------------------

void TZmsLoader::LoadClusters() {
  if (HasErrors()) return;
  auto* clustel = RequiredIntegerBlock("CLUSTEL", "ZMS.CLUSTERI");
  if (!clustel) return;
  TClusterList& clusters = FDataModel->Clusters();
  clusters.Clear();
  const std::vector<std::int32_t> counts = clustel->ToArray();
  // A negative count would pass the check of the clusters' sum against the mesh beside a count made larger by as
  // much, and put elements into the wrong clusters (and materials).
  for (std::size_t p = 0; p < counts.size(); ++p)
    if (counts[p] < 0) {
      AddError(Format(TranslateText("Cluster %d of %s holds %d soil elements"),
                      {static_cast<std::int32_t>(p) + 1, std::string("ZMS.CLUSTERI"), counts[p]}));
      return;
    }
  for (std::size_t p = 0; p < counts.size(); ++p) {
    TCluster* cluster = FDataModel->AddCluster(static_cast<std::int32_t>(p) + 1);
    cluster->SetNel(counts[p]);
  }
  // The clusters in list order take consecutive runs of element places; the
  // places are kept as runs, so that no count of the file can make a large array.
  FClusterBlockLength = std::int64_t{std::max(FDataModel->GenInfo()->NrSoilElements(), 0)} + 1;
  FClusterBlock.clear();
  std::int64_t end = 0;
  for (TCluster* cluster : clusters) {
    end += std::max(cluster->Nel(), 0);
    FClusterBlock.push_back({end, cluster});
  }
}

TCluster* TZmsLoader::ClusterOfElement(std::int64_t AIndex, std::size_t& ARun) const {
  if (AIndex >= FClusterBlockLength)
    throw ERangeError(Format(TranslateText("Soil element %d lies beyond the %d places of %s"),
                             {static_cast<std::int32_t>(AIndex), static_cast<std::int32_t>(FClusterBlockLength),
                              std::string("ZMS.CLUSTERI")}));
  while (ARun < FClusterBlock.size() && FClusterBlock[ARun].End <= AIndex) ++ARun;
  return ARun < FClusterBlock.size() ? FClusterBlock[ARun].Cluster : nullptr;
}

void TZmsLoader::LoadNodes() {
  if (HasErrors()) return;
  auto* nodecoo = RequiredFloatBlock("NODECOO", "ZMS.NODECOOR");
  if (!nodecoo) return;
  const std::int64_t count = std::int64_t{nodecoo->GetCount()} / 3;
  FDataModel->GenInfo()->SetNrNodes(static_cast<std::int32_t>(count));
  TNodeList& nodes = FDataModel->Nodes();
  nodes.SetCapacity(nodes.Count() + static_cast<std::int32_t>(count));
  // Straight from the file into the list, part by part: the block is never held whole beside it. Each part's
  // nodes are added at once, their coordinates written on many threads.
  ForEachBlockPart(*nodecoo, 3, static_cast<std::int32_t>(count),
                   [&](const TBlockPart<double>& APart, std::int32_t AFrom, std::int32_t ATo) {
                     nodes.AddMany(
                         ATo - AFrom,
                         [&APart, AFrom](std::int32_t i) {
                           const std::int64_t p = 3 * (std::int64_t{AFrom} + i);
                           return TQvxPointRec::Create(APart.Value(p), APart.Value(p + 1), APart.Value(p + 2));
                         },
                         true);
                   });
  FDataModel->SetLastMeshNodeIndex(nodes.Count() + 1);
}

void TZmsLoader::LoadSoilElements() {
  if (HasErrors()) return;
  TGenInfo& info = *FDataModel->GenInfo();
  const std::int32_t nodesPerElement = info.NrNodesPerElement();
  TIntegerBlock* block = nullptr;
  if (nodesPerElement == 10 || nodesPerElement == 4) block = OptionalIntegerBlock("FSSOILC");
  if (!block) block = OptionalIntegerBlock("SOILELM");
  if (!block) {
    AddError(TranslateText("Unable to find soil element connectivity block(ZMS)"));
    return;
  }
  const std::int64_t n = block->GetCount();
  const std::int64_t declared = info.NrSoilElements();
  // Without a node count per element no connectivity can be right.
  if (nodesPerElement < 1 || (declared != 0 && n != std::int64_t{nodesPerElement} * declared)) {
    AddError(TranslateText("Wrong size of soil element connectivity block(ZMS)"));
    return;
  }
  if (declared == 0) info.SetNrSoilElements(static_cast<std::int32_t>(n / nodesPerElement));
  const std::int32_t elementCount = info.NrSoilElements();
  // Clusters that claim more elements than the mesh holds would take the later clusters' elements (and their
  // materials); fewer leave an element without a cluster, which the walk below finds.
  const std::int64_t claimed = FClusterBlock.empty() ? 0 : FClusterBlock.back().End;
  if (claimed > elementCount) {
    AddError(
        Format(TranslateText("The %d clusters of %s hold %d soil elements, the mesh %d"),
               {static_cast<std::int32_t>(FClusterBlock.size()), std::string("ZMS.CLUSTERI"),
                static_cast<std::int32_t>(std::min<std::int64_t>(claimed, std::numeric_limits<std::int32_t>::max())),
                elementCount}));
    return;
  }

  TSoilElemList& elements = FDataModel->SoilElementList();
  const std::int32_t first = elements.Count();
  elements.SetCapacity(first + elementCount);
  FDataModel->ReserveSoilElements(elementCount);
  elements.StartLargeAdd();
  // Each cluster's run of elements made at once.
  std::size_t run = 0;
  for (std::int32_t i = 0; i < elementCount;) {
    TCluster* cluster = ClusterOfElement(i, run);
    if (!cluster) {
      elements.EndLargeAdd();
      AddError(TranslateText("No cluster found for soil element") + " " + std::to_string(i));
      return;
    }
    const auto end =
        static_cast<std::int32_t>(std::min({FClusterBlock[run].End, std::int64_t{elementCount}, FClusterBlockLength}));
    FDataModel->CreateNewSoilElements(i + 1, end - i, cluster, false);
    i = end;
  }
  elements.EndLargeAdd();
  if (!ProcessSoilParallel(*block, nodesPerElement, first)) return;
  FDataModel->InitializeSoilElements();
  double smallest = zms_loader::kNoDeterminant;
  for (const TSoilElem* element : elements) smallest = std::min(smallest, element->Det());
  info.SetSmallestElem(0.5 * std::sqrt(smallest));
}

bool TZmsLoader::ProcessSoilParallel(TIntegerBlock& AConnectivity, std::int32_t ANodesPerElement, std::int32_t AFirst) {
  TSoilElemList& elements = FDataModel->SoilElementList();
  TNodeList& nodeList = FDataModel->Nodes();
  const std::int32_t count = elements.Count() - AFirst;
  if (count == 0) return true;
  // The first element (in list order) with a node number outside the list, and that number.
  std::mutex lock;
  std::int64_t badElement = std::numeric_limits<std::int64_t>::max();
  std::int32_t badNode = 0;
  // The connectivity is read a part at a time (a whole part's elements at once), each part's elements
  // given their nodes on many threads.
  const auto part = [&](const TBlockPart<std::int32_t>& APart, std::int32_t APartFrom, std::int32_t APartTo) {
    TQvxTaskController::ExecuteThreadedLoopNoProgress(
        "Soil element connectivity",
        [&](int AFrom, int ATo) {
          std::vector<TNode> nodes(static_cast<std::size_t>(ANodesPerElement));
          // The range's elements name the node list without each taking the registry's lock.
          const TNodeListBatch batch(&nodeList, static_cast<std::uint32_t>(ATo - AFrom + 1));
          for (int i = APartFrom + AFrom; i <= APartFrom + ATo; ++i) {
            TSoilElem* element = elements.Items(AFirst + i);
            const std::int32_t* numbers = APart.Values.data() + (std::int64_t{i} - APartFrom) * ANodesPerElement;
            bool complete = true;
            for (std::int32_t k = 0; k < ANodesPerElement && complete; ++k) {
              nodes[static_cast<std::size_t>(k)] = nodeList.Get(numbers[k]);
              if (!nodes[static_cast<std::size_t>(k)]) {
                complete = false;
                std::lock_guard guard(lock);
                if (i < badElement) {
                  badElement = i;
                  badNode = numbers[k];
                }
              }
            }
            // An element without all its nodes has no shape to test or measure.
            if (!complete) continue;
            element->SetNodes(nodes);
            element->TestFilter();
            element->TestDegenerated();
            element->CalculateDet();
          }
        },
        APartTo - APartFrom, 1, tppNormal);
  };
  ForEachBlockPart(AConnectivity, ANodesPerElement, count, part);
  if (badElement == std::numeric_limits<std::int64_t>::max()) return true;
  AddError(Format(TranslateText("Soil element %d refers to node %d, which is not one of the %d nodes of %s"),
                  {static_cast<std::int32_t>(badElement + 1), badNode, nodeList.Count(), std::string("ZMS.NODECOOR")}));
  return false;
}

void TZmsLoader::LoadFixities() {
  using namespace zms_loader;
  if (HasErrors() || FDataModel->CallType() != TCallType::cltGeneratedMesh) return;
  TQvxIntegerList& fixedX = FDataModel->FixationsX();
  TQvxIntegerList& fixedY = FDataModel->FixationsY();
  TQvxIntegerList& fixedZ = FDataModel->FixationsZ();
  fixedX.Clear();
  fixedY.Clear();
  fixedZ.Clear();
  const std::int64_t nodeCount = FDataModel->GenInfo()->NrNodes();
  if (auto* displac = OptionalFloatBlock("DISPLAC")) {
    const std::vector<double> v = displac->ToArray();
    const std::int64_t last = std::min(nodeCount, static_cast<std::int64_t>(v.size()) / kDisplacValues);
    for (std::int64_t i = 1; i <= last; ++i) {
      const auto p = static_cast<std::size_t>((i - 1) * kDisplacValues);
      const double x = v[p], y = v[p + 1], z = v[p + 2];
      const bool zeroX = std::fabs(x) < kZeroDisplacement, zeroY = std::fabs(y) < kZeroDisplacement;
      const auto node = static_cast<std::int32_t>(i);
      if ((zeroX && y > kFreeDisplacementMarker) || (zeroX && zeroY)) fixedX.Add(node);
      if ((zeroY && x > kFreeDisplacementMarker) || (zeroX && zeroY)) fixedY.Add(node);
      if (std::fabs(z) < kZeroDisplacement) fixedZ.Add(node);
    }
  }
  if (auto* displa2 = OptionalFloatBlock("DISPLA2")) {
    const std::vector<double> v = displa2->ToArray();
    const auto fixedOrFree = [](double A) { return A < kZeroDisplacement || A > kFreeDisplacement; };
    for (std::size_t p = 0; p + kDispla2Values <= v.size(); p += kDispla2Values) {
      // A node value that names no node of the mesh fixes nothing.
      const double number = std::nearbyint(v[p]);
      if (!(number >= 1 && number <= static_cast<double>(nodeCount))) continue;
      const auto node = static_cast<std::int32_t>(number);
      const double ux = std::fabs(v[p + 1]), uy = std::fabs(v[p + 2]), uz = std::fabs(v[p + 3]);
      if (ux < kZeroDisplacement && fixedOrFree(uy) && fixedOrFree(uz)) fixedX.Add(node);
      if (uy < kZeroDisplacement && fixedOrFree(ux) && fixedOrFree(uz)) fixedY.Add(node);
      if (uz < kZeroDisplacement && fixedOrFree(ux) && fixedOrFree(uy)) fixedZ.Add(node);
    }
  }
}

// --- structures ----------------------------------------------------------------------------

template <class TSetConnectivity, class TSetChains, class TSetAxes>
void TZmsLoader::LoadKind(const char* AConnectivity, const char* AChains, const char* AAxes,
                          TSetConnectivity ASetConnectivity, TSetChains ASetChains, TSetAxes ASetAxes) {
  using namespace zms_loader;
  if (HasErrors()) return;
  auto* connectivity = OptionalIntegerBlock(AConnectivity);
  if (!HasValues(connectivity)) return;
  ASetConnectivity(connectivity->ToArray());
  if (auto* chains = OptionalIntegerBlock(AChains); HasValues(chains)) ASetChains(chains->ToArray());
  if (auto* axes = OptionalFloatBlock(AAxes); HasValues(axes)) ASetAxes(axes->ToArray());
}

void TZmsLoader::LoadBeams() {
  using namespace zms_loader;
  if (HasErrors()) return;
  TStructureBuilder& builder = FDataModel->StructureBuilder();
  auto* beams = OptionalIntegerBlock("FSBEAMC");
  if (HasValues(beams)) builder.SetBeams(beams->ToArray());
  if (auto* chains = OptionalIntegerBlock("FSBEAMN"); HasValues(chains)) builder.SetBeamChainNumbers(chains->ToArray());
  // Of the three axis matrices per beam element the middle one is the element's.
  if (auto* locaxpn = OptionalFloatBlock("LOCAXPN"); HasValues(locaxpn)) {
    const std::vector<double> v = locaxpn->ToArray();
    const auto n = static_cast<std::int64_t>(v.size());
    std::vector<double> axes(static_cast<std::size_t>(n / 3));
    for (std::int64_t e = 0; e < n / kBeamAxesRecord; ++e)
      for (std::int64_t j = 0; j < kAxesMatrix; ++j)
        axes[static_cast<std::size_t>(kAxesMatrix * e + j)] =
            v[static_cast<std::size_t>(kBeamAxesRecord * e + kAxesMatrix + j)];
    builder.SetBeamLocalAxes(axes);
  } else if (auto* localcb = OptionalFloatBlock("LOCALCB"); HasValues(localcb)) {
    builder.SetBeamLocalAxes(localcb->ToArray());
  }
}

void TZmsLoader::LoadPlates() {
  TStructureBuilder& builder = FDataModel->StructureBuilder();
  LoadKind(
      "FSPLATC", "FSPLATN", "LOCALCP", [&](const std::vector<std::int32_t>& A) { builder.SetPlates(A); },
      [&](const std::vector<std::int32_t>& A) { builder.SetPlateChainNumbers(A); },
      [&](const std::vector<double>& A) { builder.SetPlateLocalAxes(A); });
}

void TZmsLoader::LoadGeoGrids() {
  TStructureBuilder& builder = FDataModel->StructureBuilder();
  LoadKind(
      "GEOGRDC", "GEOGRDN", "LOCALCG", [&](const std::vector<std::int32_t>& A) { builder.SetGeoGrids(A); },
      [&](const std::vector<std::int32_t>& A) { builder.SetGeoGridChainNumbers(A); },
      [&](const std::vector<double>& A) { builder.SetGeoGridLocalAxes(A); });
}

void TZmsLoader::LoadInterfaces() {
  using namespace zms_loader;
  if (HasErrors()) return;
  auto* connectivity = OptionalIntegerBlock("FSINTFA");
  if (!HasValues(connectivity)) return;
  TStructureBuilder& builder = FDataModel->StructureBuilder();
  if (auto* chains = OptionalIntegerBlock("FSINTFN")) builder.SetInterfaceChainNumbers(chains->ToArray());
  if (auto* thickness = OptionalFloatBlock("FSINTFA")) builder.SetInterfaceVThickness(thickness->ToArray());
  builder.SetInterfaces(connectivity->ToArray());
  if (auto* axes = OptionalFloatBlock("LOCALCI"); HasValues(axes)) builder.SetInterfaceLocalAxes(axes->ToArray());
}

void TZmsLoader::LoadPointSupports() {
  using namespace zms_loader;
  if (HasErrors()) return;
  auto* supports = OptionalIntegerBlock("FSSUP1C");
  if (!HasValues(supports)) return;
  TStructureBuilder& builder = FDataModel->StructureBuilder();
  builder.SetPointSupports(supports->ToArray());
  if (auto* chains = OptionalIntegerBlock("FSSUP1N"); HasValues(chains))
    builder.SetPointSupportChainNumbers(chains->ToArray());
}

void TZmsLoader::LoadEmbeddedPiles() {
  using namespace zms_loader;
  if (HasErrors()) return;
  auto* fsepilc = OptionalIntegerBlock("FSEPILC");
  if (!HasValues(fsepilc)) return;
  // Two leading values, then records to the end of the block.
  TMshEmbeddedStructureArray piles;
  if (!ParseEmbeddedRecords(fsepilc->ToArray(), 2, -1, piles)) {
    AddWrongSize("ZMS.FSEPILCI");
    return;
  }
  TStructureBuilder& builder = FDataModel->StructureBuilder();
  if (auto* axes = OptionalFloatBlock("LOCALCE"); HasValues(axes)) builder.SetEmbeddedPileLocalAxes(axes->ToArray());
  builder.SetEmbeddedPilesAndAnchorGroutBodies(piles);
  builder.SetNoGroutBodies(true);
}

void TZmsLoader::LoadCables() {
  using namespace zms_loader;
  if (HasErrors()) return;
  auto* cablcon = OptionalIntegerBlock("CABLCON");
  if (!HasValues(cablcon)) return;
  const std::vector<std::int32_t> values = cablcon->ToArray();
  // A leading value, the number of cables, then one record per cable.
  TMshEmbeddedStructureArray cables;
  if (values.size() < 2 || !ParseEmbeddedRecords(values, 2, std::llabs(std::int64_t{values[1]}), cables)) {
    AddError(Format(TranslateText("Wrong size of %s.%s"), {std::string("ZMS"), std::string("CABLCON")}));
    return;
  }
  TStructureBuilder& builder = FDataModel->StructureBuilder();
  builder.SetCableStructures(cables);
  if (auto* axes = OptionalFloatBlock("LOCCOCB"); HasValues(axes)) builder.SetCableLocalAxes(axes->ToArray());
}

void TZmsLoader::LoadAnchors() {
  using namespace zms_loader;
  if (HasErrors()) return;
  auto* block = OptionalIntegerBlock("NODANCH");
  if (!block) block = OptionalIntegerBlock("FSANCHC");
  if (!HasValues(block)) return;
  const std::vector<std::int32_t> values = block->ToArray();
  TMshNodeToNodeAnchorArray anchors(values.size() / 2);
  for (std::size_t a = 0; a < anchors.size(); ++a) anchors[a].Nodes = {values[2 * a], values[2 * a + 1]};
  FDataModel->StructureBuilder().SetAnchors(anchors);
}

// --- loads ---------------------------------------------------------------------------------

template <class TSetConnectivity, class TBuild>
void TZmsLoader::LoadLoads(const char* AConnectivity, const char* AValues, TStructureType AType,
                           TSetConnectivity ASetConnectivity, TBuild ABuild) {
  using namespace zms_loader;
  if (HasErrors()) return;
  auto* connectivity = OptionalIntegerBlock(AConnectivity);
  if (!HasValues(connectivity)) return;
  ASetConnectivity(connectivity->ToArray());
  FDataModel->SetStructureExists(AType, ABuild());
  if (FDataModel->CallType() != TCallType::cltGeneratedMesh) return;
  if (auto* values = OptionalFloatBlock(AValues); HasValues(values)) AssignLoadValues(AType, values->ToArray());
}

void TZmsLoader::AssignLoadValues(TStructureType AType, const std::vector<double>& AValues) {
  using namespace zms_loader;
  std::vector<TStructure*> loads;
  std::int64_t nodes = 0;
  for (TStructure* structure : FDataModel->StructureList())
    if (structure->StructureType() == AType) {
      loads.push_back(structure);
      nodes += structure->Nodes().Count();
    }
  if (static_cast<std::int64_t>(AValues.size()) != 3 * nodes) {
    AddError(TranslateText("The number of loads differs from the number of expected loads."));
    return;
  }
  std::size_t j = 0;
  for (TStructure* structure : loads) {
    double magnitude = 0;
    for (std::int32_t k = 0; k < structure->Nodes().Count(); ++k, j += 3) {
      auto forces = std::make_unique<TStructureForces>(structure->GetConnec(k), structure);
      const TQvxPointRec load{AValues[j], AValues[j + 1], AValues[j + 2]};
      forces->SetResultVector(TStructureForcesResultTypeVector::rtvLoad, load);
      structure->Forces().Add(std::move(forces));
      magnitude += std::fabs(load.X) + std::fabs(load.Y) + std::fabs(load.Z);
    }
    structure->SetEnabled(magnitude > kNoLoad);
  }
}

void TZmsLoader::LoadPointLoads() {
  TStructureBuilder& builder = FDataModel->StructureBuilder();
  LoadLoads(
      "FSLOA1C", "FSLOAD1", TStructureType::fsPointLoad,
      [&](const std::vector<std::int32_t>& A) { builder.SetPointLoads(A); }, [&] { return builder.BuildPointLoads(); });
}

void TZmsLoader::LoadLineLoads() {
  TStructureBuilder& builder = FDataModel->StructureBuilder();
  LoadLoads(
      "FSLOA3C", "FSLOAD3", TStructureType::fsLineLoad,
      [&](const std::vector<std::int32_t>& A) { builder.SetLineLoads(A); }, [&] { return builder.BuildLineLoads(); });
}

void TZmsLoader::LoadDistLoads() {
  TStructureBuilder& builder = FDataModel->StructureBuilder();
  LoadLoads(
      "FSDLOAC", "FSDLOAD", TStructureType::fsDistLoad,
      [&](const std::vector<std::int32_t>& A) { builder.SetDistLoads(A); }, [&] { return builder.BuildDistLoads(); });
}

// --- added masses, wells, drains, discontinuities ------------------------------------------

void TZmsLoader::LoadAddedMasses() {
  if (HasErrors()) return;
  if (auto* block = OptionalIntegerBlock("WESMASS"); zms_loader::HasValues(block))
    FDataModel->StructureBuilder().SetAddedMassNodesData(block->ToArray());
}

void TZmsLoader::LoadWells() {
  if (HasErrors()) return;
  if (auto* block = OptionalIntegerBlock("WELLSCO"); zms_loader::HasValues(block))
    FDataModel->StructureBuilder().Build3DWells(block->ToArray(), FDataModel->GenInfo()->NrSideNodes());
}

void TZmsLoader::LoadLineDrains() {
  if (HasErrors()) return;
  if (auto* block = OptionalIntegerBlock("DRAINLC"); zms_loader::HasValues(block))
    FDataModel->StructureBuilder().Build3DLineDrains(block->ToArray(), FDataModel->GenInfo()->NrSideNodes());
}

void TZmsLoader::LoadSurfaceDrains() {
  if (HasErrors()) return;
  if (auto* block = OptionalIntegerBlock("DRAINSC"); zms_loader::HasValues(block))
    FDataModel->StructureBuilder().Build3DSurfaceDrains(block->ToArray());
}

void TZmsLoader::LoadDiscontinuities() {
  using namespace zms_loader;
  if (HasErrors() || !FDataModel->ShouldReadStructures()) return;
  auto* disctch = OptionalIntegerBlock("DISCTCH");
  if (!HasValues(disctch)) return;
  const std::int64_t n = disctch->GetCount();
  const std::string pattern = TranslateText("Wrong size of MSH.%s");
  auto* discont = OptionalIntegerBlock("DISCONT");
  if (!discont || discont->GetCount() != kDiscontinuityNodes * n) {
    AddError(Format(pattern, {std::string("DISCONT")}));
    return;
  }
  auto* localcd = OptionalFloatBlock("LOCALCD");
  if (!localcd || localcd->GetCount() != kDiscontinuityAxes * n) {
    AddError(Format(pattern, {std::string("LOCALCD")}));
    return;
  }
  FDataModel->StructureBuilder().SetDiscontinuities3D(discont->ToArray(), disctch->ToArray(), localcd->ToArray());
}

// --- frames --------------------------------------------------------------------------------

void TFsdLoader::DoLoad() {
  if (HasErrors()) return;
  auto* general = RequiredIntegerBlock("GENERAL", "FSD.GENERALI");
  auto* nodecoo = RequiredFloatBlock("NODECOO", "FSD.NODECOOR");
  if (HasErrors()) return;
  std::vector<std::unique_ptr<TObject>>& frames = FDataModel->Frames();
  frames.clear();
  const std::vector<std::int32_t> numbers = general->ToArray();
  std::vector<double> copy;
  const std::span<const double> xyz = nodecoo->Values(copy);
  auto poly = std::make_unique<TPoly>();
  for (const std::int32_t v : numbers) {
    if (v <= 0) {
      frames.push_back(std::move(poly));
      poly = std::make_unique<TPoly>();
      continue;
    }
    // In 64 bits: 3v - 1 passes the 32-bit range for the largest numbers.
    const std::int64_t last = 3 * std::int64_t{v} - 1;
    if (last >= static_cast<std::int64_t>(xyz.size())) {
      AddWrongSize("FSD.NODECOOR");
      return;
    }
    poly->Add(TQvxPointRec{xyz[static_cast<std::size_t>(last - 2)], xyz[static_cast<std::size_t>(last - 1)],
                           xyz[static_cast<std::size_t>(last)]});
  }
  // A polyline no number closed is not kept.
}

}  // namespace qvx
