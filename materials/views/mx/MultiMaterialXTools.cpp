/*
 * Builds one merged property collection from the same derived collection of several materials, for
 * a tree that shows them side by side. The copies are merged first, then the published flags of
 * the materials are joined by property name, then the material-set groups are added on request,
 * and last the identification number is published. Each merge runs inside InsideSnapshotAndUpdate,
 * and ForEachProperty does the walking for the flag passes. The source materials are only read for
 * their flags; the flags are set on the merged root.
 */
#include "materials/views/mx/MultiMaterialXTools.h"

#include <functional>
#include <set>
#include <string>

#include "materials/framework/classes/QvxDiscontinuityMaterialX.h"
#include "materials/framework/classes/QvxSoilMaterialX.h"
#include "materials/framework/classes/QvxSoilMaterialXDerivedPropertyCollections.h"
#include "materials/framework/classes/QvxStructuralMaterialXDerivedPropertyCollections.h"
#include "materials/framework/core/MaterialXFactory.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/framework/core/QvxMaterialXPropertyCollection.h"
#include "materials/views/lookups/MaterialXListFilter.h"
#include "objects/QvxIntrinsicProperty.h"
#include "runtime/TryFinally.h"

namespace qvx {

namespace multi_material_x_tools {

// Every property of the collection and of its sub-collections, depth first.
void ForEachProperty(TMXPropertyCollection* ACollection, const std::function<void(TQvxIntrinsicProperty*)>& AVisit) {
  for (int i = 0; i < ACollection->GetIntrinsicPropertiesCount(); ++i)
    if (TQvxIntrinsicProperty* property = ACollection->GetIntrinsicProperty(i)) AVisit(property);
  for (int i = 0; i < ACollection->GetUserFeaturesCount(); ++i)
    if (auto* sub = dynamic_cast<TMXPropertyCollection*>(ACollection->GetUserFeature(i))) ForEachProperty(sub, AVisit);
}

// AStep inside an undo snapshot and an update of the object, both closed also when it raises.
template <class F>
void InsideSnapshotAndUpdate(TQvxObservableObject* AObject, F&& AStep) {
  // Each begin stands outside the bracket that closes it, so a begin that raises is not followed
  // by its own end. The update ends before the snapshot does, the reverse of the opening order.
  AObject->BeginUndoSnapshot(std::string());
  TryFinally(
      [&] {
        AObject->BeginUpdate();
        TryFinally([&] { AStep(); }, [&] { AObject->EndUpdate(); });
      },
      [&] { AObject->EndUndoSnapshot(); });
}

}  // namespace multi_material_x_tools

const TMXPropertyCollectionClass& TMultiMaterialXTools::MaterialSetCollectionClass(const TQvxMaterialX* AMaterial) {
  if (dynamic_cast<const TQvxSoilMaterialX*>(AMaterial))
    return TMXPropertyCollection_Soil_Derived_MaterialSet::StaticClassType();
  if (dynamic_cast<const TQvxDiscontinuityMaterialX*>(AMaterial))
    return TMXPropertyCollection_Structural_Derived_Discontinuity_MaterialSet::StaticClassType();
  // Every material that is neither soil nor discontinuity ends here, and so does a null pointer,
  // since both casts then give null.
  return TMXPropertyCollection_Structural_Derived_MaterialSet::StaticClassType();
}

TMXPropertyCollection* TMultiMaterialXTools::CreateRootPropertyCollectionWithAllPublishedIPs(
    TQvxObservableObject* ARootPropertyCollectionContainer, const TQvxMaterialXListOfSameType& AMaterials,
    const TMXPropertyCollectionClass* APropertyCollectionClass, TPropertyCollectionAdjustmentType AAdjustmentType) {
  using namespace multi_material_x_tools;
  // Checked before the snapshot opens, which is why an empty list leaves the container alone.
  if (AMaterials.GetCount() == 0) throw Exception("No materials found!");
  TMXPropertyCollection* root = nullptr;
  InsideSnapshotAndUpdate(ARootPropertyCollectionContainer, [&] {
    for (int i = 0; i < AMaterials.GetCount(); ++i)
      root = TMaterialXFactory::MergeDerivedCollectionCopy(
          ARootPropertyCollectionContainer,
          TMaterialXTools::GetPropertyCollectionByType(AMaterials.GetMaterial(i), APropertyCollectionClass), true);
  });
  // A persistent class gives no copy.
  if (!root) return nullptr;

  // A row takes its flag from the material that supplied it. If the first of two materials has a
  // property unpublished and the second has it published, the name is in the set and the row
  // becomes published. Flags are only switched on here, and equal names in different groups are
  // treated alike.
  if (AMaterials.GetCount() > 1) {
    // Published in one material: published in the merged rows.
    std::set<std::string> published;
    for (int i = 0; i < AMaterials.GetCount(); ++i)
      if (TMXPropertyCollection* collection =
              TMaterialXTools::GetPropertyCollectionByType(AMaterials.GetMaterial(i), APropertyCollectionClass))
        ForEachProperty(collection, [&](TQvxIntrinsicProperty* AProperty) {
          if (AProperty->GetIsPublished()) published.insert(AProperty->GetName());
        });
    ForEachProperty(root, [&](TQvxIntrinsicProperty* AProperty) {
      if (!AProperty->GetIsPublished() && published.count(AProperty->GetName())) AProperty->SetIsPublished(true);
    });
  }

  // Merged into the root, not the container, and after the flags were joined, so these groups take
  // no part in that step.
  if (AAdjustmentType == pcatAddMaterialSet)
    InsideSnapshotAndUpdate(root, [&] {
      for (int i = 0; i < AMaterials.GetCount(); ++i) {
        TQvxMaterialX* material = AMaterials.GetMaterial(i);
        TMaterialXFactory::MergeDerivedCollectionCopy(
            root, TMaterialXTools::GetPropertyCollectionByType(material, &MaterialSetCollectionClass(material)), true,
            0);
      }
    });

  // Runs last so that it also reaches identification numbers brought in by the material-set
  // groups.
  ForEachProperty(root, [](TQvxIntrinsicProperty* AProperty) {
    if (AProperty->GetName() == "IdentificationNumber") AProperty->SetIsPublished(true);
  });
  return root;
}

}  // namespace qvx
