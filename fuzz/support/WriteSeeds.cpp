// Writes the seed inputs of the fuzz targets with the program's own writers,
// one folder per target below the folder given (fuzz/seeds in the sources):
//   fuzz_write_seeds <folder>
// Files already there are replaced; the seeds are small, so that the fuzzers
// start from every construct of each format rather than from bulk.
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "core/HiddenSettings.h"
#include "runtime/Exceptions.h"
#include "runtime/Streams.h"
#include "loaders/BlockFile.h"
#include "tests/support/AllElementTypesDatabase.h"
#include "tests/support/CurvePointFixtures.h"
#include "tests/support/CurveStepFiles.h"
#include "tests/support/InputFiles.h"
#include "tests/support/MeshFiles.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/ResultSideFiles.h"
#include "tests/support/StepResultFiles.h"
#include "tests/support/StepResultFiles2D.h"
#include "tests/support/StructureResultFiles2D.h"
#include "model/CalcModelInit.h"
#include "model/datamodel/DataModelInit.h"
#include "model/CalculatedResults.h"
#include "platform/os/Registry.h"
#include "project/ProjectFiler.h"
#include "project/VistarProjectInformation.h"
#include "project/manager/KernelLogFile.h"
#include "storage/HSJSON.h"
#include "storage/HSNativeXML.h"
#include "storage/QvxBinaryXML.h"
#include "core/ShellTools.h"
#include "objects/QvxGraphics.h"
#include "storage/HierarchicPersisters.h"
#include "storage/QvxSettings.h"
#include "storage/StorageInit.h"
#include "tools/sample_project/PictureBytes.h"
#include "tools/sample_project/ProjectFolders.h"
#include "tools/sample_project/SampleProject.h"
#include "visualization/core/FlagManager.h"
#include "tests/support/ReportCatalogue.h"
#include "visualization/core/DisplayManagers.h"
#include "visualization/core/LegendData.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/core/StoredView.h"
#include "visualization/core/VisCoreInit.h"
#include "visualization/scene/SceneInit.h"
#include "visualization/scene/VisualizationDataModel.h"
#include "visualization/scene/VisualizationDataStructures.h"
#include "tests/support/StoredViewFiles.h"
#include "tests/support/VisualizationDataFixtures.h"

