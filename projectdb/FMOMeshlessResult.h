// A result of a step stored without a mesh (a global value).
#pragma once

#include <cstdint>

#include "projectdb/FacadeManagedObject.h"

namespace qvx {

class TFMOStep;

// A value of a step with no mesh entity behind it, hence no data layout, unlike
// TFMOMeshEntityResult. It is also not completed later: there are no setters, so size and
// interpretation stay as constructed.
class TFMOMeshlessResult : public TDBFacadeManagedObject {
  QVX_FMO_CLASS(TFMOMeshlessResult, TDBFacadeManagedObject)

public:
  // Takes the interpretation unchanged, so diFloat stays diFloat here.
  TFMOMeshlessResult(TDBId AID, TFMOStep* AStep, std::int32_t AComponentSize, TProjectDB::TCreator ACreator,
                     TProjectDB::TResultVariable AResultVariable, TProjectDB::TDataInterpretation ADataInterpretation)
      : TDBFacadeManagedObject(AID),
        FStep(AStep),
        FComponentSize(AComponentSize),
        FCreator(ACreator),
        FResultVariable(AResultVariable),
        FDataInterpretation(ADataInterpretation) {}

  TFMOStep* Step() const { return FStep; }
  // Component size of the data as stored.
  std::int32_t ComponentSize() const { return FComponentSize; }
  TProjectDB::TCreator Creator() const { return FCreator; }
  TProjectDB::TResultVariable ResultVariable() const { return FResultVariable; }
  TProjectDB::TDataInterpretation DataInterpretation() const { return FDataInterpretation; }

private:
  // Not deleted by this class; the step must outlive its use here.
  TFMOStep* FStep = nullptr;
  // Signed 32-bit, while mesh entity results use an unsigned 64-bit size; watch the conversion
  // when handling both.
  std::int32_t FComponentSize{};
  TProjectDB::TCreator FCreator{};
  TProjectDB::TResultVariable FResultVariable{};
  TProjectDB::TDataInterpretation FDataInterpretation{};
};

}  // namespace qvx
