// The converter policy collections and their start-up registration: the groups
// of every soil model and structural type in order, the registration orders,
// the registry's lookups by class, model and material, the legacy switch, and
// what a collection answers for feedback and range checks.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "core/HiddenSettings.h"
#include "materials/framework/classes/QvxGeogridMaterialX.h"
#include "materials/framework/classes/QvxSoilMaterialX.h"
#include "materials/framework/classes/SoilMaterialXFactoryFunctions.h"
#include "materials/structural/converters/MaterialXConverterPolicyGroupCollections.h"
#include "materials/structural/converters/MaterialXConverterPolicyRegisters.h"
#include "materials/structural/converters/SoilMX_ConverterPolicyGroups.h"
#include "materials/structural/converters/StructMX_ConverterPolicyGroups.h"
#include "tests/support/BinaryStates.h"
#include "tests/support/MaterialXBindingFixtures.h"
#include "tests/support/MessageOf.h"
#include "tests/support/StructuralMaterialsX.h"

namespace qvx {
namespace {

using test::DescribePersistentState;
using test::MakeBinaryState;
using test::MessageOf;
using TState = TMaterialXConverterMaterialBinaryState;
using TPersistent = TMaterialXConverterMaterialPersistentState;
using TRegistry = TMaterialXConverterPolicyRegistry;

// A soil class of its own: the soil registrations do not cover it.
class TTestDerivedSoilMaterialX : public TQvxSoilMaterialX {
  // Gives the class a class type of its own, so its address differs from the one Soil() returns
  // even though every object of it is also a soil material.
  QVX_METACLASS(TTestDerivedSoilMaterialX, TQvxSoilMaterialX)
};

// Holds the legacy-materials setting at a chosen value for one scope. RegisterMXConverterPolicies
// has to be called inside that scope for the value to have an effect on what gets registered.
class LegacyMaterialsSwitch {
public:
  // The old value is saved in the initializer list, before the body overwrites the setting. The
  // other way round, the destructor would put AOn back instead of the earlier value.
  explicit LegacyMaterialsSwitch(bool AOn) : FBefore(GetHiddenSetting(UseLegacyMaterialsSetting)) {
    SetHiddenSetting(UseLegacyMaterialsSetting, AOn);
  }
  // Runs on every way out of the scope, including the early return of a failed ASSERT, so one test
  // cannot leave its setting to the next.
  ~LegacyMaterialsSwitch() { SetHiddenSetting(UseLegacyMaterialsSetting, FBefore); }

private:
  bool FBefore;
};

// Returns the non-empty lines in file order. A file that cannot be opened gives an empty vector
// and no error, so a caller has to check the number of lines itself.
std::vector<std::string> ReadListing(const std::string& APath) {
  std::ifstream in(APath);
  std::vector<std::string> lines;
  // A last line without a line end is still read, and blank lines, such as one at the end of the
  // listing, are dropped so that they do not count as entries.
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

// The address serves as the identity of the class: the tests compare it with a binding's
// MaterialClass to tell soils from structural materials.
const TQvxMaterialXClass* Soil() { return &TQvxSoilMaterialX::StaticClassType(); }

// Raises the "No matching converter policy collection" error when nothing is registered for the
// model, so a test that expects the refusal wraps the call in MessageOf.
TMaterialXConverterPolicyGroupCollectionClass SoilCollection(TMXSoil_MaterialModel AModel) {
  return TRegistry::GetPolicyGroupCollectionClassFor(Soil(), TMaterialXSubIdentifier::Of(AModel));
}

// Keeps the order of enumeration and any repeats. The elements are pointers, so comparing two
// results checks that both collections name the very same groups in the same order.
std::vector<TMaterialXConverterPolicyGroupClass> GroupsOf(TMaterialXConverterPolicyGroupCollectionClass ACollection) {
  std::vector<TMaterialXConverterPolicyGroupClass> groups;
  ACollection->EnumeratePolicyGroups([&](TMaterialXConverterPolicyGroupClass AGroup) { groups.push_back(AGroup); });
  return groups;
}

// Both members are constructed before SetUp runs, so the bindings scope is open and the legacy
// setting is off by the time anything is registered. They are undone in reverse: first the
// setting, then the bindings.
struct ConverterPolicyCollectionsTest : ::testing::Test {
  test::mxbind::ScopedMaterialXBindings Bindings;
  LegacyMaterialsSwitch Legacy{false};
  // GoogleTest makes a new fixture object for each test, so the registration is repeated every
  // time and no test depends on what another one registered.
  void SetUp() override { RegisterMXConverterPolicies(); }
};

// Uses TEST and not the fixture: the descriptions are obtained without this test calling the
// registration first.
TEST(ConverterPolicyCollections, EveryCollectionListsTheGroupsOfItsModelOrTypeInOrder) {
  const std::vector<std::string> expected =
      ReadListing(std::string(QVX_STRUCTGROUPS_LISTINGS) + "/ConverterPolicyCollections.txt");
  // Asserted before the comparison, so that a listing that could not be read, which arrives as an
  // empty vector, stops the test here with a plain count.
  ASSERT_EQ(expected.size(), 31u);
  EXPECT_EQ(DescribeConverterPolicyCollections(), expected);
}

// Compares the registration order by class name, then checks by pointer that the registered
// groups, the two families and the groups named by the collections are one and the same set.
TEST(ConverterPolicyCollections, GroupsRegisterInTheirFixedOrderEachOnce) {
  std::vector<std::string> names;
  for (const TMaterialXConverterPolicyGroup* group : ConverterPolicyGroupsInRegistrationOrder())
    names.push_back(group->ClassName());
  // The tables below hold only the endings: "Common" with this prefix becomes
  // TMaterialXConverterPolicyGroupSoil_Common.
  const std::string soil = "TMaterialXConverterPolicyGroupSoil_";
  const std::string structural = "TMaterialXConverterPolicyGroupStructural_";
  std::vector<std::string> expected;
  // Position matters here, because the vectors are compared element by element: a new group goes
  // in at the place where it registers, not at the end. These 22 names and the 20 structural ones
  // make 42.
  for (const char* name : {"Common",
                           "ElasticInc",
                           "Elastic_HB_LE_MC",
                           "Concrete",
                           "MCC",
                           "MCFailureCriteria",
                           "NGIADP",
                           "HB",
                           "UBC3DQLM",
                           "Interfaces_StrengthParameters",
                           "Strength_HS_HSS_MC",
                           "SOI_SOV_SS_SSC",
                           "SOI_SOV",
                           "SOV",
                           "HS_HSS",
                           "HSS",
                           "SoftSoilCreep",
                           "SS_SSC",
                           "JR",
                           "RefLevel",
                           "UDSM",
                           "UndrainedBehaviour"})
    expected.push_back(soil + name);
  // Appends to the same vector, so the test also requires all soil groups to come before the first
  // structural one.
  for (const char* name : {"AnchorCommon",       "AnchorEpRes",       "AnchorEp_EpRes",
                           "GeogridCommon",      "Geogrid_Elastic",   "Geogrid_Elastoplastic",
                           "Geogrid_E_Ep",       "Geogrid_EpNEps",    "Geogrid_Ep_Ve",
                           "Geogrid_Ve",         "BeamCommon",        "Beam_Ep",
                           "EmbeddedBeamCommon", "EmbeddedBeam_EpMK", "EmbeddedBeam_Ep",
                           "PlateCommon",        "Plate_E_Ep",        "Plate_Ep",
                           "Plate_Elastic",      "Plate_EpMK"})
    expected.push_back(structural + name);
  // This comparison of vectors is what would show a group registered twice; the sets built below
  // drop repeats.
  EXPECT_EQ(names, expected);

  // Exactly the groups of the two families, and every group a collection names.
  std::set<const TMaterialXConverterPolicyGroup*> registered(ConverterPolicyGroupsInRegistrationOrder().begin(),
                                                             ConverterPolicyGroupsInRegistrationOrder().end());
  // Begin and end come from two separate calls, so the function has to return a reference to one
  // lasting container. With a copy returned each time, the two iterators would belong to different
  // vectors.
  std::set<const TMaterialXConverterPolicyGroup*> families(SoilConverterPolicyGroups().begin(),
                                                           SoilConverterPolicyGroups().end());
  families.insert(StructuralConverterPolicyGroups().begin(), StructuralConverterPolicyGroups().end());
  EXPECT_EQ(registered, families);
  // Collects the groups of all bindings. A group shared by several collections counts once here.
  std::set<const TMaterialXConverterPolicyGroup*> named;
  for (const TMXConverterPolicyCollectionBinding& binding : ConverterPolicyCollectionBindings())
    for (TMaterialXConverterPolicyGroupClass group : GroupsOf(binding.Collection)) named.insert(group);
  // Works in both directions: a registered group that no collection names fails, and so does a
  // named group that is missing from the registration order.
  EXPECT_EQ(named, registered);
}

// Looks up every binding by its own key and expects the same collection back, which would fail if
// two bindings shared a key but not a collection.
TEST_F(ConverterPolicyCollectionsTest, EachModelAndTypeFindsItsOwnCollection) {
  for (const TMXConverterPolicyCollectionBinding& binding : ConverterPolicyCollectionBindings()) {
    // A binding has a field for a soil model and one for a structural type. Its class decides
    // which of the two forms the key.
    const TMaterialXSubIdentifier sub = binding.MaterialClass == Soil()
                                            ? TMaterialXSubIdentifier::Of(binding.SoilModel)
                                            : TMaterialXSubIdentifier::Of(binding.MaterialType);
    EXPECT_EQ(TRegistry::GetPolicyGroupCollectionClassFor(binding.MaterialClass, sub), binding.Collection)
        << binding.Collection->ClassName();
    // Every group of it has its rules registered.
    for (TMaterialXConverterPolicyGroupClass group : GroupsOf(binding.Collection))
      EXPECT_EQ(MessageOf([&] { group->EnumerateConversionRules([](const TConversionRuleProc&) {}); }), "")
          << group->ClassName();
  }
  // UDCAM-S has the groups of NGI-ADP, through a class of its own.
  EXPECT_EQ(SoilCollection(mxsmmUDCAMSimplified),
            &TMaterialXConverterPolicyGroupCollectionSoil_UDCAMS::StaticClassType());
  // Read together with the next check: the two class types are different objects, yet they list
  // identical groups in identical order. Comparing the groups alone would not show that the
  // classes are separate.
  EXPECT_NE(SoilCollection(mxsmmUDCAMSimplified), SoilCollection(mxsmmNGIADP));
  EXPECT_EQ(GroupsOf(SoilCollection(mxsmmUDCAMSimplified)), GroupsOf(SoilCollection(mxsmmNGIADP)));
}

// Covers three ways to miss: a soil model without a collection, a key of the wrong kind for the
// class, and a structural class with a type it has no collection for.
TEST_F(ConverterPolicyCollectionsTest, KindsWithoutACollectionAndForeignSubIdentifiersAreRefused) {
  const std::string noSoil =
      "No matching converter policy collection was found for material of class TQvxSoilMaterialX!";
  // These enumeration values have no binding. The lookup has to fail for them and not fall back to
  // some general soil collection, which would convert a state with the wrong rules.
  for (TMXSoil_MaterialModel model : {mxsmmNone, mxsmmFirstUnused, mxsmmUnused40, mxsmmLastUnused})
    EXPECT_EQ(MessageOf([&] { SoilCollection(model); }), noSoil) << EnumName(model);
  // A structural type of the same ordinal as linear elastic (1) is not a soil model.
  EXPECT_EQ(MessageOf([&] {
              TRegistry::GetPolicyGroupCollectionClassFor(Soil(), TMaterialXSubIdentifier::Of(mxsmtElastic));
            }),
            noSoil);
  // The same mix-up the other way round: a soil model asked of the anchor class. The identifier
  // therefore has to carry its kind as well as its ordinal, or 1 would stand for both linear
  // elastic models and elastic types.
  EXPECT_EQ(MessageOf([&] {
              TRegistry::GetPolicyGroupCollectionClassFor(&TQvxAnchorMaterialX::StaticClassType(),
                                                          TMaterialXSubIdentifier::Of(mxsmmLinearElastic));
            }),
            "No matching converter policy collection was found for material of class TQvxAnchorMaterialX!");
  // Pairs a class with a type because the combination is what gets refused. The error text names
  // only the class, so the type of a failing row has to be read from the table.
  struct Case {
    const TQvxMaterialXClass* Class;
    TMXStructural_MaterialType Type;
  };
  for (const Case& c : std::vector<Case>{{&TQvxPlateMaterialX::StaticClassType(), mxsmtMohrCoulomb},
                                         {&TQvxBeamMaterialX::StaticClassType(), mxsmtElastoplasticMK},
                                         {&TQvxGeogridMaterialX::StaticClassType(), mxsmtElastoplasticMK},
                                         {&TQvxAnchorMaterialX::StaticClassType(), mxsmtNoMaterialType},
                                         {&TQvxCableMaterialX::StaticClassType(), mxsmtElastic},
                                         {&TQvxDiscontinuityMaterialX::StaticClassType(), mxsmtMohrCoulomb}})
    EXPECT_EQ(
        MessageOf([&] { TRegistry::GetPolicyGroupCollectionClassFor(c.Class, TMaterialXSubIdentifier::Of(c.Type)); }),
        "No matching converter policy collection was found for material of class " + c.Class->ClassName() + "!");
}

// Shows the difference between the two lookups: the one by class and identifier wants the exact
// class, while the one that takes a material treats an object of a derived soil class as a soil.
TEST_F(ConverterPolicyCollectionsTest, ADerivedSoilClassIsRefusedButMaterialsAreFoundThroughTheirClass) {
  // Mohr-Coulomb is a model that the soil class does have a collection for, so the class alone can
  // be the reason for this refusal.
  EXPECT_EQ(MessageOf([&] {
              TRegistry::GetPolicyGroupCollectionClassFor(&TTestDerivedSoilMaterialX::StaticClassType(),
                                                          TMaterialXSubIdentifier::Of(mxsmmMohrCoulomb));
            }),
            "No matching converter policy collection was found for material of class TTestDerivedSoilMaterialX!");
  // Declared ahead of the materials so that it outlives them, since locals are destroyed in
  // reverse order.
  test::ScopedStructuralMaterialsX materials;
  // This overload gets nothing but the material, so class and model both have to be found from the
  // object itself.
  QvxPtr<TQvxMaterialX> soil = test::MakeSoilMaterialX(mxsmmHardeningSoilSmall);
  EXPECT_EQ(TRegistry::GetPolicyGroupCollectionClassFor(soil.get()),
            &TMaterialXConverterPolicyGroupCollectionSoil_HSSmall::StaticClassType());
  // A material of the derived class (made as soils are) is looked up as a soil.
  TMaterialXRegistries::RegisterFactoryFunctions(&TTestDerivedSoilMaterialX::StaticClassType(),
                                                 &TSoilMaterialXFactoryFunctions::StaticClassType());
  // The root group is asked of Soil() with the ordinal of the model, and is then used for an
  // object of the derived class, whose factory functions were registered just above.
  QvxPtr<TQvxMaterialX> derived = TMaterialXFactory::CreateMaterialXOfClass(
      nullptr, "Derived", &TTestDerivedSoilMaterialX::StaticClassType(),
      TMaterialXRegistries::GetRootAPGFor(Soil(), TValue::FromInteger(static_cast<std::int64_t>(mxsmmMohrCoulomb))),
      nullptr);
  // Sets the model on the material itself, because the lookup that follows is given no identifier
  // to take it from.
  TMaterialXTools::SetInternalEnumValueFrom<TMXSoil_MaterialModel>(derived.get(), "SoilModel", mxsmmMohrCoulomb);
  EXPECT_EQ(TRegistry::GetPolicyGroupCollectionClassFor(derived.get()),
            &TMaterialXConverterPolicyGroupCollectionSoil_MohrCoulomb::StaticClassType());
  // A structural material goes through the same overload, with its material type choosing among
  // the geogrid collections.
  QvxPtr<TQvxMaterialX> geogrid =
      test::MakeStructuralMaterialX(TQvxGeogridMaterialX::StaticClassType(), mxsmtElastoplasticNEps);
  EXPECT_EQ(TRegistry::GetPolicyGroupCollectionClassFor(geogrid.get()),
            &TMaterialXConverterPolicyGroupCollectionGeogrid_ElastoplasticNEps::StaticClassType());
}

// Cannot use the fixture, whose SetUp would already have registered everything with the setting
// off. It opens its own bindings scope instead.
TEST(ConverterPolicyCollections, WithTheLegacyMaterialsNothingIsRegistered) {
  test::mxbind::ScopedMaterialXBindings bindings;
  {
    // The setting is on only around the registration and is back to its earlier value before the
    // checks. What they see is therefore the result of the registration, not of the setting being
    // read during a lookup.
    LegacyMaterialsSwitch legacy(true);
    RegisterMXConverterPolicies();
  }
  // Without registered rules a group raises an error when it is enumerated and does not pass for
  // an empty list, so a conversion cannot quietly produce nothing.
  for (const TMaterialXConverterPolicyGroup* group : ConverterPolicyGroupsInRegistrationOrder())
    EXPECT_EQ(MessageOf([&] { group->EnumerateConversionRules([](const TConversionRuleProc&) {}); }),
              "Unable to get conversion rule list for class of type " + group->ClassName());
  // Asked directly, a group without the rule returns an empty one. A collection differs: it hands
  // out a callable rule that answers false.
  EXPECT_FALSE(
      TMaterialXConverterPolicyGroupSoil_Common::StaticClassType().GetFeedbackRule(mxdpdtProlaysR, mxdpIndex118));
  for (const TMXConverterPolicyCollectionBinding& binding : ConverterPolicyCollectionBindings()) {
    const TMaterialXSubIdentifier sub = binding.MaterialClass == Soil()
                                            ? TMaterialXSubIdentifier::Of(binding.SoilModel)
                                            : TMaterialXSubIdentifier::Of(binding.MaterialType);
    // Only requires that some error is raised for each key; the exact wording is checked in the
    // test of refused kinds.
    EXPECT_NE(MessageOf([&] { TRegistry::GetPolicyGroupCollectionClassFor(binding.MaterialClass, sub); }), "");
  }
}

TEST_F(ConverterPolicyCollectionsTest, FeedbackAndRangeCheckRulesComeFromTheFirstGroupThatHasOne) {
  // Makes a new state whose single value is the code at index 118. The temporaries in the calls
  // below live until the end of the full expression, which is long enough for the rule to read
  // them.
  const auto code = [](double ACode) {
    return MakeBinaryState(Soil(), mxsmmMohrCoulomb, {{mxdpdtProlaysR, 118, ACode}});
  };
  // Index 118: only Common registers it.
  for (TMXSoil_MaterialModel model : {mxsmmMohrCoulomb, mxsmmUserDefined, mxsmmHoekBrown}) {
    const TFeedbackExceptionRule flow = SoilCollection(model)->GetFeedbackRule(mxdpdtProlaysR, mxdpIndex118);
    // An assertion, because the lines after it call the rule and an empty one cannot be called.
    ASSERT_TRUE(flow);
    // The answer depends on both states: 307 against 306 is accepted, but replacing the first with
    // 309 or the second with 305 turns it to false.
    EXPECT_TRUE(flow(*code(307), *code(306))) << EnumName(model);
    EXPECT_FALSE(flow(*code(309), *code(306)));
    EXPECT_FALSE(flow(*code(307), *code(305)));
  }
  // Index 35: Hoek-Brown's; elsewhere a rule answering false.
  const auto any = code(3);
  // The state holds nothing at index 35, so the rule has to accept without reading that value. The
  // same state can stand on both sides for this reason.
  EXPECT_TRUE(SoilCollection(mxsmmHoekBrown)->GetFeedbackRule(mxdpdtProlaysR, mxdpIndex35)(*any, *any));
  const TFeedbackExceptionRule none = SoilCollection(mxsmmMohrCoulomb)->GetFeedbackRule(mxdpdtProlaysR, mxdpIndex35);
  // Tells a rule that answers false from an empty rule, which the next line alone could not do
  // without calling it.
  ASSERT_TRUE(none);
  EXPECT_FALSE(none(*any, *any));
  EXPECT_FALSE(SoilCollection(mxsmmMohrCoulomb)->GetFeedbackRule(mxdpdtXVL_R, mxdpIndex50)(*any, *any));
  // Soft soils accept 34 and 35 through their shared group.
  for (TMXSoil_MaterialModel model : {mxsmmSoftSoil, mxsmmSoftSoilCreep, mxsmmSOInviscid, mxsmmSOViscid})
    EXPECT_TRUE(SoilCollection(model)->GetFeedbackRule(mxdpdtProlaysR, mxdpIndex34)(*any, *any)) << EnumName(model);

  // "ThydDirect": concrete's rule; a rule answering false for another model.
  EXPECT_TRUE(SoilCollection(mxsmmConcrete)->GetRangeCheckRule("ThydDirect"));
  // Range checks are found by property name and follow the same scheme: a callable rule comes back
  // even when no group of the collection has one.
  const TRangeCheckExceptionRule noRange = SoilCollection(mxsmmMohrCoulomb)->GetRangeCheckRule("ThydDirect");
  ASSERT_TRUE(noRange);
  // Passing null shows that the fallback answers without touching its argument.
  EXPECT_FALSE(noRange(nullptr));
}

// Follows one state through the whole path: its own class and identifier choose the collection,
// and the collection's rules then fill the persistent state.
TEST_F(ConverterPolicyCollectionsTest, AnElastoplasticGeogridConvertsItsStiffnessAndPlasticForces) {
  // Has to be in place before the rules run, since rules limited to a geometry ask the installed
  // client at that moment.
  test::ScopedMaterialXClient client(mxcgt2D);
  // The extra values are all different, so two swapped indices would show in the result.
  // Parameters 1 and 2 are equal, as are 5 and 6, and without that Isotropic could not come out
  // true.
  auto state = MakeBinaryState(&TQvxGeogridMaterialX::StaticClassType(), mxsmtElastoplastic,
                               {{mxdpdtGeogridExtraValuesR, 2, 1.0},
                                {mxdpdtGeogridExtraValuesR, 3, 2.0},
                                {mxdpdtGeogridExtraValuesR, 4, 3.0},
                                {mxdpdtGeogridExtraValuesR, 5, 4.0},
                                {mxdpdtGeogridExtraValuesR, 6, 5.0},
                                {mxdpdtGeogridParametersR, 1, 500.0},
                                {mxdpdtGeogridParametersR, 2, 500.0},
                                {mxdpdtGeogridParametersR, 3, 250.0},
                                {mxdpdtGeogridParametersR, 5, 20.0},
                                {mxdpdtGeogridParametersR, 6, 20.0}});
  const TMaterialXConverterPolicyGroupCollectionClass collection =
      TRegistry::GetPolicyGroupCollectionClassFor(state->MaterialClass(), state->MaterialSubIdentifier());
  // Asserted, because the expected text below only holds for the rules of this collection.
  ASSERT_EQ(collection, &TMaterialXConverterPolicyGroupCollectionGeogrid_Elastoplastic::StaticClassType());
  TPersistent persistent;
  EXPECT_EQ(
      MessageOf([&] {
        // Each rule is run as it is enumerated and writes into the one persistent state, so a
        // later rule meets the names that earlier ones registered.
        collection->EnumerateConversionRules([&](const TConversionRuleProc& ARule) { ARule(*state, persistent); });
      }),
      "");
  // The whole text is compared, so an extra property, a missing one or a changed order fails as
  // well as a wrong value.
  EXPECT_EQ(DescribePersistentState(persistent),
            "Density=1; StructuralSpecificHeatCapacity=2; ThermalConductivity=3; ThermalExpansion=4; AEffT=5; "
            "Isotropic=true; EA1Direct=500; EA2Direct=500; GADirect=250; Np1Direct=20; Np2Direct=20");
}

// Runs every rule of the state's collection; the error, if any, in AError.
std::string ConvertThroughItsCollection(const TState& AState, std::string* AError) {
  // The lookup stands outside MessageOf: a missing collection raises its error to the caller and
  // does not end up in AError.
  const TMaterialXConverterPolicyGroupCollectionClass collection =
      TRegistry::GetPolicyGroupCollectionClassFor(AState.MaterialClass(), AState.MaterialSubIdentifier());
  TPersistent persistent;
  *AError = MessageOf([&] {
    // An error in a rule leaves the enumeration, so the rules after it do not run.
    collection->EnumerateConversionRules([&](const TConversionRuleProc& ARule) { ARule(AState, persistent); });
  });
  // Also reached after a failure, when it describes whatever was registered before the failing
  // rule.
  return DescribePersistentState(persistent);
}

TEST_F(ConverterPolicyCollectionsTest, EverySoilModelsStateConvertsThroughItsCollection) {
  test::ScopedMaterialXClient client(mxcgt2D);
  struct Case {
    TMXSoil_MaterialModel Model;
    std::vector<std::string> Expected;  // parts of the registrations
  };
  // Each string is a run of neighbouring registrations that must appear unbroken; the order
  // between separate strings of a case is not checked. A value such as #1 is an enumeration
  // ordinal.
  const std::vector<Case> cases = {
      {mxsmmLinearElastic,
       {"InterfaceStrengthDetermination=#1; Rinter_direct=0.7", "GRef=10000; ElasticNu=0.2; GInc=0"}},
      {mxsmmMohrCoulomb, {"PhiDirect=30", "TensionCutOff=true; TensileStrength=0", "nuUEquivalentDirect=0.495"}},
      {mxsmmHardeningSoil,
       {"eMinDirect=0; eMaxDirect=999; DilatancyCutOff=false; EurRefDirect=24000", "HSUseDefault=true"}},
      {mxsmmHardeningSoilSmall, {"HSUseDefault=true", "G0Ref=100000; gamma07=0.0001"}},
      {mxsmmSoftSoil, {"KappaStarDirect=0.01; LambdaStarDirect=0.1", "SSUseDefault=true"}},
      {mxsmmSoftSoilCreep, {"MuStarDirect=0.004", "SSUseDefault=true"}},
      {mxsmmJointedRock,
       {"ET=2500; nuNT=0.25",
        "TensionCutOff1=true; TensileStrength1=0; TensionCutOff2=false; "
        "TensionCutOff3=true; TensileStrength3=0",
        "NumberOfPlanes=#1"}},
      {mxsmmModifiedCamClay, {"kappa=0.02; lambda=0.2", "MCCMCslDirect=1.2"}},
      {mxsmmNGIADP, {"sUARef=50", "gammaFC=12", "gammaFE=22.5", "VerticalRef=0"}},
      {mxsmmHoekBrown, {"AbsSigmaCI=25000; mi=10; GSI=50"}},
      {mxsmmSOInviscid, {"SOUseDefault=false", "PhiInter=30"}},
      {mxsmmSOViscid, {"AlphaStarDirect=0.01; v0Dot=1e-05", "SOUseDefault=false"}},
      {mxsmmConcrete, {"StrengthFunction=#0; Fc1Fc28RatioDirect=0.6", "TimeDependentMechanicalProperties=true"}},
      {mxsmmUBC3DQLM, {"N160=8", "SetToDefaultValues=true"}},
      {mxsmmUDCAMSimplified, {"sUARef=50", "gammaFC=12"}},
      {mxsmmUserDefined, {"User1=1", "User50=50", "EoedInter=110000", "DllFileDirect=\"usrmod.so\""}},
  };
  // Guards the table itself: a model dropped from it by mistake would otherwise just go untested.
  ASSERT_EQ(cases.size(), 16u);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(EnumName(c.Model)));
    std::string error;
    // The state is a temporary that lives until the end of this statement, and the returned text
    // is a string of its own, so nothing refers to the state afterwards.
    const std::string text = ConvertThroughItsCollection(*test::MakeSoilModelState(c.Model), &error);
    // Not an assertion, so after an error the partial text is still compared and shows how far the
    // conversion got.
    EXPECT_EQ(error, "");
    // The shared values come first.
    EXPECT_EQ(text.rfind("DrainageType=#0; eInit=1; ", 0), 0u) << text;
    for (const std::string& part : c.Expected) EXPECT_NE(text.find(part), std::string::npos) << part << "\nin " << text;
  }
}

TEST_F(ConverterPolicyCollectionsTest, ASoilModelsCollectionStopsAtTheFirstBadValue) {
  test::ScopedMaterialXClient client(mxcgt2D);
  struct Case {
    TMXSoil_MaterialModel Model;
    test::TBinaryEntry Entry;
    const char* Error;
  };
  // The messages name the value after decoding, not the stored one: 600 is reported as 6, its
  // hundreds, and 4 planes as 3, one less than stored. The hydraulic model value 3 is reported
  // unchanged.
  const std::vector<Case> cases = {
      {mxsmmMohrCoulomb, {mxdpdtProlaysR, 118, 600.0}, "Invalid Groundwater DataSet enum value: 6"},
      {mxsmmHardeningSoil, {mxdpdtProlaysR, 117, 3.0}, "Unable to convert Hydraulic model value 3"},
      {mxsmmJointedRock,
       {mxdpdtProlaysR, 31, 4.0},
       "The stored value 3 does not match the required range of intrinsic property NumberOfPlanes"},
  };
  for (const Case& c : cases) {
    // Starts from the state that converts without error in the test above and changes one value,
    // so the error can only come from that value.
    auto state = test::MakeSoilModelState(c.Model);
    state->SetBinaryBlockValue(c.Entry.Block, test::BinaryIndex(c.Entry.Index), c.Entry.Value);
    std::string error;
    // The text of the earlier registrations is ignored here; only the error matters.
    ConvertThroughItsCollection(*state, &error);
    EXPECT_EQ(error, c.Error) << EnumName(c.Model);
  }
}

}  // namespace
}  // namespace qvx
