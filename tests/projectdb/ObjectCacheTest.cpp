/*
 * Exercises the cache that indexes project objects by class and identifier, by GUID, by step
 * number and by parent. Objects enter through RegisterObject, AddChild or the factory, and one
 * object can sit in several lists at once. A duplicate key is refused with EListError only after
 * some of those lists are filled, so a refused call can still leave entries behind. The removal
 * tests go the other way: they put objects into many lists, remove a phase, step, entity or
 * generator, and ask Mentions whether its address survives anywhere. TObjectStoreFixture supplies
 * the starting project with its two phases and three steps.
 */
#include <gtest/gtest.h>

#include <vector>

#include "runtime/Exceptions.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ObjectStoreFixture.h"

using namespace qvx;
using namespace qvx::TProjectDB;
using qvx::test::Items;
using qvx::test::MessageOf;
using qvx::test::TObjectStoreFixture;

namespace object_cache_test {

// Everything that hangs below a phase, made through the factory, and the
// questions that leave lists under its objects in the cache.
struct TPhaseContents {
  // Held as plain addresses because steps, results, generators, parameters and states are mixed
  // here; they are only passed to Mentions and not used as objects.
  std::vector<const void*> Objects;

  // The phase must already have its steps in the cache, since the contents are made for each step
  // found there. The feature may be shared between phases.
  TPhaseContents(TObjectStoreFixture& f, TFMOPhase* APhase, TFMOStagedUserFeature* AFeature) {
    auto& cache = f.Cache;
    for (TFMOStep* step : Items(cache.GetStepsOfPhase(APhase))) {
      Objects.push_back(step);
      Objects.push_back(f.StoredResult(NullDBId, f.Soil, step, rvDisplacement));
      Objects.push_back(f.Factory.CreateMeshlessResult(NullDBId, step, 1, crKernel, rvTime, diDouble));
      Objects.push_back(f.Generator(f.Plate, step, {rvStrain}));
      // The answers are dropped on purpose: asking is what leaves lists in the cache. Only the
      // second question matches something made above; the others ask for the plate's stored
      // results, a strain result and the soil's generators, none of which this constructor makes.
      cache.GetMeshEntityResultsOfMeshEntityInStep(step, f.Plate);
      cache.GetMeshEntityResultOfStepWithVariable(step, f.Soil, rvDisplacement);
      cache.GetMeshEntityResultsOfStepWithResultIndexer(step, {rvStrain, 3, dlNodal, diDouble});
      cache.GetMeshEntityResultGeneratorsOfMeshEntityInStep(step, f.Soil);
    }
    Objects.push_back(
        f.Factory.CreatePhaseParameter(NullDBId, APhase, ppDeformationCalculationData, crInput, diNone, nullptr));
    // The state is kept in a variable because the phase parameter below hangs on it rather than
    // directly on the phase.
    TFMOStagedUserFeaturePhaseState* state =
        f.Factory.CreateStagedUserFeaturePhaseState(NullDBId, APhase, AFeature, true, nullptr);
    Objects.push_back(state);
    Objects.push_back(f.Factory.CreateStagedUserFeaturePhaseParameter(NullDBId, state, ptInterfaceThickness, crInput,
                                                                      dlMeshEntity, 1, diDouble, nullptr));
  }
};

}  // namespace object_cache_test

using namespace object_cache_test;

TEST(ObjectCache, RegistryTellsClassesApartAndRefusesASecondEntry) {
  TObjectStoreFixture f;
  // The fixture's mesh, component type and project all carry identifier 1.
  EXPECT_EQ(f.Cache.GetRegisteredObject(&TFMOMeshWithID::StaticClassType(), 1), f.Mesh);
  EXPECT_EQ(f.Cache.GetRegisteredObject(&TFMOProjectWithID::StaticClassType(), 1), f.Project);
  EXPECT_EQ(f.Cache.GetRegisteredObject(&TFMOMeshWithID::StaticClassType(), 2), nullptr);
  // The mesh already entered under identifier 1 through the fixture, so even registering the very
  // same object again is refused instead of ignored.
  EXPECT_EQ(MessageOf([&] { f.Cache.RegisterObject(1, f.Mesh); }), "Duplicates not allowed");
  EXPECT_THROW(f.Cache.RegisterObject(1, f.Mesh), EListError);

  // A second project of a known GUID: registered by class and identifier, then refused.
  TFMOProjectWithID twin(2, f.Project->Identification());
  EXPECT_THROW(f.Cache.RegisterObject(2, &twin), EListError);
  EXPECT_EQ(f.Cache.GetRegisteredObject(&TFMOProjectWithID::StaticClassType(), 2), &twin);
  // The GUID still leads to the first project, although the twin can now be found by class and
  // identifier. A caller that catches the error must not assume the registry is unchanged.
  EXPECT_EQ(f.Cache.GetProjectByGuid(f.Project->Identification()), f.Project);
}

