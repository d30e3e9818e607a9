/*
 * Builds an in-memory tree of nodes from the model's objects and hands a node's content to the
 * view as node data. A full population starts a fresh cache, walks the model through object
 * accessors, records the objects it meets as known good and goes deeper where paths are expanded.
 * AssignTo then turns a node into a typed value (object, property or controller) held by the
 * view's data. Nodes and data keep bare pointers, so both the cache and the data observe objects
 * and forget those being destroyed; the cache looks a remembered pointer up by address, without
 * touching the object.
 */
#include "ui/explorer/ModelTree.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <new>
#include <typeinfo>

#include "core/HiddenSettings.h"
#include "core/ShellTools.h"
#include "core/TextHelpers.h"
#include "objects/AccessStrategyIP_Virtual.h"
#include "objects/ObjectAccessors.h"
#include "objects/QvxIPObjects.h"
#include "objects/QvxIntrinsicProperty.h"
#include "objects/QvxUserFeatures.h"
#include "runtime/AsciiText.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "runtime/Lists.h"
#include "ui/explorer/AggregateList.h"
#include "ui/explorer/ControllerTranslators.h"
#include "ui/explorer/Controllers.h"
#include "ui/explorer/ModelGroups.h"
#include "ui/explorer/ModelTreeKinds.h"

