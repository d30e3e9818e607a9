// ResultViewer3D: the results viewer. The program reads its command line
// through the process-wide parser. With a display and nothing to write it runs
// its start sequence: the units, the start-up handler (language, single-instance
// guard, splash), the text tables and the main window, which opens the first
// project named or, without one, shows the start page. The catalogue keys
// (--savecommands=FILE, --saveobjects=FILE) run the same start up to the
// handler, which writes them and ends the run, with or without a display.
// Otherwise the program starts its units and opens the
// projects named on it without windows (on the file route, or on the database
// route with --ENABLE_NDM), says what it loaded and writes the first picture of
// a project (its total displacements, or the cross section of --cross-section)
// where --picture=FILE says (PNG or JPEG by the name's extension), or, without a
// display and without the key, of every project to "<project name>.png" in the
// current folder.
//
// Its exit status: 0 when it did all it was asked, 1 when a project could not
// be opened or a picture not written (or the display offers no OpenGL for the
// main window), 2 when the command line is wrong (an unknown option, a project
// file that does not exist, a folder in place of one, a key without its value);
// a wrong command line opens nothing. Each failure is said once, on the error
// output.
//
// --paraview=FOLDER exports each opened project to ParaView files in FOLDER
// (the command "__exportparaview FOLDER all" of the project) and prints the
// command's result; a failed export makes the exit status 1. Such a run writes
// pictures only where --picture asks.
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "apps/ResultViewer3D/ProgramStart.h"
#include "apps/headless/HeadlessCrossSectionPicture.h"
#include "apps/headless/HeadlessStructuresPicture.h"
#include "apps/headless/HeadlessStructuralForcesPicture.h"
#include "model/datamodel/MshGeometry.h"
#include "apps/headless/HeadlessPicture.h"
#include "apps/headless/HeadlessProject.h"
#include "apps/headless/HeadlessScripting.h"
#include "apps/units/Units.h"
#include "core/CrashReport.h"
#include "core/HiddenSettings.h"
#include "core/ParametersParser.h"
#include "core/ProgramOptions.h"
#include "features/export/ParaViewExport.h"
#include "features/export/VtkXmlWriter.h"
#include "commands/QvxInterpreter.h"
#include "platform/os/LargePages.h"
#include "runtime/AsciiText.h"
#include "runtime/Format.h"
#include "objects/ObjectAccessors.h"
#include "objects/QvxObservableObject.h"
#include "platform/os/Prompts.h"
#include "platform/os/ProcessInfo.h"
#include "selftest/RuntimeChecks.h"
#include "selftest/SelfTestFramework.h"
#include "selftest/TestCoverage.h"
#include "ui/views/OpenProjectController.h"

