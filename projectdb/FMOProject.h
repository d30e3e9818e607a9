// A project of the database.
#pragma once

#include <cstdint>

#include "platform/os/Guid.h"
#include "projectdb/FacadeManagedObject.h"

namespace qvx {

class TFMOProject : public TDBFacadeManagedObject {
  QVX_FMO_CLASS(TFMOProject, TDBFacadeManagedObject)

public:
  TFMOProject(TDBId AID, TGUID AIdentification) : TDBFacadeManagedObject(AID), FIdentification(AIdentification) {}

  // The identification GUID of the project.
  const TGUID& Identification() const { return FIdentification; }

private:
  TGUID FIdentification;
};

}  // namespace qvx
