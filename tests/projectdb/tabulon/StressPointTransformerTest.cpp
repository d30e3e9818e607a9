// The stress-point transformer over a small database: the two triangles as
// entities A and B with a node entity (no stress points) between them.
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
#include "projectdb/FacadeManagedDataStressPointTransformer.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/TransformerDatabases.h"

using namespace qvx;
using namespace qvx::TProjectDB;
using namespace qvx::test;

namespace stress_point_transformer_test {

using U64 = std::vector<std::uint64_t>;
// Coordinates come out of floating-point interpolation, so they are compared to within this
// absolute bound. Result values are compared exactly, since they should arrive as they were
// stored.
constexpr double Tolerance = 1e-12;

// Members are initialised in declaration order, not in the order the constructor uses them: Folder
// must exist before File asks it for a path, and both before the constructor body writes the
// database. On destruction the order reverses, so Transformer goes before Read, and Read before
// the folder that holds its file.
struct StressPointTransformerFixture : ::testing::Test {
  StressPointTransformerFixture() {
    {
      // The inner block ends the writer's life before Read opens the same file.
      TSmallDatabase db(File, 2, TwoTrianglesXY);
      const TDBId triangle = db.ComponentType(metTriangleOrder2, imtGaussOrder2);
      const TDBId node = db.ComponentType(metNodeOrder0, imtNoIntegration);
      A = db.Entity("A", triangle, 1, TriangleA);
      Node = db.Entity("Node", node, 1, U64{5});
      B = db.Entity("B", triangle, 1, TriangleB);
      // B's result is stored before A's, so a result array in the order 1 to 6 shows that values
      // are placed by entity offset and not by the order of the rows.
      StressOfB = db.Result(B, rvEffectiveStress, dlStressPoint, 1, diDouble, std::vector<double>{4, 5, 6});
      db.Result(A, rvEffectiveStress, dlStressPoint, 1, diDouble, std::vector<double>{1, 2, 3});
      // Two values for each of A's three stress points make six. B gets no total stress, which
      // leaves its part of the array to the default.
      db.Result(A, rvTotalStress, dlStressPoint, 2, diDouble, std::vector<double>(6, 9.0));
      // Same entity, variable, component size and interpretation as A's stress-point result, but
      // in the nodal layout. Were the layout ignored, an 8.0 would turn up among the expected
      // values.
      db.Result(A, rvEffectiveStress, dlNodal, 1, diDouble, std::vector<double>(6, 8.0));
    }
    auto facade = std::make_unique<TTamperedFacade>();
    // The raw pointer is taken before the facade is moved into Read, which owns it from then on.
    // It is usable only while Read lives.
    Tampered = facade.get();
    Read = std::make_unique<TReadDatabase>(File, std::move(facade));
    // The order of adding decides the offsets: A takes points 0 to 2, Node takes none, B takes 3
    // to 5.
    for (TDBId id : {A, Node, B}) Transformer.AddMeshEntity(Read->Entity(id));
  }
  std::unique_ptr<TDataOwningStrategy> Values(std::uint64_t AComponentSize, TDataInterpretation AInterpretation,
                                              TResultVariable AVariable = rvEffectiveStress) {
    return Transformer.CreateStressPointResultBLOBs(*Read->Facade, Read->Step, AVariable, AComponentSize,
                                                    AInterpretation);
  }

  ScopedTempFolder Folder;
  std::string File = Folder.Path("stress_points.db");
  TDBId A = NullDBId, Node = NullDBId, B = NullDBId, StressOfB = NullDBId;
  TTamperedFacade* Tampered = nullptr;
  std::unique_ptr<TReadDatabase> Read;
  TFacadeManagedDataStressPointTransformer Transformer{std::make_unique<TTransformerTargetHandler_Vistar>()};
};

}  // namespace stress_point_transformer_test

using namespace stress_point_transformer_test;

