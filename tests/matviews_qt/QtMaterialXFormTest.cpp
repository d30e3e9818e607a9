// The "Material sets" form end to end under Qt: a project's materials (soils
// of four models and the structures), the soils listed first with the first
// one shown; a soil picked by a click, its tabs stepped with Next; the plates
// picked in the set-type box; grabbed to PNGs; closed by its button, freeing
// itself. The form works on copies: the project's list is never touched.
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include "materials/framework/classes/QvxPlateMaterialX.h"
#include "materials/views/lookups/MaterialXListFilter.h"
#include "materials/views/qt/QtMaterialXForm.h"
#include "materials/views/qt/QtMaterialXSelection.h"
#include "materials/views/qt/QtMaterialXViewFrame.h"
#include "objects/SystemOfUnits.h"
#include "tests/support/MaterialViewFixtures.h"
#include "ui/explorer/qt/QtVirtualTreeView.h"

using namespace qvx;

namespace qt_material_x_form_test {

void settle() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

void grab(QWidget& AWindow, const std::string& AName) {
  const QImage image = AWindow.grab().toImage();
  if (const QByteArray dir = qgetenv("QVX_PICTURE_DIR"); !dir.isEmpty())
    image.save(QString::fromUtf8(dir) + "/" + QString::fromStdString(AName) + ".png");
}

TQvxMaterialX* byName(TQvxMaterialXList* AList, const std::string& AName) {
  for (int i = 0; i < AList->Count(); ++i)
    if (AList->GetMaterialX(i)->GetName() == AName) return AList->GetMaterialX(i);
  return nullptr;
}

TEST(QtMaterialXForm, AProjectsMaterialsArePickedAndShownOnCopies) {
  test::ScopedStructuralMaterialsX materialsX;
  QvxPtr<TQvxMaterialXList> project = test::MakeProjectMaterialsX();
  TSystemOfUnits units;
  QPointer<TfrmVistarMaterialX> form = new TfrmVistarMaterialX(project.get(), &units);
  form->show();
  QElapsedTimer timer;
  timer.start();
  while (!(form->windowHandle() && form->windowHandle()->isExposed()) && timer.elapsed() < 5000)
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  settle();

  EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  TfrmMaterialXSetsSelection* selection = form->SelectionFrame();
  EXPECT_EQ(selection->SetTypeBox()->currentText().toStdString(), "Soil and interfaces");
  EXPECT_EQ(selection->GroupOrderBox()->currentText().toStdString(), "None");
  ASSERT_NE(form->SelectedMaterialTreeViewFrame(), nullptr);
  EXPECT_GT(form->SelectedMaterialTreeViewFrame()->PageControl()->count(), 1);
  EXPECT_TRUE(form->NextButton()->isVisible());

  // A click on Clay's row shows Clay (a copy, not the project's).
  TQvxMaterialX* clay = byName(form->ProjectMaterials(), "Clay");
  ASSERT_NE(clay, nullptr);
  EXPECT_NE(clay, byName(project.get(), "Clay"));
  TVirtualNode* row = selection->MaterialsTree().FindMaterialNode(clay);
  ASSERT_NE(row, nullptr);
  TQtVirtualTreeView* tree = selection->TreeView();
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(tree->IndexOf(row, 0)).center());
  settle();
  TVistarMaterialXViewFrame* shown = form->SelectedMaterialTreeViewFrame();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->Model().Materials()->GetMaterial(0), clay);
  EXPECT_EQ(selection->SelectedMaterial(), clay);

  // Next steps the tabs; on the last one it is disabled.
  QTest::mouseClick(form->NextButton(), Qt::LeftButton);
  settle();
  EXPECT_EQ(shown->PageControl()->currentIndex(), 1);
  while (form->NextButton()->isEnabled()) QTest::mouseClick(form->NextButton(), Qt::LeftButton);
  EXPECT_EQ(shown->PageControl()->currentIndex(), shown->PageControl()->count() - 1);
  ASSERT_TRUE(shown->MoveFocusToIP("gammaUnsat"));
  settle();
  EXPECT_TRUE(shown->ActiveTreeView()->HasNodeForIP("gammaUnsat"));
  grab(*form, "materialx_form_soil");

  // The plates: their set type has no group order.
  const int plates = selection->SetTypeBox()->findText("Plates");
  ASSERT_GE(plates, 0);
  selection->SetTypeBox()->setCurrentIndex(plates);
  settle();
  EXPECT_FALSE(selection->GroupOrderBox()->isEnabled());
  ASSERT_NE(form->SelectedMaterialTreeViewFrame(), nullptr);
  EXPECT_TRUE(form->SelectedMaterialTreeViewFrame()->Model().Materials()->GetMaterial(0)->ClassType().InheritsFrom(
      TQvxPlateMaterialX::StaticClassType()));
  grab(*form, "materialx_form_plate");

  // Back to the soils, grouped by model; Clay's frame is kept with its tab.
  selection->SetTypeBox()->setCurrentIndex(0);
  selection->GroupOrderBox()->setCurrentIndex(0);
  settle();
  ASSERT_TRUE(selection->SelectMaterial(clay));
  settle();
  EXPECT_EQ(form->SelectedMaterialTreeViewFrame(), shown);
  EXPECT_EQ(shown->PageControl()->currentIndex(), shown->Model().ActiveTab());
  grab(*form, "materialx_form_grouped");

  QTest::mouseClick(form->findChildren<QPushButton*>().last(), Qt::LeftButton);  // Close
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  settle();
  EXPECT_TRUE(form.isNull());
  EXPECT_EQ(project->Count(), 10);
}

}  // namespace qt_material_x_form_test

