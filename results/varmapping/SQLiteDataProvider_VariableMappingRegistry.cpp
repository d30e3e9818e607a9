#include "results/varmapping/SQLiteDataProvider_VariableMappingRegistry.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <memory>

#include "results/varmapping/MappingTable.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"

namespace qvx {

namespace sqlitedataprovider_variablemappingregistry {

constexpr std::int32_t DimensionOf(bool AIs3D) { return AIs3D ? 3 : 2; }

// Contour type in the high half, structure type and dimension below.
constexpr std::uint32_t Pack(TContourType AContourType, TStructureType AStructureType, std::int32_t ADimension) {
  return static_cast<std::uint32_t>(AContourType) << 16 | static_cast<std::uint32_t>(AStructureType) << 8 |
         static_cast<std::uint32_t>(ADimension & 0xFF);
}

std::unique_ptr<const TVariableMappingTable>& Storage() {
  static std::unique_ptr<const TVariableMappingTable> table;
  return table;
}

const TVariableMappingTable& EmptyTable() {
  static const TVariableMappingTable empty;
  return empty;
}

}  // namespace sqlitedataprovider_variablemappingregistry

using namespace sqlitedataprovider_variablemappingregistry;

// ---------------------------------------------------------------------------
// TVariableMappingTable

TVariableMappingTable::TVariableMappingTable(std::span<const TMappingRow> ARows) {
  // Index twice the keys at most, in a power of two of slots: short probe runs.
  const std::size_t capacity = std::bit_ceil(std::max<std::size_t>(16, 2 * ARows.size()));
  FSlots.assign(capacity, TSlot{});
  FShift = static_cast<std::uint32_t>(32 - std::countr_zero(capacity));
  if (ARows.size() > std::numeric_limits<std::uint16_t>::max())
    throw EArgumentException(Format("A mapping table holds at most %d entries", {65535}));

  // First the keys and their entry counts, then the entries of each key side by side.
  for (const TMappingRow& row : ARows) {
    if (row.Dimension != 2 && row.Dimension != 3)
      throw EArgumentException(Format("Invalid dimension %d of a mapped variable", {row.Dimension}));
    TSlot& slot = FindOrAdd(Pack(row.ContourType, row.StructureType, row.Dimension));
    if (slot.Count == 0) FKeys.push_back(TVariableKey::Create(row.ContourType, row.StructureType, row.Dimension));
    if (slot.Count == MaxMappedVariablesPerKey)
      throw EArgumentException(
          Format("More than %d mapped variables for contour type %d, structure type %d, dimension %d",
                 {static_cast<int>(MaxMappedVariablesPerKey), static_cast<int>(row.ContourType),
                  static_cast<int>(row.StructureType), row.Dimension}));
    ++slot.Count;
  }
  std::uint16_t next = 0;
  for (const TVariableKey& key : FKeys) {
    TSlot& slot = FindOrAdd(Pack(key.ContourType, key.StructureType, key.Dimension));
    slot.First = next;
    next = static_cast<std::uint16_t>(next + slot.Count);
    slot.Count = 0;  // counts again while the entries are placed
  }
  FEntries.resize(ARows.size());
  for (const TMappingRow& row : ARows) {
    TSlot& slot = FindOrAdd(Pack(row.ContourType, row.StructureType, row.Dimension));
    FEntries[static_cast<std::size_t>(slot.First) + slot.Count++] = row.Entry;
  }
}

std::uint32_t TVariableMappingTable::SlotOf(std::uint32_t APackedKey) const {
  return static_cast<std::uint32_t>((APackedKey * 0x9E3779B1u) >> FShift);
}

const TVariableMappingTable::TSlot* TVariableMappingTable::Find(std::uint32_t APackedKey) const {
  if (FSlots.empty()) return nullptr;
  const auto mask = static_cast<std::uint32_t>(FSlots.size() - 1);
  for (std::uint32_t i = SlotOf(APackedKey);; i = (i + 1) & mask) {
    const TSlot& slot = FSlots[i];
    if (slot.Key == APackedKey) return &slot;
    if (slot.Key == 0) return nullptr;
  }
}

TVariableMappingTable::TSlot& TVariableMappingTable::FindOrAdd(std::uint32_t APackedKey) {
  const auto mask = static_cast<std::uint32_t>(FSlots.size() - 1);
  for (std::uint32_t i = SlotOf(APackedKey);; i = (i + 1) & mask) {
    TSlot& slot = FSlots[i];
    if (slot.Key == APackedKey) return slot;
    if (slot.Key == 0) {
      slot.Key = APackedKey;
      return slot;
    }
  }
}

std::span<const TMappedVariable> TVariableMappingTable::EntriesOf(const TVariableKey& AKey) const {
  if (AKey.Dimension != 2 && AKey.Dimension != 3) return {};
  const TSlot* slot = Find(Pack(AKey.ContourType, AKey.StructureType, AKey.Dimension));
  if (!slot) return {};
  return {FEntries.data() + slot->First, slot->Count};
}

TMappedVariableArray TVariableMappingTable::GetMappedVariablesFor(
    TContourType AContourType, TStructureType AStructureType, bool AIs3D,
    const TOptional<std::int32_t>& ARequestedComponentCount) const {
  TMappedVariableArray result;
  const TSlot* slot = Find(Pack(AContourType, AStructureType, DimensionOf(AIs3D)));
  if (!slot) return result;
  const TMappedVariable* entries = FEntries.data() + slot->First;
  const bool requested = ARequestedComponentCount.HasValue();
  const std::int32_t count = requested ? ARequestedComponentCount.GetValue() : 0;
  for (std::uint8_t i = 0; i < slot->Count; ++i) {
    const TMappedVariable& entry = entries[i];
    const bool passes = entry.Operation == TMappedVariableOperation::mvoComputeLength
                            ? requested && count == 1
                            : !requested || (count >= 0 && static_cast<std::uint64_t>(count) == entry.Size);
    if (passes) result.Add(entry);
  }
  if (result.empty() && requested && count == 1) result.Add(entries[0]);
  return result;
}

TProjectDB::TResultVariable TVariableMappingTable::GetResultVariableFor(TContourType AContourType,
                                                                        TStructureType AStructureType,
                                                                        bool AIs3D) const {
  TProjectDB::TResultVariable result = TProjectDB::rvNone;
  for (const TMappedVariable& entry :
       EntriesOf(TVariableKey::Create(AContourType, AStructureType, DimensionOf(AIs3D)))) {
    if (result == TProjectDB::rvNone) result = entry.ResultVariable;
    if (entry.ResultVariable != result) return TProjectDB::rvNone;
  }
  return result;
}

bool TVariableMappingTable::HasMappedVariableFor(TContourType AContourType, TStructureType AStructureType) const {
  return Find(Pack(AContourType, AStructureType, 2)) != nullptr ||
         Find(Pack(AContourType, AStructureType, 3)) != nullptr;
}

bool TVariableMappingTable::HasMappedVariableFor(TProjectDB::TResultVariable AResultVariable,
                                                 TStructureType AStructureType) const {
  for (const TContourType contourType : GetMappedContourTypesFor(AResultVariable))
    if (HasMappedVariableFor(contourType, AStructureType)) return true;
  return false;
}

std::vector<TContourType> TVariableMappingTable::GetMappedContourTypesFor(
    TProjectDB::TResultVariable AResultVariable) const {
  std::vector<TContourType> result;
  std::vector<bool> seen(std::size_t{1} << 16, false);
  for (const TVariableKey& key : FKeys)
    for (const TMappedVariable& entry : EntriesOf(key))
      if (entry.ResultVariable == AResultVariable && !seen[static_cast<std::size_t>(key.ContourType)]) {
        seen[static_cast<std::size_t>(key.ContourType)] = true;
        result.push_back(key.ContourType);
      }
  return result;
}

void TVariableMappingTable::EnumerateMappings(const TEnumerateMappingsProc& AEnumProc) const {
  for (const TVariableKey& key : FKeys) AEnumProc(key.ContourType, key.StructureType, key.Dimension);
}

// ---------------------------------------------------------------------------
// TSQLiteDataProvider_VariableMappingRegistry

const TVariableMappingTable& TSQLiteDataProvider_VariableMappingRegistry::Table() {
  const std::unique_ptr<const TVariableMappingTable>& table = Storage();
  return table ? *table : EmptyTable();
}

void TSQLiteDataProvider_VariableMappingRegistry::RegisterMappedVariables() {
  Storage() = std::make_unique<const TVariableMappingTable>(MappingTableRows());
}

void TSQLiteDataProvider_VariableMappingRegistry::UnregisterMappedVariables() { Storage().reset(); }

void TSQLiteDataProvider_VariableMappingRegistry::EnumerateMappings(const TEnumerateMappingsProc& AEnumProc) {
  Table().EnumerateMappings(AEnumProc);
}

bool TSQLiteDataProvider_VariableMappingRegistry::HasMappedVariableFor(TContourType AContourType,
                                                                       TStructureType AStructureType) {
  return Table().HasMappedVariableFor(AContourType, AStructureType);
}

bool TSQLiteDataProvider_VariableMappingRegistry::HasMappedVariableFor(TProjectDB::TResultVariable AResultVariable,
                                                                       TStructureType AStructureType) {
  return Table().HasMappedVariableFor(AResultVariable, AStructureType);
}

std::vector<TContourType> TSQLiteDataProvider_VariableMappingRegistry::GetMappedContourTypesFor(
    TProjectDB::TResultVariable AResultVariable) {
  return Table().GetMappedContourTypesFor(AResultVariable);
}

TMappedVariableArray TSQLiteDataProvider_VariableMappingRegistry::GetMappedVariablesFor(
    TContourType AContourType, TStructureType AStructureType, bool AIs3D,
    const TOptional<std::int32_t>& ARequestedComponentCount) {
  return Table().GetMappedVariablesFor(AContourType, AStructureType, AIs3D, ARequestedComponentCount);
}

TProjectDB::TResultVariable TSQLiteDataProvider_VariableMappingRegistry::GetResultVariableFor(
    TContourType AContourType, TStructureType AStructureType, bool AIs3D) {
  return Table().GetResultVariableFor(AContourType, AStructureType, AIs3D);
}

}  // namespace qvx
