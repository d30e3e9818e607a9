// Feeds arbitrary bytes to GeomBridge's importer of ASCII DXF drawings as a file: the import ends with objects
// or with an error code, never a crash, a hang or a leak.

#include "fuzz/support/ImporterFuzzing.h"
#include "fuzz/support/FuzzSupport.h"

QVX_FUZZ_TARGET(GeomBridgeDxfImport, data, size) {
  return qvx::fuzz::FuzzImport(CreateWImporterDXF, "input.dxf", data, size);
}
