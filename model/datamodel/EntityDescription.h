// The entity description of a phase: a JSON document beside the project that
// tells which model objects exist and how they nest (the phase, its soil
// volumes and clusters, its structures, loads, connections and rigid bodies),
// with names, descriptions and captions for the model explorer.
//
// Every object may carry "uid" (its name, unique in the document),
// "description" (also its name without "uid"), "caption" (the description
// without it), "type" (its kind), "ref" (with "type" a kind-specific reference
// into the model; without it the object is a reference to the entity of that
// name, which thereby appears at a second place) and "objects" (its children).
//
// TJSONEntity is the entity of one object; the entity type registry maps the
// kind an object names to the class that represents it (compared with case).
// An object of an unknown kind becomes a plain TJSONEntity.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "model/datamodel/Entity.h"

namespace qvx {

// One object of a description, sharing the ownership of its document.
using TEntityJson = std::shared_ptr<const nlohmann::json>;

class TJSONEntity;
// Makes an entity of one class over a JSON object (the class reference of the type registry).
using TJSONEntityClass = TJSONEntity* (*)(const TEntityJson& AJSON, TSharedEntityData* ASharedData);

class TJSONEntity : public TEntityCollection {
public:
  // Over a JSON object; Create registers the entity under its name.
  TJSONEntity(TEntityJson AJSON, TSharedEntityData* ASharedData);
  // Without a JSON object, not registered by name (entities the model makes itself).
  explicit TJSONEntity(TSharedEntityData* ASharedData);

  // An entity of the class the object's "type" names (TJSONEntity when none is
  // registered), or, for an object with "ref" and without "type", null after
  // the reference was recorded with AParent and its number of children.
  static TEntity* Parse(const TEntityJson& AJSON, TSharedEntityData* ASharedData, TEntityCollection* AParent);
  // Makes an entity of class T over AJSON and registers it by name.
  template <class T>
  static TJSONEntity* Create(const TEntityJson& AJSON, TSharedEntityData* ASharedData) {
    TJSONEntity* entity = ASharedData->New<T>(AJSON, ASharedData);
    entity->registerName();
    return entity;
  }

  void UpdateIdxInPreviousPhase() override { SetIdxInPreviousPhase(-1); }
  std::string Description() override;
  std::string Caption() override;
  std::string Ref() override;
  bool IsLeaf() override;

  const TEntityJson& JSON() const { return FJSON; }
  // The member as text ("" when absent; text that is not a string as JSON).
  bool HasMember(const char* AKey) const;
  std::string MemberText(const char* AKey) const;

protected:
  std::string CreateName() override;
  std::string CreateEntityType() override;
  void CreateChildren() override;
  // Adds the entities of the "objects" array.
  void CreateJSONChildren();

private:
  void registerName();

  TEntityJson FJSON;
};

// The kind "Phase".
class TPhaseEntity : public TJSONEntity {
public:
  using TJSONEntity::TJSONEntity;
};

// The entity type registry. Registering a kind twice raises EListError
// "Duplicates not allowed"; finding an unknown kind gives null.
void RegisterJSONEntityClass(const std::string& AType, TJSONEntityClass AClass);
TJSONEntityClass FindJSONEntityClass(const std::string& AType);
// Fills the registry in its order (Phase, MPMSoil, Soil, the structure kinds); once.
void RegisterEntityTypes();
void UnregisterEntityTypes();

// The description used when a phase has no description file.
inline constexpr const char* kNullEntityDescription = R"({"uid": "{00000000-0000-0000-0000-000000000000}"})";

}  // namespace qvx
