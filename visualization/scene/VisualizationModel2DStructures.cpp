// The structures of the 2D model view and what is drawn at nodes: linear
// structures as pipes (beside their line where they have two sides), fixed-end
// anchors as symbols, the material numbers of structures, the mesh nodes, the
// input nodes, the fixities, the node arrows of structures and the selected or
// highlighted structure.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

#include "core/QvxIntegerList.h"
#include "core/Translate.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/Structure.h"
#include "model/datamodel/StructureAnchor.h"
#include "model/datamodel/StructureGroups.h"
#include "runtime/Format.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/FlagManager.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRecSymbols.h"
#include "visualization/core/ScreenMetrics.h"
#include "visualization/core/VisualizationProject.h"
#include "visualization/scene/VisualizationModel2D.h"

namespace qvx {
namespace visualization_model_2d_structures {

// Used for drawn pipes and for selected ones, so a selected plate is marked at the width it is
// drawn with.
constexpr double kStructurePipeWidth = 3.0;
// Selected interfaces and discontinuities are drawn thinner than other structures.
constexpr double kSelectedThinPipeWidth = 2.0;
// Shared by DrawFixedAnchors and DrawSelectedStructure, which keeps a selected anchor's symbol the
// same size as the drawn one.
constexpr double kAnchorSymbolSize = 2.0;
constexpr double kNodeSymbolSize = 1.0;
// Larger than the mesh node symbol, so an input node still stands out where both are drawn at one
// place.
constexpr double kInputNodeSymbolSize = 1.2;
const TQvxPointRec kPlaneNormal{0, 0, 1};

// The direction a fixed-end anchor points in (along x for another structure).
TQvxPointRec AnchorNormal(const TStructure& AStructure) {
  // The angle is in radians, as std::cos and std::sin take it, and the result has length 1. Angle
  // 0, also used for other structures, gives (1, 0, 0); a quarter turn gives (0, 1, 0).
  const auto* anchor = dynamic_cast<const TStructureFixedAnchor*>(&AStructure);
  const double angle = anchor ? anchor->Angle() : 0.0;
  return {std::cos(angle), std::sin(angle), 0};
}

// The structure's first node; none when it has no node (a slot left empty counts as none).
TNode FirstNode(const TStructure& AStructure) {
  // The empty TNode tests as false, so callers need one check for both a missing and an empty
  // node.
  return AStructure.Nodes().Count() > 0 ? AStructure.Nodes().Items(0) : TNode();
}

// Where a node's entry in the node list is: no soil element has it, only hidden or inactive ones, a shown one.
enum class TNodeUse : std::uint8_t { nuNone, nuHidden, nuShown };

}  // namespace visualization_model_2d_structures

namespace vm2s = visualization_model_2d_structures;

// Decides whether node positions are asked for with the offset. Pipes and group labels of a type
// both go through here, so that a label lands on the line as it is drawn.
bool TVisualizationModel2D::UsesOffset(TStructureType AStructureType) const {
  return DisplayManager()->IsConnectivityPlot() || AStructureType == TStructureType::fsInterface ||
         AStructureType == TStructureType::fsDiscontinuity2D;
}

// Takes the sides as GetStructureSides gives them and changes colours only. In the connectivity
// plot a structure that is inactive in the safety sense gets the non-participating colour on each
// side it has.
TStructureSides TVisualizationModel2D::DrawnSides(const TStructure& AStructure) const {
  TStructureSides sides = GetStructureSides(AStructure);
  if (DisplayManager()->IsConnectivityPlot() && IsInactiveSafetyStructure(&AStructure)) {
    sides.Color = Project()->GetColorManager().GetColor(clSafetyNonParticipating);
    if (sides.HasOppositeSide) sides.OppositeSideColor = sides.Color;
  }
  return sides;
}

void TVisualizationModel2D::DrawStructures() {
  using enum TStructureType;
  // DrawLinearStructures and DrawFixedAnchors use the data model and the plot data without testing
  // them, so this check has to come before them.
  if (!DataModel() || !PlotData()) return;
  DrawConnections();
  for (const TStructureType type :
       {fsInterface, fsPlate2D, fsEmbeddedPileRow, fsGeoGrid2D, fsNodeToNodeAnchor, fsDrain, fsWell, fsDiscontinuity2D})
    DrawLinearStructures(type);
  // Fixed anchors hang on one node and become symbols, so they cannot go through the segment loop
  // of the other types.
  DrawFixedAnchors();
  DrawLinearStructures(fsAddedMass);
  DrawLinearStructures(fsCable2D);
}

// Draws the visible structures of one type as pipes, segment by segment, with their material
// numbers if asked for, and then the group labels of that type.
void TVisualizationModel2D::DrawLinearStructures(TStructureType AStructureType) {
  const TFlagManager& flags = DisplayManager()->FlagManager();
  // A number per segment needs both material number flags and group numbering off. DrawGroupLabels
  // requires the same two flags with group numbering on, so a structure never gets both kinds of
  // label.
  const bool labels = flags.IsGeometryFlagSet(model_2d_flags::kStructureMaterialNumbers) &&
                      flags.IsGeometryFlagSet(model_2d_flags::kMaterialNumbers) &&
                      !flags.IsGeometryFlagSet(model_2d_flags::kGroupNumbering);
  const bool offset = UsesOffset(AStructureType);
  for (TStructure* structure : DataModel()->GetStructureTypeList(AStructureType)) {
    if (!IsStructureVisible(structure)) continue;
    // Both pipes of a two-sided structure carry this one reference, so either of them leads back
    // to the same structure.
    T3DElemSide* reference = GetDummyStructure(structure);
    const TStructureSides sides = DrawnSides(*structure);
    EnumerateSegments(*structure, true, [&](const TNode& A, const TNode& B) {
      // A segment to a node the mesh does not have is not drawn.
      if (!A || !B) return;
      const TQvxPointRec a = DeformationHelper().GetNodePosition(A, offset, structure, nullptr);
      const TQvxPointRec b = DeformationHelper().GetNodePosition(B, offset, structure, nullptr);
      // The second side mirrors the first about the node line: with an offset of (0, 0.1, 0), a
      // node at (2, 0, 0) gives one pipe end at y = 0.1 and the other at y = -0.1.
      PlotData()->AddPipe(a + sides.Offset, b + sides.Offset, sides.Color, vm2s::kStructurePipeWidth,
                          TPlotRecLayer::layerStructures, reference);
      if (sides.HasOppositeSide)
        PlotData()->AddPipe(a - sides.Offset, b - sides.Offset, sides.OppositeSideColor, vm2s::kStructurePipeWidth,
                            TPlotRecLayer::layerStructures, reference);
      // The label uses the positions without the side offset, so it sits midway between two sides.
      // A segment from (0, 0) to (4, 2) has it at (2, 1).
      if (labels) DrawMaterialLabel(0.5 * (a + b), *structure);
    });
  }
  DrawGroupLabels(AStructureType);
}

void TVisualizationModel2D::DrawMaterialLabel(const TQvxPointRec& APoint, const TStructure& AStructure) {
  const TColorManager& colors = Project()->GetColorManager();
  const TScreenMetrics screen = GetScreenMetrics();
  // The text goes in the layer above the structures, so that the pipes it is centred on do not
  // cover it.
  PlotData()->AddText(APoint, Format("%d", {AStructure.GetMaterialID()}), TAlignment::taCenter,
                      TVerticalAlignment::taVerticalCenter, 0, screen.HintFontName, screen.HintFontSize,
                      {TFontStyle::fsBold}, colors.GetColor(clPenColor), colors.GetColor(clHintBoxBg), false,
                      TPlotRecLayer::layerAboveStructures);
}

// Puts one material number on each group of curved structures instead of one on each segment.
// Structures are first sorted into groups by number, then one member is chosen to carry the label.
void TVisualizationModel2D::DrawGroupLabels(TStructureType AStructureType) {
  const TFlagManager& flags = DisplayManager()->FlagManager();
  if (!flags.IsGeometryFlagSet(model_2d_flags::kStructureMaterialNumbers) ||
      !flags.IsGeometryFlagSet(model_2d_flags::kMaterialNumbers) ||
      !flags.IsGeometryFlagSet(model_2d_flags::kGroupNumbering))
    return;
  // Groups by their number (their place in the data model's list of curved
  // groups), so that the labels come in the same order every time; a group
  // the list does not hold after those, in the order met.
  std::unordered_map<const TStructureGroup*, std::int64_t> numbers;
  const TStructureGroupList& groups = DataModel()->CurvedStructureGroupList();
  // emplace keeps the first entry, so a group listed twice has the number of its first place.
  for (std::int32_t i = 0; i < groups.Count(); ++i) numbers.emplace(groups.Items(i), i);
  std::map<std::int64_t, std::vector<TStructure*>> byGroup;
  std::unordered_map<const TStructureGroup*, std::int64_t> unlisted;
  for (TStructure* structure : DataModel()->GetStructureTypeList(AStructureType)) {
    if (!IsStructureVisible(structure) || !structure->CurvedGroup()) continue;
    const TStructureGroup* group = structure->CurvedGroup();
    std::int64_t key = 0;
    if (const auto listed = numbers.find(group); listed != numbers.end()) {
      key = listed->second;
    } else {
      // Numbers for unlisted groups start after the last listed one. With 5 listed groups, the
      // first unlisted group gets 5 and the next 6; a group met again keeps its number, because
      // try_emplace leaves an existing entry alone.
      key = unlisted.try_emplace(group, groups.Count() + static_cast<std::int64_t>(unlisted.size())).first->second;
    }
    byGroup[key].push_back(structure);
  }
  const bool offset = UsesOffset(AStructureType);
  // The map runs through the numbers in ascending order. A group has an entry only once a
  // structure was added to it, so members is never empty; of 3 members the one at index 1 is
  // taken, of 4 the one at index 2.
  for (const auto& [number, members] : byGroup) {
    // The middle segment of the group's middle structure.
    TStructure* middle = members[members.size() / 2];
    const std::int32_t n = middle->Nodes().Count();
    // With 5 nodes the label goes between nodes 1 and 2, with 2 nodes between 0 and 1. If the
    // chosen structure has too few nodes or one of the two is missing, the group goes without a
    // label.
    if (n < 2 || !middle->Nodes().Items(n / 2) || !middle->Nodes().Items(n / 2 - 1)) continue;
    const TQvxPointRec a = DeformationHelper().GetNodePosition(middle->Nodes().Items(n / 2), offset, middle, nullptr);
    const TQvxPointRec b =
        DeformationHelper().GetNodePosition(middle->Nodes().Items(n / 2 - 1), offset, middle, nullptr);
    DrawMaterialLabel(0.5 * (a + b), *middle);
  }
}

void TVisualizationModel2D::DrawFixedAnchors() {
  const bool connectivity = DisplayManager()->IsConnectivityPlot();
  for (TStructure* structure : DataModel()->GetStructureTypeList(TStructureType::fsFixedAnchor)) {
    if (!IsStructureVisible(structure)) continue;
    // The base colour depends on whether the structure is enabled. The connectivity plot then
    // replaces it for inactive safety structures, the same rule DrawnSides applies to pipes.
    TColor color = GetStructureBaseColor(*structure, structure->GetEnabled());
    if (connectivity && IsInactiveSafetyStructure(structure))
      color = Project()->GetColorManager().GetColor(clSafetyNonParticipating);
    T3DElemSide* reference = GetDummyStructure(structure);
    // An anchor without a node has nowhere to be drawn.
    const TNode node = vm2s::FirstNode(*structure);
    if (!node) continue;
    const TQvxPointRec normal = vm2s::AnchorNormal(*structure);
    PlotData()->AddSymbol(DeformationHelper().GetNodePosition(node, connectivity, structure, nullptr),
                          TSymbol::symAnchor, reference, vm2s::kAnchorSymbolSize, color, true, false,
                          TPlotRecLayer::layerStructures, &normal, false);
  }
}

// Marks one structure in the layer and colour the caller gives, as a symbol for a fixed-end anchor
// and as pipes for other types. It does not ask whether the structure is visible.
void TVisualizationModel2D::DrawSelectedStructure(TStructure* AStructure, TPlotRecLayer ALayer, TColor AColor) {
  using enum TStructureType;
  if (!AStructure || !PlotData()) return;
  if (AStructure->StructureType() == fsFixedAnchor) {
    const TNode node = vm2s::FirstNode(*AStructure);
    if (!node) return;
    const TQvxPointRec normal = vm2s::AnchorNormal(*AStructure);
    // The empty reference ties this symbol to no object, unlike the symbol DrawFixedAnchors adds
    // for the same anchor.
    PlotData()->AddSymbol(DeformationHelper().GetNodePosition(node, false, AStructure, nullptr), TSymbol::symAnchor,
                          TPlotRecReference{}, vm2s::kAnchorSymbolSize, AColor, true, false, ALayer, &normal, true);
    return;
  }
  const TStructureType type = AStructure->StructureType();
  const double width =
      type == fsInterface || type == fsDiscontinuity2D ? vm2s::kSelectedThinPipeWidth : vm2s::kStructurePipeWidth;
  // The marking follows the node line itself: a structure with two sides gets one selected pipe
  // between them, not one on each.
  EnumerateSegments(*AStructure, true, [&](const TNode& A, const TNode& B) {
    if (!A || !B) return;
    PlotData()->AddSelectedPipe(DeformationHelper().GetNodePosition(A, true, AStructure, nullptr),
                                DeformationHelper().GetNodePosition(B, true, AStructure, nullptr), width, ALayer,
                                AColor);
  });
}

// --- nodes ---------------------------------------------------------------------------------

void TVisualizationModel2D::DrawNodeSymbol(const TNode& ANode, const TQvxPointRec& APosition,
                                           const TQvxPointRec& ANormal) {
  // The visibility of a single node is settled here, so callers can pass nodes without testing
  // that themselves.
  if (!IsNodeVisible(ANode)) return;
  PlotData()->AddNode(APosition, ANode, vm2s::kNodeSymbolSize, Project()->GetColorManager().GetColor(clNodes), true,
                      DisplayManager()->FlagManager().IsGeometryFlagSet(geometry_flags::kNodeNumbers), ANormal);
}

void TVisualizationModel2D::DrawNodes() {
  TDataModel& model = *DataModel();
  const TNodeList& nodes = model.Nodes();
  // The node label plot and the setting that hides all nodes skip the mesh nodes only; input nodes
  // and fixities below are still drawn, each under its own flag.
  if (DisplayManager()->PlotType() != TPlotType::ptNodeLabels && !AllNodesHidden()) {
    // A node of soil elements is drawn when a shown one holds it; a node of
    // none (of a structure alone) always.
    std::vector<vm2s::TNodeUse> use(static_cast<std::size_t>(std::max(0, nodes.Count())), vm2s::TNodeUse::nuNone);
    // A slot can lie beyond the node count, so the list grows when needed. Growing may move the
    // entries, so a returned reference must not be kept across a call for another node.
    auto useOf = [&](const TNode& ANode) -> vm2s::TNodeUse& {
      const auto slot = static_cast<std::size_t>(ANode.Slot());
      if (slot >= use.size()) use.resize(slot + 1, vm2s::TNodeUse::nuNone);
      return use[slot];
    };
    for (const TSoilElem* element : model.SoilElementList()) {
      if (!element) continue;
      // Hidden covers elements in the list that IsShownElement turns down, for whatever reason.
      const vm2s::TNodeUse mark = IsShownElement(element) ? vm2s::TNodeUse::nuShown : vm2s::TNodeUse::nuHidden;
      // The larger mark wins, which relies on the enum running from none over hidden to shown. A
      // node of one hidden and one shown element ends as shown in whichever order the two are met.
      for (std::int32_t k = 0; k < element->NodeCount(); ++k)
        if (const TNode node = element->Node(k)) useOf(node) = std::max(useOf(node), mark);
    }
    const bool connectivity = DisplayManager()->IsConnectivityPlot();
    for (const TNode node : nodes) {
      // Only nodes whose elements are all hidden drop out. Nodes never marked pass, which keeps
      // those that belong to structures alone.
      if (useOf(node) != vm2s::TNodeUse::nuHidden)
        DrawNodeSymbol(node, DeformationHelper().GetNodePosition(node, connectivity, nullptr, nullptr),
                       vm2s::kPlaneNormal);
    }
  }
  DrawInputNodes();
  DrawNodeFixities();
}

void TVisualizationModel2D::DrawInputNodes() {
  const TFlagManager& flags = DisplayManager()->FlagManager();
  if (!flags.IsGeometryFlagSet(model_2d_flags::kInputNodes)) return;
  TDataModel& model = *DataModel();
  const TQvxIntegerList& inputNodes = model.InputNodes();
  const TColor color = Project()->GetColorManager().GetColor(clInputNodes);
  const bool numbers = flags.IsGeometryFlagSet(geometry_flags::kInputNodeNumbers);
  const bool connectivity = DisplayManager()->IsConnectivityPlot();
  for (std::int32_t i = 0; i < inputNodes.Count(); ++i) {
    const std::int32_t number = inputNodes.Get(i);
    // A 0 entry stands for no node. It is skipped but its position still counts: a list of 12, 0,
    // 40 gives labels that start with 0 and 2, not 0 and 1.
    if (number == 0) continue;
    const TNode node = model.Nodes().Get(number);
    // A number the node list does not know gives an empty node, which has no position to draw at.
    if (!node) continue;
    TPlotRecSymbol* symbol =
        PlotData()->AddSymbol(DeformationHelper().GetNodePosition(node, connectivity, nullptr, nullptr),
                              TSymbol::symNode, node, vm2s::kInputNodeSymbolSize, color, true, numbers,
                              TPlotRecLayer::layerAboveStructures, &vm2s::kPlaneNormal, false);
    // The label counts the list's positions from 0.
    if (symbol) symbol->SetScript(Format("%d (%s)", {i, Format(TranslateText("Node %d"), {node.ID()})}));
  }
}

void TVisualizationModel2D::DrawNodeFixities() {
  using enum TStructureType;
  if (!DisplayManager()->FlagManager().IsGeometryFlagSet(model_2d_flags::kFixities)) return;
  TDataModel& model = *DataModel();
  // The switch decides whether DrawFixities is also given a structure type to look for; without it
  // fsNone is passed and the fixation list stands alone.
  const bool ndm = model.IsNDMEnabled();
  // The x and y fixities name the same structure type and differ in list and symbol; rotation has
  // a type of its own.
  DrawFixities(model.FixationsX(), ndm ? fsNodeFixity : fsNone, TSymbol::symXFixation);
  DrawFixities(model.FixationsY(), ndm ? fsNodeFixity : fsNone, TSymbol::symYFixation);
  DrawFixities(model.RotFix(), ndm ? fsNodeRotationFixity : fsNone, TSymbol::symRotFix);
}

void TVisualizationModel2D::DrawStructureNodeArrows() {
  using enum TStructureType;
  // Only the node-arrow plot draws them, "Fixities" or not.
  if (DisplayManager()->PlotType() != TPlotType::ptNodeArrows) return;
  // Gathers node numbers from the enabled, visible structures of four types and draws the arrows
  // in one call, not per structure.
  std::vector<std::int32_t> numbers;
  for (TStructure* structure : DataModel()->StructureList()) {
    if (!structure || !structure->GetEnabled()) continue;
    const TStructureType type = structure->StructureType();
    if (type != fsPlate2D && type != fsGeoGrid2D && type != fsEmbeddedPileRow && type != fsCable2D) continue;
    if (!IsStructureVisible(structure)) continue;
    for (const TNode node : structure->Nodes())
      if (node) numbers.push_back(node.ID());
  }
  // unique removes only equal neighbours, so the sort must come first: 7, 3, 7 becomes 3, 7.
  // Without this a node shared by two structures, or listed twice in one, would be passed on more
  // than once.
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  DrawNodeArrows(numbers);
}

}  // namespace qvx
