/*
 * Keeps the rules of the converter policy groups in three process-wide registries, keyed by the
 * address of a group's class object. RegisterInternalData calls the virtual registration methods a
 * group overrides, and these call back into the Register methods, which file each rule under
 * GetClassType. Later lookups on the same group use the same key, so a group sees only what was
 * registered through its own class object.
 */
#include "materials/framework/bindings/MaterialXConverterPolicyGroup.h"

#include <memory>
#include <vector>

#include "runtime/Dictionary.h"
#include "runtime/Format.h"

namespace qvx {

namespace {

using TGroupClass = TMaterialXConverterPolicyGroupClass;
using TFeedbackByIndex = TDictionary<TMX_DataProviderIndex, TFeedbackExceptionRule>;
using TFeedbackByType = TDictionary<TMX_DataProviderDataType, std::unique_ptr<TFeedbackByIndex>>;
using TRangeCheckByName = TDictionary<std::string, TRangeCheckExceptionRule>;

// The registries are function-local statics, built on the first call, so a group that registers
// during static initialisation finds them ready whatever the order of the units.
TDictionary<TGroupClass, std::vector<TConversionRuleProc>>& ConversionRules() {
  static TDictionary<TGroupClass, std::vector<TConversionRuleProc>> registry;
  return registry;
}

TDictionary<TGroupClass, std::unique_ptr<TFeedbackByType>>& FeedbackRules() {
  static TDictionary<TGroupClass, std::unique_ptr<TFeedbackByType>> registry;
  return registry;
}

TDictionary<TGroupClass, std::unique_ptr<TRangeCheckByName>>& RangeCheckRules() {
  static TDictionary<TGroupClass, std::unique_ptr<TRangeCheckByName>> registry;
  return registry;
}

// The inner map of a key, made on first use.
template <class TMap, class K>
auto& PolicyInnerOf(TMap& AMap, const K& AKey) {
  // The inner maps are held by unique_ptr, so the reference returned stays valid when the outer
  // map grows. decltype(**inner) yields the inner map's type, which lets one template serve both
  // nesting levels of the feedback rules.
  auto* inner = AMap.Find(AKey);
  if (!inner) {
    AMap.Add(AKey, std::make_unique<typename std::remove_reference_t<decltype(**inner)>>());
    inner = AMap.Find(AKey);
  }
  return **inner;
}

}  // namespace

const TMaterialXConverterPolicyGroup& TMaterialXConverterPolicyGroup::StaticClassType() {
  static const TMaterialXConverterPolicyGroup info("TMaterialXConverterPolicyGroup", nullptr);
  return info;
}

const TMaterialXConverterPolicyGroup* TMaterialXConverterPolicyGroup::DoGetClassType() const {
  // The base has no key of its own. A group that leaves out QVX_MX_CONVERTER_POLICY_GROUP and
  // inherits no override therefore fails at its first registration or lookup.
  throw EAbstractError("Abstract Error");
}

// Meant to run once per group between calls of ClearRegistry: a second run appends the conversion
// rules again, so they would execute twice, and a repeated feedback or range-check rule raises.
void TMaterialXConverterPolicyGroup::RegisterInternalData() const {
  RegisterConversionRules();
  RegisterFeedbackRules();
  RegisterRangeCheckRules();
}

void TMaterialXConverterPolicyGroup::RegisterConversionRule(const TConversionRuleProc& ARule) const {
  // The key comes from the virtual call, so a derived group that inherits RegisterConversionRules
  // files its parent's rules under its own class.
  TGroupClass key = GetClassType();
  auto* rules = ConversionRules().Find(key);
  if (!rules) {
    ConversionRules().Add(key, {});
    rules = ConversionRules().Find(key);
  }
  rules->push_back(ARule);
}

void TMaterialXConverterPolicyGroup::RegisterFeedbackRule(TMX_DataProviderDataType ADataType,
                                                          TMX_DataProviderIndex AIndex,
                                                          const TFeedbackExceptionRule& ARule) const {
  // The inner call finds or makes the group's map, the outer one the map of the data type, and Add
  // then refuses an index already taken.
  PolicyInnerOf(PolicyInnerOf(FeedbackRules(), GetClassType()), ADataType).Add(AIndex, ARule);
}

void TMaterialXConverterPolicyGroup::IgnoreConversionWarning(TMX_DataProviderDataType ADataType,
                                                             TMX_DataProviderIndex AIndex) const {
  // Takes the entry's single rule slot, so the same entry cannot also have a conditional rule.
  RegisterFeedbackRule(ADataType, AIndex,
                       [](const TMaterialXConverterMaterialBinaryState&,
                          const TMaterialXConverterMaterialBinaryState&) { return true; });
}

void TMaterialXConverterPolicyGroup::RegisterRangeCheckRule(const std::string& APropertyName,
                                                            const TRangeCheckExceptionRule& ARule) const {
  PolicyInnerOf(RangeCheckRules(), GetClassType()).Add(APropertyName, ARule);
}

void TMaterialXConverterPolicyGroup::EnumerateConversionRules(const TConversionRuleEnumProc& AEnumProc) const {
  TGroupClass key = GetClassType();
  const auto* rules = ConversionRules().Find(key);
  if (!rules)
    throw EMaterialXConverterPolicyGroupException(
        Format("Unable to get conversion rule list for class of type %s", {key->ClassName()}));
  // A copy: a rule may register further rules.
  const std::vector<TConversionRuleProc> copy = *rules;
  // Rules added during this loop go to the registry and not to the copy: with two rules
  // registered, exactly two are passed on, and a third one added meanwhile waits for the next
  // enumeration.
  for (const TConversionRuleProc& rule : copy) AEnumProc(rule);
}

TFeedbackExceptionRule TMaterialXConverterPolicyGroup::GetFeedbackRule(TMX_DataProviderDataType ADataType,
                                                                       TMX_DataProviderIndex AIndex) const {
  const auto* byType = FeedbackRules().Find(GetClassType());
  // No rule is a normal outcome at each level. The caller must test the returned function before
  // calling it, since an empty std::function throws when invoked.
  if (!byType) return {};
  const auto* byIndex = (*byType)->Find(ADataType);
  if (!byIndex) return {};
  const TFeedbackExceptionRule* rule = (*byIndex)->Find(AIndex);
  return rule ? *rule : TFeedbackExceptionRule();
}

TRangeCheckExceptionRule TMaterialXConverterPolicyGroup::GetRangeCheckRule(const std::string& APropertyName) const {
  const auto* byName = RangeCheckRules().Find(GetClassType());
  if (!byName) return {};
  const TRangeCheckExceptionRule* rule = (*byName)->Find(APropertyName);
  return rule ? *rule : TRangeCheckExceptionRule();
}

void TMaterialXConverterPolicyGroup::ClearRegistry() {
  // Afterwards EnumerateConversionRules raises for every group until it registers again, while the
  // two rule lookups return empty functions.
  ConversionRules().Clear();
  FeedbackRules().Clear();
  RangeCheckRules().Clear();
}

}  // namespace qvx
