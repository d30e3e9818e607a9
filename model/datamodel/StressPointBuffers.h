// Buffers of soil results that arrive per stress point, with their two node
// forms: the value each element extrapolates to its own nodes (unsmoothed), and
// the mean over the elements meeting at a node (smoothed, with the weights of
// TNodeSmoothInformation).
//
// - TBufSPValueData: one double per stress point (the scalar result groups);
// - TBufSPVectorData: one vector per stress point (flows, gradients, fluxes);
//   the water variant of its smoothing leaves out the elements of dry clusters;
// - TBufSPStateParamData: a fixed number of doubles per stress point (the state
//   parameters of the material models);
// - TBufNodeSPValueData: one double, given at stress points or at the element
//   nodes; the missing side is completed before smoothing.
// TBufStressData (StressBuffer.h) follows the same scheme with stress records.
//
// Calling order: Clear or the preparing operation, the loader's setting calls,
// SmoothNodeData (or SmoothNodeDataWater), then the queries. Stress points are
// indexed by their number (entry 0 unused); element node entries by element
// number × nodes per element + node position. Every read and write by number is
// bounds-checked (ERangeError). A node query before smoothing, or after Clear,
// answers NaN.
//
// The extrapolation to the nodes, and the interpolation from node values to the
// stress points, run over the elements in parallel, each part writing only its
// own elements' entries; the means then run over the nodes in parallel, each
// part writing only its own nodes' means and summing a node's elements in list
// order, so that the results do not depend on the number of threads.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "core/LargeBlockAllocator.h"
#include "core/QvxPoint.h"
#include "model/datamodel/Materials.h"
#include "model/datamodel/NodeSmoothInformation.h"

namespace qvx {

class TSoilElem;
class TSoilElemList;

namespace stress_point_buffers {

// The record operations the smoothing needs, per value type.
inline void AddWeighted(double& AAcc, double AWeight, double AValue) { AAcc += AWeight * AValue; }
inline void AddWeighted(TQvxPointRec& AAcc, double AWeight, const TQvxPointRec& AValue) {
  AAcc.X += AWeight * AValue.X;
  AAcc.Y += AWeight * AValue.Y;
  AAcc.Z += AWeight * AValue.Z;
}
// Records that add and scale themselves (stresses, strains).
template <class T>
  requires requires(T& a, const T& b) { a.WeightAdd(1.0, b); }
inline void AddWeighted(T& AAcc, double AWeight, const T& AValue) {
  AAcc.WeightAdd(AWeight, AValue);
}
inline void Scale(double& AValue, double AFactor) { AValue *= AFactor; }
inline void Scale(TQvxPointRec& AValue, double AFactor) { AValue = AFactor * AValue; }
template <class T>
  requires requires(T& a) { a.Multiply(1.0); }
inline void Scale(T& AValue, double AFactor) {
  AValue.Multiply(AFactor);
}
// NaN in every component; records that are not listed say so themselves.
template <class T>
T NotANumber() {
  return T::NotANumber();
}
template <>
inline double NotANumber<double>() {
  return std::numeric_limits<double>::quiet_NaN();
}
template <>
inline TQvxPointRec NotANumber<TQvxPointRec>() {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  return {nan, nan, nan};
}
template <>
inline TStressRec NotANumber<TStressRec>() {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  return {nan, nan, nan, nan, nan, nan};
}

// Which elements an extrapolation or a smoothing takes.
enum class TElementSelection : std::uint8_t {
  Usable,     // not filtered and active
  UsableWet,  // the same, outside dry clusters
  Unfiltered  // not filtered (inactive ones too)
};

// The four arrays and the smoothing scheme shared by the buffers. AStride values
// per position (the state parameters have several).
template <class T>
class TSPBuffer {
public:
  TSPBuffer() = default;
  TSPBuffer(const TSPBuffer&) = delete;
  TSPBuffer& operator=(const TSPBuffer&) = delete;

  // Empties the four arrays.
  void Clear();
  // Rescales every entry of the four arrays; a factor within 1e-12 of 1 changes nothing.
  void ConvertValues(double AFactor);

  // The smoothing information of the last smoothing (not owned), null before.
  const TNodeSmoothInformation* NodeSmoothInformation() const { return FNodeSmoothInformation; }
  // Array lengths in positions (for tests and memory figures).
  std::size_t StressPointEntries() const { return FStressPointBuffer.size(); }
  std::size_t NodeEntries() const { return FExtrapolatedNodeData.size(); }

protected:
  // Grown only through resizeFilled and assignFilled, which fill the new
  // entries over threads (the fresh pages are touched first by many threads).
  using TArray = TUnfilledLargeVector<T>;

