// The entity a curve point lies in: a soil point's cluster (the first parent of
// its soil element's entity), a structure point's group (the first parent of
// its structure's entity), found among
// the entity proxies the project manager hands over; and the identification
// of a rigid-body point taken from it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/UniqueID.h"
#include "features/curves/CurvePoints.h"
#include "model/datamodel/Entity.h"
#include "model/datamodel/EntityModel.h"
#include "model/datamodel/EntityProxies.h"
#include "model/MaterialPoints.h"
#include "model/datamodel/EntityRegistry.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/Structure.h"
#include "objects/QvxObjectManager.h"
#include "runtime/Format.h"
#include "tests/support/EntityFixtures.h"
#include "tests/support/ModelFixtures.h"

namespace qvx {
namespace curve_point_data_from_test {

using test::ChildDescribed;
constexpr auto PostCalc = TCurvePointCalcOrigin::cpcoPostCalc;

// Soils > Soil_1 > Soil_1_1 (cluster 1) and Soils > deep clay (cluster 2);
// Structures > Plate_1.
constexpr const char* kDescription = R"({
  "uid": "6B1F4C2A-0000-4000-8000-000000000001", "type": "Phase", "description": "Initial phase",
  "objects": [
    {"uid": "soils", "description": "Soils", "objects": [
      {"uid": "9D2E1B7C-1111-4222-8333-444455556666", "description": "Soil_1",
       "objects": [{"uid": "c1", "type": "Soil", "ref": "1", "description": "Soil_1_1"}]},
      {"uid": "c2", "type": "Soil", "ref": "2", "description": "deep clay"}
    ]},
    {"uid": "structures", "description": "Structures", "objects": [
      {"uid": "plate", "type": "Plate", "ref": "1", "description": "Plate_1"}
    ]}
  ]
})";

// Builds a small model with its entity tree and proxies for some of the entities. Each test adds
// points, and InitializeDataFrom picks the proxy a point belongs to.
class CurvePointDataFromTest : public ::testing::Test {
protected:
  void SetUp() override {
    test::BuildEntityFixtureModel(*FData, 1, 1);
    // The description must be on disk before Root is asked for the entities, as the lookups below
    // go by the descriptions in it.
    FFolder.Write(1, kDescription);
    FManager.LockRevert();
    TEntity* soils = ChildDescribed(FModel.Root(), "Soils");
    FCluster1 = ChildDescribed(ChildDescribed(soils, "Soil_1"), "Soil_1_1");
    FCluster2 = ChildDescribed(soils, "deep clay");
    FStructures = ChildDescribed(FModel.Root(), "Structures");
    // Stops the setup at a description that was not found, before a proxy is made for a null
    // entity.
    ASSERT_NE(FCluster1, nullptr);
    ASSERT_NE(FCluster2, nullptr);
    ASSERT_NE(FStructures, nullptr);
    // The plate gets a proxy as well as its group, so a structure point that picked the plate
    // itself would be caught.
    for (TEntity* entity : {FCluster1, FCluster2, FStructures, ChildDescribed(FStructures, "Plate_1")})
      FProxies.push_back(TEntityProxy::Create(&FManager, entity));
    FPoints = TCurvePoints::Create(&FManager, FData.get());
  }
  // The point is looked up again after adding, since the collection holds it. The raw proxy
  // pointers are only lent for the call; FProxies remains the owner.
  TCurvePoint& Add(const TNodeStressPoint& APoint) {
    FPoints->AddPoint(APoint, PostCalc, "", "", "");
    TCurvePoint* point = FPoints->GetPoint(APoint, PostCalc);
    std::vector<TEntityProxy*> proxies;
    for (const QvxPtr<TEntityProxy>& proxy : FProxies) proxies.push_back(proxy.get());
    point->InitializeDataFrom(FData.get(), &FModel, proxies);
    return *point;
  }
  // Gives null for an entity without a proxy. A comparison with it could then pass on two nulls,
  // which is why the tests also check that DataFrom is set.
  TEntityProxy* ProxyOf(TEntity* AEntity) const {
    for (const QvxPtr<TEntityProxy>& proxy : FProxies)
      if (proxy->Entity() == AEntity) return proxy.get();
    return nullptr;
  }

