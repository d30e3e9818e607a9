/*
 * Keeps binary property values in a memory stream, FValue; for an image the content is a four-byte
 * class index followed by the graphic's own stream form. SetValue compares contents and goes
 * through StoreChangedValue only when they differ, whereas LoadFromStream, LoadValue and DoAssign
 * replace the content directly. LoadFromGraphic builds the image layout and hands it to SetValue,
 * and GetNewGraphic turns it back into an object. The index is a position in one shared,
 * mutex-guarded class list, so a graphic reads back correctly only if its class has the same
 * position as when it was stored.
 */
#include "objects/QvxIPBlob.h"
#include "core/CachedCast.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "runtime/Format.h"

namespace qvx {

namespace qvx_ip_blob_detail {

// Copies between streams go through a buffer of 1 MiB.
constexpr std::int64_t kCopyBufferSize = 1048576;

// The memory stream a record holds, or null.
TCustomMemoryStream* BlobOfRecord(const TVarRec& AVarRec) {
  if (AVarRec.VType() != TVarRecKind::vkObject) return nullptr;
  return CachedDynamicCast<TCustomMemoryStream>(AVarRec.VObject());
}

// Appends AStream's whole content, from its beginning, to ATarget.
void CopyWholeStream(TStream& AStream, TStream& ATarget) {
  // The source is rewound and left at its end, while the target is written from its current
  // position.
  AStream.SetPosition(0);
  // Small streams get a buffer of just their size: 10 bytes for a 10-byte stream, 1 MiB for a 5
  // MiB one, which then takes several rounds.
  std::vector<std::uint8_t> buffer(static_cast<std::size_t>(std::min(kCopyBufferSize, AStream.Size())));
  while (true) {
    const std::int64_t count = AStream.Read(buffer.data(), static_cast<std::int64_t>(buffer.size()));
    if (count <= 0) break;
    ATarget.WriteBuffer(buffer.data(), count);
  }
}

// A class's position in Classes is the number written into stored images, so the order matters.
// Lock must be held for each access to Classes.
struct GraphicClassList {
  std::mutex Lock;
  std::vector<const TGraphicClass*> Classes;
};

GraphicClassList& GraphicClasses() {
  static GraphicClassList list;
  return list;
}

const char* const kInvalidImageData = "Image data cannot be converted to a graphic. The binary data is invalid.";

}  // namespace qvx_ip_blob_detail

// ---------------------------------------------------------------------------
// TIPBlob

int TIPBlob::CompareContents(TCustomMemoryStream& L, TCustomMemoryStream& R) {
  const std::int64_t leftSize = L.Size();
  const std::int64_t rightSize = R.Size();
  const std::int64_t common = std::min(leftSize, rightSize);
  const std::uint8_t* left = L.Memory();
  const std::uint8_t* right = R.Memory();
  // The first differing byte decides, as right minus left, so the result is positive when L has
  // the lower byte: 1 against 3 gives 2. If one content is the beginning of the other, a shorter L
  // gives 1.
  for (std::int64_t i = 0; i < common; ++i)
    if (left[i] != right[i]) return static_cast<int>(right[i]) - static_cast<int>(left[i]);
  if (leftSize == rightSize) return 0;
  return leftSize < rightSize ? 1 : -1;
}

// AStream must not be FValue, since clearing comes first and would wipe the source; the callers
// rule that out. Null leaves the content empty, and the position returns to 0 for the next reader.
void TIPBlob::replaceContent(TStream* AStream) {
  FValue.Clear();
  if (AStream) qvx_ip_blob_detail::CopyWholeStream(*AStream, FValue);
  FValue.SetPosition(0);
}

void TIPBlob::SetValue(TStream* AValue) {
  CheckOwnerNotReadOnly();
  if (AValue == &FValue) return;
  // A stream that is not in memory is read once into a temporary for the comparison.
  TMemoryStream copy;
  TCustomMemoryStream* incoming = CachedDynamicCast<TCustomMemoryStream>(AValue);
  if (AValue && !incoming) {
    qvx_ip_blob_detail::CopyWholeStream(*AValue, copy);
    // The copy also serves as the source for storing, so AValue is not read a second time.
    incoming = &copy;
  }
  if (!incoming) incoming = &copy;  // none counts as empty content
  if (CompareContents(FValue, *incoming) == 0) return;
  // The callback may read from the local copy, so it has to run before this function returns.
  StoreChangedValue([] { return std::string(); }, [&] { replaceContent(incoming); });
}

void TIPBlob::LoadFromStream(TStream& AStream) {
  if (&AStream == &FValue) return;
  replaceContent(&AStream);
}

void TIPBlob::SaveToStream(TStream& AStream) {
  if (&AStream == &FValue) {
    // Writing the content into itself: copy it out first.
    const std::vector<std::uint8_t> bytes(FValue.Memory(), FValue.Memory() + FValue.Size());
    if (!bytes.empty()) AStream.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    return;
  }
  // Reads through Memory(), so the position of FValue stays where it was.
  if (FValue.Size() > 0) AStream.WriteBuffer(FValue.Memory(), FValue.Size());
}

bool TIPBlob::SaveValue(TVarRec& AVarRec) const {
  // The record gets the address of FValue and not a copy of its bytes, so it must not be used
  // after this property is gone. LoadValue recognizes its own record by that address.
  AVarRec = TVarRec(static_cast<TObject*>(const_cast<TQvxMemoryStream*>(&FValue)));
  return true;
}

bool TIPBlob::LoadValue(const TVarRec& AVarRec) {
  CheckOwnerNotReadOnly();
  TCustomMemoryStream* source = qvx_ip_blob_detail::BlobOfRecord(AVarRec);
  // The own stream (a record this property saved): the content is already there.
  if (source == &FValue) return true;
  // A record without a memory stream empties the property, and the result is then false.
  replaceContent(source);
  return source != nullptr;
}

int TIPBlob::CompareValues(const TVarRec& ALeftValue, const TVarRec& ARightValue) const {
  TCustomMemoryStream* left = qvx_ip_blob_detail::BlobOfRecord(ALeftValue);
  TCustomMemoryStream* right = qvx_ip_blob_detail::BlobOfRecord(ARightValue);
  // Contents are compared only when both records hold a memory stream; otherwise a record without
  // one ranks below a record with one, and two without are equal.
  if (left && right) return CompareContents(*left, *right);
  if (right) return -1;
  if (left) return 1;
  return 0;
}

bool TIPBlob::HasSameValueAs(TQvxIntrinsicProperty* AOther) const {
  auto* other = CachedDynamicCast<TIPBlob>(AOther);
  // The cast is needed because CompareContents takes non-const streams; it only asks for their
  // sizes and reads their bytes.
  return other && CompareContents(const_cast<TQvxMemoryStream&>(FValue), other->FValue) == 0;
}

void TIPBlob::DoAssign(TQvxObject* ASource) {
  inherited::DoAssign(ASource);
  auto* source = CachedDynamicCast<TIPBlob>(ASource);
  // Assigning to itself must be skipped, as replaceContent would clear the content before copying
  // it. A source of another class leaves the content alone here.
  if (source && source != this) replaceContent(&source->FValue);
}

// ---------------------------------------------------------------------------
// TIPImage

void TIPImage::InitRegisteredClasses() {
  auto& list = qvx_ip_blob_detail::GraphicClasses();
  std::lock_guard guard(list.Lock);
  // This order is part of the stored format: bitmap 0, metafile 1, JPEG 2, PNG 3. The assignment
  // drops classes registered earlier, so further ones have to be registered after this call.
  list.Classes = {&TBitmap::StaticClassType(), &TMetafile::StaticClassType(), &TJPEGImage::StaticClassType(),
                  &TPngImage::StaticClassType()};
}

void TIPImage::FreeRegisteredClasses() {
  auto& list = qvx_ip_blob_detail::GraphicClasses();
  std::lock_guard guard(list.Lock);
  list.Classes.clear();
}

int TIPImage::RegisterGraphicClass(const TGraphicClass* AClass) {
  auto& list = qvx_ip_blob_detail::GraphicClasses();
  std::lock_guard guard(list.Lock);
  // Registering a class again returns its existing index. The first new class after the four
  // built-in ones gets 4.
  const auto it = std::find(list.Classes.begin(), list.Classes.end(), AClass);
  if (it != list.Classes.end()) return static_cast<int>(it - list.Classes.begin());
  list.Classes.push_back(AClass);
  return static_cast<int>(list.Classes.size()) - 1;
}

void TIPImage::UnregisterGraphicClass(const TGraphicClass* AClass) {
  auto& list = qvx_ip_blob_detail::GraphicClasses();
  std::lock_guard guard(list.Lock);
  // Classes behind the removed one move down by one, which changes the index their images are
  // stored under.
  std::erase(list.Classes, AClass);
}

int TIPImage::RegisteredClassCount() {
  auto& list = qvx_ip_blob_detail::GraphicClasses();
  std::lock_guard guard(list.Lock);
  return static_cast<int>(list.Classes.size());
}

int TIPImage::IndexOfGraphicClass(const TGraphicClass* AClass) {
  auto& list = qvx_ip_blob_detail::GraphicClasses();
  std::lock_guard guard(list.Lock);
  const auto it = std::find(list.Classes.begin(), list.Classes.end(), AClass);
  return it != list.Classes.end() ? static_cast<int>(it - list.Classes.begin()) : -1;
}

std::unique_ptr<TGraphic> TIPImage::GetNewGraphic() const {
  // Size() is not const on streams; the content is only read here.
  const std::int64_t size = const_cast<TQvxMemoryStream&>(FValue).Size();
  // Empty content means no picture and gives null, not an error; callers must expect that.
  if (size == 0) return nullptr;
  if (size < 4) throw EIPImageException(qvx_ip_blob_detail::kInvalidImageData);
  const std::uint8_t* bytes = FValue.Memory();
  const std::uint32_t raw = static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
                            (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
  // The index is stored low byte first and signed: 02 00 00 00 gives 2, while FF FF FF FF gives -1
  // and fails the range check.
  const auto index = static_cast<std::int32_t>(raw);
  const TGraphicClass* graphicClass = nullptr;
  {
    // The lock covers the lookup only, so creating and loading the graphic do not hold up other
    // users of the list.
    auto& list = qvx_ip_blob_detail::GraphicClasses();
    std::lock_guard guard(list.Lock);
    if (index >= 0 && index < static_cast<std::int32_t>(list.Classes.size()))
      graphicClass = list.Classes[static_cast<std::size_t>(index)];
  }
  if (!graphicClass) throw EIPImageException(qvx_ip_blob_detail::kInvalidImageData);
  std::unique_ptr<TGraphic> graphic = graphicClass->Create();
  // A view of the bytes after the index, so FValue must not change until loading is done. Content
  // of exactly 4 bytes gives an empty view, which the encoded picture classes load as an empty
  // picture.
  TMemoryViewStream rest(FValue.Memory() + 4, size - 4);
  graphic->LoadFromStream(rest);  // a failure frees the graphic on the way out
  return graphic;
}

void TIPImage::LoadFromGraphic(const TGraphic* AGraphic) {
  TMemoryStream temporary;
  if (AGraphic) {
    // Looked up before anything is written, so a graphic of an unregistered class throws and
    // leaves the property unchanged.
    const int index = IndexOfGraphicClass(&AGraphic->GraphicClassType());
    if (index < 0)
      throw EIPImageException(
          Format("Cannot store a graphic of class %s: only graphics of the registered classes "
                 "can be read back.",
                 {AGraphic->ClassName()}));
    temporary.WriteInt32(index);
    AGraphic->SaveToStream(temporary);
  }
  // Without a graphic the stream is still empty, which clears the property. SetValue also brings
  // the read-only check and skips storing an identical picture.
  SetValue(&temporary);
}

// ---------------------------------------------------------------------------

void RegisterIPBlobClasses() {
  TQvxObjectClassRegistry::RegisterClass(&TIPBlob::StaticClassType());
  TQvxObjectClassRegistry::RegisterClass(&TIPImage::StaticClassType());
  TIPImage::InitRegisteredClasses();
}

void UnregisterIPBlobClasses() {
  // Undoes RegisterIPBlobClasses in reverse order.
  TIPImage::FreeRegisteredClasses();
  TQvxObjectClassRegistry::UnregisterClass(&TIPImage::StaticClassType());
  TQvxObjectClassRegistry::UnregisterClass(&TIPBlob::StaticClassType());
}

}  // namespace qvx
