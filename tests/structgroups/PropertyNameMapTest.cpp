// The property-name map of classic binary material data: its rows against the
// transcribed listing, the keys that later rows replace, the placeholder models,
// the entries by material type, and its registration at the start.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/HiddenSettings.h"
#include "materials/structural/StructMX_IPMap.h"
#include "tests/support/MaterialXBindingFixtures.h"
#include "tests/support/MaterialXRegistration.h"
#include "tests/support/MessageOf.h"

namespace qvx {
namespace {

using test::MessageOf;

// A file that cannot be opened gives no lines instead of an error, so the caller must check for an
// empty result. Blank lines are dropped, so a position in the result counts only the filled lines.
std::vector<std::string> ReadLines(const std::string& APath) {
  std::ifstream in(APath);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

// Takes the index counted from 1, as the number in the enumerator names, and casts it to the
// zero-based enumerator: 2 becomes ordinal 1, which is mxdpIndex2. An index of 0 would give -1, so
// callers start at 1.
TIPNameArray Soil(TMXSoil_MaterialModel AModel, TMX_DataProviderDataType ADataType, int AIndex) {
  return TMaterialXIPMapRegistry::GetIPDependencies(&TQvxSoilMaterialX::StaticClassType(),
                                                    TMaterialXSubIdentifier::Of(AModel), ADataType,
                                                    static_cast<TMX_DataProviderIndex>(AIndex - 1));
}

// The class is an argument here, unlike in Soil, because the structural classes share one material
// type enum: the type alone does not tell a plate entry from an anchor entry. The index is again
// counted from 1.
TIPNameArray Structural(const TQvxMaterialXClass& AClass, TMXStructural_MaterialType AType,
                        TMX_DataProviderDataType ADataType, int AIndex) {
  return TMaterialXIPMapRegistry::GetIPDependencies(&AClass, TMaterialXSubIdentifier::Of(AType), ADataType,
                                                    static_cast<TMX_DataProviderIndex>(AIndex - 1));
}

// Sets the process-wide setting for one block and puts the earlier value back in the destructor,
// so a failed assertion that leaves the block early does not leak it into later tests.
class LegacyMaterialsScope {
public:
  // FBefore is read in the initializer list, before the body overwrites the setting; the other way
  // round the destructor would restore the new value.
  explicit LegacyMaterialsScope(bool AOn) : FBefore(GetHiddenSetting(UseLegacyMaterialsSetting)) {
    SetHiddenSetting(UseLegacyMaterialsSetting, AOn);
  }
  ~LegacyMaterialsScope() { SetHiddenSetting(UseLegacyMaterialsSetting, FBefore); }

private:
  bool FBefore;
};

// Members are constructed before the constructor body runs, so Bindings is already in place when
// the two maps are registered.
struct PropertyNameMapTest : ::testing::Test {
  PropertyNameMapTest() {
    RegisterSoilIPMap();
    RegisterStructuralIPMap();
  }
  test::mxbind::ScopedMaterialXBindings Bindings;
};

// Needs no fixture, as the rows are described without registering the map first.
TEST(PropertyNameMap, EveryRowMatchesTheTranscribedListing) {
  const std::vector<std::string> expected = ReadLines(std::string(QVX_STRUCTGROUPS_LISTINGS) + "/PropertyNameMap.txt");
  // A missing listing also reads as empty, so this stops the test with a clear cause before the
  // sizes are compared.
  ASSERT_FALSE(expected.empty());
  const std::vector<std::string> actual = DescribeIPMapRows();
  // Must be fatal: the loop indexes both lists by the same row.
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t row = 0; row < actual.size(); ++row) EXPECT_EQ(actual[row], expected[row]) << "row " << row + 1;
}

TEST_F(PropertyNameMapTest, SoilEntriesByModelWithTheLaterRowWinning) {
  using enum TMXSoil_MaterialModel;
  struct Case {
    TMXSoil_MaterialModel Model;
    TMX_DataProviderDataType DataType;
    int Index;
    TIPNameArray Names;
  };
  // Index 3 of the same block gives "PhiInter" for Modified Cam-Clay but "phi" for Hardening Soil,
  // so the model is part of the key. An entry can also hold several names, as 38 does with "kappa"
  // and "eInit".
  const Case cases[] = {
      {mxsmmMohrCoulomb, mxdpdtProlaysR, 1, {"GRef"}},
      {mxsmmJointedRock, mxdpdtProlaysR, 1, {"GT"}},
      {mxsmmModifiedCamClay, mxdpdtProlaysR, 3, {"PhiInter"}},
      {mxsmmModifiedCamClay, mxdpdtProlaysR, 4, {"CInter"}},
      {mxsmmHardeningSoil, mxdpdtProlaysR, 3, {"phi"}},
      {mxsmmModifiedCamClay, mxdpdtProlaysR, 38, {"kappa", "eInit"}},
      {mxsmmUserDefined,
       mxdpdtProlaysR,
       118,
       {"GroundwaterClassificationType", "GroundwaterSoilClassStandard", "SubsoilTopsoil", "GroundwaterSoilClassUSDA",
        "GroundwaterSubSoilClassStaring", "GroundwaterTopSoilClassStaring", "SWCCFittingMethod"}},
      {mxsmmLinearElastic, mxdpdtProlayDI, 1, {"DrainageType"}},
      {mxsmmConcrete, mxdpdtXVL_R, 15, {"ksInter"}},
      // A placeholder model has the rows of every model.
      {mxsmmUnused40, mxdpdtProlaysR, 1, {"GRef"}},
      {mxsmmUnused40, mxdpdtXVL_I, 1, {"UnfrozenWaterSaturationMethod", "PhaseChange"}},
      {mxsmmFirstUnused, mxdpdtProlaysR, 9, {"gammaUnsat"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(EnumName(c.Model)) + " " + std::to_string(c.Index));
    EXPECT_EQ(Soil(c.Model, c.DataType, c.Index), c.Names);
  }
}

// MessageOf gives an empty text when nothing is thrown, so a non-empty one means that the lookup
// failed. The full wording, with class, block and index, is checked once.
TEST_F(PropertyNameMapTest, MissingSoilEntriesFailWithTheirKey) {
  using enum TMXSoil_MaterialModel;
  // A placeholder has no model-specific entry; Jointed Rock no "GRef"; model None nothing.
  EXPECT_EQ(
      MessageOf([] { Soil(mxsmmUnused40, mxdpdtProlaysR, 2); }),
      "Unable to get IP dependencies for: class TQvxSoilMaterialX from block mxdpdtProlaysR with index mxdpIndex2");
  // Index 9 is found for the placeholder mxsmmFirstUnused in the test above, so the failure here
  // comes from the model and not from the index.
  EXPECT_FALSE(MessageOf([] { Soil(mxsmmNone, mxdpdtProlaysR, 9); }).empty());
  EXPECT_FALSE(MessageOf([] { Soil(mxsmmMohrCoulomb, mxdpdtProlaysR, 8); }).empty());
}

TEST_F(PropertyNameMapTest, StructuralEntriesByMaterialType) {
  const auto& plate = TQvxPlateMaterialX::StaticClassType();
  const auto& anchor = TQvxAnchorMaterialX::StaticClassType();
  EXPECT_EQ(Structural(plate, mxsmtElastoplastic, mxdpdtPlatePLATXVL_R, 12), TIPNameArray{"YieldStress11"});
  EXPECT_EQ(Structural(plate, mxsmtElastoplastic, mxdpdtPlatePLATXVL_R, 13), TIPNameArray{"YieldStress22"});
  // The extra parentheses are needed because the preprocessor would split the macro's arguments at
  // the commas inside the braces.
  EXPECT_EQ(Structural(plate, mxsmtElastoplasticMK, mxdpdtPlateMINDLIN_R, 1), (TIPNameArray{"EA1", "StructNu", "D2d"}));
  // The same block and index gave "YieldStress11" for the elastoplastic plate, so only the
  // material type makes this lookup fail.
  EXPECT_FALSE(MessageOf([&] { Structural(plate, mxsmtElastic, mxdpdtPlatePLATXVL_R, 12); }).empty());
  EXPECT_EQ(Structural(anchor, mxsmtElastoplasticWithResidualStrength, mxdpdtAnchorParametersR, 2),
            TIPNameArray{"FMaxTens"});
  // The elastic anchor has index 1 ("EA", below) but not index 2, which the type with residual
  // strength does have.
  EXPECT_EQ(MessageOf([&] { Structural(anchor, mxsmtElastic, mxdpdtAnchorParametersR, 2); }),
            "Unable to get IP dependencies for: class TQvxAnchorMaterialX from block mxdpdtAnchorParametersR with "
            "index mxdpIndex2");
  EXPECT_EQ(Structural(anchor, mxsmtElastic, mxdpdtAnchorParametersR, 1), TIPNameArray{"EA"});
  EXPECT_EQ(Structural(TQvxGeogridMaterialX::StaticClassType(), mxsmtViscoelastic, mxdpdtGeogridParametersR, 14),
            TIPNameArray{"EA1Short"});
  EXPECT_EQ(
      Structural(TQvxEmbeddedBeamMaterialX::StaticClassType(), mxsmtElastoplasticMK, mxdpdtEmbeddedBeamFSEPXVL_R, 5),
      TIPNameArray{"MkappaDiagram"});
  EXPECT_EQ(Structural(TQvxBeamMaterialX::StaticClassType(), mxsmtElastoplastic, mxdpdtBeamBEAMXVL_R, 9),
            (TIPNameArray{"W2", "W3"}));
  // Types without rows, and the Mohr-Coulomb type, have none.
  EXPECT_FALSE(MessageOf([&] { Structural(anchor, mxsmtElastoplasticMK, mxdpdtAnchorParametersR, 1); }).empty());
  EXPECT_FALSE(MessageOf([&] { Structural(plate, mxsmtMohrCoulomb, mxdpdtPlateFSPLATP_R, 1); }).empty());
}

TEST(PropertyNameMap, TheStartRegistersTheMapUnlessTheLegacyMaterialsAreOn) {
  for (bool legacy : {false, true}) {
    SCOPED_TRACE(legacy ? "legacy" : "framework");
    // The setting must be in place before the registration is constructed. Destruction runs in
    // reverse, so the registration ends while the setting still holds.
    LegacyMaterialsScope scope(legacy);
    test::ScopedMaterialXRegistration registration(mxcgt2D);
    const std::string message = MessageOf([] { Soil(TMXSoil_MaterialModel::mxsmmMohrCoulomb, mxdpdtProlaysR, 1); });
    // With legacy off the lookup must succeed and leave no message; with it on nothing was
    // registered, so the same lookup must fail.
    EXPECT_EQ(message.empty(), !legacy) << message;
    if (!legacy) {
      // Looked up by a material of the program's own groups.
      QvxPtr<TQvxMaterialX> anchor = test::MakeAnchorX(mxsmtElastoplastic);
      // This overload takes the class and the type from the material itself. The index is passed
      // as an enumerator, so nothing is subtracted here.
      EXPECT_EQ(TMaterialXIPMapRegistry::GetIPDependencies(anchor.get(), mxdpdtAnchorParametersR, mxdpIndex4),
                TIPNameArray{"FMaxComp"});
    }
  }
}

}  // namespace
}  // namespace qvx
