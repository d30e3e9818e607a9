#include "storage/QvxBinaryXML.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/HiddenSettings.h"
#include "runtime/AsciiText.h"
#include "runtime/Format.h"
#include "runtime/NameIndex.h"
#include "runtime/Streams.h"
#include "storage/BinaryXMLFormat.h"
#include "storage/StorageStreams.h"

namespace qvx {

namespace qvx_binary_xml_detail {

using namespace binary_xml;

constexpr const char* kIncompatibleVersion = "Reader/writer is not implemented for this version of qvxml: %d)";

[[noreturn]] void RaiseLayoutRangeError() { throw ERangeError("Range check error"); }

// The sections of one tree: streams behind windows, the names written by this
// writer (lower case to position) and the names read so far (position to name).
// A writer puts each name once into Names, one after another; a file whose
// records name texts that overlap (a name read from inside another) is
// damaged, and is refused when such a name is read: so the names kept never
// hold more than the section, however many records point into it.
template <class T>
class TStorageData {
public:
  virtual ~TStorageData() = default;

  TStreamWrapper<T> FElementNames;
  TStreamWrapper<T> FInt32Values;
  TStreamWrapper<T> FInt64Values;
  TStreamWrapper<T> FDoubleValues;
  TStreamWrapper<T> FStringValues;
  TStreamWrapper<T> FBlobValues;
  TStreamWrapper<T> FElements;
  std::unordered_map<std::string, T> FCachedNames;
  // A name kept, and the hash of it trimmed once a named value's lookup asked for it.
  struct TCachedName {
    std::string Name;
    std::optional<std::size_t> TrimmedHash;
  };
  std::unordered_map<std::int64_t, TCachedName> FReadCacheCaseInsensitive;
  // The bytes of Names each name kept takes: its start to its end.
  std::map<std::int64_t, std::int64_t> FNameExtents;
  // The bytes of a string or BLOB section each value read so far takes, and whose value it is: the element, and
  // for a named value the position of its name (-1 for the element's own value). A writer appends every value
  // anew, so no two values share bytes; a file whose values do (many records pointing into one long text) is
  // damaged and refused when the second is read: the values read never hold more than their sections.
  struct TValueExtent {
    std::int64_t End;
    std::int64_t Element;
    std::int64_t Name;
  };
  std::map<std::int64_t, TValueExtent> FStringExtents;
  std::map<std::int64_t, TValueExtent> FBlobExtents;

  // A new writable stream behind the section, owned by it.
  virtual void CreateSectionStream(TStreamWrapper<T>& ASection) = 0;

  void CreateSections() {
    for (TStreamWrapper<T>* s : Sections()) CreateSectionStream(*s);
  }
  std::vector<TStreamWrapper<T>*> Sections() {
    return {&FElements, &FElementNames, &FDoubleValues, &FInt32Values, &FInt64Values, &FStringValues, &FBlobValues};
  }

  void ClearNames() {
    FCachedNames.clear();
    FReadCacheCaseInsensitive.clear();
    FNameExtents.clear();
    FStringExtents.clear();
    FBlobExtents.clear();
  }

  // Claims [AStart, AEnd) of a value section for the value of AElement (and ANamePos); raises EReadError when it
  // overlaps bytes another value read before holds. The same value read again claims what it holds.
  static void ClaimValueExtent(std::map<std::int64_t, TValueExtent>& AExtents, std::int64_t AStart, std::int64_t AEnd,
                               std::int64_t AElement, std::int64_t ANamePos, const char* AWhat) {
    const auto after = AExtents.lower_bound(AStart);
    if (after != AExtents.end() && after->first == AStart && after->second.End == AEnd &&
        after->second.Element == AElement && after->second.Name == ANamePos)
      return;
    if ((after != AExtents.end() && after->first < std::max(AEnd, AStart + 1)) ||
        (after != AExtents.begin() && std::prev(after)->second.End > AStart))
      throw EReadError(Format("The %s at %d shares its bytes with another value of the data stream", {AWhat, AStart}));
    AExtents.emplace(AStart, TValueExtent{AEnd, AElement, ANamePos});
  }

  // The string value at APosition of the value of AElement (and ANamePos), its bytes claimed first.
  std::string ReadStringValue(T APosition, std::int64_t AElement, std::int64_t ANamePos) {
    const T count = FStringValues.ReadT(APosition);  // a position outside the section has raised here
    const std::int64_t start = APosition;
    // A count the section cannot hold raises in ReadString, before anything is claimed or allocated.
    if (count >= 0 && count <= FStringValues.Size64() - start - static_cast<std::int64_t>(sizeof(T)))
      ClaimValueExtent(FStringExtents, start, start + static_cast<std::int64_t>(sizeof(T)) + count, AElement, ANamePos,
                       "string value");
    return FStringValues.ReadString(APosition);
  }

  // The position of the lower-cased name in Names, appended when new.
  T WriteNameCaseInsensitive(const std::string& AName) {
    std::string lower = AsciiLowerCase(AName);
    if (auto it = FCachedNames.find(lower); it != FCachedNames.end()) return it->second;
    const T position = FElementNames.Size();
    FElementNames.Write(position, lower);
    FNameExtents.emplace(position, static_cast<std::int64_t>(position) + sizeof(T) + lower.size());
    FReadCacheCaseInsensitive.emplace(position, TCachedName{lower, std::nullopt});
    FCachedNames.emplace(std::move(lower), position);
    return position;
  }

  // The lower-cased name at ANamePos in Names, read once and kept. Raises
  // EReadError for a name that overlaps one read before.
  const std::string& CachedNameCaseInsensitive(T ANamePos) { return cachedName(ANamePos).Name; }

