/*
 * Checks the way of classic material files into framework materials and back again. The tests
 * write generated file contents into a temporary folder, and the reader turns the blocks into one
 * binary state per material. The converter makes a framework material of each state and
 * regenerates a state from it, which is compared with the first or written to a new file for the
 * classic reader. Differences in these round trips are collected as text lines and must appear in
 * a listing file. Policies, collections and providers have to be registered, and a 2D or 3D
 * material scope opened, before a state is converted.
 */
#include "materials/structural/converters/ClassicConversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "materials/classic/MaterialFileReader.h"
#include "materials/classic/MaterialsSoil.h"
#include "materials/classic/QvxMaterialList.h"
#include "materials/classic/QvxMaterials.h"
#include "objects/QvxAdvancedTables.h"
#include "objects/QvxObjectManager.h"
#include "materials/framework/classes/QvxAnchorMaterialX.h"
#include "materials/framework/classes/QvxBeamMaterialX.h"
#include "materials/framework/classes/QvxEmbeddedBeamMaterialX.h"
#include "materials/framework/classes/QvxGeogridMaterialX.h"
#include "materials/framework/classes/QvxPlateMaterialX.h"
#include "materials/framework/classes/QvxSoilMaterialX.h"
#include "materials/framework/classes/SoilMaterialXEnumeratedTypes.h"
#include "materials/framework/classes/StructuralMaterialXEnumeratedTypes.h"
#include "core/HiddenSettings.h"
#include "core/NumberFormat.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/framework/core/QvxMaterialX.h"
#include "tests/support/ClassicMaterialFiles.h"
#include "tests/support/ClassicRoundTripListing.h"
#include "tests/support/LocalizedNumbers.h"
#include "materials/structural/converters/MaterialXConverterPolicyRegisters.h"
#include "materials/structural/providers/MaterialXDataProviderCollectionsSoil.h"
#include "materials/structural/providers/MaterialXDataProvidersStructural.h"
#include "tests/support/MaterialXBindingFixtures.h"
#include "tests/support/ScopedUserDLLFolder.h"
#include "tests/support/StructuralMaterialsX.h"
#include "materials/classic/UserDLLs.h"
#include "tests/support/ScopedTempFolder.h"

using namespace qvx;
using namespace qvx::test;

namespace classic_conversion_test {

// Supplies the writing, reading and lookup that the converter tests inherit too. It needs no
// registered framework policies, as it stops at the binary states.
class ClassicBinaryStateReaderTest : public ::testing::Test {
protected:
  ScopedTempFolder folder;
  // Holds what the last completed read reported. A read that throws leaves the earlier content in
  // place.
  std::vector<std::string> problems;

