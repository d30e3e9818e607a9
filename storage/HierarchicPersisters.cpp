/*
 * Moves objects to and from a tree of named storages and gathers the problems met while loading.
 * THierarchicPersisters finds the persister for a class, makes a root storage and lets the
 * persister fill the object from it, or fill it from the object. THPCustomObject handles the
 * object's own data first, then the additional objects listed by AddAdditionalPersistObjects, each
 * in a child storage with a persister of its own, so the work recurses down the tree. Simple
 * variables join that list through wrapper objects that hold their address. Read errors are merged
 * by severity and text, so one error can name several target objects.
 */
#include "storage/HierarchicPersisters.h"

#include <algorithm>
#include <cstdint>

#include "runtime/AsciiText.h"
#include "runtime/Format.h"
#include "runtime/Streams.h"
#include "storage/SimpleValuePersisters.h"

namespace qvx {

namespace hierarchic_persisters_detail {

// A name as the run-time library's comma text writes it: quoted (inner quotes
// doubled) when it is empty or holds a blank, a control character, a comma or a quote.
std::string CommaTextItem(const std::string& name) {
  // The cast to unsigned char matters: where char is signed, the bytes of a non-ASCII UTF-8
  // character are negative and would pass as control characters, quoting names that need no
  // quotes.
  const bool quote = name.empty() || std::any_of(name.begin(), name.end(), [](char c) {
                       return static_cast<unsigned char>(c) <= ' ' || c == ',' || c == '"';
                     });
  if (!quote) return name;
  std::string text = "\"";
  for (char c : name) {
    // An inner quote is written twice, so a"b becomes "a""b".
    if (c == '"') text += '"';
    text += c;
  }
  return text + "\"";
}

std::string ClassNameOf(const ClassInfo* AClass) { return AClass ? AClass->ClassName() : "<nil>"; }

}  // namespace hierarchic_persisters_detail

using namespace hierarchic_persisters_detail;

// ---------------------------------------------------------------------------
// THPReadError

THPReadError::THPReadError(THPReadErrorSeverity ASeverity, std::string AError)
    : FError(std::move(AError)), FSeverity(ASeverity) {}

// An empty target name gives an error without targets; the two object pointers are then dropped.
THPReadError::THPReadError(THPReadErrorSeverity ASeverity, std::string AError, const std::string& ATargetObjectName,
                           TObject* ATargetObject, TObject* AOffendingObject)
    : THPReadError(ASeverity, std::move(AError)) {
  if (!ATargetObjectName.empty()) AddTargetObject(ATargetObjectName, ATargetObject, AOffendingObject);
}

// The first entry for a name wins: a later call with the same name changes nothing, even if it
// brings other objects. An empty name is ignored. The object pointers are stored as given and not
// owned here.
void THPReadError::AddTargetObject(const std::string& AObjectName, TObject* ATargetObject, TObject* AOffendingObject) {
  if (AObjectName.empty()) return;
  const auto nameAt = [this](std::size_t i) -> std::string_view { return FTargets[i].Name; };
  if (FTargetIndex.Find(AObjectName, FTargets.size(), nameAt) != TNameIndex::npos) return;
  FTargets.push_back({AObjectName, ATargetObject, AOffendingObject});
}

// The one bounds check behind the indexed getters and Delete; a negative index fails as well as
// one past the end.
const THPReadError::TTarget& THPReadError::at(int AIndex) const {
  if (AIndex < 0 || AIndex >= TargetObjectsCount()) throw EListError(Format("List index out of bounds (%d)", {AIndex}));
  return FTargets[static_cast<std::size_t>(AIndex)];
}

void THPReadError::Delete(int AIndex) {
  // Called only for its bounds check, so that a bad index throws before erase can run on an
  // invalid iterator.
  at(AIndex);
  FTargets.erase(FTargets.begin() + AIndex);
  // Erasing moves the later targets down by one, so positions held by the name index no longer fit
  // and it has to start again.
  FTargetIndex.Reset();
}

// Does nothing when the name is not among the targets, unlike Delete, which throws for a bad
// index.
void THPReadError::RemoveTargetObject(const std::string& AObjectName) {
  const std::size_t at = FTargetIndex.Find(AObjectName, FTargets.size(),
                                           [this](std::size_t i) -> std::string_view { return FTargets[i].Name; });
  if (at == TNameIndex::npos) return;
  FTargets.erase(FTargets.begin() + static_cast<std::ptrdiff_t>(at));
  FTargetIndex.Reset();
}

TObject* THPReadError::GetTargetObject(int AIndex) const { return at(AIndex).Target; }
std::string THPReadError::GetTargetObjectName(int AIndex) const { return at(AIndex).Name; }
TObject* THPReadError::GetOffendingObject(int AIndex) const { return at(AIndex).Offending; }

// Builds comma text first and then turns it into text for display: quotes are dropped and a blank
// follows every comma. The names "a b" and "c" give "a b",c and then a b, c. A comma inside a name
// gets a blank too, so the result cannot be split back into names reliably.
std::string THPReadError::TargetObjectNamesCommaSeparated() const {
  std::string commaText;
  for (std::size_t i = 0; i < FTargets.size(); ++i) {
    if (i > 0) commaText += ',';
    commaText += CommaTextItem(FTargets[i].Name);
  }
  std::string result;
  for (char c : commaText) {
    if (c == '"') continue;
    result += c;
    if (c == ',') result += ' ';
  }
  return result;
}

// ---------------------------------------------------------------------------
// THPReadErrorList

THPReadError& THPReadErrorList::Items(int AIndex) const {
  if (AIndex < 0 || AIndex >= Count()) throw EListError(Format("List index out of bounds (%d)", {AIndex}));
  return *FErrors[static_cast<std::size_t>(AIndex)];
}

// Finds the error with this severity and text or adds it. The key is one character for the
// severity followed by the text, so the same text under two severities makes two errors, while a
// repeat returns the existing one with its targets.
THPReadError& THPReadErrorList::GetError(THPReadErrorSeverity ASeverity, const std::string& AError) {
  std::string key(1, static_cast<char>(Ord(ASeverity)));
  key += AError;
  if (const auto it = FByText.find(key); it != FByText.end()) return *it->second;
  FErrors.push_back(std::make_unique<THPReadError>(ASeverity, AError));
  // The map points at the error objects, not at places in the vector. They are held by unique_ptr,
  // so these pointers survive both growth of the vector and sorting. Code that removes an error
  // from FErrors must also remove its key here.
  FByText.emplace(std::move(key), FErrors.back().get());
  return *FErrors.back();
}

void THPReadErrorList::AddError(THPReadErrorSeverity ASeverity, const std::string& AError,
                                const std::string& AObjectName, TObject* ATargetObject, TObject* AOffendingObject) {
  GetError(ASeverity, AError).AddTargetObject(AObjectName, ATargetObject, AOffendingObject);
}

// Merges a whole error: its targets join those already recorded under the same severity and text,
// and names already present are skipped. An error without targets still gets its entry in the
// list.
void THPReadErrorList::AddError(const THPReadError& AError) {
  THPReadError& target = GetError(AError.Severity(), AError.Error());
  for (int i = 0; i < AError.TargetObjectsCount(); ++i)
    target.AddTargetObject(AError.GetTargetObjectName(i), AError.GetTargetObject(i), AError.GetOffendingObject(i));
}

// The sort is stable, so errors of equal severity stay in the order they were added. Severities 1,
// 3, 1 become 3, 1, 1 with the two ones in their old order. Indexes passed to Items before the
// sort may mean other errors afterwards.
void THPReadErrorList::SortByDecreasingSeverity() {
  std::stable_sort(FErrors.begin(), FErrors.end(),
                   [](const auto& a, const auto& b) { return Ord(a->Severity()) > Ord(b->Severity()); });
}

// ---------------------------------------------------------------------------
// THPObject and THPCustomObject

int THPObject::GetSupportLevel(const ClassInfo*) const { return -1; }

// Gives -1, the same answer as THPObject gives for every class, when either class is null;
// otherwise the distance from AClass to the supported class decides.
int THPCustomObject::GetSupportLevel(const ClassInfo* AClass) const {
  const ClassInfo* supported = SupportedClass();
  if (!AClass || !supported) return -1;
  return AClass->InheritanceDistance(*supported);
}

// The object's own data is loaded before its additional objects, so AddAdditionalPersistObjects
// can already rely on what DoLoadObject set.
void THPCustomObject::LoadObjectDirectlyFromStorage(TObject* AObject, THierarchicStorage& ASourceStorage,
                                                    THPReadErrorList* AErrors) {
  BeforeLoadObject(AObject, AErrors);
  try {
    DoLoadObject(AObject, ASourceStorage, AErrors);
    LoadAdditionalObjects(AObject, ASourceStorage, AErrors);
  } catch (...) {
    // AfterLoadObject also runs when loading fails, so whatever BeforeLoadObject began can be
    // ended there; the error then travels on. If BeforeLoadObject itself throws, AfterLoadObject
    // is not called. An override must cope with a half-loaded object.
    AfterLoadObject(AObject, AErrors);
    throw;
  }
  AfterLoadObject(AObject, AErrors);
}

// Looks the child up under the name that PersistObjectInSubStorage writes, so
// GetDefaultStorageName has to give the same name for the object at saving and at loading. A
// missing child is an exception here, not an entry in the error list.
THierarchicStorage& THPCustomObject::ExpectedSubStorage(TObject* AObject, THierarchicStorage& AParentStorage) {
  const std::string name = GetDefaultStorageName(AObject);
  THierarchicStorage* child = AParentStorage.GetChildByName(name);
  if (!child)
    throw Exception(
        Format("Expected to find substorage \"%s\" in \"%s\", but it's missing!", {name, AParentStorage.GetName()}));
  return *child;
}

void THPCustomObject::LoadObjectFromSubStorage(TObject* AObject, THierarchicStorage& AParentStorage,
                                               THPReadErrorList* AErrors) {
  LoadObjectDirectlyFromStorage(AObject, ExpectedSubStorage(AObject, AParentStorage), AErrors);
}

// The root takes the object's default storage name, which is also what loadObject falls back on
// when it is given no name. The caller owns the finished tree.
std::unique_ptr<THierarchicStorage> THPCustomObject::BuildStorageFor(TObject* AObject, TStorageClass AStorageClass) {
  std::unique_ptr<THierarchicStorage> root = AStorageClass->Create(GetDefaultStorageName(AObject));
  PersistObjectDirectlyInStorage(AObject, *root);
  return root;
}

// Keeps the same order as loading: own data first, then the additional objects.
void THPCustomObject::PersistObjectDirectlyInStorage(TObject* AObject, THierarchicStorage& ATargetStorage) {
  DoPersistObject(AObject, ATargetStorage);
  PersistAdditionalObjects(AObject, ATargetStorage);
}

void THPCustomObject::PersistObjectInSubStorage(TObject* AObject, THierarchicStorage& AParentStorage) {
  PersistObjectDirectlyInStorage(AObject, *AParentStorage.AddChild(GetDefaultStorageName(AObject)));
}

// The hooks do nothing by default, so a persister overrides only those it needs. One that
// overrides just AddAdditionalPersistObjects can already load and save, since both directions work
// from that list.
void THPCustomObject::AddAdditionalPersistObjects(TObject*, TAdditionalPersistObjects&) {}
void THPCustomObject::DoLoadObject(TObject*, THierarchicStorage&, THPReadErrorList*) {}
void THPCustomObject::DoPersistObject(TObject*, THierarchicStorage&) {}
void THPCustomObject::BeforeLoadObject(TObject*, THPReadErrorList*) {}
void THPCustomObject::AfterLoadObject(TObject*, THPReadErrorList*) {}
void THPCustomObject::BeforeLoadAdditionalObject(TObject*, TAdditionalPersister&) {}
void THPCustomObject::AfterLoadAdditionalObject(TObject*, TAdditionalPersister&) {}
// By default a missing child storage is passed over silently: no error is recorded and the target
// keeps the value it had before loading.
void THPCustomObject::HandleNotFoundAdditionalObjectsSubStorageFor(TObject*, TAdditionalPersister&, THierarchicStorage&,
                                                                   THPReadErrorList*) {}

void THPCustomObject::LoadAdditionalObjects(TObject* AObject, THierarchicStorage& AStorage, THPReadErrorList* AErrors) {
  // The list is built afresh for each load and destroyed at the end, together with the wrappers it
  // owns. Variables added to it must therefore outlive this call, which fields of AObject do.
  TAdditionalPersistObjects list;
  AddAdditionalPersistObjects(AObject, list);
  // The search for a child is passed in as a function, so the same loop can serve a caller that
  // finds children in another way.
  LoadAdditionalObjectsOfList(AObject, AStorage, AErrors, list,
                              [&AStorage](const std::string& AName) { return AStorage.GetChildByName(AName); });
}

void THPCustomObject::LoadAdditionalObjectsOfList(
    TObject* AObject, THierarchicStorage& AStorage, THPReadErrorList* AErrors, TAdditionalPersistObjects& AList,
    const std::function<THierarchicStorage*(const std::string&)>& AFindChild) {
  for (int i = 0; i < AList.Count(); ++i) {
    TAdditionalPersister& entry = AList.Items(i);
    THierarchicStorage* child = AFindChild(entry.StorageName());
    // The main name has precedence, then the alternatives in their order. With main name "Size"
    // and alternatives "Width" and "W", a storage holding only "W" is found on the third try.
    // Saving uses the main name alone, so data read under an alternative is written back under the
    // main one.
    for (const std::string& alternative : entry.AlternativeStorageNames()) {
      if (child) break;
      child = AFindChild(alternative);
    }
    if (!child) {
      HandleNotFoundAdditionalObjectsSubStorageFor(AObject, entry, AStorage, AErrors);
      // A missing entry does not stop the rest of the list from loading.
      continue;
    }
    BeforeLoadAdditionalObject(AObject, entry);
    try {
      entry.Persister()->LoadObjectDirectlyFromStorage(entry.TargetObject(), *child, AErrors);
    } catch (...) {
      // Keeps the before and after calls paired for this entry when its persister throws. The
      // remaining entries are then not loaded, as the exception leaves the loop.
      AfterLoadAdditionalObject(AObject, entry);
      throw;
    }
    AfterLoadAdditionalObject(AObject, entry);
  }
}

void THPCustomObject::PersistAdditionalObjects(TObject* AObject, THierarchicStorage& AStorage) {
  TAdditionalPersistObjects list;
  AddAdditionalPersistObjects(AObject, list);
  for (int i = 0; i < list.Count(); ++i) {
    TAdditionalPersister& entry = list.Items(i);
    // The flag was fixed when the entry was added. A skipped entry gets no child storage at all,
    // so a later load takes the path for a storage that was not found.
    if (entry.IsEmptyAndShouldNotBeWritten()) continue;
    entry.Persister()->PersistObjectDirectlyInStorage(entry.TargetObject(), *AStorage.AddChild(entry.StorageName()));
  }
}

// ---------------------------------------------------------------------------
// TAdditionalPersister and TAdditionalPersistObjects

TAdditionalPersister::TAdditionalPersister(std::string AStorageName, std::vector<std::string> AAlternativeStorageNames,
                                           TObject* AObject, const ClassInfo* AClass,
                                           std::unique_ptr<TObject> AOwnedObject, bool AIsEmptyAndShouldNotBeWritten)
    : FStorageName(std::move(AStorageName)),
      FAlternativeStorageNames(std::move(AAlternativeStorageNames)),
      FOwnedObject(std::move(AOwnedObject)),
      FObject(AObject),
      FIsEmptyAndShouldNotBeWritten(AIsEmptyAndShouldNotBeWritten) {
  // The persister is looked up while the entry is constructed, so an entry that exists has one and
  // the loops above need no null check. The pointer is not owned: the persister must stay
  // registered as long as the entry is in use. If the lookup fails, a wrapper already moved into
  // FOwnedObject is freed with the exception.
  FPersister = THierarchicPersisters::GetPersisterFor(AClass);
  if (!FPersister)
    throw Exception(Format("Unknown persister for object at %d",
                           {static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(AObject))}));
}

