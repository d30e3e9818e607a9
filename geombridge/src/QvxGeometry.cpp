/*
 * Provides piecewise-linear curves in 3D and in UV, and a triangulated surface, as Open CASCADE
 * geometry, with the text form that GeomTools reads and writes for them. A curve keeps points and
 * strictly increasing parameters in 1-based arrays of equal length; evaluation finds the segment
 * holding the parameter and interpolates along it. The surface keeps UV nodes and 3D nodes under
 * one numbering; evaluation finds the triangle holding (u, v) through a grid of cells, then blends
 * that triangle's 3D nodes by barycentric weights. Constructors copy their input, check it, and
 * then install the process-wide text handler. Anything that changes UV nodes must rebuild the grid
 * afterwards, while moving 3D points leaves parameters and grid valid.
 */
#include "geombridge/QvxGeometry.h"

#include <GeomTools.hxx>
#include <GeomTools_UndefinedTypeHandler.hxx>
#include <Standard_ConstructionError.hxx>
#include <Standard_RangeError.hxx>
#include <Standard_Type.hxx>
#include <gp_Trsf.hxx>
#include <gp_Trsf2d.hxx>
#include <gp_Vec.hxx>
#include <gp_Vec2d.hxx>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <istream>
#include <mutex>
#include <ostream>

namespace qvx {

// The text handler picks out these classes with DownCast, which relies on this run-time type
// information.
IMPLEMENT_STANDARD_RTTIEXT(Geom_QVX_PolyLine, Geom_BoundedCurve)
IMPLEMENT_STANDARD_RTTIEXT(Geom2d_QVX_PolyLine, Geom2d_BoundedCurve)
IMPLEMENT_STANDARD_RTTIEXT(Geom_QVX_DiscreteSurface, Geom_BoundedSurface)

namespace qvx_geometry_detail {

// Reverses a polyline in place: the points in reverse order, each parameter u
// becoming first + last - u, so the parameter range stays the same.
template <class TPoint>
void reversePolyLine(NCollection_Array1<TPoint>& points, NCollection_Array1<double>& parameters) {
  // Both arrays must start at 1 and have the same length, as the constructors arrange through
  // rebased.
  const int n = points.Length();
  const double first = parameters.First(), last = parameters.Last();
  NCollection_Array1<TPoint> reversedPoints(1, n);
  NCollection_Array1<double> reversedParameters(1, n);
  for (int i = 1; i <= n; ++i) {
    reversedPoints.SetValue(i, points.Value(n + 1 - i));
    // Mirroring keeps the parameters increasing after the order is turned round: 0, 2, 5 becomes
    // 0, 3, 5, so the gaps 2 and 3 swap along with their segments.
    reversedParameters.SetValue(i, first + last - parameters.Value(n + 1 - i));
  }
  // The results are built in separate arrays because each element is read from the opposite end;
  // writing straight into the source would overwrite values still to be read.
  points = reversedPoints;
  parameters = reversedParameters;
}

// Compares representations rather than values: 0.0 and -0.0 differ, while a NaN equals a NaN with
// the same bits. The equality operators therefore test for exact copies, with no tolerance.
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof(double)) == 0; }

// Copies an array of whatever lower bound into one that starts at 1, which the rest of the code
// relies on when it indexes from 1 to Length().
template <class T>
NCollection_Array1<T> rebased(const NCollection_Array1<T>& source) {
  // An empty source still gives an array of one element, so that member initialisation succeeds
  // and the constructor body can report the error. Length checks for emptiness must therefore look
  // at the source, not at the copy.
  NCollection_Array1<T> result(1, std::max(1, source.Length()));
  for (int i = 0; i < source.Length(); ++i) result.SetValue(i + 1, source.Value(source.Lower() + i));
  return result;
}

// Gives each point the length of the polyline up to it, so the curve runs at unit speed. The
// points (0,0,0), (3,0,0), (3,4,0) get 0, 3, 7. The input must hold at least one point.
NCollection_Array1<double> chordParameters(const NCollection_Array1<gp_Pnt>& points) {
  NCollection_Array1<double> parameters(1, points.Length());
  double length = 0.0;
  parameters.SetValue(1, 0.0);
  // Points are walked by their own bounds while k counts the 1-based result, so the source may
  // start at another index.
  for (int i = points.Lower() + 1, k = 2; i <= points.Upper(); ++i, ++k) {
    length += points.Value(i - 1).Distance(points.Value(i));
    parameters.SetValue(k, length);
  }
  return parameters;
}

// Guards the invariant that evaluation depends on: at least two points, one parameter for each,
// and each parameter greater than the one before. The strict increase is what keeps the division
// by t1 - t0 in D1 away from zero.
void checkParameters(const NCollection_Array1<double>& parameters, int pointCount) {
  if (pointCount < 2) throw Standard_ConstructionError("Geom_QVX_PolyLine: fewer than two points");
  if (parameters.Length() != pointCount)
    throw Standard_ConstructionError("Geom_QVX_PolyLine: parameter count differs from point count");
  // The negated comparison also rejects NaN, for which a plain "less or equal" test would be
  // false. Coincident neighbours add no chord length, so computed parameters such as 0, 1, 1 fail
  // here too.
  for (int i = parameters.Lower() + 1; i <= parameters.Upper(); ++i)
    if (!(parameters.Value(i) > parameters.Value(i - 1)))
      throw Standard_ConstructionError("Geom_QVX_PolyLine: parameters must increase (coincident points?)");
}

// The segment [i, i + 1] (1-based) whose parameter range holds U; the end segments extend beyond
// the range.
int segmentOf(const NCollection_Array1<double>& parameters, double U) {
  // The parameters must be 1-based, contiguous and increasing, because the search below runs on
  // raw pointers and turns an offset into an index.
  const int n = parameters.Length();
  if (U <= parameters.Value(1)) return 1;
  if (U >= parameters.Value(n)) return n - 1;
  const double* first = &parameters.Value(1);
  // Finds the first parameter greater than U; its offset equals the number of parameters not above
  // U. With 0, 2, 5 and U = 2 it stops at 5, offset 2, so an interior point belongs to the segment
  // that starts there.
  const double* found = std::upper_bound(first, first + n, U);
  int index = static_cast<int>(found - first);  // 1-based index of the last parameter <= U
  // The clamp matters for a NaN, which passes both tests above and drives the search to the end,
  // giving n; the result is then the last segment instead of an index past it.
  return std::clamp(index, 1, n - 1);
}

