/*
 * Implements the material object of the object model, its construction parameters and a typed
 * material list. A material keeps its values in intrinsic properties of its own and in collections
 * found through its user feature list; lookups by name go through TMaterialXTools. Changes arrive
 * at IntrinsicPropertyChanged, which advances a change counter, and the settled and narrowable
 * bookkeeping compares stored counter values with it to tell whether an earlier configuration
 * still holds. Undo either takes the inherited route or, for writes that keep the tree's shape, a
 * small record of property configurations. Construction parameters are a frozen copy of chosen
 * properties, dropped as soon as the observed user properties change.
 */
#include "materials/framework/core/QvxMaterialX.h"

#include <algorithm>
#include <span>

#include "core/CachedCast.h"
#include "core/QvxLogging.h"

#include "materials/framework/core/MaterialXClient_Abstract.h"
#include "materials/framework/core/MaterialXFactory.h"
#include "materials/framework/core/MaterialXRegistries.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/framework/core/QvxMaterialXPropertyCollection.h"
#include "objects/QvxAdvancedTables.h"
#include "objects/QvxIPEnumerations.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxIPTexts.h"
#include "objects/QvxObjectManager.h"
#include "objects/QvxRevertStacks.h"
#include "runtime/AsciiText.h"
#include "runtime/Format.h"

namespace qvx {

// ---------------------------------------------------------------------------
// TQvxMaterialX

TQvxIntrinsicPropertyDeclarationList* TQvxMaterialX::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  // The names given here are the keys by which GetColor, GetIdentification and the initialisation
  // below find these properties, so a rename must reach those strings too.
  list->Add("Colour", &TIPColor::StaticClassType(), TQvxIntrinsicPropertyConfig{ipkNotPublished}, "Colour");
  list->Add("Identification", &TIPIdentification::StaticClassType(), TQvxIntrinsicPropertyConfig{ipkNotPublished},
            "Identification");
  return list;
}

std::string TQvxMaterialX::DoGetMaterialXTypeName(const TQvxMaterialXClass& Self) {
  // Reached when a material class does not supply its own type name. The gap shows at run time, on
  // the first request, and the message carries the class that was asked.
  throw Exception(Format("Implement GetMaterialXTypeName for %s", {Self.ClassName()}));
}

std::string TQvxMaterialX::DoGetMaterialGroupName(const TQvxMaterialXClass& Self) {
  throw Exception(Format("Implement DoGetMaterialGroupName for %s", {Self.ClassName()}));
}

void TQvxMaterialX::ConstructCreate(TQvxObjectManager* AObjectManager) {
  inherited::ConstructCreate(AObjectManager);
  // The callback captures this material, so the observer must be detached before the object goes;
  // _Destroy does that. It hears nothing until ReattachUserPropertiesObserver ties it to the
  // "User" collection.
  FUsersPropertiesObserver.SetOnNotify([this](TObject*) { usersPropertiesChanged(); });
}

void TQvxMaterialX::_Destroy() {
  // Collections remember their parent (see TMXPropertyCollection::LinkedParent).
  TMXPropertyCollection::ForgetParentLinks();
  FConstructionParameters.reset();
  // Detached before the inherited teardown, so that properties changing or going away there no
  // longer call back into a material that is half destroyed.
  FUsersPropertiesObserver.DetachFromAll();
  inherited::_Destroy();
  TMXPropertyCollection::ForgetParentLinks();
}

void TQvxMaterialX::_InitializeIntrinsicPropsWithoutRevert() {
  inherited::_InitializeIntrinsicPropsWithoutRevert();
  // A new material therefore starts with a non-empty identification: Identification() answers
  // "<NoName>" for it and falls back to the object name once the text has been emptied.
  if (auto* identification = Property<TIPText>("Identification")) identification->SetValue("<NoName>");
}

// The frozen parameters describe the values as they were, so a change drops them instead of
// patching them. EnsureConstructionParametersExist makes a new set on the next demand.
void TQvxMaterialX::usersPropertiesChanged() { FConstructionParameters.reset(); }

// Null until a set has been made, and null again after a user property change. Ask anew after such
// a change rather than keeping the pointer.
TQvxMaterialConstructionParameters* TQvxMaterialX::ConstructionParameters() const {
  return static_cast<TQvxMaterialConstructionParameters*>(FConstructionParameters.get());
}

