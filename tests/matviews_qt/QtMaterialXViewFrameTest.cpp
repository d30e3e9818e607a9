// The program's MaterialX view frame on Qt: a soil's tabs as pages, each a
// read-only property tree; Next steps and wraps; a changed tab not shown gets
// its mark; the page of the unsaturated unit weight found; grabbed to a PNG.
#include <QApplication>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest.h>

#include "materials/framework/core/MaterialXTools.h"
#include "materials/views/lookups/MaterialXListFilter.h"
#include "materials/views/mx/MaterialXEditorControllers.h"
#include "materials/views/mx/MaterialXTree.h"
#include "materials/views/qt/QtMaterialXViewFrame.h"
#include "objects/SystemOfUnits.h"
#include "tests/support/MaterialViewFixtures.h"
#include "ui/explorer/qt/QtVirtualTreeView.h"

using namespace qvx;

namespace qt_material_x_view_frame_test {

void settle() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

void grab(QWidget& AWindow, const std::string& AName) {
  const QImage image = AWindow.grab().toImage();
  if (const QByteArray dir = qgetenv("QVX_PICTURE_DIR"); !dir.isEmpty())
    image.save(QString::fromUtf8(dir) + "/" + QString::fromStdString(AName) + ".png");
}

TEST(QtMaterialXViewFrame, ASoilsTabsArePagesOfItsPropertyTrees) {
  test::ScopedSoilMaterialsX soils;
  QvxPtr<TQvxMaterialXList> list = TQvxMaterialXList::Create(nullptr, true);
  list->Add(test::MakeProjectSoilX(mxsmmHardeningSoil, "Clay", 1).release());
  list->Add(test::MakeProjectSoilX(mxsmmHardeningSoil, "Silt", 2).release());
  TQvxMaterialX* clay = list->GetMaterialX(0);
  const TMaterialXEditorController* controller = GetMaterialEditorController(clay);
  ASSERT_NE(controller, nullptr);
  TSystemOfUnits units;

  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* frame = new TVistarMaterialXViewFrame(pcatAddMaterialSet);
  layout->addWidget(frame);
  window.resize(720, 620);
  frame->SetPresentationSystemOfUnits(&units);
  frame->SetMaterial(clay, controller);
  window.show();
  QElapsedTimer timer;
  timer.start();
  while (!(window.windowHandle() && window.windowHandle()->isExposed()) && timer.elapsed() < 5000)
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  settle();

  ASSERT_EQ(frame->PageControl()->count(), controller->EditorDataCount());
  EXPECT_TRUE(frame->PageControl()->isVisible());
  EXPECT_EQ(frame->PageControl()->tabText(0).toStdString(), controller->EditorData(0).TabCaption);
  // Property, Unit, one Value column, the empty one.
  TVistarMaterialXTreeView* first = frame->TreeView(0);
  EXPECT_EQ(first->View()->ColumnCount(), 4);
  EXPECT_FALSE(first->View()->RootNode()->Children.empty());
  grab(window, "materialx_view_frame");

  // Next to the last page, then around to the first.
  for (int i = 1; i < frame->PageControl()->count(); ++i) frame->Next();
  EXPECT_EQ(frame->PageControl()->currentIndex(), frame->PageControl()->count() - 1);
  EXPECT_FALSE(frame->Model().NextEnabled());
  frame->Next();
  EXPECT_EQ(frame->PageControl()->currentIndex(), 0);

  // The page of the unsaturated unit weight; its tree has the row.
  ASSERT_TRUE(frame->MoveFocusToIP("gammaUnsat"));
  settle();
  EXPECT_TRUE(frame->ActiveTreeView()->HasNodeForIP("gammaUnsat"));

  // A value changed on a page not shown marks it; showing it takes the mark away.
  const int shown = frame->PageControl()->currentIndex();
  const int other = shown == 0 ? 1 : 0;
  frame->PageControl()->setCurrentIndex(other);
  frame->PageControl()->setCurrentIndex(shown);
  TMaterialXTools::SetUserPropertyValueFrom(clay, "E50Ref", 23456.0);
  frame->UpdateTabCaptions();
  int marked = 0;
  for (int i = 0; i < frame->PageControl()->count(); ++i)
    if (frame->PageControl()->tabText(i).endsWith(" *")) ++marked;
  EXPECT_EQ(marked, 1);

  // Two soils side by side: a value column each; the pages stay (same controller).
  frame->SetMaterials(list.get(), controller);
  settle();
  EXPECT_EQ(frame->Model().TabBuilds(), 1);
  EXPECT_EQ(frame->TreeView(0)->View()->ColumnCount(), 5);
  grab(window, "materialx_view_frame_two_soils");
}

}  // namespace qt_material_x_view_frame_test

namespace qt_material_x_view_frame_test {

// Two of a Soft Soil's tabs cannot be merged (its groups lack "Kwn", from
// which "Kw" derives, and "K0Primary"): those pages say so and stay empty, the
// others show.
TEST(QtMaterialXViewFrame, EveryPageOfTheSoilModelsShows) {
  test::ScopedSoilMaterialsX soils;
  // The models whose pages once lacked a parameter of their groups ("Kwn", "K0Primary").
  for (TMXSoil_MaterialModel model :
       {mxsmmSoftSoil, mxsmmSoftSoilCreep, mxsmmJointedRock, mxsmmModifiedCamClay, mxsmmSOInviscid, mxsmmSOViscid,
        mxsmmConcrete, mxsmmUBC3DQLM, mxsmmUDCAMSimplified}) {
    QvxPtr<TQvxMaterialX> soil = test::MakeProjectSoilX(model, "Soil", 1);
    TVistarMaterialXViewFrame frame(pcatAddMaterialSet);
    ASSERT_NO_THROW(frame.SetMaterial(soil.get(), GetMaterialEditorController(soil.get())));
    ASSERT_GT(frame.TreeViewCount(), 1);
    for (int i = 0; i < frame.TreeViewCount(); ++i) {
      EXPECT_EQ(frame.TreeView(i)->Error(), "") << static_cast<int>(model) << " page " << i;
      EXPECT_FALSE(frame.TreeView(i)->View()->RootNode()->Children.empty()) << static_cast<int>(model) << " page " << i;
    }
  }
}

}  // namespace qt_material_x_view_frame_test
