// The ParaView export of a project: phase order and common names, the files of
// one and of several meshes (read back by check_export.py: every entry exists,
// VTK's reader reads every piece), the data sets of the soil's and of each kind
// of structure's stress points, geometry-only collections, mesh-entities mode,
// time values, the listing of exportable variables, units from the database's
// unit properties, shared nodes, and folders that are links; steps written in
// parallel give the files of the serial export, and a writer library from
// outside is called from one thread.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "projectdb/FMOPhase.h"
#include "projectdb/ProjectDBFacade.h"
#include "features/export/OANewDataModel.h"
#include "features/export/ParaViewExport.h"
#include "features/export/ParaViewUnits.h"
#include "features/export/VtkXmlWriter.h"
#include "tests/support/ExportProjectDatabase.h"
#include "core/HiddenSettings.h"
#include "platform/os/DynamicLibrary.h"
#include "platform/quadrix/ElementTopology.h"
#include "storage/QueltoRegistry.h"
#include "tests/support/ScopedDorvelLibrary.h"
#include "tests/support/ScopedRegistry.h"
#include "tests/support/SampleProjects.h"
#include "tests/support/Sanitizers.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/VtuReadBack.h"

using namespace qvx;
using namespace qvx::TProjectDB;
using namespace qvx::test;
using nlohmann::json;
namespace fs = std::filesystem;

namespace paraview_export_test {

json CheckExport(const std::string& AFolder, const std::string& ASample = "") {
  std::string command = "/usr/bin/python3 '" QVX_TEST_CHECK_EXPORT "' '" + AFolder + "'";
  if (!ASample.empty()) command += " --sample " + ASample;
  command += " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) throw std::runtime_error("cannot run " + command);
  std::string output;
  char buffer[65536];
  std::size_t read;
  while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, read);
  if (::pclose(pipe) != 0) throw std::runtime_error("check_export.py refused " + AFolder + ":\n" + output);
  return json::parse(output);
}

std::set<std::string> Names(const std::string& AFolder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(AFolder)) names.insert(entry.path().filename().string());
  return names;
}

// Every file under AFolder by its path there, with its bytes.
std::map<std::string, std::string> Files(const std::string& AFolder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(AFolder))
    if (entry.is_regular_file()) {
      std::ifstream in(entry.path(), std::ios::binary);
      files[fs::relative(entry.path(), AFolder).string()] = {std::istreambuf_iterator<char>(in), {}};
    }
  return files;
}

// The export's write budget for a scope.
struct ScopedWriteBudget {
  explicit ScopedWriteBudget(std::uint64_t ABytes) { SetParaViewExportWriteBudget(ABytes); }
  ~ScopedWriteBudget() { SetParaViewExportWriteBudget(DefaultParaViewExportWriteBudget); }
};

struct ExportFixture {
  explicit ExportFixture(const TExportDatabaseSpec& ASpec = {}) {
    WriteExportDatabase(Dir.Path("export.db"), ASpec);
    if (Facade.Connect(Dir.Path("export.db"), true) != TDBFacade::dbsConnected) throw std::runtime_error("connect");
    Project = Facade.GetProject();
  }
  std::string Export(const TOptionalResultVariables& ANodal = std::nullopt,
                     const TOptionalResultVariables& AStress = std::nullopt, bool AMeshEntities = false,
                     const TParaViewExportSettings& ASettings = {}) {
    ExportToParaView(Facade, Project, ANodal, AStress, Dir.Path("target"), "Dam:A", AMeshEntities, ASettings);
    return Dir.Path("target/Dam A - ParaViewExport");
  }
  std::vector<std::string> CommonNames() {
    std::vector<TPhaseExportInformationRec> list;
    GetPhasesExportInfoInto(Facade, Project, list);
    std::vector<std::string> names;
    for (const auto& phase : list) names.push_back(phase.CommonName);
    return names;
  }

  ScopedDorvelLibrary Library;
  ScopedTempFolder Dir;
  TProjectDBFacade Facade;
  TFMOProject* Project = nullptr;
};

// The five-phase tree: Phase_3 is written before Phase_2 (a smaller identifier)
// although its number is larger.
TExportDatabaseSpec FivePhases() {
  TExportDatabaseSpec spec;
  spec.Phases = {{"Initial phase"}, {"Phase_1", 0}, {"Phase_3", 1}, {"Phase_2", 1}, {"Phase_4", 2}};
  spec.Numbers = {0, 1, 3, 2, 4};
  return spec;
}

}  // namespace paraview_export_test

using namespace paraview_export_test;

TEST(ParaViewExport, PhasesComeInTreeOrderWithTheirCommonNames) {
  ExportFixture db(FivePhases());
  EXPECT_EQ(db.CommonNames(), (std::vector<std::string>{"1_1_0_Initial phase", "1_2_0_Phase_1", "1_2_1_1_0_Phase_3",
                                                        "1_2_1_2_0_Phase_4", "1_2_2_1_0_Phase_2"}));
}

TEST(ParaViewExport, ExportFolderBlanksWhatAFileNameCannotHold) {
  EXPECT_EQ(GetParaViewExportFolder("/r/Results", "Dam:A"), "/r/Results/Dam A - ParaViewExport");
  EXPECT_EQ(GetParaViewExportFolder("/r/Results/", "a/b?c"), "/r/Results/a b c - ParaViewExport");
}

