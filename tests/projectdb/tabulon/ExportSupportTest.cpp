// Support of exporters over the triangle-strip database: the kinds of results
// of a mesh in a step, and names unique among the kinds asked for together.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/HiddenSettings.h"
#include "projectdb/FMOMeshEntityResult.h"
#include "projectdb/FacadeManagedSupport.h"
#include "projectdb/SQLiteApi.h"
#include "tests/support/CanonicalDatabases.h"
#include "tests/support/ScopedToggles.h"
#include "tests/support/TransformerDatabases.h"

using namespace qvx;
using namespace qvx::TProjectDB;
using namespace qvx::test;

namespace export_support_test {

TFMOStep* StepOf(TProjectDBFacade& AFacade, TDBId AId) {
  for (TFMOPhase* phase : AFacade.EnumeratePhasesOfProject(AFacade.GetProject()))
    for (TFMOStep* step : AFacade.EnumerateStepsOfPhase(phase))
      if (FMOIdOf(step) == AId) return step;
  throw std::runtime_error("no such step");
}

TFMOMesh* MeshOf(TProjectDBFacade& AFacade) {
  for (TFMOMesh* mesh : AFacade.EnumerateMeshesOfProject(AFacade.GetProject())) return mesh;
  throw std::runtime_error("no mesh");
}

}  // namespace export_support_test

using namespace export_support_test;

TEST(FacadeManagedSupport, EachKindOfResultIsListedOnceInTheOrderFirstMet) {
  const TCanonicalDatabase& db = TriangleStripDatabase();
  TProjectDBFacade facade;
  ASSERT_EQ(facade.Connect(db.File, true), TDBFacade::dbsConnected);
  TFMOStep* step = StepOf(facade, db.Project.Steps[1]);
  TFMOMesh* mesh = MeshOf(facade);
  ScopedToggles toggles;
  TFacadeManagedSupport support(facade);

  // Expected: the indexers of the results as the facade walks them, first occurrences only.
  std::vector<TStepResultIndexer> expected;
  bool announced = false;
  for (TFMOMeshEntity* entity : facade.EnumerateMeshEntitiesOfMesh(mesh))
    for (TFMOMeshEntityResult* result : facade.EnumerateMeshEntityResultsOfMeshEntityInStep(step, entity)) {
      announced = announced || result->ComponentSize() == 0;
      if (std::find(expected.begin(), expected.end(), result->StepResultIndexer()) == expected.end())
        expected.push_back(result->StepResultIndexer());
    }
  ASSERT_TRUE(announced) << "the database announces derived results";
  const std::vector<TStepResultIndexer>& listed = support.EnumerateStepResultIndexers_GroupedBy(mesh, step, dlNodal);
  EXPECT_EQ(listed, expected);
  const TStepResultIndexer forces{rvForces, 3, dlNodal, diDouble};
  EXPECT_EQ(std::count(listed.begin(), listed.end(), forces), 1);

  // Announced results whose size is still open are listed as doubles in the
  // layout asked for, one per variable however many entities carry them.
  SetHiddenSetting("ENABLE_NDM", true);
  const std::vector<TStepResultIndexer>& pending =
      support.EnumerateStepResultIndexers_GroupedBy(mesh, step, dlSmoothNodal);
  for (const TStepResultIndexer& indexer : pending) {
    EXPECT_NE(indexer.DataLayout, dlNone);
    if (indexer.ComponentSize == 0) {
      EXPECT_EQ(indexer.DataLayout, dlSmoothNodal);
      EXPECT_EQ(indexer.DataInterpretation, diDouble);
      EXPECT_EQ(std::count_if(pending.begin(), pending.end(),
                              [&](const TStepResultIndexer& AOther) {
                                return AOther.ResultVariable == indexer.ResultVariable && AOther.ComponentSize == 0;
                              }),
                1);
    }
  }
  // A filter that takes nothing gives an empty list; the earlier lists stay.
  const auto& none = support.EnumerateStepResultIndexers_GroupedBy(mesh, step, dlNodal,
                                                                   [](const TFMOMeshEntityResult&) { return false; });
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(listed, expected);
  EXPECT_NE(&none, &listed);
}

TEST(UniqueResultNames, SharedVariablesAreToldApartByStructureTypeThenByNumber) {
  ScopedTempFolder folder;
  const TCanonicalDatabase& canonical = TriangleStripDatabase();
  const std::string file = CopyOf(canonical.File, folder, "names.db");
  const TWrittenProject& p = canonical.Project;
  {
    // Forces of one value per node on the first soil cluster, beside the plate's three.
    TSQLiteApi api;
    ASSERT_EQ(api.OpenDatabase(file, false), 0);
    const std::size_t nodes = p.SoilElements[0].size() * 6;
    for (const TDBId step : {p.Steps[0], p.Steps[1]})
      api.InsertMeshEntityResult(step, ToDatabaseId(rvForces), ToDatabaseId(crKernel), p.SoilEntities[0],
                                 ToDatabaseId(dlNodal), 1, ToDatabaseId(diDouble),
                                 BytesOf(std::vector<double>(nodes, 1.0)));
  }
  TProjectDBFacade facade;
  ASSERT_EQ(facade.Connect(file, true), TDBFacade::dbsConnected);
  const std::string forces = facade.GetResultVariableDescription(rvForces);
  const std::string displacement = facade.GetResultVariableDescription(rvDisplacement);
  const TStepResultIndexer onPlate{rvForces, 3, dlNodal, diDouble}, onSoil{rvForces, 1, dlNodal, diDouble},
      nowhere1{rvForces, 5, dlNodal, diDouble}, nowhere2{rvForces, 6, dlNodal, diDouble},
      nowhere3{rvForces, 7, dlNodal, diDouble}, soilOnly{rvDisplacement, 2, dlNodal, diDouble};
  const std::vector<TStepResultIndexer> asked = {onPlate, soilOnly, onSoil, nowhere1, onPlate, nowhere2, nowhere3};

  // Phase 1: the plate is enabled.
  const TUniqueResultNames names = GetUniqueResultNames(facade, StepOf(facade, p.Steps[1]), asked);
  EXPECT_EQ(names.size(), 6u);
  EXPECT_EQ(names.at(onPlate), forces + " Plate");
  EXPECT_EQ(names.at(onSoil), forces + " Soil");
  EXPECT_EQ(names.at(nowhere1), forces);
  EXPECT_EQ(names.at(nowhere2), forces + "_2");
  EXPECT_EQ(names.at(nowhere3), forces + "_3");
  EXPECT_EQ(names.at(soilOnly), displacement);  // alone in its group: no structure type

  // The root phase: the plate's feature is not enabled there.
  const TUniqueResultNames root = GetUniqueResultNames(facade, StepOf(facade, p.Steps[0]), {onPlate, onSoil, nowhere1});
  EXPECT_EQ(root.at(onPlate), forces);
  EXPECT_EQ(root.at(onSoil), forces + " Soil");
  EXPECT_EQ(root.at(nowhere1), forces + "_2");
}