// Searches the top level of the user feature list and does not descend into nested collections.
// The name compared belongs to the collection's class, not to the instance; features of other
// kinds are skipped, and the first match wins. Null when there is no feature list or no match.
TMXPropertyCollection* TQvxMaterialX::FindTopLevelCollection(const std::string& APropertyCollectionName) {
  TQvxUserFeatureList* features = UserFeatureListIfAny();
  if (!features) return nullptr;
  for (int i = 0; i < features->Count(); ++i) {
    auto* collection = CachedDynamicCast<TMXPropertyCollection>(features->GetItem(i));
    if (collection &&
        SameTextAscii(collection->CollectionClassType().GetPropertyCollectionName(), APropertyCollectionName))
      return collection;
  }
  return nullptr;
}

TMXPropertyCollection* TQvxMaterialX::GetInternalMXPropertyCollection() { return FindTopLevelCollection("Internal"); }
TMXPropertyCollection* TQvxMaterialX::GetUserMXPropertyCollection() { return FindTopLevelCollection("User"); }
TMXPropertyCollection* TQvxMaterialX::GetGlobalMXPropertyCollection() { return FindTopLevelCollection("Global"); }

// Gives 0 when the material has no "Colour" property, which a caller cannot tell from a stored 0.
// The const_cast is needed because the property lookup is not const.
std::int32_t TQvxMaterialX::GetColor() const {
  std::lock_guard guard(Monitor());
  auto* colour = const_cast<TQvxMaterialX*>(this)->Property<TIPColor>("Colour");
  return colour ? colour->GetValue() : 0;
}

// Materials share 64 mutexes instead of owning one each. The address picks the stripe after its
// low four bits are dropped, since alignment makes those alike: 0x1000 gives 256 % 64 = 0, 0x1010
// gives 1, and 0x1400 gives 320 % 64 = 0 again. Two materials may thus block one another without
// being related. The mutex is recursive because a thread may lock again while holding it, as reads
// inside ReadPropertyValues do.
std::recursive_mutex& TQvxMaterialX::Monitor() const {
  static std::recursive_mutex stripes[64];
  return stripes[(reinterpret_cast<std::uintptr_t>(this) >> 4) % 64];
}

std::string TQvxMaterialX::Name() const { return TQvxObservableObject::Name(); }

std::string TQvxMaterialX::GetMaterialXTypeName() const { return MaterialXClassType().GetMaterialXTypeName(); }

// Presents a property as a number: doubles converted for the given system of units, enumerations
// as their integer value, booleans as 1 or 0. An empty answer means either that the name was not
// found or that the property is of another kind, such as text.
std::optional<double> TQvxMaterialX::GetPropertyValue(std::string_view AName,
                                                      const TSystemOfUnits* ASystemOfUnits) const {
  std::lock_guard guard(Monitor());
  auto* self = const_cast<TQvxMaterialX*>(this);
  TQvxIntrinsicProperty* property = TMaterialXTools::GetUserPropertyFromRoot(self, std::string(AName));
  if (!property) return std::nullopt;
  if (auto* number = CachedDynamicCast<TIPDouble>(property))
    return TMaterialXTools::GetPresentationValueWithPropertyQuantityType(number, number->GetValue(), ASystemOfUnits);
  if (auto* enumeration = CachedDynamicCast<TIPEnumeration>(property)) return enumeration->GetIntValue();
  if (auto* boolean = CachedDynamicCast<TIPBoolean>(property)) return boolean->GetValue() ? 1.0 : 0.0;
  return std::nullopt;
}

// Runs a batch of reads under one lock and one lookup cache. The nested locks taken by
// GetPropertyValue succeed on the same thread. The cache scope is declared after the guard, so it
// ends first, while the lock is still held.
void TQvxMaterialX::ReadPropertyValues(const std::function<void()>& AReads) const {
  std::lock_guard guard(Monitor());
  const TMaterialXIPCacheScope caching;
  AReads();
}

// The display form, which replaces an empty text by the object name. GetIdentification returns the
// text as stored, empty or not.
std::string TQvxMaterialX::Identification() const {
  std::string identification = const_cast<TQvxMaterialX*>(this)->GetIdentification();
  return identification.empty() ? Name() : identification;
}

std::string TQvxMaterialX::GetIdentification() { return TMaterialXTools::GetUserTextValueFrom(this, "Identification"); }