  // Calls without a name share one path, so a test that needs two files at once must name at least
  // one of them.
  std::string write(const TMaterialFileContents& AContents, const std::string& AName = "project.MAT") {
    const std::string path = folder.Path(AName);
    WriteMaterialFile(path, AContents);
    return path;
  }
  // The problems are fetched after Read, which is what gathers them; a damaged block shows up
  // there while the other states are still returned.
  TClassicBinaryStates read(const TMaterialFileContents& AContents) {
    TClassicBinaryStateReader reader(write(AContents));
    TClassicBinaryStates states = reader.Read();
    problems = reader.Problems();
    return states;
  }
  // The pointer belongs to the passed states and is valid only as long as they live. An unknown
  // name records a failure and gives null, so callers that go on to use the result assert on it
  // first.
  static const TClassicBinaryState* named(const TClassicBinaryStates& AStates, const std::string& AName) {
    for (const auto& state : AStates)
      if (state->MaterialName() == AName) return state.get();
    ADD_FAILURE() << "no material " << AName;
    return nullptr;
  }
  // Takes the index counted from one, as the records are described, and turns it into the
  // enumeration value counted from zero: index 4 reads enumeration value 3.
  static double real(const TClassicBinaryState& AState, TMX_DataProviderDataType AType, int AIndex) {
    return AState.GetBinaryBlockValue<double>(AType, static_cast<TMX_DataProviderIndex>(AIndex - 1));
  }
};

// The fixture's units: SI.
constexpr double kN = 1.0;
// Times are expected in days as stored, so the factor is one: the retardation time of 1005 stays
// 1005 and is not turned into seconds.
constexpr double kDay = 1.0;

// One expected structural material. Classes are compared by address, which works because each
// class has a single static class object.
struct TExpectedSet {
  const char* Name;
  const TQvxMaterialXClass* Class;
  TMXStructural_MaterialType Type;
};

// Goes through both dimensions with a shared list of geogrids and anchors plus the sets that
// belong to one dimension only. The total count is checked as well, so an extra state fails the
// test too.
TEST_F(ClassicBinaryStateReaderTest, EverySetOfBothFilesGetsItsClassTypeAndMetaInformation) {
  const TQvxMaterialXClass* plate = &TQvxPlateMaterialX::StaticClassType();
  const TQvxMaterialXClass* grid = &TQvxGeogridMaterialX::StaticClassType();
  const TQvxMaterialXClass* anchor = &TQvxAnchorMaterialX::StaticClassType();
  const TQvxMaterialXClass* embedded = &TQvxEmbeddedBeamMaterialX::StaticClassType();
  const TQvxMaterialXClass* beam = &TQvxBeamMaterialX::StaticClassType();
  const std::vector<TExpectedSet> common = {
      {"Elastic grid", grid, mxsmtElastic},
      {"Elastoplastic grid", grid, mxsmtElastoplastic},
      {"N-eps grid", grid, mxsmtElastoplasticNEps},
      {"Visco-elastic grid", grid, mxsmtViscoelastic},
      {"Elastic anchor", anchor, mxsmtElastic},
      {"Elastoplastic anchor", anchor, mxsmtElastoplastic},
      {"Residual anchor", anchor, mxsmtElastoplasticWithResidualStrength},
  };
  const std::vector<TExpectedSet> only2D = {
      {"Elastic plate", plate, mxsmtElastic},
      {"Elastoplastic plate", plate, mxsmtElastoplastic},
      {"M-kappa plate", plate, mxsmtElastoplasticMK},
      {"Elastic row", embedded, mxsmtElastic},
      {"Elastoplastic row", embedded, mxsmtElastoplastic},
      {"M-kappa row", embedded, mxsmtElastoplasticMK},
  };
  const std::vector<TExpectedSet> only3D = {
      {"Elastic floor", plate, mxsmtElastic},   {"Elastoplastic floor", plate, mxsmtElastoplastic},
      {"Elastic beam", beam, mxsmtElastic},     {"Elastoplastic beam", beam, mxsmtElastoplastic},
      {"Elastic pile", embedded, mxsmtElastic}, {"Elastoplastic pile", embedded, mxsmtElastoplastic},
  };
  for (bool is3D : {false, true}) {
    SCOPED_TRACE(is3D ? "3D" : "2D");
    const TClassicBinaryStates states = read(EveryClassicMaterialFile(is3D));
    // The front of the list is read only when the check fails, and then the list is not empty.
    EXPECT_TRUE(problems.empty()) << problems.front();
    std::vector<TExpectedSet> expected = common;
    const auto& own = is3D ? only3D : only2D;
    expected.insert(expected.end(), own.begin(), own.end());
    // The soils, then every structural set; the spring of the 3D file has no framework class.
    ASSERT_EQ(states.size(), std::size(kEveryClassicSoilModel) + expected.size());
    // Soils come first and in the order of the model list, so they can be addressed by position: k
    // = 0 must be "Soil 1".
    for (std::size_t k = 0; k < std::size(kEveryClassicSoilModel); ++k) {
      const TClassicBinaryState& soil = *states[k];
      EXPECT_EQ(soil.MaterialName(), "Soil " + std::to_string(k + 1));
      EXPECT_EQ(soil.MaterialClass(), &TQvxSoilMaterialX::StaticClassType());
      // Each soil has a colour of its own, so states with swapped meta information would be
      // noticed.
      EXPECT_EQ(soil.MaterialColor(), 0x102030 + static_cast<int>(k));
      EXPECT_EQ(soil.MaterialGUID(), ClassicFixtureGUID(static_cast<std::int32_t>(k)));
      EXPECT_EQ(soil.MaterialComment(), "About soil");
    }
    for (const TExpectedSet& set : expected) {
      SCOPED_TRACE(set.Name);
      // Structural sets are looked up by name, which leaves their order in the file out of the
      // test.
      const TClassicBinaryState* state = named(states, set.Name);
      ASSERT_NE(state, nullptr);
      EXPECT_EQ(state->MaterialClass(), set.Class);
      EXPECT_EQ(state->MaterialSubIdentifier(), TMaterialXSubIdentifier::Of(set.Type));
      EXPECT_EQ(state->MaterialComment(), std::string("About ") + set.Name);
      EXPECT_FALSE(state->MaterialGUID().empty());
    }
  }
}

// Compares each soil with the state the fixture computes for the same position, slot by slot, and
// then the texts and the table that only one model has.
TEST_F(ClassicBinaryStateReaderTest, SoilsKeepTheirSlotsModelsAndUserDefinedTexts) {
  const TClassicBinaryStates states = read(EveryClassicMaterialFile(false));
  ASSERT_GE(states.size(), std::size(kEveryClassicSoilModel));
  for (std::size_t k = 0; k < std::size(kEveryClassicSoilModel); ++k) {
    const classicmat::TSoilModelType model = kEveryClassicSoilModel[k];
    SCOPED_TRACE(EnumName(model));
    const TClassicBinaryState& state = *states[k];
    EXPECT_EQ(state.MaterialSubIdentifier(),
              TMaterialXSubIdentifier::Of(static_cast<TMXSoil_MaterialModel>(SoilModelTypeToEnumerationValue(model))));
    // The first integer slot is expected at the model's number plus 100, so a soil that received
    // another soil's record would fail here.
    EXPECT_EQ(state.GetBinaryBlockValue<std::int32_t>(mxdpdtProlaysI, mxdpIndex1), static_cast<int>(model) + 100);
    EXPECT_EQ(state.GetBinaryBlockValue<std::int32_t>(mxdpdtProlayDI, mxdpIndex1), 0);
    // Every stored slot as the state of its model holds it (the file is in SI units).
    const auto expected = ClassicFixtureSoilState(k);
    // The loop walks the indices of the expected state only. The two counts after it, 200 and 10,
    // catch slots the reader might add or leave out.
    for (TMX_DataProviderDataType type : {mxdpdtProlaysR, mxdpdtXVL_R, mxdpdtXVL_I})
      for (TMX_DataProviderIndex index : expected->GetDataProviderIndices(type))
        EXPECT_DOUBLE_EQ(state.GetBinaryBlockValue<double>(type, index),
                         expected->GetBinaryBlockValue<double>(type, index))
            << EnumName(type) << " " << EnumName(index);
    EXPECT_EQ(state.GetDataProviderIndices(mxdpdtProlaysR).size(), 200u);
    EXPECT_EQ(state.GetDataProviderIndices(mxdpdtXVL_I).size(), 10u);
    const bool userDefined = model == smUD1;
    EXPECT_EQ(state.DLLName(), userDefined ? kClassicFixtureLibrary : "");  // the 64-bit name
    EXPECT_EQ(state.UserModelName(), userDefined ? kClassicFixtureUserModel : "");
    // The Mohr-Coulomb soil's unfrozen-water table, placed by its integer extra values.
    EXPECT_EQ(state.IsAdvancedTableInformationRegistered("UnfrozenWaterSaturationTable"), model == smMC);
    if (model == smMC) {
      EXPECT_EQ(*state.GetAdvancedTableInformation("UnfrozenWaterSaturationTable").Data, kClassicFixtureUnfrozenWater);
    }
  }
}

// Spot checks on known slots show that each record lands under its own data type, starting at
// index one, and that tables are found by name instead of by slot.
TEST_F(ClassicBinaryStateReaderTest, RecordsGoToTheirDataTypesFromIndexOneAndTablesUnderTheirNames) {
  const TClassicBinaryStates states2D = read(EveryClassicMaterialFile(false));
  const TClassicBinaryState* plate = named(states2D, "M-kappa plate");
  ASSERT_NE(plate, nullptr);
  EXPECT_DOUBLE_EQ(real(*plate, mxdpdtPlateMINDLIN_R, 4), 7.0 * kN);    // w
  EXPECT_DOUBLE_EQ(real(*plate, mxdpdtPlateMINDLIN_R, 9), 1.2e7 * kN);  // EA2
  EXPECT_DOUBLE_EQ(real(*plate, mxdpdtPlatePLATXVL_R, 9), 3.0);         // the M-kappa code
  const auto mk = plate->GetAdvancedTableInformation("MkappaDiagram");
  EXPECT_EQ(mk.RowCount, 3);
  EXPECT_EQ(mk.ColumnCount, 2);
  // Three rows of two values, stored row after row: (0, 0), (0.001, 100) and (0.01, 150).
  EXPECT_EQ(*mk.Data, (std::vector<double>{0.0, 0.0, 0.001, 100.0, 0.01, 150.0}));
  // An elastic plate must not register a diagram at all, which is different from registering an
  // empty one.
  EXPECT_FALSE(named(states2D, "Elastic plate")->IsAdvancedTableInformationRegistered("MkappaDiagram"));

  const TClassicBinaryState* grid = named(states2D, "N-eps grid");
  ASSERT_NE(grid, nullptr);
  // The stiffness is the slope of the table checked next: 40 / 0.05 = 800.
  EXPECT_DOUBLE_EQ(real(*grid, mxdpdtGeogridParametersR, 1), 800.0 * kN);  // its table's stiffness
  EXPECT_EQ(*grid->GetAdvancedTableInformation("N1eps1").Data, (std::vector<double>{0.0, 0.0, 0.05, 40.0}));
  EXPECT_EQ(*grid->GetAdvancedTableInformation("N2eps2").Data, (std::vector<double>{0.0, 0.0, 0.04, 30.0}));
  const TClassicBinaryState* visco = named(states2D, "Visco-elastic grid");
  EXPECT_DOUBLE_EQ(real(*visco, mxdpdtGeogridExtraValuesR, 17), 1005.0 * kDay);  // retardation time

  const TClassicBinaryState* anchor = named(states2D, "Residual anchor");
  EXPECT_DOUBLE_EQ(real(*anchor, mxdpdtAnchorParametersR, 2), 100.0 * kN);  // tension per spacing, as stored
  EXPECT_DOUBLE_EQ(real(*anchor, mxdpdtAnchorParametersR, 3), 2.0);
  EXPECT_DOUBLE_EQ(real(*anchor, mxdpdtAnchorExtraValuesR, 2), 20.0 * kN);
  // In 2D the anchor type slot must be absent, not zero; the 3D file checked at the end of this
  // test does fill it, with 1.
  EXPECT_FALSE(anchor->ContainsBinaryBlockValue(mxdpdtAnchorType, mxdpIndex1));

  const TClassicBinaryState* row = named(states2D, "M-kappa row");
  ASSERT_NE(row, nullptr);
  // The integer record from its first value (the record lengths), the real one with its stiffness factors.
  EXPECT_EQ(row->GetBinaryBlockValue<std::int32_t>(mxdpdtEmbeddedBeamEMBEAMN_I, mxdpIndex1), 18);
  EXPECT_EQ(row->GetBinaryBlockValue<std::int32_t>(mxdpdtEmbeddedBeamEMBEAMN_I, mxdpIndex8), 2);
  EXPECT_DOUBLE_EQ(real(*row, mxdpdtEmbeddedBeamEMBEAMP_R, 21), 1.0);
  // The cast takes the enumeration value counted from zero, so 21 means the 22nd slot. Together
  // with the line before it this fixes the record at exactly 21 values.
  EXPECT_FALSE(row->ContainsBinaryBlockValue(mxdpdtEmbeddedBeamEMBEAMP_R, static_cast<TMX_DataProviderIndex>(21)));
  EXPECT_EQ(*row->GetAdvancedTableInformation("MkappaDiagram").Data, (std::vector<double>{0.0, 0.0, 0.01, 300.0}));
  EXPECT_EQ(*row->GetAdvancedTableInformation("MultiLinearAxialSkinResistance").Data,
            (std::vector<double>{0.0, 10.0, 5.0, 40.0}));

  const TClassicBinaryStates states3D = read(EveryClassicMaterialFile(true));
  const TClassicBinaryState* floor = named(states3D, "Elastoplastic floor");
  ASSERT_NE(floor, nullptr);
  EXPECT_DOUBLE_EQ(real(*floor, mxdpdtPlateFSPLATP_R, 11), 8.0 * kN);
  EXPECT_DOUBLE_EQ(real(*floor, mxdpdtPlatePLATXVL_R, 12), 3e4 * kN);
  // The 3D integer records follow the count and the width: the pile's skin type (multi-linear) at 7.
  EXPECT_EQ(named(states3D, "Elastic pile")->GetBinaryBlockValue<std::int32_t>(mxdpdtEmbeddedBeamFSEPILP_I, mxdpIndex7),
            2);
  // A 3D record is its share of the block less the count and width: the real record's lengths, then the curves.
  const TClassicBinaryState* elasticFloor = named(states3D, "Elastic floor");
  EXPECT_EQ(elasticFloor->GetBinaryBlockValue<std::int32_t>(mxdpdtPlateFSPLATP_I, mxdpIndex1), 11);
  EXPECT_EQ(floor->GetBinaryBlockValue<std::int32_t>(mxdpdtPlateFSPLATP_I, mxdpIndex2), 3);
  EXPECT_EQ(floor->GetDataProviderIndices(mxdpdtPlateFSPLATP_I).size(), 10u);
  EXPECT_EQ(named(states3D, "Elastoplastic beam")->GetDataProviderIndices(mxdpdtBeamFSBEAMP_I).size(), 5u);
  const TClassicBinaryState* pile = named(states3D, "Elastic pile");
  ASSERT_NE(pile, nullptr);
  EXPECT_DOUBLE_EQ(real(*pile, mxdpdtEmbeddedBeamFSEPILP_R, 10), 500.0 * kN);
  EXPECT_EQ(*pile->GetAdvancedTableInformation("MultiLinearAxialSkinResistance").Data,
            (std::vector<double>{0.0, 10.0, 5.0, 40.0}));
  const TClassicBinaryState* second = named(states3D, "Elastoplastic pile");
  EXPECT_DOUBLE_EQ(real(*second, mxdpdtEmbeddedBeamFSEPILP_R, 7), 7.0 * kN);  // behind the first pile's skin points
  EXPECT_DOUBLE_EQ(real(*second, mxdpdtEmbeddedBeamFSEPXVL_R, 2), 2e5 * kN);
  EXPECT_DOUBLE_EQ(real(*named(states3D, "Elastoplastic beam"), mxdpdtBeamFSBEAMP_R, 7), 2.5 * kN);
  EXPECT_EQ(named(states3D, "Elastic anchor")->GetBinaryBlockValue<std::int32_t>(mxdpdtAnchorType, mxdpIndex1), 1);
}

// Keeps the numbers of the file and changes only its units, so each expected value is the stored
// number times a factor that depends on the kind of quantity.
TEST_F(ClassicBinaryStateReaderTest, ValuesComeIntoStandardUnitsFromTheFileUnits) {
  TMaterialFileContents contents = EveryClassicMaterialFile(false);
  // Must come before the file is written; the reader takes the units from this block for all other
  // values.
  contents.Lines("UNITS__", {"cm", "N", "day"});
  // Centimetres and newtons: a pressure of 1 N/cm² is 1e4 Pa, a weight of 1 N/cm³ 1e6 N/m³.
  const TClassicBinaryStates states = read(contents);
  const TClassicBinaryState& soil = *states[1];  // Mohr-Coulomb
  QvxPtr<TMatSoil> model = TMatSoil::CreateSoil(nullptr, smMC);
  // Asks the classic model for the slot of a parameter, so the test does not repeat slot numbers.
  // One is added because the reading helper counts from one.
  const auto slot = [&](TMatPropKind AKind) { return model->GetParameter(AKind)->IndexInArray() + 1; };
  // This state holds the numbers as they stand in the file, which makes it the unconverted side of
  // the comparison.
  const auto stored = ClassicFixtureSoilState(1);
  const auto value = [&](TMatPropKind AKind) { return real(*stored, mxdpdtProlaysR, slot(AKind)); };
  EXPECT_NEAR(real(soil, mxdpdtProlaysR, slot(ppCRef)), 1e4 * value(ppCRef), 1e-6);
  EXPECT_NEAR(real(soil, mxdpdtProlaysR, slot(ppGammaUnsat)), 1e6 * value(ppGammaUnsat), 1e-6);
  EXPECT_DOUBLE_EQ(real(soil, mxdpdtProlaysR, slot(ppPhi)), value(ppPhi));  // angles and ratios as they are
  EXPECT_DOUBLE_EQ(real(soil, mxdpdtProlaysR, slot(ppNu)), value(ppNu));
  const TClassicBinaryState* plate = named(states, "Elastic plate");
  EXPECT_NEAR(real(*plate, mxdpdtPlateMINDLIN_R, 3), 0.005, 1e-15);         // d: 0.5 cm
  EXPECT_NEAR(real(*plate, mxdpdtPlateMINDLIN_R, 9), 1.2e7 * 100.0, 1e-3);  // EA2: N/cm into N/m
  // Table cells by their columns: the N-ε grid's strain as it is and its force N/cm into N/m; the M-κ plate's
  // curvature 1/cm into 1/m, its moment per length (N·cm/cm) as it is; the rows' skin resistance (cm, N/cm).
  const auto cells = [&](const char* AName, const char* ATable) {
    // Returns a copy of the cells, so the vectors below do not depend on the table information
    // that ends with this call.
    return *named(states, AName)->GetAdvancedTableInformation(ATable).Data;
  };
  const std::vector<double> ne1 = cells("N-eps grid", "N1eps1");
  ASSERT_EQ(ne1.size(), 4u);
  EXPECT_DOUBLE_EQ(ne1[2], 0.05);
  EXPECT_NEAR(ne1[3], 40.0 * 100.0, 1e-9);
  const std::vector<double> mk = cells("M-kappa plate", "MkappaDiagram");
  ASSERT_EQ(mk.size(), 6u);
  // A curvature of 0.001 per centimetre is 0.1 per metre, while the moment in the next check keeps
  // its 100 because the two lengths cancel.
  EXPECT_NEAR(mk[2], 0.001 * 100.0, 1e-12);
  EXPECT_NEAR(mk[3], 100.0, 1e-9);
  const std::vector<double> skin = cells("M-kappa row", "MultiLinearAxialSkinResistance");
  ASSERT_EQ(skin.size(), 4u);
  // A length of 5 cm becomes 0.05 m; the resistance beside it takes the factor 100 of a force per
  // length.
  EXPECT_NEAR(skin[2], 0.05, 1e-12);
  EXPECT_NEAR(skin[3], 40.0 * 100.0, 1e-9);
}

// Each case damages a fresh copy of the contents in one place. Damage within a block is reported
// as a problem beside the states that could be read, while a file that cannot be understood as a
// whole throws.
TEST_F(ClassicBinaryStateReaderTest, DamagedFilesNameFileBlockAndMaterialAndKeepWhatCameBefore) {
  {
    TMaterialFileContents contents = EveryClassicMaterialFile(false);
    // At ten values a plate, 25 hold two whole records; the remaining five must be passed over
    // silently.
    contents.Set("MINDLIN", btFloat).Floats.resize(25);  // two plates and a half
    const TClassicBinaryStates states = read(contents);
    EXPECT_TRUE(problems.empty());  // a partial record is no record, as for the classic reader
    EXPECT_EQ(named(states, "Elastoplastic plate")->MaterialClass(), &TQvxPlateMaterialX::StaticClassType());
  }
  {
    TMaterialFileContents contents = EveryClassicMaterialFile(false);
    // Position 3 counts from zero and belongs to the fourth soil, hence "material 4" in the
    // expected problem.
    contents.Set("PROLAYS", btInteger).Ints[3] = 99;  // no such model
    const TClassicBinaryStates states = read(contents);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("PROLAYS"), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find("project.MAT"), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find("material 4"), std::string::npos) << problems[0];
    // The three soils before it stay, and the structural sets after it are read.
    EXPECT_EQ(states[2]->MaterialName(), "Soil 3");
    // The first plate follows directly on the third soil, so the soils behind the damaged one are
    // dropped along with it.
    EXPECT_EQ(states[3]->MaterialName(), "Elastic plate");
  }
  {
    TMaterialFileContents contents = EveryClassicMaterialFile(false);
    // A row has 21 values, so 30 hold the first one and nine of the second. One embedded beam is
    // left and the problem names material 2.
    contents.Set("EMBEAMP", btFloat).Floats.resize(30);  // the second row cut short
    const TClassicBinaryStates states = read(contents);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("Block EMBEAMP of " + folder.Path("project.MAT")), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find("material 2"), std::string::npos) << problems[0];
    EXPECT_EQ(std::count_if(
                  states.begin(), states.end(),
                  [](const auto& S) { return S->MaterialClass() == &TQvxEmbeddedBeamMaterialX::StaticClassType(); }),
              1);
  }
  {
    TMaterialFileContents contents = EveryClassicMaterialFile(false);
    auto& extras = contents.Set("PLATXVL", btFloat).Floats;
    // There are 50 values per plate, and the third plate's tenth is at 2 · 50 + 9 = 109. The row
    // count is far beyond what the table block holds, so the problem must name the table's block
    // and not this one.
    extras[2 * 50 + 9] = 1e6;  // the M-kappa table claims a million rows
    read(contents);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("Block PLAT_MK"), std::string::npos) << problems[0];
  }
  {
    // A unit the system does not know (found by the fuzz target).
    TMaterialFileContents contents = EveryClassicMaterialFile(false);
    // Without known units no value of the file can be converted, so this is an exception and not
    // an entry in the problem list.
    contents.Lines("UNITS__", {"m", "furlong", "day"});
    try {
      read(contents);
      FAIL() << "a file in unknown units reads";
    } catch (const EClassicConversion& E) {
      EXPECT_NE(E.Message().find("Block UNITS__ of " + folder.Path("project.MAT")), std::string::npos) << E.Message();
    }
  }
  const std::string garbage = folder.Path("garbage.MAT");
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // reader opens the file.
  std::ofstream(garbage) << "no block file";
  try {
    TClassicBinaryStateReader(garbage).Read();
    FAIL() << "a file that is no block file reads";
  } catch (const EClassicConversion& E) {
    EXPECT_NE(E.Message().find(garbage), std::string::npos) << E.Message();
  }
  EXPECT_THROW(TClassicBinaryStateReader(folder.Path("missing.MAT")).Read(), EClassicConversion);
}