TEST(ParaViewExport, OneMeshWritesNodalAndStressPointCollectionsPerPhase) {
  TExportDatabaseSpec spec;
  spec.Phases = {{"Initial phase"}, {"Phase_1", 0, 3}};
  ExportFixture db(spec);
  const std::string folder = db.Export();
  EXPECT_EQ(Names(folder),
            (std::set<std::string>{"1_1_0_Initial phase_nodal.pvd", "1_1_0_Initial phase_data_nodal",
                                   "1_1_0_Initial phase_stress_points.pvd", "1_1_0_Initial phase_data_stress_points",
                                   "1_2_0_Phase_1_nodal.pvd", "1_2_0_Phase_1_data_nodal",
                                   "1_2_0_Phase_1_stress_points.pvd", "1_2_0_Phase_1_data_stress_points"}));
  const json read = CheckExport(folder);
  const json& nodal = read["collections"]["1_2_0_Phase_1_nodal.pvd"];
  // Soil and structure at each of the three steps, time values from 1, parts per time.
  ASSERT_EQ(nodal.size(), 6u) << nodal.dump();
  const std::vector<std::string> files = {"data_nodal_Phase_1_step_1_soil.vtu",
                                          "data_nodal_Phase_1_step_1_structure.vtu"};
  EXPECT_EQ(nodal[0]["file"], "1_2_0_Phase_1_data_nodal/" + files[0]);
  EXPECT_EQ(nodal[1]["file"], "1_2_0_Phase_1_data_nodal/" + files[1]);
  for (std::size_t i = 0; i < nodal.size(); ++i) {
    EXPECT_EQ(nodal[i]["timestep"], static_cast<double>(i / 2 + 1));
    EXPECT_EQ(nodal[i]["part"], static_cast<int>(i % 2));
  }
  const json& soil = nodal[0]["piece"];
  EXPECT_EQ(soil["cells"], json({{"tetra10", 1}}));
  EXPECT_EQ(soil["arrays"]["Displacement"]["unit"], "m");
  EXPECT_FALSE(soil["arrays"].contains("Incremental Elastic Displacement")) << soil.dump();
  EXPECT_EQ(nodal[1]["piece"]["cells"], json({{"line3", 1}}));
  const json& stresses = read["collections"]["1_2_0_Phase_1_stress_points.pvd"];
  ASSERT_EQ(stresses.size(), 3u);
  EXPECT_EQ(stresses[2]["timestep"], 3.0);  // time values restart in every phase
  EXPECT_EQ(stresses[2]["file"], "1_2_0_Phase_1_data_stress_points/data_stress_points_Phase_1_step_3.vtu");
  EXPECT_EQ(stresses[0]["piece"]["arrays"]["Effective Stress"]["unit"], "kN/m\xC2\xB2");
  EXPECT_EQ(stresses[0]["piece"]["cells"].begin().key(), "vertex");
  EXPECT_EQ(read["collections"]["1_1_0_Initial phase_nodal.pvd"][0]["timestep"], 1.0);
}

TEST(ParaViewExport, SeveralMeshesStandSideBySide) {
  TExportDatabaseSpec spec;
  spec.Meshes = 2;
  ExportFixture db(spec);
  const std::string folder = db.Export();
  const json read = CheckExport(folder);
  for (const char* mesh : {"mesh_1_", "mesh_2_"}) {
    const std::string nodal = std::string(mesh) + "1_1_0_Initial phase_nodal.pvd";
    ASSERT_TRUE(read["collections"].contains(nodal)) << read.dump();
    const json& entries = read["collections"][nodal];
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0]["file"], std::string(mesh) + "1_1_0_Initial phase_data_nodal/data_nodal_" + mesh +
                                      "Initial phase_step_0_soil.vtu");
    EXPECT_TRUE(read["collections"].contains(std::string(mesh) + "1_1_0_Initial phase_stress_points.pvd"));
  }
  EXPECT_EQ(read["collections"].size(), 4u);
}

TEST(ParaViewExport, PhaseWithoutNodalResultsGetsTheMeshOfItsActiveEntities) {
  TExportDatabaseSpec spec;
  spec.Phases = {{"Initial phase"}, {"Phase_1", 0, 2, false, true, false}};
  ExportFixture db(spec);
  const json read = CheckExport(db.Export());
  const json& nodal = read["collections"]["1_2_0_Phase_1_nodal.pvd"];
  ASSERT_EQ(nodal.size(), 1u);
  EXPECT_EQ(nodal[0]["file"], "1_2_0_Phase_1_data_nodal/data_nodal_mesh_only.vtu");
  EXPECT_EQ(nodal[0]["timestep"], 0.0);
  // The plate is inactive in the phase.
  EXPECT_EQ(nodal[0]["piece"]["cells"], json({{"tetra10", 1}}));
  EXPECT_EQ(read["collections"]["1_2_0_Phase_1_stress_points.pvd"].size(), 2u);
}

TEST(ParaViewExport, EveryStepWritesTheNodalPiecesOfItsPhasesActiveEntities) {
  // The structure goes inactive in Phase_1 and comes back in Phase_2: the steps between share no geometry with it.
  TExportDatabaseSpec spec;
  spec.Phases = {{"Initial phase"}, {"Phase_1", 0, 2, true, true, false}, {"Phase_2", 1, 2}};
  ExportFixture db(spec);
  const json read = CheckExport(db.Export());
  const json& initial = read["collections"]["1_1_0_Initial phase_nodal.pvd"];
  const json& inactive = read["collections"]["1_2_0_Phase_1_nodal.pvd"];
  const json& back = read["collections"]["1_3_0_Phase_2_nodal.pvd"];
  ASSERT_EQ(initial.size(), 2u) << initial.dump();
  ASSERT_EQ(inactive.size(), 2u) << inactive.dump();
  ASSERT_EQ(back.size(), 4u) << back.dump();
  for (const json& entry : inactive) EXPECT_EQ(entry["piece"]["cells"], json({{"tetra10", 1}}));
  for (std::size_t i = 0; i < back.size(); ++i)
    EXPECT_EQ(back[i]["piece"]["cells"], i % 2 == 0 ? json({{"tetra10", 1}}) : json({{"line3", 1}})) << i;
  EXPECT_EQ(back[1]["piece"]["points"], initial[1]["piece"]["points"]);
  EXPECT_EQ(back[3]["piece"]["arrays"]["MeshEntityName"], initial[1]["piece"]["arrays"]["MeshEntityName"]);
}

