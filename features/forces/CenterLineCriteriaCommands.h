// The commands of the project's criteria container ("CenterLineCriteriaObjects"):
// "centerlineconfig" takes any sequence of classic and framework soil
// materials and soil-cluster entity proxies and appends a new criteria object
// with them (the classic materials' identities, the framework materials'
// names, the clusters' numbers, each in the order given) to the container's
// list; the result names the new object.
//
//   centerlineconfig CenterLineCriteriaObjects Material_1 Soil_cluster_2
#pragma once

#include <memory>

#include "commands/OAQvxObservable.h"

namespace qvx {

class TOACenterLineCriteriaObjects : public TOAQvxObservableObject {
  QVX_ASSOCIATION_CLASS(TOACenterLineCriteriaObjects, TOAQvxObservableObject)

public:
  explicit TOACenterLineCriteriaObjects(TConstructKey AKey) : TOAQvxObservableObject(AKey) {}
  const TQvxObjectClass& AccessedClass() const override;

  // An object that is no soil material and no soil cluster's proxy is the
  // command's error; nothing is appended then.
  void ComCenterLineConfig(TObject* ATarget, TCommandParameterList* AParameters, TCommandOutput& AOutput);

protected:
  std::unique_ptr<TQvxCommandList> CreateCommands() override;
};

void RegisterCenterLineCriteriaCommands();
void UnregisterCenterLineCriteriaCommands();

}  // namespace qvx
