/*
 * Checks how the state parameters of user models are registered and numbered. The first tests fill
 * the register directly and read back names, containers and the consistency check. The others go
 * through the data model: materials and clusters come first, then ResetStateParameterCounts makes
 * one count slot per material, SetStateParameterCount fills the slots, and DeclareStateParameters
 * turns them into blocks. A cluster then carries the offset of its model's block, or -1 if it has
 * none, and a parameter's global index is that offset plus its index within the model.
 */
#include "model/datamodel/StateParameterDeclarations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Exceptions.h"
#include "model/datamodel/MshGeometry.h"
#include "tests/support/FakeMaterials.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/ScopedToggles.h"

namespace qvx {
namespace state_parameters_test {

using TDeclarations = TStateParameterDeclarations;

// Keeps the order of the callbacks, so the comparisons below also pin that order: the model first,
// then its materials by name.
std::vector<std::string> ContainersOf(const TDeclarations& ADeclarations, std::int32_t AIndex) {
  std::vector<std::string> names;
  ADeclarations.EnumerateContainersOfParameter(AIndex, [&](const std::string& AName) { names.push_back(AName); });
  return names;
}

// --- the register ---------------------------------------------------------------------------

TEST(StateParameterDeclarations, ShortNamesKeepOnlyIdentifierCharacters) {
  // Digits and underscores count only after a first letter: "_x_1" loses its leading underscore
  // but keeps the inner one, and "123" leaves nothing. The two bytes of a UTF-8 umlaut pass as
  // letters.
  const std::pair<std::string, std::string> cases[] = {
      {"1st-state var", "ststatevar"}, {"123", ""}, {"_x_1", "x_1"}, {"e (void)", "evoid"},
      {"\xC3\xA4n_2", "\xC3\xA4n_2"},  {"", ""},
  };
  TDeclarations declarations;
  for (const auto& [name, expected] : cases) {
    // Count() is read before the entry goes in, so the local indices run 0, 1, 2 and the new entry
    // sits at Count() - 1 afterwards.
    declarations.Add("Sand", "M", name, name, "", 0, declarations.Count());
    EXPECT_EQ(declarations.GetShortName(declarations.Count() - 1), expected) << name;
  }
  EXPECT_THROW(declarations.GetShortName(declarations.Count()), EListError);
  EXPECT_THROW(declarations.GetItems(-1), EListError);
}

TEST(StateParameterDeclarations, ContainersAreTheModelAndItsMaterials) {
  TDeclarations declarations;
  // The last argument, library plus model name, is the key that tells models apart; the plain
  // model name is what gets shown.
  declarations.Add("Sand", "Hypo", "e", "[Hypo] e", "", 0, 0, "a.soHypo");
  declarations.Add("Sand", "Hypo", "p", "[Hypo] p", "", 0, 1, "a.soHypo");
  declarations.AddMaterialName("Loam", "hypo", "a.soHypo");
  // Another library's model of the same name is another model.
  declarations.Add("Clay", "Hypo", "k", "[Hypo] k", "", 2, 0, "b.soHypo");
  // A model without parameters or a named material still appears among the models, but is no
  // container of a parameter.
  declarations.AddMaterialName("", "Lonely");
  EXPECT_EQ(ContainersOf(declarations, 1), (std::vector<std::string>{"Hypo", "Loam", "Sand"}));
  EXPECT_EQ(ContainersOf(declarations, 2), (std::vector<std::string>{"Hypo", "Clay"}));
  // Index 3 is one past the last entry. Enumerating outside the range yields nothing, whereas
  // GetItems and GetShortName throw.
  EXPECT_TRUE(ContainersOf(declarations, 3).empty());
  EXPECT_TRUE(ContainersOf(declarations, -1).empty());
  EXPECT_EQ(declarations.UDSMModels(), (std::set<std::string>{"Hypo", "Lonely", "hypo"}));
  EXPECT_NO_THROW(declarations.CheckConsistency());
}

TEST(StateParameterDeclarations, ConsistencyCheckFindsGapsInTheNumbering) {
  struct TCase {
    const char* Name;
    std::vector<std::pair<std::int32_t, std::int32_t>> OffsetsAndLocals;  // one model "M"
    const char* Message;
  };
  // In the first case the second entry has local index 2 where 1 is due. In the second case local
  // index 1 is right, but offset 1 + 1 gives global index 2 at position 1. The first case is off
  // globally too (0 + 2 at position 1), so the local failure is the one reported first.
  const TCase cases[] = {
      {"local index skips", {{0, 0}, {0, 2}}, "State parameter (local index) consistency check failure!"},
      {"global index off", {{0, 0}, {1, 1}}, "State parameter (global index) consistency check failure!"},
      {"sound", {{0, 0}, {0, 1}, {0, 2}}, nullptr},
  };
  for (const TCase& c : cases) {
    TDeclarations declarations;
    for (const auto& [offset, local] : c.OffsetsAndLocals) declarations.Add("Sand", "M", "p", "p", "", offset, local);
    if (c.Message) EXPECT_EQ(test::MessageOf([&] { declarations.CheckConsistency(); }), c.Message) << c.Name;
    else EXPECT_NO_THROW(declarations.CheckConsistency()) << c.Name;
  }
}

// --- the data model's numbering -------------------------------------------------------------

class DataModelStateParameters : public ::testing::Test {
protected:
  void SetUp() override {
    FModel = test::CreateDataModel();
    // A fatal failure here keeps the test body from running, which lets AddMaterial use the same
    // cast without a check.
    ASSERT_NE(dynamic_cast<TOwningMaterialXList*>(FModel->MaterialXList()), nullptr);
  }

