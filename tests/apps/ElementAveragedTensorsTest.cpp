// The element-averaged tensors the centre principal directions are drawn from,
// on the sample box with a pile, whose vertical stress is linear in the height:
// in every element the mean over the stress points equals the field at the
// mean of their positions, which is the element's centre.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "apps/headless/HeadlessProject.h"
#include "model/datamodel/Materials.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/StrainBuffer.h"
#include "tests/support/ReportCatalogue.h"
#include "tests/support/SampleProjects.h"
#include "tests/support/ScopedPrompts.h"
#include "tests/support/ScopedRegistry.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/ScopedToggles.h"
#include "visualization/core/ReportInformation.h"
#include "visualization/core/VisualizationBase.h"
#include "visualization/core/VistarVisualizationProject.h"
#include "visualization/scene/VisualizationDataModel.h"

namespace qvx {
namespace element_averaged_tensors_test {

using namespace qvx::test;

constexpr canonical::TBoxSize kBox{4, 4, 2};
constexpr TSamplePile kPile{1, 1, 2};

bool InPile(const TQvxPointRec& APoint) {
  return APoint.X > kPile.IX && APoint.X < kPile.IX + kPile.W && APoint.Y > kPile.IY && APoint.Y < kPile.IY + kPile.W;
}

TEST(ElementAveragedTensors, TheMeanOfTheLinearPileStressIsItsValueAtTheElementCentre) {
  ScopedToggles toggles;
  ScopedPrompts prompts;
  ScopedRegistry registry;
  ScopedReportCatalogue catalogue;
  ScopedTempFolder folder;
  TSampleProjectSpec spec;
  spec.Box = kBox;
  spec.Pile = kPile;
  const THeadlessOpenResult opened =
      OpenProjectHeadless(WriteSampleProject(folder.Folder(), "box", spec), TProjectRoute::prFiles);
  ASSERT_TRUE(opened.Loaded) << opened.Problems;
  TVistarVisualizationProject project(*opened.Manager);
  auto view = TVisualizationData::Create<TVisualizationDataModel>(
      &project, nullptr, ReportInfoManager().NamedItem(TNamedReportItem::nriTotalDisplacements));
  TVisualizationBase& scene = *view->Visualization();
  TDataModel& data = *project.GetDataModel();
  const std::int32_t step = data.StepNr();
  // The effective stress components, as a view of the principal stresses has them loaded.
  using enum TContourType;
  const TContourType components[] = {ctSigxxE, ctSigyyE, ctSigzzE, ctSigxy, ctSigyz, ctSigzx};
  project.PrepareResultData(components);
  int pileElements = 0;
  for (TSoilElem* element : data.SoilElementList()) {
    TStrainRec strain;
    TStressRec stress;
    double scalar = 0;
    TQvxPointRec at;
    ASSERT_TRUE(scene.ElementAveragedTensors(ctPrincipalEffectiveStress, element, strain, stress, scalar, at));
    // The 10-node tetrahedron's stress points lie symmetrically about its centre.
    const TQvxPointRec centre = element->GetCenterPoint();
    ASSERT_NEAR((at - centre).Length(), 0, 1e-9);
    const bool pile = InPile(centre);
    pileElements += pile;
    const std::array<double, 6> expected =
        pile ? SamplePileEffectiveStress({centre.X, centre.Y, centre.Z}, step, kBox.NZ) : SampleEffectiveStress(step);
    const double tolerance = 1e-5 * (1 + std::abs(expected[2]));
    EXPECT_NEAR(stress.Sxx, expected[0], tolerance);
    EXPECT_NEAR(stress.Syy, expected[1], tolerance);
    EXPECT_NEAR(stress.Szz, expected[2], tolerance) << (pile ? " pile" : " soil");
    EXPECT_NEAR(stress.Sxy, expected[3], tolerance);
  }
  EXPECT_GT(pileElements, 0);
}

}  // namespace element_averaged_tensors_test
}  // namespace qvx
