// Mesh pieces of a step over the database of every element type: which
// entities and results a piece takes, how element types become VTK cells (read
// back with VTK's reader, quadratic cells checked against VTK's edge order in the
// written coordinates), result arrays by type and width, fill values, entity
// names, and the pieces that are not made.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "projectdb/FMDNodeCoordinates.h"
#include "projectdb/FacadeManagedDataOwningStrategies.h"
#include "features/export/DorvelWriter.h"
#include "features/export/ParaViewExportUtils.h"
#include "tests/support/AllElementTypesDatabase.h"
#include "tests/support/MessageOf.h"
#include "tests/support/OwnedBuffers.h"
#include "tests/support/ScopedDorvelLibrary.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/TransformerDatabases.h"
#include "tests/support/VtuReadBack.h"

using namespace qvx;
using namespace qvx::TProjectDB;
using namespace qvx::test;
using nlohmann::json;

namespace mesh_pieces_test {

// Writes the database in its constructor, reopens the file for reading and keeps the node
// coordinates, so that a test gets pieces built from stored data rather than from memory.
struct AllTypes {
  explicit AllTypes(const std::set<std::string>& AInactive = {}) : Database(Dir.Path("all.db"), AInactive) {
    Read = std::make_unique<TReadDatabase>(Dir.Path("all.db"));
    Coordinates = Read->Facade->CreateNodeCoordinates(Read->Mesh);
  }
  // Nullopt for AVariables means that no selection was made, while a present empty set selects
  // nothing and gives null. The callback supplies the units and singles out rvDisplacement, which
  // the units check relies on.
  std::unique_ptr<TVtkPieceWithAssociatedMemory> Nodal(TMeshEntityType AKind,
                                                       const TOptionalResultVariables& AVariables = std::nullopt) {
    return CreateNodalMeshPiece(*Read->Facade, Read->Mesh, Read->Step, *Coordinates, AVariables, AKind, false, dlNodal,
                                [](TResultVariable AVariable) { return AVariable == rvDisplacement ? "m" : ""; });
  }
  std::unique_ptr<TVtkPieceWithAssociatedMemory> StressPoints(const TOptionalResultVariables& AVariables = std::nullopt,
                                                              TMeshEntityType AKind = metBoth) {
    return CreateStressPointMeshPiece(*Read->Facade, Read->Mesh, Read->Step, *Coordinates, AVariables, AKind, false);
  }
  // The array holds plain pointers, so APiece has to live through the call to WriteVtu. The file
  // is read back before returning, which lets a test use the same name for several pieces in turn.
  json Written(const TVtkPieceWithAssociatedMemory& APiece, const std::string& AName) {
    const TVtkPiece* pieces[] = {&APiece.VtkPiece()};
    WriteVtu({}, pieces, vtkboLittleEndian, Dir.Path(AName));
    return ReadVtuWithVtk(QVX_TEST_READ_VTU, Dir.Path(AName));
  }

  // The order matters: Database asks Dir for its path while being constructed, so Dir must come
  // first. Destruction runs in reverse and releases Coordinates and Read before Dir and Library.
  ScopedDorvelLibrary Library;
  ScopedTempFolder Dir;
  TAllElementTypesDatabase Database;
  std::unique_ptr<TReadDatabase> Read;
  std::shared_ptr<TFMDNodeCoordinates> Coordinates;
};

// VTK's edges of the quadratic cells: (corner, corner, middle node).
const std::map<std::string, std::vector<std::array<int, 3>>> Edges = {
    {"line3", {{0, 1, 2}}},
    {"triangle6", {{0, 1, 3}, {1, 2, 4}, {2, 0, 5}}},
    {"tetra10", {{0, 1, 4}, {1, 2, 5}, {2, 0, 6}, {0, 3, 7}, {1, 3, 8}, {2, 3, 9}}},
};

// Connectivity arrives as one flat index list per block, so the number of cells is its length over
// the nodes per cell. Blocks of equal type add up: 27 indices of line3 are 9 cells.
std::map<std::string, std::size_t> CellCounts(const json& AFile) {
  std::map<std::string, std::size_t> counts;
  for (const json& block : AFile["cells"]) {
    // The last branch stands for tetra10, but a type not listed here would be divided by 10 as
    // well, so a new cell type needs a branch of its own.
    const std::size_t perCell = block["type"] == "vertex"      ? 1
                                : block["type"] == "line"      ? 2
                                : block["type"] == "line3"     ? 3
                                : block["type"] == "triangle6" ? 6
                                                               : 10;
    counts[block["type"]] += block["data"].size() / perCell;
  }
  return counts;
}

}  // namespace mesh_pieces_test

