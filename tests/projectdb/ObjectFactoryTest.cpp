/*
 * Checks what the object factory does to the two stores behind it: the container, which owns the
 * objects in lists by kind, and the cache, which answers lookups and links between them. Every
 * test makes objects through the factory on a fresh fixture and then asks container and cache
 * separately, so an object filed in one but missing from the other shows up. The removal tests
 * note the addresses of doomed objects beforehand and later ask the cache whether it still
 * mentions them. Expected counts include what the fixture made: one mesh, two phases, three steps.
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

// A suggested identifier is a wish, so callers must read the real one from the object. The first
// mesh finds 40 free and keeps it; the second also asks for 40 and gets the largest plus one, 41.
// The two NullDBId requests count up from FirstInMemoryDBId, unaffected by 40 and 41.
TEST(ObjectFactory, KeepsFreeDatabaseIdentifiersAndGeneratesTheOthers) {
  TObjectStoreFixture f;
  TFMOMesh* suggested = f.Factory.CreateMesh(40, f.Project, 3, 8);
  TFMOMesh* taken = f.Factory.CreateMesh(40, f.Project, 3, 8);
  TFMOMesh* generated = f.Factory.CreateMesh(NullDBId, f.Project, 3, 8);
  TFMOMesh* next = f.Factory.CreateMesh(NullDBId, f.Project, 3, 8);
  EXPECT_EQ(TFMOId::Get(suggested), 40u);
  EXPECT_EQ(TFMOId::Get(taken), 41u);
  EXPECT_EQ(TFMOId::Get(generated), FirstInMemoryDBId);
  EXPECT_EQ(TFMOId::Get(next), FirstInMemoryDBId + 1);
  // The lookup needs the class as well as the identifier, because objects of different kinds may
  // carry the same number.
  EXPECT_EQ(f.Cache.GetRegisteredObject(&TFMOMeshWithID::StaticClassType(), FirstInMemoryDBId), generated);
  EXPECT_EQ(Items(f.Cache.GetMeshesOfProject(f.Project)),
            (std::vector<TFMOMesh*>{f.Mesh, suggested, taken, generated, next}));
  // The node count is kept in 32 bits: a larger one is refused, nothing made.
  EXPECT_THROW(f.Factory.CreateMesh(50, f.Project, 3, 0x80000000ull), EIntOverflow);
  // Five is the fixture's mesh plus the four made above. The refused node count, 0x80000000, is
  // 2147483648, one more than a signed 32-bit integer can hold.
  EXPECT_EQ(f.Container.FMOMeshes().Count(), 5);
}

TEST(ObjectFactory, TheZeroGuidMakesTheNullMaterial) {
  TObjectStoreFixture f;
  TFMOMaterial* parent = f.Factory.CreateMaterial(1, f.Project, "sand", TGUID{1, 0, 0, {}}, nullptr);
  // A name and a parent are passed on purpose: the checks below show that both are dropped, while
  // the requested identifier 2 is kept.
  TFMOMaterial* null = f.Factory.CreateMaterial(2, f.Project, "ignored", TGUID{}, parent);
  EXPECT_NE(dynamic_cast<TFMONullMaterialWithID*>(null), nullptr);
  EXPECT_EQ(null->Name(), "NULL_MATERIAL");
  EXPECT_EQ(null->ParentMaterial(), nullptr);
  EXPECT_EQ(TFMOId::Get(null), 2u);
  // The null material is an ordinary member of the stores: it is found by its GUID and listed
  // under the project after the sand.
  EXPECT_EQ(f.Cache.GetMaterialByGUID(TGUID{}), null);
  EXPECT_EQ(Items(f.Cache.GetMaterialsOfProject(f.Project)), (std::vector<TFMOMaterial*>{parent, null}));
  // It is registered under its own class, so a lookup by class has to name TFMONullMaterialWithID.
  EXPECT_EQ(f.Cache.GetRegisteredObject(&TFMONullMaterialWithID::StaticClassType(), 2), null);
}

TEST(ObjectFactory, AnExistingComponentTypeIsReturnedUnchanged) {
  TObjectStoreFixture f;
  // The request carries another description than the stored type, so the unchanged text afterwards
  // proves that nothing was overwritten. The count stays at two, the fixture's triangles and
  // lines.
  EXPECT_EQ(f.Factory.CreateMeshComponentType(1, "other", metTetrahedronOrder2, imtGaussOrder2), f.Triangles);
  EXPECT_EQ(f.Triangles->Description(), "triangles");
  EXPECT_EQ(f.Container.FMOMeshComponentTypes().Count(), 2);
}

// Global numbers run from 0 through the main phases of the project, local numbers within one
// phase. The second excavation step has 2 for both, because the single initial step took global
// number 0.
TEST(ObjectFactory, OnlyMainPhaseStepsAdvanceTheGlobalNumbering) {
  TObjectStoreFixture f;
  EXPECT_EQ(f.InitialStep->GlobalNumber(), 0);
  EXPECT_EQ(f.ExcavationStep1->GlobalNumber(), 1);
  EXPECT_EQ(f.ExcavationStep2->GlobalNumber(), 2);
  EXPECT_EQ(f.ExcavationStep2->LocalNumber(), 2);

  // The auxiliary phase takes its number and name from the main phase it is made for, which also
  // becomes its parent.
  TFMOPhase* preview = f.Factory.CreateAuxiliaryPhase(NullDBId, f.Excavation, phtPreview);
  EXPECT_EQ(preview->ParentPhase(), f.Excavation);
  EXPECT_EQ(preview->Number(), f.Excavation->Number());
  EXPECT_EQ(preview->Name(), "Excavation");
  TFMOStep* previewStep = f.Factory.CreateStep(NullDBId, preview, 1);
  // A step outside the global numbering carries -1. That value is no key: the lookup by -1 finds
  // nothing, and the last step number stays 2, so the next main step gets 3.
  EXPECT_EQ(previewStep->GlobalNumber(), -1);
  EXPECT_EQ(f.Cache.GetLastStepNumber(f.Project), 2);
  EXPECT_EQ(f.Cache.GetStepByNumber(f.Project, -1), nullptr);
  EXPECT_EQ(f.Factory.CreateStep(NullDBId, f.Excavation, 3)->GlobalNumber(), 3);

  // Auxiliary phases are filed apart and linked nowhere; only two types are kept.
  EXPECT_EQ(f.Container.FMOPhases().Count(), 2);
  EXPECT_EQ(f.Container.AuxiliaryPhases(phtPreview)->Count(), 1);
  EXPECT_EQ(f.Cache.GetPhasesOfProject(f.Project).Count(), 2);
  // The container has no list for temporary phases, so the factory hands back null and callers
  // must expect that.
  EXPECT_EQ(f.Factory.CreateAuxiliaryPhase(NullDBId, f.Excavation, phtTemporary), nullptr);
}

// Results can be made in two stages. Creation chooses the identifier and leaves both stores alone;
// handing the object over gives it to the container and links it in the cache.
TEST(ObjectFactory, UnregisteredResultsEnterTheStoresOnlyWhenHandedOver) {
  TObjectStoreFixture f;
  // An announced result has size 0 and neither layout nor interpretation, as its data are not
  // known yet. The second one below is fully described.
  auto announced = f.Factory.CreateUnregisteredMeshEntityResult(NullDBId, f.Soil, f.InitialStep, 0,
                                                                crDerivedResultsGenerator, rvStrain, dlNone, diNone);
  auto stored =
      f.Factory.CreateUnregisteredMeshEntityResult(7, f.Soil, f.InitialStep, 3, crKernel, rvStrain, dlNodal, diFloat);
  EXPECT_EQ(f.Container.FMOMeshEntityResults().Count(), 0);
  EXPECT_FALSE(f.Cache.Mentions(announced.get()));

  TFMOMeshEntityResult* a = f.Factory.AddAndOwnMeshEntityResult(std::move(announced));
  TFMOMeshEntityResult* s = f.Factory.AddAndOwnMeshEntityResult(std::move(stored));
  // Null passes straight through, so a caller can forward a result that was not made without
  // testing it first.
  EXPECT_EQ(f.Factory.AddAndOwnMeshEntityResult(nullptr), nullptr);
  EXPECT_EQ(TFMOId::Get(a), FirstInMemoryDBId);
  EXPECT_EQ(f.Container.FMOMeshEntityResults().Count(), 2);
  // Both results must appear in the lookups by step, by entity and by variable, in the order of
  // handing over and not of identifiers: the first has a generated one, the second has 7.
  EXPECT_EQ(Items(f.Cache.GetMeshEntityResultsInStep(f.InitialStep)), (std::vector<TFMOMeshEntityResult*>{a, s}));
  EXPECT_EQ(Items(f.Cache.GetMeshEntityResultsOfMeshEntityInStep(f.InitialStep, f.Soil)),
            (std::vector<TFMOMeshEntityResult*>{a, s}));
  EXPECT_EQ(Items(f.Cache.GetMeshEntityResultOfStepWithVariable(f.InitialStep, f.Soil, rvStrain)),
            (std::vector<TFMOMeshEntityResult*>{a, s}));
  EXPECT_TRUE(f.Cache.GetManagedObjectsOfPhase(f.Initial).Contains(a));
  // Only the result of known size is filed under its step's kind of array
  // (float data is held as double).
  EXPECT_EQ(Items(f.Cache.GetMeshEntityResultsOfStepWithResultIndexer(f.InitialStep, {rvStrain, 3, dlNodal, diDouble})),
            std::vector<TFMOMeshEntityResult*>{s});
  // The announced result cannot be found by its own empty description either.
  EXPECT_TRUE(
      f.Cache.GetMeshEntityResultsOfStepWithResultIndexer(f.InitialStep, {rvStrain, 0, dlNone, diNone}).empty());

  // Handing the same identifier over twice is refused by the list.
  auto twin =
      f.Factory.CreateUnregisteredMeshEntityResult(7, f.Soil, f.InitialStep, 3, crKernel, rvStrain, dlNodal, diDouble);
  auto clash =
      std::make_unique<TFMOMeshEntityResultWithID>(7, f.Soil, f.InitialStep, 3, crKernel, rvStrain, dlNodal, diDouble);
  // The factory saw that 7 was taken and chose 8. The clash was built directly, past that choice,
  // so its 7 reaches the list and is refused there.
  EXPECT_EQ(TFMOId::Get(twin.get()), 8u);
  EXPECT_EQ(MessageOf([&] { f.Factory.AddAndOwnMeshEntityResult(std::move(clash)); }),
            "Object of type \"TFMOMeshEntityResultWithID\" with ID 7 already exists");
}

TEST(ObjectFactory, RemovePhaseDependentsKeepsTheMainPhase) {
  // The second pass has no auxiliary phases, so the removal must also cope with empty auxiliary
  // slots.
  for (const bool withAuxiliaryPhases : {true, false}) {
    TObjectStoreFixture f;
    std::vector<const void*> gone;
    if (withAuxiliaryPhases) {
      for (const TPhaseType type : {phtPreview, phtInitialCondition}) {
        TFMOPhase* auxiliary = f.Factory.CreateAuxiliaryPhase(NullDBId, f.Excavation, type);
        // Creating an auxiliary phase does not link it to its main phase, so the test sets the
        // link itself.
        f.Excavation->SetAuxiliaryPhase(type, auxiliary);
        TFMOStep* step = f.Factory.CreateStep(NullDBId, auxiliary, 1);
        // The addresses are kept as const void* because the objects are freed by the removal;
        // afterwards they serve for comparison and must not be dereferenced.
        gone.insert(gone.end(), {auxiliary, step, f.StoredResult(NullDBId, f.Soil, step, rvDisplacement)});
      }
    }
    gone.push_back(f.StoredResult(NullDBId, f.Soil, f.ExcavationStep1, rvDisplacement));
    gone.push_back(
        f.Factory.CreatePhaseParameter(NullDBId, f.Excavation, ppDeformationCalculationData, crInput, diNone, nullptr));
    // A result of the other phase is the control: it must survive.
    TFMOMeshEntityResult* kept = f.StoredResult(NullDBId, f.Soil, f.InitialStep, rvDisplacement);

    f.Factory.RemovePhaseDependents(f.Excavation);
    EXPECT_EQ(f.Excavation->GetAuxiliaryPhase(phtPreview), nullptr);
    EXPECT_EQ(f.Excavation->GetAuxiliaryPhase(phtInitialCondition), nullptr);
    EXPECT_EQ(f.Container.AuxiliaryPhases(phtPreview)->Count(), 0);
    EXPECT_EQ(f.Container.AuxiliaryPhases(phtInitialCondition)->Count(), 0);
    for (const void* object : gone) EXPECT_FALSE(f.Cache.Mentions(object));
    EXPECT_EQ(f.Container.FMOMeshEntityResults().Count(), 1);
    EXPECT_EQ(*f.Container.FMOMeshEntityResults().begin(), kept);
    // The initial step is left. The removed steps had global numbers 1 and 2, and these are not
    // given out again: the step made at the end gets 3.
    EXPECT_EQ(f.Container.FMOSteps().Count(), 1);
    EXPECT_EQ(f.Container.FMOPhaseParameters().Count(), 0);
    EXPECT_EQ(f.Container.FMOPhases().Count(), 2);
    EXPECT_TRUE(f.Cache.GetSubPhasesOfPhase(f.Initial).Contains(f.Excavation));
    // The phase is read again: its new steps continue the numbering.
    EXPECT_EQ(f.Factory.CreateStep(NullDBId, f.Excavation, 1)->GlobalNumber(), 3);
  }
}

TEST(ObjectFactory, RemoveMeshEntityTakesEverythingThatRefersToIt) {
  TObjectStoreFixture f;
  TFMOMeshEntity* point =
      f.Factory.CreateMeshEntity(13, f.Mesh, f.Triangles, "curve point", 1, crVistar, appPartialNodal);
  // The link runs from the point to the soil. It must vanish from the soil's side too, or the soil
  // would keep a pointer to a freed entity.
  f.Cache.AddChild(point, f.Soil, icIsPartOf);
  std::vector<const void*> gone{point};
  // Two steps of different phases are used, so a cleanup confined to one step or phase would be
  // caught.
  for (TFMOStep* step : {f.InitialStep, f.ExcavationStep1}) {
    gone.push_back(f.StoredResult(NullDBId, point, step, rvDisplacement));
    gone.push_back(f.Generator(point, step, {rvStrain}));
  }
  // The feature refers to the point directly, the phase state through the feature, and the phase
  // parameter through the state. The removal has to follow this whole chain.
  TFMOStagedUserFeature* feature = f.Factory.CreateStagedUserFeature(NullDBId, "point", TGUID{4, 0, 0, {}}, point, 1);
  TFMOStagedUserFeaturePhaseState* state =
      f.Factory.CreateStagedUserFeaturePhaseState(NullDBId, f.Initial, feature, true, nullptr);
  gone.insert(gone.end(), {feature, state,
                           f.Factory.CreateStagedUserFeaturePhaseParameter(NullDBId, state, ptInterfaceThickness,
                                                                           crInput, dlMeshEntity, 1, diDouble, nullptr),
                           f.Factory.CreateStagedUserFeatureGlobalParameter(
                               NullDBId, feature, ptInterfaceThickness, crInput, dlMeshEntity, 1, diDouble, nullptr)});
  // This result shares the step with one of the point's results and must stay when that one goes.
  TFMOMeshEntityResult* soilResult = f.StoredResult(NullDBId, f.Soil, f.InitialStep, rvDisplacement);

  f.Factory.RemoveMeshEntity(point);
  for (const void* object : gone) EXPECT_FALSE(f.Cache.Mentions(object));
  EXPECT_EQ(f.Container.GetMeshEntityByID(13), nullptr);
  EXPECT_EQ(Items(f.Cache.GetMeshEntitiesOfMesh(f.Mesh)), (std::vector<TFMOMeshEntity*>{f.Soil, f.Plate}));
  EXPECT_EQ(f.Container.FMOMeshEntityResults().Count(), 1);
  EXPECT_EQ(*f.Container.FMOMeshEntityResults().begin(), soilResult);
  EXPECT_EQ(Items(f.Cache.GetMeshEntityResultsInStep(f.InitialStep)), std::vector<TFMOMeshEntityResult*>{soilResult});
  EXPECT_EQ(f.Container.FMOStagedUserFeatures().Count(), 0);
  EXPECT_EQ(f.Container.FMOStagedUserFeaturePhaseStates().Count(), 0);
  EXPECT_EQ(f.Container.SUFPhaseParameters().Count(), 0);
  EXPECT_EQ(f.Container.SUFGlobalParameters().Count(), 0);
  EXPECT_EQ(f.Container.MeshEntityResultGenerators(point), nullptr);
  EXPECT_TRUE(f.Cache.GetConnectedMeshEntitiesOfTarget(f.Soil, icIsPartOf).empty());
  // Queries of the steps no longer meet the entity's pending generators.
  EXPECT_EQ(f.Manager.GetMeshEntityResultsInStepCount(f.InitialStep), 1);
}
