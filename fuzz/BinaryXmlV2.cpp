// Binary XML files (".qvxml") read by a reader of layout version 2, which reads
// files of both layouts.
#include "core/HiddenSettings.h"
#include "fuzz/support/FuzzSupport.h"
#include "fuzz/support/StorageFuzzing.h"
#include "storage/QvxBinaryXML.h"
#include "storage/StorageInit.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  qvx::fuzz::InitializeOnce([] {
    qvx::initializeStorage();
    qvx::SetHiddenSetting("FORCE_QVXML_VERSION_2", true);
  });
  qvx::fuzz::ReadStorageFile(&qvx::THSQvxBinaryXML::StaticClassType(), "input.qvxml", AData, ASize);
  return 0;
}
