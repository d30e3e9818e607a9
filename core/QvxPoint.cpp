/*
 * Implements the out-of-line parts of the point record and the point object: loading from flat
 * arrays, indexed access, angles, triangle tests, line crossings and hashing. Vector work is done
 * on the record; the object converts itself to a record for text output. Two separate routes find
 * where a line meets a triangle: TriCross compares the line with the three edges and gives a
 * point, which TriCrossGeneral then labels as entry or exit, while IntersectLineWithTriangle gives
 * weights that PointFromBarycentric turns back into a point. No state is kept between calls.
 */
#include "core/QvxPoint.h"

#include <numbers>

#include "core/BobJenkinsHash.h"
#include "core/TriangleLocalCoordSystem.h"
#include "core/VectorGeometryDouble.h"
#include "runtime/Format.h"

namespace qvx {

// ---- TQvxPointRec ----------------------------------------------------------------------------------------------

TQvxPointRec TQvxPointRec::Create(std::span<const double> AData, int& AOffset) {
  // The sign is tested first because a negative offset would become a huge unsigned value in the
  // cast. The last element read is AOffset + 2: with 6 values, offset 3 is accepted and offset 4
  // raises, since 4 + 2 is not below 6.
  if (AOffset < 0 || static_cast<std::size_t>(AOffset) + 2 >= AData.size())
    throw EArgumentOutOfRangeException("Argument out of range");
  const auto i = static_cast<std::size_t>(AOffset);
  const TQvxPointRec r{AData[i], AData[i + 1], AData[i + 2]};
  AOffset += 3;
  return r;
}

TQvxPointRec TQvxPointRec::Create(const TList<double>& AData, int& AOffset) {
  return Create(std::span<const double>(AData.List()), AOffset);
}

TQvxPointRec TQvxPointRec::Create(const TQvxPoint* APoint) { return APoint ? APoint->AsQvxPointRec() : TQvxPointRec{}; }

double TQvxPointRec::GetCoordinate(int Index) const {
  switch (Index) {
    case 0: return X;
    case 1: return Y;
    case 2: return Z;
  }
  throw ERangeError(Format("Invalid index %d for TQvxPointRec. Must be 0 to 2.", {Index}));
}

void TQvxPointRec::SetCoordinate(int Index, double Value) {
  switch (Index) {
    case 0: X = Value; return;
    case 1: Y = Value; return;
    case 2: Z = Value; return;
  }
  throw Exception(Format("Out of boundary index: %d should be [0:2]", {Index}));
}

std::string TQvxPointRec::ToString() const {
  return Format("(%.4f, %.4f, %.4f)", {X, Y, Z}, InvariantFormatSettings());
}

TQvxPointRec TQvxPointRec::Perp3D() const { return TQvxPointRec(Vector3dPerpendicular(AsVector3d())); }

bool TQvxPointRec::Equal(const TQvxPointRec& Left, const TQvxPointRec& Right, double ATolerance) {
  return geometry_compare::SameValue(Left.X, Right.X, ATolerance) &&
         geometry_compare::SameValue(Left.Y, Right.Y, ATolerance) &&
         geometry_compare::SameValue(Left.Z, Right.Z, ATolerance);
}

double TQvxPointRec::Angle(const TQvxPointRec& P1, const TQvxPointRec& P2) {
  // Vectors of the same direction leave here before the division; so do two zero vectors, which
  // Normalized leaves unchanged.
  if ((P1.Normalized() - P2.Normalized()).Length() < 1e-12) return 0.0;
  const double c = Dot(P1, P2) / (P1.Length() * P2.Length());
  // Rounding can push the cosine slightly past ±1, where acos gives NaN, so both ends are cut off
  // first. As a result, angles below about 1.4e-6 radians come out as exactly 0.
  if (c >= 0.999999999999) return 0.0;
  if (c <= -0.999999999999) return std::numbers::pi;
  // A zero vector against another: no direction to measure, angle 0.
  if (std::isnan(c)) return 0.0;
  return std::acos(c);
}

TQvxPointRec TQvxPointRec::TriNormal(const TQvxPointRec& P1, const TQvxPointRec& P2, const TQvxPointRec& P3) {
  const TQvxPointRec a = P2 - P1;
  const TQvxPointRec b = P1 - P3;
  // An edge at P1 that is too short gives no usable direction, so +Z stands in for the normal.
  if (a.Length() < 1e-10 || b.Length() < 1e-10) return {0, 0, 1};
  return Cross(a, b).Normalized();
}

bool TQvxPointRec::PointInTri(const TQvxPointRec& P1, const TQvxPointRec& P2, const TQvxPointRec& P3,
                              const TQvxPointRec& Point, double Error) {
  // For a point in the triangle the three partial areas add up to the whole; outside it or off its
  // plane they add up to more. With corners (0,0,0), (1,0,0), (0,1,0), the point (1,1,0) gives 1.5
  // − 0.5 = 1 and is rejected. Error is an absolute area, so it must suit the size of the
  // triangle.
  const double s = TriArea(P1, P2, Point) + TriArea(P2, P3, Point) + TriArea(P3, P1, Point) - TriArea(P1, P2, P3);
  return s < Error;
}

bool TQvxPointRec::TriCross(const TQvxPointRec& P1, const TQvxPointRec& P2, const TQvxPointRec& P3,
                            const TQvxPointRec& StartPoint, const TQvxPointRec& Direction, TQvxPointRec& CrossPoint,
                            bool ACull, double ATolerance) {
  // Plücker coordinates: the line L = (U, V) and the edges (direction, direction × point).
  const TQvxPointRec LU = Direction;
  const TQvxPointRec LV = Cross(Direction, StartPoint);
  const TQvxPointRec E1U = P3 - P2, E2U = P1 - P3, E3U = P2 - P1;
  const TQvxPointRec E1V = Cross(E1U, P2), E2V = Cross(E2U, P3), E3V = Cross(E3U, P1);
  // Each side value equals Direction · (edge × (edge start − StartPoint)), and its sign tells on
  // which side the line passes that edge. It grows with the lengths of Direction and the edge, and
  // ATolerance is compared with it unscaled.
  const double s1 = Dot(LU, E1V) + Dot(LV, E1U);
  const double s2 = Dot(LU, E2V) + Dot(LV, E2U);
  const double s3 = Dot(LU, E3V) + Dot(LV, E3U);
  auto sign = [ATolerance](double s) { return s > ATolerance ? 1 : (s < -ATolerance ? -1 : 0); };
  const int g1 = sign(s1), g2 = sign(s2), g3 = sign(s3);
  // With no side value beyond the tolerance, the line lies in the plane or the triangle is
  // degenerate, and the sum divided by below would be about zero. One or two zeros are accepted:
  // the line then meets an edge or a corner.
  if (g1 == 0 && g2 == 0 && g3 == 0) return false;
  const bool anyNegative = g1 < 0 || g2 < 0 || g3 < 0;
  const bool anyPositive = g1 > 0 || g2 > 0 || g3 > 0;
  // Mixed signs mean a miss. All-negative values mean the line runs along (P2 − P1) × (P3 − P1),
  // which counts as a hit unless ACull is set.
  if (anyNegative && (ACull || anyPositive)) return false;
  const double h = 1.0 / (s1 + s2 + s3);
  // The side values divided by their sum are the corner weights. For corners (0,0,0), (1,0,0),
  // (0,1,0) and a line from (0.25,0.25,1) along (0,0,−1) they are 0.5, 0.25 and 0.25, giving
  // (0.25,0.25,0). CrossPoint is written only on a hit.
  CrossPoint = (s1 * h) * P1 + (s2 * h) * P2 + (s3 * h) * P3;
  return true;
}

TIntersectionType TQvxPointRec::TriCross(const TQvxPointRec& P1, const TQvxPointRec& P2, const TQvxPointRec& P3,
                                         const TQvxPointRec& StartPoint, const TQvxPointRec& Direction,
                                         bool AFlipNormal, double ATolerance) {
  TQvxPointRec discarded;
  return TriCrossGeneral(P1, P2, P3, StartPoint, Direction, discarded, AFlipNormal, ATolerance);
}

TIntersectionType TQvxPointRec::TriCrossGeneral(const TQvxPointRec& AP1, const TQvxPointRec& AP2,
                                                const TQvxPointRec& AP3, const TQvxPointRec& AStartPoint,
                                                const TQvxPointRec& ADirection, TQvxPointRec& ACrossPoint,
                                                bool AFlipNormal, double ATolerance) {
  // Culling is off because lines from either face must be classified. The line is infinite, so a
  // triangle behind AStartPoint is reported too.
  if (!TriCross(AP1, AP2, AP3, AStartPoint, ADirection, ACrossPoint, false, ATolerance))
    return TIntersectionType::itNoIntersection;
  const TTriangle3d triangle{{AP1.AsVector3d(), AP2.AsVector3d(), AP3.AsVector3d()}};
  const auto side = ClassifyPointAgainstTriangle(AStartPoint.AsVector3d(), triangle, false, ATolerance).Side;
  // Any side other than ptsInFront counts as not in front, so without AFlipNormal it gives itExit.
  const bool inFront = side == TPointTriangleSide::ptsInFront;
  return inFront != AFlipNormal ? TIntersectionType::itEntry : TIntersectionType::itExit;
}

double TQvxPointRec::Volume(const TQvxPointRec& P1, const TQvxPointRec& P2, const TQvxPointRec& P3,
                            const TQvxPointRec& P4) {
  // The determinant of the rows (Xi, Yi, Zi, 1) equals that of the three edge
  // vectors from P1; taken from the edges it keeps its precision for elements
  // far from the origin (georeferenced meshes), where the products of absolute
  // coordinates would cancel.
  return std::fabs(Dot(P2 - P1, Cross(P3 - P1, P4 - P1))) / 6.0;
}

// ---- TQvxPoint -------------------------------------------------------------------------------------------------

void TQvxPoint::SetVectorLength(double Value) {
  // The length is taken once, before the coordinates change. Rescaling (3,0,4) to 10 divides by 5
  // and gives (6,0,8); a negative Value reverses the vector.
  const double n = VectorLength();
  // A rescaled vector is the same point object moved: a descendant's data stays
  // (the coordinates are written directly, not through the virtual SetPoint).
  if (std::fabs(n) > 1e-10) {
    FX = Value * FX / n;
    FY = Value * FY / n;
    FZ = Value * FZ / n;
  }
}

std::string TQvxPoint::AsString() const { return AsQvxPointRec().ToString(); }

bool TQvxPoint::IsIdenticalTo(const TQvxPoint& Point) const {
  return std::fabs(FX - Point.FX) < 1e-10 && std::fabs(FY - Point.FY) < 1e-10 && std::fabs(FZ - Point.FZ) < 1e-10;
}

// ---- unit-level operations -------------------------------------------------------------------------------------

std::int32_t PointHashWithTolerance(const TQvxPointRec& APoint, double ATolerance) {
  using vector_types_detail::TruncToMultipleForHash;
  std::uint32_t h = HashLittleDouble(TruncToMultipleForHash(APoint.X, ATolerance), 0);
  // The previous hash is the seed of the next, so the order of the coordinates matters.
  h = HashLittleDouble(TruncToMultipleForHash(APoint.Y, ATolerance), h);
  h = HashLittleDouble(TruncToMultipleForHash(APoint.Z, ATolerance), h);
  return static_cast<std::int32_t>(h);
}

TOptional<TQvxPointRec> IntersectLineWithTriangle(const TQvxPointRec& AOrigin, const TQvxPointRec& ADirection,
                                                  const TQvxPointRec& AV0, const TQvxPointRec& AV1,
                                                  const TQvxPointRec& AV2) {
  using R = TQvxPointRec;
  const R e1 = AV1 - AV0, e2 = AV2 - AV0;
  const R p = R::Cross(ADirection, e2);
  const double det = R::Dot(e1, p);
  // A determinant near zero means that the line is parallel to the plane or the triangle is
  // degenerate. Its sign is not tested, so both faces can be hit. The limit is absolute and thus
  // depends on the lengths of ADirection and the edges.
  if (std::fabs(det) < 1e-10) return TEmpty{};
  const R t0 = AOrigin - AV0;
  const double u = R::Dot(t0, p) / det;
  if (geometry_compare::CompareValue(u, 0.0, 1e-10) < 0 || geometry_compare::CompareValue(u, 1.0, 1e-10) > 0)
    return TEmpty{};
  const R q = R::Cross(t0, e1);
  const double v = R::Dot(ADirection, q) / det;
  // No separate upper test of v is needed: u is already known not to be negative, so the limit on
  // u + v covers it.
  if (geometry_compare::CompareValue(v, 0.0, 1e-10) < 0 || geometry_compare::CompareValue(u + v, 1.0, 1e-10) > 0)
    return TEmpty{};
  const double t = R::Dot(e2, q) / det;
  // t counts in lengths of ADirection. For corners (0,0,0), (1,0,0), (0,1,0), origin (0.25,0.25,1)
  // and direction (0,0,−1) the result is (0.25,0.25,1).
  return R{u, v, t};
}

TQvxPointRec PointFromBarycentric(const TQvxPointRec& AUV, const TQvxPointRec& AV0, const TQvxPointRec& AV1,
                                  const TQvxPointRec& AV2) {
  // AUV.Z is ignored, so a result of IntersectLineWithTriangle can be passed as it is, with the
  // corners in the same order.
  const double u = AUV.X, v = AUV.Y;
  return (1.0 - u - v) * AV0 + u * AV1 + v * AV2;
}

}  // namespace qvx