// BRep text of GeomBridge's own geometry; anything else goes to the handler found before.
class QvxUndefinedTypeHandler : public GeomTools_UndefinedTypeHandler {
public:
  // The previous handler may be null; each method tests for that before forwarding.
  explicit QvxUndefinedTypeHandler(const Handle(GeomTools_UndefinedTypeHandler)& previous) : FPrevious(previous) {}

  // Writes a header, the point count and one line "x y z parameter" for each point. ReadCurve
  // expects this same order, so both must change together. A foreign curve goes to the previous
  // handler, or leaves the stream untouched if there is none.
  void PrintCurve(const Handle(Geom_Curve)& C, Standard_OStream& OS, const Standard_Boolean compact) const override {
    Handle(Geom_QVX_PolyLine) line = Handle(Geom_QVX_PolyLine)::DownCast(C);
    if (line.IsNull()) {
      if (!FPrevious.IsNull()) FPrevious->PrintCurve(C, OS, compact);
      return;
    }
    // Seventeen significant digits are enough to tell any two doubles apart. The caller's
    // precision is kept and put back at the end, since the stream is shared with other writers.
    const std::streamsize precision = OS.precision(17);
    // The compact form starts with the numeric code that ReadCurve compares with ctype; the other
    // form is worded for people and carries no such code.
    if (compact) OS << qvx_geometry_code::PolyLine << " ";
    else OS << "QVX PolyLine ";
    OS << line->Points().Length() << "\n";
    for (int i = line->Points().Lower(), k = line->Parameters().Lower(); i <= line->Points().Upper(); ++i, ++k) {
      const gp_Pnt& p = line->Points().Value(i);
      OS << p.X() << " " << p.Y() << " " << p.Z() << " " << line->Parameters().Value(k) << "\n";
    }
    OS.precision(precision);
  }

  // The type code has already been taken from the stream and arrives as ctype, so reading starts
  // at the point count. For a foreign code without a previous handler, C stays as it was and
  // nothing is consumed.
  Standard_IStream& ReadCurve(const Standard_Integer ctype, Standard_IStream& IS,
                              Handle(Geom_Curve)& C) const override {
    if (ctype != qvx_geometry_code::PolyLine) {
      if (!FPrevious.IsNull()) FPrevious->ReadCurve(ctype, IS, C);
      return IS;
    }
    int n = 0;
    IS >> n;
    // The count is checked before it sizes the arrays, so a damaged number cannot cause a negative
    // or huge allocation.
    if (!IS || n < 2 || n > MaxCount) throw Standard_ConstructionError("QVX PolyLine: bad point count");
    NCollection_Array1<gp_Pnt> points(1, n);
    NCollection_Array1<double> parameters(1, n);
    for (int i = 1; i <= n; ++i) {
      double x = 0, y = 0, z = 0, t = 0;
      GeomTools::GetReal(IS, x);
      GeomTools::GetReal(IS, y);
      GeomTools::GetReal(IS, z);
      GeomTools::GetReal(IS, t);
      points.SetValue(i, gp_Pnt(x, y, z));
      parameters.SetValue(i, t);
    }
    if (!IS) throw Standard_ConstructionError("QVX PolyLine: truncated text");
    // The constructor repeats the parameter checks, so text with repeated or falling parameters
    // ends in Standard_ConstructionError. Using the stored parameters, not chord lengths, keeps a
    // curve that was transformed or given its own parameters.
    C = new Geom_QVX_PolyLine(points, parameters);
    return IS;
  }

  // The UV counterpart of PrintCurve, with lines of "u v parameter" and a type code of its own.
  void PrintCurve2d(const Handle(Geom2d_Curve)& C, Standard_OStream& OS,
                    const Standard_Boolean compact) const override {
    Handle(Geom2d_QVX_PolyLine) line = Handle(Geom2d_QVX_PolyLine)::DownCast(C);
    if (line.IsNull()) {
      if (!FPrevious.IsNull()) FPrevious->PrintCurve2d(C, OS, compact);
      return;
    }
    const std::streamsize precision = OS.precision(17);
    if (compact) OS << qvx_geometry_code::PolyLine2d << " ";
    else OS << "QVX PolyLine2d ";
    OS << line->Points().Length() << "\n";
    for (int i = line->Points().Lower(), k = line->Parameters().Lower(); i <= line->Points().Upper(); ++i, ++k) {
      const gp_Pnt2d& p = line->Points().Value(i);
      OS << p.X() << " " << p.Y() << " " << line->Parameters().Value(k) << "\n";
    }
    OS.precision(precision);
  }

  // Mirrors PrintCurve2d: three numbers for each point after the count, with the same limits as
  // ReadCurve.
  Standard_IStream& ReadCurve2d(const Standard_Integer ctype, Standard_IStream& IS,
                                Handle(Geom2d_Curve)& C) const override {
    if (ctype != qvx_geometry_code::PolyLine2d) {
      if (!FPrevious.IsNull()) FPrevious->ReadCurve2d(ctype, IS, C);
      return IS;
    }
    int n = 0;
    IS >> n;
    if (!IS || n < 2 || n > MaxCount) throw Standard_ConstructionError("QVX PolyLine2d: bad point count");
    NCollection_Array1<gp_Pnt2d> points(1, n);
    NCollection_Array1<double> parameters(1, n);
    for (int i = 1; i <= n; ++i) {
      double u = 0, v = 0, t = 0;
      GeomTools::GetReal(IS, u);
      GeomTools::GetReal(IS, v);
      GeomTools::GetReal(IS, t);
      points.SetValue(i, gp_Pnt2d(u, v));
      parameters.SetValue(i, t);
    }
    if (!IS) throw Standard_ConstructionError("QVX PolyLine2d: truncated text");
    C = new Geom2d_QVX_PolyLine(points, parameters);
    return IS;
  }

