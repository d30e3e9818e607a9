#include "ui/commandline/AutoCompleteTypeNameGenerator.h"

#include <unordered_map>

#include "model/StagedUserFeatures.h"
#include "objects/QvxBaseClasses.h"
#include "ui/explorer/CutObjectBase.h"
#include "ui/explorer/QvxSourceToCutGeometry.h"

namespace qvx {

namespace auto_complete_type_name_generator {

std::string TypeNameOf(const TQvxObject* AObject) {
  return AObject ? AObject->ClassType().GetObjectTypeName() : std::string();
}

enum class TRule { Own, Staged, Cut, ObjectsMapping, FeatureMapping };

// The rule of a class, found once per class: the thesaurus asks for thousands
// of objects of a few classes.
TRule RuleOf(const TQvxObjectClass& AClass) {
  static std::unordered_map<const TQvxObjectClass*, TRule> rules;
  static const TQvxObjectClass* lastClass = nullptr;
  static TRule lastRule = TRule::Own;
  if (&AClass == lastClass) return lastRule;
  const auto found = rules.find(&AClass);
  if (found != rules.end()) {
    lastClass = &AClass;
    lastRule = found->second;
    return lastRule;
  }
  TRule rule = TRule::Own;
  if (AClass.InheritsFrom(TStagedUserFeature::StaticClassType())) rule = TRule::Staged;
  else if (AClass.InheritsFrom(TCutObjectBase::StaticClassType())) rule = TRule::Cut;
  else if (AClass.InheritsFrom(TSourceToCutObjectsMapping::StaticClassType())) rule = TRule::ObjectsMapping;
  else if (AClass.InheritsFrom(TSourceToCutUserFeatureMapping::StaticClassType())) rule = TRule::FeatureMapping;
  rules.emplace(&AClass, rule);
  lastClass = &AClass;
  lastRule = rule;
  return rule;
}

}  // namespace auto_complete_type_name_generator

const TAutoCompleteTypeNameGenerator& TAutoCompleteTypeNameGenerator::Class() {
  static const TAutoCompleteTypeNameGenerator generator;
  return generator;
}

std::string TAutoCompleteTypeNameGenerator::GetObjectTypeName(TQvxObject* AObject) const {
  using namespace auto_complete_type_name_generator;
  if (!AObject) return {};
  switch (RuleOf(AObject->ClassType())) {
    case TRule::Staged:
      if (TQvxUserFeature* parent = static_cast<TStagedUserFeature*>(AObject)->ParentFeature())
        return TypeNameOf(parent);
      break;
    case TRule::Cut: {
      const auto* cut = static_cast<TCutObjectBase*>(AObject);
      return "Cut" + (cut->SourceRefsCount() > 0 ? TypeNameOf(cut->GetSourceRef(0)) : std::string());
    }
    case TRule::ObjectsMapping:
      return "Source" + TypeNameOf(static_cast<TSourceToCutObjectsMapping*>(AObject)->Source());
    case TRule::FeatureMapping:
      return "Source" + TypeNameOf(static_cast<TSourceToCutUserFeatureMapping*>(AObject)->Source());
    case TRule::Own: break;
  }
  return TypeNameOf(AObject);
}

}  // namespace qvx
