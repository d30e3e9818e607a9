// The scene of a forces view in a 3D project: the 3D model as every model view
// draws it and, on top of it, what the view's force data holds for the selected
// soil body. As loads: surfaces of normal soil stress and of water pressure
// over the body's six-node boundary faces, with an arrow at every node whose
// value counts, and the shear traction at every face node; as equivalent
// forces the resultants of the plane runs; as total forces the weight and the
// totals at the centre of gravity; as forces the node forces. Loads,
// prescribed displacements, structures and the total-stress distribution are
// the 2D scene's only. The view flag "Axes" decides whether the axes are drawn.
#pragma once

#include <string>

#include "core/QvxPoint.h"
#include "model/ShapeData.h"
#include "visualization/scene/VisualizationModel3D.h"

namespace qvx {

class TForceData;
class TSFSide;

class TVisualizationForces3D : public TVisualizationModel3D {
public:
  static constexpr double kArrowWidth = 2.0;
  // Node values at or below this in size draw no arrow.
  static constexpr double kValueTolerance = 1e-5;
  // Soil-stress drawings are pure red, the weight black.
  static constexpr TColor kSoilStressColor = 0x0000FF;
  static constexpr TColor kGravityColor = 0x000000;

  // AForceData is not owned and only read; it outlives the scene.
  TVisualizationForces3D(TDisplayManager* ADisplayManager, TVisualizationProject_Abstract* AProject,
                         TStateManager* AVisibilityManager, const TForceData* AForceData);
  ~TVisualizationForces3D() override;
  std::string ClassName() const override { return "TVisualizationForces3D"; }

  const TForceData* ForceData() const { return FForceData; }

protected:
  void BuildScene() override;

private:
  bool flag(int AFlag) const;
  void UpdateAutoScaleFactors();
  TQvxPointRec position(const TSFSide& ASide, std::int32_t ANode);
  // A surface of node values over every face (ANormal: normal stress, else water pressure).
  void DrawStressSurface(bool ANormal, TColor AColor);
  void DrawShearSoilStress();
  void DrawResultants();
  void DrawTotals();
  void DrawNodeForces();
  // The arrow of F in sgForcesForce ending at X.
  void forceArrow(const TQvxPointRec& AX, const TQvxPointRec& AF, TColor AColor, TPlotRecLayer ALayer);

  const TForceData* FForceData;
};

}  // namespace qvx
