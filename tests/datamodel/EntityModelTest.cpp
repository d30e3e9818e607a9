// The entity model over the canonical 3D and 2D fixture models and entity
// descriptions written beside the project: the description's kinds and
// references, the groups the model adds, the soil, node, stress-point,
// material and structure entities, rebuilds and bad descriptions.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "runtime/Utf.h"
#include "model/VistarXInMemory.h"
#include "model/datamodel/EntityKinds.h"
#include "model/datamodel/EntityModel.h"
#include "model/datamodel/EntityRegistry.h"
#include "model/datamodel/StructureEntities.h"
#include "tests/support/EntityFixtures.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/ScopedToggles.h"

namespace qvx::test {
namespace {

// Takes one level of children, in list order, so that a case can compare a whole group at once,
// order and length included. Grandchildren are not visited.
std::vector<std::string> DescriptionsOf(const TEntityList& AList) {
  std::vector<std::string> result;
  for (TEntity* entity : AList) result.push_back(entity->Description());
  return result;
}

// The 3D model's description: two volumes with one cluster each, structures,
// a reference to the first cluster, an unknown kind and an empty object.
constexpr const char* kThreeDDescription = R"({
  "uid": "{6B1F4C2A-0000-4000-8000-000000000001}", "type": "Phase", "description": "Initial phase",
  "objects": [
    {"uid": "soils", "description": "Soils", "objects": [
      {"uid": "v1", "description": "Soil_1", "objects": [{"uid": "c1", "type": "Soil", "ref": "1", "description": "Soil_1_1"}]},
      {"uid": "v2", "description": "Soil_2", "objects": [{"uid": "c2", "type": "Soil", "ref": "2", "description": "Soil_2_1"}]}
    ]},
    {"uid": "structures", "description": "Structures", "objects": [
      {"uid": "plate", "type": "Plate", "ref": "1", "description": "Plate_1"},
      {"ref": "c1"},
      {"uid": "gizmo", "type": "Gizmo", "description": "Gizmo_1", "objects": [{"uid": "inner", "description": "Inner"}]},
      {},
      {"ref": "nowhere"}
    ]}
  ]
})";

// FModel is initialised from FData and FFolder, so both must stay declared above it: members are
// built in declaration order and destroyed in reverse. SetUp may fill the data after the model
// object exists because entities are built on the first question, not in the constructor.
class EntityModelTest : public ::testing::Test {
protected:
  void SetUp() override { BuildEntityFixtureModel(*FData, 1, 3); }

  TEntityDescriptionFolder FFolder;
  std::unique_ptr<TDataModel> FData = CreateDataModel();
  TModel FModel{FData.get(), FFolder.ProjectDir()};
};

TEST_F(EntityModelTest, WithoutADescriptionTheRootHoldsOnlyTheModelsGroups) {
  TEntity* root = FModel.Root();
  EXPECT_EQ(root->Name(), "{00000000-0000-0000-0000-000000000000}");
  EXPECT_EQ(DescriptionsOf(root->Children()),
            (std::vector<std::string>{"Water loads", "Nodes", "Stress points", "Materials"}));
  EXPECT_EQ(FModel.WaterloadsGroupEntity(), root->Children()[0]);
  EXPECT_EQ(FModel.ReactionForces(), nullptr);
  EXPECT_EQ(FModel.NodesEntity()->Children().Count(), FData->Nodes().Count());
  // Every entity is registered once, the root last.
  EXPECT_EQ(root->Idx(), FModel.EntityCount() - 1);
}

