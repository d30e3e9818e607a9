// A property of a project.
#pragma once

#include <cstdint>

#include "projectdb/FacadeManagedObject.h"

namespace qvx {

class TFMOProject;

// One property per object, despite the plural name: ParameterType tells which property it is, and
// the value itself is held apart, in a TFMDProjectPropertiesData.
class TFMOProjectProperties : public TDBFacadeManagedObject {
  QVX_FMO_CLASS(TFMOProjectProperties, TDBFacadeManagedObject)

public:
  // All fields are fixed here; there are no setters.
  TFMOProjectProperties(TDBId AID, TFMOProject* AProject, TProjectDB::TProjectProperties AParameterType,
                        TProjectDB::TDataInterpretation ADataInterpretation)
      : TDBFacadeManagedObject(AID),
        FProject(AProject),
        FParameterType(AParameterType),
        FDataInterpretation(ADataInterpretation) {}

  TFMOProject* Project() const { return FProject; }
  TProjectDB::TProjectProperties ParameterType() const { return FParameterType; }
  TProjectDB::TDataInterpretation DataInterpretation() const { return FDataInterpretation; }

private:
  // Not deleted by this class; the project must outlive its use here.
  TFMOProject* FProject = nullptr;
  TProjectDB::TProjectProperties FParameterType{};
  TProjectDB::TDataInterpretation FDataInterpretation{};
};

}  // namespace qvx