namespace main_detail {

constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

void printUsage() {
  std::printf(
      "ResultViewer3D %s\n"
      "usage: ResultViewer3D [project file ...] [--key[=value] ...]\n"
      "  project file     open it without windows and describe what was loaded\n"
      "  --ENABLE_NDM     open projects from their project database\n"
      "  --picture=FILE   write the first picture of the (first) project to FILE, a .png or .jpg (.jpeg)\n"
      "                   file; without a display and without this key each project's goes to\n"
      "                   <project name>.png in the current folder\n"
      "  --cross-section=TEXT  with --picture: the picture of that cross section instead, given as\n"
      "                   \"cstHorizontal 1.5\" (a height) or \"cst3DLine 0 0 0 6 6 3\" (two points)\n"
      "  --structural-forces=TEXT  with --picture: the structural forces along a centre line through\n"
      "                   two points instead, \"x1 y1 z1 x2 y2 z2\" in 3D (volume piles) or \"x1 y1 x2 y2\"\n"
      "                   in 2D (volume plates)\n"
      "  --structures     with --picture: the picture of the structures view of the project's plates\n"
      "                   (without plates, of the structures of its first structure's kind) instead;\n"
      "                   with --cross-section, that cut's picture with the structures it crosses on it\n"
      "  --paraview=FOLDER  export each project's results to ParaView files in FOLDER\n"
      "                   (\"<project name> - ParaViewExport\" in it)\n"
      "  --paraview-pieces=N  with --paraview: each step's data sets in N pieces (1 to 256), .pvtu\n"
      "                   files that parallel readers (pvserver under MPI) share out\n"
      "  --run-testsuite  run the program's self tests, write TestResults<version>.txt beside the\n"
      "                   program and end with the number of failures (at most 255)\n"
      "  --version        print the version and end\n"
      "  -h, --help       print this text and end\n"
      "  --savecommands=FILE  write the catalogue of commands to FILE and end\n"
      "  --scripting-port=N   after opening the projects, serve remote scripting on port N (1000 to\n"
      "                   65535) of 127.0.0.1 until ended (Ctrl+C); the password is the file\n"
      "                   remote-scripting.secret beside the registry files, else the derived default\n"
      "  --saveobjects=FILE   write the catalogue of objects and their properties to FILE and end\n"
      "  --<TOGGLE>[=on|off]  switch a hidden toggle for this run\n"
      "  --exit-after-first-frame  with a display: print when the first view has painted, then end\n"
      "  --exit-when-shown    with a display: print when the main window is shown, then end\n"
      "  -nosplash, /nosplash  start without the splash window\n"
      "  @                    started by the input program, which sends the project to open\n"
      "exit status: 0 done, 1 a project or picture failed, 2 the command line is wrong\n"
      "\n"
      "With a display (DISPLAY or WAYLAND_DISPLAY) and no --picture, --paraview or --scripting-port the\n"
      "first project opens in the main window; otherwise projects open without windows and the program\n"
      "describes what it loaded.\n",
      QVX_VERSION_TEXT);
}

// Where the first pictures go: the file of --picture for the first project,
// or, without a display, "<project name>.png" for each project; none else.
struct TPictureRequest {
  bool Keyed = false;
  std::string FileName;
  bool Display = false;
  // A run that exports to ParaView writes pictures only where asked.
  bool Exporting = false;
  // The picture is of this cross section (--cross-section).
  std::optional<qvx::TCrossSectionPoints> CrossSection;
  // The picture is of the structural forces along this line (--structural-forces), read per project.
  std::optional<std::string> StructuralForces;
  // The picture is of the structures view of the project's plates (--structures).
  bool Structures = false;

