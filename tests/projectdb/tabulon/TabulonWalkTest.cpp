// The walks of the gateway over the canonical 2D project.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "projectdb/FacadeManagedDataOwningStrategy.h"
#include "projectdb/SQLiteApi.h"
#include "tests/support/CanonicalDatabases.h"
#include "tests/support/MessageOf.h"
#include "tests/support/SQLiteApiTesting.h"

using namespace qvx;
using namespace qvx::TProjectDB;
using namespace qvx::test;

namespace tabulon_walk_test {

// Opens the shared canonical database for each fixture test and walks its tables through the
// Enumerate calls of TSQLiteApi. The callbacks copy the rows into vectors, which are compared in
// order with the ids that TWrittenProject recorded when the project was written. Ids gathered in a
// walk then serve to fetch BLOBs, which are read through TValueGatherer or TBlobIterator. Many
// checks index into the rows, so a change to the canonical project moves the expected positions
// and counts here. The last test writes a small file of its own instead.
class TabulonWalk : public ::testing::Test {
protected:
  // A fatal failure in SetUp keeps the test body from running, so no test walks a database that
  // did not open.
  void SetUp() override { ASSERT_EQ(Api.OpenDatabase(Db.File, true), 0) << TSQLiteApi::LastErrorMessage(); }

  const TCanonicalDatabase& Db = TriangleStripDatabase();
  // Refers into Db and is initialized in declaration order, so it has to stay below Db.
  const TWrittenProject& P = Db.Project;
  TSQLiteApi Api;
};

// Rows are built from braces by position, so the field order must match the push_back calls and
// the expected lists. The name is held as a string of its own because the callback only lends a
// reference.
struct TPhaseRow {
  TDBId Id;
  std::int32_t Number;
  std::string Name;
  TDBId Parent;
  TDBId Type;
  // Compares member by member, which lets a whole vector of rows be checked at once; a field added
  // later joins the comparison by itself.
  bool operator==(const TPhaseRow&) const = default;
};

// Filled by position like TPhaseRow, in the order in which the entity walk passes its arguments.
struct TEntityRow {
  TDBId Id;
  std::string Name;
  TDBId Creator;
  TDBId Type;
  TDBId Application;
  std::uint64_t Count;
  bool operator==(const TEntityRow&) const = default;
};

}  // namespace tabulon_walk_test

using namespace tabulon_walk_test;

TEST_F(TabulonWalk, ProjectMeshAndProperties) {
  std::vector<std::pair<TDBId, TGUID>> projects;
  Api.EnumerateProjects([&](TDBId AId, const TGUID& AGuid) { projects.emplace_back(AId, AGuid); });
  // Fatal on purpose: the next lines index the vector, which must not happen when it is empty.
  ASSERT_EQ(projects.size(), 1u);
  EXPECT_EQ(projects[0].first, P.Project);
  EXPECT_EQ(projects[0].second, StringToGUID(CanonicalProjectGuid));
  EXPECT_EQ(Api.GetProjectIDFromGUID(StringToGUID(CanonicalProjectGuid)), P.Project);
  // An unknown GUID is an error of the library, not a null id, so callers have to expect a throw.
  EXPECT_EQ(LibraryStatusOf([&] { Api.GetProjectIDFromGUID(CanonicalGuid(99)); }), TABULON_NOT_FOUND);

  std::vector<std::tuple<TDBId, std::int32_t, std::int32_t>> meshes;
  Api.EnumerateMeshes(
      P.Project, [&](TDBId AId, std::int32_t ADim, std::int32_t ANodes) { meshes.emplace_back(AId, ADim, ANodes); });
  ASSERT_EQ(meshes.size(), 1u);
  EXPECT_EQ(meshes[0], std::make_tuple(P.MeshId, 2, static_cast<std::int32_t>(P.DatabaseNodeCount)));
  EXPECT_TRUE(Api.MeshExists(P.MeshId));
  // The project has one mesh, so this id belongs to none. Asking for existence answers false where
  // a lookup would fail.
  EXPECT_FALSE(Api.MeshExists(P.MeshId + 100));

  std::vector<std::pair<TDBId, TDBId>> properties;  // type, interpretation
  std::vector<TDBId> ids;
  Api.EnumerateProjectProperties(P.Project, [&](TDBId AId, std::uint64_t ABytes, TDBId AType, TDBId AInterpretation) {
    ids.push_back(AId);
    properties.emplace_back(AType, AInterpretation);
    EXPECT_EQ(ABytes, 8u);
  });
  const std::vector<std::pair<TDBId, TDBId>> expected = {
      {ToDatabaseId(prGravity), ToDatabaseId(diDouble)},
      {ToDatabaseId(prWaterWeight), ToDatabaseId(diDouble)},
      {ToDatabaseId(prAnalysisType), ToDatabaseId(diProjectPropertiesTableID)}};
  // Both vectors grow together in the callback, so this fatal check also guards the use of ids[0]
  // and ids[2] below.
  ASSERT_EQ(properties, expected);
  EXPECT_EQ(TValueGatherer<double>::GetValue(Api.CreateProjectPropertiesDataBLOB(ids[0]).get()), 9.81);
  // The block is kept in a variable because the iterator gets only a raw pointer to it and must
  // not outlive it.
  const auto analysis = Api.CreateProjectPropertiesDataBLOB(ids[2]);
  EXPECT_EQ(TBlobIterator(analysis.get(), diProjectPropertiesTableID, dlNone).ToProjectProperties(0),
            prAnalysisTypePlaneStrain);
}

