// Feeds arbitrary bytes to GeomBridge's importer of STEP files as a file: the import ends with objects
// or with an error code, never a crash, a hang or a leak.

#include "fuzz/support/ImporterFuzzing.h"

#include <STEPControl_Controller.hxx>
#include "fuzz/support/FuzzSupport.h"

QVX_FUZZ_TARGET(GeomBridgeStepImport, data, size) {
  // The translator's settings and editors, made by the first reader, live as long as the process.
  qvx::fuzz::InitializeOnce([] { STEPControl_Controller::Init(); });
  return qvx::fuzz::FuzzImport(CreateWImporterSTEP, "input.step", data, size);
}
