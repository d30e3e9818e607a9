// Per-phase value sets of staged user features and the transactions that change
// them.
//
// A value set (TSIPsState) is an immutable, shared state object: a phase sees its
// set through a per-phase read state, which points to one shared set at a time.
// Nobody writes into a shared set: a modifier copies the set of a read state into
// a private working set, the caller changes the working set inside a
// transaction, and the commit interns the working set in the content-keyed cache
// and switches every registered read state to the interned set, as one undo
// step. Phases whose sets are equal hold one object, so comparing two phases is
// a pointer comparison; a commit that changes nothing switches nothing.
//
// A modifier manager wraps a modifier: the transaction starts with the first
// write access and commits when the last reference to the manager goes (also
// when an exception passes, so that writes made before the failure take
// effect). The per-phase list of a feature holds its explicit read states at the
// index of their phase's identifier.
//
// Read states, modifiers and per-phase lists are internal objects of a staged
// feature: read states and lists take part in undo but are never in the name
// registry; modifiers live outside any manager.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Enum.h"
#include "runtime/Method.h"
#include "model/QvxStateObjects.h"
#include "model/StagedUserFeature_Virtual.h"

namespace qvx {

class TQvxBasePhase;
class TSIPsStateInPhase_Read;

// One value set of a staged feature: its properties come from the staged
// declarations of the source feature class, and the digest includes that class,
// so equal values of different feature classes never share a set.
class TSIPsState : public TStateObject {
  QVX_METACLASS(TSIPsState, TStateObject)

public:
  const TQvxUserFeatureClass* SourceUFClass() const { return FSourceUFClass; }
  void SetSourceUFClass(const TQvxUserFeatureClass* AValue) { FSourceUFClass = AValue; }
  // The set lives outside any manager, but its object references name objects
  // of its feature's manager: they are found in that manager's register.
  void SetReferenceUIDRegister(TUniqueIDRegister* AValue) { FReferenceUIDRegister = AValue; }
  TUniqueIDRegister* GetReferenceUIDRegister() const override {
    return FReferenceUIDRegister ? FReferenceUIDRegister : inherited::GetReferenceUIDRegister();
  }

protected:
  void CalculateHash(THashCalculator& ACalculator) override;
  void CopyCloneStateTo(TStateObject* AClone) override;

  const TQvxUserFeatureClass* FSourceUFClass = nullptr;
  TUniqueIDRegister* FReferenceUIDRegister = nullptr;
};

// ---------------------------------------------------------------------------
// Read states and modifiers

class TSIPsStateInPhaseClass : public TQvxObjectClass {
public:
  using TQvxObjectClass::Create;
  using TQvxObjectClass::TQvxObjectClass;
  // A read state (or modifier) of the feature for the phase identifier (empty: the phaseless set).
  virtual QvxPtr<TQvxObject> Create(TQvxObjectManager* AObjectManager, TStagedUserFeature_Virtual* AStagedUserFeature,
                                    const TUniqueID& APhaseID) const;
};

template <class C>
using TSIPsStateInPhaseClassOf = TQvxObjectClassOf<C, TSIPsStateInPhaseClass>;

class TSIPsStateInPhase : public TQvxObject {
  QVX_METACLASS_AS(TSIPsStateInPhase, TQvxObject, TSIPsStateInPhaseClassOf<TSIPsStateInPhase>)
  friend class TSIPsStateInPhaseClass;

public:
  template <class C>
  using TMetaClassOf = TSIPsStateInPhaseClassOf<C>;

  TStagedUserFeature_Virtual* OwnerStagedUF() const { return FStagedUserFeature; }
  const TUniqueID& PhaseID() const { return FPhaseID; }
  TSIPsState* State() const { return FState; }
  // The phase of the identifier in the owner's register (the process-wide one
  // without owner); none when it is absent, freed or being destroyed.
  TQvxBasePhase* GetPhase() const;
  TQvxBasePhase* Phase() const { return GetPhase(); }
  int GetIntrinsicPropertiesCount() const;
  TQvxIntrinsicProperty* GetIntrinsicPropertyByIndex(int AIndex) const;
  TQvxIntrinsicProperty* GetIntrinsicPropertyByName(const std::string& AName) const;
  // "<owner's caption>" followed by ">" and the phase name when the phase resolves.
  std::string GetDescriptiveCaption() const override;

  bool RegisterInObjectRegistry() override { return true; }
  void UnregisterFromObjectRegistry() override {}

protected:
  virtual void ConstructCreateInPhase(TQvxObjectManager* AObjectManager, TStagedUserFeature_Virtual* AStagedUserFeature,
                                      const TUniqueID& APhaseID);
  void DoSetName(const std::string&) override {}
  // The set and the phase identifier.
  void DoAssign(TQvxObject* ASource) override;

