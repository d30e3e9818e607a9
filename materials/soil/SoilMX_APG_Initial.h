// The initial stress state of soils. Stored: how K0 is determined
// ("K0Determination", automatic or manual), the typed K0,x and K0,secondary,
// whether the secondary equals the primary (on), and the overconsolidation as
// POP or OCR with its method ("OCRPOPMethod", changed only by typing a POP or
// OCR other than the neutral 0 or 1). Derived: the secondary K0 and the switch
// under their 2D (K0,z) and 3D (K0,y) names, POP and OCR by the method; the
// models' groups declare "K0Primary", which this group places and rules.
// Depends on TCommonMX_APG_ClientGeometry, TSoilMX_APG_MaterialSet, in this
// order.
#pragma once

#include "materials/framework/classes/SoilMaterialXEnumeratedTypes.h"
#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_Initial : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_Initial, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

class TSoilMX_APG_Initial_PersistentParametersConstructor : public TSMXParametersConstructor {
public:
  using TSMXParametersConstructor::TSMXParametersConstructor;
  std::string ClassName() const override { return "TSoilMX_APG_Initial_PersistentParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

class TSoilMX_APG_Initial_DerivedParametersConstructor : public TSMXParametersConstructor {
public:
  using TSMXParametersConstructor::TSMXParametersConstructor;
  std::string ClassName() const override { return "TSoilMX_APG_Initial_DerivedParametersConstructor"; }

  // The method a typed POP or OCR selects: AMethod, or the current one for
  // the neutral value ANeutral (within 1e-12).
  static TGetSelectorValue<TMXSoil_POPOCRMethod> GetPOPOCRMethodSetter(TMXSoil_POPOCRMethod AMethod, double ANeutral);

protected:
  void DoInitializeDeclarations() override;
};

class TSoilMX_APG_Initial_PersistentParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_Initial_PersistentParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

class TSoilMX_APG_Initial_DerivedParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_Initial_DerivedParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

class TSoilMX_APG_Initial_IPConfigGroup : public TMXIPConfigurationGroup {
  QVX_MX_CLASS(TSoilMX_APG_Initial_IPConfigGroup, TMXIPConfigurationGroup)

public:
  // K0 shown unless the model computes it from a POP (automatic determination).
  static TVisibilityFunction GetK0VisibilityFunction();
  // The secondary K0 is read-only while it equals the primary or K0 is automatic.
  static TMutabilityFunction GetK0SecondaryMutabilityFunction();
  void EnumVisibilityFunctions(const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const override;
  void EnumMutabilityFunctions(const TFunctionRegistrationProc<TMutabilityFunction>& AEnumProc) const override;
};

// The companions, then the relations of the secondary K0, its 2D and 3D
// names, POP, OCR and "K0Primary".
void SoilMX_APG_Register_Initial();

}  // namespace qvx
