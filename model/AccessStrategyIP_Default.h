// The default access strategy: a property is read from itself and written by a
// "set" (or, for an object's name, a "rename") command run through the command
// interpreter, so that an edit in a property editor is an ordinary undoable
// command. Values with units travel in command text in the presentation units
// of the interpreter's system of units.
//
// The value operations (GetValue, GetValueText, CompareValue, SetValue) are
// plain members that dispatch to the virtual Do-operations of the strategy they
// are called on; ValueStrategyOf picks the strategy for a property.
#pragma once

#include <string>

#include "runtime/VarRec.h"
#include "model/AccessStrategyIP_Base.h"

namespace qvx {

class TIPDoubleWithUnit;
class TQvxInterpreter_Virtual;

class TASIP_Default : public TAccessStrategyIP_Base {
  QVX_ACCESS_STRATEGY(TASIP_Default, TAccessStrategyIP_Base)

public:
  // The property's own strategy when it descends from TASIP_Default, else TASIP_Default.
  static const TASIP_Default& ValueStrategyOf(const TQvxIntrinsicProperty* AIntrinsicProperty);

  // True.
  bool DoGetIsValidForReading(TQvxIntrinsicProperty* AIntrinsicProperty) const override;
  // Not read-only.
  bool DoGetIsValidForWriting(TQvxIntrinsicProperty* AIntrinsicProperty) const override;
  // True.
  bool DoGetChildrenArePublished(TQvxIntrinsicProperty* AIntrinsicProperty) const override;
  // The name by which the registered object accessor of the property writes it
  // in commands; empty when no accessor serves it.
  std::string DoGetAsCommandParam(TQvxIntrinsicProperty* AIntrinsicProperty) const override;

  // The number AValue holds, converted from storage units to the presentation
  // unit of the property's quantity in the system of units of APresentationContext
  // (Exception "No system of units was found." when none applies). A value that
  // is no number comes back as it is.
  virtual TVarRec DoGetPresentationValue(TIPDoubleWithUnit* ADoubleProperty, const TVarRec& AValue,
                                         TObject* APresentationContext) const;
  // The property's CompareValue.
  virtual int DoCompareValue(TQvxIntrinsicProperty* AIntrinsicProperty, const TVarRec& AVarRec) const;
  // The property's saved value; Exception "<strategy>.DoGetValue called with wrong
  // var type" when the value does not fit a variant record.
  virtual TVarRec DoGetValue(TQvxIntrinsicProperty* AIntrinsicProperty) const;
  // "True"/"False", the text, the untranslated enumeration string, "%d", the
  // number with the default digits, the referenced object's name or
  // "<not assigned>"; empty for other kinds.
  virtual std::string DoGetValueText(TQvxIntrinsicProperty* AIntrinsicProperty) const;
  // Builds "set <property> <value>" ("rename <owner> <value>" for the property
  // "Name"), and runs it when the interpreter predicts success (a rename always
  // runs, so that the interpreter reports why a name is refused). The property
  // is never written directly; false when nothing ran or the command failed.
  virtual bool DoSetValue(TQvxIntrinsicProperty* AIntrinsicProperty, const TVarRec& AValue,
                          TQvxInterpreter_Virtual* AInterpreter) const;

  // Check, cast, then the Do-operation of this strategy (AInterpreter is cast
  // the same way to the interpreter; EArgumentNilException without one).
  TVarRec GetValue(TObject* AIntrinsicProperty) const;
  std::string GetValueText(TObject* AIntrinsicProperty) const;
  int CompareValue(TQvxIntrinsicProperty* AIntrinsicProperty, const TVarRec& AVarRec) const;
  bool SetValue(TObject* AIntrinsicProperty, const TVarRec& AValue, TObject* AInterpreter) const;

protected:
  // The property itself, EArgumentNilException for none.
  TQvxIntrinsicProperty* RequiredProperty(TObject* AIntrinsicProperty) const;
  // Predicts, then runs: the common end of the set and rename paths.
  static bool RunCommand(TQvxInterpreter_Virtual* AInterpreter, const std::string& ACommand,
                         const TConstArray& AParameters, bool AAlwaysRun);
};

// Unit initialisation: registers the strategy as the default (without force).
void InitializeAccessStrategyIP_Default();

}  // namespace qvx