  // The order of these members matters. The manager takes the address of the ID register, and the
  // model uses the data and the folder. Destruction runs backwards, so points and proxies go
  // before the manager.
  TUniqueIDRegister FIds;
  TQvxObjectManager FManager{&FIds};
  test::TEntityDescriptionFolder FFolder;
  std::unique_ptr<TDataModel> FData = test::CreateDataModel();
  TModel FModel{FData.get(), FFolder.ProjectDir()};
  TEntity* FCluster1 = nullptr;
  TEntity* FCluster2 = nullptr;
  TEntity* FStructures = nullptr;
  std::vector<QvxPtr<TEntityProxy>> FProxies;
  QvxPtr<TCurvePoints> FPoints;
};

TEST_F(CurvePointDataFromTest, SoilPointsLieInTheClusterOfTheirElement) {
  const TSoilElem* first = FData->GetNodeSoil(FData->Nodes().Get(1));
  ASSERT_NE(first, nullptr);
  // The expected cluster is found independently of the point: from the soil element to its entity
  // in the registry, and from there to the first parent.
  TEntity* elementEntity = FModel.EntityRegistry().GetInternalEntity(first);
  TCurvePoint& node = Add(TNodeStressPoint(TPointVariant(FData->Nodes().Get(1))));
  ASSERT_NE(node.DataFrom(), nullptr);
  EXPECT_EQ(node.DataFrom(), ProxyOf(elementEntity->FirstParent()));
  TCurvePoint& stress = Add(TNodeStressPoint(TPointVariant(FData->StressPoints().Get(1))));
  EXPECT_NE(stress.DataFrom(), nullptr);

  // The caption names the entity; a rigid-body point takes its name as identification.
  EXPECT_EQ(GetCurvePointCaptionWithCoordinates(node, 1.0).find(Format("Node 1 <%s>", {node.DataFrom()->Name()})), 0u);
  node.SetRigidBodyProperties();
  EXPECT_EQ(node.Identification(), node.DataFrom()->Name());
}

TEST_F(CurvePointDataFromTest, StructurePointsLieInTheGroupOfTheirStructureAndOthersInNone) {
  TCurvePoint& plate = Add(TNodeStressPoint(TPointVariant(FData->Nodes().Get(15)), TStructureType::fsPlate, 1));
  const TStructure* structure =
      FData->GetStructureTypeList(TStructureType::fsPlate).FindElement(TStructureType::fsPlate, 1);
  ASSERT_NE(structure, nullptr);
  // The parent of the plate's entity is "Structures", so its proxy is expected and not the one
  // made for "Plate_1".
  EXPECT_EQ(plate.DataFrom(), ProxyOf(FModel.EntityRegistry().GetInternalEntity(structure)->FirstParent()));
  EXPECT_NE(plate.DataFrom(), nullptr);
  // No such structure, no proxy of the cluster, a material point: none.
  TCurvePoint& missing = Add(TNodeStressPoint(TPointVariant(FData->Nodes().Get(16)), TStructureType::fsPlate, 9));
  EXPECT_EQ(missing.DataFrom(), nullptr);
  missing.SetRigidBodyProperties();
  EXPECT_EQ(missing.Identification(), "Node 16");
  TMaterialPointWithCoordinateRec material;
  material.Initialize(3, 0, 0, 0);
  TCurvePoint& mp = Add(TNodeStressPoint(TPointVariant(material)));
  EXPECT_EQ(mp.DataFrom(), nullptr);
  TCurvePoint& node = Add(TNodeStressPoint(TPointVariant(FData->Nodes().Get(1))));
  // Add has already tied this node to its cluster. Initializing again without proxies has to clear
  // that and not keep the earlier one.
  node.InitializeDataFrom(FData.get(), &FModel, {});
  EXPECT_EQ(node.DataFrom(), nullptr);
}

}  // namespace curve_point_data_from_test
}  // namespace qvx
