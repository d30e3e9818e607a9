// Structure and cluster results without contour type on the database route,
// end to end: values written into a project database are read back through the
// data model's own accessors (a cluster's volumes, a structure node's spring
// force), which ask the registered database source; that source finds the
// feature's mesh entity by its GUID in the current step's phase and reads the
// stored values through the result-value supplier. A read that finds no entity
// answers the neutral value and leaves its reason with the involvement tracker.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "loaders/resultfiles/NDMResultData.h"
#include "loaders/resultfiles/ResultFilesInit.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/ResultDataWithoutContourType.h"
#include "model/datamodel/Structure.h"
#include "model/datamodel/StructureForces.h"
#include "results/NDMInvolvement.h"
#include "tests/support/DatabaseRouteFixtures.h"
#include "tests/support/FakeResultProviders.h"

namespace qvx {
namespace results_without_contour_type_test {

using namespace TProjectDB;
using TChange = test::TDatabaseChange;

std::uint64_t Id(auto AValue) { return ToDatabaseId(AValue); }

std::vector<std::uint8_t> Doubles(std::vector<double> AValues) { return test::BytesOf(AValues); }

// The tetrahedra's point load stands on node 5 (the writer's plan).
constexpr std::int32_t LoadNode = 5;

// The volumes of cluster 1 and the point load's spring force, stored in the
// step at index AStep (the writer already stores a total volume change of half
// the step number for every soil entity).
TChange VolumesAndSpringForceAt(std::size_t AStep) {
  return [AStep](TSQLiteApi& AApi, const test::TWrittenProject& AProject) {
    const TDBId step = AProject.Steps[AStep];
    const TDBId soil = AProject.SoilEntities[0];
    AApi.InsertMeshEntityResult(step, Id(rvOriginalVolume), Id(crKernel), soil, Id(dlMeshEntity), 1, Id(diDouble),
                                Doubles({1.0 / 6.0}));
    AApi.InsertMeshEntityResult(step, Id(rvPhaseVolumeChange), Id(crKernel), soil, Id(dlMeshEntity), 1, Id(diDouble),
                                Doubles({-0.125}));
    AApi.InsertMeshEntityResult(step, Id(rvAnchorForces), Id(crKernel), AProject.LoadEntity, Id(dlNodal), 3,
                                Id(diDouble), Doubles({10.0, -20.0, 30.0}));
  };
}

struct ResultsWithoutContourType : ::testing::Test {
  test::ScopedNDMInvolvement involvement;
  test::ScopedResultProviders providers;
  // The result files' start registers the table of variables asked for without contour type.
  void SetUp() override {
    initializeResultFiles();
    TResultProviderWithoutContourTypeRegistry::RegisterResultProvider(&TNDMResultData::Instance());
  }
  void TearDown() override { finalizeResultFiles(); }

