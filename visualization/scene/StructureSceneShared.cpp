/*
 * Completes picks on structures and reads structure results at nodes for drawing. A picked node
 * gets its structure, a picked element its local coordinates and normal, all written into the
 * caller's pick record. The value labels go through the same scalar read that other callers use,
 * so a node whose value is hidden or not finite gets no label. Nothing is remembered between
 * calls.
 */
#include "visualization/scene/StructureSceneShared.h"

#include <cmath>

#include "core/NumberFormat.h"
#include "core/QvxIntegerList.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/Structure.h"
#include "visualization/core/HitData.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRecSymbols.h"

namespace qvx {
namespace structure_scene_shared {

constexpr double kLabelSize = 1.0;
constexpr int kLabelDigits = 4;

}  // namespace structure_scene_shared

bool IsStructuralElementComponent(std::int32_t AComponent) {
  // The upper bound is exclusive, as the enumerators count from zero: with a count of n, the last
  // number looked up is n - 1.
  if (AComponent < 0 || AComponent >= static_cast<std::int32_t>(EnumCount<TModelComponentType>())) return false;
  return StructuralElementKinds.Contains(static_cast<TModelComponentType>(AComponent));
}

TStructure* FindStructureHoldingNode(std::span<TStructure* const> AStructures, const TNode& ANode) {
  if (!ANode) return nullptr;
  for (TStructure* structure : AStructures) {
    const TStructureType type = structure->StructureType();
    // Guards GetNodesW, which is called for these three types alone; for any other type the &&
    // below stops before it.
    const bool otherSide = type == TStructureType::fsInterface || type == TStructureType::fsDiscontinuity2D ||
                           type == TStructureType::fsDiscontinuity3D;
    // A node shared by two structures goes to the one that comes first in the span, so the
    // caller's order decides.
    for (std::int32_t i = 0; i < structure->Nodes().Count(); ++i)
      if (structure->Nodes().Items(i) == ANode || (otherSide && structure->GetNodesW(i) == ANode)) return structure;
  }
  return nullptr;
}

bool CompleteStructurePick(THitData& AHitData, std::span<TStructure* const> AStructures,
                           const std::function<void(THitData&)>& ADrawnLookup) {
  if (IsPickComponent(AHitData.ComponentType, TModelComponentType::esNode) && AHitData.Node)
    AHitData.Structure = FindStructureHoldingNode(AStructures, AHitData.Node);
  // esNode is not among the element kinds, so a node pick ends here with its Structure set, or
  // null when none holds the node, and the result is false.
  if (!IsStructuralElementComponent(AHitData.ComponentType) || !AHitData.Structure) return false;
  TStructure& structure = *AHitData.Structure;
  // Has to come before the normal, which is taken at the Xi and Eta that the lookup leaves in the
  // record.
  if (!structure.GetPointFactors(AHitData.Location, AHitData.Xi, AHitData.Eta, AHitData.Zeta)) ADrawnLookup(AHitData);
  AHitData.Normal = structure.GetNormalAt(AHitData.Xi, AHitData.Eta);
  return true;
}

bool ReadStructureNodeValue(TDataModel& AModel, TContourType AContourType, TStructure* AStructure, const TNode& ANode,
                            bool ASmoothed, double& AValue) {
  if (!ANode) return false;
  bool hidden = false;
  // AValue is overwritten even when the result turns out false, so it means something only after a
  // true return.
  AValue = AModel.GetStructureNodeContourTypeData(AContourType, AStructure, ANode, ASmoothed, &hidden);
  return !hidden && std::isfinite(AValue);
}

bool ReadStructureNodeVector(TDataModel& AModel, TContourType AContourType, TStructure* AStructure, const TNode& ANode,
                             bool ASmoothed, TQvxPointRec& AVector) {
  if (!ANode) return false;
  bool hidden = false;
  AVector = AModel.GetStructureNodeContourTypeVector(AContourType, AStructure, ANode, ASmoothed, &hidden);
  // One component that is not finite rejects the whole vector, since an arrow cannot be drawn from
  // the other two.
  return !hidden && std::isfinite(AVector.X) && std::isfinite(AVector.Y) && std::isfinite(AVector.Z);
}

double StructureNodePickValue(TDataModel& AModel, TContourType AContourType, const THitData& AHitData) {
  // NaN keeps "no value" apart from a genuine result of 0.
  if (!IsPickComponent(AHitData.ComponentType, TModelComponentType::esNode) || !AHitData.Node || !AHitData.Structure)
    return NAN;
  bool hidden = false;
  const double value =
      AModel.GetStructureNodeContourTypeData(AContourType, AHitData.Structure, AHitData.Node, true, &hidden);
  return hidden ? NAN : value;
}

std::unordered_set<std::int32_t> NodeNumberSet(const TQvxIntegerList& AList) {
  std::unordered_set<std::int32_t> numbers;
  for (std::int32_t i = 0; i < AList.Count(); ++i) numbers.insert(AList.Get(i));
  return numbers;
}

void AddNodeValueLabels(TPlotData& APlotData, TDataModel& AModel, TContourType AContourType, TColor AColor,
                        std::span<TStructure* const> AStructures, const TStructureNodePosition& APosition,
                        const TStructureLabelNormal& ANormal) {
  namespace sss = structure_scene_shared;
  for (TStructure* structure : AStructures) {
    if (!structure->Enabled()) continue;
    // A node shared by two enabled structures is labelled once for each, with that structure's own
    // value, position and normal.
    for (const TNode& node : structure->Nodes()) {
      double value = 0;
      // Labels always show the smoothed value, whatever the display says.
      if (!ReadStructureNodeValue(AModel, AContourType, structure, node, true, value)) continue;
      TPlotRecSymbolNode* label =
          APlotData.AddNode(APosition(structure, node), node, sss::kLabelSize, AColor, true, true, ANormal(*structure));
      if (label) label->SetScript(FloatToTextDigits(value, sss::kLabelDigits));
    }
  }
}

}  // namespace qvx
