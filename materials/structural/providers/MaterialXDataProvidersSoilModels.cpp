// The shared soil groups' providers and those of the elastic, Mohr-Coulomb,
// hardening soil, Hoek-Brown, jointed rock and UBC3D-QLM models.
#include <cmath>
#include <cstdint>
#include <string>

#include "materials/framework/bindings/MaterialXDataProviderFunctions.h"
#include "materials/framework/classes/SoilMaterialXEnumeratedTypes.h"
#include "materials/framework/classes/SoilMaterialXSupport.h"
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

TMXDataValueFunction HSCapM() { return TMaterialXDataProviderSoil_HS_HSS::GetHSCapIterValueFunctionForProlayR(hscM); }
TMXDataValueFunction HSCapKsKc() {
  return TMaterialXDataProviderSoil_HS_HSS::GetHSCapIterValueFunctionForProlayR(hscKsKc);
}
TMXDataValueFunction HSCapG50Ref() {
  return TMaterialXDataProviderSoil_HS_HSS::GetHSCapIterValueFunctionForProlayR(hscG50Ref);
}

// ---- the binding tables

constexpr TSoilRow kElasticHBLEMCRows[] = {
    ProlaysR(mxdpIndex1, User("GRef")),
    ProlaysR(mxdpIndex2, User("nu")),
};
constexpr TSoilRow kElasticIncRows[] = {
    ProlaysR(mxdpIndex19, User("GInc")),
};
constexpr TSoilRow kMCFailureCriteriaRows[] = {
    ProlaysR(mxdpIndex3, SinUser("phi")),
    ProlaysR(mxdpIndex4, User("cRef")),
    ProlaysR(mxdpIndex5, SinUser("psi")),
    ProlaysR(mxdpIndex16, InternalOr("TensionCutOff", "TensileStrength", 1.0e13, qtPressure)),
};
constexpr TSoilRow kRefLevelRows[] = {
    ProlaysR(mxdpIndex6, User("VerticalRef")),
};
constexpr TSoilRow kStrengthHSHSSMCRows[] = {
    ProlaysR(mxdpIndex7, User("cInc")),
};
constexpr TSoilRow kUndrainedBehaviourRows[] = {
    ProlaysR(mxdpIndex28, User("nuUEquivalent")),
    ProlaysR(mxdpIndex99, User("alphaBiot")),
    ProlaysR(mxdpIndex100, Made(&TMaterialXDataProviderSoil_UndrainedBehaviour::GetKwDataValueFunction)),
};
constexpr TSoilRow kInterfacesStrengthParametersRows[] = {
    ProlaysR(mxdpIndex13, User("Rinter")),
    ProlaysR(mxdpIndex91, User("RinterResidual")),
    XVL_R(mxdpIndex1, User("RinterResidual")),
};

using THS = TMaterialXDataProviderSoil_HS_HSS;

constexpr TSoilRow kHSHSSRows[] = {
    ProlaysR(mxdpIndex1, Made(&THS::GetGRefValueFunctionForProlayR)),
    ProlaysR(mxdpIndex2, User("HSNuUr")),
    ProlaysR(mxdpIndex21, Made(&THS::GetNMinFunction)),
    ProlaysR(mxdpIndex22, Made(&THS::GetNMaxFunction)),
    ProlaysR(mxdpIndex31, Made(&HSCapM)),
    ProlaysR(mxdpIndex32, Made(&HSCapKsKc)),
    ProlaysR(mxdpIndex33, User("DeltaInter")),
    ProlaysR(mxdpIndex34, User("PowerM")),
    ProlaysR(mxdpIndex35, User("HSPRef")),
    ProlaysR(mxdpIndex36, Made(&HSCapG50Ref)),
    ProlaysR(mxdpIndex37, User("RF")),
    ProlaysR(mxdpIndex38, User("EOedRef")),
    ProlaysR(mxdpIndex39, User("HSK0nc")),
    ProlaysR(mxdpIndex40, User("E50Ref")),
};
constexpr TSoilRow kHSSRows[] = {
    ProlaysR(mxdpIndex49, User("G0Ref")),
    ProlaysR(mxdpIndex50, User("gamma07")),
};

// Index 44 is left unbound.
constexpr TSoilRow kHBRows[] = {
    ProlaysR(mxdpIndex31, User("AbsSigmaCI")),
    ProlaysR(mxdpIndex32, User("mi")),
    ProlaysR(mxdpIndex33, User("GSI")),
    ProlaysR(mxdpIndex34, ConstDouble(0.0)),
    ProlaysR(mxdpIndex35, ConstDouble(100000.0, qtPressure)),
    ProlaysR(mxdpIndex36, User("Disturbance")),
    ProlaysR(mxdpIndex37, User("psiMax")),
    ProlaysR(mxdpIndex38, User("sigmaPsi")),
    ProlaysR(mxdpIndex39, ConstDouble(0.0, qtPressure)),
    ProlaysR(mxdpIndex40, ConstDouble(0.0, qtPressure)),
    ProlaysR(mxdpIndex41, ConstDouble(1.0)),
    ProlaysR(mxdpIndex42, ConstInteger(1)),
    ProlaysR(mxdpIndex43, ConstInteger(1)),
    ProlaysR(mxdpIndex45, User("mb")),
    ProlaysR(mxdpIndex46, User("s")),
    ProlaysR(mxdpIndex47, User("alpha")),
    ProlaysR(mxdpIndex48, Bool("HBTensionCutOffDirect")),
    ProlaysR(mxdpIndex49, User("TensileStrength")),
};