TEST(ParaViewExport, EmptySelectionsGiveOneMeshOnlyCollectionPerPhase) {
  ExportFixture db(FivePhases());
  const json read = CheckExport(db.Export(TResultVariableSet{}, TResultVariableSet{}));
  ASSERT_EQ(read["collections"].size(), 5u) << read.dump();
  for (const auto& [name, entries] : read["collections"].items()) {
    EXPECT_NE(name.find("_nodal.pvd"), std::string::npos) << name;
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_NE(entries[0]["file"].get<std::string>().find("mesh_only"), std::string::npos);
    EXPECT_EQ(entries[0]["piece"]["arrays"].size(), 1u);  // MeshEntityName alone
  }
}

TEST(ParaViewExport, MeshEntitiesModeWritesEveryEntityOfTheInitialPhase) {
  TExportDatabaseSpec spec = FivePhases();
  spec.Phases[0].StructureActive = false;
  ExportFixture db(spec);
  const json read = CheckExport(db.Export(TResultVariableSet{}, TResultVariableSet{}, true));
  ASSERT_EQ(read["collections"].size(), 1u) << read.dump();
  const json& entries = read["collections"]["1_1_0_Initial phase_nodal.pvd"];
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0]["piece"]["cells"], json({{"line3", 1}, {"tetra10", 1}}));
}

TEST(ParaViewExport, PhaseNamesStayInsideTheExportFolder) {
  TExportDatabaseSpec spec;
  spec.Phases = {{"Dig/../../x"}};
  ExportFixture db(spec);
  const std::string folder = db.Export();
  const json read = CheckExport(folder);
  ASSERT_EQ(read["collections"].size(), 2u) << read.dump();
  EXPECT_EQ(read["collections"]["1_1_0_Dig .. .. x_nodal.pvd"][0]["file"],
            "1_1_0_Dig .. .. x_data_nodal/data_nodal_Dig .. .. x_step_0_soil.vtu");
  EXPECT_EQ(Names(db.Dir.Path("target")), std::set<std::string>{"Dam A - ParaViewExport"});
}

TEST(ParaViewExport, ASecondExportReplacesTheFolderAndALinkIsRemovedNotFollowed) {
  ExportFixture db;
  const std::string folder = db.Export();
  std::ofstream(folder + "/stale.txt") << "old";
  db.Export();
  EXPECT_FALSE(fs::exists(folder + "/stale.txt"));
  // The export folder as a link to a folder of the user's: the link goes, the folder and its files stay.
  fs::create_directories(db.Dir.Path("kept"));
  std::ofstream(db.Dir.Path("kept/mine.txt")) << "mine";
  fs::remove_all(folder);
  fs::create_directory_symlink(db.Dir.Path("kept"), folder);
  db.Export();
  EXPECT_TRUE(fs::exists(db.Dir.Path("kept/mine.txt")));
  EXPECT_FALSE(fs::is_symlink(folder));
  EXPECT_TRUE(fs::exists(folder + "/1_1_0_Initial phase_nodal.pvd"));
}

TEST(ParaViewExport, ListsEachExportableVariableOnce) {
  TExportDatabaseSpec spec;
  spec.Meshes = 2;
  spec.Phases = {{"Initial phase"}, {"Phase_1", 0, 2}};
  ExportFixture db(spec);
  TResultVariableDictionary nodal{{"stale", rvNone}}, stresses;
  GetNodalResultVariablesInto(db.Facade, db.Project, nodal);
  GetStressPointResultVariablesInto(db.Facade, db.Project, stresses);
  EXPECT_EQ(nodal, (TResultVariableDictionary{{GetResultVariableName(rvDisplacement), rvDisplacement}}));
  EXPECT_EQ(stresses, (TResultVariableDictionary{{GetResultVariableName(rvEffectiveStress), rvEffectiveStress}}));
}

TEST(ParaViewExport, SmoothedVariablesAreListedOnlyWithTheNDMToggleAndWrittenAsSmoothedPieces) {
  TExportDatabaseSpec spec;
  spec.SmoothedVelocity = true;
  ExportFixture db(spec);
  TResultVariableDictionary nodal;
  GetNodalResultVariablesInto(db.Facade, db.Project, nodal);
  EXPECT_FALSE(nodal.contains(GetResultVariableName(rvVelocity)));
  const json read = CheckExport(db.Export());
  // The toggle is read when the export starts up.
  SetHiddenSetting("ENABLE_NDM", true);
  initializeParaViewExport();
  GetNodalResultVariablesInto(db.Facade, db.Project, nodal);
  SetHiddenSetting("ENABLE_NDM", false);
  initializeParaViewExport();
  // With the toggle the smoothed velocity joins (and the results the database derives on request, smoothed
  // stresses among them).
  EXPECT_EQ(nodal.at(GetResultVariableName(rvVelocity)), rvVelocity);
  EXPECT_EQ(nodal.at(GetResultVariableName(rvDisplacement)), rvDisplacement);
  const json& entries = read["collections"]["1_1_0_Initial phase_nodal.pvd"];
  ASSERT_EQ(entries.size(), 4u) << entries.dump();  // soil, structure, soil smoothed, structure smoothed
  EXPECT_EQ(entries[2]["file"], "1_1_0_Initial phase_data_nodal/data_nodal_Initial phase_step_0_soil_smoothed.vtu");
  EXPECT_EQ(entries[3]["part"], 3);
  EXPECT_TRUE(entries[2]["piece"]["arrays"].contains(GetResultVariableName(rvVelocity)));
}

