// Feeds arbitrary bytes to GeomBridge's OBJ importer as a file (groups, name tags, faces that are
// not triangles, indices outside the vertices): the import ends with objects or with an error
// code, never a crash, a hang or a leak.

#include "fuzz/support/ImporterFuzzing.h"

#include "geombridge/DiscreteImporters.h"
#include "fuzz/support/FuzzSupport.h"

QVX_FUZZ_TARGET(GeomBridgeObjImport, data, size) {
  return qvx::fuzz::FuzzImport(CreateWImporterOBJ, "input.obj", data, size);
}
