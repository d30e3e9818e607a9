/*
 * Keeps a polygon as an owned list of corner objects and derives its centre, its normal and the
 * crossing point of a line with its plane. CalculateNormal does the geometric work: it picks two
 * edge vectors from the first corner, and both Normal and the IntersectPoint pair build on it.
 * Centre and normal are computed afresh on each call, while the returned objects stay owned by the
 * polygon.
 */
#include "core/Poly.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/Math3D.h"

namespace qvx {

TPoly::TPoly(const TPoly* APoly) {
  if (APoly) Assign(*APoly);
}

TQvxPoint* TPoly::GetItems(int Index) {
  // Reading can grow the polygon: with 2 corners, index 5 appends 4 more. A loop that must not
  // change it has to stop at Count.
  if (Index < 0) return nullptr;
  while (Index >= Count()) FPointList.Add(std::make_unique<TQvxPoint>());
  return FPointList.Items(Index);
}

void TPoly::Add(const TQvxPointRec& APoint) { Add(std::make_unique<TQvxPoint>(APoint)); }

void TPoly::Add(TQvxPoint* APoint) { Add(std::unique_ptr<TQvxPoint>(APoint)); }

void TPoly::Add(std::unique_ptr<TQvxPoint> APoint) { FPointList.Add(std::move(APoint)); }

void TPoly::Assign(const TPoly& APoly) {
  // Without this test, Clear would empty the source before it is copied.
  if (&APoly == this) return;
  Clear();
  for (const TQvxPoint* p : APoly.FPointList) Add(p->AsQvxPointRec());
}

void TPoly::AssignWithoutDuplicates(const TPoly& APoly) {
  if (&APoly == this) return;
  Clear();
  const auto& src = APoly.FPointList;
  const int n = src.Count();
  for (int i = 0; i < n; ++i) {
    const TQvxPoint* p = src.Items(i);
    if (i > 0 && p->IsIdenticalTo(*src.Items(i - 1))) continue;
    if (i == n - 1 && i > 0 && p->IsIdenticalTo(*src.Items(0))) continue;
    Add(p->AsQvxPointRec());
  }
}

void TPoly::Clear() { FPointList.Clear(); }

// Destroys the objects handed out by GetMidPoint and Normal, so pointers obtained from them end
// with a call to RemoveDuplicates or RemoveLast.
void TPoly::FreeCaches() {
  FMidPoint.reset();
  FNormal.reset();
}

void TPoly::RemoveDuplicates() {
  for (int i = Count() - 1; i >= 0; --i) {
    if (i >= Count()) continue;
    const int predecessor = i > 0 ? i - 1 : Count() - 1;
    if (FPointList.Items(i)->IsIdenticalTo(*FPointList.Items(predecessor))) FPointList.Delete(i);
  }
  FreeCaches();
}

void TPoly::RemoveLast() {
  if (Count() > 0) FPointList.Delete(Count() - 1);
  FreeCaches();
}

void TPoly::Reverse() { FPointList.Reverse(); }

TQvxPoint* TPoly::GetMidPoint() {
  // One object is reused, so a later call overwrites the point an earlier call returned.
  if (!FMidPoint) FMidPoint = std::make_unique<TQvxPoint>();
  else FMidPoint->SetPoint(0.0, 0.0, 0.0);
  for (const TQvxPoint* p : FPointList) FMidPoint->Add(*p);
  if (Count() > 0) FMidPoint->SetPoint(FMidPoint->X() / Count(), FMidPoint->Y() / Count(), FMidPoint->Z() / Count());
  return FMidPoint.get();
}

void TPoly::CalculateNormal(std::unique_ptr<TQvxPoint>& V0, std::unique_ptr<TQvxPoint>& V1,
                            std::unique_ptr<TQvxPoint>& Normal) const {
  V0.reset();
  V1.reset();
  Normal.reset();
  const int n = Count();
  if (n == 0) return;
  // Beyond six corners the odd ones are mid-side points of quadratic outlines.
  const int step = n > 6 ? 2 : 1;
  const TQvxPointRec p0 = FPointList.Items(0)->AsQvxPointRec();
  int i = step;
  for (; i < n; i += step) {
    const TQvxPointRec d = FPointList.Items(i)->AsQvxPointRec() - p0;
    if (d.Length() >= 1e-10) {
      V0 = std::make_unique<TQvxPoint>(d);
      break;
    }
  }
  if (!V0) return;
  for (int j = i + step; j < n; j += step) {
    const TQvxPointRec d = FPointList.Items(j)->AsQvxPointRec() - p0;
    if (d.Length() < 1e-10) continue;
    auto candidate = std::make_unique<TQvxPoint>(d);
    // The angle to the line of V0: a candidate along V0, in either direction, spans no plane.
    const double angle = TMath3D::VectorAngle(*candidate, *V0);
    // VectorAngle near 0 or near pi means the candidate lies along V0. For the square (0,0,0),
    // (1,0,0), (1,1,0), (0,1,0), V0 is (1,0,0), V1 is (1,1,0) and the normal (0,0,-1).
    if (std::min(angle, std::numbers::pi - angle) >= 1e-10) {
      V1 = std::move(candidate);
      break;
    }
  }
  if (!V1) {
    // The three results are set together or are all null, so callers need to test only the normal.
    V0.reset();
    return;
  }
  Normal = TMath3D::UitProd(*V1, *V0);
  Normal->Normalize();
}

TQvxPoint* TPoly::Normal() {
  FNormal.reset();
  std::unique_ptr<TQvxPoint> v0, v1;
  CalculateNormal(v0, v1, FNormal);
  return FNormal.get();
}

TQvxPointRec TPoly::IntersectPoint(const TQvxPointRec& StartPoint, const TQvxPointRec& DirectionalVector) const {
  std::unique_ptr<TQvxPoint> v0, v1, normal;
  CalculateNormal(v0, v1, normal);
  if (!normal) return {0, 0, 0};
  const TQvxPointRec N = normal->AsQvxPointRec();
  const double d = TQvxPointRec::Dot(DirectionalVector, N);
  if (std::fabs(d) < 1e-10) return {0, 0, 0};
  const TQvxPointRec p0 = FPointList.Items(0)->AsQvxPointRec();
  // The factor may be negative, so a plane behind the start point is met too. With that square,
  // start (0.5,0.5,2) and direction (0,0,-1), d is 1, the factor 2 and the result (0.5,0.5,0).
  return StartPoint + (TQvxPointRec::Dot(p0 - StartPoint, N) / d) * DirectionalVector;
}

std::unique_ptr<TQvxPoint> TPoly::IntersectPoint(const TQvxPoint& StartPoint,
                                                 const TQvxPoint& DirectionalVector) const {
  std::unique_ptr<TQvxPoint> v0, v1, normal;
  CalculateNormal(v0, v1, normal);
  // Tested here because the record form answers (0, 0, 0) both without a normal and for a parallel
  // line.
  if (!normal) return nullptr;
  return std::make_unique<TQvxPoint>(IntersectPoint(StartPoint.AsQvxPointRec(), DirectionalVector.AsQvxPointRec()));
}

}  // namespace qvx
