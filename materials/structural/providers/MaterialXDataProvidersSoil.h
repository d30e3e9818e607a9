// The data providers of soil materials. TMaterialXDataProviderSoil is the base
// of every soil provider: its RegisterInternalData calls the three hooks (the
// main parameter block, then the additional real and integer values), whose
// overrides build value functions and register them one index at a time
// through the registration procedures, under the calling provider's class.
// The user-defined model's provider also registers its text blocks.
//
// A provider's bindings are a constexpr table of rows in the short forms of
// the soil tables (namespace soil_provider_rows), handed block by block to
// RegisterRows:
//
//   using namespace soil_provider_rows;
//   constexpr TSoilRow kRows[] = {
//       ProlaysR(mxdpIndex9, User("gammaUnsat")),
//       ProlaysR(mxdpIndex16, InternalOr("TensionCutOff", "TensileStrength", 1.0e13, qtPressure)),
//       XVL_R(mxdpIndex13, Made(&TMaterialXDataProviderSoil_Common::GetInterfacesStiffnessMethodFunction)),
//   };
//   void TMyProvider::RegisterProlaysRDataEntries() const { RegisterRows(kRows, mxdpdtProlaysR); }
//
// TMaterialXDataProviderSoil_Common binds what every soil has (unit weights,
// permeabilities, the at-rest stress state, groundwater flow, thermal values,
// interfaces' flow and stiffness, unfrozen water); it is the first provider of
// every soil collection. Nothing here runs at start-up by itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "materials/framework/bindings/MaterialXDataProviders.h"
#include "materials/framework/core/MaterialXClassReferences.h"
#include "objects/SystemOfUnits.h"

