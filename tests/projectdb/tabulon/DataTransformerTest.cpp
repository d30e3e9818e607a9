// The nodal data transformers over small databases: the two-triangle mesh in
// both node modes (points, cells, offsets, types, results, names), results
// kept where entities share nodes, the refusals of inconsistent data, and the
// points of an entity of many components, gathered on several threads.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Format.h"
#include "projectdb/FMDNodeCoordinates.h"
#include "projectdb/FMOMeshEntityResult.h"
#include "projectdb/FacadeManagedDataTransformer.h"
#include "projectdb/FacadeManagedDataWithInitializer.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/TransformerDatabases.h"

using namespace qvx;
using namespace qvx::TProjectDB;
using namespace qvx::test;

namespace data_transformer_test {

using U64 = std::vector<std::uint64_t>;

// The two triangles as one entity of two components ("Soil"), or as two
// entities A and B (B's results written first, so they have the lower id).
struct TwoTriangles {
  // The split form gives one entity per triangle, the other one entity holding both, over the same
  // mesh and the same nodal pressures. Tests can therefore expect the same pressure array from
  // either form.
  explicit TwoTriangles(bool ASplit, std::unique_ptr<TProjectDBFacade> AFacade = nullptr) {
    {
      // The inner braces end the writer's lifetime before Read opens the same file, so keep every
      // write inside this block.
      TSmallDatabase db(File, 2, TwoTrianglesXY);
      const TDBId type = db.ComponentType(metTriangleOrder2, imtGaussOrder2);
      if (ASplit) {
        A = db.Entity("A", type, 1, TriangleA);
        B = db.Entity("B", type, 1, TriangleB);
        // The values encode their place: the tens digit tells the triangle and the units digit the
        // position in its stored node list. So 24 in an expected array is the fifth stored node of
        // triangle B, which is mesh node 9.
        db.Result(B, rvActivePorePressure, dlNodal, 1, diDouble, std::vector<double>{20, 21, 22, 23, 24, 25});
        db.Result(A, rvActivePorePressure, dlNodal, 1, diDouble, std::vector<double>{10, 11, 12, 13, 14, 15});
      } else {
        // Component 0 is triangle A and component 1 is triangle B. The result values below must
        // keep this order, six per component.
        U64 nodes = TriangleA;
        nodes.insert(nodes.end(), TriangleB.begin(), TriangleB.end());
        A = db.Entity("Soil", type, 2, nodes);
        db.Result(A, rvActivePorePressure, dlNodal, 1, diDouble,
                  std::vector<double>{10, 11, 12, 13, 14, 15, 20, 21, 22, 23, 24, 25});
        // This has the same variable, component size and type as the nodal pressures and differs
        // in layout alone. If a nodal request picked it up, the value 7 would appear in the
        // pressure arrays.
        db.Result(A, rvActivePorePressure, dlStressPoint, 1, diDouble, std::vector<double>(6, 7.0));
        // Two components of 6 nodes with 2 values each make 24 numbers.
        db.Result(A, rvDisplacement, dlNodal, 2, diDouble, std::vector<double>(24, 1.0));
      }
    }
    // A test that passes its own facade gives up ownership here, so it must take a reference
    // beforehand if it wants to reach the facade later.
    Read = std::make_unique<TReadDatabase>(File, std::move(AFacade));
  }

  // Builds a transformer for the full mesh of 9 nodes and adds the entities in the order the
  // facade lists them. The entities are plain pointers obtained from Read's facade, so the
  // transformer should not be used after this struct is gone.
  template <class T>
  std::unique_ptr<T> Transformer() {
    auto transformer = std::make_unique<T>(9, std::make_unique<TTransformerTargetHandler_Vistar>());
    for (TFMOMeshEntity* entity : Read->Facade->EnumerateMeshEntitiesOfMesh(Read->Mesh))
      transformer->AddMeshEntity(entity);
    return transformer;
  }
  // Passes the mesh's own dimension, 2 here, though the arrays that come back hold x, y and z for
  // each point. With separate nodes this must run before Pressures, and once per transformer.
  std::unique_ptr<TDataOwningStrategy> Coordinates(TFacadeManagedDataNodalTransformer_Base& ATransformer) {
    const auto nodes = Read->Facade->CreateNodeCoordinates(Read->Mesh);
    return ATransformer.CreateNodeCoordinates(*Read->Facade, *nodes, Read->Mesh->Dimension());
  }
  std::unique_ptr<TDataOwningStrategy> Pressures(TFacadeManagedDataNodalTransformer_Base& ATransformer,
                                                 std::uint64_t* ADerivedSize = nullptr) {
    // The call needs a variable to write the component size to, even when the caller passes no
    // pointer for it.
    std::uint64_t derived = 0;
    auto values = ATransformer.CreateNodalResultBLOBs(*Read->Facade, Read->Step, rvActivePorePressure, 1, diDouble,
                                                      dlNodal, derived);
    if (ADerivedSize) *ADerivedSize = derived;
    return values;
  }

