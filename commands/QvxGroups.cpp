/*
 * Keeps a group's members as an ordered list of unique identifiers plus a set holding the same
 * identifiers, and looks an object up in a register only when a member is asked for. Changes by
 * Insert, Remove, Replace, Clear and SetWantedClass run between BeginUndoSnapshot and
 * EndUndoSnapshot, with TryFinally closing the snapshot when the change raises. An addition first
 * passes the wanted class, then the guard installed for the whole process. Inserted members get
 * the group's observer, whose notifications lead back to Remove once a member is freed. List and
 * set must be changed together, because membership is read from the set and order from the list.
 */
#include "commands/QvxGroups.h"

#include "core/Translate.h"
#include "objects/QvxObjectManager.h"
#include "runtime/Format.h"
#include "runtime/Lists.h"
#include "runtime/TryFinally.h"

namespace qvx {

namespace qvx_groups_detail {

// Being local to the function, the variable is ready even when a guard is installed during static
// initialization. Null stands for no installed guard.
std::atomic<const TQvxGroupContentsGuardClass*>& InstalledGuard() {
  static std::atomic<const TQvxGroupContentsGuardClass*> guard{nullptr};
  return guard;
}

}  // namespace qvx_groups_detail

const TQvxGroupContentsGuardClass& TQvxGroupContentsGuard::StaticClassType() {
  static const TQvxGroupContentsGuardClassOf<TQvxGroupContentsGuard> meta("TQvxGroupContentsGuard", nullptr);
  return meta;
}

// Loads the pointer once, so the null test and the answer use the same value even if another
// thread exchanges the guard in between. The answer is never null.
const TQvxGroupContentsGuardClass* TQvxGroup::GetContentsGuardClass() {
  const TQvxGroupContentsGuardClass* guard = qvx_groups_detail::InstalledGuard().load();
  return guard ? guard : &TQvxGroupContentsGuard::StaticClassType();
}

// Gives back the raw previous value, which is null when none was installed. Passing that value in
// again restores the earlier state.
const TQvxGroupContentsGuardClass* TQvxGroup::SetContentsGuardClass(const TQvxGroupContentsGuardClass* AGuardClass) {
  return qvx_groups_detail::InstalledGuard().exchange(AGuardClass);
}

// ---------------------------------------------------------------------------
// Members

TUniqueIDRegister* TQvxGroup::GetReferenceUIDRegister() const {
  // The remembered register counts only while the group has no manager. Once it has one,
  // DefaultUIDRegister decides, even if a register was stored by an earlier DoAssign.
  if (!GetObjectManager() && FReferenceUIDRegister) return FReferenceUIDRegister;
  return DefaultUIDRegister();
}

// The cast turns both a failed lookup and an object of another kind into null, so callers need a
// single test.
TQvxObservableObject* TQvxGroup::Resolve(const TUniqueID& AID) const {
  TUniqueIDRegister* uidRegister = GetReferenceUIDRegister();
  return uidRegister ? dynamic_cast<TQvxObservableObject*>(uidRegister->Get(AID)) : nullptr;
}

TQvxObservableObject* TQvxGroup::GetItem(int AIndex) const { return Resolve(FItemIDs.Items(AIndex)); }

// The set is asked first, so the list is searched only for objects that are members.
int TQvxGroup::IndexOf(const TQvxObject* AObject) const {
  if (!AObject || !HasItem(AObject)) return -1;
  return FItemIDs.IndexOf(AObject->UniqueID());
}

bool TQvxGroup::HasItem(const TQvxObject* AObject) const {
  return AObject && FItemIDSet.count(AObject->UniqueID()) > 0;
}

// The callback holds this group's address, so the enumerator must not outlive the group. It can
// yield null for a member that no longer resolves.
TItemsEnumerator<TQvxObservableObject> TQvxGroup::GetEnumerator() const {
  return TItemsEnumerator<TQvxObservableObject>(Count(), [this](int AIndex) { return GetItem(AIndex); });
}

bool TQvxGroup::AcceptsObjectsOfType(const TQvxObjectClass* AClass) const {
  return AClass && AClass->InheritsFrom(FWantedClass);
}

// The cast comes first because it also refuses null, after which ClassType can be called. Insert
// relies on this test for its static_cast.
bool TQvxGroup::AcceptsObject(const TQvxObject* AObject) const {
  return dynamic_cast<const TQvxObservableObject*>(AObject) && AcceptsObjectsOfType(&AObject->ClassType());
}

void TQvxGroup::RaiseNotAccepted() const {
  throw EQvxGroupError(Format("Group %s only accepts objects of type %s", {GetName(), FWantedClass->ClassName()}));
}

// ---------------------------------------------------------------------------
// Changes

bool TQvxGroup::CouldAdd(TQvxObject* AObject, std::string& AErrorText) {
  // The text is emptied first, so an old reason never stays behind. Null is tested on its own
  // because AcceptsObject would refuse it too, but with the message about the wanted class.
  AErrorText.clear();
  if (!AObject) {
    AErrorText = TranslateText("A group cannot contain nil objects");
    return false;
  }
  if (!AcceptsObject(AObject)) {
    AErrorText =
        Format(TranslateText("This group only accepts objects of type %s"), {FWantedClass->GetObjectTypeName()});
    return false;
  }
  if (HasItem(AObject)) {
    AErrorText = TranslateText("The group already contains this object");
    return false;
  }
  return GetContentsGuardClass()->CouldAdd(this, AObject, AErrorText);
}

bool TQvxGroup::CouldAdd(TQvxObject* AObject) {
  std::string errorText;
  return CouldAdd(AObject, errorText);
}

// The class is checked first, then the guard, then membership, then the index. An object that is a
// member already therefore still has to pass the guard, but the index given for it is not looked
// at. Valid indices run from 0 to Count: with three members, 3 appends and 4 raises.
void TQvxGroup::Insert(int AIndex, TQvxObject* AObject) {
  if (!AcceptsObject(AObject)) RaiseNotAccepted();
  std::string errorText;
  if (!GetContentsGuardClass()->CouldAdd(this, AObject, errorText)) throw Exception(errorText);
  if (HasItem(AObject)) return;
  if (AIndex < 0 || AIndex > Count()) lists_detail::RaiseArgumentOutOfRange();
  auto* member = static_cast<TQvxObservableObject*>(AObject);
  // The snapshot is opened only after every check has passed, so a refused or ignored object
  // leaves no undo step.
  BeginUndoSnapshot(Format(TranslateText("Add %s to %s"), {member->GetName(), GetName()}));
  TryFinally(
      [&] {
        FItemIDs.Insert(AIndex, member->UniqueID());
        FItemIDSet.insert(member->UniqueID());
        // Copies made for undo ignore what their members do: they need not watch them.
        if (!FCreatedForRevert) member->AttachObserver(FItemsObserver.get());
        NotifyObserversOfChange();
      },
      [&] { EndUndoSnapshot(); });
}

void TQvxGroup::Remove(TQvxObject* AObject) {
  const int index = IndexOf(AObject);
  // A null object gives -1 as well, so AObject can be used from here on.
  if (index < 0) return;
  BeginUndoSnapshot(Format(TranslateText("Remove %s from %s"), {AObject->GetName(), GetName()}));
  TryFinally(
      [&] {
        FItemIDs.Delete(index);
        FItemIDSet.erase(AObject->UniqueID());
        NotifyObserversOfChange();
      },
      [&] { EndUndoSnapshot(); });
}

// With members A, B, C, replacing A by D gives D, B, C, while replacing A by C gives B, C.
void TQvxGroup::Replace(TQvxObject* AOldObject, TQvxObservableObject* ANewObject) {
  const int index = IndexOf(AOldObject);
  if (index < 0) throw Exception("Unable to replace group item if the item is not in the group!");
  if (!ANewObject) throw Exception(Format("Cannot replace an object with a nil in group %s", {GetName()}));
  if (ANewObject == AOldObject) return;
  BeginUndoSnapshot(Format(TranslateText("Replace %s in %s"), {AOldObject->GetName(), GetName()}));
  TryFinally(
      [&] {
        if (auto* old = dynamic_cast<TQvxObservableObject*>(AOldObject)) old->DetachObserver(FItemsObserver.get());
        // The old identifier leaves the set before HasItem is asked, so a different object
        // carrying the same identifier counts as new and is put at the index.
        FItemIDSet.erase(AOldObject->UniqueID());
        // A member appears once: when the new object is one already, the old entry just goes.
        if (HasItem(ANewObject)) {
          FItemIDs.Delete(index);
        } else {
          FItemIDs.Put(index, ANewObject->UniqueID());
          FItemIDSet.insert(ANewObject->UniqueID());
          if (!FCreatedForRevert) ANewObject->AttachObserver(FItemsObserver.get());
        }
        NotifyObserversOfChange();
      },
      [&] { EndUndoSnapshot(); });
}

void TQvxGroup::Clear() {
  BeginUndoSnapshot(Format(TranslateText("Clear %s"), {GetName()}));
  TryFinally(
      [&] {
        FItemIDs.Clear();
        FItemIDSet.clear();
        NotifyObserversOfChange();
      },
      [&] { EndUndoSnapshot(); });
}

// Members that do not resolve are passed over and stay in the list unwatched.
void TQvxGroup::AttachObserverToAllItems() {
  if (FCreatedForRevert) return;
  for (int i = 0; i < Count(); ++i)
    if (TQvxObservableObject* member = GetItem(i)) member->AttachObserver(FItemsObserver.get());
}

// The insertion reports true only for the first occurrence of an identifier, so A, B, A is stored
// as A, B and the order of first appearance is kept.
void TQvxGroup::AssignItemIDs(const TUniqueIDList& AIDs) {
  FItemIDs.Clear();
  FItemIDSet.clear();
  for (const TUniqueID& id : AIDs)
    if (FItemIDSet.insert(id).second) FItemIDs.Add(id);
}

void TQvxGroup::SetWantedClass(const TQvxObservableObjectClass* AClass) {
  if (AClass == FWantedClass) return;
  if (!AClass) throw EQvxGroupError("Wanted class must be specified.");
  BeginUndoSnapshot(Format(TranslateText("Set the wanted class of %s"), {GetName()}));
  TryFinally(
      [&] {
        const TQvxObservableObjectClass* previous = FWantedClass;
        // The new class is set before the members are checked because AcceptsObjectsOfType reads
        // this field. Members that do not resolve are not checked. On the first misfit the old
        // class is put back, and the exception passes on through EndUndoSnapshot.
        FWantedClass = AClass;
        try {
          for (int i = 0; i < Count(); ++i) {
            const TQvxObservableObject* member = GetItem(i);
            if (member && !AcceptsObjectsOfType(&member->ClassType()))
              throw EQvxGroupError(Format("Invalid group conditions for %s: %s at position %d is not a %s",
                                          {GetName(), member->GetName(), i, AClass->GetObjectTypeName()}));
          }
        } catch (...) {
          FWantedClass = previous;
          throw;
        }
      },
      [&] { EndUndoSnapshot(); });
}

// ---------------------------------------------------------------------------
// Parent group

TQvxGroup* TQvxGroup::ParentGroup() const {
  // Resolved anew on each call, so the answer can turn to null later while the stored identifier
  // stays.
  if (FParentGroupID.IsEmpty()) return nullptr;
  TUniqueIDRegister* uidRegister = GetReferenceUIDRegister();
  auto* parent = uidRegister ? dynamic_cast<TQvxGroup*>(uidRegister->Get(FParentGroupID)) : nullptr;
  return parent && !parent->IsFreedOrBeingDestroyed() ? parent : nullptr;
}

void TQvxGroup::SetParentGroup(TQvxGroup* AParent) {
  if (AParent == ParentGroup()) return;
  FParentGroupID = AParent ? AParent->UniqueID() : EmptyUniqueID;
}

// ---------------------------------------------------------------------------
// Life cycle

void TQvxGroup::ItemsObserverNotify(TObject* ASender) {
  if (FCreatedForRevert) return;
  auto* object = dynamic_cast<TQvxObservableObject*>(ASender);
  // Only the end of a member counts here; its other changes are ignored. HasItem is needed because
  // Clear leaves the observer on former members, which may still report.
  if (!object || !object->IsFreedOrBeingDestroyed() || !HasItem(object)) return;
  if (const TQvxObjectManager* manager = object->GetObjectManager(); manager && manager->IsRevertingOrLocked()) return;
  Remove(object);
}

void TQvxGroup::DoAssign(TQvxObject* ASource) {
  inherited::DoAssign(ASource);
  auto* source = dynamic_cast<TQvxGroup*>(ASource);
  if (!source) return;
  // Copied before the members, since Add checks each of them against the wanted class.
  FWantedClass = source->FWantedClass;
  FParentGroupID = source->FParentGroupID;
  // Must be set before the members are added, because GetReferenceUIDRegister below and every
  // later lookup in a group without manager depend on it.
  if (!GetObjectManager()) FReferenceUIDRegister = source->GetReferenceUIDRegister();
  BeginUpdate();
  TryFinally(
      [&] {
        Clear();
        TUniqueIDRegister* ownRegister = GetReferenceUIDRegister();
        for (const TUniqueID& id : source->FItemIDs) {
          // The source's own view comes first; this group's register is tried only when the source
          // cannot find the member.
          TQvxObservableObject* member = source->Resolve(id);
          if (!member && ownRegister) member = dynamic_cast<TQvxObservableObject*>(ownRegister->Get(id));
          if (member) Add(member);
        }
      },
      [&] { EndUpdate(); });
}

void TQvxGroup::_Destroy() {
  // The members no longer tell the group anything.
  FItemsObserver.reset();
  inherited::_Destroy();
}

}  // namespace qvx
