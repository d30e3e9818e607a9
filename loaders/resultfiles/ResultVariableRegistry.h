// Which stored database variable answers a question that is asked by database
// result variable rather than by contour type (structure values without a
// contour type, the volume and deconfinement values of soil clusters): per
// result variable, structure type of the element asked about and model
// dimension, the entries that can deliver it, in registration order.
//
// The table is filled by initializeResultFiles() and only read afterwards, from
// any thread, without a lock.
#pragma once

#include <cstdint>
#include <vector>

#include "loaders/resultfiles/MappedVariable.h"
#include "platform/tabulon/ProjectDBVocabulary.h"
#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

class TResultVariableRegistry {
public:
  struct TVariableKey {
    TProjectDB::TResultVariable ResultVariable = TProjectDB::rvNone;
    TStructureType StructureType = TStructureType::fsNone;
    std::int32_t Dimension = 0;  // 2 or 3

    static constexpr TVariableKey Create(TProjectDB::TResultVariable AResultVariable, TStructureType AStructureType,
                                         std::int32_t ADimension) {
      return {AResultVariable, AStructureType, ADimension};
    }
    friend constexpr bool operator==(const TVariableKey&, const TVariableKey&) = default;
  };

  TResultVariableRegistry() = delete;

  // The first entry of the key that delivers ARequestedComponentCount
  // components: a plain copy of exactly that many, or a length when one is
  // asked for. An entry with ResultVariable rvNone when the key is unknown or
  // none of its entries fits (a negative count fits none).
  static TMappedVariable GetMappedVariableFor(TProjectDB::TResultVariable AResultVariable,
                                              TStructureType AStructureType, std::int32_t ARequestedComponentCount,
                                              std::int32_t ADimension);

  // The keys in registration order, with their entries (for tests and diagnostics).
  struct TKeyEntries {
    TVariableKey Key;
    std::vector<TMappedVariable> Entries;
  };
  static const std::vector<TKeyEntries>& Registrations();

private:
  friend void initializeResultFiles();
  friend void finalizeResultFiles();
  // Fills the table (emptied first, so a second start does not duplicate it); empties it.
  static void RegisterVariables();
  static void UnregisterVariables();
  // Appends AEntry to the key's entries (a new key goes last).
  static void Register(const TVariableKey& AKey, const TMappedVariable& AEntry);
};

}  // namespace qvx
