// Target points attached (clipped) to the vertices and edges of a source triangle,
// so that points within the merge tolerance of a source vertex or edge are reported
// at its exact position and neighbouring elements produce identical points; the
// rules that count and resolve their attachments; their order along the source
// boundary; and the tolerant 2D intersection of two segments. Positions are in the
// local frame of the source triangle: P0 = (0, 0, 0), P1 = (x1, 0, 0),
// P2 = (x2, y2, 0); edge i runs from corner i to corner (i + 1) mod 3.
//
// Part of the triangle intersection unit; the tool itself is in TriangleIntersect.h.
#pragma once

#include <cstdint>
#include <new>
#include <vector>

#include "core/VectorGeometryDouble.h"
#include "runtime/Enum.h"
#include "runtime/Exceptions.h"

namespace qvx {

#define QVX_CLIP_TYPE(X) \
  X(ctUnclipped) X(ctVertex) X(ctEdge) X(ctTwoEdges) X(ctEdgeAndVertex) X(ctUnsupportedAmbiguousClipping)
QVX_ENUM(TClipType, std::uint8_t, QVX_CLIP_TYPE)

#define QVX_SEGMENT_2D_INTERSECTION_KIND(X) X(siSimple) X(siColinear) X(siCoincident)
QVX_ENUM(TSegment2DIntersectionKind, std::uint8_t, QVX_SEGMENT_2D_INTERSECTION_KIND)

QVX_DECLARE_EXCEPTION(EClippedPoint, Exception);
// Its message holds one "%s" for the point's position, filled in by the code that clips the point.
QVX_DECLARE_EXCEPTION(EClippedPointWithPosition, EClippedPoint);
QVX_DECLARE_EXCEPTION(EClippedPointList, Exception);

// The simple clip types (unclipped, vertex, edge); the others are ambiguous.
inline bool IsSimpleClipType(TClipType t) { return t <= TClipType::ctEdge; }
inline bool IsOnBoundaryClipType(TClipType t) { return t == TClipType::ctVertex || t == TClipType::ctEdge; }
inline bool IsAmbiguousClipType(TClipType t) { return t >= TClipType::ctTwoEdges; }

// Whether multiple-vertex and all-edge clippings count as unsupported: the hidden
// toggle 3DX_RAISE_ON_UNSUPPORTED_TRITRI_SITUATION, read once on first use.
bool RaiseOnUnsupportedTriTriSituation();
// Sets the flag (tests and the unit's start); a negative value re-reads the toggle on next use.
void SetRaiseOnUnsupportedTriTriSituation(int AValue);

struct TClippedPoint {
  TVector3d FUnclippedPoint;
  TClipType FClipType;
  bool ClipsToSourceVertex[3];
  TVector3d ClippedPositionOnVertex[3];
  bool ClipsToSourceEdge[3];
  double ParametricPositionOnSourceEdge[3];
  TVector3d ClippedPositionOnEdge[3];

  // Unclipped at the origin: no flags, parameters −1e300, positions (0, 0, 0).
  // (Field by field: the compiler then writes it with a few vector stores, where a
  // member-initialiser list of this size becomes a slow block fill.)
  TClippedPoint() { Reset({0, 0, 0}); }
  void Reset(const TVector3d& AUnclippedPoint) {
    FUnclippedPoint = AUnclippedPoint;
    FClipType = TClipType::ctUnclipped;
    for (int i = 0; i < 3; ++i) {
      ClipsToSourceVertex[i] = false;
      ClipsToSourceEdge[i] = false;
      ParametricPositionOnSourceEdge[i] = -1e300;
      ClippedPositionOnVertex[i] = {0, 0, 0};
      ClippedPositionOnEdge[i] = {0, 0, 0};
    }
  }

  void InitializeAsUnclipped(const TVector3d& AUnclippedPoint);
  void InitializeAsClippedToVertex(const TVector3d& AUnclippedPoint, const TVector3d& ASourceVertex,
                                   int AClipsToVertexIndex);
  void InitializeAsClippedToEdge(const TVector3d& AUnclippedPoint, const TVector3d& ASourcePositionOnEdge,
                                 double AParametricPositionOnEdge, int AClipsToEdgeIndex);
  // Counts the attachments and stores the clip type; raises EClippedPointWithPosition
  // for unsupported situations when asked to.
  void CalculateClipType(bool ARaiseOnUnsupportedClipping);
  bool ClipsToVertex() const { return ClipsToSourceVertex[0] || ClipsToSourceVertex[1] || ClipsToSourceVertex[2]; }
  bool ClipsToEdge() const { return ClipsToSourceEdge[0] || ClipsToSourceEdge[1] || ClipsToSourceEdge[2]; }
  void EnsureSingleEdge(int AEdgeIndex);
  // The lowest vertex wins, else the lowest edge.
  void EnsureUnambiguity();
  // The highest edge wins, else the highest vertex.
  void EnsureUnambiguity_FindLesser();
  bool IsInZ0Plane(double ATolerance) const { return SignOfZCoordinate(ATolerance) == 0; }
  int SignOfZCoordinate(double ATolerance) const;
  // Equal clip types and positions closer than 1e-14.
  bool SameAs(const TClippedPoint& AClippedPoint) const;
  // The unambiguous position; raises for ctUnsupportedAmbiguousClipping.
  TVector3d Position() const;
  // −1 for unclipped points, else the position along the boundary in [0, 3).
  double BoundaryPositionForSorting() const;
  // 0 unclipped, 1 at a vertex, 2 on an edge (used by the trimming of segments).
  int TrimResultCode() const;
};

// A list of at most N trivially destructible items in uninitialised storage, so that
// making one costs nothing; adding more than N raises ERangeError.
template <class T, int N>
class TFixedList {
public:
  int Count() const { return FCount; }
  T& operator[](int Index) { return FSlots[Index].V; }
  const T& operator[](int Index) const { return FSlots[Index].V; }
  T& Add(const T& AItem) {
    if (FCount >= N) throw ERangeError("Range check error");
    return *new (&FSlots[FCount++].V) T(AItem);
  }
  void Delete(int Index) {
    for (int i = Index; i + 1 < FCount; ++i) FSlots[i].V = FSlots[i + 1].V;
    --FCount;
  }

private:
  union TSlot {
    TSlot() {}
    T V;
  };
  TSlot FSlots[N];
  int FCount = 0;
};

struct TClippedSegment {
  TClippedPoint ClippedVertex[2];