  // Writes three counts (triangles, nodes, real triangles), then the nodes as "u v x y z", then
  // the triangles as three 1-based node numbers. ReadSurface depends on this order.
  void PrintSurface(const Handle(Geom_Surface)& S, Standard_OStream& OS,
                    const Standard_Boolean compact) const override {
    Handle(Geom_QVX_DiscreteSurface) surface = Handle(Geom_QVX_DiscreteSurface)::DownCast(S);
    if (surface.IsNull()) {
      if (!FPrevious.IsNull()) FPrevious->PrintSurface(S, OS, compact);
      return;
    }
    const std::streamsize precision = OS.precision(17);
    if (compact) OS << qvx_geometry_code::DiscreteSurface << " ";
    else OS << "QVX DiscreteSurface ";
    const auto& uv = surface->GetUVCoordinates();
    const auto& nodes = surface->GetCartesianCoordinates();
    const auto& triangles = surface->GetTriangles();
    OS << triangles.Length() << " " << nodes.Length() << " " << surface->GetRealTriangleCount() << "\n";
    // One index serves both arrays because the constructor insists on equal UV and 3D counts and
    // rebases both to 1.
    for (int i = nodes.Lower(); i <= nodes.Upper(); ++i) {
      const gp_Pnt2d& q = uv.Value(i);
      const gp_Pnt& p = nodes.Value(i);
      OS << q.X() << " " << q.Y() << " " << p.X() << " " << p.Y() << " " << p.Z() << "\n";
    }
    for (int i = triangles.Lower(); i <= triangles.Upper(); ++i) {
      int a = 0, b = 0, c = 0;
      triangles.Value(i).Get(a, b, c);
      OS << a << " " << b << " " << c << "\n";
    }
    OS.precision(precision);
  }

  // Reads back what PrintSurface wrote. Counts that size arrays are checked here; the real
  // triangle count and the node numbers are checked by the surface constructor, which throws the
  // same exception type.
  Standard_IStream& ReadSurface(const Standard_Integer ctype, Standard_IStream& IS,
                                Handle(Geom_Surface)& S) const override {
    if (ctype != qvx_geometry_code::DiscreteSurface) {
      if (!FPrevious.IsNull()) FPrevious->ReadSurface(ctype, IS, S);
      return IS;
    }
    int triangleCount = 0, nodeCount = 0, realCount = 0;
    IS >> triangleCount >> nodeCount >> realCount;
    // Three nodes are the least a triangle can use, matching the constructor's own minimum.
    if (!IS || triangleCount < 1 || triangleCount > MaxCount || nodeCount < 3 || nodeCount > MaxCount)
      throw Standard_ConstructionError("QVX DiscreteSurface: bad counts");
    NCollection_Array1<gp_Pnt2d> uv(1, nodeCount);
    NCollection_Array1<gp_Pnt> nodes(1, nodeCount);
    for (int i = 1; i <= nodeCount; ++i) {
      double u = 0, v = 0, x = 0, y = 0, z = 0;
      GeomTools::GetReal(IS, u);
      GeomTools::GetReal(IS, v);
      GeomTools::GetReal(IS, x);
      GeomTools::GetReal(IS, y);
      GeomTools::GetReal(IS, z);
      uv.SetValue(i, gp_Pnt2d(u, v));
      nodes.SetValue(i, gp_Pnt(x, y, z));
    }
    NCollection_Array1<Poly_Triangle> triangles(1, triangleCount);
    for (int i = 1; i <= triangleCount; ++i) {
      int a = 0, b = 0, c = 0;
      IS >> a >> b >> c;
      triangles.SetValue(i, Poly_Triangle(a, b, c));
    }
    if (!IS) throw Standard_ConstructionError("QVX DiscreteSurface: truncated text");
    S = new Geom_QVX_DiscreteSurface(triangles, uv, nodes, realCount);
    return IS;
  }

private:
  // Upper limit on counts read from text, applied before memory is allocated for them.
  static constexpr int MaxCount = 100000000;
  // The handler that was in place when this one was created, or null.
  Handle(GeomTools_UndefinedTypeHandler) FPrevious;
};

}  // namespace qvx_geometry_detail

// Puts the text handler in front of the one already registered, at most once per process. Running
// it twice would chain the handler to another copy of itself. Because the flag is spent after the
// first run, a handler set later by other code stays in front and is not replaced. Reading this
// geometry from text needs the handler beforehand, so call this if no object has been built yet.
void ensureGeomBridgeInitialized() {
  static std::once_flag once;
  std::call_once(once, [] {
    Handle(GeomTools_UndefinedTypeHandler) previous = GeomTools::GetUndefinedTypeHandler();
    GeomTools::SetUndefinedTypeHandler(new qvx_geometry_detail::QvxUndefinedTypeHandler(previous));
  });
}

// ---- Geom_QVX_PolyLine ----

Geom_QVX_PolyLine::Geom_QVX_PolyLine(const NCollection_Array1<gp_Pnt>& points)
    : myPoints(qvx_geometry_detail::rebased(points)), myParameters(1, 1) {
  // Tests the caller's array, since the rebased copy of an empty one has length 1. It must come
  // before the chord lengths, which replace the one-element placeholder from the initialiser list.
  if (points.Length() < 2) throw Standard_ConstructionError("Geom_QVX_PolyLine: fewer than two points");
  myParameters = qvx_geometry_detail::chordParameters(myPoints);
  qvx_geometry_detail::checkParameters(myParameters, myPoints.Length());
  ensureGeomBridgeInitialized();
}

// Takes parameters as given, so they need not be chord lengths; they must merely increase. The two
// arrays may have different lower bounds, as each is rebased separately.
Geom_QVX_PolyLine::Geom_QVX_PolyLine(const NCollection_Array1<gp_Pnt>& points,
                                     const NCollection_Array1<double>& parameters)
    : myPoints(qvx_geometry_detail::rebased(points)), myParameters(qvx_geometry_detail::rebased(parameters)) {
  qvx_geometry_detail::checkParameters(parameters, points.Length());
  ensureGeomBridgeInitialized();
}

