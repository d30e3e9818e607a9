// The entity registry: owns every entity of one entity model and gives each
// its position (Idx) under which the views store its states. It finds the
// entity of a soil element, node, stress point or structure by position, finds
// entities by name, by class and by material, collects the soil elements or
// structures below an entity, and keeps per entity class an index cache of the
// previous build and one of the current build, through which rebuilt entities
// find the position they had before.
//
// Entities are registered in five lists: soil elements (the entity of element
// g at position g - 1), nodes, stress points (those of the soil, then those of
// the structures), structures (parallel to the data model's structure list) and
// every other entity. Idx runs from 0 without gaps in the order of registration.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <type_traits>
#include <vector>

#include "model/datamodel/Entity.h"
#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

// What an entity class keeps from one build to the next.
class TIdxCache {
public:
  virtual ~TIdxCache() = default;
};

// Index caches by entity class (owning the caches).
class TIdxCaches {
public:
  TIdxCache* Find(std::type_index AClass) const;
  // The cache of that class, made by AMake on first use.
  TIdxCache& GetOrAdd(std::type_index AClass, const std::function<std::unique_ptr<TIdxCache>()>& AMake);

private:
  std::unordered_map<std::type_index, std::unique_ptr<TIdxCache>> FCaches;
};

// The list an internal entity is registered in.
enum class TEntityListKind : std::uint8_t {
  SoilElements,
  Nodes,
  StressPoints,
  StructureStressPoints,
  Structures,
  Others
};

class TEntityRegistry {
public:
  TEntityRegistry(TDataModel* ADataModel, TSharedEntityData* ASharedData);
  TEntityRegistry(const TEntityRegistry&) = delete;
  TEntityRegistry& operator=(const TEntityRegistry&) = delete;
  ~TEntityRegistry();

  TDataModel* DataModel() const { return FDataModel; }

  // Frees every entity and empties every list and dictionary; the index caches
  // advance one generation (the current ones become the previous ones).
  void Clear();

  // Entities by name. An empty name is not registered; a name that is taken
  // already keeps its first entity (the second is logged and stays unnamed).
  void SetNamedEntity(const std::string& AName, TEntity* AEntity);
  TEntity* GetNamedEntity(const std::string& AName) const;

  // Registers one entity: its Idx becomes EntityCount, a leaf updates its
  // previous index, then it goes into the list of AKind (a leaf slot must be
  // the last one of its store), into the material dictionary when it is a
  // cluster or structure chain, and into the by-class container.
  void AddEntity(TEntity* AEntity, TEntityListKind AKind = TEntityListKind::Others);
  void AddInternalEntity(TSoilElem*, TEntity* AEntity) { AddEntity(AEntity, TEntityListKind::SoilElements); }
  void AddInternalEntity(const TNode&, TEntity* AEntity) { AddEntity(AEntity, TEntityListKind::Nodes); }
  void AddInternalEntity(TStressPoint* AStressPoint, TEntity* AEntity);
  void AddInternalEntity(TStructure*, TEntity* AEntity) { AddEntity(AEntity, TEntityListKind::Structures); }

  // Makes ACount leaves of class T at the end of the store of AKind and
  // registers them at once (as AddInternalEntity would, one after the other).
  // AOnUse: their objects are made when first asked for (EmplaceManyOnUse).
  template <class T>
  void AddInternalLeaves(TEntityListKind AKind, std::int32_t ACount, bool AOnUse = false) {
    TLeafEntityStore& store = leafStore(AKind);
    const std::int32_t first = store.Count();
    const std::int32_t idx = EntityCount();
    if constexpr (TLeafMadeOnUse<T>) {
      if (AOnUse) store.EmplaceManyOnUse<T>(ACount);
      else store.EmplaceMany<T>(ACount);
    } else {
      store.EmplaceMany<T>(ACount);
    }
    registerLeaves(store, first, idx);
  }
  // Every leaf store, in registration order.
  template <class F>
  void ForEachStore(F&& AVisit) const {
    for (const TLeafEntityStore* store :
         {FSoilElements.get(), FNodes.get(), FStressPoints.get(), FStructureStressPoints.get()})
      AVisit(*store);
  }
  // Every entity that is an object of its own: structures, then the others.
  template <class F>
  void ForEachEntityOutsideStores(F&& AVisit) const {
    for (TEntity* entity : FEntitiesStructures) AVisit(entity);
    for (TEntity* entity : FEntities) AVisit(entity);
  }

  // The stores of the compact leaves.
  TLeafEntityStore& SoilElementStore() { return *FSoilElements; }
  TLeafEntityStore& NodeStore() { return *FNodes; }
  TLeafEntityStore& StressPointStore() { return *FStressPoints; }
  TLeafEntityStore& StructureStressPointStore() { return *FStructureStressPoints; }

  // The registry index of the entity of a soil element, a node or a soil stress point, as
  // GetInternalEntity(...)->Idx() answers it but without making a leaf made on
  // use; -2 where only the entity can tell (a structure's stress point, a store
  // not registered yet, a node or point beyond its store).
  std::int32_t InternalLeafIdx(const TSoilElem* ASoilElem) const;
  std::int32_t InternalLeafIdx(const TNode& ANode) const;
  std::int32_t InternalLeafIdx(const TStressPoint* AStressPoint) const;
  // The entity of a data-model object; EListError when there is none.
  TEntity* GetInternalEntity(const TSoilElem* ASoilElem) const;
  TEntity* GetInternalEntity(const TNode& ANode) const;
  TEntity* GetInternalEntity(const TStressPoint* AStressPoint) const;
  TEntity* GetInternalEntity(const TStructure* AStructure) const;

