// The two states of converting a classic material into a framework material.
//
// The binary state holds the classic material as read: its meta information,
// the values of its binary blocks by (data type, index) and its tables by
// property name. The persistent state collects the persistent property values
// of the new material by name, each name once. Conversion rules read the first
// and fill the second; whoever runs a conversion creates and frees both.
// Entries are never removed: a table can only be replaced, a persistent name
// keeps its first value.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "materials/framework/bindings/MaterialXBindingTypes.h"
#include "objects/DynamicValue.h"
#include "runtime/Dictionary.h"
#include "runtime/Exceptions.h"

namespace qvx {

QVX_DECLARE_EXCEPTION(EMaterialXConverterMaterialBinaryStateException, Exception);
QVX_DECLARE_EXCEPTION(EMaterialXConverterMaterialPersistentStateException, Exception);

class TMaterialXConverterMaterialBinaryState {
public:
  struct TMetaInformationRecord {
    const TQvxMaterialXClass* MaterialClass = nullptr;
    std::string MaterialName;
    std::int32_t MaterialColor = 0;
    TMaterialXSubIdentifier MaterialSubIdentifier;
    std::string MaterialComment;
    std::string MaterialGUID;
  };

  struct TAdvancedTableRecord {
    std::int32_t RowCount = 0;
    std::int32_t ColumnCount = 0;
    // Row after row; shared with the caller's array.
    std::shared_ptr<const std::vector<double>> Data;
    static TAdvancedTableRecord CreateRecord(std::int32_t ARowCount, std::int32_t AColumnCount,
                                             std::shared_ptr<const std::vector<double>> AData);
  };

  TMaterialXConverterMaterialBinaryState() = default;
  TMaterialXConverterMaterialBinaryState(const TMaterialXConverterMaterialBinaryState&) = delete;
  TMaterialXConverterMaterialBinaryState& operator=(const TMaterialXConverterMaterialBinaryState&) = delete;

  // ---- meta information
  const TQvxMaterialXClass* MaterialClass() const { return FMetaInformation.MaterialClass; }
  void SetMaterialClass(const TQvxMaterialXClass* AValue) { FMetaInformation.MaterialClass = AValue; }
  const std::string& MaterialName() const { return FMetaInformation.MaterialName; }
  void SetMaterialName(const std::string& AValue) { FMetaInformation.MaterialName = AValue; }
  std::int32_t MaterialColor() const { return FMetaInformation.MaterialColor; }
  void SetColorIntValue(std::int32_t AValue) { FMetaInformation.MaterialColor = AValue; }
  const TMaterialXSubIdentifier& MaterialSubIdentifier() const { return FMetaInformation.MaterialSubIdentifier; }
  void SetMaterialSubIdentifier(const TMaterialXSubIdentifier& AValue) {
    FMetaInformation.MaterialSubIdentifier = AValue;
  }
  const std::string& MaterialComment() const { return FMetaInformation.MaterialComment; }
  void SetComment(const std::string& AValue) { FMetaInformation.MaterialComment = AValue; }
  const std::string& MaterialGUID() const { return FMetaInformation.MaterialGUID; }
  void SetMaterialGUID(const std::string& AValue) { FMetaInformation.MaterialGUID = AValue; }
  // The text at index 1 of the DLL-name and user-model-name blocks; "" when absent.
  std::string DLLName() const { return GetBlockStringProperty(mxdpdtDLLNAME_T); }
  std::string UserModelName() const { return GetBlockStringProperty(mxdpdtSMODNAM_T); }
  TMetaInformationRecord GetMetaInformation() const { return FMetaInformation; }

  // ---- tables by property name (names compare exactly)
  // "The advanced table %s is already registered!" when the name has a table (it stays).
  void AddAdvancedTable(const std::string& APropertyName, std::int32_t ARowCount, std::int32_t AColumnCount,
                        std::shared_ptr<const std::vector<double>> AData);
  void AddOrSetAdvancedTable(const std::string& APropertyName, std::int32_t ARowCount, std::int32_t AColumnCount,
                             std::shared_ptr<const std::vector<double>> AData);
  // "No record for advanced table %s is registered!" when absent.
  TAdvancedTableRecord GetAdvancedTableInformation(const std::string& APropertyName) const;
  bool IsAdvancedTableInformationRegistered(const std::string& APropertyName) const;