TEST_F(EntityModelTest, LeafEntitiesAreNamedAfterTheirObjectsAndFoundByThem) {
  TEntityRegistry& registry = FModel.EntityRegistry();
  TSoilElem* element = FData->SoilElementList().Items(0);
  TEntity* elementEntity = registry.GetInternalEntity(element);
  // Names count from 1 while lists count from 0: item 0 is "Soil element-1", and below item 4 is
  // "Node-5" and item 6 "Stress point-7". The name has a hyphen where the description has a space.
  EXPECT_EQ(elementEntity->Name(), "Soil element-1");
  EXPECT_EQ(elementEntity->Description(), "Soil element 1");
  EXPECT_EQ(elementEntity->EntityType(), "Soil element");
  EXPECT_EQ(dynamic_cast<TSoilElemEntityAdapter*>(elementEntity)->Adaptee(), element);
  EXPECT_EQ(elementEntity->IsActive(), element->IsActive());
  EXPECT_EQ(elementEntity->MaterialX(), element->Cluster()->MaterialX());
  // Index 0 means that the first soil element is registered before every other entity.
  EXPECT_EQ(elementEntity->Idx(), 0);

  const TNode node = FData->Nodes().Items(4);
  EXPECT_EQ(registry.GetInternalEntity(node)->Name(), "Node-5");
  EXPECT_EQ(registry.GetInternalEntity(FData->StressPoints().Items(6))->Name(), "Stress point-7");

  // Stress points: the soil's first, then those of the structures, found by identity.
  TEntity* group = FModel.StressPointsEntity();
  // The soil's points fill positions 0 to soilPoints - 1, so the child at soilPoints is the first
  // one that belongs to a structure. The assertion above that read guarantees it exists.
  const std::int32_t soilPoints = FData->StressPoints().Count();
  ASSERT_GT(group->Children().Count(), soilPoints);
  EXPECT_EQ(group->Children()[soilPoints - 1]->EntityType(), "Stress point");
  TEntity* structurePoint = group->Children()[soilPoints];
  EXPECT_EQ(structurePoint->EntityType(), "Structure stress point");
  auto* adapter = dynamic_cast<TStructureStressPointEntityAdapter*>(structurePoint);
  ASSERT_NE(adapter, nullptr);
  EXPECT_EQ(registry.GetInternalEntity(adapter->Adaptee()), structurePoint);
  // The name joins the structure's global ID and the point's own ID, while the caption shows the
  // point's ID alone.
  EXPECT_EQ(structurePoint->Name(), "Structure stress point-" + std::to_string(adapter->Structure()->GlobalID()) + "-" +
                                        std::to_string(adapter->Adaptee()->ID()));
  EXPECT_EQ(structurePoint->Caption(), "Stress point " + std::to_string(adapter->Adaptee()->ID()));

  // Structures by position; the water load by its nodes and counter.
  TStructure* water = FData->GetStructureTypeList(TStructureType::fsWDistLoad).Items(0);
  TEntity* waterEntity = registry.GetInternalEntity(water);
  EXPECT_NE(dynamic_cast<TWaterLoadEntityAdapter*>(waterEntity), nullptr);
  // The expected name is put together from the node IDs in the structure's own order, then the
  // counter. Nodes 3 and 8 would give "WaterLoad-3-8-0".
  std::string expected = "WaterLoad";
  for (const TNode& n : water->Nodes()) expected += "-" + std::to_string(n.ID());
  EXPECT_EQ(waterEntity->Name(), expected + "-0");
  EXPECT_EQ(waterEntity->GetUniqueStringIdentification(), waterEntity->Name());
  TStructure* plate = FData->GetStructureTypeList(TStructureType::fsPlate).Items(0);
  EXPECT_EQ(registry.GetInternalEntity(plate)->Description(), "Plate 1");
  EXPECT_EQ(registry.GetInternalEntity(plate)->Name(), "Structural-element-" + std::to_string(plate->GlobalID()));
}