void TQvxMaterialX::SetIdentification(const std::string& AValue) {
  TMaterialXTools::SetUserTextValueFrom(this, "Identification", AValue);
}

std::string TQvxMaterialX::GetIdentificationAndName() { return Format("%s [%s]", {GetIdentification(), Name()}); }

// Not the reverse of GetIdentificationAndName: the text is not split at the brackets but goes
// whole to the identification and serves whole as the base of the name.
void TQvxMaterialX::SetIdentificationAndName(const std::string& AValue) {
  SetIdentification(AValue);
  SetNameBasedOnString(AValue);
}

std::string TQvxMaterialX::GetDescriptiveCaption() const {
  auto* self = const_cast<TQvxMaterialX*>(this);
  // A material without its tree (one read without root group) is named by its name.
  if (!TMaterialXTools::GetUserPropertyFrom(self, "Identification")) return GetName();
  return self->GetIdentificationAndName();
}

// Needed whenever the "User" collection may have been replaced, since the observer would otherwise
// stay with the former one. Detaching first also prevents a double attachment. Without a "User"
// collection the observer stays detached.
void TQvxMaterialX::ReattachUserPropertiesObserver() {
  FUsersPropertiesObserver.DetachFromAll();
  if (TMXPropertyCollection* user = GetUserMXPropertyCollection()) user->AttachObserver(&FUsersPropertiesObserver);
}

void TQvxMaterialX::EnsureConstructionParametersExist() {
  if (!FConstructionParameters) FConstructionParameters = TQvxMaterialConstructionParameters::CreateFrom(this);
}

// Replaces a set already present. As the new one exists, EnsureConstructionParametersExist leaves
// it alone; it stays until a user property change drops it.
TQvxMaterialConstructionParameters* TQvxMaterialX::CreateEmptyConstructionParameters() {
  FConstructionParameters = TQvxMaterialConstructionParameters::Create(nullptr);
  return ConstructionParameters();
}

// The order decides when names coincide: a user property comes before anything the inherited
// lookup knows, and the user collection's own search for sub-objects comes last.
TQvxObject* TQvxMaterialX::GetSubObjectByIdentifier(const std::string& ASubObjectIdentifier) {
  TMXPropertyCollection* user = GetUserMXPropertyCollection();
  if (user)
    if (TQvxIntrinsicProperty* property = TMaterialXTools::GetUserPropertyFrom(user, ASubObjectIdentifier))
      return property;
  if (TQvxObject* inheritedAnswer = inherited::GetSubObjectByIdentifier(ASubObjectIdentifier)) return inheritedAnswer;
  return user ? user->GetSubObjectByIdentifier(ASubObjectIdentifier) : nullptr;
}

std::vector<TQvxObject*> TQvxMaterialX::AdditionalObjectsToShow() {
  return TMaterialXTools::GetNestedPublishedProperties(this);
}

namespace {
// Answers 0 when no manager, stacks manager or undo stack is there, so 0 has to be read as "no
// open step" by those who compare serials.
std::uint32_t openUndoStepOf(const TQvxMaterialX* AMaterialX) {
  const TQvxObjectManager* manager = AMaterialX->ObjectManager();
  const TQvxRevertStacksManager_Memento* stacks = manager ? manager->RevertStacksManager() : nullptr;
  return stacks && stacks->UndoStack() ? stacks->UndoStack()->OpenSnapshotSerial() : 0;
}

// The geometry of the client the rules ask besides the material's values (none without a client).
TMaterialXClientGeometryType clientGeometry(const TMaterialXClient_Abstract* AClient) {
  return AClient ? AClient->GeometryType() : mxcgtNone;
}
}  // namespace

// Takes down everything the settled state depends on: the change counter, the open undo step, the
// client and its geometry. Nothing has to be cleared later, because the next counted change moves
// FTreeChanges away from FSettledAt.
void TQvxMaterialX::NoteSettledConfiguration() {
  FSettledAt = FTreeChanges;
  FSettledInStep = openUndoStepOf(this);
  FSettledClient = TMaterialXClient_Abstract::Instance();
  FSettledGeometry = clientGeometry(FSettledClient);
}

