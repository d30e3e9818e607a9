// Binary XML files (".qvxml") read by a reader of layout version 1.
#include "fuzz/support/FuzzSupport.h"
#include "fuzz/support/StorageFuzzing.h"
#include "storage/QvxBinaryXML.h"
#include "storage/StorageInit.h"

QVX_FUZZ_TARGET(BinaryXmlV1, AData, ASize) {
  qvx::fuzz::InitializeOnce([] { qvx::initializeStorage(); });
  qvx::fuzz::ReadStorageFile(&qvx::THSQvxBinaryXML::StaticClassType(), "input.qvxml", AData, ASize);
  return 0;
}
