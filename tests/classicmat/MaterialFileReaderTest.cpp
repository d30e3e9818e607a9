/*
 * Tests reading materials from a project file into a material list. Each test builds the contents
 * as named, typed blocks, writes them to a temporary file, reads that file and compares the
 * materials with what was stored, converted back into the file's units. Two kinds of bad input are
 * told apart: a short block or an unknown soil code ends its part and is reported in Problems(),
 * while an unknown anchor or embedded beam code raises EMaterialFileReader. Optional blocks such
 * as GUIDS__ and COLOURS are matched to materials by their place in the sorted view, and the
 * extra-value blocks by unique identifier. The last test feeds randomly damaged files to the
 * reader.
 */
#include "materials/classic/MaterialFileReader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "core/UniqueID.h"
#include "materials/classic/LegacyMaterialTools.h"
#include "materials/classic/MaterialEnumerations.h"
#include "materials/classic/MaterialsSoil.h"
#include "materials/classic/MaterialsStructural.h"
#include "materials/classic/QvxMaterialList.h"
#include "loaders/resultfiles/DataLoaderServices.h"
#include "materials/classic/MaterialClient.h"
#include "objects/QvxAdvancedTables.h"
#include "objects/QvxIPObjects.h"
#include "objects/QvxIPTexts.h"
#include "objects/QvxObjectManager.h"
#include "tests/support/MaterialFiles.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/StructuralMaterials.h"

using namespace qvx;
using namespace qvx::test;

namespace material_file_reader_test {

using classicmat::frsDontReadGUIDs;

// Holds what a reading test needs. The members depend on those above them, register, manager, then
// list, so their order also gives the right order of destruction.
class MaterialFileReaderTest : public ::testing::Test {
protected:
  TUniqueIDRegister ids;
  TQvxObjectManager manager{&ids};
  QvxPtr<TQvxMaterialList> list = TQvxMaterialList::Create(&manager, true);
  ScopedTempFolder folder;
  std::vector<std::string> problems;

  // The same path is used for each file of a test, so a later read replaces the earlier contents.
  std::string write(const TMaterialFileContents& AContents) {
    const std::string path = folder.Path("project.MAT");
    WriteMaterialFile(path, AContents);
    return path;
  }
  // Kept after reading because saved and savedTable need its units; both require a call of read
  // first.
  std::unique_ptr<TMaterialFileReader> reader;

  // Writes the contents, reads them with a new reader and keeps the reported problems. A test that
  // expects an exception makes its own reader, as the exception would pass straight through here.
  void read(const TMaterialFileContents& AContents, bool AClear = true,
            classicmat::TMaterialFileReaderSettings ASettings = {}) {
    reader = std::make_unique<TMaterialFileReader>(write(AContents), nullptr);
    EXPECT_TRUE(reader->Read(*list, AClear, ASettings));
    problems = reader->Problems();
  }
  // A value as the file stores it.
  double saved(const TQvxMaterial* AMaterial, TMatPropKind AKind) const {
    return AMaterial->GetSaveValue(AKind, &reader->StorageSystemOfUnits());
  }
  // Compares the class objects by address, so materials of a derived class are not included. The
  // result follows the order of the list.
  std::vector<TQvxMaterial*> ofClass(const ClassInfo& AClass) {
    std::vector<TQvxMaterial*> result;
    for (std::int32_t i = 0; i < list->Count(); ++i)
      if (&list->GetMaterial(i)->MaterialClass() == &AClass) result.push_back(list->GetMaterial(i));
    return result;
  }
  // A table as the file stores it: two values a row in the file's units.
  std::vector<double> savedTable(TQvxMaterial* AMaterial, TMatPropKind AKind) const {
    // Stays empty when the material lacks the property or when it is neither kind of table, so a
    // comparison with expected values fails instead of crashing.
    std::vector<double> values;
    TQvxIntrinsicProperty* property = AMaterial->GetIntrinsicPropertyByEnum(AKind);
    if (auto* advanced = dynamic_cast<TIPAdvancedTable*>(property)) {
      for (const TValue& value :
           TIPAdvancedTableHelper::GetTablePresentationValues(advanced, &reader->StorageSystemOfUnits()))
        values.push_back(value.AsDouble());
    } else if (auto* table = dynamic_cast<TIPTable*>(property)) {
      // The values of a plain table are taken as they are; the conversion into the file's units
      // above applies to advanced tables.
      values = table->GetValues();
    }
    return values;
  }
  // A wrong count is recorded as a failure but does not end the test. The result is then the first
  // match, or null when there is none, which is why some callers assert on it.
  TQvxMaterial* only(const ClassInfo& AClass) {
    auto materials = ofClass(AClass);
    EXPECT_EQ(materials.size(), 1u) << AClass.ClassName();
    return materials.empty() ? nullptr : materials[0];
  }
};

// ---------------------------------------------------------------------------
// Anchor type numbers and default colours

TEST(AnchorTypeNumbers, MapBothWaysAndRefuseOthers) {
  // The same pairs are checked in both directions, so the two functions have to stay each other's
  // inverse.
  const std::pair<std::int32_t, const ClassInfo*> table[] = {{0, &TMatAnchor2D::StaticClassType()},
                                                             {1, &TMatAnchor3D::StaticClassType()},
                                                             {2, &TMatGroundAnchor::StaticClassType()}};
  for (const auto& [id, cls] : table) {
    EXPECT_EQ(&AnchorMaterialTypeIDToClass(id), cls);
    EXPECT_EQ(AnchorMaterialClassToTypeID(*cls), id);
  }
  for (std::int32_t id : {3, -1}) {
    try {
      AnchorMaterialTypeIDToClass(id);
      // Reached when no exception came; without it the test would pass silently.
      ADD_FAILURE() << id;
    } catch (const Exception& E) {
      EXPECT_EQ(E.Message(), "Unexpected Anchor type ID: " + std::to_string(id));
    }
  }
  try {
    // The common base class of the anchors has no number of its own, so it is refused like any
    // other class outside the table.
    AnchorMaterialClassToTypeID(TMatAnchor::StaticClassType());
    ADD_FAILURE();
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), "Unexpected Anchor class: TMatAnchor");
  }
}

