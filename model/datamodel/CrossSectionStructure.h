// The structural elements a cross section cuts: every element it crosses gives
// a short polyline of points on the section, each with the structure's result
// values there. The cuts of one structure are joined into longer polylines
// where their end points meet. The cross-section code makes and fills them.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/QvxPoint.h"
#include "runtime/Lists.h"
#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

class TStructure;

// A structure's result values at one point, one per contour type.
using TStructureResults = std::array<double, ContourTypeCount>;

// Whether a cut point holds values of the result: the structure's node results, interpolated along the cut
// element. The measures of the structure's elements (their mesh quality) and its stress points' results are none.
bool CutPointHolds(TContourType AType);

// One point of a cut polyline.
class TCSStructurePoint {
public:
  // At (0, 0, 0); every result NaN (not computed).
  TCSStructurePoint();

  // Copies the position and every result.
  void Assign(const TCSStructurePoint& ACSStructurePoint);
  std::unique_ptr<TCSStructurePoint> Clone() const;

  TQvxPointRec Coord;
  TStructureResults StructureResults;
};

// The polyline in which a cross section cuts one structural element.
class TCrossSectionStructure {
public:
  // Two points meet when they are less than this apart.
  static constexpr double MeetDistance = 1e-5;

  // ANrPoints new points (a negative count makes none); the structure is not owned.
  TCrossSectionStructure(TStructure* AStructure, std::int32_t ANrPoints);
  TCrossSectionStructure(const TCrossSectionStructure&) = delete;
  TCrossSectionStructure& operator=(const TCrossSectionStructure&) = delete;
  ~TCrossSectionStructure();

  std::int32_t NrPoints() const { return static_cast<std::int32_t>(FCSStructurePoints.size()); }
  TStructure* Structure() const { return FStructure; }
  // The point in polyline order; ERangeError "Range check error" outside 0 .. NrPoints - 1.
  TCSStructurePoint& GetPoint(std::int32_t AIndex) const;

  // Joins ACSStructure onto this polyline when it is a cut of the same
  // structure whose first or last point meets this one's first or last point
  // (tried in the order last-first, last-last, first-first, first-last; at this
  // one's first point the polyline is reversed first). Clones of the other's
  // points are appended, the shared end point stored once (this one's). False,
  // and nothing changes, when they do not meet or either has no points.
  bool TryMerge(const TCrossSectionStructure& ACSStructure);

private:
  void reverse();
  // Appends clones of ACSStructure's points from AFrom to ATo (either direction).
  void appendClones(const TCrossSectionStructure& ACSStructure, std::int32_t AFrom, std::int32_t ATo);

  std::vector<std::unique_ptr<TCSStructurePoint>> FCSStructurePoints;
  TStructure* FStructure = nullptr;
};

// The cut polylines of one cross section (owned).
class TCrossSectionStructureList : public TObjectList<TCrossSectionStructure> {
public:
  TCrossSectionStructureList() : TObjectList<TCrossSectionStructure>(true) {}

  // Joins the cuts of AStructure into the first of them: three passes, each
  // merging the later cuts from the last one down into the first and freeing
  // those merged, so that cuts which only touch after other merges are joined
  // too. Cuts that still do not touch stay apart; nothing happens when the
  // list holds no cut of AStructure.
  void MergeStructure(const TStructure* AStructure);
};

}  // namespace qvx
