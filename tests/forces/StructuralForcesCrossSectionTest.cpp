// Structural forces on a cross section: the view made from another cross
// section starts at the first plane force with its title, follows the source
// view's section when that one is replaced, gives every force the data
// model's unit, and draws axes only for calculated lines.
#include "features/forces/StructuralForcesCrossSection.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "features/forces/DisplayManagerStructuralForces.h"
#include "features/forces/StructuralForcesCenterLine.h"
#include "features/forces/CenterLineHelpers.h"
#include "features/sections/CenterLine.h"
#include "features/sections/MeshCrossSection.h"
#include "model/datamodel/EntityModel.h"
#include "objects/QvxObjectManager.h"
#include "tests/support/EntityFixtures.h"
#include "tests/support/FakeRenderers.h"
#include "tests/support/PileFixtures.h"
#include "tests/support/ReportCatalogue.h"
#include "visualization/core/CenterLineVisualizationData.h"
#include "visualization/core/FlagManager.h"
#include "visualization/core/PlotData.h"

namespace qvx {
namespace structural_forces_cross_section_test {

using P = TCrossSectionPoints;
using enum TContourType;

// Members are destroyed in reverse order of declaration, so Source goes first, then Model, and the
// box, catalogue and renderer class go after them. Views made by the tests are locals and end
// before all of these.
struct ForcesSection : ::testing::Test {
  test::TPileBox Box;
  test::ScopedReportCatalogue Catalogue;
  test::ScopedRecordingRendererClass Renderer;
  test::TEntityDescriptionFolder Folder;
  std::unique_ptr<TModel> Model;
  std::unique_ptr<TVisualizationDataCrossSection> Source;

  ForcesSection() {
    Model = std::make_unique<TModel>(&Box.Model(), Folder.ProjectDir());
    Box.Project.SetModel(Model.get());
    // The cut runs from x = 0 to x = 3 at constant y, so its plane is y = 1.55, the plane the axes
    // test passes as an equation.
    Source = TVisualizationDataCrossSection::Create(&Box.Project, nullptr, 0,
                                                    P::CreateVerticalCSPoints({0, 1.55, 0}, {3, 1.55, 0}, true));
  }
  // Each call makes a new view from Source by reference. The view keeps reading its original
  // section from that object, so Source has to live as long as the view.
  std::unique_ptr<TVisualizationDataStructuralForcesCrossSection> View() {
    return TVisualizationDataStructuralForcesCrossSection::Create(&Box.Project, nullptr, *Source);
  }
};

TEST_F(ForcesSection, StartsAtTheFirstPlaneForceOnTheSourcesPlane) {
  auto view = View();
  EXPECT_EQ(view->GetContourType(), ctPlaneStructureN11);
  EXPECT_NE(view->DetermineTitleText()[0].find("N_1#"), std::string::npos) << view->DetermineTitleText()[0];
  EXPECT_EQ(view->CrossSectionData().GetCSPoints().ToString(), Source->CrossSectionData().GetCSPoints().ToString());
  EXPECT_EQ(view->DisplayManager()->ClassName(), "TDisplayManagerCrossSectionStructuralForces");
  view->SetContourType(ctPlaneStructureQ23);
  // The cross-section view takes the data model's unit for Q23, whereas the 3D view is expected to
  // show the point-force unit for the same force.
  EXPECT_EQ(view->DetermineUnitText(), Box.Model().GetUnit(ctPlaneStructureQ23));
  const std::string description = view->GetDescription();
  EXPECT_NE(description.find("Structural forces in volume plates"), std::string::npos) << description;
}

TEST_F(ForcesSection, TheOriginalSectionFollowsAReplacedCut) {
  auto view = View();
  // Addresses are compared, not contents: a copy of the section taken at creation would miss the
  // replacement below.
  EXPECT_EQ(&view->OriginalCrossSectionData(), &Source->CrossSectionData());
  auto other = TVisualizationDataCrossSection::Create(&Box.Project, nullptr, 0, P::CreateHorizontalCSPoints(1.5));
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("View");
  other->SaveToXML(root);
  // Loading the other view's XML swaps the section inside the existing Source object. The view was
  // made from a vertical cut and is not touched here, so the horizontal type read next can only
  // come through Source.
  Source->LoadFromXML(root);
  EXPECT_EQ(view->OriginalCrossSectionData().GetCSPoints().CSType, TCrossSectionType::cstHorizontal);
}

TEST_F(ForcesSection, AxesAreDrawnForCalculatedLinesOnly) {
  // The lines' object manager outlives the view that holds them.
  TUniqueIDRegister ids;
  TQvxObjectManager objects(&ids);
  auto view = View();
  TQvxPointRecList points;
  points.Add(TQvxPointRec{1.4, 1.55, 0.2});
  points.Add(TQvxPointRec{1.4, 1.55, 2.8});
  auto centerLine = TCenterLine::CreateWith(&objects, TCenterLineType::cltManual, points,
                                            TCenterLineHelper::CreateLocalAxes(points, true));
  // Lines in the section's plane y = 1.55: plane-structure forces.
  for (int i = 0; i < 2; ++i) {
    auto line = TStructuralForcesCenterLine::CreateFrom(&objects, *centerLine);
    // The vector holds the plane's coefficients: 0x + 1y + 0z - 1.55 gives 0 at the line's start
    // (1.4, 1.55, 0.2), so the line lies in the plane.
    line->GenerateSegments(*centerLine, &Box.Project, false, TOptional<TVector4d>(TVector4d{0, 1, 0, -1.55}),
                           &Box.Filter, &Box.Filter, true);
    view->CenterLineVisualizationData().AddCenterLine(line.release());
  }
  TVisualizationStructuralForcesCrossSection& scene = *view->StructuralForcesVisualization();
  EXPECT_EQ(scene.VisualizationItems().Count(), 4);
  view->DisplayManager()->FlagManager().AddGeometryFlag(62);
  TPlotData& plot = *scene.PlotData();
  // Summing over all layers keeps the check independent of the layer the axes are drawn in.
  const auto records = [&] {
    int count = 0;
    for (int layer = 0; layer < static_cast<int>(EnumCount<TPlotRecLayer>()); ++layer)
      count += plot.GetPlotElementList(static_cast<TPlotRecLayer>(layer)).Count();
    return count;
  };
  const int before = records();
  scene.DrawCrossSectionAxes();
  EXPECT_EQ(records(), before);  // neither line calculated
  view->SetContourType(ctPlaneStructureN11);
  view->GetCenterLines()->Items(0)->Segments()[0]->Compute();
  ASSERT_TRUE(view->GetCenterLines()->Items(0)->IsCalculated());
  scene.DrawCrossSectionAxes();
  // What one line's axes add is measured, not fixed. Drawing appends and does not replace: the
  // next call adds this amount for each of the two calculated lines, so the total becomes 1 + 2 =
  // 3 times it.
  const int one = records() - before;
  EXPECT_GT(one, 0);
  view->GetCenterLines()->Items(1)->Segments()[0]->Compute();
  scene.DrawCrossSectionAxes();
  EXPECT_EQ(records() - before, 3 * one);  // the first line's triplet again, and the second's
}

}  // namespace structural_forces_cross_section_test
}  // namespace qvx
