// What a structure view draws over its structures: the node symbols (with
// their numbers on request) and the fixities at them from one table of the
// shown structures' nodes, node value labels, stress points, the local axes of
// each small group and the foot forces of embedded beams.
#include "visualization/scene/VisualizationStructures.h"

#include <array>
#include <cmath>
#include <unordered_set>

#include "core/NumberFormat.h"
#include "core/QvxIntegerList.h"
#include "model/GenInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/ResultData.h"
#include "model/datamodel/Structure.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/FlagManager.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRecSymbols.h"
#include "visualization/core/VisualizationProject.h"

namespace qvx {
namespace visualization_structures_overlays {

constexpr double kNodeSize = 1.0;
constexpr double kFixitySize = 1.2;
constexpr double kFootArrowWidth = 2.0;
// The foot-force arrow: this part of the mesh diagonal per unit of force, scaled.
constexpr double kFootArrowLength = 0.02;
// A foot normal force whose magnitude is at or below this gets neither arrow nor text.
constexpr double kZeroForce = 1e-10;
constexpr std::int32_t kFootFontSize = 10;
constexpr int kLabelDigits = 4;

// Frees the node table however the overlay ends.
class TNodeTableScope {
public:
  // The table in FNodes exists from this constructor to the destructor, so an overlay must keep
  // its scope object alive for as long as it iterates FNodes.
  explicit TNodeTableScope(TVisualizationStructures& AScene) : FScene(AScene) { FScene.CollectStructureNodes(); }
  ~TNodeTableScope() { FScene.FreeStructureNodes(); }
  // A copied scope would free the table when the copy ends, while the first scope may still be
  // iterating it.
  TNodeTableScope(const TNodeTableScope&) = delete;
  TNodeTableScope& operator=(const TNodeTableScope&) = delete;

private:
  TVisualizationStructures& FScene;
};

// These two types carry a second set of nodes, reached through GetNodesW with the same indices as
// Nodes().
bool HasOtherSideNodes(const TStructure& AStructure) {
  return AStructure.StructureType() == TStructureType::fsInterface ||
         AStructure.StructureType() == TStructureType::fsDiscontinuity3D;
}

}  // namespace visualization_structures_overlays

namespace vso = visualization_structures_overlays;

// Builds one entry per node ID, so a node shared by several structures is drawn once. Its normal
// is the sum of the structures' normals brought to unit length: (0,0,1) and (1,0,0) add up to
// (1,0,1), which becomes about (0.71,0,0.71).
void TVisualizationStructures::CollectStructureNodes() {
  FNodes = std::make_unique<TNodeDataMap>();
  auto add = [&](const TNode& ANode, const TQvxPointRec& ANormal, TStructure* AStructure) {
    // Missing nodes are skipped before their ID is asked for.
    if (!ANode) return;
    TNodeData& entry = (*FNodes)[ANode.ID()];
    // The first node met under an ID is kept, while the structure below is overwritten each time.
    // The last structure in FStructures that holds the node therefore decides the position at
    // which the overlays draw it.
    if (!entry.Node) entry.Node = ANode;
    entry.Normal = entry.Normal + ANormal;
    entry.Structure = AStructure;
  };
  for (TStructure* structure : FStructures) {
    const TQvxPointRec normal = structure->GetNodeNormal();
    for (const TNode& node : structure->Nodes()) add(node, normal, structure);
    // The two sides of an interface point away from each other.
    if (vso::HasOtherSideNodes(*structure))
      for (std::int32_t i = 0; i < structure->Nodes().Count(); ++i)
        add(structure->GetNodesW(i), -1.0 * normal, structure);
  }
  // Has to wait until all structures have added their part; normalising inside the loop would give
  // the later structures too much weight.
  for (auto& [id, entry] : *FNodes) entry.Normal.Normalize();
}

// Draws one symbol per visible node from the shared table, and nothing at all in a node label
// plot. The flag for node numbers affects just the text beside the symbol, not whether the symbol
// appears.
void TVisualizationStructures::DrawNodes() {
  if (DisplayManager()->PlotType() == TPlotType::ptNodeLabels) return;
  const vso::TNodeTableScope table(*this);
  const TColor color = Project()->GetColorManager().GetColor(clNodes);
  const bool numbers = DisplayManager()->FlagManager().IsGeometryFlagSet(geometry_flags::kNodeNumbers);
  for (const auto& [id, entry] : *FNodes) {
    if (!IsNodeVisible(entry.Node)) continue;
    // The recorded structure goes along so that the symbol follows the same connectivity offset
    // setting as the view.
    const TQvxPointRec position = DeformationHelper().GetNodePosition(entry.Node, FShowsStructureWithConnectivityOffset,
                                                                      entry.Structure, nullptr);
    PlotData()->AddNode(position, entry.Node, vso::kNodeSize, color, true, numbers, entry.Normal);
  }
}

// Puts one symbol per fixed direction at each node of the table. A node listed in both FixationsX
// and FixationsZ gets the X and the Z symbol at the same position.
void TVisualizationStructures::DrawFixities() {
  if (!DisplayManager()->FlagManager().IsGeometryFlagSet(structure_scene_flags::kFixities)) return;
  TDataModel& model = *DataModel();
  // The fixed node numbers are turned into sets once, so that the loop over the nodes needs three
  // quick lookups per node and no search through the model's lists.
  const std::array<std::pair<std::unordered_set<std::int32_t>, TSymbol>, 3> fixities{
      {{NodeNumberSet(model.FixationsX()), TSymbol::symXFixation},
       {NodeNumberSet(model.FixationsY()), TSymbol::symYFixation},
       {NodeNumberSet(model.FixationsZ()), TSymbol::symZFixation}}};
  const vso::TNodeTableScope table(*this);
  const TColor color = Project()->GetColorManager().GetColor(clFixations);
  for (const auto& [id, entry] : *FNodes) {
    const TQvxPointRec position = DeformationHelper().GetNodePosition(entry.Node, FShowsStructureWithConnectivityOffset,
                                                                      entry.Structure, nullptr);
    for (const auto& [ids, symbol] : fixities)
      if (ids.contains(id))
        PlotData()->AddSymbol(position, symbol, TPlotRecReference{}, vso::kFixitySize, color, true, false,
                              TPlotRecLayer::layerGeo, nullptr, false);
  }
}

// Draws the plain geometry first and then the labels. The label positions come from Drawn, the
// same function the faces and edges use, so labels and shape stay together when an offset is
// shown.
void TVisualizationStructures::DrawNodeValueLabels() {
  for (TStructure* structure : FStructures) {
    T3DElemSide* side = GetDummyElementSide(structure);
    if (LineStructureTypes.Contains(structure->StructureType())) DrawLineStructure(structure, side);
    else DrawPlaneStructureGeometry(structure, side);
  }
  AddNodeValueLabels(
      *PlotData(), *DataModel(), DisplayedContourType(), Project()->GetColorManager().GetColor(clNodes), FStructures,
      [this](TStructure* AStructure, const TNode& ANode) { return Drawn(AStructure, ANode); },
      [](const TStructure& AStructure) { return AStructure.LocalCoords().Axis3; });
}

void TVisualizationStructures::DrawStressPoints() {
  const TColor color = Project()->GetColorManager().GetColor(clStressPoint3D);
  for (TStructure* structure : FStructures) {
    if (!structure->Enabled()) continue;
    for (std::int32_t i = 0; i < structure->NrStressPoints(); ++i)
      DrawStressPoint(nullptr, structure->GetStressPoints(i), color);
  }
}

// Draws one triplet per small group, taken from the first enabled structure met in it. Disabled
// structures are skipped before the group is recorded, so a group whose first structure is
// disabled still gets its axes from a later one.
void TVisualizationStructures::DrawStructureAxes() {
  if (!DisplayManager()->FlagManager().IsGeometryFlagSet(structure_scene_flags::kStructureAxes)) return;
  std::unordered_set<const TStructureGroup*> met;
  for (TStructure* structure : FStructures) {
    if (!structure->Enabled()) continue;
    // A structure outside every small group stands for itself.
    const TStructureGroup* group = structure->SmallGroup();
    // The insert reports false for a group that was already there, which skips the rest of its
    // structures.
    if (group && !met.insert(group).second) continue;
    DrawLocalAxes(structure->LocalCoords());
  }
}

void TVisualizationStructures::DrawLocalAxes(const TStructureCoordSystem& ACoordSystem) {
  const std::array<TQvxPointRec, 3> axes{ACoordSystem.Axis1, ACoordSystem.Axis2, ACoordSystem.Axis3};
  DrawAxesTriplet(ACoordSystem.Location, ACoordSystem.Axis3, axes);
}

// Rebuilds the list that DrawFootForces reads, so it must run before the drawing and again
// whenever the structures or results change. The list is cleared before the check of the model, so
// without a model it ends up empty.
void TVisualizationStructures::CreateFootData() {
  FStructureFootDataList.Clear();
  if (!DataModel()) return;
  TDataModel& model = *DataModel();
  TResultData* results = model.ResultData();
  // Without foot results the entries are still made, with zero forces; DrawFootForce then draws
  // nothing for them.
  const bool hasFootData = results && results->EmbeddedPileFootDataList().Count() > 0;
  for (TStructure* structure : FStructures) {
    if (!structure->Enabled() || structure->StructureType() != TStructureType::fsEmbeddedPile) continue;
    // One entry per chain: the first enabled pile of a chain met gives the axes.
    const std::int32_t chain = structure->ChainNo();
    if (FStructureFootDataList.GetStructureFootDataByChainNo(chain)) continue;
    const TNode foot = structure->LastChainNode();
    if (!foot) continue;
    auto data = std::make_unique<TStructureFootData>(structure, foot.ID());
    // The foot is located with the connectivity offset switched off and without naming a
    // structure.
    data->SetLocation(DeformationHelper().GetNodePosition(foot, false, nullptr, nullptr));
    double N = 0, S = 0, T = 0;
    if (hasFootData) {
      N = model.GetFootForceN(chain, structure);
      S = model.GetFootForceS(chain);
      T = model.GetFootForceT(chain);
    }
    data->SetFNValue(N);
    data->SetFSValue(S);
    data->SetFTValue(T);
    const TStructureCoordSystem& axes = structure->LocalCoords();
    // Each force vector is the signed value times its local axis: N = -50 with Axis1 (0,0,1) gives
    // (0,0,-50).
    data->SetFN(N * axes.Axis1);
    data->SetFS(S * axes.Axis2);
    data->SetFT(T * axes.Axis3);
    // Until this point an exception would free the entry; release gives up that ownership and
    // passes the bare pointer to the list.
    FStructureFootDataList.Add(data.release());
  }
}

void TVisualizationStructures::DrawFootForces() {
  for (const TStructureFootData* data : FStructureFootDataList) DrawFootForce(*data);
}

// Draws the normal force alone; the S and T parts are stored but not shown. The arrow ends at the
// foot and starts at an offset along FN, so a change of sign moves it to the other side of the
// foot.
void TVisualizationStructures::DrawFootForce(const TStructureFootData& AFootData) {
  const double value = AFootData.FNValue();
  if (!std::isfinite(value) || std::fabs(value) <= vso::kZeroForce) return;
  // With a mesh diagonal of 50 this is 0.02 * 50 = 1 before scaling. If the scaling leaves it at
  // 1, a force of 3 along a unit axis gives an arrow of length 3.
  const double length =
      DisplayManager()->ScaleUsingStorageMeshDistance(vso::kFootArrowLength * DataModel()->MeshDiag());
  const TQvxPointRec start = AFootData.Location() + length * AFootData.FN();
  const TColorManager& colors = Project()->GetColorManager();
  PlotData()->AddArrow(start, AFootData.Location(), colors.GetColor(clFootForces), vso::kFootArrowWidth,
                       TPlotRecLayer::layerStructures);
  const std::string unit = DataModel()->GenInfo()->QuantityTypeToString(TQuantityType_DataModel::qtdmForce);
  // The text sits at the tail of the arrow and shows the signed value, not its magnitude.
  PlotData()->AddText(start, FloatToFormattedText(value, vso::kLabelDigits) + " " + unit, TAlignment::taLeftJustify,
                      TVerticalAlignment::taVerticalCenter, 0, "Tahoma", vso::kFootFontSize, {TFontStyle::fsBold},
                      colors.GetColor(clFootForcesText), colors.GetColor(clFootForcesBg), true,
                      TPlotRecLayer::layerStructures);
}

}  // namespace qvx
