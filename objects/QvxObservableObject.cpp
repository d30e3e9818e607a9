/*
 * Implements the observable model object: its properties are made on demand from per-class
 * declarations, its changes reach observers, and its parts can be found by name, copied and
 * compared. A declaration's position is the slot of its property in each object's list; a lookup
 * by declared name fills that one slot, while walks by index complete the list first. Changes end
 * in NotifyObserversOfChange, which holds them back while an update is open and lets the last
 * EndUpdate send a single notification. Besides ordinary observers, one watching list may be
 * linked directly, and it hears after them. The mutex here guards just the process-wide table of
 * old property names; the objects themselves are not locked.
 */
#include "objects/QvxObservableObject.h"
#include "objects/QvxObservableObjectList.h"
#include "core/CachedCast.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>
#include <utility>

#include "runtime/AsciiText.h"
#include "runtime/Format.h"
#include "runtime/TryFinally.h"
#include "objects/QvxIPObjects.h"
#include "objects/QvxIPTexts.h"
#include "objects/QvxUserFeatures.h"
#include "platform/os/JsonText.h"

namespace qvx {

namespace qvx_observable_object_detail {

// Legacy property names per class, filed while a class builds its declarations.
struct TLegacyMappings {
  std::mutex Lock;
  // Keyed by the exact class object, so a subclass does not find the mappings of its base here.
  std::map<const TQvxObservableObjectClass*, std::unique_ptr<TLegacyIPNameMappingList>> Lists;
};

// The table is built on the first call, so a class that files names during static initialization
// finds it ready whatever the order of the source files.
TLegacyMappings& LegacyMappings() {
  static TLegacyMappings mappings;
  return mappings;
}

}  // namespace qvx_observable_object_detail

// ---------------------------------------------------------------------------
// Class level

void TQvxObservableObjectClass::AddLegacyIPNameMapping(const std::string& ANewName, const std::string& AOldName) const {
  auto& mappings = qvx_observable_object_detail::LegacyMappings();
  std::lock_guard guard(mappings.Lock);
  auto& list = mappings.Lists[this];
  if (!list) list = std::make_unique<TLegacyIPNameMappingList>();
  // Only the old name must be unique, and without regard to ASCII letter case: Width and WIDTH
  // clash, while two different old names may lead to the same new one. The check runs before the
  // push, so a refused mapping leaves the list as it was.
  for (const TLegacyIPNameMapping& mapping : *list)
    if (SameTextAscii(mapping.OldName, AOldName))
      throw Exception(Format("Cannot add two mappings for the same OldName: %s", {AOldName}));
  list->push_back(TLegacyIPNameMapping{ANewName, AOldName});
}

// The list answered still belongs to the table: it stays valid until ClearLegacyIPNameMappings,
// and is read by the caller after the lock is released. AList is set to null when the answer is
// false.
bool TryGetLegacyIPNameMappings(const TQvxObservableObjectClass* AClass, const TLegacyIPNameMappingList*& AList) {
  auto& mappings = qvx_observable_object_detail::LegacyMappings();
  std::lock_guard guard(mappings.Lock);
  const auto it = mappings.Lists.find(AClass);
  AList = it != mappings.Lists.end() ? it->second.get() : nullptr;
  return AList != nullptr;
}

// Frees the lists themselves, so no pointer got from TryGetLegacyIPNameMappings may be used after
// this call.
void ClearLegacyIPNameMappings() {
  auto& mappings = qvx_observable_object_detail::LegacyMappings();
  std::lock_guard guard(mappings.Lock);
  mappings.Lists.clear();
}

// The order of the Add calls fixes the slots: Name is declaration 0, Comments 2 and Metadata 4,
// and an object's property i is made from declaration i. Inserting a line shifts the slots of all
// later properties.
TQvxIntrinsicPropertyDeclarationList* TQvxObservableObject::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  TQvxIntrinsicPropertyDeclarationList* list = TQvxIntrinsicPropertyDeclarationList::Create(&Self);
  list->Add("Name", &TIPName::StaticClassType(), {ipkNotPublished}, "Name");
  list->Add("TypeName", &TIPObjectTypeName::StaticClassType(), {ipkReadOnly, ipkNotPublished}, "");
  list->Add("Comments", &TIPLargeText::StaticClassType(), {ipkNotPublished}, "Comments");
  list->Add("UserFeatures", &TIPQvxObservableUserFeaturesList::StaticClassType(), {ipkReadOnly, ipkNotPublished}, "");
  list->Add("Metadata", &TIPText::StaticClassType(), {ipkReadOnly, ipkNotPublished}, "");
  Self.RegisterLegacyIPNameMappings();
  return list;
}

