#include "materials/framework/classes/QvxSoilMaterialXPersistentPropertyCollections.h"
#include "core/CachedCast.h"

#include "materials/framework/classes/QvxSoilMaterialX.h"
#include "materials/framework/core/MaterialXFactory.h"
#include "materials/framework/core/MaterialXRegistries.h"
#include "materials/framework/core/MaterialXTools.h"
#include "objects/QvxIPEnumerationTyped.h"

namespace qvx {

namespace qvx_soil_persistent_collections {

bool isSoilModel(TQvxObject* AObject) {
  auto* property = CachedDynamicCast<TQvxIntrinsicProperty>(AObject);
  return property && property->Name() == "SoilModel";
}

}  // namespace qvx_soil_persistent_collections

void TMXPropertyCollection_Soil_Persistent::DoPropertyChanged(TQvxObject* AObject) {
  // 1.
  TQvxMaterialX* material = TMaterialXTools::GetRootMaterialXFrom(this);
  // 2.
  if (!material || !qvx_soil_persistent_collections::isSoilModel(AObject)) return;
  // The factory is building the material (defaults, values carried over): its
  // root group is being decided there.
  if (material->IsUnderConstruction()) return;
  // 3.
  auto* model = CachedDynamicCast<TIPEnumerationTyped<TMXSoil_MaterialModel>>(AObject);
  if (!model) throw EInvalidCast("Invalid class typecast");
  // 4.
  const TMXAssociatedParameterGroupClass* root = TMaterialXRegistries::GetRootAPGFor(
      &TQvxSoilMaterialX::StaticClassType(), TValue::FromInteger(static_cast<std::int64_t>(model->GetValue())));
  // 5.
  if (root != material->RootAPGClass()) TMaterialXFactory::ApplyRootAPGTo(material, root);
}

void TMXPropertyCollection_Soil_Persistent::DoAfterPropertyChanged(TQvxObject* AObject) {
  if (!qvx_soil_persistent_collections::isSoilModel(AObject)) return;
  if (TQvxMaterialX* material = TMaterialXTools::GetRootMaterialXFrom(this))
    material->PropertyCollectionObservable()->NotifyObservers(material);
}

}  // namespace qvx