TEST_F(MaterialFileReaderTest, DefaultColoursFollowTheClass) {
  // Pairs each class with the palette index that should be asked for. The materials are created in
  // this order with the soil last, so row i belongs to material i of the list.
  const std::pair<const TQvxMaterialClass*, std::int32_t> table[] = {
      {&TMatGroundAnchor::StaticClassType(), 27},   {&TMatAnchor2D::StaticClassType(), 26},
      {&TMatAnchor3D::StaticClassType(), 26},       {&TMatBeam::StaticClassType(), 25},
      {&TMatPlate2D::StaticClassType(), 107},       {&TMatPlate3D::StaticClassType(), 24},
      {&TMatGeoGrid::StaticClassType(), 96},        {&TMatEmbeddedPile::StaticClassType(), 20},
      {&TMatEmbeddedPile2D::StaticClassType(), 20}, {&TMatSpring::StaticClassType(), 29}};
  manager.UndoBeginSnapshot("materials");
  for (const auto& [cls, index] : table) list->CreateMaterial(*cls);
  TQvxMaterial* soil = list->CreateMaterial(TMatSoil::StaticClassType(), smMC);
  manager.UndoEndSnapshot();
  soil->SetColor(5);
  std::vector<std::int32_t> asked;
  // Answers with the index plus 1000, so the resulting colour tells which index was used: a ground
  // anchor must end with 1027.
  SetDefaultStructuralMaterialColors(*list, [&](std::int32_t AIndex) {
    asked.push_back(AIndex);
    return 1000 + AIndex;
  });
  for (std::size_t i = 0; i < std::size(table); ++i)
    EXPECT_EQ(list->GetMaterial(static_cast<std::int32_t>(i))->GetColor(), 1000 + table[i].second)
        << table[i].first->ClassName();
  EXPECT_EQ(soil->GetColor(), 5) << "soils keep their colour";
}

// ---------------------------------------------------------------------------
// The reader

TEST_F(MaterialFileReaderTest, AMissingFileReadsNothingAndClearsWhenAsked) {
  list->CreateMaterial(TMatPlate2D::StaticClassType());
  // A file that does not exist still makes Read return true. Whether the list is emptied depends
  // on the clear flag alone.
  TMaterialFileReader reader(folder.Path("none.MAT"), nullptr);
  EXPECT_TRUE(reader.Read(*list, false, {}));
  EXPECT_EQ(list->Count(), 1);
  EXPECT_TRUE(reader.Read(*list, true, {}));
  EXPECT_EQ(list->Count(), 0);
}

TEST_F(MaterialFileReaderTest, EveryClassIsReadAndNumbered) {
  read(OneOfEveryClass());
  EXPECT_TRUE(problems.empty()) << problems.front();
  auto soils = ofClass(TMatSoil::StaticClassType());
  ASSERT_EQ(soils.size(), 2u);
  EXPECT_EQ(soils[0]->GetIdentification(), "Sand");
  EXPECT_DOUBLE_EQ(saved(soils[0], ppPhi), 30.0);
  EXPECT_DOUBLE_EQ(saved(soils[1], ppPhi), 25.0);
  EXPECT_DOUBLE_EQ(saved(soils[1], ppGammaSat), 18.0);
  EXPECT_EQ(soils[0]->GetSoilModel(), kSoilModelMohrCoulomb);
  // Numbers count within a class, not over the whole list: the soils get 1 and 2, and each other
  // class starts again at 1.
  EXPECT_EQ(soils[0]->GetNumber(), 1);
  EXPECT_EQ(soils[1]->GetNumber(), 2);
  EXPECT_EQ(only(TMatPlate2D::StaticClassType())->GetIdentification(), "Wall");
  EXPECT_DOUBLE_EQ(saved(only(TMatPlate2D::StaticClassType()), ppW2d), 5.0);
  EXPECT_DOUBLE_EQ(saved(only(TMatGeoGrid::StaticClassType()), ppEA1), 1500.0);
  TQvxMaterial* anchor = only(TMatAnchor2D::StaticClassType());
  ASSERT_TRUE(anchor);
  // The file stores anchor forces per spacing, while the material holds the force of one anchor.
  EXPECT_DOUBLE_EQ(saved(anchor, ppMaxTens), 200.0) << "tension times spacing";
  EXPECT_DOUBLE_EQ(saved(anchor, ppMaxComp), 1e15) << "unlimited stays unlimited";
  EXPECT_DOUBLE_EQ(saved(only(TMatSpring::StaticClassType()), ppEAL), 250.0);
  EXPECT_DOUBLE_EQ(saved(only(TMatBeam::StaticClassType()), ppW3d), 1.5);
  EXPECT_DOUBLE_EQ(saved(only(TMatEmbeddedPile::StaticClassType()), ppTbottom), 120.0);
  TQvxMaterial* row = only(TMatEmbeddedPile2D::StaticClassType());
  ASSERT_TRUE(row);
  EXPECT_EQ(row->GetIdentification(), "Row");
  EXPECT_DOUBLE_EQ(saved(row, ppLSpacing), 2.0);
  for (std::int32_t i = 0; i < list->Count(); ++i)
    if (&list->GetMaterial(i)->MaterialClass() != &TMatSoil::StaticClassType()) {
      EXPECT_EQ(list->GetMaterial(i)->GetNumber(), 1) << list->GetMaterial(i)->ClassName();
    }
}

