#include "results/FacadeResultValuesSupplier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <thread>

#include "model/datamodel/ResultData.h"
#include "model/datamodel/StructurePlate.h"
#include "results/BLOBCache.h"
#include "results/DataProvider.h"
#include "results/NDMInvolvement.h"
#include "tests/support/FakeDataProviders.h"
#include "tests/support/MessageOf.h"
#include "tests/support/RawSqlite.h"
#include "tests/support/SupplierFixtures.h"

namespace qvx {
namespace facade_result_values_supplier_test {

using namespace TProjectDB;
using test::Query;
using TSupplier = TFacadeResultValuesSupplier;
constexpr auto Length = TMappedVariableOperation::mvoComputeLength;
constexpr auto Copy = TMappedVariableOperation::mvoSimpleCopy;

const test::TCanonicalDatabase& Tetra() { return test::TwoTetrahedraDatabase(); }
const test::TCanonicalDatabase& Strip() { return test::TriangleStripDatabase(); }

// The database written by AWrite into a copy of ADatabase (a folder of the test's own).
test::TCanonicalDatabase CopyWith(const test::TCanonicalDatabase& ADatabase, const test::ScopedTempFolder& AFolder,
                                  const std::function<void(TSQLiteApi&, const std::string&)>& AWrite) {
  const std::string copy = test::CopyOf(ADatabase.File, AFolder, "copy.db");
  {
    TSQLiteApi api;
    if (api.OpenDatabase(copy, false) != 0) throw std::runtime_error(TSQLiteApi::LastErrorMessage());
    AWrite(api, copy);
  }
  return {copy, ADatabase.Project};
}

std::uint64_t Id(auto AValue) { return ToDatabaseId(AValue); }

struct SupplierTest : ::testing::Test {
  test::ScopedSupplier supplier;
  test::ScopedNDMInvolvement involvement;
  std::unique_ptr<TResultData> data = CreateResultData({});

