// Persisters: objects that write one kind of object into a node of the
// hierarchic storage and read it back. THierarchicPersisters is the registry
// that finds, for an object's class, the registered persister that fits best
// (the one of the nearest registered ancestor class, the first registered on a
// tie), and offers the entry points that load an object from a file or stream
// and persist it into one. THPCustomObject fixes the order in which an object's
// own data and its additional objects (named sub-objects, each written by its
// own persister into a child node) are loaded and saved, with hooks around each
// step. Problems that do not stop reading are collected as read errors.
//
// Objects are handed over as TObject* together with their class reference; the
// templated entry points take the class from the object's ClassType(), so any
// class with a ClassType() that returns a ClassInfo works (a null object stands
// for "no class").
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/Associations.h"
#include "core/UniqueID.h"
#include "runtime/ClassInfo.h"
#include "runtime/DateTime.h"
#include "runtime/Enum.h"
#include "runtime/NameIndex.h"
#include "runtime/Object.h"
#include "storage/HierarchicStorage.h"

namespace qvx {

class TAdditionalPersister;
class TAdditionalPersistObjects;
class THPReadErrorList;

// The class reference of an object as the persister lookup sees it.
template <class T>
const ClassInfo* PersistedClassOf(const T* AObject) {
  return AObject ? &static_cast<const ClassInfo&>(AObject->ClassType()) : nullptr;
}

// --- Read errors ---------------------------------------------------------------

#define QVX_HP_READ_ERROR_SEVERITY(X) X(hresInfo) X(hresWarning) X(hresError)
QVX_ENUM(THPReadErrorSeverity, std::uint8_t, QVX_HP_READ_ERROR_SEVERITY)
#undef QVX_HP_READ_ERROR_SEVERITY
using enum THPReadErrorSeverity;

// One message with the objects it concerns (not owned).
class THPReadError {
public:
  THPReadError(THPReadErrorSeverity ASeverity, std::string AError);
  // Adds the target when the name is not empty.
  THPReadError(THPReadErrorSeverity ASeverity, std::string AError, const std::string& ATargetObjectName,
               TObject* ATargetObject, TObject* AOffendingObject);

  const std::string& Error() const { return FError; }
  THPReadErrorSeverity Severity() const { return FSeverity; }

  // Ignored when the name is empty or already listed (without regard to case).
  void AddTargetObject(const std::string& AObjectName, TObject* ATargetObject, TObject* AOffendingObject);
  void Delete(int AIndex);
  // Nothing when the name is not listed.
  void RemoveTargetObject(const std::string& AObjectName);
  int TargetObjectsCount() const { return static_cast<int>(FTargets.size()); }
  TObject* GetTargetObject(int AIndex) const;
  std::string GetTargetObjectName(int AIndex) const;
  TObject* GetOffendingObject(int AIndex) const;
  // The names as a comma text, with ", " between them and double quotes removed.
  std::string TargetObjectNamesCommaSeparated() const;

private:
  struct TTarget {
    std::string Name;
    TObject* Target = nullptr;
    TObject* Offending = nullptr;
  };
  const TTarget& at(int AIndex) const;

