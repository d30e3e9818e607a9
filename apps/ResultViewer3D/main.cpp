// ResultViewer3D: the results viewer. The program starts its units, reads its
// command line through the process-wide parser and, until the viewer's windows
// exist, opens the projects named on it without windows (on the file route, or
// on the database route with --ENABLE_NDM), says what it loaded and writes the
// first picture of a project (its total displacements) where --picture=FILE
// says, or, without a display and without the key, of every project to
// "<project name>.png" in the current folder; or else it says what it was asked
// and what it can do so far.
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "apps/headless/HeadlessPicture.h"
#include "apps/headless/HeadlessProject.h"
#include "apps/units/Units.h"
#include "core/HiddenSettings.h"
#include "core/ParametersParser.h"
#include "platform/os/LargePages.h"
#include "runtime/AsciiText.h"
#include "runtime/Format.h"
#include "objects/ObjectAccessors.h"
#include "objects/QvxObservableObject.h"

namespace main_detail {

void printUsage() {
  std::printf(
      "ResultViewer3D %s\n"
      "usage: ResultViewer3D [project file ...] [--key[=value] ...]\n"
      "  project file     open it without windows and describe what was loaded\n"
      "  --ENABLE_NDM     open projects from their project database\n"
      "  --picture=FILE   write the first picture of the (first) project to FILE (PNG); without a\n"
      "                   display and without this key each project's goes to <project name>.png\n"
      "  --version        print the version and end\n"
      "  --help           print this text and end\n"
      "  --savecommands=FILE  write the catalogue of commands to FILE and end\n"
      "  --saveobjects=FILE   write the catalogue of objects and their properties to FILE and end\n"
      "  --<TOGGLE>[=on|off]  switch a hidden toggle for this run\n",
      QVX_VERSION_TEXT);
}

void describeCommandLine(const qvx::TParametersParser& parser) {
  for (const auto& file : parser.ExistingFileNames()) std::printf("file on the command line: %s\n", file.c_str());
  for (const auto& kv : parser.ParameterKeyValues()) {
    if (kv.Value().empty()) std::printf("key: %s\n", kv.Key().c_str());
    else std::printf("key: %s = %s\n", kv.Key().c_str(), kv.Value().c_str());
  }
}

// The file named by a catalogue key: its value ("--savecommands=out.txt"), else
// the word after the key ("--savecommands out.txt") unless that is a key itself.
std::string catalogueFileName(const qvx::TParametersParser& parser, std::string_view key) {
  std::string value = parser.GetParamValue(key, "");
  if (!value.empty()) return value;
  const std::string word = "--" + std::string(key);
  for (int i = 0; i + 1 < parser.SourceParametersCount(); ++i)
    if (qvx::SameTextAscii(parser.GetSourceParameter(i), word)) {
      const std::string& next = parser.GetSourceParameter(i + 1);
      return next.rfind("--", 0) == 0 ? std::string() : next;
    }
  return std::string();
}

// Writes the catalogues the command line asks for; false when it asks for none.
// Raises when a file name is missing or a file cannot be written.
bool writeCatalogues(const qvx::TParametersParser& parser) {
  struct Catalogue {
    const char* key;
    const char* what;
    void (*write)(const std::string&);
  };
  static const Catalogue catalogues[] = {
      {"savecommands", "command", [](const std::string& file) { qvx::TObjectAccessors::SaveCommands(file); }},
      {"saveobjects", "object",
       [](const std::string& file) { qvx::TQvxObservableObject::SaveRegisteredObjectsAndProperties(file); }},
  };
  bool asked = false;
  for (const Catalogue& catalogue : catalogues) {
    if (!parser.HasKey(catalogue.key)) continue;
    asked = true;
    const std::string fileName = catalogueFileName(parser, catalogue.key);
    if (fileName.empty()) throw qvx::Exception(std::string("--") + catalogue.key + " needs a file name");
    catalogue.write(fileName);
    std::printf("%s catalogue written to %s\n", catalogue.what, fileName.c_str());
  }
  return asked;
}

// Where the first pictures go: the file of --picture for the first project,
// or, without a display, "<project name>.png" for each project; none else.
struct TPictureRequest {
  bool Keyed = false;
  std::string FileName;
  bool Display = false;

  bool Wanted(std::size_t AProjectIndex) const { return Keyed ? AProjectIndex == 0 : !Display; }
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
    qvx::THeadlessPicture picture(*AOpened.Manager);
    picture.WriteToFile(file);
    return {true,
            qvx::Format("%s the first picture of %s to %s\n", {ARequest.Display ? "Wrote" : "No display: wrote",
                                                               project, std::filesystem::absolute(file).string()})};
  } catch (const std::exception& E) {
    return {false, qvx::Format("ResultViewer3D: the first picture of %s was not written: %s\n", {project, E.what()})};
  }
}

