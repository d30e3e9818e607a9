// Converter policy groups: the rules that turn the values of a classic
// material (its binary state) into persistent property values of a framework
// material (its persistent state), one group per set of parameters that some
// soil models or structural types share.
//
// A group is a class, never instantiated: its one static object is its class
// reference and its class-level operations are the virtual members of that
// object. A group registers, once at the program's start (RegisterInternalData),
// conversion rules, feedback rules (accepted conversion warnings per block
// entry) and range-check rules (accepted out-of-range values per property)
// under its class type; the registries are shared by every group.
//
//   class TMyGroup : public TMaterialXConverterPolicyGroup {
//     QVX_MX_CONVERTER_POLICY_GROUP(TMyGroup, TMaterialXConverterPolicyGroup)
//   public:
//     void RegisterConversionRules() const override { RegisterConversionRule(...); }
//   };
#pragma once

#include <functional>
#include <string>

#include "materials/framework/bindings/MaterialXBindingTypes.h"
#include "materials/framework/bindings/MaterialXConverterMaterialStates.h"
#include "materials/framework/core/MaterialXClassReferences.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exceptions.h"

namespace qvx {

class TQvxObject;

QVX_DECLARE_EXCEPTION(EMaterialXConverterPolicyGroupException, Exception);

// Reads the binary state and registers values in the persistent state.
using TConversionRuleProc = std::function<void(const TMaterialXConverterMaterialBinaryState& ABinaryState,
                                               TMaterialXConverterMaterialPersistentState& APersistentState)>;
using TConversionRuleEnumProc = std::function<void(const TConversionRuleProc& ARule)>;
// True when a conversion warning about one block entry is accepted and not
// reported: given the stored binary state (the classic data) and the one the
// converted material gives back.
using TFeedbackExceptionRule = std::function<bool(const TMaterialXConverterMaterialBinaryState& AStoredState,
                                                  const TMaterialXConverterMaterialBinaryState& ARegeneratedState)>;
// True when a value of one property outside its range is accepted for this
// material (any object of the material's hierarchy).
using TRangeCheckExceptionRule = std::function<bool(TQvxObject* ASomeObjectInHierarchy)>;

class TMaterialXConverterPolicyGroup : public ClassInfo {
public:
  static const TMaterialXConverterPolicyGroup& StaticClassType();

  // ---- class-level virtuals, in slot order
  virtual void RegisterConversionRules() const {}
  // The group class itself, the key of its rules (EAbstractError here).
  virtual const TMaterialXConverterPolicyGroup* DoGetClassType() const;
  virtual void RegisterFeedbackRules() const {}
  virtual void RegisterRangeCheckRules() const {}

  const TMaterialXConverterPolicyGroup* GetClassType() const { return DoGetClassType(); }
  // The three registrations, in slot order.
  void RegisterInternalData() const;
  // Appended to the key's list, in registration order.
  void RegisterConversionRule(const TConversionRuleProc& ARule) const;
  // EListError "Duplicates not allowed" for an entry the key has a rule for already (the first stays).
  void RegisterFeedbackRule(TMX_DataProviderDataType ADataType, TMX_DataProviderIndex AIndex,
                            const TFeedbackExceptionRule& ARule) const;
  // A feedback rule that always accepts.
  void IgnoreConversionWarning(TMX_DataProviderDataType ADataType, TMX_DataProviderIndex AIndex) const;
  // EListError "Duplicates not allowed" for a name the key has a rule for already.
  void RegisterRangeCheckRule(const std::string& APropertyName, const TRangeCheckExceptionRule& ARule) const;
  // The key's rules in registration order: "Unable to get conversion rule list
  // for class of type %s" when the key registered none.
  void EnumerateConversionRules(const TConversionRuleEnumProc& AEnumProc) const;
  // The key's rule, or an empty function.
  TFeedbackExceptionRule GetFeedbackRule(TMX_DataProviderDataType ADataType, TMX_DataProviderIndex AIndex) const;
  TRangeCheckExceptionRule GetRangeCheckRule(const std::string& APropertyName) const;
  // Empties the three registries, for every group.
  static void ClearRegistry();

protected:
  using ClassInfo::ClassInfo;
};

using TMaterialXConverterPolicyGroupClass = const TMaterialXConverterPolicyGroup*;

}  // namespace qvx

// The class reference of a group and its DoGetClassType.
#define QVX_MX_CONVERTER_POLICY_GROUP(Class, Parent)                                            \
  QVX_MX_CLASS(Class, Parent)                                                                   \
public:                                                                                         \
  const ::qvx::TMaterialXConverterPolicyGroup* DoGetClassType() const override { return this; } \
                                                                                                \
private:
