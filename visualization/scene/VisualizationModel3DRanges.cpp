// The legend ranges, plotted values and picks of the 3D model view.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <vector>

#include "core/Prefetch.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/ResultData.h"
#include "model/datamodel/ResultFilter.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/StressPoints.h"
#include "model/datamodel/Structure.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/FlagManager.h"
#include "visualization/core/LegendData.h"
#include "visualization/core/ReportInformation.h"
#include "visualization/scene/SceneLoops.h"
#include "visualization/scene/TessikMinMaxCalculator.h"
#include "visualization/scene/VisualizationModel3D.h"

namespace qvx {
namespace visualization_model_3d_ranges {

// A running range: a value strictly beyond an extreme replaces it, so of equal
// extremes the first met keeps its place.
struct TRange {
  // Until a value is taken, the bounds are the empty-range constants and the IDs are -1, and
  // callers pass these on unchanged when nothing was found. Some callers put another starting
  // value into the two element IDs first.
  double Min = EmptyRangeMinimum;
  double Max = EmptyRangeMaximum;
  std::int32_t MinID = -1;
  std::int32_t MaxID = -1;
  std::int32_t MinElement = -1;
  std::int32_t MaxElement = -1;

  // The two tests are independent, because one value can be both extremes, as the first one taken
  // normally is. Taking 3 (ID 5), 7 (ID 8) and 7 (ID 9) leaves Min 3 with ID 5 and Max 7 with ID
  // 8. A NaN passes neither test.
  void Take(double AValue, std::int32_t AID, std::int32_t AElement) {
    if (AValue > Max) {
      Max = AValue;
      MaxID = AID;
      MaxElement = AElement;
    }
    if (AValue < Min) {
      Min = AValue;
      MinID = AID;
      MinElement = AElement;
    }
  }
  // Adds the range of a later block. This range keeps its extreme on a tie, so blocks have to be
  // merged in list order: with Max 7 at ID 8 here and Max 7 at ID 40 in ALater, ID 8 stays. Each
  // bound moves together with its own IDs.
  void Merge(const TRange& ALater) {
    if (ALater.Max > Max) {
      Max = ALater.Max;
      MaxID = ALater.MaxID;
      MaxElement = ALater.MaxElement;
    }
    if (ALater.Min < Min) {
      Min = ALater.Min;
      MinID = ALater.MinID;
      MinElement = ALater.MinElement;
    }
  }
};

// The node displacements: a node's value is the node's, whichever element asks.
bool IsNodeDisplacement(TContourType AContourType) {
  // Decides in CalcMinMaxSoilNodes between one read per node and one read per element and node. A
  // type belongs here only if its value does not depend on the element, because NodeRange asks
  // just one of the elements that hold a numbered node.
  switch (AContourType) {
    case TContourType::ctUx:
    case TContourType::ctUy:
    case TContourType::ctUz:
    case TContourType::ctUtot: return true;
    default: return false;
  }
}

// The range of a value of the node alone over the nodes of the accepted
// elements, equal to that of the loop over every accepted element's nodes in
// list order, which keeps the first of equal extremes: each node is read once,
// at the first accepted element (by list position) that holds it, and an
// extreme met at an earlier (element, local node) place wins a tie, so that
// the nodes can be read in blocks by number. A node numbered beyond the node count is
// read at every element that holds it, as the element loop does.
// AValue (element, node, value) answers whether the node has a usable value
// and gives it; ATake (range, value, node, element) takes it. The range
// starts as AStart.
struct TPlacedRange {
  // The largest 64-bit number, so a real place always compares as earlier. It also marks an
  // extreme that has not been taken yet.
  static constexpr std::int64_t kNoPlace = std::numeric_limits<std::int64_t>::max();

  TRange Range;
  // The two extremes usually come from different nodes, so each keeps a place of its own.
  std::int64_t MinPlace = kNoPlace;
  std::int64_t MaxPlace = kNoPlace;

