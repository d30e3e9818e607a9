// The line structures of a structure view: pipes along their nodes with the
// displaced shape and node arrows, a filled, banded or outlined force diagram,
// or the envelope of the minimum and maximum with the current values.
#include "visualization/scene/VisualizationStructures.h"

#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/Structure.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/ReportInformation.h"
#include "visualization/core/VisualizationProject.h"

namespace qvx {
namespace visualization_structures_lines {

constexpr double kPipeWidth = 2.5;
constexpr double kArrowWidth = 2.0;

// Calls AProc(first, second) for the consecutive node pairs of the first row.
template <class TProc>
void ForEachSegment(const TStructure& AStructure, TProc AProc) {
  // Consecutive pairs share a node, so nodes 1, 2, 3 give (1, 2) and (2, 3). A missing node
  // removes the segments on both its sides and the gap is not bridged. Callers can rely on two
  // existing nodes and need no test of their own.
  const auto& nodes = AStructure.Nodes();
  for (std::int32_t i = 0; i + 1 < nodes.Count(); ++i) {
    const TNode A = nodes.Items(i), B = nodes.Items(i + 1);
    if (A && B) AProc(A, B);
  }
}

}  // namespace visualization_structures_lines

namespace vsl = visualization_structures_lines;

// Draws one form per visible structure and then, once for the view, the markers of the extremes. A
// plot type without a case falls back to the plain pipes, so a visible structure does not vanish
// in a plot meant for something else.
void TVisualizationStructures::DrawLinearStructures() {
  const TPlotType plotType = DisplayManager()->PlotType();
  for (TStructure* structure : FStructures) {
    if (!IsStructureVisible(structure)) continue;
    T3DElemSide* side = GetDummyElementSide(structure);
    switch (plotType) {
      case TPlotType::ptDeformationsPlane:
      case TPlotType::ptDeformation: DrawLinearStructureDisplacement(structure, side); break;
      case TPlotType::ptDistributionOpen: DrawLinearStructureForcesLines(structure, side); break;
      case TPlotType::ptDistributionColor: DrawLinearStructureForcesColored(structure, side); break;
      case TPlotType::ptDistribution: DrawLinearStructureForces(structure, side); break;
      case TPlotType::ptDistributionEnvelope: DrawLinearStructureForcesEnvelope(structure, side, true); break;
      case TPlotType::ptDistributionEnvelopeOpen: DrawLinearStructureForcesEnvelope(structure, side, false); break;
      default: DrawLineStructure(structure, side); break;
    }
  }
  // Stops the markers only; the structures in the loop above have been drawn by then, in their
  // base color where they are shown as plain lines.
  if (FAllDisabled) return;
  if (plotType == TPlotType::ptDeformationsPlane || plotType == TPlotType::ptDeformation) DrawVectorMinMaxMarkers();
  else DrawMinMaxMarkers();
}

void TVisualizationStructures::DrawBasePipes(TStructure* AStructure, T3DElemSide* AElemSide) {
  // The enabled state is passed to the color choice, so a disabled structure that is still visible
  // goes through the same drawing code as an enabled one.
  const TColor color = GetStructureBaseColor(*AStructure, AStructure->Enabled());
  vsl::ForEachSegment(*AStructure, [&](const TNode& A, const TNode& B) {
    PlotData()->AddPipe(Drawn(AStructure, A), Drawn(AStructure, B), color, vsl::kPipeWidth,
                        TPlotRecLayer::layerStructures, AElemSide);
  });
}

void TVisualizationStructures::DrawLineStructure(TStructure* AStructure, T3DElemSide* AElemSide) {
  DrawBasePipes(AStructure, AElemSide);
}

// Adds the undisplaced pipes first, then the displaced shape, then the arrows. The last two read
// the same vectors, so the arrow of a node ends where the displaced pipe passes through that node.
void TVisualizationStructures::DrawLinearStructureDisplacement(TStructure* AStructure, T3DElemSide* AElemSide) {
  DrawBasePipes(AStructure, AElemSide);
  const TContourType displayed = DisplayedContourType();
  const TDisplayManager& display = *DisplayManager();
  // The displaced shape and the arrows read the vectors without smoothing, whatever the display says.
  auto displaced = [&](const TNode& ANode) {
    // A node without a vector stays at its drawn position, which keeps the displaced shape
    // connected: its neighbours' pipes run to the undisplaced point instead of leaving a gap. A
    // scaled vector of (0, -2, 0) moves a node from (4, 6, 0) to (4, 4, 0).
    const TQvxPointRec drawn = Drawn(AStructure, ANode);
    TQvxPointRec vector;
    return NodeVector(displayed, AStructure, ANode, false, vector)
               ? drawn + display.ScaleUsingStorageMeshDistance(vector)
               : drawn;
  };
  const TColor color = GetStructureColor(*AStructure);
  vsl::ForEachSegment(*AStructure, [&](const TNode& A, const TNode& B) {
    PlotData()->AddPipe(displaced(A), displaced(B), color, vsl::kPipeWidth, TPlotRecLayer::layerStructures, AElemSide);
  });
  const TColor arrows = Project()->GetColorManager().GetColor(clDeformationsDirections);
  for (const TNode& node : AStructure->Nodes()) {
    TQvxPointRec vector;
    // Unlike the shape above, a node without a vector is left out here, as it has no direction to
    // show.
    if (!NodeVector(displayed, AStructure, node, false, vector)) continue;
    const TQvxPointRec drawn = Drawn(AStructure, node);
    PlotData()->AddArrow(drawn, drawn + display.ScaleUsingStorageMeshDistance(vector), arrows, vsl::kArrowWidth,
                         TPlotRecLayer::layerStructures);
  }
}

// The shared body of the filled, outlined and banded drawings. It does not draw the structure
// itself: its three callers add the base pipes first, so the early return below still leaves the
// line visible.
void TVisualizationStructures::DrawLinearStructureDiagram(TStructure* AStructure, TDiagramKind AKind) {
  const TContourType displayed = DisplayedContourType();
  // Skin friction and lateral force of an embedded beam in linear elastic soil mean nothing.
  if (IsSkippedEmbeddedPile(AStructure, displayed)) return;
  const bool smoothed = DisplaySmoothing();
  // One direction is taken for the whole structure and used at both ends of each segment, so the
  // diagram lies on parallel offsets from the line.
  const TQvxPointRec direction = GetDiagramDirection(*AStructure);
  vsl::ForEachSegment(*AStructure, [&](const TNode& A, const TNode& B) {
    // Both ends need a value. With nodes 1 to 4 and no value at node 2, only segment 3-4 is drawn.
    double valueA = 0, valueB = 0;
    // A node without a value leaves a gap in the diagram.
    if (!NodeValue(displayed, AStructure, A, smoothed, valueA) ||
        !NodeValue(displayed, AStructure, B, smoothed, valueB))
      return;
    const TQvxPointRec PA = Drawn(AStructure, A), PB = Drawn(AStructure, B);
    switch (AKind) {
      case TDiagramKind::dkFilled:
        // The element side is passed as null for filled and banded segments, so it is the base
        // pipes that carry the side of the structure.
        DrawFilledDiagramSegment(PA, PB, direction, direction, valueA, valueB, nullptr);
        break;
      case TDiagramKind::dkBanded:
        DrawBandedDiagramSegment(PA, PB, direction, direction, valueA, valueB, nullptr);
        break;
      case TDiagramKind::dkOutlined: DrawOutlinedDiagramSegment(PA, PB, direction, direction, valueA, valueB); break;
    }
  });
}

void TVisualizationStructures::DrawLinearStructureForces(TStructure* AStructure, T3DElemSide* AElemSide) {
  DrawBasePipes(AStructure, AElemSide);
  DrawLinearStructureDiagram(AStructure, TDiagramKind::dkFilled);
}

void TVisualizationStructures::DrawLinearStructureForcesLines(TStructure* AStructure, T3DElemSide* AElemSide) {
  DrawBasePipes(AStructure, AElemSide);
  DrawLinearStructureDiagram(AStructure, TDiagramKind::dkOutlined);
}

void TVisualizationStructures::DrawLinearStructureForcesColored(TStructure* AStructure, T3DElemSide* AElemSide) {
  DrawBasePipes(AStructure, AElemSide);
  DrawLinearStructureDiagram(AStructure, TDiagramKind::dkBanded);
}

// Draws a thin base line instead of pipes, then the envelope, then the line of the current values.
// The two value passes are independent: a node that lacks a minimum or maximum breaks the envelope
// on both its sides, while the current line goes on if its own values are there.
void TVisualizationStructures::DrawLinearStructureForcesEnvelope(TStructure* AStructure, T3DElemSide* AElemSide,
                                                                 bool AFilled) {
  const TColor color = GetStructureBaseColor(*AStructure, AStructure->Enabled());
  vsl::ForEachSegment(*AStructure, [&](const TNode& A, const TNode& B) {
    PlotData()->AddLine(Drawn(AStructure, A), Drawn(AStructure, B), color, TPenStyle::psSolid, 0,
                        TPlotRecLayer::layerStructures, AElemSide);
  });
  const TReportInformation& displayType = DisplayManager()->DisplayType();
  const TContourType displayed = DisplayedContourType();
  const bool smoothed = DisplaySmoothing();
  const TQvxPointRec direction = GetDiagramDirection(*AStructure);
  // A display type without both envelope contour types draws the current values alone.
  if (displayType.ScalarCount() > 2) {
    // The minimum is scalar 1 and the maximum scalar 2, so the count has to be 3 or more before
    // either is asked for.
    const TContourType minimum = displayType.GetScalarContour(1), maximum = displayType.GetScalarContour(2);
    vsl::ForEachSegment(*AStructure, [&](const TNode& A, const TNode& B) {
      double minA = 0, maxA = 0, minB = 0, maxB = 0;
      // Four values are needed, two per end. The tests stop at the first one missing, and the
      // segment is then skipped as a whole, so no half-filled piece is drawn with a default of 0.
      if (!NodeValue(minimum, AStructure, A, smoothed, minA) || !NodeValue(maximum, AStructure, A, smoothed, maxA) ||
          !NodeValue(minimum, AStructure, B, smoothed, minB) || !NodeValue(maximum, AStructure, B, smoothed, maxB))
        return;
      const TQvxPointRec PA = Drawn(AStructure, A), PB = Drawn(AStructure, B);
      if (AFilled) DrawFilledEnvelopeSegment(PA, PB, direction, direction, minA, maxA, minB, maxB, AElemSide);
      else DrawEnvelopeSegmentLines(PA, PB, direction, direction, minA, maxA, minB, maxB);
    });
  }
  // Runs for both the filled and the open envelope and whether or not there was one, so the
  // current values are shown even for a display type with a single scalar.
  vsl::ForEachSegment(*AStructure, [&](const TNode& A, const TNode& B) {
    double valueA = 0, valueB = 0;
    if (NodeValue(displayed, AStructure, A, smoothed, valueA) && NodeValue(displayed, AStructure, B, smoothed, valueB))
      DrawDiagramLineSegment(Drawn(AStructure, A), Drawn(AStructure, B), direction, direction, valueA, valueB);
  });
}

}  // namespace qvx
