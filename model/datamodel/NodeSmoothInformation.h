// How each node averages the values that its adjacent soil elements give there.
//
// Soil results live at stress points; every element extrapolates them to its
// own nodes, and a smoothed node value is the mean of what the elements meeting
// at the node give, each weighted with the reciprocal of its determinant (small
// elements weigh more). Built once per loaded result set, it tells every
// buffer, for each (node, element) pair, which accumulator the element's value
// goes to:
// - nstOneMaterial: all adjacent elements have one material; one mean;
// - nstMultiMaterial: the node lies between materials; one mean per material
//   present there, and each element sees the mean of its own material;
// - nstElement: a node of a plate or geogrid inside one material without
//   interfaces; each element keeps its own value, so that the jump across the
//   structure stays visible;
// - nstIgnore: no usable (unfiltered, active) element touches the node.
//
// A second set of weights, the water weights, leaves out the elements of dry
// clusters (for the groundwater flow quantities).
//
// Each node's multi-material entries are contiguous and counted, so that the
// lookup of an element's entry scans only that node's own entries.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "runtime/Enum.h"

namespace qvx {

class TNodeList;
class TSoilElem;
class TSoilElemList;
class TSoilStructureLink;
class TStructureList;

#define QVX_NODE_SMOOTH_TYPE(X) X(nstOneMaterial) X(nstMultiMaterial) X(nstElement) X(nstIgnore)
QVX_ENUM(TNodeSmoothType, std::uint8_t, QVX_NODE_SMOOTH_TYPE)
#undef QVX_NODE_SMOOTH_TYPE
using enum TNodeSmoothType;

// Below this magnitude a determinant or a weight counts as zero.
inline constexpr double SmoothWeightTolerance = 1e-10;

// The material of elements one after another: asks a cluster once for as long
// as the elements come from it (the lookup through the cluster is not cheap,
// and elements come cluster by cluster).
class TElementMaterials {
public:
  std::int32_t Of(const TSoilElem& AElem);

private:
  const void* FCluster = nullptr;
  std::int32_t FMaterial = 0;
  bool FKnown = false;
};

class TNodeSmoothInformation {
public:
  TNodeSmoothInformation() = default;
  TNodeSmoothInformation(const TNodeSmoothInformation&) = delete;
  TNodeSmoothInformation& operator=(const TNodeSmoothInformation&) = delete;

  // Builds every array from the usable elements of ASoilElemList (materials 1 ..
  // ANrMaterials), the plates and geogrids of AStructureList (either may be
  // null) and the links of ASoilStructureLink. Does nothing once built, until
  // Clear. A node number outside 1 .. node count or a material outside 1 ..
  // ANrMaterials raises ERangeError.
  void Build(const TNodeList& ANodeList, const TSoilElemList& ASoilElemList, std::int32_t ANrMaterials,
             const TStructureList* AStructureList, const TSoilStructureLink* ASoilStructureLink);
  // The next Build builds anew.
  void Clear();
  bool IsBuilt() const { return !FNodeLinks.empty(); }

  // The node's type and the accumulator that ASoil uses there: the one-material
  // position, or the entry of ASoil's material among the node's multi-material
  // entries (the node's first entry when its material has none); 0 for the
  // other types. ERangeError for a node number outside the built range.
  void GetNodeSmoothTypeAndIndex(std::int32_t ANodeID, const TSoilElem& ASoil, TNodeSmoothType& ANodeSmoothType,
                                 std::int32_t& AIndex) const;
  // The same for an element of material AMaterialID.
  void GetNodeSmoothTypeAndIndex(std::int32_t ANodeID, std::int32_t AMaterialID, TNodeSmoothType& ANodeSmoothType,
                                 std::int32_t& AIndex) const;

  std::int32_t NrMaterials() const { return FNrMaterials; }
  std::int32_t GetOneMaterialSize() const { return static_cast<std::int32_t>(FOneMaterialWeights.size()); }
  std::int32_t GetMultiMaterialSize() const { return static_cast<std::int32_t>(FMultiMaterialWeights.size()); }
  // Entry AIndex of the named array; ERangeError outside it.
  double GetOneMaterialWeight(std::int32_t AIndex) const { return At(FOneMaterialWeights, AIndex); }
  double GetMultiMaterialWeight(std::int32_t AIndex) const { return At(FMultiMaterialWeights, AIndex); }
  double GetWaterOneMaterialWeight(std::int32_t AIndex) const { return At(FOneMaterialWaterWeights, AIndex); }
  double GetWaterMultiMaterialWeight(std::int32_t AIndex) const { return At(FMultiMaterialWaterWeights, AIndex); }
  // The material (1-based) of a multi-material entry.
  std::int32_t GetMultiMaterialMaterial(std::int32_t AIndex) const { return At(FMultiMaterialMaterial, AIndex); }

