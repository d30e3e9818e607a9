/*
 * Turns the node pairs of a connection into symbols, arrows, arcs and pipes in the visualization's
 * plot data. The factory matches the connection's class to a builder, whose AddPlotData leaves
 * early when the connection is hidden, finds drawn node positions through the shared deformation
 * helper and derives three axes from them. The 3D builders hand each chosen pair and its axes to
 * DrawNodePair, which asks virtual hooks for the symbol offset and for whether fixed directions
 * are left out. The 2D builder adds its two node symbols itself and shows no freedoms.
 */
#include "visualization/core/StructureConnectionBuilders.h"

#include <algorithm>
#include <cmath>

#include "core/Math3D.h"
#include "runtime/Format.h"
#include "model/datamodel/EntityRegistry.h"
#include "model/datamodel/EntityStates.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/StructureConnection.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/DeformationHelper.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/FlagManager.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/PlotRecSymbols.h"
#include "visualization/core/VisualizationBase.h"
#include "visualization/core/VisualizationProject.h"

namespace qvx {
namespace {

namespace cs = connection_symbols;

// Only this value counts as free; DrawNodePair treats every other freedom value as fixed.
constexpr TConnectionFreedom kFree = 1;
// Vectors not longer than this are left as they are when scaled.
constexpr double kZeroLength = 1e-10;
// A plate's fifth local node (index 4) second in an edge list means the list started past the corner.
constexpr std::int32_t kWrapLocalNodeIndex = 4;

// Keeps the direction and sets the length: (3, 4, 0) scaled to 10 has l = 5 and gives (6, 8, 0). A
// vector of nearly zero length comes back unchanged, which avoids dividing by zero, so callers
// can't rely on the result having the length they asked for.
TQvxPointRec ScaledTo(const TQvxPointRec& V, double ALength) {
  const double l = V.Length();
  return l > kZeroLength ? (ALength / l) * V : V;
}

// The neighbour of ANode on APart when it is an end node: the second node for
// the first, the second-to-last for the last; none otherwise.
TNode EndNeighbour(const TStructure& APart, const TNode& ANode) {
  // Both index lookups below need at least two nodes. In a part with exactly two, each end is the
  // other's neighbour, since Count() - 2 is then 0.
  const auto& nodes = APart.Nodes();
  if (nodes.Count() < 2) return {};
  if (ANode == APart.FirstNode()) return nodes.Items(1);
  if (ANode == APart.LastNode()) return nodes.Items(nodes.Count() - 2);
  return {};
}

}  // namespace

// --- TPlotDataBuilder ---

TDataModel& TPlotDataBuilder::GetDataModel() const { return FVisualization.GetDataModel(); }
// The plot data is dereferenced unchecked, so it must exist before a builder adds anything.
TPlotData& TPlotDataBuilder::GetPlotData() const { return *FVisualization.PlotData(); }
TStateManager* TPlotDataBuilder::GetVisibilityManager() const { return FVisualization.VisibilityManager(); }

// --- TConnectionBuilder ---

TConnectionBuilder::TConnectionBuilder(TVisualizationBase& AVisualization)
    : TPlotDataBuilder(AVisualization), FDeformationHelper(std::make_unique<TDeformationHelper>(AVisualization)) {}

// Defined here rather than in the header because the unique_ptr needs the complete
// TDeformationHelper to delete it, and the header only forward-declares that class.
TConnectionBuilder::~TConnectionBuilder() = default;

TQvxPointRec TConnectionBuilder::NodePosition(TStructure* APart, const TNode& ANode) const {
  return FDeformationHelper->GetStructureNodePosition(APart, ANode, true);
}

bool TConnectionBuilder::IsVisible(const TStructure& AConnection) const {
  return FVisualization.IsStructureVisible(&AConnection);
}

TColor TConnectionBuilder::Color(int AIndex) const {
  return FVisualization.Project()->GetColorManager().GetColor(AIndex);
}

bool TConnectionBuilder::IsGeometryFlagSet(int AFlag) const {
  return FVisualization.DisplayManager()->FlagManager().IsGeometryFlagSet(AFlag);
}

void TConnectionBuilder::AddNodeSymbol(const TNode& ANode, const TQvxPointRec& APosition, TColor AColor,
                                       const TQvxPointRec& ANormal, double ASize) {
  GetPlotData().AddNode(APosition, ANode, ASize, AColor, true, IsGeometryFlagSet(structure_drawing_flags::kNodeNumbers),
                        ANormal);
}

// Entry k of the pair's translation and rotation freedoms belongs to the k-th axis passed in, so
// callers must keep the axes in the order of the freedoms.
void TConnectionBuilder::DrawNodePair(const TConnectionNodePair& ANodePair, const TQvxPointRec& AAxis1,
                                      const TQvxPointRec& AAxis2, const TQvxPointRec& AAxis3) {
  const double x = GetFreedomSymbolOffset(ANodePair, AAxis1, AAxis2);
  const bool hideT = HideFixedTranslations();
  const bool hideR = HideFixedRotations();
  const TQvxPointRec R = NodePosition(ANodePair.ReferencePart, ANodePair.ReferenceNode);
  const TQvxPointRec C = NodePosition(ANodePair.CustomPart, ANodePair.CustomNode);
  AddNodeSymbol(ANodePair.ReferenceNode, R, Color(clConnectionLeading), {1, 0, 0}, cs::kReferenceNodeSize3D);
  AddNodeSymbol(ANodePair.CustomNode, C, Color(clConnectionSlave), {0, 0, -1}, cs::kCustomNodeSize3D);
  // The node symbols are already added at this point; the hinge flag only governs the arrows and
  // arcs.
  if (!IsGeometryFlagSet(structure_drawing_flags::kHinge)) return;
  // The offset is a multiple of the first axis vector, not a distance, so it grows with the length
  // the caller gave that axis. The default offset of 0 puts the symbols on the reference node.
  const TQvxPointRec S = R + x * AAxis1;
  const TQvxPointRec axes[3] = {AAxis1, AAxis2, AAxis3};
  const int axisColors[3] = {clAxes1, clAxes2, clAxes3};
  for (int k = 0; k < 3; ++k) {
    const bool free = ANodePair.TranslationFreedom[k] == kFree;
    if (free) DrawTranslationArrow(S, axes[k], Color(axisColors[k]));
    else if (!hideT) DrawTranslationArrow(S, axes[k], Color(clInactiveStructure));
  }
  for (int k = 0; k < 3; ++k) {
    const bool free = ANodePair.RotationFreedom[k] == kFree;
    if (!free && hideR) continue;
    // The arc lies in the plane of the two other axes, taken in cyclic order so that the turning
    // sense is alike for all three: k = 0 uses the second and third axes, k = 1 the third and
    // first, k = 2 the first and second.
    DrawRotationArc(S, axes[(k + 1) % 3], axes[(k + 2) % 3], axes[k],
                    Color(free ? axisColors[k] : clInactiveStructure));
  }
}

void TConnectionBuilder::DrawTranslationArrow(const TQvxPointRec& AStart, const TQvxPointRec& ADirection,
                                              TColor AColor) {
  const double l = ADirection.Length();
  // The arrow's length doesn't depend on that of ADirection: (0, 0, 2) is multiplied by 0.25 / 2
  // and puts the tip 0.25 along the third coordinate. A zero direction gives an arrow whose tip is
  // its start instead of a division by zero.
  const TQvxPointRec tip = l > 0 ? AStart + (cs::kFreedomSymbolLength / l) * ADirection : AStart;
  TPlotRecArrow* arrow =
      GetPlotData().AddArrow(AStart, tip, AColor, cs::kFreedomLineWidth, TPlotRecLayer::layerAboveStructures);
  arrow->SetUseSymbolSize(true);
  arrow->SetIndependentRadius(true);
}

void TConnectionBuilder::DrawRotationArc(const TQvxPointRec& AStart, const TQvxPointRec& AArcAxis1,
                                         const TQvxPointRec& AArcAxis2, const TQvxPointRec& AArcAxis3, TColor AColor) {
  // The arc runs from π/8 to 3π/8, that is 22.5° to 67.5°, so it covers 45° and stops short of
  // both axes by the same angle.
  TPlotRecTorusSegmentWithArrows* arc =
      GetPlotData().AddTorusWithArrow(AStart, AArcAxis1, AArcAxis2, AArcAxis3, cs::kFreedomSymbolLength,
                                      cs::kFreedomLineWidth, cs::kArcStart, cs::kArcStop);
  arc->SetUseSymbolSize(true);
  arc->SetColor(AColor);
}

// --- 2D plate-plate ---

void TConnectionPlatePlateBuilder2D::AddNodeSymbol(const TNode& ANode, const TQvxPointRec& APosition, TColor AColor,
                                                   const TQvxPointRec& ANormal, double ASize) {
  GetPlotData().AddSymbol(APosition, TSymbol::symNode, TPlotRecReference(ANode), ASize, AColor, true, false,
                          TPlotRecLayer::layerAboveStructures, &ANormal, false);
}

void TConnectionPlatePlateBuilder2D::AddPlotData() {
  // The pair count is checked before ConnectionNodePair() is asked for its pair; a pair lacking a
  // node or a part is skipped as a whole, without drawing the half that is known.
  if (!IsVisible(FStructure) || FStructure.ConnectionNodePairs().Count() == 0) return;
  const TConnectionNodePair& pair = FStructure.ConnectionNodePair();
  if (!pair.ReferenceNode || !pair.CustomNode || !pair.ReferencePart || !pair.CustomPart) return;
  const TNode neighbour = EndNeighbour(*pair.CustomPart, pair.CustomNode);
  if (!neighbour) return;
  const TQvxPointRec R = NodePosition(pair.ReferencePart, pair.ReferenceNode);
  TQvxPointRec C = NodePosition(pair.CustomPart, pair.CustomNode);
  const TQvxPointRec N = NodePosition(pair.CustomPart, neighbour);
  const TQvxPointRec u = ScaledTo(N - C, 1.0);
  // The custom node is shifted along its own plate, on the line to the neighbouring node, so that
  // its symbol can be told from the reference node's where both nodes share a position. This is
  // why a custom node that is not at an end of its part, and so has no neighbour, draws nothing.
  C = C + TDisplayManager::GetConnectivityOffsetCoefficient(FStructure.StructureType()) *
              FVisualization.DisplayManager()->ScaleConnectivityVector(u);
  AddNodeSymbol(pair.ReferenceNode, R, Color(clConnectionLeading), {0, 1, 0}, cs::kNodeSize2D);
  AddNodeSymbol(pair.CustomNode, C, Color(clConnectionSlave), {0, 1, 0}, cs::kNodeSize2D);
}

// --- 3D beam-plate ---

void TConnectionBeamPlateBuilder::AddPlotData() {
  if (!IsVisible(FStructure) || FStructure.ConnectionNodePairs().Count() == 0) return;
  const TConnectionNodePair& pair = FStructure.ConnectionNodePair();
  if (!pair.ReferenceNode || !pair.CustomNode || !pair.ReferencePart || !pair.CustomPart) return;
  const TNode neighbour = EndNeighbour(*pair.CustomPart, pair.CustomNode);
  if (!neighbour) return;
  const TQvxPointRec R = NodePosition(pair.ReferencePart, pair.ReferenceNode);
  const TQvxPointRec N = NodePosition(pair.CustomPart, neighbour);
  // The direction starts at the reference node, where the freedom symbols are drawn, and ends at
  // the custom part's next node. Both are drawn positions, so the symbols turn with the displayed
  // shape.
  const TQvxPointRec d = N - R;
  const auto& lc = FStructure.LocalCoords();
  const double length = cs::kAxisLength * GetDataModel().MeshDiag();
  // All three local axes go through the same transformation, defined by the first local axis and
  // d, and are then brought to one common length.
  const TQvxPointRec a1 = ScaledTo(TMath3D::TransformVec(lc.Axis1, lc.Axis1, d), length);
  const TQvxPointRec a2 = ScaledTo(TMath3D::TransformVec(lc.Axis2, lc.Axis1, d), length);
  const TQvxPointRec a3 = ScaledTo(TMath3D::TransformVec(lc.Axis3, lc.Axis1, d), length);
  DrawNodePair(pair, a1, a2, a3);
}

// --- 3D plate-plate ---

TConnectionPlatePlateBuilder::TPairsByPlate TConnectionPlatePlateBuilder::GroupConnectionNodePairsByPlate() const {
  // A vector searched linearly keeps the plates in the order in which the pairs first name them,
  // where a map keyed by pointer would order them by address.
  TPairsByPlate groups;
  auto listOf = [&groups](TStructure* APlate) -> std::vector<TConnectionNodePair*>& {
    for (auto& [plate, pairs] : groups)
      if (plate == APlate) return pairs;
    return groups.emplace_back(APlate, std::vector<TConnectionNodePair*>{}).second;
  };
  const auto& pairs = FStructure.ConnectionNodePairs();
  // The reference returned by listOf is used at once, because adding a further group may move the
  // lists.
  for (std::int32_t i = 0; i < pairs.Count(); ++i) listOf(pairs.Items(i)->ReferencePart).push_back(pairs.Items(i));
  for (auto& [plate, list] : groups) {
    if (!plate) continue;
    // Pairs that belong to another plate but whose reference node this plate also uses are
    // borrowed, so an edge reaches the node shared with its neighbour. The plate's own pairs are
    // excluded, having been added above; a pair can thus appear in several groups but only once in
    // each.
    for (std::int32_t i = 0; i < pairs.Count(); ++i) {
      TConnectionNodePair* pair = pairs.Items(i);
      if (pair->ReferencePart != plate && plate->UseNode(pair->ReferenceNode.ID(), true)) list.push_back(pair);
    }
  }
  // One pair gives no edge segment and no direction. The callers rely on every remaining group
  // having a plate and at least two pairs.
  std::erase_if(groups, [](const auto& AGroup) { return AGroup.second.size() == 1 || !AGroup.first; });
  for (auto& [plate, list] : groups) {
    TStructure* p = plate;
    std::stable_sort(list.begin(), list.end(), [p](const TConnectionNodePair* A, const TConnectionNodePair* B) {
      return p->GetLocalNodeIndex(A->ReferenceNode) < p->GetLocalNodeIndex(B->ReferenceNode);
    });
    // Sorting by local index breaks an edge that passes from the last local node back to the
    // first: indexes 4, 5, 0 come out as 0, 4, 5. Moving the first entry to the end restores 4, 5,
    // 0; otherwise a pipe would jump from 0 to 4.
    if (list.size() >= 2 && p->GetLocalNodeIndex(list[1]->ReferenceNode) == kWrapLocalNodeIndex) {
      std::rotate(list.begin(), list.begin() + 1, list.end());
    }
  }
  return groups;
}

void TConnectionPlatePlateBuilder::AddPlotData() {
  if (!IsVisible(FStructure)) return;
  TPlotData& plot = GetPlotData();
  const TPairsByPlate groups = GroupConnectionNodePairsByPlate();
  for (const auto& [plate, list] : groups) {
    for (std::size_t i = 0; i + 1 < list.size(); ++i) {
      const TConnectionNodePair& a = *list[i];
      const TConnectionNodePair& b = *list[i + 1];
      const TQvxPointRec Ra = NodePosition(a.ReferencePart, a.ReferenceNode);
      const TQvxPointRec Rb = NodePosition(b.ReferencePart, b.ReferenceNode);
      const TQvxPointRec Ca = NodePosition(a.CustomPart, a.CustomNode);
      const TQvxPointRec Cb = NodePosition(b.CustomPart, b.CustomNode);
      plot.AddPipe(Ra, Rb, Color(clConnectionLeading), cs::kReferenceEdgeWidth, TPlotRecLayer::layerAboveStructures);
      // The custom edge gets its own pipe as soon as either end lies apart from the reference
      // edge. Where both ends coincide it would only repeat the slightly thicker reference pipe.
      if ((Ca - Ra).Length() > cs::kCoincidenceTolerance || (Cb - Rb).Length() > cs::kCoincidenceTolerance)
        plot.AddPipe(Ca, Cb, Color(clConnectionSlave), cs::kCustomEdgeWidth, TPlotRecLayer::layerAboveStructures);
    }
  }
  const double length = cs::kAxisLength * GetDataModel().MeshDiag();
  for (const auto& [plate, list] : groups) {
    const std::size_t n = list.size();
    const std::size_t h = n / 2;
    // The freedoms are shown once per plate, at the middle pair list[h], and the edge direction
    // comes from that pair and the next: n = 5 gives h = 2 and uses entries 2 and 3. With n = 2, h
    // is already the last entry, so entries 0 and 1 are used; otherwise both ends would be the
    // same node and the direction zero.
    const TConnectionNodePair& first = *list[n == 2 ? 0 : h];
    const TConnectionNodePair& second = *list[n == 2 ? 1 : h + 1 < n ? h + 1 : h];
    // Positions are taken on the group's plate, not on the pair's own reference part, because a
    // borrowed pair names a different plate.
    const TQvxPointRec A = NodePosition(plate, first.ReferenceNode);
    const TQvxPointRec B = NodePosition(plate, second.ReferenceNode);
    const TQvxPointRec d = B - A;
    const TQvxPointRec N = DeformationHelper().GetDeformedPlateNodeNormal(plate, list[h]->ReferenceNode);
    // The cross product lies in the plate, perpendicular to the edge. In the order edge, e, normal
    // the axes form a right-handed set.
    const TQvxPointRec e = TQvxPointRec::Cross(N, d);
    DrawNodePair(*list[h], ScaledTo(d, length), ScaledTo(e, length), ScaledTo(N, length));
  }
}

// --- factory ---

std::unique_ptr<TPlotDataBuilder> TPlotDataBuilderConnectionsFactory::GetBuilder(TStructure& AStructure) const {
  // The builder keeps references to the connection and the visualization, so both must outlive it.
  if (auto* s = dynamic_cast<TStructureConnectionBeamPlate*>(&AStructure))
    return std::make_unique<TConnectionBeamPlateBuilder>(FVisualization, *s);
  if (auto* s = dynamic_cast<TStructureConnectionPlatePlate*>(&AStructure))
    return std::make_unique<TConnectionPlatePlateBuilder>(FVisualization, *s);
  if (auto* s = dynamic_cast<TStructureConnectionPlatePlate2D*>(&AStructure))
    return std::make_unique<TConnectionPlatePlateBuilder2D>(FVisualization, *s);
  // An unmatched class raises an exception, so a caller that gets a result never has to test it
  // for null.
  throw EPlotDataBuilderNotFound(Format("No %s-class found for '%s'", {"TPlotDataBuilder", AStructure.ClassName()}));
}

}  // namespace qvx
