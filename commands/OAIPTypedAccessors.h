// The accessors of the typed intrinsic properties: what "echo", "info",
// "setproperties", "tabulate" and the scripting requests show of a property's
// value, and the "set" and "multiply" each kind answers.
//
// Value texts, as echo shows them (the user's number format) and as the compact
// form gives them (the format settings asked for):
//   Boolean                 True | False
//   integer, colour         -12 (decimal; a colour is its colour code)
//   number                  2.500 (the property's accurate digits)
//   number with a unit      2.500 m (in the presentation unit of the system of
//                           units that applies to the property; storage units
//                           when none applies)
//   text                    "top" (quoted as command text; the compact form
//                           writes line breaks as blanks)
//   password                ******** (never the text)
//   enumeration             "Bottom left" (the declared text of the choice)
//   object reference        Plate_1 (its command name), a list (Plate_1 Plate_2),
//                           <not assigned> for none
//   table, XY list          [1, 2, 3, 0] (row-major, invariant numbers)
//   advanced table          [0.1, 20, 0.2, 40] (row-major, presentation values,
//                           invariant numbers)
//   BLOB, image             <20 bytes>
//   system of units         m, kN, day (length, force and time)
//   staged wrapper          the value of its phaseless property
//
// "set" takes the value in the same form: a Boolean, an integer, a number (in
// the presentation unit for a number with a unit), a text, a choice's text or
// index, an object, a table as its bracketed text; BLOBs copy another BLOB
// property. A read-only property, or a value the property refuses, fails the
// command with a message and leaves the value. Systems of units and staged
// wrappers have no "set". "multiply" scales numbers (integers rounded, half
// away from zero) and refuses every other kind with "Cannot multiply this
// property.".
//
// RegisterTypedPropertyAccessors registers one accessor per kind (after the
// general property accessor, which serves every other property).
#pragma once

#include <string>

#include "commands/OAQvxIntrinsicProperty.h"

namespace qvx {

class TSystemOfUnits;

// The base of the typed accessors: the value text in given format settings.
class TOAIPTyped : public TOAQvxIntrinsicProperty {
  QVX_ASSOCIATION_CLASS(TOAIPTyped, TOAQvxIntrinsicProperty)

public:
  explicit TOAIPTyped(TConstructKey AKey) : TOAQvxIntrinsicProperty(AKey) {}

  using TOAQvxIntrinsicProperty::ValueToCompactText;
  // ValueText in the user's format settings.
  std::string _ValueToText(TQvxIntrinsicProperty* AProperty, TObjectDetailLevel ADetail, int ADepth) const override;
  // ValueText, compact, in the settings given.
  std::string ValueToCompactText(TQvxIntrinsicProperty* AProperty, const TFormatSettings& ASettings) const override;
  // Only the number kinds multiply.
  bool CanMultiply(TQvxIntrinsicProperty* AProperty) const override;

  // The value's text; ACompact asks for one line.
  virtual std::string ValueText(TQvxIntrinsicProperty* AProperty, const TFormatSettings& ASettings,
                                bool ACompact) const = 0;

  // The "set" runner of the value patterns: refuses a read-only property, then
  // SetFromParameters; an error the property raises becomes the command's error.
  void ComSetValue(TObject* ATarget, TCommandParameterList* AParameters, TCommandOutput& AOutput, bool APredictionOnly);

  // The system of units in which a property shows its value: the one that applies
  // to it, else one of storage units.
  static const TSystemOfUnits* SystemOfUnitsFor(TQvxIntrinsicProperty* AProperty);

protected:
  // Writes the value the parameters give (APredictionOnly: only checks them;
  // a problem goes to the output as an error).
  virtual void SetFromParameters(TQvxIntrinsicProperty* AProperty, TCommandParameterList* AParameters,
                                 TCommandOutput& AOutput, bool APredictionOnly) {}
  // Adds the kind's "set" to AOwn (the inherited "set", a copy from a source
  // object, stays when the kind adds none).
  virtual void AddSetCommand(TEasyCommandList& AOwn) {}
  std::unique_ptr<TQvxCommandList> CreateCommands() override;
  // Removes the command of that name from the list (freed).
  static void RemoveCommand(TQvxCommandList& AList, const std::string& AName);
};

// Registration of one accessor per property kind (unit start and end).
void RegisterTypedPropertyAccessors();
void UnregisterTypedPropertyAccessors();
// True while they are registered.
bool TypedPropertyAccessorsRegistered();

}  // namespace qvx
