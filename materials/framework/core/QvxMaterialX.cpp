#include "materials/framework/core/QvxMaterialX.h"
#include "core/CachedCast.h"

#include "materials/framework/core/MaterialXFactory.h"
#include "materials/framework/core/MaterialXRegistries.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/framework/core/QvxMaterialXPropertyCollection.h"
#include "objects/QvxAdvancedTables.h"
#include "objects/QvxIPEnumerations.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxIPTexts.h"
#include "runtime/AsciiText.h"
#include "runtime/Format.h"

namespace qvx {

// ---------------------------------------------------------------------------
// TQvxMaterialX

TQvxIntrinsicPropertyDeclarationList* TQvxMaterialX::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  list->Add("Colour", &TIPColor::StaticClassType(), TQvxIntrinsicPropertyConfig{ipkNotPublished}, "Colour");
  list->Add("Identification", &TIPIdentification::StaticClassType(), TQvxIntrinsicPropertyConfig{ipkNotPublished},
            "Identification");
  return list;
}

std::string TQvxMaterialX::DoGetMaterialXTypeName(const TQvxMaterialXClass& Self) {
  throw Exception(Format("Implement GetMaterialXTypeName for %s", {Self.ClassName()}));
}

std::string TQvxMaterialX::DoGetMaterialGroupName(const TQvxMaterialXClass& Self) {
  throw Exception(Format("Implement DoGetMaterialGroupName for %s", {Self.ClassName()}));
}

void TQvxMaterialX::ConstructCreate(TQvxObjectManager* AObjectManager) {
  inherited::ConstructCreate(AObjectManager);
  FUsersPropertiesObserver.SetOnNotify([this](TObject*) { usersPropertiesChanged(); });
}

void TQvxMaterialX::_Destroy() {
  // Collections remember their parent (see TMXPropertyCollection::LinkedParent).
  TMXPropertyCollection::ForgetParentLinks();
  FConstructionParameters.reset();
  FUsersPropertiesObserver.DetachFromAll();
  inherited::_Destroy();
  TMXPropertyCollection::ForgetParentLinks();
}

void TQvxMaterialX::_InitializeIntrinsicPropsWithoutRevert() {
  inherited::_InitializeIntrinsicPropsWithoutRevert();
  if (auto* identification = Property<TIPText>("Identification")) identification->SetValue("<NoName>");
}

void TQvxMaterialX::usersPropertiesChanged() { FConstructionParameters.reset(); }

TQvxMaterialConstructionParameters* TQvxMaterialX::ConstructionParameters() const {
  return static_cast<TQvxMaterialConstructionParameters*>(FConstructionParameters.get());
}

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

std::int32_t TQvxMaterialX::GetColor() const {
  std::lock_guard guard(Monitor());
  auto* colour = const_cast<TQvxMaterialX*>(this)->Property<TIPColor>("Colour");
  return colour ? colour->GetValue() : 0;
}

std::recursive_mutex& TQvxMaterialX::Monitor() const {
  static std::recursive_mutex stripes[64];
  return stripes[(reinterpret_cast<std::uintptr_t>(this) >> 4) % 64];
}

std::string TQvxMaterialX::Name() const { return TQvxObservableObject::Name(); }

std::string TQvxMaterialX::GetMaterialXTypeName() const { return MaterialXClassType().GetMaterialXTypeName(); }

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

std::string TQvxMaterialX::Identification() const {
  std::string identification = const_cast<TQvxMaterialX*>(this)->GetIdentification();
  return identification.empty() ? Name() : identification;
}

std::string TQvxMaterialX::GetIdentification() { return TMaterialXTools::GetUserTextValueFrom(this, "Identification"); }

void TQvxMaterialX::SetIdentification(const std::string& AValue) {
  TMaterialXTools::SetUserTextValueFrom(this, "Identification", AValue);
}

std::string TQvxMaterialX::GetIdentificationAndName() { return Format("%s [%s]", {GetIdentification(), Name()}); }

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

void TQvxMaterialX::ReattachUserPropertiesObserver() {
  FUsersPropertiesObserver.DetachFromAll();
  if (TMXPropertyCollection* user = GetUserMXPropertyCollection()) user->AttachObserver(&FUsersPropertiesObserver);
}

