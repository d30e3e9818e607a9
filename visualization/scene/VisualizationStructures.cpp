/*
 * Chooses the structures of a view, works out where their nodes and diagram tips lie, and runs the
 * scene build from result preparation to the overlays. CreateElementsFromStructureIndices fills
 * the sorted list that the range and value passes walk. BuildScene sets the connectivity switch
 * and the deformed-result flag before it computes the range and draws, because node positions
 * depend on that state. GetDrawnNodePosition gives the base point; the displaced, tip and
 * plate-offset positions add a scaled result to it and fall back to it when the result cannot be
 * read.
 */
#include "visualization/scene/VisualizationStructures.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

#include "core/QvxIntegerList.h"
#include "model/CalcInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/ResultFilter.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/SoilMaterialProperties.h"
#include "model/datamodel/Structure.h"
#include "model/datamodel/StructurePiles.h"
#include "runtime/Lists.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/FlagManager.h"
#include "visualization/core/LegendData.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRecRenderer.h"
#include "visualization/core/PlotRecScanline.h"
#include "visualization/core/ReportInformation.h"
#include "visualization/core/VisualizationProject.h"

namespace qvx {
namespace visualization_structures {

using enum TContourType;
using enum TStructureType;

// The diagram rows of the contour types: along axes 2 and 3 together, along
// axis 2, the moment about axis 3, along axis 3 with the tips of the plate
// offsets, and every other type.
enum class TDiagramRow : std::uint8_t { drAxes23, drAxis2, drMoment3, drAxis3, drOther };

// GetDiagramDirection and TipDirection both choose their axis through this switch, so a contour
// type moved to another row turns in both. A type without a case lands in drOther, which both draw
// along axis 3, apart from the reversal in TipDirection.
TDiagramRow DiagramRowOf(TContourType AContourType) {
  switch (AContourType) {
    case ctUrel1:
    case ctLinearStructureN:
    case ctLinearStructureTskin:
    case ctTSBond:
    case ctEmbeddedStructureT1: return TDiagramRow::drAxes23;
    case ctUrel2:
    case ctLinearStructureQ12:
    case ctLinearStructureTlat:
    case ctTNBond:
    case ctEmbeddedStructureT2: return TDiagramRow::drAxis2;
    case ctLinearStructureM3: return TDiagramRow::drMoment3;
    case ctUrel3:
    case ctLinearStructureQ13:
    case ctLinearStructureM2:
    case ctLinearStructureTlat2:
    case ctTNBond2: return TDiagramRow::drAxis3;
    default: return TDiagramRow::drOther;
  }
}

// Equal extremes: within the larger of 1e-12 and 1e-12 times the smaller magnitude.
bool SameExtreme(double A, double B) {
  // The tolerance is relative for large values and absolute near zero. For 1000 it is 1e-9, so
  // 1000 and 1000 + 5e-10 count as equal; for 0.5 the floor of 1e-12 applies.
  return std::fabs(A - B) <= std::max(std::min(std::fabs(A), std::fabs(B)) * 1e-12, 1e-12);
}

// The running extremes of a range: equal values go to the lower structure
// ID, then to the lower point ID, whatever the order they come in.
struct TExtremes {
  // The limits start inverted so that the first ordinary value replaces both. If nothing is taken,
  // Min stays above Max and the four IDs stay -1.
  double Min = std::numeric_limits<double>::max();
  double Max = -std::numeric_limits<double>::max();
  std::int32_t MinPoint = -1;
  std::int32_t MaxPoint = -1;
  std::int32_t MinStructure = -1;
  std::int32_t MaxStructure = -1;

