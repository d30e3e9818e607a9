// Generic reading of intrinsic properties: the value of any property as a
// dynamic value (TValue) without knowing its kind, comparison of such values
// with a tolerance, a property's position among its owner's properties, the
// root of a chain of parentable objects, and a property's name and value
// appended to an argument array for building commands.
//
// The value getters are registered per property class at unit start; a class
// without a getter of its own is read through the nearest ancestor that has one.
#pragma once

#include <functional>

#include "runtime/Exceptions.h"
#include "runtime/VarRec.h"
#include "objects/DynamicValue.h"

namespace qvx {

class TQvxIntrinsicProperty;
class TQvxIntrinsicPropertyClass;
class TQvxObservableObject;
class TQvxParentableObject;

QVX_DECLARE_EXCEPTION(EIntrinsicPropertyToolsException, Exception);

using TTValueGetterFuncRef = std::function<TValue(TQvxIntrinsicProperty* AIntrinsicProperty)>;

struct TTValueGetter {
  TTValueGetterFuncRef ValueGetter;
  TValue DefaultValue;
};

class TIntrinsicPropertyTools {
public:
  // Registers the getter and default for every class of the array; EListError
  // "Duplicates not allowed" for a class registered already (the classes before
  // it stay registered).
  static void RegisterTValueGetterFunctionForClasses(std::initializer_list<const TQvxIntrinsicPropertyClass*> AClasses,
                                                     const TTValueGetterFuncRef& ATValueGetterFunc,
                                                     const TValue& ADefaultTValue);
  static void UnregisterTValueGetterFunctionForClasses(
      std::initializer_list<const TQvxIntrinsicPropertyClass*> AClasses);

  // EIntrinsicPropertyToolsException "Unable to get the value of intrinsic
  // property %s of type %s as TValue!. The TValue getter for this type or its
  // ancesstor(s) is not registered!" when no getter applies (also for no property).
  static TValue GetValueAsTValue(TQvxIntrinsicProperty* AIntrinsicProperty);
  static TValue GetDefaultValueAsTValue(TQvxIntrinsicProperty* AIntrinsicProperty);

  // The property's value against AValue: Exception "Type mismatch between IP
  // values" when they are of different kinds (an empty value matches any kind).
  static TValueRelationship CompareIPValue(TQvxIntrinsicProperty* AIntrinsicProperty, const TValue& AValue,
                                           double ADoubleTolerance);
  // Arrays by length, then element by element; doubles within the tolerance (0:
  // the smaller magnitude times 1e-12, at least 1e-12); integers by value; a
  // double and an integer as doubles; anything else as variant records
  // (CompareVarRecs). Exception "Cannot compare arrays to non-arrays." when
  // exactly one side is an array.
  static TValueRelationship CompareTValues(const TValue& ALeft, const TValue& ARight, double ADoubleTolerance);

  // The position among the owner's properties, counting only published ones
  // unless ACountUnpublishedIPs or the property itself is unpublished; -1 for no
  // property, a freed one, no or a freed owner, or a property not in its owner's list.
  static int GetIndexInOwner(TQvxIntrinsicProperty* AIntrinsicProperty, bool ACountUnpublishedIPs);

  // Climbs parents while they are parentable objects and answers the first
  // parent that is not; null for nil, and for a chain that ends at a parentable
  // object without parent or comes back to an object met before.
  static TQvxObservableObject* GetRootObject(TQvxParentableObject* AChildObject);

  // Appends the property's master name (aliases resolved) and its value, in the
  // default system of units of the object accessors, as command arguments.
  // EIntrinsicPropertyToolsException "Unable to save the value of intrinsic
  // property %s" for a kind that has no command form (the name is appended already).
  static void AppendIPValueToVarRecArray(TQvxIntrinsicProperty* AIntrinsicProperty, TConstArray& AParameterArray);

  // Unit finalisation.
  static void ClearGetters();
};

// Unit start (registers the getters of the property kinds) and end.
void InitializeIntrinsicPropertyTools();
void FinalizeIntrinsicPropertyTools();

}  // namespace qvx
