/*
 * Turns a chosen list of a 2D model's structures into a plotted scene, a legend range and answers
 * to picks. The structures are picked out of the data model first; the scene fill then prepares
 * the results, creates the plot records, fixes the range and draws the diagrams and overlays. Node
 * positions are built in layers: the drawn position, then the displaced position or diagram tip on
 * top of it. Drawing, picks and label offsets share these helpers, so a change to one of them
 * moves all three. The switches for the connectivity offset and for both sides of a discontinuity
 * are kept between calls, so they must be set before the code that reads them.
 */
#include "visualization/scene/VisualizationStructures2D.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/QvxIntegerList.h"
#include "model/CalcInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/ResultFilter.h"
#include "model/datamodel/Structure.h"
#include "model/datamodel/StructureDiscontinuity.h"
#include "model/datamodel/StructureInterface.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/LegendData.h"
#include "visualization/core/PlotAnnotations.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/ReportInformation.h"
#include "visualization/core/ScaleFactorManager.h"

namespace qvx {
namespace visualization_structures_2d {

using enum TPlotType;

bool IsEnvelopePlot(TPlotType APlotType) {
  return APlotType == ptDistributionEnvelope || APlotType == ptDistributionEnvelopeOpen;
}

// The running extremes of one range run: the first node met keeps a tie.
struct TRangeRun {
  // References to the caller's variables: a run widens the range it is handed, and a later run can
  // continue from it. The ids belong to this run alone and stay -1 while no value goes beyond that
  // range.
  double& Min;
  double& Max;
  std::int32_t MinNode = -1;
  std::int32_t MaxNode = -1;
  std::int32_t MinStructure = -1;
  std::int32_t MaxStructure = -1;

