/*
 * Declares the soil model and drainage type as stored parameters and mirrors them on the derived
 * side, next to the material's identification, colour and comments. The soil model steers the
 * rest: it is marked as structure-changing, and the drainage types on offer are worked out from
 * its stored value. The texts and the display order come from the enumeration's own functions,
 * with the unused placeholder values filtered out wherever models are offered. That filter stands
 * in two places, for the texts and for the valid values, and both must agree.
 */
#include "materials/soil/SoilMX_APG_MaterialSet.h"

#include <string_view>

#include "materials/framework/core/MaterialXTools.h"
#include "materials/framework/core/QvxMaterialX.h"
#include "materials/framework/derived/CommonMaterialXDerivedParametersConstructorFunctions.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxIntrinsicPropertyDeclarationHelpers.h"
#include "runtime/Format.h"

namespace qvx {

namespace soilmx_apg_materialset {

// These small functions exist so that kSoilModel can be a constant holding their addresses; the
// text lists behind them are built only when first asked for.
const TQvxIntrinsicPropertyClass* soilModelClass() {
  return &TIPEnumerationTyped<TMXSoil_MaterialModel>::StaticClassType();
}
const std::vector<std::string>* soilModelVisualOrder() { return &SoilModelVisualOrderStrings(); }
TIPInitializationProc soilModelDefault(std::int32_t AOrdinal) {
  return TMXAssociatedParameterGroupOrganizer::CreateEnumerationDefaultValue(
      static_cast<TMXSoil_MaterialModel>(AOrdinal));
}
// The soil model carries all 101 texts and the display order of the offered ones.
constexpr TMXRowEnumeration kSoilModel{&soilModelClass, &SoilModelStrings, &soilModelVisualOrder, &soilModelDefault};

// "SoilModel" uses its own row kind instead of MXRowEnumeration, since its display order differs
// from its value order and leaves values out.
constexpr TMXStoredParameterRow kRows[] = {
    {"DrainageType",
     "Drainage type",
     MXRowEnumeration<TMXSoil_DrainageType>(),
     qtDummy,
     0,
     0,
     MXDefault(mxsdtDrained),
     "MaterialSet",
     {}},
    {"SoilModel", "Soil model", TMXRowKind(&kSoilModel), qtDummy, 0, 0, kMXNoDefault, "MaterialSet", {}},
};
// The model is placed ahead of the drainage type that depends on it, the reverse of the order in
// kRows.
constexpr std::string_view kPlacementOrder[] = {"SoilModel", "DrainageType"};

constexpr TMXDerivedPlacementRow kDerivedPlacements[] = {
    {"MaterialSet", "IdentificationNumber"}, {"MaterialSet", "Identification"}, {"MaterialSet", "SoilModel"},
    {"MaterialSet", "DrainageType"},         {"MaterialSet", "Colour"},         {"MaterialSet", "MXComments"}};

// The material's own "Colour".
TIPColor* ownColourOf(TQvxObject* AObject) {
  // The derived "Colour" shares its name with the material's own property, so the lookup goes to
  // the root material. A missing material and a missing property end in the same exception, and
  // the callers can use the result without a null check.
  TQvxMaterialX* material = TMaterialXTools::GetRootMaterialXFrom(AObject);
  auto* colour = material ? material->Property<TIPColor>("Colour") : nullptr;
  if (!colour) throw EMaterialXTools(Format("Property \"%s\" cannot be found.", {std::string("Colour")}));
  return colour;
}

// Keeps the order of ATypes; an empty list gives an empty result.
std::vector<std::int32_t> ordinals(const std::vector<TMXSoil_DrainageType>& ATypes) {
  std::vector<std::int32_t> result;
  for (TMXSoil_DrainageType type : ATypes) result.push_back(static_cast<std::int32_t>(type));
  return result;
}

}  // namespace soilmx_apg_materialset

const std::vector<std::string>& SoilModelStrings() {
  static const std::vector<std::string> strings = [] {
    std::vector<std::string> result;
    // Placeholders are kept here, because the position in the list is the ordinal: leaving out 16
    // to 99 would move the text of value 100 to position 16. The list is built once, on the first
    // call, and the returned reference stays valid afterwards.
    for (std::size_t i = 0; i < EnumCount<TMXSoil_MaterialModel>(); ++i)
      result.push_back(SoilMaterialModelToText(static_cast<std::uint8_t>(i)));
    return result;
  }();
  return strings;
}

const std::vector<std::string>& SoilModelVisualOrderStrings() {
  static const std::vector<std::string> strings = [] {
    std::vector<std::string> result;
    // Here the position is the place on display, not the ordinal, so an index into this list must
    // not be used as a model value. Of the 101 values the 84 placeholders 16 to 99 drop out, which
    // leaves 17.
    for (TMXSoil_MaterialModel model : SoilMaterialModelsInVisualOrder()) {
      const auto ordinal = static_cast<std::uint8_t>(model);
      // The placeholders are never offered.
      if (ordinal >= static_cast<std::uint8_t>(mxsmmFirstUnused) &&
          ordinal <= static_cast<std::uint8_t>(mxsmmLastUnused))
        continue;
      result.push_back(SoilMaterialModelToText(ordinal));
    }
    return result;
  }();
  return strings;
}

void TSoilMX_APG_MaterialSet_PersistentParametersConstructor::DoInitializeDeclarations() {
  DeclareStoredParameters(GetDeclarations(), soilmx_apg_materialset::kRows);
}

void TSoilMX_APG_MaterialSet_DerivedParametersConstructor::DoInitializeDeclarations() {
  using H = TQvxIntrinsicPropertyDeclarationListHelper;
  using F = TCMXParametersConstructorFunctions;
  TQvxIntrinsicPropertyDeclarationList* list = GetDeclarations();
  AddInterfaceToTypedEnumeration<TMXSoil_MaterialModel>("SoilModel");
  AddInterfaceToTypedEnumeration<TMXSoil_DrainageType>("DrainageType");
  // Getter and setter both go through ownColourOf, so the derived colour keeps no copy that could
  // differ from the material's own.
  H::AddDerivedColor(
      list, "Colour", {},
      [](TIPColor* AProperty) { return soilmx_apg_materialset::ownColourOf(AProperty)->GetValue(); },
      [](TIPColor* AProperty, std::int32_t AValue) {
        soilmx_apg_materialset::ownColourOf(AProperty)->SetValue(AValue);
      },
      "Colour");
  // The upper limit is the largest 32-bit signed integer. With no setter, the number cannot be
  // changed through this parameter.
  H::AddDerivedIntegerInRange(list, "IdentificationNumber", {ipkNotPublished}, 0, 2147483647,
                              F::IdentificationNumberGetter(), nullptr, "Identification number");
  H::AddDerivedIdentification(list, "Identification", {}, F::IdentificationGetter(), F::IdentificationSetter(),
                              "Identification");
  H::AddDerivedLargeText(list, "MXComments", {}, F::CommentsGetter(), F::CommentsSetter(), "Comments");
}

void TSoilMX_APG_MaterialSet_PersistentParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateStoredPlacements(soilmx_apg_materialset::kRows, AEnumProc, soilmx_apg_materialset::kPlacementOrder);
}