  // The order of these members matters. File is built from Folder, and destruction runs in
  // reverse, so Read is destroyed before the temporary folder is.
  ScopedTempFolder Folder;
  std::string File = Folder.Path("triangles.db");
  // B keeps the null identifier when both triangles are in one entity, so tests that look up
  // mesh.B need the split form.
  TDBId A = NullDBId, B = NullDBId;
  std::unique_ptr<TReadDatabase> Read;
};

struct TCells {
  U64 Connectivity, Offsets, Types;
};

// Gathers the three arrays of one call into plain vectors for comparison. The call fills its
// owners in the order connectivity, offsets, types, all of the same type, so a swap here would
// still compile.
TCells CellsOf(TFacadeManagedDataNodalTransformer_Base& ATransformer, TProjectDBFacade_Abstract& AFacade) {
  std::unique_ptr<TDataOwningStrategy> connectivity, offsets, types;
  ATransformer.CreateNodalConnectivityBLOBs(AFacade, connectivity, offsets, types);
  return {ValuesOf<std::uint64_t>(connectivity), ValuesOf<std::uint64_t>(offsets), ValuesOf<std::uint64_t>(types)};
}

// x, y, z of mesh node k (from 1) of the two-triangle mesh.
std::vector<double> Point(std::uint64_t ANode) {
  // The coordinates are stored as x, y pairs, so node 4 reads indices 6 and 7, and z is 0 for the
  // plane mesh. ANode must be at least 1, since 0 would wrap around in unsigned arithmetic.
  return {TwoTrianglesXY[2 * (ANode - 1)], TwoTrianglesXY[2 * (ANode - 1) + 1], 0.0};
}

// Counts the result values asked of the database: the data of stored results
// and derived results both come from its derived-result call.
class TReadCountingFacade : public TProjectDBFacade {
public:
  int Reads = 0;

protected:
  TOptional<TBlobValue> DoCreateCustomDerivedResult(TResultVariable AVariable, TFMOMeshEntity* AEntity, TFMOStep* AStep,
                                                    TDataLayout ALayout, bool AFree) override {
    // Counted before forwarding, so a call that yields no value counts as well.
    ++Reads;
    return TProjectDBFacade::DoCreateCustomDerivedResult(AVariable, AEntity, AStep, ALayout, AFree);
  }
};

}  // namespace data_transformer_test

using namespace data_transformer_test;

TEST(CommonNodesTransformer, TwoTrianglesShareTheirEdgeNodes) {
  TwoTriangles mesh(false);
  auto transformer = mesh.Transformer<TFacadeManagedDataNodalTransformer_CommonNodes>();
  // With common nodes the cells can be made before the coordinates, as the indices are mesh node
  // numbers less one. Triangle B is stored as 2 7 3 8 9 5; taken at positions 0 3 1 4 2 5 it
  // becomes 2 8 7 9 3 5, hence 1 7 6 8 2 4.
  const TCells cells = CellsOf(*transformer, *mesh.Read->Facade);
  // Stored order 0 3 1 4 2 5 of each triangle, as 0-based mesh node indices.
  EXPECT_EQ(cells.Connectivity, (U64{0, 3, 1, 4, 2, 5, 1, 7, 6, 8, 2, 4}));
  // An offset is the end of its cell in the connectivity array, not its start: the first triangle
  // ends at 6, the second at 12, and there is no leading 0.
  EXPECT_EQ(cells.Offsets, (U64{6, 12}));
  EXPECT_EQ(cells.Types, (U64{22, 22}));

  std::vector<double> expected;
  for (std::uint64_t node = 1; node <= 9; ++node)
    for (double value : Point(node)) expected.push_back(value);
  EXPECT_EQ(ValuesOf<double>(mesh.Coordinates(*transformer)), expected);

  // One value per mesh node: the shared nodes 2, 3 and 5 hold B's, copied last.
  std::uint64_t derivedSize = 0;
  EXPECT_EQ(ValuesOf<double>(mesh.Pressures(*transformer, &derivedSize)),
            (std::vector<double>{10, 20, 22, 13, 25, 15, 21, 23, 24}));
  EXPECT_EQ(derivedSize, 1u);

  // Names are written per component, not per entity, so one entity of two triangles gives its name
  // twice. The expected string needs its explicit length of 10 because it contains NUL characters.
  const auto names = ValuesOf<char>(transformer->CreateMeshEntityNameBLOB());
  EXPECT_EQ(std::string(names.begin(), names.end()), std::string("Soil\0Soil\0", 10));
}

