// The border of a plane cluster traced from the one-dimensional database
// entities around it (an in-memory database): the outer loop of a cluster with
// a hole over several bounding entities, a hole over one, the key of a
// bounding entity, the axis order of 3-node lines, and the errors that leave
// the cluster as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Exceptions.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/ClusterBorders.h"
#include "tests/support/FakeClusterBorderDatabase.h"
#include "tests/support/MessageOf.h"

using namespace qvx;
using namespace qvx::test;

namespace cluster_borders_test {

using TNodes = std::vector<std::uint64_t>;
using TDatabase = TFakeClusterBorderDatabase;

// A square cluster (outer nodes 10 to 13, counter-clockwise) around a square
// inclusion (nodes 1 to 4). The outer border runs over four entities, the one
// at the top stored the other way round and listed against the border; the
// hole is bounded by one entity in two pieces, named with markers and in mixed
// case. The hole's nodes come first, so its loop is traced first.
struct TClusterWithHole {
  TClusterWithHole() {
    Db.AddChain("Bottom", Ring, {10, 11});
    Db.AddChain("Right#0", Ring, {11, 12});
    Db.AddChain("Top", Ring, {13, 12}, TDatabase::BorderAgainstConnection);
    Db.AddChain("Left", Ring, {13, 10});
    TDatabase::TEntity& first = Db.AddChain("Hole#0", Ring, {1, 4, 3});
    TDatabase::TEntity& second = Db.AddChain("HOLE#1", Ring, {3, 2, 1});
    // The inclusion sees the same lines the other way round.
    Db.Connect(first, Inclusion, TDatabase::BorderAgainstConnection);
    Db.Connect(second, Inclusion, TDatabase::BorderAgainstConnection);
  }
  TDatabase Db;
  TDatabase::TEntity& Ring = Db.Add("Soil_1", TDatabase::Triangle6, {});
  TDatabase::TEntity& Inclusion = Db.Add("Soil_2", TDatabase::Triangle6, {});
};

}  // namespace cluster_borders_test

using namespace cluster_borders_test;

TEST(ClusterBorders, BoundingEntityKeyDropsTheMarkerAndTheCase) {
  const std::pair<const char*, const char*> cases[] = {
      {"Line_1#0", "line_1"}, {"LINE_1#12", "line_1"}, {"Line_1", "line_1"}, {"Soil 2", "soil 2"},
      {"Line#", "line#"},     {"A#1b", "a#1b"},        {"#3", ""},           {"", ""},
  };
  for (const auto& [name, key] : cases) EXPECT_EQ(BoundingEntityKey(name), key) << name;
}

TEST(ClusterBorders, TheOuterLoopOfAClusterWithAHoleIsItsBorder) {
  TClusterWithHole model;
  // The hole, traced first, lies on one bounding entity (two pieces of it) and is passed over.
  EXPECT_EQ(TClusterBorderBuilder::BuildBorderLoop(model.Db, model.Ring), (TNodes{10, 11, 12, 13, 10}));
  // The inclusion has one loop only, on one entity: that loop, the other way round.
  TCluster inclusion(2);
  TClusterBorderBuilder::AddClusterBorder(model.Db, model.Inclusion, inclusion);
  EXPECT_EQ(inclusion.GetConnectivity(), (std::vector<std::int32_t>{1, 2, 3, 4, 1}));
}

TEST(ClusterBorders, ThreeNodeLinesGiveTwoSegmentsInAxisOrder) {
  TDatabase db;
  TDatabase::TEntity& soil = db.Add("Soil_1", TDatabase::Triangle6, {});
  // Stored ends first, middle last; the second element runs 22 -> 23 -> 20.
  db.Connect(db.Add("Curve", TDatabase::Line3, {20, 22, 21, 22, 20, 23}), soil, TDatabase::BorderAlongConnection);
  TCluster cluster(1);
  TClusterBorderBuilder::AddClusterBorder(db, soil, cluster);
  EXPECT_EQ(cluster.GetConnectivity(), (std::vector<std::int32_t>{20, 21, 22, 23, 20}));
  EXPECT_EQ(TClusterBorderBuilder::OrderNodesAlongElementAxis(db, TDatabase::Line3),
            (std::vector<std::int32_t>{0, 2, 1}));
}

TEST(ClusterBorders, AClusterWithoutOneDimensionalEntitiesGetsNoBorder) {
  TDatabase db;
  TDatabase::TEntity& soil = db.Add("Soil_1", TDatabase::Triangle6, {});
  TCluster cluster(1);
  TClusterBorderBuilder::AddClusterBorder(db, soil, cluster);
  EXPECT_TRUE(cluster.GetConnectivity().empty());
  // A connected entity of another dimension adds nothing.
  db.Connect(db.Add("Soil_2", TDatabase::Triangle6, {1, 2, 3, 4, 5, 6}), soil, TDatabase::BorderAlongConnection);
  TClusterBorderBuilder::AddClusterBorder(db, soil, cluster);
  EXPECT_TRUE(cluster.GetConnectivity().empty());
}

TEST(ClusterBorders, ABrokenBorderRaisesAndLeavesTheClusterAsItWas) {
  struct TCase {
    const char* Name;
    void (*Build)(TDatabase&, TDatabase::TEntity&);
    std::string Message;
  };
  const TCase cases[] = {
      {"a gap",
       [](TDatabase& db, TDatabase::TEntity& soil) {
         db.AddChain("Open", soil, {30, 31, 32});
       },
       "Cluster border is not a single closed loop"},
      {"an edge twice in one direction",
       [](TDatabase& db, TDatabase::TEntity& soil) {
         db.AddChain("Closed", soil, {40, 41, 42, 40});
         db.AddChain("Again", soil, {40, 41});
       },
       "Cluster border is not a single closed loop"},
      {"a node number beyond 32 bits",
       [](TDatabase& db, TDatabase::TEntity& soil) {
         db.AddChain("Far", soil, {1, 3000000000u, 2, 1});
       },
       "Range check error"},
      {"a line type without one coordinate per node",
       [](TDatabase& db, TDatabase::TEntity& soil) {
         db.Connect(db.Add("Odd", TDatabase::BrokenLine, {1, 2}), soil, TDatabase::BorderAlongConnection);
       },
       "Mesh element type 99 is not one dimensional"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TDatabase db;
    TDatabase::TEntity& soil = db.Add("Soil_1", TDatabase::Triangle6, {});
    c.Build(db, soil);
    TCluster cluster(1);
    cluster.AddConnectivity(7);
    EXPECT_EQ(MessageOf([&] { TClusterBorderBuilder::AddClusterBorder(db, soil, cluster); }), c.Message);
    EXPECT_EQ(cluster.GetConnectivity(), (std::vector<std::int32_t>{7}));
  }
}
