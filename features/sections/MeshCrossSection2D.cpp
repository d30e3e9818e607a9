/*
 * Cuts the soil elements of a plane mesh with a straight line and keeps, for each element with a
 * cut of some length, a chain of points ordered along that line. The constructor turns the two end
 * points into a normal and an offset, and the signed distances based on these decide which
 * elements are cut. A build filters the elements, cuts the remaining ones on several threads,
 * drops degenerate results, then orders and subdivides each chain. If the first search finds
 * nothing, a second one runs with the line shifted the other way, and only then are the chains
 * sorted and the bounds calculated.
 */
#include "features/sections/MeshCrossSection2D.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "core/OrderedThreadedCollect.h"

#include "core/TriangleIntersect.h"
#include "features/sections/UnitDirection.h"
#include "model/ShapeData.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/SoilElements.h"

namespace qvx {

namespace mesh_cross_section_2d {

using R = TQvxPointRec;

// The shifts of the first search and of the retry after an empty one (for a
// model of a metre or more; scaled with smaller ones, as the tolerance is).
constexpr double FirstOffset = 1e-10;
// The retry finds elements that lie wholly on the negative side, such as those below a line along
// the mesh's top side. With the line at y = 1 and normal +y, the side's nodes are at -1e-10 in the
// first search, so no element reaches above the tolerance; in the retry they are at +1e-10, which
// exceeds 1e-12.
constexpr double RetryOffset = -1e-10;

double EffectiveTolerance(double ATolerance) { return ATolerance == 0.0 ? 1e-12 : ATolerance; }

// The element nodes of the outline: the corners of a straight element, the
// outside contour of a curved one.
std::vector<int> OutlineNodes(const TSoilElem& AElement) {
  const TShapeData* shape = AElement.GetShapeData();
  // A curved element without shape data is treated as a straight one.
  if (!AElement.IsCurved() || !shape) return {0, 1, 2};
  std::vector<int> nodes;
  for (int i = 0; i < shape->GetNrOutSideContour(); ++i) nodes.push_back(shape->GetOutsideCountour(i));
  return nodes;
}

}  // namespace mesh_cross_section_2d

using namespace mesh_cross_section_2d;

TMeshCrossSection2D::TMeshCrossSection2D(TDataModel* ADataModel, std::uint8_t ACrossSectionNumber,
                                         const TQvxPointRec& AStartPoint, const TQvxPointRec& AEndPoint,
                                         bool AIsInfinite, const TSoilElemFilter* AFilter)
    : TBaseCrossSection(ADataModel, ACrossSectionNumber, AStartPoint, AEndPoint, AFilter) {
  // Needs FP1 and FP2, which the base constructor has already set.
  CalculateNormal();
  FIsInfinite = AIsInfinite;
}

void TMeshCrossSection2D::CalculateNormal() {
  const R v = FP2 - FP1;
  // The direction turned a quarter counter-clockwise. For a line from (0, 1) to (2, 1) the normal
  // is (0, 1) and FGamma is 1, so the point (5, 4) is at distance 3.
  FNormal = UnitDirection(R{-v.Y, v.X, 0});
  FGamma = R::Dot(FNormal, FP1);
}

TCrossSectionPoints TMeshCrossSection2D::GetCSPoints() const {
  return TCrossSectionPoints::Create2DCSPoints(FP1, FP2, FIsInfinite);
}

std::unique_ptr<TCrossSectionEvaluator> TMeshCrossSection2D::CreateCrossSectionEvaluator(TSoilElem* ASoilElem,
                                                                                         bool AUseSmoothing) const {
  return std::make_unique<TCrossSectionEvaluator2D>(DataModel(), &ResultFilter(), ASoilElem, LocalAxes(),
                                                    AUseSmoothing);
}

std::unique_ptr<TBaseCrossSection> TMeshCrossSection2D::DoClone() const {
  // Only the defining inputs are handed on here, not the chains already built.
  return std::make_unique<TMeshCrossSection2D>(DataModel(), CrossSectionNumber(), FP1, FP2, FIsInfinite, &Filter());
}

bool TMeshCrossSection2D::IsElementCut(const TSoilElem& AElement, double ATolerance, double AOffset) const {
  const double tolerance = EffectiveTolerance(ATolerance);
  double lo = 0, hi = 0;
  bool first = true;
  for (const int node : OutlineNodes(AElement)) {
    const double d = Distance(GetNodeCoord(AElement.Node(node)), AOffset);
    lo = first ? d : std::min(lo, d);
    hi = first ? d : std::max(hi, d);
    first = false;
  }
  // The test is one-sided so that a side shared by two elements yields one of them: with offset
  // 1e-10 its nodes are at -1e-10, so the element above has lo below and hi above the tolerance,
  // while the one below has no positive distance. An outline without nodes is never cut.
  return !first && lo <= tolerance && hi > tolerance;
}

std::unique_ptr<TCrossSectionSoilElem> TMeshCrossSection2D::CutElement(TSoilElem& AElement,
                                                                       double AMergePointTolerance) const {
  R q1 = FP1, q2 = FP2;
  if (FIsInfinite) {
    const R u = UnitDirection(FP2 - FP1);
    // Without a model the diagonal is 0 and the line keeps its given ends.
    const double diagonal = DataModel() ? DataModel()->MeshDiag() : 0.0;
    q1 = FP1 - diagonal * u;
    q2 = FP2 + diagonal * u;
  }
  // The element seen at the model's size below a metre, where the tool's fixed
  // tolerances hold; AMergePointTolerance is one of that frame.
  const TScaledFrame frame{AElement.NodeCount() > 0 ? GetNodeCoord(AElement.Node(0)) : R{}, FeatureScale()};
  q1 = frame.To(q1);
  q2 = frame.To(q2);
  // One tool per thread, reused from element to element.
  thread_local TTriangleIntersectionTool tool(AMergePointTolerance, TIntersectionCalculationDetail::icdFullCalculation);
  // The constructor argument counts only on a thread's first call, so the tolerance is set again
  // for each element.
  tool.SetMergePointTolerance(AMergePointTolerance);
  auto polygon = std::make_unique<TCrossSectionSoilElem>(&AElement);
  // The element's triangles: the faces of a curved one, the corner triangle of a straight one.
  std::vector<std::array<int, 3>> faces;
  std::array<int, 3> corners{0, 1, 2};
  std::span<const std::array<int, 3>> triangles(&corners, 1);
  const TShapeData* shape = AElement.GetShapeData();
  if (AElement.IsCurved() && shape) {
    for (int f = 0; f < shape->GetNrFaces(); ++f)
      faces.push_back({shape->GetFaceNode(f, 0), shape->GetFaceNode(f, 1), shape->GetFaceNode(f, 2)});
    // Assigned only once faces is complete, as a push_back may reallocate and leave the span
    // dangling.
    triangles = faces;
  }
  const auto add = [&](const TVector3d& APoint) {
    polygon->AddPointAtCoordinate(frame.From(R{APoint[0], APoint[1], APoint[2]}));
  };
  for (const auto& [a, b, c] : triangles) {
    tool.SetSourceTriangle(TTriangle3d::Create(frame.To(GetNodeCoord(AElement.Node(a))).AsVector3d(),
                                               frame.To(GetNodeCoord(AElement.Node(b))).AsVector3d(),
                                               frame.To(GetNodeCoord(AElement.Node(c))).AsVector3d()));
    tool.IntersectWithSegment(q1.AsVector3d(), q2.AsVector3d());
    for (int i = 0; i < tool.NrIntersectionPoints(); ++i) add(tool.GetIntersectionPoint(i));
    for (int i = 0; i < tool.NrIntersectionSegments(); ++i) {
      const TSegment3d& segment = tool.GetIntersectionSegment(i);
      add(segment.Points[0]);
      add(segment.Points[1]);
    }
    // The tool outlives this call, so its results are emptied before the next triangle or element
    // uses it.
    tool.ClearResult();
  }
  return polygon;
}

bool TMeshCrossSection2D::HasExtent(const TCrossSectionSoilElem& APolygon, double ATolerance) const {
  if (APolygon.NrPoints() <= 1) return false;
  const double tolerance = EffectiveTolerance(ATolerance);
  const R& first = APolygon.GetPoint(0)->Coord();
  // Comparing with the first point is enough: two points more than twice the tolerance apart
  // cannot both lie within the tolerance of it.
  for (int i = 1; i < APolygon.NrPoints(); ++i)
    if (R::Distance(APolygon.GetPoint(i)->Coord(), first) > tolerance) return true;
  return false;
}

void TMeshCrossSection2D::OrderIntersectionPoints(TCrossSectionSoilElem& APolygon) const {
  const R u = UnitDirection(FP2 - FP1);
  APolygon.SortPoints([&](const TCrossSectionSoilElemPoint* A, const TCrossSectionSoilElemPoint* B) {
    const double d = R::Dot(u, A->Coord()) - R::Dot(u, B->Coord());
    return d < 0 ? -1 : (d > 0 ? 1 : 0);
  });
}

void TMeshCrossSection2D::BuildSoilList(double ATolerance, double AOffset) {
  TCrossSectionSoilElemList& list = CrossSectionSoilElemList();
  list.Clear();
  TDataModel* model = DataModel();
  if (!model) return;
  const std::vector<TSoilElem*>* candidates = Filter().CandidateElements();
  const TSoilElemList& elements = model->SoilElementList();
  // A null candidate list means that the whole model is searched.
  const int count = candidates ? static_cast<int>(candidates->size()) : elements.Count();
  const double diagonal = model->MeshDiag();
  const double scaled = EffectiveTolerance(ATolerance) * FeatureScale();  // the tolerance in model lengths
  using TChain = std::unique_ptr<TCrossSectionSoilElem>;
  constexpr int Block = 4096;
  std::vector<TChain> chains =
      CollectThreadedInOrder<TChain>("2D cross section", count, Block, [&](int AIndex, std::vector<TChain>& AOut) {
        TSoilElem* element = candidates ? (*candidates)[static_cast<std::size_t>(AIndex)] : elements.Items(AIndex);
        if (!element || Filter().ShouldSkip(element) || !IsElementCut(*element, scaled, AOffset)) return;
        // Takes the unscaled tolerance, because the cutting happens in the scaled frame; the tests
        // around it measure in model lengths.
        TChain polygon = CutElement(*element, ATolerance);
        // IsElementCut tests against the endless line, so elements beyond the ends of a finite one
        // get this far and are dropped here for want of points.
        if (!HasExtent(*polygon, scaled)) return;
        OrderIntersectionPoints(*polygon);
        polygon->SubDivideSegment(diagonal, 0);
        AOut.push_back(std::move(polygon));
      });
  list.SetCapacity(static_cast<int>(chains.size()));
  for (TChain& chain : chains) list.Add(chain.release());
}

void TMeshCrossSection2D::DoBuildCrossSectionList(double ATolerance) {
  BuildSoilList(ATolerance, FirstOffset * FeatureScale());
  if (CrossSectionSoilElemList().Count() == 0) BuildSoilList(ATolerance, RetryOffset * FeatureScale());
  // Sorting and bounds follow both searches, since each search clears the list first.
  CrossSectionSoilElemList().Sort(FP1, FP2 - FP1);
  CalculateBounds();
}

}  // namespace qvx
