/*
 * Grows an axis-aligned box point by point and answers containment and size from its two corners.
 * The polygon, list and pointer overloads all end in the record overload, which does the growing.
 * The centre is worked out on request, not kept in step with the corners.
 */
#include "core/Box.h"

#include <cmath>

#include "core/Math3D.h"

namespace qvx {

TBox::TBox(const TBox* ABox) {
  if (ABox) Assign(*ABox);
}

void TBox::Assign(const TBox& Source) {
  if (&Source == this) return;
  FMin.SetPoint(Source.FMin);
  FMax.SetPoint(Source.FMax);
  FCenterPoint.SetPoint(Source.CenterPoint());
}

void TBox::Clear() {
  // Inverted corners let the first point set both bounds: with X = 5, fmin(1e10, 5) and
  // fmax(-1e10, 5) both give 5. FCenterPoint keeps its old value.
  FMin.SetPoint(1e10, 1e10, 1e10);
  FMax.SetPoint(-1e10, -1e10, -1e10);
}

void TBox::ExpandToContain(const TQvxPointRec& APoint) {
  if (!std::isfinite(APoint.SqrLength())) return;
  FMin.SetPoint(std::fmin(FMin.X(), APoint.X), std::fmin(FMin.Y(), APoint.Y), std::fmin(FMin.Z(), APoint.Z));
  FMax.SetPoint(std::fmax(FMax.X(), APoint.X), std::fmax(FMax.Y(), APoint.Y), std::fmax(FMax.Z(), APoint.Z));
}

void TBox::ExpandToContain(const TQvxPoint* APoint) {
  if (APoint) ExpandToContain(APoint->AsQvxPointRec());
}

void TBox::ExpandToContain(const TPoly* APoly) {
  if (APoly) ExpandToContain(&APoly->PointList());
}

void TBox::ExpandToContain(const TQvxPointList* APointList) {
  if (!APointList) return;
  for (const TQvxPoint* p : *APointList)
    if (p) ExpandToContain(p->AsQvxPointRec());
}

bool TBox::Contains(const TQvxPointRec& Point) const {
  if (IsEmpty()) return false;
  return Point.X >= FMin.X() && Point.X <= FMax.X() && Point.Y >= FMin.Y() && Point.Y <= FMax.Y() &&
         Point.Z >= FMin.Z() && Point.Z <= FMax.Z();
}

double TBox::Diagonal() const { return TMath3D::Distance(FMin, FMax); }

double TBox::Volume() const { return (FMax.X() - FMin.X()) * (FMax.Y() - FMin.Y()) * (FMax.Z() - FMin.Z()); }

double TBox::Area() const { return (FMax.X() - FMin.X()) * (FMax.Y() - FMin.Y()); }

TQvxPoint& TBox::CenterPoint() const {
  // Even on a const box this writes the shared member, so a reference returned earlier shows the
  // new centre too.
  FCenterPoint.SetPoint((FMin.X() + FMax.X()) / 2, (FMin.Y() + FMax.Y()) / 2, (FMin.Z() + FMax.Z()) / 2);
  return FCenterPoint;
}

}  // namespace qvx
