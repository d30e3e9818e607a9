// Organizers of parameter groups: classes that say in which property collection
// each parameter of a group lives, in which order, with which default value, and
// which parameters change the structure of the material. Never instantiated; the
// registries keep an organizer class per group and constructor type.
//
// The order of the reports is significant: within a collection it is the order
// of the properties the factory creates.
#pragma once

#include "core/CachedCast.h"
#include <functional>
#include <string>
#include <vector>

#include "materials/framework/core/MaterialXClassReferences.h"
#include "materials/framework/core/MaterialXParametersConstructor.h"
#include "objects/DynamicValue.h"
#include "objects/QvxIPEnumerationTyped.h"
#include "runtime/Exceptions.h"

namespace qvx {

class TQvxIntrinsicProperty;

QVX_DECLARE_EXCEPTION(EMaterialXAssociatedParameterGroupOrganizerException, Exception);

// Sets the default value of a newly created persistent parameter.
using TIPInitializationProc = std::function<void(TQvxIntrinsicProperty* AIntrinsicProperty)>;

// Once per parameter, in the organizer's order; AInitializer is empty when the
// parameter keeps its declared default (derived parameters never carry one).
using TEnumRegisteredParametersProc =
    std::function<void(const std::string& ACollectionName, const std::string& AParameterName,
                       TMXParameterConstructorType AConstructorType, const TIPInitializationProc& AInitializer)>;
using TEnumStructuralChangingProc = std::function<void(const std::string& APropertyName)>;

class TMXAssociatedParameterGroupOrganizer : public ClassInfo {
public:
  static const TMXAssociatedParameterGroupOrganizer& StaticClassType();

  void EnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const {
    DoEnumerateRegisteredParameters(AEnumProc);
  }
  void EnumerateStructuralChangingParameters(const TEnumStructuralChangingProc& AEnumProc) const {
    DoEnumerateStructuralChangingParameters(AEnumProc);
  }

  // Each reports nothing here.
  virtual void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const {}
  virtual void DoEnumerateStructuralChangingParameters(const TEnumStructuralChangingProc& AEnumProc) const {}

  // ---- initialisers for the reports (each captures its argument)
  // A TIPDouble takes the value as a double (from a double or an integer), a
  // TIPColor or TIPInteger as an integer, a TIPBoolean as a Boolean, tested in
  // this order; a value of another kind raises EInvalidCast "Invalid class
  // typecast". Any other property raises
  // EMaterialXAssociatedParameterGroupOrganizerException "Unable to set the
  // default value for the parameter for intrinsic property %s of type %s!" with
  // its name and class name.
  static TIPInitializationProc CreateDefaultValue(TValue AValue);
  // The row count of a TIPAdvancedTable (EInvalidCast for any other property).
  static TIPInitializationProc CreateDefaultTableRows(std::int32_t ARowCount);
  // The table filled row by row;
  // EMaterialXAssociatedParameterGroupOrganizerException "Unable to add default
  // values to %s. Expected Advanced Table" (its class name) for another property.
  static TIPInitializationProc CreateDefaultValuesForAdvancedTable(std::vector<double> AValues);
  // The value of the typed enumeration property of E (EInvalidCast for any other property).
  template <QvxEnum E>
  static TIPInitializationProc CreateEnumerationDefaultValue(E AValue) {
    return [AValue](TQvxIntrinsicProperty* AIntrinsicProperty) {
      auto* property = CachedDynamicCast<TIPEnumerationTyped<E>>(AIntrinsicProperty);
      if (!property) raiseInvalidCast();
      property->SetValue(AValue);
    };
  }

protected:
  using ClassInfo::ClassInfo;
  [[noreturn]] static void raiseInvalidCast();
};

using TMXAssociatedParameterGroupOrganizerClass = const TMXAssociatedParameterGroupOrganizer*;

}  // namespace qvx
