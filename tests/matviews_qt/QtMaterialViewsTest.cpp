// The classic material views on Qt: a 3D plate's single page without tab
// control; no view for no material. (A soil's pages, over the program's real
// soil models, are tested in tests/matforms.) Grabbed to a PNG.
#include <QApplication>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Translate.h"
#include "materials/classic/MaterialsSoil.h"
#include "materials/classic/MaterialsStructural.h"
#include "materials/classic/QvxMaterialList.h"
#include "materials/views/classic/ClassicMaterialTree.h"
#include "materials/views/classic/MaterialTreeControllers.h"
#include "materials/views/editors/IPEditors.h"
#include "materials/views/qt/QtMaterialViews.h"
#include "tests/support/ClassicMaterials.h"
#include "tests/support/WindowTestSteps.h"

using namespace qvx;

namespace qt_material_views_test {

TEST(QtMaterialViews, AThreeDimensionalPlateHasOnePageAndNoTabs) {
  initializeMaterialViews();
  QvxPtr<TMatPlate3D> plate = TMatPlate3D::Create(nullptr);
  plate->SetIdentification("Wall");
  QWidget window;
  window.resize(600, 400);
  auto* layout = new QVBoxLayout(&window);
  std::unique_ptr<TMaterialView> view = CreateMaterialView(plate.get(), true);
  ASSERT_NE(view, nullptr);
  layout->addWidget(view.get());
  view->SetMaterial(plate.get());
  window.show();
  test::SettleEvents();
  EXPECT_EQ(view->PageCount(), 1);
  EXPECT_EQ(view->PageControl(), nullptr);
  EXPECT_FALSE(view->GetNextVisible());
  EXPECT_FALSE(view->GetNextEnabled());
  ASSERT_NE(view->Page(0)->TreeController(), nullptr);
  EXPECT_TRUE(view->Page(0)->isVisible());
  test::GrabToPictureDir(window, "classic_material_view_plate3d");

  EXPECT_EQ(CreateMaterialView(nullptr, true), nullptr);
  QvxPtr<TQvxMaterialList> empty = TQvxMaterialList::Create(nullptr, true);
  EXPECT_EQ(CreateMaterialView(TQvxMaterialListFilter(*empty, true, TQvxMaterial::StaticClassType()), true), nullptr);
}

}  // namespace qt_material_views_test
