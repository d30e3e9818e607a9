/*
 * Defines the family's root class reference, built on first use.
 */
#include "projectdb/FacadeManagedObject.h"

namespace qvx {

const ClassInfo& TDBFacadeManagedObject::StaticClassType() {
  static const ClassInfo info("TDBFacadeManagedObject", nullptr);
  return info;
}

}  // namespace qvx
