#include "materials/framework/core/MaterialXFactory.h"
#include "core/CachedCast.h"

#include <algorithm>
#include <functional>
#include <set>
#include <unordered_set>
#include <vector>

#include "core/Translate.h"
#include "core/UniqueID.h"
#include "materials/framework/classes/QvxSoilMaterialX.h"
#include "materials/framework/classes/SoilMaterialXEnumeratedTypes.h"
#include "materials/framework/classes/StructuralMaterialXEnumeratedTypes.h"
#include "materials/framework/classes/QvxAnchorMaterialX.h"
#include "materials/framework/classes/QvxBeamMaterialX.h"
#include "materials/framework/classes/QvxCableMaterialX.h"
#include "materials/framework/classes/QvxDiscontinuityMaterialX.h"
#include "materials/framework/classes/QvxEmbeddedBeamMaterialX.h"
#include "materials/framework/classes/QvxGeogridMaterialX.h"
#include "materials/framework/classes/QvxPlateMaterialX.h"
#include "materials/framework/core/MaterialXIPConfigurator.h"
#include "materials/framework/core/MaterialXInternalBuilder.h"
#include "materials/framework/core/MaterialXRegistries.h"
#include "materials/framework/core/MaterialXTools.h"
#include "objects/QvxAdvancedTables.h"
#include "objects/HighPerformanceScope.h"
#include "objects/QvxObjectManager.h"
#include "runtime/Format.h"