bool TQvxMaterialX::IsConfigurationSettledInOpenStep() const {
  // A serial of 0 is turned away here; otherwise a configuration settled outside a step would
  // match a later moment without a step, 0 against 0.
  if (!IsConfigurationSettled() || FSettledInStep == 0) return false;
  // The rules read the client's geometry too: another client or geometry since is a change they must see.
  const TMaterialXClient_Abstract* client = TMaterialXClient_Abstract::Instance();
  // The remembered client is compared as a pointer and not asked for anything, so it does not
  // matter here whether it still exists. The geometry is read from the present client.
  if (client != FSettledClient || clientGeometry(client) != FSettledGeometry) return false;
  return FSettledInStep == openUndoStepOf(this);
}

// ASince is the counter value from before the write. If the write starts at 7, raises the counter
// to 8 and the configuration is settled at 8, then 8 > 7 and 8 == 8 hold and the property is
// remembered. A settlement from before the write, or a further change to 9, leaves nothing
// remembered.
void TQvxMaterialX::NoteDerivedWriteEnded(const TQvxIntrinsicProperty* AProperty, std::uint64_t ASince) {
  const bool settledWithin = FSettledAt != kNoTreeChange && FSettledAt > ASince && FSettledAt == FTreeChanges;
  FSettledWrite = settledWithin ? AProperty : nullptr;
}

// Answers once: the note is cleared even when another property is asked about, so a stale one
// cannot satisfy a later call. A change counted since the settlement also makes the answer false.
bool TQvxMaterialX::TakeSettledDerivedWrite(const TQvxIntrinsicProperty* AProperty) {
  const bool settled = FSettledWrite && FSettledWrite == AProperty && FSettledAt == FTreeChanges;
  FSettledWrite = nullptr;
  return settled;
}

void TQvxMaterialX::NoteTreeChange(const TQvxIntrinsicProperty* AProperty) {
  // Counted before the early exit, because the settled checks rely on the counter even while no
  // narrowable configuration is noted.
  ++FTreeChanges;
  if (FNarrowableAt == kNoTreeChange) return;
  // An undo puts back values and flags of its own: what it wrote is not kept.
  if (!AProperty || FWrittenKeys.size() >= kMaxWrittenKeys || RevertOperationInProgress()) {
    ForgetNarrowableConfiguration();
    return;
  }
  // A property written twice is listed twice. Duplicates have to stay, as TakeWrittenKeys compares
  // the length of the list with the number of counted changes.
  FWrittenKeys.push_back(TMaterialXReadTrace::KeyOf(AProperty));
}

// Starts a new period of key collection: from here on NoteTreeChange lists what is written. The
// structure serial and the client key are kept to recognise later that the tree or the client is
// no longer the same.
void TQvxMaterialX::NoteNarrowableConfiguration(std::uint64_t AClientKey) {
  FNarrowableAt = FTreeChanges;
  FNarrowableSerial = FStructureSerial;
  FNarrowableClient = AClientKey;
  FWrittenKeys.clear();
}

void TQvxMaterialX::ForgetNarrowableConfiguration() {
  FNarrowableAt = kNoTreeChange;
  // Swapping with a temporary gives the memory back, which clear() would not do.
  std::vector<std::uint64_t>().swap(FWrittenKeys);
}

// Hands over the keys written since the configuration was noted, provided the structure and client
// are unchanged and each counted change left a key: noted at 10 and now at 13, the list must hold
// 3. True with an empty list means that nothing was written. The period ends whatever the answer,
// so a new NoteNarrowableConfiguration is needed before the next call can succeed.
bool TQvxMaterialX::TakeWrittenKeys(std::uint64_t AClientKey, std::vector<std::uint64_t>& AKeys) {
  const bool narrowable = FNarrowableAt != kNoTreeChange && FStructureSerial == FNarrowableSerial &&
                          FNarrowableClient == AClientKey && FTreeChanges - FNarrowableAt == FWrittenKeys.size();
  AKeys.clear();
  if (narrowable) AKeys.swap(FWrittenKeys);
  ForgetNarrowableConfiguration();
  return narrowable;
}

void TQvxMaterialX::IntrinsicPropertyChanged(TQvxIntrinsicProperty* AProperty) {
  // The feature list tells a change of the collections with a null property;
  // a value changed within one of them leaves the tree as it is (and was
  // noticed by its collection).
  const bool relayed = !AProperty && UserFeatureListIfAny() && UserFeatureListIfAny()->TellingItemChange();
  // Without this test a value written inside a collection would arrive here as a change without a
  // property, end the key collection and raise the structure serial although the tree is the same.
  if (!relayed) {
    FSettledWrite = nullptr;
    NoteTreeChange(AProperty);
  }
  // A null property that is not relayed means the set of collections itself changed. The new
  // serial makes TakeWrittenKeys refuse keys gathered on the former structure.
  if (!AProperty && !relayed) BumpStructureSerial();
  inherited::IntrinsicPropertyChanged(AProperty);
}

