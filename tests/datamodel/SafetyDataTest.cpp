#include "model/datamodel/SafetyData.h"

#include <gtest/gtest.h>

#include "runtime/Exceptions.h"
#include "model/datamodel/StructureBeam.h"
#include "model/datamodel/StructurePlate.h"
#include "tests/support/ModelFixtures.h"

namespace qvx {
namespace safety_data_test {

TEST(SafetyData, NothingTakesPartUntilInitializedAndAfterAReset) {
  test::TSoilMesh mesh;
  test::BuildTwoTetrahedra(mesh);
  TClusterList clusters;
  clusters.Add(new TCluster(1));
  clusters.Add(new TCluster(2));
  mesh.Elements[0]->SetCluster(clusters[1]);
  TStructurePlate plate(1);
  plate.SetChainNo(3);
  TStructureBeam beam(1);
  beam.SetChainNo(3);

  TSafetyData data;
  const std::int32_t second[] = {2};
  const TStructureChain plates[] = {{TStructureType::fsPlate, 3}};
  EXPECT_FALSE(data.IsParticipating(clusters[1]));
  data.Initialize(clusters, {}, {});
  EXPECT_TRUE(data.IsInitialized());
  EXPECT_FALSE(data.IsParticipating(clusters[1]));
  EXPECT_FALSE(data.IsParticipating(&plate));
  data.Initialize(clusters, second, plates);
  EXPECT_TRUE(data.IsParticipating(clusters[1]));
  EXPECT_FALSE(data.IsParticipating(clusters[0]));
  EXPECT_TRUE(data.IsParticipating(mesh.Elements[0]));
  EXPECT_FALSE(data.IsParticipating(mesh.Elements[1]));  // no cluster
  EXPECT_TRUE(data.IsParticipating(&plate));
  EXPECT_FALSE(data.IsParticipating(&beam));  // chain 3, but not a plate
  data.Reset();
  EXPECT_FALSE(data.IsInitialized());
  EXPECT_FALSE(data.IsParticipating(clusters[1]));
  EXPECT_FALSE(data.IsParticipating(&plate));
}

TEST(SafetyData, AClusterNumberOutsideTheListRaisesAndKeepsWhatWasAdded) {
  TClusterList clusters;
  clusters.Add(new TCluster(1));
  TSafetyData data;
  const std::int32_t numbers[] = {1, 1, 2};
  EXPECT_THROW(data.Initialize(clusters, numbers, {}), EArgumentOutOfRangeException);
  ASSERT_EQ(data.GetSoilClusters().size(), 1u);
  EXPECT_EQ(data.GetSoilClusters()[0], clusters[0]);
}

}  // namespace safety_data_test
}  // namespace qvx
