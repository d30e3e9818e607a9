/*
 * Wraps entities in named objects of the object manager, made the first time an index is asked for
 * and then kept in a map by the proxy that made them. An entity proxy walks down the children and
 * first looks for an object already bearing the child's name; a collection proxy goes from a
 * position in a data model list through the registry to the entity. Both make new proxies through
 * one helper that brackets the work in an undo snapshot. Material classes must be set before the
 * material property is declared, or the property stays empty.
 */
#include "model/datamodel/EntityProxies.h"

#include <typeinfo>

#include "core/HiddenSettings.h"
#include "core/TextHelpers.h"
#include "core/UniqueID.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "objects/QvxBaseClasses.h"
#include "objects/QvxIPObjects.h"
#include "objects/QvxObjectManager.h"
#include "model/datamodel/Entity.h"
#include "model/datamodel/EntityKinds.h"
#include "model/datamodel/EntityRegistry.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/StructureEntities.h"

namespace qvx {

namespace entity_proxies {

constexpr const char* MaterialProperty = "Material";
constexpr const char* SnapshotName = "Create entity proxy";

TEntityRegistry& RegistryOf(TEntity* AEntity) { return AEntity->SharedData()->EntityRegistry(); }

// The common classes of the classic and of the framework materials, as the material subsystem's start
// gives them (both are typed "Material").
const TQvxObjectClass*& MaterialClassOf(bool ALegacy) {
  // Returned by reference, so that SetEntityMaterialClass can write through it. Both start as
  // null, which the material proxies take as "no class given".
  static const TQvxObjectClass* classic = nullptr;
  static const TQvxObjectClass* framework = nullptr;
  return ALegacy ? classic : framework;
}
const TQvxObjectClass* MaterialClass(bool ALegacy) { return MaterialClassOf(ALegacy); }

// The proxy of AEntity remembered under AIndex in AProxies, made by AMake inside an undo snapshot.
template <class F>
TEntityProxy* Remembered(std::map<std::int32_t, QvxPtr<TEntityProxy>>& AProxies, std::int32_t AIndex,
                         TQvxObjectManager* AManager, F&& AMake) {
  // Without a manager there is no undo to bracket. The callers have already looked AIndex up in
  // vain, so emplace does insert.
  if (!AManager) return AProxies.emplace(AIndex, AMake()).first->second.get();
  AManager->UndoBeginSnapshot(SnapshotName);
  try {
    QvxPtr<TEntityProxy> proxy = AMake();
    // Taken before the move below empties the pointer; the map then owns the proxy and the caller
    // gets a plain pointer.
    TEntityProxy* result = proxy.get();
    AProxies.emplace(AIndex, std::move(proxy));
    AManager->UndoEndSnapshot();
    return result;
  } catch (...) {
    // Closes the snapshot on failure as well, so that begin and end stay paired. Nothing is
    // remembered for AIndex, and a later call tries again.
    AManager->UndoEndSnapshot();
    throw;
  }
}

}  // namespace entity_proxies

namespace ep = entity_proxies;

void SetEntityMaterialClass(bool ALegacy, const TQvxObjectClass* AClass) { ep::MaterialClassOf(ALegacy) = AClass; }

// Works upwards by recursion as long as the descriptions end in a number. "Element 5" below
// "Cluster 2" below the root "Model" gives "Model_Cluster_2_Element_5"; "Model" has no number and
// ends the chain.
std::string EntityObjectName(TEntity* AEntity) {
  const std::string text = AEntity->Description();
  std::string name;
  const std::size_t blank = text.rfind(' ');
  std::int32_t number = 0;
  // The test for npos has to come first: npos + 1 wraps to 0, and a description such as "12" would
  // be read whole as a number.
  if (blank != std::string::npos && TryStrToInt(std::string_view(text).substr(blank + 1), number)) {
    name = text;
    for (char& c : name)
      if (c == ' ') c = '_';
    // Numbered entities are named after their chain of first parents; the
    // description's root has no parent to prefix.
    if (TEntity* parent = AEntity->FirstParent()) name = EntityObjectName(parent) + "_" + name;
  } else {
    name = TextToPascalCase(text);
  }
  // The parent's part has been through this check in its own call, so the conversion applies to
  // the joined name when that is still not valid.
  return IsValidObjectName(name) ? name : ConvertTextToObjectName(name, 1);
}

// --- entity proxies ----------------------------------------------------------------------

QvxPtr<TEntityProxy> TEntityProxy::Create(TQvxObjectManager* AObjectManager, TEntity* AEntity) {
  QvxPtr<TEntityProxy> proxy = MetaClassAccess::Downcast<TEntityProxy>(StaticClassType().Create(AObjectManager));
  proxy->AssignEntity(AEntity);
  return proxy;
}

void TEntityProxy::AssignEntity(TEntity* AEntity) {
  FEntity = AEntity;
  // Entities named by their identifier keep it; other names are common, so no raise for them.
  TUniqueID id{};
  // A name that is no identifier, or an empty one, leaves the proxy with the identity it was
  // created with.
  if (TUniqueID::TryFromText(AEntity->Name(), id) && !id.IsEmpty()) ChangeUniqueID(id);
  // The previous lock state is kept because the proxy may have been locked already. Both ways out
  // end the update first and then restore the lock, the reverse of the order they were begun in.
  const bool wasLocked = SetLocked(true);
  BeginUpdate();
  try {
    SetName(EntityObjectName(AEntity));
  } catch (...) {
    EndUpdate();
    SetLocked(wasLocked);
    throw;
  }
  EndUpdate();
  SetLocked(wasLocked);
}

void TEntityProxy::_Destroy() {
  // Releases the child proxies while this object is still whole, before the inherited teardown.
  FCreatedProxies.clear();
  inherited::_Destroy();
}

// Zero without an entity, which also makes GetEntity return null before it touches FEntity.
std::int32_t TEntityProxy::Count() { return FEntity ? FEntity->Children().Count() : 0; }

TEntityProxy* TEntityProxy::GetEntity(std::int32_t AIndex) {
  if (AIndex < 0 || AIndex >= Count()) return nullptr;
  if (const auto found = FCreatedProxies.find(AIndex); found != FCreatedProxies.end()) return found->second.get();
  TEntity* child = FEntity->Children()[AIndex];
  TQvxObjectManager* manager = GetObjectManager();
  // Looks for the child by name among the manager's objects before making one. A hit is not put in
  // FCreatedProxies, since this proxy does not own it, so the next call searches again. A proxy
  // found this way may be one with a material, whereas the one made below is plain.
  if (manager && manager->ObjectRegistry()) {
    if (TQvxObject* existing = manager->ObjectRegistry()->GetObject(EntityObjectName(child))) {
      auto* proxy = dynamic_cast<TEntityProxy*>(existing);
      if (!proxy) throw EInvalidCast("Invalid class typecast");
      return proxy;
    }
  }
  return ep::Remembered(FCreatedProxies, AIndex, manager, [&] { return Create(manager, child); });
}

std::vector<TStructure*> TEntityProxy::CreateStructureList() const {
  // Needs an assigned entity, unlike Count, because the registry itself is reached through it.
  return ep::RegistryOf(FEntity).CreateStructureListForEntity(FEntity);
}

std::vector<TStructure*> TEntityProxy::CreateStructureListOfType(TStructureType AStructureType) const {
  return ep::RegistryOf(FEntity).CreateStructureListForEntity(FEntity, AStructureType);
}

TStructureType TEntityProxy::StructureType() const {
  return ep::RegistryOf(FEntity).GetStructureTypeForEntity(FEntity);
}

// --- proxies with a material ----------------------------------------------------------------

TQvxIntrinsicPropertyDeclarationList* TEntityProxyWithMaterial::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  const bool legacy = UseLegacyMaterials();
  // The class is read at the moment the list is built, for the material route chosen then.
  // AssignEntity compares against this declared class, not against the current setting.
  list->Add(ep::MaterialProperty, &TIPQvxObject::StaticClassType(), ep::MaterialClass(legacy), true, {ipkReadOnly},
            ep::MaterialProperty);
  return list;
}

