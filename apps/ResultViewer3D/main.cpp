// ResultViewer3D: the results viewer. The program starts its units, reads its
// command line through the process-wide parser and, until the viewer's windows
// exist, opens the projects named on it without windows (on the file route, or
// on the database route with --ENABLE_NDM) and says what it loaded, or else
// says what it was asked and what it can do so far.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "apps/headless/HeadlessProject.h"
#include "apps/units/Units.h"
#include "core/HiddenSettings.h"
#include "core/ParametersParser.h"
#include "platform/os/LargePages.h"
#include "runtime/AsciiText.h"
#include "objects/ObjectAccessors.h"
#include "objects/QvxObservableObject.h"

namespace main_detail {

void printUsage() {
  std::printf(
      "ResultViewer3D %s\n"
      "usage: ResultViewer3D [project file ...] [--key[=value] ...]\n"
      "  project file     open it without windows and describe what was loaded\n"
      "  --ENABLE_NDM     open projects from their project database\n"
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

// Opens each project without windows and describes it; false when one failed.
bool openProjects(const std::vector<std::string>& AFiles) {
  const qvx::TProjectRoute route =
      qvx::GetHiddenSetting("ENABLE_NDM") ? qvx::TProjectRoute::prDatabase : qvx::TProjectRoute::prFiles;
  bool opened = true;
  for (const std::string& file : AFiles) {
    const qvx::THeadlessOpenResult result = qvx::OpenProjectHeadless(file, route);
    const std::string text = qvx::DescribeOpenedProject(result);
    std::fputs(text.c_str(), result.Loaded ? stdout : stderr);
    opened = opened && result.Loaded;
  }
  return opened;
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
    } else if (!parser.ExistingFileNames().empty()) {
      const bool opened = main_detail::openProjects(parser.ExistingFileNames());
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
