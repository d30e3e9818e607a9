// Persisters of the object model's base classes: any model object (its identity,
// "ID" and "Name"), lists of model objects (owning or referring), observable
// objects (one child per stored intrinsic property, named by its clean name),
// settings objects (one child per setting, named by its kind), the nil object
// and a fallback for objects no other persister serves.
//
// Also the class <-> type-name conversion used by persisters that keep a model
// class as a simple value.
#pragma once

#include <string>

#include "objects/QvxBaseClasses.h"
#include "objects/QvxObservableObject.h"
#include "storage/HierarchicPersisters.h"

namespace qvx {

class TQvxObjectList;
class TQvxUserFeatureList;

// Serves every object (support level 2147483647) and writes only a marker value.
class THPQvxFallbackPersister : public THPCustomObject {
  QVX_ASSOCIATION_CLASS(THPQvxFallbackPersister, THPCustomObject)
public:
  int GetSupportLevel(const ClassInfo* AClass) const override;
  // The object's class name.
  std::string GetDefaultStorageName(TObject* AObject) const override;
  const ClassInfo* SupportedClass() const override { return nullptr; }
  // The node's value becomes "*** FALLBACK PERSISTER ***".
  void DoPersistObject(TObject* AObject, THierarchicStorage& AStorage) override;
};

// Any model object: its identity, and for an object of a versioned class
// (storage/VersionedClasses.h) the named value "Version".
class THPQvxObject : public THPCustomObject {
  QVX_ASSOCIATION_CLASS(THPQvxObject, THPCustomObject)
public:
  // The object's type name.
  std::string GetDefaultStorageName(TObject* AObject) const override;
  const ClassInfo* SupportedClass() const override { return &TQvxObject::StaticClassType(); }
  // The version check, then the identity.
  void DoLoadObject(TObject* AObject, THierarchicStorage& AStorage, THPReadErrorList* AErrors) override;
  void DoPersistObject(TObject* AObject, THierarchicStorage& AStorage) override;

  // For an object of a versioned class: EStorageIncompatibleFile when the node's
  // "Version" is newer than the class's, or is no number; a node without one is
  // read (it was stored before the class had a version).
  static void CheckVersion(TQvxObject* AObject, THierarchicStorage& AStorage);

  // Named values "ID" (GUID text with braces, "{}" while the EmptyGuid toggle is
  // on) and "Name".
  static void WriteIdentity(TQvxObject* AObject, THierarchicStorage& AStorage);
  // A non-empty "ID" becomes the object's identifier (EConvertError for a text
  // that is no GUID); an identifier another object holds in the object's
  // register is left alone, so identifiers stay unique. A non-empty "Name"
  // becomes the object's name (an object other than a property that answers
  // that name already is not renamed: the rename would change nothing).
  static void ReadIdentity(TQvxObject* AObject, THierarchicStorage& AStorage);

  // The EmptyGuid toggle, read once at unit start.
  static bool EmptyGuidToggle();
  static void SetEmptyGuidToggle(bool AValue);
};

// Lists of model objects: an owning list keeps its items as children named by
// their type names, a referring list keeps "ItemID" children.
class THPQvxObjectList : public THPQvxObject {
  QVX_ASSOCIATION_CLASS(THPQvxObjectList, THPQvxObject)
public:
  const ClassInfo* SupportedClass() const override;
  void DoLoadObject(TObject* AObject, THierarchicStorage& AStorage, THPReadErrorList* AErrors) override;
  void DoPersistObject(TObject* AObject, THierarchicStorage& AStorage) override;

  // The registered class of the child's name as a type name, or null.
  virtual const TQvxObjectClass* GetItemClass(THierarchicStorage& AChildStorage);
  // A new item of the class in the list's object manager.
  virtual QvxPtr<TQvxObject> CreateItem(TQvxObjectList* AList, const TQvxObjectClass* AClass);
};

// Observable objects: identity, then one child per stored property.
class THPQvxObservableObject : public THPQvxObject {
  QVX_ASSOCIATION_CLASS(THPQvxObservableObject, THPQvxObject)
public:
  const ClassInfo* SupportedClass() const override { return &TQvxObservableObject::StaticClassType(); }
  // Each property that is persisted, under its clean name (old names of the
  // object's class as alternatives); an empty property is not written.
  void AddAdditionalPersistObjects(TObject* AObject, TAdditionalPersistObjects& AList) override;
  // Identity; then every feature of the object whose parent is another gets the
  // object as parent.
  void DoLoadObject(TObject* AObject, THierarchicStorage& AStorage, THPReadErrorList* AErrors) override;
  // An information entry for a property that a file does not hold.
  void HandleNotFoundAdditionalObjectsSubStorageFor(TObject* AObject, TAdditionalPersister& AAdditionalObject,
                                                    THierarchicStorage& AStorage, THPReadErrorList* AErrors) override;

