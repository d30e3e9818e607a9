// Storage trees in XML (".xml", the settings files among them).
#include "fuzz/support/FuzzSupport.h"
#include "fuzz/support/StorageFuzzing.h"
#include "storage/HSNativeXML.h"
#include "storage/StorageInit.h"

QVX_FUZZ_TARGET(XmlStorage, AData, ASize) {
  qvx::fuzz::InitializeOnce([] { qvx::initializeStorage(); });
  qvx::fuzz::ReadStorageStream(&qvx::THSNativeXML::StaticClassType(), AData, ASize);
  return 0;
}
