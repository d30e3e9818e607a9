/*
 * Writes model objects, their lists and their settings to a hierarchic storage and reads them
 * back. THPQvxObject handles what they share: identifier, name and class version. The persisters
 * for lists, observable objects and settings build on it and hand items and properties to
 * whichever persister THierarchicPersisters finds for them. Type names in the storage lead back to
 * classes through TQvxObjectClassRegistry, so a class has to be registered before its objects can
 * be read. RegisterBaseObjectPersisters has to run before any of this is used.
 */
#include "storage/BaseObjectPersisters.h"

#include "storage/VersionedClasses.h"

#include <atomic>
#include <climits>
#include <cstdint>
#include <unordered_map>

#include "core/CachedCast.h"
#include "core/Translate.h"
#include "runtime/AsciiText.h"
#include "runtime/Format.h"
#include "objects/QvxIntrinsicProperty.h"
#include "objects/QvxObjectList.h"
#include "objects/QvxObservableObjectList.h"
#include "objects/QvxUserFeatures.h"
#include "storage/IntrinsicPropertyPersisters.h"
#include "storage/QvxSettings.h"

namespace qvx {

namespace base_object_persisters_detail {

// One switch for the whole process, made at the first call. It is atomic, so it can be set and
// read from different threads.
std::atomic<bool>& EmptyGuid() {
  static std::atomic<bool> value{false};
  return value;
}

// The cast is unchecked. It relies on the persister having been chosen for a class derived from
// TQvxObject.
TQvxObject* AsModelObject(TObject* AObject) { return static_cast<TQvxObject*>(AObject); }

}  // namespace base_object_persisters_detail

using namespace base_object_persisters_detail;

// ---------------------------------------------------------------------------
// Fallback and nil

int THPQvxFallbackPersister::GetSupportLevel(const ClassInfo*) const { return INT_MAX; }

// A null object has no class to ask, so it gets a fixed name.
std::string THPQvxFallbackPersister::GetDefaultStorageName(TObject* AObject) const {
  return AObject ? AObject->ClassName() : std::string("NONE");
}

// Leaves a visible marker in place of the object. None of its data is stored.
void THPQvxFallbackPersister::DoPersistObject(TObject*, THierarchicStorage& AStorage) {
  AStorage.SetValueAsString("*** FALLBACK PERSISTER ***");
}

// Answers 0 for the null class and -1 for every real one, whereas the fallback answers INT_MAX
// whatever the class.
int THPNilObject::GetSupportLevel(const ClassInfo* AClass) const { return AClass ? -1 : 0; }

void THPNilObject::DoPersistObject(TObject*, THierarchicStorage& AStorage) { AStorage.SetValueAsString(""); }

// ---------------------------------------------------------------------------
// THPQvxObject

bool THPQvxObject::EmptyGuidToggle() { return EmptyGuid().load(); }
void THPQvxObject::SetEmptyGuidToggle(bool AValue) { EmptyGuid().store(AValue); }

// The type name becomes the name of the storage node, and THPQvxObjectList::GetItemClass finds the
// class by that same name. Renaming a type therefore makes nodes stored under the old name
// unreadable unless the registry still knows it.
std::string THPQvxObject::GetDefaultStorageName(TObject* AObject) const {
  return AsModelObject(AObject)->ClassType().GetObjectTypeName();
}

// With the toggle on, each object is written with the same text "{}" in place of its identifier,
// so references by identifier cannot be followed in that output.
void THPQvxObject::WriteIdentity(TQvxObject* AObject, THierarchicStorage& AStorage) {
  AStorage.SetNamedValue("ID", EmptyGuidToggle() ? std::string("{}") : AObject->UniqueID().AsText());
  AStorage.SetNamedValue("Name", AObject->GetName());
}

// Both values are optional. Without an ID the object keeps the identifier it has, and without a
// name it keeps its name.
void THPQvxObject::ReadIdentity(TQvxObject* AObject, THierarchicStorage& AStorage) {
  const std::string id = AStorage.GetNamedValue("ID");
  if (!id.empty()) {
    const TUniqueID uniqueID = TUniqueID::FromText(id);
    TObject* holder = AObject->DefaultUIDRegister()->Get(uniqueID);
    // Two objects under one identifier would make the register answer the wrong
    // one (and forget the other when either goes): a taken identifier is not
    // taken over.
    if (!holder || holder == AObject) AObject->ChangeUniqueID(uniqueID);
  }
  const std::string name = AStorage.GetNamedValue("Name");
  if (name.empty()) return;
  // A name the object answers already (most parts of a material are read back under the default name their
  // making gave them) would leave it as it is: the rename, with its undo backup and registry lookup, is
  // skipped. A property answers its declaration's name, not its own: it is always renamed.
  if (name == Trim(name) && !CachedDynamicCast<TQvxIntrinsicProperty>(AObject) && AObject->GetName() == name) return;
  AObject->SetName(name);
}

// The version is checked first because it may throw. A node from a newer version is thus refused
// before the object's identifier or name changes.
void THPQvxObject::DoLoadObject(TObject* AObject, THierarchicStorage& AStorage, THPReadErrorList*) {
  TQvxObject* object = AsModelObject(AObject);
  CheckVersion(object, AStorage);
  ReadIdentity(object, AStorage);
}

void THPQvxObject::DoPersistObject(TObject* AObject, THierarchicStorage& AStorage) {
  TQvxObject* object = AsModelObject(AObject);
  WriteIdentity(object, AStorage);
  // Classes without a version get no "Version" value, and CheckVersion reads a missing value as 0.
  if (const std::int32_t version = VersionOfClass(&static_cast<const ClassInfo&>(object->ClassType()), true))
    AStorage.SetNamedValue("Version", IntToStr(version));
}

// For a class at version 3, a stored "2" or no value passes, "4" throws because it is newer, and
// "x" throws because it is no number.
void THPQvxObject::CheckVersion(TQvxObject* AObject, THierarchicStorage& AStorage) {
  const std::int32_t version = VersionOfClass(&static_cast<const ClassInfo&>(AObject->ClassType()), true);
  // A class without a version of its own accepts whatever is stored, even text that is no number.
  if (version == 0) return;
  // Files without a version come from before the class had one.
  const std::string stored = AStorage.GetNamedValue("Version");
  std::int32_t storedVersion = 0;
  if (!stored.empty() && !TryStrToInt(stored, storedVersion))
    throw EStorageIncompatibleFile(Format("The version \"%s\" of %s is no number.", {stored, AObject->ClassName()}));
  if (storedVersion > version)
    throw EStorageIncompatibleFile(Format("%s was stored by a newer version (%d) than this application reads (%d).",
                                          {AObject->ClassName(), storedVersion, version}));
}

// ---------------------------------------------------------------------------
// THPQvxObjectList

const ClassInfo* THPQvxObjectList::SupportedClass() const { return &TQvxObjectList::StaticClassType(); }

namespace base_object_persisters {

// The class a child's name names, looked up once for all the children that share one kept name: a file may give
// thousands of children one long name by its position, and a lookup for each cost their number times its length.
template <class F>
const TQvxObjectClass* classOfChild(THierarchicStorage& AChild,
                                    std::unordered_map<std::int64_t, const TQvxObjectClass*>& AKnown,
                                    const F& ALookup) {
  // A negative key means there is no shared name to file the result under, so the class is looked
  // up directly and not remembered. Otherwise the first child with a key pays for the lookup. A
  // null result is kept too, so an unknown name is also looked up once per map.
  const std::int64_t key = AChild.SharedNameKey();
  if (key < 0) return ALookup();
  if (const auto found = AKnown.find(key); found != AKnown.end()) return found->second;
  return AKnown.emplace(key, ALookup()).first->second;
}

}  // namespace base_object_persisters

const TQvxObjectClass* THPQvxObjectList::GetItemClass(THierarchicStorage& AChildStorage) {
  return TQvxObjectClassRegistry::GetClassByTypeName(AChildStorage.GetName());
}

QvxPtr<TQvxObject> THPQvxObjectList::CreateItem(TQvxObjectList* AList, const TQvxObjectClass* AClass) {
  return AClass->Create(AList->ObjectManager());
}

// An owning list writes its items in full, each in its own node. A list that does not own them
// writes one "ItemID" node per item, holding just the identifier. DoLoadObject chooses the form by
// the same OwnsObjects flag, so the flag must be the same on both sides.
void THPQvxObjectList::DoPersistObject(TObject* AObject, THierarchicStorage& AStorage) {
  THPQvxObject::DoPersistObject(AObject, AStorage);
  auto* list = static_cast<TQvxObjectList*>(AObject);
  for (int i = 0; i < list->Count(); ++i) {
    TQvxObject* item = list->GetItem(i);
    // A null item takes this way even in a list that does not own its items, because it has no
    // identifier to write.
    if (list->OwnsObjects() || !item) {
      THPObject* persister = THierarchicPersisters::GetPersisterForObject(item);
      if (!persister)
        throw Exception(Format("No persister found for class \"%s\"", {item ? item->ClassName() : std::string()}));
      persister->PersistObjectInSubStorage(item, AStorage);
    } else {
      AStorage.AddChild("ItemID")->SetValueAsString(item->UniqueID().AsText());
    }
  }
}

// Replaces the list's content with the children of the storage, in their order. The list's own
// identity is read first, so a version error leaves the items as they were.
void THPQvxObjectList::DoLoadObject(TObject* AObject, THierarchicStorage& AStorage, THPReadErrorList* AErrors) {
  THPQvxObject::DoLoadObject(AObject, AStorage, AErrors);
  auto* list = static_cast<TQvxObjectList*>(AObject);
  list->Clear();
  // Children that share one kept name are of one class (the item classes go by the name alone).
  std::unordered_map<std::int64_t, const TQvxObjectClass*> classes;
  for (int i = 0; i < AStorage.GetChildCount(); ++i) {
    THierarchicStorage& child = *AStorage.GetChildByIndex(i);
    if (!list->OwnsObjects()) {
      // The identifier is resolved at once, so the object it names has to be registered before
      // this list is read. One that is not found gives a null pointer, which is still passed to
      // Add.
      const TUniqueID id = TUniqueID::FromText(child.GetValueAsString(std::string()));
      list->Add(dynamic_cast<TQvxObject*>(list->DefaultUIDRegister()->Get(id)));
      continue;
    }
    const TQvxObjectClass* itemClass =
        base_object_persisters::classOfChild(child, classes, [&] { return GetItemClass(child); });
    // With an error list an unknown type costs one warning and the child is skipped, so the rest
    // of the list is still read. Without one there is nowhere to report it and the load stops.
    if (!itemClass) {
      // A long name is cut short: each such child would otherwise keep a copy of it in the warnings.
      if (!AErrors)
        throw Exception(Format(
            "Unknown object type in %s: %s. Perhaps the class was not registered or the appropriate unit was not "
            "included in the executable?",
            {AStorage.NameForMessage(), child.NameForMessage()}));
      AErrors->AddError(hresWarning,
                        Format(TranslateText("Encountered unknown object type: %s."), {child.NameForMessage()}),
                        list->GetName(), list, nullptr);
      continue;
    }
    // The item takes its stored identifier as it is read, without a new one first (one without gets a
    // new one when asked for it).
    QvxPtr<TQvxObject> item;
    {
      // The scope covers the creation alone and ends before the item is loaded.
      const TDeferredUniqueIDScope deferred;
      item = CreateItem(list, itemClass);
    }
    // The item is filled before it joins the list. If loading throws, the QvxPtr still holds it;
    // release hands it over once it is complete. An item without a persister is added as it was
    // created.
    if (THPObject* persister = THierarchicPersisters::GetPersisterForObject(item.get()))
      persister->LoadObjectDirectlyFromStorage(item.get(), child, AErrors);
    list->Add(item.release());
  }
}

// ---------------------------------------------------------------------------
// THPQvxObservableObject

bool THPQvxObservableObject::IsIntrinsicPropertyPersisted(TQvxIntrinsicProperty* AProperty) {
  // Derived properties are left out of storage.
  return !AProperty->IsDerived();
}

// True means that AMappings points to a list. In any other case the caller gets false, and
// AMappings has been set to null before the lookup.
bool THPQvxObservableObject::GetLegacyIPNameMappings(TQvxObservableObject* AObject,
                                                     const TLegacyIPNameMappingList*& AMappings) {
  AMappings = nullptr;
  return TryGetLegacyIPNameMappings(&AObject->ObservableClassType(), AMappings) && AMappings;
}

void THPQvxObservableObject::AddPersistedProperty(TAdditionalPersistObjects& AList, TQvxIntrinsicProperty* AProperty,
                                                  const TLegacyIPNameMappingList* AMappings) {
  // The property is filed under its clean name, together with a flag telling whether it is empty.
  // Old names become alternatives: with a mapping from "OldE" to "NewE", the property "NewE" is
  // also found in a node called "OldE". Several old names may map to one new name, and the
  // comparison follows SameTextAscii.
  if (!IsIntrinsicPropertyPersisted(AProperty)) return;
  const std::string cleanName = AProperty->CleanName();
  TAdditionalPersister& entry = AList.Add(cleanName, AProperty, AProperty->IsEmpty());
  if (AMappings)
    for (const TLegacyIPNameMapping& mapping : *AMappings)
      if (SameTextAscii(mapping.NewName, cleanName)) entry.AddAlternativeStorageName(mapping.OldName);
}

void THPQvxObservableObject::AddAdditionalPersistObjects(TObject* AObject, TAdditionalPersistObjects& AList) {
  THPQvxObject::AddAdditionalPersistObjects(AObject, AList);
  auto* observable = static_cast<TQvxObservableObject*>(AObject);
  // Building the class's declarations also files its old property names.
  const int count = observable->GetIntrinsicPropertiesCount();
  const TLegacyIPNameMappingList* mappings = nullptr;
  const bool hasMappings = GetLegacyIPNameMappings(observable, mappings);
  for (int i = 0; i < count; ++i)
    AddPersistedProperty(AList, observable->GetIntrinsicProperty(i), hasMappings ? mappings : nullptr);
  // The list is made here when missing: reading needs it as the target.
  TQvxUserFeatureList* features = observable->GetUserFeatureList();
  // A list without features is flagged as empty. HandleNotFoundAdditionalObjectsSubStorageFor
  // stays silent about entries flagged this way.
  AList.Add("UserFeatures", features, features->Count() == 0);
}

// Reading the identity may have given the object another identifier. Features it already holds
// would still name the old one as their parent, so their ParentID is brought into line.
void THPQvxObservableObject::DoLoadObject(TObject* AObject, THierarchicStorage& AStorage, THPReadErrorList* AErrors) {
  THPQvxObject::DoLoadObject(AObject, AStorage, AErrors);
  auto* observable = static_cast<TQvxObservableObject*>(AObject);
  for (int i = 0; i < observable->GetUserFeaturesCount(); ++i)
    if (TQvxUserFeature* feature = observable->GetUserFeature(i))
      if (!TUniqueID::SameIDs(feature->ParentID(), observable->UniqueID()))
        feature->SetParentID(observable->UniqueID());
}

void THPQvxObservableObject::HandleNotFoundAdditionalObjectsSubStorageFor(TObject* AObject,
                                                                          TAdditionalPersister& AAdditionalObject,
                                                                          THierarchicStorage& AStorage,
                                                                          THPReadErrorList* AErrors) {
  THPQvxObject::HandleNotFoundAdditionalObjectsSubStorageFor(AObject, AAdditionalObject, AStorage, AErrors);
  // Nothing is reported without an error list or for an entry that would not have been written
  // anyway.
  if (!AErrors || AAdditionalObject.IsEmptyAndShouldNotBeWritten()) return;
  // Entries that are not intrinsic properties, such as the feature list, give null here and pass
  // without a message. The property itself is not changed, so it keeps the value it had before
  // loading.
  auto* property = dynamic_cast<TQvxIntrinsicProperty*>(AAdditionalObject.TargetObject());
  if (!property) return;
  auto* observable = static_cast<TQvxObservableObject*>(AObject);
  AErrors->AddError(hresInfo,
                    Format(TranslateText("Data for new property \"%s\" not found. The default value has been set."),
                           {property->Name()}),
                    observable->GetDescriptiveCaption(), observable, property);
}

// ---------------------------------------------------------------------------
// Parentable objects, feature lists, reference lists

const ClassInfo* THPQvxParentableObject::SupportedClass() const { return &TQvxParentableObject::StaticClassType(); }

void THPQvxParentableObject::AddAdditionalPersistObjects(TObject* AObject, TAdditionalPersistObjects& AList) {
  // The parent's identifier goes into the list ahead of the inherited entries.
  AList.Add("ParentId", static_cast<TQvxParentableObject*>(AObject)->ParentIDForStorage());
  THPQvxObservableObject::AddAdditionalPersistObjects(AObject, AList);
}

const ClassInfo* THPQvxUserFeatureList::SupportedClass() const { return &TQvxUserFeatureList::StaticClassType(); }

// A registered class that is no user feature is turned into null. The list loader then treats the
// child as an unknown type, with a warning or an exception, and no foreign object gets into the
// list.
const TQvxObjectClass* THPQvxUserFeatureList::GetItemClass(THierarchicStorage& AChildStorage) {
  const TQvxObjectClass* itemClass = THPQvxObjectList::GetItemClass(AChildStorage);
  return dynamic_cast<const TQvxUserFeatureClass*>(itemClass) ? itemClass : nullptr;
}

QvxPtr<TQvxObject> THPQvxUserFeatureList::CreateItem(TQvxObjectList* AList, const TQvxObjectClass* AClass) {
  auto* list = static_cast<TQvxUserFeatureList*>(AList);
  // A feature is created for the object that owns the list, whereas the inherited way passes just
  // the object manager.
  if (const auto* featureClass = dynamic_cast<const TQvxUserFeatureClass*>(AClass))
    return featureClass->Create(list->Parent());
  return THPQvxObjectList::CreateItem(AList, AClass);
}

const ClassInfo* THPQvxReferenceList::SupportedClass() const { return &TQvxReferenceList::StaticClassType(); }

// The inherited method is not called, so a reference list stores no identifier, name or version of
// its own. A null item is written as empty text, which keeps the later entries at their positions.
void THPQvxReferenceList::DoPersistObject(TObject* AObject, THierarchicStorage& AStorage) {
  auto* list = static_cast<TQvxReferenceList*>(AObject);
  for (int i = 0; i < list->Count(); ++i) {
    TQvxObject* item = list->GetItem(i);
    AStorage.AddChild("ItemID")->SetValueAsString(item ? item->UniqueID().AsText() : std::string());
  }
}

// No object is looked up here, so the list can be read before the objects it refers to. Each child
// gives a null placeholder and its identifier text at the same index: three children, the second
// one empty, give three null items and three texts, the second one "".
void THPQvxReferenceList::DoLoadObject(TObject* AObject, THierarchicStorage& AStorage, THPReadErrorList*) {
  auto* list = static_cast<TQvxReferenceList*>(AObject);
  // Checked before the list changes: a damaged entry leaves the list as it was.
  std::vector<std::string> ids;
  for (int i = 0; i < AStorage.GetChildCount(); ++i) {
    std::string text = AStorage.GetChildByIndex(i)->GetValueAsString(std::string());
    // The parsed identifier is dropped. The call is made because it raises an exception for
    // malformed text; empty text stands for a null item and is let through.
    if (!text.empty()) static_cast<void>(TUniqueID::FromText(text));
    ids.push_back(std::move(text));
  }
  list->PersistedGuidList().clear();
  list->Clear();
  for (std::size_t i = 0; i < ids.size(); ++i) list->Add(static_cast<TQvxObservableObject*>(nullptr));
  // The texts go in last, after the placeholders have been added, and entry i belongs to item i.
  list->PersistedGuidList() = std::move(ids);
}

// ---------------------------------------------------------------------------
// THPQvxSettings

const ClassInfo* THPQvxSettings::SupportedClass() const { return &TQvxSettings::StaticClassType(); }

void THPQvxSettings::DoPersistObject(TObject* AObject, THierarchicStorage& AStorage) {
  THPQvxObject::DoPersistObject(AObject, AStorage);
  auto* settings = static_cast<TQvxSettings*>(AObject);
  for (int i = 0; i < settings->GetIntrinsicPropertiesCount(); ++i) {
    TQvxIntrinsicProperty* property = settings->GetIntrinsicProperty(i);
    const std::string name = property->Name();
    // The name has already been written by the inherited method. Comments and derived properties
    // are left out of the storage.
    if (SameTextAscii(name, "Name") || SameTextAscii(name, "Comments") || property->IsDerived()) continue;
    if (THPObject* persister = THierarchicPersisters::GetPersisterForObject(property))
      persister->PersistObjectInSubStorage(property, AStorage);
  }
}

// The child's node name gives the class of the property, and its "Name" value tells which property
// it is. Children for different properties can therefore share one node name, which is what the
// class map makes use of.
void THPQvxSettings::DoLoadObject(TObject* AObject, THierarchicStorage& AStorage, THPReadErrorList* AErrors) {
  THPQvxObject::DoLoadObject(AObject, AStorage, AErrors);
  auto* settings = static_cast<TQvxSettings*>(AObject);
  std::unordered_map<std::int64_t, const TQvxObjectClass*> classes;
  for (int i = 0; i < AStorage.GetChildCount(); ++i) {
    THierarchicStorage& child = *AStorage.GetChildByIndex(i);
    // Children of kinds this program does not know are skipped.
    const auto* propertyClass = dynamic_cast<const TQvxIntrinsicPropertyClass*>(base_object_persisters::classOfChild(
        child, classes, [&] { return TQvxObjectClassRegistry::GetClassByTypeName(child.GetName()); }));
    // A name that is unknown and one that belongs to a class other than an intrinsic property both
    // end here, without a message even when there is an error list.
    if (!propertyClass) continue;
    const std::string name = child.GetNamedValue("Name");
    if (TQvxIntrinsicPropertyDeclaration::MakeCleanName(name).empty()) continue;
    // A property the settings do not have yet is made here, so stored properties are not lost when
    // nothing has asked for them before.
    TQvxIntrinsicProperty* property = settings->GetOrCreateIntrinsicProperty(name, propertyClass);
    // The stored identifier and name are applied before the property's own persister reads the
    // rest from the same node.
    ReadIdentity(property, child);
    if (THPObject* persister = THierarchicPersisters::GetPersisterForObject(property))
      persister->LoadObjectDirectlyFromStorage(property, child, AErrors);
  }
}

// ---------------------------------------------------------------------------
// Classes as type names

std::string ClassToTypeName(const ClassInfo* AClass) {
  // A fixed text stands for the null class, and TypeNameToClass turns it back into null.
  if (!AClass) return "__nil__";
  if (const auto* modelClass = dynamic_cast<const TQvxObjectClass*>(AClass)) return modelClass->GetObjectTypeName();
  // The plain class name is used for classes outside the model. TypeNameToClass searches the
  // registry of model classes, so the way back works for names registered there.
  return AClass->ClassName();
}

const ClassInfo* TypeNameToClass(const std::string& ATypeName) {
  if (ATypeName == "__nil__") return nullptr;
  const TQvxObjectClass* result = TQvxObjectClassRegistry::GetClassByTypeName(ATypeName);
  // Null is kept for "__nil__" alone; a name without a class raises an exception, so a caller can
  // tell the two apart.
  if (!result) throw Exception(Format("Could not find a class for type name %s!", {ATypeName}));
  return result;
}

// ---------------------------------------------------------------------------
// Registration

void RegisterBaseObjectPersisters() {
  // The registry takes ownership of each persister. A persister added here also needs its
  // counterpart in UnregisterBaseObjectPersisters.
  THierarchicPersisters::RegisterPersister(std::make_unique<THPQvxFallbackPersister>());
  THierarchicPersisters::RegisterPersister(std::make_unique<THPQvxObject>());
  THierarchicPersisters::RegisterPersister(std::make_unique<THPQvxObjectList>());
  THierarchicPersisters::RegisterPersister(std::make_unique<THPQvxObservableObject>());
  THierarchicPersisters::RegisterPersister(std::make_unique<THPQvxParentableObject>());
  THierarchicPersisters::RegisterPersister(std::make_unique<THPQvxUserFeatureList>());
  THierarchicPersisters::RegisterPersister(std::make_unique<THPQvxReferenceList>());
  RegisterIntrinsicPropertyPersisters();
  THierarchicPersisters::RegisterPersister(std::make_unique<THPQvxSettings>());
  THierarchicPersisters::RegisterPersister(std::make_unique<THPNilObject>());
}

void UnregisterBaseObjectPersisters() {
  // Takes the persisters out in the reverse order of their registration, by class, since no
  // pointers to them are kept here. The fallback goes last.
  THierarchicPersisters::UnregisterPersister(&THPNilObject::StaticClassType());
  THierarchicPersisters::UnregisterPersister(&THPQvxSettings::StaticClassType());
  UnregisterIntrinsicPropertyPersisters();
  for (const ClassInfo* c : {&THPQvxReferenceList::StaticClassType(), &THPQvxUserFeatureList::StaticClassType(),
                             &THPQvxParentableObject::StaticClassType(), &THPQvxObservableObject::StaticClassType(),
                             &THPQvxObjectList::StaticClassType(), &THPQvxObject::StaticClassType(),
                             &THPQvxFallbackPersister::StaticClassType()})
    THierarchicPersisters::UnregisterPersister(c);
}

}  // namespace qvx
