// The calculated-results forms driven through their controls: the entry form's
// unit label, variables, "Test Formula", OK and Cancel; the list form's
// buttons; and, on an X server, both forms shown (the entry form from the list
// form's "New") and grabbed (QVX_PICTURE_DIR keeps the pictures).
#include "ui/views/qt/CalculationResultForms.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <cstdlib>

#include "model/GenInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "tests/support/LocalizedNumbers.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/ScopedRegistry.h"
#include "tests/support/ViewWindowFixture.h"
#include "ui/views/ViewMenus.h"
#include "ui/views/qt/FrmVisualization.h"
#include "visualization/core/MenuEntry.h"

namespace qvx {
namespace calculation_result_forms_qt_test {

// Does nothing unless QVX_PICTURE_DIR is set, so a normal run writes no files.
void KeepPictureOf(QWidget& AWidget, const char* AName) {
  if (const char* dir = std::getenv("QVX_PICTURE_DIR"))
    AWidget.grab().save(QDir(QString::fromUtf8(dir)).filePath(QString::fromUtf8(AName)));
}

// Two categories, marked by ctNone, with three leaves that name a result. OCR also carries the
// parameter index 2, which the first test looks for again in the stored variable.
std::vector<TFormulaTreeNode> Tree() {
  return {{"Stresses",
           TContourType::ctNone,
           0,
           {{"Effective stress xx", TContourType::ctSigxxE, 0, {}}, {"OCR", TContourType::ctStateParameter, 2, {}}}},
          {"Deformations", TContourType::ctNone, 0, {{"Total displacement", TContourType::ctUtot, 0, {}}}}};
}

// The search is recursive, because the leaves lie below the top level, and it finds items in
// collapsed branches too. Of several equal texts the first is returned, and null when there is
// none.
QTreeWidgetItem* ItemNamed(QTreeWidget* ATree, const char* AText) {
  const QList<QTreeWidgetItem*> found =
      ATree->findItems(QString::fromUtf8(AText), Qt::MatchExactly | Qt::MatchRecursive);
  return found.isEmpty() ? nullptr : found.front();
}

// Two rounds on the same entry: the first edits everything and cancels, the second makes a smaller
// edit and presses OK. The entry is checked after each, so a change written too early would show
// after the first.
TEST(CalculationResultFormTest, TheFormEditsUnitVariablesAndFormulaAndStoresOnlyOnOk) {
  test::ScopedRegistry registry;
  auto data = test::CreateDataModel();
  TCalculatedResult entry;
  entry.SetDescription("Ratio");
  entry.SetQuantityType("L");
  const std::vector<TFormulaTreeNode> tree = Tree();
  {
    TCalculationResultForm form(nullptr, entry, data.get(), tree);
    EXPECT_EQ(form.windowTitle(), "Calculation result");
    EXPECT_EQ(form.DescriptionEdit()->text(), "Ratio");
    EXPECT_EQ(form.UnitBox()->count(), 18);
    form.UnitBox()->setCurrentText("F/L^2");
    // The expected label is computed through the same unit conversion of the data model, so the
    // test does not depend on the units chosen there.
    const std::string stress = data->GenInfo()->QuantityTypeToString(TGenInfo::GetQuantityTypeFromString("F/L^2"));
    EXPECT_EQ(form.UnitLabel()->text().toStdString(), stress);
    // Unlike "F/L^2", which is turned into the project's units, this text is shown as it is.
    form.UnitBox()->setCurrentText("per tree");
    EXPECT_EQ(form.UnitLabel()->text(), "per tree");
    EXPECT_EQ(form.ContourTree()->topLevelItemCount(), 2);
    EXPECT_FALSE(form.ContourTree()->topLevelItem(0)->isExpanded());

    // A category adds nothing; leaves add their results.
    form.ContourTree()->setCurrentItem(ItemNamed(form.ContourTree(), "Stresses"));
    form.AddButton()->click();
    EXPECT_EQ(form.ValuesList()->count(), 0);
    // Variables are named in the order they are added: A is the stress, B is OCR and C is the
    // displacement.
    for (const char* leaf : {"Effective stress xx", "OCR", "Total displacement"}) {
      form.ContourTree()->setCurrentItem(ItemNamed(form.ContourTree(), leaf));
      form.AddButton()->click();
    }
    ASSERT_EQ(form.ValuesList()->count(), 3);
    EXPECT_TRUE(form.ValuesList()->item(1)->text().startsWith("B = "));
    // Removes C, the last one, so the names A and B used in the formulas below remain.
    form.ValuesList()->setCurrentRow(2);
    form.DeleteButton()->click();
    EXPECT_EQ(form.ValuesList()->count(), 2);

    QString shown;
    bool error = false;
    // Replaces the message box, which would otherwise wait for a user, and records the text and
    // whether it was an error.
    form.ShowMessage = [&](const QString& AText, bool AError) {
      shown = AText;
      error = AError;
    };
    form.FormulaEdit()->setText("(A + B) / 4");
    form.TestButton()->click();
    EXPECT_FALSE(error);
    // A result of 0.5 means that A + B came to 2, as it does with 1 for each variable: (1 + 1) /
    // 4. The number is written with the local decimal sign.
    EXPECT_EQ(shown.toStdString(), "Result = " + test::LocalizedNumbers("0.5"));
    form.FormulaEdit()->setText("A +* B");
    form.TestButton()->click();
    EXPECT_TRUE(error) << "a formula the engine cannot read is reported";
    EXPECT_FALSE(shown.isEmpty());
    form.CancelButton()->click();
    EXPECT_EQ(form.result(), QDialog::Rejected);
  }
  // The unit box was changed and two variables were in the list, yet the entry still has its old
  // unit and no variables.
  EXPECT_EQ(entry.QuantityType(), "L") << "Cancel stores nothing";
  EXPECT_EQ(entry.Variables().Count(), 0);
  {
    // Cancel left the entry without variables, so the one added here becomes A and the formula
    // "A/2" refers to OCR.
    TCalculationResultForm form(nullptr, entry, data.get(), tree);
    form.DescriptionEdit()->setText("Half");
    form.UnitBox()->setCurrentText("%");
    form.FormulaEdit()->setText("A/2");
    form.ContourTree()->setCurrentItem(ItemNamed(form.ContourTree(), "OCR"));
    form.AddButton()->click();
    form.OkButton()->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
  }
  EXPECT_EQ(entry.Description(), "Half");
  EXPECT_EQ(entry.QuantityType(), "%");
  EXPECT_EQ(entry.Formula(), "A/2");
  ASSERT_EQ(entry.Variables().Count(), 1);
  // The variable is kept as a result type with its index, here 2, so it does not depend on the
  // text shown in the tree.
  EXPECT_EQ(entry.Variables().Items(0)->ContourType, TContourType::ctStateParameter);
  EXPECT_EQ(entry.Variables().Items(0)->ParamIndex, 2);
}

// The list takes over ownership of the entry. The unit "L" is what appears in brackets in the
// list, as in "One [L]".
void AddEntry(TCalculatedResults& AList, const std::string& ADescription) {
  auto entry = std::make_unique<TCalculatedResult>();
  entry->SetDescription(ADescription);
  entry->SetQuantityType("L");
  AList.Add(std::move(entry));
}

TEST(CalculationResultsFormTest, TheButtonsWorkOnTheSelectedLines) {
  test::ScopedRegistry registry;
  TCalculatedResults project, global;
  AddEntry(global, "One");
  AddEntry(global, "Two");
  // No data model is given: the editor is replaced below, so the entry form, which would use it,
  // is not opened here.
  TCalculationResultsForm form(nullptr, &project, &global, nullptr, Tree());
  std::vector<std::string> edited;
  bool ok = true;
  // Stands in for the entry form: it notes which entry was to be edited and answers as OK or
  // Cancel would. ok is captured by reference, so changing it later changes the answer.
  form.Editor = [&](TCalculatedResult& AEntry) {
    edited.push_back(AEntry.Description());
    return ok;
  };
  EXPECT_EQ(form.GlobalList()->count(), 2);
  EXPECT_EQ(form.GlobalList()->item(0)->text(), "One [L]");
  form.Button("btnGlobalNew")->click();
  // With two entries in the list the new one is numbered 3, the count plus one.
  EXPECT_EQ(edited.back(), "Calculation result 3");
  ASSERT_EQ(form.GlobalList()->count(), 3);
  EXPECT_EQ(form.GlobalList()->currentRow(), 2);
  form.Button("btnGlobalDelete")->click();
  EXPECT_EQ(form.GlobalList()->count(), 2);
  EXPECT_EQ(form.GlobalList()->currentRow(), 1) << "the new last line";
  form.GlobalList()->setCurrentRow(0);
  // Works on the selected row 0, so "One" has to appear in the project list.
  form.Button("btnToProject")->click();
  ASSERT_EQ(form.ProjectList()->count(), 1);
  EXPECT_EQ(form.ProjectList()->item(0)->text(), "One [L]");
  ok = false;
  // No row is selected by hand, so this relies on the entry just brought over being the selected
  // one.
  form.Button("btnProjectEdit")->click();
  EXPECT_EQ(edited.back(), "One");
  // Cancelling the edit of an existing entry keeps it in the list.
  EXPECT_EQ(project.Count(), 1);
  form.Button("btnProjectDelete")->click();
  EXPECT_EQ(form.ProjectList()->count(), 0);
  form.Button("btnProjectEdit")->click();  // nothing selected: nothing happens
  // Still the two calls from New and from the first Edit.
  EXPECT_EQ(edited.size(), 2u);
}

TEST(CalculationResultsFormTest, UnderX_BothFormsShowAndNewOpensTheEntryForm) {
  test::ScopedRegistry registry;
  auto data = test::CreateDataModel();
  TCalculatedResults project, global;
  AddEntry(project, "Mobilised shear");
  AddEntry(global, "Stress ratio");
  TCalculationResultsForm form(nullptr, &project, &global, data.get(), Tree());
  bool seenEntryForm = false;
  // exec does not return until the form is closed, so the steps are queued before it and run
  // inside its event loop.
  QTimer::singleShot(0, [&] {
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    KeepPictureOf(form, "calculation_results_form.png");
    // Each button must be wide enough for its text; this is checked after the window is exposed,
    // when the layout is done.
    for (QPushButton* button : form.findChildren<QPushButton*>())
      EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
    // Queued before New is clicked, because that click does not return while the entry form is
    // open. This inner step then runs in the entry form's own event loop.
    QTimer::singleShot(0, [&] {
      // The entry form is made inside the click, so there is no pointer to it. It is looked up
      // among the top-level windows by type and by being visible.
      for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* entry = dynamic_cast<TCalculationResultForm*>(top); entry && entry->isVisible()) {
          seenEntryForm = true;
          EXPECT_TRUE(QTest::qWaitForWindowExposed(entry));
          entry->ContourTree()->expandAll();
          entry->UnitBox()->setCurrentText("F/L^2");
          entry->ContourTree()->setCurrentItem(ItemNamed(entry->ContourTree(), "Effective stress xx"));
          entry->AddButton()->click();
          entry->FormulaEdit()->setText("A*2");
          // Gives the form time to handle pending events, so the picture shows the texts just set.
          QTest::qWait(20);
          KeepPictureOf(*entry, "calculation_result_form.png");
          for (QLabel* label : entry->findChildren<QLabel*>())
            EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
          entry->OkButton()->click();
        }
      // Clicked whether or not an entry form was found, so exec can end and the missing form is
      // reported by the check on seenEntryForm.
      form.Button("btnClose")->click();
    });
    form.Button("btnProjectNew")->click();
  });
  form.exec();
  EXPECT_TRUE(seenEntryForm);
  ASSERT_EQ(project.Count(), 2);
  // The project list had one entry, so the new one is number 2. Only its formula and unit were
  // changed in the form.
  EXPECT_EQ(project.Items(1)->Description(), "Calculation result 2");
  EXPECT_EQ(project.Items(1)->Formula(), "A*2");
  EXPECT_EQ(project.Items(1)->QuantityType(), "F/L^2");
}

TEST(CalculationResultsFormTest, AViewsCustomFormulasCommandOpensTheListForm) {
  test::ViewWindowFixture f;
  // The menu entry is found by its caption including the "&" that marks the shortcut letter.
  TMenuEntry* command = f.Window().Menus().Find("Custom f&ormulas");
  ASSERT_NE(command, nullptr);
  // Checks that the entry has a handler before it is called below.
  ASSERT_TRUE(command->OnClick());
  bool seen = false;
  // Queued first, because the command does not return until the list form it opens is closed by
  // the click in here.
  QTimer::singleShot(0, [&] {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* form = dynamic_cast<TCalculationResultsForm*>(top); form && form->isVisible()) {
        seen = true;
        // Titled as the item that opened it.
        EXPECT_EQ(form->windowTitle(), "Custom formulas");
        form->Button("btnClose")->click();
      }
  });
  command->OnClick()(*command);
  EXPECT_TRUE(seen);
}

}  // namespace calculation_result_forms_qt_test
}  // namespace qvx
