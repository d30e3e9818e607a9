#include "materials/framework/core/QvxMaterialXPropertyCollection.h"

#include "runtime/Format.h"

namespace qvx {

TMXParameterConstructorType TMXPropertyCollection::DoGetConstructorType(const TMXPropertyCollectionClass& Self) {
  const TMXPropertyCollectionClass* parent = Self.GetParentPropertyCollectionClass();
  if (!parent)
    throw Exception(Format("Cannot find constructor type for property collection of class \"%s\"", {Self.ClassName()}));
  return parent->GetConstructorType();
}

}  // namespace qvx