// Exact equality of points and parameters in order; a reversed copy of a curve is generally not
// equal to it. Comparing point counts is enough, because parameters always match them in number.
bool Geom_QVX_PolyLine::operator==(const Geom_QVX_PolyLine& other) const {
  if (myPoints.Length() != other.myPoints.Length()) return false;
  for (int i = 1; i <= myPoints.Length(); ++i) {
    const gp_Pnt& a = myPoints.Value(i);
    const gp_Pnt& b = other.myPoints.Value(i);
    if (!qvx_geometry_detail::sameBits(a.X(), b.X()) || !qvx_geometry_detail::sameBits(a.Y(), b.Y()) ||
        !qvx_geometry_detail::sameBits(a.Z(), b.Z()) ||
        !qvx_geometry_detail::sameBits(myParameters.Value(i), other.myParameters.Value(i)))
      return false;
  }
  return true;
}

// Pairs with ReversedParameter: the point found at U before the call is found at first + last - U
// after it, up to rounding.
void Geom_QVX_PolyLine::Reverse() { qvx_geometry_detail::reversePolyLine(myPoints, myParameters); }

Standard_Real Geom_QVX_PolyLine::ReversedParameter(const Standard_Real U) const {
  return FirstParameter() + LastParameter() - U;
}
Standard_Real Geom_QVX_PolyLine::FirstParameter() const { return myParameters.First(); }
Standard_Real Geom_QVX_PolyLine::LastParameter() const { return myParameters.Last(); }
// gp::Resolution() is close to the smallest positive double, so the end points must practically
// coincide. The result is computed from the current points and follows a Transform.
Standard_Boolean Geom_QVX_PolyLine::IsClosed() const {
  return myPoints.First().Distance(myPoints.Last()) <= gp::Resolution();
}
Standard_Boolean Geom_QVX_PolyLine::IsPeriodic() const { return Standard_False; }
GeomAbs_Shape Geom_QVX_PolyLine::Continuity() const { return GeomAbs_C0; }
// The direction may jump at each inner point, so no derivative order above 0 is promised, even for
// a curve whose points happen to be collinear.
Standard_Boolean Geom_QVX_PolyLine::IsCN(const Standard_Integer N) const { return N <= 0; }

void Geom_QVX_PolyLine::D0(const Standard_Real U, gp_Pnt& P) const {
  gp_Vec V1;
  D1(U, P, V1);
}

// Interpolates linearly within a segment. Outside the range the end segment is extended: with
// points (0,0,0) and (4,0,0) at parameters 0 and 2, U = 3 gives s = 1.5, the point (6,0,0) and the
// derivative (2,0,0). At an inner point the derivative is that of the following segment; the last
// parameter uses the last segment.
void Geom_QVX_PolyLine::D1(const Standard_Real U, gp_Pnt& P, gp_Vec& V1) const {
  const int i = qvx_geometry_detail::segmentOf(myParameters, U);
  const double t0 = myParameters.Value(i), t1 = myParameters.Value(i + 1);
  const gp_Pnt& a = myPoints.Value(i);
  const gp_Pnt& b = myPoints.Value(i + 1);
  const double s = (U - t0) / (t1 - t0);
  P.SetXYZ(a.XYZ() + (b.XYZ() - a.XYZ()) * s);
  V1.SetXYZ((b.XYZ() - a.XYZ()) / (t1 - t0));
}

// Within a straight segment the second derivative is zero; the jump of direction at a corner is
// not reported.
void Geom_QVX_PolyLine::D2(const Standard_Real U, gp_Pnt& P, gp_Vec& V1, gp_Vec& V2) const {
  D1(U, P, V1);
  V2.SetCoord(0.0, 0.0, 0.0);
}

void Geom_QVX_PolyLine::D3(const Standard_Real U, gp_Pnt& P, gp_Vec& V1, gp_Vec& V2, gp_Vec& V3) const {
  D1(U, P, V1);
  V2.SetCoord(0.0, 0.0, 0.0);
  V3.SetCoord(0.0, 0.0, 0.0);
}

// Order 1 comes from D1, higher orders are zero, and an order below 1 throws instead of returning
// the point.
gp_Vec Geom_QVX_PolyLine::DN(const Standard_Real U, const Standard_Integer N) const {
  if (N < 1) throw Standard_RangeError("Geom_QVX_PolyLine::DN: order below 1");
  if (N > 1) return gp_Vec(0.0, 0.0, 0.0);
  gp_Pnt P;
  gp_Vec V1;
  D1(U, P, V1);
  return V1;
}

gp_Pnt Geom_QVX_PolyLine::StartPoint() const { return myPoints.First(); }
gp_Pnt Geom_QVX_PolyLine::EndPoint() const { return myPoints.Last(); }

// Moves the points and leaves the parameters alone, so the range is kept but chord-length
// parameters stop being lengths after scaling: with a scale of 2, the derivative of a unit-speed
// curve has length 2.
void Geom_QVX_PolyLine::Transform(const gp_Trsf& T) {
  for (int i = 1; i <= myPoints.Length(); ++i) myPoints.ChangeValue(i).Transform(T);
}

// Passes the parameters on explicitly; building from the points alone would recompute them and
// lose a custom or scaled parametrisation.
Handle(Geom_Geometry) Geom_QVX_PolyLine::Copy() const { return new Geom_QVX_PolyLine(myPoints, myParameters); }

// ---- Geom2d_QVX_PolyLine ----

Geom2d_QVX_PolyLine::Geom2d_QVX_PolyLine(const NCollection_Array1<gp_Pnt>& points3d,
                                         const NCollection_Array1<gp_Pnt2d>& points2d)
    : myPoints(qvx_geometry_detail::rebased(points2d)), myParameters(1, 1) {
  // The arrays are matched by position, so the counts must agree. Their lower bounds may differ.
  if (points3d.Length() != points2d.Length())
    throw Standard_ConstructionError("Geom2d_QVX_PolyLine: 3D and UV point counts differ");
  if (points3d.Length() < 2) throw Standard_ConstructionError("Geom2d_QVX_PolyLine: fewer than two points");
  // Parameters come from the 3D chord lengths, not from distances in UV, so this curve and a
  // Geom_QVX_PolyLine built from the same 3D points agree at every U. Coincident 3D neighbours are
  // therefore refused even if their UV points differ, while repeated UV points are accepted.
  myParameters = qvx_geometry_detail::chordParameters(qvx_geometry_detail::rebased(points3d));
  qvx_geometry_detail::checkParameters(myParameters, myPoints.Length());
  ensureGeomBridgeInitialized();
}

