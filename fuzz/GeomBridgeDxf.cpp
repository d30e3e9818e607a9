// Feeds arbitrary bytes to GeomBridge's DXF reader: whatever the bytes, reading either refuses them
// with a message or gives a drawing whose shapes are built without an exception, a crash, a hang or
// a leak. Unusable entities are skipped with a message, never thrown out of the reader.

#include "geombridge/DxfControl.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include "fuzz/support/FuzzSupport.h"

QVX_FUZZ_TARGET(GeomBridgeDxf, data, size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  qvx::DxfControl_Reader reader;
  const IFSelect_ReturnStatus status = reader.ReadText(text);
  if (status != IFSelect_RetDone) {
    // A refusal says why, and leaves nothing to build.
    if (reader.Messages().empty() || reader.TransferRoots() != 0) std::abort();
    return 0;
  }
  const int count = reader.TransferRoots();
  if ((count == 0) != reader.OneShape().IsNull()) std::abort();
  return 0;
}
