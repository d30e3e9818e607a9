// Proxies of entities in an object manager over the 3D fixture model and a
// description with a referenced cluster: identities, names, children by index,
// shared child proxies, and the collections of nodes, stress points and soil elements.
#include "model/datamodel/EntityProxies.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

#include "core/UniqueID.h"
#include "runtime/Exceptions.h"
#include "model/datamodel/Entity.h"
#include "model/datamodel/EntityModel.h"
#include "model/datamodel/EntityRegistry.h"
#include "objects/QvxIPObjects.h"
#include "objects/QvxObjectManager.h"
#include "tests/support/CountedCallStacks.h"
#include "tests/support/EntityFixtures.h"
#include "tests/support/ModelFixtures.h"

namespace qvx::test {
namespace {

// Soils > Soil_1 > Soil_1_1 (cluster 1) and Soils > Soil 2 > cluster 2; the
// structures refer to the first cluster.
constexpr const char* kProxiedDescription = R"({
  "uid": "6B1F4C2A-0000-4000-8000-000000000001", "type": "Phase", "description": "Initial phase",
  "objects": [
    {"uid": "soils", "description": "Soils", "objects": [
      {"uid": "9D2E1B7C-1111-4222-8333-444455556666", "description": "Soil_1",
       "objects": [{"uid": "c1", "type": "Soil", "ref": "1", "description": "Soil_1_1"}]},
      {"uid": "", "description": "soil volume 2",
       "objects": [{"uid": "c2", "type": "Soil", "ref": "2", "description": "deep clay"}]}
    ]},
    {"uid": "structures", "description": "Structures", "objects": [
      {"uid": "plate", "type": "Plate", "ref": "1", "description": "Plate_1"},
      {"ref": "c1"}
    ]}
  ]
})";

class EntityProxiesTest : public ::testing::Test {
protected:
  void SetUp() override {
    BuildEntityFixtureModel(*FData, 1, 1);
    FFolder.Write(1, kProxiedDescription);
    FRoot = FModel.Root();
    FSoils = ChildDescribed(FRoot, "Soils");
  }
  std::int32_t ObjectCount() const { return FManager.ObjectRegistry()->Count(); }
  TQvxObject* ObjectNamed(const std::string& AName) const { return FManager.ObjectRegistry()->GetObject(AName); }

  TUniqueIDRegister FIds;
  TQvxObjectManager FManager{&FIds};
  TEntityDescriptionFolder FFolder;
  std::unique_ptr<TDataModel> FData = CreateDataModel();
  TModel FModel{FData.get(), FFolder.ProjectDir()};
  TEntity* FRoot = nullptr;
  TEntity* FSoils = nullptr;
};

TEST_F(EntityProxiesTest, ObjectNamesFollowDescriptionsAndNumberedOnesTheirParents) {
  TEntity* volume2 = ChildDescribed(FSoils, "soil volume 2");
  TEntity* element = FModel.EntityRegistry().GetInternalEntity(FData->SoilElementList().Items(0));
  struct TCase {
    TEntity* Entity;
    const char* Name;
  };
  for (const TCase c : {
           TCase{FSoils, "Soils"},
           {ChildDescribed(FSoils, "Soil_1"), "Soil_1"},
           {volume2, "Soils_soil_volume_2"},      // numbered under its parent
           {volume2->Children()[0], "DeepClay"},  // Pascal case
           {element, "Soil_1_1_Soil_element_1"},  // under its cluster (itself not numbered)
           {FRoot, "InitialPhase"},
       })
    EXPECT_EQ(EntityObjectName(c.Entity), c.Name) << c.Entity->Description();
}

TEST_F(EntityProxiesTest, AProxyTakesItsEntitysGuidAsIdentityAndItsObjectNameAsName) {
  QvxPtr<TEntityProxy> root = TEntityProxy::Create(&FManager, FRoot);
  EXPECT_EQ(root->ClassType().GetObjectTypeName(), "Entity");
  EXPECT_EQ(root->Name(), "InitialPhase");
  EXPECT_EQ(root->UniqueID(), TUniqueID::FromText("{6B1F4C2A-0000-4000-8000-000000000001}"));
  EXPECT_EQ(ObjectNamed("InitialPhase"), root.get());

  // A plain word and an empty name leave the identity the manager gave.
  QvxPtr<TEntityProxy> soils = TEntityProxy::Create(&FManager, FSoils);
  QvxPtr<TEntityProxy> volume2 = TEntityProxy::Create(&FManager, ChildDescribed(FSoils, "soil volume 2"));
  EXPECT_FALSE(soils->UniqueID().IsEmpty());
  EXPECT_FALSE(volume2->UniqueID().IsEmpty());
  EXPECT_NE(soils->UniqueID(), volume2->UniqueID());
  EXPECT_EQ(soils->GetEntity(0)->UniqueID(), TUniqueID::FromText("9D2E1B7C-1111-4222-8333-444455556666"));
}

// Most entities are named by words, not identifiers: proxying them raises
// nothing, so a worker that records the call stacks of its exceptions (the
// project's open) pays for none.
TEST_F(EntityProxiesTest, PlainNamesMakeNoExceptionOnAThreadThatRecordsThem) {
  QvxPtr<TEntityProxy> soils, volume2;
  int captured = 0;
  {
    const test::CountedCallStacks stacks;
    soils = TEntityProxy::Create(&FManager, FSoils);
    volume2 = TEntityProxy::Create(&FManager, ChildDescribed(FSoils, "soil volume 2"));
    captured = stacks.Taken();
  }
  EXPECT_EQ(captured, 0);
  EXPECT_FALSE(soils->UniqueID().IsEmpty());
  EXPECT_FALSE(volume2->UniqueID().IsEmpty());
}

