// The scene builder of the plane cross-section views of 3D models
// (horizontal, vertical and free sections): contour lines, shadings and
// gradients in the section plane, arrows and the distribution plane over the
// cut points, principal directions, stress-point colours and plastic points,
// the material fill and element outlines of the cut, the structures the plane
// meets, the phreatic line, the equivalent-force arrow, the section's outline
// and its local axes. The cut, the value slots, the legend range and the picks
// are the drawing helper's.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "features/sections/CrossSectionHelper.h"
#include "features/sections/MeshCrossSection.h"
#include "model/datamodel/ElementSides.h"
#include "runtime/Lists.h"
#include "visualization/core/GlobalGUIDefinitions.h"
#include "visualization/core/VisualizationBase.h"

namespace qvx {

class T3DElemSide;
class TPlotRecLinePieces;
class TPlotRecTris;

class TVisualizationCrossSection : public TVisualizationBase {
public:
  // The section is not owned (the view data owns it).
  TVisualizationCrossSection(TDisplayManager* ADisplayManager, TVisualizationProject_Abstract* AProject,
                             TStateManager* AVisibilityManager, TBaseCrossSection& ACrossSection);
  ~TVisualizationCrossSection() override;
  std::string ClassName() const override { return "TVisualizationCrossSection"; }

  bool HasCorrectData() override { return FCorrectData; }
  const TEquivalentForcesRec& EquivalentForces() const { return FEquivalentForces; }
  bool CanShowAsVector(const TReportInformation& AItem) const { return TCrossSectionHelper::CanShowAsVector(AItem); }
  TCrossSectionHelper& Helper() const { return *FCrossSectionHelper; }
  const TObjectList<T3DElemSide>& DummyElementSides() const { return FDummyElementSides; }
  // The records of the last build (owned by the plot data).
  TPlotRecTris* ContourShadingPlotRecTris() const { return FContourShadingPlotRecTris; }
  TPlotRecTris* CSSoilPlotRecTris() const { return FCSSoilPlotRecTris; }
  TPlotRecLinePieces* IsoPlotRecLinePieces() const { return FIsoPlotRecLinePieces; }

  void CalcMinMax() override { FCrossSectionHelper->CalcMinMax(); }
  void ProcessHitData(THitData& AHitData) override { FCrossSectionHelper->ProcessHitData(AHitData); }
  double GetHitDataContourTypeValues(TContourType AContourType, std::int32_t AStateParameterIndex,
                                     const THitData& AHitData) override {
    return FCrossSectionHelper->GetHitDataContourTypeValues(AContourType, AStateParameterIndex, AHitData);
  }
  void GetValues(std::vector<double>& AValues) override { FCrossSectionHelper->GetValues(AValues); }
  void DrawSelectedStructure(TStructure* AStructure, TPlotRecLayer ALayer, TColor AColor) override;
  void DrawSelectedSoilElement(TSoilElem* ASoilElem, TPlotRecLayer ALayer, TColor AColor) override;
  // The local axes of the section at the centre of its drawn plane.
  virtual void DrawCrossSectionAxes();

protected:
  void DoInitialize() override;
  void BuildScene() override;
  void CreateCrossSectionPlotRecords();

private:
  void DrawArrows();
  void DrawContourLines();
  void DrawShadings(bool AGradient);
  void DrawDistributionPlane();
  void DrawSoilFillAndElementContours();
  void DrawAreaTexts();
  void DrawCrossSectionStructures();
  void DrawPhreaticLines();
  void DrawCrossSectionContour();
  // The line of the cut's cross-section curves, A at its start and A* at its end, as far as the cut reaches along it.
  void DrawCurveLine();
  bool Flag(int AFlag) const;
  bool ShowsVector() const;
  TColor MaterialColor(const TSoilElem& AElement) const;
  T3DElemSide* SideOf(int AIndex) const;

  std::unique_ptr<TCrossSectionHelper3DPlane> FCrossSectionHelper;
  TBaseCrossSection& FCrossSectionData;
  bool FCorrectData = false;
  TObjectList<T3DElemSide> FDummyElementSides{true};
  TEquivalentForcesRec FEquivalentForces;
  TPlotRecTris* FContourShadingPlotRecTris = nullptr;
  TPlotRecTris* FCSSoilPlotRecTris = nullptr;
  TPlotRecLinePieces* FIsoPlotRecLinePieces = nullptr;
};

}  // namespace qvx
