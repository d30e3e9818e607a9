/*
 * Reads, edits and writes files of named, typed blocks in a binary form, which may be compressed,
 * and in a text form. TBinaryFile locks the file's name, tries the binary form, then the text
 * form, and lets its container build the tree of blocks. The cache mode decides whether blocks
 * copy their contents and let go of the stream or keep a pointer to it and read later; those
 * blocks need the stream to outlive them. Containers find blocks by name and type letter. Saving
 * writes a temporary file and renames it over the target.
 */
#include "loaders/BlockFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

#include "core/QvxLogging.h"
#include "core/Zlib.h"
#include "core/NumberFormat.h"
#include "core/TextFile.h"
#include "core/TextHelpers.h"
#include "runtime/AsciiText.h"
#include "runtime/CodePage.h"
#include "runtime/DateTime.h"
#include "runtime/Format.h"
#include "runtime/TryFinally.h"
#include "platform/os/FileSystem.h"
#include "platform/os/LargePages.h"
#include "platform/os/ProcessInfo.h"
#include "platform/tabulon/StoredNumbers.h"

namespace qvx {

namespace block_file_detail {

constexpr std::int64_t kCopyChunk = 1048576;  // stream copies move at most 1 MiB per read
constexpr int kDeflateLevel = 1;

std::string upper(std::string_view s) { return AsciiUpperCase(s); }

// Sizes in the format are signed 32-bit numbers, so a larger one raises instead of wrapping:
// 2147483647 passes and 2147483648 does not.
std::int32_t checkedInt32(std::int64_t value) {
  if (value < 0 || value > std::numeric_limits<std::int32_t>::max())
    throw ERangeError(Format("Range check error: %d", {value}));
  return static_cast<std::int32_t>(value);
}

// Float blocks map to 'R' here; FindIndexedBlock tries 'S' for single precision by itself.
char typeCharOf(TBlockType type) {
  switch (type) {
    case btByte: return 'B';
    case btInteger: return 'I';
    case btFloat: return 'R';
    case btText: return 'T';
    case btContainer: return 'H';
  }
  throw Exception(Format("Unknown block type: %d", {static_cast<int>(type)}));
}

// Copies `count` bytes from `source` at `from` to the target, 1 MiB at a time.
void copyStreamRange(TStream& source, std::int64_t from, std::int64_t count, TStream& target) {
  // Blocks read on demand share the source stream, so its position is put back afterwards. It is
  // positioned once before the loop, so the target must be another stream. A copy of 2.5 MiB runs
  // as 1, 1 and 0.5.
  const std::int64_t saved = source.Position();
  source.Seek(from, soBeginning);
  std::vector<std::uint8_t> buffer(static_cast<std::size_t>(std::min(count, kCopyChunk)));
  while (count > 0) {
    const std::int64_t n = std::min(count, kCopyChunk);
    source.ReadBuffer(buffer.data(), n);
    target.WriteBuffer(buffer.data(), n);
    count -= n;
  }
  source.Seek(saved, soBeginning);
}

// Writes 12 characters and a 4-byte size, for example "$$COUNTERI##" and the length of the
// contents. The reader expects the second mark at byte 10, so the full name has to be eight
// characters long.
void writeBlockHeader(TStream& stream, const std::string& fullName, std::int32_t size) {
  std::string head = "$$" + fullName + "##";
  head.resize(12, '_');
  stream.WriteBuffer(head.data(), 12);
  stream.WriteInt32(size);
}

// A block of size 0 whose reserved name tells the reader to stop.
void writeEndBlock(TStream& stream) { writeBlockHeader(stream, std::string(kEndBlockName) + "I", 0); }

// The whole body as one zlib stream (level 1).
void deflateInto(const std::uint8_t* data, std::int64_t size, TStream& target) {
  try {
    ZlibCompress(data, static_cast<std::size_t>(size), kDeflateLevel,
                 [&](const std::uint8_t* APiece, std::size_t ACount) {
                   target.WriteBuffer(APiece, static_cast<std::int64_t>(ACount));
                 });
  } catch (const EStreamError&) {
    // A failure of the target stream keeps its own type and message; other failures are reported
    // as compression problems.
    throw;
  } catch (const Exception& e) {
    throw EWriteError("Compressing the block file failed: " + e.Message());
  }
}

// A read-only view of a file stream that reads it in large chunks: parsing a
// file block by block through it costs few system calls, as parsing a copy of
// the whole body in memory would, without holding that copy next to the
// blocks' own contents. Reads of at least a chunk go straight into the
// caller's buffer. The source stays owned by the caller and must outlive it.
class TChunkedReadStream : public TStream {
public:
  static constexpr std::int64_t ChunkSize = 256 << 10;

  explicit TChunkedReadStream(TStream& ASource)
      : FSource(ASource), FSize(ASource.Size()), FPosition(ASource.Position()) {}

  // Serves a read from the chunk first, then either reads a large remainder straight from the
  // source or refills the chunk. With 10 KiB buffered, a request for 300 KiB takes those 10 and
  // reads 290 directly. Near the end of the file it returns fewer bytes than asked, and 0 at the
  // end.
  std::int64_t Read(void* ABuffer, std::int64_t ACount) override {
    if (ACount <= 0 || FPosition >= FSize) return 0;
    ACount = std::min(ACount, FSize - FPosition);
    auto* target = static_cast<std::uint8_t*>(ABuffer);
    std::int64_t done = copyBuffered(target, ACount);
    if (done == ACount) return done;
    if (ACount - done >= ChunkSize) {
      FSource.Seek(FPosition, soBeginning);
      const std::int64_t read = FSource.Read(target + done, ACount - done);
      FPosition += read;
      return done + read;
    }
    // What is left is smaller than a chunk and was already cut to the file's end, so one refill is
    // enough.
    fill();
    return done + copyBuffered(target + done, ACount - done);
  }
  std::int64_t Write(const void*, std::int64_t) override { throw EStreamError("The file is read-only"); }
  // Moves a number and nothing else; the source is positioned just before a real read. Jumping
  // back within the chunk therefore costs no read.
  std::int64_t Seek(std::int64_t AOffset, TSeekOrigin AOrigin) override {
    switch (AOrigin) {
      case soBeginning: FPosition = AOffset; break;
      case soCurrent: FPosition += AOffset; break;
      case soEnd: FPosition = FSize + AOffset; break;
    }
    return FPosition;
  }
  std::int64_t Size() override { return FSize; }
  void SetSize(std::int64_t) override { throw EStreamError("The file is read-only"); }

private:
  // Copies what the chunk holds at the position, up to ACount bytes.
  std::int64_t copyBuffered(std::uint8_t* ATarget, std::int64_t ACount) {
    // A position outside the chunk copies nothing, which makes Read fetch from the source.
    if (FPosition < FChunkStart || FPosition >= FChunkStart + FChunkLength) return 0;
    const std::int64_t n = std::min(ACount, FChunkStart + FChunkLength - FPosition);
    std::memcpy(ATarget, FChunk.data() + (FPosition - FChunkStart), static_cast<std::size_t>(n));
    FPosition += n;
    return n;
  }
  void fill() {
    if (FChunk.empty()) FChunk.resize(static_cast<std::size_t>(ChunkSize));
    FSource.Seek(FPosition, soBeginning);
    FChunkStart = FPosition;
    FChunkLength = FSource.Read(FChunk.data(), std::min(ChunkSize, FSize - FPosition));
  }

  TStream& FSource;
  std::int64_t FSize = 0;
  std::int64_t FPosition = 0;
  std::vector<std::uint8_t> FChunk;
  std::int64_t FChunkStart = 0;
  std::int64_t FChunkLength = 0;
};

// The inflated body of a compressed file: a read-only stream over memory of
// its own, which inflate fills directly (no copies between chunks), advised to
// huge pages, so that a body of hundreds of megabytes fills quickly.
class TInflatedStream : public TCustomMemoryStream, public TInflateTarget {
public:
  std::int64_t Write(const void*, std::int64_t) override { throw EStreamError("The inflated body is read-only"); }
  void SetSize(std::int64_t) override { throw EStreamError("The inflated body is read-only"); }

