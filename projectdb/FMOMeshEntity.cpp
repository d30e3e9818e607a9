/*
 * Works out how many 64-bit entries one component of a mesh entity takes, from the entity's
 * application.
 */
#include "projectdb/FMOMeshEntity.h"

#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "projectdb/FMOMeshComponentType.h"

namespace qvx {

std::uint64_t TFMOMeshEntity::GetComponentNodeCount() const {
  using namespace TProjectDB;
  switch (FApplication) {
    case appFullElement:
      // Just this case needs the component type; the fixed sizes below work with a null one.
      if (!FMeshComponentType) throw Exception(Format("Mesh entity \"%s\" has no mesh component type", {FName}));
      return FMeshComponentType->NodeCount();
    case appPartialNodal:
    case appPartialIntegrationPoint:
    // Shared by the two partial cases above.
    case appAuxiliaryElement: return 2;
    case appPartialElement: return 1;
    default: throw Exception(Format("Unsupported mesh entity application (%d)", {static_cast<int>(Ord(FApplication))}));
  }
}

}  // namespace qvx