void TQvxObservableObject::SaveRegisteredObjectsAndProperties(const std::string& AFileName) {
  std::vector<const TQvxObservableObjectClass*> classes;
  TQvxObjectClassRegistry::EnumClasses(&StaticClassType(), [&](const TQvxObjectClass* AClass) {
    classes.push_back(static_cast<const TQvxObservableObjectClass*>(AClass));
  });
  // Sorted by class name, though the lines show the object type name, so the printed names need
  // not look sorted. Classes that compare equal keep the order of enumeration.
  std::stable_sort(classes.begin(), classes.end(),
                   [](const auto* a, const auto* b) { return CompareTextAscii(a->ClassName(), b->ClassName()) < 0; });
  // The text starts with the UTF-8 byte order mark and is built whole in memory, so an error while
  // collecting declarations leaves an existing file untouched.
  std::string text = "\xEF\xBB\xBF";
  for (std::size_t i = 0; i < classes.size(); ++i) {
    text += Format("%d. %s", {static_cast<int>(i + 1), classes[i]->GetObjectTypeName()}) + "\r\n";
    TQvxIntrinsicPropertyDeclarationList* declarations = GetClassIntrinsicPropertyDeclarations(classes[i]);
    for (int j = 0; j < declarations->Count(); ++j)
      text += Format("  %d. %s (%s)",
                     {j + 1, declarations->GetItem(j)->OriginalName(), declarations->GetItem(j)->CleanName()}) +
              "\r\n";
  }
  // Binary mode writes the CR LF pairs as they are; text mode on Windows would turn each LF into
  // another CR LF.
  std::FILE* file = std::fopen(AFileName.c_str(), "wb");
  if (!file) throw EFCreateError(Format("Cannot create file \"%s\"", {AFileName}));
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // Closing flushes the buffer, so a full disk may show only here. The file is closed before
  // either result is judged, so a short write leaves no open handle.
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) throw EWriteError(Format("Cannot write file \"%s\"", {AFileName}));
}

// ---------------------------------------------------------------------------
// Lifecycle

void TQvxObservableObject::AfterConstruction() {
  inherited::AfterConstruction();
  // An object created for revert skips the initial values here.
  if (!FCreatedForRevert) InitializeIntrinsicPropsLocked();
}

// Initial values are set with the object locked. The former lock state is put back rather than
// simply cleared, also on an exception, so an object that was locked already stays locked.
void TQvxObservableObject::InitializeIntrinsicPropsLocked() {
  const bool savedLock = SetLocked(true);
  TryFinally([&] { _InitializeIntrinsicPropsWithoutRevert(); }, [&] { SetLocked(savedLock); });
}

// Bit 0 of the watching list's address is free for the tag.
static_assert(alignof(TQvxObservableObjectList) > 1);

void TQvxObservableObject::TUserFeatureListFree::operator()(TQvxUserFeatureList* AList) const noexcept {
  AList->Free();
}

void TQvxObservableObject::_Destroy() {
  // Observers hear a last time from the object, then lose it; the watching
  // list last, as the observer attached first.
  if (observable()) {
    // Set before the observers hear of the end, as FreeObservable sets its flag.
    FObservableDestroying = true;
    bool destroying = true;
    FreeObservable(rareParts().Observable, destroying);
  }
  if (TQvxObservableObjectList* list = watchingList()) {
    FObservableDestroying = true;
    // The link is cut before the list hears of the end, so that a call back into this object from
    // ItemChanged finds no watching list to notify again.
    setWatchingList(nullptr);
    list->ItemChanged(this);
  }
  // reset() clears each field before its list goes.
  FIntrinsicProperties.reset();
  if (TRareParts* parts = FRare.parts()) parts->UserFeatures.reset();
  FRare.reset();
  inherited::_Destroy();
}