using namespace mesh_pieces_test;

// The cell counts account for the 72 points: 1 for the vertex, 2 for the line, 9 x 3 for line3 and
// 7 x 6 for triangle6. Cells sharing a node would lower that number. The midpoint check then
// proves the node order, since a misplaced middle node would not lie halfway between its corners.
TEST(MeshPieces, StructurePieceSplitsHigherOrderElementsIntoQuadraticCellsInVtkOrder) {
  AllTypes db;
  const auto piece = db.Nodal(metStructure);
  ASSERT_NE(piece, nullptr);
  // Written nodes: 1 + 2 + 3 + 6 + 6 + 12 + 6 + 24 + 12, every cell on points of its own.
  EXPECT_EQ(piece->NrPoints(), 72u);
  const json file = db.Written(*piece, "structures.vtu");
  const auto counts = CellCounts(file);
  EXPECT_EQ(counts, (std::map<std::string, std::size_t>{{"vertex", 1}, {"line", 1}, {"line3", 9}, {"triangle6", 7}}));
  EXPECT_FALSE(counts.contains("tetra10"));  // no soil in a structure piece
  const std::vector<double> points = file["points"];
  auto point = [&](std::int64_t AIndex) {
    return std::array<double, 3>{points[AIndex * 3], points[AIndex * 3 + 1], points[AIndex * 3 + 2]};
  };
  for (const json& block : file["cells"]) {
    const auto edges = Edges.find(block["type"]);
    if (edges == Edges.end()) continue;
    const std::vector<std::int64_t> data = block["data"];
    const std::size_t perCell = block["type"] == "line3" ? 3 : 6;
    for (std::size_t c = 0; c < data.size(); c += perCell)
      for (const auto& [a, b, m] : edges->second) {
        // Entries of Edges are positions within a cell, offset by the cell's start c. For the
        // second triangle6 (c = 6), edge {1, 2, 4} compares point data[10] with the mean of points
        // data[7] and data[8].
        const auto pa = point(data[c + a]), pb = point(data[c + b]), pm = point(data[c + m]);
        for (int d = 0; d < 3; ++d) EXPECT_NEAR(pm[d], 0.5 * (pa[d] + pb[d]), 1e-12) << block["type"] << " cell " << c;
      }
  }
  // The displacement is each node's own position: every written point got its node's values.
  EXPECT_EQ(file["point_data"]["Displacement"]["values"], file["points"]) << file["point_data"].dump();
}

TEST(MeshPieces, NodalArraysKeepTheirTypesWidenTwoComponentsAndFillMissingValues) {
  AllTypes db;
  const auto piece = db.Nodal(metStructure);
  ASSERT_NE(piece, nullptr);
  const json file = db.Written(*piece, "arrays.vtu");
  const json& data = file["point_data"];
  std::map<std::string, std::string> types;
  for (const auto& [name, array] : data.items()) types[name] = array["dtype"];
  // The non-exportable variable gives no array, nor do forces without a value at any point.
  EXPECT_EQ(data.size(), 11u) << data.dump();
  EXPECT_FALSE(data.contains("Forces"));
  // Two components reach the file as three, the third 0.
  const json velocity = data.at("Velocity");
  // Fatal on purpose: the flat indices 0 to 2 below are the three components of point 0 just when
  // the written width is 3.
  ASSERT_EQ(velocity["shape"], json({72, 3})) << types.size();
  EXPECT_EQ(velocity["values"][0], 1.0);
  EXPECT_EQ(velocity["values"][1], -1.0);
  EXPECT_EQ(velocity["values"][2], 0.0);
  EXPECT_EQ(data.at("Active Pore Pressure")["values"][0], 0.5);
  EXPECT_EQ(file["units"]["Displacement"], "m");
  EXPECT_EQ(file["units"].size(), 1u);
  std::set<std::string> integerTypes;
  for (const auto& [name, array] : data.items()) integerTypes.insert(array["dtype"].get<std::string>());
  for (const char* type : {"uint8", "int8", "uint16", "int16", "uint32", "int32", "uint64", "int64", "float64"})
    EXPECT_TRUE(integerTypes.contains(type)) << type;
  // The vertex entity (the first point) has no UInt32 value: all bits set.
  for (const auto& [name, array] : data.items())
    if (array["dtype"] == "uint32") {
      // 4294967295 is 2^32 - 1, a fill that can be told from a stored 0.
      EXPECT_EQ(array["values"][0], 4294967295u);
      // Points follow the entities: the vertex takes point 0, so the line's two nodes are points 1
      // and 2.
      EXPECT_EQ(array["values"][1], 2u);  // Line2's first node
    }
  // One name per cell, in the order of the entities.
  const json names = file["cell_data"]["MeshEntityName"];
  std::vector<std::string> all;
  for (const json& block : names)
    for (const json& name : block["values"]) all.push_back(name);
  // A split element repeats its name on each cell it yields: Triangle15 gives four triangle6 cells
  // with 24 points, Line5 two line3 cells with 6, LineInterface10 four line3 cells with 12.
  EXPECT_EQ(std::count(all.begin(), all.end(), "Triangle15"), 4);
  EXPECT_EQ(std::count(all.begin(), all.end(), "Line5"), 2);
  EXPECT_EQ(std::count(all.begin(), all.end(), "LineInterface10"), 4);
}