TEST_F(TabulonWalk, PhasesComeMainByIdWithTheirStepsByNumber) {
  std::vector<TPhaseRow> phases;
  Api.EnumeratePhases(P.Project,
                      [&](TDBId AId, std::int32_t ANumber, const std::string& AName, TDBId AParent, TDBId AType) {
                        phases.push_back({AId, ANumber, AName, AParent, AType});
                      });
  const TDBId main = ToDatabaseId(phtMain);
  // Inserted as 3, 1, 2 below the root; the root's missing parent reads 0.
  const std::vector<TPhaseRow> expected = {{P.RootPhase, 0, "Initial phase", 0, main},
                                           {P.Phases[2], 3, "Phase_3", P.RootPhase, main},
                                           {P.Phases[0], 1, "Phase_1", P.RootPhase, main},
                                           {P.Phases[1], 2, "Phase_2", P.RootPhase, main}};
  // Vectors compare in order, so this also fixes the order of the walk: numbers 0, 3, 1, 2, which
  // is not sorted by number.
  EXPECT_EQ(phases, expected);
  // Looked up by phase number, not by id or place in the walk. P.Phases is indexed by number less
  // one, so number 2 is P.Phases[1], although that phase comes last above.
  EXPECT_EQ(Api.GetPhaseID(2, P.Project), P.Phases[1]);
  EXPECT_EQ(LibraryStatusOf([&] { Api.GetPhaseID(7, P.Project); }), TABULON_NOT_FOUND);

  // Collects the phases of one kind that hang below a main phase. These do not appear in the walk
  // of EnumeratePhases, so they need this second call per main phase and kind.
  auto auxiliary = [&](TDBId AMain, TPhaseType AType) {
    std::vector<TPhaseRow> rows;
    Api.EnumerateAuxiliaryPhases(
        AMain, ToDatabaseId(AType),
        [&](TDBId AId, std::int32_t ANumber, const std::string& AName, TDBId AParent, TDBId AKind) {
          rows.push_back({AId, ANumber, AName, AParent, AKind});
        });
    return rows;
  };
  // The preview phase has number 0 and no name, and the root phase has number 0 too, so a number
  // alone does not tell phases of different kinds apart.
  EXPECT_EQ(auxiliary(P.Phases[0], phtPreview),
            (std::vector<TPhaseRow>{{P.PreviewPhase, 0, "", P.Phases[0], ToDatabaseId(phtPreview)}}));
  EXPECT_TRUE(auxiliary(P.Phases[0], phtInitialCondition).empty());
  EXPECT_EQ(auxiliary(P.Phases[1], phtInitialCondition).size(), 1u);
  EXPECT_TRUE(Api.PhaseExists(P.PreviewPhase));
  EXPECT_FALSE(Api.PhaseExists(NullDBId));

  // Steps of all phases are gathered into one flat list. The phases are therefore visited in the
  // order in which P.Steps and P.StepNumbers hold their steps: root, 3, 1, 2, then the auxiliary
  // ones.
  std::vector<std::int32_t> numbers;
  std::vector<TDBId> steps;
  for (const TDBId phase :
       {P.RootPhase, P.Phases[2], P.Phases[0], P.Phases[1], P.PreviewPhase, P.InitialConditionPhase})
    Api.EnumerateSteps(phase, [&](TDBId AId, std::int32_t ANumber) {
      steps.push_back(AId);
      numbers.push_back(ANumber);
    });
  EXPECT_EQ(steps, P.Steps);
  EXPECT_EQ(numbers, P.StepNumbers);
  EXPECT_TRUE(Api.StepExists(P.Steps.back()));
  // One past the last recorded step; this relies on no step having a higher id than that one.
  EXPECT_FALSE(Api.StepExists(P.Steps.back() + 1));
}