  // The trimmed name at ANamePos with its hash, both worked out once for the position: many records may name one
  // text by its position (a writer puts each name once), and each then costs a lookup, not a pass over the text.
  TIndexedName IndexedNameCaseInsensitive(T ANamePos) {
    TCachedName& cached = cachedName(ANamePos);
    const std::string_view trimmed = Trim(cached.Name);
    if (!cached.TrimmedHash) cached.TrimmedHash = CaseInsensitiveHash()(trimmed);
    return {trimmed, *cached.TrimmedHash};
  }

private:
  TCachedName& cachedName(T ANamePos) {
    auto it = FReadCacheCaseInsensitive.find(ANamePos);
    if (it != FReadCacheCaseInsensitive.end()) return it->second;
    const T count = FElementNames.ReadT(ANamePos);  // a position outside the section has raised here
    const std::int64_t start = ANamePos;
    const std::int64_t end = start + static_cast<std::int64_t>(sizeof(T)) + std::max<std::int64_t>(count, 0);
    const auto after = FNameExtents.lower_bound(start);
    if ((after != FNameExtents.end() && after->first < end) ||
        (after != FNameExtents.begin() && std::prev(after)->second > start))
      throw EReadError(Format("The name at %d overlaps another name in the names section", {start}));
    std::string name = AsciiLowerCase(FElementNames.ReadString(ANamePos));
    FNameExtents.emplace(start, end);
    return FReadCacheCaseInsensitive.emplace(ANamePos, TCachedName{std::move(name), std::nullopt}).first->second;
  }
};

template <class T>
class TStorageDataInMemory final : public TStorageData<T> {
public:
  void CreateSectionStream(TStreamWrapper<T>& ASection) override {
    ASection.SetStream(std::make_unique<TMemoryStream>(), true);
  }
};

template <class T>
class TStorageDataMapped final : public TStorageData<T> {
public:
  void CreateSectionStream(TStreamWrapper<T>& ASection) override {
    ASection.SetStream(std::make_unique<TMemoryMappedFileStream>(), true);
  }
};

// Reads one record after another from a section window.
template <class T>
struct TSectionReader {
  TStreamWrapper<T>& Section;
  std::int64_t Position = 0;

  std::int64_t Remaining() const { return Section.Size64() - Position; }
  T ReadT() {
    if (Remaining() < static_cast<std::int64_t>(sizeof(T))) RaiseCorrupt();
    const T value = Section.ReadT(static_cast<T>(Position));
    Position += sizeof(T);
    return value;
  }
  std::int32_t ReadInt32() {
    std::int32_t value = 0;
    if (Remaining() < 4) RaiseCorrupt();
    Section.ReadExact(static_cast<T>(Position), &value, 4);
    Position += 4;
    return value;
  }
  [[noreturn]] static void RaiseCorrupt() { throw EReadError("The element hierarchy of the data stream is corrupt"); }
};

// The stream-based strategy over position type T (std::int32_t: layout 1, std::int64_t: layout 2).
template <class T>
class TQvxBinaryXMLStreamBasedStrategy : public TQvxBinaryXMLStrategy_Abstract {
public:
  using TRecord = TElementRecord<T>;
  static constexpr std::int64_t kNamedValueRecordSize = TNamedValueRecord<T>::kSize;
  static constexpr std::int64_t kHierarchyRecordSize = THierarchyRecord<T>::kSize;

  std::string GetName(THSQvxBinaryXML& AStorage) override {
    if (ElementPos(AStorage) < 0 || FStorageData->FElements.Size64() == 0) return std::string();
    const std::string& name = FStorageData->CachedNameCaseInsensitive(ReadElementRecord(AStorage).NamePos);
    NameBytesRead() += name.size();  // the copy handed out
    return name;
  }

  std::size_t GetNameLength(THSQvxBinaryXML& AStorage) override {
    if (ElementPos(AStorage) < 0 || FStorageData->FElements.Size64() == 0) return 0;
    return FStorageData->CachedNameCaseInsensitive(ReadElementRecord(AStorage).NamePos).size();
  }

  std::string GetNameStart(THSQvxBinaryXML& AStorage, std::size_t ACount) override {
    if (ElementPos(AStorage) < 0 || FStorageData->FElements.Size64() == 0) return std::string();
    const std::string& name = FStorageData->CachedNameCaseInsensitive(ReadElementRecord(AStorage).NamePos);
    std::string start = name.substr(0, ACount);
    NameBytesRead() += start.size();
    return start;
  }

  // Compared where the name is kept: a node's children are looked up by name
  // again and again while a file is read.
  bool HasName(THSQvxBinaryXML& AStorage, std::string_view AName) override {
    if (ElementPos(AStorage) < 0 || FStorageData->FElements.Size64() == 0) return AName.empty();
    const std::string& name = FStorageData->CachedNameCaseInsensitive(ReadElementRecord(AStorage).NamePos);
    if (name.size() != AName.size()) return false;
    NameBytesRead() += name.size();
    return SameTextAscii(name, AName);
  }

  std::int64_t NamePosition(THSQvxBinaryXML& AStorage) override {
    if (ElementPos(AStorage) < 0 || FStorageData->FElements.Size64() == 0) return -1;
    return ReadElementRecord(AStorage).NamePos;
  }

  void AddToElements(THSQvxBinaryXML& AStorage, const std::string& AName) override {
    TRecord record;
    record.NamePos = FStorageData->WriteNameCaseInsensitive(AName);
    const T position = FStorageData->FElements.Size();
    writeRecordAt(position, record);
    ElementPos(AStorage) = position;
  }

  TStorageValueType GetValueType(THSQvxBinaryXML& AStorage) override {
    return typeOf(ReadElementRecord(AStorage), ElementPos(AStorage));
  }

  int GetNamedValuesCount(THSQvxBinaryXML& AStorage) override {
    TFrugalMemoryStream* stream = NamedValues(AStorage, false);
    return stream ? static_cast<int>(stream->Size() / kNamedValueRecordSize) : 0;
  }

  std::string DoGetNamedValueNameByNr(THSQvxBinaryXML& AStorage, int ANr) override {
    return FStorageData->CachedNameCaseInsensitive(ReadNamedValueRecord(AStorage, ANr).NamePos);
  }

  std::int64_t NamedValueNamePosition(THSQvxBinaryXML& AStorage, int ANr) override {
    return ReadNamedValueRecord(AStorage, ANr).NamePos;
  }

  std::string DoGetNamedValue(THSQvxBinaryXML& AStorage, const std::string& AName) override {
    const int index = findNamedValue(AStorage, THierarchicStorage::NormalizedNamedValueName(AName));
    if (index < 0) return std::string();
    const TNamedValueRecord<T> record = ReadNamedValueRecord(AStorage, index);
    return FStorageData->ReadStringValue(record.ValuePos, ElementPos(AStorage), record.NamePos);
  }