namespace write_seeds {

using namespace qvx;
namespace fs = std::filesystem;

fs::path gOut;

void Put(const std::string& ATarget, const std::string& AName, const std::string& ABytes) {
  fs::create_directories(gOut / ATarget);
  std::ofstream(gOut / ATarget / AName, std::ios::binary) << ABytes;
}

std::string ReadFile(const fs::path& APath) {
  std::ifstream in(APath, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A tree with every kind of value, named values, nesting, names that need
// escaping in XML and BLOBs below and above the compression threshold.
void FillTree(THierarchicStorage& ARoot) {
  ARoot.SetNamedValue("Version", "3");
  ARoot.SetNamedValue("Title", "Tünnel ✓");
  ARoot.AddChild("flag")->SetValueAsBoolean(true);
  ARoot.AddChild("count")->SetValueAsInt32(-42);
  ARoot.AddChild("big")->SetValueAsInt64(std::int64_t{1} << 40);
  ARoot.AddChild("ratio")->SetValueAsDouble(0.1);
  ARoot.AddChild("nan")->SetValueAsDouble(std::numeric_limits<double>::quiet_NaN());
  ARoot.AddChild("inf")->SetValueAsDouble(-std::numeric_limits<double>::infinity());
  ARoot.AddChild("text")->SetValueAsString("a <b> & \"c\"\r\n\ttab");
  const std::uint8_t small[] = {0, 1, 2, 0xFF};
  ARoot.AddChild("small")->SetValueAsBlobBuffer(small, sizeof small);
  std::vector<std::uint8_t> large(300);
  for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<std::uint8_t>(i * 7);
  ARoot.AddChild("large")->SetValueAsBlobBuffer(large.data(), static_cast<std::int64_t>(large.size()));
  ARoot.AddChild("two words")->SetValueAsString("a name XML holds escaped");
  THierarchicStorage* list = ARoot.AddChild("items");
  for (int i = 0; i < 3; ++i) {
    THierarchicStorage* item = list->AddChild("Item");
    item->SetNamedValue("id", "{" + std::to_string(i) + "}");
    item->AddChild("deeper")->AddChild("deepest")->SetValueAsString("x");
  }
}

std::string TreeBytes(TStorageClass AClass, bool AFilled) {
  std::unique_ptr<THierarchicStorage> root = AClass->Create("Model");
  if (AFilled) FillTree(*root);
  TMemoryStream stream;
  root->SaveToStream(stream);
  return std::string(reinterpret_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
}

// The ParaView export's pieces: the database of every element type it writes.
void WriteParaViewPiecesSeeds(const fs::path& ATemp) {
  const fs::path file = ATemp / "all_element_types.db";
  { qvx::test::TAllElementTypesDatabase database(file.string()); }
  fs::create_directories(gOut / "ParaViewPieces");
  fs::copy_file(file, gOut / "ParaViewPieces" / "all_element_types.db", fs::copy_options::overwrite_existing);
}

void WriteStorageSeeds() {
  for (const bool filled : {false, true}) {
    const std::string name = filled ? "tree" : "root-only";
    Put("XmlStorage", name + ".xml", TreeBytes(&THSNativeXML::StaticClassType(), filled));
    Put("JsonStorage", name + ".json", TreeBytes(&THSJSON::StaticClassType(), filled));
    const std::string v1 = TreeBytes(&THSQvxBinaryXML::StaticClassType(), filled);
    Put("BinaryXmlV1", name + ".qvxml", v1);
    Put("BinaryXmlV2", name + "-layout1.qvxml", v1);
    SetHiddenSetting("FORCE_QVXML_VERSION_2", true);
    Put("BinaryXmlV2", name + ".qvxml", TreeBytes(&THSQvxBinaryXML::StaticClassType(), filled));
    SetHiddenSetting("FORCE_QVXML_VERSION_2", false);
  }
}

void WriteRegistrySeeds(const fs::path& ATemp) {
  const fs::path base = ATemp / "registry";
  TFileRegistryStore store({base / "HKCR", base / "HKCU", base / "HKLM"}, 2);
  const auto user = TRegistryRoot::HKEY_CURRENT_USER;
  store.WriteValue(user, "Software\\Fuzz", "Text", TRegistryValue::String("héllo"));
  store.WriteValue(user, "Software\\Fuzz", "Path", TRegistryValue::ExpandString("$HOME/x"));
  store.WriteValue(user, "Software\\Fuzz", "Count", TRegistryValue::Int(-7));
  store.WriteValue(user, "Software\\Fuzz", "Blob", TRegistryValue::Binary({0, 1, 0xFE, 0xFF}));
  store.WriteValue(user, "Software\\Fuzz\\Vistar\\Recent", "File1", TRegistryValue::String("/p/a.q2dx"));
  store.CreateKey(user, "Software\\Fuzz\\Empty");
  Put("RegistryFile", "key.json", ReadFile(base / "HKCU" / "Software" / "Fuzz.json"));
}

void WriteProjectSeeds(const fs::path& ATemp) {
  TVistarProjectInformation info;
  info.ProjectInformation().SetTitle("Tünnel");
  info.ProjectInformation().SetComment("first line");
  info.ProjectInformation().SetVersion(7);
  info.PhaseList().AddPhase(0, -1, "Initial phase", 1, 65535, vpipptPhreaticLine, 1, 0, 3, "");
  info.PhaseList().AddPhase(1, 0, "Excavation", 2, 1, vpipptGWFlowSteadyState, 0, 4, 9, "log text\r\nline 2");
  const fs::path vpi = ATemp / "project.vpi";
  info.Save(vpi.string());
  Put("ProjectInformation", "project.vpi", ReadFile(vpi));
  // A phase tree: siblings, a repeated number, a start phase that loops back and one that is missing.
  TVistarProjectInformation tree;
  tree.PhaseList().AddPhase(0, -1, "Initial phase", 7, 201, vpipptPhreaticLine, 0, 1, 1, "");
  tree.PhaseList().AddPhase(1, 0, "[Dig]", 301, 201, vpipptGWFlowTransient, 3, 2, 5, "failed");
  tree.PhaseList().AddPhase(2, 0, "Fill", 4, 204, vpipptFromPrevCalcStep, 1, 6, 6, "");
  tree.PhaseList().AddPhase(1, 2, "Again", 302, 207, vpipptGWFlowSteadyState, 0, -1, -1, "");
  tree.PhaseList().AddPhase(5, 9, "Lost", 303, 202, vpipptGWFlowSteadyStateWithTime, 0, 7, 8, "");
  const fs::path phases = ATemp / "phases.vpi";
  tree.Save(phases.string());
  Put("ProjectInformation", "phases.vpi", ReadFile(phases));

  const fs::path reference = ATemp / "reference";
  {
    TSpecialFile file(reference.string());
    file.SetReferenceProject("/projects/Tunnel");
    file.SetMarkedDeleted({"data.s01", "data.ph02"});
  }
  Put("ProjectFilerReference", "reference", ReadFile(reference));
}

void WriteCalculatedResultsSeeds(const fs::path& ATemp) {
  SetHiddenSetting("FORMULA_EDITOR", true);
  TCalculatedResults results;
  for (int i = 0; i < 2; ++i) {
    auto result = std::make_unique<TCalculatedResult>();
    result->SetDescription("Result " + std::to_string(i));
    result->SetQuantityType("Stress");
    result->SetFormula("A+B*2");
    result->Variables().Add(new TExtendedContourType(static_cast<TContourType>(i + 1), 0));
    result->Variables().Add(new TExtendedContourType(static_cast<TContourType>(i + 2), 3));
    results.Add(result.release());
  }
  const fs::path file = ATemp / "calculated.xml";
  results.SaveToFile(file.string());
  Put("CalculatedResults", "calculated.xml", ReadFile(file));
}

// Block files with every kind of block, nesting and the special values: the
// binary form plain and compressed, and the text form.
// The bits of values no calculation writes: an infinity and a NaN with a payload (a step's readers refuse them).
double Infinity() { return std::numeric_limits<double>::infinity(); }
double NaNWithPayload() {
  const std::uint64_t bits = 0x7FF8000000000123ull;
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}
// Numbers beyond the 1e35 no calculation exceeds, as random bytes read in 1 in 20 floats and 4 in 9 doubles.
constexpr double BeyondBound = -3.04547e38;
constexpr double FarBeyondBound = 2.5e300;

void WriteBlockFileSeeds(const fs::path& ATemp) {
  TBinaryFile file;
  file.SetHeader("Seed block file");
  file.AddByteBlock("BYTES__")->AddStringToValues("name (1)");
  auto* ints = file.AddIntegerBlock("COUNTER");
  for (std::int32_t v : {0, -1, 268435457}) ints->Add(v);
  auto* reals = file.AddFloatBlock("COORDS_");
  for (double v : {0.1, -2.5e300, std::numeric_limits<double>::quiet_NaN()}) reals->Add(v);
  file.Blocks().AddSingleBlock("SINGLES")->AddSingle(1.5f);
  auto* text = file.AddTextBlock("TEXT___");
  for (const char* v : {"a(b", "", "#12: x", "\xC3\xA4+"}) text->Add(v);
  auto* nested = file.AddContainerBlock("NESTED_");
  nested->Blocks().AddIntegerBlock("INNER__")->Add(7);
  nested->Blocks().AddContainerBlock("EMPTY__");
  for (const bool compress : {false, true}) {
    TMemoryStream stream;
    file.WriteToStream(stream, compress);
    Put("BlockFile", compress ? "compressed.bin" : "plain.bin",
        std::string(reinterpret_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size())));
  }
  const fs::path textFile = ATemp / "blocks.txt";
  file.SaveAsText(textFile.string(), true);
  Put("BlockFile", "text.txt", ReadFile(textFile));
  // Values no calculation writes, in the nested container's block and in a single block.
  nested->Blocks().AddFloatBlock("INNERR_")->Add(NaNWithPayload());
  file.Blocks().AddSingleBlock("SINGLEX")->AddSingle(static_cast<float>(Infinity()));
  TMemoryStream damaged;
  file.WriteToStream(damaged, false);
  Put("BlockFile", "not_finite.bin",
      std::string(reinterpret_cast<const char*>(damaged.Memory()), static_cast<std::size_t>(damaged.Size())));
  // Numbers beyond 1e35, of a single and of a double block, beside the largest marks a writer stores (1e20, 1e30)
  // and the bound itself, which are taken.
  TBinaryFile beyond;
  beyond.SetHeader("Seed block file");
  auto* marks = beyond.AddFloatBlock("MARKS__");
  for (double v : {1e20, -1e30, 1e35}) marks->Add(v);
  beyond.Blocks().AddSingleBlock("BEYONDS")->AddSingle(static_cast<float>(BeyondBound));
  beyond.AddContainerBlock("NESTED_")->Blocks().AddFloatBlock("BEYONDR")->Add(FarBeyondBound);
  TMemoryStream beyondStream;
  beyond.WriteToStream(beyondStream, false);
  Put("BlockFile", "beyond_bound.bin",
      std::string(reinterpret_cast<const char*>(beyondStream.Memory()), static_cast<std::size_t>(beyondStream.Size())));
}

// Input files: a plane model with every block, and a compressed single-precision one.
void WriteInputFileSeeds(const fs::path& ATemp) {
  qvx::test::TInputFileContents full;
  full.GenValu = std::vector<double>(10, 0.0);
  full.FixedAn = std::vector<double>{0.5, 2.0};
  qvx::test::TInputFileContents single;
  single.SinglePrecision = true;
  const fs::path file = ATemp / "project.inp";
  qvx::test::WriteInputFile(file.string(), full);
  Put("InputFile", "full.inp", ReadFile(file));
  qvx::test::WriteInputFile(file.string(), single, true);
  Put("InputFile", "single_compressed.inp", ReadFile(file));
}

// Mesh files of the plane strip: every block, compressed, single precision,
// and the short layout of a header whose seventh character is "7".
void WriteMeshFileSeeds(const fs::path& ATemp) {
  const auto strip = qvx::test::CreateDataModel();
  qvx::test::BuildTriangleStripModel(*strip);
  qvx::test::TMeshFileContents contents = qvx::test::MeshFileOf(*strip);
  contents.Ints["FIXATIO"] = {3, 5, -1, 7};
  contents.Ints["SIGNODE"] = {0, 1, 3, 3};
  contents.Ints["CONTRAC"] = {0, 2};
  contents.Ints["CIRBEAM"] = {2};
  contents.Ints["NFORCES"] = {1, 0, 5};
  contents.Floats["NFORCES"] = {10, -20};
  contents.Ints["TRALOAD"] = {1, -1, 1, 2, 3, 0, 2, -1, 1, 2, 3};
  contents.Floats["TRALOAD"] = std::vector<double>(12, 1.0);
  contents.Ints["BCDRAII"] = {2};
  contents.Ints["BCDRAIC"] = {1, 2};
  const fs::path file = ATemp / "project.msh";
  qvx::test::WriteMeshFile(file.string(), contents);
  Put("MeshFile", "strip.msh", ReadFile(file));
  qvx::test::WriteMeshFile(file.string(), contents, true);
  Put("MeshFile", "strip_compressed.msh", ReadFile(file));
  {
    qvx::TBinaryFile single(file.string(), qvx::cmInMemory, qvx::imFullIndex);
    single.ConvertDoubleToSinglePrecision();
    single.SaveAsBinary(file.string() + ".single", false);
  }
  Put("MeshFile", "strip_single.msh", ReadFile(file.string() + ".single"));
  contents.Header = "QVXMSH7";
  qvx::test::WriteMeshFile(file.string(), contents);
  Put("MeshFile", "short_layout.msh", ReadFile(file));
}

// A view's display settings as the legend and the flag managers save them: an
// auto-scaled legend with model flags, and a manual, logarithmic zebra legend
// with hidden panels and cross-section flags.
void WriteViewSettingsSeeds() {
  const auto previous = SetRegistryStore(std::make_shared<TMemoryRegistryStore>());
  initializeVisCore();
  const auto write = [](const std::string& AName, const TLegendData& ALegend, const TFlagManager& AFlags) {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("DisplayManager");
    ALegend.SaveToXML(root);
    AFlags.SaveToXML(root);
    std::ostringstream out;
    document.save(out);
    Put("ViewSettingsXml", AName, out.str());
  };
  TLegendData automatic;
  automatic.SetMinMaxValues(-12.5, 130);
  write("automatic.xml", automatic, TFlagManagerModel(TCallType::cltCalculationResults, true));

  TLegendData manual;
  manual.SetAutoScale(false);
  manual.SetMinMaxValues(0.001, 1000);
  manual.SetMaxValue(2000);
  manual.SetNumberIntervals(9);
  manual.SetZebra(true);
  manual.SetLogarithmic(true);
  manual.SetInverseLog(true);
  manual.SetLogScale(3);
  manual.SetColorMode(4);
  manual.SetIsoValue(0.1);
  TFlagManagerCrossSection section(TCallType::cltPreview, false);
  section.AddGeometryFlag(61);
  section.RemoveViewFlag(TViewFlag::vfTitle);
  section.SetHideAllPanels(true);
  write("manual.xml", manual, section);

  TLegendData gradient;
  gradient.SetIsGradient(true);
  gradient.SetMinMaxValues(-1e-9, 0);
  write("gradient.xml", gradient, TFlagManagerForces(TCallType::cltCalculationResults, false));

  // The cameras of a 3D and a 2D view, as a view saves them with its display settings.
  const auto writeCamera = [](const std::string& AName, const TPlotWorld& AWorld) {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("View");
    AWorld.SaveToXML(root);
    std::ostringstream out;
    document.save(out);
    Put("ViewSettingsXml", AName, out.str());
  };
  TBox box;
  box.Min().SetPoint(-5, -2, -10);
  box.Max().SetPoint(15, 8, 0);
  TPlotWorldGimbleLockZTop camera3D(nullptr);
  camera3D.SetBoundingBox(box);
  camera3D.ResetZoom();
  camera3D.Rotate(0.1, 0.05);
  camera3D.ZoomInfo().SetFactor(2.5);
  writeCamera("camera3d.xml", camera3D);
  TPlotWorld2D camera2D(nullptr);
  camera2D.SetBoundingBox(box);
  camera2D.ResetZoom();
  camera2D.GetNonInsetViewRect(1.5);
  camera2D.Pan(0.2, -0.1);
  writeCamera("camera2d.xml", camera2D);

  // The display settings of a model view showing a stress as contour lines, and
  // of a cross section of total displacements, as the views save them.
  {
    test::ScopedReportCatalogue catalogue;
    TDisplayManProjectData data;
    data.ProjectType = TProjectType::ptQuelto3DComplete;
    data.CallType = TCallType::cltCalculationResults;
    data.MeshDiagonal = 20;
    data.PresentationLengthUnitCoefficient = 1;
    data.CrossSectionType = TCrossSectionType::cstVertical;
    const auto writeDisplayManager = [](const std::string& AName, const TDisplayManager& AManager) {
      pugi::xml_document document;
      pugi::xml_node root = document.append_child("View");
      AManager.SaveToXML(root);
      std::ostringstream out;
      document.save(out);
      Put("ViewSettingsXml", AName, out.str());
    };
    auto model = TDisplayManager::Create<TDisplayManagerModel>(&catalogue->Stress(), nullptr, data);
    model->SetPlotTypes();
    model->SetPlotType(TPlotType::ptContourLines);
    model->SetMinMaxValues(-120, 35, 4, 9, 1, 2, TMeshPointType::mptStress, TMeshPointType::mptStress);
    model->ScaleFactors().SetScalingType(TScaleGroup::sgDeformation, TScalingType::stLogManualScaling);
    model->ScaleFactors().SetScaleFactorOfType(TScaleGroup::sgDeformation, TScalingType::stLogManualScaling, 50);
    model->SetStructureTypes({TModelComponentType::esPlate, TModelComponentType::esBeam});
    model->SetExplodeFactor(1.25);
    writeDisplayManager("display_manager_model.xml", *model);
    auto section = TDisplayManager::Create<TDisplayManagerCrossSection>(&catalogue->DeformedMesh(), nullptr, data);
    section->SetPlotTypes();
    section->SetScanLineType(TScanLineType::sltMinMax);
    writeDisplayManager("display_manager_section.xml", *section);
  }
  finalizeVisCore();
  SetRegistryStore(previous);
}

// Calculation logs written by the log's own writer: a calculation of three
// steps with error parameters that need quoting, and the same after its steps were removed.
// Stored views as the stored-view list writes them: a model view and a
// structure view of the two tetrahedra, one without view data and one of a kind
// nobody registers.
void WriteStoredViewSeeds() {
  initializeScene();
  {
    test::ViewSetting setting;
    const auto write = [](const std::string& AName, const TStoredView& AView, int AIdentifier = -1) {
      pugi::xml_document document;
      pugi::xml_node root = document.append_child("StoredView");
      AView.SaveToXML(root);
      if (AIdentifier >= 0) root.append_child("VisualizationData").append_attribute("ID").set_value(AIdentifier);
      std::ostringstream out;
      document.save(out, "", pugi::format_raw);
      Put("StoredViewsXml", AName, out.str());
    };
    TStoredView model;
    model.SetStepNr(12);
    model.SetPhaseNr(3);
    model.SetDescription("Settlement <pit>");
    auto view = TVisualizationData::Create<TVisualizationDataModel>(&setting.Project(), nullptr,
                                                                    &setting.Catalogue()->TotalDisplacements());
    view->DisplayManager()->SetPlotType(TPlotType::ptShadings);
    model.SetVisualizationDataBase(std::move(view));
    write("model_view.xml", model);
    TStoredView structures;
    structures.SetStepNr(2);
    structures.SetPhaseNr(1);
    structures.SetDescription("Plates");
    TQvxIntegerList shown;
    shown.AddArray({1, 0});
    structures.SetVisualizationDataBase(TVisualizationDataStructures::Create(
        &setting.Project(), nullptr, {TModelComponentType::esPlate, TModelComponentType::esInterface}, &shown));
    write("structure_view.xml", structures);
    TStoredView bare;
    write("bare.xml", bare);
    write("unregistered.xml", bare, 43);
    // Whole stored-views files: the fixture's five elements, and a root without children.
    Put("StoredViewsFile", "views.svs", test::StoredViewsFileText(setting));
    Put("StoredViewsFile", "empty.svs", "<?xml version=\"1.0\"?>\n<StoredViews/>\n");
    // Structure tables (view-data kind 12) of the test catalogue's table item, as their stored views read them.
    const std::string head = "<?xml version=\"1.0\"?><StoredView Step=\"1\" Phase=\"1\">";
    Put("StoredViewsXml", "structure_table.xml",
        head +
            "<Description>Plate nodes</Description><VisualizationData ID=\"12\"><Structures><esPlate/><esInterface/>"
            "</Structures><TableType>301</TableType><DisplayType>3</DisplayType><Structures><StrId>0</StrId>"
            "<StrId>1</StrId><StrId>2</StrId><StrId>99</StrId></Structures></VisualizationData></StoredView>");
    Put("StoredViewsXml", "structure_table_points.xml",
        head +
            "<Description>Stress points</Description><VisualizationData ID=\"12\"><StructureTypes>4"
            "</StructureTypes><TableType>301</TableType><DisplayType>4</DisplayType><Structures><StrId>0</StrId>"
            "</Structures></VisualizationData></StoredView>");
  }
  finalizeScene();
}

void WriteCalculationLogSeeds(const fs::path& ATemp) {
  const fs::path file = ATemp / "data.log";
  {
    TKernelLogFile log(file.string());
    log.SetVersion(3);
    log.SetCalcMode(kcmAdvanced);
    log.General().SetCalcType(TKernelLogFile::CalcTypeToStr(125));
    log.SetErrorCode(7);
    log.SetErrorMsg("Soil body collapsed");
    log.AddErrorParam("Phase 2");
    log.AddErrorParam("a|b \"c\"");
    // Saved first: a step question reads the general section from the file again.
    log.SaveGeneral();
    for (std::int32_t i = 0; i < 3; ++i) log.AddStep(i, 10 * i, i % 2 == 0);
  }
  Put("CalculationLog", "three-steps.log", ReadFile(file));
  TKernelLogFile(file.string()).RemoveAllSteps();
  Put("CalculationLog", "no-steps.log", ReadFile(file));
}

// The side files of 3D projects and phases, written by the fixtures' writers:
// general and mesh files of the two tetrahedra with their structures (the
// general file's length as four bytes, then both files), read with and without
// structures, with fixities, load
// values, beams, piles and cables added, and of the smallest box; frame files;
// phase settings files whole and with short blocks; parameter files of
// user-defined soil models.
void WriteResultSideFileSeeds(const fs::path& ATemp) {
  namespace t = qvx::test;
  const fs::path file = ATemp / "side";
  const auto bytesOf = [&](const t::TBlockFileContents& AContents) {
    t::WriteBlockFile(file.string(), AContents);
    return ReadFile(file);
  };
  const auto putZinZms = [&](const std::string& AName, const t::TBlockFileContents& AZin,
                             const t::TBlockFileContents& AZms, bool AWithStructures = true) {
    const std::string zin = bytesOf(AZin);
    // The highest bit of the length reads the mesh file without structures.
    const auto size = static_cast<std::uint32_t>(zin.size()) | (AWithStructures ? 0u : 0x80000000u);
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<char>((size >> (8 * i)) & 0xFF);
    Put("ZmsFile", AName, bytes + zin + bytesOf(AZms));
  };
  const auto tetrahedra = t::CreateDataModel();
  t::BuildTwoTetrahedraModel(*tetrahedra);
  const t::TBlockFileContents zin = t::ZinFileOf(*tetrahedra);
  t::TBlockFileContents zms = t::ZmsFileOf(*tetrahedra);
  putZinZms("tetrahedra.bin", zin, zms);
  putZinZms("tetrahedra_without_structures.bin", zin, zms, false);
  zms.Floats["DISPLAC"] = {0, 100000, 5, 0, 0, 5, 3, 0, 0};
  zms.Floats["DISPLA2"] = {7, 0, 2e10, 0, 9, 0, 0, 0};
  zms.Floats["FSLOAD1"] = {1, -2, 3};
  zms.Ints["FSBEAMC"] = {-2, 1, 5, 2, 1, 8, 4};
  zms.Floats["LOCAXPN"] = std::vector<double>(54, 0.5);
  zms.Ints["FSEPILC"] = {0, 0, 1, 1, 5, 2, 1};
  zms.Ints["CABLCON"] = {0, 1, 1, 1, 5, 2, 1};
  zms.Ints["CONTRAC"] = {3, 0, 4};
  putZinZms("tetrahedra_extras.bin", zin, zms);
  const auto box = t::CreateDataModel();
  t::BuildBoxModel(*box, {1, 1, 1}, 2);
  putZinZms("box.bin", t::ZinFileOf(*box), t::ZmsFileOf(*box));

  Put("FsdFile", "frames.fsd", bytesOf(t::FsdFileOf(*tetrahedra, {{1, 2, 3}, {4, 5}})));
  t::TBlockFileContents open = t::FsdFileOf(*tetrahedra, {{1, 2}});
  open.Ints["GENERAL"].insert(open.Ints["GENERAL"].end(), {3, 4});
  Put("FsdFile", "open_frame.fsd", bytesOf(open));

  t::TBlockFileContents settings = t::PhaseSettingsFile();
  Put("PhaseSettingsFile", "settings.SF4", bytesOf(settings));
  settings.Ints["CALSTEP"].pop_back();
  settings.Ints["DEFORM_"].pop_back();
  settings.Ints["DYNAMIC"].pop_back();
  settings.Floats["DEFORM_"].pop_back();
  Put("PhaseSettingsFile", "short_blocks.SF4", bytesOf(settings));

  Put("UdsmParameterFile", "names.udsmoutput", "Pc\tqtStress\nVoid ratio\n\nOCR\tqtNone\tx\r\n");
  Put("UdsmParameterFile", "bom.udsmoutput", "\xEF\xBB\xBF\xCF\x83\tqtStress\n\xB5\n");
}

// Calculation step files for curves over the two tetrahedra: the three
// arrangements, plane and 3D, static and dynamic, a step without GENERAL and
// one whose MULTIPL is short.
void WriteCurveStepFileSeeds(const fs::path& ATemp) {
  namespace t = qvx::test;
  const fs::path file = ATemp / "curves";
  const auto model = t::CreateDataModel();
  t::BuildTwoTetrahedraModel(*model);
  const std::vector<std::int32_t> nodes = {1, 3, 0};
  const std::vector<std::int32_t> points = {1, 2};
  const auto put = [&](const std::string& AName, std::vector<t::TCurveStepBlocks> ASteps, t::TCurveFileArrangement A) {
    t::TCurveStepFileContents contents;
    contents.SoilNodes = nodes;
    contents.SoilStressPoints = points;
    contents.Steps = std::move(ASteps);
    t::WriteCurveStepFile(file.string(), contents, A);
    Put("CurveStepFiles", AName, ReadFile(file));
  };
  const auto step = [&](std::int32_t AStep, bool A3D, bool ADynamic) {
    return t::CurveStepOf(*model, nodes, points, AStep, 1, A3D, ADynamic);
  };
  put("single_3d_dynamic.cxx", {step(0, true, true), step(1, true, true)}, t::TCurveFileArrangement::cfaSingle);
  put("phase_2d.c01", {step(1, false, false), step(2, false, false)}, t::TCurveFileArrangement::cfaPhase);
  put("step_3d.001.cxx", {step(1, true, false)}, t::TCurveFileArrangement::cfaStep);
  auto plain = step(1, false, false);
  plain.General.reset();
  put("step_without_general.001.cxx", {plain}, t::TCurveFileArrangement::cfaStep);
  auto shortMultipliers = step(1, true, false);
  shortMultipliers.Multipliers = t::CurveMultipliers(1, 19);
  put("short_multipliers.c01", {shortMultipliers}, t::TCurveFileArrangement::cfaPhase);
  // A step's displacement no calculation writes, after a step that reads.
  auto notFinite = step(2, false, false);
  notFinite.Data["DISPLAC"].back() = Infinity();
  put("phase_not_finite.c01", {step(1, false, false), notFinite}, t::TCurveFileArrangement::cfaPhase);
  // And one beyond 1e35.
  auto beyond = step(2, false, false);
  beyond.Data["DISPLAC"].back() = BeyondBound;
  put("phase_beyond_bound.c01", {step(1, false, false), beyond}, t::TCurveFileArrangement::cfaPhase);
}

void WriteCurvePointSeeds(const fs::path& ATemp) {
  namespace t = qvx::test;
  const fs::path file = ATemp / "points";
  {
    t::CurvePointProject empty;
    empty.Points->SaveToCPS(file.string());
    Put("CpsFile", "empty.cps", ReadFile(file));
  }
  t::CurvePointProject project;
  t::AddSamplePreCalcPoints(project);
  project.Points->SaveToCPS(file.string());
  Put("CpsFile", "points.cps", ReadFile(file));
  t::WriteSamplePhaseFile(file.string(), false);
  Put("CurvePointBlocks", "phase.c01", ReadFile(file));
  t::WriteSamplePhaseFile(file.string(), true);
  Put("CurvePointBlocks", "phase_text.c01", ReadFile(file));
}

// The first byte chooses the file of step 5 the rest replaces (0 step, 1 phase, 2 groundwater file).
void WriteStepResultSeeds(const fs::path& ATemp) {
  namespace t = qvx::test;
  const fs::path file = ATemp / "step";
  const auto put = [&](const std::string& AName, char AKind, const t::TBlockFileContents& AContents) {
    t::WriteBlockFile(file.string(), AContents);
    Put("StepResults3D", AName, std::string(1, AKind) + ReadFile(file));
  };
  const auto tetrahedra = t::CreateDataModel();
  t::BuildTwoTetrahedraModel(*tetrahedra);
  t::TBlockFileContents step = t::StepFile3DOf(*tetrahedra, 5, 1);
  put("step.bin", 0, step);
  step.Header = t::StepFileHeader("UPDA CONS DYNA", "23.2");
  step.Ints["SAFETYC"] = {1, 0, 2, 7, 1, 5, 4, 9};
  step.Ints["SITGWNS"] = {1};
  step.Floats["CONTRRV"] = std::vector<double>(6, 0.25);
  step.Floats["VELACC1"] = {1.0, 2.0};
  step.Floats["ITERINF"].resize(45, 1.0);
  put("step_extras.bin", 0, step);
  t::TBlockFileContents phase = t::PhaseFile3DOf(*tetrahedra, 1);
  put("phase.bin", 1, phase);
  phase.Ints["SAFETYC"] = {2, 0, 1, 6};
  put("phase_safety.bin", 1, phase);
  put("groundwater.bin", 2, t::GroundwaterFile3DOf(*tetrahedra, 1));
  // Every block of the soil and node readers, in the step and groundwater files.
  t::TBlockFileContents full = t::StepFile3DOf(*tetrahedra, 5, 1);
  t::AddResultBlocks3D(full, *tetrahedra);
  put("step_full.bin", 0, full);
  full.Ints["PLATEPA"] = {1, 2, 0, 3, 99999, 4, 5};
  full.Floats["DISPLA2"] = {1.0, 0.0, 1.0, 0.0, 1e300, 0.0, 0.0, 0.0};
  full.Ints["IPLHIST"].resize(full.Ints["IPLHIST"].size() / 4 * 5, 1);
  put("step_full_odd.bin", 0, full);
  t::TBlockFileContents water = t::GroundwaterFile3DOf(*tetrahedra, 1);
  t::AddGroundwaterBlocks3D(water, *tetrahedra);
  put("groundwater_full.bin", 2, water);
  // Values no calculation writes: in a displacement (the step refused as it loads) and in its calculation
  // information (its summary refused too).
  t::TBlockFileContents damaged = t::StepFile3DOf(*tetrahedra, 5, 1);
  t::AddResultBlocks3D(damaged, *tetrahedra);
  damaged.Floats["UTOT___"][1] = Infinity();
  put("step_not_finite.bin", 0, damaged);
  damaged = t::StepFile3DOf(*tetrahedra, 5, 1);
  damaged.Floats["CALINFO"][1] = NaNWithPayload();
  put("step_calculation_info_not_finite.bin", 0, damaged);
  // A displacement beyond 1e35.
  damaged = t::StepFile3DOf(*tetrahedra, 5, 1);
  t::AddResultBlocks3D(damaged, *tetrahedra);
  damaged.Floats["UTOT___"][1] = BeyondBound;
  put("step_beyond_bound.bin", 0, damaged);
}

// The first byte chooses the file of the strip's step 5 the rest replaces (0
// step, 1 phase, 2 groundwater, 3 flow file).
void WriteStepResult2DSeeds(const fs::path& ATemp) {
  namespace t = qvx::test;
  const fs::path file = ATemp / "step2d";
  const auto put = [&](const std::string& AName, char AKind, const t::TBlockFile2DContents& AContents) {
    t::WriteBlockFile(file.string(), AContents);
    Put("StepResults2D", AName, std::string(1, AKind) + ReadFile(file));
  };
  const auto strip = t::CreateDataModel();
  t::BuildTriangleStripModel(*strip);
  strip->FillStructureTypeList();
  strip->GenInfo()->SetNrSideNodes(3);
  t::TBlockFile2DContents step = t::StepFile2DOf(*strip, 5, 1);
  put("step.bin", 0, step);
  step.Blocks.Header = t::StepFileHeader2D("UPDA CONS DYNA", "9.08");
  step.Blocks.Ints["NXXFILE"] = {1};
  step.Blocks.Ints["SITGWNS"] = {1};
  step.Blocks.Ints["64BVERS"] = {};
  step.Blocks.Ints["SAFETYC"] = {1, 0, 2, 5};
  step.Blocks.Floats["PPTCOPC"] = {1.5};
  step.Blocks.Floats["CAVCUTO"] = {-100.0};
  step.Blocks.Floats["PSEUDOA"] = {0.1, 0.2, 0.3};
  step.Blocks.Floats["VELACC1"] = {};
  step.Blocks.Ints["IPLHIST"].resize(step.Blocks.Ints["IPLHIST"].size() * 4 / 5);
  put("step_extras.bin", 0, step);
  strip->GenInfo()->SetNrNodes(strip->Nodes().Count());
  t::TBlockFile2DContents results = t::StepFile2DOf(*strip, 5, 1);
  t::AddResultBlocks2D(results, *strip);
  put("step_results.bin", 0, results);
  results.Blocks.Ints.erase("ELEMSWT");
  results.Blocks.Ints["SMATSET"] = {-2, 1};
  results.Blocks.Ints["PLATSET"] = {1, -1};
  results.Blocks.Ints["INTFSET"] = {1, 2};
  results.Blocks.Floats["DISPE0T"] = std::vector<double>(6 * static_cast<std::size_t>(strip->Nodes().Count()), 0.5);
  put("step_material_sets.bin", 0, results);
  {
    // Every structure kind of the strip with its structure and load blocks.
    const auto kinds = t::CreateDataModel();
    t::BuildTriangleStripModel(*kinds);
    t::AddStructureKinds2D(*kinds);
    kinds->GenInfo()->SetNrSideNodes(3);
    kinds->GenInfo()->SetNrNodes(kinds->Nodes().Count());
    t::TBlockFile2DContents structureStep = t::StepFile2DOf(*kinds, 5, 1);
    t::TBlockFile2DContents structurePhase = t::PhaseFile2DOf(*kinds, 1);
    t::TBlockFile2DContents structureWater = t::GroundwaterFile2DOf(*kinds, 1);
    t::AddStructureBlocks2D(structureStep, structurePhase, structureWater, *kinds);
    put("step_structures.bin", 0, structureStep);
    put("phase_structures.bin", 1, structurePhase);
    put("groundwater_structures.bin", 2, structureWater);
  }
  // A displacement no calculation writes: the step refused as it loads.
  t::TBlockFile2DContents damaged = t::StepFile2DOf(*strip, 5, 1);
  t::AddResultBlocks2D(damaged, *strip);
  damaged.Blocks.Floats["UTOT___"][1] = NaNWithPayload();
  put("step_not_finite.bin", 0, damaged);
  // And one beyond 1e35.
  damaged = t::StepFile2DOf(*strip, 5, 1);
  t::AddResultBlocks2D(damaged, *strip);
  damaged.Blocks.Floats["UTOT___"][1] = FarBeyondBound;
  put("step_beyond_bound.bin", 0, damaged);
  t::TBlockFile2DContents phase = t::PhaseFile2DOf(*strip, 1);
  put("phase.bin", 1, phase);
  phase.Blocks.Ints["FIXROTA"] = {1, 2};
  phase.Blocks.Ints["VISCOUS"] = {3};
  phase.Blocks.Floats["DISPLA2"] = {1, 0, 0, 2, 0, 1};
  put("phase_fixities.bin", 1, phase);
  phase.Blocks.Ints["DSGAPPR"] = {2};
  phase.Texts["DSGAPPR"] = {"Design approach 2"};
  put("phase_design_approach.bin", 1, phase);
  put("groundwater.bin", 2, t::GroundwaterFile2DOf(*strip, 1));
  t::TBlockFile2DContents water = t::GroundwaterFile2DOf(*strip, 1);
  t::AddGroundwaterBlocks2D(water, *strip);
  water.Blocks.Floats["WELLSPR"] = {1.0, 2.0, 3.0};
  water.Blocks.Ints["DRAINLA"] = {1};
  water.Blocks.Floats["DRAINLH"] = {0.5};
  water.Blocks.Floats["PHREATF"] = {0.0, 1.0, 2.0, 3.0};
  put("groundwater_full.bin", 2, water);
  put("flow.bin", 3, t::FlowFile2DOf(*strip, 1));
}

std::string BytesOf(const std::vector<std::uint8_t>& ABytes) {
  return std::string(reinterpret_cast<const char*>(ABytes.data()), ABytes.size());
}

// Picture files of every format the picture classes read, and the stored
// content of image settings (class index, then the picture) as settings store it.
void WritePictureSeeds() {
  std::vector<std::uint8_t> bmpCore(26, 0);
  bmpCore[0] = 'B', bmpCore[1] = 'M', bmpCore[14] = 12, bmpCore[18] = 4, bmpCore[20] = 3;
  std::vector<std::uint8_t> bmpInfo(54, 0);
  bmpInfo[0] = 'B', bmpInfo[1] = 'M', bmpInfo[14] = 40, bmpInfo[18] = 4;
  for (int k = 22; k < 26; ++k) bmpInfo[k] = 0xFF;  // -1 rows: top-down
  std::vector<std::uint8_t> placeable(22, 0);
  // The key, a box of 64 by 48 units and 96 units an inch.
  placeable[0] = 0xD7, placeable[1] = 0xCD, placeable[2] = 0xC6, placeable[3] = 0x9A;
  placeable[10] = 0x40, placeable[12] = 0x30, placeable[14] = 0x60;
  std::vector<std::uint8_t> plainWmf(18, 0);
  plainWmf[0] = 1, plainWmf[2] = 9;
  const std::vector<std::uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 'J', 'F',  0xFF, 0xC0, 0,   11,
                                          8,    0,    3,    0,    4, 1, 1,   0x11, 0,    0xFF, 0xD9};
  const struct {
    const char* Name;
    std::vector<std::uint8_t> Bytes;
    const TGraphicClass* Class;
  } pictures[] = {{"core.bmp", bmpCore, &TBitmap::StaticClassType()},
                  {"info.bmp", bmpInfo, &TBitmap::StaticClassType()},
                  {"enhanced.emf", sample::EmfBytes(0, 0, 3, 2), &TMetafile::StaticClassType()},
                  {"placeable.wmf", placeable, &TMetafile::StaticClassType()},
                  {"plain.wmf", plainWmf, &TMetafile::StaticClassType()},
                  {"frame.jpg", jpeg, &TJPEGImage::StaticClassType()},
                  {"stage.png", sample::PngBytes(4, 3), &TPngImage::StaticClassType()}};
  initializeStorage();
  for (const auto& picture : pictures) {
    Put("PictureHeader", picture.Name, BytesOf(picture.Bytes));
    std::unique_ptr<TGraphic> graphic = picture.Class->Create();
    TBytesStream stream(picture.Bytes);
    graphic->LoadFromStream(stream);
    QvxPtr<TQvxSettings> settings = TQvxSettings::Create(nullptr);
    settings->SetGraphic("Picture", graphic.get());
    TMemoryStream* content = settings->GetNewBlob("Picture");
    Put("PictureHeader", std::string(picture.Name) + ".image",
        std::string(reinterpret_cast<const char*>(content->Memory()), static_cast<std::size_t>(content->Size())));
  }
}

// Settings objects with a setting of every kind, in every back end (the first
// byte chooses it); one that reuses the names the object's own texts have.
void WriteSettingsObjectSeeds() {
  initializeStorage();
  const struct {
    TStorageClass Class;
    const char* Name;
  } backEnds[] = {{&THSNativeXML::StaticClassType(), "settings.xml"},
                  {&THSJSON::StaticClassType(), "settings.json"},
                  {&THSQvxBinaryXML::StaticClassType(), "settings.qvxml"}};
  QvxPtr<TQvxSettings> every = TQvxSettings::Create(nullptr);
  every->SetName("Print");
  every->SetComments("every kind");
  every->SetString("Text", "Größe <\"A\">");
  every->SetInteger("Count", -2147483647 - 1);
  every->SetDouble("Scale", 0.1);
  every->SetBoolean("Flag", true);
  TBytesStream blob(std::vector<std::uint8_t>{0, 1, 2, 0xFF});
  every->SetBLOB("Bytes", &blob);
  TPngImage png;
  png.LoadFromBytes(sample::PngBytes(4, 3));
  every->SetGraphic("Picture", &png);
  QvxPtr<TQvxSettings> reused = TQvxSettings::Create(nullptr);
  reused->SetInteger("Text", 3);  // a name the other seed gives another kind
  reused->SetDouble("Comments", 2.5);
  reused->SetBoolean("Name", true);
  reused->SetString("Metadata", "{\"a\":1}");
  std::uint8_t index = 0;
  for (const auto& backEnd : backEnds) {
    const std::pair<TQvxSettings*, const char*> objects[] = {{every.get(), "every-"}, {reused.get(), "reused-"}};
    for (const auto& [object, name] : objects) {
      THPObject* persister = THierarchicPersisters::GetPersisterForObject(object);
      std::unique_ptr<THierarchicStorage> tree = persister->BuildStorageFor(object, backEnd.Class);
      TMemoryStream stream;
      tree->SaveToStream(stream);
      Put("SettingsObject", std::string(name) + backEnd.Name,
          std::string(1, static_cast<char>(index)) +
              std::string(reinterpret_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size())));
    }
    ++index;
  }
}

// Command lines of the program as the shell tools join them.
void WriteProgramCommandLineSeeds() {
  const std::vector<std::vector<std::string>> lines = {
      {"/data/My Projects/box.q3d", "--ENABLE_NDM", "--picture=first picture.png"},
      {"--step=5", "--calltype=10", "--language=de", "--USE_LEGACY_MATERIALS=off", "strip.q2dx"},
      {"--savecommands", "commands.txt", "--saveobjects=", "@", "nosplash", "--tempdir=/tmp/x y", "--=x", "--"},
      {"--scale=1.5e-3", "--count=-2147483648", "--flag= yes ", "/dev/null", "Größe ✓"}};
  int number = 0;
  for (const auto& words : lines)
    Put("ProgramCommandLine", "line" + std::to_string(number++) + ".txt",
        JoinCommandLineArgs(words, static_cast<int>(words.size())));
  Put("ProgramCommandLine", "quoted.txt", "a\"b c\"d \"\" \"unterminated \t text");
  // The program's own options, right and wrong.
  const std::vector<std::vector<std::string>> options = {
      {"/dev/null", "--scripting-port=8080", "--paraview=out folder", "--paraview-pieces=4", "--ENABLE_NDM"},
      {"--frobnicate", "-x", "/tmp", "missing.q3d", "--scripting-port=99999", "--paraview-pieces=0"},
      {"@", "-nosplash", "/nosplash", "--savecommands", "commands.txt", "-h", "--paraview=a\"b", "--paraview-pieces=x"},
      {"--scripting-port=", "--paraview=", "--picture=box.png", "--USE_LEGACY_MATERIALS=off", "--Version"}};
  number = 0;
  for (const auto& words : options)
    Put("ProgramOptions", "line" + std::to_string(number++) + ".txt",
        JoinCommandLineArgs(words, static_cast<int>(words.size())));
}

// The sample projects' project-information files, and ones whose phases name
// steps the samples have not got (the first byte: box or strip, no file
// replaced; then the length of the file).
void WriteProjectFolderSeeds(const fs::path& ATemp) {
  const auto put = [](const std::string& AName, bool AStrip, const std::string& AInformation) {
    std::string input(1, static_cast<char>(AStrip ? 1 : 0));
    input += static_cast<char>(AInformation.size() & 0xFF);
    input += static_cast<char>((AInformation.size() >> 8) & 0xFF);
    Put("ProjectFolder", AName, input + AInformation);
  };
  for (const bool strip : {false, true}) {
    sample::TSampleProjectSpec spec;
    spec.Kind = strip ? sample::TSampleKind::skStrip : sample::TSampleKind::skBox;
    spec.Box = {1, 1, 1};
    spec.Triangles = 4;
    spec.Database = false;
    const fs::path file = sample::WriteSampleProject((ATemp / "samples").string(), strip ? "strip" : "box", spec);
    const fs::path data = file.parent_path() / (file.stem().string() + (strip ? ".q2dxdat" : ".q3dat"));
    put(strip ? "strip.bin" : "box.bin", strip, ReadFile(data / "data.vpi"));
    // The last step file with a displacement no calculation writes (not finite, or beyond 1e35): the data folder's
    // sixth file in name order (after data.000 to data.004) replaced, the project opened at the step before.
    for (const bool beyond : {false, true}) {
      TBinaryFile step((data / "data.005").string(), cmInMemory, imFullIndex);
      dynamic_cast<TFloatBlock*>(step.GetByName("UTOT___", btFloat))
          ->SetDoubleValue(1, beyond ? BeyondBound : Infinity());
      step.SaveAsBinary((ATemp / "damaged.005").string(), false);
      const std::string information = ReadFile(data / "data.vpi");
      std::string input(1, static_cast<char>((6 << 1) | (strip ? 1 : 0)));
      input += static_cast<char>(information.size() & 0xFF);
      input += static_cast<char>((information.size() >> 8) & 0xFF);
      const std::string name =
          std::string(strip ? "strip" : "box") + (beyond ? "-step-beyond-bound.bin" : "-step-not-finite.bin");
      Put("ProjectFolder", name, input + information + ReadFile(ATemp / "damaged.005"));
    }
    // The sample's framework material file, opened with the framework's materials (the first byte: box or strip).
    Put("ProjectFolderMaterialX", strip ? "strip.bin" : "box.bin",
        std::string(1, static_cast<char>(strip ? 1 : 0)) + ReadFile(data / "data.qvxml"));
  }
  const fs::path vpi = ATemp / "steps.vpi";
  sample::WriteVPIFile(vpi.string(), {{0, -1, "Initial phase [InitialPhase]", 0, 0},
                                      {1, 0, "Dig [Phase_1]", 1, 9},
                                      {2, 1, "Fill [Phase_2]", -2147483647 - 1, 2147483647},
                                      {3, 7, "Lost [Phase_3]", 5, 3}});
  put("box-steps.bin", false, ReadFile(vpi));
  put("strip-steps.bin", true, ReadFile(vpi));
}

// A sample box with two curve points chosen before the calculation and 12
// steps: the kernel's curve file of its last phase and its project database.
void WriteCurveSampleSeeds(const fs::path& ATemp) {
  sample::TSampleProjectSpec spec;
  spec.Box = {1, 1, 1};
  spec.StepsInLastPhase = 9;
  spec.CurvePoints = {2, 5};
  const fs::path file = sample::WriteSampleProject((ATemp / "curve-sample").string(), "box", spec);
  const fs::path data = file.parent_path() / (file.stem().string() + ".q3dat");
  Put("CurveStepFiles", "sample_curve_points.c02", ReadFile(data / "data.c02"));
  Put("ProjectDatabase", "box-curve-points.db", ReadFile(data / "data.db"));
}

}  // namespace write_seeds

