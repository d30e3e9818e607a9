#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "runtime/Exceptions.h"
#include "projectdb/FacadeManagedObjectsContainer.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ObjectStoreFixture.h"

using namespace qvx;
using namespace qvx::TProjectDB;
using qvx::test::MessageOf;
using qvx::test::TObjectStoreFixture;

namespace object_container_test {

constexpr TDBId G0 = FirstInMemoryDBId;

// A step that counts its destructions.
struct TCountedStep : TFMOStepWithID {
  int* Destroyed;
  TCountedStep(TDBId AID, int* ADestroyed) : TFMOStepWithID(AID, nullptr, 1, 0), Destroyed(ADestroyed) {}
  ~TCountedStep() override { ++*Destroyed; }
};

std::unique_ptr<TFMOStep> Step(TDBId AID, int* ADestroyed) { return std::make_unique<TCountedStep>(AID, ADestroyed); }

}  // namespace object_container_test

using namespace object_container_test;

TEST(FMOList, ChoosesIdentifiers) {
  // Each case: the identifiers added first, then suggestions in turn with
  // their answers (nothing is added in between).
  struct Case {
    std::vector<TDBId> Added;
    std::vector<std::pair<TDBId, TDBId>> Suggestions;
  };
  const Case cases[] = {
      // Generated identifiers count up whether or not they were added.
      {{}, {{NullDBId, G0}, {NullDBId, G0 + 1}}},
      // A free suggestion is kept; a taken one or 0 gives the largest plus one.
      {{}, {{5, 5}, {0, 1}}},
      {{5}, {{5, 6}, {0, 6}, {4, 4}}},
      {{3, 9}, {{9, 10}, {3, 10}, {NullDBId, G0}, {9, 10}}},
      // Identifiers of the generated range never come from a database: a
      // suggestion there gets a generated one.
      {{}, {{G0 + 40, G0}, {NullDBId - 1, G0 + 1}}},
  };
  for (const Case& c : cases) {
    int destroyed = 0;  // outlives the list, whose steps count into it
    TWritableFMOList<TFMOStep> list;
    for (const TDBId id : c.Added) list.Add(id, Step(id, &destroyed));
    for (const auto& [suggested, chosen] : c.Suggestions) EXPECT_EQ(list.SelectOrCreateUnusedID(suggested), chosen);
  }
}

TEST(FMOList, GeneratedAndDatabaseIdentifiersKeepTheirRanges) {
  int destroyed = 0;  // outlives the list, whose steps count into it
  TWritableFMOList<TFMOStep> list;
  list.Add(list.SelectOrCreateUnusedID(NullDBId), Step(G0, &destroyed));
  list.Add(list.SelectOrCreateUnusedID(7), Step(7, &destroyed));
  // An object added with an identifier of the generated range moves the generated counter.
  list.Add(G0 + 10, Step(G0 + 10, &destroyed));
  EXPECT_EQ(list.SelectOrCreateUnusedID(NullDBId), G0 + 11);
  EXPECT_EQ(list.SelectOrCreateUnusedID(7), 8u);

  // The database range ends below the generated one.
  TWritableFMOList<TFMOStep> full;
  full.Add(G0 - 1, Step(G0 - 1, &destroyed));
  EXPECT_THROW(full.SelectOrCreateUnusedID(G0 - 1), EIntOverflow);
  EXPECT_EQ(full.SelectOrCreateUnusedID(12), 12u);
}

TEST(FMOList, AddRefusesNullAndTakenIdentifiersAndTheCallerKeepsTheObject) {
  int destroyed = 0;  // outlives the list, whose steps count into it
  TWritableFMOList<TFMOStep> list;
  TFMOStep* first = list.Add(4, Step(4, &destroyed));
  auto second = Step(4, &destroyed);
  EXPECT_EQ(MessageOf([&] { list.Add(4, std::move(second)); }),
            "Object of type \"TFMOStepWithID\" with ID 4 already exists");
  EXPECT_EQ(MessageOf([&] { list.Add(NullDBId, std::move(second)); }),
            "Object of type \"TFMOStepWithID\" with has a NULL id");
  EXPECT_THROW(list.Add(4, std::move(second)), EFacadeManagedObjectsContainer);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(list.GetByID(4), first);
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(destroyed, 0);
}

TEST(FMOList, RemoveFreesAndAbsentIdentifiersChangeNothing) {
  int destroyed = 0;  // outlives the list, whose steps count into it
  TWritableFMOList<TFMOStep> list;
  for (TDBId id = 1; id <= 3; ++id) list.Add(id, Step(id, &destroyed));
  list.Remove(9);
  EXPECT_EQ(list.Count(), 3);
  list.Remove(2);
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(list.GetByID(2), nullptr);
  std::vector<TDBId> ids;
  for (TFMOStep* step : list) ids.push_back(TFMOId::Get(step));
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<TDBId>{1, 3}));
  // The ranges do not shrink with removals.
  EXPECT_EQ(list.SelectOrCreateUnusedID(0), 4u);
}

TEST(ObjectContainer, KindsHaveTheirOwnIdentifiers) {
  TFacadeManagedObjectsContainer container;
  TFMOProject* project = container.AddProject(std::make_unique<TFMOProjectWithID>(1, TGUID{}));
  container.AddMesh(std::make_unique<TFMOMeshWithID>(1, project, 2, 10));
  EXPECT_EQ(container.FMOMeshes().Count(), 1);
  EXPECT_EQ(MessageOf([&] { container.AddMesh(std::make_unique<TFMOMeshWithID>(1, project, 3, 10)); }),
            "Object of type \"TFMOMeshWithID\" with ID 1 already exists");
  // An object the factory did not make has no identifier to file it under.
  EXPECT_THROW(container.AddMesh(std::make_unique<TFMOMesh>(2, project, 2, 10)), EFacadeManagedObjectsWithIDTool);
}

