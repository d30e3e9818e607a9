// One parameter of a material; its value is BLOB data.
#pragma once

#include <cstdint>

#include "projectdb/FacadeManagedObject.h"

namespace qvx {

class TFMOMaterial;

// Describes the parameter without holding its value. The type and interpretation are set at
// construction and have no setters, so a change means a new object.
class TFMOMaterialParameter : public TDBFacadeManagedObject {
  QVX_FMO_CLASS(TFMOMaterialParameter, TDBFacadeManagedObject)

public:
  // Stores the interpretation as given; diFloat is not turned into diDouble here, as it is in
  // TFMOMeshEntityResult.
  TFMOMaterialParameter(TDBId AID, TFMOMaterial* AMaterial, TProjectDB::TMaterialParameterType AParameterType,
                        TProjectDB::TDataInterpretation ADataInterpretation)
      : TDBFacadeManagedObject(AID),
        FMaterial(AMaterial),
        FParameterType(AParameterType),
        FDataInterpretation(ADataInterpretation) {}

  TFMOMaterial* Material() const { return FMaterial; }
  TProjectDB::TMaterialParameterType ParameterType() const { return FParameterType; }
  // Value type of the parameter's data.
  TProjectDB::TDataInterpretation DataInterpretation() const { return FDataInterpretation; }

private:
  // Plain pointer that this class does not delete; the material must outlive the parameter's use
  // of it.
  TFMOMaterial* FMaterial = nullptr;
  TProjectDB::TMaterialParameterType FParameterType{};
  TProjectDB::TDataInterpretation FDataInterpretation{};
};

}  // namespace qvx
