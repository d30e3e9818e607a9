/*
 * Draws the structures cut by a cross section: pipes and disks for the cut itself, and result
 * diagrams, arrows, deformed shapes or local axes on top. BuildScene drives it: it rebuilds the
 * cuts from the model, sets the legend's range and then draws by plot type, in that order because
 * the range and the drawing both read the cut points. The diagrams start from
 * BuildDistributionSegments, which the curve factory also uses on temporary cuts, so curves and
 * pictures share their values. FStructureList, filled from the stored indices, decides through
 * IsShownCut which cuts take part in these steps. Missing results travel as NaN and are dropped
 * where a range or a vector is needed.
 */
#include "features/sections/VisualizationCSStructures.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "core/QvxIntegerList.h"
#include "features/sections/MeshCrossSection.h"
#include "model/GenInfo.h"
#include "model/datamodel/CrossSectionStructure.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/Structure.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/FlagManager.h"
#include "visualization/core/LegendData.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/PlotRecRenderer.h"
#include "visualization/core/ReportInformation.h"
#include "visualization/core/VisualizationProject.h"
#include "visualization/scene/StructureSceneShared.h"

namespace qvx {

namespace visualization_cs_structures {

using R = TQvxPointRec;
using enum TContourType;

constexpr double kPipeWidth = 2.5;
constexpr double kArrowWidth = 2.0;
// Used where a cut consists of a single point and there is no edge to draw a pipe along.
constexpr double kDiskRadius = 1.0;

double ValueOf(const TCSStructurePoint& APoint, TContourType AType) {
  // The contour type's numeric value is the position in the point's result array; a type beyond
  // the array's end answers NaN, not an error.
  const auto index = static_cast<std::size_t>(AType);
  return index < APoint.StructureResults.size() ? APoint.StructureResults[index] : NAN;
}

bool IsOneOf(TContourType AType, std::initializer_list<TContourType> ATypes) {
  return std::find(ATypes.begin(), ATypes.end(), AType) != ATypes.end();
}

// The displacement vector a deformed cut point is moved by, chosen by the
// result item's first scalar contour.
R DeformationVector(TContourType AType, const TCSStructurePoint& APoint, const TStructure& AStructure) {
  // A missing result makes this NaN, and the NaN passes into the vector; DeformedPosition tests
  // for it and leaves the point where it is.
  const double v = ValueOf(APoint, AType);
  if (IsOneOf(AType, {ctUx, ctdUx, ctPUx, ctVx, ctAx, ctIRelUx, ctIReldUx, ctIRelPUx, ctAgx, ctSPUx})) return {v, 0, 0};
  if (IsOneOf(AType, {ctUy, ctdUy, ctPUy, ctVy, ctAy, ctIRelUy, ctIReldUy, ctIRelPUy, ctAgy, ctSPUy})) return {0, v, 0};
  if (IsOneOf(AType, {ctUz, ctdUz, ctPUz, ctVz, ctAz, ctIRelUz, ctIReldUz, ctIRelPUz, ctAgz, ctSPUz})) return {0, 0, v};
  // The totals: the three components of the same family.
  static const TContourType kTotals[][4] = {{ctUtot, ctUx, ctUy, ctUz},
                                            {ctdUtot, ctdUx, ctdUy, ctdUz},
                                            {ctPUtot, ctPUx, ctPUy, ctPUz},
                                            {ctVtot, ctVx, ctVy, ctVz},
                                            {ctAtot, ctAx, ctAy, ctAz},
                                            {ctIRelUtot, ctIRelUx, ctIRelUy, ctIRelUz},
                                            {ctIReldUtot, ctIReldUx, ctIReldUy, ctIReldUz},
                                            {ctIRelPUtot, ctIRelPUx, ctIRelPUy, ctIRelPUz},
                                            {ctAgtot, ctAgx, ctAgy, ctAgz},
                                            {ctSPUtot, ctSPUx, ctSPUy, ctSPUz}};
  // A total is a length without direction, so its own value is not used: the vector is put
  // together from the three components. If one of them is missing, the whole vector counts as not
  // finite.
  for (const auto& family : kTotals)
    if (AType == family[0]) return {ValueOf(APoint, family[1]), ValueOf(APoint, family[2]), ValueOf(APoint, family[3])};
  // Components along the structure's own axes are turned into model directions: a value of 0.02
  // for ctU1 with Axis1 = (0, 1, 0) gives (0, 0.02, 0).
  const TStructureCoordSystem& axes = AStructure.LocalCoords();
  if (IsOneOf(AType, {ctU1, ctdU1, ctPU1})) return v * axes.Axis1;
  if (IsOneOf(AType, {ctU2, ctdU2, ctPU2})) return v * axes.Axis2;
  if (IsOneOf(AType, {ctU3, ctdU3, ctPU3})) return v * axes.Axis3;
  // Any other contour type moves nothing.
  return {0, 0, 0};
}

bool IsFinite(const R& A) { return std::isfinite(A.X) && std::isfinite(A.Y) && std::isfinite(A.Z); }

R Normalized(const R& A) {
  const double length = A.Length();
  // A zero vector comes back unchanged instead of being divided by zero, so callers may get a
  // direction of length 0.
  return length > 0 ? (1.0 / length) * A : A;
}

// The cut's part of a direction: without its part along the normal and along the edge.
R EdgeDirection(R ADirection, const R& ANormal, const R& AStart, const R& AEnd) {
  // Removes exactly the normal part only when ANormal has length 1.
  ADirection = ADirection - R::Dot(ANormal, ADirection) * ANormal;
  const R s = AEnd - AStart;
  // The double cross product keeps what is perpendicular to the edge: for s = (2, 0, 0) and a
  // direction (1, 1, 0) the inner product is (0, 0, -2), the outer one (0, 4, 0), and the result
  // (0, 1, 0). An edge of zero length, or a direction along the edge, gives the zero vector.
  return Normalized(R::Cross(s, R::Cross(ADirection, s)));
}

}  // namespace visualization_cs_structures

namespace vcss = visualization_cs_structures;
using vcss::R;

// Works in two passes. The first makes one segment per pair of neighbouring cut points with its
// values and its own direction; the second adjusts the directions at the ends where segments meet,
// for which the list must be complete.
std::vector<TDistributionSegment> BuildDistributionSegments(TBaseCrossSection& ACut, TContourType AContourType,
                                                            const TReportInformation* AEnvelope,
                                                            const TStructureCutFilter& AShown) {
  std::vector<TDistributionSegment> segments;
  const R normal = ACut.Normal();
  const bool stress = IsStressContourType(AContourType);
  TContourType envelope[2] = {TContourType::ctNone, TContourType::ctNone};
  // Scalar contours 1 and 2 of the item are the two envelope bounds; contour 0 is not read here.
  if (AEnvelope) envelope[0] = AEnvelope->GetScalarContour(1), envelope[1] = AEnvelope->GetScalarContour(2);
  for (const TCrossSectionStructure* cut : ACut.CrossSectionStructureList()) {
    TStructure* structure = cut->Structure();
    // An empty filter lets every cut through that has a structure.
    if (!structure || (AShown && !AShown(*cut))) continue;
    R axis = structure->LocalCoords().Axis3;
    // Stress diagrams of interfaces are drawn on the opposite side of the line from their other
    // diagrams.
    if (structure->StructureType() == TStructureType::fsInterface && stress) axis = -1.0 * axis;
    // Three cut points give two segments; a cut of one point gives none and so has no diagram.
    for (std::int32_t i = 0; i + 1 < cut->NrPoints(); ++i) {
      const TCSStructurePoint& a = cut->GetPoint(i);
      const TCSStructurePoint& b = cut->GetPoint(i + 1);
      TDistributionSegment& s = segments.emplace_back();
      s.Structure = structure;
      s.Start = a.Coord;
      s.End = b.Coord;
      s.StartValue = vcss::ValueOf(a, AContourType);
      s.EndValue = vcss::ValueOf(b, AContourType);
      if (AEnvelope) {
        s.StartEnvelope = {vcss::ValueOf(a, envelope[0]), vcss::ValueOf(a, envelope[1])};
        s.EndEnvelope = {vcss::ValueOf(b, envelope[0]), vcss::ValueOf(b, envelope[1])};
      }
      s.Direction = vcss::EdgeDirection(axis, normal, s.Start, s.End);
    }
  }
  // Where edges of one curved structure join, their diagrams meet: ends within the joint distance, relative to
  // the segments' extent below a metre (a model of a millimetre has edges shorter than 1e-10 apart).
  double extent = 0.0;
  // Guards front(), which needs at least one segment. The extent is the diagonal of the box around
  // all segment ends.
  if (!segments.empty()) {
    R low = segments.front().Start, high = low;
    for (const TDistributionSegment& s : segments)
      for (const R& p : {s.Start, s.End}) {
        low = {std::min(low.X, p.X), std::min(low.Y, p.Y), std::min(low.Z, p.Z)};
        high = {std::max(high.X, p.X), std::max(high.Y, p.Y), std::max(high.Z, p.Z)};
      }
    extent = R::Distance(low, high);
  }
  // An extent of 0.004 shrinks the joint distance to 0.004 times its constant; an extent of 20
  // uses the constant as it is, and so does an extent of 0, which would otherwise leave no
  // tolerance.
  const double joint = TVisualizationCSStructures::kJointDistance * (extent > 0.0 && extent < 1.0 ? extent : 1.0);
  // Answers the direction halfway between the segment's own and that of the first other segment of
  // the same curved group that touches the point: (0, 1, 0) and (1, 0, 0) give about (0.707,
  // 0.707, 0). Both segments then share an edge of their diagrams. Without such a neighbour the
  // own direction stays.
  const auto joined = [&](const TDistributionSegment& ASegment, const R& AAt) {
    R direction = ASegment.Direction;
    for (const TDistributionSegment& other : segments) {
      // The segment is recognised by its address, so ASegment must be an element of the list
      // itself and not a copy.
      if (&other == &ASegment || other.Structure->CurvedGroup() != ASegment.Structure->CurvedGroup()) continue;
      if (R::Distance(other.Start, AAt) <= joint || R::Distance(other.End, AAt) <= joint)
        return vcss::Normalized(direction + other.Direction);
    }
    return direction;
  };
  // Reads only Direction and writes only the two end directions, so the outcome does not depend on
  // which segment is handled first.
  for (TDistributionSegment& s : segments) {
    s.StartDirection = joined(s, s.Start);
    s.EndDirection = joined(s, s.End);
  }
  return segments;
}

// --- the scene builder ----------------------------------------------------------------------

TVisualizationCSStructures::TVisualizationCSStructures(TDisplayManager* ADisplayManager,
                                                       TVisualizationProject_Abstract* AProject,
                                                       TStateManager* AVisibilityManager,
                                                       TModelComponentSet AStructureTypes,
                                                       TBaseCrossSection* ACrossSection)
    : TVisualizationBase(ADisplayManager, AProject, AVisibilityManager),
      FStructureTypes(AStructureTypes),
      FCrossSectionData(ACrossSection) {}

TVisualizationCSStructures::~TVisualizationCSStructures() = default;

void TVisualizationCSStructures::CreateElementsFromStructureIndices(const TQvxIntegerList& AStructureIndices) {
  // Cleared before the model is tested: without a model the list ends up empty and keeps no
  // pointers from an earlier call.
  FStructureList.clear();
  if (!DataModel()) return;
  const TStructureList& structures = DataModel()->StructureList();
  for (std::int32_t i = 0; i < AStructureIndices.Count(); ++i) {
    const std::int32_t index = AStructureIndices.Get(i);
    // A stored index beyond the model's structures shows nothing.
    if (index < 0 || index >= structures.Count()) continue;
    if (TStructure* structure = structures.Items(index)) FStructureList.push_back(structure);
  }
}

bool TVisualizationCSStructures::IsShownCut(const TCrossSectionStructure& ACut) const {
  const TStructure* structure = ACut.Structure();
  if (!structure) return false;
  const bool listed = std::any_of(FStructureList.begin(), FStructureList.end(), [&](const TStructure* AListed) {
    // Compares kind and number, not addresses, so a cut matches even when it refers to another
    // object for the same structure. The number alone does not suffice, as the kind is part of the
    // identity here.
    return AListed->StructureType() == structure->StructureType() && AListed->ID() == structure->ID();
  });
  return listed && CanShowStructure(structure);
}

bool TVisualizationCSStructures::HasStructures() const {
  if (!FCrossSectionData) return false;
  for (const TCrossSectionStructure* cut : FCrossSectionData->CrossSectionStructureList())
    if (cut && IsShownCut(*cut)) return true;
  return false;
}

bool TVisualizationCSStructures::IsStructureVisible(const TStructure* AStructure) const {
  if (!TVisualizationBase::IsStructureVisible(AStructure)) return false;
  // A 3D discontinuity without forces is hidden unless a displacement is shown.
  if (AStructure->StructureType() == TStructureType::fsDiscontinuity3D &&
      !IsAnyDisplacementContourType(DisplayedContourType()) && AStructure->Forces().Count() == 0)
    return false;
  return std::any_of(FStructureList.begin(), FStructureList.end(),
                     [&](const TStructure* AListed) { return AListed->GlobalID() == AStructure->GlobalID(); });
}

TContourType TVisualizationCSStructures::DisplayedContourType() const {
  // Tolerates a missing display manager; an item that is not an image has no contour and gives
  // ctNone.
  const TDisplayManager* display = DisplayManager();
  return display && display->DisplayType().IsImage() ? display->DisplayType().GetLeadingContourType()
                                                     : TContourType::ctNone;
}

bool TVisualizationCSStructures::IsEnvelopeItem() const {
  const TReportInformation& item = DisplayManager()->DisplayType();
  // An envelope item has exactly three scalars: the value shown and its two bounds. One available
  // bound is enough; the other one's missing values stay NaN.
  if (!item.IsImage() || item.ScalarCount() != 3 || !DataModel()) return false;
  return DataModel()->IsContourTypeAvailable(item.GetScalarContour(1)) ||
         DataModel()->IsContourTypeAvailable(item.GetScalarContour(2));
}

bool TVisualizationCSStructures::Flag(int AFlag) const {
  return DisplayManager()->FlagManager().IsGeometryFlagSet(AFlag);
}

std::vector<TDistributionSegment> TVisualizationCSStructures::BuildDistributionSegments(
    TContourType AContourType) const {
  if (!FCrossSectionData) return {};
  // Outside an envelope item no item is handed over, and the segments' envelope values are not
  // filled in.
  return qvx::BuildDistributionSegments(*FCrossSectionData, AContourType,
                                        IsEnvelopeItem() ? &DisplayManager()->DisplayType() : nullptr,
                                        [this](const TCrossSectionStructure& ACut) { return IsShownCut(ACut); });
}

bool TVisualizationCSStructures::RebuildStructureCuts() {
  if (!FCrossSectionData || !DataModel()) return false;
  FCrossSectionData->BuildStructureList(DataModel()->StructureList());
  // A cut through the model is not enough: at least one of the cuts must belong to a structure
  // that is listed and may be shown.
  return FCrossSectionData->CrossSectionStructureList().Count() > 0 && HasStructures();
}

void TVisualizationCSStructures::DoInitialize() { FCorrectData = RebuildStructureCuts(); }

// --- range and values -----------------------------------------------------------------------

void TVisualizationCSStructures::SetMinMax(bool AEnvelope) {
  // Start values beyond any expected result, so that the first finite value replaces both.
  double lo = 1e100, hi = -1e100;
  bool found = false;
  const TContourType shown = DisplayedContourType();
  const TReportInformation& item = DisplayManager()->DisplayType();
  const TContourType envelope[2] = {AEnvelope ? item.GetScalarContour(1) : TContourType::ctNone,
                                    AEnvelope ? item.GetScalarContour(2) : TContourType::ctNone};
  if (FCrossSectionData)
    for (const TCrossSectionStructure* cut : FCrossSectionData->CrossSectionStructureList()) {
      if (!IsShownCut(*cut)) continue;
      for (std::int32_t i = 0; i < cut->NrPoints(); ++i) {
        const TCSStructurePoint& p = cut->GetPoint(i);
        // An envelope takes its range from both bounds instead of the displayed contour. Otherwise
        // the second value is NaN, which the loop below skips, so both cases share one path.
        const double values[2] = {vcss::ValueOf(p, AEnvelope ? envelope[0] : shown),
                                  AEnvelope ? vcss::ValueOf(p, envelope[1]) : NAN};
        for (const double v : values) {
          if (!std::isfinite(v)) continue;
          found = true;
          lo = std::min(lo, v);
          hi = std::max(hi, v);
        }
      }
    }
  // Without a finite value the range becomes 0 to 0; the start values must not reach the legend.
  if (!found) lo = hi = 0;
  DisplayManager()->SetMinMaxValues(lo, hi, -1, -1, -1, -1, TMeshPointType::mptNode, TMeshPointType::mptNode);
}

void TVisualizationCSStructures::CalcMinMax() { SetMinMax(false); }

void TVisualizationCSStructures::GetValues(std::vector<double>& AValues) {
  // Values are appended to what the caller passes in. Points without a result add NaN, so the
  // count follows the cut points and not the available results.
  if (!FCrossSectionData) return;
  const TContourType shown = DisplayedContourType();
  for (const TCrossSectionStructure* cut : FCrossSectionData->CrossSectionStructureList())
    if (IsShownCut(*cut))
      for (std::int32_t i = 0; i < cut->NrPoints(); ++i) AValues.push_back(vcss::ValueOf(cut->GetPoint(i), shown));
}

// --- picks ----------------------------------------------------------------------------------

double TVisualizationCSStructures::GetHitDataContourTypeValues(TContourType AContourType, std::int32_t,
                                                               const THitData& AHitData) {
  // A hit that is not on a structure has no value here. The unnamed step number plays no part in
  // the answer.
  if (!IsStructuralElementComponent(AHitData.ComponentType) || !AHitData.Structure || !DataModel()) return NAN;
  return DataModel()->GetStructureContourTypeDataAt(AContourType, AHitData.Structure, AHitData.Xi, AHitData.Eta,
                                                    AHitData.Zeta, true);
}

// Finds the local coordinates of a hit on a displaced structure: it rebuilds the node positions as
// displayed and looks the hit up in that shape. ProcessHitData calls it when the undeformed lookup
// fails.
void TVisualizationCSStructures::LookUpDeformedHit(THitData& AHitData) const {
  TStructure* structure = AHitData.Structure;
  const TDisplayManager& display = *DisplayManager();
  const bool displaced = display.PlotType() == TPlotType::ptDeformationsPlane;
  const TContourType shown = DisplayedContourType();
  std::vector<R> positions;
  for (const TNode& node : structure->Nodes()) {
    // One missing node ends the lookup and leaves Xi, Eta and Zeta as they were, because the shape
    // needs a position for each node.
    if (!node) return;
    R position = const_cast<TVisualizationCSStructures*>(this)->DeformationHelper().GetNodePosition(node, false,
                                                                                                    nullptr, nullptr);
    R vector;
    // A node whose vector cannot be read keeps the position from the deformation helper, so the
    // positions stay complete and in node order.
    if (displaced && ReadStructureNodeVector(*DataModel(), shown, structure, node, display.UseSmoothing(), vector))
      position = position + display.ScaleDeformationUsingStorageMeshDistance(vector);
    positions.push_back(position);
  }
  structure->GetDeformedPointFactors(positions, AHitData.Location, AHitData.Xi, AHitData.Eta, AHitData.Zeta);
}

void TVisualizationCSStructures::ProcessHitData(THitData& AHitData) {
  if (!IsStructuralElementComponent(AHitData.ComponentType) || !AHitData.Structure) return;
  TStructure& structure = *AHitData.Structure;
  // The stored geometry is tried first; only a location outside it, such as one on a displaced
  // pipe, takes the longer way.
  if (!structure.GetPointFactors(AHitData.Location, AHitData.Xi, AHitData.Eta, AHitData.Zeta))
    LookUpDeformedHit(AHitData);
  const R normal = FCrossSectionData ? FCrossSectionData->Normal() : R{0, 0, 0};
  R n = structure.LocalCoords().Axis3;
  // Turns the structure's third axis into the cut plane. Without a cross section the normal is
  // zero and the axis stays whole.
  n = n - R::Dot(normal, n) * normal;
  if (const auto* pipe = dynamic_cast<const TPlotRecPipe*>(AHitData.PlotRec)) {
    const R d = pipe->EndPoint() - pipe->StartPoint();
    // On a pipe the normal must also be perpendicular to the drawn piece, which may be displaced
    // and so run in another direction than the structure. The same double cross product as in
    // EdgeDirection does this.
    n = R::Cross(d, R::Cross(n, d));
  }
  AHitData.Normal = vcss::Normalized(n);
}

// --- drawing --------------------------------------------------------------------------------

void TVisualizationCSStructures::DrawSelectedStructure(TStructure* AStructure, TPlotRecLayer ALayer, TColor AColor) {
  // Does nothing until a cross section, a structure and a plot are all present, so it may be
  // called before the scene exists.
  if (!FCrossSectionData || !AStructure || !PlotData()) return;
  TPlotData& plot = *PlotData();
  const TQvxPoint normal(FCrossSectionData->Normal());
  for (const TCrossSectionStructure* cut : FCrossSectionData->CrossSectionStructureList()) {
    // Here the structure is matched by address, unlike in IsShownCut: AStructure must be the very
    // object the cuts refer to.
    if (cut->Structure() != AStructure) continue;
    if (cut->NrPoints() == 1) {
      plot.AddSelectedCircle(cut->GetPoint(0).Coord, vcss::kDiskRadius, true, ALayer, AColor, &normal);
      continue;
    }
    for (std::int32_t i = 0; i + 1 < cut->NrPoints(); ++i)
      plot.AddSelectedPipe(cut->GetPoint(i).Coord, cut->GetPoint(i + 1).Coord, vcss::kPipeWidth, ALayer, AColor);
  }
}

void TVisualizationCSStructures::DrawStructurePipes() {
  TPlotData& plot = *PlotData();
  // Disks get the cut plane's normal, so they lie flat in the section. The cross section must
  // exist; BuildScene returns before calling this when it does not.
  const TQvxPoint normal(FCrossSectionData->Normal());
  for (const TCrossSectionStructure* cut : FCrossSectionData->CrossSectionStructureList()) {
    // A cut without points is skipped here because the single-point test below would let it fall
    // through to the pipes.
    if (!IsShownCut(*cut) || cut->NrPoints() == 0) continue;
    TStructure* structure = cut->Structure();
    const TColor colour = GetStructureBaseColor(*structure, structure->Enabled());
    T3DElemSide* side = GetDummyStructure(structure);
    if (cut->NrPoints() == 1) {
      plot.AddCircle(cut->GetPoint(0).Coord, vcss::kDiskRadius, colour, true, TPlotRecLayer::layerStructures, side,
                     &normal, true);
      continue;
    }
    for (std::int32_t i = 0; i + 1 < cut->NrPoints(); ++i)
      plot.AddPipe(cut->GetPoint(i).Coord, cut->GetPoint(i + 1).Coord, colour, vcss::kPipeWidth,
                   TPlotRecLayer::layerStructures, side);
  }
}

void TVisualizationCSStructures::DrawSegments(const std::vector<TDistributionSegment>& ASegments) {
  using enum TPlotType;
  const TPlotType plotType = DisplayManager()->PlotType();
  for (const TDistributionSegment& s : ASegments) {
    T3DElemSide* side = GetDummyStructure(s.Structure);
    switch (plotType) {
      case ptDistributionOpen:
        // The outline variants take no side, unlike the filled and banded ones.
        DrawOutlinedDiagramSegment(s.Start, s.End, s.StartDirection, s.EndDirection, s.StartValue, s.EndValue);
        break;
      case ptDistributionEnvelope:
        // The first envelope entry comes from scalar contour 1 and the second from contour 2, at
        // both ends in the same order.
        DrawFilledEnvelopeSegment(s.Start, s.End, s.StartDirection, s.EndDirection, s.StartEnvelope[0],
                                  s.StartEnvelope[1], s.EndEnvelope[0], s.EndEnvelope[1], side);
        break;
      case ptDistributionEnvelopeOpen:
        DrawEnvelopeSegmentLines(s.Start, s.End, s.StartDirection, s.EndDirection, s.StartEnvelope[0],
                                 s.StartEnvelope[1], s.EndEnvelope[0], s.EndEnvelope[1]);
        break;
      case ptDistributionColor:
        DrawBandedDiagramSegment(s.Start, s.End, s.StartDirection, s.EndDirection, s.StartValue, s.EndValue, side);
        break;
      // Plot types without a case of their own are drawn as filled diagrams.
      default:
        DrawFilledDiagramSegment(s.Start, s.End, s.StartDirection, s.EndDirection, s.StartValue, s.EndValue, side);
        break;
    }
  }
}

void TVisualizationCSStructures::DrawNodeArrows(const std::vector<TDistributionSegment>& ASegments) {
  TPlotData& plot = *PlotData();
  const TDisplayManager& display = *DisplayManager();
  const TContourType shown = DisplayedContourType();
  const TColor arrowColour = Project()->GetColorManager().GetColor(clDirectionsWater);
  for (const TDistributionSegment& s : ASegments) {
    TStructure* structure = s.Structure;
    // Drawn before the lookups below, so a segment whose arrow is skipped still shows its line.
    plot.AddPipe(s.Start, s.End, GetStructureBaseColor(*structure, structure->Enabled()), vcss::kPipeWidth,
                 TPlotRecLayer::layerStructures, GetDummyStructure(structure));
    double xi = 0, eta = 0, zeta = 0;
    // The vector is evaluated in the structure at the segment's start and not taken from the cut
    // point's stored results, hence the local coordinates.
    if (!structure->GetPointFactors(s.Start, xi, eta, zeta)) continue;
    const R vector =
        DataModel()->GetStructureContourTypeVectorAt(shown, structure, xi, eta, zeta, display.UseSmoothing());
    if (!vcss::IsFinite(vector)) continue;
    plot.AddArrow(s.Start, s.Start + display.ScaleUsingStorageMeshDistance(vector), arrowColour, vcss::kArrowWidth,
                  TPlotRecLayer::layerStructures);
  }
}

TQvxPointRec TVisualizationCSStructures::DeformedPosition(const TCrossSectionStructure& ACut,
                                                          std::int32_t AIndex) const {
  const TCSStructurePoint& p = ACut.GetPoint(AIndex);
  const TDisplayManager& display = *DisplayManager();
  // Points move only for an image that shows a displacement; otherwise the cut's own coordinate is
  // the answer.
  if (!display.DisplayType().IsImage() || !display.IsDisplacement()) return p.Coord;
  const TReportInformation& item = display.DisplayType();
  // The first scalar contour selects the direction. An item without scalars gives ctNone, for
  // which the vector is zero.
  const TContourType chooser = item.ScalarCount() > 0 ? item.GetScalarContour(0) : TContourType::ctNone;
  const R vector = vcss::DeformationVector(chooser, p, *ACut.Structure());
  if (!vcss::IsFinite(vector)) return p.Coord;
  // The vector is scaled for display: at (1, 0, 0) a scaled vector of (0, 0.5, 0) gives (1, 0.5,
  // 0).
  return p.Coord + display.ScaleDeformationUsingStorageMeshDistance(vector);
}

void TVisualizationCSStructures::DrawDeformation() {
  TPlotData& plot = *PlotData();
  const TColor arrowColour = Project()->GetColorManager().GetColor(clDeformationsDirections);
  for (const TCrossSectionStructure* cut : FCrossSectionData->CrossSectionStructureList()) {
    if (!IsShownCut(*cut)) continue;
    const TColor colour = GetStructureColor(*cut->Structure());
    T3DElemSide* side = GetDummyStructure(cut->Structure());
    // Pipes join the displaced points, while the arrows below lead from each original point to its
    // displaced one. A cut of one point has an arrow but no pipe.
    for (std::int32_t i = 0; i + 1 < cut->NrPoints(); ++i)
      plot.AddPipe(DeformedPosition(*cut, i), DeformedPosition(*cut, i + 1), colour, vcss::kPipeWidth,
                   TPlotRecLayer::layerStructures, side);
    for (std::int32_t i = 0; i < cut->NrPoints(); ++i)
      plot.AddArrow(cut->GetPoint(i).Coord, DeformedPosition(*cut, i), arrowColour, vcss::kArrowWidth,
                    TPlotRecLayer::layerStructures);
  }
}

// Draws one set of axes per small group, in two passes: the first collects the groups and the
// first listed structure of each, the second finds the middle of each group's cut points.
void TVisualizationCSStructures::DrawLocalAxes() {
  std::vector<const TStructureGroup*> groups;
  std::vector<const TStructure*> firsts;
  const auto listed = [&](const TStructure* AStructure) {
    return std::find(FStructureList.begin(), FStructureList.end(), AStructure) != FStructureList.end();
  };
  // A structure outside every small group stands for itself.
  const auto groupOf = [](const TStructure* AStructure) -> const void* {
    // Groups and single structures share one untyped pointer, so both can be kept and compared in
    // the same list.
    return AStructure->SmallGroup() ? static_cast<const void*>(AStructure->SmallGroup())
                                    : static_cast<const void*>(AStructure);
  };
  std::vector<const void*> met;
  for (const TCrossSectionStructure* cut : FCrossSectionData->CrossSectionStructureList()) {
    const TStructure* structure = cut->Structure();
    if (!structure || !listed(structure)) continue;
    const void* group = groupOf(structure);
    if (std::find(met.begin(), met.end(), group) != met.end()) continue;
    met.push_back(group);
    // Stays parallel to met: the structure at position g lends its axes to the group at the same
    // position.
    firsts.push_back(structure);
  }
  for (std::size_t g = 0; g < met.size(); ++g) {
    R sum{0, 0, 0};
    int count = 0;
    for (const TCrossSectionStructure* cut : FCrossSectionData->CrossSectionStructureList()) {
      if (!cut->Structure() || groupOf(cut->Structure()) != met[g]) continue;
      // Counts points over all cuts of the group, so longer cuts with more points weigh more:
      // points at x = 0, 1 and 5 put the axes at x = 2.
      for (std::int32_t i = 0; i < cut->NrPoints(); ++i, ++count) sum = sum + cut->GetPoint(i).Coord;
    }
    // Avoids dividing by zero for a group whose cuts have no points.
    if (count == 0) continue;
    const TStructureCoordSystem& axes = firsts[g]->LocalCoords();
    const TQvxPointRec triplet[3] = {axes.Axis1, axes.Axis2, axes.Axis3};
    DrawAxesTriplet((1.0 / count) * sum, axes.Axis3, triplet);
  }
}

void TVisualizationCSStructures::BuildScene() {
  using enum TPlotType;
  PrepareResultData();
  // Built anew for every scene and before the range and the drawing, which read the points and
  // results of these cuts.
  FCorrectData = RebuildStructureCuts();
  TDisplayManager& display = *DisplayManager();
  if (PlotOutputSettings()) PlotOutputSettings()->SetDrawAxes(display.FlagManager().IsViewFlagSet(TViewFlag::vfAxes));
  TLegendData& legend = display.LegendData();
  const bool quality = IsMeshQualityContourType(DisplayedContourType());
  // Switches only between modes 0 and 2: quality contours move 0 to 2, other contours move 2 back
  // to 0, and any other mode stays as it is.
  if (quality && legend.ColorMode() == 0) legend.SetColorMode(2);
  else if (!quality && legend.ColorMode() == 2) legend.SetColorMode(0);
  CreatePlotRecords();
  const TPlotType plotType = display.PlotType();
  // Comes before the drawing and before the test for a cross section, so a scene without a cut
  // still gets a defined range of 0 to 0.
  SetMinMax(plotType == ptDistributionEnvelope || plotType == ptDistributionEnvelopeOpen);
  if (!FCrossSectionData) return;
  if (Flag(geometry_flags::kMaterials)) DrawStructurePipes();
  const TContourType shown = DisplayedContourType();
  // An item that is not an image shows no results; pipes, borders, frames and axes are drawn all
  // the same.
  if (display.DisplayType().IsImage()) {
    const std::vector<TDistributionSegment> segments = BuildDistributionSegments(shown);
    switch (plotType) {
      case ptNodeArrows: DrawNodeArrows(segments); break;
      case ptDeformation: DrawDeformation(); break;
      // The diagram variants are told apart inside DrawSegments.
      default: DrawSegments(segments); break;
    }
  }
  DrawClusterBorderPipes();
  DrawFramesAsPipes();
  if (Flag(structure_scene_flags::kStructureAxes)) DrawLocalAxes();
  DrawModelAxes();
}

// --- curves ---------------------------------------------------------------------------------

TCrossSectionCurveDataFactory TVisualizationCSStructures::CreateCrossSectionDataFactory() const {
  // Without a cross section the factory returned is empty, so a caller must test it before
  // calling.
  if (!FCrossSectionData) return {};
  const TCrossSectionPoints points = FCrossSectionData->GetCSPoints();
  const std::uint8_t number = FCrossSectionData->CrossSectionNumber();
  // The shown structures by kind and number; the temporary cuts are of the model's own structures.
  std::vector<std::pair<TStructureType, std::int32_t>> shown;
  for (const TStructure* structure : FStructureList) shown.emplace_back(structure->StructureType(), structure->ID());
  // Captures copies of the points, the number and the shown structures, not this object, so the
  // factory can still be called after the scene is gone.
  return [points, number, shown](TVisualizationProject_Abstract& AProject, TDisplayManager& ADisplayManager,
                                 const std::vector<std::int32_t>& AStepNumbers, TContourType AContourType) {
    const TStructureCutFilter isShown = [&shown](const TCrossSectionStructure& ACut) {
      const TStructure* s = ACut.Structure();
      // Kind and number are compared because each step's model has structure objects of its own;
      // addresses from the displayed model would not match.
      return s && std::find(shown.begin(), shown.end(), std::pair{s->StructureType(), s->ID()}) != shown.end();
    };
    return CsCurveDataOverSteps(AProject, ADisplayManager, AStepNumbers, AContourType, [&](TDataModel& AModel) {
      std::vector<TCrossSectionCurveSegmentGroup> groups;
      const std::unique_ptr<TBaseCrossSection> cut =
          TBaseCrossSection::CreateFromCSPoints(&AModel, number, points, TCSDataMode::csdmStructure, nullptr);
      // A model in which the cut cannot be made contributes no groups, and the other steps are not
      // affected.
      if (!cut) return groups;
      cut->BuildStructureList(AModel.StructureList());
      const double k = AModel.GenInfo()->GetDistancePresentationCoefficient();
      const R a = cut->StartPoint(), n = cut->Normal();
      // The cut plane as normal and offset, so that n · x + d = 0 on it: normal (0, 1, 0) through
      // (3, 5, 0) gives (0, 1, 0, -5).
      TCrossSectionCurveSegmentGroup& group = groups.emplace_back(TVector4d{n.X, n.Y, n.Z, -R::Dot(n, a)});
      // Each segment becomes a curve piece of two points. No envelope is asked for, as a curve
      // shows one contour. Values may be NaN here and are passed on unchanged.
      for (const TDistributionSegment& s : qvx::BuildDistributionSegments(*cut, AContourType, nullptr, isShown)) {
        TCrossSectionCurveSegment& segment = group.FSegments.emplace_back();
        TCrossSectionCurvePoint& p1 = segment.emplace_back();
        // The coefficient turns model lengths into the presented ones; values are not scaled by
        // it.
        p1.FPosition = k * s.Start;
        p1.FValue = s.StartValue;
        TCrossSectionCurvePoint& p2 = segment.emplace_back();
        p2.FPosition = k * s.End;
        p2.FValue = s.EndValue;
      }
      return groups;
    });
  };
}

}  // namespace qvx