TEST_F(EntityModelTest, TheDescriptionGivesClustersStructuresAndReferences) {
  // The description must be in the folder before the first Root() call, since that call reads it
  // and builds the entities.
  FFolder.Write(1, kThreeDDescription);
  TEntity* root = FModel.Root();
  EXPECT_EQ(root->Name(), "{6B1F4C2A-0000-4000-8000-000000000001}");
  EXPECT_NE(dynamic_cast<TPhaseEntity*>(root), nullptr);
  // Described children first, then the model's own groups.
  EXPECT_EQ(DescriptionsOf(root->Children()),
            (std::vector<std::string>{"Soils", "Structures", "Water loads", "Nodes", "Stress points", "Materials"}));

  auto* cluster = dynamic_cast<TSoilClusterEntity*>(FModel.EntityRegistry().GetNamedEntity("c1"));
  ASSERT_NE(cluster, nullptr);
  // The "ref" of a soil object counts from 1, so "1" is the cluster at index 0, the same one that
  // GetClusterByID(1) finds below.
  EXPECT_EQ(cluster->SoilClusterIndex(), 0);
  EXPECT_EQ(cluster->SoilClusterName(), "Soil_1_1");
  // The cluster also stands under "Structures" and under its material, yet the path runs through
  // its volume, the first parent it was given.
  EXPECT_EQ(cluster->Path(), "Initial phase.Soils.Soil_1.Soil_1_1");
  ASSERT_EQ(cluster->Children().Count(), 1);
  EXPECT_EQ(cluster->Children()[0]->Name(), "Soil element-1");
  EXPECT_EQ(cluster->MaterialX(), FData->Clusters().GetClusterByID(1)->MaterialX());

  // The reference stands where its object stood; unknown names are dropped.
  TEntity* structures = ChildDescribed(root, "Structures");
  // Five objects give four children: the plate, the cluster in place of {"ref": "c1"}, the gizmo
  // and the empty object with its empty description. Only {"ref": "nowhere"} leaves no trace.
  EXPECT_EQ(DescriptionsOf(structures->Children()), (std::vector<std::string>{"Plate_1", "Soil_1_1", "Gizmo_1", ""}));
  EXPECT_EQ(cluster->ParentsCount(), 3);  // its volume, the reference, its material
  // The cluster below "Soils" has gained parents outside it, and a further parent clears the flag
  // on all the ancestors.
  EXPECT_FALSE(ChildDescribed(root, "Soils")->IsSubTree());

  // The plate chain holds the plate; an unknown kind is a plain entity with its own children.
  TEntity* plateChain = structures->Children()[0];
  ASSERT_EQ(plateChain->Children().Count(), 1);
  EXPECT_EQ(plateChain->Children()[0]->Description(), "Plate 1");
  // The question goes to the group, not to the chain: the plate below it decides the type although
  // a cluster and two plain entities stand beside it.
  EXPECT_EQ(FModel.EntityRegistry().GetStructureTypeForEntity(structures), TStructureType::fsPlate);
  TEntity* gizmo = structures->Children()[2];
  // typeid compares the exact class. A dynamic_cast would also accept a class derived from
  // TJSONEntity and so miss a wrongly chosen kind.
  EXPECT_EQ(typeid(*gizmo), typeid(TJSONEntity));
  EXPECT_EQ(gizmo->EntityType(), "Gizmo");
  EXPECT_EQ(gizmo->Children().Count(), 1);
  // An empty object is an unnamed leaf.
  TEntity* empty = structures->Children()[3];
  EXPECT_TRUE(empty->IsLeaf());
  EXPECT_EQ(empty->Name(), "");

  // The material of the first cluster lists the cluster.
  TEntity* materials = FModel.MaterialsEntity();
  ASSERT_EQ(materials->Children().Count(), FData->MaterialXList()->Count());
  TEntity* sand = materials->Children()[0];
  EXPECT_EQ(sand->Description(), "Material Sand");
  EXPECT_TRUE(sand->Children().Contains(cluster));
  // The material has no elements of its own. They are collected through its cluster, which holds
  // just the first soil element.
  EXPECT_EQ(FModel.EntityRegistry().CreateSoilElementListForEntity(sand),
            (std::vector<TSoilElem*>{FData->SoilElementList().Items(0)}));
}

