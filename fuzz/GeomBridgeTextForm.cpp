// Feeds arbitrary bytes to GeomBridge's text-form reader: whatever the bytes, reading gives an
// object or null (or one of Open CASCADE's exceptions, which the reader lets through) and never
// crashes, hangs or leaks.

#include "geombridge/Factories.h"

#include <Standard_Failure.hxx>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include "fuzz/support/FuzzSupport.h"

QVX_FUZZ_TARGET(GeomBridgeTextForm, data, size) {
  // The reader takes a zero-terminated text; a zero inside the bytes ends it there, as it would
  // for any caller.
  const std::string text(reinterpret_cast<const char*>(data), size);
  qvx::WObject_Export* object = nullptr;
  try {
    object = CreateObjectFromString(text.c_str());
  } catch (const Standard_Failure&) {
  } catch (const std::exception&) {}
  FreeAndNilWObject(&object);
  return 0;
}