TEST_F(MaterialFileReaderTest, SoilCodesGiveModelAndDrainage) {
  TMaterialFileContents file;
  // The code of a soil combines several facts. 102 gives Mohr-Coulomb; 123 gives a user-defined
  // model together with the index 2 inside its library.
  file.Soils({{102, "A", {}}, {123, "B", {}}, {302, "C", {}}});
  read(file);
  auto soils = ofClass(TMatSoil::StaticClassType());
  ASSERT_EQ(soils.size(), 3u);
  EXPECT_EQ(soils[0]->GetSoilModel(), kSoilModelMohrCoulomb);
  // No PROLAYD block has been written yet, so the drainage falls back to the setting the soil
  // itself recommends.
  EXPECT_EQ(static_cast<TMatSoil*>(soils[0])->Drainage(),
            static_cast<TMatSoil*>(soils[0])->GetRecommendedDrainageSetting());
  EXPECT_EQ(soils[1]->GetSoilModel(), kSoilModelUserDefined);
  // The fallback of -1 turns a missing parameter into a failed comparison.
  EXPECT_DOUBLE_EQ(soils[1]->GetParameterValue(std::string_view("ppUserDefinedIndex")).value_or(-1), 2.0);
  EXPECT_EQ(soils[2]->GetNumber(), 3);
  // This block gives the drainage directly, one number for each soil, and takes precedence over
  // the recommended setting.
  file.Ints("PROLAYD", {static_cast<std::int32_t>(dsUndrainedA), 0, 0});
  read(file);
  EXPECT_EQ(static_cast<TMatSoil*>(ofClass(TMatSoil::StaticClassType())[0])->Drainage(), dsUndrainedA);
}

TEST_F(MaterialFileReaderTest, UserDefinedModelNamesAreTakenOncePerLibraryAndCode) {
  TMaterialFileContents file;
  file.Soils({{121, "A", {}}, {121, "B", {}}, {122, "C", {}}});
  file.Names("DLLNAME", {"usermod", "usermod", "usermod"});
  // Two names serve three soils, because a name is taken when a pair of library and code is met
  // for the first time. usermod with 121 takes "First", its repeat takes none, and usermod with
  // 122 takes "Second". Taking one name per soil would give "Second" to soil B and leave C without
  // one.
  file.Names("SMODNAM", {"First", "Second"});
  read(file);
  auto soils = ofClass(TMatSoil::StaticClassType());
  ASSERT_EQ(soils.size(), 3u);
  const auto model = [](TQvxMaterial* ASoil) {
    auto* text = dynamic_cast<TIPText*>(ASoil->GetIntrinsicPropertyByEnum(ppUserModel));
    // The question mark keeps a missing property apart from a property with an empty text.
    return text ? text->GetValue() : std::string("?");
  };
  EXPECT_EQ(model(soils[0]), "First");
  EXPECT_EQ(model(soils[1]), "First") << "the same library and code reuse the name";
  EXPECT_EQ(model(soils[2]), "Second");
}

TEST_F(MaterialFileReaderTest, TheDataLoaderFindsTheReader) {
  // Reaches the reader through the service that loaders use, not by constructing it, so this also
  // covers its registration there.
  const auto classic = TDataLoaderServices::ClassicMaterials();
  ASSERT_TRUE(classic);
  TSystemOfUnits units;
  TMaterialFileContents file = OneOfEveryClass();
  manager.UndoBeginSnapshot("materials");
  // Put in beforehand so that the count of one plate after reading proves the list was cleared.
  list->CreateMaterial(TMatPlate2D::StaticClassType());
  manager.UndoEndSnapshot();
  EXPECT_TRUE(classic->ReadMaterialFile(
      write(file), units, *list, true,
      {TMaterialFileReaderSetting::frsDontReadGUIDs, TMaterialFileReaderSetting::frsExpandLoadCases}));
  EXPECT_EQ(ofClass(TMatPlate2D::StaticClassType()).size(), 1u) << "cleared first";
  classic->MakeAllPropertiesReadOnly(*list);
  EXPECT_TRUE(list->GetMaterial(0)->GetIntrinsicPropertyByEnum(ppPhi)->GetReadOnly());
}

