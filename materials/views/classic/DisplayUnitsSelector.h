// The display-units pop-up without its menu: per quantity (length, force, time,
// temperature, energy, power, mass) the unit items the user may pick for the
// presentation units, and the way back to the project's units. The Qt menu
// (materials/views/qt/QtDisplayUnitsSelector.h) is built from Groups() and
// asks the model which items are checked and what a click does.
//
//   TDisplayUnitsSelectorModel model;
//   model.Bind(&presentation, &project, [&] { RefreshViews(); });
//   model.SetUnit(qtForce, "kip");      // the change event runs once
//   model.BackToProjectUnits();         // every quantity as the project's
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "objects/SystemOfUnits.h"

namespace qvx {

struct TDisplayUnitItem {
  const char* Caption;  // also the hint: the unit text applied
  const char* Name;
  // A radio item (a check mark, in its group when the group has a number).
  bool Radio = true;
};

struct TDisplayUnitGroup {
  const char* Caption;
  const char* Name;
  TQuantityType Quantity;
  // 1, 2, 3 for length, force and time (exclusive, checked by a click); 0 for the rest.
  int GroupIndex;
  bool AutoCheck;
  std::span<const TDisplayUnitItem> Items;
};

class TDisplayUnitsSelectorModel {
public:
  // The menu's unit groups in order (after "Back to project units" and a separator).
  static std::span<const TDisplayUnitGroup> Groups();

  // The units the menu changes and those it goes back to (neither owned), and what runs after every change.
  void Bind(TSystemOfUnits* APresentationUnits, const TSystemOfUnits* AProjectUnits, std::function<void()> AOnChange);
  TSystemOfUnits* PresentationUnits() const { return FPresentationUnits; }
  const TSystemOfUnits* ProjectUnits() const { return FProjectUnits; }

  // Whether the item's unit is the quantity's current presentation unit (letter case ignored); false unbound.
  bool IsChecked(const TDisplayUnitGroup& AGroup, const TDisplayUnitItem& AItem) const;
  // Sets the quantity's presentation unit to the text, then runs the change event; nothing while unbound.
  // Raises what the units raise for a text they do not accept (nothing changes then).
  void SetUnit(TQuantityType AQuantity, const std::string& AUnitText);
  // Copies every unit of the project's units into the presentation units, then runs the change event.
  void BackToProjectUnits();

private:
  TSystemOfUnits* FPresentationUnits = nullptr;
  const TSystemOfUnits* FProjectUnits = nullptr;
  std::function<void()> FOnChange;
};

}  // namespace qvx
