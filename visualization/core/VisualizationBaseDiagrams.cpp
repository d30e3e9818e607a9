// The force-diagram segments of the scene builders' shared drawing: filled,
// banded, outlined and line diagrams between two stations of a line structure,
// split where the value changes sign, and envelope bands.
#include "visualization/core/VisualizationBase.h"

#include <algorithm>
#include <cmath>

#include "visualization/core/ColorManager.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/LegendData.h"
#include "visualization/core/PlotRecArrays.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/PlotRecTris.h"
#include "visualization/core/VisualizationProject.h"

namespace qvx {

namespace visualization_base_diagrams {

// Values of this magnitude or less count as zero for the sign of a segment.
constexpr double kZeroValue = 1e-15;

// A point a batch can hold (finite also in single precision).
bool IsFinite(const TQvxPointRec& P) { return plot_rec_arrays::IsStorablePoint(P); }

bool AllFinite(std::initializer_list<double> AValues) {
  return std::all_of(AValues.begin(), AValues.end(), [](double AValue) { return std::isfinite(AValue); });
}

bool AllFinite(std::initializer_list<TQvxPointRec> APoints) {
  return std::all_of(APoints.begin(), APoints.end(), [](const TQvxPointRec& P) { return IsFinite(P); });
}

enum class TDiagramPart : std::uint8_t { Filled, Banded, Line, Outlined };

}  // namespace visualization_base_diagrams

namespace vbd = visualization_base_diagrams;

bool TVisualizationBase::HasSignChange(double VA, double VB) {
  return std::fabs(VA) > vbd::kZeroValue && std::fabs(VB) > vbd::kZeroValue && VA * VB < 0;
}

TQvxPointRec TVisualizationBase::ZeroCrossing(const TQvxPointRec& A, const TQvxPointRec& B, double VA, double VB) {
  const double f = std::fabs(VA) / (std::fabs(VA) + std::fabs(VB));
  return A + f * (B - A);
}

TColor TVisualizationBase::SignColor(double VA, double VB) const {
  const bool positive = VA >= -vbd::kZeroValue && VB >= -vbd::kZeroValue;
  return FProject->GetColorManager().GetColor(positive ? clPositive : clNegative);
}

void TVisualizationBase::InterpolateAtValue(const TQvxPointRec& A, const TQvxPointRec& B, const TQvxPointRec& NA,
                                            const TQvxPointRec& NB, double VA, double VB, double V,
                                            TQvxPointRec& APoint, TQvxPointRec& ADirection) {
  const double tolerance = std::max(vbd::kZeroValue, vbd::kZeroValue * std::min(std::fabs(VA), std::fabs(VB)));
  if (std::fabs(VA - VB) <= tolerance) {
    APoint = A;
    ADirection = NA;
    return;
  }
  const double d = std::fabs(VB - VA);
  const double toB = std::fabs(V - VA) / d;
  const double toA = std::fabs(VB - V) / d;
  APoint = toB * B + toA * A;
  ADirection = toB * NB + toA * NA;
}

namespace visualization_base_diagrams {

// One part of a segment (no sign change inside): its base points, directions,
// values and tips, and where its records go.
struct TDiagramPartDrawer {
  TVisualizationBase& Base;
  TPlotRecTris* Tris;
  TPlotRecLinePieces* Lines;
  TQvxPointRec A, B, NA, NB;
  double VA, VB;
  T3DElemSide* Side;
  // The outline's lines across the diagram at A and at B.
  bool ClosesAtA = true, ClosesAtB = true;

  TQvxPointRec Tip(const TQvxPointRec& P, const TQvxPointRec& N, double V) const {
    return P + Base.DisplayManager()->ScaleUsingStorageMeshDistance(V * N);
  }
  TColor Color(int AEntry) const { return Base.Project()->GetColorManager().GetColor(AEntry); }

  // The outline of the filled diagram in AColor (only the base line for two zeros).
  void Outline(const TQvxPointRec& TA, const TQvxPointRec& TB, TColor AColor) const {
    if (VA == 0 && VB == 0) {
      Lines->AddLine(B, A, AColor, nullptr);
    } else if (VA == 0) {
      Lines->AddLine(A, TB, AColor, nullptr);
      if (ClosesAtB) Lines->AddLine(TB, B, AColor, nullptr);
      Lines->AddLine(B, A, AColor, nullptr);
    } else if (VB == 0) {
      if (ClosesAtA) Lines->AddLine(A, TA, AColor, nullptr);
      Lines->AddLine(TA, B, AColor, nullptr);
      Lines->AddLine(B, A, AColor, nullptr);
    } else {
      if (ClosesAtA) Lines->AddLine(A, TA, AColor, nullptr);
      Lines->AddLine(TA, TB, AColor, nullptr);
      if (ClosesAtB) Lines->AddLine(TB, B, AColor, nullptr);
      Lines->AddLine(B, A, AColor, nullptr);
    }
  }

