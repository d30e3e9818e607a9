/*
 * Sets up the general properties of a discontinuity material: its model, its drainage type and its
 * descriptive fields. The material model is the controlling choice, since the valid drainage types
 * are worked out from it each time they are asked for. The model is declared by hand and the
 * drainage type through a row table, so the persistent constructor and organizer each treat the
 * two separately. Registration joins the parts and records that the drainage type depends on the
 * model.
 */
#include "materials/structural/StructMX_APG_Discontinuity_MaterialSet.h"

#include <string>

#include "materials/framework/classes/StructuralMaterialXEnumeratedTypes.h"
#include "materials/framework/config/MaterialXIPConfigurationFunctions.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/structural/StructMX_APG_MaterialSet.h"
#include "objects/QvxIPEnumerationTyped.h"
#include "objects/QvxIPEnumerations.h"
#include "runtime/Format.h"

namespace qvx {

namespace structmx_apg_discontinuity_materialset {
constexpr const char* kCategory = "DiscontinuityMaterialSet";
// Holds the drainage type only. "MaterialType" is declared and placed by separate calls, so adding
// it here as well would declare it twice.
constexpr TMXStoredParameterRow kRows[] = {
    {"DrainageType",
     "Drainage type",
     MXRowEnumeration<TMXStructural_Discontinuity_DrainageType>(),
     qtDummy,
     0,
     0,
     MXDefault(mxsddtDrained),
     "DiscontinuityMaterialSet",
     {}},
};
constexpr TMXDerivedPlacementRow kDerivedPlacements[] = {
    {"DiscontinuityMaterialSet", "IdentificationNumber"},
    {"DiscontinuityMaterialSet", "Identification"},
    {"DiscontinuityMaterialSet", "MaterialType"},
    {"DiscontinuityMaterialSet", "DrainageType"},
    {"DiscontinuityMaterialSet", "Colour"},
    {"DiscontinuityMaterialSet", "MXComments"},
};
}  // namespace structmx_apg_discontinuity_materialset

void TStructMX_APG_Discontinuity_MaterialSet_PersistentParametersConstructor::DoInitializeDeclarations() {
  using namespace structmx_apg_discontinuity_materialset;
  // With the types' captions, as the material set of the other structures.
  GetDeclarations()->Add(std::make_unique<TIPEnumerationDeclaration>(
      "MaterialType", &TIPEnumerationTyped<TMXStructural_MaterialType>::StaticClassType(), nullptr,
      TQvxIntrinsicPropertyConfig{}, MXEnumerationStrings(TMXStructural_MaterialType{}), std::vector<std::string>{},
      MXEnumerationCaptions(TMXStructural_MaterialType{}), "Material model"));
  // Follows the hand-made declaration, so the material type precedes the drainage type, as it also
  // does in the organizer.
  DeclareStoredParameters(GetDeclarations(), kRows);
}

void TStructMX_APG_Discontinuity_MaterialSet_DerivedParametersConstructor::DoInitializeDeclarations() {
  // The placement table also lists the identification, colour and comment fields, which neither
  // the stored rows nor the two calls below declare by name.
  AddDerivedMaterialSetDecelerations(GetDeclarations());
  AddInterfaceToTypedEnumeration<TMXStructural_MaterialType>("MaterialType");
  AddInterfaceToTypedEnumeration<TMXStructural_Discontinuity_DrainageType>("DrainageType");
}

void TStructMX_APG_Discontinuity_MaterialSet_PersistentParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  using namespace structmx_apg_discontinuity_materialset;
  // Placed by hand because the material type has no row in kRows; without this call the
  // enumeration of stored placements would leave it out.
  AEnumProc(kCategory, "MaterialType", mxpctPersistent, {});
  EnumerateStoredPlacements(kRows, AEnumProc);
}

void TStructMX_APG_Discontinuity_MaterialSet_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(structmx_apg_discontinuity_materialset::kDerivedPlacements, AEnumProc);
}

void TStructMX_APG_Discontinuity_MaterialSet_DerivedParametersOrganizer::DoEnumerateStructuralChangingParameters(
    const TEnumStructuralChangingProc& AEnumProc) const {
  // Only the material type is reported as changing the structure; the drainage type is not.
  AEnumProc("MaterialType");
}

// Gives the drainage types allowed for the current material model. No model gives an empty list,
// so nothing can be chosen until a model is set, and Mohr-Coulomb gives drained and non-porous.
TEnumValuesInfo TStructMX_APG_Discontinuity_MaterialSet_IPConfigGroup::ValidDrainageTypes(TQvxMaterialX* AMaterialX) {
  // Reads the stored model, not the derived interface of the same name.
  const auto type = TMaterialXTools::GetInternalEnumValueFrom<TMXStructural_MaterialType>(AMaterialX, "MaterialType");
  switch (type) {
    case mxsmtNoMaterialType: return TEnumValuesInfo(std::vector<std::int32_t>{});
    case mxsmtMohrCoulomb:
      return TEnumValuesInfo(
          EnumArrayToOrdinals<TMXStructural_Discontinuity_DrainageType>({mxsddtDrained, mxsddtNonPorous}));
    // Reached by a model that has no case above. A model added to the valid list in
    // EnumValidEnumsFunctions needs a case here too, or asking for its drainage types ends in this
    // exception.
    default: throw EConfiguratorException(Format("Unexpected material type: %s", {std::string(EnumName(type))}));
  }
}

void TStructMX_APG_Discontinuity_MaterialSet_IPConfigGroup::EnumValidEnumsFunctions(
    const TFunctionRegistrationProc<TValidEnumsFunction>& AEnumProc) const {
  // The list of models is constant, whereas the drainage types need a function because they vary
  // with the model. These two models are exactly those that ValidDrainageTypes handles.
  AEnumProc("MaterialType", TMXIPConfigurationFunctions::GetConstantValidEnumsFunction<TMXStructural_MaterialType>(
                                {mxsmtNoMaterialType, mxsmtMohrCoulomb}));
  AEnumProc("DrainageType", &ValidDrainageTypes);
}

void StructMX_APG_Register_Discontinuity_MaterialSet() {
  const TMXAPGClassRef group = APGClass<TStructMX_APG_Discontinuity_MaterialSet>();
  RegisterParameterGroupCompanions(
      group, std::make_unique<TStructMX_APG_Discontinuity_MaterialSet_PersistentParametersConstructor>(),
      [](TMXParametersConstructor* AReference) {
        return std::make_unique<TStructMX_APG_Discontinuity_MaterialSet_DerivedParametersConstructor>(AReference);
      },
      &TStructMX_APG_Discontinuity_MaterialSet_PersistentParametersOrganizer::StaticClassType(),
      &TStructMX_APG_Discontinuity_MaterialSet_DerivedParametersOrganizer::StaticClassType(),
      &TStructMX_APG_Discontinuity_MaterialSet_IPConfigGroup::StaticClassType());
  // States the dependency that ValidDrainageTypes has on the material type, the one value it
  // reads.
  TMaterialXRegistries::RegisterAPGParameterConfigRelation(group, "DrainageType", {"MaterialType"});
}

}  // namespace qvx
