#include "ui/commandline/AutoCompleteTypeNameGenerator.h"

#include "model/StagedUserFeatures.h"
#include "objects/QvxBaseClasses.h"
#include "ui/explorer/CutObjectBase.h"
#include "ui/explorer/QvxSourceToCutGeometry.h"

namespace qvx {

namespace auto_complete_type_name_generator {

std::string TypeNameOf(const TQvxObject* AObject) {
  return AObject ? AObject->ClassType().GetObjectTypeName() : std::string();
}

}  // namespace auto_complete_type_name_generator

const TAutoCompleteTypeNameGenerator& TAutoCompleteTypeNameGenerator::Class() {
  static const TAutoCompleteTypeNameGenerator generator;
  return generator;
}

std::string TAutoCompleteTypeNameGenerator::GetObjectTypeName(TQvxObject* AObject) const {
  using auto_complete_type_name_generator::TypeNameOf;
  if (!AObject) return {};
  if (auto* staged = dynamic_cast<TStagedUserFeature*>(AObject)) {
    if (TQvxUserFeature* parent = staged->ParentFeature()) return TypeNameOf(parent);
    return TypeNameOf(AObject);
  }
  if (auto* cut = dynamic_cast<TCutObjectBase*>(AObject))
    return "Cut" + (cut->SourceRefsCount() > 0 ? TypeNameOf(cut->GetSourceRef(0)) : std::string());
  if (auto* mapping = dynamic_cast<TSourceToCutObjectsMapping*>(AObject)) return "Source" + TypeNameOf(mapping->Source());
  if (auto* mapping = dynamic_cast<TSourceToCutUserFeatureMapping*>(AObject))
    return "Source" + TypeNameOf(mapping->Source());
  return TypeNameOf(AObject);
}

}  // namespace qvx
