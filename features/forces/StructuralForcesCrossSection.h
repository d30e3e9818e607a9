// Structural forces of volume plates on a cross section of a 3D project: the
// cross-section view made from another one (cutting the same plane), showing
// the plane-structure forces of the centre lines that lie in the plane as
// diagrams and soil lines, with its own force and title.
#pragma once

#include <memory>
#include <string>

#include "features/forces/CenterLineVisualization.h"
#include "features/sections/VisualizationCrossSection.h"
#include "features/sections/VisualizationDataCrossSection.h"

namespace qvx {

class TDisplayManagerCrossSectionStructuralForces;
class TStructuralForcesCenterLine;
class TStructuralForcesCenterLines;

class TVisualizationStructuralForcesCrossSection : public TVisualizationCrossSection {
public:
  // None owned; the list's changes rebuild the items as in the 3D view.
  TVisualizationStructuralForcesCrossSection(TDisplayManagerCrossSectionStructuralForces* ADisplayManager,
                                             TVisualizationProject_Abstract* AProject,
                                             TStateManager* AVisibilityManager, TBaseCrossSection& ACrossSection,
                                             TStructuralForcesCenterLines* ACenterLines);
  ~TVisualizationStructuralForcesCrossSection() override;
  std::string ClassName() const override { return "TVisualizationStructuralForcesCrossSection"; }

  TDisplayManagerCrossSectionStructuralForces& StructuralForcesDisplayManager() const;
  TStructuralForcesCenterLines* CenterLines() const { return FCenterLineVisualization->CenterLines(); }
  void HandleInvalidation();
  // The extremes of the evaluated forces to the display manager; nothing without any.
  void CalcMinMax() override;
  // Per calculated line: its axes (along it, the plane's normal, their
  // product) at its middle, while the view shows structure axes.
  void DrawCrossSectionAxes() override;

private:
  void centerLineAdded(TStructuralForcesCenterLine* const& ACenterLine);
  void centerLineDeleted(TStructuralForcesCenterLine* const&) { HandleInvalidation(); }
  void centerLineInvalidated() { HandleInvalidation(); }
  void contourTypeChanged(const TContourType& AContourType);
  std::unique_ptr<TCenterLineVisualization> FCenterLineVisualization;
  TBaseCrossSection& FCrossSectionData;
};

class TVisualizationDataStructuralForcesCrossSection : public TVisualizationDataCrossSection {
public:
  // The view over the plane of AOriginal's section (its number and points).
  static std::unique_ptr<TVisualizationDataStructuralForcesCrossSection> Create(
      TVisualizationProject_Abstract* AProjectManager, const TDisplayManager* ADisplayManager,
      const TVisualizationDataCrossSection& AOriginal);
  std::string ClassName() const override { return "TVisualizationDataStructuralForcesCrossSection"; }

  // The section the source view holds now (it follows a replaced section).
  TBaseCrossSection& OriginalCrossSectionData() const { return FOriginal->CrossSectionData(); }
  TContourType GetContourType() const;
  void SetContourType(TContourType AContourType);
  std::string GetForceTitle() const;
  TStructuralForcesCenterLines* GetCenterLines() const;
  TVisualizationStructuralForcesCrossSection* StructuralForcesVisualization() const;

  TTitleLines DetermineTitleText() const override;
  // The data model's unit of the force, for every force.
  std::string DetermineUnitText() const override;
  std::string GetDescription() const override;

protected:
  friend class TVisualizationData;
  using TVisualizationDataCrossSection::TVisualizationDataCrossSection;
  void CreateVisualization() override;
  std::unique_ptr<TDisplayManager> CreateDisplayManager(const TDisplayManager* ADisplayManager,
                                                        const TReportInformation* ADisplayType) override;
  void DoReInitialize() override;

private:
  const TVisualizationDataCrossSection* FOriginal = nullptr;
};

}  // namespace qvx
