/*
 * Turns results given per stress point into values at the element nodes and then into means at the
 * mesh nodes. extrapolate multiplies each element's stress-point values by the weights of its
 * element kind and writes them to that element's own block of node entries. smoothNodes then sums
 * those entries per node and divides by the weights in TNodeSmoothInformation.
 * interpolateStressPoints goes the other way, for data loaded at nodes. The buffer classes at the
 * end choose the element selection and the clean-up, and must extrapolate before they smooth,
 * because smoothing reads only the node entries. Nearly every array access goes through entry,
 * which raises on a bad index.
 */
#include "model/datamodel/StressPointBuffers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "core/Prefetch.h"
#include "core/QvxTasks.h"
#include "runtime/Exceptions.h"
#include "model/QvxShapeFunctions.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/ElementLoops.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/StrainBuffer.h"

namespace qvx {

namespace stress_point_buffers {

[[noreturn]] void RaiseRange() { throw ERangeError("Range check error"); }

// Coefficients below this magnitude are skipped.
constexpr double CoefficientTolerance = 1e-10;

// The first element of the list (the list holds one element kind), null for an empty list.
const TSoilElem* FirstElement(const TSoilElemList& AList) {
  for (const TSoilElem* elem : AList)
    if (elem) return elem;
  return nullptr;
}

// Filtered and null elements are refused whatever the selection. An element without a cluster
// counts as wet, so UsableWet takes it as long as it is active.
bool Selected(const TSoilElem* AElem, TElementSelection ASelection) {
  if (!AElem || AElem->IsFiltered()) return false;
  switch (ASelection) {
    case TElementSelection::Unfiltered: return true;
    case TElementSelection::Usable: return AElem->IsActive();
    case TElementSelection::UsableWet: return AElem->IsActive() && !(AElem->Cluster() && AElem->Cluster()->IsDry());
  }
  return false;
}

// The weights of one row of a matrix (node or stress point), small ones left out.
struct TWeightRow {
  // Only the first Count places of Index and Weight are in use, and they belong together pairwise.
  // Loops over a row must stop at Count, since the places behind it hold zeros that would point at
  // index 0.
  std::int32_t Count = 0;
  std::array<std::int32_t, MaxShapeNodes> Index{};
  std::array<double, MaxShapeNodes> Weight{};

  void Add(std::int32_t AIndex, double AWeight) {
    // Dropped weights are not spread over the others, so a row's sum can shift by less than 1e-10
    // for each one left out. In return, the inner loops skip products that add nothing noticeable.
    if (std::fabs(AWeight) < CoefficientTolerance) return;
    Index[static_cast<std::size_t>(Count)] = AIndex;
    Weight[static_cast<std::size_t>(Count++)] = AWeight;
  }
};

// The rows of the extrapolation matrix of an element kind: node i from its stress points.
std::array<TWeightRow, MaxExtrapolationNodes> ExtrapolationRows(TSoilElemType AKind, std::int32_t ANodes,
                                                                std::int32_t AStressPoints) {
  const TExtrapolationMatrix m = GetNodeExtrapolationMatrix(AKind);
  std::array<TWeightRow, MaxExtrapolationNodes> rows{};
  // Both counts are checked before the loops index the fixed-size rows and matrix with them.
  if (ANodes > MaxExtrapolationNodes || AStressPoints > MaxStressPoints) RaiseRange();
  for (std::int32_t i = 0; i < ANodes; ++i)
    for (std::int32_t k = 0; k < AStressPoints; ++k)
      rows[static_cast<std::size_t>(i)].Add(k, m[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)]);
  return rows;
}

}  // namespace stress_point_buffers

