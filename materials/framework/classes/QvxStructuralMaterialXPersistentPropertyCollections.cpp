#include "materials/framework/classes/QvxStructuralMaterialXPersistentPropertyCollections.h"
#include "core/CachedCast.h"

#include "materials/framework/classes/QvxAnchorMaterialX.h"
#include "materials/framework/classes/QvxBeamMaterialX.h"
#include "materials/framework/classes/QvxCableMaterialX.h"
#include "materials/framework/classes/QvxDiscontinuityMaterialX.h"
#include "materials/framework/classes/QvxEmbeddedBeamMaterialX.h"
#include "materials/framework/classes/QvxGeogridMaterialX.h"
#include "materials/framework/classes/QvxPlateMaterialX.h"
#include "materials/framework/classes/QvxStructuralMaterialX.h"
#include "materials/framework/classes/StructuralMaterialXEnumeratedTypes.h"
#include "materials/framework/core/MaterialXFactory.h"
#include "materials/framework/core/MaterialXRegistries.h"
#include "materials/framework/core/MaterialXTools.h"
#include "objects/QvxIPEnumerationTyped.h"
#include "runtime/Format.h"

namespace qvx {

namespace qvx_structural_persistent_collections {

bool isMaterialType(TQvxObject* AObject) {
  auto* property = CachedDynamicCast<TQvxIntrinsicProperty>(AObject);
  return property && property->Name() == "MaterialType";
}

// The structural class of the material, by the first test that holds.
const TQvxMaterialXClass* structuralClassOf(TQvxMaterialX* AMaterialX) {
  static const TQvxMaterialXClass* const classes[] = {
      &TQvxAnchorMaterialX::StaticClassType(),       &TQvxBeamMaterialX::StaticClassType(),
      &TQvxEmbeddedBeamMaterialX::StaticClassType(), &TQvxCableMaterialX::StaticClassType(),
      &TQvxGeogridMaterialX::StaticClassType(),      &TQvxPlateMaterialX::StaticClassType(),
      &TQvxDiscontinuityMaterialX::StaticClassType()};
  for (const TQvxMaterialXClass* candidate : classes)
    if (AMaterialX->ClassType().InheritsFrom(candidate)) return candidate;
  return nullptr;
}

}  // namespace qvx_structural_persistent_collections

using namespace qvx_structural_persistent_collections;

void TMXPropertyCollection_Structural_Persistent::DoPropertyChanged(TQvxObject* AObject) {
  // 1.
  TQvxMaterialX* material = TMaterialXTools::GetRootMaterialXFrom(this);
  // 2.
  if (!material || !isMaterialType(AObject)) return;
  // The factory is building the material (defaults, values carried over): its
  // root group is being decided there.
  if (material->IsUnderConstruction()) return;
  // 3.
  auto* type = CachedDynamicCast<TIPEnumerationTyped<TMXStructural_MaterialType>>(AObject);
  if (!type) throw EInvalidCast("Invalid class typecast");
  const TValue value = TValue::FromInteger(static_cast<std::int64_t>(type->GetValue()));
  // 4.
  const TQvxMaterialXClass* materialClass = structuralClassOf(material);
  if (!materialClass)
    throw EMXPropertyCollection_Structural(
        Format("Unable to get RootAPGClass for material of class %s", {material->ClassName()}));
  // 5. and 6. A type whose root group is the material's already keeps the
  // tree (as a soil's model does): the writes' reconfiguration follows it.
  const TMXAssociatedParameterGroupClass* root = TMaterialXRegistries::GetRootAPGFor(materialClass, value);
  if (root != material->RootAPGClass()) TMaterialXFactory::ApplyRootAPGTo(material, root);
}

bool TMXPropertyCollection_Structural_Persistent::TypeKeepsRoot(const TQvxMaterialX* AMaterialX,
                                                                std::int64_t AMaterialType) {
  if (!AMaterialX || !AMaterialX->RootAPGClass()) return false;
  const TQvxMaterialXClass* materialClass = structuralClassOf(const_cast<TQvxMaterialX*>(AMaterialX));
  if (!materialClass) return false;
  try {
    return TMaterialXRegistries::GetRootAPGFor(materialClass, TValue::FromInteger(AMaterialType)) ==
           AMaterialX->RootAPGClass();
  } catch (const Exception&) {
    return false;
  }
}

// ---------------------------------------------------------------------------
// TQvxStructuralMaterialX

bool TQvxStructuralMaterialX::StructuralWriteKeepsRoot(const TQvxIntrinsicProperty* AProperty,
                                                       std::int64_t AOrdinal) const {
  if (!AProperty || AProperty->Name() != "MaterialType") return false;
  return TMXPropertyCollection_Structural_Persistent::TypeKeepsRoot(this, AOrdinal);
}

void TMXPropertyCollection_Structural_Persistent::DoAfterPropertyChanged(TQvxObject* AObject) {
  if (!isMaterialType(AObject)) return;
  if (TQvxMaterialX* material = TMaterialXTools::GetRootMaterialXFrom(this))
    material->PropertyCollectionObservable()->NotifyObservers(material);
}

}  // namespace qvx