  std::string FError;
  THPReadErrorSeverity FSeverity = hresInfo;
  std::vector<TTarget> FTargets;
  // The targets' positions by name: a load that finds many objects at fault stays linear.
  TNameIndex FTargetIndex;
};

// The read errors of one load, one entry per (severity, message).
class THPReadErrorList {
public:
  int Count() const { return static_cast<int>(FErrors.size()); }
  THPReadError& Items(int AIndex) const;
  // The entry of that severity and exactly that text, appended when there is none.
  THPReadError& GetError(THPReadErrorSeverity ASeverity, const std::string& AError);
  // GetError, then AddTargetObject: repeated problems collect their objects under one message.
  void AddError(THPReadErrorSeverity ASeverity, const std::string& AError, const std::string& AObjectName,
                TObject* ATargetObject, TObject* AOffendingObject);
  // Adds each target of another error under its severity and text.
  void AddError(const THPReadError& AError);
  // Errors first, then warnings, then information.
  void SortByDecreasingSeverity();
  void Clear() {
    FErrors.clear();
    FByText.clear();
  }

private:
  std::vector<std::unique_ptr<THPReadError>> FErrors;
  // The entries by severity and text (the severity's ordinal, then the text); the texts hashed and compared count
  // in NameBytesRead.
  std::unordered_map<std::string, THPReadError*, TCountedExactHash, TCountedExactEqual> FByText;
};

// --- Persisters ----------------------------------------------------------------

// The persister interface. One registered instance serves every object of its classes.
class THPObject : public TAssociation {
  QVX_ASSOCIATION_CLASS(THPObject, TAssociation)
public:
  // -1 does not fit, 0 fits exactly, larger numbers fit less well. -1 here.
  int GetSupportLevel(const ClassInfo* AClass) const override;
  // The name of the node that holds the object.
  virtual std::string GetDefaultStorageName(TObject* AObject) const = 0;
  virtual void LoadObjectDirectlyFromStorage(TObject* AObject, THierarchicStorage& ASourceStorage,
                                             THPReadErrorList* AErrors) = 0;
  virtual void LoadObjectFromSubStorage(TObject* AObject, THierarchicStorage& AParentStorage,
                                        THPReadErrorList* AErrors) = 0;
  // A new root of AStorageClass holding the object; owned by the caller.
  virtual std::unique_ptr<THierarchicStorage> BuildStorageFor(TObject* AObject, TStorageClass AStorageClass) = 0;
  virtual void PersistObjectDirectlyInStorage(TObject* AObject, THierarchicStorage& ATargetStorage) = 0;
  virtual void PersistObjectInSubStorage(TObject* AObject, THierarchicStorage& AParentStorage) = 0;
};

// The base of concrete persisters.
class THPCustomObject : public THPObject {
  QVX_ASSOCIATION_CLASS(THPCustomObject, THPObject)
public:
  // The inheritance distance from AClass up to SupportedClass, -1 when AClass
  // does not descend from it (and for no class).
  int GetSupportLevel(const ClassInfo* AClass) const override;

  // BeforeLoadObject, DoLoadObject, LoadAdditionalObjects, then AfterLoadObject
  // (also when the steps before failed; the failure goes on to the caller).
  void LoadObjectDirectlyFromStorage(TObject* AObject, THierarchicStorage& ASourceStorage,
                                     THPReadErrorList* AErrors) override;
  // Raises "Expected to find substorage \"%s\" in \"%s\", but it's missing!".
  void LoadObjectFromSubStorage(TObject* AObject, THierarchicStorage& AParentStorage,
                                THPReadErrorList* AErrors) override;
  std::unique_ptr<THierarchicStorage> BuildStorageFor(TObject* AObject, TStorageClass AStorageClass) override;
  // DoPersistObject, then PersistAdditionalObjects.
  void PersistObjectDirectlyInStorage(TObject* AObject, THierarchicStorage& ATargetStorage) override;
  // A child named by GetDefaultStorageName, written directly.
  void PersistObjectInSubStorage(TObject* AObject, THierarchicStorage& AParentStorage) override;

  // The object's additional objects; none in the base.
  virtual void AddAdditionalPersistObjects(TObject* AObject, TAdditionalPersistObjects& AList);
  // The object's own data; nothing in the base.
  virtual void DoLoadObject(TObject* AObject, THierarchicStorage& AStorage, THPReadErrorList* AErrors);
  virtual void DoPersistObject(TObject* AObject, THierarchicStorage& AStorage);
  virtual void BeforeLoadObject(TObject* AObject, THPReadErrorList* AErrors);
  virtual void AfterLoadObject(TObject* AObject, THPReadErrorList* AErrors);
  virtual void BeforeLoadAdditionalObject(TObject* AObject, TAdditionalPersister& AAdditionalObject);
  virtual void AfterLoadAdditionalObject(TObject* AObject, TAdditionalPersister& AAdditionalObject);
  virtual void LoadAdditionalObjects(TObject* AObject, THierarchicStorage& AStorage, THPReadErrorList* AErrors);
  virtual void PersistAdditionalObjects(TObject* AObject, THierarchicStorage& AStorage);
  // The class of objects this persister writes (null: none).
  virtual const ClassInfo* SupportedClass() const = 0;
  // Called when no child node exists for an additional object; the base does nothing.
  virtual void HandleNotFoundAdditionalObjectsSubStorageFor(TObject* AObject, TAdditionalPersister& AAdditionalObject,
                                                            THierarchicStorage& AStorage, THPReadErrorList* AErrors);

protected:
  // The child of AParentStorage named by GetDefaultStorageName; raises "Expected to
  // find substorage \"%s\" in \"%s\", but it's missing!" when there is none.
  THierarchicStorage& ExpectedSubStorage(TObject* AObject, THierarchicStorage& AParentStorage);
  // Reads each entry of AList from the child AFindChild gives for its storage
  // name, or else for one of its older names, between the Before/After hooks;
  // an entry without a child goes to HandleNotFoundAdditionalObjectsSubStorageFor.
  void LoadAdditionalObjectsOfList(TObject* AObject, THierarchicStorage& AStorage, THPReadErrorList* AErrors,
                                   TAdditionalPersistObjects& AList,
                                   const std::function<THierarchicStorage*(const std::string&)>& AFindChild);
};

// --- Additional objects ----------------------------------------------------------

// One additional object of a persisted object: a child node name (with older
// names tried when it is missing), the object and its persister.
class TAdditionalPersister {
public:
  // Looks up the persister of the object (of class AClass); raises "Unknown
  // persister for object at %d" (the object's address) when there is none.
  TAdditionalPersister(std::string AStorageName, std::vector<std::string> AAlternativeStorageNames, TObject* AObject,
                       const ClassInfo* AClass, std::unique_ptr<TObject> AOwnedObject,
                       bool AIsEmptyAndShouldNotBeWritten);
  ~TAdditionalPersister();
  TAdditionalPersister(const TAdditionalPersister&) = delete;
  TAdditionalPersister& operator=(const TAdditionalPersister&) = delete;