  // Room for at least ACapacity bytes in all; what inflate wrote so far stays.
  void Reserve(std::size_t ACapacity) override {
    // Growing moves the buffer, so a pointer taken from Data before this call is no longer valid
    // after it.
    if (ACapacity <= FCapacity) return;
    std::unique_ptr<std::uint8_t[]> bigger(new std::uint8_t[ACapacity]);
    // The advice is given before the memory is first written, because the system lays out the
    // pages at that moment.
    AdviseLargePages(bigger.get(), ACapacity);
    // The amount written so far is not known here, so the whole old capacity is copied.
    if (FCapacity > 0) std::memcpy(bigger.get(), FBuffer.get(), FCapacity);
    FBuffer = std::move(bigger);
    FCapacity = ACapacity;
  }
  std::uint8_t* Data() override { return FBuffer.get(); }
  std::size_t Capacity() const override { return FCapacity; }
  // Makes the first ASize bytes readable from their start.
  void Finish(std::size_t ASize) {
    // Has to follow the last Reserve, as the readable range points into the buffer of that moment.
    SetPointer(FBuffer.get(), static_cast<std::int64_t>(ASize));
    FPosition = 0;
  }

private:
  std::unique_ptr<std::uint8_t[]> FBuffer;
  std::size_t FCapacity = 0;
};

// Inflates the rest of `source` into a read-only memory stream. Raises when the bytes are
// not one complete zlib stream, when anything follows it, or when the inflated
// body would pass the size limit.
std::unique_ptr<TStream> inflateRest(TStream& source) {
  const std::int64_t left = source.Size() - source.Position();
  std::vector<std::uint8_t> in(static_cast<std::size_t>(std::max<std::int64_t>(left, 0)));
  source.ReadBuffer(in.data(), left);
  auto result = std::make_unique<TInflatedStream>();
  // The output limit keeps a small compressed body from filling memory without bound.
  const TInflateResult inflated =
      ZlibInflate(in.data(), in.size(), *result, static_cast<std::size_t>(kMaxInflatedBodySize));
  // The three failures stay apart in their messages: zlib not starting, bytes after the end of the
  // stream, and a damaged, incomplete or oversized body.
  if (inflated.Status == TInflateStatus::NotStarted) throw EReadError("Cannot initialise zlib");
  if (inflated.Status == TInflateStatus::TrailingBytes)
    throw EReadError("Bytes follow the compressed body of the block file");
  if (!inflated.Ok()) throw EReadError("The compressed body of the block file is damaged");
  result->Finish(inflated.Size);
  return result;
}

// The header as the marker tests see it: up to its first 0x00 byte.
std::string_view headerText(const std::string& header) {
  const auto end = header.find('\0');
  return std::string_view(header).substr(0, end);
}

std::string fileNameOnly(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// Parses "<count> values"; false with the problem reported when the line is no size line.
bool parseSizeLine(const std::string& line, std::int32_t& count, std::string& step, std::string& message) {
  const std::string up = upper(line);
  const auto at = up.find("VALUES");
  // The word at the very start means that no count stands before it.
  if (at == std::string::npos || at == 0) {
    step = "ReadBlockSizeFromText";
    message = Format("Found \"%s\" where a block size line (\"<count> values\") was expected.", {line});
    return false;
  }
  const auto space = line.find(' ');
  // The count is the text before the first blank, so "12  values" with two blanks still gives 12.
  const std::string countText(Trim(std::string_view(line).substr(0, space)));
  if (!TryStrToInt(countText, count) || count < 0) {
    step = "LoadFromText";
    message = Format("Found invalid block size \"%s\".", {countText});
    return false;
  }
  return true;
}

bool parseFloatValue(const std::string& text, double& value) {
  // The invariant form is tried before the local one, so "1.5" means the same under local settings
  // that use a decimal comma.
  if (TryStrToFloatInvariant(text, value) || TryStrToFloat(text, value)) return true;
  const std::string t = upper(Trim(text));
  if (t == "NAN") value = std::numeric_limits<double>::quiet_NaN();
  else if (t == "INF") value = std::numeric_limits<double>::infinity();
  else if (t == "-INF") value = -std::numeric_limits<double>::infinity();
  else return false;
  return true;
}

}  // namespace block_file_detail

using namespace block_file_detail;

const TBlockTextProblemHandler& DefaultBlockTextProblemHandler() {
  // Static, so the reference returned stays valid and files can keep a pointer to it.
  static const TBlockTextProblemHandler handler{[](const std::string& message) {
                                                  LogInfoText(message + " The value is skipped.");
                                                  // True tells the reader to skip the value and go on.
                                                  return true;
                                                },
                                                [](const std::string& message) { LogInfoText(message); }};
  return handler;
}

// Reduces five cache modes to three plus an index mode. Contents held in memory need a full index,
// since the stream is let go after loading. The two indexing modes become uncached reading with
// their own way of indexing, whatever index mode was passed in.
void NormalizeCacheMode(TCacheMode& ACacheMode, TIndexMode& AIndexMode) {
  switch (ACacheMode) {
    case cmInMemory: AIndexMode = imFullIndex; break;
    case cmCacheOnDemand:
    case cmNoCache: break;
    case cmIndexOnDemand:
      ACacheMode = cmNoCache;
      AIndexMode = imIndexOnDemand;
      break;
    case cmFullIndex:
      ACacheMode = cmNoCache;
      AIndexMode = imFullIndex;
      break;
  }
}

// Makes an empty block for a type letter in either case. 'R' holds doubles and 'S' singles;
// lookups treat both as float blocks.
std::unique_ptr<TVirtualBlock> CreateBlockOfClass(char ATypeChar, const std::string& AName) {
  switch (ATypeChar) {
    case 'B':
    case 'b': return std::make_unique<TByteBlock>(AName);
    case 'I':
    case 'i': return std::make_unique<TIntegerBlock>(AName);
    case 'R':
    case 'r': return std::make_unique<TDoubleBlock>(AName);
    case 'S':
    case 's': return std::make_unique<TSingleBlock>(AName);
    case 'T':
    case 't': return std::make_unique<TTextBlock>(AName);
    case 'H':
    case 'h': return std::make_unique<TContainerBlock>(AName);
    default:
      // A letter is quoted; any other byte is said by its number.
      if (ATypeChar > 0x20 && ATypeChar < 0x7F)
        throw Exception(Format("Unknown block type: %s", {std::string(1, ATypeChar)}));
      // The cast through unsigned char reports byte 0xE9 as 233 and not as a negative number.
      throw Exception(Format("Unknown block type: byte %d", {static_cast<int>(static_cast<unsigned char>(ATypeChar))}));
  }
}

// ---------------------------------------------------------------------------
// TVirtualBlock

TVirtualBlock::TVirtualBlock(std::string AName) : FName(std::move(AName)) {}

// Name and type letter together, such as "COUNTERI", form the key of the container's index, so an
// integer and a text block may share a name.
std::string TVirtualBlock::FullName() const { return upper(FName + GetBlockTypeSuffix()); }

void TVirtualBlock::SetName(const std::string& AValue) {
  CheckWritable();
  const std::string name = upper(AValue);
  if (name == FName) return;
  FName = name;
  // Called after the name has changed, so that the container rebuilds its index from the new name.
  if (FOnChangeName) FOnChangeName(*this);
}

void TVirtualBlock::CheckWritable() const {
  if (ReadOnly()) throw Exception(Format("Block \"%s\" can not be written to!", {FullName()}));
}

void TVirtualBlock::ReportTextProblem(TBlockTextReader& AReader, const std::string& AStep,
                                      const std::string& AMessage) const {
  const std::string step = AStep.empty() ? std::string() : " while executing " + AStep;
  if (AReader.Handler().OnError)
    AReader.Handler().OnError(
        Format("The following error occurred%s for block %s:\n\n%s", {step, FullName(), AMessage}));
}

// Records where the contents lie before they are read, because blocks read on demand return to
// that place later. A block held in memory drops the stream pointer, as the stream may be closed
// once loading ends.
void TVirtualBlock::LoadFromBinary(TStream& AStream, TCacheMode ACacheMode, TIndexMode AIndexMode,
                                   std::int32_t AContainedBytes) {
  FCacheMode = ACacheMode;
  FIndexMode = AIndexMode;
  FSizeOfContentsRead = AContainedBytes;
  FStreamStartPos = AStream.Position();
  FReadStream = &AStream;  // kept only by lazily read blocks
  LoadContentsFromBinary(AStream);
  if (ACacheMode == cmInMemory) FReadStream = nullptr;
  // Moves to the end of the contents however much was read, so the container finds the next header
  // there.
  AStream.Seek(FStreamStartPos + AContainedBytes, soBeginning);
}

void TVirtualBlock::SaveToBinary(TStream& AStream) {
  // The size is written ahead of the contents, so GetSizeOfContentsInBytes must equal what
  // SaveContentsToBinary writes.
  writeBlockHeader(AStream, FullName(), GetSizeOfContentsInBytes());
  SaveContentsToBinary(AStream);
}

void TVirtualBlock::LoadFromText(TBlockTextReader& AReader) {
  FCacheMode = cmInMemory;
  FIndexMode = imFullIndex;
  const std::string sizeLine = AReader.ReadLine();
  std::int32_t count = 0;
  std::string step, message;
  // A line that is no size line leaves the block empty; the problem is reported and reading goes
  // on with the following line.
  if (!parseSizeLine(sizeLine, count, step, message)) {
    ReportTextProblem(AReader, step, message);
    return;
  }
  LoadContentsFromText(AReader, count);
}

// Writes name, type letter, count line and values in the order ReadContentsFromText and
// LoadFromText expect. The closing line starts with '#', so it is skipped as a comment when the
// file is read back.
void TVirtualBlock::SaveToText(TQvxTextFile& AFile, bool AIncludeLineNumbers) {
  AFile.WriteLine(FName);
  AFile.WriteLine(std::string(1, GetBlockTypeSuffix()));
  AFile.WriteLine(std::to_string(GetCount()) + " " + " values");
  SaveContentsToText(AFile, AIncludeLineNumbers);
  AFile.WriteLine("# End of " + FullName());
}

// ---------------------------------------------------------------------------
// TDataBlock

void TDataBlock::SetCapacity(std::int32_t AValue) {
  CheckWritable();
  ResizeStorage(AValue);
}

// Empties this block before copying, so the source has to be a different block.
void TDataBlock::DuplicateBlockData(TDataBlock& ABlock) {
  CheckWritable();
  SetCapacity(0);
  if (ABlock.GetCount() > 0) AddFromBlock(ABlock, 0, ABlock.GetCount());
}

void TDataBlock::LoadContentsFromText(TBlockTextReader& AReader, std::int32_t ACount) {
  // Room for what the text can hold at most: a wrong count must not allocate.
  SetCapacity(static_cast<std::int32_t>(std::min<std::size_t>(static_cast<std::size_t>(ACount), AReader.LinesLeft())));
  // SetCapacity alone keeps values already held up to the new size. Going to 0 drops them, and the
  // loop below relies on a count that starts at 0.
  ResizeStorage(0);
  // Reads until the announced number of values is reached or the text ends. Comment lines do not
  // count, and neither do invalid values that are skipped.
  while (GetCount() < ACount && !AReader.EndOf()) {
    const std::string line = AReader.ReadLine();
    if (!line.empty() && line[0] == '#') continue;
    std::string value = line;
    if (const auto colon = line.find(':'); colon != std::string::npos) {
      std::int32_t number = 0;
      // A line number is cut off when the text before the first colon is an integer: "000012: 3.5"
      // gives "3.5". A line such as "Key: x" stays whole.
      if (TryStrToInt(line.substr(0, colon), number))
        value = std::string(Trim(std::string_view(line).substr(colon + 1)));
    }
    if (IsValid(value)) {
      Add(value);
      continue;
    }
    const std::string message =
        Format("Found invalid value \"%s\". Do you wish to skip it and continue reading?", {value});
    const bool skip = AReader.Handler().OnInvalidValue ? AReader.Handler().OnInvalidValue(message) : true;
    // Declining to skip ends the block here, and the difference in count is reported below.
    if (!skip) break;
  }
  if (GetCount() != ACount)
    ReportTextProblem(AReader, "LoadFromText",
                      Format("The expected number of values (%d) is different from the actual number of values (%d).",
                             {ACount, GetCount()}));
}

void TDataBlock::SaveContentsToText(TQvxTextFile& AFile, bool AIncludeLineNumbers) {
  const bool numbered = AIncludeLineNumbers || AlwaysNumberLines();
  const std::int32_t n = GetCount();
  for (std::int32_t i = 0; i < n; ++i) {
    const std::string value = GetAccurateStringValue(i);
    // Numbers start at 1 and are padded to six digits, so the first line reads "000001: 3.5".
    // Loading removes this prefix again.
    AFile.WriteLine(numbered ? Format("%.6d: %s", {i + 1, value}) : value);
  }
}

// ---------------------------------------------------------------------------
// TNumericalBlock

void TNumericalBlock::LoadContentsFromBinary(TStream& AStream) {
  FBytesArray.clear();
  FCached = false;
  // Contents whose size is no multiple of the width: the odd bytes are never read.
  FBytesUsed = FSizeOfContentsRead / FItemSize * FItemSize;
  // Compared with the bytes left in the stream before allocating, so a damaged size does not
  // reserve memory for contents that cannot be there. Of 10 bytes with a width of 4, 8 are used
  // and make 2 values.
  if (FSizeOfContentsRead > AStream.Size() - AStream.Position()) throw EReadError("Stream read error");
  if (FCacheMode == cmInMemory) {
    FBytesArray.resize(static_cast<std::size_t>(FBytesUsed));
    if (FBytesUsed > 0) AStream.ReadBuffer(FBytesArray.data(), FBytesUsed);
  }
}

void TNumericalBlock::SaveContentsToBinary(TStream& AStream) {
  if (BlockIsInMemory()) {
    // A block not in memory is copied byte for byte, odd bytes included, which agrees with the
    // size GetSizeOfContentsInBytes gives for it.
    if (FBytesUsed > 0) AStream.WriteBuffer(FBytesArray.data(), FBytesUsed);
  } else copyStreamRange(*FReadStream, FStreamStartPos, FSizeOfContentsRead, AStream);
}

std::int32_t TNumericalBlock::GetSizeOfContentsInBytes() {
  return BlockIsInMemory() ? FBytesUsed : FSizeOfContentsRead;
}

// Looks for bit patterns that are not accepted as stored numbers, in blocks that were asked to
// refuse them. The work ends once the whole block has been judged; widths other than 4 and 8 pass
// unchecked. A bad value raises with its position counted from 1.
void TNumericalBlock::CheckValuesHandedOut(const void* AValues, std::int32_t AStartFrom, std::int32_t ACount) {
  if (!FRefusesValuesNoWriterMakes || FValuesChecked || ACount <= 0) return;
  const std::uint64_t count = static_cast<std::uint64_t>(ACount);
  const std::uint64_t first = FItemSize == 8   ? stored_numbers::FirstNoStoredNumber<std::uint64_t>(AValues, count)
                              : FItemSize == 4 ? stored_numbers::FirstNoStoredNumber<std::uint32_t>(AValues, count)
                                               : count;
  if (first == count) {
    // Parts read one after the other from the first value on judge the block whole once they reach its end.
    if (AStartFrom <= FValuesCheckedUpTo) FValuesCheckedUpTo = std::max(FValuesCheckedUpTo, AStartFrom + ACount);
    FValuesChecked = FValuesCheckedUpTo >= GetCount();
    return;
  }
  const auto* wrong = static_cast<const unsigned char*>(AValues) + first * FItemSize;
  std::string why;
  if (FItemSize == 8) {
    std::uint64_t bits = 0;
    // Copied out because the value's address need not be aligned for a 64-bit access.
    std::memcpy(&bits, wrong, sizeof bits);
    why = stored_numbers::WhyNoStoredNumber(bits);
  } else {
    std::uint32_t bits = 0;
    std::memcpy(&bits, wrong, sizeof bits);
    why = stored_numbers::WhyNoStoredNumber(bits);
  }
  throw EReadError(Format(
      "Block \"%s\": value %d of %d %s: the block's values are damaged",
      {FullName(), static_cast<std::int64_t>(AStartFrom) + static_cast<std::int64_t>(first) + 1, GetCount(), why}));
}

// Judges the whole block on its first use in memory, so later reads of single values do not repeat
// the scan.
void TNumericalBlock::CheckValuesInMemory() {
  if (!FRefusesValuesNoWriterMakes || FValuesChecked || !BlockIsInMemory()) return;
  CheckValuesHandedOut(FBytesArray.data(), 0, GetCount());
}

// Loads the contents of a block in cmCacheOnDemand mode on first use; other modes return at once.
// The bytes go into a local buffer first, so a failed read leaves the block uncached and the next
// call can try again.
void TNumericalBlock::CacheValues() {
  if (FCached || FCacheMode != cmCacheOnDemand) return;
  TUnfilledLargeVector<std::uint8_t> bytes(static_cast<std::size_t>(FBytesUsed));
  if (FBytesUsed > 0) {
    const std::int64_t saved = FReadStream->Position();
    FReadStream->Seek(FStreamStartPos, soBeginning);
    FReadStream->ReadBuffer(bytes.data(), FBytesUsed);
    // Other blocks and the indexing share this stream, so its position is restored.
    FReadStream->Seek(saved, soBeginning);
  }
  FBytesArray = std::move(bytes);
  FCached = true;
}

template <class T>
std::vector<T> TNumericalBlock::ValuesAs() {
  CacheValues();
  const std::int32_t count = GetCount();
  if (BlockIsInMemory() && FItemSize == sizeof(T)) {
    CheckValuesInMemory();
    // The cast is valid because the stored width equals the width of T.
    const auto* first = reinterpret_cast<const T*>(FBytesArray.data());
    return std::vector<T>(first, first + count);
  }
  std::vector<T> out(static_cast<std::size_t>(count));
  // Raw bytes are copied without conversion, so T has to be as wide as a stored value on this path
  // as well.
  CopyValuesToBuffer(out.data(), 0, count);
  return out;
}

template <class T, class TToArray>
std::span<const T> TNumericalBlock::ValuesInPlace(std::vector<T>& AStorage, TToArray AToArray) {
  // With matching widths the span points into the block itself and costs no copy; otherwise it
  // points into AStorage, which the caller must keep. Changing the block or the storage ends its
  // validity.
  CacheValues();
  if (BlockIsInMemory() && FItemSize == sizeof(T)) {
    CheckValuesInMemory();
    return {reinterpret_cast<const T*>(FBytesArray.data()), static_cast<std::size_t>(GetCount())};
  }
  AStorage = AToArray();
  return AStorage;
}

void TNumericalBlock::CopyValuesToBuffer(void* ATarget, std::int32_t AStartFrom, std::int32_t AValues) {
  if (AValues <= 0) return;
  // The sum is formed in 64 bits, so a large start plus a large count cannot wrap round and pass
  // the test.
  if (AStartFrom < 0 || static_cast<std::int64_t>(AStartFrom) + AValues > GetCount())
    throw ERangeError(Format("Block \"%s\": index out of bounds: %d", {FullName(), AStartFrom}));
  CacheValues();
  const std::int64_t offset = static_cast<std::int64_t>(AStartFrom) * FItemSize;
  const std::int64_t bytes = static_cast<std::int64_t>(AValues) * FItemSize;
  if (BlockIsInMemory()) {
    CheckValuesInMemory();
    std::memcpy(ATarget, FBytesArray.data() + offset, static_cast<std::size_t>(bytes));
    return;
  }
  // The stream is left behind the values read. Indexing copes with that, as IndexNextBlocks first
  // seeks to its own position.
  FReadStream->Seek(FStreamStartPos + offset, soBeginning);
  FReadStream->ReadBuffer(ATarget, bytes);
  CheckValuesHandedOut(ATarget, AStartFrom, AValues);
}

// Reads a part straight from the stream without filling the cache, so walking a large block in
// pieces does not load it whole. Blocks in memory take the usual route. Here the stream position
// is restored.
void TNumericalBlock::ReadValuesToBuffer(void* ATarget, std::int32_t AStartFrom, std::int32_t AValues) {
  if (AValues <= 0) return;
  if (BlockIsInMemory() || !FReadStream) {
    CopyValuesToBuffer(ATarget, AStartFrom, AValues);
    return;
  }
  if (AStartFrom < 0 || static_cast<std::int64_t>(AStartFrom) + AValues > GetCount())
    throw ERangeError(Format("Block \"%s\": index out of bounds: %d", {FullName(), AStartFrom}));
  const std::int64_t saved = FReadStream->Position();
  FReadStream->Seek(FStreamStartPos + static_cast<std::int64_t>(AStartFrom) * FItemSize, soBeginning);
  FReadStream->ReadBuffer(ATarget, static_cast<std::int64_t>(AValues) * FItemSize);
  FReadStream->Seek(saved, soBeginning);
  CheckValuesHandedOut(ATarget, AStartFrom, AValues);
}

void TNumericalBlock::WriteValueInPlace(const void* ASource, std::int32_t APos) {
  // Nothing outside the block's values is ever written.
  if (APos < 0 || APos >= GetCount())
    throw ERangeError(Format("Block \"%s\": index out of bounds: %d", {FullName(), APos}));
  // An inflated body lives in memory only: a store there would be lost silently.
  if (dynamic_cast<TFileStream*>(FReadStream) == nullptr)
    throw Exception(Format("Block \"%s\" can not be written to!", {FullName()}));
  const std::int64_t saved = FReadStream->Position();
  // Exactly one value's width is replaced, so the block's size, its header and the blocks after it
  // stay as they are.
  FReadStream->Seek(FStreamStartPos + static_cast<std::int64_t>(APos) * FItemSize, soBeginning);
  FReadStream->WriteBuffer(ASource, FItemSize);
  FReadStream->Seek(saved, soBeginning);
}

// Copies raw values into the block, where position -1 means append. A single value for an uncached
// block goes straight into the file; anything else needs a writable block. Writing across the end
// extends it: 4 values at position 3 of a block of 5 make 7.
void TNumericalBlock::CopyValuesFromBuffer(const void* ASource, std::int32_t AValues, std::int32_t APos) {
  if (AValues == 1 && FCacheMode == cmNoCache) {
    WriteValueInPlace(ASource, APos);
    return;
  }
  CheckWritable();
  if (AValues <= 0) return;
  const std::int64_t first = APos == -1 ? GetCount() : APos;
  if (first < 0) throw ERangeError(Format("Block \"%s\": index out of bounds: %d", {FullName(), APos}));
  // The new end is checked before any storage changes, so an oversized request raises with the
  // block unchanged.
  const std::int32_t last = checkedInt32(first + AValues);
  if (last > GetCapacity()) ResizeStorage(last);
  std::memcpy(FBytesArray.data() + first * FItemSize, ASource, static_cast<std::size_t>(AValues) * FItemSize);
  FBytesUsed = std::max(FBytesUsed, last * FItemSize);
}

// Changes the room, not the number of values. Shrinking below the count cuts values off; growing
// adds zero bytes that are not counted until values are stored there.
void TNumericalBlock::ResizeStorage(std::int32_t ACount) {
  if (ACount < 0) ACount = 0;
  FBytesArray.resize(static_cast<std::size_t>(ACount) * FItemSize, 0);
  FBytesUsed = std::min<std::int32_t>(FBytesUsed, ACount * FItemSize);
}

void TNumericalBlock::Grow() {
  if (GetCount() < GetCapacity()) return;
  // Adds a quarter, and at least 8, so that repeated adding does not resize each time: 100 values
  // grow to 125 places, an empty block to 8.
  ResizeStorage(GetCapacity() + std::max(GetCount() / 4, 8));
}

// Makes room for one value, with the count itself as a valid index for appending. The gap still
// holds old bytes: opening at 1 in 7, 8, 9 gives 7, 8, 8, 9, and the caller has to overwrite it.
void TNumericalBlock::OpenGap(std::int32_t AIndex) {
  CheckWritable();
  if (AIndex < 0 || AIndex > GetCount())
    throw EArgumentOutOfRangeException(Format("Block \"%s\": index out of bounds: %d", {FullName(), AIndex}));
  // Must come before addresses are taken, because growing may move the array.
  Grow();
  const std::size_t at = static_cast<std::size_t>(AIndex) * FItemSize;
  std::memmove(FBytesArray.data() + at + FItemSize, FBytesArray.data() + at, FBytesUsed - at);
  FBytesUsed += FItemSize;
}

void TNumericalBlock::InsertValueFromBuffer(const void* ASource, std::int32_t APos) {
  OpenGap(APos);
  std::memcpy(FBytesArray.data() + static_cast<std::size_t>(APos) * FItemSize, ASource, FItemSize);
}

void TNumericalBlock::Insert(std::int32_t AIndex, const std::string& AString) {
  OpenGap(AIndex);
  // The text is parsed when the gap is already open, so a text that cannot be read closes the gap
  // again before the exception goes on.
  try {
    ParseAndSetValue(AIndex, AString);
  } catch (...) {
    Delete(AIndex);
    throw;
  }
}

void TNumericalBlock::InsertZero(std::int32_t AIndex) {
  OpenGap(AIndex);
  std::memset(FBytesArray.data() + static_cast<std::size_t>(AIndex) * FItemSize, 0, FItemSize);
}

void TNumericalBlock::Delete(std::int32_t AIndex) {
  CheckWritable();
  if (AIndex < 0 || AIndex >= GetCount())
    throw EArgumentOutOfRangeException(Format("Block \"%s\": index out of bounds: %d", {FullName(), AIndex}));
  const std::size_t at = static_cast<std::size_t>(AIndex) * FItemSize;
  std::memmove(FBytesArray.data() + at, FBytesArray.data() + at + FItemSize, FBytesUsed - at - FItemSize);
  FBytesUsed -= FItemSize;
  // Gives memory back once less than half is used, keeping room for one more value: with 100
  // places and 49 values left, 50 remain.
  if (static_cast<std::size_t>(FBytesUsed) < FBytesArray.size() / 2) ResizeStorage(GetCount() + 1);
}

void TNumericalBlock::SetStringValue(std::int32_t APos, const std::string& AValue) {
  CheckWritable();
  if (APos < 0 || APos >= GetCount())
    throw Exception(
        Format("TNumericalBlock.SetStringValue: can not set at position %d for a block containing %d values",
               {APos, GetCount()}));
  ParseAndSetValue(APos, AValue);
}

void TNumericalBlock::AddFromBlock(TDataBlock& ABlock, std::int32_t APos, std::int32_t ACount) {
  CheckWritable();
  auto* source = dynamic_cast<TNumericalBlock*>(&ABlock);
  if (source == nullptr || source->GetCount() == 0 || ACount <= 0) return;
  if (source->FItemSize != FItemSize) throw EInvalidCast("AddFromBlock: blocks of different kinds");
  // The bytes pass through a buffer of their own, so a block can be appended to itself although
  // storage may move while growing.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(ACount) * FItemSize);
  source->CopyValuesToBuffer(bytes.data(), APos, ACount);
  CopyValuesFromBuffer(bytes.data(), ACount, -1);
}

void TNumericalBlock::ZeroOut() {
  CheckWritable();
  // Clears the values and keeps their number.
  std::fill(FBytesArray.begin(), FBytesArray.end(), std::uint8_t{0});
}

// Compares exact classes and then bytes, so a single and a double block with the same numbers
// differ. By the same rule 0.0 and -0.0 differ, while two NaNs of the same bits are equal.
bool TNumericalBlock::Equals(TVirtualBlock& AOther) {
  if (this == &AOther) return true;
  auto* other = dynamic_cast<TNumericalBlock*>(&AOther);
  if (other == nullptr || typeid(*other) != typeid(*this) || other->GetCount() != GetCount()) return false;
  std::vector<std::uint8_t> a(static_cast<std::size_t>(FBytesUsed)), b(a.size());
  CopyValuesToBuffer(a.data(), 0, GetCount());
  other->CopyValuesToBuffer(b.data(), 0, GetCount());
  return a == b;
}

// --- the value classes ---

std::uint8_t TByteBlock::GetValue(std::int32_t APos) {
  std::uint8_t v = 0;
  CopyValuesToBuffer(&v, APos, 1);
  return v;
}

std::string TByteBlock::GetStringValue(std::int32_t APos) { return std::to_string(GetValue(APos)); }

bool TByteBlock::IsValid(const std::string& AStr) const {
  std::int32_t v = 0;
  return TryStrToInt(AStr, v) && v >= 0 && v <= 255;
}

void TByteBlock::ParseAndSetValue(std::int32_t APos, const std::string& AString) {
  // The low eight bits are kept, so 300 becomes 44; IsValid is where values outside 0 to 255 are
  // turned down.
  const auto v = static_cast<std::uint8_t>(StrToInt(AString) & 0xFF);
  std::memcpy(FBytesArray.data() + APos, &v, 1);
}

// Stores a string as one length byte followed by its encoded bytes, which is why the encoded text
// is limited to 255 bytes.
void TByteBlock::AddStringToValues(const std::string& AString) {
  const std::string utf7 = WideToUTF7WithinLength(AString, 255);
  Add(static_cast<std::uint8_t>(utf7.size()));
  if (!utf7.empty()) CopyValuesFromBuffer(utf7.data(), static_cast<std::int32_t>(utf7.size()), -1);
}

// Strings have no table, so the earlier ones are stepped over by their length bytes. In 2, 'a',
// 'b', 1, 'c', string 1 starts at 0 + 2 + 1 = 3 and its one byte is at 4. An index past the last
// string runs off the block and raises in GetValue.
std::string TByteBlock::GetStringFromValues(std::int32_t AIndexOfString) {
  std::int32_t pos = 0;
  for (std::int32_t k = 0; k < AIndexOfString; ++k) pos += GetValue(pos) + 1;
  const std::int32_t length = GetValue(pos);
  std::string bytes(static_cast<std::size_t>(length), '\0');
  CopyValuesToBuffer(bytes.data(), pos + 1, length);
  return DecodeStoredText(bytes);
}

std::int32_t TIntegerBlock::GetValue(std::int32_t APos) {
  std::int32_t v = 0;
  CopyValuesToBuffer(&v, APos, 1);
  return v;
}

std::string TIntegerBlock::GetStringValue(std::int32_t APos) { return std::to_string(GetValue(APos)); }

bool TIntegerBlock::IsValid(const std::string& AStr) const {
  std::int32_t v = 0;
  return TryStrToInt(AStr, v);
}

void TIntegerBlock::ParseAndSetValue(std::int32_t APos, const std::string& AString) {
  const std::int32_t v = StrToInt(AString);
  std::memcpy(FBytesArray.data() + static_cast<std::size_t>(APos) * 4, &v, 4);
}

void TIntegerBlock::Add(const std::vector<std::int32_t>& AValues) {
  for (const std::int32_t v : AValues) Add(v);
}

std::vector<std::int32_t> TIntegerBlock::ToArray() { return ValuesAs<std::int32_t>(); }

std::span<const std::int32_t> TIntegerBlock::Values(std::vector<std::int32_t>& AStorage) {
  return ValuesInPlace(AStorage, [this] { return ToArray(); });
}

// Reads one stored value into a double as raw bytes, which suits blocks whose values are 8 bytes
// wide.
double TFloatBlock::GetDoubleValue(std::int32_t APos) {
  double v = 0;
  CopyValuesToBuffer(&v, APos, 1);
  return v;
}

std::string TFloatBlock::GetStringValue(std::int32_t APos) { return Format("%.7g", {GetDoubleValue(APos)}); }

// Used for the text form, so it has to read back through parseFloatValue; the spellings NAN, INF
// and -INF are the ones accepted there. GetStringValue rounds to 7 digits instead.
std::string TFloatBlock::GetAccurateStringValue(std::int32_t APos) {
  const double v = GetDoubleValue(APos);
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
  return FloatToStrFullInvariant(v);
}

bool TFloatBlock::IsValid(const std::string& AStr) const {
  double v = 0;
  return parseFloatValue(AStr, v);
}

void TFloatBlock::ParseAndSetValue(std::int32_t APos, const std::string& AString) {
  double v = 0;
  if (!parseFloatValue(AString, v)) throw EConvertError(Format("'%s' is not a valid floating point value", {AString}));
  // Single blocks share this code; their value is narrowed to a float before its 4 bytes are
  // stored.
  if (FItemSize == 4) {
    const auto s = static_cast<float>(v);
    std::memcpy(FBytesArray.data() + static_cast<std::size_t>(APos) * 4, &s, 4);
  } else {
    std::memcpy(FBytesArray.data() + static_cast<std::size_t>(APos) * 8, &v, 8);
  }
}

std::vector<double> TFloatBlock::ToArray() {
  // Read in one go: double values straight into the result, single values widened once.
  if (FItemSize == sizeof(double)) return ValuesAs<double>();
  const std::int32_t count = GetCount();
  std::vector<double> out(static_cast<std::size_t>(count));
  if (FItemSize == sizeof(float)) {
    std::vector<float> singles(static_cast<std::size_t>(count));
    CopyValuesToBuffer(singles.data(), 0, count);
    std::copy(singles.begin(), singles.end(), out.begin());
  } else {
    for (std::int32_t i = 0; i < count; ++i) out[static_cast<std::size_t>(i)] = GetDoubleValue(i);
  }
  return out;
}

std::span<const double> TFloatBlock::Values(std::vector<double>& AStorage) {
  // Doubles in memory are handed out in place, while singles are widened into AStorage first.
  return ValuesInPlace(AStorage, [this] { return ToArray(); });
}

void TFloatBlock::CheckValues() {
  if (!FRefusesValuesNoWriterMakes || FValuesChecked) return;
  if (BlockIsInMemory() || !FReadStream) {
    CheckValuesInMemory();
    return;
  }
  // A part at a time, as the walks over large blocks read them (which judges the block whole: a cache of its values
  // made later holds the same bytes of the file).
  constexpr std::int32_t partBytes = 1 << 16;
  // 65536 bytes make 8192 doubles or 16384 singles. The parts start at 0 and follow without gaps,
  // so the last one marks the whole block as checked.
  const std::int32_t part = partBytes / FItemSize;
  std::vector<std::uint8_t> buffer(static_cast<std::size_t>(partBytes));
  for (std::int32_t first = 0, count = GetCount(); first < count; first += part)
    ReadValuesToBuffer(buffer.data(), first, std::min(part, count - first));
}

float TSingleBlock::GetSingleValue(std::int32_t APos) {
  float v = 0;
  CopyValuesToBuffer(&v, APos, 1);
  return v;
}

// ---------------------------------------------------------------------------
// TTextBlock

void TTextBlock::LoadContentsFromBinary(TStream& AStream) {
  FStrings.clear();
  FStringPositions.clear();
  FCached = false;
  const std::int64_t size = FSizeOfContentsRead;
  if (size < 4 || size > AStream.Size() - AStream.Position()) throw EReadError("Stream read error");
  const std::int32_t n = AStream.ReadInt32();
  // The length table must fit in the contents before memory is taken for it, which bounds the
  // count by the block's real size.
  if (n < 0 || static_cast<std::int64_t>(n) * 4 > size - 4) throw EReadError("Invalid text block: string count");
  std::vector<std::int32_t> lengths(static_cast<std::size_t>(n));
  if (n > 0) AStream.ReadBuffer(lengths.data(), static_cast<std::int64_t>(n) * 4);
  std::int64_t start = AStream.Position();
  const std::int64_t end = FStreamStartPos + size;
  FStringPositions.resize(lengths.size());
  for (std::size_t i = 0; i < lengths.size(); ++i) {
    // The running start is 64 bits wide, so adding a length cannot overflow, and no string may
    // reach past the block.
    if (lengths[i] < 0 || start + lengths[i] > end) throw EReadError("Invalid text block: string length");
    FStringPositions[i] = {start, lengths[i]};
    start += lengths[i];
  }
  if (FCacheMode == cmInMemory) {
    FStrings.reserve(lengths.size());
    // The stream already stands at the first string and the strings follow one another, so no
    // seeking is needed.
    for (const auto& p : FStringPositions) {
      std::string s(static_cast<std::size_t>(p.Length), '\0');
      AStream.ReadBuffer(s.data(), p.Length);
      FStrings.push_back(std::move(s));
    }
  }
}

// Same scheme as CacheValues: the strings are collected aside and FCached is set last, so a failed
// read changes nothing.
void TTextBlock::CacheStrings() {
  if (FCached || FCacheMode != cmCacheOnDemand) return;
  const std::int64_t saved = FReadStream->Position();
  std::vector<std::string> strings;
  strings.reserve(FStringPositions.size());
  for (const auto& p : FStringPositions) {
    FReadStream->Seek(p.Start, soBeginning);
    std::string s(static_cast<std::size_t>(p.Length), '\0');
    FReadStream->ReadBuffer(s.data(), p.Length);
    strings.push_back(std::move(s));
  }
  FReadStream->Seek(saved, soBeginning);
  FStrings = std::move(strings);
  FCached = true;
}

void TTextBlock::SaveContentsToBinary(TStream& AStream) {
  if (!BlockIsInMemory()) {
    copyStreamRange(*FReadStream, FStreamStartPos, FSizeOfContentsRead, AStream);
    return;
  }
  AStream.WriteInt32(static_cast<std::int32_t>(FStrings.size()));
  // Two passes, because the complete table of lengths comes before the first string's bytes.
  for (const auto& s : FStrings) AStream.WriteInt32(static_cast<std::int32_t>(s.size()));
  for (const auto& s : FStrings) AStream.WriteBuffer(s.data(), static_cast<std::int64_t>(s.size()));
}

std::int32_t TTextBlock::GetCount() {
  return static_cast<std::int32_t>(BlockIsInMemory() ? FStrings.size() : FStringPositions.size());
}

std::int32_t TTextBlock::GetSizeOfContentsInBytes() {
  if (!BlockIsInMemory()) return FSizeOfContentsRead;
  // Counts the same parts that SaveContentsToBinary writes: the count, the lengths and the stored
  // bytes.
  std::int64_t size = 4 + 4 * static_cast<std::int64_t>(FStrings.size());
  for (const auto& s : FStrings) size += static_cast<std::int64_t>(s.size());
  return checkedInt32(size);
}

void TTextBlock::CheckPosition(std::int32_t APos) {
  if (APos < 0 || APos >= GetCount())
    throw EArgumentOutOfRangeException(Format("Block \"%s\": index out of bounds: %d", {FullName(), APos}));
}

// Returns the string in its encoded form; GetStringValue decodes it and AddFromBlock copies it as
// it is. Uncached blocks fetch this one string and put the stream back.
std::string TTextBlock::GetStoredString(std::int32_t APos) {
  CheckPosition(APos);
  CacheStrings();
  if (BlockIsInMemory()) return FStrings[static_cast<std::size_t>(APos)];
  const auto& p = FStringPositions[static_cast<std::size_t>(APos)];
  std::string s(static_cast<std::size_t>(p.Length), '\0');
  const std::int64_t saved = FReadStream->Position();
  FReadStream->Seek(p.Start, soBeginning);
  FReadStream->ReadBuffer(s.data(), p.Length);
  FReadStream->Seek(saved, soBeginning);
  return s;
}

std::string TTextBlock::GetStringValue(std::int32_t APos) { return DecodeStoredText(GetStoredString(APos)); }

void TTextBlock::ResizeStorage(std::int32_t ACount) {
  if (ACount < 0) ACount = 0;
  // Shrinking drops strings but growing adds none, so the count remains the number of strings
  // really added.
  if (static_cast<std::size_t>(ACount) < FStrings.size()) FStrings.resize(static_cast<std::size_t>(ACount));
  FStringPositions.resize(static_cast<std::size_t>(ACount));
}

void TTextBlock::SetStringValue(std::int32_t APos, const std::string& AValue) {
  CheckWritable();
  CheckPosition(APos);
  FStrings[static_cast<std::size_t>(APos)] = WideToUTF7(AValue);
}

void TTextBlock::Insert(std::int32_t AIndex, const std::string& AString) {
  CheckWritable();
  if (AIndex < 0 || AIndex > GetCount())
    throw EArgumentOutOfRangeException(Format("Block \"%s\": index out of bounds: %d", {FullName(), AIndex}));
  FStrings.insert(FStrings.begin() + AIndex, WideToUTF7(AString));
}

void TTextBlock::Delete(std::int32_t AIndex) {
  CheckWritable();
  CheckPosition(AIndex);
  FStrings.erase(FStrings.begin() + AIndex);
}

void TTextBlock::AddFromBlock(TDataBlock& ABlock, std::int32_t APos, std::int32_t ACount) {
  CheckWritable();
  auto* source = dynamic_cast<TTextBlock*>(&ABlock);
  // A source that is no text block is ignored without a message.
  if (source == nullptr) return;
  for (std::int32_t i = APos; i < APos + ACount; ++i) FStrings.push_back(source->GetStoredString(i));
}

bool TTextBlock::Equals(TVirtualBlock& AOther) {
  if (this == &AOther) return true;
  auto* other = dynamic_cast<TTextBlock*>(&AOther);
  if (other == nullptr || other->GetCount() != GetCount()) return false;
  for (std::int32_t i = 0; i < GetCount(); ++i)
    if (GetStringValue(i) != other->GetStringValue(i)) return false;
  return true;
}

// ---------------------------------------------------------------------------
// TContainerBlock

TContainerBlock::TContainerBlock(std::string AName)
    : TVirtualBlock(std::move(AName)), FBlocksContainer(std::make_unique<TBlocksContainer>()) {}

void TContainerBlock::LoadContentsFromBinary(TStream& AStream) {
  // The modes are passed down, so nested blocks are cached and indexed like the file around them.
  FBlocksContainer->ReadContentsFromBinary(AStream, FCacheMode, FIndexMode, FSizeOfContentsRead);
}

void TContainerBlock::SaveContentsToBinary(TStream& AStream) {
  // Nested contents carry no compression and no end block; the size in the container's header
  // marks their end.
  FBlocksContainer->WriteContentsToBinary(AStream, false);
}

void TContainerBlock::LoadContentsFromText(TBlockTextReader& AReader, std::int32_t ACount) {
  FBlocksContainer->ReadContentsFromText(AReader, ACount);
}

void TContainerBlock::SaveContentsToText(TQvxTextFile& AFile, bool AIncludeLineNumbers) {
  FBlocksContainer->WriteContentsToText(AFile, AIncludeLineNumbers);
}

std::int32_t TContainerBlock::GetSizeOfContentsInBytes() {
  // Uncached contents change in place at most, so the stored size still holds.
  if (FCacheMode == cmNoCache) return FSizeOfContentsRead;
  std::int64_t size = 0;
  for (std::int32_t i = 0; i < FBlocksContainer->Count(); ++i)
    size += kBlockHeaderSize + FBlocksContainer->Get(i)->GetSizeOfContentsInBytes();
  return checkedInt32(size);
}

bool TContainerBlock::Equals(TVirtualBlock& AOther) {
  if (this == &AOther) return true;
  auto* other = dynamic_cast<TContainerBlock*>(&AOther);
  if (other == nullptr || other->GetCount() != GetCount()) return false;
  // Order counts: the same blocks in a different sequence are unequal.
  for (std::int32_t i = 0; i < GetCount(); ++i)
    if (!FBlocksContainer->Get(i)->Equals(*other->FBlocksContainer->Get(i))) return false;
  return true;
}

// ---------------------------------------------------------------------------
// TBlocksContainer

TBlocksContainer::~TBlocksContainer() = default;

// Drops the blocks together with the stream positions. The nesting level and the rule on refused
// values are left alone, so they apply again to the next contents read.
void TBlocksContainer::Reset() {
  FBlocksList.clear();
  FBlocksListByName.clear();
  FReadStream = nullptr;
  FStreamStartPos = FStreamIndexingPos = FStreamEndPos = -1;
  FEndBlockRead = false;
  FCacheMode = cmInMemory;
  FIndexMode = imFullIndex;
}

void TBlocksContainer::CheckWritable() const {
  if (FCacheMode != cmInMemory) throw Exception("File can not be written to!");
}

void TBlocksContainer::RebuildNamedIndex() {
  FRebuildOfNamedIndexRequired = true;
  // During an update the index is just marked as outdated; EndBlocksUpdate rebuilds it once for
  // the whole batch. If names repeat, the later block overwrites the earlier entry.
  if (FLockLevel > 0) return;
  FBlocksListByName.clear();
  for (std::size_t i = 0; i < FBlocksList.size(); ++i)
    FBlocksListByName[FBlocksList[i]->FullName()] = static_cast<std::int32_t>(i);
  FRebuildOfNamedIndexRequired = false;
}

void TBlocksContainer::EndBlocksUpdate() {
  if (FLockLevel <= 0) throw Exception("Lock level must not go < 0");
  // Updates may nest, and the outermost end does the work.
  if (--FLockLevel == 0) RebuildNamedIndex();
}

// Uses the index when it is current and otherwise scans from the back, which also finds the last
// of equal names. A float lookup prefers a double block over a single one. Returns -1 when the
// block is not among those indexed so far.
std::int32_t TBlocksContainer::FindIndexedBlock(const std::string& AUpperName, TBlockType ABlockType) const {
  if (FLockLevel == 0 && !FRebuildOfNamedIndexRequired) {
    const auto find = [&](char suffix) {
      const auto it = FBlocksListByName.find(AUpperName + suffix);
      return it == FBlocksListByName.end() ? -1 : it->second;
    };
    if (ABlockType == btFloat) {
      const std::int32_t r = find('R');
      return r >= 0 ? r : find('S');
    }
    return find(typeCharOf(ABlockType));
  }
  for (auto i = static_cast<std::int32_t>(FBlocksList.size()) - 1; i >= 0; --i) {
    const auto& b = FBlocksList[static_cast<std::size_t>(i)];
    if (b->Name() == AUpperName && b->GetBlockType() == ABlockType) return i;
  }
  return -1;
}

// Reads block headers from where indexing stopped and creates their blocks, at most AWanted of
// them, or the whole container under a full index. The name index is locked meanwhile, and the
// unlock runs even when a damaged header raises.
void TBlocksContainer::IndexNextBlocks(std::int32_t AWanted) {
  BeginBlocksUpdate();
  TryFinally(
      [&] {
        std::int32_t limit = FIndexMode == imFullIndex ? std::numeric_limits<std::int32_t>::max() : AWanted;
        TStream& s = *FReadStream;
        // Blocks read on demand may have moved the stream since the last call.
        s.Seek(FStreamIndexingPos, soBeginning);
        while (s.Position() < FStreamEndPos && limit-- > 0) {
          std::uint8_t head[kBlockHeaderSize];
          const std::int64_t left = FStreamEndPos - s.Position();
          // A container that reaches the end of the stream is the file's top level (or its last part).
          const bool atFileEnd = FStreamEndPos >= s.Size();
          if (left < kBlockHeaderSize) {
            if (atFileEnd)
              throw EReadError(
                  Format("the file ends early: a block header needs %d bytes, %d are left (short by %d "
                         "bytes)",
                         {kBlockHeaderSize, left, kBlockHeaderSize - left}));
            throw EReadError("Stream read error");
          }
          s.ReadBuffer(head, kBlockHeaderSize);
          // The marks at bytes 0 and 10 enclose the name and the type letter; without them the
          // bytes are no header.
          if (std::memcmp(head, "$$", 2) != 0 || std::memcmp(head + 10, "##", 2) != 0) {
            // Quoted when it is text; an overwritten header is said in words, never as its bytes.
            const std::string text(reinterpret_cast<const char*>(head), 12);
            if (std::all_of(text.begin(), text.end(), [](char c) { return c > 0x20 && c < 0x7F; }))
              throw Exception(Format("Invalid header found in binary file: \"%s\"", {text}));
            throw Exception(Format("Invalid header found in binary file: the block header at byte %d is overwritten",
                                   {s.Position() - kBlockHeaderSize}));
          }
          const std::string name(reinterpret_cast<const char*>(head) + 2, kBlockNameLength);
          // The end block finishes the container at once, even when bytes follow it. FEndBlockRead
          // lets CutOffProblem tell a complete file from one that merely ran out.
          if (name == kEndBlockName) {
            FStreamIndexingPos = FStreamEndPos;
            FEndBlockRead = true;
            break;
          }
          std::int32_t size = 0;
          std::memcpy(&size, head + 12, 4);
          const std::int64_t rest = FStreamEndPos - s.Position();
          if (size >= 0 && size > rest && atFileEnd)
            throw EReadError(Format("the file ends early: block \"%s\" needs %d bytes, %d are left (short by %d bytes)",
                                    {name, size, rest, size - rest}));
          // Checked before the block is created, so a damaged size cannot make a block read into
          // its neighbours.
          if (size < 0 || size > rest)
            throw EReadError(Format("Block \"%s\": the size %d reaches outside its container", {name, size}));
          auto block = CreateBlockOfClass(static_cast<char>(head[9]), name);
          // Both rules must be set before loading, since a container reads its own blocks inside
          // LoadFromBinary and hands the rules on to them.
          AdoptNesting(*block);
          AdoptValueRule(*block);
          try {
            block->LoadFromBinary(s, FCacheMode, FIndexMode, size);
          } catch (const EBlockNestingTooDeep&) {
            throw;  // names its block already; a prefix per level would make it as long as the nesting
          } catch (const Exception& e) {  // say which block is damaged
            throw EReadError(Format("Block \"%s\": %s", {block->FullName(), e.Message()}));
          }
          FBlocksList.push_back(std::move(block));
          // Advanced after the block has loaded, so after a failure a later call meets the same
          // damaged block again instead of passing over it.
          FStreamIndexingPos = s.Position();
        }
        // Contents that end without an end block also count as fully indexed.
        if (s.Position() >= FStreamEndPos) FStreamIndexingPos = FStreamEndPos;
      },
      [&] { EndBlocksUpdate(); });
}

void TBlocksContainer::EnsureIndexedCount(std::int32_t AWanted) {
  if (IsFullyIndexed() || IndexedCount() >= AWanted) return;
  IndexNextBlocks(AWanted - IndexedCount());
}

// Indexes one block at a time and stops at the first match, leaving the rest of the file unread.
void TBlocksContainer::IndexUntilFound(const std::string& AUpperName, TBlockType ABlockType) {
  while (!IsFullyIndexed()) {
    const std::int32_t before = IndexedCount();
    IndexNextBlocks(1);
    // No block was added, which happens when the end block was read; the loop condition then ends
    // the search.
    if (IndexedCount() == before) continue;
    const auto& b = FBlocksList.back();
    if (b->Name() == AUpperName && b->GetBlockType() == ABlockType) return;
  }
}

void TBlocksContainer::ReadContentsFromBinary(TStream& AStream, TCacheMode ACacheMode, TIndexMode AIndexMode,
                                              std::int32_t AContainedBytes) {
  FReadStream = &AStream;
  FStreamStartPos = FStreamIndexingPos = AStream.Position();
  FStreamEndPos = FStreamStartPos + AContainedBytes;
  FCacheMode = ACacheMode;
  FIndexMode = AIndexMode;
  if (FIndexMode == imFullIndex) IndexNextBlocks(std::numeric_limits<std::int32_t>::max());
  else AStream.Seek(FStreamEndPos, soBeginning);
  if (FCacheMode == cmInMemory) FReadStream = nullptr;
}

std::int32_t TBlocksContainer::IndexOf(const std::string& ABlockName, TBlockType ABlockType) {
  const std::string name = upper(ABlockName);
  std::int32_t i = FindIndexedBlock(name, ABlockType);
  // A miss is final once the whole container is indexed; before that, more of the stream is
  // searched and the lookup repeated.
  if (i < 0 && !IsFullyIndexed()) {
    IndexUntilFound(name, ABlockType);
    i = FindIndexedBlock(name, ABlockType);
  }
  return i;
}

TVirtualBlock* TBlocksContainer::GetByName(const std::string& ABlockName, TBlockType ABlockType) {
  const std::int32_t i = IndexOf(ABlockName, ABlockType);
  return i < 0 ? nullptr : Get(i);
}

TVirtualBlock* TBlocksContainer::Get(std::int32_t ABlockNr) {
  // Reads on just far enough to reach the block asked for.
  if (ABlockNr >= IndexedCount() && !IsFullyIndexed()) EnsureIndexedCount(ABlockNr + 1);
  if (ABlockNr < 0 || ABlockNr >= IndexedCount())
    throw EArgumentOutOfRangeException(Format("Block index out of range: %d", {ABlockNr}));
  return FBlocksList[static_cast<std::size_t>(ABlockNr)].get();
}

std::int32_t TBlocksContainer::Count() {
  if (!IsFullyIndexed()) {
    const TIndexMode mode = FIndexMode;
    // The mode is changed for the duration, which also makes containers found on the way index
    // themselves fully. It is put back afterwards, on failure too.
    FIndexMode = imFullIndex;  // index everything that is left
    try {
      IndexNextBlocks(std::numeric_limits<std::int32_t>::max());
    } catch (...) {
      FIndexMode = mode;
      throw;
    }
    FIndexMode = mode;
  }
  return IndexedCount();
}

// Gives a container a level one above its parent's and raises at the limit. Loading, saving and
// comparing call themselves for nested containers, so the limit bounds the depth of those calls.
void TBlocksContainer::AdoptNesting(TVirtualBlock& ABlock) const {
  if (ABlock.GetBlockType() != btContainer) return;
  if (FNestingLevel >= kMaxBlockNesting)
    throw EBlockNestingTooDeep(
        Format("Block \"%s\": containers nest deeper than %d levels", {ABlock.FullName(), kMaxBlockNesting}));
  static_cast<TContainerBlock&>(ABlock).Blocks().FNestingLevel = FNestingLevel + 1;
}

// Hands the rule to float blocks and to containers, which pass it further down; other types have
// no bit patterns to refuse.
void TBlocksContainer::AdoptValueRule(TVirtualBlock& ABlock) const {
  if (!FRefusesValuesNoWriterMakes) return;
  if (ABlock.GetBlockType() == btFloat) static_cast<TNumericalBlock&>(ABlock).SetRefusesValuesNoWriterMakes(true);
  else if (ABlock.GetBlockType() == btContainer)
    static_cast<TContainerBlock&>(ABlock).Blocks().RefuseValuesNoWriterMakes();
}

void TBlocksContainer::RefuseValuesNoWriterMakes() {
  if (FRefusesValuesNoWriterMakes) return;
  // Set before the loop, because AdoptValueRule does nothing without it. Blocks already present
  // get the rule here, and later ones when they are added or indexed.
  FRefusesValuesNoWriterMakes = true;
  for (const std::unique_ptr<TVirtualBlock>& block : FBlocksList) AdoptValueRule(*block);
}

// Creates a block, applies the container's rules and appends it. The pointer returned stays owned
// by the container.
template <class T>
T* TBlocksContainer::AddBlockOfClass(const std::string& AName) {
  CheckWritable();
  auto block = std::make_unique<T>(upper(AName));
  AdoptNesting(*block);
  AdoptValueRule(*block);
  T* raw = block.get();
  // The callback holds the container's address, so the container must stay where it is for as long
  // as the block can be renamed.
  raw->SetOnChangeName([this](TVirtualBlock&) { RebuildNamedIndex(); });
  FBlocksList.push_back(std::move(block));
  RebuildNamedIndex();
  return raw;
}

TByteBlock* TBlocksContainer::AddByteBlock(const std::string& AName) { return AddBlockOfClass<TByteBlock>(AName); }
TIntegerBlock* TBlocksContainer::AddIntegerBlock(const std::string& AName) {
  return AddBlockOfClass<TIntegerBlock>(AName);
}
TDoubleBlock* TBlocksContainer::AddFloatBlock(const std::string& AName) { return AddBlockOfClass<TDoubleBlock>(AName); }
TSingleBlock* TBlocksContainer::AddSingleBlock(const std::string& AName) {
  return AddBlockOfClass<TSingleBlock>(AName);
}
TTextBlock* TBlocksContainer::AddTextBlock(const std::string& AName) { return AddBlockOfClass<TTextBlock>(AName); }
TContainerBlock* TBlocksContainer::AddContainerBlock(const std::string& AName) {
  return AddBlockOfClass<TContainerBlock>(AName);
}

TVirtualBlock* TBlocksContainer::AddBlock(const std::string& ABlockName, TBlockType ABlockType) {
  switch (ABlockType) {
    case btByte: return AddByteBlock(ABlockName);
    case btInteger: return AddIntegerBlock(ABlockName);
    // A new float block holds doubles; singles are made through AddSingleBlock or
    // ReplaceBySingleBlock.
    case btFloat: return AddFloatBlock(ABlockName);
    case btText: return AddTextBlock(ABlockName);
    case btContainer: return AddContainerBlock(ABlockName);
  }
  throw Exception(Format("Unknown block type: %d", {static_cast<int>(ABlockType)}));
}

void TBlocksContainer::Move(std::int32_t AOldPos, std::int32_t ANewPos) {
  CheckWritable();
  const auto n = IndexedCount();
  if (AOldPos < 0 || AOldPos >= n || ANewPos < 0 || ANewPos >= n)
    throw EArgumentOutOfRangeException(
        Format("Block index out of range: %d", {AOldPos < 0 || AOldPos >= n ? AOldPos : ANewPos}));
  auto block = std::move(FBlocksList[static_cast<std::size_t>(AOldPos)]);
  FBlocksList.erase(FBlocksList.begin() + AOldPos);
  // Inserted after the removal, so ANewPos is the final place: moving 0 to 2 in A, B, C gives B,
  // C, A.
  FBlocksList.insert(FBlocksList.begin() + ANewPos, std::move(block));
  RebuildNamedIndex();
}

void TBlocksContainer::Delete(std::int32_t ABlockNr) {
  CheckWritable();
  if (ABlockNr < 0 || ABlockNr >= IndexedCount())
    throw EArgumentOutOfRangeException(Format("Block index out of range: %d", {ABlockNr}));
  FBlocksList.erase(FBlocksList.begin() + ABlockNr);
  RebuildNamedIndex();
}

void TBlocksContainer::Delete(const std::string& ABlockName, TBlockType ABlockType) {
  CheckWritable();
  const std::int32_t i = IndexOf(ABlockName, ABlockType);
  // A block that does not exist is ignored.
  if (i >= 0) Delete(i);
}

// The stored bytes may be copied as they are when they still come from the stream and none of the
// blocks listed has been cached.
bool TBlocksContainer::CanCopyStoredContents() const {
  if (FCacheMode == cmInMemory || FReadStream == nullptr) return false;
  return std::none_of(FBlocksList.begin(), FBlocksList.end(), [](const auto& b) { return b->Cached(); });
}

// Writes the blocks, either by copying the stored range or one by one. A compressed body is first
// built in memory with its end block, since both go into one zlib stream; for an uncompressed file
// WriteToStream adds the end block.
void TBlocksContainer::WriteContentsToBinary(TStream& AStream, bool AShouldCompress) {
  TMemoryStream memory;
  TStream& target = AShouldCompress ? static_cast<TStream&>(memory) : AStream;
  if (CanCopyStoredContents()) {
    copyStreamRange(*FReadStream, FStreamStartPos, FStreamEndPos - FStreamStartPos, target);
  } else {
    // Count finishes the indexing first, so blocks not looked at yet are written too.
    const std::int32_t n = Count();
    for (std::int32_t i = 0; i < n; ++i) FBlocksList[static_cast<std::size_t>(i)]->SaveToBinary(target);
  }
  if (AShouldCompress) {
    writeEndBlock(memory);
    deflateInto(memory.Memory(), memory.Size(), AStream);
  }
}

// Reads blocks from text until the wanted number is reached; a negative number means to the end of
// the text, and containers pass their announced count.
void TBlocksContainer::ReadContentsFromText(TBlockTextReader& AReader, std::int32_t ABlocksCount) {
  FCacheMode = cmInMemory;
  FIndexMode = imFullIndex;
  BeginBlocksUpdate();
  TryFinally(
      [&] {
        std::int32_t read = 0;
        while ((ABlocksCount < 0 || read < ABlocksCount) && !AReader.EndOf()) {
          std::string name;
          while (!AReader.EndOf()) {  // the name line: skip empty and comment lines
            name = std::string(TrimLeft(AReader.ReadLine()));
            if (!name.empty() && name[0] != '#') break;
            name.clear();
          }
          if (name.empty()) break;
          std::string type;
          while (!AReader.EndOf()) {  // the type line: the next line that is no comment
            type = std::string(TrimLeft(AReader.ReadLine()));
            if (type.empty() || type[0] != '#') break;
            type.clear();
          }
          // Counted before the checks, so a block with an unusable name or type still takes its
          // place in a container's count.
          ++read;
          name = upper(name);
          type = upper(type);
          if (name.size() != static_cast<std::size_t>(kBlockNameLength) || type.size() != 1) continue;
          auto block = CreateBlockOfClass(type[0], name);
          AdoptNesting(*block);
          AdoptValueRule(*block);
          // The block is loaded even when it is dropped below, because its lines must be taken
          // from the reader.
          block->LoadFromText(AReader);
          // The end block's name is reserved: a block of that name would end the binary form early.
          if (name != kEndBlockName) FBlocksList.push_back(std::move(block));
        }
      },
      [&] { EndBlocksUpdate(); });
}

void TBlocksContainer::WriteContentsToText(TQvxTextFile& AFile, bool AIncludeLineNumbers) {
  // Finishes indexing before the list is accessed directly.
  const std::int32_t n = Count();
  for (std::int32_t i = 0; i < n; ++i) {
    FBlocksList[static_cast<std::size_t>(i)]->SaveToText(AFile, AIncludeLineNumbers);
    AFile.WriteLine();
  }
}

// Puts an empty single block in the place of the given one, keeping its name and position. The old
// block is handed to the caller, who can still read its values; null means that it is not in this
// container.
TSingleBlock* ReplaceBySingleBlock(TBlocksContainer& AContainer, TVirtualBlock& ABlock,
                                   std::unique_ptr<TVirtualBlock>& AReplaced) {
  // The block itself, not the first of its name: names need not be unique.
  const auto it = std::find_if(AContainer.FBlocksList.begin(), AContainer.FBlocksList.end(),
                               [&](const auto& b) { return b.get() == &ABlock; });
  if (it == AContainer.FBlocksList.end()) return nullptr;
  auto& slot = *it;
  auto single = std::make_unique<TSingleBlock>(ABlock.Name());
  AContainer.AdoptValueRule(*single);
  TSingleBlock* raw = single.get();
  raw->SetOnChangeName([&AContainer](TVirtualBlock&) { AContainer.RebuildNamedIndex(); });
  AReplaced = std::move(slot);
  slot = std::move(single);
  AContainer.RebuildNamedIndex();
  return raw;
}

// ---------------------------------------------------------------------------
// TBinaryFile

TBinaryFile::TBinaryFile() : FHeader(static_cast<std::size_t>(kBlockFileHeaderSize), kBlockFileHeaderFiller) {}

TBinaryFile::TBinaryFile(const std::string& AFileName, TCacheMode ACacheMode, TIndexMode AIndexMode,
                         const TBlockTextProblemHandler& AHandler)
    : TBinaryFile() {
  FHandler = &AHandler;
  FCacheMode = ACacheMode;
  FIndexMode = AIndexMode;
  // Done before opening, as both the kind of lock and the way the file is opened depend on the
  // cache mode.
  NormalizeCacheMode(FCacheMode, FIndexMode);
  OpenFile(AFileName);
  FHandler = &DefaultBlockTextProblemHandler();  // the caller's handler need not outlive the open
}

// For false, NormalizeCacheMode turns the mode into uncached reading with indexing on demand,
// overriding the full index given here.
TBinaryFile::TBinaryFile(const std::string& AFileName, bool AInMemory)
    : TBinaryFile(AFileName, AInMemory ? cmInMemory : cmIndexOnDemand, imFullIndex) {}

TBinaryFile::~TBinaryFile() {
  FBlocksContainer.Reset();
  // The streams close before the lock goes, so another process does not get the lock while the
  // file is still open here.
  CloseStreams();
  if (FMutexProvider) {
    ReleaseFileLock();
  }
}

void TBinaryFile::CloseStreams() {
  // The order matters: blocks point at the streams, and the chunked stream refers to the file
  // stream, so the users go before what they use.
  FBlocksContainer.Reset();
  FDecompressedStream.reset();
  FReadStream.reset();
}

// Gives different spellings of one path the same lock name and replaces the separators, so
// "/data/a" becomes "_data_a". If the path cannot be resolved, the name is used as given.
std::string TBinaryFile::LockNameOfFile(const std::string& AFileName) {
  // An existing file (every file that is read) is resolved by the system in one
  // step; a file still to be made gets the same form from its existing part.
  std::string path = CanonicalPathOfExisting(AFileName);
  if (path.empty()) {
    std::error_code ec;
    path = std::filesystem::weakly_canonical(std::filesystem::absolute(AFileName, ec), ec).string();
    if (ec || path.empty()) path = AFileName;
  }
  std::replace(path.begin(), path.end(), '/', '_');
  std::replace(path.begin(), path.end(), '\\', '_');
  return path;
}

void TBinaryFile::PrepareFileLock(const std::string& ALockName) {
  const std::string& name = ALockName;
  // An object for the same name is kept, along with whatever lock it holds.
  if (FMutexProvider && FMutexProvider->MutexName() == name) return;
  FMutexProvider =
      std::make_unique<TGlobalMultiReadExclusiveWriteLock>(name, kBlockFileLockRetries, kBlockFileLockSleepMs);
}

bool TBinaryFile::AcquireFileLock() {
  // Uncached files can be changed in place, so they need the lock that excludes others; the other
  // modes just read.
  return FCacheMode == cmNoCache ? FMutexProvider->AcquireWrite() : FMutexProvider->AcquireRead();
}

void TBinaryFile::ReleaseFileLock() {
  if (FMutexProvider->HoldsWriteLock()) FMutexProvider->ReleaseWrite();
  else FMutexProvider->ReleaseRead();
}

void TBinaryFile::SetHeader(std::string_view AValue) {
  // Starts from a full header of filler, so the length stays fixed and a shorter text leaves
  // nothing of the old one. The text is cut one byte short, which keeps the last byte as filler.
  FHeader.assign(static_cast<std::size_t>(kBlockFileHeaderSize), kBlockFileHeaderFiller);
  FHeader.replace(0, std::min<std::size_t>(AValue.size(), kBlockFileHeaderSize - 1),
                  AValue.substr(0, kBlockFileHeaderSize - 1));
}

// Tries the binary form first and the text form when that fails. The binary attempt reports
// failure by its result and leaves the reason in FBinaryFailure for the text attempt to quote.
void TBinaryFile::OpenFile(const std::string& AFileName) {
  std::error_code ec;
  if (!std::filesystem::exists(AFileName, ec)) throw EInOutError(Format("File not found: %s", {AFileName}));
  FStorageMode = smBinary;
  // Both forms are tried under the lock of one name, resolved once.
  PrepareFileLock(LockNameOfFile(AFileName));
  if (LoadFromBinaryFile(AFileName)) return;
  if (LoadFromTextFile(AFileName)) {
    FStorageMode = smText;
    return;
  }
  throw EInOutError(Format("File \"%s\" is not a valid Quelto file.", {AFileName}));
}

bool TBinaryFile::LoadFromBinaryFile(const std::string& AFileName) {
  FBinaryFailure.clear();
  FBinaryHeaderRead = false;
  if (!AcquireFileLock()) return false;
  bool result = false;
  try {
    if (FCacheMode == cmNoCache) {
      try {
        // Opened for writing so that values can be replaced in place; if that is refused, reading
        // alone will do.
        FReadStream = std::make_unique<TFileStream>(AFileName, fmOpenReadWrite | fmShareExclusive);
      } catch (const Exception&) {
        FReadStream = std::make_unique<TFileStream>(AFileName, fmOpenRead | fmShareDenyWrite);
      }
    } else {
      FReadStream = std::make_unique<TFileStream>(AFileName, fmOpenRead | fmShareDenyWrite);
    }
    if (FReadStream->Size() < kBlockFileHeaderSize)
      throw EInOutError(Format("File \"%s\" is not large enough to be a Quelto binary file.", {AFileName}));
    FHeader.assign(static_cast<std::size_t>(kBlockFileHeaderSize), kBlockFileHeaderFiller);
    FReadStream->ReadBuffer(FHeader.data(), kBlockFileHeaderSize);
    FHeader[kBlockFileHeaderSize - 1] = kBlockFileHeaderFiller;
    const std::string_view text = headerText(FHeader);
    // Leaves the binary attempt before FBinaryHeaderRead is set, so a text file is not described
    // later as a damaged binary one.
    if (text.find(kBlockFileTextMarker) != std::string_view::npos) throw EInOutError("text form");
    FBinaryHeaderRead = true;
    TStream* stream = FReadStream.get();
    // Bytes 76 to 78 are the place where WriteToStream puts the mark.
    const bool zipAtMark = FHeader.compare(76, 3, "ZIP") == 0;
    if (zipAtMark || text.find("ZIP") != std::string_view::npos) {
      // "ZIP" where the writer puts it marks a compressed body; elsewhere it may be
      // part of a title, so a body that does not inflate is read as it stands.
      try {
        FDecompressedStream = inflateRest(*FReadStream);
        if (zipAtMark) FHeader.replace(76, 3, 3, kBlockFileHeaderFiller);
        // The inflated body lies in memory, so the file itself is no longer needed.
        FReadStream.reset();
        stream = FDecompressedStream.get();
      } catch (const Exception&) {
        if (zipAtMark) throw;
        // The attempt to inflate consumed the stream; plain reading has to restart right after the
        // header.
        FReadStream->Seek(kBlockFileHeaderSize, soBeginning);
      }
    }
    if (stream == FReadStream.get() && FCacheMode == cmInMemory) {
      // A file read whole is parsed in large chunks: block by block from the file
      // costs system calls per block, which dominate files of many small blocks,
      // and a copy of the whole body would double the memory the load takes.
      FDecompressedStream = std::make_unique<TChunkedReadStream>(*FReadStream);
      stream = FDecompressedStream.get();
    }
    // The body's length must fit in 32 bits, like the sizes of the blocks inside it.
    FBlocksContainer.ReadContentsFromBinary(*stream, FCacheMode, FIndexMode,
                                            checkedInt32(stream->Size() - stream->Position()));
    FFileName = AFileName;
    result = true;
  } catch (const Exception& e) {
    result = false;
    FBinaryFailure = e.Message();
  } catch (const std::bad_alloc&) {
    result = false;
    FBinaryFailure = "out of memory";
  }
  // Contents in memory need neither stream nor lock any more. A file read on demand keeps both
  // until it is closed.
  if (!result || FCacheMode == cmInMemory) {
    // After a failure OpenFile tries the text form at once, which reads under
    // the read lock: one held here stays for it, and only a write lock goes.
    if (result || FMutexProvider->HoldsWriteLock()) ReleaseFileLock();
    FReadStream.reset();
    if (FDecompressedStream) {
      FDecompressedStream.reset();
      if (result) {
        FCacheMode = cmInMemory;
        FIndexMode = imFullIndex;
      }
    }
    if (!result) FBlocksContainer.Reset();
  }
  return result;
}

bool TBinaryFile::LoadFromTextFile(const std::string& AFileName) {
  // The text form is loaded whole, whatever mode was asked for, and so needs no more than the read
  // lock.
  FCacheMode = cmInMemory;
  FIndexMode = imFullIndex;
  if (!AcquireFileLock()) return false;
  // Gives the lock back on each way out, including the exceptions raised below.
  struct TRelease {
    TBinaryFile& file;
    ~TRelease() { file.ReleaseFileLock(); }
  } release{*this};
  std::vector<std::string> lines;
  std::string first;
  try {
    TQvxTextFile file(AFileName);
    file.OpenRead();
    while (!file.EndOf()) lines.push_back(file.ReadLine());
    file.Close();
  } catch (const Exception&) {
    // A file that cannot be read as text is treated as one without lines and ends in the message
    // about the missing header.
    lines.clear();
  }
  if (!lines.empty()) first = lines.front();
  if (upper(Trim(first)) != upper(kBlockFileTextMarker)) {
    // A header of the binary form keeps the text form's first line out of its 80 bytes: the
    // file is in the binary form, and what failed there is what is wrong with it.
    if (FBinaryHeaderRead && !FBinaryFailure.empty())
      throw EInOutError(Format("File \"%s\" is damaged: %s", {AFileName, FBinaryFailure}));
    // The line quoted as a reader sees it: a binary file's first bytes would be control characters.
    constexpr std::size_t quoted = 60;
    if (first.size() > quoted) first = first.substr(0, quoted) + "...";
    std::string message = "Expected to find header in the file, but found\n   \"" + EscapeControlCharacters(first) +
                          "\"\ninstead. This file is not a correct Quelto data file.";
    // Neither form fits: what failed in the binary form is the likelier cause.
    if (!FBinaryFailure.empty())
      message += Format("\n\nReading \"%s\" as a binary file failed: %s", {AFileName, FBinaryFailure});
    throw Exception(message);
  }
  // With the marker gone, the next line is the header and the blocks follow.
  lines.erase(lines.begin());
  TBlockTextReader reader(std::move(lines), *FHandler);
  std::string header = Utf8ToAnsi(reader.ReadLine());
  std::replace(header.begin(), header.end(), '\r', ' ');
  std::replace(header.begin(), header.end(), '\n', ' ');
  SetHeader(header);
  try {
    FBlocksContainer.ReadContentsFromText(reader, -1);
  } catch (const Exception&) {
    FBlocksContainer.Reset();
    return false;
  }
  FFileName = AFileName;
  return true;
}

// Returns an empty text when the end block was found. A size of -1 in the message means that the
// file's size could not be determined.
std::string TBinaryFile::CutOffProblem() {
  if (!EndsWithoutEndBlock()) return {};
  std::error_code error;
  const auto size = std::filesystem::file_size(FFileName, error);
  return Format(
      "File \"%s\" is damaged: the file ends early, after its last whole block (%d bytes), without the end "
      "block",
      {FFileName, error ? std::int64_t{-1} : static_cast<std::int64_t>(size)});
}

namespace block_file_detail {

void CheckFloatValuesOf(TBlocksContainer& AContainer) {
  // Count indexes the remaining blocks, so the check reaches those not read so far, and nested
  // containers are visited in turn.
  for (std::int32_t i = 0, n = AContainer.Count(); i < n; ++i) {
    TVirtualBlock* block = AContainer.Get(i);
    if (block->GetBlockType() == btFloat) static_cast<TFloatBlock*>(block)->CheckValues();
    else if (block->GetBlockType() == btContainer) CheckFloatValuesOf(static_cast<TContainerBlock*>(block)->Blocks());
  }
}

}  // namespace block_file_detail

void TBinaryFile::CheckFloatValues() { block_file_detail::CheckFloatValuesOf(FBlocksContainer); }

// Finds a block or adds it; AClearIfNotEmpty empties one that was found.
TDataBlock* TBinaryFile::GetOrCreateDataBlock(const std::string& ABlockName, TBlockType ABlockType,
                                              bool AClearIfNotEmpty) {
  if (auto* block = dynamic_cast<TDataBlock*>(GetByName(ABlockName, ABlockType))) {
    if (AClearIfNotEmpty) block->SetCapacity(0);
    return block;
  }
  return dynamic_cast<TDataBlock*>(AddBlock(ABlockName, ABlockType));
}

std::int32_t TBinaryFile::GetIntValue(const std::string& AName, std::int32_t I) {
  auto* block = dynamic_cast<TIntegerBlock*>(GetByName(AName, btInteger));
  if (block == nullptr) throw Exception(Format("Block \"%s\" not present in file", {AName}));
  if (I < 0 || I >= block->Count()) throw ERangeError(Format("Block \"%s\": index out of bounds: %d", {AName, I}));
  return block->GetValue(I);
}

void TBinaryFile::SetIntValue(const std::string& AName, std::int32_t I, std::int32_t AValue) {
  auto* block = dynamic_cast<TIntegerBlock*>(GetByName(AName, btInteger));
  if (block == nullptr) block = AddIntegerBlock(AName);
  if (I < 0) throw ERangeError(Format("Block \"%s\": index out of bounds: %d", {AName, I}));
  while (block->Count() <= I) block->AddZero();
  block->SetValue(I, AValue);
}

double TBinaryFile::GetFloatValue(const std::string& AName, std::int32_t I) {
  auto* block = dynamic_cast<TFloatBlock*>(GetByName(AName, btFloat));
  if (block == nullptr) throw Exception(Format("Block \"%s\" not present in file", {AName}));
  if (I < 0 || I >= block->Count()) throw ERangeError(Format("Block \"%s\": index out of bounds: %d", {AName, I}));
  return block->GetDoubleValue(I);
}

void TBinaryFile::SetFloatValue(const std::string& AName, std::int32_t I, double AValue) {
  // An existing block keeps its precision, single or double; a new one holds doubles.
  auto* block = dynamic_cast<TFloatBlock*>(GetOrCreateDataBlock(AName, btFloat, false));
  if (I < 0) throw ERangeError(Format("Block \"%s\": index out of bounds: %d", {AName, I}));
  while (block->Count() <= I) block->AddZero();
  block->SetDoubleValue(I, AValue);
}

// Appends five lines about the running program at each save and keeps the earlier ones, which is
// why ReadApplicationBlock searches from the end. A file not held in memory is left without an
// entry, since blocks cannot be added to it.
void TBinaryFile::WriteApplicationBlock() {
  if (FCacheMode != cmInMemory) return;
  auto* block = dynamic_cast<TTextBlock*>(GetByName(std::string(kApplicationBlockName), btText));
  if (block == nullptr) block = AddTextBlock(std::string(kApplicationBlockName));
  const std::string exe = GetExecutableFileName();
  const TVersionInfo v = VersionInfoOfApplication();
  std::error_code ec;
  std::string location = std::filesystem::path(exe).parent_path().string();
  if (location.empty() || location.back() != '/') location += '/';
  block->Add("DateTime=" + DateTimeToIsoText(Now()));
  block->Add("WrittenBy=" + fileNameOnly(exe));
  block->Add(Format("Version=%d.%d.%d.%d", {v.Major + 2000, v.Minor, v.UpdatePack, v.Build}));
  block->Add("AppLocation=" + location);
  block->Add("CurrentDir=" + std::filesystem::current_path(ec).string());
}

void TBinaryFile::SaveUnderLock(const std::string& AFileName, const std::function<void(const std::string&)>& AWrite) {
  // The open file keeps its own lock; another target gets a lock of its own.
  std::unique_ptr<TGlobalMultiReadExclusiveWriteLock> other;
  TGlobalMultiReadExclusiveWriteLock* lock = FMutexProvider.get();
  const std::string name = LockNameOfFile(AFileName);
  if (lock == nullptr || lock->MutexName() != name) {
    // A file in memory has no stream that needs its former lock, so the lock object is simply
    // replaced by one for the new target.
    if (FCacheMode == cmInMemory) {
      FMutexProvider =
          std::make_unique<TGlobalMultiReadExclusiveWriteLock>(name, kBlockFileLockRetries, kBlockFileLockSleepMs);
      lock = FMutexProvider.get();
    } else {
      other = std::make_unique<TGlobalMultiReadExclusiveWriteLock>(name, kBlockFileLockRetries, kBlockFileLockSleepMs);
      lock = other.get();
    }
  }
  // An uncached file holds its write lock from opening on. It is neither taken again nor released
  // here.
  const bool held = lock->HoldsWriteLock();
  if (!held && !lock->AcquireWrite())
    throw EFCreateError(
        Format("The process cannot write to file %s because it is being used by another process.", {AFileName}));
  // Written beside the target and moved over it at the end: a failed save, or a
  // save of a file onto itself while it is read lazily, never destroys the old file.
  const std::string temporary = AFileName + ".saving";
  try {
    AWrite(temporary);
    // The new file takes the target's name after it has been written completely.
    std::filesystem::rename(temporary, AFileName);
  } catch (...) {
    std::error_code ec;
    // Errors from removing the temporary file are swallowed, so the caller sees the original
    // exception.
    std::filesystem::remove(temporary, ec);
    if (!held) lock->ReleaseWrite();
    throw;
  }
  if (!held) lock->ReleaseWrite();
}

void TBinaryFile::Save() {
  if (FFileName.empty()) throw EInOutError("TBinaryFile doesn't have a file name to save to.");
  // Saves in the form last loaded or saved, and without compression.
  if (FStorageMode == smText) SaveAsText(FFileName, false);
  else SaveAsBinary(FFileName, false);
}

void TBinaryFile::SaveAsBinary(const std::string& AFileName, bool AShouldCompress) {
  WriteApplicationBlock();
  SaveUnderLock(AFileName, [&](const std::string& path) {
    TFileStream stream(path, fmCreate | fmShareExclusive);
    WriteToStream(stream, AShouldCompress);
  });
  // Reached after a successful save, so a failed one leaves the file's name and form as they were.
  FStorageMode = smBinary;
  FFileName = AFileName;
}

void TBinaryFile::SaveAsText(const std::string& AFileName, bool AIncludeLineNumbers) {
  WriteApplicationBlock();
  // The text form is never compressed: a mark left by a compressed save goes.
  if (FHeader.compare(76, 3, "ZIP") == 0) FHeader.replace(76, 3, 3, kBlockFileHeaderFiller);
  SaveUnderLock(AFileName, [&](const std::string& path) {
    TQvxTextFile file(path);
    file.OpenWrite(encUTF8);
    file.WriteLine(kBlockFileTextMarker);
    std::string header(Trim(FHeader));  // the 0x1A filler is a control character and goes too
    std::replace(header.begin(), header.end(), '\r', ' ');
    std::replace(header.begin(), header.end(), '\n', ' ');
    // Stored as UTF-8 and converted back by LoadFromTextFile, so the header survives the round
    // trip through text as one line.
    file.WriteLine(AnsiToUtf8(header));
    FBlocksContainer.WriteContentsToText(file, AIncludeLineNumbers);
    file.Close();
  });
  FStorageMode = smText;
  FFileName = AFileName;
}

void TBinaryFile::WriteToStream(TStream& AStream, bool AShouldCompress) {
  // The mark has to agree with the body that follows, because the reader inflates whatever carries
  // it; a mark left from an earlier save is removed.
  if (AShouldCompress) FHeader.replace(76, 3, "ZIP");
  else if (FHeader.compare(76, 3, "ZIP") == 0) FHeader.replace(76, 3, 3, kBlockFileHeaderFiller);
  AStream.WriteBuffer(FHeader.data(), kBlockFileHeaderSize);
  FBlocksContainer.WriteContentsToBinary(AStream, AShouldCompress);
  if (!AShouldCompress) writeEndBlock(AStream);
}

// Reads the details of the latest save and raises EReadApplicationBlock when the block is missing,
// too short or has an unusable version.
TApplicationBlockRec TBinaryFile::ReadApplicationBlock() {
  const std::string name(kApplicationBlockName);
  auto* block = dynamic_cast<TTextBlock*>(GetByName(name, btText));
  if (block == nullptr)
    throw EReadApplicationBlock(Format("Application block '%s' not found in %s!", {name, FFileName}));
  if (block->Count() < kApplicationBlockLinesPerSave)
    throw EReadApplicationBlock(Format("Invalid size of block '%s' in %s! (should be at least: %d)",
                                       {name, FFileName, kApplicationBlockLinesPerSave}));
  const auto valueOf = [&](std::string_view key) {
    // The search runs backwards because saves append their lines, so the newest entry wins. Keys
    // are compared without case, and the value starts after the first '='.
    for (std::int32_t i = block->Count() - 1; i >= 0; --i) {
      const std::string line = block->GetStringValue(i);
      const auto eq = line.find('=');
      if (eq != std::string::npos && upper(line.substr(0, eq)) == upper(key)) return line.substr(eq + 1);
    }
    return std::string();
  };
  TApplicationBlockRec rec;
  rec.WrittenBy = valueOf("WrittenBy");
  rec.AppLocation = valueOf("AppLocation");
  rec.CurrentDir = valueOf("CurrentDir");
  const std::string version = valueOf("Version");
  std::vector<std::int32_t> parts;
  std::size_t start = 0;
  // Splits at the dots: "2024.1.0.7" gives 2024, 1, 0 and 7. A part that is no number counts as 0,
  // and any count of parts other than four is refused below.
  while (true) {
    const auto dot = version.find('.', start);
    parts.push_back(StrToIntDef(version.substr(start, dot == std::string::npos ? std::string::npos : dot - start), 0));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  if (version.empty() || parts.size() != 4)
    throw EReadApplicationBlock(Format("Corrupt version-info in application block '%s' in %s!", {name, FFileName}));
  rec.VersionInfo = TVersionInfo{parts[0], parts[1], parts[2], parts[3]};
  return rec;
}

bool TBinaryFile::TryReadApplicationBlock(TApplicationBlockRec& AApplicationBlock) {
  try {
    AApplicationBlock = ReadApplicationBlock();
    return true;
  } catch (const EReadApplicationBlock&) {
    return false;
  }
}

// Replaces the double blocks at the top level by single ones of the same name and place, rounding
// each value to a float. Pointers to the old blocks end with this call.
void TBinaryFile::ConvertDoubleToSinglePrecision() {
  if (FCacheMode != cmInMemory) {
    const std::string name = FFileName;
    // Blocks can be replaced in memory only, so a file read on demand is closed, unlocked and
    // opened again as a whole. The name is copied beforehand because opening sets it anew.
    CloseStreams();
    ReleaseFileLock();
    FCacheMode = cmInMemory;
    FIndexMode = imFullIndex;
    OpenFile(name);
  }
  std::vector<std::unique_ptr<TVirtualBlock>> replaced;
  for (std::int32_t i = 0; i < Count(); ++i) {
    auto* source = dynamic_cast<TDoubleBlock*>(Get(i));
    if (source == nullptr) continue;
    std::unique_ptr<TVirtualBlock> old;
    // The old block moves into a holder here, which keeps source valid while its values are copied
    // below.
    TSingleBlock* single = ReplaceBySingleBlock(FBlocksContainer, *source, old);
    if (single == nullptr) continue;
    const std::int32_t n = source->Count();
    single->SetCapacity(n);
    for (std::int32_t k = 0; k < n; ++k) single->SetSingleValue(k, static_cast<float>(source->GetDoubleValue(k)));
    replaced.push_back(std::move(old));
  }
}

}  // namespace qvx