  // The adaptees of the soil-element (structure) adapters met in a pre-order
  // walk from ARoot; one reached along two paths is listed twice.
  std::vector<TSoilElem*> CreateSoilElementListForEntity(TEntity* ARoot) const;
  std::vector<TStructure*> CreateStructureListForEntity(TEntity* ARoot,
                                                        std::optional<TStructureType> AStructureType = {}) const;
  // The type of the structure the entity stands for, else the first one a
  // descendant gives (children in order), else fsNone.
  TStructureType GetStructureTypeForEntity(TEntity* AEntity) const;

  // Every registered entity that is a T (or derives from it), class by class.
  template <class T, class F>
  void ForEachEntityOfClass(F&& AVisit) const;
  // Every registered entity: soil elements, nodes, stress points, structures, the others.
  template <class F>
  void ForEachEntity(F&& AVisit) const;
  // The entity of a registered position; EListError outside 0 .. EntityCount - 1.
  TEntity* EntityAt(std::int32_t AIdx) const;

  // The clusters and structure chains that use the material; null when none does.
  const std::vector<TEntity*>* GetEntitiesForMaterial(const TQvxMaterial_Virtual* AMaterial) const;
  const std::vector<TEntity*>* GetEntitiesForMaterialX(const TQvxMaterialX_Virtual* AMaterialX) const;

  // EIntOverflow beyond the 32-bit range.
  std::int32_t EntityCount() const;
  TIdxCaches* PrevIdxCaches() const { return FPrevIdxCaches.get(); }
  TIdxCaches& NextIdxCaches() const { return *FNextIdxCaches; }

  // Takes an entity that is not registered yet into the registry's keeping.
  TEntity* Own(std::unique_ptr<TEntity> AEntity);

private:
  struct TClassGroup {
    std::type_index Class;
    std::vector<TEntity*> Entities;
    std::vector<const TLeafEntityStore*> Stores;
  };
  void addToClassGroup(TEntity* AEntity, const TLeafEntityStore* AStore);
  void addToStore(TLeafEntityStore& AStore, TEntity* AEntity);
  TLeafEntityStore& leafStore(TEntityListKind AKind);
  void registerLeaves(TLeafEntityStore& AStore, std::int32_t AFirst, std::int32_t AIdx);

  TDataModel* FDataModel;
  TSharedEntityData* FSharedData;
  std::unique_ptr<TIdxCaches> FPrevIdxCaches;
  std::unique_ptr<TIdxCaches> FNextIdxCaches;
  std::unique_ptr<TLeafEntityStore> FSoilElements;
  std::unique_ptr<TLeafEntityStore> FNodes;
  std::unique_ptr<TLeafEntityStore> FStressPoints;
  std::unique_ptr<TLeafEntityStore> FStructureStressPoints;
  std::unordered_map<const TStressPoint*, std::int32_t> FStructureStressPointPositions;
  std::vector<TEntity*> FEntitiesStructures;
  std::vector<TEntity*> FEntities;
  // Every entity that is an object of its own, registered or not.
  std::vector<std::unique_ptr<TEntity>> FOwned;
  std::unordered_map<std::string, TEntity*> FNamedEntities;
  std::map<const TQvxMaterial_Virtual*, std::vector<TEntity*>> FMaterialToEntities;
  std::map<const TQvxMaterialX_Virtual*, std::vector<TEntity*>> FMaterialXToEntities;
  std::vector<TClassGroup> FClassGroups;
  std::unordered_map<std::type_index, std::size_t> FClassGroupIndex;
};

template <class T, class F>
void TEntityRegistry::ForEachEntityOfClass(F&& AVisit) const {
  for (const TClassGroup& group : FClassGroups) {
    TEntity* sample = !group.Entities.empty()                                      ? group.Entities.front()
                      : !group.Stores.empty() && group.Stores.front()->Count() > 0 ? group.Stores.front()->At(0)
                                                                                   : nullptr;
    if (!sample || !dynamic_cast<T*>(sample)) continue;
    for (TEntity* entity : group.Entities) AVisit(static_cast<T*>(dynamic_cast<T*>(entity)));
    for (const TLeafEntityStore* store : group.Stores)
      for (std::int32_t i = 0; i < store->Count(); ++i) AVisit(dynamic_cast<T*>(store->At(i)));
  }
}

template <class F>
void TEntityRegistry::ForEachEntity(F&& AVisit) const {
  for (const TLeafEntityStore* store :
       {FSoilElements.get(), FNodes.get(), FStressPoints.get(), FStructureStressPoints.get()})
    for (std::int32_t i = 0; i < store->Count(); ++i) AVisit(store->At(i));
  for (TEntity* entity : FEntitiesStructures) AVisit(entity);
  for (TEntity* entity : FEntities) AVisit(entity);
}

}  // namespace qvx
