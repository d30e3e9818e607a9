#include "features/export/VtkXmlWriter.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <unordered_set>
#include <vector>

#include <fmt/format.h>
#include <tbb/parallel_for.h>

#include "features/export/DorvelDefinitions.h"
#include "core/Zlib.h"

namespace qvx::vtk_xml_writer {

namespace vtk_xml_writer_impl {

using dorvel_abi::TBool;

// A failure inside an entry point: its text becomes the last error.
struct EWriterError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

thread_local std::string LastError;
thread_local bool ErrorOccurred = false;
std::atomic<int> Level{1};
std::atomic<int> Pieces{1};
thread_local std::function<void()> EncodedCallback;

enum class THandleKind { Array, Piece, Item };

struct THandle {
  explicit THandle(THandleKind AKind) : Kind(AKind) {}
  virtual ~THandle() = default;
  THandleKind Kind;
};

struct TEncoded;
struct TPartition;

struct TArray final : THandle {
  TArray() : THandle(THandleKind::Array) {}
  std::uint8_t ArrayType = vtkdaDataArray;
  const std::uint8_t* Data = nullptr;
  std::uint64_t Size = 0;  // values (bytes for strings)
  std::string Name;
  std::uint8_t DataType = vtkdtFloat64;
  std::uint8_t Attribute = vtkdaNone;
  std::int32_t NrComponents = 1;
  std::uint64_t NrTuples = 0;
  std::vector<std::uint8_t> Copy;
  std::string UnitsLabel;
  // Arrays written into several files (a phase's geometry in each step) keep their encoding after the first write.
  bool KeepEncoding = false;
  std::mutex KeptLock;
  std::shared_ptr<const TEncoded> Kept;
  int KeptLevel = -1;
  bool KeptSwap = false;
  // Its values let go once encoded (Data null from then on): what the checks of a piece's cells read of them.
  bool Forgotten = false;
  bool Rising = true;
  std::int64_t First = 0, Last = 0, Min = 0, Max = 0;
  // Written as VTK's id type (global ids).
  bool IdType = false;
  // A connectivity array's data set cut into pieces for parallel readers, kept while the geometry is the same (under
  // KeptLock); an array encoded into such pieces may let its values go.
  std::shared_ptr<const TPartition> Partition;
  std::atomic<bool> KeptInPieces{false};
  // A connectivity array's groups of cells (the end of each) that its data set's pieces each take a share of.
  std::vector<std::uint64_t> CellGroupEnds;
};

struct TPiece final : THandle {
  TPiece() : THandle(THandleKind::Piece) {}
  std::uint64_t NrPoints = 0;
  std::uint64_t NrCells = 0;
  TArray* Points = nullptr;
  TArray* Connectivity = nullptr;
  TArray* Offsets = nullptr;
  TArray* Types = nullptr;
  std::vector<TArray*> PointData;
  std::vector<TArray*> CellData;
};

struct TItem final : THandle {
  TItem() : THandle(THandleKind::Item) {}
  float TimeStep = 0;
  std::int32_t Part = 0;
  std::string Filename;
};

std::mutex HandlesLock;
std::unordered_set<const THandle*>& Handles() {
  static std::unordered_set<const THandle*> handles;
  return handles;
}

template <class T>
T* Register(std::unique_ptr<T> AHandle) {
  std::lock_guard lock(HandlesLock);
  Handles().insert(AHandle.get());
  return AHandle.release();
}

// The live handle of the kind; EWriterError for anything else.
template <class T>
T* Checked(void* AHandle, THandleKind AKind, const char* AWhat) {
  std::lock_guard lock(HandlesLock);
  auto* handle = static_cast<THandle*>(AHandle);
  if (!AHandle || !Handles().contains(handle) || handle->Kind != AKind)
    throw EWriterError(fmt::format("Invalid {} handle", AWhat));
  return static_cast<T*>(handle);
}

void Release(void* AHandle, THandleKind AKind, const char* AWhat) {
  THandle* handle = Checked<THandle>(AHandle, AKind, AWhat);
  {
    std::lock_guard lock(HandlesLock);
    Handles().erase(handle);
  }
  delete handle;
}

template <class F>
TBool Guarded(F AFunction) noexcept {
  try {
    AFunction();
    LastError.clear();
    ErrorOccurred = false;
    return 1;
  } catch (const std::exception& e) {
    LastError = e.what();
  } catch (...) {
    LastError = "Unknown error in the VTK writer";
  }
  if (LastError.empty()) LastError = "Unknown error in the VTK writer";
  ErrorOccurred = true;
  return 0;
}

std::uint64_t ValueWidth(std::uint8_t ADataType) {
  switch (ADataType) {
    case vtkdtInt8:
    case vtkdtUInt8:
    case vtkdtString: return 1;
    case vtkdtInt16:
    case vtkdtUInt16: return 2;
    case vtkdtInt32:
    case vtkdtUInt32:
    case vtkdtFloat32: return 4;
    case vtkdtInt64:
    case vtkdtUInt64:
    case vtkdtFloat64: return 8;
    default: throw EWriterError(fmt::format("Unknown data type {}", ADataType));
  }
}

const char* TypeName(std::uint8_t ADataType) {
  static const char* const names[] = {"Int8",  "UInt8",  "Int16",   "UInt16",  "Int32", "UInt32",
                                      "Int64", "UInt64", "Float32", "Float64", "String"};
  return names[ADataType];
}

bool IsInteger(std::uint8_t ADataType) { return ADataType <= vtkdtUInt64; }

std::uint64_t ByteCount(const TArray& AArray) { return AArray.Size * ValueWidth(AArray.DataType); }

// The integer value AIndex of an integer array (checked by the caller).
std::int64_t IntegerAt(const TArray& AArray, std::uint64_t AIndex) {
  const std::uint8_t* p = AArray.Data + AIndex * ValueWidth(AArray.DataType);
  auto read = [p]<class T>(T) {
    T value;
    std::memcpy(&value, p, sizeof(T));
    return value;
  };
  switch (AArray.DataType) {
    case vtkdtInt8: return read(std::int8_t{});
    case vtkdtUInt8: return read(std::uint8_t{});
    case vtkdtInt16: return read(std::int16_t{});
    case vtkdtUInt16: return read(std::uint16_t{});
    case vtkdtInt32: return read(std::int32_t{});
    case vtkdtUInt32: return read(std::uint32_t{});
    case vtkdtInt64: return read(std::int64_t{});
    default: {
      const std::uint64_t value = read(std::uint64_t{});
      return value > static_cast<std::uint64_t>(INT64_MAX) ? -1 : static_cast<std::int64_t>(value);
    }
  }
}

TBool CreateArray(std::uint8_t AArrayType, const void* AData, std::uint64_t ASize, const char* AName,
                  std::uint8_t ADataType, std::uint8_t AAttribute, std::int32_t ANrComponents, void** ADataArray,
                  bool ACopy) {
  return Guarded([&] {
    if (!ADataArray) throw EWriterError("No place for the data array handle");
    if (AArrayType > vtkdaDataArray) throw EWriterError(fmt::format("Unknown data array type {}", AArrayType));
    if (AAttribute > vtkdaTCoords) throw EWriterError(fmt::format("Unknown data attribute {}", AAttribute));
    const std::string name = AName ? AName : "";
    const std::uint64_t width = ValueWidth(ADataType);
    if (ANrComponents < 1)
      throw EWriterError(fmt::format("Data array \"{}\": {} components per tuple", name, ANrComponents));
    if (ASize > UINT64_MAX / width) throw EWriterError(fmt::format("Data array \"{}\" is too large", name));
    if (ASize != 0 && !AData) throw EWriterError(fmt::format("Data array \"{}\" has no data", name));
    auto array = std::make_unique<TArray>();
    array->ArrayType = AArrayType;
    array->Size = ASize;
    array->Name = name;
    array->DataType = ADataType;
    array->Attribute = AAttribute;
    array->NrComponents = ANrComponents;
    const auto* bytes = static_cast<const std::uint8_t*>(AData);
    if (ACopy && ASize != 0) {
      array->Copy.assign(bytes, bytes + ASize * width);
      bytes = array->Copy.data();
    }
    array->Data = bytes;
    if (ADataType == vtkdtString) {
      // Zero-terminated texts, one per value.
      if (ASize != 0 && bytes[ASize - 1] != 0)
        throw EWriterError(fmt::format("String array \"{}\" does not end with a zero byte", name));
      array->NrTuples = static_cast<std::uint64_t>(std::count(bytes, bytes + ASize, std::uint8_t{0}));
      if (array->NrTuples % static_cast<std::uint64_t>(ANrComponents) != 0)
        throw EWriterError(fmt::format("String array \"{}\": {} texts do not make whole tuples of {}", name,
                                       array->NrTuples, ANrComponents));
      array->NrTuples /= static_cast<std::uint64_t>(ANrComponents);
    } else {
      if (ASize % static_cast<std::uint64_t>(ANrComponents) != 0)
        throw EWriterError(fmt::format("Data array \"{}\": {} values do not make whole tuples of {} components", name,
                                       ASize, ANrComponents));
      array->NrTuples = ASize / static_cast<std::uint64_t>(ANrComponents);
    }
    *ADataArray = Register(std::move(array));
  });
}

// --- Writing ---------------------------------------------------------------------

std::string Escaped(const std::string& AText) {
  std::string out;
  out.reserve(AText.size());
  for (const char c : AText) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          // Control characters are not allowed in XML 1.0; tabs and line ends
          // become character references, the others a blank.
          if (c == '\t' || c == '\n' || c == '\r') out += fmt::format("&#{};", static_cast<int>(c));
          else out += ' ';
        } else {
          out += c;
        }
    }
  }
  return out;
}