TEST_F(EntityProxiesTest, ChildrenByIndexAreMadeOnceAndNothingOutsideTheRange) {
  QvxPtr<TEntityProxy> soils = TEntityProxy::Create(&FManager, FSoils);
  ASSERT_EQ(soils->Count(), 2);
  const std::int32_t before = ObjectCount();
  EXPECT_EQ(soils->GetEntity(-1), nullptr);
  EXPECT_EQ(soils->GetEntity(2), nullptr);
  EXPECT_EQ(ObjectCount(), before);

  TEntityProxy* first = soils->GetEntity(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Entity(), FSoils->Children()[0]);
  EXPECT_EQ(soils->GetEntity(0), first);
  EXPECT_EQ(ObjectCount(), before + 1);
  // A plain entity proxy hands out plain child proxies, even of a cluster.
  TEntityProxy* cluster = first->GetEntity(0);
  EXPECT_EQ(cluster->Name(), "Soil_1_1");
  EXPECT_EQ(cluster->Property<TIPQvxObject>("Material"), nullptr);
  EXPECT_EQ(cluster->StructureType(), TStructureType::fsNone);

  // Freeing a proxy frees the proxies it made.
  soils.reset();
  EXPECT_EQ(ObjectCount(), before - 1);
  EXPECT_EQ(ObjectNamed("Soil_1_1"), nullptr);
}

TEST_F(EntityProxiesTest, ProxiesOfTheSameChildNameShareOneObjectThatOnlyItsMakerOwns) {
  QvxPtr<TEntityProxy> volume1 = TEntityProxy::Create(&FManager, ChildDescribed(FSoils, "Soil_1"));
  QvxPtr<TEntityProxy> structures = TEntityProxy::Create(&FManager, ChildDescribed(FRoot, "Structures"));
  TEntityProxy* made = volume1->GetEntity(0);  // the cluster, made here
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(structures->GetEntity(1), made);  // the reference to it: the same object
  EXPECT_EQ(structures->CreateStructureList().size(), 1u);
  EXPECT_EQ(structures->StructureType(), TStructureType::fsPlate);
  EXPECT_EQ(structures->CreateStructureListOfType(TStructureType::fsBeam).size(), 0u);

  structures.reset();  // the user of the shared proxy does not free it
  EXPECT_EQ(ObjectNamed("Soil_1_1"), made);
  volume1.reset();  // its maker does
  EXPECT_EQ(ObjectNamed("Soil_1_1"), nullptr);
}

TEST_F(EntityProxiesTest, AnObjectOfAChildsNameThatIsNoProxyIsAnInvalidCast) {
  QvxPtr<TEntityProxy> volume1 = TEntityProxy::Create(&FManager, ChildDescribed(FSoils, "Soil_1"));
  QvxPtr<TEntityProxyBase> other = TEntityProxyBase::Create(&FManager);
  other->SetName("Soil_1_1");
  EXPECT_THROW(volume1->GetEntity(0), EInvalidCast);
}

TEST_F(EntityProxiesTest, CollectionsHandOutTheEntitiesOfTheDataModelsLists) {
  QvxPtr<TEntitySoilElementsProxy> elements = TEntitySoilElementsProxy::Create(&FManager, FSoils, FData.get());
  EXPECT_EQ(elements->ClassType().GetObjectTypeName(), "EntityCollection");
  ASSERT_EQ(elements->Count(), FData->SoilElementList().Count());
  EXPECT_EQ(elements->GetEntity(elements->Count()), nullptr);
  auto* element = dynamic_cast<TEntityProxyWithMaterial*>(elements->GetEntity(1));
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(element->Entity(), FModel.EntityRegistry().GetInternalEntity(FData->SoilElementList().Items(1)));
  EXPECT_EQ(elements->GetEntity(1), element);
  TIPQvxObject* material = element->Property<TIPQvxObject>("Material");
  ASSERT_NE(material, nullptr);
  EXPECT_TRUE(material->GetReadOnly());

  QvxPtr<TEntityNodesProxy> nodes = TEntityNodesProxy::Create(&FManager, FModel.NodesEntity(), FData.get());
  ASSERT_EQ(nodes->Count(), FData->Nodes().Count());
  TEntityProxy* node = nodes->GetEntity(4);
  EXPECT_EQ(node->Entity(), FModel.EntityRegistry().GetInternalEntity(FData->Nodes().Items(4)));
  EXPECT_EQ(dynamic_cast<TEntityProxyWithMaterial*>(node), nullptr);

  QvxPtr<TEntityStressPointsProxy> points =
      TEntityStressPointsProxy::Create(&FManager, FModel.StressPointsEntity(), FData.get());
  EXPECT_EQ(points->Count(), FData->StressPoints().Count());  // the soil's only
  EXPECT_EQ(points->GetEntity(6)->Entity(), FModel.EntityRegistry().GetInternalEntity(FData->StressPoints().Items(6)));
}

}  // namespace
}  // namespace qvx::test