  TStagedUserFeature_Virtual* FStagedUserFeature = nullptr;
  TUniqueID FPhaseID{};
  TSIPsState* FState = nullptr;
};

// The set a phase (or the phaseless set) holds now; not owned.
class TSIPsStateInPhase_Read : public TSIPsStateInPhase {
  QVX_METACLASS(TSIPsStateInPhase_Read, TSIPsStateInPhase)

public:
  // A read state in the feature's manager, for the phase (none: phaseless).
  static QvxPtr<TSIPsStateInPhase_Read> CreateFor(TStagedUserFeature_Virtual* AStagedUserFeature,
                                                  TQvxBasePhase* APhase);

  bool HasState() const { return FState != nullptr; }
  bool HasSameStateAs(const TSIPsStateInPhase* AOther) const { return AOther && AOther->State() == FState; }
  // Nothing when the set is held already; otherwise, as an undo step, the set
  // changes and OnSIPsChanged fires (the read state as sender).
  void SetState(TSIPsState* AState);
  // The set only: no undo step, no event (the high-performance commit).
  void SetStateWithoutNotification(TSIPsState* AState) { FState = AState; }

  // The change event of a read state goes to its owner feature
  // (SIPsStateChanged), once switched on: a feature has thousands of read
  // states, and this is the only handler they ever get.
  bool OnSIPsChanged() const { return FNotifyOwner; }
  void SetOnSIPsChanged(bool ANotifyOwner) { FNotifyOwner = ANotifyOwner; }

  // Brought back by undo: OnSIPsChanged fires after the inherited handling.
  bool MarkUnfreed() override;

protected:
  // An undo or redo that changes the set tells the owner as a commit does.
  void DoAssign(TQvxObject* ASource) override;
  void fireChanged();

  bool FNotifyOwner = false;
};

#define QVX_TRANSACTION_MODE(X) X(tmNotStarted) X(tmInProgress) X(tmCommitted)
QVX_ENUM(TTransactionMode, std::uint8_t, QVX_TRANSACTION_MODE)
#undef QVX_TRANSACTION_MODE
using enum TTransactionMode;

#define QVX_MODIFIER_COMMIT_STYLE(X) X(mcsNormal) X(mcsHighPerformance)
QVX_ENUM(TModifierCommitStyle, std::uint8_t, QVX_MODIFIER_COMMIT_STYLE)
#undef QVX_MODIFIER_COMMIT_STYLE
using enum TModifierCommitStyle;

// One transaction on the set of one read state (and of the read states added
// to it, which the commit switches together). Its set is the private working
// set, owned unless it was given directly.
class TSIPsModifier : public TSIPsStateInPhase {
  QVX_METACLASS(TSIPsModifier, TSIPsStateInPhase)

public:
  using TTransactionMode = ::qvx::TTransactionMode;

  // A modifier (outside any manager) whose working set holds the values of
  // AReadState's set; commits go to AFactory.
  static QvxPtr<TSIPsModifier> CreateFor(TSIPsStateInPhase_Read* AReadState, TStateObjectFactory* AFactory);

  // Appends a read state to switch at commit (no check for duplicates).
  void AddReadState(TSIPsStateInPhase_Read* AReadState) { FReadStatesList.push_back(AReadState); }
  const std::vector<TSIPsStateInPhase_Read*>& ReadStates() const { return FReadStatesList; }
  // Exception "Did not expect multiple transactions" in progress, "Transaction
  // already committed" after the commit.
  void BeginModifyTransaction();
  // Interns the working set and switches the read states that hold another set
  // (one undo step; phases marked water- or stage-modified as the changes
  // demand). Exception "Cannot commit, no transaction started" before a begin,
  // "Transaction already committed" after the commit.
  void CommitModifyTransaction();
  void MarkStageAndWaterModified() { FWaterModified = FStageModified = true; }
  void SetObjectManagerForHighPerformanceMode(TQvxObjectManager* AObjectManager) {
    FObjectManagerForHighPerformanceMode = AObjectManager;
  }
  TQvxObjectManager* ObjectManagerForHighPerformanceMode() const { return FObjectManagerForHighPerformanceMode; }
  // AState becomes the working set (never freed by the modifier). With events,
  // and when the contents differ: every property of AState must have a working
  // twin of exactly its class (else Exception "Bad state assignment, the two must
  // have identical configurations (failed at IP=%s)", the working set stays), and
  // each value that differs runs the change handling without dependents.
  void SetStateDirectly(TSIPsState* AState, bool APerformStateIPChangedEvents);
  TQvxIntrinsicPropertyList* GetWorkingIntrinsicProperties() const;
  TTransactionMode TransactionMode() const { return FTransactionMode; }
  bool WaterModified() const { return FWaterModified; }
  bool StageModified() const { return FStageModified; }
  bool IsStateSetDirectly() const { return FIsStateSetDirectly; }

