// A mesh component type: the element type and integration method of the
// components of mesh entities. Node and stress-point counts come from the
// element-topology library.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "projectdb/FacadeManagedObject.h"

namespace qvx {

class TFMOMeshComponentType : public TDBFacadeManagedObject {
  QVX_FMO_CLASS(TFMOMeshComponentType, TDBFacadeManagedObject)

public:
  TFMOMeshComponentType(TDBId AID, std::string ADescription, TProjectDB::TMeshElementType AMeshElementType,
                        TProjectDB::TIntegrationMethodType AIntegrationMethodType)
      : TDBFacadeManagedObject(AID),
        FDescription(std::move(ADescription)),
        FMeshElementType(AMeshElementType),
        FIntegrationMethodType(AIntegrationMethodType) {}

  const std::string& Description() const { return FDescription; }
  TProjectDB::TMeshElementType MeshElementType() const { return FMeshElementType; }
  TProjectDB::TIntegrationMethodType IntegrationMethodType() const { return FIntegrationMethodType; }

  // Number of nodes of the element type.
  std::uint64_t NodeCount() const;
  // Number of integration points of the element type and method (0 when none).
  std::uint64_t StressPointCount() const;

private:
  std::string FDescription;
  TProjectDB::TMeshElementType FMeshElementType{};
  TProjectDB::TIntegrationMethodType FIntegrationMethodType{};
};

}  // namespace qvx