// ---------------------------------------------------------------------------
// The converter

class ClassicConverterTest : public ClassicBinaryStateReaderTest {
protected:
  // Declared ahead of the converter, so the bindings are set up before it and taken down after it.
  test::mxbind::ScopedMaterialXBindings bindings;
  TMaterialXClassicConverter converter;
  // Runs before each test body, so a test only has to open the material scope of its dimension
  // before it converts.
  void SetUp() override {
    RegisterMXConverterPolicies();
    // Every collection and provider, soil and structural, as the start registers them.
    RegisterDataProviderCollections();
    RegisterDataProvidersInternalData();
  }
  // Filled by the conversion of a whole file. When that stops with an exception, the materials
  // converted before the failing one remain here.
  std::vector<QvxPtr<TQvxMaterialX>> converted;

  // The soils (ASoils) or the other materials of the file AOriginal, converted, regenerated and written back as
  // "back.MAT" of the client's dimension; its path.
  std::string writeBack(const std::string& AOriginal, bool ASoils, bool AIs3D) {
    // Owns the regenerated states until the file is written; the pointers collected further down
    // only borrow them.
    std::vector<std::unique_ptr<TClassicBinaryState>> regenerated;
    for (const auto& state : TClassicBinaryStateReader(AOriginal).Read()) {
      // Skips a state when being a soil differs from what was asked for, so one comparison serves
      // both soils and structures.
      if ((state->MaterialClass() == &TQvxSoilMaterialX::StaticClassType()) != ASoils) continue;
      // The material lives for one pass of the loop only. The regenerated state must therefore
      // stand on its own once it is gone.
      QvxPtr<TQvxMaterialX> material = converter.Convert(*state);
      regenerated.push_back(TMaterialXClassicConverter::Regenerate(material.get()));
    }
    std::vector<const TClassicBinaryState*> pointers;
    for (const auto& state : regenerated) pointers.push_back(state.get());
    return write(ClassicFileOfStates(pointers, AIs3D), "back.MAT");
  }
  static double user(TQvxMaterialX* AMaterial, const std::string& AName) {
    return TMaterialXTools::GetUserPropertyValueFrom(AMaterial, AName);
  }
  // Returns a borrowed pointer into the converted list, which becomes invalid when that list is
  // cleared. An unknown name records a failure and gives null.
  TQvxMaterialX* find(const std::string& AName) {
    for (const auto& material : converted)
      if (material->GetIdentification() == AName) return material.get();
    ADD_FAILURE() << "no material " << AName;
    return nullptr;
  }
};