Geom2d_QVX_PolyLine::Geom2d_QVX_PolyLine(const NCollection_Array1<gp_Pnt2d>& points2d,
                                         const NCollection_Array1<double>& parameters)
    : myPoints(qvx_geometry_detail::rebased(points2d)), myParameters(qvx_geometry_detail::rebased(parameters)) {
  qvx_geometry_detail::checkParameters(parameters, points2d.Length());
  ensureGeomBridgeInitialized();
}

// Bitwise like the 3D version, on UV points and parameters; the 3D points used to derive the
// parameters are not kept and play no part.
bool Geom2d_QVX_PolyLine::operator==(const Geom2d_QVX_PolyLine& other) const {
  if (myPoints.Length() != other.myPoints.Length()) return false;
  for (int i = 1; i <= myPoints.Length(); ++i) {
    const gp_Pnt2d& a = myPoints.Value(i);
    const gp_Pnt2d& b = other.myPoints.Value(i);
    if (!qvx_geometry_detail::sameBits(a.X(), b.X()) || !qvx_geometry_detail::sameBits(a.Y(), b.Y()) ||
        !qvx_geometry_detail::sameBits(myParameters.Value(i), other.myParameters.Value(i)))
      return false;
  }
  return true;
}

void Geom2d_QVX_PolyLine::Reverse() { qvx_geometry_detail::reversePolyLine(myPoints, myParameters); }

Standard_Real Geom2d_QVX_PolyLine::ReversedParameter(const Standard_Real U) const {
  return FirstParameter() + LastParameter() - U;
}
Standard_Real Geom2d_QVX_PolyLine::FirstParameter() const { return myParameters.First(); }
Standard_Real Geom2d_QVX_PolyLine::LastParameter() const { return myParameters.Last(); }
// Measured in UV, so a loop that closes in 3D but ends at another UV point counts as open here.
Standard_Boolean Geom2d_QVX_PolyLine::IsClosed() const {
  return myPoints.First().Distance(myPoints.Last()) <= gp::Resolution();
}
Standard_Boolean Geom2d_QVX_PolyLine::IsPeriodic() const { return Standard_False; }
GeomAbs_Shape Geom2d_QVX_PolyLine::Continuity() const { return GeomAbs_C0; }
Standard_Boolean Geom2d_QVX_PolyLine::IsCN(const Standard_Integer N) const { return N <= 0; }

void Geom2d_QVX_PolyLine::D0(const Standard_Real U, gp_Pnt2d& P) const {
  gp_Vec2d V1;
  D1(U, P, V1);
}

// Same scheme as the 3D curve. The derivative is the UV change per unit of parameter: a UV step of
// (1, 0) over a 3D chord of length 4 gives (0.25, 0).
void Geom2d_QVX_PolyLine::D1(const Standard_Real U, gp_Pnt2d& P, gp_Vec2d& V1) const {
  const int i = qvx_geometry_detail::segmentOf(myParameters, U);
  const double t0 = myParameters.Value(i), t1 = myParameters.Value(i + 1);
  const gp_Pnt2d& a = myPoints.Value(i);
  const gp_Pnt2d& b = myPoints.Value(i + 1);
  const double s = (U - t0) / (t1 - t0);
  P.SetXY(a.XY() + (b.XY() - a.XY()) * s);
  V1.SetXY((b.XY() - a.XY()) / (t1 - t0));
}

void Geom2d_QVX_PolyLine::D2(const Standard_Real U, gp_Pnt2d& P, gp_Vec2d& V1, gp_Vec2d& V2) const {
  D1(U, P, V1);
  V2.SetCoord(0.0, 0.0);
}

void Geom2d_QVX_PolyLine::D3(const Standard_Real U, gp_Pnt2d& P, gp_Vec2d& V1, gp_Vec2d& V2, gp_Vec2d& V3) const {
  D1(U, P, V1);
  V2.SetCoord(0.0, 0.0);
  V3.SetCoord(0.0, 0.0);
}

// Follows the 3D DN: zero above order 1, and an exception below it.
gp_Vec2d Geom2d_QVX_PolyLine::DN(const Standard_Real U, const Standard_Integer N) const {
  if (N < 1) throw Standard_RangeError("Geom2d_QVX_PolyLine::DN: order below 1");
  if (N > 1) return gp_Vec2d(0.0, 0.0);
  gp_Pnt2d P;
  gp_Vec2d V1;
  D1(U, P, V1);
  return V1;
}

gp_Pnt2d Geom2d_QVX_PolyLine::StartPoint() const { return myPoints.First(); }
gp_Pnt2d Geom2d_QVX_PolyLine::EndPoint() const { return myPoints.Last(); }

// Acts on the UV points alone; the parameters, and with them the match to a 3D curve, stay as they
// were.
void Geom2d_QVX_PolyLine::Transform(const gp_Trsf2d& T) {
  for (int i = 1; i <= myPoints.Length(); ++i) myPoints.ChangeValue(i).Transform(T);
}

// Hands over the stored parameters, since the 3D points they may have come from are no longer at
// hand.
Handle(Geom2d_Geometry) Geom2d_QVX_PolyLine::Copy() const { return new Geom2d_QVX_PolyLine(myPoints, myParameters); }

// ---- Geom_QVX_DiscreteSurface ----

