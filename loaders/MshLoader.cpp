/*
 * Fills the data model with a mesh, either from the blocks of the mesh file through DoLoad or from
 * the kernel's mesh object through LoadTessikMesh. On both paths nodes and clusters come before
 * the soil elements that refer to them, and the elements before their stress points. The file path
 * compares block sizes with the counts in the general information, so those must be loaded
 * beforehand; a mismatch is recorded as an error and stops further reading. The kernel path sets
 * these counts itself. Structure steps cut blocks into chains and nodes and leave the building to
 * the structure builder.
 */
#include "loaders/MshLoader.h"

#include <algorithm>
#include <array>
#include <type_traits>
#include <cmath>
#include <limits>
#include <numeric>

#include "core/Translate.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "model/GenInfo.h"
#include "model/VistarXWrapper.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/SoilElem2D.h"
#include "model/datamodel/StructureBuilder.h"
#include "model/datamodel/StructurePlate2D.h"

namespace qvx {

namespace msh_loader {

// Filtered elements are numbered from here on, above every real element number.
constexpr std::int32_t kFilteredNumberBase = 0x10000000;
// Input nodes closer than this are one place.
constexpr double kCoincidenceDistance = 1e-10;
// Prescribed displacements below this fix a direction; above kFreeDisplacement they leave it free.
constexpr double kZeroDisplacement = 1e-10;
// Compared with the absolute value, so a large negative displacement also counts as free.
constexpr double kFreeDisplacement = 1e10;
// Start value for the search of the smallest determinant; it survives only when no determinant
// lies below it.
constexpr double kNoDeterminant = 1e200;

// For indexing and sizing only. The value must not be negative, or it wraps to a huge index.
std::size_t Size(std::int64_t AValue) { return static_cast<std::size_t>(AValue); }

// Copies ACount values from position AFrom on. The range is not tested here, so each caller
// compares it with the block size first.
std::vector<std::int32_t> Slice(const std::vector<std::int32_t>& AValues, std::int64_t AFrom, std::int64_t ACount) {
  return {AValues.begin() + AFrom, AValues.begin() + AFrom + ACount};
}

// The values, or none for a missing block.
std::vector<std::int32_t> ValuesOf(TIntegerBlock* ABlock) {
  return ABlock ? ABlock->ToArray() : std::vector<std::int32_t>{};
}

// Reads the values of a numeric block one after the other from position
// AStart on, a chunk at a time, so that large blocks are never copied whole.
// Float blocks of single values are widened to double.
template <class T>
class TValueReader {
public:
  // Keeps a reference, so the block must outlive the reader. Nothing is read until the first Next,
  // which makes a reader on an empty block harmless as long as Next is not called.
  TValueReader(TNumericalBlock& ABlock, std::int32_t AStart) : FBlock(ABlock), FNext(AStart) {}
  T Next() {
    // Both counters start at 0, so the first call fills the buffer as well.
    if (FPos == FFilled) Fill();
    return FBuffer[FPos++];
  }

private:
  static constexpr std::int32_t kChunk = 4096;
  void Fill() {
    // The last chunk is shorter: a block of 5000 values read from position 0 gives 4096 and then
    // 904. Past the end n is 0 or negative.
    const std::int32_t n = std::min(kChunk, FBlock.GetCount() - FNext);
    if constexpr (std::is_same_v<T, double>) {
      // The item size of the block decides at run time, since the same reader type serves single
      // and double precision files.
      if (FBlock.ItemSize() == sizeof(float)) {
        std::array<float, kChunk> singles;
        FBlock.CopyValuesToBuffer(singles.data(), FNext, n);
        // The clamp keeps the range valid when n is negative and control still gets here.
        std::copy(singles.begin(), singles.begin() + std::max(n, 0), FBuffer.begin());
      } else {
        FBlock.CopyValuesToBuffer(FBuffer.data(), FNext, n);
      }
    } else {
      FBlock.CopyValuesToBuffer(FBuffer.data(), FNext, n);
    }
    // Past the end the block raises ERangeError; callers check sizes first.
    if (n <= 0) throw ERangeError(Format("Block \"%s\": index out of bounds: %d", {FBlock.Name(), FNext}));
    // Position and fill level change only after a successful copy, so an exception leaves the
    // reader where it was.
    FNext += n;
    FPos = 0;
    FFilled = n;
  }

