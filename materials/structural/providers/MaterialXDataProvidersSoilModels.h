// The soil data providers of the material models and of the parameter groups
// several models share (elastic stiffness, Mohr-Coulomb failure, reference
// level, undrained behaviour, interface strength, ...). Each is a soil
// provider whose RegisterInternalData runs the soil base's hooks; a provider
// overrides the hooks of the blocks it fills and registers only its own
// entries. Which providers make up a model's data is fixed by the soil
// collections (MaterialXDataProviderCollectionsSoil.h); the common provider of
// every soil is in MaterialXDataProvidersSoil.h.
//
// The builders declared here are the value functions only one provider needs.
// Like every value function they capture their arguments only and read the
// material's current properties when called; they raise when called, never
// when built.
#pragma once

#include <cstdint>
#include <string>

#include "materials/framework/bindings/MaterialXDataProviders.h"
#include "materials/structural/providers/MaterialXDataProvidersSoil.h"
#include "runtime/Enum.h"

namespace qvx {

// Which of the Hardening Soil cap parameters a function gives.
#define QVX_HS_CAP_ITER_PARAMETER_TYPE(X) X(hscM) X(hscKsKc) X(hscG50Ref)
QVX_ENUM(THSCapIterParameterType, std::uint8_t, QVX_HS_CAP_ITER_PARAMETER_TYPE)
#undef QVX_HS_CAP_ITER_PARAMETER_TYPE
using enum THSCapIterParameterType;

// ---- shared parameter groups

class TMaterialXDataProviderSoil_Elastic_HB_LE_MC : public TMaterialXDataProviderSoil {
  QVX_MX_DATA_PROVIDER(TMaterialXDataProviderSoil_Elastic_HB_LE_MC, TMaterialXDataProviderSoil)

public:
  void RegisterProlaysRDataEntries() const override;
};

class TMaterialXDataProviderSoil_ElasticInc : public TMaterialXDataProviderSoil {
  QVX_MX_DATA_PROVIDER(TMaterialXDataProviderSoil_ElasticInc, TMaterialXDataProviderSoil)

public:
  void RegisterProlaysRDataEntries() const override;
};

// A switched-off tension cut-off is given as 1.0e13 (a pressure).
class TMaterialXDataProviderSoil_MCFailureCriteria : public TMaterialXDataProviderSoil {
  QVX_MX_DATA_PROVIDER(TMaterialXDataProviderSoil_MCFailureCriteria, TMaterialXDataProviderSoil)

public:
  void RegisterProlaysRDataEntries() const override;
};

class TMaterialXDataProviderSoil_RefLevel : public TMaterialXDataProviderSoil {
  QVX_MX_DATA_PROVIDER(TMaterialXDataProviderSoil_RefLevel, TMaterialXDataProviderSoil)

public:
  void RegisterProlaysRDataEntries() const override;
};

class TMaterialXDataProviderSoil_Strength_HS_HSS_MC : public TMaterialXDataProviderSoil {
  QVX_MX_DATA_PROVIDER(TMaterialXDataProviderSoil_Strength_HS_HSS_MC, TMaterialXDataProviderSoil)

public:
  void RegisterProlaysRDataEntries() const override;
};

class TMaterialXDataProviderSoil_UndrainedBehaviour : public TMaterialXDataProviderSoil {
  QVX_MX_DATA_PROVIDER(TMaterialXDataProviderSoil_UndrainedBehaviour, TMaterialXDataProviderSoil)

public:
  void RegisterProlaysRDataEntries() const override;
  // The derived "Kw" when the stored "ExcessPorePressureDetermination" is Biot
  // effective stress, else a double 0.0; "Kw"'s quantity type in both cases.
  static TMXDataValueFunction GetKwDataValueFunction();
};

class TMaterialXDataProviderSoil_Interfaces_StrengthParameters : public TMaterialXDataProviderSoil {
  QVX_MX_DATA_PROVIDER(TMaterialXDataProviderSoil_Interfaces_StrengthParameters, TMaterialXDataProviderSoil)

public:
  void RegisterProlaysRDataEntries() const override;
  void RegisterXVL_RDataEntries() const override;
};

// ---- hardening soil, Hoek-Brown, jointed rock, UBC3D-QLM

class TMaterialXDataProviderSoil_HS_HSS : public TMaterialXDataProviderSoil {
  QVX_MX_DATA_PROVIDER(TMaterialXDataProviderSoil_HS_HSS, TMaterialXDataProviderSoil)

public:
  void RegisterProlaysRDataEntries() const override;
  // The porosity e / (e + 1) of the derived "eMax" or "eMin", extended, qtDummy.
  static TMXDataValueFunction GetNMaxFunction();
  static TMXDataValueFunction GetNMinFunction();
  // "EURRef" / ((HSNuUr + 1) * 2), a double in "EURRef"'s quantity type.
  static TMXDataValueFunction GetGRefValueFunctionForProlayR();
  // For a friction angle "phi" farther than 1e-12 from zero, the soil support's
  // cap iteration (M and KsKc doubles without unit, G0ref a double in
  // "E50Ref"'s quantity type); for φ of zero M and KsKc are an extended 1.0 and
  // G0ref is E50Ref / ((2 - RF) * (HSNuUr + 1)), EMaterialXDataProviderException
  // "Unable to calculate G0Ref due to division by 0 error." for a divisor
  // within 1e-12 of zero.
  static TMXDataValueFunction GetHSCapIterValueFunctionForProlayR(THSCapIterParameterType AParameterType);
};

class TMaterialXDataProviderSoil_HSS : public TMaterialXDataProviderSoil {
  QVX_MX_DATA_PROVIDER(TMaterialXDataProviderSoil_HSS, TMaterialXDataProviderSoil)

public:
  void RegisterProlaysRDataEntries() const override;
};

class TMaterialXDataProviderSoil_HB : public TMaterialXDataProviderSoil {
  QVX_MX_DATA_PROVIDER(TMaterialXDataProviderSoil_HB, TMaterialXDataProviderSoil)

public:
  void RegisterProlaysRDataEntries() const override;
};

// Plane 1 gives its friction and dilatancy angles as sines, planes 2 and 3 as
// typed; a switched-off tension cut-off of a plane is given as 1.0e7.
class TMaterialXDataProviderSoil_JR : public TMaterialXDataProviderSoil {
  QVX_MX_DATA_PROVIDER(TMaterialXDataProviderSoil_JR, TMaterialXDataProviderSoil)

public:
  void RegisterProlaysRDataEntries() const override;
};

class TMaterialXDataProviderSoil_UBC3DQLM : public TMaterialXDataProviderSoil {
  QVX_MX_DATA_PROVIDER(TMaterialXDataProviderSoil_UBC3DQLM, TMaterialXDataProviderSoil)

public:
  void RegisterProlaysRDataEntries() const override;
};

// ---- modified Cam-Clay, soft soil (creep), Sekiguchi-Ohta

// The interface constants of the models without interface strength parameters.
class TMaterialXDataProviderSoil_Interfaces_MCC_SO_UDSM : public TMaterialXDataProviderSoil {
  QVX_MX_DATA_PROVIDER(TMaterialXDataProviderSoil_Interfaces_MCC_SO_UDSM, TMaterialXDataProviderSoil)

public:
  void RegisterProlaysRDataEntries() const override;
  void RegisterXVL_RDataEntries() const override;
};

class TMaterialXDataProviderSoil_MCC : public TMaterialXDataProviderSoil {
  QVX_MX_DATA_PROVIDER(TMaterialXDataProviderSoil_MCC, TMaterialXDataProviderSoil)

public:
  void RegisterProlaysRDataEntries() const override;
  // The stored property over (stored "eInit" + 1), a double in the property's
  // quantity type (qtDummy when it has none).
  static TMXDataValueFunction GetModifiedKappaLambdaValueFunction(const std::string& AIntrinsicPropertyName);
};

class TMaterialXDataProviderSoil_SOI_SOV_SS_SSC : public TMaterialXDataProviderSoil {
  QVX_MX_DATA_PROVIDER(TMaterialXDataProviderSoil_SOI_SOV_SS_SSC, TMaterialXDataProviderSoil)

public:
  void RegisterProlaysRDataEntries() const override;
};

class TMaterialXDataProviderSoil_SS_SSC : public TMaterialXDataProviderSoil {
  QVX_MX_DATA_PROVIDER(TMaterialXDataProviderSoil_SS_SSC, TMaterialXDataProviderSoil)

public:
  void RegisterProlaysRDataEntries() const override;
};

class TMaterialXDataProviderSoil_SSC : public TMaterialXDataProviderSoil {
  QVX_MX_DATA_PROVIDER(TMaterialXDataProviderSoil_SSC, TMaterialXDataProviderSoil)

public:
  void RegisterProlaysRDataEntries() const override;
};

class TMaterialXDataProviderSoil_SOI_SOV : public TMaterialXDataProviderSoil {
  QVX_MX_DATA_PROVIDER(TMaterialXDataProviderSoil_SOI_SOV, TMaterialXDataProviderSoil)

public:
  void RegisterProlaysRDataEntries() const override;
};

class TMaterialXDataProviderSoil_SOV : public TMaterialXDataProviderSoil {
  QVX_MX_DATA_PROVIDER(TMaterialXDataProviderSoil_SOV, TMaterialXDataProviderSoil)

public:
  void RegisterProlaysRDataEntries() const override;
};

// ---- NGI-ADP (and UDCAM-S), concrete, user-defined models

class TMaterialXDataProviderSoil_NGIADP : public TMaterialXDataProviderSoil {
  QVX_MX_DATA_PROVIDER(TMaterialXDataProviderSoil_NGIADP, TMaterialXDataProviderSoil)

public:
  void RegisterProlaysRDataEntries() const override;
  // "GURsUARatio" times "sUAInc", extended, in "sUAInc"'s quantity type.
  static TMXDataValueFunction GetGIncValueForProlayR();
};

class TMaterialXDataProviderSoil_Concrete : public TMaterialXDataProviderSoil {
  QVX_MX_DATA_PROVIDER(TMaterialXDataProviderSoil_Concrete, TMaterialXDataProviderSoil)

public:
  void RegisterProlaysRDataEntries() const override;
  void RegisterXVL_RDataEntries() const override;
  // The stored "StrengthFunction" as the currency 0 (CEB-FIP) to 3 (class J3),
  // qtDummy; EMaterialXDataProviderException "Unable to determine the data
  // provider function for parameter StrengthFunction" for any other value.
  static TMXDataValueFunction GetStrengthFunctionGetterFunction();
  // CEB-FIP: the derived "fC1fC28Ratio"; classes J1 to J3: the currency -1 to
  // -3, qtDummy; the same message naming "fC1fC28Ratio" otherwise.
  static TMXDataValueFunction GetFC1FC28RatioGetterFunction();
};

// Its RegisterInternalData also registers the library and model names (texts).
class TMaterialXDataProviderSoil_UDSM : public TMaterialXDataProviderSoil {
  QVX_MX_DATA_PROVIDER(TMaterialXDataProviderSoil_UDSM, TMaterialXDataProviderSoil)

public:
  void RegisterInternalData() const override;
  // The fixed entries, then the 50 user parameters at indices 31 to 80.
  void RegisterProlaysRDataEntries() const override;
  // "EoedInter" * 0.5 * (1 - 2 * 0.45) / (1 - 0.45), a double in its quantity type.
  static TMXDataValueFunction GetGRefValueFunction();
  // By the stored "UserUndrainedBehaviourMethod": with Biot effective stress
  // the derived "UserAlphaBiot" and "UserKw" and a Poisson ratio of 0.495;
  // otherwise 1.0, 0.0 and the derived "UserNuU". Doubles in the quantity type
  // of the named derived property.
  static TMXDataValueFunction GetUserAlphaBiotValueFunction();
  static TMXDataValueFunction GetUserKwValueFunction();
  static TMXDataValueFunction GetUserNuUValueFunction();
  // The stored user parameter of that name ("User7"), a double 0.0 with
  // qtDummy when the material has none (its model declares fewer parameters).
  static TMXDataValueFunction GetUserParameterValueFunction(const std::string& AParameterName);
};

}  // namespace qvx
