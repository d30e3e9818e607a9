// The parameter group of the compression and swelling behaviour the soft soil and Sekiguchi-Ohta models share.
// Depends on TSoilMX_APG_GeneralPropertiesVoidRatio, TSoilMX_APG_Intrinsic, TSoilMX_APG_User_Stiffness,
// TSoilMX_APG_User_StiffnessAlternatives, in this order.
//
// The behaviour is typed either as the modified indices λ* and κ* ("Standard") or as the compression and swelling
// indices Cc and Cs with the initial void ratio ("Alternatives"); "IndexMethod" says which, the other pair is
// computed. The modified indices themselves are declared by the model groups (TSoilMX_APG_SoftSoil,
// TSoilMX_APG_SOInviscid and the creep groups), the indices by TSoilMX_APG_SOI_SS and the creep groups; this group
// stores the typed values, publishes the fixed reference pressure, the reference bulk modulus and λ*/κ*, places
// them and says which of them may be typed.
#pragma once

#include "materials/framework/core/MaterialXIPConfigurator.h"
#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_SOI_SOV_SS_SSC : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_SOI_SOV_SS_SSC, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

// The typed modified indices, the index method and the typed indices.
class TSoilMX_APG_SOI_SOV_SS_SSC_PersistentParametersConstructor : public TSMXParametersConstructor {
public:
  using TSMXParametersConstructor::TSMXParametersConstructor;
  std::string ClassName() const override { return "TSoilMX_APG_SOI_SOV_SS_SSC_PersistentParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

// λ*/κ*, the reference pressure (100 kN/m², fixed) and its alias, the
// aliases of the indices, the reference bulk modulus p_ref/κ* and the index
// method.
class TSoilMX_APG_SOI_SOV_SS_SSC_DerivedParametersConstructor : public TSMXParametersConstructor {
public:
  using TSMXParametersConstructor::TSMXParametersConstructor;
  std::string ClassName() const override { return "TSoilMX_APG_SOI_SOV_SS_SSC_DerivedParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

class TSoilMX_APG_SOI_SOV_SS_SSC_PersistentParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_SOI_SOV_SS_SSC_PersistentParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

// Also places the modified indices, the indices and "UseAlternatives" that the
// model groups declare.
class TSoilMX_APG_SOI_SOV_SS_SSC_DerivedParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_SOI_SOV_SS_SSC_DerivedParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

// The modified indices are typed in the standard way, the indices in the
// alternative one; the index method offers only these two.
class TSoilMX_APG_SOI_SOV_SS_SSC_IPConfigGroup : public TMXIPConfigurationGroup {
  QVX_MX_CLASS(TSoilMX_APG_SOI_SOV_SS_SSC_IPConfigGroup, TMXIPConfigurationGroup)

public:
  void EnumMutabilityFunctions(const TFunctionRegistrationProc<TMutabilityFunction>& AEnumProc) const override;
  void EnumValidEnumsFunctions(const TFunctionRegistrationProc<TValidEnumsFunction>& AEnumProc) const override;
};

// Registers the group's companions and relations.
void SoilMX_APG_Register_SOI_SOV_SS_SSC();

// The derived constructor of a model group that declares the index values of
// this family, each selector-dependent on "IndexMethod" (read from its direct
// value while the method is the value's own way, else computed; a write first
// keeps the values the other way shows, then selects the value's way and
// stores it).
class TSoilMX_SoftSoilIndicesConstructor : public TSMXParametersConstructor {
public:
  using TSMXParametersConstructor::TSMXParametersConstructor;

protected:
  // A value typed in the standard way (λ*, κ*, a creep index); a write keeps
  // the shown λ*, κ* and, when ACreepName is given, the creep index of
  // ACreepName in ACreepDirectName.
  void DeclareStandardIndex(const std::string& AName, const std::string& ACaption, const std::string& ADirectName,
                            TGetIPDoubleValue AGetter, const std::string& ACreepName,
                            const std::string& ACreepDirectName);
  // A value typed in the alternative way (Cc, Cs, Cα); a write keeps the shown
  // Cs, Cc and, with ACopyCAlpha, Cα.
  void DeclareAlternativeIndex(const std::string& AName, const std::string& ACaption, const std::string& ADirectName,
                               TGetIPDoubleValue AGetter, bool ACopyCAlpha);
  // "UseAlternatives": true in the alternative way; written, it keeps the
  // values of the way it leaves and selects the other.
  void DeclareUseAlternatives(bool ACopyCAlpha, const std::string& ACreepName, const std::string& ACreepDirectName);
};

}  // namespace qvx
