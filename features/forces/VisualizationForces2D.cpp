/*
 * Builds the plot of the forces on a 2D soil body: stress diagrams along its sides, and arrows for
 * loads, node, structure, gravity, resultant and total forces. BuildScene drives it: it derives
 * the scale factors from the largest values in the force data, creates one triangle record and one
 * line record, and lets the display flags choose which draw methods run. The diagram methods turn
 * a value at a node, or part-way along a segment, into a point off the side and add shapes to
 * those two records, while arrows go straight to the plot data. Scale factors and records must
 * therefore exist before any drawing, and the cached positions of the current side are dropped
 * when a build starts.
 */
#include "features/forces/VisualizationForces2D.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/Box.h"
#include "core/Poly.h"
#include "features/forces/SoilBodyForceData.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/Structure.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/PlotRecTris.h"
#include "visualization/core/VisualizationProject.h"

namespace qvx {

namespace {

using Kind = TVisualizationForces2D::TDistributionKind;
using R = TQvxPointRec;
constexpr double kPi = 3.14159265358979323846;

// Angle in radians from 0 to pi. A vector without length gives 0, so towardsNormal leaves its
// vector as it is in that case.
double angleBetween(const R& A, const R& B) {
  const double la = A.Length(), lb = B.Length();
  if (la <= 0 || lb <= 0) return 0;
  // Rounding can push the quotient of two opposite vectors just below -1, where acos gives NaN.
  // NaN > pi/2 is false, so without the clamp towardsNormal would miss the turn exactly where it
  // is needed most.
  return std::acos(std::clamp((A.X * B.X + A.Y * B.Y + A.Z * B.Z) / (la * lb), -1.0, 1.0));
}

// The unit vector of AVector, turned to the normal's side when it points more than a right angle away.
R towardsNormal(R AVector, const R& ANormal) {
  AVector.Normalize();
  if (angleBetween(AVector, ANormal) > kPi / 2) AVector = -1.0 * AVector;
  return AVector;
}

// Anchors are told apart because DrawStructuresForces lets their arrows start at the force's
// location instead of ending there.
bool isAnchor(TStructureType AType) {
  return AType == TStructureType::fsFixedAnchor || AType == TStructureType::fsNodeToNodeAnchor;
}

}  // namespace

// AForceData may be null: BuildScene tests it before drawing. The draw methods use it without a
// test of their own, so they rely on being reached through BuildScene.
TVisualizationForces2D::TVisualizationForces2D(TDisplayManager* ADisplayManager,
                                               TVisualizationProject_Abstract* AProject,
                                               TStateManager* AVisibilityManager, const TForceData* AForceData)
    : TVisualizationModel2D(ADisplayManager, AProject, AVisibilityManager), FForceData(AForceData) {}

TVisualizationForces2D::~TVisualizationForces2D() = default;

bool TVisualizationForces2D::flag(int AFlag) const { return DisplayManager()->FlagManager().IsGeometryFlagSet(AFlag); }

TColor TVisualizationForces2D::color(int AColorSlot) const { return Project()->GetColorManager().GetColor(AColorSlot); }

// --- values and points --------------------------------------------------------------------

double TVisualizationForces2D::GetDistributionValue(const TSFSide& ASide, std::int32_t ANode, TDistributionKind AKind) {
  // Positive and negative values are kept apart here, because the sign later decides the side on
  // which the diagram lies and whether it is filled.
  const TSFForces& forces = ASide.GetForces(ANode);
  switch (AKind) {
    case dkWater: return forces.WaterLoadValue();
    case dkNormal: return forces.SoilStressNormalLoadValue();
    case dkShear: return forces.SoilStressShearLoadSValue();
    case dkTotal: return forces.WaterLoadValue() + forces.SoilStressNormalLoadValue();
    // The boundary is the side itself, a diagram whose value is 0 everywhere. It lets fillQuad and
    // outlineQuad use the side as one edge of an area.
    case dkBoundary: break;
  }
  return 0.0;
}

// ASegment runs from node ASegment to ASegment + 1, so it must be below NodeCount() - 1. Both
// values must exceed the tolerance: 4 and -12 are a change, while 0 and -12 are not, so a value
// that only touches zero does not split the segment.
bool TVisualizationForces2D::HasSignChange(const TSFSide& ASide, std::int32_t ASegment, TDistributionKind AKind) {
  const double a = GetDistributionValue(ASide, ASegment, AKind), b = GetDistributionValue(ASide, ASegment + 1, AKind);
  return std::fabs(a) > kSignTolerance && std::fabs(b) > kSignTolerance && a * b < 0;
}

// The zero point of the straight line between the two values, as a part of the segment: 4 and -12
// give 4 / (4 + 12) = 0.25. Absolute values are used, so 4 and 12 also give 0.25; the result is a
// crossing only where HasSignChange holds.
double TVisualizationForces2D::GetZeroCrossingFraction(const TSFSide& ASide, std::int32_t ASegment,
                                                       TDistributionKind AKind) {
  const double a = std::fabs(GetDistributionValue(ASide, ASegment, AKind));
  const double b = std::fabs(GetDistributionValue(ASide, ASegment + 1, AKind));
  // Two zero values would divide 0 by 0; they give the start of the segment instead.
  return a + b > 0 ? a / (a + b) : 0.0;
}

// The value's sign is turned before scaling, so the diagram's distance along direction() is that
// of -AValue. Every diagram point gets its distance here, which keeps the curves of water, soil
// and total stress on one scale.
double TVisualizationForces2D::offset(double AValue) const {
  return DisplayManager()->ScaleFactors().ScaleUsingStorageMeshDistance(TScaleGroup::sgForcesLoad, -AValue);
}

// The position without the shift of a connectivity plot, which drawnPosition does apply. ANode is
// not checked against the node count.
R TVisualizationForces2D::plainPosition(const TSFSide& ASide, std::int32_t ANode) {
  cacheSide(ASide);
  return FPositions[static_cast<std::size_t>(ANode)];
}

// The key is the side's address, so a change to a side's nodes goes unnoticed while the key stays
// the same. BuildScene clears the key for that reason. Switching to and fro between two sides
// gives right results but fills the cache anew each time.
void TVisualizationForces2D::cacheSide(const TSFSide& ASide) {
  // The sides are drawn one after the other: the positions and normal of the current one are kept.
  if (&ASide == FPositionsOf) return;
  FPositionsOf = &ASide;
  // The normal is kept with the positions, as both direction() methods need it for each point of
  // the side.
  FNormal = ASide.Normal().AsQvxPointRec();
  FPositions.resize(static_cast<std::size_t>(ASide.NodeCount()));
  for (std::int32_t i = 0; i < ASide.NodeCount(); ++i)
    FPositions[static_cast<std::size_t>(i)] =
        DeformationHelper().GetNodePosition(ASide.GetNodes(i), false, nullptr, ASide.InsideSoil());
}

R TVisualizationForces2D::drawnPosition(const TSFSide& ASide, std::int32_t ANode) {
  return DeformationHelper().GetNodePosition(ASide.GetNodes(ANode), DisplayManager()->IsConnectivityPlot(), nullptr,
                                             ASide.InsideSoil());
}

// On a straight side this is the side's normal at each node. On a circle it is the radius through
// the node, turned to the normal's side so that the diagram does not jump across the boundary from
// one node to the next.
R TVisualizationForces2D::direction(const TSFSide& ASide, std::int32_t ANode) {
  cacheSide(ASide);
  const R normal = FNormal;
  if (!ASide.IsCircle()) return normal;
  return towardsNormal(ASide.GetNodes(ANode).Coord() - ASide.CircleCenter(), normal);
}

// Inside a circle's segment the two radius vectors are mixed first and made a unit vector
// afterwards. AT = 0 and AT = 1 give the directions of the two nodes, so pieces of a segment join
// up with their neighbours.
R TVisualizationForces2D::direction(const TSFSide& ASide, std::int32_t ASegment, double AT) {
  cacheSide(ASide);
  const R normal = FNormal;
  if (!ASide.IsCircle()) return normal;
  const R& c = ASide.CircleCenter();
  return towardsNormal(
      (1 - AT) * (ASide.GetNodes(ASegment).Coord() - c) + AT * (ASide.GetNodes(ASegment + 1).Coord() - c), normal);
}

R TVisualizationForces2D::GetNodeDistributionPoint(const TSFSide& ASide, std::int32_t ANode, TDistributionKind AKind) {
  return plainPosition(ASide, ANode) + offset(GetDistributionValue(ASide, ANode, AKind)) * direction(ASide, ANode);
}

// Linear between the nodes: values -40 and -80 at AT = 0.25 give 0.75 * -40 + 0.25 * -80 = -50.
double TVisualizationForces2D::InterpolateDistributionValue(const TSFSide& ASide, std::int32_t ASegment,
                                                            TDistributionKind AKind, double AT) const {
  return (1 - AT) * GetDistributionValue(ASide, ASegment, AKind) +
         AT * GetDistributionValue(ASide, ASegment + 1, AKind);
}

// The foot point moves along the straight line between the two nodes, also on a circle; only the
// direction of the offset turns with the radius. The result at AT = 0 or 1 is the point
// GetNodeDistributionPoint gives for that node.
R TVisualizationForces2D::GetDistributionPoint(const TSFSide& ASide, std::int32_t ASegment, TDistributionKind AKind,
                                               double AT) {
  const R base = (1 - AT) * plainPosition(ASide, ASegment) + AT * plainPosition(ASide, ASegment + 1);
  if (AKind == dkBoundary) return base;
  return base + offset(InterpolateDistributionValue(ASide, ASegment, AKind, AT)) * direction(ASide, ASegment, AT);
}

// The curve meets the side here, so the point needs no offset. Call it only for a segment with a
// sign change.
R TVisualizationForces2D::GetZeroCrossingPoint(const TSFSide& ASide, std::int32_t ASegment, TDistributionKind AKind) {
  const double f = GetZeroCrossingFraction(ASide, ASegment, AKind);
  const R a = plainPosition(ASide, ASegment);
  return a + f * (plainPosition(ASide, ASegment + 1) - a);
}

// Water has its own colour; normal, shear and total stress share the soil stress colour.
// GetDistributionLineColor divides them in the same way.
TColor TVisualizationForces2D::GetDistributionFillColor(TDistributionKind AKind) const {
  return color(AKind == dkWater ? clWaterLoadBg : clSoilStressBg);
}

TColor TVisualizationForces2D::GetDistributionLineColor(TDistributionKind AKind) const {
  return color(AKind == dkWater ? clWaterLoadLines : clSoilStressLines);
}

// --- distributions ------------------------------------------------------------------------

void TVisualizationForces2D::DrawDistributionSegment(const TSFSide& ASide, std::int32_t ASegment,
                                                     TDistributionKind AKind) {
  const double v0 = GetDistributionValue(ASide, ASegment, AKind);
  const double v1 = GetDistributionValue(ASide, ASegment + 1, AKind);
  // The test is on the scaled offsets, so what counts is the height of the diagram in the plot,
  // not the stress. One end above the tolerance is enough, which keeps a triangle that starts at
  // zero. Written as a negation, it also leaves out a segment whose two offsets are NaN.
  if (!(std::fabs(offset(v0)) > kDrawTolerance || std::fabs(offset(v1)) > kDrawTolerance)) return;
  const R p0 = plainPosition(ASide, ASegment), p1 = plainPosition(ASide, ASegment + 1);
  const R q0 = GetNodeDistributionPoint(ASide, ASegment, AKind);
  const R q1 = GetNodeDistributionPoint(ASide, ASegment + 1, AKind);
  // Fill marks negative values: -40 and -10 give a filled area, 40 and 10 only the outline below.
  // The start value can speak for the segment because DrawDistribution sends segments with a sign
  // change elsewhere.
  if (v0 <= 0) FForcesResultTris->AddQuad(p1, p0, q0, q1, GetDistributionFillColor(AKind), nullptr);
  const TColor line = GetDistributionLineColor(AKind);
  FForcesResultLines->AddLine(p1, p0, line, nullptr);
  FForcesResultLines->AddLine(p0, q0, line, nullptr);
  FForcesResultLines->AddLine(q0, q1, line, nullptr);
  FForcesResultLines->AddLine(q1, p1, line, nullptr);
}

// The area falls into two triangles that meet at the zero point, on opposite sides of the
// boundary. A single quad would cross itself. For 4 and -12 the first triangle covers a quarter of
// the segment and is outlined, the second covers the rest and is filled as well.
void TVisualizationForces2D::DrawDistributionSegmentWithSignChange(const TSFSide& ASide, std::int32_t ASegment,
                                                                   TDistributionKind AKind) {
  const R z = GetZeroCrossingPoint(ASide, ASegment, AKind);
  const TColor fill = GetDistributionFillColor(AKind), line = GetDistributionLineColor(AKind);
  const double v0 = GetDistributionValue(ASide, ASegment, AKind);
  const double v1 = GetDistributionValue(ASide, ASegment + 1, AKind);
  if (std::fabs(v0) > kDrawTolerance) {
    const R p = plainPosition(ASide, ASegment), q = GetNodeDistributionPoint(ASide, ASegment, AKind);
    if (v0 < 0) FForcesResultTris->AddTri(p, q, z, fill, nullptr);
    FForcesResultLines->AddLine(p, q, line, nullptr);
    FForcesResultLines->AddLine(q, z, line, nullptr);
    FForcesResultLines->AddLine(z, p, line, nullptr);
  }
  if (std::fabs(v1) > kDrawTolerance) {
    const R p = plainPosition(ASide, ASegment + 1), q = GetNodeDistributionPoint(ASide, ASegment + 1, AKind);
    // The zero point comes second here and third in the triangle above, because it lies on the
    // other side of p along the segment. This keeps the same turning direction for both triangles.
    if (v1 < 0) FForcesResultTris->AddTri(p, z, q, fill, nullptr);
    FForcesResultLines->AddLine(q, p, line, nullptr);
    FForcesResultLines->AddLine(p, z, line, nullptr);
    FForcesResultLines->AddLine(z, q, line, nullptr);
  }
}

// Draws one kind of diagram along each side when its flag is set.
void TVisualizationForces2D::DrawDistribution(int AFlag, TDistributionKind AKind) {
  if (!flag(AFlag)) return;
  const TSFSideList& sides = FForceData->SideStructure().SideList();
  for (int s = 0; s < sides.Count(); ++s) {
    const TSFSide& side = *sides.Items(s);
    // Segments join neighbouring nodes, so a side with fewer than two nodes draws nothing.
    for (std::int32_t j = 0; j + 1 < side.NodeCount(); ++j) {
      if (HasSignChange(side, j, AKind)) DrawDistributionSegmentWithSignChange(side, j, AKind);
      else DrawDistributionSegment(side, j, AKind);
    }
  }
}

void TVisualizationForces2D::fillQuad(const TSFSide& ASide, std::int32_t ASegment, double AT0, double AT1,
                                      TDistributionKind AA, TDistributionKind AB, TColor AColor) {
  // The corners go along curve AA and back along curve AB. Taking AB in the same direction as AA
  // would give a quad that crosses itself.
  FForcesResultTris->AddQuad(
      GetDistributionPoint(ASide, ASegment, AA, AT0), GetDistributionPoint(ASide, ASegment, AA, AT1),
      GetDistributionPoint(ASide, ASegment, AB, AT1), GetDistributionPoint(ASide, ASegment, AB, AT0), AColor, nullptr);
}

void TVisualizationForces2D::outlineQuad(const TSFSide& ASide, std::int32_t ASegment, double AT0, double AT1,
                                         TDistributionKind AA, TDistributionKind AB, TColor AColor) {
  const R a0 = GetDistributionPoint(ASide, ASegment, AA, AT0), a1 = GetDistributionPoint(ASide, ASegment, AA, AT1);
  const R b1 = GetDistributionPoint(ASide, ASegment, AB, AT1), b0 = GetDistributionPoint(ASide, ASegment, AB, AT0);
  FForcesResultLines->AddLine(a0, a1, AColor, nullptr);
  FForcesResultLines->AddLine(a1, b1, AColor, nullptr);
  FForcesResultLines->AddLine(b1, b0, AColor, nullptr);
  FForcesResultLines->AddLine(b0, a0, AColor, nullptr);
}

// Each segment is cut wherever water, normal or total stress changes sign, so that
// DrawTotalStressSegment can pick one case for a whole piece. With water -30 at both ends and soil
// 20 to 60, the total runs from -10 to 30 and is zero at 10 / 40 = 0.25, which gives the pieces 0
// to 0.25 and 0.25 to 1.
void TVisualizationForces2D::DrawTotalStressDistribution() {
  if (!flag(forces_flags::kTotalStress)) return;
  const TSFSideList& sides = FForceData->SideStructure().SideList();
  for (int s = 0; s < sides.Count(); ++s) {
    const TSFSide& side = *sides.Items(s);
    for (std::int32_t j = 0; j + 1 < side.NodeCount(); ++j) {
      std::vector<double> breaks{0.0, 1.0};
      for (const Kind kind : {dkWater, dkNormal, dkTotal})
        if (HasSignChange(side, j, kind)) breaks.push_back(GetZeroCrossingFraction(side, j, kind));
      // The crossings are added in the order of the kinds, not along the segment; unsorted, the
      // pieces would overlap or run backwards.
      std::sort(breaks.begin(), breaks.end());
      for (std::size_t k = 0; k + 1 < breaks.size(); ++k) DrawTotalStressSegment(side, j, breaks[k], breaks[k + 1]);
    }
  }
}

// Expects a piece without a sign change inside, as cut by DrawTotalStressDistribution. The signs
// of water, soil and total stress then choose which curves bound the areas and which colour fills
// them.
void TVisualizationForces2D::DrawTotalStressSegment(const TSFSide& ASide, std::int32_t ASegment, double AT0,
                                                    double AT1) {
  // The sum of the two end values is twice the mean. A sum is used because one end of a piece may
  // lie on a zero crossing, where that value alone has no clear sign. In the example above the
  // first piece has W = -60, N = 20 + 30 = 50 and T = -10.
  const double W = InterpolateDistributionValue(ASide, ASegment, dkWater, AT0) +
                   InterpolateDistributionValue(ASide, ASegment, dkWater, AT1);
  const double N = InterpolateDistributionValue(ASide, ASegment, dkNormal, AT0) +
                   InterpolateDistributionValue(ASide, ASegment, dkNormal, AT1);
  const double T = W + N;
  constexpr double e = kDrawTolerance;
  const TColor waterFill = GetDistributionFillColor(dkWater), waterLine = GetDistributionLineColor(dkWater);
  const TColor soilFill = GetDistributionFillColor(dkNormal), soilLine = GetDistributionLineColor(dkNormal);
  // Used after a soil outline that runs along the water curve: the curve is added once more so
  // that it shows in the water colour.
  const auto waterLineBack = [&] {
    FForcesResultLines->AddLine(GetDistributionPoint(ASide, ASegment, dkWater, AT1),
                                GetDistributionPoint(ASide, ASegment, dkWater, AT0), waterLine, nullptr);
  };
  // Without water the total equals the soil stress, so one area between the soil curve and the
  // side is enough.
  if (std::fabs(W) <= e) {
    if (N < e) fillQuad(ASide, ASegment, AT0, AT1, dkNormal, dkBoundary, soilFill);
    outlineQuad(ASide, ASegment, AT0, AT1, dkNormal, dkBoundary, soilLine);
    return;
  }
  if (W < -e) {
    if (N < -e) {
      // Both parts are negative and are stacked: water from the side to its own curve, soil from
      // there to the total. With -60 and -40 the soil area lies between -60 and -100.
      fillQuad(ASide, ASegment, AT0, AT1, dkTotal, dkWater, soilFill);
      outlineQuad(ASide, ASegment, AT0, AT1, dkTotal, dkWater, soilLine);
      fillQuad(ASide, ASegment, AT0, AT1, dkWater, dkBoundary, waterFill);
      outlineQuad(ASide, ASegment, AT0, AT1, dkWater, dkBoundary, waterLine);
    } else if (std::fabs(N) <= e) {
      fillQuad(ASide, ASegment, AT0, AT1, dkWater, dkBoundary, waterFill);
      outlineQuad(ASide, ASegment, AT0, AT1, dkWater, dkBoundary, waterLine);
    } else if (T < 0) {
      // Positive soil stress takes away part of the water pressure. With W = -60 and N = 50 only
      // the remaining -10 is filled as water; the part taken away, between total and water curve,
      // is just outlined in the soil colour.
      fillQuad(ASide, ASegment, AT0, AT1, dkTotal, dkBoundary, waterFill);
      outlineQuad(ASide, ASegment, AT0, AT1, dkTotal, dkBoundary, waterLine);
      outlineQuad(ASide, ASegment, AT0, AT1, dkTotal, dkWater, soilLine);
      waterLineBack();
    } else {
      outlineQuad(ASide, ASegment, AT0, AT1, dkWater, dkBoundary, waterLine);
      fillQuad(ASide, ASegment, AT0, AT1, dkTotal, dkBoundary, soilFill);
      outlineQuad(ASide, ASegment, AT0, AT1, dkTotal, dkBoundary, soilLine);
    }
    return;
  }
  // W > e
  if (N > e) {
    // Both parts are positive: they are stacked as in the negative case, but outlined without a
    // fill.
    outlineQuad(ASide, ASegment, AT0, AT1, dkTotal, dkWater, soilLine);
    outlineQuad(ASide, ASegment, AT0, AT1, dkWater, dkBoundary, waterLine);
  } else if (N < -e && T >= 0) {
    outlineQuad(ASide, ASegment, AT0, AT1, dkTotal, dkBoundary, waterLine);
    // Water outweighs the negative soil stress: with W = 60 and N = -40 the total is 20, and the
    // filled soil area is the step back from 60 to 20.
    fillQuad(ASide, ASegment, AT0, AT1, dkTotal, dkWater, soilFill);
    outlineQuad(ASide, ASegment, AT0, AT1, dkTotal, dkWater, soilLine);
    waterLineBack();
  } else if (N < -e) {
    fillQuad(ASide, ASegment, AT0, AT1, dkTotal, dkBoundary, soilFill);
    outlineQuad(ASide, ASegment, AT0, AT1, dkTotal, dkBoundary, soilLine);
    outlineQuad(ASide, ASegment, AT0, AT1, dkWater, dkBoundary, waterLine);
  } else {
    outlineQuad(ASide, ASegment, AT0, AT1, dkWater, dkBoundary, waterLine);
  }
}

// --- loads --------------------------------------------------------------------------------

void TVisualizationForces2D::arrow(const R& AFrom, const R& ATo, TColor AColor) {
  PlotData()->AddArrow(AFrom, ATo, AColor, kArrowWidth, TPlotRecLayer::layerAboveStructures);
}

// AF is scaled to a length in the plot. By default the tip lies on AX, as if the force pushed at
// that point; with AAway the arrow starts at AX. For AX = (2, 0) and a scaled force (0, -1) the
// arrow runs from (2, 1) to (2, 0), or with AAway from (2, 0) to (2, -1).
void TVisualizationForces2D::forceArrow(const R& AX, const R& AF, TColor AColor, bool AAway) {
  const R s = DisplayManager()->ScaleFactors().ScaleUsingStorageMeshDistance(TScaleGroup::sgForcesForce, AF);
  if (AAway) arrow(AX, AX + s, AColor);
  else arrow(AX - s, AX, AColor);
}

// Each enabled line load gets an arrow per node with its tip on the node, and a line through the
// arrows' tails that shows the course of the load.
void TVisualizationForces2D::DrawLineLoads() {
  if (!flag(forces_flags::kLoadsLoad)) return;
  const TColor c = color(clLineLoad);
  const bool offsetOn = DisplayManager()->IsConnectivityPlot();
  const TClassicList<TStructure*>& loads = FForceData->StructureInformation().LoadStructures();
  for (int i = 0; i < loads.Count(); ++i) {
    TStructure* load = loads.Items(i);
    if (!load->Enabled() || load->StructureType() != TStructureType::fsLineLoad) continue;
    TPoly outline;
    for (std::int32_t k = 0; k < load->Nodes().Count(); ++k) {
      const TNode node = load->Nodes().Items(k);
      bool hidden = false;
      R q = DataModel()->GetStructureNodeContourTypeVector(TContourType::ctq, load, node, false, &hidden);
      // A node without a usable value counts as zero load instead of being left out. Its tail then
      // falls on the node, so the outline comes down to the structure there, and no NaN reaches
      // the plot.
      if (hidden || !std::isfinite(q.X) || !std::isfinite(q.Y) || !std::isfinite(q.Z)) q = {0, 0, 0};
      const R p = DeformationHelper().GetNodePosition(node, offsetOn, load, nullptr);
      const R start = p - DisplayManager()->ScaleFactors().ScaleUsingStorageMeshDistance(TScaleGroup::sgForcesLoad, q);
      arrow(start, p, c);
      outline.Add(start);
    }
    if (outline.Count() > 0)
      PlotData()->AddPolyLine(outline, c, TPenStyle::psSolid, TPlotRecLayer::layerAboveStructures);
  }
}

void TVisualizationForces2D::DrawPrescribedDisplacements() {
  if (!flag(forces_flags::kPresDisplLoad)) return;
  const TColor c = color(clPrescribedDisplacements);
  const bool offsetOn = DisplayManager()->IsConnectivityPlot();
  const TClassicList<TStructure*>& loads = FForceData->StructureInformation().LoadStructures();
  for (int i = 0; i < loads.Count(); ++i) {
    TStructure* load = loads.Items(i);
    if (!load->Enabled() || load->StructureType() != TStructureType::fsPrediscDispl) continue;
    TPoly outline;
    for (std::int32_t k = 0; k < load->Nodes().Count(); ++k) {
      const TNode node = load->Nodes().Items(k);
      bool noDisplacement = false, noCondition = false;
      const R u = DataModel()->GetStructureNodeContourTypeVector(TContourType::ctPrescribedDisplacement, load, node,
                                                                 false, &noDisplacement);
      const R cond = DataModel()->GetStructureNodeContourTypeVector(TContourType::ctPrescribedDisplacementCondition,
                                                                    load, node, false, &noCondition);
      // Unlike a line load, a node without a usable value is left out, so the outline goes
      // straight from the node before it to the node after it.
      if (noDisplacement || noCondition || !std::isfinite(u.X) || !std::isfinite(u.Y) || !std::isfinite(u.Z)) continue;
      // At least one direction must be prescribed, marked by exactly 1. A NaN condition equals
      // nothing and so does not count as prescribed.
      if (cond.X != 1 && cond.Y != 1 && cond.Z != 1) continue;
      const R p = DeformationHelper().GetNodePosition(node, offsetOn, load, nullptr);
      const R start = p - DisplayManager()->ScaleFactors().ScaleUsingStorageMeshDistance(TScaleGroup::sgPrescDispl, u);
      arrow(start, p, c);
      outline.Add(start);
    }
    if (outline.Count() > 0)
      PlotData()->AddPolyLine(outline, c, TPenStyle::psSolid, TPlotRecLayer::layerAboveStructures);
  }
}

// --- forces -------------------------------------------------------------------------------

void TVisualizationForces2D::DrawResultants() {
  TBox& bounds = DataModel()->GeometryBounds();
  const TSFSideListList& runs = FForceData->SideStructure().StraightSides();
  if (flag(forces_flags::kWaterPressureEquivalentForce)) {
    const TColor c = color(clWaterLoad);
    for (int i = 0; i < runs.Count(); ++i) {
      const TEQSFSideList& run = *runs.Items(i);
      const R location = run.WaterPressureLocation().AsQvxPointRec();
      // A force too small to show is skipped, and so is one whose location lies outside the
      // geometry. Only the location is tested; the arrow's tail may reach beyond the bounds.
      if (run.WaterPressureForce().VectorLength() < kDrawTolerance || !bounds.Contains(location)) continue;
      forceArrow(location, run.WaterPressureForce().AsQvxPointRec(), c);
    }
  }
  if (flag(forces_flags::kSoilStressEquivalentForce)) {
    const TColor c = color(clSoilStressLines);
    for (int i = 0; i < runs.Count(); ++i) {
      const TEQSFSideList& run = *runs.Items(i);
      const R location = run.SoilStressLocation().AsQvxPointRec();
      if (run.SoilStressForce().VectorLength() < kDrawTolerance || !bounds.Contains(location)) continue;
      forceArrow(location, run.SoilStressForce().AsQvxPointRec(), c);
    }
  }
}

// Draws the equivalent force of each group of structures of one type. The type comes in as an int
// and is compared with the group's enum value, so callers must cast a TStructureType.
void TVisualizationForces2D::DrawEquivalentForces(int AFlag, int AStructureType, TColor AColor) {
  if (!flag(AFlag)) return;
  TBox& bounds = DataModel()->GeometryBounds();
  const TEQStructureSideListList& groups = FForceData->StructureInformation().EQStructureSideListList();
  for (int i = 0; i < groups.Count(); ++i) {
    const TEQStructureSideList& group = *groups.Items(i);
    if (group.Structures().Count() == 0 || static_cast<int>(group.StructureType()) != AStructureType) continue;
    const R location = group.EQForceLocation().AsQvxPointRec();
    if (group.EQForce().VectorLength() < kDrawTolerance || !bounds.Contains(location)) continue;
    forceArrow(location, group.EQForce().AsQvxPointRec(), AColor);
  }
}

void TVisualizationForces2D::DrawStructuresForces(bool APointLoads, bool AOthers) {
  const TStructuresForceList& forces = FForceData->StructureInformation().StructuresForces();
  for (int i = 0; i < forces.Count(); ++i) {
    const TStructuresForce& force = *forces.Items(i);
    if (force.Force().VectorLength() < kDrawTolerance) continue;
    // A force without a structure counts as fsNone and ends up in the last branch, drawn like that
    // of an ordinary structure.
    const TStructureType type = force.Structure() ? force.Structure()->StructureType() : TStructureType::fsNone;
    const R location = force.Location().AsQvxPointRec();
    if (type == TStructureType::fsPointLoad) {
      if (APointLoads) forceArrow(location, force.Force().AsQvxPointRec(), color(clPointLoad));
    } else if (isAnchor(type)) {
      if (AOthers) forceArrow(location, force.Force().AsQvxPointRec(), color(clStructureForces), true);
    } else if (AOthers) {
      forceArrow(location, force.Force().AsQvxPointRec(), color(clStructureForces));
      if (std::fabs(force.Moment()) > kDrawTolerance)
        PlotData()->AddRotationArrow(location, force.Moment(), color(clStructureForces), kArrowWidth,
                                     TPlotRecLayer::layerAboveStructures);
    }
  }
}

void TVisualizationForces2D::DrawGravityForce() {
  if (!flag(forces_flags::kGravityForce)) return;
  if (FForceData->GravityForce().VectorLength() < kDrawTolerance) return;
  forceArrow(FForceData->GravityPoint().AsQvxPointRec(), FForceData->GravityForce().AsQvxPointRec(),
             color(clForcesGravity));
}

// The water forces have a flag of their own; the soil forces depend only on the mode that
// BuildScene tests. The arrows stand at drawnPosition, so they move with the shifted nodes of a
// connectivity plot.
void TVisualizationForces2D::DrawNodeForces(bool AWater) {
  if (AWater && !flag(forces_flags::kWaterPressureForce)) return;
  const TColor c = color(AWater ? clWaterLoad : clSoilStressLines);
  const TSFSideList& sides = FForceData->SideStructure().SideList();
  for (int s = 0; s < sides.Count(); ++s) {
    const TSFSide& side = *sides.Items(s);
    for (std::int32_t k = 0; k < side.NodeCount(); ++k) {
      const TSFForces& forces = side.GetForces(k);
      const TQvxPoint& f = AWater ? forces.WaterForce() : forces.SoilStressForce();
      forceArrow(drawnPosition(side, k), f.AsQvxPointRec(), c);
    }
  }
}

// Both totals act at the gravity point, so that they can be compared with the gravity arrow that
// BuildScene draws just before. The soil total needs no flag of its own.
void TVisualizationForces2D::DrawTotals() {
  const R g = FForceData->GravityPoint().AsQvxPointRec();
  if (flag(forces_flags::kWaterPressureForce))
    forceArrow(g, FForceData->TotalWaterPressure().AsQvxPointRec(), color(clWaterLoad));
  forceArrow(g, FForceData->TotalSoilStress().AsQvxPointRec(), color(clSoilStressLines));
}

// --- the build ----------------------------------------------------------------------------

void TVisualizationForces2D::UpdateAutoScaleFactors() {
  TScaleFactorManager& scales = DisplayManager()->ScaleFactors();
  // The type of the force group decides for both groups, so the load group follows it.
  const bool manual = scales.GetScalingType(TScaleGroup::sgForcesForce) == TScalingType::stManualScaling;
  const double s = std::max(FForceData->CalculateMaxSoilForce().Value, FForceData->CalculateMaxStructureForce().Value);
  const double sigma = FForceData->CalculateMaxStress().Value;
  // Largest soil force 120 and largest structure force 200 give 0.4 * 200 = 80; a largest stress
  // of 50 gives 0.8 * 50 = 40 for the loads.
  scales.SetAutoScaleFactor(TScaleGroup::sgForcesForce, 0.4 * s);
  scales.SetAutoScaleFactor(TScaleGroup::sgForcesLoad, 0.8 * sigma);
  for (const TScaleGroup group : {TScaleGroup::sgForcesForce, TScaleGroup::sgForcesLoad}) {
    // With manual scaling the user's factor stays untouched. Otherwise the new automatic factor is
    // copied to the manual one, so that a later change to manual scaling starts from the scale on
    // show.
    if (manual) scales.SetScalingType(group, TScalingType::stManualScaling);
    else
      scales.SetScaleFactorOfType(group, TScalingType::stManualScaling,
                                  scales.GetScaleFactorOfType(group, TScalingType::stAutoScaling));
  }
}

void TVisualizationForces2D::BuildScene() {
  // The cache knows a side only by its address, and between two builds the positions or the sides
  // themselves may have changed. Without this reset the first side could be drawn with old
  // positions.
  FPositionsOf = nullptr;
  if (FForceData && PlotData() && DataModel() && Project()) {
    // Must come before any drawing, as the offsets and arrow lengths are worked out with these
    // factors.
    UpdateAutoScaleFactors();
    // The diagram methods add to this record and the line record without a null test, so both are
    // created before the first of them runs.
    FForcesResultTris =
        PlotData()->AddPlotRecTris(TPlotRecLayer::layerStructures, DisplayManager()->ContourTransparent(), true, true);
    FForcesResultTris->SetNormal({0, 0, -1});
    FForcesResultLines = PlotData()->AddPlotRecLinePieces(TPlotRecLayer::layerStructures);
    if (flag(forces_flags::kForcesAsLoads)) {
      DrawTotalStressDistribution();
      DrawDistribution(forces_flags::kWaterPressureForce, dkWater);
      DrawDistribution(forces_flags::kNormalSoilStress, dkNormal);
      DrawDistribution(forces_flags::kShearSoilStress, dkShear);
      DrawLineLoads();
      DrawPrescribedDisplacements();
    }
    // The modes are tested one by one and can be combined; none excludes another.
    const bool equivalent = flag(forces_flags::kForcesAsEquivalentForces);
    const bool asForces = flag(forces_flags::kForcesAsForces);
    if (equivalent) {
      DrawResultants();
      DrawEquivalentForces(forces_flags::kLoadsEquivalentForce, static_cast<int>(TStructureType::fsLineLoad),
                           color(clLineLoad));
      DrawEquivalentForces(forces_flags::kPresDisplEquivalentForce, static_cast<int>(TStructureType::fsPrediscDispl),
                           color(clPrescribedDisplacements));
    }
    // Gravity and structure forces belong to both modes. The joint test draws them once when both
    // flags are on.
    if (equivalent || asForces) {
      DrawGravityForce();
      DrawStructuresForces(flag(forces_flags::kLoadsLoad), flag(forces_flags::kStructureForce));
    }
    if (asForces) {
      DrawNodeForces(false);
      DrawNodeForces(true);
    }
    if (flag(forces_flags::kForcesAsTotalForces)) {
      DrawGravityForce();
      DrawTotals();
    }
  }
  // This and the base's build also run when the data are incomplete, so the base scene appears
  // without forces. The display manager is used here without a test and must be present.
  DisplayManager()->SetPlotType(TPlotType::ptNone);
  TVisualizationModel2D::BuildScene();
}

}  // namespace qvx
