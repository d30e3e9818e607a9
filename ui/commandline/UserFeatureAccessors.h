// How user features appear to the command language and to the trees built
// from accessors. A feature's own features can be filtered by visibility
// managers: a hidden one is no subgroup and is left out of "echo", while
// "__dump" lists every feature. A feature attached to an object is named, in
// commands, after that object and its own type ("Plate_1.Feature"), and its
// text says what it is on.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "commands/OAQvxObservable.h"
#include "ui/explorer/ControllerTranslators.h"

namespace qvx {

class TQvxUserFeature;

class TOAQvxObjectWithVisibilityManagers : public TOAQvxObservableObject {
  QVX_ASSOCIATION_CLASS(TOAQvxObjectWithVisibilityManagers, TOAQvxObservableObject)

public:
  explicit TOAQvxObjectWithVisibilityManagers(TConstructKey AKey) : TOAQvxObservableObject(AKey) {}

  // The accessor owns the manager from then on.
  void AddVisibilityManager(std::unique_ptr<TVisibilityManager> AManager);
  int VisibilityManagerCount() const { return static_cast<int>(FVisibilityManagers.size()); }

  // The object's features that every manager shows (all of them at odlDebug).
  std::vector<TQvxUserFeature*> VisibleFeatures(TQvxObservableObject* AObject, TObjectDetailLevel ADetail) const;

protected:
  int DoGetSubgroupCount(TObject* AObject) const override;
  TObject* DoGetSubgroup(TObject* AObject, int AIndex) const override;
  std::string FeaturesHeaderToText(TQvxObservableObject* AObject, TObjectDetailLevel ADetail,
                                   int ADepth) const override;
  std::string FeaturesToText(TQvxObservableObject* AObject, TObjectDetailLevel ADetail, int ADepth) const override;

private:
  std::vector<std::unique_ptr<TVisibilityManager>> FVisibilityManagers;
};

class TOAQvxUserFeature : public TOAQvxObjectWithVisibilityManagers {
  QVX_ASSOCIATION_CLASS(TOAQvxUserFeature, TOAQvxObjectWithVisibilityManagers)

public:
  explicit TOAQvxUserFeature(TConstructKey AKey) : TOAQvxObjectWithVisibilityManagers(AKey) {}

  const TQvxObjectClass& AccessedClass() const override;
  // With a parent that finds the feature by its type name: the parent's name
  // for commands, ".", the feature's type name; otherwise the feature's name.
  std::string DoGetCommandsCompatibleObjectName(TQvxObject* AObject) const override;
  // "on <parent's name>" with a parent.
  std::string GetObjectTextSuffix(TQvxObject* AObject) const override;
};

// The unit's start and end: the user-feature accessor.
void RegisterUserFeatureAccessor();
void UnregisterUserFeatureAccessor();

}  // namespace qvx