TEST(ObjectCache, MainPhaseStepsAreNumberedProjectWide) {
  TObjectStoreFixture f;
  // Numbers run on across phases: 0 is the initial phase's step, 1 and 2 belong to the excavation,
  // so a number together with the project is enough to find a step.
  EXPECT_EQ(f.Cache.GetStepByNumber(f.Project, 0), f.InitialStep);
  EXPECT_EQ(f.Cache.GetStepByNumber(f.Project, 2), f.ExcavationStep2);
  EXPECT_EQ(f.Cache.GetLastStepNumber(f.Project), 2);

  // A step whose number is taken is listed under its phase, then refused; the
  // project's last number stays.
  TFMOStepWithID clash(99, f.Excavation, 3, 1);
  // The clash carries global number 1, already held by ExcavationStep1. The phase lists are filled
  // before the number is checked, so the excavation goes from 2 steps to 3 in spite of the
  // exception.
  EXPECT_EQ(MessageOf([&] { f.Cache.AddChild(f.Excavation, &clash); }), "Duplicates not allowed");
  EXPECT_EQ(f.Cache.GetStepsOfPhase(f.Excavation).Count(), 3);
  EXPECT_TRUE(f.Cache.GetManagedObjectsOfPhase(f.Excavation).Contains(&clash));
  EXPECT_EQ(f.Cache.GetStepByNumber(f.Project, 1), f.ExcavationStep1);
  EXPECT_EQ(f.Cache.GetLastStepNumber(f.Project), 2);

  // A project without main-phase steps: -1.
  TFMOProjectWithID other(5, TGUID{5, 0, 0, {}});
  EXPECT_EQ(f.Cache.GetLastStepNumber(&other), -1);
  // Asking again gives the same answer, so the first question does not itself start the numbering.
  EXPECT_EQ(f.Cache.GetLastStepNumber(&other), -1);
}

TEST(ObjectCache, UniqueKeysRefuseASecondEntryAfterTheListsAreFilled) {
  TObjectStoreFixture f;
  // One mesh-less result per variable and step: the second is listed under the
  // step, but reaches neither the variable's key nor the phase's objects.
  TFMOMeshlessResult* time = f.Factory.CreateMeshlessResult(NullDBId, f.InitialStep, 1, crKernel, rvTime, diDouble);
  // The interpretation differs, diFloat against diDouble, but it is not part of the key: step and
  // variable alone make this a duplicate.
  EXPECT_THROW(f.Factory.CreateMeshlessResult(NullDBId, f.InitialStep, 1, crKernel, rvTime, diFloat), EListError);
  EXPECT_EQ(f.Cache.GetMeshlessResultsOfStep(f.InitialStep).Count(), 2);
  EXPECT_EQ(f.Cache.GetMeshlessResultOfStepWithVariableId(f.InitialStep, rvTime), time);
  EXPECT_EQ(f.Cache.GetMeshlessResultOfStepWithVariableId(f.InitialStep, rvSumMStage), nullptr);
  int meshless = 0;
  // Each mesh-less result in the phase's list adds 1. The step lists 2 of them and the phase only
  // 1, which shows how far the refused object got.
  for (TDBFacadeManagedObject* object : f.Cache.GetManagedObjectsOfPhase(f.Initial))
    meshless += dynamic_cast<TFMOMeshlessResult*>(object) != nullptr;
  EXPECT_EQ(meshless, 1);

  // One phase state per feature and phase.
  TFMOStagedUserFeature* feature = f.Factory.CreateStagedUserFeature(NullDBId, "soil", TGUID{3, 0, 0, {}}, f.Soil, 1);
  TFMOStagedUserFeaturePhaseState* state =
      f.Factory.CreateStagedUserFeaturePhaseState(NullDBId, f.Initial, feature, true, nullptr);
  // The differing flag does not make this another state, because the key is only the feature and
  // the phase. The first state stays the answer, and a phase without a state gives null.
  EXPECT_THROW(f.Factory.CreateStagedUserFeaturePhaseState(NullDBId, f.Initial, feature, false, nullptr), EListError);
  EXPECT_EQ(f.Cache.GetPhaseStateForStagedUserFeatureInPhase(feature, f.Initial), state);
  EXPECT_EQ(f.Cache.GetPhaseStateForStagedUserFeatureInPhase(feature, f.Excavation), nullptr);

  // One material per GUID.
  const TGUID clay{9, 9, 9, {}};
  TFMOMaterial* material = f.Factory.CreateMaterial(NullDBId, f.Project, "clay", clay, nullptr);
  // A different name does not help: the GUID alone decides, and the first material keeps it.
  EXPECT_THROW(f.Factory.CreateMaterial(NullDBId, f.Project, "clay again", clay, nullptr), EListError);
  EXPECT_EQ(f.Cache.GetMaterialByGUID(clay), material);
}