namespace stress_point_buffers {

template <class T>
T& TSPBuffer<T>::entry(TArray& AArray, std::int64_t AIndex) {
  // The index is signed, so a negative product from a bad number is caught here before the cast
  // would turn it into a huge unsigned value.
  if (AIndex < 0 || static_cast<std::uint64_t>(AIndex) >= AArray.size()) RaiseRange();
  return AArray[static_cast<std::size_t>(AIndex)];
}

template <class T>
void TSPBuffer<T>::resizeFilled(TArray& AArray, std::size_t ACount) {
  ResizeFilledInParallel(AArray, ACount);
}

template <class T>
void TSPBuffer<T>::assignFilled(TArray& AArray, std::size_t ACount) {
  // Emptying first makes every entry a new one for resizeFilled, which would otherwise keep the
  // old values. The smoothing sums need this, because they add onto what is in the array.
  AArray.clear();
  resizeFilled(AArray, ACount);
}

template <class T>
void TSPBuffer<T>::Clear() {
  // FStride and FNodeSmoothInformation keep their values. Node queries still answer NaN
  // afterwards, because nodeValue tests for an empty node array before it looks at the smoothing
  // information.
  FStressPointBuffer = TArray();
  FExtrapolatedNodeData = TArray();
  FSmoothOneMaterialValues = TArray();
  FSmoothMultiMaterialValues = TArray();
}

template <class T>
void TSPBuffer<T>::ConvertValues(double AFactor) {
  // Since means are linear in their inputs, scaling all four arrays by one factor keeps them
  // consistent and no new smoothing is needed.
  if (std::fabs(AFactor - 1.0) <= 1e-12) return;
  for (TArray* a :
       {&FStressPointBuffer, &FExtrapolatedNodeData, &FSmoothOneMaterialValues, &FSmoothMultiMaterialValues})
    for (T& v : *a) Scale(v, AFactor);
}

template <class T>
void TSPBuffer<T>::sizeStressPoints(std::int64_t ACount) {
  // With the right size already there, the old values stay, so a loader that skips a stress point
  // leaves its earlier value in place.
  const auto size = static_cast<std::size_t>(ACount * FStride);
  if (FStressPointBuffer.size() != size) resizeFilled(FStressPointBuffer, size);
}

template <class T>
T& TSPBuffer<T>::nodeEntry(const TSoilElem& AElem, std::int32_t ANodeIndex, std::int32_t AOffset) {
  // Without this check, a position past the element's last node would silently reach the next
  // element's block, which the bounds check in entry cannot notice.
  if (ANodeIndex < 0 || ANodeIndex >= AElem.NodeCount()) RaiseRange();
  // Blocks are laid out by one-based element number, so block 0 stays unused. Element 3 with 6
  // nodes has positions 18 to 23, and its node position 2 is 20.
  const std::int64_t position =
      static_cast<std::int64_t>(AElem.GlobalID().AsOneBasedIndex()) * AElem.NodeCount() + ANodeIndex;
  return entry(FExtrapolatedNodeData, position * FStride + AOffset);
}

template <class T>
void TSPBuffer<T>::extrapolate(const TSoilElemList& AList, TElementSelection ASelection, bool AFresh) {
  const TSoilElem* first = FirstElement(AList);
  if (!first) {
    // Dropping the node entries makes later node queries answer NaN instead of values from an
    // earlier list.
    FExtrapolatedNodeData = TArray();
    return;
  }
  const std::int32_t nodes = first->NodeCount();
  const std::int32_t stressPoints = first->NrStressPoints();
  // The extra element makes room for the unused block 0: 4 elements of 6 nodes with stride 1 need
  // 30 entries, the last block being 24 to 29. The 1ll makes the product 64-bit.
  const auto size = static_cast<std::size_t>((AList.Count() + 1ll) * nodes * FStride);
  if (AFresh) FExtrapolatedNodeData = TArray();
  resizeFilled(FExtrapolatedNodeData, size);
  // The weights are worked out once, from the first element, and serve the whole list. This holds
  // only while all elements in the list are of one kind.
  const auto rows = ExtrapolationRows(first->SoilElemType(), nodes, stressPoints);
  const std::int32_t stride = FStride;
  ForEachUnfilteredElementInParallel(
      "Extrapolation to nodes", AList, [&](const TSoilElem& AElement, const TQvxShapeFunctions&) {
        const TSoilElem* AElem = &AElement;
        if (!Selected(AElem, ASelection)) return;
        // Stress points are numbered from 1, consecutively by element. With 3 points per element,
        // the element with zero-based index 2 owns points 7 to 9.
        const std::int64_t firstPoint =
            static_cast<std::int64_t>(AElem->GlobalID().AsZeroBasedIndex()) * stressPoints + 1;
        const std::int64_t base = static_cast<std::int64_t>(AElem->GlobalID().AsOneBasedIndex()) * AElem->NodeCount();
        const std::int32_t elemNodes = std::min(AElem->NodeCount(), nodes);
        for (std::int32_t i = 0; i < elemNodes; ++i) {
          const TWeightRow& row = rows[static_cast<std::size_t>(i)];
          for (std::int32_t p = 0; p < stride; ++p) {
            // The sum starts from zero for each entry and replaces the old one, so repeating the
            // extrapolation does not accumulate. Each element writes only to its own block, which
            // lets the elements run in parallel without locks.
            T value{};
            for (std::int32_t r = 0; r < row.Count; ++r) {
              const std::int64_t point = firstPoint + row.Index[static_cast<std::size_t>(r)];
              AddWeighted(value, row.Weight[static_cast<std::size_t>(r)],
                          entry(FStressPointBuffer, point * stride + p));
            }
            entry(FExtrapolatedNodeData, (base + i) * stride + p) = value;
          }
        }
      });
}

template <class T>
void TSPBuffer<T>::smoothNodes(const TNodeSmoothInformation& AInfo, const TSoilElemList& AList,
                               TElementSelection ASelection, bool AWater) {
  // Only the address is kept, and nodeValue uses it for smoothed queries, so AInfo must outlive
  // those queries or be replaced by a new smoothing.
  FNodeSmoothInformation = &AInfo;
  const auto stride = static_cast<std::size_t>(FStride);
  assignFilled(FSmoothOneMaterialValues, static_cast<std::size_t>(AInfo.GetOneMaterialSize()) * stride);
  assignFilled(FSmoothMultiMaterialValues, static_cast<std::size_t>(AInfo.GetMultiMaterialSize()) * stride);
  if (AInfo.HasNodeElements(AList)) smoothByNodes(AInfo, ASelection, AWater);
  else smoothByElements(AInfo, AList, ASelection, AWater);
}

// Each node's means on their own, over threads: a node's elements are summed
// in list order, as the element loop below sums them. The elements' weights
// and entries come from the smoothing information, which took them from the
// same list.
template <class T>
void TSPBuffer<T>::smoothByNodes(const TNodeSmoothInformation& AInfo, TElementSelection ASelection, bool AWater) {
  const std::int64_t stride = FStride;
  const std::int32_t nodes = AInfo.NodeCount();
  if (nodes <= 0) return;
  // Dryness is the only part of the selection tested in this path. Otherwise the elements that
  // take part are those AInfo lists for the node.
  const bool skipDry = ASelection == TElementSelection::UsableWet;
  const T* extrapolated = FExtrapolatedNodeData.data();
  const auto extrapolatedSize = static_cast<std::int64_t>(FExtrapolatedNodeData.size());
  TQvxTaskController::ExecuteThreadedLoopNoProgress(
      "Node smoothing",
      [&](int AFrom, int ATo) {
        // The loop's range is zero-based with ATo included, while node numbers start at 1: a range
        // of 0 to 1023 handles nodes 1 to 1024.
        for (std::int32_t id = AFrom + 1; id <= ATo + 1; ++id) {
          TNodeSmoothType type;
          std::int32_t first, count;
          AInfo.GetNodeEntries(id, type, first, count);
          if (count == 0) continue;
          // The next node's entries are fetched while this node's are summed.
          if (id < nodes)
            for (const std::uint32_t item : AInfo.NodeElements(id + 1)) {
              // An item packs the element in its upper bits and the node position in the lowest
              // four: 83 = 5 × 16 + 3 is element entry 5, node position 3. Positions therefore run
              // from 0 to 15 at most.
              const std::int64_t at = (AInfo.ElementNodeBase(item >> 4) + (item & 15)) * stride;
              // The raw pointer is used only for this hint, so the bound is tested by hand. The
              // values themselves are read through entry below.
              if (at < extrapolatedSize) PrefetchForRead(extrapolated + at);
            }
          TArray& target = type == nstOneMaterial ? FSmoothOneMaterialValues : FSmoothMultiMaterialValues;
          for (const std::uint32_t item : AInfo.NodeElements(id)) {
            const std::uint32_t e = item >> 4;
            if (skipDry && AInfo.ElementDry(e)) continue;
            // A one-material node has a single mean at first. Other nodes have one mean per
            // material, so values of different soils are not mixed across a boundary.
            const std::int32_t index =
                type == nstOneMaterial ? first : AInfo.EntryOfMaterial(first, count, AInfo.ElementMaterial(e));
            const double weight = AInfo.ElementWeight(e);
            const std::int64_t from = (AInfo.ElementNodeBase(e) + (item & 15)) * stride;
            for (std::int64_t p = 0; p < stride; ++p)
              AddWeighted(entry(target, index * stride + p), weight, entry(FExtrapolatedNodeData, from + p));
          }
          // Division comes after all elements are summed. Weights 2 and 1 with values 10 and 40
          // give 60, and w = 3 gives the mean 20. If w is 0, the factor is infinite and an
          // untouched sum of 0 becomes NaN, which marks a mean without contributions.
          for (std::int32_t j = first; j < first + count; ++j) {
            const double w = type == nstOneMaterial
                                 ? (AWater ? AInfo.GetWaterOneMaterialWeight(j) : AInfo.GetOneMaterialWeight(j))
                                 : (AWater ? AInfo.GetWaterMultiMaterialWeight(j) : AInfo.GetMultiMaterialWeight(j));
            for (std::int64_t p = 0; p < stride; ++p) Scale(entry(target, j * stride + p), 1.0 / w);
          }
        }
      },
      nodes, 1024, tppNormal);
}

// The same, element by element, for a list other than the one the smoothing
// information was built from.
template <class T>
void TSPBuffer<T>::smoothByElements(const TNodeSmoothInformation& AInfo, const TSoilElemList& AList,
                                    TElementSelection ASelection, bool AWater) {
  const auto stride = static_cast<std::size_t>(FStride);
  TElementMaterials materials;
  for (const TSoilElem* elem : AList) {
    // Written as a negated comparison so that a NaN Det is skipped too. It also keeps the division
    // below away from zero.
    if (!Selected(elem, ASelection) || !(elem->Det() > SmoothWeightTolerance)) continue;
    const double weight = 1.0 / elem->Det();
    const std::int32_t material = materials.Of(*elem);
    const std::int32_t nodes = elem->NodeCount();
    const std::int64_t base = static_cast<std::int64_t>(elem->GlobalID().AsOneBasedIndex()) * nodes;
    for (std::int32_t i = 0; i < nodes; ++i) {
      const TNode node = elem->Node(i);
      if (!node) continue;
      TNodeSmoothType type;
      std::int32_t index;
      AInfo.GetNodeSmoothTypeAndIndex(node.ID(), material, type, index);
      TArray* target = type == nstOneMaterial     ? &FSmoothOneMaterialValues
                       : type == nstMultiMaterial ? &FSmoothMultiMaterialValues
                                                  : nullptr;
      // A node with neither kind of mean gets no contribution, and nodeValue falls back to the
      // element's own entry for it.
      if (!target) continue;
      for (std::size_t p = 0; p < stride; ++p)
        AddWeighted(entry(*target, static_cast<std::int64_t>(static_cast<std::size_t>(index) * stride + p)), weight,
                    entry(FExtrapolatedNodeData,
                          (base + i) * static_cast<std::int64_t>(stride) + static_cast<std::int64_t>(p)));
    }
  }
  for (std::size_t j = 0; j < FSmoothOneMaterialValues.size(); ++j) {
    // Integer division leads from a flat position to its mean, as all components share one weight:
    // with stride 3, position 7 belongs to mean 2.
    const auto index = static_cast<std::int32_t>(j / stride);
    Scale(FSmoothOneMaterialValues[j],
          1.0 / (AWater ? AInfo.GetWaterOneMaterialWeight(index) : AInfo.GetOneMaterialWeight(index)));
  }
  for (std::size_t j = 0; j < FSmoothMultiMaterialValues.size(); ++j) {
    const auto index = static_cast<std::int32_t>(j / stride);
    Scale(FSmoothMultiMaterialValues[j],
          1.0 / (AWater ? AInfo.GetWaterMultiMaterialWeight(index) : AInfo.GetMultiMaterialWeight(index)));
  }
}

template <class T>
void TSPBuffer<T>::interpolateStressPoints(const TSoilElemList& AList) {
  const TSoilElem* first = FirstElement(AList);
  // Unlike extrapolate, an empty list leaves the target array as it was.
  if (!first) return;
  const std::int32_t nodes = first->NodeCount();
  const std::int32_t stressPoints = first->NrStressPoints();
  resizeFilled(FStressPointBuffer, static_cast<std::size_t>((AList.Count() + 1ll) * stressPoints * FStride));
  const TQvxShapeFunctions shapes(first->SoilElemType());
  std::array<TWeightRow, MaxStressPoints> rows{};
  for (std::int32_t k = 0; k < stressPoints; ++k) {
    // Stress points are numbered from 1 in the shape functions but from 0 in rows.
    const TShapeArray n = shapes.GetStressPointShapeFunction(k + 1);
    for (std::int32_t i = 0; i < nodes && i < MaxShapeNodes; ++i)
      rows[static_cast<std::size_t>(k)].Add(i, n[static_cast<std::size_t>(i)]);
  }
  const std::int32_t stride = FStride;
  // No further selection is made here, so inactive elements get stress-point values as well.
  ForEachUnfilteredElementInParallel(
      "Interpolation to stress points", AList, [&](const TSoilElem& AElement, const TQvxShapeFunctions&) {
        const TSoilElem* AElem = &AElement;
        const std::int64_t firstPoint =
            static_cast<std::int64_t>(AElem->GlobalID().AsZeroBasedIndex()) * stressPoints + 1;
        const std::int64_t base = static_cast<std::int64_t>(AElem->GlobalID().AsOneBasedIndex()) * nodes;
        for (std::int32_t k = 0; k < stressPoints; ++k) {
          const TWeightRow& row = rows[static_cast<std::size_t>(k)];
          for (std::int32_t p = 0; p < stride; ++p) {
            T value{};
            for (std::int32_t r = 0; r < row.Count; ++r)
              AddWeighted(value, row.Weight[static_cast<std::size_t>(r)],
                          entry(FExtrapolatedNodeData, (base + row.Index[static_cast<std::size_t>(r)]) * stride + p));
            entry(FStressPointBuffer, (firstPoint + k) * stride + p) = value;
          }
        }
      });
}

template <class T>
T TSPBuffer<T>::nodeValue(std::int32_t ANodeID, const TSoilElem& AElem, bool ASmoothed, std::int32_t AOffset,
                          const T& ANotOfElement) const {
  // An empty node array is the sign that nothing has been extrapolated or loaded since the last
  // Clear.
  if (FExtrapolatedNodeData.empty()) return NotANumber<T>();
  if (ASmoothed && FNodeSmoothInformation) {
    TNodeSmoothType type;
    std::int32_t index;
    FNodeSmoothInformation->GetNodeSmoothTypeAndIndex(ANodeID, AElem, type, index);
    const std::int64_t position = static_cast<std::int64_t>(index) * FStride + AOffset;
    // The cast only serves entry, which takes a mutable array. The value is returned as a copy and
    // nothing is changed.
    if (type == nstOneMaterial) return entry(const_cast<TArray&>(FSmoothOneMaterialValues), position);
    if (type == nstMultiMaterial) return entry(const_cast<TArray&>(FSmoothMultiMaterialValues), position);
  }
  const std::int32_t i = AElem.GetNodeIndex(ANodeID);
  if (i < 0) return ANotOfElement;
  return const_cast<TSPBuffer*>(this)->nodeEntry(AElem, i, AOffset);
}

// The member bodies are visible only in this source, so a value type used elsewhere has to be
// instantiated here or linking fails.
template class TSPBuffer<double>;
template class TSPBuffer<TQvxPointRec>;
template class TSPBuffer<TStressRec>;
template class TSPBuffer<TStrainRec>;

}  // namespace stress_point_buffers

