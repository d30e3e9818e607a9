// The scripting server's adapters over the viewer: the project manager over
// the main window (the active project, opening and closing), the interpreter
// over the active project's interpreter, and the object registry and the
// representer over its object manager and the objects' intrinsic properties.
// One object serves the four interfaces; the form adds it to the server it
// makes. Every call runs on the user-interface thread (the handlers ask for it).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "scripting/ServerInterfaces.h"

namespace qvx {

class IVistarMainWindow;
class TVistarProjectManager;

class TViewerServerAdapters : public IQASBaseProjectManager,
                              public IQASInterpreter,
                              public IQASObjectRegistry,
                              public IQASObjectRepresenter {
public:
  // The main window is not owned and outlives the adapters.
  explicit TViewerServerAdapters(IVistarMainWindow& AMainWindow);

  // Project manager: close the active view's project; open a file only when
  // the project check (TProjectDir::CanGetProjectFile) accepts it.
  void CloseProject() override;
  bool OpenProject(const std::string& AFileName) override;
  bool HasActiveProject() override;
  // The commands of the project's scripting objects, each name once, in order.
  void GetGlobalCommandNames(std::vector<std::string>& ANames) override;

  // Interpreter. Error positions: 0 none, else 1-based (a fault of the whole line is 1).
  bool Interpret(const std::string& ACommand, std::int32_t& AErrorPos, std::string& AExtraInfo,
                 std::string& ADebugInfo) override;
  void GetReturnedObjects(std::vector<TObject*>& AObjects) override;
  void GetReturnedValues(std::vector<double>& AValues) override;
  std::unique_ptr<TQASContentData> ExtractReturnedContent(TQASContentData* AContent) override;

  // Registry.
  TQvxObject* GetObjectByName(const std::string& AName) override;
  TObject* GetObjectByID(const TUniqueID& AID) override;
  void GetCommandNames(TQvxObject* AObject, std::vector<std::string>& ANames) override;

  // Representer.
  void GetPropertyValues(TQvxObject* AObject, TIntrinsicPropertiesMap& AValues) override;
  void GetPropertyValue(TQvxIntrinsicProperty* AProperty, TVarRec& AValue) override;
  bool GetPropertyValueByName(TQvxObject* AObject, const std::string& AName, TQvxObservableObject* APhase,
                              std::string& AErrorText, TVarRec& AValue) override;
  std::unique_ptr<TListQueryAdapter> GetListAdapter(TQvxObject* AObject) override;
  std::unique_ptr<TListQueryAdapter> GetMemberListAdapter(TQvxObject* AObject, const std::string& AMemberName) override;
  std::string GetCommandReference(TQvxObject* AObject) override;

  // Whether the active project's interpreter is running a command (the server answers "busy" then).
  bool IsInterpreterBusy() const;

  // The command interpreter's error position in the server's rule: -1 (none)
  // gives 0, 0 (the whole line) gives 1, others stay.
  static std::int32_t ServerErrorPosition(std::int32_t AInterpreterPosition);

private:
  TVistarProjectManager* Project() const;
  IVistarMainWindow& FMainWindow;
};

}  // namespace qvx
