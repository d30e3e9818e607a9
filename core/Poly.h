// TPoly: a polygon of point objects in 3D. Plot records and scene builders collect
// the outlines of elements, structures and cross-section cuts in it and ask it for
// its centre and normal, and intersect lines with its plane.
#pragma once

#include <memory>

#include "core/QvxPoint.h"

namespace qvx {

class TPoly : public TObject {
public:
  // An empty polygon; with APoly, a copy of its corners.
  explicit TPoly(const TPoly* APoly = nullptr);
  TPoly(const TPoly&) = delete;
  TPoly& operator=(const TPoly&) = delete;
  std::string ClassName() const override { return "TPoly"; }

  int Count() const { return FPointList.Count(); }
  // The corner at Index: null for a negative index; an index at or beyond Count first
  // appends (0, 0, 0) corners until it exists. The polygon owns it.
  TQvxPoint* GetItems(int Index);
  TQvxPoint* Items(int Index) { return GetItems(Index); }
  const TQvxPointList& PointList() const { return FPointList; }

  // Appends a new corner with these coordinates.
  void Add(const TQvxPointRec& APoint);
  // Appends the object itself; the polygon takes ownership.
  void Add(TQvxPoint* APoint);
  void Add(std::unique_ptr<TQvxPoint> APoint);
  // Clears, then appends a copy of each corner of APoly.
  void Assign(const TPoly& APoly);
  // As Assign, skipping a corner identical to its predecessor, and the last corner
  // when it is identical to the first.
  void AssignWithoutDuplicates(const TPoly& APoly);
  void Clear();
  // From the last corner down, removes a corner identical to its predecessor (the
  // first corner: to the last one).
  void RemoveDuplicates();
  void RemoveLast();
  void Reverse();

  // The average of the corners ((0, 0, 0) for none); the polygon owns it.
  TQvxPoint* GetMidPoint();
  // The normal of the plane through the first corner, V1 × V0 of two edge vectors
  // from it (corners with odd index are ignored when there are more than six);
  // null results for a degenerate polygon. The caller owns the results.
  void CalculateNormal(std::unique_ptr<TQvxPoint>& V0, std::unique_ptr<TQvxPoint>& V1,
                       std::unique_ptr<TQvxPoint>& Normal) const;
  // The unit normal (recomputed on every call; the polygon owns it), or null.
  TQvxPoint* Normal();
  // Where the line meets the polygon's plane (its outline is not tested); (0, 0, 0)
  // for a line parallel to the plane; null for a polygon without a normal.
  std::unique_ptr<TQvxPoint> IntersectPoint(const TQvxPoint& StartPoint, const TQvxPoint& DirectionalVector) const;
  // As above; a polygon without a normal gives (0, 0, 0), as for a parallel line.
  TQvxPointRec IntersectPoint(const TQvxPointRec& StartPoint, const TQvxPointRec& DirectionalVector) const;

private:
  void FreeCaches();
  TQvxPointList FPointList;
  std::unique_ptr<TQvxPoint> FMidPoint;
  std::unique_ptr<TQvxPoint> FNormal;
};

}  // namespace qvx
