// The load quantities of structures exist three times as contour types: the
// master that plots, menus and commands use, an alias for the load as
// prescribed in the input and one for the load as applied in the calculation.
// The project database files load results under the aliases. The registry
// turns a master into the alias that fits the kind of view (the input previews
// take the prescribed alias, all other views the applied one) before database
// variables are looked up, and an alias back into its master.
//
// Filled at start (initializeResults) and only read afterwards: readers take no lock.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

// Master to alias and alias to master, for one aliasing mode.
class TContourTypeAliasDictionary {
public:
  // Sets master → alias and alias → master, replacing earlier entries of the same keys.
  void Add(TContourType AMaster, TContourType AAlias);
  // The alias of a master, or the contour type itself when it has none.
  TContourType GetAliasFor(TContourType AContourType) const;
  // The master of an alias, or the contour type itself.
  TContourType GetMasterFor(TContourType AContourType) const;
  void Clear();

private:
  std::unordered_map<TContourType, TContourType> FAliases;
  std::unordered_map<TContourType, TContourType> FMasterOfAliases;
};

class TContourTypeAliasRegistry {
public:
  // Mode 0: the prescribed aliases (input previews); mode 1: the applied ones.
  static constexpr std::int32_t PrescribedMode = 0;
  static constexpr std::int32_t AppliedMode = 1;

  TContourTypeAliasRegistry() = delete;

  // The contour type itself when ENABLE_NDM was off at start; otherwise the
  // prescribed alias for the call types GeneratedMesh, WaterPreview and
  // Preview, the applied alias for every other call type.
  static TContourType GetAliasFor(TContourType AContourType, TCallType ACallType);
  // The master of a prescribed alias, else of an applied one, else the contour
  // type itself (whatever ENABLE_NDM says).
  static TContourType GetMasterOfAliasFor(TContourType AContourType);

  // Adds to the dictionary of the mode; Exception "Unexpected aliasing mode: %d" for another mode.
  static void RegisterAlias(TContourType AMaster, TContourType AAlias, std::int32_t AMode);

  // Start: reads ENABLE_NDM once and registers the 36 rows for mode 0, then
  // for mode 1. End: empties both dictionaries.
  static void Initialize();
  static void Finalize();
};

}  // namespace qvx
