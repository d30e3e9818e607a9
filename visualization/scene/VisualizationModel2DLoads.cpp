// The loads, boundary conditions and level lines of the 2D model view: point,
// line and water loads, prescribed displacements and the reaction forces at
// them as arrows scaled to the model, the groundwater and thermal boundary
// conditions as thick poly-pipes along element sides, and the phreatic level
// and frost line.
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/Poly.h"
#include "core/QvxIntegerList.h"
#include "core/VectorGeometryDouble.h"
#include "model/BoundaryConditions.h"
#include "model/GenInfo.h"
#include "model/datamodel/EntityModel.h"
#include "model/datamodel/EntityStates.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/Structure.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/FlagManager.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/ScaleFactorManager.h"
#include "visualization/core/VisualizationProject.h"
#include "visualization/scene/VisualizationModel2D.h"

namespace qvx {
namespace visualization_model_2d_loads {

// A load of unit size is drawn this part of the mesh diagonal long (times its scale factor).
constexpr double kLoadLengthPart = 0.03;
constexpr double kArrowLineWidth = 2.0;
constexpr std::int32_t kBoundaryPipeWidth = 3;
constexpr double kLevelLineWidth = 2.0;
// Moments and water loads up to this size are not drawn.
constexpr double kSmallestMoment = 1e-5;
constexpr double kSmallestWaterLoad = 1e-5;

bool AllNaN(const TQvxPointRec& AVector) {
  return std::isnan(AVector.X) && std::isnan(AVector.Y) && std::isnan(AVector.Z);
}

}  // namespace visualization_model_2d_loads

namespace vm2l = visualization_model_2d_loads;

double TVisualizationModel2D::LoadLength(TScaleGroup AScaleGroup) const {
  return DataModel()->MeshDiag() * vm2l::kLoadLengthPart * DisplayManager()->ScaleFactors().GetScaleFactor(AScaleGroup);
}

TQvxPointRec TVisualizationModel2D::LoadVector(TContourType AContourType, TStructure* AStructure, const TNode& ANode,
                                               bool* AAvailable) {
  bool hidden = false;
  const TQvxPointRec vector =
      DataModel()->GetStructureNodeContourTypeVector(AContourType, AStructure, ANode, false, &hidden);
  if (AAvailable) *AAvailable = !hidden;
  return hidden ? TQvxPointRec{0, 0, 0} : vector;
}

TQvxPointRec TVisualizationModel2D::LoadNodePosition(TStructure* AStructure, const TNode& ANode) {
  return DeformationHelper().GetNodePosition(ANode, DisplayManager()->IsConnectivityPlot(), AStructure, nullptr);
}

void TVisualizationModel2D::AddLoadOutline(std::span<const TQvxPointRec> APoints, TColor AColor) {
  for (std::size_t j = 0; j + 1 < APoints.size(); ++j)
    PlotData()->AddLine(APoints[j], APoints[j + 1], AColor, TPenStyle::psSolid, 0, TPlotRecLayer::layerMain);
}

void TVisualizationModel2D::DrawLoads() {
  // The new calculation kernel's models carry their loads elsewhere.
  if (!DataModel() || !PlotData() || DataModel()->IsTessik()) return;
  DrawPointLoadArrows();
  DrawLineLoadArrows();
  DrawWaterLoadArrows();
  DrawPrescribedDisplacementArrows();
  DrawReactionForceArrows();
}

void TVisualizationModel2D::DrawPointLoadArrows() {
  const TColor color = Project()->GetColorManager().GetColor(clPointLoad);
  const double d = LoadLength(TScaleGroup::sgLoadPoint);
  for (TStructure* load : DataModel()->GetStructureTypeList(TStructureType::fsPointLoad)) {
    if (!IsStructureVisible(load) || load->Forces().Count() == 0 || load->Nodes().Count() == 0) continue;
    const TNode node = load->Nodes().Items(0);
    if (!node) continue;
    const TQvxPointRec p = LoadNodePosition(load, node);
    bool hidden = false;
    const double moment = DataModel()->GetStructureNodeContourTypeData(TContourType::ctM, load, node, false, &hidden);
    if (!hidden && std::isfinite(moment) && !geometry_compare::SameValue(std::fabs(moment), 0, vm2l::kSmallestMoment))
      PlotData()->AddRotationArrow(p, -moment, color, vm2l::kArrowLineWidth, TPlotRecLayer::layerStructures);
    // Loads point at their node; a zero force gives an arrow of no length.
    const TQvxPointRec force =
        LoadVector(TContourType::ctF, load, node, nullptr) + LoadVector(TContourType::ctFdyn, load, node, nullptr);
    PlotData()->AddArrow(p - d * force, p, color, vm2l::kArrowLineWidth, TPlotRecLayer::layerStructures);
  }
}

void TVisualizationModel2D::DrawLineLoadArrows() {
  const TColor color = Project()->GetColorManager().GetColor(clLineLoad);
  const double d = LoadLength(TScaleGroup::sgLoadLine);
  std::vector<TQvxPointRec> tails;
  for (TStructure* load : DataModel()->GetStructureTypeList(TStructureType::fsLineLoad)) {
    if (!IsStructureVisible(load)) continue;
    tails.clear();
    const std::int32_t count = std::min(load->Forces().Count(), load->Nodes().Count());
    for (std::int32_t i = 0; i < count; ++i) {
      // A node the mesh does not have carries nothing.
      const TNode node = load->Nodes().Items(i);
      if (!node) continue;
      const TQvxPointRec p = LoadNodePosition(load, node);
      const TQvxPointRec q =
          LoadVector(TContourType::ctq, load, node, nullptr) + LoadVector(TContourType::ctqdyn, load, node, nullptr);
      tails.push_back(p - d * q);
      PlotData()->AddArrow(tails.back(), p, color, vm2l::kArrowLineWidth, TPlotRecLayer::layerStructures);
    }
    AddLoadOutline(tails, color);
  }
}

void TVisualizationModel2D::DrawWaterLoadArrows() {
  const TColor color = Project()->GetColorManager().GetColor(clWaterLoad);
  const double d = LoadLength(TScaleGroup::sgWaterLoad);
  std::vector<TQvxPointRec> tails;
  for (TStructure* load : DataModel()->GetStructureTypeList(TStructureType::fsWDistLoad)) {
    if (!IsStructureVisible(load)) continue;
    tails.clear();
    bool drawn = false;
    for (const TNode node : load->Nodes()) {
      if (!node) continue;
      const TQvxPointRec p = LoadNodePosition(load, node);
      bool available = false;
      const TQvxPointRec w = LoadVector(TContourType::ctWaterLoad, load, node, &available);
      // A node without a value keeps the outline at the node.
      tails.push_back(available ? p - d * w : p);
      if (available && w.Length() >= vm2l::kSmallestWaterLoad) {
        PlotData()->AddArrow(tails.back(), p, color, vm2l::kArrowLineWidth, TPlotRecLayer::layerStructures);
        drawn = true;
      }
    }
    // A load too small everywhere shows nothing at all.
    if (drawn) AddLoadOutline(tails, color);
  }
}

void TVisualizationModel2D::DrawPrescribedDisplacementArrows() {
  const TColor color = Project()->GetColorManager().GetColor(clPrescribedDisplacements);
  const double d = LoadLength(TScaleGroup::sgPrescDispl);
  std::vector<TQvxPointRec> heads;
  for (TStructure* load : DataModel()->GetStructureTypeList(TStructureType::fsPrediscDispl)) {
    if (!IsStructureVisible(load)) continue;
    heads.clear();
    const std::int32_t count = std::min(load->Forces().Count(), load->Nodes().Count());
    for (std::int32_t i = 0; i < count; ++i) {
      const TNode node = load->Nodes().Items(i);
      if (!node) continue;
      const TQvxPointRec p = LoadNodePosition(load, node);
      bool available = false;
      const TQvxPointRec condition =
          LoadVector(TContourType::ctPrescribedDisplacementCondition, load, node, &available);
      // A node free in every direction takes no part.
      if (!available || vm2l::AllNaN(condition)) continue;
      TQvxPointRec u = LoadVector(TContourType::ctPrescribedDisplacement, load, node, &available);
      if (!available) {
        heads.push_back(p);
        continue;
      }
      // Free directions are not moved.
      if (std::isnan(condition.X)) u.X = 0;
      if (std::isnan(condition.Y)) u.Y = 0;
      if (std::isnan(condition.Z)) u.Z = 0;
      heads.push_back(p + d * u);
      // Prescribed displacements point away from their node.
      PlotData()->AddArrow(p, heads.back(), color, vm2l::kArrowLineWidth, TPlotRecLayer::layerStructures);
    }
    AddLoadOutline(heads, color);
  }
}

void TVisualizationModel2D::DrawReactionForceArrows() {
  const TModel* entities = Project()->GetModel();
  TEntity* reactions = entities ? entities->ReactionForces() : nullptr;
  if (!reactions) return;
  if (VisibilityManager() && VisibilityManager()->Visibilities().GetTriState(reactions) == TTriState::sFalse) return;
  const TColor color = Project()->GetColorManager().GetColor(clPointLoad);
  const double d = LoadLength(TScaleGroup::sgReactionForce);
  // The prescribed displacements' own visibility does not matter here.
  for (TStructure* load : DataModel()->GetStructureTypeList(TStructureType::fsPrediscDispl)) {
    if (!load || load->Forces().Count() == 0 || load->Nodes().Count() == 0) continue;
    const TNode node = load->Nodes().Items(0);
    if (!node) continue;
    bool available = false;
    const TQvxPointRec r = LoadVector(TContourType::ctReactionForce, load, node, &available);
    if (!available) continue;
    const TQvxPointRec p = LoadNodePosition(load, node);
    PlotData()->AddArrow(p - d * r, p, color, vm2l::kArrowLineWidth, TPlotRecLayer::layerStructures);
  }
}

// --- boundary conditions and level lines ------------------------------------------------------

void TVisualizationModel2D::DrawBoundaryConditions() {
  using namespace model_2d_flags;
  const TBoundaryConditions& boundaries = DataModel()->BoundaryConditions();
  const TColorManager& colors = Project()->GetColorManager();
  constexpr auto geo = TPlotRecLayer::layerGeo;
  // The viscous boundary lies with the soil, the others above it.
  DrawBoundary(boundaries.ViscousNodes(), kFixities, kViscousBoundary, colors.GetColor(clViscousBoundary),
               TPlotRecLayer::layerMain);
  DrawBoundary(boundaries.ClosedNodes(), kClosedBoundary, kClosedBoundary, colors.GetColor(clBoundaryClosed), geo);
  DrawBoundary(boundaries.SeepageNodes(), kSeepageBoundary, kSeepageBoundary, colors.GetColor(clBoundarySeepage), geo);
  DrawBoundary(boundaries.InfiltrationNodes(), kInfiltrationBoundary, kInfiltrationBoundary,
               colors.GetColor(clBoundaryInfiltration), geo);
  DrawBoundary(boundaries.FluxNodes(), kFluxBoundary, kFluxBoundary, colors.GetColor(clBoundaryFlux), geo);
  DrawBoundary(boundaries.HeadNodes(), kHeadBoundary, kHeadBoundary, colors.GetColor(clBoundaryHead), geo);
}

void TVisualizationModel2D::DrawBoundary(const TQvxIntegerList& ANodes, int AFlagA, int AFlagB, TColor AColor,
                                         TPlotRecLayer ALayer) {
  const TFlagManager& flags = DisplayManager()->FlagManager();
  if (!flags.IsGeometryFlagSet(AFlagA) && !flags.IsGeometryFlagSet(AFlagB)) return;
  TDataModel& model = *DataModel();
  const std::int32_t sideNodes = model.GenInfo() ? model.GenInfo()->NrSideNodes() : 0;
  if (sideNodes <= 0) return;
  const bool connectivity = DisplayManager()->IsConnectivityPlot();
  TPoly side;
  // Each side is SideNodes numbers; what is left over at the end is no side.
  for (std::int32_t i = 0; i + sideNodes <= ANodes.Count(); i += sideNodes) {
    side.Clear();
    // A number without a node in the mesh is skipped; the side goes on with the next.
    for (std::int32_t k = 0; k < sideNodes; ++k)
      if (const TNode node = model.Nodes().Get(ANodes.Get(i + k)))
        side.Add(DeformationHelper().GetNodePosition(node, connectivity, nullptr, nullptr));
    PlotData()->AddPolyPipes(side, AColor, vm2l::kBoundaryPipeWidth, ALayer);
  }
}

void TVisualizationModel2D::DrawLevelLine(int AFlag, TNodeList* (TDataModel::*ALine)(), int AColorEntry) {
  TDataModel& model = *DataModel();
  if (!DisplayManager()->FlagManager().IsGeometryFlagSet(AFlag) || !model.ShouldHaveIsoLevel()) return;
  const TNodeList* line = (model.*ALine)();
  if (!line) return;
  const TColor color = Project()->GetColorManager().GetColor(AColorEntry);
  // Pieces are node pairs; an odd last node is no piece. The lines stay where
  // the levels are, whatever the view does with the mesh.
  for (std::int32_t k = 0; k < line->Count() / 2; ++k)
    PlotData()->AddPipe(line->Items(2 * k).Coord(), line->Items(2 * k + 1).Coord(), color, vm2l::kLevelLineWidth,
                        TPlotRecLayer::layerGeo);
}

}  // namespace qvx
