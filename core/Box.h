// TBox: an axis-aligned bounding box of two point corners, grown point by point.
// Plot worlds, spatial hashes of soil elements, area and volume information and
// the cross sections use it for extents and containment.
#pragma once

#include "core/Poly.h"
#include "core/QuantityTypeDataModel.h"
#include "core/QvxPoint.h"

namespace qvx {

class TBox : public TObject {
public:
  // An empty box (corners (1e10, …) and (−1e10, …)), centre (0, 0, 0); with ABox, a copy.
  explicit TBox(const TBox* ABox = nullptr);
  TBox(const TBox&) = delete;
  TBox& operator=(const TBox&) = delete;
  std::string ClassName() const override { return "TBox"; }

  // Copies the corners and takes the centre from Source's CenterPoint (which refreshes it).
  virtual void Assign(const TBox& Source);
  void Clear();

  // Grows the box to contain the point; a point with a not-a-number or infinite
  // coordinate is ignored.
  void ExpandToContain(const TQvxPointRec& APoint);
  void ExpandToContain(const TQvxPoint* APoint);
  // Every corner of the polygon or point of the list; null changes nothing.
  void ExpandToContain(const TPoly* APoly);
  void ExpandToContain(const TQvxPointList* APointList);

  // Only X is tested: min X above max X.
  bool IsEmpty() const { return FMin.X() > FMax.X(); }
  // Within the corners, bounds included; false for an empty box.
  bool Contains(const TQvxPointRec& Point) const;
  double Diagonal() const;
  double Volume() const;
  // The XY extent.
  double Area() const;
  // Sets the owned centre to the middle of the corners and returns it.
  TQvxPoint& CenterPoint() const;
  static TQuantityType_DataModel LengthQuantityType() { return TQuantityType_DataModel::qtdmDistance; }

  TQvxPoint& Min() { return FMin; }
  TQvxPoint& Max() { return FMax; }
  const TQvxPoint& Min() const { return FMin; }
  const TQvxPoint& Max() const { return FMax; }
  double MinX() const { return FMin.X(); }
  double MinY() const { return FMin.Y(); }
  double MinZ() const { return FMin.Z(); }
  double MaxX() const { return FMax.X(); }
  double MaxY() const { return FMax.Y(); }
  double MaxZ() const { return FMax.Z(); }
  void SetMinX(double Value) { FMin.SetX(Value); }
  void SetMinY(double Value) { FMin.SetY(Value); }
  void SetMinZ(double Value) { FMin.SetZ(Value); }
  void SetMaxX(double Value) { FMax.SetX(Value); }
  void SetMaxY(double Value) { FMax.SetY(Value); }
  void SetMaxZ(double Value) { FMax.SetZ(Value); }

private:
  TQvxPoint FMin{1e10, 1e10, 1e10};
  TQvxPoint FMax{-1e10, -1e10, -1e10};
  mutable TQvxPoint FCenterPoint;
};

}  // namespace qvx
