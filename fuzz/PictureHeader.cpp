// Pictures from bytes a user can hand the program: a picture file beside a
// project (a preview or a phase's stage picture), read whole by each of the
// four classes of encoded pictures, and an image setting's stored content (the
// class index, then the picture's stream form) made into a picture.
//
// Whatever the bytes, a read either gives a picture or raises one of the
// program's exceptions. A picture read has a size of its format's range and
// writes back exactly the bytes it read, which read again give the same picture
// (a phase's preview is copied that way); a read that fails keeps the picture
// read before. An image setting that gives a picture stores that picture as
// exactly the content it was made from.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "fuzz/support/FuzzSupport.h"
#include "fuzz/support/ObjectFuzzing.h"
#include "objects/QvxGraphics.h"
#include "runtime/Exceptions.h"
#include "runtime/Streams.h"
#include "storage/QvxSettings.h"
#include "storage/StorageInit.h"
#include "tools/sample_project/PictureBytes.h"

namespace picture_header_fuzz {

using namespace qvx;
using TBytes = std::vector<std::uint8_t>;

TBytes StreamFormOf(const TGraphic& AGraphic) {
  TMemoryStream stream;
  AGraphic.SaveToStream(stream);
  return TBytes(stream.Memory(), stream.Memory() + stream.Size());
}

bool SamePicture(const TEncodedGraphic& A, const TEncodedGraphic& B) {
  return A.Bytes() == B.Bytes() && A.Width() == B.Width() && A.Height() == B.Height() &&
         A.FormatName() == B.FormatName() && A.Empty() == B.Empty();
}

// A valid picture of the class, read first, so that a failed read shows whether it kept it.
TBytes FixtureBytesOf(const TGraphicClass& AClass) {
  if (&AClass == &TMetafile::StaticClassType()) return sample::EmfBytes(0, 0, 3, 2);
  if (&AClass == &TPngImage::StaticClassType()) return sample::PngBytes(4, 3);
  if (&AClass == &TBitmap::StaticClassType()) {
    TBytes bmp(26, 0);
    bmp[0] = 'B', bmp[1] = 'M', bmp[14] = 12, bmp[18] = 4, bmp[20] = 3;  // core header, 4 by 3
    return bmp;
  }
  return {0xFF, 0xD8, 0xFF, 0xC0, 0, 11, 8, 0, 3, 0, 4, 1, 1, 0x11, 0, 0xFF, 0xD9};  // a frame header of 4 by 3
}

void ReadAsFile(const TGraphicClass& AClass, const std::uint8_t* AData, std::size_t ASize) {
  std::unique_ptr<TGraphic> created = AClass.Create();
  auto& picture = dynamic_cast<TEncodedGraphic&>(*created);
  {
    TBytesStream fixture(FixtureBytesOf(AClass));
    picture.LoadFromStream(fixture);
    if (picture.Empty()) __builtin_trap();
  }
  std::unique_ptr<TGraphic> before = AClass.Create();
  {
    TBytesStream fixture(FixtureBytesOf(AClass));
    before->LoadFromStream(fixture);
  }
  TMemoryViewStream file(AData, static_cast<std::int64_t>(ASize));
  try {
    picture.LoadFromStream(file);
  } catch (const Exception&) {
    if (!SamePicture(picture, dynamic_cast<const TEncodedGraphic&>(*before))) __builtin_trap();
    return;
  }
  if (picture.Width() < 0 || picture.Height() < 0 || picture.Empty() != (ASize == 0)) __builtin_trap();
  const TBytes written = StreamFormOf(picture);
  if (written != TBytes(AData, AData + ASize)) __builtin_trap();
  // The copy a phase keeps of its preview: the same class reading the stream form.
  std::unique_ptr<TGraphic> copy = AClass.Create();
  TBytesStream stream(written);
  copy->LoadFromStream(stream);
  if (!SamePicture(picture, dynamic_cast<const TEncodedGraphic&>(*copy))) __builtin_trap();
}

void ReadAsImageSetting(const std::uint8_t* AData, std::size_t ASize) {
  QvxPtr<TQvxSettings> settings = TQvxSettings::Create(nullptr);
  auto* image = static_cast<TIPImage*>(settings->GetOrCreateIntrinsicProperty("Picture", &TIPImage::StaticClassType()));
  {
    TMemoryViewStream content(AData, static_cast<std::int64_t>(ASize));
    image->LoadFromStream(content);
  }
  std::unique_ptr<TGraphic> picture;
  try {
    picture = settings->GetNewGraphic("picture");
  } catch (const Exception&) {
    return;
  }
  if (!picture) {
    if (ASize != 0) __builtin_trap();
    return;
  }
  settings->SetGraphic("Again", picture.get());
  TMemoryStream* again = settings->GetNewBlob("Again");
  if (!again || again->Size() != static_cast<std::int64_t>(ASize) ||
      TBytes(again->Memory(), again->Memory() + again->Size()) != TBytes(AData, AData + ASize))
    __builtin_trap();
}

}  // namespace picture_header_fuzz

QVX_FUZZ_TARGET(PictureHeader, AData, ASize) {
  using namespace qvx;
  using namespace picture_header_fuzz;
  fuzz::InitializeOnce([] {
    initializeStorage();
    fuzz::AllocateIdentifierBlocks();
  });
  for (const TGraphicClass* graphicClass : {&TBitmap::StaticClassType(), &TMetafile::StaticClassType(),
                                            &TJPEGImage::StaticClassType(), &TPngImage::StaticClassType()})
    ReadAsFile(*graphicClass, AData, ASize);
  ReadAsImageSetting(AData, ASize);
  return 0;
}