  void Take(double AValue, std::int32_t ANode, std::int32_t AStructure) {
    if (AValue > Max) {
      Max = AValue;
      MaxNode = ANode;
      MaxStructure = AStructure;
    }
    // A separate test, not an else: the first value has to set both ends. Starting from 1e100 and
    // -1e100, a first value of 5 becomes minimum and maximum alike.
    if (AValue < Min) {
      Min = AValue;
      MinNode = ANode;
      MinStructure = AStructure;
    }
  }
};

}  // namespace visualization_structures_2d

namespace vs2d = visualization_structures_2d;

// Only the component kinds are stored; the view shows no structures until indices are given to it.
TVisualizationStructures2D::TVisualizationStructures2D(TDisplayManager* ADisplayManager,
                                                       TVisualizationProject_Abstract* AProject,
                                                       TStateManager* AVisibilityManager,
                                                       TModelComponentSet AStructureTypes)
    : TVisualizationModel2D(ADisplayManager, AProject, AVisibilityManager), FStructureTypes(AStructureTypes) {}

TVisualizationStructures2D::~TVisualizationStructures2D() = default;

// Builds the new selection in a local list and stores it at the end, so an index error in the loop
// leaves the fields untouched. The indices 2, 0, 2 give a list of three entries and a set of two.
// An empty selection counts as all disabled.
void TVisualizationStructures2D::CreateElementsFromStructureIndices(const TQvxIntegerList& AStructureIndices) {
  if (!DataModel()) return;
  const TStructureList& list = DataModel()->StructureList();
  std::vector<TStructure*> structures;
  // A negative count cast to an unsigned size would ask for an enormous reservation.
  structures.reserve(static_cast<std::size_t>(std::max(0, AStructureIndices.Count())));
  bool allDisabled = true;
  for (std::int32_t i = 0; i < AStructureIndices.Count(); ++i) {
    // A place outside the list raises the list's index error before anything changed.
    TStructure* structure = list.Items(AStructureIndices.Get(i));
    // Empty places are dropped here, because the loops over the shown structures dereference each
    // entry without a test.
    if (!structure) continue;
    if (structure->Enabled()) allDisabled = false;
    structures.push_back(structure);
  }
  FStructures = std::move(structures);
  // The set answers the membership question of the visibility test without a walk through the
  // list; it must be rebuilt whenever the list changes.
  FStructureSet = std::unordered_set<const TStructure*>(FStructures.begin(), FStructures.end());
  FAllDisabled = allDisabled;
  UpdateDummyStructures();
}

// Resets the selection to what an empty index list would give: no structures, an empty set and all
// disabled.
void TVisualizationStructures2D::SwitchProject(TVisualizationProject_Abstract* AProject) {
  TVisualizationModel2D::SwitchProject(AProject);
  FStructures.clear();
  FStructureSet.clear();
  FAllDisabled = true;
  FShowsStructureWithConnectivityOffset = false;
}

// --- shared reads -----------------------------------------------------------------------------

TContourType TVisualizationStructures2D::DisplayedContourType() const {
  return DisplayManager()->DisplayType().GetLeadingContourType();
}

bool TVisualizationStructures2D::DisplaySmoothing() const {
  return DisplayManager()->SmoothingType() != TSmoothingType::stNoSmoothing;
}

// Dereferences the data model without a test, so a model must be present. On false the caller must
// not use the value: the range and the value list leave the node out, and a diagram tip falls back
// to the drawn position.
bool TVisualizationStructures2D::NodeValue(TContourType AContourType, TStructure* AStructure, const TNode& ANode,
                                           bool ASmoothed, double& AValue) const {
  return ReadStructureNodeValue(*DataModel(), AContourType, AStructure, ANode, ASmoothed, AValue);
}

bool TVisualizationStructures2D::NodeVector(TContourType AContourType, TStructure* AStructure, const TNode& ANode,
                                            bool ASmoothed, TQvxPointRec& AVector) const {
  return ReadStructureNodeVector(*DataModel(), AContourType, AStructure, ANode, ASmoothed, AVector);
}

bool TVisualizationStructures2D::IsFiltered(const TStructure* AStructure, TContourType AContourType) const {
  return ResultFilter().IsResultFiltered(AContourType, *AStructure);
}

// Both conditions are needed: the base class knows nothing of this view's selection, so a visible
// structure that was not chosen is rejected by the set.
bool TVisualizationStructures2D::IsStructureVisible(const TStructure* AStructure) const {
  return TVisualizationBase::IsStructureVisible(AStructure) && FStructureSet.contains(AStructure);
}

// --- node positions ---------------------------------------------------------------------------

TQvxPointRec TVisualizationStructures2D::GetDrawnNodePosition(TStructure* AStructure, const TNode& ANode,
                                                              bool AUseConnectivityOffset) const {
  // The connectivity offset is applied first and the deformation after it. Both results are read
  // unsmoothed.
  const TDisplayManager& display = *DisplayManager();
  if (AUseConnectivityOffset && AStructure->StructureType() == TStructureType::fsDiscontinuity2D)
    // The deformation helper's place of a discontinuity node already holds its
    // displacement (or updated coordinate): it is not added a second time.
    return const_cast<TVisualizationStructures2D*>(this)->DeformationHelper().GetNodePosition(ANode, true, AStructure,
                                                                                              nullptr);
  TQvxPointRec position = ANode.Coord();
  if (AUseConnectivityOffset) {
    if (AStructure->StructureType() == TStructureType::fsInterface) {
      const auto* interface = dynamic_cast<const TStructureInterface*>(AStructure);
      // An interface is shifted against its normal, and only when it has linked nodes; otherwise
      // it keeps its place.
      if (interface && interface->HasLinkedNodes())
        position = position - display.ScaleConnectivityVector(AStructure->GetNormalAtNode(ANode));
    } else {
      // Other kinds take their offset from a result vector instead of the normal; if it cannot be
      // read, the node stays at its coordinate.
      TQvxPointRec offset;
      if (NodeVector(TContourType::ctCUtot, AStructure, ANode, false, offset))
        position = position + display.ScaleConnectivityVector(offset);
    }
  }
  // The deformed mesh takes precedence: the updated coordinate is considered only when the mesh is
  // not drawn deformed, so the movement is never counted twice.
  if (display.IsDeformedMesh()) {
    TQvxPointRec displacement;
    if (NodeVector(TContourType::ctUtot, AStructure, ANode, false, displacement))
      position = position + display.ScaleDeformationUsingStorageMeshDistance(displacement);
  } else if (display.DeformedResultView()) {
    position = ANode.GetUpdatedCoord();
  }
  return position;
}

// Without a readable vector the result equals the drawn position, so the difference between the
// two has length zero; the label offset relies on this.
TQvxPointRec TVisualizationStructures2D::GetDisplacedNodePosition(TStructure* AStructure, const TNode& ANode,
                                                                  bool AUseConnectivityOffset) const {
  const TQvxPointRec drawn = GetDrawnNodePosition(AStructure, ANode, AUseConnectivityOffset);
  TQvxPointRec vector;
  if (!NodeVector(DisplayedContourType(), AStructure, ANode, DisplayManager()->UseSmoothing(), vector)) return drawn;
  return drawn + DisplayManager()->ScaleUsingStorageMeshDistance(vector);
}

// For a curved structure the direction differs per node and is taken from the undeformed
// coordinate. With the centre at (0, 5) and a node at (3, 1) the difference is (-3, 4), its length
// 5 and the direction (-0.6, 0.8).
TQvxPointRec TVisualizationStructures2D::GetDiagramDirection(const TStructure& AStructure, const TNode& ANode) const {
  const TStructureCoordSystem& axes = AStructure.LocalCoords();
  if (axes.IsCircle) return (axes.Location - ANode.Coord()).Normalized();
  return axes.Axis2;
}

TQvxPointRec TVisualizationStructures2D::GetDiagramTipPosition(TStructure* AStructure, const TNode& ANode,
                                                               bool AUseConnectivityOffset) const {
  const TQvxPointRec drawn = GetDrawnNodePosition(AStructure, ANode, AUseConnectivityOffset);
  const TContourType displayed = DisplayedContourType();
  double value = 0;
  if (!NodeValue(displayed, AStructure, ANode, DisplaySmoothing(), value)) return drawn;
  const TStructureCoordSystem& axes = AStructure->LocalCoords();
  // The circle test comes first, so a curved structure keeps the direction to its centre even for
  // the relative displacement that otherwise follows axis 1.
  const TQvxPointRec direction = axes.IsCircle                        ? GetDiagramDirection(*AStructure, ANode)
                                 : displayed == TContourType::ctUrel1 ? axes.Axis1
                                                                      : axes.Axis2;
  return drawn + DisplayManager()->ScaleUsingStorageMeshDistance(value) * direction;
}

// --- the scene fill ---------------------------------------------------------------------------

void TVisualizationStructures2D::BuildScene() {
  if (!PlotData() || !DataModel()) return;
  TDisplayManager& display = *DisplayManager();
  PrepareResultData();
  const TContourType displayed = DisplayedContourType();
  // Must be set before the range is calculated, which passes it on when enumerating nodes; later
  // value requests for picks read it too.
  FDrawBothSidesForDiscontinuity = IsAnyDisplacementContourType(displayed);
  TLegendData& legend = display.LegendData();
  // Switches between modes 0 and 2 only, as mesh quality is entered or left; another mode set on
  // the legend is kept.
  if (IsMeshQualityContourType(displayed) && legend.ColorMode() == 0) legend.SetColorMode(2);
  else if (!IsMeshQualityContourType(displayed) && legend.ColorMode() == 2) legend.SetColorMode(0);
  CreatePlotRecords();
  PlotData()->AddStressPointCollection(TPlotRecLayer::layerAboveStructures);
  PlotData()->AddNodeCollection(TPlotRecLayer::layerAboveStructures, true);
  // Has to precede the drawing: it updates the connectivity switch and the automatic scale factor
  // that the positions and diagrams depend on.
  CalcMinMax();
  DrawClusterContours(TPlotRecLayer::layerMaterial);
  if (display.PlotType() == TPlotType::ptNodeLabels) DrawNodeValueLabels();
  else DrawStructureDiagrams();
  // Tests the kinds the view was opened for, not the structures currently shown.
  if (FStructureTypes.Contains(TModelComponentType::esEmbeddedPileRow) &&
      displayed == TContourType::ct2DEmbeddedStructureNx)
    DrawFootForces();
  if (display.DisplayType().HasPlasticPoints()) DrawStructurePlasticPoints();
  DrawCapacityLines();
  DrawStructureAxes();
  DrawNodes();
  DrawFixities();
  DrawModelAxes();
}

// --- range and values -------------------------------------------------------------------------

void TVisualizationStructures2D::UpdateRangeSwitches() {
  // An empty selection has no first structure and switches the offset off.
  const TStructure* first = GetFirstStructure();
  FShowsStructureWithConnectivityOffset = first && (first->StructureType() == TStructureType::fsInterface ||
                                                    first->StructureType() == TStructureType::fsDiscontinuity2D);
  const TDataModel& model = *DataModel();
  // The drawn node position reads this flag from the display manager, so it has to follow the
  // current model's calculation.
  DisplayManager()->SetDeformedResultView(model.CalcInfo() && model.CalcInfo()->UpdatedMesh());
}

void TVisualizationStructures2D::CalcMinMax() {
  TDisplayManager& display = *DisplayManager();
  if (!DataModel() || display.IsPlasticPointsPlot()) return;
  UpdateRangeSwitches();
  double minimum = kEmptyRangeMin, maximum = kEmptyRangeMax;
  // The envelope components sit at indices 1 and 2, hence the test for more than two scalars.
  const TReportInformation& displayType = display.DisplayType();
  // A display type without both envelope components ranges its current values alone.
  if (vs2d::IsEnvelopePlot(display.PlotType()) && displayType.ScalarCount() > 2) {
    CalculateMinMax(displayType.GetScalarContour(1), minimum, maximum);
    // Continues from the range of the run before. If the first component spans -4 to 10 and the
    // second -12 to 3, the range becomes -12 to 10.
    CalculateMinMax(displayType.GetScalarContour(2), minimum, maximum);
  } else {
    CalculateMinMax(DisplayedContourType(), minimum, maximum);
  }
}

// Besides widening the range, each run publishes it, sets the scale factor and notifies; for an
// envelope this happens twice, the last time with the combined range.
void TVisualizationStructures2D::CalculateMinMax(TContourType AContourType, double& AMin, double& AMax) {
  TDisplayManager& display = *DisplayManager();
  const bool smoothed = DisplaySmoothing();
  vs2d::TRangeRun run{AMin, AMax};
  for (TStructure* structure : FStructures) {
    if (!structure->Enabled() || IsFiltered(structure, AContourType)) continue;
    const std::int32_t id = structure->ID();
    // The node id and structure id are recorded together with the value, so an extreme can be
    // traced back to its place.
    EnumerateNodes(*structure, FDrawBothSidesForDiscontinuity, [&](const TNode& ANode) {
      double value = 0;
      if (NodeValue(AContourType, structure, ANode, smoothed, value)) run.Take(value, ANode.ID(), id);
    });
  }
  display.SetMinMaxValues(AMin, AMax, run.MinNode, run.MaxNode, run.MinStructure, run.MaxStructure,
                          TMeshPointType::mptNode, TMeshPointType::mptNode);
  // The span counts as well as the two ends. For -30 to 50 the candidates are 50, 30 and 80, so 40
  // is passed on; for 20 to 50 they are 50, 20 and 30, giving 25.
  const double largest = std::max({std::fabs(AMax), std::fabs(AMin), std::fabs(AMax - AMin)});
  display.ScaleFactors().SetAutoScaleFactor(display.DisplayType().FScaleGroup, 0.5 * largest);
  // Notified last, so listeners find the new range and scale factor already in place.
  display.OnMinMaxChanged().Notify();
}

// Appends to the caller's list without clearing it, in structure and node order. A structure shown
// twice contributes its values twice, and unreadable nodes are left out, so positions in the list
// do not map to node numbers.
void TVisualizationStructures2D::GetValues(std::vector<double>& AValues) {
  const TContourType displayed = DisplayedContourType();
  const bool smoothed = DisplaySmoothing();
  for (TStructure* structure : FStructures) {
    if (!structure->Enabled()) continue;
    for (const TNode& node : structure->Nodes()) {
      double value = 0;
      if (NodeValue(displayed, structure, node, smoothed, value)) AValues.push_back(value);
    }
  }
}

// --- picks ------------------------------------------------------------------------------------

void TVisualizationStructures2D::ProcessHitData(THitData& AHitData) {
  // The shared routine completes the pick; the callback lets it derive the local coordinates from
  // the shape this view draws.
  CompleteStructurePick(AHitData, FStructures, [this](THitData& AHit) { ComputeDeformedHitCoordinates(AHit); });
}

// The hit must already carry its structure, which is dereferenced without a test. The positions
// are collected in node order, since the lookup matches them to the structure's own nodes.
void TVisualizationStructures2D::ComputeDeformedHitCoordinates(THitData& AHitData) const {
  TStructure* structure = AHitData.Structure;
  const TPlotType plotType = DisplayManager()->PlotType();
  const bool displaced = plotType == TPlotType::ptDeformationsPlane || plotType == TPlotType::ptDeformation;
  auto lookUp = [&](bool ADisplaced) {
    std::vector<TQvxPointRec> positions;
    positions.reserve(static_cast<std::size_t>(structure->Nodes().Count()));
    for (const TNode& node : structure->Nodes()) {
      // A structure with a node missing has no drawn shape to look the point up in.
      if (!node) return false;
      positions.push_back(ADisplaced ? Displaced(structure, node) : Drawn(structure, node));
    }
    return structure->GetDeformedPointFactors(positions, AHitData.Location, AHitData.Xi, AHitData.Eta, AHitData.Zeta);
  };
  // An interface not found in its displaced shape is tried again in its undisplaced one. Without
  // the test of the displaced switch, the same failed lookup would simply be repeated.
  if (!lookUp(displaced) && displaced && structure->StructureType() == TStructureType::fsInterface) lookUp(false);
}

double TVisualizationStructures2D::GetHitDataContourTypeValues(TContourType AContourType, std::int32_t,
                                                               const THitData& AHitData) {
  TDataModel& model = *DataModel();
  // The node's value is the answer for picks that are not on a structural element; for the others
  // it is replaced by a value evaluated at the local coordinates.
  double value = StructureNodePickValue(model, AContourType, AHitData);
  if (!IsStructuralElementComponent(AHitData.ComponentType) || !AHitData.Structure) return value;
  TStructure* structure = AHitData.Structure;
  // The other side is assumed only when none of the three local coordinates is positive: (-0.4, 0,
  // 0) goes to the reversed element, (0.4, 0, 0) is evaluated directly.
  if (FDrawBothSidesForDiscontinuity && structure->StructureType() == TStructureType::fsDiscontinuity2D &&
      AHitData.Xi <= 0 && AHitData.Eta <= 0 && AHitData.Zeta <= 0) {
    // The pick lies on the other side of the joint: evaluated on the element seen from there.
    ProcessReversedDiscontinuity(*structure, [&](TStructure& AImage) {
      // Works on a copy, because the caller's hit is constant and the local coordinates must be
      // found anew for the reversed element before the value is read.
      THitData image = AHitData;
      image.Structure = &AImage;
      ProcessHitData(image);
      value = model.GetStructureContourTypeDataAt(AContourType, &AImage, image.Xi, image.Eta, image.Zeta, true);
    });
    return value;
  }
  return model.GetStructureContourTypeDataAt(AContourType, structure, AHitData.Xi, AHitData.Eta, AHitData.Zeta, true);
}

// --- annotations ------------------------------------------------------------------------------

TQvxPointRec TVisualizationStructures2D::GetAnnotationOffset(const TPlotAnnotation& AAnnotation, const TQvxPointRec&) {
  using enum TPlotType;
  // Returned whenever the label should stay at its anchor.
  const TQvxPointRec none{0, 0, 0};
  const auto* label = dynamic_cast<const TLabelAnnotation*>(&AAnnotation);
  if (!label || label->ContextType() != TContextType::ctStructuralElement || !DataModel()) return none;
  const auto* anchor = dynamic_cast<const TNodeAnnotationPoint*>(label->Position());
  const TStructureList& list = DataModel()->StructureList();
  // A stored label may name a structure or node the loaded model does not have: it stays where it is.
  if (!anchor || !anchor->Node() || label->ContextID() < 0 || label->ContextID() >= list.Count()) return none;
  TStructure* structure = list.Items(label->ContextID());
  const TNode& node = anchor->Node();
  TQvxPointRec direction;
  switch (DisplayManager()->PlotType()) {
    case ptNodeArrows:
    case ptDeformationsPlane:
    case ptDeformation: {
      // The arrow's direction comes from the same two positions that define the displaced shape,
      // so the label follows what is drawn.
      direction = Displaced(structure, node) - Drawn(structure, node);
      // Covers an unreadable or vanishing vector: a length of zero has no direction to normalize.
      if (direction.Length() <= 1e-10) return none;
      direction.Normalize();
      break;
    }
    case ptDistributionPlane:
    case ptDistribution:
    case ptDistributionOpen:
    case ptDistributionEnvelope:
    case ptDistributionEnvelopeOpen:
    case ptDistributionColor: direction = GetDiagramDirection(*structure, node); break;
    default: return none;
  }
  const double value = label->GetResultValue(DataModel(), DisplayManager());
  // A value that is not finite would carry the label to an undefined place.
  if (!std::isfinite(value)) return none;
  // The direction has unit length, so the scaled value alone sets the distance: a scaled value of
  // 0.5 along (-0.6, 0.8) moves the label by (-0.3, 0.4).
  return DisplayManager()->ScaleUsingStorageMeshDistance(value) * direction;
}

}  // namespace qvx