int main(int argc, char** argv) {
  using namespace write_seeds;
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <seeds folder>\n", argv[0]);
    return 2;
  }
  gOut = argv[1];
  qvx::initializeDataModel();
  const fs::path temp = fs::temp_directory_path() / ("qvx-seeds-" + std::to_string(::getpid()));
  fs::create_directories(temp);
  try {
    WriteStorageSeeds();
    WriteRegistrySeeds(temp);
    WriteProjectSeeds(temp);
    WriteCalculatedResultsSeeds(temp);
    WriteBlockFileSeeds(temp);
    WriteInputFileSeeds(temp);
    WriteMeshFileSeeds(temp);
    WriteViewSettingsSeeds();
    WriteStoredViewSeeds();
    WriteCalculationLogSeeds(temp);
    WriteResultSideFileSeeds(temp);
    WriteCurveStepFileSeeds(temp);
    WriteCurvePointSeeds(temp);
    WriteStepResultSeeds(temp);
    WriteStepResult2DSeeds(temp);
    WriteParaViewPiecesSeeds(temp);
    WritePictureSeeds();
    WriteSettingsObjectSeeds();
    WriteProgramCommandLineSeeds();
    WriteProjectFolderSeeds(temp);
    WriteCurveSampleSeeds(temp);
  } catch (const qvx::Exception& e) {
    std::fprintf(stderr, "%s\n", e.Message().c_str());
    fs::remove_all(temp);
    return 1;
  }
  fs::remove_all(temp);
  qvx::finalizeDataModel();
  return 0;
}
