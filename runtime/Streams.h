// Byte streams: the abstract TStream with checked reads and little-endian typed
// values, memory streams and file streams.
//
// Reads that must deliver a given number of bytes go through ReadBuffer (alias
// ReadExact), which raises EReadError "Stream read error" on a short read. A
// length or count read from a stream is checked with ReadLengthChecked before
// anything is allocated for it, so corrupt data cannot cause a huge allocation.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "runtime/Enum.h"

namespace qvx {

#define QVX_SEEK_ORIGIN(X) X(soBeginning) X(soCurrent) X(soEnd)
QVX_ENUM(TSeekOrigin, std::uint8_t, QVX_SEEK_ORIGIN)
#undef QVX_SEEK_ORIGIN

using enum TSeekOrigin;

// Open modes of TFileStream, with the run-time library's values: one access mode
// combined with one share mode, or fmCreate (optionally with fmExclusive and a
// share mode).
using TFileMode = std::uint16_t;
inline constexpr TFileMode fmCreate = 0xFF00;
inline constexpr TFileMode fmOpenRead = 0x0000;
inline constexpr TFileMode fmOpenWrite = 0x0001;
inline constexpr TFileMode fmOpenReadWrite = 0x0002;
// With fmCreate: fail when the file exists instead of emptying it.
inline constexpr TFileMode fmExclusive = 0x0004;
inline constexpr TFileMode fmShareCompat = 0x0000;
inline constexpr TFileMode fmShareExclusive = 0x0010;
inline constexpr TFileMode fmShareDenyWrite = 0x0020;
inline constexpr TFileMode fmShareDenyRead = 0x0030;
inline constexpr TFileMode fmShareDenyNone = 0x0040;

class TStream {
public:
  TStream() = default;
  TStream(const TStream&) = delete;
  TStream& operator=(const TStream&) = delete;
  virtual ~TStream() = default;

  // Reads up to `count` bytes at the position and advances it; returns the bytes
  // read (fewer at the end of the stream, 0 for a count of 0 or less).
  virtual std::int64_t Read(void* buffer, std::int64_t count) = 0;
  // Writes up to `count` bytes at the position and advances it; returns the bytes written.
  virtual std::int64_t Write(const void* buffer, std::int64_t count) = 0;
  // Moves the position and returns the new one.
  virtual std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) = 0;
  virtual std::int64_t Size();
  virtual void SetSize(std::int64_t newSize) = 0;

  std::int64_t Position() { return Seek(0, soCurrent); }
  void SetPosition(std::int64_t position) { Seek(position, soBeginning); }
  // Bytes between the position and the end (0 when the position is past the end).
  std::int64_t Remaining();

  // Reads exactly `count` bytes or raises EReadError "Stream read error".
  void ReadBuffer(void* buffer, std::int64_t count);
  void ReadExact(void* buffer, std::int64_t count) { ReadBuffer(buffer, count); }
  // Writes exactly `count` bytes or raises EWriteError "Stream write error".
  void WriteBuffer(const void* buffer, std::int64_t count);

  // Checks a count of items of `unitSize` bytes, typically just read from the
  // stream, against the bytes left: raises EReadError "Stream read error" when it
  // is negative or when the stream cannot hold that many items. Returns `count`.
  std::int64_t ReadLengthChecked(std::int64_t count, std::int64_t unitSize = 1);
  // Reads exactly `count` bytes (checked with ReadLengthChecked first).
  std::vector<std::uint8_t> ReadBytes(std::int64_t count);

  // Copies `count` bytes from the source's position. A count of 0 or less copies
  // the whole source from its start. Raises EReadError when the source has fewer
  // bytes. Returns the number of bytes copied.
  std::int64_t CopyFrom(TStream& source, std::int64_t count);

  // Little-endian values of the given width.
  template <class T>
    requires std::is_arithmetic_v<T>
  T ReadValue() {
    T value;
    ReadBuffer(&value, sizeof value);
    return fromLittleEndian(value);
  }
  template <class T>
    requires std::is_arithmetic_v<T>
  void WriteValue(T value) {
    const T raw = fromLittleEndian(value);  // the swap is its own inverse
    WriteBuffer(&raw, sizeof raw);
  }

  std::int8_t ReadInt8() { return ReadValue<std::int8_t>(); }
  std::uint8_t ReadUInt8() { return ReadValue<std::uint8_t>(); }
  std::int16_t ReadInt16() { return ReadValue<std::int16_t>(); }
  std::uint16_t ReadUInt16() { return ReadValue<std::uint16_t>(); }
  std::int32_t ReadInt32() { return ReadValue<std::int32_t>(); }
  std::uint32_t ReadUInt32() { return ReadValue<std::uint32_t>(); }
  std::int64_t ReadInt64() { return ReadValue<std::int64_t>(); }
  std::uint64_t ReadUInt64() { return ReadValue<std::uint64_t>(); }
  float ReadSingle() { return ReadValue<float>(); }
  double ReadDouble() { return ReadValue<double>(); }

