// The project-database facade over the canonical databases: the whole project
// read in one call, results through the facade, the registry of data objects
// (and data objects outliving what they belong to), connection states, phase
// validity and reloading, curve points, and databases that break the rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/HiddenSettings.h"
#include "projectdb/FacadeManagedObjectsContainer.h"
#include "projectdb/FacadeManagedObjectsWithID.h"
#include "projectdb/FacadeManagedDataOwningStrategies.h"
#include "projectdb/FMOMaterial.h"
#include "projectdb/FMOMesh.h"
#include "projectdb/FMOMeshComponentType.h"
#include "projectdb/FMOMeshEntity.h"
#include "projectdb/FMOMeshEntityResult.h"
#include "projectdb/FMOMeshlessResult.h"
#include "projectdb/FMOPhase.h"
#include "projectdb/FMOPhaseParameter.h"
#include "projectdb/FMOProject.h"
#include "projectdb/FMOStagedUserFeature.h"
#include "projectdb/FMOStagedUserFeatureParameter.h"
#include "projectdb/FMOStagedUserFeaturePhaseState.h"
#include "projectdb/FMOStep.h"
#include "projectdb/FacadeManagedDataView.h"
#include "projectdb/ProjectDBFacade.h"
#include "projectdb/SQLiteApi.h"
#include "tests/support/CanonicalDatabases.h"
#include "tests/support/MessageOf.h"
#include "tests/support/RawSqlite.h"
#include "tests/support/ScopedToggles.h"

using namespace qvx;
using namespace qvx::TProjectDB;
using namespace qvx::test;

namespace project_db_facade_test {

// Tests compare objects by row id where a pointer will not do: the canonical databases are
// described by ids, and two facades on the same file make separate objects for the same row.
template <class T>
TDBId IdOf(const T* AObject) {
  return FMOIdOf(AObject);
}

// Keeps the order and any duplicates, so comparing the result with an expected vector checks the
// sequence as well as the members. The argument has to be a vector, which is why callers pass the
// ToArray() of an enumeration.
template <class T>
std::vector<TDBId> IdsOf(const std::vector<T*>& AObjects) {
  std::vector<TDBId> ids;
  for (const T* object : AObjects) ids.push_back(IdOf(object));
  return ids;
}

// Copies the values out through the owning strategy of the data object. The vector belongs to the
// caller, so it can be compared with the data again after a reload or after the facade is gone.
template <class T>
std::vector<double> DoublesOf(const T& AData) {
  return TValueGatherer<double>::CreateArray(AData.DataOwningStrategy());
}

// A facade connected to a database file and its project read.
struct TOpenFacade {
  // Connect reports a failed open by its return value, which would go unnoticed in a constructor,
  // and the ASSERT macros of gtest cannot be used here because they return. An exception therefore
  // ends the test. The constructor only connects; the project is read by the first call that asks
  // for it.
  explicit TOpenFacade(const std::string& AFile, bool AReadOnly = true) {
    if (Facade->Connect(AFile, AReadOnly) != TDBFacade::dbsConnected) throw std::runtime_error("cannot connect");
  }
  TFMOProject* Project() { return Facade->GetProject(); }
  // Takes the phase number, not the row id: 0 is the root phase and 1 to 3 are its children in the
  // triangle strip. Auxiliary phases are reached through the phase returned here.
  TFMOPhase* Phase(std::int32_t ANumber) { return Facade->GetPhase(ANumber, phtMain); }
  // Searches the meshes of the project for the row id, and Project() makes sure that the project
  // has been read. The result is null for an id the facade did not take in, such as that of an
  // entity without components.
  TFMOMeshEntity* Entity(TDBId AId) {
    for (TFMOMesh* mesh : Facade->EnumerateMeshesOfProject(Project()))
      for (TFMOMeshEntity* entity : Facade->EnumerateMeshEntitiesOfMesh(mesh))
        if (IdOf(entity) == AId) return entity;
    return nullptr;
  }
  // The loop returns in its first pass, so it yields the first result of the variable in
  // enumeration order. When the step holds none for this entity the loop body is not entered and
  // the result is null.
  TFMOMeshEntityResult* Result(TFMOStep* AStep, TFMOMeshEntity* AEntity, TResultVariable AVariable) {
    for (TFMOMeshEntityResult* result : Facade->EnumerateMeshEntityResultOfStepWithVariable(AStep, AEntity, AVariable))
      return result;
    return nullptr;
  }

  // Held by pointer so that a test can destroy the facade early with reset() while it still holds
  // data objects. The initializer runs before the constructor body, which already connects through
  // it.
  std::unique_ptr<TProjectDBFacade> Facade = std::make_unique<TProjectDBFacade>();
};

// gtest builds a new fixture for each test, so each has its own facade and connection, while the
// database file is shared. The connection is read-only for that reason; tests that write work on a
// copy of the file.
class ProjectDBFacadeStrip : public ::testing::Test {
protected:
  // The members are initialized in the order they are declared, and each uses one above it: P and
  // Open need Db, and F needs Open. Changing the order would read a reference before it is bound.
  const TCanonicalDatabase& Db = TriangleStripDatabase();
  const TWrittenProject& P = Db.Project;
  TOpenFacade Open{Db.File};
  // Shorthand for the facade inside Open. It does not keep the facade alive, so it must not be
  // used after Open.Facade.reset().
  TProjectDBFacade& F = *Open.Facade;
};

}  // namespace project_db_facade_test

using namespace project_db_facade_test;