namespace qvx {

namespace materialx_factory {

using TCollectionIndex = std::unordered_map<const TMXPropertyCollectionClass*, TMXPropertyCollection*>;

// Visits the collections under AObject in order, depth first; a collection's own
// collections are visited only when the visitor answers true for it.
void walkTree(TQvxObservableObject* AObject, const std::function<bool(TMXPropertyCollection*)>& AVisitor) {
  TQvxUserFeatureList* features = AObject->UserFeatureListIfAny();
  if (!features) return;
  for (int i = 0; i < features->Count(); ++i) {
    auto* collection = materialx_tools_detail::As<TMXPropertyCollection>(features->TQvxObjectList::GetItem(i));
    if (!collection || collection->IsFreed()) continue;
    if (AVisitor(collection)) walkTree(collection, AVisitor);
  }
}

const std::set<std::string>& baseFeatureNames() { return TMaterialXFactoryFunctions::BaseFeaturePropertyNames(); }

std::string className(const TMXAssociatedParameterGroupClass* AClass) {
  return AClass ? AClass->ClassName() : std::string("(nil)");
}

// The classes of the collection's own collections, in order.
std::vector<const TQvxObjectClass*> subCollectionClasses(TMXPropertyCollection* ACollection) {
  std::vector<const TQvxObjectClass*> result;
  for (int i = 0; i < ACollection->GetUserFeaturesCount(); ++i)
    if (auto* sub = materialx_tools_detail::As<TMXPropertyCollection>(ACollection->GetUserFeature(i)))
      if (!sub->IsFreed()) result.push_back(&sub->ClassType());
  return result;
}

// Whether a persistent collection of the material may stay as it is against its
// template counterpart: as many properties, each with an identical declaration
// there, and the same sub-collection classes as a multiset.
bool hasSameStructure(TMXPropertyCollection* ACollection, TMXPropertyCollection* ATemplate) {
  // The object's declared properties not made yet are alike in both (one class).
  if (ACollection->PropertySlotCount() != ATemplate->PropertySlotCount()) return false;
  for (int i = 0; i < ACollection->PropertySlotCount(); ++i) {
    TQvxIntrinsicProperty* property = ACollection->PropertyIfMade(i);
    if (!property) continue;
    TQvxIntrinsicProperty* counterpart = ATemplate->GetIntrinsicPropertyByName(property->Name());
    if (!counterpart || !counterpart->Declaration() || !property->Declaration() ||
        !counterpart->Declaration()->IsIdentical(property->Declaration()))
      return false;
  }
  std::vector<const TQvxObjectClass*> own = subCollectionClasses(ACollection);
  for (const TQvxObjectClass* kind : subCollectionClasses(ATemplate)) {
    auto found = std::find(own.begin(), own.end(), kind);
    if (found == own.end()) return false;
    own.erase(found);
  }
  return own.empty();
}

// The parent object of a collection: the collection above it or the material.
TQvxObservableObject* parentOf(TMXPropertyCollection* ACollection) { return ACollection->LinkedParent(); }

// A static-equivalent copy of AProperty, owned by AOwner, holding its value.
QvxPtr<TQvxIntrinsicProperty> staticCopyOf(TQvxIntrinsicProperty* AProperty, TQvxObservableObject* AOwner) {
  const TQvxIntrinsicPropertyClass* kind = AProperty->PropertyClassType().GetStaticEquivalent();
  QvxPtr<TQvxIntrinsicProperty> copy =
      StaticPointerCast<TQvxIntrinsicProperty>(kind->Create(AOwner, AProperty->Declaration()));
  copy->Assign(AProperty);
  return copy;
}

// A copy of AProperty of its own class, without owner, holding its value.
QvxPtr<TQvxIntrinsicProperty> valueCopyOf(TQvxIntrinsicProperty* AProperty) {
  QvxPtr<TQvxIntrinsicProperty> copy = StaticPointerCast<TQvxIntrinsicProperty>(
      AProperty->PropertyClassType().Create(nullptr, AProperty->Declaration()));
  copy->Assign(AProperty);
  return copy;
}

// Leaves construction, reattaches the observer and closes the snapshot, also
// when the rebuild raises.
class TConstructionScope {
public:
  TConstructionScope(TQvxMaterialX* AMaterialX, const std::string& ASnapshotName) : FMaterialX(AMaterialX) {
    FMaterialX->BeginUndoSnapshot(ASnapshotName);
    FMaterialX->SetIsUnderConstruction(true);
  }
  ~TConstructionScope() {
    FMaterialX->SetIsUnderConstruction(false);
    try {
      FMaterialX->ReattachUserPropertiesObserver();
    } catch (...) {}
    FMaterialX->EndUndoSnapshot();
  }
  TConstructionScope(const TConstructionScope&) = delete;
  TConstructionScope& operator=(const TConstructionScope&) = delete;

private:
  TQvxMaterialX* FMaterialX;
};

class TSnapshotScope {
public:
  TSnapshotScope(TQvxObject* AObject, const std::string& AName) : FObject(AObject) {
    if (FObject) FObject->BeginUndoSnapshot(AName);
  }
  ~TSnapshotScope() {
    if (FObject) FObject->EndUndoSnapshot();
  }
  TSnapshotScope(const TSnapshotScope&) = delete;
  TSnapshotScope& operator=(const TSnapshotScope&) = delete;

private:
  TQvxObject* FObject;
};

// Gives a material just made its first name. While the open undo step holds the
// material's creation, the rename keeps no backup of the whole material (a copy
// of its tree): undoing the step frees the material anyway, and redoing it
// brings the material back as it is, under this name, where it was created; only
// the material's own tree has changed since then, so the name is free there.
// Elsewhere (no undo, or a creation recorded elsewhere) the rename is recorded
// as any other.
void nameNewMaterial(TQvxMaterialX* AMaterialX, const std::string& AName) {
  TQvxObjectManager* manager = AMaterialX->ObjectManager();
  const bool createdInOpenStep =
      manager && manager->RevertEnabled() && manager->UndoSnapshotAlreadyContainsBackupOf(AMaterialX);
  if (!createdInOpenStep) {
    AMaterialX->SetNameBasedOnString(AName);
    return;
  }
  struct TUnlock {
    TQvxMaterialX* Material;
    bool Was;
    ~TUnlock() { Material->SetLocked(Was); }
  } unlock{AMaterialX, AMaterialX->SetLocked(true)};
  AMaterialX->SetNameBasedOnString(AName);
}

// Whether a collection of the material may stay as it is through a switch:
// persistent, with a template counterpart of the same structure.
bool keepsStructure(TMXPropertyCollection* ACollection, const TCollectionIndex& ATemplateIndex) {
  const TMXPropertyCollectionClass* kind = &ACollection->CollectionClassType();
  if (kind->GetConstructorType() != mxpctPersistent) return false;
  auto counterpart = ATemplateIndex.find(kind);
  return counterpart != ATemplateIndex.end() && hasSameStructure(ACollection, counterpart->second);
}

// A new collection of AKind added to AParent's features.
TMXPropertyCollection* addCollection(TQvxObservableObject* AParent, const TMXPropertyCollectionClass* AKind) {
  TQvxUserFeature* feature = nullptr;
  if (!AParent->AddFeatureOfType(AKind, feature) || !feature)
    throw EMaterialXFactoryFunctions(Format("Cannot add a collection of class %s", {AKind->ClassName()}));
  return static_cast<TMXPropertyCollection*>(feature);
}

void rebuildCollection(TQvxObservableObject* AParent, const TMXPropertyCollectionClass* AKind,
                       TMXPropertyCollection* AExisting, const TCollectionIndex& ATemplateIndex);

// The collection of AKind under AParent brought to the template's structure:
// one keeping its structure stays as it is and its own collections are looked
// at in turn; any other is rebuilt in place.
void bringToStructure(TQvxObservableObject* AParent, const TMXPropertyCollectionClass* AKind,
                      const TCollectionIndex& ATemplateIndex) {
  auto* existing = static_cast<TMXPropertyCollection*>(AParent->GetFirstFeatureOfType(AKind, false, 0));
  if (existing && keepsStructure(existing, ATemplateIndex)) {
    TMaterialXInternalBuilder::EnumerateRegisteredSubCollections(
        AKind,
        [&](const TMXPropertyCollectionClass* ASubClass) { bringToStructure(existing, ASubClass, ATemplateIndex); });
    return;
  }
  rebuildCollection(AParent, AKind, existing, ATemplateIndex);
}

// As TMaterialXFactoryFunctions::CreatePropertyCollectionRecursively, except
// that a collection below that keeps its structure stays as it is: its
// derived properties are not made again, as those of a collection kept at the
// top are not.
void rebuildCollection(TQvxObservableObject* AParent, const TMXPropertyCollectionClass* AKind,
                       TMXPropertyCollection* AExisting, const TCollectionIndex& ATemplateIndex) {
  TSnapshotScope snapshot(AParent, std::string());
  TMXPropertyCollection* collection = AExisting;
  if (collection) {
    TMaterialXFactoryFunctions::RemoveObsoleteIPsFrom(collection);
    TMaterialXFactoryFunctions::RemoveObsoleteUFsFrom(collection);
  } else {
    collection = addCollection(AParent, AKind);
  }
  TMaterialXInternalBuilder::EnumerateRegisteredSubCollections(AKind, [&](const TMXPropertyCollectionClass* ASubClass) {
    bringToStructure(collection, ASubClass, ATemplateIndex);
  });
  TMaterialXFactoryFunctions::PopulatePropertyCollection(collection, TMaterialXFactoryFunctions::ncrOverwriteDerived);
}

// Rebuilds an existing material for ARootAPGClass, keeping the values that still fit.
void switchExistingMaterial(TQvxMaterialX* AMaterialX, const TMXAssociatedParameterGroupClass* ARootAPGClass) {
  // 1. A template of the material's class with default values, without object manager.
  QvxPtr<TQvxObject> created = AMaterialX->MaterialXClassType().Create(nullptr);
  QvxPtr<TQvxMaterialX> templ = StaticPointerCast<TQvxMaterialX>(std::move(created));
  // Named as the material, so that errors of the registries name the material the user knows.
  templ->SetName(AMaterialX->Name());
  templ->SetPropertyQueryFunc(AMaterialX->PropertyQueryFunc());
  TMaterialXFactory::ApplyRootAPGTo(templ.get(), ARootAPGClass);
  templ->SetIsUnderConstruction(true);
  struct TLeave {
    TQvxMaterialX* Template;
    ~TLeave() { Template->SetIsUnderConstruction(false); }
  } leave{templ.get()};

  // 2. The template takes the material's values where the declarations agree.
  std::unordered_map<std::string, TQvxIntrinsicProperty*> own;
  TMaterialXFactory::GetUniquePersistentIPsFromMaterialX(AMaterialX, own);
  // The template's persistent properties, the first of each name, in its walk
  // order (so that values depending on others follow them), and its
  // collections by class (the last of each), found in one walk.
  std::unordered_set<std::string> fresh;
  std::vector<TQvxIntrinsicProperty*> freshInOrder;
  TCollectionIndex templateIndex;
  const std::set<std::string>& baseNames = baseFeatureNames();
  walkTree(templ.get(), [&](TMXPropertyCollection* ACollection) {
    templateIndex[&ACollection->CollectionClassType()] = ACollection;
    for (int i = 0; i < ACollection->PropertySlotCount(); ++i) {
      TQvxIntrinsicProperty* property = ACollection->PropertyIfMade(i);
      if (!property || property->IsDerived()) continue;
      std::string name = property->Name();
      if (baseNames.count(name)) continue;
      if (fresh.insert(std::move(name)).second) freshInOrder.push_back(property);
    }
    return true;
  });
  for (TQvxIntrinsicProperty* target : freshInOrder) {
    auto source = own.find(target->Name());
    if (source == own.end()) continue;
    const TQvxIntrinsicPropertyDeclaration* declaration = target->Declaration();
    if (declaration && source->second->Declaration() && declaration->IsIdentical(source->second->Declaration()))
      target->Assign(source->second);
  }

  // 3. The template's collections by class: found above.

  // The open undo step holds a copy of the whole material (taken when the
  // switch began, unless the step made the material): it gives the tree back,
  // shape and values, on undo, and the switched tree on redo. The rebuild below
  // records nothing of its own: the records of the collections would be undone
  // before the copy, each giving a collection of the other shape its old
  // values, and the copy would then keep that mixture for redo.
  struct TRecordingPause {
    TQvxObjectManager* Manager = nullptr;
    ~TRecordingPause() {
      if (Manager) Manager->UnlockRevert();
    }
  } pause;
  if (TQvxObjectManager* manager = AMaterialX->ObjectManager();
      manager && manager->RevertEnabled() && !manager->UndoSnapshotHoldsCreationOf(AMaterialX) &&
      manager->UndoSnapshotAlreadyContainsBackupOf(AMaterialX)) {
    manager->LockRevert();
    pause.Manager = manager;
  }

  // 4.
  AMaterialX->SetRootAPGClass(ARootAPGClass);

  // 5. Collections of unchanged structure stay; the others are rebuilt in place.
  walkTree(AMaterialX, [&](TMXPropertyCollection* ACollection) {
    if (keepsStructure(ACollection, templateIndex)) return true;
    if (TQvxObservableObject* parent = parentOf(ACollection))
      rebuildCollection(parent, &ACollection->CollectionClassType(), ACollection, templateIndex);
    return false;
  });

  // 6. The template's persistent values go into the material's collections.
  TCollectionIndex ownIndex;
  TMaterialXFactory::IndexMaterialXHierarchy(AMaterialX, ownIndex);
  walkTree(AMaterialX, [&](TMXPropertyCollection* ACollection) {
    auto counterpart = templateIndex.find(&ACollection->CollectionClassType());
    if (counterpart == templateIndex.end() || ownIndex[&ACollection->CollectionClassType()] != ACollection) return true;
    TMXPropertyCollection* source = counterpart->second;
    for (int i = 0; i < source->PropertySlotCount(); ++i) {
      TQvxIntrinsicProperty* value = source->PropertyIfMade(i);
      if (!value || value->IsDerived() || baseNames.count(value->Name())) continue;
      TQvxIntrinsicProperty* target = ACollection->PropertyIfMade(i);
      if (!target || target->Name() != value->Name()) target = ACollection->GetIntrinsicPropertyByName(value->Name());
      if (target && target != value) target->Assign(value);
    }
    return true;
  });
  // 7. The template leaves construction (TLeave) and is freed with `templ`.
}

// Whether the open undo step made the material: undoing the step frees it
// whole and redoing it brings it back as it is, so nothing outside the step has
// seen its collections and the step needs no record of what they were.
bool madeInOpenStep(TQvxMaterialX* AMaterialX) {
  TQvxObjectManager* manager = AMaterialX->ObjectManager();
  return manager && manager->RevertEnabled() && manager->UndoSnapshotHoldsCreationOf(AMaterialX);
}

// Whether a persistent collection holds exactly what the material's root
// declares for it: each of its parameters declared identically there, and
// nothing declared there that it lacks.
bool declaresAsRegistered(TMXPropertyCollection* ACollection) {
  if (ACollection->CollectionClassType().GetConstructorType() != mxpctPersistent) return false;
  const TMaterialXInternalBuilder::TRegisteredDeclarations registered =
      TMaterialXInternalBuilder::RegisteredDeclarationsByName(ACollection);
  if (!registered) return false;
  std::size_t declared = 0;
  for (const auto& [name, declaration] : *registered)
    if (declaration) ++declared;
  const std::set<std::string>& baseNames = baseFeatureNames();
  std::size_t held = 0;
  for (int i = 0; i < ACollection->PropertySlotCount(); ++i) {
    TQvxIntrinsicProperty* property = ACollection->PropertyIfMade(i);
    if (!property) continue;
    const std::string name = property->Name();
    if (baseNames.count(name)) continue;
    auto found = registered->find(name);
    if (found == registered->end() || !found->second || !found->second->IsIdentical(property->Declaration()))
      return false;
    ++held;
  }
  return held == declared;
}

// As TMaterialXFactoryFunctions::CreatePropertyCollectionRecursively, except
// that a persistent collection that holds what the root declares for it stays
// as it is (its derived properties are not made again, as those of a
// collection a switch keeps are not); its own collections are looked at in turn.
void bringToRoot(TQvxObservableObject* AParent, const TMXPropertyCollectionClass* AKind) {
  TSnapshotScope snapshot(AParent, std::string());
  auto* collection = static_cast<TMXPropertyCollection*>(AParent->GetFirstFeatureOfType(AKind, false, 0));
  bool unchanged = false;
  if (collection) {
    unchanged = declaresAsRegistered(collection);
    if (!unchanged) TMaterialXFactoryFunctions::RemoveObsoleteIPsFrom(collection);
    TMaterialXFactoryFunctions::RemoveObsoleteUFsFrom(collection);
  } else {
    collection = addCollection(AParent, AKind);
  }
  TMaterialXInternalBuilder::EnumerateRegisteredSubCollections(
      AKind, [&](const TMXPropertyCollectionClass* ASubClass) { bringToRoot(collection, ASubClass); });
  if (!unchanged)
    TMaterialXFactoryFunctions::PopulatePropertyCollection(collection, TMaterialXFactoryFunctions::ncrOverwriteDerived);
}

// Rebuilds a material nobody has seen yet for ARootAPGClass (one the open undo
// step made, or a template just made outside any manager), with the values
// switchExistingMaterial gives it, without a template: every collection is
// brought to the root's declarations in place (the registered sub-collections
// of a class are the same under every root, so every collection stays; one
// that holds what the root declares is left as it is), and a
// value whose property does not stay where it was is carried over by name. What
// the rebuild drops is freed at once rather than kept for undo: undoing the step
// frees the material anyway. Answers false, having changed nothing, when a name
// is held by two properties of the tree (which of them a value comes from is
// then the template's walk order).
bool switchUnseenMaterial(TQvxMaterialX* AMaterialX, const TMXAssociatedParameterGroupClass* ARootAPGClass) {
  const std::set<std::string>& baseNames = baseFeatureNames();
  // 1. The material's persistent properties, the first of each name.
  std::unordered_map<std::string, TQvxIntrinsicProperty*> own;
  bool twice = false;
  walkTree(AMaterialX, [&](TMXPropertyCollection* ACollection) {
    for (int i = 0; i < ACollection->PropertySlotCount() && !twice; ++i) {
      TQvxIntrinsicProperty* property = ACollection->PropertyIfMade(i);
      if (!property || property->IsDerived() || baseNames.count(property->Name())) continue;
      twice = !own.emplace(property->Name(), property).second;
    }
    return !twice;
  });
  if (twice) return false;

  TQvxObjectManager* manager = AMaterialX->ObjectManager();
  const TMXAssociatedParameterGroupClass* formerRoot = AMaterialX->RootAPGClass();
  AMaterialX->SetRootAPGClass(ARootAPGClass);
  // 2. Copies of the values whose property the rebuild drops (declared
  //    otherwise, or not at all, in its collection under the new root): another
  //    collection may declare the name identically.
  std::unordered_map<std::string, QvxPtr<TQvxIntrinsicProperty>> carried;
  std::vector<TMXPropertyCollection*> topLevel;
  try {
    walkTree(AMaterialX, [&](TMXPropertyCollection* ACollection) {
      if (parentOf(ACollection) == AMaterialX) topLevel.push_back(ACollection);
      TMaterialXInternalBuilder::TRegisteredDeclarations registered = {};
      bool looked = false;
      for (int i = 0; i < ACollection->PropertySlotCount(); ++i) {
        TQvxIntrinsicProperty* property = ACollection->PropertyIfMade(i);
        if (!property || property->IsDerived() || baseNames.count(property->Name())) continue;
        if (!looked) {
          registered = TMaterialXInternalBuilder::RegisteredDeclarationsByName(ACollection);
          looked = true;
        }
        if (registered) {
          auto found = registered->find(property->Name());
          if (found != registered->end() && found->second && found->second->IsIdentical(property->Declaration()))
            continue;
        }
        carried.emplace(property->Name(), valueCopyOf(property));
      }
      return true;
    });
  } catch (...) {
    AMaterialX->SetRootAPGClass(formerRoot);
    throw;
  }

  // 3. The rebuild records nothing (see above).
  struct TRecordingPause {
    TQvxObjectManager* Manager;
    explicit TRecordingPause(TQvxObjectManager* AManager) : Manager(AManager) {
      if (Manager) Manager->LockRevert();
    }
    ~TRecordingPause() {
      if (Manager) Manager->UnlockRevert();
    }
    TRecordingPause(const TRecordingPause&) = delete;
    TRecordingPause& operator=(const TRecordingPause&) = delete;
  } pause(manager);
  for (TMXPropertyCollection* collection : topLevel) bringToRoot(AMaterialX, &collection->CollectionClassType());

  // 4. The first property of each name, in the tree's walk order (values
  //    depending on others follow them), takes the material's value of that
  //    name: the copy of a dropped one, or the one that stayed elsewhere.
  std::unordered_set<std::string> seen;
  walkTree(AMaterialX, [&](TMXPropertyCollection* ACollection) {
    for (int i = 0; i < ACollection->PropertySlotCount(); ++i) {
      TQvxIntrinsicProperty* target = ACollection->PropertyIfMade(i);
      if (!target || target->IsDerived()) continue;
      std::string name = target->Name();
      if (baseNames.count(name) || !seen.insert(name).second) continue;
      TQvxIntrinsicProperty* source = nullptr;
      if (auto copy = carried.find(name); copy != carried.end()) source = copy->second.get();
      else if (auto kept = own.find(name); kept != own.end()) source = kept->second;
      if (!source || source == target) continue;
      const TQvxIntrinsicPropertyDeclaration* declaration = target->Declaration();
      if (declaration && source->Declaration() && declaration->IsIdentical(source->Declaration()))
        target->Assign(source);
    }
    return true;
  });
  return true;
}

}  // namespace materialx_factory

using namespace materialx_factory;

// ---------------------------------------------------------------------------
// Creation

namespace materialx_factory {

// The creation of CreateMaterialXOfClass; ABeforeConfiguration, when given, is
// run on the named material before its first configuration.
QvxPtr<TQvxMaterialX> createMaterial(TQvxObjectManager* AObjectManager, const std::string& AName,
                                     const TQvxMaterialXClass* AQvxMaterialXClass,
                                     const TMXAssociatedParameterGroupClass* ARootAPGClass,
                                     TPropertyQueryFunc APropertyQueryFunc, const std::string& ASpecificGUID,
                                     const std::function<void(TQvxMaterialX*)>& ABeforeConfiguration) {
  if (!AQvxMaterialXClass) throw EArgumentNilException("Argument must not be nil");
  // 3. The unique ID is checked before anything is made.
  std::optional<TUniqueID> specificID;
  if (!ASpecificGUID.empty()) specificID = TUniqueID::FromText(ASpecificGUID);
  std::string snapshotName;
  if (AObjectManager)
    snapshotName = Format(TranslateText("Create %s based on APG %s"),
                          {AQvxMaterialXClass->GetObjectTypeName(), className(ARootAPGClass)});
  // 1. The undo step is the manager's: the material does not exist yet.
  struct TManagerSnapshot {
    TQvxObjectManager* Manager;
    std::string Name;
    bool Open = false;
    TManagerSnapshot(TQvxObjectManager* AManager, std::string AName) : Manager(AManager), Name(std::move(AName)) {
      if (Manager && Manager->RevertEnabled()) {
        Manager->UndoBeginSnapshot(Name);
        Open = true;
      }
    }
    ~TManagerSnapshot() {
      if (Open) Manager->UndoEndSnapshot();
    }
  } snapshot(AObjectManager, snapshotName);
  // 2.
  QvxPtr<TQvxMaterialX> material = StaticPointerCast<TQvxMaterialX>(AQvxMaterialXClass->Create(AObjectManager));
  if (specificID) material->ChangeUniqueID(*specificID);
  // 4.
  material->SetPropertyQueryFunc(std::move(APropertyQueryFunc));
  // 5.
  TMaterialXFactory::ApplyRootAPGTo(material.get(), ARootAPGClass);
  // 6.
  if (!AName.empty()) {
    nameNewMaterial(material.get(), AName);
    material->SetIdentification(AName);
  }
  if (ABeforeConfiguration) ABeforeConfiguration(material.get());
  // 7.
  TMaterialXIPConfigurator::UpdateMaterialXIPConfigurations(material.get());
  return material;
}

}  // namespace materialx_factory

QvxPtr<TQvxMaterialX> TMaterialXFactory::CreateMaterialXOfClass(TQvxObjectManager* AObjectManager,
                                                                const std::string& AName,
                                                                const TQvxMaterialXClass* AQvxMaterialXClass,
                                                                const TMXAssociatedParameterGroupClass* ARootAPGClass,
                                                                TPropertyQueryFunc APropertyQueryFunc,
                                                                const std::string& ASpecificGUID) {
  return createMaterial(AObjectManager, AName, AQvxMaterialXClass, ARootAPGClass, std::move(APropertyQueryFunc),
                        ASpecificGUID, nullptr);
}

QvxPtr<TQvxMaterialX> TMaterialXFactory::CreateSoilMaterialXOfModel(TQvxObjectManager* AObjectManager,
                                                                    const std::string& AName,
                                                                    TMXSoil_MaterialModel AModel,
                                                                    TPropertyQueryFunc APropertyQueryFunc) {
  const TQvxMaterialXClass* soil = &TQvxSoilMaterialX::StaticClassType();
  const TValue model = TValue::FromInteger(static_cast<std::int64_t>(AModel));
  const TMXAssociatedParameterGroupClass* modelRoot = TMaterialXRegistries::GetRootAPGFor(soil, model);
  const TMXAssociatedParameterGroupClass* noModelRoot =
      TMaterialXRegistries::GetRootAPGFor(soil, TValue::FromInteger(static_cast<std::int64_t>(mxsmmNone)));
  // Within an open step the switch of a soil the step made keeps every value of
  // the soil without model whose declaration the model's root shares, and those
  // are the defaults the model's root gives: building under that root at once,
  // the model stored before the first configuration, ends alike, and the step
  // is the creation alone either way.
  const bool atOnce =
      AObjectManager && AObjectManager->RevertEnabled() && AObjectManager->IsUndoRedoSnapshotOpened() && modelRoot;
  if (atOnce)
    return createMaterial(
        AObjectManager, AName, soil, modelRoot, std::move(APropertyQueryFunc), {}, [AModel](TQvxMaterialX* AMaterialX) {
          // The root is decided: the stored model's change rebuilds nothing.
          AMaterialX->SetIsUnderConstruction(true);
          struct TLeave {
            TQvxMaterialX* Material;
            ~TLeave() { Material->SetIsUnderConstruction(false); }
          } leave{AMaterialX};
          TMaterialXTools::SetInternalEnumValueFrom<TMXSoil_MaterialModel>(AMaterialX, "SoilModel", AModel);
        });
  QvxPtr<TQvxMaterialX> material =
      CreateMaterialXOfClass(AObjectManager, AName, soil, noModelRoot, std::move(APropertyQueryFunc));
  // The model's write rebuilds the soil for its model's root.
  TMaterialXTools::SetUserPropertyValueFrom(material.get(), "SoilModel", model);
  return material;
}

#define QVX_MX_FACTORY_CREATE(Name, Class)                                                                   \
  QvxPtr<TQvxMaterialX> TMaterialXFactory::Name(TQvxObjectManager* AObjectManager, const std::string& AName, \
                                                const TMXAssociatedParameterGroupClass* ARootAPG,            \
                                                TPropertyQueryFunc APropertyQueryFunc) {                     \
    return CreateMaterialXOfClass(AObjectManager, AName, &Class::StaticClassType(), ARootAPG,                \
                                  std::move(APropertyQueryFunc));                                            \
  }
QVX_MX_FACTORY_CREATE(CreateSoilMaterialX, TQvxSoilMaterialX)
QVX_MX_FACTORY_CREATE(CreateAnchorMaterialX, TQvxAnchorMaterialX)
QVX_MX_FACTORY_CREATE(CreateBeamMaterialX, TQvxBeamMaterialX)
QVX_MX_FACTORY_CREATE(CreateEmbeddedBeamMaterialX, TQvxEmbeddedBeamMaterialX)
QVX_MX_FACTORY_CREATE(CreateCableMaterialX, TQvxCableMaterialX)
QVX_MX_FACTORY_CREATE(CreateGeogridMaterialX, TQvxGeogridMaterialX)
QVX_MX_FACTORY_CREATE(CreatePlateMaterialX, TQvxPlateMaterialX)
QVX_MX_FACTORY_CREATE(CreateDiscontinuityMaterialX, TQvxDiscontinuityMaterialX)
#undef QVX_MX_FACTORY_CREATE

// ---------------------------------------------------------------------------
// Switching the root group

namespace materialx_factory {

// The switch of ApplyRootAPGTo; AUnseen: the caller made the material just
// now and has handed it to nobody.
void applyRootAPG(TQvxMaterialX* ASourceMaterialX, const TMXAssociatedParameterGroupClass* ARootAPGClass,
                  bool AUnseen) {
  if (!ASourceMaterialX) throw EArgumentNilException("Argument must not be nil");
  if (ASourceMaterialX->IsUnderConstruction()) return;
  // 1. and 4.
  TConstructionScope scope(ASourceMaterialX,
                           Format(TranslateText("Switch root APG from %s to %s"),
                                  {className(ASourceMaterialX->RootAPGClass()), className(ARootAPGClass)}));
  if (!TMaterialXFactory::HasUserFeatures(ASourceMaterialX)) {
    // 2. A fresh material.
    TMaterialXFactoryFunctionsClass functions = TMaterialXFactory::GetFactoryFunctionsFor(ASourceMaterialX);
    if (!functions)
      throw EMaterialXFactory(
          Format("No factory functions are registered for %s", {ASourceMaterialX->ClassType().ClassName()}));
    ASourceMaterialX->SetRootAPGClass(ARootAPGClass);
    functions->ClearHierarchy(ASourceMaterialX);
    functions->InitializeHierarchy(ASourceMaterialX);
    return;
  }
  // 3. An existing material whose values must survive: one nobody has seen
  //    yet is rebuilt without a template.
  if ((AUnseen || madeInOpenStep(ASourceMaterialX)) && switchUnseenMaterial(ASourceMaterialX, ARootAPGClass)) return;
  switchExistingMaterial(ASourceMaterialX, ARootAPGClass);
}

}  // namespace materialx_factory

void TMaterialXFactory::ApplyRootAPGTo(TQvxMaterialX* ASourceMaterialX,
                                       const TMXAssociatedParameterGroupClass* ARootAPGClass) {
  applyRootAPG(ASourceMaterialX, ARootAPGClass, false);
}

// ---------------------------------------------------------------------------
// Copies

QvxPtr<TQvxMaterialX> TMaterialXFactory::CreateTemplateMaterialX(TQvxObjectManager* AObjectManager,
                                                                 const std::string& AName, TQvxMaterialX* AReference) {
  if (!AReference) throw EArgumentNilException("Argument must not be nil");
  const TQvxMaterialXClass* materialClass = &AReference->MaterialXClassType();
  // 1. and 2. The "no material model" root of the reference's class.
  const bool isSoil = materialClass->InheritsFrom(&TQvxSoilMaterialX::StaticClassType());
  const TValue subIdentifier = TValue::FromInteger(isSoil ? static_cast<std::int64_t>(TMXSoil_MaterialModel::mxsmmNone)
                                                          : static_cast<std::int64_t>(mxsmtNoMaterialType));
  const TMXAssociatedParameterGroupClass* emptyRoot = TMaterialXRegistries::GetRootAPGFor(materialClass, subIdentifier);
  // 3.
  QvxPtr<TQvxMaterialX> material =
      CreateMaterialXOfClass(AObjectManager, AName, materialClass, emptyRoot, AReference->PropertyQueryFunc());
  // 4. Outside a manager nobody else holds the material yet; in one, the
  //    switch is a step of its own unless an open step made the material.
  applyRootAPG(material.get(), AReference->RootAPGClass(), AObjectManager == nullptr);
  return material;
}

QvxPtr<TQvxMaterialX> TMaterialXFactory::CreateCopy(TQvxObjectManager* AObjectManager, TQvxMaterialX* AReference) {
  if (!AReference) throw EArgumentNilException("Argument must not be nil");
  QvxPtr<TQvxMaterialX> copy = CreateTemplateMaterialX(AObjectManager, AReference->Name(), AReference);
  copy->Assign(AReference);
  return copy;
}

QvxPtr<TQvxMaterialX> TMaterialXFactory::CreateStaticCopy(TQvxObjectManager* AObjectManager,
                                                          TQvxMaterialX* AReference) {
  // 1.
  QvxPtr<TQvxMaterialX> copy = CreateCopy(AObjectManager, AReference);
  // 2.
  THighPerformanceScope performance(AObjectManager);
  TMaterialXTools::EnumeratePropertyCollections(copy.get(), [&](TMXPropertyCollection* ACollection) {
    if (ACollection->CollectionClassType().GetConstructorType() != mxpctDerived) return false;
    for (int i = 0; i < ACollection->GetIntrinsicPropertiesCount(); ++i) {
      TQvxIntrinsicProperty* own = ACollection->GetIntrinsicProperty(i);
      if (!own) continue;
      const std::string name = own->Name();
      TQvxIntrinsicProperty* reference = TMaterialXTools::GetUserPropertyFrom(AReference, name);
      if (!TMaterialXTools::GetUserPropertyFrom(copy.get(), name) || !reference) continue;
      if (CachedDynamicCast<TIPAdvancedTable>(reference)) continue;
      const TQvxIntrinsicPropertyClass* kind = own->PropertyClassType().GetStaticEquivalent();
      QvxPtr<TQvxIntrinsicProperty> frozen =
          StaticPointerCast<TQvxIntrinsicProperty>(kind->Create(ACollection, own->Declaration()));
      frozen->Assign(reference);
      ACollection->GetIntrinsicPropertyList()->RemoveByName(name);
      ACollection->InsertIntrinsicProperty(i, std::move(frozen));
    }
    return false;
  });
  copy->BumpStructureSerial();
  // 3.
  return copy;
}

TMXPropertyCollection* TMaterialXFactory::MergeDerivedCollectionCopy(TQvxObservableObject* AReceivingParent,
                                                                     TMXPropertyCollection* AReference,
                                                                     bool ASkipEmptyUserFeatures, int AInsertIndex) {
  // 1.
  if (!AReference) throw EMaterialXFactory("Cannot make a copy of unassigned reference collection!");
  if (!AReceivingParent) throw EMaterialXFactory("Cannot add a collection copy to unassigned parent!");
  // 2.
  if (AReference->CollectionClassType().GetConstructorType() == mxpctPersistent) return nullptr;
  // 3.
  TQvxUserFeature* feature = nullptr;
  const bool added =
      AInsertIndex == -1
          ? AReceivingParent->AddFeatureOfType(&AReference->CollectionClassType(), feature)
          : AReceivingParent->InsertFeatureOfType(&AReference->CollectionClassType(), feature, AInsertIndex);
  // A parent that has a collection of the class already refuses a second one
  // and names it: the merge goes on into that one.
  const bool existing = !added && feature && &feature->ClassType() == &AReference->CollectionClassType();
  if ((!added && !existing) || !feature)
    throw EMaterialXFactory(
        Format("Cannot add a collection of class %s", {AReference->CollectionClassType().ClassName()}));
  auto* copy = static_cast<TMXPropertyCollection*>(feature);
  // 4.
  const std::set<std::string>& baseNames = baseFeatureNames();
  for (int i = 0; i < AReference->PropertySlotCount(); ++i) {
    TQvxIntrinsicProperty* property = AReference->PropertyIfMade(i);
    if (!property || CachedDynamicCast<TIPAdvancedTable>(property)) continue;
    // The collection's own properties (name, parent, ...) exist already and stay its own.
    if (baseNames.count(property->Name()) || copy->GetIntrinsicPropertyByName(property->Name())) continue;
    copy->AddIntrinsicProperty(staticCopyOf(property, copy));
  }
  // 5.
  for (int i = 0; i < AReference->GetUserFeaturesCount(); ++i) {
    auto* sub = CachedDynamicCast<TMXPropertyCollection>(AReference->GetUserFeature(i));
    if (!sub || sub->IsFreed()) continue;
    if (ASkipEmptyUserFeatures && TMaterialXTools::IsDerivedPropertyCollectionEmpty(sub)) continue;
    MergeDerivedCollectionCopy(copy, sub, true, -1);
  }
  // 6.
  return copy;
}

// ---------------------------------------------------------------------------
// Helpers

void TMaterialXFactory::IndexMaterialXHierarchy(TQvxMaterialX* AMaterialX, TCollectionIndex& A) {
  A.clear();
  walkTree(AMaterialX, [&](TMXPropertyCollection* ACollection) {
    A[&ACollection->CollectionClassType()] = ACollection;
    return true;
  });
}

void TMaterialXFactory::GetUniquePersistentIPsFromMaterialX(
    TQvxMaterialX* AMaterialX, std::unordered_map<std::string, TQvxIntrinsicProperty*>& A) {
  A.clear();
  const std::set<std::string>& baseNames = baseFeatureNames();
  walkTree(AMaterialX, [&](TMXPropertyCollection* ACollection) {
    for (int i = 0; i < ACollection->PropertySlotCount(); ++i) {
      TQvxIntrinsicProperty* property = ACollection->PropertyIfMade(i);
      if (!property || property->IsDerived() || baseNames.count(property->Name())) continue;
      A.emplace(property->Name(), property);
    }
    return true;
  });
}

TMXParametersConstructor* TMaterialXFactory::FindParametersConstructorFor(TQvxMaterialX* AMaterialX,
                                                                          TMXParameterConstructorType AType,
                                                                          const std::string& APropertyName) {
  TMXParametersConstructor* found = nullptr;
  TMaterialXRegistries::EnumerateParametersConstructorsFor(AMaterialX, AType,
                                                           [&](TMXParametersConstructor* AConstructor) {
                                                             if (!found && AConstructor->SupportsIP(APropertyName))
                                                               found = AConstructor;
                                                           });
  return found;
}

TMaterialXFactoryFunctionsClass TMaterialXFactory::GetFactoryFunctionsFor(TQvxMaterialX* AMaterialX) {
  return TMaterialXRegistries::GetFactoryFunctionsFor(AMaterialX);
}

bool TMaterialXFactory::HasUserFeatures(TQvxMaterialX* AMaterialX) {
  return AMaterialX->UserFeatureListIfAny() && AMaterialX->GetUserFeaturesCount() > 0;
}

}  // namespace qvx
