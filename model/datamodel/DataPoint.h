// A point that carries one scalar and a number beside its coordinates, for
// instance the result value at a corner of a contoured tetrahedron, or a
// crossing of a scan line with its iso-line number; and an owning list of them.
//
// Every way of giving a data point new coordinates (the constructors with
// coordinates, SetPoint from coordinates, from a plain point or a point record)
// makes a new point: Value and ID go back to 0. Moving it (Add, Subtract,
// Multiply, Normalize, Clear) keeps them. Clone gives a plain point.
#pragma once

#include <cstdint>
#include <string>

#include "core/QvxPoint.h"

namespace qvx {

class TDataPoint : public TQvxPoint {
public:
  TDataPoint() = default;
  TDataPoint(double AX, double AY) : TQvxPoint(AX, AY) {}
  TDataPoint(double AX, double AY, double AZ) : TQvxPoint(AX, AY, AZ) {}
  TDataPoint(double AX, double AY, double AZ, double AValue, std::int32_t AID = 0)
      : TQvxPoint(AX, AY, AZ), FValue(AValue), FID(AID) {}
  explicit TDataPoint(const TQvxPointRec& APoint) : TQvxPoint(APoint) {}
  // Only the coordinates of a plain point.
  explicit TDataPoint(const TQvxPoint& APoint) : TQvxPoint(APoint.X(), APoint.Y(), APoint.Z()) {}
  TDataPoint(const TDataPoint& APoint) : TQvxPoint(APoint), FValue(APoint.FValue), FID(APoint.FID) {}
  TDataPoint& operator=(const TDataPoint& APoint) {
    SetPoint(APoint);
    return *this;
  }
  std::string ClassName() const override { return "TDataPoint"; }

  double Value() const { return FValue; }
  void SetValue(double AValue) { FValue = AValue; }
  std::int32_t ID() const { return FID; }
  void SetID(std::int32_t AID) { FID = AID; }

  // New coordinates make a new point: the value and the number go back to 0.
  void SetPoint(double AX, double AY, double AZ) override {
    TQvxPoint::SetPoint(AX, AY, AZ);
    FValue = 0.0;
    FID = 0;
  }
  using TQvxPoint::SetPoint;
  void SetPoint(double AX, double AY, double AZ, double AValue, std::int32_t AID) {
    SetPoint(AX, AY, AZ);
    FValue = AValue;
    FID = AID;
  }
  // The coordinates, value and number of another data point.
  void SetPoint(const TDataPoint& APoint) { SetPoint(APoint.FX, APoint.FY, APoint.FZ, APoint.FValue, APoint.FID); }
  void SetPoint(const TQvxPointRec& APoint, double AValue) {
    SetPoint(APoint.X, APoint.Y, APoint.Z);
    FValue = AValue;
  }
  TQvxPointRec Position() const { return AsQvxPointRec(); }

  // The coordinate test of the plain point, Value equal exactly (NaN never is)
  // and the same ID. A comparison through plain point references stays the
  // coordinate test.
  bool IsIdenticalTo(const TDataPoint& APoint) const {
    return TQvxPoint::IsIdenticalTo(APoint) && FValue == APoint.FValue && FID == APoint.FID;
  }
  using TQvxPoint::IsIdenticalTo;

private:
  double FValue = 0.0;
  std::int32_t FID = 0;
};

// Owns its points: deleting, replacing, clearing or freeing the list frees them.
using TDataPointList = TObjectList<TDataPoint>;

}  // namespace qvx
