// The single boundary the mesher expects of a surface: holes spliced into the outer loop, open
// inner wires kept as internal curves, and internal curves that leave the boundary into the face
// (or bound a volume's face) run out and back as slits.

#include "geombridge/MesherData.h"

#include "geombridge/DiscreteFaceQueries.h"
#include "geombridge/DiscreteSurfaceFace.h"
#include "geombridge/ShapeClassification.h"
#include "geombridge/ShapeUtils.h"
#include "geombridge/SubObjects.h"

#include <BRep_Tool.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <ShapeAnalysis_Surface.hxx>
#include <gp_Dir2d.hxx>

#include <algorithm>
#include <cmath>

namespace qvx {

namespace mesher_boundary_detail {

constexpr double AngleTolerance = 1e-12;
constexpr double ProjectionPrecision = 1e-7;
constexpr double NormalTolerance = 1e-12;
constexpr double TwoPi = 2.0 * M_PI;

// The parameter of the use's curve at one end of its travel, or 1 % of the range inside it.
bool tangentAtFraction(const MesherEdge& use, bool atStart, double farWeight, gp_Vec& tangent) {
  double first = 0, last = 0;
  const Handle(Geom_Curve) curve = BRep_Tool::Curve(use.source, first, last);
  if (curve.IsNull()) return false;
  // A reversed use travels from the last parameter to the first. For a range 0 to 10, reversed, at
  // its start with weight 0.01, the near end is 10 and the parameter is 9.9.
  const bool atFirst = atStart != use.reversed;
  const double nearEnd = atFirst ? first : last;
  const double farEnd = atFirst ? last : first;
  const double parameter = (1.0 - farWeight) * nearEnd + farWeight * farEnd;
  GeomAdaptor_Curve adaptor(curve, first, last);
  gp_Pnt point;
  adaptor.D1(parameter, point, tangent);
  // D1 points towards growing parameters, so a reversed use flips it to keep the tangent along the
  // travel.
  if (use.reversed) tangent.Reverse();
  return true;
}

// The (u, v) of a point on the face's surface. A face on a discrete surface answers from its own
// triangles: the kernel's projection finds no point on such a surface. None when the projection
// gives no valid distance.
std::optional<gp_Pnt2d> surfaceParameters(const TopoDS_Face& face, const Handle(Geom_Surface)& surface,
                                          const gp_Pnt& point) {
  if (isOnDiscreteSurface(face)) {
    const std::optional<DiscreteFaceNearest> nearest = nearestPointOnFaceTriangles(face, point);
    if (!nearest) return std::nullopt;
    return nearest->uv;
  }
  ShapeAnalysis_Surface analysis(surface);
  const gp_Pnt2d uv = analysis.ValueOfUV(point, ProjectionPrecision);
  const double gap = analysis.Gap();
  // The negated comparison also rejects a NaN gap, which a plain "gap <= -1.0" would let through.
  if (!(gap > -1.0) || gap > 2e100) return std::nullopt;
  return uv;
}

// A place where an internal curve can join the boundary: the pair is inserted before
// boundary[position], and atStart tells which end of the curve touches that corner.
struct Attachment {
  MesherEdgeRef curve;
  std::size_t position = 0;
  bool atStart = true;
};

// Takes the first internal curve with an end on a boundary corner from which it runs into the
// face. Vertices match by identity, not by coordinates, and two null vertices that compare equal
// are turned down in isEnteringFace.
std::optional<Attachment> findAttachableCurve(const MesherFace& face) {
  for (const MesherEdgeRef& candidate : face.internalCurves) {
    const MesherVertexRef start = candidate->startVertex();
    const MesherVertexRef end = candidate->endVertex();
    for (std::size_t i = 0; i < face.boundary.size(); ++i) {
      const MesherVertexRef vertex = face.boundary[i]->startVertex();
      if (vertex == start && isEnteringFace(face, *candidate, true, i)) return Attachment{candidate, i, true};
      if (vertex == end && isEnteringFace(face, *candidate, false, i)) return Attachment{candidate, i, false};
    }
  }
  return std::nullopt;
}

void removeUse(std::vector<MesherEdgeRef>& list, const MesherEdgeRef& use) {
  list.erase(std::remove(list.begin(), list.end(), use), list.end());
}

void absorbEntering(MesherFace& face) {
  // The search restarts after each insertion, because the curve's far end is now a corner to which
  // another curve may attach. It ends because each round takes one curve off the internal list.
  while (const std::optional<Attachment> found = findAttachableCurve(face)) {
    const MesherEdgeRef twin = makeReversedTwin(found->curve);
    const auto at = face.boundary.begin() + static_cast<std::ptrdiff_t>(found->position);
    // The pair must leave the corner and come back to it. A curve starting there goes first and
    // its twin returns; a curve ending there needs the twin first, else the loop would be broken
    // at the corner.
    if (found->atStart) face.boundary.insert(at, {found->curve, twin});
    else face.boundary.insert(at, {twin, found->curve});
    removeUse(face.internalCurves, found->curve);
  }
}

}  // namespace mesher_boundary_detail

bool tangentAt(const MesherEdge& use, bool atStart, gp_Vec& tangent) {
  return mesher_boundary_detail::tangentAtFraction(use, atStart, 0.0, tangent);
}

bool tangentNear(const MesherEdge& use, bool atStart, gp_Vec& tangent) {
  return mesher_boundary_detail::tangentAtFraction(use, atStart, 0.01, tangent);
}

// Measures the directions in the plane across the normal, clockwise from d0, and returns 0 for d2
// strictly between d0 and d1, 1 outside, 2 along d0, 3 along d1. Each direction needs a non-zero
// part in that plane. With normal +Z, d0 = -X and d1 = +Y, d1 is at 90 degrees; d2 = (-1, 1) is at
// 45 and gives 0, while (1, -1) is at 225 and gives 1.
int classifyDirection(const gp_Vec& d0, const gp_Vec& d1, const gp_Vec& normal, const gp_Vec& d2) {
  using mesher_boundary_detail::AngleTolerance;
  using mesher_boundary_detail::TwoPi;
  const gp_Vec xAxis = normal.Crossed(d0.Crossed(normal)).Normalized();
  const gp_Vec yAxis = normal.Crossed(xAxis);
  const gp_Dir2d reference(1.0, 0.0);
  // The clockwise angle about the normal from d0's projection to the direction's.
  const auto angle = [&](const gp_Vec& d) { return gp_Dir2d(d.Dot(xAxis), d.Dot(yAxis)).Angle(reference); };
  const double a0 = angle(d0);
  double a1 = angle(d1);
  // When d1 coincides with d0, as at the tip of a slit, the sector becomes the full turn, so every
  // direction not along d0 counts as inside.
  if (std::abs(a1 - a0) < AngleTolerance || a0 > a1) a1 += TwoPi;
  double a2 = angle(d2);
  if (std::abs(a2 - a0) < AngleTolerance) return 2;
  if (a0 > a2) a2 += TwoPi;
  if (std::abs(a2 - a1) < AngleTolerance) return 3;
  return a1 <= a2 ? 1 : 0;
}

// Tests the corner where boundary[position] starts; for position 0 the previous edge is the last
// one of the loop. All three tangents are turned to point away from the corner before they are
// compared.
bool isEnteringFace(const MesherFace& face, const MesherEdge& candidate, bool atStart, std::size_t position) {
  if (face.boundary.empty() || position >= face.boundary.size()) return false;
  const MesherEdge& previous = *face.boundary[position == 0 ? face.boundary.size() - 1 : position - 1];
  const MesherEdge& next = *face.boundary[position];
  gp_Vec backward, forward, along;
  if (!tangentAt(previous, false, backward) || !tangentAt(next, true, forward) || !tangentAt(candidate, atStart, along))
    return false;
  backward.Reverse();
  if (!atStart) along.Reverse();
  const MesherVertexRef vertex = next.startVertex();
  const Handle(Geom_Surface) surface = BRep_Tool::Surface(face.source);
  if (!vertex || surface.IsNull()) return false;
  const std::optional<gp_Pnt2d> uv = mesher_boundary_detail::surfaceParameters(face.source, surface, vertex->point());
  if (!uv) return false;
  gp_Dir normal, du, dv;
  if (!getSurfaceFrameAt(GeomAdaptor_Surface(surface), uv->X(), uv->Y(), normal, du, dv,
                         mesher_boundary_detail::NormalTolerance))
    return false;
  // The clockwise sector lies on the face's side only for the face's own normal, so a reversed
  // face flips the surface normal.
  if (face.source.Orientation() == TopAbs_REVERSED) normal.Reverse();
  const int kind = classifyDirection(backward, forward, gp_Vec(normal), along);
  if (kind == 0) return true;
  if (kind == 1) return false;
  // The curve leaves along one of the two boundary edges, so its end tangent cannot decide. The
  // tangent 1 % further in is tried once, and a second tie counts as not entering.
  if (!tangentNear(candidate, atStart, along)) return false;
  if (!atStart) along.Reverse();
  return classifyDirection(backward, forward, gp_Vec(normal), along) == 0;
}

// Rotates the loop to start at a vertex where a boundary edge ends and inserts it after that edge:
// loop a, b, c meeting at the start of b goes in as b, c, a. Without a shared vertex the loop is
// appended as it is.
void spliceLoop(MesherFace& face, const std::vector<MesherEdgeRef>& loop) {
  const std::size_t n = loop.size();
  for (std::size_t k = 0; k < n; ++k)
    for (std::size_t i = 0; i < face.boundary.size(); ++i) {
      if (face.boundary[i]->endVertex() != loop[k]->startVertex()) continue;
      std::vector<MesherEdgeRef> rotated(loop.begin() + static_cast<std::ptrdiff_t>(k), loop.end());
      rotated.insert(rotated.end(), loop.begin(), loop.begin() + static_cast<std::ptrdiff_t>(k));
      face.boundary.insert(face.boundary.begin() + static_cast<std::ptrdiff_t>(i + 1), rotated.begin(), rotated.end());
      return;
    }
  face.boundary.insert(face.boundary.end(), loop.begin(), loop.end());
}

void absorbInternalCurves(MesherFace& face) {
  mesher_boundary_detail::absorbEntering(face);
  // Curves flagged as lying on a volume's face become slits even if they touch no corner. Each one
  // adds new corners, so the entering curves are tried again after it.
  for (;;) {
    const auto found = std::find_if(face.internalCurves.begin(), face.internalCurves.end(),
                                    [](const MesherEdgeRef& use) { return use->root().onVolumeFace; });
    if (found == face.internalCurves.end()) return;
    // Copied before the erase below, which invalidates the iterator.
    const MesherEdgeRef use = *found;
    face.boundary.push_back(use);
    face.boundary.push_back(makeReversedTwin(use));
    face.internalCurves.erase(found);
    mesher_boundary_detail::absorbEntering(face);
  }
}

// Works in two passes over the loops after loop 0, so that the curves of all open wires are known
// before the first hole is spliced.
void addInnerLoops(MesherData& data, MesherFace& face, WFace* faceObject, double c) {
  const std::size_t count = faceObject->getLoopCount();
  std::vector<bool> closed(count, false);
  for (std::size_t i = 1; i < count; ++i) {
    const WLoop* loop = faceObject->getLoop(i);
    closed[i] = isProperClosedWire(loop->getWire());  // raises "TopoDS::Wire" for a non-wire
    if (closed[i]) continue;
    for (std::size_t j = 0; j < loop->getEdgeCount(); ++j)
      if (MesherEdgeRef use = data.addEdge(loop->getEdge(j), c)) {
        markUsage(use->root().usage, MesherUsage::Attached);
        face.internalCurves.push_back(use);
      }
  }
  for (std::size_t i = 1; i < count; ++i) {
    if (!closed[i]) continue;
    // Done before each hole: a slit reaching from the boundary to this hole puts a shared vertex
    // on the boundary, where spliceLoop can then insert the hole instead of appending it.
    absorbInternalCurves(face);
    const WLoop* loop = faceObject->getLoop(i);
    std::vector<MesherEdgeRef> uses;
    for (std::size_t j = 0; j < loop->getEdgeCount(); ++j)
      if (MesherEdgeRef use = data.addEdge(loop->getEdge(j), c)) {
        markUsage(use->root().usage, MesherUsage::Attached);
        uses.push_back(use);
      }
    spliceLoop(face, uses);
  }
}

}  // namespace qvx
