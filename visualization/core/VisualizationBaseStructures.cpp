// The structures every scene draws over the soil: plane structures as
// triangles with outlines, mesh lines and material texts, line structures as
// pipes, structure nodes as node symbols, and (for the calculation call types)
// loads, supports and connections; plus the colour rules and structure walkers
// the structure and cross-section builders reuse.
#include "visualization/core/VisualizationBase.h"
#include "visualization/core/StructureColors.h"

#include <cmath>

#include "core/HiddenSettings.h"
#include "model/ShapeData.h"
#include "model/datamodel/ElementSides.h"
#include "model/datamodel/EntityRegistry.h"
#include "model/datamodel/EntityStates.h"
#include "model/datamodel/MaterialLookups.h"
#include "model/datamodel/Materials.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/Structure.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/FlagManager.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/PlotRecTris.h"
#include "visualization/core/StructureConnectionBuilders.h"
#include "visualization/core/ViewVisibility.h"
#include "visualization/core/VisualizationProject.h"

namespace qvx {
namespace {

using enum TStructureType;
namespace sdf = structure_drawing_flags;

// No colour entry (node fixities).
constexpr int kNoColorEntry = -1;
// Colour entries without a name of their own.
constexpr int kVolumePileColor = 21;
constexpr int kGroutBodyColor = 27;
constexpr int kHeatpipeColor = 28;
constexpr int kRigidBodyColor = 143;

constexpr double kStructurePipeWidth = 2.5;
constexpr double kStructureNodeSize = 1.0;

// The colour entry of each structure type.
int TypeColorEntry(TStructureType AType) {
  switch (AType) {
    case fsNone:
    case fsSoil: return 0;
    case fsBeam: return clBeam;
    case fsPlate:
    case fsWall:
    case fsFloor: return clPlate;
    case fsPlate2D: return cl2DPlate;
    case fsInterface: return clInterface;
    case fsGeoGrid:
    case fsGeoGrid2D: return clGeoGrid;
    case fsDistLoad: return clAreaLoad;
    case fsLineLoad: return clLineLoad;
    case fsPointLoad: return clPointLoad;
    case fsPointSupport: return clPointSupport;
    case fsWDistLoad: return clWaterLoad;
    case fsPrediscDispl: return clPrescribedDisplacements;
    case fsWell: return clWell;
    case fsDrain:
    case fsSurfaceDrain: return clDrain;
    case fsHeatpipe: return kHeatpipeColor;
    case fsEmbeddedPile: return clEmbeddedPile;
    case fsVolumePile: return kVolumePileColor;
    case fsFixedAnchor:
    case fsNodeToNodeAnchor: return clNodeToNodeAnchor;
    case fsAnchorGroutBody: return kGroutBodyColor;
    case fsHingePoint: return clConnectionSlave;
    case fsEmbeddedPileRow: return clEmbeddedPileRow;
    case fsRigidBody: return kRigidBodyColor;
    case fsAddedMass: return clAddedMass;
    case fsDiscontinuity2D: return clDiscontinuity;
    case fsDiscontinuity3D: return clDiscontinuity3D;
    case fsCable2D: return clCable;
    case fsCable3D: return clCable3D;
    case fsNodeFixity:
    case fsNodeRotationFixity: return kNoColorEntry;
  }
  return kNoColorEntry;
}

// Only the 3D discontinuity has a second set of faces, while both discontinuity types have a
// second row of nodes. The face and outline walkers use the first test, the segment and node
// walkers the second.
bool HasOppositeFaces(const TStructure& S) { return S.StructureType() == fsDiscontinuity3D; }
bool HasOppositeNodes(const TStructure& S) {
  return S.StructureType() == fsDiscontinuity2D || S.StructureType() == fsDiscontinuity3D;
}

// The node at a corner or contour index, the range error of the list beyond it.
TNode NodeAt(const TStructure& S, std::int32_t AIndex, bool AOppositeSide) {
  if (AOppositeSide) {
    // GetNodesW is guarded here with the node count of the first side, so an index is valid on the
    // opposite side exactly when it is valid on the first. This lets the walkers reuse one set of
    // shape indices for both sides.
    if (AIndex < 0 || AIndex >= S.Nodes().Count()) lists_detail::RaiseArgumentOutOfRange();
    return S.GetNodesW(AIndex);
  }
  return S.Nodes().Items(AIndex);
}

// Which call types show loads, supports' loads and connections.
bool CallTypeShowsLoads(TCallType ACallType) {
  return ACallType == TCallType::cltWaterPreview || ACallType == TCallType::cltPreview ||
         ACallType == TCallType::cltCalculationResults || ACallType == TCallType::cltPreviewIntermediateResults;
}

}  // namespace

// Opens the table above to callers outside this file. It returns -1 for the node fixities, so the
// result needs a test before it is used to look up a colour.
int StructureTypeColorEntry(TStructureType AType) { return TypeColorEntry(AType); }

// --- visibility ---

bool TVisualizationBase::IsStructureVisible(const TStructure* AStructure) const {
  return AStructure && IsStructureEntityVisible(FVisibilityManager, AStructure);
}

bool TVisualizationBase::IsNodeVisible(const TNode& ANode) const {
  return IsSoilNodeVisible(FVisibilityManager, ANode);
}

// --- colours ---

TColor TVisualizationBase::GetStructureBaseColor(const TStructure& AStructure, bool AEnabled) const {
  // Picks the colour in order of precedence: the inactive colour for a disabled structure or side,
  // then the colour of the assigned material, then the colour of the type. AEnabled is a parameter
  // because the two sides of an added mass are enabled separately.
  const TColorManager& colors = FProject->GetColorManager();
  if (!AEnabled) return colors.GetColor(clInactiveStructure);
  const int entry = TypeColorEntry(AStructure.StructureType());
  const TColor typeColor = entry == kNoColorEntry ? TColor{0} : colors.GetColor(entry);
  // Interfaces keep their type colour even when they have a material. Without a data model there
  // are no material lists to search, so the type colour stands there too.
  if (AStructure.StructureType() == fsInterface || !FDataModel) return typeColor;
  if (UseLegacyMaterials()) {
    if (const TQvxMaterial_Virtual* material = GetMaterialForStructureType(
            FDataModel->MaterialList(), AStructure.StructureType(), AStructure.GetMaterialID()))
      return material->GetColor();
  } else if (const TQvxMaterialX_Virtual* material = GetMaterialXForStructureType(
                 FDataModel->MaterialXList(), AStructure.StructureType(), AStructure.GetMaterialID())) {
    return material->GetColor();
  }
  return typeColor;
}

TColor TVisualizationBase::GetStructureColor(const TStructure& AStructure) const {
  const TColorManager& colors = FProject->GetColorManager();
  if (!AStructure.GetEnabled()) return colors.GetColor(clInactiveStructure);
  // Interfaces leave before MuteColor, so their deformed colour and the inactive colour above are
  // returned unmuted; only an enabled structure of another type gets the muted base colour.
  if (AStructure.StructureType() == fsInterface) return colors.GetColor(clInterfaceDeformed);
  return MuteColor(GetStructureBaseColor(AStructure, true));
}

TStructureSides TVisualizationBase::GetStructureSides(const TStructure& AStructure) const {
  TStructureSides sides;
  if (AStructure.StructureType() == fsAddedMass) {
    sides.HasOppositeSide = true;
    // Added mass is drawn as two surfaces, one on each side of the element. The normal is brought
    // to length 1 before scaling, so the distance does not depend on its size; a zero normal is
    // left as it is, which avoids a division by zero.
    TQvxPointRec normal = AStructure.GetNormalAt(0, 0);
    const double length = normal.Length();
    if (length > 0) normal = (1 / length) * normal;
    // The offset is half the scaled vector, negated. With a scaled vector of (0, 0, 2) it is (0,
    // 0, -1): the drawing methods add it for the first side, at -1, and subtract it for the
    // opposite side, at +1, which leaves 2 between them.
    sides.Offset = -0.5 * FDisplayManager->ScaleConnectivityVector(normal);
    sides.Color = GetStructureBaseColor(AStructure, AStructure.GetSideEnabled(0));
    sides.OppositeSideColor = GetStructureBaseColor(AStructure, AStructure.GetSideEnabled(1));
  } else {
    sides.Color = GetStructureBaseColor(AStructure, AStructure.GetEnabled());
  }
  return sides;
}

TStructureSides TVisualizationBase::GetDrawnStructureSides(const TStructure& AStructure) const {
  TStructureSides sides = GetStructureSides(AStructure);
  // Only the colours change, and only in a connectivity plot: a structure that
  // IsInactiveSafetyStructure reports gets one colour on both sides, in place of the separate
  // enabled colours. The offset stays, so the shape is drawn in the same place.
  if (FDisplayManager->IsConnectivityPlot() && IsInactiveSafetyStructure(&AStructure)) {
    sides.Color = FProject->GetColorManager().GetColor(clSafetyNonParticipating);
    if (sides.HasOppositeSide) sides.OppositeSideColor = sides.Color;
  }
  return sides;
}

// --- walkers ---

void TVisualizationBase::EnumerateFaceNodes(const TStructure& AStructure, std::int32_t AFace, bool AIncludeOppositeSide,
                                            const TFaceProc& AProc) {
  const TShapeData* shape = AStructure.ShapeData();
  if (!shape) return;
  // The shape data holds node indices local to the structure. The same three indices serve the
  // opposite side, so the second call of AProc gets the matching triangle in the same node order.
  // A structure without shape data gives no call at all.
  const std::int32_t i0 = shape->GetFaceNode(AFace, 0), i1 = shape->GetFaceNode(AFace, 1),
                     i2 = shape->GetFaceNode(AFace, 2);
  AProc(NodeAt(AStructure, i0, false), NodeAt(AStructure, i1, false), NodeAt(AStructure, i2, false));
  if (AIncludeOppositeSide && HasOppositeFaces(AStructure))
    AProc(NodeAt(AStructure, i0, true), NodeAt(AStructure, i1, true), NodeAt(AStructure, i2, true));
}

void TVisualizationBase::EnumerateFaces(const TStructure& AStructure, bool AIncludeOppositeSide,
                                        const TFaceProc& AProc) {
  const TShapeData* shape = AStructure.ShapeData();
  if (!shape) return;
  for (std::int32_t f = 0; f < shape->GetNrFaces(); ++f) EnumerateFaceNodes(AStructure, f, AIncludeOppositeSide, AProc);
}

void TVisualizationBase::EnumerateOutlineEdges(const TStructure& AStructure, bool AIncludeOppositeSide,
                                               const TEdgeProc& AProc) {
  const TShapeData* shape = AStructure.ShapeData();
  if (!shape) return;
  // The contour is a closed ring, so the modulo joins the last position to the first: with n = 4
  // the edges are 0-1, 1-2, 2-3 and 3-0. With n = 0 the loop does not run and the modulo is not
  // evaluated.
  const std::int32_t n = shape->GetNrOutSideContour();
  const int sides = AIncludeOppositeSide && HasOppositeFaces(AStructure) ? 2 : 1;
  for (int side = 0; side < sides; ++side)
    for (std::int32_t i = 0; i < n; ++i)
      AProc(NodeAt(AStructure, shape->GetOutsideCountour(i), side == 1),
            NodeAt(AStructure, shape->GetOutsideCountour((i + 1) % n), side == 1));
}

void TVisualizationBase::EnumerateSegments(const TStructure& AStructure, bool AIncludeOppositeSide,
                                           const TEdgeProc& AProc) {
  // The nodes form an open chain, so n nodes give n - 1 segments: three nodes give 0-1 and 1-2,
  // and a single node gives nothing. No shape data is needed, unlike for faces and outlines.
  const std::int32_t n = AStructure.Nodes().Count();
  const int sides = AIncludeOppositeSide && HasOppositeNodes(AStructure) ? 2 : 1;
  for (int side = 0; side < sides; ++side)
    for (std::int32_t i = 0; i + 1 < n; ++i)
      AProc(NodeAt(AStructure, i, side == 1), NodeAt(AStructure, i + 1, side == 1));
}

void TVisualizationBase::EnumerateNodes(const TStructure& AStructure, bool AIncludeOppositeSide,
                                        const TNodeProc& AProc) {
  const std::int32_t n = AStructure.Nodes().Count();
  const int sides = AIncludeOppositeSide && HasOppositeNodes(AStructure) ? 2 : 1;
  for (int side = 0; side < sides; ++side)
    for (std::int32_t i = 0; i < n; ++i) AProc(NodeAt(AStructure, i, side == 1));
}

// --- drawing ---

void TVisualizationBase::DrawStructures() {
  // These checks cover the calls below: DrawLineStructures, DrawPlaneStructures and the drawing
  // methods they lead to use FDataModel and FPlotData without testing them again.
  if (!FDataModel || !FPlotData) return;
  for (TStructureType type : {fsBeam, fsEmbeddedPile, fsVolumePile, fsNodeToNodeAnchor, fsAnchorGroutBody, fsCable3D})
    DrawLineStructures(type);
  DrawPointSupports();
  for (TStructureType type : {fsPlate, fsGeoGrid, fsInterface, fsAddedMass, fsDiscontinuity3D})
    DrawPlaneStructures(type);
  if (CallTypeShowsLoads(FProject->GetCallType())) {
    DrawPointLoads();
    DrawLineLoads();
    DrawDistributedLoads();
    DrawPrescribedDisplacements();
    DrawReactionForces();
    DrawWaterLoads();
    DrawConnections();
  }
}

void TVisualizationBase::DrawLineStructures(TStructureType AStructureType) {
  for (TStructure* structure : FDataModel->GetStructureTypeList(AStructureType))
    DrawLineStructure(structure, GetDummyStructure(structure));
}

void TVisualizationBase::DrawLineStructure(TStructure* AStructure, T3DElemSide* AElemSide) {
  if (!IsStructureVisible(AStructure)) return;
  const TStructureSides sides = GetDrawnStructureSides(*AStructure);
  const std::int32_t n = AStructure->Nodes().Count();
  for (std::int32_t i = 0; i + 1 < n; ++i) {
    const TQvxPointRec A = GetStructureNodePosition(AStructure, AStructure->Nodes().Items(i), true);
    const TQvxPointRec B = GetStructureNodePosition(AStructure, AStructure->Nodes().Items(i + 1), true);
    FPlotData->AddPipe(A + sides.Offset, B + sides.Offset, sides.Color, kStructurePipeWidth,
                       TPlotRecLayer::layerStructures, AElemSide);
    if (sides.HasOppositeSide)
      FPlotData->AddPipe(A - sides.Offset, B - sides.Offset, sides.OppositeSideColor, kStructurePipeWidth,
                         TPlotRecLayer::layerStructures, AElemSide);
  }
}

void TVisualizationBase::DrawPlaneStructures(TStructureType AStructureType) {
  for (TStructure* structure : FDataModel->GetStructureTypeList(AStructureType))
    if (CanShowStructure(structure)) DrawPlaneStructure(structure, GetDummyStructure(structure));
}

void TVisualizationBase::DrawPlaneStructure(TStructure* AStructure, T3DElemSide* AElemSide) {
  if (!IsStructureVisible(AStructure)) return;
  // The triangles go into a record for each structure type, found by the ordinal of the type.
  // Without a record the method leaves before the outlines and texts too, so a type added to the
  // plane list of DrawStructures also needs its entry in FStructRecTris.
  TPlotRecTris* tris = FStructRecTris[Ord(AStructure->StructureType())];
  if (!tris) return;
  const TStructureSides sides = GetDrawnStructureSides(*AStructure);
  // Two kinds of opposite side meet here. A 3D discontinuity has real nodes on its other side, and
  // EnumerateFaces calls the lambda a second time for them; an added mass has one set of nodes,
  // and HasOppositeSide adds each triangle again, moved the other way.
  EnumerateFaces(*AStructure, true, [&](const TNode& A, const TNode& B, const TNode& C) {
    const TQvxPointRec PA = GetStructureNodePosition(AStructure, A, true);
    const TQvxPointRec PB = GetStructureNodePosition(AStructure, B, true);
    const TQvxPointRec PC = GetStructureNodePosition(AStructure, C, true);
    // The corners are passed as A, C, B, which reverses the winding given by the shape data. Both
    // sides use the same order, so a change to one must be made to the other.
    tris->AddTri(PA + sides.Offset, PC + sides.Offset, PB + sides.Offset, sides.Color, AElemSide);
    if (sides.HasOppositeSide)
      tris->AddTri(PA - sides.Offset, PC - sides.Offset, PB - sides.Offset, sides.OppositeSideColor, AElemSide);
  });
  DrawPlaneStructureDeformationContour(AStructure, sides.Color);
  DrawPlaneStructureContour(AStructure);
  DrawPlaneStructureText(AStructure, AElemSide);
}

void TVisualizationBase::DrawPlaneStructureDeformationContour(TStructure* AStructure, TColor AColor) {
  const TFlagManager& flags = FDisplayManager->FlagManager();
  // Both flags are needed: the mesh lines are a darker shade of the face colour and are drawn only
  // when materials are shown as well.
  if (!flags.IsGeometryFlagSet(sdf::kMaterials) || !flags.IsGeometryFlagSet(sdf::kElementDeformationContours)) return;
  TPlotRecLinePieces* lines = FStructRecLines[Ord(AStructure->StructureType())];
  const TShapeData* shape = AStructure->ShapeData();
  if (!lines || !shape) return;
  const TColor color = DarkenColor(AColor);
  // GetInsideFaces turns a running number into the face number that EnumerateFaceNodes expects.
  // Each triangle adds its three edges, so an edge shared by two inside faces is added twice.
  for (std::int32_t i = 0; i < shape->GetNrInsideFaces(); ++i)
    EnumerateFaceNodes(*AStructure, shape->GetInsideFaces(i), true,
                       [&](const TNode& A, const TNode& B, const TNode& C) {
                         const TQvxPointRec PA = GetStructureNodePosition(AStructure, A, true);
                         const TQvxPointRec PB = GetStructureNodePosition(AStructure, B, true);
                         const TQvxPointRec PC = GetStructureNodePosition(AStructure, C, true);
                         lines->AddLine(PA, PB, color, nullptr);
                         lines->AddLine(PB, PC, color, nullptr);
                         lines->AddLine(PC, PA, color, nullptr);
                       });
}

void TVisualizationBase::DrawPlaneStructureContour(TStructure* AStructure) {
  if (!FDisplayManager->FlagManager().IsGeometryFlagSet(sdf::kElementContours)) return;
  TPlotRecLinePieces* lines = FStructRecLines[Ord(AStructure->StructureType())];
  if (!lines) return;
  const TStructureSides sides = GetStructureSides(*AStructure);
  const TColor color = FProject->GetColorManager().GetColor(clStructureContour);
  EnumerateOutlineEdges(*AStructure, true, [&](const TNode& P, const TNode& Q) {
    const TQvxPointRec PP = GetStructureNodePosition(AStructure, P, true);
    const TQvxPointRec PQ = GetStructureNodePosition(AStructure, Q, true);
    lines->AddLine(PP + sides.Offset, PQ + sides.Offset, color, nullptr);
    if (sides.HasOppositeSide) lines->AddLine(PP - sides.Offset, PQ - sides.Offset, color, nullptr);
  });
}

void TVisualizationBase::DrawPlaneStructureText(TStructure* AStructure, T3DElemSide* AElemSide) {
  const TMaterialInfoText text = FDisplayManager->GetMaterialInfoText();
  const TShapeData* shape = AStructure->ShapeData();
  if (text == TMaterialInfoText::mitNone || !shape || shape->GetNrFaces() == 0) return;
  // One face carries the text, the last one: with 8 faces that is face 7. The check for zero faces
  // above keeps the index from becoming -1. A 3D discontinuity gets a second text, on the matching
  // face of its opposite side.
  EnumerateFaceNodes(*AStructure, shape->GetNrFaces() - 1, true, [&](const TNode& A, const TNode& B, const TNode& C) {
    FPlotData->AddTriAreaText(
        GetStructureNodePosition(AStructure, A, true), GetStructureNodePosition(AStructure, B, true),
        GetStructureNodePosition(AStructure, C, true), TPlotRecLayer::layerStructures, AElemSide, text, true);
  });
}

void TVisualizationBase::DrawStructureNodes() {
  if (!FDataModel || !FPlotData) return;
  for (TStructureType type :
       {fsBeam, fsEmbeddedPile, fsVolumePile, fsNodeToNodeAnchor, fsAnchorGroutBody, fsPointSupport, fsPlate, fsGeoGrid,
        fsInterface, fsAddedMass, fsPlate2D, fsGeoGrid2D, fsEmbeddedPileRow, fsCable2D, fsCable3D, fsSurfaceDrain,
        fsDiscontinuity2D, fsDiscontinuity3D})
    DrawStructureTypeNodes(type);
}

void TVisualizationBase::DrawStructureTypeNodes(TStructureType AStructureType) {
  const TColor color = FProject->GetColorManager().GetColor(clNodes);
  const bool numbers = FDisplayManager->FlagManager().IsGeometryFlagSet(sdf::kNodeNumbers);
  for (TStructure* structure : FDataModel->GetStructureTypeList(AStructureType)) {
    if (!CanShowStructure(structure)) continue;
    const TQvxPointRec normal = structure->LocalCoords().Axis3;
    // Each node is tested on its own, so a visible structure can show just part of its nodes. The
    // normal is that of the structure, the same for all its nodes. A node shared by several
    // structures is added once for each of them.
    EnumerateNodes(*structure, true, [&](const TNode& ANode) {
      if (IsNodeVisible(ANode))
        FPlotData->AddNode(GetStructureNodePosition(structure, ANode, true), ANode, kStructureNodeSize, color, true,
                           numbers, normal);
    });
  }
}

void TVisualizationBase::DrawConnections() {
  if (!FDataModel || !FPlotData) return;
  const TPlotDataBuilderConnectionsFactory factory(*this);
  // One factory serves the whole loop and gives a builder for each hinge point. The result is used
  // at once, so GetBuilder has to return a builder for every structure in this list.
  for (TStructure* structure : FDataModel->GetStructureTypeList(fsHingePoint))
    factory.GetBuilder(*structure)->AddPlotData();
}

}  // namespace qvx
