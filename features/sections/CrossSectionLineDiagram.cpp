/*
 * Draws a line cut as pipes, arrows, a displaced line or value diagrams, by adding to the scene's
 * plot data or calling its segment methods. The drawing methods walk the section's polygons in
 * list order and leave out those the helper rejects. Where a piece is given a side, the polygon's
 * list index picks it, so the side list must follow the same order. Slot 3 of a point feeds the
 * scalar diagrams, slots 4 and 5 the envelope. Distributions first collect the ends of all shown
 * polygons to decide where a diagram needs a closing line.
 */
#include "features/sections/CrossSectionLineDiagram.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/datamodel/ElementSides.h"
#include "model/datamodel/SoilElements.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/ReportInformation.h"
#include "visualization/core/VisualizationBase.h"
#include "visualization/core/VisualizationProject.h"

namespace qvx {

namespace cross_section_line_diagram {

using R = TQvxPointRec;

// Two segments meet where their ends lie this share of their size apart, with
// values this share of their size apart.
constexpr double kJointTolerance = 1e-9;
constexpr double kJointValueTolerance = 1e-9;

// A slot the point does not have reads as NAN, which matches nothing in SameValue, so an end
// without a value is never joined to a neighbour.
double SlotValue(const TCrossSectionSoilElemPoint& APoint, int ASlot) {
  return ASlot < APoint.ValueCount() ? APoint.GetValue(ASlot) : NAN;
}

// Whether every point of the polygon holds its values in the slots AFirst to ALast that a drawing reads (an element
// with a node value not held has none anywhere): a polygon without is left out of the arrows and lines drawn from
// them.
bool HoldsValues(const TCrossSectionSoilElem& APolygon, int AFirst, int ALast) {
  // Slots past a point's ValueCount are skipped, not refused: a point with three values passes a
  // test of slot 3, and the callers then take 0 as its scalar.
  for (const TCrossSectionSoilElemPoint* point : APolygon.Points())
    for (int slot = AFirst; slot <= ALast && slot < point->ValueCount(); ++slot)
      if (!std::isfinite(point->GetValue(slot))) return false;
  return true;
}

// The polyline from the first point through AThrough to the last point.
void AddClosedLine(TPlotData& APlot, const TCrossSectionSoilElem& AElement, int ALast, const std::vector<R>& AThrough,
                   TColor AColor) {
  // The line leaves the cut, follows the tips and returns: three tips give five vertices and four
  // lines. The polygon needs at least one point, which the callers check first.
  std::vector<R> line;
  line.reserve(AThrough.size() + 2);
  line.push_back(AElement.GetPoint(0)->Coord());
  line.insert(line.end(), AThrough.begin(), AThrough.end());
  line.push_back(AElement.GetPoint(ALast)->Coord());
  for (std::size_t k = 0; k + 1 < line.size(); ++k)
    APlot.AddLine(line[k], line[k + 1], AColor, TPenStyle::psSolid, 0, TPlotRecLayer::layerMain);
}

// An end of a shown cut polygon: where it lies, its value, whose end it is.
struct TJoint {
  R At;
  double Value = 0;
  int Polygon = 0;
};

// The difference is measured against the larger value: 100 and 100.00000005 differ by 5e-8, within
// 1e-7, and match. There is no lower bound, so 0 and 1e-12 count as different.
bool SameValue(double A, double B) {
  return A == B || std::fabs(A - B) <= kJointValueTolerance * std::max(std::fabs(A), std::fabs(B));
}

// The ends of the shown polygons, ordered by x, then y, then z.
template <class TShown>
std::vector<TJoint> SortedEnds(const TCrossSectionSoilElemList& AList, TShown AShown) {
  std::vector<TJoint> joints;
  for (int i = 0; i < AList.Count(); ++i) {
    const TCrossSectionSoilElem& polygon = *AList.Items(i);
    // A single point would enter twice, as both ends. The list index goes in with each end, so
    // that IsContinued can tell a polygon's own ends from its neighbours'.
    if (!AShown(polygon) || polygon.NrPoints() < 2) continue;
    for (const int k : {0, polygon.NrPoints() - 1})
      joints.push_back({polygon.GetPoint(k)->Coord(), SlotValue(*polygon.GetPoint(k), 3), i});
  }
  // IsContinued does a binary search on X and relies on this order; Y and Z only settle ties.
  std::sort(joints.begin(), joints.end(), [](const TJoint& A, const TJoint& B) {
    return A.At.X != B.At.X ? A.At.X < B.At.X : A.At.Y != B.At.Y ? A.At.Y < B.At.Y : A.At.Z < B.At.Z;
  });
  return joints;
}

// Whether an end of another polygon than APolygon lies at AAt with the value AValue.
bool IsContinued(const std::vector<TJoint>& AJoints, int APolygon, const R& AAt, double AValue) {
  // The tolerance grows with the distance from the origin, but is at least 1e-9: at (1000, 0, 0)
  // it is 1e-6, so the search covers X from 999.999999 to 1000.000001.
  const double tolerance = kJointTolerance * std::max(1.0, AAt.Length());
  auto it = std::lower_bound(AJoints.begin(), AJoints.end(), AAt.X - tolerance,
                             [](const TJoint& AJoint, double AX) { return AJoint.At.X < AX; });
  // X only narrows the range; the full distance decides. On a cut at constant X every end falls in
  // the range and may be scanned. Without the polygon test each end would continue itself.
  for (; it != AJoints.end() && it->At.X <= AAt.X + tolerance; ++it)
    if (it->Polygon != APolygon && (it->At - AAt).Length() <= tolerance && SameValue(it->Value, AValue)) return true;
  return false;
}

}  // namespace cross_section_line_diagram

namespace csld = cross_section_line_diagram;

T3DElemSide* TCrossSectionLineDiagram::SideOf(int AIndex) const {
  return AIndex < FSides.Count() ? FSides.Items(AIndex) : nullptr;
}

// The index counts skipped polygons too, which keeps SideOf(i) on the polygon's own side. Past the
// end of the side list the side is null and the pipe is added without one.
void TCrossSectionLineDiagram::DrawMaterialPipes(double APipeWidth) const {
  TPlotData& plot = *FScene.PlotData();
  const TCrossSectionSoilElemList& list = FSection.CrossSectionSoilElemList();
  for (int i = 0; i < list.Count(); ++i) {
    const TCrossSectionSoilElem& polygon = *list.Items(i);
    if (!TCrossSectionHelper::IsPresent(polygon)) continue;
    TColor colour = static_cast<TColor>(polygon.SoilElem()->MatColor());
    ShadeColor(colour, FScene.DisplayManager()->ColorScheme());
    for (int k = 0; k + 1 < polygon.NrPoints(); ++k)
      plot.AddPipe(polygon.GetPoint(k)->Coord(), polygon.GetPoint(k + 1)->Coord(), colour, APipeWidth,
                   TPlotRecLayer::layerStructures, SideOf(i));
  }
}

// The element is matched by address, and the loop goes on after a hit because one element can own
// several polygons.
void TCrossSectionLineDiagram::DrawSelectedPipes(const TSoilElem* ASoilElem, double APipeWidth, TPlotRecLayer ALayer,
                                                 TColor AColor) const {
  TPlotData& plot = *FScene.PlotData();
  for (const TCrossSectionSoilElem* polygon : FSection.CrossSectionSoilElemList()) {
    if (polygon->SoilElem() != ASoilElem || !TCrossSectionHelper::IsPresent(*polygon)) continue;
    for (int k = 0; k + 1 < polygon->NrPoints(); ++k)
      plot.AddSelectedPipe(polygon->GetPoint(k)->Coord(), polygon->GetPoint(k + 1)->Coord(), APipeWidth, ALayer,
                           AColor);
  }
}

void TCrossSectionLineDiagram::DrawArrows(TColor AColor, bool AVisibleOnly) const {
  using csld::R;
  TDisplayManager& display = *FScene.DisplayManager();
  TPlotData& plot = *FScene.PlotData();
  const TReportInformation& item = display.DisplayType();
  // An image of a vector result draws from slots 0 to 2, anything else from slot 3; HoldsValues
  // below tests just the slots that will be read.
  const bool vector = item.IsImage() && (item.HasVector() || TCrossSectionHelper::CanShowAsVector(item));
  // One percent of the largest displayed value, scaled like the arrows so that drawn lengths are
  // compared: for a maximum of 200 this is the scaled length of 2.
  const double threshold = display.ScaleUsingStorageMeshDistance(0.01 * display.MaxDisplayedValue());
  std::vector<R> tips;
  for (const TCrossSectionSoilElem* polygon : FSection.CrossSectionSoilElemList()) {
    const int visible = AVisibleOnly ? polygon->NrVisiblePoints() : polygon->NrPoints();
    if (!FHelper.IsShown(*polygon) || visible == 0 || !csld::HoldsValues(*polygon, vector ? 0 : 3, vector ? 2 : 3))
      continue;
    tips.clear();
    for (int k = 0; k < visible; ++k) {
      const TCrossSectionSoilElemPoint& p = *polygon->GetPoint(k);
      const double s = p.ValueCount() > 3 ? p.Scalar() : 0.0;
      const R value = vector ? R{p.X(), p.Y(), p.Z()} : R{s, s, s};
      const R q = p.Coord() + display.ScaleUsingStorageMeshDistance(value);
      // A short arrow is left out, but its tip still joins the line through the tips, which
      // therefore has no gap there.
      if (R::Distance(q, p.Coord()) > threshold) plot.AddArrow(p.Coord(), q, AColor, 2.0, TPlotRecLayer::layerMain);
      tips.push_back(q);
    }
    csld::AddClosedLine(plot, *polygon, visible - 1, tips, AColor);
  }
}

void TCrossSectionLineDiagram::DrawDeformedLine(bool AShownOnly) const {
  using csld::R;
  TDisplayManager& display = *FScene.DisplayManager();
  TPlotData& plot = *FScene.PlotData();
  const TColor colour = FScene.Project()->GetColorManager().GetColor(clDisplacementDirections);
  const R n = FSection.Normal();
  std::vector<R> tips;
  for (const TCrossSectionSoilElem* polygon : FSection.CrossSectionSoilElemList()) {
    const bool takes = AShownOnly ? FHelper.IsShown(*polygon) : TCrossSectionHelper::IsPresent(*polygon);
    // One scalar that is not finite drops the entire polygon, not just its point. An empty polygon
    // must stop here because AddClosedLine reads the first point.
    if (!takes || polygon->NrPoints() == 0 || !csld::HoldsValues(*polygon, 3, 3)) continue;
    tips.clear();
    for (const TCrossSectionSoilElemPoint* p : polygon->Points()) {
      const double s = p->ValueCount() > 3 ? p->Scalar() : 0.0;
      // A negative scalar moves the point to the other side of the line, and a scalar of 0 leaves
      // it in place.
      const R q = p->Coord() + display.ScaleUsingStorageMeshDistance(s * n);
      plot.AddLine(p->Coord(), q, colour, TPenStyle::psSolid, 0, TPlotRecLayer::layerMain);
      tips.push_back(q);
    }
    csld::AddClosedLine(plot, *polygon, polygon->NrPoints() - 1, tips, colour);
  }
}

void TCrossSectionLineDiagram::DrawDistributions(TPlotType APlotType) const {
  using enum TPlotType;
  using csld::R;
  using csld::SlotValue;
  // The ends are collected once, with the same IsShown test as the drawing loop. A border against
  // a hidden polygon therefore counts as an end of the diagram and is closed.
  const R n = FSection.Normal();
  const TCrossSectionSoilElemList& list = FSection.CrossSectionSoilElemList();
  // The diagram along the line is one: a segment is closed across only where
  // no other shown segment continues it with the same value (lines across at
  // every element's border would hide the colour bands).
  const std::vector<csld::TJoint> joints =
      csld::SortedEnds(list, [&](const TCrossSectionSoilElem& APolygon) { return FHelper.IsShown(APolygon); });
  // Meeting at one place is not enough: where the value jumps from 5 to 8 between two polygons,
  // both get their closing line.
  const auto continues = [&](int AIndex, const TCrossSectionSoilElemPoint& APoint) {
    return csld::IsContinued(joints, AIndex, APoint.Coord(), SlotValue(APoint, 3));
  };
  for (int i = 0; i < list.Count(); ++i) {
    const TCrossSectionSoilElem& polygon = *list.Items(i);
    if (!FHelper.IsShown(polygon)) continue;
    const int last = polygon.NrPoints() - 1;
    for (int k = 0; k < last; ++k) {
      const TCrossSectionSoilElemPoint &a = *polygon.GetPoint(k), &b = *polygon.GetPoint(k + 1);
      const R &pa = a.Coord(), &pb = b.Coord();
      // Only the outer ends of a polygon can close. With three points, last is 2: the pair k = 0
      // may close at its first point, the pair k = 1 at its second, and the middle point never.
      const bool closesAtA = k == 0 && !continues(i, a);
      const bool closesAtB = k + 1 == last && !continues(i, b);
      switch (APlotType) {
        case ptDistributionPlane:
        case ptDistribution:
          FScene.DrawFilledDiagramSegment(pa, pb, n, n, SlotValue(a, 3), SlotValue(b, 3), SideOf(i), closesAtA,
                                          closesAtB);
          break;
        case ptDistributionOpen:
          FScene.DrawOutlinedDiagramSegment(pa, pb, n, n, SlotValue(a, 3), SlotValue(b, 3));
          break;
        case ptDistributionColor:
          FScene.DrawBandedDiagramSegment(pa, pb, n, n, SlotValue(a, 3), SlotValue(b, 3), SideOf(i), closesAtA,
                                          closesAtB);
          break;
        // The band between slots 4 and 5 goes in first and the line of slot 3 after it. A slot the
        // point lacks reaches the scene as NAN.
        case ptDistributionEnvelope:
          FScene.DrawFilledEnvelopeSegment(pa, pb, n, n, SlotValue(a, 4), SlotValue(a, 5), SlotValue(b, 4),
                                           SlotValue(b, 5), SideOf(i));
          FScene.DrawDiagramLineSegment(pa, pb, n, n, SlotValue(a, 3), SlotValue(b, 3));
          break;
        case ptDistributionEnvelopeOpen:
          FScene.DrawEnvelopeSegmentLines(pa, pb, n, n, SlotValue(a, 4), SlotValue(a, 5), SlotValue(b, 4),
                                          SlotValue(b, 5));
          FScene.DrawDiagramLineSegment(pa, pb, n, n, SlotValue(a, 3), SlotValue(b, 3));
          break;
        default: break;
      }
    }
  }
}

}  // namespace qvx