  // ---- block values
  // Stores the value, replacing an earlier one at the same place.
  void SetBinaryBlockValue(TMX_DataProviderDataType ADataType, TMX_DataProviderIndex AIndex, const TValue& AValue);
  // False (not an error) for a data type without a block.
  bool ContainsBinaryBlockValue(TMX_DataProviderDataType ADataType, TMX_DataProviderIndex AIndex) const;
  // EListError "Item not found" for a missing data type or index.
  const TValue& GetBinaryBlockValueAsTValue(TMX_DataProviderDataType ADataType, TMX_DataProviderIndex AIndex) const;
  // The stored value as T (std::int32_t, double or std::string; an integer is
  // read as a double too): "The requested data for binary block of type %s and
  // index %s does not exist!" when absent; EInvalidCast for another kind.
  template <class T>
  T GetBinaryBlockValue(TMX_DataProviderDataType ADataType, TMX_DataProviderIndex AIndex) const;
  // The data types present, and the indices of one (EListError "Item not
  // found" for a data type without block), in the order they were first stored.
  std::vector<TMX_DataProviderDataType> GetDataProviderTypes() const;
  std::vector<TMX_DataProviderIndex> GetDataProviderIndices(TMX_DataProviderDataType ADataType) const;

private:
  using TBlock = TDictionary<TMX_DataProviderIndex, TValue>;

  std::string GetBlockStringProperty(TMX_DataProviderDataType ADataType) const {
    return GetBinaryBlockStringOrEmpty(ADataType, mxdpIndex1);
  }
  std::string GetBinaryBlockStringOrEmpty(TMX_DataProviderDataType ADataType, TMX_DataProviderIndex AIndex) const;
  const TValue& FindOrRaise(TMX_DataProviderDataType ADataType, TMX_DataProviderIndex AIndex) const;

  TMetaInformationRecord FMetaInformation;
  TDictionary<std::string, TAdvancedTableRecord> FAdvancedTablesRegistry;
  TDictionary<TMX_DataProviderDataType, std::unique_ptr<TBlock>> FBinaryBlocksRegistry;
};

template <>
std::int32_t TMaterialXConverterMaterialBinaryState::GetBinaryBlockValue<std::int32_t>(
    TMX_DataProviderDataType ADataType, TMX_DataProviderIndex AIndex) const;
template <>
double TMaterialXConverterMaterialBinaryState::GetBinaryBlockValue<double>(TMX_DataProviderDataType ADataType,
                                                                           TMX_DataProviderIndex AIndex) const;
template <>
std::string TMaterialXConverterMaterialBinaryState::GetBinaryBlockValue<std::string>(
    TMX_DataProviderDataType ADataType, TMX_DataProviderIndex AIndex) const;

using TMaterialXConverterMaterialPersistentStateEnumProc =
    std::function<void(const std::string& APropertyName, const TValue& AValue)>;

class TMaterialXConverterMaterialPersistentState {
public:
  TMaterialXConverterMaterialPersistentState() = default;
  TMaterialXConverterMaterialPersistentState(const TMaterialXConverterMaterialPersistentState&) = delete;
  TMaterialXConverterMaterialPersistentState& operator=(const TMaterialXConverterMaterialPersistentState&) = delete;

  // False when the name is free; "The intrisnic property %s is already
  // registered in persistent state dictionary" when it is not.
  bool CheckNotRegistered(const std::string& APropertyName) const;
  // An enumeration by ordinal, as an integer.
  void RegisterPersistentEnumState(const std::string& APropertyName, std::int32_t AValue);
  // For double, bool, std::string and std::vector<double> (table data, as an array of doubles).
  template <class T>
  void RegisterPersistentState(const std::string& APropertyName, const T& AValue);
  // Once per name, in the order registered.
  void EnumeratePersistentState(const TMaterialXConverterMaterialPersistentStateEnumProc& AEnumProc) const;
  int Count() const { return FPersistentRegistry.Count(); }

private:
  void Register(const std::string& APropertyName, TValue AValue);

  TDictionary<std::string, TValue> FPersistentRegistry;
};

template <>
void TMaterialXConverterMaterialPersistentState::RegisterPersistentState<double>(const std::string& APropertyName,
                                                                                 const double& AValue);
template <>
void TMaterialXConverterMaterialPersistentState::RegisterPersistentState<bool>(const std::string& APropertyName,
                                                                               const bool& AValue);
template <>
void TMaterialXConverterMaterialPersistentState::RegisterPersistentState<std::string>(const std::string& APropertyName,
                                                                                      const std::string& AValue);
template <>
void TMaterialXConverterMaterialPersistentState::RegisterPersistentState<std::vector<double>>(
    const std::string& APropertyName, const std::vector<double>& AValue);

}  // namespace qvx
