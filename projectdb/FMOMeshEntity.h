// A mesh entity: a set of components (elements, or parts of elements) of one
// mesh component type on a mesh, written by one creator for one application.
// Its component data (node numbers or local indices, 64 bits each) is BLOB data.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "projectdb/FacadeManagedObject.h"

namespace qvx {

class TFMOMesh;
class TFMOMeshComponentType;

class TFMOMeshEntity : public TDBFacadeManagedObject {
  QVX_FMO_CLASS(TFMOMeshEntity, TDBFacadeManagedObject)

public:
  TFMOMeshEntity(TDBId AID, TFMOMesh* AMesh, TFMOMeshComponentType* AMeshComponentType, std::string AName,
                 std::uint64_t AComponentCount, TProjectDB::TCreator ACreator, TProjectDB::TApplication AApplication)
      : TDBFacadeManagedObject(AID),
        FMesh(AMesh),
        FMeshComponentType(AMeshComponentType),
        FName(std::move(AName)),
        FComponentCount(AComponentCount),
        FCreator(ACreator),
        FApplication(AApplication) {}

  TFMOMesh* Mesh() const { return FMesh; }
  TFMOMeshComponentType* MeshComponentType() const { return FMeshComponentType; }
  const std::string& Name() const { return FName; }
  std::uint64_t ComponentCount() const { return FComponentCount; }
  TProjectDB::TCreator Creator() const { return FCreator; }
  TProjectDB::TApplication Application() const { return FApplication; }

  // The 64-bit entries one component takes in the component data: the node
  // count of the component type for full elements, 2 for partial-nodal,
  // partial-integration-point and auxiliary elements, 1 for partial elements.
  // Raises Exception "Unsupported mesh entity application (%d)" for any other
  // application, and "Mesh entity "%s" has no mesh component type" for a full
  // element entity without one.
  std::uint64_t GetComponentNodeCount() const;

private:
  TFMOMesh* FMesh = nullptr;
  TFMOMeshComponentType* FMeshComponentType = nullptr;
  std::string FName;
  std::uint64_t FComponentCount = 0;
  TProjectDB::TCreator FCreator{};
  TProjectDB::TApplication FApplication{};
};

}  // namespace qvx
