// Single reads and BLOB reads of the gateway, and the library's column getters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "projectdb/FacadeManagedData.h"
#include "projectdb/FMDNodeCoordinates.h"
#include "projectdb/SQLiteApi.h"
#include "projectdb/SQLiteApiInternal.h"
#include "tests/support/CanonicalDatabases.h"
#include "tests/support/CountingSqliteVfs.h"
#include "tests/support/DataBlocks.h"
#include "tests/support/RawSqlite.h"
#include "tests/support/SQLiteApiTesting.h"
#include "tests/support/ScopedTempFolder.h"

using namespace qvx;
using namespace qvx::TProjectDB;
using namespace qvx::test;

namespace tabulon_read_test {

// Reads the shared triangle strip and a few databases of its own, through the gateway and through
// the library's entry points. The fixture opens the strip read-only, which is why its tests need
// no copy; tests that alter rows copy the file and change it by raw SQL before the library opens
// it. Expected values come from the canonical geometry and the written project record. The last
// two tests use boxes whose element table is too large for one piece or for the page cache, and
// the final one also counts the bytes read.
class TabulonRead : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_EQ(Api.OpenDatabase(Db.File, true), 0) << TSQLiteApi::LastErrorMessage(); }

  template <class T>
  static std::vector<T> Values(const TSQLiteApi::TStrategy& AStrategy) {
    // Takes the whole block as an array of T. T has to match the stored kind, which the callers
    // know from what was written.
    return TValueGatherer<T>::CreateArray(AStrategy.get());
  }

  // Db has to stay ahead of P, which is initialised from it; members are set up in the order they
  // are declared.
  const TCanonicalDatabase& Db = TriangleStripDatabase();
  const TWrittenProject& P = Db.Project;
  TSQLiteApi Api;
};

// The element nodes of the strip's soil entity ASoil, in stored order.
std::vector<std::uint64_t> Connectivity(const TWrittenProject& AProject, std::size_t ASoil) {
  // Elements are numbered from 1 and have six nodes each, so element e starts at (e - 1) * 6:
  // element 3 covers positions 12 to 17. Shared nodes are repeated, as in the stored table.
  std::vector<std::uint64_t> numbers;
  for (const std::uint64_t e : AProject.SoilElements[ASoil])
    for (std::uint64_t k = 0; k < 6; ++k) numbers.push_back(AProject.Mesh.Connectivity[(e - 1) * 6 + k]);
  return numbers;
}

}  // namespace tabulon_read_test

using namespace tabulon_read_test;

TEST_F(TabulonRead, NodeCoordinatesAndComponentDataAreTheWrittenOnes) {
  TFMOMesh mesh(P.MeshId, nullptr, 2, static_cast<std::int32_t>(P.DatabaseNodeCount));
  TTestNodeCoordinates nodes(&mesh, Api.CreateNodeCoordinatesBLOB(P.MeshId));
  // The database holds more nodes than the mesh of the strip, because the interface brings its
  // own; the loop below covers only those of the mesh.
  ASSERT_EQ(nodes.Nodes2D().Count(), P.DatabaseNodeCount);
  // Node numbers start at 1 and the array at 0, hence n - 1.
  for (std::uint64_t n = 1; n <= P.Mesh.NodeCount(); ++n) {
    const auto node = nodes.Nodes2D()[n - 1];
    EXPECT_EQ(node.X, P.Mesh.Node(n).X);
    EXPECT_EQ(node.Y, P.Mesh.Node(n).Y);
  }
  // The interface's nodes of its own repeat the positions of the soil's.
  const auto interface = Values<std::uint64_t>(Api.CreateMeshEntityComponentBLOB(P.InterfaceEntity));
  ASSERT_EQ(interface.size(), 6u);
  // The first number lies past the soil mesh, so it is one of the interface's own nodes. It is
  // paired with the second number, and both have the same X.
  EXPECT_GT(interface[0], P.Mesh.NodeCount());
  EXPECT_EQ(nodes.Nodes2D()[interface[0] - 1].X, nodes.Nodes2D()[interface[1] - 1].X);

  EXPECT_EQ(Values<std::uint64_t>(Api.CreateMeshEntityComponentBLOB(P.SoilEntities[1])), Connectivity(P, 1));
  auto unique = Connectivity(P, 1);
  // The library gives distinct nodes in ascending order, so the expected list is sorted before
  // duplicates are dropped; std::unique removes only neighbours.
  std::sort(unique.begin(), unique.end());
  unique.erase(std::unique(unique.begin(), unique.end()), unique.end());
  EXPECT_EQ(Values<std::uint64_t>(Api.GetUniqueNodesOfMeshEntity(P.SoilEntities[1])), unique);
  // Curve points and partial elements hold indices, not node numbers.
  EXPECT_EQ(Values<std::uint64_t>(Api.CreateMeshEntityComponentBLOB(P.CurvePoint)), (std::vector<std::uint64_t>{0, 0}));
  // A distinct-node read would take the indices 0 and 0 for node numbers, so the request is
  // refused for such an entity.
  EXPECT_EQ(LibraryStatusOf([&] { Api.GetUniqueNodesOfMeshEntity(P.CurvePoint); }), TABULON_INVALID_ARGUMENT);
  // An entity without components has no data.
  EXPECT_EQ(Api.CreateMeshEntityComponentBLOB(P.EmptyEntity), nullptr);
  EXPECT_EQ(LibraryStatusOf([&] { Api.CreateNodeCoordinatesBLOB(P.MeshId + 7); }), TABULON_NOT_FOUND);
}