using namespace stress_point_buffers;

// --- members ------------------------------------------------------------------------------

void TBufSPValueData::SmoothNodeData(const TNodeSmoothInformation& ANodeSmoothInformation,
                                     const TSoilElemList& ASoilElemList) {
  extrapolate(ASoilElemList, TElementSelection::Usable, false);
  smoothNodes(ANodeSmoothInformation, ASoilElemList, TElementSelection::Usable, false);
  // Only the means are cleaned; the elements' own entries keep their tiny values. A NaN mean fails
  // the comparison and stays NaN.
  forEachSmoothed([](double& v) {
    if (std::fabs(v) < CoefficientTolerance) v = 0.0;
  });
}

void TBufSPVectorData::SmoothNodeData(const TNodeSmoothInformation& ANodeSmoothInformation,
                                      const TSoilElemList& ASoilElemList) {
  extrapolate(ASoilElemList, TElementSelection::Usable, false);
  smoothNodes(ANodeSmoothInformation, ASoilElemList, TElementSelection::Usable, false);
  forEachSmoothed([](TQvxPointRec& v) {
    // The length decides for the vector as a whole, so a tiny component beside a large one is
    // kept.
    if (v.Length() < CoefficientTolerance) v = {};
  });
}

void TBufSPVectorData::SmoothNodeDataWater(const TNodeSmoothInformation& ANodeSmoothInformation,
                                           const TSoilElemList& ASoilElemList) {
  // Both steps need the same selection. Entries of dry elements are not refreshed here, and the
  // water weights match sums that leave those elements out.
  extrapolate(ASoilElemList, TElementSelection::UsableWet, false);
  smoothNodes(ANodeSmoothInformation, ASoilElemList, TElementSelection::UsableWet, true);
}

