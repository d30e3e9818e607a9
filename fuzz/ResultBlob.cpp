// Fuzz target: result BLOBs read by the database value supplier. The canonical
// project databases (the two tetrahedra and the plane strip) are written once;
// for each input one stored result BLOB is replaced by the input's bytes (after
// the first byte, which chooses the database and the result), and the supplier
// fetches every mapped variable of that result's variable at every location of
// its mesh entity: in the stored layout, per element node, per stress point and
// smoothed, alone and with each element. Whatever the bytes, a fetch gives the
// values asked for or none, or a clear error; never a read past a BLOB.
//
// With QVX_RESULT_BLOB_SEEDS=<folder> in the environment the first run writes
// one seed per database and result (the BLOB as written) into the folder.
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Exceptions.h"
#include "core/HiddenSettings.h"
#include "fuzz/support/FuzzSupport.h"
#include "projectdb/FMDMeshEntityComponentData.h"
#include "projectdb/FMOMeshComponentType.h"
#include "projectdb/FMOMeshEntityResult.h"
#include "results/FacadeResultValuesSupplier.h"
#include "results/ResultsInit.h"
#include "results/varmapping/SQLiteDataProvider_VariableMappingRegistry.h"
#include "results/varmapping/VarMappingInit.h"
#include "tests/support/SupplierFixtures.h"

namespace result_blob_fuzz {

using namespace qvx;
using namespace qvx::TProjectDB;

// Locations asked per entity at most, so that one input stays fast.
constexpr std::uint64_t MaxLocations = 64;

// One database: its file, a writer connection that replaces BLOBs, the
// project the supplier reads it through, and its results in row order.
struct TDatabase {
  std::string File;
  sqlite3* Writer = nullptr;
  std::unique_ptr<test::TSupplierProject> Project;
  TDBId Step = NullDBId;  // the step the project is moved to
  struct TRow {
    TDBId Id = NullDBId;
    TFMOMeshEntityResult* Result = nullptr;
    std::vector<std::uint8_t> Original;
  };
  std::vector<TRow> Rows;
  bool Is3D = true;
};

void Replace(sqlite3* AWriter, TDBId ARow, const std::uint8_t* AData, std::size_t ASize) {
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(AWriter, "UPDATE result SET data = ? WHERE id = ?", -1, &statement, nullptr);
  static const std::uint8_t none = 0;
  sqlite3_bind_blob(statement, 1, ASize ? AData : &none, static_cast<int>(ASize), SQLITE_TRANSIENT);
  sqlite3_bind_int64(statement, 2, static_cast<sqlite3_int64>(ARow));
  sqlite3_step(statement);
  sqlite3_finalize(statement);
}

TDatabase* Open(const std::string& AName, bool AIs3D) {
  auto* database = new TDatabase;
  database->File = fuzz::TemporaryFolder() + AName + ".db";
  const test::TWrittenProject written =
      AIs3D ? test::WriteTwoTetrahedraProject(database->File) : test::WriteTriangleStripProject(database->File);
  database->Is3D = AIs3D;
  database->Project = std::make_unique<test::TSupplierProject>(test::TCanonicalDatabase{database->File, written},
                                                               AIs3D ? ptQuelto3DComplete : ptQuelto2DX);
  database->Step = written.Steps[1];
  sqlite3_open(database->File.c_str(), &database->Writer);
  // Two writes per input: no waiting for the disk, the journal in memory.
  sqlite3_exec(database->Writer, "PRAGMA synchronous=OFF; PRAGMA journal_mode=MEMORY", nullptr, nullptr, nullptr);
  TProjectDBFacade& facade = database->Project->Facade;
  TFMOStep* step = database->Project->Step(database->Step);
  for (TFMOMesh* mesh : facade.EnumerateMeshesOfProject(facade.GetProject()))
    for (TFMOMeshEntity* entity : facade.EnumerateMeshEntitiesOfMesh(mesh))
      for (TFMOMeshEntityResult* result : facade.EnumerateMeshEntityResultsOfMeshEntityInStep(step, entity))
        if (result->Creator() != crDerivedResultsGenerator && database->Rows.size() < 128)
          database->Rows.push_back({TFMOId::Get(result), result, {}});
  for (TDatabase::TRow& row : database->Rows) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(database->Writer, "SELECT data FROM result WHERE id = ?", -1, &statement, nullptr);
    sqlite3_bind_int64(statement, 1, static_cast<sqlite3_int64>(row.Id));
    if (sqlite3_step(statement) == SQLITE_ROW) {
      const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement, 0));
      row.Original.assign(bytes, bytes + sqlite3_column_bytes(statement, 0));
    }
    sqlite3_finalize(statement);
  }
  if (const char* seeds = std::getenv("QVX_RESULT_BLOB_SEEDS"))
    for (std::size_t i = 0; i < database->Rows.size(); ++i) {
      std::ofstream out(std::string(seeds) + "/" + AName + "_" + std::to_string(i) + ".bin", std::ios::binary);
      out.put(static_cast<char>((i << 1) | (AIs3D ? 0 : 1)));
      out.write(reinterpret_cast<const char*>(database->Rows[i].Original.data()),
                static_cast<std::streamsize>(database->Rows[i].Original.size()));
    }
  return database;
}

