/*
 * Implements the checked reads and writes behind the two conversion states. Block values sit in a
 * dictionary of dictionaries, data type first and index second, and an inner block comes into
 * being with the first value stored in it. The typed reads go through FindOrRaise, which turns a
 * missing entry into the state's own exception, while the DLL and user model names take a path
 * that accepts absence. On the persistent side the typed registrations wrap their value in a
 * TValue and meet in Register, which refuses a second value for a name.
 */
#include "materials/framework/bindings/MaterialXConverterMaterialStates.h"

#include <utility>

#include "runtime/Format.h"

namespace qvx {

using TBinaryState = TMaterialXConverterMaterialBinaryState;

TBinaryState::TAdvancedTableRecord TBinaryState::TAdvancedTableRecord::CreateRecord(
    std::int32_t ARowCount, std::int32_t AColumnCount, std::shared_ptr<const std::vector<double>> AData) {
  // The counts are stored as passed, so the caller keeps them in step with the array: 2 rows of 3
  // columns go with six values.
  TAdvancedTableRecord record;
  record.RowCount = ARowCount;
  record.ColumnCount = AColumnCount;
  record.Data = std::move(AData);
  return record;
}

void TBinaryState::AddAdvancedTable(const std::string& APropertyName, std::int32_t ARowCount, std::int32_t AColumnCount,
                                    std::shared_ptr<const std::vector<double>> AData) {
  // Testing before Add lets the error name the table. Callers that mean to overwrite use
  // AddOrSetAdvancedTable instead.
  if (FAdvancedTablesRegistry.ContainsKey(APropertyName))
    throw EMaterialXConverterMaterialBinaryStateException(
        Format("The advanced table %s is already registered!", {APropertyName}));
  FAdvancedTablesRegistry.Add(APropertyName,
                              TAdvancedTableRecord::CreateRecord(ARowCount, AColumnCount, std::move(AData)));
}

void TBinaryState::AddOrSetAdvancedTable(const std::string& APropertyName, std::int32_t ARowCount,
                                         std::int32_t AColumnCount, std::shared_ptr<const std::vector<double>> AData) {
  FAdvancedTablesRegistry.AddOrSetValue(APropertyName,
                                        TAdvancedTableRecord::CreateRecord(ARowCount, AColumnCount, std::move(AData)));
}

TBinaryState::TAdvancedTableRecord TBinaryState::GetAdvancedTableInformation(const std::string& APropertyName) const {
  const TAdvancedTableRecord* record = FAdvancedTablesRegistry.Find(APropertyName);
  if (!record)
    throw EMaterialXConverterMaterialBinaryStateException(
        Format("No record for advanced table %s is registered!", {APropertyName}));
  // The record is copied but its Data pointer still shares the array, so a large table is not
  // duplicated and stays alive as long as the caller holds the record.
  return *record;
}

bool TBinaryState::IsAdvancedTableInformationRegistered(const std::string& APropertyName) const {
  return FAdvancedTablesRegistry.ContainsKey(APropertyName);
}

void TBinaryState::SetBinaryBlockValue(TMX_DataProviderDataType ADataType, TMX_DataProviderIndex AIndex,
                                       const TValue& AValue) {
  std::unique_ptr<TBlock>* block = FBinaryBlocksRegistry.Find(ADataType);
  // The first value of a data type creates its block. The second Find is needed because the first
  // returned null, and the store below must reach the block now held by the dictionary.
  if (!block) {
    FBinaryBlocksRegistry.Add(ADataType, std::make_unique<TBlock>());
    block = FBinaryBlocksRegistry.Find(ADataType);
  }
  (*block)->AddOrSetValue(AIndex, AValue);
}

bool TBinaryState::ContainsBinaryBlockValue(TMX_DataProviderDataType ADataType, TMX_DataProviderIndex AIndex) const {
  const std::unique_ptr<TBlock>* block = FBinaryBlocksRegistry.Find(ADataType);
  // The null test must come first, since a data type that never received a value has no block to
  // ask.
  return block && (*block)->ContainsKey(AIndex);
}

const TValue& TBinaryState::GetBinaryBlockValueAsTValue(TMX_DataProviderDataType ADataType,
                                                        TMX_DataProviderIndex AIndex) const {
  // Returns a reference into the stored block, so a caller that needs the value beyond later
  // changes to the state should copy it.
  return FBinaryBlocksRegistry.Items(ADataType)->Items(AIndex);
}

const TValue& TBinaryState::FindOrRaise(TMX_DataProviderDataType ADataType, TMX_DataProviderIndex AIndex) const {
  const std::unique_ptr<TBlock>* block = FBinaryBlocksRegistry.Find(ADataType);
  // A missing data type and a missing index both end as a null value here, so one message covers
  // the two cases.
  const TValue* value = block ? (*block)->Find(AIndex) : nullptr;
  if (!value)
    throw EMaterialXConverterMaterialBinaryStateException(
        Format("The requested data for binary block of type %s and index %s does not exist!",
               {DataTypeIdentifier(ADataType), DataIndexIdentifier(AIndex)}));
  return *value;
}

// The specialisations of GetBinaryBlockValue are also declared in the header, so that other units
// use these definitions. Another T needs both a declaration there and a definition here.
template <>
std::int32_t TBinaryState::GetBinaryBlockValue<std::int32_t>(TMX_DataProviderDataType ADataType,
                                                             TMX_DataProviderIndex AIndex) const {
  return static_cast<std::int32_t>(FindOrRaise(ADataType, AIndex).AsInteger());
}

template <>
double TBinaryState::GetBinaryBlockValue<double>(TMX_DataProviderDataType ADataType,
                                                 TMX_DataProviderIndex AIndex) const {
  const TValue& value = FindOrRaise(ADataType, AIndex);
  // Integers are widened here, before AsDouble is asked: a stored integer 3 is returned as 3.0.
  // The integer read above has no such counterpart for a stored double.
  if (value.Kind() == tvkInteger) return static_cast<double>(value.AsInteger());
  return value.AsDouble();
}

template <>
std::string TBinaryState::GetBinaryBlockValue<std::string>(TMX_DataProviderDataType ADataType,
                                                           TMX_DataProviderIndex AIndex) const {
  return FindOrRaise(ADataType, AIndex).AsString();
}

std::string TBinaryState::GetBinaryBlockStringOrEmpty(TMX_DataProviderDataType ADataType,
                                                      TMX_DataProviderIndex AIndex) const {
  // Only absence gives the empty text. A value that is present but not a string still goes through
  // the typed read and fails there.
  if (!ContainsBinaryBlockValue(ADataType, AIndex)) return "";
  return GetBinaryBlockValue<std::string>(ADataType, AIndex);
}

// Together with GetDataProviderIndices this walks all block values. A block is created only when a
// value is about to be stored, so a type listed here can be passed on to that method. The returned
// vector is the caller's own.
std::vector<TMX_DataProviderDataType> TBinaryState::GetDataProviderTypes() const {
  return FBinaryBlocksRegistry.Keys();
}

std::vector<TMX_DataProviderIndex> TBinaryState::GetDataProviderIndices(TMX_DataProviderDataType ADataType) const {
  return FBinaryBlocksRegistry.Items(ADataType)->Keys();
}

// ---------------------------------------------------------------------------

using TPersistentState = TMaterialXConverterMaterialPersistentState;

// Returns false or throws, never true, so the result carries no information beyond the fact that
// the call returned.
bool TPersistentState::CheckNotRegistered(const std::string& APropertyName) const {
  if (FPersistentRegistry.ContainsKey(APropertyName))
    throw EMaterialXConverterMaterialPersistentStateException(
        Format("The intrisnic property %s is already registered in persistent state dictionary", {APropertyName}));
  return false;
}

// The common end of all registrations: the check runs before Add, so a repeated name leaves the
// first value in place and raises the error that names the property.
void TPersistentState::Register(const std::string& APropertyName, TValue AValue) {
  CheckNotRegistered(APropertyName);
  FPersistentRegistry.Add(APropertyName, std::move(AValue));
}

void TPersistentState::RegisterPersistentEnumState(const std::string& APropertyName, std::int32_t AValue) {
  // Only the number is kept, not the enumeration type, so whoever applies the state must know the
  // type from the property.
  Register(APropertyName, TValue::FromInteger(AValue));
}

template <>
void TPersistentState::RegisterPersistentState<double>(const std::string& APropertyName, const double& AValue) {
  Register(APropertyName, TValue::FromDouble(AValue));
}

template <>
void TPersistentState::RegisterPersistentState<bool>(const std::string& APropertyName, const bool& AValue) {
  Register(APropertyName, TValue::FromBoolean(AValue));
}

template <>
void TPersistentState::RegisterPersistentState<std::string>(const std::string& APropertyName,
                                                            const std::string& AValue) {
  Register(APropertyName, TValue::FromString(AValue));
}

template <>
void TPersistentState::RegisterPersistentState<std::vector<double>>(const std::string& APropertyName,
                                                                    const std::vector<double>& AValue) {
  // Each number becomes a TValue of its own: {1.5, 2.0} turns into an array of two doubles. Row
  // and column counts are not part of it, and an empty vector still takes the name, with an empty
  // array.
  std::vector<TValue> values;
  values.reserve(AValue.size());
  for (double value : AValue) values.push_back(TValue::FromDouble(value));
  Register(APropertyName, TValue::FromArray(std::move(values)));
}

void TPersistentState::EnumeratePersistentState(
    const TMaterialXConverterMaterialPersistentStateEnumProc& AEnumProc) const {
  for (const auto& pair : FPersistentRegistry) AEnumProc(pair.Key, pair.Value);
}

}  // namespace qvx
