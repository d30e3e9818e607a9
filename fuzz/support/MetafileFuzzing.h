// What the metafile picture targets share: the image sizes the program draws
// metafile pictures at (the open dialog's previews, the forms' pictures, a chart
// preview, and an image of one pixel), one of which an input's first byte chooses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace qvx::fuzz {

struct TPictureSize {
  int Width = 0;
  int Height = 0;
};

inline constexpr TPictureSize kMetafilePictureSizes[] = {{320, 240}, {108, 108}, {1, 1}, {1800, 1250}};

// The size an input's first byte chooses.
inline TPictureSize MetafilePictureSize(std::uint8_t AFirst) {
  return kMetafilePictureSizes[AFirst % std::size(kMetafilePictureSizes)];
}

}  // namespace qvx::fuzz