  // The change handling of a working property: for a model feature class, the
  // dependents (when asked) and visibilities, then the water and stage flags.
  // Exception "Should not modify a state provided by some external entity!" for
  // a set given directly.
  void ProcessChangedIP(TQvxIntrinsicProperty* AIP, bool AHandleDependents);

protected:
  void _Destroy() override;

private:
  void construct(TSIPsStateInPhase_Read* AReadState, TStateObjectFactory* AFactory);
  void freeOwnedState();

  TTransactionMode FTransactionMode = tmNotStarted;
  std::vector<TSIPsStateInPhase_Read*> FReadStatesList;
  bool FWaterModified = false;
  bool FStageModified = false;
  TStateObjectFactory* FFactory = nullptr;
  bool FIsStateSetDirectly = false;
  TQvxObjectManager* FObjectManagerForHighPerformanceMode = nullptr;
};

// The transaction of a modifier, reference-counted: the first write access
// begins it; the last reference commits it (errors of that commit are logged,
// since they cannot pass a destructor; CommitIfInProgress commits at once and
// lets them pass).
class ISIPsModifierManager {
public:
  virtual ~ISIPsModifierManager() = default;
  virtual TQvxIntrinsicProperty* GetIP_Read(const std::string& AIPName) = 0;
  virtual TQvxIntrinsicProperty* GetIP_Read(int AIPIndex) = 0;
  virtual TQvxIntrinsicProperty* GetIP_Write(const std::string& AIPName) = 0;
  virtual TQvxIntrinsicProperty* GetIP_Write(int AIPIndex) = 0;
  virtual TQvxIntrinsicPropertyList* GetIntrinsicProperties_Read() = 0;
  virtual TQvxIntrinsicPropertyList* GetIntrinsicProperties_Write() = 0;
  virtual int GetIntrinsicPropertiesCount() = 0;
  virtual TSIPsState* GetInternalStateObject_Write() = 0;
  virtual void SetStateDirectly(TSIPsState* AState, bool APerformStateIPChangedEvents) = 0;
  virtual void CommitIfInProgress() = 0;
};

using ISIPsModifierManagerRef = std::shared_ptr<ISIPsModifierManager>;

class TSIPsModifierManager : public ISIPsModifierManager {
public:
  // Takes the modifier over.
  explicit TSIPsModifierManager(QvxPtr<TSIPsModifier> ASIPsModifier);
  // A modifier over AReadProps. mcsNormal demands no object manager (else
  // Exception "Specified normal commit style, but an object manager for high
  // performance mode was passed"); mcsHighPerformance demands one (else
  // "Specified high-performance commit style, but no object manager was
  // passed"); nothing is made when the style does not fit.
  static ISIPsModifierManagerRef Create(TSIPsStateInPhase_Read* AReadProps, TStateObjectFactory* AFactory,
                                        TModifierCommitStyle AModifierCommitStyle,
                                        TQvxObjectManager* AObjectManagerForHighPerformanceMode);
  static ISIPsModifierManagerRef Create(QvxPtr<TSIPsModifier> ASIPsModifier);
  // Commits a transaction in progress; frees the modifier.
  ~TSIPsModifierManager() override;
  TSIPsModifierManager(const TSIPsModifierManager&) = delete;
  TSIPsModifierManager& operator=(const TSIPsModifierManager&) = delete;

  TQvxIntrinsicProperty* GetIP_Read(const std::string& AIPName) override;
  TQvxIntrinsicProperty* GetIP_Read(int AIPIndex) override;
  TQvxIntrinsicProperty* GetIP_Write(const std::string& AIPName) override;
  TQvxIntrinsicProperty* GetIP_Write(int AIPIndex) override;
  TQvxIntrinsicPropertyList* GetIntrinsicProperties_Read() override;
  TQvxIntrinsicPropertyList* GetIntrinsicProperties_Write() override;
  int GetIntrinsicPropertiesCount() override;
  TSIPsState* GetInternalStateObject_Write() override;
  void SetStateDirectly(TSIPsState* AState, bool APerformStateIPChangedEvents) override;
  void CommitIfInProgress() override;
  void SetObjectManagerForHighPerformanceMode(TQvxObjectManager* AObjectManager) {
    FModifier->SetObjectManagerForHighPerformanceMode(AObjectManager);
  }
  TSIPsModifier* Modifier() const { return FModifier.get(); }
  // Drops the transaction unseen: the read states keep their sets (the manager
  // is of no further use).
  void Discard() { FModifier.reset(); }

private:
  // Begins the transaction when it has not started (after a commit, writes
  // reach the working set only).
  void EnsureTransactionStarted();
  QvxPtr<TSIPsModifier> FModifier;
};

// ---------------------------------------------------------------------------
// Per-phase lists

class TSIPsStateInPhaseListClass : public TQvxObjectClass {
public:
  using TQvxObjectClass::Create;
  using TQvxObjectClass::TQvxObjectClass;
  virtual QvxPtr<TQvxObject> Create(TQvxObjectManager* AObjectManager, bool AOwnsObjects) const;
};

template <class C>
using TSIPsStateInPhaseListClassOf = TQvxObjectClassOf<C, TSIPsStateInPhaseListClass>;

// Explicit read states by phase identifier: entry i belongs to the phase with
// identifier i; an entry is empty when that phase has no explicit set.
class TSIPsStateInPhaseList_Read : public TQvxObject {
  QVX_METACLASS_AS(TSIPsStateInPhaseList_Read, TQvxObject, TSIPsStateInPhaseListClassOf<TSIPsStateInPhaseList_Read>)
  friend class TSIPsStateInPhaseListClass;

public:
  template <class C>
  using TMetaClassOf = TSIPsStateInPhaseListClassOf<C>;