  // --- the elements at each node, for smoothing node by node ---------------------------------
  //
  // Built with the rest: per node, the usable elements with weight that meet
  // there, in list order, so that the buffers can sum each node's mean on its
  // own (in parallel over the nodes) in the order of the element list.

  // Whether the lists belong to AList (the list the information was built from).
  bool HasNodeElements(const TSoilElemList& AList) const;
  // Node numbers run from 1 to NodeCount.
  std::int32_t NodeCount() const { return static_cast<std::int32_t>(FNodeLinks.size()) - 1; }
  // The node's accumulators: its one-material position (ACount 1) or its
  // multi-material entries; ACount 0 for nstElement and nstIgnore nodes.
  void GetNodeEntries(std::int32_t ANodeID, TNodeSmoothType& ANodeSmoothType, std::int32_t& AFirst,
                      std::int32_t& ACount) const;
  // The elements at the node, each as position in the list × 16 + node position.
  std::span<const std::uint32_t> NodeElements(std::int32_t ANodeID) const {
    const auto n = static_cast<std::size_t>(ANodeID);
    return {FNodeElements.data() + FNodeElementStart[n], FNodeElementStart[n + 1] - FNodeElementStart[n]};
  }
  // Of the element at a list position, as it was when built: its material, its
  // weight (1 / Det), whether its cluster is dry, and the first of its node
  // entries in the buffers (number × nodes per element).
  std::int32_t ElementMaterial(std::uint32_t APosition) const { return FElementMaterial[APosition]; }
  double ElementWeight(std::uint32_t APosition) const { return FElementWeight[APosition]; }
  bool ElementDry(std::uint32_t APosition) const { return FElementDry[APosition] != 0; }
  std::int64_t ElementNodeBase(std::uint32_t APosition) const { return FElementNodeBase[APosition]; }
  // Of the entries AFirst .. AFirst + ACount - 1, the one of AMaterialID; AFirst when none is.
  std::int32_t EntryOfMaterial(std::int32_t AFirst, std::int32_t ACount, std::int32_t AMaterialID) const;

private:
  template <class T>
  static T At(const std::vector<T>& AArray, std::int32_t AIndex) {
    if (static_cast<std::uint32_t>(AIndex) >= AArray.size()) raiseRange();
    return AArray[static_cast<std::size_t>(AIndex)];
  }
  [[noreturn]] static void raiseRange();
  std::uint32_t link(std::int32_t ANodeID) const {
    if (static_cast<std::uint32_t>(ANodeID) >= FNodeLinks.size() || ANodeID == 0) raiseRange();
    return FNodeLinks[static_cast<std::size_t>(ANodeID)];
  }
  void buildOneMaterial(const TSoilElemList& ASoilElemList);
  void buildMultiMaterial(const TSoilElemList& ASoilElemList);
  void markStructureNodes(const TStructureList& AStructureList, const TSoilStructureLink* ASoilStructureLink);
  void subtractDryClusters(const TSoilElemList& ASoilElemList);
  void listNodeElements(const TSoilElemList& ASoilElemList);

  std::int32_t FNrMaterials = 0;
  // Per node number (entry 0 unused): the encoded type and index.
  std::vector<std::uint32_t> FNodeLinks;
  std::vector<double> FOneMaterialWeights;
  std::vector<double> FMultiMaterialWeights;
  std::vector<double> FOneMaterialWaterWeights;
  std::vector<double> FMultiMaterialWaterWeights;
  std::vector<std::int32_t> FMultiMaterialMaterial;
  // Per node number: how many multi-material entries the node has (empty when
  // no node has any).
  std::vector<std::int32_t> FMultiMaterialCount;
  // The elements at each node (NodeElements), the material per element, and the
  // list they were taken from.
  std::vector<std::uint32_t> FNodeElementStart;
  std::vector<std::uint32_t> FNodeElements;
  std::vector<std::int32_t> FElementMaterial;
  std::vector<double> FElementWeight;
  std::vector<std::uint8_t> FElementDry;
  std::vector<std::int64_t> FElementNodeBase;
  const TSoilElemList* FElementList = nullptr;
  std::int32_t FElementCount = 0;
};

}  // namespace qvx
