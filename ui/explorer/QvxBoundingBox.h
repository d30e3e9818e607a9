// The bounding box of a model part as an observable object: six read-only
// lengths "xMin", "yMin", "zMin", "xMax", "yMax" and "zMax", which an owner
// fills from its geometry before it hands the box out (the cut objects publish
// theirs as the property "BoundingBox").
//
//   QvxPtr<TQvxBoundingBox> box = TQvxBoundingBox::CreateFor(owner, "BoundingBox");
//   box->UpdateBBoxProps(aabb);
#pragma once

#include <string>

#include "core/VectorGeometryDouble.h"
#include "objects/QvxObservableObjectList.h"

namespace qvx {

class TQvxBoundingBox : public TQvxReferenceableObservableObject {
  QVX_METACLASS(TQvxBoundingBox, TQvxReferenceableObservableObject)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "QvxBoundingBox"; }
  // The inherited declarations, then the six lengths, each read-only, without
  // caption or limits.
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);

  // A box without object manager that its owner refers to by the name.
  static QvxPtr<TQvxBoundingBox> CreateFor(TQvxObject* AOwner, const std::string& AReferencingName);

  // Sets the six values in the order xMin, yMin, zMin, xMax, yMax, zMax.
  void UpdateBBoxProps(double AX0, double AY0, double AZ0, double AX1, double AY1, double AZ1);
  void UpdateBBoxProps(const TDoubleAABB& ABBox);
};

}  // namespace qvx