// The words of the command line that name no key and no existing file, but
// for the start marks "@" and "nosplash": project files that are missing.
std::vector<std::string> missingProjectFiles(const qvx::TParametersParser& AParser) {
  std::vector<std::string> missing;
  const std::vector<std::string>& existing = AParser.ExistingFileNames();
  for (int i = 0; i < AParser.SourceParametersCount(); ++i) {
    const std::string& word = AParser.GetSourceParameter(i);
    if (word.empty() || word.rfind("--", 0) == 0 || word == "@" || qvx::SameTextAscii(word, "nosplash")) continue;
    if (std::find(existing.begin(), existing.end(), word) == existing.end()) missing.push_back(word);
  }
  return missing;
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
// asked for; false when one failed or a named project file is missing.
bool openProjects(const qvx::TParametersParser& AParser, const TPictureRequest& APictures) {
  const std::vector<std::string>& AFiles = AParser.ExistingFileNames();
  bool succeeded = true;
  for (const std::string& missing : missingProjectFiles(AParser)) {
    std::fprintf(stderr, "ResultViewer3D: the project file %s does not exist\n", missing.c_str());
    succeeded = false;
  }
  const qvx::TProjectRoute route =
      qvx::GetHiddenSetting("ENABLE_NDM") ? qvx::TProjectRoute::prDatabase : qvx::TProjectRoute::prFiles;
  std::optional<qvx::THeadlessGui> gui;
  for (std::size_t i = 0; i < AFiles.size(); ++i) {
    const qvx::THeadlessOpenResult result = qvx::OpenProjectHeadless(AFiles[i], route);
    // The picture before the description: what each needs beyond the open is not held at once.
    std::optional<TPictureOutcome> picture;
    if (result.Loaded && APictures.Wanted(i)) {
      picture = writePicture(result, AFiles[i], APictures, gui);
      // The drawing's scene, frame buffers and driver buffers are freed by now, but the
      // allocator keeps their pages; they go back to the system before the description
      // loads the stresses, so that the two do not add up.
      ::malloc_trim(0);
    }
    const std::string text = qvx::DescribeOpenedProject(result);
    say(text, result.Loaded);
    succeeded = succeeded && result.Loaded;
    if (picture) {
      say(picture->Message, picture->Written);
      succeeded = succeeded && picture->Written;
    }
  }
  return succeeded;
}

// The pictures the command line asks for, checked before any project is
// opened (a folder that does not exist, no usable OpenGL driver). Raises with
// the reason.
TPictureRequest pictureRequest(const qvx::TParametersParser& AParser) {
  TPictureRequest request;
  request.Keyed = AParser.HasKey("picture");
  request.FileName = AParser.GetParamValue("picture", "");
  request.Display = qvx::HasDisplay();
  if (request.Keyed && request.FileName.empty()) throw qvx::Exception("--picture needs a file name (--picture=FILE)");
  if (request.Keyed && AParser.ExistingFileNames().empty() && missingProjectFiles(AParser).empty())
    throw qvx::Exception("--picture needs a project file to make the picture of");
  if (request.Keyed) qvx::CheckPictureFolder(request.FileName);
  if (request.Keyed || !request.Display) qvx::CheckPictureDriver();
  return request;
}

}  // namespace main_detail

int main() {
  // Before anything is allocated: a loaded model's many small objects come from
  // a heap in huge pages (this may start the program once more).
  qvx::UseLargePagesForTheHeap();
  try {
    const auto& parser = qvx::TParametersParser::GetParser();
    // Until the material framework reads its files, projects open with the classic material file.
    if (!parser.ExistingFileNames().empty()) qvx::SetHiddenSetting(qvx::UseLegacyMaterialsSetting, true);
    qvx::initializeUnits();
    if (main_detail::writeCatalogues(parser)) {
      // The catalogues are all this run was asked for.
    } else if (parser.HasKey("version")) {
      std::printf("ResultViewer3D %s\n", QVX_VERSION_TEXT);
    } else if (parser.HasKey("help")) {
      main_detail::printUsage();
    } else if (!parser.ExistingFileNames().empty() || parser.HasKey("picture")) {
      const bool opened = main_detail::openProjects(parser, main_detail::pictureRequest(parser));
      qvx::finalizeUnits();
      return opened ? 0 : 1;
    } else {
      main_detail::printUsage();
      main_detail::describeCommandLine(parser);
      std::printf(
          "\nThis build opens calculated projects without windows (name a project file) and describes what it\n"
          "loaded; it shows no window yet.\n");
    }
    qvx::finalizeUnits();
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ResultViewer3D: %s\n", e.what());
    return 1;
  }
}
