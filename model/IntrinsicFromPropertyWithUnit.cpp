/*
 * Finds a quantity kind by going from the class table to the property and on to its unit
 * attribute. Each missing link gives qtdmNone, so a caller cannot tell an unknown property from
 * one without a unit.
 */
#include "model/IntrinsicFromPropertyWithUnit.h"

namespace qvx {

TQuantityType_DataModel GetQuantityTypeFromAttribute(const TClassTypeInfo* AClassType,
                                                     const std::string& APropertyName) {
  if (!AClassType) return TQuantityType_DataModel::qtdmNone;
  const TClassPropertyInfo* property = AClassType->GetProperty(APropertyName);
  if (!property) return TQuantityType_DataModel::qtdmNone;
  const auto* attribute = property->FindAttribute<TIntrinsicPropertyWithUnitAttribute>();
  return attribute ? attribute->QuantityType() : TQuantityType_DataModel::qtdmNone;
}

// Only the property pointer is checked here; a null class table is handled by the lookup it calls.
TQuantityType_DataModel GetQuantityTypeOfIntrinsicProperty(const TIPDoubleFromProperty* AProperty) {
  if (!AProperty) return TQuantityType_DataModel::qtdmNone;
  return GetQuantityTypeFromAttribute(AProperty->PropertyTypeInfo(), AProperty->PropertyName());
}

}  // namespace qvx
