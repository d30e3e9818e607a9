#include "model/datamodel/EntityDescription.h"

#include <nlohmann/json.hpp>

#include "core/HiddenSettings.h"
#include "runtime/Dictionary.h"
#include "model/datamodel/EntityKinds.h"
#include "model/datamodel/EntityRegistry.h"
#include "model/datamodel/StructureEntities.h"

namespace qvx {

namespace entity_description {

using json = nlohmann::json;

TDictionary<std::string, TJSONEntityClass>& TypeRegistry() {
  static TDictionary<std::string, TJSONEntityClass> registry;
  return registry;
}

const json* Member(const TEntityJson& AJSON, const char* AKey) {
  if (!AJSON || !AJSON->is_object()) return nullptr;
  auto it = AJSON->find(AKey);
  return it == AJSON->end() ? nullptr : &*it;
}

std::string TextOf(const json& AValue) { return AValue.is_string() ? AValue.get<std::string>() : AValue.dump(); }

}  // namespace entity_description

using namespace entity_description;

TJSONEntity::TJSONEntity(TEntityJson AJSON, TSharedEntityData* ASharedData)
    : TEntityCollection(ASharedData), FJSON(std::move(AJSON)) {}

TJSONEntity::TJSONEntity(TSharedEntityData* ASharedData) : TEntityCollection(ASharedData) {}

void TJSONEntity::registerName() { SharedData()->EntityRegistry().SetNamedEntity(Name(), this); }

bool TJSONEntity::HasMember(const char* AKey) const { return Member(FJSON, AKey) != nullptr; }

std::string TJSONEntity::MemberText(const char* AKey) const {
  const json* value = Member(FJSON, AKey);
  return value ? TextOf(*value) : std::string();
}

TEntity* TJSONEntity::Parse(const TEntityJson& AJSON, TSharedEntityData* ASharedData, TEntityCollection* AParent) {
  const json* ref = Member(AJSON, "ref");
  const json* type = Member(AJSON, "type");
  if (ref && !type) {
    if (AParent) ASharedData->AddRefEntity(TextOf(*ref), AParent);
    return nullptr;
  }
  TJSONEntityClass make = nullptr;
  if (type) {
    // Nothing depends on CHECK_UNSUPPORTED_ENTITIES yet; it is asked as the input program asks it.
    (void)GetHiddenSetting("CHECK_UNSUPPORTED_ENTITIES");
    make = FindJSONEntityClass(TextOf(*type));
  }
  if (!make) make = &TJSONEntity::Create<TJSONEntity>;
  return make(AJSON, ASharedData);
}

std::string TJSONEntity::Description() {
  const json* value = Member(FJSON, "description");
  return value ? TextOf(*value) : Name();
}

std::string TJSONEntity::Caption() {
  const json* value = Member(FJSON, "caption");
  return value ? TextOf(*value) : Description();
}

std::string TJSONEntity::CreateName() {
  if (const json* uid = Member(FJSON, "uid")) return TextOf(*uid);
  if (const json* description = Member(FJSON, "description")) return TextOf(*description);
  return {};
}

std::string TJSONEntity::Ref() { return MemberText("ref"); }

std::string TJSONEntity::CreateEntityType() { return MemberText("type"); }

bool TJSONEntity::IsLeaf() {
  if (Children().Count() > 0) return false;
  if (!FJSON) return true;
  if (const json* objects = Member(FJSON, "objects")) return !objects->is_array() || objects->empty();
  return true;
}

void TJSONEntity::CreateChildren() { CreateJSONChildren(); }

void TJSONEntity::CreateJSONChildren() {
  const json* objects = Member(FJSON, "objects");
  if (!objects || !objects->is_array()) return;
  for (const json& object : *objects) {
    if (TEntity* child = Parse(TEntityJson(FJSON, &object), SharedData(), this)) AddChild(child);
  }
}

void RegisterJSONEntityClass(const std::string& AType, TJSONEntityClass AClass) { TypeRegistry().Add(AType, AClass); }

TJSONEntityClass FindJSONEntityClass(const std::string& AType) {
  TJSONEntityClass result = nullptr;
  TypeRegistry().TryGetValue(AType, result);
  return result;
}

void RegisterEntityTypes() {
  if (TypeRegistry().Count() > 0) return;
  RegisterJSONEntityClass("Phase", &TJSONEntity::Create<TPhaseEntity>);
  RegisterJSONEntityClass("MPMSoil", &TJSONEntity::Create<TMPMClusterEntity>);
  RegisterJSONEntityClass("Soil", &TJSONEntity::Create<TSoilClusterEntity>);
  RegisterStructureEntityTypes();
}

void UnregisterEntityTypes() { TypeRegistry().Clear(); }

}  // namespace qvx