  bool Wanted(std::size_t AProjectIndex) const { return Keyed ? AProjectIndex == 0 : !Display && !Exporting; }
};

// Writes the first picture of the opened project; what to say of it (where
// it went, or on the error output why it was not written) is told after the
// project's description.
struct TPictureOutcome {
  bool Written = false;
  std::string Message;
};
TPictureOutcome writePicture(const qvx::THeadlessOpenResult& AOpened, const std::string& AProjectFile,
                             const TPictureRequest& ARequest, std::optional<qvx::THeadlessGui>& AGui) {
  const std::string project = std::filesystem::path(AProjectFile).filename().string();
  try {
    const std::string file = ARequest.Keyed ? ARequest.FileName : qvx::DefaultPictureFileName(*AOpened.Manager);
    if (!AGui) AGui.emplace();
    if (ARequest.StructuralForces) {
      const bool is3D = AOpened.Manager->DataModel() && AOpened.Manager->DataModel()->Is3D();
      qvx::THeadlessStructuralForcesPicture picture(*AOpened.Manager,
                                                    qvx::ParseStructuralForcesLine(*ARequest.StructuralForces, is3D));
      picture.WriteToFile(file);
      return {true, qvx::Format("Wrote the structural-forces picture of %s to %s\n",
                                {project, std::filesystem::absolute(file).string()})};
    }
    if (ARequest.Structures && !ARequest.CrossSection) {
      qvx::THeadlessStructuresPicture picture(*AOpened.Manager);
      picture.WriteToFile(file);
      return {true, qvx::Format("Wrote the structures picture of %s to %s\n",
                                {project, std::filesystem::absolute(file).string()})};
    }
    if (ARequest.CrossSection) {
      qvx::THeadlessCrossSectionPicture picture(*AOpened.Manager, *ARequest.CrossSection,
                                                qvx::THeadlessCrossSectionPicture::kWidth,
                                                qvx::THeadlessCrossSectionPicture::kHeight, ARequest.Structures);
      picture.WriteToFile(file);
      return {true, qvx::Format("Wrote the cross-section picture of %s to %s\n",
                                {project, std::filesystem::absolute(file).string()})};
    }
    qvx::THeadlessPicture picture(*AOpened.Manager);
    picture.WriteToFile(file);
    // Without the key the file is the program's choice, made because there is no display to show the project on.
    return {true,
            qvx::Format("%s the first picture of %s to %s\n", {ARequest.Keyed ? "Wrote" : "No display: wrote", project,
                                                               std::filesystem::absolute(file).string()})};
  } catch (const std::exception& E) {
    return {false, qvx::Format("ResultViewer3D: the first picture of %s was not written: %s\n",
                               {project, qvx::UserMessageText(E.what())})};
  }
}

// Exports the opened project to ParaView files in AFolder through its command;
// what to say of it, and whether it succeeded.
TPictureOutcome exportToParaView(const qvx::THeadlessOpenResult& AOpened, const std::string& AProjectFile,
                                 const std::string& AFolder) {
  const std::string project = std::filesystem::path(AProjectFile).filename().string();
  auto* interpreter = dynamic_cast<qvx::TQvxInterpreter*>(AOpened.Manager->Interpreter());
  if (!interpreter) return {false, "ResultViewer3D: " + project + " has no command interpreter to export with\n"};
  std::int32_t position = 0;
  std::string message, comments;
  const std::string line = "__exportparaview \"" + AFolder + "\" \"all\"";
  const bool done = interpreter->Interpret(line, position, message, comments);
  const std::string said = qvx::UserMessageText(message);
  if (!done) return {false, qvx::Format("ResultViewer3D: the ParaView export of %s failed: %s\n", {project, said})};
  return {true, qvx::Format("Exported %s to ParaView files in %s%s\n",
                            {project, std::filesystem::absolute(AFolder).string(), said.empty() ? "" : ": " + said})};
}

// Writes the messages the program's prompts took since the last call, each
// once, but for those that only repeat AAlreadySaid (a failed open's problems,
// which the open reports itself).
void sayPrompts(qvx::THeadlessPromptService& APrompts, const std::string& AAlreadySaid = {}) {
  std::fflush(stdout);
  for (const qvx::TPromptRequest& request : APrompts.Requests()) {
    const std::string text = qvx::UserMessageText(request.Text);
    if (!AAlreadySaid.empty() && AAlreadySaid.find(text) != std::string::npos) continue;
    const std::string line = "ResultViewer3D: " + qvx::UserMessageText(request.Caption) + ": " + text + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
  }
  APrompts.ClearRequests();
}

// Prints a text on the output, or on the error output when it tells of a
// failure, after all that went to the output before it.
void say(const std::string& AText, bool AOnTheOutput) {
  if (AOnTheOutput) {
    std::fputs(AText.c_str(), stdout);
    return;
  }
  std::fflush(stdout);
  std::fputs(AText.c_str(), stderr);
}

// Opens each project without windows, describes it and writes the pictures
// asked for; false when one failed.
bool openProjects(const std::vector<std::string>& AFiles, const TPictureRequest& APictures,
                  const std::optional<std::string>& AParaViewFolder, qvx::THeadlessPromptService& APrompts,
                  std::vector<qvx::THeadlessOpenResult>* AKept = nullptr) {
  bool succeeded = true;
  const qvx::TProjectRoute route =
      qvx::GetHiddenSetting("ENABLE_NDM") ? qvx::TProjectRoute::prDatabase : qvx::TProjectRoute::prFiles;
  std::optional<qvx::THeadlessGui> gui;
  for (std::size_t i = 0; i < AFiles.size(); ++i) {
    qvx::THeadlessOpenResult result = qvx::OpenProjectHeadless(AFiles[i], route);
    sayPrompts(APrompts, result.Problems);
    // The picture before the description: what each needs beyond the open is not held at once.
    std::optional<TPictureOutcome> picture;
    if (result.Loaded && APictures.Wanted(i)) {
      // What the open freed on the loading threads goes back to the system before the picture's scene and
      // frame buffers are made.
      ::malloc_trim(0);
      picture = writePicture(result, AFiles[i], APictures, gui);
      // The drawing's scene, frame buffers and driver buffers are freed by now, but the
      // allocator keeps their pages; they go back to the system before the description
      // loads the stresses, so that the two do not add up.
      ::malloc_trim(0);
    }
    // A run that keeps the project (serving) or exports it reads on after the description: the stresses'
    // group is loaded for it. Otherwise the run ends here and their ranges are read without the group.
    const std::string text =
        qvx::DescribeOpenedProject(result, AKept || AParaViewFolder ? qvx::TDescriptionStresses::dsLoadGroup
                                                                    : qvx::TDescriptionStresses::dsReadOnly);
    say(text, result.Loaded);
    sayPrompts(APrompts);
    succeeded = succeeded && result.Loaded;
    if (picture) {
      say(picture->Message, picture->Written);
      succeeded = succeeded && picture->Written;
    }
    if (result.Loaded && AParaViewFolder) {
      const TPictureOutcome exported = exportToParaView(result, AFiles[i], *AParaViewFolder);
      sayPrompts(APrompts);
      say(exported.Message, exported.Written);
      succeeded = succeeded && exported.Written;
    }
    if (AKept) AKept->push_back(std::move(result));
  }
  return succeeded;
}

// The pictures the command line asks for, checked before any project is
// opened (a file type it cannot write, a folder that does not exist, no usable
// OpenGL driver). Raises with the reason; ABadRequest tells whether the command
// line is at fault.
TPictureRequest pictureRequest(const qvx::TParametersParser& AParser, bool& ABadRequest) {
  TPictureRequest request;
  request.Keyed = AParser.HasKey("picture");
  request.FileName = AParser.GetParamValue("picture", "");
  request.Display = qvx::HasDisplay();
  request.Exporting = AParser.HasKey("paraview");
  ABadRequest = true;
  if (request.Keyed && request.FileName.empty()) throw qvx::Exception("--picture needs a file name (--picture=FILE)");
  if (request.Keyed) qvx::CheckPictureFileType(request.FileName);
  if (AParser.HasKey("cross-section")) {
    if (!request.Keyed) throw qvx::Exception("--cross-section needs --picture=FILE to write its picture to");
    request.CrossSection = qvx::ParseCrossSectionText(AParser.GetParamValue("cross-section", ""));
  }
  if (AParser.HasKey("structural-forces")) {
    if (!request.Keyed) throw qvx::Exception("--structural-forces needs --picture=FILE to write its picture to");
    if (request.CrossSection)
      throw qvx::Exception("--structural-forces and --cross-section ask for different pictures");
    request.StructuralForces = AParser.GetParamValue("structural-forces", "");
  }
  if (AParser.HasKey("structures")) {
    if (!request.Keyed) throw qvx::Exception("--structures needs --picture=FILE to write its picture to");
    if (request.StructuralForces)
      throw qvx::Exception("--structures asks for another picture than --structural-forces");
    request.Structures = true;
  }
  ABadRequest = false;
  if (request.Keyed) qvx::CheckPictureFolder(request.FileName);
  if (request.Keyed || (!request.Display && !request.Exporting)) qvx::CheckPictureDriver();
  return request;
}

int run(const qvx::TParametersParser& AParser, qvx::THeadlessPromptService& APrompts) {
  if (AParser.HasKey("version")) {
    std::printf("ResultViewer3D %s\n", QVX_VERSION_TEXT);
    return 0;
  }
  qvx::TProgramOptions line = qvx::ReadProgramOptions(AParser);
  if (line.Help || AParser.HasKey("help")) {
    printUsage();
    return 0;
  }
  if (AParser.SourceParametersCount() == 0) {
    printUsage();
    return 0;
  }
  const bool serving = line.Serving;
  const int port = line.ScriptingPort;
  const bool selfTests = AParser.HasKey("run-testsuite") && qvx::DetermineProductMode() == qvx::TProjectMode::pmBeta;
  if (line.ProjectFiles.empty() && line.Problems.empty() && !serving && !selfTests)
    line.Problems.push_back(AParser.HasKey("picture") ? "--picture needs a project file to make the picture of"
                                                      : "no project file named");
  qvx::ReadParaViewOptions(AParser, qvx::vtk_xml_writer::MaxPieceCount, line);
  if (line.ParaViewPieces > 0) qvx::SetParaViewExportPiecesOfThisRun(line.ParaViewPieces);
  const std::optional<std::string>& paraview = line.ParaViewFolder;
  std::vector<std::string>& problems = line.Problems;
  TPictureRequest pictures;
  if (problems.empty() && (!serving || AParser.HasKey("picture"))) {
    bool badRequest = false;
    try {
      pictures = pictureRequest(AParser, badRequest);
    } catch (const std::exception& E) {
      if (!badRequest) {
        std::fprintf(stderr, "ResultViewer3D: %s\n", qvx::UserMessageText(E.what()).c_str());
        return kExitFailed;
      }
      problems.push_back(E.what());
    }
  }
  if (!problems.empty()) {
    for (const std::string& problem : problems)
      std::fprintf(stderr, "ResultViewer3D: %s\n", qvx::UserMessageText(problem).c_str());
    std::fprintf(stderr, "Try \"ResultViewer3D --help\".\n");
    return kExitUsage;
  }
  // The program's own self tests (not with HIDE_BETA_DETAILS), their result file beside the executable.
  if (selfTests) {
    qvx::initializeSelfTests();
    qvx::RegisterSelfTests();
    const int code = qvx::RunSelfTests(qvx::SelfTestResultFileName(qvx::GetExecutableFolder(), QVX_VERSION_TEXT));
    qvx::FinalizeSelfTests();
    qvx::finalizeSelfTests();
    return code;
  }
  if (serving) {
    // A served run writes a picture only when asked for one.
    if (!pictures.Keyed) pictures.Display = true;
    std::vector<qvx::THeadlessOpenResult> kept;
    const bool opened = openProjects(line.ProjectFiles, pictures, paraview, APrompts, &kept);
    if (!opened) return kExitFailed;
    const qvx::TProjectRoute route =
        qvx::GetHiddenSetting("ENABLE_NDM") ? qvx::TProjectRoute::prDatabase : qvx::TProjectRoute::prFiles;
    return qvx::ServeScriptingHeadless(port, std::move(kept), route) == 0 ? 0 : kExitFailed;
  }
  const bool opened = openProjects(line.ProjectFiles, pictures, paraview, APrompts);
  return opened ? 0 : kExitFailed;
}

// True when a catalogue key names its file: the run writes the catalogues and ends.
bool asksForCatalogues(const qvx::TParametersParser& AParser) {
  for (const char* key : {"savecommands", "saveobjects"}) {
    if (!AParser.HasKey(key)) continue;
    if (!AParser.GetParamValue(key, "").empty()) return true;
    const std::string word = std::string("--") + key;
    for (int i = 0; i + 1 < AParser.SourceParametersCount(); ++i)
      if (qvx::SameTextAscii(AParser.GetSourceParameter(i), word) &&
          AParser.GetSourceParameter(i + 1).rfind("-", 0) != 0)
        return true;
  }
  return false;
}

// True when the run is for the main window: a display, nothing to write or
// serve, and a command line without faults (those are told by the run without windows).
bool wantsMainWindow(const qvx::TParametersParser& AParser) {
  if (!qvx::HasDisplay()) return false;
  for (const char* key : {"picture", "cross-section", "paraview", "scripting-port", "version", "help"})
    if (AParser.HasKey(key)) return false;
  const qvx::TProgramOptions line = qvx::ReadProgramOptions(AParser);
  return !line.Help && line.Problems.empty();
}

}  // namespace main_detail

