/*
 * Moves typed values to and from a byte stream and buffers nested blocks in memory streams kept in
 * one list. A writer creates a substream, fills it and flushes it, so its length is known before
 * its bytes go out. Reading takes the length, then copies the block into a new memory stream. No
 * type tags are stored, so values must be read in the order and with the types they were written.
 */
#include "core/StreamInterface.h"

#include <vector>

#include "runtime/Exceptions.h"
#include "runtime/Utf.h"

namespace qvx {

TMemoryStream& TStreamInterface::CreateWritableSubstream() {
  auto owned = std::make_unique<TMemoryStream>();
  TMemoryStream& stream = *owned;
  // The list takes ownership, and the returned reference is valid only until the flush that
  // deletes this stream.
  FSubstreamList.Add(std::move(owned));
  return stream;
}

void TStreamInterface::FlushWritableSubstream(std::string_view ADescription) {
  if (FSubstreamList.IsEmpty()) throw EInvalidOperation("There is no writable substream to flush");
  // Substreams are flushed last in, first out: after creating A and then B, the first flush writes
  // B. Deleting comes after writing, so a failed write leaves the substream in the list.
  DoWriteSubstream(*FSubstreamList.Last(), ADescription);
  FSubstreamList.Delete(FSubstreamList.Count() - 1);
}

TMemoryStream& TStreamInterface::ReadSubstream() {
  auto owned = std::make_unique<TMemoryStream>();
  TMemoryStream& stream = *owned;
  FSubstreamList.Add(std::move(owned));
  DoReadSubstream(stream);
  // Copying leaves the position at the end, so it is moved back for the caller.
  stream.SetPosition(0);
  return stream;
}

namespace stream_interface_detail {
constexpr std::int64_t kBlockSize = 1 << 20;

class TBinaryStreamInterfaceClass final : public TStreamInterfaceClassInfo {
public:
  TBinaryStreamInterfaceClass() : TStreamInterfaceClassInfo("TBinaryStreamInterface", nullptr) {}
  std::unique_ptr<TStreamInterface> Create(TStream& AStream) const override {
    return std::make_unique<TBinaryStreamInterface>(AStream);
  }
};
}  // namespace stream_interface_detail

TStreamInterfaceClass TBinaryStreamInterface::ClassType() {
  // Built once on the first call, so every call returns the same pointer.
  static const stream_interface_detail::TBinaryStreamInterfaceClass classInfo;
  return &classInfo;
}

void TBinaryStreamInterface::DoWriteDouble(double ADouble, std::string_view) { Stream().WriteDouble(ADouble); }
void TBinaryStreamInterface::DoWriteInteger(std::int32_t AInteger, std::string_view) { Stream().WriteInt32(AInteger); }
void TBinaryStreamInterface::DoWriteNativeUInt(std::uint64_t ANativeUInt, std::string_view) {
  Stream().WriteUInt64(ANativeUInt);
}
void TBinaryStreamInterface::DoWriteWideString(std::string_view AWideString, std::string_view) {
  WriteUtf16String(Stream(), AWideString);
}

void TBinaryStreamInterface::DoWriteSubstream(TStream& AStream, std::string_view) {
  const std::int64_t size = AStream.Size();
  Stream().WriteUInt64(static_cast<std::uint64_t>(size));
  // The caller's writes leave the position at the end; without this step the copy would start
  // there.
  AStream.SetPosition(0);
  std::vector<std::uint8_t> block(static_cast<std::size_t>(
      size < stream_interface_detail::kBlockSize ? size : stream_interface_detail::kBlockSize));
  std::int64_t left = size;
  while (left > 0) {
    // A substream of 2.5 MiB goes out as two full blocks and one of 524288 bytes; an empty one
    // writes just its zero length.
    const std::int64_t n = left < stream_interface_detail::kBlockSize ? left : stream_interface_detail::kBlockSize;
    AStream.ReadBuffer(block.data(), n);
    Stream().WriteBuffer(block.data(), n);
    left -= n;
  }
}

double TBinaryStreamInterface::DoReadDouble() { return Stream().ReadDouble(); }
std::int32_t TBinaryStreamInterface::DoReadInteger() { return Stream().ReadInt32(); }
std::uint64_t TBinaryStreamInterface::DoReadNativeUInt() { return Stream().ReadUInt64(); }
std::string TBinaryStreamInterface::DoReadWideString() { return ReadUtf16String(Stream()); }

void TBinaryStreamInterface::DoReadSubstream(TStream& ATarget) {
  const std::uint64_t count = Stream().ReadUInt64();
  // A count beyond the bytes left is corrupt data: refused before anything is copied.
  if (count > static_cast<std::uint64_t>(INT64_MAX)) throw EReadError("Stream read error");
  // The checked length bounds both the buffer and the loop, which leaves the source right behind
  // the block, at the next value.
  const std::int64_t total = Stream().ReadLengthChecked(static_cast<std::int64_t>(count));
  std::vector<std::uint8_t> block(static_cast<std::size_t>(
      total < stream_interface_detail::kBlockSize ? total : stream_interface_detail::kBlockSize));
  std::int64_t left = total;
  while (left > 0) {
    const std::int64_t n = left < stream_interface_detail::kBlockSize ? left : stream_interface_detail::kBlockSize;
    Stream().ReadBuffer(block.data(), n);
    ATarget.WriteBuffer(block.data(), n);
    left -= n;
  }
}

}  // namespace qvx
