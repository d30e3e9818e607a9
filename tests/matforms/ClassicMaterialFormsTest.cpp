// The classic "Material sets" forms over the strip (2D) and box (3D) samples
// opened with their classic material file, through the material views'
// service as the model-information tables open them: the first material of the
// first set type shown at once, its pages stepped by Next clicks, a value read
// off the picture with its unit, the shown material kept, a group node taking
// the view away; the multi-materials form on its first group; both closed,
// freeing themselves; an empty project's forms open empty.
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QComboBox>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "materials/classic/MaterialsStructural.h"
#include "materials/classic/QvxMaterialList.h"
#include "materials/classic/QvxMaterials.h"
#include "materials/views/classic/MaterialGroups.h"
#include "materials/views/qt/QtClassicMaterialForms.h"
#include "materials/views/qt/QtDisplayUnitsSelector.h"
#include "materials/views/qt/QtMaterialSelection.h"
#include "materials/views/qt/QtMaterialViews.h"
#include "objects/SystemOfUnits.h"
#include "tests/matforms/OpenedSample.h"
#include "tests/support/LocalizedNumbers.h"
#include "tests/support/ScopedPlotOutputs.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/TextRecordingPaintDevice.h"
#include "ui/explorer/qt/QtVirtualTreeView.h"
#include "visualization/core/qt/QtPlotOutput.h"
#include "materials/views/qt/MaterialViewsService.h"
#include "tests/support/WindowTestSteps.h"

namespace qvx {
namespace classic_material_forms_test {

using qvx::test::TextRecordingPaintDevice;
using qvx::test::TOpenedSample;

void freeClosed() {
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  test::SettleEvents();
}

void checkSample(sample::TSampleKind AKind, int ASoilPages, const std::string& APicture) {
  TOpenedSample sample(AKind, true);
  ASSERT_TRUE(sample.Loaded()) << sample.Problems();
  auto* handle = dynamic_cast<TQvxMaterialListHandle*>(sample.ClassicMaterials());
  ASSERT_NE(handle, nullptr);
  TQvxMaterialList* list = &handle->List();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Count(), 2);
  const TMaterialViewsService& service = MaterialViewsService();
  ASSERT_TRUE(service.ShowClassicMaterialSets && service.SetMaterialClientIs3D);
  service.SetMaterialClientIs3D(sample.Is3D());
  service.SetMaterialClientAllowFlow(!sample.Is3D());
  const TSystemOfUnits* units = sample.Units();

  QPointer<QWidget> opened = service.ShowClassicMaterialSets(nullptr, sample.ClassicMaterials(), units);
  auto* form = dynamic_cast<TfrmVistarMaterials*>(opened.data());
  ASSERT_NE(form, nullptr);
  test::WaitExposed(*form);
  EXPECT_EQ(form->windowTitle().toStdString(), "Material sets");
  EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  TfrmMaterialSelection* selection = form->SelectionFrame();
  ASSERT_NE(selection, nullptr);
  EXPECT_EQ(selection->SetTypeBox()->currentIndex(), 0);

  // The first material of the first set type is shown at once, its pages in tabs.
  TMaterialView* view = form->MaterialView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->Material(), selection->Model().GetSelectedMaterial());
  ASSERT_EQ(view->PageCount(), ASoilPages);
  ASSERT_NE(view->PageControl(), nullptr);
  QPushButton* next = form->NextButton();
  EXPECT_TRUE(next->isVisible());
  int steps = 0;
  while (next->isEnabled() && steps < 10) {
    QTest::mouseClick(next, Qt::LeftButton);
    test::SettleEvents();
    ++steps;
    EXPECT_EQ(view->PageControl()->currentIndex(), steps);
  }
  EXPECT_EQ(steps, ASoilPages - 1);
  view->PageControl()->setCurrentIndex(0);
  test::SettleEvents();
  test::GrabToPictureDir(*form, APicture);
  const QStringList texts = test::ShownTexts(*form);
  EXPECT_TRUE(texts.contains("General")) << texts.join(" | ").toStdString();
  const int unit = texts.indexOf("kN/m\u00b3");
  ASSERT_GE(unit, 0) << texts.join(" | ").toStdString();
  const QStringList around = texts.mid(unit, 3);
  // Values are written with the user's decimal separator.
  const auto shown = [&around](const char* AValue) {
    return around.contains(QString::fromStdString(test::LocalizedNumbers(AValue)));
  };
  EXPECT_TRUE(shown("17.00") || shown("16.00") || shown("24.00")) << around.join(" | ").toStdString();