// Runs AAction; a clear error ends only that action.
template <class F>
void Try(F&& AAction) {
  try {
    AAction();
  } catch (const Exception&) {}
}

// What the library derived and keeps, for every entity.
void ForgetDerived(TProjectDBFacade& AFacade) {
  for (TFMOMesh* mesh : AFacade.EnumerateMeshesOfProject(AFacade.GetProject()))
    for (TFMOMeshEntity* entity : AFacade.EnumerateMeshEntitiesOfMesh(mesh))
      Try([&] { AFacade.ClearCachedResultByMeshEntity(entity); });
}

// Asks, and checks that an answer has the size asked for.
void Ask(const TMappedVariableQuery& AQuery) {
  Try([&] {
    std::int32_t actual = 0;
    const TOptional<std::vector<double>> values = TFacadeResultValuesSupplier::GetResultDataFor(AQuery, actual);
    if (values.HasValue() && values.GetValue().size() != static_cast<std::size_t>(AQuery.RequestedSize))
      __builtin_trap();
  });
}

// The node numbers of the entity's first components (its component data).
std::vector<std::int32_t> NodesOf(TProjectDBFacade& AFacade, TFMOMeshEntity* AEntity) {
  std::vector<std::int32_t> nodes;
  Try([&] {
    const auto data = AFacade.GetMeshEntityComponentData(AEntity);
    const TDataOwningStrategy* block = data ? data->DataOwningStrategy() : nullptr;
    const std::uint64_t count = block ? block->Size() / 8 : 0;
    for (std::uint64_t i = 0; i < count && nodes.size() < MaxLocations; ++i)
      nodes.push_back(static_cast<std::int32_t>(TValueGatherer<std::uint64_t>::GetValue(block, i)));
  });
  return nodes;
}

// The distinct entries of the mapping table that read the variable, per dimension (gathered once).
const std::vector<TMappedVariable>& MappedVariablesOf(TResultVariable AVariable, bool AIs3D) {
  static const auto* byVariable = [] {
    auto* table = new std::map<std::pair<TResultVariable, bool>, std::vector<TMappedVariable>>;
    TSQLiteDataProvider_VariableMappingRegistry::EnumerateMappings(
        [&](TContourType AContourType, TStructureType AStructureType, std::int32_t ADimension) {
          for (const TMappedVariable& entry : TSQLiteDataProvider_VariableMappingRegistry::GetMappedVariablesFor(
                   AContourType, AStructureType, ADimension == 3)) {
            auto& list = (*table)[{entry.ResultVariable, ADimension == 3}];
            if (std::find(list.begin(), list.end(), entry) == list.end()) list.push_back(entry);
          }
        });
    return table;
  }();
  static const std::vector<TMappedVariable> none;
  const auto it = byVariable->find({AVariable, AIs3D});
  return it == byVariable->end() ? none : it->second;
}

