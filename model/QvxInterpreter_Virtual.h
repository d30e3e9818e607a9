// What the calculation model needs of the command interpreter: property edits
// are written as command text and run through the interpreter, so that they are
// ordinary undoable, logged commands. The interpreter implements this interface;
// the model only builds, checks and runs texts through it.
#pragma once

#include <string>

#include "core/QvxOLStringConstants.h"
#include "runtime/Object.h"
#include "runtime/VarRec.h"

namespace qvx {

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

  // The command names the model uses: "set" (an object or a property, and a
  // value) and "rename" (an object and a new name).
  static const TCommandName& CommandSet();
  static const TCommandName& CommandRename();
};

}  // namespace qvx
