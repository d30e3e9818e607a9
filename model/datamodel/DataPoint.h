// A point that carries one scalar beside its coordinates, for instance the
// result value at a corner of a contoured tetrahedron.
#pragma once

#include <string>

#include "core/QvxPoint.h"

namespace qvx {

class TDataPoint : public TQvxPoint {
public:
  TDataPoint() = default;
  TDataPoint(double AX, double AY, double AZ, double AValue) : TQvxPoint(AX, AY, AZ), FValue(AValue) {}
  TDataPoint(const TDataPoint&) = default;
  TDataPoint& operator=(const TDataPoint&) = default;
  std::string ClassName() const override { return "TDataPoint"; }

  double Value() const { return FValue; }
  void SetValue(double AValue) { FValue = AValue; }

  // New coordinates make a new point: the value goes back to 0.
  void SetPoint(double AX, double AY, double AZ) override {
    TQvxPoint::SetPoint(AX, AY, AZ);
    FValue = 0.0;
  }
  using TQvxPoint::SetPoint;
  void SetPoint(const TQvxPointRec& APoint, double AValue) {
    SetPoint(APoint.X, APoint.Y, APoint.Z);
    FValue = AValue;
  }
  TQvxPointRec Position() const { return AsQvxPointRec(); }

private:
  double FValue = 0.0;
};

}  // namespace qvx
