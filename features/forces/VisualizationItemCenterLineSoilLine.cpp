/*
 * Draws the centre line itself as pipes coloured by the soil material it passes through. The
 * generator walks the same cut elements as a diagram would, but fills in only position, colour and
 * source. Each pair of neighbouring points becomes one pipe with its own plot record.
 */
#include "features/forces/VisualizationItemCenterLineSoilLine.h"

#include "features/forces/StructuralForcesCenterLine.h"
#include "features/sections/MeshCrossSection.h"
#include "model/datamodel/SoilElements.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/FlagManager.h"
#include "visualization/core/PlotRecLines.h"

namespace qvx {

void TVisualizationItemCenterLineSoilLine::TSamplesGeneratorCenterLine::GenerateSamples(TSamplesList& ASamples) {
  if (!FCenterLine->IsCalculated()) return;
  for (const std::unique_ptr<TStructuralForcesSegment>& segment : FCenterLine->Segments()) {
    T1DSample sample;
    sample.Source = segment.get();
    for (const TCrossSectionSoilElem* element : segment->CrossSection()->CrossSectionSoilElemList()) {
      // A cut element without a soil element gets colour 0.
      sample.Color = element->SoilElem() ? static_cast<TColor>(element->SoilElem()->MatColor()) : 0;
      for (int i = 0; i < element->NrPoints(); ++i) {
        sample.Coord = element->GetPoint(i)->Coord();
        ASamples.AddSample(sample);
      }
      // Ending the run here keeps both samples of a pair in one element and thus in one colour. An
      // element with three points gives two pipes.
      ASamples.AddDiscontinuity();
    }
  }
}

TVisualizationItemCenterLineSoilLine::TVisualizationItemCenterLineSoilLine(
    TDisplayManager* ADisplayManager, TColorManager* AColorManager,
    std::unique_ptr<TSamplesGenerator> ASamplesGenerator)
    : TVisualizationItem1DEntity(ADisplayManager, AColorManager, std::move(ASamplesGenerator)) {}

std::unique_ptr<TVisualizationItemCenterLineSoilLine> TVisualizationItemCenterLineSoilLine::CreateFor(
    TDisplayManager* ADisplayManager, TColorManager* AColorManager, TStructuralForcesCenterLine* ACenterLine) {
  return std::make_unique<TVisualizationItemCenterLineSoilLine>(
      ADisplayManager, AColorManager, std::make_unique<TSamplesGeneratorCenterLine>(ACenterLine));
}

// The materials flag is needed on top of the base conditions; the null test must stay ahead of the
// flag lookup.
bool TVisualizationItemCenterLineSoilLine::IsVisible() const {
  return TVisualizationItem1DEntity::IsVisible() && DisplayManager() &&
         DisplayManager()->FlagManager().IsGeometryFlagSet(geometry_flags::kMaterials);
}

void TVisualizationItemCenterLineSoilLine::AddSamplePair(const T1DSample& A, const T1DSample& B) {
  // ShadeColor changes its argument, so it works on a copy of the constant sample's colour.
  TColor color = A.Color;
  ShadeColor(color, DisplayManager()->ColorScheme());
  PlotRecList().Add(std::make_unique<TPlotRecPipe>(A.Coord, B.Coord, color, kLineWidth, GetElementSide(A.Source)));
}

}  // namespace qvx
