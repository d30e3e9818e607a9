#include "features/sections/NodeStressPointFinder.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <unordered_set>

#include "features/sections/MaterialPointsTemporaryInterface.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/NodeStressPoints.h"
#include "model/datamodel/ResultData.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/StressPoints.h"
#include "model/datamodel/Structure.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"

namespace qvx {

namespace node_stress_point_finder {

constexpr double kSqrt3 = 1.7320508075688772;
// The grid's cells per axis at most (the largest models stay near one element a cell).
constexpr std::int32_t kMaxCellsPerAxis = 512;

struct TPointSets {
  bool SoilNodes = false;
  bool StructureNodes = false;
  bool SoilStressPoints = false;
  bool MaterialPoints = false;
};

TPointSets PointSetsOf(std::int32_t AFilterKind) {
  switch (AFilterKind) {
    case 0: return {true, true, true, true};
    case 1: return {true, false, true, true};
    case 2: return {true, false, false, false};
    default: throw Exception(Format("Fatal error: unexpected node stress point filter type: %d", {AFilterKind}));
  }
}

bool Searched(const TSoilElem* AElement) { return AElement && AElement->IsActive() && !AElement->IsFiltered(); }

bool IsRigidBodyPoint(const TNodeStressPoint& APoint) { return APoint.StructureType() == TStructureType::fsRigidBody; }

// What makes a structure node's entry equal to another: the node, the type and
// the number; for a rigid body its number alone.
struct TStructureEntryKey {
  const void* Nodes = nullptr;
  std::int32_t Slot = 0;
  TStructureType Type = TStructureType::fsNone;
  std::int32_t ID = 0;
  bool operator==(const TStructureEntryKey&) const = default;
};

struct TStructureEntryKeyHash {
  std::size_t operator()(const TStructureEntryKey& AKey) const noexcept {
    std::size_t h = std::hash<const void*>{}(AKey.Nodes);
    h = h * 1000003u ^ static_cast<std::size_t>(static_cast<std::uint32_t>(AKey.Slot));
    h = h * 1000003u ^ static_cast<std::size_t>(AKey.Type);
    return h * 1000003u ^ static_cast<std::size_t>(static_cast<std::uint32_t>(AKey.ID));
  }
};

TStructureEntryKey StructureEntryKeyOf(const TNode& ANode, TStructureType AType, std::int32_t AID) {
  if (AType == TStructureType::fsRigidBody) return {nullptr, 0, AType, AID};
  return {ANode.List(), ANode.Slot(), AType, AID};
}

// A set of the nodes of one search: open addressing over the slots of the
// list the first node belongs to, in a table sized for the references it will
// be offered (a hashed container's allocation per node costs more than the
// rest of a pick); nodes of other lists in a hashed set beside it.
class TNodeSet {
public:
  explicit TNodeSet(std::size_t AReferences) {
    std::size_t size = 16;
    while (size < AReferences) size *= 2;
    FSlots.assign(size, -1);
    FMask = size - 1;
  }
  // Whether the node was not in the set before.
  bool Insert(const TNode& ANode) {
    if (!FList) FList = ANode.List();
    if (ANode.List() != FList || ANode.Slot() < 0) return FOthers.insert(ANode).second;
    const std::int32_t key = ANode.Slot();
    for (std::size_t at = (static_cast<std::uint64_t>(key) * 0x9E3779B97F4A7C15ull >> 32) & FMask;;
         at = (at + 1) & FMask) {
      std::int32_t& slot = FSlots[at];
      if (slot < 0) {
        // Distinct nodes stay well below the references (an element shares its nodes), so the table never fills.
        slot = key;
        return true;
      }
      if (slot == key) return false;
    }
  }

private:
  std::vector<std::int32_t> FSlots;
  std::size_t FMask = 0;
  const TNodeList* FList = nullptr;
  std::unordered_set<TNode, TNodeHandleHash> FOthers;
};

}  // namespace node_stress_point_finder

namespace nspf = node_stress_point_finder;

// --- the criteria ---------------------------------------------------------------------------------

double TClosestPointCriteria::GetClosestPointSearchRadius(TDataModel& ADataModel, const TQvxPointRec& APoint) {
  const TSoilElemList& elements = ADataModel.SoilElementList();
  if (elements.Count() == 0) return -1;
  TSoilElem* found = nullptr;
  if (!ADataModel.FindSoilElementAt(APoint, found, {}, false) || !found) {
    double nearest = std::numeric_limits<double>::infinity();
    for (TSoilElem* element : elements) {
      if (!element) continue;
      const double distance = TQvxPointRec::Distance(element->GetCenterPoint(), APoint);
      // A later element replaces the one kept only when strictly nearer.
      if (!found || distance < nearest) {
        found = element;
        nearest = distance;
      }
    }
  }
  return found ? found->GetApproximateSize() * nspf::kSqrt3 : -1;
}

void TClosestPointCriteria::Initialize(TDataModel& ADataModel, TNodeStressPointList&) {
  FPassed.clear();
  FMaxDistance = GetClosestPointSearchRadius(ADataModel, FPoint);
  // Squares this far above the radius's square have roots beyond it whatever
  // the rounding; every square beyond it when there is no radius.
  FFarSquared = FMaxDistance >= 0 ? FMaxDistance * FMaxDistance * (1 + 1e-9) : -1;
}

void TClosestPointCriteria::Finalize(TNodeStressPointList& AList) {
  // The distances of the points that passed, in the order they passed: the
  // finder lists the soil points in that order, so each entry that is the
  // next of them takes its distance from there instead of finding its
  // position again; any other entry is measured.
  std::size_t next = 0;
  const auto known = [&](const TNodeStressPoint& AEntry, double& ADistance) {
    if (AEntry.StructureType() != TStructureType::fsNone) return false;
    const TPointVariant& point = AEntry.Point();
    // The stress points passed after every node (structure nodes that passed
    // without an entry of their own are stepped over).
    if (point.Discriminator() == TPointVariant::TDiscriminator::dStressPoint)
      while (next < FPassed.size() && !FPassed[next].StressPoint) ++next;
    if (next >= FPassed.size()) return false;
    const TPassed& passed = FPassed[next];
    const bool same = passed.StressPoint ? point.Discriminator() == TPointVariant::TDiscriminator::dStressPoint &&
                                               point.AsStressPoint() == passed.StressPoint
                                         : point.Discriminator() == TPointVariant::TDiscriminator::dNode &&
                                               point.AsNode() == passed.Node;
    if (!same) return false;
    ADistance = passed.Distance;
    ++next;
    return true;
  };
  SortNodeStressPointListByDistance(FPoint, AList, known);
  FPassed.clear();
}

bool TClosestPointCriteria::DoesItPass(const TNode& ANode) {
  const TQvxPointRec& at = ANode.Coord();
  if (FarBeyond(at)) return false;
  const double distance = TQvxPointRec::Distance(FPoint, at);
  if (distance > FMaxDistance) return false;
  FPassed.push_back({ANode, nullptr, distance});
  return true;
}

bool TClosestPointCriteria::DoesItPass(const TStressPoint& AStressPoint) {
  const TQvxPointRec at = AStressPoint.Coord();
  if (FarBeyond(at)) return false;
  const double distance = TQvxPointRec::Distance(FPoint, at);
  if (distance > FMaxDistance) return false;
  FPassed.push_back({TNode(), &AStressPoint, distance});
  return true;
}

std::vector<TMaterialPointWithCoordinateRec> TClosestPointCriteria::CreatePassingMaterialPointList(
    TDataModel& ADataModel) {
  if (FMaxDistance < 0) return {};
  return TMaterialPointsTemporaryInterface::CreateMaterialPointsList_PointsInSphere(
      ADataModel.TessikMesh(), ADataModel.ResultData() ? ADataModel.ResultData()->TessikResults() : nullptr,
      ADataModel.StepNr(), FPoint.X, FPoint.Y, FPoint.Z, FMaxDistance, 0);
}

bool TEqualIdCriteria::DoesItPass(const TNode& ANode) { return ANode.ID() == FId; }

bool TEqualIdCriteria::DoesItPass(const TStressPoint& AStressPoint) { return AStressPoint.ID() == FId; }

void SortNodeStressPointListByDistance(const TQvxPointRec& APoint, TNodeStressPointList& AList,
                                       const std::function<bool(const TNodeStressPoint&, double&)>& AKnown) {
  // Rigid-body points first, then by distance; each entry's distance once (a
  // stress point's position is computed from its element). A distance is never
  // negative, so its bits order as the number does; the top bit puts the
  // other points behind the rigid-body ones, and one integer compares faster
  // than the pair of flag and distance.
  AList.SortByKey([&](const TNodeStressPoint& AEntry) {
    double distance = 0;
    if (!AKnown || !AKnown(AEntry, distance)) distance = TQvxPointRec::Distance(AEntry.Coord(), APoint);
    return std::bit_cast<std::uint64_t>(distance) | (nspf::IsRigidBodyPoint(AEntry) ? 0 : std::uint64_t{1} << 63);
  });
}

// --- the grid of the elements ---------------------------------------------------------------------

// Every soil element of a model (active or not: the flags are asked at each
// search) in each cell its box overlaps, over the box of all elements.
class TNodeStressPointFinder::TElementGrid {
public:
  explicit TElementGrid(TDataModel& ADataModel) : FModel(&ADataModel), FFingerprint(FingerprintOf(ADataModel)) {
    const TSoilElemList& elements = ADataModel.SoilElementList();
    const std::size_t count = static_cast<std::size_t>(elements.Count());
    FElements.reserve(count);
    FBoxes.reserve(count);
    for (TSoilElem* element : elements) {
      if (!element || element->NodeCount() == 0) continue;
      TBoxRec box;
      for (std::int32_t i = 0; i < element->NodeCount(); ++i)
        if (const TNode node = element->Node(i)) box.Expand(node.Coord());
      if (!box.Valid()) continue;
      FElements.push_back(element);
      FBoxes.push_back(box);
      FBounds.Expand(box);
    }
    if (FElements.empty()) return;
    // About one element a cell, over the axes the model extends along.
    double volume = 1;
    int dimensions = 0;
    for (int a = 0; a < 3; ++a)
      if (FBounds.Max[a] > FBounds.Min[a]) {
        volume *= FBounds.Max[a] - FBounds.Min[a];
        ++dimensions;
      }
    const double step =
        dimensions == 0 ? 1.0 : std::pow(volume / static_cast<double>(FElements.size()), 1.0 / dimensions);
    for (int a = 0; a < 3; ++a) {
      const double extent = FBounds.Max[a] - FBounds.Min[a];
      FCells[a] = extent > 0 && step > 0
                      ? std::clamp(static_cast<std::int32_t>(std::ceil(extent / step)), 1, nspf::kMaxCellsPerAxis)
                      : 1;
      FStep[a] = extent > 0 ? extent / FCells[a] : 1.0;
    }
    // An element no larger than two cells along each axis is kept in the one
    // cell of its box's centre, and a search widens its box by the largest
    // half extent of those; a larger element in every cell its box overlaps,
    // so that a few large elements do not widen every search.
    std::vector<std::uint32_t> small, large;
    for (std::uint32_t e = 0; e < FBoxes.size(); ++e) {
      const TBoxRec& box = FBoxes[e];
      bool isSmall = true;
      for (int a = 0; a < 3; ++a) isSmall = isSmall && box.Max[a] - box.Min[a] <= 4 * FStep[a];
      (isSmall ? small : large).push_back(e);
      if (isSmall)
        for (int a = 0; a < 3; ++a) FPad[a] = std::max(FPad[a], 0.5 * (box.Max[a] - box.Min[a]));
    }
    Bin(small, true, FCentreStart, FCentreEntries);
    Bin(large, false, FStart, FEntries);
    FStamps.assign(FElements.size(), 0);
  }

