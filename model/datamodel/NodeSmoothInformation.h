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
#include <vector>

#include "core/runtime/Enum.h"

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
};

}  // namespace qvx