Geom_QVX_DiscreteSurface::Geom_QVX_DiscreteSurface(const NCollection_Array1<Poly_Triangle>& triangles,
                                                   const NCollection_Array1<gp_Pnt2d>& uvNodes,
                                                   const NCollection_Array1<gp_Pnt>& nodes,
                                                   Standard_Integer realTriangleCount)
    : myTriangles(qvx_geometry_detail::rebased(triangles)),
      myUV(qvx_geometry_detail::rebased(uvNodes)),
      myNodes(qvx_geometry_detail::rebased(nodes)),
      myRealTriangleCount(realTriangleCount) {
  // The source lengths are tested because rebased turns an empty array into one of length 1.
  if (triangles.Length() < 1) throw Standard_ConstructionError("Geom_QVX_DiscreteSurface: no triangle");
  if (uvNodes.Length() != nodes.Length() || nodes.Length() < 3)
    throw Standard_ConstructionError("Geom_QVX_DiscreteSurface: UV and 3D node counts differ");
  // The real triangles are the leading ones, numbers 1 to realTriangleCount. Those after them take
  // part in evaluation just the same but are left out of GetRealTriangles. Zero is allowed.
  if (realTriangleCount < 0 || realTriangleCount > triangles.Length())
    throw Standard_ConstructionError("Geom_QVX_DiscreteSurface: real triangle count out of range");
  // Node numbers must be proven valid before buildGrid, which uses them as indices into the UV
  // nodes without another check.
  for (int i = 1; i <= myTriangles.Length(); ++i) {
    int a = 0, b = 0, c = 0;
    myTriangles.Value(i).Get(a, b, c);
    for (int n : {a, b, c})
      if (n < 1 || n > myNodes.Length())
        throw Standard_ConstructionError("Geom_QVX_DiscreteSurface: node number out of range");
  }
  buildGrid();
  ensureGeomBridgeInitialized();
}

// Returns a copy of the leading triangles, or an empty array if the count is zero; the result
// always starts at least one element long so that the zero case can be handled separately.
NCollection_Array1<Poly_Triangle> Geom_QVX_DiscreteSurface::GetRealTriangles() const {
  NCollection_Array1<Poly_Triangle> result(1, std::max(1, myRealTriangleCount));
  if (myRealTriangleCount == 0) return NCollection_Array1<Poly_Triangle>();
  for (int i = 1; i <= myRealTriangleCount; ++i) result.SetValue(i, myTriangles.Value(i));
  return result;
}

// Compares stored order as well as values: a triangle listed as 1 2 3 in one surface and 2 3 1 in
// the other makes them unequal, though the shape is the same.
bool Geom_QVX_DiscreteSurface::operator==(const Geom_QVX_DiscreteSurface& other) const {
  using qvx_geometry_detail::sameBits;
  if (myRealTriangleCount != other.myRealTriangleCount || myTriangles.Length() != other.myTriangles.Length() ||
      myNodes.Length() != other.myNodes.Length())
    return false;
  for (int i = 1; i <= myTriangles.Length(); ++i) {
    int a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
    myTriangles.Value(i).Get(a, b, c);
    other.myTriangles.Value(i).Get(d, e, f);
    if (a != d || b != e || c != f) return false;
  }
  for (int i = 1; i <= myNodes.Length(); ++i) {
    const gp_Pnt& p = myNodes.Value(i);
    const gp_Pnt& q = other.myNodes.Value(i);
    const gp_Pnt2d& s = myUV.Value(i);
    const gp_Pnt2d& t = other.myUV.Value(i);
    if (!sameBits(p.X(), q.X()) || !sameBits(p.Y(), q.Y()) || !sameBits(p.Z(), q.Z()) || !sameBits(s.X(), t.X()) ||
        !sameBits(s.Y(), t.Y()))
      return false;
  }
  return true;
}

// Recomputes the UV bounds and sorts the triangles into a square grid of cells for locate. It has
// to run after each change to UV nodes, because both bounds and cell lists depend on them.
void Geom_QVX_DiscreteSurface::buildGrid() {
  myUMin = myVMin = RealLast();
  myUMax = myVMax = RealFirst();
  for (int i = 1; i <= myUV.Length(); ++i) {
    const gp_Pnt2d& q = myUV.Value(i);
    myUMin = std::min(myUMin, q.X());
    myUMax = std::max(myUMax, q.X());
    myVMin = std::min(myVMin, q.Y());
    myVMax = std::max(myVMax, q.Y());
  }
  // Aims at about one cell per triangle: 10 triangles give sqrt 3.16, rounded up to 4, hence 16
  // cells. The cap of 512 per side limits the grid to 262144 cells for large meshes.
  const int side =
      std::clamp(static_cast<int>(std::ceil(std::sqrt(static_cast<double>(myTriangles.Length())))), 1, 512);
  myGridU = myGridV = side;
  myCells.assign(static_cast<std::size_t>(side) * side, {});
  const double du = (myUMax - myUMin) / side, dv = (myVMax - myVMin) / side;
  // The clamp puts the upper bound itself, which divides out to side, into the last cell. A range
  // of zero width uses cell 0 and avoids dividing by zero.
  auto cellU = [&](double u) { return du > 0 ? std::clamp(static_cast<int>((u - myUMin) / du), 0, side - 1) : 0; };
  auto cellV = [&](double v) { return dv > 0 ? std::clamp(static_cast<int>((v - myVMin) / dv), 0, side - 1) : 0; };
  for (int t = 1; t <= myTriangles.Length(); ++t) {
    int n[3];
    myTriangles.Value(t).Get(n[0], n[1], n[2]);
    double u0 = RealLast(), u1 = RealFirst(), v0 = RealLast(), v1 = RealFirst();
    for (int k : n) {
      u0 = std::min(u0, myUV.Value(k).X());
      u1 = std::max(u1, myUV.Value(k).X());
      v0 = std::min(v0, myUV.Value(k).Y());
      v1 = std::max(v1, myUV.Value(k).Y());
    }
    // A triangle is entered in every cell its UV bounding box touches, so some cells list
    // triangles that do not reach them; locate sorts that out by the weights. The index j * side +
    // i and the cell formula must stay in step with those in locate.
    for (int i = cellU(u0); i <= cellU(u1); ++i)
      for (int j = cellV(v0); j <= cellV(v1); ++j) myCells[static_cast<std::size_t>(j) * side + i].push_back(t);
  }
}

