// Access strategies of model properties: every operation takes the phase in
// which the property is read or written. TASIP_StagedUF serves the properties
// of staged user features, whose values depend on the phase;
// TASIP_Model_PhaselessInStaged serves properties shown inside staged features
// that do not. Writing never changes a property directly: it builds a "set"
// (or, for "Name", a "rename") command and hands it to the command
// interpreter, so every edit is an undoable command.
#pragma once

#include <string>

#include "runtime/VarRec.h"
#include "model/AccessStrategyIP_Default.h"
#include "objects/SystemOfUnits.h"

namespace qvx {

class TQvxBasePhase;
class TUnit_Abstract;

class TASIP_Model : public TASIP_Default {
  QVX_ACCESS_STRATEGY(TASIP_Model, TASIP_Default)

public:
  // The property's strategy when it descends from TASIP_Model, else TASIP_Model.
  static const TASIP_Model& GetASIP_Model_ForIP(const TQvxIntrinsicProperty* AIP);

  // ---- the operations of a phase (the phase is ignored here)
  virtual int DoCompareValueInPhase(TQvxIntrinsicProperty* AIP, const TVarRec& AVarRec, TQvxBasePhase* APhase) const;
  virtual TVarRec DoGetValueInPhase(TQvxIntrinsicProperty* AIP, TQvxBasePhase* APhase) const;
  virtual std::string DoGetValueTextInPhase(TQvxIntrinsicProperty* AIP, TQvxBasePhase* APhase) const;
  // A staged wrapper shows the text of its property in the phase (without
  // phase: of the source feature's own property), leaving the quantity type as
  // it was; any other property its default text, with the quantity type of a
  // value with unit (qtDummy otherwise).
  virtual std::string DoGetValueTextInPhase(TQvxIntrinsicProperty* AIP, TQvxBasePhase* APhase,
                                            TQuantityType& AQuantityType) const;
  // A value with unit in that unit's presentation form with the default digit
  // count; otherwise the default text.
  virtual std::string DoGetValueTextUsingUnit(TQvxIntrinsicProperty* AIP, const TUnit_Abstract* AUnit) const;
  virtual std::string DoGetValueTextUsingUnitInPhase(TQvxIntrinsicProperty* AIP, TQvxBasePhase* APhase,
                                                     const TUnit_Abstract* AUnit) const;
  // "rename <owner> <value>" for "Name" (always run); otherwise "set <property>
  // [<phase>] <value>" (the phase when the property takes one and a phase is
  // given), run only when the interpreter predicts success.
  virtual bool DoSetValue(TQvxIntrinsicProperty* AIP, const TVarRec& AValue, TQvxInterpreter_Virtual* AInterpreter,
                          TQvxBasePhase* APhase) const;
  // Without a phase: the form above with none.
  bool DoSetValue(TQvxIntrinsicProperty* AIP, const TVarRec& AValue,
                  TQvxInterpreter_Virtual* AInterpreter) const override {
    return DoSetValue(AIP, AValue, AInterpreter, nullptr);
  }
  virtual bool PropertyTakesPhase(TQvxIntrinsicProperty* AIP) const { return true; }
  virtual bool DoGetIsValidForReadingInPhase(TQvxIntrinsicProperty* AIP, TQvxBasePhase* APhase) const;
  virtual bool DoGetIsValidForWritingInPhase(TQvxIntrinsicProperty* AIP, TQvxBasePhase* APhase) const;
  virtual bool ShowIPName(TQvxIntrinsicProperty* AIntrinsicProperty) const { return true; }

  // ---- checked entry points (the argument check, the casts, then the operation)
  using TASIP_Default::GetIsValidForReading;
  using TASIP_Default::GetIsValidForWriting;
  using TASIP_Default::GetValue;
  using TASIP_Default::GetValueText;
  using TASIP_Default::CompareValue;
  using TASIP_Default::SetValue;
  bool GetIsValidForReading(TObject* AIntrinsicProperty, TObject* APhase) const;
  bool GetIsValidForWriting(TObject* AIntrinsicProperty, TObject* APhase) const;
  int CompareValue(TObject* AIntrinsicProperty, const TVarRec& AVarRec, TObject* APhase) const;
  TVarRec GetValue(TObject* AIntrinsicProperty, TObject* APhase) const;
  std::string GetValueText(TObject* AIntrinsicProperty, TObject* APhase) const;
  std::string GetValueText(TObject* AIntrinsicProperty, TObject* APhase, TQuantityType& AQuantityType) const;
  std::string GetValueTextUsingUnit(TObject* AIntrinsicProperty, TObject* APhase, const TUnit_Abstract* AUnit) const;
  bool SetValue(TObject* AIntrinsicProperty, const TVarRec& AValue, TObject* AInterpreter, TObject* APhase) const;

protected:
  // The phase argument: null, or a phase (EInvalidCast for anything else).
  static TQvxBasePhase* PhaseOf(TObject* APhase);
};

class TASIP_StagedUF : public TASIP_Model {
  QVX_ACCESS_STRATEGY(TASIP_StagedUF, TASIP_Model)

public:
  bool IsInStagedMode() const override { return true; }
  // Without phase the property itself; a staged wrapper's property in the phase
  // when the phase has explicit values (none otherwise: nothing is made by
  // reading); a property of a value set itself. Exception "Unexpected IP type:
  // %s owned by %s" for any other property.
  TQvxIntrinsicProperty* ResolveIPForPhase(TQvxIntrinsicProperty* AIP, TQvxBasePhase* APhase) const;
  // On the resolved property; a phase without explicit values reads as no
  // value (a nil pointer record) and an empty text.
  TVarRec DoGetValueInPhase(TQvxIntrinsicProperty* AIP, TQvxBasePhase* APhase) const override;
  std::string DoGetValueTextInPhase(TQvxIntrinsicProperty* AIP, TQvxBasePhase* APhase) const override;
  using TASIP_Model::DoGetValueTextInPhase;
  // Always "set <property> <phase or nil> <value>", run without prediction.
  bool DoSetValue(TQvxIntrinsicProperty* AIP, const TVarRec& AValue, TQvxInterpreter_Virtual* AInterpreter,
                  TQvxBasePhase* APhase) const override;
  using TASIP_Model::DoSetValue;
};

class TASIP_Model_PhaselessInStaged : public TASIP_Model {
  QVX_ACCESS_STRATEGY(TASIP_Model_PhaselessInStaged, TASIP_Model)

public:
  bool PropertyTakesPhase(TQvxIntrinsicProperty*) const override { return false; }
};

}  // namespace qvx