  bool Fits(TDataModel& ADataModel) const { return FModel == &ADataModel && FFingerprint == FingerprintOf(ADataModel); }

  // Each element whose box reaches the sphere, once, in no particular order,
  // with its position in the model's element order.
  template <class Visit>
  void ForElementsNear(const TQvxPointRec& ACentre, double ARadius, Visit AVisit) const {
    if (FElements.empty() || ARadius < 0) return;
    TBoxRec query;
    query.Expand(TQvxPointRec{ACentre.X - ARadius, ACentre.Y - ARadius, ACentre.Z - ARadius});
    query.Expand(TQvxPointRec{ACentre.X + ARadius, ACentre.Y + ARadius, ACentre.Z + ARadius});
    TBoxRec widened = query;
    for (int a = 0; a < 3; ++a) {
      widened.Min[a] -= FPad[a];
      widened.Max[a] += FPad[a];
    }
    ForCells(widened, [&](std::size_t ACell) {
      for (std::uint32_t i = FCentreStart[ACell]; i < FCentreStart[ACell + 1]; ++i) {
        const std::uint32_t e = FCentreEntries[i];
        if (FBoxes[e].Reaches(ACentre, ARadius)) AVisit(e, FElements[e]);
      }
    });
    if (FEntries.empty()) return;
    if (++FStamp == 0) {
      std::fill(FStamps.begin(), FStamps.end(), 0);
      FStamp = 1;
    }
    ForCells(query, [&](std::size_t ACell) {
      for (std::uint32_t i = FStart[ACell]; i < FStart[ACell + 1]; ++i) {
        const std::uint32_t e = FEntries[i];
        if (FStamps[e] == FStamp) continue;
        FStamps[e] = FStamp;
        if (FBoxes[e].Reaches(ACentre, ARadius)) AVisit(e, FElements[e]);
      }
    });
  }

private:
  struct TBoxRec {
    double Min[3] = {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::infinity()};
    double Max[3] = {-std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity()};
    void Expand(const TQvxPointRec& P) {
      const double c[3] = {P.X, P.Y, P.Z};
      for (int a = 0; a < 3; ++a) {
        Min[a] = std::min(Min[a], c[a]);
        Max[a] = std::max(Max[a], c[a]);
      }
    }
    void Expand(const TBoxRec& B) {
      for (int a = 0; a < 3; ++a) {
        Min[a] = std::min(Min[a], B.Min[a]);
        Max[a] = std::max(Max[a], B.Max[a]);
      }
    }
    bool Valid() const {
      for (int a = 0; a < 3; ++a)
        if (!(Min[a] <= Max[a]) || !std::isfinite(Min[a]) || !std::isfinite(Max[a])) return false;
      return true;
    }
    // Some point of the box lies within ARadius of ACentre.
    bool Reaches(const TQvxPointRec& ACentre, double ARadius) const {
      const double c[3] = {ACentre.X, ACentre.Y, ACentre.Z};
      double squared = 0;
      for (int a = 0; a < 3; ++a) {
        const double outside = c[a] < Min[a] ? Min[a] - c[a] : c[a] > Max[a] ? c[a] - Max[a] : 0.0;
        squared += outside * outside;
      }
      return squared <= ARadius * ARadius;
    }
  };
  // What tells a model's elements from another set at the same address.
  struct TFingerprint {
    std::int32_t Elements = 0;
    std::int32_t Nodes = 0;
    std::int32_t StressPoints = 0;
    const TSoilElem* First = nullptr;
    const TSoilElem* Last = nullptr;
    bool operator==(const TFingerprint&) const = default;
  };
  static TFingerprint FingerprintOf(TDataModel& ADataModel) {
    const TSoilElemList& elements = ADataModel.SoilElementList();
    TFingerprint f;
    f.Elements = elements.Count();
    f.Nodes = ADataModel.Nodes().Count();
    f.StressPoints = ADataModel.StressPoints().Count();
    if (f.Elements > 0) {
      f.First = elements.Items(0);
      f.Last = elements.Items(f.Elements - 1);
    }
    return f;
  }