  TNumericalBlock& FBlock;
  std::int32_t FNext = 0;
  std::int32_t FPos = 0;
  std::int32_t FFilled = 0;
  std::array<T, kChunk> FBuffer;
};

// A count or index of the kernel mesh as a 32-bit number.
std::int32_t Checked(std::uint64_t AValue) {
  // Without this test a larger value would be cut to 32 bits and could come out as a plausible or
  // negative count.
  if (AValue > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
    throw ERangeError("Range check error");
  return static_cast<std::int32_t>(AValue);
}

// Runs one kernel query that writes its result through a 64-bit reference. The returned status is
// checked before the value is used, then the value is narrowed with a range check.
template <class F>
std::int32_t TessikValue(F AQuery) {
  std::uint64_t value = 0;
  SafeCallCheck(AQuery(value));
  return Checked(value);
}

// The node number a prescribed-displacement triple names (rounded half to even).
std::int32_t NodeNumberOf(double AValue) {
  const double rounded = std::nearbyint(AValue);
  // Written as a negated condition so that NaN, for which both comparisons are false, is rejected
  // too. The cast below would be undefined for NaN or an out-of-range value.
  if (!(rounded >= std::numeric_limits<std::int32_t>::min() && rounded <= std::numeric_limits<std::int32_t>::max()))
    throw ERangeError(Format("Node number %g of MSH.DISPLA2R does not fit", {AValue}));
  return static_cast<std::int32_t>(rounded);
}

// The positions k ≥ 1 of input nodes that lie on an input node of a lower
// position (0 entries and numbers without a node are neither kept nor matched).
std::vector<int> CoincidentInputNodes(const TQvxIntegerList& AInputNodes, const TNodeList& ANodes) {
  // Index is the position in the input node list, not the node number, because the caller deletes
  // by position.
  struct TEntry {
    TQvxPointRec P;
    int Index;
  };
  std::vector<TEntry> entries;
  for (int k = 0; k < AInputNodes.Count(); ++k)
    if (const std::int32_t id = AInputNodes[k]; id != 0)
      if (const TNode node = ANodes.Get(id)) entries.push_back({node.Coord(), k});
  // Sorted by x, only neighbours within the distance along x can lie on each other.
  std::sort(entries.begin(), entries.end(),
            [](const TEntry& A, const TEntry& B) { return A.P.X < B.P.X || (A.P.X == B.P.X && A.Index < B.Index); });
  // Example: positions 0 to 3 hold nodes at places P, Q, P, P. Positions 2 and 3 are returned, and
  // position 0 stays as the one kept for P.
  std::vector<int> coincident;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const TEntry& e = entries[i];
    // No position is lower than 0, so this entry can never be a repeat.
    if (e.Index == 0) continue;
    bool found = false;
    // Walks down from the entry just before i until the gap along x reaches the limit. The match
    // may itself be a repeat, so three nodes in a row, each within the limit of the one before,
    // lose the second and third even if the outer two are further apart.
    for (std::size_t j = i; j-- > 0 && !found && e.P.X - entries[j].P.X < kCoincidenceDistance;)
      found = entries[j].Index < e.Index && TQvxPointRec::Distance(e.P, entries[j].P) < kCoincidenceDistance;
    // The upward walk is needed as well: an entry with a slightly larger x may have the lower
    // position.
    for (std::size_t j = i + 1; j < entries.size() && !found && entries[j].P.X - e.P.X < kCoincidenceDistance; ++j)
      found = entries[j].Index < e.Index && TQvxPointRec::Distance(e.P, entries[j].P) < kCoincidenceDistance;
    if (found) coincident.push_back(e.Index);
  }
  // The entries were visited in order of x; the caller needs ascending positions to delete from
  // the back.
  std::sort(coincident.begin(), coincident.end());
  return coincident;
}

}  // namespace msh_loader

// False for a kernel mesh, so file steps that use this guard leave it alone and LoadTessikMesh
// fills the model instead.
bool TMshLoader::MayRead() const { return !HasErrors() && !FDataModel->IsTessik(); }

// Adds the model's own wish for structures; with it off, nodes, clusters and soil elements are
// still read.
bool TMshLoader::MayReadStructures() const { return MayRead() && FDataModel->ShouldReadStructures(); }

void TMshLoader::DoLoad() {
  const std::string& header = BinFile().Header();
  // The length test comes first so that position 6 exists. A header with the character 7 there
  // takes the short path, which reads nodes, clusters, soil elements and interfaces and nothing
  // else.
  if (header.size() >= 8 && header[6] == '7') {
    LoadNodes();
    LoadClusters();
    LoadSoilElements();
    LoadInterfaces();
    return;
  }
  LoadNodes();
  LoadFixities();
  // Has to follow LoadFixities, because it clears the fixities read there when displacement data
  // is present.
  LoadFixitiesFromDisplacements();
  LoadClusters();
  LoadContour();
  LoadSoilElements();
  LoadStressPoints();
  if (!FDataModel->IsTessik()) LoadContractionNodes();
  LoadInterfaces();
  LoadPlates();
  // Has to follow LoadPlates, since it marks plates that are already in the structure list.
  LoadTunnels();
  LoadGeoTextiles();
  LoadAnchors();
  LoadLoads();
  LoadAddedMasses();
  LoadPrescribedDisplacements();
  LoadEmbeddedBeams();
  LoadDrains();
  LoadWells();
  // Has to follow LoadDrains: it first removes the drains present, so the reverse order would
  // throw away the new ones. LoadNewWells stands in the same relation to LoadWells.
  LoadNewDrains();
  LoadNewWells();
  Load3DLineDrains();
  Load3DWells();
  LoadDiscontinuities();
  LoadCables();
}

// --- soil ----------------------------------------------------------------------------------

void TMshLoader::LoadNodes() {
  if (!MayRead()) return;
  auto* nodecoo = RequiredFloatBlock("NODECOO", "MSH.NODECOOR");
  if (!nodecoo) return;
  // Held in 64 bits so that doubling the count cannot overflow. The block stores x and y in turn,
  // two values per node.
  const std::int64_t count = FDataModel->GenInfo()->NrNodes();
  if (nodecoo->GetCount() != 2 * count) {
    AddWrongSize("MSH.NODECOOR");
    return;
  }
  TNodeList& nodes = FDataModel->Nodes();
  nodes.SetCapacity(nodes.Count() + static_cast<std::int32_t>(count));
  msh_loader::TValueReader<double> xy(*nodecoo, 0);
  for (std::int64_t i = 0; i < count; ++i) {
    // Read into a variable first, because the order in which function arguments are evaluated is
    // not fixed and x and y could otherwise change places.
    const double x = xy.Next();
    nodes.Add(x, xy.Next(), 0.0).SetIsSoilNode(true);
  }
  FDataModel->SetLastMeshNodeIndex(nodes.Count() + 1);
}

// Collects fixed nodes per direction, nodes with fixed rotation and the input nodes. Each block is
// optional, and nothing is collected when only curve results are wanted.
void TMshLoader::LoadFixities() {
  if (!MayRead() || FDataModel->CallType() == TCallType::cltCurveResults) return;
  if (auto* fixatio = OptionalIntegerBlock("FIXATIO")) {
    bool horizontal = true;
    for (const std::int32_t value : fixatio->ToArray()) {
      // A negative value is a switch, not a node. The list 4, 9, -1, 4 fixes nodes 4 and 9 in x
      // and node 4 in y; another negative value would switch back to x.
      if (value < 0) horizontal = !horizontal;
      else (horizontal ? FDataModel->FixationsX() : FDataModel->FixationsY()).Add(value);
    }
  }
  if (auto* fixrota = OptionalIntegerBlock("FIXROTA")) FDataModel->RotFix().AddArray(fixrota->ToArray());
  if (auto* signode = OptionalIntegerBlock("SIGNODE")) {
    const std::vector<std::int32_t> values = signode->ToArray();
    // The first value is not a node and is skipped. The size test also protects subspan, which may
    // not start past the end of an empty list.
    if (values.size() > 1) FDataModel->InputNodes().AddArray(std::span(values).subspan(1));
  }
  TQvxIntegerList& inputNodes = FDataModel->InputNodes();
  const std::vector<int> coincident = msh_loader::CoincidentInputNodes(inputNodes, FDataModel->Nodes());
  // Deleted from the highest position down, so that the positions still to be deleted do not
  // shift.
  for (auto k = coincident.rbegin(); k != coincident.rend(); ++k) inputNodes.Delete(*k);
}

// Derives the fixities from triples of node number, x displacement and y displacement. When the
// block exists its result replaces the earlier lists instead of adding to them.
void TMshLoader::LoadFixitiesFromDisplacements() {
  using namespace msh_loader;
  if (!MayRead() || FDataModel->CallType() == TCallType::cltCurveResults) return;
  auto* displa2 = OptionalFloatBlock("DISPLA2");
  if (!displa2) return;
  FDataModel->FixationsX().Clear();
  FDataModel->FixationsY().Clear();
  FDataModel->FixationsZ().Clear();
  const std::vector<double> values = displa2->ToArray();
  // The bound needs all three values of a triple, so an incomplete one at the end is ignored.
  for (std::size_t t = 0; t + 2 < values.size(); t += 3) {
    const std::int32_t node = NodeNumberOf(values[t]);
    const double ux = std::fabs(values[t + 1]), uy = std::fabs(values[t + 2]);
    // A direction is fixed only if the other one is fixed or free. For zero x, a y of 0 fixes both
    // directions, a y of 1e11 fixes x alone, and a y of 0.05 fixes neither, because the node then
    // has a real prescribed movement.
    if (ux < kZeroDisplacement && (uy < kZeroDisplacement || uy > kFreeDisplacement))
      FDataModel->FixationsX().Add(node);
    if (uy < kZeroDisplacement && (ux < kZeroDisplacement || ux > kFreeDisplacement))
      FDataModel->FixationsY().Add(node);
  }
}

// The block starts with pairs of point count and element count, one per cluster, closed by -1; the
// points of all clusters follow in the same order.
void TMshLoader::LoadClusters() {
  if (!MayRead()) return;
  auto* block = RequiredIntegerBlock("CLUSTER", "MSH.CLUSTERI");
  if (!block) return;
  const std::vector<std::int32_t> values = block->ToArray();
  const auto count = static_cast<std::int64_t>(values.size());
  std::vector<TCluster*> added;
  std::int64_t p = 0;
  for (std::int32_t c = 0;; ++c) {
    p = 2 * std::int64_t{c};
    // Stops at the -1, or near the end of the block if there is none, so that the pair read below
    // lies inside it.
    if (p >= count - 2 || values[msh_loader::Size(p)] == -1) break;
    TCluster* cluster = FDataModel->AddCluster(c + 1);
    cluster->SetNPts(values[msh_loader::Size(p)]);
    cluster->SetNel(values[msh_loader::Size(p + 1)]);
    added.push_back(cluster);
  }
  // One past the separator. In 3, 2, 4, 1, -1 followed by seven points the loop stops at p = 4;
  // the first cluster takes positions 5 to 7 and the second 8 to 11.
  std::int64_t start = p + 1;
  for (TCluster* cluster : added) {
    // A negative point count is as damaged as one running past the end.
    if (cluster->NPts() < 0 || start + cluster->NPts() > count) {
      AddError(TranslateText("Read past end of ") + "MSH.CLUSTERI");
      return;
    }
    for (std::int32_t i = 0; i < cluster->NPts(); ++i) cluster->AddConnectivity(values[msh_loader::Size(start + i)]);
    start += cluster->NPts();
  }
}

void TMshLoader::LoadContour() {
  if (!MayRead()) return;
  auto* contour = RequiredIntegerBlock("CONTOUR", "MSH.CONTOURI");
  if (!contour) return;
  FDataModel->Contour().Clear();
  FDataModel->Contour().AddArray(contour->ToArray());
}

// Creates the elements cluster by cluster. The file stores them in that order without naming the
// cluster, so the element counts set by LoadClusters decide which element belongs where.
void TMshLoader::LoadSoilElements() {
  using namespace msh_loader;
  if (!MayRead()) return;
  const TGenInfo& info = *FDataModel->GenInfo();
  const std::int64_t elementCount = info.NrSoilElements();
  const std::int64_t nodesPerElement = info.NrNodesPerElement();
  auto* soilI = RequiredIntegerBlock("SOILELM", "MSH.SOILELMI");
  // One value precedes the connectivity: 100 elements of 6 nodes need 601 values. An error here
  // does not end the step yet, so a problem in the determinant block is reported as well.
  if (soilI && soilI->GetCount() != nodesPerElement * elementCount + 1) {
    // The connectivity of elements of the other kind: the general file's count does not fit the mesh.
    const std::int64_t other = nodesPerElement == TSoilElem2D6Node::NodeCountOfKind ? TSoilElem2D15Node::NodeCountOfKind
                                                                                    : TSoilElem2D6Node::NodeCountOfKind;
    if (elementCount > 0 && soilI->GetCount() == other * elementCount + 1)
      AddError(Format(TranslateText("%s holds the connectivity of %d-node elements, %s announces %d nodes per element"),
                      {std::string("MSH.SOILELMI"), other, std::string("INP.GENERALI"), nodesPerElement}));
    else AddWrongSize("MSH.SOILELMI");
  }
  auto* soilR = RequiredFloatBlock("SOILELM", "MSH.SOILELMR");
  if (soilR && soilR->GetCount() != elementCount) AddWrongSize("MSH.SOILELMR");
  // Both pointers are used below without a null test; this relies on a missing required block
  // having recorded an error.
  if (HasErrors()) return;
  // The clusters must not ask for more elements than the blocks hold.
  std::int64_t clusterElements = 0;
  // A negative count adds nothing, which agrees with the element loop below that does not run for
  // it.
  for (const TCluster* cluster : FDataModel->Clusters()) clusterElements += std::max(cluster->Nel(), 0);
  if (clusterElements > elementCount) {
    AddWrongSize("MSH.SOILELMI");
    return;
  }

  // Starts at 1 to pass the leading value.
  TValueReader<std::int32_t> connectivity(*soilI, 1);
  const std::vector<double> determinants = soilR->ToArray();
  TNodeList& nodeList = FDataModel->Nodes();
  TSoilElemList& elements = FDataModel->SoilElementList();
  elements.SetCapacity(elements.Count() + static_cast<std::int32_t>(clusterElements));
  // One buffer serves all elements; its entries are overwritten completely for each.
  std::vector<TNode> nodes(Size(nodesPerElement));
  // Here j follows the position in the file and number the element number given out. If the second
  // of three elements is filtered, the third gets number 2 but still takes the determinant at
  // position 2, its own.
  std::int64_t j = 0;
  std::int32_t number = 1;
  elements.StartLargeAdd();
  for (TCluster* cluster : FDataModel->Clusters()) {
    for (std::int32_t e = 0; e < cluster->Nel(); ++e, ++j) {
      // Created under the next real number, which is taken back below if the filter rejects the
      // element.
      TSoilElem* element = FDataModel->CreateNewSoilElement(number, cluster, false, -1, false);
      for (std::int64_t l = 0; l < nodesPerElement; ++l) nodes[Size(l)] = nodeList.Get(connectivity.Next());
      element->SetNodes(nodes);
      // Runs after SetNodes, so the element has its nodes when the filter is tested.
      element->TestFilter();
      if (element->IsFiltered()) {
        // Out of the way of the real numbers until the model removes it.
        const auto old = TSoilElemGlobalID::CreateFromOneBasedIndex(number);
        const auto renumbered = TSoilElemGlobalID::CreateFromZeroBasedIndex(elements.Count() + kFilteredNumberBase);
        // The cluster and the model each keep a list by number; both must change, or the next
        // element would meet the old number in one of them.
        cluster->SoilElemList().Renumber(old, renumbered);
        elements.Renumber(old, renumbered);
      } else {
        ++number;
      }
      element->TestDegenerated();
      element->SetDet(determinants[Size(j)]);
    }
  }
  elements.EndLargeAdd();
  FDataModel->InitializeSoilElements();
  double smallest = kNoDeterminant;
  // The sign is dropped, so an element with negative determinant counts by size. A smallest value
  // of 0.04 gives 0.5 × 0.2 = 0.1; all determinants of the block take part, also those of filtered
  // elements.
  for (const double det : determinants) smallest = std::min(smallest, std::fabs(det));
  FDataModel->GenInfo()->SetSmallestElem(0.5 * std::sqrt(smallest));
}

// Gives each element its stress points and their coordinates. It works on the element list as it
// stands after InitializeSoilElements, not on the announced element count.
void TMshLoader::LoadStressPoints() {
  using namespace msh_loader;
  if (!MayRead()) return;
  auto* gpoints = RequiredFloatBlock("GPOINTS", "MSH.GPOINTSR");
  if (!gpoints) return;
  TSoilElemList& elements = FDataModel->SoilElementList();
  const std::int64_t n = elements.Count();
  const std::int64_t perElement = FDataModel->GenInfo()->NrStressPointsPerElement();
  if (gpoints->GetCount() != 2 * perElement * n) {
    AddWrongSize("MSH.GPOINTSR");
    return;
  }
  TValueReader<double> xs(*gpoints, 0);
  // All x values come first, then all y values. With 2 elements of 3 points the block has 12
  // values, x at 0 to 5 and y at 6 to 11, so two readers move through it in step.
  TValueReader<double> ys(*gpoints, static_cast<std::int32_t>(perElement * n));
  TStressPointList& stressPoints = FDataModel->StressPoints();
  // Reserved once from the first element's point count, to avoid growing while points are created.
  // The capacity is never lowered.
  if (n > 0 && elements[0])
    stressPoints.SetCapacity(
        std::max(stressPoints.Capacity(), static_cast<std::int32_t>(n * elements[0]->NrStressPoints() + 1)));
  for (std::int64_t i = 0; i < n; ++i) {
    TSoilElem* element = elements[static_cast<std::int32_t>(i)];
    element->CreateStressPoints(stressPoints);
    // Point numbers start at 1 and follow the element number: with 12 points per element, the
    // element with zero-based index 2 owns 25 to 36.
    const std::int64_t first = std::int64_t{element->GlobalID().AsZeroBasedIndex()} * element->NrStressPoints() + 1;
    for (std::int64_t k = 0; k < perElement; ++k) {
      TStressPoint* point = stressPoints.Get(static_cast<std::int32_t>(first + k));
      if (!point)
        throw ERangeError(Format("MSH.GPOINTSR: soil element %d has no stress point %d",
                                 {element->GlobalID().AsOneBasedIndex(), static_cast<std::int32_t>(k + 1)}));
      const double x = xs.Next();
      point->SetCoord({x, ys.Next(), 0.0});
    }
  }
  FDataModel->SetStressPointCount(stressPoints.Count());
}

// --- structures ----------------------------------------------------------------------------

bool TMshLoader::SplitChainBlock(TIntegerBlock& ABlock, const std::string& ALabel, std::vector<std::int32_t>& AChains,
                                 std::vector<std::int32_t>& ANodes) {
  // The block holds n chains followed by n groups of side nodes. With 3 side nodes and 8 values, n
  // is 2: two chains, then six nodes. An empty block succeeds with two empty lists.
  const std::int64_t sideNodes = FDataModel->GenInfo()->NrSideNodes();
  const std::int64_t count = ABlock.GetCount();
  // The first test also keeps the remainder from dividing by zero. On failure the output lists are
  // left untouched.
  if (sideNodes < 1 || count % (sideNodes + 1) != 0) {
    AddWrongSize(ALabel);
    return false;
  }
  const std::vector<std::int32_t> values = ABlock.ToArray();
  const std::int64_t n = count / (sideNodes + 1);
  AChains = msh_loader::Slice(values, 0, n);
  ANodes = msh_loader::Slice(values, n, count - n);
  return true;
}

// Reads the interface elements, which have side nodes on two faces and so twice the side node
// count each.
void TMshLoader::LoadInterfaces() {
  using namespace msh_loader;
  if (!MayReadStructures()) return;
  const TGenInfo& info = *FDataModel->GenInfo();
  const std::int64_t elementCount = info.NumIntEl();
  const std::int64_t sideNodes = info.NrSideNodes();
  auto* intchai = RequiredIntegerBlock("INTCHAI", "MSH.INTCHAII");
  if (intchai && intchai->GetCount() != elementCount) AddWrongSize("MSH.INTCHAII");
  auto* intfaceI = RequiredIntegerBlock("INTFACE", "MSH.INTFACEI");
  // The block has two more values per element behind the nodes. For 10 elements with 3 side nodes
  // it holds 80 values, of which the first 60 are the nodes used below.
  if (intfaceI && intfaceI->GetCount() != elementCount * (2 * sideNodes + 2)) AddWrongSize("MSH.INTFACEI");
  if (HasErrors()) return;
  const std::vector<std::int32_t> chains = intchai->ToArray();
  const std::vector<std::int32_t> nodes = Slice(intfaceI->ToArray(), 0, elementCount * 2 * sideNodes);
  std::vector<double> thicknesses;
  if (auto* intfaceR = OptionalFloatBlock("INTFACE")) {
    thicknesses = intfaceR->ToArray();
    // Only ever shortens the list. A block with fewer thicknesses than elements is passed on as
    // short as it is.
    thicknesses.resize(std::min(thicknesses.size(), Size(elementCount)));
  }
  std::vector<double> points;
  if (auto* intfgpo = OptionalFloatBlock("INTFGPO")) {
    if (intfgpo->GetCount() != 2 * sideNodes * elementCount) {
      AddWrongSize("MSH.INTFGPOR");
      return;
    }
    const std::vector<double> xy = intfgpo->ToArray();
    const std::size_t half = xy.size() / 2;
    points.reserve(xy.size());
    // Turns all x then all y into pairs: x1, x2, y1, y2 becomes x1, y1, x2, y2.
    for (std::size_t h = 0; h < half; ++h) points.insert(points.end(), {xy[h], xy[half + h]});
  }
  FDataModel->StructureBuilder().Build2DInterface(nodes, chains, thicknesses, points);
}

// The block is required, but an empty one is valid and hands empty lists to the builder.
void TMshLoader::LoadPlates() {
  if (!MayReadStructures()) return;
  auto* minbeam = RequiredIntegerBlock("MINBEAM", "MSH.MINBEAMI");
  std::vector<std::int32_t> chains, nodes;
  if (!minbeam || !SplitChainBlock(*minbeam, "MSH.MINBEAMI", chains, nodes)) return;
  FDataModel->StructureBuilder().Build2DPlate(FDataModel->GenInfo()->NrSideNodes(), chains, nodes);
}

// The block lists chain numbers, and a chain's position gives the tunnel number. For 4, 7 the
// plates of chain 4 get tunnel 1 and those of chain 7 tunnel 2; a chain listed twice keeps the
// later number.
void TMshLoader::LoadTunnels() {
  if (!MayRead()) return;
  auto* cirbeam = OptionalIntegerBlock("CIRBEAM");
  if (!cirbeam) return;
  const std::vector<std::int32_t> chains = cirbeam->ToArray();
  for (std::size_t q = 0; q < chains.size(); ++q)
    for (TStructure* structure : FDataModel->StructureList())
      if (structure->StructureType() == TStructureType::fsPlate2D && structure->ChainNo() == chains[q])
        if (auto* plate = dynamic_cast<TStructurePlate2D*>(structure))
          plate->SetTunnelID(static_cast<std::int32_t>(q) + 1);
}

void TMshLoader::LoadGeoTextiles() {
  if (!MayReadStructures()) return;
  auto* textile = RequiredIntegerBlock("TEXTILE", "MSH.TEXTILEI");
  std::vector<std::int32_t> chains, nodes;
  if (!textile || !SplitChainBlock(*textile, "MSH.TEXTILEI", chains, nodes)) return;
  FDataModel->StructureBuilder().Build2DGeoTextile(FDataModel->GenInfo()->NrSideNodes(), chains, nodes);
}

void TMshLoader::LoadAnchors() {
  if (!MayReadStructures()) return;
  TStructureBuilder& builder = FDataModel->StructureBuilder();
  // The input file loader passes its own block of this name to the same setter.
  if (auto* fixedan = OptionalFloatBlock("FIXEDAN")) builder.SetFixedAnchorData(fixedan->ToArray());
  auto* nodanch = RequiredIntegerBlock("NODANCH", "MSH.NODANCHI");
  auto* fixanch = RequiredIntegerBlock("FIXANCH", "MSH.FIXANCHI");
  // Both blocks are fetched before this test, so that two missing ones are both reported and
  // neither pointer is null below.
  if (HasErrors()) return;
  if (nodanch->GetCount() > 0) builder.Build2DNodeToNodeAnchors(nodanch->ToArray());
  if (fixanch->GetCount() > 0) builder.Build2DFixedAnchors(fixanch->ToArray());
}

// Loads come in two systems, A and B, and are built in that order, A before B, for points as well
// as lines. All four blocks are examined before the first return.
void TMshLoader::LoadLoads() {
  using namespace msh_loader;
  if (!MayRead()) return;
  auto* traloadI = RequiredIntegerBlock("TRALOAD", "MSH.TRALOADI");
  if (traloadI && traloadI->GetCount() < 3) AddWrongSize("MSH.TRALOADI");
  auto* traloadR = RequiredFloatBlock("TRALOAD", "MSH.TRALOADR");
  auto* nforcesI = RequiredIntegerBlock("NFORCES", "MSH.NFORCESI");
  if (nforcesI && nforcesI->GetCount() < 2) AddWrongSize("MSH.NFORCESI");
  auto* nforcesR = RequiredFloatBlock("NFORCES", "MSH.NFORCESR");
  if (HasErrors()) return;
  TStructureBuilder& builder = FDataModel->StructureBuilder();

  // Point loads: a and b nodes of systems A and B; their x values, then their y values.
  const std::vector<std::int32_t> forceNodes = nforcesI->ToArray();
  const std::vector<double> forces = nforcesR->ToArray();
  const std::int64_t a = forceNodes[0], b = forceNodes[1];
  // The counts come from the file, so they are tested for sign and against the size before any
  // slice is cut. Extra values at the end are accepted.
  if (a < 0 || b < 0 || 2 + a + b > static_cast<std::int64_t>(forceNodes.size())) {
    AddWrongSize("MSH.NFORCESI");
    return;
  }
  if (2 * (a + b) > static_cast<std::int64_t>(forces.size())) {
    AddWrongSize("MSH.NFORCESR");
    return;
  }
  // For a = 2 and b = 1 the values are x1, x2, y1, y2, x3, y3. System A starts at value 0 and
  // system B at 2 × a = 4, and each pair is put together from two places ACount apart.
  const auto buildPointLoads = [&](std::int64_t AFirstNode, std::int64_t ACount, std::int64_t AFirstValue) {
    std::vector<double> directions;
    directions.reserve(Size(2 * ACount));
    for (std::int64_t i = 0; i < ACount; ++i)
      directions.insert(directions.end(), {forces[Size(AFirstValue + i)], forces[Size(AFirstValue + ACount + i)]});
    builder.BuildPointLoads2D(Slice(forceNodes, AFirstNode, ACount), directions);
  };
  buildPointLoads(2, a, 0);
  buildPointLoads(2 + a, b, 2 * a);

  // Line loads: d element numbers, -1, d × S nodes, one value, then e element
  // numbers, -1, e × S nodes; 2S values per element.
  const std::vector<std::int32_t> lines = traloadI->ToArray();
  const std::vector<double> lineValues = traloadR->ToArray();
  const std::int64_t sideNodes = FDataModel->GenInfo()->NrSideNodes();
  const auto count = static_cast<std::int64_t>(lines.size());
  // Returns -1 if there is no separator from the given position on; the callers read that as a
  // system without elements.
  const auto separatorFrom = [&](std::int64_t AFrom) -> std::int64_t {
    for (std::int64_t i = AFrom; i < count; ++i)
      if (lines[Size(i)] == -1) return i;
    return -1;
  };
  const std::int64_t firstSeparator = separatorFrom(0);
  const std::int64_t d = firstSeparator < 0 ? 0 : firstSeparator;
  // Skips d numbers, the separator, d × S nodes and the one value between the systems. With d = 2
  // and 3 side nodes, the separator is at 2, the nodes at 3 to 8, the single value at 9, and
  // system B starts at 10.
  const std::int64_t startB = d * (sideNodes + 1) + 2;
  // The search must not begin earlier, or the value between the systems could be taken for the
  // separator if it is -1.
  const std::int64_t secondSeparator = startB < count ? separatorFrom(startB) : -1;
  const std::int64_t e = secondSeparator < 0 ? 0 : secondSeparator - startB;
  if (sideNodes < 1 || d + 1 + d * sideNodes > count || (e > 0 && startB + e + 1 + e * sideNodes > count)) {
    AddWrongSize("MSH.TRALOADI");
    return;
  }
  // System A's values come first, so system B's start at 2 × S × d. One comparison covers both.
  if (2 * sideNodes * (d + e) > static_cast<std::int64_t>(lineValues.size())) {
    AddWrongSize("MSH.TRALOADR");
    return;
  }
  const auto buildLineLoads = [&](std::int64_t AFirst, std::int64_t ACount, std::int64_t AFirstValue) {
    const std::vector<double> values(lineValues.begin() + AFirstValue,
                                     lineValues.begin() + AFirstValue + 2 * sideNodes * ACount);
    builder.BuildLineLoads2D(static_cast<std::int32_t>(sideNodes), Slice(lines, AFirst, ACount),
                             Slice(lines, AFirst + ACount + 1, ACount * sideNodes), values);
  };
  buildLineLoads(0, d, 0);
  buildLineLoads(startB, e, 2 * sideNodes * d);
}

void TMshLoader::LoadAddedMasses() {
  using namespace msh_loader;
  // Tests the errors directly instead of through MayRead, so this step does not leave out a kernel
  // mesh.
  if (HasErrors() || !FDataModel->ShouldReadStructures()) return;
  auto* wesmass = OptionalIntegerBlock("WESMASS");
  if (!wesmass || wesmass->GetCount() == 0) return;
  const std::vector<std::int32_t> values = wesmass->ToArray();
  const std::int64_t sideNodes = FDataModel->GenInfo()->NrSideNodes();
  const auto separator = std::find(values.begin(), values.end(), -1);
  // Number of entries before the separator. With 3 side nodes, two entries, -1 and six nodes make
  // 9 values and m is 2. Without a separator m equals the size, and the test below reports it.
  const std::int64_t m = separator - values.begin();
  if (separator == values.end() || sideNodes < 1 || m + 1 + m * sideNodes > static_cast<std::int64_t>(values.size())) {
    AddWrongSize("MSH.WESMASSI");
    return;
  }
  // The builder takes the nodes first and the leading entries second, the reverse of their order
  // in the block.
  FDataModel->StructureBuilder().Build2DAddedMasses(static_cast<std::int32_t>(sideNodes),
                                                    Slice(values, m + 1, m * sideNodes), Slice(values, 0, m));
}

void TMshLoader::LoadPrescribedDisplacements() {
  if (!MayReadStructures()) return;
  auto* presdisI = OptionalIntegerBlock("PRESDIS");
  if (!presdisI || presdisI->GetCount() == 0) return;
  std::vector<std::int32_t> chains, nodes;
  if (!SplitChainBlock(*presdisI, "MSH.PRESDISI", chains, nodes)) return;
  // Optional as a pair, but once the integer block has content the values become required.
  auto* presdisR = RequiredFloatBlock("PRESDIS", "MSH.PRESDISR");
  if (!presdisR) return;
  FDataModel->StructureBuilder().Build2DPrescibedDispl(FDataModel->GenInfo()->NrSideNodes(), chains, nodes,
                                                       presdisR->ToArray());
}

bool TMshLoader::ReadElementAndChainBlocks(const std::string& AElementName, const std::string& AChainName,
                                           const std::string& AElementLabel, const std::string& AChainLabel,
                                           std::vector<std::int32_t>& ANodes, std::vector<std::int32_t>& AChains) {
  // Returns false both when there is nothing to load and when a size is wrong; only the second
  // case records an error, so callers can simply skip building.
  auto* elements = OptionalIntegerBlock(AElementName);
  if (!elements || elements->GetCount() == 0) return false;
  // Each element has two sets of side nodes and one chain. With 3 side nodes, 12 node values make
  // 2 elements and need exactly 2 chains.
  const std::int64_t perElement = 2 * std::int64_t{FDataModel->GenInfo()->NrSideNodes()};
  if (perElement < 1 || elements->GetCount() % perElement != 0) {
    AddWrongSize(AElementLabel);
    return false;
  }
  // A missing chain block becomes an empty list, which then fails the comparison, because at least
  // one element exists at this point.
  AChains = msh_loader::ValuesOf(OptionalIntegerBlock(AChainName));
  if (static_cast<std::int64_t>(AChains.size()) != elements->GetCount() / perElement) {
    AddWrongSize(AChainLabel);
    return false;
  }
  ANodes = elements->ToArray();
  return true;
}

void TMshLoader::LoadEmbeddedBeams() {
  if (!MayReadStructures()) return;
  std::vector<std::int32_t> nodes, chains;
  // The helper returns nodes before chains while the builder expects chains before nodes. Both are
  // lists of the same type, so a mix-up would compile.
  if (ReadElementAndChainBlocks("EMBBEAM", "EMBBECH", "MSH.EMBBEAMI", "MSH.EMBBEAMI, EMBBECHI.Count ", nodes, chains))
    FDataModel->StructureBuilder().BuildEmbeddedBeams(FDataModel->GenInfo()->NrSideNodes(), chains, nodes);
}

void TMshLoader::LoadCables() {
  if (!MayReadStructures()) return;
  std::vector<std::int32_t> nodes, chains;
  if (ReadElementAndChainBlocks("CABLCON", "CABLBCH", "MSH.CABLCONI", "MSH.CABLCONI, CABLBCHI.Count ", nodes, chains))
    FDataModel->StructureBuilder().BuildCables2D(FDataModel->GenInfo()->NrSideNodes(), chains, nodes);
}

// What is built here is provisional: LoadNewDrains later clears the drains from the structure
// list.
void TMshLoader::LoadDrains() {
  if (!MayReadStructures()) return;
  auto* ndrains = OptionalIntegerBlock("NDRAINS");
  if (!ndrains || ndrains->GetCount() == 0) return;
  std::vector<std::int32_t> chains, nodes;
  if (!SplitChainBlock(*ndrains, "MSH.NDRAINSI", chains, nodes)) return;
  FDataModel->StructureBuilder().BuildDrains(FDataModel->GenInfo()->NrSideNodes(), chains, nodes);
}

// Unlike the drains, this block has no chain part, so its size only has to be a multiple of the
// side node count.
void TMshLoader::LoadWells() {
  if (!MayReadStructures()) return;
  auto* nodwell = OptionalIntegerBlock("NODWELL");
  if (!nodwell || nodwell->GetCount() == 0) return;
  const std::int32_t sideNodes = FDataModel->GenInfo()->NrSideNodes();
  if (sideNodes < 1 || nodwell->GetCount() % sideNodes != 0) {
    AddWrongSize("MSH.NODWELLI");
    return;
  }
  FDataModel->StructureBuilder().BuildWells(sideNodes, nodwell->ToArray());
}

// The index block holds a node count per structure and the node block all their nodes in sequence.
// Counts 3, 2 with nodes 7, 8, 9, 4, 5 call ABuild(3, 1, {7, 8, 9}) and ABuild(2, 2, {4, 5}); the
// chain number is the position plus 1.
template <class TBuild>
void TMshLoader::LoadIndexedStructures(const std::string& AIndexName, const std::string& ANodeName,
                                       const std::string& ALabel, TBuild ABuild) {
  if (!MayReadStructures()) return;
  auto* index = OptionalIntegerBlock(AIndexName);
  auto* nodeBlock = OptionalIntegerBlock(ANodeName);
  if (!index || !nodeBlock || index->GetCount() == 0 || nodeBlock->GetCount() == 0) return;
  const std::vector<std::int32_t> counts = index->ToArray();
  const std::vector<std::int32_t> nodes = nodeBlock->ToArray();
  std::int64_t next = 0;
  for (std::size_t k = 0; k < counts.size(); ++k) {
    const std::int64_t c = counts[k];
    // Tested for each structure, so those before a bad count have already been built when the
    // error is recorded. A count of 0 is valid and calls ABuild with an empty list.
    if (c < 0 || next + c > static_cast<std::int64_t>(nodes.size())) {
      AddWrongSize(ALabel);
      return;
    }
    ABuild(static_cast<std::int32_t>(c), static_cast<std::int32_t>(k) + 1, msh_loader::Slice(nodes, next, c));
    next += c;
  }
}

void TMshLoader::LoadNewDrains() {
  // Drains of the old form never survive: the new form replaces them.
  FDataModel->StructureList().RemoveFromList(TStructureType::fsDrain);
  TStructureBuilder& builder = FDataModel->StructureBuilder();
  LoadIndexedStructures("BCDRAII", "BCDRAIC", "MSH.BCDRAICI",
                        [&](std::int32_t ACount, std::int32_t AChain, const std::vector<std::int32_t>& ANodes) {
                          builder.BuildNewDrains(ACount, AChain, ANodes, 0.0);
                        });
}

void TMshLoader::LoadNewWells() {
  // Not tied to any guard or block: the wells present are removed even if no new ones follow.
  FDataModel->StructureList().RemoveFromList(TStructureType::fsWell);
  TStructureBuilder& builder = FDataModel->StructureBuilder();
  LoadIndexedStructures("BCWELLI", "BCWELLC", "MSH.BCWELLCI",
                        [&](std::int32_t ACount, std::int32_t AChain, const std::vector<std::int32_t>& ANodes) {
                          builder.BuildNewWells(ACount, AChain, ANodes, 0.0, 0.0);
                        });
}

void TMshLoader::Load3DLineDrains() {
  if (!MayReadStructures()) return;
  auto* drainlc = OptionalIntegerBlock("DRAINLC");
  if (!drainlc || drainlc->GetCount() == 0) return;
  // The list goes over whole and the builder receives the side node count to divide it. Here the
  // count is the last argument, not the first as in BuildWells.
  FDataModel->StructureBuilder().Build3DLineDrains(drainlc->ToArray(), FDataModel->GenInfo()->NrSideNodes());
}

void TMshLoader::Load3DWells() {
  if (!MayReadStructures()) return;
  auto* wellsco = OptionalIntegerBlock("WELLSCO");
  if (!wellsco || wellsco->GetCount() == 0) return;
  FDataModel->StructureBuilder().Build3DWells(wellsco->ToArray(), FDataModel->GenInfo()->NrSideNodes());
}

void TMshLoader::LoadDiscontinuities() {
  if (HasErrors() || !FDataModel->ShouldReadStructures()) return;
  auto* disctch = OptionalIntegerBlock("DISCTCH");
  if (!disctch || disctch->GetCount() == 0) return;
  auto* discont = OptionalIntegerBlock("DISCONT");
  // Chains without a node block are passed over quietly, whereas a missing direction block further
  // down is an error.
  if (!discont) return;
  const std::int64_t n = disctch->GetCount();
  const std::string pattern = TranslateText("Wrong size of MSH.%s");
  // Two sets of side nodes per chain entry: 4 entries with 3 side nodes need 24 values. The
  // product is formed in 64 bits because n is.
  if (discont->GetCount() != n * 2 * FDataModel->GenInfo()->NrSideNodes()) {
    AddError(Format(pattern, {"DISCONT"}));
    return;
  }
  auto* discdir = OptionalIntegerBlock("DISCDIR");
  if (!discdir || discdir->GetCount() != n) {
    AddError(Format(pattern, {"DISCDIR"}));
    return;
  }
  FDataModel->StructureBuilder().BuildDiscontinuities2D(discont->ToArray(), disctch->ToArray(), discdir->ToArray());
}

// --- the kernel's mesh ---------------------------------------------------------------------

void TMshLoader::LoadTessikMesh() {
  // The order is binding: the element step walks the clusters and looks up nodes, and the stress
  // and material point steps use the elements and the clusters' element counts.
  if (!FDataModel->IsTessik()) return;
  LoadTessikClusters();
  LoadTessikNodes();
  LoadTessikSoilElements();
  LoadTessikStressPoints();
  LoadTessikMaterialPoints();
}

void TMshLoader::LoadTessikClusters() {
  using msh_loader::TessikValue;
  IMesh& mesh = *FDataModel->TessikMesh();
  const std::int32_t count = TessikValue([&](std::uint64_t& V) { return mesh.GetClusterCount(V); });
  for (std::int32_t i = 0; i < count; ++i) {
    // Kernel indices start at 0 and cluster numbers at 1. Later steps use a cluster's list
    // position as its kernel index, so clusters must be added in kernel order.
    TCluster* cluster = FDataModel->AddCluster(i + 1);
    // The kernel path gives the cluster no outline points, only its element count.
    cluster->SetNPts(0);
    const std::int32_t elements =
        TessikValue([&](std::uint64_t& V) { return mesh.GetClusterElementCount(static_cast<std::uint64_t>(i), V); });
    cluster->SetNel(elements);
    cluster->AnticipateSoilElementCount(elements);
  }
}

void TMshLoader::LoadTessikNodes() {
  using msh_loader::TessikValue;
  IMesh& mesh = *FDataModel->TessikMesh();
  const std::int32_t count = TessikValue([&](std::uint64_t& V) { return mesh.GetNodeCount(V); });
  FDataModel->GenInfo()->SetNrNodes(count);
  TNodeList& nodes = FDataModel->Nodes();
  nodes.SetCapacity(nodes.Count() + count);
  // Added in kernel order, because the element step looks up kernel node i as number i + 1.
  for (std::int32_t i = 0; i < count; ++i) {
    double x = 0, y = 0, z = 0;
    SafeCallCheck(mesh.GetNodeCoordinates(static_cast<std::uint64_t>(i), x, y, z));
    nodes.Add(x, y, z).SetIsSoilNode(true);
  }
  FDataModel->SetLastMeshNodeIndex(nodes.Count() + 1);
}

void TMshLoader::LoadTessikSoilElements() {
  using msh_loader::TessikValue;
  IMesh& mesh = *FDataModel->TessikMesh();
  TGenInfo& info = *FDataModel->GenInfo();
  const std::int32_t elementCount = TessikValue([&](std::uint64_t& V) { return mesh.GetSoilElementCount(V); });
  info.SetNrSoilElements(elementCount);
  // Element 0 supplies the general figure; the loop below still asks each element for its own node
  // count.
  info.SetNrNodesPerElement(TessikValue([&](std::uint64_t& V) { return mesh.GetElementNodeCount(0, V); }));
  FDataModel->AnticipateSoilElementCount(elementCount);
  TNodeList& nodeList = FDataModel->Nodes();
  TSoilElemList& elements = FDataModel->SoilElementList();
  std::vector<TNode> nodes;
  elements.StartLargeAdd();
  for (std::int32_t i = 0; i < FDataModel->Clusters().Count(); ++i) {
    TCluster* cluster = FDataModel->Clusters()[i];
    const auto clusterIndex = static_cast<std::uint64_t>(i);
    for (std::int32_t l = 0; l < cluster->Nel(); ++l) {
      // Translates the position within the cluster to the index in the whole mesh, which the other
      // element queries expect.
      const std::int32_t d = TessikValue(
          [&](std::uint64_t& V) { return mesh.GetGlobalElementIndex(clusterIndex, static_cast<std::uint64_t>(l), V); });
      const auto index = static_cast<std::uint64_t>(d);
      // A single material point is enough for the element to be created as one with material
      // points.
      const bool isMPM = TessikValue([&](std::uint64_t& V) { return mesh.GetElementMaterialPointCount(index, V); }) > 0;
      TSoilElem* element = FDataModel->CreateNewSoilElement(
          TSoilElemGlobalID::CreateFromZeroBasedIndex(d).AsOneBasedIndex(), cluster, true, l, isMPM);
      const std::int32_t nodeCount = TessikValue([&](std::uint64_t& V) { return mesh.GetElementNodeCount(index, V); });
      // Fitted to each element, so no nodes of a larger previous element remain at the end.
      nodes.resize(static_cast<std::size_t>(nodeCount));
      for (std::int32_t k = 0; k < nodeCount; ++k) {
        const std::int32_t node =
            TessikValue([&](std::uint64_t& V) { return mesh.GetElementNode(index, static_cast<std::uint64_t>(k), V); });
        nodes[static_cast<std::size_t>(k)] = nodeList.Get(node + 1);
      }
      element->SetNodes(nodes);
      element->SetIsActive(true);
      element->TestDegenerated();
      // The file supplies determinants, the kernel does not, so they are computed here once the
      // nodes are set.
      element->CalculateDet();
    }
  }
  elements.EndLargeAdd();
  FDataModel->InitializeSoilElements();
}

void TMshLoader::LoadTessikStressPoints() {
  using msh_loader::TessikValue;
  IMesh& mesh = *FDataModel->TessikMesh();
  const std::int32_t count = TessikValue([&](std::uint64_t& V) { return mesh.GetStressPointCount(V); });
  const std::int32_t elementCount = TessikValue([&](std::uint64_t& V) { return mesh.GetSoilElementCount(V); });
  TStressPointList& stressPoints = FDataModel->StressPoints();
  stressPoints.SetCapacity(count);
  // The list gets its full length before any element creates its points, since those are then
  // looked up by number.
  stressPoints.SetCount(count);
  FDataModel->SetStressPointCount(count);
  TGenInfo& info = *FDataModel->GenInfo();
  info.SetNrStressPointsPerElement(0);
  TSoilElemList& elements = FDataModel->SoilElementList();
  // The smaller count limits the loop, so neither the element list nor the kernel is asked for an
  // element it does not have.
  const std::int32_t last = std::min(elements.Count(), elementCount);
  for (std::int32_t e = 0; e < last; ++e) {
    TSoilElem* element = elements[e];
    element->CreateStressPoints(stressPoints);
    const std::int32_t perElement = element->NrStressPoints();
    // Written again for each element, so the last one's count remains; without elements it stays
    // 0.
    info.SetNrStressPointsPerElement(perElement);
    // Assumes the same point count for all elements before this one. With 12 points and zero-based
    // index 3, the numbers run from 37 to 48.
    const std::int64_t first = std::int64_t{element->GlobalID().AsZeroBasedIndex()} * perElement + 1;
    for (std::int32_t k = 0; k < perElement; ++k) {
      double x = 0, y = 0, z = 0;
      SafeCallCheck(
          mesh.GetStressPointCoordinates(static_cast<std::uint64_t>(e), static_cast<std::uint64_t>(k), x, y, z));
      TStressPoint* point = stressPoints.Get(static_cast<std::int32_t>(first + k));
      if (!point) throw ERangeError("Range check error");
      point->SetCoord({x, y, z});
    }
  }
}

void TMshLoader::LoadTessikMaterialPoints() {
  using msh_loader::TessikValue;
  IMesh& mesh = *FDataModel->TessikMesh();
  FDataModel->SetMaterialPointCount(TessikValue([&](std::uint64_t& V) { return mesh.GetMaterialPointCount(V); }));
  TGenInfo& info = *FDataModel->GenInfo();
  // Stays 0 if no cluster has both elements and material points.
  info.SetNrMaterialPointsPerElement(0);
  for (std::int32_t i = 0; i < FDataModel->Clusters().Count(); ++i) {
    TCluster* cluster = FDataModel->Clusters()[i];
    const auto index = static_cast<std::uint64_t>(i);
    const std::int32_t points =
        TessikValue([&](std::uint64_t& V) { return mesh.GetClusterMaterialPointCount(index, V); });
    // The first cluster with elements and points decides for the whole mesh, and the test also
    // rules out dividing by zero. The division drops the remainder: 100 points in 30 elements give
    // 3.
    if (cluster->Nel() != 0 && points != 0) {
      info.SetNrMaterialPointsPerElement(points / cluster->Nel());
      return;
    }
  }
}

}  // namespace qvx
