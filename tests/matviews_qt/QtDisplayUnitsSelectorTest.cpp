// The display-units pop-up: its items and groups, the check marks of the
// current units (letter case ignored), a click changing one quantity with one
// change event, and the way back to the project's units for every quantity.
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QMenu>

#include <gtest/gtest.h>

#include "materials/views/qt/QtDisplayUnitsSelector.h"
#include "objects/SystemOfUnits.h"

using namespace qvx;

namespace qt_display_units_selector_test {

// Drives the units pop-up through its actions, without a mouse, and reads the results from two
// unit systems. Bound ties one selector to a presentation system, which the clicks change, and to
// a project system, which supplies the units to go back to and must stay as it was. The callback
// counts change events, so a test can tell one event from several. Check marks are brought up to
// date by UpdateChecks(), which the tests call after setting a unit directly.
struct Bound {
  // Both systems are declared before the selector that is given their addresses, so they are
  // destroyed after it.
  TSystemOfUnits Project;
  TSystemOfUnits Presentation;
  TdmUnitsSelector Selector;
  int Changes = 0;
  Bound() {
    // The two systems start equal, so every difference seen later comes from the test's own steps.
    Presentation.CopyUnitsFrom(&Project);
    // The callback captures this, so a Bound must stay where it was made: a copy's selector would
    // count into the original.
    Selector.Bind(&Presentation, &Project, [this] { ++Changes; });
  }
};

TEST(QtDisplayUnitsSelector, TheMenuHoldsTheUnitItemsInTheirGroups) {
  Bound bound;
  const QList<QAction*> top = bound.Selector.PopUpMenu()->actions();
  // The way back, a separator and seven groups: 1 + 1 + 7 = 9. It is an assertion because the
  // lines below index up to top[8].
  ASSERT_EQ(top.size(), 9);
  EXPECT_EQ(top[0]->objectName().toStdString(), "miBackToProjectUnits");
  EXPECT_EQ(top[0]->text().toStdString(), "Back to project units");
  EXPECT_TRUE(top[1]->isSeparator());
  const char* groups[] = {"Length", "Force", "Time", "Temperature", "Energy", "Power", "Mass"};
  // The offset of 2 skips the first item and the separator: i = 0 reads top[2], Length, and i = 6
  // reads top[8], Mass.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(top[i + 2]->text().toStdString(), groups[i]);

  // Length, force and time: exclusive groups; every item's hint is its caption.
  for (const char* name : {"miM", "miKlbf", "miDay"}) {
    QAction* item = bound.Selector.Item(name);
    ASSERT_NE(item, nullptr) << name;
    EXPECT_TRUE(item->isCheckable());
    ASSERT_NE(item->actionGroup(), nullptr) << name;
    EXPECT_TRUE(item->actionGroup()->isExclusive());
    EXPECT_EQ(item->statusTip(), item->text());
  }
  EXPECT_EQ(bound.Selector.Item("miKlbf")->text().toStdString(), "kip");
  EXPECT_EQ(bound.Selector.Item("miCelsius")->text().toStdString(), "\u00b0C");
  // Temperature, energy and power: checkable without group; of the mass items only kg and lb.
  for (const char* name : {"miKelvin", "miJoules", "miWatt", "miKiloGram", "miPound"}) {
    EXPECT_TRUE(bound.Selector.Item(name)->isCheckable()) << name;
    EXPECT_EQ(bound.Selector.Item(name)->actionGroup(), nullptr) << name;
  }
  for (const char* name : {"miTon", "miKiloTon", "miKiloPound"})
    EXPECT_FALSE(bound.Selector.Item(name)->isCheckable()) << name;
}

TEST(QtDisplayUnitsSelector, ThePopUpChecksTheCurrentUnitsIgnoringLetterCase) {
  Bound bound;
  // The capital M must still mark miM. miMm stays unmarked, so the whole unit name is compared and
  // not just its start.
  bound.Presentation.Length->SetPresentationUnit("M");
  bound.Presentation.Force->SetPresentationUnit("kN");
  bound.Selector.UpdateChecks();
  EXPECT_TRUE(bound.Selector.Item("miM")->isChecked());
  EXPECT_FALSE(bound.Selector.Item("miMm")->isChecked());
  EXPECT_TRUE(bound.Selector.Item("miKN")->isChecked());
  // Another unit afterwards moves the mark.
  bound.Presentation.Length->SetPresentationUnit("ft");
  bound.Selector.UpdateChecks();
  EXPECT_FALSE(bound.Selector.Item("miM")->isChecked());
  EXPECT_TRUE(bound.Selector.Item("miFoot")->isChecked());
  // Shown at the position asked for.
  bound.Selector.PopUp(40, 30);
  EXPECT_TRUE(bound.Selector.PopUpMenu()->isVisible());
  bound.Selector.PopUpMenu()->hide();
}

TEST(QtDisplayUnitsSelector, AClickChangesOneQuantityOnceAndBackRestoresEveryQuantity) {
  Bound bound;
  // Kept as text before the first click, to have values that later changes to either system cannot
  // alter.
  const std::string force = bound.Project.Force->PresentationUnit();
  const std::string length = bound.Project.Length->PresentationUnit();
  const std::string time = bound.Project.Time->PresentationUnit();
  // trigger() activates the action as a click on its menu item would.
  bound.Selector.Item("miKlbf")->trigger();
  EXPECT_EQ(bound.Changes, 1);
  EXPECT_EQ(bound.Presentation.Force->PresentationUnit(), "kip");
  EXPECT_EQ(bound.Project.Force->PresentationUnit(), force);
  bound.Selector.Item("miYard")->trigger();
  bound.Selector.Item("miHour")->trigger();
  bound.Selector.Item("miKiloJoules")->trigger();
  // One event for each click: 1 for the force and 3 more for length, time and energy.
  EXPECT_EQ(bound.Changes, 4);
  EXPECT_EQ(bound.Presentation.Length->PresentationUnit(), "yd");

  bound.Selector.Item("miBackToProjectUnits")->trigger();
  // Four quantities go back, yet the count rises by one, from 4 to 5.
  EXPECT_EQ(bound.Changes, 5);
  EXPECT_TRUE(bound.Presentation.IsEqualTo(&bound.Project));
  // Equality alone would also hold if the project had been changed to match. The texts kept at the
  // start show that the project's units were the ones restored.
  EXPECT_EQ(bound.Presentation.Force->PresentationUnit(), force);
  EXPECT_EQ(bound.Presentation.Length->PresentationUnit(), length);
  EXPECT_EQ(bound.Presentation.Time->PresentationUnit(), time);
}

TEST(QtDisplayUnitsSelector, UnboundItDoesNothing) {
  // No Bind() here, so the selector has no unit systems and no callback; items and checks must
  // cope with that.
  TdmUnitsSelector selector;
  selector.Item("miKlbf")->trigger();
  selector.Item("miBackToProjectUnits")->trigger();
  selector.UpdateChecks();
  // Qt checks a checkable action when it is triggered, so a false here means that the mark has
  // been taken off again.
  EXPECT_FALSE(selector.Item("miKlbf")->isChecked());
}

}  // namespace qt_display_units_selector_test