TEST(ObjectCache, RootPhasesAreTheSubPhasesOfNull) {
  TObjectStoreFixture f;
  // Only direct children are listed. The excavation hangs below the initial phase, so it is
  // missing here, while the project's list further down holds both levels.
  EXPECT_EQ(Items(f.Cache.GetSubPhasesOfPhase(nullptr)), std::vector<TFMOPhase*>{f.Initial});
  EXPECT_EQ(Items(f.Cache.GetSubPhasesOfPhase(f.Initial)), std::vector<TFMOPhase*>{f.Excavation});
  EXPECT_EQ(Items(f.Cache.GetPhasesOfProject(f.Project)), (std::vector<TFMOPhase*>{f.Initial, f.Excavation}));
}

TEST(ObjectCache, ResultsOfAVariableAreListedPerStepAndEntity) {
  TObjectStoreFixture f;
  TFMOMeshEntityResult* nodal = f.StoredResult(1, f.Soil, f.InitialStep, rvDisplacement);
  TFMOMeshEntityResult* points =
      f.Factory.CreateMeshEntityResult(2, f.Soil, f.InitialStep, 2, crKernel, rvDisplacement, dlStressPoint, diDouble);
  f.StoredResult(3, f.Soil, f.InitialStep, rvStrain);
  // Held by reference, so the additions made below show up in it. Layout plays no part in the
  // choice: nodal and stress point results are both listed, in the order made, and the strain
  // result is left out.
  const auto& list = f.Cache.GetMeshEntityResultOfStepWithVariable(f.InitialStep, f.Soil, rvDisplacement);
  EXPECT_EQ(Items(list), (std::vector<TFMOMeshEntityResult*>{nodal, points}));
  // The list is kept up to date once handed out.
  TFMOMeshEntityResult* later = f.StoredResult(4, f.Soil, f.InitialStep, rvDisplacement);
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list[2], later);
  // A result added twice is listed twice per variable, once per step and entity.
  TFMOMeshEntityResult* strain = f.StoredResult(5, f.Soil, f.ExcavationStep1, rvStrain);
  // StoredResult has already listed this result, so this is its second entry. The list per
  // variable takes it again and grows to 2, while the list per step and entity stays at 1.
  f.Cache.AddChild(f.Soil, f.ExcavationStep1, strain);
  EXPECT_EQ(Items(f.Cache.GetMeshEntityResultOfStepWithVariable(f.ExcavationStep1, f.Soil, rvStrain)),
            (std::vector<TFMOMeshEntityResult*>{strain, strain}));
  EXPECT_EQ(f.Cache.GetMeshEntityResultsOfMeshEntityInStep(f.ExcavationStep1, f.Soil).Count(), 1);
  // A step without such results gives an empty list, not an error.
  EXPECT_TRUE(f.Cache.GetMeshEntityResultOfStepWithVariable(f.ExcavationStep2, f.Soil, rvStrain).empty());
}