TAdditionalPersister::~TAdditionalPersister() = default;

// The entry does not own AObject, hence the nullptr for the owned object; the caller keeps it
// alive while the list is used. The returned reference stays valid as the list grows, because
// entries are held by unique_ptr.
TAdditionalPersister& TAdditionalPersistObjects::AddObject(const std::string& AStorageName, TObject* AObject,
                                                           const ClassInfo* AClass,
                                                           bool AIsEmptyAndShouldNotBeWritten) {
  FItems.push_back(std::make_unique<TAdditionalPersister>(AStorageName, std::vector<std::string>{}, AObject, AClass,
                                                          nullptr, AIsEmptyAndShouldNotBeWritten));
  return *FItems.back();
}

TAdditionalPersister& TAdditionalPersistObjects::addOwned(const std::string& AStorageName,
                                                          std::unique_ptr<TObject> AObject, const ClassInfo* AClass,
                                                          bool AIsEmptyAndShouldNotBeWritten) {
  // The entry needs the object twice, as its target and as its owned object, so the plain pointer
  // is taken before ownership is passed on. The wrapper then lives exactly as long as its entry.
  TObject* object = AObject.get();
  FItems.push_back(std::make_unique<TAdditionalPersister>(AStorageName, std::vector<std::string>{}, object, AClass,
                                                          std::move(AObject), AIsEmptyAndShouldNotBeWritten));
  return *FItems.back();
}