// Expected ids and counts come from P, the record of what was written to the database, so the test
// does not depend on particular row ids. The checks go from the project down to phases, meshes,
// materials, features, parameters and results.
TEST_F(ProjectDBFacadeStrip, ReadsTheWholeProjectTreeInOneCall) {
  TFMOProject* project = Open.Project();
  ASSERT_NE(project, nullptr);
  EXPECT_EQ(IdOf(project), P.Project);
  EXPECT_EQ(F.GetProject(), project);  // read once

  // Phases: one root, children inserted as 3, 1, 2 come as 1, 2, 3.
  TFMOPhase* root = Open.Phase(0);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(IdOf(root), P.RootPhase);
  EXPECT_EQ(root->ParentPhase(), nullptr);
  const std::vector<TFMOPhase*> children = F.EnumerateSubPhasesOfPhase(root).ToArray();
  std::vector<std::int32_t> numbers;
  for (const TFMOPhase* phase : children) numbers.push_back(phase->Number());
  EXPECT_EQ(numbers, (std::vector<std::int32_t>{1, 2, 3}));
  // P.Phases is ordered by phase number, not by insertion, so P.Phases[0] is the row id of phase
  // 1. Other tests index it in the same way.
  EXPECT_EQ(IdsOf(children), P.Phases);
  // The root and its three children make four. The preview phase and the initial condition phase
  // are not counted, although both were read.
  EXPECT_EQ(F.PhaseCount(project), 4);
  // Auxiliary phases hang off their main phase and are found through it.
  EXPECT_EQ(IdOf(children[0]->GetAuxiliaryPhase(phtPreview)), P.PreviewPhase);
  EXPECT_EQ(IdOf(children[1]->GetAuxiliaryPhase(phtInitialCondition)), P.InitialConditionPhase);
  // Asking for an auxiliary type gives whichever auxiliary phase the main phase has, even one of
  // the other type: phase 1 has only a preview, and that is what a request for its initial
  // condition returns. Phase 3 has neither, so the main phase itself comes back. A number without
  // a phase gives null.
  EXPECT_EQ(F.GetPhase(1, phtInitialCondition), children[0]->GetAuxiliaryPhase(phtPreview));
  EXPECT_EQ(F.GetPhase(2, phtPreview), children[1]->GetAuxiliaryPhase(phtInitialCondition));
  EXPECT_EQ(F.GetPhase(3, phtPreview), children[2]);
  EXPECT_EQ(F.GetPhase(99, phtMain), nullptr);
  // Steps: one in the root, two per child, one per auxiliary phase.
  EXPECT_EQ(F.StepCount(root), 1);
  for (TFMOPhase* phase : children) EXPECT_EQ(F.StepCount(phase), 2);
  EXPECT_EQ(F.StepCount(children[0]->GetAuxiliaryPhase(phtPreview)), 1);

  // Meshes and entities: the entity without components is left out; the curve point is part of its soil.
  ASSERT_EQ(F.MeshCount(project), 1);
  TFMOMesh* mesh = F.EnumerateMeshesOfProject(project).ToArray()[0];
  const std::vector<TDBId> entities = IdsOf(F.EnumerateMeshEntitiesOfMesh(mesh).ToArray());
  // Counting, rather than searching, also catches an entity that was read twice: the empty one
  // must occur zero times and each of the others exactly once.
  EXPECT_EQ(std::count(entities.begin(), entities.end(), P.EmptyEntity), 0);
  for (const TDBId id : {P.SoilEntities[0], P.SoilEntities[1], P.PlateEntity, P.InterfaceEntity, P.LoadEntity,
                         P.PartialEntity, P.CurvePoint})
    EXPECT_EQ(std::count(entities.begin(), entities.end(), id), 1) << id;
  TFMOMeshEntity* curvePoint = Open.Entity(P.CurvePoint);
  EXPECT_EQ(IdsOf(F.EnumerateConnectedMeshEntitiesOfSource(curvePoint, icIsPartOf).ToArray()),
            std::vector<TDBId>{P.SoilEntities[0]});
  // The curve point reports the element type of the soil it lies on, here the six-node triangle,
  // and not a point type.
  EXPECT_EQ(curvePoint->MeshComponentType()->MeshElementType(), metTriangleOrder2);

  // Materials: roots and their children, no grandchildren.
  const std::vector<TDBId> materials = IdsOf(F.EnumerateMaterials(project).ToArray());
  EXPECT_EQ(std::count(materials.begin(), materials.end(), P.ChildMaterial), 1);
  EXPECT_EQ(std::count(materials.begin(), materials.end(), P.GrandchildMaterial), 0);

  // Features with their phase states; the two loads share one GUID.
  TFMOMeshEntity* soil = Open.Entity(P.SoilEntities[0]);
  ASSERT_EQ(F.StagedUserFeatureCount(soil), 1);
  TFMOStagedUserFeature* soilFeature = F.EnumerateStagedUserFeatures(soil).ToArray()[0];
  EXPECT_TRUE(F.IsStagedUserFeatureEnabled(soilFeature, root));
  EXPECT_TRUE(F.IsMeshEntityEnabled(soil, root));
  EXPECT_FALSE(F.IsMeshEntityEnabled(Open.Entity(P.PartialEntity), root));
  // A GUID does not identify a single feature, so the lookup by GUID returns a sequence. Both
  // loads must come back, in the order of P.LoadFeatures.
  EXPECT_EQ(IdsOf(F.EnumerateStagedUserFeatures(CanonicalGuid(5)).ToArray()), P.LoadFeatures);
  // The plate is disabled in the root phase only.
  TFMOStagedUserFeature* plate = F.EnumerateStagedUserFeatures(Open.Entity(P.PlateEntity)).ToArray().at(0);
  EXPECT_FALSE(F.IsStagedUserFeatureEnabled(plate, root));
  EXPECT_TRUE(F.IsStagedUserFeatureEnabled(plate, children[2]));
  EXPECT_EQ(F.PhaseStateForStagedUserFeature(plate, children[2])->Material()->Name(), "Plate material");

  // A feature parameter whose parent's row comes after it is made on that parent, not on a placeholder.
  TFMOStagedUserFeature* interface = F.EnumerateStagedUserFeatures(Open.Entity(P.InterfaceEntity)).ToArray().at(0);
  for (TFMOStagedUserFeatureGlobalParameter* parameter : F.EnumerateSUFGlobalParameters(interface))
    if (parameter->ParameterType() == ptIsPositiveDirection) {
      ASSERT_NE(parameter->ParentParameter(), nullptr);
      EXPECT_EQ(parameter->ParentParameter()->ParameterType(), ptOutwardNormal);
      EXPECT_EQ(parameter->ParentParameter()->ComponentSize(), 3u);
      // Confirms that the data really hold the case under test: the parent has the higher row id,
      // so its row follows that of the child and the parent did not exist yet when the child row
      // was met.
      EXPECT_GT(IdOf(parameter->ParentParameter()), IdOf(parameter));
    }
  EXPECT_EQ(F.EnumerateSUFGlobalParameters(interface).ToArray().size(), 3u);

  // Phase parameters: every parent is a parameter of the same phase.
  std::uint64_t parameters = 0;
  for (TFMOPhase* phase : F.EnumeratePhasesOfProject(project))
    for (TFMOPhaseParameter* parameter : F.EnumeratePhaseParameters(phase)) {
      ++parameters;
      // A parameter at the top has no parent, so null is accepted. Where there is a parent,
      // comparing the phase pointers shows that the link does not cross into another phase.
      if (TFMOPhaseParameter* parent = parameter->ParentParameter()) {
        EXPECT_EQ(parent->Phase(), phase);
      }
    }
  EXPECT_GE(parameters, P.PhaseParameterCount);

  // Results of every step, with a generator's derived results announced beside the stored ones.
  for (TFMOPhase* phase : children)
    for (TFMOStep* step : F.EnumerateStepsOfPhase(phase)) {
      EXPECT_TRUE(F.HasResult(step));
      EXPECT_GE(F.MeshEntityResultsOfMeshEntityInStepCount(step, soil), 6);
      EXPECT_NE(F.GetMeshlessResultOfStepWithVariableId(step, rvTime), nullptr);
    }
}

TEST(ProjectDBFacadeTetrahedra, ReadsThe3DProject) {
  const TCanonicalDatabase& db = TwoTetrahedraDatabase();
  TOpenFacade open(db.File);
  TFMOProject* project = open.Project();
  ASSERT_NE(project, nullptr);
  TFMOMesh* mesh = open.Facade->EnumerateMeshesOfProject(project).ToArray().at(0);
  auto coordinates = open.Facade->CreateNodeCoordinates(mesh);
  const auto& nodes = coordinates->Nodes3D();
  // The count must match the node rows in the database. The array is indexed from zero, so
  // nodes[4] below is the fifth node.
  ASSERT_EQ(nodes.Count(), db.Project.DatabaseNodeCount);
  EXPECT_EQ(nodes[4].X, 1.0);  // corner (1, 1, 1) of the second tetrahedron
  EXPECT_EQ(nodes[4].Z, 1.0);
  EXPECT_EQ(open.Facade->EnumerateSubPhasesOfPhase(open.Phase(0)).ToArray().size(), 1u);
  TFMOMeshEntity* soil = open.Entity(db.Project.SoilEntities[1]);
  TFMOStep* step = open.Facade->EnumerateStepsOfPhase(open.Phase(1)).ToArray().at(0);
  auto stress = open.Facade->CreateMeshEntityResultData(open.Result(step, soil, rvEffectiveStress));
  const std::vector<double> values = DoublesOf(*stress);
  // The size also shows that this soil entity holds a single tetrahedron: 4 points times 6
  // components is 24 values, and a second element would double that.
  ASSERT_EQ(values.size(), 4u * 6u);  // four stress points, six components
  EXPECT_EQ(values[0], canonical::Stress(2, 0));
}