TEST_F(EntityModelTest, RootIsBuiltOncePerPhaseAndStepAndCarriesLeafIndexes) {
  int notifications = 0;
  // The handler holds a reference to the local counter, so no build may run after this body
  // returns.
  FModel.OnModelChanged().AddHandler(
      FModel.OnModelChanged().MakeAnonymousHandler([&](TModel* const&) { ++notifications; }));
  TEntity* first = FModel.Root();
  EXPECT_EQ(FModel.Root(), first);
  EXPECT_EQ(notifications, 1);
  TEntity* node = FModel.NodesEntity()->Children()[2];
  // The first build has no earlier one to take positions from, hence -1.
  EXPECT_EQ(node->IdxInPreviousPhase(), -1);

  // A new step number puts the model out of date, so the next Root() builds and notifies again.
  // The node is looked up afresh afterwards instead of reusing the earlier pointer.
  FData->SetStepNr(4);
  FModel.Root();
  EXPECT_EQ(notifications, 2);
  node = FModel.NodesEntity()->Children()[2];
  // The nodes are the same in both steps, so the index carried over from the first build equals
  // the new one.
  EXPECT_EQ(node->IdxInPreviousPhase(), node->Idx());
}

TEST_F(EntityModelTest, RootNameReadsOnlyTheRootObject) {
  FFolder.Write(1, kThreeDDescription);
  // The name is available before any build: the count stays 0 and the model stays out of date.
  // Once the model is built, the answer must be the same.
  EXPECT_EQ(FModel.RootName(), "{6B1F4C2A-0000-4000-8000-000000000001}");
  EXPECT_EQ(FModel.EntityCount(), 0);
  EXPECT_FALSE(FModel.IsUpToDate());
  FModel.Root();
  EXPECT_EQ(FModel.RootName(), "{6B1F4C2A-0000-4000-8000-000000000001}");
}

TEST_F(EntityModelTest, ABadDescriptionRaisesWithItsPathAndLeavesTheModelOutOfDate) {
  // The text stops inside the array, so parsing fails. Write returns the path that the message
  // must end with.
  const std::string path = FFolder.Write(1, R"({"uid": "x", "objects": [)");
  try {
    FModel.Root();
    // FAIL records the failure and returns, so a build that wrongly succeeds cannot slip past the
    // catch.
    FAIL() << "no exception";
  } catch (const EModelException& e) {
    EXPECT_EQ(std::string(e.what()), "Could not read an EXX file " + path);
  }
  EXPECT_FALSE(FModel.IsUpToDate());
  // This text is valid JSON, but a root that is only a reference to an unknown name gives no
  // entity to build on.
  FFolder.Write(1, R"({"ref": "elsewhere"})");
  EXPECT_THROW(FModel.Root(), EModelException);
  // A failed build is not remembered: with a good file in place the next call succeeds, without a
  // change of step.
  FFolder.Write(1, R"({"uid": "fine"})");
  EXPECT_EQ(FModel.Root()->Name(), "fine");
}

TEST_F(EntityModelTest, DescriptionsAreReadStrictlyFromUtf16AndWithoutRegardToCase) {
  struct TCase {
    const char* Bytes;
    bool Readable;
  };
  // A trailing comma and a comment are refused, while a UTF-8 byte order mark is skipped. The
  // nested arrays pass because parsing does not ask for an object at the top; the 300 levels
  // further down exceed the depth limit.
  for (const TCase& c : std::vector<TCase>{{R"({"uid": "a",})", false},
                                           {"{\"uid\": \"a\"} // note", false},
                                           {"\xEF\xBB\xBF{\"uid\": \"a\"}", true},
                                           {"[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]", true}}) {
    if (c.Readable) EXPECT_NO_THROW(ParseEntityDescription(c.Bytes, "p")) << c.Bytes;
    else EXPECT_THROW(ParseEntityDescription(c.Bytes, "p"), EModelException) << c.Bytes;
  }
  EXPECT_THROW(ParseEntityDescription(std::string(300, '[') + std::string(300, ']'), "p"), EModelException);

  std::u16string text = u"\uFEFF{\"uid\": \"Ph\u00e4se\"}";
  std::string bytes;
  for (char16_t unit : text) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  // The upper-case file name is part of the check: the model must find it whatever the case.
  FFolder.WriteNamed("PROJECT.E01", bytes);
  EXPECT_EQ(FModel.Root()->Name(), "Ph\u00e4se");
}