// The restart for the huge-page heap is made at load, before the libraries' initializers run.
QVX_RESTART_WITH_LARGE_PAGE_HEAP_AT_LOAD;

int main() {
  const auto started = std::chrono::steady_clock::now();
  // Before anything is allocated: a loaded model's many small objects come from
  // a heap in huge pages (this may start the program once more).
  qvx::UseLargePagesForTheHeap();
  qvx::MapLargeHeapBlocksAlways();
  // An exception that ends the program and a fatal signal leave their call stack (the window's start keeps
  // the signal's for the next start).
  qvx::InstallCrashHandlers();
  // The messages of the units come out once, in the program's words, where the run is.
  const auto prompts = std::make_shared<qvx::THeadlessPromptService>(false);
  qvx::SetPromptService(prompts);
  int status = main_detail::kExitFailed;
  try {
    const auto& parser = qvx::TParametersParser::GetParser();
    // Projects open on the framework's materials, with windows or without; the classic material file and
    // its forms are used when the user switches USE_LEGACY_MATERIALS on (--USE_LEGACY_MATERIALS, its
    // toggle file or setting).
    const bool catalogues = main_detail::asksForCatalogues(parser);
    const bool window = !catalogues && main_detail::wantsMainWindow(parser);
    if (catalogues || window) {
      qvx::TProgramStartOptions options;
      options.Started = started;
      options.ExitAfterFirstFrame = parser.HasKey("exit-after-first-frame");
      options.ExitWhenShown = parser.HasKey("exit-when-shown");
      options.CataloguesOnly = catalogues;
      status = qvx::RunProgramStart(options);
      main_detail::sayPrompts(*prompts);
      return status;
    }
    qvx::initializeUnits();
    status = main_detail::run(parser, *prompts);
    main_detail::sayPrompts(*prompts);
    qvx::finalizeUnits();
  } catch (const std::exception& e) {
    main_detail::sayPrompts(*prompts);
    std::fprintf(stderr, "ResultViewer3D: %s\n", qvx::UserMessageText(e.what()).c_str());
    status = main_detail::kExitFailed;
  }
  return status;
}
