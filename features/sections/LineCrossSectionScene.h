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
