/*
 * Holds the fixed tables of units a user can pick and applies a pick to the bound presentation
 * units. Groups() hands out spans over these tables; the caption of an item is its label, the text
 * IsChecked() compares and the text meant for SetUnit(), so changing one changes all three. Bind()
 * has to come first: until then IsChecked() returns false and the two changing methods do nothing.
 */
#include "materials/views/classic/DisplayUnitsSelector.h"

#include <utility>

#include "runtime/AsciiText.h"

namespace qvx {

namespace display_units_selector {

constexpr TDisplayUnitItem LengthItems[] = {{"mm", "miMm"},   {"cm", "miCm"},   {"m", "miM"},    {"km", "miKm"},
                                            {"in", "miInch"}, {"ft", "miFoot"}, {"yd", "miYard"}};
constexpr TDisplayUnitItem ForceItems[] = {
    {"N", "miN"}, {"kN", "miKN"}, {"MN", "miMN"}, {"lbf", "miLbf"}, {"kip", "miKlbf"}};
constexpr TDisplayUnitItem TimeItems[] = {{"s", "miSec"}, {"min", "miMin"}, {"h", "miHour"}, {"day", "miDay"}};
constexpr TDisplayUnitItem TemperatureItems[] = {
    {"K", "miKelvin"}, {"\u00b0C", "miCelsius"}, {"\u00b0F", "miFahrenheit"}};
constexpr TDisplayUnitItem EnergyItems[] = {{"J", "miJoules"}, {"kJ", "miKiloJoules"}, {"MJ", "miMegaJoules"}};
constexpr TDisplayUnitItem PowerItems[] = {{"W", "miWatt"}, {"kW", "miKiloWatt"}, {"MW", "miMegaWatt"}};
// Of the mass items only "kg" and "lb" carry a check mark.
constexpr TDisplayUnitItem MassItems[] = {{"kg", "miKiloGram"},
                                          {"t", "miTon", false},
                                          {"kt", "miKiloTon", false},
                                          {"lb", "miPound"},
                                          {"klb", "miKiloPound", false}};

// The spans point at the arrays above, which live as long as the program, so a caller may keep
// them.
constexpr TDisplayUnitGroup Groups[] = {
    {"Length", "miLength", qtLength, 1, true, LengthItems},
    {"Force", "miForce", qtForce, 2, true, ForceItems},
    {"Time", "miTime", qtTime, 3, true, TimeItems},
    {"Temperature", "miTemperature", qtTemperature, 0, false, TemperatureItems},
    {"Energy", "miEnergy", qtEnergy, 0, false, EnergyItems},
    {"Power", "miPower", qtPower, 0, false, PowerItems},
    {"Mass", "miMass", qtMass, 0, false, MassItems},
};

}  // namespace display_units_selector

std::span<const TDisplayUnitGroup> TDisplayUnitsSelectorModel::Groups() { return display_units_selector::Groups; }

void TDisplayUnitsSelectorModel::Bind(TSystemOfUnits* APresentationUnits, const TSystemOfUnits* AProjectUnits,
                                      std::function<void()> AOnChange) {
  FPresentationUnits = APresentationUnits;
  FProjectUnits = AProjectUnits;
  FOnChange = std::move(AOnChange);
}

// Ignores AItem.Radio, so "t" can be reported as checked too. Because letter case is ignored, no
// two captions of a group may differ in case alone.
bool TDisplayUnitsSelectorModel::IsChecked(const TDisplayUnitGroup& AGroup, const TDisplayUnitItem& AItem) const {
  if (!FPresentationUnits) return false;
  const TUnit_Abstract* unit = FPresentationUnits->GetUnit(AGroup.Quantity);
  return unit && SameTextAscii(unit->PresentationUnit(), AItem.Caption);
}

void TDisplayUnitsSelectorModel::SetUnit(TQuantityType AQuantity, const std::string& AUnitText) {
  if (!FPresentationUnits) return;
  // A quantity whose unit is missing or is no TStorageUnit is left alone, without a change event.
  auto* unit = dynamic_cast<TStorageUnit*>(FPresentationUnits->GetUnit(AQuantity));
  if (!unit) return;
  // A refused text raises here, so the change event below is not reached.
  unit->SetPresentationUnit(AUnitText);
  if (FOnChange) FOnChange();
}

void TDisplayUnitsSelectorModel::BackToProjectUnits() {
  if (!FPresentationUnits || !FProjectUnits) return;
  // One event follows the whole copy, not one per quantity.
  FPresentationUnits->CopyUnitsFrom(FProjectUnits);
  if (FOnChange) FOnChange();
}

}  // namespace qvx