TEST_F(EntityModelTest, MutatedDescriptionsBuildOrRaiseTheProgramsErrors) {
  // Every cut of the fixture description, and the description with each of
  // its structural characters swapped for another.
  const std::string description = kThreeDDescription;
  std::vector<std::string> mutants;
  // The cuts are taken at every seventh byte, starting with the empty text.
  for (std::size_t cut = 0; cut < description.size(); cut += 7) mutants.push_back(description.substr(0, cut));
  const std::string structural = "{}[]:,\"";
  for (std::size_t i = 0; i < description.size(); ++i)
    if (structural.find(description[i]) != std::string::npos) {
      std::string mutant = description;
      // Each character turns into its successor in the list, and the last wraps round to the
      // first: '{' becomes '}', and a quote becomes '{'.
      mutant[i] = structural[(structural.find(description[i]) + 1) % structural.size()];
      mutants.push_back(mutant);
    }
  int built = 0;
  for (std::size_t m = 0; m < mutants.size(); ++m) {
    FFolder.Write(1, mutants[m]);
    // Every mutant gets its own step number. Without it, the model would still be up to date after
    // a successful build and would return that root instead of reading the new file.
    FData->SetStepNr(100 + static_cast<std::int32_t>(m));
    try {
      TEntity* root = FModel.Root();
      EXPECT_EQ(root->Idx(), FModel.EntityCount() - 1);
      ++built;
    } catch (const Exception&) {
      // Only the program's own Exception is caught; anything else escapes and fails the test.
      EXPECT_FALSE(FModel.IsUpToDate());
    }
  }
  // Guards the loop itself: if every mutant were refused, the index check above would never have
  // run.
  EXPECT_GT(built, 0);
}

TEST_F(EntityModelTest, ReferencesKeepTheirPlacesAndCyclesAreUndone) {
  // Both references to "b" come before "b" is defined, so they can be resolved only once the later
  // objects are known. The objects with empty names must not stop the build.
  FFolder.Write(1, R"({"uid": "root", "objects": [
    {"uid": "a", "objects": [{"uid": "a1"}, {"ref": "b"}, {"uid": "a2"}, {"ref": "b"}, {"ref": "root"}]},
    {"uid": "b", "objects": [{"uid": "b1"}]},
    {"uid": "b", "description": "second b"},
    {"uid": "", "description": ""}, {"uid": ""}
  ]})");
  TEntity* root = FModel.Root();
  TEntity* a = root->Children()[0];
  std::vector<std::string> names;
  for (TEntity* child : a->Children()) names.push_back(child->Name());
  // Both references to b at their own places; the one to the root (a cycle) is removed again.
  EXPECT_EQ(names, (std::vector<std::string>{"a1", "b", "a2", "b"}));
  // The duplicate name keeps its first entity; the second stays in the hierarchy.
  EXPECT_EQ(FModel.EntityRegistry().GetNamedEntity("b"), root->Children()[1]);
  EXPECT_EQ(root->Children()[2]->Description(), "second b");
}

