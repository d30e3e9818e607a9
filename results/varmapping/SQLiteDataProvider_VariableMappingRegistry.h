// The result-variable mapping table: for a contour type, on one structure type
// (fsSoil for soil) in one model dimension, the database variables that can
// deliver it, with the components to take and the operation that makes the
// value. The database result providers and the curves ask it from any thread.
//
// TVariableMappingTable holds one table; the process keeps one, filled from the
// generated rows (MappingTable.h) by initializeVarMapping() and only read
// afterwards, which TSQLiteDataProvider_VariableMappingRegistry answers for.
// Keys are packed into one integer in an open-addressed index, the entries of a
// key lie side by side, and a lookup returns them in an inline array: no lookup
// allocates and none takes a lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <type_traits>
#include <vector>

#include "core/Optional.h"
#include "loaders/resultfiles/MappedVariable.h"
#include "platform/tabulon/ProjectDBVocabulary.h"
#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

// A key has at most this many entries; the table refuses more.
inline constexpr std::size_t MaxMappedVariablesPerKey = 4;

// The key of the table.
struct TVariableKey {
  TContourType ContourType = TContourType::ctUndefined;
  TStructureType StructureType = TStructureType::fsNone;
  std::int32_t Dimension = 0;  // 2 or 3

  static constexpr TVariableKey Create(TContourType AContourType, TStructureType AStructureType,
                                       std::int32_t ADimension) {
    return {AContourType, AStructureType, ADimension};
  }
  friend constexpr bool operator==(const TVariableKey&, const TVariableKey&) = default;
};

// The entries of one key that a lookup gives, in registration order, held inline.
class TMappedVariableArray {
public:
  TMappedVariableArray() {}  // the places past size() stay unwritten: a lookup writes only what it finds

  std::size_t size() const { return FCount; }
  bool empty() const { return FCount == 0; }
  const TMappedVariable& operator[](std::size_t AIndex) const { return FItems[AIndex]; }
  const TMappedVariable* begin() const { return FItems; }
  const TMappedVariable* end() const { return FItems + FCount; }

  // For the lookups; the table never holds more than the array can take.
  void Add(const TMappedVariable& AEntry) { FItems[FCount++] = AEntry; }

private:
  union {
    TMappedVariable FItems[MaxMappedVariablesPerKey];
  };
  std::uint8_t FCount = 0;
};
static_assert(std::is_trivially_copyable_v<TMappedVariable>);

// One registration: a key and one of its entries.
struct TMappingRow {
  TContourType ContourType = TContourType::ctUndefined;
  TStructureType StructureType = TStructureType::fsNone;
  std::int32_t Dimension = 0;
  TMappedVariable Entry;
};

// Called once per key with its contour type, structure type and dimension.
using TEnumerateMappingsProc = std::function<void(TContourType, TStructureType, std::int32_t)>;

class TVariableMappingTable {
public:
  TVariableMappingTable() = default;  // no keys
  // Registers the rows in order: a key's entries keep the order of its rows.
  // Raises EArgumentException on a dimension other than 2 or 3 and on a key
  // with more than MaxMappedVariablesPerKey entries.
  explicit TVariableMappingTable(std::span<const TMappingRow> ARows);

  // The entries of the key that pass the requested component count, in order:
  // a length entry only for a count of 1; a copy entry without a count, or for
  // a count equal to its size. When none passes a count of 1, the key's first
  // entry alone. Empty for an unknown key.
  TMappedVariableArray GetMappedVariablesFor(TContourType AContourType, TStructureType AStructureType, bool AIs3D,
                                             const TOptional<std::int32_t>& ARequestedComponentCount = {}) const;
  // The one variable that all entries of the key read; rvNone when they read
  // several or the key is unknown.
  TProjectDB::TResultVariable GetResultVariableFor(TContourType AContourType, TStructureType AStructureType,
                                                   bool AIs3D) const;
  // Whether the key exists in 2D or in 3D.
  bool HasMappedVariableFor(TContourType AContourType, TStructureType AStructureType) const;
  // Whether a contour type that reads the variable (for any structure type and
  // dimension) has a key for the structure type.
  bool HasMappedVariableFor(TProjectDB::TResultVariable AResultVariable, TStructureType AStructureType) const;
  // The contour types of all entries that read the variable, each once, in no
  // promised order.
  std::vector<TContourType> GetMappedContourTypesFor(TProjectDB::TResultVariable AResultVariable) const;
  // Calls AEnumProc once per key, in registration order.
  void EnumerateMappings(const TEnumerateMappingsProc& AEnumProc) const;

  // The keys in registration order, and the entries of one (empty when unknown).
  const std::vector<TVariableKey>& Keys() const { return FKeys; }
  std::span<const TMappedVariable> EntriesOf(const TVariableKey& AKey) const;
  std::size_t EntryCount() const { return FEntries.size(); }

private:
  struct TSlot {
    std::uint32_t Key = 0;  // 0: empty (a registered key has dimension 2 or 3)
    std::uint16_t First = 0;
    std::uint8_t Count = 0;
  };
  const TSlot* Find(std::uint32_t APackedKey) const;
  TSlot& FindOrAdd(std::uint32_t APackedKey);
  std::uint32_t SlotOf(std::uint32_t APackedKey) const;

  std::vector<TSlot> FSlots;
  std::uint32_t FShift = 32;
  std::vector<TMappedVariable> FEntries;
  std::vector<TVariableKey> FKeys;
};

// The process-wide table, with class operations only.
class TSQLiteDataProvider_VariableMappingRegistry {
public:
  using TVariableKey = qvx::TVariableKey;
  using TMappedVariable = qvx::TMappedVariable;
  using TEnumerateMappingsProc = qvx::TEnumerateMappingsProc;

  TSQLiteDataProvider_VariableMappingRegistry() = delete;

  static void EnumerateMappings(const TEnumerateMappingsProc& AEnumProc);
  static bool HasMappedVariableFor(TContourType AContourType, TStructureType AStructureType);
  static bool HasMappedVariableFor(TProjectDB::TResultVariable AResultVariable, TStructureType AStructureType);
  static std::vector<TContourType> GetMappedContourTypesFor(TProjectDB::TResultVariable AResultVariable);
  static TMappedVariableArray GetMappedVariablesFor(TContourType AContourType, TStructureType AStructureType,
                                                    bool AIs3D,
                                                    const TOptional<std::int32_t>& ARequestedComponentCount = {});
  static TProjectDB::TResultVariable GetResultVariableFor(TContourType AContourType, TStructureType AStructureType,
                                                          bool AIs3D);

  // The table itself (without keys before initializeVarMapping() and after
  // finalizeVarMapping()).
  static const TVariableMappingTable& Table();

private:
  friend void initializeVarMapping();
  friend void finalizeVarMapping();
  // Fills the table from the generated rows; frees it.
  static void RegisterMappedVariables();
  static void UnregisterMappedVariables();
};

}  // namespace qvx
