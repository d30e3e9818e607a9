// Borders of plane clusters read through the project-database facade: the
// canonical cluster with a hole, whose lines along the geometry are connected
// to the soil entities they bound, and the strip, whose soil has no such lines.
#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <stdexcept>
#include <vector>

#include "loaders/ProjectDBClusterBorders.h"
#include "model/datamodel/Cluster.h"
#include "projectdb/FMDMeshEntityComponentData.h"
#include "projectdb/FMOMesh.h"
#include "projectdb/FMOMeshEntity.h"
#include "projectdb/FacadeManagedObjectsWithID.h"
#include "projectdb/ProjectDBFacade.h"
#include "tests/support/CanonicalDatabases.h"

using namespace qvx;
using namespace qvx::test;

namespace project_db_cluster_borders_test {

struct TOpenDatabase {
  explicit TOpenDatabase(const std::string& AFile) {
    if (Facade.Connect(AFile, true) != TDBFacade::dbsConnected) throw std::runtime_error("cannot connect");
  }
  TFMOMeshEntity* Entity(TDBId AId) {
    for (TFMOMesh* mesh : Facade.EnumerateMeshesOfProject(Facade.GetProject()))
      for (TFMOMeshEntity* entity : Facade.EnumerateMeshEntitiesOfMesh(mesh))
        if (FMOIdOf(entity) == AId) return entity;
    throw std::runtime_error("no such entity");
  }
  TProjectDBFacade Facade;
};

// The node numbers along a path of the hole model's half-cell grid, corner to corner, closed.
std::vector<std::int32_t> Path(std::initializer_list<std::array<std::int32_t, 2>> ACorners) {
  std::vector<std::int32_t> nodes;
  std::array<std::int32_t, 2> p = *ACorners.begin();
  for (const auto& corner : ACorners) {
    while (p != corner) {
      nodes.push_back(static_cast<std::int32_t>(canonical::ClusterWithHoleNode(p[0], p[1])));
      p[0] += corner[0] > p[0] ? 1 : corner[0] < p[0] ? -1 : 0;
      p[1] += corner[1] > p[1] ? 1 : corner[1] < p[1] ? -1 : 0;
    }
  }
  nodes.push_back(static_cast<std::int32_t>(canonical::ClusterWithHoleNode(p[0], p[1])));
  return nodes;
}

}  // namespace project_db_cluster_borders_test

using namespace project_db_cluster_borders_test;

TEST(ProjectDBClusterBorders, EachClusterOfThePlaneModelGetsItsBorderLoop) {
  const TCanonicalDatabase& db = ClusterWithHoleDatabase();
  TOpenDatabase open(db.File);
  std::int32_t reads = 0;
  const TCreateMeshEntityData countingReads = [&](TProjectDBFacade_Abstract& AFacade, TFMOMeshEntity* AEntity) {
    ++reads;
    return GetMeshEntityComponentData(AFacade, AEntity);
  };
  // The cluster with the hole: its outer loop, counter-clockwise (the top line reversed).
  TCluster ring(1);
  AddClusterBorder(open.Facade, open.Entity(db.Project.SoilEntities[0]), countingReads, ring);
  EXPECT_EQ(ring.GetConnectivity(), Path({{0, 0}, {6, 0}, {6, 6}, {0, 6}, {0, 0}}));
  EXPECT_EQ(reads, 6);  // all six lines bound it
  // The cluster in the hole: bounded by the two pieces of one line, traced along them.
  TCluster inclusion(2);
  AddClusterBorder(open.Facade, open.Entity(db.Project.SoilEntities[1]), GetMeshEntityComponentData, inclusion);
  EXPECT_EQ(inclusion.GetConnectivity(), Path({{2, 2}, {4, 2}, {4, 4}, {2, 4}, {2, 2}}));
}

TEST(ProjectDBClusterBorders, OtherConnectionsOfASoilEntityGiveNoBorder) {
  // The strip's first soil entity has an interface and a part connected to it, no lines along its geometry.
  const TCanonicalDatabase& db = TriangleStripDatabase();
  TOpenDatabase open(db.File);
  TCluster cluster(1);
  AddClusterBorder(open.Facade, open.Entity(db.Project.SoilEntities[0]), GetMeshEntityComponentData, cluster);
  EXPECT_TRUE(cluster.GetConnectivity().empty());
}
