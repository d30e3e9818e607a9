// Results on request (in the stored layout, floats widened, unique-nodal values
// expanded), variable lists, and the cutting of BLOBs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "projectdb/FacadeManagedDataOwningStrategies.h"
#include "projectdb/SQLiteApi.h"
#include "tests/support/CanonicalDatabases.h"
#include "tests/support/DataBlocks.h"
#include "tests/support/SQLiteApiTesting.h"

using namespace qvx;
using namespace qvx::TProjectDB;
using namespace qvx::test;

namespace tabulon_results_test {

class TabulonResults : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_EQ(Api.OpenDatabase(Db.File, true), 0) << TSQLiteApi::LastErrorMessage(); }

  // The stored result of AVariable on soil 1 at step AStep.
  TDBId Stored(TResultVariable AVariable, std::size_t AStep) {
    TDBId id = NullDBId;
    Api.EnumerateStepMeshEntityResults(P.Steps[AStep],
                                       [&](TDBId AId, std::uint64_t, TDBId, TDBId AEntity, TDBId AVar, TDBId, TDBId) {
                                         if (AEntity == P.SoilEntities[0] && AVar == ToDatabaseId(AVariable)) id = AId;
                                       });
    return id;
  }

  TOptional<TBlobValue> Derived(TResultVariable AVariable, TDataLayout ALayout, std::size_t AStep, TDBId& AResultId,
                                bool AReturnBlob = true) {
    return Api.CreateDerivedResult(ToDatabaseId(AVariable), P.SoilEntities[0], P.Steps[AStep], ToDatabaseId(ALayout), 1,
                                   AReturnBlob, false, true, false, AResultId);
  }

  const TCanonicalDatabase& Db = TriangleStripDatabase();
  const TWrittenProject& P = Db.Project;
  TSQLiteApi Api;
};

template <class T>
std::vector<T> Values(const TDataOwningStrategy* AStrategy) {
  return TValueGatherer<T>::CreateArray(AStrategy);
}

}  // namespace tabulon_results_test

using namespace tabulon_results_test;

TEST_F(TabulonResults, StoredLayoutsComeAsStoredWithFloatsWidened) {
  const std::size_t step = 2;
  TDBId id = 0;
  // As stored, asked for by layout or without one.
  for (const TDataLayout layout : {dlNodal, dlNone}) {
    auto displacement = Derived(rvDisplacement, layout, step, id);
    ASSERT_TRUE(displacement.HasValue());
    EXPECT_EQ(id, Stored(rvDisplacement, step));
    EXPECT_EQ(displacement.GetValue().FComponentSize, 2u);
    EXPECT_EQ(displacement.GetValue().FDataInterpretation, diDouble);
    EXPECT_EQ(Values<double>(displacement.GetValue().FDataOwningStrategy.get()),
              Values<double>(Api.CreateMeshEntityResultBLOB(id).get()));
  }
  // Floats come as doubles.
  auto stress = Derived(rvEffectiveStress, dlStressPoint, step, id);
  ASSERT_TRUE(stress.HasValue());
  EXPECT_EQ(stress.GetValue().FDataInterpretation, diDouble);
  const auto floats = Values<float>(Api.CreateMeshEntityResultBLOB(id).get());
  const auto doubles = Values<double>(stress.GetValue().FDataOwningStrategy.get());
  ASSERT_EQ(doubles.size(), floats.size());
  for (std::size_t i = 0; i < floats.size(); ++i) EXPECT_EQ(doubles[i], static_cast<double>(floats[i]));
  // Integers stay as they are.
  auto clusters = Derived(rvClusterInfo, dlElement, step, id);
  ASSERT_TRUE(clusters.HasValue());
  EXPECT_EQ(clusters.GetValue().FDataInterpretation, diUnsignedInt64);
  EXPECT_EQ(Values<std::uint64_t>(clusters.GetValue().FDataOwningStrategy.get()), (std::vector<std::uint64_t>{1, 1}));
  // Without the BLOB: the shape only.
  auto shape = Derived(rvDisplacement, dlNodal, step, id, false);
  ASSERT_TRUE(shape.HasValue());
  EXPECT_EQ(shape.GetValue().FDataOwningStrategy, nullptr);
  EXPECT_EQ(shape.GetValue().FComponentSize, 2u);
}