TEST_F(StressPointTransformerFixture, EveryStressPointIsACellOfItsOwn) {
  EXPECT_EQ(Transformer.StressPointOffsetOf(Read->Entity(A)), 0u);
  EXPECT_EQ(Transformer.StressPointOffsetOf(Read->Entity(Node)),
            TFacadeManagedDataStressPointTransformer::NoStressPointOffset);
  EXPECT_EQ(Transformer.StressPointOffsetOf(Read->Entity(B)), 3u);

  const auto nodes = Read->Facade->CreateNodeCoordinates(Read->Mesh);
  std::unique_ptr<TDataOwningStrategy> coordinates, connectivity, offsets, types;
  // The mesh is two-dimensional but three coordinates per point are asked for, so each point is
  // padded with a zero: 6 points give 18 values.
  Transformer.CreateStressPointConnectivityBLOBs(*Read->Facade, *Read->Mesh, *nodes, 3, coordinates, connectivity,
                                                 offsets, types);
  EXPECT_EQ(ValuesOf<std::uint64_t>(connectivity), (U64{0, 1, 2, 3, 4, 5}));
  // Each offset is the end of its cell in the connectivity: cell 0 holds one point and ends at 1,
  // cell 5 ends at 6.
  EXPECT_EQ(ValuesOf<std::uint64_t>(offsets), (U64{1, 2, 3, 4, 5, 6}));
  // The parentheses matter: U64(6, 1) is six ones, while U64{6, 1} would be the two values 6 and
  // 1.
  EXPECT_EQ(ValuesOf<std::uint64_t>(types), U64(6, 1));
  // The integration points (p, q), (p, p), (q, p) with p = 1/6, q = 2/3 of each
  // triangle, whose sides are straight: corner 0 + ξ (corner 1 − corner 0) + η (corner 2 − corner 0).
  const double p = 1.0 / 6, q = 2.0 / 3;
  // For the first point of B, ξ = p and η = q give x = 2 − 2q = 2/3 and y = 2p + 2q = 5/3.
  const std::vector<double> expected = {
      2 * p,     2 * q,         0, 2 * p,     2 * p, 0, 2 * q,     2 * p,         0,   // A: (0,0) (2,0) (0,2)
      2 - 2 * q, 2 * p + 2 * q, 0, 2 - 2 * p, 4 * p, 0, 2 - 2 * p, 2 * q + 2 * p, 0};  // B: (2,0) (2,2) (0,2)
  const auto points = ValuesOf<double>(coordinates);
  ASSERT_EQ(points.size(), expected.size());
  for (std::size_t i = 0; i < points.size(); ++i) EXPECT_NEAR(points[i], expected[i], Tolerance) << i;

  const auto names = ValuesOf<char>(Transformer.CreateMeshEntityNameBLOB());
  // One NUL-terminated name per stress point, not per entity. The length 12 is passed because a
  // string built from the literal alone would end at its first NUL.
  EXPECT_EQ(std::string(names.begin(), names.end()), std::string("A\0A\0A\0B\0B\0B\0", 12));
}

TEST_F(StressPointTransformerFixture, ResultsLandAtTheirEntitysStressPoints) {
  EXPECT_EQ(ValuesOf<double>(Values(1, diDouble)), (std::vector<double>{1, 2, 3, 4, 5, 6}));
  // Two values per point: only A has them, B keeps the default.
  const auto pairs = ValuesOf<double>(Values(2, diDouble, rvTotalStress));
  ASSERT_EQ(pairs.size(), 12u);
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(pairs[i], 9.0);
  // NaN is unequal to itself, so the default has to be tested with isnan and not with EXPECT_EQ.
  for (std::size_t i = 6; i < 12; ++i) EXPECT_TRUE(std::isnan(pairs[i]));
  // Nothing matches: another size, interpretation or variable; no values at all.
  EXPECT_EQ(Values(2, diDouble), nullptr);
  // Total stress is stored with two values per point only, so asking for one finds no result and
  // gives null instead of an array of defaults.
  EXPECT_EQ(Values(1, diDouble, rvTotalStress), nullptr);
  EXPECT_EQ(Values(1, diSignedInt32), nullptr);
  EXPECT_EQ(Values(1, diDouble, rvActivePorePressure), nullptr);
  EXPECT_EQ(Values(1, diNone), nullptr);
  // Unlike diNone, which is answered with null, this interpretation raises an exception.
  EXPECT_EQ(MessageOf([&] { Values(1, diBoolean); }), "Unknown DataInterpretation encountered: 11");
}

// One entity with one result: its values are the whole array, as stored.
TEST_F(StressPointTransformerFixture, AResultFillingTheWholeArrayIsItsValues) {
  struct Case {
    TDBId Entity;
    TResultVariable Variable;
    std::uint64_t Size;
    std::vector<double> Expected;
  };
  const std::vector<Case> cases = {
      {A, rvEffectiveStress, 1, {1, 2, 3}},
      {A, rvTotalStress, 2, std::vector<double>(6, 9.0)},
      {B, rvEffectiveStress, 1, {4, 5, 6}},
  };
  for (const Case& c : cases) {
    // Each case needs a transformer of its own, because the fixture's already holds both
    // triangles. Alone, B starts at offset 0 instead of 3, and its three values are the whole
    // array.
    TFacadeManagedDataStressPointTransformer alone(std::make_unique<TTransformerTargetHandler_Vistar>());
    alone.AddMeshEntity(Read->Entity(Node));  // no stress points: it takes no place
    alone.AddMeshEntity(Read->Entity(c.Entity));
    EXPECT_EQ(
        ValuesOf<double>(alone.CreateStressPointResultBLOBs(*Read->Facade, Read->Step, c.Variable, c.Size, diDouble)),
        c.Expected)
        << "entity " << c.Entity << ", variable " << static_cast<int>(c.Variable);
  }
}