  // Lexicographic order: structure 3 with point 50 comes before structure 4 with point 10, and the
  // point decides within one structure.
  static bool Earlier(std::int32_t AStructure, std::int32_t APoint, std::int32_t AOtherStructure,
                      std::int32_t AOtherPoint) {
    return AStructure < AOtherStructure || (AStructure == AOtherStructure && APoint < AOtherPoint);
  }
  void Take(double AValue, std::int32_t APoint, std::int32_t AStructure) {
    // Infinity would win an extreme and stretch the range without bound, so non-finite values are
    // dropped before any comparison.
    if (!std::isfinite(AValue)) return;
    const bool sameMax = SameExtreme(AValue, Max);
    // A tie with an earlier ID replaces the value along with the IDs, so the value and the place
    // it is reported at belong together. Max may thereby move by an amount within the tolerance.
    if ((!sameMax && AValue > Max) || (sameMax && Earlier(AStructure, APoint, MaxStructure, MaxPoint))) {
      Max = AValue;
      MaxPoint = APoint;
      MaxStructure = AStructure;
    }
    const bool sameMin = SameExtreme(AValue, Min);
    // Tested apart from the maximum, not as its alternative, since the first value has to set both
    // ends.
    if ((!sameMin && AValue < Min) || (sameMin && Earlier(AStructure, APoint, MinStructure, MinPoint))) {
      Min = AValue;
      MinPoint = APoint;
      MinStructure = AStructure;
    }
  }
};

}  // namespace visualization_structures

namespace vst = visualization_structures;

// The view starts without structures; AStructureTypes steers the drawing rules but does not select
// anything. CreateElementsFromStructureIndices does the selecting.
TVisualizationStructures::TVisualizationStructures(TDisplayManager* ADisplayManager,
                                                   TVisualizationProject_Abstract* AProject,
                                                   TStateManager* AVisibilityManager,
                                                   TModelComponentSet AStructureTypes)
    : TVisualizationBase(ADisplayManager, AProject, AVisibilityManager), FStructureTypes(AStructureTypes) {}

TVisualizationStructures::~TVisualizationStructures() = default;

void TVisualizationStructures::CreateElementsFromStructureIndices(const TQvxIntegerList& AStructureIndices) {
  if (!DataModel()) return;
  const TStructureList& list = DataModel()->StructureList();
  // Each chosen structure with the key it is handed out by.
  std::vector<std::tuple<std::int32_t, std::size_t, std::int32_t, TStructure*>> chosen;
  // The new choice is gathered in locals and moved into the fields after the loop, so an index
  // error part-way leaves the previous choice intact.
  std::unordered_set<const TStructure*> set;
  // Stays true when no structure is chosen at all, so an empty choice also counts as all disabled.
  // SwitchProject, in contrast, resets the field to false.
  bool allDisabled = true;
  for (std::int32_t i = 0; i < AStructureIndices.Count(); ++i) {
    const std::int32_t index = AStructureIndices.Get(i);
    if (index >= list.Count()) continue;
    // A negative place raises the list's index error before anything changed.
    TStructure* structure = list.Items(index);
    if (!structure) continue;
    if (structure->Enabled()) allDisabled = false;
    // A structure met again is not added twice: places 7, 2, 7 give two entries. The set later
    // answers IsShown without a walk through the list.
    if (set.insert(structure).second)
      chosen.emplace_back(structure->ID(), Ord(structure->StructureType()), index, structure);
  }
  // The tuple sorts by ID, then type, then place. Two entries cannot share a place, so the pointer
  // at the end does not influence the order, which would otherwise vary between runs.
  std::sort(chosen.begin(), chosen.end());
  FStructures.clear();
  for (const auto& entry : chosen) FStructures.push_back(std::get<3>(entry));
  FStructureSet = std::move(set);
  FAllDisabled = allDisabled;
  UpdateDummyStructures();
}

// FStructures and FStructureSet hold plain pointers to structures of the data model and do not own
// them, so they must not outlive the switch. FNodes goes too, as its entries also point to
// structures.
void TVisualizationStructures::SwitchProject(TVisualizationProject_Abstract* AProject) {
  TVisualizationBase::SwitchProject(AProject);
  FStructures.clear();
  FStructureSet.clear();
  FStructureFootDataList.Clear();
  FNodes.reset();
  FAllDisabled = false;
}

// --- shared reads -----------------------------------------------------------------------------

TContourType TVisualizationStructures::DisplayedContourType() const {
  return DisplayManager()->DisplayType().GetLeadingContourType();
}

bool TVisualizationStructures::DisplaySmoothing() const {
  return DisplayManager()->SmoothingType() != TSmoothingType::stNoSmoothing;
}

// The data model is dereferenced untested, so callers must make sure there is one. On false,
// AValue is not to be used; the callers here skip the node or keep its drawn position.
bool TVisualizationStructures::NodeValue(TContourType AContourType, TStructure* AStructure, const TNode& ANode,
                                         bool ASmoothed, double& AValue) const {
  return ReadStructureNodeValue(*DataModel(), AContourType, AStructure, ANode, ASmoothed, AValue);
}

bool TVisualizationStructures::NodeVector(TContourType AContourType, TStructure* AStructure, const TNode& ANode,
                                          bool ASmoothed, TQvxPointRec& AVector) const {
  return ReadStructureNodeVector(*DataModel(), AContourType, AStructure, ANode, ASmoothed, AVector);
}

bool TVisualizationStructures::IsFiltered(const TStructure* AStructure) const {
  return ResultFilter().IsResultFiltered(DisplayedContourType(), *AStructure);
}

// The base test is narrowed to this view's choice: a structure that passes it is still hidden here
// when it was not chosen.
bool TVisualizationStructures::IsStructureVisible(const TStructure* AStructure) const {
  return TVisualizationBase::IsStructureVisible(AStructure) && IsShown(AStructure);
}

TNode TVisualizationStructures::ExtremeNode(std::int32_t ANumber) const { return DataModel()->Nodes().Get(ANumber); }

// --- node positions ---------------------------------------------------------------------------

void TVisualizationStructures::UpdateConnectivityOffsetSwitch() {
  FShowsStructureWithConnectivityOffset =
      !FStructures.empty() && (FStructureTypes.Contains(TModelComponentType::esInterface) ||
                               (FStructureTypes.Contains(TModelComponentType::esDiscontinuity3D) &&
                                IsAnyDisplacementContourType(DisplayedContourType())));
}

TQvxPointRec TVisualizationStructures::GetDrawnNodePosition(TStructure* AStructure, const TNode& ANode,
                                                            bool AUseConnectivityOffset) const {
  TDataModel& model = *DataModel();
  const TDisplayManager& display = *DisplayManager();
  TQvxPointRec position = ANode.Coord();
  if (AUseConnectivityOffset) {
    TQvxPointRec offset;
    bool read = false;
    // A 3D discontinuity reads its offset through the soil-node query, which reports failure by a
    // hidden flag. The components are therefore tested for finiteness here, so that one bad number
    // cannot spoil the position.
    if (AStructure->StructureType() == vst::fsDiscontinuity3D) {
      bool hidden = false;
      offset = model.GetSoilNodeContourTypeVector(vst::ctCUtot, nullptr, ANode, AStructure, 0, 0, false, &hidden);
      read = !hidden && std::isfinite(offset.X) && std::isfinite(offset.Y) && std::isfinite(offset.Z);
    } else {
      read = NodeVector(vst::ctCUtot, AStructure, ANode, false, offset);
    }
    if (read)
      position = position + TDisplayManager::GetConnectivityOffsetCoefficient(AStructure->StructureType()) *
                                display.ScaleConnectivityVector(offset);
  }
  // The deformed mesh takes precedence: its scaled displacement starts from the original
  // coordinate, so the updated coordinate is not used as well, which would count the displacement
  // twice.
  if (display.IsDeformedMesh()) {
    TQvxPointRec displacement;
    if (NodeVector(vst::ctUtot, AStructure, ANode, false, displacement))
      position = position + display.ScaleDeformationUsingStorageMeshDistance(displacement);
  } else if (display.DeformedResultView()) {
    position = ANode.GetUpdatedCoord();
  }
  return position;
}

TQvxPointRec TVisualizationStructures::GetDisplacedNodePosition(TStructure* AStructure, const TNode& ANode,
                                                                bool AUseConnectivityOffset) const {
  const TQvxPointRec drawn = GetDrawnNodePosition(AStructure, ANode, AUseConnectivityOffset);
  TQvxPointRec vector;
  if (!NodeVector(DisplayedContourType(), AStructure, ANode, DisplayManager()->UseSmoothing(), vector)) return drawn;
  return drawn + DisplayManager()->ScaleUsingStorageMeshDistance(vector);
}

// The default case covers both drAxis3 and drOther, so this direction has no reversal for
// interface stresses; TipDirection adds that.
TQvxPointRec TVisualizationStructures::GetDiagramDirection(const TStructure& AStructure) const {
  const TStructureCoordSystem& axes = AStructure.LocalCoords();
  switch (vst::DiagramRowOf(DisplayedContourType())) {
    // The sum is normalised so that the diagram keeps its scale: for axes (0,1,0) and (0,0,1) it
    // has length 1.41 and becomes about (0, 0.71, 0.71).
    case vst::TDiagramRow::drAxes23: return (axes.Axis2 + axes.Axis3).Normalized();
    case vst::TDiagramRow::drAxis2: return axes.Axis2;
    case vst::TDiagramRow::drMoment3: {
      const TStructureType type = AStructure.StructureType();
      // Beams and embedded piles draw this moment on the opposite side from the other types: a
      // positive value goes against axis 2, a negative one along it.
      return type == vst::fsBeam || type == vst::fsEmbeddedPile ? -1.0 * axes.Axis2 : axes.Axis2;
    }
    default: return axes.Axis3;
  }
}

TQvxPointRec TVisualizationStructures::TipDirection(const TStructure& AStructure, TContourType AContourType) const {
  const TStructureCoordSystem& axes = AStructure.LocalCoords();
  switch (vst::DiagramRowOf(AContourType)) {
    case vst::TDiagramRow::drAxes23: return (axes.Axis2 + axes.Axis3).Normalized();
    case vst::TDiagramRow::drAxis2: return axes.Axis2;
    case vst::TDiagramRow::drMoment3: {
      const TStructureType type = AStructure.StructureType();
      return type == vst::fsBeam || type == vst::fsEmbeddedPile ? -1.0 * axes.Axis2 : axes.Axis2;
    }
    case vst::TDiagramRow::drAxis3: return axes.Axis3;
    // Leaves the switch so that this row alone reaches the stress test below; the rows above have
    // returned and are not reversed.
    case vst::TDiagramRow::drOther: break;
  }
  // Stresses of an interface view point away from the soil they act on.
  const bool reversed = FStructureTypes.Contains(TModelComponentType::esInterface) && IsStressContourType(AContourType);
  return reversed ? -1.0 * axes.Axis3 : axes.Axis3;
}

TQvxPointRec TVisualizationStructures::GetDiagramTipPosition(TStructure* AStructure, const TNode& ANode,
                                                             bool AUseConnectivityOffset) const {
  const TQvxPointRec drawn = GetDrawnNodePosition(AStructure, ANode, AUseConnectivityOffset);
  const TContourType displayed = DisplayedContourType();
  double value = 0;
  if (!NodeValue(displayed, AStructure, ANode, DisplaySmoothing(), value)) return drawn;
  // The sign of the value picks the side: a scaled value of -2 along axis (0,0,1) puts the tip 2
  // below the drawn node.
  return drawn + DisplayManager()->ScaleUsingStorageMeshDistance(value) * TipDirection(*AStructure, displayed);
}

// Takes the contour type from the caller, so the offset can show another result than the displayed
// one. It runs along axis 3 whichever diagram row the type belongs to.
TQvxPointRec TVisualizationStructures::GetPlateOffsetPosition(TStructure* AStructure, const TNode& ANode,
                                                              TContourType AContourType,
                                                              bool AUseConnectivityOffset) const {
  const TQvxPointRec drawn = GetDrawnNodePosition(AStructure, ANode, AUseConnectivityOffset);
  double value = 0;
  if (!NodeValue(AContourType, AStructure, ANode, DisplaySmoothing(), value)) return drawn;
  const TQvxPointRec& axis3 = AStructure->LocalCoords().Axis3;
  const bool reversed = FStructureTypes.Contains(TModelComponentType::esInterface) && IsStressContourType(AContourType);
  return drawn + DisplayManager()->ScaleUsingStorageMeshDistance(value) * (reversed ? -1.0 * axis3 : axis3);
}

bool TVisualizationStructures::IsSkippedEmbeddedPile(const TStructure* AStructure, TContourType AContourType,
                                                     bool AForRange) const {
  // The cast also turns a null structure into a plain false. The type is tested as well as the
  // class, so an object of this class with another structure type is not skipped.
  const auto* pile = dynamic_cast<const TStructureEmbeddedPile*>(AStructure);
  if (!pile || pile->StructureType() != vst::fsEmbeddedPile) return false;
  const bool skin =
      AContourType == vst::ctLinearStructureTskin || AContourType == vst::ctLinearStructureTlat ||
      AContourType == vst::ctLinearStructureTlat2 ||
      (AForRange && (AContourType == vst::ctEmbeddedStructureT1 || AContourType == vst::ctEmbeddedStructureT2));
  // The soil element is looked up after the contour type has matched, so other results do not
  // touch the soil list.
  return skin && IsSoilElemLinearElastic(DataModel()->SoilElementList().Get(pile->SoilElem()));
}

// --- the scene fill ---------------------------------------------------------------------------

void TVisualizationStructures::DoInitialize() {
  // Foot data is needed for the foot forces, which BuildScene draws under the same component test.
  if (FStructureTypes.Contains(TModelComponentType::esEmbeddedPile)) CreateFootData();
}

void TVisualizationStructures::BuildScene() {
  if (!PlotData() || !DataModel()) return;
  TDisplayManager& display = *DisplayManager();
  TDataModel& model = *DataModel();
  PrepareResultData();
  const TContourType displayed = DisplayedContourType();
  // Set before the range is computed, because CalculateMinMax passes it to EnumerateNodes.
  FDrawBothSidesForDiscontinuity = IsAnyDisplacementContourType(displayed);
  TLegendData& legend = display.LegendData();
  // Modes 0 and 2 are exchanged as the view enters or leaves the mesh-quality types; another mode
  // is left as it is.
  if (IsMeshQualityContourType(displayed) && legend.ColorMode() == 0) legend.SetColorMode(2);
  else if (!IsMeshQualityContourType(displayed) && legend.ColorMode() == 2) legend.SetColorMode(0);
  const TPlotType plotType = display.PlotType();
  legend.SetIsGradient(plotType == TPlotType::ptGradient || plotType == TPlotType::ptGradientWithLines ||
                       plotType == TPlotType::ptSingleIsoArea);
  UpdateConnectivityOffsetSwitch();
  CreatePlotRecords();
  // GetDrawnNodePosition reads this flag, so it is set ahead of the drawing calls below. Missing
  // calculation info counts as no updated mesh.
  display.SetDeformedResultView(model.CalcInfo() && model.CalcInfo()->UpdatedMesh());
  if (!display.IsPlasticPointsPlot()) CalculateMinMax(plotType == TPlotType::ptStressPointColoring);
  // Switched off first, so a scan line from an earlier build does not linger when the conditions
  // below are not met.
  if (FScanLine) FScanLine->SetScanLineType(TScanLineType::sltOFF);
  const TScanLineType scanLine = display.ScanLineType();
  const bool contourLines = plotType == TPlotType::ptContourLines || plotType == TPlotType::ptColorContourLines;
  // Comes after the range because a user scan line needs a legend range. The position scan line is
  // filled without asking CanDisplayScanline.
  if (contourLines &&
      (scanLine == TScanLineType::sltPosition || (scanLine == TScanLineType::sltUser && CanDisplayScanline()))) {
    FillStructureScanline();
    SetHitPlane();
  }
  if (PlotOutputSettings()) PlotOutputSettings()->SetDrawAxes(display.FlagManager().IsViewFlagSet(TViewFlag::vfAxes));
  PlotData()->AddStressPointCollection(TPlotRecLayer::layerGeo);
  PlotData()->AddNodeCollection(TPlotRecLayer::layerGeo, false);
  // Node labels take the place of the structure drawing, while the overlays that follow are drawn
  // in both cases.
  if (plotType == TPlotType::ptNodeLabels) DrawNodeValueLabels();
  else DrawStructures();
  DrawNodes();
  DrawFixities();
  if (FStructureTypes.Contains(TModelComponentType::esEmbeddedPile) && displayed == vst::ctLinearStructureN)
    DrawFootForces();
  DrawStressPoints();
  DrawClusterBorderPipes();
  DrawFramesAsPipes();
  DrawStructureAxes();
  DrawModelAxes();
}

void TVisualizationStructures::DrawStructures() {
  // The list is sorted, so the lowest ID decides: with beam 4 and plate 9 the whole view goes to
  // DrawLinearStructures. An empty view takes the plane path.
  const TStructure* first = GetFirstStructure();
  if (first && LineStructureTypes.Contains(first->StructureType())) DrawLinearStructures();
  else DrawPlaneStructures();
}

// --- range and values -------------------------------------------------------------------------

void TVisualizationStructures::CalcMinMax() {
  UpdateConnectivityOffsetSwitch();
  const TDataModel& model = *DataModel();
  DisplayManager()->SetDeformedResultView(model.CalcInfo() && model.CalcInfo()->UpdatedMesh());
  CalculateMinMax(DisplayManager()->PlotType() == TPlotType::ptStressPointColoring);
}

void TVisualizationStructures::CalculateMinMax(bool AStressPointValues) {
  TDataModel& model = *DataModel();
  const TContourType displayed = DisplayedContourType();
  const bool smoothed = DisplaySmoothing();
  vst::TExtremes range;
  for (TStructure* structure : FStructures) {
    // Structures left out here do not affect the legend. The true argument also leaves out
    // embedded piles in linear elastic soil for ctEmbeddedStructureT1 and ctEmbeddedStructureT2.
    if (!structure->Enabled() || IsSkippedEmbeddedPile(structure, displayed, true) || IsFiltered(structure)) continue;
    const std::int32_t id = structure->ID();
    if (AStressPointValues) {
      for (std::int32_t i = 0; i < structure->NrStressPoints(); ++i) {
        TStructureStressPoint* point = structure->GetStressPoints(i);
        bool hidden = false;
        const double value = model.GetStructureStressPointContourTypeData(displayed, structure, point, &hidden);
        if (!hidden) range.Take(value, point->ID(), id);
      }
    } else {
      EnumerateNodes(*structure, FDrawBothSidesForDiscontinuity, [&](const TNode& ANode) {
        double value = 0;
        // If structure 3 at node 40 and structure 8 at node 7 both give 12.5 as the maximum, it is
        // recorded for structure 3, since the structure ID counts before the node number.
        if (NodeValue(displayed, structure, ANode, smoothed, value)) range.Take(value, ANode.ID(), id);
      });
    }
  }
  DisplayManager()->SetMinMaxValues(range.Min, range.Max, range.MinPoint, range.MaxPoint, range.MinStructure,
                                    range.MaxStructure, TMeshPointType::mptNode, TMeshPointType::mptNode);
}

// Appends to AValues without clearing it. A node shared by several structures is listed once for
// each, and filtered structures are included, so the list can hold values outside the legend
// range.
void TVisualizationStructures::GetValues(std::vector<double>& AValues) {
  UpdateConnectivityOffsetSwitch();
  TDataModel& model = *DataModel();
  DisplayManager()->SetDeformedResultView(model.CalcInfo() && model.CalcInfo()->UpdatedMesh());
  const TContourType displayed = DisplayedContourType();
  const bool stressPoints = DisplayManager()->PlotType() == TPlotType::ptStressPointColoring;
  const bool smoothed = DisplaySmoothing();
  for (TStructure* structure : FStructures) {
    if (!structure->Enabled()) continue;
    if (stressPoints) {
      for (std::int32_t i = 0; i < structure->NrStressPoints(); ++i) {
        bool hidden = false;
        const double value =
            model.GetStructureStressPointContourTypeData(displayed, structure, structure->GetStressPoints(i), &hidden);
        // Stress-point values come straight from the model and need the finiteness test here;
        // NodeValue has already made it for nodes.
        if (!hidden && std::isfinite(value)) AValues.push_back(value);
      }
    } else {
      for (const TNode& node : structure->Nodes()) {
        double value = 0;
        if (NodeValue(displayed, structure, node, smoothed, value)) AValues.push_back(value);
      }
    }
  }
}

}  // namespace qvx
