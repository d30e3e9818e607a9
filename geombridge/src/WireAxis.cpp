/*
 * Samples a wire and answers with a frame of three directions, tangent, second and third, at a
 * sample or at a point on the wire. WireAxisBase::create picks the variant: a straight chain gets
 * one fixed frame, a planar wire a fixed normal, and other wires a normal carried from sample to
 * sample. The variants share the base's WireDiscretization, which samples on first use, so an
 * index means the same sample in the tangent, frame and normal code. Edge orientation is applied
 * to both the sample order and the tangent sign, which keeps sampled tangents pointing along the
 * wire's travel.
 */
#include "geombridge/WireAxis.h"

#include "geombridge/ObjectServices.h"
#include "geombridge/ShapeUtilities.h"
#include "geombridge/ShapesSelector.h"
#include "geombridge/Tolerances.h"

#include <BRep_Tool.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <NCollection_UBTreeFiller.hxx>
#include <TopoDS.hxx>
#include <gp_Vec.hxx>

#include <cmath>

namespace qvx {

namespace wire_axis_detail {

constexpr double QuarterPi = 0.7853981633974483;
// Curve parameters closer than this are one parameter.
constexpr double ParameterTolerance = 1e-9;

}  // namespace wire_axis_detail

// Builds a right-handed set: axis (1,0,0) gives second (0,1,0) and third (0,0,1), and axis (0,0,1)
// gives (1,0,0) and (0,1,0).
void makePerpendicularDirections(const gp_Dir& axis, gp_Dir& second, gp_Dir& third) {
  // An axis close to Z is crossed with Y instead, because crossing it with Z would give a vector
  // of nearly no length and no usable direction.
  const gp_Dir reference =
      (std::abs(axis.X()) < 0.015625 && std::abs(axis.Y()) < 0.015625) ? gp_Dir(0.0, 1.0, 0.0) : gp_Dir(0.0, 0.0, 1.0);
  second = reference.Crossed(axis);
  third = axis.Crossed(second);
}

// Gives the tangent in the direction in which the wire runs through the edge, so a reversed edge
// turns the curve's derivative round. An edge without a 3D curve returns false. The output is
// written last and stays as it was on failure.
bool edgeTangentAt(const TopoDS_Edge& edge, double parameter, gp_Dir& tangent) {
  double first = 0, last = 0;
  Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
  if (curve.IsNull()) return false;
  GeomAdaptor_Curve adaptor(curve, first, last);
  gp_Pnt point;
  gp_Vec derivative;
  adaptor.D1(parameter, point, derivative);
  gp_Dir direction(derivative);  // raises "gp_Dir() - input vector has zero norm"
  if (edge.Orientation() == TopAbs_REVERSED) direction.Reverse();
  tangent = direction;
  return true;
}

// ---- WireDiscretization ----

WireDiscretization::WireDiscretization(const TopoDS_Wire& sampledWire) : wire(sampledWire) {}

WireDiscretization::~WireDiscretization() = default;

void WireDiscretization::ensureSampled() {
  // A non-empty list is the mark that sampling is done, so the curves are walked once and later
  // calls cost nothing.
  if (!samples.empty() || wire.IsNull()) return;
  for (const TopoDS_Shape& edge : getOrderedEdges(wire)) sampleEdge(TopoDS::Edge(edge));
}

void WireDiscretization::sampleEdge(const TopoDS_Edge& edge) {
  double first = 0, last = 0;
  Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
  if (curve.IsNull()) return;
  GeomAdaptor_Curve adaptor(curve, first, last);
  // Places points closer together where the curve bends: the first limit is an angle in radians,
  // the second the distance between chord and curve. At least two points come back, so a straight
  // edge yields its two ends.
  GCPnts_TangentialDeflection deflection(adaptor, 0.03490658503988659,
                                         getCurveDeflection(edge, tolerance::CurveDeflection), 2,
                                         wire_axis_detail::ParameterTolerance, tolerance::Linear3D);
  const int count = deflection.NbPoints();
  const bool reversed = edge.Orientation() == TopAbs_REVERSED;
  for (int k = 1; k <= count; ++k) {
    // The points are numbered from 1 along the curve's parameter. A reversed edge is read
    // backwards, with 5 points as 5, 4, 3, 2, 1, so the samples keep following the wire while
    // their parameters fall.
    const int i = reversed ? count + 1 - k : k;
    WireDiscretization::PointInfo sample;
    sample.edge = edge;
    sample.parameter = deflection.Parameter(i);
    sample.point = deflection.Value(i);
    // Taken before the push, so it equals the sample's place in the list; the tree in samplesNear
    // hands this number back.
    sample.index = samples.size();
    samples.push_back(sample);
  }
}

std::size_t WireDiscretization::getCount() {
  ensureSampled();
  return samples.size();
}

bool WireDiscretization::pointAt(std::size_t index, gp_Pnt& point) {
  ensureSampled();
  if (index >= samples.size()) return false;
  double first = 0, last = 0;
  Handle(Geom_Curve) curve = BRep_Tool::Curve(samples[index].edge, first, last);
  if (curve.IsNull()) return false;
  // Evaluates the curve at the stored parameter; the output stays untouched when the index is out
  // of range or the edge has no curve.
  point = curve->Value(samples[index].parameter);
  return true;
}

// Finds the samples in a cube of half-width tolerance around the point. The search tree is built
// on the first call from the finished samples and kept for later queries. Where two edges meet,
// both have a sample at the shared vertex, so a corner can give two indices.
std::vector<std::size_t> WireDiscretization::samplesNear(const gp_Pnt& point, double tolerance) {
  ensureSampled();
  if (!tree) {
    tree = std::make_unique<PointTree>();
    NCollection_UBTreeFiller<std::size_t, Bnd_Box> filler(*tree);
    for (const WireDiscretization::PointInfo& sample : samples) {
      Bnd_Box box;
      box.Set(sample.point);
      filler.Add(static_cast<std::size_t>(sample.index), box);
    }
    // Add just queues the boxes; the tree is ready for a query after this call.
    filler.Fill();
  }
  Bnd_Box query;
  query.Set(point);
  query.Enlarge(tolerance);
  return ShapesSelector<std::size_t>::select(*tree, query);
}

// ---- WireAxisBase ----

WireAxisBase::WireAxisBase(const TopoDS_Wire& wire) : sampling(wire) {}

WireAxisBase::~WireAxisBase() = default;

bool WireAxisBase::getTangent(std::size_t index, gp_Dir& tangent) {
  // Asking for the count samples the wire first, so the index is compared with the finished list.
  if (index >= sampling.getCount()) return false;
  const WireDiscretization::PointInfo& sample = sampling.getSample(index);
  return edgeTangentAt(sample.edge, sample.parameter, tangent);
}

// Chooses among the samples lying at the point the one whose edge leads towards the reference,
// which matters at a corner where two edges meet. The edge that carries the reference wins;
// failing that, the tangent most in line with the way to it does. Returns false when no sample
// with a tangent lies at the point, and the callers then fall back to getFrameAtPoint.
bool WireAxisBase::findFrameCandidate(const TopoDS_Shape& wireShape, const gp_Pnt& point, const gp_Pnt& reference,
                                      std::size_t& index, gp_Dir& tangent) {
  struct Candidate {
    std::size_t index;
    gp_Dir tangent;
  };
  std::vector<Candidate> candidates;
  for (std::size_t near : sampling.samplesNear(point, tolerance::Linear3D)) {
    const WireDiscretization::PointInfo& sample = sampling.getSample(near);
    gp_Dir t;
    if (edgeTangentAt(sample.edge, sample.parameter, t)) candidates.push_back({near, t});
  }
  if (candidates.empty()) return false;
  TopoDS_Edge towardsEdge;
  double towardsParameter = 0.0;
  if (findEdgeAtPoint(wireShape, reference, towardsEdge, towardsParameter)) {
    for (const Candidate& candidate : candidates)
      if (sampling.getSample(candidate.index).edge.IsEqual(towardsEdge)) {
        index = candidate.index;
        tangent = candidate.tangent;
        return true;
      }
  }
  const gp_Vec towards(point, reference);
  const Candidate* best = &candidates.front();
  // The absolute value lets a tangent pointing away count as much as one pointing towards. At a
  // corner between an X edge and a Y edge, with the reference 5 along Y, the values are 0 and 5
  // and the Y edge is chosen. On a tie the first candidate stays.
  double bestValue = std::abs(gp_Vec(best->tangent).Dot(towards));
  for (const Candidate& candidate : candidates) {
    const double value = std::abs(gp_Vec(candidate.tangent).Dot(towards));
    if (value > bestValue) {
      bestValue = value;
      best = &candidate;
    }
  }
  index = best->index;
  tangent = best->tangent;
  return true;
}

std::unique_ptr<WireAxisBase> WireAxisBase::create(const TopoDS_Wire& wire, bool flip) {
  gp_Dir direction;
  gp_Pnt first, last;
  // Tested before planarity, because a straight chain lies in countless planes and has no normal
  // of its own.
  if (isCollinearEdgeChain(wire, direction, first, last)) {
    auto axis = std::make_unique<WireAxisLine>(wire);
    axis->computeAxes(wire, flip);
    return axis;
  }
  if (isPlanarShape(wire)) {
    auto axis = std::make_unique<WireAxisPlane>(wire);
    axis->computeNormal(wire, flip);
    return axis;
  }
  return std::make_unique<WireAxisFree>(wire, flip);
}

// ---- WireAxisLine ----

WireAxisLine::WireAxisLine(const TopoDS_Wire& wire) : WireAxisBase(wire) {}
WireAxisLine::~WireAxisLine() = default;

// Takes the direction from the wire's two end vertices and gives it a fixed sign, so the same line
// drawn either way has the same axis. A missing or coincident pair of ends marks the axis invalid,
// and its queries then return false.
void WireAxisLine::computeAxes(const TopoDS_Wire& wire, bool flip) {
  const TopoDS_Vertex firstVertex = getFirstVertex(wire);
  const TopoDS_Vertex lastVertex = getLastVertex(wire);
  if (wire.IsNull() || firstVertex.IsNull() || lastVertex.IsNull()) {
    invalid = true;
    return;
  }
  const gp_Pnt p = BRep_Tool::Pnt(firstVertex);
  const gp_Pnt q = BRep_Tool::Pnt(lastVertex);
  if (p.Distance(q) <= tolerance::Linear3D) {
    invalid = true;
    return;
  }
  gp_Dir axis(gp_Vec(p, q));
  // The sign is decided by Z, by X when Z is negligible, and by Y otherwise. From (0,0,5) to
  // (0,0,0) the axis is (0,0,-1) and becomes (0,0,1).
  const double deciding = std::abs(axis.Z()) >= tolerance::Angular
                              ? axis.Z()
                              : (std::abs(axis.X()) >= tolerance::Angular ? axis.X() : axis.Y());
  if (deciding < 0) axis.Reverse();
  direction = axis;
  makePerpendicularDirections(direction, second, third);
  // Reversing both directions is a half turn about the axis, which keeps the frame right-handed;
  // reversing one would mirror it.
  if (flip) {
    second.Reverse();
    third.Reverse();
  }
  invalid = false;
}

bool WireAxisLine::getTangent(std::size_t, gp_Dir& tangent) {
  if (invalid) return false;
  tangent = direction;
  return true;
}

// The same frame holds along the whole line, so the index is ignored. The outputs are filled even
// when the result is false.
bool WireAxisLine::getFrame(std::size_t, gp_Dir& first, gp_Dir& secondOut, gp_Dir& thirdOut) {
  first = direction;
  secondOut = second;
  thirdOut = third;
  return !invalid;
}

bool WireAxisLine::getFrameAtPoint(const gp_Pnt&, gp_Dir& first, gp_Dir& secondOut, gp_Dir& thirdOut) {
  return getFrame(0, first, secondOut, thirdOut);
}

bool WireAxisLine::getFrameAtPointTowards(gp_Pnt, gp_Pnt, gp_Dir& first, gp_Dir& secondOut, gp_Dir& thirdOut) {
  return getFrame(0, first, secondOut, thirdOut);
}

void WireAxisLine::flip() {
  second.Reverse();
  third.Reverse();
}

// ---- WireAxisPlane ----

WireAxisPlane::WireAxisPlane(const TopoDS_Wire& wire) : WireAxisBase(wire), wireShape(wire) {}
WireAxisPlane::~WireAxisPlane() = default;

void WireAxisPlane::computeNormal(const TopoDS_Wire& wire, bool flip) {
  if (wire.IsNull()) {
    invalid = true;
    return;
  }
  const std::size_t count = sampling.getCount();
  if (count == 0) {
    invalid = true;
    return;
  }
  // The sum over a closed loop gives a vector of twice the enclosed area whose sense follows the
  // travel. For the square (0,0), (1,0), (1,1), (0,1) the Z part is 2, so a counter-clockwise wire
  // gets +Z. Doubled samples at corners add nothing.
  if (wire.Closed()) {
    gp_XYZ sum(0.0, 0.0, 0.0);
    for (std::size_t i = 0; i < count; ++i) {
      gp_Pnt a, b;
      // The remainder joins the last sample to the first and closes the loop.
      if (!sampling.pointAt(i, a) || !sampling.pointAt((i + 1) % count, b)) continue;
      sum.SetX(sum.X() + (a.Y() - b.Y()) * (a.Z() + b.Z()));
      sum.SetY(sum.Y() + (a.Z() - b.Z()) * (a.X() + b.X()));
      sum.SetZ(sum.Z() + (a.X() - b.X()) * (a.Y() + b.Y()));
    }
    // A loop with next to no area leaves no reliable direction to normalise.
    if (sum.Modulus() < tolerance::Linear3D) {
      invalid = true;
      return;
    }
    normal = gp_Dir(sum);
  } else {
    // An open wire encloses no area, so its normal comes from the plane itself.
    normal = getPlaneNormal(wire);
  }
  if (flip) normal.Reverse();
}

bool WireAxisPlane::getFrame(std::size_t index, gp_Dir& first, gp_Dir& secondOut, gp_Dir& thirdOut) {
  if (invalid) return false;
  gp_Dir tangent;
  if (!getTangent(index, tangent)) return false;
  first = tangent;
  secondOut = normal.Crossed(tangent);
  thirdOut = normal;
  return true;
}

bool WireAxisPlane::getFrameAtPoint(const gp_Pnt& point, gp_Dir& first, gp_Dir& secondOut, gp_Dir& thirdOut) {
  // Without a plane there is no normal to give.
  if (invalid) return false;
  TopoDS_Edge edge;
  double parameter = 0.0;
  if (!findEdgeAtPoint(wireShape, point, edge, parameter)) return false;
  gp_Dir tangent;
  if (!edgeTangentAt(edge, parameter, tangent)) return false;
  first = tangent;
  secondOut = normal.Crossed(tangent);
  thirdOut = normal;
  return true;
}

bool WireAxisPlane::getFrameAtPointTowards(gp_Pnt point, gp_Pnt reference, gp_Dir& first, gp_Dir& secondOut,
                                           gp_Dir& thirdOut) {
  if (invalid) return false;
  std::size_t index = 0;
  gp_Dir tangent;
  // A point between two samples has no candidate; it is then looked up on the edge itself.
  if (!findFrameCandidate(wireShape, point, reference, index, tangent))
    return getFrameAtPoint(point, first, secondOut, thirdOut);
  first = tangent;
  secondOut = normal.Crossed(tangent);
  thirdOut = normal;
  return true;
}

// Later frames derive their second direction from the normal, so it turns round as well.
void WireAxisPlane::flip() { normal.Reverse(); }

// ---- WireAxisFree ----

WireAxisFree::WireAxisFree(const TopoDS_Wire& wire, bool flip) : WireAxisBase(wire), wireShape(wire), flipped(flip) {}
WireAxisFree::~WireAxisFree() = default;

// Computes one normal per sample on first use. The first is the part of a fixed reference at right
// angles to the tangent; each next one is the previous normal made perpendicular to the new
// tangent, which avoids sudden twists. Results are stored after the loop, so a failed tangent
// leaves the list empty for another try.
bool WireAxisFree::ensureNormals() {
  const std::size_t count = sampling.getCount();
  if (!normals.empty()) return normals.size() == count;
  std::vector<gp_Dir> computed;
  computed.reserve(count);
  gp_Dir previousTangent;
  for (std::size_t i = 0; i < count; ++i) {
    gp_Dir tangent;
    if (!getTangent(i, tangent)) return false;
    // At a bend above 45 degrees the normal starts afresh from the reference. Below that, the
    // previous normal stays at least 45 degrees away from the new tangent, so the cross products
    // cannot vanish.
    if (i == 0 || tangent.Angle(previousTangent) > wire_axis_detail::QuarterPi) {
      const gp_Dir reference = (std::abs(tangent.X()) < 0.015625 && std::abs(tangent.Y()) < 0.015625)
                                   ? gp_Dir(0.0, 1.0, 0.0)
                                   : gp_Dir(0.0, 0.0, 1.0);
      computed.push_back(tangent.CrossCrossed(reference, tangent));
    } else {
      const gp_Dir side = computed.back().Crossed(tangent);
      computed.push_back(tangent.Crossed(side));
    }
    previousTangent = tangent;
  }
  normals = computed;
  // Applied once at the end, covering flips requested before the normals existed.
  if (flipped)
    for (gp_Dir& n : normals) n.Reverse();
  return true;
}

// Finds the pair of neighbouring samples on this edge whose parameters enclose the given one, and
// returns the first of the two. Needs ensureNormals to have run, since it counts the normals.
bool WireAxisFree::findSegmentIndex(const TopoDS_Edge& edge, double parameter, std::size_t& index) const {
  const std::size_t count = normals.size();
  for (std::size_t i = 0; i + 1 < count; ++i) {
    const WireDiscretization::PointInfo& a = sampling.getSample(i);
    const WireDiscretization::PointInfo& b = sampling.getSample(i + 1);
    if (!a.edge.IsSame(edge) || !b.edge.IsSame(edge)) continue;
    // On a reversed edge the parameters fall: with samples 3, 2, 1 the value 1.5 lies in the pair
    // 2, 1 and gives the second sample's index.
    const double lo = std::min(a.parameter, b.parameter);
    const double hi = std::max(a.parameter, b.parameter);
    constexpr double near = wire_axis_detail::ParameterTolerance;
    if ((std::abs(lo - parameter) < near || parameter > lo) && (std::abs(hi - parameter) < near || parameter < hi)) {
      index = i;
      return true;
    }
  }
  return false;
}

bool WireAxisFree::getFrame(std::size_t index, gp_Dir& first, gp_Dir& secondOut, gp_Dir& thirdOut) {
  if (!ensureNormals()) return false;
  gp_Dir tangent;
  // This also rejects an index past the end, so it has to come before the access to normals.
  if (!getTangent(index, tangent)) return false;
  first = tangent;
  thirdOut = normals[index];
  secondOut = normals[index].Crossed(tangent);
  return true;
}

bool WireAxisFree::getFrameAtPoint(const gp_Pnt& point, gp_Dir& first, gp_Dir& secondOut, gp_Dir& thirdOut) {
  if (!ensureNormals()) return false;
  TopoDS_Edge edge;
  double parameter = 0.0;
  if (!findEdgeAtPoint(wireShape, point, edge, parameter)) return false;
  std::size_t segment = 0;
  if (!findSegmentIndex(edge, parameter, segment)) return false;
  gp_Dir tangent;
  if (!edgeTangentAt(edge, parameter, tangent)) return false;
  first = tangent;
  // The normal is that of the segment's first sample, while the tangent is taken at the point
  // itself.
  thirdOut = normals[segment];
  secondOut = normals[segment].Crossed(tangent);
  return true;
}

bool WireAxisFree::getFrameAtPointTowards(gp_Pnt point, gp_Pnt reference, gp_Dir& first, gp_Dir& secondOut,
                                          gp_Dir& thirdOut) {
  if (!ensureNormals()) return false;
  std::size_t index = 0;
  gp_Dir tangent;
  if (!findFrameCandidate(wireShape, point, reference, index, tangent))
    return getFrameAtPoint(point, first, secondOut, thirdOut);
  first = tangent;
  thirdOut = normals[index];
  secondOut = normals[index].Crossed(tangent);
  return true;
}

// Turns normals already computed and records the choice for those still to be computed.
void WireAxisFree::flip() {
  for (gp_Dir& n : normals) n.Reverse();
  flipped = !flipped;
}

}  // namespace qvx