TEST_F(TabulonWalk, MeshEntitiesComponentTypesAndLinks) {
  std::vector<TEntityRow> entities;
  Api.EnumerateMeshEntities(P.MeshId, [&](TDBId AId, const std::string& AName, TDBId ACreator, TDBId AType,
                                          TDBId AApplication, std::uint64_t ACount) {
    entities.push_back({AId, AName, ACreator, AType, AApplication, ACount});
  });
  // The positions used below run up to 7, so a wrong count has to stop the test here.
  ASSERT_EQ(entities.size(), 8u);
  const TDBId full = ToDatabaseId(appFullElement), mesher = ToDatabaseId(crMesher);
  EXPECT_EQ(entities[0], (TEntityRow{P.SoilEntities[0], "Soil_1", mesher, P.SoilComponentType, full, 2}));
  EXPECT_EQ(entities[1], (TEntityRow{P.SoilEntities[1], "Soil_2", mesher, P.SoilComponentType, full, 2}));
  EXPECT_EQ(entities[2].Id, P.PlateEntity);
  EXPECT_EQ(entities[5], (TEntityRow{P.PartialEntity, "Soil_1 element 1", ToDatabaseId(crInput), P.SoilComponentType,
                                     ToDatabaseId(appPartialElement), 1}));
  EXPECT_EQ(entities[6], (TEntityRow{P.CurvePoint, "Point A", ToDatabaseId(crInput), P.SoilComponentType,
                                     ToDatabaseId(appPartialNodal), 1}));
  // An entity without elements is still a row of the walk, with count 0.
  EXPECT_EQ(entities[7], (TEntityRow{P.EmptyEntity, "Empty", mesher, P.SoilComponentType, full, 0}));

  std::string description;
  TDBId type = 0, method = 0;
  EXPECT_TRUE(Api.GetMeshComponentType(P.SoilComponentType, description, type, method));
  EXPECT_EQ(description, "Soil");
  EXPECT_EQ(type, ToDatabaseId(metTriangleOrder2));
  EXPECT_EQ(method, ToDatabaseId(imtGaussOrder2));
  EXPECT_FALSE(Api.GetMeshComponentType(9999, description, type, method));
  // The variables still held the values of the soil type from the call before. Their reset shows
  // that a failed lookup clears its outputs and does not leave old ones behind.
  EXPECT_EQ(description, "");
  EXPECT_EQ(type, 0u);

  // Links are walked from their source.
  auto targets = [&](TDBId AEntity, TInterconnectivityType ALink) {
    std::vector<TDBId> ids;
    Api.EnumerateConnectedMeshEntities(AEntity, ToDatabaseId(ALink), [&](TDBId AId) { ids.push_back(AId); });
    return ids;
  };
  EXPECT_EQ(targets(P.PartialEntity, icIsPartOf), std::vector<TDBId>{P.SoilEntities[0]});
  EXPECT_EQ(targets(P.CurvePoint, icIsPartOf), std::vector<TDBId>{P.SoilEntities[0]});
  EXPECT_EQ(targets(P.InterfaceEntity, icInterfaceTo), std::vector<TDBId>{P.SoilEntities[0]});
  // The link runs from the part to the whole, so asking the whole gives nothing although two
  // entities point to it.
  EXPECT_TRUE(targets(P.SoilEntities[0], icIsPartOf).empty());
  // The curve point does have a link, but of the other kind: the walk filters by link type.
  EXPECT_TRUE(targets(P.CurvePoint, icInterfaceTo).empty());
}