TEST(ObjectCache, DeregisteredMeshEntityLeavesBothSidesOfItsConnections) {
  TObjectStoreFixture f;
  TFMOMeshEntity* point =
      f.Factory.CreateMeshEntity(13, f.Mesh, f.Triangles, "curve point", 1, crInput, appPartialNodal);
  // The source comes first and the target second. The point is thus the target of the soil and the
  // source for the plate, which puts it on both sides of the connection lists.
  f.Cache.AddChild(f.Soil, point, icIsPartOf);
  f.Cache.AddChild(point, f.Plate, icEmbeddedIn);
  EXPECT_EQ(Items(f.Cache.GetConnectedMeshEntitiesOfTarget(point, icIsPartOf)), std::vector<TFMOMeshEntity*>{f.Soil});
  EXPECT_EQ(Items(f.Cache.GetConnectedMeshEntitiesofSource(point, icEmbeddedIn)),
            std::vector<TFMOMeshEntity*>{f.Plate});

  // Dropping the point's own lists would not be enough, as the soil still names it as a target and
  // the plate as a source. Both neighbours' lists must lose it too, or they would keep a pointer
  // to a deregistered entity.
  f.Cache.DeregisterMeshEntity(point);
  EXPECT_FALSE(f.Cache.Mentions(point));
  EXPECT_TRUE(f.Cache.GetConnectedMeshEntitiesofSource(f.Soil, icIsPartOf).empty());
  EXPECT_TRUE(f.Cache.GetConnectedMeshEntitiesOfTarget(f.Plate, icEmbeddedIn).empty());
  EXPECT_EQ(Items(f.Cache.GetMeshEntitiesOfMesh(f.Mesh)), (std::vector<TFMOMeshEntity*>{f.Soil, f.Plate}));
}

TEST(ObjectCache, RetiredGeneratorLeavesTheOtherGeneratorsOfItsEntityPending) {
  TObjectStoreFixture f;
  TMeshEntityResultGenerator* first = f.Generator(f.Soil, f.InitialStep, {rvStrain});
  TMeshEntityResultGenerator* second = f.Generator(f.Soil, f.ExcavationStep1, {rvStrain});
  // Both generators share the soil's list but sit in different step lists. Removal must take out
  // one entry of the shared list and not the whole list.
  f.Cache.RemoveMeshEntityResultGenerator(first);
  EXPECT_EQ(Items(f.Cache.GetMeshEntityResultGeneratorsOfMeshEntity(f.Soil)),
            std::vector<TMeshEntityResultGenerator*>{second});
  EXPECT_TRUE(f.Cache.GetMeshEntityResultGeneratorsInStep(f.InitialStep).empty());
  EXPECT_TRUE(f.Cache.GetMeshEntityResultGeneratorsOfMeshEntityInStep(f.InitialStep, f.Soil).empty());
  EXPECT_EQ(f.Cache.GetMeshEntityResultGeneratorsInStep(f.ExcavationStep1).Count(), 1);
}

