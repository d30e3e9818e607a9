// Aggregates of selected objects.
//
// An aggregate list stands for several model objects selected together and
// shows them as one observable object: a caption, a command name that
// addresses the whole selection ("(Soil_1 Soil_2)"), and as its own intrinsic
// properties the properties all members share. A shared property is a copy
// made from the first member; its access strategy (ASIP_Aggregate.h) answers
// from the members' real properties, so it reads "<Various>" where they
// differ and an edit runs one set command that changes every member.
//
// The members may be model objects or their controllers; every question is
// asked of the model objects behind the controllers (the uncontrolled items).
//
// The shared properties are rebuilt lazily: a change of the member list or of
// any member only marks them invalid, and the next read rebuilds them. A
// rebuild merges into the existing property objects, so a shared property that
// survives (same name and class) stays the same object and an editor bound to
// it stays valid. While the list is locked (Lock/Unlock) nothing is rebuilt.
//
//   QvxPtr<TAggregateList> aggregate = TAggregateList::Create(nullptr);
//   aggregate->Add(soil1); aggregate->Add(soil2);
//   aggregate->GetName();                              // "(Soil_1 Soil_2)"
//   aggregate->GetIntrinsicPropertyByName("Gamma");    // shared, or null
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Observers.h"
#include "objects/QvxIntrinsicProperty.h"
#include "objects/QvxObservableObjectList.h"
#include "objects/QvxUserFeatures.h"

namespace qvx {

class TQvxBasePhase;

// What a holder of aggregated objects answers: the aggregated user feature of
// a name, the member count and the model object behind each member.
class IAggregateObjectHolder {
public:
  virtual ~IAggregateObjectHolder() = default;
  virtual TQvxUserFeature* RetrieveAggregatedObject(const std::string& AName) = 0;
  virtual int MemberCount() = 0;
  virtual TQvxObservableObject* UncontrolledMember(int AIndex) = 0;
};

// The shared intrinsic properties of an aggregate (owning).
class TAggregatedIntrinsicPropertyList {
public:
  int Count() const { return static_cast<int>(FItems.size()); }
  TQvxIntrinsicProperty* Items(int I) const { return FItems.at(static_cast<std::size_t>(I)).get(); }
  void Add(QvxPtr<TQvxIntrinsicProperty> AProperty) { FItems.push_back(std::move(AProperty)); }
  void Clear() { FItems.clear(); }
  // Takes out (without freeing) the first entry of exactly the property's
  // class whose name equals its name exactly; null when none.
  QvxPtr<TQvxIntrinsicProperty> ExtractExistingProperty(const TQvxIntrinsicProperty* ASharedIntrinsicProperty);
  // Each entry's name followed by ", ".
  std::string AsText() const;
  std::vector<QvxPtr<TQvxIntrinsicProperty>>& Entries() { return FItems; }

private:
  std::vector<QvxPtr<TQvxIntrinsicProperty>> FItems;
};

// One aggregated user feature: the feature made for the aggregate, the
// aggregate list (root level) or the aggregated feature one level up as its
// parent, and the member feature it was made from. A root feature of a list
// being built is owned by its record; the features of the aggregate's own
// list belong to the aggregate's feature list (root) or to their parent
// aggregated feature (nested).
class TNestedUserFeature {
public:
  TNestedUserFeature(TQvxUserFeature* AUserFeature, TQvxObservableObject* AParent,
                     TQvxUserFeature* AFirstSourceUserFeature)
      : FFirstSourceUserFeature(AFirstSourceUserFeature), FUserFeature(AUserFeature), FParent(AParent) {}
  TQvxUserFeature* FFirstSourceUserFeature = nullptr;
  TQvxUserFeature* FUserFeature = nullptr;
  TQvxObservableObject* FParent = nullptr;
  QvxPtr<TQvxUserFeature> FOwnedUserFeature;
};

// The aggregated user features of an aggregate, roots and nested ones mixed,
// in the order of the last merge.
class TAggregatedUserFeatureList {
public:
  int Count() const { return static_cast<int>(FItems.size()); }
  TNestedUserFeature* Items(int I) const { return FItems.at(static_cast<std::size_t>(I)).get(); }
  std::vector<std::unique_ptr<TNestedUserFeature>>& Entries() { return FItems; }

private:
  std::vector<std::unique_ptr<TNestedUserFeature>> FItems;
};

// How a staged source object supplies its properties in a phase.
using TStagedIPCountGetter = std::function<int(TQvxObservableObject* ASourceObject, TQvxBasePhase* APhase,
                                               TQvxIntrinsicPropertyConfig AIgnoreMask)>;
using TStagedIPGetter = std::function<TQvxIntrinsicProperty*(TQvxObservableObject* ASourceObject, TQvxBasePhase* APhase,
                                                             TQvxIntrinsicPropertyConfig AIgnoreMask, int AIndex)>;
struct TStagedIPProviderRec {
  TStagedIPCountGetter IPCountGetter;
  TStagedIPGetter IPGetter;
};

// The process-wide providers, by exact observable-object class.
class TAggregateListIPProvidersRegistry {
public:
  // A second registration for the same class is ignored.
  static void AddStagedIPProviderFor(const TQvxObjectClass* ASourceObjectClass,
                                     const TStagedIPProviderRec& AStagedIPProviderRec);
  // The record of the object's exact class; an empty record when none.
  static TStagedIPProviderRec GetStagedIPProviderFor(const TQvxObservableObject* ASourceObject);
  static TStagedIPProviderRec GetStagedIPProviderForClass(const TQvxObjectClass* ASourceObjectClass);
  static void RemoveStagedIPProviderFor(const TQvxObjectClass* ASourceObjectClass);
  static void Clear();
};

// Removes a line object from the member list (see RemoveLineObjects).
using TRemoveLineFromListProc = std::function<void(TQvxObservableObject* AItem, TQvxObservableObjectList* AList)>;

class TAggregateList : public TQvxObservableObject, public IAggregateObjectHolder {
  QVX_METACLASS(TAggregateList, TQvxObservableObject)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "AggregateList"; }