void TSoilMX_APG_MaterialSet_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(soilmx_apg_materialset::kDerivedPlacements, AEnumProc);
}

void TSoilMX_APG_MaterialSet_DerivedParametersOrganizer::DoEnumerateStructuralChangingParameters(
    const TEnumStructuralChangingProc& AEnumProc) const {
  AEnumProc("SoilModel");
}

std::vector<TMXSoil_DrainageType> TSoilMX_APG_MaterialSet_IPConfigGroup::ValidDrainageTypes(
    TMXSoil_MaterialModel AModel) {
  // Each offered model needs a case, and a new one without it ends in the exception below as soon
  // as its drainage types are asked for. Hardening soil, for instance, allows drained, undrained A
  // and undrained B, but neither undrained C nor non-porous.
  switch (AModel) {
    // No model is a regular state, not an error: the list of drainage types is just empty.
    case mxsmmNone: return {};
    case mxsmmLinearElastic: return {mxsdtDrained, mxsdtUndrainedA, mxsdtUndrainedC, mxsdtNonPorous};
    case mxsmmMohrCoulomb: return {mxsdtDrained, mxsdtUndrainedA, mxsdtUndrainedB, mxsdtUndrainedC, mxsdtNonPorous};
    case mxsmmHardeningSoil:
    case mxsmmHardeningSoilSmall: return {mxsdtDrained, mxsdtUndrainedA, mxsdtUndrainedB};
    case mxsmmSoftSoil:
    case mxsmmSoftSoilCreep:
    case mxsmmModifiedCamClay:
    case mxsmmSOInviscid:
    case mxsmmSOViscid:
    case mxsmmUBC3DQLM: return {mxsdtDrained, mxsdtUndrainedA};
    case mxsmmJointedRock:
    case mxsmmHoekBrown:
    case mxsmmConcrete: return {mxsdtDrained, mxsdtNonPorous};
    case mxsmmNGIADP:
    case mxsmmUDCAMSimplified: return {mxsdtUndrainedC};
    case mxsmmUserDefined: return {mxsdtDrained, mxsdtUndrainedA, mxsdtNonPorous};
    default: break;
  }
  // Names the value by its identifier, as a placeholder has no display text worth showing.
  throw EConfiguratorException(Format("Unexpected material type: %s", {std::string(EnumName(AModel))}));
}

