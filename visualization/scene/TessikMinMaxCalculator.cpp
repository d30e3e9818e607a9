/*
 * Finds a legend range by collecting IDs from the data model, asking the result store for the
 * extremes over them and merging the answers. The order matters: the range must be emptied before
 * the first merge, and the queries read the lists that the collecting steps fill. FResultIdx is
 * scratch shared by the queries; each looks up its own index right before using it. The range
 * reaches the display manager only in the last step, so an exception on the way leaves no
 * half-merged range there.
 */
#include "visualization/scene/TessikMinMaxCalculator.h"

#include <limits>

#include "model/Nodes.h"
#include "model/VistarXWrapper.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/ResultData.h"
#include "model/datamodel/ResultFilter.h"
#include "model/datamodel/SoilElements.h"
#include "runtime/CheckedMath.h"
#include "runtime/Exceptions.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/scene/SceneServices.h"

namespace qvx {
namespace tessik_min_max_calculator {

// A 64-bit ID of the store as the display manager keeps it.
std::int32_t ToPointID(std::int64_t AID) {
  // Raising keeps an ID above 2147483647 from wrapping into another point's number. Negative IDs
  // are refused too, because -1 stands for "no point" in the range.
  if (AID < 0 || AID > std::numeric_limits<std::int32_t>::max()) RaiseRangeError();
  return static_cast<std::int32_t>(AID);
}

}  // namespace tessik_min_max_calculator

namespace tmmc = tessik_min_max_calculator;

TTessikMinMaxCalculator::TTessikMinMaxCalculator(TDataModel* ADataModelRef, TStateManager* AVisibilityManagerRef,
                                                 TResultFilter* AResultFilterRef, TDisplayManager* ADisplayManagerRef)
    : FDataModelRef(ADataModelRef),
      FVisibilityManagerRef(AVisibilityManagerRef),
      FResultFilterRef(AResultFilterRef),
      FDisplayManagerRef(ADisplayManagerRef) {
  // Replaces the 0 to 0 of the field initializers, which would look like a real range, by the
  // empty one.
  ResetMinMax();
}

// The empty range is inverted, 1e100 down to -1e100, so the first ordinary answer replaces both
// ends. The collected sets are left alone; the collecting steps clear them.
void TTessikMinMaxCalculator::ResetMinMax() {
  FMinValue = EmptyRangeMinimum;
  FMaxValue = EmptyRangeMaximum;
  FMinPointId = FMaxPointId = FMinElementId = FMaxElementId = -1;
  FMinPointType = FMaxPointType = TMeshPointType::mptNode;
}

void TTessikMinMaxCalculator::CollectRelevantNodes() {
  FRelevantNodes.clear();
  for (const TNode node : FDataModelRef->Nodes())
    if (node.IsSoilNode() && !node.SoilMiddleNode()) FRelevantNodes.push_back(node.ID());
}

// Without a result filter nothing counts as result-filtered. The contour type matters only for
// that last test, which is why the elements are collected anew for each calculation.
bool TTessikMinMaxCalculator::IsRelevantElement(const TSoilElem& ASoilElem, TContourType AContourType) const {
  return !ASoilElem.IsFiltered() && ASoilElem.IsActive() && IsSoilElemVisible(FVisibilityManagerRef, &ASoilElem) &&
         !(FResultFilterRef && FResultFilterRef->IsResultFiltered(AContourType, ASoilElem));
}

// Splits the relevant elements by kind. An MPM element contributes just its cluster ID, and the
// set keeps a cluster shared by many elements from being queried more than once; the others are
// listed one by one.
void TTessikMinMaxCalculator::CollectRelevantElements(TContourType AContourType) {
  FRelevantFEMSoilElements.clear();
  FNodeCountPerRelevantFEMElement.clear();
  FRelevantMPMClusters.clear();
  for (TSoilElem* element : FDataModelRef->SoilElementList()) {
    if (!element || !IsRelevantElement(*element, AContourType)) continue;
    if (element->IsMPM()) {
      FRelevantMPMClusters.insert(element->ClusterID());
      continue;
    }
    // The two vectors grow together and must stay aligned by index: ElementNodesMinMax passes the
    // store one length for both.
    FRelevantFEMSoilElements.push_back(element->GlobalID().AsOneBasedIndex());
    FNodeCountPerRelevantFEMElement.push_back(element->NodeCount());
    // The store takes a single stress point count for the whole element list, so the first nonzero
    // one found is used for all.
    if (FStressPointCountPerElement == 0)
      FStressPointCountPerElement = static_cast<std::uint64_t>(element->NrStressPoints());
  }
}

// Widens the held range by one answer and moves the ID, element and point type along with the end
// that changed. If nodes gave 0.2 to 3.5 and material points then give -1 to 3.5, the minimum
// becomes -1 with the material point's IDs, while the maximum still points at the node: on a tie
// the earlier query wins.
void TTessikMinMaxCalculator::MergeMinMax(double AMin, double AMax, std::int32_t AMinID, std::int32_t AMaxID,
                                          std::int32_t AMinElement, std::int32_t AMaxElement,
                                          TMeshPointType APointType) {
  if (AMin < FMinValue) {
    FMinValue = AMin;
    FMinPointId = AMinID;
    FMinElementId = AMinElement;
    FMinPointType = APointType;
  }
  if (AMax > FMaxValue) {
    FMaxValue = AMax;
    FMaxPointId = AMaxID;
    FMaxElementId = AMaxElement;
    FMaxPointType = APointType;
  }
}

// When no query found anything, this hands over the inverted empty range with IDs of -1, which is
// how the display manager learns that there is no value.
void TTessikMinMaxCalculator::ApplyMinMax() {
  FDisplayManagerRef->SetMinMaxValues(FMinValue, FMaxValue, FMinPointId, FMaxPointId, FMinElementId, FMaxElementId,
                                      FMinPointType, FMaxPointType);
}

void TTessikMinMaxCalculator::NodesMinMax(TContourType AContourType) {
  TResultData& data = *FDataModelRef->ResultData();
  // Returning here leaves the range as it was, so a result that the store lacks simply adds
  // nothing to the merge.
  if (FRelevantNodes.empty() ||
      !data.GetTessikResultIdx_Node(AContourType, 1, TTessikNodalContinuity::ncFullyContinuous, FResultIdx))
    return;
  double lo = 0, hi = 0;
  std::int64_t loID = -1, hiID = -1;
  bool found = false;
  SafeCallCheck(data.TessikResults()->GetNodesMinMax(FResultIdx, FRelevantNodes.data(), FRelevantNodes.size(), lo, hi,
                                                     loID, hiID, found));
  // The IDs start at -1, which ToPointID refuses, so they may be converted only once the store
  // reports a find. The elements stay -1 because a fully continuous nodal value belongs to no
  // single element.
  if (found) MergeMinMax(lo, hi, tmmc::ToPointID(loID), tmmc::ToPointID(hiID), -1, -1, TMeshPointType::mptNode);
}

void TTessikMinMaxCalculator::ElementNodesMinMax(TContourType AContourType) {
  if (FRelevantFEMSoilElements.empty()) return;
  TResultData& data = *FDataModelRef->ResultData();
  bool has = false;
  // With smoothing on, the fully continuous result is preferred and the partially continuous one
  // is next; the || stops at the first hit, so FResultIdx keeps the index of the variant that was
  // found.
  if (FDisplayManagerRef->UseSmoothing())
    has = data.GetTessikResultIdx_Node(AContourType, 1, TTessikNodalContinuity::ncFullyContinuous, FResultIdx) ||
          data.GetTessikResultIdx_Node(AContourType, 1, TTessikNodalContinuity::ncPartiallyContinuous, FResultIdx);
  // Used when smoothing is off, and also as the fallback when neither smoothed variant is stored.
  if (!has) has = data.GetTessikResultIdx_Node(AContourType, 1, TTessikNodalContinuity::ncDiscontinuous, FResultIdx);
  if (!has) return;
  double lo = 0, hi = 0;
  std::int64_t loID = -1, hiID = -1, loElement = -1, hiElement = -1;
  bool found = false;
  SafeCallCheck(data.TessikResults()->GetElementNodesMinMax(
      FResultIdx, FRelevantFEMSoilElements.data(), FRelevantFEMSoilElements.size(),
      FNodeCountPerRelevantFEMElement.data(), lo, hi, loID, hiID, loElement, hiElement, found));
  if (found)
    MergeMinMax(lo, hi, tmmc::ToPointID(loID), tmmc::ToPointID(hiID), tmmc::ToPointID(loElement),
                tmmc::ToPointID(hiElement), TMeshPointType::mptNode);
}

void TTessikMinMaxCalculator::StressPointsMinMax(TContourType AContourType, std::int32_t ADataSize) {
  TResultData& data = *FDataModelRef->ResultData();
  // ADataSize is part of the lookup, so a result stored with another number of values per point is
  // not found under this size.
  if (!data.GetTessikResultIdx_StressPoint(AContourType, ADataSize, FResultIdx) || FRelevantFEMSoilElements.empty())
    return;
  double lo = 0, hi = 0;
  std::int64_t loID = -1, hiID = -1, loElement = -1, hiElement = -1;
  bool found = false;
  SafeCallCheck(data.TessikResults()->GetStressPointsMinMax(
      FResultIdx, FStressPointCountPerElement, FRelevantFEMSoilElements.data(), FRelevantFEMSoilElements.size(), lo, hi,
      loID, hiID, loElement, hiElement, found));
  if (found)
    MergeMinMax(lo, hi, tmmc::ToPointID(loID), tmmc::ToPointID(hiID), tmmc::ToPointID(loElement),
                tmmc::ToPointID(hiElement), TMeshPointType::mptStress);
}

void TTessikMinMaxCalculator::MaterialPointsMinMax(TContourType AContourType, std::int32_t ADataSize) {
  TResultData& data = *FDataModelRef->ResultData();
  if (!data.GetTessikResultIdx_MaterialPoint(AContourType, ADataSize, FResultIdx) || FRelevantMPMClusters.empty())
    return;
  // The store wants a contiguous array, which a set does not offer, hence the copy.
  const std::vector<std::int64_t> clusters(FRelevantMPMClusters.begin(), FRelevantMPMClusters.end());
  double lo = 0, hi = 0;
  std::int64_t loID = -1, hiID = -1, loElement = -1, hiElement = -1;
  bool found = false;
  SafeCallCheck(data.TessikResults()->GetMaterialPointsMinMax(FResultIdx, clusters.data(), clusters.size(), lo, hi,
                                                              loID, hiID, loElement, hiElement, found));
  if (found)
    MergeMinMax(lo, hi, tmmc::ToPointID(loID), tmmc::ToPointID(hiID), tmmc::ToPointID(loElement),
                tmmc::ToPointID(hiElement), TMeshPointType::mptMaterial);
}

// Covers mesh nodes and material points. The elements are collected only for their MPM clusters;
// the FEM list filled along the way is not queried here.
void TTessikMinMaxCalculator::CalculateMinMaxDeformedMesh() {
  ResetMinMax();
  CollectRelevantNodes();
  NodesMinMax(TContourType::ctUtot);
  CollectRelevantElements(TContourType::ctUtot);
  MaterialPointsMinMax(TContourType::ctUtot, 1);
  ApplyMinMax();
}

void TTessikMinMaxCalculator::CalculateMinMaxConnectivityPlot() {
  ResetMinMax();
  CollectRelevantNodes();
  NodesMinMax(TContourType::ctCUtot);
  // Passes the values without ApplyMinMax: the IDs are given as -1, so the legend gets its range
  // but no point or element to go with the extremes.
  FDisplayManagerRef->SetMinMaxValues(FMinValue, FMaxValue, -1, -1, -1, -1, TMeshPointType::mptNode,
                                      TMeshPointType::mptNode);
}

// Merges element nodes first, then material points, so a model with both kinds of element gets one
// common range.
void TTessikMinMaxCalculator::CalculateMinMaxSoilNodes(TContourType AContourType) {
  ResetMinMax();
  CollectRelevantElements(AContourType);
  ElementNodesMinMax(AContourType);
  MaterialPointsMinMax(AContourType, 1);
  ApplyMinMax();
}

void TTessikMinMaxCalculator::CalculateMinMaxSoilStressPoints(TContourType AContourType) {
  ResetMinMax();
  CollectRelevantElements(AContourType);
  StressPointsMinMax(AContourType, 1);
  MaterialPointsMinMax(AContourType, 1);
  ApplyMinMax();
}

void TTessikMinMaxCalculator::CalculateMinMaxPrincipalDirections(TContourType AContourType) {
  ResetMinMax();
  CollectRelevantElements(AContourType);
  // One value per principal direction: three in 3D, two in 2D. Both queries must use the same size
  // to look up the same kind of result.
  const std::int32_t size = FDataModelRef->Is3D() ? 3 : 2;
  StressPointsMinMax(AContourType, size);
  MaterialPointsMinMax(AContourType, size);
  ApplyMinMax();
}

void TTessikMinMaxCalculator::CalculateMinMaxSoil(TContourType AContourType) {
  ResetMinMax();
  CollectRelevantElements(AContourType);
  throw Exception("CalculateMinMaxSoil is not implemented for tessik kernel.");
}

}  // namespace qvx
