// The providers of the modified Cam-Clay, soft soil (creep), Sekiguchi-Ohta,
// NGI-ADP (and UDCAM-S), concrete and user-defined soil models, and the
// interface constants those without interface strength share.
#include <cmath>
#include <cstdint>
#include <string>

#include "materials/framework/bindings/MaterialXDataProviderFunctions.h"
#include "materials/framework/classes/SoilMaterialXEnumeratedTypes.h"
#include "materials/framework/classes/SoilMaterialXUDSMFunctions.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/structural/providers/MaterialXDataProviderSoilFunctions.h"
#include "materials/structural/providers/MaterialXDataProvidersSoilModels.h"
#include "objects/DynamicValue.h"
#include "runtime/Enum.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"

namespace qvx {

namespace {

using namespace soil_provider_rows;
using namespace soil_provider_values;

// The modified Cam-Clay, Sekiguchi-Ohta and user-defined models have no
// interface strength parameters: their interfaces are rigid and full-strength.
constexpr TSoilRow kInterfacesMCCSOUDSMRows[] = {
    ProlaysR(mxdpIndex13, ConstDouble(1.0)),
    ProlaysR(mxdpIndex91, ConstDouble(1.0)),
    XVL_R(mxdpIndex1, ConstDouble(1.0)),
};

constexpr TSoilRow kMCCRows[] = {
    ProlaysR(mxdpIndex1, Made(&TMaterialXDataProviderSoilFunctions::GetGRefValueForMCCForProlayR)),
    ProlaysR(mxdpIndex2, User("MCCNuUr")),
    ProlaysR(mxdpIndex3, SinUser("PhiInter")),
    ProlaysR(mxdpIndex4, User("CInter")),
    ProlaysR(mxdpIndex5, SinUser("PsiInter")),
    ProlaysR(mxdpIndex31, User("MCCMCsl")),
    ProlaysR(mxdpIndex32, User("lambdakappaRatio")),
    ProlaysR(mxdpIndex34, ConstDouble(1.0)),
    ProlaysR(mxdpIndex35, ConstDouble(100000.0, qtPressure)),
    ProlaysR(mxdpIndex37, User("MCCK0nc")),
    ProlaysR(mxdpIndex38, Made(&TMaterialXDataProviderSoil_MCC::GetModifiedKappaLambdaValueFunction, "kappa")),
    ProlaysR(mxdpIndex39, Made(&TMaterialXDataProviderSoil_MCC::GetModifiedKappaLambdaValueFunction, "lambda")),
};

constexpr TSoilRow kSOISOVSSSSCRows[] = {
    ProlaysR(mxdpIndex32, User("lambdaModifiedkappaModifiedRatio")),
    ProlaysR(mxdpIndex34, ConstDouble(1.0)),
    ProlaysR(mxdpIndex35, User("SSSOPRef")),
    ProlaysR(mxdpIndex38, User("kappaModified")),
    ProlaysR(mxdpIndex39, User("lambdaModified")),
};
constexpr TSoilRow kSSSSCRows[] = {
    ProlaysR(mxdpIndex1, Made(&TMaterialXDataProviderSoilFunctions::GetGurFunctionForProlayR, "SSNuUr", "SSSOPRef")),
    ProlaysR(mxdpIndex2, User("SSNuUr")),
    ProlaysR(mxdpIndex31, User("SSM")),
    ProlaysR(mxdpIndex37, User("SSK0nc")),
};
constexpr TSoilRow kSSCRows[] = {
    ProlaysR(mxdpIndex40, User("muModified")),
};
constexpr TSoilRow kSOISOVRows[] = {
    ProlaysR(mxdpIndex1, Made(&TMaterialXDataProviderSoilFunctions::GetGurFunctionForProlayR, "SONuUr", "SSSOPRef")),
    ProlaysR(mxdpIndex2, User("SONuUr")),
    ProlaysR(mxdpIndex3, SinUser("PhiInter")),
    ProlaysR(mxdpIndex4, User("CInter")),
    ProlaysR(mxdpIndex5, SinUser("PsiInter")),
    ProlaysR(mxdpIndex31, User("SOMCsl")),
    ProlaysR(mxdpIndex37, User("SOK0nc")),
};
constexpr TSoilRow kSOVRows[] = {
    ProlaysR(mxdpIndex41, User("alphaStar")),
    ProlaysR(mxdpIndex42, User("v0Dot")),
};

// "NGINuU" is given twice, at 2 and 28.
constexpr TSoilRow kNGIADPRows[] = {
    ProlaysR(mxdpIndex1, User("NGIGref")),
    ProlaysR(mxdpIndex2, User("NGINuU")),
    ProlaysR(mxdpIndex4, User("sUARef")),
    ProlaysR(mxdpIndex7, User("sUAInc")),
    ProlaysR(mxdpIndex18, User("VerticalInclination")),
    ProlaysR(mxdpIndex19, Made(&TMaterialXDataProviderSoil_NGIADP::GetGIncValueForProlayR)),
    ProlaysR(mxdpIndex28, User("NGINuU")),
    ProlaysR(mxdpIndex31, User("GURsUARatio")),
    ProlaysR(mxdpIndex32, User("sUCTxsUARatio")),
    ProlaysR(mxdpIndex36, User("sUDSSsUARatio")),
    ProlaysR(mxdpIndex37, User("sUPsUARatio")),
    ProlaysR(mxdpIndex38, User("tau0sUARatio")),
    ProlaysR(mxdpIndex39, User("eps1FCTx")),
    ProlaysR(mxdpIndex40, User("gammaFDSS")),
    ProlaysR(mxdpIndex41, User("eps1FETx")),
    ProlaysR(mxdpIndex44, User("AdvancedParameterDivFailureStrainTriaxBiax")),
};

using TConcrete = TMaterialXDataProviderSoil_Concrete;

constexpr TSoilRow kConcreteRows[] = {
    ProlaysR(mxdpIndex2, User("ConcreteNu")),
    ProlaysR(mxdpIndex31, User("E28")),
    ProlaysR(mxdpIndex32, User("fC28")),
    ProlaysR(mxdpIndex33, User("fC0N")),
    ProlaysR(mxdpIndex34, User("fCFN")),
    ProlaysR(mxdpIndex35, User("fCUN")),
    ProlaysR(mxdpIndex36, User("GC28")),
    ProlaysR(mxdpIndex37, User("phiMax")),
    ProlaysR(mxdpIndex38, User("ConcretePsi")),
    ProlaysR(mxdpIndex39, User("gammatFC")),
    ProlaysR(mxdpIndex40, User("fT28")),
    ProlaysR(mxdpIndex41, User("fTUN")),
    ProlaysR(mxdpIndex42, User("GT28")),
    ProlaysR(mxdpIndex43, User("gammaFT")),
    ProlaysR(mxdpIndex44, User("tHyd")),
    ProlaysR(mxdpIndex45, User("E1E28Ratio")),
    ProlaysR(mxdpIndex46, Made(&TConcrete::GetFC1FC28RatioGetterFunction)),
    ProlaysR(mxdpIndex47, User("epsPCP1H")),
    ProlaysR(mxdpIndex48, User("epsPCP8H")),
    ProlaysR(mxdpIndex49, User("epsPCP24H")),
    ProlaysR(mxdpIndex50, User("aDuct")),
    ProlaysR(mxdpIndex51, User("epsCPP")),
    ProlaysR(mxdpIndex52, User("epsInfiniteShr")),
    ProlaysR(mxdpIndex53, User("tShr50")),
    ProlaysR(mxdpIndex54, User("phiCr")),
    ProlaysR(mxdpIndex55, User("tCr50")),
    XVL_R(mxdpIndex9, Bool("TimeDependentMechanicalProperties")),
    XVL_R(mxdpIndex10, Bool("IncludeShrinkage")),
    XVL_R(mxdpIndex11, Bool("IncludeCreep")),
    XVL_R(mxdpIndex12, Made(&TConcrete::GetStrengthFunctionGetterFunction)),
};

using TUDSM = TMaterialXDataProviderSoil_UDSM;

// The user parameters (31 to 80) follow the model's declared parameters.
constexpr TSoilRow kUDSMRows[] = {
    ProlaysR(mxdpIndex1, Made(&TUDSM::GetGRefValueFunction)),
    ProlaysR(mxdpIndex3, SinUser("PhiInter")),
    ProlaysR(mxdpIndex4, User("CInter")),
    ProlaysR(mxdpIndex5, SinUser("PsiInter")),
    ProlaysR(mxdpIndex17, User("UDPowerInter")),
    ProlaysR(mxdpIndex28, Made(&TUDSM::GetUserNuUValueFunction)),
    ProlaysR(mxdpIndex29, User("UDPRefInter")),
    ProlaysR(mxdpIndex99, Made(&TUDSM::GetUserAlphaBiotValueFunction)),
    ProlaysR(mxdpIndex100, Made(&TUDSM::GetUserKwValueFunction)),
};

// Currency values are held scaled by 10^4.
TValueWithQuantityType CurrencyOf(std::int64_t AValue) {
  return TValueWithQuantityType::Create(TValue::FromInteger(AValue * 10000), qtDummy, mxdvkCurrency);
}

[[noreturn]] void RaiseNoProviderFunction(const std::string& AParameter) {
  throw EMaterialXDataProviderException(
      Format("Unable to determine the data provider function for parameter %s", {AParameter}));
}

bool BiotEffectiveStressForUser(TQvxObject* AObject) {
  return TMaterialXTools::GetInternalEnumValueFrom<TMXSoil_UndrainedBehaviourMethod>(
             AObject, "UserUndrainedBehaviourMethod") == mxsubBiotEffectiveStress;
}

}  // namespace

// ---- the hooks

#define QVX_SOIL_PROLAYSR_HOOK(Provider, Rows) \
  void Provider::RegisterProlaysRDataEntries() const { RegisterRows(Rows, mxdpdtProlaysR); }
#define QVX_SOIL_XVL_R_HOOK(Provider, Rows) \
  void Provider::RegisterXVL_RDataEntries() const { RegisterRows(Rows, mxdpdtXVL_R); }
QVX_SOIL_PROLAYSR_HOOK(TMaterialXDataProviderSoil_Interfaces_MCC_SO_UDSM, kInterfacesMCCSOUDSMRows)
QVX_SOIL_XVL_R_HOOK(TMaterialXDataProviderSoil_Interfaces_MCC_SO_UDSM, kInterfacesMCCSOUDSMRows)
QVX_SOIL_PROLAYSR_HOOK(TMaterialXDataProviderSoil_MCC, kMCCRows)
QVX_SOIL_PROLAYSR_HOOK(TMaterialXDataProviderSoil_SOI_SOV_SS_SSC, kSOISOVSSSSCRows)
QVX_SOIL_PROLAYSR_HOOK(TMaterialXDataProviderSoil_SS_SSC, kSSSSCRows)
QVX_SOIL_PROLAYSR_HOOK(TMaterialXDataProviderSoil_SSC, kSSCRows)
QVX_SOIL_PROLAYSR_HOOK(TMaterialXDataProviderSoil_SOI_SOV, kSOISOVRows)
QVX_SOIL_PROLAYSR_HOOK(TMaterialXDataProviderSoil_SOV, kSOVRows)
QVX_SOIL_PROLAYSR_HOOK(TMaterialXDataProviderSoil_NGIADP, kNGIADPRows)
QVX_SOIL_PROLAYSR_HOOK(TMaterialXDataProviderSoil_Concrete, kConcreteRows)
QVX_SOIL_XVL_R_HOOK(TMaterialXDataProviderSoil_Concrete, kConcreteRows)
#undef QVX_SOIL_PROLAYSR_HOOK
#undef QVX_SOIL_XVL_R_HOOK

void TMaterialXDataProviderSoil_UDSM::RegisterProlaysRDataEntries() const {
  RegisterRows(kUDSMRows, mxdpdtProlaysR);
  int index = static_cast<int>(mxdpIndex31);
  TMXSoilUDSMFunctions::EnumerateUserParametersNames([this, &index](const std::string& AName) {
    RegisterProlaysR(static_cast<TMX_DataProviderIndex>(index), GetUserParameterValueFunction(AName));
    ++index;
  });
}

void TMaterialXDataProviderSoil_UDSM::RegisterInternalData() const {
  TMaterialXDataProviderSoil::RegisterInternalData();
  RegisterDLLNAME_B(mxdpIndex1, TMaterialXDataProviderFunctions::GetInternalIntrinsicPropertyFunction("DllFileDirect"));
  RegisterDLLNAME_T(mxdpIndex1, TMaterialXDataProviderFunctions::GetInternalIntrinsicPropertyFunction("DllFileDirect"));
  RegisterSMODNAM_B(mxdpIndex1,
                    TMaterialXDataProviderFunctions::GetInternalIntrinsicPropertyFunction("ModelInDLLDirect"));
  RegisterSMODNAM_T(mxdpIndex1,
                    TMaterialXDataProviderFunctions::GetInternalIntrinsicPropertyFunction("ModelInDLLDirect"));
}

// ---- the builders

TMXDataValueFunction TMaterialXDataProviderSoil_MCC::GetModifiedKappaLambdaValueFunction(
    const std::string& AIntrinsicPropertyName) {
  return [AIntrinsicPropertyName](TQvxObject* AObject) {
    const TValueWithQuantityType index = TValueWithQuantityType::Create(
        materialx_data_provider_detail::InternalOrRaise(AObject, AIntrinsicPropertyName));
    const double e = TMaterialXTools::GetInternalPropertyValueFrom(AObject, "eInit");
    return DoubleIn(index.Value.AsDouble() / (e + 1.0), index.QuantityType);
  };
}

TMXDataValueFunction TMaterialXDataProviderSoil_NGIADP::GetGIncValueForProlayR() {
  return [](TQvxObject* AObject) {
    const double ratio = TMaterialXTools::GetUserPropertyValueFrom(AObject, "GURsUARatio");
    const TUserDouble increment = UserDoubleOf(AObject, "sUAInc");
    return ExtendedIn(ratio * increment.Value, increment.QuantityType);
  };
}

TMXDataValueFunction TMaterialXDataProviderSoil_Concrete::GetStrengthFunctionGetterFunction() {
  return [](TQvxObject* AObject) {
    const auto function =
        TMaterialXTools::GetInternalEnumValueFrom<TMXSoil_StrengthFunction>(AObject, "StrengthFunction");
    switch (function) {
      case mxssfCEBFIP: return CurrencyOf(0);
      case mxssfClassJ1: return CurrencyOf(1);
      case mxssfClassJ2: return CurrencyOf(2);
      case mxssfClassJ3: return CurrencyOf(3);
    }
    RaiseNoProviderFunction("StrengthFunction");
  };
}

TMXDataValueFunction TMaterialXDataProviderSoil_Concrete::GetFC1FC28RatioGetterFunction() {
  const TMXDataValueFunction ratio = TMaterialXDataProviderFunctions::GetUserIntrinsicPropertyFunction("fC1fC28Ratio");
  return [ratio](TQvxObject* AObject) {
    const auto function =
        TMaterialXTools::GetInternalEnumValueFrom<TMXSoil_StrengthFunction>(AObject, "StrengthFunction");
    switch (function) {
      case mxssfCEBFIP: return ratio(AObject);
      case mxssfClassJ1: return CurrencyOf(-1);
      case mxssfClassJ2: return CurrencyOf(-2);
      case mxssfClassJ3: return CurrencyOf(-3);
    }
    RaiseNoProviderFunction("fC1fC28Ratio");
  };
}

TMXDataValueFunction TMaterialXDataProviderSoil_UDSM::GetGRefValueFunction() {
  return [](TQvxObject* AObject) {
    constexpr double kInterfaceNu = 0.45;
    const TUserDouble eoed = UserDoubleOf(AObject, "EoedInter");
    return DoubleIn(eoed.Value * 0.5 * (1.0 - 2.0 * kInterfaceNu) / (1.0 - kInterfaceNu), eoed.QuantityType);
  };
}

TMXDataValueFunction TMaterialXDataProviderSoil_UDSM::GetUserAlphaBiotValueFunction() {
  return [](TQvxObject* AObject) {
    const TUserDouble alpha = UserDoubleOf(AObject, "UserAlphaBiot");
    return DoubleIn(BiotEffectiveStressForUser(AObject) ? alpha.Value : 1.0, alpha.QuantityType);
  };
}

TMXDataValueFunction TMaterialXDataProviderSoil_UDSM::GetUserKwValueFunction() {
  return [](TQvxObject* AObject) {
    const TUserDouble kw = UserDoubleOf(AObject, "UserKw");
    return DoubleIn(BiotEffectiveStressForUser(AObject) ? kw.Value : 0.0, kw.QuantityType);
  };
}

TMXDataValueFunction TMaterialXDataProviderSoil_UDSM::GetUserNuUValueFunction() {
  return [](TQvxObject* AObject) {
    const TUserDouble nu = UserDoubleOf(AObject, "UserNuU");
    return DoubleIn(BiotEffectiveStressForUser(AObject) ? 0.495 : nu.Value, nu.QuantityType);
  };
}

TMXDataValueFunction TMaterialXDataProviderSoil_UDSM::GetUserParameterValueFunction(const std::string& AParameterName) {
  return [AParameterName](TQvxObject* AObject) {
    TQvxIntrinsicProperty* property = TMaterialXTools::GetInternalPropertyFrom(AObject, AParameterName);
    if (!property) return DoubleIn(0.0, qtDummy);
    return TValueWithQuantityType::Create(property);
  };
}

}  // namespace qvx