  TSegment3d AsSegment3d() const { return TSegment3d{{ClippedVertex[0].Position(), ClippedVertex[1].Position()}}; }
  bool IsFullSourceEdge() const { return ClippedVertex[0].ClipsToVertex() && ClippedVertex[1].ClipsToVertex(); }
  bool IsInZ0Plane(double ATolerance) const {
    return ClippedVertex[0].IsInZ0Plane(ATolerance) && ClippedVertex[1].IsInZ0Plane(ATolerance);
  }
};

// A list of clipped points; the triangle intersection holds at most a handful, so
// the first eight live inside the list and only more go to the heap.
class TClippedPointList {
public:
  TClippedPointList() = default;
  TClippedPointList(const TClippedPointList& AOther) { *this = AOther; }
  TClippedPointList& operator=(const TClippedPointList& AOther);

  int Count() const { return FCount; }
  const TClippedPoint& operator[](int Index) const { return FOnHeap ? FHeap[std::size_t(Index)] : FInline[Index].P; }
  TClippedPoint& operator[](int Index) { return FOnHeap ? FHeap[std::size_t(Index)] : FInline[Index].P; }
  void Add(const TClippedPoint& APoint);
  void Delete(int Index);
  void Clear() {
    FCount = 0;
    FHeap.clear();
    FOnHeap = false;
  }
  // Simple types as they are; two edges as one copy per edge; edge and vertex as one
  // copy per edge, then one per vertex. Raises EClippedPointList for unsupported points.
  void AddDeambiguedPoints(const TClippedPoint& AClippedPoint);
  // Counter-clockwise along the boundary from corner 0 (unclipped points first).
  void SortCCW();
  void RemoveDuplicates();
  bool HasUnclippedPoints() const;

private:
  static constexpr int kInline = 8;
  // Uninitialised slots, so that making a list costs nothing.
  union TSlot {
    TSlot() {}
    TClippedPoint P;
  };
  TSlot FInline[kInline];
  std::vector<TClippedPoint> FHeap;
  int FCount = 0;
  bool FOnHeap = false;
};

struct TSegment2DIntersectEntry {
  TVector3d Point{};
  double MasterParamPos = 0.0;
  double SlaveParamPos = 0.0;
};

// The points where a slave segment meets a master segment (a source edge).
struct TSegment2DIntersectResult {
  TSegment2DIntersectionKind Kind = TSegment2DIntersectionKind::siSimple;

  void Reset() {
    FItemsUsed = 0;
    FMore.clear();
    Kind = TSegment2DIntersectionKind::siSimple;
  }
  void AddIntersectionPoint(const TVector3d& APoint, double AMasterParamPos, double ASlaveParamPos);
  int ItemsUsed() const { return FItemsUsed; }
  const TSegment2DIntersectEntry& Item(int Index) const {
    return Index < kInline ? FFirst[Index] : FMore[static_cast<std::size_t>(Index - kInline)];
  }

private:
  // Two entries is all a segment intersection yields; more go to the heap.
  static constexpr int kInline = 2;
  TSegment2DIntersectEntry FFirst[kInline];
  std::vector<TSegment2DIntersectEntry> FMore;
  int FItemsUsed = 0;
};

// 0 when |v| <= tol, 1 when |v − 1| <= tol, otherwise v (ASnapped tells which).
inline double SnapToUnitRange(double v, double tol, bool& ASnapped) {
  ASnapped = true;
  if (std::fabs(v) <= tol) return 0.0;
  if (std::fabs(v - 1.0) <= tol) return 1.0;
  ASnapped = false;
  return v;
}
inline double SnapToUnitRange(double v, double tol) {
  bool snapped;
  return SnapToUnitRange(v, tol, snapped);
}

// Intersection of the master segment (a source edge) with the slave segment AB in
// the XY plane, within the absolute tolerance E.
TSegment2DIntersectResult Segment2DIntersect(const TSegment3d& Master, const TVector3d& A, const TVector3d& B,
                                             double E);
void Segment2DIntersect(const TSegment3d& Master, const TVector3d& A, const TVector3d& B, double E,
                        TSegment2DIntersectResult& AResult);

}  // namespace qvx