// VTK's own reader reads every piece without a warning (CheckExport fails on one): a text array is never an
// active attribute, and the displacement is the active vector, so that ParaView glyphs and warps by it at once.
TEST(ParaViewExport, VtksReaderMakesTheDisplacementTheActiveVectorAndNoTextActive) {
  ExportFixture db;
  const json read = CheckExport(db.Export());
  const json& nodal = read["collections"]["1_1_0_Initial phase_nodal.pvd"][0];
  EXPECT_EQ(nodal["vtk"]["active"]["point"], json::parse(R"({"Vectors":"Displacement"})")) << nodal.dump();
  EXPECT_EQ(nodal["vtk"]["active"]["cell"], json::object());
  EXPECT_TRUE(nodal["piece"]["arrays"].contains("MeshEntityName"));
  const json& stresses = read["collections"]["1_1_0_Initial phase_stress_points.pvd"][0];
  EXPECT_EQ(stresses["vtk"]["active"]["cell"], json::parse(R"({"Scalars":"Effective Stress"})")) << stresses.dump();
}

// The results a database derives on request (read with ENABLE_NDM) add arrays but rename none: a variable the
// step stores keeps its one array under its own name.
TEST(ParaViewExport, DerivedResultsOnRequestRenameNoStoredArray) {
  ExportFixture db;
  const json plain = CheckExport(db.Export());
  SetHiddenSetting("ENABLE_NDM", true);
  initializeParaViewExport();
  json derived;
  try {
    derived = CheckExport(db.Export());
  } catch (...) {
    SetHiddenSetting("ENABLE_NDM", false);
    initializeParaViewExport();
    throw;
  }
  SetHiddenSetting("ENABLE_NDM", false);
  initializeParaViewExport();
  for (const auto& [collection, entries] : plain["collections"].items()) {
    ASSERT_TRUE(derived["collections"].contains(collection)) << collection;
    // Smoothed pieces may join; each piece of the plain export is there with its arrays' names.
    for (const json& entry : entries) {
      const json* same = nullptr;
      for (const json& other : derived["collections"][collection])
        if (other["file"] == entry["file"]) same = &other;
      ASSERT_NE(same, nullptr) << entry["file"];
      for (const auto& [name, array] : entry["piece"]["arrays"].items())
        EXPECT_TRUE((*same)["piece"]["arrays"].contains(name))
            << entry["file"] << ": " << name << " in " << (*same)["piece"]["arrays"].dump();
    }
  }
}

TEST(ParaViewExport, NamedNonExportableVariableIsExported) {
  ExportFixture db;
  const json read = CheckExport(db.Export(TResultVariableSet{rvIncrementalElasticDisplacement}, TResultVariableSet{}));
  const json& arrays = read["collections"]["1_1_0_Initial phase_nodal.pvd"][0]["piece"]["arrays"];
  EXPECT_TRUE(arrays.contains(GetResultVariableName(rvIncrementalElasticDisplacement))) << arrays.dump();
  EXPECT_FALSE(arrays.contains("Displacement"));
}

TEST(ParaViewExport, UnitsFollowTheDatabasesUnitProperties) {
  EXPECT_EQ(UnitTextForFactor("N", 1000), "kN");
  EXPECT_EQ(UnitTextForFactor("m", 0.001), "mm");
  EXPECT_EQ(UnitTextForFactor("s", 86400), "day");
  EXPECT_EQ(UnitTextForFactor("K", 1), "K");
  EXPECT_EQ(UnitTextForFactor("m", 0.5), "");
  EXPECT_EQ(UnitTextForFactor("m", -1), "");

  TExportDatabaseSpec spec;
  spec.UnitFactors = {{prLengthUnitFactor, 0.001}, {prForceUnitFactor, 1.0}, {prTimeUnitFactor, 0.25}};
  ExportFixture db(spec);
  const TParaViewResultUnits units(db.Facade, db.Project, true);
  EXPECT_EQ(units.LabelOf(rvDisplacement), "mm");
  EXPECT_EQ(units.LabelOf(rvEffectiveStress), "N/mm\xC2\xB2");
  EXPECT_EQ(units.LabelOf(rvNone), "");
  const json read = CheckExport(db.Export());
  EXPECT_EQ(
      read["collections"]["1_1_0_Initial phase_stress_points.pvd"][0]["piece"]["arrays"]["Effective Stress"]["unit"],
      "N/mm\xC2\xB2");
  // The defaults of a database project without unit properties.
  const TParaViewResultUnits defaults(true);
  EXPECT_EQ(defaults.LabelOf(rvDisplacement), "m");
}

TEST(ParaViewExport, SharedNodesGiveOnePointPerMeshNodeForResultsStoredPerNode) {
  for (const bool perNode : {false, true}) {
    TExportDatabaseSpec spec;
    spec.DisplacementPerUniqueNode = perNode;
    ExportFixture db(spec);
    TParaViewExportSettings settings;
    settings.SharedNodes = true;
    settings.CompressionLevel = 6;
    const json read = CheckExport(db.Export(TResultVariableSet{rvDisplacement}, std::nullopt, false, settings));
    const json& soil = read["collections"]["1_1_0_Initial phase_nodal.pvd"][0]["piece"];
    // The mesh has 13 nodes (10 of the tetrahedron, 3 of the line); separate nodes give the tetrahedron 10.
    EXPECT_EQ(soil["points"], perNode ? 13 : 10) << perNode;
    EXPECT_EQ(soil["arrays"]["Displacement"]["shape"], json({perNode ? 13 : 10, 3}));
  }
  vtk_xml_writer::SetCompressionLevel(1);
}

