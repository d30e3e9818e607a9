/*
 * Provides three streams: a typed window onto another stream, a file mapped into memory, and a
 * memory stream that grows without much spare room. The window translates its own positions by an
 * offset and seeks before each transfer, so several windows can share one stream. The mapped
 * stream works on an existing file of fixed size or on a temporary file that grows by remapping
 * and is deleted at the end. In the mapped and memory streams the logical size is kept apart from
 * the capacity, and growing may move the data to another address.
 */
#include "storage/StorageStreams.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <type_traits>

#include "core/PathWalker.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "platform/os/Guid.h"
#include "platform/os/KnownFolders.h"

namespace qvx {

namespace storage_streams_detail {

// Upper limit of the buffer in CopyFrom, 1 MiB.
constexpr std::int64_t kCopyBlock = 1 << 20;
constexpr const char* kReadOnly = "Cannot write to a read-only stream!";

[[noreturn]] void RaiseReadError() { throw EReadError("Stream read error"); }

// 32 hexadecimal digits of a new GUID, without braces or dashes.
std::string NewGuidHex() {
  TGUID guid;
  // Empty text reports the failure; createTemporary tests for it.
  if (!CreateGuid(guid)) return std::string();
  std::string text;
  for (char c : GUIDToString(guid))
    if (c != '{' && c != '}' && c != '-') text += c;
  return text;
}

// True when `path` is a folder (not a link) that belongs to this user and that
// others cannot write to.
bool IsOwnPrivateFolder(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return false;
  // lstat describes a link itself, so a link to a folder fails S_ISDIR. The mask 022 covers
  // writing by group and others: mode 0755 passes, 0775 does not.
  return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 022) == 0;
}

bool EnsurePrivateFolder(const std::string& path) {
  // A folder left by an earlier run is accepted, but its owner and mode still have to pass the
  // test below.
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  return IsOwnPrivateFolder(path);
}

}  // namespace storage_streams_detail

using namespace storage_streams_detail;

// ---------------------------------------------------------------------------
// TStreamWrapper

template <class T>
TStreamWrapper<T>::~TStreamWrapper() {
  releaseStream();
}

template <class T>
void TStreamWrapper<T>::releaseStream() {
  FStream = nullptr;
  FOwnedStream.reset();
}

template <class T>
void TStreamWrapper<T>::SetStream(TStream* AStream, bool ACanWrite, bool AOwned, std::int64_t AOffset,
                                  std::int64_t ASize) {
  // Releasing first would delete an owned stream that is being set again, so for the same stream
  // ownership is only let go and, with AOwned, taken anew below.
  if (AStream != FStream) releaseStream();
  else static_cast<void>(FOwnedStream.release());  // the same stream: only whether it is ours changes
  FStream = AStream;
  if (AOwned) FOwnedStream.reset(AStream);
  FCanWrite = ACanWrite;
  FOffset = AOffset;
  // A negative size means a window without a fixed end.
  FSize = ASize;
  FPosition = 0;
}

template <class T>
void TStreamWrapper<T>::SetStreamFrom(const TStreamWrapper& AStreamWrapper, bool ACanWrite, bool AOwned,
                                      std::int64_t AOffset, std::int64_t ASize) {
  // The offset counts from the start of the underlying stream, not of the source's window. The
  // source keeps its pointer, so at most one of the two may own the stream.
  SetStream(AStreamWrapper.FStream, ACanWrite, AOwned, AOffset, ASize);
}

template <class T>
T TStreamWrapper<T>::checked(std::int64_t AValue) {
  // Matters for 32-bit positions, where 2147483648 raises; a 64-bit value always fits.
  if (AValue < std::numeric_limits<T>::min() || AValue > std::numeric_limits<T>::max())
    throw ERangeError("Range check error");
  return static_cast<T>(AValue);
}

// Window position 20 with offset 100 seeks to 120. The limit is tested by subtraction because the
// sum itself could overflow.
template <class T>
void TStreamWrapper<T>::syncStreamPosition() {
  // A position read from a damaged file may lie anywhere; one past the largest
  // offset reads nothing.
  const std::int64_t position = FPosition > std::numeric_limits<std::int64_t>::max() - FOffset
                                    ? std::numeric_limits<std::int64_t>::max()
                                    : FPosition + FOffset;
  FStream->Seek(position, soBeginning);
}

