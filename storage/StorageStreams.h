// Streams that carry the binary XML storage:
//
// - TStreamWrapper32/64: a window onto another stream with its own offset,
//   optional fixed size and own position, so that many windows share one
//   stream (one memory-mapped file holds all sections of a binary XML file).
//   Every access first moves the shared stream to the window's position and
//   afterwards reads the shared stream's position back, so no window depends on
//   where another left the shared stream. Reads of a fixed-size window stop at
//   its end.
// - TMemoryMappedFileStream: a stream over a memory-mapped file, either an
//   existing file (read-only or read-write; the file never grows) or a temporary
//   backing file in "<temp>/qvx_mmf_cache/<guid>/<guid>" that grows by doubling
//   from 100,000 bytes and is deleted with its folder when the stream is freed.
// - TFrugalMemoryStream: a memory stream whose capacity grows in 8-byte steps,
//   for the many small per-node streams of a tree.
//
// None of them may be used by two threads at once.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Enum.h"
#include "runtime/Streams.h"

namespace qvx {

// --- TStreamWrapper ------------------------------------------------------------

// T is the width of positions, sizes and string counts: std::int32_t or std::int64_t.
template <class T>
class TStreamWrapper {
public:
  TStreamWrapper() = default;
  ~TStreamWrapper();
  TStreamWrapper(const TStreamWrapper&) = delete;
  TStreamWrapper& operator=(const TStreamWrapper&) = delete;

  // Lets go of the current stream (freeing it when owned), then takes AStream
  // with the flags, the window's offset in AStream and its size (-1: the window
  // runs to the end of AStream); the position becomes 0.
  void SetStream(TStream* AStream, bool ACanWrite, bool AOwned, std::int64_t AOffset = 0, std::int64_t ASize = -1);
  // SetStream with a stream the wrapper owns from now on.
  void SetStream(std::unique_ptr<TStream> AStream, bool ACanWrite, std::int64_t AOffset = 0, std::int64_t ASize = -1) {
    SetStream(AStream.release(), ACanWrite, true, AOffset, ASize);
  }
  // SetStream with the other wrapper's stream, so that both share it.
  void SetStreamFrom(const TStreamWrapper& AStreamWrapper, bool ACanWrite, bool AOwned, std::int64_t AOffset = 0,
                     std::int64_t ASize = -1);

  TStream* Stream() const { return FStream; }
  bool CanWrite() const { return FCanWrite; }
  std::int64_t Offset() const { return FOffset; }

  T Position() const { return static_cast<T>(FPosition); }
  void SetPosition(T APosition);
  // The fixed size, else the stream's size less the offset (0 without a stream).
  // The 32-bit wrapper raises ERangeError for a size beyond 32 bits.
  T Size() const;
  std::int64_t Size64() const;

  // Reads at APosition (within the window); returns the bytes read.
  std::int64_t Read(T APosition, void* ABuffer, std::int64_t ABytesCount);
  std::int64_t Read(void* ABuffer, std::int64_t ABytesCount) { return Read(Position(), ABuffer, ABytesCount); }
  // Reads exactly ABytesCount bytes or raises EReadError "Stream read error".
  void ReadExact(T APosition, void* ABuffer, std::int64_t ABytesCount);
  // A counted string (a T count, then UTF-8 bytes); a count that is negative or
  // larger than the window holds raises EReadError before anything is allocated.
  std::string ReadString(T APosition);
  std::string ReadString() { return ReadString(Position()); }
  // A T value.
  T ReadT(T APosition);

  // Raises "Cannot write to a read-only stream!" when writing is not allowed and
  // "Cannot write %d bytes from %d because stream would grow above the allowed
  // size (%d)" past a fixed size; nothing changes on a refused write.
  void Write(T APosition, const void* ABuffer, std::int64_t ABytesCount);
  void Write(const void* ABuffer, std::int64_t ABytesCount) { Write(Position(), ABuffer, ABytesCount); }
  // Writes a counted string.
  void Write(T APosition, const std::string& AString);
  void Write(const std::string& AString) { Write(Position(), AString); }
  void WriteT(T APosition, T AValue) { Write(APosition, &AValue, sizeof AValue); }

  // Copies ABytesCount bytes from ASource's position to this window's position,
  // 1 MiB at a time.
  void CopyFrom(TStreamWrapper& ASource, std::int64_t ABytesCount);
  // Copies the whole of ASource (from its start) to the current position.
  void CopyEntireContentsFrom(TStreamWrapper& ASource);

private:
  void releaseStream();
  void syncStreamPosition();
  void updatePositionFromStream();
  static T checked(std::int64_t AValue);

