// The scene builder of a line cross section through a 2D model: a diagram over
// the cut line (arrows with the line through their tips, the deformed line,
// filled, outlined, banded and envelope distributions), the cut line as pipes
// in the materials' colours, the equivalent-force arrow, plastic points,
// principal directions and stress-point colours, the cluster borders and the
// model axes. The cut, the value slots, the legend range and the picks are the
// drawing helper's.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "features/sections/CrossSectionHelper.h"
#include "features/sections/CrossSectionLineDiagram.h"
#include "features/sections/MeshCrossSection.h"
#include "runtime/Lists.h"
#include "visualization/core/GlobalGUIDefinitions.h"
#include "visualization/scene/VisualizationModel2D.h"

namespace qvx {

class T3DElemSide;

class TVisualizationCrossSection2D : public TVisualizationModel2D {
public:
  // The width of the material pipes and of the selected element's pipes.
  static constexpr double kPipeWidth = 2.0;

  // The section is not owned (the view data owns it).
  TVisualizationCrossSection2D(TDisplayManager* ADisplayManager, TVisualizationProject_Abstract* AProject,
                               TStateManager* AVisibilityManager, TBaseCrossSection& ACrossSection);
  ~TVisualizationCrossSection2D() override;
  std::string ClassName() const override { return "TVisualizationCrossSection2D"; }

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
  void DrawSelectedSoilElement(TSoilElem* ASoilElem, TPlotRecLayer ALayer, TColor AColor) override;

protected:
  // Cuts and evaluates (through the helper).
  void DoInitialize() override;
  void BuildScene() override;
  // The other views' cross sections are not drawn into a cross-section plot.
  void DrawCrossSections() override {}

private:
  void DrawMaterialPipes();
  void DrawArrows();
  TCrossSectionLineDiagram Diagram();

  TBaseCrossSection& FCrossSectionData;
  std::unique_ptr<TCrossSectionHelper2DLine> FCrossSectionHelper;
  bool FCorrectData = false;
  TObjectList<T3DElemSide> FDummyElementSides{true};
  TEquivalentForcesRec FEquivalentForces;
};

}  // namespace qvx