TEST_F(ProjectDBFacadeStrip, ResultDataComeFromTheLibraryInTheResultsLayout) {
  TFMOMeshEntity* soil = Open.Entity(P.SoilEntities[0]);
  // P.Steps and P.StepNumbers are parallel arrays, so the same index picks the row id here and the
  // step number used for the expected displacement below.
  const std::size_t index = 3;
  TFMOStep* step = nullptr;
  // P knows steps only by row id, so the matching object is found by walking the steps of all main
  // phases.
  for (TFMOPhase* phase : F.EnumeratePhasesOfProject(Open.Project()))
    for (TFMOStep* each : F.EnumerateStepsOfPhase(phase))
      if (IdOf(each) == P.Steps[index]) step = each;
  ASSERT_NE(step, nullptr);
  // The displacement per element node: the linear field.
  auto displacement = F.CreateMeshEntityResultData(Open.Result(step, soil, rvDisplacement));
  const std::vector<double> u = DoublesOf(*displacement);
  // Values are stored per element node, so a node shared by two elements appears twice. Each
  // six-node triangle takes 6 times 2, or 12 doubles; two triangles would give 24.
  ASSERT_EQ(u.size(), P.SoilElements[0].size() * 6 * 2);
  std::size_t i = 0;
  for (const std::uint64_t e : P.SoilElements[0])
    for (int k = 0; k < 6; ++k) {
      // Element numbers start at 1 and the connectivity is one flat array with six entries per
      // element. For element 3 and k = 2 the index is (3 - 1) * 6 + 2 = 14, and the entry found
      // there is the node number that Node() takes.
      const canonical::TPoint x = P.Mesh.Node(P.Mesh.Connectivity[(e - 1) * 6 + static_cast<std::size_t>(k)]);
      const canonical::TPoint expected = canonical::Displacement(x, P.StepNumbers[index], 2);
      // The comparison is exact, without a tolerance, so the values have to arrive unrounded and
      // in the order element, node, component. The running index i relies on that order.
      EXPECT_EQ(u[i++], expected.X);
      EXPECT_EQ(u[i++], expected.Y);
    }
  // Asked for again while held: the same object; let go, a new one.
  EXPECT_EQ(F.CreateMeshEntityResultData(Open.Result(step, soil, rvDisplacement)), displacement);
  const TFMDMeshEntityResultData* first = displacement.get();
  EXPECT_TRUE(F.HasLiveData(Open.Result(step, soil, rvDisplacement)));
  // This is the last reference, since the one returned by the comparison above ended with its
  // statement. HasLiveData turning false shows that the facade itself does not keep the data
  // alive.
  displacement.reset();
  EXPECT_FALSE(F.HasLiveData(Open.Result(step, soil, rvDisplacement)));
  (void)first;
  // Floats stored per stress point arrive as doubles, and derived layouts through the facade too.
  TFMOMeshEntityResult* stress = Open.Result(step, soil, rvEffectiveStress);
  EXPECT_EQ(stress->DataInterpretation(), diDouble);
  auto nodal = F.CreateCustomDerivedResult(rvEffectiveStress, soil, step, dlSmoothNodal, true);
  ASSERT_TRUE(nodal.HasValue());
  // The strip has four stress components per node, against the six of the tetrahedra database.
  EXPECT_EQ(nodal.GetValue().FComponentSize, 4u);
  // Curve values through the facade: the node's displacement.
  auto curve = F.ComputeSingleCurveResult(Open.Entity(P.CurvePoint), rvDisplacement, step, false);
  ASSERT_TRUE(curve.HasValue());
  // The expected pair is the first one in u, so the curve point lies on the first node of the
  // first element of this soil. The curve value must equal the stored nodal value exactly, with no
  // interpolation error.
  EXPECT_EQ(TValueGatherer<double>::CreateArray(curve.GetValue().FDataOwningStrategy.get()),
            (std::vector<double>{u[0], u[1]}));
  // Both calculation layouts reach the library and give the same conversion.
  {
    ScopedToggles toggles;
    SetHiddenSetting("EXTRAPOLATE_NATIVE", true);
    // The cached results of this soil are cleared after the setting is changed and before the next
    // request, so that the answer is not the one already made for nodal. With the steps in another
    // order the comparison could hold one conversion against itself.
    F.ClearCachedResultByMeshEntity(soil);
    auto native = F.CreateCustomDerivedResult(rvEffectiveStress, soil, step, dlSmoothNodal, true);
    ASSERT_TRUE(native.HasValue());
    // nodal still owns its values after the cache was cleared, because its optional holds the
    // owning strategy. Both arrays can therefore be compared here.
    EXPECT_EQ(TValueGatherer<double>::CreateArray(native.GetValue().FDataOwningStrategy.get()),
              TValueGatherer<double>::CreateArray(nodal.GetValue().FDataOwningStrategy.get()));
  }
  // What the library cannot make is an empty optional.
  EXPECT_FALSE(F.CreateCustomDerivedResult(rvTotalStress, soil, step, dlNodal, true).HasValue());
}

// Three rules for a second request are covered across these tests. Node coordinates and component
// data refuse it while the first object lives, mesh entity results hand out the same object, and
// mesh-less results make a new one.
TEST_F(ProjectDBFacadeStrip, TheRegistryHandsOutOneDataObjectPerOwner) {
  TFMOMesh* mesh = F.EnumerateMeshesOfProject(Open.Project()).ToArray()[0];
  auto coordinates = F.CreateNodeCoordinates(mesh);
  EXPECT_EQ(MessageOf([&] { F.CreateNodeCoordinates(mesh); }), "Node coordinates for specified mesh are already alive");
  // Letting go of the only reference is what permits the next creation. Without this reset the
  // call below would throw the same message again.
  coordinates.reset();
  EXPECT_NE(F.CreateNodeCoordinates(mesh), nullptr);

  TFMOMeshEntity* soil = Open.Entity(P.SoilEntities[0]);
  auto component = F.CreateMeshEntityComponentData(soil);
  EXPECT_EQ(MessageOf([&] { F.CreateMeshEntityComponentData(soil); }),
            "Mesh component data for specified mesh entity are already alive");
  // While the component data live, the getter is the way to reach them; it returns the same object
  // and does not throw as a second creation does.
  EXPECT_EQ(F.GetMeshEntityComponentData(soil), component);
  // Component data are node numbers, so they are gathered as 64-bit integers, six for each
  // triangle of the entity.
  EXPECT_EQ(TValueGatherer<std::uint64_t>::CreateArray(component->DataOwningStrategy()).size(),
            P.SoilElements[0].size() * 6);

  // Mesh-less results: new data every time.
  TFMOStep* step = F.EnumerateStepsOfPhase(Open.Phase(1)).ToArray()[0];
  TFMOMeshlessResult* time = F.GetMeshlessResultOfStepWithVariableId(step, rvTime);
  auto a = F.CreateMeshlessResultData(time);
  auto b = F.CreateMeshlessResultData(time);
  EXPECT_NE(a, b);
}

TEST_F(ProjectDBFacadeStrip, DataObjectsOutlivingTheirOwnersKeepTheirValuesAndCallNoOne) {
  TFMOMeshEntity* soil = Open.Entity(P.SoilEntities[0]);
  TFMOPhase* phase = Open.Phase(1);
  TFMOStep* step = F.EnumerateStepsOfPhase(phase).ToArray()[0];
  auto result = F.CreateMeshEntityResultData(Open.Result(step, soil, rvDisplacement));
  auto meshless = F.CreateMeshlessResultData(F.GetMeshlessResultOfStepWithVariableId(step, rvTime));
  // A copy taken before the reload, to be compared with the held object after the reload and again
  // after the facade is gone.
  const std::vector<double> before = DoublesOf(*result);
  // Reloading the phase makes its results anew: the held data belong to nothing any more.
  F.Reload(phase);
  // Reloading cuts the link from the data object to its result but leaves the values alone. Code
  // that holds data across a reload has to expect null here.
  EXPECT_EQ(result->MeshEntityResult(), nullptr);
  EXPECT_EQ(meshless->MeshlessResult(), nullptr);
  EXPECT_EQ(DoublesOf(*result), before);
  // The steps were made anew, so the old step pointer must not be used and the step is fetched
  // again. The phase and the soil entity keep their objects through the reload, which is why both
  // are still used below.
  TFMOStep* reloaded = F.EnumerateStepsOfPhase(phase).ToArray()[0];
  auto again = F.CreateMeshEntityResultData(Open.Result(reloaded, soil, rvDisplacement));
  EXPECT_NE(again, result);
  // The facade goes first; the data objects let go afterwards.
  auto component = F.CreateMeshEntityComponentData(soil);
  // From here on F refers to a destroyed facade, and the phase, step and entity pointers obtained
  // from it must not be followed either. Only the data objects, which the test owns jointly,
  // remain usable.
  Open.Facade.reset();
  EXPECT_EQ(component->MeshEntity(), nullptr);
  EXPECT_EQ(DoublesOf(*result), before);
  // Releasing the objects is itself part of the test: each destructor now runs without a facade,
  // and one that still reported its end to the facade would touch freed memory.
  result.reset();
  again.reset();
  meshless.reset();
  component.reset();
}