TEST_F(MaterialFileReaderTest, AnUnknownSoilCodeEndsTheSoilsWithAProblem) {
  TMaterialFileContents file = OneOfEveryClass();
  // The integer block PROLAYS holds the soil codes, and a float block of the same name holds the
  // parameters. The first code is valid and 99 is not, so one soil is made before the part stops.
  file.Ints("PROLAYS", {102, 99});
  read(file);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("PROLAYS"), std::string::npos);
  EXPECT_EQ(ofClass(TMatSoil::StaticClassType()).size(), 1u) << "what was read stays";
  EXPECT_EQ(ofClass(TMatPlate2D::StaticClassType()).size(), 1u) << "later parts still run";
}

TEST_F(MaterialFileReaderTest, AnchorsCountWholeRecords) {
  TMaterialFileContents file;
  file.Names("ANCHNAM", {"A", "B"});
  // The arguments include a limit in tension, the spacing and a limit in compression. The
  // compression of 50 times the spacing of 3 gives 150 in the material, while 1e15 means unlimited
  // and is not multiplied.
  std::vector<double> values = AnchorRecord(1e5, 1e15, 3.0, 50.0);
  const auto second = AnchorRecord(2e5, 10.0, 1.0, 1e15);
  values.insert(values.end(), second.begin(), second.end());
  // Two values too many: a record has five, so 12 values make two whole records and the rest is
  // ignored.
  values.push_back(7.0);
  values.push_back(8.0);
  file.Floats("ANCHORS", values);
  read(file);
  auto anchors = ofClass(TMatAnchor2D::StaticClassType());
  ASSERT_EQ(anchors.size(), 2u) << "12 values hold two records";
  EXPECT_DOUBLE_EQ(saved(anchors[0], ppMaxTens), 1e15);
  EXPECT_DOUBLE_EQ(saved(anchors[0], ppMaxComp), 150.0);
}

// Unlike an unknown soil code, which ends its part with a problem, an unknown anchor type raises
// and ends the whole read. The message carries the cause, the block and the file name.
TEST_F(MaterialFileReaderTest, AnchorTypeCodesChooseTheClassOrRaise) {
  TMaterialFileContents file;
  file.Names("ANCHNAM", {"A", "B"});
  auto values = AnchorRecord(1e5, 1.0, 1.0, 1.0);
  values.insert(values.end(), values.begin(), values.end());
  file.Floats("ANCHORS", values);
  file.Bytes("ANCHTYP", {1, 2});
  read(file);
  EXPECT_EQ(ofClass(TMatAnchor3D::StaticClassType()).size(), 1u);
  EXPECT_EQ(ofClass(TMatGroundAnchor::StaticClassType()).size(), 1u);

  // Type 0 is valid, so the first anchor is made before type 3 raises. That explains the single
  // material left in the list.
  file.Bytes("ANCHTYP", {0, 3});
  TMaterialFileReader reader(write(file), nullptr);
  try {
    reader.Read(*list, true, {});
    ADD_FAILURE();
  } catch (const EMaterialFileReader& E) {
    EXPECT_NE(E.Message().find("Unexpected Anchor type ID: 3"), std::string::npos);
    EXPECT_NE(E.Message().find("ANCHTYP"), std::string::npos);
    EXPECT_NE(E.Message().find("project.MAT"), std::string::npos);
  }
  EXPECT_EQ(list->Count(), 1) << "the materials made so far stay";
  // An exception must not leave the manager locked, or later changes to its objects would be
  // blocked.
  EXPECT_FALSE(manager.IsRevertingOrLocked()) << "the revert lock is released";
  // The file was released: it can be written again.
  WriteMaterialFile(folder.Path("project.MAT"), OneOfEveryClass());
}

TEST_F(MaterialFileReaderTest, EmbeddedBeamCodesOutsideTheirListsRaise) {
  // Each case changes one number of the otherwise valid block: position 4 holds the pile type,
  // position 9 the skin resistance type.
  for (auto [index, value, text] :
       {std::tuple{4, 7, "Unexpected pile type: 7"}, std::tuple{9, 5, "Unexpected skin resistance type: 5"}}) {
    // Built anew in each round, so the bad value of the first case does not reach the second.
    TMaterialFileContents file = OneOfEveryClass();
    file.Find("EMBEAMN", btInteger)->Ints[static_cast<std::size_t>(index)] = value;
    TMaterialFileReader reader(write(file), nullptr);
    try {
      reader.Read(*list, true, {});
      ADD_FAILURE() << text;
    } catch (const EMaterialFileReader& E) {
      EXPECT_NE(E.Message().find(text), std::string::npos) << E.Message();
      EXPECT_NE(E.Message().find("EMBEAMN"), std::string::npos);
    }
  }
}

TEST_F(MaterialFileReaderTest, ShortBlocksEndTheirPartNamingBlockAndMaterial) {
  TMaterialFileContents file = OneOfEveryClass();
  // Six numbers are too few for one beam, so no beam is made at all.
  file.Find("FSBEAMP", btFloat)->Floats.resize(6);
  // The first number announces three springs, but the integers that follow cover one. The first
  // spring is kept and the problem names material 2.
  file.Find("FSSUP1P", btInteger)->Ints = {3, 5, 0, 0, 0};
  read(file);
  // The problems come in the order in which the parts are read: springs before beams. The embedded
  // pile checked below shows that reading goes on after both.
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[0].find("FSSUP1P"), std::string::npos);
  EXPECT_NE(problems[0].find("material 2"), std::string::npos);
  EXPECT_NE(problems[1].find("FSBEAMP"), std::string::npos);
  EXPECT_EQ(ofClass(TMatSpring::StaticClassType()).size(), 1u);
  EXPECT_EQ(ofClass(TMatBeam::StaticClassType()).size(), 0u);
  EXPECT_EQ(ofClass(TMatEmbeddedPile::StaticClassType()).size(), 1u);
}

