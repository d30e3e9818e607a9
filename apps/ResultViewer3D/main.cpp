// ResultViewer3D: the results viewer. The program starts its units, reads its
// command line and, until the viewer's windows exist, says what it can do.
#include <cstdio>
#include <cstring>
#include <exception>

#include "apps/units/Units.h"

namespace {

void printUsage() {
  std::printf(
      "ResultViewer3D %s\n"
      "usage: ResultViewer3D [project file] [--key[=value] ...]\n"
      "  --version        print the version and end\n"
      "  --help           print this text and end\n",
      QVX_VERSION_TEXT);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    qvx::initializeUnits();
    for (int i = 1; i < argc; ++i) {
      if (std::strcmp(argv[i], "--version") == 0) {
        std::printf("ResultViewer3D %s\n", QVX_VERSION_TEXT);
        qvx::finalizeUnits();
        return 0;
      }
      if (std::strcmp(argv[i], "--help") == 0) {
        printUsage();
        qvx::finalizeUnits();
        return 0;
      }
    }
    printUsage();
    std::printf("\nThis build has the runtime layer and the core utilities; it opens no project yet.\n");
    qvx::finalizeUnits();
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ResultViewer3D: %s\n", e.what());
    return 1;
  }
}