void FetchEverything(TDatabase& ADatabase, const TDatabase::TRow& ARow) {
  TProjectDBFacade& facade = ADatabase.Project->Facade;
  TFMOMeshEntity* entity = ARow.Result->MeshEntity();
  const TResultVariable variable = ARow.Result->ResultVariable();
  const std::vector<std::int32_t> nodes = NodesOf(facade, entity);
  const auto elements = static_cast<std::int32_t>(std::min<std::uint64_t>(entity->ComponentCount(), MaxLocations));
  std::vector<TMappedVariable> mapped = MappedVariablesOf(variable, ADatabase.Is3D);
  // The stored vector whole, as well as what the mapping table takes of it.
  mapped.push_back(TMappedVariable(variable, ARow.Result->ComponentSize(), 0, TMappedVariableOperation::mvoSimpleCopy));
  for (const TMappedVariable& entry : mapped) {
    TMappedVariableQuery query;
    query.MappedVariable = entry;
    query.MeshEntity = entity;
    query.RequestedSize =
        entry.Operation == TMappedVariableOperation::mvoComputeLength ? 1 : static_cast<std::int32_t>(entry.Size);
    for (const TDataLayout layout : {dlNodal, dlSmoothNodal, dlStressPoint, dlElement, dlMeshEntity}) {
      query.DataLayout = layout;
      if (layout == dlNodal || layout == dlSmoothNodal) {
        for (const std::int32_t node : nodes) {
          query.GlobalResultIndex = node;
          query.LocalResultIndex = -1;
          Ask(query);
          query.LocalResultIndex = 0;
          Ask(query);
        }
      } else {
        const std::int32_t count = layout == dlMeshEntity ? 1 : layout == dlElement ? elements : elements * 4;
        for (std::int32_t i = 0; i <= std::min<std::int32_t>(count, static_cast<std::int32_t>(MaxLocations)); ++i) {
          query.GlobalResultIndex = i;
          query.LocalResultIndex = -1;
          Ask(query);
        }
      }
    }
  }
}

}  // namespace result_blob_fuzz

QVX_FUZZ_TARGET(ResultBlob, AData, ASize) {
  using namespace result_blob_fuzz;
  static TDatabase* databases[2] = {};
  qvx::fuzz::InitializeOnce([] {
    initializeResults();
    initializeVarMapping();
    SetHiddenSetting("ENABLE_NDM", true);
    TFacadeResultValuesSupplier::Initialize();
    databases[0] = Open("tetrahedra", true);
    databases[1] = Open("strip", false);
    MappedVariablesOf(rvNone, true);
  });
  if (ASize == 0) return 0;
  TDatabase& database = *databases[AData[0] & 1];
  if (database.Rows.empty()) return 0;
  const TDatabase::TRow& row = database.Rows[static_cast<std::size_t>(AData[0] >> 1) % database.Rows.size()];
  Replace(database.Writer, row.Id, AData + 1, ASize - 1);
  // A fresh cache, and nothing the library derived from the bytes before.
  ForgetDerived(database.Project->Facade);
  TFacadeResultValuesSupplier::HandleProjectDestroyed(database.Project->Manager.get());
  Try([&] { database.Project->Initialize(database.Step); });
  FetchEverything(database, row);
  TFacadeResultValuesSupplier::HandleProjectDestroyed(database.Project->Manager.get());
  Replace(database.Writer, row.Id, row.Original.data(), row.Original.size());
  ForgetDerived(database.Project->Facade);
  return 0;
}
