// Access strategies of the shared properties of an aggregate (AggregateList.h).
//
// A shared property is a copy; its strategy answers every question from the
// members' real properties (the source properties): the value and text of the
// members when they agree, "<Various>" when they differ, readable in a phase
// only when every member shows the same text, writable only when no member's
// property is read-only, and as a command parameter the members' parameters in
// one set ("(Soil_1.Gamma Soil_2.Gamma)"), so that one set command changes
// every member.
//
// A source list with an empty entry (a member that lost the property before
// the next rebuild) answers as for differing values: "<Various>", not readable
// in a phase and not writable, so a stale shared property never writes to part
// of a selection.
#pragma once

#include <string>
#include <vector>

#include "model/AccessStrategyIP_Model.h"

namespace qvx {

class TQvxIntrinsicProperty;

// The value "<Various>" as a value (untranslated) and the text shown (translated).
const std::string& VariousValuesText();
std::string VariousValuesCaption();

class TASIP_Aggregate : public TASIP_Model {
  QVX_ACCESS_STRATEGY(TASIP_Aggregate, TASIP_Model)

public:
  // The source properties, one entry per member in order (null where the
  // member lacks the property).
  virtual std::vector<TQvxIntrinsicProperty*> CreateSourceIntrinsicPropertyList(
      TQvxIntrinsicProperty* AIntrinsicProperty, bool AResolvePhase) const;

  bool HasVariousValues(TObject* AIntrinsicProperty, TObject* APhase) const override;
  bool DoGetIsValidForReadingInPhase(TQvxIntrinsicProperty* AIP, TQvxBasePhase* APhase) const override;
  bool DoGetIsValidForWriting(TQvxIntrinsicProperty* AIntrinsicProperty) const override;
  bool DoGetChildrenArePublished(TQvxIntrinsicProperty* AIntrinsicProperty) const override;
  std::string DoGetAsCommandParam(TQvxIntrinsicProperty* AIntrinsicProperty) const override;
  TVarRec DoGetValueInPhase(TQvxIntrinsicProperty* AIP, TQvxBasePhase* APhase) const override;
  using TASIP_Model::DoGetValueTextInPhase;
  std::string DoGetValueTextInPhase(TQvxIntrinsicProperty* AIP, TQvxBasePhase* APhase,
                                    TQuantityType& AQuantityType) const override;
  using TASIP_Model::DoSetValue;
  // Locks the aggregate for the duration of the set command, then the shared
  // property takes the value when the command succeeded.
  bool DoSetValue(TQvxIntrinsicProperty* AIP, const TVarRec& AValue, TQvxInterpreter_Virtual* AInterpreter,
                  TQvxBasePhase* APhase) const override;
};

// The properties of an aggregated root feature: the sources are the
// properties of the members' features of exactly the feature's class.
class TASIP_AggregateUF : public TASIP_Aggregate {
  QVX_ACCESS_STRATEGY(TASIP_AggregateUF, TASIP_Aggregate)

public:
  std::vector<TQvxIntrinsicProperty*> CreateSourceIntrinsicPropertyList(TQvxIntrinsicProperty* AIntrinsicProperty,
                                                                        bool AResolvePhase) const override;
  // Every member feature's property has the value of the first one's.
  bool DoGetIsValidForReading(TQvxIntrinsicProperty* AIntrinsicProperty) const override;
};

// The same for staged features: the members' staged features, read in the
// aggregate's current phase; writable only with a current phase and for a
// property that supports stages.
class TASIP_AggregateStagedUF : public TASIP_AggregateUF {
  QVX_ACCESS_STRATEGY(TASIP_AggregateStagedUF, TASIP_AggregateUF)

public:
  bool IsInStagedMode() const override { return true; }
  std::vector<TQvxIntrinsicProperty*> CreateSourceIntrinsicPropertyList(TQvxIntrinsicProperty* AIntrinsicProperty,
                                                                        bool AResolvePhase) const override;
  bool DoGetIsValidForReading(TQvxIntrinsicProperty* AIntrinsicProperty) const override;
  bool DoGetIsValidForWriting(TQvxIntrinsicProperty* AIntrinsicProperty) const override;
};

// The properties of a nested aggregated feature: the sources are the
// properties of the members' features behind it.
class TASIP_AggregateNestedUF : public TASIP_Aggregate {
  QVX_ACCESS_STRATEGY(TASIP_AggregateNestedUF, TASIP_Aggregate)

public:
  std::vector<TQvxIntrinsicProperty*> CreateSourceIntrinsicPropertyList(TQvxIntrinsicProperty* AIntrinsicProperty,
                                                                        bool AResolvePhase) const override;
  bool DoGetIsValidForReading(TQvxIntrinsicProperty* AIntrinsicProperty) const override;
};

class TASIP_AggregateNestedStagedUF : public TASIP_AggregateNestedUF {
  QVX_ACCESS_STRATEGY(TASIP_AggregateNestedStagedUF, TASIP_AggregateNestedUF)

public:
  bool IsInStagedMode() const override { return true; }
  std::vector<TQvxIntrinsicProperty*> CreateSourceIntrinsicPropertyList(TQvxIntrinsicProperty* AIntrinsicProperty,
                                                                        bool AResolvePhase) const override;
  bool DoGetIsValidForReading(TQvxIntrinsicProperty* AIntrinsicProperty) const override;
  bool DoGetIsValidForWriting(TQvxIntrinsicProperty* AIntrinsicProperty) const override;
};

// A shared property of a property shown inside staged features that does not
// take a phase: TASIP_Aggregate's answers, its own stored value, and a set
// command without phase after which it takes the value in any case.
class TASIP_AggregatePhaselessInStaged : public TASIP_Model_PhaselessInStaged {
  QVX_ACCESS_STRATEGY(TASIP_AggregatePhaselessInStaged, TASIP_Model_PhaselessInStaged)

public:
  bool HasVariousValues(TObject* AIntrinsicProperty, TObject* APhase) const override;
  bool DoGetIsValidForReading(TQvxIntrinsicProperty* AIntrinsicProperty) const override;
  bool DoGetIsValidForWriting(TQvxIntrinsicProperty* AIntrinsicProperty) const override;
  std::string DoGetAsCommandParam(TQvxIntrinsicProperty* AIntrinsicProperty) const override;
  using TASIP_Model_PhaselessInStaged::DoGetValueTextInPhase;
  std::string DoGetValueTextInPhase(TQvxIntrinsicProperty* AIP, TQvxBasePhase* APhase,
                                    TQuantityType& AQuantityType) const override;
  using TASIP_Model_PhaselessInStaged::DoSetValue;
  bool DoSetValue(TQvxIntrinsicProperty* AIP, const TVarRec& AValue, TQvxInterpreter_Virtual* AInterpreter,
                  TQvxBasePhase* APhase) const override;
};

// Never writable.
class TASIP_ReadOnly : public TASIP_Model {
  QVX_ACCESS_STRATEGY(TASIP_ReadOnly, TASIP_Model)

public:
  bool DoGetIsValidForWriting(TQvxIntrinsicProperty*) const override { return false; }
};

}  // namespace qvx