  void SetNamedValue(THSQvxBinaryXML& AStorage, const std::string& AName, const std::string& AValue) override {
    const std::string name = THierarchicStorage::NormalizedNamedValueName(AName);
    if (name.empty()) throw EEmptyName();
    const int index = findNamedValue(AStorage, name);
    if (index >= 0) {
      const TNamedValueRecord<T> old = ReadNamedValueRecord(AStorage, index);
      if (FStorageData->ReadStringValue(old.ValuePos, ElementPos(AStorage), old.NamePos) == AValue) return;
    }
    TNamedValueRecord<T> record;
    record.NamePos = FStorageData->WriteNameCaseInsensitive(name);
    record.ValuePos = FStorageData->FStringValues.Size();
    FStorageData->FStringValues.Write(record.ValuePos, AValue);
    std::uint8_t bytes[kNamedValueRecordSize];
    std::memcpy(bytes, &record.NamePos, sizeof(T));
    std::memcpy(bytes + sizeof(T), &record.ValuePos, sizeof(T));
    TFrugalMemoryStream* stream = NamedValues(AStorage, true);
    stream->SetPosition(index >= 0 ? index * kNamedValueRecordSize : stream->Size());
    stream->WriteBuffer(bytes, kNamedValueRecordSize);
  }

  // --- Typed values ------------------------------------------------------------

  bool GetValueAsBoolean(THSQvxBinaryXML& AStorage, bool ADefault) override {
    const TRecord record = ReadElementRecord(AStorage);
    switch (typeOf(record, ElementPos(AStorage))) {
      case svtBoolean: return record.Value != 0;
      case svtString: return THierarchicStorage::StringAsBoolean(readString(AStorage, record), ADefault);
      default: return ADefault;
    }
  }

  void SetValueAsBoolean(THSQvxBinaryXML& AStorage, bool AValue) override {
    TRecord record = ReadElementRecord(AStorage);
    record.ValueType = static_cast<std::uint8_t>(svtBoolean);
    record.Value = AValue ? 1 : 0;
    WriteElementRecord(AStorage, record);
  }

  std::int32_t GetValueAsInt32(THSQvxBinaryXML& AStorage, std::int32_t ADefault) override {
    const TRecord record = ReadElementRecord(AStorage);
    switch (typeOf(record, ElementPos(AStorage))) {
      case svtInt32: return readNumber<std::int32_t>(FStorageData->FInt32Values, record.Value);
      case svtInt64:
      case svtDouble:
      case svtString: {
        const std::int64_t value = GetValueAsInt64(AStorage, ADefault);
        if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
          RaiseLayoutRangeError();
        return static_cast<std::int32_t>(value);
      }
      default: return ADefault;
    }
  }

  void SetValueAsInt32(THSQvxBinaryXML& AStorage, std::int32_t AValue) override {
    setNumber(AStorage, svtInt32, FStorageData->FInt32Values, AValue);
  }

  std::int64_t GetValueAsInt64(THSQvxBinaryXML& AStorage, std::int64_t ADefault) override {
    const TRecord record = ReadElementRecord(AStorage);
    switch (typeOf(record, ElementPos(AStorage))) {
      case svtInt32: return readNumber<std::int32_t>(FStorageData->FInt32Values, record.Value);
      case svtInt64: return readNumber<std::int64_t>(FStorageData->FInt64Values, record.Value);
      case svtDouble:
        return THierarchicStorage::RoundedDoubleToInt64(readNumber<double>(FStorageData->FDoubleValues, record.Value),
                                                        ADefault);
      case svtString: {
        std::int64_t value = 0;
        return TryStrToInt64(readString(AStorage, record), value) ? value : ADefault;
      }
      default: return ADefault;
    }
  }

  void SetValueAsInt64(THSQvxBinaryXML& AStorage, std::int64_t AValue) override {
    setNumber(AStorage, svtInt64, FStorageData->FInt64Values, AValue);
  }

  double GetValueAsDouble(THSQvxBinaryXML& AStorage, double ADefault) override {
    const TRecord record = ReadElementRecord(AStorage);
    switch (typeOf(record, ElementPos(AStorage))) {
      case svtInt32: return readNumber<std::int32_t>(FStorageData->FInt32Values, record.Value);
      case svtInt64: return static_cast<double>(readNumber<std::int64_t>(FStorageData->FInt64Values, record.Value));
      case svtDouble: return readNumber<double>(FStorageData->FDoubleValues, record.Value);
      case svtString: return THierarchicStorage::StorageStringToDouble(readString(AStorage, record), ADefault);
      default: return ADefault;
    }
  }

  void SetValueAsDouble(THSQvxBinaryXML& AStorage, double AValue) override {
    setNumber(AStorage, svtDouble, FStorageData->FDoubleValues, AValue);
  }

  std::string GetValueAsString(THSQvxBinaryXML& AStorage, const std::string& ADefault) override {
    const TRecord record = ReadElementRecord(AStorage);
    switch (typeOf(record, ElementPos(AStorage))) {
      case svtBoolean: return THierarchicStorage::BooleanAsString(record.Value != 0);
      case svtInt32: return IntToStr(readNumber<std::int32_t>(FStorageData->FInt32Values, record.Value));
      case svtInt64: return IntToStr(readNumber<std::int64_t>(FStorageData->FInt64Values, record.Value));
      case svtDouble:
        return THierarchicStorage::DoubleToStorageString(readNumber<double>(FStorageData->FDoubleValues, record.Value));
      case svtString: {
        std::string text = readString(AStorage, record);
        return text.empty() ? ADefault : text;
      }
      default: return ADefault;
    }
  }

  void SetValueAsString(THSQvxBinaryXML& AStorage, const std::string& AValue) override {
    TRecord record = ReadElementRecord(AStorage);
    TStreamWrapper<T>& section = FStorageData->FStringValues;
    const std::int64_t end = section.Size64();
    checkFits(end + static_cast<std::int64_t>(sizeof(T)) + static_cast<std::int64_t>(AValue.size()));
    record.ValueType = static_cast<std::uint8_t>(svtString);
    record.Value = static_cast<T>(end);
    section.Write(record.Value, AValue);
    WriteElementRecord(AStorage, record);
  }

  // --- BLOBs -------------------------------------------------------------------

  std::int64_t GetValueAsRawBlobSize(THSQvxBinaryXML& AStorage) override {
    const TRecord record = ReadElementRecord(AStorage);
    if (typeOf(record, ElementPos(AStorage)) != svtBlob) return 0;
    return blobCount(AStorage, record);
  }

  void GetValueAsRawBlobBuffer(THSQvxBinaryXML& AStorage, void* ABuffer) override {
    const TRecord record = ReadElementRecord(AStorage);
    if (typeOf(record, ElementPos(AStorage)) != svtBlob) return;
    const std::int64_t count = blobCount(AStorage, record);
    FStorageData->FBlobValues.ReadExact(static_cast<T>(record.Value + static_cast<T>(sizeof(T))), ABuffer, count);
  }

