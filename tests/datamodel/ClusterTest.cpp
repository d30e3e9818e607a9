#include "model/datamodel/Cluster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <string>

#include "core/HiddenSettings.h"
#include "runtime/Exceptions.h"
#include "model/datamodel/ZirMatSets.h"
#include "tests/support/FakeMaterials.h"
#include "tests/support/FakeResultProviders.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/ScopedToggles.h"

namespace qvx {
namespace cluster_test {

using test::TFakeMaterialList;
using test::TFakeMaterialXList;

// A framework list with a beam material between the soil materials "S1", "S2", "S3".
struct TMaterials {
  TFakeMaterialXList List;
  TMaterials() {
    List.Add("S1", 1);
    List.Add("Beam", 9, &test::FakeMaterialClasses().BeamMaterialX);
    List.Add("S2", 2);
    List.Add("S3", 3)->Set("phi", 30);
  }
};

TEST(Cluster, MaterialNumberSelectsTheSoilMaterialAndANegativeOneHidesTheCluster) {
  test::ScopedToggles toggles;
  TMaterials materials;
  TCluster cluster(1, &materials.List, nullptr);
  EXPECT_FALSE(cluster.HasMaterial());
  EXPECT_EQ(cluster.SoilMatNo(), 0);
  cluster.SetSoilMatNo(-3);
  EXPECT_EQ(cluster.MaterialX()->Name(), "S3");
  EXPECT_FALSE(cluster.DoDraw());
  EXPECT_EQ(cluster.SoilMatNo(), 3);
  EXPECT_EQ(cluster.SoilMatColor(), 3);
  // The soil facts come with the material.
  EXPECT_EQ(cluster.MaterialProperties().MaterialX, cluster.MaterialX());
  EXPECT_NEAR(cluster.MaterialProperties().SoilPropSinPhi, 0.5, 1e-15);
  cluster.SetSoilMatNo(4);  // beyond the soil materials
  EXPECT_FALSE(cluster.HasMaterial());
  EXPECT_EQ(cluster.SoilMatNo(), 0);
  EXPECT_EQ(cluster.MaterialProperties().MaterialX, nullptr);
  EXPECT_EQ(cluster.SoilMatColor(), NoClusterSoilColor);
}

TEST(Cluster, TheSameNumberAgainKeepsTheCachedColour) {
  test::ScopedToggles toggles;
  TMaterials materials;
  TCluster cluster(1, &materials.List, nullptr);
  cluster.SetSoilMatNo(2);
  EXPECT_EQ(cluster.SoilMatColor(), 2);
  cluster.SetMaterialX(materials.List.GetMaterialX(0));  // colour 1, cache dropped
  EXPECT_EQ(cluster.SoilMatColor(), 1);
  cluster.SetSoilMatNo(2);  // unchanged: no lookup, cache kept
  EXPECT_EQ(cluster.SoilMatColor(), 1);
  cluster.SetSoilMatNo(-2);
  EXPECT_EQ(cluster.SoilMatColor(), 2);
}

// A damaged result file can hold INT32_MIN, which has no magnitude: the cluster
// is switched off and names no material, for both kinds of material list.
TEST(Cluster, TheLowestMaterialNumberIsSwitchedOffWithoutAMaterial) {
  constexpr std::int32_t lowest = std::numeric_limits<std::int32_t>::min();
  for (const bool legacy : {false, true}) {
    SCOPED_TRACE(legacy ? "classic materials" : "framework materials");
    test::ScopedToggles toggles;
    if (legacy) toggles.CreateToggleFile("USE_LEGACY_MATERIALS");
    TMaterials materials;
    TFakeMaterialList classic;
    classic.Add("Soil", 5);
    auto cluster =
        legacy ? std::make_unique<TCluster>(1, &classic) : std::make_unique<TCluster>(1, &materials.List, nullptr);
    cluster->SetSoilMatNo(1);
    ASSERT_TRUE(cluster->HasMaterial());
    cluster->SetSoilMatNo(lowest);
    EXPECT_FALSE(cluster->HasMaterial());
    EXPECT_FALSE(cluster->DoDraw());
    EXPECT_EQ(cluster->SoilMatNo(), 0);
  }
  // A material set directly does not give the number a meaning.
  test::ScopedToggles toggles;
  TMaterials materials;
  TCluster cluster(1, &materials.List, nullptr);
  cluster.SetSoilMatNo(lowest);
  cluster.SetMaterialX(materials.List.GetMaterialX(0));
  ASSERT_TRUE(cluster.HasMaterial());
  EXPECT_EQ(cluster.SoilMatNo(), 0);
}

TEST(Cluster, ClassicMaterialsWithTheLegacyToggle) {
  test::ScopedToggles toggles;
  toggles.CreateToggleFile("USE_LEGACY_MATERIALS");
  TFakeMaterialList list;
  list.Add("Plate", 7, &test::FakeMaterialClasses().MatPlate3D);
  list.Add("Soil", 5)->Set("ppSoilModel", 1);
  TCluster cluster(1, &list);
  cluster.SetSoilMatNo(1);
  ASSERT_TRUE(cluster.HasMaterial());
  EXPECT_EQ(cluster.Material()->Name(), "Soil");
  EXPECT_TRUE(cluster.MaterialProperties().IsMaterialElastic);
  EXPECT_EQ(cluster.MaterialProperties().Material, cluster.Material());
}

TEST(Cluster, CentreIsWeightedByTheDeterminantsAndActivityByTheFirstUnfilteredElement) {
  TCluster empty(9);
  empty.CalculateCenterPoint();
  EXPECT_EQ(empty.CenterPoint(), (TQvxPointRec{0, 0, 0}));
  EXPECT_FALSE(empty.IsActive());

  test::TSoilMesh mesh;
  test::BuildTwoTetrahedra(mesh);
  TCluster both(3);
  for (TSoilElem* e : mesh.Elements) both.SoilElemList().Add(e);
  mesh.Elements[0]->SetDet(3.0);
  both.CalculateCenterPoint();
  const double det = mesh.Elements[1]->Det();
  const TQvxPointRec expected =
      (1.0 / (3.0 + det)) * (3.0 * mesh.Elements[0]->GetCenterPoint() + det * mesh.Elements[1]->GetCenterPoint());
  EXPECT_NEAR(both.CenterPoint().X, expected.X, 1e-15);
  EXPECT_NEAR(both.CenterPoint().Z, expected.Z, 1e-15);

  mesh.Elements[1]->SetIsActive(true);
  EXPECT_FALSE(both.IsActive());  // the first element is inactive
  mesh.Elements[0]->SetIsFiltered(true);
  EXPECT_TRUE(both.IsActive());
  both.SetHasSoil(false);
  EXPECT_FALSE(both.IsActive());
}

TEST(Cluster, VolumeResultsComeFromARegisteredSource) {
  test::ScopedResultProviders providers;
  TCluster cluster(1);
  // Nothing read yet: none of the four, not 0.
  for (double (TCluster::*figure)() const :
       {&TCluster::Volume, &TCluster::TotalVolumeChange, &TCluster::PhaseVolumeChange, &TCluster::Deconfinement})
    EXPECT_TRUE(std::isnan((cluster.*figure)()));
  cluster.SetVolume(2.0);
  cluster.SetDeconfinement(0.3);
  EXPECT_EQ(cluster.Volume(), 2.0);
  test::TFakeResultProvider provider;
  provider.Volume = 7.0;
  TResultProviderWithoutContourTypeRegistry::RegisterResultProvider(&provider);
  EXPECT_EQ(cluster.Volume(), 7.0);
  EXPECT_EQ(cluster.Deconfinement(), 7.0);
  EXPECT_EQ(cluster.PhaseVolumeChange(), 7.0);
}

TEST(ClusterList, PositionsAndIdentities) {
  TClusterList clusters;
  for (int i = 1; i <= 3; ++i) clusters.Add(new TCluster(i));
  TGUID guid;
  guid.D1 = 0x1234;
  clusters[0]->SetNDM_GUID(guid);
  EXPECT_EQ(clusters.GetClusterByID(3), clusters[2]);
  EXPECT_THROW(clusters.GetClusterByID(0), EArgumentOutOfRangeException);
  EXPECT_THROW(clusters.GetClusterByID(4), EArgumentOutOfRangeException);
  EXPECT_EQ(clusters.GetClusterIDByNDM_GUID(guid), 1);
  // The empty identity finds the first cluster that was never given one.
  EXPECT_EQ(clusters.GetClusterIDByNDM_GUID(TGUID{}), 2);
  guid.D4[7] = 1;
  EXPECT_EQ(clusters.GetClusterIDByNDM_GUID(guid), -1);
  EXPECT_EQ(clusters.GetClusterByNDM_GUID(guid), nullptr);
}

// --- structural material sets ----------------------------------------------------------

TZirMatData* AddSet(TZirMatSetList& AList, std::uint8_t AKind, std::int32_t AID, double AArea) {
  auto* set = new TZirMatData;
  set->StrID = AKind;
  set->ID = AID;
  set->B_A = AArea;
  set->B_Ex = 10 * AArea;
  set->P_TTop = AID;
  set->Name = "Set " + std::to_string(AID);
  AList.Add(set);
  return set;
}

TEST(ZirMatSetList, AnchorsTakeTheLastGroutBodySetsInOrder) {
  TZirMatSetList list;
  TZirMatData* anchors[2];
  for (int i = 0; i < 5; ++i) AddSet(list, 4, 10 + i, 1.0 + i);
  anchors[0] = AddSet(list, 5, 20, 0);
  anchors[1] = AddSet(list, 5, 21, 0);
  list.MergeAnchorGrout();
  ASSERT_EQ(list.CountNrTypes(4), 3);
  EXPECT_EQ(list.GetMaterialSet(2)->ID, 12);
  // Grout sets 3 and 4 went into anchors 0 and 1.
  EXPECT_EQ(anchors[0]->B_A, 4.0);
  EXPECT_EQ(anchors[0]->B_Ex, 40.0);
  EXPECT_EQ(anchors[0]->P_TTop, 13.0);
  EXPECT_EQ(anchors[1]->B_A, 5.0);
  EXPECT_NEAR(anchors[1]->D, std::sqrt(4.0 * 5.0 / std::numbers::pi), 1e-15);
  EXPECT_EQ(list.GetIndexType(5, 1), 4);
  EXPECT_EQ(list.GetIndexType(5, 2), -1);
  // Nothing to merge without anchors, or with as many anchors as grout bodies.
  TZirMatSetList even;
  AddSet(even, 4, 1, 1.0);
  even.MergeAnchorGrout();
  AddSet(even, 5, 2, 0);
  even.MergeAnchorGrout();
  EXPECT_EQ(even.Count(), 2);
  EXPECT_EQ(even.GetMaterialSet(1)->B_A, 0.0);
}

TEST(ZirMatSetList, DescriptionsAndDiagrams) {
  TZirMatSetList list;
  AddSet(list, 2, 1, 0);
  EXPECT_EQ(list.GetMatDescription(2, 1), "Set 1");
  EXPECT_EQ(list.GetMatDescription(3, 1), "Unknown");
  std::int32_t visited = 0;
  for (const TZirMatData* set : list) visited += set->ID;
  EXPECT_EQ(visited, 1);
  list.GetMaterialSet(0)->NE[2].push_back(1.5);
  EXPECT_EQ(list.GetMaterialSet(0)->NE[2].size(), 1u);
  EXPECT_THROW(list.GetMaterialSet(0)->NE[0], ERangeError);
}

}  // namespace cluster_test
}  // namespace qvx