void TSoilMX_APG_MaterialSet_IPConfigGroup::EnumValidEnumsFunctions(
    const TFunctionRegistrationProc<TValidEnumsFunction>& AEnumProc) const {
  AEnumProc("SoilModel", [](TQvxMaterialX*) {
    std::vector<std::int32_t> models;
    for (TMXSoil_MaterialModel model : SoilMaterialModelsInVisualOrder()) {
      const auto ordinal = static_cast<std::int32_t>(model);
      // The same range test as in SoilModelVisualOrderStrings, over the same source list, so the
      // valid values and the offered texts match one to one and in order.
      if (ordinal >= static_cast<std::int32_t>(mxsmmFirstUnused) &&
          ordinal <= static_cast<std::int32_t>(mxsmmLastUnused))
        continue;
      models.push_back(ordinal);
    }
    return TEnumValuesInfo(std::move(models));
  });
  // Reads the stored model at each call, so the list follows a change of model. The exception of
  // ValidDrainageTypes passes through to the caller.
  AEnumProc("DrainageType", [](TQvxMaterialX* AMaterialX) {
    return TEnumValuesInfo(soilmx_apg_materialset::ordinals(
        ValidDrainageTypes(TMaterialXTools::GetInternalEnumValueFrom<TMXSoil_MaterialModel>(AMaterialX, "SoilModel"))));
  });
}

void SoilMX_APG_Register_MaterialSet() {
  const TMXAPGClassRef group = APGClass<TSoilMX_APG_MaterialSet>();
  RegisterParameterGroupCompanions(
      group, std::make_unique<TSoilMX_APG_MaterialSet_PersistentParametersConstructor>(),
      [](TMXParametersConstructor* AReference) {
        return std::make_unique<TSoilMX_APG_MaterialSet_DerivedParametersConstructor>(AReference);
      },
      &TSoilMX_APG_MaterialSet_PersistentParametersOrganizer::StaticClassType(),
      &TSoilMX_APG_MaterialSet_DerivedParametersOrganizer::StaticClassType(),
      &TSoilMX_APG_MaterialSet_IPConfigGroup::StaticClassType());
  // Tells that the rule for "DrainageType" depends on "SoilModel", matching the value its
  // valid-values function reads. The relation concerns the rule only, not the stored drainage
  // type.
  TMaterialXRegistries::RegisterAPGParameterConfigRelation(group, "DrainageType", {"SoilModel"});
  // At registration, so that the start's transfer of the aliases carries it.
  TMaterialXRegistries::RegisterAlias("MXComments", "Comments");
}

}  // namespace qvx