template <class T>
void TStreamWrapper<T>::updatePositionFromStream() {
  FPosition = FStream->Position() - FOffset;
}

template <class T>
void TStreamWrapper<T>::SetPosition(T APosition) {
  FPosition = APosition;
  if (FStream) syncStreamPosition();
}

template <class T>
std::int64_t TStreamWrapper<T>::Size64() const {
  if (FSize >= 0) return FSize;
  if (!FStream) return 0;
  // An offset beyond the end counts as an empty window: 50 bytes with offset 80 give 0, not -30.
  return std::max<std::int64_t>(0, FStream->Size() - FOffset);
}

template <class T>
T TStreamWrapper<T>::Size() const {
  return checked(Size64());
}

template <class T>
std::int64_t TStreamWrapper<T>::Read(T APosition, void* ABuffer, std::int64_t ABytesCount) {
  if (!FStream || ABytesCount <= 0) return 0;
  FPosition = APosition;
  // Positions come from files: checked before any arithmetic with them.
  if (FPosition < 0 || (FSize >= 0 && FPosition >= FSize)) return 0;
  std::int64_t count = ABytesCount;
  // The request is clipped at the window's end: with size 100 and position 90, asking for 20 bytes
  // reads 10.
  if (FSize >= 0) count = std::min(count, FSize - FPosition);
  syncStreamPosition();
  std::int64_t read = 0;
  try {
    read = FStream->Read(ABuffer, count);
  } catch (...) {
    // Even a failed read may have moved the stream, so the position is taken from it before the
    // error goes on.
    updatePositionFromStream();
    throw;
  }
  updatePositionFromStream();
  return read;
}

template <class T>
void TStreamWrapper<T>::ReadExact(T APosition, void* ABuffer, std::int64_t ABytesCount) {
  if (ABytesCount < 0) RaiseReadError();
  if (ABytesCount == 0) return;
  // A short read, which Read merely reports by its count, is an error here.
  if (Read(APosition, ABuffer, ABytesCount) != ABytesCount) RaiseReadError();
}

template <class T>
T TStreamWrapper<T>::ReadT(T APosition) {
  T value = 0;
  // The number is copied byte for byte, 4 or 8 bytes wide depending on T, in the byte order of the
  // machine.
  ReadExact(APosition, &value, sizeof value);
  return value;
}

template <class T>
std::string TStreamWrapper<T>::ReadString(T APosition) {
  const T count = ReadT(APosition);  // a position outside the window has raised here
  const std::int64_t start = static_cast<std::int64_t>(APosition) + static_cast<std::int64_t>(sizeof(T));
  // The count comes from the data, so it is tested before memory is allocated for it. With a
  // 32-bit count at position 10 and a window of 19 bytes, the text starts at 14 and may have 5
  // bytes at most.
  if (count < 0 || count > Size64() - start) RaiseReadError();
  std::string text(static_cast<std::size_t>(count), '\0');
  if (count > 0) ReadExact(checked(start), text.data(), count);
  return text;
}

template <class T>
void TStreamWrapper<T>::Write(T APosition, const void* ABuffer, std::int64_t ABytesCount) {
  if (!FCanWrite) throw EWriteError(kReadOnly);
  // At size 100, writing 10 bytes from 95 would end at 105 and is refused. The checks come before
  // the position changes, so a refused write leaves both it and the stream alone.
  if (FSize >= 0 && static_cast<std::int64_t>(APosition) + ABytesCount > FSize)
    throw EWriteError(Format("Cannot write %d bytes from %d because stream would grow above the allowed size (%d)",
                             {ABytesCount, static_cast<std::int64_t>(APosition), FSize}));
  if (!FStream || APosition < 0 || ABytesCount < 0) throw EWriteError("Stream write error");
  if constexpr (std::is_same_v<T, std::int32_t>) checked(static_cast<std::int64_t>(APosition) + ABytesCount);
  FPosition = APosition;
  syncStreamPosition();
  try {
    FStream->WriteBuffer(ABuffer, ABytesCount);
  } catch (...) {
    updatePositionFromStream();
    throw;
  }
  updatePositionFromStream();
}