  void AddAlternativeStorageName(const std::string& AStorageName) { FAlternativeStorageNames.push_back(AStorageName); }

  const std::string& StorageName() const { return FStorageName; }
  const std::vector<std::string>& AlternativeStorageNames() const { return FAlternativeStorageNames; }
  bool OwnsObject() const { return FOwnedObject != nullptr; }
  TObject* TargetObject() const { return FObject; }
  THPObject* Persister() const { return FPersister; }
  bool IsEmptyAndShouldNotBeWritten() const { return FIsEmptyAndShouldNotBeWritten; }

private:
  std::string FStorageName;
  std::vector<std::string> FAlternativeStorageNames;
  std::unique_ptr<TObject> FOwnedObject;
  TObject* FObject = nullptr;
  THPObject* FPersister = nullptr;
  bool FIsEmptyAndShouldNotBeWritten = false;
};

// The additional objects of one object, in the order of their child nodes.
class TAdditionalPersistObjects {
public:
  using TClassToTextFunc = std::function<std::string(const ClassInfo*)>;
  using TTextToClassFunc = std::function<const ClassInfo*(const std::string&)>;

  // An object the caller owns (its class from ClassType()).
  template <class T>
  TAdditionalPersister& Add(const std::string& AStorageName, T* AObject, bool AIsEmptyAndShouldNotBeWritten = false) {
    return AddObject(AStorageName, AObject, PersistedClassOf(AObject), AIsEmptyAndShouldNotBeWritten);
  }
  TAdditionalPersister& AddObject(const std::string& AStorageName, TObject* AObject, const ClassInfo* AClass,
                                  bool AIsEmptyAndShouldNotBeWritten = false);
  // A variable of the caller, wrapped in a simple-value object owned by the
  // entry; loading writes into the variable, which must outlive the list.
  TAdditionalPersister& Add(const std::string& AStorageName, bool& AValue, bool AIsEmptyAndShouldNotBeWritten = false);
  TAdditionalPersister& Add(const std::string& AStorageName, std::uint8_t& AValue,
                            bool AIsEmptyAndShouldNotBeWritten = false);
  TAdditionalPersister& Add(const std::string& AStorageName, std::int32_t& AValue,
                            bool AIsEmptyAndShouldNotBeWritten = false);
  TAdditionalPersister& Add(const std::string& AStorageName, std::int64_t& AValue,
                            bool AIsEmptyAndShouldNotBeWritten = false);
  TAdditionalPersister& Add(const std::string& AStorageName, double& AValue,
                            bool AIsEmptyAndShouldNotBeWritten = false);
  TAdditionalPersister& Add(const std::string& AStorageName, TUniqueID& AValue,
                            bool AIsEmptyAndShouldNotBeWritten = false);
  TAdditionalPersister& Add(const std::string& AStorageName, std::string& AValue,
                            bool AIsEmptyAndShouldNotBeWritten = false);
  TAdditionalPersister& AddDateTime(const std::string& AStorageName, TDateTime& AValue,
                                    bool AIsEmptyAndShouldNotBeWritten = false);
  TAdditionalPersister& AddClass(const std::string& AStorageName, const ClassInfo*& AClass,
                                 TClassToTextFunc AClassToTextFunc, TTextToClassFunc ATextToClassFunc,
                                 bool AIsEmptyAndShouldNotBeWritten = false);
  // An object the entry owns: a wrapper made for this list (class AClass).
  TAdditionalPersister& AddOwnedObject(const std::string& AStorageName, std::unique_ptr<TObject> AObject,
                                       const ClassInfo* AClass, bool AIsEmptyAndShouldNotBeWritten = false) {
    return addOwned(AStorageName, std::move(AObject), AClass, AIsEmptyAndShouldNotBeWritten);
  }