  // The shown material again: the view stays; a second material: a new view.
  const int created = form->ViewsCreated();
  form->ShowMaterial(view->Material());
  EXPECT_EQ(form->ViewsCreated(), created);
  TQtVirtualTreeView* tree = selection->TreeView();
  ASSERT_GE(tree->RootNode()->Children.size(), 2u);
  TVirtualNode* second = tree->RootNode()->Children[1];
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(tree->IndexOf(second, 0)).center());
  test::SettleEvents();
  ASSERT_NE(form->MaterialView(), nullptr);
  EXPECT_EQ(form->ViewsCreated(), created + 1);
  EXPECT_NE(form->MaterialView()->Material(), nullptr);

  // Grouped by model, the group row has no material: the view goes.
  selection->GroupOrderBox()->setCurrentIndex(0);
  test::SettleEvents();
  TVirtualNode* group = tree->RootNode()->Children.empty() ? nullptr : tree->RootNode()->Children[0];
  ASSERT_NE(group, nullptr);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(tree->IndexOf(group, 0)).center());
  test::SettleEvents();
  EXPECT_EQ(form->MaterialView(), nullptr);
  EXPECT_FALSE(next->isVisible());

  // The multi-materials form: its first group (sorted) side by side.
  ASSERT_TRUE(service.ShowClassicMultiMaterials);
  QPointer<QWidget> openedMulti = service.ShowClassicMultiMaterials(nullptr, sample.ClassicMaterials(), units);
  auto* multi = dynamic_cast<TfrmVistarMultiMaterials*>(openedMulti.data());
  ASSERT_NE(multi, nullptr);
  test::WaitExposed(*multi);
  ASSERT_GE(multi->GroupList()->count(), 1);
  EXPECT_EQ(multi->GroupList()->currentRow(), 0);
  for (int i = 1; i < multi->GroupList()->count(); ++i)
    EXPECT_LT(multi->GroupList()->item(i - 1)->text(), multi->GroupList()->item(i)->text());
  ASSERT_NE(multi->MaterialView(), nullptr);
  EXPECT_EQ(multi->MaterialListFilter()->Count(), multi->SelectedGroup()->GetModelsCount());
  // Print set-up, print and copy are shown, beside the display units.
  EXPECT_TRUE(multi->findChild<QPushButton*>("btnDisplayUnits")->isVisible());
  for (const char* name : {"btnSetup", "btnPrint", "btnCopyToClipboard"})
    EXPECT_TRUE(multi->findChild<QPushButton*>(name)->isVisible()) << name;
  {
    QApplication::clipboard()->clear();
    QTest::mouseClick(multi->findChild<QPushButton*>("btnCopyToClipboard"), Qt::LeftButton);
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->hasImage());
    test::ScopedTempFolder pages;
    const std::string pdf = pages.Path("group.pdf");
    {
      test::ScopedPagePrinter printer(std::make_shared<TQtPagePrinter>(pdf));
      QTest::mouseClick(multi->findChild<QPushButton*>("btnPrint"), Qt::LeftButton);
    }
    std::ifstream in(pdf, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(bytes.rfind("%PDF-", 0), 0u);
  }
  EXPECT_EQ(multi->NextButton()->isVisible(), multi->MaterialView()->GetNextVisible());
  test::GrabToPictureDir(*multi, APicture + "_multi");

  // The display units: the button's pop-up; a force unit chosen shows in the values' units, and the
  // project's units come back.
  QPushButton* displayUnits = multi->findChild<QPushButton*>("btnDisplayUnits");
  ASSERT_NE(displayUnits, nullptr);
  EXPECT_TRUE(displayUnits->isVisible());
  EXPECT_TRUE(displayUnits->isEnabled());
  EXPECT_TRUE(test::ShownTexts(*multi).contains("kN/m\u00b3")) << test::ShownTexts(*multi).join(" | ").toStdString();
  QTest::mouseClick(displayUnits, Qt::LeftButton);
  test::SettleEvents();
  EXPECT_TRUE(multi->UnitsSelector()->PopUpMenu()->isVisible());
  multi->UnitsSelector()->Item("miKlbf")->trigger();
  multi->UnitsSelector()->PopUpMenu()->hide();
  test::SettleEvents();
  {
    const QStringList texts = test::ShownTexts(*multi);
    EXPECT_TRUE(texts.contains("kip/m\u00b3")) << texts.join(" | ").toStdString();
    EXPECT_FALSE(texts.contains("kN/m\u00b3")) << texts.join(" | ").toStdString();
  }
  test::GrabToPictureDir(*multi, APicture + "_multi_kip");
  multi->UnitsSelector()->Item("miBackToProjectUnits")->trigger();
  test::SettleEvents();
  EXPECT_TRUE(test::ShownTexts(*multi).contains("kN/m\u00b3"));

  // Another group: the previous view and filter go first.
  if (multi->GroupList()->count() > 1) {
    QListWidget* groups = multi->GroupList();
    QTest::mouseClick(groups->viewport(), Qt::LeftButton, {}, groups->visualItemRect(groups->item(1)).center());
    test::SettleEvents();
    EXPECT_EQ(multi->SelectedGroup()->FullyQualifiedName(), groups->item(1)->text().toStdString());
    ASSERT_NE(multi->MaterialView(), nullptr);
    EXPECT_EQ(multi->MaterialView()->Materials()->GetMaterial(0), multi->SelectedGroup()->Models().front());
  }

  QTest::mouseClick(form->findChild<QPushButton*>("btnOk"), Qt::LeftButton);
  QTest::mouseClick(multi->findChild<QPushButton*>("btnOk"), Qt::LeftButton);
  freeClosed();
  EXPECT_TRUE(opened.isNull());
  EXPECT_TRUE(openedMulti.isNull());
  EXPECT_EQ(list->Count(), 2);

  // Opened again: a new form.
  QPointer<QWidget> again = service.ShowClassicMaterialSets(nullptr, sample.ClassicMaterials(), units);
  ASSERT_FALSE(again.isNull());
  EXPECT_NE(dynamic_cast<TfrmVistarMaterials*>(again.data())->MaterialView(), nullptr);
  again->close();
  freeClosed();
  EXPECT_TRUE(again.isNull());
}