  void Fill(const TQvxPointRec& TA, const TQvxPointRec& TB, TColor AColor) const {
    if (VA == 0 && VB == 0) return;
    if (VA == 0) Tris->AddTri(A, TB, B, AColor, Side);
    else if (VB == 0) Tris->AddTri(A, TA, B, AColor, Side);
    else Tris->AddQuad(A, TA, TB, B, AColor, Side);
  }

  // Each legend interval the values reach fills its part of the segment: the
  // quadrilateral between the structure and the diagram line from where the
  // value enters the interval to where it leaves it. Neighbouring bands share
  // their boundary station, so bands never overlap.
  void Bands(const TQvxPointRec& TA, const TQvxPointRec& TB) const {
    const TLegendData& legend = Base.DisplayManager()->LegendData();
    const TContourIntervalArray& intervals = legend.ContourIntervalArray();
    const auto n =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(legend.NumberIntervals(), 0)), intervals.size());
    const double lo = std::min(VA, VB), hi = std::max(VA, VB);
    for (std::size_t i = 0; i < n; ++i) {
      const TContourInterval& interval = intervals[i];
      if (!(lo < interval.High && hi >= interval.Low)) continue;
      if (VA == VB) {
        Tris->AddQuad(A, TA, TB, B, interval.Color, Side);
        continue;
      }
      // The values where the band starts and ends, in the direction A to B.
      const double from = VA < VB ? std::max(VA, interval.Low) : std::min(VA, interval.High);
      const double to = VA < VB ? std::min(VB, interval.High) : std::max(VB, interval.Low);
      if (from == to) continue;
      TQvxPointRec P0 = A, N0 = NA, P1 = B, N1 = NB;
      if (from != VA) TVisualizationBase::InterpolateAtValue(A, B, NA, NB, VA, VB, from, P0, N0);
      if (to != VB) TVisualizationBase::InterpolateAtValue(A, B, NA, NB, VA, VB, to, P1, N1);
      const TQvxPointRec T0 = from == VA ? TA : Tip(P0, N0, from);
      const TQvxPointRec T1 = to == VB ? TB : Tip(P1, N1, to);
      if (!AllFinite({P0, P1, T0, T1})) continue;
      Tris->AddQuad(P0, T0, T1, P1, interval.Color, Side);
    }
  }

  void Draw(TDiagramPart APart) const {
    const TQvxPointRec TA = Tip(A, NA, VA), TB = Tip(B, NB, VB);
    if (!AllFinite({TA, TB})) return;
    switch (APart) {
      case TDiagramPart::Filled:
        Fill(TA, TB, Base.SignColor(VA, VB));
        Outline(TA, TB, Color(clForcesContour));
        break;
      case TDiagramPart::Banded:
        Bands(TA, TB);
        Outline(TA, TB, Color(clForcesContour));
        break;
      case TDiagramPart::Line: Lines->AddLine(TA, TB, Base.SignColor(VA, VB), nullptr); break;
      case TDiagramPart::Outlined: Outline(TA, TB, Base.SignColor(VA, VB)); break;
    }
  }
};

}  // namespace visualization_base_diagrams

namespace visualization_base_diagrams {

// The common steps of the single diagrams: nothing for values or points that
// are not finite (or before the records exist); split at a sign change.
void DrawDiagramSegment(TVisualizationBase& ABase, TPlotRecTris* ATris, TPlotRecLinePieces* ALines,
                        vbd::TDiagramPart APart, const TQvxPointRec& A, const TQvxPointRec& B, const TQvxPointRec& NA,
                        const TQvxPointRec& NB, double VA, double VB, T3DElemSide* AElemSide, bool AClosesAtA = true,
                        bool AClosesAtB = true) {
  if (!ABase.Project() || !ABase.DisplayManager()) return;
  if (!ATris || !ALines || !vbd::AllFinite({VA, VB}) || !vbd::AllFinite({A, B, NA, NB})) return;
  if (TVisualizationBase::HasSignChange(VA, VB)) {
    const TQvxPointRec Z = TVisualizationBase::ZeroCrossing(A, B, VA, VB);
    vbd::TDiagramPartDrawer{ABase, ATris, ALines, A, Z, NA, NA, VA, 0, AElemSide, AClosesAtA, true}.Draw(APart);
    vbd::TDiagramPartDrawer{ABase, ATris, ALines, Z, B, NB, NB, 0, VB, AElemSide, true, AClosesAtB}.Draw(APart);
  } else {
    vbd::TDiagramPartDrawer{ABase, ATris, ALines, A, B, NA, NB, VA, VB, AElemSide, AClosesAtA, AClosesAtB}.Draw(APart);
  }
}

}  // namespace visualization_base_diagrams

