// Storage trees in JSON (".json").
#include "fuzz/support/FuzzSupport.h"
#include "fuzz/support/StorageFuzzing.h"
#include "storage/HSJSON.h"
#include "storage/StorageInit.h"

QVX_FUZZ_TARGET(JsonStorage, AData, ASize) {
  // Storage is set up before the first read, and later inputs in the same process reuse that
  // setup.
  qvx::fuzz::InitializeOnce([] { qvx::initializeStorage(); });
  qvx::fuzz::ReadStorageStream(&qvx::THSJSON::StaticClassType(), AData, ASize);
  return 0;
}
