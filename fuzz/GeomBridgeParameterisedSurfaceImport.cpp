// Feeds arbitrary bytes to GeomBridge's importer of parameterised triangle surface files (nodes
// with their (u, v), triangles by node index): the import ends with objects or with an error code,
// never a crash, a hang or a leak.

#include "fuzz/support/ImporterFuzzing.h"

#include "geombridge/DiscreteImporters.h"
#include "fuzz/support/FuzzSupport.h"

QVX_FUZZ_TARGET(GeomBridgeParameterisedSurfaceImport, data, size) {
  return qvx::fuzz::FuzzImport(CreateWImporterQvxSTL, "input.qstl", data, size);
}