  // Soil material number Count + 1 of a user model (none for an empty model name), with a cluster.
  test::TFakeMaterialX& AddMaterial(const std::string& AName, const std::string& ADll, const std::string& AModel,
                                    std::int32_t ADeclared,
                                    std::vector<std::pair<std::string, std::string>> AParameters = {}) {
    auto* list = dynamic_cast<TOwningMaterialXList*>(FModel->MaterialXList());
    auto* material =
        static_cast<test::TFakeMaterialX*>(list->Add(std::make_unique<test::TFakeMaterialX>(AName, 0x808080)));
    material->UserModel = {ADll, AModel, ADeclared, std::move(AParameters)};
    // Cluster IDs and material numbers both count from 1, so in a fresh model the nth call gives
    // cluster n material n. The tests rely on this when they look up clusters by material number.
    FModel->AddCluster(FModel->Clusters().Count() + 1)->SetSoilMatNo(list->Count());
    return *material;
  }

  TCluster& Cluster(std::int32_t AID) { return *FModel->Clusters().GetClusterByID(AID); }

  std::unique_ptr<TDataModel> FModel;
};

TEST_F(DataModelStateParameters, MaterialsOfOneModelShareItsBlock) {
  // A declared count of 0 sets no limit: the 2 parameters from the results stand.
  AddMaterial("Sand", "udsm.so", "Hypo", 0, {{"e", ""}, {"p", "F/L^2"}});
  AddMaterial("Loam", "udsm.so", "Hypo", 0);
  AddMaterial("Clay", "", "", 0);              // no user model
  AddMaterial("Peat", "udsm.so", "Creep", 3);  // the library knows 3 of its parameters
  AddMaterial("Silt", "udsm.so", "Visco", 2);  // a count of 0 in the results
  FModel->ResetStateParameterCounts();
  // Five materials need six slots, because the material number itself is the index and slot 0
  // stays unused.
  EXPECT_EQ(FModel->NrStateParameters().size(), 6u);
  for (auto [number, count] : {std::pair{1, 2}, {2, 2}, {3, 4}, {4, 5}}) FModel->SetStateParameterCount(number, count);
  FModel->DeclareStateParameters();

  EXPECT_EQ(FModel->TotalUDSMStateParameterCount(), 5);
  // Pairs of offset and count. Sand and Loam share the block at 0 with 2 parameters. Clay keeps
  // its count of 4 but has no model and so no block. Peat's 5 are cut to the 3 declared and start
  // at 2. Silt has nothing to place. The total is 2 + 3 = 5, as the shared block counts once.
  const std::pair<std::int32_t, std::int32_t> expected[] = {{0, 2}, {0, 2}, {-1, 4}, {2, 3}, {-1, 0}};
  for (std::int32_t id = 1; id <= 5; ++id) {
    EXPECT_EQ(Cluster(id).UDSMOffset(), expected[id - 1].first) << id;
    EXPECT_EQ(Cluster(id).StateParameterCount(), expected[id - 1].second) << id;
  }
  // The cut is written back to the count itself, which is why the maximum below is Clay's 4 and
  // not the 5 set for Peat.
  EXPECT_EQ(FModel->GetStateParameterCount(4), 3);
  EXPECT_EQ(FModel->MaxNumberStateParameters(), 4);
  const auto& declarations = FModel->AllStateParameterDeclarations();
  EXPECT_EQ(declarations.GetItems(1).Name, "[Hypo] p");
  EXPECT_EQ(declarations.GetItems(1).QuantityType, "F/L^2");
  EXPECT_EQ(declarations.GetItems(3).Index, 3);
  // Global index 3 less Peat's offset 2 is local index 1.
  EXPECT_EQ(declarations.Wrapper(3).IndexInUDSMModel(), 1);
  EXPECT_EQ(ContainersOf(declarations, 0), (std::vector<std::string>{"Hypo", "Loam", "Sand"}));

  // The data a contour type of a parameter shows, also through the general information.
  TStateParameterRec rec;
  TQuantityType_DataModel kind = TQuantityType_DataModel::qtdmUndefined;
  FModel->GenInfo()->StateParamInfoGetter()(1, rec, kind);
  EXPECT_EQ(rec.Name, "[Hypo] p");
  EXPECT_EQ(kind, TQuantityType_DataModel::qtdmStress);
  // Index 5 lies past the five declared parameters (0 to 4) and gets a generic name counted from 1
  // instead of an error. The kind still holds the stress of the call before, so the last check
  // shows that it is overwritten.
  FModel->GetStateParameterData(5, rec, kind);
  EXPECT_EQ(rec.Name, "State parameter 6");
  EXPECT_EQ(rec.QuantityType, "");
  EXPECT_EQ(rec.Index, 5);
  EXPECT_EQ(kind, TQuantityType_DataModel::qtdmUndefined);
}

TEST_F(DataModelStateParameters, UnnamedParametersGetANumberedName) {
  AddMaterial("Sand", "udsm.so", "Hypo", 0, {{"e", "F/L^2"}});
  FModel->ResetStateParameterCounts();
  // The results hold one parameter more than the library names. The second gets its number, local
  // index 1 + 1, and does not inherit the quantity type of the first.
  FModel->SetStateParameterCount(1, 2);
  FModel->DeclareStateParameters();
  const auto& declarations = FModel->AllStateParameterDeclarations();
  EXPECT_EQ(declarations.Wrapper(1).ShortParameterName(), "State parameter 2");
  EXPECT_EQ(declarations.GetItems(1).Name, "[Hypo] State parameter 2");
  EXPECT_EQ(declarations.GetItems(1).QuantityType, "");
}

// Equally named models of two libraries are two models: each gets a block of
// its own and the numbering check accepts them.
TEST_F(DataModelStateParameters, EquallyNamedModelsOfTwoLibrariesGetTwoBlocks) {
  AddMaterial("Sand", "first.so", "Hypo", 0);
  AddMaterial("Clay", "second.so", "Hypo", 0);
  FModel->ResetStateParameterCounts();
  FModel->SetStateParameterCount(1, 2);
  FModel->SetStateParameterCount(2, 3);
  ASSERT_NO_THROW(FModel->DeclareStateParameters());
  EXPECT_EQ(Cluster(1).UDSMOffset(), 0);
  // The first block covers indices 0 and 1, so the second starts at 2 and ends at 4.
  EXPECT_EQ(Cluster(2).UDSMOffset(), 2);
  EXPECT_EQ(FModel->TotalUDSMStateParameterCount(), 5);
  EXPECT_EQ(FModel->AllStateParameterDeclarations().GetItems(4).Index, 4);
  EXPECT_EQ(ContainersOf(FModel->AllStateParameterDeclarations(), 2), (std::vector<std::string>{"Hypo", "Clay"}));
}

// A cluster whose material is not among the soil materials has no block, and
// the load goes on.
TEST_F(DataModelStateParameters, AClusterOutsideTheSoilMaterialsHasNoBlock) {
  AddMaterial("Sand", "udsm.so", "Hypo", 0);
  test::TFakeMaterialX stranger("Stranger", 0);
  // Library and model equal Sand's, so only its absence from the material list can deny the
  // cluster a block.
  stranger.UserModel = {"udsm.so", "Hypo", 0, {}};
  TCluster* cluster = FModel->AddCluster(2);
  cluster->SetMaterialX(&stranger);
  FModel->ResetStateParameterCounts();
  FModel->SetStateParameterCount(1, 1);
  ASSERT_NO_THROW(FModel->DeclareStateParameters());
  EXPECT_EQ(Cluster(1).UDSMOffset(), 0);
  EXPECT_EQ(cluster->UDSMOffset(), -1);
}

TEST_F(DataModelStateParameters, CountsAreIndexedByTheMaterialNumbersMagnitude) {
  for (int i = 0; i < 3; ++i) AddMaterial("M" + std::to_string(i), "", "", 0);
  FModel->ResetStateParameterCounts();
  EXPECT_EQ(FModel->MaxNumberStateParameters(), 0);
  // Slot 3 is written through -3 and read through 3. With three materials, both 4 and -4 are out
  // of range.
  FModel->SetStateParameterCount(-3, 7);
  EXPECT_EQ(FModel->GetStateParameterCount(3), 7);
  EXPECT_EQ(FModel->MaxNumberStateParameters(), 7);
  EXPECT_THROW(FModel->SetStateParameterCount(4, 1), ERangeError);
  EXPECT_THROW(FModel->GetStateParameterCount(-4), ERangeError);

  // Parameters known by name only, as a parameter file gives them.
  FModel->ClearStateParameterData();
  // The arguments are name, unit and index; the unit decides the quantity type, here "deg" for an
  // angle.
  FModel->AddStateParameterData("alpha", "deg", 0);
  FModel->AddStateParameterData("beta", "", 1);
  TStateParameterRec rec;
  TQuantityType_DataModel kind = TQuantityType_DataModel::qtdmUndefined;
  FModel->GetStateParameterData(0, rec, kind);
  EXPECT_EQ(rec.Name, "alpha");
  EXPECT_EQ(kind, TQuantityType_DataModel::qtdmAngle);
  EXPECT_NO_THROW(FModel->AllStateParameterDeclarations().CheckConsistency());
}

TEST(DataModelStateParametersLegacy, ClassicMaterialsAreNumberedTheSameWay) {
  test::ScopedToggles toggles;
  // The toggle has to exist before the model is created, since it decides which kind of material
  // list the model gets; the assertion below confirms the choice.
  toggles.CreateToggleFile("USE_LEGACY_MATERIALS");
  auto model = test::CreateDataModel();
  auto* list = dynamic_cast<TOwningMaterialList*>(model->MaterialList());
  ASSERT_NE(list, nullptr);
  for (const char* name : {"Sand", "Loam"}) {
    auto* material = static_cast<test::TFakeMaterial*>(list->Add(std::make_unique<test::TFakeMaterial>(name, 0)));
    material->UserModel = {"udsm.so", "Hypo", 1, {{"e", ""}}};
    model->AddCluster(model->Clusters().Count() + 1)->SetSoilMatNo(list->Count());
  }
  model->ResetStateParameterCounts();
  model->SetStateParameterCount(1, 4);  // cut to the one parameter the library declares
  model->SetStateParameterCount(2, 1);
  model->DeclareStateParameters();
  // Both materials use the same model, so after the cut they share a single block of one parameter
  // at offset 0.
  EXPECT_EQ(model->TotalUDSMStateParameterCount(), 1);
  EXPECT_EQ(model->Clusters().GetClusterByID(2)->UDSMOffset(), 0);
  EXPECT_EQ(model->Clusters().GetClusterByID(1)->StateParameterCount(), 1);
}

}  // namespace state_parameters_test
}  // namespace qvx