  void SetValueAsRawBlobBuffer(THSQvxBinaryXML& AStorage, const void* ABuffer, std::int32_t ABytesCount) override {
    TRecord record = ReadElementRecord(AStorage);
    TStreamWrapper<T>& section = FStorageData->FBlobValues;
    const std::int64_t end = section.Size64();
    checkFits(end + static_cast<std::int64_t>(sizeof(T)) + ABytesCount);
    const T count = static_cast<T>(ABytesCount);
    section.Write(static_cast<T>(end), &count, sizeof count);
    if (ABytesCount > 0)
      section.Write(static_cast<T>(end + static_cast<std::int64_t>(sizeof(T))), ABuffer, ABytesCount);
    record.ValueType = static_cast<std::uint8_t>(svtBlob);
    record.Value = static_cast<T>(end);
    WriteElementRecord(AStorage, record);
  }

  // --- Files -------------------------------------------------------------------

  void LoadFromStream(THSQvxBinaryXML& AStorage, TStream& AStream, const std::string& AFileName) override {
    FSourceFileStream = std::make_unique<TStreamWrapper<T>>();
    FSourceFileName = AFileName;
    std::int64_t position = 0;
    if (AFileName.empty()) {
      // No file to map: the rest of the stream, read into memory, takes its place.
      auto copy = std::make_unique<TMemoryStream>();
      const std::int64_t rest = AStream.Size() - AStream.Position();
      if (rest > 0) copy->CopyFrom(AStream, rest);
      FSourceFileStream->SetStream(std::move(copy), false);
    } else {
      position = AStream.Position();
      FSourceFileStream->SetStream(std::make_unique<TMemoryMappedFileStream>(AFileName, mmfmReadOnly), false);
    }
    TStreamWrapper<T>& source = *FSourceFileStream;
    // Until a section is found in the file, each reads as empty and refuses writes.
    for (TStreamWrapper<T>* section : FStorageData->Sections()) section->SetStreamFrom(source, false, false, 0, 0);
    FStorageData->ClearNames();
    TStreamWrapper<T> attributes;
    TStreamWrapper<T> hierarchy;
    attributes.SetStreamFrom(source, false, false, 0, 0);
    hierarchy.SetStreamFrom(source, false, false, 0, 0);

    const std::int64_t fileSize = source.Size64();
    while (position < fileSize) {
      const std::string name = readCounted(source, position, fileSize, "section name");
      const std::int64_t size = readCount(source, position, fileSize, name);
      TStreamWrapper<T>* section = sectionByName(name, attributes, hierarchy);
      if (section) section->SetStreamFrom(source, false, false, position, size);
      position += size + 2;
    }
    if (hierarchy.Size64() == 0) throw Exception("The data stream does not contain element hierarchy information.");
    if (attributes.Size64() == 0) throw Exception("The data stream does not contain attributes information.");
    TSectionReader<T> attributeReader{attributes};
    TSectionReader<T> hierarchyReader{hierarchy};
    LoadElementHierarchy(AStorage, attributeReader, hierarchyReader, 0);
  }

  void SaveToStream(THSQvxBinaryXML& AStorage, TStream& AStream) override {
    TStreamWrapper<T> target;
    target.SetStream(&AStream, true, false, AStream.Position());
    WriteSection(target, kSectionElements, FStorageData->FElements);
    WriteSection(target, kSectionNames, FStorageData->FElementNames);
    WriteSection(target, kSectionDataDouble, FStorageData->FDoubleValues);
    WriteSection(target, kSectionDataInt32, FStorageData->FInt32Values);
    WriteSection(target, kSectionDataInt64, FStorageData->FInt64Values);
    WriteSection(target, kSectionDataString, FStorageData->FStringValues);
    WriteSection(target, kSectionDataBlob, FStorageData->FBlobValues);
    TStreamWrapper<T> attributes;
    TStreamWrapper<T> hierarchy;
    CreateTemporarySection(attributes);
    CreateTemporarySection(hierarchy);
    SaveElementHierarchy(AStorage, hierarchy, attributes);
    WriteSection(target, kSectionAttributes, attributes);
    WriteSection(target, kSectionElementsHierarchy, hierarchy);
  }

protected:
  // A writable, owned stream for the Attributes and ElementsHierarchy of a save.
  virtual void CreateTemporarySection(TStreamWrapper<T>& ASection) = 0;

  TRecord ReadElementRecord(THSQvxBinaryXML& AStorage) {
    const std::int64_t position = ElementPos(AStorage);
    if (position < 0) throw Exception(Format("Elementposition of %s was not found.", {std::string()}));
    if (position > FStorageData->FElements.Size64() - TRecord::kSize)
      throw EReadError(Format("The element record at %d lies outside the element section", {position}));
    std::uint8_t bytes[TRecord::kSize];
    FStorageData->FElements.ReadExact(static_cast<T>(position), bytes, TRecord::kSize);
    return TRecord::Decode(bytes);
  }

  void WriteElementRecord(THSQvxBinaryXML& AStorage, const TRecord& ARecord) {
    writeRecordAt(static_cast<T>(ElementPos(AStorage)), ARecord);
  }

  TNamedValueRecord<T> ReadNamedValueRecord(THSQvxBinaryXML& AStorage, int AIndex) {
    TFrugalMemoryStream* stream = NamedValues(AStorage, false);
    if (!stream) throw Exception(Format("NamedValues unassigned for %s", {GetName(AStorage)}));
    const std::int64_t offset = static_cast<std::int64_t>(AIndex) * kNamedValueRecordSize;
    if (AIndex < 0 || offset + kNamedValueRecordSize > stream->Size())
      throw Exception(
          Format("Unabled to read named value at index %d for a stream of %d bytes", {AIndex, stream->Size()}));
    TNamedValueRecord<T> record;
    std::memcpy(&record.NamePos, stream->Memory() + offset, sizeof(T));
    std::memcpy(&record.ValuePos, stream->Memory() + offset + sizeof(T), sizeof(T));
    return record;
  }

