// Damaged project databases (tests/support/DamagedDatabases.h), one table of
// damages per kind of fault: each ends in a clear error naming the file, the
// table and the row, never in a crash, another row's values or a foreign
// exception. What the canonical databases read stays as it was (the other tests
// of the library and the facade).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "projectdb/FMOMaterial.h"
#include "projectdb/FMOMesh.h"
#include "projectdb/FMOMeshEntity.h"
#include "projectdb/FMOMeshEntityResult.h"
#include "projectdb/FMOPhase.h"
#include "projectdb/FMOProject.h"
#include "projectdb/FMOStagedUserFeature.h"
#include "projectdb/FMOStep.h"
#include "projectdb/FacadeManagedDataOwningStrategies.h"
#include "projectdb/FacadeManagedDataStressPointTransformer.h"
#include "projectdb/FacadeManagedObjectsContainer.h"
#include "projectdb/ProjectDBFacade.h"
#include "projectdb/SQLiteApi.h"
#include "projectdb/SQLiteApiInternal.h"
#include "tests/support/CanonicalDatabases.h"
#include "tests/support/CoarseFileTimes.h"
#include "tests/support/CountingSqliteVfs.h"
#include "tests/support/DamagedDatabases.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ProjectDatabaseReader.h"
#include "tests/support/RawSqlite.h"
#include "tests/support/SQLiteApiTesting.h"
#include "tests/support/TransformerDatabases.h"

using namespace qvx;
using namespace qvx::TProjectDB;
using namespace qvx::test;