// Converts state by state and not by file, so that one failing material does not hide the results
// of the ones after it.
TEST_F(ClassicConverterTest, EveryMaterialOfBothFilesConvertsInItsClient) {
  for (bool is3D : {false, true}) {
    SCOPED_TRACE(is3D ? "3D" : "2D");
    test::ScopedStructuralMaterialsX materials(is3D ? mxcgt3D : mxcgt2D);
    const std::string file = write(EveryClassicMaterialFile(is3D), is3D ? "box.MAT" : "strip.MAT");
    TClassicBinaryStateReader reader(file);
    const TClassicBinaryStates states = reader.Read();
    // The second pass starts from an empty list, so 2D materials do not stay among the 3D ones.
    converted.clear();
    for (const auto& state : states) {
      SCOPED_TRACE(state->MaterialName());
      try {
        converted.push_back(converter.Convert(*state));
      } catch (const Exception& E) {
        // The user-defined soil's parameters exist only over a scanned library, which this test has not.
        if (state->MaterialName() == "Soil 16")
          EXPECT_EQ(E.Message(), "The user-defined soil's library \"usrmod64.so\" is not available");
        else ADD_FAILURE() << E.Message();
        // Nothing was added for this state, so the last entry would still be the material before
        // it, or none at all.
        continue;
      }
      TQvxMaterialX* material = converted.back().get();
      EXPECT_EQ(&material->MaterialXClassType(), state->MaterialClass());
      EXPECT_EQ(material->GetIdentification(), state->MaterialName());
      EXPECT_EQ(material->GetColor(), state->MaterialColor());
      // The GUID is compared as a parsed identifier, which leaves the way its text is written out
      // of the test.
      EXPECT_EQ(material->UniqueID(), TUniqueID::FromText(state->MaterialGUID()));
      // The callback throws, so a material whose identifier cannot be determined ends the test
      // instead of comparing some default.
      EXPECT_EQ(GetConversionMaterialXSubIdentifierOf(material,
                                                      [](const std::string& AMessage) { throw Exception(AMessage); }),
                state->MaterialSubIdentifier());
    }
  }
}