bool HostIsBigEndian() {
  const std::uint16_t probe = 1;
  std::uint8_t first;
  std::memcpy(&first, &probe, 1);
  return first == 0;
}

void PutHeaderValue(std::vector<std::uint8_t>& AOut, std::uint64_t AValue, bool ASwap) {
  if (ASwap) AValue = __builtin_bswap64(AValue);
  const auto* p = reinterpret_cast<const std::uint8_t*>(&AValue);
  AOut.insert(AOut.end(), p, p + 8);
}

// The compressed blocks of one array, one after the other in pages of their
// own. A kept encoding is then one mapping, not thousands of small blocks
// among the heap's freed memory (which the heap cannot give back while one
// of them lives on its page), and freeing it gives its pages back at once.
// Made with room for the worst case: only the pages written become resident,
// and Shrink gives back the rest. Less than a page moves to the heap, so that
// many small arrays do not take a page each.
struct TUnmapPages {
  std::size_t Size = 0;
  void operator()(std::uint8_t* APages) const { ::munmap(APages, Size); }
};

class TBlockBuffer {
public:
  TBlockBuffer() = default;
  explicit TBlockBuffer(std::size_t ACapacity) : FSize(ACapacity) {
    if (ACapacity == 0) return;
    void* pages =
        ::mmap(nullptr, ACapacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (pages == MAP_FAILED) throw std::bad_alloc();
    FData.reset(static_cast<std::uint8_t*>(pages));
    FData.get_deleter().Size = ACapacity;
  }
  std::uint8_t* data() { return FData ? FData.get() : FSmall.data(); }
  const std::uint8_t* data() const { return FData ? FData.get() : FSmall.data(); }
  std::size_t size() const { return FSize; }
  // Keeps the first ASize bytes and gives back the pages after them.
  void Shrink(std::size_t ASize) {
    static const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    FSize = ASize;
    if (!FData) return;
    if (ASize < page) {
      FSmall.assign(FData.get(), FData.get() + ASize);
      FData.reset();
      return;
    }
    std::size_t& mapped = FData.get_deleter().Size;
    const std::size_t kept = (ASize + page - 1) / page * page;
    if (kept < mapped) {
      ::munmap(FData.get() + kept, mapped - kept);
      mapped = kept;
    }
  }

private:
  std::unique_ptr<std::uint8_t, TUnmapPages> FData;
  std::vector<std::uint8_t> FSmall;
  std::size_t FSize = 0;
};

// One array encoded for the appended section: the header of block counts and
// sizes, then the compressed blocks.
struct TEncoded {
  std::vector<std::uint8_t> Header;
  TBlockBuffer Blocks;
  std::uint64_t Bytes() const { return Header.size() + Blocks.size(); }
};

// The bytes [ABegin, ABegin + ALength) of an array's values: in place, or gathered into AScratch (room for BlockSize
// bytes).
using TByteSource =
    std::function<const std::uint8_t*(std::uint64_t ABegin, std::uint64_t ALength, std::uint8_t* AScratch)>;

// ABytes bytes of values AWidth bytes wide encoded: compressed in blocks in parallel, each swapped first if asked.
TEncoded EncodeFrom(const std::string& AName, std::uint64_t ABytes, std::uint64_t AWidth, const TByteSource& ASource,
                    bool ASwap) {
  const std::uint64_t blockCount = (ABytes + BlockSize - 1) / BlockSize;
  TEncoded encoded;
  const int level = Level.load();
  // Compressed a batch of blocks at a time in parallel, each into a slot of
  // the worst-case size, and appended in order: the array is held once, at
  // its compressed size, and no block is an allocation of its own.
  constexpr std::uint64_t Batch = 64;
  const std::size_t bound = ZlibCompressedBlockBound(BlockSize);
  encoded.Blocks = TBlockBuffer(blockCount * bound);
  TBlockBuffer slots(std::min(blockCount, Batch) * bound);
  std::vector<std::size_t> sizes(blockCount);
  std::uint64_t used = 0;
  std::atomic<bool> failed{false};
  for (std::uint64_t first = 0; first < blockCount && !failed; first += Batch) {
    const std::uint64_t last = std::min(blockCount, first + Batch);
    tbb::parallel_for(first, last, [&](std::uint64_t k) {
      const std::uint64_t begin = k * BlockSize;
      const std::uint64_t length = std::min<std::uint64_t>(BlockSize, ABytes - begin);
      thread_local std::vector<std::uint8_t> gathered;
      if (gathered.size() < BlockSize) gathered.resize(BlockSize);
      const std::uint8_t* source = ASource(begin, length, gathered.data());
      if (ASwap && AWidth > 1) {
        if (source != gathered.data()) std::memcpy(gathered.data(), source, length);
        for (std::uint64_t i = 0; i + AWidth <= length; i += AWidth) std::reverse(&gathered[i], &gathered[i] + AWidth);
        source = gathered.data();
      }
      sizes[k] = ZlibCompressBlock(source, length, level, slots.data() + (k - first) * bound);
      if (sizes[k] == 0) failed = true;
    });
    for (std::uint64_t k = first; k < last && !failed; ++k) {
      std::memcpy(encoded.Blocks.data() + used, slots.data() + (k - first) * bound, sizes[k]);
      used += sizes[k];
    }
  }
  if (failed) throw EWriterError(fmt::format("Could not compress data array \"{}\"", AName));
  encoded.Blocks.Shrink(used);
  PutHeaderValue(encoded.Header, blockCount, ASwap);
  PutHeaderValue(encoded.Header, BlockSize, ASwap);
  PutHeaderValue(encoded.Header, ABytes % BlockSize, ASwap);
  for (const std::size_t size : sizes) PutHeaderValue(encoded.Header, size, ASwap);
  return encoded;
}

TEncoded Encode(const TArray& AArray, bool ASwap) {
  const std::uint8_t* data = AArray.Data;
  return EncodeFrom(
      AArray.Name, ByteCount(AArray), ValueWidth(AArray.DataType),
      [data](std::uint64_t ABegin, std::uint64_t, std::uint8_t*) { return data + ABegin; }, ASwap);
}

// Writes the file as AFilename.part and renames it; removes the part file on failure. Small writes are gathered
// into one buffer (an appended section is thousands of compressed blocks: a system call each would cost more
// than the copy).
class TPartFile {
public:
  static constexpr std::size_t BufferSize = std::size_t{4} << 20;

  explicit TPartFile(const std::string& AFilename) : FFilename(AFilename), FPartName(AFilename + ".part") {
    FFd = ::open(FPartName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (FFd < 0) throw EWriterError(fmt::format("Cannot create file \"{}\": {}", FPartName, std::strerror(errno)));
    FBuffer.reserve(BufferSize);
  }
  ~TPartFile() {
    if (FFd >= 0) ::close(FFd);
    if (!FDone) ::unlink(FPartName.c_str());
  }
  TPartFile(const TPartFile&) = delete;
  TPartFile& operator=(const TPartFile&) = delete;

  void Write(const void* AData, std::size_t ASize) {
    const auto* p = static_cast<const std::uint8_t*>(AData);
    if (FBuffer.size() + ASize > BufferSize) Flush();
    if (ASize >= BufferSize) {
      WriteOut(p, ASize);
      return;
    }
    FBuffer.insert(FBuffer.end(), p, p + ASize);
  }
  void Write(const std::string& AText) { Write(AText.data(), AText.size()); }
  void Commit() {
    Flush();
    const int fd = FFd;
    FFd = -1;
    if (::close(fd) != 0)
      throw EWriterError(fmt::format("Cannot write file \"{}\": {}", FPartName, std::strerror(errno)));
    if (std::rename(FPartName.c_str(), FFilename.c_str()) != 0)
      throw EWriterError(fmt::format("Cannot replace file \"{}\": {}", FFilename, std::strerror(errno)));
    FDone = true;
  }

private:
  void Flush() {
    WriteOut(FBuffer.data(), FBuffer.size());
    FBuffer.clear();
  }
  void WriteOut(const std::uint8_t* AData, std::size_t ASize) {
    while (ASize != 0) {
      const ssize_t written = ::write(FFd, AData, ASize);
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0)
        throw EWriterError(fmt::format("Cannot write file \"{}\": {}", FPartName, std::strerror(errno)));
      AData += written;
      ASize -= static_cast<std::size_t>(written);
    }
  }