  void LoadElementHierarchy(THSQvxBinaryXML& AStorage, TSectionReader<T>& AAttributes, TSectionReader<T>& AHierarchy,
                            int ADepth) {
    if (ADepth > kMaxStorageDepth) throw EReadError("The element hierarchy of the data stream is nested too deeply");
    const std::int64_t byteCount = AAttributes.ReadT();
    if (byteCount < 0 || byteCount % kNamedValueRecordSize != 0 || byteCount > AAttributes.Remaining())
      throw EReadError("The attributes of the data stream are corrupt");
    if (byteCount > 0) {
      TFrugalMemoryStream* stream = NamedValues(AStorage, true);
      stream->SetSize(byteCount);
      AAttributes.Section.ReadExact(static_cast<T>(AAttributes.Position), stream->Memory(), byteCount);
      AAttributes.Position += byteCount;
    }
    ElementPos(AStorage) = AHierarchy.ReadT();
    const std::int32_t childCount = AHierarchy.ReadInt32();
    if (childCount < 0 || childCount > AHierarchy.Remaining() / kHierarchyRecordSize) AHierarchy.RaiseCorrupt();
    for (std::int32_t i = 0; i < childCount; ++i)
      LoadElementHierarchy(AddLoadedChild(AStorage, childCount), AAttributes, AHierarchy, ADepth + 1);
  }

  void SaveElementHierarchy(THSQvxBinaryXML& AStorage, TStreamWrapper<T>& AHierarchy, TStreamWrapper<T>& AAttributes) {
    // Pre-order without recursion, so that deep trees cannot exhaust the stack.
    std::vector<THSQvxBinaryXML*> pending{&AStorage};
    while (!pending.empty()) {
      THSQvxBinaryXML& node = *pending.back();
      pending.pop_back();
      TFrugalMemoryStream* namedValues = NamedValues(node, false);
      const std::int64_t byteCount = namedValues ? namedValues->Size() : 0;
      AAttributes.WriteT(AAttributes.Position(), checkFits(byteCount));
      if (byteCount > 0) AAttributes.Write(AAttributes.Position(), namedValues->Memory(), byteCount);
      if (ElementPos(node) < 0) throw Exception("Element position is not found for storage");
      const int childCount = node.GetChildCount();
      std::uint8_t record[kHierarchyRecordSize];
      const T position = static_cast<T>(ElementPos(node));
      const std::int32_t count = childCount;
      std::memcpy(record, &position, sizeof(T));
      std::memcpy(record + sizeof(T), &count, 4);
      AHierarchy.Write(AHierarchy.Position(), record, kHierarchyRecordSize);
      for (int i = childCount - 1; i >= 0; --i)
        pending.push_back(static_cast<THSQvxBinaryXML*>(node.GetChildByIndex(i)));
    }
  }

  void WriteSection(TStreamWrapper<T>& ATarget, std::string_view AName, TStreamWrapper<T>& ASection) {
    ATarget.Write(ATarget.Position(), std::string(AName));
    const std::int64_t size = ASection.Size64();
    ATarget.WriteT(ATarget.Position(), checkFits(size));
    ASection.SetPosition(0);
    ATarget.CopyFrom(ASection, size);
    ATarget.Write(ATarget.Position(), "\r\n", 2);
  }

  std::string SourceFileName() const override { return FSourceFileName; }

  std::unique_ptr<TStreamWrapper<T>> FSourceFileStream;
  std::unique_ptr<TStorageData<T>> FStorageData;
  std::string FSourceFileName;

private:
  // Positions and sizes must fit the layout's width.
  static T checkFits(std::int64_t AValue) {
    if (AValue < 0 || AValue > std::numeric_limits<T>::max()) RaiseLayoutRangeError();
    return static_cast<T>(AValue);
  }

  void writeRecordAt(T APosition, const TRecord& ARecord) {
    std::uint8_t bytes[TRecord::kSize];
    ARecord.Encode(bytes);
    FStorageData->FElements.Write(APosition, bytes, TRecord::kSize);
  }

  static TStorageValueType typeOf(const TRecord& ARecord, std::int64_t APosition) {
    if (ARecord.ValueType > static_cast<std::uint8_t>(svtBlob))
      throw EReadError(Format("The element record at %d has the unknown value type %d",
                              {APosition, static_cast<int>(ARecord.ValueType)}));
    return static_cast<TStorageValueType>(ARecord.ValueType);
  }

  template <class V>
  static V readNumber(TStreamWrapper<T>& ASection, T APosition) {
    V value{};
    ASection.ReadExact(APosition, &value, sizeof value);
    return value;
  }

  std::string readString(THSQvxBinaryXML& AStorage, const TRecord& ARecord) {
    return FStorageData->ReadStringValue(ARecord.Value, ElementPos(AStorage), -1);
  }

  // The bytes of the element's BLOB, claimed for it.
  std::int64_t blobCount(THSQvxBinaryXML& AStorage, const TRecord& ARecord) {
    TStreamWrapper<T>& section = FStorageData->FBlobValues;
    const T count = section.ReadT(ARecord.Value);
    const auto start = static_cast<std::int64_t>(ARecord.Value);
    if (count < 0 || count > section.Size64() - start - static_cast<std::int64_t>(sizeof(T)))
      throw EReadError(Format("The BLOB at %d of the data stream is corrupt", {start}));
    TStorageData<T>::ClaimValueExtent(FStorageData->FBlobExtents, start,
                                      start + static_cast<std::int64_t>(sizeof(T)) + count, ElementPos(AStorage), -1,
                                      "BLOB");
    return count;
  }

  // Writes a number of type V: in place when the node already holds one of
  // that type, else appended with the record pointed to it afterwards.
  template <class V>
  void setNumber(THSQvxBinaryXML& AStorage, TStorageValueType AType, TStreamWrapper<T>& ASection, V AValue) {
    TRecord record = ReadElementRecord(AStorage);
    if (record.ValueType == static_cast<std::uint8_t>(AType)) {
      ASection.Write(record.Value, &AValue, sizeof AValue);
      return;
    }
    const std::int64_t end = ASection.Size64();
    checkFits(end + static_cast<std::int64_t>(sizeof AValue));
    ASection.Write(static_cast<T>(end), &AValue, sizeof AValue);
    record.ValueType = static_cast<std::uint8_t>(AType);
    record.Value = static_cast<T>(end);
    WriteElementRecord(AStorage, record);
  }