  int Count() const { return static_cast<int>(FItems.size()); }
  TAdditionalPersister& Items(int AIndex) const;
  // The first entry whose storage name equals AStorageName without regard to case, or null.
  TAdditionalPersister* GetByStorageName(std::string_view AStorageName) const;
  // Removes (and frees) the first entry whose target is AObject; its index or -1.
  int RemoveObject(const TObject* AObject);
  // Removes the first entry whose storage name is exactly AStorageName; its index or -1.
  int RemoveByStorageName(std::string_view AStorageName);

private:
  TAdditionalPersister& addOwned(const std::string& AStorageName, std::unique_ptr<TObject> AObject,
                                 const ClassInfo* AClass, bool AIsEmptyAndShouldNotBeWritten);

  std::vector<std::unique_ptr<TAdditionalPersister>> FItems;
};

// --- The registry ----------------------------------------------------------------

class THierarchicPersisters : public TClassObjectAssociations<THierarchicPersisters> {
public:
  // Takes ownership. Raises "An association object of type \"%s\" has already
  // been registered" for a second instance of a registered class.
  static THPObject* RegisterPersister(std::unique_ptr<THPObject> APersister);
  // Removes and frees the instance, or the instance of that class.
  static void UnregisterPersister(THPObject* APersister);
  static void UnregisterPersister(const ClassInfo* APersisterClass);

  // The best persister for the class (null: for no class), or null.
  static THPObject* GetPersisterFor(const ClassInfo* AClass);
  template <class T>
  static THPObject* GetPersisterForObject(const T* AObject) {
    return GetPersisterFor(PersistedClassOf(AObject));
  }

  // Loads the object from a file (a stream) through a root of AStorageClass
  // named AStorageName (trimmed), or the persister's default storage name when
  // that is empty. Raises "No persister found for class \"%s\"" when no
  // persister fits the object.
  static void LoadObject(TObject* AObject, const ClassInfo* AClass, const std::string& AFileName,
                         TStorageClass AStorageClass, THPReadErrorList* AErrors, const std::string& AStorageName = "");
  static void LoadObject(TObject* AObject, const ClassInfo* AClass, TStream& AStream, TStorageClass AStorageClass,
                         THPReadErrorList* AErrors, const std::string& AStorageName = "");
  // Writes the object into a new root of AStorageClass (named by the persister's
  // default storage name) and saves it to the file (creating folders) or stream.
  static void PersistObject(TObject* AObject, const ClassInfo* AClass, const std::string& AFileName,
                            TStorageClass AStorageClass);
  static void PersistObject(TObject* AObject, const ClassInfo* AClass, TStream& AStream, TStorageClass AStorageClass);

  template <class T, class Source>
  static void LoadObject(T* AObject, Source&& ASource, TStorageClass AStorageClass, THPReadErrorList* AErrors,
                         const std::string& AStorageName = "") {
    LoadObject(AObject, PersistedClassOf(AObject), std::forward<Source>(ASource), AStorageClass, AErrors, AStorageName);
  }
  template <class T, class Target>
  static void PersistObject(T* AObject, Target&& ATarget, TStorageClass AStorageClass) {
    PersistObject(AObject, PersistedClassOf(AObject), std::forward<Target>(ATarget), AStorageClass);
  }

private:
  static THPObject* requirePersister(const ClassInfo* AClass);
  // A root storage named AStorageName (else by the persister), filled by ALoad,
  // then read into AObject.
  static void loadObject(TObject* AObject, const ClassInfo* AClass, TStorageClass AStorageClass,
                         THPReadErrorList* AErrors, const std::string& AStorageName,
                         const std::function<void(THierarchicStorage&)>& ALoad);
};

}  // namespace qvx