TEST(ParaViewExport, SettingsAreRegistryValuesWithDefaults) {
  const ScopedRegistry registry;
  SetQueltoVersionText("2023.1.0.0");
  TParaViewExportSettings settings = ReadParaViewExportSettings();
  EXPECT_EQ(settings.CompressionLevel, 1);
  EXPECT_FALSE(settings.SharedNodes);
  EXPECT_EQ(settings.Pieces, 1);
  WriteParaViewExportSettings({12, true, 1000});
  settings = ReadParaViewExportSettings();
  EXPECT_EQ(settings.CompressionLevel, 9);  // clamped to zlib's levels
  EXPECT_TRUE(settings.SharedNodes);
  EXPECT_EQ(settings.Pieces, vtk_xml_writer::MaxPieceCount);
  // The command line's pieces hold for the run, whatever the settings say.
  SetParaViewExportPiecesOfThisRun(3);
  EXPECT_EQ(ReadParaViewExportSettings().Pieces, 3);
  SetParaViewExportPiecesOfThisRun(0);
  EXPECT_EQ(ReadParaViewExportSettings().Pieces, vtk_xml_writer::MaxPieceCount);
  // A value of another type leaves the default.
  TRegistry writer;
  writer.SetRootKey(TRegistryRoot::HKEY_CURRENT_USER);
  ASSERT_TRUE(writer.OpenKey(TQueltoRegistry::GetProductKey(pt3DVistarViewer), true));
  writer.WriteString("ParaViewExportCompressionLevel", "fast");
  EXPECT_EQ(ReadParaViewExportSettings().CompressionLevel, 1);
  SetQueltoVersionText(std::nullopt);
}

// In pieces every entry is a .pvtu file beside its pieces of consecutive cells: VTK's reader reads the whole
// data set as the single file holds it (points, cells, arrays and their shapes).
TEST(ParaViewExport, PiecesHoldTheDataSetOfTheSingleFile) {
  ExportFixture db;
  const json single = CheckExport(db.Export())["collections"];
  TParaViewExportSettings settings;
  settings.Pieces = 2;
  const json pieces = CheckExport(db.Export(std::nullopt, std::nullopt, false, settings))["collections"];
  vtk_xml_writer::SetPieceCount(1);
  ASSERT_EQ(pieces.size(), single.size());
  std::size_t units = 0;
  for (const auto& [collection, entries] : single.items()) {
    ASSERT_EQ(pieces[collection].size(), entries.size()) << collection;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const json& split = pieces[collection][i];
      EXPECT_EQ(
          split["file"].get<std::string>(),
          entries[i]["file"].get<std::string>().substr(0, entries[i]["file"].get<std::string>().size() - 4) + ".pvtu");
      EXPECT_GE(split["pieces"].get<int>(), 1);
      EXPECT_EQ(split["piece"]["cells"], entries[i]["piece"]["cells"]) << split.dump();
      EXPECT_EQ(split["vtk"]["cells"], entries[i]["vtk"]["cells"]);
      EXPECT_EQ(split["vtk"]["active"], entries[i]["vtk"]["active"]);
      // The units reach a reader of the whole data set in pieces as they reach one of the single file.
      EXPECT_EQ(split["vtk"]["units"], entries[i]["vtk"]["units"]);
      units += split["vtk"]["units"].size();
      // Each array with its tuples and components: the pieces' tuples add up to the single file's.
      for (const auto& [name, array] : entries[i]["piece"]["arrays"].items())
        EXPECT_EQ(split["piece"]["arrays"][name]["shape"], array["shape"]) << name;
    }
  }
  EXPECT_GT(units, 0u);
}

// The strip's plate and anchor carry other results: each kind of structure is a file of its own (named after its
// structure type, a part of the step's time), whose arrays hold a value at every point: no NaN where a structure
// has none (the anchor's forces on the plate, the plate's on the anchor), so that ParaView's integrals are numbers.
// The arrays keep the names they have among both kinds' results.
TEST(ParaViewExport, EachKindOfStructureIsADataSetWhoseArraysHoldValuesEverywhere) {
  initializeParaViewExport();
  const ScopedRegistry registry;
  SetQueltoVersionText("2023.1.0.0");
  ScopedTempFolder dir;
  TSampleProjectSpec spec;
  spec.Kind = TSampleKind::skStrip;
  spec.Triangles = 16;
  spec.Files = false;
  spec.Structures = true;
  WriteSampleProject(dir.Path("sample"), "strip", spec);
  const TParaViewExportProject project{"strip", dir.Path("sample/strip.q2dxdat/"), dir.Path("tmp/"),
                                       dir.Path("sample/strip.q2dxdat/data.db")};
  WriteParaViewExportSettings({});
  TCommandOutput output;
  output.InitializeAsOK();
  ExportParaViewCommand(project, dir.Path("out"), "all", nullptr, output);
  SetQueltoVersionText(std::nullopt);
  ASSERT_FALSE(output.HasError()) << output.AdditionalInfo;
  const std::string folder = dir.Path("out/strip - ParaViewExport");
  const json collections = CheckExport(folder)["collections"];
  ASSERT_TRUE(collections.contains("1_2_0_Excavation [Phase_1]_nodal.pvd")) << collections.dump().substr(0, 2000);
  const json& nodal = collections["1_2_0_Excavation [Phase_1]_nodal.pvd"];
  std::map<std::string, json> parts;  // of the first step, by file
  for (const json& entry : nodal)
    if (entry["timestep"] == 1.0) parts[entry["file"].get<std::string>()] = entry;
  const std::string stem = "1_2_0_Excavation [Phase_1]_data_nodal/data_nodal_Excavation [Phase_1]_step_1_";
  ASSERT_EQ(parts.size(), 3u) << nodal.dump();
  ASSERT_TRUE(parts.contains(stem + "structure_Plate.vtu")) << nodal.dump();
  ASSERT_TRUE(parts.contains(stem + "structure_NodeToNodeAnchor.vtu")) << nodal.dump();
  EXPECT_EQ(parts[stem + "soil.vtu"]["part"], 0);
  EXPECT_EQ(parts[stem + "structure_Plate.vtu"]["part"], 1);
  EXPECT_EQ(parts[stem + "structure_NodeToNodeAnchor.vtu"]["part"], 2);
  const std::map<std::string, std::set<std::string>> arrays = {
      {"structure_Plate.vtu",
       {"Displacement", "Normal Force 1 Per Length", "Shear Force 12 Per Length", "Bending Moment 3 Per Length"}},
      {"structure_NodeToNodeAnchor.vtu", {"Anchor Forces", "Displacement", "Forces"}}};
  for (const auto& [file, names] : arrays) {
    const json read = ReadVtuWithVtk(QVX_TEST_READ_VTU, folder + "/" + stem + file);
    std::set<std::string> found;
    for (const auto& [name, array] : read["point_data"].items()) {
      found.insert(name);
      for (const json& value : array["values"]) EXPECT_FALSE(value.is_null()) << file << ": " << name << " has NaN";
    }
    EXPECT_EQ(found, names) << file;
  }
}