void TQvxObservableObject::DoBeforePermanentFree() {
  inherited::DoBeforePermanentFree();
  NotifyObserversOfChange();
}

// Marks the features, then the object, and tells the observers last, when the whole group already
// counts as freed. Features that are freed or being destroyed are passed over, so none is marked
// twice.
void TQvxObservableObject::MarkFreed() {
  // The features first: they go with their parent.
  if (TQvxUserFeatureList* features = userFeatures())
    for (int i = 0; i < features->Count(); ++i)
      if (TQvxObject* feature = features->TQvxObjectList::GetItem(i))
        if (!feature->IsFreedOrBeingDestroyed()) feature->MarkFreed();
  inherited::MarkFreed();
  NotifyObserversOfChange();
}

// Reports the feature list as one part and then whatever each existing property reports. Slots not
// made yet are skipped, not filled: asking for undo parts creates no properties.
void TQvxObservableObject::EnumerateUndoParts(const std::function<void(TQvxObject*)>& AProc) const {
  if (TQvxUserFeatureList* features = userFeatures()) AProc(features);
  if (!FIntrinsicProperties) return;
  for (int i = 0; i < FIntrinsicProperties->Count(); ++i)
    if (TQvxIntrinsicProperty* property = FIntrinsicProperties->GetItem(i)) property->EnumerateUndoParts(AProc);
}

// Goes in the opposite order to MarkFreed: the object first, then its features. The result is that
// of the object alone; the features' answers are dropped.
bool TQvxObservableObject::MarkUnfreed() {
  const bool result = inherited::MarkUnfreed();
  if (TQvxUserFeatureList* features = userFeatures())
    for (int i = 0; i < features->Count(); ++i)
      if (TQvxObject* feature = features->TQvxObjectList::GetItem(i)) feature->MarkUnfreed();
  return result;
}

// Opens an update that EndResurrection closes, so changes made in between reach the observers as
// one notification. The two calls must be paired, or the object stays silent.
void TQvxObservableObject::BeginResurrection() {
  BeginUpdate();
  inherited::BeginResurrection();
}

bool TQvxObservableObject::EndResurrection() {
  bool result = false;
  // EndUpdate runs even when the inherited step raises; otherwise the update level would stay up
  // and hold back all later notifications.
  TryFinally([&] { result = inherited::EndResurrection(); }, [&] { EndUpdate(); });
  return result;
}

void TQvxObservableObject::MigrateToOtherManager(TQvxObjectManager* ANewManager, bool AAutoRename) {
  // Read before the inherited call, which moves the object to the new manager; afterwards
  // DefaultUIDRegister answers for the new one.
  TUniqueIDRegister* oldRegister = DefaultUIDRegister();
  inherited::MigrateToOtherManager(ANewManager, AAutoRename);
  if (TQvxUserFeatureList* features = userFeatures())
    features->MigrateWithContentsToOtherManager(ANewManager, AAutoRename);
  // With no property made there is no property identifier to move.
  if (!FIntrinsicProperties) return;
  TUniqueIDRegister* newRegister = DefaultUIDRegister();
  for (int i = 0; i < FIntrinsicProperties->Count(); ++i) {
    TQvxIntrinsicProperty* property = FIntrinsicProperties->GetItem(i);
    if (!property) continue;
    // A property's identifier lives in its owner's register: it moves along, so
    // that the old register keeps no entry for it. ChangeUniqueID re-registers
    // in the owner's (new) register; the detour over a fresh identifier makes it
    // leave the old one.
    if (newRegister != oldRegister && property->IssuingUIDRegister() == oldRegister &&
        !property->UniqueID().IsEmpty()) {
      // A copy, since the next line replaces the property's identifier and the original has to be
      // given back after it.
      const TUniqueID id = property->UniqueID();
      property->ChangeUniqueID(TUniqueID::Make());
      property->ChangeUniqueID(id);
    }
    // Told last, when the owner and the property's identifier are already in the new register. It
    // is called for each existing property, also when the register did not change.
    property->OwnerMigrated();
  }
}

