// Binary XML files (".qvxml") read by a reader of layout version 2, which reads
// files of both layouts.
#include "core/HiddenSettings.h"
#include "fuzz/support/FuzzSupport.h"
#include "fuzz/support/StorageFuzzing.h"
#include "storage/QvxBinaryXML.h"
#include "storage/StorageInit.h"

QVX_FUZZ_TARGET(BinaryXmlV2, AData, ASize) {
  qvx::fuzz::InitializeOnce([] {
    qvx::initializeStorage();
    qvx::SetHiddenSetting("FORCE_QVXML_VERSION_2", true);
  });
  qvx::fuzz::ReadStorageFile(&qvx::THSQvxBinaryXML::StaticClassType(), "input.qvxml", AData, ASize);
  return 0;
}