namespace qvx {

namespace model_tree_kinds {

// Answers the class tests of an object from a small table keyed by its dynamic type, so that the
// seven dynamic_casts run once per type while its entry lasts. Null has no kinds.
unsigned KindsOf(const TObject* AObject) {
  if (!AObject) return 0;
  struct TEntry {
    const std::type_info* Type = nullptr;
    unsigned Kinds = 0;
  };
  // One table per thread, so no lock is needed. Two types that fall on the same of the 64 entries
  // overwrite each other; the comparison of Type below then only costs a new round of casts, not a
  // wrong answer.
  thread_local TEntry entries[64];
  const std::type_info* type = &typeid(*AObject);
  TEntry& entry = entries[(reinterpret_cast<std::uintptr_t>(type) >> 4) & 63];
  if (entry.Type != type) {
    auto* object = const_cast<TObject*>(AObject);
    unsigned kinds = 0;
    if (dynamic_cast<TQvxObject*>(object)) kinds |= kQvxObject;
    if (dynamic_cast<TQvxObservableObject*>(object)) kinds |= kObservableObject;
    if (dynamic_cast<TController*>(object)) kinds |= kController;
    if (dynamic_cast<TQvxIntrinsicProperty*>(object)) kinds |= kIntrinsicProperty;
    if (dynamic_cast<TIPQvxObject*>(object)) kinds |= kObjectProperty;
    if (dynamic_cast<TQvxUserFeature*>(object)) kinds |= kUserFeature;
    if (dynamic_cast<TModelGroup*>(object)) kinds |= kModelGroup;
    entry = {type, kinds};
  }
  return entry.Kinds;
}

}  // namespace model_tree_kinds

using model_tree_kinds::As;

namespace {

// checkKind takes this as the highest valid kind, so a kind added after it in the enumeration has
// to be named here instead.
constexpr std::uint8_t kLastNodeType = static_cast<std::uint8_t>(mtntObjectTranslation);
// With this hidden setting on, SortChildren drops children without a live object; with it off, the
// first such child raises an exception.
constexpr const char* kNilChildrenToggle = "NO_CRASH_TREE_ON_NIL_CONTROLLERS";

// An object that is not a TQvxObject carries no such flag and counts as not dead.
bool isDead(const TObject* AObject) {
  const auto* q = As<const TQvxObject>(AObject);
  return q && q->IsFreedOrBeingDestroyed();
}

// The common last step of the SafeGet methods: passes the candidate on only when it is not null,
// the caller's predicate accepts it and it is not being destroyed.
template <class T>
T* checked(T* ACandidate, const TEnsuringSafetyProc& ASafe) {
  if (!ACandidate) return nullptr;
  // The predicate comes before the flag below is read, because it may know the pointer only by its
  // address and reject one that must not be dereferenced. An exception in it counts as a refusal.
  if (ASafe) {
    bool ok = false;
    try {
      ok = ASafe(ACandidate);
    } catch (...) {
      ok = false;
    }
    if (!ok) return nullptr;
  }
  if (ACandidate->IsFreedOrBeingDestroyed()) return nullptr;
  return ACandidate;
}

// A controller stands for its model object.
TQvxObject* resolve(TQvxObject* AObject) {
  // Goes one step only: the model object of a controller is returned as it is. A controller
  // without a live model object gives null, not the controller.
  if (!AObject || AObject->IsFreedOrBeingDestroyed()) return nullptr;
  if (auto* c = As<TController>(AObject)) {
    TQvxObject* m = c->ModelObject();
    return (m && !m->IsFreedOrBeingDestroyed()) ? m : nullptr;
  }
  return AObject;
}

// The observable object that an object property has as its value; null for a plain property, an
// empty value or a value of another class.
TQvxObservableObject* referredObject(TQvxIntrinsicProperty* AProperty) {
  auto* ip = As<TIPQvxObject>(AProperty);
  if (!ip) return nullptr;
  return As<TQvxObservableObject>(ip->Value());
}

}  // namespace

// ---- translation record ----

TController* TObjectTranslationControllerToTreeNode::Controller() const {
  // A missing source is accepted and gives null, but a source of another class is an error here.
  // SafeGetController answers null in both cases.
  if (!Source()) return nullptr;
  auto* c = dynamic_cast<TController*>(Source());
  if (!c) throw Exception("GetController: FSource is not a TController object!");
  return c;
}

// ---- node values ----

namespace {
// The number of existing node values of kind mtntObjectTranslation. Relaxed order is enough, since
// no other data is published through the counter.
std::atomic<long> gTranslationValues{0};
void countTranslation(TModelTreeNodeType AKind, long ADelta) {
  if (AKind == mtntObjectTranslation) gTranslationValues.fetch_add(ADelta, std::memory_order_relaxed);
}
}  // namespace

// A copy counts as a value of its own. The pointers are copied as they are and the destructor
// frees nothing, so the objects belong to someone else.
TTreeNodeDataValue::TTreeNodeDataValue(const TTreeNodeDataValue& AOther)
    : FKind(AOther.FKind),
      FObject(AOther.FObject),
      FAdditionalController(AOther.FAdditionalController),
      FExplicitlySetModelObject(AOther.FExplicitlySetModelObject),
      FExplicitlySetModelObjectName(AOther.FExplicitlySetModelObjectName) {
  countTranslation(FKind, 1);
}

// The source keeps its kind and pointers and so stays counted until it is destroyed or set anew:
// moving one translation value into a new one makes the count 2, then 1 when the source goes.
TTreeNodeDataValue::TTreeNodeDataValue(TTreeNodeDataValue&& AOther) noexcept
    : FKind(AOther.FKind),
      FObject(AOther.FObject),
      FAdditionalController(AOther.FAdditionalController),
      FExplicitlySetModelObject(AOther.FExplicitlySetModelObject),
      FExplicitlySetModelObjectName(std::move(AOther.FExplicitlySetModelObjectName)) {
  countTranslation(FKind, 1);
}

TTreeNodeDataValue& TTreeNodeDataValue::operator=(const TTreeNodeDataValue& AOther) {
  if (this == &AOther) return *this;
  // The kind has to go through setKind, which takes the old kind off the translation count and
  // adds the new one; a plain assignment to FKind would leave the count wrong.
  setKind(AOther.FKind);
  FObject = AOther.FObject;
  FAdditionalController = AOther.FAdditionalController;
  FExplicitlySetModelObject = AOther.FExplicitlySetModelObject;
  FExplicitlySetModelObjectName = AOther.FExplicitlySetModelObjectName;
  return *this;
}

TTreeNodeDataValue& TTreeNodeDataValue::operator=(TTreeNodeDataValue&& AOther) noexcept {
  if (this == &AOther) return *this;
  setKind(AOther.FKind);
  FObject = AOther.FObject;
  FAdditionalController = AOther.FAdditionalController;
  FExplicitlySetModelObject = AOther.FExplicitlySetModelObject;
  FExplicitlySetModelObjectName = std::move(AOther.FExplicitlySetModelObjectName);
  return *this;
}

TTreeNodeDataValue::~TTreeNodeDataValue() { countTranslation(FKind, -1); }

long TTreeNodeDataValue::TranslationValueCount() { return gTranslationValues.load(std::memory_order_relaxed); }

// Leaving and entering are counted separately, so a change from translation to translation comes
// out even (-1, +1).
void TTreeNodeDataValue::setKind(TModelTreeNodeType AKind) {
  countTranslation(FKind, -1);
  FKind = AKind;
  countTranslation(FKind, 1);
}

// The setters meet here, so that the kind and the pointers change together. The getters cast
// FObject back with static_cast by the kind alone; a kind that does not fit the object's class
// would make those casts invalid.
void TTreeNodeDataValue::set(TModelTreeNodeType AKind, TObject* AObject, TController* AAdditional,
                             TQvxObject* AExplicit) {
  setKind(AKind);
  FObject = AObject;
  FAdditionalController = AAdditional;
  FExplicitlySetModelObject = AExplicit;
  // The name is copied now, while the object can be asked for it. A later renaming is not
  // followed.
  FExplicitlySetModelObjectName = AExplicit ? AExplicit->Name() : std::string();
}

void TTreeNodeDataValue::SetUndefined() { set(mtntUndefined, nullptr, nullptr, nullptr); }
void TTreeNodeDataValue::SetAsObservableObject(TQvxObservableObject* AObject) {
  set(mtntObservableObject, AObject, nullptr, AObject);
}
void TTreeNodeDataValue::SetAsIntrinsicProperty(TQvxIntrinsicProperty* AProperty) {
  set(mtntIntrinsicProperty, AProperty, nullptr, AProperty);
}
void TTreeNodeDataValue::SetAsIntrinsicPropertyWithAdditionalController(TQvxIntrinsicProperty* AProperty,
                                                                        TController* AController) {
  set(mtntIntrinsicProperty, AProperty, AController, AProperty);
}
// The explicit object is the controller's model object at this moment; Validate later compares it
// with the one the controller has by then.
void TTreeNodeDataValue::SetAsController(TController* AController) {
  set(mtntController, AController, nullptr, AController ? AController->ModelObject() : nullptr);
}
void TTreeNodeDataValue::SetAsObjectTranslation(TObjectTranslationControllerToTreeNode* ATranslation) {
  set(mtntObjectTranslation, ATranslation, nullptr, nullptr);
}

// The tests go from translation through controller and property down to observable object, and the
// first match decides. Null, or an object of none of these classes, gives the undefined value.
void TTreeNodeDataValue::SetBestTypeAndValueFrom(TObject* AObject) {
  if (auto* t = dynamic_cast<TObjectTranslationControllerToTreeNode*>(AObject)) return SetAsObjectTranslation(t);
  if (auto* c = dynamic_cast<TController*>(AObject)) return SetAsController(c);
  if (auto* p = dynamic_cast<TQvxIntrinsicProperty*>(AObject)) return SetAsIntrinsicProperty(p);
  if (auto* o = dynamic_cast<TQvxObservableObject*>(AObject)) return SetAsObservableObject(o);
  SetUndefined();
}

// Guards against a kind outside the enumeration, which the switches of the getters would otherwise
// pass over in silence.
void TTreeNodeDataValue::checkKind() const {
  if (static_cast<std::uint8_t>(FKind) > kLastNodeType)
    throw Exception(Format("Unexpected ModelTreeNodeType encountered (%d)", {static_cast<int>(FKind)}));
}

TObjectTranslationControllerToTreeNode* TTreeNodeDataValue::GetAsObjectTranslation() const {
  checkKind();
  return FKind == mtntObjectTranslation ? static_cast<TObjectTranslationControllerToTreeNode*>(FObject) : nullptr;
}

// Finds the controller by kind: the additional one of a property, the object itself, or the source
// of a translation when that is a controller. An observable-object value has none and gives null.
TController* TTreeNodeDataValue::SafeGetController(const TEnsuringSafetyProc& ASafe) const {
  checkKind();
  TController* candidate = nullptr;
  switch (FKind) {
    case mtntIntrinsicProperty: candidate = FAdditionalController; break;
    case mtntController: candidate = static_cast<TController*>(FObject); break;
    case mtntObjectTranslation: {
      auto* t = static_cast<TObjectTranslationControllerToTreeNode*>(FObject);
      candidate = t ? dynamic_cast<TController*>(t->Source()) : nullptr;
      break;
    }
    default: break;
  }
  return checked(candidate, ASafe);
}

// Besides a value that holds a property directly, a controller or translation yields one when the
// controller's model object is a property. The controller has to pass the predicate first.
TQvxIntrinsicProperty* TTreeNodeDataValue::SafeGetIntrinsicProperty(const TEnsuringSafetyProc& ASafe) const {
  checkKind();
  TQvxIntrinsicProperty* candidate = nullptr;
  if (FKind == mtntIntrinsicProperty) {
    candidate = static_cast<TQvxIntrinsicProperty*>(FObject);
  } else if (FKind == mtntController || FKind == mtntObjectTranslation) {
    if (TController* c = SafeGetController(ASafe)) candidate = As<TQvxIntrinsicProperty>(c->ModelObject());
  }
  return checked(candidate, ASafe);
}

// For a property this is the object its value refers to, not the property, so a node for a plain
// property gives null. Intermediate objects are checked with the same predicate before they are
// asked for anything.
TQvxObservableObject* TTreeNodeDataValue::SafeGetObservableObject(const TEnsuringSafetyProc& ASafe) const {
  checkKind();
  TQvxObservableObject* candidate = nullptr;
  switch (FKind) {
    case mtntObservableObject: candidate = static_cast<TQvxObservableObject*>(FObject); break;
    case mtntIntrinsicProperty:
      if (TQvxIntrinsicProperty* p = checked(static_cast<TQvxIntrinsicProperty*>(FObject), ASafe))
        candidate = referredObject(p);
      break;
    case mtntController:
    case mtntObjectTranslation:
      if (TController* c = SafeGetController(ASafe)) candidate = c->ModelObject();
      break;
    default: break;
  }
  return checked(candidate, ASafe);
}

// Tells whether the object found now still fits the one given when the value was set. A controller
// that has since been given another model object makes it false; a value whose object cannot be
// reached counts as valid, as there is nothing to compare.
bool TTreeNodeDataValue::Validate(const TEnsuringSafetyProc& ASafe) const {
  if (!FExplicitlySetModelObject) return true;
  TQvxObservableObject* safe = SafeGetObservableObject(ASafe);
  if (!safe || safe == FExplicitlySetModelObject) return true;
  // For a property the explicit object is the property while the object found is what it refers
  // to, so the two differ even in a consistent value.
  if (FKind == mtntIntrinsicProperty) {
    TQvxIntrinsicProperty* p = SafeGetIntrinsicProperty(ASafe);
    if (p && referredObject(p) == safe) return true;
  }
  return false;
}

// Takes the value one step down: a translation to its source, a controller to its model object, a
// property to an observable-object value without an object, the rest to undefined. A source or
// controller that is being destroyed is not asked further and gives undefined.
void TTreeNodeDataValue::Downgrade() {
  checkKind();
  switch (FKind) {
    case mtntUndefined:
    case mtntObservableObject: SetUndefined(); break;
    case mtntIntrinsicProperty: set(mtntObservableObject, nullptr, nullptr, nullptr); break;
    case mtntController: {
      auto* c = static_cast<TController*>(FObject);
      SetBestTypeAndValueFrom(c && !c->IsFreedOrBeingDestroyed() ? c->ModelObject() : nullptr);
      break;
    }
    case mtntObjectTranslation: {
      auto* t = static_cast<TObjectTranslationControllerToTreeNode*>(FObject);
      TObject* source = t ? t->Source() : nullptr;
      SetBestTypeAndValueFrom(source && !isDead(source) ? source : nullptr);
      break;
    }
  }
}

// Steps down while the kind's number is above that of AKind, so the result may be lower than asked
// for: a controller without a model object goes straight to undefined.
void TTreeNodeDataValue::DowngradeTo(TModelTreeNodeType AKind) {
  while (static_cast<std::uint8_t>(FKind) > static_cast<std::uint8_t>(AKind)) Downgrade();
}

void TTreeNodeDataValue::ForgetObject(const TObject* AObject) {
  if (!AObject) return;
  // A value for a controller falls back to the model object if the controller is still alive. When
  // it is being destroyed, Downgrade gives undefined instead.
  if (FKind == mtntController && FObject == AObject) Downgrade();
  // Runs on the value as the line above left it. Losing the additional controller also clears a
  // property value as a whole, not only the controller in it.
  if (FObject == AObject || FAdditionalController == AObject) SetUndefined();
}

// ---- node data ----

void TModelTreeNodeData::SetLevel(int AValue) {
  // Negative levels are kept for data that is not filled: Clear stores -1 and DoCreate tests for
  // it.
  if (AValue < 0) throw Exception("Node level must be >= 0");
  FLevel = AValue;
}

void TModelTreeNodeData::Clear() {
  FNodeValue.SetUndefined();
  FLevel = -1;
  FChildCount = -1;
}

void TModelTreeNodeData::DoCreate() {
  // Data that is watched and has a level is left alone, so the call may be repeated. After
  // DoDestroy the watching flag is off, and the next call starts from cleared data.
  if (FLevel < 0 || !FWatching) Clear();
  FWatching = true;
}

void TModelTreeNodeData::DoDestroy() {
  // The observer leaves its objects first, so that no notification arrives for a value that is
  // about to be cleared.
  FDestructionObserver.DetachFromAll();
  FWatching = false;
  FNodeValue.SetUndefined();
}

void TModelTreeNodeData::SetValue(const TTreeNodeDataValue& AValue) {
  FNodeValue = AValue;
  reattach();
}

void TModelTreeNodeData::SetValue(TTreeNodeDataValue&& AValue) {
  FNodeValue = std::move(AValue);
  reattach();
}

void TModelTreeNodeData::DowngradeTo(TModelTreeNodeType AKind) {
  FNodeValue.DowngradeTo(AKind);
  reattach();
}

void TModelTreeNodeData::reattach() {
  if (!FWatching) DoCreate();
  // Detaching first keeps objects of the previous value from reporting to this data. The observer
  // then joins the controller, the object and the property's owner, as far as the new value has
  // them.
  FDestructionObserver.DetachFromAll();
  if (TController* c = FNodeValue.SafeGetController()) c->AttachObserver(&FDestructionObserver);
  if (TQvxObservableObject* o = FNodeValue.SafeGetObservableObject()) o->AttachObserver(&FDestructionObserver);
  // A property goes with its owner.
  if (TQvxIntrinsicProperty* p = FNodeValue.SafeGetIntrinsicProperty())
    if (p->Owner() && !p->Owner()->IsFreedOrBeingDestroyed()) p->Owner()->AttachObserver(&FDestructionObserver);
}

void TModelTreeNodeData::objectDestroyed(TObject* ASender) {
  auto* q = dynamic_cast<TQvxObject*>(ASender);
  // Observers are told of other changes too; only a sender that is on its way out matters here.
  if (!q || !q->IsFreedOrBeingDestroyed()) return;
  // A property is not observed itself, so the end of its owner has to clear it. ForgetObject below
  // would not catch this, as it compares with the pointers held in the value and not with the
  // owner.
  if (TQvxIntrinsicProperty* p = FNodeValue.SafeGetIntrinsicProperty(); p && p->Owner() == q) FNodeValue.SetUndefined();
  FNodeValue.ForgetObject(q);
}

// The order is fixed as controller, property, object, whatever the order in ATypes. A property
// node asked for both properties and objects gives the property; asked for objects only, it gives
// the object the property refers to.
TQvxObject* TModelTreeNodeData::SafeGetObject(TModelTreeNodeTypeSet ATypes, const TEnsuringSafetyProc& ASafe) const {
  if (ATypes.Contains(mtntController))
    if (TQvxObject* c = FNodeValue.SafeGetController(ASafe)) return c;
  if (ATypes.Contains(mtntIntrinsicProperty))
    if (TQvxObject* p = FNodeValue.SafeGetIntrinsicProperty(ASafe)) return p;
  if (ATypes.Contains(mtntObservableObject))
    if (TQvxObject* o = FNodeValue.SafeGetObservableObject(ASafe)) return o;
  return nullptr;
}

// This and the following functions accept null data and then answer null, false or an empty text.
// They pass no predicate, so a candidate is tested for destruction only and not against a cache.
TController* GetController(const TModelTreeNodeData* AData) {
  return AData ? AData->Value().SafeGetController() : nullptr;
}
bool HasController(const TModelTreeNodeData* AData) { return GetController(AData) != nullptr; }
TQvxIntrinsicProperty* GetIntrinsicProperty(const TModelTreeNodeData* AData) {
  return AData ? AData->Value().SafeGetIntrinsicProperty() : nullptr;
}
bool HasIntrinsicProperty(const TModelTreeNodeData* AData) { return GetIntrinsicProperty(AData) != nullptr; }
TQvxObservableObject* GetObservableObject(const TModelTreeNodeData* AData) {
  return AData ? AData->Value().SafeGetObservableObject() : nullptr;
}
bool HasObservableObject(const TModelTreeNodeData* AData) { return GetObservableObject(AData) != nullptr; }
TObjectTranslationControllerToTreeNode* GetObjectTranslation(const TModelTreeNodeData* AData) {
  return AData ? AData->Value().GetAsObjectTranslation() : nullptr;
}
// The name as it was when the value was set; it becomes empty once the value is set to undefined.
std::string GetExplicitlySetModelObjectName(const TModelTreeNodeData* AData) {
  return AData ? AData->Value().ExplicitlySetModelObjectName() : std::string();
}

// ---- memory nodes ----

TMemoryTreeNode::TMemoryTreeNode(TMemoryTree* ATree, TMemoryTreeNode* AParent) : FMemoryTree(ATree), FParent(AParent) {
  // The parent lists the child but does not own it: the storage belongs to the tree's node blocks.
  // Taking a node out of the list therefore does not destroy it.
  if (AParent) AParent->FChildren.push_back(this);
}

void TMemoryTreeNode::SetModelObject(TQvxObject* AValue) {
  // Objects given to a node are alive now; the cache watches them from here on.
  TMemoryTreeCache& cache = FMemoryTree->Cache();
  // Recorded even when the pointer stays the same, since a new cache may have replaced the one
  // that knew the object.
  const bool known = cache.AddLastKnownGood(AValue);
  if (auto* c = As<TController>(AValue)) cache.AddLastKnownGood(c->ModelObject());
  // Epochs are counted from 1, so 0 fits no cache and forces a lookup.
  FKnownObjectEpoch = known ? cache.ObjectEpoch() : 0;
  if (AValue == FModelObject) return;
  FModelObject = AValue;
  // Caption, path and hash derive from the object. Only this node's copies are dropped, so a node
  // has to get its object before paths below it are asked for, as populateChildren does.
  FHasCaption = FHasPath = FHasPathSegment = FHasPathHash = false;
  FTexts.reset();
}

// The model object if it may be dereferenced, else null. While no observed object has been
// destroyed the epoch still matches and one comparison is enough; otherwise the cache looks the
// address up, and a hit is remembered for the new epoch.
TQvxObject* TMemoryTreeNode::knownModelObject() const {
  const TMemoryTreeCache& cache = FMemoryTree->Cache();
  if (FModelObject && FKnownObjectEpoch == cache.ObjectEpoch()) return FModelObject;
  if (!cache.IsKnownGood(FModelObject)) return nullptr;
  FKnownObjectEpoch = cache.ObjectEpoch();
  return FModelObject;
}

TQvxObject* TMemoryTreeNode::ResolvedModelObject() const {
  TQvxObject* known = knownModelObject();
  return known ? resolve(known) : nullptr;
}

TMemoryTreeNode* TMemoryTreeNode::Child(int I) const {
  if (I < 0 || I >= ChildCount()) lists_detail::RaiseListIndexError(I);
  return FChildren[static_cast<std::size_t>(I)];
}

// The root has no parent and is at level -1, its children at 0, their children at 1.
int TMemoryTreeNode::Level() const {
  int level = -1;
  for (const TMemoryTreeNode* p = FParent; p; p = p->FParent) ++level;
  return level;
}

bool TMemoryTreeNode::AllowChildren() const {
  if (ChildCount() == 0) return false;
  // A property whose access strategy says that it cannot be read now is not opened, even if
  // children were made for it earlier.
  if (auto* p = As<TQvxIntrinsicProperty>(knownModelObject()))
    if (p->AccessStrategyClass()) return p->AccessStrategyClass()->GetIsValidForReading(p);
  return true;
}

const std::string& TMemoryTreeNode::NumberValidCaption() {
  if (!FHasCaption) {
    TQvxObject* o = knownModelObject();
    // The key of the caption followed by that of the name, so that nodes with equal captions are
    // ordered by name. It uses the node's own object: a controller is sorted by its own caption,
    // not by that of its model object.
    texts().NumberValidCaption =
        o && !o->IsFreedOrBeingDestroyed() ? NaturalSortKey(o->Caption()) + NaturalSortKey(o->Name()) : std::string();
    FHasCaption = true;
  }
  return texts().NumberValidCaption;
}

namespace {

constexpr std::uint64_t kPathHashBasis = 14695981039346656037ull;

// Continues a hash byte by byte, so the hash of "A.B" can be had from that of "A" by adding "."
// and "B". FullNodePathHash and makeExpandedHashes rely on this. The cast keeps bytes above 127
// from being sign-extended.
std::uint64_t hashOn(std::uint64_t AHash, std::string_view ABytes) {
  for (const char c : ABytes) AHash = (AHash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return AHash;
}

}  // namespace

const std::string& TMemoryTreeNode::pathSegment() {
  if (!FHasPathSegment) {
    // A controller node takes the name of its model object, so the path stays the same whether or
    // not the object is shown through a controller. A node without a live object has an empty
    // segment.
    TQvxObject* o = ResolvedModelObject();
    texts().PathSegment = o ? o->Name() : std::string();
    FHasPathSegment = true;
  }
  return texts().PathSegment;
}

// Joins the names from the root down with dots, as in "Model.Soils.Sand", and keeps the result in
// this node and in the ancestors it passes through.
const std::string& TMemoryTreeNode::FullNodePath() {
  if (!FHasPath) {
    const std::string& name = pathSegment();
    std::string path = FParent ? FParent->FullNodePath() + "." + name : name;
    texts().CachedFullNodePath = std::move(path);
    FHasPath = true;
  }
  return texts().CachedFullNodePath;
}

// Gives the hash of FullNodePath, normally without building that text: the parent's hash is
// continued with a dot and this node's name. Both branches have to give the same number, because
// it is compared with hashes made from the expanded paths.
std::uint64_t TMemoryTreeNode::FullNodePathHash() {
  if (!FHasPathHash) {
    if (FHasPath) {
      FPathHash = hashOn(kPathHashBasis, texts().CachedFullNodePath);
    } else {
      const std::string& name = pathSegment();
      FPathHash = FParent ? hashOn(hashOn(FParent->FullNodePathHash(), "."), name) : hashOn(kPathHashBasis, name);
    }
    FHasPathHash = true;
  }
  return FPathHash;
}

// The constructor of the node enters it in this node's list; marking it known good ties it to the
// current cache.
TMemoryTreeNode* TMemoryTreeNode::CreateChild() {
  TMemoryTreeNode* child = FMemoryTree->NewNode(this);
  FMemoryTree->Cache().AddLastKnownGood(child);
  return child;
}

int TMemoryTreeNode::IndexOfChild(TVirtualNode* AVirtualChild) const {
  for (int i = 0; i < ChildCount(); ++i)
    if (FChildren[static_cast<std::size_t>(i)]->FVirtualTreeNode == AVirtualChild) return i;
  return -1;
}

// Fills view data from this node. The root cannot be assigned, since SetLevel refuses its level of
// -1. A node without a known object raises the exception below after the level and child count
// have been set.
void TMemoryTreeNode::AssignTo(TModelTreeNodeData* AData) const {
  // Has to come first: it may clear the data, which would undo a level or value set before it.
  AData->DoCreate();
  AData->SetLevel(Level());
  AData->SetChildCount(ChildCount());
  TTreeNodeDataValue value;
  TQvxObject* object = knownModelObject();
  if (auto* c = As<TController>(object)) {
    value.SetAsController(c);
  } else if (auto* p = As<TQvxIntrinsicProperty>(object)) {
    // The additional controller is passed on only for a property that can refer to an object, as
    // it is the controller of that object.
    if (FSupplementaryController && As<TIPQvxObject>(p))
      value.SetAsIntrinsicPropertyWithAdditionalController(p, FSupplementaryController);
    else value.SetAsIntrinsicProperty(p);
  } else if (auto* o = As<TQvxObservableObject>(object)) {
    value.SetAsObservableObject(o);
  } else {
    throw Exception("FModelObject is unknown typed: " + (object ? object->ClassName() : std::string("nil")));
  }
  // Read before the value is moved away.
  const TModelTreeNodeType kind = value.Kind();
  AData->SetValue(std::move(value));
  // The object is known good now: the data need not ask again in this epoch.
  if (object && kind != mtntController) {
    // Lets GetKnownGoodObjectFrom answer without a lookup. Controllers are left out because that
    // shortcut handles only values holding a property or an observable object.
    AData->FKnownObject = object;
    AData->FKnownObjectEpoch = FMemoryTree->Cache().ObjectEpoch();
  }
}

// ---- cache ----

namespace {
// One counter supplies generations, epochs and stamps of all caches, so a number remembered from
// one cache cannot match another. It is incremented before use, which leaves 0 free for "not
// known".
std::atomic<std::uint64_t> gCacheGenerations{0};
}

// A node is known by carrying the cache's generation. Replacing the cache thus makes the old nodes
// unknown at once, without a walk through them.
void TMemoryTreeCache::AddLastKnownGood(const TMemoryTreeNode* ANode) {
  if (ANode) ANode->FKnownGeneration = FGeneration;
}

bool TMemoryTreeCache::IsKnownGood(const TMemoryTreeNode* ANode) const {
  return ANode && ANode->FKnownGeneration == FGeneration;
}

TMemoryTreeCache::TMemoryTreeCache()
    : FDestructionObserver(std::make_unique<TObserver>(TNotifyEvent([this](TObject* s) { objectDestroyed(s); }))),
      FGeneration(++gCacheGenerations),
      FObjectEpoch(++gCacheGenerations),
      FNodeStamp(++gCacheGenerations) {}

void TMemoryTreeCache::AddLastKnownGood(IModelTreeView* ATree, TVirtualNode* ANode) {
  if (!ANode) return;
  // The mark is kept in the node's data; only view nodes without data need an entry in the set.
  if (const TModelTreeNodeData* data = ATree->NodeData(ANode)) data->FKnownNodeStamp = FNodeStamp;
  else FDatalessNodes.Insert(ANode);
}

void TMemoryTreeCache::RemoveLastKnownGood(IModelTreeView* ATree, TVirtualNode* ANode) {
  if (!ANode) return;
  if (const TModelTreeNodeData* data = ATree->NodeData(ANode)) data->FKnownNodeStamp = 0;
  else FDatalessNodes.Erase(ANode);
}

void TMemoryTreeCache::ClearLastKnownGoodVirtualTreeNodes() {
  // A new stamp outdates the marks in all node data in one step; only the set has to be emptied.
  FNodeStamp = ++gCacheGenerations;
  FDatalessNodes.Clear();
}

bool TMemoryTreeCache::IsKnownGood(IModelTreeView* ATree, TVirtualNode* ANode) const {
  if (!ANode) return false;
  if (const TModelTreeNodeData* data = ATree->NodeData(ANode)) return data->FKnownNodeStamp == FNodeStamp;
  return FDatalessNodes.Contains(ANode);
}

// Records a live object and tells whether it is known good. Inserting comes first so that an
// object already recorded costs one lookup and is not observed twice; one that proves to be dead
// is taken out again.
bool TMemoryTreeCache::AddLastKnownGood(const TObject* AObject) {
  if (!AObject) return false;
  if (!FObjects.Insert(AObject)) return true;
  auto* q = As<const TQvxObject>(AObject);
  if (!q || q->IsFreedOrBeingDestroyed()) {
    FObjects.Erase(AObject);
    return false;
  }
  auto* object = const_cast<TQvxObject*>(q);
  if (auto* observable = As<TQvxObservableObject>(object)) {
    observable->AttachObserver(FDestructionObserver.get());
  } else if (auto* p = As<TQvxIntrinsicProperty>(object); p && p->Owner()) {
    // Properties are not observed themselves, so those of one owner are chained for
    // objectDestroyed. If an owner's properties were stored at 4 and then 9, the index holds 9,
    // entry 9 points to 4 and entry 4 to kNone.
    std::uint32_t& last = FLastPropertyOf.At(p->Owner());
    FOwnedProperties.push_back({p, last});
    last = static_cast<std::uint32_t>(FOwnedProperties.size() - 1);
    // The owner has to be observed for the chain to be of use. The call comes after the last use
    // of the reference, because it re-enters this function, where At may move the index's entries.
    AddLastKnownGood(p->Owner());
  }
  return true;
}

void TMemoryTreeCache::objectDestroyed(TObject* ASender) {
  auto* q = dynamic_cast<TQvxObject*>(ASender);
  if (!q || !q->IsFreedOrBeingDestroyed()) return;
  // A new epoch makes the answers remembered in nodes and data fall back to a lookup, which no
  // longer finds the objects erased below.
  FObjectEpoch = ++gCacheGenerations;
  FObjects.Erase(q);
  if (std::uint32_t* last = FLastPropertyOf.Find(q)) {
    // Walks the owner's chain from the newest property to the oldest. The head is then reset, so
    // that a new object at the same address does not inherit these properties.
    for (std::uint32_t i = *last; i != TAddressIndex::kNone; i = FOwnedProperties[i].Previous)
      FObjects.Erase(FOwnedProperties[i].Property);
    *last = TAddressIndex::kNone;
  }
}

bool TMemoryTreeCache::IsKnownGood(const TObject* AObject) const {
  // Only objects seen alive in this population are ever dereferenced here.
  return AObject && FObjects.Contains(AObject);
}

// ---- address set ----

namespace {

// The home slot of an address in a table of ASize (a power of two) slots.
std::size_t addressSlot(std::uintptr_t AAddress, std::size_t ASize) {
  // Objects made one after the other lie close together: their slots should
  // too, so that walking them touches few cache lines. The address in units of
  // 16 bytes keeps that order; the higher bits are folded in so that distant
  // regions of the heap do not land on the same slots.
  const std::uint64_t h = (AAddress >> 4) ^ ((AAddress >> 24) * 0x9E3779B97F4A7C15ull);
  // The mask replaces a modulo and needs a power of two above zero. In a table of 64, address
  // 0x1000 gives 0x100 and slot 0, and 0x1010 gives 0x101 and slot 1.
  return static_cast<std::size_t>(h) & (ASize - 1);
}

}  // namespace

std::size_t TAddressSet::slotOf(std::uintptr_t AAddress) const { return addressSlot(AAddress, FSlots.size()); }

// Doubles the table (64 slots at first) and enters the pairs again, since a home slot depends on
// the size. The entries fill at most a quarter of the new table, so At does not grow again
// meanwhile.
void TAddressIndex::grow() {
  std::vector<std::uintptr_t> keys = std::move(FKeys);
  std::vector<std::uint32_t> values = std::move(FValues);
  FKeys.assign(keys.empty() ? 64 : keys.size() * 2, 0);
  FValues.assign(FKeys.size(), kNone);
  FCount = 0;
  for (std::size_t i = 0; i < keys.size(); ++i)
    if (keys[i]) At(reinterpret_cast<const void*>(keys[i])) = values[i];
}

// Finds the value of an address or adds it with kNone. The address must not be null, as zero marks
// a free slot. The reference holds only until the next call that may grow the table.
std::uint32_t& TAddressIndex::At(const void* AAddress) {
  const auto address = reinterpret_cast<std::uintptr_t>(AAddress);
  // Keeps the table at most half full: with 64 slots the 33rd entry, (32 + 1) * 2 = 66, makes it
  // grow. A free slot thus remains, which ends the probing loops.
  if ((FCount + 1) * 2 > FKeys.size()) grow();
  const std::size_t mask = FKeys.size() - 1;
  for (std::size_t i = addressSlot(address, FKeys.size());; i = (i + 1) & mask) {
    if (FKeys[i] == address) return FValues[i];
    if (!FKeys[i]) {
      FKeys[i] = address;
      ++FCount;
      return FValues[i];
    }
  }
}

std::uint32_t* TAddressIndex::Find(const void* AAddress) {
  const auto address = reinterpret_cast<std::uintptr_t>(AAddress);
  // The count also covers a table that has no slots yet, for which the mask would be useless.
  if (!address || FCount == 0) return nullptr;
  const std::size_t mask = FKeys.size() - 1;
  for (std::size_t i = addressSlot(address, FKeys.size());; i = (i + 1) & mask) {
    if (FKeys[i] == address) return &FValues[i];
    if (!FKeys[i]) return nullptr;
  }
}

// Entries are inserted anew because their home slots change with the size; Insert counts them
// again from 0.
void TAddressSet::grow() {
  std::vector<std::uintptr_t> old = std::move(FSlots);
  FSlots.assign(old.empty() ? 64 : old.size() * 2, 0);
  FCount = 0;
  for (std::uintptr_t address : old)
    if (address) Insert(reinterpret_cast<const void*>(address));
}

// True only when the address was added; null and an address already present give false.
// AddLastKnownGood uses this to see whether an object is new.
bool TAddressSet::Insert(const void* AAddress) {
  const auto address = reinterpret_cast<std::uintptr_t>(AAddress);
  if (!address) return false;
  if ((FCount + 1) * 2 > FSlots.size()) grow();
  const std::size_t mask = FSlots.size() - 1;
  for (std::size_t i = slotOf(address);; i = (i + 1) & mask) {
    if (FSlots[i] == address) return false;
    if (!FSlots[i]) {
      FSlots[i] = address;
      ++FCount;
      return true;
    }
  }
}

bool TAddressSet::Contains(const void* AAddress) const {
  const auto address = reinterpret_cast<std::uintptr_t>(AAddress);
  if (!address || FCount == 0) return false;
  const std::size_t mask = FSlots.size() - 1;
  for (std::size_t i = slotOf(address);; i = (i + 1) & mask) {
    // Linear probing: the search goes on from the home slot until the address or a free slot turns
    // up. Erase has to keep runs without gaps for this to hold.
    if (FSlots[i] == address) return true;
    if (!FSlots[i]) return false;
  }
}

bool TAddressSet::Erase(const void* AAddress) {
  const auto address = reinterpret_cast<std::uintptr_t>(AAddress);
  if (!address || FCount == 0) return false;
  const std::size_t mask = FSlots.size() - 1;
  std::size_t hole = slotOf(address);
  while (FSlots[hole] != address) {
    if (!FSlots[hole]) return false;
    hole = (hole + 1) & mask;
  }
  // Later entries of the run move back into the hole when their home allows it,
  // so that no search stops early at it.
  for (std::size_t next = (hole + 1) & mask; FSlots[next]; next = (next + 1) & mask) {
    const std::size_t home = slotOf(FSlots[next]);
    // Compares distances around the ring: an entry may move if its home is not after the hole.
    // With the hole at 63 of 64 slots and the entry at 0, home 63 gives 1 >= 1 and it moves; home
    // 0 gives 0 >= 1 and it stays, because a search from slot 0 would not find it at 63.
    if (((next - home) & mask) >= ((next - hole) & mask)) {
      FSlots[hole] = FSlots[next];
      hole = next;
    }
  }
  // Only the last hole is freed; the earlier ones were filled by the entries that moved.
  FSlots[hole] = 0;
  --FCount;
  return true;
}

// Makes room for ACount addresses without growing on the way. For 100 the size goes 64, 128, 256,
// the first that is at least 200. The table does not shrink.
void TAddressSet::Reserve(std::size_t ACount) {
  std::size_t size = 64;
  while (size < ACount * 2) size *= 2;
  if (size <= FSlots.size()) return;
  std::vector<std::uintptr_t> old = std::move(FSlots);
  FSlots.assign(size, 0);
  FCount = 0;
  for (std::uintptr_t address : old)
    if (address) Insert(reinterpret_cast<const void*>(address));
}

// The slots stay allocated for the next filling.
void TAddressSet::Clear() {
  std::fill(FSlots.begin(), FSlots.end(), 0);
  FCount = 0;
}

// A view node that lacks the current stamp gives null, whatever its data still holds.
TQvxObject* TMemoryTreeCache::GetKnownGoodObjectFrom(IModelTreeView* ATree, TVirtualNode* ANode) const {
  if (!ANode || !IsKnownGood(ATree, ANode)) return nullptr;
  return GetKnownGoodObjectFrom(ATree->NodeData(ANode));
}

TQvxObject* TMemoryTreeCache::GetKnownGoodObjectFrom(const TModelTreeNodeData* AData) const {
  if (!AData) return nullptr;
  const TTreeNodeDataValue& value = AData->Value();
  if (value.Kind() == mtntIntrinsicProperty || value.Kind() == mtntObservableObject) {
    // The node stands for the object itself: it is the answer when it is known
    // good and alive. A known answer is remembered for the epoch.
    TQvxObject* object = value.Kind() == mtntIntrinsicProperty
                             ? static_cast<TQvxObject*>(static_cast<TQvxIntrinsicProperty*>(value.FObject))
                             : static_cast<TQvxObject*>(static_cast<TQvxObservableObject*>(value.FObject));
    if (!object) return nullptr;
    // The remembered answer counts only for the same object in the same epoch, so a changed value,
    // a destroyed object or a replaced cache leads to a new lookup by address.
    if (AData->FKnownObject != object || AData->FKnownObjectEpoch != FObjectEpoch) {
      if (!IsKnownGood(object)) return nullptr;
      AData->FKnownObject = object;
      AData->FKnownObjectEpoch = FObjectEpoch;
    }
    // Asked even for a remembered object, since it may be marked as being destroyed before the
    // cache has been notified.
    return object->IsFreedOrBeingDestroyed() ? nullptr : object;
  }
  // Controllers and translations take the general way, with the cache as predicate. SafeGetObject
  // tries the property before the object, although the set names them the other way round.
  return AData->SafeGetObject({mtntObservableObject, mtntIntrinsicProperty},
                              [this](TQvxObject* AObject) { return IsKnownGood(AObject); });
}

void TMemoryTreeCache::CopyExpandedPathsFrom(const TMemoryTreeCache& AOther) {
  FExpandedPaths.insert(AOther.FExpandedPaths.begin(), AOther.FExpandedPaths.end());
  // The hashes are made from the paths on the next question. Whoever changes FExpandedPaths has to
  // reset this flag as well.
  FExpandedHashesValid = false;
}

// Stores the hash of every expanded path and of each part of it that ends before a dot: "A.B.C"
// gives the prefixes "A" and "A.B" and the full path "A.B.C".
void TMemoryTreeCache::makeExpandedHashes() {
  FExpandedHashes.clear();
  FExpandedPrefixHashes.clear();
  for (const std::string& path : FExpandedPaths) {
    std::uint64_t hash = kPathHashBasis;
    for (const char c : path) {
      if (c == '.') FExpandedPrefixHashes.insert(hash);
      hash = hashOn(hash, std::string_view(&c, 1));
    }
    FExpandedHashes.insert(hash);
  }
  FExpandedHashesValid = true;
  // A new generation outdates the prefix answers stored in the nodes.
  FExpandedHashGeneration = ++gCacheGenerations;
}

// Tells whether some expanded path runs through this node to something below it, and keeps the
// answer in the node until the hashes are made again. Hashes that collide can give a wrong yes,
// which IsExpanded settles by comparing the text.
bool TMemoryTreeCache::isExpandedPrefix(TMemoryTreeNode* ANode) {
  if (ANode->FPrefixGeneration != FExpandedHashGeneration) {
    // A node's path begins with its parent's and a dot: when the parent's path
    // is no such part, neither is the node's.
    ANode->FIsExpandedPrefix = (!ANode->Parent() || isExpandedPrefix(ANode->Parent())) &&
                               FExpandedPrefixHashes.count(ANode->FullNodePathHash()) > 0;
    ANode->FPrefixGeneration = FExpandedHashGeneration;
  }
  return ANode->FIsExpandedPrefix;
}

bool TMemoryTreeCache::IsExpanded(TMemoryTreeNode* ANode) {
  if (FExpandedPaths.empty()) return false;
  if (!FExpandedHashesValid) makeExpandedHashes();
  // An expanded path of the node continues that of its parent after a dot, so
  // most nodes are answered without their path being looked at.
  if (ANode->Parent() && !isExpandedPrefix(ANode->Parent())) return false;
  // Equal paths have equal hashes, so a missing hash is a certain no. A hit may be a collision,
  // and only then is the path text built and looked up.
  if (FExpandedHashes.count(ANode->FullNodePathHash()) == 0) return false;
  return FExpandedPaths.count(ANode->FullNodePath()) > 0;
}

// ---- model-group accessor ----

const TQvxObjectClass& TOAModelGroup::AccessedClass() const { return TModelGroup::StaticClassType(); }

// Only a group that asks to be hidden when empty is affected, and it counts as empty when it has
// no subgroups. Null is not hidden.
bool TOAModelGroup::IsForcefullyHidden(TModelGroup* AModelGroup) const {
  return AModelGroup && AModelGroup->HideWhenEmpty() && SubgroupCount(AModelGroup) == 0;
}

void RegisterModelGroupAccessor() {
  // The check allows repeated calls without registering the accessor twice; the counterpart below
  // likewise does nothing when no accessor is registered.
  if (!TObjectAccessors::GetAssociationByClass(&TOAModelGroup::StaticClassType()))
    TObjectAccessors::RegisterAccessor(TBaseObjectAccessor::New<TOAModelGroup>());
}

void UnregisterModelGroupAccessor() {
  if (TObjectAccessors::GetAssociationByClass(&TOAModelGroup::StaticClassType()))
    TObjectAccessors::UnregisterAccessor(&TOAModelGroup::StaticClassType());
}

// ---- memory tree ----

TMemoryTree::TMemoryTree(const std::vector<TVisibilityManager*>* AVisibilityManagers)
    : FCache(std::make_unique<TMemoryTreeCache>()), FVisibilityManagers(AVisibilityManagers) {
  // The root exists from the start, without a model object; HasValidRoot tells whether it has been
  // given one that is alive.
  NewNode(nullptr);
}

// Raw storage for 256 nodes, of which the first Used are constructed. Nodes do not move once made,
// so the pointers between them stay valid while the tree exists. The destructor must run over
// exactly those Used nodes.
struct TMemoryTree::TNodeBlock {
  static constexpr int kNodes = 256;
  alignas(TMemoryTreeNode) unsigned char Bytes[kNodes * sizeof(TMemoryTreeNode)];
  int Used = 0;
  TMemoryTreeNode* At(int AIndex) { return std::launder(reinterpret_cast<TMemoryTreeNode*>(Bytes) + AIndex); }
  ~TNodeBlock() {
    for (int i = Used - 1; i >= 0; --i) At(i)->~TMemoryTreeNode();
  }
};

TMemoryTree::~TMemoryTree() {
  // The newest first, as the nodes were made.
  while (!FNodeBlocks.empty()) FNodeBlocks.pop_back();
}

TMemoryTreeNode* TMemoryTree::NewNode(TMemoryTreeNode* AParent) {
  // The 257th node opens a second block. A plain new is used because std::make_unique would
  // value-initialise the block and so zero all its bytes.
  if (FNodeBlocks.empty() || FNodeBlocks.back()->Used == TNodeBlock::kNodes)
    FNodeBlocks.push_back(std::unique_ptr<TNodeBlock>(new TNodeBlock));  // the bytes are not cleared
  TNodeBlock& block = *FNodeBlocks.back();
  TMemoryTreeNode* node = new (block.Bytes + block.Used * sizeof(TMemoryTreeNode)) TMemoryTreeNode(this, AParent);
  // Counted only after the constructor has finished, so that a node whose constructor throws is
  // not destroyed later.
  ++block.Used;
  if (!FRoot) FRoot = node;
  return node;
}

bool TMemoryTree::HasValidRoot() const { return Root()->ResolvedModelObject() != nullptr; }

// Every manager can veto an object. Without a list everything is visible, and null entries in the
// list are passed over.
bool TMemoryTree::IsObjectVisible(TQvxObject* AObject) const {
  if (!FVisibilityManagers) return true;
  for (TVisibilityManager* m : *FVisibilityManagers)
    if (m && !m->IsObjectVisible(AObject)) return false;
  return true;
}

// Refills the tree below ASpecificNode, or the whole of it when that is null. Only the full run
// replaces the cache; a partial one adds to it, as the rest of the tree still depends on what is
// recorded there.
void TMemoryTree::Populate(IModelTreeView* ATree, TControllerList* AControllerList, TQvxBasePhase* ACurrentPhase,
                           TVirtualNode* ASpecificNode) {
  TVirtualNode* v = nullptr;
  TMemoryTreeNode* m = nullptr;
  if (!FindStartNodes(ATree, ASpecificNode, v, m)) return;
  if (!ASpecificNode) {
    auto fresh = std::make_unique<TMemoryTreeCache>();
    // The expanded paths have to survive the exchange, because populateChildren uses them to
    // decide how deep to go.
    fresh->CopyExpandedPathsFrom(*FCache);
    // The model is about as large as at the last population, and shows at
    // least its controllers with their objects.
    const std::size_t controllers = AControllerList ? 2 * static_cast<std::size_t>(AControllerList->Count()) : 0;
    // With 500 controllers and fewer known objects, room for 1000 is reserved, so the address
    // table starts with 2048 slots.
    fresh->ReserveObjects(std::max(FCache->ObjectCount(), controllers));
    // Asked while the old cache is still in place, since that is what vouches for the object.
    // After the exchange the new cache would have to know it already.
    if (TQvxObject* o = m->knownModelObject()) {
      fresh->AddLastKnownGood(o);
      if (auto* c = As<TController>(o)) fresh->AddLastKnownGood(c->ModelObject());
    }
    // The view-node set belongs to the synchronisation; it is rebuilt there.
    FCache = std::move(fresh);
    // The new generation has made all nodes unknown; the start node is reused and must be marked
    // again. Its children are made anew.
    FCache->AddLastKnownGood(m);
  }
  populateChildren(m, AControllerList, ACurrentPhase);
}

// Keeps the tree finite where objects refer to each other. An object property or user feature is
// refused if a node from ANode up to the root has its name: below Model > Soil > Material, a
// property named "Soil" is left out. Other candidates are not tested.
bool TMemoryTree::isRecursiveChild(TMemoryTreeNode* ANode, TObject* ACandidate) const {
  // A child shown through its controller is judged by its model object.
  if (auto* c = As<TController>(ACandidate)) ACandidate = c->ModelObject();
  auto* ip = As<TIPQvxObject>(ACandidate);
  auto* uf = As<TQvxUserFeature>(ACandidate);
  if (!ip && !uf) return false;
  const std::string name = ip ? ip->Name() : uf->Name();
  for (TMemoryTreeNode* n = ANode; n; n = n->Parent()) {
    TQvxObject* o = n->ResolvedModelObject();
    if (o && o->Name() == name) return true;
  }
  return false;
}

// Rebuilds the children of N from its object. A list yields its items in their own order; another
// observable object yields its subgroups and then its properties, sorted if its accessor allows
// it. Objects are recorded in the cache as they are met, which later lookups depend on.
void TMemoryTree::populateChildren(TMemoryTreeNode* N, TControllerList* L, TQvxBasePhase* APhase) {
  // Only the list is emptied; the old nodes stay in their blocks until the tree is destroyed.
  N->Children().clear();
  // The node's object is known good already (so it was recorded).
  TQvxObject* O = N->knownModelObject();
  if (!O || O->IsFreedOrBeingDestroyed()) return;
  if (auto* c = As<TController>(O)) {
    O = c->ModelObject();
    if (!O || O->IsFreedOrBeingDestroyed()) return;
    FCache->AddLastKnownGood(O);
  }
  // An object property shows the children of the object it refers to. That object is recorded
  // before the test for published children, so the node can still give it when nothing is listed
  // below.
  if (auto* ip = As<TIPQvxObject>(O)) {
    auto* R = As<TQvxObservableObject>(ip->Value());
    if (!R) return;
    FCache->AddLastKnownGood(R);
    if (ip->AccessStrategyClass() && !ip->AccessStrategyClass()->GetChildrenArePublished(ip)) return;
    O = R;
  } else if (As<TQvxIntrinsicProperty>(O)) {
    return;  // a plain property has no accessor with children
  }
  auto controllerOf = [L](TObject* S) -> TController* {
    auto* obs = As<TQvxObservableObject>(S);
    return (L && obs) ? L->ControllerOfGeometryObject(obs) : nullptr;
  };
  // The accessor is chosen for the object reached by now, not for the controller or property that
  // N holds.
  TBaseObjectAccessor* accessor = TObjectAccessors::GetAccessorFor(O);
  if (auto* list = dynamic_cast<TOAQvxObservableObjectList*>(accessor)) {
    const int count = list->SubgroupCount(O);
    N->Children().reserve(static_cast<std::size_t>(std::max(0, count)));
    for (int i = 0; i < count; ++i) {
      TObject* S = list->Subgroup(O, i);
      auto* q = As<TQvxObject>(S);
      // Visibility is judged on the object itself, before its controller takes its place in the
      // node.
      if (!IsObjectVisible(q)) continue;
      TMemoryTreeNode* child = N->CreateChild();
      if (TController* c = controllerOf(S)) q = c;
      child->SetModelObject(q);
      // Items of a list are filled whatever their level. The depth limit at the end of this method
      // applies to the children of other objects only.
      populateChildren(child, L, APhase);
    }
    return;
  }
  auto* oa = dynamic_cast<TOAQvxObservableObject*>(accessor);
  auto* observable = As<TQvxObservableObject>(O);
  if (!oa || !observable) return;
  const int subgroups = oa->SubgroupCount(O);
  N->Children().reserve(static_cast<std::size_t>(std::max(0, subgroups)));
  for (int i = 0; i < subgroups; ++i) {
    TObject* S = oa->Subgroup(O, i);
    auto* q = As<TQvxObject>(S);
    if (!IsObjectVisible(q)) continue;
    if (TController* c = controllerOf(S)) q = c;
    if (isRecursiveChild(N, q)) continue;
    N->CreateChild()->SetModelObject(q);
  }
  // The same mask must go to the count and to the getter, otherwise the index i would run over two
  // different selections.
  const TQvxIntrinsicPropertyConfig mask{ipkNotPublished, ipkAdvanced};
  TStagedIPProviderRec staged;
  if (APhase && As<TQvxUserFeature>(observable))
    staged = TAggregateListIPProvidersRegistry::GetStagedIPProviderFor(observable);
  // The registered provider is used only with both functions present; mixing its count with the
  // accessor's getter would not match. Without a phase, or for an object that is no user feature,
  // the accessor answers.
  const bool useStaged = staged.IPCountGetter && staged.IPGetter;
  const int count =
      useStaged ? staged.IPCountGetter(observable, APhase, mask) : oa->IntrinsicPropertyCount(observable, mask);
  N->Children().reserve(N->Children().size() + static_cast<std::size_t>(std::max(0, count)));
  for (int i = 0; i < count; ++i) {
    TQvxIntrinsicProperty* P =
        useStaged ? staged.IPGetter(observable, APhase, mask, i) : oa->IntrinsicProperty(observable, i, mask);
    if (!IsObjectVisible(P) || isRecursiveChild(N, P)) continue;
    TMemoryTreeNode* child = N->CreateChild();
    child->SetModelObject(P);  // records P as known good
    // The node keeps the property as its object, while the controller of the object referred to
    // goes along as a supplement, which AssignTo hands to the view's data.
    if (TQvxObservableObject* V = referredObject(P)) {
      FCache->AddLastKnownGood(V);
      if (TController* C = controllerOf(V)) {
        FCache->AddLastKnownGood(C);
        child->SetSupplementaryController(C);
      }
    }
  }
  // Sorting waits until subgroups and properties are both in the list, because it arranges them
  // against each other.
  if (oa->AllowSortingOfChildren(O)) SortChildren(N, oa->ChildrenSortOrderType());
  // Nodes up to level 2 have their children filled, so without lists nodes are made down to level
  // 4. Further down this happens only for an expanded node or the child of one; the look at the
  // parent goes one level ahead, so that the visible children know whether they have children
  // themselves.
  if (N->Level() <= 2 || FCache->IsExpanded(N) || (N->Parent() && FCache->IsExpanded(N->Parent()))) {
    // Filling a child changes only the child's own list.
    for (std::size_t i = 0; i < N->Children().size(); ++i) populateChildren(N->Children()[i], L, APhase);
  }
}

// Puts plain objects first, then properties and user features in the order asked for; only
// csotIPsBeforeSortedUFs also sorts objects and features by caption. Properties keep their order
// in all cases.
void TMemoryTree::SortChildren(TMemoryTreeNode* ANode, TChildrenSortOrderType AOrder) {
  if (static_cast<std::uint8_t>(AOrder) > static_cast<std::uint8_t>(csotIPsBeforeSortedUFs))
    throw Exception(Format("Unexpected sort type: %d", {static_cast<int>(AOrder)}));
  std::vector<TMemoryTreeNode*>& children = ANode->Children();
  const int total = static_cast<int>(children.size());
  // Children that come in their groups' order already, with no group to sort
  // by caption beyond a single node, stay as they are. Anything else (a nil
  // child included) takes the full way below.
  {
    const bool sortsGroups = AOrder == csotIPsBeforeSortedUFs;
    // Ranks are 0 for objects and 1 or 2 for properties and features. With csotUFsBeforeIPs, the
    // children object, feature, property give 0, 1, 2 and are in order; object, property, feature
    // give 0, 2, 1 and are not.
    int lastRank = 0, objectCount = 0, featureCount = 0;
    bool inOrder = true;
    for (int i = 0; i < total && inOrder; ++i) {
      TQvxObject* o = children[static_cast<std::size_t>(i)]->ResolvedModelObject();
      int rank = 0;
      if (As<TQvxIntrinsicProperty>(o)) {
        rank = AOrder == csotUFsBeforeIPs ? 2 : 1;
      } else if (As<TQvxUserFeature>(o)) {
        rank = AOrder == csotUFsBeforeIPs ? 1 : 2;
        ++featureCount;
      } else if (o) {
        ++objectCount;
      } else {
        // Leads to the full way below, which raises the exception or drops the child according to
        // the hidden setting.
        inOrder = false;
      }
      inOrder = inOrder && rank >= lastRank;
      lastRank = rank;
    }
    // When captions are to be sorted, right ranks are not enough: two objects or two features may
    // still be in the wrong order among themselves.
    if (inOrder && (!sortsGroups || (objectCount <= 1 && featureCount <= 1))) return;
  }
  std::vector<TMemoryTreeNode*> properties, features, objects;
  for (int i = 0; i < total; ++i) {
    TMemoryTreeNode* child = children[static_cast<std::size_t>(i)];
    // Classified by the resolved object, so a controller node falls into the group of its model
    // object.
    TQvxObject* o = child->ResolvedModelObject();
    if (As<TQvxIntrinsicProperty>(o)) {
      properties.push_back(child);
    } else if (As<TQvxUserFeature>(o)) {
      features.push_back(child);
    } else if (o) {
      objects.push_back(child);
    } else if (!GetHiddenSetting(kNilChildrenToggle)) {
      // The node is named by its path: it is what a user can find in the tree.
      throw Exception(
          Format("Found nil tree node child for %s at position %d of %d", {ANode->FullNodePath(), i, total}));
    }
  }
  // Equal keys keep their order because the sort is stable. The keys are cached in the nodes, so
  // repeated comparisons do not build them again.
  auto byCaption = [](std::vector<TMemoryTreeNode*>& AList) {
    const auto before = [](TMemoryTreeNode* a, TMemoryTreeNode* b) {
      return CompareTextAscii(a->NumberValidCaption(), b->NumberValidCaption()) < 0;
    };
    // Most often in order already (the model keeps its objects in order).
    if (!std::is_sorted(AList.begin(), AList.end(), before)) std::stable_sort(AList.begin(), AList.end(), before);
  };
  // Emptied only now, so that the exception above leaves the list as it was.
  children.clear();
  auto append = [&children](const std::vector<TMemoryTreeNode*>& AList) {
    children.insert(children.end(), AList.begin(), AList.end());
  };
  switch (AOrder) {
    case csotIPsBeforeUFs: append(objects), append(properties), append(features); break;
    case csotUFsBeforeIPs: append(objects), append(features), append(properties); break;
    case csotIPsBeforeSortedUFs:
      byCaption(objects), byCaption(features);
      append(objects), append(properties), append(features);
      break;
  }
}

// ---- debug dump ----

namespace {

// Lower-case hexadecimal with at least ADigits digits: 0x1234 with 8 gives "00001234". A longer
// address is written in full, not cut.
std::string hex(const void* APointer, int ADigits) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.*llx", ADigits,
                static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(APointer)));
  return buffer;
}