void TQvxObservableObject::DoSetName(const std::string& AValue) {
  const std::string oldName = OwnName();
  inherited::DoSetName(AValue);
  // The stored name is compared before and after, instead of relying on AValue, so setting the
  // same name again is silent. The comparison is exact: Plate to PLATE does notify.
  if (OwnName() != oldName) NotifyObserversOfChange();
}

// A one-way switch: setting true again is accepted, going from true to false raises and leaves the
// flag set.
void TQvxObservableObject::SetIsPermanentlyReadOnly(bool AValue) {
  if (FIsPermanentlyReadOnly && !AValue)
    throw Exception(
        Format("Object %s is marked as permanently read-only, cannot modify back to non-readonly", {Name()}));
  FIsPermanentlyReadOnly = AValue;
}

// ---------------------------------------------------------------------------
// Observers

void TQvxObservableObject::AttachObserver(TObserver* AObserver) {
  TRareParts& parts = rareParts();
  // The observable is made with the first observer, so an object nobody observes carries none.
  if (!parts.Observable) {
    bool destroying = false;
    CreateObservableFor(this, parts.Observable, destroying);
    FObservableDestroying = destroying;
  }
  // A watching list keeps its link: it hears after the observers, as its item
  // observer, attached first, would.
  parts.Observable->AttachObserver(AObserver);
}

void TQvxObservableObject::DetachObserver(TObserver* AObserver) {
  // Detaching the list's own item observer must also cut the direct link, or the list would go on
  // hearing changes. There is no early return, because the same observer may be attached to the
  // observable as well.
  if (TQvxObservableObjectList* list = watchingList(); list && list->itemObserverIfAny() == AObserver)
    setWatchingList(nullptr);
  if (TObservable* subject = observable()) subject->DetachObserver(AObserver);
}

void TQvxObservableObject::NotifyObserversOfChange() {
  // Requests during an open update are only remembered, not counted: three changes between
  // BeginUpdate and EndUpdate give one notification.
  if (FUpdateLevel > 0) {
    FNotifyRequestedWhileUpdating = true;
    return;
  }
  // The destroying flag keeps both routes quiet once teardown has begun, so observers do not hear
  // of changes to a half-destroyed object.
  if (TObservable* subject = observable(); subject && !FObservableDestroying) subject->NotifyObservers(this);
  // A watching list means no observer ran above: the object is still whole.
  if (TQvxObservableObjectList* list = watchingList(); list && !FObservableDestroying) list->ItemChanged(this);
}

void TQvxObservableObject::tooManyUpdates() const {
  throw EQvxException(Format("Too many nested updates of %s", {OwnName()}));
}

void TQvxObservableObject::EndUpdate() {
  // An EndUpdate with no update open does nothing, so the level cannot go below zero and swallow a
  // later BeginUpdate.
  if (FUpdateLevel <= 0) return;
  // With two nested updates and one change, the first EndUpdate takes the level from 2 to 1 and
  // returns; the second reaches 0, finds the request and sends it.
  if (--FUpdateLevel > 0 || !FNotifyRequestedWhileUpdating) return;
  // Cleared before sending, so an observer that opens and closes an update of its own without a
  // change does not set off a second notification.
  FNotifyRequestedWhileUpdating = false;
  NotifyObserversOfChange();
}

// ---------------------------------------------------------------------------
// Properties

TQvxIntrinsicPropertyDeclarationList* TQvxObservableObject::IntrinsicPropertyDeclarations() const {
  // The class keeps its list: a lookup there is one atomic load.
  return GetClassIntrinsicPropertyDeclarations(&ObservableClassType());
}