  std::string FFilename;
  std::string FPartName;
  int FFd = -1;
  bool FDone = false;
  std::vector<std::uint8_t> FBuffer;
};

void CheckGeometry(const TPiece& APiece, std::size_t AIndex) {
  auto require = [AIndex](const TArray* AArray, const char* ARole) {
    if (!AArray) throw EWriterError(fmt::format("Piece {} has no {} array", AIndex, ARole));
  };
  require(APiece.Points, "points");
  require(APiece.Connectivity, "connectivity");
  require(APiece.Offsets, "offsets");
  require(APiece.Types, "types");
  const TArray& points = *APiece.Points;
  if (points.DataType == vtkdtString || points.NrComponents != 3 || points.NrTuples != APiece.NrPoints)
    throw EWriterError(fmt::format("Piece {}: the points array holds {} tuples of {} components for {} points", AIndex,
                                   points.NrTuples, points.NrComponents, APiece.NrPoints));
  for (const TArray* cells : {APiece.Connectivity, APiece.Offsets, APiece.Types})
    if (!IsInteger(cells->DataType) || cells->NrComponents != 1)
      throw EWriterError(fmt::format("Piece {}: the cell array \"{}\" must hold single integers", AIndex, cells->Name));
  if (APiece.Offsets->NrTuples != APiece.NrCells || APiece.Types->NrTuples != APiece.NrCells)
    throw EWriterError(fmt::format("Piece {}: {} offsets and {} types for {} cells", AIndex, APiece.Offsets->NrTuples,
                                   APiece.Types->NrTuples, APiece.NrCells));
  // Offsets are cell ends: rising, the last one the connectivity's length.
  std::int64_t previous = 0;
  if (APiece.Offsets->Forgotten) {
    if (APiece.NrCells != 0 && (!APiece.Offsets->Rising || APiece.Offsets->First < 0))
      throw EWriterError(fmt::format("Piece {}: the cell offsets are out of order", AIndex));
    if (APiece.NrCells != 0) previous = APiece.Offsets->Last;
  }
  for (std::uint64_t i = 0; i < APiece.NrCells && !APiece.Offsets->Forgotten; ++i) {
    const std::int64_t offset = IntegerAt(*APiece.Offsets, i);
    if (offset < previous) throw EWriterError(fmt::format("Piece {}: cell offset {} is out of order", AIndex, i));
    previous = offset;
  }
  if (static_cast<std::uint64_t>(previous) != APiece.Connectivity->NrTuples)
    throw EWriterError(fmt::format("Piece {}: the cells end at {}, the connectivity holds {} entries", AIndex, previous,
                                   APiece.Connectivity->NrTuples));
  const TArray& connectivity = *APiece.Connectivity;
  std::atomic<bool> outside{false};
  if (connectivity.Forgotten)
    outside = connectivity.NrTuples != 0 &&
              (connectivity.Min < 0 || static_cast<std::uint64_t>(connectivity.Max) >= APiece.NrPoints);
  else
    tbb::parallel_for(std::uint64_t{0}, connectivity.NrTuples, std::uint64_t{1} << 16, [&](std::uint64_t begin) {
      const std::uint64_t end = std::min(connectivity.NrTuples, begin + (std::uint64_t{1} << 16));
      for (std::uint64_t i = begin; i < end; ++i) {
        const std::int64_t point = IntegerAt(connectivity, i);
        if (point < 0 || static_cast<std::uint64_t>(point) >= APiece.NrPoints) outside = true;
      }
    });
  if (outside)
    throw EWriterError(fmt::format("Piece {}: the connectivity refers to a point outside the piece", AIndex));
  for (const TArray* data : APiece.PointData)
    if (data->NrTuples != APiece.NrPoints)
      throw EWriterError(fmt::format("Piece {}: point data \"{}\" holds {} tuples for {} points", AIndex, data->Name,
                                     data->NrTuples, APiece.NrPoints));
  for (const TArray* data : APiece.CellData)
    if (data->NrTuples != APiece.NrCells)
      throw EWriterError(fmt::format("Piece {}: cell data \"{}\" holds {} tuples for {} cells", AIndex, data->Name,
                                     data->NrTuples, APiece.NrCells));
}

// The encoding of the array at the current level: the one it keeps when it keeps one of that level and byte order.
std::shared_ptr<const TEncoded> EncodingOf(const TArray& AArray, bool ASwap) {
  if (!AArray.KeepEncoding) return std::make_shared<const TEncoded>(Encode(AArray, ASwap));
  auto& array = const_cast<TArray&>(AArray);
  const int level = Level.load();
  std::lock_guard lock(array.KeptLock);
  if (!array.Kept || array.KeptLevel != level || array.KeptSwap != ASwap) {
    if (array.Forgotten)
      throw EWriterError(fmt::format("Data array \"{}\" no longer holds its values for this encoding", array.Name));
    array.Kept = std::make_shared<const TEncoded>(Encode(AArray, ASwap));
    array.KeptLevel = level;
    array.KeptSwap = ASwap;
  }
  return array.Kept;
}

// The XML of one array over its encoding, which goes to AEncoded.
std::string ArrayXml(const TArray& AArray, const std::string& AIndent, bool AFieldData,
                     std::shared_ptr<const TEncoded> AEncoding, std::vector<std::shared_ptr<const TEncoded>>& AEncoded,
                     std::uint64_t& AOffset, std::uint64_t ANrTuples) {
  std::string xml =
      fmt::format("{}<DataArray type=\"{}\" Name=\"{}\"", AIndent, TypeName(AArray.DataType), Escaped(AArray.Name));
  if (AArray.IdType) xml += " IdType=\"1\"";
  if (AFieldData || AArray.NrComponents != 1) {
    if (AArray.NrComponents != 1) xml += fmt::format(" NumberOfComponents=\"{}\"", AArray.NrComponents);
    if (AFieldData) xml += fmt::format(" NumberOfTuples=\"{}\"", ANrTuples);
  }
  xml += fmt::format(" format=\"appended\" offset=\"{}\"", AOffset);
  AOffset += AEncoding->Bytes();
  AEncoded.push_back(std::move(AEncoding));
  if (AArray.UnitsLabel.empty()) return xml + "/>\n";
  xml += ">\n";
  xml += fmt::format(
      "{}  <InformationKey name=\"UNITS_LABEL\" location=\"vtkDataArray\" type=\"String\">{}"
      "</InformationKey>\n",
      AIndent, Escaped(AArray.UnitsLabel));
  return xml + AIndent + "</DataArray>\n";
}

// The XML of one array; its encoding goes to AEncoded.
std::string ArrayElement(const TArray& AArray, const std::string& AIndent, bool AFieldData, bool ASwap,
                         std::vector<std::shared_ptr<const TEncoded>>& AEncoded, std::uint64_t& AOffset) {
  return ArrayXml(AArray, AIndent, AFieldData, EncodingOf(AArray, ASwap), AEncoded, AOffset, AArray.NrTuples);
}

const char* AttributeName(std::uint8_t AAttribute) {
  static const char* const names[] = {"", "Scalars", "Vectors", "Normals", "Tensors", "TCoords"};
  return names[AAttribute];
}

// The first array of each attribute becomes the active one of its data. A text array never does: readers can
// make only numeric arrays active, and warn about any other.
std::string DataAttributes(const std::vector<TArray*>& AArrays) {
  std::string text;
  bool seen[6] = {};
  for (const TArray* array : AArrays) {
    if (array->Attribute == vtkdaNone || array->DataType == vtkdtString || seen[array->Attribute]) continue;
    seen[array->Attribute] = true;
    text += fmt::format(" {}=\"{}\"", AttributeName(array->Attribute), Escaped(array->Name));
  }
  return text;
}

std::vector<void*> HandlesOf(const TNativeRawArray* AArray, const char* AWhat) {
  if (!AArray) throw EWriterError(fmt::format("No {} array", AWhat));
  if (AArray->Size != 0 && !AArray->Data) throw EWriterError(fmt::format("The {} array has no data", AWhat));
  return {AArray->Data, AArray->Data + AArray->Size};
}

std::string ByteOrderName(std::uint8_t AByteOrder) {
  if (AByteOrder == vtkboLittleEndian) return "LittleEndian";
  if (AByteOrder == vtkboBigEndian) return "BigEndian";
  throw EWriterError(fmt::format("Unknown byte order {}", AByteOrder));
}

// A .vtu file: its XML up to the appended section, then the encodings in order and the file's end.
void WriteAppendedFile(const std::string& AFilename, const std::string& AXml,
                       const std::vector<std::shared_ptr<const TEncoded>>& AEncoded) {
  TPartFile file(AFilename);
  file.Write(AXml);
  for (const auto& array : AEncoded) {
    file.Write(array->Header.data(), array->Header.size());
    file.Write(array->Blocks.data(), array->Blocks.size());
  }
  file.Write("\n  </AppendedData>\n</VTKFile>\n");
  file.Commit();
}

// The .vtu file of the pieces.
void WriteVtuOf(const std::vector<const TArray*>& AFieldData, const std::vector<const TPiece*>& APieces,
                const std::string& AByteOrder, bool ASwap, const std::string& AFilename, bool ATellEncoded = false) {
  std::vector<std::shared_ptr<const TEncoded>> encoded;
  std::uint64_t offset = 0;
  std::string xml = fmt::format(
      "<?xml version=\"1.0\"?>\n<VTKFile type=\"UnstructuredGrid\" version=\"1.0\" byte_order=\"{}\" "
      "header_type=\"UInt64\" compressor=\"vtkZLibDataCompressor\">\n  <UnstructuredGrid>\n",
      AByteOrder);
  if (!AFieldData.empty()) {
    xml += "    <FieldData>\n";
    for (const TArray* array : AFieldData) xml += ArrayElement(*array, "      ", true, ASwap, encoded, offset);
    xml += "    </FieldData>\n";
  }
  for (const TPiece* piece : APieces) {
    xml += fmt::format("    <Piece NumberOfPoints=\"{}\" NumberOfCells=\"{}\">\n", piece->NrPoints, piece->NrCells);
    xml += fmt::format("      <PointData{}>\n", DataAttributes(piece->PointData));
    for (const TArray* array : piece->PointData) xml += ArrayElement(*array, "        ", false, ASwap, encoded, offset);
    xml += "      </PointData>\n";
    xml += fmt::format("      <CellData{}>\n", DataAttributes(piece->CellData));
    for (const TArray* array : piece->CellData) xml += ArrayElement(*array, "        ", false, ASwap, encoded, offset);
    xml += "      </CellData>\n      <Points>\n";
    xml += ArrayElement(*piece->Points, "        ", false, ASwap, encoded, offset);
    xml += "      </Points>\n      <Cells>\n";
    for (const TArray* array : {piece->Connectivity, piece->Offsets, piece->Types})
      xml += ArrayElement(*array, "        ", false, ASwap, encoded, offset);
    xml += "      </Cells>\n    </Piece>\n";
  }
  xml += "  </UnstructuredGrid>\n  <AppendedData encoding=\"raw\">\n   _";
  // From here on only the encodings are read.
  if (ATellEncoded && EncodedCallback) EncodedCallback();

  WriteAppendedFile(AFilename, xml, encoded);
}

// --- Pieces for parallel readers ----------------------------------------------------

// Indices [first, last).
using TRange = std::pair<std::uint64_t, std::uint64_t>;

void AddIndex(std::vector<TRange>& ARanges, std::uint64_t AIndex) {
  if (!ARanges.empty() && ARanges.back().second == AIndex) ++ARanges.back().second;
  else ARanges.push_back({AIndex, AIndex + 1});
}

// Where each range starts among the items of the ranges (AItemSize units an item), their total last.
std::vector<std::uint64_t> RangeStarts(const std::vector<TRange>& ARanges, std::uint64_t AItemSize = 1) {
  std::vector<std::uint64_t> starts(ARanges.size() + 1, 0);
  for (std::size_t r = 0; r < ARanges.size(); ++r)
    starts[r + 1] = starts[r] + (ARanges[r].second - ARanges[r].first) * AItemSize;
  return starts;
}

// The encoding of AWidth bytes an item over the items of ARanges in order (AStarts: their RangeStarts), made block by
// block as it is compressed: AValue(AIndex, AOut) writes the item whose index in the whole data set is AIndex.
template <class F>
std::shared_ptr<const TEncoded> EncodeOverRanges(const std::string& AName, const std::vector<TRange>& ARanges,
                                                 const std::vector<std::uint64_t>& AStarts, std::uint64_t AWidth,
                                                 const F& AValue, bool ASwap) {
  return std::make_shared<const TEncoded>(EncodeFrom(
      AName, AStarts.back() * AWidth, AWidth,
      [&](std::uint64_t ABegin, std::uint64_t ALength, std::uint8_t* AScratch) -> const std::uint8_t* {
        std::uint64_t i = ABegin / AWidth;
        auto r = static_cast<std::size_t>(std::upper_bound(AStarts.begin(), AStarts.end(), i) - AStarts.begin()) - 1;
        for (std::uint64_t written = 0; written < ALength; written += AWidth, ++i) {
          while (AStarts[r + 1] <= i) ++r;
          AValue(ARanges[r].first + (i - AStarts[r]), AScratch + written);
        }
        return AScratch;
      },
      ASwap));
}

// The values an integer array of a data set's geometry holds at AIndex (64-bit ones read directly).
std::int64_t GeometryAt(const TArray& AArray, std::uint64_t AIndex) {
  if (AArray.DataType == vtkdtInt64) {
    std::int64_t value;
    std::memcpy(&value, AArray.Data + AIndex * 8, 8);
    return value;
  }
  return IntegerAt(AArray, AIndex);
}

// The tuples of AArray in the ranges, one after the other, encoded. Texts (of differing lengths) are gathered
// first; numbers block by block, as each block is compressed.
TEncoded EncodeGathered(const TArray& AArray, const std::vector<TRange>& ATuples, bool ASwap) {
  if (AArray.Forgotten) throw EWriterError(fmt::format("Data array \"{}\" no longer holds its values", AArray.Name));
  if (AArray.DataType == vtkdtString) {
    std::vector<std::uint8_t> bytes;
    std::uint64_t tuple = 0, start = 0;
    std::int32_t texts = 0;
    std::size_t range = 0;
    for (std::uint64_t i = 0; i < AArray.Size && range < ATuples.size(); ++i) {
      if (AArray.Data[i] != 0 || ++texts < AArray.NrComponents) continue;
      texts = 0;
      while (range < ATuples.size() && ATuples[range].second <= tuple) ++range;
      if (range < ATuples.size() && tuple >= ATuples[range].first)
        bytes.insert(bytes.end(), AArray.Data + start, AArray.Data + i + 1);
      ++tuple;
      start = i + 1;
    }
    const std::uint8_t* data = bytes.data();
    return EncodeFrom(
        AArray.Name, bytes.size(), 1,
        [data](std::uint64_t ABegin, std::uint64_t, std::uint8_t*) { return data + ABegin; }, ASwap);
  }
  const std::uint64_t width = ValueWidth(AArray.DataType);
  const std::uint64_t tupleBytes = width * static_cast<std::uint64_t>(AArray.NrComponents);
  // Where each range starts among the gathered bytes.
  const std::vector<std::uint64_t> starts = RangeStarts(ATuples, tupleBytes);
  const std::uint8_t* data = AArray.Data;
  return EncodeFrom(
      AArray.Name, starts.back(), width,
      [&](std::uint64_t ABegin, std::uint64_t ALength, std::uint8_t* AScratch) -> const std::uint8_t* {
        std::size_t r =
            static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), ABegin) - starts.begin()) - 1;
        const auto at = [&](std::size_t ARange, std::uint64_t AByte) {
          return data + ATuples[ARange].first * tupleBytes + (AByte - starts[ARange]);
        };
        // Within one range: the values in place.
        if (ABegin + ALength <= starts[r + 1]) return at(r, ABegin);
        std::uint64_t done = 0;
        while (done < ALength) {
          const std::uint64_t byte = ABegin + done;
          while (starts[r + 1] <= byte) ++r;
          const std::uint64_t n = std::min(ALength - done, starts[r + 1] - byte);
          std::memcpy(AScratch + done, at(r, byte), n);
          done += n;
        }
        return AScratch;
      },
      ASwap);
}