  // Sizes AArray to ACount entries; entries kept keep their values, new ones are T{}.
  static void resizeFilled(TArray& AArray, std::size_t ACount);
  // ACount entries, all T{}.
  static void assignFilled(TArray& AArray, std::size_t ACount);

  T& spEntry(std::int32_t AStressPointID, std::int32_t AOffset = 0) {
    return entry(FStressPointBuffer, static_cast<std::int64_t>(AStressPointID) * FStride + AOffset);
  }
  const T& spEntry(std::int32_t AStressPointID, std::int32_t AOffset = 0) const {
    return const_cast<TSPBuffer*>(this)->spEntry(AStressPointID, AOffset);
  }
  // Sizes the stress-point array to ACount positions unless it has that many (values kept).
  void sizeStressPoints(std::int64_t ACount);
  // The node entry of element AElem at node position ANodeIndex.
  T& nodeEntry(const TSoilElem& AElem, std::int32_t ANodeIndex, std::int32_t AOffset = 0);

  // The extrapolated node values of the selected elements (the others' entries
  // kept), over threads. AFresh empties the node array first.
  void extrapolate(const TSoilElemList& AList, TElementSelection ASelection, bool AFresh);
  // The means at the nodes from the node entries of the selected elements;
  // AWater divides by the water weights.
  void smoothNodes(const TNodeSmoothInformation& AInfo, const TSoilElemList& AList, TElementSelection ASelection,
                   bool AWater);
  // Stress-point values from the node entries, over threads (unfiltered elements).
  void interpolateStressPoints(const TSoilElemList& AList);
  // A node value as seen from AElem: NaN before smoothing; smoothed from the
  // node's mean where it has one; else the element's own entry, ANotOfElement
  // when the node is none of the element's.
  T nodeValue(std::int32_t ANodeID, const TSoilElem& AElem, bool ASmoothed, std::int32_t AOffset,
              const T& ANotOfElement) const;
  // Applies AFix to every smoothed entry.
  template <class F>
  void forEachSmoothed(F AFix) {
    for (T& v : FSmoothOneMaterialValues) AFix(v);
    for (T& v : FSmoothMultiMaterialValues) AFix(v);
  }