// Makes the list with one empty slot per declaration and no properties, so callers must expect
// null items. The list finds names through the class's declarations.
TQvxIntrinsicPropertyList* TQvxObservableObject::partialIntrinsicPropertyList() {
  if (!FIntrinsicProperties) {
    TQvxIntrinsicPropertyDeclarationList* declarations = IntrinsicPropertyDeclarations();
    auto list = std::make_unique<TQvxIntrinsicPropertyList>(true);
    list->SetCount(declarations->Count());
    list->OnGetIndexAndDeclarationByName =
        TGetIndexAndDeclarationByName(declarations, &TQvxIntrinsicPropertyDeclarationList::GetIndexAndDeclarationFor);
    // Stored only when fully set up, so an exception above leaves the object without a list and
    // the next call starts afresh.
    FIntrinsicProperties = std::move(list);
  }
  return FIntrinsicProperties.get();
}

// Answers the list with its slots filled. The flag is set after the filling, so when one property
// cannot be made the next call resumes with the slots still empty.
TQvxIntrinsicPropertyList* TQvxObservableObject::GetIntrinsicPropertyList() {
  if (!FIntrinsicPropertiesComplete) {
    partialIntrinsicPropertyList();
    CreateIntrinsicProperties();
    FIntrinsicPropertiesComplete = true;
  }
  return FIntrinsicProperties.get();
}

// Fills every slot not made yet, in declaration order. A property that cannot
// be made raises; the slots made so far stay.
void TQvxObservableObject::CreateIntrinsicProperties() {
  TQvxIntrinsicPropertyDeclarationList* declarations = IntrinsicPropertyDeclarations();
  // A slot that a lookup by name has filled keeps its property, so pointers already handed out
  // stay good. The second bound stops at the list's end if it is shorter than the declarations.
  for (int i = 0; i < declarations->Count() && i < FIntrinsicProperties->Count(); ++i)
    if (!FIntrinsicProperties->GetItem(i))
      FIntrinsicProperties->SetItem(i, declarations->GetItem(i)->CreateInstanceOfProperty(this).release());
}

// Frees the properties, so pointers to them end here. The flag has to fall with the list: left
// set, GetIntrinsicPropertyList would answer null instead of building a new one.
void TQvxObservableObject::FreeIntrinsicPropertyList() {
  FIntrinsicPropertiesComplete = false;
  FIntrinsicProperties.reset();
}

// Even asking for the count makes all the properties, as it goes through the completed list.
int TQvxObservableObject::GetIntrinsicPropertiesCount() { return GetIntrinsicPropertyList()->Count(); }

TQvxIntrinsicProperty* TQvxObservableObject::GetIntrinsicProperty(int i) {
  return GetIntrinsicPropertyList()->GetItem(i);
}

TQvxIntrinsicProperty* TQvxObservableObject::GetIntrinsicPropertyByName(const std::string& AName) {
  if (!FIntrinsicPropertiesComplete) {
    // A declared name: only that property is made, in its own slot.
    // (Only while the slots still match the declarations one to one.)
    TQvxIntrinsicPropertyDeclarationList* declarations = IntrinsicPropertyDeclarations();
    TQvxIntrinsicPropertyDeclaration* declaration = nullptr;
    const int index = declarations->GetIndexAndDeclarationFor(AName, declaration);
    TQvxIntrinsicPropertyList* list = partialIntrinsicPropertyList();
    // In an object with just the five basic declarations, asking for Comments gives index 2 and
    // makes that property alone, leaving the other slots empty. If the counts differ, slot and
    // declaration numbers no longer correspond, and the full list is searched instead.
    if (index >= 0 && list->Count() == declarations->Count()) {
      if (TQvxIntrinsicProperty* property = list->GetItem(index)) {
        // A property in the slot that came from another declaration is not taken for the wanted
        // one; the search by name below decides.
        if (property->Declaration() == declaration) return property;
      } else {
        // release() passes the new property to the list, which is then asked for it.
        list->SetItem(index, declaration->CreateInstanceOfProperty(this).release());
        return list->GetItem(index);
      }
    }
  }
  // Reached for undeclared names too, so the first failed lookup makes every property of the
  // object.
  return GetIntrinsicPropertyList()->GetByName(AName);
}

int TQvxObservableObject::GetSubObjectCount() { return GetIntrinsicPropertiesCount() + GetUserFeaturesCount(); }

