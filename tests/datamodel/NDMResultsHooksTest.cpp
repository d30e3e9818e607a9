#include "model/datamodel/NDMResultsProvider_Virtual.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "core/HiddenSettings.h"
#include "model/GenInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/StructureBeam.h"
#include "model/datamodel/VistarMaterialXHelper.h"
#include "tests/support/FakeResultData.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/ScopedToggles.h"

namespace qvx {
namespace ndm_results_hooks_test {

using P = TQvxPointRec;
using Provider = TNDMResultsProvider_Virtual;
constexpr TContourType Mx = TContourType::ctMx;

// A data model made with the project database on, its result data a fake that
// answers AValue at every structure node, and one beam on nodes of its own.
struct TDatabaseProject {
  std::unique_ptr<TDataModel> Model;
  test::TFakeResultData* Results = nullptr;
  TStructureBeam* Beam = nullptr;

  TDatabaseProject(test::ScopedFakeResultData& AResults, double AValue) {
    Model = test::CreateDataModel();
    Results = &AResults.Last();
    Results->Scalar = AValue;
    Results->Vector = {AValue, 2 * AValue, 3 * AValue};
    auto beam = std::make_unique<TStructureBeam>(1);
    test::SetStructureNodes(Model->Nodes(), *beam, {{0, 0, 0}, {0.5, 0, 0}, {1, 0, 0}});
    Beam = beam.get();
    Model->StructureList().Add(beam.release());
  }
  TNode Node(int AIndex) const { return Beam->Nodes()[AIndex]; }
};

TEST(NDMResultsHooks, EachOpenProjectsProvidersReachTheirOwnModelUntilItIsFreed) {
  test::ScopedToggles toggles;
  toggles.CreateToggleFile("ENABLE_NDM");
  test::ScopedFakeResultData results;
  auto first = std::make_unique<TDatabaseProject>(results, 10.0);
  TDatabaseProject second(results, 20.0);
  ASSERT_TRUE(first->Model->HasNDMResultsRegistration());

  bool hidden = true;
  EXPECT_EQ(Provider::GetStructureForceResultScalar(Mx, first->Beam, first->Node(1), false, &hidden), 10.0);
  EXPECT_FALSE(hidden);
  EXPECT_EQ(Provider::GetStructureForceResultScalar(Mx, second.Beam, second.Node(1), false, &hidden), 20.0);
  EXPECT_EQ(Provider::GetStructureForceResultVector(Mx, first->Beam, first->Node(0), true, nullptr), (P{10, 20, 30}));
  EXPECT_EQ(Provider::GetStructureForceResultVector(Mx, second.Beam, second.Node(0), true, nullptr), (P{20, 40, 60}));
  // Without a node, the structure's nodes tell the model.
  EXPECT_EQ(Provider::GetStructureForceResultScalar(Mx, first->Beam, TNode(), false, nullptr), 10.0);
  // A hidden value is reported as such.
  second.Results->Hidden = true;
  Provider::GetStructureForceResultScalar(Mx, second.Beam, second.Node(2), false, &hidden);
  EXPECT_TRUE(hidden);

  // Freeing the first model withdraws its callbacks; the second keeps its own.
  const TNodeList* firstNodes = &first->Model->Nodes();
  first.reset();
  EXPECT_FALSE(Provider::IsRegistered(firstNodes));
  EXPECT_TRUE(Provider::IsRegistered(&second.Model->Nodes()));
  EXPECT_EQ(Provider::GetStructureForceResultScalar(Mx, second.Beam, second.Node(1), false, nullptr), 20.0);

  // A node of no registered model, and no node at all, reach nobody.
  TNodeList stray;
  TStructureBeam strayBeam(2);
  test::SetStructureNodes(stray, strayBeam, {{0, 0, 0}, {1, 0, 0}});
  EXPECT_EQ(test::MessageOf(
                [&] { Provider::GetStructureForceResultScalar(Mx, &strayBeam, strayBeam.Nodes()[0], false, nullptr); }),
            "FOnGetStructureForceResultScalar is not defined!");
  EXPECT_EQ(test::MessageOf([&] { Provider::GetStructureForceResultVector(Mx, nullptr, TNode(), false, nullptr); }),
            "FOnGetStructureForceResultVector is not defined!");
}

TEST(NDMResultsHooks, TheDimensionIsThatOfTheAskingModelWhenAsked) {
  test::ScopedToggles toggles;
  test::ScopedFakeResultData results;
  EXPECT_EQ(Provider::GetModelDimension(), 2);  // nothing registered
  // A model made without the project database registers nothing.
  TDatabaseProject plain(results, 1.0);
  EXPECT_FALSE(plain.Model->HasNDMResultsRegistration());
  EXPECT_FALSE(Provider::IsRegistered(&plain.Model->Nodes()));

  toggles.CreateToggleFile("ENABLE_NDM");
  GetRuntimeSettings().Clear();
  TDatabaseProject plane(results, 1.0);
  TDatabaseProject solid(results, 2.0);
  // The loaders set the dimension after the model is made.
  solid.Model->SetIs3D(true);
  EXPECT_EQ(Provider::GetModelDimension(plane.Node(0)), 2);
  EXPECT_EQ(Provider::GetModelDimension(solid.Node(0)), 3);
  EXPECT_EQ(Provider::GetModelDimension(), 3);  // the model registered last
  EXPECT_EQ(Provider::GetModelDimension(plain.Node(0)), 2);
}

TEST(NDMResultsHooks, ALaterRegistrationOfAModelIsNotWithdrawnByItsEarlierHandle) {
  TNodeList nodes;
  const auto answer = [](double AValue) {
    return [AValue](TContourType, TStructure*, const TNode&, bool, bool*) { return AValue; };
  };
  const auto noVector = [](TContourType, TStructure*, const TNode&, bool, bool*) { return P{}; };
  TNode node = nodes.Add(0, 0, 0);
  TNDMResultsRegistration earlier = Provider::HandleResultDataInitialized(&nodes, nullptr, answer(1), noVector);
  TNDMResultsRegistration later = Provider::HandleResultDataInitialized(&nodes, nullptr, answer(2), noVector);
  earlier.Reset();
  EXPECT_EQ(Provider::GetStructureForceResultScalar(Mx, nullptr, node, false, nullptr), 2.0);
  TNDMResultsRegistration moved = std::move(later);
  EXPECT_FALSE(later);
  later.Reset();  // withdraws nothing
  EXPECT_TRUE(Provider::IsRegistered(&nodes));
  moved.Reset();
  EXPECT_FALSE(Provider::IsRegistered(&nodes));
}

// --- general information asked for by framework materials ------------------------------------

TEST(MaterialXGenInfoNames, MaterialNamesAreTranslatedExactlyOrKept) {
  const std::pair<const char*, const char*> cases[] = {
      {"Gravity", "Gravity"},
      {"WaterWeight", "GroundwaterWeight"},
      {"waterweight", "waterweight"},  // keys compare exactly
      {"GroundwaterWeight", "GroundwaterWeight"},
      {"", ""},
  };
  for (const auto& [name, expected] : cases)
    EXPECT_EQ(TGenInfoMaterialXPropertiesRegistry::GetGenInfoNameFor(name), expected) << name;
}

TEST(MaterialXGenInfoNames, TheModelsMaterialsReadNumberPropertiesOfItsGeneralInformation) {
  test::ScopedToggles toggles;
  auto model = test::CreateDataModel();
  model->GenInfo()->SetWWater(9.81);
  model->GenInfo()->SetGravity(9.5);
  model->GenInfo()->SetTitle("Dam");
  ASSERT_NE(model->MaterialXList(), nullptr);
  const TIPDoubleValueGetter& ask = model->MaterialXList()->OnGetMXPropertyValue();
  ASSERT_TRUE(ask);
  EXPECT_DOUBLE_EQ(ask("WaterWeight"), 9.81);
  EXPECT_DOUBLE_EQ(ask("Gravity"), 9.5);
  EXPECT_DOUBLE_EQ(ask("GroundwaterWeight"), 9.81);  // a name of the general information itself
  EXPECT_TRUE(std::isnan(ask("Title")));             // not a number property
  EXPECT_TRUE(std::isnan(ask("NoSuchProperty")));
}

}  // namespace ndm_results_hooks_test
}  // namespace qvx
