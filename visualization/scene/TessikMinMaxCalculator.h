// The legend range of a result of the new calculation kernel. Its values stay
// in the kernel's result store, which answers the minimum and maximum of one
// result over a set of nodes, of element nodes, of stress points or of
// material-point clusters itself; asking it value by value would be far too
// slow for a legend. The calculator collects the sets from the data model, the
// visibility manager and the result filter, asks the store once per kind of
// point, merges the answers and hands the range to the display manager.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "project/GlobalDataModelDefinitions.h"
#include "runtime/Object.h"
#include "visualization/core/GlobalVisualizationDefinitions.h"

namespace qvx {

class TDataModel;
class TDisplayManager;
class TResultFilter;
class TSoilElem;
class TStateManager;

class TTessikMinMaxCalculator : public TObject {
public:
  // None of the four is owned; AVisibilityManager may be null (everything visible).
  TTessikMinMaxCalculator(TDataModel* ADataModelRef, TStateManager* AVisibilityManagerRef,
                          TResultFilter* AResultFilterRef, TDisplayManager* ADisplayManagerRef);
  std::string ClassName() const override { return "TTessikMinMaxCalculator"; }

  // Each ends with the display manager's SetMinMaxValues; a failed query of the
  // store raises (ESafecallException) and leaves the display manager as it was.
  void CalculateMinMaxDeformedMesh();
  void CalculateMinMaxConnectivityPlot();
  void CalculateMinMaxSoilNodes(TContourType AContourType);
  void CalculateMinMaxSoilStressPoints(TContourType AContourType);
  void CalculateMinMaxPrincipalDirections(TContourType AContourType);
  // Per-element ranges are not answered by the kernel's store: always raises.
  [[noreturn]] void CalculateMinMaxSoil(TContourType AContourType);

  // What the last operation collected and found (for the view's statistics and tests).
  const std::vector<std::int64_t>& RelevantNodes() const { return FRelevantNodes; }
  const std::vector<std::int64_t>& RelevantFEMSoilElements() const { return FRelevantFEMSoilElements; }
  const std::set<std::int64_t>& RelevantMPMClusters() const { return FRelevantMPMClusters; }
  std::uint64_t StressPointCountPerElement() const { return FStressPointCountPerElement; }

  // Whether the element takes part in a soil range of the contour type: not
  // filtered, active, visible and not result-filtered.
  bool IsRelevantElement(const TSoilElem& ASoilElem, TContourType AContourType) const;

private:
  void ResetMinMax();
  void CollectRelevantNodes();
  void CollectRelevantElements(TContourType AContourType);
  void MergeMinMax(double AMin, double AMax, std::int32_t AMinID, std::int32_t AMaxID, std::int32_t AMinElement,
                   std::int32_t AMaxElement, TMeshPointType APointType);
  void ApplyMinMax();
  void NodesMinMax(TContourType AContourType);
  void ElementNodesMinMax(TContourType AContourType);
  void StressPointsMinMax(TContourType AContourType, std::int32_t ADataSize);
  void MaterialPointsMinMax(TContourType AContourType, std::int32_t ADataSize);

  TDataModel* FDataModelRef;
  TStateManager* FVisibilityManagerRef;
  TResultFilter* FResultFilterRef;
  TDisplayManager* FDisplayManagerRef;
  std::vector<std::int64_t> FRelevantNodes;
  std::vector<std::int64_t> FRelevantFEMSoilElements;
  std::vector<std::int64_t> FNodeCountPerRelevantFEMElement;
  std::set<std::int64_t> FRelevantMPMClusters;
  std::uintptr_t FResultIdx = 0;
  std::uint64_t FStressPointCountPerElement = 0;
  double FMinValue = 0;
  double FMaxValue = 0;
  std::int32_t FMinPointId = -1;
  std::int32_t FMaxPointId = -1;
  std::int32_t FMinElementId = -1;
  std::int32_t FMaxElementId = -1;
  TMeshPointType FMinPointType = TMeshPointType::mptNode;
  TMeshPointType FMaxPointType = TMeshPointType::mptNode;
};

// The range of an empty search: nothing found yet.
inline constexpr double EmptyRangeMinimum = 1e100;
inline constexpr double EmptyRangeMaximum = -1e100;

}  // namespace qvx