TEST(ObjectContainer, AuxiliaryPhasesStayApartFromMainPhases) {
  TFacadeManagedObjectsContainer container;
  TFMOPhase* main = container.AddPhase(std::make_unique<TFMOPhaseWithID>(5, nullptr, nullptr, 1, "main", phtMain));
  // The same identifier in the list of an auxiliary type: a main phase and a
  // preview phase may share one.
  TFMOPhase* preview =
      container.AddAuxiliaryPhase(std::make_unique<TFMOPhaseWithID>(5, nullptr, main, 1, "main", phtPreview));
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(container.FMOPhases().Count(), 1);
  EXPECT_EQ(container.AuxiliaryPhases(phtPreview)->Count(), 1);
  EXPECT_EQ(container.AuxiliaryPhases(phtInitialCondition)->Count(), 0);
  EXPECT_EQ(container.AuxiliaryPhases(phtTemporary), nullptr);

  // A temporary phase has no list: it is not taken.
  std::unique_ptr<TFMOPhase> temporary = std::make_unique<TFMOPhaseWithID>(6, nullptr, main, 1, "main", phtTemporary);
  EXPECT_EQ(container.AddAuxiliaryPhase(std::move(temporary)), nullptr);
  EXPECT_NE(temporary, nullptr);

  // Removing the preview phase as a main phase leaves it; removing it as an
  // auxiliary phase frees it and not the main phase of the same identifier.
  container.RemovePhase(preview);
  EXPECT_EQ(container.AuxiliaryPhases(phtPreview)->Count(), 1);
  container.RemoveAuxiliaryPhase(preview);
  EXPECT_EQ(container.AuxiliaryPhases(phtPreview)->Count(), 0);
  ASSERT_EQ(container.FMOPhases().Count(), 1);
  EXPECT_EQ(*container.FMOPhases().begin(), main);
}

TEST(ObjectContainer, RemovePhaseObjectsFreesWhatBelongsToThePhaseOnly) {
  TObjectStoreFixture f;
  for (TFMOStep* step : {f.InitialStep, f.ExcavationStep1, f.ExcavationStep2}) {
    f.StoredResult(NullDBId, f.Soil, step, rvDisplacement);
    f.StoredResult(NullDBId, f.Plate, step, rvDisplacement);
    f.Factory.CreateMeshlessResult(NullDBId, step, 1, crKernel, rvTime, diDouble);
    f.Generator(f.Soil, step, {rvStrain});
  }
  TFMOStagedUserFeature* feature = f.Factory.CreateStagedUserFeature(1, "plate", TGUID{7, 0, 0, {}}, f.Plate, 3);
  for (TFMOPhase* phase : {f.Initial, f.Excavation}) {
    TFMOStagedUserFeaturePhaseState* state =
        f.Factory.CreateStagedUserFeaturePhaseState(NullDBId, phase, feature, true, nullptr);
    f.Factory.CreateStagedUserFeaturePhaseParameter(NullDBId, state, ptInterfaceThickness, crInput, dlMeshEntity, 1,
                                                    diDouble, nullptr);
    f.Factory.CreatePhaseParameter(NullDBId, phase, ppDeformationCalculationData, crInput, diNone, nullptr);
  }

  f.Container.RemovePhaseObjects(f.Excavation);
  EXPECT_EQ(f.Container.FMOSteps().Count(), 1);
  EXPECT_EQ(f.Container.FMOMeshEntityResults().Count(), 2);
  for (TFMOMeshEntityResult* result : f.Container.FMOMeshEntityResults()) EXPECT_EQ(result->Step(), f.InitialStep);
  EXPECT_EQ(f.Container.FMOMeshlessResults().Count(), 1);
  EXPECT_EQ(f.Container.FMOPhaseParameters().Count(), 1);
  EXPECT_EQ(f.Container.FMOStagedUserFeaturePhaseStates().Count(), 1);
  EXPECT_EQ(f.Container.SUFPhaseParameters().Count(), 1);
  // The removed steps' generators could never run again: they went with them.
  ASSERT_NE(f.Container.MeshEntityResultGenerators(f.Soil), nullptr);
  EXPECT_EQ(f.Container.MeshEntityResultGenerators(f.Soil)->size(), 1u);
  EXPECT_EQ(f.Container.FMOPhases().Count(), 2);

  // A phase without dependents: nothing changes.
  f.Container.RemovePhaseObjects(f.Excavation);
  EXPECT_EQ(f.Container.FMOSteps().Count(), 1);
}

TEST(ObjectContainer, GeneratorsOfAnEntityShareOneListInOrder) {
  TObjectStoreFixture f;
  TMeshEntityResultGenerator* first = f.Generator(f.Soil, f.ExcavationStep1, {rvStrain});
  TMeshEntityResultGenerator* second = f.Generator(f.Soil, f.InitialStep, {rvStrain});
  f.Generator(f.Plate, f.InitialStep, {rvStrain});
  const auto* list = f.Container.MeshEntityResultGenerators(f.Soil);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ((*list)[0].get(), first);
  EXPECT_EQ((*list)[1].get(), second);
  EXPECT_EQ(f.Container.MeshEntityResultGenerators(f.Plate)->size(), 1u);
}
