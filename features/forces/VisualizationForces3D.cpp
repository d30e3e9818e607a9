/*
 * Turns the force data of one soil body into arrows, outlines and triangles in the plot data, then
 * lets the 3D model scene add its own records. A build first derives the scale factors from the
 * maxima of the force data; the drawing steps read those factors back, so scaling has to come
 * before them. Arrows end at the point where the force or stress acts, and their length is the
 * value times the scale factor. Between builds the class itself keeps only the pointer to the
 * force data.
 */
#include "features/forces/VisualizationForces3D.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

#include "core/Poly.h"
#include "features/forces/SoilBodyForceData.h"
#include "features/forces/VisualizationForces2D.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRecRenderer.h"
#include "visualization/core/VisualizationProject.h"

namespace qvx {

using R = TQvxPointRec;

// AForceData may be null: BuildScene then draws the model without any forces.
TVisualizationForces3D::TVisualizationForces3D(TDisplayManager* ADisplayManager,
                                               TVisualizationProject_Abstract* AProject,
                                               TStateManager* AVisibilityManager, const TForceData* AForceData)
    : TVisualizationModel3D(ADisplayManager, AProject, AVisibilityManager), FForceData(AForceData) {}

TVisualizationForces3D::~TVisualizationForces3D() = default;

bool TVisualizationForces3D::flag(int AFlag) const { return DisplayManager()->FlagManager().IsGeometryFlagSet(AFlag); }

// Surfaces, shear arrows and node forces all take their node positions from here, so they agree on
// where a node is drawn, in a connectivity plot too. Resultants and totals use points stored in
// the force data instead.
R TVisualizationForces3D::position(const TSFSide& ASide, std::int32_t ANode) {
  return DeformationHelper().GetNodePosition(ASide.GetNodes(ANode), DisplayManager()->IsConnectivityPlot(), nullptr,
                                             ASide.InsideSoil());
}

void TVisualizationForces3D::forceArrow(const R& AX, const R& AF, TColor AColor, TPlotRecLayer ALayer) {
  const double k = DisplayManager()->ScaleFactors().GetScaleFactor(TScaleGroup::sgForcesForce);
  PlotData()->AddArrow(AX - k * AF, AX, AColor, kArrowWidth, ALayer);
}

void TVisualizationForces3D::UpdateAutoScaleFactors() {
  TScaleFactorManager& scales = DisplayManager()->ScaleFactors();
  // The larger maximum counts: 200 for soil and 300 for structures give v = 300, passed on as 300
  // in the manual branch and as 90 in the other.
  const double v = std::max(FForceData->CalculateMaxSoilForce().Value, FForceData->CalculateMaxStructureForce().Value);
  const double sigma = FForceData->CalculateMaxStress().Value;
  // The scaling type of sgForcesForce alone picks the branch; in the manual case both groups end
  // up set to manual.
  if (scales.GetScalingType(TScaleGroup::sgForcesForce) == TScalingType::stManualScaling) {
    scales.SetAutoScaleFactor(TScaleGroup::sgForcesForce, v);
    scales.SetAutoScaleFactor(TScaleGroup::sgForcesLoad, 0.3 * sigma);
    scales.SetScalingType(TScaleGroup::sgForcesForce, TScalingType::stManualScaling);
    scales.SetScalingType(TScaleGroup::sgForcesLoad, TScalingType::stManualScaling);
  } else {
    scales.SetAutoScaleFactor(TScaleGroup::sgForcesForce, 0.3 * v);
    scales.SetAutoScaleFactor(TScaleGroup::sgForcesLoad, sigma);
  }
}

void TVisualizationForces3D::DrawStressSurface(bool ANormal, TColor AColor) {
  const double k = DisplayManager()->ScaleFactors().GetScaleFactor(TScaleGroup::sgForcesLoad);
  const TSFSideList& sides = FForceData->SideStructure().SideList();
  for (int s = 0; s < sides.Count(); ++s) {
    const TSFSide& side = *sides.Items(s);
    // The outline order and the triangles below are fixed for six nodes, so other faces are passed
    // over.
    if (side.NodeCount() != 6) continue;
    const R n = side.Normal().AsQvxPointRec();
    std::array<R, 6> e;
    bool any = false;
    for (std::int32_t i = 0; i < 6; ++i) {
      const TSFForces& forces = side.GetForces(i);
      const double v = ANormal ? forces.SoilStressNormalLoadValue() : forces.WaterLoadValue();
      const R x = position(side, i);
      // A positive value moves the point against the normal: v = 50 and k = 0.01 put it 0.5 away
      // from the node. A negative value moves it to the other side, and the arrow still ends at
      // the node.
      e[i] = x - (v * k) * n;
      if (std::fabs(v) > kValueTolerance) {
        PlotData()->AddArrow(e[i], x, AColor, kArrowWidth, TPlotRecLayer::layerAboveStructures);
        any = true;
      }
    }
    // One node above the tolerance is enough to draw the whole surface; the other nodes then still
    // shape it, only without an arrow.
    if (!any) continue;
    TPoly outline;
    // Walks round the face with each mid-side node between its corners: 3 lies between 0 and 1, 4
    // between 1 and 2, 5 between 2 and 0.
    for (const int i : {0, 3, 1, 4, 2, 5}) outline.Add(e[i]);
    PlotData()->AddPolyLine(outline, AColor, TPenStyle::psSolid, TPlotRecLayer::layerAboveStructures);
    // Three triangles at the corners and one in the middle joining the mid-side nodes, so the
    // surface follows all six values.
    constexpr int kTriangles[4][3] = {{0, 3, 5}, {3, 1, 4}, {4, 2, 5}, {5, 3, 4}};
    for (const auto& t : kTriangles)
      PlotData()->AddTriangle(e[t[0]], e[t[1]], e[t[2]], AColor, TPlotRecLayer::layerAboveStructures, nullptr, true,
                              true);
  }
}

// The in-plane traction at every face node: an arrow ending at the node along
// S·S_Axis + T·T_Axis of the run that holds the face (none for a face outside every run).
void TVisualizationForces3D::DrawShearSoilStress() {
  if (!flag(forces_flags::kShearSoilStress)) return;
  const double k = DisplayManager()->ScaleFactors().GetScaleFactor(TScaleGroup::sgForcesLoad);
  // The runs compute their axes when read; that changes no force data.
  auto& runs = const_cast<TSFSideListList&>(FForceData->SideStructure().StraightSides());
  // The axes are copied per face, keyed by the face's address. try_emplace keeps the first entry,
  // so a face found in two runs uses the axes of the earlier one.
  std::unordered_map<const TSFSide*, std::pair<R, R>> axes;
  for (int r = 0; r < runs.Count(); ++r) {
    TEQSFSideList& run = *runs.Items(r);
    const R s = run.S_Axis().AsQvxPointRec();
    const R t = run.T_Axis().AsQvxPointRec();
    for (int i = 0; i < run.Count(); ++i) axes.try_emplace(run.Items(i), s, t);
  }
  const TSFSideList& sides = FForceData->SideStructure().SideList();
  for (int s = 0; s < sides.Count(); ++s) {
    const TSFSide& side = *sides.Items(s);
    const auto found = axes.find(&side);
    for (std::int32_t i = 0; i < side.NodeCount(); ++i) {
      const TSFForces& forces = side.GetForces(i);
      R traction{0, 0, 0};
      if (found != axes.end())
        traction = forces.SoilStressShearLoadSValue() * found->second.first +
                   forces.SoilStressShearLoadTValue() * found->second.second;
      const R x = position(side, i);
      // With k = 0.1, S = 3 and T = 4 the arrow starts 0.3 back along the S axis and 0.4 back
      // along the T axis, giving a length of 0.5 for perpendicular unit axes.
      PlotData()->AddArrow(x - k * traction, x, kSoilStressColor, kArrowWidth, TPlotRecLayer::layerAboveStructures);
    }
  }
}

// The soil resultants have no flag of their own here: they appear whenever this is called, while
// the water resultants also need the water pressure flag.
void TVisualizationForces3D::DrawResultants() {
  const TColor water = Project()->GetColorManager().GetColor(clWaterLoad);
  const TSFSideListList& runs = FForceData->SideStructure().StraightSides();
  if (flag(forces_flags::kWaterPressureForce))
    for (int r = 0; r < runs.Count(); ++r)
      forceArrow(runs.Items(r)->WaterPressureLocation().AsQvxPointRec(),
                 runs.Items(r)->WaterPressureForce().AsQvxPointRec(), water, TPlotRecLayer::layerStructures);
  for (int r = 0; r < runs.Count(); ++r)
    forceArrow(runs.Items(r)->SoilStressLocation().AsQvxPointRec(), runs.Items(r)->SoilStressForce().AsQvxPointRec(),
               kSoilStressColor, TPlotRecLayer::layerStructures);
}

// The arrows share one end point, the centre of gravity, so their heads meet there. The soil total
// is drawn without a further flag.
void TVisualizationForces3D::DrawTotals() {
  const R g = FForceData->GravityPoint().AsQvxPointRec();
  if (flag(forces_flags::kGravityForce))
    forceArrow(g, FForceData->GravityForce().AsQvxPointRec(), kGravityColor, TPlotRecLayer::layerStructures);
  if (flag(forces_flags::kWaterPressureForce))
    forceArrow(g, FForceData->TotalWaterPressure().AsQvxPointRec(), Project()->GetColorManager().GetColor(clWaterLoad),
               TPlotRecLayer::layerStructures);
  forceArrow(g, FForceData->TotalSoilStress().AsQvxPointRec(), kSoilStressColor, TPlotRecLayer::layerStructures);
}

void TVisualizationForces3D::DrawNodeForces() {
  const TSFSideList& sides = FForceData->SideStructure().SideList();
  for (int s = 0; s < sides.Count(); ++s) {
    const TSFSide& side = *sides.Items(s);
    for (std::int32_t i = 0; i < side.NodeCount(); ++i)
      forceArrow(position(side, i), side.GetForces(i).SoilStressForce().AsQvxPointRec(), kSoilStressColor,
                 TPlotRecLayer::layerAboveStructures);
  }
  // The soil forces are already drawn at this point; leaving here skips only the water forces.
  if (!flag(forces_flags::kWaterPressureForce)) return;
  const TColor water = Project()->GetColorManager().GetColor(clWaterLoad);
  for (int s = 0; s < sides.Count(); ++s) {
    const TSFSide& side = *sides.Items(s);
    for (std::int32_t i = 0; i < side.NodeCount(); ++i)
      forceArrow(position(side, i), side.GetForces(i).WaterForce().AsQvxPointRec(), water,
                 TPlotRecLayer::layerAboveStructures);
  }
}

// The four force modes are tested independently, so several can appear in one scene. The model is
// built last and in every case, even when there is no force data.
void TVisualizationForces3D::BuildScene() {
  if (PlotOutputSettings())
    PlotOutputSettings()->SetDrawAxes(DisplayManager()->FlagManager().IsViewFlagSet(TViewFlag::vfAxes));
  if (FForceData && PlotData() && Project()) {
    UpdateAutoScaleFactors();
    if (flag(forces_flags::kForcesAsLoads)) {
      if (flag(forces_flags::kNormalSoilStress)) DrawStressSurface(true, kSoilStressColor);
      DrawShearSoilStress();
      if (flag(forces_flags::kWaterPressureForce))
        DrawStressSurface(false, Project()->GetColorManager().GetColor(clWaterLoad));
    }
    if (flag(forces_flags::kForcesAsEquivalentForces)) DrawResultants();
    if (flag(forces_flags::kForcesAsTotalForces)) DrawTotals();
    if (flag(forces_flags::kForcesAsForces)) DrawNodeForces();
  }
  TVisualizationModel3D::BuildScene();
}

}  // namespace qvx