TEST(ProjectDBFacadeConnection, ConnectionStatesAndTheProjectAcrossThem) {
  const TCanonicalDatabase& db = TriangleStripDatabase();
  TProjectDBFacade facade;
  // With neither a connection nor a project read, each call throws a message naming the operation.
  // GetProjectForStatusCheck reports itself as GetProject.
  EXPECT_EQ(MessageOf([&] { facade.Disconnect(); }), "Disconnect failed, database is not connected yet.");
  EXPECT_EQ(MessageOf([&] { facade.GetProject(); }), "GetProject failed, database is not connected.");
  EXPECT_EQ(MessageOf([&] { facade.GetProjectForStatusCheck(); }), "GetProject failed, database is not connected.");
  EXPECT_EQ(MessageOf([&] { facade.GetProjectByGUID(StringToGUID(CanonicalProjectGuid)); }),
            "GetProjectByGUID failed, database is not connected.");
  // A failed open: not connected, no exception, and a later connect is allowed.
  ScopedTempFolder folder;
  // A missing file opened read-only is reported by the returned state. A second Connect on an open
  // connection, by contrast, throws.
  EXPECT_EQ(facade.Connect(folder.Path("missing.db"), true), TDBFacade::dbsNotConnected);
  EXPECT_EQ(facade.GetDatabaseConnectionState(), TDBFacade::dbsNotConnected);
  ASSERT_EQ(facade.Connect(db.File, true), TDBFacade::dbsConnected);
  EXPECT_EQ(MessageOf([&] { facade.Connect(db.File, true); }), "Connect failed, database is already connected.");
  EXPECT_EQ(facade.GetDatabaseConnectionState(), TDBFacade::dbsConnected);
  // Reading the project before the disconnect is what makes the calls after it succeed: the facade
  // returns the project it holds and needs the connection only when nothing has been read. Without
  // this line they would throw, as they did at the start.
  TFMOProject* project = facade.GetProject();
  facade.Disconnect();
  EXPECT_EQ(facade.GetProject(), project);
  EXPECT_EQ(facade.GetProjectByGUID(StringToGUID(CanonicalProjectGuid)), project);
}

TEST(ProjectDBFacadeConnection, AProjectIsFoundByItsGuidOrNotAtAll) {
  const TCanonicalDatabase& db = TriangleStripDatabase();
  TOpenFacade byGuid(db.File);
  // An unknown GUID gives null and no exception, and it leaves the facade usable: the next call on
  // the same one finds the real project.
  EXPECT_EQ(byGuid.Facade->GetProjectByGUID(CanonicalGuid(77)), nullptr);
  TFMOProject* project = byGuid.Facade->GetProjectByGUID(StringToGUID(CanonicalProjectGuid));
  ASSERT_NE(project, nullptr);
  EXPECT_EQ(IdOf(project), db.Project.Project);
  EXPECT_EQ(byGuid.Facade->PhaseCount(project), 4);
  // The status check reads meshes and phases only.
  TOpenFacade status(db.File);
  // Needs a facade of its own, since one that has already read the project keeps it in full. The
  // same file yields materials in a complete read, so the zero below shows that this reading
  // skipped them.
  TFMOProject* partial = status.Facade->GetProjectForStatusCheck();
  ASSERT_NE(partial, nullptr);
  EXPECT_EQ(status.Facade->PhaseCount(partial), 4);
  EXPECT_EQ(status.Facade->EnumerateMaterials(partial).ToArray().size(), 0u);
}

TEST(ProjectDBFacadeAbstract, EndPointsWithoutADatabaseSayWhatIsMissing) {
  // The base class can be created, but its public calls lead to end points that a derived class
  // has to supply. The messages name the missing one, with its Do prefix. The calls get a null
  // blob because the missing end point is reported whatever the argument is.
  TProjectDBFacade_Abstract facade;
  EXPECT_THROW(facade.Connect("any.db", true), EAbstractError);
  EXPECT_EQ(facade.GetDatabaseConnectionState(), TDBFacade::dbsNotConnected);
  const std::unique_ptr<TDataOwningStrategy> none;
  EXPECT_EQ(MessageOf([&] { facade.ExtractComponentFromBlob(none.get(), 2, 1, 0); }),
            "API client-side end-point: DoExtractComponentFromBlob");
  EXPECT_EQ(MessageOf([&] { facade.GetAvailableVariablesOnMeshEntity(1, 1); }),
            "API client-side end-point: DoGetAvailableVariablesOnMeshEntity");
  EXPECT_THROW(facade.ComputeVectorLengthFromBlob(none.get(), 2, 1), ENotImplemented);
  // Descriptions of result variables need no end point, so this call works even on the base class.
  EXPECT_EQ(facade.GetResultVariableDescription(rvTotalStress), "Total Stress");
}

TEST(ProjectDBFacadeChanges, APhaseWithNewStepsIsInvalidUntilReloaded) {
  ScopedTempFolder folder;
  const TCanonicalDatabase& db = TriangleStripDatabase();
  // The test changes the database, so it works on a copy; the canonical file is shared with the
  // other tests.
  const std::string file = CopyOf(db.File, folder, "growing.db");
  TOpenFacade open(file);
  TFMOPhase* phase = open.Phase(1);
  TFMOPhase* preview = phase->GetAuxiliaryPhase(phtPreview);
  ASSERT_NE(preview, nullptr);
  EXPECT_TRUE(open.Facade->IsPhaseValid(phase));
  {
    // A second connection adds the step, so the facade cannot know of it from its own calls. The
    // writer is confined to this block and is destroyed before the facade checks the phase again.
    TSQLiteApi writer;
    ASSERT_EQ(writer.OpenDatabase(file, false), 0);
    writer.InsertStep(IdOf(phase), 9);
  }
  // Validity is judged against the database and not only against what is in memory: the phase
  // object is unchanged, yet the new row makes it invalid.
  EXPECT_FALSE(open.Facade->IsPhaseValid(phase));
  open.Facade->Reload(phase);
  EXPECT_TRUE(open.Facade->IsPhaseValid(phase));
  // Two steps from the canonical database plus the inserted one.
  EXPECT_EQ(open.Facade->StepCount(phase), 3);
  // The preview phase comes back as a new object with its steps.
  TFMOPhase* newPreview = phase->GetAuxiliaryPhase(phtPreview);
  ASSERT_NE(newPreview, nullptr);
  EXPECT_EQ(IdOf(newPreview), db.Project.PreviewPhase);
  EXPECT_EQ(open.Facade->StepCount(newPreview), 1);
  // A first step that is gone makes the phase invalid too.
  ExecuteRawSql(file, "DELETE FROM result WHERE step_id = " +
                          std::to_string(IdOf(open.Facade->EnumerateStepsOfPhase(phase).ToArray()[0])) +
                          "; DELETE FROM step WHERE id = " +
                          std::to_string(IdOf(open.Facade->EnumerateStepsOfPhase(phase).ToArray()[0])) +
                          "; INSERT INTO step(phase_id, number) VALUES (" + std::to_string(IdOf(phase)) + ", 10)");
  EXPECT_FALSE(open.Facade->IsPhaseValid(phase));
}

TEST(ProjectDBFacadeChanges, CurvePointsAreMadeAndDeletedOnTheirElement) {
  ScopedTempFolder folder;
  const TCanonicalDatabase& db = TriangleStripDatabase();
  // Opened for writing, since making and deleting a curve point changes the database as well as
  // the objects.
  TOpenFacade open(CopyOf(db.File, folder, "curves.db"), false);
  TFMOProject* project = open.Project();
  TFMOMeshEntity* soil = open.Entity(db.Project.SoilEntities[1]);
  // The 2 is the local node and the 1 is the element within the soil entity, both counted from
  // zero. The expected value below is therefore taken at local node 2 of the entity's second
  // element.
  TFMOMeshEntity* point = open.Facade->CreateCurvePoint("Point B", 2, 1, appPartialNodal, soil, crVistar);
  ASSERT_NE(point, nullptr);
  EXPECT_EQ(point->ComponentCount(), 1u);
  EXPECT_EQ(point->Mesh(), soil->Mesh());
  EXPECT_EQ(point->MeshComponentType(), soil->MeshComponentType());
  EXPECT_EQ(open.Facade->EnumerateConnectedMeshEntitiesOfSource(point, icIsPartOf).ToArray(),
            std::vector<TFMOMeshEntity*>{soil});
  // Its value: node 2 of the second element of cluster 2.
  TFMOStep* step = open.Facade->EnumerateStepsOfPhase(open.Phase(2)).ToArray()[1];
  auto value = open.Facade->ComputeSingleCurveResult(point, rvDisplacement, step, false);
  ASSERT_TRUE(value.HasValue());
  // SoilElements[1][1] is the number of the second element of the second soil. If it were 7, the
  // index would be (7 - 1) * 6 + 2 = 38.
  const std::uint64_t node = db.Project.Mesh.Connectivity[(db.Project.SoilElements[1][1] - 1) * 6 + 2];
  const canonical::TPoint u = canonical::Displacement(
      db.Project.Mesh.Node(node), open.Facade->EnumerateStepsOfPhase(open.Phase(2)).ToArray()[1]->LocalNumber(), 2);
  EXPECT_EQ(TValueGatherer<double>::CreateArray(value.GetValue().FDataOwningStrategy.get()),
            (std::vector<double>{u.X, u.Y}));
  auto data = open.Facade->CreateMeshEntityComponentData(point);
  open.Facade->DeleteCurvePoint(point);
  // The data object outlives the deleted point and loses its link to it, just as result data do on
  // a reload.
  EXPECT_EQ(data->MeshEntity(), nullptr);
  TFMOMesh* mesh = open.Facade->EnumerateMeshesOfProject(project).ToArray()[0];
  // The point has been deleted, so its pointer must not be used again and the search goes by name.
  for (TFMOMeshEntity* entity : open.Facade->EnumerateMeshEntitiesOfMesh(mesh)) EXPECT_NE(entity->Name(), "Point B");
}