TEST_F(EntityModelTest, ChainKindsResolveByTheModelsDimension) {
  struct TCase {
    const char* Kind;
    bool Is3D;
    TStructureType Type;
  };
  using enum TStructureType;
  // The same kind can stand for different types: "Plate" is fsPlate2D in the plane and fsPlate in
  // 3D. Kinds are matched with regard to case, so "plate" gives fsNone just as the unknown "Gizmo"
  // does.
  const std::vector<TCase> cases = {
      {"Plate", false, fsPlate2D},
      {"Plate", true, fsPlate},
      {"Geogrid", false, fsGeoGrid2D},
      {"Geogrid", true, fsGeoGrid},
      {"FixedEndAnchor", false, fsFixedAnchor},
      {"FixedEndAnchor", true, fsPointSupport},
      {"EmbeddedBeam", false, fsEmbeddedPileRow},
      {"EmbeddedBeam", true, fsEmbeddedPile},
      {"Cable", true, fsCable3D},
      {"CableBolt", false, fsCable2D},
      {"Discontinuity", true, fsDiscontinuity3D},
      {"PositiveInterface", true, fsInterface},
      {"NegativeInterface", false, fsInterface},
      {"WaterLoad", true, fsWDistLoad},
      {"plate", true, fsNone},
      {"Gizmo", false, fsNone},
  };
  TSharedEntityData shared(FData.get());
  for (const TCase& c : cases) {
    // The dimension is set before each entity is parsed and asked, because the rows switch between
    // plane and 3D on the same data.
    FData->SetIs3D(c.Is3D);
    auto json = ParseEntityDescription(std::string(R"({"type": ")") + c.Kind + "\"}", "p");
    TEntity* entity = TJSONEntity::Parse(json, &shared, nullptr);
    EXPECT_EQ(TStructureEntityRegistry::GetStructureType(entity), c.Type) << c.Kind << " " << c.Is3D;
  }
  EXPECT_EQ(FindJSONEntityClass("soil"), nullptr);
  EXPECT_NE(FindJSONEntityClass("Soil"), nullptr);
  // A kind can be registered only once; a second attempt raises even with the very class it
  // already has.
  EXPECT_THROW(RegisterJSONEntityClass("Soil", FindJSONEntityClass("Soil")), EListError);
}

TEST_F(EntityModelTest, SoilClusterReferencesOutsideTheClustersGiveNoChildren) {
  // Cluster numbers start at 1, so "0" lies before the first cluster and "9" beyond the last. Both
  // entities are still built and can be found by name; only asking for a material raises.
  FFolder.Write(1, R"({"uid": "root", "objects": [
    {"uid": "v", "description": "Volume", "objects": [{"uid": "c0", "type": "Soil", "ref": "0"}, {"uid": "c9", "type": "Soil", "ref": "9"}]}
  ]})");
  FModel.Root();
  for (const char* name : {"c0", "c9"}) {
    TEntity* cluster = FModel.EntityRegistry().GetNamedEntity(name);
    EXPECT_EQ(cluster->Children().Count(), 0) << name;
    EXPECT_THROW(cluster->MaterialX(), Exception) << name;
  }
}

TEST_F(EntityModelTest, AClusterRefThatIsNoNumberFailsTheBuild) {
  FFolder.Write(1, R"({"uid": "root", "objects": [{"type": "Soil", "ref": "one"}]})");
  // Unlike a number out of range, text that is no number stops the whole build, and the conversion
  // error arrives as it is, not as an EModelException.
  EXPECT_THROW(FModel.Root(), EConvertError);
  EXPECT_FALSE(FModel.IsUpToDate());
}

TEST_F(EntityModelTest, MaterialPointClustersAreFoundByTheirVolumeAndGroupedWhenTheyCarryPoints) {
  ScopedToggles toggles;
  // The toggle has to exist before the first Root() call, as the build depends on it.
  toggles.CreateToggleFile("MPM_MODE");
  TVistarMemoryMesh* mesh = TVistarMemoryMesh::Create();
  mesh->VolumeNames = {"Soil_1", "Soil_2"};
  mesh->Elements.resize(2);
  // Only element 0 carries points, and each cluster holds one element, so just the first cluster
  // belongs in the group checked below.
  mesh->Elements[0].MaterialPoints = {7, 8};
  mesh->Clusters = {{{0}}, {{1}}};
  FData->SetTessikMesh(AdoptVistarObject<IMesh>(mesh));
  FFolder.Write(1, R"({"uid": "root", "objects": [{"uid": "soils", "description": "Soils", "objects": [
    {"uid": "v1", "description": "Soil_1", "objects": [{"uid": "c1", "type": "MPMSoil"}]},
    {"uid": "v2", "description": "Soil_2", "objects": [{"uid": "c2", "type": "Soil"}]}]}]})");
  FModel.Root();
  auto* c1 = dynamic_cast<TMPMClusterEntity*>(FModel.EntityRegistry().GetNamedEntity("c1"));
  ASSERT_NE(c1, nullptr);
  // "c1" has no "ref": its index comes from its volume's description, "Soil_1", which is entry 0
  // of the mesh's volume names.
  EXPECT_EQ(c1->SoilClusterIndex(), 0);
  ASSERT_NE(FModel.MaterialPointsEntity(), nullptr);
  EXPECT_EQ(FModel.MaterialPointsEntity()->Description(), "Clusters with material points");
  ASSERT_EQ(FModel.MaterialPointsEntity()->Children().Count(), 1);
  EXPECT_EQ(FModel.MaterialPointsEntity()->Children()[0], c1);
  EXPECT_TRUE(c1->HasParent(FModel.MaterialPointsEntity(), false));
  EXPECT_TRUE(c1->HasParent(FModel.EntityRegistry().GetNamedEntity("v1"), false));

  // The new step forces a second build, which reads the file written next. Its volume "Soil_9" is
  // not among the mesh's names, so the lookup fails and reports that name.
  FData->SetStepNr(9);
  FFolder.Write(
      1, R"({"uid": "root", "objects": [{"uid": "v9", "description": "Soil_9", "objects": [{"type": "Soil"}]}]})");
  try {
    FModel.Root();
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()), "Unknown cluster Soil_9");
  }
}