namespace qvx {

namespace soil_provider_rows {

// The short forms of the soil binding tables.
enum class TSoilRowFunction : std::uint8_t {
  User,           // User(Name): the derived property, its kind and declared quantity type
  Internal,       // Internal(Name): the same for the stored property
  SinUser,        // SinUser(Name): sin of the derived angle in degrees, a double, qtDummy
  TableCell,      // TableCell(Name, A): cell A of the stored table row by row; currency 0 past the last row
  RowCount,       // RowCount(Name): the stored table's row count, an integer
  ConstDouble,    // Const<Double>(Number, Quantity)
  ConstExtended,  // Const<Extended>(Number, Quantity)
  ConstInteger,   // Const<Integer>(A, qtDummy)
  ConstCurrency,  // Const<Currency>(A, qtDummy), A in whole units
  Bool,           // Bool(Name): the stored Boolean as the double 1.0 or 0.0, qtDummy
  EnumShift,      // EnumShift(Name, A): the derived enumeration's ordinal plus A, an integer
  InternalOr,     // InternalOr(Name, Name2, Number, Quantity): stored Name2 if the stored Boolean Name, else Number
  Made,           // the function Make builds
  MadeNamed,      // the function MakeNamed(Name) builds
  MadeNamed2,     // the function MakeNamed2(Name, Name2) builds
};

struct TSoilRowValue {
  TSoilRowFunction Function = TSoilRowFunction::User;
  const char* Name = "";
  const char* Name2 = "";
  double Number = 0.0;
  std::int32_t A = 0;
  TQuantityType Quantity = qtDummy;
  TMXDataValueFunction (*Make)() = nullptr;
  TMXDataValueFunction (*MakeNamed)(const std::string&) = nullptr;
  TMXDataValueFunction (*MakeNamed2)(const std::string&, const std::string&) = nullptr;
};

struct TSoilRow {
  TMX_DataProviderDataType Block = mxdpdtProlaysR;
  TMX_DataProviderIndex Index = mxdpIndex1;
  TSoilRowValue Value;
};

constexpr TSoilRowValue User(const char* AName) { return {.Function = TSoilRowFunction::User, .Name = AName}; }
constexpr TSoilRowValue Internal(const char* AName) { return {.Function = TSoilRowFunction::Internal, .Name = AName}; }
constexpr TSoilRowValue SinUser(const char* AName) { return {.Function = TSoilRowFunction::SinUser, .Name = AName}; }
constexpr TSoilRowValue TableCell(const char* ATable, std::int32_t ACell) {
  return {.Function = TSoilRowFunction::TableCell, .Name = ATable, .A = ACell};
}
constexpr TSoilRowValue RowCount(const char* ATable) {
  return {.Function = TSoilRowFunction::RowCount, .Name = ATable};
}
constexpr TSoilRowValue ConstDouble(double AValue, TQuantityType AQuantity = qtDummy) {
  return {.Function = TSoilRowFunction::ConstDouble, .Number = AValue, .Quantity = AQuantity};
}
constexpr TSoilRowValue ConstExtended(double AValue, TQuantityType AQuantity = qtDummy) {
  return {.Function = TSoilRowFunction::ConstExtended, .Number = AValue, .Quantity = AQuantity};
}
constexpr TSoilRowValue ConstInteger(std::int32_t AValue) {
  return {.Function = TSoilRowFunction::ConstInteger, .A = AValue};
}
constexpr TSoilRowValue ConstCurrency(std::int32_t AValue) {
  return {.Function = TSoilRowFunction::ConstCurrency, .A = AValue};
}
constexpr TSoilRowValue Bool(const char* AName) { return {.Function = TSoilRowFunction::Bool, .Name = AName}; }
constexpr TSoilRowValue EnumShift(const char* AName, std::int32_t AShift) {
  return {.Function = TSoilRowFunction::EnumShift, .Name = AName, .A = AShift};
}
constexpr TSoilRowValue InternalOr(const char* ABoolean, const char* AName, double AValue, TQuantityType AQuantity) {
  return {.Function = TSoilRowFunction::InternalOr,
          .Name = ABoolean,
          .Name2 = AName,
          .Number = AValue,
          .Quantity = AQuantity};
}
constexpr TSoilRowValue Made(TMXDataValueFunction (*AMake)()) {
  return {.Function = TSoilRowFunction::Made, .Make = AMake};
}
constexpr TSoilRowValue Made(TMXDataValueFunction (*AMake)(const std::string&), const char* AName) {
  return {.Function = TSoilRowFunction::MadeNamed, .Name = AName, .MakeNamed = AMake};
}
constexpr TSoilRowValue Made(TMXDataValueFunction (*AMake)(const std::string&, const std::string&), const char* AName,
                             const char* AName2) {
  return {.Function = TSoilRowFunction::MadeNamed2, .Name = AName, .Name2 = AName2, .MakeNamed2 = AMake};
}

constexpr TSoilRow ProlaysR(TMX_DataProviderIndex AIndex, TSoilRowValue AValue) {
  return {mxdpdtProlaysR, AIndex, AValue};
}
constexpr TSoilRow XVL_R(TMX_DataProviderIndex AIndex, TSoilRowValue AValue) { return {mxdpdtXVL_R, AIndex, AValue}; }
constexpr TSoilRow XVL_I(TMX_DataProviderIndex AIndex, TSoilRowValue AValue) { return {mxdpdtXVL_I, AIndex, AValue}; }

// The row's value function.
TMXDataValueFunction BuildSoilRowFunction(const TSoilRowValue& AValue);
// TableCell(table, cell): the cell (cell div columns, cell mod columns) of the
// stored table with its value and quantity type, the currency 0 with qtDummy
// when that row does not exist; the material tools' "Property \"%s\" cannot be
// found." when missing, EInvalidCast when the property is no table.
TMXDataValueFunction SoilTableCellFunction(const std::string& ATableName, std::int32_t ACell);

}  // namespace soil_provider_rows

// Typed results and reads the soil builders share.
namespace soil_provider_values {

struct TUserDouble {
  double Value = 0.0;
  TQuantityType QuantityType = qtDummy;
};
// The derived property's value as a double and its declaration's quantity type;
// the general builders' message when the material has no such property.
TUserDouble UserDoubleOf(TQvxObject* AObject, const std::string& AName);
TValueWithQuantityType DoubleIn(double AValue, TQuantityType AQuantityType);
TValueWithQuantityType ExtendedIn(double AValue, TQuantityType AQuantityType);

}  // namespace soil_provider_values

class TMaterialXDataProviderSoil : public TMaterialXDataProvider {
  QVX_MX_CLASS(TMaterialXDataProviderSoil, TMaterialXDataProvider)

public:
  // The three hooks of the calling class, in this order.
  void RegisterInternalData() const override;
  // Every concrete soil provider overrides it (EAbstractError here).
  virtual void RegisterProlaysRDataEntries() const;
  virtual void RegisterXVL_RDataEntries() const {}
  virtual void RegisterXVL_IDataEntries() const {}

protected:
  void RegisterProlaysR(TMX_DataProviderIndex AIndex, const TMXDataValueFunction& AFunction) const;
  void RegisterXVL_R(TMX_DataProviderIndex AIndex, const TMXDataValueFunction& AFunction) const;
  void RegisterXVL_I(TMX_DataProviderIndex AIndex, const TMXDataValueFunction& AFunction) const;
  // TableCell(table, k - first) under mxdpdtProlaysR and k, for every index k
  // from the first to the last; nothing when the last precedes the first.
  void RegisterProlaysRTableRange(TMX_DataProviderIndex AFirstIndex, TMX_DataProviderIndex ALastIndex,
                                  const std::string& ATableName) const;
  // The text blocks of user-defined models.
  void RegisterDLLNAME_B(TMX_DataProviderIndex AIndex, const TMXDataValueFunction& AFunction) const;
  void RegisterDLLNAME_T(TMX_DataProviderIndex AIndex, const TMXDataValueFunction& AFunction) const;
  void RegisterSMODNAM_B(TMX_DataProviderIndex AIndex, const TMXDataValueFunction& AFunction) const;
  void RegisterSMODNAM_T(TMX_DataProviderIndex AIndex, const TMXDataValueFunction& AFunction) const;

