/*
 * Registers the entities of a model in four leaf stores and two plain lists and answers lookups by
 * running index, data-model object, name, class and material. Clear starts a build: it rotates the
 * index caches, frees the old entities and makes empty stores. AddEntity and registerLeaves then
 * append, and an entity's Idx is the number of entities before it, so the lists have to be filled
 * in the order in which EntityAt walks them. Own keeps entities outside the stores alive; names,
 * groups and dictionaries hold plain pointers that last until the next Clear.
 */
#include "model/datamodel/EntityRegistry.h"

#include <limits>

#include "core/HiddenSettings.h"
#include "core/QvxLogging.h"
#include "model/datamodel/EntityKinds.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/StressPoints.h"
#include "model/datamodel/Structure.h"
#include "model/datamodel/StructureEntities.h"

namespace qvx {

TIdxCache* TIdxCaches::Find(std::type_index AClass) const {
  auto it = FCaches.find(AClass);
  return it == FCaches.end() ? nullptr : it->second.get();
}

// The empty slot is made before AMake runs, so if AMake throws, Find still answers null for the
// class and the next call tries again.
TIdxCache& TIdxCaches::GetOrAdd(std::type_index AClass, const std::function<std::unique_ptr<TIdxCache>()>& AMake) {
  auto& cache = FCaches[AClass];
  if (!cache) cache = AMake();
  return *cache;
}

// Clear also makes the first stores, which methods such as EntityCount read without a null check.
// PrevIdxCaches is null until Clear has run a second time.
TEntityRegistry::TEntityRegistry(TDataModel* ADataModel, TSharedEntityData* ASharedData)
    : FDataModel(ADataModel), FSharedData(ASharedData) {
  Clear();
}

TEntityRegistry::~TEntityRegistry() {
  // The entities go before the stores and lists they are registered in.
  FNamedEntities.clear();
  FOwned.clear();
}

// Build 1 fills the next caches; the Clear before build 2 makes them the previous ones, and the
// Clear before build 3 drops them. Two calls in a row therefore leave an empty previous
// generation.
void TEntityRegistry::Clear() {
  FPrevIdxCaches = std::move(FNextIdxCaches);
  FNextIdxCaches = std::make_unique<TIdxCaches>();
  // The plain pointers go first and the entities after them, so no list points to a freed entity
  // while FOwned is emptied.
  FNamedEntities.clear();
  FMaterialToEntities.clear();
  FMaterialXToEntities.clear();
  FClassGroups.clear();
  FClassGroupIndex.clear();
  FEntitiesStructures.clear();
  FEntities.clear();
  FStructureStressPointPositions.clear();
  FOwned.clear();
  FSoilElements = std::make_unique<TLeafEntityStore>(FSharedData);
  FNodes = std::make_unique<TLeafEntityStore>(FSharedData);
  FStressPoints = std::make_unique<TLeafEntityStore>(FSharedData);
  FStructureStressPoints = std::make_unique<TLeafEntityStore>(FSharedData);
}

// Gives no Idx: AddEntity does that. The pointer stays good while FOwned grows, because the
// unique_ptr moves and the entity does not.
TEntity* TEntityRegistry::Own(std::unique_ptr<TEntity> AEntity) {
  FOwned.push_back(std::move(AEntity));
  return FOwned.back().get();
}

void TEntityRegistry::SetNamedEntity(const std::string& AName, TEntity* AEntity) {
  if (AName.empty()) return;
  auto [it, added] = FNamedEntities.try_emplace(AName, AEntity);
  if (!added) LogInfoFmt("The entity description names \"%s\" twice; the first entity keeps the name.", {AName});
}

TEntity* TEntityRegistry::GetNamedEntity(const std::string& AName) const {
  auto it = FNamedEntities.find(AName);
  return it == FNamedEntities.end() ? nullptr : it->second;
}

// The sum is taken in 64 bits, so it can be checked before it is narrowed. Leaf slots count from
// when they are made, even before they are registered.
std::int32_t TEntityRegistry::EntityCount() const {
  std::int64_t count = static_cast<std::int64_t>(FSoilElements->Count()) + FNodes->Count() + FStressPoints->Count() +
                       FStructureStressPoints->Count() + static_cast<std::int64_t>(FEntitiesStructures.size()) +
                       static_cast<std::int64_t>(FEntities.size());
  if (count > std::numeric_limits<std::int32_t>::max()) throw EIntOverflow("Integer overflow");
  return static_cast<std::int32_t>(count);
}

void TEntityRegistry::addToStore(TLeafEntityStore& AStore, TEntity* AEntity) {
  if (AStore.Count() == 0 || AStore.At(AStore.Count() - 1) != AEntity)
    throw EInvalidOperation("A leaf is registered right after it is made in its store.");
  // The class group holds the whole store, so the first leaf enters it for all later ones.
  if (AStore.Count() == 1) addToClassGroup(AEntity, &AStore);
}

TLeafEntityStore& TEntityRegistry::leafStore(TEntityListKind AKind) {
  switch (AKind) {
    case TEntityListKind::SoilElements: return *FSoilElements;
    case TEntityListKind::Nodes: return *FNodes;
    case TEntityListKind::StressPoints: return *FStressPoints;
    case TEntityListKind::StructureStressPoints: return *FStructureStressPoints;
    default: throw EArgumentException("Not a list of leaves");
  }
}

void TEntityRegistry::registerLeaves(TLeafEntityStore& AStore, std::int32_t AFirst, std::int32_t AIdx) {
  const std::int32_t count = AStore.Count() - AFirst;
  if (count <= 0) return;
  AStore.RegisterRange(AFirst, count, AIdx);
  // A later run is already covered by the store in the class group; adding the store again would
  // make ForEachEntityOfClass visit its leaves twice.
  if (AFirst == 0) addToClassGroup(AStore.At(0), &AStore);
}

void TEntityRegistry::AddEntity(TEntity* AEntity, TEntityListKind AKind) {
  // A leaf slot is counted by its store from the moment it is made.
  const bool stored = AKind != TEntityListKind::Structures && AKind != TEntityListKind::Others;
  // With 10 entities registered, a new leaf makes the count 11 and gets 11 - 1 = 10; a new
  // structure is not in its list yet and gets 10 directly.
  AEntity->SetIdx(EntityCount() - (stored ? 1 : 0));
  if (AEntity->IsLeaf()) AEntity->UpdateIdxInPreviousPhase();
  switch (AKind) {
    // The leaf kinds return from here: addToStore sees to their class group, and no leaf enters
    // the material dictionaries.
    case TEntityListKind::SoilElements: addToStore(*FSoilElements, AEntity); return;
    case TEntityListKind::Nodes: addToStore(*FNodes, AEntity); return;
    case TEntityListKind::StressPoints: addToStore(*FStressPoints, AEntity); return;
    case TEntityListKind::StructureStressPoints: addToStore(*FStructureStressPoints, AEntity); return;
    case TEntityListKind::Structures: FEntitiesStructures.push_back(AEntity); break;
    case TEntityListKind::Others: FEntities.push_back(AEntity); break;
  }
  auto* cluster = dynamic_cast<TSoilClusterEntity*>(AEntity);
  if (cluster || dynamic_cast<TStructureChainEntity*>(AEntity)) {
    // A cluster entity that names no cluster of the model uses no material.
    const bool known = !cluster || cluster->ClusterOrNull();
    // One of the two dictionaries is filled, as UseLegacyMaterials answers at this moment. The
    // null key gathers the entities without a material.
    if (UseLegacyMaterials()) FMaterialToEntities[known ? AEntity->Material() : nullptr].push_back(AEntity);
    else FMaterialXToEntities[known ? AEntity->MaterialX() : nullptr].push_back(AEntity);
  }
  addToClassGroup(AEntity, nullptr);
}

void TEntityRegistry::AddInternalEntity(TStressPoint* AStressPoint, TEntity* AEntity) {
  if (AStressPoint->OriginatesFromSoil()) {
    AddEntity(AEntity, TEntityListKind::StressPoints);
    return;
  }
  AddEntity(AEntity, TEntityListKind::StructureStressPoints);
  // The leaf was just added as the last one, so Count() - 1 is its position. A stress point
  // registered before keeps its first position.
  FStructureStressPointPositions.try_emplace(AStressPoint, FStructureStressPoints->Count() - 1);
}

// Groups by the exact dynamic class, so a derived class has a group of its own.
// ForEachEntityOfClass tests one sample per group and takes the answer for the whole group.
void TEntityRegistry::addToClassGroup(TEntity* AEntity, const TLeafEntityStore* AStore) {
  const std::type_index type(typeid(*AEntity));
  auto [it, added] = FClassGroupIndex.try_emplace(type, FClassGroups.size());
  if (added) FClassGroups.push_back({type, {}, {}});
  TClassGroup& group = FClassGroups[it->second];
  if (AStore) group.Stores.push_back(AStore);
  else group.Entities.push_back(AEntity);
}

// Takes the lists in turn and subtracts each length passed: with 3 soil elements and 4 nodes,
// index 5 leaves 5 - 3 = 2, the third node. A negative index skips the stores, stays negative and
// ends in the error, which names the index asked for.
TEntity* TEntityRegistry::EntityAt(std::int32_t AIdx) const {
  std::int32_t rest = AIdx;
  if (rest >= 0)
    for (const TLeafEntityStore* store :
         {FSoilElements.get(), FNodes.get(), FStressPoints.get(), FStructureStressPoints.get()}) {
      if (rest < store->Count()) return store->At(rest);
      rest -= store->Count();
    }
  if (rest >= 0 && rest < static_cast<std::int32_t>(FEntitiesStructures.size()))
    return FEntitiesStructures[static_cast<std::size_t>(rest)];
  rest -= static_cast<std::int32_t>(FEntitiesStructures.size());
  if (rest >= 0 && rest < static_cast<std::int32_t>(FEntities.size())) return FEntities[static_cast<std::size_t>(rest)];
  lists_detail::RaiseListIndexError(AIdx);
}

TEntity* TEntityRegistry::GetInternalEntity(const TSoilElem* ASoilElem) const {
  return FSoilElements->At(ASoilElem->GlobalID().AsZeroBasedIndex());
}

namespace entity_registry {

// The node's position in the node list: by number, or in a list not numbered 1, 2, 3, ... by search.
std::int32_t NodePosition(const TNodeList& ANodes, const TNode& ANode) {
  const std::int32_t position = ANode.ID() - 1;
  // The node's number is tried first, node 7 at position 6; a number outside the list or another
  // node at that place leads to the slower search.
  if (position < 0 || position >= ANodes.Count() || !(ANodes.Items(position) == ANode)) return ANodes.IndexOf(ANode);
  return position;
}

std::int32_t LeafIdx(const TLeafEntityStore& AStore, std::int32_t APosition) {
  if (APosition < 0 || APosition >= AStore.Count() || AStore.IdxBase() < 0) return -2;
  return AStore.IdxBase() + APosition;
}

}  // namespace entity_registry

TEntity* TEntityRegistry::GetInternalEntity(const TNode& ANode) const {
  return FNodes->At(entity_registry::NodePosition(FDataModel->Nodes(), ANode));
}

std::int32_t TEntityRegistry::InternalLeafIdx(const TSoilElem* ASoilElem) const {
  return entity_registry::LeafIdx(*FSoilElements, ASoilElem->GlobalID().AsZeroBasedIndex());
}

std::int32_t TEntityRegistry::InternalLeafIdx(const TNode& ANode) const {
  return entity_registry::LeafIdx(*FNodes, entity_registry::NodePosition(FDataModel->Nodes(), ANode));
}

std::int32_t TEntityRegistry::InternalLeafIdx(const TStressPoint* AStressPoint) const {
  if (!AStressPoint->OriginatesFromSoil()) return -2;
  return entity_registry::LeafIdx(*FStressPoints, AStressPoint->ID() - 1);
}

TEntity* TEntityRegistry::GetInternalEntity(const TStressPoint* AStressPoint) const {
  if (AStressPoint->OriginatesFromSoil()) return FStressPoints->At(AStressPoint->ID() - 1);
  // Structure stress points carry numbers of their own structure, so they are found by identity.
  auto it = FStructureStressPointPositions.find(AStressPoint);
  // An unknown stress point is asked for at -1, so it fails the same way as any position outside
  // the store.
  return FStructureStressPoints->At(it == FStructureStressPointPositions.end() ? -1 : it->second);
}

TEntity* TEntityRegistry::GetInternalEntity(const TStructure* AStructure) const {
  const std::int32_t position = AStructure->GlobalID();
  if (position < 0 || position >= static_cast<std::int32_t>(FEntitiesStructures.size()))
    lists_detail::RaiseListIndexError(position);
  return FEntitiesStructures[static_cast<std::size_t>(position)];
}

namespace entity_registry {

// Pre-order over Children, without a visited set, iterative; stops when AVisit answers true.
template <class F>
void WalkPreOrder(TEntity* ARoot, F&& AVisit) {
  // Each pair holds an entity and its next child; -1 marks one that is not visited yet. The
  // explicit stack keeps deep trees off the call stack.
  std::vector<std::pair<TEntity*, std::int32_t>> stack{{ARoot, -1}};
  while (!stack.empty()) {
    auto& [entity, next] = stack.back();
    if (next < 0) {
      if (AVisit(entity)) return;
      next = 0;
    }
    const TEntityList& children = entity->Children();
    if (next >= children.Count()) {
      stack.pop_back();
      continue;
    }
    // The child is read and next is advanced before the push, because emplace_back may move the
    // stack and invalidate both references.
    TEntity* child = children[next++];
    stack.emplace_back(child, -1);
  }
}

}  // namespace entity_registry

std::vector<TSoilElem*> TEntityRegistry::CreateSoilElementListForEntity(TEntity* ARoot) const {
  std::vector<TSoilElem*> result;
  entity_registry::WalkPreOrder(ARoot, [&](TEntity* AEntity) {
    if (auto* adapter = dynamic_cast<TEntityAdapter<TSoilElem>*>(AEntity)) result.push_back(adapter->Adaptee());
    return false;
  });
  return result;
}

std::vector<TStructure*> TEntityRegistry::CreateStructureListForEntity(TEntity* ARoot,
                                                                       std::optional<TStructureType> AType) const {
  std::vector<TStructure*> result;
  entity_registry::WalkPreOrder(ARoot, [&](TEntity* AEntity) {
    if (auto* adapter = dynamic_cast<TEntityAdapter<TStructure>*>(AEntity))
      if (!AType || adapter->Adaptee()->StructureType() == *AType) result.push_back(adapter->Adaptee());
    return false;
  });
  return result;
}

TStructureType TEntityRegistry::GetStructureTypeForEntity(TEntity* AEntity) const {
  // The entity, then its children in order, recursively: the first answer other than fsNone wins.
  TStructureType result = TStructureType::fsNone;
  entity_registry::WalkPreOrder(AEntity, [&](TEntity* AVisited) {
    // FEntitiesStructures runs parallel to the data model's structure list, so the position found
    // here picks the structure. Each visited entity costs a search through the list.
    for (std::size_t i = 0; i < FEntitiesStructures.size(); ++i)
      if (FEntitiesStructures[i] == AVisited) {
        result = FDataModel->StructureList().Items(static_cast<std::int32_t>(i))->StructureType();
        break;
      }
    return result != TStructureType::fsNone;
  });
  return result;
}

// The pointer leads into the dictionary and is good until the next Clear. A null material finds
// the clusters and chains filed without one.
const std::vector<TEntity*>* TEntityRegistry::GetEntitiesForMaterial(const TQvxMaterial_Virtual* AMaterial) const {
  auto it = FMaterialToEntities.find(AMaterial);
  return it == FMaterialToEntities.end() ? nullptr : &it->second;
}

const std::vector<TEntity*>* TEntityRegistry::GetEntitiesForMaterialX(const TQvxMaterialX_Virtual* AMaterialX) const {
  auto it = FMaterialXToEntities.find(AMaterialX);
  return it == FMaterialXToEntities.end() ? nullptr : &it->second;
}

}  // namespace qvx
