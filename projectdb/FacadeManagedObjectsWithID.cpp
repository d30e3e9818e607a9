/*
 * Finds a material's identifier by trying its possible run-time classes in turn, and raises the
 * error for objects that publish none.
 */
#include "projectdb/FacadeManagedObjectsWithID.h"

#include "runtime/Format.h"

namespace qvx {

void RaiseNotWithID(const TDBFacadeManagedObject& AObject) {
  throw EFacadeManagedObjectsWithIDTool(
      Format("Object of type \"%s\" cannot be typecasted to something with an ID", {AObject.ClassName()}));
}

TDBId TFMOId::Get(const TFMOMaterial* AObject) {
  if (const auto* material = dynamic_cast<const TFMOMaterialWithID*>(AObject)) return material->ID();
  if (const auto* nullMaterial = dynamic_cast<const TFMONullMaterialWithID*>(AObject)) return nullMaterial->ID();
  // A null AObject ends here too, as dynamic_cast of null gives null.
  return NullDBId;
}

}  // namespace qvx