TEST_F(TabulonWalk, FeaturesTheirParametersAndPhaseStates) {
  // Takes a walk as a callable and hands it the row callback, so the walks by entity, by mesh and
  // by phase can share one collector. Only the id and the GUID are kept.
  auto features = [&](auto&& AWalk) {
    std::vector<std::pair<TDBId, TGUID>> rows;
    AWalk([&](TDBId AId, const std::string&, const TGUID& AGuid, TDBId, TDBId) { rows.emplace_back(AId, AGuid); });
    return rows;
  };
  const auto ofSoil =
      features([&](auto AProc) { Api.EnumerateStagedUserFeaturesOfMeshEntity(P.Project, P.SoilEntities[1], AProc); });
  ASSERT_EQ(ofSoil.size(), 1u);
  EXPECT_EQ(ofSoil[0], std::make_pair(P.SoilFeatures[1], CanonicalGuid(2)));
  const auto ofMesh = features([&](auto AProc) { Api.EnumerateStagedUserFeaturesOfMesh(P.MeshId, AProc); });
  EXPECT_EQ(ofMesh.size(), 6u);
  const auto ofRoot =
      features([&](auto AProc) { Api.EnumerateStagedUserFeaturesOfPhase(P.Project, P.RootPhase, AProc); });
  // The same features in the same order, whether reached through the mesh or through the root
  // phase.
  EXPECT_EQ(ofRoot, ofMesh);
  // Two loads share one GUID.
  const auto loads =
      features([&](auto AProc) { Api.EnumerateStagedUserFeaturesOfMeshEntity(P.Project, P.LoadEntity, AProc); });
  ASSERT_EQ(loads.size(), 2u);
  // The GUID is no unique key for features; only the row id tells these two apart.
  EXPECT_EQ(loads[0].second, loads[1].second);

  // Global parameters of the interface: the second names the third, given after it, as its parent.
  std::vector<std::tuple<TDBId, TDBId, TDBId, TDBId>> parameters;  // id, type, size, parent
  Api.EnumerateSUFGlobalParameters(P.InterfaceFeature, [&](TDBId AId, TDBId AType, TDBId ACreator, std::uint64_t ASize,
                                                           TDBId ALayout, TDBId, TDBId AParent) {
    EXPECT_EQ(ACreator, ToDatabaseId(crInput));
    EXPECT_EQ(ALayout, ToDatabaseId(dlMeshEntity));
    parameters.emplace_back(AId, AType, ASize, AParent);
  });
  ASSERT_EQ(parameters.size(), 3u);
  const TDBId thickness = std::get<0>(parameters[0]);
  EXPECT_EQ(parameters[0], std::make_tuple(thickness, ToDatabaseId(ptInterfaceThickness), 1u, NullDBId));
  // A parent may come later in the walk than its child, so parents can be resolved only once all
  // rows are gathered, not inside the callback.
  EXPECT_EQ(std::get<3>(parameters[1]), std::get<0>(parameters[2]));
  EXPECT_EQ(Api.GetParameterIdOfGlobalSUFData(thickness), ToDatabaseId(ptInterfaceThickness));
  EXPECT_EQ(Api.GetCreatorIdOfGlobalSUFData(thickness), ToDatabaseId(crInput));
  EXPECT_EQ(TValueGatherer<double>::GetValue(Api.CreateSUFGlobalParameterDataBLOB(thickness).get()), 0.1);
  // The temporary block lives until the end of the full expression, which is long enough for the
  // iterator that points into it. Splitting this into two statements would need a variable for the
  // block.
  EXPECT_TRUE(
      TBlobIterator(Api.CreateSUFGlobalParameterDataBLOB(std::get<0>(parameters[1])).get(), diBoolean, dlMeshEntity)
          .ToBoolean(0));

  // The interface's parameter of phase 1.
  TDBId state = NullDBId;
  Api.GetStagedUserFeaturePhaseStateID(P.Phases[0], P.InterfaceFeature, state);
  std::vector<TDBId> phaseParameters;
  Api.EnumerateSUFPhaseParameters(
      state, [&](TDBId AId, TDBId, TDBId, std::uint64_t, TDBId, TDBId, TDBId) { phaseParameters.push_back(AId); });
  ASSERT_EQ(phaseParameters.size(), 1u);
  EXPECT_EQ(Api.GetParameterIdOfPhaseSUFData(phaseParameters[0]), ToDatabaseId(ptInterfaceThickness));
  EXPECT_EQ(Api.GetCreatorIdOfPhaseSUFData(phaseParameters[0]), ToDatabaseId(crKernel));
  // The same parameter type has the value 0.1 globally and 0.2 in this phase. The two are kept
  // apart, each with its own walk, BLOB call and creator.
  EXPECT_EQ(TValueGatherer<double>::GetValue(Api.CreateSUFPhaseParameterDataBLOB(phaseParameters[0]).get()), 0.2);
  // No phase state in the preview phase.
  Api.GetStagedUserFeaturePhaseStateID(P.PreviewPhase, P.InterfaceFeature, state);
  // The variable held the id of the phase 1 state until this call, so the null id was written by
  // the call and is not a leftover.
  EXPECT_EQ(state, NullDBId);

  // Phase states: the plate is off in the root phase; features without material read the null GUID.
  TGUID material;
  // Starts as true so that the false expected next can only come from the call.
  bool enabled = true;
  Api.GetStagedUserFeaturePhaseState(P.RootPhase, P.PlateFeature, material, enabled);
  EXPECT_FALSE(enabled);
  EXPECT_EQ(material, CanonicalGuid(23));
  Api.GetStagedUserFeaturePhaseState(P.Phases[0], P.SoilFeatures[0], material, enabled);
  EXPECT_TRUE(enabled);
  EXPECT_EQ(material, CanonicalGuid(21));
  Api.GetStagedUserFeaturePhaseState(P.Phases[0], P.InterfaceFeature, material, enabled);
  // The variable still held the sand-box GUID of the previous call's feature; a missing material
  // overwrites it.
  EXPECT_EQ(material, TGUID{});
  // No phase state at all: disabled, no material.
  Api.GetStagedUserFeaturePhaseState(P.PreviewPhase, P.PlateFeature, material, enabled);
  EXPECT_FALSE(enabled);
  EXPECT_EQ(material, TGUID{});
}