// One piece of a data set cut for parallel readers: its own cells (consecutive ones of each group of the data set's
// cells) and one layer of ghost cells around them (the other pieces' cells that share a point with its own), the
// points these use, and the encodings of what the geometry decides: points, cells and ghost types (the global ids
// are encoded at each write from the ranges), and the arrays of the geometry that keep their encoding.
struct TPart {
  std::uint64_t NrPoints = 0, NrCells = 0;
  std::vector<TRange> Points, Cells;
  std::shared_ptr<const TEncoded> Coordinates, Connectivity, Offsets, Types;
  std::shared_ptr<const TEncoded> PointGhosts, CellGhosts;
  std::vector<std::pair<const TArray*, std::shared_ptr<const TEncoded>>> Kept;
};

struct TPartition {
  std::size_t Requested = 0;
  int Level = -1;
  bool Swap = false;
  // Whether some point is used by more than one cell: only then do the pieces carry global point ids. Where every
  // cell has points of its own (separate nodes, stress points) a mesh node is several points at one place, and
  // ParaView's D3 ends with a segmentation fault on such points with ids of their own; without ids it numbers the
  // points by their place itself.
  bool PointIds = false;
  std::vector<TPart> Parts;
};

// The arrays every piece holds beside the data set's own: VTK's ghost types (a point that another piece owns, a
// ghost cell) and global ids (the index of the point or cell in the whole data set).
const TArray& ExtraArray(int AKind) {
  static const auto make = [](const char* AName, std::uint8_t AType, bool AIdType) {
    auto array = std::make_unique<TArray>();
    array->Name = AName;
    array->DataType = AType;
    array->IdType = AIdType;
    return array;
  };
  static const std::unique_ptr<TArray> arrays[] = {make("vtkGhostType", vtkdtUInt8, false),
                                                   make("GlobalPointIds", vtkdtInt64, true),
                                                   make("GlobalCellIds", vtkdtInt64, true)};
  return *arrays[AKind];
}
enum { GhostArray = 0, PointIdArray = 1, CellIdArray = 2 };
constexpr std::uint8_t DuplicatePoint = 1;  // vtkDataSetAttributes::DUPLICATEPOINT
constexpr std::uint8_t DuplicateCell = 1;   // vtkDataSetAttributes::DUPLICATECELL