  int findNamedValue(THSQvxBinaryXML& AStorage, const std::string& ANormalizedName) {
    const auto count = static_cast<std::size_t>(GetNamedValuesCount(AStorage));
    // A node of few named values keeps no index (an empty one costs nothing).
    TNameIndex unindexed;
    TNameIndex& index = count <= TNameIndex::kLinearLimit ? unindexed : NamedValueIndex(AStorage);
    // The index compares without regard to case: the kept lower-cased name, trimmed, is the normalized one
    // (no copy of it is made for each name passed by, and records that share a name's position share its hash).
    const std::size_t i = index.Find(ANormalizedName, count, [&](std::size_t k) {
      return FStorageData->IndexedNameCaseInsensitive(ReadNamedValueRecord(AStorage, static_cast<int>(k)).NamePos);
    });
    return i == TNameIndex::npos ? -1 : static_cast<int>(i);
  }

  static std::int64_t readCount(TStreamWrapper<T>& ASource, std::int64_t& APosition, std::int64_t AFileSize,
                                const std::string& AWhat) {
    if (AFileSize - APosition < static_cast<std::int64_t>(sizeof(T)))
      throw EReadError(Format("The data stream ends inside the header of section \"%s\"", {AWhat}));
    const std::int64_t count = ASource.ReadT(static_cast<T>(APosition));
    APosition += sizeof(T);
    if (count < 0 || count > AFileSize - APosition)
      throw EReadError(Format("The section \"%s\" of %d bytes runs past the end of the data stream", {AWhat, count}));
    return count;
  }

  static std::string readCounted(TStreamWrapper<T>& ASource, std::int64_t& APosition, std::int64_t AFileSize,
                                 const std::string& AWhat) {
    const std::int64_t count = readCount(ASource, APosition, AFileSize, AWhat);
    std::string text(static_cast<std::size_t>(count), '\0');
    ASource.ReadExact(static_cast<T>(APosition), text.data(), count);
    APosition += count;
    return text;
  }