namespace qvx_material_x_detail {

// Every made property of the material: its own (collection -1), then those of
// each collection in walk order, by place in the collection's list.
template <class Visit>
void forEachMadeProperty(TQvxMaterialX* AMaterial, const std::vector<TMXPropertyCollection*>& ACollections,
                         Visit&& AVisit) {
  // With two own properties and one collection whose slots 0 and 2 are made, the visits are (-1,
  // 0), (-1, 1), (0, 0) and (0, 2). Slots not made yet are passed over without making them, and
  // the others keep their numbers, so a recorded place stays valid when more are made later.
  for (int i = 0; i < AMaterial->GetIntrinsicPropertiesCount(); ++i)
    if (TQvxIntrinsicProperty* property = AMaterial->GetIntrinsicProperty(i)) AVisit(-1, i, property);
  for (std::size_t c = 0; c < ACollections.size(); ++c)
    for (int slot = 0; slot < ACollections[c]->PropertySlotCount(); ++slot)
      if (TQvxIntrinsicProperty* property = ACollections[c]->PropertyIfMade(slot))
        AVisit(static_cast<int>(c), slot, property);
}

// Lists the collections in the order of the enumeration. The configuration record uses the index
// in this list as the address of a collection, so saving and restoring must both go through here.
std::vector<TMXPropertyCollection*> collectionsOf(TQvxMaterialX* AMaterial) {
  std::vector<TMXPropertyCollection*> collections;
  TMaterialXTools::EnumeratePropertyCollections(AMaterial, [&](TMXPropertyCollection* ACollection) {
    collections.push_back(ACollection);
    return false;
  });
  return collections;
}

// The undo record of writes that leave the material's tree as it is: the
// changed values have records of their own, this one keeps the configuration
// of every property (read-only, published, caption, disabled choices), which a
// reconfiguration after the writes may change anywhere in the tree. Properties
// are found again by place, so that a tree rebuilt to the same shape meanwhile
// (an undone switch and its redo) is served as well.
class TMaterialXConfigurationRecord final : public TQvxRevertObjectMap_Memento {
public:
  explicit TMaterialXConfigurationRecord(TQvxMaterialX* AMaterial) : TQvxRevertObjectMap_Memento(AMaterial, nullptr) {
    const std::vector<TMXPropertyCollection*> collections = collectionsOf(AMaterial);
    FCollectionClasses.reserve(collections.size());
    // The classes in walk order serve as the fingerprint of the tree's shape, which Invert checks
    // before it trusts any index.
    for (TMXPropertyCollection* collection : collections) FCollectionClasses.push_back(&collection->ClassType());
    // Counted first: the entries are large, so the list is made once at its size.
    std::size_t count = 0;
    forEachMadeProperty(AMaterial, collections, [&count](int, int, TQvxIntrinsicProperty*) { ++count; });
    FEntries.reserve(count);
    forEachMadeProperty(AMaterial, collections, [this](int ACollection, int ASlot, TQvxIntrinsicProperty* AProperty) {
      TEntry& entry = FEntries.emplace_back();
      entry.Collection = ACollection;
      entry.Slot = ASlot;
      // The declaration is kept to make sure on the way back that the property found at this place
      // is still the same kind of entry.
      entry.Declaration = AProperty->Declaration();
      AProperty->SaveConfiguration(entry.Configuration);
    });
  }

  std::string ClassName() const override { return "TMaterialXConfigurationRecord"; }
  bool KeepsFormerStateItself() const override { return true; }