TEST(ProjectDBFacadeChanges, SiblingPhasesComeByNumberThenById) {
  ScopedTempFolder folder;
  const TCanonicalDatabase& db = TriangleStripDatabase();
  const std::string file = CopyOf(db.File, folder, "siblings.db");
  TDBId late = NullDBId, big = NullDBId;
  {
    TSQLiteApi writer;
    ASSERT_EQ(writer.OpenDatabase(file, false), 0);
    // Phase 256 is inserted before the second phase 2, so insertion order and number order
    // disagree. The number also exposes a comparison as text, which would put 256 before 3.
    big = writer.InsertPhase(256, "Phase 256", db.Project.Project, db.Project.RootPhase);
    late = writer.InsertPhase(2, "Another phase 2", db.Project.Project, db.Project.RootPhase);
  }
  TOpenFacade open(file);
  // The two phases numbered 2 come in order of their ids, the canonical one first because its row
  // is older. The whole order is 1, 2, late, 3, 256.
  EXPECT_EQ(IdsOf(open.Facade->EnumerateSubPhasesOfPhase(open.Phase(0)).ToArray()),
            (std::vector<TDBId>{db.Project.Phases[0], db.Project.Phases[1], late, db.Project.Phases[2], big}));
}

TEST(ProjectDBFacadeBadInput, BrokenDatabasesFailWithAClearMessageAndKeepWhatWasRead) {
  const TCanonicalDatabase& db = TriangleStripDatabase();
  const TWrittenProject& p = db.Project;
  // Each case is a name for the failure trace, the SQL that breaks a fresh copy, and the complete
  // message expected.
  struct TCase {
    const char* Name;
    std::string Sql;
    std::string Message;
  };
  // The root message covers both zero roots and two. In the circle, phases 2 and 3 name each other
  // as parent, so the single root passes that check but neither phase can be reached from it;
  // phase 3 is the one reported. Child rows are deleted before the phases they refer to.
  const TCase cases[] = {
      {"two roots", "UPDATE phase SET parent_id = NULL WHERE id = " + std::to_string(p.Phases[0]),
       "Phase reading failed: Number of root nodes is not 1"},
      {"no phase",
       "DELETE FROM result; DELETE FROM step; DELETE FROM phase_parameter; DELETE FROM suf_phase_parameter; "
       "DELETE FROM suf_phase_state; DELETE FROM phase",
       "Phase reading failed: Number of root nodes is not 1"},
      // The phase and its steps were left out without a word.
      {"a phase below no phase", "UPDATE phase SET parent_id = 999 WHERE id = " + std::to_string(p.Phases[1]),
       "Phase reading failed: phase 2 \"Phase_2\" (id " + std::to_string(p.Phases[1]) +
           ") lies below phase id 999, which is no phase of the tree of the project's initial phase"},
      {"a circle of phases",
       "UPDATE phase SET parent_id = " + std::to_string(p.Phases[2]) + " WHERE id = " + std::to_string(p.Phases[1]) +
           "; UPDATE phase SET parent_id = " + std::to_string(p.Phases[1]) +
           " WHERE id = " + std::to_string(p.Phases[2]),
       "Phase reading failed: phase 3 \"Phase_3\" (id " + std::to_string(p.Phases[2]) + ") lies below phase id " +
           std::to_string(p.Phases[1]) + ", which is no phase of the tree of the project's initial phase"},
      {"unknown component type",
       "UPDATE mesh_entity SET component_type_id = 999 WHERE id = " + std::to_string(p.PlateEntity),
       "Mesh entity \"Plate_1\" (id " + std::to_string(p.PlateEntity) +
           ") has mesh component type 999, which the database does not know"},
  };
  for (const TCase& c : cases) {
    // Adds the case name to any failure inside the loop, which would otherwise point to the same
    // line for all cases.
    SCOPED_TRACE(c.Name);
    ScopedTempFolder folder;
    const std::string file = CopyOf(db.File, folder, "broken.db");
    ExecuteRawSql(file, c.Sql);
    TProjectDBFacade facade;
    // Connecting succeeds even though the contents are broken. The rules are checked when the
    // project is read, so that is where the message is expected.
    ASSERT_EQ(facade.Connect(file, true), TDBFacade::dbsConnected);
    EXPECT_EQ(MessageOf([&] { facade.GetProject(); }), c.Message);
  }
  // What was read before the failure stays: the project with its meshes.
  ScopedTempFolder folder;
  const std::string file = CopyOf(db.File, folder, "broken.db");
  ExecuteRawSql(file, cases[0].Sql);
  TProjectDBFacade facade;
  ASSERT_EQ(facade.Connect(file, true), TDBFacade::dbsConnected);
  EXPECT_ANY_THROW(facade.GetProject());
  // Without a connection GetProject can only return what the facade already holds; had nothing
  // been kept, it would throw that the database is not connected. The mesh count shows that meshes
  // were read before the phases failed.
  facade.Disconnect();
  TFMOProject* project = facade.GetProject();
  ASSERT_NE(project, nullptr);
  EXPECT_EQ(facade.MeshCount(project), 1);
}

// A feature whose mesh entity holds no element (a soil whose every cell a pile
// took) lies on nothing: the project is read without it, whatever else the
// mesh holds.
TEST(ProjectDBFacadeBadInput, AFeatureOnAnEntityWithoutElementsIsLeftOut) {
  const TCanonicalDatabase& db = TriangleStripDatabase();
  const TWrittenProject& p = db.Project;
  ScopedTempFolder folder;
  const std::string file = CopyOf(db.File, folder, "empty feature.db");
  // Moves the plate feature to the entity that has no components. That entity is not taken in when
  // the project is read, so the feature has nothing to belong to.
  ExecuteRawSql(file, "UPDATE suf SET mesh_entity_id = " + std::to_string(p.EmptyEntity) +
                          " WHERE id = " + std::to_string(p.PlateFeature));
  TProjectDBFacade facade;
  ASSERT_EQ(facade.Connect(file, true), TDBFacade::dbsConnected);
  TFMOProject* project = nullptr;
  // An empty message means that nothing was thrown. Going through MessageOf makes a failure print
  // the text of the exception.
  EXPECT_EQ(MessageOf([&] { project = facade.GetProject(); }), "");
  ASSERT_NE(project, nullptr);
  std::vector<std::string> names;
  for (TFMOMesh* mesh : facade.EnumerateMeshesOfProject(project).ToArray())
    for (TFMOStagedUserFeature* feature : facade.EnumerateStagedUserFeatures(mesh).ToArray())
      names.push_back(feature->Name());
  // Guards the next check: a count of zero would also hold if no feature at all had been read.
  EXPECT_FALSE(names.empty());
  EXPECT_EQ(std::count(names.begin(), names.end(), "Plate_1"), 0);
}