// Cuts APiece into at most ARequested pieces. Its cells fall into groups (AGroupEnds, the end of each; none: one
// group) whose arrays may differ in which cells give them a value: each piece takes consecutive cells of every
// group, so that no piece lacks a group, and there are at most as many pieces as the smallest group has cells.
// A point belongs to the first piece whose own cells use it (one that no cell uses, to the first piece).
std::shared_ptr<TPartition> BuildPartition(const TPiece& APiece, std::size_t ARequested,
                                           const std::vector<std::uint64_t>& AGroupEnds,
                                           const std::vector<const TArray*>& AKept, bool ASwap) {
  for (const TArray* array : {APiece.Points, APiece.Connectivity, APiece.Offsets, APiece.Types})
    if (array->Forgotten) throw EWriterError(fmt::format("Data array \"{}\" no longer holds its values", array->Name));
  const std::uint64_t cells = APiece.NrCells, points = APiece.NrPoints;
  std::vector<TRange> groups;
  std::uint64_t begin = 0;
  const bool validGroups =
      !AGroupEnds.empty() && AGroupEnds.back() == cells && std::is_sorted(AGroupEnds.begin(), AGroupEnds.end());
  for (const std::uint64_t end : validGroups ? AGroupEnds : std::vector<std::uint64_t>{cells}) {
    if (end > begin) groups.push_back({begin, end});
    begin = end;
  }
  std::uint64_t count = std::max<std::uint64_t>(1, ARequested);
  for (const TRange& group : groups) count = std::min(count, group.second - group.first);
  auto partition = std::make_shared<TPartition>();
  partition->Requested = ARequested;
  partition->Level = Level.load();
  partition->Swap = ASwap;
  partition->Parts.resize(count);
  // The cells piece k owns: its share of every group.
  const auto ownedBy = [&](std::uint64_t AK) {
    std::vector<TRange> owned;
    for (const TRange& group : groups) {
      const std::uint64_t length = group.second - group.first;
      const std::uint64_t first = group.first + length * AK / count, last = group.first + length * (AK + 1) / count;
      if (last > first) owned.push_back({first, last});
    }
    return owned;
  };
  // Each cell's piece: the one whose share of the cell's group holds it, one byte a cell for the passes below.
  constexpr std::uint16_t None = 0xffff;
  static_assert(MaxPieceCount <= 256);
  std::vector<std::uint8_t> cellPieces(cells);
  for (const TRange& group : groups) {
    const std::uint64_t length = group.second - group.first;
    for (std::uint64_t k = 0; k < count; ++k)
      std::fill(cellPieces.begin() + static_cast<std::ptrdiff_t>(group.first + length * k / count),
                cellPieces.begin() + static_cast<std::ptrdiff_t>(group.first + length * (k + 1) / count),
                static_cast<std::uint8_t>(k));
  }
  const auto pieceOf = [&cellPieces](std::uint64_t ACell) -> std::uint16_t { return cellPieces[ACell]; };
  const TArray& connectivity = *APiece.Connectivity;
  const TArray& offsets = *APiece.Offsets;
  const auto startOf = [&](std::uint64_t ACell) { return ACell == 0 ? 0 : GeometryAt(offsets, ACell - 1); };
  const auto pointsOf = [&](std::uint64_t ACell, const auto& AVisit) {
    const std::int64_t to = GeometryAt(offsets, ACell);
    for (std::int64_t i = startOf(ACell); i < to; ++i)
      AVisit(static_cast<std::uint64_t>(GeometryAt(connectivity, static_cast<std::uint64_t>(i))));
  };
  // The size of every cell when all have one (0 when they differ).
  std::int64_t cellSize = cells == 0 ? 0 : GeometryAt(offsets, 0);
  for (std::uint64_t c = 1; c < cells && cellSize != 0; ++c)
    if (GeometryAt(offsets, c) - GeometryAt(offsets, c - 1) != cellSize) cellSize = 0;
  std::vector<std::uint16_t> firstPiece(points, None);
  std::vector<bool> shared(points);
  bool connected = false;
  for (std::uint64_t c = 0; c < cells; ++c) {
    const std::uint16_t piece = pieceOf(c);
    pointsOf(c, [&](std::uint64_t APoint) {
      std::uint16_t& first = firstPiece[APoint];
      if (first != None) connected = true;
      if (first != None && first != piece) shared[APoint] = true;
      first = std::min(first, piece);
    });
  }
  partition->PointIds = connected;
  // The pieces that use each point used by more than one, and from them the ghost cells of each piece.
  std::vector<std::pair<std::uint64_t, std::uint16_t>> users;
  for (std::uint64_t c = 0; c < cells; ++c)
    pointsOf(c, [&](std::uint64_t APoint) {
      if (shared[APoint]) users.push_back({APoint, pieceOf(c)});
    });
  std::sort(users.begin(), users.end());
  users.erase(std::unique(users.begin(), users.end()), users.end());
  std::vector<std::vector<std::uint64_t>> ghosts(count);
  if (!users.empty())
    for (std::uint64_t c = 0; c < cells; ++c) {
      const std::uint16_t piece = pieceOf(c);
      pointsOf(c, [&](std::uint64_t APoint) {
        if (!shared[APoint]) return;
        auto user = std::lower_bound(users.begin(), users.end(), std::pair<std::uint64_t, std::uint16_t>{APoint, 0});
        for (; user != users.end() && user->first == APoint; ++user)
          if (user->second != piece) ghosts[user->second].push_back(c);
      });
    }
  std::vector<std::pair<std::uint64_t, std::uint16_t>>().swap(users);
  std::vector<bool>().swap(shared);
  // The points each piece takes (marked, then gathered in order as ranges).
  std::vector<bool> takes(points);
  for (std::uint64_t k = 0; k < count; ++k) {
    TPart& part = partition->Parts[k];
    std::vector<std::uint64_t>& ghost = ghosts[k];
    std::sort(ghost.begin(), ghost.end());
    ghost.erase(std::unique(ghost.begin(), ghost.end()), ghost.end());
    // The piece's cells in order, its own and its ghosts, as ranges.
    {
      const std::vector<TRange> owned = ownedBy(k);
      std::size_t g = 0;
      for (const TRange& range : owned) {
        for (; g < ghost.size() && ghost[g] < range.first; ++g) AddIndex(part.Cells, ghost[g]);
        if (!part.Cells.empty() && part.Cells.back().second == range.first) part.Cells.back().second = range.second;
        else part.Cells.push_back(range);
      }
      for (; g < ghost.size(); ++g) AddIndex(part.Cells, ghost[g]);
    }
    std::vector<std::uint64_t>().swap(ghost);
    // Cell i of the piece: where its range starts among the piece's cells, and the cell.
    const std::vector<std::uint64_t> cellStarts = RangeStarts(part.Cells);
    part.NrCells = cellStarts.back();
    for (const TRange& range : part.Cells)
      for (std::uint64_t c = range.first; c < range.second; ++c)
        pointsOf(c, [&](std::uint64_t APoint) { takes[APoint] = true; });
    std::uint64_t number = 0;
    for (std::uint64_t p = 0; p < points; ++p)
      if (takes[p] || (k == 0 && firstPiece[p] == None)) {
        takes[p] = false;
        ++number;
        AddIndex(part.Points, p);
      }
    part.NrPoints = number;
    // Where each range of points starts among the piece's points, and a point's number there.
    const std::vector<std::uint64_t> pointStarts = RangeStarts(part.Points);
    const auto local = [&](std::uint64_t APoint) {
      const auto range =
          std::upper_bound(part.Points.begin(), part.Points.end(), APoint,
                           [](std::uint64_t AValue, const TRange& ARange) { return AValue < ARange.first; }) -
          1;
      return static_cast<std::int64_t>(pointStarts[static_cast<std::size_t>(range - part.Points.begin())] + APoint -
                                       range->first);
    };
    // Where each of the piece's cells ends in its connectivity: with cells of one size (cellSize) a multiple of it,
    // else kept in a list.
    std::vector<std::int64_t> cellOffsets;
    std::int64_t entries = static_cast<std::int64_t>(part.NrCells) * cellSize;
    if (cellSize == 0) {
      cellOffsets.reserve(part.NrCells);
      entries = 0;
      for (const TRange& range : part.Cells)
        for (std::uint64_t c = range.first; c < range.second; ++c) {
          entries += GeometryAt(offsets, c) - startOf(c);
          cellOffsets.push_back(entries);
        }
    }
    const auto endOf = [&](std::uint64_t AIndex) {
      return cellSize != 0 ? static_cast<std::int64_t>(AIndex + 1) * cellSize : cellOffsets[AIndex];
    };
    // The piece's connectivity, made block by block as it is compressed: entry e of the piece lies in its cell i
    // (the first whose end is beyond e), at the same place as in the whole data set's cell.
    part.Connectivity = std::make_shared<const TEncoded>(EncodeFrom(
        connectivity.Name, static_cast<std::uint64_t>(entries) * 8, 8,
        [&](std::uint64_t ABegin, std::uint64_t ALength, std::uint8_t* AScratch) -> const std::uint8_t* {
          auto e = static_cast<std::int64_t>(ABegin / 8);
          auto i = cellSize != 0
                       ? static_cast<std::uint64_t>(e / cellSize)
                       : static_cast<std::uint64_t>(std::upper_bound(cellOffsets.begin(), cellOffsets.end(), e) -
                                                    cellOffsets.begin());
          auto r =
              static_cast<std::size_t>(std::upper_bound(cellStarts.begin(), cellStarts.end(), i) - cellStarts.begin()) -
              1;
          for (std::uint64_t written = 0; written < ALength; written += 8, ++e) {
            while (endOf(i) <= e) ++i;
            while (cellStarts[r + 1] <= i) ++r;
            const std::uint64_t c = part.Cells[r].first + (i - cellStarts[r]);
            const std::int64_t start = i == 0 ? 0 : endOf(i - 1);
            const std::int64_t value = local(static_cast<std::uint64_t>(
                GeometryAt(connectivity, static_cast<std::uint64_t>(startOf(c) + e - start))));
            std::memcpy(AScratch + written, &value, 8);
          }
          return AScratch;
        },
        ASwap));
    part.Offsets = std::make_shared<const TEncoded>(EncodeFrom(
        offsets.Name, part.NrCells * 8, 8,
        [&](std::uint64_t ABegin, std::uint64_t ALength, std::uint8_t* AScratch) -> const std::uint8_t* {
          for (std::uint64_t written = 0, i = ABegin / 8; written < ALength; written += 8, ++i) {
            const std::int64_t value = endOf(i);
            std::memcpy(AScratch + written, &value, 8);
          }
          return AScratch;
        },
        ASwap));
    std::vector<std::int64_t>().swap(cellOffsets);
    part.CellGhosts = EncodeOverRanges(
        ExtraArray(GhostArray).Name, part.Cells, cellStarts, 1,
        [&pieceOf, k](std::uint64_t ACell, std::uint8_t* AOut) { *AOut = pieceOf(ACell) == k ? 0 : DuplicateCell; },
        ASwap);
    part.PointGhosts = EncodeOverRanges(
        ExtraArray(GhostArray).Name, part.Points, pointStarts, 1,
        [&firstPiece, k](std::uint64_t APoint, std::uint8_t* AOut) {
          const std::uint16_t owner = firstPiece[APoint] == None ? 0 : firstPiece[APoint];
          *AOut = owner == k ? 0 : DuplicatePoint;
        },
        ASwap);
    part.Coordinates = std::make_shared<const TEncoded>(EncodeGathered(*APiece.Points, part.Points, ASwap));
    part.Types = std::make_shared<const TEncoded>(EncodeGathered(*APiece.Types, part.Cells, ASwap));
    for (const TArray* array : AKept) {
      const bool pointData =
          std::find(APiece.PointData.begin(), APiece.PointData.end(), array) != APiece.PointData.end();
      part.Kept.push_back({array, std::make_shared<const TEncoded>(
                                      EncodeGathered(*array, pointData ? part.Points : part.Cells, ASwap))});
    }
  }
  return partition;
}

