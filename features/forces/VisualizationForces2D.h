// The scene of a forces view in a 2D project: the 2D model as every model view
// draws it (without its own loads and prescribed displacements), and on top of
// it what the view's force data holds for the selected soil body. The force
// flags of the view's flag manager decide what appears: as loads, the
// distributions of water pressure, normal, shear and total stress along the
// body's boundary (filled where compressive, outlined everywhere) with the
// line loads and prescribed displacements on it; as equivalent forces, the
// resultants of the straight runs and load groups; as forces, the node forces;
// as total forces, the weight and the totals at the centre of gravity. Point
// loads, structures and anchors show with equivalent forces or forces.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/QvxPoint.h"
#include "visualization/scene/VisualizationModel2D.h"

namespace qvx {

class TForceData;
class TSFSide;
class TPlotRecLinePieces;
class TPlotRecTris;

// The force flags of a forces view (geometry flags 45 to 60).
namespace forces_flags {
inline constexpr int kGravityForce = 45;
inline constexpr int kLoadsLoad = 46;
inline constexpr int kPresDisplLoad = 47;
inline constexpr int kStructureForce = 48;
inline constexpr int kWaterPressureForce = 49;
inline constexpr int kNormalSoilStress = 50;
inline constexpr int kShearSoilStress = 51;
inline constexpr int kForcesAsLoads = 52;
inline constexpr int kForcesAsForces = 53;
inline constexpr int kForcesAsEquivalentForces = 54;
inline constexpr int kForcesAsTotalForces = 55;
inline constexpr int kWaterPressureEquivalentForce = 56;
inline constexpr int kSoilStressEquivalentForce = 57;
inline constexpr int kTotalStress = 58;
inline constexpr int kLoadsEquivalentForce = 59;
inline constexpr int kPresDisplEquivalentForce = 60;
}  // namespace forces_flags

class TVisualizationForces2D : public TVisualizationModel2D {
public:
  // Arrows of every kind are this wide.
  static constexpr double kArrowWidth = 2.0;
  // Node values at or below this in size count as zero when looking for a sign change.
  static constexpr double kSignTolerance = 1e-15;
  // Offsets, forces and values at or below this in size draw nothing.
  static constexpr double kDrawTolerance = 1e-5;

  // The distributions along the boundary (0: the boundary itself).
  enum TDistributionKind : std::uint8_t { dkBoundary = 0, dkWater = 1, dkNormal = 2, dkShear = 3, dkTotal = 4 };

  // AForceData is not owned and only read; it outlives the scene.
  TVisualizationForces2D(TDisplayManager* ADisplayManager, TVisualizationProject_Abstract* AProject,
                         TStateManager* AVisibilityManager, const TForceData* AForceData);
  ~TVisualizationForces2D() override;
  std::string ClassName() const override { return "TVisualizationForces2D"; }

  const TForceData* ForceData() const { return FForceData; }
  // The records of the distributions of the last build; null before the first.
  TPlotRecTris* ForcesResultTris() const { return FForcesResultTris; }
  TPlotRecLinePieces* ForcesResultLines() const { return FForcesResultLines; }

  // The model's own loads are not drawn in a forces view.
  void DrawLoads() override {}

  // The value of a distribution at node ANode of the side.
  static double GetDistributionValue(const TSFSide& ASide, std::int32_t ANode, TDistributionKind AKind);
  // Both node values of the segment are non-zero and of opposite sign.
  static bool HasSignChange(const TSFSide& ASide, std::int32_t ASegment, TDistributionKind AKind);
  // Where along the segment the distribution passes zero (0 .. 1).
  static double GetZeroCrossingFraction(const TSFSide& ASide, std::int32_t ASegment, TDistributionKind AKind);

protected:
  void BuildScene() override;

private:
  bool flag(int AFlag) const;
  TColor color(int AColorSlot) const;
  void UpdateAutoScaleFactors();
  // h(v): how far the diagram of value v stands out along the side's direction.
  double offset(double AValue) const;
  TQvxPointRec plainPosition(const TSFSide& ASide, std::int32_t ANode);
  TQvxPointRec drawnPosition(const TSFSide& ASide, std::int32_t ANode);
  // The side's direction at a node, and between two nodes (circular sides turn).
  TQvxPointRec direction(const TSFSide& ASide, std::int32_t ANode);
  TQvxPointRec direction(const TSFSide& ASide, std::int32_t ASegment, double AT);
  void cacheSide(const TSFSide& ASide);
  TQvxPointRec GetNodeDistributionPoint(const TSFSide& ASide, std::int32_t ANode, TDistributionKind AKind);
  double InterpolateDistributionValue(const TSFSide& ASide, std::int32_t ASegment, TDistributionKind AKind,
                                      double AT) const;
  TQvxPointRec GetDistributionPoint(const TSFSide& ASide, std::int32_t ASegment, TDistributionKind AKind, double AT);
  TQvxPointRec GetZeroCrossingPoint(const TSFSide& ASide, std::int32_t ASegment, TDistributionKind AKind);
  TColor GetDistributionFillColor(TDistributionKind AKind) const;
  TColor GetDistributionLineColor(TDistributionKind AKind) const;
  void DrawDistributionSegment(const TSFSide& ASide, std::int32_t ASegment, TDistributionKind AKind);
  void DrawDistributionSegmentWithSignChange(const TSFSide& ASide, std::int32_t ASegment, TDistributionKind AKind);
  void DrawDistribution(int AFlag, TDistributionKind AKind);
  void DrawTotalStressDistribution();
  void DrawTotalStressSegment(const TSFSide& ASide, std::int32_t ASegment, double AT0, double AT1);
  void fillQuad(const TSFSide& ASide, std::int32_t ASegment, double AT0, double AT1, TDistributionKind AA,
                TDistributionKind AB, TColor AColor);
  void outlineQuad(const TSFSide& ASide, std::int32_t ASegment, double AT0, double AT1, TDistributionKind AA,
                   TDistributionKind AB, TColor AColor);
  void DrawLineLoads();
  void DrawPrescribedDisplacements();
  void DrawResultants();
  void DrawEquivalentForces(int AFlag, int AStructureType, TColor AColor);
  void DrawStructuresForces(bool APointLoads, bool AOthers);
  void DrawGravityForce();
  void DrawNodeForces(bool AWater);
  void DrawTotals();
  // The arrow of a force F in sgForcesForce ending at X (or, with AAway, starting there).
  void forceArrow(const TQvxPointRec& AX, const TQvxPointRec& AF, TColor AColor, bool AAway = false);
  void arrow(const TQvxPointRec& AFrom, const TQvxPointRec& ATo, TColor AColor);

  const TForceData* FForceData;
  TPlotRecTris* FForcesResultTris = nullptr;
  TPlotRecLinePieces* FForcesResultLines = nullptr;
  // The positions (without the connectivity offset) and the normal of the side drawn last.
  const TSFSide* FPositionsOf = nullptr;
  std::vector<TQvxPointRec> FPositions;
  TQvxPointRec FNormal{0, 0, 0};
};

}  // namespace qvx
