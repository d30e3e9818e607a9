// What cutting one soil element with a cross section leaves: a small polygon
// (or, for line cuts, a chain of points) whose points carry their position in
// model coordinates, their position in the element's local coordinates and one
// value per evaluated result quantity. The cross section fills the values in
// the order of the quantities it evaluates, so that slots 0 to 5 read as X, Y,
// Z, Scalar, MinEnvelope and MaxEnvelope.
//
// Polygons of quadratic elements have 3, 4 or 5 corners, a mid-side point on
// every side and, for 4 and 5 corners, a centre point: corners first in polygon
// order, then mid-side point k on the side from corner k to corner k + 1 (the
// last side closing to corner 0), then the centre. Only these 6-, 9- and
// 11-point layouts are triangulated; other point counts have no triangles.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/QvxPoint.h"
#include "runtime/Lists.h"
#include "runtime/Object.h"

namespace qvx {

class TSoilElem;

class TCrossSectionSoilElemPoint : public TObject {
public:
  // The local position and the normal are zero; there are no values yet.
  TCrossSectionSoilElemPoint(TSoilElem* ASoilElem, const TQvxPointRec& ACoord) : FSoilElem(ASoilElem), FCoord(ACoord) {}
  std::string ClassName() const override { return "TCrossSectionSoilElemPoint"; }

  // The same element, coordinate, local position and values; the normal is zero.
  std::unique_ptr<TCrossSectionSoilElemPoint> Clone() const;

  TSoilElem* SoilElem() const { return FSoilElem; }
  const TQvxPointRec& Coord() const { return FCoord; }
  void SetCoord(const TQvxPointRec& AValue) { FCoord = AValue; }
  // (Xi, Eta, Zeta) in X, Y, Z.
  const TQvxPointRec& LocalPos() const { return FLocalPos; }
  void SetLocalPos(const TQvxPointRec& AValue) { FLocalPos = AValue; }
  const TQvxPointRec& Normal() const { return FNormal; }
  void SetNormal(const TQvxPointRec& AValue) { FNormal = AValue; }

  // EArgumentException "Argument out of range" outside 0 .. ValueCount - 1.
  double GetValue(int AIndex) const;
  // Writes value AIndex; AIndex == ValueCount appends it. A negative index raises
  // EArgumentException "Argument out of range", a larger one "Soil element point
  // only allowed to grow by one value at a time."; the values stay unchanged.
  void SetValue(int AIndex, double AValue);
  int ValueCount() const { return static_cast<int>(FValues.size()); }
  // Makes room for ACount values, so that writing them allocates once.
  void ReserveValues(int ACount) { FValues.reserve(static_cast<std::size_t>(ACount)); }

  double X() const { return GetValue(0); }
  double Y() const { return GetValue(1); }
  double Z() const { return GetValue(2); }
  double Scalar() const { return GetValue(3); }
  double MinEnvelope() const { return GetValue(4); }
  double MaxEnvelope() const { return GetValue(5); }

private:
  TSoilElem* FSoilElem;  // not owned
  TQvxPointRec FCoord;
  TQvxPointRec FLocalPos;
  TQvxPointRec FNormal;
  std::vector<double> FValues;
};

// Owns its points.
class TCrossSectionSoilElemPointList : public TObjectList<TCrossSectionSoilElemPoint> {
public:
  // Some point's local position equals (AXi, AEta, AZeta), each within 1e-12.
  bool ContainsPoint(double AXi, double AEta, double AZeta) const;
};

class TCrossSectionSoilElem : public TObject {
public:
  explicit TCrossSectionSoilElem(TSoilElem* ASoilElem) : FSoilElem(ASoilElem) {}
  std::string ClassName() const override { return "TCrossSectionSoilElem"; }

  TSoilElem* SoilElem() const { return FSoilElem; }
  // The points keep their own element.
  void SetSoilElem(TSoilElem* AValue) { FSoilElem = AValue; }
  const TCrossSectionSoilElemPointList& Points() const { return FPoints; }