void TBufSPStateParamData::PrepareStressPointFilling(std::int32_t ANrStressPoints, std::int32_t AMaxNrStateParam) {
  if (AMaxNrStateParam < 0) RaiseRange();
  const auto size = static_cast<std::size_t>((ANrStressPoints + 1ll) * AMaxNrStateParam);
  // Only the total is compared. 10 points with 2 parameters and 1 point with 11 both need 22
  // values, so after a change of layout the kept values belong to other positions until they are
  // set again.
  if (FStressPointBuffer.size() != size) resizeFilled(FStressPointBuffer, size);
  FStride = AMaxNrStateParam;
}

std::int32_t TBufSPStateParamData::checkedParam(std::int32_t AStateParam) const {
  // An offset beyond the stride would still lie inside the array. With 4 parameters, parameter 5
  // of point 2 is position 13, which is parameter 1 of point 3.
  if (AStateParam < 0 || AStateParam >= FStride) RaiseRange();
  return AStateParam;
}

void TBufSPStateParamData::SmoothNodeData(const TNodeSmoothInformation& ANodeSmoothInformation,
                                          const TSoilElemList& ASoilElemList) {
  if (FStressPointBuffer.empty()) return;
  // The node array is rebuilt from empty because old entries would sit at wrong positions after a
  // change of stride. Inactive elements get their own node values but do not enter the means
  // below.
  extrapolate(ASoilElemList, TElementSelection::Unfiltered, true);
  smoothNodes(ANodeSmoothInformation, ASoilElemList, TElementSelection::Usable, false);
}

