// The intrinsic-property attribute with a quantity kind: a class property
// declared as an intrinsic property also states the kind of unit its value is
// in, and the two lookups that read that kind back.
#pragma once

#include <string>

#include "core/QuantityTypeDataModel.h"
#include "project/IntrinsicFromProperty.h"

namespace qvx {

class TIntrinsicPropertyWithUnitAttribute : public TIntrinsicPropertyAttribute {
public:
  // Caption equal to the name.
  TIntrinsicPropertyWithUnitAttribute(const std::string& AName, TQuantityType_DataModel AQuantityType,
                                      TQvxIntrinsicPropertyConfig AConfig, bool AIsDerived)
      : TIntrinsicPropertyAttribute(AName, AConfig, AIsDerived), FQuantityType(AQuantityType) {}
  // An empty caption also gives the name.
  TIntrinsicPropertyWithUnitAttribute(const std::string& AName, TQuantityType_DataModel AQuantityType,
                                      const std::string& ACaption, TQvxIntrinsicPropertyConfig AConfig, bool AIsDerived)
      : TIntrinsicPropertyAttribute(AName, ACaption, AConfig, AIsDerived), FQuantityType(AQuantityType) {}

  TQuantityType_DataModel QuantityType() const { return FQuantityType; }

private:
  TQuantityType_DataModel FQuantityType;
};

// Attributes for property tables: (name, kind, configuration, derived) and
// (name, kind, caption, configuration, derived).
inline TCustomAttributePtr IntrinsicUnitAttribute(const std::string& AName, TQuantityType_DataModel AQuantityType,
                                                  TQvxIntrinsicPropertyConfig AConfig = {}, bool AIsDerived = false) {
  return std::make_shared<TIntrinsicPropertyWithUnitAttribute>(AName, AQuantityType, AConfig, AIsDerived);
}
inline TCustomAttributePtr IntrinsicUnitAttribute(const std::string& AName, TQuantityType_DataModel AQuantityType,
                                                  const std::string& ACaption, TQvxIntrinsicPropertyConfig AConfig,
                                                  bool AIsDerived = false) {
  return std::make_shared<TIntrinsicPropertyWithUnitAttribute>(AName, AQuantityType, ACaption, AConfig, AIsDerived);
}

// The kind of the first unit attribute of class property APropertyName (found
// as the property tables find names); qtdmNone without such an attribute, class
// table or property.
TQuantityType_DataModel GetQuantityTypeFromAttribute(const TClassTypeInfo* AClassType,
                                                     const std::string& APropertyName);
// The kind of the class property behind a double property declared from one
// (qtdmNone without a from-property declaration).
TQuantityType_DataModel GetQuantityTypeOfIntrinsicProperty(const TIPDoubleFromProperty* AProperty);

}  // namespace qvx
