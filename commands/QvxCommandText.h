// Command lines built from a command name, an optional target and argument
// values, so that code acting for the user hands the interpreter a text that
// reaches the histories and could be typed again.
//
// Two builders share the rules: the base one names every object by its name;
// the interpreter's one names objects through their accessors, user features
// through their access strategies, and writes parameter lists as "(a b c)".
//
//   InterpreterCommandText().MakeCommandText("set", {soil->Depth(), 2.5})   // "_set Soil.Depth 2.5"
//   MakeCommandTextForTarget("cmd", obj, {2.5, true}, defaultObjects)        // "_cmd obj 2.5 True"
#pragma once

#include <span>
#include <string>

#include "runtime/VarRec.h"

namespace qvx {

class TObject;
class TCommandParameterList;

class TCommandTextBuilder {
public:
  TCommandTextBuilder() = default;
  TCommandTextBuilder(const TCommandTextBuilder&) = delete;
  TCommandTextBuilder& operator=(const TCommandTextBuilder&) = delete;
  virtual ~TCommandTextBuilder() = default;

  // The command with "_" in front (unless it has one), then each argument after
  // ParameterSeparator. Raises for arguments of a kind commands cannot hold.
  std::string MakeCommandText(const std::string& ACommand, std::span<const TVarRec> AParameters) const;
  // An argument's text: integers in decimal, Booleans "True"/"False", texts
  // quoted, numbers invariant (integral values beyond 32 bits in 18-digit
  // exponent form, so they read back exactly), objects by ObjectToCommandText.
  // Exception "MakeCommandText: unknown VType encountered (%d)!" for pointers,
  // classes, wide characters, currency and interfaces.
  std::string VarRecToCommandText(const TVarRec& AValue) const;
  static std::string ParameterSeparator() { return " "; }

  // How an object is named: here by its name.
  virtual std::string ObjectToCommandName(TObject* AObject) const;
  // An intrinsic property through its access strategy (or the default one), any
  // other model object by ObjectToCommandName. Exception "Cannot handle objects
  // of class %s" for anything else.
  virtual std::string ObjectToCommandText(TObject* AObject) const;
};

// The builder that names objects as the command language does.
class TInterpreterCommandTextBuilder : public TCommandTextBuilder {
public:
  // Through the accessor of the object's class when it has one.
  std::string ObjectToCommandName(TObject* AObject) const override;
  // User features by their access strategy (else their command name), a
  // parameter list as "(" its values ")", the rest as the base does.
  std::string ObjectToCommandText(TObject* AObject) const override;
};

const TCommandTextBuilder& BaseCommandText();
const TInterpreterCommandTextBuilder& InterpreterCommandText();

// The values of a parameter list's parameters; EInvalidCast for a parameter
// that carries no value.
TConstArray ParameterValues(const TCommandParameterList& AParameters);

// True when the target is one of the default objects and exactly one of them
// has a command of that name: the command then reaches it without naming it.
bool IsUniqueDefaultTarget(TObject* ATarget, const std::string& ACommand, std::span<TObject* const> ADefaultObjects);

// The interpreter's text for a command on a target: the target first (left out
// when absent or the unique default target), then the arguments.
std::string MakeCommandTextForTarget(const std::string& ACommand, TObject* ATarget,
                                     std::span<const TVarRec> AParameters,
                                     std::span<TObject* const> ADefaultObjects = {});
std::string MakeCommandTextForTarget(const std::string& ACommand, TObject* ATarget,
                                     const TCommandParameterList& AParameters,
                                     std::span<TObject* const> ADefaultObjects = {});

}  // namespace qvx