void TVisualizationBase::DrawFilledDiagramSegment(const TQvxPointRec& A, const TQvxPointRec& B, const TQvxPointRec& NA,
                                                  const TQvxPointRec& NB, double VA, double VB, T3DElemSide* AElemSide,
                                                  bool AClosesAtA, bool AClosesAtB) {
  vbd::DrawDiagramSegment(*this, FDeformationResultTris, FDeformationResultLines, vbd::TDiagramPart::Filled, A, B, NA,
                          NB, VA, VB, AElemSide, AClosesAtA, AClosesAtB);
}

void TVisualizationBase::DrawBandedDiagramSegment(const TQvxPointRec& A, const TQvxPointRec& B, const TQvxPointRec& NA,
                                                  const TQvxPointRec& NB, double VA, double VB, T3DElemSide* AElemSide,
                                                  bool AClosesAtA, bool AClosesAtB) {
  vbd::DrawDiagramSegment(*this, FDeformationResultTris, FDeformationResultLines, vbd::TDiagramPart::Banded, A, B, NA,
                          NB, VA, VB, AElemSide, AClosesAtA, AClosesAtB);
}

void TVisualizationBase::DrawDiagramLineSegment(const TQvxPointRec& A, const TQvxPointRec& B, const TQvxPointRec& NA,
                                                const TQvxPointRec& NB, double VA, double VB) {
  vbd::DrawDiagramSegment(*this, FDeformationResultTris, FDeformationResultLines, vbd::TDiagramPart::Line, A, B, NA, NB,
                          VA, VB, nullptr);
}

void TVisualizationBase::DrawOutlinedDiagramSegment(const TQvxPointRec& A, const TQvxPointRec& B,
                                                    const TQvxPointRec& NA, const TQvxPointRec& NB, double VA,
                                                    double VB) {
  vbd::DrawDiagramSegment(*this, FDeformationResultTris, FDeformationResultLines, vbd::TDiagramPart::Outlined, A, B, NA,
                          NB, VA, VB, nullptr);
}

namespace visualization_base_diagrams {

void DrawEnvelope(TVisualizationBase& ABase, TPlotRecTris* ATris, TPlotRecLinePieces* ALines, bool AFill,
                  const TQvxPointRec& A, const TQvxPointRec& B, const TQvxPointRec& NA, const TQvxPointRec& NB,
                  double VA1, double VA2, double VB1, double VB2, T3DElemSide* AElemSide) {
  if (!ABase.Project() || !ABase.DisplayManager()) return;
  if (!ATris || !ALines || !vbd::AllFinite({VA1, VA2, VB1, VB2}) || !vbd::AllFinite({A, B, NA, NB})) return;
  const TDisplayManager& display = *ABase.DisplayManager();
  const TQvxPointRec E1A = A + display.ScaleUsingStorageMeshDistance(VA1 * NA);
  const TQvxPointRec E2A = A + display.ScaleUsingStorageMeshDistance(VA2 * NA);
  const TQvxPointRec E1B = B + display.ScaleUsingStorageMeshDistance(VB1 * NB);
  const TQvxPointRec E2B = B + display.ScaleUsingStorageMeshDistance(VB2 * NB);
  if (!vbd::AllFinite({E1A, E2A, E1B, E2B})) return;
  const TColorManager& colors = ABase.Project()->GetColorManager();
  if (AFill) ATris->AddQuad(E2A, E1A, E1B, E2B, colors.GetColor(clEnvelope), AElemSide);
  const TColor line = colors.GetColor(clEnvelopeLine);
  ALines->AddLine(E2A, E1A, line, nullptr);
  ALines->AddLine(E2A, E2B, line, nullptr);
  ALines->AddLine(E2B, E1B, line, nullptr);
  ALines->AddLine(E1A, E1B, line, nullptr);
}

}  // namespace visualization_base_diagrams

void TVisualizationBase::DrawFilledEnvelopeSegment(const TQvxPointRec& A, const TQvxPointRec& B, const TQvxPointRec& NA,
                                                   const TQvxPointRec& NB, double VA1, double VA2, double VB1,
                                                   double VB2, T3DElemSide* AElemSide) {
  vbd::DrawEnvelope(*this, FDeformationResultTris, FDeformationResultLines, true, A, B, NA, NB, VA1, VA2, VB1, VB2,
                    AElemSide);
}

void TVisualizationBase::DrawEnvelopeSegmentLines(const TQvxPointRec& A, const TQvxPointRec& B, const TQvxPointRec& NA,
                                                  const TQvxPointRec& NB, double VA1, double VA2, double VB1,
                                                  double VB2) {
  vbd::DrawEnvelope(*this, FDeformationResultTris, FDeformationResultLines, false, A, B, NA, NB, VA1, VA2, VB1, VB2,
                    nullptr);
}

}  // namespace qvx