  TStream* FStream = nullptr;
  std::unique_ptr<TStream> FOwnedStream;  // FStream, when the wrapper owns it
  bool FCanWrite = false;
  std::int64_t FOffset = 0;
  std::int64_t FSize = -1;
  std::int64_t FPosition = 0;
};

using TStreamWrapper32 = TStreamWrapper<std::int32_t>;
using TStreamWrapper64 = TStreamWrapper<std::int64_t>;

extern template class TStreamWrapper<std::int32_t>;
extern template class TStreamWrapper<std::int64_t>;

// --- TMemoryMappedFileStream ---------------------------------------------------

#define QVX_MMF_MODE(X) X(mmfmReadOnly) X(mmfmReadWrite) X(mmfmReadWriteWithTempBackingFile)
QVX_ENUM(TMMFMode, std::uint8_t, QVX_MMF_MODE)
#undef QVX_MMF_MODE
using enum TMMFMode;

class TMemoryMappedFileStream : public TStream {
public:
  // The first size of a temporary backing file.
  static constexpr std::int64_t kInitialBackingFileSize = 100000;

  // An existing file, mapped whole (an empty file is not mapped). Raises
  // EFOpenError "File \"%s\" does not exist", "Failed to open file %s", or the
  // system's error when the mapping fails. The temporary mode here makes a
  // temporary stream as the default constructor does.
  TMemoryMappedFileStream(const std::string& AFileName, TMMFMode AMode);
  // A temporary backing file; raises "Failed to create temp save file for saving.".
  TMemoryMappedFileStream();
  // Unmaps and closes; a temporary backing file is deleted with its folder.
  ~TMemoryMappedFileStream() override;

  // 0 when the position is at or beyond the size (or negative).
  std::int64_t Read(void* ABuffer, std::int64_t ACount) override;
  // Read-only: raises "Cannot write a read-only stream."; read-write: writes at
  // most up to the file's size; temporary: grows the backing file as needed.
  std::int64_t Write(const void* ABuffer, std::int64_t ACount) override;
  // The position is not clamped.
  std::int64_t Seek(std::int64_t AOffset, TSeekOrigin AOrigin) override;
  std::int64_t Size() override { return FSize; }
  // Temporary mode only (the backing file grows as needed); the file modes raise.
  void SetSize(std::int64_t ANewSize) override;

  std::int64_t ReadLarge(void* ADestination, std::int64_t ACount) { return Read(ADestination, ACount); }
  std::int64_t WriteLarge(const void* ABuffer, std::int64_t ACount) { return Write(ABuffer, ACount); }

  const std::string& FileName() const { return FFileName; }
  // The folder made for a temporary backing file (empty otherwise).
  const std::string& SaveFolder() const { return FSaveFolder; }
  std::int64_t BackingFileSize() const { return FBackingFileSize; }
  TMMFMode Mode() const { return FMode; }
  // The mapped bytes (null while nothing is mapped).
  const std::uint8_t* Memory() const { return FView; }

  // The folder that holds the temporary backing files: "qvx_mmf_cache" in the
  // temporary folder, or "qvx_mmf_cache-<uid>" when that name is taken by
  // something this user does not own (the temporary folder may be shared).
  static std::string CacheFolder();

private:
  void MapView();
  void UnmapView();
  void SetBackingFileSize(std::int64_t ASize);
  void GrowBackingFile(std::int64_t ANeeded);
  void createTemporary();
  void closeAll() noexcept;

  std::string FFileName;
  std::string FSaveFolder;
  int FFileHandle = -1;
  std::uint8_t* FView = nullptr;
  std::int64_t FViewSize = 0;
  std::int64_t FSize = 0;
  std::int64_t FPosition = 0;
  std::int64_t FBackingFileSize = 0;
  TMMFMode FMode = mmfmReadOnly;
};

// --- TFrugalMemoryStream -------------------------------------------------------

// A memory stream whose capacity is a multiple of 8 bytes, grown only as far as
// needed. Growing it raises EStreamError "Out of memory while expanding memory stream".
class TFrugalMemoryStream : public TCustomMemoryStream {
public:
  TFrugalMemoryStream() = default;

  std::int64_t Write(const void* ABuffer, std::int64_t ACount) override;
  void SetSize(std::int64_t ANewSize) override;
  // The capacity becomes ACapacity rounded up to a multiple of 8; 0 frees the block.
  void SetCapacity(std::int64_t ACapacity);
  std::int64_t Capacity() const { return static_cast<std::int64_t>(FData.capacity()); }
  std::uint8_t* Memory() { return FData.data(); }
  const std::uint8_t* Memory() const { return FData.data(); }
  void Clear();

private:
  void resize(std::int64_t ASize);

  std::vector<std::uint8_t> FData;
};

}  // namespace qvx