  // Appends the point; the polygon owns it.
  void AddPoint(std::unique_ptr<TCrossSectionSoilElemPoint> APoint);
  // Makes room for ACount points.
  void ReservePoints(int ACount) { FPoints.SetCapacity(ACount); }
  // Orders the points by AComparer (-1, 0 or 1 for two points; stable).
  template <class TComparer>
  void SortPoints(TComparer AComparer) {
    FPoints.Sort(AComparer);
  }
  // Appends a point at a model position with its local coordinates from the
  // element (undeformed mesh, inside test skipped); nothing when a point with
  // those local coordinates (within 1e-12) is there already. Exception "Local
  // position is invalid!" when the element cannot place it; the polygon stays.
  void AddPointAtCoordinate(const TQvxPointRec& APoint);
  // EArgumentOutOfRangeException outside 0 .. NrPoints.
  void InsertPoint(int AIndex, std::unique_ptr<TCrossSectionSoilElemPoint> APoint);
  // Removes and frees the point.
  void DeletePoint(int AIndex);
  // The list's range error outside 0 .. NrPoints - 1.
  TCrossSectionSoilElemPoint* GetPoint(int AIndex) const { return FPoints.Items(AIndex); }
  TCrossSectionSoilElemPoint* GetCornerPoint(int AIndex) const { return GetPoint(AIndex); }
  // Point AIndex (0..2) of triangle ATriIndex of the layout's table; null for a
  // point count without triangles. ERangeError for an index outside the table.
  TCrossSectionSoilElemPoint* GetTrianglePoint(int ATriIndex, int AIndex) const;

  int GetNrPoints() const { return FPoints.Count(); }
  int NrPoints() const { return GetNrPoints(); }
  // All points but the centre of a 9- or 11-point polygon.
  int GetNrVisiblePoints() const;
  int NrVisiblePoints() const { return GetNrVisiblePoints(); }
  // 3, 4 or 5 for the 6-, 9- and 11-point layouts, else 0.
  int GetNrCornerPoints() const;
  int NrCornerPoints() const { return GetNrCornerPoints(); }
  // 4, 8 or 10 for the 6-, 9- and 11-point layouts, else 0.
  int GetNrTriangles() const;
  int NrTriangles() const { return GetNrTriangles(); }

  // The unit normal of the triangle of points 0, 1, 2 ((0, 0, 1) when an edge is
  // shorter than 1e-10); EArgumentOutOfRangeException with fewer than three points.
  TQvxPointRec GetNormal() const;
  // Turns a 6-, 9- or 11-point polygon the other way round, keeping the layout
  // rule; other sizes stay as they are.
  void Reverse();
  bool ContainsPoint(double AXi, double AEta, double AZeta) const { return FPoints.ContainsPoint(AXi, AEta, AZeta); }
  // Inserts ANrSteps - 2 evenly spaced points (coordinates and local positions
  // interpolated, no values) between every two neighbouring points; in an
  // element whose map is not affine the points then take the local coordinates
  // of their positions in the undeformed mesh (LocatePointsInElement). ANrSteps 0
  // takes round(|P0 P1| / AMeshDiag × 50 + 1) once, from the first segment; a
  // mesh diagonal that is not a positive finite number then inserts nothing.
  void SubDivideSegment(double AMeshDiag, int ANrSteps);
  // Where the element's map is not affine (a curved element, or one with a
  // mid-side node off the middle of its side), local coordinates interpolated
  // between the cut's corners name another place than the point's position:
  // every point then gets the local coordinates the element's shape functions
  // map onto its position (of the updated mesh or not), so that its values are
  // the element's where it is drawn. An affine element keeps the points as they
  // are; a point the element cannot place keeps its own.
  void LocatePointsInElement(bool AUseUpdatedMesh);
  // The same element with clones of all points, in order.
  std::unique_ptr<TCrossSectionSoilElem> Clone() const;

private:
  TSoilElem* FSoilElem;  // not owned
  TCrossSectionSoilElemPointList FPoints;
};

// Owns its polygons.
class TCrossSectionSoilElemList : public TObjectList<TCrossSectionSoilElem> {
public:
  using TObjectList<TCrossSectionSoilElem>::TObjectList;

  // An owning list of clones of all polygons, in order.
  std::unique_ptr<TCrossSectionSoilElemList> Clone() const;
  // Orders the polygons by (point 0 - AOrigin) · ADirection, ascending (equal
  // keys in any order); polygons without points are removed and freed.
  void Sort(const TQvxPointRec& AOrigin, const TQvxPointRec& ADirection);
  // The element of every polygon, in list order, duplicates kept.
  std::vector<TSoilElem*> GetSoilElems() const;
};

// For sorting: by the elements' GlobalID, then Coord X, Y and Z, each ascending
// and exact; -1, 0 or 1. A point without element sorts as number 0.
int CompareCrossSectionSoilElemPoints(const TCrossSectionSoilElemPoint* A, const TCrossSectionSoilElemPoint* B);

}  // namespace qvx
