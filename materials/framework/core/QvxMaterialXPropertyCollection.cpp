#include "materials/framework/core/QvxMaterialXPropertyCollection.h"

#include "materials/framework/core/MaterialXIPConfigurator.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/framework/core/QvxMaterialX.h"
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

void TMXPropertyCollection::propertyAdded(TQvxIntrinsicProperty* AIntrinsicProperty) {
  AIntrinsicProperty->SetAccessStrategyClass(&TASIP_Model_PhaselessInStaged::StaticClassType());
  if (TQvxMaterialX* material = TMaterialXTools::GetRootMaterialXFrom(this)) material->BumpStructureSerial();
}

void TMXPropertyCollection::AddIntrinsicProperty(QvxPtr<TQvxIntrinsicProperty> AIntrinsicProperty) {
  TQvxIntrinsicProperty* property = AIntrinsicProperty.get();
  GetIntrinsicPropertyList()->Add(AIntrinsicProperty.release());
  propertyAdded(property);
}

void TMXPropertyCollection::InsertIntrinsicProperty(int AIndex, QvxPtr<TQvxIntrinsicProperty> AIntrinsicProperty) {
  TQvxIntrinsicProperty* property = AIntrinsicProperty.get();
  GetIntrinsicPropertyList()->Insert(AIndex, AIntrinsicProperty.release());
  propertyAdded(property);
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
  TQvxMaterialX* root = TMaterialXTools::GetRootMaterialXFrom(this);
  const bool relayed = !AProperty && UserFeatureListIfAny() && UserFeatureListIfAny()->TellingItemChange();
  if (root && !relayed) {
    settledWrite = AProperty && root->TakeSettledDerivedWrite(AProperty);
    root->NoteTreeChange();
    noticed = root->TreeChanges();
  }
  inherited::IntrinsicPropertyChanged(AProperty);
  if (!AProperty) {
    // The feature list changed: the tree has another shape, unless only a value
    // within one of its collections changed.
    if (UserFeatureListIfAny() && UserFeatureListIfAny()->TellingItemChange()) return;
    if (TQvxMaterialX* material = TMaterialXTools::GetRootMaterialXFrom(this)) material->BumpStructureSerial();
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
      const bool settled = settledWrite && material == root && material->TreeChanges() == noticed;
      if (material && !material->IsUnderConstruction() && !settled)
        TMaterialXIPConfigurator::UpdateMaterialXIPConfigurations(material);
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
