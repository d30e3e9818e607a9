#include "materials/structural/StructMX_APG_MaterialSet.h"

#include "materials/framework/classes/StructuralMaterialXEnumeratedTypes.h"
#include "materials/framework/classes/StructuralMaterialXSupport.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/framework/core/QvxMaterialX.h"
#include "materials/framework/derived/CommonMaterialXDerivedParametersConstructorFunctions.h"
#include "objects/QvxIPEnumerationTyped.h"
#include "objects/QvxIPEnumerations.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxIntrinsicPropertyDeclarationHelpers.h"
#include "runtime/Format.h"

namespace qvx {

namespace structmx_apg_materialset {

constexpr TMXStoredParameterRow kRows[] = {
    {"MaterialType",
     "Material type",
     MXRowEnumeration<TMXStructural_MaterialType>(),
     qtDummy,
     0,
     0,
     MXDefault(mxsmtNoMaterialType),
     "MaterialSet",
     {}},
};

constexpr TMXDerivedPlacementRow kDerivedPlacements[] = {{"MaterialSet", "IdentificationNumber"},
                                                         {"MaterialSet", "Identification"},
                                                         {"MaterialSet", "MaterialType"},
                                                         {"MaterialSet", "Colour"},
                                                         {"MaterialSet", "MXComments"}};

// The root material's own "Colour".
TIPColor* structuralColourOf(TQvxObject* AObject) {
  TQvxMaterialX* material = TMaterialXTools::GetRootMaterialXFrom(AObject);
  auto* colour = material ? material->Property<TIPColor>("Colour") : nullptr;
  if (!colour) throw EMaterialXTools(Format("Property \"%s\" cannot be found.", {std::string("Colour")}));
  return colour;
}

}  // namespace structmx_apg_materialset

void AddDerivedMaterialSetDecelerations(TQvxIntrinsicPropertyDeclarationList* AList) {
  using H = TQvxIntrinsicPropertyDeclarationListHelper;
  using F = TCMXParametersConstructorFunctions;
  H::AddDerivedColor(
      AList, "Colour", {},
      [](TIPColor* AProperty) { return structmx_apg_materialset::structuralColourOf(AProperty)->GetValue(); },
      [](TIPColor* AProperty, std::int32_t AValue) {
        structmx_apg_materialset::structuralColourOf(AProperty)->SetValue(AValue);
      },
      "Colour");
  H::AddDerivedIntegerInRange(AList, "IdentificationNumber", {ipkNotPublished}, 0, 2147483647,
                              F::IdentificationNumberGetter(), nullptr, "Identification number");
  H::AddDerivedIdentification(AList, "Identification", {}, F::IdentificationGetter(), F::IdentificationSetter(),
                              "Identification");
  H::AddDerivedLargeText(AList, "MXComments", {}, F::CommentsGetter(), F::CommentsSetter(), "Comments");
}

void TStructMX_APG_MaterialSet_PersistentParametersConstructor::DoInitializeDeclarations() {
  // Declared with the types' captions ("Elastoplastic (M-\u03ba)" for "Elastoplastic (M-kappa)"), which the
  // row form does not carry; the row places it.
  GetDeclarations()->Add(std::make_unique<TIPEnumerationDeclaration>(
      "MaterialType", &TIPEnumerationTyped<TMXStructural_MaterialType>::StaticClassType(), nullptr,
      TQvxIntrinsicPropertyConfig{}, MXEnumerationStrings(TMXStructural_MaterialType{}), std::vector<std::string>{},
      MXEnumerationCaptions(TMXStructural_MaterialType{}), "Material type"));
}

void TStructMX_APG_MaterialSet_DerivedParametersConstructor::DoInitializeDeclarations() {
  AddDerivedMaterialSetDecelerations(GetDeclarations());
  AddInterfaceToTypedEnumeration<TMXStructural_MaterialType>("MaterialType");
}

void TStructMX_APG_MaterialSet_PersistentParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateStoredPlacements(structmx_apg_materialset::kRows, AEnumProc);
}

void TStructMX_APG_MaterialSet_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(structmx_apg_materialset::kDerivedPlacements, AEnumProc);
}

void TStructMX_APG_MaterialSet_DerivedParametersOrganizer::DoEnumerateStructuralChangingParameters(
    const TEnumStructuralChangingProc& AEnumProc) const {
  AEnumProc("MaterialType");
}

void TStructMX_APG_MaterialSet_IPConfigGroup::EnumValidEnumsFunctions(
    const TFunctionRegistrationProc<TValidEnumsFunction>& AEnumProc) const {
  AEnumProc("MaterialType", [](TQvxMaterialX* AMaterialX) {
    return TStructuralMaterialXSupport::GetAllowedMaterialTypeEnumValues(AMaterialX);
  });
}

void StructMX_APG_Register_MaterialSet() {
  RegisterParameterGroupCompanions(
      APGClass<TStructMX_APG_MaterialSet>(),
      std::make_unique<TStructMX_APG_MaterialSet_PersistentParametersConstructor>(),
      [](TMXParametersConstructor* AReference) {
        return std::make_unique<TStructMX_APG_MaterialSet_DerivedParametersConstructor>(AReference);
      },
      &TStructMX_APG_MaterialSet_PersistentParametersOrganizer::StaticClassType(),
      &TStructMX_APG_MaterialSet_DerivedParametersOrganizer::StaticClassType(),
      &TStructMX_APG_MaterialSet_IPConfigGroup::StaticClassType());
  // "Comments" names "MXComments" too; registered with the group rather than
  // with each material's declarations, so that the start's transfer of the
  // aliases carries it.
  TMaterialXRegistries::RegisterAlias("MXComments", "Comments");
}

}  // namespace qvx