TEST_F(TabulonWalk, PhaseParametersWithTheirParents) {
  std::vector<std::tuple<TDBId, TDBId, TDBId, TDBId>> rows;  // id, type, parent, interpretation
  Api.EnumeratePhaseParameters(
      P.RootPhase, [&](TDBId AId, TDBId ACreator, TDBId AType, TDBId AParent, std::uint64_t, TDBId AInterpretation) {
        EXPECT_EQ(ACreator, ToDatabaseId(crInput));
        rows.emplace_back(AId, AType, AParent, AInterpretation);
      });
  ASSERT_EQ(rows.size(), P.PhaseParameterCount);
  // Rows 0 and 2 are the parents of rows 1 and 3. Their ids are taken from the walk itself because
  // the written project does not list them.
  const TDBId level = std::get<0>(rows[0]), deformation = std::get<0>(rows[2]);
  // A parameter that only groups others has neither a parent nor an interpretation, and asking for
  // its data below gives a null pointer. Callers have to test for that before they read.
  EXPECT_EQ(rows[0], std::make_tuple(level, ToDatabaseId(ppGlobalWaterLevelData), NullDBId, NullDBId));
  EXPECT_EQ(rows[1],
            std::make_tuple(std::get<0>(rows[1]), ToDatabaseId(ppWaterLevelPoints), level, ToDatabaseId(diDouble)));
  EXPECT_EQ(rows[3], std::make_tuple(std::get<0>(rows[3]), ToDatabaseId(ppResetDisplacementToZero), deformation,
                                     ToDatabaseId(diBoolean)));
  // A parameter without data gives no block.
  EXPECT_EQ(Api.CreatePhaseParameterDataBLOB(level), nullptr);
  // The whole block is copied into a vector, so the block itself may go at the end of the
  // statement.
  EXPECT_EQ(TValueGatherer<double>::CreateArray(Api.CreatePhaseParameterDataBLOB(std::get<0>(rows[1])).get()),
            (std::vector<double>{2, 0, 0.5, 0, 2, 0.5, 0}));
  EXPECT_TRUE(
      TBlobIterator(Api.CreatePhaseParameterDataBLOB(std::get<0>(rows[3])).get(), diBoolean, dlNone).ToBoolean(0));
  // Other phases have none.
  int others = 0;
  Api.EnumeratePhaseParameters(P.Phases[0], [&](TDBId, TDBId, TDBId, TDBId, std::uint64_t, TDBId) { ++others; });
  EXPECT_EQ(others, 0);
}