TEST_F(TabulonResults, UniqueNodalValuesAskedForNodallyAreExpandedPerElementNode) {
  // The phase displacement is stored once per node; the displacement per element node, of the same field.
  for (std::size_t step = 0; step < P.Steps.size(); ++step) {
    SCOPED_TRACE(step);
    TDBId id = 0;
    auto expanded = Derived(rvPhaseDisplacement, dlNodal, step, id);
    ASSERT_TRUE(expanded.HasValue());
    EXPECT_EQ(id, Stored(rvPhaseDisplacement, step));
    EXPECT_EQ(Values<double>(expanded.GetValue().FDataOwningStrategy.get()),
              Values<double>(Api.CreateMeshEntityResultBLOB(Stored(rvDisplacement, step)).get()));
    auto unique = Derived(rvPhaseDisplacement, dlUniqueNodal, step, id);
    ASSERT_TRUE(unique.HasValue());
    EXPECT_EQ(unique.GetValue().FDataOwningStrategy->Size(), Api.CreateMeshEntityResultBLOB(id)->Size());
    // What the library keeps of an entity between requests is dropped on request, never needed.
    Api.ClearCachedResultByMeshEntity(P.SoilEntities[0]);
  }
}

// A result the library keeps between requests is one block shared with every caller it was handed to: each
// caller's block stays whole after the others' and the library's shares are gone.
TEST_F(TabulonResults, AKeptResultIsOneBlockSharedWithItsCallers) {
  TDBId id = 0;
  auto first = Derived(rvDisplacement, dlSmoothNodal, 1, id);
  auto second = Derived(rvDisplacement, dlSmoothNodal, 1, id);
  ASSERT_TRUE(first.HasValue() && second.HasValue());
  const TDataOwningStrategy* kept = second.GetValue().FDataOwningStrategy.get();
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(first.GetValue().FDataOwningStrategy->Data(), kept->Data());
  const std::vector<double> values = Values<double>(kept);
  ASSERT_FALSE(values.empty());
  first.Reset();
  Api.ClearCachedResultByMeshEntity(P.SoilEntities[0]);
  EXPECT_EQ(Values<double>(kept), values);
  // Asked again once dropped: made anew, the same values.
  auto third = Derived(rvDisplacement, dlSmoothNodal, 1, id);
  ASSERT_TRUE(third.HasValue());
  EXPECT_EQ(Values<double>(third.GetValue().FDataOwningStrategy.get()), values);
}

TEST_F(TabulonResults, WhatCannotBeGivenIsAnEmptyResult) {
  TDBId id = 0;
  // A variable nothing is stored of, an entity that does not exist.
  EXPECT_FALSE(Derived(rvTotalStress, dlStressPoint, 0, id).HasValue());
  EXPECT_EQ(id, NullDBId);
  EXPECT_FALSE(Api.CreateDerivedResult(ToDatabaseId(rvDisplacement), 999, P.Steps[0], ToDatabaseId(dlNodal), 1, true,
                                       false, true, true, id)
                   .HasValue());
  // Curve results of a variable not stored at the element, or at an entity that is no curve point.
  EXPECT_FALSE(Api.ComputeSingleCurveResult(P.CurvePoint, ToDatabaseId(rvTotalStress), P.Steps[0], false).HasValue());
  EXPECT_FALSE(
      Api.ComputeSingleCurveResult(P.SoilEntities[0], ToDatabaseId(rvDisplacement), P.Steps[0], false).HasValue());
  // Calculation layouts other than 0 and 1.
  EXPECT_FALSE(Api.CreateDerivedResult(ToDatabaseId(rvDisplacement), P.SoilEntities[0], P.Steps[0],
                                       ToDatabaseId(dlSmoothNodal), 2, true, false, true, true, id)
                   .HasValue());
  EXPECT_THROW(Api.CreateDerivedResult(ToDatabaseId(rvDisplacement), P.SoilEntities[0], P.Steps[0],
                                       ToDatabaseId(dlNodal), 0x80000000ull, true, false, true, true, id),
               ERangeError);
}