// Anchors the conversion in values worked out by hand, which a pure round trip cannot do: an error
// made on the way in and undone on the way back would stay unseen there.
TEST_F(ClassicConverterTest, FrameworkAndClassicValuesAgreeWhereBothNameThem) {
  test::ScopedStructuralMaterialsX materials(mxcgt2D);
  // The second argument leaves out the user-defined soil. Its library is not available here, and
  // the conversion of a whole file stops at the first material that fails.
  const std::string file = write(EveryClassicMaterialFile(false, false));
  std::vector<std::string> readerProblems;
  converter.ConvertFile(file, converted, &readerProblems);
  EXPECT_TRUE(readerProblems.empty());
  ASSERT_FALSE(converted.empty());
  // Mohr-Coulomb: γ, φ, c (SI).
  TQvxMaterialX* soil = find("Soil 2");
  ASSERT_NE(soil, nullptr);
  // The Mohr-Coulomb state stores γ 17, sin φ 0.5 and c 5.
  EXPECT_NEAR(user(soil, "gammaUnsat"), 17.0, 1e-9);
  EXPECT_NEAR(user(soil, "phi"), 30.0, 1e-9);
  EXPECT_NEAR(user(soil, "cRef"), 5.0, 1e-9);
  EXPECT_EQ(TMaterialXTools::GetInternalEnumValueFrom<TMXSoil_MaterialModel>(soil, "SoilModel"), mxsmmMohrCoulomb);
  // The M-kappa plate: its w and its diagram.
  TQvxMaterialX* plate = find("M-kappa plate");
  ASSERT_NE(plate, nullptr);
  EXPECT_EQ(TMaterialXTools::GetInternalEnumValueFrom<TMXStructural_MaterialType>(plate, "MaterialType"),
            mxsmtElastoplasticMK);
  EXPECT_NEAR(user(plate, "w"), 7.0 * kN, 1e-9);
  // EA, EI and d as the classic plate has them: EA = 2G(1 + ν)d = 1.2e7, EI from the diagram 1e5, d = √(12 EI / EA).
  EXPECT_NEAR(user(plate, "EA1"), 1.2e7, 1e-3);
  // The first segment of the diagram gives the bending stiffness, 100 / 0.001 = 1e5. With EA this
  // makes d² = 12 · 1e5 / 1.2e7 = 0.1.
  EXPECT_NEAR(user(plate, "EI"), 1e5, 1e-6);
  EXPECT_NEAR(user(plate, "D2d"), std::sqrt(0.1), 1e-12);
  // The soil's E and ν: G 10000 and ν 0.2 give E 24000.
  EXPECT_NEAR(user(soil, "ElasticNu"), 0.2, 1e-12);
  // E = 2G(1 + ν), here 2 · 10000 · 1.2 = 24000.
  EXPECT_NEAR(user(soil, "ERef"), 24000.0, 1e-6);
}

// Two ways for a whole file to stop: refused before its first material, or ended at a material
// whose data does not suffice. The list of converted materials tells them apart.
TEST_F(ClassicConverterTest, TheLegacyMaterialsAndAFailingMaterialStopTheDriverWithTheirReason) {
  test::ScopedStructuralMaterialsX materials(mxcgt2D);
  const std::string file = write(EveryClassicMaterialFile(false, false));
  SetHiddenSetting("USE_LEGACY_MATERIALS", true);
  try {
    converter.ConvertFile(file, converted);
    ADD_FAILURE() << "converts with the legacy materials";
  } catch (const EClassicConversion& E) {
    EXPECT_EQ(E.Message(), "The material framework is not registered");
  }
  // The setting outlives the converter call, so it is put back before the second half, which would
  // otherwise be refused for the same reason.
  SetHiddenSetting("USE_LEGACY_MATERIALS", false);
  EXPECT_TRUE(converted.empty());

  // The third geogrid (N-eps) without its tables: the grids before it are kept.
  TMaterialFileContents contents = EveryClassicMaterialFile(false, false);
  // Without this block the reader has no first table to register for the N-eps grid, so the
  // failure appears in the conversion and names N1eps1.
  contents.Drop("GEO_NE1", btFloat);
  const std::string damaged = write(contents, "damaged.MAT");
  try {
    converter.ConvertFile(damaged, converted);
    ADD_FAILURE() << "a material without its table converts";
  } catch (const EClassicConversion& E) {
    EXPECT_NE(E.Message().find("\"N-eps grid\" of " + damaged), std::string::npos) << E.Message();
    EXPECT_NE(E.Message().find("N1eps1"), std::string::npos) << E.Message();
  }
  // Fatal, since taking the last element of an empty list is undefined. That last element must be
  // the grid directly before the damaged one.
  ASSERT_FALSE(converted.empty());
  EXPECT_EQ(converted.back()->GetIdentification(), "Elastoplastic grid");
}

// The listed differences of tests/structgroups/RoundTripDifferences.txt: of the regenerated states
// "<2D or 3D> <material> | <data type> <index>: ...", of the files written back "MAT <2D or 3D> <material> |
// <parameter>: ..." (AWrittenBack). "every soil" in place of the material stands for each soil.
// The user-defined soil's lines are checked only by its own test (over the stand-in library), AUserDefined.
constexpr const char* kUserDefinedFixtureSoil = "Soil 16";
// Reads the listing afresh on each call and returns the lines of one kind. If the file cannot be
// opened the list is empty, so differences found would then count as unlisted.
std::vector<std::string> ListedRoundTripDifferences(bool AWrittenBack = false, bool AUserDefined = false) {
  std::vector<std::string> lines;
  std::ifstream in(std::string(QVX_STRUCTGROUPS_LISTINGS) + "/RoundTripDifferences.txt");
  for (std::string line; std::getline(in, line);) {
    // Searching backwards from position 0 is a test for the beginning of the line. The comparison
    // with the flag then keeps either the written-back lines or the others, never both.
    if (line.empty() || line[0] == '#' || (line.rfind("MAT ", 0) == 0) != AWrittenBack) continue;
    if (line.rfind("SAMPLE ", 0) == 0) continue;  // the sample projects' lines (SampleMaterialConversionTest)
    // The space before the name and the bar after it make the match exact, so "Soil 1" or a longer
    // name does not count as this soil.
    const bool userDefined = line.find(std::string(" ") + kUserDefinedFixtureSoil + " |") != std::string::npos;
    if (userDefined && !AUserDefined) continue;
    // The compare's report writes numbers as the user does; the written-back lines are the test's own.
    const std::string listed = line.substr(0, line.find(" # "));
    lines.push_back(AWrittenBack ? listed : test::LocalizedNumbers(listed));
  }
  return lines;
}

// Each difference is noted in two wordings, one with the material's own name and one for every
// soil, and the listing may use either. Structures have no common wording, so theirs stays empty.
TEST_F(ClassicConverterTest, EveryMaterialRegeneratesItsStoredSlotsButForTheListedOnes) {
  std::vector<std::pair<std::string, std::string>> found;
  for (bool is3D : {false, true}) {
    test::ScopedStructuralMaterialsX materials(is3D ? mxcgt3D : mxcgt2D);
    const TClassicBinaryStates states = read(EveryClassicMaterialFile(is3D, false));
    for (const auto& state : states) {
      SCOPED_TRACE(state->MaterialName());
      QvxPtr<TQvxMaterialX> material = converter.Convert(*state);
      const auto regenerated = TMaterialXClassicConverter::Regenerate(material.get());
      EXPECT_EQ(regenerated->MaterialSubIdentifier(), state->MaterialSubIdentifier());
      EXPECT_FALSE(regenerated->GetDataProviderTypes().empty());
      const bool soil = state->MaterialClass() == &TQvxSoilMaterialX::StaticClassType();
      const std::string dimension = is3D ? "3D " : "2D ";
      for (const TClassicSlotDifference& difference : TMaterialXClassicConverter::Compare(*state, *regenerated))
        found.emplace_back(dimension + state->MaterialName() + " | " + difference.Describe(),
                           soil ? dimension + "every soil | " + difference.Describe() : std::string());
    }
  }
  // Checked once after both dimensions, because the listing holds the lines of 2D and 3D together.
  ExpectListedClassicRoundTripDifferences(found, ListedRoundTripDifferences());
}