// The arrays of the piece that keep their encoding: encoded once into the pieces, with the geometry.
std::vector<const TArray*> KeptArraysOf(const TPiece& APiece) {
  std::vector<const TArray*> kept;
  for (const auto* arrays : {&APiece.PointData, &APiece.CellData})
    for (const TArray* array : *arrays)
      if (array->KeepEncoding) kept.push_back(array);
  return kept;
}

// The partition of APiece into ARequested pieces: the one its connectivity keeps (made and kept if it keeps its
// encoding and has none of these settings yet), else one made for this write.
std::shared_ptr<const TPartition> PartitionOf(const TPiece& APiece, std::size_t ARequested, bool ASwap) {
  auto& connectivity = const_cast<TArray&>(*APiece.Connectivity);
  if (!connectivity.KeepEncoding) return BuildPartition(APiece, ARequested, connectivity.CellGroupEnds, {}, ASwap);
  std::lock_guard lock(connectivity.KeptLock);
  const auto& kept = connectivity.Partition;
  if (kept && kept->Requested == ARequested && kept->Level == Level.load() && kept->Swap == ASwap) return kept;
  std::vector<const TArray*> arrays = KeptArraysOf(APiece);
  std::shared_ptr<const TPartition> made =
      BuildPartition(APiece, ARequested, connectivity.CellGroupEnds, arrays, ASwap);
  connectivity.Partition = made;
  arrays.insert(arrays.end(), {APiece.Points, APiece.Connectivity, APiece.Offsets, APiece.Types});
  for (const TArray* array : arrays)
    if (array->KeepEncoding) const_cast<TArray*>(array)->KeptInPieces = true;
  return made;
}

// The declarations of a .pvtu file's data: each array's type, name, components and unit, no values; the ghost
// types and global ids (AIds, if any) last.
std::string PieceDeclarations(const char* AElement, const std::vector<TArray*>& AArrays, const TArray* AIds) {
  std::string xml = fmt::format("    <{}{}{}>\n", AElement, DataAttributes(AArrays),
                                AIds ? fmt::format(" GlobalIds=\"{}\"", Escaped(AIds->Name)) : std::string());
  std::vector<const TArray*> arrays(AArrays.begin(), AArrays.end());
  arrays.push_back(&ExtraArray(GhostArray));
  if (AIds) arrays.push_back(AIds);
  for (const TArray* array : arrays) {
    xml += fmt::format("      <PDataArray type=\"{}\" Name=\"{}\"", TypeName(array->DataType), Escaped(array->Name));
    if (array->IdType) xml += " IdType=\"1\"";
    if (array->NrComponents != 1) xml += fmt::format(" NumberOfComponents=\"{}\"", array->NrComponents);
    // The parallel reader keeps the information keys of these declarations, not those of the pieces.
    if (array->UnitsLabel.empty()) {
      xml += "/>\n";
      continue;
    }
    xml += fmt::format(
        ">\n        <InformationKey name=\"UNITS_LABEL\" location=\"vtkDataArray\" type=\"String\">{}"
        "</InformationKey>\n      </PDataArray>\n",
        Escaped(array->UnitsLabel));
  }
  return xml + fmt::format("    </{}>\n", AElement);
}

// The global ids of a part's points or cells (ARanges, AArray: PointIdArray or CellIdArray): their indices in the
// whole data set, made block by block.
std::shared_ptr<const TEncoded> IdEncoding(const std::vector<TRange>& ARanges, int AArray, bool ASwap) {
  return EncodeOverRanges(
      ExtraArray(AArray).Name, ARanges, RangeStarts(ARanges), 8,
      [](std::uint64_t AIndex, std::uint8_t* AOut) {
        const auto value = static_cast<std::int64_t>(AIndex);
        std::memcpy(AOut, &value, 8);
      },
      ASwap);
}

// The XML and encodings of one .vtu file of the partitioned form: part k of each given piece. The arrays made for
// this write are made later (Make), all files' at once in parallel; the XML, which needs their sizes, after them.
struct TPartFileContents {
  struct TElement {
    std::string Before;  // the XML before the array's element
    const TArray* Array = nullptr;
    std::string Indent;
    bool FieldData = false;
    std::shared_ptr<const TEncoded> Encoding;
    std::function<std::shared_ptr<const TEncoded>()> Make;
  };
  std::vector<TElement> Elements;
  std::string Tail;
  std::string Xml;
  std::vector<std::shared_ptr<const TEncoded>> Encoded;

  // The XML over the encodings, which go to Encoded.
  void Render() {
    std::uint64_t offset = 0;
    for (TElement& element : Elements) {
      Xml += element.Before;
      Xml += ArrayXml(*element.Array, element.Indent, element.FieldData, std::move(element.Encoding), Encoded, offset,
                      element.FieldData ? element.Array->NrTuples : 0);
    }
    Xml += Tail;
    Elements.clear();
  }
};

// The pieces of a file carry global point ids when those of every data set in it do (they are one data set).
bool WithPointIds(const std::vector<std::shared_ptr<const TPartition>>& APartitions) {
  return std::all_of(APartitions.begin(), APartitions.end(),
                     [](const auto& APartition) { return APartition->PointIds; });
}

TPartFileContents PartFileOf(const std::vector<const TArray*>& AFieldData, const std::vector<const TPiece*>& APieces,
                             const std::vector<std::shared_ptr<const TPartition>>& APartitions, std::size_t AK,
                             const std::string& AByteOrder, bool ASwap) {
  TPartFileContents out;
  std::string xml = fmt::format(
      "<?xml version=\"1.0\"?>\n<VTKFile type=\"UnstructuredGrid\" version=\"1.0\" byte_order=\"{}\" "
      "header_type=\"UInt64\" compressor=\"vtkZLibDataCompressor\">\n  <UnstructuredGrid>\n",
      AByteOrder);
  const auto element = [&](const TArray& AArray, const std::string& AIndent, bool AFieldData) -> auto& {
    auto& added = out.Elements.emplace_back();
    added.Before = std::move(xml);
    xml.clear();
    added.Array = &AArray;
    added.Indent = AIndent;
    added.FieldData = AFieldData;
    return added;
  };
  if (!AFieldData.empty()) {
    xml += "    <FieldData>\n";
    for (const TArray* array : AFieldData) element(*array, "      ", true).Encoding = EncodingOf(*array, ASwap);
    xml += "    </FieldData>\n";
  }
  const std::string indent = "        ";
  const bool pointIds = WithPointIds(APartitions);
  for (std::size_t p = 0; p < APieces.size(); ++p) {
    if (AK >= APartitions[p]->Parts.size()) continue;
    const TPiece& piece = *APieces[p];
    const TPart& part = APartitions[p]->Parts[AK];
    const auto add = [&](const TArray& AArray, std::shared_ptr<const TEncoded> AEncoding) {
      element(AArray, indent, false).Encoding = std::move(AEncoding);
    };
    const auto make = [&](const TArray& AArray, std::function<std::shared_ptr<const TEncoded>()> AMake) {
      element(AArray, indent, false).Make = std::move(AMake);
    };
    // The data set's own arrays: kept with the geometry, else gathered for this write.
    const auto addData = [&](const TArray& AArray, bool APointData) {
      for (const auto& [array, encoding] : part.Kept)
        if (array == &AArray) return add(AArray, encoding);
      make(AArray, [&AArray, &part, APointData, ASwap] {
        return std::make_shared<const TEncoded>(EncodeGathered(AArray, APointData ? part.Points : part.Cells, ASwap));
      });
    };
    xml += fmt::format("    <Piece NumberOfPoints=\"{}\" NumberOfCells=\"{}\">\n", part.NrPoints, part.NrCells);
    xml += fmt::format("      <PointData{}{}>\n", DataAttributes(piece.PointData),
                       pointIds ? fmt::format(" GlobalIds=\"{}\"", ExtraArray(PointIdArray).Name) : std::string());
    for (const TArray* array : piece.PointData) addData(*array, true);
    add(ExtraArray(GhostArray), part.PointGhosts);
    if (pointIds)
      make(ExtraArray(PointIdArray), [&part, ASwap] { return IdEncoding(part.Points, PointIdArray, ASwap); });
    xml += "      </PointData>\n";
    xml += fmt::format("      <CellData{} GlobalIds=\"{}\">\n", DataAttributes(piece.CellData),
                       ExtraArray(CellIdArray).Name);
    for (const TArray* array : piece.CellData) addData(*array, false);
    add(ExtraArray(GhostArray), part.CellGhosts);
    make(ExtraArray(CellIdArray), [&part, ASwap] { return IdEncoding(part.Cells, CellIdArray, ASwap); });
    xml += "      </CellData>\n      <Points>\n";
    add(*piece.Points, part.Coordinates);
    xml += "      </Points>\n      <Cells>\n";
    add(*piece.Connectivity, part.Connectivity);
    add(*piece.Offsets, part.Offsets);
    add(*piece.Types, part.Types);
    xml += "      </Cells>\n    </Piece>\n";
  }
  xml += "  </UnstructuredGrid>\n  <AppendedData encoding=\"raw\">\n   _";
  out.Tail = std::move(xml);
  return out;
}

