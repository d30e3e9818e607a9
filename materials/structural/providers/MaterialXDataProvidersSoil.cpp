#include "materials/structural/providers/MaterialXDataProvidersSoil.h"

#include <cstdint>
#include <string>

#include "materials/framework/bindings/MaterialXDataProviderFunctions.h"
#include "materials/framework/classes/SoilMaterialXEnumeratedTypes.h"
#include "materials/framework/classes/SoilMaterialXSupport.h"
#include "materials/framework/core/MaterialXTools.h"
#include "objects/QvxAdvancedTables.h"
#include "objects/QvxIntrinsicProperty.h"
#include "runtime/Enum.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"

namespace qvx {

namespace soil_provider_rows {

TMXDataValueFunction SoilTableCellFunction(const std::string& ATableName, std::int32_t ACell) {
  return [ATableName, ACell](TQvxObject* AObject) {
    TQvxIntrinsicProperty* property = TMaterialXTools::GetInternalPropertyFrom(AObject, ATableName);
    if (!property) materialx_tools_detail::RaiseNotFound(ATableName);
    auto* table = materialx_tools_detail::As<TIPAdvancedTable>(property);
    if (!table) throw EInvalidCast("Invalid class typecast");
    const std::int32_t columns = table->ColCount();
    TQvxIntrinsicProperty* cell =
        columns > 0 && ACell >= 0 ? table->GetCellByIndex(ACell / columns, ACell % columns) : nullptr;
    if (!cell) return TValueWithQuantityType::Create(TValue::FromInteger(0), qtDummy, mxdvkCurrency);
    return TValueWithQuantityType::Create(cell);
  };
}

TMXDataValueFunction BuildSoilRowFunction(const TSoilRowValue& AValue) {
  using F = TMaterialXDataProviderFunctions;
  switch (AValue.Function) {
    case TSoilRowFunction::User: return F::GetUserIntrinsicPropertyFunction(AValue.Name);
    case TSoilRowFunction::Internal: return F::GetInternalIntrinsicPropertyFunction(AValue.Name);
    case TSoilRowFunction::SinUser: return F::GetSinOfUserIntrinsicPropertyFunction(AValue.Name);
    case TSoilRowFunction::TableCell: return SoilTableCellFunction(AValue.Name, AValue.A);
    case TSoilRowFunction::RowCount: {
      TMXDataValueFunction rows = F::GetInternalTablePropRowCountValueFunction(AValue.Name);
      return [rows](TQvxObject* AObject) {
        TValueWithQuantityType result = rows(AObject);
        result.Kind = mxdvkInteger;
        return result;
      };
    }
    case TSoilRowFunction::ConstDouble: return F::GetConstantValueFunction<double>(AValue.Number, AValue.Quantity);
    case TSoilRowFunction::ConstExtended:
      return F::GetConstantValueFunction<TMXExtended>(TMXExtended{AValue.Number}, AValue.Quantity);
    case TSoilRowFunction::ConstInteger: return F::GetConstantValueFunction<std::int32_t>(AValue.A, qtDummy);
    case TSoilRowFunction::ConstCurrency:
      return F::GetConstantValueFunction<TMXCurrency>(TMXCurrency{static_cast<std::int64_t>(AValue.A) * 10000},
                                                      qtDummy);
    case TSoilRowFunction::Bool: return F::GetInternalBooleanIPAsTFunction<double>(AValue.Name, 1.0, 0.0, qtDummy);
    case TSoilRowFunction::EnumShift: return F::GetUserEnumerationIPAsTFunction(AValue.Name, AValue.A);
    case TSoilRowFunction::InternalOr:
      return F::GetInternalIntrinsicPropertyFunctionOr<double>(AValue.Name, AValue.Name2, AValue.Number,
                                                               AValue.Quantity);
    case TSoilRowFunction::Made: return AValue.Make();
    case TSoilRowFunction::MadeNamed: return AValue.MakeNamed(AValue.Name);
    case TSoilRowFunction::MadeNamed2: return AValue.MakeNamed2(AValue.Name, AValue.Name2);
  }
  throw Exception("Unknown soil binding row function");
}

}  // namespace soil_provider_rows

namespace {

using namespace soil_provider_rows;
using T = TMaterialXTools;

TValueWithQuantityType IntegerOf(std::int64_t AValue) {
  return TValueWithQuantityType::Create(TValue::FromInteger(AValue), qtDummy, mxdvkInteger);
}

template <class E>
std::string NameOf(E AValue) {
  return std::string(EnumName(AValue));
}

[[noreturn]] void RaiseGroundwaterEnumeration(const std::string& AName) {
  throw EMaterialXDataProviderFunctionsException(
      Format("Unable to calculate the prolay index for groundwater enumeration (%s)!", {AName}));
}

}  // namespace

// ---- the base

void TMaterialXDataProviderSoil::RegisterInternalData() const {
  RegisterProlaysRDataEntries();
  RegisterXVL_RDataEntries();
  RegisterXVL_IDataEntries();
}

void TMaterialXDataProviderSoil::RegisterProlaysRDataEntries() const { throw EAbstractError("Abstract Error"); }

void TMaterialXDataProviderSoil::RegisterProlaysR(TMX_DataProviderIndex AIndex,
                                                  const TMXDataValueFunction& AFunction) const {
  RegisterDataFunction(mxdpdtProlaysR, AIndex, AFunction);
}

void TMaterialXDataProviderSoil::RegisterXVL_R(TMX_DataProviderIndex AIndex,
                                               const TMXDataValueFunction& AFunction) const {
  RegisterDataFunction(mxdpdtXVL_R, AIndex, AFunction);
}

void TMaterialXDataProviderSoil::RegisterXVL_I(TMX_DataProviderIndex AIndex,
                                               const TMXDataValueFunction& AFunction) const {
  RegisterDataFunction(mxdpdtXVL_I, AIndex, AFunction);
}

void TMaterialXDataProviderSoil::RegisterProlaysRTableRange(TMX_DataProviderIndex AFirstIndex,
                                                            TMX_DataProviderIndex ALastIndex,
                                                            const std::string& ATableName) const {
  const auto first = static_cast<std::int32_t>(AFirstIndex);
  const auto last = static_cast<std::int32_t>(ALastIndex);
  for (std::int32_t k = first; k <= last; ++k)
    RegisterProlaysR(static_cast<TMX_DataProviderIndex>(k), SoilTableCellFunction(ATableName, k - first));
}

void TMaterialXDataProviderSoil::RegisterDLLNAME_B(TMX_DataProviderIndex AIndex,
                                                   const TMXDataValueFunction& AFunction) const {
  RegisterDataFunction(mxdpdtDLLNAME_B, AIndex, AFunction);
}

void TMaterialXDataProviderSoil::RegisterDLLNAME_T(TMX_DataProviderIndex AIndex,
                                                   const TMXDataValueFunction& AFunction) const {
  RegisterDataFunction(mxdpdtDLLNAME_T, AIndex, AFunction);
}

void TMaterialXDataProviderSoil::RegisterSMODNAM_B(TMX_DataProviderIndex AIndex,
                                                   const TMXDataValueFunction& AFunction) const {
  RegisterDataFunction(mxdpdtSMODNAM_B, AIndex, AFunction);
}

void TMaterialXDataProviderSoil::RegisterSMODNAM_T(TMX_DataProviderIndex AIndex,
                                                   const TMXDataValueFunction& AFunction) const {
  RegisterDataFunction(mxdpdtSMODNAM_T, AIndex, AFunction);
}

void TMaterialXDataProviderSoil::RegisterRows(const TSoilRow* ARows, std::size_t ACount,
                                              TMX_DataProviderDataType ABlock) const {
  for (std::size_t i = 0; i < ACount; ++i) {
    const TSoilRow& row = ARows[i];
    if (row.Block != ABlock) continue;
    const TMXDataValueFunction function = BuildSoilRowFunction(row.Value);
    switch (ABlock) {
      case mxdpdtProlaysR: RegisterProlaysR(row.Index, function); break;
      case mxdpdtXVL_R: RegisterXVL_R(row.Index, function); break;
      case mxdpdtXVL_I: RegisterXVL_I(row.Index, function); break;
      case mxdpdtDLLNAME_B: RegisterDLLNAME_B(row.Index, function); break;
      case mxdpdtDLLNAME_T: RegisterDLLNAME_T(row.Index, function); break;
      case mxdpdtSMODNAM_B: RegisterSMODNAM_B(row.Index, function); break;
      case mxdpdtSMODNAM_T: RegisterSMODNAM_T(row.Index, function); break;
      default:
        throw EMaterialXDataProviderException(
            Format("Soil providers have no block %s", {std::string(EnumName(ABlock))}));
    }
  }
}

// ---- the common provider

namespace {

using TCommon = TMaterialXDataProviderSoil_Common;

constexpr TSoilRow kCommonRows[] = {
    ProlaysR(mxdpIndex9, User("gammaUnsat")),
    ProlaysR(mxdpIndex10, User("gammaSat")),
    ProlaysR(mxdpIndex11, User("PermHorizontalPrimary")),
    ProlaysR(mxdpIndex12, User("PermVertical")),
    ProlaysR(mxdpIndex14, User("PermHorizontalSecondary")),
    ProlaysR(mxdpIndex20, User("nInit")),
    ProlaysR(mxdpIndex25, User("RayleighAlpha")),
    ProlaysR(mxdpIndex26, User("RayleighBeta")),
    ProlaysR(mxdpIndex27, User("cK")),
    ProlaysR(mxdpIndex101, Made(&TCommon::GetK0Function, "K0Primary")),
    ProlaysR(mxdpIndex102, Made(&TCommon::GetK0Function, "K0Secondary")),
    ProlaysR(mxdpIndex103, User("OCR")),
    ProlaysR(mxdpIndex104, User("POP")),
    ProlaysR(mxdpIndex105, Made(&TCommon::GetK0DeterminationFunction)),
    ProlaysR(mxdpIndex106, User("GroundwaterPsiK")),
    ProlaysR(mxdpIndex107, User("GroundwaterPsiS")),
    ProlaysR(mxdpIndex110, User("GwPsiUnsat")),
    ProlaysR(mxdpIndex111, User("SaturationSaturated")),
    ProlaysR(mxdpIndex112, User("SaturationResidual")),
    ProlaysR(mxdpIndex113, User("GenuchtenGa")),
    ProlaysR(mxdpIndex114, User("GenuchtenGn")),
    ProlaysR(mxdpIndex115, User("GenuchtenGl")),
    ProlaysR(mxdpIndex117, Made(&TCommon::GetHydraulicModelFunction)),
    ProlaysR(mxdpIndex118, Made(&TCommon::GetFlowDataModelFunction)),
    // 121 to 180: the suction-permeability-saturation table (RegisterProlaysRTableRange).
    ProlaysR(mxdpIndex182, User("ThCs")),
    ProlaysR(mxdpIndex183, User("ThLambdaS")),
    ProlaysR(mxdpIndex184, User("rhoS")),
    ProlaysR(mxdpIndex185, User("ThAlphaSX")),
    ProlaysR(mxdpIndex186, User("ThAlphaSY")),
    ProlaysR(mxdpIndex187, User("ThAlphaSZ")),
    ProlaysR(mxdpIndex188, User("Dv")),
    ProlaysR(mxdpIndex189, User("fTv")),
    ProlaysR(mxdpIndex190, User("Rthermal")),
    ProlaysR(mxdpIndex191, User("ClayFraction")),
    ProlaysR(mxdpIndex192, User("SiltFraction")),
    ProlaysR(mxdpIndex193, User("SandFraction")),
    XVL_R(mxdpIndex2, Bool("GapClosure")),
    XVL_R(mxdpIndex3, EnumShift("CrossPermeability", 1)),
    XVL_R(mxdpIndex4, Internal("HydraulicResistance")),
    XVL_R(mxdpIndex5, Internal("DrainageConductivity1")),
    XVL_R(mxdpIndex6, Internal("DrainageConductivity2")),
    XVL_R(mxdpIndex13, Made(&TCommon::GetInterfacesStiffnessMethodFunction)),
    XVL_R(mxdpIndex14, Internal("knInter")),
    XVL_R(mxdpIndex15, Internal("ksInter")),
    XVL_I(mxdpIndex1, EnumShift("UnfrozenWaterSaturationMethod", 0)),
    XVL_I(mxdpIndex2, RowCount("UnfrozenWaterSaturationTable")),
    XVL_I(mxdpIndex4, ConstInteger(1)),
    XVL_I(mxdpIndex5, Made(&TCommon::GetGroundwaterPermeabilityDefaultMethodValueFunction)),
};

}  // namespace

void TMaterialXDataProviderSoil_Common::RegisterProlaysRDataEntries() const {
  RegisterRows(kCommonRows, mxdpdtProlaysR);
  RegisterProlaysRTableRange(mxdpIndex121, mxdpIndex180, "TablePsiPermSat");
}

void TMaterialXDataProviderSoil_Common::RegisterXVL_RDataEntries() const { RegisterRows(kCommonRows, mxdpdtXVL_R); }

void TMaterialXDataProviderSoil_Common::RegisterXVL_IDataEntries() const { RegisterRows(kCommonRows, mxdpdtXVL_I); }

TMXDataValueFunction TMaterialXDataProviderSoil_Common::GetFlowDataModelFunction() {
  return [](TQvxObject* AObject) {
    const auto classification =
        T::GetInternalEnumValueFrom<TMXSoil_GroundwaterClassificationType>(AObject, "GroundwaterClassificationType");
    const std::int64_t code = static_cast<std::int64_t>(classification) * 100;
    auto standard = [AObject] {
      return static_cast<std::int64_t>(
          T::GetInternalEnumValueFrom<TMXSoil_GroundwaterSoilTypeStandard>(AObject, "GroundwaterSoilClassStandard"));
    };
    switch (classification) {
      case mxsgctStandard: return IntegerOf(code + standard());
      case mxsgctHypres: {
        const auto layer = T::GetInternalEnumValueFrom<TMXSoil_SubsoilTopSoil>(AObject, "SubsoilTopsoil");
        return IntegerOf(code + (layer == mxsstTopSoil ? 50 : 0) + standard());
      }
      case mxsgctUSDA:
        return IntegerOf(code + static_cast<std::int64_t>(T::GetInternalEnumValueFrom<TMXSoil_GroundwaterSoilTypeUSDA>(
                                    AObject, "GroundwaterSoilClassUSDA")));
      case mxsgctStaring: {
        const auto layer = T::GetInternalEnumValueFrom<TMXSoil_SubsoilTopSoil>(AObject, "SubsoilTopsoil");
        if (layer == mxsstSubSoil)
          return IntegerOf(code + 3 * static_cast<std::int64_t>(
                                          T::GetInternalEnumValueFrom<TMXSoil_GroundwaterSoilTypeSubsoilStaring>(
                                              AObject, "GroundwaterSubSoilClassStaring")));
        if (layer == mxsstTopSoil)
          return IntegerOf(
              code + 200 +
              3 * static_cast<std::int64_t>(T::GetInternalEnumValueFrom<TMXSoil_GroundwaterSoilTypeTopsoilStaring>(
                      AObject, "GroundwaterTopSoilClassStaring")));
        RaiseGroundwaterEnumeration(NameOf(layer));
      }
      case mxsgctUserDefined: return IntegerOf(code);
    }
    RaiseGroundwaterEnumeration(NameOf(classification));
  };
}

TMXDataValueFunction TMaterialXDataProviderSoil_Common::GetGroundwaterPermeabilityDefaultMethodValueFunction() {
  return [](TQvxObject* AObject) {
    if (!T::GetUserBooleanValueFrom(AObject, "GwUseDefaults")) return IntegerOf(0);
    return IntegerOf(static_cast<std::int64_t>(
                         T::GetInternalEnumValueFrom<TMXSoil_GroundwaterDefaultsMethod>(AObject, "GwDefaultsMethod")) +
                     1);
  };
}

TMXDataValueFunction TMaterialXDataProviderSoil_Common::GetHydraulicModelFunction() {
  return [](TQvxObject* AObject) {
    const auto method = T::GetInternalEnumValueFrom<TMXSoil_SWCCFittingMethod>(AObject, "SWCCFittingMethod");
    switch (method) {
      case mxssfmVanGenuchten: return IntegerOf(1);
      case mxssfmApproxVanGenuchten: return IntegerOf(2);
      case mxssfmSpline: return IntegerOf(5);
      case mxssfmSaturated: return IntegerOf(6);
    }
    throw EMaterialXDataProviderFunctionsException(
        Format("Unable to process hydraulic data model of %s!", {NameOf(method)}));
  };
}

TMXDataValueFunction TMaterialXDataProviderSoil_Common::GetInterfacesStiffnessMethodFunction() {
  return [](TQvxObject* AObject) {
    const auto method =
        T::GetInternalEnumValueFrom<TMXSoil_InterfacesStiffnessMethod>(AObject, "InterfaceStiffnessDetermination");
    return IntegerOf(method == mxsistFromEoed ? 0 : static_cast<std::int64_t>(method));
  };
}

TMXDataValueFunction TMaterialXDataProviderSoil_Common::GetK0DeterminationFunction() {
  return [](TQvxObject* AObject) {
    const auto method = T::GetInternalEnumValueFrom<TMXSoil_AutoOrManualMethod>(AObject, "K0Determination");
    if (method == mxsamAutomatic) return IntegerOf(2);
    if (method == mxsamManual) return IntegerOf(1);
    throw EMaterialXDataProviderFunctionsException(
        Format("Unable to process k0 determination type of %s!", {NameOf(method)}));
  };
}

TMXDataValueFunction TMaterialXDataProviderSoil_Common::GetK0Function(const std::string& AIPName) {
  const TMXDataValueFunction user = TMaterialXDataProviderFunctions::GetUserIntrinsicPropertyFunction(AIPName);
  return [user](TQvxObject* AObject) {
    if (TSoilMaterialXSupport::ShouldCalculateK0FromPOP(T::GetRootMaterialXFrom(AObject)))
      return TValueWithQuantityType::Create(TValue::FromDouble(1.0e10), qtDummy, mxdvkExtended);
    return user(AObject);
  };
}

namespace soil_provider_values {

TUserDouble UserDoubleOf(TQvxObject* AObject, const std::string& AName) {
  const TValueWithQuantityType value =
      TValueWithQuantityType::Create(materialx_data_provider_detail::UserOrRaise(AObject, AName));
  return {value.Value.AsDouble(), value.QuantityType};
}

TValueWithQuantityType DoubleIn(double AValue, TQuantityType AQuantityType) {
  return TValueWithQuantityType::Create(TValue::FromDouble(AValue), AQuantityType, mxdvkDouble);
}

TValueWithQuantityType ExtendedIn(double AValue, TQuantityType AQuantityType) {
  return TValueWithQuantityType::Create(TValue::FromDouble(AValue), AQuantityType, mxdvkExtended);
}

}  // namespace soil_provider_values

}  // namespace qvx