template <class T>
void TStreamWrapper<T>::Write(T APosition, const std::string& AString) {
  // The count is as wide as T, so "abc" takes 7 bytes with 32-bit positions and 11 with 64-bit
  // ones; ReadString needs the same T.
  const T count = checked(static_cast<std::int64_t>(AString.size()));
  // One write of count and bytes, so that a refused write changes nothing.
  std::string bytes(sizeof(T) + AString.size(), '\0');
  std::memcpy(bytes.data(), &count, sizeof count);
  std::memcpy(bytes.data() + sizeof count, AString.data(), AString.size());
  Write(APosition, bytes.data(), static_cast<std::int64_t>(bytes.size()));
}

template <class T>
void TStreamWrapper<T>::CopyFrom(TStreamWrapper& ASource, std::int64_t ABytesCount) {
  std::vector<std::uint8_t> buffer(
      static_cast<std::size_t>(std::min(std::max<std::int64_t>(ABytesCount, 0), kCopyBlock)));
  std::int64_t left = ABytesCount;
  // 2.5 MiB goes in blocks of 1, 1 and 0.5 MiB. A source that ends early raises, and the blocks
  // already written stay in the target.
  while (left > 0) {
    const std::int64_t n = std::min(left, static_cast<std::int64_t>(buffer.size()));
    ASource.ReadExact(ASource.Position(), buffer.data(), n);
    Write(Position(), buffer.data(), n);
    left -= n;
  }
}

template <class T>
void TStreamWrapper<T>::CopyEntireContentsFrom(TStreamWrapper& ASource) {
  // Only the source is rewound; the target is written from its current position.
  ASource.SetPosition(0);
  CopyFrom(ASource, ASource.Size64());
}

// The member bodies are in this source file, so a further position type needs its own
// instantiation here.
template class TStreamWrapper<std::int32_t>;
template class TStreamWrapper<std::int64_t>;

// ---------------------------------------------------------------------------
// TMemoryMappedFileStream