  // The rows of that block, each built and handed to the block's registration
  // procedure (mxdpdtProlaysR, mxdpdtXVL_R, mxdpdtXVL_I and the four text blocks).
  template <std::size_t N>
  void RegisterRows(const soil_provider_rows::TSoilRow (&ARows)[N], TMX_DataProviderDataType ABlock) const {
    RegisterRows(ARows, N, ABlock);
  }
  void RegisterRows(const soil_provider_rows::TSoilRow* ARows, std::size_t ACount,
                    TMX_DataProviderDataType ABlock) const;
};

class TMaterialXDataProviderSoil_Common : public TMaterialXDataProviderSoil {
  QVX_MX_DATA_PROVIDER(TMaterialXDataProviderSoil_Common, TMaterialXDataProviderSoil)

public:
  void RegisterProlaysRDataEntries() const override;
  void RegisterXVL_RDataEntries() const override;
  void RegisterXVL_IDataEntries() const override;

  // The groundwater data-set code, an integer: 100 × the classification's
  // ordinal plus the class (standard 0..5; Hypres 100..105, topsoil 150..155;
  // USDA 200..211; Staring subsoil 300..351 and topsoil 500..551 in threes;
  // user-defined 400). EMaterialXDataProviderFunctionsException "Unable to
  // calculate the prolay index for groundwater enumeration (%s)!" otherwise.
  static TMXDataValueFunction GetFlowDataModelFunction();
  // 0 unless the derived Boolean "GwUseDefaults"; then 1 from the data set, 2
  // from the grain size distribution ("GwDefaultsMethod").
  static TMXDataValueFunction GetGroundwaterPermeabilityDefaultMethodValueFunction();
  // "SWCCFittingMethod": Van Genuchten 1, approximated 2, spline 5, saturated 6;
  // "Unable to process hydraulic data model of %s!" otherwise.
  static TMXDataValueFunction GetHydraulicModelFunction();
  // "InterfaceStiffnessDetermination": derived 0, direct 1, from Eoed 0.
  static TMXDataValueFunction GetInterfacesStiffnessMethodFunction();
  // "K0Determination": automatic 2, manual 1; "Unable to process k0
  // determination type of %s!" otherwise.
  static TMXDataValueFunction GetK0DeterminationFunction();
  // The extended 1.0e10 when K0 follows from the POP, else User(AIPName).
  static TMXDataValueFunction GetK0Function(const std::string& AIPName);
};

}  // namespace qvx