// Returns the triangle for (u, v) and its weights, which sum to 1 up to rounding. The cell's
// triangles are tried first, then all of them; if none holds the point, the one whose smallest
// weight is largest is used. That weight is then negative, and evaluate extends the triangle's
// plane to the point.
Standard_Integer Geom_QVX_DiscreteSurface::locate(double u, double v, double& w1, double& w2, double& w3) const {
  // Barycentric weights of (u, v) in triangle t; false for a triangle of no area in UV.
  auto weights = [&](int t, double& a, double& b, double& c) {
    int n1 = 0, n2 = 0, n3 = 0;
    myTriangles.Value(t).Get(n1, n2, n3);
    const gp_XY p1 = myUV.Value(n1).XY(), p2 = myUV.Value(n2).XY(), p3 = myUV.Value(n3).XY();
    const double det = (p2.X() - p1.X()) * (p3.Y() - p1.Y()) - (p3.X() - p1.X()) * (p2.Y() - p1.Y());
    // Leaves out triangles whose UV corners fall on a line, so the division here and the one in
    // evaluate have a nonzero determinant.
    if (std::abs(det) <= gp::Resolution()) return false;
    // Solves for the weights by Cramer's rule. For corners (0,0), (2,0), (0,2) and the point (0.5,
    // 1), det is 4, b is 0.25, c is 0.5 and a is 0.25. Dividing by the signed det makes the result
    // independent of the corners' winding.
    b = ((u - p1.X()) * (p3.Y() - p1.Y()) - (p3.X() - p1.X()) * (v - p1.Y())) / det;
    c = ((p2.X() - p1.X()) * (v - p1.Y()) - (u - p1.X()) * (p2.Y() - p1.Y())) / det;
    a = 1.0 - b - c;
    return true;
  };
  const double du = (myUMax - myUMin) / myGridU, dv = (myVMax - myVMin) / myGridV;
  // The cell of a parameter, clamped before the conversion: a parameter far outside the range, or
  // not a number, must not reach the conversion to int (undefined beyond its range).
  const auto cellOf = [](double position, int cells) {
    if (!(position > 0)) return 0;
    return position >= cells - 1 ? cells - 1 : static_cast<int>(position);
  };
  const int i = du > 0 ? cellOf((u - myUMin) / du, myGridU) : 0;
  const int j = dv > 0 ? cellOf((v - myVMin) / dv, myGridV) : 0;
  int best = 0;
  double bestMin = RealFirst();
  auto consider = [&](int t) {
    double a = 0, b = 0, c = 0;
    if (!weights(t, a, b, c)) return false;
    const double smallest = std::min({a, b, c});
    // Keeps the best candidate so far together with its weights. The first triangle that passes
    // the tolerance below is also the best up to then, so the outputs belong to the triangle
    // returned.
    if (smallest > bestMin) {
      bestMin = smallest;
      best = t;
      w1 = a;
      w2 = b;
      w3 = c;
    }
    // The small tolerance accepts points on an edge whose weight rounds to just below zero. On a
    // shared edge the triangle listed first in the cell wins.
    return smallest >= -1e-12;
  };
  // This normally ends the search. A point outside the mesh, in a hole for instance, falls through
  // to a scan whose cost grows with the number of triangles.
  for (int t : myCells[static_cast<std::size_t>(j) * myGridU + i])
    if (consider(t)) return t;
  // Outside every triangle of the cell: the triangle that holds the point most nearly.
  for (int t = 1; t <= myTriangles.Length(); ++t)
    if (consider(t)) return t;
  // Reached if each triangle is degenerate in UV, and also for a NaN parameter, since its weights
  // compare greater than nothing.
  if (best == 0) throw Standard_ConstructionError("Geom_QVX_DiscreteSurface: no triangle with area");
  return best;
}

// Common path of D0 to D3, DN and the iso curves. D1U and D1V must be both given or both null, as
// D1U alone is tested.
void Geom_QVX_DiscreteSurface::evaluate(double u, double v, gp_Pnt& P, gp_Vec* D1U, gp_Vec* D1V) const {
  double w1 = 0, w2 = 0, w3 = 0;
  const int t = locate(u, v, w1, w2, w3);
  int n1 = 0, n2 = 0, n3 = 0;
  myTriangles.Value(t).Get(n1, n2, n3);
  const gp_XYZ& a = myNodes.Value(n1).XYZ();
  const gp_XYZ& b = myNodes.Value(n2).XYZ();
  const gp_XYZ& c = myNodes.Value(n3).XYZ();
  P.SetXYZ(a * w1 + b * w2 + c * w3);
  if (D1U == nullptr) return;
  const gp_XY p1 = myUV.Value(n1).XY(), p2 = myUV.Value(n2).XY(), p3 = myUV.Value(n3).XY();
  // The edges satisfy e1 = m11 * D1U + m21 * D1V and e2 = m12 * D1U + m22 * D1V; the lines below
  // invert that system. For UV corners (0,0), (2,0), (0,1) and edges (4,0,0), (0,0,3), det is 2,
  // D1U is (2,0,0) and D1V is (0,0,3). The derivatives are constant over a triangle.
  const double m11 = p2.X() - p1.X(), m12 = p3.X() - p1.X(), m21 = p2.Y() - p1.Y(), m22 = p3.Y() - p1.Y();
  const double det = m11 * m22 - m12 * m21;
  const gp_XYZ e1 = b - a, e2 = c - a;
  D1U->SetXYZ(e1 * (m22 / det) + e2 * (-m21 / det));
  D1V->SetXYZ(e1 * (-m12 / det) + e2 * (m11 / det));
}

// Mirrors the nodes within the U range: with bounds 0 and 10, a node at 3 moves to 7. The 3D shape
// stays, but D1U changes sign, and so does the cross product of D1U and D1V.
void Geom_QVX_DiscreteSurface::UReverse() {
  for (int i = 1; i <= myUV.Length(); ++i) {
    gp_Pnt2d& q = myUV.ChangeValue(i);
    q.SetX(myUMin + myUMax - q.X());
  }
  // The triangles now lie in mirrored cells, so the old cell lists would send locate to the wrong
  // ones.
  buildGrid();
}

Standard_Real Geom_QVX_DiscreteSurface::UReversedParameter(const Standard_Real U) const { return myUMin + myUMax - U; }

// The same mirroring in V, again followed by a new grid.
void Geom_QVX_DiscreteSurface::VReverse() {
  for (int i = 1; i <= myUV.Length(); ++i) {
    gp_Pnt2d& q = myUV.ChangeValue(i);
    q.SetY(myVMin + myVMax - q.Y());
  }
  buildGrid();
}

Standard_Real Geom_QVX_DiscreteSurface::VReversedParameter(const Standard_Real V) const { return myVMin + myVMax - V; }