// The Add overloads differ only in the wrapper class. Each takes the variable by non-const
// reference, so its type must match exactly, and the wrapper keeps its address: the variable must
// not move or go out of scope while the list exists.
TAdditionalPersister& TAdditionalPersistObjects::Add(const std::string& AStorageName, bool& AValue, bool AIsEmpty) {
  return addOwned(AStorageName, std::make_unique<TSVOBoolean>(&AValue), &TSVOBoolean::StaticClassType(), AIsEmpty);
}

TAdditionalPersister& TAdditionalPersistObjects::Add(const std::string& AStorageName, std::uint8_t& AValue,
                                                     bool AIsEmpty) {
  return addOwned(AStorageName, std::make_unique<TSVOByte>(&AValue), &TSVOByte::StaticClassType(), AIsEmpty);
}

TAdditionalPersister& TAdditionalPersistObjects::Add(const std::string& AStorageName, std::int32_t& AValue,
                                                     bool AIsEmpty) {
  return addOwned(AStorageName, std::make_unique<TSVOInteger>(&AValue), &TSVOInteger::StaticClassType(), AIsEmpty);
}

TAdditionalPersister& TAdditionalPersistObjects::Add(const std::string& AStorageName, std::int64_t& AValue,
                                                     bool AIsEmpty) {
  return addOwned(AStorageName, std::make_unique<TSVOInt64>(&AValue), &TSVOInt64::StaticClassType(), AIsEmpty);
}