TEST_F(StressPointTransformerFixture, ResultingDimensionAndEntitiesAddedLater) {
  const auto nodes = Read->Facade->CreateNodeCoordinates(Read->Mesh);
  std::unique_ptr<TDataOwningStrategy> coordinates, connectivity, offsets, types;
  Transformer.CreateStressPointConnectivityBLOBs(*Read->Facade, *Read->Mesh, *nodes, 2, coordinates, connectivity,
                                                 offsets, types);
  // Six points of two doubles each, 96 bytes: no padding when the asked dimension is that of the
  // mesh.
  EXPECT_EQ(coordinates->Size(), 6 * 2 * sizeof(double));
  EXPECT_THROW(Transformer.CreateStressPointConnectivityBLOBs(*Read->Facade, *Read->Mesh, *nodes, 4, coordinates,
                                                              connectivity, offsets, types),
               EFacadeManagedDataStressPointTransformer);
  // A again: its stress points follow B's, and the offsets are made anew.
  Transformer.AddMeshEntity(Read->Entity(A));
  EXPECT_EQ(Transformer.StressPointOffsetOf(Read->Entity(B)), 3u);
  // Three entities of three points give 9 values. The calls above had already worked with six
  // points, so a size of 6 here would mean that old offsets were kept after the addition.
  EXPECT_EQ(ValuesOf<double>(Values(1, diDouble)).size(), 9u);
}

TEST(StressPointTransformer, NoEntityGivesEmptyArrays) {
  ScopedTempFolder folder;
  const std::string file = folder.Path("empty.db");
  { TSmallDatabase db(file, 2, TwoTrianglesXY); }
  TReadDatabase read(file);
  TFacadeManagedDataStressPointTransformer transformer(std::make_unique<TTransformerTargetHandler_Vistar>());
  const auto nodes = read.Facade->CreateNodeCoordinates(read.Mesh);
  std::unique_ptr<TDataOwningStrategy> coordinates, connectivity, offsets, types;
  transformer.CreateStressPointConnectivityBLOBs(*read.Facade, *read.Mesh, *nodes, 3, coordinates, connectivity,
                                                 offsets, types);
  // The list holds pointers because a unique_ptr cannot be copied into an initializer list. With
  // no entities the four arrays must exist and be empty, whereas a result request without a match
  // gives null.
  for (const auto* array : {&coordinates, &connectivity, &offsets, &types}) {
    ASSERT_NE(*array, nullptr);
    EXPECT_EQ((*array)->Size(), 0u);
  }
}

TEST_F(StressPointTransformerFixture, DataOfTheWrongLengthIsRefusedNamingEntityAndResult) {
  // Four values where B has three points of one value each. Tampered replaces the bytes handed out
  // for this result.
  Tampered->ResultBytes[StressOfB] = BytesOf(std::vector<double>(4, 1.0));
  EXPECT_EQ(MessageOf([&] { Values(1, diDouble); }),
            Format("Result (id=%d) stress point size does not match mesh entity (id=%d) size. ", {StressOfB, B}));
  // An empty result is skipped: B keeps the default value.
  Tampered->ResultBytes[StressOfB] = {};
  const auto values = ValuesOf<double>(Values(1, diDouble));
  ASSERT_EQ(values.size(), 6u);
  // Index 2 is A's last point and index 3 is B's first, so the two checks sit on either side of
  // the border between the entities.
  EXPECT_EQ(values[2], 3.0);
  EXPECT_TRUE(std::isnan(values[3]));
  // A node number beyond the mesh (of 9 nodes).
  Tampered->EntityNodes[A] = U64{1, 2, 3, 4, 5, 10};
  const auto nodes = Read->Facade->CreateNodeCoordinates(Read->Mesh);
  std::unique_ptr<TDataOwningStrategy> coordinates, connectivity, offsets, types;
  const std::string message = MessageOf([&] {
    Transformer.CreateStressPointConnectivityBLOBs(*Read->Facade, *Read->Mesh, *nodes, 3, coordinates, connectivity,
                                                   offsets, types);
  });
  EXPECT_NE(message.find("name \"A\""), std::string::npos) << message;
  EXPECT_NE(message.find("node 10"), std::string::npos) << message;
  // The outputs are still null after the exception, so a failed call does not hand its caller a
  // coordinate array.
  EXPECT_EQ(coordinates, nullptr);
}
