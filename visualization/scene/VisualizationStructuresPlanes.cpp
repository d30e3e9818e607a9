// The plane structures of a structure view, plot type by plot type: faces in
// their material colour, edges, contour lines, shadings and gradients of the
// displayed result, the displaced shape, node arrows, the offset shape of a
// distribution or envelope, coloured stress points, the material text, the
// selection triangles and the markers of the extremes.
#include "visualization/scene/VisualizationStructures.h"

#include <cmath>

#include "model/ShapeData.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/SoilStructureLink.h"
#include "model/datamodel/Structure.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/ContourTriangle.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/FlagManager.h"
#include "visualization/core/LegendData.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/PlotRecTris.h"
#include "visualization/core/ReportInformation.h"
#include "visualization/core/VisualizationProject.h"

namespace qvx {
namespace visualization_structures_planes {

namespace flags = geometry_flags;

constexpr double kArrowWidth = 2.0;
constexpr double kStressPointSize = 0.8;
// Markers lie this part of the mesh diagonal beyond the displaced node or the diagram tip.
constexpr double kMarkerDistance = 0.005;
// Directions up to this length are not normalised, as that would divide by almost zero.
constexpr double kZeroLength = 1e-10;
constexpr std::int32_t kMinimumFontSize = 14;
constexpr std::int32_t kMaximumFontSize = 12;

// A face is drawn with all three corners or not at all.
bool HasNodes(const TNode& A, const TNode& B, const TNode& C) { return A && B && C; }

}  // namespace visualization_structures_planes

namespace vsp = visualization_structures_planes;

// Chooses the drawing method once per visible structure. The markers follow after the loop because
// they belong to the extremes of the whole view and not to one structure.
void TVisualizationStructures::DrawPlaneStructures() {
  const TPlotType plotType = DisplayManager()->PlotType();
  for (TStructure* structure : FStructures) {
    if (!IsStructureVisible(structure)) continue;
    // This side is attached to the triangles and texts of the structure as they are added to the
    // plot.
    T3DElemSide* side = GetDummyElementSide(structure);
    switch (plotType) {
      case TPlotType::ptNodeArrows: DrawPlaneStructureNodeArrows(structure, side); break;
      case TPlotType::ptContourLines:
      case TPlotType::ptColorContourLines: DrawPlaneStructuresLines(structure, side); break;
      case TPlotType::ptShadings: DrawPlaneStructuresShading(structure, side); break;
      case TPlotType::ptGradient:
      case TPlotType::ptGradientWithLines: DrawPlaneStructuresGradient(structure, side); break;
      case TPlotType::ptDeformationsPlane: DrawPlaneStructuresDeformationsPlane(structure, side); break;
      case TPlotType::ptDistributionPlane: DrawPlaneStructureDistribution(structure, side); break;
      case TPlotType::ptStressPointColoring: DrawPlaneStructureStressPoints(structure, side); break;
      case TPlotType::ptDistributionEnvelope: DrawPlaneStructureEnvelope(structure, side); break;
      // Plot types without a case of their own show the bare geometry.
      default: DrawPlaneStructureGeometry(structure, side); break;
    }
  }
  // With every structure disabled the plot gets no extreme markers.
  if (FAllDisabled) return;
  if (plotType == TPlotType::ptDeformationsPlane) DrawVectorMinMaxMarkers();
  else if (plotType == TPlotType::ptDistributionPlane) DrawMinMaxMarkers();
}

// --- building blocks --------------------------------------------------------------------------

void TVisualizationStructures::DrawPlaneStructureGeometry(TStructure* AStructure, T3DElemSide* AElemSide) {
  // This flag guards the filled faces; the inner edges and the outline below test their own flags.
  if (DisplayManager()->FlagManager().IsGeometryFlagSet(vsp::flags::kMaterials))
    DrawPlaneStructurePlane(AStructure, AElemSide);
  DrawPlaneStructureDeformationContour(AStructure, GetStructureBaseColor(*AStructure, AStructure->Enabled()));
  DrawPlaneStructureContour(AStructure);
}

// The starting layer of the deformation, distribution and envelope plots. Its faces go in as
// transparent triangles, so the shape drawn afterwards stays visible through them.
void TVisualizationStructures::DrawPlaneStructureUndeformed(TStructure* AStructure, T3DElemSide* AElemSide) {
  const bool doubleSided = IsDrawnDoubleSided(AStructure);
  if (DisplayManager()->FlagManager().IsGeometryFlagSet(vsp::flags::kMaterials))
    DrawPlaneStructurePlaneTransparent(AStructure, AElemSide, doubleSided);
  DrawPlaneStructureDeformationContour(AStructure, GetStructureBaseColor(*AStructure, AStructure->Enabled()));
  DrawPlaneStructureContour(AStructure);
  DrawPlaneStructureText(AStructure, AElemSide, doubleSided);
}

void TVisualizationStructures::DrawPlaneStructurePlane(TStructure* AStructure, T3DElemSide* AElemSide) {
  // A structure of a line type in a view of plane structures has no triangle record.
  TPlotRecTris* tris = FStructRecTris[Ord(AStructure->StructureType())];
  if (!tris) return;
  const TColor color = GetStructureBaseColor(*AStructure, AStructure->Enabled());
  EnumerateFaces(*AStructure, FDrawBothSidesForDiscontinuity, [&](const TNode& A, const TNode& B, const TNode& C) {
    // The corners are added as A, C, B, which reverses the winding that EnumerateFaces delivers.
    // Swapping them back would turn the face round.
    if (vsp::HasNodes(A, B, C))
      tris->AddTri(Drawn(AStructure, A), Drawn(AStructure, C), Drawn(AStructure, B), color, AElemSide);
  });
}

// Differs from DrawPlaneStructurePlane in that the triangles go straight to the plot data, in the
// layer above the structures, so no triangle record per structure type is needed. The order C, B,
// A is again the reversed winding.
void TVisualizationStructures::DrawPlaneStructurePlaneTransparent(TStructure* AStructure, T3DElemSide* AElemSide,
                                                                  bool ADoubleSided) {
  const TColor color = GetStructureBaseColor(*AStructure, AStructure->Enabled());
  EnumerateFaces(*AStructure, FDrawBothSidesForDiscontinuity, [&](const TNode& A, const TNode& B, const TNode& C) {
    if (vsp::HasNodes(A, B, C))
      PlotData()->AddTriangle(Drawn(AStructure, C), Drawn(AStructure, B), Drawn(AStructure, A), color,
                              TPlotRecLayer::layerAboveStructures, AElemSide, true, ADoubleSided);
  });
}

void TVisualizationStructures::DrawPlaneStructureContour(TStructure* AStructure) {
  if (!DisplayManager()->FlagManager().IsGeometryFlagSet(vsp::flags::kElementContours)) return;
  // Like the triangle record, the line record is looked up by structure type and may be null, in
  // which case no outline is drawn.
  TPlotRecLinePieces* lines = FStructRecLines[Ord(AStructure->StructureType())];
  if (!lines) return;
  // On a deformed mesh the outline takes the deformation colour in place of the usual contour
  // colour.
  const TColor color = Project()->GetColorManager().GetColor(DisplayManager()->IsDeformedMesh() ? clDeformationsContour
                                                                                                : clStructureContour);
  EnumerateOutlineEdges(*AStructure, FDrawBothSidesForDiscontinuity, [&](const TNode& P, const TNode& Q) {
    if (P && Q) lines->AddLine(Drawn(AStructure, P), Drawn(AStructure, Q), color, nullptr);
  });
}

// Draws the edges of the inside faces in a darker shade of the colour passed in. It needs the
// material flag as well as its own flag, and skips filtered structures.
void TVisualizationStructures::DrawPlaneStructureDeformationContour(TStructure* AStructure, TColor AColor) {
  const TFlagManager& flags = DisplayManager()->FlagManager();
  if (!flags.IsGeometryFlagSet(vsp::flags::kMaterials) ||
      !flags.IsGeometryFlagSet(vsp::flags::kElementDeformationContours) || IsFiltered(AStructure))
    return;
  TPlotRecLinePieces* lines = FStructRecLines[Ord(AStructure->StructureType())];
  const TShapeData* shape = AStructure->ShapeData();
  // A structure may have no shape data, and then its inside faces are unknown.
  if (!lines || !shape) return;
  const TColor color = DarkenColor(AColor);
  // The loop index counts the inside faces; GetInsideFaces translates it into the number of the
  // face. If entry 0 is face 2, the first pass outlines face 2.
  for (std::int32_t i = 0; i < shape->GetNrInsideFaces(); ++i)
    EnumerateFaceNodes(*AStructure, shape->GetInsideFaces(i), FDrawBothSidesForDiscontinuity,
                       [&](const TNode& A, const TNode& B, const TNode& C) {
                         if (!vsp::HasNodes(A, B, C)) return;
                         // Each corner belongs to two of the three edges, so its position is
                         // computed once and reused.
                         const TQvxPointRec PA = Drawn(AStructure, A), PB = Drawn(AStructure, B),
                                            PC = Drawn(AStructure, C);
                         lines->AddLine(PA, PB, color, nullptr);
                         lines->AddLine(PB, PC, color, nullptr);
                         lines->AddLine(PC, PA, color, nullptr);
                       });
}

// Writes the material text on one face, the last of the shape: with 16 faces that is face 15. A
// shape without faces is turned away first, as the index would otherwise be -1.
void TVisualizationStructures::DrawPlaneStructureText(TStructure* AStructure, T3DElemSide* AElemSide,
                                                      bool ADoubleSided) {
  const TMaterialInfoText text = DisplayManager()->GetMaterialInfoText();
  const TShapeData* shape = AStructure->ShapeData();
  if (text == TMaterialInfoText::mitNone || !shape || shape->GetNrFaces() == 0) return;
  EnumerateFaceNodes(*AStructure, shape->GetNrFaces() - 1, FDrawBothSidesForDiscontinuity,
                     [&](const TNode& A, const TNode& B, const TNode& C) {
                       if (vsp::HasNodes(A, B, C))
                         PlotData()->AddTriAreaText(Drawn(AStructure, A), Drawn(AStructure, B), Drawn(AStructure, C),
                                                    TPlotRecLayer::layerStructures, AElemSide, text, ADoubleSided);
                     });
}

// The counterpart of DrawPlaneStructureText for the displaced shape. The text is placed between
// displaced nodes and is double sided for every structure type.
void TVisualizationStructures::DrawDeformedPlaneStructureText(TStructure* AStructure, T3DElemSide* AElemSide) {
  const TMaterialInfoText text = DisplayManager()->GetMaterialInfoText();
  const TShapeData* shape = AStructure->ShapeData();
  if (text == TMaterialInfoText::mitNone || !shape || shape->GetNrFaces() == 0) return;
  const bool offset = FShowsStructureWithConnectivityOffset;
  EnumerateFaceNodes(*AStructure, shape->GetNrFaces() - 1, FDrawBothSidesForDiscontinuity,
                     [&](const TNode& A, const TNode& B, const TNode& C) {
                       if (vsp::HasNodes(A, B, C))
                         PlotData()->AddTriAreaText(GetDisplacedNodePosition(AStructure, A, offset),
                                                    GetDisplacedNodePosition(AStructure, B, offset),
                                                    GetDisplacedNodePosition(AStructure, C, offset),
                                                    TPlotRecLayer::layerStructures, AElemSide, text, true);
                     });
}

// Anything but an interface is drawn from both sides. An interface becomes single sided when its
// partner on the other side of the plate is also on screen, so that each of the two shows its own
// side.
bool TVisualizationStructures::IsDrawnDoubleSided(const TStructure* AStructure) const {
  if (AStructure->StructureType() != TStructureType::fsInterface) return true;
  TStructure* first = nullptr;
  TStructure* second = nullptr;
  // Both pointers may still be null after this call, for instance if no interface is linked.
  DataModel()->SoilStructureLink().GetStructureLinkedInterfaces(AStructure, first, second);
  // The partner on the other side of the plate: of the two linked interfaces the one that is not this.
  TStructure* partner = first == AStructure ? second : first;
  // The partner counts if it exists, differs from this structure, is among the shown ones and is
  // visible. The qualified call runs the base class test itself, past any override. If one
  // condition fails, the interface has to show both sides alone.
  return !(partner && partner != AStructure && IsShown(partner) && TVisualizationBase::IsStructureVisible(partner));
}

// Loads position and value of the three corners into the contour triangle. The callers reuse one
// triangle for all faces of a structure, so every corner is overwritten completely on each call.
void TVisualizationStructures::FillContourTriangle(TStructure* AStructure, const TNode& A, const TNode& B,
                                                   const TNode& C, TContourTriangle& AContourTriangle) {
  const TContourType displayed = DisplayedContourType();
  const bool smoothed = DisplaySmoothing();
  const TNode corners[3] = {A, B, C};
  for (std::int32_t i = 0; i < 3; ++i) {
    TDataPoint& point = AContourTriangle.GetDataPoint(i);
    const TQvxPointRec position = Drawn(AStructure, corners[i]);
    point.SetX(position.X);
    point.SetY(position.Y);
    point.SetZ(position.Z);
    double value = 0;
    // A corner without a value gets NaN and not zero: zero would pass for a result, and leaving
    // the point alone would keep the value of the previous face.
    point.SetValue(NodeValue(displayed, AStructure, corners[i], smoothed, value) ? value : NAN);
  }
}

// --- contour plots ----------------------------------------------------------------------------

void TVisualizationStructures::DrawPlaneStructuresLines(TStructure* AStructure, T3DElemSide* AElemSide) {
  // The faces are filled in plain material colour because the contour lines alone leave them open.
  DrawPlaneStructurePlane(AStructure, AElemSide);
  DrawPlaneStructureDeformationContour(AStructure, GetStructureBaseColor(*AStructure, AStructure->Enabled()));
  DrawPlaneStructureContour(AStructure);
  // A legend with a single value is not accepted here. The faces and edges above and the text
  // below are drawn regardless.
  if (DisplayManager()->LegendData().HasValidRange(false)) {
    TContourTriangle contourer(DisplayManager(), &Project()->GetColorManager());
    contourer.SetLayer(TPlotRecLayer::layerStructures);
    contourer.SetDoubleSided(true);
    // Each line piece reported by the contourer is passed on to CheckScanLine. The captured
    // pointer is good for the whole use, since the contourer is local to this method.
    contourer.SetOnCheckScanLine([this](const TQvxPointRec& A, const TQvxPointRec& B, const TQvxPointRec& N,
                                        std::int32_t AIso) { CheckScanLine(A, B, N, AIso); });
    const bool coloured = DisplayManager()->PlotType() == TPlotType::ptColorContourLines;
    EnumerateFaces(*AStructure, FDrawBothSidesForDiscontinuity, [&](const TNode& A, const TNode& B, const TNode& C) {
      if (!vsp::HasNodes(A, B, C)) return;
      // Must come before the generate call, which works on the corner data stored in the
      // contourer.
      FillContourTriangle(AStructure, A, B, C, contourer);
      if (coloured) contourer.GenerateColorContourLines(AElemSide, PlotData());
      else contourer.GenerateContourLines(AElemSide, PlotData());
    });
  }
  DrawPlaneStructureText(AStructure, AElemSide, true);
}

// Common body of the shading and gradient plots. Without a usable legend range, or for a filtered
// structure, the faces fall back to the plain base colour, so the structure does not vanish from
// the view.
void TVisualizationStructures::DrawPlaneStructureContourFaces(TStructure* AStructure, T3DElemSide* AElemSide,
                                                              bool AAllowSingleValue, bool AIsoLines) {
  DrawPlaneStructureContour(AStructure);
  // Computed once and used for both the faces and the text, so the two agree about which sides
  // show.
  const bool doubleSided = IsDrawnDoubleSided(AStructure);
  // The caller decides about a legend whose minimum equals its maximum. If all values are 5, the
  // shading plot may still colour the faces by value, while the gradient plot takes the plain
  // branch.
  if (DisplayManager()->LegendData().HasValidRange(AAllowSingleValue) && !IsFiltered(AStructure)) {
    TContourTriangle contourer(DisplayManager(), &Project()->GetColorManager());
    contourer.SetLayer(TPlotRecLayer::layerStructures);
    contourer.SetDoubleSided(doubleSided);
    contourer.SetInvertNormal(true);
    const TColor outside = GetStructureBaseColor(*AStructure, AStructure->Enabled());
    EnumerateFaces(*AStructure, FDrawBothSidesForDiscontinuity, [&](const TNode& A, const TNode& B, const TNode& C) {
      if (!vsp::HasNodes(A, B, C)) return;
      FillContourTriangle(AStructure, A, B, C, contourer);
      contourer.GenerateContourFaces(AElemSide, PlotData(), outside);
      // The iso lines are cut from the same corner data as the faces just generated, so no second
      // fill is needed.
      if (AIsoLines) contourer.GenerateIsoLine(AElemSide, PlotData());
    });
  } else {
    DrawPlaneStructurePlane(AStructure, AElemSide);
  }
  DrawPlaneStructureText(AStructure, AElemSide, doubleSided);
}

void TVisualizationStructures::DrawPlaneStructuresShading(TStructure* AStructure, T3DElemSide* AElemSide) {
  // Allows a single legend value and draws no iso lines.
  DrawPlaneStructureContourFaces(AStructure, AElemSide, true, false);
}

void TVisualizationStructures::DrawPlaneStructuresGradient(TStructure* AStructure, T3DElemSide* AElemSide) {
  DrawPlaneStructureContourFaces(AStructure, AElemSide, false,
                                 DisplayManager()->PlotType() == TPlotType::ptGradientWithLines);
}

// --- displaced and offset shapes --------------------------------------------------------------

void TVisualizationStructures::DrawPlaneStructuresDeformationsPlane(TStructure* AStructure, T3DElemSide* AElemSide) {
  // The undeformed shape is laid down first, with its own text; the displaced shape is added on
  // top and gets its text at the end.
  DrawPlaneStructureUndeformed(AStructure, AElemSide);
  const bool offset = FShowsStructureWithConnectivityOffset;
  // Faces, inner edges and outline all take their points from this one function, so they cannot
  // drift apart.
  auto displaced = [&](const TNode& ANode) { return GetDisplacedNodePosition(AStructure, ANode, offset); };
  const TColor color = GetStructureColor(*AStructure);
  EnumerateFaces(*AStructure, FDrawBothSidesForDiscontinuity, [&](const TNode& A, const TNode& B, const TNode& C) {
    // Here the corners keep the order in which EnumerateFaces delivers them, unlike in the
    // undeformed faces.
    if (vsp::HasNodes(A, B, C))
      PlotData()->AddTriangle(displaced(A), displaced(B), displaced(C), color, TPlotRecLayer::layerStructures,
                              AElemSide, false, true);
  });
  const TFlagManager& flags = DisplayManager()->FlagManager();
  auto line = [&](const TQvxPointRec& P, const TQvxPointRec& Q, TColor AColor) {
    PlotData()->AddLine(P, Q, AColor, TPenStyle::psSolid, 0, TPlotRecLayer::layerStructures);
  };
  const TShapeData* shape = AStructure->ShapeData();
  // The inner edges of the displaced shape need just this flag, not the material flag as on the
  // undeformed shape.
  if (shape && flags.IsGeometryFlagSet(vsp::flags::kElementDeformationContours)) {
    const TColor darkened = DarkenColor(color);
    for (std::int32_t i = 0; i < shape->GetNrInsideFaces(); ++i)
      EnumerateFaceNodes(*AStructure, shape->GetInsideFaces(i), FDrawBothSidesForDiscontinuity,
                         [&](const TNode& A, const TNode& B, const TNode& C) {
                           if (!vsp::HasNodes(A, B, C)) return;
                           const TQvxPointRec PA = displaced(A), PB = displaced(B), PC = displaced(C);
                           line(PA, PB, darkened);
                           line(PB, PC, darkened);
                           line(PC, PA, darkened);
                         });
  }
  if (flags.IsGeometryFlagSet(vsp::flags::kElementContours)) {
    const TColor contour = Project()->GetColorManager().GetColor(clDeformationsContour);
    EnumerateOutlineEdges(*AStructure, FDrawBothSidesForDiscontinuity, [&](const TNode& P, const TNode& Q) {
      // An outline edge is dropped if either end is missing.
      if (P && Q) line(displaced(P), displaced(Q), contour);
    });
  }
  DrawDeformedPlaneStructureText(AStructure, AElemSide);
}

void TVisualizationStructures::DrawPlaneStructureDistribution(TStructure* AStructure, T3DElemSide* AElemSide) {
  DrawPlaneStructureUndeformed(AStructure, AElemSide);
  // The undeformed shape is drawn even for a filtered structure; this call leaves such a structure
  // out.
  DrawPlaneStructureForceDeformation(AStructure);
}

// Draws the diagram as a wire net: each face is repeated with its corners moved to the diagram
// tips. An edge shared by two faces is drawn once for each of them.
void TVisualizationStructures::DrawPlaneStructureForceDeformation(TStructure* AStructure) {
  if (IsFiltered(AStructure)) return;
  const TColor color = Project()->GetColorManager().GetColor(clDeformationsContour);
  const bool offset = FShowsStructureWithConnectivityOffset;
  EnumerateFaces(*AStructure, FDrawBothSidesForDiscontinuity, [&](const TNode& A, const TNode& B, const TNode& C) {
    if (!vsp::HasNodes(A, B, C)) return;
    const TQvxPointRec PA = GetDiagramTipPosition(AStructure, A, offset);
    const TQvxPointRec PB = GetDiagramTipPosition(AStructure, B, offset);
    const TQvxPointRec PC = GetDiagramTipPosition(AStructure, C, offset);
    // The pairs close the triangle: A to B, B to C and C back to A.
    for (const auto& [P, Q] : {std::pair{PA, PB}, std::pair{PB, PC}, std::pair{PC, PA}})
      PlotData()->AddLine(P, Q, color, TPenStyle::psSolid, 0, TPlotRecLayer::layerStructures);
  });
}

// Lays three offset shapes over the undeformed one: two filled limits where the display type has
// them, then the displayed result as plain lines.
void TVisualizationStructures::DrawPlaneStructureEnvelope(TStructure* AStructure, T3DElemSide* AElemSide) {
  DrawPlaneStructureUndeformed(AStructure, AElemSide);
  const TReportInformation& displayType = DisplayManager()->DisplayType();
  const TColorManager& colors = Project()->GetColorManager();
  // A display type without both envelope contour types has no envelope to draw.
  if (displayType.ScalarCount() > 2) {
    DrawPlaneStructureOffsetFaces(AStructure, displayType.GetScalarContour(1), colors.GetColor(clEnvelope), true);
    DrawPlaneStructureOffsetFaces(AStructure, displayType.GetScalarContour(2), colors.GetColor(clEnvelopeDark), true);
  }
  // Drawn without filling, so that it does not cover the two limits.
  DrawPlaneStructureOffsetFaces(AStructure, DisplayedContourType(), colors.GetColor(clDeformationsContour), false);
}

// Moves each corner by the value of the given contour type and draws the resulting triangle as
// lines, with a transparent filling on request.
void TVisualizationStructures::DrawPlaneStructureOffsetFaces(TStructure* AStructure, TContourType AContourType,
                                                             TColor AColor, bool AFilled) {
  const bool offset = FShowsStructureWithConnectivityOffset;
  // Passing false restricts this to one side, whatever FDrawBothSidesForDiscontinuity says for the
  // other plots.
  EnumerateFaces(*AStructure, false, [&](const TNode& A, const TNode& B, const TNode& C) {
    if (!vsp::HasNodes(A, B, C)) return;
    const TQvxPointRec PA = GetPlateOffsetPosition(AStructure, A, AContourType, offset);
    const TQvxPointRec PB = GetPlateOffsetPosition(AStructure, B, AContourType, offset);
    const TQvxPointRec PC = GetPlateOffsetPosition(AStructure, C, AContourType, offset);
    for (const auto& [P, Q] : {std::pair{PA, PB}, std::pair{PB, PC}, std::pair{PC, PA}})
      PlotData()->AddLine(P, Q, AColor, TPenStyle::psSolid, 0, TPlotRecLayer::layerStructures);
    // The filling gets no element side, unlike the faces of the structure itself.
    if (AFilled) PlotData()->AddTriangle(PA, PB, PC, AColor, TPlotRecLayer::layerAboveStructures, nullptr, true, true);
  });
}

// Draws one arrow per node from its place on the shown structure to its displaced place. Disabled
// and filtered structures get nothing, not even their faces.
void TVisualizationStructures::DrawPlaneStructureNodeArrows(TStructure* AStructure, T3DElemSide* AElemSide) {
  if (!AStructure->Enabled() || IsFiltered(AStructure)) return;
  DrawPlaneStructurePlane(AStructure, AElemSide);
  DrawPlaneStructureContour(AStructure);
  const TColor color = Project()->GetColorManager().GetColor(clDirectionsWater);
  // Both ends of an arrow use the same offset setting; mixing them would add the connectivity
  // offset to the displacement.
  const bool offset = FShowsStructureWithConnectivityOffset;
  for (const TNode& node : AStructure->Nodes())
    if (node)
      PlotData()->AddArrow(GetDrawnNodePosition(AStructure, node, offset),
                           GetDisplacedNodePosition(AStructure, node, offset), color, vsp::kArrowWidth,
                           TPlotRecLayer::layerStructures);
}

// Draws the geometry and then a dot per stress point, coloured by the legend. The fallback colour
// is handed to the legend along with each value.
void TVisualizationStructures::DrawPlaneStructureStressPoints(TStructure* AStructure, T3DElemSide* AElemSide) {
  DrawPlaneStructureGeometry(AStructure, AElemSide);
  const TContourType displayed = DisplayedContourType();
  const TLegendData& legend = DisplayManager()->LegendData();
  const TColor fallback = Project()->GetColorManager().GetColor(clStressPoint3D);
  for (std::int32_t i = 0; i < AStructure->NrStressPoints(); ++i) {
    TStructureStressPoint* point = AStructure->GetStressPoints(i);
    // Declared inside the loop so that a point hidden in one pass does not hide the next.
    bool hidden = false;
    const double value = DataModel()->GetStructureStressPointContourTypeData(displayed, AStructure, point, &hidden);
    // Points that are hidden or have no finite value are left out altogether, not drawn in the
    // fallback colour.
    if (hidden || !std::isfinite(value)) continue;
    PlotData()->AddStressPoint(point->Coord(), point, vsp::kStressPointSize, legend.GetValueColor(value, fallback),
                               true, false);
  }
}

// --- selection --------------------------------------------------------------------------------

void TVisualizationStructures::DrawSelectedPlaneStructure(TStructure* AStructure, TPlotRecLayer ALayer, TColor AColor) {
  // The deformation plot shows the structure twice, so the selection has to mark both shapes; the
  // other plots need the first pass alone.
  const bool deformations = DisplayManager()->PlotType() == TPlotType::ptDeformationsPlane;
  // Both passes ask for the connectivity offset with a fixed true, independent of the view's own
  // setting.
  EnumerateFaces(*AStructure, FDrawBothSidesForDiscontinuity, [&](const TNode& A, const TNode& B, const TNode& C) {
    if (vsp::HasNodes(A, B, C))
      PlotData()->AddSelectedTriangle(GetDrawnNodePosition(AStructure, A, true),
                                      GetDrawnNodePosition(AStructure, B, true),
                                      GetDrawnNodePosition(AStructure, C, true), deformations, true, ALayer, AColor);
  });
  // The second pass repeats the faces at the displaced nodes.
  if (!deformations) return;
  EnumerateFaces(*AStructure, FDrawBothSidesForDiscontinuity, [&](const TNode& A, const TNode& B, const TNode& C) {
    if (vsp::HasNodes(A, B, C))
      PlotData()->AddSelectedTriangle(GetDisplacedNodePosition(AStructure, A, true),
                                      GetDisplacedNodePosition(AStructure, B, true),
                                      GetDisplacedNodePosition(AStructure, C, true), false, true, ALayer, AColor);
  });
}

// --- markers of the extremes ------------------------------------------------------------------

bool TVisualizationStructures::ExtremeAt(bool AMaximum, TStructure*& AStructure, TNode& ANode) const {
  // Extremes are stored as numbers. The element number is looked up together with a structure
  // type, and the first structure supplies that type for the whole view.
  const TStructure* first = GetFirstStructure();
  if (!first) return false;
  const TDisplayManager& display = *DisplayManager();
  AStructure = DataModel()->StructureList().FindElement(
      first->StructureType(), AMaximum ? display.ElementNumberMaxValue() : display.ElementNumberMinValue());
  ANode = ExtremeNode(AMaximum ? display.MeshPointNumberMaxValue() : display.MeshPointNumberMinValue());
  // Both outputs are assigned before this test, so a caller must not use them when the result is
  // false.
  return AStructure && ANode;
}

// The sign is centred on the given point, so the caller has to add the clearance from the shape.
void TVisualizationStructures::DrawMinMaxMarker(bool AMaximum, const TQvxPointRec& APosition) {
  const TColorManager& colors = Project()->GetColorManager();
  PlotData()->AddText(APosition, AMaximum ? "+" : "-", TAlignment::taCenter, TVerticalAlignment::taVerticalCenter, 0,
                      "Tahoma", AMaximum ? vsp::kMaximumFontSize : vsp::kMinimumFontSize, {TFontStyle::fsBold},
                      colors.GetColor(clMinMaxSymbol), colors.GetColor(clMinMaxBg), true,
                      TPlotRecLayer::layerStructures);
}

// Shared by the displacement and diagram markers. The callback supplies the end point at the node
// and the direction that leads away from the structure; this method adds the gap and draws the
// sign.
void TVisualizationStructures::DrawMarkersBeyond(const TMarkerPlace& APlace) {
  if (!DisplayManager()->HasMinMax()) return;
  const double distance = vsp::kMarkerDistance * DataModel()->MeshDiag();
  // Minimum and maximum are handled separately: if one has no place, the other is still drawn.
  for (const bool maximum : {false, true}) {
    TStructure* structure = nullptr;
    TNode node;
    TQvxPointRec end, direction;
    if (!ExtremeAt(maximum, structure, node) || !APlace(structure, node, end, direction)) continue;
    const double length = direction.Length();
    // A zero displacement or diagram value has no side to put the marker on.
    if (length <= vsp::kZeroLength) continue;
    // Dividing by the length makes the gap independent of the result's size. A mesh diagonal of
    // 100 gives a distance of 0.5; for direction (0,0,2) the factor is 0.25, and the marker lies
    // (0,0,0.5) beyond the end.
    DrawMinMaxMarker(maximum, end + (distance / length) * direction);
  }
}

void TVisualizationStructures::DrawVectorMinMaxMarkers() {
  DrawMarkersBeyond([this](TStructure* AStructure, const TNode& ANode, TQvxPointRec& AEnd, TQvxPointRec& ADirection) {
    // The direction is the displacement vector itself, unscaled. DrawMarkersBeyond divides by its
    // length, so just the end point below needs the display scale. A node without a vector gets no
    // marker.
    if (!NodeVector(DisplayedContourType(), AStructure, ANode, false, ADirection)) return false;
    AEnd = Drawn(AStructure, ANode) + DisplayManager()->ScaleUsingStorageMeshDistance(ADirection);
    return true;
  });
}

// Takes the direction from the drawn node to the diagram tip. It reports success in every case; a
// diagram value of zero puts the tip on the node, and the length test in DrawMarkersBeyond then
// drops the marker.
void TVisualizationStructures::DrawMinMaxMarkers() {
  DrawMarkersBeyond([this](TStructure* AStructure, const TNode& ANode, TQvxPointRec& AEnd, TQvxPointRec& ADirection) {
    AEnd = GetDiagramTipPosition(AStructure, ANode, FShowsStructureWithConnectivityOffset);
    ADirection = AEnd - Drawn(AStructure, ANode);
    return true;
  });
}

}  // namespace qvx
