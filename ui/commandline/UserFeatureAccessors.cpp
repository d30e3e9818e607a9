/*
 * Filters an object's features through the accessor's visibility managers and gives features their
 * names and text suffix for commands. Subgroup count, subgroup lookup, header and feature text all
 * draw on one filter, VisibleFeatures, so that they agree on which features exist. That list is
 * built anew for each question and nothing is cached, so a manager's changed answer shows at the
 * next call. The registration pair at the end shares one static pointer that remembers the
 * accessor between start and end.
 */
#include "ui/commandline/UserFeatureAccessors.h"

#include "core/Translate.h"
#include "objects/ObjectAccessors.h"
#include "objects/QvxUserFeatures.h"
#include "runtime/Format.h"

namespace qvx {

void TOAQvxObjectWithVisibilityManagers::AddVisibilityManager(std::unique_ptr<TVisibilityManager> AManager) {
  // A null manager is dropped here, which lets VisibleFeatures call each stored one without a
  // check.
  if (AManager) FVisibilityManagers.push_back(std::move(AManager));
}

std::vector<TQvxUserFeature*> TOAQvxObjectWithVisibilityManagers::VisibleFeatures(TQvxObservableObject* AObject,
                                                                                  TObjectDetailLevel ADetail) const {
  std::vector<TQvxUserFeature*> features;
  if (!AObject) return features;
  for (int i = 0; i < AObject->GetUserFeaturesCount(); ++i) {
    TQvxUserFeature* feature = AObject->GetUserFeature(i);
    bool visible = true;
    // One refusal hides the feature, and the managers after it are not asked. At odlDebug none is
    // asked, so visible keeps its initial true.
    if (ADetail != odlDebug)
      for (const auto& manager : FVisibilityManagers)
        if (!manager->IsObjectVisible(feature)) {
          visible = false;
          break;
        }
    if (visible) features.push_back(feature);
  }
  return features;
}

int TOAQvxObjectWithVisibilityManagers::DoGetSubgroupCount(TObject* AObject) const {
  // Without managers every feature shows: no list to build per question.
  if (FVisibilityManagers.empty()) return TOAQvxObservableObject::DoGetSubgroupCount(AObject);
  return static_cast<int>(VisibleFeatures(AsObservable(AObject), odlFull).size());
}

// AIndex counts visible features, not the object's own positions: with features A, B, C and B
// hidden, the count is 2 and index 1 gives C. An index outside the filtered list gives nullptr.
TObject* TOAQvxObjectWithVisibilityManagers::DoGetSubgroup(TObject* AObject, int AIndex) const {
  if (FVisibilityManagers.empty()) return TOAQvxObservableObject::DoGetSubgroup(AObject, AIndex);
  const std::vector<TQvxUserFeature*> features = VisibleFeatures(AsObservable(AObject), odlFull);
  return AIndex >= 0 && AIndex < static_cast<int>(features.size()) ? features[static_cast<std::size_t>(AIndex)]
                                                                   : nullptr;
}

std::string TOAQvxObjectWithVisibilityManagers::FeaturesHeaderToText(TQvxObservableObject* AObject,
                                                                     TObjectDetailLevel ADetail, int ADepth) const {
  std::string indent;
  AppendCommandTextIndent(indent, ADepth);
  // The same ADetail must go into the filter here and in FeaturesToText, or the number in the
  // header would differ from the features listed below it.
  const auto count = static_cast<std::int32_t>(VisibleFeatures(AObject, ADetail).size());
  return Format("%s%s: %d", {indent, TranslateText("Features"), count});
}

std::string TOAQvxObjectWithVisibilityManagers::FeaturesToText(TQvxObservableObject* AObject,
                                                               TObjectDetailLevel ADetail, int ADepth) const {
  std::string text;
  for (TQvxUserFeature* feature : VisibleFeatures(AObject, ADetail)) {
    if (const TBaseObjectAccessor* accessor = TObjectAccessors::GetAccessorFor(feature))
      text += accessor->ObjectToText(feature, ADetail, ADepth);
    // The line break is added even for a feature without an accessor, which then leaves an empty
    // line. Each pass thus adds at least two characters, so a text that is not empty ends in
    // "\r\n" and can be cut by 2.
    text += "\r\n";
  }
  if (!text.empty()) text.resize(text.size() - 2);
  return text;
}

const TQvxObjectClass& TOAQvxUserFeature::AccessedClass() const { return TQvxUserFeature::StaticClassType(); }

std::string TOAQvxUserFeature::DoGetCommandsCompatibleObjectName(TQvxObject* AObject) const {
  auto* feature = dynamic_cast<TQvxUserFeature*>(AObject);
  // An object that is no feature and a feature without a parent both end as a null parent, and so
  // take the inherited name below.
  TQvxObservableObject* parent = feature ? feature->GetParent() : nullptr;
  if (!parent) return TOAQvxObjectWithVisibilityManagers::DoGetCommandsCompatibleObjectName(AObject);
  const std::string typeName = feature->ClassType().GetObjectTypeName();
  // Only a name the interpreter resolves back to this very feature.
  if (parent->GetSubObjectByIdentifier(typeName) != feature)
    return TOAQvxObjectWithVisibilityManagers::DoGetCommandsCompatibleObjectName(AObject);
  const TBaseObjectAccessor* accessor = TObjectAccessors::GetAccessorFor(parent);
  // The parent is named through its own accessor, so that its part of the path is also in the form
  // commands use; the plain name stands in when no accessor is found.
  const std::string parentName = accessor ? accessor->GetCommandsCompatibleObjectName(parent) : parent->GetName();
  return parentName + "." + typeName;
}

std::string TOAQvxUserFeature::GetObjectTextSuffix(TQvxObject* AObject) const {
  auto* feature = dynamic_cast<TQvxUserFeature*>(AObject);
  TQvxObservableObject* parent = feature ? feature->GetParent() : nullptr;
  return parent ? Format(TranslateText("on %s"), {parent->GetName()}) : std::string();
}

namespace {
// Returned by reference, so that the two functions below can assign the pointer as well as read
// it.
TBaseObjectAccessor*& RegisteredUserFeatureAccessor() {
  static TBaseObjectAccessor* accessor = nullptr;
  return accessor;
}
}  // namespace

void RegisterUserFeatureAccessor() {
  // A second call finds the pointer set and registers nothing.
  if (!RegisteredUserFeatureAccessor())
    RegisteredUserFeatureAccessor() = TObjectAccessors::RegisterAccessor(TBaseObjectAccessor::New<TOAQvxUserFeature>());
}

void UnregisterUserFeatureAccessor() {
  if (RegisteredUserFeatureAccessor()) TObjectAccessors::UnregisterAccessor(RegisteredUserFeatureAccessor());
  // Clearing the pointer makes a repeated call harmless and lets a later registration take place
  // again.
  RegisteredUserFeatureAccessor() = nullptr;
}

}  // namespace qvx