// Properties come first, then features. With 5 properties and 2 features, index 6 is feature 1,
// and index 7 raises with the number 2, counted from the first feature. A negative index goes to
// the property list.
TQvxObject* TQvxObservableObject::GetSubObject(int i) {
  const int count = GetIntrinsicPropertiesCount();
  if (i < count) return GetIntrinsicProperty(i);
  if (i - count < GetUserFeaturesCount()) return GetUserFeature(i - count);
  throw EListError(Format("List index out of bounds (%d)", {i - count}));
}

TQvxObject* TQvxObservableObject::GetSubObjectByIdentifier(const std::string& ASubObjectIdentifier) {
  // 1.
  if (TQvxIntrinsicProperty* property = GetIntrinsicPropertyByName(ASubObjectIdentifier)) return property;
  // 2. Old property names of exactly this class.
  const TLegacyIPNameMappingList* mappings = nullptr;
  // The new name runs through the whole lookup again, so it may itself be a dotted path or another
  // old name. Mappings must therefore not lead in a circle among names that are no properties.
  if (TryGetLegacyIPNameMappings(&ObservableClassType(), mappings))
    for (const TLegacyIPNameMapping& mapping : *mappings)
      if (SameTextAscii(mapping.OldName, ASubObjectIdentifier))
        if (TQvxObject* result = GetSubObjectByIdentifier(mapping.NewName)) return result;
  // 3. The first feature of exactly the feature class of that type name.
  if (GetUserFeaturesCount() > 0) {
    if (const auto* featureClass = CachedDynamicCast<const TQvxUserFeatureClass>(
            TQvxObjectClassRegistry::GetClassByTypeName(ASubObjectIdentifier)))
      if (TQvxUserFeature* feature = GetFirstFeatureOfType(featureClass, false, 0)) return feature;
    // 4. The first feature that answers to the identifier as an alternative name.
    for (int i = 0; i < GetUserFeaturesCount(); ++i)
      if (auto* alias = CachedDynamicCast<IAlias>(GetUserFeature(i)))
        if (alias->HasAlternativeName(ASubObjectIdentifier)) return GetUserFeature(i);
  }
  // 5. A dotted path descends level by level into observable sub-objects (an
  // object-reference property stands for the object it refers to).
  const std::size_t dot = ASubObjectIdentifier.find('.');
  // The whole identifier has been tried before it is split, so a name that contains a dot wins
  // over a path. A leading dot leaves no head to look up, hence the test for a position above 0.
  if (dot != std::string::npos && dot > 0) {
    // For A.B.C the head is A, and B.C is resolved by the object found. Each level uses the full
    // lookup, so old names, feature types and alternative names work anywhere in a path.
    TQvxObject* head = GetSubObjectByIdentifier(ASubObjectIdentifier.substr(0, dot));
    if (auto* reference = CachedDynamicCast<TIPQvxObject>(head)) head = reference->GetValue();
    if (auto* observable = CachedDynamicCast<TQvxObservableObject>(head))
      return observable->GetSubObjectByIdentifier(ASubObjectIdentifier.substr(dot + 1));
  }
  return nullptr;
}

// Appends to ATargetList without clearing it. The properties stay owned by this object.
void TQvxObservableObject::GetIntrinsicProperties(std::vector<TQvxIntrinsicProperty*>& ATargetList) {
  TQvxIntrinsicPropertyList* properties = GetIntrinsicPropertyList();
  for (int i = 0; i < properties->Count(); ++i) ATargetList.push_back(properties->GetItem(i));
}

void TQvxObservableObject::MakeAllPropertiesWritable(bool ASkipIfDeclaredAsReadonly) {
  TQvxIntrinsicPropertyList* properties = GetIntrinsicPropertyList();
  for (int i = 0; i < properties->Count(); ++i) {
    TQvxIntrinsicProperty* property = properties->GetItem(i);
    // A property without a declaration cannot be declared read-only, so it is made writable even
    // when skipping is asked for.
    if (ASkipIfDeclaredAsReadonly && property->Declaration() && property->Declaration()->GetReadOnly()) continue;
    property->SetReadOnly(false);
  }
}

