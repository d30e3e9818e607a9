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
#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Exceptions.h"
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

struct TTemplate {
  std::string Bytes;
  // The BLOB an input can replace: the table, column and row id.
  struct TBlob {
    std::string Table;
    std::string Column;
    long long Row = 0;
  };
  std::vector<TBlob> Blobs;
};

std::string ReadBytes(const std::string& AFile) {
  std::ifstream in(AFile, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs ASql with the blob bound to its one parameter (may be null); false on failure.
bool ExecuteWithBlob(const std::string& AFile, const std::string& ASql, const std::uint8_t* AData, std::size_t ASize) {
  sqlite3* db = nullptr;
  bool ok = sqlite3_open(AFile.c_str(), &db) == SQLITE_OK;
  // A scratch copy: no journal, no waiting for the disk.
  ok = ok &&
       sqlite3_exec(db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF", nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_stmt* statement = nullptr;
  ok = ok && sqlite3_prepare_v2(db, ASql.c_str(), -1, &statement, nullptr) == SQLITE_OK;
  ok = ok && sqlite3_bind_blob(statement, 1, ASize ? static_cast<const void*>(AData) : "", static_cast<int>(ASize),
                               SQLITE_TRANSIENT) == SQLITE_OK;
  ok = ok && sqlite3_step(statement) == SQLITE_DONE;
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return ok;
}

// The BLOB of a row as stored.
std::string ReadBlob(const std::string& AFile, const TTemplate::TBlob& ABlob) {
  sqlite3* db = nullptr;
  std::string bytes;
  if (sqlite3_open_v2(AFile.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    const std::string sql = "SELECT " + ABlob.Column + " FROM " + ABlob.Table + " WHERE id = ?";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_bind_int64(statement, 1, ABlob.Row) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW) {
      const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, 0));
      bytes.assign(data ? data : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return bytes;
}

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
  result.Bytes = ReadBytes(file);
  // An undamaged template loads whole; an error here is a fault of the target.
  Load(file);
  return result;
}

const std::vector<TTemplate>& Templates() {
  static const std::vector<TTemplate> templates = [] {
    std::vector<TTemplate> all{MakeTemplate("mesh2d.db", test::EveryKindFeaturePlan(2)),
                               MakeTemplate("mesh3d.db", test::EveryKindFeaturePlan(3))};
    if (const char* seeds = std::getenv("QVX_DATABASE_MESH_SEEDS")) {
      for (std::size_t t = 0; t < all.size(); ++t) {
        const std::string file = fuzz::TemporaryFolder() + (t == 0 ? "mesh2d.db" : "mesh3d.db");
        for (std::size_t b = 0; b < all[t].Blobs.size(); ++b) {
          std::ofstream out(std::string(seeds) + "/" + (t == 0 ? "plane_" : "tetrahedra_") + std::to_string(b) + ".bin",
                            std::ios::binary);
          out << static_cast<char>(t | (b << 1)) << ReadBlob(file, all[t].Blobs[b]);
        }
      }
    }
    return all;
  }();
  return templates;
}

}  // namespace database_mesh_fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  using namespace database_mesh_fuzz;
  qvx::fuzz::InitializeOnce([] {
    qvx::initializeProjMgr();
    Templates();
  });
  if (ASize < 1) return 0;
  const TTemplate& chosen = Templates()[AData[0] & 1u];
  const TTemplate::TBlob& blob = chosen.Blobs[(AData[0] >> 1) % chosen.Blobs.size()];
  const std::string file = qvx::fuzz::TemporaryFolder() + "input.db";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(chosen.Bytes.data(), static_cast<std::streamsize>(chosen.Bytes.size()));
  }
  const std::string sql =
      "UPDATE " + blob.Table + " SET " + blob.Column + " = ? WHERE id = " + std::to_string(blob.Row);
  if (!ExecuteWithBlob(file, sql, AData + 1, ASize - 1)) return 0;
  try {
    Load(file);
  } catch (const qvx::Exception&) {}
  return 0;
}
