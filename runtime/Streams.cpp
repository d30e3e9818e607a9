#include "runtime/Streams.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>
#include <new>
#include <stdexcept>

#include "runtime/Exceptions.h"

namespace qvx {

namespace streams_detail {

constexpr const char* kReadError = "Stream read error";
constexpr const char* kWriteError = "Stream write error";
constexpr const char* kMemoryError = "Out of memory while expanding memory stream";
constexpr std::int64_t kCopyBlock = 1 << 20;
// Sizes beyond this are refused outright rather than attempted: far beyond any real
// memory stream, and an attempt would only end in an out-of-memory kill.
constexpr std::size_t kMaxMemorySize = std::size_t{1} << 39;
// Largest single read or write handed to the system at once.
constexpr std::int64_t kIoChunk = 1 << 30;

std::string systemErrorText(int code) {
  char buffer[256];
  return strerror_r(code, buffer, sizeof buffer);  // GNU form: returns the text
}

// The full path as messages name it, without touching the file system.
std::string expandFileName(const std::string& fileName) {
  std::error_code ec;
  auto path = std::filesystem::absolute(fileName, ec);
  if (ec) return fileName;
  return path.lexically_normal().string();
}

}  // namespace streams_detail

// ---------------------------------------------------------------------------
// TStream

std::int64_t TStream::Size() {
  const std::int64_t position = Seek(0, soCurrent);
  const std::int64_t size = Seek(0, soEnd);
  Seek(position, soBeginning);
  return size;
}

std::int64_t TStream::Remaining() {
  const std::int64_t left = Size() - Position();
  return left > 0 ? left : 0;
}

void TStream::ReadBuffer(void* buffer, std::int64_t count) {
  if (count < 0) throw EReadError(streams_detail::kReadError);
  if (count == 0) return;
  if (Read(buffer, count) != count) throw EReadError(streams_detail::kReadError);
}

void TStream::WriteBuffer(const void* buffer, std::int64_t count) {
  if (count < 0) throw EWriteError(streams_detail::kWriteError);
  if (count == 0) return;
  if (Write(buffer, count) != count) throw EWriteError(streams_detail::kWriteError);
}

std::int64_t TStream::ReadLengthChecked(std::int64_t count, std::int64_t unitSize) {
  if (count < 0 || unitSize <= 0 || count > Remaining() / unitSize) throw EReadError(streams_detail::kReadError);
  return count;
}

std::vector<std::uint8_t> TStream::ReadBytes(std::int64_t count) {
  ReadLengthChecked(count);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count));
  ReadBuffer(bytes.data(), count);
  return bytes;
}

std::int64_t TStream::CopyFrom(TStream& source, std::int64_t count) {
  if (count <= 0) {
    source.SetPosition(0);
    count = source.Size();
  }
  std::vector<std::uint8_t> buffer(static_cast<std::size_t>(std::min(count, streams_detail::kCopyBlock)));
  std::int64_t left = count;
  while (left > 0) {
    const std::int64_t n = std::min(left, static_cast<std::int64_t>(buffer.size()));
    source.ReadBuffer(buffer.data(), n);
    WriteBuffer(buffer.data(), n);
    left -= n;
  }
  return count;
}

// ---------------------------------------------------------------------------
// Memory streams

std::int64_t TCustomMemoryStream::Read(void* buffer, std::int64_t count) {
  if (count <= 0 || FPosition < 0 || FPosition >= FSize) return 0;
  const std::int64_t n = std::min(count, FSize - FPosition);
  std::memcpy(buffer, FMemory + FPosition, static_cast<std::size_t>(n));
  FPosition += n;
  return n;
}

std::int64_t TCustomMemoryStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  switch (origin) {
    case soBeginning: FPosition = offset; break;
    case soCurrent: FPosition += offset; break;
    case soEnd: FPosition = FSize + offset; break;
  }
  return FPosition;
}

void TCustomMemoryStream::SaveToStream(TStream& stream) { stream.WriteBuffer(FMemory, FSize); }

void TCustomMemoryStream::SaveToFile(const std::string& fileName) {
  TFileStream file(fileName, fmCreate);
  SaveToStream(file);
}

void TMemoryStream::resizeData(std::size_t newSize) {
  if (newSize > streams_detail::kMaxMemorySize) throw EStreamError(streams_detail::kMemoryError);
  try {
    FData.resize(newSize);
  } catch (const std::bad_alloc&) {
    throw EStreamError(streams_detail::kMemoryError);
  } catch (const std::length_error&) {
    throw EStreamError(streams_detail::kMemoryError);
  }
  syncPointer();
}

std::int64_t TMemoryStream::Write(const void* buffer, std::int64_t count) {
  if (count <= 0 || FPosition < 0) return 0;
  if (count > std::numeric_limits<std::int64_t>::max() - FPosition) return 0;
  const std::int64_t end = FPosition + count;
  if (end > FSize) resizeData(static_cast<std::size_t>(end));
  std::memcpy(FData.data() + FPosition, buffer, static_cast<std::size_t>(count));
  FPosition = end;
  return count;
}

void TMemoryStream::SetSize(std::int64_t newSize) {
  if (newSize < 0) throw EStreamError(streams_detail::kMemoryError);
  resizeData(static_cast<std::size_t>(newSize));
  if (FPosition > newSize) FPosition = newSize;
}

void TMemoryStream::SetCapacity(std::int64_t capacity) {
  if (capacity <= static_cast<std::int64_t>(FData.capacity())) return;
  if (static_cast<std::uint64_t>(capacity) > streams_detail::kMaxMemorySize)
    throw EStreamError(streams_detail::kMemoryError);
  try {
    FData.reserve(static_cast<std::size_t>(capacity));
  } catch (const std::exception&) {
    throw EStreamError(streams_detail::kMemoryError);
  }
  syncPointer();
}