namespace damaged_database_test {

std::string IdText(std::uint64_t AId) { return std::to_string(AId); }

const TWrittenProject& Strip() { return TriangleStripDatabase().Project; }
const std::string& StripFile() { return TriangleStripDatabase().File; }

// A number the canonical strip database holds (a row id found by a query, say).
std::uint64_t StripValue(const std::string& AQuery) {
  return static_cast<std::uint64_t>(QueryRawInteger(StripFile(), AQuery));
}

// The page size of a database file's bytes (its header's).
std::size_t PageSizeOf(const std::string& ABytes) {
  const std::size_t size =
      static_cast<std::size_t>(static_cast<unsigned char>(ABytes.at(16))) << 8 | static_cast<unsigned char>(ABytes[17]);
  return size == 1 ? 65536 : size;
}

// The pages of a kind ("leaf", "internal", "overflow") of the object AObject (any object: ""), as SQLite's page
// statistics list them, ascending.
std::vector<std::uint64_t> PagesOfKind(const std::string& AFile, const std::string& AKind,
                                       const std::string& AObject = "") {
  std::vector<std::uint64_t> pages;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(AFile.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT pageno FROM dbstat WHERE pagetype = ?1 AND (?2 = '' OR name = ?2) ORDER BY 1",
                           -1, &statement, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(statement, 1, AKind.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(statement, 2, AObject.c_str(), -1, SQLITE_TRANSIENT);
      while (sqlite3_step(statement) == SQLITE_ROW)
        pages.push_back(static_cast<std::uint64_t>(sqlite3_column_int64(statement, 0)));
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return pages;
}

// Sleeps until just after the clock's next whole second.
void WaitForTheNextSecond() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  std::this_thread::sleep_for(std::chrono::nanoseconds(1'000'000'000 - now.tv_nsec + 5'000'000));
}

// How reading a file whole ends: the description of the failure (the
// library's for a failure of the library), or "" when it reads whole.
std::string FailureOf(const std::function<void()>& ARead) {
  try {
    ARead();
  } catch (const ESQLiteApi& e) {
    return e.Detail().empty() ? e.Message() : e.Detail();
  } catch (const Exception& e) {
    return e.Message();
  }
  return {};
}

// The file read as the viewer reads it: the project tree through the facade,
// then the values of every result.
void ReadThroughFacade(const std::string& AFile) {
  TProjectDBFacade facade;
  if (facade.Connect(AFile, true) != TDBFacade::dbsConnected)
    throw EProjectDBFacade("cannot connect: " + TSQLiteApi::LastErrorMessage());
  TFMOProject* project = facade.GetProject();
  std::vector<TFMOStep*> steps;
  for (TFMOPhase* phase : facade.EnumeratePhasesOfProject(project))
    for (TFMOStep* step : facade.EnumerateStepsOfPhase(phase)) steps.push_back(step);
  for (TFMOMesh* mesh : facade.EnumerateMeshesOfProject(project))
    for (TFMOMeshEntity* entity : facade.EnumerateMeshEntitiesOfMesh(mesh)) {
      facade.GetMeshEntityComponentData(entity);
      for (TFMOStep* step : steps)
        for (TFMOMeshEntityResult* result : facade.EnumerateMeshEntityResultsOfMeshEntityInStep(step, entity))
          facade.CreateMeshEntityResultData(result);
    }
}

// The file read through the gateway, every walk and BLOB.
void ReadThroughGateway(const std::string& AFile) {
  TSQLiteApi api;
  if (api.OpenDatabase(AFile, true) != 0) throw EProjectDBFacade("cannot open: " + TSQLiteApi::LastErrorMessage());
  ReadWholeProjectDatabase(api);
}

// One damage: SQL on a copy of the strip database, and a fragment of the
// failure reading the copy must end in (after the file and table, which every
// failure names).
struct TDamage {
  const char* Name;
  std::string Sql;
  std::string Table;
  std::string Detail;
};

void ExpectClearFailures(const std::vector<TDamage>& ADamages, void (*ARead)(const std::string&)) {
  for (const TDamage& damage : ADamages) {
    SCOPED_TRACE(damage.Name);
    ScopedTempFolder folder;
    const std::string file = DamagedCopy(StripFile(), folder, damage.Sql);
    const std::string failure = FailureOf([&] { ARead(file); });
    EXPECT_NE(failure.find(file + ", table " + damage.Table + ": "), std::string::npos) << failure;
    EXPECT_NE(failure.find(damage.Detail), std::string::npos) << failure;
  }
}

}  // namespace damaged_database_test

using damaged_database_test::ExpectClearFailures;
using damaged_database_test::FailureOf;
using damaged_database_test::IdText;
using damaged_database_test::ReadThroughFacade;
using damaged_database_test::ReadThroughGateway;
using damaged_database_test::Strip;
using damaged_database_test::StripFile;
using damaged_database_test::StripValue;

TEST(DamagedDatabases, AFileWhoseSchemaIsNotTheLibrarysIsRefusedAtOpen) {
  const std::string mesh = IdText(Strip().MeshId);
  struct TCase {
    const char* Name;
    std::string Sql;
    std::string Detail;
  };
  const TCase cases[] = {
      // Two meshes of one id: the node count of one, the coordinates of the other.
      {"a mesh whose id is no row id, twice",
       "UPDATE sqlite_schema SET sql = replace(sql, 'id INTEGER PRIMARY KEY', 'id INTEGER') WHERE name = 'mesh';",
       "the table mesh is defined otherwise"},
      {"results whose id is no row id",
       "UPDATE sqlite_schema SET sql = replace(sql, 'id INTEGER PRIMARY KEY', 'id INTEGER') WHERE name = 'result'",
       "the table result is defined otherwise"},
      {"endless projects",
       "DROP TABLE project; CREATE VIEW project(id, guid) AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
       "SELECT i + 1 FROM n) SELECT i, NULL FROM n",
       "a view project stands where the table belongs"},
      {"endless steps",
       "DROP TABLE step; CREATE VIEW step(id, phase_id, number) AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
       "SELECT i + 1 FROM n) SELECT i, 1, i FROM n",
       "a view step stands where the table belongs"},
      {"endless links",
       "DROP TABLE mesh_entity_link; CREATE VIEW mesh_entity_link(id, source_id, target_id, link_type) AS "
       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT i, 1, 1, 10 FROM n",
       "a view mesh_entity_link stands where the table belongs"},
      {"a trigger", "CREATE TRIGGER wipe AFTER INSERT ON result BEGIN DELETE FROM step; END",
       "it holds a trigger wipe of its own"},
      {"a table of its own", "CREATE TABLE notes(x)", "it holds a table notes of its own"},
      {"an index missing", "DROP INDEX result_by_step", "the index result_by_step is missing"},
      {"a table missing", "DROP TABLE global_result", "the table global_result is missing"},
      {"another type of column",
       "UPDATE sqlite_schema SET sql = replace(sql, 'node_count INTEGER NOT NULL', 'node_count TEXT') "
       "WHERE name = 'mesh'",
       "the table mesh is defined otherwise"},
      {"two tables on one b-tree",
       "UPDATE sqlite_schema SET rootpage = (SELECT rootpage FROM sqlite_schema WHERE name = 'step') "
       "WHERE name = 'phase'",
       "the table phase and the table step share their pages"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ScopedTempFolder folder;
    const std::string file = DamagedCopy(StripFile(), folder, c.Sql);
    if (std::string(c.Name) == "a mesh whose id is no row id, twice")
      ExecuteRawSql(file, "UPDATE mesh SET id = " + mesh +
                              "; INSERT INTO mesh SELECT id, project_id, dimension, "
                              "node_count * 50, coordinates FROM mesh");
    TSQLiteApi api;
    EXPECT_EQ(api.OpenDatabase(file, true), TABULON_NOT_PROJECT_DATABASE);
    const std::string message = TSQLiteApi::LastErrorMessage();
    EXPECT_NE(
        message.find(file + ", table sqlite_schema: the schema is not the one of a project database: " + c.Detail),
        std::string::npos)
        << message;
    TProjectDBFacade facade;
    EXPECT_EQ(facade.Connect(file, true), TDBFacade::dbsNotConnected);
  }
}

TEST(DamagedDatabases, AnIdOf0IsRefusedWhereverARowHasIt) {
  const std::string step = IdText(StripValue("SELECT min(id) FROM step WHERE phase_id = " + IdText(Strip().RootPhase)));
  const std::string plateType =
      IdText(StripValue("SELECT component_type_id FROM mesh_entity WHERE id = " + IdText(Strip().PlateEntity)));
  const std::string root = IdText(Strip().RootPhase);
  ExpectClearFailures(
      {
          // Read as another step: the root step would show another phase's displacements.
          {"step 0",
           "UPDATE result SET step_id = 0 WHERE step_id = " + step + "; UPDATE step SET id = 0 WHERE id = " + step,
           "step", "row 0: column id is 0, which is no row's id"},
          // Read as the soil's type: the plate's 3-node lines as 6-node triangles.
          {"component type 0",
           "UPDATE mesh_entity SET component_type_id = 0 WHERE component_type_id = " + plateType +
               "; UPDATE mesh_component_type SET id = 0 WHERE id = " + plateType,
           "mesh_entity", "row " + IdText(Strip().PlateEntity) + ": column component_type_id is 0"},
          // Taken for "no parent": every step would vanish.
          {"root phase 0",
           "UPDATE phase SET parent_id = 0 WHERE parent_id = " + root +
               "; UPDATE step SET phase_id = 0 WHERE "
               "phase_id = " +
               root + "; UPDATE phase_parameter SET phase_id = 0 WHERE phase_id = " + root +
               "; UPDATE suf_phase_state SET phase_id = 0 WHERE phase_id = " + root +
               "; UPDATE phase SET id = 0 WHERE id = " + root,
           "phase", "row 0: column id is 0, which is no row's id"},
          {"material 0",
           "UPDATE suf_phase_state SET material_id = 0 WHERE material_id = " + IdText(Strip().Materials[2]) +
               "; UPDATE material SET id = 0 WHERE id = " + IdText(Strip().Materials[2]),
           "material", "row 0: column id is 0, which is no row's id"},
      },
      ReadThroughFacade);
}

TEST(DamagedDatabases, AStoredResultIsReadByItsOwnRow) {
  const std::uint64_t displacement =
      StripValue("SELECT min(id) FROM result WHERE variable_id = " + IdText(ToDatabaseId(rvDisplacement)));
  const std::string columns =
      "step_id, variable_id, creator, mesh_entity_id, data_layout, component_size, data_interpretation, data";
  // The variable and the layout a result is asked for by are cut to the widths the program keeps.
  ExpectClearFailures(
      {
          {"variable 43 + 2^16", "UPDATE result SET variable_id = 65579 WHERE id = " + IdText(displacement), "result",
           "row " + IdText(displacement) + ": column variable_id is out of the 16-bit range"},
          {"layout 257", "UPDATE result SET data_layout = 257 WHERE id = " + IdText(displacement), "result",
           "row " + IdText(displacement) + ": column data_layout is out of the 8-bit range"},
      },
      ReadThroughFacade);
  // A second row of one key: asked for by its key, neither can be told from the other.
  ScopedTempFolder folder;
  const std::string file = DamagedCopy(
      StripFile(), folder,
      "INSERT INTO result(" + columns + ") SELECT " + columns + " FROM result WHERE id = " + IdText(displacement));
  const std::uint64_t twin = static_cast<std::uint64_t>(QueryRawInteger(file, "SELECT max(id) FROM result"));
  const std::string failure = FailureOf([&] { ReadThroughFacade(file); });
  EXPECT_EQ(failure.rfind("The values of result ", 0), 0u) << failure;
  EXPECT_NE(failure.find("cannot be made: " + file + ", table result: rows " + IdText(displacement) + " and " +
                         IdText(twin) + " both hold variable 43"),
            std::string::npos)
      << failure;
  // The library refuses to write such a twin.
  TSQLiteApi writer;
  ASSERT_EQ(writer.OpenDatabase(CopyOf(StripFile(), folder, "writable.db"), false), 0);
  const std::string where = " FROM result WHERE id = " + IdText(displacement);
  const std::vector<std::uint8_t> values(StripValue("SELECT length(data)" + where), 0);
  EXPECT_EQ(LibraryStatusOf([&] {
              writer.InsertMeshEntityResult(StripValue("SELECT step_id" + where), ToDatabaseId(rvDisplacement),
                                            ToDatabaseId(crKernel), StripValue("SELECT mesh_entity_id" + where),
                                            StripValue("SELECT data_layout" + where),
                                            StripValue("SELECT component_size" + where),
                                            StripValue("SELECT data_interpretation" + where), values);
            }),
            TABULON_CONSTRAINT);
}

TEST(DamagedDatabases, CountsAreCheckedAgainstTheirDataBeforeAnythingIsAllocated) {
  const TWrittenProject& p = Strip();
  // Counts the facade reads with the project, which size what is made of it.
  ExpectClearFailures(
      {
          {"a mesh of 2^31 - 1 nodes", "UPDATE mesh SET node_count = 2147483647", "mesh",
           "row " + IdText(p.MeshId) + ": column node_count does not fit the coordinates the row holds"},
          {"a soil entity of 2^27 elements",
           "UPDATE mesh_entity SET component_count = 134217728 WHERE id = " + IdText(p.SoilEntities[0]), "mesh_entity",
           "row " + IdText(p.SoilEntities[0]) + ": column component_count does not fit the " +
               IdText(StripValue("SELECT length(data) FROM mesh_entity WHERE id = " + IdText(p.SoilEntities[0]))) +
               " bytes of component data"},
      },
      ReadThroughFacade);
  // Counts the library's conversions read: a count of 2^32 elements would have
  // asked for tens of gigabytes, a component size of 2^40 on an entity without
  // elements for terabytes of smoothing tables.
  const std::uint64_t entityValue =
      StripValue("SELECT min(id) FROM result WHERE data_layout = " + IdText(ToDatabaseId(dlMeshEntity)));
  const std::uint64_t stress =
      StripValue("SELECT min(id) FROM result WHERE variable_id = " + IdText(ToDatabaseId(rvEffectiveStress)));
  struct TCase {
    const char* Name;
    std::string Sql;
    std::uint64_t Result;
    TDataLayout Wanted;
    std::string Failure;  // empty: no values, and no failure
  };
  const TCase cases[] = {
      {"2^32 elements", "UPDATE mesh_entity SET component_count = 4294967296", entityValue, dlNodal,
       "column component_count does not fit the"},
      {"tuples of 2^40 values on no elements",
       "UPDATE mesh_entity SET component_count = 0, data = x'' WHERE id = (SELECT mesh_entity_id FROM result "
       "WHERE id = " +
           IdText(stress) +
           "); UPDATE result SET component_size = 1099511627776, data = x'' WHERE id = " + IdText(stress),
       stress, dlSmoothNodal, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ScopedTempFolder folder;
    const std::string file = DamagedCopy(StripFile(), folder, c.Sql);
    const std::uint64_t variable = static_cast<std::uint64_t>(
        QueryRawInteger(file, "SELECT variable_id FROM result WHERE id = " + IdText(c.Result)));
    const std::uint64_t entity = static_cast<std::uint64_t>(
        QueryRawInteger(file, "SELECT mesh_entity_id FROM result WHERE id = " + IdText(c.Result)));
    const std::uint64_t step =
        static_cast<std::uint64_t>(QueryRawInteger(file, "SELECT step_id FROM result WHERE id = " + IdText(c.Result)));
    TSQLiteApi api;
    ASSERT_EQ(api.OpenDatabase(file, true), 0) << TSQLiteApi::LastErrorMessage();
    TDBId id = NullDBId;
    TOptional<TBlobValue> values;
    std::string message;
    // A row that breaks the schema is said, not answered as no values.
    const int status = LibraryStatusOf(
        [&] {
          values =
              api.CreateDerivedResult(variable, entity, step, ToDatabaseId(c.Wanted), 1, true, false, true, true, id);
        },
        &message);
    if (c.Failure.empty()) {
      ASSERT_EQ(status, NoLibraryFailure) << message;
      ASSERT_TRUE(values.HasValue()) << TSQLiteApi::LastErrorMessage();
      EXPECT_EQ(values.GetValue().FDataOwningStrategy, nullptr);
    } else {
      EXPECT_EQ(status, TABULON_CORRUPT_ROW);
      EXPECT_FALSE(values.HasValue());
      EXPECT_NE(message.find(file + ", table mesh_entity: row " + IdText(entity) + ": " + c.Failure), std::string::npos)
          << message;
    }
  }
}

TEST(DamagedDatabases, AResultsDeclaredSizeAllocatesNothingBeforeItsValuesAreRead) {
  // The stress-point array is made for the component size of the results it
  // gathers: once the first result's values have shown that size.
  ScopedTempFolder folder;
  const std::string file = folder.Path("stress_points.db");
  TDBId stress = NullDBId;
  {
    TSmallDatabase db(file, 2, TwoTrianglesXY);
    const TDBId triangle = db.ComponentType(metTriangleOrder2, imtGaussOrder2);
    const TDBId entity = db.Entity("A", triangle, 1, TriangleA);
    stress = db.Result(entity, rvEffectiveStress, dlStressPoint, 1, diDouble, std::vector<double>{1, 2, 3});
  }
  ExecuteRawSql(file, "UPDATE result SET component_size = 1073741824 WHERE id = " + IdText(stress));
  TReadDatabase read(file);
  TFacadeManagedDataStressPointTransformer transformer(std::make_unique<TTransformerTargetHandler_Vistar>());
  for (TFMOMeshEntity* entity : read.Facade->EnumerateMeshEntitiesOfMesh(read.Mesh)) transformer.AddMeshEntity(entity);
  const std::string message = MessageOf([&] {
    transformer.CreateStressPointResultBLOBs(*read.Facade, read.Step, rvEffectiveStress, 1073741824, diDouble);
  });
  EXPECT_EQ(message.rfind("The values of result " + IdText(stress) + " cannot be made: " + file +
                              ", table result: row " + IdText(stress) + ":",
                          0),
            0u)
      << message;
}

TEST(DamagedDatabases, MemoryTheSystemDoesNotGiveIsAnErrorOfTheProgramsOwn) {
  // Once std::bad_alloc, which no caller of the facade expects.
  EXPECT_THROW(TDataOwningStrategy_OwnedUntyped(std::uint64_t{1} << 62, false), EOutOfMemory);
  struct TStarvedFacade : TProjectDBFacade {
    TFMOProject* DoReadProject() override { throw std::bad_alloc(); }
  };
  TStarvedFacade facade;
  ASSERT_EQ(facade.Connect(StripFile(), true), TDBFacade::dbsConnected);
  EXPECT_EQ(MessageOf([&] { facade.GetProject(); }), "Out of memory");
}

TEST(DamagedDatabases, EmptyTextsReadAsEmptyTexts) {
  const TWrittenProject& p = Strip();
  ScopedTempFolder folder;
  const std::string file = DamagedCopy(StripFile(), folder,
                                       "UPDATE material SET name = NULL WHERE id = " + IdText(p.Materials[0]) +
                                           "; UPDATE mesh_entity SET name = NULL WHERE id = " + IdText(p.PlateEntity) +
                                           "; UPDATE suf SET name = NULL WHERE id = " + IdText(p.PlateFeature) +
                                           "; UPDATE phase SET name = NULL WHERE id = " + IdText(p.Phases[0]));
  {
    TSQLiteApi api;
    ASSERT_EQ(api.OpenDatabase(file, true), 0);
    std::string name = "not read";
    TGUID guid;
    api.GetMaterialInfo(p.Materials[0], name, guid);
    EXPECT_EQ(name, "");
    EXPECT_EQ(guid, CanonicalGuid(21));
  }
  TProjectDBFacade facade;
  ASSERT_EQ(facade.Connect(file, true), TDBFacade::dbsConnected);
  TFMOProject* project = facade.GetProject();
  for (TFMOMaterial* material : facade.EnumerateMaterials(project))
    if (FMOIdOf(material) == p.Materials[0]) {
      EXPECT_EQ(material->Name(), "");
    }
  for (TFMOMesh* mesh : facade.EnumerateMeshesOfProject(project))
    for (TFMOMeshEntity* entity : facade.EnumerateMeshEntitiesOfMesh(mesh)) {
      if (FMOIdOf(entity) != p.PlateEntity) continue;
      EXPECT_EQ(entity->Name(), "");
      for (TFMOStagedUserFeature* feature : facade.EnumerateStagedUserFeatures(entity)) EXPECT_EQ(feature->Name(), "");
    }
  EXPECT_EQ(facade.GetPhase(1, phtMain)->Name(), "");
}

TEST(DamagedDatabases, FailuresKeepTheirCause) {
  const TWrittenProject& p = Strip();
  const std::uint64_t state = StripValue("SELECT min(id) FROM suf_phase_state");
  const std::uint64_t displacement =
      StripValue("SELECT min(id) FROM result WHERE variable_id = " + IdText(ToDatabaseId(rvDisplacement)));
  ExpectClearFailures(
      {
          // Read once as "no material, inactive" while the project read well.
          {"a phase state that cannot be read",
           "UPDATE suf_phase_state SET enabled = 'yes' WHERE id = " + IdText(state), "suf_phase_state",
           "row " + IdText(state) + ": column enabled holds no integer"},
          {"a material that cannot be read", "UPDATE suf_phase_state SET material_id = 'x' WHERE id = " + IdText(state),
           "suf_phase_state", "row " + IdText(state) + ": column material_id holds no integer"},
          // Once "... has mesh component type 1, which the database does not know".
          {"a component type that cannot be read",
           "UPDATE mesh_component_type SET integration_method = 300 WHERE id = " + IdText(Strip().SoilComponentType),
           "mesh_component_type",
           "row " + IdText(Strip().SoilComponentType) + ": column integration_method is out of the 8-bit range"},
          // Once "Attempted to access an empty optional".
          {"a result cut short", "UPDATE result SET data = zeroblob(24) WHERE id = " + IdText(displacement), "result",
           "row " + IdText(displacement) + ": 24 bytes do not fit"},
          // Once "Duplicates not allowed" for the whole project.
          {"a material without GUID", "UPDATE material SET guid = NULL WHERE id = " + IdText(p.Materials[1]),
           "material", "row " + IdText(p.Materials[1]) + ": column guid holds no GUID"},
      },
      ReadThroughFacade);
  // A GUID twice: the materials are named.
  ScopedTempFolder folder;
  const std::string twin =
      DamagedCopy(StripFile(), folder,
                  "UPDATE material SET guid = (SELECT guid FROM material WHERE id = " + IdText(p.Materials[0]) +
                      ") WHERE id = " + IdText(p.Materials[1]),
                  "twin.db");
  EXPECT_EQ(FailureOf([&] { ReadThroughFacade(twin); }), "Materials " + IdText(p.Materials[0]) + " and " +
                                                             IdText(p.Materials[1]) + " have the same GUID " +
                                                             GUIDToString(CanonicalGuid(21)));
  // The library writes neither.
  TSQLiteApi writer;
  ASSERT_EQ(writer.OpenDatabase(CopyOf(StripFile(), folder, "writable.db"), false), 0);
  std::string detail;
  EXPECT_EQ(LibraryStatusOf([&] { writer.InsertMaterial(p.Project, "Sand again", CanonicalGuid(21)); }, &detail),
            TABULON_CONSTRAINT);
  EXPECT_NE(detail.find("material " + IdText(p.Materials[0]) + " has the GUID"), std::string::npos) << detail;
  EXPECT_EQ(LibraryStatusOf([&] { writer.InsertChildMaterial("Clay again", CanonicalGuid(22), p.Materials[0]); }),
            TABULON_CONSTRAINT);
  writer.CloseDatabase();
  const TTabulonEntryPoints& library = TSQLiteApi_Internal::EntryPoints();
  std::uint64_t db = 0;
  ASSERT_EQ(library.openDatabase(&db, folder.Path("writable.db").c_str(), 0), TABULON_OK);
  for (const char* none : {"", static_cast<const char*>(nullptr)}) {
    std::int32_t status = TABULON_OK;
    EXPECT_EQ(library.insertMaterial(db, p.Project, "No GUID", none, &status), TABULON_NULL_ID);
    EXPECT_EQ(status, TABULON_INVALID_ARGUMENT);
  }
  library.closeDatabase(db);
}

TEST(DamagedDatabases, AWalkRefusesRowsADamagedIndexListsUnderAnotherKey) {
  const TWrittenProject& p = Strip();
  struct TCase {
    const char* Name;
    const char* Index;
    std::string Sql;  // run while the index is out of the schema
    std::string Table;
  };
  const std::string firstStep = IdText(p.Steps[0]), secondStep = IdText(p.Steps[1]);
  const TCase cases[] = {
      // Step 1 listing the rows of step 2, shown with step 1's values.
      {"results of another step", "result_by_step",
       "UPDATE result SET step_id = CASE step_id WHEN " + firstStep + " THEN " + secondStep + " WHEN " + secondStep +
           " THEN " + firstStep + " ELSE step_id END",
       "result"},
      {"materials of another project", "material_by_project", "UPDATE material SET project_id = 77", "material"},
      {"children of another material", "material_by_parent",
       "UPDATE material SET parent_id = " + IdText(p.Materials[1]) + " WHERE parent_id = " + IdText(p.Materials[0]),
       "material"},
      {"phases of another project", "phase_by_project", "UPDATE phase SET project_id = 77", "phase"},
      {"meshes of another project", "mesh_by_project", "UPDATE mesh SET project_id = 77", "mesh"},
      {"entities of another mesh", "mesh_entity_by_mesh", "UPDATE mesh_entity SET mesh_id = 77", "mesh_entity"},
      {"features of another entity", "suf_by_mesh_entity",
       "UPDATE suf SET mesh_entity_id = " + IdText(p.SoilEntities[1]) +
           " WHERE mesh_entity_id = " + IdText(p.SoilEntities[0]),
       "suf"},
      {"parameters of another phase", "phase_parameter_by_phase", "UPDATE phase_parameter SET phase_id = 77",
       "phase_parameter"},
      {"properties of another project", "project_property_by_project", "UPDATE project_property SET project_id = 77",
       "project_property"},
      {"feature parameters of another feature", "suf_global_parameter_by_suf",
       "UPDATE suf_global_parameter SET suf_id = 77", "suf_global_parameter"},
      {"results of another entity", "result_by_mesh_entity",
       "UPDATE result SET mesh_entity_id = " + IdText(p.SoilEntities[1]) +
           " WHERE mesh_entity_id = " + IdText(p.SoilEntities[0]),
       "result"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ScopedTempFolder folder;
    const std::string file = CopyWithStaleIndex(StripFile(), folder, c.Index, c.Sql);
    EXPECT_EQ(QueryRawInteger(file, "SELECT count(*) FROM pragma_quick_check WHERE quick_check = 'ok'"), 1);
    const std::string failure = FailureOf([&] { ReadThroughGateway(file); });
    EXPECT_NE(failure.find(file + ", table " + c.Table + ": row "), std::string::npos) << failure;
    // Found by the walk ("it was found by: an index ..."), or by the read of a
    // phase state's material before it ("is not listed by the index ...").
    EXPECT_NE(failure.find(": an index of the table is damaged"), std::string::npos) << failure;
  }
}

// A result the table holds and its index does not list (the index's page lost the entry): asked for by its key, it
// was answered as no result, which the viewer shows as a result the step does not store.
TEST(DamagedDatabases, AResultItsIndexDoesNotListIsDamageNotNoResult) {
  const std::uint64_t displacement =
      StripValue("SELECT min(id) FROM result WHERE variable_id = " + IdText(ToDatabaseId(rvDisplacement)));
  const std::string where = " FROM result WHERE id = " + IdText(displacement);
  const TDBId entity = StripValue("SELECT mesh_entity_id" + where), step = StripValue("SELECT step_id" + where);
  ASSERT_EQ(QueryRawInteger(StripFile(), "SELECT count(*) FROM result WHERE variable_id = " +
                                             IdText(ToDatabaseId(rvIncrementalDisplacement))),
            0);
  const std::string columns =
      "step_id, creator, mesh_entity_id, data_layout, component_size, data_interpretation, data";
  ScopedTempFolder folder;
  const std::string file =
      CopyWithStaleIndex(StripFile(), folder, "result_by_mesh_entity",
                         "INSERT INTO result(variable_id, " + columns + ") SELECT " +
                             IdText(ToDatabaseId(rvIncrementalDisplacement)) + ", " + columns + where);
  TSQLiteApi api;
  ASSERT_EQ(api.OpenDatabase(file, true), 0);
  std::string detail;
  TDBId id = NullDBId;
  // Asked for by its key: found missing from the index.
  EXPECT_EQ(LibraryStatusOf(
                [&] {
                  api.CreateDerivedResult(ToDatabaseId(rvIncrementalDisplacement), entity, step, ToDatabaseId(dlNodal),
                                          1, true, false, false, true, id);
                },
                &detail),
            11 /* SQLITE_CORRUPT */);
  EXPECT_EQ(detail.rfind(file + ", table result: row ", 0), 0u) << detail;
  EXPECT_NE(detail.find("which the table's index does not list: the database is damaged"), std::string::npos) << detail;
  // A variable the table holds nowhere is no result, and said so.
  EXPECT_FALSE(api.CreateDerivedResult(ToDatabaseId(rvIncrementalElasticDisplacement), entity, step,
                                       ToDatabaseId(dlNodal), 1, true, false, false, true, id)
                   .HasValue());
  EXPECT_NE(TSQLiteApi::LastErrorMessage().find("no result of"), std::string::npos) << TSQLiteApi::LastErrorMessage();
}

TEST(DamagedDatabases, AFileLeftInTheMiddleOfAWriteSaysSoWhenOpenedReadOnly) {
  ScopedTempFolder folder;
  const std::string file =
      CopyWithUnfinishedWrite(StripFile(), folder, "UPDATE result SET data = zeroblob(length(data)); DELETE FROM step");
  ASSERT_TRUE(std::filesystem::exists(file + "-journal"));
  {
    TSQLiteApi api;
    EXPECT_EQ(api.OpenDatabase(file, true), SQLITE_READONLY);
    const std::string message = TSQLiteApi::LastErrorMessage();
    EXPECT_NE(message.find(file +
                           ": the file was left in the middle of a change by a program that stopped while "
                           "writing it (its journal \"" +
                           file +
                           "-journal\" lies beside it); open it once "
                           "with write access to roll the unfinished change back"),
              std::string::npos)
        << message;
    EXPECT_EQ(message.find("attempt to write a readonly database"), std::string::npos) << message;
  }
  // Opened for writing, the change is rolled back and the file reads as before.
  {
    TSQLiteApi writer;
    ASSERT_EQ(writer.OpenDatabase(file, false), 0) << TSQLiteApi::LastErrorMessage();
  }
  EXPECT_FALSE(std::filesystem::exists(file + "-journal"));
  EXPECT_EQ(FailureOf([&] { ReadThroughFacade(file); }), "");
  EXPECT_EQ(QueryRawInteger(file, "SELECT count(*) FROM step"),
            QueryRawInteger(StripFile(), "SELECT count(*) FROM step"));
}

TEST(DamagedDatabases, APhaseStatesMaterialIsOneTheMaterialWalksReach) {
  // The walks read the roots of the project and the children of each; a phase
  // state naming a material they cannot reach was read as a state without
  // material while the library named it.
  const TWrittenProject& p = Strip();
  const std::string sand = IdText(p.Materials[0]), clay = IdText(p.Materials[1]), child = IdText(p.ChildMaterial);
  const std::string state =
      IdText(StripValue("SELECT min(id) FROM suf_phase_state WHERE material_id = " + IdText(p.Materials[0])));
  struct TCase {
    const char* Name;
    std::vector<std::string> Steps;
    // An index left stale while ASql runs (none: "").
    const char* Index;
    std::string StaleSql;
    std::string Failure;
  };
  const TCase cases[] = {
      {"parents in a cycle",
       {"UPDATE material SET parent_id = " + child + " WHERE id = " + sand},
       "",
       "",
       "table material: row " + child + ": column parent_id leads back to material " + sand +
           ": the parents form a cycle"},
      {"its own parent",
       {"UPDATE material SET parent_id = id WHERE id = " + sand},
       "",
       "",
       "table material: row " + sand + ": column parent_id leads back to material " + sand},
      {"a parent of no row",
       {"UPDATE material SET parent_id = 999 WHERE id = " + sand},
       "",
       "",
       "table material: row " + sand + ": column parent_id names no material"},
      {"a material of no row",
       {"UPDATE suf_phase_state SET material_id = 999 WHERE id = " + state},
       "",
       "",
       "table suf_phase_state: row " + state + ": column material_id names no material"},
      // The index of the roots lists Sand as Clay's child still.
      {"a root the index of the roots does not list",
       {"UPDATE material SET parent_id = " + clay + " WHERE id = " + sand},
       "material_by_project",
       "UPDATE material SET parent_id = NULL WHERE id = " + sand,
       "table material: row " + sand +
           ": column project_id is not listed by the index material_by_project the material is found through: an "
           "index of the table is damaged"},
      // The index of the children lists the child as a root still.
      {"a child the index of the children does not list",
       {"UPDATE material SET parent_id = NULL WHERE id = " + child,
        "UPDATE suf_phase_state SET material_id = " + child + " WHERE id = " + state},
       "material_by_parent",
       "UPDATE material SET parent_id = " + sand + " WHERE id = " + child,
       "table material: row " + child + ": column parent_id is not listed by the index material_by_parent"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ScopedTempFolder folder;
    std::string file = DamagedCopy(StripFile(), folder, c.Steps);
    if (*c.Index) file = CopyWithStaleIndex(file, folder, c.Index, c.StaleSql, "stale.db");
    EXPECT_EQ(QueryRawInteger(file, "SELECT count(*) FROM pragma_quick_check WHERE quick_check = 'ok'"), 1);
    const std::string failure = FailureOf([&] { ReadThroughFacade(file); });
    EXPECT_NE(failure.find(file + ", " + c.Failure), std::string::npos) << failure;
    // The library answers so for the state, where it named the material before.
    const TTabulonEntryPoints& library = TSQLiteApi_Internal::EntryPoints();
    std::uint64_t db = 0;
    ASSERT_EQ(library.openDatabase(&db, file.c_str(), 1), TABULON_OK);
    std::uint64_t material = 0;
    EXPECT_EQ(library.getMaterialIdOfStagedUserFeature(db, p.RootPhase, p.SoilFeatures[0], &material),
              TABULON_CORRUPT_ROW);
    library.closeDatabase(db);
  }
}

// A page cut short is refused when the file is opened: its missing bytes would read as zeros. A page half
// overwritten is found where a read meets it (an open reads the pages of the schema alone): the read fails naming
// the file once, the table read, and where the file is damaged in the file's own terms, on every way the viewer
// reads a database.
TEST(DamagedDatabases, APageCutShortIsRefusedAtOpenAndOneOverwrittenWhereItIsRead) {
  const std::string original = ScopedTempFolder::ReadPath(StripFile());
  const std::size_t pageSize = damaged_database_test::PageSizeOf(original);
  // The result table's page: a leaf of the table's b-tree in this small file.
  const auto resultPage = static_cast<std::size_t>(
      QueryRawInteger(StripFile(), "SELECT rootpage FROM sqlite_schema WHERE name = 'result'"));
  const std::size_t at = (resultPage - 1) * pageSize;
  ASSERT_EQ(static_cast<unsigned char>(original[at]), 0x0D);
  const auto overwritten = [&](std::size_t AFrom, std::size_t ATo, char AByte) {
    std::string bytes = original;
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(at + AFrom),
              bytes.begin() + static_cast<std::ptrdiff_t>(at + ATo), AByte);
    return bytes;
  };
  const std::string resultPlace = "the database is damaged: page " + std::to_string(resultPage) + ", bytes " +
                                  std::to_string(at) + " to " + std::to_string(at + pageSize - 1) + " of the file";
  const std::string lastPage = std::to_string(original.size() / pageSize);
  struct TCase {
    const char* Name;
    std::string Bytes;
    bool RefusedAtOpen;
    std::string Where;
  };
  const TCase cases[] = {
      {"the last page cut in half", original.substr(0, original.size() - pageSize / 2), true,
       "ends inside page " + lastPage},
      {"the last page cut by a quarter", original.substr(0, original.size() - pageSize / 4), true,
       "ends inside page " + lastPage},
      {"the last page cut off", original.substr(0, original.size() - pageSize), true, "its header counts " + lastPage},
      {"the result page's second half zeroed", overwritten(pageSize / 2, pageSize, '\0'), false, resultPlace},
      {"the result page's second half overwritten", overwritten(pageSize / 2, pageSize, '\x5A'), false, resultPlace},
      {"the result page's first half overwritten", overwritten(0, pageSize / 2, '\x5A'), false, resultPlace},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ScopedTempFolder folder;
    const std::string file = folder.WriteFile("damaged.db", c.Bytes);
    {
      TSQLiteApi api;
      const std::int32_t opened = api.OpenDatabase(file, true);
      std::string message = TSQLiteApi::LastErrorMessage();
      if (c.RefusedAtOpen) {
        EXPECT_NE(opened, 0);
        EXPECT_EQ(message.rfind(file + ": the database is damaged", 0), 0u) << message;
      } else {
        ASSERT_EQ(opened, 0) << message;
        EXPECT_EQ(LibraryStatusOf([&] { ReadWholeProjectDatabase(api); }, &message), 11 /* SQLITE_CORRUPT */);
        EXPECT_EQ(message.rfind(file + ", table result: ", 0), 0u) << message;
      }
      EXPECT_NE(message.find(c.Where), std::string::npos) << message;
      // Said once, in the terms of the file: not in those of SQLite's b-trees.
      EXPECT_EQ(message.find(file, 1), std::string::npos) << message;
      for (const char* internal : {"tree page", "cell", "Rowid", "Fragmentation", "btree", "malformed", "error code"})
        EXPECT_EQ(message.find(internal), std::string::npos) << message;
    }
    TProjectDBFacade facade;
    EXPECT_EQ(facade.Connect(file, true) == TDBFacade::dbsConnected, !c.RefusedAtOpen);
    const std::string failure = FailureOf([&] { ReadThroughFacade(file); });
    EXPECT_NE(failure.find(file), std::string::npos) << failure;
    EXPECT_NE(failure.find("the database is damaged"), std::string::npos) << failure;
  }
  // The undamaged file opens as before.
  EXPECT_EQ(FailureOf([&] { ReadThroughFacade(StripFile()); }), "");
}

// An open reads the pages it uses (the header's and the schema's), whatever the file's size, the first open of a
// file in the process as every later one. Pages are counted as SQLite reads them.
TEST(DamagedDatabases, AnOpenReadsOnlyThePagesItUses) {
  ScopedTempFolder folder;
  const std::string file = CopyOf(StripFile(), folder, "strip.db");
  const auto pageSize = static_cast<std::uint64_t>(QueryRawInteger(file, "PRAGMA page_size"));
  const auto pagesInUse = [&] {
    return static_cast<std::uint64_t>(QueryRawInteger(file, "PRAGMA page_count") -
                                      QueryRawInteger(file, "PRAGMA freelist_count"));
  };
  // The pages one open reads, and its status.
  const auto pagesOfAnOpen = [&](std::int32_t& AStatus) {
    TCountingSqliteVfs counter(file);
    TSQLiteApi api;
    AStatus = api.OpenDatabase(file, true);
    return counter.BytesRead() / pageSize;
  };
  std::int32_t status = 0;
  const std::uint64_t first = pagesOfAnOpen(status);
  ASSERT_EQ(status, 0) << TSQLiteApi::LastErrorMessage();
  EXPECT_LT(first, pagesInUse() / 4);
  EXPECT_EQ(pagesOfAnOpen(status), first);
  // Grown by a property of 4 MB (some 250 pages more), the file opens reading as much as before.
  ExecuteRawSql(file, "INSERT INTO project_property(project_id, property_type, data_interpretation, data) VALUES(" +
                          IdText(Strip().Project) + ", 1, 0, zeroblob(4000000))");
  ASSERT_GT(pagesInUse(), 4 * first + 200);
  EXPECT_EQ(pagesOfAnOpen(status), first);
  ASSERT_EQ(status, 0);
}

// Whatever a check of the file at its open would have skipped (a file system whose time stamps step by a second
// keeps a page damaged within the second of the file's last change from changing its times), an error SQLite
// gives while reading, a row its index lists and its table does not hold, is damage and is said as damage: naming
// the file and, where the check of the table's pages tells, the page. Never read as no row, no result or 0. The
// file is read whole in the process first, then damaged in place with its times set back, then read again.
TEST(DamagedDatabases, APageDamagedInTheSameStateOfItsTimesIsSaidAsDamageWhereAReadMeetsIt) {
  TCoarseFileTimes coarse;
  ASSERT_TRUE(TCoarseFileTimes::Active());
  ScopedTempFolder samples;
  // A strip long enough for results of several pages, which SQLite keeps in chains of overflow pages.
  const std::string longStrip = samples.Path("long.db");
  WriteTriangleStripProject(longStrip, 800);
  struct TCase {
    const char* Name;
    const char* Object;    // whose pages
    const char* PageType;  // dbstat's name of the page's kind
    std::size_t From, To;  // the bytes of the page damaged, in 16ths of a page
    int Byte;              // -1: random bytes
  };
  const TCase cases[] = {
      // Rows of zeros: a result "not found" where the index lists it.
      {"a result page's cells zeroed", "result", "leaf", 8, 16, 0},
      // The mesh's row read as no row: the project read with no mesh at all.
      {"a mesh page's cells of random bytes", "mesh", "leaf", 8, 16, -1},
      {"the index of the results by step zeroed", "result_by_step", "leaf", 0, 16, 0},
      // A result's values broken off after their first page.
      {"a result's chain of pages cut", "result", "overflow", 0, 1, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ScopedTempFolder folder;
    // The first page of its kind (of a chain, one that links to another).
    std::uint64_t page = 0;
    const std::string original = ScopedTempFolder::ReadPath(longStrip);
    for (const std::uint64_t candidate : damaged_database_test::PagesOfKind(longStrip, c.PageType, c.Object)) {
      const std::size_t at = (candidate - 1) * damaged_database_test::PageSizeOf(original);
      if (std::string(c.PageType) != "overflow" || original.compare(at, 4, std::string(4, '\0')) != 0) {
        page = candidate;
        break;
      }
    }
    ASSERT_NE(page, 0u);
    const std::string file = folder.Path("strip.db");
    std::uint64_t intact = 0;
    // The copy read and damaged within one second, so that its times, cut to the second, stay as they were (a
    // machine too busy for that still checks what a read of the damaged file says).
    for (int attempt = 0; attempt < 3; ++attempt) {
      damaged_database_test::WaitForTheNextSecond();
      CopyOf(longStrip, folder, "strip.db");
      struct stat before {};
      ASSERT_EQ(::stat(file.c_str(), &before), 0);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      ASSERT_EQ(FailureOf([&] { ReadThroughFacade(file); }), "");
      {
        TSQLiteApi api;
        ASSERT_EQ(api.OpenDatabase(file, true), 0);
        ReadWholeProjectDatabase(api, &intact);
      }
      std::string bytes = ScopedTempFolder::ReadPath(file);
      const std::size_t pageSize = damaged_database_test::PageSizeOf(bytes);
      std::mt19937 random(static_cast<unsigned>(page));
      for (std::size_t i = c.From * pageSize / 16; i < c.To * pageSize / 16; ++i)
        bytes[(page - 1) * pageSize + i] = static_cast<char>(c.Byte >= 0 ? c.Byte : static_cast<int>(random() & 0xFF));
      {
        std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      }
      const timespec times[2] = {before.st_atim, before.st_mtim};
      ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
      struct stat after {};
      ASSERT_EQ(::stat(file.c_str(), &after), 0);
      if (after.st_ctim.tv_sec == before.st_ctim.tv_sec && after.st_mtim.tv_sec == before.st_mtim.tv_sec) break;
    }
    // Through the gateway, every walk and BLOB; through the facade, the project and every result's values.
    {
      TSQLiteApi api;
      ASSERT_EQ(api.OpenDatabase(file, true), 0);
      std::string detail;
      std::uint64_t read = 0;
      EXPECT_EQ(LibraryStatusOf([&] { ReadWholeProjectDatabase(api, &read); }, &detail), 11 /* SQLITE_CORRUPT */)
          << detail;
      EXPECT_NE(read, intact);
      EXPECT_EQ(detail.rfind(file + ", table ", 0), 0u) << detail;
      EXPECT_NE(detail.find("the database is damaged"), std::string::npos) << detail;
      EXPECT_EQ(detail.find("no result"), std::string::npos) << detail;
    }
    const std::string failure = FailureOf([&] { ReadThroughFacade(file); });
    EXPECT_NE(failure.find(file), std::string::npos) << failure;
    EXPECT_NE(failure.find("the database is damaged"), std::string::npos) << failure;
  }
}

// Every page of the b-trees of a file (tables and indexes) overwritten whole with zeros or random bytes, or its
// first half (its header and the places of its cells) with random bytes, and every link of a BLOB's chain of
// pages cut: read whole through the gateway, the file either reads as the undamaged one (a page no read uses: an
// index the walks do not take) or fails, naming the file and that it is damaged. No damage reads as other rows,
// no rows or other values. (The bytes of a BLOB changed into other values of their kind, on its row's page or on
// its chain's, are not found: SQLite keeps no checksums.)
TEST(DamagedDatabases, EveryPageOfTheFilesTreesDamagedIsSaidOrLeftUnread) {
  ScopedTempFolder samples;
  const std::string longStrip = samples.Path("long.db");
  WriteTriangleStripProject(longStrip, 800);
  const std::string original = ScopedTempFolder::ReadPath(longStrip);
  const std::size_t pageSize = damaged_database_test::PageSizeOf(original);
  std::uint64_t intact = 0;
  {
    TSQLiteApi api;
    ASSERT_EQ(api.OpenDatabase(longStrip, true), 0);
    ReadWholeProjectDatabase(api, &intact);
  }
  const std::vector<std::uint64_t> overflow = damaged_database_test::PagesOfKind(longStrip, "overflow");
  ASSERT_FALSE(overflow.empty());
  int said = 0, unread = 0;
  const auto check = [&](std::uint64_t APage, const std::string& AHow, const std::string& ABytes) {
    SCOPED_TRACE("page " + std::to_string(APage) + ": " + AHow);
    ScopedTempFolder folder;
    const std::string file = folder.WriteFile("damaged.db", ABytes);
    TSQLiteApi api;
    if (api.OpenDatabase(file, true) != 0) {
      // The first page and the schema's are read at the open.
      EXPECT_EQ(TSQLiteApi::LastErrorMessage().rfind(file + ": ", 0), 0u) << TSQLiteApi::LastErrorMessage();
      ++said;
      return;
    }
    std::uint64_t read = 0;
    std::string detail;
    const int status = LibraryStatusOf([&] { ReadWholeProjectDatabase(api, &read); }, &detail);
    if (status == NoLibraryFailure) {
      EXPECT_EQ(read, intact) << "read without an error, as other values";
      ++unread;
      return;
    }
    ++said;
    EXPECT_TRUE(status == 11 || status == 26 || status == TABULON_CORRUPT_ROW) << status << ": " << detail;
    EXPECT_EQ(detail.rfind(file + ", table ", 0), 0u) << detail;
    if (status != TABULON_CORRUPT_ROW) {
      EXPECT_NE(detail.find("the database is damaged"), std::string::npos) << detail;
    }
  };
  std::mt19937 random(29);
  for (std::uint64_t page = 2; page <= original.size() / pageSize; ++page) {
    const std::size_t at = (page - 1) * pageSize;
    if (std::find(overflow.begin(), overflow.end(), page) != overflow.end()) {
      // Its link to the next page (the last page of a chain has none).
      std::string cut = original;
      std::fill_n(cut.begin() + static_cast<std::ptrdiff_t>(at), 4, '\0');
      if (cut != original) check(page, "its link cut", cut);
      continue;
    }
    std::string zeros = original, noise = original, halfNoise = original;
    for (std::size_t i = 0; i < pageSize; ++i) {
      zeros[at + i] = '\0';
      noise[at + i] = static_cast<char>(random() & 0xFF);
      if (i < pageSize / 2) halfNoise[at + i] = static_cast<char>(random() & 0xFF);
    }
    check(page, "zeroed", zeros);
    check(page, "of random bytes", noise);
    check(page, "its first half of random bytes", halfNoise);
  }
  EXPECT_GT(said, 0);
  EXPECT_GT(unread, 0);
}

// A project database in write-ahead-log mode: its last changes may lie in the log beside it alone, where a frame
// damaged ends the log without an error (a value of 600 written last reads as the -400 before it), and SQLite
// makes an index of the log ("-shm") beside the file even to read it. No program of the suite writes such files:
// each is refused, read-only or not, naming the file and why, and nothing is made beside it.
TEST(DamagedDatabases, AFileInWriteAheadLogModeIsRefusedNamingWhyAndNothingIsMadeBesideIt) {
  const std::string change = "UPDATE step SET number = number + 100";
  const auto files = [](const ScopedTempFolder& AFolder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(AFolder.Folder()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  };
  struct TCase {
    const char* Name;
    std::function<std::string(const ScopedTempFolder&)> Make;
    std::string Why;
  };
  const TCase cases[] = {
      {"in WAL mode, its last change in the log beside it",
       [&](const ScopedTempFolder& AFolder) { return CopyInWalMode(StripFile(), AFolder, change, false); },
       "the file is kept in write-ahead-log mode and its log \""},
      {"in WAL mode, its log written back",
       [&](const ScopedTempFolder& AFolder) { return CopyInWalMode(StripFile(), AFolder, change, true); },
       "the file is kept in write-ahead-log mode, which no program of the suite writes"},
      {"a file with a rollback journal and a log beside it",
       [&](const ScopedTempFolder& AFolder) {
         const std::string log = CopyInWalMode(StripFile(), AFolder, change, false, "log.db") + "-wal";
         const std::string file = CopyOf(StripFile(), AFolder, "stray.db");
         std::filesystem::copy_file(log, file + "-wal");
         std::filesystem::remove(AFolder.Path("log.db"));
         std::filesystem::remove(log);
         return file;
       },
       "a write-ahead log lies beside the file (\""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ScopedTempFolder folder;
    const std::string file = c.Make(folder);
    const std::vector<std::string> before = files(folder);
    for (const bool readOnly : {true, false}) {
      SCOPED_TRACE(readOnly ? "read-only" : "writable");
      TSQLiteApi api;
      EXPECT_EQ(api.OpenDatabase(file, readOnly), 14 /* SQLITE_CANTOPEN */);
      const std::string message = TSQLiteApi::LastErrorMessage();
      EXPECT_EQ(message.rfind(file + ": " + c.Why, 0), 0u) << message;
      EXPECT_NE(message.find("which no program of the suite writes"), std::string::npos) << message;
      TProjectDBFacade facade;
      EXPECT_EQ(facade.Connect(file, readOnly), TDBFacade::dbsNotConnected);
      EXPECT_EQ(files(folder), before);
    }
  }
}

// A sector of a failing disk inside a result's or a mesh's BLOB: SQLite keeps no checksums, so the values are
// checked as they are read, once, for what no writer makes: values that are neither numbers of at most 1e35 nor the
// NaN of a value that is absent (a stored NaN with a payload, an infinity, 3e38), coordinates far
// outside the extent of the mesh's others, node numbers outside the mesh. Each is refused naming the file and the row.
TEST(DamagedDatabases, ASectorOfForeignBytesInAResultOrAMeshIsRefusedWhereItsValuesTellIt) {
  const TWrittenProject& p = Strip();
  const std::uint64_t floats = StripValue("SELECT min(id) FROM result WHERE data_interpretation = 1");
  const std::uint64_t doubles = StripValue("SELECT min(id) FROM result WHERE data_interpretation = 2");
  ASSERT_NE(floats, 0u);
  ASSERT_NE(doubles, 0u);
  // The first 512 bytes (or all, when fewer) of a row's BLOB replaced by bytes of the generator's, or by AByte.
  const auto sector = [](const char* ATable, const char* AColumn, std::uint64_t ARow, int AByte) {
    std::mt19937 generator(7);
    std::string hex;
    for (int i = 0; i < 512; ++i) {
      const int byte = AByte >= 0 ? AByte : static_cast<int>(generator() & 0xFF);
      hex += "0123456789ABCDEF"[byte >> 4];
      hex += "0123456789ABCDEF"[byte & 15];
    }
    const std::string column(AColumn), where = " WHERE id = " + IdText(ARow);
    return std::string("UPDATE ") + ATable + " SET " + column + " = CASE WHEN length(" + column + ") <= 512 THEN " +
           "substr(x'" + hex + "', 1, length(" + column + ")) ELSE CAST(x'" + hex + "' || substr(" + column +
           ", 513) AS BLOB) END" + where;
  };
  const std::string mesh = IdText(p.MeshId);
  ExpectClearFailures(
      {
          {"float results of all bits set", sector("result", "data", floats, 0xFF), "result",
           "row " + IdText(floats) +
               ": value 1 is neither a finite number nor the NaN of a value that is absent: the row's values are "
               "damaged"},
          {"an infinite double result",
           "UPDATE result SET data = CAST(substr(data, 1, 8) || x'000000000000F07F' || substr(data, 17) AS BLOB) "
           "WHERE id = " +
               IdText(doubles),
           "result", "row " + IdText(doubles) + ": value 2 is neither a finite number"},
          // Random bytes in some 1 in 20 floats and 4 in 9 doubles; the values the issue saw shown.
          {"a double result beyond 1e35",
           "UPDATE result SET data = CAST(substr(data, 1, 8) || x'039300AA4BDD4DFE' || substr(data, 17) AS BLOB) "
           "WHERE id = " +
               IdText(doubles),
           "result",
           "row " + IdText(doubles) + ": value 2 is -2.500E300, beyond the 1E35 that no calculation exceeds: the " +
               "row's values are damaged"},
          {"a float result beyond 1e35",
           "UPDATE result SET data = CAST(substr(data, 1, 4) || x'E6B1617F' || substr(data, 9) AS BLOB) WHERE id = " +
               IdText(floats),
           "result", "row " + IdText(floats) + ": value 2 is 3.000E38, beyond the 1E35 that no calculation exceeds"},
          {"coordinates of random bytes", sector("mesh", "coordinates", p.MeshId, -1), "mesh",
           "row " + mesh + ": coordinate "},
          // The open said "|u| max: 3 m" for 0.2518 m, in a box of 4 m with a node at 4.3e307.
          {"a node at 4.3e307",
           "UPDATE mesh SET coordinates = CAST(substr(coordinates, 1, 8) || x'B7C99FC7F49DCE7F' || "
           "substr(coordinates, 17) AS BLOB)",
           "mesh", "row " + mesh + ": coordinate 2 of node 1 is 4.3e+307, far outside the extent of the mesh"},
          {"element nodes of random bytes", sector("mesh_entity", "data", p.SoilEntities[0], -1), "mesh_entity",
           "row " + IdText(p.SoilEntities[0]) + ": node number "},
      },
      ReadThroughGateway);
  // As the viewer reads them (its facade): the message itself says why, not the gateway's status alone.
  ScopedTempFolder folder;
  const std::string coordinates = DamagedCopy(StripFile(), folder, sector("mesh", "coordinates", p.MeshId, -1));
  const std::string elements =
      DamagedCopy(StripFile(), folder, sector("mesh_entity", "data", p.SoilEntities[0], -1), "elements.db");
  const auto facadeMessage = [](const std::string& AFile) {
    TProjectDBFacade facade;
    if (facade.Connect(AFile, true) != TDBFacade::dbsConnected) return std::string("cannot connect");
    return MessageOf([&] {
      for (TFMOMesh* mesh : facade.EnumerateMeshesOfProject(facade.GetProject())) {
        facade.CreateNodeCoordinates(mesh);
        for (TFMOMeshEntity* entity : facade.EnumerateMeshEntitiesOfMesh(mesh))
          facade.GetMeshEntityComponentData(entity);
      }
    });
  };
  EXPECT_EQ(facadeMessage(coordinates)
                .rfind("The coordinates of mesh " + mesh + " cannot be read: " + coordinates + ", table mesh: row " +
                           mesh + ": coordinate ",
                       0),
            0u)
      << facadeMessage(coordinates);
  EXPECT_EQ(facadeMessage(elements).rfind("The elements of mesh entity " + IdText(p.SoilEntities[0]) +
                                              " cannot be read: " + elements + ", table mesh_entity: row ",
                                          0),
            0u)
      << facadeMessage(elements);
}

namespace damaged_database_test {

// A copy of the strip database whose table ATable has its first page (the root of its b-tree) overwritten with zeros.
std::string CopyWithTablePageZeroed(const ScopedTempFolder& AFolder, const std::string& ATable) {
  std::string bytes = ScopedTempFolder::ReadPath(StripFile());
  const auto page = static_cast<std::size_t>(QueryRawInteger(
      StripFile(), "SELECT rootpage FROM sqlite_schema WHERE type = 'table' AND name = '" + ATable + "'"));
  const std::size_t size = PageSizeOf(bytes);
  std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>((page - 1) * size), size, '\0');
  return AFolder.WriteFile("damaged.db", bytes);
}

}  // namespace damaged_database_test

// The calls that answer a value alone (whether a row is there, the id a key finds, whether a feature is active, the
// variables derivable, a curve point made or removed), with the page of the table they read damaged: each raises the
// damage naming the file and the table, where it answered "none" (no such phase, no material, no variables). The
// same calls on the undamaged file answer as before.
TEST(DamagedDatabases, ACallThatAnswersAValueAloneSaysTheDamageOfThePageItReads) {
  const TWrittenProject& p = Strip();
  const TGUID clay = CanonicalGuid(22);  // the second soil material's
  const TDBId parameterMaterial = StripValue("SELECT min(material_id) FROM material_parameter");
  const TDBId parameterType =
      StripValue("SELECT min(parameter_type) FROM material_parameter WHERE material_id = " + IdText(parameterMaterial));
  const TDBId statePhase = StripValue("SELECT min(phase_id) FROM suf_phase_state");
  const TDBId stateFeature =
      StripValue("SELECT min(suf_id) FROM suf_phase_state WHERE phase_id = " + IdText(statePhase));
  const TDBId soil = p.SoilEntities[0];
  struct TCase {
    const char* Name;
    std::string Table;
    bool Writable;
    std::function<std::string(TSQLiteApi&)> Call;  // what the call answers, as text
  };
  const auto flag = [](bool AValue) { return std::string(AValue ? "true" : "false"); };
  const TCase cases[] = {
      {"phaseExists", "phase", false, [&](TSQLiteApi& AApi) { return flag(AApi.PhaseExists(p.Phases[0])); }},
      {"stepExists", "step", false, [&](TSQLiteApi& AApi) { return flag(AApi.StepExists(p.Steps[0])); }},
      {"meshExists", "mesh", false, [&](TSQLiteApi& AApi) { return flag(AApi.MeshExists(p.MeshId)); }},
      {"getMaterialId", "material", false, [&](TSQLiteApi& AApi) { return IdText(AApi.GetMaterialId(clay)); }},
      {"getNullMaterialID", "material", false,
       [&](TSQLiteApi& AApi) { return IdText(AApi.GetNullMaterialId(p.Project)); }},
      {"getMaterialParameterDataId", "material_parameter", false,
       [&](TSQLiteApi& AApi) { return IdText(AApi.GetMaterialParameterDataId(parameterMaterial, parameterType)); }},
      {"isStagedUserFeatureActive", "suf_phase_state", false,
       [&](TSQLiteApi& AApi) {
         TGUID material;
         bool enabled = false;
         AApi.GetStagedUserFeaturePhaseState(statePhase, stateFeature, material, enabled);
         return flag(enabled);
       }},
      {"derivedVariablesOnMeshEntity", "mesh_entity", false,
       [&](TSQLiteApi& AApi) {
         return IdText(AApi.GetPossibleVariablesOnMeshEntity(soil, p.Phases[0], {rvDisplacement}).size());
       }},
      {"createCurvePoint", "mesh_entity", true,
       [&](TSQLiteApi& AApi) {
         return flag(AApi.CreateCurvePoint("point", 1, 1, ToDatabaseId(appPartialNodal), soil, ToDatabaseId(crInput)) !=
                     NullDBId);
       }},
      {"deleteCurvePointById", "mesh_entity", true,
       [&](TSQLiteApi& AApi) {
         AApi.DeleteCurvePointById(p.CurvePoint);
         return std::string("deleted");
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    {
      ScopedTempFolder folder;
      TSQLiteApi api;
      ASSERT_EQ(api.OpenDatabase(CopyOf(StripFile(), folder, "intact.db"), !c.Writable), 0);
      std::string answer;
      EXPECT_EQ(LibraryStatusOf([&] { answer = c.Call(api); }), NoLibraryFailure);
      EXPECT_NE(answer, "false");
      EXPECT_NE(answer, IdText(NullDBId));
      EXPECT_NE(answer, "0");
    }
    ScopedTempFolder folder;
    const std::string file = damaged_database_test::CopyWithTablePageZeroed(folder, c.Table);
    TSQLiteApi api;
    ASSERT_EQ(api.OpenDatabase(file, !c.Writable), 0) << TSQLiteApi::LastErrorMessage();
    std::string detail;
    int status = NoLibraryFailure;
    try {
      status = LibraryStatusOf([&] { detail = "answered " + c.Call(api); }, &detail);
    } catch (const Exception& e) {
      detail = e.Message();
    }
    EXPECT_EQ(status, 11 /* SQLITE_CORRUPT */) << detail;
    EXPECT_EQ(detail.rfind(file + ", table " + c.Table + ": ", 0), 0u) << detail;
    EXPECT_NE(detail.find("the database is damaged"), std::string::npos) << detail;
  }
}

// A row that an index lists and its table does not hold (the table's page lost it), met by the reads that found
// their rows through the index and passed over such a row: the features of a mesh (the entity's features left out),
// the soil entities a smoothing over material transitions takes together (the values smoothed without that
// entity's) and the project's null
// material (none). Each ends as damage naming the file and the table.
TEST(DamagedDatabases, ARowAnIndexListsAndItsTableDoesNotHoldIsDamageAlsoWhereItWasPassedOver) {
  const TWrittenProject& p = Strip();
  const TDBId stress = StripValue("SELECT min(id) FROM result WHERE mesh_entity_id = " + IdText(p.SoilEntities[0]) +
                                  " AND variable_id = " + IdText(ToDatabaseId(rvEffectiveStress)));
  const TDBId stressStep = StripValue("SELECT step_id FROM result WHERE id = " + IdText(stress));
  ASSERT_NE(StripValue("SELECT count(*) FROM result WHERE mesh_entity_id = " + IdText(p.SoilEntities[1]) +
                       " AND step_id = " + IdText(stressStep) +
                       " AND variable_id = " + IdText(ToDatabaseId(rvEffectiveStress))),
            0u);
  struct TCase {
    const char* Name;
    const char* Index;
    std::string Sql;  // run while the index is out of the schema
    std::string Table;
    std::function<void(TSQLiteApi&)> Read;
  };
  const TCase cases[] = {
      {"the features of the mesh", "mesh_entity_by_mesh",
       "DELETE FROM mesh_entity WHERE id = " + IdText(p.SoilEntities[1]), "suf",
       [&](TSQLiteApi& AApi) {
         AApi.EnumerateStagedUserFeaturesOfMesh(p.MeshId, [](TDBId, const std::string&, const TGUID&, TDBId, TDBId) {});
       }},
      {"the soil entities smoothed together", "mesh_entity_by_mesh",
       "DELETE FROM mesh_entity WHERE id = " + IdText(p.SoilEntities[1]), "mesh_entity",
       [&](TSQLiteApi& AApi) {
         TDBId id = NullDBId;
         AApi.CreateDerivedResult(ToDatabaseId(rvEffectiveStress), p.SoilEntities[0], stressStep,
                                  ToDatabaseId(dlSmoothNodalIgnoreTransitions), 1, true, false, false, true, id);
       }},
      {"the project's null material", "material_by_project",
       "DELETE FROM material WHERE id = " + IdText(p.NullMaterial), "material",
       [&](TSQLiteApi& AApi) { AApi.GetNullMaterialId(p.Project); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ScopedTempFolder folder;
    const std::string file = CopyWithStaleIndex(StripFile(), folder, c.Index, c.Sql);
    TSQLiteApi api;
    ASSERT_EQ(api.OpenDatabase(file, true), 0);
    std::string detail;
    EXPECT_EQ(LibraryStatusOf([&] { c.Read(api); }, &detail), 11 /* SQLITE_CORRUPT */) << detail;
    EXPECT_EQ(detail.rfind(file + ", table " + c.Table + ": ", 0), 0u) << detail;
    EXPECT_NE(detail.find("is not in the table: the database is damaged"), std::string::npos) << detail;
  }
}