  // The grid's lists of the elements AOf: in the cell of their box's centre
  // (ACentre) or in each cell their box overlaps.
  void Bin(const std::vector<std::uint32_t>& AOf, bool ACentre, std::vector<std::uint32_t>& AStart,
           std::vector<std::uint32_t>& AEntries) const {
    const std::size_t cells = static_cast<std::size_t>(FCells[0]) * FCells[1] * FCells[2];
    const auto binOf = [&](std::uint32_t AElement) {
      if (!ACentre) return FBoxes[AElement];
      TBoxRec centre;
      const TBoxRec& box = FBoxes[AElement];
      centre.Expand(TQvxPointRec{0.5 * (box.Min[0] + box.Max[0]), 0.5 * (box.Min[1] + box.Max[1]),
                                 0.5 * (box.Min[2] + box.Max[2])});
      return centre;
    };
    AStart.assign(cells + 1, 0);
    for (const std::uint32_t e : AOf) ForCells(binOf(e), [&](std::size_t ACell) { ++AStart[ACell + 1]; });
    for (std::size_t c = 0; c < cells; ++c) AStart[c + 1] += AStart[c];
    AEntries.resize(AStart[cells]);
    std::vector<std::uint32_t> fill(AStart.begin(), AStart.end() - 1);
    for (const std::uint32_t e : AOf) ForCells(binOf(e), [&](std::size_t ACell) { AEntries[fill[ACell]++] = e; });
  }

