/*
 * Decides for each object whether a model tree shows it, with tests that apply only to objects
 * below a material. The constructor fills a table of name and parent-name pairs. IsObjectVisible
 * climbs with ParentOf until it meets a material, then looks up the object and its direct parent
 * in that table by the names NameOf gives them. A property collection that passes must also hold
 * something published, which HasPublished looks for down through the sub-collections.
 */
#include "materials/views/mx/MaterialXVisibilityManager.h"

#include <initializer_list>

#include "materials/framework/classes/QvxAnchorMaterialX.h"
#include "materials/framework/classes/QvxBeamMaterialX.h"
#include "materials/framework/classes/QvxDiscontinuityMaterialX.h"
#include "materials/framework/classes/QvxEmbeddedBeamMaterialX.h"
#include "materials/framework/classes/QvxGeogridMaterialX.h"
#include "materials/framework/classes/QvxPlateMaterialX.h"
#include "materials/framework/classes/QvxSoilMaterialX.h"
#include "materials/framework/classes/QvxSoilMaterialXDerivedPropertyCollections.h"
#include "materials/framework/classes/QvxSoilMaterialXPersistentPropertyCollections.h"
#include "materials/framework/classes/QvxStructuralMaterialXPersistentPropertyCollections.h"
#include "materials/framework/core/QvxMaterialX.h"
#include "materials/framework/core/QvxMaterialXPropertyCollection.h"
#include "objects/QvxIntrinsicProperty.h"
#include "objects/QvxUserFeatures.h"

namespace qvx {

namespace material_x_visibility_manager {

// Something published in the collection: one of its own properties, or in a sub-collection, depth first.
bool HasPublished(TMXPropertyCollection* ACollection) {
  for (int i = 0; i < ACollection->GetIntrinsicPropertiesCount(); ++i)
    if (TQvxIntrinsicProperty* property = ACollection->GetIntrinsicProperty(i); property && property->GetIsPublished())
      return true;
  // User features that are not property collections are passed over, so a collection holding
  // nothing else gives false, as does an empty one.
  for (int i = 0; i < ACollection->GetUserFeaturesCount(); ++i)
    if (auto* sub = dynamic_cast<TMXPropertyCollection*>(ACollection->GetUserFeature(i)); sub && HasPublished(sub))
      return true;
  return false;
}

}  // namespace material_x_visibility_manager

// The names entered here must be the ones NameOf returns, the object type name for a collection
// and the MaterialX type name for a material; otherwise the pair never matches and the object
// stays visible.
TMaterialXVisibilityManager::TMaterialXVisibilityManager() {
  const std::string structuralInternal =
      TMXPropertyCollection_Structural_Internal::StaticClassType().GetObjectTypeName();
  FHiddenNameAndParent.AddNameAndParent(TMXPropertyCollection_Soil_Internal::StaticClassType().GetObjectTypeName(),
                                        TQvxSoilMaterialX::StaticClassType().GetMaterialXTypeName());
  // Hidden by pair, not by class: under any other parent this collection is judged by its
  // published contents alone.
  FHiddenNameAndParent.AddNameAndParent(
      TMXPropertyCollection_Soil_Derived_SoilIntrinsic::StaticClassType().GetObjectTypeName(),
      TMXPropertyCollection_Soil_User::StaticClassType().GetObjectTypeName());
  for (const TQvxMaterialXClass* material : std::initializer_list<const TQvxMaterialXClass*>{
           &TQvxAnchorMaterialX::StaticClassType(), &TQvxBeamMaterialX::StaticClassType(),
           &TQvxEmbeddedBeamMaterialX::StaticClassType(), &TQvxGeogridMaterialX::StaticClassType(),
           &TQvxPlateMaterialX::StaticClassType(), &TQvxDiscontinuityMaterialX::StaticClassType()})
    FHiddenNameAndParent.AddNameAndParent(structuralInternal, material->GetMaterialXTypeName());
}

std::string TMaterialXVisibilityManager::NameOf(TQvxObject* AObject) {
  if (auto* feature = dynamic_cast<TQvxUserFeature*>(AObject)) return feature->ClassType().GetObjectTypeName();
  if (auto* property = dynamic_cast<TQvxIntrinsicProperty*>(AObject)) return property->GetName();
  if (auto* material = dynamic_cast<TQvxMaterialX*>(AObject))
    return material->MaterialXClassType().GetMaterialXTypeName();
  return {};
}

TQvxObject* TMaterialXVisibilityManager::ParentOf(TQvxObject* AObject) {
  if (auto* property = dynamic_cast<TQvxIntrinsicProperty*>(AObject)) return property->Owner();
  if (auto* feature = dynamic_cast<TQvxUserFeature*>(AObject)) return feature->GetParent();
  return nullptr;
}

bool TMaterialXVisibilityManager::IsObjectVisible(TQvxObject* AObject) {
  using namespace material_x_visibility_manager;
  if (!AObject) return true;
  bool inMaterial = false;
  // The climb starts at the parent, so a material with no other material above it is visible. It
  // ends at the first material, or when ParentOf gives null.
  for (TQvxObject* parent = ParentOf(AObject); parent && !inMaterial; parent = ParentOf(parent))
    inMaterial = dynamic_cast<TQvxMaterialX*>(parent) != nullptr;
  if (!inMaterial) return true;
  // Only the direct parent is compared. A property inside a hidden collection forms a different
  // pair, so its own answer does not follow from that of the collection.
  if (FHiddenNameAndParent.IsHidden(NameOf(AObject), NameOf(ParentOf(AObject)))) return false;
  if (auto* collection = dynamic_cast<TMXPropertyCollection*>(AObject)) return HasPublished(collection);
  return true;
}

}  // namespace qvx