// --- the plane model -------------------------------------------------------------------------------

class EntityModel2DTest : public ::testing::Test {
protected:
  void SetUp() override {
    BuildTriangleStripModel(*FData);
    FillStructureTypeLists(*FData);
  }

  TEntityDescriptionFolder FFolder;
  std::unique_ptr<TDataModel> FData = CreateDataModel();
  TModel FModel{FData.get(), FFolder.ProjectDir()};
};

TEST_F(EntityModel2DTest, AConnectionBetweenTwoChainsHoldsTheConnectionThatJoinsThem) {
  // The plane model reads the description written under number 0, where the 3D one reads number 1.
  // The references inside a connection only say which chains it joins: they do not become its
  // children.
  FFolder.Write(0, R"({"uid": "root", "type": "Phase", "objects": [
    {"uid": "p1", "type": "Plate", "ref": "1"}, {"uid": "p2", "type": "Plate", "ref": "2"},
    {"uid": "joint", "type": "Connection", "objects": [{"ref": "p1"}, {"ref": "p2"}]},
    {"uid": "stray", "type": "Connection", "objects": [{"ref": "p2"}, {"ref": "p2"}]}
  ]})");
  FModel.Root();
  TEntityRegistry& registry = FModel.EntityRegistry();
  TEntity* p1 = registry.GetNamedEntity("p1");
  ASSERT_EQ(p1->Children().Count(), 1);
  EXPECT_EQ(dynamic_cast<TStructureEntityAdapter*>(p1->Children()[0])->Adaptee()->StructureType(),
            TStructureType::fsPlate2D);
  TEntity* joint = registry.GetNamedEntity("joint");
  ASSERT_EQ(joint->Children().Count(), 1);
  TStructure* connection = FData->GetStructureTypeList(TStructureType::fsHingePoint).Items(0);
  EXPECT_EQ(joint->Children()[0], registry.GetInternalEntity(connection));
  EXPECT_EQ(joint->Children()[0]->Description(), "Connection");
  // "stray" names the same chain twice. No connection joins a chain to itself, so it stays empty
  // without failing the build.
  EXPECT_EQ(registry.GetNamedEntity("stray")->Children().Count(), 0);
}

TEST_F(EntityModel2DTest, AConnectionWithoutTwoChainsFailsTheBuild) {
  // The plates form chains 1 and 2 only, so "p1" with "ref" 7 has no structure behind it. Here the
  // connection raises, whereas "stray" above, with an existing chain, just stays empty.
  FFolder.Write(0, R"({"uid": "root", "objects": [{"uid": "p1", "type": "Plate", "ref": "7"},
    {"type": "Connection", "objects": [{"ref": "p1"}, {"ref": "p1"}]}]})");
  EXPECT_THROW(FModel.Root(), EArgumentOutOfRangeException);
}

