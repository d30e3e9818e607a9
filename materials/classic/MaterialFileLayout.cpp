/*
 * Applies a units block, given as text lines, to a unit system. Lines are taken by position, and
 * the update bracket is closed even when a unit name is refused.
 */
#include "materials/classic/MaterialFileLayout.h"

#include <utility>

#include "objects/SystemOfUnits.h"
#include "runtime/TryFinally.h"

namespace qvx::classic_material_file {

void ApplyUnitsBlock(TSystemOfUnits& AUnits, const std::vector<std::string>& ALines) {
  if (ALines.size() < 3) return;
  // A block of three to six lines counts as short: K, kJ and kW are then used, even if a fourth
  // line names a temperature, and the mass unit stays the one that came with the force unit.
  const bool full = ALines.size() >= 7;
  const std::string temperature = full ? ALines[3] : "K", energy = full ? ALines[4] : "kJ",
                    power = full ? ALines[5] : "kW";
  AUnits.BeginUpdate();
  TryFinally(
      [&] {
        // The force unit brings its mass unit; a full block names its own.
        AUnits.SetForcePresentationUnit(ALines[1]);
        const std::pair<TUnit_Abstract*, const std::string*> simple[] = {{AUnits.Length, &ALines[0]},
                                                                         {AUnits.Time, &ALines[2]},
                                                                         {AUnits.Temperature, &temperature},
                                                                         {AUnits.Energy, &energy},
                                                                         {AUnits.Power, &power}};
        for (const auto& [unit, text] : simple) static_cast<TStorageUnit*>(unit)->SetPresentationUnit(*text);
        if (full) static_cast<TStorageUnit*>(AUnits.Mass)->SetPresentationUnit(ALines[6]);
      },
      [&] { AUnits.EndUpdate(); });
}

}  // namespace qvx::classic_material_file