  // Fetches at the current step; the values, or none.
  static TOptional<std::vector<double>> Fetch(const TMappedVariableQuery& AQuery, std::int32_t* AActual = nullptr) {
    std::int32_t actual = -1;
    TOptional<std::vector<double>> values = TSupplier::GetResultDataFor(AQuery, actual);
    if (AActual) *AActual = actual;
    return values;
  }
  // The outcome the tracker keeps of one fetch made as a try of a database provider.
  TNDMInvolvement::TQueryResult Tracked(const std::function<void()>& AFetch) {
    TNDMInvolvement::Clear();
    TNDMInvolvement::SetQueryTrackingEnabled(true);
    TDataQueryContext context;
    context.InitializeRecord(data.get(), TContourType::ctUx);
    TNDMInvolvement::NotifyTryGet(srcSQLite, szScalar, context);
    AFetch();
    const auto results = TNDMInvolvement::QueryResults();
    TNDMInvolvement::SetQueryTrackingEnabled(false);
    return results.empty() ? TNDMInvolvement::TQueryResult{} : results.begin()->second;
  }
  static test::canonical::TPoint DisplacementAt(const test::TCanonicalDatabase& ADatabase, std::uint64_t ANode,
                                                std::int32_t AStepNumber) {
    const auto& mesh = ADatabase.Project.Mesh;
    return test::canonical::Displacement(mesh.Node(ANode), AStepNumber, mesh.Dimension);
  }
};

// The two tetrahedra, initialised and on step 2 (phase 1).
struct TetraSupplierTest : SupplierTest {
  test::TSupplierProject tetra{Tetra(), ptQuelto3DComplete};
  TFMOMeshEntity* soil1 = tetra.Entity(Tetra().Project.SoilEntities[0]);
  void SetUp() override { tetra.Initialize(Tetra().Project.Steps[1]); }
  TBLOBCache& Cache() { return TSupplier::ProjectDataOf(tetra.Manager.get())->BLOBCache(); }
};

// --- project events -----------------------------------------------------------------------

TEST_F(SupplierTest, TwoProjectsKeepTheirOwnFacadeStepAndCache) {
  test::TSupplierProject tetra(Tetra(), ptQuelto3DComplete);
  test::TSupplierProject strip(Strip(), ptQuelto2DX);
  tetra.Initialize(Tetra().Project.Steps[1]);
  strip.Initialize(Strip().Project.Steps[3]);
  EXPECT_EQ(TSupplier::CurrentDBFacade(), &strip.Facade);
  EXPECT_EQ(TSupplier::CurrentStep(), strip.Step(Strip().Project.Steps[3]));

  const auto stripDisplacement = [&](std::uint64_t ANode) {
    return Fetch(Query(strip.Entity(Strip().Project.SoilEntities[0]), rvDisplacement, dlNodal,
                       static_cast<std::int32_t>(ANode), 2));
  };
  const std::uint64_t stripNode = Strip().Project.Mesh.Connectivity[0];
  ASSERT_TRUE(stripDisplacement(stripNode).HasValue());
  EXPECT_DOUBLE_EQ(stripDisplacement(stripNode).GetValue()[0], DisplacementAt(Strip(), stripNode, 4).X);

  // Switching back: the other project's facade, step and cache.
  TSupplier::HandleProjectChanged(tetra.Manager.get());
  EXPECT_EQ(TSupplier::CurrentDBFacade(), &tetra.Facade);
  EXPECT_EQ(TSupplier::CurrentStep(), tetra.Step(Tetra().Project.Steps[1]));
  EXPECT_EQ(TSupplier::ProjectDataOf(tetra.Manager.get())->BLOBCache().TrackedValueCount(), 0u);
  const auto u = Fetch(Query(tetra.Entity(Tetra().Project.SoilEntities[0]), rvDisplacement, dlNodal, 1, 3));
  ASSERT_TRUE(u.HasValue());
  EXPECT_DOUBLE_EQ(u.GetValue()[1], DisplacementAt(Tetra(), 1, 2).Y);
  EXPECT_EQ(TSupplier::ProjectDataOf(strip.Manager.get())->BLOBCache().TrackedValueCount(), 1u);

  // Destroying the other project keeps the current one; destroying the current one leaves none.
  TSupplier::HandleProjectDestroyed(strip.Manager.get());
  EXPECT_EQ(TSupplier::ProjectDataOf(strip.Manager.get()), nullptr);
  EXPECT_EQ(TSupplier::CurrentDBFacade(), &tetra.Facade);
  TSupplier::HandleProjectDestroyed(tetra.Manager.get());
  std::int32_t actual = 0;
  EXPECT_EQ(
      test::MessageOf([&] { TSupplier::GetResultDataFor(Query(nullptr, rvDisplacement, dlNodal, 1, 3), actual); }),
      "Fatal error: Trying to get result without an assigned database");
}

TEST_F(SupplierTest, MisuseRaisesAndAProjectThatAnnouncedNothingAnswersEmpty) {
  std::int32_t actual = 0;
  const TMappedVariableQuery query = Query(nullptr, rvDisplacement, dlNodal, 1, 3);
  EXPECT_EQ(test::MessageOf([] { TSupplier::HandleCurrentStepChanged(1, 0); }),
            "Fatal error: Phase/Step change when there is no project");
  EXPECT_EQ(test::MessageOf([&] { TSupplier::GetResultDataFor(query, actual); }),
            "Fatal error: Trying to get result without an assigned database");
  EXPECT_EQ(test::MessageOf([] { TSupplier::CurrentStep(); }),
            "Fatal error: Trying to get result without an assigned database");
  EXPECT_EQ(test::MessageOf([] { TSupplier::TProjectData data(nullptr); }),
            "Fatal error, TFacadeResultValuesSupplier.TProjectData.Create: AProject is not assigned");

  // Active without its announcement: fetches and step changes answer nothing.
  test::TSupplierProject tetra(Tetra(), ptQuelto3DComplete);
  TSupplier::HandleProjectChanged(tetra.Manager.get());
  EXPECT_NO_THROW(TSupplier::HandleCurrentStepChanged(2, 1));
  EXPECT_FALSE(TSupplier::GetResultDataFor(query, actual).HasValue());
  EXPECT_EQ(TSupplier::ProjectDataOf(tetra.Manager.get()), nullptr);
}

// A project made with ENABLE_NDM off and initialised after one on the database
// route takes no entry and leaves that one current and answering; destroyed,
// the database project is forgotten, and initialised alone the other switches
// the supplier off: it answers nothing.
TEST_F(SupplierTest, AProjectOnTheFilesRouteLeavesTheDatabaseProjectCurrentAndAloneSwitchesItOff) {
  test::TSupplierProject tetra(Tetra(), ptQuelto3DComplete);
  tetra.Initialize(Tetra().Project.Steps[1]);
  SetHiddenSetting("ENABLE_NDM", false);
  test::TSupplierProject strip(Strip(), ptQuelto2DX);
  TSupplier::HandleProjectInitialized(strip.Manager.get());
  EXPECT_TRUE(TSupplier::Enabled());
  EXPECT_EQ(TSupplier::ProjectDataOf(strip.Manager.get()), nullptr);
  EXPECT_EQ(TSupplier::CurrentDBFacade(), &tetra.Facade);
  const auto u = Fetch(Query(tetra.Entity(Tetra().Project.SoilEntities[0]), rvDisplacement, dlNodal, 1, 3));
  ASSERT_TRUE(u.HasValue());
  EXPECT_DOUBLE_EQ(u.GetValue()[1], DisplacementAt(Tetra(), 1, 2).Y);

  ASSERT_NE(TSupplier::ProjectDataOf(tetra.Manager.get()), nullptr);
  TSupplier::HandleProjectDestroyed(tetra.Manager.get());
  EXPECT_EQ(TSupplier::ProjectDataOf(tetra.Manager.get()), nullptr);
  TSupplier::HandleProjectInitialized(strip.Manager.get());
  EXPECT_FALSE(TSupplier::Enabled());
  std::int32_t actual = 0;
  EXPECT_FALSE(TSupplier::GetResultDataFor(Query(nullptr, rvDisplacement, dlNodal, 1, 3), nullptr, actual).HasValue());
}

// --- steps ------------------------------------------------------------------------------------

// The strip: root step 1; phase 3 steps 2, 3; phase 1 steps 4, 5; phase 2 steps
// 6, 7; the preview of phase 1 step 8; the initial condition of phase 2 step 9.
TEST_F(SupplierTest, StepsByPhaseAndStepNumber) {
  test::TSupplierProject strip(Strip(), ptQuelto2DX);
  const auto& steps = Strip().Project.Steps;
  struct TCase {
    std::int32_t Phase, Step;
    TDBId Expected;  // NullDBId: no step
  } cases[] = {
      {-1, -1, NullDBId},
      {0, strip.GlobalNumber(steps[0]), steps[0]},
      {3, strip.GlobalNumber(steps[2]), steps[2]},
      {1, strip.GlobalNumber(steps[3]), steps[3]},
      {1, -1, steps[7]},  // a negative number: the preview phase's first step
      {2, -5, steps[8]},  // no preview: the initial-condition phase's first step
  };
  for (const TCase& c : cases) {
    TFMOStep* step = TSupplier::FindStep(strip.Facade, c.Phase, c.Step);
    EXPECT_EQ(step ? TFMOId::Get(step) : NullDBId, c.Expected) << c.Phase << "/" << c.Step;
  }
  EXPECT_EQ(test::MessageOf([&] { TSupplier::FindStep(strip.Facade, 7, 1); }),
            "Unable to find phase with number 7 and type phtMain");
  EXPECT_EQ(test::MessageOf([&] { TSupplier::FindStep(strip.Facade, 7, -1); }),
            "Unable to find phase with number 7 and type phtPreview");
}

// After a recalculation the step the project manager asks for is gone: the
// change fails with the class it catches, and the current step stays.
TEST_F(SupplierTest, AStepGoneFromTheDatabaseKeepsTheCurrentStep) {
  test::TSupplierProject strip(Strip(), ptQuelto2DX);
  strip.Initialize(Strip().Project.Steps[5]);
  try {
    TSupplier::HandleCurrentStepChanged(99, 2);
    FAIL() << "no exception";
  } catch (const EFacadeResultValuesSupplierProjectModified& e) {
    EXPECT_EQ(e.Message(), "Unable to find step for phase 2 with global number 99");
  }
  EXPECT_EQ(TSupplier::CurrentStep(), strip.Step(Strip().Project.Steps[5]));
}

// Without a step only the initial-condition fallback of phase -1 is tried: none.
TEST_F(SupplierTest, NoStepFindsNothingAndReportsAnEmptyStepList) {
  test::TSupplierProject tetra(Tetra(), ptQuelto3DComplete);
  tetra.Initialize(Tetra().Project.Steps[1]);
  TSupplier::HandleCurrentStepChanged(-1, -1);
  EXPECT_EQ(TSupplier::CurrentStep(), nullptr);
  const auto outcome = Tracked([&] {
    EXPECT_FALSE(Fetch(Query(tetra.Entity(Tetra().Project.SoilEntities[0]), rvDisplacement, dlNodal, 1, 3)).HasValue());
  });
  EXPECT_EQ(outcome.ResultCode, rcFailure_NoResultInSelectedStep);
  EXPECT_EQ(outcome.Info, "Variable rvDisplacement for MeshEntity Soil_1 in steps []");
}

// --- values -----------------------------------------------------------------------------------

TEST_F(TetraSupplierTest, ComponentsSlicesAndLengthsOfAStoredVector) {
  const test::canonical::TPoint u = DisplacementAt(Tetra(), 2, 2);
  struct TCase {
    std::uint64_t Size, Offset;
    TMappedVariableOperation Operation;
    std::vector<double> Expected;
  } cases[] = {
      {3, 0, Copy, {u.X, u.Y, u.Z}},
      {1, 2, Copy, {u.Z}},
      {2, 1, Copy, {u.Y, u.Z}},
      {3, 0, Length, {std::sqrt(u.X * u.X + u.Y * u.Y + u.Z * u.Z)}},
      {2, 1, Length, {std::sqrt(u.Y * u.Y + u.Z * u.Z)}},
  };
  for (const TCase& c : cases) {
    std::int32_t actual = 0;
    const auto values = Fetch(Query(soil1, rvDisplacement, dlNodal, 2, c.Size, c.Offset, c.Operation), &actual);
    ASSERT_TRUE(values.HasValue()) << c.Size << "/" << c.Offset;
    ASSERT_EQ(values.GetValue().size(), c.Expected.size());
    // To the last bit: a length made at the read sums the squares in the order the database library does.
    for (std::size_t i = 0; i < c.Expected.size(); ++i) EXPECT_EQ(values.GetValue()[i], c.Expected[i]);
    EXPECT_EQ(actual, 3);  // the stored vector's components
  }
  // One plain value; the slice (1, 2) serves its copy and its length, the whole vector's length is made at
  // each read (no BLOB of lengths beside the vectors).
  EXPECT_EQ(Cache().TrackedValueCount(), 1u);
  TBLOBCachedValue* plain = nullptr;
  ASSERT_TRUE(Cache().TryGetValue(
      TPlainResultBLOBCacheKey::Create(Tetra().Project.Steps[1], dlNodal, rvDisplacement, soil1), plain));
  TBLOBCachedValue* slice = nullptr;
  TBLOBCachedValue* length = nullptr;
  EXPECT_TRUE(Cache().TryGetPostprocessedValue(plain, 1, 2, false, slice));
  EXPECT_TRUE(Cache().TryGetPostprocessedValue(plain, 1, 2, true, length));
  EXPECT_EQ(length->ComponentSize(), 1u);
  TBLOBCachedValue* whole = nullptr;
  EXPECT_FALSE(Cache().TryGetPostprocessedValue(plain, 0, 3, true, whole));
}

TEST_F(TetraSupplierTest, ImpossibleRequestsAnswerNothing) {
  // A copy of another size than the mapping takes: reported.
  const auto invalid =
      Tracked([&] { EXPECT_FALSE(Fetch(Query(soil1, rvDisplacement, dlNodal, 2, 1, 0, Copy, 3)).HasValue()); });
  EXPECT_EQ(invalid.ResultCode, rcFailure_InvalidOperationRequested);
  // More components than stored, a node the entity lacks, a location past the
  // end or before the start: nothing, and no report of an operation.
  const TMappedVariableQuery cases[] = {
      Query(soil1, rvDisplacement, dlNodal, 2, 3, 1),
      Query(soil1, rvDisplacement, dlNodal, 5, 3),  // node 5 lies in the second tetrahedron only
      Query(soil1, rvVolumeChange, dlMeshEntity, 1, 1),
      Query(soil1, rvEffectiveStress, dlStressPoint, 4, 6),  // four points: 0 to 3
  };
  for (const TMappedVariableQuery& query : cases) {
    const auto outcome = Tracked([&] { EXPECT_FALSE(Fetch(query).HasValue()); });
    EXPECT_NE(outcome.ResultCode, rcFailure_InvalidOperationRequested);
  }
  EXPECT_THROW(Fetch(Query(soil1, rvEffectiveStress, dlStressPoint, -3, 6)), ERangeError);
}

// Displacements stored once per node are read through the node numbers: the
// values of the per-element copy, with the bytes of the stored tuples.
TEST_F(TetraSupplierTest, ValuesStoredPerUniqueNodeAreReadThroughTheNodeNumbers) {
  const auto& mesh = Tetra().Project.Mesh;
  for (int k = 0; k < 10; ++k) {
    const std::uint64_t node = mesh.Connectivity[static_cast<std::size_t>(k)];
    const auto values = Fetch(Query(soil1, rvPhaseDisplacement, dlNodal, static_cast<std::int32_t>(node), 3));
    ASSERT_TRUE(values.HasValue()) << node;
    EXPECT_DOUBLE_EQ(values.GetValue()[2], DisplacementAt(Tetra(), node, 2).Z);
    // Asked with its element: the same value; an element the entity lacks: none.
    EXPECT_EQ(
        Fetch(Query(soil1, rvPhaseDisplacement, dlNodal, static_cast<std::int32_t>(node), 3, 0, Copy, 3, 0)).GetValue(),
        values.GetValue());
    EXPECT_FALSE(Fetch(Query(soil1, rvPhaseDisplacement, dlNodal, static_cast<std::int32_t>(node), 3, 0, Copy, 3, 1))
                     .HasValue());
  }
  TBLOBCachedValue* plain = nullptr;
  ASSERT_TRUE(Cache().TryGetValue(
      TPlainResultBLOBCacheKey::Create(Tetra().Project.Steps[1], dlNodal, rvPhaseDisplacement, soil1), plain));
  EXPECT_TRUE(plain->PerUniqueNode());
  EXPECT_EQ(plain->ByteSize(), 10u * 3 * sizeof(double));  // one element of ten distinct nodes
}

// Loading ahead the nodes of the result read last answers and changes nothing,
// for nodes of the entity, numbers it lacks, before any read and after a flush.
TEST_F(TetraSupplierTest, PrefetchingNodeValuesChangesNoAnswer) {
  const auto& mesh = Tetra().Project.Mesh;
  const auto node = static_cast<std::int32_t>(mesh.Connectivity[0]);
  const std::int32_t ids[] = {node, -1, 0, std::numeric_limits<std::int32_t>::max(), node + 1};
  TFacadeResultValuesSupplier::PrefetchNodeValues(ids, 5);
  const auto query = Query(soil1, rvPhaseDisplacement, dlNodal, node, 3);
  const auto before = Fetch(query);
  ASSERT_TRUE(before.HasValue());
  const std::size_t values = Cache().TrackedValueCount();
  TFacadeResultValuesSupplier::PrefetchNodeValues(ids, 5);
  TFacadeResultValuesSupplier::PrefetchNodeValues(ids, 0);
  EXPECT_EQ(Cache().TrackedValueCount(), values);
  EXPECT_EQ(Fetch(query).GetValue(), before.GetValue());
  TFacadeResultValuesSupplier::FlushCache();
  TFacadeResultValuesSupplier::PrefetchNodeValues(ids, 5);
  EXPECT_EQ(Fetch(query).GetValue(), before.GetValue());
}

// A node shared by two elements of one entity: alone it resolves to its last
// position, with an element to its place in that element.
TEST_F(SupplierTest, ASharedNodeResolvesToItsLastPositionOrToItsElement) {
  test::TSupplierProject strip(Strip(), ptQuelto2DX);
  strip.Initialize(Strip().Project.Steps[1]);
  const auto& mesh = Strip().Project.Mesh;
  const auto& elements = Strip().Project.SoilElements[0];
  ASSERT_GE(elements.size(), 2u);
  std::int32_t shared = 0;
  for (int a = 0; a < 6 && shared == 0; ++a)
    for (int b = 0; b < 6; ++b)
      if (mesh.Connectivity[(elements[0] - 1) * 6 + a] == mesh.Connectivity[(elements[1] - 1) * 6 + b])
        shared = static_cast<std::int32_t>(mesh.Connectivity[(elements[0] - 1) * 6 + a]);
  ASSERT_NE(shared, 0);
  TFMOMeshEntity* soil = strip.Entity(Strip().Project.SoilEntities[0]);
  // The stresses are constant in each element, so their nodal values tell the element.
  const auto sxx = [&](std::int32_t ALocal) {
    return Fetch(Query(soil, rvEffectiveStress, dlNodal, shared, 1, 0, Copy, 1, ALocal)).GetValue().at(0);
  };
  EXPECT_NEAR(sxx(-1), test::canonical::Stress(elements[1], 0), 1e-5);
  EXPECT_NEAR(sxx(0), test::canonical::Stress(elements[0], 0), 1e-5);
  EXPECT_NEAR(sxx(1), test::canonical::Stress(elements[1], 0), 1e-5);
}

// Stored per element node, asked per stress point or smoothed: derived by the
// database and cached under the layout asked for. Stored per entity only: not
// derived per element.
TEST_F(TetraSupplierTest, OtherLayoutsAreDerivedWhereTheDatabaseCan) {
  const auto atPoint = Fetch(Query(soil1, rvDisplacement, dlStressPoint, 0, 3));
  ASSERT_TRUE(atPoint.HasValue());
  EXPECT_TRUE(std::isfinite(atPoint.GetValue()[0]));
  const auto smooth = Fetch(Query(soil1, rvDisplacement, dlSmoothNodal, 1, 3));
  ASSERT_TRUE(smooth.HasValue());
  EXPECT_NEAR(smooth.GetValue()[0], DisplacementAt(Tetra(), 1, 2).X, 1e-12);
  TBLOBCachedValue* value = nullptr;
  EXPECT_TRUE(Cache().TryGetValue(
      TPlainResultBLOBCacheKey::Create(Tetra().Project.Steps[1], dlStressPoint, rvDisplacement, soil1), value));
  EXPECT_NE(value, nullptr);

  EXPECT_FALSE(Fetch(Query(soil1, rvVolumeChange, dlElement, 0, 1)).HasValue());
  const auto entity = Fetch(Query(soil1, rvVolumeChange, dlMeshEntity, 0, 1));
  ASSERT_TRUE(entity.HasValue());
  EXPECT_DOUBLE_EQ(entity.GetValue()[0], 0.5 * 2);
}

// Smoothed values are one value per node: the database makes them once per
// distinct node, and every element node reads its node's value.
TEST_F(TetraSupplierTest, SmoothedValuesAreMadeOncePerDistinctNode) {
  const auto& mesh = Tetra().Project.Mesh;
  for (int k = 0; k < 10; ++k) {
    const std::uint64_t node = mesh.Connectivity[static_cast<std::size_t>(k)];
    const auto values = Fetch(Query(soil1, rvDisplacement, dlSmoothNodal, static_cast<std::int32_t>(node), 3));
    ASSERT_TRUE(values.HasValue()) << node;
    for (int c = 0; c < 3; ++c) {
      const auto at = DisplacementAt(Tetra(), node, 2);
      EXPECT_NEAR(values.GetValue()[static_cast<std::size_t>(c)], c == 0 ? at.X : c == 1 ? at.Y : at.Z, 1e-12);
    }
  }
  TBLOBCachedValue* plain = nullptr;
  ASSERT_TRUE(Cache().TryGetValue(
      TPlainResultBLOBCacheKey::Create(Tetra().Project.Steps[1], dlSmoothNodal, rvDisplacement, soil1), plain));
  ASSERT_NE(plain, nullptr);
  EXPECT_TRUE(plain->PerUniqueNode());
  EXPECT_EQ(plain->ByteSize(), 10u * 3 * sizeof(double));
}

// A variable the step lacks comes from the first step of the phase's
// initial-condition phase; one that no candidate has is reported once and
// remembered as missing.
TEST_F(SupplierTest, TheInitialConditionPhaseStandsInAndAMissingResultIsRemembered) {
  const test::ScopedTempFolder folder;
  const auto& steps = Strip().Project.Steps;
  const TDBId soil = Strip().Project.SoilEntities[0];
  const std::vector<double> heads(Strip().Project.SoilElements[0].size(), 7.5);
  const test::TCanonicalDatabase database = CopyWith(Strip(), folder, [&](TSQLiteApi& AApi, const std::string&) {
    AApi.InsertMeshEntityResult(steps[8], Id(rvActiveHead), Id(crKernel), soil, Id(dlElement), 1, Id(diDouble),
                                test::BytesOf(heads));
  });
  test::TSupplierProject strip(database, ptQuelto2DX);
  strip.Initialize(steps[5]);
  TFMOMeshEntity* entity = strip.Entity(soil);
  const auto head = Fetch(Query(entity, rvActiveHead, dlElement, 1, 1));
  ASSERT_TRUE(head.HasValue());
  EXPECT_EQ(head.GetValue()[0], 7.5);

  const auto missing = Tracked([&] { EXPECT_FALSE(Fetch(Query(entity, rvTemperature, dlElement, 1, 1)).HasValue()); });
  EXPECT_EQ(missing.ResultCode, rcFailure_NoResultInSelectedStep);
  TFMOStep* step = strip.Step(steps[5]);
  TFMOStep* initial = strip.Step(steps[8]);
  EXPECT_EQ(missing.Info, Format("Variable rvTemperature for MeshEntity Soil_1 in steps [{phtMain PhaseID %d "
                                 "\"Phase_2\", stepID %d},{phtInitialCondition PhaseID %d \"%s\", stepID %d}]",
                                 {TFMOId::Get(step->Phase()), steps[5], TFMOId::Get(initial->Phase()),
                                  initial->Phase()->Name(), steps[8]}));
  TBLOBCache& cache = TSupplier::CurrentProjectData()->BLOBCache();
  EXPECT_EQ(cache.KeysWithoutValueCount(), 1u);
  EXPECT_EQ(Tracked([&] { Fetch(Query(entity, rvTemperature, dlElement, 1, 1)); }).ResultCode, rcFailure_Generic);
}

TEST_F(SupplierTest, UnsignedValuesAbove2To63StayPositive) {
  const test::ScopedTempFolder folder;
  const TDBId soil = Tetra().Project.SoilEntities[0];
  const std::uint64_t big = (std::uint64_t{1} << 63) + 4096;
  const test::TCanonicalDatabase database = CopyWith(Tetra(), folder, [&](TSQLiteApi& AApi, const std::string&) {
    AApi.InsertMeshEntityResult(Tetra().Project.Steps[1], Id(rvMaterialParameters), Id(crKernel), soil, Id(dlElement),
                                1, Id(diUnsignedInt64), test::BytesOf(std::vector<std::uint64_t>{big}));
  });
  test::TSupplierProject tetra(database, ptQuelto3DComplete);
  tetra.Initialize(Tetra().Project.Steps[1]);
  const auto value = Fetch(Query(tetra.Entity(soil), rvMaterialParameters, dlElement, 0, 1));
  ASSERT_TRUE(value.HasValue());
  EXPECT_EQ(value.GetValue()[0], static_cast<double>(big));
}

// A stored BLOB shorter than its entity needs: no value and a report, never a
// read past its end, nor the values of the step the fallback would take (the
// preview phase's, which are intact).
TEST_F(SupplierTest, ABlobThatDisagreesWithItsEntityGivesNoValueAndAReport) {
  const test::ScopedTempFolder folder;
  const TDBId soil = Tetra().Project.SoilEntities[0];
  const test::TCanonicalDatabase database = CopyWith(Tetra(), folder, [&](TSQLiteApi&, const std::string& AFile) {
    test::ExecuteRawSql(AFile, Format("UPDATE result SET data = substr(data, 1, length(data) - 24) WHERE "
                                      "mesh_entity_id = %d AND step_id = %d AND variable_id IN (%d, %d)",
                                      {soil, Tetra().Project.Steps[1], Id(rvDisplacement), Id(rvPhaseDisplacement)}));
  });
  test::TSupplierProject tetra(database, ptQuelto3DComplete);
  tetra.Initialize(Tetra().Project.Steps[1]);
  for (const TResultVariable variable : {rvDisplacement, rvPhaseDisplacement}) {
    const auto outcome =
        Tracked([&] { EXPECT_FALSE(Fetch(Query(tetra.Entity(soil), variable, dlNodal, 1, 3)).HasValue()); });
    EXPECT_EQ(outcome.ResultCode, rcFailure_Generic) << EnumName(variable);
    EXPECT_NE(outcome.Info.find(std::string(EnumName(variable)) + " for MeshEntity Soil_1 in layout dlNodal"),
              std::string::npos)
        << outcome.Info;
  }
}

// --- cache --------------------------------------------------------------------------------------

TEST_F(TetraSupplierTest, EachChangeOfExtrapolateNativeFlushesTheCacheOnce) {
  const TMappedVariableQuery query = Query(soil1, rvDisplacement, dlNodal, 1, 3);
  // The uses of the cached value, this look included: a value fetched anew has two.
  const auto uses = [&] {
    TBLOBCachedValue* value = nullptr;
    Cache().TryGetValue(TPlainResultBLOBCacheKey::Create(Tetra().Project.Steps[1], dlNodal, rvDisplacement, soil1),
                        value);
    return Cache().UsageOf(value).second;
  };
  ASSERT_TRUE(Fetch(query).HasValue());
  EXPECT_EQ(uses(), 2u);
  SetHiddenSetting("EXTRAPOLATE_NATIVE", true);
  ASSERT_TRUE(Fetch(query).HasValue());
  EXPECT_EQ(uses(), 2u);
  ASSERT_TRUE(Fetch(query).HasValue());
  EXPECT_EQ(uses(), 4u);  // not flushed again
  SetHiddenSetting("EXTRAPOLATE_NATIVE", false);
  ASSERT_TRUE(Fetch(query).HasValue());
  EXPECT_EQ(uses(), 2u);
}

// --- curves and lookups ---------------------------------------------------------------------

TEST_F(TetraSupplierTest, CurvePointValuesAreComputedAndNotCached) {
  TFMOMeshEntity* point = tetra.Entity(Tetra().Project.CurvePoint);
  TFMOStep* step = tetra.Step(Tetra().Project.Steps[1]);
  const std::uint64_t node = Tetra().Project.Mesh.Connectivity[0];
  const test::canonical::TPoint u = DisplacementAt(Tetra(), node, 2);
  const auto vector = TSupplier::GetResultDataForCurves(Query(point, rvDisplacement, dlNodal, 0, 3), step);
  ASSERT_TRUE(vector.HasValue());
  EXPECT_NEAR(vector.GetValue()[0], u.X, 1e-15);
  const auto length = TSupplier::GetResultDataForCurves(Query(point, rvDisplacement, dlNodal, 0, 2, 1, Length), step);
  ASSERT_TRUE(length.HasValue());
  EXPECT_NEAR(length.GetValue()[0], std::sqrt(u.Y * u.Y + u.Z * u.Z), 1e-15);
  EXPECT_EQ(Cache().TrackedValueCount(), 0u);
}

// The supplier's lookups answer the structure and cluster providers of the
// result files from any thread; an answer holds until the step changes.
TEST_F(TetraSupplierTest, TheProvidersOfTheResultFilesFindTheirEntitiesThroughTheSupplier) {
  INDMResultValueServices* services = GetNDMResultValueServices();
  ASSERT_EQ(services, &FacadeResultValueServices());
  TFMOMeshEntity* plate = tetra.Entity(Tetra().Project.PlateEntity);
  EXPECT_EQ(services->FindMeshEntity(test::CanonicalGuid(3)), plate);
  EXPECT_EQ(services->FindMeshEntity(test::CanonicalGuid(77)), nullptr);
  // In the preview phase no feature has a state: the feature's entity all the same.
  TSupplier::HandleCurrentStepChanged(-1, 1);
  EXPECT_EQ(services->FindMeshEntity(test::CanonicalGuid(3)), plate);
  TStructurePlate structure(1);
  structure.SetNDM_GUID(test::CanonicalGuid(3));
  TDataQueryContext context;
  context.InitializeRecord(data.get(), TContourType::ctUx, &structure);
  EXPECT_EQ(TSupplier::FindMeshEntityForQuery(context), nullptr);
  tetra.Initialize(Tetra().Project.Steps[1]);
  EXPECT_EQ(TSupplier::FindMeshEntityForQuery(context), plate);
  std::int32_t actual = 0;
  const auto forces = services->GetResultDataFor(Query(plate, rvForces, dlNodal, 2, 3), actual);
  ASSERT_TRUE(forces.HasValue());
  EXPECT_EQ(forces.GetValue()[0], 2.0);  // the step number
}

// Parallel requests answer as one thread does, also while the cache fills.
TEST_F(TetraSupplierTest, ParallelRequestsAgreeWithSequentialOnesConcurrency) {
  const auto& mesh = Tetra().Project.Mesh;
  std::vector<std::vector<double>> expected;
  for (int k = 0; k < 10; ++k) {
    const test::canonical::TPoint u = DisplacementAt(Tetra(), mesh.Connectivity[static_cast<std::size_t>(k)], 2);
    expected.push_back({u.X, u.Y, u.Z});
  }
  std::atomic<int> mismatches{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int round = 0; round < 50; ++round)
        for (int k = 0; k < 10; ++k) {
          const auto node = static_cast<std::int32_t>(mesh.Connectivity[static_cast<std::size_t>(k)]);
          const TResultVariable variable = (round + t) % 2 ? rvDisplacement : rvPhaseDisplacement;
          const auto values = Fetch(Query(soil1, variable, dlNodal, node, 3));
          if (!values.HasValue() || values.GetValue() != expected[static_cast<std::size_t>(k)]) ++mismatches;
        }
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(mismatches.load(), 0);
}

}  // namespace facade_result_values_supplier_test
}  // namespace qvx
