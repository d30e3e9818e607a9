// ResultViewer3D: the results viewer. The program starts its units, reads its
// command line through the process-wide parser and, until the viewer's windows
// exist, says what it was asked and what it can do so far.
#include <cstdio>
#include <exception>
#include <string>

#include "apps/units/Units.h"
#include "core/ParametersParser.h"
#include "platform/os/LargePages.h"
#include "runtime/AsciiText.h"
#include "objects/ObjectAccessors.h"
#include "objects/QvxObservableObject.h"

namespace main_detail {

void printUsage() {
  std::printf(
      "ResultViewer3D %s\n"
      "usage: ResultViewer3D [project file] [--key[=value] ...]\n"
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

}  // namespace main_detail

int main() {
  // Before anything is allocated: a loaded model's many small objects come from
  // a heap in huge pages (this may start the program once more).
  qvx::UseLargePagesForTheHeap();
  try {
    qvx::initializeUnits();
    const auto& parser = qvx::TParametersParser::GetParser();
    if (main_detail::writeCatalogues(parser)) {
      // The catalogues are all this run was asked for.
    } else if (parser.HasKey("version")) {
      std::printf("ResultViewer3D %s\n", QVX_VERSION_TEXT);
    } else if (parser.HasKey("help")) {
      main_detail::printUsage();
    } else {
      main_detail::printUsage();
      main_detail::describeCommandLine(parser);
      std::printf(
          "\nThis build has the runtime layer, the core utilities, the observable object model, structured\n"
          "storage (XML, JSON, binary XML), the project environment and data-model tables and the first parts\n"
          "of the calculation model; it opens no project and shows no window yet.\n");
    }
    qvx::finalizeUnits();
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ResultViewer3D: %s\n", e.what());
    return 1;
  }
}
