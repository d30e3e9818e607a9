/*
 * Covers results of mesh entities and the generator that announces derived ones before their
 * values exist. The generator gets a constructor function, an entity, a step, the existing result
 * descriptors and the wanted variables; CreateMeshEntityResults then calls the function once for
 * each variable still to be announced. An announced result starts with component size 0, dlNone
 * and diNone, and UpdateAfterDerivedCreation later fills in its size and interpretation. The tests
 * replace the constructor function to count calls, record arguments or fail.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "core/HiddenSettings.h"
#include "projectdb/FacadeManagedObjectsWithID.h"
#include "projectdb/MeshEntityResultGenerator.h"
#include "tests/support/ScopedToggles.h"

using namespace qvx;
using namespace qvx::TProjectDB;

namespace mesh_entity_result_test {

using TDescriptor = TFMOMeshEntityResult::TResultDescriptor;

// Entity and step are null and the variable is fixed, so the tests using this depend only on
// identifier, size, creator, layout and interpretation.
TFMOMeshEntityResultWithID Result(TDBId AID, std::uint64_t AComponentSize, TCreator ACreator, TDataLayout ALayout,
                                  TDataInterpretation AInterpretation) {
  return TFMOMeshEntityResultWithID(AID, nullptr, nullptr, AComponentSize, ACreator, rvDisplacement, ALayout,
                                    AInterpretation);
}

// A generator whose results are made by a plain constructor function that
// counts its calls.
struct TGeneratorFixture {
  int Calls = 0;
  // The function captures this in order to count, so it must not be called after the fixture is
  // gone, and a copied fixture would go on counting in the original.
  TMeshEntityResultGenerator::TMeshEntityResultConstructorFunc Constructor =
      [this](TDBId AID, TFMOMeshEntity* AEntity, TFMOStep* AStep, std::uint64_t ASize, TCreator ACreator,
             TResultVariable AVariable, TDataLayout ALayout, TDataInterpretation AInterpretation) {
        ++Calls;
        // The identifier passed in is ignored. The first call gives FirstInMemoryDBId + 1, the
        // second FirstInMemoryDBId + 2, so results made by one fixture stay distinct.
        return std::make_unique<TFMOMeshEntityResultWithID>(FirstInMemoryDBId + static_cast<TDBId>(Calls), AEntity,
                                                            AStep, ASize, ACreator, AVariable, ALayout,
                                                            AInterpretation);
      };

  // Each call makes a new set of results and keeps only their variables, in the order made; the
  // results themselves are freed when the loop ends.
  std::vector<TResultVariable> VariablesOf(const TMeshEntityResultGenerator& AGenerator) const {
    std::vector<TResultVariable> variables;
    for (const auto& result : AGenerator.CreateMeshEntityResults()) variables.push_back(result->ResultVariable());
    return variables;
  }
};

}  // namespace mesh_entity_result_test

using namespace mesh_entity_result_test;

TEST(MeshEntityResult, UniqueNodalAndFloatAreStoredAsNodalAndDouble) {
  struct Case {
    TDataLayout Layout;
    TDataInterpretation Interpretation;
    TDataLayout StoredLayout;
    TDataInterpretation StoredInterpretation;
  };
  for (const Case& c :
       {Case{dlUniqueNodal, diFloat, dlNodal, diDouble},
        Case{dlStressPoint, diSignedInt32, dlStressPoint, diSignedInt32}, Case{dlNone, diNone, dlNone, diNone}}) {
    const auto result = Result(5, 3, crKernel, c.Layout, c.Interpretation);
    EXPECT_EQ(result.DataLayout(), c.StoredLayout);
    EXPECT_EQ(result.DataInterpretation(), c.StoredInterpretation);
    // The stored layout reads dlNodal for both nodal kinds, so this flag is the only thing here
    // that still tells that dlUniqueNodal was asked for.
    EXPECT_EQ(result.IsStoredPerUniqueNode(), c.Layout == dlUniqueNodal);
  }
}

TEST(MeshEntityResult, UpdateAfterDerivedCreationFillsInMemoryResultsAndChecksStoredOnes) {
  // For this identifier the update overwrites what the result held: size 0 becomes 6 and diNone
  // becomes diDouble.
  auto inMemory = Result(0x8000000000000003ull, 0, crDerivedResultsGenerator, dlNone, diNone);
  EXPECT_TRUE(inMemory.UpdateAfterDerivedCreation(6, diDouble));
  EXPECT_EQ(inMemory.ComponentSize(), 6u);
  EXPECT_EQ(inMemory.DataInterpretation(), diDouble);

  auto stored = Result(17, 4, crKernel, dlStressPoint, diDouble);
  // For the stored result the call only compares. Size 6 against 4 fails, diFloat against diDouble
  // fails, and only the exact pair passes; the refused calls change nothing. The constructor's
  // turning of diFloat into diDouble is not applied to the argument here.
  EXPECT_FALSE(stored.UpdateAfterDerivedCreation(6, diDouble));
  EXPECT_FALSE(stored.UpdateAfterDerivedCreation(4, diFloat));
  EXPECT_TRUE(stored.UpdateAfterDerivedCreation(4, diDouble));
  EXPECT_EQ(stored.ComponentSize(), 4u);
  EXPECT_EQ(stored.DataInterpretation(), diDouble);
}

TEST(MeshEntityResult, PendingDerivedResultNeedsDatabaseLoading) {
  test::ScopedToggles toggles;
  const auto announced = Result(FirstInMemoryDBId, 0, crDerivedResultsGenerator, dlNone, diNone);
  const auto computed = Result(FirstInMemoryDBId + 1, 6, crDerivedResultsGenerator, dlNodal, diDouble);
  const auto stored = Result(9, 0, crKernel, dlNodal, diDouble);

  // The setting is read at the time of the call: the same object answers false here and true once
  // ENABLE_NDM is on.
  EXPECT_FALSE(announced.IsPendingDerivedResult());
  SetHiddenSetting("ENABLE_NDM", true);
  EXPECT_TRUE(announced.IsPendingDerivedResult());
  EXPECT_FALSE(computed.IsPendingDerivedResult());
  // A component size of 0 is not enough to be pending: this result has it too, but it has a stored
  // identifier and the kernel as creator.
  EXPECT_FALSE(stored.IsPendingDerivedResult());
}

TEST(MeshEntityResultGenerator, AnnouncesOnlyVariablesNotAnnouncedYet) {
  struct Case {
    std::vector<TDescriptor> Existing;
    std::vector<TResultVariable> New;
    std::vector<TResultVariable> Made;
  };
  // An existing descriptor counts as an announcement only when its layout is dlNone. In the third
  // case both requests for rvStrain are dropped, and the repeated descriptor does no harm.
  // Variables that remain keep the order in which they were requested.
  const Case cases[] = {
      {{TDescriptor(rvStrain, dlNone)}, {rvDisplacement, rvStrain}, {rvDisplacement}},
      // A stored result of the variable does not stop its announcement.
      {{TDescriptor(rvStrain, dlNodal)}, {rvDisplacement, rvStrain}, {rvDisplacement, rvStrain}},
      {{TDescriptor(rvStrain, dlNone), TDescriptor(rvStrain, dlNone)}, {rvStrain, rvStrain}, {}},
      {{}, {}, {}},
  };
  for (const Case& c : cases) {
    TGeneratorFixture f;
    const TMeshEntityResultGenerator generator(f.Constructor, nullptr, nullptr, c.Existing, c.New);
    EXPECT_EQ(f.VariablesOf(generator), c.Made);
  }
}

TEST(MeshEntityResultGenerator, MakesAnnouncedResultsOfItsEntityAndStep) {
  TGeneratorFixture f;
  TFMOMeshEntityWithID entity(3, nullptr, nullptr, "soil", 1, crMesher, appFullElement);
  TFMOStepWithID step(4, nullptr, 1, 0);
  std::vector<TDBId> ids;
  // The function is replaced before the generator is built, since it is handed over at
  // construction.
  f.Constructor = [&](TDBId AID, TFMOMeshEntity* AEntity, TFMOStep* AStep, std::uint64_t ASize, TCreator ACreator,
                      TResultVariable AVariable, TDataLayout ALayout, TDataInterpretation AInterpretation) {
    ids.push_back(AID);
    return std::make_unique<TFMOMeshEntityResultWithID>(FirstInMemoryDBId, AEntity, AStep, ASize, ACreator, AVariable,
                                                        ALayout, AInterpretation);
  };
  const TMeshEntityResultGenerator generator(f.Constructor, &entity, &step, {}, {rvEffectiveStress});
  const auto results = generator.CreateMeshEntityResults();
  ASSERT_EQ(results.size(), 1u);
  // The generator passes NullDBId, so choosing a real identifier is left to the constructor
  // function.
  EXPECT_EQ(ids, std::vector<TDBId>{NullDBId});
  const TFMOMeshEntityResult& result = *results[0];
  EXPECT_EQ(result.MeshEntity(), &entity);
  EXPECT_EQ(result.Step(), &step);
  // Size 0 with no layout and no interpretation is the announced state, the same one the pending
  // test above builds by hand.
  EXPECT_EQ(result.ComponentSize(), 0u);
  EXPECT_EQ(result.Creator(), crDerivedResultsGenerator);
  EXPECT_EQ(result.DataLayout(), dlNone);
  EXPECT_EQ(result.DataInterpretation(), diNone);
  EXPECT_EQ(generator.MeshEntity(), &entity);
  EXPECT_EQ(generator.Step(), &step);
}

TEST(MeshEntityResultGenerator, ConstructorFailurePropagatesAndFreesWhatWasMade) {
  TGeneratorFixture f;
  // The original function is copied first. The new one captures f by reference, so calling
  // f.Constructor from inside it would call itself without end.
  auto counting = f.Constructor;
  f.Constructor = [&](TDBId AID, TFMOMeshEntity* AEntity, TFMOStep* AStep, std::uint64_t ASize, TCreator ACreator,
                      TResultVariable AVariable, TDataLayout ALayout, TDataInterpretation AInterpretation) {
    if (AVariable == rvStrain) throw std::runtime_error("no strain");
    return counting(AID, AEntity, AStep, ASize, ACreator, AVariable, ALayout, AInterpretation);
  };
  const TMeshEntityResultGenerator generator(f.Constructor, nullptr, nullptr, {}, {rvDisplacement, rvStrain});
  EXPECT_THROW(generator.CreateMeshEntityResults(), std::runtime_error);
  // rvDisplacement was made and counted, while rvStrain threw before reaching the counting
  // function. The exception arrives with its own type, and no call is repeated.
  EXPECT_EQ(f.Calls, 1);
}