constexpr TSoilRow kJRRows[] = {
    ProlaysR(mxdpIndex1, User("GT")),
    ProlaysR(mxdpIndex2, User("nuNT")),
    ProlaysR(mxdpIndex3, SinUser("phi1")),
    ProlaysR(mxdpIndex4, User("c1")),
    ProlaysR(mxdpIndex5, SinUser("psi1")),
    ProlaysR(mxdpIndex16, InternalOr("TensionCutOff1", "TensileStrength1", 1.0e7, qtPressure)),
    ProlaysR(mxdpIndex31, EnumShift("NumberOfPlanes", 1)),
    ProlaysR(mxdpIndex32, User("EN")),
    ProlaysR(mxdpIndex33, User("nuTS")),
    ProlaysR(mxdpIndex34, User("GNT")),
    ProlaysR(mxdpIndex35, User("alpha11")),
    ProlaysR(mxdpIndex36, Made(&TMaterialXDataProviderSoilFunctions::GetAlpha2ValueForProlayR, "alpha21")),
    ProlaysR(mxdpIndex37, User("c2")),
    ProlaysR(mxdpIndex38, User("phi2")),
    ProlaysR(mxdpIndex39, User("psi2")),
    ProlaysR(mxdpIndex40, User("alpha12")),
    ProlaysR(mxdpIndex41, Made(&TMaterialXDataProviderSoilFunctions::GetAlpha2ValueForProlayR, "alpha22")),
    ProlaysR(mxdpIndex42, User("c3")),
    ProlaysR(mxdpIndex43, User("phi3")),
    ProlaysR(mxdpIndex44, User("psi3")),
    ProlaysR(mxdpIndex45, User("alpha13")),
    ProlaysR(mxdpIndex46, Made(&TMaterialXDataProviderSoilFunctions::GetAlpha2ValueForProlayR, "alpha23")),
    ProlaysR(mxdpIndex47, InternalOr("TensionCutOff2", "TensileStrength2", 1.0e7, qtPressure)),
    ProlaysR(mxdpIndex48, InternalOr("TensionCutOff3", "TensileStrength3", 1.0e7, qtPressure)),
};

constexpr TSoilRow kUBC3DQLMRows[] = {
    ProlaysR(mxdpIndex31, User("N160")),        ProlaysR(mxdpIndex32, User("KBeModified")),
    ProlaysR(mxdpIndex33, User("KGeModified")), ProlaysR(mxdpIndex34, User("KGpModified")),
    ProlaysR(mxdpIndex35, User("me")),          ProlaysR(mxdpIndex36, User("ne")),
    ProlaysR(mxdpIndex37, User("UBCSNP")),      ProlaysR(mxdpIndex38, User("phiCv")),
    ProlaysR(mxdpIndex39, User("phiP")),        ProlaysR(mxdpIndex40, User("c")),
    ProlaysR(mxdpIndex41, User("sigT")),        ProlaysR(mxdpIndex42, User("FDens")),
    ProlaysR(mxdpIndex43, User("FEPost")),      ProlaysR(mxdpIndex44, User("UBCPRef")),
    ProlaysR(mxdpIndex45, User("UBCRF")),
};

}  // namespace

// ---- the hooks

#define QVX_SOIL_PROLAYSR_HOOK(Provider, Rows) \
  void Provider::RegisterProlaysRDataEntries() const { RegisterRows(Rows, mxdpdtProlaysR); }