  // True unless the property is derived.
  virtual bool IsIntrinsicPropertyPersisted(TQvxIntrinsicProperty* AProperty);
  // True when the object's own class declares old property names.
  virtual bool GetLegacyIPNameMappings(TQvxObservableObject* AObject, const TLegacyIPNameMappingList*& AMappings);

protected:
  // The property's entry, when it is persisted, under its clean name, with the
  // old names AMappings (when given) files for it as alternatives.
  void AddPersistedProperty(TAdditionalPersistObjects& AList, TQvxIntrinsicProperty* AProperty,
                            const TLegacyIPNameMappingList* AMappings);
};

// Parentable objects: "ParentId" (the parent's identifier) first, then as an
// observable object.
class THPQvxParentableObject : public THPQvxObservableObject {
  QVX_ASSOCIATION_CLASS(THPQvxParentableObject, THPQvxObservableObject)
public:
  const ClassInfo* SupportedClass() const override;
  void AddAdditionalPersistObjects(TObject* AObject, TAdditionalPersistObjects& AList) override;
};

// The user-feature list of an observable object: as an owning list, whose
// features are made with the list's parent.
class THPQvxUserFeatureList : public THPQvxObjectList {
  QVX_ASSOCIATION_CLASS(THPQvxUserFeatureList, THPQvxObjectList)
public:
  const ClassInfo* SupportedClass() const override;
  // Only feature classes: a child of another kind counts as unknown, so that
  // the list never holds an object that is no feature.
  const TQvxObjectClass* GetItemClass(THierarchicStorage& AChildStorage) override;
  QvxPtr<TQvxObject> CreateItem(TQvxObjectList* AList, const TQvxObjectClass* AClass) override;
};

// Lists of references: one "ItemID" child per item (empty for none), no
// identity. Reading keeps the identifier texts with an empty placeholder per
// entry; the list resolves them on the first read of an item, so that objects
// read later from the same file are found.
class THPQvxReferenceList : public THPQvxObject {
  QVX_ASSOCIATION_CLASS(THPQvxReferenceList, THPQvxObject)
public:
  const ClassInfo* SupportedClass() const override;
  // EConvertError for an entry that is neither empty nor an identifier.
  void DoLoadObject(TObject* AObject, THierarchicStorage& AStorage, THPReadErrorList* AErrors) override;
  void DoPersistObject(TObject* AObject, THierarchicStorage& AStorage) override;
};

// Settings objects: identity, then each setting as a child named by its kind
// holding "ID", "Name" and the value.
class THPQvxSettings : public THPQvxObject {
  QVX_ASSOCIATION_CLASS(THPQvxSettings, THPQvxObject)
public:
  const ClassInfo* SupportedClass() const override;
  void DoLoadObject(TObject* AObject, THierarchicStorage& AStorage, THPReadErrorList* AErrors) override;
  void DoPersistObject(TObject* AObject, THierarchicStorage& AStorage) override;
};

// The nil object: a node "NONE" with an empty value.
class THPNilObject : public THPCustomObject {
  QVX_ASSOCIATION_CLASS(THPNilObject, THPCustomObject)
public:
  // 0 for no class, -1 for any class.
  int GetSupportLevel(const ClassInfo* AClass) const override;
  std::string GetDefaultStorageName(TObject*) const override { return "NONE"; }
  const ClassInfo* SupportedClass() const override { return nullptr; }
  void DoPersistObject(TObject* AObject, THierarchicStorage& AStorage) override;
};

// The class's type name, "__nil__" for no class.
std::string ClassToTypeName(const ClassInfo* AClass);
// Null for "__nil__"; else the registered model class of that type name (any
// letter case): Exception "Could not find a class for type name %s!" when none.
const ClassInfo* TypeNameToClass(const std::string& ATypeName);

// Unit start and end: the base persisters, then the settings and nil persisters.
void RegisterBaseObjectPersisters();
void UnregisterBaseObjectPersisters();

}  // namespace qvx
