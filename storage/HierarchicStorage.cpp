#include "storage/HierarchicStorage.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <mutex>
#include <system_error>

#include "core/Zlib.h"
#include "runtime/AsciiText.h"
#include "runtime/Format.h"
#include "runtime/FormatSettings.h"
#include "runtime/Streams.h"
#include "platform/os/Guid.h"

namespace qvx {

namespace hierarchic_storage_detail {

std::atomic<bool> compressionDisabled{false};

[[noreturn]] void RaiseRangeError() { throw ERangeError("Range check error"); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The strict number syntax of the storage's text form (blanks already trimmed).
bool IsStorageNumberSyntax(std::string_view s) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t exponentDigits = 0;
    while (i < s.size() && IsDigit(s[i])) ++i, ++exponentDigits;
    if (exponentDigits == 0) return false;
  }
  return i == s.size();
}

// Reads a number of the storage's text form, also the texts the writer gives
// NaN and the infinities; false for any other text.
bool TryStorageStringToDouble(std::string_view text, double& value) {
  const std::string_view s = Trim(text);
  if (s == "NAN" || s == "INF" || s == "-INF") {
    value = s == "NAN"
                ? std::numeric_limits<double>::quiet_NaN()
                : (s == "INF" ? std::numeric_limits<double>::infinity() : -std::numeric_limits<double>::infinity());
    return true;
  }
  if (s.empty() || !IsStorageNumberSyntax(s)) return false;
  const char* first = s.data() + (s[0] == '+' ? 1 : 0);
  double result = 0;
  const auto res = std::from_chars(first, s.data() + s.size(), result, std::chars_format::general);
  if (res.ec == std::errc() && res.ptr == s.data() + s.size()) {
    value = result;
    return true;
  }
  // Out of range: the run time's reader tells an underflow (zero) from an overflow (refused).
  return TryStrToFloat(s, value, InvariantFormatSettings());
}

// The file's extension from its last '.' on (empty when the last path element has none).
std::string FileExtension(const std::string& fileName) {
  const std::size_t slash = fileName.find_last_of("/\\");
  const std::size_t dot = fileName.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string();
  return fileName.substr(dot);
}

void Inflate(const std::uint8_t* source, std::int64_t sourceSize, void* target, std::int64_t targetSize) {
  const TInflateResult result =
      ZlibInflateExact(source, static_cast<std::size_t>(sourceSize), target, static_cast<std::size_t>(targetSize));
  if (!result.Ok()) throw EZDecompressionError("Error decompressing BLOB data: " + result.Reason());
}

struct TRegistryState {
  std::mutex Lock;
  std::vector<TStorageClass> Classes;
};

TRegistryState& Registry() {
  static TRegistryState state;
  return state;
}

}  // namespace hierarchic_storage_detail

using namespace hierarchic_storage_detail;

// ---------------------------------------------------------------------------
// Construction and the tree

THierarchicStorage::THierarchicStorage(const std::string& AName, THierarchicStorage* AParent) : FParent(AParent) {
  if (AName.find('\0') != std::string::npos) throw EInvalidName("Cannot specify a name with a #0 in it!");
}

THierarchicStorage::~THierarchicStorage() = default;

THierarchicStorage* THierarchicStorage::HierarchyRoot() {
  THierarchicStorage* node = this;
  while (node->FParent) node = node->FParent;
  return node;
}

int THierarchicStorage::Depth() const {
  int depth = 0;
  for (const THierarchicStorage* node = FParent; node; node = node->FParent) ++depth;
  return depth;
}

THierarchicStorage* THierarchicStorage::GetChildByIndex(int AIndex) const {
  if (!FHasChildrenList)
    throw Exception(Format("Children do not exist for %s", {const_cast<THierarchicStorage*>(this)->GetName()}));
  if (AIndex < 0 || AIndex >= static_cast<int>(FChildren.size()))
    throw EArgumentOutOfRangeException("Argument out of range");
  return FChildren[static_cast<std::size_t>(AIndex)].get();
}

int THierarchicStorage::GetChildCount() const { return static_cast<int>(FChildren.size()); }

THierarchicStorage* THierarchicStorage::AddChild(const std::string& AName) {
  return AdoptChild(ClassType().Create(AName, this));
}

THierarchicStorage* THierarchicStorage::AdoptChild(std::unique_ptr<THierarchicStorage> AChild) {
  FHasChildrenList = true;
  FChildren.push_back(std::move(AChild));
  return FChildren.back().get();
}

THierarchicStorage* THierarchicStorage::GetChildByName(std::string_view AName) {
  for (const auto& child : FChildren)
    if (child->HasName(AName)) return child.get();
  return nullptr;
}