  std::int32_t FStride = 1;
  TArray FStressPointBuffer;
  TArray FExtrapolatedNodeData;
  TArray FSmoothOneMaterialValues;
  TArray FSmoothMultiMaterialValues;
  const TNodeSmoothInformation* FNodeSmoothInformation = nullptr;

private:
  static T& entry(TArray& AArray, std::int64_t AIndex);
  void smoothByNodes(const TNodeSmoothInformation& AInfo, TElementSelection ASelection, bool AWater);
  void smoothByElements(const TNodeSmoothInformation& AInfo, const TSoilElemList& AList, TElementSelection ASelection,
                        bool AWater);
};

extern template class TSPBuffer<double>;
extern template class TSPBuffer<TQvxPointRec>;
extern template class TSPBuffer<TStressRec>;

}  // namespace stress_point_buffers

// One double per stress point.
class TBufSPValueData : public stress_point_buffers::TSPBuffer<double> {
public:
  void PrepareStressPointFilling(std::int32_t ANrStressPoints) { sizeStressPoints(ANrStressPoints + 1ll); }
  void SetValue(std::int32_t AStressPointID, double AValue) { spEntry(AStressPointID) = AValue; }
  double StressPointValue(std::int32_t AStressPointID) const { return spEntry(AStressPointID); }
  // 0 for a node that is not one of the element's.
  double NodeValue(std::int32_t ANodeID, const TSoilElem& ASoilElem, bool ASmoothed) const {
    return nodeValue(ANodeID, ASoilElem, ASmoothed, 0, 0.0);
  }
  // Means below 1e-10 in magnitude become 0.
  void SmoothNodeData(const TNodeSmoothInformation& ANodeSmoothInformation, const TSoilElemList& ASoilElemList);
};

// One vector per stress point.
class TBufSPVectorData : public stress_point_buffers::TSPBuffer<TQvxPointRec> {
public:
  void PrepareStressPointFilling(std::int32_t ANrStressPoints) { sizeStressPoints(ANrStressPoints + 1ll); }
  void SetVector(std::int32_t AStressPointID, double X, double Y, double Z) { spEntry(AStressPointID) = {X, Y, Z}; }
  TQvxPointRec StressPointVector(std::int32_t AStressPointID) const { return spEntry(AStressPointID); }
  // NaN components for a node that is not one of the element's (no value there).
  TQvxPointRec NodeVector(std::int32_t ANodeID, const TSoilElem& ASoilElem, bool ASmoothed) const {
    return nodeValue(ANodeID, ASoilElem, ASmoothed, 0, stress_point_buffers::NotANumber<TQvxPointRec>());
  }
  // Mean vectors shorter than 1e-10 become the zero vector.
  void SmoothNodeData(const TNodeSmoothInformation& ANodeSmoothInformation, const TSoilElemList& ASoilElemList);
  // Leaves out the elements of dry clusters and divides by the water weights; no clean-up.
  void SmoothNodeDataWater(const TNodeSmoothInformation& ANodeSmoothInformation, const TSoilElemList& ASoilElemList);
};

// MaxNrStateParam doubles per stress point.
class TBufSPStateParamData : public stress_point_buffers::TSPBuffer<double> {
public:
  std::int32_t MaxNrStateParam() const { return FStride; }
  // Sizes for (ANrStressPoints + 1) × AMaxNrStateParam values unless it holds
  // exactly that many; always keeps AMaxNrStateParam.
  void PrepareStressPointFilling(std::int32_t ANrStressPoints, std::int32_t AMaxNrStateParam);
  void SetValue(std::int32_t AStressPointID, std::int32_t AStateParam, double AValue) {
    spEntry(AStressPointID, checkedParam(AStateParam)) = AValue;
  }
  double StressPointValue(std::int32_t AStressPointID, std::int32_t AStateParam) const {
    return spEntry(AStressPointID, checkedParam(AStateParam));
  }
  double NodeValue(std::int32_t ANodeID, std::int32_t AStateParam, const TSoilElem& ASoilElem, bool ASmoothed) const {
    return nodeValue(ANodeID, ASoilElem, ASmoothed, checkedParam(AStateParam), 0.0);
  }
  // Nothing when no values were prepared; inactive elements get node values too; no clean-up.
  void SmoothNodeData(const TNodeSmoothInformation& ANodeSmoothInformation, const TSoilElemList& ASoilElemList);
  // The state parameters have no unit to convert.
  void ConvertValues(double) = delete;

private:
  std::int32_t checkedParam(std::int32_t AStateParam) const;
};

// One double given at stress points or at element nodes.
class TBufNodeSPValueData : public stress_point_buffers::TSPBuffer<double> {
public:
  // Empties the arrays and resets both flags.
  void Clear();
  // Unless the stress-point array has ANrStressPoints + 1 entries: sizes it so,
  // and the node array to ANrNodeValues entries.
  void PrepareFilling(std::int32_t ANrStressPoints, std::int32_t ANrNodeValues);
  void SetStressPointValue(std::int32_t AStressPointID, double AValue) { spEntry(AStressPointID) = AValue; }
  // Node position ANodeIndex (0-based) of the element.
  void SetNodeValue(const TSoilElem& ASoilElem, std::int32_t ANodeIndex, double AValue) {
    nodeEntry(ASoilElem, ANodeIndex) = AValue;
  }
  double StressPointValue(std::int32_t AStressPointID) const { return spEntry(AStressPointID); }
  double NodeValue(std::int32_t ANodeID, const TSoilElem& ASoilElem, bool ASmoothed) const {
    return nodeValue(ANodeID, ASoilElem, ASmoothed, 0, 0.0);
  }
  bool HasValueInNodes() const { return FHasValueInNodes; }
  void SetHasValueInNodes(bool AValue) { FHasValueInNodes = AValue; }
  bool HasValueInStressPoints() const { return FHasValueInStressPoints; }
  void SetHasValueInStressPoints(bool AValue) { FHasValueInStressPoints = AValue; }
  // Completes the side that was not loaded (node values extrapolated from the
  // stress points of every unfiltered element, or stress-point values
  // interpolated from the node values), then smooths; no clean-up.
  void SmoothNodeData(const TNodeSmoothInformation& ANodeSmoothInformation, const TSoilElemList& ASoilElemList);

private:
  bool FHasValueInNodes = false;
  bool FHasValueInStressPoints = false;
};

}  // namespace qvx