void TQvxObservableObject::AssignIntrinsicPropertyValue(TQvxIntrinsicProperty* ADestination,
                                                        TQvxIntrinsicProperty* ASource) {
  ADestination->Assign(ASource);
}

void TQvxObservableObject::IntrinsicPropertyChanged(TQvxIntrinsicProperty*) {
  // A property that changes while its owner is freed or going away must not report a change of
  // that owner.
  if (IsFreedOrBeingDestroyed()) return;
  Changed();
}

// ---------------------------------------------------------------------------
// Copying and comparing

void TQvxObservableObject::CopyIntrinsicPropertiesFrom(TQvxObservableObject* ASource, TCopyIPOptions AOptions) {
  if (!ASource) return;
  // The names come from the more general of the two classes, so only properties both should have
  // are tried. If the source is of this class or a descendant, this object's names serve; if this
  // object is the descendant, the source's do. For unrelated classes nothing is copied unless
  // cipoIgnoreInheritance is given.
  TQvxIntrinsicPropertyList* names = nullptr;
  if (AOptions.Contains(cipoIgnoreInheritance) || ASource->ClassType().InheritsFrom(&ClassType()))
    names = GetIntrinsicPropertyList();
  else if (ClassType().InheritsFrom(&ASource->ClassType())) names = ASource->GetIntrinsicPropertyList();
  if (!names) return;
  CopyIntrinsicPropertiesFrom(names, ASource->GetIntrinsicPropertyList(), AOptions);
}

void TQvxObservableObject::CopyIntrinsicPropertiesFrom(TQvxIntrinsicPropertyList* APropertyNamesList,
                                                       TQvxIntrinsicPropertyList* APropertyValuesList,
                                                       TCopyIPOptions AOptions) {
  // One snapshot encloses the whole copy, so it forms a single undo step, and it is closed even
  // when an assignment raises.
  BeginUndoSnapshot("Copy intrinsic properties");
  TryFinally(
      [&] {
        // Marks by position in the names list which properties passed the checks, so the second
        // pass need not repeat them.
        std::vector<std::uint8_t> copied(static_cast<std::size_t>(APropertyNamesList->Count()), 0);
        for (int i = 0; i < APropertyNamesList->Count(); ++i) {
          const std::string name = APropertyNamesList->GetItem(i)->Name();
          TQvxIntrinsicProperty* source = APropertyValuesList->GetByName(name);
          TQvxIntrinsicProperty* destination = GetIntrinsicPropertyByName(name);
          if (!source || !destination) continue;
          if (AOptions.Contains(cipoIgnoreStaged) && source->GetSupportsStages()) continue;
          if (destination->ReadOnly_Internal() && !AOptions.Contains(cipoIncludeReadonly)) continue;
          // The destination must be of the source's class or a descendant; a property of the same
          // name but another kind is left alone.
          if (!destination->ClassType().InheritsFrom(&source->ClassType())) continue;
          // A derived destination does not get the value. It is marked only when configurations
          // are to be made identical, and then receives its configuration in the second pass.
          if (!destination->IsDerived()) {
            destination->BeginUndoSnapshot("");
            copied[static_cast<std::size_t>(i)] = 1;
            TryFinally([&] { AssignIntrinsicPropertyValue(destination, source); },
                       [&] { destination->EndUndoSnapshot(); });
          } else if (AOptions.Contains(cipoForceIdenticalConfigurations)) {
            copied[static_cast<std::size_t>(i)] = 1;
          }
        }
        if (!AOptions.Contains(cipoForceIdenticalConfigurations)) return;
        // Configurations follow once all values are in place, so the read-only and derived checks
        // of the first pass see the destinations as they were before any configuration was copied.
        for (int i = 0; i < APropertyNamesList->Count(); ++i) {
          if (!copied[static_cast<std::size_t>(i)]) continue;
          const std::string name = APropertyNamesList->GetItem(i)->Name();
          // Looked up afresh by name, so nothing depends on pointers from before the assignments.
          TQvxIntrinsicProperty* source = APropertyValuesList->GetByName(name);
          TQvxIntrinsicProperty* destination = GetIntrinsicPropertyByName(name);
          if (source && destination) destination->AssignConfigurationFrom(source);
        }
      },
      [&] { EndUndoSnapshot(); });
}