  // The kept configuration and the present one change places.
  void Invert() override {
    // The target is asked for at this moment rather than kept from the constructor, and a record
    // without one does nothing.
    auto* material = static_cast<TQvxMaterialX*>(NewObject());
    if (!material) return;
    // Restoring alters configurations behind the list of written keys, so that list no longer
    // tells all that differs from the noted state.
    material->ForgetNarrowableConfiguration();
    const std::vector<TMXPropertyCollection*> collections = collectionsOf(material);
    bool sameShape = collections.size() == FCollectionClasses.size();
    for (std::size_t c = 0; sameShape && c < collections.size(); ++c)
      sameShape = &collections[c]->ClassType() == FCollectionClasses[c];
    // With another number of collections or another class at some position, the stored indices
    // could point to unrelated properties. The whole record is then left unapplied, and its
    // entries stay as they were.
    if (!sameShape) {
      LogDebugText("Undo: the tree of \"" + material->GetName() + "\" has another shape; its configuration stays");
      return;
    }
    for (TEntry& entry : FEntries) {
      // Collection -1 stands for the material's own properties, whose slot is checked against the
      // present count; other entries go to the collection at that index, which the shape check has
      // shown to exist.
      TQvxIntrinsicProperty* property =
          entry.Collection < 0
              ? (entry.Slot < material->GetIntrinsicPropertiesCount() ? material->GetIntrinsicProperty(entry.Slot)
                                                                      : nullptr)
              : collections[static_cast<std::size_t>(entry.Collection)]->PropertyIfMade(entry.Slot);
      if (!property || property->Declaration() != entry.Declaration) continue;
      // The present state is saved before the old one is written over it and then takes its place
      // in the entry. Running Invert a second time therefore brings back what the first run
      // replaced, which lets one record serve both undo and redo.
      TQvxIntrinsicProperty::TConfiguration present;
      property->SaveConfiguration(present);
      property->RestoreConfiguration(entry.Configuration);
      entry.Configuration = std::move(present);
    }
  }

private:
  struct TEntry {
    int Collection = -1;
    int Slot = 0;
    const TQvxIntrinsicPropertyDeclaration* Declaration = nullptr;
    TQvxIntrinsicProperty::TConfiguration Configuration;
  };
  std::vector<const TQvxObjectClass*> FCollectionClasses;
  std::vector<TEntry> FEntries;
};

}  // namespace qvx_material_x_detail

// Decides whether the small undo record is enough. A write to a property that is not structural
// passes; a structural one passes only with a known ordinal that StructuralWriteKeepsRoot accepts.
// A material without root group, an empty list, a missing property or one belonging to another
// material gives false, which leads to the inherited snapshot.
bool TQvxMaterialX::writesKeepShape(std::span<const TPropertyWrite> AWrites) {
  if (!FRootAPGClass || AWrites.empty()) return false;
  std::vector<std::string> structural;
  TMaterialXRegistries::PopulateWithStructuralChangingProperties(structural, this);
  for (const TPropertyWrite& write : AWrites) {
    if (!write.Property || TMaterialXTools::GetRootMaterialXFrom(write.Property) != this) return false;
    const std::string name = write.Property->Name();
    if (std::none_of(structural.begin(), structural.end(),
                     [&name](const std::string& AName) { return SameTextAscii(AName, name); }))
      continue;
    if (!write.Ordinal || !StructuralWriteKeepsRoot(write.Property, *write.Ordinal)) return false;
  }
  return true;
}

void TQvxMaterialX::BeginUndoSnapshotForWrites(const std::string& AName, std::span<const TPropertyWrite> AWrites) {
  // Inside a step opened before, a later write of the same step may switch the
  // tree, and the whole copy it then needs would be taken as held already: the
  // small record serves a step of its own only.
  const TQvxObjectManager* owner = GetObjectManager();
  const bool ownStep =
      owner && owner->RevertStacksManager() && owner->RevertStacksManager()->UndoStack()->SnapshotLevel() == 0;
  if (!ownStep || !writesKeepShape(AWrites)) return inherited::BeginUndoSnapshotForWrites(AName, AWrites);
  // When no snapshot was opened there is nothing to add a record to, and nothing to close either.
  if (!OpenUndoSnapshot(AName)) return;
  try {
    TQvxObjectManager* manager = GetObjectManager();
    // A step that already holds this material's creation or a backup of it can restore it without
    // the record. The snapshot stays open on this return, and the caller ends it as usual.
    if (manager->UndoSnapshotHoldsCreationOf(this) || manager->UndoSnapshotAlreadyContainsBackupOf(this)) return;
    manager->UndoAddRecord(std::make_unique<qvx_material_x_detail::TMaterialXConfigurationRecord>(this));
  } catch (...) {
    // The caller's matching end is not reached when the opening raises.
    EndUndoSnapshot();
    throw;
  }
}

