#include "materials/framework/core/MaterialXPersisters.h"
#include "core/CachedCast.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/HiddenSettings.h"
#include "core/Translate.h"
#include "materials/framework/classes/QvxSoilMaterialX.h"
#include "materials/framework/classes/QvxSoilMaterialXDerivedPropertyCollections.h"
#include "materials/framework/classes/QvxSoilMaterialXPersistentPropertyCollections.h"
#include "materials/framework/classes/QvxStructuralMaterialXDerivedPropertyCollections.h"
#include "materials/framework/classes/SoilMaterialXUDSMFunctions.h"
#include "materials/framework/core/MaterialXFactoryFunctions.h"
#include "materials/framework/core/MaterialXIPConfigurator.h"
#include "materials/framework/core/MaterialXInternalBuilder.h"
#include "materials/framework/core/MaterialXRegistries.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/framework/core/QvxMaterialX.h"
#include "materials/framework/core/QvxMaterialXPropertyCollection.h"
#include "objects/QvxIPEnumerationTyped.h"
#include "objects/QvxIPTexts.h"
#include "objects/QvxIntrinsicPropertyDeclarations.h"
#include "runtime/AsciiText.h"
#include "runtime/Format.h"

namespace qvx {

namespace material_x_persisters {

// The text of the text property of that name on AObject; empty when it has none.
std::string ownText(TQvxObservableObject* AObject, const std::string& AName) {
  auto* text = AObject ? CachedDynamicCast<TIPText>(AObject->GetIntrinsicPropertyByName(AName)) : nullptr;
  return text ? text->GetValue() : std::string();
}

std::string internalText(TQvxMaterialX* AMaterialX, const std::string& AName) {
  auto* text = CachedDynamicCast<TIPText>(TMaterialXTools::GetInternalPropertyFrom(AMaterialX, AName));
  return text ? text->GetValue() : std::string();
}

bool isUserDefinedSoil(TQvxMaterialX* AMaterialX) {
  if (!CachedDynamicCast<TQvxSoilMaterialX>(AMaterialX)) return false;
  auto* model = CachedDynamicCast<TIPEnumerationTyped<TMXSoil_MaterialModel>>(
      TMaterialXTools::GetInternalPropertyFrom(AMaterialX, "SoilModel"));
  return model && model->GetValue() == TMXSoil_MaterialModel::mxsmmUserDefined;
}

// A feature that has no place under the material: no property collection, or
// one of another material family.
bool isForeignFeature(TQvxMaterialX* AMaterialX, TQvxUserFeature* AFeature) {
  auto* collection = CachedDynamicCast<TMXPropertyCollection>(AFeature);
  if (!collection) return true;
  const TQvxMaterialXClass* family = collection->CollectionClassType().GetMaterialXClass();
  return family && !AMaterialX->ClassType().InheritsFrom(family);
}

// The foreign features of the tree below AObject, topmost ones only.
void gatherForeignFeatures(TQvxMaterialX* AMaterialX, TQvxObservableObject* AObject,
                           std::vector<TQvxUserFeature*>& AForeign) {
  for (int i = 0; i < AObject->GetUserFeaturesCount(); ++i) {
    TQvxUserFeature* feature = AObject->GetUserFeature(i);
    if (!feature) continue;
    if (isForeignFeature(AMaterialX, feature)) AForeign.push_back(feature);
    else gatherForeignFeatures(AMaterialX, feature, AForeign);
  }
}

void removeForeignFeatures(TQvxMaterialX* AMaterialX, THPReadErrorList* AErrors) {
  std::vector<TQvxUserFeature*> foreign;
  gatherForeignFeatures(AMaterialX, AMaterialX, foreign);
  for (TQvxUserFeature* feature : foreign) {
    if (AErrors)
      AErrors->AddError(hresWarning,
                        Format(TranslateText("Encountered unknown object type: %s."), {feature->ClassName()}),
                        AMaterialX->GetName(), AMaterialX, nullptr);
    feature->FreeWithUndo();
  }
}

// Whether the child shares its kept name with a child passed before, noting it otherwise. The readers below take the
// first child of each name, so a later child of the same kept name adds nothing; and a file may give thousands of
// children one long name by its position, which a copy of it for each would cost their number times its length.
bool namedBefore(THierarchicStorage& AChild, std::unordered_set<std::int64_t>& APassed) {
  const std::int64_t key = AChild.SharedNameKey();
  return key >= 0 && !APassed.insert(key).second;
}

// Stored children of a collection that no group declares by collection and
// name alone (a parameter a root's own organizer places, say): kept until the
// material's groups have given the collection its parameters, then read into
// the parameter of that name. The storage tree outlives the material's read.
struct TPendingChild {
  TMXPropertyCollection* Collection;
  std::string Name;
  THierarchicStorage* Storage;
};

std::vector<TPendingChild>& pendingChildren() {
  static std::vector<TPendingChild> pending;
  return pending;
}

// The stored construction parameters of the material being read: their frozen
// copies are made again once the material has its derived parameters.
THierarchicStorage*& pendingConstructionParameters() {
  static THierarchicStorage* node = nullptr;
  return node;
}

// A frozen copy of the material's derived property of each stored child's
// name, holding the stored value. Children of names the material has no
// derived property of (or that the set holds already) are skipped.
void restoreFrozenCopies(TQvxMaterialX* AMaterialX, THierarchicStorage& AStored, THPReadErrorList* AErrors) {
  TQvxMaterialConstructionParameters* parameters = AMaterialX->ConstructionParameters();
  if (!parameters) return;
  std::unordered_set<std::int64_t> passed;
  for (int i = 0; i < AStored.GetChildCount(); ++i) {
    THierarchicStorage* child = AStored.GetChildByIndex(i);
    if (namedBefore(*child, passed)) continue;
    const std::string name = child->GetName();
    if (parameters->GetIntrinsicPropertyByName(name) || SameTextAscii(name, "UserFeatures")) continue;
    TQvxIntrinsicProperty* property = TMaterialXTools::GetUserPropertyFrom(AMaterialX, name);
    if (!property) continue;
    TQvxIntrinsicProperty* copy = parameters->AddFrozenCopyOf(property);
    if (THPObject* persister = THierarchicPersisters::GetPersisterForObject(copy))
      persister->LoadObjectDirectlyFromStorage(copy, *child, AErrors);
  }
}

// Whether the property is one the collection's class declares (not a parameter).
bool isClassDeclared(TMXPropertyCollection* ACollection, TQvxIntrinsicProperty* AProperty) {
  const TQvxIntrinsicPropertyDeclaration* declaration = AProperty->Declaration();
  TQvxIntrinsicPropertyDeclarationList* declarations = ACollection->IntrinsicPropertyDeclarations();
  for (int i = 0; declaration && i < declarations->Count(); ++i)
    if (declarations->GetItem(i) == declaration) return true;
  return false;
}

// The class of the root of the material's derived ("User") tree.
const TMXPropertyCollectionClass* userTreeClassOf(TQvxMaterialX* AMaterialX) {
  if (AMaterialX->ClassType().InheritsFrom(&TQvxSoilMaterialX::StaticClassType()))
    return &TMXPropertyCollection_Soil_User::StaticClassType();
  return &TMXPropertyCollection_Structural_User::StaticClassType();
}

// Whether the collection being read is the derived tree that the read of its
// material frees and builds afresh (the first collection of the user class
// below a material with factory functions): its stored nodes are then not
// read at all, since every object made from them would be freed again.
bool isReplacedUserTree(TMXPropertyCollection* ACollection) {
  auto* material = CachedDynamicCast<TQvxMaterialX>(ACollection->GetParent());
  if (!material || !TMaterialXRegistries::GetFactoryFunctionsFor(material)) return false;
  const TMXPropertyCollectionClass* userClass = userTreeClassOf(material);
  if (&ACollection->CollectionClassType() != userClass) return false;
  // The collection joins its material's features once read: one found already comes first.
  return TMaterialXTools::GetPropertyCollectionByType(material, userClass) == nullptr;
}

// The declaration of a stored child of a persistent collection, as the builder
// finds it by collection and name alone. The builder walks every group's
// placements for each question, and a soil's read asks it for each of some 600
// stored parameters: the answers are kept per collection class and name until
// the registries change. An error is not kept (it is raised again).
TQvxIntrinsicPropertyDeclaration* storedDeclarationFor(TMXPropertyCollection* ACollection, const std::string& AName) {
  struct TKnown {
    std::uint64_t Generation = ~std::uint64_t{0};
    std::unordered_map<const TMXPropertyCollectionClass*,
                       std::unordered_map<std::string, TQvxIntrinsicPropertyDeclaration*>>
        ByClass;
  };
  thread_local TKnown known;
  if (known.Generation != TMaterialXRegistries::Generation()) {
    known.ByClass.clear();
    known.Generation = TMaterialXRegistries::Generation();
  }
  auto& names = known.ByClass[&ACollection->CollectionClassType()];
  if (const auto found = names.find(AName); found != names.end()) return found->second;
  TQvxIntrinsicPropertyDeclaration* declaration =
      TMaterialXInternalBuilder::GetParameterDeclarationInPropertyCollection(ACollection, mxpctPersistent, AName);
  names.emplace(AName, declaration);
  return declaration;
}

// The first child of each name (ASCII case ignored), as a lookup by name finds
// it: through an index of the names for a node of many children, by the
// lookup itself for a few (where making the index would cost more).
class TChildIndex {
public:
  explicit TChildIndex(THierarchicStorage& AStorage) : FStorage(AStorage) {
    const int count = AStorage.GetChildCount();
    if (count < kIndexedFrom) return;
    FIndexed = true;
    FFirst.reserve(static_cast<std::size_t>(count));
    std::unordered_set<std::int64_t> passed;
    for (int i = 0; i < count; ++i)
      if (THierarchicStorage* child = AStorage.GetChildByIndex(i); !namedBefore(*child, passed))
        FFirst.emplace(AsciiLowerCase(child->GetName()), i);
  }
  THierarchicStorage* Find(std::string_view AName) const {
    if (!FIndexed) return FStorage.GetChildByName(AName);
    const auto found = FFirst.find(AsciiLowerCase(AName));
    return found == FFirst.end() ? nullptr : FStorage.GetChildByIndex(found->second);
  }

private:
  static constexpr int kIndexedFrom = 48;
  THierarchicStorage& FStorage;
  bool FIndexed = false;
  std::unordered_map<std::string, int> FFirst;
};

// The children of the node whose additional objects are being read into a
// collection, handed from LoadAdditionalObjects to the AddAdditionalPersistObjects
// it runs (and taken there, so that a list built for writing never sees them).
const TChildIndex*& collectionNodeBeingRead() {
  thread_local const TChildIndex* node = nullptr;
  return node;
}

// What a new instance of each property every feature declares is like: the
// properties a collection makes only when asked for. Only these are left
// unmade; a collection class declaring more has its own made as before.
struct TFeatureDeclarationKinds {
  // By declaration index: derived (never stored), or empty when new.
  std::vector<bool> Derived, EmptyWhenNew;
  std::vector<std::string> OriginalNames;
};

const TFeatureDeclarationKinds& featureDeclarationKinds(TMXPropertyCollection* AProbeOwner) {
  static const TFeatureDeclarationKinds kinds = [&] {
    TFeatureDeclarationKinds made;
    TQvxIntrinsicPropertyDeclarationList* declarations =
        GetClassIntrinsicPropertyDeclarations(&TQvxUserFeature::StaticClassType());
    for (int i = 0; i < declarations->Count(); ++i) {
      TQvxIntrinsicPropertyDeclaration* declaration = declarations->GetItem(i);
      const QvxPtr<TQvxIntrinsicProperty> probe{declaration->CreateInstanceOfProperty(AProbeOwner).release()};
      made.Derived.push_back(probe->IsDerived());
      made.EmptyWhenNew.push_back(probe->IsEmpty());
      made.OriginalNames.push_back(declaration->OriginalName());
    }
    return made;
  }();
  return kinds;
}

// The index of the declaration among those every feature declares when the
// collection's declaration at that place is one of them (by place and name); -1 otherwise.
int featureDeclarationIndex(TMXPropertyCollection* ACollection, const TQvxIntrinsicPropertyDeclaration* ADeclaration) {
  const TFeatureDeclarationKinds& kinds = featureDeclarationKinds(ACollection);
  TQvxIntrinsicPropertyDeclarationList* declarations = ACollection->IntrinsicPropertyDeclarations();
  for (int i = 0; i < static_cast<int>(kinds.OriginalNames.size()) && i < declarations->Count(); ++i)
    if (declarations->GetItem(i) == ADeclaration)
      return ADeclaration->OriginalName() == kinds.OriginalNames[static_cast<std::size_t>(i)] ? i : -1;
  return -1;
}

}  // namespace material_x_persisters

using namespace material_x_persisters;

// ---------------------------------------------------------------------------
// THPQvxMaterialX

const ClassInfo* THPQvxMaterialX::SupportedClass() const { return &TQvxMaterialX::StaticClassType(); }

const ClassInfo* THPQvxMaterialX::RootAPGFromText(const std::string& AText) {
  if (AText == "__nil__") return nullptr;
  const TQvxObjectClass* found = TQvxObjectClassRegistry::GetClassByTypeName(AText);
  // Any other registered class would be taken for a root group by the material.
  if (!found || !TMaterialXRegistries::IsRegisteredRootAPG(found))
    throw Exception(Format("Could not find a class for type name %s!", {AText}));
  return found;
}

void THPQvxMaterialX::AddAdditionalPersistObjects(TObject* AObject, TAdditionalPersistObjects& AList) {
  THPQvxObservableObject::AddAdditionalPersistObjects(AObject, AList);
  auto* material = static_cast<TQvxMaterialX*>(AObject);
  // The entry's variable is not used: both directions go to the material.
  static const ClassInfo* unused = nullptr;
  AList.AddClass(
      "RootAPG", unused, [material](const ClassInfo*) { return ClassToTypeName(material->RootAPGClass()); },
      [material](const std::string& AText) {
        const ClassInfo* root = RootAPGFromText(AText);
        material->SetRootAPGClass(static_cast<const TMXAssociatedParameterGroupClass*>(root));
        return root;
      });
  TQvxMaterialConstructionParameters* parameters = material->ConstructionParameters();
  AList.Add("ConstructionParameters", parameters, parameters == nullptr);
}

void THPQvxMaterialX::BeforeLoadObject(TObject* AObject, THPReadErrorList* AErrors) {
  pendingChildren().clear();
  pendingConstructionParameters() = nullptr;
  // Its stored root group is read after its collections: until the read ends,
  // a stored model or material type read into a collection must not apply a
  // root group of its own (building a second tree of defaults beside the
  // stored one), nor reconfigure the material half read.
  static_cast<TQvxMaterialX*>(AObject)->SetIsUnderConstruction(true);
  THPQvxObservableObject::BeforeLoadObject(AObject, AErrors);
}

void THPQvxMaterialX::LoadAdditionalObjects(TObject* AObject, THierarchicStorage& AStorage, THPReadErrorList* AErrors) {
  auto* material = static_cast<TQvxMaterialX*>(AObject);
  // An empty set first: the stored one is read into it, its frozen copies after the derived side is built.
  if (THierarchicStorage* stored = AStorage.GetChildByName("ConstructionParameters")) {
    material->CreateEmptyConstructionParameters();
    pendingConstructionParameters() = stored;
  }
  THPQvxObservableObject::LoadAdditionalObjects(AObject, AStorage, AErrors);
}

void THPQvxMaterialX::AfterLoadObject(TObject* AObject, THPReadErrorList* AErrors) {
  auto* material = static_cast<TQvxMaterialX*>(AObject);
  material->SetIsUnderConstruction(false);
  removeForeignFeatures(material, AErrors);
  // 1.
  if (TMaterialXRegistries::GetFactoryFunctionsFor(material)) {
    // 2. The derived tree is never taken from the file.
    const TMXPropertyCollectionClass* userClass = userTreeClassOf(material);
    if (TMXPropertyCollection* user = TMaterialXTools::GetPropertyCollectionByType(material, userClass))
      user->FreeWithUndo();
    const bool builtAfresh = material->GetFirstFeatureOfType(userClass, false, 0) == nullptr;
    TMXPropertyCollection* built = TMaterialXFactoryFunctions::CreatePropertyCollectionRecursively(material, userClass);
    // A tree built afresh has its derived collections populated already: step 3 passes them by.
    std::unordered_set<TMXPropertyCollection*> populated;
    if (builtAfresh && built)
      TMaterialXTools::EnumeratePropertyCollections(built, [&](TMXPropertyCollection* ACollection) {
        if (ACollection->CollectionClassType().GetConstructorType() == mxpctDerived) populated.insert(ACollection);
        return false;
      });
    // 3.
    std::vector<TMXPropertyCollection*> collections;
    TMaterialXTools::EnumeratePropertyCollections(material, [&](TMXPropertyCollection* ACollection) {
      collections.push_back(ACollection);
      return false;
    });
    std::vector<TPendingChild> pending;
    std::erase_if(pendingChildren(), [&](const TPendingChild& AChild) {
      if (std::find(collections.begin(), collections.end(), AChild.Collection) == collections.end()) return false;
      pending.push_back(AChild);
      return true;
    });
    for (TMXPropertyCollection* collection : collections) {
      if (populated.count(collection)) continue;
      const bool stored = collection->CollectionClassType().GetConstructorType() == mxpctPersistent;
      // The properties held before the groups populate the collection (the
      // declared ones not made yet stand for themselves: see below).
      std::set<TQvxIntrinsicProperty*> read;
      for (int i = 0; stored && i < collection->PropertySlotCount(); ++i)
        if (TQvxIntrinsicProperty* held = collection->PropertyIfMade(i)) read.insert(held);
      TMaterialXFactoryFunctions::PopulatePropertyCollection(collection, TMaterialXFactoryFunctions::ncrIgnore);
      for (const TPendingChild& child : pending) {
        if (child.Collection != collection) continue;
        TQvxIntrinsicProperty* property = collection->GetIntrinsicPropertyByName(child.Name);
        if (!property || read.count(property)) continue;
        if (THPObject* persister = THierarchicPersisters::GetPersisterForObject(property)) {
          persister->LoadObjectDirectlyFromStorage(property, *child.Storage, AErrors);
          read.insert(property);
        }
      }
      // A stored parameter the file did not hold has its default now.
      // The properties the collection's class declares were all held before.
      for (int i = 0; stored && AErrors && i < collection->PropertySlotCount(); ++i) {
        TQvxIntrinsicProperty* property = collection->PropertyIfMade(i);
        if (!property || read.count(property) || isClassDeclared(collection, property)) continue;
        AErrors->AddError(
            hresInfo,
            Format(TranslateText("Data for new property \"%s\" not found. The default value has been set."),
                   {property->Name()}),
            material->GetDescriptiveCaption(), material, property);
      }
    }
    // 4.
    if (isUserDefinedSoil(material)) {
      const std::string dll = internalText(material, "DllFileDirect");
      const std::string model = internalText(material, "ModelInDLLDirect");
      if (!dll.empty() && !model.empty()) TMXSoilUDSMFunctions::PopulateUserDerivedParameters(material, dll, model);
    }
    if (THierarchicStorage* stored = pendingConstructionParameters()) restoreFrozenCopies(material, *stored, AErrors);
    material->ReattachUserPropertiesObserver();
    material->BumpStructureSerial();
    // 5.
    TMaterialXIPConfigurator::UpdateMaterialXIPConfigurations(material);
  }
  // What the material's groups did not take is skipped; nothing outlives the read.
  pendingChildren().clear();
  pendingConstructionParameters() = nullptr;
  // 6.
  THPQvxObservableObject::AfterLoadObject(AObject, AErrors);
}

// ---------------------------------------------------------------------------
// THPMXPropertyCollection

const ClassInfo* THPMXPropertyCollection::SupportedClass() const { return &TMXPropertyCollection::StaticClassType(); }

void THPMXPropertyCollection::LoadObjectDirectlyFromStorage(TObject* AObject, THierarchicStorage& ASourceStorage,
                                                            THPReadErrorList* AErrors) {
  if (isReplacedUserTree(static_cast<TMXPropertyCollection*>(AObject))) return;
  THPQvxObservableObject::LoadObjectDirectlyFromStorage(AObject, ASourceStorage, AErrors);
}

void THPMXPropertyCollection::DoLoadObject(TObject* AObject, THierarchicStorage& AStorage, THPReadErrorList* AErrors) {
  auto* collection = static_cast<TMXPropertyCollection*>(AObject);
  if (collection->CollectionClassType().GetConstructorType() == mxpctPersistent) {
    std::unordered_set<std::int64_t> passed;
    for (int i = 0; i < AStorage.GetChildCount(); ++i) {
      if (namedBefore(*AStorage.GetChildByIndex(i), passed)) continue;
      const std::string name = AStorage.GetChildByIndex(i)->GetName();
      // The node of the feature list is read as the list (below), not as the
      // property of that name, which the lookup would make for nothing.
      if (SameTextAscii(name, "UserFeatures")) continue;
      // A second child of one name, or one of the collection's own properties, adds nothing.
      if (collection->GetIntrinsicPropertyByName(name)) continue;
      TQvxIntrinsicPropertyDeclaration* declaration = storedDeclarationFor(collection, name);
      if (!declaration) {
        pendingChildren().push_back({collection, name, AStorage.GetChildByIndex(i)});
        continue;
      }
      collection->AppendIntrinsicPropertyAsRead(
          QvxPtr<TQvxIntrinsicProperty>{declaration->CreateInstanceOfProperty(collection).release()});
    }
  }
  THPQvxObservableObject::DoLoadObject(AObject, AStorage, AErrors);
}

void THPMXPropertyCollection::AddAdditionalPersistObjects(TObject* AObject, TAdditionalPersistObjects& AList) {
  const TChildIndex* reading = std::exchange(collectionNodeBeingRead(), nullptr);
  THPQvxObject::AddAdditionalPersistObjects(AObject, AList);
  auto* collection = static_cast<TMXPropertyCollection*>(AObject);
  const TLegacyIPNameMappingList* mappings = nullptr;
  const bool hasMappings = GetLegacyIPNameMappings(collection, mappings);
  const auto stored = [&](const std::string& ACleanName) {
    if (reading->Find(ACleanName)) return true;
    if (hasMappings)
      for (const TLegacyIPNameMapping& mapping : *mappings)
        if (SameTextAscii(mapping.NewName, ACleanName) && reading->Find(mapping.OldName)) return true;
    return false;
  };
  const int count = collection->PropertySlotCount();
  for (int i = 0; i < count; ++i) {
    // A parameter not made yet is a derived one, never stored: it stays unmade.
    if (collection->IsUnmadeParameterAt(i)) continue;
    TQvxIntrinsicProperty* property = collection->PropertyIfMade(i);
    if (!property) {
      const TQvxIntrinsicPropertyDeclaration* unmade = collection->UnmadeDeclarationAt(i);
      const int feature = unmade ? featureDeclarationIndex(collection, unmade) : -1;
      if (feature >= 0) {
        const TFeatureDeclarationKinds& kinds = featureDeclarationKinds(collection);
        if (kinds.Derived[static_cast<std::size_t>(feature)]) continue;
        if (kinds.EmptyWhenNew[static_cast<std::size_t>(feature)] && !(reading && stored(unmade->CleanName())))
          continue;
        property = collection->GetIntrinsicPropertyByName(unmade->OriginalName());
      } else {
        property = collection->GetIntrinsicProperty(i);
      }
      if (!property) continue;
    }
    AddPersistedProperty(AList, property, hasMappings ? mappings : nullptr);
  }
  TQvxUserFeatureList* features = collection->UserFeatureListIfAny();
  if (!features && reading && reading->Find("UserFeatures")) features = collection->GetUserFeatureList();
  if (features) AList.Add("UserFeatures", features, features->Count() == 0);
}

void THPMXPropertyCollection::LoadAdditionalObjects(TObject* AObject, THierarchicStorage& AStorage,
                                                    THPReadErrorList* AErrors) {
  const TChildIndex children(AStorage);
  TAdditionalPersistObjects list;
  collectionNodeBeingRead() = &children;
  try {
    AddAdditionalPersistObjects(AObject, list);
  } catch (...) {
    collectionNodeBeingRead() = nullptr;
    throw;
  }
  collectionNodeBeingRead() = nullptr;
  LoadAdditionalObjectsOfList(AObject, AStorage, AErrors, list,
                              [&children](const std::string& AName) { return children.Find(AName); });
}

// ---------------------------------------------------------------------------
// THPMXPropertyCollectionUserDefined

const ClassInfo* THPMXPropertyCollectionUserDefined::SupportedClass() const {
  return &TMXPropertyCollection_Soil_Persistent_UserDefinedParameters::StaticClassType();
}

void THPMXPropertyCollectionUserDefined::DoLoadObject(TObject* AObject, THierarchicStorage& AStorage,
                                                      THPReadErrorList* AErrors) {
  auto* collection = static_cast<TMXPropertyCollection*>(AObject);
  TQvxObservableObject* parent = collection->GetParent();
  if (parent && parent->GetIntrinsicPropertyByName("DllFileDirect") &&
      parent->GetIntrinsicPropertyByName("ModelInDLLDirect"))
    TMXSoilUDSMFunctions::CreateUserPersistentParametersInUserFeature(collection, ownText(parent, "DllFileDirect"),
                                                                      ownText(parent, "ModelInDLLDirect"));
  THPMXPropertyCollection::DoLoadObject(AObject, AStorage, AErrors);
}

// ---------------------------------------------------------------------------
// THPQvxMaterialXList

const ClassInfo* THPQvxMaterialXList::SupportedClass() const { return &TQvxMaterialXList::StaticClassType(); }

const TQvxObjectClass* THPQvxMaterialXList::GetItemClass(THierarchicStorage& AChildStorage) {
  const TQvxObjectClass* itemClass = THPQvxObjectList::GetItemClass(AChildStorage);
  return itemClass && itemClass->InheritsFrom(&TQvxMaterialX::StaticClassType()) ? itemClass : nullptr;
}

// ---------------------------------------------------------------------------

namespace material_x_persisters {
bool& registered() {
  static bool value = false;
  return value;
}
}  // namespace material_x_persisters

void RegisterMaterialXPersisters() {
  if (registered() || GetHiddenSetting("USE_LEGACY_MATERIALS")) return;
  registered() = true;
  THierarchicPersisters::RegisterPersister(std::make_unique<THPQvxMaterialX>());
  THierarchicPersisters::RegisterPersister(std::make_unique<THPMXPropertyCollection>());
  THierarchicPersisters::RegisterPersister(std::make_unique<THPMXPropertyCollectionUserDefined>());
  THierarchicPersisters::RegisterPersister(std::make_unique<THPQvxMaterialXList>());
}

void UnregisterMaterialXPersisters() {
  if (!registered()) return;
  registered() = false;
  for (const ClassInfo* persister :
       {&THPQvxMaterialXList::StaticClassType(), &THPMXPropertyCollectionUserDefined::StaticClassType(),
        &THPMXPropertyCollection::StaticClassType(), &THPQvxMaterialX::StaticClassType()})
    THierarchicPersisters::UnregisterPersister(persister);
}

}  // namespace qvx