TAdditionalPersister& TAdditionalPersistObjects::Add(const std::string& AStorageName, double& AValue, bool AIsEmpty) {
  return addOwned(AStorageName, std::make_unique<TSVODouble>(&AValue), &TSVODouble::StaticClassType(), AIsEmpty);
}

TAdditionalPersister& TAdditionalPersistObjects::Add(const std::string& AStorageName, TUniqueID& AValue,
                                                     bool AIsEmpty) {
  return addOwned(AStorageName, std::make_unique<TSVOUniqueID>(&AValue), &TSVOUniqueID::StaticClassType(), AIsEmpty);
}

TAdditionalPersister& TAdditionalPersistObjects::Add(const std::string& AStorageName, std::string& AValue,
                                                     bool AIsEmpty) {
  return addOwned(AStorageName, std::make_unique<TSVOString>(&AValue), &TSVOString::StaticClassType(), AIsEmpty);
}

TAdditionalPersister& TAdditionalPersistObjects::AddDateTime(const std::string& AStorageName, TDateTime& AValue,
                                                             bool AIsEmpty) {
  return addOwned(AStorageName, std::make_unique<TSVODateTime>(&AValue), &TSVODateTime::StaticClassType(), AIsEmpty);
}

// Takes a reference to the class pointer itself, so that loading can replace which class it points
// to. The two functions translate between class and text and are moved into the wrapper.
TAdditionalPersister& TAdditionalPersistObjects::AddClass(const std::string& AStorageName, const ClassInfo*& AClass,
                                                          TClassToTextFunc AClassToTextFunc,
                                                          TTextToClassFunc ATextToClassFunc, bool AIsEmpty) {
  return addOwned(AStorageName,
                  std::make_unique<TSVOClass>(&AClass, std::move(AClassToTextFunc), std::move(ATextToClassFunc)),
                  &TSVOClass::StaticClassType(), AIsEmpty);
}

