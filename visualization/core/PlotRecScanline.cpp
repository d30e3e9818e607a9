/*
 * Builds a scan line as two lists that run in step: three header entries first, then the points
 * found on the iso-lines. One of the three Create methods must lay the header before CheckScanLine
 * is offered segments, because an empty list makes it return at once. The scan line type is set
 * separately and chooses between plane crossings and segment middles.
 */
#include "visualization/core/PlotRecScanline.h"

#include <cmath>
#include <memory>

namespace qvx {

void TPlotRecScanline::Clear() {
  FScanList.Clear();
  FScanPointNormals.Clear();
}

void TPlotRecScanline::AddEntry(const TQvxPointRec& P, double AValue, std::int32_t AID, const TQvxPointRec& ANormal) {
  FScanList.Add(std::make_unique<TDataPoint>(P.X, P.Y, P.Z, AValue, AID));
  FScanPointNormals.Add(std::make_unique<TQvxPoint>(ANormal));
}

// Needs entries 0 to 2 in place. The normal is not scaled to length 1: points (0,0,0) and (2,0,0)
// with ANormal (0,0,1) give n = (0,2,0), d = 0. Coinciding points give a zero normal, so no
// segment ever changes sides.
void TPlotRecScanline::SetPlane(const TQvxPointRec& ANormal) {
  const TQvxPointRec p1 = FScanList[1]->AsQvxPointRec();
  const TQvxPointRec n = TQvxPointRec::Cross(ANormal, FScanList[2]->AsQvxPointRec() - p1);
  TDataPoint& plane = *FScanList[0];
  plane.SetPoint(n, TQvxPointRec::Dot(n, p1));
  plane.SetID(kPlaneID);
  FScanPointNormals.Clear();
  for (std::int32_t i = 0; i < kHeaderCount; ++i) FScanPointNormals.Add(std::make_unique<TQvxPoint>(n));
}

void TPlotRecScanline::CreateMinMaxScanLine(TDataPoint& SPMin, TDataPoint& SPMax, const TQvxPointRec& Normal) {
  Clear();
  // Numbered before copying, so that the copies carry the numbers too.
  SPMin.SetID(kMinimumID);
  SPMax.SetID(kMaximumID);
  FScanList.Add(std::make_unique<TDataPoint>());
  FScanList.Add(std::make_unique<TDataPoint>(SPMin));
  FScanList.Add(std::make_unique<TDataPoint>(SPMax));
  SetPlane(Normal);
}

void TPlotRecScanline::CreateUserDefScanLine(const TDataPoint& SP1, const TDataPoint& SP2, const TQvxPointRec& Normal) {
  Clear();
  FScanList.Add(std::make_unique<TDataPoint>());
  for (const TDataPoint* point : {&SP1, &SP2}) {
    auto copy = std::make_unique<TDataPoint>(*point);
    copy->SetID(kUserPointID);
    FScanList.Add(std::move(copy));
  }
  SetPlane(Normal);
}

void TPlotRecScanline::CreateDistanceScanLine(double ModelSize) {
  Clear();
  for (std::int32_t i = 0; i < kHeaderCount; ++i) AddEntry({}, 0, kPositionHeaderID, {});
  FModelSize = ModelSize;
}

double TPlotRecScanline::SideOfPlane(const TQvxPointRec& P) const {
  const TDataPoint& plane = *FScanList[0];
  return TQvxPointRec::Dot(plane.AsQvxPointRec(), P) - plane.Value();
}

void TPlotRecScanline::CheckScanLine(const TQvxPointRec& A, const TQvxPointRec& B, const TQvxPointRec& Normal,
                                     std::int32_t Num, double IsoLineValue) {
  if (FScanList.Count() == 0 || FScanLineType == TScanLineType::sltOFF) return;
  if (FScanLineType == TScanLineType::sltPosition) {
    AddPositionPoint(0.5 * A + 0.5 * B, Normal, Num, IsoLineValue);
    return;
  }
  // A header of three entries: the plane and the two points that bound the line.
  if (FScanList.Count() < kHeaderCount) return;
  const double dA = SideOfPlane(A);
  const double dB = SideOfPlane(B);
  // An end exactly on the plane counts as positive, so a line passing through at a shared end is
  // recorded once. Past this test one distance is negative, which keeps the divisor below above
  // zero.
  if ((dA >= 0) == (dB >= 0)) return;
  // With dA = 3 and dB = -1, t is 0.75 and X lies three quarters of the way to B.
  const double t = std::fabs(dA) / (std::fabs(dB) + std::fabs(dA));
  const TQvxPointRec X = (1 - t) * A + t * B;
  const TQvxPointRec P1 = FScanList[1]->AsQvxPointRec();
  const TQvxPointRec P2 = FScanList[2]->AsQvxPointRec();
  // A product is negative between the two points and positive outside them. On an axis where both
  // points agree it is the square of the deviation: 1e-6 off gives 1e-12 and passes, 1e-4 off
  // gives 1e-8 and is rejected.
  if ((P1.X - X.X) * (P2.X - X.X) > kBetweenTolerance || (P1.Y - X.Y) * (P2.Y - X.Y) > kBetweenTolerance ||
      (P1.Z - X.Z) * (P2.Z - X.Z) > kBetweenTolerance)
    return;
  AddEntry(X, IsoLineValue, Num, Normal);
}

void TPlotRecScanline::AddPositionPoint(const TQvxPointRec& P, const TQvxPointRec& Normal, std::int32_t ID,
                                        double Value) {
  // Starts behind the header, whose empty points would otherwise keep middles away from the
  // origin. With model size 10 the spacing is 2 on the same iso-line and 0.5 to another; the
  // middle offered first wins.
  for (std::int32_t i = kHeaderCount; i < FScanList.Count(); ++i) {
    const TDataPoint& crossing = *FScanList[i];
    const double distance = TQvxPointRec::Distance(crossing.AsQvxPointRec(), P);
    const double spacing = crossing.ID() == ID ? kSameLineSpacing : kOtherLineSpacing;
    if (distance < spacing * FModelSize) return;
  }
  AddEntry(P, Value, ID, Normal);
}

}  // namespace qvx
