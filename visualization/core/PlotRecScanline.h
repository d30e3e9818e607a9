// The scan line of iso-line plots: a plane through two points (the minimum and
// maximum of the plot, or two points the user picked) along which the
// crossings with the iso-lines are collected while they are built, or, in
// position mode, the middles of the iso-lines spread over the model. The
// renderer labels the crossings with their values or the letters of their
// iso-lines.
//
// The first three entries of the scan list are a header whose numbers (FID)
// the renderer relies on:
//   min/max     -1 the plane (X, Y, Z its normal n, Value d: n·p = d on it),
//               -2 and -3 the minimum and maximum point;
//   user        -1 the plane, -4 and -4 the two picked points;
//   position    -5, -5, -5 (empty points).
// Crossings follow with their iso-line's number (0 and up) and value.
#pragma once

#include <cstdint>
#include <string>

#include "model/datamodel/DataPoint.h"
#include "visualization/core/GlobalVisualizationDefinitions.h"
#include "visualization/core/PlotRec.h"

namespace qvx {

class TPlotRecScanline : public TPlotRec {
public:
  // The header numbers.
  static constexpr std::int32_t kPlaneID = -1;
  static constexpr std::int32_t kMinimumID = -2;
  static constexpr std::int32_t kMaximumID = -3;
  static constexpr std::int32_t kUserPointID = -4;
  static constexpr std::int32_t kPositionHeaderID = -5;
  // Entries before the first crossing.
  static constexpr std::int32_t kHeaderCount = 3;
  // In position mode, a middle this close (times the model size) to a
  // crossing of the same iso-line, or of another, is left out.
  static constexpr double kSameLineSpacing = 0.2;
  static constexpr double kOtherLineSpacing = 0.05;
  // A crossing within this of the box of the two defining points (per axis, as
  // the product of its distances to both) still counts.
  static constexpr double kBetweenTolerance = 1e-10;

  TPlotRecScanline() = default;
  std::string ClassName() const override { return "TPlotRecScanline"; }

  // Empties both lists.
  void Clear();
  // The min/max header: the plane through both points containing ANormal;
  // the caller's points are numbered -2 and -3 and copied.
  void CreateMinMaxScanLine(TDataPoint& SPMin, TDataPoint& SPMax, const TQvxPointRec& Normal);
  // The user header: the plane through copies of both points (numbered -4) containing ANormal.
  void CreateUserDefScanLine(const TDataPoint& SP1, const TDataPoint& SP2, const TQvxPointRec& Normal);
  // The position header, spacing the middles by the model size.
  void CreateDistanceScanLine(double ModelSize);

  // Offers the segment A–B of iso-line Num (value IsoLineValue): by the type,
  // its crossing with the plane between the two defining points, or its middle.
  // ANormal goes with the crossing (the renderer offsets labels along it).
  void CheckScanLine(const TQvxPointRec& A, const TQvxPointRec& B, const TQvxPointRec& Normal, std::int32_t Num,
                     double IsoLineValue);

  // The signed distance-like value n·p − d of entry 0's plane; 0 or more is the positive side.
  double SideOfPlane(const TQvxPointRec& P) const;

  const TDataPointList& ScanList() const { return FScanList; }
  // One normal per entry of the scan list, same index.
  const TQvxPointList& ScanPointNormals() const { return FScanPointNormals; }
  TScanLineType ScanLineType() const { return FScanLineType; }
  void SetScanLineType(TScanLineType Value) { FScanLineType = Value; }
  // Crossings labelled with their iso-line's letter, not their value.
  bool ScanlineLabel() const { return FScanlineLabel; }
  void SetScanlineLabel(bool Value) { FScanlineLabel = Value; }
  double ModelSize() const { return FModelSize; }

protected:
  void DoExpandBoundingBox(TBox&) const override {}

private:
  void AddPositionPoint(const TQvxPointRec& P, const TQvxPointRec& Normal, std::int32_t ID, double Value);
  void AddEntry(const TQvxPointRec& P, double AValue, std::int32_t AID, const TQvxPointRec& ANormal);
  // Entry 0 becomes the plane through entries 1 and 2 containing ANormal; three copies of its normal.
  void SetPlane(const TQvxPointRec& ANormal);

  TDataPointList FScanList;
  TQvxPointList FScanPointNormals;
  double FModelSize = 0;
  TScanLineType FScanLineType = TScanLineType::sltOFF;
  bool FScanlineLabel = false;
};

}  // namespace qvx