// Whether a listed line is a soil's ("<material>" "Soil <n>" or "every soil").
bool IsSoilLine(const std::string& ALine) {
  // Finds the end of "2D " or "3D ", behind which the material's name begins. In "MAT 2D Soil 3 |
  // ..." the match is at 5 and the name at 7.
  const std::size_t at = ALine.find("D ");
  // A line without a dimension is no soil line; the first condition also keeps the comparisons
  // from running at a position that does not exist.
  return at != std::string::npos &&
         (ALine.compare(at + 2, 5, "Soil ") == 0 || ALine.compare(at + 2, 10, "every soil") == 0);
}
// Splits the written-back lines between the test of the structures and that of the soils, so
// neither is held to the lines of the other.
std::vector<std::string> ListedWrittenBackDifferences(bool ASoils) {
  std::vector<std::string> lines;
  for (const std::string& line : ListedRoundTripDifferences(true))
    if (IsSoilLine(line) == ASoils) lines.push_back(line);
  return lines;
}

// Lets the classic reader judge the result: both files are read into classic lists and compared
// parameter by parameter, with no framework code between the two lists.
TEST_F(ClassicConverterTest, StructuresWrittenBackReadAsTheOriginalClassicSets) {
  std::vector<std::pair<std::string, std::string>> found;
  for (bool is3D : {false, true}) {
    SCOPED_TRACE(is3D ? "3D" : "2D");
    test::ScopedStructuralMaterialsX materials(is3D ? mxcgt3D : mxcgt2D);
    const std::string original = write(EveryClassicMaterialFile(is3D, false), "original.MAT");
    const TClassicFilesReadBack files(original, writeBack(original, false, is3D));
    const QvxPtr<TQvxMaterialList>& before = files.before;
    const QvxPtr<TQvxMaterialList>& after = files.after;
    for (const std::string& problem : files.problems) ADD_FAILURE() << problem;
    const std::string dimension = std::string("MAT ") + (is3D ? "3D " : "2D ");
    int compared = 0, tables = 0;
    for (std::int32_t i = 0; i < before->Count(); ++i) {
      TQvxMaterial* first = before->GetMaterial(i);
      // Soils have their own test; springs no framework class.
      if (dynamic_cast<TMatSoil*>(first) || first->GetIdentification() == "Spring") continue;
      SCOPED_TRACE(first->GetIdentification());
      // Looks for the counterpart by name over the whole list, as the written-back file leaves out
      // the soils and its positions are therefore different.
      TQvxMaterial* second = nullptr;
      for (std::int32_t j = 0; j < after->Count(); ++j)
        if (after->GetMaterial(j)->GetIdentification() == first->GetIdentification()) second = after->GetMaterial(j);
      ASSERT_NE(second, nullptr);
      EXPECT_EQ(&second->MaterialClass(), &first->MaterialClass());
      EXPECT_EQ(second->GetColor(), first->GetColor());
      // Collects a deviation instead of failing at once, so the listing can allow it. The
      // tolerance is relative above 1 and absolute below: 1.2e7 may be off by 1.2e-5, but 0.001
      // only by 1e-12.
      const auto differs = [&](const std::string& AWhat, double A, double B) {
        if (std::fabs(B - A) <= 1e-12 * std::max(1.0, std::fabs(A))) return;
        found.emplace_back(dimension + first->GetIdentification() + " | " + AWhat + ": " + FloatToStrInvariant(A) +
                               ", read back " + FloatToStrInvariant(B),
                           std::string());
      };
      for (TMatParameter* parameter : first->MaterialParameters()) {
        // Parameters are matched by kind and indexer, so several parameters of the same kind are
        // not mixed up.
        const TMatParameter* other = second->GetParameterWithID(parameter->ParameterType(), parameter->Indexer());
        ASSERT_NE(other, nullptr) << parameter->Description();
        differs(parameter->Description(), parameter->Value()->GetValueInStandardUnits(),
                other->Value()->GetValueInStandardUnits());
      }
      // The tables, cell by cell.
      for (TMatPropKind kind :
           {ppElastoplasticMKTable, ppN1Eps1Table, ppN2Eps2Table, ppSkinResistanceTable, ppLateralResistanceTable}) {
        auto* table = dynamic_cast<TIPAdvancedTable*>(first->GetIntrinsicPropertyByEnum(kind));
        auto* otherTable = dynamic_cast<TIPAdvancedTable*>(second->GetIntrinsicPropertyByEnum(kind));
        // Most kinds do not belong to a given material. Only a table the original has must also
        // exist in the copy.
        if (!table) continue;
        ASSERT_NE(otherTable, nullptr) << EnumName(kind);
        const auto cells = TIPAdvancedTableHelper::GetTablePresentationValues(table, nullptr);
        const auto otherCells = TIPAdvancedTableHelper::GetTablePresentationValues(otherTable, nullptr);
        ASSERT_EQ(otherCells.size(), cells.size()) << EnumName(kind);
        // Counts tables with content, so the check after the loop can tell that cells were really
        // compared and not just empty tables.
        if (!cells.empty()) ++tables;
        for (std::size_t c = 0; c < cells.size(); ++c)
          differs(std::string(EnumName(kind)) + " cell " + std::to_string(c + 1), cells[c].AsDouble(),
                  otherCells[c].AsDouble());
      }
      ++compared;
    }
    // 2D: 3 plates, 4 geogrids, 3 anchors, 3 embedded beams; 3D: 4 geogrids, 3 anchors, 2 plates, 2 beams and
    // 2 embedded piles.
    EXPECT_EQ(compared, 13);
    // 2D: M-kappa, N-eps 1 and 2, skin and lateral resistance of the rows; 3D: the N-eps grid's and the
    // piles' skin resistance.
    EXPECT_GE(tables, is3D ? 4 : 6);
  }
  ExpectListedClassicRoundTripDifferences(found, ListedWrittenBackDifferences(false));
}

// Every slot, table and meta value of AExpected as AActual holds it (SI values, relative 1e-12).
void ExpectSameState(const TClassicBinaryState& AExpected, const TClassicBinaryState& AActual) {
  EXPECT_EQ(AActual.MaterialClass(), AExpected.MaterialClass());
  EXPECT_EQ(AActual.MaterialSubIdentifier(), AExpected.MaterialSubIdentifier());
  EXPECT_EQ(AActual.MaterialName(), AExpected.MaterialName());
  EXPECT_EQ(AActual.MaterialColor(), AExpected.MaterialColor());
  EXPECT_EQ(AActual.MaterialGUID(), AExpected.MaterialGUID());
  // The comparison runs from the expected state only: what it holds must be in the actual one,
  // while additional slots there are not noticed.
  int slots = 0;
  for (TMX_DataProviderDataType type : AExpected.GetDataProviderTypes())
    for (TMX_DataProviderIndex index : AExpected.GetDataProviderIndices(type)) {
      const std::string where = DataTypeIdentifier(type) + " " + std::to_string(static_cast<int>(index) + 1);
      // A fatal check leaves only this function. The caller goes on with its next material.
      ASSERT_TRUE(AActual.ContainsBinaryBlockValue(type, index)) << where;
      const double a = AExpected.GetBinaryBlockValue<double>(type, index);
      const double b = AActual.GetBinaryBlockValue<double>(type, index);
      EXPECT_NEAR(b, a, 1e-12 * std::max(1.0, std::fabs(a))) << where;
      ++slots;
    }
  // Guards against a nearly empty expected state, for which the loops would pass without saying
  // much.
  EXPECT_GT(slots, 10);
  for (const char* table : {"MultiLinearStrength", "MkappaDiagram", "N1eps1", "N2eps2"}) {
    if (!AExpected.IsAdvancedTableInformationRegistered(table)) continue;
    ASSERT_TRUE(AActual.IsAdvancedTableInformationRegistered(table)) << table;
    const auto expected = AExpected.GetAdvancedTableInformation(table);
    const auto actual = AActual.GetAdvancedTableInformation(table);
    EXPECT_EQ(actual.RowCount, expected.RowCount) << table;
    EXPECT_EQ(actual.ColumnCount, expected.ColumnCount) << table;
    // Table cells must match exactly; the tolerance above applies to slots only.
    EXPECT_EQ(*actual.Data, *expected.Data) << table;
  }
}