TEST_F(TabulonRead, ResultBlobsHoldTheWrittenValues) {
  const std::size_t k = 3;
  const double step = P.StepNumbers[k];
  // The checks below go by position in the walk: displacements at 0, stresses at 1, the integer
  // result at 3 and the single value at 4. A writer that changes the order of a step's results
  // breaks them.
  std::vector<TDBId> ids;
  Api.EnumerateStepMeshEntityResults(
      P.Steps[k], [&](TDBId AId, std::uint64_t, TDBId, TDBId, TDBId, TDBId, TDBId) { ids.push_back(AId); });
  // Displacements of soil 1: the linear field at each element node.
  std::vector<double> expected;
  for (const std::uint64_t n : Connectivity(P, 0)) {
    const auto u = canonical::Displacement(P.Mesh.Node(n), step, 2);
    expected.insert(expected.end(), {u.X, u.Y});
  }
  EXPECT_EQ(Values<double>(Api.CreateMeshEntityResultBLOB(ids[0])), expected);
  // Stresses, stored as floats, per stress point.
  const auto stresses = Api.CreateMeshEntityResultBLOB(ids[1]);
  // The iterator works on the raw pointer, so the block in stresses has to outlive it.
  TBlobIterator iterator(stresses.get(), diFloat, dlStressPoint);
  // Count is in single values, not tuples: 2 elements * 3 points * 4 components = 24.
  ASSERT_EQ(iterator.Count(), 2 * 3 * 4);
  std::vector<double> tuple(4);
  for (const std::uint64_t e : P.SoilElements[0])
    for (int point = 0; point < 3; ++point) {
      // Each call fills one tuple of four, the size of the vector. Floats widen to double exactly,
      // so the equality holds only for stresses that a float can represent.
      ASSERT_TRUE(iterator.Next(tuple));
      for (int c = 0; c < 4; ++c) EXPECT_EQ(tuple[static_cast<std::size_t>(c)], canonical::Stress(e, c));
    }
  // After six tuples the block is used up, and the end is told by the return value.
  EXPECT_FALSE(iterator.Next(tuple));
  EXPECT_EQ(Values<std::uint64_t>(Api.CreateMeshEntityResultBLOB(ids[3])), (std::vector<std::uint64_t>{1, 1}));
  // The value depends on the step number, so a row of another step would not pass.
  EXPECT_EQ(TValueGatherer<double>::GetValue(Api.CreateMeshEntityResultBLOB(ids[4]).get()), 0.5 * step);
  EXPECT_EQ(LibraryStatusOf([&] { Api.CreateMeshEntityResultBLOB(NullDBId); }), TABULON_NOT_FOUND);
}

