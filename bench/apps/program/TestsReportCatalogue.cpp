// Linked beside the program's main into the benchmarks' build of the program
// (ResultViewer3D-bench): the tests' report catalogue, installed before main
// and removed after it, stands in for the program's own while the program
// installs none, so that BM_FirstPicture times the whole run to the picture.
#include "tests/support/ReportCatalogue.h"

namespace {

// The catalogue's holder is a function's static: it is made on the first
// install, before this object is complete, and so outlives it.
const qvx::test::ScopedReportCatalogue kCatalogue;

}  // namespace
