// Cross-section views over the box of 3 x 3 x 3 cells (or the strip of 6-node
// triangles, or a model of the test's own) with the analytic fields of CrossSectionFixtures: the view data
// the view factory makes, initialised with the item of one contour type shown,
// as the tests of the views, their titles and their values use them.
#pragma once

#include <cstdint>
#include <memory>

#include "features/sections/CrossSectionPoints.h"
#include "features/sections/VisualizationDataCrossSection.h"
#include "tests/support/CrossSectionFixtures.h"
#include "tests/support/FakeRenderers.h"
#include "tests/support/ReportCatalogue.h"
#include "tests/support/ViewPlotFixtures.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/ReportInformation.h"

namespace qvx::test {

class TCrossSectionViews : public TViewFixtureBase {
public:
  explicit TCrossSectionViews(bool A2D = false)
      : TCrossSectionViews(
            [A2D](TDataModel& AModel) {
              if (A2D) BuildCrossSectionStrip2D(AModel);
              else BuildCrossSectionBox(AModel);
            },
            A2D ? TProjectType::ptQuelto2DX : TProjectType::ptQuelto3DComplete) {}
  // Over the model ABuild makes (a 3D one unless AProjectType says otherwise).
  TCrossSectionViews(const TBuild& ABuild, TProjectType AProjectType) : TViewFixtureBase(ABuild, AProjectType) {
    Model().InitializeXZDiagonal();
    Fields.Install(Results());
    // The views follow the visibility of the model's entities.
    MakeStates();
    Project().SetModel(FEntityModel.get());
  }
  // A new, initialised view of the section showing the item of the contour type (total displacements without).
  std::unique_ptr<TVisualizationDataCrossSection> Show(const TCrossSectionPoints& APoints, std::uint8_t ANumber = 0,
                                                       TContourType AType = TContourType::ctNone) {
    auto view = TVisualizationDataCrossSection::Create(&Project(), nullptr, ANumber, APoints);
    if (AType != TContourType::ctNone) {
      FItem = MakeImageItem(903, "Shown", {AType}, false, TScaleGroup::sgUndefined);
      view->DisplayManager()->SetDisplayType(FItem.get());
    }
    view->Initialize();
    return view;
  }
  TAnalyticFields Fields;

private:
  ScopedRecordingRendererClass FRenderer;
  std::unique_ptr<TReportInformation> FItem;
};

}  // namespace qvx::test