bool THierarchicStorage::HasName(std::string_view AName) { return SameTextAscii(GetName(), AName); }

std::size_t THierarchicStorage::GetNameLength() { return GetName().size(); }

std::string THierarchicStorage::GetNameStart(std::size_t ACount) { return GetName().substr(0, ACount); }

std::string THierarchicStorage::NameForMessage() {
  constexpr std::size_t kShown = 64;
  const std::size_t length = GetNameLength();
  if (length <= kShown) return GetName();
  return GetNameStart(kShown) + "... (" + std::to_string(length) + " characters)";
}

void THierarchicStorage::RemoveChild(THierarchicStorage* AChild) {
  auto it = std::find_if(FChildren.begin(), FChildren.end(), [&](const auto& c) { return c.get() == AChild; });
  if (it != FChildren.end()) FChildren.erase(it);
}

void THierarchicStorage::RemoveChildByName(const std::string& AName) {
  if (THierarchicStorage* child = GetChildByName(AName)) RemoveChild(child);
}

void THierarchicStorage::Clear() {
  FChildren.clear();
  FHasChildrenList = false;
}

void THierarchicStorage::SetName(const std::string&) { throw Exception("Not Implemented"); }

std::string THierarchicStorage::NormalizedNamedValueName(std::string_view AName) { return AsciiLowerCase(Trim(AName)); }

TStorageValueType THierarchicStorage::GetValueType() { return svtNone; }

std::int32_t THierarchicStorage::GetValueAsInt32(std::int32_t ADefault) {
  const std::int64_t value = GetValueAsInt64(ADefault);
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
    RaiseRangeError();
  return static_cast<std::int32_t>(value);
}

void THierarchicStorage::SetValueAsInt32(std::int32_t AValue) { SetValueAsInt64(AValue); }

// ---------------------------------------------------------------------------
// BLOBs

bool THierarchicStorage::BlobCompressionDisabled() { return compressionDisabled.load(std::memory_order_relaxed); }

void THierarchicStorage::SetBlobCompressionDisabled(bool AValue) {
  compressionDisabled.store(AValue, std::memory_order_relaxed);
}

void THierarchicStorage::BlankNamedValueIfSet(std::string_view AName) {
  const std::string name(AName);
  if (!GetNamedValue(name, std::string()).empty()) SetNamedValue(name, std::string());
}

void THierarchicStorage::SetValueAsBlobBuffer(const void* ABuffer, std::int64_t ABytesCount) {
  if (ABytesCount < 0 || ABytesCount > std::numeric_limits<std::int32_t>::max()) RaiseRangeError();
  static const std::uint8_t empty = 0;
  if (!ABuffer) ABuffer = &empty;
  if (ABytesCount > kBlobCompressionThreshold && !BlobCompressionDisabled()) {
    const std::vector<std::uint8_t> compressed =
        ZlibCompress(ABuffer, static_cast<std::size_t>(ABytesCount), kZlibDefaultLevel);
    if (compressed.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) RaiseRangeError();
    SetNamedValue(std::string(kNodeCompressionType), "zlib");
    SetNamedValue(std::string(kNodeUncompressedSizeBytes), IntToStr(ABytesCount));
    WriteStoredBlob(compressed.data(), static_cast<std::int32_t>(compressed.size()));
  } else {
    // A raw BLOB over a compressed one: the old marks must not make readers inflate it.
    BlankNamedValueIfSet(kNodeCompressionType);
    BlankNamedValueIfSet(kNodeUncompressedSizeBytes);
    WriteStoredBlob(ABuffer, static_cast<std::int32_t>(ABytesCount));
  }
}

std::int64_t THierarchicStorage::GetValueAsBlobSize() {
  std::int32_t size = -1;
  if (TryStrToInt(GetNamedValue(std::string(kNodeUncompressedSizeBytes), std::string()), size) && size >= 0)
    return size;
  return GetStoredBlobSize();
}

void THierarchicStorage::readBlob(void* ABuffer, std::int64_t ASize) {
  const std::string mode = GetNamedValue(std::string(kNodeCompressionType), std::string());
  const std::int64_t stored = GetStoredBlobSize();
  if (SameTextAscii(mode, "zlib")) {
    std::vector<std::uint8_t> packed(static_cast<std::size_t>(stored));
    if (stored > 0) ReadStoredBlob(packed.data());
    Inflate(packed.data(), stored, ABuffer, ASize);
  } else if (mode.empty()) {
    if (stored != ASize)
      throw Exception(Format("The stored BLOB holds %d bytes, but %d were expected", {stored, ASize}));
    if (stored > 0) ReadStoredBlob(ABuffer);
  } else {
    throw Exception(Format("Unsupported compression mode: \"%s\"", {mode}));
  }
}

