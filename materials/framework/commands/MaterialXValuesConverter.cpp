#include "materials/framework/commands/MaterialXValuesConverter.h"

#include <algorithm>
#include <cstdint>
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
#include "materials/framework/core/QvxMaterialXPropertyCollection.h"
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

// ---- templates kept within a TMaterialXTemplatesScope

using TCollections = std::vector<TMXPropertyCollection*>;

TCollections collectionsOf(TQvxMaterialX* AMaterialX) {
  TCollections collections;
  TMaterialXTools::EnumeratePropertyCollections(AMaterialX, [&](TMXPropertyCollection* ACollection) {
    collections.push_back(ACollection);
    return false;
  });
  return collections;
}

// A template with its collections in walk order as they were when it was
// last put back, and its tree's shape count then (an unchanged count: the
// same collections still).
struct TTemplateInUse {
  QvxPtr<TQvxMaterialX> Material;
  TCollections Collections;
  std::uint64_t StructureSerial = 0;
};

// One class and root group: the template as templateOf made it (never written,
// the model of what a fresh one holds) and the one the last conversion wrote
// into, waiting to be put back.
struct TKeptTemplate {
  const TQvxObjectClass* Class = nullptr;
  const TMXAssociatedParameterGroupClass* Root = nullptr;
  QvxPtr<TQvxMaterialX> Pristine;
  TCollections PristineCollections;
  TTemplateInUse Spare;
};

struct TKeptTemplates {
  int Depth = 0;
  std::uint64_t Generation = 0;
  std::vector<TKeptTemplate> Kinds;
};

TKeptTemplates& keptTemplates() {
  static TKeptTemplates kept;
  return kept;
}

// Whether the written property holds the model's value exactly (a number
// within the properties' own tolerance would drift from one use to the next).
bool holdsSameValue(TQvxIntrinsicProperty* AWritten, TQvxIntrinsicProperty* AModel) {
  const auto* written = materialx_tools_detail::As<TIPDouble>(AWritten);
  const auto* model = materialx_tools_detail::As<TIPDouble>(AModel);
  if (written && model) return written->GetValue() == model->GetValue();
  return AWritten->HasSameValueAs(AModel);
}

// Puts the model's value and configuration into the written property of the
// same place; false when the places hold different properties.
bool restoreProperty(TQvxIntrinsicProperty* AWritten, TQvxIntrinsicProperty* AModel) {
  if (!AModel || AModel->Declaration() != AWritten->Declaration() ||
      (!AWritten->Declaration() && AModel->Name() != AWritten->Name()))
    return false;
  // A derived property shows what the stored ones hold; only its configuration is its own.
  if (!AWritten->IsDerived() && !holdsSameValue(AWritten, AModel)) AWritten->Assign(AModel);
  TQvxIntrinsicProperty::TConfiguration configuration;
  AModel->SaveConfiguration(configuration);
  AWritten->RestoreConfiguration(configuration);
  return true;
}

// Whether the written template's collections are the model's, class by class
// and place by place.
bool sameShape(const TCollections& AWritten, const TCollections& AModel) {
  if (AWritten.size() != AModel.size()) return false;
  for (std::size_t c = 0; c < AWritten.size(); ++c)
    if (&AWritten[c]->ClassType() != &AModel[c]->ClassType() ||
        AWritten[c]->PropertySlotCount() != AModel[c]->PropertySlotCount())
      return false;
  return true;
}