// These materials can be written and read as states but not converted, so the test has three
// parts: the round trip, a damaged block, and the stop of the conversion.
TEST_F(ClassicConverterTest, CablesAndDiscontinuitiesReadBackSlotBySlotAndStopTheConversionByName) {
  test::ScopedStructuralMaterialsX materials(mxcgt2D);
  QvxPtr<TQvxMaterialX> anchor = test::MakeAnchorX(mxsmtElastoplastic);
  QvxPtr<TQvxMaterialX> made[] = {test::MakeCableX(mxsmtElastic, test::TCableBondX::MultiLinear),
                                  test::MakeCableX(mxsmtElastoplastic, test::TCableBondX::Uniform),
                                  test::MakeDiscontinuityX(mxsmtMohrCoulomb)};
  made[0]->SetIdentification("Multi-linear cable");
  made[1]->SetIdentification("Elastoplastic cable");
  made[2]->SetIdentification("Joint");
  // The anchor is at position 0 and the made materials follow at 1 to 3, the order in which the
  // file is read back. The loop below relies on that.
  std::vector<std::unique_ptr<TClassicBinaryState>> regenerated;
  regenerated.push_back(TMaterialXClassicConverter::Regenerate(anchor.get()));
  for (const auto& material : made) regenerated.push_back(TMaterialXClassicConverter::Regenerate(material.get()));
  std::vector<const TClassicBinaryState*> pointers;
  for (const auto& state : regenerated) pointers.push_back(state.get());
  // Written under its own name because both reads in this test use the default path, and the
  // second puts the damaged contents there. The conversion at the end needs the intact file.
  const std::string file = write(ClassicFileOfStates(pointers, false), "cables.MAT");
  const TClassicBinaryStates back = read(ClassicFileOfStates(pointers, false));
  EXPECT_TRUE(problems.empty()) << problems.front();
  ASSERT_EQ(back.size(), 4u);  // the anchor, the two cables, the discontinuity
  for (std::size_t k = 1; k < 4; ++k) {
    SCOPED_TRACE(regenerated[k]->MaterialName());
    ExpectSameState(*regenerated[k], *back[k]);
  }
  // The cables' strength tables (the uniform one keeps the default table), three values a row.
  ASSERT_TRUE(back[1]->IsAdvancedTableInformationRegistered("MultiLinearStrength"));
  EXPECT_EQ(back[1]->GetAdvancedTableInformation("MultiLinearStrength").ColumnCount, 3);
  EXPECT_EQ(back[3]->MaterialSubIdentifier(), TMaterialXSubIdentifier::Of(mxsmtMohrCoulomb));
  EXPECT_EQ(back[2]->MaterialSubIdentifier(), TMaterialXSubIdentifier::Of(mxsmtElastoplastic));

  // A cut real block ends the cables with the first one's problem; the anchor and the discontinuity are read.
  TMaterialFileContents cut = ClassicFileOfStates(pointers, false);
  // Five values are too few for even the first cable, so both cables are lost over one reported
  // problem, and only the anchor and the joint remain of the four.
  cut.Set("CABLRPR", btFloat).Floats.resize(5);
  const TClassicBinaryStates damaged = read(cut);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("Block CABLRPR of " + folder.Path("project.MAT")), std::string::npos) << problems[0];
  EXPECT_NE(problems[0].find("material 1"), std::string::npos) << problems[0];
  ASSERT_EQ(damaged.size(), 2u);
  EXPECT_EQ(damaged[1]->MaterialName(), "Joint");

  // No collection converts them: the file stops at the first cable, naming it and the file; the anchor stays.
  try {
    converter.ConvertFile(file, converted);
    ADD_FAILURE() << "a cable converts";
  } catch (const EClassicConversion& E) {
    EXPECT_NE(E.Message().find("\"Multi-linear cable\" of " + file), std::string::npos) << E.Message();
  }
  ASSERT_EQ(converted.size(), 1u);
  EXPECT_EQ(converted[0]->GetIdentification(), "Anchor");
  // The discontinuity lies behind the cables and is never reached by the file conversion, so it is
  // tried by itself here.
  EXPECT_THROW(converter.Convert(*back[3]), Exception);
}

// The counterpart for soils of the structures' test. The classic model and the drainage are
// compared too, since the parameters make sense only under the same model.
TEST_F(ClassicConverterTest, SoilsWrittenBackReadAsTheOriginalClassicSoils) {
  std::vector<std::pair<std::string, std::string>> found;
  for (bool is3D : {false, true}) {
    SCOPED_TRACE(is3D ? "3D" : "2D");
    test::ScopedStructuralMaterialsX materials(is3D ? mxcgt3D : mxcgt2D);
    const std::string original = write(EveryClassicMaterialFile(is3D, false), "original.MAT");
    const TClassicFilesReadBack files(original, writeBack(original, true, is3D));
    const QvxPtr<TQvxMaterialList>& before = files.before;
    const QvxPtr<TQvxMaterialList>& after = files.after;
    int compared = 0, tables = 0;
    for (std::int32_t i = 0; i < before->Count(); ++i) {
      auto* first = dynamic_cast<TMatSoil*>(before->GetMaterial(i));
      if (!first) continue;
      SCOPED_TRACE(first->GetIdentification());
      TMatSoil* second = nullptr;
      for (std::int32_t j = 0; j < after->Count(); ++j)
        if (after->GetMaterial(j)->GetIdentification() == first->GetIdentification())
          second = dynamic_cast<TMatSoil*>(after->GetMaterial(j));
      ASSERT_NE(second, nullptr);
      EXPECT_EQ(second->GetColor(), first->GetColor());
      ASSERT_NE(second->Strategy(), nullptr);
      ASSERT_NE(first->Strategy(), nullptr);
      // The strategy's class stands for the soil model, and comparing addresses is enough to tell
      // two models apart.
      EXPECT_EQ(&second->Strategy()->ClassType(), &first->Strategy()->ClassType());  // the model
      EXPECT_EQ(second->Drainage(), first->Drainage());
      AddSoilParametersReadBack(*first, *second, std::string("MAT ") + (is3D ? "3D " : "2D "), found);
      // The unfrozen-water table, cell by cell (the Mohr-Coulomb soil has one of its own).
      auto* table = dynamic_cast<TIPAdvancedTable*>(first->GetIntrinsicPropertyByEnum(ppTableUnfrozenWaterContent));
      auto* otherTable =
          dynamic_cast<TIPAdvancedTable*>(second->GetIntrinsicPropertyByEnum(ppTableUnfrozenWaterContent));
      ASSERT_NE(table, nullptr);
      ASSERT_NE(otherTable, nullptr);
      const auto cells = TIPAdvancedTableHelper::GetTablePresentationValues(table, nullptr);
      const auto otherCells = TIPAdvancedTableHelper::GetTablePresentationValues(otherTable, nullptr);
      const std::string tableLine = std::string("MAT ") + (is3D ? "3D " : "2D ");
      if (otherCells.size() != cells.size()) {
        // A different number of cells is recorded as a difference the listing may allow. The cells
        // are not compared then, as their positions would no longer correspond.
        const std::string what = "unfrozen-water table: " + std::to_string(cells.size()) + " cells, read back " +
                                 std::to_string(otherCells.size());
        found.emplace_back(tableLine + first->GetIdentification() + " | " + what, tableLine + "every soil | " + what);
      } else {
        if (!cells.empty()) ++tables;
        // With equal sizes a deviating cell fails directly; unlike the parameters, it cannot be
        // excused by the listing.
        for (std::size_t c = 0; c < cells.size(); ++c)
          EXPECT_NEAR(otherCells[c].AsDouble(), cells[c].AsDouble(),
                      1e-12 * std::max(1.0, std::fabs(cells[c].AsDouble())))
              << "unfrozen-water cell " << c;
      }
      ++compared;
    }
    EXPECT_EQ(compared, 15);  // every classic model but the user-defined one
    EXPECT_EQ(tables, 1);     // the Mohr-Coulomb soil's unfrozen-water table
  }
  ExpectListedClassicRoundTripDifferences(found, ListedWrittenBackDifferences(true));
}

