#include "materials/framework/commands/MaterialXValuesConverter.h"

#include <string>
#include <vector>

#include "core/CachedCast.h"
#include "core/MathHelpers.h"
#include "materials/framework/classes/QvxSoilMaterialX.h"
#include "materials/framework/classes/SoilMaterialXEnumeratedTypes.h"
#include "materials/framework/classes/StructuralMaterialXEnumeratedTypes.h"
#include "materials/framework/config/MaterialXIPDependencyEvaluator.h"
#include "materials/framework/core/MaterialXFactory.h"
#include "materials/framework/core/MaterialXRegistries.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/framework/core/QvxMaterialX.h"
#include "objects/QvxIPEnumerations.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxIntrinsicProperty.h"
#include "runtime/Format.h"

namespace qvx {

namespace material_x_values_converter {

// The groundwater table counts only for a user-defined classification fitted by splines.
TIncludePropertyFunc psiPermSatTableIncludeFunc() {
  return [](TQvxIntrinsicProperty* AProperty) {
    TQvxObject* owner = AProperty->Owner();
    if (TMaterialXTools::GetInternalEnumValueFrom<TMXSoil_GroundwaterClassificationType>(
            owner, "GroundwaterClassificationType") != mxsgctUserDefined)
      return false;
    return TMaterialXTools::GetInternalEnumValueFrom<TMXSoil_SWCCFittingMethod>(owner, "SWCCFittingMethod") ==
           mxssfmSpline;
  };
}

// Applies the order-defining material's property of that name to the other and records it.
void carry(TQvxMaterialX* AFrom, TQvxMaterialX* ATo, TQvxIntrinsicProperty* AProperty, TMaterialXValues& AResult) {
  TMaterialXTools::ApplyIntrinsicPropertyToMaterial(ATo, AProperty);
  AResult.ParameterValuePairList().AddParameter(AProperty);
}

// The template of the material as CreateTemplateMaterialX makes it outside a
// manager (a material of its class without model, switched to the material's
// root), built under the root at once: the switch builds a template of the
// root, rebuilds the material after it and carries over the persistent values of
// the material without model wherever both declare a property identically. Of
// those values only the soil's model differs from what a material built under
// the root holds (the material without model has none), so the template is the
// material built under the root with no model named.
QvxPtr<TQvxMaterialX> templateOf(TQvxMaterialX* AMaterialX) {
  const TQvxMaterialXClass* materialClass = &AMaterialX->MaterialXClassType();
  const bool isSoil = materialClass->InheritsFrom(&TQvxSoilMaterialX::StaticClassType());
  const TValue none = TValue::FromInteger(isSoil ? static_cast<std::int64_t>(TMXSoil_MaterialModel::mxsmmNone)
                                                 : static_cast<std::int64_t>(mxsmtNoMaterialType));
  const TMXAssociatedParameterGroupClass* emptyRoot = TMaterialXRegistries::GetRootAPGFor(materialClass, none);
  // The same root: the switch would rebuild the derived collections only, to the same values.
  if (AMaterialX->RootAPGClass() == emptyRoot)
    return TMaterialXFactory::CreateMaterialXOfClass(nullptr, "", materialClass, emptyRoot,
                                                     AMaterialX->PropertyQueryFunc());
  QvxPtr<TQvxMaterialX> built = TMaterialXFactory::CreateMaterialXOfClass(
      nullptr, "", materialClass, AMaterialX->RootAPGClass(), AMaterialX->PropertyQueryFunc());
  if (!isSoil) return built;
  static const std::string modelName("SoilModel");
  auto* model = CachedDynamicCast<TIPEnumeration>(TMaterialXTools::GetInternalPropertyFrom(built.get(), modelName));
  if (!model) return built;
  built->SetIsUnderConstruction(true);
  struct TLeave {
    TQvxMaterialX* Material;
    ~TLeave() { Material->SetIsUnderConstruction(false); }
  } leave{built.get()};
  model->SetIntValue(static_cast<std::int32_t>(TMXSoil_MaterialModel::mxsmmNone));
  return built;
}

}  // namespace material_x_values_converter

using namespace material_x_values_converter;

// ---------------------------------------------------------------------------
// TIncludePropertyFunctions

void TIncludePropertyFunctions::RegisterIncludeFunction(const std::string& AIPName, TIncludePropertyFunc AFunction) {
  if (FFunctionsRegistry.count(AIPName))
    throw Exception(Format("Include function for \"%s\" is already registered", {AIPName}));
  FFunctionsRegistry.emplace(AIPName, std::move(AFunction));
}

bool TIncludePropertyFunctions::ShouldIncludeProperty(TQvxIntrinsicProperty* AIntrinsicProperty) const {
  if (!FFunctionsRegistry.empty()) {
    const auto found = FFunctionsRegistry.find(AIntrinsicProperty->Name());
    if (found != FFunctionsRegistry.end()) return found->second(AIntrinsicProperty);
  }
  // Publication first: a hidden property needs no look at its owners, which
  // whether it may be written asks up the tree.
  return AIntrinsicProperty->IsPublished() && !AIntrinsicProperty->ReadOnly();
}

bool TIncludePropertyFunctions::ExcludesWhateverTheValue(TQvxIntrinsicProperty* AIntrinsicProperty) const {
  // The flags first (publication, then the walk up the owners): a writable
  // published property is never excluded, and only the others need their name
  // looked up.
  if (AIntrinsicProperty->IsPublished() && !AIntrinsicProperty->ReadOnly()) return false;
  return FFunctionsRegistry.empty() || !FFunctionsRegistry.count(AIntrinsicProperty->Name());
}

TIncludePropertyFunctions& TIncludePropertyFunctions::Instance() {
  static TIncludePropertyFunctions instance = [] {
    TIncludePropertyFunctions functions;
    functions.RegisterIncludeFunction("TablePsiPermSat", psiPermSatTableIncludeFunc());
    return functions;
  }();
  return instance;
}

// ---------------------------------------------------------------------------
// TMaterialXValuesConverter

bool TMaterialXValuesConverter::HaveSameValue(TQvxMaterialX* AFirst, TQvxMaterialX* ASecond, const std::string& AName) {
  return haveSameValue(TMaterialXTools::GetUserPropertyFrom(AFirst, AName),
                       TMaterialXTools::GetUserPropertyFrom(ASecond, AName));
}

bool TMaterialXValuesConverter::haveSameValue(TQvxIntrinsicProperty* AFirst, TQvxIntrinsicProperty* ASecond) {
  if (!AFirst || !ASecond) return false;
  const auto* firstDouble = materialx_tools_detail::As<TIPDouble>(AFirst);
  const auto* secondDouble = materialx_tools_detail::As<TIPDouble>(ASecond);
  if (firstDouble && secondDouble)
    return IsCloseAbsRel(firstDouble->GetValue(), secondDouble->GetValue(), 1e-15, 1e-12);
  return AFirst->HasSameValueAs(ASecond);
}

std::unique_ptr<TMaterialXValues> TMaterialXValuesConverter::IntersectMaterials(TQvxMaterialX* AOrderDefiningMaterialX,
                                                                                TQvxMaterialX* AOtherMaterialX,
                                                                                bool ACanModifyOtherMaterial) {
  // 1. and 2.
  auto result = std::make_unique<TMaterialXValues>();
  result->SetMaterialClass(&AOrderDefiningMaterialX->MaterialXClassType());
  QvxPtr<TQvxMaterialX> copy;
  TQvxMaterialX* other = AOtherMaterialX;
  if (!ACanModifyOtherMaterial) {
    copy = TMaterialXFactory::CreateCopy(nullptr, AOtherMaterialX);
    other = copy.get();
  }
  // 3.
  if (other->RootAPGClass() != AOrderDefiningMaterialX->RootAPGClass())
    TMaterialXFactory::ApplyRootAPGTo(other, AOrderDefiningMaterialX->RootAPGClass());
  // The property cache serves every lookup by name from here on, those of the
  // structure-changing names too: a carried value that changes the other's
  // shape bumps its structure serial, which its index is checked against.
  TMaterialXIPCacheScope caching;
  // 4.
  std::vector<std::string> structural;
  TMaterialXRegistries::PopulateWithStructuralChangingProperties(structural, AOrderDefiningMaterialX);
  // Each name is looked up once in the order-defining material; both are
  // materials, so the lookups start at them without a search for their root.
  for (const std::string& name : structural) {
    TQvxIntrinsicProperty* property = TMaterialXTools::GetUserPropertyFromRoot(AOrderDefiningMaterialX, name);
    if (haveSameValue(property, TMaterialXTools::GetUserPropertyFromRoot(other, name))) continue;
    if (property) carry(AOrderDefiningMaterialX, other, property, *result);
  }
  // 5. to 7.
  const TIncludePropertyFunctions& include = TIncludePropertyFunctions::Instance();
  TMaterialXIPDependencyEvaluator::EnumerateDependencyOrderedMaterialProperties(
      AOrderDefiningMaterialX, [&](const std::string& AName) {
        TQvxIntrinsicProperty* property = TMaterialXTools::GetUserPropertyFromRoot(AOrderDefiningMaterialX, AName);
        // Nothing is carried for a name the material lacks or a property the
        // snapshot leaves out whatever its value: neither value is read.
        if (!property || include.ExcludesWhateverTheValue(property)) return true;
        if (haveSameValue(property, TMaterialXTools::GetUserPropertyFromRoot(other, AName))) return true;
        if (include.ShouldIncludeProperty(property)) carry(AOrderDefiningMaterialX, other, property, *result);
        return true;
      });
  return result;
}

std::unique_ptr<TMaterialXValues> TMaterialXValuesConverter::ConvertMaterial(TQvxMaterialX* AMaterialX) {
  if (!AMaterialX) throw EArgumentNilException("Argument must not be nil");
  QvxPtr<TQvxMaterialX> defaults = templateOf(AMaterialX);
  return IntersectMaterials(AMaterialX, defaults.get(), true);
}

std::vector<std::string> TMaterialXValuesConverter::SnapshotNamesOf(TQvxMaterialX* AMaterialX) {
  std::unique_ptr<TMaterialXValues> values = ConvertMaterial(AMaterialX);
  std::vector<std::string> names;
  const TMaterialParameterValueList& pairs = values->ParameterValuePairList();
  for (int i = 0; i < pairs.Count(); ++i) names.push_back(pairs.Items(i).Key);
  return names;
}

}  // namespace qvx
