// TVector3dList: a list of 3D vectors with the polygon and point-set operations
// callers need: convex and concave ordering of a point cloud, point-in-polygon and
// on-boundary tests, self-crossing tests, de-duplication, transforms, binary
// streaming, and spreading of coordinates so that labels become readable.
#pragma once

#include <string>
#include <vector>

#include "core/QvxVectorLists.h"
#include "core/QvxVectorTypes.h"
#include "runtime/Lists.h"
#include "runtime/Object.h"
#include "runtime/Streams.h"

namespace qvx {

class TVector3dList : public TList<TVector3d> {
public:
  using TList<TVector3d>::TList;
  using TList<TVector3d>::Add;

  int Add(double AX, double AY, double AZ) { return Add(TVector3d{AX, AY, AZ}); }
  // Appends three vectors; returns the index of the first.
  int Add(const TVector3d& AVector1, const TVector3d& AVector2, const TVector3d& AVector3);
  virtual void Assign(const TVector3dList& ASource);

  // Each vector in full precision (user's settings), each followed by CR LF.
  std::string AsText() const;
  // The mean of the vectors; the zero vector for an empty list.
  TVector3d Average() const;
  // (1e300, …) and (−1e300, …) widened over all vectors.
  void CalculateBoundingBox(TVector3d& AMinVector, TVector3d& AMaxVector) const;

  // X, then Y, then Z: -1 when the second vector's component is larger by more than
  // ATolerance, 1 when smaller; 0 when all three are within ATolerance.
  static int CompareXYZ(const TVector3d& AVector1, const TVector3d& AVector2, double ATolerance);
  int CompareTo(const TVector3dList& AVector3dList, double ATolerance) const;
  bool HasIdenticalContentsAs(const TVector3dList& AVector3dList, double ATolerance) const {
    return CompareTo(AVector3dList, ATolerance) == 0;
  }

  int FindClosest(const TVector3d& AVector) const;
  int FindOrAddUnique(const TVector3d& AVector, double ATolerance);
  bool HasDuplicates(double ATolerance) const;
  void RemoveDuplicates(double ATolerance);
  void RemoveSequentialDuplicates(double ATolerance, bool ARegardListAsCircular, TIntegerList* AIndicesList);

  void Translate(const TVector3d& ADelta);
  void Scale(double AFactor);
  void Scale(const TVector3d& AScaleFactors);
  void TransformAsPoints(const TMatrix3d& AMatrix);
  void TransformAsPoints(const TMatrix4d& AMatrix);
  // Moves vectors below ASplitValue on the axis down by ASplitOffset and those above
  // it up; AAxisIndex outside 0..2 raises ERangeError.
  void Split(int AAxisIndex, double ASplitValue, double ASplitOffset);

  // Sorts with CompareXYZ (a stable sort, safe with a tolerance comparison).
  void SortXYZ(double ATolerance);
  // Puts the convex hull in the XY plane first, clockwise seen from +Z from the
  // lowest point; returns the number of hull points.
  int SortConvex(bool AMinimizeHullPointCount, bool ARequiresPreprocessing, const TMatrix4d& ATransformationMatrix);
  // Orders all points into a simple polygon; true when all lie on the convex hull.
  bool SortConcave(bool ARequiresPreprocessing, const TMatrix4d& ATransformationMatrix);
  // Spreads the X, Y and Z values so that the gaps keep their order of size but
  // become multiples of one step.
  void StretchToReadable(double ATolerance);

  // Polygon tests: the list is a closed polygon; only X and Y are used.
  bool PointInPolygon(const TVector3d& APoint) const;
  bool PointOnPolygonBoundary(const TVector3d& APoint) const;
  bool CrossesBoundary(const TVector3d& AP0, const TVector3d& AP1, int AI0, int AI1) const;
  bool HasCrossedLines(bool CheckClosingLine) const;

  // Through TBinaryStreamInterface: version 0, the count, then X, Y, Z of each vector.
  virtual void SaveToStream(TStream& AStream) const;
  virtual void LoadFromStream(TStream& AStream);

  TVector3d& At(int Index) { return FItems[static_cast<std::size_t>(Index)]; }
};

// One value being spread out by TDistanceList.
class TDistance : public TObject {
public:
  explicit TDistance(double AOriginalPosition)
      : FOriginalPosition(AOriginalPosition), FNewPosition(AOriginalPosition) {}
  std::string ClassName() const override { return "TDistance"; }
  double NewPosition() const { return FNewPosition; }

  double FOriginalPosition = 0.0;
  double FOriginalDistanceToPrevious = 0.0;
  double FNewDistanceToPrevious = 0.0;
  double FNewPosition = 0.0;
  int FOriginalIndexInList = -1;
};

class TDistanceList : public TObjectList<TDistance> {
public:
  // AOldValues ascending, at least one.
  void InitializeWithSortedValues(const std::vector<double>& AOldValues);
  TDistance* At(int Index) const { return Items(Index); }
};

}  // namespace qvx