  void WriteInt8(std::int8_t v) { WriteValue(v); }
  void WriteUInt8(std::uint8_t v) { WriteValue(v); }
  void WriteInt16(std::int16_t v) { WriteValue(v); }
  void WriteUInt16(std::uint16_t v) { WriteValue(v); }
  void WriteInt32(std::int32_t v) { WriteValue(v); }
  void WriteUInt32(std::uint32_t v) { WriteValue(v); }
  void WriteInt64(std::int64_t v) { WriteValue(v); }
  void WriteUInt64(std::uint64_t v) { WriteValue(v); }
  void WriteSingle(float v) { WriteValue(v); }
  void WriteDouble(double v) { WriteValue(v); }

private:
  template <class T>
  static T fromLittleEndian(T value) {
    if constexpr (std::endian::native == std::endian::little || sizeof(T) == 1) {
      return value;
    } else {
      unsigned char b[sizeof(T)];
      std::memcpy(b, &value, sizeof b);
      for (std::size_t i = 0; i < sizeof b / 2; ++i) std::swap(b[i], b[sizeof b - 1 - i]);
      std::memcpy(&value, b, sizeof b);
      return value;
    }
  }
};

// A stream over a block of memory: reading, seeking and saving. The position may
// be set past the end; reading there gives nothing.
class TCustomMemoryStream : public TStream {
public:
  std::int64_t Read(void* buffer, std::int64_t count) override;
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
  std::int64_t Size() override { return FSize; }

  const std::uint8_t* Memory() const { return FMemory; }

  // Writes the whole content, whatever the position.
  void SaveToStream(TStream& stream);
  // Creates (or empties) the file and writes the whole content.
  void SaveToFile(const std::string& fileName);

protected:
  void SetPointer(const std::uint8_t* memory, std::int64_t size) {
    FMemory = memory;
    FSize = size;
  }

  const std::uint8_t* FMemory = nullptr;
  std::int64_t FSize = 0;
  std::int64_t FPosition = 0;
};

// A growable stream in memory. Writing past the end extends it; a gap left by a
// position past the end is filled with zero bytes. Growing it raises EStreamError
// "Out of memory while expanding memory stream" when the memory cannot be had or
// the size is beyond 512 GiB.
class TMemoryStream : public TCustomMemoryStream {
public:
  TMemoryStream() = default;

  std::int64_t Write(const void* buffer, std::int64_t count) override;
  // Keeps the position unless it lies past the new end, which it is then moved to.
  void SetSize(std::int64_t newSize) override;

  std::uint8_t* Memory() { return FData.data(); }
  const std::uint8_t* Memory() const { return FData.data(); }
  std::int64_t Capacity() const { return static_cast<std::int64_t>(FData.capacity()); }
  void SetCapacity(std::int64_t capacity);

  // Empties the stream and sets the position to 0.
  void Clear();
  // Replaces the content with the whole source stream (read from its start). The
  // position is kept, unless it lies past the new end.
  void LoadFromStream(TStream& stream);
  void LoadFromFile(const std::string& fileName);

protected:
  void resizeData(std::size_t newSize);
  void syncPointer() { SetPointer(FData.data(), static_cast<std::int64_t>(FData.size())); }

  std::vector<std::uint8_t> FData;
};

// A memory stream that starts out holding the given bytes, positioned at 0.
class TBytesStream : public TMemoryStream {
public:
  TBytesStream() = default;
  explicit TBytesStream(std::vector<std::uint8_t> bytes);

  // The content, exactly Size() bytes.
  const std::vector<std::uint8_t>& Bytes() const { return FData; }
  // Moves the content out and leaves the stream empty.
  std::vector<std::uint8_t> TakeBytes();
};

// A read-only stream over bytes that someone else owns and keeps alive. Writing
// writes nothing, so WriteBuffer raises EWriteError; SetSize raises EWriteError.
class TMemoryViewStream : public TCustomMemoryStream {
public:
  TMemoryViewStream(const void* memory, std::int64_t size);

  std::int64_t Write(const void* buffer, std::int64_t count) override;
  void SetSize(std::int64_t newSize) override;
};

// A stream over a file, opened with POSIX calls.
//
// Share modes become advisory flock locks taken without waiting:
// fmShareExclusive and fmShareDenyRead take an exclusive lock, fmShareDenyWrite a
// shared lock when opening for reading only and an exclusive lock otherwise;
// fmShareCompat and fmShareDenyNone take none. A lock held elsewhere makes the
// open fail. Only openers that lock are excluded: a program that opens the file
// without locking is not stopped, unlike on systems with mandatory share modes.
class TFileStream : public TStream {
public:
  // Raises EFCreateError "Cannot create file \"%s\". %s" (fmCreate) or EFOpenError
  // "Cannot open file \"%s\". %s" with the full path and the system's reason.
  TFileStream(const std::string& fileName, TFileMode mode, unsigned rights = 0666);
  ~TFileStream() override;

  std::int64_t Read(void* buffer, std::int64_t count) override;
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  // Raises EOSError when the system refuses the position (e.g. before the start).
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
  std::int64_t Size() override;
  // Cuts or extends the file and moves the position to the new end, as the
  // run-time library's handle stream does. Raises EOSError on failure.
  void SetSize(std::int64_t newSize) override;

  // Writes the file's data through to the disk (fsync); raises EOSError on failure.
  void FlushBuffers();

  const std::string& FileName() const { return FFileName; }
  int Handle() const { return FHandle; }

private:
  std::string FFileName;
  int FHandle = -1;
  // The position as this stream moved it, so that asking for it costs no call
  // into the system; -1 when unknown (a failed or short operation).
  std::int64_t FPosition = -1;
};

}  // namespace qvx
