// What the scene builders of a line cut share (the 2D model's and the 3D
// model's straight cut), over the base of their view (TBase) and the drawing
// helper of their kind of cut (THelper): the section (not owned: the view data
// owns it), the helper that cuts, evaluates and picks (made by the builder, over
// the builder itself), one side per cut element, the equivalent forces, and the
// helper's answers to the view's questions about ranges, picks and values.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "features/sections/CrossSectionHelper.h"
#include "features/sections/CrossSectionLineDiagram.h"
#include "features/sections/MeshCrossSection.h"
#include "model/datamodel/ElementSides.h"
#include "project/GlobalDataModelDefinitions.h"
#include "runtime/Lists.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/LegendData.h"

namespace qvx {

template <class TBase, class THelper>
class TLineCrossSectionScene : public TBase {
public:
  // The last build cut at least one soil element.
  bool HasCorrectData() override { return FCorrectData; }
  const TEquivalentForcesRec& EquivalentForces() const { return FEquivalentForces; }
  bool CanShowAsVector(const TReportInformation& AItem) const { return TCrossSectionHelper::CanShowAsVector(AItem); }
  TCrossSectionHelper& Helper() const { return *FCrossSectionHelper; }
  // One side per cut element, in list order: the side of everything drawn for it.
  const TObjectList<T3DElemSide>& DummyElementSides() const { return FDummyElementSides; }

  void CalcMinMax() override { FCrossSectionHelper->CalcMinMax(); }
  void ProcessHitData(THitData& AHitData) override { FCrossSectionHelper->ProcessHitData(AHitData); }
  double GetHitDataContourTypeValues(TContourType AContourType, std::int32_t AStateParameterIndex,
                                     const THitData& AHitData) override {
    return FCrossSectionHelper->GetHitDataContourTypeValues(AContourType, AStateParameterIndex, AHitData);
  }
  void GetValues(std::vector<double>& AValues) override { FCrossSectionHelper->GetValues(AValues); }

protected:
  TLineCrossSectionScene(TDisplayManager* ADisplayManager, TVisualizationProject_Abstract* AProject,
                         TStateManager* AVisibilityManager, TBaseCrossSection& ACrossSection)
      : TBase(ADisplayManager, AProject, AVisibilityManager), FCrossSectionData(ACrossSection) {}

  // Cuts and evaluates (through the helper), and gives each cut element its side.
  void DoInitialize() override {
    FCorrectData = FCrossSectionHelper->BuildCrossSectionList(FEquivalentForces);
    if (FCorrectData) FCrossSectionHelper->FillDummyElementSide(FDummyElementSides);
  }
  // Mesh-quality results take the legend's colour mode 2; others leave it.
  void FollowQualityColourMode() {
    TLegendData& legend = this->DisplayManager()->LegendData();
    const bool quality = IsMeshQualityContourType(FCrossSectionHelper->DisplayedContourType());
    if (quality && legend.ColorMode() == 0) legend.SetColorMode(2);
    else if (!quality && legend.ColorMode() == 2) legend.SetColorMode(0);
  }
  // The arrows of an arrow plot, in the builder's colours.
  virtual void DrawArrows() = 0;
  // The plot the display asks for, and the plastic points of an image that shows them. APlaneKinds: the 3D cut's
  // plane plots (deformations, distributions) are drawn as the line's; AFilteredDeformedLines: the deformed line
  // leaves out only filtered and inactive elements (else every element that is not shown too).
  void DrawPlotAndPlasticPoints(bool APlaneKinds, bool AFilteredDeformedLines) {
    using enum TPlotType;
    TDisplayManager& display = *this->DisplayManager();
    TPlotType type = display.PlotType();
    if (APlaneKinds && type == ptDeformationsPlane) type = ptDeformation;
    if (APlaneKinds && type == ptDistributionPlane) type = ptDistribution;
    switch (type) {
      case ptNodeArrows:
      case ptStressPointArrows: DrawArrows(); break;
      case ptPrincipalDirectionsNoColour:
      case ptPrincipalDirections: FCrossSectionHelper->DrawCrossSectionDirections(); break;
      case ptDeformation: Diagram().DrawDeformedLine(!AFilteredDeformedLines); break;
      case ptDistribution:
      case ptDistributionOpen:
      case ptDistributionEnvelope:
      case ptDistributionEnvelopeOpen:
      case ptDistributionColor: Diagram().DrawDistributions(display.PlotType()); break;
      case ptStressPointColoring: FCrossSectionHelper->DrawSoilStressPointColoring(); break;
      default: break;
    }
    if (display.DisplayType().IsImage() && display.DisplayType().HasPlasticPoints())
      FCrossSectionHelper->DrawPlasticPoints();
  }
  // The diagram over the cut line, drawn into this scene.
  TCrossSectionLineDiagram Diagram() {
    return TCrossSectionLineDiagram(*this, FCrossSectionData, *FCrossSectionHelper, FDummyElementSides);
  }

  TBaseCrossSection& FCrossSectionData;
  std::unique_ptr<THelper> FCrossSectionHelper;
  bool FCorrectData = false;
  TObjectList<T3DElemSide> FDummyElementSides{true};
  TEquivalentForcesRec FEquivalentForces;
};

}  // namespace qvx