TEST_F(TabulonWalk, ResultsAndGlobalResultsOfAStep) {
  std::vector<std::tuple<TDBId, TDBId, TDBId, std::uint64_t, TDBId>>
      results;  // entity, variable, layout, size, interpretation
  Api.EnumerateStepMeshEntityResults(P.Steps[1], [&](TDBId, std::uint64_t ASize, TDBId ACreator, TDBId AEntity,
                                                     TDBId AVariable, TDBId ALayout, TDBId AInterpretation) {
    EXPECT_EQ(ACreator, ToDatabaseId(crKernel));
    results.emplace_back(AEntity, AVariable, ALayout, ASize, AInterpretation);
  });
  // Six rows of the first soil entity lead, the plate's row has index 12 and the interface's
  // closes the list at 13. Storing one more result per step would shift these positions.
  ASSERT_EQ(results.size(), 14u);
  const TDBId soil = P.SoilEntities[0];
  // The size counts values per tuple, not bytes: a displacement of two doubles reads 2, not 16.
  // The interpretation is needed beside it to know the width of a value.
  const std::vector<std::tuple<TDBId, TDBId, TDBId, std::uint64_t, TDBId>> first = {
      {soil, ToDatabaseId(rvDisplacement), ToDatabaseId(dlNodal), 2, ToDatabaseId(diDouble)},
      {soil, ToDatabaseId(rvEffectiveStress), ToDatabaseId(dlStressPoint), 4, ToDatabaseId(diFloat)},
      {soil, ToDatabaseId(rvActivePorePressure), ToDatabaseId(dlStressPoint), 1, ToDatabaseId(diDouble)},
      {soil, ToDatabaseId(rvClusterInfo), ToDatabaseId(dlElement), 1, ToDatabaseId(diUnsignedInt64)},
      {soil, ToDatabaseId(rvVolumeChange), ToDatabaseId(dlMeshEntity), 1, ToDatabaseId(diDouble)},
      {soil, ToDatabaseId(rvPhaseDisplacement), ToDatabaseId(dlUniqueNodal), 2, ToDatabaseId(diDouble)}};
  // The parentheses matter: they select the range constructor, while braces would make a vector
  // holding two iterators.
  EXPECT_EQ(std::vector(results.begin(), results.begin() + 6), first);
  EXPECT_EQ(results[12],
            std::make_tuple(P.PlateEntity, ToDatabaseId(rvForces), ToDatabaseId(dlNodal), 3u, ToDatabaseId(diDouble)));
  EXPECT_EQ(results.back(), std::make_tuple(P.InterfaceEntity, ToDatabaseId(rvShearStress), ToDatabaseId(dlStressPoint),
                                            2u, ToDatabaseId(diDouble)));

  std::vector<TDBId> variables;
  TDBId residual = NullDBId;
  Api.EnumerateStepMeshlessResults(P.Steps[1],
                                   [&](TDBId AId, std::uint64_t ASize, TDBId, TDBId AVariable, TDBId AInterpretation) {
                                     variables.push_back(AVariable);
                                     // The row is found by its variable, not by its position, so
                                     // the order of the global results does not matter here.
                                     if (AVariable == ToDatabaseId(rvGlobalResidualError)) residual = AId;
                                     if (AVariable == ToDatabaseId(rvTotalWeightMultiplier)) {
                                       EXPECT_EQ(AInterpretation, ToDatabaseId(diFloat));
                                     }
                                     if (AVariable == ToDatabaseId(rvTotalDisplacementReactionForce)) {
                                       EXPECT_EQ(ASize, 2u);
                                     }
                                   });
  EXPECT_EQ(variables.size(), 8u);
  // Three values where one is expected, and reads past them: errors, not garbage.
  const auto errors = Api.CreateMeshlessResultBLOB(residual);
  // Without an index the gatherer demands a block of exactly one value. Three doubles take 24
  // bytes, not 8, so it refuses rather than return the first.
  EXPECT_EQ(test::MessageOf([&] { TValueGatherer<double>::GetValue(errors.get()); }),
            "Expected a blob size of 8, instead found 24.");
  // Index 2 begins at byte 16 and ends at 24, just inside the block. Index 3 would begin at byte
  // 24, which is already past the end.
  EXPECT_EQ(TValueGatherer<double>::GetValue(errors.get(), 2), 0.001);
  EXPECT_EQ(test::MessageOf([&] { TValueGatherer<double>::GetValue(errors.get(), 3); }),
            "Offset 24 is out of the blob range 24");
  TBlobIterator iterator(errors.get(), diDouble, dlNone);
  std::vector<double> pair(2);
  // Three values hold one whole pair. The first call takes values 0 and 1; the second finds a
  // single value left, returns false and leaves the index at 2.
  EXPECT_TRUE(iterator.Next(pair));
  EXPECT_FALSE(iterator.Next(pair));
  EXPECT_EQ(iterator.Index(), 2);
}