// The stress points of the soil and of each kind of structure that holds stress-point results are data sets of
// their own, parts of the step's time, so that no array holds NaN where its entities have no value (the soil's
// effective stress on a plate's stress points); a structure whose elements have stress points but hold no results
// at them is in none. The step's one data set keeps the step's name, beside others the soil's does and the
// structures' are named as their nodal data sets; in pieces for parallel readers alike.
TEST(ParaViewExport, StressPointsOfTheSoilAndOfEachKindOfStructureAreDataSetsOfTheirOwn) {
  struct TExpected {
    std::string Suffix;  // after the step's name
    std::string Entity;  // the one entity of the data set
    std::set<std::string> Arrays;
  };
  const TExpected soil{"", "Soil", {"Effective Stress"}};
  const std::vector<TResultVariable> forces = {rvForces};
  const std::vector<TResultVariable> forcesAndStrain = {rvForces, rvStrain};
  const struct {
    const char* Name;
    std::vector<TResultVariable> Plate;
    std::optional<std::vector<TResultVariable>> Geogrid;
    TOptionalResultVariables Selection;
    std::int32_t Pieces;
    std::vector<TExpected> Files;  // in the order of their parts
  } cases[] = {
      {"a plate without stress-point results", {}, std::nullopt, std::nullopt, 1, {soil}},
      {"a plate with", forces, std::nullopt, std::nullopt, 1, {soil, {"_structure", "Plate", {"Forces"}}}},
      {"a plate and a geogrid of other results",
       forces,
       forcesAndStrain,
       std::nullopt,
       1,
       {soil, {"_structure_Plate", "Plate", {"Forces"}}, {"_structure_Geogrid", "Geogrid", {"Forces", "Strain"}}}},
      {"in pieces",
       forces,
       forcesAndStrain,
       std::nullopt,
       2,
       {soil, {"_structure_Plate", "Plate", {"Forces"}}, {"_structure_Geogrid", "Geogrid", {"Forces", "Strain"}}}},
      {"the plate's results alone selected",
       forces,
       std::nullopt,
       TResultVariableSet{rvForces},
       1,
       {{"", "Plate", {"Forces"}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TExportDatabaseSpec spec;
    spec.PlateStressPoints = c.Plate;
    spec.GeogridStressPoints = c.Geogrid;
    ExportFixture db(spec);
    TParaViewExportSettings settings;
    settings.Pieces = c.Pieces;
    const std::string folder = db.Export(std::nullopt, c.Selection, false, settings);
    vtk_xml_writer::SetPieceCount(1);
    const json entries = CheckExport(folder)["collections"]["1_1_0_Initial phase_stress_points.pvd"];
    ASSERT_EQ(entries.size(), c.Files.size()) << entries.dump();
    for (std::size_t i = 0; i < c.Files.size(); ++i) {
      const TExpected& expected = c.Files[i];
      const json& entry = entries[i];
      EXPECT_EQ(entry["file"], "1_1_0_Initial phase_data_stress_points/data_stress_points_Initial phase_step_0" +
                                   expected.Suffix + (c.Pieces > 1 ? ".pvtu" : ".vtu"));
      EXPECT_EQ(entry["timestep"], 1.0);
      EXPECT_EQ(entry["part"], static_cast<int>(i));
      const int points = quadrix::IntegrationPointCount(
          expected.Entity == "Soil" ? metTetrahedronOrder2 : metLineOrder2, imtGaussOrder2);
      EXPECT_EQ(entry["piece"]["cells"], json({{"vertex", points}})) << entry.dump();
      std::set<std::string> arrays;
      for (const auto& [name, array] : entry["piece"]["arrays"].items())
        if (name != "MeshEntityName") arrays.insert(name);
      EXPECT_EQ(arrays, expected.Arrays) << entry["file"];
    }
    // Every file of the collection, each piece too: its cells are the one entity's, and no value is NaN.
    std::size_t files = 0;
    for (const auto& file : fs::directory_iterator(folder + "/1_1_0_Initial phase_data_stress_points")) {
      if (file.path().extension() != ".vtu") continue;
      ++files;
      const json read = ReadVtuWithVtk(QVX_TEST_READ_VTU, file.path().string());
      std::set<std::string> entities;
      for (const json& block : read["cell_data"]["MeshEntityName"])
        for (const json& name : block["values"]) entities.insert(name);
      EXPECT_EQ(entities.size(), 1u) << file.path();
      for (const auto& [name, blocks] : read["cell_data"].items()) {
        std::size_t nans = 0;
        for (const json& block : blocks)
          for (const json& value : block["values"]) nans += value.is_null() ? 1 : 0;
        EXPECT_EQ(nans, 0u) << file.path().filename() << ": " << name << " has NaN";
      }
    }
    EXPECT_EQ(files, c.Files.size() * static_cast<std::size_t>(c.Pieces));
  }
}

bool OnPath(const std::string& AProgram) {
  return std::system(("command -v " + AProgram + " > /dev/null 2>&1").c_str()) == 0;
}

// A command's exit status and what it printed (standard output and error).
std::pair<int, std::string> RunCommand(const std::string& ACommand) {
  FILE* pipe = ::popen((ACommand + " 2>&1").c_str(), "r");
  if (!pipe) throw std::runtime_error("cannot run " + ACommand);
  std::string said;
  char buffer[4096];
  std::size_t read;
  while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) said.append(buffer, read);
  return {::pclose(pipe), said};
}

// The sample box (3 x 3 x 2 cells) and strip (16 triangles) with their structures, on the database route, exported
// to ParaView with separate or shared nodes in single files or in pieces.
class SampleExports {
public:
  SampleExports() {
    initializeParaViewExport();
    SetQueltoVersionText("2023.1.0.0");
  }
  ~SampleExports() {
    vtk_xml_writer::SetPieceCount(1);
    SetQueltoVersionText(std::nullopt);
  }
  // The export's folder ("" after a failure, which the test is told of); the sample is written on first use.
  std::string Export(const std::string& AName, bool AShared, std::int32_t APieces) {
    const bool box = AName == "box";
    const std::string database = box ? "box.q3dat" : "strip.q2dxdat";
    if (FWritten.insert(AName).second) {
      TSampleProjectSpec spec;
      spec.Kind = box ? TSampleKind::skBox : TSampleKind::skStrip;
      spec.Box = {3, 3, 2};
      spec.Triangles = 16;
      spec.Files = false;
      spec.Structures = true;
      WriteSampleProject(FDir.Path("sample"), AName, spec);
    }
    const TParaViewExportProject project{AName, FDir.Path("sample/" + database + "/"), FDir.Path("tmp/"),
                                         FDir.Path("sample/" + database + "/data.db")};
    TParaViewExportSettings settings;
    settings.SharedNodes = AShared;
    settings.Pieces = APieces;
    WriteParaViewExportSettings(settings);
    const std::string target = FDir.Path(fmt::format("{}_{}_{}", AName, AShared, APieces));
    TCommandOutput output;
    output.InitializeAsOK();
    ExportParaViewCommand(project, target, "all", nullptr, output);
    if (output.HasError()) {
      ADD_FAILURE() << output.AdditionalInfo;
      return "";
    }
    return target + "/" + AName + " - ParaViewExport";
  }
  const ScopedTempFolder& Dir() const { return FDir; }

private:
  const ScopedRegistry FRegistry;
  ScopedTempFolder FDir;
  std::set<std::string> FWritten;
};

// Each point and cell of a piece, owned or ghost, is the single file's point or cell its global id names (the same
// place, points and values), and the pieces own each once (check_pieces_mpi.py --files: the checks of the files
// themselves, without ParaView's processes): the shared-node box in 4 pieces (whose points carry ids) and the
// separate-node strip in 2 (whose cells alone do). Ids a faulty writer swaps are found, also those that ParaView's
// filters in the parallel read-back do not show: two border points of a piece (the box's first two), two ghost points
// that only ghost cells use, two cells.
TEST(ParaViewExport, GlobalIdsOfEveryPieceNameTheSingleFilesPointsAndCells) {
  SampleExports exports;
  const std::string pairs[][2] = {{exports.Export("box", true, 1), exports.Export("box", true, 4)},
                                  {exports.Export("strip", false, 1), exports.Export("strip", false, 2)}};
  const auto check = [](const std::string& ASingle, const std::string& APieces) {
    return RunCommand("/usr/bin/python3 '" QVX_TEST_CHECK_PIECES_MPI "' --files '" + ASingle + "' '" + APieces + "'");
  };
  for (const auto& [single, pieces] : pairs) {
    const auto [status, said] = check(single, pieces);
    EXPECT_EQ(status, 0) << said;
    EXPECT_NE(said.find("partitioned files hold"), std::string::npos) << said;
  }
  const struct {
    const char* Fault;
    std::size_t Pair;
    const char* Found;
  } faults[] = {
      {"border-points", 0, R"(piece 0: \d+ points and cells are not those [^:]*: point \d+ \(owned\), point)"},
      {"ghost-points", 0, R"(piece 3: \d+ points and cells are not those [^:]*: point \d+ \(ghost\), point)"},
      {"cells", 0, R"(piece 0: 2 points and cells are not those [^:]*: cell 0 \(owned\), cell \d+ \()"},
      {"cells", 1, R"(piece 0: 2 points and cells are not those [^:]*: cell 0 \(owned\), cell \d+ \()"}};
  for (const auto& fault : faults) {
    SCOPED_TRACE(fmt::format("{} in {}", fault.Fault, pairs[fault.Pair][1]));
    const std::string faulty = exports.Dir().Path(fmt::format("faulty_{}_{}", fault.Fault, fault.Pair));
    fs::copy(pairs[fault.Pair][1], faulty, fs::copy_options::recursive);
    const auto [rewritten, changed] = RunCommand("/usr/bin/python3 '" QVX_TEST_REWRITE_PIECE_IDS "' " +
                                                 std::string(fault.Fault) + " '" + faulty + "'");
    ASSERT_EQ(rewritten, 0) << changed;
    const auto [status, said] = check(pairs[fault.Pair][0], faulty);
    EXPECT_NE(status, 0) << said;
    EXPECT_TRUE(std::regex_search(said, std::regex(fault.Found))) << said;
  }
}

// The export in pieces as ParaView's parallel server reads it: two and four processes of pvbatch under MPI (runs
// over every file, check_pieces_mpi.py) find in each .pvtu file what they find in the single file: points and
// cells without ghosts, global ids numbering them once (points only where cells share them) and naming the single
// file's points and cells, the triangles of the surface, a slice, the integrals and a probed value, and the same
// after D3 and after a Clip; no file holds NaN; for the box and the strip with their structures, in two and four
// pieces, with separate nodes and with shared ones (piece borders there share points: each piece has a layer of
// ghost cells). A run that ParaView ends on a signal counts against the file it ended in and the next run goes on
// from that file; ours may end runs no more often than ParaView's own pieces of the same data measured in the same
// runs, over the whole check and for a file that ends run after run, and a file of ours that ends every run fails
// unless ParaView ends as many runs in its own pieces and in the single file of the same data.
TEST(ParaViewExport, PiecesReadByParallelProcessesGiveTheSingleFiles) {
  if (!OnPath("mpiexec") || !OnPath("pvbatch")) GTEST_SKIP() << "no mpiexec or pvbatch (openmpi-bin, paraview)";
  // ParaView's runs take minutes on a loaded machine: the case runs as a CTest entry of its own, with a time limit to
  // fit and started first (Export.PiecesOfTheExportReadByParallelProcesses), which sets this variable.
  if (std::getenv("QVX_PARAVIEW_PARALLEL_CHECK") == nullptr)
    GTEST_SKIP() << "runs as the CTest entry Export.PiecesOfTheExportReadByParallelProcesses";
    // What this checks is ParaView's parallel reading of the files; the writing is checked under the sanitizers by
    // the cases above. In the sanitizer run ParaView's processes inherit its environment and its 64 MB stack limit
    // and run beside its heavy cases, where its D3 ends on a segmentation fault run after run now and then.
#ifdef QVX_TEST_SANITIZED
  GTEST_SKIP() << "ParaView's parallel reading is checked in the plain build";
#endif
  SampleExports exports;
  std::string pairs;
  for (const char* name : {"box", "strip"})
    for (const bool shared : {false, true}) {
      const std::string single = exports.Export(name, shared, 1);
      for (const std::int32_t pieces : {2, 4})
        pairs += " '" + single + "' '" + exports.Export(name, shared, pieces) + "'";
    }
  ASSERT_FALSE(HasFailure());
  const auto [status, said] = RunCommand("/usr/bin/python3 '" QVX_TEST_CHECK_PIECES_MPI "'" + pairs);
  EXPECT_EQ(status, 0) << said;
  // How often ParaView ended a run in our pieces and in its own, for the log.
  std::fputs(said.c_str(), stdout);
}

TEST(ParaViewExport, CompressionLevelSettingChangesTheFilesNotTheirValues) {
  ExportFixture db;
  std::uintmax_t sizes[2] = {};
  json values[2];
  for (const int level : {0, 9}) {
    TParaViewExportSettings settings;
    settings.CompressionLevel = level;
    const std::string folder = db.Export(std::nullopt, std::nullopt, false, settings);
    const std::string file = folder + "/1_1_0_Initial phase_data_nodal/data_nodal_Initial phase_step_0_soil.vtu";
    sizes[level ? 1 : 0] = fs::file_size(file);
    values[level ? 1 : 0] = CheckExport(folder)["collections"];
  }
  vtk_xml_writer::SetCompressionLevel(1);
  EXPECT_GT(sizes[0], sizes[1]);
  EXPECT_EQ(values[0], values[1]);
}

// With the built-in writer the pieces of the steps are written on a thread of their own while the next are
// gathered: whatever the budget lets through, the files are byte for byte those of the serial export.
TEST(ParaViewExport, StepsWrittenInParallelGiveTheFilesOfTheSerialExport) {
  TExportDatabaseSpec spec;
  spec.Meshes = 2;
  spec.SmoothedVelocity = true;
  spec.Phases = {{"Initial phase"}, {"Phase_1", 0, 3, true, true, false}, {"Phase_2", 1, 2}};
  ExportFixture db(spec);
  TParaViewExportSettings shared;
  shared.SharedNodes = true;
  shared.CompressionLevel = 6;
  TParaViewExportSettings pieces;
  pieces.Pieces = 2;
  const std::vector<std::pair<const char*, TParaViewExportSettings>> cases = {
      {"defaults", {}}, {"shared nodes", shared}, {"pieces", pieces}};
  for (const auto& [name, settings] : cases) {
    SCOPED_TRACE(name);
    std::map<std::string, std::string> serial;
    {
      const ScopedWriteBudget budget(0);
      serial = Files(db.Export(std::nullopt, std::nullopt, false, settings));
    }
    ASSERT_GT(serial.size(), 20u);
    for (const std::uint64_t bytes : {DefaultParaViewExportWriteBudget, std::uint64_t{1}}) {
      const ScopedWriteBudget budget(bytes);
      const std::map<std::string, std::string> parallel = Files(db.Export(std::nullopt, std::nullopt, false, settings));
      ASSERT_EQ(parallel.size(), serial.size()) << bytes;
      for (const auto& [file, bytesOfFile] : serial) {
        ASSERT_TRUE(parallel.contains(file)) << file;
        EXPECT_TRUE(parallel.at(file) == bytesOfFile) << file << " with a budget of " << bytes;
      }
    }
  }
  vtk_xml_writer::SetPieceCount(1);
  vtk_xml_writer::SetCompressionLevel(1);
}

// A writer library loaded from outside is not known to be safe from two threads: every file goes through it from
// the thread that exports, one after the other.
TEST(ParaViewExport, AWriterLibraryFromOutsideIsCalledFromOneThread) {
  TExportDatabaseSpec spec;
  spec.Phases = {{"Initial phase"}, {"Phase_1", 0, 3}};
  ExportFixture db(spec);
  const ScopedDorvelLibrary outside(std::string(QVX_TEST_FAKE_DORVEL));
  const TDynamicLibrary fake(QVX_TEST_FAKE_DORVEL);
  const auto writes = fake.GetProc<std::uint64_t (*)()>("fakeDorvelWriteCount");
  const auto threads = fake.GetProc<std::uint64_t (*)()>("fakeDorvelWritingThreadCount");
  const std::uint64_t before = writes();
  db.Export();
  // Soil, structure and stress points of four steps, and the four collections.
  EXPECT_EQ(writes() - before, 16u);
  EXPECT_EQ(threads(), 1u);
}