void THierarchicStorage::GetValueAsBlobBuffer(void* ABuffer) { readBlob(ABuffer, GetValueAsBlobSize()); }

std::vector<std::uint8_t> THierarchicStorage::GetValueAsBlobBytes() {
  const std::int64_t size = GetValueAsBlobSize();
  checkBlobSizeClaim(size);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  readBlob(bytes.data(), size);
  return bytes;
}

// The stored bytes bound what a BLOB can hold: as many as are stored when they
// are stored raw, a bounded multiple when compressed. A claim beyond that marks a
// damaged file and is refused before anything is allocated for it.
void THierarchicStorage::checkBlobSizeClaim(std::int64_t AClaimed) {
  const std::string mode = GetNamedValue(std::string(kNodeCompressionType), std::string());
  const std::int64_t stored = GetStoredBlobSize();
  if (SameTextAscii(mode, "zlib")) {
    if (AClaimed > ZlibMaxInflatedSize(stored))
      throw EZDecompressionError(Format(
          "Error decompressing BLOB data: %d bytes cannot hold %d bytes of compressed data", {stored, AClaimed}));
  } else if (mode.empty()) {
    if (stored != AClaimed)
      throw Exception(Format("The stored BLOB holds %d bytes, but %d were expected", {stored, AClaimed}));
  } else {
    throw Exception(Format("Unsupported compression mode: \"%s\"", {mode}));
  }
}

void THierarchicStorage::GetValueAsBlob(TStream& AStream) {
  const std::vector<std::uint8_t> bytes = GetValueAsBlobBytes();
  AStream.SetSize(0);
  AStream.SetPosition(0);
  AStream.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  AStream.SetPosition(0);
}

void THierarchicStorage::SetValueAsBlob(TStream* AStream) {
  std::vector<std::uint8_t> bytes;
  if (AStream) {
    const std::int64_t size = AStream->Size();
    if (size > std::numeric_limits<std::int32_t>::max()) RaiseRangeError();
    if (size > 0) {
      bytes.resize(static_cast<std::size_t>(size));
      AStream->SetPosition(0);
      AStream->ReadBuffer(bytes.data(), size);
    }
  }
  SetValueAsBlobBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
}

// ---------------------------------------------------------------------------
// Files and streams

void THierarchicStorage::LoadFromStream(TStream&, const std::string&, bool) {}

void THierarchicStorage::SaveToStream(TStream&) {}

void THierarchicStorage::LoadFromFile(const std::string& AFileName, bool APreferCaching) {
  if (FParent) throw Exception("Can only load root storage from file!");
  Clear();
  TFileStream stream(AFileName, fmOpenRead | fmShareDenyNone);
  try {
    LoadFromStream(stream, AFileName, APreferCaching);
  } catch (Exception& e) {
    e.SetMessage(Format("Error reading \"%s\": %s", {AFileName, e.Message()}));
    throw;
  }
}

void THierarchicStorage::SaveToFile(const std::string& AFileName, bool AForceDirectories) {
  namespace fs = std::filesystem;
  const fs::path path(AFileName);
  if (AForceDirectories && path.has_parent_path()) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);  // a failure shows when the file is created
  }
  TGUID guid;
  CreateGuid(guid);
  const std::string temporary = AFileName + ".tmp" + GUIDToString(guid).substr(1, 8);
  {
    TFileStream stream(temporary, fmCreate | fmExclusive);
    try {
      SaveToStream(stream);
      stream.FlushBuffers();
    } catch (...) {
      std::error_code ec;
      fs::remove(temporary, ec);
      throw;
    }
  }
  std::error_code ec;
  fs::rename(temporary, path, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    throw EFCreateError(Format("Cannot create file \"%s\". %s", {AFileName, ec.message()}));
  }
}

// ---------------------------------------------------------------------------
// Comparison and conversion

bool THierarchicStorage::SameAs(THierarchicStorage& AStorage) {
  if (GetName() != AStorage.GetName()) return false;
  if (GetValueAsString(std::string()) != AStorage.GetValueAsString(std::string())) return false;
  if (GetChildCount() != AStorage.GetChildCount()) return false;
  const int namedValues = GetNamedValueCount();
  if (namedValues != AStorage.GetNamedValueCount()) return false;
  for (int i = 0; i < GetChildCount(); ++i)
    if (!GetChildByIndex(i)->SameAs(*AStorage.GetChildByIndex(i))) return false;
  for (int i = 0; i < namedValues; ++i) {
    const std::string name = GetNamedValueName(i);
    if (GetNamedValue(name, std::string()) != AStorage.GetNamedValue(name, std::string())) return false;
  }
  if (GetValueType() == svtBlob) {
    if (AStorage.GetValueType() != svtBlob) return false;
    const std::int64_t size = GetValueAsBlobSize();
    if (size != AStorage.GetValueAsBlobSize()) return false;
    if (size > 0 && GetValueAsBlobBytes() != AStorage.GetValueAsBlobBytes()) return false;
  }
  return true;
}

