// A material of a project, and the project's null material (the material of
// features that have none).
#pragma once

#include <string>
#include <utility>

#include "platform/os/Guid.h"
#include "projectdb/FacadeManagedObject.h"

namespace qvx {

class TFMOProject;

class TFMOMaterial : public TDBFacadeManagedObject {
  QVX_FMO_CLASS(TFMOMaterial, TDBFacadeManagedObject)

public:
  TFMOMaterial(TDBId AID, TFMOProject* AProject, std::string AName, TGUID AMaterialGUID, TFMOMaterial* AParentMaterial)
      : TDBFacadeManagedObject(AID),
        FName(std::move(AName)),
        FParentMaterial(AParentMaterial),
        FProject(AProject),
        FGUID(AMaterialGUID) {}

  const std::string& Name() const { return FName; }
  // The material this one is a child of; null for a top-level material.
  TFMOMaterial* ParentMaterial() const { return FParentMaterial; }
  TFMOProject* Project() const { return FProject; }
  const TGUID& GUID() const { return FGUID; }

private:
  std::string FName;
  TFMOMaterial* FParentMaterial = nullptr;
  TFMOProject* FProject = nullptr;
  TGUID FGUID;
};

// Name "NULL_MATERIAL", the all-zero GUID, no parent.
class TFMONullMaterial : public TFMOMaterial {
  QVX_FMO_CLASS(TFMONullMaterial, TFMOMaterial)

public:
  static constexpr const char* NullMaterialName = "NULL_MATERIAL";

  TFMONullMaterial(TDBId AID, TFMOProject* AProject)
      : TFMOMaterial(AID, AProject, NullMaterialName, TGUID{}, nullptr) {}
};

}  // namespace qvx
