// Inserts: rows are checked against what they refer to and their data against
// its metadata; a refused insert names its table and leaves nothing behind.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/Exceptions.h"
#include "projectdb/SQLiteApi.h"
#include "tests/support/CanonicalDatabases.h"
#include "tests/support/MessageOf.h"
#include "tests/support/RawSqlite.h"
#include "tests/support/SQLiteApiTesting.h"

using namespace qvx;
using namespace qvx::TProjectDB;
using namespace qvx::test;

namespace tabulon_insert_test {

// Feeds the gateway inserts that the library refuses, then a result too large for one write. The
// first test works through a table of cases on a writable copy of the triangle strip, taking ids
// from the project record that belongs to it, and compares status, file name and table name with
// what each case expects. A row count before and after the cases shows whether anything stayed in
// the file. The second test writes a box project, opens it read-only and compares its
// displacements and connectivity with values computed afresh.
template <class E>
TDBId Id(E AValue) {
  return ToDatabaseId(AValue);
}

// The content is all zeros because the cases that use it turn on lengths, ids or kinds, not on the
// values.
std::vector<std::uint8_t> Bytes(std::size_t ACount) { return std::vector<std::uint8_t>(ACount, 0); }

// The rows of every table of a database file.
long long Rows(const std::string& AFile) {
  // One sum over the listed tables: a stray row in any of them raises it, though the sum can't say
  // which one. A new table is watched only once its name is in this list.
  long long rows = 0;
  for (const char* table : {"project", "phase", "step", "mesh", "mesh_entity", "mesh_entity_link", "variable",
                            "material", "material_parameter", "suf", "suf_phase_state", "suf_global_parameter",
                            "suf_phase_parameter", "result", "global_result", "project_property", "phase_parameter"})
    rows += QueryRawInteger(AFile, std::string("SELECT count(*) FROM ") + table);
  return rows;
}

}  // namespace tabulon_insert_test

using namespace tabulon_insert_test;

