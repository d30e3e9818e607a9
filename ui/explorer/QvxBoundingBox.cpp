/*
 * Declares six length properties under one shared name table and later writes their values by
 * looking the properties up by those same names. Creation goes through a construct callback, so
 * the owner and referencing name are in place before ConstructCreate runs. Both update overloads
 * end in the same loop.
 */
#include "ui/explorer/QvxBoundingBox.h"

#include "objects/QvxIntrinsicPropertyDeclarationHelpers.h"

namespace qvx {

namespace qvx_bounding_box_detail {
// The order is shared with the values array in UpdateBBoxProps: index 3 is "xMax" there and AX1
// here, so reordering one side alone would mix up the limits.
const char* const kNames[6] = {"xMin", "yMin", "zMin", "xMax", "yMax", "zMax"};
}

TQvxIntrinsicPropertyDeclarationList* TQvxBoundingBox::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  using H = TQvxIntrinsicPropertyDeclarationListHelper;
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  for (const char* name : qvx_bounding_box_detail::kNames)
    H::AddDoubleWithUnit(list, name, {ipkReadOnly}, 0.0, 0.0, qtLength, "");
  return list;
}

QvxPtr<TQvxBoundingBox> TQvxBoundingBox::CreateFor(TQvxObject* AOwner, const std::string& AReferencingName) {
  QvxPtr<TQvxObject> object = TQvxObject::Construct(StaticClassType(), [&](TQvxObject& o) {
    auto& self = static_cast<TQvxBoundingBox&>(o);
    self.FOwner = AOwner;
    self.FReferencingName = AReferencingName;
    self.ConstructCreate(nullptr);
  });
  return MetaClassAccess::Downcast<TQvxBoundingBox>(std::move(object));
}

void TQvxBoundingBox::UpdateBBoxProps(double AX0, double AY0, double AZ0, double AX1, double AY1, double AZ1) {
  const double values[6] = {AX0, AY0, AZ0, AX1, AY1, AZ1};
  for (int i = 0; i < 6; ++i) Property<TIPDouble>(qvx_bounding_box_detail::kNames[i])->SetValue(values[i]);
}

void TQvxBoundingBox::UpdateBBoxProps(const TDoubleAABB& ABBox) {
  UpdateBBoxProps(ABBox.min[0], ABBox.min[1], ABBox.min[2], ABBox.max[0], ABBox.max[1], ABBox.max[2]);
}

}  // namespace qvx