TEST_F(TabulonResults, VariableListsOfEntities) {
  const std::vector<TResultVariable> soil = {rvActivePorePressure, rvDisplacement,    rvPhaseDisplacement,
                                             rvVolumeChange,       rvEffectiveStress, rvClusterInfo};
  auto sorted = [](std::vector<TResultVariable> AVariables) {
    std::sort(AVariables.begin(), AVariables.end());
    return AVariables;
  };
  EXPECT_EQ(Api.GetStoredVariablesOnMeshEntity(P.SoilEntities[0], P.Steps[1]), sorted(soil));
  EXPECT_EQ(Api.GetStoredVariablesOnMeshEntity(P.PlateEntity, P.Steps[1]), std::vector<TResultVariable>{rvForces});
  // A curve point has nothing stored but answers what is available for its element.
  EXPECT_TRUE(Api.GetStoredVariablesOnMeshEntity(P.CurvePoint, P.Steps[1]).empty());
  EXPECT_EQ(Api.GetAvailableVariablesOnMeshEntity(P.CurvePoint, P.Steps[1]), sorted(soil));
  EXPECT_EQ(Api.GetAvailableVariablesOnMeshEntity(P.PartialEntity, P.Steps[1]), sorted(soil));
  // On whole elements every stored variable can be had in the other layouts; on a single point none.
  EXPECT_EQ(Api.GetPossibleVariablesOnMeshEntity(P.SoilEntities[0], P.RootPhase, soil), sorted(soil));
  EXPECT_TRUE(Api.GetPossibleVariablesOnMeshEntity(P.CurvePoint, P.RootPhase, soil).empty());
  EXPECT_TRUE(Api.GetPossibleVariablesOnMeshEntity(999, P.RootPhase, soil).empty());
  EXPECT_EQ(LibraryStatusOf([&] { Api.GetStoredVariablesOnMeshEntity(999, P.Steps[1]); }), TABULON_NOT_FOUND);
}