TEST_F(TabulonWalk, MaterialTreesAreWalkedWhileTheirParentsAreWalked) {
  // Three walks open at once: roots, children, grandchildren.
  std::vector<std::string> seen;
  // This walk gives the roots only, as the null parent of each row shows; deeper levels have to be
  // asked for material by material. The cast is needed because the call takes a signed id.
  Api.EnumerateMaterials(static_cast<std::int64_t>(P.Project), [&](TDBId AId, const std::string& AName,
                                                                   const TGUID& AGuid, std::uint64_t, TDBId AParent) {
    EXPECT_EQ(AParent, NullDBId);
    seen.push_back(AName);
    // This material reads the null GUID as it is; no GUID is made up from its row, unlike for the
    // project and the feature in the last test.
    if (AId == P.NullMaterial) {
      EXPECT_EQ(AGuid, TGUID{});
    }
    // Starts a walk while the outer one is in the middle of its rows. Each walk has to keep its
    // own place: if the inner one disturbed the outer, Clay would not follow after the children of
    // Sand.
    Api.EnumerateChildMaterials(static_cast<std::int64_t>(AId), [&](TDBId AChild, const std::string& AChildName,
                                                                    const TGUID&, std::uint64_t, TDBId AChildParent) {
      EXPECT_EQ(AChildParent, AId);
      seen.push_back(AChildName);
      Api.EnumerateChildMaterials(
          static_cast<std::int64_t>(AChild),
          [&](TDBId, const std::string& AName2, const TGUID&, std::uint64_t, TDBId) { seen.push_back(AName2); });
    });
  });
  // Names are added before their children are walked, so the order is depth first: Sand, its
  // child, its grandchild, and only then the next root.
  EXPECT_EQ(seen, (std::vector<std::string>{"NULL_MATERIAL", "Sand", "Sand (drained)", "Sand (drained, dense)", "Clay",
                                            "Plate material"}));
  std::vector<std::tuple<TDBId, TDBId, TDBId>> parameters;
  Api.EnumerateMaterialParameters(P.Materials[1],
                                  [&](std::uint64_t AMaterial, TDBId AType, TDBId AInterpretation, TDBId AData) {
                                    EXPECT_EQ(AMaterial, P.Materials[1]);
                                    parameters.emplace_back(AType, AInterpretation, AData);
                                  });
  ASSERT_EQ(parameters.size(), 1u);
  EXPECT_EQ(std::get<0>(parameters[0]), ToDatabaseId(mptLGC_MaterialIndex));
  // The lookup by material and type leads to the same data id as the walk, so either way can be
  // used to reach the data.
  EXPECT_EQ(Api.GetMaterialParameterDataId(P.Materials[1], ToDatabaseId(mptLGC_MaterialIndex)),
            std::get<2>(parameters[0]));
  TDBId interpretation = 0;
  const auto index = Api.GetMaterialParameterData(std::get<2>(parameters[0]), interpretation);
  EXPECT_EQ(interpretation, ToDatabaseId(diUnsignedInt64));
  EXPECT_EQ(TValueGatherer<std::uint64_t>::GetValue(index.get()), 2u);
  // A negative id is refused with a range error and is not converted to a huge unsigned one. The
  // callback is empty because no row is expected.
  EXPECT_THROW(Api.EnumerateMaterials(-1, [](TDBId, const std::string&, const TGUID&, std::uint64_t, TDBId) {}),
               ERangeError);
}