// The partitioned form: the .pvtu file AFilename and, beside it, "<name>_<k>.vtu" for each piece of the cut (at most
// PieceCount()), piece k of every given piece in file k. Every piece's arrays must be alike (they are one data set).
// Every file's arrays are encoded before the first file is written.
void WritePvtuOf(const std::vector<const TArray*>& AFieldData, const std::vector<const TPiece*>& APieces,
                 const std::string& AByteOrder, bool ASwap, const std::string& AFilename) {
  if (APieces.empty()) throw EWriterError("No piece for the PVTU file");
  std::vector<std::shared_ptr<const TPartition>> partitions;
  std::size_t files = 0;
  for (const TPiece* piece : APieces) {
    partitions.push_back(PartitionOf(*piece, static_cast<std::size_t>(Pieces.load()), ASwap));
    files = std::max(files, partitions.back()->Parts.size());
  }
  std::vector<TPartFileContents> contents;
  for (std::size_t k = 0; k < files; ++k)
    contents.push_back(PartFileOf(AFieldData, APieces, partitions, k, AByteOrder, ASwap));
  // The arrays made for this write (gathered data, global ids) of all files at once: each is compressed in parallel,
  // but one alone leaves threads idle between its batches of blocks.
  std::vector<TPartFileContents::TElement*> made;
  for (TPartFileContents& file : contents)
    for (TPartFileContents::TElement& element : file.Elements)
      if (element.Make) made.push_back(&element);
  tbb::parallel_for(std::size_t{0}, made.size(), [&](std::size_t AIndex) {
    made[AIndex]->Encoding = made[AIndex]->Make();
    made[AIndex]->Make = nullptr;
  });
  for (TPartFileContents& file : contents) file.Render();

  const std::filesystem::path path(AFilename);
  const std::string stem = path.stem().string();
  const TPiece& model = *APieces.front();
  std::string xml = fmt::format(
      "<?xml version=\"1.0\"?>\n<VTKFile type=\"PUnstructuredGrid\" version=\"1.0\" byte_order=\"{}\" "
      "header_type=\"UInt64\">\n  <PUnstructuredGrid GhostLevel=\"1\">\n",
      AByteOrder);
  xml +=
      PieceDeclarations("PPointData", model.PointData, WithPointIds(partitions) ? &ExtraArray(PointIdArray) : nullptr);
  xml += PieceDeclarations("PCellData", model.CellData, &ExtraArray(CellIdArray));
  xml += fmt::format("    <PPoints>\n      <PDataArray type=\"{}\" NumberOfComponents=\"3\"/>\n    </PPoints>\n",
                     TypeName(model.Points->DataType));
  for (std::size_t k = 0; k < files; ++k)
    xml += fmt::format("    <Piece Source=\"{}\"/>\n", Escaped(fmt::format("{}_{}.vtu", stem, k)));
  xml += "  </PUnstructuredGrid>\n</VTKFile>\n";
  partitions.clear();
  // From here on only the encodings are read: the pieces and their arrays may go.
  if (EncodedCallback) EncodedCallback();

  for (std::size_t k = 0; k < files; ++k) {
    const std::string name = fmt::format("{}_{}.vtu", stem, k);
    WriteAppendedFile((path.parent_path() / name).string(), contents[k].Xml, contents[k].Encoded);
    contents[k] = {};
  }
  TPartFile file(AFilename);
  file.Write(xml);
  file.Commit();
}

bool EndsWith(const std::string& AText, const std::string& AEnd) {
  return AText.size() >= AEnd.size() && AText.compare(AText.size() - AEnd.size(), AEnd.size(), AEnd) == 0;
}

// A file name ending in ".pvtu" is written in the partitioned form.
void WriteVtu(const TNativeRawArray* AFieldData, const TNativeRawArray* APieces, std::uint8_t AByteOrder,
              const char* AFilename) {
  const std::string byteOrder = ByteOrderName(AByteOrder);
  if (!AFilename || !*AFilename) throw EWriterError("No file name for the VTU file");
  std::vector<const TArray*> fieldData;
  for (void* handle : HandlesOf(AFieldData, "field data"))
    fieldData.push_back(Checked<TArray>(handle, THandleKind::Array, "data array"));
  std::vector<const TPiece*> pieces;
  for (void* handle : HandlesOf(APieces, "piece"))
    pieces.push_back(Checked<TPiece>(handle, THandleKind::Piece, "piece"));
  for (std::size_t i = 0; i < pieces.size(); ++i) CheckGeometry(*pieces[i], i);
  const bool swap = (AByteOrder == vtkboBigEndian) != HostIsBigEndian();
  if (EndsWith(AFilename, ".pvtu")) WritePvtuOf(fieldData, pieces, byteOrder, swap, AFilename);
  else WriteVtuOf(fieldData, pieces, byteOrder, swap, AFilename, true);
}

void WritePvd(const TNativeRawArray* AItems, std::uint8_t AByteOrder, const char* AFilename) {
  const std::string byteOrder = ByteOrderName(AByteOrder);
  if (!AFilename || !*AFilename) throw EWriterError("No file name for the PVD file");
  std::string xml = fmt::format(
      "<?xml version=\"1.0\"?>\n<VTKFile type=\"Collection\" version=\"0.1\" byte_order=\"{}\">\n  <Collection>\n",
      byteOrder);
  for (void* handle : HandlesOf(AItems, "item")) {
    const TItem* item = Checked<TItem>(handle, THandleKind::Item, "collection item");
    xml += fmt::format("    <DataSet timestep=\"{:.9g}\" part=\"{}\" file=\"{}\"/>\n", item->TimeStep, item->Part,
                       Escaped(item->Filename));
  }
  xml += "  </Collection>\n</VTKFile>\n";
  TPartFile file(AFilename);
  file.Write(xml);
  file.Commit();
}

// --- Entry points ------------------------------------------------------------------

TBool hasErrorOccurred() { return ErrorOccurred ? 1 : 0; }

TBool getLastErrorMessage(const char** AMessage) {
  if (!AMessage) return 0;
  *AMessage = LastError.c_str();
  return 1;
}

TBool createTextDataArray(std::uint8_t AArrayType, const void* AData, std::uint64_t ASize, const char* AName,
                          std::uint8_t ADataType, std::uint8_t AAttribute, std::int32_t ANrComponents,
                          void** ADataArray) {
  return CreateArray(AArrayType, AData, ASize, AName, ADataType, AAttribute, ANrComponents, ADataArray, true);
}

TBool createAppendedDataArray(std::uint8_t AArrayType, const void* AData, std::uint64_t ASize, const char* AName,
                              std::uint8_t ADataType, std::uint8_t AAttribute, std::int32_t ANrComponents,
                              void** ADataArray) {
  return CreateArray(AArrayType, AData, ASize, AName, ADataType, AAttribute, ANrComponents, ADataArray, false);
}

TBool createAppendedDataArrayWithCopy(std::uint8_t AArrayType, const void* AData, std::uint64_t ASize,
                                      const char* AName, std::uint8_t ADataType, std::uint8_t AAttribute,
                                      std::int32_t ANrComponents, void** ADataArray) {
  return CreateArray(AArrayType, AData, ASize, AName, ADataType, AAttribute, ANrComponents, ADataArray, true);
}

TBool deleteDataArray(void* ADataArray) {
  return Guarded([&] { Release(ADataArray, THandleKind::Array, "data array"); });
}

TBool createPiece(void** APiece) {
  return Guarded([&] {
    if (!APiece) throw EWriterError("No place for the piece handle");
    *APiece = Register(std::make_unique<TPiece>());
  });
}

TBool deletePiece(void* APiece) {
  return Guarded([&] { Release(APiece, THandleKind::Piece, "piece"); });
}

TBool setPieceNrPoints(void* APiece, std::uint64_t ACount) {
  return Guarded([&] { Checked<TPiece>(APiece, THandleKind::Piece, "piece")->NrPoints = ACount; });
}

TBool setPieceNrCells(void* APiece, std::uint64_t ACount) {
  return Guarded([&] { Checked<TPiece>(APiece, THandleKind::Piece, "piece")->NrCells = ACount; });
}

template <TArray* TPiece::*Field>
TBool SetPieceArray(void* APiece, void* ADataArray) {
  return Guarded([&] {
    TPiece* piece = Checked<TPiece>(APiece, THandleKind::Piece, "piece");
    piece->*Field = Checked<TArray>(ADataArray, THandleKind::Array, "data array");
  });
}

TBool setPiecePointDataArray(void* APiece, void* ADataArray) {
  return SetPieceArray<&TPiece::Points>(APiece, ADataArray);
}
TBool setPieceCellsConnectivityDataArray(void* APiece, void* ADataArray) {
  return SetPieceArray<&TPiece::Connectivity>(APiece, ADataArray);
}
TBool setPieceCellsOffsetDataArray(void* APiece, void* ADataArray) {
  return SetPieceArray<&TPiece::Offsets>(APiece, ADataArray);
}
TBool setPieceCellsTypesDataArray(void* APiece, void* ADataArray) {
  return SetPieceArray<&TPiece::Types>(APiece, ADataArray);
}