TEST(ClassicMaterialFormsTest, TheStripSamplesMaterialsAreShownPageByPage) {
  checkSample(sample::TSampleKind::skStrip, 6, "classic_material_sets_strip");
}

TEST(ClassicMaterialFormsTest, TheBoxSamplesMaterialsAreShownPageByPage) {
  checkSample(sample::TSampleKind::skBox, 5, "classic_material_sets_box");
}

TEST(ClassicMaterialFormsTest, AProjectWithoutClassicMaterialsOpensEmptyForms) {
  QvxPtr<TQvxMaterialList> empty = TQvxMaterialList::Create(nullptr, true);
  TSystemOfUnits units;
  QPointer<TfrmVistarMaterials> form = new TfrmVistarMaterials(nullptr, empty.get(), {}, &units, true);
  QPointer<TfrmVistarMultiMaterials> multi = new TfrmVistarMultiMaterials(nullptr, empty.get(), {}, &units, true);
  form->show();
  multi->show();
  test::SettleEvents();
  EXPECT_EQ(form->MaterialView(), nullptr);
  EXPECT_FALSE(form->NextButton()->isVisible());
  EXPECT_EQ(multi->GroupList()->count(), 0);
  EXPECT_EQ(multi->MaterialView(), nullptr);
  EXPECT_TRUE(multi->NextButton()->isVisible());  // as designed
  form->close();
  multi->close();
  freeClosed();
  EXPECT_TRUE(form.isNull());
  EXPECT_TRUE(multi.isNull());
}