TEST(MeshPieces, SoilPieceWritesTheTetrahedronUnchanged) {
  AllTypes db;
  const auto piece = db.Nodal(metSoil);
  ASSERT_NE(piece, nullptr);
  const json file = db.Written(*piece, "soil.vtu");
  ASSERT_EQ(file["cells"].size(), 1u);
  EXPECT_EQ(file["cells"][0]["type"], "tetra10");
  // Indices 0 to 9 in sequence show that the stored node order serves as the cell's order without
  // a permutation.
  EXPECT_EQ(file["cells"][0]["data"], json({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  // The tetrahedron's nodes are the last ten of the mesh, in stored order.
  const std::vector<double> expected(db.Database.Coordinates.end() - 30, db.Database.Coordinates.end());
  EXPECT_EQ(file["points"], json(expected));
}

// A stress point becomes one point and one vertex cell, so both numbers equal the sum over
// StressPointsOf, and the results can be written as cell data.
TEST(MeshPieces, StressPointPieceHoldsEveryEntitysPointsAsVertexCells) {
  AllTypes db;
  const auto piece = db.StressPoints();
  ASSERT_NE(piece, nullptr);
  std::uint64_t total = 0;
  for (const std::uint64_t points : db.Database.StressPointsOf) total += points;
  EXPECT_EQ(piece->NrCells(), total);
  EXPECT_EQ(piece->NrPoints(), total);
  const json file = db.Written(*piece, "stress.vtu");
  EXPECT_EQ(CellCounts(file), (std::map<std::string, std::size_t>{{"vertex", total}}));
  const json stress = file["cell_data"].at("Effective Stress").at(0);
  EXPECT_EQ(stress["shape"], json({total, 6}));
  EXPECT_EQ(stress["values"][1], 1.0);                    // the first point's second component
  // Values are flat rows of 6 components, so index 6 is row 1, component 0. That row already
  // belongs to the second entity because the first one holds a single stress point.
  EXPECT_EQ(stress["values"][6], 100.0);                  // the second entity's first point
  ASSERT_EQ(piece->VtkPiece().CellResults().size(), 2u);  // the results, then the names
  const json names = file["cell_data"]["MeshEntityName"][0]["values"];
  EXPECT_EQ(names.back(), "Tetra10");
  EXPECT_EQ(std::count(names.begin(), names.end(), "Tetra10"), 4);
}

// The soil's and the structures' stress points each a piece of their own, the arrays named alike in both.
TEST(MeshPieces, StressPointPiecesOfOneKindHoldThatKindsEntitiesAlone) {
  AllTypes db;
  std::uint64_t structures = 0;
  // Stops one short of the end to leave out the tetrahedron, which is counted as soil below.
  for (std::size_t k = 0; k + 1 < db.Database.StressPointsOf.size(); ++k) structures += db.Database.StressPointsOf[k];
  const std::uint64_t soil = db.Database.StressPointsOf.back();  // the tetrahedron, the last entity
  // Each row gives the kind, the expected cells and how many of those are named Tetra10: all for
  // soil, none for structures. The zero is spelled as std::uint64_t because the tuples in the
  // braced list must share one type.
  for (const auto& [kind, cells, tetrahedra] :
       {std::tuple{metSoil, soil, soil}, std::tuple{metStructure, structures, std::uint64_t{0}}}) {
    SCOPED_TRACE(static_cast<int>(kind));
    const auto piece = db.StressPoints(std::nullopt, kind);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->NrCells(), cells);
    const json file = db.Written(*piece, "stress.vtu");
    EXPECT_EQ(file["cell_data"].at("Effective Stress").at(0)["shape"], json({cells, 6}));
    const json names = file["cell_data"]["MeshEntityName"][0]["values"];
    EXPECT_EQ(static_cast<std::uint64_t>(std::count(names.begin(), names.end(), "Tetra10")), tetrahedra);
  }
}

TEST(MeshPieces, PiecesWithoutEntitiesOrResultsAreNotMade) {
  {
    // Every entity inactive: no result passes.
    std::set<std::string> all;
    for (const auto& entity : AllElementTypesEntities()) all.insert(entity.Name);
    // Lives in a scope of its own, so its database and library are released before the second
    // AllTypes is built.
    AllTypes db(all);
    EXPECT_EQ(db.Nodal(metStructure), nullptr);
    EXPECT_EQ(db.Nodal(metSoil), nullptr);
    EXPECT_EQ(db.StressPoints(), nullptr);
  }
  AllTypes db;
  // A present empty selection takes nothing.
  EXPECT_EQ(db.Nodal(metBoth, TResultVariableSet{}), nullptr);
  // An empty set differs from leaving the argument out: with nullopt the same call yields the full
  // stress point piece.
  EXPECT_EQ(db.StressPoints(TResultVariableSet{}), nullptr);
  // A selection may name a variable that is otherwise not exported.
  const auto named = db.Nodal(metSoil, TResultVariableSet{rvIncrementalElasticDisplacement});
  ASSERT_NE(named, nullptr);
  EXPECT_EQ(named->VtkPiece().PointResults().size(), 1u);
  // An indexer without values (diNone) adds no array and is no error.
  const std::vector<TStepResultIndexer> none = {{rvTime, 1, dlNodal, diNone}};
  // A hand-made indexer list separates entities from results: the soil entity is taken although no
  // result array comes of it, which leaves a piece with geometry and names alone.
  const auto geometry = CreateMeshPieceFromStepResultIndexers_Nodal(*db.Read->Facade, db.Read->Mesh, db.Read->Step,
                                                                    *db.Coordinates, none, metSoil, false);
  ASSERT_NE(geometry, nullptr);
  EXPECT_TRUE(geometry->VtkPiece().PointResults().empty());
  EXPECT_EQ(geometry->VtkPiece().CellResults().size(), 1u);  // the names
  // Layouts the nodal piece does not take.
  EXPECT_EQ(CreateNodalMeshPiece(*db.Read->Facade, db.Read->Mesh, db.Read->Step, *db.Coordinates, std::nullopt, metBoth,
                                 false, dlStressPoint),
            nullptr);
  std::vector<TStepResultIndexer> list;
  // Unlike dlStressPoint above, which gives null, dlElement ends the query with an error whose
  // text carries the layout's number.
  EXPECT_EQ(MessageOf([&] {
              GetStepResultIndexersInto(*db.Read->Facade, db.Read->Mesh, db.Read->Step, std::nullopt, dlElement,
                                        metBoth, list);
            }),
            "Error unhandled data layout " + std::to_string(static_cast<int>(dlElement)));
}

// Takes the steps one at a time: fill the transformer with entities, make the geometry from it,
// then add the names. Geometry and names must come from the same filled transformer, or they would
// not match cell by cell.
TEST(MeshPieces, EntityNamesRepeatOncePerCell) {
  ScopedDorvelLibrary library;
  ScopedTempFolder dir;
  {
    // The enclosing scope destroys this writer before TReadDatabase opens the file. Twelve
    // coordinates at two per node make six nodes in a row.
    TSmallDatabase db(dir.Path("two.db"), 2, std::vector<double>{0, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0});
    const TDBId type = db.ComponentType(metLineOrder1, imtGaussOrder1);
    // Three elements of two nodes, numbered from 1: 1-2, 2-3 and 3-4. The name contains a two-byte
    // UTF-8 letter, so text beyond ASCII is covered too.
    db.Entity("Anker \xC3\xA4", type, 3, {1, 2, 2, 3, 3, 4});
    db.Entity("B", type, 2, {4, 5, 5, 6});
  }
  TReadDatabase read(dir.Path("two.db"));
  auto transformer = CreateSeparateNodesTransformer(6);
  ASSERT_TRUE(AddMeshEntitiesToTransformer(*read.Facade, read.Mesh, read.Step->Phase(), true, {}, *transformer));
  const auto coordinates = read.Facade->CreateNodeCoordinates(read.Mesh);
  const auto piece = CreateNodalGeometryPiece(*read.Facade, read.Mesh, *coordinates, *transformer);
  AddMeshEntityNameArray(*transformer, *piece);
  EXPECT_EQ(piece->NrCells(), 5u);
  const TVtkPiece* pieces[] = {&piece->VtkPiece()};
  WriteVtu({}, pieces, vtkboLittleEndian, dir.Path("names.vtu"));
  const json file = ReadVtuWithVtk(QVX_TEST_READ_VTU, dir.Path("names.vtu"));
  EXPECT_EQ(file["cell_data"]["MeshEntityName"][0]["values"],
            json({"Anker \xC3\xA4", "Anker \xC3\xA4", "Anker \xC3\xA4", "B", "B"}));
  // Without the phase's active entities nothing is taken.
  auto none = CreateSeparateNodesTransformer(6);
  EXPECT_FALSE(AddMeshEntitiesToTransformer(*read.Facade, read.Mesh, read.Step->Phase(), false, {}, *none));
}

TEST(MeshPieces, WideningToThreeComponentsKeepsWholeItemsAndRefusesWhatItCannot) {
  const auto five = OwnedBuffer<double>({1, 2, 3, 4, 5});
  // Five values at width 2 hold two whole items. The leftover 5 is dropped and both items get a
  // trailing 0, which makes six values.
  const auto widened = TNrComponentExtender::ExtendNrComponents<double>(five.get(), 2, 3);
  EXPECT_EQ(ValuesOf<double>(widened), (std::vector<double>{1, 2, 0, 3, 4, 0}));
  const auto bytes = OwnedBuffer<std::uint8_t>({7, 8});
  EXPECT_EQ(ValuesOf<std::uint8_t>(TNrComponentExtender::ExtendNrComponents<std::uint8_t>(bytes.get(), 2, 3)),
            (std::vector<std::uint8_t>{7, 8, 0}));
  const std::string prefix = "Fatal error, TNrComponentExtender.ExtendNrComponents<T>: ";
  EXPECT_EQ(MessageOf([&] { TNrComponentExtender::ExtendNrComponents<double>(five.get(), 3, 2); }),
            prefix + "ANrNewComponents < ANrOldComponents");
  EXPECT_EQ(MessageOf([&] { TNrComponentExtender::ExtendNrComponents<double>(nullptr, 2, 3); }),
            prefix + "not Assigned(AResultToBeExtended)");
  // An existing buffer of size 0 is refused with a message of its own, apart from the one for
  // null.
  const auto empty = OwnedBuffer<double>({});
  EXPECT_EQ(MessageOf([&] { TNrComponentExtender::ExtendNrComponents<double>(empty.get(), 2, 3); }),
            prefix + "AResultToBeExtended.Size = 0");

  // Through the buffer creation: only two components widen, diNone never.
  std::uint64_t n = 2;
  // The width is passed by reference: it goes in as the stored 2 and comes back as the written 3,
  // so a caller must use the value from after the call.
  const auto result = CreateExportResultBLOB(diFloat, n, [](std::uint64_t&) { return OwnedBuffer<float>({1, 2}); });
  EXPECT_EQ(n, 3u);
  EXPECT_EQ(ValuesOf<float>(result), (std::vector<float>{1, 2, 0}));
  n = 2;
  // Size() counts bytes here: 8 are the two floats unchanged, and n stays 2.
  EXPECT_EQ(CreateExportResultBLOB(diNone, n, [](std::uint64_t&) { return OwnedBuffer<float>({1, 2}); })->Size(), 8u);
  EXPECT_EQ(n, 2u);
  EXPECT_EQ(MessageOf([&] {
              std::uint64_t two = 2;
              CreateExportResultBLOB(diBoolean, two, [](std::uint64_t&) { return OwnedBuffer<std::uint8_t>({1, 0}); });
            }),
            "Unsupported DataInterpretation encountered: " + std::to_string(static_cast<int>(diBoolean)));
  n = 2;
  // A null buffer from the callback is handed on as null and does not end in the extender's error
  // for unassigned input.
  EXPECT_EQ(CreateExportResultBLOB(diDouble, n, [](std::uint64_t&) { return nullptr; }), nullptr);
}
