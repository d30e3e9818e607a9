// A parameter of a phase.
#pragma once

#include <cstdint>

#include "projectdb/FacadeManagedObject.h"

namespace qvx {

class TFMOPhase;

// Parameters form a tree through ParentParameter, linked from child to parent; a parameter does
// not know its children, so finding them means searching the other parameters.
class TFMOPhaseParameter : public TDBFacadeManagedObject {
  QVX_FMO_CLASS(TFMOPhaseParameter, TDBFacadeManagedObject)

public:
  // The parent has to exist before its children, as the link is set here and has no setter.
  // Nothing checks that the parent belongs to the same phase.
  TFMOPhaseParameter(TDBId AID, TFMOPhase* APhase, TProjectDB::TPhaseParameterType AParameterType,
                     TProjectDB::TCreator ACreator, TProjectDB::TDataInterpretation ADataInterpretation,
                     TFMOPhaseParameter* AParentParameter)
      : TDBFacadeManagedObject(AID),
        FPhase(APhase),
        FParameterType(AParameterType),
        FCreator(ACreator),
        FDataInterpretation(ADataInterpretation),
        FParentParameter(AParentParameter) {}

  TFMOPhase* Phase() const { return FPhase; }
  TProjectDB::TPhaseParameterType ParameterType() const { return FParameterType; }
  TProjectDB::TCreator Creator() const { return FCreator; }
  // Interpretation as passed in, without the widening that mesh entity results apply.
  TProjectDB::TDataInterpretation DataInterpretation() const { return FDataInterpretation; }
  // Null for a top-level parameter.
  TFMOPhaseParameter* ParentParameter() const { return FParentParameter; }

private:
  // Not deleted by this class, nor is the parent parameter.
  TFMOPhase* FPhase = nullptr;
  TProjectDB::TPhaseParameterType FParameterType{};
  TProjectDB::TCreator FCreator{};
  TProjectDB::TDataInterpretation FDataInterpretation{};
  TFMOPhaseParameter* FParentParameter = nullptr;
};

}  // namespace qvx
