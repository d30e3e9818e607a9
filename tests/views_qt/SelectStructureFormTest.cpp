// The structure-type form: its entries and buttons, and a structure window
// over the selection model that asks through it (the form driven while its
// modal loop runs). On an X server the form is grabbed (QVX_PICTURE_DIR keeps it).
#include "ui/views/qt/SelectStructureForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <functional>
#include <memory>

#include "model/datamodel/NodeStressPoints.h"
#include "project/manager/SelectionManager.h"
#include "tests/support/ModelViewFixtures.h"
#include "tests/support/PickingRenderer.h"
#include "tests/support/ScopedRegistry.h"

namespace qvx {
namespace select_structure_form_test {

using enum TStructureType;

TEST(SelectStructureModelTest, TheTypesComeInTypeOrderWithTheFirstChosen) {
  // The set is written out of order on purpose for the check: the entries follow the order of the
  // type, not that of this list.
  TSelectStructureModel model(TStructureTypeSet{fsGeoGrid, fsBeam, fsPlate});
  ASSERT_EQ(model.Entries().size(), 3u);
  EXPECT_EQ(model.Entries()[0].Type, fsBeam);
  EXPECT_EQ(model.Entries()[1].Type, fsPlate);
  EXPECT_EQ(model.Entries()[2].Type, fsGeoGrid);
  EXPECT_FALSE(model.Entries()[2].Name.empty());
  EXPECT_EQ(model.GetSelectedStructure(), fsBeam);
  model.SetSelectedIndex(2);
  EXPECT_EQ(model.GetSelectedStructure(), fsGeoGrid);
  // Valid positions are 0 to 2. One beyond them is accepted and means that nothing is chosen,
  // which gives fsNone and no exception.
  model.SetSelectedIndex(7);
  EXPECT_EQ(model.GetSelectedStructure(), fsNone);
  EXPECT_EQ(TSelectStructureModel(TStructureTypeSet{}).GetSelectedStructure(), fsNone);
}

// Runs ADo on the form once its modal loop runs and answers what Choose gave.
TStructureChoice ChooseWhile(TStructureTypeSet ATypes, const std::function<void(TSelectStructureForm&)>& ADo) {
  // Choose blocks in its modal loop, so the work is queued first and runs from inside that loop.
  // The form is created by Choose and has to be looked up among the top-level widgets. ADo must
  // close it, or Choose does not return.
  QTimer::singleShot(0, [ADo] {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* form = dynamic_cast<TSelectStructureForm*>(top); form && form->isVisible()) ADo(*form);
  });
  return TSelectStructureForm::Choose(ATypes);
}

TEST(SelectStructureFormTest, TheButtonsViewSelectOrCancel) {
  test::ScopedRegistry registry;
  const TStructureTypeSet types{fsPlate, fsGeoGrid};
  // No row is touched, so the answer is the first entry, the plate.
  const TStructureChoice view = ChooseWhile(types, [](TSelectStructureForm& AForm) { AForm.ViewButton()->click(); });
  EXPECT_EQ(view.Action, TStructureChoiceAction::scView);
  EXPECT_EQ(view.Type, fsPlate);
  const TStructureChoice select = ChooseWhile(types, [](TSelectStructureForm& AForm) {
    AForm.StructureList()->setCurrentRow(1);
    // The key goes to the form and not to a button, so it is the default button that answers.
    QTest::keyClick(&AForm, Qt::Key_Return);
  });
  EXPECT_EQ(select.Action, TStructureChoiceAction::scSelect) << "Select is the default button";
  EXPECT_EQ(select.Type, fsGeoGrid);
  const TStructureChoice escape =
      ChooseWhile(types, [](TSelectStructureForm& AForm) { QTest::keyClick(&AForm, Qt::Key_Escape); });
  // Cancelling gives fsNone even though the list starts with a chosen entry.
  EXPECT_EQ(escape.Action, TStructureChoiceAction::scCancel);
  EXPECT_EQ(escape.Type, fsNone);
}

TEST(SelectStructureFormTest, UnderX_AStructureWindowAsksThroughTheFormAndViewOpensTheSelection) {
  test::ScopedRegistry registry;
  test::ModelViewSetting setting(
      [](TDataModel& AModel) {
        test::BuildSelectionModel(AModel);
        AModel.SetIs3D(true);
      },
      TProjectType::ptQuelto3DComplete, 3);
  const test::ScopedPickingRendererClass picking;
  TDataModel& model = setting.Model();
  TNodeStressPointList pre{&model.Nodes(), &model.StressPoints(), &model.StructureList()};
  TSelectionManager selection{&model, nullptr, &pre, nullptr};
  // The selection manager lives on this test's stack and is destroyed before the setting, so it is
  // taken out of the project again below.
  setting.Project().SetSelectionManager(&selection);
  test::TFarEyeWorld world;
  auto view = setting.MakeView();
  view->SwitchPlotWorld(&world);
  // The chooser is global state. It is set back to an empty one after the drag so that later tests
  // do not open this form.
  InstallSelectStructureForm();
  TManipulatorStructureSelectRect tool(view.get());
  int opened = 0;
  tool.SetOnSelection([&](TObject*) { ++opened; });

  QStringList offered;
  QImage picture;
  // Queued before the drag, because the form opens modally while the tool handles the mouse and
  // would otherwise wait for an answer. The texts and the picture are copied out here, since the
  // form is closed by the click at the end.
  QTimer::singleShot(0, [&] {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* form = dynamic_cast<TSelectStructureForm*>(top); form && form->isVisible()) {
        // The picture and the button widths are only meaningful once the form is laid out and on
        // screen.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form));
        for (int i = 0; i < form->StructureList()->count(); ++i) offered << form->StructureList()->item(i)->text();
        picture = form->grab().toImage();
        for (QPushButton* button : {form->ViewButton(), form->SelectButton(), form->CancelButton()})
          EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
        form->ViewButton()->click();
      }
  });
  // Around (0, 0) from the left: the beam and the node-to-node anchor lie inside.
  tool.MouseDown(TManMouseButton::mmbLeft, {}, 95, 295);
  // The drag spans 10 by 10 pixels from (95, 295) to (105, 305), centred on (100, 300), where the
  // model's origin is drawn.
  tool.MouseMove(105, 305);
  tool.MouseUp(105, 305);
  // Both resets stand before the assertions, as a failed ASSERT leaves the test at once and would
  // skip them.
  SetStructureTypeChooser({});
  setting.Project().SetSelectionManager(nullptr);

  // The form offers just the types caught in the rectangle, here two.
  ASSERT_EQ(offered.size(), 2) << offered.join(", ").toStdString();
  // View was clicked with the first entry still chosen, so only the beam is selected although the
  // anchor was caught as well.
  EXPECT_EQ(selection.GetSelectedElementTypes(), TModelComponentSet{TModelComponentType::esBeam});
  // The callback runs once for the whole drag, not once per structure caught.
  EXPECT_EQ(opened, 1);
  ASSERT_FALSE(picture.isNull());
  EXPECT_GE(picture.width(), 330);
  EXPECT_GE(picture.height(), 260);
  if (const char* dir = std::getenv("QVX_PICTURE_DIR"))
    picture.save(QDir(QString::fromUtf8(dir)).filePath("select_structure_form.png"));
}

}  // namespace select_structure_form_test
}  // namespace qvx