TEST(ProjectDBFacadeBadInput, AResultWhoseSizeContradictsItsEntityFailsWithTheLibrarysMessage) {
  const TCanonicalDatabase& db = TriangleStripDatabase();
  ScopedTempFolder folder;
  const std::string file = CopyOf(db.File, folder, "short.db");
  // Every displacement result is cut to 24 bytes. One triangle alone needs 6 * 2 = 12 values,
  // which is 48 bytes even at four bytes each, so the size cannot fit.
  ExecuteRawSql(file, "UPDATE result SET data = zeroblob(24) WHERE variable_id = " +
                          std::to_string(ToDatabaseId(rvDisplacement)));
  // The project is still read without complaint, because the size of a result is checked when its
  // data are made and not when its row is read.
  TOpenFacade open(file);
  TFMOMeshEntity* soil = open.Entity(db.Project.SoilEntities[0]);
  TFMOStep* step = open.Facade->EnumerateStepsOfPhase(open.Phase(1)).ToArray()[0];
  TFMOMeshEntityResult* result = open.Result(step, soil, rvDisplacement);
  const std::string message = MessageOf([&] { open.Facade->CreateMeshEntityResultData(result); });
  // rfind with position 0 can match only at the start, so a result of 0 means that the message
  // begins with this text. What follows it is left open.
  EXPECT_EQ(message.rfind("The values of result " + std::to_string(FMOIdOf(result)) + " cannot be made: " + file +
                              ", table result: row " + std::to_string(FMOIdOf(result)) + ": 24 bytes do not fit",
                          0),
            0u)
      << message;
  // A failed creation must not leave an entry behind that claims live data.
  EXPECT_FALSE(open.Facade->HasLiveData(result));
}

TEST(ProjectDBFacadeEnumerators, AnArrayHoldsTheItemsInIterationOrder) {
  const TCanonicalDatabase& db = TriangleStripDatabase();
  TOpenFacade open(db.File);
  std::vector<TFMOPhase*> walked;
  // The objects are compared by pointer, so both ways of enumerating have to yield the same phase
  // objects and not equal copies.
  for (TFMOPhase* phase : open.Facade->EnumeratePhasesOfProject(open.Project())) walked.push_back(phase);
  EXPECT_EQ(open.Facade->EnumeratePhasesOfProject(open.Project()).ToArray(), walked);
  EXPECT_EQ(walked.size(), 4u);
}

TEST_F(ProjectDBFacadeStrip, ADataViewWalksTheComponentsOfAnEntityInPlace) {
  TFMOMesh* mesh = F.EnumerateMeshesOfProject(Open.Project()).ToArray()[0];
  TFMOMeshEntity* soil = Open.Entity(P.SoilEntities[1]);
  TFMOStep* step = F.EnumerateStepsOfPhase(Open.Phase(3)).ToArray()[0];
  auto coordinates = F.CreateNodeCoordinates(mesh);
  auto components = F.CreateMeshEntityComponentData(soil);
  auto displacement = F.CreateMeshEntityResultData(Open.Result(step, soil, rvDisplacement));

  // The corner nodes of each 6-node triangle, split into two primitives of two corners each.
  TFacadeManagedDataViewWithInitializer view(2);
  const std::int32_t corners[] = {0, 2, 1};
  // Each component has six nodes in the source, of which the view keeps three: reference 0 is
  // source node 0, reference 1 is node 2 and reference 2 is node 1. NodeCount is therefore 3 and
  // not 6.
  view.SetNodeInterpretation(6, corners);
  const std::int32_t first[] = {0, 2}, second[] = {2, 1};
  // A primitive is given as indices into the references above, not as source nodes. The first, {0,
  // 2}, means source nodes 0 and 1; the second, {2, 1}, means source nodes 1 and 2.
  view.AddPrimitiveResultDefinition(first);
  view.AddPrimitiveResultDefinition(second);
  EXPECT_EQ(view.NodeCount(), 3);
  EXPECT_EQ(view.PrimitiveCount(), 2u);
  EXPECT_EQ(view.NodeCountPerPrimitive(), 2);
  // The arguments are the primitive and then the node within it. Entry 0 of the second primitive
  // is reference 2, and corners[2] is 1.
  EXPECT_EQ(view.GetNodeIndexInPrimitive(1, 0), 1u);  // local index 2 of the references: source position 1

  // The walk takes plain pointers and its components point into the blocks, so the three data
  // objects must stay alive for as long as it is used.
  auto walk = view.EnumerateComponentsOfMeshEntity(coordinates.get(), components.get(), displacement.get());
  ASSERT_EQ(walk->Count(), P.SoilElements[1].size());
  // The address of the first stored value, used below to show that the walk points into the
  // original block and does not copy.
  const auto* values =
      static_cast<const double*>(TFMDMeshEntityResultDataWithInitializer::OwningStrategyOf(displacement.get())->Data());
  std::size_t c = 0;
  // MoveNext has to be called before the first Current, and it returns false after the last
  // component.
  while (walk->MoveNext()) {
    const auto component = walk->Current();
    const std::uint64_t element = P.SoilElements[1][c];
    EXPECT_EQ(component.FMeshDimension, 2);
    // The coordinates pointer leads to the block of the whole mesh, so its first value is the X of
    // node 1 for each component alike. The global node index selects the node within the block.
    EXPECT_EQ(component.FGlobalCoordinatesPtr[0], P.Mesh.Node(1).X);
    // Attributes advance by the full element, 6 nodes times 2 components, although the view keeps
    // only three nodes. The third component (c = 2) starts at values + 24.
    EXPECT_EQ(reinterpret_cast<const double*>(component.FAttributesPtr), values + c * 6 * 2);
    for (std::int32_t i = 0; i < 3; ++i)
      EXPECT_EQ(component.GetGlobalNodeIndex(i),
                P.Mesh.Connectivity[(element - 1) * 6 + static_cast<std::size_t>(corners[i])] - 1);
    EXPECT_THROW(component.GetGlobalNodeIndex(3), EListError);
    ++c;
  }
  EXPECT_EQ(c, P.SoilElements[1].size());
  // Without coordinates and result: the node numbers alone.
  auto bare = view.EnumerateComponentsOfMeshEntity(nullptr, components.get(), nullptr);
  ASSERT_TRUE(bare->MoveNext());
  // Leaving out the result gives a null attribute pointer, and leaving out the coordinates gives
  // dimension 0. Callers can tell from these what they may read.
  EXPECT_EQ(bare->Current().FAttributesPtr, nullptr);
  EXPECT_EQ(bare->Current().FMeshDimension, 0);
  // Blocks of another kind than asked for.
  EXPECT_THROW(view.EnumerateComponentsOfMeshEntity(nullptr, coordinates.get(), nullptr), EInvalidCast);
}

TEST(FacadeManagedDataView, WrongDefinitionsAreRefusedNamingTheValue) {
  EXPECT_EQ(MessageOf([] { TFacadeManagedDataView view; }), "This class should not be instantiated directly");
  TFacadeManagedDataViewWithInitializer view(1);
  // No primitive has been defined yet, so their size is unknown and reported as -1. The first
  // accepted definition fixes it.
  EXPECT_EQ(view.NodeCountPerPrimitive(), -1);
  const std::int32_t outside[] = {0, 3};
  // With three source nodes the valid references are 0 to 2. The view stays usable after the
  // refusal, as the correct call below shows.
  EXPECT_EQ(MessageOf([&] { view.SetNodeInterpretation(3, outside); }),
            "DataView invalid node interpretation: Node reference 3 while the count is 3");
  const std::int32_t references[] = {0, 1, 2};
  view.SetNodeInterpretation(3, references);
  const std::int32_t tooFar[] = {1, 3}, negative[] = {-1}, pair[] = {0, 1}, triple[] = {0, 1, 2};
  EXPECT_EQ(MessageOf([&] { view.AddPrimitiveResultDefinition(tooFar); }), "Local node index out of bounds: 3");
  EXPECT_EQ(MessageOf([&] { view.AddPrimitiveResultDefinition(negative); }), "Local node index out of bounds: -1");
  view.AddPrimitiveResultDefinition(pair);
  // The triple uses valid indices, but the pair accepted before it fixed the size at two nodes per
  // primitive.
  EXPECT_EQ(MessageOf([&] { view.AddPrimitiveResultDefinition(triple); }),
            "Unsupported primitive result definitions: different sizes encountered");
  // Only the pair was accepted; the refused definitions left nothing behind. The valid primitive
  // index is therefore 0 and the valid node indices are 0 and 1, which is why both calls below
  // throw.
  EXPECT_EQ(view.PrimitiveCount(), 1u);
  EXPECT_THROW(view.GetNodeIndexInPrimitive(1, 0), EListError);
  EXPECT_THROW(view.GetNodeIndexInPrimitive(0, 2), EListError);
}