QvxPtr<TEntityProxy> TEntityProxyWithMaterial::CreateWithOrWithoutMaterial(TQvxObjectManager* AObjectManager,
                                                                           TEntity* AEntity) {
  // typeid compares exact classes, so an entity of a class derived from one of these four gets a
  // plain proxy. A null AEntity raises std::bad_typeid.
  const std::type_info& kind = typeid(*AEntity);
  if (kind != typeid(TStructureChainEntity) && kind != typeid(TSoilClusterEntity) &&
      kind != typeid(TStructureEntityAdapter) && kind != typeid(TSoilElemEntityAdapter))
    return TEntityProxy::Create(AObjectManager, AEntity);
  QvxPtr<TEntityProxy> proxy = MetaClassAccess::Downcast<TEntityProxy>(StaticClassType().Create(AObjectManager));
  // The cast is needed for access: AssignEntity is protected, and C++ lets this class call it
  // through its own type but not through a TEntityProxy pointer.
  static_cast<TEntityProxyWithMaterial*>(proxy.get())->AssignEntity(AEntity);
  return proxy;
}

void TEntityProxyWithMaterial::AssignEntity(TEntity* AEntity) {
  // Identity and name come first; the material is added to a proxy that is already named.
  TEntityProxy::AssignEntity(AEntity);
  // The material subsystem's materials are objects of the object model as well.
  const bool legacy = UseLegacyMaterials();
  // The cast gives null when the entity has no material or the material is no TQvxObject; the
  // property then holds nothing.
  TQvxObject* material =
      legacy ? dynamic_cast<TQvxObject*>(AEntity->Material()) : dynamic_cast<TQvxObject*>(AEntity->MaterialX());
  // Without the materials' class the property takes no object, nor a material of the other route than the
  // one its class was declared for: the proxy is made without it rather than failing (and with it every
  // proxy of the project).
  TIPQvxObject* property = Property<TIPQvxObject>(ep::MaterialProperty);
  const TQvxObjectClass* declared = property->ExpectedClass();
  if (!declared || (material && !material->ClassType().InheritsFrom(*declared))) material = nullptr;
  const bool wasLocked = SetLocked(true);
  property->SetValue(material);
  SetLocked(wasLocked);
}

