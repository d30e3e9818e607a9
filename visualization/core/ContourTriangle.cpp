#include "visualization/core/ContourTriangle.h"

#include <algorithm>
#include <cmath>

#include "project/GlobalDataModelDefinitions.h"
#include "runtime/CheckedMath.h"
#include "runtime/Exceptions.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/FlagManager.h"
#include "visualization/core/LegendData.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRecArrays.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/PlotRecTris.h"
#include "visualization/core/ReportInformation.h"

namespace qvx {

namespace contour_triangle {

// The geometry flag captioned "Materials": the soil around the contours is drawn.
constexpr int kMaterialsFlag = geometry_flags::kMaterials;

// A point a batch can hold (finite also in single precision).
bool IsFinite(const TQvxPointRec& P) { return plot_rec_arrays::IsStorablePoint(P); }

// The point of the edge P–Q where the value s is reached (P itself on a flat edge).
inline TQvxPointRec Interpolate(const TQvxPointRec& P, double vP, const TQvxPointRec& Q, double vQ, double s) {
  if (vP == vQ) return P;
  const double f = (s - vP) / (vQ - vP);
  const double g = 1.0 - f;
  return {P.X * g + Q.X * f, P.Y * g + Q.Y * f, P.Z * g + Q.Z * f};
}

// Twice the area of the triangle, squared (cheaper than the area itself).
inline double DoubleAreaSquared(const TQvxPointRec& P1, const TQvxPointRec& P2, const TQvxPointRec& P3) {
  const double ax = P2.X - P1.X, ay = P2.Y - P1.Y, az = P2.Z - P1.Z;
  const double bx = P3.X - P1.X, by = P3.Y - P1.Y, bz = P3.Z - P1.Z;
  const double cx = ay * bz - az * by, cy = az * bx - ax * bz, cz = ax * by - ay * bx;
  return cx * cx + cy * cy + cz * cz;
}

// A equals B within a relative tolerance of the smaller magnitude (an absolute one when that is 0).
bool EqualOnBound(double A, double B) {
  double tolerance = std::min(std::fabs(A), std::fabs(B)) * TContourTriangle::kFlatRelativeTolerance;
  if (tolerance == 0) tolerance = TContourTriangle::kFlatAbsoluteTolerance;
  return std::fabs(A - B) <= tolerance;
}

}  // namespace contour_triangle

TContourTriangle::TContourTriangle(TDisplayManager* ADisplayManager, TColorManager* AColorManager)
    : FDisplayManager(ADisplayManager), FColorManager(AColorManager) {}

TContourTriangle::~TContourTriangle() = default;

TDataPoint& TContourTriangle::DataPoint(std::int32_t AIndex) {
  CheckIndex(AIndex, FDataPoint.size());
  return FDataPoint[static_cast<std::size_t>(AIndex)];
}

const TContourInterval* TContourTriangle::Intervals(std::int32_t& ACount) const {
  const TLegendData& legend = FDisplayManager->LegendData();
  ACount = legend.NumberIntervals();
  const TContourIntervalArray& intervals = legend.ContourIntervalArray();
  // Every interval the legend counts must be there, and at least one.
  if (ACount < 1 || static_cast<std::size_t>(ACount) > intervals.size()) RaiseRangeError();
  return intervals.data();
}

// --- preparation -----------------------------------------------------------------------------

void TContourTriangle::Sort() {
  const double u0 = FDataPoint[0].Value(), u1 = FDataPoint[1].Value(), u2 = FDataPoint[2].Value();
  FValid = std::isfinite(u0) && std::isfinite(u1) && std::isfinite(u2);
  if (!FValid) {
    FLow = 0, FMid = 1, FHigh = 2;
    FFlipped = false;
  } else {
    if (u0 <= u1 && u0 <= u2) FLow = 0;
    else if (u1 < u2) FLow = 1;
    else FLow = 2;
    // The two others by value, the lower index first when they are equal.
    const std::int32_t a = FLow == 0 ? 1 : 0;
    const std::int32_t b = FLow == 2 ? 1 : 2;
    if (FDataPoint[static_cast<std::size_t>(b)].Value() < FDataPoint[static_cast<std::size_t>(a)].Value()) {
      FMid = b, FHigh = a;
    } else {
      FMid = a, FHigh = b;
    }
    // Odd permutations of (0, 1, 2): (0, 2, 1), (1, 0, 2), (2, 1, 0).
    FFlipped = (FLow == 0 && FMid == 2) || (FLow == 1 && FMid == 0) || (FLow == 2 && FMid == 1);
  }
  if (FInvertNormal) FFlipped = !FFlipped;
}

void TContourTriangle::Snap(const TContourInterval* AIntervals, std::int32_t ACount) {
  const TLegendData& legend = FDisplayManager->LegendData();
  const double t = (legend.GetMaxValue() - legend.GetMinValue()) / ACount * kSnapTolerance;
  if (!(t > 0)) return;
  const TContourInterval* end = AIntervals + ACount;
  for (TDataPoint& corner : FDataPoint) {
    // Each corner in turn against the lower bounds in ascending order; bounds at
    // or below value - t never take it, so the walk starts at the first above.
    double value = corner.Value();
    const TContourInterval* i = std::partition_point(
        AIntervals, end, [&](const TContourInterval& AInterval) { return AInterval.Low <= value - t; });
    for (; i != end && i->Low < value + t; ++i)
      if (std::fabs(value - i->Low) < t) value = i->Low;
    if (std::fabs(value - AIntervals[ACount - 1].High) < t) value = AIntervals[ACount - 1].High;
    if (value != corner.Value()) corner.SetValue(value);
  }
}

bool TContourTriangle::Prepare(T3DElemSide* AElementSide, TPlotData* APlotData) {
  FPlotData = APlotData;
  FElementSide = AElementSide;
  Sort();
  for (const TDataPoint& corner : FDataPoint)
    if (!contour_triangle::IsFinite(corner.Position())) return false;
  // The filed pieces face as the corners 0, 1, 2 (against them with InvertNormal).
  const TQvxPointRec normal =
      TQvxPointRec::TriNormal(FDataPoint[0].Position(), FDataPoint[1].Position(), FDataPoint[2].Position());
  FFaceNormal = FInvertNormal ? TQvxPointRec{-normal.X, -normal.Y, -normal.Z} : normal;
  if (FValid) {
    std::int32_t count = 0;
    const TContourInterval* intervals = Intervals(count);
    Snap(intervals, count);
  }
  return true;
}

TContourTriangle::TSorted TContourTriangle::Sorted() const {
  const TDataPoint& L = FDataPoint[static_cast<std::size_t>(FLow)];
  const TDataPoint& M = FDataPoint[static_cast<std::size_t>(FMid)];
  const TDataPoint& H = FDataPoint[static_cast<std::size_t>(FHigh)];
  return {L.Position(), M.Position(), H.Position(), L.Value(), M.Value(), H.Value()};
}

// --- filing ----------------------------------------------------------------------------------

void TContourTriangle::FileTriangle(const TQvxPointRec& P1, const TQvxPointRec& P2, const TQvxPointRec& P3,
                                    TColor AColor) {
  // Every piece lies in the triangle's plane and faces its way: the batch gets
  // the triangle's normal (what AddTri would compute, without its rounding on
  // slivers), with the corners stored reversed as AddTri stores them.
  if (FPlotRecTris)
    FPlotRecTris->AddNormaledTri(P3, P2, P1, FFaceNormal, FFaceNormal, FFaceNormal, AColor, FElementSide);
  else if (FPlotData) FPlotData->AddTriangle(P1, P2, P3, AColor, FLayer, FElementSide, FTransparent, FDoubleSided);
}

void TContourTriangle::FileWhole(const TQvxPointRec& P1, const TQvxPointRec& P2, const TQvxPointRec& P3,
                                 TColor AColor) {
  if (FFlipped) FileTriangle(P3, P2, P1, AColor);
  else FileTriangle(P1, P2, P3, AColor);
}

void TContourTriangle::FileBandTriangle(const TQvxPointRec& P1, const TQvxPointRec& P2, const TQvxPointRec& P3,
                                        TColor AColor, TBandFiller AFiller) {
  if (AFiller == TBandFiller::Bulk) {
    // Area below 1e-10, compared as (2 area)² below (2e-10)².
    constexpr double limit = 4 * kMinimumBandArea * kMinimumBandArea;
    if (contour_triangle::DoubleAreaSquared(P1, P2, P3) < limit) return;
  }
  FileWhole(P1, P2, P3, AColor);
}

void TContourTriangle::FillBand(const TSorted& S, double A, double B, TColor AColor, TBandFiller AFiller,
                                bool ALowerOutside) {
  const double l = S.l, m = S.m, h = S.h;
  if (AFiller == TBandFiller::Bulk) {
    if (l > B || A > h) return;
  } else {
    if (B < l || (B == l && ALowerOutside) || A >= h) return;
  }
  const auto LMa = [&] { return contour_triangle::Interpolate(S.L, l, S.M, m, A); };
  const auto LMb = [&] { return contour_triangle::Interpolate(S.L, l, S.M, m, B); };
  const auto LHa = [&] { return contour_triangle::Interpolate(S.L, l, S.H, h, A); };
  const auto LHb = [&] { return contour_triangle::Interpolate(S.L, l, S.H, h, B); };
  const auto MHa = [&] { return contour_triangle::Interpolate(S.M, m, S.H, h, A); };
  const auto MHb = [&] { return contour_triangle::Interpolate(S.M, m, S.H, h, B); };
  const auto file = [&](const TQvxPointRec& P1, const TQvxPointRec& P2, const TQvxPointRec& P3) {
    FileBandTriangle(P1, P2, P3, AColor, AFiller);
  };
  if (A <= l) {
    if (B >= h) {
      file(S.L, S.M, S.H);
    } else if (B > m) {
      const TQvxPointRec lhb = LHb();
      file(S.L, S.M, lhb);
      file(S.M, MHb(), lhb);
    } else {
      file(S.L, LMb(), LHb());
    }
  } else if (A <= m) {
    const TQvxPointRec lma = LMa(), lha = LHa();
    if (B >= h) {
      file(lma, S.M, lha);
      file(S.M, S.H, lha);
    } else if (B > m) {
      const TQvxPointRec lhb = LHb();
      file(lma, S.M, lha);
      file(S.M, lhb, lha);
      file(S.M, MHb(), lhb);
    } else {
      const TQvxPointRec lmb = LMb();
      file(lma, lmb, lha);
      file(lmb, LHb(), lha);
    }
  } else {
    const TQvxPointRec mha = MHa(), lha = LHa();
    if (B >= h) {
      file(mha, S.H, lha);
    } else {
      const TQvxPointRec lhb = LHb();
      file(mha, MHb(), lhb);
      file(mha, lhb, lha);
    }
  }
}

// --- generators ------------------------------------------------------------------------------

void TContourTriangle::GenerateContourFaces(T3DElemSide* AElementSide, TPlotData* APlotData, TColor AOutsideColour) {
  if (!Prepare(AElementSide, APlotData)) return;
  const bool outside = FShowSoil && FDisplayManager->FlagManager().IsGeometryFlagSet(contour_triangle::kMaterialsFlag);
  if (!FValid) {
    // No result here: the triangle is soil, drawn once in the outside colour when soil is drawn.
    if (outside)
      FileWhole(FDataPoint[0].Position(), FDataPoint[1].Position(), FDataPoint[2].Position(), AOutsideColour);
    return;
  }
  std::int32_t n = 0;
  const TContourInterval* intervals = Intervals(n);
  const TSorted S = Sorted();
  const TBandFiller filler = FPlotRecTris ? TBandFiller::Bulk : TBandFiller::General;
  // Only the intervals that reach into l..h can give a band: from the first whose
  // High is not below l, until the first whose Low lies above h.
  const TContourInterval* end = intervals + n;
  if (S.l == S.h) {
    // One value over the whole triangle: drawn once, in the band the legend
    // gives that value (the last interval that holds it, so that a shared
    // bound takes the upper band; the legend's ends within rounding), else in
    // the outside colour below or above the legend.
    const TContourInterval* band = nullptr;
    for (const TContourInterval* i = intervals; i != end; ++i)
      if (i->Low <= S.l && S.l <= i->High) band = i;
    if (!band && contour_triangle::EqualOnBound(S.l, intervals[0].Low)) band = intervals;
    if (!band && contour_triangle::EqualOnBound(S.l, intervals[n - 1].High)) band = end - 1;
    if (band) {
      FileBandTriangle(S.L, S.M, S.H, band->Color, filler);
    } else if (outside) {
      FillBand(S, -kOutsideBound, intervals[0].Low, AOutsideColour, TBandFiller::General, true);
      FillBand(S, intervals[n - 1].High, kOutsideBound, AOutsideColour, TBandFiller::General, false);
    }
    return;
  }
  const TContourInterval* first =
      std::partition_point(intervals, end, [&](const TContourInterval& AInterval) { return AInterval.High < S.l; });
  for (const TContourInterval* i = first; i != end && i->Low <= S.h; ++i)
    FillBand(S, i->Low, i->High, i->Color, filler, false);
  if (outside) {
    FillBand(S, -kOutsideBound, intervals[0].Low, AOutsideColour, TBandFiller::General, true);
    FillBand(S, intervals[n - 1].High, kOutsideBound, AOutsideColour, TBandFiller::General, false);
  }
}

void TContourTriangle::GenerateTextureContourFaces(T3DElemSide* AElementSide, TPlotData*) {
  auto* target = dynamic_cast<TPlotRecContourTris*>(FPlotRecTris);
  if (!target) throw EInvalidCast("Invalid class typecast");
  for (const TDataPoint& corner : FDataPoint)
    if (!contour_triangle::IsFinite(corner.Position()) || !std::isfinite(corner.Value())) return;
  const TLegendData& legend = FDisplayManager->LegendData();
  const double minimum = legend.GetMinValue();
  const double range = legend.GetMaxValue() - minimum;
  // A legend without a usable range puts every corner at its start.
  const auto texture = [&](const TDataPoint& P) {
    const double value = (P.Value() - minimum) / range;
    return std::isfinite(value) ? value : 0.0;
  };
  target->AddTri(FDataPoint[0].Position(), FDataPoint[1].Position(), FDataPoint[2].Position(), texture(FDataPoint[0]),
                 texture(FDataPoint[1]), texture(FDataPoint[2]), AElementSide);
}

bool TContourTriangle::Segment(const TSorted& S, double AValue, TQvxPointRec& A, TQvxPointRec& B) const {
  if (!(S.l <= AValue && AValue < S.h)) return false;
  A = contour_triangle::Interpolate(S.L, S.l, S.H, S.h, AValue);
  B = AValue < S.m ? contour_triangle::Interpolate(S.L, S.l, S.M, S.m, AValue)
                   : contour_triangle::Interpolate(S.M, S.m, S.H, S.h, AValue);
  return true;
}

void TContourTriangle::FileLine(const TQvxPointRec& A, const TQvxPointRec& B, TColor AColor) {
  if (FPlotRecLinePieces) FPlotRecLinePieces->AddLine(A, B, AColor, FElementSide);
  else if (FPlotData) FPlotData->AddLine(A, B, AColor, TPenStyle::psSolid, 0.0, FLayer, FElementSide);
}

TColor TContourTriangle::IsolineColor() const {
  const TContourType leading = FDisplayManager->DisplayType().GetLeadingContourType();
  if (leading == TContourType::ctTemperature) return FColorManager->GetColor(clContourIsolinesTemperatures);
  if (IsGroundwaterContourType(leading)) return FColorManager->GetColor(clContourIsolinesWater);
  return FColorManager->GetColor(clContourIsolines);
}

void TContourTriangle::ContourLines(T3DElemSide* AElementSide, TPlotData* APlotData, bool AIntervalColours,
                                    TColor AColor) {
  if (!Prepare(AElementSide, APlotData) || !FValid) return;
  std::int32_t n = 0;
  const TContourInterval* intervals = Intervals(n);
  const TSorted S = Sorted();
  // The upper bound of the last interval gets no line.
  for (std::int32_t i = 0; i < n; ++i) {
    TQvxPointRec a, b;
    if (!Segment(S, intervals[i].Low, a, b)) continue;
    FileLine(a, b, AIntervalColours ? intervals[i].Color : AColor);
    if (FOnCheckScanLine)
      FOnCheckScanLine(
          a, b, TQvxPointRec::TriNormal(FDataPoint[0].Position(), FDataPoint[1].Position(), FDataPoint[2].Position()),
          i);
  }
}

void TContourTriangle::GenerateContourLines(T3DElemSide* AElementSide, TPlotData* APlotData) {
  ContourLines(AElementSide, APlotData, false, IsolineColor());
}

void TContourTriangle::GenerateColorContourLines(T3DElemSide* AElementSide, TPlotData* APlotData) {
  ContourLines(AElementSide, APlotData, true, 0);
}

void TContourTriangle::GenerateIsoLine(T3DElemSide* AElementSide, TPlotData* APlotData) {
  if (!Prepare(AElementSide, APlotData) || !FValid) return;
  const TLegendData& legend = FDisplayManager->LegendData();
  TQvxPointRec a, b;
  if (Segment(Sorted(), legend.IsoValue(), a, b)) FileLine(a, b, legend.IsoColor());
}

}  // namespace qvx