TEST(ProjectDBFacadeChanges, InsertedRowsAreInTheStoreAndReadBackByAnotherFacade) {
  ScopedTempFolder folder;
  const TCanonicalDatabase& db = TriangleStripDatabase();
  const std::string file = CopyOf(db.File, folder, "inserts.db");
  TDBId phaseId = NullDBId;
  {
    TOpenFacade open(file, false);
    TProjectDBFacade& f = *open.Facade;
    TFMOPhase* parent = open.Phase(3);
    // The related rows are written in one transaction. Each insert also returns its object at
    // once, so the next one can hang on it: phase, then step, then result.
    f.BeginTransaction();
    TFMOPhase* phase = f.InsertPhase(open.Project(), 4, "Phase 4", parent);
    TFMOStep* step = f.InsertStep(1, phase);
    TFMOMeshEntity* soil = open.Entity(db.Project.SoilEntities[0]);
    // One pressure for each of the three stress points of each triangle.
    const std::vector<double> pressures(db.Project.SoilElements[0].size() * 3, -7.5);
    // The insert takes raw bytes, so the doubles are viewed as such and the length is given in
    // bytes, eight per value. The vector must live until the insert has returned.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(pressures.data());
    TFMOMeshEntityResult* result =
        f.InsertMeshEntityResult(1, crKernel, soil, step, rvActivePorePressure, dlStressPoint, diDouble,
                                 std::span<const std::uint8_t>(bytes, pressures.size() * sizeof(double)));
    f.EndTransaction();
    phaseId = IdOf(phase);
    EXPECT_EQ(phase->ParentPhase(), parent);
    EXPECT_EQ(f.StepCount(phase), 1);
    EXPECT_EQ(DoublesOf(*f.CreateMeshEntityResultData(result)), pressures);
    // Only a main phase gets an auxiliary phase.
    TFMOPhase* preview = f.InsertAuxiliaryPhase(phase, phtPreview);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(phase->GetAuxiliaryPhase(phtPreview), preview);
    // An auxiliary phase cannot have one of its own; the answer is null and not an exception.
    EXPECT_EQ(f.InsertAuxiliaryPhase(preview, phtInitialCondition), nullptr);
  }
  // The first facade was destroyed at the end of the block, so what is found now comes from the
  // file and not from objects in memory. Only the row id was carried over.
  TOpenFacade reread(file);
  TFMOPhase* phase = reread.Phase(4);
  ASSERT_NE(phase, nullptr);
  EXPECT_EQ(IdOf(phase), phaseId);
  EXPECT_EQ(phase->ParentPhase(), reread.Phase(3));
  EXPECT_NE(phase->GetAuxiliaryPhase(phtPreview), nullptr);
  EXPECT_EQ(phase->GetAuxiliaryPhase(phtInitialCondition), nullptr);
  TFMOStep* step = reread.Facade->EnumerateStepsOfPhase(phase).ToArray().at(0);
  EXPECT_NE(reread.Result(step, reread.Entity(db.Project.SoilEntities[0]), rvActivePorePressure), nullptr);
}

TEST(ProjectDBFacadeChanges, EveryKindOfInsertMakesItsObjectAndReadsBack) {
  ScopedTempFolder folder;
  const TCanonicalDatabase& db = TriangleStripDatabase();
  const std::string file = CopyOf(db.File, folder, "more-inserts.db");
  const TGUID projectGuid = CanonicalGuid(90);
  const TGUID rockGuid = CanonicalGuid(91);
  const TGUID weatheredGuid = CanonicalGuid(92);
  const TGUID featureGuid = CanonicalGuid(93);
  const double load = 12.5;
  // A view of the eight bytes of load, which must stay alive while the span is in use. The same
  // bytes serve the feature parameters, the phase parameter and the mesh-less result.
  const std::span<const std::uint8_t> loadBytes(reinterpret_cast<const std::uint8_t*>(&load), sizeof load);
  // Three nodes in two dimensions, stored as x and y pairs: (0, 0), (1, 0) and (0, 1). This
  // matches the dimension 2 and node count 3 given to InsertMesh.
  const std::vector<double> coordinates{0, 0, 1, 0, 0, 1};
  {
    TOpenFacade open(file, false);
    TProjectDBFacade& f = *open.Facade;
    TFMOPhase* phase = open.Phase(3);
    ASSERT_NE(phase, nullptr);
    TFMOMesh* mesh = f.EnumerateMeshesOfProject(open.Project()).ToArray().at(0);
    TFMOMeshEntity* soil = open.Entity(db.Project.SoilEntities[0]);
    f.BeginTransaction();

    TFMOMaterial* rock = f.InsertMaterial(open.Project(), "Rock", rockGuid);
    // The parent is passed as an object, so it has to be inserted first.
    TFMOMaterial* weathered = f.InsertMaterial(open.Project(), "Weathered rock", weatheredGuid, rock);
    EXPECT_EQ(rock->Name(), "Rock");
    EXPECT_EQ(rock->Project(), open.Project());
    EXPECT_EQ(weathered->ParentMaterial(), rock);
    EXPECT_EQ(f.GetMaterialByGUID(weatheredGuid), weathered);

    TFMOMeshComponentType* pointType = f.InsertMeshComponentType("Point", metNodeOrder0, imtNoIntegration);
    EXPECT_EQ(pointType->Description(), "Point");
    EXPECT_EQ(pointType->MeshElementType(), metNodeOrder0);
    EXPECT_EQ(pointType->IntegrationMethodType(), imtNoIntegration);
    // An entity with one component made of a single node, node 2, so the connectivity holds just
    // one number.
    TFMOMeshEntity* point =
        f.InsertMeshEntity(mesh, pointType, "PointLoad_2", crInput, appFullElement, 1, std::vector<std::uint64_t>{2});
    EXPECT_EQ(point->Mesh(), mesh);
    EXPECT_EQ(point->MeshComponentType(), pointType);
    EXPECT_EQ(point->Name(), "PointLoad_2");
    EXPECT_EQ(point->ComponentCount(), 1u);
    EXPECT_EQ(point->Creator(), crInput);
    f.InsertMeshEntityInterconnectivity(point, soil, icIsAttachedTo);
    EXPECT_EQ(f.EnumerateConnectedMeshEntitiesOfSource(point, icIsAttachedTo).ToArray(),
              std::vector<TFMOMeshEntity*>{soil});

    TFMOStagedUserFeature* feature =
        f.InsertStagedUserFeature("PointLoad_2", featureGuid, point, ToDatabaseId(mstLoad));
    EXPECT_EQ(feature->MeshEntity(), point);
    EXPECT_EQ(feature->StructureType(), mstLoad);
    EXPECT_EQ(feature->Identification(), featureGuid);
    // The material is given by GUID and resolved to the object inserted above, so the rock must
    // exist before the state.
    TFMOStagedUserFeaturePhaseState* state = f.InsertStagedUserFeaturePhaseState(phase, feature, true, rockGuid);
    EXPECT_EQ(state->Phase(), phase);
    EXPECT_EQ(state->Material(), rock);
    EXPECT_EQ(f.PhaseStateForStagedUserFeature(feature, phase), state);
    EXPECT_TRUE(f.IsStagedUserFeatureEnabled(feature, phase));

    TFMOStagedUserFeatureGlobalParameter* global =
        f.InsertSUFGlobalParameter(ptLoadValues, crInput, feature, dlMeshEntity, 1, diDouble, loadBytes);
    // Same type, feature and value as the one before it; only the parent differs. The enumeration
    // below counts both, so nested parameters are listed along with those at the top.
    TFMOStagedUserFeatureGlobalParameter* nested =
        f.InsertSUFGlobalParameter(ptLoadValues, crInput, feature, dlMeshEntity, 1, diDouble, loadBytes, global);
    EXPECT_EQ(global->StagedUserFeature(), feature);
    EXPECT_EQ(global->ParentParameter(), nullptr);
    EXPECT_EQ(nested->ParentParameter(), global);
    EXPECT_EQ(f.EnumerateSUFGlobalParameters(feature).ToArray().size(), 2u);
    // Belongs to the state of the feature in one phase, where the global parameters belong to the
    // feature itself.
    TFMOStagedUserFeaturePhaseParameter* phaseParameter =
        f.InsertSUFPhaseParameter(ptLoadValues, crKernel, state, dlMeshEntity, 1, diDouble, loadBytes);
    EXPECT_EQ(phaseParameter->SUFPhaseState(), state);
    EXPECT_EQ(phaseParameter->Creator(), crKernel);
    EXPECT_EQ(f.EnumerateSUFPhaseParameters(state).ToArray(),
              std::vector<TFMOStagedUserFeaturePhaseParameter*>{phaseParameter});

    TFMOStep* step = f.EnumerateStepsOfPhase(phase).ToArray().at(0);
    TFMOMeshlessResult* factor = f.InsertMeshlessResult(1, crKernel, step, rvArcLengthFactor, diDouble, loadBytes);
    EXPECT_EQ(factor->Step(), step);
    EXPECT_EQ(f.GetMeshlessResultOfStepWithVariableId(step, rvArcLengthFactor), factor);
    // The component size is not passed in. One double of eight bytes gives a size of 1.
    EXPECT_EQ(factor->ComponentSize(), 1);
    EXPECT_EQ(factor->DataInterpretation(), diDouble);

    TFMOProject* second = f.InsertProject(projectGuid);
    EXPECT_EQ(second->Identification(), projectGuid);
    f.InsertPhase(second, 0, "Initial phase");  // a project is read from its one root phase
    TFMOMesh* secondMesh = f.InsertMesh(second, 2, 3, coordinates);
    EXPECT_EQ(secondMesh->Project(), second);
    EXPECT_EQ(secondMesh->Dimension(), 2);
    EXPECT_EQ(secondMesh->NodeCount(), 3);
    f.EndTransaction();
  }

  // Another facade finds every row.
  TOpenFacade reread(file);
  TProjectDBFacade& f = *reread.Facade;
  // Makes the facade read the project before the lookups by GUID below. The file now holds two
  // projects, and GetProject still gives the canonical one, to which the phase and entities used
  // here belong.
  ASSERT_NE(reread.Project(), nullptr);
  TFMOMaterial* weathered = f.GetMaterialByGUID(weatheredGuid);
  ASSERT_NE(weathered, nullptr);
  ASSERT_NE(weathered->ParentMaterial(), nullptr);
  EXPECT_EQ(weathered->ParentMaterial()->Name(), "Rock");
  const std::vector<TFMOStagedUserFeature*> features = f.EnumerateStagedUserFeatures(featureGuid).ToArray();
  // An assertion rather than an expectation, since features[0] is used from here on.
  ASSERT_EQ(features.size(), 1u);
  TFMOMeshEntity* point = features[0]->MeshEntity();
  ASSERT_NE(point, nullptr);
  EXPECT_EQ(point->Name(), "PointLoad_2");
  EXPECT_EQ(point->MeshComponentType()->MeshElementType(), metNodeOrder0);
  EXPECT_EQ(f.EnumerateConnectedMeshEntitiesOfSource(point, icIsAttachedTo).ToArray(),
            std::vector<TFMOMeshEntity*>{reread.Entity(db.Project.SoilEntities[0])});
  EXPECT_EQ(f.EnumerateSUFGlobalParameters(features[0]).ToArray().size(), 2u);
  TFMOPhase* phase = reread.Phase(3);
  TFMOStagedUserFeaturePhaseState* state = f.PhaseStateForStagedUserFeature(features[0], phase);
  ASSERT_NE(state, nullptr);
  EXPECT_TRUE(state->IsEnabled());
  ASSERT_NE(state->Material(), nullptr);
  EXPECT_EQ(state->Material()->GUID(), rockGuid);
  EXPECT_EQ(f.EnumerateSUFPhaseParameters(state).ToArray().size(), 1u);
  TFMOStep* step = f.EnumerateStepsOfPhase(phase).ToArray().at(0);
  EXPECT_NE(f.GetMeshlessResultOfStepWithVariableId(step, rvArcLengthFactor), nullptr);
  // The new project in a facade of its own: every project has a null material, and one store
  // takes one material of a GUID.
  TOpenFacade other(file);
  TFMOProject* second = other.Facade->GetProjectByGUID(projectGuid);
  ASSERT_NE(second, nullptr);
  const std::vector<TFMOMesh*> meshes = other.Facade->EnumerateMeshesOfProject(second).ToArray();
  ASSERT_EQ(meshes.size(), 1u);
  EXPECT_EQ(meshes[0]->NodeCount(), 3);
}

