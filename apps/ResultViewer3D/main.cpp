// ResultViewer3D: the results viewer. The program starts its units, reads its
// command line through the process-wide parser and, until the viewer's windows
// exist, says what it was asked and what it can do so far.
#include <cstdio>
#include <exception>
#include <string>

#include "apps/units/Units.h"
#include "core/ParametersParser.h"

namespace main_detail {

void printUsage() {
  std::printf(
      "ResultViewer3D %s\n"
      "usage: ResultViewer3D [project file] [--key[=value] ...]\n"
      "  --version        print the version and end\n"
      "  --help           print this text and end\n"
      "  --<TOGGLE>[=on|off]  switch a hidden toggle for this run\n",
      QVX_VERSION_TEXT);
}

void describeCommandLine(const qvx::TParametersParser& parser) {
  for (const auto& file : parser.ExistingFileNames()) std::printf("file on the command line: %s\n", file.c_str());
  for (const auto& kv : parser.ParameterKeyValues()) {
    if (kv.Value().empty())
      std::printf("key: %s\n", kv.Key().c_str());
    else
      std::printf("key: %s = %s\n", kv.Key().c_str(), kv.Value().c_str());
  }
}

}  // namespace main_detail

int main() {
  try {
    qvx::initializeUnits();
    const auto& parser = qvx::TParametersParser::GetParser();
    if (parser.HasKey("version")) {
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