TEST(ObjectCache, RemovePhaseCacheLeavesNoTraceOfWhatWasBelowThePhase) {
  TObjectStoreFixture f;
  TFMOStagedUserFeature* feature = f.Factory.CreateStagedUserFeature(NullDBId, "plate", TGUID{1, 0, 0, {}}, f.Plate, 3);
  const TPhaseContents kept(f, f.Initial, feature);
  // Both phases use the same soil, plate and feature, so the lists kept per entity and per feature
  // mix objects of the two. Removing one phase has to pick its own objects out of them.
  const TPhaseContents removed(f, f.Excavation, feature);

  f.Cache.RemovePhaseCache(f.Excavation);
  for (const void* object : removed.Objects) EXPECT_FALSE(f.Cache.Mentions(object));
  for (const void* object : kept.Objects) EXPECT_TRUE(f.Cache.Mentions(object));
  // Steps 1 and 2 belonged to the removed phase, so their numbers no longer lead anywhere, while
  // number 0 still does.
  EXPECT_EQ(f.Cache.GetStepByNumber(f.Project, 1), nullptr);
  EXPECT_EQ(f.Cache.GetStepByNumber(f.Project, 0), f.InitialStep);
  // The phase itself stays, and the numbering goes on after the last number.
  EXPECT_EQ(f.Cache.GetRegisteredObject(&TFMOPhaseWithID::StaticClassType(), 22), f.Excavation);
  EXPECT_EQ(Items(f.Cache.GetSubPhasesOfPhase(f.Initial)), std::vector<TFMOPhase*>{f.Excavation});
  // The last number remains 2 even though steps 1 and 2 are gone, so it cannot be worked out from
  // the steps still listed.
  EXPECT_EQ(f.Cache.GetLastStepNumber(f.Project), 2);
  // The soil had one displacement result for each of the three steps. The two of the excavation
  // are gone and the initial step's is left.
  EXPECT_EQ(f.Cache.GetMeshEntityResultsOfMeshEntity(f.Soil).Count(), 1);
  EXPECT_EQ(f.Cache.GetStagedUserFeaturePhaseStatesOfStagedUserFeature(feature).Count(), 1);
  // The pending generators of the other phase's steps stay reachable by entity.
  EXPECT_EQ(f.Cache.GetMeshEntityResultGeneratorsOfMeshEntity(f.Plate).Count(), 1);
}

TEST(ObjectCache, RemoveStepCacheLeavesNoTraceOfTheStepsResults) {
  TObjectStoreFixture f;
  TFMOMeshEntityResult* kept = f.StoredResult(1, f.Soil, f.ExcavationStep1, rvDisplacement);
  // Differs from the kept result only in its step, so both are in the soil's list and removal has
  // to tell them apart by step.
  TFMOMeshEntityResult* gone = f.StoredResult(2, f.Soil, f.ExcavationStep2, rvDisplacement);
  TFMOMeshlessResult* time = f.Factory.CreateMeshlessResult(3, f.ExcavationStep2, 1, crKernel, rvTime, diDouble);
  TMeshEntityResultGenerator* generator = f.Generator(f.Soil, f.ExcavationStep2, {rvStrain});
  // Asked before the removal so that a list per variable already holds the result. That list must
  // be cleared as well, or Mentions would still find it.
  f.Cache.GetMeshEntityResultOfStepWithVariable(f.ExcavationStep2, f.Soil, rvDisplacement);

  f.Cache.RemoveStepCache(f.ExcavationStep2);
  for (const void* object : std::vector<const void*>{gone, time, generator}) EXPECT_FALSE(f.Cache.Mentions(object));
  EXPECT_TRUE(f.Cache.Mentions(kept));
  EXPECT_EQ(Items(f.Cache.GetMeshEntityResultsOfMeshEntity(f.Soil)), std::vector<TFMOMeshEntityResult*>{kept});
  // The step stays registered and listed under its phase.
  EXPECT_EQ(f.Cache.GetStepByNumber(f.Project, 2), f.ExcavationStep2);
  // Only what hangs below the step is removed, unlike RemovePhaseCache, which takes the steps
  // themselves out too.
  EXPECT_TRUE(f.Cache.GetStepsOfPhase(f.Excavation).Contains(f.ExcavationStep2));
}

TEST(ObjectCache, ClearForgetsEverything) {
  TObjectStoreFixture f;
  f.StoredResult(1, f.Soil, f.InitialStep, rvDisplacement);
  f.Cache.Clear();
  EXPECT_FALSE(f.Cache.Mentions(f.Soil));
  EXPECT_FALSE(f.Cache.Mentions(f.Project));
  EXPECT_EQ(f.Cache.GetProjectByGuid(f.Project->Identification()), nullptr);
  // Clear resets the numbering as well, from 2 to -1, whereas removing a phase keeps the last
  // number.
  EXPECT_EQ(f.Cache.GetLastStepNumber(f.Project), -1);
  // The same call is refused while the mesh is registered; after Clear it succeeds. The mesh
  // object is still usable here, so Clear drops the cache's entries without destroying what they
  // pointed to.
  f.Cache.RegisterObject(1, f.Mesh);
  EXPECT_EQ(f.Cache.GetRegisteredObject(&TFMOMeshWithID::StaticClassType(), 1), f.Mesh);
}