void THierarchicStorage::CopyContentFrom(THierarchicStorage& ASource) {
  if (GetChildCount() > 0 || GetNamedValueCount() > 0)
    throw Exception(Format("Cannot copy to an already initialized storage: %s", {GetName()}));
  const int namedValues = ASource.GetNamedValueCount();
  for (int i = 0; i < namedValues; ++i) {
    const std::string name = ASource.GetNamedValueName(i);
    SetNamedValue(name, ASource.GetNamedValue(name, std::string()));
  }
  switch (ASource.GetValueType()) {
    case svtNone: SetValueAsString(ASource.GetValueAsString(std::string())); break;
    case svtBoolean: SetValueAsBoolean(ASource.GetValueAsBoolean(false)); break;
    case svtInt32: SetValueAsInt32(ASource.GetValueAsInt32(0)); break;
    case svtInt64: SetValueAsInt64(ASource.GetValueAsInt64(0)); break;
    case svtDouble: SetValueAsDouble(ASource.GetValueAsDouble(0)); break;
    case svtBlob: {
      TMemoryStream stream;
      ASource.GetValueAsBlob(stream);
      SetValueAsBlob(&stream);
      break;
    }
    case svtString: {
      const std::string text = ASource.GetValueAsString(std::string());
      std::int32_t integer = 0;
      double number = 0;
      if (TryStrToInt(text, integer)) SetValueAsInteger(integer);
      else if (TryStorageStringToDouble(text, number))
        DoubleToStorageString(number) == text ? SetValueAsDouble(number) : SetValueAsString(text);
      else if (text == "true" || text == "false") SetValueAsBoolean(text == "true");
      else SetValueAsString(text);
      break;
    }
  }
  for (int i = 0; i < ASource.GetChildCount(); ++i) {
    THierarchicStorage* sourceChild = ASource.GetChildByIndex(i);
    AddChild(sourceChild->GetName())->CopyContentFrom(*sourceChild);
  }
}

void THierarchicStorage::ConvertFromTo(const std::string& ASourceFile, const std::string& ATargetFile) {
  if (ASourceFile == ATargetFile) throw Exception(Format("Cannot convert files in-place: %s", {ASourceFile}));
  TStorageClass sourceClass = THierarchicStorageRegistry::GetStorageByExtension(FileExtension(ASourceFile));
  if (!sourceClass) throw Exception(Format("Unkown file format: %s", {ASourceFile}));
  TStorageClass targetClass = THierarchicStorageRegistry::GetStorageByExtension(FileExtension(ATargetFile));
  if (!targetClass) throw Exception(Format("Unkown file format: %s", {ATargetFile}));
  std::unique_ptr<THierarchicStorage> source = sourceClass->Create(std::string());
  source->LoadFromFile(ASourceFile, true);
  std::unique_ptr<THierarchicStorage> target = targetClass->Create(source->GetName());
  target->CopyContentFrom(*source);
  target->SaveToFile(ATargetFile, true);
}

// ---------------------------------------------------------------------------
// Text forms

std::string THierarchicStorage::DoubleToStorageString(double AValue) {
  if (std::isnan(AValue)) return "NAN";
  if (std::isinf(AValue)) return AValue > 0 ? "INF" : "-INF";
  if (AValue == 0) return std::signbit(AValue) ? "-0" : "0";
  // The shortest digits that read back to the same double, as "d.ddde±xx".
  char text[40];
  const auto res = std::to_chars(text, text + sizeof text, AValue, std::chars_format::scientific);
  const std::string_view scientific(text, static_cast<std::size_t>(res.ptr - text));
  const bool negative = scientific.front() == '-';
  const std::size_t e = scientific.find('e');
  std::string digits;
  for (char c : scientific.substr(negative ? 1 : 0, e - (negative ? 1 : 0)))
    if (c != '.') digits += c;
  int exponent = 0;
  const std::string_view exponentText = scientific.substr(e + 1);
  std::from_chars(exponentText.data() + (exponentText.front() == '+' ? 1 : 0),
                  exponentText.data() + exponentText.size(), exponent);
  const int count = static_cast<int>(digits.size());

  std::string result = negative ? "-" : "";
  if (exponent >= -4 && exponent < 17) {
    if (exponent >= 0) {
      if (count <= exponent + 1) {
        result += digits;
        result.append(static_cast<std::size_t>(exponent + 1 - count), '0');
      } else {
        result.append(digits, 0, static_cast<std::size_t>(exponent + 1));
        result += '.';
        result.append(digits, static_cast<std::size_t>(exponent + 1));
      }
    } else {
      result += "0.";
      result.append(static_cast<std::size_t>(-exponent - 1), '0');
      result += digits;
    }
  } else {
    result += digits[0];
    if (count > 1) {
      result += '.';
      result.append(digits, 1);
    }
    result += 'E';
    if (exponent < 0) result += '-';
    result += IntToStr(exponent < 0 ? -exponent : exponent);
  }
  return result;
}

