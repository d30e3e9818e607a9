/*
 * Draws values along a centre line as a diagram standing out from it. The generator emits the
 * points of each cut element as one run, and the base item returns them as neighbouring pairs. A
 * pair that changes sign is split at zero, so each part drawn has a single sign and one fill
 * colour. The two plot records must exist before the first pair arrives.
 */
#include "features/forces/VisualizationItemCenterLineForces.h"

#include <cmath>

#include "features/forces/StructuralForcesCenterLine.h"
#include "features/sections/MeshCrossSection.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/PlotRecTris.h"

namespace qvx {

void TVisualizationItemCenterLineForces::TSamplesGeneratorCenterLine::GenerateSamples(TSamplesList& ASamples) {
  if (!FCenterLine->IsCalculated()) return;
  for (const std::unique_ptr<TStructuralForcesSegment>& segment : FCenterLine->Segments()) {
    T1DSample sample;
    sample.Source = segment.get();
    // One normal serves the whole segment, so its diagram stands out in a single direction.
    sample.Normal = segment->GetVisualizationNormal(segment->SampleEvaluator().ContourType());
    for (const TCrossSectionSoilElem* element : segment->CrossSection()->CrossSectionSoilElemList()) {
      for (int i = 0; i < element->NrPoints(); ++i) {
        const TCrossSectionSoilElemPoint* point = element->GetPoint(i);
        sample.Coord = point->Coord();
        sample.Value = point->X();
        ASamples.AddSample(sample);
      }
      // Without the break, the last point of one element would be joined to the first point of the
      // next.
      ASamples.AddDiscontinuity();
    }
  }
}

TVisualizationItemCenterLineForces::TVisualizationItemCenterLineForces(
    TDisplayManager* ADisplayManager, TColorManager* AColorManager,
    std::unique_ptr<TSamplesGenerator> ASamplesGenerator)
    : TVisualizationItem1DEntity(ADisplayManager, AColorManager, std::move(ASamplesGenerator)) {}

std::unique_ptr<TVisualizationItemCenterLineForces> TVisualizationItemCenterLineForces::CreateFor(
    TDisplayManager* ADisplayManager, TColorManager* AColorManager, TStructuralForcesCenterLine* ACenterLine) {
  return std::make_unique<TVisualizationItemCenterLineForces>(
      ADisplayManager, AColorManager, std::make_unique<TSamplesGeneratorCenterLine>(ACenterLine));
}

void TVisualizationItemCenterLineForces::CreatePlotRecs() {
  auto tris = std::make_unique<TPlotRecTris>(false, true, false);
  auto lines = std::make_unique<TPlotRecLinePieces>();
  // The raw pointers are taken before ownership moves to the record list. They are replaced at
  // each build and are valid only while the list keeps the records.
  FTris = tris.get();
  FLinePieces = lines.get();
  PlotRecList().Add(std::move(tris));
  PlotRecList().Add(std::move(lines));
}

void TVisualizationItemCenterLineForces::AddSamplePair(const T1DSample& A, const T1DSample& B) {
  if (!std::isfinite(A.Value) || !std::isfinite(B.Value)) return;
  if (std::fabs(A.Value) > kZeroValue && std::fabs(B.Value) > kZeroValue && A.Value * B.Value < 0) {
    T1DSample zero = A;
    // Linear interpolation by size: A = 3 and B = -1 give t = 3 / 4, so the crossing lies three
    // quarters of the way to B. The parts drawn are then 3 to 0 and 0 to -1.
    const double t = std::fabs(A.Value) / (std::fabs(A.Value) + std::fabs(B.Value));
    zero.Coord = A.Coord + t * (B.Coord - A.Coord);
    zero.Value = 0;
    drawPart(A, zero);
    drawPart(zero, B);
  } else {
    drawPart(A, B);
  }
}

void TVisualizationItemCenterLineForces::drawPart(const T1DSample& P, const T1DSample& Q) {
  TColorManager& colors = *ColorManager();
  // The tolerance lets an end that counts as zero go with a positive partner; a part with a
  // clearly negative end takes the negative colour.
  const TColor fill = colors.GetColor(P.Value >= -kZeroValue && Q.Value >= -kZeroValue ? clPositive : clNegative);
  const TColor outline = colors.GetColor(clForcesContour);
  const TDisplayManager& manager = *DisplayManager();
  const TQvxPointRec p = P.Coord;
  const TQvxPointRec q = Q.Coord;
  const TQvxPointRec pd = p + manager.ScaleUsingStorageMeshDistance(P.Value * P.Normal);
  const TQvxPointRec qd = q + manager.ScaleUsingStorageMeshDistance(Q.Value * Q.Normal);
  const bool filled = manager.PlotType() == TPlotType::ptDistribution;
  // Both ends come from the same segment, since runs never cross elements, so the source of P
  // serves for the whole part.
  T3DElemSide* side = filled ? GetElementSide(P.Source) : nullptr;
  const bool pZero = std::fabs(P.Value) <= kZeroValue;
  const bool qZero = std::fabs(Q.Value) <= kZeroValue;
  // Two non-zero ends give a four-sided area, cut into two triangles along the diagonal from p to
  // qd. With one end at zero a single triangle remains, and with both at zero only the base line
  // is drawn. The outline does not depend on the plot type.
  if (!pZero && !qZero) {
    if (filled) {
      FTris->AddTri(p, pd, qd, fill, side);
      FTris->AddTri(qd, q, p, fill, side);
    }
    FLinePieces->AddLine(p, pd, outline, nullptr);
    FLinePieces->AddLine(pd, qd, outline, nullptr);
    FLinePieces->AddLine(qd, q, outline, nullptr);
    FLinePieces->AddLine(q, p, outline, nullptr);
  } else if (!pZero) {
    if (filled) FTris->AddTri(p, pd, q, fill, side);
    FLinePieces->AddLine(p, pd, outline, nullptr);
    FLinePieces->AddLine(pd, q, outline, nullptr);
    FLinePieces->AddLine(q, p, outline, nullptr);
  } else if (!qZero) {
    if (filled) FTris->AddTri(p, qd, q, fill, side);
    FLinePieces->AddLine(p, qd, outline, nullptr);
    FLinePieces->AddLine(qd, q, outline, nullptr);
    FLinePieces->AddLine(q, p, outline, nullptr);
  } else {
    FLinePieces->AddLine(q, p, outline, nullptr);
  }
}

}  // namespace qvx