TEST(TabulonInsert, DataThatDoesNotFitItsMetadataIsRefused) {
  ScopedTempFolder folder;
  // The strip is shared with other tests, so the inserts go to a copy; the ids recorded for the
  // original hold in it too.
  const std::string file = CopyOf(TriangleStripDatabase().File, folder, "insert.db");
  const TWrittenProject& p = TriangleStripDatabase().Project;
  TSQLiteApi api;
  ASSERT_EQ(api.OpenDatabase(file, false), 0);
  const TDBId soil = p.SoilEntities[0], step = p.Steps[0];
  const TDBId nodes = p.DatabaseNodeCount;
  // Eight numbers divide evenly by 2 and by 4, so the mesh of dimension 4 is refused for its
  // dimension and not for a leftover coordinate.
  const std::vector<double> coordinates(8, 0.0);
  // Insert is stored as a callable so that the loop below can run it where its exception is
  // caught. Table is the table the message names, which for an unknown reference is the one
  // referred to: a mesh of project 999 reports "project", not "mesh".
  struct TCase {
    const char* Name;
    std::function<void()> Insert;
    int Status;
    const char* Table;
  };
  // Soil 1 holds two 6-node triangles with three stress points each.
  const TCase cases[] = {
      {"mesh of dimension 4", [&] { api.InsertMesh(4, 2, p.Project, coordinates); }, TABULON_INVALID_ARGUMENT, "mesh"},
      {"mesh of an unknown project", [&] { api.InsertMesh(2, 2, 999, coordinates); }, TABULON_NOT_FOUND, "project"},
      {"entity with a value missing",
       [&] {
         // One 6-node triangle needs six node numbers and gets five.
         api.InsertMeshEntity("e", 0, p.MeshId, p.SoilComponentType, 1, Id(appFullElement),
                              std::vector<std::uint64_t>(5, 1));
       },
       TABULON_SIZE_MISMATCH, "mesh_entity"},
      {"entity with node number 0",
       [&] {
         // Six numbers, so the size fits and only the value 0 can be refused: node numbers start
         // at 1.
         api.InsertMeshEntity("e", 0, p.MeshId, p.SoilComponentType, 1, Id(appFullElement),
                              std::vector<std::uint64_t>{1, 2, 3, 4, 5, 0});
       },
       TABULON_INVALID_ARGUMENT, "mesh_entity"},
      {"entity with a node past the mesh",
       [&] {
         // The last number is one above the highest node of the database, the smallest value that
         // is out of range.
         api.InsertMeshEntity("e", 0, p.MeshId, p.SoilComponentType, 1, Id(appFullElement),
                              std::vector<std::uint64_t>{1, 2, 3, 4, 5, nodes + 1});
       },
       TABULON_INVALID_ARGUMENT, "mesh_entity"},
      {"entity of an unknown component type",
       [&] { api.InsertMeshEntity("e", 0, p.MeshId, 999, 0, Id(appFullElement), {}); }, TABULON_NOT_FOUND,
       "mesh_component_type"},
      {"entity of an unknown application",
       [&] { api.InsertMeshEntity("e", 0, p.MeshId, p.SoilComponentType, 0, 9, {}); }, TABULON_INVALID_ARGUMENT,
       "mesh_entity"},
      {"nodal result of one node too few",
       [&] {
         // Two triangles have 12 element nodes, and two doubles per node make 12 * 16 = 192 bytes;
         // 11 * 16 = 176 is one node short.
         api.InsertMeshEntityResult(step, Id(rvDisplacement), 2, soil, Id(dlNodal), 2, Id(diDouble), Bytes(11 * 16));
       },
       TABULON_SIZE_MISMATCH, "result"},
      {"stress-point result of element size",
       [&] {
         // Six stress points of four floats need 6 * 16 = 96 bytes. The 32 given would be one
         // tuple per element.
         api.InsertMeshEntityResult(step, Id(rvEffectiveStress), 2, soil, Id(dlStressPoint), 4, Id(diFloat),
                                    Bytes(2 * 16));
       },
       TABULON_SIZE_MISMATCH, "result"},
      {"element result of three elements",
       [&] {
         // One 8-byte integer for each of two elements is 16 bytes; 24 would fit three.
         api.InsertMeshEntityResult(step, Id(rvClusterInfo), 2, soil, Id(dlElement), 1, Id(diUnsignedInt64), Bytes(24));
       },
       TABULON_SIZE_MISMATCH, "result"},
      {"unique nodal result of nodal size",
       [&] {
         // These 192 bytes would fit dlNodal, which repeats a node for each element that has it.
         // The unique layout counts a shared node once and so expects fewer.
         api.InsertMeshEntityResult(step, Id(rvDisplacement), 2, soil, Id(dlUniqueNodal), 2, Id(diDouble),
                                    Bytes(12 * 16));
       },
       TABULON_SIZE_MISMATCH, "result"},
      {"result without layout",
       [&] { api.InsertMeshEntityResult(step, Id(rvDisplacement), 2, soil, Id(dlNone), 2, Id(diDouble), Bytes(16)); },
       TABULON_INVALID_ARGUMENT, "result"},
      {"result without values",
       [&] {
         // Data under diNone is an invalid argument here, whereas the phase parameter further down
         // gets a size mismatch for data without a kind.
         api.InsertMeshEntityResult(step, Id(rvDisplacement), 2, soil, Id(dlMeshEntity), 2, Id(diNone), Bytes(16));
       },
       TABULON_INVALID_ARGUMENT, "result"},
      {"result of an unknown step",
       [&] {
         // Eight bytes fit the single double, so the unknown step is the only ground for refusal.
         api.InsertMeshEntityResult(999, Id(rvDisplacement), 2, soil, Id(dlMeshEntity), 1, Id(diDouble), Bytes(8));
       },
       TABULON_NOT_FOUND, "step"},
      {"result of an unknown variable",
       [&] { api.InsertMeshEntityResult(step, 9999, 2, soil, Id(dlMeshEntity), 1, Id(diDouble), Bytes(8)); },
       TABULON_NOT_FOUND, "variable"},
      {"second global result of a variable at a step",
       [&] { api.InsertMeshlessResult(1, 2, step, Id(rvTime), Id(diDouble), Bytes(8)); }, TABULON_CONSTRAINT,
       "global_result"},
      {"global result of no components",
       [&] { api.InsertMeshlessResult(0, 2, step, Id(rvDynamicTime), Id(diDouble), Bytes(8)); },
       TABULON_INVALID_ARGUMENT, "global_result"},
      {"global result of partial tuples",
       [&] { api.InsertMeshlessResult(2, 2, step, Id(rvDynamicTime), Id(diDouble), Bytes(24)); }, TABULON_SIZE_MISMATCH,
       "global_result"},
      {"second step of a number", [&] { api.InsertStep(p.RootPhase, p.StepNumbers[0]); }, TABULON_CONSTRAINT, "step"},
      {"second root phase", [&] { api.InsertPhase(9, "Root", p.Project, NullDBId); }, TABULON_CONSTRAINT, "phase"},
      {"auxiliary phase of the main type", [&] { api.InsertAuxiliaryPhase(p.Phases[0], Id(phtMain)); },
       TABULON_INVALID_ARGUMENT, "phase"},
      {"auxiliary phase of an auxiliary phase", [&] { api.InsertAuxiliaryPhase(p.PreviewPhase, Id(phtPreview)); },
       TABULON_INVALID_ARGUMENT, "phase"},
      {"project of a text that is no GUID", [&] { api.InsertProject("{not a GUID}"); }, TABULON_INVALID_ARGUMENT,
       "project"},
      {"second project of a GUID", [&] { api.InsertProject(CanonicalProjectGuid); }, TABULON_CONSTRAINT, "project"},
      {"second phase state of a feature",
       [&] { api.InsertStagedUserFeaturePhaseState(p.RootPhase, p.PlateFeature, true, TGUID{}); }, TABULON_CONSTRAINT,
       "suf_phase_state"},
      {"feature parameter of partial tuples",
       [&] {
         // A tuple of three doubles takes 24 bytes; 16 is two thirds of one.
         api.InsertSUFGlobalParameter(Id(ptLocalAxis), 1, p.PlateFeature, Id(dlMeshEntity), 3, Id(diDouble), Bytes(16),
                                      NullDBId);
       },
       TABULON_SIZE_MISMATCH, "suf_global_parameter"},
      {"phase parameter with data but no kind",
       [&] { api.InsertPhaseParameter(p.RootPhase, Id(ppUnitForce), 1, NullDBId, NullDBId, Bytes(8)); },
       TABULON_SIZE_MISMATCH, "phase_parameter"},
      {"project property of half a double",
       [&] { api.InsertProjectProperties(p.Project, Id(prGravity), Id(diDouble), Bytes(4)); }, TABULON_SIZE_MISMATCH,
       "project_property"},
      {"link of an unknown entity", [&] { api.InsertMeshEntityInterconnectivity(soil, 999, Id(icIsPartOf)); },
       TABULON_NOT_FOUND, "mesh_entity"},
  };
  // Taken after the database is open and before the first case, so that only the cases can change
  // it.
  const long long before = Rows(file);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Starts empty for each case, so the text of an earlier error can't satisfy the checks on the
    // next one.
    std::string detail;
    EXPECT_EQ(LibraryStatusOf(c.Insert, &detail), c.Status) << detail;
    EXPECT_NE(detail.find(file), std::string::npos) << detail;
    EXPECT_NE(detail.find(std::string("table ") + c.Table), std::string::npos) << detail;
  }
  // Compared once after all cases: a difference means that some refused insert wrote a row,
  // without telling which.
  EXPECT_EQ(Rows(file), before);
  // Checked by the gateway before the library sees them.
  EXPECT_THROW(api.InsertMesh(2, 5, p.Project, coordinates), ERangeError);
  // 3,000,000,000 is above 2,147,483,647, the largest signed 32-bit step number. The exception
  // type, not a library status, shows who refused it.
  EXPECT_THROW(api.InsertStep(p.RootPhase, 3000000000ll), ERangeError);
  // The material is looked up by its GUID first, and an unknown one ends the insert with this
  // message. 99 is 0x63, hence the last two digits of the uid.
  EXPECT_EQ(
      MessageOf([&] { api.InsertStagedUserFeaturePhaseState(p.Phases[0], p.PlateFeature, true, CanonicalGuid(99)); }),
      "Unable to find material with uid {5A1E0000-0000-4000-8000-000000001063}");
  // Counted again because the refusals by the gateway come after the first comparison.
  EXPECT_EQ(Rows(file), before);
}