// Copies in a fixed order: first the root group, then the structural properties, and last all the
// remaining values. The first two give this material the same tree as the source; a full copy made
// earlier would miss properties that do not exist yet.
void TQvxMaterialX::DoAssign(TQvxObject* ASource) {
  auto* source = CachedDynamicCast<TQvxMaterialX>(ASource);
  if (!source) throw EInvalidCast("Invalid class typecast");
  // Read before the inherited assignment, so that the comparison below is made with the group this
  // material had on entry.
  const TMXAssociatedParameterGroupClass* currentRoot = FRootAPGClass;
  ForgetNarrowableConfiguration();
  inherited::DoAssign(ASource);
  FPropertyQueryFunc = source->FPropertyQueryFunc;
  FSystemOfUnitsQueryFunc = source->FSystemOfUnitsQueryFunc;
  if (source->FRootAPGClass != currentRoot) {
    // The factory rebuilds this material for the source's group (a bare one,
    // such as an undo backup or a new copy, is built), so that the copy below
    // finds every property to fill.
    if (TMaterialXFactory::GetFactoryFunctionsFor(this)) TMaterialXFactory::ApplyRootAPGTo(this, source->FRootAPGClass);
    else if (currentRoot) throw Exception(Format("Cannot switch the root parameter group of %s", {Name()}));
    else
      // A class the factory cannot build (hand-made trees): the bare material
      // takes the group and, with the copy of the user features, the tree.
      FRootAPGClass = source->FRootAPGClass;
  }
  std::vector<std::string> structural;
  TMaterialXRegistries::PopulateWithStructuralChangingProperties(structural, source);
  // The names come from the source, so they suit the configuration to be reached. Those for which
  // the source has no property are skipped.
  for (const std::string& name : structural)
    if (TQvxIntrinsicProperty* property = TMaterialXTools::GetUserPropertyFrom(source, name))
      TMaterialXTools::ApplyIntrinsicPropertyToMaterial(this, property);
  InternalAssign(source);
  // Read-only properties are included and configurations are forced to match, so that the result
  // equals the source in flags as well as in values.
  CopyIntrinsicPropertiesAndUserFeaturesFrom(source,
                                             TCopyIPOptions{cipoIncludeReadonly, cipoForceIdenticalConfigurations});
}

// ---------------------------------------------------------------------------
// TQvxMaterialConstructionParameters

TQvxIntrinsicPropertyDeclarationList* TQvxMaterialConstructionParameters::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  list->Add("materialclass", &TIPText::StaticClassType(), TQvxIntrinsicPropertyConfig{}, "");
  return list;
}

namespace {

// Held in a function so that it is constructed on first use; a source can thus be installed during
// static initialisation without regard to the order of the source files. It is shared by all
// materials of the process.
TQvxMaterialConstructionParameters::TPropertyNamesSource& propertyNamesSource() {
  static TQvxMaterialConstructionParameters::TPropertyNamesSource source;
  return source;
}

TQvxMaterialConstructionParameters::TCreateCommandNameSource& createCommandNameSource() {
  static TQvxMaterialConstructionParameters::TCreateCommandNameSource source;
  return source;
}

}  // namespace

void TQvxMaterialConstructionParameters::SetPropertyNamesSource(TPropertyNamesSource ASource) {
  propertyNamesSource() = std::move(ASource);
}

void TQvxMaterialConstructionParameters::SetCreateCommandNameSource(TCreateCommandNameSource ASource) {
  createCommandNameSource() = std::move(ASource);
}

QvxPtr<TQvxMaterialConstructionParameters> TQvxMaterialConstructionParameters::CreateFrom(TQvxMaterialX* AMaterialX) {
  std::vector<std::string> names;
  // Without an installed source the list stays empty, and the snapshot then holds no copied
  // properties, just the "materialclass" text.
  if (propertyNamesSource()) names = propertyNamesSource()(AMaterialX);
  return CreateFrom(AMaterialX, names);
}