TEST_F(TabulonWalk, ACallbackThatRaisesEndsTheWalkAndTheNextWalkRuns) {
  int rows = 0;
  // Throws at row AStopAt, counted from 1. With 0 the condition is never met and the walk runs to
  // its end.
  auto walk = [&](int AStopAt) {
    rows = 0;
    Api.EnumerateMeshEntities(P.MeshId, [&](TDBId, const std::string&, TDBId, TDBId, TDBId, std::uint64_t) {
      if (++rows == AStopAt) throw std::logic_error("stop");
    });
  };
  // The exception arrives with its own type at the caller of the walk, and the count of 2 shows
  // that no further row was delivered after it.
  EXPECT_THROW(walk(2), std::logic_error);
  EXPECT_EQ(rows, 2);
  // Repeated many times so that anything an aborted walk failed to release would pile up and
  // disturb the full walk that follows.
  for (int round = 0; round < 50; ++round) EXPECT_THROW(walk(1), std::logic_error);
  walk(0);
  EXPECT_EQ(rows, 8);
}

// Needs a file it can write to, so it does not use the fixture, whose database is shared between
// tests.
TEST(TabulonWalkIdentity, MissingIdentificationsBecomeGuidsOfTheRowTheSameOnEveryWalk) {
  ScopedTempFolder folder;
  TSQLiteApi api;
  ASSERT_EQ(api.OpenDatabase(folder.Path("ids.db"), false), 0);
  const TDBId project = api.InsertProject("");
  // The inserts build on each other: the mesh needs the project's id, the entity those of the mesh
  // and the type, and the feature the entity's. The coordinates are three values for one node in
  // three dimensions.
  const TDBId mesh = api.InsertMesh(3, 1, project, std::vector<double>{0, 0, 0});
  const TDBId type = api.InsertMeshComponentType("Node", ToDatabaseId(metNodeOrder0), ToDatabaseId(imtNoIntegration));
  const TDBId entity = api.InsertMeshEntity("Point", ToDatabaseId(crInput), mesh, type, 1, ToDatabaseId(appFullElement),
                                            std::vector<std::uint64_t>{1});
  const TDBId feature = api.InsertStagedUserFeature("Load", TGUID{}, entity, ToDatabaseId(mstLoad));
  auto projectGuid = [&] {
    TGUID guid;
    // Each row overwrites the last, which is fine here because the file holds one project and one
    // feature.
    api.EnumerateProjects([&](TDBId, const TGUID& AGuid) { guid = AGuid; });
    return guid;
  };
  auto featureGuid = [&] {
    TGUID guid;
    api.EnumerateStagedUserFeaturesOfMesh(
        mesh, [&](TDBId, const std::string&, const TGUID& AGuid, TDBId, TDBId) { guid = AGuid; });
    return guid;
  };
  EXPECT_EQ(projectGuid(), TSQLiteApi::GuidFromRowId(1, project));
  // The GUID is worked out from the row and not drawn at random, so it can be compared between
  // walks.
  EXPECT_EQ(projectGuid(), projectGuid());
  EXPECT_EQ(featureGuid(), TSQLiteApi::GuidFromRowId(2, feature));
  EXPECT_NE(projectGuid(), TGUID{});
  // The first argument keeps the kinds of row apart, 1 for projects and 2 for features here.
  // Without it, project 7 and feature 7 would get the same GUID.
  EXPECT_NE(TSQLiteApi::GuidFromRowId(1, 7), TSQLiteApi::GuidFromRowId(2, 7));
}
