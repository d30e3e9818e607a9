// Groups: named model objects that hold an ordered list of other model objects
// of one wanted class. Commands accept a group wherever a list of objects is
// expected (a sequence of objects expands it into its members) and can run a
// command on every member.
//
// A group never owns a member: it keeps the members' unique identifiers and finds
// them through its register (its manager's, else the one it was assigned from,
// else the process-wide one), so it survives the deletion of a member. Its
// observer watches every member and drops a member once it is deleted (freed
// for undo or destroyed), except while its manager reverts or is locked and in
// groups made for undo.
//
// Every change (insert, remove, replace, clear, wanted class) is one undo step of
// the group and notifies the group's own observers. Additions pass a check that a
// process-wide contents guard can extend (CouldAdd tells without raising).
#pragma once

#include <atomic>
#include <string>
#include <unordered_set>

#include "core/Observers.h"
#include "core/UniqueID.h"
#include "objects/QvxObservableObject.h"
#include "objects/QvxObservableObjectList.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exceptions.h"

namespace qvx {

QVX_DECLARE_EXCEPTION(EQvxGroupError, Exception);

class TQvxGroup;

// ---------------------------------------------------------------------------
// Contents guards

// The class reference of contents guards: one class-level question.
class TQvxGroupContentsGuardClass : public ClassInfo {
public:
  using ClassInfo::ClassInfo;
  // True when the object may join the group; otherwise false with the reason.
  virtual bool CouldAdd(TQvxGroup* AGroup, TQvxObject* AObject, std::string& AErrorText) const = 0;
};

template <class C>
class TQvxGroupContentsGuardClassOf : public TQvxGroupContentsGuardClass {
public:
  using TQvxGroupContentsGuardClass::TQvxGroupContentsGuardClass;
  bool CouldAdd(TQvxGroup* AGroup, TQvxObject* AObject, std::string& AErrorText) const override {
    return C::CouldAdd(*this, AGroup, AObject, AErrorText);
  }
};

// Declares a guard class at the head of its body; the class then declares its
// static CouldAdd(Self, group, object, error text).
#define QVX_GROUP_CONTENTS_GUARD_CLASS(Class, Parent)                                                  \
public:                                                                                                \
  static const ::qvx::TQvxGroupContentsGuardClass& StaticClassType() {                                 \
    static_assert(std::is_base_of_v<Parent, Class>, #Class " must derive from " #Parent);              \
    static const ::qvx::TQvxGroupContentsGuardClassOf<Class> meta(#Class, &Parent::StaticClassType()); \
    return meta;                                                                                       \
  }                                                                                                    \
                                                                                                       \
private:

// The base guard lets every object in.
class TQvxGroupContentsGuard {
public:
  static const TQvxGroupContentsGuardClass& StaticClassType();
  static bool CouldAdd(const TQvxGroupContentsGuardClass&, TQvxGroup*, TQvxObject*, std::string& AErrorText) {
    AErrorText.clear();
    return true;
  }
};

// ---------------------------------------------------------------------------

class TQvxGroup : public TQvxObservableObject {
  QVX_METACLASS(TQvxGroup, TQvxObservableObject)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "Group"; }

  // The guard asked before every addition (the base guard when none is installed).
  static const TQvxGroupContentsGuardClass* GetContentsGuardClass();
  // Installs the guard for all groups (null: the base guard); returns the previous one.
  static const TQvxGroupContentsGuardClass* SetContentsGuardClass(const TQvxGroupContentsGuardClass* AGuardClass);

  // ---- members
  int Count() const { return FItemIDs.Count(); }
  // The member at the index, null when its identifier no longer resolves (or
  // names no observable object); EListError for a bad index.
  TQvxObservableObject* GetItem(int AIndex) const;
  TQvxObservableObject* operator[](int AIndex) const { return GetItem(AIndex); }
  const TUniqueIDList& ItemIDs() const { return FItemIDs; }
  // By unique identifier; -1 when it is no member.
  int IndexOf(const TQvxObject* AObject) const;
  bool HasItem(const TQvxObject* AObject) const;
  // The members as they resolve; the count is taken when the enumerator is made.
  TItemsEnumerator<TQvxObservableObject> GetEnumerator() const;

  // ---- wanted class
  const TQvxObservableObjectClass* WantedClass() const { return FWantedClass; }
  // The class is the wanted class or derives from it.
  bool AcceptsObjectsOfType(const TQvxObjectClass* AClass) const;
  // Narrows or widens the wanted class; every member must have the new class.
  // Raises EQvxGroupError ("Wanted class must be specified." for none; "Invalid
  // group conditions for %s: %s at position %d is not a %s" for the first member
  // that does not fit) and keeps the previous class then.
  void SetWantedClass(const TQvxObservableObjectClass* AClass);

  // ---- changes
  // Whether Add would take the object, without raising: the reason ("A group
  // cannot contain nil objects", "This group only accepts objects of type %s",
  // "The group already contains this object", or the guard's) otherwise.
  bool CouldAdd(TQvxObject* AObject, std::string& AErrorText);
  bool CouldAdd(TQvxObject* AObject);
  void Add(TQvxObject* AObject) { Insert(Count(), AObject); }
  // Raises EQvxGroupError "Group %s only accepts objects of type %s" for no
  // object or one of another class, and Exception with the guard's text when the
  // guard refuses; an object that is a member already is ignored.
  void Insert(int AIndex, TQvxObject* AObject);
  // Nothing when the object is no member.
  void Remove(TQvxObject* AObject);
  // The new object takes the old one's place (without the wanted-class and
  // guard checks); when it is a member already, the old entry just goes.
  // Raises Exception when the old object is no member or the new one is missing.
  void Replace(TQvxObject* AOldObject, TQvxObservableObject* ANewObject);
  // Empties the group; the former members keep the group's observer.
  void Clear();
  // Watches every member that resolves (after the identifiers were filled in).
  void AttachObserverToAllItems();
  // Sets the members' identifiers as stored, without checks, undo or observers;
  // loaders then call AttachObserverToAllItems.
  void AssignItemIDs(const TUniqueIDList& AIDs);

  // ---- parent group
  // The parent, or null when it does not resolve, is freed or being destroyed.
  TQvxGroup* ParentGroup() const;
  // Stores the new parent's identifier (the empty one for none) when it differs
  // from the current parent.
  void SetParentGroup(TQvxGroup* AParent);
  const TUniqueID& ParentGroupID() const { return FParentGroupID; }
  // A parent is named but no longer found.
  bool HasParentThatNoLongerExists() const { return !ParentGroup() && !FParentGroupID.IsEmpty(); }

  // The register the members are found in.
  TUniqueIDRegister* GetReferenceUIDRegister() const override;

protected:
  // After the inherited assignment: the wanted class and parent of the source,
  // then its members added one by one (members that no longer resolve are left out).
  void DoAssign(TQvxObject* ASource) override;
  void _Destroy() override;

private:
  void ItemsObserverNotify(TObject* ASender);
  TQvxObservableObject* Resolve(const TUniqueID& AID) const;
  // Raises EQvxGroupError "Group %s only accepts objects of type %s".
  [[noreturn]] void RaiseNotAccepted() const;
  bool AcceptsObject(const TQvxObject* AObject) const;

  std::unique_ptr<TObserver> FItemsObserver =
      std::make_unique<TObserver>(TNotifyEvent([this](TObject* ASender) { ItemsObserverNotify(ASender); }));
  TUniqueIDList FItemIDs;
  // The same identifiers, for membership tests in constant time.
  std::unordered_set<TUniqueID, TUniqueIDHash, TUniqueIDEqual> FItemIDSet;
  const TQvxObservableObjectClass* FWantedClass = &TQvxObservableObject::StaticClassType();
  TUniqueID FParentGroupID{};
  // For groups without manager (undo copies): the register of the group they
  // were assigned from.
  TUniqueIDRegister* FReferenceUIDRegister = nullptr;
};

}  // namespace qvx