TEST_F(MaterialFileReaderTest, NamesColoursAndComments) {
  TMaterialFileContents file = MixedMaterials(2, 3);
  // Three names for five materials: the lines go to the first three of the sorted view.
  file.Lines("NAMES__", {"first", "second", "third"});
  file.Ints("COLOURS", {1, 2, 3, 4});
  file.Lines("COMMENT", {"c"});
  read(file);
  // The lines and colours of the file refer to the sorted order of the materials, so they are
  // checked through this view and not through the list itself.
  const auto sorted = TQvxMaterialListFilter::CreateSorted(*list);
  ASSERT_EQ(sorted->Count(), 5);
  EXPECT_EQ(sorted->GetMaterial(2)->Name(), "third");
  // Beyond the last line the name is empty, which leaves the object its own name.
  EXPECT_EQ(sorted->GetMaterial(3)->Name().rfind("GeogridMat", 0), 0u) << sorted->GetMaterial(3)->Name();
  EXPECT_EQ(sorted->GetMaterial(0)->GetComments(), "c");
  EXPECT_NE(sorted->GetMaterial(0)->GetColor(), 1) << "four colours for five materials change nothing";

  // With as many colours as materials the block is applied as a whole, so the fifth material gets
  // 5.
  file.Ints("COLOURS", {1, 2, 3, 4, 5});
  read(file);
  EXPECT_EQ(TQvxMaterialListFilter::CreateSorted(*list)->GetMaterial(4)->GetColor(), 5);
  // The complete COLOURS block is still in the file. The mere presence of COLORS_ turns it off,
  // even though its single value fits no list of five.
  file.Ints("COLORS_", {9});
  read(file);
  EXPECT_NE(TQvxMaterialListFilter::CreateSorted(*list)->GetMaterial(4)->GetColor(), 5) << "COLORS_ disables COLOURS";
}

TEST_F(MaterialFileReaderTest, ExtraValuesGoToMaterialsOfTheirClassOnly) {
  const std::string anchorID = "{33333333-3333-3333-3333-333333333333}";
  const std::string beamID = "{44444444-4444-4444-4444-444444444444}";
  TMaterialFileContents file = OneOfEveryClass();
  // Sorted view: 2 soils, plate, geogrid, anchor, spring, beam, ...
  file.Lines("GUIDS__", {"{00000000-0000-0000-0000-00000000000A}", "{00000000-0000-0000-0000-00000000000B}",
                         "{00000000-0000-0000-0000-00000000000C}", "{00000000-0000-0000-0000-00000000000D}", anchorID,
                         "{00000000-0000-0000-0000-00000000000E}", beamID});
  // Each identifier line owns 50 values, so two lines need 100 and the second line's values begin
  // at position 50.
  std::vector<double> anchorValues(100, 0.0);
  // Position 0 is the elasticity type and position 1 the residual tension per spacing; with the
  // anchor's spacing of 2, the 30 becomes 60.
  anchorValues[0] = static_cast<double>(esElstPlstcWithResidualStrength);
  anchorValues[1] = 30.0;
  anchorValues[50] = 1.0;  // the second line names the beam: not an anchor
  // The beam's identifier is listed among the anchors on purpose. It names an existing material,
  // but one of another class, so its 50 values must be skipped.
  file.Lines("ANCHXID", {anchorID, beamID});
  file.Floats("ANCHXVL", anchorValues);
  std::vector<double> beamValues(50, 0.0);
  beamValues[0] = 0.25;
  beamValues[3] = 1.0;
  beamValues[4] = 0.8;
  file.Lines("BEAMXID", {beamID});
  file.Floats("BEAMXVL", beamValues);
  read(file);
  EXPECT_TRUE(problems.empty()) << problems.front();
  TQvxMaterial* anchor = only(TMatAnchor2D::StaticClassType());
  TQvxMaterial* beam = only(TMatBeam::StaticClassType());
  ASSERT_TRUE(anchor && beam);
  // Checked before the values, because extra values find their material by this identifier;
  // without it, the failures below would have a misleading cause.
  ASSERT_EQ(anchor->UniqueID(), TUniqueID::FromText(anchorID));
  EXPECT_EQ(static_cast<TMatAnchor*>(anchor)->ElasticityType(), esElstPlstcWithResidualStrength);
  EXPECT_DOUBLE_EQ(saved(anchor, ppAnchrResidualTens), 60.0) << "per spacing times the spacing";
  EXPECT_DOUBLE_EQ(saved(beam, ppRayleighAlpha), 0.25);
  EXPECT_DOUBLE_EQ(saved(beam, ppDiameter), 0.8);
  EXPECT_EQ(static_cast<TMatBeam*>(beam)->ElasticityType(), esElastic) << "the anchor's line changed nothing";
}

