#include "results/MeshEntityLookups.h"

#include <gtest/gtest.h>

#include "model/datamodel/ResultData.h"
#include "model/datamodel/Structure.h"
#include "model/datamodel/StructurePlate.h"
#include "projectdb/FMOMeshEntity.h"
#include "results/DataProvider.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/SupplierFixtures.h"

namespace qvx {
namespace mesh_entity_lookups_test {

using namespace TProjectDB;

// The two tetrahedra with a second soil feature on the first soil entity.
struct MeshEntityLookups : ::testing::Test {
  test::ScopedSupplier toggles;  // ENABLE_NDM on, as the project manager needs it
  test::ScopedTempFolder folder;
  test::TCanonicalDatabase database = [this] {
    const std::string copy = test::CopyOf(test::TwoTetrahedraDatabase().File, folder, "copy.db");
    TSQLiteApi api;
    api.OpenDatabase(copy, false);
    api.InsertStagedUserFeature("Soil_1b", test::CanonicalGuid(9),
                                test::TwoTetrahedraDatabase().Project.SoilEntities[0], ToDatabaseId(mstSoil));
    return test::TCanonicalDatabase{copy, test::TwoTetrahedraDatabase().Project};
  }();
  test::TSupplierProject tetra{database, ptQuelto3DComplete};
  TProjectDBFacade& facade = tetra.Facade;
  TFMOProject* project = facade.GetProject();
  TFMOMeshEntity* soil1 = tetra.Entity(database.Project.SoilEntities[0]);
  TFMOMeshEntity* soil2 = tetra.Entity(database.Project.SoilEntities[1]);
  TFMOMeshEntity* plate = tetra.Entity(database.Project.PlateEntity);
  TFMOStep* phaseStep = tetra.Step(database.Project.Steps[1]);
  TFMOStep* previewStep = tetra.Step(database.Project.Steps[2]);
  std::unique_ptr<TResultData> data = CreateResultData({});
  test::TSoilMesh mesh;
  TStructurePlate structure{1};

  void SetUp() override {
    test::BuildTwoTetrahedra(mesh);
    structure.SetNDM_GUID(test::CanonicalGuid(3));
    structure.SetChainNo(1);
  }
  // A soil element of cluster ANumber, the cluster carrying AGUID.
  TDataQueryContext Soil(std::int32_t ANumber, const TGUID& AGUID = {}) {
    clusters.push_back(std::make_unique<TCluster>(ANumber));
    clusters.back()->SetNDM_GUID(AGUID);
    mesh.Elements[0]->SetCluster(clusters.back().get());
    TDataQueryContext context;
    context.InitializeRecord(data.get(), TContourType::ctUx, mesh.Elements[0], static_cast<TStructure*>(nullptr));
    return context;
  }
  std::vector<std::unique_ptr<TCluster>> clusters;
};

TEST_F(MeshEntityLookups, SoilByClusterNumberCountsEveryFeatureAndFindsNothingBeyond) {
  // Soil_1 carries two soil features: it counts twice.
  EXPECT_EQ(MeshEntitiesWithStructureType(facade, project, mstSoil),
            (std::vector<TFMOMeshEntity*>{soil1, soil1, soil2}));
  EXPECT_EQ(FindMeshEntityForQuery(facade, project, phaseStep, Soil(2)), soil1);
  EXPECT_EQ(FindMeshEntityForQuery(facade, project, phaseStep, Soil(3)), soil2);
  // A cluster beyond the soil entities finds none (rather than the first entity of the project).
  EXPECT_EQ(FindMeshEntityForQuery(facade, project, phaseStep, Soil(4)), nullptr);
  EXPECT_EQ(NthMeshEntityWithStructureType(facade, project, mstSoil, 0), FirstMeshEntityOfProject(facade, project));
  EXPECT_EQ(NthMeshEntityWithStructureType(facade, project, mstNone, 5), FirstMeshEntityOfProject(facade, project));
  // The cluster's GUID comes first.
  EXPECT_EQ(FindMeshEntityForQuery(facade, project, phaseStep, Soil(1, test::CanonicalGuid(2))), soil2);
}

// A feature whose phase states lie in other phases is not matched by the
// query, while the feature lookup falls back to the feature's entity.
TEST_F(MeshEntityLookups, StructuresMatchTheirFeatureInThePhaseOfTheStep) {
  TDataQueryContext context;
  context.InitializeRecord(data.get(), TContourType::ctUx, &structure);
  EXPECT_EQ(FindMeshEntityForQuery(facade, project, phaseStep, context), plate);
  EXPECT_EQ(FindMeshEntityForQuery(facade, project, previewStep, context), nullptr);
  EXPECT_EQ(FindMeshEntityOfStagedUserFeature(facade, project, previewStep->Phase(), test::CanonicalGuid(3)), plate);
  EXPECT_EQ(FindMeshEntityOfStagedUserFeature(facade, project, previewStep->Phase(), test::CanonicalGuid(77)), nullptr);
  // Without a step the initial phase is used (the plate has a state there).
  EXPECT_EQ(PhaseOfStep(facade, nullptr), InitialPhase(facade));
  EXPECT_EQ(InitialPhase(facade)->ParentPhase(), nullptr);
  EXPECT_EQ(FindMeshEntityForQuery(facade, project, nullptr, context), plate);
  EXPECT_EQ(ContextEntityNumber(context), 1);
}

TEST_F(MeshEntityLookups, ContextsWithoutGUID) {
  TGUID guid;
  TDataQueryContext node;
  node.InitializeRecord(data.get(), TContourType::ctUx, nullptr, mesh.Nodes[0], nullptr);
  EXPECT_FALSE(TryGetContextGUID(node, guid));
  node.FContextualStructure = &structure;
  EXPECT_TRUE(TryGetContextGUID(node, guid));
  EXPECT_EQ(guid, test::CanonicalGuid(3));
  TDataQueryContext point;
  point.InitializeRecord(data.get(), TContourType::ctUx);
  point.FStressPoint = mesh.StressPoints[0];
  EXPECT_FALSE(TryGetContextGUID(point, guid));
  EXPECT_EQ(FindMeshEntityForQuery(facade, project, phaseStep, point), nullptr);
  EXPECT_EQ(ContextEntityNumber(point), 0);
}

}  // namespace mesh_entity_lookups_test
}  // namespace qvx
