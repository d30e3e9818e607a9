/*
 * Sets up the strength parameters of an elastoplastic beam: what is stored, what is derived, where
 * each appears, when it can be seen or edited, and which parameters it depends on. A static row
 * table feeds both the declaration and the placement of the stored values, and the derived
 * constructor builds the public moduli and the hidden equivalent quantities on top of them. The
 * parts are tied together only by parameter name strings, so a renamed parameter must change in
 * the tables, the constructors, the configuration group and the relations together. The
 * registration function at the end joins the companion classes to the group and declares the
 * relations.
 */
#include "materials/structural/StructMX_APG_Beam_EmbeddedBeam_Ep.h"

#include "materials/framework/classes/CommonMaterialXEnumeratedTypes.h"
#include "materials/framework/classes/StructuralMaterialXEnumeratedTypes.h"
#include "materials/framework/config/MaterialXIPConfigurationFunctions.h"
#include "materials/framework/derived/StructuralMaterialXDerivedParametersConstructorFunctions.h"
#include "materials/soil/CommonMX_APG_ClientGeometry.h"
#include "materials/structural/StructMX_APG_BeamProperties.h"
#include "objects/QvxIntrinsicPropertyDeclarationHelpers.h"

namespace qvx {

namespace structmx_apg_beam_embeddedbeam_ep {
// These rows are used twice, to declare the stored parameters and to place them, so a row added
// here gets both. The moduli carry the suffix "Direct" because the plain names "W2" and "W3"
// belong to derived parameters.
constexpr TMXStoredParameterRow kRows[] = {
    {"CriticalDirection",
     "Critical direction",
     MXRowEnumeration<TMXStructural_CriticalDirection>(),
     qtDummy,
     0,
     0,
     kMXNoDefault,
     "Strength",
     {}},
    {"YieldStress", "Yield stress \u03c3_y#", mxrkDouble, qtPressure, 0, kMXNoLimit, kMXNoDefault, "Strength", {}},
    {"W2Direct", "W_2# (direct)", mxrkDouble, qtVolume, 0, kMXNoLimit, kMXNoDefault, "Strength", {}},
    {"W3Direct", "W_3# (direct)", mxrkDouble, qtVolume, 0, kMXNoLimit, kMXNoDefault, "Strength", {}},
};
// Each name must match one declared by the derived constructor, which is why "W2" and "W3" stand
// here and their stored "Direct" values do not.
constexpr TMXDerivedPlacementRow kDerivedPlacements[] = {
    {"Strength", "CriticalDirection"}, {"Strength", "YieldStress"}, {"Strength", "W2"},    {"Strength", "W3"},
    {"Strength", "YieldStress_eq"},    {"Strength", "Npeq"},        {"Strength", "Mp2eq"}, {"Strength", "Mp3eq"},
};

// Joins two conditions, a 3D model and a matching "CriticalDirection", so a modulus stays hidden
// in 2D whatever direction is stored.
TVisibilityFunction inCriticalDirection(TMXStructural_CriticalDirection ADirection) {
  using F = TMXIPConfigurationFunctions;
  return F::Get3DSpecificVisibilityFunction(
      F::GetEnumVisibilityGetter<TMXStructural_CriticalDirection>("CriticalDirection", {ADirection}));
}

// The inputs of a modulus for both branches: "CrossSectionType" picks the branch, shape and
// dimensions serve the predefined one, and ADirect names the stored value of the user-defined one.
std::vector<std::string> modulusGets(const char* ADirect) {
  return {"CrossSectionType", "PredefinedCrossSectionType", "Width", "Height", "Diameter", "Thickness", ADirect};
}
}  // namespace structmx_apg_beam_embeddedbeam_ep

void TStructMX_APG_Beam_EmbeddedBeam_Ep::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                               const TMX_APG_EnumerationProc& AEnumProc) {
  // The inherited dependencies come first. The relations registered below also use names this
  // group does not declare, such as "ClientGeometry", "CrossSectionType" and "Aeq".
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TCommonMX_APG_ClientGeometry, TStructMX_APG_BeamProperties>(AEnumProc);
}

void TStructMX_APG_Beam_EmbeddedBeam_Ep_PersistentParametersConstructor::DoInitializeDeclarations() {
  DeclareStoredParameters(GetDeclarations(), structmx_apg_beam_embeddedbeam_ep::kRows);
}

void TStructMX_APG_Beam_EmbeddedBeam_Ep_DerivedParametersConstructor::DoInitializeDeclarations() {
  using H = TQvxIntrinsicPropertyDeclarationListHelper;
  using S = TStructMXParametersConstructorFunctions;
  // The critical direction and the yield stress are passed through under their stored names, as no
  // computed value ever replaces them.
  AddInterfaceToTypedEnumeration<TMXStructural_CriticalDirection>("CriticalDirection");
  AddInterfaceTo("YieldStress", {}, {});
  // The selector decides the source: a predefined section takes the computed modulus, a
  // user-defined one takes "W2Direct".
  AddSelectorDependentSimpleValueDeclaration<TMXStructural_CrossSectionType>(
      "W2", {}, "W_2#", "CrossSectionType", mxscstPredefined, S::W2Getter(), mxscstUserDefined, "W2Direct", false);
  AddSelectorDependentSimpleValueDeclaration<TMXStructural_CrossSectionType>(
      "W3", {}, "W_3#", "CrossSectionType", mxscstPredefined, S::W3Getter(), mxscstUserDefined, "W3Direct", false);
  TQvxIntrinsicPropertyDeclarationList* list = GetDeclarations();
  // The equivalent quantities are results only, so they are read-only and unpublished and get a
  // null setter.
  const TConfig hidden{ipkReadOnly, ipkNotPublished};
  // With a yield stress of 200, W = 3 and Weq = 4 in the critical direction, the equivalent yield
  // stress is 200 * 3 / 4 = 150.
  H::AddDerivedDoubleWithUnitInRange(list, "YieldStress_eq", hidden, 0, kMXNoLimit, qtPressure,
                                     S::YieldStressEqGetter(), nullptr, "\u03c3_y,eq#");
  H::AddDerivedDoubleWithUnitInRange(list, "Npeq", hidden, 0, kMXNoLimit, qtForce, S::NpeqGetter(), nullptr, "N_p,eq#");
  H::AddDerivedDoubleWithUnitInRange(list, "Mp2eq", hidden, 0, kMXNoLimit, qtMomentOfForce, S::Mp2eqGetter(), nullptr,
                                     "M_p,2,eq#");
  H::AddDerivedDoubleWithUnitInRange(list, "Mp3eq", hidden, 0, kMXNoLimit, qtMomentOfForce, S::Mp3eqGetter(), nullptr,
                                     "M_p,3,eq#");
}

