// A point that carries one scalar and a number beside its coordinates, for
// instance the result value at a corner of a contoured tetrahedron, or a
// crossing of a scan line with its iso-line number; and an owning list of them.
#pragma once

#include <cstdint>
#include <string>

#include "core/QvxPoint.h"

namespace qvx {

class TDataPoint : public TQvxPoint {
public:
  TDataPoint() = default;
  TDataPoint(double AX, double AY, double AZ, double AValue, std::int32_t AID = 0)
      : TQvxPoint(AX, AY, AZ), FValue(AValue), FID(AID) {}
  TDataPoint(const TDataPoint&) = default;
  TDataPoint& operator=(const TDataPoint&) = default;
  std::string ClassName() const override { return "TDataPoint"; }

  double Value() const { return FValue; }
  void SetValue(double AValue) { FValue = AValue; }
  std::int32_t ID() const { return FID; }
  void SetID(std::int32_t AID) { FID = AID; }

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
  std::int32_t FID = 0;
};

// Owns its points: deleting, clearing or freeing the list frees them.
using TDataPointList = TObjectList<TDataPoint>;

}  // namespace qvx