  // ---- members
  // Appends; the list stays "all controllers" only while every member is one.
  void Add(TQvxObservableObject* AObject);
  void Clear();
  // Clear, then the source's raw members in order and its group expansion.
  void AssignListData(TAggregateList* AAggregateList);
  int IndexOf(const TQvxObservableObject* AObject) const;
  int Count() const { return FList ? FList->Count() : 0; }
  // The raw member (a model object or a controller).
  TQvxObservableObject* Items(int I) const { return FList->GetItem(I); }
  // The member, or the model object of a member that is a controller.
  TQvxObservableObject* UncontrolledItems(int I) const;
  TQvxBasePhase* CurrentPhase() const { return FCurrentPhase; }
  void SetCurrentPhase(TQvxBasePhase* AValue) { FCurrentPhase = AValue; }
  bool AllHaveControllers() const { return FAllHaveControllers; }
  // The most specific class every uncontrolled item shares (user features by
  // their unstaged class); the observable-object class for an empty list.
  const TQvxObjectClass* LowestMatchingClass() const;
  TQvxObservableObjectList* MemberList() const { return FList; }

  bool ProcessRootIntrinsicProperties() const { return FProcessRootIntrinsicProperties; }
  void SetProcessRootIntrinsicProperties(bool AValue);
  bool ProcessRootUserFeatures() const { return FProcessRootUserFeatures; }
  void SetProcessRootUserFeatures(bool AValue);
  bool AllowChildrenOfIPObjects() const { return FAllowChildrenOfIPObjects; }
  void SetAllowChildrenOfIPObjects(bool AValue);

  // While locked the shared properties are not rebuilt (they stay the same
  // objects while a command that sets one of them changes the members).
  void Lock() { ++FLockLevel; }
  void Unlock() { --FLockLevel; }
  std::int32_t LockLevel() const { return FLockLevel; }

  // Null AList means the member list. Removes empty and freed entries, sorts
  // by unique identifier and drops repeats.
  void RemoveDuplicates(TQvxObservableObjectList* AList);
  // Removes empty and freed entries only.
  void RemoveFreed(TQvxObservableObjectList* AList);
  void RemoveLineObjects(const TRemoveLineFromListProc& ARemoveLineFromListProc);
  // Resolves a selection that mixes groups and loose objects.
  void FilterGroups(bool AGroupsPrevail);
  // Checks the members, with ARebuild frees the shared lists first, then
  // builds the shared lists and checks again.
  void RefreshList(bool ARebuild);

  bool AllSupport(const std::function<bool(TQvxObservableObject*)>& ASupports) const;
  bool AnySupports(const std::function<bool(TQvxObservableObject*)>& ASupports) const;
  bool AnyDescendsFrom(const TQvxObjectClass& AClass) const;

  // ---- shared intrinsic properties
  int GetIntrinsicPropertiesCount() override;
  TQvxIntrinsicProperty* GetIntrinsicProperty(int i) override;
  // Trimmed, compared without regard to case.
  TQvxIntrinsicProperty* GetIntrinsicPropertyByName(const std::string& AName) override;
  int AggregateIntrinsicPropertyCount() { return GetIntrinsicPropertiesCount(); }
  TQvxIntrinsicProperty* AggregateIntrinsicProperty(int I) { return GetIntrinsicProperty(I); }
  bool AggregateIntrinsicPropertyListValid() const { return FAggregateIntrinsicPropertyListValid; }
  bool AggregateUserFeatureListValid() const { return FAggregateUserFeatureListValid; }
  // How often the shared properties were rebuilt (for diagnostics and tests).
  int RebuildCount() const { return FRebuildCount; }

  // ---- shared user features
  // The root aggregated features (parent: this list), in list order.
  int AggregateUserFeatureCount();
  // Null beyond the last root feature.
  TQvxUserFeature* GetAggregateUserFeature(int I);
  TQvxUserFeature* AggregateUserFeature(int I) { return GetAggregateUserFeature(I); }
  // Every record, roots and nested (for diagnostics and tests).
  const TAggregatedUserFeatureList* AggregateUserFeatureList() const { return FAggregateUserFeatureList.get(); }