TEST(ProjectDBFacadeBadInput, AConnectionToAnEntityNotReadIsLeftOut) {
  const TCanonicalDatabase& db = TriangleStripDatabase();
  ScopedTempFolder folder;
  const std::string file = CopyOf(db.File, folder, "links.db");
  // The link leads from a load that is read to the entity without components, which is not. The
  // connection must disappear without an error and without a null entry in the enumeration.
  ExecuteRawSql(file, "INSERT INTO mesh_entity_link(source_id, target_id, link_type) VALUES (" +
                          std::to_string(db.Project.LoadEntity) + ", " + std::to_string(db.Project.EmptyEntity) + ", " +
                          std::to_string(ToDatabaseId(icIsAttachedTo)) + ")");
  TOpenFacade open(file);
  ASSERT_NE(open.Project(), nullptr);
  EXPECT_TRUE(open.Facade->EnumerateConnectedMeshEntitiesOfSource(open.Entity(db.Project.LoadEntity), icIsAttachedTo)
                  .ToArray()
                  .empty());
}

TEST(ProjectDBFacadeBadInput, AParameterWhoseParentNoRowHasGetsAPlaceholderParent) {
  const TCanonicalDatabase& db = TriangleStripDatabase();
  ScopedTempFolder folder;
  const std::string file = CopyOf(db.File, folder, "orphan.db");
  // Any parameter with a parent will do. A zero would mean that there is none and that the update
  // below would change nothing.
  const long long child = QueryRawInteger(file, "SELECT id FROM phase_parameter WHERE parent_id IS NOT NULL LIMIT 1");
  ASSERT_NE(child, 0);
  ExecuteRawSql(file, "UPDATE phase_parameter SET parent_id = 9999 WHERE id = " + std::to_string(child));
  TOpenFacade open(file);
  TFMOPhaseParameter* orphan = nullptr;
  // The parameter is known only by its row id, so the parameters of the main phases are searched
  // for it.
  for (TFMOPhase* phase : open.Facade->EnumeratePhasesOfProject(open.Project()))
    for (TFMOPhaseParameter* parameter : open.Facade->EnumeratePhaseParameters(phase))
      if (IdOf(parameter) == static_cast<TDBId>(child)) orphan = parameter;
  ASSERT_NE(orphan, nullptr);
  TFMOPhaseParameter* placeholder = orphan->ParentParameter();
  ASSERT_NE(placeholder, nullptr);
  // The placeholder carries the id that the child refers to and takes over the child's parameter
  // type. It has no data and no parent of its own, so code that walks up the parents ends there.
  EXPECT_EQ(IdOf(placeholder), 9999u);
  EXPECT_EQ(placeholder->ParameterType(), orphan->ParameterType());
  EXPECT_EQ(placeholder->DataInterpretation(), diNone);
  EXPECT_EQ(placeholder->ParentParameter(), nullptr);
}

TEST(ProjectDBFacadeReadTransaction, KeepsWritersOutForItsLifeAndNeedsAConnection) {
  ScopedTempFolder folder;
  const std::string file = CopyOf(TriangleStripDatabase().File, folder, "read.db");
  const std::string insert = "INSERT INTO project(guid) VALUES('{5A1E0000-0000-4000-8000-0000000000AB}')";
  TOpenFacade open(file, true);
  {
    // Two transactions on one facade may nest. The inner one is destroyed first, and the lock must
    // be gone once both have ended.
    const TProjectDBReadTransaction outer(*open.Facade);
    const TProjectDBReadTransaction inner(*open.Facade);
    // The first read takes the lock.
    open.Facade->EnumerateProjects();
    // The insert runs on a connection of its own and fails because the read transaction still
    // holds its lock.
    EXPECT_THROW(ExecuteRawSql(file, insert), std::runtime_error);
  }
  // The same statement now succeeds. A lock left behind would make it throw and fail the test.
  ExecuteRawSql(file, insert);
  // Without a connection there is nothing to lock; ending after a disconnect is no error.
  TProjectDBFacade unconnected;
  { const TProjectDBReadTransaction none(unconnected); }
  {
    const TProjectDBReadTransaction cut(*open.Facade);
    // Disconnects while the transaction object still lives, so its destructor runs at the end of
    // the block without a connection and must not throw.
    open.Facade->Disconnect();
  }
}
