// What a 2D structure view draws over its diagrams: node value labels, the
// foot forces of embedded pile rows, the plastic points of interfaces and
// discontinuities, dashed capacity lines beside structures whose values come
// near their strength (with the capacities of interfaces, discontinuities,
// geogrids and plates), the local axes of each small group, node symbols and
// fixities.
#include "visualization/scene/VisualizationStructures2D.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string_view>
#include <tuple>
#include <unordered_set>

#include "core/HiddenSettings.h"
#include "core/NumberFormat.h"
#include "core/QvxIntegerList.h"
#include "model/GenInfo.h"
#include "model/datamodel/MaterialLookups.h"
#include "model/datamodel/Materials.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/ResultData.h"
#include "model/datamodel/SoilMaterialProperties.h"
#include "model/datamodel/Structure.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/FlagManager.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRecSymbols.h"
#include "visualization/core/ScaleFactorManager.h"
#include "visualization/core/VisualizationProject.h"

namespace qvx {
namespace visualization_structures_2d_overlays {

using enum TContourType;

constexpr double kArrowWidth = 2.0;
constexpr double kFixitySize = 1.2;
// Foot forces up to this size, in either direction, count as absent and get neither arrow nor
// text.
constexpr double kZeroForce = 1e-10;
// The local axes are this part of the mesh diagonal long, times their scale factor.
constexpr double kAxesLength = 0.02;
constexpr std::int32_t kFontSize = 10;
constexpr int kLabelDigits = 4;
// Below this a plate's plastic axial force or moment reduces nothing.
constexpr double kNoCapacity = 1e-12;
const TQvxPointRec kSymbolNormal{0, 0, 1};
const TQvxPointRec kLabelNormal{0, 1, 0};

// The values of a geogrid's or plate's material that its capacities need.
struct TStructuralStrength {
  // Np and Mp stay 0 when the material does not give them. The plate methods compare them with
  // kNoCapacity before they divide by them.
  double Np = 0;
  double Mp = 0;
};

// The strength of the structure's material: none for a missing or elastic
// material (classic: material type 0; framework: "MaterialType" 1; a material
// that does not tell counts as elastic).
std::optional<TStructuralStrength> StrengthOf(const TDataModel& AModel, const TStructure& AStructure) {
  const std::int32_t number = MaterialNumberMagnitude(AStructure.GetMaterialID());
  if (UseLegacyMaterials()) {
    const TQvxMaterial_Virtual* material =
        GetMaterialForStructureType(AModel.MaterialList(), AStructure.StructureType(), number);
    // A material without "ppElasticity" reads as 0 and so ends here as elastic. An empty result
    // means "no strength", which the capacity methods turn into 0; it differs from a result whose
    // Np or Mp happens to be 0.
    if (!material || material->GetParameterValue("ppElasticity").value_or(0.0) == 0.0) return std::nullopt;
    return TStructuralStrength{material->GetParameterValue("ppNp").value_or(0.0),
                               material->GetParameterValue("ppMp").value_or(0.0)};
  }
  const TQvxMaterialX_Virtual* material =
      GetMaterialXForStructureType(AModel.MaterialXList(), AStructure.StructureType(), number);
  // The unit system applies to Np1 and MP only. MaterialType is a plain choice number and is asked
  // without units, and its default of 1 sends a material that lacks it down the elastic path.
  const TSystemOfUnits* units = AModel.GenInfo() ? AModel.GenInfo()->StorageSystemOfUnits() : nullptr;
  if (!material || material->GetPropertyValue("MaterialType", nullptr).value_or(1.0) == 1.0) return std::nullopt;
  return TStructuralStrength{material->GetPropertyValue("Np1", units).value_or(0.0),
                             material->GetPropertyValue("MP", units).value_or(0.0)};
}

// A ∈ [0, 1] of the linear interaction |N| / Np + |M| / Mp = 1: what is left of one capacity by the other force.
double RemainingPart(double AForce, double ACapacity) { return std::max(0.0, 1.0 - std::fabs(AForce) / ACapacity); }

}  // namespace visualization_structures_2d_overlays

namespace vs2do = visualization_structures_2d_overlays;

// --- capacities -------------------------------------------------------------------------------

bool TVisualizationStructures2D::HasCapacityLines() const {
  using enum TContourType;
  // The first structure stands for the whole view: its type decides which displayed contour types
  // have capacity lines. DrawCapacityLines asks this once and then handles the structures in the
  // list alike.
  const TStructure* first = GetFirstStructure();
  if (!first) return false;
  const TContourType c = DisplayedContourType();
  switch (first->StructureType()) {
    case TStructureType::fsInterface:
      return c == ctInterfaceShearStress || c == ctInterfaceShearStress2 || c == ctInterfaceRelativeShearStress;
    case TStructureType::fsDiscontinuity2D:
      return c == ctDiscontinuityShearStress || c == ctDiscontinuityRelativeShearStress;
    case TStructureType::fsGeoGrid2D: return c == ct2DNx || c == ct2DNz;
    case TStructureType::fsPlate2D: return c == ct2DNx || c == ct2DNz || c == ct2DM;
    default: return false;
  }
}

// Maps the displayed contour type to the method that knows its limit. The relative types are
// measured against a fixed capacity of 1, so no material is read for them. An unlisted type
// returns 0, as do the called methods when they find no strength.
double TVisualizationStructures2D::GetCapacity(TStructure* AStructure, const TNode& ANode) const {
  using enum TContourType;
  switch (DisplayedContourType()) {
    case ct2DNx:
    case ct2DNz:
    case ct2DEmbeddedStructureNx: return GetAxialForceCapacity(AStructure, ANode);
    case ct2DM:
    case ct2DEmbeddedPileRowM: return GetBendingMomentCapacity(AStructure, ANode);
    case ctInterfaceShearStress:
    case ctInterfaceShearStress2:
    case ctDiscontinuityShearStress:
    case ctDiscontinuityShearStress2: return GetInterfaceCapacity(AStructure, ANode);
    case ctInterfaceRelativeShearStress:
    case ctDiscontinuityRelativeShearStress:
    case ctTskinRel: return 1.0;
    default: return 0.0;
  }
}

// The material decides only whether there is a limit. The limit itself is a result at the node,
// the maximum shear stress stored for the structure type, read with the same smoothing setting
// that DrawCapacityLines uses for the displayed value. A node without that result has capacity 0.
double TVisualizationStructures2D::GetInterfaceCapacity(TStructure* AStructure, const TNode& ANode) const {
  const TDataModel& model = *DataModel();
  const std::int32_t number = MaterialNumberMagnitude(AStructure->GetMaterialID());
  const bool elastic =
      UseLegacyMaterials()
          ? IsSoilMatLinearElastic(GetSoilMaterialByNumber(model.MaterialList(), number))
          : IsSoilMXLinearElastic(GetMaterialXOfClassByNumber(
                model.MaterialXList(), MaterialXClassForStructureType(AStructure->StructureType()), number));
  if (elastic) return 0.0;
  TContourType strength = TContourType::ctNone;
  switch (AStructure->StructureType()) {
    case TStructureType::fsDiscontinuity2D:
    case TStructureType::fsDiscontinuity3D: strength = TContourType::ctDiscontinuityTauMax; break;
    case TStructureType::fsInterface: strength = TContourType::ctInterfaceTauMax; break;
    default: return 0.0;
  }
  double value = 0;
  return NodeValue(strength, AStructure, ANode, DisplaySmoothing(), value) ? value : 0.0;
}

// A geogrid has the same capacity Np at each node. A plate loses part of it to the moment at the
// node: with Np = 1000, Mp = 50 and a moment of -20, the part left is 1 - 20/50 = 0.6 and the
// capacity is 600. A moment of 60 would leave less than nothing, and RemainingPart cuts that off
// at 0.
double TVisualizationStructures2D::GetAxialForceCapacity(TStructure* AStructure, const TNode& ANode) const {
  const TStructureType type = AStructure->StructureType();
  if (type != TStructureType::fsGeoGrid2D && type != TStructureType::fsPlate2D) return 0.0;
  const auto strength = vs2do::StrengthOf(*DataModel(), *AStructure);
  if (!strength) return 0.0;
  if (type == TStructureType::fsGeoGrid2D) return strength->Np;
  double moment = 0;
  if (!NodeValue(TContourType::ct2DM, AStructure, ANode, DisplaySmoothing(), moment)) return 0.0;
  // Without a plastic moment the moment takes nothing of the axial capacity.
  if (!(strength->Mp > vs2do::kNoCapacity)) return strength->Np;
  // The division by Mp inside RemainingPart relies on the test above; without it an Mp of 0 would
  // give an infinite or undefined quotient.
  return strength->Np * vs2do::RemainingPart(moment, strength->Mp);
}

// The counterpart of GetAxialForceCapacity with the roles exchanged, for plates only. With Np =
// 1000, Mp = 50 and an axial force of 250, three quarters are left and the capacity is 37.5.
double TVisualizationStructures2D::GetBendingMomentCapacity(TStructure* AStructure, const TNode& ANode) const {
  if (AStructure->StructureType() != TStructureType::fsPlate2D) return 0.0;
  const auto strength = vs2do::StrengthOf(*DataModel(), *AStructure);
  if (!strength) return 0.0;
  double force = 0;
  // Np is tested first, so the axial force is not even looked up when there is nothing to divide
  // by. Either failure leaves the full Mp.
  if (!(strength->Np > vs2do::kNoCapacity) ||
      !NodeValue(TContourType::ct2DNx, AStructure, ANode, DisplaySmoothing(), force))
    return strength->Mp;
  return strength->Mp * vs2do::RemainingPart(force, strength->Np);
}

// Works in two passes per structure: the first looks for one node whose value comes near its
// capacity, the second draws the lines along the whole structure. One such node is enough, so the
// lines also run past nodes with small values. Envelope plots never get them.
void TVisualizationStructures2D::DrawCapacityLines() {
  const TPlotType plotType = DisplayManager()->PlotType();
  if (plotType == TPlotType::ptDistributionEnvelope || plotType == TPlotType::ptDistributionEnvelopeOpen ||
      !HasCapacityLines())
    return;
  const TContourType displayed = DisplayedContourType();
  const bool smoothed = DisplaySmoothing();
  const TDisplayManager& display = *DisplayManager();
  for (TStructure* structure : FStructures) {
    if (!structure->Enabled()) continue;
    const TStructureNodeList& nodes = structure->Nodes();
    bool marked = false;
    for (std::int32_t i = 0; i < nodes.Count() && !marked; ++i) {
      double value = 0;
      if (!NodeValue(displayed, structure, nodes.Items(i), smoothed, value)) continue;
      // Both sides are compared without sign, so a value of -90 counts like 90. The loop condition
      // ends the search at the first node that passes, which saves the material and result lookups
      // for the rest.
      marked = std::fabs(value) > kCapacityLineFraction * std::fabs(GetCapacity(structure, nodes.Items(i)));
    }
    if (!marked) continue;
    for (std::int32_t i = 0; i + 1 < nodes.Count(); ++i) {
      const TNode A = nodes.Items(i), B = nodes.Items(i + 1);
      if (!A || !B) continue;
      const TQvxPointRec P = Drawn(structure, A), Q = Drawn(structure, B);
      const TQvxPointRec d = GetDiagramDirection(*structure, A), e = GetDiagramDirection(*structure, B);
      // The capacity is found again for each node, because a plate's limit depends on the other
      // force there. The dashed line therefore comes closer to the structure where that force is
      // large.
      const double c = display.ScaleUsingStorageMeshDistance(std::fabs(GetCapacity(structure, A)));
      const double f = display.ScaleUsingStorageMeshDistance(std::fabs(GetCapacity(structure, B)));
      // The capacity holds for both signs, so it is drawn on both sides. With a scaled capacity of
      // 2 and direction (0, 1, 0), a node at the origin gets one line through y = 2 and one
      // through y = -2.
      PlotData()->AddLine(P + c * d, Q + f * e, 0, TPenStyle::psDash, 0.0, TPlotRecLayer::layerGeo);
      PlotData()->AddLine(P - c * d, Q - f * e, 0, TPenStyle::psDash, 0.0, TPlotRecLayer::layerGeo);
    }
  }
}

// --- foot forces ------------------------------------------------------------------------------

std::map<std::int32_t, TStructure*> TVisualizationStructures2D::GetEmbeddedPileRowsByChain() const {
  // Keeps the first enabled structure of each chain, since try_emplace leaves an existing entry
  // alone. A chain made of several structures thus gets one foot force and not one per structure.
  std::map<std::int32_t, TStructure*> chains;
  for (TStructure* structure : FStructures)
    if (structure->Enabled() && structure->StructureType() == TStructureType::fsEmbeddedPileRow)
      chains.try_emplace(structure->ChainNo(), structure);
  return chains;
}

void TVisualizationStructures2D::DrawFootForces() {
  TDataModel& model = *DataModel();
  const TResultData* results = model.ResultData();
  const TColorManager& colors = Project()->GetColorManager();
  for (const auto& [chain, structure] : GetEmbeddedPileRowsByChain()) {
    const double force = model.GetFootForceN(chain, structure);
    // The finite test is needed besides the size test: comparing a value that is not a number
    // gives false, so it would pass as a force and spoil the arrow's coordinates.
    if (!std::isfinite(force) || std::fabs(force) <= vs2do::kZeroForce) continue;
    // A foot the model does not have gives the arrow no place: none is drawn.
    const TNode foot = results ? model.Nodes().Get(results->GetFootForceNodeID(chain)) : TNode();
    if (!foot) continue;
    // The arrow ends at the foot and its sign decides where it starts. With Axis1 = (0, -1, 0), a
    // foot at (5, -10, 0) and a scaled force of 3, it starts at (5, -7, 0) and points down. A
    // force of -3 starts at (5, -13, 0) and points up. The value is written at the start, away
    // from the foot.
    const TQvxPointRec end = DeformationHelper().GetNodePosition(foot, false, nullptr, nullptr);
    const TQvxPointRec start =
        end - DisplayManager()->ScaleUsingStorageMeshDistance(force) * structure->LocalCoords().Axis1;
    PlotData()->AddArrow(start, end, colors.GetColor(clFootForces), vs2do::kArrowWidth, TPlotRecLayer::layerStructures);
    const std::string unit = model.GenInfo()->QuantityTypeToString(TQuantityType_DataModel::qtdmForce);
    PlotData()->AddText(start, FloatToFormattedText(force, vs2do::kLabelDigits) + " " + unit, TAlignment::taLeftJustify,
                        TVerticalAlignment::taVerticalCenter, 0, "Tahoma", vs2do::kFontSize, {TFontStyle::fsBold},
                        colors.GetColor(clFootForcesText), colors.GetColor(clFootForcesBg), true,
                        TPlotRecLayer::layerStructures);
  }
}

// --- plastic points, axes, nodes, fixities, labels ------------------------------------------------

void TVisualizationStructures2D::DrawStructurePlasticPoints() {
  DrawStructureTypePlasticPoints(TStructureType::fsInterface, FShowsStructureWithConnectivityOffset);
  DrawStructureTypePlasticPoints(TStructureType::fsDiscontinuity2D, FShowsStructureWithConnectivityOffset);
}

void TVisualizationStructures2D::DrawStructureAxes() {
  const TDisplayManager& display = *DisplayManager();
  if (!display.FlagManager().IsGeometryFlagSet(structure_scene_flags::kStructureAxes)) return;
  if (!display.IsLinearMoment() && !display.IsPlaneMoment() && !display.IsForce() && !display.IsStress() &&
      !display.IsLinearForce() && !display.IsLocalDisplacement() && !display.IsWaterFlow())
    return;
  std::unordered_set<const TStructureGroup*> met;
  // The order of the two tests matters: a disabled structure is passed over before its group is
  // entered in the set, so the next enabled structure of that group still gets the axes.
  for (TStructure* structure : FStructures) {
    // Structures outside every small group count as one group together.
    if (!structure->Enabled() || !met.insert(structure->SmallGroup()).second) continue;
    DrawLocalAxes(structure);
  }
}

void TVisualizationStructures2D::DrawLocalAxes(TStructure* AStructure) {
  const TStructureCoordSystem& axes = AStructure->LocalCoords();
  // With a mesh diagonal of 50 and a scale factor of 1 the arrows are 50 * 0.02 = 1 long. The
  // origin is then moved 0.1 along Axis2, off the structure's line, and the numbers stand at 1.1,
  // just beyond the tips.
  const double x = DataModel()->MeshDiag() * vs2do::kAxesLength *
                   DisplayManager()->ScaleFactors().GetScaleFactor(TScaleGroup::sgLocalAxes);
  const TStructureNodeList& nodes = AStructure->Nodes();
  TQvxPointRec base = axes.Location;
  // A curved structure carries its axes at the middle node, index 2 of 5, instead of at Location.
  // The count is tested before indexing, and an empty list or a missing middle node falls back to
  // Location.
  if (AStructure->IsCurved() && nodes.Count() > 0 && nodes.Items(nodes.Count() / 2))
    base = DeformationHelper().GetNodePosition(nodes.Items(nodes.Count() / 2), false, nullptr, nullptr);
  base = base + (0.1 * x) * axes.Axis2;
  const TColorManager& colors = Project()->GetColorManager();
  // The tuples hold pointers into axes, so axes must outlive the loop.
  const std::array<std::tuple<const TQvxPointRec*, int, const char*>, 2> arrows{
      {{&axes.Axis1, clAxes1, "1"}, {&axes.Axis2, clAxes2, "2"}}};
  for (const auto& [axis, color, text] : arrows) {
    PlotData()->AddArrow(base, base + x * *axis, colors.GetColor(color), vs2do::kArrowWidth,
                         TPlotRecLayer::layerStructures);
    PlotData()->AddText(base + (1.1 * x) * *axis, text, TAlignment::taCenter, TVerticalAlignment::taVerticalCenter, 0,
                        "Tahoma", vs2do::kFontSize, {TFontStyle::fsBold}, colors.GetColor(clPenColor),
                        colors.GetColor(clContourAxisBg), true, TPlotRecLayer::layerStructures);
  }
}

void TVisualizationStructures2D::DrawNodes() {
  if (DisplayManager()->PlotType() == TPlotType::ptNodeLabels) return;
  for (TStructure* structure : FStructures) {
    if (!structure->Enabled()) continue;
    EnumerateNodes(*structure, FDrawBothSidesForDiscontinuity, [&](const TNode& ANode) {
      if (ANode) DrawNodeSymbol(ANode, Drawn(structure, ANode), vs2do::kSymbolNormal);
    });
  }
}

void TVisualizationStructures2D::DrawFixities() {
  if (!DisplayManager()->FlagManager().IsGeometryFlagSet(structure_scene_flags::kFixities)) return;
  TDataModel& model = *DataModel();
  // The three number sets are built once before the loops, so each node costs three lookups
  // instead of a search through the fixation lists. The sets are independent: a node fixed in X
  // and Y gets both symbols at the same position.
  const std::array<std::pair<std::unordered_set<std::int32_t>, TSymbol>, 3> fixities{
      {{NodeNumberSet(model.FixationsX()), TSymbol::symXFixation},
       {NodeNumberSet(model.FixationsY()), TSymbol::symYFixation},
       {NodeNumberSet(model.RotFix()), TSymbol::symRotFix}}};
  const TColor color = Project()->GetColorManager().GetColor(clFixations);
  for (TStructure* structure : FStructures) {
    if (!structure->Enabled()) continue;
    for (const TNode& node : structure->Nodes()) {
      if (!node) continue;
      const TQvxPointRec position = Drawn(structure, node);
      for (const auto& [ids, symbol] : fixities)
        if (ids.contains(node.ID()))
          PlotData()->AddSymbol(position, symbol, TPlotRecReference{}, vs2do::kFixitySize, color, true, false,
                                TPlotRecLayer::layerGeo, nullptr, false);
    }
  }
}

void TVisualizationStructures2D::DrawNodeValueLabels() {
  // The pipes are drawn here because DrawStructureDiagrams has no case for the node label plot.
  // Each label gets its position from Drawn as well, so it belongs to the same drawn node, before
  // any side offset.
  for (TStructure* structure : FStructures) DrawLineStructure(structure, GetDummyElementSide(structure));
  AddNodeValueLabels(
      *PlotData(), *DataModel(), DisplayedContourType(), Project()->GetColorManager().GetColor(clNodes), FStructures,
      [this](TStructure* AStructure, const TNode& ANode) { return Drawn(AStructure, ANode); },
      [](const TStructure&) { return vs2do::kLabelNormal; });
}

}  // namespace qvx
