// How framework materials are stored in the hierarchic storage, and how a
// material read back gets its derived side again.
//
// A material's node: "ID" and "Name", one child per stored property of the
// material itself, "UserFeatures" (its property collections, each stored as an
// object of its class: its stored parameters by clean name and its own
// "UserFeatures"), "RootAPG" (the root group's type name, "__nil__" for none)
// and "ConstructionParameters" (only when the material has them). Derived
// collections are stored without properties; a material's stored "User" tree
// is not read: after a material is read, that tree is built afresh, every collection gets the parameters its groups
// declare where it lacks them, a user-defined soil gets its model's derived
// parameters, and the material is configured.
//
// The material list keeps only materials: a child naming any other class is
// an unknown object type (a warning, or an error without error list).
#pragma once

#include "storage/BaseObjectPersisters.h"

namespace qvx {

class THPQvxMaterialX : public THPQvxObservableObject {
  QVX_ASSOCIATION_CLASS(THPQvxMaterialX, THPQvxObservableObject)
public:
  const ClassInfo* SupportedClass() const override;
  // The inherited entries, then "RootAPG" and "ConstructionParameters".
  void AddAdditionalPersistObjects(TObject* AObject, TAdditionalPersistObjects& AList) override;
  // Forgets stored children left over from reads outside a material; the
  // material counts as under construction until its read ends.
  void BeforeLoadObject(TObject* AObject, THPReadErrorList* AErrors) override;
  // Stored construction parameters are read into an empty set; the frozen
  // copies it held are made again from the derived parameters of their names
  // once the material has them, holding the stored values.
  void LoadAdditionalObjects(TObject* AObject, THierarchicStorage& AStorage, THPReadErrorList* AErrors) override;
  // Rebuilds the derived side (also after a failed read).
  void AfterLoadObject(TObject* AObject, THPReadErrorList* AErrors) override;

  // "__nil__" gives null; otherwise the registered root group of that type
  // name; Exception "Could not find a class for type name %s!" for a text that
  // names no registered root group (another class included).
  static const ClassInfo* RootAPGFromText(const std::string& AText);
};

class THPMXPropertyCollection : public THPQvxObservableObject {
  QVX_ASSOCIATION_CLASS(THPMXPropertyCollection, THPQvxObservableObject)
public:
  const ClassInfo* SupportedClass() const override;
  // Nothing of a material's stored "User" tree is read (the material's read
  // builds it afresh); any other collection as below.
  void LoadObjectDirectlyFromStorage(TObject* AObject, THierarchicStorage& ASourceStorage,
                                     THPReadErrorList* AErrors) override;
  // A persistent collection first gets a property for every stored child that
  // a group declares for it by collection and name alone (a second child of
  // one name adds nothing); then the inherited read. Other children are read
  // after the material's groups have populated the collection, into the
  // parameter of their name, and skipped when there is none.
  void DoLoadObject(TObject* AObject, THierarchicStorage& AStorage, THPReadErrorList* AErrors) override;
  // As an observable object's, without making what a collection makes only when
  // asked for: a declared property not made yet whose new instance would be
  // derived, or empty and not stored in the node being read (always when
  // writing), is left out, as is a feature list not made yet that the node
  // does not hold. Either would be skipped when made: derived, or empty and
  // so neither written nor reported missing.
  void AddAdditionalPersistObjects(TObject* AObject, TAdditionalPersistObjects& AList) override;
  // As the inherited read, each entry's node found through one index of the
  // node's children by name (the first child of a name, as a lookup by name
  // finds it) instead of a walk of the children for each entry.
  void LoadAdditionalObjects(TObject* AObject, THierarchicStorage& AStorage, THPReadErrorList* AErrors) override;
};

class THPMXPropertyCollectionUserDefined : public THPMXPropertyCollection {
  QVX_ASSOCIATION_CLASS(THPMXPropertyCollectionUserDefined, THPMXPropertyCollection)
public:
  const ClassInfo* SupportedClass() const override;
  // The stored parameters of the user-defined model that the parent
  // collection's "DllFileDirect" and "ModelInDLLDirect" name, then the inherited read.
  void DoLoadObject(TObject* AObject, THierarchicStorage& AStorage, THPReadErrorList* AErrors) override;
};

class THPQvxMaterialXList : public THPQvxObjectList {
  QVX_ASSOCIATION_CLASS(THPQvxMaterialXList, THPQvxObjectList)
public:
  const ClassInfo* SupportedClass() const override;
  // Only material classes.
  const TQvxObjectClass* GetItemClass(THierarchicStorage& AChildStorage) override;
};

// The framework's persisters, unless "USE_LEGACY_MATERIALS" is on (again: no change).
void RegisterMaterialXPersisters();
void UnregisterMaterialXPersisters();

}  // namespace qvx
