#include "materials/framework/core/QvxMaterialXPropertyCollection.h"

#include "materials/framework/core/MaterialXIPConfigurator.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/framework/core/QvxMaterialX.h"
#include "core/HiddenSettings.h"
#include "objects/QvxIPDerivedExternal.h"
#include "objects/QvxIPDoubleWithUnit.h"
#include "model/AccessStrategyIP_Model.h"
#include "runtime/AsciiText.h"
#include "runtime/Format.h"

namespace qvx {

std::string TMXPropertyCollection::GetObjectTypeName(const TQvxObjectClass& Self) {
  const auto& collectionClass = static_cast<const TMXPropertyCollectionClass&>(Self);
  const TQvxMaterialXClass* materialClass = collectionClass.GetMaterialXClass();
  if (!materialClass) return TQvxObject::GetObjectTypeName(Self);
  return Format("%s_%s_%s", {materialClass->GetMaterialXTypeName(), collectionClass.GetPropertyCollectionKind(),
                             collectionClass.GetPropertyCollectionName()});
}

TMXParameterConstructorType TMXPropertyCollection::DoGetConstructorType(const TMXPropertyCollectionClass& Self) {
  const TMXPropertyCollectionClass* parent = Self.GetParentPropertyCollectionClass();
  if (!parent)
    throw Exception(Format("Cannot find constructor type for property collection of class \"%s\"", {Self.ClassName()}));
  return parent->GetConstructorType();
}

void TMXPropertyCollection::ConstructCreateParentable(TQvxObjectManager* AObjectManager,
                                                      TQvxObservableObject* AParent) {
  FUniqueIDDeferred = true;
  inherited::ConstructCreateParentable(AObjectManager, AParent);
}

void TMXPropertyCollection::propertyAdded(TQvxIntrinsicProperty* AIntrinsicProperty) {
  AIntrinsicProperty->SetAccessStrategyClass(&TASIP_Model_PhaselessInStaged::StaticClassType());
  if (TQvxMaterialX* material = TMaterialXTools::GetRootMaterialXFrom(this)) material->BumpStructureSerial();
}

void TMXPropertyCollection::AddIntrinsicProperty(QvxPtr<TQvxIntrinsicProperty> AIntrinsicProperty) {
  TQvxIntrinsicProperty* property = AIntrinsicProperty.get();
  if (propertiesMerged()) {
    GetIntrinsicPropertyList()->Add(AIntrinsicProperty.release());
  } else {
    ensurePendingLayout();
    FPending.push_back(TPendingSlot::OfOwn(AIntrinsicProperty.release()));
  }
  propertyAdded(property);
}

void TMXPropertyCollection::AppendIntrinsicPropertyAsRead(QvxPtr<TQvxIntrinsicProperty> AIntrinsicProperty) {
  if (propertiesMerged()) {
    GetIntrinsicPropertyList()->Add(AIntrinsicProperty.release());
    return;
  }
  ensurePendingLayout();
  FPending.push_back(TPendingSlot::OfOwn(AIntrinsicProperty.release()));
}

void TMXPropertyCollection::InsertIntrinsicProperty(int AIndex, QvxPtr<TQvxIntrinsicProperty> AIntrinsicProperty) {
  TQvxIntrinsicProperty* property = AIntrinsicProperty.get();
  if (propertiesMerged()) {
    GetIntrinsicPropertyList()->Insert(AIndex, AIntrinsicProperty.release());
  } else {
    ensurePendingLayout();
    if (AIndex < 0 || AIndex > static_cast<int>(FPending.size()))
      throw EListError(Format("List index out of bounds (%d)", {AIndex}));
    FPending.insert(static_cast<std::size_t>(AIndex), TPendingSlot::OfOwn(AIntrinsicProperty.release()));
  }
  propertyAdded(property);
}

namespace {

// The derived kinds whose object holds nothing but what a place keeps (owner,
// declaration, published and read-only flags, the collection's access
// strategy): their value is their declaration's getter's answer.
bool mayWaitUnmade(const TQvxIntrinsicPropertyDeclaration* ADeclaration) {
  const TQvxIntrinsicPropertyClass* kind = ADeclaration->PropClass();
  return kind == &TIPDoubleWithUnit_DerivedExternal::StaticClassType() ||
         kind == &TIPBoolean_DerivedExternal::StaticClassType() ||
         kind == &TIPInteger_DerivedExternal::StaticClassType() || kind == &TIPText_DerivedExternal::StaticClassType();
}

}  // namespace

bool TMXPropertyCollection::InsertParameterUnmade(int AIndex, TQvxIntrinsicPropertyDeclaration* ADeclaration) {
  static const TCachedHiddenSetting makeEvery(MakeEveryParameterSetting);
  if (propertiesMerged() || !ADeclaration || !mayWaitUnmade(ADeclaration) || makeEvery.Get()) return false;
  if (reinterpret_cast<std::uintptr_t>(ADeclaration) & TPendingSlot::kFlagMask) return false;
  ensurePendingLayout();
  if (AIndex < 0 || AIndex > static_cast<int>(FPending.size()))
    throw EListError(Format("List index out of bounds (%d)", {AIndex}));
  // The flags a property of the declaration starts with.
  FPending.insert(static_cast<std::size_t>(AIndex),
                  TPendingSlot::OfUnmade(ADeclaration, !ADeclaration->GetNotPublished(), ADeclaration->GetReadOnly()));
  if (TQvxMaterialX* material = TMaterialXTools::GetRootMaterialXFrom(this)) material->BumpStructureSerial();
  return true;
}

bool TMXPropertyCollection::IsUnmadeParameterAt(int AIndex) const { return unmadeAt(AIndex); }

const TQvxIntrinsicPropertyDeclaration* TMXPropertyCollection::UnmadeParameterDeclarationAt(int AIndex) const {
  return unmadeAt(AIndex) ? FPending[static_cast<std::size_t>(AIndex)].Unmade() : nullptr;
}

TQvxIntrinsicProperty* TMXPropertyCollection::makeUnmade(std::size_t AIndex) {
  const TPendingSlot slot = FPending[AIndex];
  TQvxIntrinsicPropertyDeclaration* declaration = slot.Unmade();
  QvxPtr<TQvxIntrinsicProperty> created = declaration->CreateInstanceOfProperty(this);
  TQvxIntrinsicProperty* property = created.get();
  property->SetAccessStrategyClass(&TASIP_Model_PhaselessInStaged::StaticClassType());
  // The flags as the place kept them; set before the property is anyone's, so
  // no configuration change is counted twice.
  if (property->IsPublished() != slot.Published()) property->SetIsPublished(slot.Published());
  if (property->ReadOnly_Internal() != slot.ReadOnly()) property->SetReadOnly(slot.ReadOnly());
  FPending.set(AIndex, TPendingSlot::OfOwn(created.release()));
  return property;
}

TQvxIntrinsicProperty* TMXPropertyCollection::MakePlace(int AIndex) {
  if (unmadeAt(AIndex)) return makeUnmade(static_cast<std::size_t>(AIndex));
  return PropertyIfMade(AIndex);
}

TQvxIntrinsicProperty* TMXPropertyCollection::MadeObjectAt(int AIndex) const {
  if (unmadeAt(AIndex)) return nullptr;
  if (AIndex < 0 || AIndex >= PropertySlotCount()) return nullptr;
  if (propertiesMerged()) return IntrinsicPropertyListAsBuilt()->GetItem(AIndex);
  if (!pendingLayout()) return declaredIfMade(AIndex);
  const TPendingSlot slot = FPending[static_cast<std::size_t>(AIndex)];
  return slot.Own() ? slot.Own() : declaredIfMade(slot.Declared());
}

const TQvxIntrinsicPropertyDeclaration* TMXPropertyCollection::placeDeclarationAt(int AIndex,
                                                                                  TQvxIntrinsicProperty*& AMade,
                                                                                  bool& ADeclaredUnmade,
                                                                                  bool AWithDeclared) const {
  AMade = nullptr;
  ADeclaredUnmade = false;
  if (propertiesMerged()) {
    TQvxIntrinsicPropertyList* list = IntrinsicPropertyListAsBuilt();
    if (AIndex < 0 || AIndex >= list->Count()) return nullptr;
    AMade = list->GetItem(AIndex);
    return AMade ? AMade->Declaration() : nullptr;
  }
  int declared = AIndex;
  if (pendingLayout()) {
    if (AIndex < 0 || AIndex >= static_cast<int>(FPending.size())) return nullptr;
    const TPendingSlot slot = FPending[static_cast<std::size_t>(AIndex)];
    if (TQvxIntrinsicProperty* own = slot.Own()) {
      AMade = own;
      return own->Declaration();
    }
    if (const TQvxIntrinsicPropertyDeclaration* unmade = slot.Unmade()) return unmade;
    declared = slot.Declared();
  }
  if (declared < 0) return nullptr;
  AMade = declaredIfMade(declared);
  if (AMade) return AMade->Declaration();
  ADeclaredUnmade = true;
  if (!AWithDeclared) return nullptr;
  TQvxIntrinsicPropertyDeclarationList* declarations = IntrinsicPropertyDeclarations();
  return declared < declarations->Count() ? declarations->GetItem(declared) : nullptr;
}

bool TMXPropertyCollection::PlaceIsPublished(int AIndex) {
  if (unmadeAt(AIndex)) return FPending[static_cast<std::size_t>(AIndex)].Published();
  TQvxIntrinsicProperty* property = PropertyIfMade(AIndex);
  return property && property->IsPublished();
}

bool TMXPropertyCollection::PlaceIsReadOnly(int AIndex) {
  if (unmadeAt(AIndex)) return FPending[static_cast<std::size_t>(AIndex)].ReadOnly();
  TQvxIntrinsicProperty* property = PropertyIfMade(AIndex);
  return property && property->ReadOnly_Internal();
}

void TMXPropertyCollection::SetPlacePublished(int AIndex, bool AValue) {
  if (!unmadeAt(AIndex)) {
    if (TQvxIntrinsicProperty* property = PropertyIfMade(AIndex)) property->SetIsPublished(AValue);
    return;
  }
  const TPendingSlot slot = FPending[static_cast<std::size_t>(AIndex)];
  setUnmadeFlags(AIndex, AValue, slot.ReadOnly());
}

void TMXPropertyCollection::SetPlaceReadOnly(int AIndex, bool AValue) {
  if (!unmadeAt(AIndex)) {
    if (TQvxIntrinsicProperty* property = PropertyIfMade(AIndex)) property->SetReadOnly(AValue);
    return;
  }
  const TPendingSlot slot = FPending[static_cast<std::size_t>(AIndex)];
  setUnmadeFlags(AIndex, slot.Published(), AValue);
}

void TMXPropertyCollection::setUnmadeFlags(int AIndex, bool APublished, bool AReadOnly) {
  const TPendingSlot slot = FPending[static_cast<std::size_t>(AIndex)];
  if (slot.Published() == APublished && slot.ReadOnly() == AReadOnly) return;
  if (IsPermanentlyReadOnly())
    throw Exception(
        Format("Cannot modify %s while owner %s is marked as read-only", {slot.Unmade()->OriginalName(), Name()}));
  TQvxIntrinsicProperty::NoteConfigurationChange();
  FPending.set(static_cast<std::size_t>(AIndex), TPendingSlot::OfUnmade(slot.Unmade(), APublished, AReadOnly));
}

void TMXPropertyCollection::ensurePendingLayout() {
  if (pendingLayout()) return;
  FPending.setDeclared(static_cast<std::size_t>(IntrinsicPropertyDeclarations()->Count()));
  FPending.setFlag(kLayoutFlag, true);
}

void TMXPropertyCollection::CompactPropertySlots() {
  if (!propertiesMerged() && pendingLayout()) FPending.shrink_to_fit();
}

TQvxIntrinsicProperty* TMXPropertyCollection::declaredIfMade(int ADeclared) const {
  TQvxIntrinsicPropertyList* list = IntrinsicPropertyListAsBuilt();
  return list && ADeclared < list->Count() ? list->GetItem(ADeclared) : nullptr;
}

TQvxIntrinsicProperty* TMXPropertyCollection::declaredMade(TQvxIntrinsicProperty* AProperty) {
  if (AProperty && nameReadOnly() && AProperty->Declaration() && AProperty->Declaration()->OriginalName() == "Name")
    AProperty->SetReadOnly(true);
  return AProperty;
}

void TMXPropertyCollection::SetNamePropertyReadOnly() {
  if (propertiesMerged()) {
    if (TQvxIntrinsicProperty* name = GetIntrinsicPropertyByName("Name")) name->SetReadOnly(true);
    return;
  }
  FPending.setFlag(kNameReadOnlyFlag, true);
  // Nothing declared is made yet (a collection being built): the flag makes the
  // name read-only when it is made.
  TQvxIntrinsicPropertyList* made = IntrinsicPropertyListAsBuilt();
  if (!made || made->Count() == 0) return;
  TQvxIntrinsicPropertyDeclaration* declaration = nullptr;
  const int index = IntrinsicPropertyDeclarations()->GetIndexAndDeclarationFor("Name", declaration);
  if (index >= 0) declaredMade(declaredIfMade(index));
}

const TQvxIntrinsicPropertyDeclaration* TMXPropertyCollection::UnmadeDeclarationAt(int AIndex) const {
  if (propertiesMerged() || AIndex < 0 || AIndex >= PropertySlotCount() || unmadeAt(AIndex)) return nullptr;
  const int declared = pendingLayout() ? FPending[static_cast<std::size_t>(AIndex)].Declared() : AIndex;
  if (declared < 0 || declaredIfMade(declared)) return nullptr;
  return IntrinsicPropertyDeclarations()->GetItem(declared);
}

TQvxIntrinsicProperty* TMXPropertyCollection::PublishablePropertyAt(int AIndex) {
  // A parameter not made yet is made when it is published.
  if (unmadeAt(AIndex))
    return FPending[static_cast<std::size_t>(AIndex)].Published() ? makeUnmade(static_cast<std::size_t>(AIndex))
                                                                  : nullptr;
  if (TQvxIntrinsicProperty* made = PropertyIfMade(AIndex)) return made;
  const TQvxIntrinsicPropertyDeclaration* unmade = UnmadeDeclarationAt(AIndex);
  if (!unmade || unmade->Configuration().Contains(ipkNotPublished)) return nullptr;
  return GetIntrinsicPropertyByName(unmade->OriginalName());
}

int TMXPropertyCollection::PropertySlotCount() const {
  if (propertiesMerged()) return IntrinsicPropertyListAsBuilt()->Count();
  if (pendingLayout()) return static_cast<int>(FPending.size());
  return IntrinsicPropertyDeclarations()->Count();
}

TQvxIntrinsicProperty* TMXPropertyCollection::PropertyIfMade(int AIndex) const {
  if (AIndex < 0 || AIndex >= PropertySlotCount()) return nullptr;
  if (propertiesMerged()) return IntrinsicPropertyListAsBuilt()->GetItem(AIndex);
  if (!pendingLayout()) return declaredIfMade(AIndex);
  const TPendingSlot slot = FPending[static_cast<std::size_t>(AIndex)];
  if (slot.Unmade()) return const_cast<TMXPropertyCollection*>(this)->makeUnmade(static_cast<std::size_t>(AIndex));
  return slot.Own() ? slot.Own() : declaredIfMade(slot.Declared());
}

// As the complete list looks a name up: the declared property of the name when
// it stands at its declared place, else the first property of the clean name.
int TMXPropertyCollection::findPendingSlot(const std::string& AName, int& ADeclared) const {
  TQvxIntrinsicPropertyDeclarationList* declarations = IntrinsicPropertyDeclarations();
  TQvxIntrinsicPropertyDeclaration* declaration = nullptr;
  const int declared = declarations->GetIndexAndDeclarationFor(AName, declaration);
  ADeclared = declared;
  if (declared >= 0 && declared < static_cast<int>(FPending.size()) &&
      FPending[static_cast<std::size_t>(declared)].Declared() == declared)
    return declared;
  const std::string clean = TQvxIntrinsicPropertyDeclaration::MakeCleanName(AName);
  for (std::size_t i = 0; i < FPending.size(); ++i) {
    const TQvxIntrinsicPropertyDeclaration* own = pendingDeclaration(FPending[i]);
    if (own && own->CleanName() == clean) return static_cast<int>(i);
  }
  return -1;
}

TQvxIntrinsicProperty* TMXPropertyCollection::GetIntrinsicPropertyByName(const std::string& AName) {
  if (propertiesMerged()) return inherited::GetIntrinsicPropertyByName(AName);
  ensurePendingLayout();
  int declared = -1;
  const int index = findPendingSlot(AName, declared);
  if (index >= 0) {
    const TPendingSlot slot = FPending[static_cast<std::size_t>(index)];
    if (TQvxIntrinsicProperty* own = slot.Own()) return own;
    if (slot.Unmade()) return makeUnmade(static_cast<std::size_t>(index));
    if (TQvxIntrinsicProperty* made = declaredIfMade(slot.Declared())) return made;
    // A declared property: made alone in its slot of the partial list.
    return declaredMade(inherited::GetIntrinsicPropertyByName(
        IntrinsicPropertyDeclarations()->GetItem(slot.Declared())->OriginalName()));
  }
  // A name the declarations map to none of the list's properties (a former
  // name) is answered by the complete list.
  return declared >= 0 ? inherited::GetIntrinsicPropertyByName(AName) : nullptr;
}

TQvxIntrinsicProperty* TMXPropertyCollection::GetIntrinsicProperty(int i) {
  if (!propertiesMerged() && pendingLayout() && i >= 0 && i < static_cast<int>(FPending.size())) {
    const TPendingSlot slot = FPending[static_cast<std::size_t>(i)];
    if (TQvxIntrinsicProperty* own = slot.Own()) return own;
    if (slot.Unmade()) return makeUnmade(static_cast<std::size_t>(i));
  }
  return inherited::GetIntrinsicProperty(i);
}

int TMXPropertyCollection::RemoveIntrinsicPropertyByName(const std::string& AName) {
  if (!propertiesMerged()) {
    ensurePendingLayout();
    int declared = -1;
    const int index = findPendingSlot(AName, declared);
    if (index < 0) return declared >= 0 ? GetIntrinsicPropertyList()->RemoveByName(AName) : -1;
    const TPendingSlot slot = FPending[static_cast<std::size_t>(index)];
    if (TQvxIntrinsicProperty* own = slot.Own()) {
      FPending.erase(static_cast<std::size_t>(index));
      QvxPtr<TQvxIntrinsicProperty>{own}.reset();
      return index;
    }
    if (slot.Unmade()) {
      FPending.erase(static_cast<std::size_t>(index));
      return index;
    }
  }
  return GetIntrinsicPropertyList()->RemoveByName(AName);
}

void TMXPropertyCollection::CreateIntrinsicProperties() {
  if (propertiesMerged()) {
    inherited::CreateIntrinsicProperties();
    return;
  }
  // Every parameter is made first, in its place.
  if (pendingLayout())
    for (std::size_t i = 0; i < FPending.size(); ++i)
      if (FPending[i].Unmade()) makeUnmade(i);
  TQvxIntrinsicPropertyList* list = IntrinsicPropertyListAsBuilt();
  std::vector<bool> madeBefore(static_cast<std::size_t>(list->Count()));
  for (int i = 0; i < list->Count(); ++i) madeBefore[static_cast<std::size_t>(i)] = list->GetItem(i) != nullptr;
  inherited::CreateIntrinsicProperties();
  FPending.setFlag(kMergedFlag, true);
  for (int i = 0; i < static_cast<int>(madeBefore.size()); ++i)
    if (!madeBefore[static_cast<std::size_t>(i)]) declaredMade(list->GetItem(i));
  if (!pendingLayout()) return;
  // The declared properties stand in the list in declaration order; each
  // parameter goes in at its place, in order, so the list takes the layout.
  TPendingSlots pending = std::move(FPending);
  FPending.clear();
  FPending.setFlag(kLayoutFlag, false);
  for (std::size_t i = 0; i < pending.size(); ++i)
    if (TQvxIntrinsicProperty* own = pending[i].Own()) {
      pending.set(i, TPendingSlot::OfDeclared(0));
      list->Insert(static_cast<int>(i), own);
    }
}

// Only the properties every feature declares wait to be asked for: a
// collection class that declares more of its own has them all made at once.
void TMXPropertyCollection::ApplyIntrinsicPropertyVisibilities() {
  static const int featureDeclarations =
      GetClassIntrinsicPropertyDeclarations(&TQvxUserFeature::StaticClassType())->Count();
  if (propertiesMerged() || IntrinsicPropertyDeclarations()->Count() != featureDeclarations)
    inherited::ApplyIntrinsicPropertyVisibilities();
}

void TMXPropertyCollection::freePending() noexcept {
  TPendingSlots pending = std::move(FPending);
  FPending.clear();
  FPending.setFlag(kLayoutFlag, false);
  for (const TPendingSlot* slot = pending.storedBegin(); slot != pending.storedEnd(); ++slot)
    if (TQvxIntrinsicProperty* own = slot->Own()) QvxPtr<TQvxIntrinsicProperty>{own}.reset();
}

namespace {

// Counts the destructions of collections and materials (the objects a
// collection's parent can be); starts at 1, so that a link never made is stale.
std::atomic<std::uint64_t>& parentLinkEpoch() {
  static std::atomic<std::uint64_t> epoch{1};
  return epoch;
}

}  // namespace

void TMXPropertyCollection::ForgetParentLinks() { parentLinkEpoch().fetch_add(1, std::memory_order_acq_rel); }

void TMXPropertyCollection::_Destroy() {
  // Before and after: the collection's identifier leaves the register in between,
  // and a link made meanwhile (its own collections, freed with it) is dropped too.
  ForgetParentLinks();
  inherited::_Destroy();
  freePending();
  ForgetParentLinks();
}

// A remembered parent is still the answer of GetParent when it holds the
// collection's parent identifier, issued by the register the collection looks
// in, and is alive: a collection or a material is destroyed only with the epoch
// counted up, and parents of other classes are never remembered. (The first
// entry of an identifier answers a lookup; the remembered parent was that entry,
// and another entry can only come first after it has left the register.)
TQvxObservableObject* TMXPropertyCollection::LinkedParent() const {
  const TUniqueID& id = ParentID();
  if (id.IsEmpty()) return nullptr;
  const std::uint64_t epoch = parentLinkEpoch().load(std::memory_order_acquire);
  TUniqueIDRegister* uidRegister = DefaultUIDRegister();
  if (FParentLinkEpoch.load(std::memory_order_acquire) == epoch) {
    TQvxObservableObject* link = FParentLink.load(std::memory_order_acquire);
    if (link && link->HasUniqueIDAssigned() && link->IssuingUIDRegister() == uidRegister &&
        TUniqueID::SameIDs(link->UniqueID(), id))
      return link;
  }
  TQvxObservableObject* parent = GetParent();
  using materialx_tools_detail::As;
  const bool remembered = parent && (As<TMXPropertyCollection>(parent) || As<TQvxMaterialX>(parent));
  FParentLink.store(remembered ? parent : nullptr, std::memory_order_release);
  FParentLinkEpoch.store(remembered ? epoch : 0, std::memory_order_release);
  return parent;
}

TMXPropertyCollection* TMXPropertyCollection::GetRootPropertyCollection() {
  TMXPropertyCollection* collection = this;
  // Parents are found by identifier; a chain that loops back is cut where it meets itself.
  for (int guard = 0; guard < 10000; ++guard) {
    auto* parent = materialx_tools_detail::As<TMXPropertyCollection>(collection->LinkedParent());
    if (!parent || parent == this) break;
    collection = parent;
  }
  return collection;
}

std::map<const TMXPropertyCollection*, int>& TMXPropertyCollection::changeDepths() {
  static std::map<const TMXPropertyCollection*, int> depths;
  return depths;
}

void TMXPropertyCollection::BeginChange() { ++changeDepths()[GetRootPropertyCollection()]; }

void TMXPropertyCollection::EndChange() {
  auto& depths = changeDepths();
  auto it = depths.find(GetRootPropertyCollection());
  if (it == depths.end()) return;
  if (--it->second <= 0) depths.erase(it);
}

bool TMXPropertyCollection::IsChangeNested() {
  auto& depths = changeDepths();
  auto it = depths.find(GetRootPropertyCollection());
  return it != depths.end() && it->second != 0;
}

TQvxObject* TMXPropertyCollection::GetSubObjectByIdentifier(const std::string& ASubObjectIdentifier) {
  if (TQvxIntrinsicProperty* property = TMaterialXTools::GetUserPropertyFrom(this, ASubObjectIdentifier))
    return property;
  return inherited::GetSubObjectByIdentifier(ASubObjectIdentifier);
}

void TMXPropertyCollection::IntrinsicPropertyChanged(TQvxIntrinsicProperty* AProperty) {
  // A derived write whose setter ended right after a reconfiguration that
  // changed nothing, and nothing else noticed since: the reconfiguration after
  // this notice would read what that one read, so it is left out.
  // A change within a sub-collection, told on by the feature list, was noticed
  // where it happened.
  bool settledWrite = false;
  std::uint64_t noticed = 0;
  const bool relayed = !AProperty && UserFeatureListIfAny() && UserFeatureListIfAny()->TellingItemChange();
  // A relayed notice climbs the tree a level at a time: the material is looked
  // up only where the change happened, not again at every level above it.
  TQvxMaterialX* root = relayed ? nullptr : TMaterialXTools::GetRootMaterialXFrom(this);
  if (root) {
    settledWrite = AProperty && root->TakeSettledDerivedWrite(AProperty);
    // A write of a value that no rule reads leaves a settled configuration settled.
    const bool keepsSettled =
        AProperty && root->IsConfigurationSettledInOpenStep() && !TMXRuleInputs::IsInput(AProperty);
    root->NoteTreeChange(AProperty);
    if (keepsSettled) root->NoteSettledConfiguration();
    noticed = root->TreeChanges();
  }
  inherited::IntrinsicPropertyChanged(AProperty);
  if (!AProperty) {
    // The feature list changed: the tree has another shape, unless only a value
    // within one of its collections changed.
    if (relayed) return;
    // The material was found above: telling the observers of the new shape
    // moves no collection.
    if (root) root->BumpStructureSerial();
    return;
  }
  if (IsFreedOrBeingDestroyed() || RevertOperationInProgress() || !GetRevertEnabled()) return;
  BeginChange();
  std::exception_ptr failure;
  try {
    DoPropertyChanged(AProperty);
  } catch (...) {
    failure = std::current_exception();
  }
  EndChange();
  try {
    if (!IsChangeNested()) {
      TQvxMaterialX* material = TMaterialXTools::GetRootMaterialXFrom(AProperty);
      const bool settled =
          material == root && material &&
          ((settledWrite && material->TreeChanges() == noticed) || material->IsConfigurationSettledInOpenStep());
      if (material && !material->IsUnderConstruction() && !settled)
        TMaterialXIPConfigurator::UpdateMaterialXIPConfigurationsAfterWrites(material);
    }
  } catch (...) {
    if (!failure) failure = std::current_exception();
  }
  try {
    DoAfterPropertyChanged(AProperty);
  } catch (...) {
    if (!failure) failure = std::current_exception();
  }
  if (failure) std::rethrow_exception(failure);
}

bool TMXPropertyCollection::HasAlternativeName(const std::string& AAlternativeName) {
  return SameTextAscii(AAlternativeName, CollectionClassType().GetPropertyCollectionName());
}

std::vector<TQvxObject*> TMXPropertyCollection::AdditionalObjectsToShow() {
  return TMaterialXTools::GetNestedPublishedProperties(this);
}

}  // namespace qvx
