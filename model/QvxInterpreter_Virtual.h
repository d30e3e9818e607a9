// What the calculation model needs of the command interpreter: property edits
// are written as command text and run through the interpreter, so that they are
// ordinary undoable, logged commands. The interpreter implements this interface;
// the model only builds, checks and runs texts through it.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>

#include "core/QvxOLStringConstants.h"
#include "runtime/Object.h"
#include "runtime/VarRec.h"

namespace qvx {

class TQvxObject;

class TQvxInterpreter_Virtual : public TObject {
public:
  std::string ClassName() const override { return "TQvxInterpreter_Virtual"; }

  // The command name with a "_" in front (unless it starts with one), then each
  // parameter after the interpreter's separator, rendered as command text: an
  // object by its command name, an intrinsic property through its access
  // strategy's GetAsCommandParam, any other value as a literal.
  virtual std::string MakeCommandText(const std::string& ACommand, const TConstArray& AParameters) = 0;
  // True when a check of the text finds nothing that would make it fail; runs nothing.
  virtual bool PredictExecuteMaySucceed(const std::string& ACode) = 0;
  // Runs the text as one undoable, logged command; true when it succeeded.
  virtual bool Interpret(const std::string& ACode) = 0;
  // The objects that lines without a target of their own address, in order
  // (a project's scripting objects grow once it is loaded). An interpreter that
  // keeps none ignores them.
  virtual void SetDefaultObjects(std::span<TQvxObject* const> ADefaultObjects) {}
  // A command is being interpreted (the project is busy with a script).
  virtual bool IsInterpreting() const { return false; }

  // The command names the model uses: "set" (an object or a property, and a
  // value) and "rename" (an object and a new name).
  static const TCommandName& CommandSet();
  static const TCommandName& CommandRename();
};

class TQvxObjectManager;

// What a project holds of the command language: its interpreter and the
// histories of successful and of all commands. Members go in the order the
// project frees them: the interpreter first, then both histories.
struct TProjectInterpreter {
  std::unique_ptr<TObject> SuccessfulCommands;
  std::unique_ptr<TObject> AllCommands;
  std::unique_ptr<TQvxInterpreter_Virtual> Interpreter;

  TProjectInterpreter() = default;
  TProjectInterpreter(TProjectInterpreter&&) noexcept = default;
  TProjectInterpreter& operator=(TProjectInterpreter&& AOther) noexcept {
    Release();
    SuccessfulCommands = std::move(AOther.SuccessfulCommands);
    AllCommands = std::move(AOther.AllCommands);
    Interpreter = std::move(AOther.Interpreter);
    return *this;
  }
  ~TProjectInterpreter() { Release(); }
  void Release() noexcept {
    Interpreter.reset();
    SuccessfulCommands.reset();
    AllCommands.reset();
  }
};

// Makes a project's interpreter over its object manager (the namespace of
// names) with its scripting objects as default objects, in their order. The
// command interpreter's start puts the maker in place; without one a project
// has no interpreter.
using TProjectInterpreterMaker =
    std::function<TProjectInterpreter(TQvxObjectManager* ANameSpace, std::span<TQvxObject* const> ADefaultObjects)>;
// Returns the maker in place before.
TProjectInterpreterMaker SetProjectInterpreterMaker(TProjectInterpreterMaker AMaker);
// An empty holder when no maker is in place.
TProjectInterpreter MakeProjectInterpreter(TQvxObjectManager* ANameSpace, std::span<TQvxObject* const> ADefaultObjects);

}  // namespace qvx
