// One row structure for a property tree that compares several materials of
// one class: a stand-alone root collection, in a container object, that merges
// copies of one derived collection of every material (every group and
// property any of them has, the first material that has one supplying it),
// with a property published when it is published in any material, the
// materials' "material set" groups optionally in front, and the
// identification number always published.
//
//   QvxPtr<TQvxObservableObject> container = ...;        // the caller's; owns the result
//   TMXPropertyCollection* root = TMultiMaterialXTools::CreateRootPropertyCollectionWithAllPublishedIPs(
//       container.get(), soils, &TMXPropertyCollection_Soil_Derived_Mechanical::StaticClassType(), pcatNoAdjustment);
#pragma once

#include <cstdint>

#include "runtime/Enum.h"

namespace qvx {

class TMXPropertyCollection;
class TMXPropertyCollectionClass;
class TQvxMaterialX;
class TQvxMaterialXListOfSameType;
class TQvxObservableObject;

#define QVX_PROPERTY_COLLECTION_ADJUSTMENT_TYPE(X) X(pcatNoAdjustment) X(pcatAddMaterialSet)
QVX_ENUM(TPropertyCollectionAdjustmentType, std::uint8_t, QVX_PROPERTY_COLLECTION_ADJUSTMENT_TYPE)
#undef QVX_PROPERTY_COLLECTION_ADJUSTMENT_TYPE
using enum TPropertyCollectionAdjustmentType;

class TMultiMaterialXTools {
public:
  // Exception "No materials found!" for an empty list (the container is left
  // as it was); the merge's errors pass on once the undo snapshot and the
  // update are closed.
  static TMXPropertyCollection* CreateRootPropertyCollectionWithAllPublishedIPs(
      TQvxObservableObject* ARootPropertyCollectionContainer, const TQvxMaterialXListOfSameType& AMaterials,
      const TMXPropertyCollectionClass* APropertyCollectionClass, TPropertyCollectionAdjustmentType AAdjustmentType);
  // The material-set collection class of the material's kind.
  static const TMXPropertyCollectionClass& MaterialSetCollectionClass(const TQvxMaterialX* AMaterial);
};

}  // namespace qvx