// Empty for null or an object that can have no parent, as opposed to "(Parent=nil)" for one that
// has none at present.
std::string parentText(TQvxObject* AObject) {
  auto* p = dynamic_cast<TQvxParentableObject*>(AObject);
  if (!p) return {};
  TQvxObservableObject* parent = p->GetParent();
  return parent ? "(Parent=\"" + parent->Name() + "\"(" + parent->ClassName() + "))" : "(Parent=nil)";
}

std::string describe(TQvxObject* X) {
  if (!X) return "(no model object)";
  // Has to come before the other cases: of an object being destroyed only the address is printed,
  // without asking for its name or class.
  if (X->IsFreedOrBeingDestroyed()) return "[Object at 0x" + hex(X, 8) + "] (freed)";
  if (auto* c = dynamic_cast<TController*>(X)) {
    TQvxObservableObject* m = c->ModelObject();
    return "[Controller] " + parentText(m) + c->Caption() + " (" + (m ? m->ClassName() : std::string("nil")) +
           " at 0x" + hex(m, 16) + ")";
  }
  if (auto* p = dynamic_cast<TQvxIntrinsicProperty*>(X)) {
    TQvxObservableObject* owner = p->Owner();
    std::string ownerText = owner ? "(Owner=\"" + owner->Name() + "\"(" + owner->ClassName() + "))" : "(Owner=nil)";
    std::string strategy = p->AccessStrategyClass() ? "+" + p->AccessStrategyClass()->ClassName() : std::string();
    return "[IntrinsicProperty (0x" + hex(p, 8) + ") " + ownerText + "] " + p->Name() + " (" + p->ClassName() +
           strategy + ")";
  }
  if (dynamic_cast<TQvxUserFeature*>(X))
    return "[UserFeature] " + X->Name() + parentText(X) + " (" + X->ClassName() + ")";
  return "[Object at 0x" + hex(X, 8) + "] " + X->Name() + parentText(X) + " (" + X->ClassName() + ")";
}

}  // namespace

