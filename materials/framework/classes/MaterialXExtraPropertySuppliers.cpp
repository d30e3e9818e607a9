#include "materials/framework/classes/MaterialXExtraPropertySuppliers.h"
#include "core/CachedCast.h"

#include <memory>

#include "core/HiddenSettings.h"
#include "materials/framework/classes/QvxSoilMaterialX.h"
#include "materials/framework/classes/QvxSoilMaterialXDerivedPropertyCollections.h"
#include "materials/framework/classes/QvxStructuralMaterialX.h"
#include "materials/framework/classes/QvxStructuralMaterialXDerivedPropertyCollections.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/framework/core/QvxMaterialXPropertyCollection.h"
#include "objects/QvxIntrinsicProperty.h"

namespace qvx {

namespace {

std::vector<TBaseExtraPropertySupplier*>& Registered() {
  static std::vector<TBaseExtraPropertySupplier*> suppliers;
  return suppliers;
}

}  // namespace

// --- materials ------------------------------------------------------------------------------------------

const ClassInfo* TEPSQvxMaterialX::GetSupportedClass() const { return &TQvxMaterialX::StaticClassType(); }

void TEPSQvxMaterialX::EnumerateExtraProperties(TObject* AObject, const TEnumeratePropertyFunc& AEnumProc,
                                                const std::vector<TQvxIntrinsicProperty*>* AExistingIPs) const {
  auto* material = CachedDynamicCast<TQvxMaterialX>(AObject);
  if (!material) return;
  TMXPropertyCollection* user =
      TMaterialXTools::GetPropertyCollectionByType(material, GetUserPropertyCollectionClass());
  if (!user) return;
  if (const TBaseExtraPropertySupplier* supplier = TExtraPropertySuppliers::GetSupplierFor(user))
    supplier->EnumerateExtraProperties(user, AEnumProc, AExistingIPs);
}

TQvxIntrinsicProperty* TEPSQvxMaterialX::GetExtraProperty(TObject* AObject, const std::string& AName) const {
  auto* object = CachedDynamicCast<TQvxObject>(AObject);
  return object ? TMaterialXTools::GetUserPropertyFrom(object, AName) : nullptr;
}

const ClassInfo* TEPSQvxSoilMaterialX::GetSupportedClass() const { return &TQvxSoilMaterialX::StaticClassType(); }

const TMXPropertyCollectionClass* TEPSQvxSoilMaterialX::GetUserPropertyCollectionClass() const {
  return &TMXPropertyCollection_Soil_User::StaticClassType();
}

const ClassInfo* TEPSQvxStructuralMaterialX::GetSupportedClass() const {
  return &TQvxStructuralMaterialX::StaticClassType();
}

const TMXPropertyCollectionClass* TEPSQvxStructuralMaterialX::GetUserPropertyCollectionClass() const {
  return &TMXPropertyCollection_Structural_User::StaticClassType();
}

// --- collections ------------------------------------------------------------------------------------------

const ClassInfo* TEPSMaterialXPropertyCollection::GetSupportedClass() const {
  return &TMXPropertyCollection::StaticClassType();
}

void TEPSMaterialXPropertyCollection::EnumerateExtraProperties(
    TObject* AObject, const TEnumeratePropertyFunc& AEnumProc,
    const std::vector<TQvxIntrinsicProperty*>* AExistingIPs) const {
  auto* collection = CachedDynamicCast<TMXPropertyCollection>(AObject);
  if (!collection || !AEnumProc) return;
  // The tools leave out the names the caller lists already.
  TMaterialXTools::EnumerateUserProperties(
      collection,
      [&](TQvxIntrinsicProperty* AProperty) {
        AEnumProc(AProperty);
        return false;
      },
      AExistingIPs, true);
}

TQvxIntrinsicProperty* TEPSMaterialXPropertyCollection::GetExtraProperty(TObject* AObject,
                                                                         const std::string& AName) const {
  auto* collection = CachedDynamicCast<TMXPropertyCollection>(AObject);
  return collection ? TMaterialXTools::GetUserPropertyFromPropertyCollection(collection, AName) : nullptr;
}

// --- registration -------------------------------------------------------------------------------------------

void RegisterMaterialXExtraPropertySuppliers() {
  if (!Registered().empty() || GetHiddenSetting("USE_LEGACY_MATERIALS")) return;
  Registered() = {TExtraPropertySuppliers::RegisterSupplier(std::make_unique<TEPSQvxSoilMaterialX>()),
                  TExtraPropertySuppliers::RegisterSupplier(std::make_unique<TEPSQvxStructuralMaterialX>()),
                  TExtraPropertySuppliers::RegisterSupplier(std::make_unique<TEPSMaterialXPropertyCollection>())};
}

void UnregisterMaterialXExtraPropertySuppliers() {
  for (TBaseExtraPropertySupplier* supplier : Registered()) TExtraPropertySuppliers::UnregisterSupplier(supplier);
  Registered().clear();
}

}  // namespace qvx