void TStructMX_APG_Beam_EmbeddedBeam_Ep_PersistentParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateStoredPlacements(structmx_apg_beam_embeddedbeam_ep::kRows, AEnumProc);
}

void TStructMX_APG_Beam_EmbeddedBeam_Ep_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(structmx_apg_beam_embeddedbeam_ep::kDerivedPlacements, AEnumProc);
}

void TStructMX_APG_Beam_EmbeddedBeam_Ep_IPConfigGroup::EnumVisibilityFunctions(
    const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const {
  using namespace structmx_apg_beam_embeddedbeam_ep;
  for (const char* name : {"YieldStress", "CriticalDirection"})
    AEnumProc(name, TMXIPConfigurationFunctions::GetGeometryTypeVisibilityGetter(mxccg3D));
  // The two conditions exclude each other, so at most one modulus is visible at a time.
  AEnumProc("W2", inCriticalDirection(mxscdLocalDirection2));
  AEnumProc("W3", inCriticalDirection(mxscdLocalDirection3));
}

void TStructMX_APG_Beam_EmbeddedBeam_Ep_IPConfigGroup::EnumMutabilityFunctions(
    const TFunctionRegistrationProc<TMutabilityFunction>& AEnumProc) const {
  // For a predefined section the moduli are computed from the shape, so they can be read but not
  // edited.
  for (const char* name : {"W2", "W3"})
    AEnumProc(name, TMXIPConfigurationFunctions::GetEnumMutabilityGetter<TMXStructural_CrossSectionType>(
                        "CrossSectionType", {mxscstUserDefined}));
}

void StructMX_APG_Register_Beam_EmbeddedBeam_Ep() {
  using namespace structmx_apg_beam_embeddedbeam_ep;
  const TMXAPGClassRef group = APGClass<TStructMX_APG_Beam_EmbeddedBeam_Ep>();
  RegisterParameterGroupCompanions(
      group, std::make_unique<TStructMX_APG_Beam_EmbeddedBeam_Ep_PersistentParametersConstructor>(),
      [](TMXParametersConstructor* AReference) {
        // The derived constructor is handed over as a factory because it needs the reference
        // constructor it is given here, whereas the persistent one is passed as a finished object.
        return std::make_unique<TStructMX_APG_Beam_EmbeddedBeam_Ep_DerivedParametersConstructor>(AReference);
      },
      &TStructMX_APG_Beam_EmbeddedBeam_Ep_PersistentParametersOrganizer::StaticClassType(),
      &TStructMX_APG_Beam_EmbeddedBeam_Ep_DerivedParametersOrganizer::StaticClassType(),
      &TStructMX_APG_Beam_EmbeddedBeam_Ep_IPConfigGroup::StaticClassType());
  using R = TMaterialXRegistries;
  // The three lists are what reading uses, what writing changes and what visibility or editability
  // depends on. "CrossSectionType" is in the second because writing a modulus also switches the
  // section to user-defined.
  R::RegisterAPGParameterRelations(group, "W2", modulusGets("W2Direct"), {"W2Direct", "CrossSectionType"},
                                   {"CrossSectionType", "CriticalDirection"});
  R::RegisterAPGParameterRelations(group, "W3", modulusGets("W3Direct"), {"W3Direct", "CrossSectionType"},
                                   {"CrossSectionType", "CriticalDirection"});
  // Both directions are listed because "CriticalDirection" decides only at run time which pair of
  // W and Weq enters the result.
  R::RegisterAPGParameterGetRelation(group, "YieldStress_eq",
                                     {"YieldStress", "CriticalDirection", "W2", "W3", "W2eq", "W3eq"});
  // The capacities name "YieldStress_eq" and not its inputs, so they depend on the yield stress
  // and the critical direction through that entry.
  R::RegisterAPGParameterGetRelation(group, "Npeq", {"YieldStress_eq", "Aeq"});
  R::RegisterAPGParameterGetRelation(group, "Mp2eq", {"YieldStress_eq", "W2eq"});
  R::RegisterAPGParameterGetRelation(group, "Mp3eq", {"YieldStress_eq", "W3eq"});
  // These two depend on the geometry only through their visibility, which tests for a 3D model,
  // hence a configuration relation and no get relation.
  R::RegisterAPGParameterConfigRelation(group, "YieldStress", {"ClientGeometry"});
  R::RegisterAPGParameterConfigRelation(group, "CriticalDirection", {"ClientGeometry"});
}

}  // namespace qvx
