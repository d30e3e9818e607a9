/*
 * Sorts an object into a placeholder's two pointers by comparing names along its class's parent
 * chain. A pointer stays null when its class name is not found there, and the placeholders do not
 * own what they point to.
 */
#include "ui/explorer/MaterialPlaceholder.h"

#include "objects/QvxObservableObject.h"

namespace qvx {

bool ObjectIsOfClassNamed(const TObject* AObject, std::string_view AClassName) {
  // Null and objects that are not a TQvxObject both fail this cast and count as no match.
  const auto* object = dynamic_cast<const TQvxObject*>(AObject);
  if (!object) return false;
  for (const ClassInfo* info = &object->ClassType(); info; info = info->ClassParent())
    if (info->ClassName() == AClassName) return true;
  return false;
}

namespace material_placeholder_detail {
// A matching name alone is not enough: the result is still null if the object is not a
// TQvxObservableObject.
TQvxObservableObject* IfOfClass(TObject* AObject, std::string_view AClassName) {
  return ObjectIsOfClassNamed(AObject, AClassName) ? dynamic_cast<TQvxObservableObject*>(AObject) : nullptr;
}
}  // namespace material_placeholder_detail

TMaterialPlaceholder::TMaterialPlaceholder(TObject* AObject)
    : Classic(material_placeholder_detail::IfOfClass(AObject, "TQvxMaterial")),
      Framework(material_placeholder_detail::IfOfClass(AObject, "TQvxMaterialX")) {}

TSoilMaterialPlaceholder::TSoilMaterialPlaceholder(TObject* AObject)
    : Classic(material_placeholder_detail::IfOfClass(AObject, "TMatSoil")),
      Framework(material_placeholder_detail::IfOfClass(AObject, "TQvxSoilMaterialX")) {}

}  // namespace qvx
