// The material files of the sample projects (tools/sample_project) through the
// framework: read into binary states, converted in the client of their
// dimension, the framework's values against the classic soils', and the
// regenerated states against the stored ones.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "materials/classic/MaterialFileReader.h"
#include "materials/classic/MaterialsSoil.h"
#include "materials/classic/QvxMaterialList.h"
#include "core/NumberFormat.h"
#include "materials/framework/classes/QvxSoilMaterialX.h"
#include "materials/framework/classes/SoilMaterialXEnumeratedTypes.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/framework/core/QvxMaterialX.h"
#include "materials/structural/converters/ClassicConversion.h"
#include "materials/structural/converters/MaterialXConverterPolicyRegisters.h"
#include "materials/structural/providers/MaterialXDataProviderCollectionsSoil.h"
#include "materials/structural/providers/MaterialXDataProvidersStructural.h"
#include "objects/QvxObjectManager.h"
#include "tests/support/ClassicMaterialFiles.h"
#include "tests/support/ClassicMaterials.h"
#include "tests/support/ClassicRoundTripListing.h"
#include "tests/support/MaterialFiles.h"
#include "tests/support/MaterialXBindingFixtures.h"
#include "tests/support/SampleProjects.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/StructuralMaterialsX.h"

using namespace qvx;
using namespace qvx::test;

namespace sample_material_conversion_test {

// The sample soils: per name the values the samples give (kN, m, degrees).
struct TSampleSoilValues {
  const char* Name;
  double GammaUnsat, GammaSat, Phi, CRef, ERef, Nu;
};
constexpr TSampleSoilValues kSampleSoils[] = {{"Sand", 17.0, 20.0, 30.0, 1.0, 3e4, 0.3},
                                              {"Clay", 16.0, 18.0, 25.0, 5.0, 1e4, 0.35},
                                              {"Pile", 24.0, 24.0, 40.0, 20.0, 3e7, 0.2}};
// The framework stores SI values: the samples' kN are 1000 N.
constexpr double kKiloNewton = 1000.0;

class SampleMaterialConversionTest : public ::testing::Test {
protected:
  ScopedTempFolder folder;
  mxbind::ScopedMaterialXBindings bindings;
  TMaterialXClassicConverter converter;

  void SetUp() override {
    RegisterMXConverterPolicies();
    RegisterDataProviderCollections();
    RegisterDataProvidersInternalData();
  }

  // The material file of a sample (a box with a pile in 3D, the strip in 2D).
  std::string sampleMaterialFile(bool AIs3D) {
    TSampleProjectSpec spec;
    spec.Kind = AIs3D ? TSampleKind::skBox : TSampleKind::skStrip;
    spec.Database = false;
    spec.Phases = 1;
    if (AIs3D) spec.Box = {2, 2, 2}, spec.Pile = {0, 0, 1};
    const std::string name = AIs3D ? "box" : "strip";
    WriteSampleProject(folder.Path(name), name, spec);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path(name)))
      if (entry.path().filename() == "data.MAT") return entry.path().string();
    ADD_FAILURE() << "the sample " << name << " has no material file";
    return folder.Path(name) + "/data.MAT";
  }
};