TMemoryMappedFileStream::TMemoryMappedFileStream(const std::string& AFileName, TMMFMode AMode) : FMode(AMode) {
  // The given file name plays no part in this mode.
  if (AMode == mmfmReadWriteWithTempBackingFile) {
    createTemporary();
    return;
  }
  FFileName = AFileName;
  struct stat info {};
  if (::stat(AFileName.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
    throw EFOpenError(Format("File \"%s\" does not exist", {AFileName}));
  FFileHandle = ::open(AFileName.c_str(), (AMode == mmfmReadOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC);
  if (FFileHandle < 0) throw EFOpenError(Format("Failed to open file %s", {AFileName}));
  try {
    MapView();
  } catch (...) {
    // The destructor does not run when a constructor throws, so the handle is closed here.
    closeAll();
    throw;
  }
}

TMemoryMappedFileStream::TMemoryMappedFileStream() : FMode(mmfmReadWriteWithTempBackingFile) { createTemporary(); }

TMemoryMappedFileStream::~TMemoryMappedFileStream() { closeAll(); }

// Also called from the constructors after a failure, so it copes with a view, handle or folder
// that was not set up.
void TMemoryMappedFileStream::closeAll() noexcept {
  UnmapView();
  if (FFileHandle >= 0) ::close(FFileHandle);
  FFileHandle = -1;
  if (FMode == mmfmReadWriteWithTempBackingFile && !FSaveFolder.empty()) {
    ::unlink(FFileName.c_str());
    try {
      DeleteDirectoryTree(FSaveFolder);
    } catch (...) {}
  }
}

std::string TMemoryMappedFileStream::CacheFolder() {
  std::string temp = GetTemporaryFolder();
  if (temp.empty()) temp = "/tmp/";
  // Plain joining relies on the temporary folder's name ending in a slash. Where the common folder
  // belongs to another user, one with the user number is tried, such as "qvx_mmf_cache-1000".
  const std::string shared = temp + "qvx_mmf_cache";
  if (EnsurePrivateFolder(shared)) return shared + "/";
  const std::string own = shared + "-" + IntToStr(static_cast<std::uint32_t>(::geteuid()));
  if (EnsurePrivateFolder(own)) return own + "/";
  return std::string();
}

void TMemoryMappedFileStream::createTemporary() {
  const std::string cache = CacheFolder();
  const std::string folderName = NewGuidHex();
  const std::string fileName = NewGuidHex();
  // Here an existing folder counts as failure, since the new one must belong to this stream alone.
  // The order of the tests keeps mkdir from running with an empty name.
  if (cache.empty() || folderName.empty() || fileName.empty() || ::mkdir((cache + folderName).c_str(), 0700) != 0)
    throw EFCreateError("Failed to create temp save file for saving.");
  FSaveFolder = cache + folderName + "/";
  FFileName = FSaveFolder + fileName;
  FFileHandle = ::open(FFileName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (FFileHandle < 0) {
    ::rmdir(FSaveFolder.c_str());
    FSaveFolder.clear();
    throw EFCreateError("Failed to create temp save file for saving.");
  }
  try {
    // The file gets its length before it is mapped, because touching mapped pages beyond a file's
    // end raises SIGBUS.
    SetBackingFileSize(kInitialBackingFileSize);
    MapView();
  } catch (...) {
    closeAll();
    throw;
  }
  FSize = 0;
}

void TMemoryMappedFileStream::MapView() {
  std::int64_t length = 0;
  int protection = 0;
  switch (FMode) {
    case mmfmReadOnly: protection = PROT_READ; break;
    case mmfmReadWrite:
    case mmfmReadWriteWithTempBackingFile: protection = PROT_READ | PROT_WRITE; break;
    default: throw Exception(Format("Not handled operation mode: %d", {static_cast<int>(FMode)}));
  }
  if (FMode == mmfmReadWriteWithTempBackingFile) {
    length = FBackingFileSize;
  } else {
    struct stat info {};
    if (::fstat(FFileHandle, &info) != 0) RaiseLastOSError();
    length = info.st_size;
    FSize = length;
  }
  // mmap refuses a length of zero. FView stays null, and Read and Write return before using it
  // because the size is 0.
  if (length == 0) return;  // an empty file is not mapped
  // MAP_SHARED carries changes made in the view through to the file.
  void* view = ::mmap(nullptr, static_cast<std::size_t>(length), protection, MAP_SHARED, FFileHandle, 0);
  if (view == MAP_FAILED) RaiseLastOSError();
  FView = static_cast<std::uint8_t*>(view);
  FViewSize = length;
}

void TMemoryMappedFileStream::UnmapView() {
  if (FView) ::munmap(FView, static_cast<std::size_t>(FViewSize));
  FView = nullptr;
  FViewSize = 0;
}

void TMemoryMappedFileStream::SetBackingFileSize(std::int64_t ASize) {
  if (::ftruncate(FFileHandle, static_cast<off_t>(ASize)) != 0) RaiseLastOSError();
  FBackingFileSize = ASize;
}

void TMemoryMappedFileStream::GrowBackingFile(std::int64_t ANeeded) {
  // Doubling keeps remapping rare: 1000 bytes with 4500 needed go through 2000 and 4000 to 8000.
  // The minimum of 1 keeps the loop from sticking at zero.
  std::int64_t size = std::max<std::int64_t>(FBackingFileSize, 1) * 2;
  while (size < ANeeded) size *= 2;
  // The content survives in the file, but the new view may lie elsewhere, so pointers into the old
  // one become invalid.
  UnmapView();
  SetBackingFileSize(size);
  MapView();
}

std::int64_t TMemoryMappedFileStream::Read(void* ABuffer, std::int64_t ACount) {
  if (ACount <= 0 || FSize == 0 || FPosition < 0 || FPosition >= FSize) return 0;
  const std::int64_t n = std::min(ACount, FSize - FPosition);
  std::memcpy(ABuffer, FView + FPosition, static_cast<std::size_t>(n));
  FPosition += n;
  return n;
}

std::int64_t TMemoryMappedFileStream::Write(const void* ABuffer, std::int64_t ACount) {
  if (FMode == mmfmReadOnly) throw EWriteError("Cannot write a read-only stream.");
  if (ACount <= 0 || FPosition < 0) return 0;
  std::int64_t n = ACount;
  if (FMode == mmfmReadWrite) {
    // An existing file does not grow: at size 100 and position 95, a write of 10 bytes stores 5
    // and returns 5.
    n = std::min(ACount, FSize - FPosition);
    if (n <= 0) return 0;
  } else if (FPosition + ACount > FBackingFileSize) {
    GrowBackingFile(FPosition + ACount);
  }
  std::memcpy(FView + FPosition, ABuffer, static_cast<std::size_t>(n));
  FPosition += n;
  if (FPosition > FSize) FSize = FPosition;
  return n;
}

std::int64_t TMemoryMappedFileStream::Seek(std::int64_t AOffset, TSeekOrigin AOrigin) {
  // No limits are applied here; Read and Write check the position when they use it.
  switch (AOrigin) {
    case soBeginning: FPosition = AOffset; break;
    case soCurrent: FPosition += AOffset; break;
    case soEnd: FPosition = FSize + AOffset; break;
  }
  return FPosition;
}

void TMemoryMappedFileStream::SetSize(std::int64_t ANewSize) {
  if (FMode != mmfmReadWriteWithTempBackingFile)
    throw EStreamError("The size of a memory-mapped file cannot be changed");
  if (ANewSize < 0) throw EStreamError("Stream write error");
  if (ANewSize > FBackingFileSize) GrowBackingFile(ANewSize);
  // The range may still hold bytes from before an earlier shrinking, so it is cleared explicitly.
  if (ANewSize > FSize) std::memset(FView + FSize, 0, static_cast<std::size_t>(ANewSize - FSize));
  FSize = ANewSize;
}

// ---------------------------------------------------------------------------
// TFrugalMemoryStream

void TFrugalMemoryStream::SetCapacity(std::int64_t ACapacity) {
  if (ACapacity <= 0) {
    if (FData.empty()) std::vector<std::uint8_t>().swap(FData);
    return;
  }
  // Rounds up to a multiple of 8, so 13 becomes 16.
  const std::int64_t rounded = (ACapacity + 7) / 8 * 8;
  if (rounded == Capacity()) return;
  if (rounded < static_cast<std::int64_t>(FData.size())) return;
  try {
    // The new buffer is filled aside and swapped in last; if memory runs out, the old content
    // stays intact.
    std::vector<std::uint8_t> data;
    data.reserve(static_cast<std::size_t>(rounded));
    data.assign(FData.begin(), FData.end());
    FData.swap(data);
  } catch (const std::bad_alloc&) {
    throw EStreamError("Out of memory while expanding memory stream");
  } catch (const std::length_error&) {
    throw EStreamError("Out of memory while expanding memory stream");
  }
  // The swap changed the buffer's address, so the base class must be given the new one.
  SetPointer(FData.data(), static_cast<std::int64_t>(FData.size()));
}

void TFrugalMemoryStream::resize(std::int64_t ASize) {
  // Reserving first keeps the vector from growing by its own, larger steps. The price is a full
  // copy each time the capacity runs out.
  if (ASize > Capacity()) SetCapacity(ASize);
  FData.resize(static_cast<std::size_t>(ASize));
  SetPointer(FData.data(), ASize);
}

std::int64_t TFrugalMemoryStream::Write(const void* ABuffer, std::int64_t ACount) {
  if (ACount <= 0 || FPosition < 0) return 0;
  const std::int64_t end = FPosition + ACount;
  // Writing past the end fills the gap with zeros: 2 bytes at position 10 of a 4-byte stream give
  // size 12 with bytes 4 to 9 zero.
  if (end > FSize) resize(end);
  std::memcpy(FData.data() + FPosition, ABuffer, static_cast<std::size_t>(ACount));
  FPosition = end;
  return ACount;
}

void TFrugalMemoryStream::SetSize(std::int64_t ANewSize) {
  if (ANewSize < 0) throw EStreamError("Stream write error");
  resize(ANewSize);
  // Shrinking to another size keeps the capacity; only an empty stream gives its memory back.
  if (ANewSize == 0) SetCapacity(0);
  if (FPosition > ANewSize) FPosition = ANewSize;
}

void TFrugalMemoryStream::Clear() {
  FData.clear();
  // clear alone would keep the capacity; swapping with an empty vector frees it.
  std::vector<std::uint8_t>().swap(FData);
  SetPointer(nullptr, 0);
  FPosition = 0;
}

}  // namespace qvx