  std::int32_t CellOf(double ACoordinate, int AAxis) const {
    const double at = (ACoordinate - FBounds.Min[AAxis]) / FStep[AAxis];
    if (!(at > 0)) return 0;
    return std::min(static_cast<std::int32_t>(at), FCells[AAxis] - 1);
  }
  // The cells the box overlaps (clamped to the grid); nothing for a box beside it.
  template <class Visit>
  void ForCells(const TBoxRec& ABox, Visit AVisit) const {
    for (int a = 0; a < 3; ++a)
      if (ABox.Max[a] < FBounds.Min[a] || ABox.Min[a] > FBounds.Max[a]) return;
    std::int32_t from[3], to[3];
    for (int a = 0; a < 3; ++a) {
      from[a] = CellOf(ABox.Min[a], a);
      to[a] = CellOf(ABox.Max[a], a);
    }
    for (std::int32_t z = from[2]; z <= to[2]; ++z)
      for (std::int32_t y = from[1]; y <= to[1]; ++y)
        for (std::int32_t x = from[0]; x <= to[0]; ++x)
          AVisit((static_cast<std::size_t>(z) * FCells[1] + y) * FCells[0] + x);
  }

  TDataModel* FModel;
  TFingerprint FFingerprint;
  std::vector<TSoilElem*> FElements;
  std::vector<TBoxRec> FBoxes;
  TBoxRec FBounds;
  std::int32_t FCells[3] = {1, 1, 1};
  double FStep[3] = {1, 1, 1};
  // The largest half extent of the elements kept by their centre, per axis.
  double FPad[3] = {0, 0, 0};
  std::vector<std::uint32_t> FCentreStart;
  std::vector<std::uint32_t> FCentreEntries;
  std::vector<std::uint32_t> FStart;
  std::vector<std::uint32_t> FEntries;
  // Elements met in the current search (the finder's lock guards them).
  mutable std::vector<std::uint32_t> FStamps;
  mutable std::uint32_t FStamp = 0;
};

// --- the finder ------------------------------------------------------------------------------------

TNodeStressPointFinder::TNodeStressPointFinder() = default;
TNodeStressPointFinder::~TNodeStressPointFinder() = default;

const TNodeStressPointFinder::TElementGrid& TNodeStressPointFinder::GridOf(TDataModel& ADataModel) {
  if (!FGrid || !FGrid->Fits(ADataModel)) {
    FGrid.reset();
    FGrid = std::make_unique<TElementGrid>(ADataModel);
  }
  return *FGrid;
}

std::unique_ptr<TNodeStressPointList> TNodeStressPointFinder::FindNodesAndStressPoints(TDataModel& ADataModel,
                                                                                       const TSearchCriteria& ACriteria,
                                                                                       std::int32_t AFilterKind) {
  if (const auto* closest = dynamic_cast<const TClosestPointSearchCriteria*>(&ACriteria)) {
    TClosestPointCriteria criteria(closest->Point());
    return FindNodesAndStressPoints(ADataModel, criteria, AFilterKind);
  }
  if (const auto* equal = dynamic_cast<const TEqualIdSearchCriteria*>(&ACriteria)) {
    TEqualIdCriteria criteria(equal->Id());
    return FindNodesAndStressPoints(ADataModel, criteria, AFilterKind);
  }
  throw Exception(Format("The node and stress-point search does not know the criteria %s", {ACriteria.ClassName()}));
}

std::unique_ptr<TNodeStressPointList> TNodeStressPointFinder::FindNodesAndStressPoints(TDataModel& ADataModel,
                                                                                       IPointSearchCriteria& ACriteria,
                                                                                       std::int32_t AFilterKind) {
  const nspf::TPointSets sets = nspf::PointSetsOf(AFilterKind);
  auto list = std::make_unique<TNodeStressPointList>(&ADataModel.Nodes(), &ADataModel.StressPoints(),
                                                     &ADataModel.StructureList());
  ACriteria.Initialize(ADataModel, *list);
  const std::optional<IPointSearchCriteria::TSphere> bounds = ACriteria.Bounds();
  // The elements searched: near the sphere when there is one, else all, in list order.
  std::vector<TSoilElem*> elements;
  if (bounds) {
    if (bounds->Radius >= 0) {
      std::vector<std::pair<std::uint32_t, TSoilElem*>> near;
      {
        const std::lock_guard lock(FLock);
        GridOf(ADataModel)
            .ForElementsNear(bounds->Centre, bounds->Radius, [&](std::uint32_t AIndex, TSoilElem* AElement) {
              if (nspf::Searched(AElement)) near.emplace_back(AIndex, AElement);
            });
      }
      // The stress points are visited in the model's element order.
      std::sort(near.begin(), near.end());
      for (const auto& entry : near) elements.push_back(entry.second);
    }
  } else
    for (TSoilElem* element : ADataModel.SoilElementList())
      if (nspf::Searched(element)) elements.push_back(element);

  if (sets.SoilNodes) {
    // Each node once, in the order the elements first name it; the list starts
    // empty, so none is looked for in it.
    std::size_t references = 0;
    for (const TSoilElem* element : elements) references += static_cast<std::size_t>(element->NodeCount());
    nspf::TNodeSet offered(references);
    for (const TSoilElem* element : elements)
      for (std::int32_t i = 0; i < element->NodeCount(); ++i)
        if (const TNode node = element->Node(i); node && offered.Insert(node) && ACriteria.DoesItPass(node)) {
          const TNodeStressPoint entry{TPointVariant(node)};
          list->AddNew(&entry);
        }
  }
  if (sets.StructureNodes) {
    // A structure's entries differ from the soil ones by their type; among
    // themselves as the list tells them apart (one entry a rigid body).
    std::unordered_set<nspf::TStructureEntryKey, nspf::TStructureEntryKeyHash> offered;
    for (const TStructure* structure : ADataModel.StructureList()) {
      if (!structure || !structure->Enabled() || structure->StructureType() == TStructureType::fsNodeFixity) continue;
      for (const TNode& node : structure->Nodes())
        if (node && ACriteria.DoesItPass(node)) {
          const TNodeStressPoint entry(TPointVariant(node), structure->StructureType(), structure->ID());
          if (structure->StructureType() == TStructureType::fsNone) list->AddIfNotExists(&entry);
          else if (const nspf::TStructureEntryKey key =
                       nspf::StructureEntryKeyOf(node, structure->StructureType(), structure->ID());
                   !offered.contains(key) && list->AddNew(&entry))
            offered.insert(key);
        }
    }
  }
  if (sets.SoilStressPoints)
    // Each element is searched once and holds stress points of its own.
    for (const TSoilElem* element : elements)
      for (std::int32_t i = 0; i < element->NrStressPoints(); ++i)
        if (TStressPoint* point = element->GetStressPoint(i); point && ACriteria.DoesItPass(*point)) {
          const TNodeStressPoint entry{TPointVariant(point)};
          list->AddNew(&entry);
        }
  if (sets.MaterialPoints && ADataModel.IsMPM())
    for (const TMaterialPointWithCoordinateRec& point : ACriteria.CreatePassingMaterialPointList(ADataModel)) {
      const TNodeStressPoint entry{TPointVariant(point)};
      list->AddIfNotExists(&entry);
    }
  ACriteria.Finalize(*list);
  return list;
}

}  // namespace qvx