void TMemoryTree::debugLines(TMemoryTreeNode* ANode, int AIndent, std::vector<std::string>& ALines) {
  std::string line(static_cast<std::size_t>(AIndent), ' ');
  // An object the cache no longer knows must not reach describe, which would dereference it.
  line += (ANode->ModelObject() && !ANode->knownModelObject() ? std::string("(model object gone)")
                                                              : describe(ANode->ModelObject())) +
          "--> ";
  line += ANode->VirtualTreeNode() ? "$" + hex(ANode->VirtualTreeNode(), 8) : std::string("(no tree node)");
  ALines.push_back(std::move(line));
  // One more space per level, so the root starts at column 0 and its children at 1; a node's lines
  // come right before those of its subtree.
  for (TMemoryTreeNode* child : ANode->Children()) debugLines(child, AIndent + 1, ALines);
}

std::vector<std::string> TMemoryTree::DebugLines() {
  std::vector<std::string> lines;
  debugLines(Root(), 0, lines);
  return lines;
}

// An empty name means memtree_debug.txt in the temporary folder. An existing file is overwritten,
// and failures raise EInOutError.
void TMemoryTree::DebugOutput(const std::string& AFileName) {
  std::string file = AFileName;
  if (file.empty()) {
    std::string folder = GetTempDirectory();
    if (!folder.empty() && folder.back() != '/') folder += '/';
    file = folder + "memtree_debug.txt";
  }
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) throw EInOutError("Cannot create file \"" + file + "\"");
  for (const std::string& line : DebugLines()) out << line << '\n';
  if (!out) throw EInOutError("Cannot write file \"" + file + "\"");
}

}  // namespace qvx