namespace qt_material_x_form_test {

// The multi-material form opens on the first group of the sorted list; a click
// on another group shows its materials side by side; closing frees it.
TEST(QtMaterialXForm, TheMultiMaterialFormShowsAGroupSideBySide) {
  test::ScopedStructuralMaterialsX materialsX;
  QvxPtr<TQvxMaterialXList> project = test::MakeProjectMaterialsX();
  TSystemOfUnits units;
  QPointer<TfrmVistarMultiMaterialX> form = new TfrmVistarMultiMaterialX(project.get(), &units);
  form->show();
  QElapsedTimer timer;
  timer.start();
  while (!(form->windowHandle() && form->windowHandle()->isExposed()) && timer.elapsed() < 5000)
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  settle();

  EXPECT_EQ(form->SelectionFrame(), nullptr);
  TfrMaterialXGroup* groups = form->GroupFrame();
  ASSERT_NE(groups, nullptr);
  QListWidget* list = groups->List();
  ASSERT_GT(list->count(), 1);
  for (int i = 1; i < list->count(); ++i) EXPECT_LT(list->item(i - 1)->text(), list->item(i)->text());
  ASSERT_NE(form->SelectedMaterialTreeViewFrame(), nullptr);
  EXPECT_EQ(form->SelectedMaterialTreeViewFrame()->Model().Materials()->GetCount(),
            groups->SelectedMaterialGroup()->Count());

  // The plates' group: Wall and Floor side by side (Property, Unit, two values, the empty column).
  QListWidgetItem* plates = nullptr;
  for (int i = 0; i < list->count(); ++i)
    if (static_cast<TQvxMaterialXList*>(list->item(i)->data(Qt::UserRole).value<void*>())->Count() == 2 &&
        !list->item(i)->text().contains(" - "))
      plates = list->item(i);
  ASSERT_NE(plates, nullptr);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(plates).center());
  settle();
  TVistarMaterialXViewFrame* shown = form->SelectedMaterialTreeViewFrame();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->Model().Materials()->GetCount(), 2);
  EXPECT_EQ(shown->TreeView(0)->View()->ColumnCount(), 5);
  grab(*form, "materialx_multi_form");

  form->close();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  settle();
  EXPECT_TRUE(form.isNull());
}

}  // namespace qt_material_x_form_test