void TQvxMaterialX::EnsureConstructionParametersExist() {
  if (!FConstructionParameters) FConstructionParameters = TQvxMaterialConstructionParameters::CreateFrom(this);
}

TQvxMaterialConstructionParameters* TQvxMaterialX::CreateEmptyConstructionParameters() {
  FConstructionParameters = TQvxMaterialConstructionParameters::Create(nullptr);
  return ConstructionParameters();
}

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

void TQvxMaterialX::NoteDerivedWriteEnded(const TQvxIntrinsicProperty* AProperty, std::uint64_t ASince) {
  const bool settledWithin = FSettledAt != kNoTreeChange && FSettledAt > ASince && FSettledAt == FTreeChanges;
  FSettledWrite = settledWithin ? AProperty : nullptr;
}

bool TQvxMaterialX::TakeSettledDerivedWrite(const TQvxIntrinsicProperty* AProperty) {
  const bool settled = FSettledWrite && FSettledWrite == AProperty && FSettledAt == FTreeChanges;
  FSettledWrite = nullptr;
  return settled;
}

void TQvxMaterialX::IntrinsicPropertyChanged(TQvxIntrinsicProperty* AProperty) {
  // The feature list tells a change of the collections with a null property;
  // a value changed within one of them leaves the tree as it is (and was
  // noticed by its collection).
  const bool relayed = !AProperty && UserFeatureListIfAny() && UserFeatureListIfAny()->TellingItemChange();
  if (!relayed) {
    FSettledWrite = nullptr;
    NoteTreeChange();
  }
  if (!AProperty && !relayed) BumpStructureSerial();
  inherited::IntrinsicPropertyChanged(AProperty);
}

void TQvxMaterialX::DoAssign(TQvxObject* ASource) {
  auto* source = CachedDynamicCast<TQvxMaterialX>(ASource);
  if (!source) throw EInvalidCast("Invalid class typecast");
  const TMXAssociatedParameterGroupClass* currentRoot = FRootAPGClass;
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
  for (const std::string& name : structural)
    if (TQvxIntrinsicProperty* property = TMaterialXTools::GetUserPropertyFrom(source, name))
      TMaterialXTools::ApplyIntrinsicPropertyToMaterial(this, property);
  InternalAssign(source);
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
  const std::string className = createCommandNameSource()
                                    ? createCommandNameSource()(AMaterialX)
                                    : AMaterialX->MaterialXClassType().GetMaterialXClass()->ClassName();
  QvxPtr<TQvxMaterialConstructionParameters> result = TQvxMaterialConstructionParameters::Create(nullptr);
  if (auto* materialClass = result->Property<TIPText>("materialclass")) materialClass->SetValue(className);
  for (TQvxIntrinsicProperty* property : properties) result->AddFrozenCopyOf(property);
  return result;
}

TQvxIntrinsicProperty* TQvxMaterialConstructionParameters::AddFrozenCopyOf(TQvxIntrinsicProperty* AProperty) {
  const TQvxIntrinsicPropertyClass* kind = AProperty->PropertyClassType().GetStaticEquivalent();
  // A derived table's stored twin is the table itself: the copy keeps rows of its own.
  if (CachedDynamicCast<TIPAdvancedTable>(AProperty) && !kind->InheritsFrom(&TIPAdvancedTable::StaticClassType()))
    kind = &TIPAdvancedTable::StaticClassType();
  QvxPtr<TQvxObject> created = kind->Create(this, AProperty->Declaration());
  auto* copy = static_cast<TQvxIntrinsicProperty*>(created.get());
  copy->Assign(AProperty);
  GetIntrinsicPropertyList()->Add(copy);
  created.release();
  return copy;
}

// ---------------------------------------------------------------------------
// TQvxMaterialXList

TQvxMaterialX* TQvxMaterialXList::GetMaterialX(int AIndex) {
  TQvxObservableObject* item = GetItem(AIndex);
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
  if (FIndex >= FList->Count()) return false;
  ++FIndex;
  return FIndex < FList->Count();
}

}  // namespace qvx