QVX_SOIL_PROLAYSR_HOOK(TMaterialXDataProviderSoil_Elastic_HB_LE_MC, kElasticHBLEMCRows)
QVX_SOIL_PROLAYSR_HOOK(TMaterialXDataProviderSoil_ElasticInc, kElasticIncRows)
QVX_SOIL_PROLAYSR_HOOK(TMaterialXDataProviderSoil_MCFailureCriteria, kMCFailureCriteriaRows)
QVX_SOIL_PROLAYSR_HOOK(TMaterialXDataProviderSoil_RefLevel, kRefLevelRows)
QVX_SOIL_PROLAYSR_HOOK(TMaterialXDataProviderSoil_Strength_HS_HSS_MC, kStrengthHSHSSMCRows)
QVX_SOIL_PROLAYSR_HOOK(TMaterialXDataProviderSoil_UndrainedBehaviour, kUndrainedBehaviourRows)
QVX_SOIL_PROLAYSR_HOOK(TMaterialXDataProviderSoil_Interfaces_StrengthParameters, kInterfacesStrengthParametersRows)
QVX_SOIL_PROLAYSR_HOOK(TMaterialXDataProviderSoil_HS_HSS, kHSHSSRows)
QVX_SOIL_PROLAYSR_HOOK(TMaterialXDataProviderSoil_HSS, kHSSRows)
QVX_SOIL_PROLAYSR_HOOK(TMaterialXDataProviderSoil_HB, kHBRows)
QVX_SOIL_PROLAYSR_HOOK(TMaterialXDataProviderSoil_JR, kJRRows)
QVX_SOIL_PROLAYSR_HOOK(TMaterialXDataProviderSoil_UBC3DQLM, kUBC3DQLMRows)
#undef QVX_SOIL_PROLAYSR_HOOK

void TMaterialXDataProviderSoil_Interfaces_StrengthParameters::RegisterXVL_RDataEntries() const {
  RegisterRows(kInterfacesStrengthParametersRows, mxdpdtXVL_R);
}

// ---- the builders

TMXDataValueFunction TMaterialXDataProviderSoil_UndrainedBehaviour::GetKwDataValueFunction() {
  return [](TQvxObject* AObject) {
    const TUserDouble kw = UserDoubleOf(AObject, "Kw");
    const bool biot = TMaterialXTools::GetInternalEnumValueFrom<TMXSoil_UndrainedBehaviourMethod>(
                          AObject, "ExcessPorePressureDetermination") == mxsubBiotEffectiveStress;
    return DoubleIn(biot ? kw.Value : 0.0, kw.QuantityType);
  };
}

TMXDataValueFunction TMaterialXDataProviderSoil_HS_HSS::GetNMaxFunction() {
  return [](TQvxObject* AObject) {
    const double e = TMaterialXTools::GetUserPropertyValueFrom(AObject, "eMax");
    return ExtendedIn(e / (e + 1.0), qtDummy);
  };
}

TMXDataValueFunction TMaterialXDataProviderSoil_HS_HSS::GetNMinFunction() {
  return [](TQvxObject* AObject) {
    const double e = TMaterialXTools::GetUserPropertyValueFrom(AObject, "eMin");
    return ExtendedIn(e / (e + 1.0), qtDummy);
  };
}

TMXDataValueFunction TMaterialXDataProviderSoil_HS_HSS::GetGRefValueFunctionForProlayR() {
  return [](TQvxObject* AObject) {
    const TUserDouble eur = UserDoubleOf(AObject, "EURRef");
    const double nu = TMaterialXTools::GetUserPropertyValueFrom(AObject, "HSNuUr");
    return DoubleIn(eur.Value / ((nu + 1.0) * 2.0), eur.QuantityType);
  };
}

TMXDataValueFunction TMaterialXDataProviderSoil_HS_HSS::GetHSCapIterValueFunctionForProlayR(
    THSCapIterParameterType AParameterType) {
  return [AParameterType](TQvxObject* AObject) {
    const TUserDouble e50 = UserDoubleOf(AObject, "E50Ref");
    const double phi = TMaterialXTools::GetUserPropertyValueFrom(AObject, "phi");
    if (std::fabs(phi) > 1e-12) {
      double mcsl = 0.0;
      double ksKc = 0.0;
      double gi0Ref = 0.0;
      TSoilMaterialXSupport::RunHSCapIter(TMaterialXTools::GetRootMaterialXFrom(AObject), mcsl, ksKc, gi0Ref);
      switch (AParameterType) {
        case hscM: return DoubleIn(mcsl, qtDummy);
        case hscKsKc: return DoubleIn(ksKc, qtDummy);
        case hscG50Ref: return DoubleIn(gi0Ref, e50.QuantityType);
      }
    } else {
      switch (AParameterType) {
        case hscM:
        case hscKsKc: return ExtendedIn(1.0, qtDummy);
        case hscG50Ref: {
          const double nu = TMaterialXTools::GetUserPropertyValueFrom(AObject, "HSNuUr");
          const double rf = TMaterialXTools::GetUserPropertyValueFrom(AObject, "RF");
          const double divisor = (2.0 - rf) * (nu + 1.0);
          if (std::fabs(divisor) <= 1e-12)
            throw EMaterialXDataProviderException(
                Format("Unable to calculate %s due to division by 0 error.", {std::string("G0Ref")}));
          return DoubleIn(e50.Value / divisor, e50.QuantityType);
        }
      }
    }
    // Only a value outside the enumeration gets here: named by its ordinal.
    throw Exception(
        Format("Invalid HS CapIter parameter type: %s", {std::to_string(static_cast<int>(AParameterType))}));
  };
}

}  // namespace qvx