bool TQvxObservableObject::HasSameIntrinsicPropertyValues(TQvxObservableObject* AOtherObservable, bool ACompareName,
                                                          const TSkipIPFunction& ASkipIPFunc) {
  // Only objects of exactly the same class can be equal; a descendant with the same values is not.
  if (!AOtherObservable || &AOtherObservable->ClassType() != &ClassType()) return false;
  if (AOtherObservable->GetIntrinsicPropertiesCount() != GetIntrinsicPropertiesCount()) return false;
  TQvxIntrinsicPropertyList* properties = GetIntrinsicPropertyList();
  for (int i = 0; i < properties->Count(); ++i) {
    TQvxIntrinsicProperty* property = properties->GetItem(i);
    const std::string name = property->Name();
    if (!ACompareName && SameTextAscii(name, "Name")) continue;
    // Features and parent stay out of the comparison, so two objects with different features can
    // still have the same property values.
    if (name == "UserFeatures" || name == "Parent") continue;
    if (ASkipIPFunc && ASkipIPFunc(property)) continue;
    TQvxIntrinsicProperty* other = AOtherObservable->GetIntrinsicPropertyByName(name);
    if (!other || !property->HasSameValueAs(other)) return false;
  }
  return true;
}

// ---------------------------------------------------------------------------
// Texts

namespace qvx_observable_object_detail {
// Raises instead of answering null, so the callers use the result directly. Descendants of TIPText
// pass the cast too, which Comments, declared as TIPLargeText, relies on.
TIPText* TextProperty(TQvxObservableObject* AObject, const char* AName) {
  auto* property = CachedDynamicCast<TIPText>(AObject->GetIntrinsicPropertyByName(AName));
  if (!property) throw EQvxException(Format("Object %s has no text property %s", {AObject->Name(), AName}));
  return property;
}
}  // namespace qvx_observable_object_detail

std::string TQvxObservableObject::GetComments() {
  return qvx_observable_object_detail::TextProperty(this, "Comments")->GetValue();
}

void TQvxObservableObject::SetComments(const std::string& AValue) {
  qvx_observable_object_detail::TextProperty(this, "Comments")->SetValue(AValue);
}

std::string TQvxObservableObject::GetMetadata() {
  return qvx_observable_object_detail::TextProperty(this, "Metadata")->GetValue();
}

// The text is passed on without being checked here; text that is not a JSON object shows up later
// as a false answer from MetadataHasKey.
void TQvxObservableObject::SetMetadata(const std::string& AJSONText) {
  qvx_observable_object_detail::TextProperty(this, "Metadata")->SetValue(AJSONText);
}

bool TQvxObservableObject::MetadataHasKey(const std::string& AKey, std::string& AValue) {
  // Emptied first, so a caller never keeps an old value after a false answer.
  AValue.clear();
  const TJsonReadResult read = ReadOrderedJson(GetMetadata(), kMaxMetadataDepth);
  const TOrderedJson& json = read.Value;
  // Invalid text, or valid JSON whose top level is an array or a plain value, counts as having no
  // keys.
  if (!read.Valid || !json.is_object()) return false;
  const auto it = json.find(AKey);
  if (it == json.end()) return false;
  // Strings come without their quotes, other values as JSON text: from {"a":"x","b":2,"c":[1]} the
  // keys give x, 2 and [1]. A key whose value is null is present and gives the text null.
  AValue = it->is_string() ? it->get<std::string>() : it->dump();
  return true;
}

// One published property is enough; the features are asked in turn only when there is none. Going
// through the list makes all properties of the object.
bool TQvxObservableObject::GetHasVisibleContent() {
  TQvxIntrinsicPropertyList* properties = GetIntrinsicPropertyList();
  for (int i = 0; i < properties->Count(); ++i)
    if (properties->GetItem(i)->IsPublished()) return true;
  for (int i = 0; i < GetUserFeaturesCount(); ++i)
    if (TQvxUserFeature* feature = GetUserFeature(i))
      if (feature->GetHasVisibleContent()) return true;
  return false;
}

}  // namespace qvx
