// Frame bitmaps (any bytes) read as the film writer reads them: a picture of
// 3 bytes per pixel of the size its headers give, or the writer's error; the
// header-only reading agrees with the whole one.
#include <cstdint>
#include <cstdlib>

#include "ui/views/AviWriter.h"
#include "fuzz/support/FuzzSupport.h"

QVX_FUZZ_TARGET(FrameBitmap, AData, ASize) {
  using namespace qvx;
  TBitmap24 whole;
  bool read = false;
  try {
    whole = ReadBitmap(AData, ASize);
    read = true;
  } catch (const EAviWriter&) {}
  if (read && whole.Pixels.size() != static_cast<std::size_t>(whole.Width) * static_cast<std::size_t>(whole.Height) * 3)
    std::abort();
  try {
    const TBitmap24 head = ReadBitmap(AData, ASize < 256 ? ASize : 256, ASize, false);
    if (read && (head.Width != whole.Width || head.Height != whole.Height)) std::abort();
    if (!head.Pixels.empty()) std::abort();
  } catch (const EAviWriter&) {
    if (read && ASize >= 256) std::abort();
  }
  return 0;
}
