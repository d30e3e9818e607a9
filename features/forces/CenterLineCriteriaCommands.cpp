/*
 * Gives the criteria container its "centerlineconfig" command. The registered accessor builds the
 * command list; the pattern checks that each parameter refers to an object, and the handler then
 * sorts the objects by type. The handler fills a criteria object that is not yet in the container
 * and adds it only after the last parameter is accepted, so a failed command leaves the container
 * as it was.
 */
#include "features/forces/CenterLineCriteriaCommands.h"

#include <string>

#include "commands/QvxComplexCommandParameters.h"
#include "core/Translate.h"
#include "features/forces/CenterLineCriteriaObjects.h"
#include "model/datamodel/EntityKinds.h"
#include "model/datamodel/EntityProxies.h"
#include "model/datamodel/Materials.h"
#include "objects/ObjectAccessors.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"

namespace qvx {

namespace center_line_criteria_commands {

// Built at the first call and kept until the program ends, so the reference stays valid for its
// users.
const TCommandName& CenterLineConfigName() {
  static const TCommandName name{"centerlineconfig", "Configure center line criteria", ""};
  return name;
}

// One parameter or more, each referring to an object (none: the command's plain pattern).
class TPatternObjectSequence final : public TPatternClassMethod {
public:
  using TPatternClassMethod::TPatternClassMethod;
  std::string ClassName() const override { return "TPatternObjectSequence"; }
  std::string AsText() const override { return "Object ..."; }
  // All or nothing: with three parameters of which the second is no object, the answer is false
  // and the matched count stays 0. A missing list is treated like an empty one.
  bool Matches(const TCommandParameterList* AParameters, int& ANrParametersMatched) const override {
    ANrParametersMatched = 0;
    const int count = AParameters ? AParameters->Count() : 0;
    // An empty list is left to the pattern without parameters that AddExternal gets in
    // CreateCommands.
    if (count == 0) return false;
    for (int i = 0; i < count; ++i)
      if (!TComParOrIPQvxObject::GetObject(AParameters->GetItem(i), false)) return false;
    ANrParametersMatched = count;
    return true;
  }
};

}  // namespace center_line_criteria_commands

namespace clcfg = center_line_criteria_commands;

const TQvxObjectClass& TOACenterLineCriteriaObjects::AccessedClass() const {
  return TCenterLineCriteriaObjects::StaticClassType();
}

std::unique_ptr<TQvxCommandList> TOACenterLineCriteriaObjects::CreateCommands() {
  auto own = std::make_unique<TEasyCommandList>(false);
  try {
    TCommandExternal* command =
        own->AddExternal(clcfg::CenterLineConfigName(), {},
                         TCommandClassMethod(this, &TOACenterLineCriteriaObjects::ComCenterLineConfig));
    // Both patterns lead to the same handler, which therefore has to cope with no parameters as
    // well as with many.
    command->AddPattern(std::make_unique<clcfg::TPatternObjectSequence>(
        TCommandClassMethod(this, &TOACenterLineCriteriaObjects::ComCenterLineConfig)));
  } catch (...) {
    // The list is iterated and its commands deleted by hand before the exception goes on;
    // otherwise those already added would be left behind.
    for (TQvxCommand* command : *own) delete command;
    throw;
  }
  // Merging keeps the commands of the base accessor available on the container.
  return MergeCommandLists(TOAQvxObservableObject::CreateCommands(), std::move(own));
}

void TOACenterLineCriteriaObjects::ComCenterLineConfig(TObject* ATarget, TCommandParameterList* AParameters,
                                                       TCommandOutput& AOutput) {
  auto* container = dynamic_cast<TCenterLineCriteriaObjects*>(ATarget);
  if (!container) {
    AOutput.InitializeAsError(TranslateText("No center line criteria to configure."));
    return;
  }
  // Held here until the end: each early return below destroys the unfinished object.
  QvxPtr<TCenterLineCriteriaObject> criteria =
      TCenterLineCriteriaObject::CreateWith(container->GetObjectManager(), container->DataModel());
  const int count = AParameters ? AParameters->Count() : 0;
  for (int i = 0; i < count; ++i) {
    TQvxObject* object = TComParOrIPQvxObject::GetObject(AParameters->GetItem(i), false);
    // Each kind is stored the way TCenterLineCriteriaObject looks it up later: classic materials
    // by identity, framework materials by name, clusters by number. A null object fails every cast
    // and ends in the error below.
    if (dynamic_cast<TQvxMaterial_Virtual*>(object)) {
      criteria->MaterialsIDs().Add(object->UniqueID());
      continue;
    }
    if (auto* material = dynamic_cast<TQvxMaterialX_Virtual*>(object)) {
      criteria->MaterialsXNames().push_back(material->Name());
      continue;
    }
    // A cluster is not a parameter itself; it is reached through the entity its proxy stands for.
    auto* proxy = dynamic_cast<TEntityProxy*>(object);
    if (auto* cluster = proxy ? dynamic_cast<TSoilClusterEntity*>(proxy->Entity()) : nullptr) {
      // A cluster number that cannot be read becomes the command's error instead of an exception
      // leaving the handler.
      try {
        criteria->ClustersIDs().push_back(cluster->SoilClusterID());
      } catch (const Exception& E) {
        AOutput.InitializeAsError(E.Message());
        return;
      }
      continue;
    }
    // The user counts from one: a wrong object at index 1 is reported as parameter 2.
    AOutput.InitializeAsError(
        Format(TranslateText("Parameter %d is neither a soil material nor a soil cluster."), {i + 1}));
    return;
  }
  // Taken before release(), which leaves criteria empty. Adding at the end matters to
  // ConfigureCenterLineCriteria, which takes the container's last item as the new object.
  TCenterLineCriteriaObject* added = criteria.get();
  container->CriteriaObjects().Add(criteria.release());
  AOutput.AddResultObject(added);
}

void RegisterCenterLineCriteriaCommands() {
  TObjectAccessors::RegisterAccessor(TBaseObjectAccessor::New<TOACenterLineCriteriaObjects>());
}

// Takes the accessor's own class, not the container class it serves.
void UnregisterCenterLineCriteriaCommands() {
  TObjectAccessors::UnregisterAccessor(&TOACenterLineCriteriaObjects::StaticClassType());
}

}  // namespace qvx
