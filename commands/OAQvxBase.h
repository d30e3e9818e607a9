// The object accessors of the base model classes: the commands every model
// object and every object list answers to (echo, __dump, commands, rename, set,
// multiply, info), their texts and their names in the command language.
//
// Accessors hold no per-object state: one instance of each class is registered
// by initializeCommands, and every call passes the target explicitly. A
// descendant builds its command list from its own commands and the inherited
// list (MergeCommandLists): a command of the same name replaces the inherited
// one in its place, new commands follow. The accessor's list owns nothing while
// it is assembled and owns its commands from the moment the accessor is freed,
// so every command is freed once.
//
// Every changing command runs inside one undo snapshot of its target's object
// manager, named after the command and closed by a scope guard also when an
// exception passes. Runners registered with a prediction flag change nothing
// while the flag is set.
#pragma once

#include <memory>
#include <string>

#include "core/QvxOLStringConstants.h"
#include "core/UniqueID.h"
#include "objects/ObjectAccessors.h"
#include "objects/QvxBaseClasses.h"

namespace qvx {

class TQvxObjectList;

// The command names of this unit.
namespace oa_command_names {
const TCommandName& Echo();
const TCommandName& Dump();
const TCommandName& Commands();
const TCommandName& Rename();
const TCommandName& Set();
const TCommandName& Multiply();
const TCommandName& Info();
}  // namespace oa_command_names

// The indent of object texts: two blanks per level.
void AppendCommandTextIndent(std::string& AText, int ALevel);

// True for commands that listings leave out ("__" first); they can be run.
bool IsSecretCommandName(const std::string& AName);

// A new non-owning list: each inherited command in order, or in its place the
// own command of the same name (the inherited one is freed); then the own
// commands that replaced nothing, in their order. Both lists are emptied
// without freeing what moved. When the merge raises, every command of both
// lists is freed.
std::unique_ptr<TQvxCommandList> MergeCommandLists(std::unique_ptr<TQvxCommandList> AInherited,
                                                   std::unique_ptr<TQvxCommandList> AOwn);

// A new non-owning list of only the commands AAdd adds to it (objects that
// offer no generic object commands); when AAdd raises, what it added is freed.
template <class F>
std::unique_ptr<TQvxCommandList> OwnCommandList(F AAdd) {
  auto own = std::make_unique<TEasyCommandList>(false);
  try {
    AAdd(*own);
  } catch (...) {
    for (TQvxCommand* command : *own) delete command;
    throw;
  }
  return own;
}

// The base of the command-language accessors: "echo", "__dump" and "commands".
// It supports no class itself.
class TCustomObjectAccessor : public TBaseObjectAccessor {
  QVX_ASSOCIATION_CLASS(TCustomObjectAccessor, TBaseObjectAccessor)

public:
  explicit TCustomObjectAccessor(TConstructKey AKey) : TBaseObjectAccessor(AKey) {}

  // Adds every command to the mapper; commands whose names begin with "__" only
  // with AIncludeSecretComs.
  virtual void FillCommandPatternMapper(TObject* ATarget, TCommandPatternMapper& AMapper,
                                        bool AIncludeSecretComs) const;
  // The mapper's listing at the indent level: "name (short)" and one line per
  // pattern one level deeper, each line ended by CR LF.
  static std::string CommandPatternsToText(const TCommandPatternMapper& AMapper, int AIndentLevel);

  // Runners.
  void ComEcho(TObject* ATarget, TCommandParameterList* AParameters, TCommandOutput& AOutput);
  void ComDump(TObject* ATarget, TCommandParameterList* AParameters, TCommandOutput& AOutput);
  virtual void ComCommands(TObject* ATarget, TCommandParameterList* AParameters, TCommandOutput& AOutput);

protected:
  void InitializeCommands() override { FCommands = CreateCommands(); }
  // A new non-owning list of this accessor's commands.
  virtual std::unique_ptr<TQvxCommandList> CreateCommands();
};

// The accessor of every model object (TQvxObject).
class TOAQvxObject : public TCustomObjectAccessor {
  QVX_ASSOCIATION_CLASS(TOAQvxObject, TCustomObjectAccessor)

public:
  explicit TOAQvxObject(TConstructKey AKey) : TCustomObjectAccessor(AKey) {}