  TStreamWrapper<T>* sectionByName(const std::string& AName, TStreamWrapper<T>& AAttributes,
                                   TStreamWrapper<T>& AHierarchy) {
    TStorageData<T>& d = *FStorageData;
    const std::pair<std::string_view, TStreamWrapper<T>*> sections[] = {
        {kSectionElements, &d.FElements},        {kSectionNames, &d.FElementNames},
        {kSectionDataDouble, &d.FDoubleValues},  {kSectionDataInt32, &d.FInt32Values},
        {kSectionDataInt64, &d.FInt64Values},    {kSectionDataString, &d.FStringValues},
        {kSectionDataBlob, &d.FBlobValues},      {kSectionAttributes, &AAttributes},
        {kSectionElementsHierarchy, &AHierarchy}};
    for (const auto& [name, section] : sections)
      if (SameTextAscii(name, AName)) return section;
    return nullptr;  // a section of another name is skipped
  }
};

// Layout 1: 32-bit positions, sections in memory.
class TQvxBinaryXMLStreamBasedStrategy_V1 final : public TQvxBinaryXMLStreamBasedStrategy<std::int32_t> {
public:
  TQvxBinaryXMLStreamBasedStrategy_V1() {
    FStorageData = std::make_unique<TStorageDataInMemory<std::int32_t>>();
    FStorageData->CreateSections();
  }
  std::int32_t FileVersion() const override { return 1; }

protected:
  void CreateTemporarySection(TStreamWrapper<std::int32_t>& ASection) override {
    ASection.SetStream(std::make_unique<TMemoryStream>(), true);
  }
};

// Layout 2: 64-bit positions, sections in memory-mapped temporary files.
class TQvxBinaryXMLStreamBasedStrategy_V2 final : public TQvxBinaryXMLStreamBasedStrategy<std::int64_t> {
public:
  TQvxBinaryXMLStreamBasedStrategy_V2() {
    FStorageData = std::make_unique<TStorageDataMapped<std::int64_t>>();
    FStorageData->CreateSections();
  }
  std::int32_t FileVersion() const override { return 2; }

protected:
  void CreateTemporarySection(TStreamWrapper<std::int64_t>& ASection) override {
    ASection.SetStream(std::make_unique<TMemoryMappedFileStream>(), true);
  }
};

template <class S>
class TStrategyClassOf final : public TQvxBinaryXMLStrategyClass {
public:
  using TQvxBinaryXMLStrategyClass::TQvxBinaryXMLStrategyClass;
  std::unique_ptr<TQvxBinaryXMLStrategy_Abstract> Create() const override { return std::make_unique<S>(); }
};

struct TStrategyRegistryState {
  std::mutex Lock;
  std::map<std::int32_t, const TQvxBinaryXMLStrategyClass*> Classes;
};

TStrategyRegistryState& StrategyRegistry() {
  static TStrategyRegistryState state;
  return state;
}

}  // namespace qvx_binary_xml_detail

using namespace qvx_binary_xml_detail;

// ---------------------------------------------------------------------------
// TQvxBinaryXMLStrategy_Abstract

TQvxBinaryXMLStrategy_Abstract::~TQvxBinaryXMLStrategy_Abstract() = default;

std::string TQvxBinaryXMLStrategy_Abstract::GetNamedValue(THSQvxBinaryXML& AStorage, const std::string& AName,
                                                          const std::string& ADefault) {
  std::string value = DoGetNamedValue(AStorage, AName);
  return value.empty() ? ADefault : value;
}

std::string TQvxBinaryXMLStrategy_Abstract::GetNamedValueNameByNr(THSQvxBinaryXML& AStorage, int ANr) {
  return THierarchicStorage::NormalizedNamedValueName(DoGetNamedValueNameByNr(AStorage, ANr));
}

std::unique_ptr<TQvxBinaryXMLStrategy_Abstract> TQvxBinaryXMLStrategy_Abstract::GetStrategyForVersion(
    std::int32_t AFileVersion) {
  const TQvxBinaryXMLStrategyClass* strategyClass = TBinaryXMLStrategyRegistry::GetStrategyFor(AFileVersion);
  return strategyClass ? strategyClass->Create() : nullptr;
}

bool TQvxBinaryXMLStrategy_Abstract::HasName(THSQvxBinaryXML& AStorage, std::string_view AName) {
  return SameTextAscii(GetName(AStorage), AName);
}

std::int64_t& TQvxBinaryXMLStrategy_Abstract::ElementPos(THSQvxBinaryXML& AStorage) { return AStorage.FElementPos; }

TFrugalMemoryStream* TQvxBinaryXMLStrategy_Abstract::NamedValues(THSQvxBinaryXML& AStorage, bool ACreate) {
  if (!AStorage.FNamedValues && ACreate) AStorage.FNamedValues = std::make_unique<TFrugalMemoryStream>();
  return AStorage.FNamedValues.get();
}

TNameIndex& TQvxBinaryXMLStrategy_Abstract::NamedValueIndex(THSQvxBinaryXML& AStorage) {
  if (!AStorage.FNamedValueIndex) AStorage.FNamedValueIndex = std::make_unique<TNameIndex>();
  return *AStorage.FNamedValueIndex;
}

THSQvxBinaryXML& TQvxBinaryXMLStrategy_Abstract::AddLoadedChild(THSQvxBinaryXML& AParent, int AExpectedChildren) {
  if (AParent.GetChildCount() == 0) AParent.ReserveChildren(AExpectedChildren);
  auto child = std::unique_ptr<THSQvxBinaryXML>(new THSQvxBinaryXML(THSQvxBinaryXML::TLoadTag{}, AParent));
  return static_cast<THSQvxBinaryXML&>(*AParent.AdoptChild(std::move(child)));
}

// ---------------------------------------------------------------------------
// TBinaryXMLStrategyRegistry

void TBinaryXMLStrategyRegistry::RegisterVersionStrategy(std::int32_t AFileVersion,
                                                         const TQvxBinaryXMLStrategyClass* AStrategy) {
  auto& registry = StrategyRegistry();
  std::lock_guard lock(registry.Lock);
  if (registry.Classes.contains(AFileVersion))
    throw Exception(Format("A strategy class is already registered to handle version %d of qvxml", {AFileVersion}));
  registry.Classes.emplace(AFileVersion, AStrategy);
}

void TBinaryXMLStrategyRegistry::UnregisterVersionStrategy(std::int32_t AFileVersion) {
  auto& registry = StrategyRegistry();
  std::lock_guard lock(registry.Lock);
  registry.Classes.erase(AFileVersion);
}

const TQvxBinaryXMLStrategyClass* TBinaryXMLStrategyRegistry::GetStrategyFor(std::int32_t AFileVersion) {
  auto& registry = StrategyRegistry();
  std::lock_guard lock(registry.Lock);
  auto it = registry.Classes.find(AFileVersion);
  return it == registry.Classes.end() ? nullptr : it->second;
}

void TBinaryXMLStrategyRegistry::Clear() {
  auto& registry = StrategyRegistry();
  std::lock_guard lock(registry.Lock);
  registry.Classes.clear();
}

const TQvxBinaryXMLStrategyClass& TBinaryXMLStrategyRegistry::StreamBasedStrategyV1() {
  static const TStrategyClassOf<TQvxBinaryXMLStreamBasedStrategy_V1> info("TQvxBinaryXMLStreamBasedStrategy_V1",
                                                                          nullptr);
  return info;
}

const TQvxBinaryXMLStrategyClass& TBinaryXMLStrategyRegistry::StreamBasedStrategyV2() {
  static const TStrategyClassOf<TQvxBinaryXMLStreamBasedStrategy_V2> info("TQvxBinaryXMLStreamBasedStrategy_V2",
                                                                          nullptr);
  return info;
}

// ---------------------------------------------------------------------------
// THSQvxBinaryXML

const THierarchicStorageClass& THSQvxBinaryXML::StaticClassType() {
  static const THierarchicStorageClassOf<THSQvxBinaryXML> info("THSQvxBinaryXML", nullptr);
  return info;
}

THSQvxBinaryXML::THSQvxBinaryXML(const std::string& AName, THSQvxBinaryXML* AParent)
    : THierarchicStorage(AName, AParent) {
  if (!AParent) {
    if (GetHiddenSetting("FORCE_QVXML_VERSION_1")) {
      FFileFormatVersion = FMinReaderVersion = 1;
    } else if (GetHiddenSetting("FORCE_QVXML_VERSION_2")) {
      FFileFormatVersion = FMinReaderVersion = 2;
    }
  } else {
    FFileFormatVersion = AParent->FFileFormatVersion;
    FMinReaderVersion = AParent->FMinReaderVersion;
  }
  AssignStrategyForVersion(AName, FFileFormatVersion);
}

THSQvxBinaryXML::THSQvxBinaryXML(TLoadTag, THSQvxBinaryXML& AParent)
    : THierarchicStorage(std::string(), &AParent),
      FStrategy(AParent.FStrategy),
      FFileFormatVersion(AParent.FFileFormatVersion),
      FMinReaderVersion(AParent.FMinReaderVersion) {}

THSQvxBinaryXML::~THSQvxBinaryXML() {
  // The children use the root's strategy: they go first.
  THierarchicStorage::Clear();
}

void THSQvxBinaryXML::AssignStrategyForVersion(const std::string& AName, std::int32_t AFileVersion) {
  if (Parent()) {
    FStrategy = &static_cast<THSQvxBinaryXML*>(HierarchyRoot())->Strategy();
  } else {
    std::unique_ptr<TQvxBinaryXMLStrategy_Abstract> strategy =
        TQvxBinaryXMLStrategy_Abstract::GetStrategyForVersion(AFileVersion);
    if (!strategy) throw EStorageIncompatibleFile(Format(kIncompatibleVersion, {AFileVersion}));
    FElementPos = -1;
    FNamedValues.reset();
    FNamedValueIndex.reset();
    FOwnedStrategy = std::move(strategy);
    FStrategy = FOwnedStrategy.get();
  }
  FStrategy->AddToElements(*this, AName);
}

template <class F>
decltype(auto) THSQvxBinaryXML::read(F&& AFunction) {
  try {
    return AFunction();
  } catch (EReadError& e) {
    const std::string file = FStrategy->SourceFileName();
    if (!file.empty()) e.SetMessage(Format("Error reading \"%s\": %s", {file, e.Message()}));
    throw;
  }
}

std::int64_t THSQvxBinaryXML::GetStoredBlobSize() {
  return read([&] { return FStrategy->GetValueAsRawBlobSize(*this); });
}
void THSQvxBinaryXML::ReadStoredBlob(void* ABuffer) {
  read([&] { FStrategy->GetValueAsRawBlobBuffer(*this, ABuffer); });
}
void THSQvxBinaryXML::WriteStoredBlob(const void* ABuffer, std::int32_t ABytesCount) {
  FStrategy->SetValueAsRawBlobBuffer(*this, ABuffer, ABytesCount);
}
int THSQvxBinaryXML::GetNamedValueCount() { return FStrategy->GetNamedValuesCount(*this); }
std::string THSQvxBinaryXML::GetNamedValueName(int AIndex) {
  return read([&] { return FStrategy->GetNamedValueNameByNr(*this, AIndex); });
}
TStorageValueType THSQvxBinaryXML::GetValueType() {
  return read([&] { return FStrategy->GetValueType(*this); });
}

void THSQvxBinaryXML::Clear() {
  if (Parent()) {
    THierarchicStorage::Clear();
    return;
  }
  std::string name;
  try {
    name = GetName();
  } catch (const Exception&) {
    // A root read from a damaged file may have no readable name; it starts unnamed.
  }
  THierarchicStorage::Clear();
  AssignStrategyForVersion(name, FFileFormatVersion);
}

std::string THSQvxBinaryXML::GetName() {
  return read([&] { return FStrategy->GetName(*this); });
}

bool THSQvxBinaryXML::HasName(std::string_view AName) {
  return read([&] { return FStrategy->HasName(*this, AName); });
}

std::size_t THSQvxBinaryXML::GetNameLength() {
  return read([&] { return FStrategy->GetNameLength(*this); });
}

std::string THSQvxBinaryXML::GetNameStart(std::size_t ACount) {
  return read([&] { return FStrategy->GetNameStart(*this, ACount); });
}

std::int64_t THSQvxBinaryXML::SharedNameKey() {
  return read([&] { return FStrategy->NamePosition(*this); });
}

std::int64_t THSQvxBinaryXML::SharedNamedValueNameKey(int AIndex) {
  return read([&] { return FStrategy->NamedValueNamePosition(*this, AIndex); });
}

THierarchicStorage* THSQvxBinaryXML::GetChildByName(std::string_view AName) {
  return read([&]() -> THierarchicStorage* {
    // A file may give thousands of children one long name by its position; comparing its bytes for each child cost
    // their number times its length. A name this long is compared once for each position it is kept at (the names
    // kept do not overlap, so those compares read no more than the names section).
    constexpr std::size_t kLongName = 32;
    std::unordered_set<std::int64_t> unlike;
    for (const auto& child : Children()) {
      auto& node = static_cast<THSQvxBinaryXML&>(*child);
      const std::int64_t position = AName.size() >= kLongName ? FStrategy->NamePosition(node) : -1;
      if (position >= 0 && unlike.contains(position)) continue;
      if (FStrategy->HasName(node, AName)) return &node;
      if (position >= 0) unlike.insert(position);
    }
    return nullptr;
  });
}

void THSQvxBinaryXML::SetName(const std::string&) {
  throw Exception(
      "This storage type does not support SetName functionality, Please convert this storage to NativeXML or JSON to "
      "get access to this functionality");
}

void THSQvxBinaryXML::RemoveChildByName(const std::string&) {
  throw Exception(
      "This storage type does not support RemoveChildByName functionality, Please convert this storage to NativeXML "
      "or JSON to get access to this functionality");
}

void THSQvxBinaryXML::LoadFromStream(TStream& AStream, const std::string& AFileName, bool) {
  if (!FOwnedStrategy) throw Exception("Load should be called only on HS that owns its strategy");
  // Start afresh: the children and the root's named values belong to the data being replaced.
  if (GetChildCount() > 0 || FNamedValues) Clear();
  const std::optional<binary_xml::THeader> header = binary_xml::ReadHeader(AStream);
  if (!header) return;
  const std::int32_t readerVersion = FFileFormatVersion;
  if (header->MinimumReaderVersion > readerVersion)
    throw EStorageIncompatibleFile(Format(
        "Data storage is newer than this application supports.\r\n(Storage version %d required, but %d available.)",
        {header->MinimumReaderVersion, readerVersion}));
  if (header->FileFormatVersion != FStrategy->FileVersion()) {
    if (!TBinaryXMLStrategyRegistry::GetStrategyFor(header->FileFormatVersion))
      throw EStorageIncompatibleFile(Format(kIncompatibleVersion, {header->FileFormatVersion}));
    AssignStrategyForVersion(GetName(), header->FileFormatVersion);
  }
  FStrategy->LoadFromStream(*this, AStream, AFileName);
}

void THSQvxBinaryXML::SaveToStream(TStream& AStream) {
  // The header names the layout actually written (a tree read from a file of
  // another layout is written in that layout).
  binary_xml::WriteHeader(AStream, FStrategy->FileVersion(), FStrategy->FileVersion());
  FStrategy->SaveToStream(*this, AStream);
}

std::string THSQvxBinaryXML::GetNamedValue(const std::string& AName, const std::string& ADefault) {
  return read([&] { return FStrategy->GetNamedValue(*this, AName, ADefault); });
}
void THSQvxBinaryXML::SetNamedValue(const std::string& AName, const std::string& AValue) {
  FStrategy->SetNamedValue(*this, AName, AValue);
}
bool THSQvxBinaryXML::GetValueAsBoolean(bool ADefault) {
  return read([&] { return FStrategy->GetValueAsBoolean(*this, ADefault); });
}
void THSQvxBinaryXML::SetValueAsBoolean(bool AValue) { FStrategy->SetValueAsBoolean(*this, AValue); }
std::int32_t THSQvxBinaryXML::GetValueAsInt32(std::int32_t ADefault) {
  return read([&] { return FStrategy->GetValueAsInt32(*this, ADefault); });
}
void THSQvxBinaryXML::SetValueAsInt32(std::int32_t AValue) { FStrategy->SetValueAsInt32(*this, AValue); }
std::int64_t THSQvxBinaryXML::GetValueAsInt64(std::int64_t ADefault) {
  return read([&] { return FStrategy->GetValueAsInt64(*this, ADefault); });
}
void THSQvxBinaryXML::SetValueAsInt64(std::int64_t AValue) { FStrategy->SetValueAsInt64(*this, AValue); }
double THSQvxBinaryXML::GetValueAsDouble(double ADefault) {
  return read([&] { return FStrategy->GetValueAsDouble(*this, ADefault); });
}
void THSQvxBinaryXML::SetValueAsDouble(double AValue) { FStrategy->SetValueAsDouble(*this, AValue); }
std::string THSQvxBinaryXML::GetValueAsString(const std::string& ADefault) {
  return read([&] { return FStrategy->GetValueAsString(*this, ADefault); });
}
void THSQvxBinaryXML::SetValueAsString(const std::string& AValue) { FStrategy->SetValueAsString(*this, AValue); }

}  // namespace qvx
