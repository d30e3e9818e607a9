// A result of a step stored on a mesh entity.
#pragma once

#include <cstdint>

#include "projectdb/FacadeManagedObject.h"

namespace qvx {

class TFMOMeshEntity;
class TFMOStep;

class TFMOMeshEntityResult : public TDBFacadeManagedObject {
  QVX_FMO_CLASS(TFMOMeshEntityResult, TDBFacadeManagedObject)

public:
  TFMOMeshEntityResult(TDBId AID, TFMOMeshEntity* AMeshEntity, TFMOStep* AStep, std::uint64_t AComponentSize,
                       TProjectDB::TCreator ACreator, TProjectDB::TResultVariable AResultVariable,
                       TProjectDB::TDataLayout ADataLayout, TProjectDB::TDataInterpretation ADataInterpretation)
      : TDBFacadeManagedObject(AID),
        FMeshEntity(AMeshEntity),
        FStep(AStep),
        FComponentSize(AComponentSize),
        FCreator(ACreator),
        FResultVariable(AResultVariable),
        FDataLayout(ADataLayout),
        FDataInterpretation(ADataInterpretation) {}

  TFMOMeshEntity* MeshEntity() const { return FMeshEntity; }
  TFMOStep* Step() const { return FStep; }
  // Component size of the data; 0 while not yet known.
  std::uint64_t ComponentSize() const { return FComponentSize; }
  TProjectDB::TCreator Creator() const { return FCreator; }
  TProjectDB::TResultVariable ResultVariable() const { return FResultVariable; }
  TProjectDB::TDataLayout DataLayout() const { return FDataLayout; }
  TProjectDB::TDataInterpretation DataInterpretation() const { return FDataInterpretation; }

private:
  TFMOMeshEntity* FMeshEntity = nullptr;
  TFMOStep* FStep = nullptr;
  std::uint64_t FComponentSize{};
  TProjectDB::TCreator FCreator{};
  TProjectDB::TResultVariable FResultVariable{};
  TProjectDB::TDataLayout FDataLayout{};
  TProjectDB::TDataInterpretation FDataInterpretation{};
};

}  // namespace qvx