// The shown material leaves the project's list: the tree is built again and the form never shows the freed
// material (nor anything of its view); the one left can be shown; the last one leaving takes the view away.
TEST(ClassicMaterialFormsTest, AMaterialLeavingTheListIsNeverShownAgain) {
  QvxPtr<TQvxMaterialList> list = TQvxMaterialList::Create(nullptr, true);
  for (const char* name : {"Wall", "Floor"}) {
    QvxPtr<TMatPlate2D> plate = TMatPlate2D::Create(nullptr);
    plate->SetIdentification(name);
    list->Add(plate.release());
  }
  TSystemOfUnits units;
  QPointer<TfrmVistarMaterials> form = new TfrmVistarMaterials(nullptr, list.get(), {}, &units, true);
  form->show();
  test::SettleEvents();
  ASSERT_NE(form->MaterialView(), nullptr);
  TQvxMaterial* shown = form->MaterialView()->Material();
  ASSERT_NE(shown, nullptr);
  list->Remove(shown);  // frees it
  test::SettleEvents();
  ASSERT_EQ(list->Count(), 1);
  if (form->MaterialView()) {
    EXPECT_EQ(form->MaterialView()->Material(), list->GetMaterial(0));
  }
  ASSERT_TRUE(form->SelectionFrame()->Model().SelectMaterial(list->GetMaterial(0)));
  test::SettleEvents();
  ASSERT_NE(form->MaterialView(), nullptr);
  EXPECT_EQ(form->MaterialView()->Material(), list->GetMaterial(0));
  list->Remove(list->GetMaterial(0));
  test::SettleEvents();
  EXPECT_EQ(form->MaterialView(), nullptr);
  form->close();
  freeClosed();
  EXPECT_TRUE(form.isNull());
}

// The multi-materials form makes its groups again when a material leaves: the group keeps its place, the
// view shows what is left; the last material leaving empties the list.
TEST(ClassicMaterialFormsTest, TheGroupsAreMadeAgainWhenAMaterialLeaves) {
  QvxPtr<TQvxMaterialList> list = TQvxMaterialList::Create(nullptr, true);
  for (const char* name : {"Wall", "Floor"}) {
    QvxPtr<TMatPlate2D> plate = TMatPlate2D::Create(nullptr);
    plate->SetIdentification(name);
    list->Add(plate.release());
  }
  TSystemOfUnits units;
  QPointer<TfrmVistarMultiMaterials> form = new TfrmVistarMultiMaterials(nullptr, list.get(), {}, &units, true);
  form->show();
  test::SettleEvents();
  ASSERT_EQ(form->GroupList()->count(), 1);
  ASSERT_NE(form->MaterialView(), nullptr);
  EXPECT_EQ(form->MaterialListFilter()->Count(), 2);
  list->Remove(list->GetMaterial(0));
  test::SettleEvents();
  ASSERT_EQ(form->GroupList()->count(), 1);
  ASSERT_NE(form->MaterialView(), nullptr);
  EXPECT_EQ(form->MaterialListFilter()->Count(), 1);
  EXPECT_EQ(form->MaterialView()->Materials()->GetMaterial(0), list->GetMaterial(0));
  list->Remove(list->GetMaterial(0));
  test::SettleEvents();
  EXPECT_EQ(form->GroupList()->count(), 0);
  EXPECT_EQ(form->MaterialView(), nullptr);
  form->close();
  freeClosed();
  EXPECT_TRUE(form.isNull());
}

}  // namespace classic_material_forms_test
}  // namespace qvx
