// What contour and diagram tests draw with: a model view's display manager over
// the fake project (the two tetrahedra), with a manual legend of a given range
// and number of equal intervals, and the project's colour manager.
//
//   test::ContourSetting setting;            // stress plot, legend 0..10 in 2 intervals
//   setting.SetLegend(0, 10, 4);
//   TContourTriangle contourer(&setting.Display(), &setting.Colors());
#pragma once

#include <memory>

#include "tests/support/FakeResultData.h"
#include "tests/support/FakeVisualizationProject.h"
#include "tests/support/ReportCatalogue.h"
#include "tests/support/ScopedRegistry.h"
#include "visualization/core/DisplayManagers.h"
#include "visualization/core/FlagManager.h"
#include "visualization/core/LegendData.h"

namespace qvx::test {

class ContourSetting {
public:
  // The geometry flag captioned "Materials".
  static constexpr int kMaterialsFlag = 3;

  explicit ContourSetting(
      FakeVisualizationProject::ModelKind AKind = FakeVisualizationProject::ModelKind::TwoTetrahedra)
      : FProject(AKind) {
    ShowDisplayType(FCatalogue->Stress());
    SetLegend(0, 10, 2);
  }

  // A new display manager for the item; the legend must be set again.
  void ShowDisplayType(const TReportInformation& AItem) {
    FDisplay = TDisplayManager::Create<TDisplayManagerModel>(
        &AItem, nullptr, TDisplayManager::FillDisplayManProjectData(FProject, TCrossSectionType::cstNone));
  }
  // Exactly AMin..AMax in ACount equal intervals (auto-scale off: no widening, no rounding).
  void SetLegend(double AMin, double AMax, int ACount) {
    TLegendData& legend = FDisplay->LegendData();
    legend.SetAutoScale(false);
    legend.SetNumberIntervals(ACount);
    legend.SetMinMaxValues(AMin, AMax);
  }
  void SetMaterials(bool AOn) {
    if (AOn) FDisplay->FlagManager().AddGeometryFlag(kMaterialsFlag);
    else FDisplay->FlagManager().RemoveGeometryFlag(kMaterialsFlag);
  }
  const TContourInterval& Interval(int AIndex) const {
    return FDisplay->LegendData().ContourIntervalArray().at(AIndex);
  }

  TDisplayManagerModel& Display() { return *FDisplay; }
  TColorManager& Colors() { return FProject.GetColorManager(); }
  FakeVisualizationProject& Project() { return FProject; }
  ScopedReportCatalogue& Catalogue() { return FCatalogue; }
  ScopedFakeResultData& Results() { return FResults; }

private:
  ScopedRegistry FRegistry;
  ScopedReportCatalogue FCatalogue;
  ScopedFakeResultData FResults;
  FakeVisualizationProject FProject;
  std::unique_ptr<TDisplayManagerModel> FDisplay;
};

}  // namespace qvx::test