  // A tie replaces an extreme taken before at a later place (a value equal to
  // an empty range's bound is no extreme, as in the element loop).
  void Take(const TRange& AValue, std::int64_t APlace) {
    // A Max of 7 taken at place 12 gives way to another 7 at place 5, but not to one at place 20.
    // The kNoPlace test keeps a value from tying with a starting bound, which was never met at a
    // place.
    if (AValue.Max > Range.Max || (AValue.Max == Range.Max && MaxPlace != kNoPlace && APlace < MaxPlace)) {
      Range.Max = AValue.Max;
      Range.MaxID = AValue.MaxID;
      Range.MaxElement = AValue.MaxElement;
      MaxPlace = APlace;
    }
    if (AValue.Min < Range.Min || (AValue.Min == Range.Min && MinPlace != kNoPlace && APlace < MinPlace)) {
      Range.Min = AValue.Min;
      Range.MinID = AValue.MinID;
      Range.MinElement = AValue.MinElement;
      MinPlace = APlace;
    }
  }
  // Take knows one place per call, but the two extremes have one each, so they go in separately.
  // The other side is first set to its empty bound; otherwise the minimum would be recorded at the
  // place of the maximum. A side that was never taken is skipped. Since ties go by place, the
  // order of merging does not affect the result.
  void Merge(const TPlacedRange& AOther) {
    if (AOther.MaxPlace != kNoPlace) {
      TRange max = AOther.Range;
      max.Min = EmptyRangeMinimum;
      Take(max, AOther.MaxPlace);
    }
    if (AOther.MinPlace != kNoPlace) {
      TRange min = AOther.Range;
      min.Max = EmptyRangeMaximum;
      Take(min, AOther.MinPlace);
    }
  }
};

// Packs a place into one number that sorts by element first and by local node second. Element 2
// with local node 3 gives 2 * 4294967296 + 3 = 8589934595, which lies below each place of element
// 3. Both parts must be non-negative.
constexpr std::int64_t PlaceOf(std::int32_t AElement, std::int32_t ALocalNode) {
  return static_cast<std::int64_t>(AElement) * (std::int64_t{1} << 32) + ALocalNode;
}

template <class TAccepts, class TValue, class TTake>
TRange NodeRange(const TSoilElemList& AElements, std::int32_t ANodeCount, const TRange& AStart, TAccepts&& AAccepts,
                 TValue&& AValue, TTake&& ATake) {
  constexpr std::int64_t kNone = TPlacedRange::kNoPlace;
  // A negative count is treated as zero, which still leaves the table one slot, for ID 0.
  const std::int32_t nodeCount = std::max(0, ANodeCount);
  // Each numbered node's first place (element, local node) among the accepted elements.
  std::vector<std::int64_t> firstPlaces(static_cast<std::size_t>(nodeCount) + 1, kNone);
  // Both ends are included: IDs 0 to nodeCount have a slot, which is why the table is one longer
  // than the count.
  auto numbered = [&](const TNode& ANode) { return ANode.ID() >= 0 && ANode.ID() <= nodeCount; };
  // Tells whether the extra pass at the end is needed. Relaxed order is enough, as the flag guards
  // no other data and is read after the loop.
  std::atomic<bool> unnumbered{false};
  scene_loops::ForBlocksInOrder<int>(
      AElements.Count(),
      [&](std::int32_t AFrom, std::int32_t ATo, int&) {
        for (std::int32_t i = AFrom; i < ATo; ++i) {
          TSoilElem* element = AElements.begin()[i];
          if (!element || !AAccepts(*element)) continue;
          for (std::int32_t k = 0; k < element->NodeCount(); ++k) {
            const TNode node = element->NodeAt(k);
            if (!node) continue;
            if (!numbered(node)) {
              unnumbered.store(true, std::memory_order_relaxed);
              continue;
            }
            const std::int64_t place = PlaceOf(i, k);
            // The table is plain memory that the blocks share, so during this pass its slots are
            // reached only through atomic_ref. A plain read or write next to these would be a data
            // race as soon as two blocks run at once.
            std::atomic_ref<std::int64_t> first(firstPlaces[static_cast<std::size_t>(node.ID())]);
            std::int64_t current = first.load(std::memory_order_relaxed);
            // An atomic minimum: a failed exchange reloads current, and the loop ends once place
            // is stored or an earlier place is found there. Elements 4 and 2 holding the same node
            // leave the place in element 2, whichever block gets there first.
            while (place < current && !first.compare_exchange_weak(current, place, std::memory_order_relaxed)) {}
          }
        }
      },
      [](int) {});
  // One node at one place of one element.
  auto takeAt = [&](TPlacedRange& ABlock, TSoilElem* AElement, std::int64_t APlace, const TNode& ANode) {
    double value = 0;
    // A numbered node refused here is not tried again at another element, so the answer of AValue
    // has to hold for the node whichever element is passed.
    if (!AValue(AElement, ANode, value)) return;
    // A fresh range of one value lets ATake decide which IDs go with it: the callers record the
    // node ID, and either a global element ID or -1.
    TRange one;
    ATake(one, value, ANode, AElement);
    ABlock.Take(one, APlace);
  };
  // These two undo PlaceOf: 8589934595 shifted right by 32 bits is element 2, and its low 32 bits
  // are local node 3.
  auto elementOf = [](std::int64_t APlace) { return static_cast<std::int32_t>(APlace >> 32); };
  auto localOf = [](std::int64_t APlace) { return static_cast<std::int32_t>(APlace & 0xFFFFFFFF); };
  TPlacedRange range;
  // AStart brings the IDs to report if no node has a value. Its bounds have no place, so they can
  // be beaten but not tied.
  range.Range = AStart;
  // The blocks now run over node IDs, one more than the count so that ID nodeCount is reached too.
  // Merging them therefore no longer follows the element list; the places carried along restore
  // that order for ties.
  scene_loops::ForBlocksInOrder<TPlacedRange>(
      nodeCount + 1,
      [&](std::int32_t AFrom, std::int32_t ATo, TPlacedRange& ABlock) {
        // The holders lie anywhere in memory: those of the nodes a little
        // ahead are loaded while a node is read, so that the loads overlap.
        constexpr std::int32_t kAhead = 16;
        // Gives null for an ID that no accepted element holds, so that the look-ahead passes over
        // it.
        auto holderOf = [&](std::int32_t AID) -> TSoilElem* {
          const std::int64_t place = firstPlaces[static_cast<std::size_t>(AID)];
          return place == kNone ? nullptr : AElements.begin()[elementOf(place)];
        };
        // Covers the first 16 IDs of the block, which the look-ahead in the main loop does not
        // reach. In a block from 0 to 100 this loop handles IDs 0 to 15 and the main loop 16 to
        // 99, so each ID is looked up ahead once.
        for (std::int32_t id = AFrom; id < std::min(ATo, AFrom + kAhead); ++id)
          if (TSoilElem* ahead = holderOf(id)) PrefetchForRead(ahead);
        for (std::int32_t id = AFrom; id < ATo; ++id) {
          if (id + kAhead < ATo)
            if (TSoilElem* ahead = holderOf(id + kAhead)) PrefetchForRead(ahead);
          const std::int64_t place = firstPlaces[static_cast<std::size_t>(id)];
          if (place == kNone) continue;
          TSoilElem* element = AElements.begin()[elementOf(place)];
          takeAt(ABlock, element, place, element->NodeAt(localOf(place)));
        }
      },
      [&](const TPlacedRange& ABlock) { range.Merge(ABlock); });
  // Nodes without a slot have no first place and are read here at each accepted element that holds
  // them. They are merged last, yet one at an earlier place still wins a tie, because the merge
  // compares places. The pass is skipped when no such node was met.
  if (unnumbered.load()) {
    scene_loops::ForBlocksInOrder<TPlacedRange>(
        AElements.Count(),
        [&](std::int32_t AFrom, std::int32_t ATo, TPlacedRange& ABlock) {
          for (std::int32_t i = AFrom; i < ATo; ++i) {
            TSoilElem* element = AElements.begin()[i];
            if (!element || !AAccepts(*element)) continue;
            for (std::int32_t k = 0; k < element->NodeCount(); ++k) {
              const TNode node = element->NodeAt(k);
              if (node && !numbered(node)) takeAt(ABlock, element, PlaceOf(i, k), node);
            }
          }
        },
        [&](const TPlacedRange& ABlock) { range.Merge(ABlock); });
  }
  return range.Range;
}

bool IsStressPointPlotType(TPlotType APlotType) {
  // CalcMinMax asks this only after its tests for a soil fill and for a principal-direction
  // contour type. The principal-direction plots listed here therefore count as stress-point plots
  // only when the leading type is a different one.
  switch (APlotType) {
    case TPlotType::ptPrincipalDirectionsNoColour:
    case TPlotType::ptStressPointColoring:
    case TPlotType::ptCenterPrincipalDirectionsNoColour:
    case TPlotType::ptStressPointLabels:
    case TPlotType::ptStressPointArrows:
    case TPlotType::ptPrincipalDirections:
    case TPlotType::ptCenterPrincipalDirections: return true;
    default: return false;
  }
}

}  // namespace visualization_model_3d_ranges

namespace vm3r = visualization_model_3d_ranges;

bool TVisualizationModel3D::PassesElementFilter(const TSoilElem& ASoilElem, TContourType AContourType) const {
  if (ASoilElem.IsMPM()) return false;
  // In a build, the range calculator's test with the element's visibility as
  // found with the outer sides, which the build finds before its ranges.
  if (FInBuild && FOuterFaceSidesValid) {
    // The stored states are indexed by position in the element list. An element that has no
    // position there gets a negative index and falls through to the calculator's own test below.
    const std::int32_t index = ListPosition(&ASoilElem);
    if (index >= 0)
      return !ASoilElem.IsFiltered() && ASoilElem.IsActive() &&
             (FElementStates[static_cast<std::size_t>(index)] & kVisibleElement) != 0 &&
             !ResultFilter().IsResultFiltered(AContourType, ASoilElem);
  }
  return FTessikMinMaxCalculator->IsRelevantElement(ASoilElem, AContourType);
}

bool TVisualizationModel3D::HasTessikScalarDisplacement() const {
  TResultData& data = *DataModel()->ResultData();
  // Both lookups write an index here that is not used further; only their success counts. The
  // material-point lookup runs only if the nodal one finds nothing.
  std::uintptr_t index = 0;
  return data.GetTessikResultIdx_Node(TContourType::ctUtot, 1, TTessikNodalContinuity::ncFullyContinuous, index) ||
         data.GetTessikResultIdx_MaterialPoint(TContourType::ctUtot, 1, index);
}

// Prepares the result data and the deformed-view flag, then runs at most one of the range
// routines: the first test that fits wins, and the node routine takes what is left. For a
// plastic-points plot none of them runs. GetValues makes the same two preparations for itself.
void TVisualizationModel3D::CalcMinMax() {
  TDisplayManager& display = *DisplayManager();
  PrepareResultData();
  // CalcInfo can be null, so it is tested before use; the view then counts as not deformed.
  display.SetDeformedResultView(DataModel()->CalcInfo() && DataModel()->CalcInfo()->UpdatedMesh());
  const TContourType leading = LeadingContourType();
  // Kept because the next step may switch the plot type to ptSoilFill just to steer the choice
  // below.
  const TPlotType onEntry = display.PlotType();
  if (IsPerElementContourType(leading)) display.SetPlotType(TPlotType::ptSoilFill);
  if (display.IsPlasticPointsPlot()) return;
  if (display.PlotType() == TPlotType::ptSoilFill) {
    // The plot type found on entry is put back before the range is worked out, so CalcMinMaxSoil
    // and what follows it see the real one.
    display.SetPlotType(onEntry);
    CalcMinMaxSoil();
  } else if (IsPrincipalDirectionContourType(leading)) {
    // Tested ahead of the stress-point plots, because this contour type needs the range of vector
    // components, while CalcMinMaxSoilStressPoints reads one scalar per point.
    CalcMinMaxPrincipalDirections();
  } else if (vm3r::IsStressPointPlotType(display.PlotType())) {
    CalcMinMaxSoilStressPoints();
  } else if (display.IsDeformedMesh()) {
    CalcMinMaxDeformedMesh();
  } else if (display.IsConnectivityPlot()) {
    CalcMinMaxConnectivityPlot();
  } else {
    CalcMinMaxSoilNodes();
  }
}

// Takes one value per element. The walk goes through the clusters, so an inactive cluster drops
// its elements in one step. The extremes are reported by element, and the node numbers handed over
// are 0.
void TVisualizationModel3D::CalcMinMaxSoil() {
  TDataModel& model = *DataModel();
  const TContourType leading = LeadingContourType();
  const bool meshQuality = IsMeshQualityContourType(leading);
  vm3r::TRange range;
  // These IDs stay in place, next to the empty bounds, if no element gives a usable value.
  range.MinElement = range.MaxElement = UndefinedGlobalID.AsOneBasedIndex();
  for (TCluster* cluster : model.Clusters()) {
    if (!cluster->IsActive()) continue;
    for (TSoilElem* element : cluster->SoilElemList()) {
      if (element->IsMPM() && !meshQuality) break;
      if (element->IsFiltered() || !IsVisible(element)) continue;
      bool hidden = false;
      const double value = model.GetSoilContourTypeData(leading, element, &hidden);
      if (hidden || !std::isfinite(value)) continue;
      range.Take(value, 0, element->GlobalID().AsOneBasedIndex());
    }
  }
  DisplayManager()->SetMinMaxValues(range.Min, range.Max, 0, 0, range.MinElement, range.MaxElement,
                                    TMeshPointType::mptNode, TMeshPointType::mptNode);
}

// Finds the range of the total displacement ctUtot over soil and structure nodes, whatever the
// leading contour type is.
void TVisualizationModel3D::CalcMinMaxDeformedMesh() {
  TDataModel& model = *DataModel();
  // The kernel's store answers only a stored magnitude; with the total
  // displacement held only as a vector, the lengths come from the node loop.
  if (model.IsTessik() && HasTessikScalarDisplacement()) {
    FTessikMinMaxCalculator->CalculateMinMaxDeformedMesh();
    return;
  }
  TDisplayManager& display = *DisplayManager();
  const TSoilElemList& elements = model.SoilElementList();
  const std::int32_t state = display.StateParameterIndex();
  const bool smoothing = display.UseSmoothing();
  // The displacement is the node's: each node is read once.
  vm3r::TRange range = vm3r::NodeRange(
      elements, model.Nodes().Count(), {}, [](const TSoilElem&) { return true; },
      [&](TSoilElem* AElement, const TNode& ANode, double& AValue) {
        // Middle nodes do not count towards this range; refusing them first also saves reading
        // their value.
        if (ANode.SoilMiddleNode()) return false;
        bool hidden = false;
        AValue = model.GetSoilNodeContourTypeData(TContourType::ctUtot, AElement, ANode, nullptr, state, 0, smoothing,
                                                  &hidden);
        return !hidden && std::isfinite(AValue);
      },
      [](vm3r::TRange& ARange, double AValue, const TNode& ANode, TSoilElem*) { ARange.Take(AValue, ANode.ID(), -1); });
  // The structures go into the same range after the soil. Take replaces an extreme only when it is
  // strictly beaten, so a soil node keeps its place when a structure node has an equal value.
  // Structures of type fsWDistLoad are passed over.
  for (TStructure* structure : model.StructureList()) {
    if (!structure || structure->StructureType() == TStructureType::fsWDistLoad || !CanShowStructure(structure))
      continue;
    for (const TNode node : structure->Nodes()) {
      bool hidden = false;
      const double value =
          model.GetStructureNodeContourTypeData(TContourType::ctUtot, structure, node, smoothing, &hidden);
      if (!hidden && std::isfinite(value)) range.Take(value, node.ID(), -1);
    }
  }
  // Only nodes are reported as extremes. The element IDs are -1, since the value is not tied to
  // one of the elements around the node.
  display.SetMinMaxValues(range.Min, range.Max, range.MinID, range.MaxID, -1, -1, TMeshPointType::mptNode,
                          TMeshPointType::mptNode);
}

// Walks the node list instead of the elements, so each listed node is read at most once and no
// element is passed to the getter. Only the bounds are of interest: the IDs are -1 throughout.
void TVisualizationModel3D::CalcMinMaxConnectivityPlot() {
  TDataModel& model = *DataModel();
  if (model.IsTessik()) {
    FTessikMinMaxCalculator->CalculateMinMaxConnectivityPlot();
    return;
  }
  vm3r::TRange range;
  const TNodeList& nodes = model.Nodes();
  for (std::int32_t i = 0; i < nodes.Count(); ++i) {
    const TNode node = nodes.Items(i);
    if (!node.IsSoilNode() || node.SoilMiddleNode()) continue;
    bool hidden = false;
    const double value = model.GetSoilNodeContourTypeData(TContourType::ctCUtot, nullptr, node, nullptr,
                                                          DisplayManager()->StateParameterIndex(), 0, false, &hidden);
    if (!hidden) range.Take(value, -1, -1);
  }
  DisplayManager()->SetMinMaxValues(range.Min, range.Max, -1, -1, -1, -1, TMeshPointType::mptNode,
                                    TMeshPointType::mptNode);
}

// Unless the Tessik calculator takes over, the three lambdas below serve both loops, so that the
// filter, the test for a usable value and the recorded IDs stay the same in each.
void TVisualizationModel3D::CalcMinMaxSoilNodes() {
  TDataModel& model = *DataModel();
  const TContourType leading = LeadingContourType();
  if (model.IsTessik()) {
    FTessikMinMaxCalculator->CalculateMinMaxSoilNodes(leading);
    return;
  }
  const TSoilElemList& elements = model.SoilElementList();
  const std::int32_t state = DisplayManager()->StateParameterIndex();
  const bool smoothing = DisplayManager()->UseSmoothing();
  auto accepts = [&](const TSoilElem& AElement) { return PassesElementFilter(AElement, leading); };
  auto value = [&](TSoilElem* AElement, const TNode& ANode, double& AValue) {
    bool hidden = false;
    AValue = model.GetSoilNodeContourTypeData(leading, AElement, ANode, nullptr, state, 0, smoothing, &hidden);
    return !hidden && std::isfinite(AValue);
  };
  auto take = [](vm3r::TRange& ARange, double AValue, const TNode& ANode, const TSoilElem* AElement) {
    // Records the global one-based element ID, not the list position that NodeRange uses to order
    // its places.
    ARange.Take(AValue, ANode.ID(), AElement->GlobalID().AsOneBasedIndex());
  };
  vm3r::TRange range;
  // Set before either loop runs: if no value is found, the undefined ID is reported instead of the
  // -1 that a new range starts with.
  range.MinElement = range.MaxElement = UndefinedGlobalID.AsOneBasedIndex();
  // The prepared range goes into NodeRange as its start, so the undefined element IDs also survive
  // there when no node is taken.
  if (vm3r::IsNodeDisplacement(leading)) {
    // A node displacement is read once per node.
    range = vm3r::NodeRange(elements, model.Nodes().Count(), range, accepts, value, take);
  } else {
    // Any other value at every element's node.
    scene_loops::ForBlocksInOrder<vm3r::TRange>(
        elements.Count(),
        [&](std::int32_t AFrom, std::int32_t ATo, vm3r::TRange& ABlock) {
          // Elements are read in list order within a block, and the blocks are merged into range
          // afterwards, so the first of equal extremes is kept. A node shared by four accepted
          // elements is read four times, because each element may give it a different value.
          for (std::int32_t i = AFrom; i < ATo; ++i) {
            TSoilElem* element = elements.ItemAt(i);
            if (!element || !accepts(*element)) continue;
            for (std::int32_t k = 0; k < element->NodeCount(); ++k) {
              const TNode node = element->NodeAt(k);
              double v = 0;
              if (node && value(element, node, v)) take(ABlock, v, node, element);
            }
          }
        },
        [&](const vm3r::TRange& ABlock) { range.Merge(ABlock); });
  }
  DisplayManager()->SetMinMaxValues(range.Min, range.Max, range.MinID, range.MaxID, range.MinElement, range.MaxElement,
                                    TMeshPointType::mptNode, TMeshPointType::mptNode);
}

// Has the same shape as the element loop of CalcMinMaxSoilNodes, but reads stress points. The
// extremes carry stress-point IDs, and mptStress goes along so that these are not taken for node
// numbers.
void TVisualizationModel3D::CalcMinMaxSoilStressPoints() {
  TDataModel& model = *DataModel();
  const TContourType leading = LeadingContourType();
  if (model.IsTessik()) {
    FTessikMinMaxCalculator->CalculateMinMaxSoilStressPoints(leading);
    return;
  }
  const TSoilElemList& elements = model.SoilElementList();
  const std::int32_t state = DisplayManager()->StateParameterIndex();
  vm3r::TRange range;
  range.MinElement = range.MaxElement = UndefinedGlobalID.AsOneBasedIndex();
  scene_loops::ForBlocksInOrder<vm3r::TRange>(
      elements.Count(),
      [&](std::int32_t AFrom, std::int32_t ATo, vm3r::TRange& ABlock) {
        for (std::int32_t i = AFrom; i < ATo; ++i) {
          TSoilElem* element = elements.ItemAt(i);
          if (!element || !PassesElementFilter(*element, leading)) continue;
          for (std::int32_t k = 0; k < element->NrStressPoints(); ++k) {
            TStressPoint* point = element->GetStressPoint(k);
            if (!point) continue;
            bool hidden = false;
            const double value = model.GetSoilStressPointContourTypeData(leading, element, point, state, 0, &hidden);
            // The usable value goes in with both the point's ID and its element's global ID, so
            // the two always describe the same spot.
            if (!hidden && std::isfinite(value)) ABlock.Take(value, point->ID(), element->GlobalID().AsOneBasedIndex());
          }
        }
      },
      [&](const vm3r::TRange& ABlock) { range.Merge(ABlock); });
  DisplayManager()->SetMinMaxValues(range.Min, range.Max, range.MinID, range.MaxID, range.MinElement, range.MaxElement,
                                    TMeshPointType::mptStress, TMeshPointType::mptStress);
}

// Each component of a point's vector counts as a value of its own, so both extremes can come from
// one point: (-120, -80, -30) gives Min -120 and Max -30 with the same ID.
void TVisualizationModel3D::CalcMinMaxPrincipalDirections() {
  TDataModel& model = *DataModel();
  const TContourType leading = LeadingContourType();
  if (model.IsTessik()) {
    FTessikMinMaxCalculator->CalculateMinMaxPrincipalDirections(leading);
    return;
  }
  const TSoilElemList& elements = model.SoilElementList();
  const std::int32_t state = DisplayManager()->StateParameterIndex();
  vm3r::TRange range;
  range.MinElement = range.MaxElement = UndefinedGlobalID.AsOneBasedIndex();
  scene_loops::ForBlocksInOrder<vm3r::TRange>(
      elements.Count(),
      [&](std::int32_t AFrom, std::int32_t ATo, vm3r::TRange& ABlock) {
        for (std::int32_t i = AFrom; i < ATo; ++i) {
          TSoilElem* element = elements.ItemAt(i);
          if (!element || !PassesElementFilter(*element, leading)) continue;
          for (std::int32_t k = 0; k < element->NrStressPoints(); ++k) {
            TStressPoint* point = element->GetStressPoint(k);
            if (!point) continue;
            const auto vector = model.GetSoilStressPointContourTypeVector(leading, element, point, state, 0);
            // The getter may return nothing for a point; the other points of the element are still
            // read.
            if (!vector) continue;
            for (const double component : {vector->X, vector->Y, vector->Z}) {
              if (!std::isfinite(component)) break;
              ABlock.Take(component, point->ID(), element->GlobalID().AsOneBasedIndex());
            }
          }
        }
      },
      [&](const vm3r::TRange& ABlock) { range.Merge(ABlock); });
  DisplayManager()->SetMinMaxValues(range.Min, range.Max, range.MinID, range.MaxID, range.MinElement, range.MaxElement,
                                    TMeshPointType::mptStress, TMeshPointType::mptStress);
}

// Appends to AValues without clearing it, so a caller that wants just these values passes an empty
// vector. Each block collects into a vector of its own, and only the merge step touches AValues.
void TVisualizationModel3D::GetValues(std::vector<double>& AValues) {
  TDisplayManager& display = *DisplayManager();
  TDataModel& model = *DataModel();
  PrepareResultData();
  display.SetDeformedResultView(model.CalcInfo() && model.CalcInfo()->UpdatedMesh());
  const TContourType leading = LeadingContourType();
  const bool meshPlot = display.IsConnectivityPlot() || display.IsDeformedMesh();
  const TReportInformation& item = display.DisplayType();
  // A mesh plot may go on without a scalar, because its contour type is set below regardless of
  // the leading one. For other plots, an item without a scalar or with plastic points adds
  // nothing.
  if (!meshPlot && (!item.HasScalar() || item.HasPlasticPoints())) return;
  enum class TKind { Mesh, Element, Node, StressPoint };
  // The first match wins: a mesh plot stays a mesh plot even if the leading type is a per-element
  // one. A type that is neither per-element nor nodal is read at the stress points.
  const TKind kind = meshPlot                           ? TKind::Mesh
                     : IsPerElementContourType(leading) ? TKind::Element
                     : IsNodalValueContourType(leading) ? TKind::Node
                                                        : TKind::StressPoint;
  // Counts only for the Mesh kind: a deformed mesh reads ctUtot, a connectivity plot ctCUtot. For
  // the other kinds the next line picks the leading type instead.
  const TContourType meshType = display.IsDeformedMesh() ? TContourType::ctUtot : TContourType::ctCUtot;
  const TContourType type = kind == TKind::Mesh ? meshType : leading;
  const std::int32_t state = display.StateParameterIndex();
  const TSoilElemList& elements = model.SoilElementList();
  auto usable = [](bool AHidden, double AValue) { return !AHidden && std::isfinite(AValue); };
  scene_loops::ForBlocksInOrder<std::vector<double>>(
      elements.Count(),
      [&](std::int32_t AFrom, std::int32_t ATo, std::vector<double>& ABlock) {
        for (std::int32_t i = AFrom; i < ATo; ++i) {
          TSoilElem* element = elements.ItemAt(i);
          if (!element) continue;
          // The test for the Mesh and Element kinds. The Node and StressPoint kinds use
          // PassesElementFilter instead, which also takes the contour type into account.
          const bool plain = !element->IsFiltered() && element->IsActive() && !element->IsMPM() && IsVisible(element);
          bool hidden = false;
          switch (kind) {
            case TKind::Mesh:
            case TKind::Node:
              // This break leaves the switch, not the loop, so the next element is still handled.
              if (kind == TKind::Mesh ? !plain : !PassesElementFilter(*element, type)) break;
              // No record is kept of nodes already read: a node held by eight accepted elements
              // can add eight values. This differs from the range of a node displacement, where
              // one read per node is enough.
              for (std::int32_t k = 0; k < element->NodeCount(); ++k) {
                const TNode node = element->NodeAt(k);
                if (!node) continue;
                const double v = model.GetSoilNodeContourTypeData(type, element, node, nullptr, state, 0,
                                                                  display.UseSmoothing(), &hidden);
                if (usable(hidden, v)) ABlock.push_back(v);
              }
              break;
            case TKind::Element: {
              if (!plain) break;
              const double v = model.GetSoilContourTypeData(type, element, &hidden);
              if (usable(hidden, v)) ABlock.push_back(v);
              break;
            }
            case TKind::StressPoint:
              if (!PassesElementFilter(*element, type)) break;
              // A stress point without a value is left out; the others still count.
              for (std::int32_t k = 0; k < element->NrStressPoints(); ++k) {
                TStressPoint* point = element->GetStressPoint(k);
                if (!point) continue;
                const double v = model.GetSoilStressPointContourTypeData(type, element, point, state, 0, &hidden);
                if (usable(hidden, v)) ABlock.push_back(v);
              }
              break;
          }
        }
      },
      [&](const std::vector<double>& ABlock) { AValues.insert(AValues.end(), ABlock.begin(), ABlock.end()); });
  // For a deformed mesh the structure nodes follow after the soil values. A node held by two shown
  // structures is read for both.
  if (display.IsDeformedMesh())
    for (TStructure* structure : model.StructureList()) {
      if (!structure || !CanShowStructure(structure)) continue;
      for (const TNode node : structure->Nodes()) {
        bool hidden = false;
        const double v = model.GetStructureNodeContourTypeData(TContourType::ctUtot, structure, node,
                                                               display.UseSmoothing(), &hidden);
        if (usable(hidden, v)) AValues.push_back(v);
      }
    }
}

// Reads one value for a pick, with the getter chosen by the kind of hit. NaN means no value: it
// remains when no branch fits, such as a stress-point hit without a soil element, and it replaces
// a hidden value at the end.
double TVisualizationModel3D::GetHitDataContourTypeValues(TContourType AContourType, std::int32_t AStateParameterIndex,
                                                          const THitData& AHitData) {
  TDataModel& model = *DataModel();
  bool hidden = false;
  double value = std::numeric_limits<double>::quiet_NaN();
  const std::int32_t component = AHitData.ComponentType;
  if (component == hit_component::kNode && AHitData.Node) {
    // Only the node is required here; the element and the structure are passed on as the hit holds
    // them.
    value = model.GetSoilNodeContourTypeData(AContourType, AHitData.SoilElem, AHitData.Node, AHitData.Structure,
                                             AStateParameterIndex, 0, true, &hidden);
  } else if (component == hit_component::kStressPoint && AHitData.StressPoint && AHitData.SoilElem) {
    value = model.GetSoilStressPointContourTypeData(AContourType, AHitData.SoilElem, AHitData.StressPoint,
                                                    AStateParameterIndex, 0, &hidden);
  } else if (component == hit_component::kMaterialPoint && AHitData.MaterialPoint) {
    value = model.GetSoilMaterialPointContourTypeData(AContourType, *AHitData.MaterialPoint, AStateParameterIndex, 0);
  } else if (component >= hit_component::kFirstSoilSide && component <= hit_component::kLastSoilSide &&
             AHitData.SoilElem) {
    // Xi, Eta and Zeta place the hit inside the element. ProcessHitData works them out for a side
    // hit, so it has to run before a value is asked for.
    value = model.GetSoilContourTypeDataAt(AContourType, AHitData.SoilElem, AHitData.Xi, AHitData.Eta, AHitData.Zeta,
                                           AStateParameterIndex, 0, DisplayManager()->UseSmoothing(), &hidden);
  }
  return hidden ? std::numeric_limits<double>::quiet_NaN() : value;
}

// Completes a pick: a node or stress-point hit gets a soil element, and a side hit that already
// has one gets its local coordinates and a normal. For nodes and stress points the element found
// replaces the one in the hit, even if the search finds none.
void TVisualizationModel3D::ProcessHitData(THitData& AHitData) {
  TDataModel& model = *DataModel();
  if (AHitData.ComponentType == hit_component::kNode && AHitData.Node) {
    // Of the elements around the node's place, one that holds the node itself.
    FHitNode = AHitData.Node;
    // The lambda reads the member FHitNode, so that must be set before the search and may be
    // cleared only after the last use of holds.
    const auto holds = [this](TSoilElem* AElement) { return AElement && AElement->GetNodeIndex(FHitNode.ID()) >= 0; };
    TSoilElem* found = nullptr;
    // The callback chooses between the element kept so far and a new candidate. A kept element
    // that holds the node stays, otherwise a candidate that holds it is chosen, and null is
    // returned if neither does.
    model.FindSoilElementAt(
        FHitNode.Coord(), found,
        [&](TSoilElem* AKept, TSoilElem* ACandidate) -> TSoilElem* {
          if (holds(AKept)) return AKept;
          return holds(ACandidate) ? ACandidate : nullptr;
        },
        false);
    // Tested once more, so that an element that merely lies at the node's place, without holding
    // the node, is not reported.
    AHitData.SoilElem = holds(found) ? found : nullptr;
    // Emptied again, so that the node of a finished pick does not linger in the member.
    FHitNode = TNode();
  } else if (AHitData.ComponentType == hit_component::kStressPoint && AHitData.StressPoint) {
    TSoilElem* found = nullptr;
    // A stress-point hit needs no choice between candidates, so an empty callback is passed and
    // the element found is taken as it is.
    model.FindSoilElementAt(AHitData.StressPoint->Coord(), found, {}, false);
    AHitData.SoilElem = found;
  }
  // A side hit must bring its element along; none is searched for here, and without one the hit
  // stays as it came.
  if (AHitData.ComponentType >= hit_component::kFirstSoilSide &&
      AHitData.ComponentType <= hit_component::kLastSoilSide && AHitData.SoilElem) {
    TSoilElem* element = AHitData.SoilElem;
    // In a deformed view the picked location lies on the moved mesh, so the local coordinates have
    // to be worked out from the moved node positions. Taken against the original shape, they would
    // point to a different spot of the element.
    if (DisplayManager()->IsDeformedMesh() || DisplayManager()->DeformedResultView()) {
      std::vector<TQvxPointRec> positions;
      // One position per local node, in local node order: the call below receives only the
      // positions, so their order is what ties them to the nodes.
      positions.reserve(static_cast<std::size_t>(element->NodeCount()));
      for (std::int32_t k = 0; k < element->NodeCount(); ++k)
        positions.push_back(DeformationHelper().GetSoilNodePosition(element, element->NodeAt(k), false));
      element->GetDeformedPointFactors(positions, AHitData.Location, AHitData.Xi, AHitData.Eta, AHitData.Zeta);
    } else {
      UndeformedSoilPointFactors(AHitData);
    }
    AHitData.Normal = {0, 0, 1};
  }
}

// Looks up the nodes whose numbers are stored with the smallest and largest value and hands both
// points to FillScanline. It does nothing without a legend or a valid range.
void TVisualizationModel3D::AddExtremeScanPoints() {
  TDisplayManager& display = *DisplayManager();
  // The last test is a negated "less than" on purpose of the result: equal bounds, such as 5 and
  // 5, lead to a return, and so does a NaN bound, for which each comparison is false.
  if (!display.FlagManager().IsViewFlagSet(TViewFlag::vfLegend) || !display.LegendData().HasValidRange(false) ||
      !(display.MinDisplayedValue() < display.MaxDisplayedValue()))
    return;
  const TNodeList& nodes = DataModel()->Nodes();
  auto pointAt = [&](std::int32_t AID) {
    TDataPoint point;
    // Node numbers run from 1 to the count here. The 0 and -1 that range routines hand over when
    // they name no node fail this test, and the point is returned without coordinates being set.
    if (AID >= 1 && AID <= nodes.Count()) {
      const TNode node = nodes.Get(AID);
      if (node) {
        const TQvxPointRec p = DeformationHelper().GetNodePosition(node, false, nullptr, nullptr);
        point.SetX(p.X);
        point.SetY(p.Y);
        point.SetZ(p.Z);
      }
    }
    return point;
  };
  // The smallest value goes first and the largest second; FillScanline is called even if one of
  // the two points was left without coordinates.
  TDataPoint lo = pointAt(display.MeshPointNumberMinValue());
  TDataPoint hi = pointAt(display.MeshPointNumberMaxValue());
  FillScanline(lo, hi, {0, 0, 1});
}

}  // namespace qvx
