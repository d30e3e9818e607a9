// Feeds arbitrary bytes to GeomBridge's STL importer as a file: the import ends with objects or with
// an error code, never a crash, a hang or a leak.

#include "fuzz/support/ImporterFuzzing.h"

#include "geombridge/DiscreteImporters.h"
#include "fuzz/support/FuzzSupport.h"

QVX_FUZZ_TARGET(GeomBridgeStlImport, data, size) {
  return qvx::fuzz::FuzzImport(CreateWImporterSTL, "input.stl", data, size);
}
