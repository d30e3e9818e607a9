// Loads, supports and prescribed displacements as arrows at the structure
// nodes where they act, their lengths by the magnitude extents of the data
// model and the display manager's scale factors.
#include "visualization/core/VisualizationBase.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/Poly.h"
#include "model/datamodel/EntityModel.h"
#include "model/datamodel/EntityStates.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/ResultData.h"
#include "model/datamodel/Structure.h"
#include "model/datamodel/StructureForces.h"
#include "runtime/Lists.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/ScaleFactorManager.h"
#include "visualization/core/VisualizationProject.h"

namespace qvx {
namespace {

using enum TStructureType;
using enum TContourType;

// The largest load of a kind is drawn this part of the mesh diagonal (times its magnitude and scale factor).
constexpr double kLoadLengthFactor = 0.05;
constexpr double kArrowWidth = 2.0;
// Serves twice in ScaledLength: as a factor relative to the extents, and as the absolute floor
// when the extents are close to zero.
constexpr double kExtentsTolerance = 1e-15;
// Moments whose size does not exceed this get no arc at all.
constexpr double kMomentTolerance = 1e-15;
constexpr double kSpringForceTolerance = 1e-10;
constexpr double kWaterPressureTolerance = 1e-10;
constexpr double kMomentArcRadius = 0.05;
constexpr double kMomentArcWidth = 1.3;
// Moment arcs: positive values in the last part of the turn, negative ones in the first.
constexpr double kPositiveArcStart = 0.625;
// At full size the positive arc runs from 0.625 to 1 turn (225 to 360 degrees) and the negative
// one from 0 to 0.375 turn (0 to 135 degrees), so both cover 135 degrees. DrawMomentArc shrinks
// both limits for smaller moments.
constexpr double kPositiveArcStop = 1.0;
constexpr double kNegativeArcStart = 0.0;
constexpr double kNegativeArcStop = 0.375;
constexpr TColor kMomentColorX = 0x0000FF;
constexpr TColor kMomentColorY = 0x008000;
constexpr TColor kMomentColorZ = 0xFF0000;

// A zero vector has no direction and comes back as zero, which avoids a division by zero. A NaN
// length also fails the comparison and gives zero.
TQvxPointRec UnitOf(const TQvxPointRec& V) {
  const double l = V.Length();
  return l > 0 ? (1 / l) * V : TQvxPointRec{0, 0, 0};
}

// A structure whose force list is longer than its node list is bad data: the
// node of every force entry must exist.
void CheckForceNodes(const TStructure& S) {
  // The drawing loops count over Forces() and use the same index in Nodes(), so this test has to
  // come before them. Fewer forces than nodes is accepted; the surplus nodes get no arrow.
  if (S.Forces().Count() > S.Nodes().Count()) lists_detail::RaiseArgumentOutOfRange();
}

}  // namespace

// Turns a load value into a drawing length in two steps: its place between the extents as a ratio
// from 0 to 1, then that ratio times the maximum, the length factor, the mesh diagonal and the
// group's scale factor. With extents 0 to 200, value 50, diagonal 10 and scale factor 0.01 the
// ratio is 0.25 and the length 0.25 * 200 * 0.05 * 10 * 0.01 = 0.25.
double TVisualizationBase::ScaledLength(double AValue, TMagnitudeType AMagnitudeType, TScaleGroup AScaleGroup) const {
  const TMagnitudeExtents& extents = FDataModel->MagnitudeExtents();
  double lo = extents.GetMinimum(AMagnitudeType);
  const double hi = extents.GetMaximum(AMagnitudeType);
  // The tolerance follows the smaller extent but never drops below kExtentsTolerance.
  const double e = std::max(kExtentsTolerance, kExtentsTolerance * std::min(std::fabs(lo), std::fabs(hi)));
  // When all loads of a kind have one size the extents coincide. Measuring from zero then gives
  // the ratio 200 / 200 = 1 for extents 200 and 200, so these loads are drawn at full length
  // instead of vanishing in a 0/0.
  if (std::fabs(hi - lo) <= e) lo = 0;
  // Both extents zero: no load of this kind has a size, so nothing is drawn
  // (the ratio would be 0/0).
  if (hi - lo == 0) return 0;
  // The sign of the value is dropped here; callers express direction themselves. Values beyond the
  // extents are held at 0 or 1, but a NaN passes through clamp unchanged and is caught by the next
  // test.
  const double t = std::clamp((std::fabs(AValue) - lo) / (hi - lo), 0.0, 1.0);
  if (!std::isfinite(t)) return 0;
  // Without a scale group the caller wants the bare ratio, not a length. DrawMomentArc uses it as
  // a part of a turn.
  if (AScaleGroup == TScaleGroup::sgUndefined) return t;
  return t * hi * kLoadLengthFactor * FDataModel->MeshDiag() *
         FDisplayManager->ScaleFactors().GetScaleFactor(AScaleGroup);
}

// Keeps the direction of the vector and replaces its length by the scaled one. A zero vector stays
// zero because UnitOf returns zero for it.
TQvxPointRec TVisualizationBase::ScaledVector(const TQvxPointRec& AVector, TMagnitudeType AMagnitudeType,
                                              TScaleGroup AScaleGroup) const {
  return ScaledLength(AVector.Length(), AMagnitudeType, AScaleGroup) * UnitOf(AVector);
}

namespace {
// The node vector; a missing one counts as zero.
TQvxPointRec NodeVector(TDataModel& AModel, TContourType AType, TStructure* S, const TNode& N) {
  // Callers add a static and a dynamic vector. Returning zero for a hidden or non-finite one lets
  // the other part still be drawn, where a NaN would spoil the whole sum.
  bool hidden = false;
  const TQvxPointRec v = AModel.GetStructureNodeContourTypeVector(AType, S, N, false, &hidden);
  if (hidden || !std::isfinite(v.X) || !std::isfinite(v.Y) || !std::isfinite(v.Z)) return {0, 0, 0};
  return v;
}
}  // namespace

// --- point supports ---

void TVisualizationBase::DrawPointSupports() {
  for (TStructure* s : FDataModel->GetStructureTypeList(fsPointSupport))
    if (CanShowStructure(s)) DrawPointSupport(s, GetDummyStructure(s));
}

// The symbol is drawn in any case; the arrow for the spring force is an extra that needs a force
// entry. The support must have at least one node, since the first one is read without a count
// test.
void TVisualizationBase::DrawPointSupport(TStructure* AStructure, T3DElemSide* AElemSide) {
  const TColor color = GetStructureBaseColor(*AStructure, AStructure->GetEnabled());
  const TQvxPointRec P = GetStructureNodePosition(AStructure, AStructure->Nodes().Items(0), false);
  FPlotData->AddSymbol(P, TSymbol::symPointSupport, TPlotRecReference(AElemSide), 1.0, color, true, false,
                       TPlotRecLayer::layerStructures, nullptr, false);
  if (AStructure->Forces().Count() == 0) return;
  const TQvxPointRec spring =
      AStructure->Forces().Items(0)->GetResultVector(TStructureForcesResultTypeVector::rtvSpringForce);
  // Written as a negated comparison so that a NaN length also ends here, as does a force too small
  // to give a meaningful direction.
  if (!(spring.Length() > kSpringForceTolerance)) return;
  // This arrow shows direction only: its length is fixed at 0.05 of the mesh diagonal, 1 for a
  // diagonal of 20, whatever the size of the force. It starts at the support, while the load
  // arrows end at their node.
  FPlotData->AddArrow(P, P + kLoadLengthFactor * FDataModel->MeshDiag() * UnitOf(spring), color, kArrowWidth,
                      TPlotRecLayer::layerStructures);
}

// --- point loads ---

void TVisualizationBase::DrawPointLoads() {
  for (TStructure* s : FDataModel->GetStructureTypeList(fsPointLoad))
    if (CanShowStructure(s)) DrawPointLoad(s);
}

// Only the first node is used. The force arrow ends at it, so the tail is found by going back from
// the node against the force; up to three moment arcs are then centred on the same point.
void TVisualizationBase::DrawPointLoad(TStructure* AStructure) {
  // Together with CheckForceNodes this guarantees node 0: at least one force, and no more forces
  // than nodes.
  if (AStructure->Forces().Count() == 0) return;
  CheckForceNodes(*AStructure);
  const TNode node = AStructure->Nodes().Items(0);
  const TQvxPointRec P = GetStructureNodePosition(AStructure, node, FDisplayManager->IsConnectivityPlot());
  // Static and dynamic parts are summed before scaling, so the arrow shows the resultant and
  // opposite parts cancel.
  const TQvxPointRec F =
      NodeVector(*FDataModel, ctF, AStructure, node) + NodeVector(*FDataModel, ctFdyn, AStructure, node);
  FPlotData->AddArrow(P - ScaledVector(F, TMagnitudeType::mtPointLoad, TScaleGroup::sgLoadPoint), P,
                      FProject->GetColorManager().GetColor(clPointLoad), kArrowWidth, TPlotRecLayer::layerMain);
  const TQvxPointRec M =
      NodeVector(*FDataModel, ctM, AStructure, node) + NodeVector(*FDataModel, ctMdyn, AStructure, node);
  const auto& lc = AStructure->LocalCoords();
  // The axes are passed in cyclic order with the axis of rotation last, so the arc for M.X lies in
  // the plane of Axis2 and Axis3. Swapping the first two would reverse the sense of rotation
  // shown.
  DrawMomentArc(kMomentColorX, P, lc.Axis2, lc.Axis3, lc.Axis1, M.X, TMagnitudeType::mtBendingMomentX);
  DrawMomentArc(kMomentColorY, P, lc.Axis3, lc.Axis1, lc.Axis2, M.Y, TMagnitudeType::mtBendingMomentY);
  DrawMomentArc(kMomentColorZ, P, lc.Axis1, lc.Axis2, lc.Axis3, M.Z, TMagnitudeType::mtBendingMomentZ);
}

void TVisualizationBase::DrawMomentArc(TColor AColor, const TQvxPointRec& ACenter, const TQvxPointRec& AAxis1,
                                       const TQvxPointRec& AAxis2, const TQvxPointRec& AAxis3, double AValue,
                                       TMagnitudeType AMagnitudeType) {
  // The negated comparison also turns away a NaN, which would otherwise count as neither positive
  // nor negative in the choices below.
  if (!(std::fabs(AValue) > kMomentTolerance)) return;
  const double r = ScaledLength(AValue, AMagnitudeType, TScaleGroup::sgUndefined);
  // The ratio scales the angle, not the radius, which stays kMomentArcRadius. A moment of 50 with
  // extents 0 to 100 gives r = 0.5 and turn = pi, so a positive arc runs from 0.625 pi to pi, 67.5
  // degrees instead of the full 135.
  const double turn = 2 * std::numbers::pi * r;
  const double start = turn * (AValue > 0 ? kPositiveArcStart : kNegativeArcStart);
  const double stop = turn * (AValue > 0 ? kPositiveArcStop : kNegativeArcStop);
  TPlotRecTorusSegmentWithArrows* arc =
      FPlotData->AddTorusWithArrow(ACenter, AAxis1, AAxis2, AAxis3, kMomentArcRadius, kMomentArcWidth, start, stop);
  arc->SetUseSymbolSize(true);
  arc->SetColor(AColor);
  // The sign is visible through the end that carries the arrow head: the start for negative
  // moments, the stop for positive ones. Exactly one is shown, as zero has been excluded above.
  arc->SetIsStartArrowVisible(AValue < 0);
  arc->SetIsStopArrowVisible(AValue > 0);
}

// --- line and distributed loads ---

void TVisualizationBase::DrawLineLoads() {
  for (TStructure* s : FDataModel->GetStructureTypeList(fsLineLoad))
    if (CanShowStructure(s)) DrawLineLoad(s);
}

// Draws an arrow at each loaded node and joins the arrow tails into an open line that outlines the
// load. The nodes must be stored in order along the line, as neighbours in the list are connected.
void TVisualizationBase::DrawLineLoad(TStructure* AStructure) {
  CheckForceNodes(*AStructure);
  const TColor color = FProject->GetColorManager().GetColor(clLineLoad);
  const bool offset = FDisplayManager->IsConnectivityPlot();
  TQvxPointRec previous{};
  for (std::int32_t i = 0; i < AStructure->Forces().Count(); ++i) {
    const TNode node = AStructure->Nodes().Items(i);
    const TQvxPointRec P = GetStructureNodePosition(AStructure, node, offset);
    const TQvxPointRec L =
        NodeVector(*FDataModel, ctq, AStructure, node) + NodeVector(*FDataModel, ctqdyn, AStructure, node);
    // A node without load has its tail on the node itself, so the outline comes down to the
    // structure there.
    const TQvxPointRec T = P - ScaledVector(L, TMagnitudeType::mtLineLoad, TScaleGroup::sgLoadLine);
    FPlotData->AddArrow(T, P, color, kArrowWidth, TPlotRecLayer::layerMain);
    // The first node has no predecessor, so three nodes give three arrows and two connecting
    // lines.
    if (i > 0) FPlotData->AddLine(previous, T, color, TPenStyle::psSolid, 0.0, TPlotRecLayer::layerMain);
    previous = T;
  }
}

void TVisualizationBase::DrawDistributedLoads() {
  for (TStructure* s : FDataModel->GetStructureTypeList(fsDistLoad))
    if (IsStructureVisible(s)) DrawDistributedLoad(s, GetDummyStructure(s));
}

void TVisualizationBase::DrawDistributedLoad(TStructure* AStructure, T3DElemSide* AElemSide) {
  // DrawDistributedLoads filters by IsStructureVisible only. This further test comes before
  // CheckForceNodes, so a structure that is not shown cannot raise an error for its data.
  if (!CanShowStructure(AStructure)) return;
  CheckForceNodes(*AStructure);
  const TColor color = FProject->GetColorManager().GetColor(clAreaLoad);
  const bool offset = FDisplayManager->IsConnectivityPlot();
  TPoly polygon;
  for (std::int32_t i = 0; i < AStructure->Forces().Count(); ++i) {
    const TNode node = AStructure->Nodes().Items(i);
    const TQvxPointRec P = GetStructureNodePosition(AStructure, node, offset);
    const TQvxPointRec S =
        NodeVector(*FDataModel, ctsig, AStructure, node) + NodeVector(*FDataModel, ctsigdyn, AStructure, node);
    const TQvxPointRec T = P - ScaledVector(S, TMagnitudeType::mtAreaLoad, TScaleGroup::sgLoadArea);
    // The tails are collected in node order and become the outline of the load, which is drawn
    // after the loop together with the element side of the structure.
    polygon.Add(T);
    FPlotData->AddArrow(T, P, color, kArrowWidth, TPlotRecLayer::layerMain);
  }
  // Without force entries the loop adds nothing, and no empty outline is passed on.
  if (polygon.Count() > 0)
    FPlotData->AddPolyLine(polygon, color, TPenStyle::psSolid, TPlotRecLayer::layerMain, AElemSide);
}

// --- prescribed displacements and reaction forces ---

void TVisualizationBase::DrawPrescribedDisplacements() {
  // The visibility test sits in DrawPrescribedDisplacement, so the list is passed on unfiltered.
  for (TStructure* s : FDataModel->GetStructureTypeList(fsPrediscDispl)) DrawPrescribedDisplacement(s);
}

void TVisualizationBase::DrawPrescribedDisplacement(TStructure* AStructure) {
  if (!IsStructureVisible(AStructure)) return;
  CheckForceNodes(*AStructure);
  const TColor color = FProject->GetColorManager().GetColor(clPrescribedDisplacements);
  const bool offset = FDisplayManager->IsConnectivityPlot();
  TPoly polygon;
  for (std::int32_t i = 0; i < AStructure->Forces().Count(); ++i) {
    const TNode node = AStructure->Nodes().Items(i);
    const TQvxPointRec P = GetStructureNodePosition(AStructure, node, offset);
    const TQvxPointRec U = NodeVector(*FDataModel, ctPrescribedDisplacement, AStructure, node) +
                           NodeVector(*FDataModel, ctPrescribedDisplacementDynamic, AStructure, node);
    // Unlike a load, a displacement leaves the node: the arrow starts at P and its head lies in
    // the direction of movement. The outline below therefore joins heads, not tails.
    const TQvxPointRec H = P + ScaledVector(U, TMagnitudeType::mtPrescDispl, TScaleGroup::sgPrescDispl);
    polygon.Add(H);
    FPlotData->AddArrow(P, H, color, kArrowWidth, TPlotRecLayer::layerMain);
  }
  if (polygon.Count() > 0) FPlotData->AddPolyLine(polygon, color, TPenStyle::psSolid, TPlotRecLayer::layerMain);
}

void TVisualizationBase::DrawReactionForces() {
  // The project's switch comes first, then the tri-state of the entity. Only sFalse stops the
  // drawing; with any other state, or without a model, visibility manager or reactions entity, the
  // forces are drawn.
  if (!FProject->GetReactionForcesShown()) return;
  // The view's own state of the reaction-forces entity (the prescribed displacements' states do not matter).
  if (const TModel* model = FProject->GetModel(); model && FVisibilityManager)
    if (TEntity* reactions = model->ReactionForces();
        reactions && FVisibilityManager->Visibilities().GetTriState(reactions) == TTriState::sFalse)
      return;
  // Reaction forces are read at the prescribed displacements, hence the same structure list as in
  // DrawPrescribedDisplacements.
  for (TStructure* s : FDataModel->GetStructureTypeList(fsPrediscDispl)) DrawReactionForce(s);
}

void TVisualizationBase::DrawReactionForce(TStructure* AStructure) {
  if (AStructure->Forces().Count() == 0) return;
  CheckForceNodes(*AStructure);
  const TNode node = AStructure->Nodes().Items(0);
  const TQvxPointRec P = GetStructureNodePosition(AStructure, node, FDisplayManager->IsConnectivityPlot());
  // Stays zero when there are no results or the value is unusable; the arrow then starts and ends
  // at P.
  TQvxPointRec R{0, 0, 0};
  if (TResultData* results = FDataModel->ResultData()) {
    bool failed = false;
    R = results->GetStructureNodeContourTypeVector(ctReactionForce, AStructure, node, false, &failed);
    if (failed || !std::isfinite(R.X) || !std::isfinite(R.Y) || !std::isfinite(R.Z)) R = {0, 0, 0};
  }
  // The force is multiplied directly, without the magnitude extents that ScaledLength uses. With
  // diagonal 10 and scale factor 0.05, f is 0.05 * 10 * 0.05 = 0.025, and a reaction of 40 gives
  // an arrow of length 1.
  const double f = kLoadLengthFactor * FDataModel->MeshDiag() *
                   FDisplayManager->ScaleFactors().GetScaleFactor(TScaleGroup::sgReactionForce);
  FPlotData->AddArrow(P - f * R, P, FProject->GetColorManager().GetColor(clPointLoad), kArrowWidth,
                      TPlotRecLayer::layerMain);
}

// --- water loads ---

void TVisualizationBase::DrawWaterLoads() {
  for (TStructure* s : FDataModel->GetStructureTypeList(fsWDistLoad))
    if (CanShowStructure(s)) DrawWaterLoad(s, GetDummyStructure(s));
}

// Works in two passes. The first reads the pressure at each node, because the second needs the
// neighbour's value as well and nothing is drawn unless some node has negative pressure. The
// second draws arrows at the loaded nodes and builds the outline, adding the points where the
// pressure changes sign.
void TVisualizationBase::DrawWaterLoad(TStructure* AStructure, T3DElemSide* AElemSide) {
  if (!AStructure->GetEnabled()) return;
  const std::int32_t n = AStructure->Nodes().Count();
  if (n == 0) return;
  std::vector<double> pressure(static_cast<std::size_t>(n));
  bool anyNegative = false;
  for (std::int32_t i = 0; i < n; ++i) {
    bool hidden = false;
    const double p =
        FDataModel->GetStructureNodeContourTypeData(ctPWater, AStructure, AStructure->Nodes().Items(i), false, &hidden);
    // NaN marks a hidden node, so the second pass can skip it both as a node and as a neighbour.
    pressure[static_cast<std::size_t>(i)] = hidden ? std::nan("") : p;
    if (!hidden && p < -kWaterPressureTolerance) anyNegative = true;
  }
  if (!anyNegative) return;
  const double b = FDataModel->MeshDiag() * kLoadLengthFactor *
                   FDisplayManager->ScaleFactors().GetScaleFactor(TScaleGroup::sgWaterLoad);
  const TColor color = FProject->GetColorManager().GetColor(clWaterLoad);
  const bool offset = FDisplayManager->IsConnectivityPlot();
  TPoly polygon;
  for (std::int32_t i = 0; i < n; ++i) {
    const double p = pressure[static_cast<std::size_t>(i)];
    if (std::isnan(p)) continue;
    const TNode node = AStructure->Nodes().Items(i);
    const TQvxPointRec P = GetStructureNodePosition(AStructure, node, offset);
    // Nodes with zero pressure within the tolerance are taken in too, so the outline has a corner
    // where the load runs out exactly at a node.
    if (p < kWaterPressureTolerance) {
      bool hidden = false;
      const TQvxPointRec W =
          FDataModel->GetStructureNodeContourTypeVector(ctWaterLoad, AStructure, node, false, &hidden);
      // This also skips the edge to the next node, so no crossing point is added for it.
      if (hidden) continue;
      const TQvxPointRec T = P - b * W;
      polygon.Add(T);
      FPlotData->AddArrow(T, P, color, kArrowWidth, TPlotRecLayer::layerMain);
    }
    // The nodes are treated as a closed ring: with four nodes, the last one (i = 3) is paired with
    // node 0.
    const std::int32_t j = (i + 1) % n;
    const double q = pressure[static_cast<std::size_t>(j)];
    if (std::isnan(q)) continue;
    // Both ends must lie clearly on opposite sides of zero. A node within the tolerance has
    // already been added itself, and a crossing next to it would nearly duplicate that corner. It
    // also keeps the divisor below above zero.
    const bool crosses = (p < -kWaterPressureTolerance && q > kWaterPressureTolerance) ||
                         (p > kWaterPressureTolerance && q < -kWaterPressureTolerance);
    if (!crosses) continue;
    // Linear interpolation to zero pressure: p = -30 and q = 10 give s = 30 / 40 = 0.75, so the
    // point lies three quarters of the way from P to Q. It is on the structure itself, as the load
    // has no length there.
    const double s = std::fabs(p) / (std::fabs(p) + std::fabs(q));
    const TQvxPointRec Q = GetStructureNodePosition(AStructure, AStructure->Nodes().Items(j), offset);
    polygon.Add((1 - s) * P + s * Q);
  }
  // Fewer than three points enclose no area. Arrows already added stay in the plot.
  if (polygon.Count() > 2)
    FPlotData->AddPolyLine(polygon, color, TPenStyle::psSolid, TPlotRecLayer::layerMain, AElemSide);
}

}  // namespace qvx