TEST_F(MaterialFileReaderTest, TablesAndCurvesOfTheRecordsAreRead) {
  TMaterialFileContents file = OneOfEveryClass();
  // The soils' suction table behind their parameters: cell (r, c) of the second
  // soil at row 120 + 3r + c.
  std::vector<double>& soils = file.Find("PROLAYS", btFloat)->Floats;
  // The block is stored parameter by parameter, with one value for each soil. Parameter p of soil
  // s, counted from 0, lies at p * 2 + s for two soils. Cell 5, row 1 and column 2, is parameter
  // 125 of the second soil: position 251, value 5.5.
  for (std::int32_t cell = 0; cell < 6; ++cell) soils[static_cast<std::size_t>((120 + cell) * 2 + 1)] = 0.5 + cell;
  // A spring with two curve points; a 3D plate with curves, then a second plate.
  file.Ints("FSSUP1P", {1, 5, 0, 0, 2});
  // Four parameters, then two curve points of two values each. The number of points is the last
  // integer of the block above.
  file.Floats("FSSUP1P", {250.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.01, 40.0});
  file.Names("FSPLATN", {"Slab", "Wall"});
  file.Ints("FSPLATP", {2, 12, 0, 0, 2, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  // Each plate has 14 parameters. The first is followed by eight curve values, which the reader
  // must step over to find the second plate at position 22. The ones and twos show which plate a
  // value came from.
  std::vector<double> plates(14, 1.0);
  plates.insert(plates.end(), {0.0, 0.0, 0.001, 500.0, 0.0, 0.0, 0.1, 80.0});
  plates.insert(plates.end(), 14, 2.0);
  file.Floats("FSPLATP", plates);
  // A pile with a skin resistance of two points.
  file.Ints("FSEPILP", {1, 9, 0, 0, 0, 0, 0, 2, 2});
  std::vector<double>& pile = file.Find("FSEPILP", btFloat)->Floats;
  // The two points go behind the pile's parameters, as pairs of depth and resistance: 10 at 0 and
  // 30 at 6.
  pile.insert(pile.end(), {0.0, 10.0, 6.0, 30.0});
  read(file);
  ASSERT_TRUE(problems.empty()) << problems.front();

  auto* clay = static_cast<TMatSoil*>(ofClass(TMatSoil::StaticClassType()).at(1));
  const auto* suction = dynamic_cast<TIPTable*>(clay->GetIntrinsicPropertyByEnum(ppTablePsiPermSat));
  ASSERT_NE(suction, nullptr);
  ASSERT_EQ(suction->RowCount(), 20);
  EXPECT_EQ(suction->GetValue(0, 0), 0.5);
  EXPECT_EQ(suction->GetValue(1, 2), 5.5);
  // The table has 20 rows of 3 cells, filled to the end; cells the test did not set read as 0.
  EXPECT_EQ(suction->GetValue(19, 2), 0.0);
  EXPECT_EQ(savedTable(only(TMatSpring::StaticClassType()), ppXYListNu), (std::vector<double>{0.0, 0.0, 0.01, 40.0}));
  // Curve points in the record are enough to make the spring nonlinear.
  EXPECT_FALSE(static_cast<TMatSpring*>(only(TMatSpring::StaticClassType()))->IsLinear());
  const auto plates3D = ofClass(TMatPlate3D::StaticClassType());
  ASSERT_EQ(plates3D.size(), 2u);
  EXPECT_DOUBLE_EQ(saved(plates3D[1], ppD), 2.0) << "the first plate's curve points are passed over";
  EXPECT_EQ(savedTable(only(TMatEmbeddedPile::StaticClassType()), ppSkinResistanceTable),
            (std::vector<double>{0.0, 10.0, 6.0, 30.0}));
}

TEST_F(MaterialFileReaderTest, ExtraValuesBringTablesAndThermalValues) {
  // Thermal values of structures are kept in 2D, so the dimension is fixed here regardless of what
  // an earlier test left behind.
  ScopedWorldDimensions world(false);
  TMaterialFileContents file = OneOfEveryClass();
  const std::string ids[] = {"{00000000-0000-0000-0000-00000000000A}", "{00000000-0000-0000-0000-00000000000B}",
                             "{00000000-0000-0000-0000-00000000000C}", "{00000000-0000-0000-0000-00000000000D}",
                             "{00000000-0000-0000-0000-00000000000E}"};
  // Sorted view: 2 soils, plate, geogrid, anchor, ...; the embedded beam comes last.
  file.Lines("GUIDS__", {ids[0], ids[1], ids[2], ids[3], ids[4]});
  // The 50 values of one plate. The thermal group starts at position 4 here, but at position 1 for
  // geogrids, so the two classes need their own offsets.
  std::vector<double> plate(50, 0.0);
  plate[4] = 2500.0;  // density, heat capacity, conductivity, expansion, area
  plate[5] = 900.0;
  plate[6] = 1.5;
  plate[7] = 1e-5;
  plate[8] = 3.0;  // elastoplastic with an M-K diagram: 2 rows from row 1
  plate[9] = 2.0;
  plate[10] = 1.0;
  file.Lines("PLATXID", {ids[2]});
  file.Floats("PLATXVL", plate);
  // Row 0 belongs to no material, and its nines would show a wrong start row. Starting at row 1
  // and taking 2 rows gives positions 2 to 5: 0, 0, 0.002 and 100.
  file.Floats("PLAT_MK", {9.0, 9.0, 0.0, 0.0, 0.002, 100.0});
  std::vector<double> grid(50, 0.0);
  grid[1] = 1000.0;  // thermal values from position 1
  grid[6] = 3.0;     // elastoplastic N-ε: 2 rows from row 0 of GEO_NE1, none of GEO_NE2
  grid[7] = 2.0;
  file.Lines("GEOTXID", {ids[3]});
  file.Floats("GEOTXVL", grid);
  file.Floats("GEO_NE1", {0.0, 0.0, 0.01, 50.0});
  std::vector<double> anchor(50, 0.0);
  anchor[0] = static_cast<double>(esElastic);
  // For anchors the density stands at position 4, behind the elasticity type and the other
  // strength values.
  anchor[4] = 7850.0;
  file.Lines("ANCHXID", {ids[4]});
  file.Floats("ANCHXVL", anchor);
  read(file);
  ASSERT_TRUE(problems.empty()) << problems.front();
  TQvxMaterial* plate2D = only(TMatPlate2D::StaticClassType());
  EXPECT_DOUBLE_EQ(saved(plate2D, ppNonSoilDensity), 2500.0);
  EXPECT_DOUBLE_EQ(saved(plate2D, ppThermalExpansion), 1e-5);
  EXPECT_EQ(static_cast<TMatPlate2D*>(plate2D)->ElasticityType(), esElastoPlasticMK);
  EXPECT_EQ(savedTable(plate2D, ppElastoplasticMKTable), (std::vector<double>{0.0, 0.0, 0.002, 100.0}));
  TQvxMaterial* geogrid = only(TMatGeoGrid::StaticClassType());
  EXPECT_DOUBLE_EQ(saved(geogrid, ppNonSoilDensity), 1000.0);
  EXPECT_EQ(savedTable(geogrid, ppN1Eps1Table), (std::vector<double>{0.0, 0.0, 0.01, 50.0}));
  EXPECT_DOUBLE_EQ(saved(only(TMatAnchor2D::StaticClassType()), ppNonSoilDensity), 7850.0);

  // 3D models keep no thermal values of structures; a table block too short
  // for its rows ends the part, naming the block.
  ScopedWorldDimensions world3D(true);
  // One row is left, while the plate asks for rows 1 and 2, so six values would be needed.
  file.Floats("PLAT_MK", {0.0, 0.0});
  read(file);
  EXPECT_NE(saved(only(TMatPlate2D::StaticClassType()), ppNonSoilDensity), 2500.0);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("PLAT_MK"), std::string::npos) << problems[0];
}

TEST_F(MaterialFileReaderTest, TheSoilFlowRecordSetsUnfrozenWaterAndTheFlowDefaults) {
  TMaterialFileContents file = OneOfEveryClass();
  const std::string sand = "{00000000-0000-0000-0000-00000000000A}", clay = "{00000000-0000-0000-0000-00000000000B}";
  file.Lines("GUIDS__", {sand, clay});
  file.Lines("SOILXID", {sand, clay});
  // The sand: unfrozen water from 2 rows of HTUWCT_ from row 1, the defaults as
  // stored; the clay: the defaults derived from its values.
  file.Ints("SOILXVL", {1, 2, 1, 1, static_cast<std::int32_t>(udfNone), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  // Each row has two values. Row 0 is filled with nines and must not appear; rows 1 and 2 give the
  // table expected for the sand.
  file.Floats("HTUWCT_", {9.0, 9.0, -1.0, 0.2, 0.0, 1.0});
  read(file);
  ASSERT_TRUE(problems.empty()) << problems.front();
  const auto soils = ofClass(TMatSoil::StaticClassType());
  ASSERT_EQ(soils.size(), 2u);
  EXPECT_EQ(savedTable(soils[0], ppTableUnfrozenWaterContent), (std::vector<double>{-1.0, 0.2, 0.0, 1.0}));
  EXPECT_EQ(soils[0]->GetParameterValue("ppUseDefaultsFlow"), static_cast<double>(udfNone));
  // Permeabilities of the file's own (none here) are no data set's.
  EXPECT_EQ(soils[1]->GetParameterValue("ppUseDefaultsFlow"), static_cast<double>(udfNone));

  // The permeabilities of the clay's data-set row and the default suction, as
  // the file stores them: taken from the data set.
  auto* readClay = static_cast<TMatSoil*>(soils[1]);
  const TFlowPDBrec* row = readClay->Strategy()->SelectedFlowDataSetRecord();
  ASSERT_NE(row, nullptr);
  TSoilRecord fromDataSet{106, "Clay", {{ppGammaUnsat, 16.0}, {ppGammaSat, 18.0}}};
  // The three permeabilities get the conductivity of the data-set row and the suction gets 10000,
  // all turned from SI into the units of the file. A value left in SI would not match the data set
  // after reading.
  for (TMatPropKind kind : {ppPermPrimaryHorizontal, ppPermSecondaryHorizontal, ppPermVertical, ppPsiUnsat})
    fromDataSet.Values[kind] = readClay->GetParameter(kind)->SIValueInTargetUnits(
        kind == ppPsiUnsat ? 10000.0 : row->Ks, &reader->StorageSystemOfUnits());
  file.Soils({{102, "Sand", {}}, fromDataSet});
  // The SOILXVL block is the same as before. The changed answer therefore comes from comparing the
  // clay's own values with its data set.
  read(file);
  EXPECT_EQ(ofClass(TMatSoil::StaticClassType()).at(1)->GetParameterValue("ppUseDefaultsFlow"),
            static_cast<double>(udfFromDataSet));
}

TEST_F(MaterialFileReaderTest, UniqueIdentifiersStayWithTheirMaterial) {
  const std::string a = "{11111111-1111-1111-1111-111111111111}";
  const std::string b = "{22222222-2222-2222-2222-222222222222}";
  TMaterialFileContents file = MixedMaterials(3, 0);
  // The first two lines are equal. An identifier may belong to one object, so the second material
  // keeps the one it was created with, and b still goes to the third.
  file.Lines("GUIDS__", {a, a, b});
  read(file);
  const auto sorted = TQvxMaterialListFilter::CreateSorted(*list);
  EXPECT_EQ(sorted->GetMaterial(0)->UniqueID(), TUniqueID::FromText(a));
  EXPECT_NE(sorted->GetMaterial(1)->UniqueID(), TUniqueID::FromText(a)) << "a repeat keeps its own";
  EXPECT_NE(sorted->GetMaterial(1)->UniqueID(), TUniqueID::FromText(b)) << "no shift to an earlier material";
  EXPECT_EQ(sorted->GetMaterial(2)->UniqueID(), TUniqueID::FromText(b));

  // Without clearing and with frsDontReadGUIDs the block is not applied.
  list->Clear();
  // The list was emptied by hand, so the first material of the sorted view comes from this read.
  read(file, false, {frsDontReadGUIDs});
  EXPECT_NE(TQvxMaterialListFilter::CreateSorted(*list)->GetMaterial(0)->UniqueID(), TUniqueID::FromText(a));
  // The setting has an effect only when the list is not cleared: with clearing, the identifiers
  // are applied in spite of it.
  read(file, true, {frsDontReadGUIDs});
  EXPECT_EQ(TQvxMaterialListFilter::CreateSorted(*list)->GetMaterial(0)->UniqueID(), TUniqueID::FromText(a));
}

TEST_F(MaterialFileReaderTest, UnitsOfTheFileBecomeTheStorageUnits) {
  TMaterialFileContents file;
  // The block has no line for mass or temperature, yet both get a unit: klb to go with kip, and K.
  file.Lines("UNITS__", {"ft", "kip", "s"});
  TMaterialFileReader reader(write(file), nullptr);
  reader.Read(*list, true, {});
  EXPECT_EQ(reader.StorageSystemOfUnits().Length->GetPresentationUnit(), "ft");
  EXPECT_EQ(reader.StorageSystemOfUnits().Force->GetPresentationUnit(), "kip");
  EXPECT_EQ(reader.StorageSystemOfUnits().Mass->GetPresentationUnit(), "klb");
  EXPECT_EQ(reader.StorageSystemOfUnits().Temperature->GetPresentationUnit(), "K");
}

}  // namespace material_file_reader_test

namespace material_file_mutation_test {

// Truncations and byte flips of the fixture files (fixed seed): every read ends
// normally or with one of the program's exceptions, and the list stays usable.
TEST(MaterialFileMutations, DamagedFilesNeverCrashTheReader) {
  ScopedTempFolder folder;
  std::vector<std::string> originals;
  // One file with every class and one with many materials of few classes, so the damage hits
  // different blocks.
  for (const TMaterialFileContents& contents : {OneOfEveryClass(), MixedMaterials(5, 6)}) {
    const std::string path = folder.Path("original.MAT");
    WriteMaterialFile(path, contents);
    std::ifstream in(path, std::ios::binary);
    originals.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The C++ standard fixes the numbers this generator produces for a given seed, and plain
  // remainders are used below in place of distributions, whose results differ between libraries. A
  // failing round can therefore be repeated.
  std::mt19937 random(129);
  const std::string path = folder.Path("damaged.MAT");
  for (const std::string& original : originals) {
    for (int round = 0; round < 150; ++round) {
      std::string bytes = original;
      // Rounds 0, 3, 6 and so on cut the file, 50 of the 150; the other 100 overwrite bytes.
      if (round % 3 == 0) {
        // The remainder is below the old size, so at least one byte is lost; an empty file is
        // possible too.
        bytes.resize(random() % bytes.size());
      } else {
        // One to four bytes are overwritten. Positions may repeat, and a new byte may happen to
        // equal the old one.
        for (int flips = 1 + static_cast<int>(random() % 4); flips > 0; --flips)
          bytes[random() % bytes.size()] = static_cast<char>(random());
      }
      // The unnamed stream is closed at the end of this statement, so the file is complete before
      // the reader opens it.
      std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
      // New objects for each round, so that materials or identifiers from one damaged file cannot
      // influence the next.
      TUniqueIDRegister ids;
      TQvxObjectManager manager(&ids);
      QvxPtr<TQvxMaterialList> list = TQvxMaterialList::Create(&manager, true);
      TMaterialFileReader reader(path, nullptr);
      try {
        // The handler below takes the program's own exceptions. Any other type, such as one from
        // the standard library, leaves the test and fails it.
        reader.Read(*list, true, {});
      } catch (const Exception&) {}
      // Also holds for a read that was cut off: the materials made until then must already have
      // valid numbers.
      for (std::int32_t i = 0; i < list->Count(); ++i) EXPECT_GE(list->GetMaterial(i)->GetNumber(), 1);
      // Checked after both outcomes, since the lock has to be released when Read raises as well as
      // when it returns.
      EXPECT_FALSE(manager.IsRevertingOrLocked());
    }
  }
}

}  // namespace material_file_mutation_test