TEST(SeparateNodesTransformer, TwoTrianglesGetTwelvePointsOfTheirOwn) {
  TwoTriangles mesh(false);
  auto transformer = mesh.Transformer<TFacadeManagedDataNodalTransformer_SeparateNodes>();
  // The count is known as soon as the entity is added, before a point is made: 2 components of 6
  // nodes.
  EXPECT_EQ(transformer->NewNodeCount(), 12u);
  std::vector<double> expected;
  // These are triangle A's nodes, then B's, in cell order. Nodes 2, 3 and 5 appear twice, so their
  // points are duplicated at equal coordinates.
  for (std::uint64_t node : {1, 4, 2, 5, 3, 6, 2, 8, 7, 9, 3, 5})
    for (double value : Point(node)) expected.push_back(value);
  EXPECT_EQ(ValuesOf<double>(mesh.Coordinates(*transformer)), expected);

  const TCells cells = CellsOf(*transformer, *mesh.Read->Facade);
  // The points already lie in cell order, so the connectivity simply counts up. It no longer
  // refers to mesh node numbers.
  EXPECT_EQ(cells.Connectivity, (U64{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  EXPECT_EQ(cells.Offsets, (U64{6, 12}));
  EXPECT_EQ(cells.Types, (U64{22, 22}));

  // One value per cell node, in cell order: a shared node keeps each triangle's value.
  EXPECT_EQ(ValuesOf<double>(mesh.Pressures(*transformer)),
            (std::vector<double>{10, 13, 11, 14, 12, 15, 20, 23, 21, 24, 22, 25}));
}

// Fixes the call order for separate nodes: results are refused until the points exist, and a
// second request for the points is refused too.
TEST(SeparateNodesTransformer, PointsAreMadeOnceAndBeforeTheResults) {
  TwoTriangles mesh(false);
  auto transformer = mesh.Transformer<TFacadeManagedDataNodalTransformer_SeparateNodes>();
  EXPECT_THROW(mesh.Pressures(*transformer), EFacadeManagedDataNodalTransformer);
  mesh.Coordinates(*transformer);
  EXPECT_THROW(mesh.Coordinates(*transformer), EFacadeManagedDataNodalTransformer);
  // The two refusals above leave the transformer usable, and the results still cover 12 points.
  EXPECT_EQ(ValuesOf<double>(mesh.Pressures(*transformer)).size(), 12u);
}

TEST(CommonNodesTransformer, ASharedNodeKeepsTheSameValueWhateverTheOrderOfTheEntities) {
  TwoTriangles mesh(true);
  // Results are visited by identifier: the stored ones (B's written first), then
  // the derived results the database announces, in memory, A's before B's.
  TFMOMeshEntity* a = mesh.Read->Entity(mesh.A);
  TFMOMeshEntity* b = mesh.Read->Entity(mesh.B);
  // Node 2 shows what is at stake: triangle A holds 11 there and B holds 20. Both orders of adding
  // must keep 20, even though B's stored result comes first by identifier.
  for (const auto& order : {std::vector<TFMOMeshEntity*>{a, b}, std::vector<TFMOMeshEntity*>{b, a}}) {
    TFacadeManagedDataNodalTransformer_CommonNodes transformer(9, std::make_unique<TTransformerTargetHandler_Vistar>());
    for (TFMOMeshEntity* entity : order) transformer.AddMeshEntity(entity);
    EXPECT_EQ(ValuesOf<double>(mesh.Pressures(transformer)), (std::vector<double>{10, 20, 22, 13, 25, 15, 21, 23, 24}));
  }
  TFacadeManagedDataNodalTransformer_CommonNodes transformer(9, std::make_unique<TTransformerTargetHandler_Vistar>());
  transformer.AddMeshEntity(b);
  transformer.AddMeshEntity(a);
  // Unlike the values at shared nodes, the names follow the order in which the entities were
  // added, here B before A.
  const auto names = ValuesOf<char>(transformer.CreateMeshEntityNameBLOB());
  EXPECT_EQ(std::string(names.begin(), names.end()), std::string("B\0A\0", 4));
}

// The database announces a derived result for each stored variable; asked in
// the layout of the stored result it gives the stored values again. Such a twin
// is not read a second time, and the value kept at a shared node is the same.
TEST(NodalTransformers, ADerivedTwinOfAStoredResultIsNotReadAgain) {
  auto counting = std::make_unique<TReadCountingFacade>();
  // The reference is taken before the pointer is moved into the mesh, which then owns the facade.
  // It stays usable as long as mesh lives.
  TReadCountingFacade& facade = *counting;
  TwoTriangles mesh(true, std::move(counting));
  struct Case {
    const char* What;
    bool Separate;
    TDataLayout Layout;
    // With two entities, 2 means a single read for each and 4 means two reads for each.
    int Reads;
    std::vector<double> Values;  // empty: not compared
  };
  const std::vector<double> common = {10, 20, 22, 13, 25, 15, 21, 23, 24};
  const std::vector<Case> cases = {
      {"common nodes: one read per entity", false, dlNodal, 2, common},
      {"common nodes derive in the nodal layout whatever is asked", false, dlSmoothNodal, 2, common},
      {"separate nodes: one read per entity", true, dlNodal, 2, {10, 13, 11, 14, 12, 15, 20, 23, 21, 24, 22, 25}},
      {"separate smoothed nodes are derived anew", true, dlSmoothNodal, 4, {}},
  };
  for (const Case& c : cases) {
    std::unique_ptr<TFacadeManagedDataNodalTransformer_Base> transformer;
    if (c.Separate) transformer = mesh.Transformer<TFacadeManagedDataNodalTransformer_SeparateNodes>();
    else transformer = mesh.Transformer<TFacadeManagedDataNodalTransformer_CommonNodes>();
    // Separate nodes need their points before results can be asked for. The common case runs the
    // same step so that both kinds go through one path.
    mesh.Coordinates(*transformer);
    // The facade is shared by all cases, so the counter restarts here, after the coordinates, and
    // covers just the result call that follows.
    facade.Reads = 0;
    std::uint64_t size = 0;
    const auto values = ValuesOf<double>(transformer->CreateNodalResultBLOBs(
        facade, mesh.Read->Step, rvActivePorePressure, 1, diDouble, c.Layout, size));
    EXPECT_EQ(facade.Reads, c.Reads) << c.What;
    if (!c.Values.empty()) {
      EXPECT_EQ(values, c.Values) << c.What;
    }
  }
}

TEST(NodalTransformers, RequestsThatMatchNoResultGiveNoArray) {
  TwoTriangles mesh(false);
  auto transformer = mesh.Transformer<TFacadeManagedDataNodalTransformer_CommonNodes>();
  TProjectDBFacade& f = *mesh.Read->Facade;
  std::uint64_t derived = 0;
  struct Case {
    const char* What;
    TResultVariable Variable;
    std::uint64_t Size;
    TDataInterpretation Interpretation;
  };
  // Apart from the last, these cases ask for the stored pressure, which has component size 1 and
  // type double, with one property changed. The last keeps size and type and changes the variable.
  for (const Case& c : {Case{"no values", rvActivePorePressure, 1, diNone},
                        Case{"other component size", rvActivePorePressure, 3, diDouble},
                        Case{"other interpretation", rvActivePorePressure, 1, diSignedInt32},
                        Case{"no result of the variable", rvTotalStress, 1, diDouble}}) {
    EXPECT_EQ(
        transformer->CreateNodalResultBLOBs(f, mesh.Read->Step, c.Variable, c.Size, c.Interpretation, dlNodal, derived),
        nullptr)
        << c.What;
    // The size is reported back as asked even when there is no array, so 3 comes back for the
    // second case. Callers have to test the pointer rather than the size.
    EXPECT_EQ(derived, c.Size);
  }
  // An interpretation the transformer does not handle raises an error, whereas a handled one that
  // merely matches no result, such as the 32-bit integer above, gives null.
  EXPECT_EQ(MessageOf([&] {
              transformer->CreateNodalResultBLOBs(f, mesh.Read->Step, rvActivePorePressure, 1, diBoolean, dlNodal,
                                                  derived);
            }),
            "Unknown DataInterpretation encountered: 11");
  // Two values per node, every node reached.
  const auto displacements = ValuesOf<double>(
      transformer->CreateNodalResultBLOBs(f, mesh.Read->Step, rvDisplacement, 2, diDouble, dlNodal, derived));
  // Nine mesh nodes with 2 values each make 18 numbers, fewer than the 24 stored, because nodes 2,
  // 3 and 5 are shared by the triangles.
  EXPECT_EQ(displacements, std::vector<double>(18, 1.0));
}

TEST(NodalTransformers, NodesNoResultReachesKeepTheDefaultValue) {
  ScopedTempFolder folder;
  const std::string file = folder.Path("partial.db");
  TDBId first = NullDBId;
  {
    TSmallDatabase db(file, 2, TwoTrianglesXY);
    const TDBId type = db.ComponentType(metTriangleOrder2, imtGaussOrder2);
    first = db.Entity("A", type, 1, TriangleA);
    // Entity B gets no result, so nodes 7, 8 and 9, which belong to it alone, are left without a
    // value.
    db.Entity("B", type, 1, TriangleB);
    db.Result(first, rvActivePorePressure, dlNodal, 2, diDouble, std::vector<double>(12, 5.0));
  }
  TReadDatabase read(file);
  TFacadeManagedDataNodalTransformer_CommonNodes transformer(9, std::make_unique<TTransformerTargetHandler_Vistar>());
  for (TFMOMeshEntity* entity : read.Facade->EnumerateMeshEntitiesOfMesh(read.Mesh)) transformer.AddMeshEntity(entity);
  std::uint64_t derived = 0;
  const auto values = ValuesOf<double>(
      transformer.CreateNodalResultBLOBs(*read.Facade, read.Step, rvActivePorePressure, 2, diDouble, dlNodal, derived));
  // The loop below indexes up to 17, so a wrong size must stop the test here.
  ASSERT_EQ(values.size(), 18u);
  // Triangle A covers mesh nodes 1 to 6, which are indices 0 to 5. The nodes it shares with B
  // count as reached. The rest hold NaN, which compares unequal even to itself and so needs isnan.
  for (std::uint64_t node = 0; node < 9; ++node)
    for (int k = 0; k < 2; ++k)
      if (node < 6) EXPECT_EQ(values[node * 2 + k], 5.0) << node;
      else EXPECT_TRUE(std::isnan(values[node * 2 + k])) << node;
}

TEST(NodalTransformers, NodeNumbersOutsideTheMeshAreRefusedNamingTheEntity) {
  TwoTriangles mesh(false);
  // The transformer is told the mesh has 8 nodes: node 9 of triangle B lies outside.
  TFacadeManagedDataNodalTransformer_CommonNodes transformer(8, std::make_unique<TTransformerTargetHandler_Vistar>());
  for (TFMOMeshEntity* entity : mesh.Read->Facade->EnumerateMeshEntitiesOfMesh(mesh.Read->Mesh))
    transformer.AddMeshEntity(entity);
  const std::string message = MessageOf([&] { CellsOf(transformer, *mesh.Read->Facade); });
  EXPECT_NE(message.find("\"Soil\""), std::string::npos) << message;
  // The message uses the database's numbering from 1, not the 0-based index 8 that the
  // connectivity would hold.
  EXPECT_NE(message.find("node 9"), std::string::npos) << message;
  EXPECT_THROW(mesh.Pressures(transformer), EFacadeManagedDataNodalTransformer);
  // The coordinates of 8 nodes can be made (the mesh holds 9).
  EXPECT_EQ(ValuesOf<double>(mesh.Coordinates(transformer)).size(), 24u);
  // The opposite mismatch: 10 nodes are announced and the mesh holds coordinates for 9. No entity
  // is added, so the refusal comes from the node count alone.
  TFacadeManagedDataNodalTransformer_CommonNodes tooMany(10, std::make_unique<TTransformerTargetHandler_Vistar>());
  EXPECT_THROW(mesh.Coordinates(tooMany), EFacadeManagedDataNodalTransformer);
}

TEST(NodalTransformers, MeshDimensionsOtherThanTwoOrThreeAreRefused) {
  TwoTriangles mesh(false);
  const auto nodes = mesh.Read->Facade->CreateNodeCoordinates(mesh.Read->Mesh);
  auto common = mesh.Transformer<TFacadeManagedDataNodalTransformer_CommonNodes>();
  auto separate = mesh.Transformer<TFacadeManagedDataNodalTransformer_SeparateNodes>();
  // The dimension is an argument of the call and is not taken from the mesh, so 1 can be passed
  // although this mesh has dimension 2.
  for (TFacadeManagedDataNodalTransformer_Base* transformer :
       std::vector<TFacadeManagedDataNodalTransformer_Base*>{common.get(), separate.get()})
    EXPECT_EQ(MessageOf([&] { transformer->CreateNodeCoordinates(*mesh.Read->Facade, *nodes, 1); }),
              "Unhandled mesh dimension: 1");
  // Without nodes there is nothing to refuse.
  TFacadeManagedDataNodalTransformer_CommonNodes empty(0, std::make_unique<TTransformerTargetHandler_Vistar>());
  // With a node count of 0 the unsupported dimension raises nothing, and the result is an array of
  // size 0 rather than null.
  EXPECT_EQ(empty.CreateNodeCoordinates(*mesh.Read->Facade, *nodes, 1)->Size(), 0u);
  const TCells cells = CellsOf(empty, *mesh.Read->Facade);
  EXPECT_TRUE(cells.Connectivity.empty() && cells.Offsets.empty() && cells.Types.empty());
  EXPECT_EQ(empty.CreateMeshEntityNameBLOB()->Size(), 0u);
}

TEST(NodalTransformers, NamesAreUtf8CutAtTheirFirstNul) {
  ScopedTempFolder folder;
  const std::string file = folder.Path("names.db");
  {
    TSmallDatabase db(file, 2, TwoTrianglesXY);
    const TDBId type = db.ComponentType(metTriangleOrder2, imtGaussOrder2);
    U64 nodes = TriangleA;
    nodes.insert(nodes.end(), TriangleB.begin(), TriangleB.end());
    // The accented letter takes two bytes in UTF-8, so the name is 6 bytes long, 7 with its NUL,
    // and 14 for the two components.
    db.Entity("Béton", type, 2, nodes);
  }
  TReadDatabase read(file);
  TFacadeManagedDataNodalTransformer_CommonNodes transformer(9, std::make_unique<TTransformerTargetHandler_Vistar>());
  for (TFMOMeshEntity* entity : read.Facade->EnumerateMeshEntitiesOfMesh(read.Mesh)) transformer.AddMeshEntity(entity);
  const auto names = ValuesOf<char>(transformer.CreateMeshEntityNameBLOB());
  // The escape \xA9 ends because t is not a hexadecimal digit. A letter from a to f in that place
  // would be read as part of the escape.
  EXPECT_EQ(std::string(names.begin(), names.end()), std::string("B\xC3\xA9ton\0B\xC3\xA9ton\0", 14));
}

TEST(NodalTransformers, DataOfTheWrongLengthIsRefusedNamingEntityAndResult) {
  ScopedTempFolder folder;
  const std::string file = folder.Path("tampered.db");
  TDBId soil = NullDBId, pressure = NullDBId;
  {
    TSmallDatabase db(file, 2, TwoTrianglesXY);
    const TDBId type = db.ComponentType(metTriangleOrder2, imtGaussOrder2);
    U64 nodes = TriangleA;
    nodes.insert(nodes.end(), TriangleB.begin(), TriangleB.end());
    soil = db.Entity("Soil", type, 2, nodes);
    pressure = db.Result(soil, rvActivePorePressure, dlNodal, 1, diDouble, std::vector<double>(12, 1.0));
  }
  auto tampered = std::make_unique<TTamperedFacade>();
  TTamperedFacade& facade = *tampered;
  TReadDatabase read(file, std::move(tampered));
  // The pointer parameter serves to deduce T. The callers pass a typed null pointer and it is
  // never read.
  const auto transformerOf = [&]<class T>(T*) {
    auto transformer = std::make_unique<T>(9, std::make_unique<TTransformerTargetHandler_Vistar>());
    transformer->AddMeshEntity(read.Entity(soil));
    return transformer;
  };
  std::uint64_t derived = 0;
  // Ten values for 2 components of 6 nodes.
  facade.ResultBytes[pressure] = BytesOf(std::vector<double>(10, 1.0));
  // Both node modes must give the same refusal, with the identifiers of both the result and the
  // entity.
  for (const bool separate : {false, true}) {
    std::unique_ptr<TFacadeManagedDataNodalTransformer_Base> transformer;
    if (separate) {
      transformer = transformerOf(static_cast<TFacadeManagedDataNodalTransformer_SeparateNodes*>(nullptr));
      // The points must exist before results are requested, otherwise the error would be about the
      // call order. Making them succeeds here, as the altered result bytes play no part in it.
      const auto nodes = read.Facade->CreateNodeCoordinates(read.Mesh);
      transformer->CreateNodeCoordinates(*read.Facade, *nodes, 2);
    } else {
      transformer = transformerOf(static_cast<TFacadeManagedDataNodalTransformer_CommonNodes*>(nullptr));
    }
    EXPECT_EQ(MessageOf([&] {
                transformer->CreateNodalResultBLOBs(*read.Facade, read.Step, rvActivePorePressure, 1, diDouble, dlNodal,
                                                    derived);
              }),
              Format("Result (id=%d) size does not match mesh entity (id=%d) size. ", {pressure, soil}))
        << separate;
  }
  // Eleven node numbers for 2 components of 6 nodes.
  facade.ResultBytes.clear();
  // Clears what is cached for the entity between the two halves, so that the second half depends
  // on the altered node numbers alone.
  read.Facade->ClearCachedResultByMeshEntity(read.Entity(soil));
  // The numbers all lie within 1 to 9, so the list can be refused for its length but not for a
  // node outside the mesh.
  facade.EntityNodes[soil] = U64{1, 2, 3, 4, 5, 6, 2, 7, 3, 8, 9};
  auto common = transformerOf(static_cast<TFacadeManagedDataNodalTransformer_CommonNodes*>(nullptr));
  const std::string message = MessageOf([&] { CellsOf(*common, *read.Facade); });
  EXPECT_NE(message.find("\"Soil\""), std::string::npos) << message;
  EXPECT_NE(message.find("11 node numbers"), std::string::npos) << message;
}

// A derived result is used only with the values asked for: float is widened to
// double, another component size or type is skipped; a request of component
// size 0 takes the size of the first derived result.
TEST(NodalTransformers, DerivedResultsAreWidenedOrSkippedNeverReadWithTheWrongStride) {
  ScopedTempFolder folder;
  const std::string file = folder.Path("derived.db");
  TDBId soil = NullDBId;
  {
    TSmallDatabase db(file, 2, TwoTrianglesXY);
    const TDBId type = db.ComponentType(metTriangleOrder2, imtGaussOrder2);
    U64 nodes = TriangleA;
    nodes.insert(nodes.end(), TriangleB.begin(), TriangleB.end());
    soil = db.Entity("Soil", type, 2, nodes);
    // Stored at the stress points only: the nodal values are derived.
    db.Result(soil, rvActivePorePressure, dlStressPoint, 1, diDouble, std::vector<double>(6, 1.0));
  }
  auto tampered = std::make_unique<TTamperedFacade>();
  TTamperedFacade& facade = *tampered;
  TReadDatabase read(file, std::move(tampered));
  // These small whole numbers are exact in float, so after widening they can be compared with the
  // doubles below for equality.
  const std::vector<float> derivedFloats = {10, 11, 12, 13, 14, 15, 20, 21, 22, 23, 24, 25};
  const std::vector<double> widened = {10, 20, 22, 13, 25, 15, 21, 23, 24};

  // One transformer serves all the cases, which also shows that with common nodes results can be
  // requested repeatedly.
  TFacadeManagedDataNodalTransformer_CommonNodes transformer(9, std::make_unique<TTransformerTargetHandler_Vistar>());
  transformer.AddMeshEntity(read.Entity(soil));
  const auto pressures = [&](std::uint64_t ASize, std::uint64_t& ADerived) {
    return ValuesOf<double>(transformer.CreateNodalResultBLOBs(*read.Facade, read.Step, rvActivePorePressure, ASize,
                                                               diDouble, dlNodal, ADerived));
  };
  struct Case {
    const char* What;
    std::uint64_t DerivedSize;
    TDataInterpretation DerivedType;
    // The length has to suit the two fields above: 12 cell nodes times the component size times
    // the bytes per value. That is why the cases of size 2 hold 24 doubles.
    std::vector<std::uint8_t> Bytes;
    std::uint64_t Asked;
    std::vector<double> Expected;
    // A skipped result leaves the size at what was asked. When 0 is asked the size becomes that of
    // the derived result, 2, and the 9 nodes then hold 18 values.
    std::uint64_t ExpectedSize;
  };
  const std::vector<Case> cases = {
      {"float widened", 1, diFloat, BytesOf(derivedFloats), 1, widened, 1},
      {"other size skipped", 2, diDouble, BytesOf(std::vector<double>(24, 7.0)), 1, {}, 1},
      {"other type skipped", 1, diSignedInt32, BytesOf(std::vector<std::int32_t>(12, 7)), 1, {}, 1},
      {"size taken from the derived result", 2, diDouble, BytesOf(std::vector<double>(24, 7.0)), 0,
       std::vector<double>(18, 7.0), 2},
  };
  for (const Case& c : cases) {
    facade.Derived[rvActivePorePressure] = {c.DerivedSize, c.DerivedType, c.Bytes};
    // Starts from a value that no case expects, so a call that failed to set the size would be
    // noticed.
    std::uint64_t derived = 99;
    EXPECT_EQ(pressures(c.Asked, derived), c.Expected) << c.What;
    EXPECT_EQ(derived, c.ExpectedSize) << c.What;
  }
  // A derived result of the size asked for but too few values is refused.
  facade.Derived[rvActivePorePressure] = {1, diDouble, BytesOf(std::vector<double>(5, 7.0))};
  std::uint64_t derived = 0;
  // Size and type match the request, so the result is not skipped. Its 5 values fall short of the
  // 12 needed, and that is an error rather than an empty answer.
  EXPECT_THROW(pressures(1, derived), EFacadeManagedDataNodalTransformer);
}

TEST(SeparateNodesTransformer, ManyComponentsGetTheirPointsInOrderAndTheFirstNodeOutsideTheMeshIsNamed) {
  // 90,000 triangles over the nine nodes: their points are gathered in ranges on several threads.
  constexpr std::uint64_t Components = 90000;
  // Triangles A and B in turn, or A alone, and the other triangles given at their components.
  const auto write = [](const std::string& AFile, bool AAlternate,
                        const std::vector<std::pair<std::uint64_t, U64>>& AOthers) {
    U64 nodes;
    for (std::uint64_t c = 0; c < Components; ++c) {
      // The condition groups as (AAlternate && c % 2), so odd components get triangle B when
      // alternating, and without alternation every component gets A.
      const U64& triangle = AAlternate && c % 2 ? TriangleB : TriangleA;
      nodes.insert(nodes.end(), triangle.begin(), triangle.end());
    }
    // Overwrites the six node numbers from component * 6 onwards. The component must be below
    // Components and the triangle must have six numbers, since the copy checks neither.
    for (const auto& [component, triangle] : AOthers)
      std::copy(triangle.begin(), triangle.end(), nodes.begin() + component * 6);
    TSmallDatabase db(AFile, 2, TwoTrianglesXY);
    db.Entity("Soil", db.ComponentType(metTriangleOrder2, imtGaussOrder2), Components, nodes);
  };
  // The transformer keeps entities that come from ARead's facade, so the database passed in must
  // outlive it.
  const auto transformerOver = [](TReadDatabase& ARead) {
    auto transformer = std::make_unique<TFacadeManagedDataNodalTransformer_SeparateNodes>(
        9, std::make_unique<TTransformerTargetHandler_Vistar>());
    for (TFMOMeshEntity* entity : ARead.Facade->EnumerateMeshEntitiesOfMesh(ARead.Mesh))
      transformer->AddMeshEntity(entity);
    return transformer;
  };
  ScopedTempFolder folder;
  write(folder.Path("alternating.db"), true, {});
  TReadDatabase alternating(folder.Path("alternating.db"));
  auto transformer = transformerOver(alternating);
  const auto nodes = alternating.Facade->CreateNodeCoordinates(alternating.Mesh);
  const auto points = ValuesOf<double>(transformer->CreateNodeCoordinates(*alternating.Facade, *nodes, 2));
  // That is 1,620,000 values, three for each of 540,000 points.
  ASSERT_EQ(points.size(), Components * 6 * 3);
  // One A and one B triangle give 12 points, or 36 values, and this pattern repeats along the
  // whole array. A range written at the wrong place would break it.
  std::vector<double> pair;
  for (std::uint64_t node : {1, 4, 2, 5, 3, 6, 2, 8, 7, 9, 3, 5})
    for (double value : Point(node)) pair.push_back(value);
  // Mismatches are counted and checked once, as an expectation per value could print over a
  // million failures.
  std::uint64_t wrong = 0;
  for (std::size_t i = 0; i < points.size(); ++i) wrong += points[i] != pair[i % pair.size()];
  EXPECT_EQ(wrong, 0u);

  // Read as three values per node the coordinates hold six nodes: triangle B's node 8 (its second point) lies in an
  // earlier point than the node 9 that starts a later triangle (in the second range), whichever range reaches its own
  // first.
  write(folder.Path("outside.db"), false, {{40000, TriangleB}, {46000, U64{9, 7, 3, 8, 2, 5}}});
  TReadDatabase outside(folder.Path("outside.db"));
  auto over = transformerOver(outside);
  const auto outsideNodes = outside.Facade->CreateNodeCoordinates(outside.Mesh);
  // The mesh holds 9 nodes of 2 values, 18 in all, which at dimension 3 is enough for 6 nodes.
  // Triangle A stays within 1 to 6. Component 40000 puts node 8 at point 240,001 and component
  // 46000 puts node 9 at point 276,000, so node 8 must be reported.
  const std::string message = MessageOf([&] { over->CreateNodeCoordinates(*outside.Facade, *outsideNodes, 3); });
  // The comma closes the number, so a longer one that begins with 8 would not match.
  EXPECT_NE(message.find("node 8,"), std::string::npos) << message;
}
