/*
 * Builds the display-units menu once from the model's table of groups and turns clicks into calls
 * on FModel, which holds the bound units. The check marks are only a picture of the model's state:
 * UpdateChecks reads them anew before each pop-up. At the end an adapter puts the selector made by
 * the material views' service behind the main form's interface.
 */
#include "materials/views/qt/QtDisplayUnitsSelector.h"

#include <QAction>
#include <QActionGroup>

#include <exception>

#include "core/MessageBoxes.h"
#include "core/Translate.h"

namespace qvx {

namespace qt_display_units_selector {

QString Tr(const char* AText) { return QString::fromStdString(TranslateText(AText)); }

}  // namespace qt_display_units_selector

using namespace qt_display_units_selector;

TdmUnitsSelector::TdmUnitsSelector() : FMenu(std::make_unique<QMenu>()) {
  QAction* back = FMenu->addAction(Tr("Back to project units"));
  back->setObjectName("miBackToProjectUnits");
  QObject::connect(back, &QAction::triggered, FMenu.get(), [this] {
    // Errors are shown here because an exception must not travel through Qt's signal delivery.
    try {
      FModel.BackToProjectUnits();
    } catch (const std::exception& AError) {
      ShowErrorMessage(AError.what(), TranslateText("Display units"));
    }
  });
  FMenu->addSeparator()->setObjectName("N1");
  for (const TDisplayUnitGroup& group : TDisplayUnitsSelectorModel::Groups()) {
    QMenu* sub = FMenu->addMenu(Tr(group.Caption));
    sub->menuAction()->setObjectName(group.Name);
    QActionGroup* exclusive = nullptr;
    // Groups with index 0 get no action group, so Qt does not tie their marks together.
    if (group.GroupIndex > 0) {
      exclusive = new QActionGroup(sub);
      exclusive->setExclusive(true);
    }
    for (const TDisplayUnitItem& item : group.Items) {
      QAction* action = sub->addAction(QString::fromUtf8(item.Caption));
      action->setObjectName(item.Name);
      // The click handler reads the unit from the status tip, not from the menu text, so this must
      // stay the untranslated unit text that SetUnit expects.
      action->setStatusTip(QString::fromUtf8(item.Caption));
      action->setCheckable(item.Radio);
      if (exclusive) exclusive->addAction(action);
      const TQuantityType quantity = group.Quantity;
      const bool autoCheck = group.AutoCheck;
      // The handler runs after the loop has ended, so quantity and autoCheck are captured as
      // copies. Qt has already flipped a checkable action when triggered arrives.
      QObject::connect(action, &QAction::triggered, FMenu.get(), [this, action, quantity, autoCheck] {
        // Without automatic check marks a click leaves the mark as it was; PopUp sets it again.
        if (!autoCheck && action->isCheckable()) action->setChecked(!action->isChecked());
        try {
          FModel.SetUnit(quantity, action->statusTip().toStdString());
        } catch (const std::exception& AError) {
          ShowErrorMessage(AError.what(), TranslateText("Display units"));
        }
      });
    }
  }
}

TdmUnitsSelector::~TdmUnitsSelector() = default;

void TdmUnitsSelector::Bind(TSystemOfUnits* APresentationUnits, const TSystemOfUnits* AProjectUnits,
                            std::function<void()> AOnChange) {
  FModel.Bind(APresentationUnits, AProjectUnits, std::move(AOnChange));
}

QAction* TdmUnitsSelector::Item(const char* AName) const {
  // findChild searches the sub-menus too and returns the first match, so the object names have to
  // be unique within the menu.
  return FMenu->findChild<QAction*>(QString::fromLatin1(AName));
}

// setChecked does not emit triggered, so refreshing the marks never sets a unit.
void TdmUnitsSelector::UpdateChecks() {
  for (const TDisplayUnitGroup& group : TDisplayUnitsSelectorModel::Groups())
    for (const TDisplayUnitItem& item : group.Items)
      if (QAction* action = Item(item.Name)) {
        // An exclusive group keeps one mark: it is cleared by checking another, so unmark first.
        const bool checked = FModel.IsChecked(group, item);
        if (action->isCheckable()) {
          if (QActionGroup* exclusive = action->actionGroup(); exclusive && !checked && action->isChecked()) {
            // An exclusive group refuses to be left without a mark, hence the short switch to the
            // optional policy. If "m" is marked and the current unit is none of the items, "m" is
            // cleared and no mark remains. If an earlier item was just checked, the group has
            // already cleared "m" and the plain branch below changes nothing.
            exclusive->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
            action->setChecked(false);
            exclusive->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
          } else {
            action->setChecked(checked);
          }
        }
      }
}

void TdmUnitsSelector::PopUp(int AX, int AY) {
  UpdateChecks();
  // popup takes global screen coordinates and returns at once, so the click is handled later, when
  // this call is long over.
  FMenu->popup(QPoint(AX, AY));
}

namespace qt_display_units_selector {

// The material views' selector behind the main form's interface.
class TMainFormUnitsSelector final : public IMainFormUnitsSelector {
public:
  explicit TMainFormUnitsSelector(std::unique_ptr<IDisplayUnitsSelector> ASelector) : FSelector(std::move(ASelector)) {}
  void Bind(TSystemOfUnits* APresentationUnits, const TSystemOfUnits* AProjectUnits,
            std::function<void()> AOnChange) override {
    FSelector->Bind(APresentationUnits, AProjectUnits, std::move(AOnChange));
  }
  void PopUp(int AX, int AY) override { FSelector->PopUp(AX, AY); }

private:
  std::unique_ptr<IDisplayUnitsSelector> FSelector;
};

}  // namespace qt_display_units_selector

std::unique_ptr<IMainFormUnitsSelector> MakeMainFormUnitsSelector() {
  const auto& make = MaterialViewsService().CreateDisplayUnitsSelector;
  std::unique_ptr<IDisplayUnitsSelector> selector = make ? make() : nullptr;
  // Null is passed on instead of being wrapped, because the adapter calls FSelector without
  // checking it.
  if (!selector) return nullptr;
  return std::make_unique<qt_display_units_selector::TMainFormUnitsSelector>(std::move(selector));
}

}  // namespace qvx
