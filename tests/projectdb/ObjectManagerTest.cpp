/*
 * Checks the manager's queries, above all how they trigger result generators. A generator is tied
 * to an entity and a step and stays pending in the cache until a query whose scope covers it runs
 * it; its results then enter the stores and later queries find them there. StepHasResult and
 * direct reads of cache or container run nothing, so the tests use them to look at the state
 * without changing it.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "tests/support/MessageOf.h"
#include "tests/support/ObjectStoreFixture.h"

using namespace qvx;
using namespace qvx::TProjectDB;
using qvx::test::MessageOf;
using qvx::test::TObjectStoreFixture;

namespace object_manager_test {

// Copies what an enumerator yields into a vector, keeping the order, so that a whole answer can be
// compared at once and kept while later queries run.
template <class T>
std::vector<T*> Walk(TFMOChildEnumerator<T> AEnumerator) {
  std::vector<T*> items;
  for (T* item : AEnumerator) items.push_back(item);
  return items;
}

// Keeps order and duplicates, so a comparison also checks the sequence of the results.
std::vector<TResultVariable> VariablesOf(const std::vector<TFMOMeshEntityResult*>& AResults) {
  std::vector<TResultVariable> variables;
  for (const TFMOMeshEntityResult* result : AResults) variables.push_back(result->ResultVariable());
  return variables;
}

}  // namespace object_manager_test

using namespace object_manager_test;

// Built without the fixture, which already holds a project: the answer has to be seen with none
// (null), one (that project) and two (an exception).
TEST(ObjectManager, GetProjectAnswersForExactlyOneProject) {
  TFacadeManagedObjectsManager_WriteAccess manager;
  // The factory works on the manager's own container and cache, which is why its projects show up
  // in the manager at once.
  TFacadeManagedObjectsFactory factory(manager.FacadeManagedObjectsContainer(), manager.FacadeManagedObjectsCache());
  EXPECT_EQ(manager.GetProject(), nullptr);
  TFMOProject* project = factory.CreateProject(1, TGUID{1, 0, 0, {}});
  EXPECT_EQ(manager.GetProject(), project);
  factory.CreateProject(2, TGUID{2, 0, 0, {}});
  EXPECT_EQ(MessageOf([&] { manager.GetProject(); }), "More than one project is available.");
  EXPECT_THROW(manager.GetProject(), EFacadeManagedObjectsManager);
  EXPECT_EQ(manager.GetProjectCount(), 2);
  // With two projects the lookup by GUID still works, as it has no need to choose.
  EXPECT_EQ(manager.GetProjectByGuid(TGUID{1, 0, 0, {}}), project);
}

TEST(ObjectManager, AnswersFromTheStoresWithEmptyAnswersForUnknownParents) {
  TObjectStoreFixture f;
  auto& m = f.Manager;
  EXPECT_EQ(m.GetPhaseCount(f.Project), 2);
  EXPECT_EQ(Walk(m.GetSubPhasesEnumerator(f.Initial)), std::vector<TFMOPhase*>{f.Excavation});
  EXPECT_EQ(m.GetStepCount(f.Excavation), 2);
  // Step numbers here are global: the initial step has 0, so 1 is the first step of the
  // excavation.
  EXPECT_EQ(m.GetStepByNumber(f.Project, 1), f.ExcavationStep1);
  EXPECT_EQ(m.GetMeshEntityCount(f.Mesh), 2);
  EXPECT_EQ(m.GetMeshEntityByID(12), f.Plate);
  EXPECT_EQ(m.GetMeshComponentTypeByID(2), f.Lines);
  // An unknown identifier gives null, a parent without children gives a count of 0 or an empty
  // enumerator; none of these throws.
  EXPECT_EQ(m.GetMeshEntityByID(99), nullptr);
  EXPECT_EQ(m.GetMeshlessResultCount(f.InitialStep), 0);
  EXPECT_EQ(m.GetStagedUserFeaturesCount(f.Soil), 0);
  EXPECT_TRUE(Walk(m.GetStagedUserFeaturesEnumeratorByGUID(TGUID{8, 0, 0, {}})).empty());
  EXPECT_EQ(m.GetSubPhaseCount(f.Excavation), 0);
}

TEST(ObjectManager, StepHasResultDoesNotRunGeneratorsWhileCountsDo) {
  TObjectStoreFixture f;
  // One generator announces two variables, so a single run yields two results.
  f.Generator(f.Soil, f.InitialStep, {rvStrain, rvEffectiveStress});
  // The pending generator does not count as a result. The count below runs it, and the same
  // question is then answered with true.
  EXPECT_FALSE(f.Manager.StepHasResult(f.InitialStep));
  EXPECT_EQ(f.Manager.GetMeshEntityResultsInStepCount(f.InitialStep), 2);
  EXPECT_TRUE(f.Manager.StepHasResult(f.InitialStep));
  const auto results = Walk(f.Manager.GetMeshEntityResultsInStepEnumerator(f.InitialStep));
  EXPECT_EQ(VariablesOf(results), (std::vector<TResultVariable>{rvStrain, rvEffectiveStress}));
  for (const TFMOMeshEntityResult* result : results) {
    EXPECT_EQ(result->Creator(), crDerivedResultsGenerator);
    EXPECT_GE(TFMOId::Get(result), FirstInMemoryDBId);
  }
}

// One stored result and two generators of the initial step make 3. The excavation step's generator
// lies outside the query.
TEST(ObjectManager, GeneratorsRunOncePerStep) {
  TObjectStoreFixture f;
  f.StoredResult(1, f.Soil, f.InitialStep, rvDisplacement);
  f.Generator(f.Soil, f.InitialStep, {rvStrain});
  f.Generator(f.Plate, f.InitialStep, {rvStrain});
  f.Generator(f.Soil, f.ExcavationStep1, {rvStrain});
  EXPECT_EQ(f.Manager.GetMeshEntityResultsInStepCount(f.InitialStep), 3);
  const auto first = Walk(f.Manager.GetMeshEntityResultsInStepEnumerator(f.InitialStep));
  EXPECT_EQ(f.Manager.GetMeshEntityResultsInStepCount(f.InitialStep), 3);
  // The comparison is by pointer: the second walk must give the very same objects, not equal new
  // ones.
  EXPECT_EQ(Walk(f.Manager.GetMeshEntityResultsInStepEnumerator(f.InitialStep)), first);
  // Another scope covering the same generators does not run them again.
  EXPECT_EQ(f.Manager.GetMeshEntityResultsOfMeshEntityInStepCount(f.InitialStep, f.Soil), 2);
  EXPECT_EQ(f.Container.FMOMeshEntityResults().Count(), 3);
  // The other step's generator is still pending.
  EXPECT_FALSE(f.Manager.StepHasResult(f.ExcavationStep1));
  // The soil had two generators. The one of the initial step has run and is gone from the list,
  // which leaves one.
  EXPECT_EQ(f.Cache.GetMeshEntityResultGeneratorsOfMeshEntity(f.Soil).Count(), 1);
}

TEST(ObjectManager, QueryByEntityRunsAllItsPendingGenerators) {
  TObjectStoreFixture f;
  for (TFMOStep* step : {f.InitialStep, f.ExcavationStep1, f.ExcavationStep2}) {
    f.Generator(f.Soil, step, {rvStrain});
    f.Generator(f.Plate, step, {rvForces});
  }
  // The query covers the soil in all three steps, so three of the six generators run.
  EXPECT_EQ(f.Manager.GetMeshEntityResultsOfMeshEntityCount(f.Soil), 3);
  EXPECT_TRUE(f.Cache.GetMeshEntityResultGeneratorsOfMeshEntity(f.Soil).empty());
  std::set<TFMOStep*> steps;
  for (TFMOMeshEntityResult* result : Walk(f.Manager.GetMeshEntityResultsOfMeshEntityEnumerator(f.Soil)))
    steps.insert(result->Step());
  // Three distinct steps show that each result was attached to the step of its own generator.
  EXPECT_EQ(steps.size(), 3u);
  // The plate's generators are untouched; a query of a step runs the rest of it.
  EXPECT_EQ(f.Cache.GetMeshEntityResultGeneratorsOfMeshEntity(f.Plate).Count(), 3);
  // The two results are the soil's strain, made by the earlier query, and the plate's forces, made
  // now. This takes the plate's pending generators from 3 to 2.
  EXPECT_EQ(f.Manager.GetMeshEntityResultsInStepCount(f.ExcavationStep2), 2);
  EXPECT_EQ(f.Cache.GetMeshEntityResultGeneratorsOfMeshEntity(f.Plate).Count(), 2);
  // A query narrowed to step, entity and variable runs the matching generator as well, leaving the
  // one of the first excavation step.
  const auto forces = Walk(f.Manager.GetMeshEntityResultOfStepWithVariableEnumerator(f.InitialStep, f.Plate, rvForces));
  ASSERT_EQ(forces.size(), 1u);
  EXPECT_EQ(forces[0]->MeshEntity(), f.Plate);
  EXPECT_TRUE(f.Cache.GetMeshEntityResultGeneratorsOfMeshEntity(f.Plate).Count() == 1);
}

TEST(ObjectManager, AGeneratorThatFailsStaysPendingAndRegistersNothing) {
  TObjectStoreFixture f;
  f.Generator(f.Soil, f.InitialStep, {rvStrain});
  // A generator whose results cannot be made.
  auto failing = std::make_unique<TMeshEntityResultGenerator>(
      [](TDBId, TFMOMeshEntity*, TFMOStep*, std::uint64_t, TCreator, TResultVariable, TDataLayout,
         TDataInterpretation) -> std::unique_ptr<TFMOMeshEntityResult> { throw EFacadeManagedObjectsManager("down"); },
      f.Plate, f.InitialStep, std::vector<TMeshEntityResultGenerator::TResultDescriptor>{},
      std::vector<TResultVariable>{rvForces});
  // A generator built by hand needs both calls: the container takes ownership, and the link in the
  // cache lets queries of the step find it.
  TMeshEntityResultGenerator* generator = f.Container.AddMeshEntityResultGenerator(std::move(failing));
  f.Cache.AddChild(f.InitialStep, generator);
  EXPECT_EQ(MessageOf([&] { f.Manager.GetMeshEntityResultsInStepCount(f.InitialStep); }), "down");
  // The query is all or nothing: the soil's generator could have delivered, yet no result is
  // registered and both generators stay pending, so the query can be repeated.
  EXPECT_EQ(f.Container.FMOMeshEntityResults().Count(), 0);
  EXPECT_EQ(f.Cache.GetMeshEntityResultGeneratorsInStep(f.InitialStep).Count(), 2);
}

TEST(ObjectManager, ResultsByIndexerCoverStoredResultsOfTheStep) {
  TObjectStoreFixture f;
  TFMOMeshEntityResult* soil = f.StoredResult(1, f.Soil, f.InitialStep, rvDisplacement);
  TFMOMeshEntityResult* plate = f.StoredResult(2, f.Plate, f.InitialStep, rvDisplacement);
  // It announces the same variable as the stored results, so the variable alone cannot keep its
  // result out of the answer below.
  f.Generator(f.Soil, f.InitialStep, {rvDisplacement});
  const auto nodal = Walk(
      f.Manager.GetMeshEntityResultsOfStepWithResultIndexer(f.InitialStep, {rvDisplacement, 2, dlNodal, diDouble}));
  // Results of different entities share one indexer, which describes the kind of array and not its
  // owner.
  EXPECT_EQ(nodal, (std::vector<TFMOMeshEntityResult*>{soil, plate}));
  // The query ran the step's generator: its announced result is listed, but not
  // under an indexer.
  EXPECT_EQ(f.Manager.GetMeshEntityResultsOfMeshEntityInStepCount(f.InitialStep, f.Soil), 2);
}
