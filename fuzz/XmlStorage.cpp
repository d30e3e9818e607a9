// Storage trees in XML (".xml", the settings files among them).
#include "fuzz/support/FuzzSupport.h"
#include "fuzz/support/StorageFuzzing.h"
#include "storage/HSNativeXML.h"
#include "storage/StorageInit.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  qvx::fuzz::InitializeOnce([] { qvx::initializeStorage(); });
  qvx::fuzz::ReadStorageStream(&qvx::THSNativeXML::StaticClassType(), AData, ASize);
  return 0;
}