QvxPtr<TQvxMaterialConstructionParameters> TQvxMaterialConstructionParameters::CreateFrom(
    TQvxMaterialX* AMaterialX, const std::vector<std::string>& APropertyNames) {
  // Every property is found before the snapshot is made: a missing one leaves nothing half built.
  std::vector<TQvxIntrinsicProperty*> properties;
  properties.reserve(APropertyNames.size());
  for (const std::string& name : APropertyNames) {
    TQvxIntrinsicProperty* property = TMaterialXTools::GetUserPropertyFrom(AMaterialX, name);
    if (!property) throw EMaterialXTools(Format("Property \"%s\" cannot be found.", {name}));
    properties.push_back(property);
  }
  // An installed source decides the name. Otherwise it is the class name of the material's
  // MaterialX class.
  const std::string className = createCommandNameSource()
                                    ? createCommandNameSource()(AMaterialX)
                                    : AMaterialX->MaterialXClassType().GetMaterialXClass()->ClassName();
  QvxPtr<TQvxMaterialConstructionParameters> result = TQvxMaterialConstructionParameters::Create(nullptr);
  if (auto* materialClass = result->Property<TIPText>("materialclass")) materialClass->SetValue(className);
  for (TQvxIntrinsicProperty* property : properties) result->AddFrozenCopyOf(property);
  return result;
}

TQvxIntrinsicProperty* TQvxMaterialConstructionParameters::AddFrozenCopyOf(TQvxIntrinsicProperty* AProperty) {
  // The copy is made from the static equivalent of the property's class rather than from the class
  // itself, so that it holds a value and does not go on deriving one.
  const TQvxIntrinsicPropertyClass* kind = AProperty->PropertyClassType().GetStaticEquivalent();
  // A derived table's stored twin is the table itself: the copy keeps rows of its own.
  if (CachedDynamicCast<TIPAdvancedTable>(AProperty) && !kind->InheritsFrom(&TIPAdvancedTable::StaticClassType()))
    kind = &TIPAdvancedTable::StaticClassType();
  QvxPtr<TQvxObject> created = kind->Create(this, AProperty->Declaration());
  auto* copy = static_cast<TQvxIntrinsicProperty*>(created.get());
  copy->Assign(AProperty);
  GetIntrinsicPropertyList()->Add(copy);
  // Ownership is given up only after the list has taken the copy. If Assign or Add raises, the
  // smart pointer still holds the object and frees it.
  created.release();
  return copy;
}

// ---------------------------------------------------------------------------
// TQvxMaterialXList

TQvxMaterialX* TQvxMaterialXList::GetMaterialX(int AIndex) {
  TQvxObservableObject* item = GetItem(AIndex);
  // An empty place gives null, whereas an item that is not a material raises. Loops over the list,
  // such as the one in GetMaterialByUniqueID, must therefore check for null.
  if (!item) return nullptr;
  auto* material = CachedDynamicCast<TQvxMaterialX>(item);
  if (!material) throw EInvalidCast("Invalid class typecast");
  return material;
}

TQvxMaterialX* TQvxMaterialXList::Extract(TQvxMaterialX* AMaterial) {
  return static_cast<TQvxMaterialX*>(TQvxObservableObjectList::Extract(AMaterial));
}

TQvxMaterialX* TQvxMaterialXList::GetMaterialByUniqueID(const TUniqueID& AID) {
  for (int i = 0; i < Count(); ++i) {
    TQvxMaterialX* material = GetMaterialX(i);
    if (material && material->UniqueID() == AID) return material;
  }
  return nullptr;
}

// Gives the place among materials of exactly the same class, counted from 1. In a list A1, B1, A2
// the answer for A2 is 2, as B1 is passed over. Derived classes count as other classes. For a
// material that is not in the list the answer is the number of listed ones of its class. AMaterial
// must not be null.
int TQvxMaterialXList::IndexOfTypedMaterial(const TQvxMaterialX* AMaterial) {
  int count = 0;
  for (int i = 0; i < Count(); ++i) {
    TQvxObservableObject* item = GetItem(i);
    if (!item || &item->ClassType() != &AMaterial->ClassType()) continue;
    ++count;
    if (item == AMaterial) return count;
  }
  return count;
}

void TQvxMaterialXList::NotifyRemoveEmptyGroups() {
  if (FOnNotifyRemoveEmptyGroups) FOnNotifyRemoveEmptyGroups(this);
}

bool TQvxMaterialXList::TEnumerator::MoveNext() {
  // The index stops at Count(), so further calls after the end keep answering false: with two
  // items, index 1 moves to 2 and stays there. The count is read anew on each call, so the end
  // follows a list that changes meanwhile.
  if (FIndex >= FList->Count()) return false;
  ++FIndex;
  return FIndex < FList->Count();
}

}  // namespace qvx