void TMemoryStream::Clear() {
  FData.clear();
  FData.shrink_to_fit();
  syncPointer();
  FPosition = 0;
}

void TMemoryStream::LoadFromStream(TStream& stream) {
  stream.SetPosition(0);
  const std::int64_t count = stream.Size();
  SetSize(count);
  stream.ReadBuffer(FData.data(), count);
}

void TMemoryStream::LoadFromFile(const std::string& fileName) {
  TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(file);
}

TBytesStream::TBytesStream(std::vector<std::uint8_t> bytes) {
  FData = std::move(bytes);
  syncPointer();
}

std::vector<std::uint8_t> TBytesStream::TakeBytes() {
  std::vector<std::uint8_t> bytes = std::move(FData);
  FData.clear();
  syncPointer();
  FPosition = 0;
  return bytes;
}

TMemoryViewStream::TMemoryViewStream(const void* memory, std::int64_t size) {
  SetPointer(static_cast<const std::uint8_t*>(memory), memory ? std::max<std::int64_t>(size, 0) : 0);
}

std::int64_t TMemoryViewStream::Write(const void*, std::int64_t) { return 0; }

void TMemoryViewStream::SetSize(std::int64_t) { throw EWriteError(streams_detail::kWriteError); }

// ---------------------------------------------------------------------------
// TFileStream

TFileStream::TFileStream(const std::string& fileName, TFileMode mode, unsigned rights) : FFileName(fileName) {
  const bool create = (mode & fmCreate) == fmCreate;
  const int access = mode & 0x3;
  const int share = mode & 0xF0;

  auto fail = [&](int code) {
    const std::string text = std::string(create ? "Cannot create file \"" : "Cannot open file \"") +
                             streams_detail::expandFileName(fileName) + "\". " + streams_detail::systemErrorText(code);
    if (FHandle >= 0) {
      ::close(FHandle);
      FHandle = -1;
    }
    if (create) throw EFCreateError(text);
    throw EFOpenError(text);
  };

  int flags = O_CLOEXEC;
  if (create) {
    // Emptied only once the lock is held, so that a file locked elsewhere is not cut.
    flags |= O_RDWR | O_CREAT;
    if (mode & fmExclusive) flags |= O_EXCL;
  } else if (access == fmOpenRead) {
    flags |= O_RDONLY;
  } else if (access == fmOpenWrite) {
    flags |= O_WRONLY;
  } else if (access == fmOpenReadWrite) {
    flags |= O_RDWR;
  } else {
    fail(EINVAL);
  }

  do {
    FHandle = ::open(fileName.c_str(), flags, static_cast<mode_t>(rights));
  } while (FHandle < 0 && errno == EINTR);
  if (FHandle < 0) fail(errno);

  struct stat info {};
  if (::fstat(FHandle, &info) != 0) fail(errno);
  if (S_ISDIR(info.st_mode)) fail(EISDIR);

  int lock = 0;
  if (share == fmShareExclusive || share == fmShareDenyRead) lock = LOCK_EX;
  else if (share == fmShareDenyWrite) lock = (!create && access == fmOpenRead) ? LOCK_SH : LOCK_EX;
  if (lock != 0) {
    int rc;
    do {
      rc = ::flock(FHandle, lock | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    // File systems without locks do not stop the open; only a lock held elsewhere does.
    if (rc != 0 && errno == EWOULDBLOCK) fail(errno);
  }

  if (create && !(mode & fmExclusive) && S_ISREG(info.st_mode) && ::ftruncate(FHandle, 0) != 0) fail(errno);
  FPosition = 0;
}

TFileStream::~TFileStream() {
  if (FHandle >= 0) ::close(FHandle);
}

std::int64_t TFileStream::Read(void* buffer, std::int64_t count) {
  auto* p = static_cast<char*>(buffer);
  std::int64_t done = 0;
  while (done < count) {
    const ssize_t n =
        ::read(FHandle, p + done, static_cast<std::size_t>(std::min(count - done, streams_detail::kIoChunk)));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  if (FPosition >= 0) FPosition += done;
  return done;
}

std::int64_t TFileStream::Write(const void* buffer, std::int64_t count) {
  const auto* p = static_cast<const char*>(buffer);
  std::int64_t done = 0;
  while (done < count) {
    const ssize_t n =
        ::write(FHandle, p + done, static_cast<std::size_t>(std::min(count - done, streams_detail::kIoChunk)));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  if (FPosition >= 0) FPosition += done;
  return done;
}

std::int64_t TFileStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  // Asking for the position (readers do before every block) needs no call.
  if (origin == soCurrent && offset == 0 && FPosition >= 0) return FPosition;
  int whence = SEEK_SET;
  if (origin == soCurrent) whence = SEEK_CUR;
  else if (origin == soEnd) whence = SEEK_END;
  const off_t result = ::lseek(FHandle, static_cast<off_t>(offset), whence);
  if (result < 0) {
    FPosition = -1;
    RaiseLastOSError();
  }
  FPosition = result;
  return result;
}

std::int64_t TFileStream::Size() {
  struct stat info {};
  if (::fstat(FHandle, &info) != 0) RaiseLastOSError();
  return info.st_size;
}

void TFileStream::SetSize(std::int64_t newSize) {
  if (newSize < 0) RaiseLastOSError(EINVAL);
  Seek(newSize, soBeginning);
  if (::ftruncate(FHandle, static_cast<off_t>(newSize)) != 0) RaiseLastOSError();
}

void TFileStream::FlushBuffers() {
  int rc;
  do {
    rc = ::fsync(FHandle);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) RaiseLastOSError();
}

}  // namespace qvx