TEST_F(TabulonResults, BlobsAreCutPerTuple) {
  const auto xy = OwnedBlock(std::vector<double>{3, 4, 6, 8, -5, 12});
  EXPECT_EQ(Values<double>(Api.ExtractComponentFromBlob(xy.get(), ToDatabaseId(diDouble), 2, 1).get()),
            (std::vector<double>{4, 8, 12}));
  EXPECT_EQ(Values<double>(Api.ComputeVectorLengthFromBlob(xy.get(), ToDatabaseId(diDouble), 2).get()),
            (std::vector<double>{5, 10, 13}));
  const auto quads = OwnedBlock(std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8});
  EXPECT_EQ(Values<float>(Api.ExtractSliceFromBlob(quads.get(), ToDatabaseId(diFloat), 4, 1, 2).get()),
            (std::vector<float>{2, 3, 6, 7}));
  EXPECT_EQ(Values<float>(Api.ComputeVectorLengthFromBlob(quads.get(), ToDatabaseId(diFloat), 4).get()),
            (std::vector<float>{std::sqrt(30.0f), std::sqrt(174.0f)}));
  const auto words = OwnedBlock(std::vector<std::uint16_t>{1, 2, 3, 4, 5, 6});
  EXPECT_EQ(Values<std::uint16_t>(Api.ExtractComponentFromBlob(words.get(), ToDatabaseId(diUnsignedInt16), 3, 2).get()),
            (std::vector<std::uint16_t>{3, 6}));
  // The input stays the caller's.
  EXPECT_EQ(Values<double>(xy.get()), (std::vector<double>{3, 4, 6, 8, -5, 12}));
  struct TCase {
    const char* Name;
    std::function<void()> Cut;
    int Status;
  };
  const TCase refused[] = {
      {"component past the tuple", [&] { Api.ExtractComponentFromBlob(xy.get(), ToDatabaseId(diDouble), 2, 2); },
       TABULON_INVALID_ARGUMENT},
      {"slice past the tuple", [&] { Api.ExtractSliceFromBlob(quads.get(), ToDatabaseId(diFloat), 4, 3, 2); },
       TABULON_INVALID_ARGUMENT},
      {"empty slice", [&] { Api.ExtractSliceFromBlob(quads.get(), ToDatabaseId(diFloat), 4, 1, 0); },
       TABULON_INVALID_ARGUMENT},
      {"partial tuples", [&] { Api.ExtractComponentFromBlob(xy.get(), ToDatabaseId(diDouble), 4, 0); },
       TABULON_SIZE_MISMATCH},
      {"no interpretation", [&] { Api.ExtractComponentFromBlob(xy.get(), ToDatabaseId(diNone), 2, 0); },
       TABULON_INVALID_ARGUMENT},
      {"lengths of integers", [&] { Api.ComputeVectorLengthFromBlob(words.get(), ToDatabaseId(diUnsignedInt16), 3); },
       TABULON_INVALID_ARGUMENT},
      {"no components", [&] { Api.ComputeVectorLengthFromBlob(xy.get(), ToDatabaseId(diDouble), 0); },
       TABULON_INVALID_ARGUMENT},
  };
  for (const TCase& c : refused) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(LibraryStatusOf(c.Cut), c.Status);
  }
  // Nothing in, nothing out.
  EXPECT_EQ(Api.ExtractComponentFromBlob(nullptr, ToDatabaseId(diDouble), 2, 0), nullptr);
}

TEST(TabulonResultsBox, TheBoxDisplacementsStoredPerNodeExpandToEveryElementNode) {
  // A small box, and one of some half a million element nodes, which are spread on several threads.
  for (const canonical::TBoxSize size : {canonical::TBoxSize{3, 2, 2}, canonical::TBoxSize{20, 20, 22}}) {
    SCOPED_TRACE(size.ElementCount());
    ScopedTempFolder folder;
    TBoxProjectOptions options;
    options.DisplacementLayout = dlUniqueNodal;
    options.Steps = 2;
    const TWrittenProject box = WriteBoxProject(folder.Path("box.db"), size, options);
    TSQLiteApi api;
    ASSERT_EQ(api.OpenDatabase(folder.Path("box.db"), true), 0);
    TDBId id = 0;
    auto nodal = api.CreateDerivedResult(ToDatabaseId(rvDisplacement), box.SoilEntities[0], box.Steps[1],
                                         ToDatabaseId(dlNodal), 1, true, false, true, true, id);
    ASSERT_TRUE(nodal.HasValue());
    const auto values = Values<double>(nodal.GetValue().FDataOwningStrategy.get());
    ASSERT_EQ(values.size(), size.ElementCount() * 30);
    std::size_t i = 0, wrong = 0, firstWrong = values.size();
    for (std::uint64_t e = 1; e <= size.ElementCount(); ++e)
      for (const std::uint64_t n : canonical::BoxElementNodes(size, e)) {
        const auto u = canonical::Displacement(canonical::BoxNode(size, n), 2);
        for (const double expected : {u.X, u.Y, u.Z}) {
          if (values[i] != expected && wrong++ == 0) firstWrong = i;
          ++i;
        }
      }
    EXPECT_EQ(wrong, 0u) << "first at value " << firstWrong;
  }
}