TAdditionalPersister& TAdditionalPersistObjects::Items(int AIndex) const {
  if (AIndex < 0 || AIndex >= Count()) throw EListError(Format("List index out of bounds (%d)", {AIndex}));
  return *FItems[static_cast<std::size_t>(AIndex)];
}

// Returns the first match in the order of adding, without regard to ASCII letter case, or null
// when there is none.
TAdditionalPersister* TAdditionalPersistObjects::GetByStorageName(std::string_view AStorageName) const {
  for (const auto& item : FItems)
    if (SameTextAscii(item->StorageName(), AStorageName)) return item.get();
  return nullptr;
}

// Compares addresses and removes only the first entry for the object, returning the index it had,
// or -1. Later entries move down by one. If the entry owned its target, the object is destroyed
// here and AObject must not be used afterwards.
int TAdditionalPersistObjects::RemoveObject(const TObject* AObject) {
  for (std::size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i]->TargetObject() == AObject) {
      FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(i));
      return static_cast<int>(i);
    }
  return -1;
}

int TAdditionalPersistObjects::RemoveByStorageName(std::string_view AStorageName) {
  for (std::size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i]->StorageName() == AStorageName) {
      FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(i));
      return static_cast<int>(i);
    }
  return -1;
}

// ---------------------------------------------------------------------------
// THierarchicPersisters