void TBufNodeSPValueData::Clear() {
  // The base operation is not virtual, so a call through a base reference empties the arrays but
  // leaves both flags set.
  TSPBuffer<double>::Clear();
  FHasValueInNodes = false;
  FHasValueInStressPoints = false;
}

void TBufNodeSPValueData::PrepareFilling(std::int32_t ANrStressPoints, std::int32_t ANrNodeValues) {
  if (FStressPointBuffer.size() == static_cast<std::size_t>(ANrStressPoints + 1ll)) return;
  if (ANrNodeValues < 0) RaiseRange();
  resizeFilled(FStressPointBuffer, static_cast<std::size_t>(ANrStressPoints + 1ll));
  // The count has to include the unused block 0: for SetNodeValue to reach the last of 4 elements
  // with 6 nodes, 30 entries are needed, not 24.
  resizeFilled(FExtrapolatedNodeData, static_cast<std::size_t>(ANrNodeValues));
}

void TBufNodeSPValueData::SmoothNodeData(const TNodeSmoothInformation& ANodeSmoothInformation,
                                         const TSoilElemList& ASoilElemList) {
  // With both flags set, or neither, nothing is derived and the arrays are smoothed as they stand.
  // The flags are not changed here, so a second call derives the missing side again from the
  // loaded one.
  if (FHasValueInStressPoints && !FHasValueInNodes) extrapolate(ASoilElemList, TElementSelection::Unfiltered, true);
  else if (FHasValueInNodes && !FHasValueInStressPoints) interpolateStressPoints(ASoilElemList);
  // Smoothing reads the node entries; make sure every usable element has its block.
  if (const TSoilElem* first = FirstElement(ASoilElemList))
    resizeFilled(FExtrapolatedNodeData,
                 std::max(FExtrapolatedNodeData.size(),
                          static_cast<std::size_t>((ASoilElemList.Count() + 1ll) * first->NodeCount())));
  smoothNodes(ANodeSmoothInformation, ASoilElemList, TElementSelection::Usable, false);
}

}  // namespace qvx
