// Fuzz target: the mesh of a project database loaded into an empty data model
// (TNDMMeshLoader::LoadMesh), as the step data loader does when a database
// project opens. Two small databases of every feature kind the loader builds
// (test::EveryKindFeaturePlan of 2 and 3 dimensions) are the templates; an input's first byte picks the template (bit
// 0) and which of its BLOBs the rest of the input replaces (the rest of the byte, counted over the mesh's coordinates,
// then the mesh entities' component data by id). Bad bytes must end in a clear error (a qvx::Exception), never in a
// crash, a leak or a hang.
//
// With QVX_DATABASE_MESH_SEEDS=<folder> in the environment the first run
// writes one seed per template and BLOB (the BLOB as written) into the folder.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Exceptions.h"
#include "fuzz/support/DatabaseBlobFuzzing.h"
#include "fuzz/support/FuzzSupport.h"
#include "model/SystemOfUnits_DataModel.h"
#include "model/datamodel/MshGeometry.h"
#include "projectdb/FMOMesh.h"
#include "projectdb/ProjectDBFacade.h"
#include "project/manager/NDMMeshLoader.h"
#include "project/manager/ProjMgrInit.h"
#include "tests/support/FeatureDatabaseWriter.h"
#include "tests/support/PhaseDatabaseWriter.h"

namespace database_mesh_fuzz {

using namespace qvx;
using namespace qvx::TProjectDB;

// Nodes above this count are not loaded (a damaged mesh must not make one input run long).
constexpr std::int64_t MaxNodes = 100'000;

using TTemplate = fuzz::TDatabaseTemplate;
using fuzz::ReadFileBytes;

void Load(const std::string& AFile) {
  const std::unique_ptr<TProjectDBFacade> facade = test::OpenDatabaseReadOnly(AFile);
  for (TFMOMesh* mesh : facade->EnumerateMeshesOfProject(facade->GetProject())) {
    if (mesh->NodeCount() > MaxNodes) return;
    TDataModel model(nullptr, GetDefaultStorageSystemOfUnits(), nullptr);
    model.SetIs3D(mesh->Dimension() == 3);
    TNDMMeshLoader::LoadMesh(*facade, *mesh, model);
    return;
  }
}

TTemplate MakeTemplate(const std::string& AName, const test::TFeatureDatabasePlan& APlan) {
  const std::string file = fuzz::TemporaryFolder() + AName;
  const test::TWrittenFeatureDatabase written = test::WriteFeatureDatabase(file, APlan);
  TTemplate result;
  result.Blobs.push_back({"mesh", "coordinates", static_cast<long long>(written.Mesh)});
  for (const TDBId entity : written.Entities)
    result.Blobs.push_back({"mesh_entity", "data", static_cast<long long>(entity)});
  result.Bytes = ReadFileBytes(file);
  // An undamaged template loads whole; an error here is a fault of the target.
  Load(file);
  return result;
}

const std::vector<TTemplate>& Templates() {
  static const std::vector<TTemplate> templates = [] {
    std::vector<TTemplate> all{MakeTemplate("mesh2d.db", test::EveryKindFeaturePlan(2)),
                               MakeTemplate("mesh3d.db", test::EveryKindFeaturePlan(3))};
    fuzz::WriteBlobSeeds("QVX_DATABASE_MESH_SEEDS", all,
                         {fuzz::TemporaryFolder() + "mesh2d.db", fuzz::TemporaryFolder() + "mesh3d.db"},
                         {"plane", "tetrahedra"});
    return all;
  }();
  return templates;
}

}  // namespace database_mesh_fuzz

QVX_FUZZ_TARGET(DatabaseMesh, AData, ASize) {
  using namespace database_mesh_fuzz;
  qvx::fuzz::InitializeOnce([] {
    qvx::initializeProjMgr();
    Templates();
  });
  if (ASize < 1) return 0;
  const TTemplate& chosen = Templates()[AData[0] & 1u];
  const TTemplate::TBlob& blob = chosen.Blobs[(AData[0] >> 1) % chosen.Blobs.size()];
  const std::string file = qvx::fuzz::TemporaryFolder() + "input.db";
  if (!qvx::fuzz::WriteWithBlob(chosen, blob, file, AData + 1, ASize - 1)) return 0;
  try {
    Load(file);
  } catch (const qvx::Exception&) {}
  return 0;
}