// Gives the written template the model's stored values and every property's
// configuration, as the model holds them, while under construction: the rules
// do not run, since what they would set is what the model holds already. False
// (the template half restored, to be freed) when the tree has another shape.
bool restoreTemplate(TTemplateInUse& AWritten, TKeptTemplate& AModel) {
  TQvxMaterialX* written = AWritten.Material.get();
  TQvxMaterialX* model = AModel.Pristine.get();
  if (written->RootAPGClass() != model->RootAPGClass() || &written->ClassType() != &model->ClassType() ||
      written->IsUnderConstruction() || written->GetIntrinsicPropertiesCount() != model->GetIntrinsicPropertiesCount())
    return false;
  if (AWritten.Collections.empty() || written->StructureSerial() != AWritten.StructureSerial) {
    AWritten.Collections = collectionsOf(written);
    if (!sameShape(AWritten.Collections, AModel.PristineCollections)) return false;
  }
  written->SetIsUnderConstruction(true);
  struct TLeave {
    TQvxMaterialX* Material;
    ~TLeave() { Material->SetIsUnderConstruction(false); }
  } leave{written};
  for (int i = 0; i < written->GetIntrinsicPropertiesCount(); ++i)
    if (TQvxIntrinsicProperty* property = written->GetIntrinsicProperty(i))
      if (!restoreProperty(property, model->GetIntrinsicProperty(i))) return false;
  for (std::size_t c = 0; c < AWritten.Collections.size(); ++c) {
    TMXPropertyCollection* collection = AWritten.Collections[c];
    TMXPropertyCollection* counterparts = AModel.PristineCollections[c];
    const int slots = collection->PropertySlotCount();
    for (int slot = 0; slot < slots; ++slot) {
      TQvxIntrinsicProperty* property = collection->PropertyIfMade(slot);
      if (!property) continue;
      TQvxIntrinsicProperty* counterpart = counterparts->PropertyIfMade(slot);
      if (!counterpart) counterpart = counterparts->GetIntrinsicProperty(slot);
      if (!restoreProperty(property, counterpart)) return false;
    }
  }
  // A reconfiguration that changed nothing before is not taken for one now.
  written->ForgetSettledConfiguration();
  AWritten.StructureSerial = written->StructureSerial();
  return true;
}

// A template of the material to write into: a kept one put back when a scope
// is open and one of the class and root group waits, else a new one.
TTemplateInUse takeTemplate(TQvxMaterialX* AMaterialX) {
  TKeptTemplates& kept = keptTemplates();
  if (kept.Depth == 0) return {templateOf(AMaterialX), {}, 0};
  if (kept.Generation != TMaterialXRegistries::Generation()) {
    kept.Kinds.clear();
    kept.Generation = TMaterialXRegistries::Generation();
  }
  auto kind = std::find_if(kept.Kinds.begin(), kept.Kinds.end(), [&](const TKeptTemplate& AKept) {
    return AKept.Class == &AMaterialX->ClassType() && AKept.Root == AMaterialX->RootAPGClass();
  });
  if (kind == kept.Kinds.end()) {
    TKeptTemplate fresh;
    fresh.Class = &AMaterialX->ClassType();
    fresh.Root = AMaterialX->RootAPGClass();
    fresh.Pristine = templateOf(AMaterialX);
    fresh.PristineCollections = collectionsOf(fresh.Pristine.get());
    kept.Kinds.push_back(std::move(fresh));
    kind = kept.Kinds.end() - 1;
  }
  TTemplateInUse spare = std::move(kind->Spare);
  kind->Spare = {};
  bool restored = false;
  try {
    restored = spare.Material && restoreTemplate(spare, *kind);
  } catch (const Exception&) {
    // A value that would not go back: the template is freed and a new one made.
  }
  if (restored) {
    spare.Material->SetPropertyQueryFunc(AMaterialX->PropertyQueryFunc());
    return spare;
  }
  spare = {};
  return {templateOf(AMaterialX), {}, 0};
}

// The template back to wait for the next conversion of its kind (freed outside a scope).
void giveBackTemplate(TTemplateInUse ATemplate, const TQvxObjectClass* AClass,
                      const TMXAssociatedParameterGroupClass* ARoot) {
  TKeptTemplates& kept = keptTemplates();
  if (kept.Depth == 0 || kept.Generation != TMaterialXRegistries::Generation()) return;
  for (TKeptTemplate& kind : kept.Kinds)
    if (kind.Class == AClass && kind.Root == ARoot) {
      kind.Spare = std::move(ATemplate);
      return;
    }
}

}  // namespace material_x_values_converter

using namespace material_x_values_converter;

// ---------------------------------------------------------------------------
// TMaterialXTemplatesScope

TMaterialXTemplatesScope::TMaterialXTemplatesScope() {
  TKeptTemplates& kept = keptTemplates();
  if (kept.Depth++ == 0) kept.Generation = TMaterialXRegistries::Generation();
}