THPObject* THierarchicPersisters::RegisterPersister(std::unique_ptr<THPObject> APersister) {
  return static_cast<THPObject*>(Register(std::move(APersister)));
}

void THierarchicPersisters::UnregisterPersister(THPObject* APersister) { Unregister(APersister); }

void THierarchicPersisters::UnregisterPersister(const ClassInfo* APersisterClass) { UnregisterClass(APersisterClass); }

// Returns null when nothing is registered for the class, but throws when something is registered
// that is not a THPObject, so a wrong registration is not mistaken for a missing one.
THPObject* THierarchicPersisters::GetPersisterFor(const ClassInfo* AClass) {
  TAssociation* association = GetAssociationFor(AClass);
  if (!association) return nullptr;
  auto* persister = dynamic_cast<THPObject*>(association);
  if (!persister)
    throw EInvalidCast("Invalid class typecast for object of type " + ClassNameOf(AClass) + " found accessor of type " +
                       association->ClassName());
  return persister;
}

// For callers that cannot go on without a persister: the result is never null.
THPObject* THierarchicPersisters::requirePersister(const ClassInfo* AClass) {
  THPObject* persister = GetPersisterFor(AClass);
  if (!persister) throw Exception(Format("No persister found for class \"%s\"", {ClassNameOf(AClass)}));
  return persister;
}

// The persister is sought first, so an unknown class fails before the file or stream is touched.
// ALoad is the only step that differs between the two kinds of source.
void THierarchicPersisters::loadObject(TObject* AObject, const ClassInfo* AClass, TStorageClass AStorageClass,
                                       THPReadErrorList* AErrors, const std::string& AStorageName,
                                       const std::function<void(THierarchicStorage&)>& ALoad) {
  THPObject* persister = requirePersister(AClass);
  std::string name(Trim(AStorageName));
  // A name that is empty or only blanks falls back on the default name; " Doc " is used as "Doc".
  // The name counts because a storage may look for its data under it, as THSNativeXML does for the
  // top-level element.
  if (name.empty()) name = persister->GetDefaultStorageName(AObject);
  std::unique_ptr<THierarchicStorage> root = AStorageClass->Create(name);
  ALoad(*root);
  // The storage tree is freed on return, so a persister must not leave the object holding
  // references into it.
  persister->LoadObjectDirectlyFromStorage(AObject, *root, AErrors);
}

void THierarchicPersisters::LoadObject(TObject* AObject, const ClassInfo* AClass, const std::string& AFileName,
                                       TStorageClass AStorageClass, THPReadErrorList* AErrors,
                                       const std::string& AStorageName) {
  loadObject(AObject, AClass, AStorageClass, AErrors, AStorageName,
             [&](THierarchicStorage& ARoot) { ARoot.LoadFromFile(AFileName, true); });
}

void THierarchicPersisters::LoadObject(TObject* AObject, const ClassInfo* AClass, TStream& AStream,
                                       TStorageClass AStorageClass, THPReadErrorList* AErrors,
                                       const std::string& AStorageName) {
  loadObject(AObject, AClass, AStorageClass, AErrors, AStorageName,
             [&](THierarchicStorage& ARoot) { ARoot.LoadFromStream(AStream, std::string(), true); });
}

void THierarchicPersisters::PersistObject(TObject* AObject, const ClassInfo* AClass, const std::string& AFileName,
                                          TStorageClass AStorageClass) {
  // The whole tree is built in memory before the file is written. If a persister is missing or
  // throws while saving, SaveToFile is never reached and an existing file stays as it was.
  std::unique_ptr<THierarchicStorage> root = requirePersister(AClass)->BuildStorageFor(AObject, AStorageClass);
  root->SaveToFile(AFileName, true);
}

void THierarchicPersisters::PersistObject(TObject* AObject, const ClassInfo* AClass, TStream& AStream,
                                          TStorageClass AStorageClass) {
  // As with a file, nothing goes to the stream until the tree is complete.
  std::unique_ptr<THierarchicStorage> root = requirePersister(AClass)->BuildStorageFor(AObject, AStorageClass);
  root->SaveToStream(AStream);
}

}  // namespace qvx