  // The class this accessor serves.
  virtual const TQvxObjectClass& AccessedClass() const;
  // Steps from the class up to the accessed class (0 for the class itself); -1
  // when the class does not descend from it.
  int GetSupportLevel(const ClassInfo* ATargetClass) const override;
  // The accessed class's type name followed by "Accessor".
  std::string GetTypeName() const override;
  // EInvalidCast for an object that is no model object.
  std::string GetCommandsCompatibleObjectName(TObject* AObject) const override;
  // The command-language name shortened to its last AMaxSeparatorCount + 1
  // dot-separated components (a name with fewer dots is returned whole).
  std::string GetCommandsCompatibleObjectCaption(TObject* AObject, int AMaxSeparatorCount) const;
  // Indent, "<type name> named \"<display name>\"", the suffix after a blank
  // when there is one; at odlDebug followed by ", UID=<id>, IsFreed=<True|False>".
  std::string ObjectToText(TObject* AObject, TObjectDetailLevel ADetail, int ADepth) const override;
  // "UID=" and the identifier's text, braces included.
  static std::string UniqueIDToText(const TUniqueID& AUniqueID);

  virtual std::string DoGetCommandsCompatibleObjectName(TQvxObject* AObject) const { return AObject->GetName(); }
  // Both objects of exactly the same class.
  virtual bool IsCompatibleSource(TQvxObject* ASource, TQvxObject* ATarget) const;
  virtual void DoSet(TQvxObject* ATarget, TQvxObject* ASource, TCommandOutput& AOutput, bool APredictionOnly) {}
  virtual void DoMultiply(TQvxObject* ATarget, TCommandParameterList* AParameters, TCommandOutput& AOutput,
                          bool APredictionOnly) {}
  virtual std::string GetObjectTextSuffix(TQvxObject* AObject) const { return {}; }
  virtual std::string GetObjectDisplayName(TQvxObject* AObject) const { return AObject->GetName(); }

  // Runners.
  void ComSet(TObject* ATarget, TCommandParameterList* AParameters, TCommandOutput& AOutput, bool APredictionOnly);
  void ComInspect(TObject* ATarget, TCommandParameterList* AParameters, TCommandOutput& AOutput);
  void ComRename(TObject* ATarget, TCommandParameterList* AParameters, TCommandOutput& AOutput, bool APredictionOnly);
  virtual void ComMultiply(TObject* ATarget, TCommandParameterList* AParameters, TCommandOutput& AOutput,
                           bool APredictionOnly);

protected:
  std::unique_ptr<TQvxCommandList> CreateCommands() override;
  // The target as a model object; EInvalidCast for anything else.
  static TQvxObject* AsQvxObject(TObject* AObject);
};

// The accessor of object lists: the object commands without "set"; "echo"
// shows the items, "multiply" multiplies every item.
class TOAQvxObjectList : public TOAQvxObject {
  QVX_ASSOCIATION_CLASS(TOAQvxObjectList, TOAQvxObject)

public:
  explicit TOAQvxObjectList(TConstructKey AKey) : TOAQvxObject(AKey) {}

  const TQvxObjectClass& AccessedClass() const override;
  // The object text, then the list body: at odlDebug "Owns objects: <flag>",
  // "Count: <n>" and one line "<i>/<i - n>. <item text>" per item.
  std::string ObjectToText(TObject* AObject, TObjectDetailLevel ADetail, int ADepth) const override;
  // Runs each item's own "multiply" with the same parameters inside one undo
  // snapshot of the list. Exception "No object accessor found for %s" for an
  // item without accessor; unassigned slots are skipped.
  void DoMultiply(TQvxObject* ATarget, TCommandParameterList* AParameters, TCommandOutput& AOutput,
                  bool APredictionOnly) override;

protected:
  std::unique_ptr<TQvxCommandList> CreateCommands() override;
  // Appends the list body to AText.
  void AppendListBody(std::string& AText, TQvxObjectList* AList, TObjectDetailLevel ADetail, int ADepth) const;
};

// Registration of the accessors of this unit (unit start and end).
void RegisterBaseObjectAccessors();
void UnregisterBaseObjectAccessors();

}  // namespace qvx