  // ---- caption and name
  // "..." when empty; the group caption of an expanded group list; the
  // translated "Selection" for several members; else the member's name.
  std::string GetCaption() const override;
  // The group name of an expanded group list; else "(" the command names of
  // the members, quoted where needed, joined by blanks ")".
  std::string GetName() const override;

  // References of shared properties resolve where the members' do (the
  // first member's register).
  TUniqueIDRegister* GetReferenceUIDRegister() const override;

  // ---- IAggregateObjectHolder
  // The first member's first user feature whose name is AName exactly.
  TQvxUserFeature* RetrieveAggregatedObject(const std::string& AName) override;
  int MemberCount() override { return Count(); }
  TQvxObservableObject* UncontrolledMember(int AIndex) override { return UncontrolledItems(AIndex); }

  // ---- class functions
  // The object itself when it is an aggregate list; the aggregate of a
  // property of an aggregated feature; the aggregate of an aggregated feature.
  static TAggregateList* InstanceFromAnyObject(TObject* AObject);
  static TAggregateList* InstanceFromIPofUF(TQvxIntrinsicProperty* AIntrinsicProperty);
  static TAggregateList* InstanceFromUserFeature(TQvxUserFeature* AUserFeature);
  // For an aggregated user feature: a new aggregate (no object manager) of
  // the members' real features behind it; null for anything else.
  static QvxPtr<TAggregateList> CreateFromSharedUserFeature(TObject* AObject);
  // CreateFromSharedUserFeature when that makes a list (AHasBeenCreated; the
  // caller then owns it), else InstanceFromAnyObject.
  static TAggregateList* InstanceOrNewFromAnyObject(TObject* AObject, bool& AHasBeenCreated);

protected:
  void ConstructCreate(TQvxObjectManager* AObjectManager) override;
  void _Destroy() override;

private:
  friend class TAggregateListTestAccess;
  void listChanged(TObject* Sender);
  void invalidateIntrinsicProperties() { FAggregateIntrinsicPropertyListValid = false; }
  void invalidateUserFeatures() { FAggregateUserFeatureListValid = false; }
  void invalidateBoth() {
    invalidateIntrinsicProperties();
    invalidateUserFeatures();
  }
  void EnsureAggregateIntrinsicPropertyList();
  void EnsureAggregateUserFeatureList();
  void CollectSharedIntrinsicProperties(TAggregatedIntrinsicPropertyList& ATarget);
  void MergeAggregatedIPLists(TAggregatedIntrinsicPropertyList& AExisting, TAggregatedIntrinsicPropertyList& ANew);
  void CheckIntegrity();
  void CollectNestedUserFeatures(const std::vector<TQvxObservableObject*>& AObjects, TQvxObservableObject* AParent,
                                 bool AIsRoot, TQvxBasePhase* APhase, TAggregatedUserFeatureList& AResult);
  // A new aggregated feature of AFeatureClass made from ASource (root: owned by
  // the caller through AOwned; nested: a feature of AParent).
  TQvxUserFeature* CreateAggregatedUserFeature(TQvxObservableObject* AParent, bool AIsRoot, TQvxBasePhase* APhase,
                                               TQvxUserFeature* ASource, const TQvxUserFeatureClass* AFeatureClass,
                                               QvxPtr<TQvxUserFeature>& AOwned);
  void MergeAggregatedUFLists(TAggregatedUserFeatureList& AExisting, TAggregatedUserFeatureList& ANew);
  // Takes the record of the feature and its descendants' records out of the
  // list and frees the feature (with its sub-features).
  void RemoveExistingUserFeatureAndChildren(TAggregatedUserFeatureList& AList, TQvxUserFeature* ASharedUserFeature,
                                            TQvxObservableObject* AParent);
  void releaseUserFeatures();
  // Runs AAction with the member list's observer switched off.
  template <class F>
  void withoutObserver(F&& AAction);

  bool FIsRefreshingAggregateIPList = false;
  std::int32_t FLockLevel = 0;
  TQvxBasePhase* FCurrentPhase = nullptr;
  TQvxObservableObjectList* FList = nullptr;  // owned (the members are not)
  bool FAllHaveControllers = true;
  bool FIsExpandedGroupList = false;
  std::string FGroupCaption;
  std::string FGroupName;
  bool FProcessRootIntrinsicProperties = true;
  bool FProcessRootUserFeatures = true;
  bool FAllowChildrenOfIPObjects = true;
  bool FAggregateIntrinsicPropertyListValid = true;
  bool FAggregateUserFeatureListValid = true;
  std::unique_ptr<TObserver> FListObserver;
  std::unique_ptr<TAggregatedIntrinsicPropertyList> FAggregateIntrinsicPropertyList;
  std::unique_ptr<TAggregatedUserFeatureList> FAggregateUserFeatureList;
  int FRebuildCount = 0;
};

}  // namespace qvx
