// The display-units pop-up on Qt: a QMenu of "Back to project units", a
// separator and the seven unit sub-menus of TDisplayUnitsSelectorModel. The
// length, force and time items are exclusive groups with check marks; the
// temperature, energy and power items are checkable without group; of the mass
// items only "kg" and "lb". Each item's hint (status tip) is the unit text a
// click applies. PopUp checks the current units and shows the menu.
#pragma once

#include <QMenu>

#include <memory>

#include "materials/views/classic/DisplayUnitsSelector.h"
#include "materials/views/qt/MaterialViewsService.h"
#include "ui/views/qt/MainFormServices.h"

class QAction;

namespace qvx {

class TdmUnitsSelector final : public IDisplayUnitsSelector {
public:
  TdmUnitsSelector();
  ~TdmUnitsSelector() override;

  void Bind(TSystemOfUnits* APresentationUnits, const TSystemOfUnits* AProjectUnits,
            std::function<void()> AOnChange) override;
  void PopUp(int AX, int AY) override;
  // Sets the check marks as PopUp does, without showing the menu.
  void UpdateChecks();

  QMenu* PopUpMenu() const { return FMenu.get(); }
  // The item by its name ("miBackToProjectUnits", "miLength", "miKlbf", ...); null for another name.
  QAction* Item(const char* AName) const;
  TDisplayUnitsSelectorModel& Model() { return FModel; }

private:
  TDisplayUnitsSelectorModel FModel;
  std::unique_ptr<QMenu> FMenu;
};

// The main form's display-units pop-up: the material views' selector (null while the material views have none).
std::unique_ptr<IMainFormUnitsSelector> MakeMainFormUnitsSelector();

}  // namespace qvx
