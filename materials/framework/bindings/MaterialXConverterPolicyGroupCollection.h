// Converter policy-group collections and the policy registry.
//
// A collection is the ordered list of policy groups that together convert one
// soil model or one structural material type; like the groups it is a class,
// never instantiated (its static object is its class reference). The registry
// tells, for a material class and sub-identifier, the one collection whose
// registration function accepts them. Both are filled at the program's start
// and only read afterwards.
//
//   class TMyCollection : public TMaterialXConverterPolicyGroupCollection {
//     QVX_MX_CLASS(TMyCollection, TMaterialXConverterPolicyGroupCollection)
//   public:
//     void DoEnumeratePolicyGroups(const TMaterialXPolicyGroupEnumProc& AEnumProc) const override;
//   };
#pragma once

#include <functional>
#include <string>

#include "materials/framework/bindings/MaterialXBindingTypes.h"
#include "materials/framework/bindings/MaterialXConverterPolicyGroup.h"
#include "materials/framework/core/MaterialXClassReferences.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exceptions.h"

namespace qvx {

class TQvxMaterialX;
class TQvxMaterialXClass;

QVX_DECLARE_EXCEPTION(EMaterialXConverterPolicyRegistryException, Exception);

using TMaterialXPolicyGroupEnumProc = std::function<void(TMaterialXConverterPolicyGroupClass AGroupClass)>;

class TMaterialXConverterPolicyGroupCollection : public ClassInfo {
public:
  static const TMaterialXConverterPolicyGroupCollection& StaticClassType();

  // Hands each group class to the procedure, in the collection's fixed order (EAbstractError here).
  virtual void DoEnumeratePolicyGroups(const TMaterialXPolicyGroupEnumProc& AEnumProc) const;

  void EnumeratePolicyGroups(const TMaterialXPolicyGroupEnumProc& AEnumProc) const {
    DoEnumeratePolicyGroups(AEnumProc);
  }
  // Group by group, each group's rules in registration order; a group without
  // rules raises its error and ends the walk there.
  void EnumerateConversionRules(const TConversionRuleEnumProc& AEnumProc) const;
  // The rule of the first group that has one; else a rule answering false (never empty).
  TFeedbackExceptionRule GetFeedbackRule(TMX_DataProviderDataType ADataType, TMX_DataProviderIndex AIndex) const;
  TRangeCheckExceptionRule GetRangeCheckRule(const std::string& APropertyName) const;

protected:
  using ClassInfo::ClassInfo;
};

using TMaterialXConverterPolicyGroupCollectionClass = const TMaterialXConverterPolicyGroupCollection*;

class TMaterialXConverterPolicyRegistry {
public:
  // True when the registered collection converts materials of that class and sub-identifier.
  using TMaterialXConverterPolicyRegistryFunc =
      std::function<bool(const TQvxMaterialXClass* AMaterialClass, const TMaterialXSubIdentifier& ASubIdentifier)>;

  static void RegisterPolicyGroupCollection(const TMaterialXConverterPolicyRegistryFunc& ARegistrationFunction,
                                            TMaterialXConverterPolicyGroupCollectionClass ACollectionClass);
  static void ClearRegistry();
  // The one collection whose function accepts: "No matching converter policy
  // collection was found for material of class %s!" when none does, "Multiple
  // collection matches were found for material of class %s and type %s!" at a
  // second acceptance.
  static TMaterialXConverterPolicyGroupCollectionClass GetPolicyGroupCollectionClassFor(
      const TQvxMaterialXClass* AMaterialClass, const TMaterialXSubIdentifier& ASubIdentifier);
  // Class and sub-identifier from the material (see GetConversionMaterialXClassOf), then as above.
  static TMaterialXConverterPolicyGroupCollectionClass GetPolicyGroupCollectionClassFor(TQvxMaterialX* AMaterial);
};

}  // namespace qvx