TEST(TabulonInsert, LargeBlobsAreWrittenWholeAndReadBack) {
  // The box of 6³ cells: its nodal displacements take more than the library writes in one piece.
  ScopedTempFolder folder;
  const canonical::TBoxSize size{6, 6, 6};
  const TWrittenProject box = WriteBoxProject(folder.Path("box.db"), size);
  TSQLiteApi api;
  ASSERT_EQ(api.OpenDatabase(folder.Path("box.db"), true), 0);
  // Stays null if the step has no displacement result; the read of the BLOB then fails instead of
  // using a wrong row.
  TDBId displacement = NullDBId;
  api.EnumerateStepMeshEntityResults(box.Steps[0],
                                     [&](TDBId AId, std::uint64_t, TDBId, TDBId, TDBId AVariable, TDBId, TDBId) {
                                       if (AVariable == ToDatabaseId(rvDisplacement)) displacement = AId;
                                     });
  const auto values = TValueGatherer<double>::CreateArray(api.CreateMeshEntityResultBLOB(displacement).get());
  // Ten nodes of three components give 30 values per element. The assertion also guards the loop
  // below, which indexes without a bounds check.
  ASSERT_EQ(values.size(), size.ElementCount() * 30);
  // 1,296 tetrahedra * 30 * 8 bytes = 311,040 bytes, above the 262,144 of 256 KiB. A smaller box
  // could drop under that and no longer test a write in pieces.
  EXPECT_GT(values.size() * sizeof(double), 256u << 10);
  // Runs on through all loops, so the values must lie in the order element, node, component; one
  // piece written twice or out of place shifts every later comparison.
  std::size_t i = 0;
  for (std::uint64_t e = 1; e <= size.ElementCount(); ++e)
    for (const std::uint64_t n : canonical::BoxElementNodes(size, e)) {
      // Computed from the node's position for step 1 and compared exactly, since doubles are
      // stored without rounding.
      const auto u = canonical::Displacement(canonical::BoxNode(size, n), 1);
      ASSERT_EQ(values[i++], u.X);
      ASSERT_EQ(values[i++], u.Y);
      ASSERT_EQ(values[i++], u.Z);
    }
  const auto connectivity =
      TValueGatherer<std::uint64_t>::CreateArray(api.CreateMeshEntityComponentBLOB(box.SoilEntities[0]).get());
  EXPECT_EQ(connectivity, canonical::BoxMesh(size).Connectivity);
}
