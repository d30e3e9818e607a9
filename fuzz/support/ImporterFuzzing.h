// What the fuzz targets of GeomBridge's importers share: the bytes become a file that an importer
// of the format reads and converts. Whatever the bytes, the run ends with objects or with an error
// code, never a crash, a hang or a leak; every object made is freed as a host frees it.
#pragma once

#include "geombridge/Importer.h"
#include "geombridge/WObject.h"

#include "fuzz/support/FuzzSupport.h"

#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace qvx::fuzz {

inline int FuzzImport(WImporter_Export* (*ACreate)(), const char* AFileName, const std::uint8_t* AData,
                      std::size_t ASize) {
  // The kernel's translators report to the console; the fuzzer need not hear them.
  InitializeOnce([] { ::Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream)); });
  const std::string path = WriteTemporaryFile(AFileName, AData, ASize);
  const std::unique_ptr<WImporter_Export> importer(ACreate());
  const bool imported = importer->import(path.c_str(), 1.0);
  for (std::size_t i = 0; i < importer->getObjectCount(); ++i) {
    const std::unique_ptr<WObject_Export> object(importer->getObject(i));
    if (object == nullptr) std::abort();
  }
  // Success means objects; failure always names its error.
  if (imported ? importer->getObjectCount() == 0 : importer->getErrorCount() == 0) std::abort();
  return 0;
}

}  // namespace qvx::fuzz