#if defined(QVX_TEST_MXUDSM_MODULES)
// The order of steps matters: the library is scanned first, then the materials scope opens, and
// the inner block closes that scope before the libraries are released at the end.
TEST_F(ClassicConverterTest, AUserDefinedSoilConvertsOverTheLibraryOfItsModel) {
  // The stand-in library of 50 parameters under the fixture's library name, scanned before the soil groups.
  test::ScopedUserDLLFolder folder(QVX_TEST_UDSM_DESCRIBER);
  // The library is placed under the name the fixture's soil refers to, since the soil finds its
  // library by that name.
  folder.AddLibrary(std::string(QVX_TEST_MXUDSM_MODULES) + "/libmxudsm_fifty.so", kClassicFixtureLibrary);
  // An earlier scan is ended first, so that the one started next sees the library just added.
  FinalizeUserDLLs();
  InitializeUserDLLs();
  {
    test::ScopedStructuralMaterialsX materials(mxcgt2D);
    const TClassicBinaryStates states = read(EveryClassicMaterialFile(false));
    const TClassicBinaryState* soil = named(states, kUserDefinedFixtureSoil);
    ASSERT_NE(soil, nullptr);
    QvxPtr<TQvxMaterialX> material = converter.Convert(*soil);
    EXPECT_EQ(TMaterialXTools::GetInternalTextValueFrom(material.get(), "DllFileDirect"), kClassicFixtureLibrary);
    EXPECT_EQ(TMaterialXTools::GetInternalTextValueFrom(material.get(), "ModelInDLLDirect"), kClassicFixtureUserModel);
    // Parameter k stored at slot 30 + k.
    EXPECT_DOUBLE_EQ(user(material.get(), "User1"), 1.0);
    // Stored slots 31 to 80 carry the parameters: User1 is slot 30 + 1 and User50 slot 30 + 50,
    // the same two slots read from the regenerated state below.
    EXPECT_DOUBLE_EQ(user(material.get(), "User50"), 50.0);
    // Regenerated: the library and model texts and the parameters come back.
    const auto regenerated = TMaterialXClassicConverter::Regenerate(material.get());
    // The library name, like the model name after it, is held under two data types, and both must
    // come back with the same text.
    for (TMX_DataProviderDataType type : {mxdpdtDLLNAME_B, mxdpdtDLLNAME_T})
      EXPECT_EQ(regenerated->GetBinaryBlockValueAsTValue(type, mxdpIndex1).AsString(), kClassicFixtureLibrary);
    for (TMX_DataProviderDataType type : {mxdpdtSMODNAM_B, mxdpdtSMODNAM_T})
      EXPECT_EQ(regenerated->GetBinaryBlockValueAsTValue(type, mxdpIndex1).AsString(), kClassicFixtureUserModel);
    EXPECT_DOUBLE_EQ(real(*regenerated, mxdpdtProlaysR, 31), 1.0);
    EXPECT_DOUBLE_EQ(real(*regenerated, mxdpdtProlaysR, 80), 50.0);
    const std::vector<std::string> listed = ListedRoundTripDifferences(false, true);
    for (const TClassicSlotDifference& difference : TMaterialXClassicConverter::Compare(*soil, *regenerated)) {
      const std::string line = "2D " + std::string(kUserDefinedFixtureSoil) + " | " + difference.Describe();
      const std::string everySoil = "2D every soil | " + difference.Describe();
      // A difference passes if it is listed either for this soil by name or for every soil.
      EXPECT_TRUE(std::find(listed.begin(), listed.end(), line) != listed.end() ||
                  std::find(listed.begin(), listed.end(), everySoil) != listed.end())
          << "not listed: " << line;
    }
    // Written back (the library under its name on this system, which the classic reader keeps) and read by the
    // classic reader: the library, the model and the parameters of the original.
    const std::string original = write(EveryClassicMaterialFile(false), "original.MAT");
    // Only this one soil is written back, hence the single material expected in the second list,
    // while the original has to be searched by name.
    const std::string back = write(ClassicFileOfStates({regenerated.get()}, false), "back.MAT");
    const TClassicFilesReadBack files(original, back);
    const QvxPtr<TQvxMaterialList>& before = files.before;
    const QvxPtr<TQvxMaterialList>& after = files.after;
    TMatSoil* first = nullptr;
    for (std::int32_t i = 0; i < before->Count(); ++i)
      if (before->GetMaterial(i)->GetIdentification() == kUserDefinedFixtureSoil)
        first = dynamic_cast<TMatSoil*>(before->GetMaterial(i));
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(after->Count(), 1);
    auto* second = dynamic_cast<TMatSoil*>(after->GetMaterial(0));
    ASSERT_NE(second, nullptr);
    // A property that does not exist gives a text no library or model has, so the comparison fails
    // readably instead of following a null pointer.
    const auto text = [](TMatSoil* ASoil, TMatPropKind AKind) {
      auto* property = dynamic_cast<TIPText*>(ASoil->GetIntrinsicPropertyByEnum(AKind));
      return property ? property->GetValue() : std::string("(none)");
    };
    EXPECT_EQ(text(first, ppUserDLLName), kClassicFixtureLibrary);
    EXPECT_EQ(text(second, ppUserDLLName), text(first, ppUserDLLName));
    EXPECT_EQ(text(second, ppUserModel), kClassicFixtureUserModel);
    EXPECT_EQ(text(second, ppUserModel), text(first, ppUserModel));
    EXPECT_EQ(&second->Strategy()->ClassType(), &first->Strategy()->ClassType());
    std::vector<std::pair<std::string, std::string>> found;
    AddSoilParametersReadBack(*first, *second, "MAT 2D ", found);
    std::vector<std::string> listedBack;
    // Keeps only the lines that name this soil. Those for every soil also cover the other models,
    // so they need not all occur here.
    for (const std::string& line : ListedRoundTripDifferences(true, true))
      if (line.find(std::string(" ") + kUserDefinedFixtureSoil + " |") != std::string::npos) listedBack.push_back(line);
    for (const auto& [line, everySoil] : found) {
      const auto all = ListedRoundTripDifferences(true, true);
      EXPECT_TRUE(std::find(all.begin(), all.end(), line) != all.end() ||
                  std::find(all.begin(), all.end(), everySoil) != all.end())
          << "not listed: " << line;
    }
    // The other direction of the check: a line listed for this soil by name must still be found,
    // so outdated entries do not stay in the listing.
    for (const std::string& line : listedBack)
      EXPECT_TRUE(std::any_of(found.begin(), found.end(), [&](const auto& AEntry) { return AEntry.first == line; }))
          << "no longer occurs: " << line;
  }
  FinalizeUserDLLs();
}
#endif

}  // namespace classic_conversion_test
