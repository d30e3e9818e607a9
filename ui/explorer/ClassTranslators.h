// Class translators: keeping a set of counterpart objects in step with a set of
// source objects. The model explorer is a chain of them (model objects to
// controllers, controllers to tree nodes, the selection to an aggregate).
//
// TObjectTranslation links one source object to its counterpart and watches
// the source; TObjectTranslationList reconciles the records of a source list
// with the list's current content; TClassTranslator_Virtual holds the records,
// the validity flag, update batching and the subscribers told after every
// completed translation. The base never makes counterparts: each derived
// translator turns the statuses into counterparts in its DoTranslate, and owns
// them.
//
// Used on the user-interface thread only; nothing here takes a lock.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "core/Observers.h"
#include "objects/QvxObjectList.h"
#include "objects/QvxObservableObject.h"
#include "runtime/ClassInfo.h"
#include "runtime/Enum.h"
#include "runtime/Method.h"
#include "runtime/Object.h"

namespace qvx {

#define QVX_TRANSLATION_STATUS(X) X(tsReady) X(tsChanged) X(tsNew) X(tsDeleted)
QVX_ENUM(TTranslationStatus, std::uint8_t, QVX_TRANSLATION_STATUS)
#undef QVX_TRANSLATION_STATUS
using enum TTranslationStatus;

// Records made for the user features of a source list carry the list's
// identifier with this bit set; translators choose identifiers without it.
inline constexpr std::int32_t kUserFeatureSourceIdentifierBit = 0x40000000;
// The source identifier of a record made outside any source list.
inline constexpr std::int32_t kNoSourceIdentifier = -1;

class TObjectTranslation;

// The class reference of translation records: the virtual constructor.
class TObjectTranslationClass : public ClassInfo {
public:
  using ClassInfo::ClassInfo;
  virtual std::unique_ptr<TObjectTranslation> Create(TQvxObservableObject* ASource, TObject* ATranslation) const = 0;
};

template <class C>
class TObjectTranslationClassOf : public TObjectTranslationClass {
public:
  using TObjectTranslationClass::TObjectTranslationClass;
  std::unique_ptr<TObjectTranslation> Create(TQvxObservableObject* ASource, TObject* ATranslation) const override;
};

// Gives a record class its class reference; the class needs a default
// constructor reachable from TObjectTranslationClassOf.
#define QVX_TRANSLATION_RECORD_CLASS(Class, Parent)                                                \
public:                                                                                            \
  using inherited = Parent;                                                                        \
  static const ::qvx::TObjectTranslationClass& StaticClassType() {                                 \
    static_assert(std::is_base_of_v<Parent, Class>, #Class " must derive from " #Parent);          \
    static const ::qvx::TObjectTranslationClassOf<Class> meta(#Class, &Parent::StaticClassType()); \
    return meta;                                                                                   \
  }                                                                                                \
  const ::qvx::TObjectTranslationClass& ClassType() const override { return StaticClassType(); }   \
  std::string ClassName() const override { return #Class; }                                        \
                                                                                                   \
private:

// One source object and its counterpart. The record owns its observer, not
// the source and not the counterpart.
class TObjectTranslation : public TObject {
public:
  static const TObjectTranslationClass& StaticClassType();
  virtual const TObjectTranslationClass& ClassType() const { return StaticClassType(); }
  std::string ClassName() const override { return "TObjectTranslation"; }

  // A record of this class: status tsReady with a counterpart, tsNew without.
  static std::unique_ptr<TObjectTranslation> Create(TQvxObservableObject* ASource, TObject* ATranslation) {
    return StaticClassType().Create(ASource, ATranslation);
  }

  // Clears the source (detaching the observer); the counterpart stays alive.
  ~TObjectTranslation() override;
  TObjectTranslation(const TObjectTranslation&) = delete;
  TObjectTranslation& operator=(const TObjectTranslation&) = delete;

  TQvxObservableObject* Source() const { return _FSource; }
  // DoSetSource when AValue differs from the current source.
  void SetSource(TQvxObservableObject* AValue);
  TTranslationStatus TranslationStatus() const { return FTranslationStatus; }
  std::int32_t SourceIdentifier() const { return FSourceIdentifier; }
  void SetSourceIdentifier(std::int32_t AValue) { FSourceIdentifier = AValue; }
  TObject* Translation() const { return FTranslation; }
  void SetTranslation(TObject* AValue) { FTranslation = AValue; }

  // Stores the value when it differs.
  virtual void SetTranslationStatus(TTranslationStatus AValue);
  // Detaches the observer from every subject and forgets the source.
  virtual void ClearSource();
  // The handler of the source observer (see the class translators' notes).
  // Raises Exception "Expected observable object, but got: %s" for a sender
  // that is neither an intrinsic property nor an observable object.
  virtual void SourceChanged(TObject* Sender);

  // Records are made through their class reference (Create), which runs Construct.
  TObjectTranslation() = default;

protected:
  template <class C>
  friend class TObjectTranslationClassOf;
  // The body of the virtual constructor: stores the counterpart, observes the
  // source, identifier -1, status by whether a counterpart is given.
  virtual void Construct(TQvxObservableObject* ASource, TObject* ATranslation);
  // Detaches the observer, stores the value and observes it when assigned.
  virtual void DoSetSource(TQvxObservableObject* AValue);

private:
  TQvxObservableObject* _FSource = nullptr;
  std::unique_ptr<TObserver> FSourceObserver;
  TTranslationStatus FTranslationStatus = tsNew;
  std::int32_t FSourceIdentifier = kNoSourceIdentifier;
  TObject* FTranslation = nullptr;
};

template <class C>
std::unique_ptr<TObjectTranslation> TObjectTranslationClassOf<C>::Create(TQvxObservableObject* ASource,
                                                                         TObject* ATranslation) const {
  std::unique_ptr<TObjectTranslation> record(new C());
  record->Construct(ASource, ATranslation);
  return record;
}

// False leaves the source object without a translation.
using TObjectTranslationFilterProc = std::function<bool(TQvxObservableObject* AObject)>;

// The records of a translator, owning them unless OwnsObjects is cleared.
class TObjectTranslationList {
public:
  TObjectTranslationList() = default;
  ~TObjectTranslationList();
  TObjectTranslationList(const TObjectTranslationList&) = delete;
  TObjectTranslationList& operator=(const TObjectTranslationList&) = delete;

  int Count() const { return static_cast<int>(FList.size()); }
  bool OwnsObjects() const { return FOwnsObjects; }
  void SetOwnsObjects(bool AValue) { FOwnsObjects = AValue; }
  // EListError "List index out of bounds (%d)" outside 0..Count-1.
  TObjectTranslation* GetItems(int I) const;
  TObjectTranslation* operator[](int I) const { return GetItems(I); }
  // Frees the record in the slot when owned (and not the same record).
  void SetItems(int I, TObjectTranslation* AValue);

  // Takes ownership when the list owns its records.
  int Add(TObjectTranslation* AObjectTranslation);
  int Add(std::unique_ptr<TObjectTranslation> AObjectTranslation) { return Add(AObjectTranslation.release()); }
  // Removes the first occurrence (freed when owned); its former index or -1.
  int Remove(TObjectTranslation* AObjectTranslation);
  void Delete(int I);
  void Clear();
  // Drops the empty entries.
  void Pack();

  TObjectTranslation* FindBySource(const TQvxObservableObject* ASource) const;
  TObjectTranslation* FindByTranslation(const TObject* ATranslation) const;
  // tsReady records become tsChanged.
  void SetAllChanged();
  // tsDeleted records leave the list (freed when owned).
  void RemoveDeleted();
  // Clears the counterpart reference of every record of ATranslation; raises
  // Exception "Translation was not deleted before removing the reference." at
  // the first such record that is not tsDeleted (earlier ones stay cleared).
  void SeekAndDestroyTranslationReference(const TObject* ATranslation);
  // Every record without source, already deleted, or of the source list and
  // class given becomes tsDeleted and loses its source. The record class is not
  // consulted.
  void ClearTranslationStatus(std::int32_t ASourceListIdentifier, const TQvxObjectClass* ASourceClass,
                              const TObjectTranslationClass* AObjectTranslationClass);
  // Reconciles the records of one source list with its current content: new
  // sources get tsNew records, sources that left get tsDeleted, the rest keep
  // their status. Nothing for a nil list. Every item must be an observable
  // object (EInvalidCast "Invalid class typecast" where another is met); empty
  // slots are skipped.
  void UpdateTranslationStatus(std::int32_t ASourceListIdentifier, const TQvxObjectList* ASourceList,
                               const TQvxObjectClass* ASourceClass,
                               const TObjectTranslationClass* AObjectTranslationClass, bool AProcessUserFeatures,
                               const TObjectTranslationFilterProc& AOnFilterSourceObject = nullptr);
  // A new list (not owning, without manager) of the controllable user features
  // of the list's items: each feature that supports a controller, followed,
  // depth first, by those of its own features.
  static QvxPtr<TQvxObjectList> CollectControllableUserFeatures(const TQvxObjectList* ASourceList);

private:
  void updateTranslationStatus(std::int32_t AIdentifier, const std::vector<TQvxObject*>& AItems,
                               const TQvxObjectClass* ASourceClass, const TObjectTranslationClass* ARecordClass,
                               bool AProcessUserFeatures, const TObjectTranslationFilterProc& AFilter);
  void freeRecord(TObjectTranslation* ARecord) const {
    if (FOwnsObjects) delete ARecord;
  }

  std::vector<TObjectTranslation*> FList;
  bool FOwnsObjects = true;
};

class TClassTranslator_Virtual;

// The class reference of translators: the virtual constructor.
class TClassTranslatorClass : public ClassInfo {
public:
  using ClassInfo::ClassInfo;
  virtual std::unique_ptr<TClassTranslator_Virtual> Create() const = 0;
};

template <class C>
class TClassTranslatorClassOf : public TClassTranslatorClass {
public:
  using TClassTranslatorClass::TClassTranslatorClass;
  std::unique_ptr<TClassTranslator_Virtual> Create() const override;
};

#define QVX_TRANSLATOR_CLASS(Class, Parent)                                                      \
public:                                                                                          \
  using inherited = Parent;                                                                      \
  static const ::qvx::TClassTranslatorClass& StaticClassType() {                                 \
    static_assert(std::is_base_of_v<Parent, Class>, #Class " must derive from " #Parent);        \
    static const ::qvx::TClassTranslatorClassOf<Class> meta(#Class, &Parent::StaticClassType()); \
    return meta;                                                                                 \
  }                                                                                              \
  const ::qvx::TClassTranslatorClass& ClassType() const override { return StaticClassType(); }   \
  std::string ClassName() const override { return #Class; }                                      \
                                                                                                 \
private:

// The abstract translator. The counterparts belong to the derived translator.
class TClassTranslator_Virtual : public TObject {
public:
  static const TClassTranslatorClass& StaticClassType();
  virtual const TClassTranslatorClass& ClassType() const { return StaticClassType(); }
  std::string ClassName() const override { return "TClassTranslator_Virtual"; }

  TClassTranslator_Virtual();
  ~TClassTranslator_Virtual() override;
  TClassTranslator_Virtual(const TClassTranslator_Virtual&) = delete;
  TClassTranslator_Virtual& operator=(const TClassTranslator_Virtual&) = delete;

  TObjectTranslationList* ObjectTranslationList() const { return FObjectTranslationList.get(); }
  bool TranslationValid() const { return FTranslationValid; }
  // False while an update is open.
  bool Enabled() const { return FLockLevel == 0; }
  std::int32_t LockLevel() const { return FLockLevel; }

  // Stores the value when it differs.
  virtual void SetTranslationValid(bool AValue);
  // NeedsTranslation, then DoTranslate and DoTranslationCompleted.
  virtual void Translate();
  // Enabled and not valid.
  virtual bool NeedsTranslation() const;
  // The first record whose counterpart is ATranslation, else null.
  virtual TObjectTranslation* FindByTranslation(const TObject* ATranslation) const;
  // Every record becomes tsDeleted; nothing is removed.
  virtual void Clear();

  void BeginUpdate() { ++FLockLevel; }
  // The outermost EndUpdate invalidates and translates, whether or not anything
  // changed. Unbalanced calls are not detected.
  void EndUpdate();
  // tsReady records become tsChanged; the translator becomes invalid.
  void MarkAllAsChanged();
  // Subscribers are told after every completed translation, in subscription
  // order, with the translator as sender; an event may be subscribed twice.
  void SubscribeToTranslationCompleted(const TNotifyMethod& AEvent);
  // Removes the first equal subscription (same object and method), if any.
  void UnsubscribeFromTranslationCompleted(const TNotifyMethod& AEvent);
  int SubscriberCount() const { return static_cast<int>(FSubscriberEventList.size()); }

protected:
  // The derived translator's work; EAbstractError "Abstract Error" here.
  virtual void DoTranslate();
  // Marks the translator valid (the field, not the setter), then tells the
  // subscribers. Overrides call this first.
  virtual void DoTranslationCompleted();

private:
  std::int32_t FLockLevel = 0;
  bool FTranslationValid = false;
  std::vector<TNotifyMethod> FSubscriberEventList;
  std::unique_ptr<TObjectTranslationList> FObjectTranslationList;
};

template <class C>
std::unique_ptr<TClassTranslator_Virtual> TClassTranslatorClassOf<C>::Create() const {
  return std::make_unique<C>();
}

}  // namespace qvx
