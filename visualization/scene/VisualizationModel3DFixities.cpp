// The support and groundwater boundary symbols of the 3D model view: the
// translation fixities of soil nodes (on the outer surface, facing its
// normal) and of structure nodes, rotation fixities, and the closed, seepage
// and head boundaries.
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "core/QvxIntegerList.h"
#include "model/BoundaryConditions.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/Structure.h"
#include "runtime/Exceptions.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/FlagManager.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRecSymbols.h"
#include "visualization/core/VisualizationProject.h"
#include "visualization/scene/VisualizationModel3D.h"

namespace qvx {
namespace visualization_model_3d_fixities {

// Files one plot symbol for each support or groundwater boundary condition that can be placed on a
// shown node. Soil fixities and boundary conditions look their node numbers up in
// FNodeDataDictionary, so BuildNodeList has to run first; without the dictionary both draw
// nothing, and a number it lacks is skipped. Structure fixities instead build their own sorted
// table of nodes from the shown structures, and rotation fixities resolve each listed number
// directly. All of them take their positions from the shared position helpers, so the symbols
// follow the view's current node placement.
constexpr double kFixitySymbolSize = 1.2;
constexpr double kBoundarySymbolSize = 2.0;
// A normal component below this is across the axis.
constexpr double kAcrossAxisTolerance = 1e-10;

// The symbols of one axis: across the normal, facing it, facing away.
using TSymbolTriple = std::array<TSymbol, 3>;
// Rows go by coordinate, 0 for X, 1 for Y and 2 for Z; the columns must keep the order that
// symbolOf in DrawFixitySymbols indexes.
constexpr std::array<TSymbolTriple, 3> kAxisSymbols{{
    {TSymbol::symXFixation, TSymbol::symXPFixation, TSymbol::symXNFixation},
    {TSymbol::symYFixation, TSymbol::symYPFixation, TSymbol::symYNFixation},
    {TSymbol::symZFixation, TSymbol::symZPFixation, TSymbol::symZNFixation},
}};

// The structure types whose nodes carry no structure fixity symbol (loads and prescribed displacements).
bool CarriesNoFixity(TStructureType AType) {
  using enum TStructureType;
  // A node shared with a structure of another type can still get its symbol through that
  // structure.
  return AType == fsDistLoad || AType == fsLineLoad || AType == fsPointLoad || AType == fsWDistLoad ||
         AType == fsPrediscDispl;
}

// Any coordinate other than 0 and 1 reads Z, so callers must keep to 0 .. 2.
double Component(const TQvxPointRec& AVector, std::int32_t ACoordinate) {
  return ACoordinate == 0 ? AVector.X : ACoordinate == 1 ? AVector.Y : AVector.Z;
}

}  // namespace visualization_model_3d_fixities

namespace vm3f = visualization_model_3d_fixities;

void TVisualizationModel3D::DrawSoilNodeFixities() {
  TDataModel& model = *DataModel();
  // List, coordinate and symbol row must name the same axis: the coordinate picks the normal
  // component that chooses within the row. A node fixed in all three directions gets a symbol from
  // each call, at the same position.
  DrawFixitySymbols(model.FixationsX(), 0, vm3f::kAxisSymbols[0]);
  DrawFixitySymbols(model.FixationsY(), 1, vm3f::kAxisSymbols[1]);
  DrawFixitySymbols(model.FixationsZ(), 2, vm3f::kAxisSymbols[2]);
}

void TVisualizationModel3D::DrawFixitySymbols(TQvxIntegerList& AList, std::int32_t ACoordinate,
                                              std::span<const TSymbol> ASymbols) {
  // The span type carries no length, and symbolOf indexes up to 2, so the count is checked before
  // anything is drawn.
  if (ASymbols.size() != 3) throw Exception("Incorrect count of fixity symbol types!");
  if (!FNodeDataDictionary) return;
  const TDisplayManager& display = *DisplayManager();
  const bool connectivity = display.IsConnectivityPlot();
  const bool exploded = display.DoExplode();
  // A model from the project database places the node by the first element around it.
  const bool database = DataModel()->IsNDMEnabled();
  const TColor color = Project()->GetColorManager().GetColor(clFixations);
  // For a normal of (0.6, 0, -0.8), the X list gives symXPFixation, the Y list symYFixation and
  // the Z list symZNFixation.
  auto symbolOf = [&](const TQvxPointRec& ANormal) {
    const double c = vm3f::Component(ANormal, ACoordinate);
    if (std::abs(c) < vm3f::kAcrossAxisTolerance) return ASymbols[0];
    return c > 0 ? ASymbols[1] : ASymbols[2];
  };
  auto add = [&](const TQvxPointRec& APosition, TSymbol ASymbol) {
    PlotData()->AddSymbol(APosition, ASymbol, TPlotRecReference{}, vm3f::kFixitySymbolSize, color, true, false,
                          TPlotRecLayer::layerGeo, nullptr, false);
  };
  for (std::int32_t i = 0; i < AList.Count(); ++i) {
    // The dictionary holds the nodes of outer sides, so a fixed node inside the soil finds no
    // entry and gets no symbol.
    const auto found = FNodeDataDictionary->find(AList.Get(i));
    if (found == FNodeDataDictionary->end()) continue;
    const TNodeData& data = *found->second;
    if (!data.Node || !data.Node.IsSoilNode()) continue;
    // Unexploded, a node has one place and gets one symbol, chosen by the node's own normal rather
    // than by those of its sides.
    if (!exploded) {
      TSoilElem* element =
          database && !data.SoilNodeNormalList.empty() ? data.SoilNodeNormalList.front()->SoilElem : nullptr;
      add(DeformationHelper().GetNodePosition(data.Node, connectivity, nullptr, element), symbolOf(data.Normal));
      continue;
    }
    // Exploded, a node's place depends on the element it is seen from, so each side entry gives a
    // symbol at its own element's position with its own normal: three entries, three symbols.
    for (const auto& entry : data.SoilNodeNormalList)
      add(GetSoilNodePosition(entry->SoilElem, data.Node, connectivity), symbolOf(entry->Normal));
  }
}

void TVisualizationModel3D::DrawStructureNodeFixities() {
  TDataModel& model = *DataModel();
  // Node number to its (first) shown structure, sorted by number.
  std::vector<std::pair<std::int32_t, TStructure*>> nodes;
  // A node used by several structures is entered once for each of them; the lookup below settles
  // on one.
  for (TStructure* structure : model.StructureList()) {
    if (!structure || vm3f::CarriesNoFixity(structure->StructureType()) || !CanShowStructure(structure)) continue;
    for (const TNode& node : structure->Nodes())
      if (node) nodes.emplace_back(node.ID(), structure);
  }
  // Stability keeps structure list order among equal numbers, and lower_bound lands on the first
  // of them. Entries (7, A), (3, B), (7, C) become (3, B), (7, A), (7, C), so node 7 is placed by
  // A. An unstable sort could pick C.
  std::stable_sort(nodes.begin(), nodes.end(), [](const auto& A, const auto& B) { return A.first < B.first; });
  const bool connectivity = DisplayManager()->IsConnectivityPlot();
  const TColor color = Project()->GetColorManager().GetColor(clFixations);
  // No surface normal is known for these nodes, so each axis uses its plain symbol, without a
  // facing variant.
  const std::array<std::pair<TQvxIntegerList*, TSymbol>, 3> lists{{{&model.FixationsX(), TSymbol::symXFixation},
                                                                   {&model.FixationsY(), TSymbol::symYFixation},
                                                                   {&model.FixationsZ(), TSymbol::symZFixation}}};
  for (const auto& [list, symbol] : lists)
    for (std::int32_t i = 0; i < list->Count(); ++i) {
      const std::int32_t id = list->Get(i);
      const auto found = std::lower_bound(nodes.begin(), nodes.end(), id,
                                          [](const auto& AEntry, std::int32_t AID) { return AEntry.first < AID; });
      // lower_bound gives the first number not below the one sought: with nodes 3 and 7, a search
      // for 5 lands on 7, which must not be taken for a match.
      if (found == nodes.end() || found->first != id) continue;
      const TNode node = NodeByID(id);
      if (!node) continue;
      PlotData()->AddSymbol(GetStructureNodePosition(found->second, node, connectivity), symbol, TPlotRecReference{},
                            vm3f::kFixitySymbolSize, color, true, false, TPlotRecLayer::layerGeo, nullptr, false);
    }
}

void TVisualizationModel3D::DrawRotationFixities() {
  TDataModel& model = *DataModel();
  // Here DrawFixities handles the whole list; the return keeps the loop below from drawing the
  // same fixities again.
  if (model.IsNDMEnabled()) {
    DrawFixities(model.RotFix(), TStructureType::fsNodeRotationFixity, TSymbol::symRotFix);
    return;
  }
  const bool connectivity = DisplayManager()->IsConnectivityPlot();
  const TColor color = Project()->GetColorManager().GetColor(clFixations);
  // Every listed node, on the outer surface or not.
  for (std::int32_t i = 0; i < model.RotFix().Count(); ++i) {
    const TNode node = NodeByID(model.RotFix().Get(i));
    if (!node) continue;
    // Filed on the layer above the structures, unlike the translation fixities, which go on
    // layerGeo.
    PlotData()->AddSymbol(DeformationHelper().GetNodePosition(node, connectivity, nullptr, nullptr), TSymbol::symRotFix,
                          TPlotRecReference{}, vm3f::kFixitySymbolSize, color, true, false,
                          TPlotRecLayer::layerAboveStructures, nullptr, false);
  }
}

void TVisualizationModel3D::DrawBoundaryConditions() {
  if (!FNodeDataDictionary) return;
  TBoundaryConditions& conditions = DataModel()->BoundaryConditions();
  const TFlagManager& flags = DisplayManager()->FlagManager();
  const bool connectivity = DisplayManager()->IsConnectivityPlot();
  struct TKind {
    int Flag;
    const TQvxIntegerList* Nodes;
    int Color;
  };
  // All three kinds share the pipe symbol and differ by colour. A node in two lists whose flags
  // are both set gets two symbols at one position, filed in this order.
  const std::array<TKind, 3> kinds{{{model_3d_flags::kSeepageBoundary, &conditions.SeepageNodes(), clBoundarySeepage},
                                    {model_3d_flags::kClosedBoundary, &conditions.ClosedNodes(), clBoundaryClosed},
                                    {model_3d_flags::kHeadBoundary, &conditions.HeadNodes(), clBoundaryHead}}};
  for (const TKind& kind : kinds) {
    if (!flags.IsGeometryFlagSet(kind.Flag)) continue;
    const TColor color = Project()->GetColorManager().GetColor(kind.Color);
    for (std::int32_t i = 0; i < kind.Nodes->Count(); ++i) {
      const auto found = FNodeDataDictionary->find(kind.Nodes->Get(i));
      if (found == FNodeDataDictionary->end()) continue;
      const TNodeData& data = *found->second;
      const TQvxPointRec normal = data.Normal;
      // One symbol per node even in an exploded view, since no element is passed for the position.
      // Unlike a fixity, it carries a reference to its node and hands over the normal itself
      // instead of choosing a symbol by it.
      PlotData()->AddSymbol(DeformationHelper().GetNodePosition(data.Node, connectivity, nullptr, nullptr),
                            TSymbol::symPipe, TPlotRecReference(data.Node), vm3f::kBoundarySymbolSize, color, true,
                            false, TPlotRecLayer::layerGeo, &normal, false);
    }
  }
}

}  // namespace qvx
