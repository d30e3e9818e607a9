// Feeds arbitrary bytes to GeomBridge's importer of parameterised triangle surface files (nodes
// with their (u, v), triangles by node index): the import ends with objects or with an error code,
// never a crash, a hang or a leak.

#include "fuzz/support/ImporterFuzzing.h"

#include "geombridge/DiscreteImporters.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return qvx::fuzz::FuzzImport(CreateWImporterQvxSTL, "input.qstl", data, size);
}