TEST_F(SampleMaterialConversionTest, EverySampleMaterialConvertsWithTheClassicSoilsValues) {
  for (bool is3D : {false, true}) {
    SCOPED_TRACE(is3D ? "3D" : "2D");
    ScopedStructuralMaterialsX materials(is3D ? mxcgt3D : mxcgt2D);
    const std::string file = sampleMaterialFile(is3D);
    TClassicBinaryStateReader reader(file);
    const TClassicBinaryStates states = reader.Read();
    EXPECT_TRUE(reader.Problems().empty()) << reader.Problems().front();
    ASSERT_EQ(states.size(), 2u);
    std::vector<QvxPtr<TQvxMaterialX>> converted;
    std::vector<std::string> problems;
    converter.ConvertFile(file, converted, &problems);
    EXPECT_TRUE(problems.empty());
    ASSERT_EQ(converted.size(), states.size());
    // The classic soils of the same file.
    TUniqueIDRegister ids;
    TQvxObjectManager manager(&ids);
    QvxPtr<TQvxMaterialList> classic = TQvxMaterialList::Create(&manager, true);
    TMaterialFileReader(file, nullptr).Read(*classic, true, {classicmat::frsDontReadGUIDs});
    ASSERT_EQ(classic->Count(), 2);
    for (std::size_t k = 0; k < converted.size(); ++k) {
      TQvxMaterialX* material = converted[k].get();
      auto* soil = dynamic_cast<TMatSoil*>(classic->GetMaterial(static_cast<std::int32_t>(k)));
      ASSERT_NE(soil, nullptr);
      SCOPED_TRACE(soil->GetIdentification());
      EXPECT_EQ(material->GetIdentification(), soil->GetIdentification());
      EXPECT_EQ(&material->MaterialXClassType(), &TQvxSoilMaterialX::StaticClassType());
      EXPECT_EQ(TMaterialXTools::GetInternalEnumValueFrom<TMXSoil_MaterialModel>(material, "SoilModel"),
                mxsmmMohrCoulomb);
      EXPECT_EQ(TMaterialXTools::GetInternalEnumValueFrom<TMXSoil_DrainageType>(material, "DrainageType"),
                mxsdtDrained);
      const auto user = [&](const char* AName) { return TMaterialXTools::GetUserPropertyValueFrom(material, AName); };
      const auto standard = [&](TMatPropKind AKind) {
        const TMatParameter* parameter = soil->GetParameter(AKind);
        EXPECT_NE(parameter, nullptr) << EnumName(AKind);
        return parameter ? parameter->Value()->GetValueInStandardUnits() : 0.0;
      };
      const TSampleSoilValues* given = nullptr;
      for (const TSampleSoilValues& values : kSampleSoils)
        if (soil->GetIdentification() == values.Name) given = &values;
      ASSERT_NE(given, nullptr);
      // The values the samples give, in both.
      EXPECT_NEAR(user("gammaUnsat"), given->GammaUnsat * kKiloNewton, 1e-9);
      EXPECT_NEAR(user("gammaSat"), given->GammaSat * kKiloNewton, 1e-9);
      EXPECT_NEAR(user("phi"), given->Phi, 1e-9);
      EXPECT_NEAR(user("cRef"), given->CRef * kKiloNewton, 1e-9);
      // Framework and classic values where both name them: E, ν, φ, c, γ.
      const auto agree = [](double AFramework, double AClassic, const char* AWhat) {
        EXPECT_NEAR(AFramework, AClassic, 1e-9 * std::max(1.0, std::fabs(AClassic))) << AWhat;
      };
      agree(user("ERef"), standard(ppERef), "E");
      agree(user("ElasticNu"), standard(ppNu), "nu");
      agree(user("phi"), std::asin(standard(ppPhi)) * 180.0 / std::numbers::pi, "phi");  // the classic sine
      agree(user("cRef"), standard(ppCRef), "c");
      agree(user("gammaUnsat"), standard(ppGammaUnsat), "gamma unsat");
      agree(user("gammaSat"), standard(ppGammaSat), "gamma sat");
      EXPECT_NEAR(user("ERef"), given->ERef * kKiloNewton, 1e-6 * given->ERef);
      EXPECT_NEAR(user("ElasticNu"), given->Nu, 1e-12);
    }
  }
}

TEST_F(SampleMaterialConversionTest, TheSampleSoilsRegenerateTheirStoredSlotsButForTheListedOnes) {
  std::vector<std::pair<std::string, std::string>> found;
  for (bool is3D : {false, true}) {
    ScopedStructuralMaterialsX materials(is3D ? mxcgt3D : mxcgt2D);
    const TClassicBinaryStates states = TClassicBinaryStateReader(sampleMaterialFile(is3D)).Read();
    for (const auto& state : states) {
      SCOPED_TRACE(state->MaterialName());
      QvxPtr<TQvxMaterialX> material = converter.Convert(*state);
      const auto regenerated = TMaterialXClassicConverter::Regenerate(material.get());
      const std::string dimension = std::string(kSampleListingPrefix) + (is3D ? "3D " : "2D ");
      for (const TClassicSlotDifference& difference : TMaterialXClassicConverter::Compare(*state, *regenerated))
        found.emplace_back(dimension + state->MaterialName() + " | " + difference.Describe(),
                           dimension + "every soil | " + difference.Describe());
    }
  }
  std::vector<std::string> listed;
  for (const char* dimension : {"2D ", "3D "})
    for (std::string& line :
         ListedClassicRoundTripDifferences(QVX_STRUCTGROUPS_LISTINGS, std::string(kSampleListingPrefix) + dimension))
      listed.push_back(std::move(line));
  ExpectListedClassicRoundTripDifferences(found, listed);
}

