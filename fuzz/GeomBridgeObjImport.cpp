// Feeds arbitrary bytes to GeomBridge's OBJ importer as a file (groups, name tags, faces that are
// not triangles, indices outside the vertices): the import ends with objects or with an error
// code, never a crash, a hang or a leak.

#include "fuzz/support/ImporterFuzzing.h"

#include "geombridge/DiscreteImporters.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return qvx::fuzz::FuzzImport(CreateWImporterOBJ, "input.obj", data, size);
}