TEST_F(TabulonRead, MaterialLookupsAndTheNullMaterial) {
  EXPECT_EQ(Api.GetNullMaterialId(P.Project), P.NullMaterial);
  EXPECT_EQ(Api.GetMaterialId(CanonicalGuid(22)), P.Materials[1]);
  EXPECT_EQ(Api.GetMaterialId(TGUID{}), P.NullMaterial);
  // An unknown GUID gives the null id, so a caller has to test for it before using the result.
  EXPECT_EQ(Api.GetMaterialId(CanonicalGuid(77)), NullDBId);
  // The lookup by text throws although a material named Sand exists; only the GUID form answers.
  EXPECT_THROW(Api.GetMaterialId(std::string("Sand")), EAbstractError);
  // Both outputs start with other content, so a call that leaves one untouched is noticed.
  std::string name = "left over";
  TGUID guid = CanonicalGuid(1);
  Api.GetMaterialInfo(P.NullMaterial, name, guid);
  EXPECT_EQ(name, "NULL_MATERIAL");
  EXPECT_EQ(guid, TGUID{});
  Api.GetMaterialInfo(P.ChildMaterial, name, guid);
  EXPECT_EQ(name, "Sand (drained)");
  EXPECT_EQ(guid, CanonicalGuid(24));
  EXPECT_EQ(LibraryStatusOf([&] { Api.GetMaterialInfo(NullDBId, name, guid); }), TABULON_NOT_FOUND);
  // A type the material has no parameter of.
  EXPECT_THROW(Api.GetMaterialParameterDataId(P.Materials[0], ToDatabaseId(mptLGC_GSI)), ERangeError);
}

TEST(TabulonReadIds, MaterialParameterIdsKeepAllSixtyFourBits) {
  ScopedTempFolder folder;
  const std::string file = CopyOf(TriangleStripDatabase().File, folder, "ids.db");
  const auto& p = TriangleStripDatabase().Project;
  // Above 4,294,967,295, the largest unsigned 32-bit value. Cut to 32 bits it would turn into
  // 705,032,704 and miss the row.
  const TDBId big = 5000000000ull;
  // Gives the same id to every parameter of the material, so it suits a material with just one. It
  // runs before the gateway opens the file.
  ExecuteRawSql(file, "UPDATE material_parameter SET id = " + std::to_string(big) +
                          " WHERE material_id = " + std::to_string(p.Materials[0]));
  TSQLiteApi api;
  ASSERT_EQ(api.OpenDatabase(file, true), 0);
  // The id has to survive three ways: returned by the lookup, passed in to read the value, and
  // handed out by the walk.
  EXPECT_EQ(api.GetMaterialParameterDataId(p.Materials[0], ToDatabaseId(mptLGC_MaterialIndex)), big);
  TDBId interpretation = 0;
  EXPECT_EQ(TValueGatherer<std::uint64_t>::GetValue(api.GetMaterialParameterData(big, interpretation).get()), 1u);
  TDBId walked = 0;
  api.EnumerateMaterialParameters(p.Materials[0], [&](std::uint64_t, TDBId, TDBId, TDBId AId) { walked = AId; });
  EXPECT_EQ(walked, big);
}