  // Every entry, empty ones included.
  class TEnumeratorAll {
  public:
    explicit TEnumeratorAll(const TSIPsStateInPhaseList_Read* AList) : FList(AList) {}
    virtual ~TEnumeratorAll() = default;
    virtual bool MoveNext();
    TSIPsStateInPhase_Read* Current() const;
    int Index() const { return FIndex; }

  protected:
    int FIndex = -1;
    const TSIPsStateInPhaseList_Read* FList;
  };
  // The entries that are set and whose phase still exists.
  class TEnumeratorExplicitlyDefined : public TEnumeratorAll {
  public:
    using TEnumeratorAll::TEnumeratorAll;
    bool MoveNext() override;
  };

  // The identifier of the phase; -1 for none.
  static int GetPhaseIndex(const TQvxBasePhase* APhase);

  bool OwnsObjects() const { return FOwnsObjects; }
  int Count() const { return static_cast<int>(FList.size()); }
  // The entry at the index (null when empty); EListError outside the list.
  TSIPsStateInPhase_Read* GetItem(int AIndex) const;

  // As one undo step: the list grows to the phase's index with empty entries;
  // an owned entry there is freed with undo; a new read state of the feature for
  // the phase takes its place and is returned.
  TSIPsStateInPhase_Read* SetSIPs(TStagedUserFeature_Virtual* AStagedUserFeature, TQvxBasePhase* APhase);
  // The phase's own entry; none for a phase that is gone, an index outside the
  // list or an empty entry. An entry of another phase at the index raises
  // Exception "Found unexpected phase at index %d!" (unless the hidden switch
  // NO_EXCEPTION_ON_UNEXPECTED_PHASE_IN_SIPS answers none instead).
  TSIPsStateInPhase_Read* GetByPhase_Read(const TQvxBasePhase* APhase) const;
  QvxPtr<TSIPsModifier> CreateSIPsModifier(const TQvxBasePhase* APhase, TStateObjectFactory* AFactory) const;
  void RemoveByPhase(const TQvxBasePhase* APhase, bool AAllowUndo);
  // Ignored outside the list. An owned entry is freed (with undo when allowed)
  // and emptied, then empty entries at the end go; a list that does not own its
  // entries keeps the entry.
  void RemoveByPhaseIndex(int APhaseIndex, bool AAllowUndo);
  // Removes the entries whose phase no longer resolves.
  void RemoveSIPsForDeletedPhases(bool AAllowUndo);
  // As one undo step: owned entries are freed with undo (last first, not during
  // a revert), then the list is emptied.
  void Clear();
  TEnumeratorExplicitlyDefined EnumerateExplicitlyDefined() const { return TEnumeratorExplicitlyDefined(this); }
  TEnumeratorAll GetEnumerator() const { return TEnumeratorAll(this); }

  bool RegisterInObjectRegistry() override { return true; }
  void UnregisterFromObjectRegistry() override {}

protected:
  virtual void ConstructCreateList(TQvxObjectManager* AObjectManager, bool AOwnsObjects);
  void DoSetName(const std::string&) override {}
  // Clear, then the source's entries (the same read states).
  void DoAssign(TQvxObject* ASource) override;
  // An owning list frees its entries.
  void _Destroy() override;

private:
  void freeEntry(TSIPsStateInPhase_Read* AEntry, bool AWithUndo);

  bool FOwnsObjects = false;
  std::vector<TSIPsStateInPhase_Read*> FList;
};

// Unit start: reads the hidden switch NO_EXCEPTION_ON_UNEXPECTED_PHASE_IN_SIPS.
void InitializeSIPsStates();

}  // namespace qvx
