// The scan line of a structure view of plane structures, its hit plane, and
// the completion and evaluation of a pick on a shown structure.
#include "visualization/scene/VisualizationStructures.h"

#include <cmath>
#include <vector>

#include "model/datamodel/DataPoint.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/Structure.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/FlagManager.h"
#include "visualization/core/LegendData.h"
#include "visualization/core/PlotData.h"

namespace qvx {
namespace visualization_structures_picks {

bool IsContourLinePlot(TPlotType APlotType) {
  return APlotType == TPlotType::ptContourLines || APlotType == TPlotType::ptColorContourLines;
}

}  // namespace visualization_structures_picks

namespace vspk = visualization_structures_picks;

// Every condition must hold: the first structure is a plane one, the plot shows contour lines, the
// legend has a range, and all structures share one small group. The scan line takes its normal
// from the first structure alone, so structures of other groups would not fit it.
bool TVisualizationStructures::CanDisplayScanline() const {
  const TStructure* first = GetFirstStructure();
  if (!first || !PlaneStructureTypes.Contains(first->StructureType()) ||
      !vspk::IsContourLinePlot(DisplayManager()->PlotType()) || !DisplayManager()->LegendData().HasValidRange(false))
    return false;
  // Null compares equal to null here, so structures that all lack a small group pass together.
  for (const TStructure* structure : FStructures)
    if (structure->SmallGroup() != first->SmallGroup()) return false;
  return true;
}

void TVisualizationStructures::FillStructureScanline() {
  const TDisplayManager& display = *DisplayManager();
  // The comparison of the limits is written as a negated "less than", so a NaN limit also ends the
  // method here.
  if (!display.FlagManager().IsViewFlagSet(TViewFlag::vfLegend) || !display.LegendData().HasValidRange(false) ||
      !(display.MinDisplayedValue() < display.MaxDisplayedValue()))
    return;
  // Both points keep their initial position if the node of the extreme is not found. SetPoint is
  // handed the point's own value, so just the position changes.
  TDataPoint minimum, maximum;
  if (const TNode node = ExtremeNode(display.MeshPointNumberMinValue()))
    minimum.SetPoint(DeformationHelper().GetNodePosition(node, false, nullptr, nullptr), minimum.Value());
  if (const TNode node = ExtremeNode(display.MeshPointNumberMaxValue()))
    maximum.SetPoint(DeformationHelper().GetNodePosition(node, false, nullptr, nullptr), maximum.Value());
  if (const TStructure* first = GetFirstStructure()) FillScanline(minimum, maximum, first->LocalCoords().Axis3);
}

// Three points span the plane: the origin of the first structure's local axes and the ends of its
// first two axes.
void TVisualizationStructures::SetHitPlane() {
  const TStructure* first = GetFirstStructure();
  if (!first || !PlotData()) return;
  const TStructureCoordSystem& axes = first->LocalCoords();
  PlotData()->HitPlane().SetPoints(axes.Location, axes.Location + axes.Axis1, axes.Location + axes.Axis2);
}

TStructure* TVisualizationStructures::FindStructureOfNode(const TNode& ANode) const {
  return FindStructureHoldingNode(FStructures, ANode);
}

// The normal is set after a successful completion because SetLinearHitNormal dereferences the
// structure of the hit.
void TVisualizationStructures::ProcessHitData(THitData& AHitData) {
  if (CompleteStructurePick(AHitData, FStructures, [this](THitData& AHit) { ComputeDeformedHitCoordinates(AHit); }))
    SetLinearHitNormal(AHitData);
}

// Turns the hit location into the local coordinates Xi, Eta and Zeta by looking it up in the shape
// on screen. The hit must already carry a structure.
void TVisualizationStructures::ComputeDeformedHitCoordinates(THitData& AHitData) const {
  TStructure* structure = AHitData.Structure;
  // In this plot the displaced shape is drawn as well, and the lookup is done on that one.
  const bool displaced = DisplayManager()->PlotType() == TPlotType::ptDeformationsPlane;
  std::vector<TQvxPointRec> positions;
  positions.reserve(static_cast<std::size_t>(structure->Nodes().Count()));
  for (const TNode& node : structure->Nodes()) {
    // A structure with a node missing has no drawn shape to look the point up in.
    if (!node) return;
    // The positions are gathered in the structure's node order, one for each node.
    positions.push_back(displaced ? GetDisplacedNodePosition(structure, node, FShowsStructureWithConnectivityOffset)
                                  : Drawn(structure, node));
  }
  structure->GetDeformedPointFactors(positions, AHitData.Location, AHitData.Xi, AHitData.Eta, AHitData.Zeta);
}

// Leaves the normal of a plane structure as it is; a line structure gets the unit vector of its
// diagram direction.
void TVisualizationStructures::SetLinearHitNormal(THitData& AHitData) const {
  const TStructure& structure = *AHitData.Structure;
  if (!LineStructureTypes.Contains(structure.StructureType())) return;
  // A line structure without nodes raises the list's index error here.
  static_cast<void>(structure.FirstNode());
  AHitData.Normal = GetDiagramDirection(structure).Normalized();
}

// The node value is the fallback. A hit on a structural component with a known structure is
// evaluated at its local coordinates, which depend on ComputeDeformedHitCoordinates having filled
// them.
double TVisualizationStructures::GetHitDataContourTypeValues(TContourType AContourType, std::int32_t,
                                                             const THitData& AHitData) {
  const double value = StructureNodePickValue(*DataModel(), AContourType, AHitData);
  if (IsStructuralElementComponent(AHitData.ComponentType) && AHitData.Structure)
    return DataModel()->GetStructureContourTypeDataAt(AContourType, AHitData.Structure, AHitData.Xi, AHitData.Eta,
                                                      AHitData.Zeta, true);
  return value;
}

}  // namespace qvx