TQvxObject* TEntityProxyWithMaterial::MaterialObject() {
  // Returns what the property holds and does not ask the entity again, so a material the entity
  // receives after AssignEntity does not show here.
  return Property<TIPQvxObject>(ep::MaterialProperty)->GetValue();
}

// --- collection proxies -------------------------------------------------------------------

void TEntityCollectionProxy::Assign(TEntity* AEntityCollection, TDataModel* ADataModel) {
  // Sets neither name nor identity, unlike the AssignEntity of an entity proxy. The collections
  // below need it before Count, which goes straight to FDataModel.
  FEntity = AEntityCollection;
  FDataModel = ADataModel;
}

void TEntityCollectionProxy::_Destroy() {
  FCreatedProxies.clear();
  inherited::_Destroy();
}

TEntityProxy* TEntityCollectionProxy::GetEntity(std::int32_t AIndex) {
  // Count is the derived class's list length, so this check also guards the unchecked list access
  // in GetEntityByIndex. In the base class Count is 0 and the result is null for any index.
  if (AIndex < 0 || AIndex >= Count()) return nullptr;
  if (const auto found = FCreatedProxies.find(AIndex); found != FCreatedProxies.end()) return found->second.get();
  TQvxObjectManager* manager = GetObjectManager();
  // Unlike TEntityProxy::GetEntity, this does not search the manager for an object of that name;
  // an index not in the map gets a new proxy.
  return ep::Remembered(FCreatedProxies, AIndex, manager, [&] {
    return TEntityProxyWithMaterial::CreateWithOrWithoutMaterial(manager, GetEntityByIndex(AIndex));
  });
}

namespace entity_proxies {

// Creates through the metaclass of T and assigns before returning, so the three Create methods
// hand out proxies that are ready for use.
template <class T>
QvxPtr<T> CreateCollection(TQvxObjectManager* AObjectManager, TEntity* AEntityCollection, TDataModel* ADataModel) {
  QvxPtr<T> proxy = MetaClassAccess::Downcast<T>(T::StaticClassType().Create(AObjectManager));
  proxy->Assign(AEntityCollection, ADataModel);
  return proxy;
}

}  // namespace entity_proxies

QvxPtr<TEntityNodesProxy> TEntityNodesProxy::Create(TQvxObjectManager* AObjectManager, TEntity* AEntityCollection,
                                                    TDataModel* ADataModel) {
  return ep::CreateCollection<TEntityNodesProxy>(AObjectManager, AEntityCollection, ADataModel);
}

// Read from the data model on each call, not stored, so it follows the list as it is now.
std::int32_t TEntityNodesProxy::Count() { return FDataModel->Nodes().Count(); }

TEntity* TEntityNodesProxy::GetEntityByIndex(std::int32_t AIndex) {
  // The node object is the key to its entity; FEntity serves just to reach the registry.
  return ep::RegistryOf(FEntity).GetInternalEntity(FDataModel->Nodes()[AIndex]);
}

QvxPtr<TEntityStressPointsProxy> TEntityStressPointsProxy::Create(TQvxObjectManager* AObjectManager,
                                                                  TEntity* AEntityCollection, TDataModel* ADataModel) {
  return ep::CreateCollection<TEntityStressPointsProxy>(AObjectManager, AEntityCollection, ADataModel);
}

std::int32_t TEntityStressPointsProxy::Count() { return FDataModel->StressPoints().Count(); }

TEntity* TEntityStressPointsProxy::GetEntityByIndex(std::int32_t AIndex) {
  // Covers the points of the data model's own list. Those belonging to structures are registered
  // separately, from each structure's list, in TModel::createInternalEntities.
  return ep::RegistryOf(FEntity).GetInternalEntity(FDataModel->StressPoints()[AIndex]);
}

QvxPtr<TEntitySoilElementsProxy> TEntitySoilElementsProxy::Create(TQvxObjectManager* AObjectManager,
                                                                  TEntity* AEntityCollection, TDataModel* ADataModel) {
  return ep::CreateCollection<TEntitySoilElementsProxy>(AObjectManager, AEntityCollection, ADataModel);
}

std::int32_t TEntitySoilElementsProxy::Count() { return FDataModel->SoilElementList().Count(); }

TEntity* TEntitySoilElementsProxy::GetEntityByIndex(std::int32_t AIndex) {
  // The entities found here are soil element adapters, one of the four classes that get a material
  // property, so GetEntity makes material proxies for this collection.
  return ep::RegistryOf(FEntity).GetInternalEntity(FDataModel->SoilElementList()[AIndex]);
}

}  // namespace qvx
