/*
 * Answers the scripting server's questions from whatever project is active in the main window at
 * that moment. Project() is asked anew in each call and may give none, in which case the methods
 * return empty results, false or null. A command goes through Interpret first; the objects, values
 * and content it returned are then read from the interpreter's last output, so they must be
 * fetched before another command replaces it. Property reads, whether for all properties or for
 * one by name, end in GetPropertyValue.
 */
#include "scripting/ViewerAdapters.h"

#include <algorithm>

#include "commands/QvxExtraPropertySuppliers.h"
#include "commands/QvxInterpreter.h"
#include "core/UniqueID.h"
#include "loaders/resultfiles/ProjectDir.h"
#include "objects/ObjectAccessors.h"
#include "objects/QvxCommands.h"
#include "objects/QvxIPObjects.h"
#include "objects/QvxIntrinsicProperty.h"
#include "objects/QvxObjectManager.h"
#include "objects/QvxObservableObject.h"
#include "project/manager/VistarProjectManager.h"
#include "project/manager/VistarProjectServices.h"
#include "scripting/ObjectListAdapters.h"

namespace qvx {

TViewerServerAdapters::TViewerServerAdapters(IVistarMainWindow& AMainWindow) : FMainWindow(AMainWindow) {}

// Not kept in a field, because opening or closing a project changes the answer between calls.
TVistarProjectManager* TViewerServerAdapters::Project() const { return FMainWindow.GetActiveProject(); }

void TViewerServerAdapters::CloseProject() {
  if (Project()) FMainWindow.CloseActiveProject(false);
}

bool TViewerServerAdapters::OpenProject(const std::string& AFileName) {
  std::string fileName = AFileName;
  std::int32_t step = -1;
  // These go to the project check first and then to the window as the check leaves them, which is
  // why the path is a local copy.
  TCallType callType{};
  // A path from a client reaches nothing but the project check until that accepts it.
  if (fileName.empty() || !TProjectDir::CanGetProjectFile(fileName, step, callType)) return false;
  return FMainWindow.OpenSelectedProject(fileName, step, callType);
}

bool TViewerServerAdapters::HasActiveProject() { return Project() != nullptr; }

void TViewerServerAdapters::GetGlobalCommandNames(std::vector<std::string>& ANames) {
  // Cleared before the project is looked up, so that without a project the caller gets an empty
  // list and not its old names.
  ANames.clear();
  TVistarProjectManager* project = Project();
  if (!project) return;
  for (TQvxObject* object : project->InterpreterObjects()) {
    std::vector<std::string> names;
    GetCommandNames(object, names);
    // The first object to offer a name fixes its place: objects with the commands a, b and then b,
    // c give a, b, c.
    for (std::string& name : names)
      if (std::find(ANames.begin(), ANames.end(), name) == ANames.end()) ANames.push_back(std::move(name));
  }
}

// Both 0 and 1 come out as 1, so the server cannot tell a fault of the whole line from one at its
// first character; 5 stays 5.
std::int32_t TViewerServerAdapters::ServerErrorPosition(std::int32_t AInterpreterPosition) {
  if (AInterpreterPosition < 0) return 0;
  if (AInterpreterPosition == 0) return 1;
  return AInterpreterPosition;
}

bool TViewerServerAdapters::Interpret(const std::string& ACommand, std::int32_t& AErrorPos, std::string& AExtraInfo,
                                      std::string& ADebugInfo) {
  AErrorPos = 0;
  AExtraInfo.clear();
  ADebugInfo.clear();
  TVistarProjectManager* project = Project();
  // Null both without a project and when its interpreter is of another kind.
  auto* interpreter = project ? dynamic_cast<TQvxInterpreter*>(project->Interpreter()) : nullptr;
  if (!interpreter) {
    AExtraInfo = "The active project has no command interpreter.";
    return false;
  }
  // Stays -1 if the interpreter reports no place, so a failure may well come with error position
  // 0; only the return value tells success.
  std::int32_t position = -1;
  const bool success = interpreter->Interpret(ACommand, position, AExtraInfo, ADebugInfo);
  AErrorPos = success ? 0 : ServerErrorPosition(position);
  return success;
}

// Lists the result objects in their order and the content value, if there is one, last. The caller
// gets plain pointers and owns none of them; ExtractReturnedContent is the way to take the content
// over.
void TViewerServerAdapters::GetReturnedObjects(std::vector<TObject*>& AObjects) {
  AObjects.clear();
  TCommandOutput* output = TQvxInterpreter::LastOutput();
  if (!output) return;
  for (int i = 0; i < output->ResultObjectsCount(); ++i) AObjects.push_back(output->GetResultObject(i));
  if (TQASContentData* content = output->JSONObject()) AObjects.push_back(content);
}

std::unique_ptr<TQASContentData> TViewerServerAdapters::ExtractReturnedContent(TQASContentData* AContent) {
  TCommandOutput* output = TQvxInterpreter::LastOutput();
  // Only the very content that the last output holds is given away. A pointer from an earlier
  // command, or to some other object, gives none.
  if (!output || !AContent || output->JSONObject() != AContent) return nullptr;
  return output->ExtractJSONObject();
}

void TViewerServerAdapters::GetReturnedValues(std::vector<double>& AValues) {
  AValues.clear();
  TCommandOutput* output = TQvxInterpreter::LastOutput();
  if (!output) return;
  for (int i = 0; i < output->ResultValuesCount(); ++i) AValues.push_back(output->GetResultValue(i));
}

TQvxObject* TViewerServerAdapters::GetObjectByName(const std::string& AName) {
  TVistarProjectManager* project = Project();
  if (!project || !project->ObjectManager()) return nullptr;
  return project->ObjectManager()->ObjectRegistry()->GetObject(AName);
}

TObject* TViewerServerAdapters::GetObjectByID(const TUniqueID& AID) {
  TVistarProjectManager* project = Project();
  // Each link of the chain may be absent, and an absent one means the same to the caller as an
  // unknown identifier.
  if (!project || !project->ObjectManager() || !project->ObjectManager()->DefaultUIDRegister()) return nullptr;
  return project->ObjectManager()->DefaultUIDRegister()->Get(AID);
}

void TViewerServerAdapters::GetCommandNames(TQvxObject* AObject, std::vector<std::string>& ANames) {
  ANames.clear();
  TBaseObjectAccessor* accessor = TObjectAccessors::GetAccessorFor(AObject);
  if (!accessor) return;
  // Names stay as the accessor gives them, repeats included; GetGlobalCommandNames is what removes
  // doubles.
  for (int i = 0; i < accessor->CommandCount(); ++i)
    if (TQvxCommand* command = accessor->GetCommand(i)) ANames.push_back(command->Name());
}

// Adds to the map without clearing it: entries the caller already had stay, except that a property
// of the same name overwrites its entry. Only intrinsic properties are walked, so an extra
// property from a supplier can be read by name but does not show up here.
void TViewerServerAdapters::GetPropertyValues(TQvxObject* AObject, TIntrinsicPropertiesMap& AValues) {
  auto* observable = dynamic_cast<TQvxObservableObject*>(AObject);
  if (!observable) return;
  for (int i = 0; i < observable->GetIntrinsicPropertiesCount(); ++i) {
    TQvxIntrinsicProperty* property = observable->GetIntrinsicProperty(i);
    if (!property) continue;
    TVarRec value;
    GetPropertyValue(property, value);
    AValues.AddOrSetValue(property->Name(), value);
  }
}

void TViewerServerAdapters::GetPropertyValue(TQvxIntrinsicProperty* AProperty, TVarRec& AValue) {
  // AProperty must not be null. A property that refers to an object gives that object itself, and
  // the cast makes the value hold it as a TObject.
  if (auto* reference = dynamic_cast<TIPQvxObject*>(AProperty)) {
    AValue = TVarRec(static_cast<TObject*>(reference->GetValue()));
    return;
  }
  // A failed save resets the value, so nothing half written or left from an earlier read gets
  // through.
  if (!AProperty->SaveValue(AValue)) AValue = TVarRec();
}

bool TViewerServerAdapters::GetPropertyValueByName(TQvxObject* AObject, const std::string& AName,
                                                   TQvxObservableObject* APhase, std::string& AErrorText,
                                                   TVarRec& AValue) {
  auto* observable = dynamic_cast<TQvxObservableObject*>(AObject);
  // The object's own property wins over an extra one of the same name, as the supplier is asked
  // only when this lookup finds nothing. On failure AValue stays untouched.
  TQvxIntrinsicProperty* property = observable ? observable->GetIntrinsicPropertyByName(AName) : nullptr;
  if (!property && observable)
    if (TBaseExtraPropertySupplier* supplier = TExtraPropertySuppliers::GetSupplierFor(observable))
      property = supplier->GetExtraProperty(observable, AName);
  if (!property) {
    AErrorText = "Property " + AName + " does not exist on " + (AObject ? AObject->Name() : std::string()) + ".";
    return false;
  }
  // Values are the project's current ones; a phase only has to resolve.
  static_cast<void>(APhase);
  GetPropertyValue(property, AValue);
  return true;
}

std::unique_ptr<TListQueryAdapter> TViewerServerAdapters::GetListAdapter(TQvxObject* AObject) {
  return CreateObjectListAdapter(AObject, this);
}

std::unique_ptr<TListQueryAdapter> TViewerServerAdapters::GetMemberListAdapter(TQvxObject* AObject,
                                                                               const std::string& AMemberName) {
  return CreateMemberListAdapter(AObject, AMemberName, this);
}

// The property Material of an object named Plate_1 gives "Plate_1.Material". A property without an
// owner falls through to its bare name, and null gives an empty string.
std::string TViewerServerAdapters::GetCommandReference(TQvxObject* AObject) {
  if (!AObject) return {};
  if (auto* property = dynamic_cast<TQvxIntrinsicProperty*>(AObject))
    if (TQvxObservableObject* owner = property->Owner()) return owner->Name() + "." + property->Name();
  return AObject->Name();
}

bool TViewerServerAdapters::IsInterpreterBusy() const {
  TVistarProjectManager* project = Project();
  // Without a project nothing can be running, so the answer is false.
  return project && project->GetIsInterpreterBusy();
}

}  // namespace qvx
