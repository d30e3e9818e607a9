// The classic material views over the program's soil models: a 2D
// Mohr-Coulomb set's six pages in a tab control with their translated
// captions, Next stepping them; a property changing on an inactive page marks
// its tab until the tab is shown; another soil model makes every page take its
// controller again. Grabbed to PNGs.
#include <QApplication>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Observers.h"
#include "core/Translate.h"
#include "materials/classic/MaterialsSoil.h"
#include "materials/views/classic/ClassicMaterialTree.h"
#include "materials/views/classic/MaterialTreeControllers.h"
#include "materials/views/qt/QtMaterialViews.h"
#include "tests/support/ClassicMaterials.h"
#include "tests/support/WindowTestSteps.h"

namespace qvx {
namespace classic_material_views_test {

TEST(ClassicMaterialViewsTest, ASoilsPagesAreMarkedSteppedAndFollowItsModel) {
  // A Mohr-Coulomb set (model 2), then the hardening soil (model 3).
  QvxPtr<TMatSoil> soil = test::MakeSoilSet(2);
  soil->SetIdentification("Sand");
  QWidget window;
  window.resize(720, 460);
  auto* layout = new QVBoxLayout(&window);
  auto view = std::make_unique<TMaterialView>(
      TStandardMaterialViewCreators::PageControllerClasses(soil.get(), false, false), true);
  layout->addWidget(view.get());
  view->SetMaterial(soil.get());
  window.show();
  test::SettleEvents();

  ASSERT_EQ(view->PageCount(), 6);
  ASSERT_NE(view->PageControl(), nullptr);
  EXPECT_TRUE(view->PageControl()->isVisible());
  EXPECT_EQ(view->Page(0)->objectName().toStdString(), "TSoilGeneralTreeController");
  for (int i = 0; i < 6; ++i) {
    ASSERT_NE(view->Page(i)->TreeController(), nullptr) << i;
    EXPECT_EQ(view->PageControl()->tabText(i).toStdString(),
              TranslateText(view->Page(i)->TreeController()->GetRootCaption()));
  }
  EXPECT_TRUE(view->GetNextVisible());
  test::GrabToPictureDir(window, "classic_material_view_soil");

  // A property changing in an inactive page's tree marks that tab; the active one never.
  int told = 0;
  TObserver observer([&](TObject*) { ++told; });
  view->NextObservable().AttachObserver(&observer);
  const std::string caption = view->PageControl()->tabText(2).toStdString();
  view->Page(2)->Tree()->OnPropertyInTreeChanged(nullptr);
  view->Page(0)->Tree()->OnPropertyInTreeChanged(nullptr);
  EXPECT_EQ(view->PageControl()->tabText(2).toStdString(), caption + " *");
  EXPECT_EQ(view->PageControl()->tabText(0).toStdString(),
            TranslateText(view->Page(0)->TreeController()->GetRootCaption()));
  test::GrabToPictureDir(window, "classic_material_view_marked");

  // Next steps the pages, enabled until the last; showing the marked page takes its mark.
  int steps = 0;
  while (view->GetNextEnabled() && steps < 10) {
    view->Next();
    ++steps;
    EXPECT_EQ(view->PageControl()->currentIndex(), steps);
  }
  EXPECT_EQ(steps, 5);
  EXPECT_EQ(told, 5);
  EXPECT_EQ(view->PageControl()->tabText(2).toStdString(), caption);
  view->Next();  // wraps
  EXPECT_EQ(view->PageControl()->currentIndex(), 0);
  // A click on a tab is a page change too.
  view->PageControl()->setCurrentIndex(3);
  EXPECT_EQ(view->Model().ActivePage(), 3);
  EXPECT_EQ(told, 7);
  view->NextObservable().DetachObserver(&observer);

  // A parameter's page becomes active: the unit weight is on the general page, the reference stiffness on the
  // parameters page; a parameter no page has changes nothing.
  ASSERT_TRUE(view->SetActiveParameter(ppERef, -1) || view->SetActiveParameter(ppERef, 0));
  EXPECT_EQ(view->Model().ActivePage(), 1);
  EXPECT_EQ(view->PageControl()->currentIndex(), 1);
  ASSERT_TRUE(view->SetActiveParameter(ppGammaUnsat, -1) || view->SetActiveParameter(ppGammaUnsat, 0));
  EXPECT_EQ(view->Model().ActivePage(), 0);
  EXPECT_FALSE(view->SetActiveParameter(ppGammaDSS, -1));
  EXPECT_EQ(view->Model().ActivePage(), 0);
  view->ActivePage()->FocusFirstRow();

  // Another model: every page takes the controller that fits it.
  std::vector<TMaterialTreeController*> before;
  for (int i = 0; i < view->PageCount(); ++i) before.push_back(view->Page(i)->TreeController());
  soil->SetStrategyClass(SoilStrategyClassFor(SoilModelValue(3)));
  for (int i = 0; i < view->PageCount(); ++i)
    EXPECT_EQ(view->Page(i)->TreeController(),
              TMaterialTreeControllers::GetAssociatedObjectFor(soil->TreeTargetObject(),
                                                               view->Page(i)->MandatoryTreeControllerAncestor()))
        << i;
  (void)before;
  view.reset();
  // The view let go of the soil's model event.
  soil->SetStrategyClass(SoilStrategyClassFor(SoilModelValue(2)));
}

}  // namespace classic_material_views_test
}  // namespace qvx
