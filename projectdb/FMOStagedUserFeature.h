// A staged user feature: a structure or soil part that phases switch on and off.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "platform/os/Guid.h"
#include "projectdb/FacadeManagedObject.h"

namespace qvx {

class TFMOMeshEntity;

class TFMOStagedUserFeature : public TDBFacadeManagedObject {
  QVX_FMO_CLASS(TFMOStagedUserFeature, TDBFacadeManagedObject)

public:
  TFMOStagedUserFeature(TDBId AID, std::string AName, TGUID AIdentification, TFMOMeshEntity* AMeshEntity,
                        TProjectDB::TMeshStructureType AStructureType)
      : TDBFacadeManagedObject(AID),
        FName(std::move(AName)),
        FIdentification(AIdentification),
        FMeshEntity(AMeshEntity),
        FStructureType(AStructureType) {}

  const std::string& Name() const { return FName; }
  // Several features may share one.
  const TGUID& Identification() const { return FIdentification; }
  // The entity the feature lies on.
  TFMOMeshEntity* MeshEntity() const { return FMeshEntity; }
  TProjectDB::TMeshStructureType StructureType() const { return FStructureType; }

private:
  std::string FName;
  TGUID FIdentification;
  TFMOMeshEntity* FMeshEntity = nullptr;
  TProjectDB::TMeshStructureType FStructureType{};
};

}  // namespace qvx