TEST_F(EntityModel2DTest, ModelGroupsHoldOneChainPerChainNumber) {
  ScopedToggles toggles;
  // The toggle alone is not enough for reaction forces, as the checks after the build show.
  toggles.CreateToggleFile("VISTAR_REACTION_FORCES");
  TEntity* root = FModel.Root();
  // No prescribed displacements: no group and no reaction forces even with the toggle on.
  EXPECT_EQ(FModel.ReactionForces(), nullptr);
  EXPECT_EQ(ChildDescribed(root, "Prescribed displacements"), nullptr);

  // A group of the plates, as the model makes them for structures the description never names.
  auto* group = TStructureGroupEntity::CreateIfNonEmpty(dynamic_cast<TEntityCollection*>(root),
                                                        TStructureType::fsPlate2D, "Plate", "Plates");
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(DescriptionsOf(group->Children()), (std::vector<std::string>{"Chain 1", "Chain 2"}));
  TEntity* chain = group->Children()[0];
  // The chain's name joins the group's caption and the chain number without spaces, "Plates" +
  // "Chain" + "1", while its description is just "Chain 1".
  EXPECT_EQ(chain->Name(), "PlatesChain1");
  ASSERT_EQ(chain->Children().Count(), 1);
  EXPECT_EQ(dynamic_cast<TStructureEntityAdapter*>(chain->Children()[0])->Adaptee()->ChainNo(), 1);
  // With no structure of the type, no group is made and the caller gets null, so the result must
  // be tested before use.
  EXPECT_EQ(TStructureGroupEntity::CreateIfNonEmpty(dynamic_cast<TEntityCollection*>(root), TStructureType::fsWell,
                                                    "Well", "Wells"),
            nullptr);
}

// Readers of several threads that find the model out of date (the first
// question after a load, or after a step change) wait for one build and all
// get its root.
class EntityModelConcurrency : public EntityModelTest {};

TEST_F(EntityModelConcurrency, ReadersOfSeveralThreadsShareOneBuild) {
  FFolder.Write(1, kThreeDDescription);
  int notifications = 0;
  FModel.OnModelChanged().AddHandler(
      FModel.OnModelChanged().MakeAnonymousHandler([&](TModel* const&) { ++notifications; }));
  // Step 1 covers the first build and step 4 a rebuild after a change; each time the model must be
  // out of date before the threads start.
  for (const std::int32_t step : {1, 4}) {
    SCOPED_TRACE(step);
    FData->SetStepNr(step);
    EXPECT_FALSE(FModel.IsUpToDate());
    constexpr int Readers = 4;
    // The vectors have their full size before any thread starts, and each thread writes only its
    // own elements, so they need no lock.
    std::vector<TEntity*> roots(Readers, nullptr);
    std::vector<TEntity*> named(Readers, nullptr);
    std::vector<std::thread> threads;
    for (int i = 0; i < Readers; ++i)
      threads.emplace_back([&, i] {
        // Even readers ask for the root and odd ones for a named entity, so that either question
        // may be the one that starts the build.
        roots[i] = i % 2 == 0 ? FModel.Root() : FModel.EntityRegistry().GetNamedEntity("c1");
        named[i] = FModel.EntityRegistry().GetNamedEntity("c1");
      });
    // All threads must have ended before the results and the notification count are read, since
    // both are plain variables.
    for (std::thread& thread : threads) thread.join();
    TEntity* root = FModel.Root();
    for (int i = 0; i < Readers; ++i) {
      // For odd readers both slots hold the answer to the same question, so a rebuild between the
      // two calls would show as two different pointers.
      EXPECT_EQ(roots[i], i % 2 == 0 ? root : named[i]) << i;
      ASSERT_NE(named[i], nullptr) << i;
      EXPECT_EQ(named[i], FModel.EntityRegistry().GetNamedEntity("c1")) << i;
    }
  }
  EXPECT_EQ(notifications, 2);  // one build per step
}

}  // namespace
}  // namespace qvx::test