TMaterialXTemplatesScope::~TMaterialXTemplatesScope() {
  TKeptTemplates& kept = keptTemplates();
  if (--kept.Depth == 0) kept.Kinds.clear();
}

// ---------------------------------------------------------------------------
// TIncludePropertyFunctions

void TIncludePropertyFunctions::RegisterIncludeFunction(const std::string& AIPName, TIncludePropertyFunc AFunction) {
  if (FFunctionsRegistry.count(AIPName))
    throw Exception(Format("Include function for \"%s\" is already registered", {AIPName}));
  FFunctionsRegistry.emplace(AIPName, std::move(AFunction));
}

bool TIncludePropertyFunctions::ShouldIncludeProperty(TQvxIntrinsicProperty* AIntrinsicProperty) const {
  const auto found = FFunctionsRegistry.find(AIntrinsicProperty->Name());
  if (found != FFunctionsRegistry.end()) return found->second(AIntrinsicProperty);
  return !AIntrinsicProperty->ReadOnly() && AIntrinsicProperty->IsPublished();
}

bool TIncludePropertyFunctions::ExcludesWhateverTheValue(TQvxIntrinsicProperty* AIntrinsicProperty) const {
  if (FFunctionsRegistry.count(AIntrinsicProperty->Name())) return false;
  return AIntrinsicProperty->ReadOnly() || !AIntrinsicProperty->IsPublished();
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
  // 4.
  std::vector<std::string> structural;
  TMaterialXRegistries::PopulateWithStructuralChangingProperties(structural, AOrderDefiningMaterialX);
  // Each name is looked up once in the order-defining material.
  for (const std::string& name : structural) {
    TQvxIntrinsicProperty* property = TMaterialXTools::GetUserPropertyFrom(AOrderDefiningMaterialX, name);
    if (haveSameValue(property, TMaterialXTools::GetUserPropertyFrom(other, name))) continue;
    if (property) carry(AOrderDefiningMaterialX, other, property, *result);
  }
  // 5. to 7.
  TMaterialXIPCacheScope caching;
  const TIncludePropertyFunctions& include = TIncludePropertyFunctions::Instance();
  TMaterialXIPDependencyEvaluator::EnumerateDependencyOrderedMaterialProperties(
      AOrderDefiningMaterialX, [&](const std::string& AName) {
        TQvxIntrinsicProperty* property = TMaterialXTools::GetUserPropertyFrom(AOrderDefiningMaterialX, AName);
        // Nothing is carried for a name the material lacks or a property the
        // snapshot leaves out whatever its value: neither value is read.
        if (!property || include.ExcludesWhateverTheValue(property)) return true;
        if (haveSameValue(property, TMaterialXTools::GetUserPropertyFrom(other, AName))) return true;
        if (include.ShouldIncludeProperty(property)) carry(AOrderDefiningMaterialX, other, property, *result);
        return true;
      });
  return result;
}

std::unique_ptr<TMaterialXValues> TMaterialXValuesConverter::ConvertMaterial(TQvxMaterialX* AMaterialX) {
  if (!AMaterialX) throw EArgumentNilException("Argument must not be nil");
  const TQvxObjectClass* materialClass = &AMaterialX->ClassType();
  const TMXAssociatedParameterGroupClass* root = AMaterialX->RootAPGClass();
  TTemplateInUse defaults = takeTemplate(AMaterialX);
  std::unique_ptr<TMaterialXValues> values = IntersectMaterials(AMaterialX, defaults.Material.get(), true);
  // Only a conversion that ended is given back: one that raised may have left
  // its template halfway through a rule.
  giveBackTemplate(std::move(defaults), materialClass, root);
  return values;
}

std::vector<std::string> TMaterialXValuesConverter::SnapshotNamesOf(TQvxMaterialX* AMaterialX) {
  std::unique_ptr<TMaterialXValues> values = ConvertMaterial(AMaterialX);
  std::vector<std::string> names;
  const TMaterialParameterValueList& pairs = values->ParameterValuePairList();
  for (int i = 0; i < pairs.Count(); ++i) names.push_back(pairs.Items(i).Key);
  return names;
}

}  // namespace qvx
