// The orientation aids and model overlays every scene builder draws the same
// way: global and local axes, the dotted model box, the scan line, the phreatic
// surface, the geometry frames, the cluster borders and the fixities.
#include "visualization/core/VisualizationBase.h"

#include <cmath>

#include "core/Box.h"
#include "core/Poly.h"
#include "core/QvxIntegerList.h"
#include "core/Translate.h"
#include "model/CalcInfo.h"
#include "model/ClusterBorder3D.h"
#include "model/datamodel/DataPoint.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/PhreaticSurface.h"
#include "model/datamodel/Structure.h"
#include "runtime/CheckedMath.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/FlagManager.h"
#include "visualization/core/LegendData.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/PlotRecScanline.h"
#include "visualization/core/PlotRecTris.h"
#include "visualization/core/ScaleFactorManager.h"
#include "visualization/core/VisualizationProject.h"

namespace qvx {

namespace visualization_base_overlays {

// Geometry flags read here.
constexpr int kElementContoursFlag = geometry_flags::kElementContours;
constexpr int kPhreaticLevelFlag = geometry_flags::kPhreaticLevel;
constexpr int kClusterContoursFlag = geometry_flags::kClusterContours;
constexpr int kFramesFlag = geometry_flags::kFrames;

// The 2D axes: arrow length as a part of the mesh diagonal, labels beyond the tips.
constexpr double kModelAxesLength = 0.1;
// A multiple of the arrow length measured from the origin, so values above 1 put the label beyond
// the tip.
constexpr double kModelAxesLabelDistance = 1.2;
constexpr double kAxesLineWidth = 2.0;
constexpr std::int32_t kModelAxesFontSize = 8;
// Local axes: arrow length as a part of the mesh diagonal (times the scale
// factor), lift off the surface and label distance as parts of the arrow.
constexpr double kTripletLength = 0.02;
// Multiplied by the arrow length, not by the mesh diagonal, so the lift grows and shrinks with the
// triplet.
constexpr double kTripletLift = 0.1;
constexpr double kTripletLabelDistance = 1.1;
constexpr std::int32_t kTripletFontSize = 10;
constexpr const char* kAxesFont = "Tahoma";
constexpr double kModelContourLineWidth = 1.0;
// The scan line offers at most about this many contour levels.
constexpr std::int32_t kScanLineLevels = 27;
// Frames are green pipes; frames and cluster borders share one width.
constexpr TColor kFrameColor = 0x00FF00;
constexpr double kOverlayPipeWidth = 1.25;
constexpr double kFixitySymbolSize = 1.2;

}  // namespace visualization_base_overlays

namespace vbo = visualization_base_overlays;

TQvxPointRec TVisualizationBase::ExplodedPoint(const TQvxPointRec& APoint) const {
  const double f = FDisplayManager ? FDisplayManager->ExplodeFactor() : 1.0;
  // A factor of 1 or less, or a NaN, leaves the point where it is; the model is never pulled
  // together.
  if (!(f > 1)) return APoint;
  return APoint + (f - 1) * (APoint - FModelCenter);
}

void TVisualizationBase::DrawModelAxes() {
  if (!FPlotData || !FProject || !FDisplayManager->FlagManager().IsViewFlagSet(TViewFlag::vfAxes)) return;
  if (FProject->GetIs3D()) FPlotData->Add3DModelAxes();
  else Draw2DModelAxes();
}

// Places the axes outside the lower corner of the geometry. For a mesh diagonal of 50 the arrows
// are 5 long, their origin lies 2.5 to the left of and below the corner, and the labels sit 6 from
// the origin.
void TVisualizationBase::Draw2DModelAxes() {
  if (!FPlotData || !FDataModel) return;
  const TColorManager& colors = FProject->GetColorManager();
  const double a = vbo::kModelAxesLength * FDataModel->MeshDiag();
  const TBox& bounds = FDataModel->GeometryBounds();
  // Going back by half an arrow in X and Y keeps the origin clear of the model, while the tips
  // reach half an arrow past the corner.
  const TQvxPointRec O{bounds.MinX() - a / 2, bounds.MinY() - a / 2, bounds.MinZ()};
  FPlotData->AddArrow(O, O + TQvxPointRec{a, 0, 0}, colors.GetColor(clAxes1), vbo::kAxesLineWidth,
                      TPlotRecLayer::layerGeo);
  FPlotData->AddArrow(O, O + TQvxPointRec{0, a, 0}, colors.GetColor(clAxes2), vbo::kAxesLineWidth,
                      TPlotRecLayer::layerGeo);
  const double label = vbo::kModelAxesLabelDistance * a;
  const std::pair<TQvxPointRec, const char*> texts[] = {{O + TQvxPointRec{label, 0, 0}, "X"},
                                                        {O + TQvxPointRec{0, label, 0}, "Y"}};
  for (const auto& [position, text] : texts)
    FPlotData->AddText(position, TranslateText(text), TAlignment::taCenter, TVerticalAlignment::taVerticalCenter, 0,
                       vbo::kAxesFont, vbo::kModelAxesFontSize, {TFontStyle::fsBold}, colors.GetColor(clPenColor),
                       colors.GetColor(clContourAxisBg), true, TPlotRecLayer::layerGeo);
}

// Draws the local axes at a point of the surface, two for a 2D project and three for a 3D one. The
// arrow length is taken along each axis as given, so axes and normal are expected to have unit
// length.
void TVisualizationBase::DrawAxesTriplet(const TQvxPointRec& APosition, const TQvxPointRec& ANormal,
                                         std::span<const TQvxPointRec> AAxes) {
  if (!FPlotData || !FDataModel) return;
  const TColorManager& colors = FProject->GetColorManager();
  const double x = FDataModel->MeshDiag() * vbo::kTripletLength *
                   FDisplayManager->ScaleFactors().GetScaleFactor(TScaleGroup::sgLocalAxes);
  // The lift along the normal keeps the arrows from lying in the surface. With diagonal 100 and
  // scale factor 1 the arrows are 2 long, the origin is raised by 0.2 and the labels stand at 2.2.
  const TQvxPointRec O = APosition + (vbo::kTripletLift * x) * ANormal;
  static constexpr int kColors[] = {clAxes1, clAxes2, clAxes3};
  static constexpr const char* kLabels[] = {"1", "2", "3"};
  // The size is tested against this count before the loop, so too short a span raises before a
  // single arrow has been added. Surplus axes are ignored.
  const std::size_t count = FProject->GetIs3D() ? 3 : 2;
  // Too few axes for the model's dimension is the caller's error.
  if (AAxes.size() < count) RaiseRangeError();
  for (std::size_t i = 0; i < count; ++i) {
    const TQvxPointRec& axis = AAxes[i];
    FPlotData->AddArrow(O, O + x * axis, colors.GetColor(kColors[i]), vbo::kAxesLineWidth,
                        TPlotRecLayer::layerStructures);
    FPlotData->AddText(O + (vbo::kTripletLabelDistance * x) * axis, kLabels[i], TAlignment::taCenter,
                       TVerticalAlignment::taVerticalCenter, 0, vbo::kAxesFont, vbo::kTripletFontSize,
                       {TFontStyle::fsBold}, colors.GetColor(clPenColor), colors.GetColor(clContourAxisBg), true,
                       TPlotRecLayer::layerStructures);
  }
}

// Builds the box from two dotted outlines, at the lowest and the highest Z, and four vertical
// edges between them.
void TVisualizationBase::DrawModelContour() {
  if (!FPlotData || !FDataModel || !FDisplayManager->FlagManager().IsViewFlagSet(TViewFlag::vfModelContour)) return;
  const TBox& bounds = FDataModel->GeometryBounds();
  const double xLow = bounds.MinX(), yLow = bounds.MinY(), zLow = bounds.MinZ();
  const double xHigh = bounds.MaxX(), yHigh = bounds.MaxY(), zHigh = bounds.MaxZ();
  // A flat model (or an empty or unusable box) has no contour.
  if (xLow == xHigh || yLow == yHigh || zLow == zHigh) return;
  // One infinite or NaN bound makes the whole sum non-finite, so a single test covers all six. NaN
  // bounds get this far because they compare unequal to everything in the test above.
  if (!std::isfinite(xLow + yLow + zLow + xHigh + yHigh + zHigh) || xLow > xHigh || yLow > yHigh || zLow > zHigh)
    return;
  const TColor color = FProject->GetColorManager().GetColor(clContourAxis);
  // The corners go round the rectangle, so neighbours in the list share an edge. Another order
  // would make the outlines cross themselves.
  const double corners[4][2] = {{xLow, yLow}, {xLow, yHigh}, {xHigh, yHigh}, {xHigh, yLow}};
  for (const double z : {zLow, zHigh}) {
    TPoly face;
    for (const auto& c : corners) face.Add(TQvxPointRec{c[0], c[1], z});
    FPlotData->AddPolyLine(face, color, TPenStyle::psDot, TPlotRecLayer::layerGeo);
  }
  for (const auto& c : corners)
    FPlotData->AddLine(TQvxPointRec{c[0], c[1], zLow}, TQvxPointRec{c[0], c[1], zHigh}, color, TPenStyle::psDot,
                       vbo::kModelContourLineWidth, TPlotRecLayer::layerGeo);
}

// Rebuilds the scan line for the type set in the display manager, then passes type and label on.
// These two are set after the switch, so they apply whichever way the line was made.
void TVisualizationBase::FillScanline(TDataPoint& SPMin, TDataPoint& SPMax, const TQvxPointRec& Normal) {
  if (!FScanLine) return;
  switch (FDisplayManager->ScanLineType()) {
    // With the scan line off it is still built from the extreme points; the type set at the end
    // tells the scan line that it is off.
    case TScanLineType::sltOFF:
    case TScanLineType::sltMinMax: FScanLine->CreateMinMaxScanLine(SPMin, SPMax, Normal); break;
    case TScanLineType::sltUser: {
      TDataPointList& user = FDisplayManager->UserScanline();
      // A user line needs exactly two points. With any other number the line is cleared, so no
      // earlier one is left standing.
      if (user.Count() == 2) FScanLine->CreateUserDefScanLine(*user[0], *user[1], Normal);
      else FScanLine->Clear();
      break;
    }
    case TScanLineType::sltPosition:
      // Without a data model there is no size to go by, and the diagonal counts as zero.
      FScanLine->CreateDistanceScanLine(FDataModel ? FDataModel->MeshDiag() : 0.0);
      break;
  }
  FScanLine->SetScanLineType(FDisplayManager->ScanLineType());
  FScanLine->SetScanlineLabel(FDisplayManager->ScanlineLabel());
}

// Offers one piece of a contour line to the scan line, thinning out the levels when there are
// many.
void TVisualizationBase::CheckScanLine(const TQvxPointRec& A, const TQvxPointRec& B, const TQvxPointRec& Normal,
                                       std::int32_t Iso) {
  if (!FScanLine) return;
  const TLegendData& legend = FDisplayManager->LegendData();
  // Integer division: 20 intervals give k = 1 and each level is kept, while 60 give k = 60 / 27 +
  // 1 = 3 and only levels 0, 3, 6 and so on up to 57 are, 20 in all. The added 1 also keeps the
  // remainder below from dividing by zero.
  const std::int32_t k = legend.NumberIntervals() / vbo::kScanLineLevels + 1;
  if (Iso % k != 0) return;
  const TContourInterval& interval = CheckedAt(legend.ContourIntervalArray(), Iso);
  // Kept levels are renumbered without gaps, so with k = 3 level 6 is passed as number 2. The
  // value passed with it is still the lower bound of the original interval.
  FScanLine->CheckScanLine(A, B, Normal, Iso / k, interval.Low);
}

// Fills the separate triangle and line records of the phreatic surface, not FPlotData, so both
// must exist beforehand. The surface needs its geometry flag and a data model that calls for an
// iso level.
void TVisualizationBase::DrawPhreaticSurface() {
  if (!FDataModel || !FPhreaticTris || !FPhreaticLines) return;
  if (!FDisplayManager->FlagManager().IsGeometryFlagSet(vbo::kPhreaticLevelFlag) || !FDataModel->ShouldHaveIsoLevel())
    return;
  const TPhreaticSurface* surface = FDataModel->PhreaticSurface();
  if (!surface) return;
  const TColorManager& colors = FProject->GetColorManager();
  const TColor lineColor = colors.GetColor(clPhreaticLevelContour);
  TColor surfaceColor = colors.GetColor(clPhreaticLevelSurface);
  // Shading changes the colour in place, which is why this one is not const. The edge colour is
  // left unshaded.
  ShadeColor(surfaceColor, FDisplayManager->ColorScheme());
  const bool edges = FDisplayManager->FlagManager().IsGeometryFlagSet(vbo::kElementContoursFlag);
  const auto& points = surface->Coordinates();
  for (std::int32_t t = 0; t < surface->TriangleCount(); ++t) {
    const TPhreaticSurface::TTriangle triangle = surface->GetConnectivities(t);
    // The corner indices come from the surface's connectivities, so they are checked against the
    // coordinate list before use. All three corners are exploded alike, which keeps neighbouring
    // triangles joined.
    const TQvxPointRec P1 = ExplodedPoint(CheckedAt(points, triangle.P1));
    const TQvxPointRec P2 = ExplodedPoint(CheckedAt(points, triangle.P2));
    const TQvxPointRec P3 = ExplodedPoint(CheckedAt(points, triangle.P3));
    FPhreaticTris->AddTri(P1, P2, P3, surfaceColor, PhreaticElementSide());
    // Edges are added triangle by triangle, so an edge shared by two triangles goes in twice.
    if (!edges) continue;
    FPhreaticLines->AddLine(P1, P2, lineColor, PhreaticElementSide());
    FPhreaticLines->AddLine(P2, P3, lineColor, PhreaticElementSide());
    FPhreaticLines->AddLine(P3, P1, lineColor, PhreaticElementSide());
  }
}

void TVisualizationBase::DrawFramesAsPipes() {
  if (!FPlotData || !FDataModel || FDataModel->Frames().empty()) return;
  if (!FDisplayManager->FlagManager().IsGeometryFlagSet(vbo::kFramesFlag)) return;
  for (const std::unique_ptr<TObject>& frame : FDataModel->Frames()) {
    // The frame list holds general objects; entries that are not polygons are passed over.
    auto* poly = dynamic_cast<TPoly*>(frame.get());
    if (!poly) continue;
    // Joins consecutive points only: four points give three pipes, and the last is not connected
    // back to the first. A polygon with fewer than two points gives none.
    for (int i = 0; i + 1 < poly->Count(); ++i)
      FPlotData->AddPipe(ExplodedPoint(poly->GetItems(i)->AsQvxPointRec()),
                         ExplodedPoint(poly->GetItems(i + 1)->AsQvxPointRec()), vbo::kFrameColor,
                         vbo::kOverlayPipeWidth, TPlotRecLayer::layerGeo);
  }
}

// Draws the border pieces as pipes between mesh nodes: soft pieces with the two normals they
// carry, hard pieces as plain pipes. For an MPM model the contour flag is not consulted and the
// borders are drawn regardless.
void TVisualizationBase::DrawClusterBorderPipes() {
  if (!FPlotData || !FDataModel) return;
  if (!FDataModel->IsMPM() && !FDisplayManager->FlagManager().IsGeometryFlagSet(vbo::kClusterContoursFlag)) return;
  const TCalcInfo* calcInfo = FDataModel->CalcInfo();
  // With an updated mesh the nodes have moved, and the pipes must follow the updated coordinates
  // to stay on the cluster edges.
  const bool updated = calcInfo && calcInfo->UpdatedMesh();
  const TNodeList& nodes = FDataModel->Nodes();
  // A piece whose node is not in the mesh is left out.
  const auto position = [&](std::int32_t AID, TQvxPointRec& APosition) {
    const TNode node = nodes.Get(AID);
    if (!node) return false;
    APosition = ExplodedPoint(updated ? node.GetUpdatedCoord() : node.Coord());
    return true;
  };
  const TColor color = FProject->GetColorManager().GetColor(clClusterContour);
  const TClusterBorder3D& border = FDataModel->ClusterBorder3D();
  // Shared by both loops and overwritten for each piece. They are used only when both lookups
  // succeed; otherwise they may still hold a point of an earlier piece.
  TQvxPointRec P1, P2;
  for (const TSoftLinePiece& piece : border.SoftLines())
    if (position(piece.P1, P1) && position(piece.P2, P2))
      FPlotData->AddSoftClusterPipe(P1, P2, piece.Normal1, piece.Normal2, color, vbo::kOverlayPipeWidth,
                                    TPlotRecLayer::layerGeo, nullptr);
  for (const THardLinePiece& piece : border.HardLines())
    if (position(piece.P1, P1) && position(piece.P2, P2))
      FPlotData->AddPipe(P1, P2, color, vbo::kOverlayPipeWidth, TPlotRecLayer::layerGeo);
}

// Puts one symbol at each listed node that exists in the mesh. With NDM enabled, a structure of
// the given type is also looked up and handed to the deformation helper, which determines the
// position.
void TVisualizationBase::DrawFixities(const TQvxIntegerList& ANodeIDs, TStructureType AStructureType,
                                      TSymbol ASymbolType) {
  if (!FPlotData || !FDataModel) return;
  const bool ndm = FDataModel->IsNDMEnabled();
  // The pointer doubles as the switch for the lookup below: without NDM it is null and nodes are
  // placed without a structure.
  TStructureList* structures = ndm ? &FDataModel->GetStructureTypeList(AStructureType) : nullptr;
  // NDM is on but has no structures of this type, so nothing is drawn even if node IDs were given.
  if (structures && structures->Count() == 0) return;
  const TColor color = FProject->GetColorManager().GetColor(clFixations);
  const bool connectivity = FDisplayManager->IsConnectivityPlot();
  for (std::int32_t i = 0; i < ANodeIDs.Count(); ++i) {
    const TNode node = FDataModel->Nodes().Get(ANodeIDs.Get(i));
    if (!node) continue;
    TStructure* structure = nullptr;
    if (structures) {
      // For fsNodeFixity the number is the length of the list, so each node in the loop finds the
      // same structure. For other types the node's own ID is the number.
      const std::int32_t number = AStructureType == TStructureType::fsNodeFixity ? structures->Count() : node.ID();
      structure = structures->FindElement(AStructureType, number);
    }
    const TQvxPointRec position = FDeformationHelper->GetNodePosition(node, connectivity, structure, nullptr);
    FPlotData->AddSymbol(position, ASymbolType, TPlotRecReference{}, vbo::kFixitySymbolSize, color, true, false,
                         TPlotRecLayer::layerAboveStructures, nullptr, false);
  }
}

}  // namespace qvx