// The regenerated sample soils written back as a classic file read as the original classic soils: name,
// colour, model, drainage and every parameter (relative 1e-12), but for the "SAMPLE MAT" lines listed.
TEST_F(SampleMaterialConversionTest, TheSampleSoilsWrittenBackReadAsTheOriginalClassicSoils) {
  std::vector<std::pair<std::string, std::string>> found;
  for (bool is3D : {false, true}) {
    SCOPED_TRACE(is3D ? "3D" : "2D");
    ScopedStructuralMaterialsX materials(is3D ? mxcgt3D : mxcgt2D);
    const std::string original = sampleMaterialFile(is3D);
    const TClassicBinaryStates states = TClassicBinaryStateReader(original).Read();
    std::vector<std::unique_ptr<TClassicBinaryState>> regenerated;
    for (const auto& state : states)
      regenerated.push_back(TMaterialXClassicConverter::Regenerate(converter.Convert(*state).get()));
    std::vector<const TClassicBinaryState*> pointers;
    for (const auto& state : regenerated) pointers.push_back(state.get());
    const std::string back = folder.Path(is3D ? "box-back.MAT" : "strip-back.MAT");
    WriteMaterialFile(back, ClassicFileOfStates2D(pointers));
    const TClassicFilesReadBack files(original, back);
    const QvxPtr<TQvxMaterialList>& before = files.before;
    const QvxPtr<TQvxMaterialList>& after = files.after;
    ASSERT_EQ(after->Count(), before->Count());
    for (std::int32_t i = 0; i < before->Count(); ++i) {
      auto* first = dynamic_cast<TMatSoil*>(before->GetMaterial(i));
      auto* second = dynamic_cast<TMatSoil*>(after->GetMaterial(i));
      ASSERT_NE(first, nullptr);
      ASSERT_NE(second, nullptr);
      SCOPED_TRACE(first->GetIdentification());
      EXPECT_EQ(second->GetIdentification(), first->GetIdentification());
      EXPECT_EQ(second->GetColor(), first->GetColor());
      ASSERT_NE(second->Strategy(), nullptr);
      EXPECT_EQ(&second->Strategy()->ClassType(), &first->Strategy()->ClassType());
      EXPECT_EQ(second->Drainage(), first->Drainage());
      AddSoilParametersReadBack(*first, *second, std::string(kSampleListingPrefix) + "MAT " + (is3D ? "3D " : "2D "),
                                found);
    }
  }
  ExpectListedClassicRoundTripDifferences(
      found, ListedClassicRoundTripDifferences(QVX_STRUCTGROUPS_LISTINGS, std::string(kSampleListingPrefix) + "MAT ",
                                               false));  // the test's own invariant numbers
}

// The sample writer's classic records hold what the classic program saves for a soil of any model: a soil of
// every built-in model with its defaults (the user-defined one needs a library) converts in either client; a
// hardening soil's e_min 0 (n_min 0, no dilatancy cut-off) among them, which the range check waives; with
// the cut-off on, e_min 0 is refused. The classic Cam-clay soil's default κ* is a placeholder below the
// framework's limit (the classic validation refuses it as zero stiffness): that soil is refused by the range
// check, and one with its indexes given converts.
TEST_F(SampleMaterialConversionTest, TheWritersDefaultSoilOfEveryModelConverts) {
  TMaterialFileContents contents;
  contents.Lines("UNITS__", {"m", "kN", "day"});
  std::vector<TSoilRecord> soils;
  std::vector<std::string> guids;
  const auto add = [&](TSoilRecord ASoil) {
    soils.push_back(std::move(ASoil));
    guids.push_back("{6A1C0000-0000-4000-8000-0000000001" + std::to_string(10 + guids.size()) + "}");
  };
  for (classicmat::TSoilModelType model : kEveryClassicSoilModel)
    if (model != smUD1) add({100 + static_cast<std::int32_t>(model), std::string(EnumName(model)), {}});
  add({100 + static_cast<std::int32_t>(smMCC), "MCC with indexes", {{ppKappaModified, 0.01}, {ppLambdaModified, 0.1}}});
  // With the cut-off on (n_max below 0.999), e_min 0 is out of range.
  add({100 + static_cast<std::int32_t>(smHS), "HS with cut-off", {{ppNMin, 0.0}, {ppNMax, 0.5}}});
  contents.ClassicSoils(soils, guids);
  contents.Lines("GUIDS__", guids);
  const std::string file = folder.Path("defaults.MAT");
  WriteMaterialFile(file, contents);
  for (bool is3D : {false, true}) {
    SCOPED_TRACE(is3D ? "3D" : "2D");
    ScopedStructuralMaterialsX materials(is3D ? mxcgt3D : mxcgt2D);
    TClassicBinaryStateReader reader(file);
    const TClassicBinaryStates states = reader.Read();
    EXPECT_TRUE(reader.Problems().empty()) << reader.Problems().front();
    ASSERT_EQ(states.size(), soils.size());
    for (const auto& state : states) {
      SCOPED_TRACE(state->MaterialName());
      EXPECT_EQ(state->MaterialGUID().empty(), false);
      const std::string refused = state->MaterialName() == EnumName(smMCC)     ? "kappa"
                                  : state->MaterialName() == "HS with cut-off" ? "eMinDirect"
                                                                               : "";
      try {
        QvxPtr<TQvxMaterialX> material = converter.Convert(*state);
        EXPECT_EQ(material->GetIdentification(), state->MaterialName());
        EXPECT_EQ(refused, "") << "converts";
      } catch (const Exception& E) {
        EXPECT_NE(refused, "") << E.Message();
        EXPECT_NE(E.Message().find("\"" + refused + "\" lies outside its range"), std::string::npos) << E.Message();
      }
    }
  }
}

}  // namespace sample_material_conversion_test
