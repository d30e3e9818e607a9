// Linked beside the program's main into its build with the tests' report
// catalogue (ResultViewer3D-testcatalogue): the catalogue, installed before
// main and removed after it, stands in for the program's own while the program
// installs none, so that the program's tests and benchmarks see its pictures.
#include "tests/support/ReportCatalogue.h"

namespace {

// The catalogue's holder is a function's static: it is made on the first
// install, before this object is complete, and so outlives it.
const qvx::test::ScopedReportCatalogue kCatalogue;

}  // namespace