TEST(TabulonReadColumns, TheColumnGettersAnswerForTheirRows) {
  const auto& db = TriangleStripDatabase();
  const auto& p = db.Project;
  // The gateway serves only to find row ids here; the getters are called directly, on a handle of
  // their own to the same file.
  TSQLiteApi binding;
  const auto& e = TSQLiteApi_Internal::EntryPoints();
  std::uint64_t handle = 0;
  ASSERT_EQ(e.openDatabase(&handle, db.File.c_str(), 1), 0);
  TDBId result = NullDBId, global = NullDBId;
  binding.OpenDatabase(db.File, true);
  binding.EnumerateStepMeshEntityResults(p.Steps[2],
                                         [&](TDBId AId, std::uint64_t, TDBId, TDBId, TDBId AVariable, TDBId, TDBId) {
                                           // Keeps the first stress result of the step, the one of
                                           // the first soil entity, which the table below expects.
                                           if (AVariable == ToDatabaseId(rvEffectiveStress) && result == NullDBId)
                                             result = AId;
                                         });
  binding.EnumerateStepMeshlessResults(p.Steps[2], [&](TDBId AId, std::uint64_t, TDBId, TDBId AVariable, TDBId) {
    if (AVariable == ToDatabaseId(rvTotalDisplacementReactionForce)) global = AId;
  });
  // The getters share one signature, that of getMeshDimension, so a single pointer type and loop
  // cover them. Values of every kind come back widened to 64 bits.
  struct TCase {
    const char* Name;
    decltype(&::getMeshDimension) Getter;
    TDBId Row;
    std::uint64_t Expected;
  };
  const TCase cases[] = {
      {"mesh dimension", e.getMeshDimension, p.MeshId, 2},
      {"step number", e.getStepNumber, p.Steps[2], static_cast<std::uint64_t>(p.StepNumbers[2])},
      {"entity creator", e.getMeshEntityCreator, p.CurvePoint, ToDatabaseId(crInput)},
      {"entity application", e.getMeshEntityApplicationId, p.CurvePoint, ToDatabaseId(appPartialNodal)},
      {"result component size", e.getResultComponentSize, result, 4},
      {"result creator", e.getResultCreatorId, result, ToDatabaseId(crKernel)},
      {"result entity", e.getResultMeshEntityId, result, p.SoilEntities[0]},
      {"result layout", e.getDataLayoutId, result, ToDatabaseId(dlStressPoint)},
      {"result variable", e.getResultVariableId, result, ToDatabaseId(rvEffectiveStress)},
      {"result interpretation", e.getResultDataInterpretationId, result, ToDatabaseId(diFloat)},
      {"global component size", e.getGlobalResultComponentSize, global, 2},
      {"global creator", e.getGlobalResultCreatorId, global, ToDatabaseId(crKernel)},
      {"global variable", e.getGlobalResultVariableId, global, ToDatabaseId(rvTotalDisplacementReactionForce)},
      {"global interpretation", e.getGlobalResultDataInterpretationId, global, ToDatabaseId(diDouble)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // A start value, so that a getter returning 0 without writing its output is caught.
    std::uint64_t value = 12345;
    EXPECT_EQ(c.Getter(handle, c.Row, &value), 0);
    EXPECT_EQ(value, c.Expected);
    EXPECT_EQ(c.Getter(handle, 999999, &value), TABULON_NOT_FOUND);
    // The row is valid in this call, so only the handle can be the cause of the status.
    EXPECT_EQ(c.Getter(handle + 1000, c.Row, &value), TABULON_INVALID_HANDLE);
  }
  // The library allocates the texts it returns, and the caller gives them back through
  // freePointer. The pointer is used again for the feature name below, which is why the first text
  // is freed before that.
  char* name = nullptr;
  ASSERT_EQ(e.getMeshEntityName(handle, p.PlateEntity, &name), 0);
  EXPECT_STREQ(name, "Plate_1");
  e.freePointer(name);
  std::uint64_t type = 0, count = 0;
  ASSERT_EQ(e.getMeshEntityComponentInfo(handle, p.SoilEntities[0], &type, &count), 0);
  EXPECT_EQ(type, p.SoilComponentType);
  // The count is of elements: the two triangles of the first soil entity, not their twelve nodes.
  EXPECT_EQ(count, 2u);
  char* guid = nullptr;
  std::uint64_t entity = 0, structure = 0;
  ASSERT_EQ(e.getStagedUserFeatureInfo(handle, p.InterfaceFeature, &name, &guid, &entity, &structure), 0);
  EXPECT_STREQ(name, "Interface_1");
  EXPECT_EQ(StringToGUID(guid), CanonicalGuid(4));
  EXPECT_EQ(entity, p.InterfaceEntity);
  EXPECT_EQ(structure, ToDatabaseId(mstInterface));
  e.freePointer(name);
  e.freePointer(guid);
  // A null pointer is accepted, so callers can release an output that was never filled.
  e.freePointer(nullptr);
  EXPECT_EQ(e.closeDatabase(handle), 0);
}

TEST(TabulonReadColumns, AStepIsFoundByItsIdWhateverItsNumber) {
  // Step numbers are signed 32-bit values: the ends of that range and -1 read
  // back by the step's id as the walk of the phase's steps reads them.
  const auto& p = TriangleStripDatabase().Project;
  ScopedTempFolder folder;
  const std::string file = CopyOf(TriangleStripDatabase().File, folder, "steps.db");
  // Pairs of id and number, so that the walk and the single read are both compared by row and not
  // only by number.
  std::vector<std::pair<TDBId, std::int32_t>> written;
  {
    // The inner scope ends the writer before raw SQL changes the file and the reader opens it.
    TSQLiteApi writer;
    ASSERT_EQ(writer.OpenDatabase(file, false), 0) << TSQLiteApi::LastErrorMessage();
    for (const std::int32_t number :
         {-1, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()})
      written.emplace_back(writer.InsertStep(p.Phases[2], number), number);
  }
  // A number beyond 32 bits is a damaged row (of another phase: the walk refuses it too).
  const TDBId wide = static_cast<TDBId>(
      QueryRawInteger(file, "SELECT min(id) FROM step WHERE phase_id = " + std::to_string(p.Phases[1])));
  // 4294967295 has the same low 32 bits as -1, which is a valid number written above. Cutting it
  // down would pass the damaged row off as step -1.
  ExecuteRawSql(file, "UPDATE step SET number = 4294967295 WHERE id = " + std::to_string(wide));

  TSQLiteApi reader;
  ASSERT_EQ(reader.OpenDatabase(file, true), 0);
  std::vector<std::pair<TDBId, std::int32_t>> walked;
  reader.EnumerateSteps(p.Phases[2], [&](TDBId AId, std::int32_t ANumber) { walked.emplace_back(AId, ANumber); });
  const TTabulonEntryPoints& e = TSQLiteApi_Internal::EntryPoints();
  std::uint64_t db = 0;
  ASSERT_EQ(e.openDatabase(&db, file.c_str(), 1), 0);
  for (const auto& [id, number] : written) {
    SCOPED_TRACE(number);
    EXPECT_NE(std::find(walked.begin(), walked.end(), std::make_pair(id, number)), walked.end());
    std::uint64_t read = 0;
    ASSERT_EQ(e.getStepNumber(db, id, &read), 0) << TSQLiteApi::LastErrorMessage();
    // The output is unsigned 64-bit, so a negative number arrives sign-extended: -1 reads as
    // 18446744073709551615. Casting back to 32 bits, as the next line does, restores it.
    EXPECT_EQ(read, static_cast<std::uint64_t>(std::int64_t{number}));
    EXPECT_EQ(static_cast<std::int32_t>(read), number);
  }
  std::uint64_t read = 12345;
  EXPECT_EQ(e.getStepNumber(db, wide, &read), TABULON_CORRUPT_ROW);
  // On failure the output keeps its old value, so callers must look at the status first.
  EXPECT_EQ(read, 12345u);
  // The message leads to the row: file, table, id and column.
  EXPECT_NE(TSQLiteApi::LastErrorMessage().find(file + ", table step: row " + std::to_string(wide) +
                                                ": column number is out of the 32-bit range"),
            std::string::npos)
      << TSQLiteApi::LastErrorMessage();
  e.closeDatabase(db);
}

TEST(TabulonUniqueNodes, AnEntityReadInPiecesGivesEachNodeOnceAndFindsABadNumberInALaterPiece) {
  // 18,432 ten-node tetrahedra: their node numbers take more than the megabyte the library reads at a time.
  ScopedTempFolder folder;
  const canonical::TBoxSize size{16, 16, 12};
  // 18,432 * 10 * 8 = 1,474,560 bytes against 1,048,576. It stops the test if a smaller box would
  // fit in one read.
  ASSERT_GT(size.ElementCount() * 10 * 8, std::uint64_t{1} << 20);
  TBoxProjectOptions options;
  // The writer checks a result stored once per node against the entity's count of distinct nodes.
  options.DisplacementLayout = dlUniqueNodal;
  const std::string file = folder.Path("box.db");
  const TWrittenProject box = WriteBoxProject(file, size, options);
  const TDBId soil = box.SoilEntities[0];
  // Built from the geometry, not from the file, and sorted like the library's answer.
  std::vector<std::uint64_t> expected;
  for (std::uint64_t e = 1; e <= size.ElementCount(); ++e)
    for (const std::uint64_t n : canonical::BoxElementNodes(size, e)) expected.push_back(n);
  std::sort(expected.begin(), expected.end());
  expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
  {
    // Scoped so that this connection is gone before the row is altered by raw SQL.
    TSQLiteApi api;
    ASSERT_EQ(api.OpenDatabase(file, true), 0) << TSQLiteApi::LastErrorMessage();
    EXPECT_EQ(TValueGatherer<std::uint64_t>::CreateArray(api.GetUniqueNodesOfMeshEntity(soil).get()), expected);
  }
  // A node number 0 just past the first megabyte.
  const std::string at = std::to_string((1 << 20) + 800);
  // Positions in substr start at 1: the first 1,049,376 bytes stay, eight zero bytes follow, and
  // the rest resumes at byte at + 9, so the length is unchanged. 1,049,376 is a multiple of 8, so
  // exactly one node number is overwritten. The cast is needed because || yields text.
  ExecuteRawSql(file, "UPDATE mesh_entity SET data = CAST(substr(data, 1, " + at + ") || zeroblob(8) || substr(data, " +
                          at + " + 9) AS BLOB) WHERE id = " + std::to_string(soil));
  TSQLiteApi api;
  ASSERT_EQ(api.OpenDatabase(file, true), 0) << TSQLiteApi::LastErrorMessage();
  std::string detail;
  EXPECT_EQ(LibraryStatusOf([&] { api.GetUniqueNodesOfMeshEntity(soil); }, &detail), TABULON_CORRUPT_ROW);
  // The range in the message ends at the node count of the mesh. Nodes from the first piece are
  // not returned: the bad number fails the whole request.
  EXPECT_NE(detail.find("node number 0 outside 1 to " + std::to_string(size.NodeCount())), std::string::npos) << detail;
}

// The element table of a large entity (beyond what the connection's page cache holds) is read once for its
// elements and its distinct nodes: the node numbers are marked as the elements are read, and the distinct nodes,
// asked for again and counted (a derivation of one value per node), come from those marks. At 10^6 ten-node
// elements the table is 80 MB, which the first picture read four times.
TEST(TabulonReadLarge, AnEntitysElementTableIsReadOnceForItsElementsAndItsDistinctNodes) {
  ScopedTempFolder folder;
  const std::string file = folder.Path("box.db");
  // Displacements stored once per distinct node, as the program's writers store them.
  TBoxProjectOptions options;
  options.DisplacementLayout = dlUniqueNodal;
  const TWrittenProject box = WriteBoxProject(file, {30, 30, 24}, options);
  const TDBId soil = box.SoilEntities.at(0);
  const auto tableBytes = static_cast<std::uint64_t>(
      QueryRawInteger(file, "SELECT length(data) FROM mesh_entity WHERE id = " + std::to_string(soil)));
  // 30 * 30 * 24 cells of six tetrahedra are 129,600 elements, and at 80 bytes each the table
  // takes 10,368,000 bytes, above the 9,437,184 asked for. A table that fits the page cache would
  // hide a second read.
  ASSERT_GT(tableBytes, std::uint64_t{9} << 20);
  // Set up before the database is opened, so that the connection's reads are counted from the
  // start.
  TCountingSqliteVfs counter(file);
  TSQLiteApi api;
  ASSERT_EQ(api.OpenDatabase(file, true), 0) << TSQLiteApi::LastErrorMessage();
  // What opening itself reads is taken off below, so the limit covers only the requests that
  // follow.
  const std::uint64_t opening = counter.BytesRead();
  const std::vector<std::uint64_t> elements =
      TValueGatherer<std::uint64_t>::CreateArray(api.CreateMeshEntityComponentBLOB(soil).get());
  // Worked out in memory from the elements just read, so the expectation costs no further reads of
  // the table.
  std::vector<std::uint64_t> distinct(elements);
  std::sort(distinct.begin(), distinct.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  // Asked twice, because a repeated request must not go back to the element table either.
  for (int ask = 0; ask < 2; ++ask)
    EXPECT_EQ(TValueGatherer<std::uint64_t>::CreateArray(api.GetUniqueNodesOfMeshEntity(soil).get()), distinct);
  // Displacements asked once per distinct node: their count is the distinct nodes'.
  TDBId result = NullDBId;
  const TOptional<TBlobValue> values =
      api.CreateDerivedResult(ToDatabaseId(rvDisplacement), soil, box.Steps.at(0), ToDatabaseId(dlUniqueNodal), 1, true,
                              false, false, true, result);
  ASSERT_TRUE(values.HasValue());
  // One tuple of three doubles, 24 bytes, per distinct node. The size therefore proves the count
  // of nodes without comparing values.
  EXPECT_EQ(values.GetValue().FDataOwningStrategy->Size(), distinct.size() * 3 * sizeof(double));
  const auto displacementBytes =
      static_cast<std::uint64_t>(QueryRawInteger(file, "SELECT max(length(data)) FROM result WHERE variable_id = " +
                                                           std::to_string(ToDatabaseId(rvDisplacement))));
  // The limit is one pass over the element table and one over the displacements, plus a tenth for
  // other pages. A second pass would add the whole table again, which the tenth could absorb only
  // if the displacements were at least nine times its size.
  EXPECT_LT(counter.BytesRead() - opening, tableBytes + displacementBytes + (tableBytes + displacementBytes) / 10);
}