// The bounding box of the UV nodes, not the outline of the mesh: points inside it may lie in no
// triangle and are then evaluated by extending a nearby one.
void Geom_QVX_DiscreteSurface::Bounds(Standard_Real& U1, Standard_Real& U2, Standard_Real& V1,
                                      Standard_Real& V2) const {
  U1 = myUMin;
  U2 = myUMax;
  V1 = myVMin;
  V2 = myVMax;
}

// Reported as open regardless of the nodes, even if opposite borders meet in 3D.
Standard_Boolean Geom_QVX_DiscreteSurface::IsUClosed() const { return Standard_False; }
Standard_Boolean Geom_QVX_DiscreteSurface::IsVClosed() const { return Standard_False; }
Standard_Boolean Geom_QVX_DiscreteSurface::IsUPeriodic() const { return Standard_False; }
Standard_Boolean Geom_QVX_DiscreteSurface::IsVPeriodic() const { return Standard_False; }

// Samples the surface at evenly spaced V values and joins the points, with V itself as the curve
// parameter. The result is an approximation, since creases between two samples are cut across. A
// grid of 4 gives 10 points, each a ninth of the V range apart.
Handle(Geom_Curve) Geom_QVX_DiscreteSurface::UIso(const Standard_Real U) const {
  const int n = 2 * myGridV + 2;
  NCollection_Array1<gp_Pnt> points(1, n);
  NCollection_Array1<double> parameters(1, n);
  for (int k = 1; k <= n; ++k) {
    const double v = myVMin + (myVMax - myVMin) * (k - 1) / (n - 1);
    gp_Pnt P;
    evaluate(U, v, P, nullptr, nullptr);
    points.SetValue(k, P);
    parameters.SetValue(k, v);
  }
  return new Geom_QVX_PolyLine(points, parameters);
}

// The counterpart along U: the sample count follows the U side of the grid, and U is the curve
// parameter.
Handle(Geom_Curve) Geom_QVX_DiscreteSurface::VIso(const Standard_Real V) const {
  const int n = 2 * myGridU + 2;
  NCollection_Array1<gp_Pnt> points(1, n);
  NCollection_Array1<double> parameters(1, n);
  for (int k = 1; k <= n; ++k) {
    const double u = myUMin + (myUMax - myUMin) * (k - 1) / (n - 1);
    gp_Pnt P;
    evaluate(u, V, P, nullptr, nullptr);
    points.SetValue(k, P);
    parameters.SetValue(k, u);
  }
  return new Geom_QVX_PolyLine(points, parameters);
}

GeomAbs_Shape Geom_QVX_DiscreteSurface::Continuity() const { return GeomAbs_C0; }
// Neighbouring triangles may meet at an angle, so no derivative order above 0 is promised across
// edges.
Standard_Boolean Geom_QVX_DiscreteSurface::IsCNu(const Standard_Integer N) const { return N <= 0; }
Standard_Boolean Geom_QVX_DiscreteSurface::IsCNv(const Standard_Integer N) const { return N <= 0; }

void Geom_QVX_DiscreteSurface::D0(const Standard_Real U, const Standard_Real V, gp_Pnt& P) const {
  evaluate(U, V, P, nullptr, nullptr);
}

void Geom_QVX_DiscreteSurface::D1(const Standard_Real U, const Standard_Real V, gp_Pnt& P, gp_Vec& D1U,
                                  gp_Vec& D1V) const {
  evaluate(U, V, P, &D1U, &D1V);
}

// Each triangle is flat and mapped linearly, so second derivatives are zero inside it; creases at
// edges are not reported.
void Geom_QVX_DiscreteSurface::D2(const Standard_Real U, const Standard_Real V, gp_Pnt& P, gp_Vec& D1U, gp_Vec& D1V,
                                  gp_Vec& D2U, gp_Vec& D2V, gp_Vec& D2UV) const {
  evaluate(U, V, P, &D1U, &D1V);
  D2U.SetCoord(0, 0, 0);
  D2V.SetCoord(0, 0, 0);
  D2UV.SetCoord(0, 0, 0);
}

void Geom_QVX_DiscreteSurface::D3(const Standard_Real U, const Standard_Real V, gp_Pnt& P, gp_Vec& D1U, gp_Vec& D1V,
                                  gp_Vec& D2U, gp_Vec& D2V, gp_Vec& D2UV, gp_Vec& D3U, gp_Vec& D3V, gp_Vec& D3UUV,
                                  gp_Vec& D3UVV) const {
  D2(U, V, P, D1U, D1V, D2U, D2V, D2UV);
  D3U.SetCoord(0, 0, 0);
  D3V.SetCoord(0, 0, 0);
  D3UUV.SetCoord(0, 0, 0);
  D3UVV.SetCoord(0, 0, 0);
}

// Accepts orders with Nu + Nv of at least 1 and neither negative. A total of 1 picks the matching
// first derivative, so (0, 1) gives D1V; a higher total, mixed orders included, gives zero.
gp_Vec Geom_QVX_DiscreteSurface::DN(const Standard_Real U, const Standard_Real V, const Standard_Integer Nu,
                                    const Standard_Integer Nv) const {
  if (Nu < 0 || Nv < 0 || Nu + Nv < 1) throw Standard_RangeError("Geom_QVX_DiscreteSurface::DN: bad order");
  if (Nu + Nv > 1) return gp_Vec(0, 0, 0);
  gp_Pnt P;
  gp_Vec D1U, D1V;
  evaluate(U, V, P, &D1U, &D1V);
  return Nu == 1 ? D1U : D1V;
}

// Moves the 3D nodes alone. Bounds and grid depend on UV, so no rebuild is needed, and a point
// keeps its (u, v).
void Geom_QVX_DiscreteSurface::Transform(const gp_Trsf& T) {
  for (int i = 1; i <= myNodes.Length(); ++i) myNodes.ChangeValue(i).Transform(T);
}

// Goes through the public constructor, so the copy repeats the checks and builds its own grid, at
// a cost that grows with the mesh.
Handle(Geom_Geometry) Geom_QVX_DiscreteSurface::Copy() const {
  return new Geom_QVX_DiscreteSurface(myTriangles, myUV, myNodes, myRealTriangleCount);
}

}  // namespace qvx