double THierarchicStorage::StorageStringToDouble(std::string_view AString, double ADefault) {
  double value = 0;
  return TryStorageStringToDouble(AString, value) ? value : ADefault;
}

std::int64_t THierarchicStorage::RoundedDoubleToInt64(double AValue, std::int64_t ADefault) {
  if (std::isnan(AValue) || std::isinf(AValue)) return ADefault;
  if (std::fabs(AValue) < 1e-16) return 0;
  const double rounded = std::nearbyint(AValue);
  if (std::fabs(AValue * 1e-16) < std::fabs(AValue - rounded)) return ADefault;
  // 2^63 itself does not fit; every double below it in magnitude does.
  if (rounded >= 9223372036854775808.0 || rounded < -9223372036854775808.0) return ADefault;
  return static_cast<std::int64_t>(rounded);
}

bool THierarchicStorage::StringAsBoolean(std::string_view AString, bool ADefault) {
  if (AString.empty()) return ADefault;
  switch (AsciiUpperChar(AString.front())) {
    case 'T':
    case 'Y': return true;
    case 'F':
    case 'N': return false;
    default: return ADefault;
  }
}

// ---------------------------------------------------------------------------
// Registry

void THierarchicStorageRegistry::RegisterStorage(TStorageClass AStorageClass) {
  auto& registry = Registry();
  std::lock_guard lock(registry.Lock);
  const std::string extension = AStorageClass->DefaultExtension();
  for (TStorageClass registered : registry.Classes)
    if (registered->DefaultExtension() == extension)
      throw Exception(Format("Cannot register two classes with the same extension \"%s\". The classes are: %s and %s",
                             {extension, registered->ClassName(), AStorageClass->ClassName()}));
  registry.Classes.push_back(AStorageClass);
}

void THierarchicStorageRegistry::UnregisterStorage(TStorageClass AStorageClass) {
  auto& registry = Registry();
  std::lock_guard lock(registry.Lock);
  std::erase(registry.Classes, AStorageClass);
}

int THierarchicStorageRegistry::Count() {
  auto& registry = Registry();
  std::lock_guard lock(registry.Lock);
  return static_cast<int>(registry.Classes.size());
}

TStorageClass THierarchicStorageRegistry::GetStorageClass(int AIndex) {
  auto& registry = Registry();
  std::lock_guard lock(registry.Lock);
  if (AIndex < 0 || AIndex >= static_cast<int>(registry.Classes.size()))
    throw EArgumentOutOfRangeException("Argument out of range");
  return registry.Classes[static_cast<std::size_t>(AIndex)];
}

void THierarchicStorageRegistry::GetAllStorageExtensions(std::vector<std::string>& AExtensions) {
  auto& registry = Registry();
  std::lock_guard lock(registry.Lock);
  for (TStorageClass c : registry.Classes) AExtensions.push_back(c->DefaultExtension());
}

TStorageClass THierarchicStorageRegistry::GetStorageByExtension(std::string_view AExtension) {
  auto& registry = Registry();
  std::lock_guard lock(registry.Lock);
  std::string extension(Trim(AExtension));
  while (true) {
    if (extension.empty()) extension = ".";
    if (extension.front() != '.') extension.insert(0, 1, '.');
    for (TStorageClass c : registry.Classes)
      if (SameTextAscii(c->DefaultExtension(), extension)) return c;
    const std::string rest = extension.substr(1);
    if (rest.empty()) return nullptr;
    extension = std::string(Trim(FileExtension(rest)));
    if (extension.empty()) return nullptr;
  }
}

void THierarchicStorageRegistry::Clear() {
  auto& registry = Registry();
  std::lock_guard lock(registry.Lock);
  registry.Classes.clear();
}

}  // namespace qvx