TBool addPiecePointResultDataArray(void* APiece, void* ADataArray) {
  return Guarded([&] {
    TPiece* piece = Checked<TPiece>(APiece, THandleKind::Piece, "piece");
    piece->PointData.push_back(Checked<TArray>(ADataArray, THandleKind::Array, "data array"));
  });
}

TBool addPieceCellResultDataArray(void* APiece, void* ADataArray) {
  return Guarded([&] {
    TPiece* piece = Checked<TPiece>(APiece, THandleKind::Piece, "piece");
    piece->CellData.push_back(Checked<TArray>(ADataArray, THandleKind::Array, "data array"));
  });
}

TBool writeVtuFile(const TNativeRawArray* AFieldData, const TNativeRawArray* APieces, std::uint8_t AByteOrder,
                   const char* AFilename) {
  return Guarded([&] { WriteVtu(AFieldData, APieces, AByteOrder, AFilename); });
}

TBool createPvdItem(float ATimeStep, std::int32_t APart, const char* AFilename, void** APvdItem) {
  return Guarded([&] {
    if (!APvdItem) throw EWriterError("No place for the collection item handle");
    auto item = std::make_unique<TItem>();
    item->TimeStep = ATimeStep;
    item->Part = APart;
    item->Filename = AFilename ? AFilename : "";
    *APvdItem = Register(std::move(item));
  });
}

TBool deletePvdItem(void* APvdItem) {
  return Guarded([&] { Release(APvdItem, THandleKind::Item, "collection item"); });
}

TBool writePvdFile(const TNativeRawArray* APvdItems, std::uint8_t AByteOrder, const char* AFilename) {
  return Guarded([&] { WritePvd(APvdItems, AByteOrder, AFilename); });
}

TBool setDataArrayUnitsLabel(void* ADataArray, const char* AUnitsLabel) {
  return Guarded([&] {
    Checked<TArray>(ADataArray, THandleKind::Array, "data array")->UnitsLabel = AUnitsLabel ? AUnitsLabel : "";
  });
}

struct TNamedEntry {
  const char* Name;
  void* Address;
};

const TNamedEntry Entries[] = {
    {"hasErrorOccurred", reinterpret_cast<void*>(&hasErrorOccurred)},
    {"getLastErrorMessage", reinterpret_cast<void*>(&getLastErrorMessage)},
    {"createTextDataArray", reinterpret_cast<void*>(&createTextDataArray)},
    {"createAppendedDataArray", reinterpret_cast<void*>(&createAppendedDataArray)},
    {"createAppendedDataArrayWithCopy", reinterpret_cast<void*>(&createAppendedDataArrayWithCopy)},
    {"deleteDataArray", reinterpret_cast<void*>(&deleteDataArray)},
    {"createPiece", reinterpret_cast<void*>(&createPiece)},
    {"deletePiece", reinterpret_cast<void*>(&deletePiece)},
    {"setPieceNrPoints", reinterpret_cast<void*>(&setPieceNrPoints)},
    {"setPieceNrCells", reinterpret_cast<void*>(&setPieceNrCells)},
    {"setPiecePointDataArray", reinterpret_cast<void*>(&setPiecePointDataArray)},
    {"setPieceCellsConnectivityDataArray", reinterpret_cast<void*>(&setPieceCellsConnectivityDataArray)},
    {"setPieceCellsOffsetDataArray", reinterpret_cast<void*>(&setPieceCellsOffsetDataArray)},
    {"setPieceCellsTypesDataArray", reinterpret_cast<void*>(&setPieceCellsTypesDataArray)},
    {"addPiecePointResultDataArray", reinterpret_cast<void*>(&addPiecePointResultDataArray)},
    {"addPieceCellResultDataArray", reinterpret_cast<void*>(&addPieceCellResultDataArray)},
    {"writeVtuFile", reinterpret_cast<void*>(&writeVtuFile)},
    {"createPvdItem", reinterpret_cast<void*>(&createPvdItem)},
    {"deletePvdItem", reinterpret_cast<void*>(&deletePvdItem)},
    {"writePvdFile", reinterpret_cast<void*>(&writePvdFile)},
    {"setDataArrayUnitsLabel", reinterpret_cast<void*>(&setDataArrayUnitsLabel)},
};

}  // namespace vtk_xml_writer_impl

void* EntryPoint(const std::string& AName) {
  for (const auto& entry : vtk_xml_writer_impl::Entries)
    if (AName == entry.Name) return entry.Address;
  return nullptr;
}

void SetCompressionLevel(int ALevel) { vtk_xml_writer_impl::Level = std::clamp(ALevel, 0, 9); }
int CompressionLevel() { return vtk_xml_writer_impl::Level.load(); }

void SetEncodedCallback(std::function<void()> ACallback) {
  vtk_xml_writer_impl::EncodedCallback = std::move(ACallback);
}

void SetPieceCount(int ACount) { vtk_xml_writer_impl::Pieces = std::clamp(ACount, 1, MaxPieceCount); }
int PieceCount() { return vtk_xml_writer_impl::Pieces.load(); }

bool KeepEncoding(void* AArray) {
  using namespace vtk_xml_writer_impl;
  std::lock_guard lock(HandlesLock);
  auto* handle = static_cast<THandle*>(AArray);
  if (!AArray || !Handles().contains(handle) || handle->Kind != THandleKind::Array) return false;
  static_cast<TArray*>(handle)->KeepEncoding = true;
  return true;
}

bool EncodeKept(void* AArray, std::uint8_t AByteOrder) {
  using namespace vtk_xml_writer_impl;
  TArray* array = nullptr;
  {
    std::lock_guard lock(HandlesLock);
    auto* handle = static_cast<THandle*>(AArray);
    if (!AArray || !Handles().contains(handle) || handle->Kind != THandleKind::Array) return false;
    array = static_cast<TArray*>(handle);
  }
  if (!array->KeepEncoding || (AByteOrder != vtkboLittleEndian && AByteOrder != vtkboBigEndian)) return false;
  try {
    (void)EncodingOf(*array, (AByteOrder == vtkboBigEndian) != HostIsBigEndian());
  } catch (const EWriterError&) {
    return false;  // its values are gone
  }
  return true;
}

bool SetCellGroups(void* AConnectivity, std::vector<std::uint64_t> AGroupEnds) {
  using namespace vtk_xml_writer_impl;
  std::lock_guard lock(HandlesLock);
  auto* handle = static_cast<THandle*>(AConnectivity);
  if (!AConnectivity || !Handles().contains(handle) || handle->Kind != THandleKind::Array) return false;
  auto& array = *static_cast<TArray*>(handle);
  std::lock_guard kept(array.KeptLock);
  array.CellGroupEnds = std::move(AGroupEnds);
  array.Partition.reset();
  return true;
}

bool EncodeKeptInPieces(const TKeptGeometry& AGeometry, std::uint8_t AByteOrder) {
  using namespace vtk_xml_writer_impl;
  if (AByteOrder != vtkboLittleEndian && AByteOrder != vtkboBigEndian) return false;
  TPiece piece;
  try {
    const auto array = [](void* AHandle) { return Checked<TArray>(AHandle, THandleKind::Array, "data array"); };
    piece.NrPoints = AGeometry.NrPoints;
    piece.NrCells = AGeometry.NrCells;
    piece.Points = array(AGeometry.Points);
    piece.Connectivity = array(AGeometry.Connectivity);
    piece.Offsets = array(AGeometry.Offsets);
    piece.Types = array(AGeometry.Types);
    for (void* handle : AGeometry.CellData) piece.CellData.push_back(array(handle));
    if (!piece.Connectivity->KeepEncoding) return false;
    CheckGeometry(piece, 0);
    (void)PartitionOf(piece, static_cast<std::size_t>(Pieces.load()),
                      (AByteOrder == vtkboBigEndian) != HostIsBigEndian());
  } catch (const EWriterError&) {
    return false;  // not the library's arrays, or their values are gone
  }
  return true;
}

bool ForgetValues(void* AArray) {
  using namespace vtk_xml_writer_impl;
  std::lock_guard lock(HandlesLock);
  auto* handle = static_cast<THandle*>(AArray);
  if (!AArray || !Handles().contains(handle) || handle->Kind != THandleKind::Array) return false;
  auto& array = *static_cast<TArray*>(handle);
  std::lock_guard kept(array.KeptLock);
  if ((!array.Kept && !array.KeptInPieces) || array.Forgotten) return false;
  if (IsInteger(array.DataType) && array.Size != 0) {
    array.First = array.Min = array.Max = array.Last = IntegerAt(array, 0);
    for (std::uint64_t i = 1; i < array.Size; ++i) {
      const std::int64_t value = IntegerAt(array, i);
      if (value < array.Last) array.Rising = false;
      array.Min = std::min(array.Min, value);
      array.Max = std::max(array.Max, value);
      array.Last = value;
    }
  }
  array.Forgotten = true;
  array.Data = nullptr;
  std::vector<std::uint8_t>().swap(array.Copy);
  return true;
}

std::size_t LiveHandleCount() {
  std::lock_guard lock(vtk_xml_writer_impl::HandlesLock);
  return vtk_xml_writer_impl::Handles().size();
}

}  // namespace qvx::vtk_xml_writer
