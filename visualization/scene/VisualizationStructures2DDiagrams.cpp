// The structures of a 2D structure view: pipes along their nodes (each side
// of a two-sided one in a plain plot), the displaced shape with its arrows,
// node arrows, filled, outlined and banded force diagrams, envelopes with the
// line of the current values, and the markers of the extremes.
#include "visualization/scene/VisualizationStructures2D.h"

#include <cmath>

#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/Structure.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/ReportInformation.h"
#include "visualization/core/VisualizationProject.h"

namespace qvx {
namespace visualization_structures_2d_diagrams {

constexpr double kPipeWidth = 3.0;
constexpr double kArrowWidth = 2.0;
// The markers of the extremes lie this part of the mesh diagonal beyond the diagram tip.
constexpr double kMarkerDistance = 0.005;
// An absolute length, not a share of the mesh diagonal. It keeps DrawMinMaxMarkers from dividing
// by the length of a diagram offset that is practically nothing.
constexpr double kZeroLength = 1e-10;
constexpr std::int32_t kMinimumFontSize = 14;
constexpr std::int32_t kMaximumFontSize = 12;

}  // namespace visualization_structures_2d_diagrams

namespace vs2dd = visualization_structures_2d_diagrams;

// Chooses one drawing per visible structure from the plot type, which is read once before the loop
// so that the whole pass uses the same one. The cases are exclusive, so a method called here must
// draw the base line of its structure as well as what lies over it. A plot type without a case
// draws nothing: ptNodeLabels is one, and DrawNodeValueLabels therefore draws the pipes itself.
void TVisualizationStructures2D::DrawStructureDiagrams() {
  using enum TPlotType;
  const TPlotType plotType = DisplayManager()->PlotType();
  // Turned on by the filled and outlined diagrams only, so banded plots, envelopes and arrows get
  // no extremes from here. It records that a diagram was asked for, not that one was drawn:
  // DrawLinearStructureDiagram may still return early for a filtered contour type.
  bool markers = false;
  for (TStructure* structure : FStructures) {
    if (!TVisualizationBase::IsStructureVisible(structure)) continue;
    T3DElemSide* side = GetDummyElementSide(structure);
    switch (plotType) {
      case ptDeformationsPlane:
      case ptDeformation: DrawLinearStructureDisplacement(structure, side); break;
      case ptDistributionPlane:
      case ptDistribution:
        DrawLinearStructureDiagram(structure, side, TDiagramKind::dkFilled);
        markers = true;
        break;
      case ptDistributionOpen:
        DrawLinearStructureDiagram(structure, side, TDiagramKind::dkOutlined);
        markers = true;
        break;
      case ptNodeArrows: DrawLinearStructureForcesArrows(structure, side); break;
      case ptDistributionColor: DrawLinearStructureDiagram(structure, side, TDiagramKind::dkBanded); break;
      case ptDistributionEnvelope: DrawLinearStructureForcesEnvelope(structure, side, true); break;
      case ptDistributionEnvelopeOpen: DrawLinearStructureForcesEnvelope(structure, side, false); break;
      case ptNone: DrawLineStructure(structure, side); break;
      default: break;
    }
  }
  // The markers belong to the view's range: once, however many structures draw a diagram.
  if (markers && !FAllDisabled) DrawMinMaxMarkers();
}

// Tests the visibility again because DrawNodeValueLabels calls this method directly for its
// structures, without the test that DrawStructureDiagrams makes before its switch.
void TVisualizationStructures2D::DrawLineStructure(TStructure* AStructure, T3DElemSide* AElemSide) {
  if (!TVisualizationBase::IsStructureVisible(AStructure)) return;
  // Both pipes of a segment come from the same two nodes, one shifted by plus and one by minus the
  // offset. With an offset of (0, 0.1, 0), a node drawn at y = 2 gives pipes at y = 2.1 and y =
  // 1.9. The first pipe is shifted even when there is no opposite side.
  const TStructureSides sides = GetStructureSides(*AStructure);
  const TStructureNodeList& nodes = AStructure->Nodes();
  // Four nodes give three segments; an empty list or a single node gives none, because i + 1 is
  // already past the end.
  for (std::int32_t i = 0; i + 1 < nodes.Count(); ++i) {
    const TNode A = nodes.Items(i), B = nodes.Items(i + 1);
    // A segment to a node the mesh does not have is not drawn.
    if (!A || !B) continue;
    const TQvxPointRec a = Drawn(AStructure, A), b = Drawn(AStructure, B);
    PlotData()->AddPipe(a + sides.Offset, b + sides.Offset, sides.Color, vs2dd::kPipeWidth,
                        TPlotRecLayer::layerStructures, AElemSide);
    if (sides.HasOppositeSide)
      PlotData()->AddPipe(a - sides.Offset, b - sides.Offset, sides.OppositeSideColor, vs2dd::kPipeWidth,
                          TPlotRecLayer::layerStructures, AElemSide);
  }
}

// Draws the undisplaced line that the displacement, arrow, diagram and envelope methods put their
// own drawing on. It runs before their filter tests, so a structure whose contour type is filtered
// out still shows as a plain line.
void TVisualizationStructures2D::DrawBasePipes(TStructure* AStructure, T3DElemSide* AElemSide) {
  const TColor color = GetStructureBaseColor(*AStructure, AStructure->Enabled());
  EnumerateSegments(*AStructure, FDrawBothSidesForDiscontinuity, [&](const TNode& A, const TNode& B) {
    if (!A || !B) return;
    PlotData()->AddPipe(Drawn(AStructure, A), Drawn(AStructure, B), color, vs2dd::kPipeWidth,
                        TPlotRecLayer::layerStructures, AElemSide);
  });
}

// Adds three things in turn: the undisplaced pipes, the pipes of the displaced shape, and an arrow
// per node with a vector. Shape and arrows are independent passes, the first over segments and the
// second over nodes, so a node shared by two segments is not handled once for each of them.
void TVisualizationStructures2D::DrawLinearStructureDisplacement(TStructure* AStructure, T3DElemSide* AElemSide) {
  DrawBasePipes(AStructure, AElemSide);
  const TColor color = GetStructureColor(*AStructure);
  EnumerateSegments(*AStructure, FDrawBothSidesForDiscontinuity, [&](const TNode& A, const TNode& B) {
    if (!A || !B) return;
    PlotData()->AddPipe(Displaced(AStructure, A), Displaced(AStructure, B), color, vs2dd::kPipeWidth,
                        TPlotRecLayer::layerStructures, AElemSide);
  });
  const TColor arrows = Project()->GetColorManager().GetColor(clDeformationsDirections);
  const TContourType displayed = DisplayedContourType();
  const bool smoothed = DisplayManager()->UseSmoothing();
  EnumerateNodes(*AStructure, FDrawBothSidesForDiscontinuity, [&](const TNode& ANode) {
    TQvxPointRec vector;
    // A node without a displacement has no arrow.
    if (!NodeVector(displayed, AStructure, ANode, smoothed, vector)) return;
    // The arrow starts at the same drawn position as the base pipe and ends at that position plus
    // the scaled vector. A scaled vector of (3, -4, 0) at (10, 5, 0) gives an arrow to (13, 1, 0).
    const TQvxPointRec drawn = Drawn(AStructure, ANode);
    PlotData()->AddArrow(drawn, drawn + DisplayManager()->ScaleUsingStorageMeshDistance(vector), arrows,
                         vs2dd::kArrowWidth, TPlotRecLayer::layerStructures);
  });
}

void TVisualizationStructures2D::DrawLinearStructureForcesArrows(TStructure* AStructure, T3DElemSide* AElemSide) {
  DrawBasePipes(AStructure, AElemSide);
  const TContourType displayed = DisplayedContourType();
  // Returns only after the base pipes are added, so filtering takes away the arrows and not the
  // structure.
  if (IsFiltered(AStructure, displayed)) return;
  const TColor color = Project()->GetColorManager().GetColor(clDirectionsWater);
  const bool smoothed = DisplayManager()->UseSmoothing();
  EnumerateNodes(*AStructure, FDrawBothSidesForDiscontinuity, [&](const TNode& ANode) {
    TQvxPointRec vector;
    if (!NodeVector(displayed, AStructure, ANode, smoothed, vector)) return;
    const TQvxPointRec drawn = Drawn(AStructure, ANode);
    PlotData()->AddArrow(drawn, drawn + DisplayManager()->ScaleUsingStorageMeshDistance(vector), color,
                         vs2dd::kArrowWidth, TPlotRecLayer::layerStructures);
  });
}

// One walk over the segments serves the three diagram kinds. Positions, values and directions are
// collected the same way for each, and only the last step differs, so a change to the gap rule or
// to the smoothing reaches all three together.
void TVisualizationStructures2D::DrawLinearStructureDiagram(TStructure* AStructure, T3DElemSide* AElemSide,
                                                            TDiagramKind AKind) {
  DrawBasePipes(AStructure, AElemSide);
  const TContourType displayed = DisplayedContourType();
  if (IsFiltered(AStructure, displayed)) return;
  const bool smoothed = DisplaySmoothing();
  EnumerateSegments(*AStructure, FDrawBothSidesForDiscontinuity, [&](const TNode& A, const TNode& B) {
    // A segment needs the values of both its ends. In a row of nodes 1 to 5 where node 3 has no
    // value, segments 2-3 and 3-4 are left out while 1-2 and 4-5 are drawn.
    double valueA = 0, valueB = 0;
    // A node without a value leaves a gap in the diagram.
    if (!NodeValue(displayed, AStructure, A, smoothed, valueA) ||
        !NodeValue(displayed, AStructure, B, smoothed, valueB))
      return;
    const TQvxPointRec PA = Drawn(AStructure, A), PB = Drawn(AStructure, B);
    // The direction is asked for each node and not once for the structure, so the two ends of a
    // segment can have different directions.
    const TQvxPointRec DA = GetDiagramDirection(*AStructure, A), DB = GetDiagramDirection(*AStructure, B);
    switch (AKind) {
      case TDiagramKind::dkFilled: DrawFilledDiagramSegment(PA, PB, DA, DB, valueA, valueB, AElemSide); break;
      case TDiagramKind::dkOutlined: DrawOutlinedDiagramSegment(PA, PB, DA, DB, valueA, valueB); break;
      case TDiagramKind::dkBanded: DrawBandedDiagramSegment(PA, PB, DA, DB, valueA, valueB, AElemSide); break;
    }
  });
}

// Makes two separate passes: the band or its two border lines from the minimum and maximum, then
// the line of the current values. The second pass does its own value tests, so a node without
// envelope values interrupts the band but not the current line.
void TVisualizationStructures2D::DrawLinearStructureForcesEnvelope(TStructure* AStructure, T3DElemSide* AElemSide,
                                                                   bool AFilled) {
  DrawBasePipes(AStructure, AElemSide);
  const TContourType displayed = DisplayedContourType();
  if (IsFiltered(AStructure, displayed)) return;
  const TReportInformation& displayType = DisplayManager()->DisplayType();
  const bool smoothed = DisplaySmoothing();
  // A display type without both envelope components draws the current values alone.
  if (displayType.ScalarCount() > 2) {
    // Scalars 1 and 2 are read by index, which is why the count must be at least 3. With a smaller
    // count this block is skipped and no index is out of range.
    const TContourType minimum = displayType.GetScalarContour(1), maximum = displayType.GetScalarContour(2);
    EnumerateSegments(*AStructure, FDrawBothSidesForDiscontinuity, [&](const TNode& A, const TNode& B) {
      double minA = 0, maxA = 0, minB = 0, maxB = 0;
      if (!NodeValue(minimum, AStructure, A, smoothed, minA) || !NodeValue(maximum, AStructure, A, smoothed, maxA) ||
          !NodeValue(minimum, AStructure, B, smoothed, minB) || !NodeValue(maximum, AStructure, B, smoothed, maxB))
        return;
      const TQvxPointRec PA = Drawn(AStructure, A), PB = Drawn(AStructure, B);
      const TQvxPointRec DA = GetDiagramDirection(*AStructure, A), DB = GetDiagramDirection(*AStructure, B);
      if (AFilled) DrawFilledEnvelopeSegment(PA, PB, DA, DB, minA, maxA, minB, maxB, AElemSide);
      else DrawEnvelopeSegmentLines(PA, PB, DA, DB, minA, maxA, minB, maxB);
    });
  }
  EnumerateSegments(*AStructure, FDrawBothSidesForDiscontinuity, [&](const TNode& A, const TNode& B) {
    double valueA = 0, valueB = 0;
    if (!NodeValue(displayed, AStructure, A, smoothed, valueA) ||
        !NodeValue(displayed, AStructure, B, smoothed, valueB))
      return;
    DrawDiagramLineSegment(Drawn(AStructure, A), Drawn(AStructure, B), GetDiagramDirection(*AStructure, A),
                           GetDiagramDirection(*AStructure, B), valueA, valueB);
  });
}

// Does not search for the extremes. It takes the structure and node numbers that the display
// manager holds for the minimum and the maximum and places one sign at each, so those numbers must
// be up to date before the call.
void TVisualizationStructures2D::DrawMinMaxMarkers() {
  const TDisplayManager& display = *DisplayManager();
  const TStructure* first = GetFirstStructure();
  if (!display.HasMinMax() || !first) return;
  TDataModel& model = *DataModel();
  const TColorManager& colors = Project()->GetColorManager();
  const double distance = vs2dd::kMarkerDistance * model.MeshDiag();
  for (const bool maximum : {false, true}) {
    // The element number is looked up together with the type of the first structure, so an extreme
    // is found only among structures of that type.
    TStructure* structure = model.StructureList().FindElement(
        first->StructureType(), maximum ? display.ElementNumberMaxValue() : display.ElementNumberMinValue());
    // A node number without node (or an extreme without structure) has no marker.
    const TNode node =
        model.Nodes().Get(maximum ? display.MeshPointNumberMaxValue() : display.MeshPointNumberMinValue());
    if (!structure || !node) continue;
    // The marker continues the line from the node through the diagram tip. With a mesh diagonal of
    // 200 the distance is 1; for a node at (10, 0) and a tip at (10, 4) the length is 4, a quarter
    // of the offset is added, and the sign stands at (10, 5).
    const TQvxPointRec tip = GetDiagramTipPosition(structure, node, FShowsStructureWithConnectivityOffset);
    const TQvxPointRec v = tip - Drawn(structure, node);
    // Written as a negated "greater than" so that a length that is not a number is skipped too,
    // along with the zero one.
    const double length = v.Length();
    // A zero value has no side to put the marker on.
    if (!(length > vs2dd::kZeroLength)) continue;
    PlotData()->AddText(
        tip + (distance / length) * v, maximum ? "+" : "-", TAlignment::taCenter, TVerticalAlignment::taVerticalCenter,
        0, "Tahoma", maximum ? vs2dd::kMaximumFontSize : vs2dd::kMinimumFontSize, {TFontStyle::fsBold},
        colors.GetColor(clMinMaxSymbol), colors.GetColor(clMinMaxBg), true, TPlotRecLayer::layerStructures);
  }
}

}  // namespace qvx