  static TCluster* ClusterOf(TDataModel& AModel, const TGUID& AGUID) {
    const TClusterList& clusters = AModel.Clusters();
    for (std::int32_t i = 0; i < clusters.Count(); ++i)
      if (clusters.Items(i)->NDM_GUID() == AGUID) return clusters.Items(i);
    return nullptr;
  }
  static TStructure* StructureOf(TDataModel& AModel, const TGUID& AGUID) {
    const TStructureList& structures = AModel.StructureList();
    for (std::int32_t i = 0; i < structures.Count(); ++i)
      if (structures.Items(i)->NDM_GUID() == AGUID) return structures.Items(i);
    return nullptr;
  }
};

TEST_F(ResultsWithoutContourType, StoredValuesAreReadBackThroughTheModelsAccessors) {
  test::TDatabaseRoute tetra(test::TwoTetrahedraDatabase(), ptQuelto3DComplete, 1, VolumesAndSpringForceAt(1));
  TDataModel& model = tetra.Model();
  ASSERT_EQ(TResultProviderWithoutContourTypeRegistry::GetResultProvider(), &TNDMResultData::Instance());

  TCluster* cluster = ClusterOf(model, test::CanonicalGuid(1));
  ASSERT_NE(cluster, nullptr);
  // The cluster's own stored values are not what comes back.
  cluster->SetVolume(99.0);
  cluster->SetPhaseVolumeChange(99.0);
  EXPECT_DOUBLE_EQ(cluster->Volume(), 1.0 / 6.0);
  EXPECT_DOUBLE_EQ(cluster->PhaseVolumeChange(), -0.125);
  EXPECT_DOUBLE_EQ(cluster->TotalVolumeChange(), 0.5 * tetra.StepNumber(1));
  // Deconfinement has no variable in 3D models: none.
  EXPECT_TRUE(std::isnan(cluster->Deconfinement()));

  // The point load's features share one GUID; its spring force is the stored vector.
  TStructure* load = StructureOf(model, test::CanonicalGuid(5));
  ASSERT_NE(load, nullptr);
  const TResultDataWithoutContourType_Virtual* source = TResultProviderWithoutContourTypeRegistry::GetResultProvider();
  EXPECT_EQ(source->GetStructureResultVector(load, LoadNode, static_cast<std::int32_t>(rvAnchorForces)),
            (TQvxPointRec{10.0, -20.0, 30.0}));
  ASSERT_GT(load->Forces().Count(), 0);
  TStructureForces* forces = load->Forces().Items(0);
  ASSERT_EQ(forces->NodeID(), LoadNode);
  EXPECT_EQ(forces->GetResultVector(TStructureForcesResultTypeVector::rtvSpringForce),
            (TQvxPointRec{10.0, -20.0, 30.0}));
}

TEST_F(ResultsWithoutContourType, AnotherStepHasNoneOfTheseValues) {
  // Stored at the first step, asked at the second: none, the writer's own volume change stays.
  test::TDatabaseRoute tetra(test::TwoTetrahedraDatabase(), ptQuelto3DComplete, 1, VolumesAndSpringForceAt(0));
  TCluster* cluster = ClusterOf(tetra.Model(), test::CanonicalGuid(1));
  ASSERT_NE(cluster, nullptr);
  EXPECT_TRUE(std::isnan(cluster->Volume()));
  EXPECT_TRUE(std::isnan(cluster->PhaseVolumeChange()));
  EXPECT_DOUBLE_EQ(cluster->TotalVolumeChange(), 0.5 * tetra.StepNumber(1));
  TStructure* load = StructureOf(tetra.Model(), test::CanonicalGuid(5));
  ASSERT_NE(load, nullptr);
  EXPECT_TRUE(std::isnan(TResultProviderWithoutContourTypeRegistry::GetResultProvider()
                             ->GetStructureResultVector(load, LoadNode, static_cast<std::int32_t>(rvAnchorForces))
                             .X));
}

TEST_F(ResultsWithoutContourType, AFeatureTheDatabaseDoesNotKnowIsRecordedAndReadsNeutral) {
  test::TDatabaseRoute tetra(test::TwoTetrahedraDatabase(), ptQuelto3DComplete, 1, VolumesAndSpringForceAt(1));
  TCluster stranger(77);
  stranger.SetNDM_GUID(test::CanonicalGuid(77));
  stranger.SetVolume(3.0);
  TNDMInvolvement::SetQueryTrackingEnabled(true);
  TDataQueryContext context;
  context.InitializeRecord(tetra.Model().ResultData(), TContourType::ctUx);
  TNDMInvolvement::NotifyTryGet(srcSQLite, szScalar, context);
  EXPECT_TRUE(std::isnan(stranger.Volume()));
  const auto results = TNDMInvolvement::QueryResults();
  TNDMInvolvement::SetQueryTrackingEnabled(false);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results.begin()->second.ResultCode, rcFailure_NoMeshEntityFound);
  EXPECT_EQ(results.begin()->second.Info, "Variable " + GetResultVariableName(rvOriginalVolume));
}

}  // namespace results_without_contour_type_test
}  // namespace qvx
